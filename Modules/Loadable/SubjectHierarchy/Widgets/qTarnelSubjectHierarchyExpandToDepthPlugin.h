#ifndef qTarnelSubjectHierarchyExpandToDepthPlugin_h
#define qTarnelSubjectHierarchyExpandToDepthPlugin_h

#include "qTarnelSubjectHierarchyAbstractPlugin.h"

#include <QScopedPointer>

class qTarnelSubjectHierarchyExpandToDepthPluginPrivate;

/// \brief The built-in plug-in "ExpandToDepth": "Expand tree to level..." in
/// the scene menu expands the current tree view to depth 1 to 4. It owns no items.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qTarnelSubjectHierarchyExpandToDepthPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT

public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyExpandToDepthPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyExpandToDepthPlugin() override;

  QList<QAction*> sceneContextMenuActions() const override;
  void showContextMenuActionsForItem(vtkIdType itemID) override;

public Q_SLOTS:
  /// Expands the current tree view to the depth named by the sending action.
  virtual void expandToDepthFromContextMenu();

protected:
  QScopedPointer<qTarnelSubjectHierarchyExpandToDepthPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyExpandToDepthPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyExpandToDepthPlugin);
};

#endif
