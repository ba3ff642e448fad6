#ifndef vtkTarnelLineRepresentation3D_h
#define vtkTarnelLineRepresentation3D_h

#include "vtkTarnelMarkupsModuleVTKWidgetsExport.h"

#include "vtkTarnelMarkupsWidgetRepresentation3D.h"

class vtkPolyData;

/// \brief The representation of a line markup in a 3D view: the line
/// widget (vtkTarnelLineWidget) draws the segment; types built on lines add
/// their own actors here.
class VTKTARNELMARKUPSMODULEVTKWIDGETS_EXPORT vtkTarnelLineRepresentation3D
  : public vtkTarnelMarkupsWidgetRepresentation3D
{
public:
  static vtkTarnelLineRepresentation3D* New();
  vtkTypeMacro(vtkTarnelLineRepresentation3D, vtkTarnelMarkupsWidgetRepresentation3D);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The line as the widget draws it in the view (world coordinates); null without a widget.
  vtkPolyData* GetLinePolyData();
  static const char* GetLineColorArrayName();

protected:
  vtkTarnelLineRepresentation3D();
  ~vtkTarnelLineRepresentation3D() override;

private:
  vtkTarnelLineRepresentation3D(const vtkTarnelLineRepresentation3D&) = delete;
  void operator=(const vtkTarnelLineRepresentation3D&) = delete;
};

#endif
