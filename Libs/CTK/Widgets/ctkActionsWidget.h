#ifndef ctkActionsWidget_h
#define ctkActionsWidget_h

#include "ctkWidgetsExport.h"

#include <QWidget>
#include <QScopedPointer>

class QAction;
class QStandardItem;
class QStandardItemModel;
class QSortFilterProxyModel;
class QTreeView;
class ctkActionsWidgetPrivate;

/// \brief Lists actions with their shortcuts, grouped under titles.
///
/// Columns: Action, Shortcut, Context, Details (tool tip). Actions without
/// a shortcut, and actions that only live in menus, can be hidden.
class CTKWIDGETS_EXPORT ctkActionsWidget : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(
    bool actionsWithNoShortcutVisible READ areActionsWithNoShortcutVisible WRITE setActionsWithNoShortcutVisible)
  Q_PROPERTY(bool menuActionsVisible READ areMenuActionsVisible WRITE setMenuActionsVisible)
  Q_PROPERTY(int sortColumn READ sortColumn WRITE setSortColumn)

public:
  explicit ctkActionsWidget(QWidget* parent = nullptr);
  ~ctkActionsWidget() override;

  /// Adds action under the group title (empty: ungrouped).
  void addAction(QAction* action, const QString& group = QString());
  void addActions(QList<QAction*> actions, const QString& group = QString());
  void clear();

  QStandardItem* groupItem(const QString& category);
  QStandardItemModel* model() const;
  QTreeView* view() const;

  void setActionsWithNoShortcutVisible(bool show);
  bool areActionsWithNoShortcutVisible() const;
  void setMenuActionsVisible(bool show);
  bool areMenuActionsVisible() const;
  void setSortColumn(int column);
  int sortColumn() const;

  /// Actions listed and not hidden by the filters, in view order.
  QList<QAction*> visibleActions() const;

protected Q_SLOTS:
  void updateAction();

protected:
  QScopedPointer<ctkActionsWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkActionsWidget)
  Q_DISABLE_COPY(ctkActionsWidget)
};

#endif
