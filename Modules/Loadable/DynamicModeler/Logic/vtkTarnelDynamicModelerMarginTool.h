#ifndef vtkTarnelDynamicModelerMarginTool_h
#define vtkTarnelDynamicModelerMarginTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkTarnelDynamicModelerSurfaceOffsetTool.h"

/// \brief "Margin": grows (or shrinks, with a negative margin) a surface model by
/// moving every point along its point normal by the margin.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerMarginTool
  : public vtkTarnelDynamicModelerSurfaceOffsetTool
{
public:
  static vtkTarnelDynamicModelerMarginTool* New();
  vtkTarnelDynamicModelerTool* CreateToolInstance() override;
  vtkTypeMacro(vtkTarnelDynamicModelerMarginTool, vtkTarnelDynamicModelerSurfaceOffsetTool);

  const char* GetName() override { return "Margin"; }

protected:
  vtkTarnelDynamicModelerMarginTool();
  ~vtkTarnelDynamicModelerMarginTool() override;

  void SetOffset(double distance) override;

private:
  vtkTarnelDynamicModelerMarginTool(const vtkTarnelDynamicModelerMarginTool&) = delete;
  void operator=(const vtkTarnelDynamicModelerMarginTool&) = delete;
};

#endif
