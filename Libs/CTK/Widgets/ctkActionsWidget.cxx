/*
 * Shows actions in a tree through three layers: a four-column item model, a filter proxy that
 * hides rows, and a view on the proxy. Each action becomes a row whose items carry the action's
 * pointer, either at the top level or under a group row that has no pointer. Signals from the
 * actions drive later changes: a changed action rewrites its row and refilters, a destroyed one
 * takes its row away. Row numbers differ between model and proxy once rows are hidden or sorted,
 * so indexes from one must not be used on the other.
 */
#include "ctkActionsWidget.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <functional>

namespace
{
// Holds the action as a QObject pointer. Group rows leave it empty, and that is the test used to
// tell a group from an action, even when their texts are equal.
const int ActionRole = Qt::UserRole + 1;

/// Hides action rows by shortcut and by where the action lives.
class ctkActionsFilterModel : public QSortFilterProxyModel
{
public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  bool ActionsWithNoShortcutVisible = true;
  bool MenuActionsVisible = true;
  // The two flags above are plain fields, so changing one has no effect on the rows until this has
  // been called.
  void refresh() { invalidateFilter(); }

protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override
  {
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    QAction* action = qobject_cast<QAction*>(index.data(ActionRole).value<QObject*>());
    if (!action)
    {
      // A group is shown when one of its actions is (recursive filtering).
      return false;
    }
    // Looks at the primary shortcut only, whereas the Shortcut column lists all of them.
    if (!ActionsWithNoShortcutVisible && action->shortcut().isEmpty())
    {
      return false;
    }
    if (!MenuActionsVisible)
    {
      // Starts false for an action that is on no widget at all, so such an action stays visible.
      // One placed in a menu and a tool bar also stays, since the tool bar clears the flag; one
      // placed in two menus is hidden.
      bool onlyInMenus = !action->associatedWidgets().isEmpty();
      for (QWidget* widget : action->associatedWidgets())
      {
        if (!qobject_cast<QMenu*>(widget))
        {
          onlyInMenus = false;
        }
      }
      if (onlyInMenus)
      {
        return false;
      }
    }
    return true;
  }
};
} // namespace

