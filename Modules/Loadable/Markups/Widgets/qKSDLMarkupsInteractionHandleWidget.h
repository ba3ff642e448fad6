#ifndef qKSDLMarkupsInteractionHandleWidget_h
#define qKSDLMarkupsInteractionHandleWidget_h

#include "qTarnelMarkupsModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qKSDLMarkupsInteractionHandleWidgetPrivate;
class vtkKSDLMarkupsDisplayNode;

/// \brief The interaction handles of a markups display node: on or off,
/// which kinds (translation, rotation, scaling) and which of their parts
/// (X, Y, Z, view plane) are shown, and their size.
class QTARNELMARKUPSMODULEWIDGETS_EXPORT qKSDLMarkupsInteractionHandleWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qKSDLWidget Superclass;
  qKSDLMarkupsInteractionHandleWidget(QWidget* parent = nullptr);
  ~qKSDLMarkupsInteractionHandleWidget() override;

  vtkKSDLMarkupsDisplayNode* ksdlDisplayNode();

public Q_SLOTS:
  void setKSDLDisplayNode(vtkKSDLMarkupsDisplayNode* node);

protected Q_SLOTS:
  void updateWidgetFromKSDL();
  void updateKSDLFromWidget();

protected:
  QScopedPointer<qKSDLMarkupsInteractionHandleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLMarkupsInteractionHandleWidget);
  Q_DISABLE_COPY(qKSDLMarkupsInteractionHandleWidget);
};

#endif
