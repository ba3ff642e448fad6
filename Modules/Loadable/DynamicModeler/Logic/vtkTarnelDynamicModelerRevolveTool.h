#ifndef vtkTarnelDynamicModelerRevolveTool_h
#define vtkTarnelDynamicModelerRevolveTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkTarnelDynamicModelerTool.h"

class vtkAppendPolyData;
class vtkFeatureEdges;
class vtkGeneralTransform;
class vtkKSDLMarkupsNode;
class vtkPlaneSource;
class vtkRotationalExtrusionFilter;
class vtkTransform;
class vtkTransformPolyDataFilter;

#ifndef __VTK_WRAP__
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const REVOLVE_INPUT_PROFILE_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const REVOLVE_INPUT_MARKUPS_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const REVOLVE_OUTPUT_MODEL_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const REVOLVE_ANGLE_DEGREES;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const REVOLVE_CAP_TIPS;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const REVOLVE_AXIS_IS_AT_ORIGIN;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const REVOLVE_TRANSLATE_DISTANCE_ALONG_AXIS;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const REVOLVE_DELTA_RADIUS;
#endif

/// \brief "Revolve": sweeps a profile (a surface model or a markups object)
/// around an axis, optionally closing the sweep with copies of the profile
/// at its start and end; the sweep may also move along the axis and change
/// its radius.
///
/// The axis comes from a markups object (point list: superior axis through
/// its first point; line; plane or angle normal; best-fitting plane of a
/// curve) or is the superior axis through the world origin.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerRevolveTool : public vtkTarnelDynamicModelerTool
{
public:
  static vtkTarnelDynamicModelerRevolveTool* New();
  vtkTarnelDynamicModelerTool* CreateToolInstance() override;
  vtkTypeMacro(vtkTarnelDynamicModelerRevolveTool, vtkTarnelDynamicModelerTool);

  const char* GetName() override { return "Revolve"; }

protected:
  vtkTarnelDynamicModelerRevolveTool();
  ~vtkTarnelDynamicModelerRevolveTool() override;

  bool RunInternal(vtkKSDLDynamicModelerNode* parameterNode) override;

  bool inputMarkupIsValid(vtkKSDLMarkupsNode* markups);
  bool areParametersZero();
  void updateOriginAndAxis(vtkKSDLMarkupsNode* markups);
  void setRevolveFilterParameters(vtkKSDLNode* markups);
  void updateEndCapTransform();
  void configurePipeline();
  void setPipilineToPassThrough();

  double RotationDegrees = 0.0;
  bool AxisIsAtOrigin = false;
  bool CapTips = true;
  double TranslateDistanceAlongAxis = 0.0;
  double DeltaRadius = 0.0;
  double RotationOrigin[3] = { 0.0, 0.0, 0.0 };
  double RotationAxis[3] = { 0.0, 0.0, 1.0 };

  vtkSmartPointer<vtkTransformPolyDataFilter> ProfileToWorldTransformFilter;
  vtkSmartPointer<vtkGeneralTransform> ProfileToWorldTransform;
  vtkSmartPointer<vtkTransformPolyDataFilter> ToOriginTransformFilter;
  vtkSmartPointer<vtkTransform> ToOriginTransform;
  vtkSmartPointer<vtkFeatureEdges> BoundaryEdgesFilter;
  vtkSmartPointer<vtkTransformPolyDataFilter> EndCapTransformFilter;
  vtkSmartPointer<vtkTransform> EndCapTransform;
  vtkSmartPointer<vtkPlaneSource> PlaneSource;
  vtkSmartPointer<vtkRotationalExtrusionFilter> RevolveFilter;
  vtkSmartPointer<vtkAppendPolyData> AppendFilter;
  vtkSmartPointer<vtkTransformPolyDataFilter> FromOriginTransformFilter;
  vtkSmartPointer<vtkTransform> FromOriginTransform;
  vtkSmartPointer<vtkTransformPolyDataFilter> OutputWorldToModelTransformFilter;
  vtkSmartPointer<vtkGeneralTransform> OutputWorldToModelTransform;
  vtkSmartPointer<vtkPolyData> MarkupsCurve;

private:
  vtkTarnelDynamicModelerRevolveTool(const vtkTarnelDynamicModelerRevolveTool&) = delete;
  void operator=(const vtkTarnelDynamicModelerRevolveTool&) = delete;
};

#endif
