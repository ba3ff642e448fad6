#ifndef vtkTarnelDynamicModelerMarginTool_h
#define vtkTarnelDynamicModelerMarginTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkTarnelDynamicModelerSurfaceOffsetTool.h"

/// Reference roles of the tool's nodes.
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const MARGIN_INPUT_MODEL_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const MARGIN_OUTPUT_MODEL_REFERENCE_ROLE;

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
