#ifndef vtkKSDLSegmentationsDisplayableManager3D_h
#define vtkKSDLSegmentationsDisplayableManager3D_h

#include "vtkTarnelSegmentationsModuleKSDLDisplayableManagerExport.h"

#include <vtkKSDLAbstractThreeDViewDisplayableManager.h>

class vtkActor;
class vtkPolyData;

/// \brief Draws segmentations in a 3D view.
///
/// For every segmentation display node shown in this view (visible, visible
/// in 3D, displayable in the view), each visible segment (visible and
/// visible in 3D in the display node) is drawn as one surface actor of the
/// representation the display node shows in 3D (its preferred poly-data
/// representation when the segmentation holds it, else the source one when
/// it is poly data, else the closed surface), in the segment's colour (or
/// its override colour), with opacity = display opacity x the display
/// node's 3D opacity x the segment's 3D opacity, in world (RAS) coordinates
/// through the segmentation's parent transform.
///
/// The manager converts nothing: a segmentation whose segments are only
/// labelmaps shows nothing in 3D until its surfaces are made (the Show 3D
/// button makes them and removing them hides the segments again).
///
/// The manager follows the segmentation nodes (segments added, removed,
/// modified, representations, display nodes, parent transforms) and the
/// scene, and asks for a render after every change.
class VTKTARNELSEGMENTATIONSMODULEKSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLSegmentationsDisplayableManager3D
  : public vtkKSDLAbstractThreeDViewDisplayableManager
{
public:
  static vtkKSDLSegmentationsDisplayableManager3D* New();
  vtkTypeMacro(vtkKSDLSegmentationsDisplayableManager3D, vtkKSDLAbstractThreeDViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void UpdateFromKSDL() override;

  /// The actor of a segment drawn by a display node in this view; null when
  /// that segment is not drawn here.
  vtkActor* GetSegmentActor(const char* displayNodeID, const char* segmentID) const;
  /// The poly data a segment's actor draws (before a non-linear parent
  /// transform); null when that segment is not drawn here.
  vtkPolyData* GetSegmentPolyData(const char* displayNodeID, const char* segmentID) const;
  int GetNumberOfActors() const;

protected:
  vtkKSDLSegmentationsDisplayableManager3D();
  ~vtkKSDLSegmentationsDisplayableManager3D() override;

  void Create() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLSceneEndClose() override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;

private:
  friend struct vtkKSDLSegmentationsSceneReactions;

  vtkKSDLSegmentationsDisplayableManager3D(const vtkKSDLSegmentationsDisplayableManager3D&) = delete;
  void operator=(const vtkKSDLSegmentationsDisplayableManager3D&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
