#ifndef vtkTarnelDynamicModelerCurveCutTool_h
#define vtkTarnelDynamicModelerCurveCutTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkTarnelDynamicModelerTool.h"

class vtkCleanPolyData;
class vtkClipPolyData;
class vtkConnectivityFilter;
class vtkGeneralTransform;
class vtkSelectPolyData;
class vtkTransformPolyDataFilter;

/// \brief "Curve cut": cuts a surface model along a closed loop given by a
/// curve markup into the region inside the loop and the rest.
///
/// The inside is the region closest to the first point of an optional point
/// list, or the smaller region without one. With "Straight cut" the surface
/// is cut along the curve itself and each output keeps the largest
/// connected piece of its side; otherwise the cut follows the mesh edges
/// along the shortest edge path through the mesh points nearest to the
/// curve's points, and no cell is split.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerCurveCutTool : public vtkTarnelDynamicModelerTool
{
public:
  static vtkTarnelDynamicModelerCurveCutTool* New();
  vtkTarnelDynamicModelerTool* CreateToolInstance() override;
  vtkTypeMacro(vtkTarnelDynamicModelerCurveCutTool, vtkTarnelDynamicModelerTool);

  const char* GetName() override { return "Curve cut"; }

protected:
  vtkTarnelDynamicModelerCurveCutTool();
  ~vtkTarnelDynamicModelerCurveCutTool() override;

  bool RunInternal(vtkKSDLDynamicModelerNode* parameterNode) override;

  vtkSmartPointer<vtkCleanPolyData> InputModelNodeCleaner;
  vtkSmartPointer<vtkGeneralTransform> InputModelToWorldTransform;
  vtkSmartPointer<vtkTransformPolyDataFilter> InputModelToWorldTransformFilter;
  vtkSmartPointer<vtkSelectPolyData> SelectionFilter;
  vtkSmartPointer<vtkClipPolyData> ClipFilter;
  vtkSmartPointer<vtkConnectivityFilter> ConnectivityFilter;
  vtkSmartPointer<vtkGeneralTransform> OutputWorldToModelTransform;
  vtkSmartPointer<vtkTransformPolyDataFilter> OutputWorldToModelTransformFilter;

private:
  vtkTarnelDynamicModelerCurveCutTool(const vtkTarnelDynamicModelerCurveCutTool&) = delete;
  void operator=(const vtkTarnelDynamicModelerCurveCutTool&) = delete;
};

#endif
