#ifndef vtkTarnelSegmentEditorLogic_h
#define vtkTarnelSegmentEditorLogic_h

#include "vtkTarnelSegmentationsModuleLogicExport.h"

#include <vtkCommand.h>
#include <vtkObject.h>
#include <vtkOrientedImageData.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <string>
#include <vector>

class vtkKSDLAbstractViewNode;
class vtkKSDLColorTableNode;
class vtkKSDLScene;
class vtkKSDLSegmentEditorNode;
class vtkKSDLSegmentationNode;
class vtkKSDLSliceLogic;
class vtkKSDLSliceNode;
class vtkKSDLTransformNode;
class vtkKSDLVolumeNode;
class vtkMatrix4x4;
class vtkPolyData;
class vtkSegmentation;
class vtkSegmentationHistory;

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

  enum
  {
    /// The undo/redo history changed (a state saved, restored or cleared).
    SegmentationHistoryChangedEvent = vtkCommand::UserEvent + 1,
    /// Views should stop rendering until ResumeRenderEvent.
    PauseRenderEvent = vtkCommand::UserEvent + 2,
    ResumeRenderEvent = vtkCommand::UserEvent + 3
  };

  void SetSegmentEditorNode(vtkKSDLSegmentEditorNode* node);
  vtkKSDLSegmentEditorNode* GetSegmentEditorNode();

  /// The scene the edited nodes are in (held weakly).
  void SetKSDLScene(vtkKSDLScene* scene);
  vtkKSDLScene* GetKSDLScene();
  vtkSetMacro(Verbose, bool);
  vtkGetMacro(Verbose, bool);

  /// The segmentation and source volume edited, kept in the segment editor
  /// node (nothing happens without one).
  void SetSegmentationNode(vtkKSDLSegmentationNode* node);
  vtkKSDLSegmentationNode* GetSegmentationNode();
  void SetSourceVolumeNode(vtkKSDLVolumeNode* node);
  /// The scene's volume node of that ID (none for an unknown ID).
  void SetSourceVolumeNodeID(const char* nodeID);
  vtkKSDLVolumeNode* GetSourceVolumeNode();

  /// Segments can be added: a segmentation is edited.
  bool CanAddSegments();
  /// Adds an empty segment (named \a name, or automatically when empty)
  /// with the editing \a status (0-3), saving an undo state first, and
  /// selects it. Its ID; empty when nothing was added.
  std::string AddEmptySegment(const std::string& name = std::string(), int status = 0);
  /// Removes the selected segment (saving an undo state first); the ID of
  /// the segment to select next (the one after it, else the one before),
  /// empty when none is left or nothing was removed.
  std::string RemoveSelectedSegment();
  /// The IDs of the edited segmentation's segments (empty without one).
  void GetSegmentIDs(std::vector<std::string>& segmentIDs);
  /// The selected segment ID of the segment editor node (empty when none).
  std::string GetCurrentSegmentID();
  /// Switches the source volume intensity mask on or off.
  void ToggleSourceVolumeIntensityMask();
  /// The terminology entry (serialised) that the first segment added to an
  /// empty segmentation gets.
  void SetDefaultTerminologyEntry(const std::string& entry) { this->DefaultTerminologyEntry = entry; }
  std::string GetDefaultTerminologyEntry() { return this->DefaultTerminologyEntry; }
  /// The IJK-to-RAS matrix of the edited segmentation's labelmap grid (its
  /// reference geometry, else the source volume's grid, else the grid its
  /// labelmaps share), with the segmentation node's linear parent transform;
  /// false without a segmentation or a grid. The reference geometry image
  /// follows the segmentation asked about and changes of its grid; the
  /// segmentation itself is not changed.
  bool GetSegmentationIJKToRAS(vtkMatrix4x4* ijkToRas);

  // Source representation, blank source volume, colour table and surfaces
  // of the edited segmentation (the segment editor node's).
  /// The source representation is a binary labelmap already, or the
  /// segmentation has no segments, so that it can become one without loss.
  bool CanTriviallyConvertSourceRepresentationToBinaryLabelMap();
  /// Makes binary labelmap the source representation when that loses
  /// nothing; false (nothing changed) otherwise.
  bool TrivialSetSourceRepresentationToBinaryLabelmap();
  /// Converts every segment to a binary labelmap and makes it the source
  /// representation (true at once when it is one already); false, with the
  /// source representation unchanged, without a segmentation or when a
  /// segment cannot be converted.
  bool SetSourceRepresentationToBinaryLabelMap();
  /// Without a source volume: a new scalar volume of the segmentation's
  /// labelmap grid, filled with zeros, is added to the scene and becomes the
  /// source volume, so that effects have a grid to work on. Nothing happens
  /// with a source volume, without scene or segmentation, or without a grid.
  void CreateAndSetBlankSourceVolumeIfNeeded();
  /// A new colour table node in the scene with one entry per segment (the
  /// segment's position + 1, its name and colour; entry 0 the transparent
  /// background), named after the segmentation. Null without scene or
  /// segmentation.
  vtkKSDLColorTableNode* ExportSegmentationToColorTableNode();
  /// On: creates the closed-surface representation and makes the display
  /// node show it in 3D. Off: removes the closed surfaces, unless they are the
  /// source representation.
  void ToggleSegmentationSurfaceRepresentation(bool isSurfaceRepresentationOn);

  /// Why the last ModifySegmentByLabelmap failed; empty after one that
  /// succeeded.
  std::string GetLastModificationError() { return this->LastModificationError; }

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
  /// False (and nothing changed) when the segment or the modifier is missing,
  /// and when the segmentation or the editor node's source volume is under a
  /// non-linear transform (its voxels would not land where they are shown:
  /// the transform is to be hardened first).
  ///
  /// Unless \a bypassMasking, only voxels of the editable area change: the
  /// editor node's mask mode (inside or outside the other segments, all or
  /// only the visible ones, or inside one named segment) and, when its
  /// intensity mask is on, voxels whose source volume value lies within the
  /// intensity range (ends included). With \a bypassMasking the other
  /// segments keep their voxels too (the segment may overlap them).
  ///
  /// \a isPerSegment tells whether the edit is of one segment (the effect
  /// works on the selected segment): the masking by segments then leaves
  /// the edited segment's own voxels editable. An edit that is part of a
  /// result for the whole segmentation (an effect that is not per segment,
  /// such as growing all segments from seeds) is bounded by every segment the
  /// mask names, the edited one included, so that what is already drawn stays.
  ///
  /// On a failure GetLastModificationError() says why (it is empty after a
  /// call that succeeded).
  bool ModifySegmentByLabelmap(vtkKSDLSegmentationNode* segmentationNode, const char* segmentID,
    vtkOrientedImageData* modifierLabelmap, int modificationMode, const int modificationExtent[6], bool isPerSegment,
    bool bypassMasking);

  /// Why no edit can be placed with this segmentation and source volume
  /// (either may be null): every placement of the editor (the grid taken
  /// from the source volume, the aligned source volume, brushes and masks)
  /// goes through the matrices of the nodes' linear transforms, so a node
  /// under a non-linear transform (a grid, B-spline or thin-plate transform,
  /// or a composite holding one, anywhere above it) would have its voxels
  /// read and written away from where it is shown. The reason names the
  /// node, the transform and the way out (harden the transform); empty when
  /// both nodes are placed linearly.
  static std::string GetNonLinearPlacementError(vtkKSDLSegmentationNode* segmentationNode,
    vtkKSDLVolumeNode* sourceNode);
  /// Brings the image at \a volumeToUpdate (one of the five images above) up
  /// to date; false for an address that is none of them or without the data
  /// it is made from.
  bool UpdateVolume(void* volumeToUpdate);
  void UpdateVolume(void* volumeToUpdate, bool& success) { success = this->UpdateVolume(volumeToUpdate); }

  // Undo and redo: states of the edited segmentation (the editor node's
  // segmentation node). Changing the segmentation forgets the states.
  /// Saves the present state before a change; false without segmentation.
  bool SaveStateForUndo();
  bool CanUndo();
  bool CanRedo();
  /// Restores the state before the last change (keeping the present for
  /// redo); false when there is none.
  bool Undo();
  bool Redo();
  void ClearUndoState();
  int GetMaximumNumberOfUndoStates();
  void SetMaximumNumberOfUndoStates(int maximumNumberOfUndoStates);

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
  static void XyzToIjk(double inputXyz[3], int outputIjk[3], vtkKSDLSliceNode* sliceNode, vtkOrientedImageData* image,
    vtkKSDLTransformNode* parentTransformNode = nullptr);
  /// Thickness of a slice of the lowest volume shown in the view (its spacing
  /// along the view normal); 1.0 without slice logic.
  static double GetSliceSpacing(vtkKSDLSliceNode* sliceNode, vtkKSDLSliceLogic* sliceLogic);

  /// Sets to 1 the voxels of \a outputMask (which must have its geometry and
  /// scalars) that the slice plane of \a sliceNode cuts and whose centre lies
  /// inside the polygon \a polyData, given in the slice view's xy pixel
  /// coordinates (its points in order; the polygon closes itself). Other
  /// voxels are set to 0.
  static void CreateMaskImageFromPolyData(vtkPolyData* polyData, vtkOrientedImageData* outputMask,
    vtkKSDLSliceNode* sliceNode);
  /// Adds to \a input (value 1) the voxels of the polygon drawn in the slice
  /// view; \a input is in the coordinates of \a segmentationNode (its parent
  /// transform is taken into account) and grows when it holds no voxels yet.
  static void AppendPolyMask(vtkOrientedImageData* input, vtkPolyData* polyData, vtkKSDLSliceNode* sliceNode,
    vtkKSDLSegmentationNode* segmentationNode = nullptr);

  /// \a inputImage grows to hold \a appendedImage, which is written into it
  /// where it is above 0 (maximum of the two).
  static void AppendImage(vtkOrientedImageData* inputImage, vtkOrientedImageData* appendedImage);
  static void ImageToWorldMatrix(vtkKSDLVolumeNode* node, vtkMatrix4x4* ijkToRas);
  /// Image-to-world matrix of \a image placed in the segmentation node (with
  /// the node's linear parent transform).
  static void ImageToWorldMatrix(vtkOrientedImageData* image, vtkKSDLSegmentationNode* node, vtkMatrix4x4* ijkToRas);

