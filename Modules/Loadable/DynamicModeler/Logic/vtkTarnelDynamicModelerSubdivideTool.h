/*
 * Declares a tool that keeps its whole VTK pipeline as members, with three interchangeable
 * subdivision filters between a shared front end and a shared output transform. The base class's
 * Run does the checks and then calls the RunInternal override, which selects the filter and
 * produces the mesh.
 */
#ifndef vtkTarnelDynamicModelerSubdivideTool_h
#define vtkTarnelDynamicModelerSubdivideTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkTarnelDynamicModelerTool.h"

/// Reference roles of the tool's nodes.
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const SUBDIVIDE_INPUT_MODEL_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const SUBDIVIDE_OUTPUT_MODEL_REFERENCE_ROLE;

// Forward declarations are enough for the smart pointer members; the source file includes the full
// types it uses.
class vtkGeneralTransform;
class vtkPolyDataNormals;
class vtkTransformPolyDataFilter;
class vtkTriangleFilter;
class vtkButterflySubdivisionFilter;
class vtkLinearSubdivisionFilter;
class vtkLoopSubdivisionFilter;

/// \brief "Subdivide": triangulates a surface model and refines it with the
/// butterfly, linear or loop scheme a number of times.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerSubdivideTool
  : public vtkTarnelDynamicModelerTool
{
public:
  static vtkTarnelDynamicModelerSubdivideTool* New();
  // Lets code that knows a tool by its base class make another of the same kind; the caller owns
  // the result.
  vtkTarnelDynamicModelerTool* CreateToolInstance() override;
  vtkTypeMacro(vtkTarnelDynamicModelerSubdivideTool, vtkTarnelDynamicModelerTool);

  const char* GetName() override { return "Subdivide"; }

protected:
  vtkTarnelDynamicModelerSubdivideTool();
  ~vtkTarnelDynamicModelerSubdivideTool() override;

  // Returns false for a missing or unfit input, while an unset output model counts as success.
  bool RunInternal(vtkKSDLDynamicModelerNode* parameterNode) override;

  vtkSmartPointer<vtkTransformPolyDataFilter> InputModelToWorldTransformFilter;
  vtkSmartPointer<vtkGeneralTransform> InputModelToWorldTransform;
  // Feeds all three subdivision filters, and is itself the source of the result when the number of
  // iterations is 0 or less.
  vtkSmartPointer<vtkTriangleFilter> TriangleFilter;
  vtkSmartPointer<vtkButterflySubdivisionFilter> ButterflyFilter;
  vtkSmartPointer<vtkLinearSubdivisionFilter> LinearFilter;
  vtkSmartPointer<vtkLoopSubdivisionFilter> LoopFilter;
  vtkSmartPointer<vtkTransformPolyDataFilter> OutputWorldToModelTransformFilter;
  vtkSmartPointer<vtkGeneralTransform> OutputWorldToModelTransform;

private:
  vtkTarnelDynamicModelerSubdivideTool(const vtkTarnelDynamicModelerSubdivideTool&) = delete;
  void operator=(const vtkTarnelDynamicModelerSubdivideTool&) = delete;
};

#endif
