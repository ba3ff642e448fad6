#ifndef qKSDLMarkupsROIWidget_h
#define qKSDLMarkupsROIWidget_h

#include "qTarnelMarkupsModuleWidgetsExport.h"

#include "qKSDLMarkupsAbstractOptionsWidget.h"

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qKSDLMarkupsROIWidgetPrivate;
class vtkKSDLMarkupsROINode;

/// \brief Options of ROI markups: the ROI type, inside-out, the box along the left-right, posterior-anterior and inferior-superior axes, its display and its interaction handles.
class QTARNELMARKUPSMODULEWIDGETS_EXPORT qKSDLMarkupsROIWidget : public qKSDLMarkupsAbstractOptionsWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qKSDLMarkupsAbstractOptionsWidget Superclass;
  /// The overload taking any scene node stays callable.
  using Superclass::setKSDLMarkupsNode;
  qKSDLMarkupsROIWidget(QWidget* parent = nullptr);
  ~qKSDLMarkupsROIWidget() override;

  QString className() const override { return "qKSDLMarkupsROIWidget"; }
  bool canManageKSDLMarkupsNode(vtkKSDLMarkupsNode* markupsNode) const override;
  /// The node when it is an ROI, else null.
  vtkKSDLMarkupsROINode* ksdlROINode() const;
  /// The node's inside-out flag (false without an ROI).
  bool insideOut();
  /// The range of the three sliders.
  void setExtent(double min, double max);
  void setExtent(double minLR, double maxLR, double minPA, double maxPA, double minIS, double maxIS);

public Q_SLOTS:
  void setDisplayClippingBox(bool visible);
  void setInteractiveMode(bool interactive);
  void setInsideOut(bool insideOut);
  void updateWidgetFromKSDL() override;
  void setKSDLMarkupsNode(vtkKSDLMarkupsNode* node) override;
  qKSDLMarkupsAbstractOptionsWidget* createInstance() const override { return new qKSDLMarkupsROIWidget(); }

protected Q_SLOTS:
  void updateROI();
  void onKSDLDisplayNodeModified();
  void onROITypeParameterChanged();

protected:
  QScopedPointer<qKSDLMarkupsROIWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLMarkupsROIWidget);
  Q_DISABLE_COPY(qKSDLMarkupsROIWidget);
};

#endif
