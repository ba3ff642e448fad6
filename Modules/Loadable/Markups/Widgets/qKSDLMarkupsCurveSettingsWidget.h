#ifndef qKSDLMarkupsCurveSettingsWidget_h
#define qKSDLMarkupsCurveSettingsWidget_h

#include "qTarnelMarkupsModuleWidgetsExport.h"

#include "qKSDLMarkupsAbstractOptionsWidget.h"

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qKSDLMarkupsCurveSettingsWidgetPrivate;

/// \brief Options of open and closed curves: the interpolation, the surface the curve follows with its cost function, the projection distance, and resampling to a number of points.
class QTARNELMARKUPSMODULEWIDGETS_EXPORT qKSDLMarkupsCurveSettingsWidget : public qKSDLMarkupsAbstractOptionsWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qKSDLMarkupsAbstractOptionsWidget Superclass;
  /// The overload taking any scene node stays callable.
  using Superclass::setKSDLMarkupsNode;
  qKSDLMarkupsCurveSettingsWidget(QWidget* parent = nullptr);
  ~qKSDLMarkupsCurveSettingsWidget() override;

  QString className() const override { return "qKSDLMarkupsCurveSettingsWidget"; }
  bool canManageKSDLMarkupsNode(vtkKSDLMarkupsNode* markupsNode) const override;
  qKSDLMarkupsAbstractOptionsWidget* createInstance() const override { return new qKSDLMarkupsCurveSettingsWidget(); }

public Q_SLOTS:
  void onCurveTypeParameterChanged();
  void onProjectCurveMaximumSearchRadiusChanged();
  void onApplyCurveResamplingPushButtonClicked();
  void setKSDLScene(vtkKSDLScene* scene) override;
  void updateWidgetFromKSDL() override;
  void setKSDLMarkupsNode(vtkKSDLMarkupsNode* node) override;

protected:
  QScopedPointer<qKSDLMarkupsCurveSettingsWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLMarkupsCurveSettingsWidget);
  Q_DISABLE_COPY(qKSDLMarkupsCurveSettingsWidget);
};

#endif
