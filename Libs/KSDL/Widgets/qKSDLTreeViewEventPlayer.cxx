/*
 * Replays recorded scene tree commands on a qKSDLTreeView. playEvent() handles five commands
 * itself and passes other ones to the base player. Rows arrive as index paths, which the helper
 * walks down through the view's present model, while reparenting names nodes by scene ID. For the
 * commands handled here, a true result means the command was taken; a failed playback is reported
 * separately through error.
 */
#include "qKSDLTreeViewEventPlayer.h"
#include "qKSDLSceneModel.h"
#include "qKSDLTreeView.h"

#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>

#include <QDebug>
#include <QStringList>

namespace
{
/// The index an index path ("2.0.1.0") names in the tree; the invalid
/// (root) index and \a error set when the tree has no such row any more.
QModelIndex qKSDLTreeViewEventPlayerGetIndex(const QString& path, QTreeView* treeView, bool& error)
{
  const QStringList parts = path.split(".", Qt::SkipEmptyParts);
  QModelIndex index;
  for (int i = 0; i + 1 < parts.size(); i += 2)
  {
    const QModelIndex next =
      treeView->model() ? treeView->model()->index(parts[i].toInt(), parts[i + 1].toInt(), index) : QModelIndex();
    // An out-of-range position gives an invalid index with row and column -1. Going on with it
    // would search from the root again, since an invalid parent means the root.
    if (next.row() < 0 || next.column() < 0 || !next.model())
    {
      error = true;
      qCritical() << "ERROR: Tree view must have changed. "
                  << "Indices recorded in the test are no longer valid. Cannot playback.";
      return QModelIndex();
    }
    index = next;
  }
  return index;
}
} // namespace

//-----------------------------------------------------------------------------
qKSDLTreeViewEventPlayer::qKSDLTreeViewEventPlayer(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
bool qKSDLTreeViewEventPlayer::playEvent(QObject* object, const QString& command, const QString& arguments,
  int eventType, bool& error)
{
  // A command added to the branches below must be listed here too, or it goes to the base player;
  // one listed here without a branch would be read as a reparenting.
  if (command != "currentNodeRenamed" && command != "currentNodeDeleted" && command != "editNodeRequested" &&
      command != "decorationClicked" && command != "reParentByDragnDrop")
  {
    return this->Superclass::playEvent(object, command, arguments, eventType, error);
  }
  qKSDLTreeView* treeView = qobject_cast<qKSDLTreeView*>(object);
  if (!treeView)
  {
    qCritical() << "calling currentNodeRenamed/currentNodeDeleted/editNodeRequested on unhandled type " << object;
    error = true;
    return true;
  }
  if (command == "currentNodeRenamed")
  {
    if (vtkKSDLNode* node = treeView->currentNode())
    {
      // Sets the name directly, so playback never opens the rename dialog.
      node->SetName(arguments.toUtf8().constData());
    }
    return true;
  }
  if (command == "currentNodeDeleted")
  {
    const QModelIndex index = qKSDLTreeViewEventPlayerGetIndex(arguments, treeView, error);
    if (!error)
    {
      // deleteCurrentNode() works on the current node, so the recorded row has to become current
      // first.
      treeView->setCurrentIndex(index);
      treeView->deleteCurrentNode();
    }
    return true;
  }
  if (command == "editNodeRequested")
  {
    treeView->editCurrentNode();
    return true;
  }
  if (command == "decorationClicked")
  {
    const QModelIndex index = qKSDLTreeViewEventPlayerGetIndex(arguments, treeView, error);
    if (!error)
    {
      treeView->clickDecoration(index);
    }
    return true;
  }
  // reParentByDragnDrop: "nodeID.parentID" (no parent: "nodeID.").
  vtkKSDLScene* scene = treeView->ksdlScene();
  qKSDLSceneModel* sceneModel = treeView->sceneModel();
  // Empty parts are kept on purpose here, unlike in the path helper: "A." splits into "A" and "",
  // which still counts as two parts and means no parent.
  const QStringList parts = arguments.split(".");
  auto lookUp = [scene](const QString& id) -> vtkKSDLNode* {
    return scene && !id.isEmpty() ? scene->GetNodeByID(id.toUtf8().constData()) : nullptr;
  };
  if (parts.size() == 2)
  {
    if (sceneModel)
    {
      sceneModel->reparent(lookUp(parts[0]), lookUp(parts[1]));
    }
    return true;
  }
  // IDs that hold points themselves: the split where both IDs are nodes of
  // the scene (or the parent is none).
  for (int split = 1; split < parts.size(); ++split)
  {
    // For "a.b.c" this tries "a" with "b.c", then "a.b" with "c"; the first split that resolves
    // wins.
    const QString nodeID = QStringList(parts.mid(0, split)).join(".");
    const QString parentID = QStringList(parts.mid(split)).join(".");
    vtkKSDLNode* node = lookUp(nodeID);
    vtkKSDLNode* parent = lookUp(parentID);
    if (node && (parentID.isEmpty() || parent))
    {
      if (sceneModel)
      {
        sceneModel->reparent(node, parent);
      }
      return true;
    }
  }
  // Reached when the argument has no point or no split resolves; the command then counts as not
  // handled.
  return false;
}