protected:
  vtkTarnelSegmentEditorLogic();
  ~vtkTarnelSegmentEditorLogic() override;

  vtkWeakPointer<vtkKSDLSegmentEditorNode> SegmentEditorNode;
  vtkWeakPointer<vtkKSDLScene> Scene;
  bool Verbose = false;
  std::string DefaultTerminologyEntry;
  std::string LastModificationError;
  vtkSmartPointer<vtkOrientedImageData> AlignedSourceVolume;
  vtkSmartPointer<vtkOrientedImageData> ModifierLabelmap;
  vtkSmartPointer<vtkOrientedImageData> MaskLabelmap;
  vtkSmartPointer<vtkOrientedImageData> SelectedSegmentLabelmap;
  vtkSmartPointer<vtkOrientedImageData> ReferenceGeometryImage;
  /// The segmentation and serialised grid ReferenceGeometryImage was made
  /// from (empty until it is made).
  vtkWeakPointer<vtkSegmentation> ReferenceGeometrySegmentation;
  std::string ReferenceGeometryString;
  vtkSmartPointer<vtkSegmentationHistory> SegmentationHistory;
  unsigned long HistoryObserverTag = 0;

  /// The history of the edited segmentation (rebound when it changed).
  vtkSegmentationHistory* CurrentHistory();
  /// The serialised labelmap grid of the edited segmentation: its reference
  /// geometry, else the source volume's grid (stored as the reference
  /// geometry when \a storeSourceGeometry), else the grid its labelmaps
  /// share. Empty without segmentation or grid.
  std::string SegmentationGeometry(bool storeSourceGeometry);
  /// Makes ReferenceGeometryImage the grid \a geometry of the edited
  /// segmentation, unless it is that grid already.
  bool SetReferenceGeometry(const std::string& geometry);
  /// Keeps \a reason as the last modification error, logs it and returns
  /// false.
  bool ModificationFailed(const std::string& reason);

private:
  vtkTarnelSegmentEditorLogic(const vtkTarnelSegmentEditorLogic&) = delete;
  void operator=(const vtkTarnelSegmentEditorLogic&) = delete;
};

#endif
