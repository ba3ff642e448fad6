#ifndef vtkKSDLSliceLogic_h
#define vtkKSDLSliceLogic_h

#include "KSDLLogicExport.h"
#include "vtkKSDLAbstractLogic.h"
#include "vtkKSDLSliceLayerLogic.h"

#include <vtkKSDLModelNode.h>
#include <vtkKSDLSliceDisplayNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceNode.h>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <string>
#include <vector>

class vtkAlgorithmOutput;
class vtkCallbackCommand;
class vtkImageData;
class vtkMatrix4x4;
class vtkKSDLImageSliceCompositor;
class vtkKSDLModelDisplayNode;
class vtkKSDLVolumeNode;

/// \brief The logic of one slice view: binds the view's slice node and slice
/// composite node (found or made by layout name), reslices the background,
/// foreground and label-map volumes through three vtkKSDLSliceLayerLogic and
/// blends them into the RGBA image the view shows (GetImageDataConnection).
///
/// It also offers the geometry operations of the controllers (offset range
/// and snapping, fitting the field of view to the volumes, resizing) and the
/// interaction brackets: between Start...Interaction(flags) and
/// End...Interaction(), the node is marked interacting with the flags, and
/// with linked control the flagged properties go to the other slice views
/// of the view group (at the end, or at each change when hot-linked).
///
/// The logic raises its modified event when the slice image changed.
class KSDLLOGIC_EXPORT vtkKSDLSliceLogic : public vtkKSDLAbstractLogic
{
public:
  static vtkKSDLSliceLogic* New();
  vtkTypeMacro(vtkKSDLSliceLogic, vtkKSDLAbstractLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum Layers
  {
    LayerNone = -1,
    LayerBackground = 0,
    LayerForeground = 1,
    LayerLabel = 2
  };

  // ---- Binding --------------------------------------------------------------
  /// Layout name of the view ("Red", "Yellow", "Green", ...). With a scene,
  /// finds the slice and composite nodes of that name, making them when missing.
  void SetName(const char* name);
  const char* GetName() const { return this->Name.c_str(); }

  vtkKSDLSliceNode* GetSliceNode() const { return this->SliceNode; }
  void SetSliceNode(vtkKSDLSliceNode* sliceNode);
  vtkKSDLSliceCompositeNode* GetSliceCompositeNode() const { return this->SliceCompositeNode; }
  void SetSliceCompositeNode(vtkKSDLSliceCompositeNode* compositeNode);

  /// Makes (or finds) the slice node and composite node of \a layoutName in
  /// the scene: default orientation, colour and label by name ("Red" axial,
  /// "Yellow" sagittal, "Green" coronal, others axial). Returns the slice node.
  vtkKSDLSliceNode* AddSliceNode(const char* layoutName);
  /// Default colour and orientation of a slice view named \a layoutName.
  static void GetDefaultSliceViewColor(const char* layoutName, double color[3]);
  static std::string GetDefaultSliceViewOrientation(const char* layoutName);
  static std::string GetDefaultSliceViewLabel(const char* layoutName);

  vtkKSDLSliceLayerLogic* GetBackgroundLayer() { return this->BackgroundLayer; }
  vtkKSDLSliceLayerLogic* GetForegroundLayer() { return this->ForegroundLayer; }
  vtkKSDLSliceLayerLogic* GetLabelLayer() { return this->LabelLayer; }

  // ---- Output ---------------------------------------------------------------
  /// The blended RGBA image of the view's pixels (extent: the slice node's
  /// dimensions). Always valid; transparent where no layer has data.
  vtkAlgorithmOutput* GetImageDataConnection();
  /// The same image, updated.
  vtkImageData* GetImageData();
  /// Whether a layer feeds the blended image: without one it is transparent
  /// all over, and a view has nothing of it to draw.
  bool HasLayerImageData();
  /// Re-reads the nodes into the layers and the blending.
  void UpdatePipeline();

  /// Plane of the slice in the 3D views: a model node of 4 corners along the
  /// field of view (named "<layout name> Volume Slice", hidden from editors,
  /// not saved), made with the slice node. Null without a scene.
  vtkKSDLModelNode* GetSliceModelNode() { return this->SliceModelNode; }
  vtkKSDLModelDisplayNode* GetSliceModelDisplayNode();
  /// The slice model's display node: also holds how this view's slice
  /// intersections behave (thick-slab interaction, ...).
  vtkKSDLSliceDisplayNode* GetSliceDisplayNode();
  static std::string GetSliceModelNodeNamePostfix() { return "Volume Slice"; }

  // ---- Volumes --------------------------------------------------------------
  vtkKSDLVolumeNode* GetLayerVolumeNode(int layer);
  /// The volume of layer \a n (LayerBackground, LayerForeground, LayerLabel).
  vtkKSDLVolumeNode* GetNthLayerVolumeNode(int n) { return this->GetLayerVolumeNode(n); }
  /// The top-most layer whose volume covers the RAS position \a worldPos:
  /// the label layer where its voxel there is not 0, else the foreground
  /// (when editable and visible, opacity above 0), else the background (when
  /// editable). LayerNone when no layer qualifies.
  int GetEditableLayerAtWorldPosition(const double worldPos[3], bool backgroundVolumeEditable = true,
    bool foregroundVolumeEditable = true);
  /// The first of background, foreground, label volume that is set.
  vtkKSDLVolumeNode* GetFirstVolumeNode(int& layer);
  /// Centre and size along R, A, S of the volume's RAS bounds.
  static void GetVolumeRASBox(vtkKSDLVolumeNode* volumeNode, double rasDimensions[3], double rasCenter[3]);
  /// The volume's extent in this slice's frame: dimensions and centre
  /// (slice coordinates, centre in RAS).
  void GetVolumeSliceDimensions(vtkKSDLVolumeNode* volumeNode, double sliceDimensions[3], double sliceCenter[3]);
  /// The volume's bounds along the slice axes through the RAS origin (voxel
  /// corners, or centres with \a useVoxelCenter): the Z bounds are the slice
  /// offsets (GetSliceOffset) of the first and last planes through the volume.
  void GetVolumeSliceBounds(vtkKSDLVolumeNode* volumeNode, double sliceBounds[6], bool useVoxelCenter = false);
  /// Union of the layers' volume bounds in slice coordinates; false without volumes.
  bool GetSliceBounds(double sliceBounds[6]);
  /// Bounds of the lowest volume (background, else foreground, else label).
  bool GetLowestVolumeSliceBounds(double sliceBounds[6], bool useVoxelCenter = false);
  /// Voxel spacing of \a volumeNode along the slice axes (X, Y, normal).
  void GetVolumeSliceSpacing(vtkKSDLVolumeNode* volumeNode, double spacing[3]);
  /// Spacing of the lowest volume along the slice axes, or the prescribed
  /// spacing in prescribed mode; (1, 1, 1) without volumes.
  void GetLowestVolumeSliceSpacing(double spacing[3]);
  /// The same, kept by the logic; null without a volume in automatic mode.
  double* GetLowestVolumeSliceSpacing() VTK_SIZEHINT(3);
  /// The slice node of the same layout name as \a compositeNode, or null.
  static vtkKSDLSliceNode* GetSliceNode(vtkKSDLSliceCompositeNode* compositeNode);

  // ---- Offset -----------------------------------------------------------------
  double GetSliceOffset();
  void SetSliceOffset(double offset);
  /// Offsets from the first to the last voxel centre of the lowest volume
  /// and the step between slices; false without a volume.
  bool GetSliceOffsetRangeResolution(double range[2], double& resolution);
  /// Moves the slice onto the nearest voxel-centre plane of the lowest volume.
  void SnapSliceOffsetToIJK();
  /// Index of the slice the offset is on, with \a volumeNode's spacing.
  int GetSliceIndexFromOffset(double sliceOffset, vtkKSDLVolumeNode* volumeNode);

  // ---- Fitting ------------------------------------------------------------------
  /// Centres the slice on the volume and sets the field of view to its
  /// extent, keeping square pixels in a view of width x height (the slice
  /// node's dimensions when 0 or less).
  void FitSliceToVolume(vtkKSDLVolumeNode* volumeNode, int width, int height);
  void FitSliceToBackground(int width = -1, int height = -1);
  /// The lowest volume that is set, else nothing.
  void FitSliceToAll(int width = -1, int height = -1);
  /// Field of view with \a fov along the smaller side (aspect kept), centred
  /// in the plane on the background volume.
  void FitFOVToBackground(double fov);
  /// The view was resized: the dimensions follow and the pixel size stays.
  void ResizeSliceNode(double newWidth, double newHeight);
  /// Rotates the slice to the lowest volume's axes.
  bool RotateSliceToLowestVolumeAxes(bool forceSlicePlaneToSingleSlice = true);

  // ---- Interaction brackets ----------------------------------------------------
  /// The displayable-manager group that draws this logic's view, as the view
  /// factory hands it over (a vtkKSDLDisplayableManagerGroup); not held: it is
  /// forgotten when the view deletes it.
  void SetDisplayableManagerGroup(vtkObject* group) { this->DisplayableManagerGroup = group; }
  vtkObject* GetDisplayableManagerGroup() const { return this->DisplayableManagerGroup; }

  void StartSliceNodeInteraction(unsigned int parameters);
  void EndSliceNodeInteraction();
  void StartSliceCompositeNodeInteraction(unsigned int parameters);
  void EndSliceCompositeNodeInteraction();
  void StartSliceOffsetInteraction();
  void EndSliceOffsetInteraction();

protected:
  vtkKSDLSliceLogic();
  ~vtkKSDLSliceLogic() override;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLSceneEndImport() override;
  void OnKSDLSceneEndClose() override;

  static void NodeCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);
  void ProcessNodeEvent(vtkObject* caller, unsigned long event);
  void ObserveNode(vtkObject* oldNode, vtkObject* newNode);
  void UpdateSliceModel();
  void FindOrMakeNodes();
  /// Copies the flagged properties of this view's nodes to the linked views.
  void PropagateSliceNodeEdits();
  void PropagateCompositeNodeEdits();
  bool IsLinked() const;

  std::string Name;
  vtkWeakPointer<vtkKSDLSliceNode> SliceNode;
  vtkWeakPointer<vtkObject> DisplayableManagerGroup;
  vtkWeakPointer<vtkKSDLSliceCompositeNode> SliceCompositeNode;
  vtkWeakPointer<vtkKSDLModelNode> SliceModelNode;
  vtkSmartPointer<vtkKSDLSliceLayerLogic> BackgroundLayer;
  vtkSmartPointer<vtkKSDLSliceLayerLogic> ForegroundLayer;
  vtkSmartPointer<vtkKSDLSliceLayerLogic> LabelLayer;
  vtkSmartPointer<vtkKSDLImageSliceCompositor> Compositor;
  vtkSmartPointer<vtkCallbackCommand> NodeCommand;
  std::vector<vtkWeakPointer<vtkKSDLVolumeNode>> ObservedVolumes;
  bool Updating = false;
  bool Propagating = false;
  bool OffsetInteraction = false;
  double LowestVolumeSliceSpacing[3] = { 1.0, 1.0, 1.0 };

private:
  vtkKSDLSliceLogic(const vtkKSDLSliceLogic&) = delete;
  void operator=(const vtkKSDLSliceLogic&) = delete;
};

#endif
