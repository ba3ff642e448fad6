#ifndef vtkKSDLDiffusionTensorVolumeSliceDisplayNode_h
#define vtkKSDLDiffusionTensorVolumeSliceDisplayNode_h

#include "vtkKSDLGlyphableVolumeSliceDisplayNode.h"

#include <vtkSmartPointer.h>

class vtkKSDLDiffusionTensorDisplayPropertiesNode;
class vtkMatrix4x4;

/// \brief The tensor glyphs one slice view draws for a diffusion-tensor
/// volume. Their shape, size, spacing, eigenvector and colouring invariant
/// come from the referenced glyph properties node, which the node observes
/// (a change of it modifies this node).
///
/// The output glyph geometry has one glyph per GlyphSpacing voxels of the
/// volume: a line (for lines and tubes along the chosen eigenvector, for
/// ellipsoids along the major one) centred on the voxel, as long as the
/// eigenvalue times the scale factor, carrying the colouring invariant of
/// the tensor as point scalars (for a colour-by-direction invariant, its
/// RGB colour as three 8-bit components). Voxels whose tensor is zero get no
/// glyph.
class KSDLCORE_EXPORT vtkKSDLDiffusionTensorVolumeSliceDisplayNode : public vtkKSDLGlyphableVolumeSliceDisplayNode
{
public:
  static vtkKSDLDiffusionTensorVolumeSliceDisplayNode* New();
  vtkTypeMacro(vtkKSDLDiffusionTensorVolumeSliceDisplayNode, vtkKSDLGlyphableVolumeSliceDisplayNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "DiffusionTensorVolumeSliceDisplay"; }

  static const char* GetDiffusionTensorDisplayPropertiesNodeReferenceRole()
  {
    return "diffusionTensorDisplayProperties";
  }
  /// The glyph properties (null when none is referenced).
  vtkKSDLDiffusionTensorDisplayPropertiesNode* GetDiffusionTensorDisplayPropertiesNode();
  const char* GetDiffusionTensorDisplayPropertiesNodeID();
  void SetAndObserveDiffusionTensorDisplayPropertiesNodeID(const char* id);

  vtkPolyData* GetOutputGlyphGeometry() override;

  /// The glyphs a slice view draws, in RAS: the glyph properties' shape
  /// (a line or a tube along the chosen eigenvector, or the tensor's
  /// ellipsoid) at every GlyphSpacing-th voxel, along the two voxel axes
  /// closest to the slice plane, of the voxels the plane crosses (in each
  /// column of voxels across the plane, the one nearest to it), sized as the
  /// eigenvalues times the scale factor (a glyph's length, or an
  /// ellipsoid's diameter along each eigenvector). The plane is the z = 0
  /// plane of the view's pixel coordinates that \a xyToRAS maps to RAS;
  /// only glyphs centred within the view's \a width x \a height pixels are
  /// made. Tensors are taken into RAS by the volume's measurement frame.
  /// Point scalars as in GetOutputGlyphGeometry(). Null without tensors or
  /// glyph properties; an empty mesh when the plane misses the volume.
  VTK_NEWINSTANCE vtkPolyData* NewSliceGlyphGeometry(vtkMatrix4x4* xyToRAS, int width, int height);

  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;

protected:
  vtkKSDLDiffusionTensorVolumeSliceDisplayNode();
  ~vtkKSDLDiffusionTensorVolumeSliceDisplayNode() override;

  vtkSmartPointer<vtkPolyData> GlyphGeometry;
  vtkMTimeType GlyphImageTime = 0;
  vtkMTimeType GlyphPropertiesTime = 0;

private:
  vtkKSDLDiffusionTensorVolumeSliceDisplayNode(const vtkKSDLDiffusionTensorVolumeSliceDisplayNode&) = delete;
  void operator=(const vtkKSDLDiffusionTensorVolumeSliceDisplayNode&) = delete;
};

#endif
