#ifndef vtkKSDLCrosshairDisplayableManager_h
#define vtkKSDLCrosshairDisplayableManager_h

#include "vtkKSDLAbstractSliceViewDisplayableManager.h"

class vtkActor2D;
class vtkKSDLCrosshairNode;

/// Draws the scene's crosshair in a slice view at the crosshair's RAS
/// position projected on the slice, in the crosshair node's mode (basic
/// lines, lines with a gap at the centre, hash marks, small variants),
/// thickness and color.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLCrosshairDisplayableManager : public vtkKSDLAbstractSliceViewDisplayableManager
{
public:
  static vtkKSDLCrosshairDisplayableManager* New();
  vtkTypeMacro(vtkKSDLCrosshairDisplayableManager, vtkKSDLAbstractSliceViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The crosshair node of the scene: the one with singleton tag "default",
  /// else the first crosshair node; null when there is none.
  static vtkKSDLCrosshairNode* FindCrosshairNode(vtkKSDLScene* scene);

  vtkKSDLCrosshairNode* GetCrosshairNode() const;
  vtkActor2D* GetActor() const;

  void UpdateFromKSDL() override;

protected:
  vtkKSDLCrosshairDisplayableManager();
  ~vtkKSDLCrosshairDisplayableManager() override;

  void Create() override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void BuildCrosshair();

private:
  vtkKSDLCrosshairDisplayableManager(const vtkKSDLCrosshairDisplayableManager&) = delete;
  void operator=(const vtkKSDLCrosshairDisplayableManager&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
