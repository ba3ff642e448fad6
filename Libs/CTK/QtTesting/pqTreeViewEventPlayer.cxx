/*
 * Replays recorded tree view commands. playEvent() checks the widget and the command, splits the
 * arguments into an index path and, for a check state, a number, has GetIndex() walk the path
 * through the model and then acts on the view or the model. Its return value says whether the
 * command was its to handle; failure is reported separately, through error.
 */
#include "pqTreeViewEventPlayer.h"

#include <QDebug>
#include <QItemSelectionModel>
#include <QStringList>
#include <QTreeView>

//-----------------------------------------------------------------------------
pqTreeViewEventPlayer::pqTreeViewEventPlayer(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
QModelIndex pqTreeViewEventPlayer::GetIndex(const QString& path, QAbstractItemView* view, bool& error)
{
  QAbstractItemModel* model = view ? view->model() : nullptr;
  const QStringList parts = path.split(".", Qt::SkipEmptyParts);
  QModelIndex index;
  for (int i = 0; model && i + 1 < parts.size(); i += 2)
  {
    bool rowOk = false;
    bool columnOk = false;
    const int row = parts[i].toInt(&rowOk);
    const int column = parts[i + 1].toInt(&columnOk);
    index = rowOk && columnOk ? model->index(row, column, index) : QModelIndex();
    if (!index.isValid())
    {
      error = true;
      return QModelIndex();
    }
  }
  if (!model && !path.isEmpty())
  {
    error = true;
  }
  return index;
}

//-----------------------------------------------------------------------------
bool pqTreeViewEventPlayer::playEvent(QObject* object, const QString& command, const QString& arguments, int eventType,
  bool& error)
{
  Q_UNUSED(eventType);
  QTreeView* treeView = qobject_cast<QTreeView*>(object);
  if (!treeView)
  {
    return false;
  }
  if (command != "setCurrent" && command != "expand" && command != "collapse" && command != "setCheckState")
  {
    return false;
  }
  QString path = arguments;
  int checkState = Qt::Unchecked;
  if (command == "setCheckState")
  {
    const int comma = arguments.lastIndexOf(',');
    if (comma < 0)
    {
      error = true;
      return true;
    }
    path = arguments.left(comma);
    checkState = arguments.mid(comma + 1).toInt();
  }
  bool indexError = false;
  const QModelIndex index = GetIndex(path, treeView, indexError);
  // An empty path yields an invalid index without an error, so both are tested.
  if (indexError || !index.isValid())
  {
    qCritical() << "pqTreeViewEventPlayer: no row" << path << "in" << object;
    error = true;
    return true;
  }
  if (command == "setCurrent")
  {
    treeView->setCurrentIndex(index);
  }
  else if (command == "expand")
  {
    treeView->setExpanded(index, true);
  }
  else if (command == "collapse")
  {
    treeView->setExpanded(index, false);
  }
  else
  {
    // The valid index above implies that the view has a model.
    treeView->model()->setData(index, checkState, Qt::CheckStateRole);
  }
  return true;
}
