/*
 * Declares the mirror tool, whose members form a filter pipeline that the constructor builds once
 * and later runs reuse. The filters and transforms belong to the tool through smart pointers, so
 * their state lasts until a later run replaces it.
 */
#ifndef vtkTarnelDynamicModelerMirrorTool_h
#define vtkTarnelDynamicModelerMirrorTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkTarnelDynamicModelerTool.h"

/// Reference roles of the tool's nodes.
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const MIRROR_INPUT_MODEL_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const MIRROR_INPUT_PLANE_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const MIRROR_OUTPUT_MODEL_REFERENCE_ROLE;

class vtkGeneralTransform;
class vtkReverseSense;
class vtkTransform;
class vtkTransformPolyDataFilter;

/// \brief "Mirror": reflects a surface model across a plane (plane markups
/// or slice plane), keeping its outward orientation.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerMirrorTool : public vtkTarnelDynamicModelerTool
{
public:
  static vtkTarnelDynamicModelerMirrorTool* New();
  // Hands out the reference made by New(), which the caller has to release.
  vtkTarnelDynamicModelerTool* CreateToolInstance() override;
  vtkTypeMacro(vtkTarnelDynamicModelerMirrorTool, vtkTarnelDynamicModelerTool);

  const char* GetName() override { return "Mirror"; }

protected:
  vtkTarnelDynamicModelerMirrorTool();
  ~vtkTarnelDynamicModelerMirrorTool() override;

  // Returns false for missing or unusable inputs, and true without doing any work when no output
  // model is set.
  bool RunInternal(vtkKSDLDynamicModelerNode* parameterNode) override;

  vtkSmartPointer<vtkTransformPolyDataFilter> InputModelToWorldTransformFilter;
  vtkSmartPointer<vtkGeneralTransform> InputModelToWorldTransform;
  // World-space reflection, rebuilt from the plane; it relies on the post-multiply mode set in the
  // constructor.
  vtkSmartPointer<vtkTransform> MirrorTransform;
  vtkSmartPointer<vtkTransformPolyDataFilter> MirrorFilter;
  vtkSmartPointer<vtkReverseSense> ReverseNormalFilter;
  vtkSmartPointer<vtkTransformPolyDataFilter> OutputWorldToModelTransformFilter;
  // Follows the output model's own parent transform, which may differ from the input's.
  vtkSmartPointer<vtkGeneralTransform> OutputWorldToModelTransform;

private:
  vtkTarnelDynamicModelerMirrorTool(const vtkTarnelDynamicModelerMirrorTool&) = delete;
  void operator=(const vtkTarnelDynamicModelerMirrorTool&) = delete;
};

#endif
