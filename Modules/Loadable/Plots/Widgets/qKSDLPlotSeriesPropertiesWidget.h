#ifndef qKSDLPlotSeriesPropertiesWidget_h
#define qKSDLPlotSeriesPropertiesWidget_h

#include "qTarnelPlotsModuleWidgetsExport.h"

#include <qKSDLWidget.h>

#include <QScopedPointer>

class qKSDLPlotSeriesPropertiesWidgetPrivate;
class vtkKSDLNode;
class vtkKSDLPlotSeriesNode;

/// \brief Editor of one plot series: its input table, plot type, X, Y and
/// label columns, marker and line style and size, colour and opacity. Edits
/// are written to the node at once; the widget follows every change of the
/// node.
class QTARNELPLOTSMODULEWIDGETS_EXPORT qKSDLPlotSeriesPropertiesWidget : public qKSDLWidget
{
  Q_OBJECT
public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLPlotSeriesPropertiesWidget(QWidget* parent = nullptr);
  ~qKSDLPlotSeriesPropertiesWidget() override;

  Q_INVOKABLE vtkKSDLPlotSeriesNode* ksdlPlotSeriesNode() const;

public Q_SLOTS:
  /// Any node that is not a plot series counts as none.
  void setKSDLPlotSeriesNode(vtkKSDLNode* node);
  void setKSDLPlotSeriesNode(vtkKSDLPlotSeriesNode* plotSeriesNode);

protected:
  QScopedPointer<qKSDLPlotSeriesPropertiesWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLPlotSeriesPropertiesWidget);
  Q_DISABLE_COPY(qKSDLPlotSeriesPropertiesWidget);
};

#endif
