#ifndef vtkKSDLAbstractWidget_h
#define vtkKSDLAbstractWidget_h

#include "vtkTarnelMarkupsModuleVTKWidgetsExport.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>
#include <vtkWrappingHints.h>

class vtkKSDLAbstractWidgetRepresentation;
class vtkRenderer;

/// \brief A widget of the views: it carries out what the mouse does in one
/// view and has a representation (vtkKSDLAbstractWidgetRepresentation) that
/// draws in that view's renderer.
class VTKTARNELMARKUPSMODULEVTKWIDGETS_EXPORT vtkKSDLAbstractWidget : public vtkObject
{
public:
  vtkTypeMacro(vtkKSDLAbstractWidget, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The renderer of the widget's view.
  virtual void SetRenderer(vtkRenderer* renderer) = 0;
  virtual vtkRenderer* GetRenderer() const = 0;

  /// The representation drawn in the view (the widget holds a reference);
  /// it gets the widget's renderer.
  virtual void SetRepresentation(vtkKSDLAbstractWidgetRepresentation* representation);
  vtkKSDLAbstractWidgetRepresentation* GetRepresentation() const;

  /// A new widget of the same kind, to draw the same type in another view
  /// (the caller owns it).
  VTK_NEWINSTANCE
  virtual vtkKSDLAbstractWidget* CreateInstance() const = 0;

protected:
  vtkKSDLAbstractWidget();
  ~vtkKSDLAbstractWidget() override;

  vtkSmartPointer<vtkKSDLAbstractWidgetRepresentation> WidgetRep;

private:
  vtkKSDLAbstractWidget(const vtkKSDLAbstractWidget&) = delete;
  void operator=(const vtkKSDLAbstractWidget&) = delete;
};

#endif
