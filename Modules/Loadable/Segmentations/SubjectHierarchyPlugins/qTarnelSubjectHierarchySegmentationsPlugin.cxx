/*
 * Ties segmentation nodes to the subject hierarchy tree: each segment gets a virtual child item
 * under its segmentation's item, and the two sides are kept in step. Segmentation events arrive in
 * the onSegment handlers and change the tree; tree events arrive in the onSubjectHierarchyItem
 * handlers and change the segmentation. Two flags in the private class, together with comparisons
 * of names and IDs, stop a change from echoing back and forth. The menu slots start from the
 * plug-in handler's current item, let the module logic convert, export or import, and take back
 * the nodes or folder they added when that fails.
 */
#include "qTarnelSubjectHierarchySegmentationsPlugin.h"

#include <qTarnelSubjectHierarchyDefaultPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkTarnelSegmentationsModuleLogic.h>

#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLViewNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkSegment.h>
#include <vtkSegmentation.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProgressDialog>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <set>

namespace
{
// The two representation names below serve both as keys for vtkSegmentation and as text in
// messages and menu checks, so they must stay equal to the names the segmentation itself uses and
// must not be translated.
const char* const SegmentsPluginName = "Segments";
const char* const BinaryLabelmapName = "Binary labelmap";
const char* const ClosedSurfaceName = "Closed surface";
const char* const SegmentItemLevel = "VirtualBranch";

// May be null; segmentItem, which uses it, checks the result before it touches the tree.
vtkKSDLSubjectHierarchyNode* shNode()
{
  return qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
}

// Node names are read as UTF-8, and a null node or an unset name gives an empty string, so the
// result can go straight into a message or a new node's name.
QString nodeName(vtkKSDLNode* node)
{
  return QString::fromUtf8(node && node->GetName() ? node->GetName() : "");
}

/// Batch processing with importing, or with closing, of the node's scene.
bool sceneImporting(vtkKSDLNode* node)
{
  // A null node, or a node that is in no scene, counts as not importing.
  vtkKSDLScene* scene = node ? node->GetScene() : nullptr;
  return scene && scene->IsBatchProcessing() && scene->IsImporting();
}

// Used by the tree handlers to ignore item removals and reorderings that come from closing the
// whole scene, which must not be taken for edits by the user.
bool sceneClosing(vtkKSDLScene* scene)
{
  return scene && scene->IsBatchProcessing() && scene->IsClosing();
}

std::string segmentName(vtkSegment* segment)
{
  return segment && segment->GetName() ? segment->GetName() : "";
}

/// Sets a flag for the lifetime of the object and puts its old value back.
class FlagGuard
{
public:
  // Keeps a reference to the flag, so the flag must outlive the guard. Both flags used here are
  // fields of the private class and the guards are local variables.
  explicit FlagGuard(bool& flag)
    : Flag(flag)
    , Old(flag)
  {
    this->Flag = true;
  }
  // Restores the earlier value instead of writing false, so guards can nest: when the flag was
  // already true, an inner guard leaves it true and the outer one still protects the rest of its
  // scope.
  ~FlagGuard() { this->Flag = this->Old; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

private:
  bool& Flag;
  bool Old;
};

/// Takes a node that an action added, and its display nodes, out of the
/// scene again.
void removeCreatedNode(vtkKSDLDisplayableNode* node)
{
  // A null node ends here too, which lets callers pass the result of a node creation that failed.
  vtkKSDLScene* scene = node ? node->GetScene() : nullptr;
  if (!scene)
  {
    return;
  }
  // The scene may hold the last reference to the node. This one keeps it alive until the function
  // ends, while its display nodes and then the node itself are taken out.
  vtkSmartPointer<vtkKSDLDisplayableNode> keep = node;
  // Runs from the last display node to the first, because removing a display node from the scene
  // can shorten the node's list; the indices still to be visited then stay valid.
  for (int i = node->GetNumberOfDisplayNodes() - 1; i >= 0; --i)
  {
    if (vtkKSDLDisplayNode* display = node->GetNthDisplayNode(i))
    {
      scene->RemoveNode(display);
    }
  }
  scene->RemoveNode(node);
}

/// The busy cursor over a long operation.
class BusyCursor
{
public:
  // Qt keeps override cursors on a stack, so each set needs one restore. Tying the pair to a scope
  // keeps it balanced on early returns and exceptions, and copying is deleted because a copy would
  // restore twice.
  BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::BusyCursor)); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchySegmentationsPluginPrivate : public QObject
{
  Q_DECLARE_PUBLIC(qTarnelSubjectHierarchySegmentationsPlugin);

protected:
  qTarnelSubjectHierarchySegmentationsPlugin* const q_ptr;

public:
  explicit qTarnelSubjectHierarchySegmentationsPluginPrivate(qTarnelSubjectHierarchySegmentationsPlugin& object)
    : q_ptr(&object)
  {
  }
  void init();
  QAction* newAction(const QString& text, const char* objectName);

  QIcon SegmentationIcon = QIcon(":Icons/Segmentation.png");
  // The actions are created by init() with the plug-in as their QObject parent, which deletes
  // them; these pointers do not own them.
  QAction* ExportToBinaryLabelmapAction = nullptr;
  QAction* ExportToClosedSurfaceAction = nullptr;
  QAction* ConvertLabelmapToSegmentationAction = nullptr;
  QAction* ConvertModelToSegmentationAction = nullptr;
  QAction* ConvertModelsToSegmentationAction = nullptr;
  QAction* CreateBinaryLabelmapAction = nullptr;
  QAction* CreateClosedSurfaceAction = nullptr;
  QAction* RemoveBinaryLabelmapAction = nullptr;
  QAction* RemoveClosedSurfaceAction = nullptr;
  QAction* Toggle2DFillVisibilityAction = nullptr;
  QAction* Toggle2DOutlineVisibilityAction = nullptr;
  // True while segment items or segments are being removed from the tree side. onSegmentRemoved
  // then leaves the tree alone, and the item removal handler does not delete segments for the
  // child items it takes away.
  bool SegmentRemovalGuard = false;
  // True while onSegmentsOrderModified moves items to follow the segmentation, so that the reorder
  // events of those moves are not read as a new order chosen in the tree.
  bool ItemReorderGuard = false;
};

// Parents the action to the public plug-in object and not to this private one, which gives it the
// plug-in's lifetime. The object name is a fixed identifier that does not change with the
// translated text.
QAction* qTarnelSubjectHierarchySegmentationsPluginPrivate::newAction(const QString& text, const char* objectName)
{
  Q_Q(qTarnelSubjectHierarchySegmentationsPlugin);
  QAction* action = new QAction(text, q);
  action->setObjectName(objectName);
  return action;
}

// Creates the actions and connects them once, from the constructor. The connections use SIGNAL and
// SLOT strings, so a slot that is renamed or gets other parameters still compiles here and fails
// to connect at run time.
void qTarnelSubjectHierarchySegmentationsPluginPrivate::init()
{
  Q_Q(qTarnelSubjectHierarchySegmentationsPlugin);
  using Plugin = qTarnelSubjectHierarchySegmentationsPlugin;
  this->ExportToBinaryLabelmapAction =
    this->newAction(Plugin::tr("Export visible segments to binary labelmap"), "ExportToBinaryLabelmapAction");
  QObject::connect(this->ExportToBinaryLabelmapAction, SIGNAL(triggered()), q, SLOT(exportToBinaryLabelmap()));
  this->ExportToClosedSurfaceAction =
    this->newAction(Plugin::tr("Export visible segments to models"), "ExportToClosedSurfaceAction");
  QObject::connect(this->ExportToClosedSurfaceAction, SIGNAL(triggered()), q, SLOT(exportToClosedSurface()));
  this->ConvertLabelmapToSegmentationAction =
    this->newAction(Plugin::tr("Convert labelmap to segmentation node"), "ConvertLabelmapToSegmentationAction");
  QObject::connect(this->ConvertLabelmapToSegmentationAction, SIGNAL(triggered()), q,
    SLOT(convertLabelmapToSegmentation()));
  this->ConvertModelToSegmentationAction =
    this->newAction(Plugin::tr("Convert model to segmentation node"), "ConvertModelToSegmentationAction");
  QObject::connect(this->ConvertModelToSegmentationAction, SIGNAL(triggered()), q, SLOT(convertModelToSegmentation()));
  this->ConvertModelsToSegmentationAction =
    this->newAction(Plugin::tr("Convert models to segmentation node"), "ConvertModelsToSegmentationAction");
  QObject::connect(this->ConvertModelsToSegmentationAction, SIGNAL(triggered()), q,
    SLOT(convertModelsToSegmentation()));
  this->CreateBinaryLabelmapAction =
    this->newAction(Plugin::tr("Create binary labelmap representation"), "CreateBinaryLabelmapRepresentationAction");
  QObject::connect(this->CreateBinaryLabelmapAction, SIGNAL(triggered()), q,
    SLOT(createBinaryLabelmapRepresentation()));
  this->CreateClosedSurfaceAction =
    this->newAction(Plugin::tr("Create closed surface representation"), "CreateClosedSurfaceRepresentationAction");
  QObject::connect(this->CreateClosedSurfaceAction, SIGNAL(triggered()), q, SLOT(createClosedSurfaceRepresentation()));
  this->RemoveBinaryLabelmapAction =
    this->newAction(Plugin::tr("Remove binary labelmap representation"), "RemoveBinaryLabelmapRepresentationAction");
  QObject::connect(this->RemoveBinaryLabelmapAction, SIGNAL(triggered()), q,
    SLOT(removeBinaryLabelmapRepresentation()));
  this->RemoveClosedSurfaceAction =
    this->newAction(Plugin::tr("Remove closed surface representation"), "RemoveClosedSurfaceRepresentationAction");
  QObject::connect(this->RemoveClosedSurfaceAction, SIGNAL(triggered()), q, SLOT(removeClosedSurfaceRepresentation()));
  this->Toggle2DFillVisibilityAction =
    this->newAction(Plugin::tr("2D fill visibility"), "Toggle2DFillVisibilityAction");
  this->Toggle2DFillVisibilityAction->setCheckable(true);
  this->Toggle2DFillVisibilityAction->setChecked(false);
  // toggled(bool) is also emitted when code changes the checked state, not just on a click. That
  // is why showVisibilityContextMenuActionsForItem blocks the signals while it copies the display
  // node's state into the two toggles.
  QObject::connect(this->Toggle2DFillVisibilityAction, SIGNAL(toggled(bool)), q, SLOT(toggle2DFillVisibility(bool)));
  this->Toggle2DOutlineVisibilityAction =
    this->newAction(Plugin::tr("2D outline visibility"), "Toggle2DOutlineVisibilityAction");
  this->Toggle2DOutlineVisibilityAction->setCheckable(true);
  this->Toggle2DOutlineVisibilityAction->setChecked(false);
  QObject::connect(this->Toggle2DOutlineVisibilityAction, SIGNAL(toggled(bool)), q,
    SLOT(toggle2DOutlineVisibility(bool)));
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchySegmentationsPlugin::qTarnelSubjectHierarchySegmentationsPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchySegmentationsPluginPrivate(*this))
{
  this->m_Name = "Segmentations";
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  // The actions are made with this object as parent, so init() runs here, after the base class and
  // d_ptr are in place.
  d->init();
}

qTarnelSubjectHierarchySegmentationsPlugin::~qTarnelSubjectHierarchySegmentationsPlugin() = default;

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchySegmentationsPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node,
  vtkIdType parentItemID) const
{
  Q_UNUSED(parentItemID);
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Input node is NULL";
    return 0.0;
  }
  // The parent item has no influence: a segmentation node scores 0.9 wherever it is added and any
  // other node 0.0.
  return node->IsA("vtkKSDLSegmentationNode") ? 0.9 : 0.0;
}

