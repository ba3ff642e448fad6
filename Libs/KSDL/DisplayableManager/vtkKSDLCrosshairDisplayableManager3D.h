#ifndef vtkKSDLCrosshairDisplayableManager3D_h
#define vtkKSDLCrosshairDisplayableManager3D_h

#include "vtkKSDLAbstractThreeDViewDisplayableManager.h"

class vtkActor;
class vtkKSDLCrosshairNode;

/// Draws the crosshair in a 3D view: three axis-aligned lines through the
/// crosshair's RAS position (short ones in the small modes), in the
/// crosshair's color and thickness; nothing when the mode is NoCrosshair.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLCrosshairDisplayableManager3D
  : public vtkKSDLAbstractThreeDViewDisplayableManager
{
public:
  static vtkKSDLCrosshairDisplayableManager3D* New();
  vtkTypeMacro(vtkKSDLCrosshairDisplayableManager3D, vtkKSDLAbstractThreeDViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkKSDLCrosshairNode* GetCrosshairNode() const;
  vtkActor* GetActor() const;
  void UpdateFromKSDL() override;

  /// Half length of the lines in mm (normal and small modes).
  static constexpr double LineHalfLength = 50.0;
  static constexpr double SmallLineHalfLength = 10.0;

protected:
  vtkKSDLCrosshairDisplayableManager3D();
  ~vtkKSDLCrosshairDisplayableManager3D() override;

  void Create() override;
  void BuildCrosshair();

private:
  vtkKSDLCrosshairDisplayableManager3D(const vtkKSDLCrosshairDisplayableManager3D&) = delete;
  void operator=(const vtkKSDLCrosshairDisplayableManager3D&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
