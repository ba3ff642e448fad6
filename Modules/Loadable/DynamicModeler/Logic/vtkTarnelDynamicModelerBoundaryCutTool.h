#ifndef vtkTarnelDynamicModelerBoundaryCutTool_h
#define vtkTarnelDynamicModelerBoundaryCutTool_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include "vtkTarnelDynamicModelerTool.h"

class vtkCleanPolyData;
class vtkClipPolyData;
class vtkConnectivityFilter;
class vtkGeneralTransform;
class vtkPointLocator;
class vtkPoints;
class vtkPolyDataConnectivityFilter;
class vtkTransformPolyDataFilter;
class vtkTriangleFilter;

/// \brief "Boundary cut": extracts the regions of a surface model enclosed
/// by a border of curve and plane markups.
///
/// The border cuts the surface into pieces: the surface is clipped away
/// within a tiny distance of every border point, all of them mesh vertices
/// (for each curve the vertices nearest its points, joined along the
/// surface's edges; for each plane the vertices where the surface crosses
/// it). The
/// pieces that hold a seed point make up the output, each labelled in the
/// cell array "RegionId" with the number (1-based) of its seed. Without
/// seed points the mean of the border nodes' centres is the seed.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerBoundaryCutTool
  : public vtkTarnelDynamicModelerTool
{
public:
  static vtkTarnelDynamicModelerBoundaryCutTool* New();
  vtkTarnelDynamicModelerTool* CreateToolInstance() override;
  vtkTypeMacro(vtkTarnelDynamicModelerBoundaryCutTool, vtkTarnelDynamicModelerTool);

  const char* GetName() override { return "Boundary cut"; }

#ifndef __VTK_WRAP__
  static constexpr const char* INPUT_MODEL_REFERENCE_ROLE = "BoundaryCut.InputModel";
  static constexpr const char* INPUT_BORDER_REFERENCE_ROLE = "BoundaryCut.InputBorder";
  static constexpr const char* INPUT_SEED_REFERENCE_ROLE = "BoundaryCut.InputSeed";
  static constexpr const char* OUTPUT_MODEL_REFERENCE_ROLE = "BoundaryCut.OutputModel";
#endif

  /// Appends the seed points in world coordinates: the control points of the
  /// seed point list, or the default seed when it has none.
  virtual void GetSeedPoints(vtkKSDLDynamicModelerNode* parameterNode, vtkPoints* seedPoints);
  /// The mean of the border nodes' centres (plane origins, mean control
  /// point of curves; other references count as the origin).
  virtual void GetDefaultSeedPoint(vtkKSDLDynamicModelerNode* parameterNode, double point[3]);
  /// Renumbers the "RegionId" cell values of the labelled pieces by the seed
  /// each piece holds (1-based; 0 for a piece without seed).
  virtual void ColorOutputRegions(vtkPoints* seedPoints);

protected:
  vtkTarnelDynamicModelerBoundaryCutTool();
  ~vtkTarnelDynamicModelerBoundaryCutTool() override;

  bool RunInternal(vtkKSDLDynamicModelerNode* parameterNode) override;

  vtkSmartPointer<vtkCleanPolyData> InputModelNodeCleaner;
  vtkSmartPointer<vtkTriangleFilter> InputTriangulator;
  vtkSmartPointer<vtkGeneralTransform> InputModelToWorldTransform;
  vtkSmartPointer<vtkTransformPolyDataFilter> InputModelToWorldTransformFilter;
  vtkSmartPointer<vtkClipPolyData> BorderClipper;
  vtkSmartPointer<vtkCleanPolyData> PiecesCleaner;
  vtkSmartPointer<vtkPolyDataConnectivityFilter> RegionExtractor;
  vtkSmartPointer<vtkConnectivityFilter> RegionLabeller;
  vtkSmartPointer<vtkCleanPolyData> OutputCleaner;
  vtkSmartPointer<vtkGeneralTransform> OutputWorldToModelTransform;
  vtkSmartPointer<vtkTransformPolyDataFilter> OutputWorldToModelTransformFilter;
  vtkSmartPointer<vtkPointLocator> SeedLocator;

private:
  vtkTarnelDynamicModelerBoundaryCutTool(const vtkTarnelDynamicModelerBoundaryCutTool&) = delete;
  void operator=(const vtkTarnelDynamicModelerBoundaryCutTool&) = delete;
};

#endif
