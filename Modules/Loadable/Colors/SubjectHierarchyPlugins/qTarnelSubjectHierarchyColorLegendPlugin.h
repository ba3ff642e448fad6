#ifndef qTarnelSubjectHierarchyColorLegendPlugin_h
#define qTarnelSubjectHierarchyColorLegendPlugin_h

#include "qTarnelColorsSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyAbstractPlugin.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchyColorLegendPluginPrivate;

/// \brief The subject hierarchy plug-in "ColorLegend": "Show color legend"
/// in the visibility menu of items whose node is drawn with a colour table
/// shows or hides the node's colour legend (made when it has none). It owns
/// no items.
class QTARNELCOLORSSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyColorLegendPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyColorLegendPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyColorLegendPlugin() override;

  QList<QAction*> visibilityContextMenuActions() const override;
  void showVisibilityContextMenuActionsForItem(vtkIdType itemID) override;

public Q_SLOTS:
  /// Shows or hides the colour legend of the current item's node.
  void toggleVisibilityForCurrentItem(bool on);

protected:
  QScopedPointer<qTarnelSubjectHierarchyColorLegendPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyColorLegendPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyColorLegendPlugin);
};

#endif