bool qTarnelSubjectHierarchySegmentationsPlugin::addNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID)
{
  // The base class has to go first, because updateAllSegmentsFromKSDL looks up the tree item of
  // the node and puts the segment items under it. Without that item it would make none.
  if (!this->Superclass::addNodeToSubjectHierarchy(node, parentItemID))
  {
    return false;
  }
  vtkKSDLSegmentationNode* segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(node);
  if (!segmentationNode)
  {
    qWarning() << Q_FUNC_INFO << ": segmentation node was expected";
    return false;
  }
  this->updateAllSegmentsFromKSDL(segmentationNode);
  return true;
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchySegmentationsPlugin::canReparentItemInsideSubjectHierarchy(vtkIdType itemID,
  vtkIdType parentItemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return 0.0;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree || parentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return 0.0;
  }
  // Data can be dropped on the item of a segmentation node itself. A segment item has no
  // segmentation as its own data node and is refused here.
  if (!vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(parentItemID)))
  {
    return 0.0;
  }
  vtkKSDLNode* node = tree->GetItemDataNode(itemID);
  // SafeDownCast returns null for a null node, so an item without data, such as a folder, gives
  // 0.0. Label maps and models give the full 1.0.
  return vtkKSDLLabelMapVolumeNode::SafeDownCast(node) || vtkKSDLModelNode::SafeDownCast(node) ? 1.0 : 0.0;
}

