#ifndef qTarnelSubjectHierarchyCloneNodePlugin_h
#define qTarnelSubjectHierarchyCloneNodePlugin_h

#include "qTarnelSubjectHierarchyAbstractPlugin.h"

#include <QScopedPointer>

class qTarnelSubjectHierarchyCloneNodePluginPrivate;

/// \brief The built-in plug-in "CloneNode": "Clone" in an item's menu copies
/// the item with its data node, display and storage settings. It owns no items.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qTarnelSubjectHierarchyCloneNodePlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "getCloneNodeNamePostfix")

public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyCloneNodePlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyCloneNodePlugin() override;

  QList<QAction*> itemContextMenuActions() const override;
  void showContextMenuActionsForItem(vtkIdType itemID) override;

  /// The text added to the names of copies.
  Q_INVOKABLE static QString getCloneNodeNamePostfix();

protected Q_SLOTS:
  /// Copies the handler's current item.
  void cloneCurrentItem();

protected:
  QScopedPointer<qTarnelSubjectHierarchyCloneNodePluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyCloneNodePlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyCloneNodePlugin);
};

#endif
