#ifndef qKSDLMarkupsPlaneWidget_h
#define qKSDLMarkupsPlaneWidget_h

#include "qTarnelMarkupsModuleWidgetsExport.h"

#include "qKSDLMarkupsAbstractOptionsWidget.h"

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qKSDLMarkupsPlaneWidgetPrivate;
class vtkKSDLMarkupsPlaneNode;

/// \brief Options of plane markups: the plane type, size mode, size and bounds, the normal display and the normal flip.
class QTARNELMARKUPSMODULEWIDGETS_EXPORT qKSDLMarkupsPlaneWidget : public qKSDLMarkupsAbstractOptionsWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qKSDLMarkupsAbstractOptionsWidget Superclass;
  /// The overload taking any scene node stays callable.
  using Superclass::setKSDLMarkupsNode;
  qKSDLMarkupsPlaneWidget(QWidget* parent = nullptr);
  ~qKSDLMarkupsPlaneWidget() override;

  QString className() const override { return "qKSDLMarkupsPlaneWidget"; }
  bool canManageKSDLMarkupsNode(vtkKSDLMarkupsNode* markupsNode) const override;
  /// The node when it is a plane, else null.
  vtkKSDLMarkupsPlaneNode* ksdlPlaneNode() const;

public Q_SLOTS:
  void updateWidgetFromKSDL() override;
  void setKSDLMarkupsNode(vtkKSDLMarkupsNode* node) override;
  qKSDLMarkupsAbstractOptionsWidget* createInstance() const override { return new qKSDLMarkupsPlaneWidget(); }

protected Q_SLOTS:
  void onPlaneTypeIndexChanged();
  void onPlaneSizeModeIndexChanged();
  void onPlaneSizeSpinBoxChanged();
  void onPlaneBoundsSpinBoxChanged();
  void onNormalVisibilityCheckBoxChanged();
  void onNormalOpacitySliderChanged();
  void onFlipPlaneNormalButtonClicked();

protected:
  QScopedPointer<qKSDLMarkupsPlaneWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLMarkupsPlaneWidget);
  Q_DISABLE_COPY(qKSDLMarkupsPlaneWidget);
};

#endif
