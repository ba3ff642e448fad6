#ifndef qKSDLPlotView_h
#define qKSDLPlotView_h

#include "qKSDLWidgetsExport.h"

#include <ctkVTKChartView.h>

class qKSDLPlotViewPrivate;
class vtkCollection;
class vtkKSDLPlotViewNode;
class vtkKSDLScene;
class vtkStringArray;

/// \brief Chart view of a plot viewer: draws the plot chart node named by
/// its plot view node, one VTK plot per plot series node, each fed from the
/// series' table node.
class QKSDLWIDGETS_EXPORT qKSDLPlotView : public ctkVTKChartView
{
  Q_OBJECT
public:
  typedef ctkVTKChartView Superclass;
  explicit qKSDLPlotView(QWidget* parent = nullptr);
  ~qKSDLPlotView() override;

  vtkKSDLScene* ksdlScene() const;
  vtkKSDLPlotViewNode* ksdlPlotViewNode() const;

  /// Invalid size: the view asks for no particular size.
  QSize sizeHint() const override;

Q_SIGNALS:
  void ksdlSceneChanged(vtkKSDLScene*);
  /// Sent after every selection change of the chart. Both objects are
  /// released when the signal returns.
  void dataSelected(vtkStringArray* ksdlPlotSeriesIDs, vtkCollection* selectionCol);

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene);
  void setKSDLPlotViewNode(vtkKSDLPlotViewNode* newPlotViewNode);
  /// Fits the axes to the data and repaints.
  void fitToContent();
  void RemovePlotSelections();
  /// Writes the chart as SVG: the extension of \a fileName is replaced by
  /// the one the exporter adds (".svg").
  void saveAsSVG(const QString& fileName);

protected Q_SLOTS:
  /// Writes the bottom and left axis ranges to the chart node.
  void updateKSDLChartAxisRangeFromWidget();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

  QScopedPointer<qKSDLPlotViewPrivate> plot_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(plot_d_ptr, qKSDLPlotView);
  Q_DISABLE_COPY(qKSDLPlotView);
};

#endif
