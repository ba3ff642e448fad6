#ifndef vtkTarnelDynamicModelerSelectByPointsTool_h
#define vtkTarnelDynamicModelerSelectByPointsTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkTarnelDynamicModelerTool.h"

class vtkFastMarchingGeodesicDistance;
class vtkGeneralTransform;
class vtkKSDLMarkupsFiducialNode;
class vtkPointLocator;
class vtkTriangleFilter;
class vtkTransformPolyDataFilter;
class vtkUnsignedCharArray;

#ifndef __VTK_WRAP__
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const SELECT_BY_POINTS_INPUT_MODEL_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const SELECT_BY_POINTS_INPUT_FIDUCIAL_LIST_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const
  SELECT_BY_POINTS_OUTPUT_MODEL_WITH_SELECT_BY_POINTS_SCALARS_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const
  SELECT_BY_POINTS_OUTPUT_MODEL_WITH_SELECTED_FACES_REFERENCE_ROLE;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const SELECTION_ARRAY_NAME;
VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT extern const char* const DISTANCE_ARRAY_NAME;
#endif

/// \brief "Select by points": marks the points of a surface near the
/// control points of a point list, within a straight-line radius of any
/// control point or within a distance along the surface (geodesic) from the
/// surface points closest to them.
///
/// Outputs: a copy of the surface with a 0/1 point array "Selection", and a
/// model of the selected faces only (a face whose points are all selected).
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerSelectByPointsTool
  : public vtkTarnelDynamicModelerTool
{
public:
  static vtkTarnelDynamicModelerSelectByPointsTool* New();
  vtkTarnelDynamicModelerTool* CreateToolInstance() override;
  vtkTypeMacro(vtkTarnelDynamicModelerSelectByPointsTool, vtkTarnelDynamicModelerTool);

  const char* GetName() override { return "Select by points"; }

  /// A new selection-scalars model is coloured by "Selection"; a new
  /// selected-faces model takes the input model's colour.
  void CreateOutputDisplayNodes(vtkKSDLDynamicModelerNode* parameterNode) override;

  /// Selection of the points within \a radius of any control point.
  bool UpdateUsingSphereRadius(vtkPolyData* surface, vtkKSDLMarkupsFiducialNode* points, double radius,
    bool computeSelectionScalars, bool computeSelectedFaces, vtkUnsignedCharArray* selection,
    vtkSmartPointer<vtkPolyData>& selectedFaces);
  /// Selection of the points closer than \a distance along the surface to
  /// the surface points nearest to the control points.
  bool UpdateUsingGeodesicDistance(vtkPolyData* surface, vtkKSDLMarkupsFiducialNode* points, double distance,
    bool computeSelectionScalars, bool computeSelectedFaces, vtkUnsignedCharArray* selection,
    vtkSmartPointer<vtkPolyData>& selectedFaces);

protected:
  vtkTarnelDynamicModelerSelectByPointsTool();
  ~vtkTarnelDynamicModelerSelectByPointsTool() override;

  bool RunInternal(vtkKSDLDynamicModelerNode* parameterNode) override;

  vtkSmartPointer<vtkTransformPolyDataFilter> InputModelToWorldTransformFilter;
  vtkSmartPointer<vtkGeneralTransform> InputModelToWorldTransform;
  vtkSmartPointer<vtkTransformPolyDataFilter> OutputWorldToScalarsModelTransformFilter;
  vtkSmartPointer<vtkGeneralTransform> OutputWorldToScalarsModelTransform;
  vtkSmartPointer<vtkTransformPolyDataFilter> OutputWorldToFacesModelTransformFilter;
  vtkSmartPointer<vtkGeneralTransform> OutputWorldToFacesModelTransform;
  vtkSmartPointer<vtkPolyData> ScalarsSurface;
  vtkSmartPointer<vtkPolyData> FacesSurface;
  vtkSmartPointer<vtkPointLocator> PointLocator;
  vtkSmartPointer<vtkFastMarchingGeodesicDistance> GeodesicDistance;
  vtkSmartPointer<vtkUnsignedCharArray> SelectionArray;
  /// Splits the triangle strips of a surface (as the model maker writes
  /// them) into triangles, the points kept as they are.
  vtkSmartPointer<vtkTriangleFilter> StripsToTriangles;

private:
  vtkTarnelDynamicModelerSelectByPointsTool(const vtkTarnelDynamicModelerSelectByPointsTool&) = delete;
  void operator=(const vtkTarnelDynamicModelerSelectByPointsTool&) = delete;
};

#endif
