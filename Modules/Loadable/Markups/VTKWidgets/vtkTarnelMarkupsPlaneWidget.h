#ifndef vtkTarnelMarkupsPlaneWidget_h
#define vtkTarnelMarkupsPlaneWidget_h

#include "vtkTarnelMarkupsModuleVTKWidgetsExport.h"

#include "vtkTarnelMarkupsWidget.h"

class vtkKSDLMarkupsPlaneNode;

/// \brief The widget of planes: the rectangle of the plane's bounds about its
/// origin, filled and outlined, with the normal arrow; in slice views the
/// line where the rectangle cuts the slice (the whole rectangle when it lies
/// in the slice). The handles move, turn and (by the middles of its edges)
/// resize the rectangle. A plane placed by one point takes the normal of the
/// view it is placed in.
class VTKTARNELMARKUPSMODULEVTKWIDGETS_EXPORT vtkTarnelMarkupsPlaneWidget : public vtkTarnelMarkupsWidget
{
public:
  static vtkTarnelMarkupsPlaneWidget* New();
  vtkTypeMacro(vtkTarnelMarkupsPlaneWidget, vtkTarnelMarkupsWidget);

  bool CanManage(vtkKSDLMarkupsNode* node) override;
  void OnControlPointPlaced(int n) override;

  /// Origin and unit axes (X, Y in the plane, Z the normal) of \a plane in
  /// world coordinates, and its bounds along X and Y (the points' extent
  /// when its size follows them). False while the plane is not defined.
  static bool GetPlaneGeometryWorld(vtkKSDLMarkupsPlaneNode* plane, double origin[3], double axes[3][3],
    double bounds[4]);

protected:
  vtkTarnelMarkupsPlaneWidget();
  ~vtkTarnelMarkupsPlaneWidget() override;

  void BuildLines(std::vector<Polyline>& lines) override;
  void BuildSurfaces(vtkPolyData* surface, std::vector<Polyline>& outlines) override;
  void BuildSliceCut(const double origin[3], const double normal[3], std::vector<Polyline>& outlines,
    bool& filled) override;
  bool GetInteractionFrame(double origin[3], double axes[3][3]) override;
  bool CanScale() override { return true; }
  void BuildScaleHandles(const double origin[3], const double axes[3][3], double length,
    std::vector<Handle>& handles) override;
  void ApplyRotation(const double center[3], const double axis[3], double angle) override;
  void ApplyScale(int index, const double world[3]) override;
  int GetBodyComponentType() override { return ComponentPlane; }

  /// The four corners of the rectangle (world), counter-clockwise.
  bool GetCorners(vtkVector3d corners[4]);

private:
  vtkTarnelMarkupsPlaneWidget(const vtkTarnelMarkupsPlaneWidget&) = delete;
  void operator=(const vtkTarnelMarkupsPlaneWidget&) = delete;
};

#endif
