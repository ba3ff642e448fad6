#ifndef vtkKSDLAbstractSliceViewDisplayableManager_h
#define vtkKSDLAbstractSliceViewDisplayableManager_h

#include "vtkKSDLAbstractDisplayableManager.h"

class vtkKSDLSliceCompositeNode;
class vtkKSDLSliceLogic;
class vtkKSDLSliceNode;
class vtkMatrix4x4;

/// Base of the managers of slice views. The slice view's renderer shows XY
/// coordinates: one unit per pixel of the view, origin at the lower left,
/// Z the light-box pane. The slice node's XYToRAS maps them to patient space.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLAbstractSliceViewDisplayableManager
  : public vtkKSDLAbstractDisplayableManager
{
public:
  vtkTypeMacro(vtkKSDLAbstractSliceViewDisplayableManager, vtkKSDLAbstractDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The view node as a slice node (null if the view node is something else).
  vtkKSDLSliceNode* GetKSDLSliceNode() const;
  /// The composite node of the same layout name, or null.
  vtkKSDLSliceCompositeNode* GetKSDLSliceCompositeNode() const;

  /// The slice logic of the view (the group's view logic), or null.
  vtkKSDLSliceLogic* GetSliceLogic() const;

  /// Display (device) position to XYZ; Z is the light-box pane (always 0
  /// for a single pane).
  void ConvertDeviceToXYZ(double x, double y, double xyz[3]) const;
  void ConvertRASToXYZ(const double ras[3], double xyz[3]) const;
  void ConvertXYZToRAS(const double xyz[3], double ras[3]) const;
  static void ConvertDeviceToXYZ(vtkRenderer* renderer, vtkKSDLSliceNode* sliceNode, double x, double y, double xyz[3]);
  static void ConvertRASToXYZ(vtkKSDLSliceNode* sliceNode, const double ras[3], double xyz[3]);
  static void ConvertXYZToRAS(vtkKSDLSliceNode* sliceNode, const double xyz[3], double ras[3]);

protected:
  vtkKSDLAbstractSliceViewDisplayableManager();
  ~vtkKSDLAbstractSliceViewDisplayableManager() override;

private:
  vtkKSDLAbstractSliceViewDisplayableManager(const vtkKSDLAbstractSliceViewDisplayableManager&) = delete;
  void operator=(const vtkKSDLAbstractSliceViewDisplayableManager&) = delete;
};

#endif