// Imports the dropped label map or model as new segments instead of moving its item. Every path
// returns false, a successful import included, so the result does not tell whether anything was
// imported; failures are reported in message boxes.
bool qTarnelSubjectHierarchySegmentationsPlugin::reparentItemInsideSubjectHierarchy(vtkIdType itemID,
  vtkIdType parentItemID)
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return false;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree || parentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return false;
  }
  vtkKSDLSegmentationNode* segmentationNode =
    vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(parentItemID));
  vtkKSDLNode* droppedNode = tree->GetItemDataNode(itemID);
  vtkKSDLLabelMapVolumeNode* labelmapNode = vtkKSDLLabelMapVolumeNode::SafeDownCast(droppedNode);
  vtkKSDLModelNode* modelNode = vtkKSDLModelNode::SafeDownCast(droppedNode);
  if (!segmentationNode || (!labelmapNode && !modelNode))
  {
    return false;
  }

  bool imported = false;
  QString importedRepresentation;
  vtkNew<vtkKSDLMessageCollection> messages;
  try
  {
    // The dropped kind decides the representation the data arrives in: a label map as binary
    // labelmap, a model as closed surface. That name is compared with the source representation
    // further down and is offered as the new source.
    if (labelmapNode)
    {
      imported = vtkTarnelSegmentationsModuleLogic::ImportLabelmapToSegmentationNode(labelmapNode, segmentationNode, "",
        messages);
      importedRepresentation = BinaryLabelmapName;
    }
    else
    {
      imported =
        vtkTarnelSegmentationsModuleLogic::ImportModelToSegmentationNode(modelNode, segmentationNode, "", messages);
      importedRepresentation = ClosedSurfaceName;
    }
  }
  catch (const std::bad_alloc&)
  {
    // The import takes its memory before it changes the segmentation.
    imported = false;
    // This text does not hold the phrase tested below, so running out of memory by itself leads to
    // the plain refusal and not to the offer to change the source representation.
    messages->AddError("There is not enough memory to import it.");
  }
  if (imported)
  {
    // The content arrives as new segments; the dropped item stays where it is.
    return false;
  }

  vtkSegmentation* segmentation = segmentationNode->GetSegmentation();
  const QString sourceRepresentation = QString::fromStdString(segmentation->GetSourceRepresentationName());
  const QString reason = QString::fromStdString(messages->GetAllMessagesAsString());
  // Only a segment that cannot be made in the source representation may be
  // helped by another one; data that cannot be imported at all (values that
  // are not labels, a degenerate grid, points that are not finite) is
  // refused with its reason, and so is everything when the source already is
  // the dropped kind (asking again after a "Yes" would only repeat the
  // question).
  const bool representationFailed = reason.contains("cannot be added to the segmentation");
  // representationFailed comes from searching the collected messages for a fixed English phrase.
  // The wording of that message in the logic and the phrase here have to change together, or the
  // question below is no longer asked.
  if (sourceRepresentation == importedRepresentation || !representationFailed)
  {
    const QString message = tr("Node '%1' was not imported to segmentation '%2'.\n\n%3")
                              .arg(nodeName(droppedNode), nodeName(segmentationNode),
                                reason.isEmpty() ? tr("The import failed.") : reason.trimmed());
    // The message goes in as an argument and not as the format string, since node names are free
    // text and a percent sign in one would otherwise be read as a format code.
    qCritical("%s: %s", Q_FUNC_INFO, qPrintable(message));
    QMessageBox::warning(nullptr, tr("Failed to import data to segmentation"), message);
    return false;
  }
  // All four values are given to one arg() call, which fills the places in a single pass. With
  // chained calls, a node name that contains something like %3 would be filled in by the next
  // call.
  const QString message =
    tr("Cannot convert source representation '%1' into target source '%2',"
       "thus unable to import node '%3' to segmentation '%4'.\n\n"
       "Would you like to change the source representation of '%4' to '%1'?\n\n"
       "Note: This may result in unwanted data loss in %4.")
      .arg(importedRepresentation, sourceRepresentation, nodeName(droppedNode), nodeName(segmentationNode));
  // No is the default button, so pressing Enter by reflex does not start a conversion that may
  // lose data.
  const QMessageBox::StandardButton answer = QMessageBox::question(nullptr, tr("Failed to import data to segmentation"),
    message, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer != QMessageBox::Yes)
  {
    return false;
  }
  // The new representation must exist before it becomes the source. If the conversion fails, the
  // source stays as it was and the user just gets a warning.
  if (!segmentation->CreateRepresentation(importedRepresentation.toStdString(), false))
  {
    QMessageBox::warning(nullptr, tr("Conversion failed"),
      tr("Failed to convert %1 to %2").arg(nodeName(segmentationNode), importedRepresentation));
    return false;
  }
  segmentation->SetSourceRepresentationName(importedRepresentation.toStdString());
  // The import is tried again from the start, and the question cannot come up again once the
  // source has changed. For example, a label map dropped on a closed surface segmentation asks and
  // switches the source to binary labelmap; if the second try fails, source and dropped kind are
  // equal, so it ends with the warning.
  return this->reparentItemInsideSubjectHierarchy(itemID, parentItemID);
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchySegmentationsPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  // Besides giving the score, this const method writes the virtual branch attribute on a
  // segmentation's item. Methods that use it as a test, such as icon() and the two menu methods,
  // therefore also make sure the attribute is set.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return 0.0;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return 0.0;
  }
  vtkKSDLNode* node = tree->GetItemDataNode(itemID);
  if (node && node->IsA("vtkKSDLSegmentationNode"))
  {
    // The segmentation's item is the root of a branch of virtual items (its segments).
    tree->SetItemAttribute(itemID, vtkKSDLSubjectHierarchyNode::GetVirtualBranchAttributeName(), "1");
    return 0.9;
  }
  return 0.0;
}

const QString qTarnelSubjectHierarchySegmentationsPlugin::roleForPlugin() const
{
  return "Segmentation";
}

const QString qTarnelSubjectHierarchySegmentationsPlugin::helpText() const
{
  return QString();
}

QIcon qTarnelSubjectHierarchySegmentationsPlugin::icon(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return QIcon();
  }
  return this->canOwnSubjectHierarchyItem(itemID) > 0.0 ? d->SegmentationIcon : QIcon();
}

QIcon qTarnelSubjectHierarchySegmentationsPlugin::visibilityIcon(int visible)
{
  // The eye icons are those of the default plug-in, so that segmentations look the same as other
  // items in the visibility column.
  return qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin()->visibilityIcon(visible);
}

QString qTarnelSubjectHierarchySegmentationsPlugin::tooltip(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return tr("Invalid");
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return tr("Invalid");
  }
  // The base class text comes first and the segmentation details are appended. With two
  // representations and three segments the addition reads: (Representations: Binary labelmap,
  // Closed surface) (Source representation: Binary labelmap) (Number of segments: 3).
  QString text = this->Superclass::tooltip(itemID);
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(itemID));
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Subject hierarchy item not associated to valid segmentation node";
    return text;
  }
  vtkSegmentation* segmentation = node->GetSegmentation();
  std::vector<std::string> names;
  segmentation->GetContainedRepresentationNames(names);
  text.append(tr(" (Representations: "));
  if (names.empty())
  {
    text.append(tr("None)"));
  }
  else
  {
    QStringList representations;
    for (const std::string& name : names)
    {
      representations << QString::fromStdString(name);
    }
    text.append(representations.join(", ") + ")");
  }
  text.append(
    tr(" (Source representation: %1)").arg(QString::fromStdString(segmentation->GetSourceRepresentationName())));
  text.append(tr(" (Number of segments: %1)").arg(segmentation->GetNumberOfSegments()));
  return text;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchySegmentationsPlugin::setDisplayVisibility(vtkIdType itemID, int visible)
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return;
  }
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(itemID));
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Subject hierarchy item not associated to valid segmentation node";
    return;
  }
  // The value is passed on to the node as given, and getDisplayVisibility reads it back from the
  // same place; the tree stores no copy here.
  node->SetDisplayVisibility(visible);

  // The tree redraws the visibility of the whole branch above the item.
  std::set<vtkIdType> branch;
  const vtkIdType sceneItem = tree->GetSceneItemID();
  // Walks from the segmentation's item up to, but not including, the scene item. For a
  // segmentation with ID 9 in a folder with ID 5 directly under the scene, the branch is 5 and 9.
  // The second end condition covers an item that has no valid parent.
  for (vtkIdType item = tree->GetItemByDataNode(node);
       item != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID && item != sceneItem; item = tree->GetItemParent(item))
  {
    branch.insert(item);
  }
  // The IDs are collected before the first notification, so observers that react to ItemModified
  // cannot disturb the walk through the parents. The set goes through them by ID, not by depth in
  // the tree.
  for (vtkIdType item : branch)
  {
    tree->ItemModified(item);
  }
}

int qTarnelSubjectHierarchySegmentationsPlugin::getDisplayVisibility(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    // -1 stands for a visibility that could not be found out, as apart from the values the node
    // returns.
    return -1;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return -1;
  }
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(itemID));
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to find segmentation node associated to subject hierarchy item " << itemID;
    return -1;
  }
  return node->GetDisplayVisibility();
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchySegmentationsPlugin::itemContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchySegmentationsPlugin);
  return QList<QAction*>() << d->ExportToBinaryLabelmapAction << d->ExportToClosedSurfaceAction
                           << d->CreateBinaryLabelmapAction << d->RemoveBinaryLabelmapAction
                           << d->CreateClosedSurfaceAction << d->RemoveClosedSurfaceAction
                           << d->ConvertLabelmapToSegmentationAction << d->ConvertModelToSegmentationAction
                           << d->ConvertModelsToSegmentationAction;
}

