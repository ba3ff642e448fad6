#ifndef vtkTarnelTestLineRepresentation2D_h
#define vtkTarnelTestLineRepresentation2D_h

#include "vtkTarnelTemplateKeyModuleVTKWidgetsExport.h"

#include <vtkTarnelLineRepresentation2D.h>

#include <vtkNew.h>

class vtkActor2D;
class vtkGlyphSource2D;
class vtkPolyDataMapper2D;

/// \brief What a test line adds in a slice view to the line the line widget
/// draws: a glyph half-way between its two points, drawn like the control
/// points, while the line is drawn in the slice.
class VTKTARNELTEMPLATEKEYMODULEVTKWIDGETS_EXPORT vtkTarnelTestLineRepresentation2D
  : public vtkTarnelLineRepresentation2D
{
public:
  static vtkTarnelTestLineRepresentation2D* New();
  vtkTypeMacro(vtkTarnelTestLineRepresentation2D, vtkTarnelLineRepresentation2D);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Follows the node: the middle point is shown when the markup is shown
  /// in the view, the node has two defined control points and the line
  /// meets the slice; it is drawn at the middle of the points' viewport
  /// positions.
  void UpdateFromKSDL(vtkKSDLNode* caller, unsigned long event, void* callData = nullptr) override;

  void GetActors(vtkPropCollection* actors) override;
  int RenderOpaqueGeometry(vtkViewport* viewport) override;
  int RenderTranslucentPolygonalGeometry(vtkViewport* viewport) override;
  int RenderOverlay(vtkViewport* viewport) override;
  vtkTypeBool HasTranslucentPolygonalGeometry() override;
  void ReleaseGraphicsResources(vtkWindow* window) override;

  vtkActor2D* GetMiddlePointActor();
  vtkGlyphSource2D* GetMiddlePointSource();

protected:
  vtkTarnelTestLineRepresentation2D();
  ~vtkTarnelTestLineRepresentation2D() override;

  vtkNew<vtkGlyphSource2D> MiddlePointSource;
  vtkNew<vtkPolyDataMapper2D> MiddlePointMapper;
  vtkNew<vtkActor2D> MiddlePointActor;

private:
  vtkTarnelTestLineRepresentation2D(const vtkTarnelTestLineRepresentation2D&) = delete;
  void operator=(const vtkTarnelTestLineRepresentation2D&) = delete;
};

#endif
