#ifndef vtkTarnelTestLineRepresentation3D_h
#define vtkTarnelTestLineRepresentation3D_h

#include "vtkTarnelTemplateKeyModuleVTKWidgetsExport.h"

#include <vtkNew.h>
#include <vtkObject.h>
#include <vtkWeakPointer.h>

#include <vector>

class vtkActor;
class vtkCutter;
class vtkDataObject;
class vtkKSDLMarkupsDisplayNode;
class vtkKSDLMarkupsNode;
class vtkPlane;
class vtkPolyDataMapper;
class vtkProp;
class vtkSphereSource;

/// \brief What a test line adds in a 3D view to the line drawn by the line
/// widget: a sphere at the middle of its two points and the contour where
/// the plane through that middle point, normal to the line, cuts the node's
/// cut target.
///
/// The test-line widget owns one for each 3D view, gives its actors to the
/// view and updates it after every update of the line.
class VTKTARNELTEMPLATEKEYMODULEVTKWIDGETS_EXPORT vtkTarnelTestLineRepresentation3D : public vtkObject
{
public:
  static vtkTarnelTestLineRepresentation3D* New();
  vtkTypeMacro(vtkTarnelTestLineRepresentation3D, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Follows the node: with exactly two control points the middle point and
  /// the slicing plane move to their middle (the sphere's radius
  /// \a pointRadius mm); with any other number they stay where they were.
  /// The cut target is taken from a test-line node. \a visible (the markup
  /// is shown in the view) shows or hides both actors.
  void UpdateFromKSDL(vtkKSDLMarkupsNode* node, vtkKSDLMarkupsDisplayNode* display, double pointRadius, bool visible);

  /// Places the middle point (sphere) at the middle of the two control
  /// points; nothing unless the node has exactly two.
  void BuildMiddlePoint();
  /// Places the slicing plane there, its normal from the first point to the
  /// second; nothing unless the node has exactly two.
  void BuildSlicingPlane();

  /// The contour and the middle point actors (the contour is hidden while
  /// there is no cut target).
  void GetActors(std::vector<vtkProp*>& actors);

  vtkPlane* GetSlicingPlane();
  vtkSphereSource* GetMiddlePointSource();
  vtkActor* GetMiddlePointActor();
  vtkActor* GetContourActor();
  vtkCutter* GetCutter();
  vtkDataObject* GetCutTarget();

protected:
  vtkTarnelTestLineRepresentation3D();
  ~vtkTarnelTestLineRepresentation3D() override;

  /// The middle of the two control points and the vector from the first to
  /// the second; false unless the node has exactly two.
  bool GetMiddle(double middle[3], double direction[3]);

  vtkWeakPointer<vtkKSDLMarkupsNode> MarkupsNode;
  double PointRadius = 1.0;
  vtkNew<vtkPlane> SlicingPlane;
  vtkNew<vtkCutter> Cutter;
  vtkNew<vtkPolyDataMapper> ContourMapper;
  vtkNew<vtkActor> ContourActor;
  vtkNew<vtkSphereSource> MiddlePointSource;
  vtkNew<vtkPolyDataMapper> MiddlePointMapper;
  vtkNew<vtkActor> MiddlePointActor;
  vtkWeakPointer<vtkDataObject> CutTarget;

private:
  vtkTarnelTestLineRepresentation3D(const vtkTarnelTestLineRepresentation3D&) = delete;
  void operator=(const vtkTarnelTestLineRepresentation3D&) = delete;
};

#endif
