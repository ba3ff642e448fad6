#ifndef qKSDLMarkupsFiducialProjectionPropertyWidget_h
#define qKSDLMarkupsFiducialProjectionPropertyWidget_h

#include "qTarnelMarkupsModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <ctkVTKObject.h>

#include <QColor>
#include <QScopedPointer>

class qKSDLMarkupsFiducialProjectionPropertyWidgetPrivate;
class vtkKSDLMarkupsDisplayNode;
class vtkKSDLMarkupsNode;

/// \brief How the control points of a markup are projected into slice
/// views: whether all points are shown projected onto the slice, with which
/// opacity and colour, and whether those behind the slice are outlined.
class QTARNELMARKUPSMODULEWIDGETS_EXPORT qKSDLMarkupsFiducialProjectionPropertyWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qKSDLWidget Superclass;
  qKSDLMarkupsFiducialProjectionPropertyWidget(QWidget* parent = nullptr);
  ~qKSDLMarkupsFiducialProjectionPropertyWidget() override;

public Q_SLOTS:
  void setKSDLMarkupsNode(vtkKSDLMarkupsNode* markupsNode);
  void setKSDLMarkupsDisplayNode(vtkKSDLMarkupsDisplayNode* markupsDisplayNode);
  void setProjectionVisibility(bool showProjection);
  void setProjectionColor(QColor newColor);
  void setUseFiducialColor(bool useFiducialColor);
  void setOutlinedBehindSlicePlane(bool outlinedBehind);
  void setProjectionOpacity(double opacity);

protected Q_SLOTS:
  void updateWidgetFromDisplayNode();

protected:
  QScopedPointer<qKSDLMarkupsFiducialProjectionPropertyWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLMarkupsFiducialProjectionPropertyWidget);
  Q_DISABLE_COPY(qKSDLMarkupsFiducialProjectionPropertyWidget);
};

#endif
