#ifndef qTarnelSubjectHierarchyOpacityPlugin_h
#define qTarnelSubjectHierarchyOpacityPlugin_h

#include "qTarnelSubjectHierarchyAbstractPlugin.h"

#include <QScopedPointer>

class qTarnelSubjectHierarchyOpacityPluginPrivate;

/// \brief The built-in plug-in "Opacity": an "Opacity" entry of the
/// visibility menu whose sub-menu holds a slider for the opacity of the
/// item's display node (of the folder display node for a folder). It owns
/// no items.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qTarnelSubjectHierarchyOpacityPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT

public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyOpacityPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyOpacityPlugin() override;

  QList<QAction*> visibilityContextMenuActions() const override;
  void showVisibilityContextMenuActionsForItem(vtkIdType itemID) override;

public Q_SLOTS:
  /// Sets the opacity of the current item's display node.
  void setOpacityForCurrentItem(double opacity);

protected:
  QScopedPointer<qTarnelSubjectHierarchyOpacityPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyOpacityPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyOpacityPlugin);
};

#endif
