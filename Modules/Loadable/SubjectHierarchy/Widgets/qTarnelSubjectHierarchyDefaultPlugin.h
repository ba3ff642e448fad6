#ifndef qTarnelSubjectHierarchyDefaultPlugin_h
#define qTarnelSubjectHierarchyDefaultPlugin_h

#include "qTarnelSubjectHierarchyAbstractPlugin.h"

#include <QScopedPointer>

class qTarnelSubjectHierarchyDefaultPluginPrivate;

/// \brief The fallback owner of items that no registered plug-in claims.
///
/// Named "Default"; the plug-in handler keeps exactly one, outside the list
/// of registered plug-ins. It supplies the icon of unclaimed items and the
/// eye icons that the subject hierarchy model hands it, and acts on the
/// current item: toggle its visibility, show or hide all its descendants.
class QTARNELSUBJECTHIERARCHYMODULEWIDGETS_EXPORT qTarnelSubjectHierarchyDefaultPlugin
  : public qTarnelSubjectHierarchyAbstractPlugin
{
  Q_OBJECT

public:
  typedef qTarnelSubjectHierarchyAbstractPlugin Superclass;
  explicit qTarnelSubjectHierarchyDefaultPlugin(QObject* parent = nullptr);
  ~qTarnelSubjectHierarchyDefaultPlugin() override;

  double canOwnSubjectHierarchyItem(vtkIdType itemID) const override;
  Q_INVOKABLE const QString roleForPlugin() const override;
  const QString helpText() const override;
  QIcon icon(vtkIdType itemID) override;
  QIcon visibilityIcon(int visible) override;
  /// The parent-hidden variant of the eye icons, made once per visibility.
  QIcon visibilityIconWithParentHidden(int visible) override;
  QList<QAction*> visibilityContextMenuActions() const override;
  void showVisibilityContextMenuActionsForItem(vtkIdType itemID) override;

  /// The icons of visibility 1, 0 and 2; forgets the parent-hidden variants.
  void setDefaultVisibilityIcons(QIcon visibleIcon, QIcon hiddenIcon, QIcon partiallyVisibleIcon);

  /// "Show all children" and "Hide all children".
  QAction* showAllChildrenAction() const;
  QAction* hideAllChildrenAction() const;

public Q_SLOTS:
  /// Toggles the visibility of the handler's current item through its owner.
  void toggleVisibility();
  /// Shows (hides) every descendant of the handler's current item through their owners.
  void showAllChildren();
  void hideAllChildren();

protected:
  void setChildrenVisibility(int visible, const char* function);

  QScopedPointer<qTarnelSubjectHierarchyDefaultPluginPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSubjectHierarchyDefaultPlugin);
  Q_DISABLE_COPY(qTarnelSubjectHierarchyDefaultPlugin);
};

#endif