class ctkActionsWidgetPrivate
{
  Q_DECLARE_PUBLIC(ctkActionsWidget);

protected:
  ctkActionsWidget* const q_ptr;

public:
  explicit ctkActionsWidgetPrivate(ctkActionsWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  QList<QStandardItem*> actionItems(QAction* action) const;
  void updateItems(const QList<QStandardItem*>& items, QAction* action) const;
  QStandardItem* itemOf(QAction* action) const;

  QStandardItemModel* Model = nullptr;
  ctkActionsFilterModel* Filter = nullptr;
  QTreeView* View = nullptr;
  int SortColumn = -1;
};

void ctkActionsWidgetPrivate::init()
{
  Q_Q(ctkActionsWidget);
  Model = new QStandardItemModel(q);
  Model->setColumnCount(4);
  Model->setHorizontalHeaderLabels({ ctkActionsWidget::tr("Action"), ctkActionsWidget::tr("Shortcut"),
    ctkActionsWidget::tr("Context"), ctkActionsWidget::tr("Details") });
  Filter = new ctkActionsFilterModel(q);
  // The filter rejects group rows themselves. Recursive filtering brings a group back when a child
  // is accepted, so without it every grouped action would vanish with its group.
  Filter->setRecursiveFilteringEnabled(true);
  Filter->setSourceModel(Model);
  View = new QTreeView(q);
  View->setObjectName(QStringLiteral("ActionsTreeView"));
  View->setModel(Filter);
  View->setEditTriggers(QAbstractItemView::NoEditTriggers);
  View->header()->setStretchLastSection(true);
  QVBoxLayout* layout = new QVBoxLayout(q);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(View);
}

QList<QStandardItem*> ctkActionsWidgetPrivate::actionItems(QAction* action) const
{
  QList<QStandardItem*> items;
  for (int i = 0; i < 4; ++i)
  {
    QStandardItem* item = new QStandardItem;
    item->setEditable(false);
    // The pointer goes on all four columns, though lookups here read it from column 0. The items
    // have no owner until the caller appends them as a row.
    item->setData(QVariant::fromValue<QObject*>(action), ActionRole);
    items << item;
  }
  updateItems(items, action);
  return items;
}

void ctkActionsWidgetPrivate::updateItems(const QList<QStandardItem*>& items, QAction* action) const
{
  QString text = action->text();
  // Drops the mnemonic marker, so "&Save" is listed as "Save". The tool tip comparison below
  // relies on this stripped form.
  text.remove(QLatin1Char('&'));
  items[0]->setText(text);
  items[0]->setIcon(action->icon());
  QStringList shortcuts;
  for (const QKeySequence& shortcut : action->shortcuts())
  {
    shortcuts << shortcut.toString(QKeySequence::NativeText);
  }
  items[1]->setText(shortcuts.join(QStringLiteral("; ")));
  QString context;
  switch (action->shortcutContext())
  {
    case Qt::WidgetShortcut:
    case Qt::WidgetWithChildrenShortcut: context = ctkActionsWidget::tr("Widget"); break;
    case Qt::WindowShortcut: context = ctkActionsWidget::tr("Window"); break;
    case Qt::ApplicationShortcut: context = ctkActionsWidget::tr("Application"); break;
  }
  items[2]->setText(context);
  // Qt derives a default tool tip from the action's text. For "&Save" that default is "Save",
  // equal to the stripped text, so Details stays empty instead of repeating the first column.
  items[3]->setText(action->toolTip() != text ? action->toolTip() : QString());
}

QStandardItem* ctkActionsWidgetPrivate::itemOf(QAction* action) const
{
  // Searches column 0 from the first row and descends into groups, stopping at the first hit. The
  // result is therefore a column 0 item, from which callers derive the row and its parent. An
  // empty model gives no match and so a null result.
  const QModelIndexList found = Model->match(Model->index(0, 0), ActionRole, QVariant::fromValue<QObject*>(action), 1,
    Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : Model->itemFromIndex(found.first());
}

//-----------------------------------------------------------------------------
ctkActionsWidget::ctkActionsWidget(QWidget* parentWidget)
  : QWidget(parentWidget)
  , d_ptr(new ctkActionsWidgetPrivate(*this))
{
  Q_D(ctkActionsWidget);
  d->init();
}

ctkActionsWidget::~ctkActionsWidget() = default;

void ctkActionsWidget::addAction(QAction* action, const QString& group)
{
  Q_D(ctkActionsWidget);
  if (!action)
  {
    return;
  }
  QStandardItem* parent = groupItem(group);
  parent->appendRow(d->actionItems(action));
  connect(action, &QAction::changed, this, &ctkActionsWidget::updateAction, Qt::UniqueConnection);
  // The lambda uses the pointer only as a key to find the row, since the action is already being
  // destroyed at this point. A group that loses its last action stays in the model, but the filter
  // hides it.
  connect(action, &QObject::destroyed, this, [d, action]() {
    if (QStandardItem* item = d->itemOf(action))
    {
      // A top-level item reports a null parent, so the invisible root has to stand in for it.
      QStandardItem* parentItem = item->parent() ? item->parent() : d->Model->invisibleRootItem();
      parentItem->removeRow(item->row());
    }
  });
  if (d->SortColumn >= 0)
  {
    // Puts the new row in its sorted place. A negative column skips this step.
    d->Filter->sort(d->SortColumn);
  }
  // New groups start collapsed, so the tree is expanded again after each addition.
  d->View->expandAll();
}

void ctkActionsWidget::addActions(QList<QAction*> actions, const QString& group)
{
  for (QAction* action : actions)
  {
    addAction(action, group);
  }
}

void ctkActionsWidget::clear()
{
  Q_D(ctkActionsWidget);
  // Removing rows keeps the header labels, which the model's own clear() would drop. The actions
  // remain connected, but their later signals find no row and do nothing.
  d->Model->removeRows(0, d->Model->rowCount());
}

QStandardItem* ctkActionsWidget::groupItem(const QString& group)
{
  Q_D(ctkActionsWidget);
  if (group.isEmpty())
  {
    return d->Model->invisibleRootItem();
  }
  // Searches top-level rows by text, so an ungrouped action titled like the group can turn up too.
  // The role check below skips it; if no real group is left, a new one is created.
  const QList<QStandardItem*> found = d->Model->findItems(group);
  for (QStandardItem* item : found)
  {
    if (!item->data(ActionRole).value<QObject*>())
    {
      return item;
    }
  }
  QStandardItem* item = new QStandardItem(group);
  item->setEditable(false);
  d->Model->appendRow(item);
  return item;
}

QStandardItemModel* ctkActionsWidget::model() const
{
  Q_D(const ctkActionsWidget);
  return d->Model;
}

QTreeView* ctkActionsWidget::view() const
{
  Q_D(const ctkActionsWidget);
  return d->View;
}

void ctkActionsWidget::setActionsWithNoShortcutVisible(bool show)
{
  Q_D(ctkActionsWidget);
  d->Filter->ActionsWithNoShortcutVisible = show;
  d->Filter->refresh();
}

bool ctkActionsWidget::areActionsWithNoShortcutVisible() const
{
  Q_D(const ctkActionsWidget);
  return d->Filter->ActionsWithNoShortcutVisible;
}

void ctkActionsWidget::setMenuActionsVisible(bool show)
{
  Q_D(ctkActionsWidget);
  d->Filter->MenuActionsVisible = show;
  d->Filter->refresh();
}

bool ctkActionsWidget::areMenuActionsVisible() const
{
  Q_D(const ctkActionsWidget);
  return d->Filter->MenuActionsVisible;
}

void ctkActionsWidget::setSortColumn(int column)
{
  Q_D(ctkActionsWidget);
  d->SortColumn = column;
  // Enabling sorting makes the view sort at once by the header's current section, so the requested
  // column must be applied afterwards. A negative column turns header sorting off and leaves the
  // present row order alone.
  d->View->setSortingEnabled(column >= 0);
  if (column >= 0)
  {
    d->View->sortByColumn(column, Qt::AscendingOrder);
  }
}

int ctkActionsWidget::sortColumn() const
{
  Q_D(const ctkActionsWidget);
  return d->SortColumn;
}

QList<QAction*> ctkActionsWidget::visibleActions() const
{
  Q_D(const ctkActionsWidget);
  QList<QAction*> actions;
  // Walks the proxy depth first, so hidden rows are left out and the sort order is kept. Group
  // rows add nothing themselves but are still descended into. Collapsed branches count as visible.
  // The std::function lets the lambda call itself.
  std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
    for (int r = 0; r < d->Filter->rowCount(parent); ++r)
    {
      const QModelIndex index = d->Filter->index(r, 0, parent);
      if (QAction* action = qobject_cast<QAction*>(index.data(ActionRole).value<QObject*>()))
      {
        actions << action;
      }
      walk(index);
    }
  };
  walk(QModelIndex());
  return actions;
}

void ctkActionsWidget::updateAction()
{
  Q_D(ctkActionsWidget);
  QAction* action = qobject_cast<QAction*>(sender());
  QStandardItem* item = action ? d->itemOf(action) : nullptr;
  if (!item)
  {
    return;
  }
  QStandardItem* parentItem = item->parent() ? item->parent() : d->Model->invisibleRootItem();
  QList<QStandardItem*> items;
  for (int c = 0; c < 4; ++c)
  {
    items << parentItem->child(item->row(), c);
  }
  d->updateItems(items, action);
  // The filter reads the live action, not the item texts. Gaining or losing a shortcut may
  // therefore show or hide the row, and the filter has to run again.
  d->Filter->refresh();
}