// Shows the actions that fit the clicked item. There are two cases: items of other plug-ins get
// one conversion into a segmentation, chosen by their owner, while segmentations and segments get
// the exports and the actions for their representations.
void qTarnelSubjectHierarchySegmentationsPlugin::showContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree || itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  qTarnelSubjectHierarchyAbstractPlugin* segmentsPlugin =
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName(SegmentsPluginName);
  // The item may belong to this plug-in or to the one for single segments. Both conditions are
  // asked, because a plug-in that could own an item need not be the one that does. The segments
  // plug-in may be absent, hence the null check.
  const bool segmentationOrSegment =
    (this->canOwnSubjectHierarchyItem(itemID) > 0.0 && this->isThisPluginOwnerOfItem(itemID)) ||
    (segmentsPlugin && segmentsPlugin->canOwnSubjectHierarchyItem(itemID) > 0.0 &&
      segmentsPlugin->isThisPluginOwnerOfItem(itemID));
  if (!segmentationOrSegment)
  {
    const std::string owner = tree->GetItemOwnerPluginName(itemID);
    if (owner == "LabelMaps")
    {
      d->ConvertLabelmapToSegmentationAction->setVisible(true);
    }
    else if (owner == "Models")
    {
      d->ConvertModelToSegmentationAction->setVisible(true);
    }
    else if (owner == "Folder")
    {
      d->ConvertModelsToSegmentationAction->setVisible(true);
    }
    return;
  }

  d->ExportToBinaryLabelmapAction->setVisible(true);
  d->ExportToClosedSurfaceAction->setVisible(true);
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(itemID));
  // A segment item has no segmentation as its data node, so the segmentation is taken from the
  // item's parent. The actions below then work on the whole segmentation, even when a single
  // segment was clicked.
  if (!node)
  {
    node = vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(tree->GetItemParent(itemID)));
  }
  vtkSegmentation* segmentation = node ? node->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    return;
  }
  const std::string source = segmentation->GetSourceRepresentationName();
  // The source representation is left out of both choices, since the others are made from it. With
  // a binary labelmap source and a closed surface already present, the menu gets the removal of
  // the closed surface, its creation is hidden, and the two labelmap actions are not touched.
  if (source != BinaryLabelmapName)
  {
    const bool present = segmentation->ContainsRepresentation(BinaryLabelmapName);
    d->RemoveBinaryLabelmapAction->setVisible(present);
    d->CreateBinaryLabelmapAction->setVisible(!present);
  }
  if (source != ClosedSurfaceName)
  {
    const bool present = segmentation->ContainsRepresentation(ClosedSurfaceName);
    d->RemoveClosedSurfaceAction->setVisible(present);
    d->CreateClosedSurfaceAction->setVisible(!present);
  }
}

QList<QAction*> qTarnelSubjectHierarchySegmentationsPlugin::visibilityContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchySegmentationsPlugin);
  return QList<QAction*>() << d->Toggle2DFillVisibilityAction << d->Toggle2DOutlineVisibilityAction;
}

void qTarnelSubjectHierarchySegmentationsPlugin::showVisibilityContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  // Segment items are turned away here, because their data node is not a segmentation node; the
  // two toggles act on the display of a whole segmentation.
  if (!tree || this->canOwnSubjectHierarchyItem(itemID) == 0.0)
  {
    return;
  }
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(itemID));
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to find segmentation node associated to subject hierarchy item " << itemID;
    return;
  }
  vtkKSDLSegmentationDisplayNode* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode());
  if (!display)
  {
    qCritical().noquote() << Q_FUNC_INFO << ": Failed to find display node for segmentation node " << nodeName(node);
    return;
  }
  // Setting the check marks would otherwise emit toggled(bool) and call the toggle slots, which
  // write to the display node of the current item. Opening a menu must not change the display. The
  // earlier blocking state is restored, in case the signals were blocked already.
  bool wasBlocked = d->Toggle2DFillVisibilityAction->blockSignals(true);
  d->Toggle2DFillVisibilityAction->setChecked(display->GetVisibility2DFill());
  d->Toggle2DFillVisibilityAction->blockSignals(wasBlocked);
  wasBlocked = d->Toggle2DOutlineVisibilityAction->blockSignals(true);
  d->Toggle2DOutlineVisibilityAction->setChecked(display->GetVisibility2DOutline());
  d->Toggle2DOutlineVisibilityAction->blockSignals(wasBlocked);
  // Done after the signals are let through again, because QAction reports a change of visibility
  // to its menus by a signal.
  d->Toggle2DFillVisibilityAction->setVisible(true);
  d->Toggle2DOutlineVisibilityAction->setVisible(true);
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchySegmentationsPlugin::showItemInView(vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode,
  vtkIdList* allItemsToShow)
{
  // Other views, such as slice views, skip this step and go straight to the base class.
  if (vtkKSDLViewNode::SafeDownCast(viewNode))
  {
    // The current item selects the node: the "Segments" plug-in shows the
    // parent of a current segment item.
    qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
    vtkKSDLSegmentationNode* node =
      vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentSubjectHierarchyItem(handler->currentItem(),
        handler->ksdlScene());
    if (node)
    {
      // 3D views draw the closed surface.
      node->CreateClosedSurfaceRepresentation();
    }
    else
    {
      qWarning() << Q_FUNC_INFO << ": failed to get segmentation node";
    }
  }
  // Called after the surface is made, so that a 3D view has something to draw. It also runs when
  // no segmentation was found: the failure is logged, and the base class still handles the item.
  return this->Superclass::showItemInView(itemID, viewNode, allItemsToShow);
}

//-----------------------------------------------------------------------------
vtkIdType qTarnelSubjectHierarchySegmentationsPlugin::segmentItem(vtkKSDLSegmentationNode* segmentationNode,
  const QString& segmentID) const
{
  vtkKSDLSubjectHierarchyNode* tree = shNode();
  const vtkIdType parent =
    tree && segmentationNode ? tree->GetItemByDataNode(segmentationNode) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  // A null node, a missing tree and a node without an item all end here, so callers have just one
  // invalid result to check.
  if (parent == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  }
  std::vector<vtkIdType> children;
  tree->GetItemChildren(parent, children);
  const std::string id = segmentID.toStdString();
  for (vtkIdType child : children)
  {
    // The attribute's presence is tested before its value. Without that, an empty segment ID could
    // match a child that carries no segment ID at all.
    if (tree->HasItemAttribute(child, segmentIDAttributeName()) &&
        tree->GetItemAttribute(child, segmentIDAttributeName()) == id)
    {
      return child;
    }
  }
  return vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchySegmentationsPlugin::updateAllSegmentsFromKSDL(vtkKSDLSegmentationNode* segmentationNode)
{
  // Brings the segment items in line with the segmentation by calling the three segment handlers
  // with explicit IDs. Those handlers call this method when they get no ID; as the IDs passed from
  // here are non-null pointers, the two do not call each other without end.
  if (!segmentationNode)
  {
    qWarning() << Q_FUNC_INFO << ": invalid segmentation node";
    return;
  }
  // While the scene is being imported the tree is not followed. onSegmentAdded and
  // onSegmentModified make the same check for events that reach them directly.
  if (sceneImporting(segmentationNode))
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return;
  }
  const vtkIdType parent = tree->GetItemByDataNode(segmentationNode);
  if (parent == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    // A node hidden from editors (an effect's preview) has no item, by
    // design: nothing to follow.
    if (!segmentationNode->GetHideFromEditors())
    {
      qCritical().noquote() << Q_FUNC_INFO << ": Unable to find subject hierarchy item for segmentation node "
                            << nodeName(segmentationNode) << " so per-segment subject hierarchy node cannot be created";
    }
    return;
  }
  vtkSegmentation* segmentation = segmentationNode->GetSegmentation();
  if (!segmentation)
  {
    qWarning() << Q_FUNC_INFO << ": invalid segmentation";
    return;
  }
  // Starts with the IDs of all segments; those that already have an item are crossed off in the
  // loop, and what is left needs a new item. With segments A, B, C and items for A and D, item A
  // is refreshed, item D removed, and items for B and C are added.
  std::vector<std::string> ids;
  segmentation->GetSegmentIDs(ids);
  std::vector<vtkIdType> children;
  tree->GetItemChildren(parent, children);
  // The list of children is a copy taken beforehand, so removing items from the tree inside the
  // loop does not upset it.
  for (vtkIdType child : children)
  {
    const std::string id = tree->GetItemAttribute(child, segmentIDAttributeName());
    if (!id.empty() && segmentation->GetSegment(id))
    {
      this->onSegmentModified(segmentationNode, const_cast<char*>(id.c_str()));
      ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    }
    else
    {
      // A child without a segment ID also comes here, with an empty string. onSegmentRemoved
      // matches no item for it and just writes a debug line, so such a child stays in the tree.
      this->onSegmentRemoved(segmentationNode, const_cast<char*>(id.c_str()));
    }
  }
  // The remaining IDs are still in the order GetSegmentIDs gave them.
  for (const std::string& id : ids)
  {
    this->onSegmentAdded(segmentationNode, const_cast<char*>(id.c_str()));
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchySegmentationsPlugin::onSegmentAdded(vtkObject* caller, void* callData)
{
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(caller);
  if (!node || sceneImporting(node))
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return;
  }
  const vtkIdType parent = tree->GetItemByDataNode(node);
  if (parent == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    if (!node->GetHideFromEditors())
    {
      qCritical().noquote() << Q_FUNC_INFO << ": Failed to access subject hierarchy item for segmentation node "
                            << nodeName(node);
    }
    return;
  }
  const char* segmentID = static_cast<const char*>(callData);
  // An event without an ID does not say which segment was added, so the whole branch is compared
  // instead.
  if (!segmentID)
  {
    this->updateAllSegmentsFromKSDL(node);
    return;
  }
  vtkSegment* segment = node->GetSegmentation()->GetSegment(segmentID);
  if (!segment)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get added segment with ID '" << segmentID << "'";
    return;
  }
  // Makes the call repeatable: a segment can be announced by its event and also be found by
  // updateAllSegmentsFromKSDL, and the second call must not add a second item.
  if (this->segmentItem(node, QString::fromUtf8(segmentID)) != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  // The item goes where the segment is in the segmentation.
  const vtkIdType item = tree->CreateHierarchyItem(parent, segmentName(segment), SegmentItemLevel,
    node->GetSegmentation()->GetSegmentIndex(segmentID));
  // The ID has to be on the item before an owner is sought, so that the plug-ins asked about the
  // item can see that it stands for a segment. Until then, segmentItem and the tree handlers do
  // not recognise it either.
  tree->SetItemAttribute(item, segmentIDAttributeName(), segmentID);
  qTarnelSubjectHierarchyPluginHandler::instance()->findAndSetOwnerPluginForSubjectHierarchyItem(item);
}

void qTarnelSubjectHierarchySegmentationsPlugin::onSegmentRemoved(vtkObject* caller, void* callData)
{
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(caller);
  // With the guard set, the removal began in the tree and the item is already on its way out;
  // removing it here as well would remove the same item twice.
  if (!node || d->SegmentRemovalGuard)
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return;
  }
  const vtkIdType parent = tree->GetItemByDataNode(node);
  if (parent == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    // Not in the tree (yet): a segmentation read with a scene replaces its
    // segments before its item is made. It has no segment items to remove.
    return;
  }
  const char* segmentID = static_cast<const char*>(callData);
  if (!segmentID)
  {
    this->updateAllSegmentsFromKSDL(node);
    return;
  }
  std::vector<vtkIdType> children;
  tree->GetItemChildren(parent, children);
  for (vtkIdType child : children)
  {
    const std::string id = tree->GetItemAttribute(child, segmentIDAttributeName());
    if (!id.empty() && id == segmentID)
    {
      // Removing the item announces it to onSubjectHierarchyItemAboutToBeRemoved. As the segment
      // is gone from the segmentation by then, that handler stops at its GetSegment check. The
      // loop ends at the first match, because a segment has one item.
      tree->RemoveItem(child, true, true);
      return;
    }
  }
  qDebug().noquote() << Q_FUNC_INFO << ": Unable to find subject hierarchy item for segment" << segmentID
                     << " in segmentation " << nodeName(node);
}

