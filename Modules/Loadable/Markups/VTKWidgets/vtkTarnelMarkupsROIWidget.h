#ifndef vtkTarnelMarkupsROIWidget_h
#define vtkTarnelMarkupsROIWidget_h

#include "vtkTarnelMarkupsModuleVTKWidgetsExport.h"

#include "vtkTarnelMarkupsWidget.h"

class vtkKSDLMarkupsROINode;

/// \brief The widget of regions of interest: the box, its faces filled and
/// its edges outlined; in slice views the polygon where the box cuts the
/// slice. The handles move the box and (by the centres of its faces) move
/// one face at a time, the opposite face staying where it is.
class VTKTARNELMARKUPSMODULEVTKWIDGETS_EXPORT vtkTarnelMarkupsROIWidget : public vtkTarnelMarkupsWidget
{
public:
  static vtkTarnelMarkupsROIWidget* New();
  vtkTypeMacro(vtkTarnelMarkupsROIWidget, vtkTarnelMarkupsWidget);

  bool CanManage(vtkKSDLMarkupsNode* node) override;

  /// The eight corners of the box in world coordinates (corner k has the
  /// maximum of axis i when bit i of k is set). False without a placed centre.
  static bool GetCornersWorld(vtkKSDLMarkupsROINode* roi, vtkVector3d corners[8]);

protected:
  vtkTarnelMarkupsROIWidget();
  ~vtkTarnelMarkupsROIWidget() override;

  void BuildSurfaces(vtkPolyData* surface, std::vector<Polyline>& outlines) override;
  void BuildSliceCut(const double origin[3], const double normal[3], std::vector<Polyline>& outlines,
    bool& filled) override;
  bool GetInteractionFrame(double origin[3], double axes[3][3]) override;
  bool CanRotate() override { return false; }
  bool CanScale() override { return true; }
  void BuildScaleHandles(const double origin[3], const double axes[3][3], double length,
    std::vector<Handle>& handles) override;
  void ApplyScale(int index, const double world[3]) override;
  int GetBodyComponentType() override { return ComponentROI; }

private:
  vtkTarnelMarkupsROIWidget(const vtkTarnelMarkupsROIWidget&) = delete;
  void operator=(const vtkTarnelMarkupsROIWidget&) = delete;
};

#endif
