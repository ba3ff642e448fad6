#ifndef vtkTarnelMarkupsWidgetRepresentation3D_h
#define vtkTarnelMarkupsWidgetRepresentation3D_h

#include "vtkTarnelMarkupsModuleVTKWidgetsExport.h"

#include "vtkTarnelMarkupsWidgetRepresentation.h"

/// \brief The representation of a markups widget in a 3D view.
class VTKTARNELMARKUPSMODULEVTKWIDGETS_EXPORT vtkTarnelMarkupsWidgetRepresentation3D
  : public vtkTarnelMarkupsWidgetRepresentation
{
public:
  vtkTypeMacro(vtkTarnelMarkupsWidgetRepresentation3D, vtkTarnelMarkupsWidgetRepresentation);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The radius (mm) of the control points' glyphs at \a world (the view's
  /// focal point when null): the size for what a type draws beside them.
  double GetControlPointRadius(const double* world = nullptr);

protected:
  vtkTarnelMarkupsWidgetRepresentation3D();
  ~vtkTarnelMarkupsWidgetRepresentation3D() override;

private:
  vtkTarnelMarkupsWidgetRepresentation3D(const vtkTarnelMarkupsWidgetRepresentation3D&) = delete;
  void operator=(const vtkTarnelMarkupsWidgetRepresentation3D&) = delete;
};

#endif
