#ifndef qKSDLPlotWidget_h
#define qKSDLPlotWidget_h

#include "qKSDLAbstractViewWidget.h"

class qKSDLPlotView;
class qKSDLPlotViewControllerWidget;
class qKSDLPlotWidgetPrivate;
class vtkKSDLPlotViewNode;

/// \brief Plot member of the view widgets: a plot view controller bar over
/// a plot view, both bound to one plot view node.
class QKSDLWIDGETS_EXPORT qKSDLPlotWidget : public qKSDLAbstractViewWidget
{
  Q_OBJECT
public:
  typedef qKSDLAbstractViewWidget Superclass;
  explicit qKSDLPlotWidget(QWidget* parent = nullptr);
  ~qKSDLPlotWidget() override;

public Q_SLOTS:
  void setKSDLPlotViewNode(vtkKSDLPlotViewNode* newPlotViewNode);
  /// Refuses (with a warning) nodes that are not plot view nodes.
  void setKSDLAbstractViewNode(vtkKSDLAbstractViewNode* newViewNode) override;

public:
  Q_INVOKABLE vtkKSDLPlotViewNode* ksdlPlotViewNode() const;
  Q_INVOKABLE vtkKSDLAbstractViewNode* ksdlAbstractViewNode() const override;
  Q_INVOKABLE qKSDLPlotView* plotView() const;
  Q_INVOKABLE QWidget* viewWidget() const override;
  Q_INVOKABLE qKSDLPlotViewControllerWidget* plotController() const;
  Q_INVOKABLE qKSDLViewControllerBar* controllerWidget() const override;

protected:
  QScopedPointer<qKSDLPlotWidgetPrivate> plot_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(plot_d_ptr, qKSDLPlotWidget);
  Q_DISABLE_COPY(qKSDLPlotWidget);
};

#endif
