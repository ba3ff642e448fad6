#ifndef qTarnelSubjectHierarchyVisibilityPlugin_h
#define qTarnelSubjectHierarchyVisibilityPlugin_h

#include "qTarnelSubjectHierarchyAbstractPlugin.h"

#include <QScopedPointer>

class qTarnelSubjectHierarchyVisibilityPluginPrivate;

/// \brief The built-in plug-in "Visibility": "2D visibility" and "3D
/// visibility" switches for everything displayable in the item's branch,
/// and "Show in all views", which lifts per-view restrictions. It owns no
/// items.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qTarnelSubjectHierarchyVisibilityPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT

public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyVisibilityPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyVisibilityPlugin() override;

  QList<QAction*> visibilityContextMenuActions() const override;
  void showVisibilityContextMenuActionsForItem(vtkIdType itemID) override;

public Q_SLOTS:
  void toggleCurrentItemVisibility2D(bool on);
  void toggleCurrentItemVisibility3D(bool on);
  void showInAllViews();

protected:
  QScopedPointer<qTarnelSubjectHierarchyVisibilityPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyVisibilityPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyVisibilityPlugin);
};

#endif
