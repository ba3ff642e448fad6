#ifndef vtkTarnelDynamicModelerExtrudeTool_h
#define vtkTarnelDynamicModelerExtrudeTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkTarnelDynamicModelerTool.h"

class vtkAlgorithmOutput;
class vtkAssignAttribute;
class vtkGeneralTransform;
class vtkKSDLMarkupsFiducialNode;
class vtkKSDLMarkupsLineNode;
class vtkKSDLMarkupsNode;
class vtkKSDLMarkupsPlaneNode;
class vtkLinearExtrusionFilter;
class vtkPlaneSource;
class vtkPolyDataNormals;
class vtkTransformPolyDataFilter;
class vtkTriangleFilter;

#ifndef __VTK_WRAP__
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const EXTRUDE_INPUT_PROFILE_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const EXTRUDE_INPUT_MARKUPS_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const EXTRUDE_OUTPUT_MODEL_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const EXTRUDE_LENGTH;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const EXTRUDE_SCALE;
#endif

/// \brief "Extrude": sweeps a profile (a surface model or a markups object)
/// along a straight vector into a surface.
///
/// The vector comes from the profile's normals or from a second markups
/// object (plane or angle normal, best-fitting plane of a curve, the line's
/// direction, or towards the first point of a point list). Its length is
/// input_vector_magnitude * scale + length.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerExtrudeTool : public vtkTarnelDynamicModelerTool
{
public:
  static vtkTarnelDynamicModelerExtrudeTool* New();
  vtkTarnelDynamicModelerTool* CreateToolInstance() override;
  vtkTypeMacro(vtkTarnelDynamicModelerExtrudeTool, vtkTarnelDynamicModelerTool);

  const char* GetName() override { return "Extrude"; }

protected:
  vtkTarnelDynamicModelerExtrudeTool();
  ~vtkTarnelDynamicModelerExtrudeTool() override;

  bool RunInternal(vtkKSDLDynamicModelerNode* parameterNode) override;

  void setUseNormalsAsExtrusionVector(bool flip);
  void setUseBestFittingPlaneNormalAsExtrusionVector(vtkKSDLMarkupsNode* markups, bool flip);
  void setUsePlaneNormalAsExtrusionVector(vtkKSDLMarkupsPlaneNode* plane);
  void setUseFiducialAsExtrusionVector(vtkKSDLMarkupsFiducialNode* points);
  void setUseLineAsExtrusionVector(vtkKSDLMarkupsLineNode* line);

  double ExtrusionLength = 0.0;
  double ExtrusionScale = 1.0;
  vtkSmartPointer<vtkTransformPolyDataFilter> ProfileToWorldTransformFilter;
  vtkSmartPointer<vtkGeneralTransform> ProfileToWorldTransform;
  vtkSmartPointer<vtkPlaneSource> PlaneSource;
  vtkSmartPointer<vtkLinearExtrusionFilter> ExtrudeFilter;
  vtkSmartPointer<vtkTriangleFilter> TriangleFilter;
  vtkSmartPointer<vtkPolyDataNormals> NormalsFilter;
  vtkSmartPointer<vtkAssignAttribute> AssignAttributeFilter;
  /// During a run: where the profile in world coordinates comes from, and
  /// the profile itself.
  vtkAlgorithmOutput* ProfilePort = nullptr;
  vtkPolyData* Profile = nullptr;
  /// The world curve of a markups profile.
  vtkSmartPointer<vtkPolyData> MarkupsCurve;

private:
  vtkTarnelDynamicModelerExtrudeTool(const vtkTarnelDynamicModelerExtrudeTool&) = delete;
  void operator=(const vtkTarnelDynamicModelerExtrudeTool&) = delete;
};

#endif
