#ifndef vtkKSDLSegmentationsDisplayableManager2D_h
#define vtkKSDLSegmentationsDisplayableManager2D_h

#include "vtkTarnelSegmentationsModuleKSDLDisplayableManagerExport.h"

#include <vtkKSDLAbstractSliceViewDisplayableManager.h>

#include <string>
#include <vector>

class vtkActor2D;
class vtkImageData;
class vtkKSDLDisplayNode;
class vtkKSDLSegmentationDisplayNode;
class vtkKSDLSegmentationNode;
class vtkStringArray;

/// \brief Draws segmentations in a slice view.
///
/// For every segmentation node of the scene and each of its segmentation
/// display nodes shown in this view (visible, visible in 2D, displayable in
/// the view), every visible segment's binary labelmap is cut by the slice
/// plane (nearest voxel under each pixel of the view) and drawn in the
/// segment's color: filled with opacity = display opacity x 2D fill opacity
/// and, when the 2D outline is on, outlined (the one pixel wide inner border
/// of the segment's region) with opacity = display opacity x 2D outline
/// opacity. Segments are drawn in segmentation order, later over earlier.
/// A segmentation held as closed surfaces only is given a binary labelmap
/// representation through its converter the first time it is drawn.
///
/// Each display node gets one image (RGBA, one texel per view pixel) drawn
/// by a 2D actor over the slice image. The manager follows the slice node,
/// the segmentation nodes (segments added, removed, modified, display
/// nodes, parent transforms) and the scene, and asks for a render after
/// every change.
class VTKTARNELSEGMENTATIONSMODULEKSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLSegmentationsDisplayableManager2D
  : public vtkKSDLAbstractSliceViewDisplayableManager
{
public:
  static vtkKSDLSegmentationsDisplayableManager2D* New();
  vtkTypeMacro(vtkKSDLSegmentationsDisplayableManager2D, vtkKSDLAbstractSliceViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void UpdateFromKSDL() override;

  /// IDs of the segments drawn by \a displayNode in this view that cover the
  /// world (RAS) position \a ras, in segmentation order. \a segmentIDs is
  /// emptied first; it stays empty when the display node is not a
  /// segmentation display node, draws nothing in this view, or no visible
  /// segment is there.
  void GetVisibleSegmentsForPosition(const double ras[3], vtkKSDLDisplayNode* displayNode, vtkStringArray* segmentIDs);

  /// The actor drawing \a displayNodeID's segments: null when that display
  /// node is not shown in this view, hidden while no segment is in the slice.
  vtkActor2D* GetActorByDisplayNodeID(const char* displayNodeID) const;
  /// The image that actor shows (RGBA, the size of the view).
  vtkImageData* GetImageByDisplayNodeID(const char* displayNodeID) const;
  int GetNumberOfActors() const;

  /// Whether \a displayNode is drawn in the view of \a sliceNodeID: the node
  /// is visible, visible in 2D and displayable in that view.
  static bool IsDisplayNodeShownInView(vtkKSDLSegmentationDisplayNode* displayNode, const char* sliceNodeID);

protected:
  vtkKSDLSegmentationsDisplayableManager2D();
  ~vtkKSDLSegmentationsDisplayableManager2D() override;

  void Create() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLSceneEndClose() override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;

private:
  friend struct vtkKSDLSegmentationsSceneReactions;

  vtkKSDLSegmentationsDisplayableManager2D(const vtkKSDLSegmentationsDisplayableManager2D&) = delete;
  void operator=(const vtkKSDLSegmentationsDisplayableManager2D&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