void qTarnelSubjectHierarchySegmentationsPlugin::onSegmentModified(vtkObject* caller, void* callData)
{
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(caller);
  if (!node || sceneImporting(node))
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return;
  }
  if (tree->GetItemByDataNode(node) == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    if (!node->GetHideFromEditors())
    {
      qCritical().noquote() << Q_FUNC_INFO << ": Unable to find subject hierarchy item for segmentation node "
                            << nodeName(node) << " so per-segment subject hierarchy node cannot be created";
    }
    return;
  }
  const char* segmentID = static_cast<const char*>(callData);
  if (!segmentID)
  {
    this->updateAllSegmentsFromKSDL(node);
    return;
  }
  vtkSegment* segment = node->GetSegmentation()->GetSegment(segmentID);
  if (!segment)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get added segment with ID '" << segmentID << "'";
    return;
  }
  const vtkIdType item = this->segmentItem(node, QString::fromUtf8(segmentID));
  // No item yet means nothing to refresh; creating it is left to onSegmentAdded.
  if (item == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  const std::string name = segmentName(segment);
  // The name is written just when it differs, which ends the round trip of a rename. If the tree
  // renames an item from Tumor to Lesion, onSubjectHierarchyItemModified renames the segment, this
  // method finds both names equal and sends ItemModified, and that handler then also finds them
  // equal and returns.
  if (tree->GetItemName(item) != name)
  {
    tree->SetItemName(item, name);
  }
  else
  {
    // Colour, visibility or tags: views showing the item refresh it. The
    // item's modified event goes out at once with its ID (a custom modified
    // event of the node could be held back with a pointer to this local ID).
    tree->ItemModified(item);
  }
}

void qTarnelSubjectHierarchySegmentationsPlugin::onDisplayNodeModified(vtkObject* caller)
{
  // The caller is expected to be the segmentation node and not its display node; any other object
  // is ignored. The event names no segment, so all items of the node are refreshed.
  if (vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(caller))
  {
    this->updateAllSegmentsFromKSDL(node);
  }
}

