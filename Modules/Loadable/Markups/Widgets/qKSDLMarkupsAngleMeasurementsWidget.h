#ifndef qKSDLMarkupsAngleMeasurementsWidget_h
#define qKSDLMarkupsAngleMeasurementsWidget_h

#include "qTarnelMarkupsModuleWidgetsExport.h"

#include "qKSDLMarkupsAbstractOptionsWidget.h"

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qKSDLMarkupsAngleMeasurementsWidgetPrivate;

/// \brief Options of angle markups: how the angle is measured (minimal, oriented signed or oriented positive) and the rotation axis of the oriented modes.
class QTARNELMARKUPSMODULEWIDGETS_EXPORT qKSDLMarkupsAngleMeasurementsWidget : public qKSDLMarkupsAbstractOptionsWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qKSDLMarkupsAbstractOptionsWidget Superclass;
  /// The overload taking any scene node stays callable.
  using Superclass::setKSDLMarkupsNode;
  qKSDLMarkupsAngleMeasurementsWidget(QWidget* parent = nullptr);
  ~qKSDLMarkupsAngleMeasurementsWidget() override;

  QString className() const override { return "qKSDLMarkupsAngleMeasurementsWidget"; }
  bool canManageKSDLMarkupsNode(vtkKSDLMarkupsNode* markupsNode) const override;
  qKSDLMarkupsAbstractOptionsWidget* createInstance() const override
  {
    return new qKSDLMarkupsAngleMeasurementsWidget();
  }

public Q_SLOTS:
  void onAngleMeasurementModeChanged();
  void onRotationAxisChanged();
  void updateWidgetFromKSDL() override;
  void setKSDLMarkupsNode(vtkKSDLMarkupsNode* node) override;

protected:
  QScopedPointer<qKSDLMarkupsAngleMeasurementsWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLMarkupsAngleMeasurementsWidget);
  Q_DISABLE_COPY(qKSDLMarkupsAngleMeasurementsWidget);
};

#endif
