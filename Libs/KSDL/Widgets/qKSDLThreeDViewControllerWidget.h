#ifndef qKSDLThreeDViewControllerWidget_h
#define qKSDLThreeDViewControllerWidget_h

#include "qKSDLViewControllerBar.h"

#include <ctkAxesWidget.h>

class qKSDLThreeDView;
class qKSDLThreeDViewControllerWidgetPrivate;
class vtkKSDLViewLogic;
class vtkKSDLViewNode;

/// \brief Controller bar of a 3D view: look from an axis, link, projection,
/// zoom, spin and rock, centring, box and axis labels.
class QKSDLWIDGETS_EXPORT qKSDLThreeDViewControllerWidget : public qKSDLViewControllerBar
{
  Q_OBJECT
public:
  typedef qKSDLViewControllerBar Superclass;
  explicit qKSDLThreeDViewControllerWidget(QWidget* parent = nullptr);
  ~qKSDLThreeDViewControllerWidget() override;

  void setViewLogic(vtkKSDLViewLogic* logic);
  vtkKSDLViewLogic* viewLogic() const;
  Q_INVOKABLE vtkKSDLViewNode* ksdlThreeDViewNode() const;
  void setViewLabel(const QString& label);
  QString viewLabel() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene) override;
  void setKSDLViewNode(vtkKSDLAbstractViewNode* viewNode) override;
  void setThreeDView(qKSDLThreeDView* threeDView);
  void setViewLink(bool linked);
  void setOrthographicModeEnabled(bool enabled);
  void lookFromAxis(const ctkAxesWidget::Axis& axis);
  void zoomIn();
  void zoomOut();
  void spinView(bool enabled);
  void rockView(bool enabled);
  void resetFocalPoint();
  void set3DAxisVisible(bool visible);
  void set3DAxisLabelVisible(bool visible);
  void setBackgroundColor(const QColor& color);

protected Q_SLOTS:
  void updateWidgetFromKSDLView() override;

private:
  Q_DECLARE_PRIVATE_D(bar_d_ptr, qKSDLThreeDViewControllerWidget);
  Q_DISABLE_COPY(qKSDLThreeDViewControllerWidget);
};

#endif