// Moves the segment items into the order of the segmentation. It is the counterpart of
// onSubjectHierarchyItemChildrenReordered, which carries an order made in the tree to the
// segmentation.
void qTarnelSubjectHierarchySegmentationsPlugin::onSegmentsOrderModified(vtkObject* caller, void* callData)
{
  Q_UNUSED(callData);
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(caller);
  if (!node)
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return;
  }
  const vtkIdType parent = tree->GetItemByDataNode(node);
  std::vector<vtkIdType> children;
  if (parent != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    tree->GetItemChildren(parent, children);
  }
  // With fewer than two items there is no order to restore. A node without a tree item also ends
  // here, since its list stays empty.
  if (children.size() < 2)
  {
    return;
  }
  // Held until the method returns, because every MoveItem can report a reordering. Read back by
  // the reorder handler, a half-finished order would overwrite the segmentation's own.
  FlagGuard guard(d->ItemReorderGuard);
  vtkSegmentation* segmentation = node->GetSegmentation();
  vtkIdType anchor = children.back();
  // Works from the last segment to the first and relies on MoveItem placing an item just before
  // its anchor. From items A, B, C and the segment order C, B, A: A goes before C (B, A, C), B
  // stays before A, and C goes before B, which gives C, B, A.
  for (int i = segmentation->GetNumberOfSegments() - 1; i >= 0; --i)
  {
    const std::string id = segmentation->GetNthSegmentID(i);
    for (vtkIdType child : children)
    {
      if (tree->GetItemAttribute(child, segmentIDAttributeName()) == id)
      {
        // True for the last segment when its item is already at the end. Moving an item before
        // itself makes no sense, and the anchor is right as it is.
        if (child != anchor)
        {
          tree->MoveItem(child, anchor);
          anchor = child;
        }
        break;
      }
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchySegmentationsPlugin::onSubjectHierarchyItemModified(vtkObject* caller, void* callData)
{
  vtkKSDLSubjectHierarchyNode* tree = vtkKSDLSubjectHierarchyNode::SafeDownCast(caller);
  if (!tree)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  const vtkIdType itemID = callData ? *static_cast<vtkIdType*>(callData) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  // Most kinds of items in the tree are not segments; those without a segment ID are dropped
  // before the logic is asked for a segment. This also covers a new segment item whose attribute
  // is not set yet.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID ||
      !tree->HasItemAttribute(itemID, segmentIDAttributeName()))
  {
    return;
  }
  vtkSegment* segment =
    vtkTarnelSegmentationsModuleLogic::GetSegmentForSegmentSubjectHierarchyItem(itemID, tree->GetScene());
  if (!segment)
  {
    return;
  }
  // A segment item renamed in the tree renames its segment.
  const std::string name = tree->GetItemName(itemID);
  // Equal names end the exchange with onSegmentModified. Without this test, each side would keep
  // reporting the other's change.
  if (segment->GetName() && name == segment->GetName())
  {
    return;
  }
  segment->SetName(name.c_str());
}

void qTarnelSubjectHierarchySegmentationsPlugin::onSubjectHierarchyItemAboutToBeRemoved(vtkObject* caller,
  void* callData)
{
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  vtkKSDLSubjectHierarchyNode* tree = vtkKSDLSubjectHierarchyNode::SafeDownCast(caller);
  if (!tree)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  vtkKSDLScene* scene = tree->GetScene();
  // Closing a scene removes its items too. That must not delete segments one by one, so the event
  // is ignored while the scene closes.
  if (!scene || sceneClosing(scene) || !callData)
  {
    return;
  }
  const vtkIdType itemID = *static_cast<vtkIdType*>(callData);
  if (vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(itemID)))
  {
    // The segment items belong to the segmentation's item and go with it
    // (removed alone, the item would leave them under its parent); the
    // segments stay in the segmentation, which may live on outside the scene.
    FlagGuard guard(d->SegmentRemovalGuard);
    std::vector<vtkIdType> children;
    tree->GetItemChildren(itemID, children);
    for (vtkIdType child : children)
    {
      // Each removal announces the child to this same handler. With the guard set, that nested
      // call returns before it would delete the segment. Children without a segment ID are left in
      // place.
      if (!tree->GetItemAttribute(child, segmentIDAttributeName()).empty())
      {
        tree->RemoveItem(child, false, true);
      }
    }
    return;
  }
  // The guard is set in two situations: the segmentation's item is going and takes its segment
  // items along, or a segment is just being deleted further down in this method.
  if (d->SegmentRemovalGuard || !tree->HasItemAttribute(itemID, segmentIDAttributeName()))
  {
    return;
  }
  const vtkIdType parent = tree->GetItemParent(itemID);
  vtkKSDLSegmentationNode* node = parent != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID
                                    ? vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(parent))
                                    : nullptr;
  // Copied into a string of its own, so the ID stays usable whatever happens to the item's
  // attributes during the removal.
  const std::string segmentID = tree->GetItemAttribute(itemID, segmentIDAttributeName());
  // The segment may be gone already, as when onSegmentRemoved is the one taking the item away.
  // There is nothing left to delete then.
  if (!node || !node->GetSegmentation()->GetSegment(segmentID))
  {
    return;
  }
  // A segment item deleted in the tree deletes its segment.
  FlagGuard guard(d->SegmentRemovalGuard);
  // The removal is reported back to onSegmentRemoved, which returns because of the guard. The tree
  // finishes removing the item itself, as this handler runs while that is under way.
  node->GetSegmentation()->RemoveSegment(segmentID);
}

void qTarnelSubjectHierarchySegmentationsPlugin::onSubjectHierarchyItemChildrenReordered(vtkObject* caller,
  void* callData)
{
  Q_D(qTarnelSubjectHierarchySegmentationsPlugin);
  // The move came from onSegmentsOrderModified, so the segmentation already has the order wanted.
  if (d->ItemReorderGuard)
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* tree = vtkKSDLSubjectHierarchyNode::SafeDownCast(caller);
  if (!tree)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  vtkKSDLScene* scene = tree->GetScene();
  if (!scene || sceneClosing(scene) || !callData)
  {
    return;
  }
  const vtkIdType parent = *static_cast<vtkIdType*>(callData);
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(tree->GetItemDataNode(parent));
  vtkSegmentation* segmentation = node ? node->GetSegmentation() : nullptr;
  std::vector<vtkIdType> children;
  if (segmentation)
  {
    tree->GetItemChildren(parent, children);
  }
  // Also ends here when the parent is not a segmentation, since the list of children is then left
  // empty; segmentation can be used without a check below.
  if (children.size() < 2)
  {
    return;
  }
  // Segment items moved in the tree move their segments.
  std::vector<std::string> ids;
  // Collects the IDs in the order of the tree and passes over children that are not segments.
  for (vtkIdType child : children)
  {
    const std::string id = tree->GetItemAttribute(child, segmentIDAttributeName());
    if (!id.empty())
    {
      ids.push_back(id);
    }
  }
  // The new order comes back through onSegmentsOrderModified, which moves the items under its
  // guard, so the exchange stops after one round.
  segmentation->ReorderSegments(ids, "");
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchySegmentationsPlugin::exportToBinaryLabelmap()
{
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  vtkKSDLSegmentationNode* segmentationNode =
    vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentSubjectHierarchyItem(handler->currentItem(),
      handler->ksdlScene());
  if (!segmentationNode)
  {
    qCritical("%s failed: current subject hierarchy item is invalid.", Q_FUNC_INFO);
    return;
  }
  // The label map is made first, before any node is added, so a failure here leaves nothing in the
  // scene to clean up.
  if (!segmentationNode->GetSegmentation()->CreateRepresentation(BinaryLabelmapName, false))
  {
    const QString message = tr("Failed to create binary labelmap representation for segmentation %1 using default"
                               "conversion parameters!\n\nPlease visit the Segmentation module and try the advanced "
                               "create representation function.")
                              .arg(nodeName(segmentationNode));
    qCritical("%s: %s", Q_FUNC_INFO, qPrintable(message));
    QMessageBox::warning(nullptr, tr("Failed to export segmentation to labelmap node"), message);
    return;
  }
  // Used for the name of the result alone; ExportVisibleSegmentsToLabelmapNode finds the visible
  // segments on its own. Without a display node the list stays empty and the name has no segment
  // part.
  std::vector<std::string> visibleIDs;
  if (vtkKSDLSegmentationDisplayNode* display =
        vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentationNode->GetDisplayNode()))
  {
    display->GetVisibleSegmentIDs(visibleIDs);
  }
  vtkKSDLScene* scene = segmentationNode->GetScene();
  // CreateNodeByClass hands over a reference, and Take adopts it without adding another. An
  // ordinary assignment to the smart pointer would leave one reference too many and leak the node.
  vtkSmartPointer<vtkKSDLNode> created =
    vtkSmartPointer<vtkKSDLNode>::Take(scene->CreateNodeByClass("vtkKSDLLabelMapVolumeNode"));
  vtkKSDLLabelMapVolumeNode* labelmapNode = vtkKSDLLabelMapVolumeNode::SafeDownCast(scene->AddNode(created));
  if (!labelmapNode)
  {
    qCritical() << Q_FUNC_INFO << ": failed to add a label map volume node to the scene";
    return;
  }
  // Made once the node is in the scene. If the export fails, removeCreatedNode takes these display
  // nodes out again along with the label map.
  labelmapNode->CreateDefaultDisplayNodes();
  std::string name = nodeName(segmentationNode).toStdString();
  // For a segmentation called Brain with just the segment Tumor visible, the result is
  // Brain-Tumor-label; with two visible segments it is Brain-label. The scene then makes the name
  // unique.
  if (visibleIDs.size() == 1)
  {
    name += "-" + segmentName(segmentationNode->GetSegmentation()->GetSegment(visibleIDs[0]));
  }
  name += tr("-label").toStdString();
  labelmapNode->SetName(scene->GetUniqueNameByString(name.c_str()).c_str());

  // Null when the segmentation has no reference volume or the reference is of another kind.
  vtkKSDLVolumeNode* referenceVolume = vtkKSDLVolumeNode::SafeDownCast(
    segmentationNode->GetNodeReference(vtkKSDLSegmentationNode::GetReferenceImageGeometryReferenceRole()));
  bool exported = false;
  {
    // The block ends the busy cursor before the message box below can open; the user would
    // otherwise face a question under a waiting cursor.
    BusyCursor busy;
    exported = vtkTarnelSegmentationsModuleLogic::ExportVisibleSegmentsToLabelmapNode(segmentationNode, labelmapNode,
      referenceVolume, vtkSegmentation::EXTENT_REFERENCE_GEOMETRY);
  }
  if (!exported)
  {
    const QString message = tr(
      "Failed to export segments from segmentation %1 to labelmap node!\n\nMost probably the segment cannot be converted into binary labelmap representation")
                              .arg(nodeName(segmentationNode));
    // A failed export takes back the label map it made: left empty in the
    // scene under the result's name, it would pass for the result.
    removeCreatedNode(labelmapNode);
    qCritical("%s: %s", Q_FUNC_INFO, qPrintable(message));
    QMessageBox::warning(nullptr, tr("Failed to export segments"), message);
  }
}

