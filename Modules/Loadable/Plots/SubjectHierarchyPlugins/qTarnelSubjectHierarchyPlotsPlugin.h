#ifndef qTarnelSubjectHierarchyPlotsPlugin_h
#define qTarnelSubjectHierarchyPlotsPlugin_h

#include "qTarnelPlotsSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyNodeClassPlugin.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchyPlotsPluginPrivate;
class vtkKSDLPlotViewNode;
class vtkTarnelPlotsLogic;

/// \brief Subject hierarchy plug-in "Plots": owns the items of plot charts
/// and plot series. A chart is visible when the first plot view shows it, a
/// series when that chart holds it; showing a series adds it to the shown
/// chart (a new chart when the view shows none).
class QTARNELPLOTSSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyPlotsPlugin
  : public qTarnelSubjectHierarchyNodeClassPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyNodeClassPlugin Superclass;
  explicit qTarnelSubjectHierarchyPlotsPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyPlotsPlugin() override;

  QIcon visibilityIcon(int visible) override;
  void setDisplayVisibility(vtkIdType itemID, int visible) override;
  int getDisplayVisibility(vtkIdType itemID) const override;

  /// The logic that shows charts in the layout (held weakly; null allowed).
  void setPlotsLogic(vtkTarnelPlotsLogic* plotsLogic);

protected:
  /// The view node of the first plot view of the layout, or null.
  vtkKSDLPlotViewNode* getPlotViewNode() const;

  QScopedPointer<qTarnelSubjectHierarchyPlotsPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyPlotsPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyPlotsPlugin);
};

#endif
