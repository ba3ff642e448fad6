#ifndef vtkTarnelTestLineRepresentation2D_h
#define vtkTarnelTestLineRepresentation2D_h

#include "vtkTarnelTemplateKeyModuleVTKWidgetsExport.h"

#include <vtkNew.h>
#include <vtkObject.h>

#include <vector>

class vtkActor2D;
class vtkGlyphSource2D;
class vtkKSDLMarkupsDisplayNode;
class vtkKSDLMarkupsNode;
class vtkPolyDataMapper2D;
class vtkProp;

/// \brief What a test line adds in a slice view to the line drawn by the
/// line widget: a glyph half-way between its two points, where the line is
/// drawn in the slice.
///
/// The test-line widget owns one for each slice view, gives its actor to the
/// view and updates it after every update of the line.
class VTKTARNELTEMPLATEKEYMODULEVTKWIDGETS_EXPORT vtkTarnelTestLineRepresentation2D : public vtkObject
{
public:
  static vtkTarnelTestLineRepresentation2D* New();
  vtkTypeMacro(vtkTarnelTestLineRepresentation2D, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Follows the node: the middle point is shown when the markup is shown
  /// in the view (\a visible), the node has two defined control points and
  /// the line meets the slice (\a lineInSlice); it is drawn at the middle of
  /// the points' viewport positions \a viewport0 and \a viewport1, in the
  /// points' colour, \a glyphPixels wide.
  void UpdateFromKSDL(vtkKSDLMarkupsNode* node, vtkKSDLMarkupsDisplayNode* display, bool visible, bool lineInSlice,
    const double viewport0[2], const double viewport1[2], double glyphPixels);

  void GetActors(std::vector<vtkProp*>& actors);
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
