#ifndef vtkKSDLSliceLayerLogic_h
#define vtkKSDLSliceLayerLogic_h

#include "KSDLLogicExport.h"
#include "vtkKSDLAbstractLogic.h"

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

class vtkAlgorithmOutput;
class vtkImageAppendComponents;
class vtkImageConstantPad;
class vtkImageData;
class vtkImageExtractComponents;
class vtkImageMapToColors;
class vtkImageMapToWindowLevelColors;
#include <vtkImageReslice.h>
class vtkImageStencil;
class vtkImageThreshold;
class vtkLookupTable;
class vtkScalarsToColors;
#include <vtkMatrix4x4.h>
class vtkKSDLImageLabelOutline;
#include <vtkKSDLSliceNode.h>
class vtkKSDLVolumeDisplayNode;
#include <vtkKSDLVolumeNode.h>

/// \brief One layer (background, foreground or label map) of a slice view:
/// reslices the layer's volume on the slice node's plane and maps it to RGBA.
///
/// Pipeline: the image the display node shows -> vtkImageReslice (axes: the
/// image's index-to-physical frame * RAS-to-IJK * the slice node's XY-to-RAS,
/// output extent the view's pixels; thick slab when the slice node asks) ->
/// scalars: window/level with the display node's lookup table (threshold as
/// transparency); label maps: optional outline, then the display node's
/// lookup table; colours: as they are (opaque when without alpha) -> pixels
/// outside the volume transparent. The output (GetImageDataConnection) is
/// unsigned char RGBA.
///
/// The image shown is the display node's: a diffusion-tensor volume shows
/// the scalar invariant its display node computes, or in a colour-by-direction
/// mode that node's colours; a diffusion-weighted volume the component its
/// display node selects; a vector volume its magnitude, or its colours in RGB
/// mode. Other volumes show their scalars (the first component of several).
class KSDLLOGIC_EXPORT vtkKSDLSliceLayerLogic : public vtkKSDLAbstractLogic
{
public:
  static vtkKSDLSliceLayerLogic* New();
  vtkTypeMacro(vtkKSDLSliceLayerLogic, vtkKSDLAbstractLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The volume shown (null: the layer is empty and has no output).
  vtkKSDLVolumeNode* GetVolumeNode() const { return this->VolumeNode; }
  void SetVolumeNode(vtkKSDLVolumeNode* volumeNode);
  vtkKSDLVolumeDisplayNode* GetVolumeDisplayNode();
  /// The slice geometry.
  vtkKSDLSliceNode* GetSliceNode() const { return this->SliceNode; }
  void SetSliceNode(vtkKSDLSliceNode* sliceNode);

  /// Label layer: nearest-neighbour sampling, lookup by label value,
  /// outlines when the slice node asks for them.
  vtkGetMacro(IsLabelLayer, bool);
  void SetIsLabelLayer(bool label);

  /// Re-reads the nodes into the pipeline (geometry, display, slab). Called
  /// by the slice logic when a node changed.
  void UpdateTransforms();
  void UpdateImageDisplay();

  /// RGBA output; null without a volume with image data.
  vtkAlgorithmOutput* GetImageDataConnection();
  /// The resliced image the display node shows (before colour mapping:
  /// scalars, or the colours of a colour display); null without a volume.
  vtkAlgorithmOutput* GetReslicedImageDataConnection();
  /// Where the view's pixels lie inside the volume (the reslice's stencil,
  /// whatever colours the pixels get); null without a volume.
  vtkAlgorithmOutput* GetVolumeExtentStencilConnection();

  /// Number of samples and their spacing (in view Z units) used for the thick slab.
  int GetSlabNumberOfSlices() const;

  /// Whether the layer shows the colours of its display node (colour-by-
  /// direction tensors, RGB vector volumes) rather than mapped scalars.
  vtkGetMacro(ShowsColors, bool);

protected:
  vtkKSDLSliceLayerLogic();
  ~vtkKSDLSliceLayerLogic() override;

  bool HasImage();
  void UpdateConnections();
  /// The image to reslice: the display node's invariant, component, magnitude
  /// or colours, else the volume's own image (null when it holds no scalars).
  /// \a colors tells whether it holds RGB(A) colours to show as they are.
  vtkAlgorithmOutput* GetDisplayedImageConnection(bool& colors);
  /// Components of the image fed to the reslice (0 when it has none yet).
  int ResliceInputComponents();

  vtkWeakPointer<vtkKSDLVolumeNode> VolumeNode;
  vtkWeakPointer<vtkKSDLSliceNode> SliceNode;
  bool IsLabelLayer = false;

  vtkSmartPointer<vtkMatrix4x4> XYToIJK;
  vtkSmartPointer<vtkImageExtractComponents> ExtractFirstComponent;
  vtkSmartPointer<vtkImageReslice> Reslice;
  vtkSmartPointer<vtkImageMapToWindowLevelColors> MapToWindowLevel;
  vtkSmartPointer<vtkImageThreshold> Threshold;
  vtkSmartPointer<vtkImageExtractComponents> ExtractRGB;
  vtkSmartPointer<vtkImageAppendComponents> AppendAlpha;
  vtkSmartPointer<vtkKSDLImageLabelOutline> LabelOutline;
  vtkSmartPointer<vtkImageMapToColors> MapToColors;
  vtkSmartPointer<vtkLookupTable> FallbackLabelLookup;
  /// Grey ramp (0-255 to opaque grey) for a window/level that the window/level
  /// filter would treat as "no change".
  vtkSmartPointer<vtkLookupTable> GreyLookup;
  vtkSmartPointer<vtkImageStencil> ClipOutside;
  /// Opaque alpha for resliced RGB colours.
  vtkSmartPointer<vtkImageConstantPad> OpaqueAlpha;
  bool ShowsColors = false;
  int SlabSlices = 1;
  /// Lookup table applied after window/level (range 0-255): a copy of the
  /// display node's, remade only when that one changes.
  vtkSmartPointer<vtkScalarsToColors> WindowedLookup;
  vtkScalarsToColors* WindowedLookupSource = nullptr;
  vtkMTimeType WindowedLookupSourceTime = 0;
  /// Mapping method and inversion the windowed lookup was made for.
  int WindowedLookupMapping = 0;
  int WindowedLookupInverted = 0;

private:
  vtkKSDLSliceLayerLogic(const vtkKSDLSliceLayerLogic&) = delete;
  void operator=(const vtkKSDLSliceLayerLogic&) = delete;
};

#endif
