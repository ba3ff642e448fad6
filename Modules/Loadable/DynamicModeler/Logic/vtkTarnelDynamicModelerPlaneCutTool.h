#ifndef vtkTarnelDynamicModelerPlaneCutTool_h
#define vtkTarnelDynamicModelerPlaneCutTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkTarnelDynamicModelerTool.h"

/// Reference roles of the tool's nodes.
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const PLANE_CUT_INPUT_MODEL_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const PLANE_CUT_INPUT_PLANE_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const PLANE_CUT_OUTPUT_POSITIVE_MODEL_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const PLANE_CUT_OUTPUT_NEGATIVE_MODEL_REFERENCE_ROLE;

class vtkClipPolyData;
class vtkGeneralTransform;
class vtkImplicitBoolean;
class vtkPlaneCollection;
class vtkPolyData;
class vtkTransformPolyDataFilter;

/// \brief "Plane cut": cuts a surface model with one or more planes (plane
/// markups or slice planes) into the part on the negative side of the
/// combined planes and the rest, each optionally closed by caps on the cut.
///
/// Several planes combine by union, intersection or difference of their
/// negative sides ("OperationType").
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerPlaneCutTool : public vtkTarnelDynamicModelerTool
{
public:
  static vtkTarnelDynamicModelerPlaneCutTool* New();
  vtkTarnelDynamicModelerTool* CreateToolInstance() override;
  vtkTypeMacro(vtkTarnelDynamicModelerPlaneCutTool, vtkTarnelDynamicModelerTool);

  const char* GetName() override { return "Plane cut"; }

  /// Replaces the content of \a caps by the triangulated cut faces of
  /// \a surface with every plane of \a planes, each kept where it bounds the
  /// region of \a cutFunction (the implicit boolean of exactly these planes),
  /// with point normals towards the planes' negative side (for difference,
  /// only the first plane's).
  static void CreateEndCap(vtkPlaneCollection* planes, vtkPolyData* surface, vtkImplicitBoolean* cutFunction,
    vtkPolyData* caps);

protected:
  vtkTarnelDynamicModelerPlaneCutTool();
  ~vtkTarnelDynamicModelerPlaneCutTool() override;

  bool RunInternal(vtkKSDLDynamicModelerNode* parameterNode) override;

  vtkSmartPointer<vtkGeneralTransform> InputModelToWorldTransform;
  vtkSmartPointer<vtkTransformPolyDataFilter> InputModelToWorldTransformFilter;
  vtkSmartPointer<vtkClipPolyData> PlaneClipper;

private:
  vtkTarnelDynamicModelerPlaneCutTool(const vtkTarnelDynamicModelerPlaneCutTool&) = delete;
  void operator=(const vtkTarnelDynamicModelerPlaneCutTool&) = delete;
};

#endif
