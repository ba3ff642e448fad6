#ifndef vtkTarnelLineRepresentation2D_h
#define vtkTarnelLineRepresentation2D_h

#include "vtkTarnelMarkupsModuleVTKWidgetsExport.h"

#include "vtkTarnelMarkupsWidgetRepresentation2D.h"

class vtkPolyData;

/// \brief The representation of a line markup in a slice view: the line
/// widget (vtkTarnelLineWidget) draws the segment; types built on lines add
/// their own actors here.
class VTKTARNELMARKUPSMODULEVTKWIDGETS_EXPORT vtkTarnelLineRepresentation2D
  : public vtkTarnelMarkupsWidgetRepresentation2D
{
public:
  static vtkTarnelLineRepresentation2D* New();
  vtkTypeMacro(vtkTarnelLineRepresentation2D, vtkTarnelMarkupsWidgetRepresentation2D);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The line as the widget draws it in the view (XY pixels of the slice
  /// view, with its per-point RGBA colours in the array named by
  /// GetLineColorArrayName); null without a widget.
  vtkPolyData* GetLinePolyData();
  static const char* GetLineColorArrayName();

protected:
  vtkTarnelLineRepresentation2D();
  ~vtkTarnelLineRepresentation2D() override;

private:
  vtkTarnelLineRepresentation2D(const vtkTarnelLineRepresentation2D&) = delete;
  void operator=(const vtkTarnelLineRepresentation2D&) = delete;
};

#endif
