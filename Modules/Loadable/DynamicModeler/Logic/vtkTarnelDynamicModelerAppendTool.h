#ifndef vtkTarnelDynamicModelerAppendTool_h
#define vtkTarnelDynamicModelerAppendTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkTarnelDynamicModelerTool.h"

/// Reference roles of the tool's nodes.
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const APPEND_INPUT_MODEL_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const APPEND_OUTPUT_MODEL_REFERENCE_ROLE;

class vtkAppendPolyData;
class vtkCleanPolyData;
class vtkGeneralTransform;
class vtkPolyData;
class vtkTransformPolyDataFilter;

/// \brief "Append": merges any number of models into one output model, in
/// world positions, with coincident points merged and repeated cells removed.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerAppendTool : public vtkTarnelDynamicModelerTool
{
public:
  static vtkTarnelDynamicModelerAppendTool* New();
  vtkTarnelDynamicModelerTool* CreateToolInstance() override;
  vtkTypeMacro(vtkTarnelDynamicModelerAppendTool, vtkTarnelDynamicModelerTool);

  const char* GetName() override { return "Append"; }

  /// Removes, in place, every cell whose set of points equals that of an
  /// earlier cell and every cell naming a point twice (poly-vertices and
  /// triangle strips are kept as they are). Always true.
  static bool RemoveDuplicateCells(vtkPolyData* polyData);

protected:
  vtkTarnelDynamicModelerAppendTool();
  ~vtkTarnelDynamicModelerAppendTool() override;

  bool RunInternal(vtkKSDLDynamicModelerNode* parameterNode) override;

  vtkSmartPointer<vtkAppendPolyData> AppendFilter;
  vtkSmartPointer<vtkCleanPolyData> CleanFilter;

private:
  vtkTarnelDynamicModelerAppendTool(const vtkTarnelDynamicModelerAppendTool&) = delete;
  void operator=(const vtkTarnelDynamicModelerAppendTool&) = delete;
};

#endif
