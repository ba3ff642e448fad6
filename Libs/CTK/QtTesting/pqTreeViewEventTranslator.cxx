/*
 * Records what a tree view does in answer to the user rather than the raw keys and clicks.
 * translateEvent() runs before the view gets the event; observe() connects the signals of the
 * view, its model and its selection model and remembers the view in Interacting. The slots record
 * a signal only if it comes from that view or its current models. A zero timer clears Interacting
 * once the event loop runs again, so later changes made by the program go unrecorded.
 */
#include "pqTreeViewEventTranslator.h"

#include <QEvent>
#include <QItemSelectionModel>
#include <QTimer>
#include <QTreeView>

//-----------------------------------------------------------------------------
pqTreeViewEventTranslator::pqTreeViewEventTranslator(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
QString pqTreeViewEventTranslator::getIndexAsString(const QModelIndex& index)
{
  QString path;
  for (QModelIndex current = index; current.isValid(); current = current.parent())
  {
    // Built from the inside out: for row 1 below row 2, both in column 0, "1.0." comes first, then
    // "2.0.1.0."; the last point is cut off afterwards.
    path.prepend(QString("%1.%2.").arg(current.row()).arg(current.column()));
  }
  path.chop(1);
  return path;
}

//-----------------------------------------------------------------------------
QTreeView* pqTreeViewEventTranslator::treeViewOf(QObject* object)
{
  if (QTreeView* treeView = qobject_cast<QTreeView*>(object))
  {
    return treeView;
  }
  QTreeView* parentView = object ? qobject_cast<QTreeView*>(object->parent()) : nullptr;
  // Mouse events go to the viewport, keys to the view itself. Other children, such as the header,
  // are not taken for the tree.
  return parentView && parentView->viewport() == object ? parentView : nullptr;
}

//-----------------------------------------------------------------------------
bool pqTreeViewEventTranslator::translateEvent(QObject* object, QEvent* event, int eventType, bool& error)
{
  Q_UNUSED(eventType);
  Q_UNUSED(error);
  QTreeView* treeView = treeViewOf(object);
  if (!treeView)
  {
    return false;
  }
  switch (event->type())
  {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: this->observe(treeView); break;
    default: break;
  }
  // Events that are not observed are claimed as well, so no further translator sees them.
  return true;
}

//-----------------------------------------------------------------------------
void pqTreeViewEventTranslator::observe(QTreeView* treeView)
{
  if (treeView->selectionModel())
  {
    // Done at each observed event because the view may have got another model or selection model
    // since; UniqueConnection prevents doubles.
    connect(treeView->selectionModel(), SIGNAL(currentChanged(const QModelIndex&, const QModelIndex&)), this,
      SLOT(onCurrentChanged(const QModelIndex&)), Qt::UniqueConnection);
  }
  connect(treeView, SIGNAL(expanded(const QModelIndex&)), this, SLOT(onExpanded(const QModelIndex&)),
    Qt::UniqueConnection);
  connect(treeView, SIGNAL(collapsed(const QModelIndex&)), this, SLOT(onCollapsed(const QModelIndex&)),
    Qt::UniqueConnection);
  if (treeView->model())
  {
    connect(treeView->model(), SIGNAL(dataChanged(const QModelIndex&, const QModelIndex&, const QVector<int>&)), this,
      SLOT(onDataChanged(const QModelIndex&, const QModelIndex&, const QVector<int>&)), Qt::UniqueConnection);
  }
  this->Interacting = treeView;
  QTimer::singleShot(0, this, SLOT(endInteraction()));
}

//-----------------------------------------------------------------------------
void pqTreeViewEventTranslator::onCurrentChanged(const QModelIndex& current)
{
  // A selection model the view no longer uses may still be connected, so the sender is compared.
  // An invalid current index has an empty path, which the player rejects.
  if (this->Interacting && this->sender() == this->Interacting->selectionModel() && current.isValid())
  {
    emit this->recordEvent(this->Interacting, "setCurrent", getIndexAsString(current));
  }
}

//-----------------------------------------------------------------------------
void pqTreeViewEventTranslator::onExpanded(const QModelIndex& index)
{
  if (this->Interacting && this->sender() == this->Interacting)
  {
    emit this->recordEvent(this->Interacting, "expand", getIndexAsString(index));
  }
}

//-----------------------------------------------------------------------------
void pqTreeViewEventTranslator::onCollapsed(const QModelIndex& index)
{
  if (this->Interacting && this->sender() == this->Interacting)
  {
    emit this->recordEvent(this->Interacting, "collapse", getIndexAsString(index));
  }
}

//-----------------------------------------------------------------------------
void pqTreeViewEventTranslator::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
  const QVector<int>& roles)
{
  // Only a change of a single item counts. An empty role list means any role may have changed, so
  // it is let through and the state is read below.
  if (!this->Interacting || this->sender() != this->Interacting->model() || topLeft != bottomRight ||
      (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole)))
  {
    return;
  }
  const QVariant state = topLeft.data(Qt::CheckStateRole);
  if (state.isValid() && (topLeft.flags() & Qt::ItemIsUserCheckable))
  {
    emit this->recordEvent(this->Interacting, "setCheckState",
      QString("%1,%2").arg(getIndexAsString(topLeft)).arg(state.toInt()));
  }
}

//-----------------------------------------------------------------------------
void pqTreeViewEventTranslator::endInteraction()
{
  this->Interacting = nullptr;
}
