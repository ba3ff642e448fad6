#ifndef vtkTarnelDynamicModelerHollowTool_h
#define vtkTarnelDynamicModelerHollowTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkTarnelDynamicModelerTool.h"

class vtkGeneralTransform;
class vtkPolyDataNormals;
class vtkTransformPolyDataFilter;
class vtkTriangleFilter;
class vtkLinearExtrusionFilter;

/// \brief "Hollow": turns a surface model into a shell of the given thickness by
/// extruding it along its point normals (a closed surface becomes two nested
/// surfaces, an open one a closed slab).
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerHollowTool : public vtkTarnelDynamicModelerTool
{
public:
  static vtkTarnelDynamicModelerHollowTool* New();
  vtkTarnelDynamicModelerTool* CreateToolInstance() override;
  vtkTypeMacro(vtkTarnelDynamicModelerHollowTool, vtkTarnelDynamicModelerTool);

  const char* GetName() override { return "Hollow"; }

protected:
  vtkTarnelDynamicModelerHollowTool();
  ~vtkTarnelDynamicModelerHollowTool() override;

  bool RunInternal(vtkKSDLDynamicModelerNode* parameterNode) override;

  vtkSmartPointer<vtkTransformPolyDataFilter> InputModelToWorldTransformFilter;
  vtkSmartPointer<vtkGeneralTransform> InputModelToWorldTransform;
  vtkSmartPointer<vtkPolyDataNormals> InputNormalsFilter;
  vtkSmartPointer<vtkLinearExtrusionFilter> ShellFilter;
  vtkSmartPointer<vtkTriangleFilter> TriangleFilter;
  vtkSmartPointer<vtkPolyDataNormals> NormalsFilter;
  vtkSmartPointer<vtkTransformPolyDataFilter> OutputWorldToModelTransformFilter;
  vtkSmartPointer<vtkGeneralTransform> OutputWorldToModelTransform;

private:
  vtkTarnelDynamicModelerHollowTool(const vtkTarnelDynamicModelerHollowTool&) = delete;
  void operator=(const vtkTarnelDynamicModelerHollowTool&) = delete;
};

#endif
