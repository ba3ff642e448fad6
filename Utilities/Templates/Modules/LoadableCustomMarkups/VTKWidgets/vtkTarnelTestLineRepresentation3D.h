#ifndef vtkTarnelTestLineRepresentation3D_h
#define vtkTarnelTestLineRepresentation3D_h

#include "vtkTarnelTemplateKeyModuleVTKWidgetsExport.h"

#include <vtkTarnelLineRepresentation3D.h>

#include <vtkNew.h>
#include <vtkWeakPointer.h>

class vtkActor;
class vtkCutter;
class vtkDataObject;
class vtkPlane;
class vtkPolyDataMapper;
class vtkSphereSource;

/// \brief What a test line adds in a 3D view to the line the line widget
/// draws: a sphere at the middle of its two points and the contour where
/// the plane through that middle point, normal to the line, cuts the node's
/// cut target.
class VTKTARNELTEMPLATEKEYMODULEVTKWIDGETS_EXPORT vtkTarnelTestLineRepresentation3D
  : public vtkTarnelLineRepresentation3D
{
public:
  static vtkTarnelTestLineRepresentation3D* New();
  vtkTypeMacro(vtkTarnelTestLineRepresentation3D, vtkTarnelLineRepresentation3D);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Follows the node: with exactly two control points the middle point and
  /// the slicing plane move to their middle; with any other number they stay
  /// where they were. The cut target is taken from a test-line node.
  void UpdateFromKSDL(vtkKSDLNode* caller, unsigned long event, void* callData = nullptr) override;

  /// Places the middle point (sphere, as big as the control points) at the
  /// middle of the two control points; nothing unless the node has exactly
  /// two.
  void BuildMiddlePoint();
  /// Places the slicing plane there, its normal from the first point to the
  /// second; nothing unless the node has exactly two.
  void BuildSlicingPlane();

  /// The base's actors, the contour actor (with a cut target) and the
  /// middle point actor.
  void GetActors(vtkPropCollection* actors) override;
  int RenderOpaqueGeometry(vtkViewport* viewport) override;
  int RenderTranslucentPolygonalGeometry(vtkViewport* viewport) override;
  int RenderOverlay(vtkViewport* viewport) override;
  vtkTypeBool HasTranslucentPolygonalGeometry() override;
  void ReleaseGraphicsResources(vtkWindow* window) override;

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
  /// Whether the contour is drawn: a cut target and the actor visible.
  bool ContourShown();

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
