#ifndef vtkKSDLSegmentationsDisplayableManager3D_h
#define vtkKSDLSegmentationsDisplayableManager3D_h

#include "vtkTarnelSegmentationsModuleKSDLDisplayableManagerExport.h"

#include <vtkKSDLAbstractThreeDViewDisplayableManager.h>

class vtkActor;

/// \brief Draws segmentations in a 3D view.
///
/// For every segmentation display node shown in this view (visible, visible
/// in 3D, displayable in the view), each visible segment (visible and
/// visible in 3D in the display node) that has a closed surface is drawn as
/// one surface actor in the segment's colour (or its override colour) with
/// opacity = display opacity x the segment's 3D opacity, in world (RAS)
/// coordinates through the segmentation's parent transform. Segments
/// without a closed surface are not drawn: the surface is created by the
/// user (the Show 3D button) or is the segmentation's source.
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
  vtkKSDLSegmentationsDisplayableManager3D(const vtkKSDLSegmentationsDisplayableManager3D&) = delete;
  void operator=(const vtkKSDLSegmentationsDisplayableManager3D&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