void qTarnelSubjectHierarchySegmentationsPlugin::exportToClosedSurface()
{
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  vtkKSDLSegmentationNode* segmentationNode =
    vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentSubjectHierarchyItem(handler->currentItem(),
      handler->ksdlScene());
  if (!segmentationNode)
  {
    qCritical("%s failed: current subject hierarchy item is invalid.", Q_FUNC_INFO);
    return;
  }
  // Many segments take a while: one progress bar with Cancel, shown after a
  // second, for the surfaces made (the first half) and the models (the
  // second). A cancelled export takes back what it made. The busy cursor
  // goes before any message box.
  auto busy = std::make_unique<BusyCursor>();
  QProgressDialog progress(tr("Making the segments' closed surfaces..."), tr("Cancel"), 0, 1000);
  progress.setWindowTitle(tr("Export visible segments to models"));
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(1000);
  // With auto reset on, reaching 1000 would reset the dialog, and a reset also clears
  // wasCanceled(). Both automatics are off, so the method decides itself when the dialog is reset.
  progress.setAutoClose(false);
  progress.setAutoReset(false);
  progress.setValue(0);
  QElapsedTimer shown;
  shown.start();
  bool cancelled = false;
  // Each step lets the window repaint and the Cancel button be clicked: a few a second.
  auto step = [&](double fraction) {
    if (shown.elapsed() >= 100 || fraction >= 1.0)
    {
      // For a modal progress dialog, setValue also processes pending events, which is what lets
      // the window repaint and Cancel respond. It is held to one call per 100 ms, apart from the
      // final step, because handling events for every small step would slow the work down.
      progress.setValue(qBound(0, static_cast<int>(fraction * 1000.0), 1000));
      shown.restart();
    }
    // Read on every call, even when the bar was not updated. The local flag also keeps the answer
    // after progress.reset(), which clears it in the dialog.
    cancelled = progress.wasCanceled();
    return !cancelled;
  };
  // Carries the step function through the untyped client data pointer of a VTK callback. The
  // callback lambda must not capture anything, because SetCallback takes a plain function pointer.
  struct Conversion
  {
    std::function<bool(double)> Step;
    vtkCallbackCommand* Command = nullptr;
  } conversion;
  // The conversion fills the first half of the bar: a fraction of 0.4 becomes 0.2, which is 200 of
  // 1000.
  conversion.Step = [&](double fraction) { return step(0.5 * fraction); };
  vtkNew<vtkCallbackCommand> observer;
  conversion.Command = observer;
  observer->SetClientData(&conversion);
  observer->SetCallback([](vtkObject*, unsigned long, void* clientData, void* callData) {
    auto* self = static_cast<Conversion*>(clientData);
    // The progress event passes its fraction as a pointer to a double; an event without one is
    // skipped.
    if (callData && !self->Step(*static_cast<double*>(callData)))
    {
      // The abort flag is how a VTK observer answers the object that sent the event: InvokeEvent
      // then returns a nonzero value, by which the sender can tell that it should stop.
      self->Command->SetAbortFlag(1);
    }
  });
  vtkSegmentation* segmentation = segmentationNode->GetSegmentation();
  const unsigned long tag = segmentation->AddObserver(vtkCommand::ProgressEvent, observer);
  const bool converted = segmentation->CreateRepresentation(ClosedSurfaceName, false);
  // Has to come straight after the conversion. The observer points to local variables, and a later
  // progress event would reach them after this method has returned.
  segmentation->RemoveObserver(tag);
  // Tested before the result, since a conversion that was cancelled may also report failure and
  // would then bring up an error message. No folder or model has been made yet, so there is
  // nothing to take back.
  if (cancelled)
  {
    return;
  }
  if (!converted)
  {
    progress.reset();
    busy.reset();
    const QString message = tr("Failed to create closed surface representation for segmentation %1 using default"
                               "conversion parameters!\n\nPlease visit the Segmentation module and try the advanced "
                               "create representation function.")
                              .arg(nodeName(segmentationNode));
    qCritical("%s: %s", Q_FUNC_INFO, qPrintable(message));
    QMessageBox::warning(nullptr, tr("Failed to export segmentation to models"), message);
    return;
  }
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  if (!tree)
  {
    return;
  }
  const std::string baseName = nodeName(segmentationNode).toStdString() + tr("-models").toStdString();
  // The folder is placed beside the segmentation, under the same parent. For a segmentation called
  // Brain its name starts from Brain-models and is made unique in the tree.
  const vtkIdType folder = tree->CreateFolderItem(tree->GetItemParent(tree->GetItemByDataNode(segmentationNode)),
    tree->GenerateUniqueItemName(baseName));
  progress.setLabelText(tr("Exporting segments to models..."));
  // The models fill the second half of the bar: 3 of 4 done gives 0.5 + 0.375, which is 875 of
  // 1000. The product starts with a double, so the division keeps its fraction, and max(1, total)
  // avoids dividing by zero when there is nothing to export.
  const bool exported = vtkTarnelSegmentationsModuleLogic::ExportVisibleSegmentsToModels(segmentationNode, folder,
    [&](int done, int total) { return step(0.5 + 0.5 * done / std::max(1, total)); });
  progress.reset();
  busy.reset();
  // Tested before the result: when Cancel is noticed in the last step, the folder is removed even
  // if the export itself succeeded.
  if (cancelled)
  {
    tree->RemoveItem(folder, true, true);
    return;
  }
  if (!exported)
  {
    const QString message = tr(
      "Failed to export segments from segmentation %1 to models!\n\nMost probably the segment cannot be converted into closed surface representation.")
                              .arg(nodeName(segmentationNode));
    // A failed export takes back the folder it made: left in the tree under
    // the result's name, it would pass for the result (the models the export
    // made are taken back by the export itself).
    tree->RemoveItem(folder, true, true);
    qCritical("%s: %s", Q_FUNC_INFO, qPrintable(message));
    QMessageBox::warning(nullptr, tr("Failed to export segments"), message);
  }
}

