/*
 * Declares the private half of the plot controller bar, which joins the private part of the
 * general bar with the generated form, so its methods reach the form's controls as their own
 * members. The public class casts the base's bar_d_ptr to this type, so no second private object
 * exists. The slots take selections from the controls, and the weak pointers remember the chart
 * and the view they concern.
 */
#ifndef qKSDLPlotViewControllerWidget_p_h
#define qKSDLPlotViewControllerWidget_p_h

#include "qKSDLPlotViewControllerWidget.h"
#include "qKSDLViewControllerBar_p.h"
#include "ui_qKSDLPlotViewControllerWidget.h"

#include <vtkWeakPointer.h>

#include <QPointer>

#include <functional>

class vtkKSDLNode;
class vtkKSDLPlotChartNode;

class QKSDLWIDGETS_EXPORT qKSDLPlotViewControllerWidgetPrivate : public qKSDLViewControllerBarPrivate,
                                                                 public Ui_qKSDLPlotViewControllerWidget
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qKSDLPlotViewControllerWidget);

public:
  typedef qKSDLViewControllerBarPrivate Superclass;
  explicit qKSDLPlotViewControllerWidgetPrivate(qKSDLPlotViewControllerWidget& object);
  ~qKSDLPlotViewControllerWidgetPrivate() override;

  void init() override;
  void setupPopupUi() override;

  /// Asks for the SVG file name (parent, caption, proposed name, filter);
  /// the standard save-file dialog unless replaced.
  std::function<QString(QWidget*, const QString&, const QString&, const QString&)> SaveFileNameProvider;

  // Neither pointer owns its target: both turn null when the chart node or the view is deleted
  // elsewhere, so test them before each use.
  vtkWeakPointer<vtkKSDLPlotChartNode> PlotChartNode;
  QPointer<qKSDLPlotView> PlotView;
  QToolButton* FitToWindowToolButton = nullptr;

public Q_SLOTS:
  void onPlotChartNodeSelected(vtkKSDLNode* node);
  void onPlotSeriesNodesSelected();
  void onPlotSeriesNodeAdded(vtkKSDLNode* node);
  void onPlotTypeChanged(int index);
  void onInteractionModeChanged(int index);
};

#endif
