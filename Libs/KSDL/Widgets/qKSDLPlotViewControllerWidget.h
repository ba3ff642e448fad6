#ifndef qKSDLPlotViewControllerWidget_h
#define qKSDLPlotViewControllerWidget_h

#include "qKSDLViewControllerBar.h"

#include <ctkVTKObject.h>

class qKSDLPlotView;
class qKSDLPlotViewControllerWidgetPrivate;
class vtkKSDLPlotViewNode;

/// \brief Controller bar of a plot viewer: chart and series selection, plot
/// type, interaction mode, fit to the data and SVG export.
class QKSDLWIDGETS_EXPORT qKSDLPlotViewControllerWidget : public qKSDLViewControllerBar
{
  Q_OBJECT
  // Observes the chart node shown (the scene is observed by the private part).
  QVTK_OBJECT
public:
  typedef qKSDLViewControllerBar Superclass;
  explicit qKSDLPlotViewControllerWidget(QWidget* parent = nullptr);
  ~qKSDLPlotViewControllerWidget() override;

  Q_INVOKABLE vtkKSDLPlotViewNode* ksdlPlotViewNode() const;

  /// Layout label of the view node (critical message without one).
  void setViewLabel(const QString& label);
  QString viewLabel() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene) override;
  void setPlotView(qKSDLPlotView* PlotView);
  void setKSDLPlotViewNode(vtkKSDLPlotViewNode* PlotViewNode);
  void fitPlotToAxes();
  void onExportButton();

protected Q_SLOTS:
  void updateWidgetFromKSDLView() override;
  void updateWidgetFromKSDL();

private:
  Q_DECLARE_PRIVATE_D(bar_d_ptr, qKSDLPlotViewControllerWidget);
  Q_DISABLE_COPY(qKSDLPlotViewControllerWidget);
};

#endif
