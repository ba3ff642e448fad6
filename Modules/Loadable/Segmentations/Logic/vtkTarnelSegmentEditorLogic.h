#ifndef vtkTarnelSegmentEditorLogic_h
#define vtkTarnelSegmentEditorLogic_h

#include "vtkTarnelSegmentationsModuleLogicExport.h"

#include <vtkObject.h>
#include <vtkOrientedImageData.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

class vtkKSDLAbstractViewNode;
class vtkKSDLScene;
class vtkKSDLSegmentEditorNode;
class vtkKSDLSegmentationNode;
class vtkKSDLSliceLogic;
class vtkKSDLSliceNode;
class vtkKSDLTransformNode;
class vtkKSDLVolumeNode;
class vtkMatrix4x4;

/// \brief Does every change of a segmentation made by the segment editor:
/// writes modifier labelmaps into segments, keeps the images its effects
/// work on (aligned source volume, modifier, mask, selected segment and
/// reference geometry) and converts between view, world and image
/// coordinates.
///
/// Modifier labelmaps mark the voxels to change with values above 0; the
/// change is written with the segment's label value, so segments sharing a
/// labelmap layer keep their voxels.
class VTKTARNELSEGMENTATIONSMODULELOGIC_EXPORT vtkTarnelSegmentEditorLogic : public vtkObject
{
public:
  static vtkTarnelSegmentEditorLogic* New();
  vtkTypeMacro(vtkTarnelSegmentEditorLogic, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The same values as the effects' modification mode.
  enum ModificationMode
  {
    ModificationModeSet = 0,
    ModificationModeAdd,
    ModificationModeRemove,
    ModificationModeRemoveAll
  };

  void SetSegmentEditorNode(vtkKSDLSegmentEditorNode* node);
  vtkKSDLSegmentEditorNode* GetSegmentEditorNode();

  vtkOrientedImageData* GetAlignedSourceVolume() { return this->AlignedSourceVolume; }
  vtkOrientedImageData* GetModifierLabelmap() { return this->ModifierLabelmap; }
  vtkOrientedImageData* GetMaskLabelmap() { return this->MaskLabelmap; }
  vtkOrientedImageData* GetSelectedSegmentLabelmap() { return this->SelectedSegmentLabelmap; }
  vtkOrientedImageData* GetReferenceGeometryImage() { return this->ReferenceGeometryImage; }

  /// Writes the voxels of \a modifierLabelmap that are above 0 into the
  /// segment (limited to \a modificationExtent, in the modifier's index space,
  /// when it is given and not empty). Set makes the segment equal to the
  /// modifier within the modifier's extent, Add adds, Remove removes from the
  /// segment, RemoveAll from every segment. Where a voxel is added, other
  /// segments lose it unless the editor node allows overlap (with
  /// "overwrite visible segments" only the visible ones lose it).
  /// False (and nothing changed) when the segment or the modifier is missing.
  bool ModifySegmentByLabelmap(vtkKSDLSegmentationNode* segmentationNode, const char* segmentID,
    vtkOrientedImageData* modifierLabelmap, int modificationMode, const int modificationExtent[6],
    bool isPerSegment, bool bypassMasking);

  /// Brings the image at \a volumeToUpdate (one of the five images above) up
  /// to date; false for an address that is none of them or without the data
  /// it is made from.
  bool UpdateVolume(void* volumeToUpdate);

  bool UpdateReferenceGeometryImage();
  bool UpdateAlignedSourceVolume();
  bool UpdateModifierLabelmap();
  bool UpdateMaskLabelmap();
  bool UpdateSelectedSegmentLabelmap();

  /// The segmentation is shown in the view (a display node of it is visible
  /// there).
  bool IsSegmentationDisplayableInView(vtkKSDLAbstractViewNode* viewNode);

  // Coordinates: xy(z) are the pixel coordinates of a slice view.
  static void RasToXy(double ras[3], vtkKSDLSliceNode* sliceNode, int outputXy[2]);
  static void XyzToRas(double inputXyz[3], double outputRas[3], vtkKSDLSliceNode* sliceNode);
  static void XyzToIjk(double inputXyz[3], int outputIjk[3], vtkKSDLSliceNode* sliceNode,
    vtkOrientedImageData* image, vtkKSDLTransformNode* parentTransformNode = nullptr);
  /// Thickness of a slice of the lowest volume shown in the view (its spacing
  /// along the view normal); 1.0 without slice logic.
  static double GetSliceSpacing(vtkKSDLSliceNode* sliceNode, vtkKSDLSliceLogic* sliceLogic);

  /// \a inputImage grows to hold \a appendedImage, which is written into it
  /// where it is above 0 (maximum of the two).
  static void AppendImage(vtkOrientedImageData* inputImage, vtkOrientedImageData* appendedImage);
  static void ImageToWorldMatrix(vtkKSDLVolumeNode* node, vtkMatrix4x4* ijkToRas);
  /// Image-to-world matrix of \a image placed in the segmentation node (with
  /// the node's linear parent transform).
  static void ImageToWorldMatrix(vtkOrientedImageData* image, vtkKSDLSegmentationNode* node,
    vtkMatrix4x4* ijkToRas);

protected:
  vtkTarnelSegmentEditorLogic();
  ~vtkTarnelSegmentEditorLogic() override;

  vtkWeakPointer<vtkKSDLSegmentEditorNode> SegmentEditorNode;
  vtkSmartPointer<vtkOrientedImageData> AlignedSourceVolume;
  vtkSmartPointer<vtkOrientedImageData> ModifierLabelmap;
  vtkSmartPointer<vtkOrientedImageData> MaskLabelmap;
  vtkSmartPointer<vtkOrientedImageData> SelectedSegmentLabelmap;
  vtkSmartPointer<vtkOrientedImageData> ReferenceGeometryImage;

private:
  vtkTarnelSegmentEditorLogic(const vtkTarnelSegmentEditorLogic&) = delete;
  void operator=(const vtkTarnelSegmentEditorLogic&) = delete;
};

#endif
