/*
 * Declares a dynamic modeler tool that plugs into its base class by overriding the name, the
 * instance creation and the run step. The string constants name the node references and the
 * attribute that tie a parameter node to the tool. Filters and transforms are members, so they
 * live as long as the tool and not just for one run.
 */
#ifndef vtkTarnelDynamicModelerROICutTool_h
#define vtkTarnelDynamicModelerROICutTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkTarnelDynamicModelerTool.h"

/// Reference roles and the capping attribute of the tool.
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const ROI_CUT_INPUT_MODEL_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const ROI_CUT_INPUT_ROI_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const ROI_CUT_OUTPUT_INSIDE_MODEL_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const ROI_CUT_OUTPUT_OUTSIDE_MODEL_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const ROI_CUT_CAP_SURFACE_ATTRIBUTE_NAME;

// Forward declarations are enough because the members below are smart pointers; code that calls
// into these objects needs their full headers.
class vtkCleanPolyData;
class vtkClipPolyData;
class vtkGeneralTransform;
class vtkTransformPolyDataFilter;

/// \brief "ROI cut": cuts a surface model with a box region of interest into
/// the part inside the box and the part outside it, each optionally closed
/// by caps on the box faces.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerROICutTool : public vtkTarnelDynamicModelerTool
{
public:
  static vtkTarnelDynamicModelerROICutTool* New();
  // Virtual, so that code holding only a base class pointer can obtain another tool of the same
  // kind.
  vtkTarnelDynamicModelerTool* CreateToolInstance() override;
  vtkTypeMacro(vtkTarnelDynamicModelerROICutTool, vtkTarnelDynamicModelerTool);

  const char* GetName() override { return "ROI cut"; }

  // These accessors return the shared constants themselves, so a caller must not free the
  // pointers.
  static const char* GetInputModelReferenceRole() { return ROI_CUT_INPUT_MODEL_REFERENCE_ROLE; }
  static const char* GetInputROIReferenceRole() { return ROI_CUT_INPUT_ROI_REFERENCE_ROLE; }
  static const char* GetOutputInsideModelReferenceRole() { return ROI_CUT_OUTPUT_INSIDE_MODEL_REFERENCE_ROLE; }
  static const char* GetOutputOutsideModelReferenceRole() { return ROI_CUT_OUTPUT_OUTSIDE_MODEL_REFERENCE_ROLE; }
  static const char* GetCapSurfaceAttributeName() { return ROI_CUT_CAP_SURFACE_ATTRIBUTE_NAME; }

protected:
  vtkTarnelDynamicModelerROICutTool();
  ~vtkTarnelDynamicModelerROICutTool() override;

  bool RunInternal(vtkKSDLDynamicModelerNode* parameterNode) override;

  vtkSmartPointer<vtkGeneralTransform> InputModelToWorldTransform;
  vtkSmartPointer<vtkTransformPolyDataFilter> InputModelToWorldTransformFilter;
  vtkSmartPointer<vtkClipPolyData> ROIClipper;
  vtkSmartPointer<vtkCleanPolyData> InsideCleaner;
  vtkSmartPointer<vtkCleanPolyData> OutsideCleaner;
  // Each output has its own transform and filter, which lets the two result models sit in
  // different coordinate systems.
  vtkSmartPointer<vtkGeneralTransform> OutputInsideWorldToModelTransform;
  vtkSmartPointer<vtkTransformPolyDataFilter> OutputInsideWorldToModelTransformFilter;
  vtkSmartPointer<vtkGeneralTransform> OutputOutsideWorldToModelTransform;
  vtkSmartPointer<vtkTransformPolyDataFilter> OutputOutsideWorldToModelTransformFilter;

private:
  // Copying is ruled out: a member-wise copy would share the filters above with the original.
  vtkTarnelDynamicModelerROICutTool(const vtkTarnelDynamicModelerROICutTool&) = delete;
  void operator=(const vtkTarnelDynamicModelerROICutTool&) = delete;
};

#endif