//-----------------------------------------------------------------------------
namespace
{
/// A new segmentation node added to \a scene with the name.
vtkKSDLSegmentationNode* addSegmentationNode(vtkKSDLScene* scene, const std::string& name)
{
  if (!scene)
  {
    return nullptr;
  }
  // Take adopts the reference that CreateNodeByClass hands over. Once added, the node is kept
  // alive by the scene, and the caller gets a pointer it does not own.
  vtkSmartPointer<vtkKSDLNode> created =
    vtkSmartPointer<vtkKSDLNode>::Take(scene->CreateNodeByClass("vtkKSDLSegmentationNode"));
  vtkKSDLSegmentationNode* node = vtkKSDLSegmentationNode::SafeDownCast(scene->AddNode(created));
  if (node)
  {
    node->SetName(name.c_str());
  }
  return node;
}

/// The handler's current item; the invalid item, logged after \a function,
/// when there is none or several items are selected.
vtkIdType currentItemOrLog(const char* function)
{
  const vtkIdType item = qTarnelSubjectHierarchyPluginHandler::instance()->currentItem();
  if (item == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid current item", function);
  }
  return item;
}

/// Makes a segmentation of the current item's data node, a \a NodeType,
/// named after it with "-segmentation", and imports the node into it with
/// \a import. What fails is logged after \a function (\a missingText when
/// the data node is of another kind, \a importText and the names when the
/// import fails); a failed import takes the new segmentation away again.
template <class NodeType, class Import>
void convertCurrentNodeToSegmentation(vtkKSDLSubjectHierarchyNode* tree, const char* function, const char* missingText,
  const char* importText, Import import)
{
  // Without a tree the handler is not asked, and both failures end in the same invalid item.
  const vtkIdType currentItem = tree ? currentItemOrLog(function) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  if (currentItem == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  NodeType* node = NodeType::SafeDownCast(tree->GetItemDataNode(currentItem));
  if (!node)
  {
    qCritical("%s%s", function, missingText);
    return;
  }
  vtkKSDLSegmentationNode* segmentationNode =
    addSegmentationNode(node->GetScene(), nodeName(node).toStdString() + "-segmentation");
  // The import is not called when the node could not be made. The failure branch copes with that
  // null: nodeName gives an empty name and removeCreatedNode does nothing.
  if (!segmentationNode || !import(node, segmentationNode))
  {
    // The importText argument ends with an opening quote, which the format string closes after the
    // node's name. The temporary byte arrays live until the call is over, so their constData()
    // pointers hold for its whole length.
    qCritical("%s%s%s' to segmentation '%s'", function, importText, nodeName(node).toUtf8().constData(),
      nodeName(segmentationNode).toUtf8().constData());
    // A conversion that failed adds nothing to the scene: it is reported in
    // the log only, and an empty segmentation left behind would pass for its
    // result.
    removeCreatedNode(segmentationNode);
  }
}
} // namespace

void qTarnelSubjectHierarchySegmentationsPlugin::convertLabelmapToSegmentation()
{
  // Q_FUNC_INFO is taken here and passed along, so the log names this slot and not the shared
  // template.
  convertCurrentNodeToSegmentation<vtkKSDLLabelMapVolumeNode>(subjectHierarchyNode(Q_FUNC_INFO), Q_FUNC_INFO,
    ": Failed to access labelmap node", ": Failed to import labelmap '",
    [](vtkKSDLLabelMapVolumeNode* labelmapNode, vtkKSDLSegmentationNode* segmentationNode) {
      return vtkTarnelSegmentationsModuleLogic::ImportLabelmapToSegmentationNode(labelmapNode, segmentationNode, "");
    });
}

void qTarnelSubjectHierarchySegmentationsPlugin::convertModelToSegmentation()
{
  convertCurrentNodeToSegmentation<vtkKSDLModelNode>(subjectHierarchyNode(Q_FUNC_INFO), Q_FUNC_INFO,
    ": Failed to access model node", ": Failed to import model '",
    [](vtkKSDLModelNode* modelNode, vtkKSDLSegmentationNode* segmentationNode) {
      return vtkTarnelSegmentationsModuleLogic::ImportModelToSegmentationNode(modelNode, segmentationNode, "");
    });
}

void qTarnelSubjectHierarchySegmentationsPlugin::convertModelsToSegmentation()
{
  vtkKSDLSubjectHierarchyNode* tree = subjectHierarchyNode(Q_FUNC_INFO);
  // Does not go through convertCurrentNodeToSegmentation, because a folder item has no data node
  // to cast; the logic gets the item ID and finds the models by it.
  const vtkIdType currentItem = tree ? currentItemOrLog(Q_FUNC_INFO) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  if (currentItem == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  const std::string folderName = tree->GetItemName(currentItem);
  vtkKSDLSegmentationNode* segmentationNode = addSegmentationNode(tree->GetScene(), folderName + "-segmentation");
  if (segmentationNode)
  {
    // An empty segmentation made for surfaces, as the segmentation reader makes it.
    segmentationNode->SetSourceRepresentationToClosedSurface();
  }
  // The source representation has been set by now, before the first model arrives. As in the
  // shared template, a null segmentation node skips the import and passes through the failure
  // branch unharmed.
  if (!segmentationNode ||
      !vtkTarnelSegmentationsModuleLogic::ImportModelsToSegmentationNode(currentItem, segmentationNode, ""))
  {
    qCritical("%s: Failed to import models from folder '%s' to segmentation '%s'", Q_FUNC_INFO, folderName.c_str(),
      nodeName(segmentationNode).toUtf8().constData());
    // A conversion that failed adds nothing to the scene: it is reported in
    // the log only, and an empty segmentation left behind would pass for its
    // result.
    removeCreatedNode(segmentationNode);
  }
}

//-----------------------------------------------------------------------------
namespace
{
/// The segmentation display node of the current item's segmentation; logs
/// after \a function when there is none.
vtkKSDLSegmentationDisplayNode* currentSegmentationDisplayNode(const char* function)
{
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  vtkKSDLSegmentationNode* node = vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentSubjectHierarchyItem(
    handler->currentItem(), handler->ksdlScene());
  if (!node)
  {
    qCritical("%s failed: current subject hierarchy item is invalid.", function);
    return nullptr;
  }
  // A display node of another kind gives null as well, so callers need to test just the returned
  // pointer.
  vtkKSDLSegmentationDisplayNode* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode());
  if (!display)
  {
    qCritical("%s: Failed to find display node for segmentation node %s", function,
      nodeName(node).toUtf8().constData());
  }
  return display;
}
} // namespace

// Reached when the user flips the check mark; the state written while the menu opens does not come
// here, because the signals are blocked then.
void qTarnelSubjectHierarchySegmentationsPlugin::toggle2DFillVisibility(bool on)
{
  if (vtkKSDLSegmentationDisplayNode* display = currentSegmentationDisplayNode(Q_FUNC_INFO))
  {
    display->SetVisibility2DFill(on);
  }
}

void qTarnelSubjectHierarchySegmentationsPlugin::toggle2DOutlineVisibility(bool on)
{
  if (vtkKSDLSegmentationDisplayNode* display = currentSegmentationDisplayNode(Q_FUNC_INFO))
  {
    display->SetVisibility2DOutline(on);
  }
}

void qTarnelSubjectHierarchySegmentationsPlugin::createBinaryLabelmapRepresentation()
{
  this->updateRepresentation(BinaryLabelmapName, true);
}

void qTarnelSubjectHierarchySegmentationsPlugin::createClosedSurfaceRepresentation()
{
  this->updateRepresentation(ClosedSurfaceName, true);
}

void qTarnelSubjectHierarchySegmentationsPlugin::removeBinaryLabelmapRepresentation()
{
  this->updateRepresentation(BinaryLabelmapName, false);
}

void qTarnelSubjectHierarchySegmentationsPlugin::removeClosedSurfaceRepresentation()
{
  this->updateRepresentation(ClosedSurfaceName, false);
}

// Shared by the four slots above. It works on the whole segmentation even if a single segment item
// is current, because the logic returns the segmentation that a segment belongs to.
void qTarnelSubjectHierarchySegmentationsPlugin::updateRepresentation(const QString& representationName, bool create)
{
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  vtkKSDLSegmentationNode* segmentationNode =
    vtkTarnelSegmentationsModuleLogic::GetSegmentationNodeForSegmentSubjectHierarchyItem(handler->currentItem(),
      handler->ksdlScene());
  if (!segmentationNode)
  {
    qCritical("%s failed: current subject hierarchy item is invalid.", Q_FUNC_INFO);
    return;
  }
  vtkSegmentation* segmentation = segmentationNode->GetSegmentation();
  if (!create)
  {
    // Removal is not confirmed and gives no message. The context menu offers it for
    // representations other than the source, which can be made again from the source.
    segmentation->RemoveRepresentation(representationName.toStdString());
    return;
  }
  // Creation can fail, for instance when the source cannot be converted with the default
  // parameters, so unlike removal it reports its result to the log and to the user.
  if (!segmentation->CreateRepresentation(representationName.toStdString(), false))
  {
    const QString message = tr("Failed to create %1 representation for segmentation %2 using default"
                               "conversion parameters!\n\nPlease visit the Segmentation module and try the advanced "
                               "create representation function.")
                              .arg(representationName, nodeName(segmentationNode));
    qCritical("%s: %s", Q_FUNC_INFO, qPrintable(message));
    QMessageBox::warning(nullptr, tr("Failed to create representation"), message);
  }
}
