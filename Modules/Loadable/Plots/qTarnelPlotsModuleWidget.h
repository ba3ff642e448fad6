#ifndef qTarnelPlotsModuleWidget_h
#define qTarnelPlotsModuleWidget_h

#include "qTarnelPlotsModuleExport.h"

#include <qTarnelAbstractModuleWidget.h>

#include <QScopedPointer>

class qTarnelPlotsModuleWidgetPrivate;
class vtkKSDLNode;

/// \brief Panel of the Plots module: the Charts tab (chart selector, show
/// in the layout, chart editor) and the Series tab (series selector, series
/// editor, clone a series).
class QTARNELPLOTSMODULE_EXPORT qTarnelPlotsModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelPlotsModuleWidget(QWidget* parent = nullptr);
  ~qTarnelPlotsModuleWidget() override;

  /// A chart opens the Charts tab, a series the Series tab (true); any
  /// other node is refused (false).
  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;

public Q_SLOTS:
  void setCurrentPlotNode(vtkKSDLNode* node);
  void onNodeSelected(vtkKSDLNode* node);
  void onCopyPlotSeriesNodeClicked();
  void onShowChartButtonClicked();
  void onSeriesNodeAddedByUser(vtkKSDLNode* node);

protected Q_SLOTS:
  void onSeriesSelected(vtkKSDLNode* node);

protected:
  void setup() override;

  QScopedPointer<qTarnelPlotsModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelPlotsModuleWidget);
  Q_DISABLE_COPY(qTarnelPlotsModuleWidget);
};

#endif
