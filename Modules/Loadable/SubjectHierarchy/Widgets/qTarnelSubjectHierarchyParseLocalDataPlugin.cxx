/*
 * Adds one action to the scene context menu that sorts loaded data into folders shaped like the
 * directories the files came from. showContextMenuActionsForItem reveals the action when the scene
 * holds at least one node worth sorting, and triggering it runs
 * createHierarchyFromLoadedDirectoryStructure. That method works in three passes: collect
 * candidate items with their split paths, strip the leading directories common to them, then walk
 * each remaining path from the scene item down, reusing or creating a folder per directory. Scene,
 * hierarchy node and folder plug-in are reached through the plug-in handler.
 */
#include "qTarnelSubjectHierarchyParseLocalDataPlugin.h"

#include "qTarnelSubjectHierarchyFolderPlugin.h"
#include "qTarnelSubjectHierarchyPluginHandler.h"

#include <QAction>
#include <QDebug>
#include <QStringList>

#include <vtkKSDLScene.h>
#include <vtkKSDLStorableNode.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vector>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyParseLocalDataPluginPrivate
{
public:
  // Created with the plug-in as its QObject parent, which deletes it, so this class needs no
  // destructor code for it.
  QAction* CreateHierarchyAction = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyParseLocalDataPlugin::qTarnelSubjectHierarchyParseLocalDataPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyParseLocalDataPluginPrivate)
{
  Q_D(qTarnelSubjectHierarchyParseLocalDataPlugin);
  this->m_Name = QStringLiteral("ParseLocalData");
  d->CreateHierarchyAction = new QAction(tr("Create hierarchy from loaded directory structure"), this);
  connect(d->CreateHierarchyAction, &QAction::triggered, this,
    &qTarnelSubjectHierarchyParseLocalDataPlugin::createHierarchyFromLoadedDirectoryStructure);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyParseLocalDataPlugin::~qTarnelSubjectHierarchyParseLocalDataPlugin() = default;

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyParseLocalDataPlugin::sceneContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyParseLocalDataPlugin);
  return QList<QAction*>() << d->CreateHierarchyAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyParseLocalDataPlugin::showContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyParseLocalDataPlugin);
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  vtkKSDLSubjectHierarchyNode* shNode = handler->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  // The action belongs to the scene itself, so a click on an ordinary item changes nothing here.
  if (itemID != shNode->GetSceneItemID() || !handler->ksdlScene())
  {
    return;
  }
  std::vector<vtkKSDLNode*> nodes;
  handler->ksdlScene()->GetNodesByClass("vtkKSDLStorableNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLStorableNode* storable = vtkKSDLStorableNode::SafeDownCast(node);
    // One visible node that has a storage node and that some registered plug-in would accept is
    // enough, hence the early return. This method only turns the action on and never hides it.
    if (storable && storable->GetStorageNode() && !storable->GetHideFromEditors() &&
        !handler->pluginsForAddingNodeToSubjectHierarchy(storable, shNode->GetSceneItemID()).isEmpty())
    {
      d->CreateHierarchyAction->setVisible(true);
      return;
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyParseLocalDataPlugin::createHierarchyFromLoadedDirectoryStructure()
{
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  vtkKSDLScene* scene = handler->ksdlScene();
  if (!scene)
  {
    qCritical("%s: Invalid KSDL scene!", Q_FUNC_INFO);
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = handler->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  const vtkIdType sceneItemID = shNode->GetSceneItemID();

  // Top-level items of nodes loaded from one file each, with their paths.
  std::vector<vtkIdType> candidateItems;
  // Runs parallel to candidateItems: the same index means the same item, so both must be filled
  // together.
  std::vector<QStringList> candidatePaths;
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLStorableNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLStorableNode* storable = vtkKSDLStorableNode::SafeDownCast(node);
    vtkKSDLStorageNode* storageNode = storable ? storable->GetStorageNode() : nullptr;
    if (!storageNode || storable->GetHideFromEditors())
    {
      continue;
    }
    const vtkIdType itemID = shNode->GetItemByDataNode(storable);
    if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
    {
      qCritical("%s: Data node %s is not in subject hierarchy!", Q_FUNC_INFO,
        storable->GetName() ? storable->GetName() : "");
      continue;
    }
    // Items placed by the user and file series are left alone.
    if (shNode->GetItemParent(itemID) != sceneItemID || storageNode->GetNumberOfFileNames() > 0 ||
        !storageNode->GetFileName())
    {
      continue;
    }
    candidateItems.push_back(itemID);
    // Skipping empty parts removes the one before the leading slash: "/data/a/x.nrrd" becomes
    // data, a, x.nrrd.
    candidatePaths.push_back(
      QString::fromUtf8(storageNode->GetFileName()).split("/", Qt::SkipEmptyParts, Qt::CaseSensitive));
  }

  // Drop the directories that all paths share.
  while (!candidatePaths.empty())
  {
    // Empty means no path has been looked at in this round; a real component cannot be empty
    // because of how the paths were split.
    QString reference;
    bool allMatch = true;
    for (const QStringList& components : candidatePaths)
    {
      if (components.isEmpty())
      {
        qWarning("%s: Too shallow file path found!", Q_FUNC_INFO);
        allMatch = false;
        break;
      }
      // The first path supplies the component that the others are compared with. With
      // data/a/x.nrrd and data/b/y.nrrd, round one removes "data", round two finds "a" against "b"
      // and stops, leaving a/x.nrrd and b/y.nrrd.
      if (reference.isEmpty())
      {
        reference = components.first();
      }
      else if (components.first() != reference)
      {
        allMatch = false;
        break;
      }
    }
    if (!allMatch)
    {
      break;
    }
    qDebug("%s: First component (%s) matches in all paths, removing", Q_FUNC_INFO, qPrintable(reference));
    for (QStringList& components : candidatePaths)
    {
      components.removeFirst();
    }
  }

  QList<vtkIdType> createdFolders;
  for (size_t candidate = 0; candidate < candidateItems.size(); ++candidate)
  {
    // Every path starts again at the scene item, and parentItemID moves one level down with each
    // directory found or created.
    vtkIdType parentItemID = sceneItemID;
    const QStringList& components = candidatePaths[candidate];
    for (int i = 0; i < components.size(); ++i)
    {
      const std::string component = components[i].toUtf8().constData();
      // Looking for an existing child first lets two files from the same directory end up in one
      // folder.
      const vtkIdType existing = shNode->GetItemChildWithName(parentItemID, component, false);
      if (existing != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
      {
        parentItemID = existing;
      }
      else if (i < components.size() - 1)
      {
        qTarnelSubjectHierarchyFolderPlugin* folderPlugin =
          qobject_cast<qTarnelSubjectHierarchyFolderPlugin*>(handler->pluginByName("Folder"));
        // createFolderUnderItem is not given the directory name, so the SetItemName call below is
        // needed on that route.
        const vtkIdType folderItemID = folderPlugin ? folderPlugin->createFolderUnderItem(parentItemID)
                                                    : shNode->CreateFolderItem(parentItemID, component);
        if (folderItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
        {
          // Giving up here leaves the data item under its old parent.
          break;
        }
        shNode->SetItemName(folderItemID, component);
        createdFolders << folderItemID;
        parentItemID = folderItemID;
      }
      else if (parentItemID != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
      {
        // The last component is the file name, which gets no folder: the data item itself moves
        // below the deepest directory.
        shNode->SetItemParent(candidateItems[candidate], parentItemID, true);
      }
    }
    shNode->ItemModified(parentItemID);
  }
  // Expansion is requested after all items have moved, and just for folders made in this run, not
  // for reused ones.
  for (vtkIdType folderItemID : createdFolders)
  {
    emit this->requestExpandItem(folderItemID);
  }
}
