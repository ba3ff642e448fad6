#ifndef vtkTarnelDynamicModelerMarginTool_h
#define vtkTarnelDynamicModelerMarginTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkTarnelDynamicModelerTool.h"

class vtkGeneralTransform;
class vtkPolyDataNormals;
class vtkTransformPolyDataFilter;
class vtkTriangleFilter;
class vtkWarpVector;

/// \brief "Margin": grows (or shrinks, with a negative margin) a surface model by
/// moving every point along its point normal by the margin.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerMarginTool : public vtkTarnelDynamicModelerTool
{
public:
  static vtkTarnelDynamicModelerMarginTool* New();
  vtkTarnelDynamicModelerTool* CreateToolInstance() override;
  vtkTypeMacro(vtkTarnelDynamicModelerMarginTool, vtkTarnelDynamicModelerTool);

  const char* GetName() override { return "Margin"; }

protected:
  vtkTarnelDynamicModelerMarginTool();
  ~vtkTarnelDynamicModelerMarginTool() override;

  bool RunInternal(vtkKSDLDynamicModelerNode* parameterNode) override;

  vtkSmartPointer<vtkTransformPolyDataFilter> InputModelToWorldTransformFilter;
  vtkSmartPointer<vtkGeneralTransform> InputModelToWorldTransform;
  vtkSmartPointer<vtkPolyDataNormals> InputNormalsFilter;
  vtkSmartPointer<vtkWarpVector> WarpFilter;
  vtkSmartPointer<vtkTriangleFilter> TriangleFilter;
  vtkSmartPointer<vtkPolyDataNormals> NormalsFilter;
  vtkSmartPointer<vtkTransformPolyDataFilter> OutputWorldToModelTransformFilter;
  vtkSmartPointer<vtkGeneralTransform> OutputWorldToModelTransform;

private:
  vtkTarnelDynamicModelerMarginTool(const vtkTarnelDynamicModelerMarginTool&) = delete;
  void operator=(const vtkTarnelDynamicModelerMarginTool&) = delete;
};

#endif
