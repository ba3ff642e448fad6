#ifndef vtkTarnelDynamicModelerHollowTool_h
#define vtkTarnelDynamicModelerHollowTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkTarnelDynamicModelerSurfaceOffsetTool.h"

/// Reference roles of the tool's nodes.
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const HOLLOW_INPUT_MODEL_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const HOLLOW_OUTPUT_MODEL_REFERENCE_ROLE;

/// \brief "Hollow": turns a surface model into a shell of the given thickness by
/// extruding it along its point normals (a closed surface becomes two nested
/// surfaces, an open one a closed slab).
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerHollowTool
  : public vtkTarnelDynamicModelerSurfaceOffsetTool
{
public:
  static vtkTarnelDynamicModelerHollowTool* New();
  vtkTarnelDynamicModelerTool* CreateToolInstance() override;
  vtkTypeMacro(vtkTarnelDynamicModelerHollowTool, vtkTarnelDynamicModelerSurfaceOffsetTool);

  const char* GetName() override { return "Hollow"; }

protected:
  vtkTarnelDynamicModelerHollowTool();
  ~vtkTarnelDynamicModelerHollowTool() override;

  void SetOffset(double distance) override;

private:
  vtkTarnelDynamicModelerHollowTool(const vtkTarnelDynamicModelerHollowTool&) = delete;
  void operator=(const vtkTarnelDynamicModelerHollowTool&) = delete;
};

#endif
