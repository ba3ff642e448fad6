#ifndef qTarnelSubjectHierarchyDynamicModelerPlugin_h
#define qTarnelSubjectHierarchyDynamicModelerPlugin_h

#include "qTarnelDynamicModelerSubjectHierarchyPluginsExport.h"

#include <qTarnelSubjectHierarchyAbstractPlugin.h>

#include <QScopedPointer>

class qTarnelSubjectHierarchyDynamicModelerPluginPrivate;
class vtkTarnelDynamicModelerLogic;

/// \brief Subject hierarchy plug-in "DynamicModeler": owns the items of
/// dynamic modeler parameter nodes, shows the icon of each node's tool and
/// offers "Continuous update" and "Update" in the item's context menu.
class QTARNELDYNAMICMODELERSUBJECTHIERARCHYPLUGINS_EXPORT qTarnelSubjectHierarchyDynamicModelerPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT
public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyDynamicModelerPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyDynamicModelerPlugin() override;

  double canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID = 0) const override;
  double canOwnSubjectHierarchyItem(vtkIdType itemID) const override;
  Q_INVOKABLE const QString roleForPlugin() const override;
  QIcon icon(vtkIdType itemID) override;
  QList<QAction*> itemContextMenuActions() const override;
  void showContextMenuActionsForItem(vtkIdType itemID) override;

  /// The logic whose RunDynamicModelerTool the "Update" action calls (not
  /// owned; null allowed).
  void setDynamicModelerLogic(vtkTarnelDynamicModelerLogic* logic);

  /// The icon of a tool by its display name; empty for an unknown name.
  static QIcon toolIcon(const QString& toolName);

protected Q_SLOTS:
  void continuousUpdateChanged();
  void updateTriggered();

protected:
  QScopedPointer<qTarnelSubjectHierarchyDynamicModelerPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyDynamicModelerPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyDynamicModelerPlugin);
};

#endif
