/*
 * Supplies the base behaviour of a subject hierarchy plug-in: neutral answers for what a concrete
 * plug-in decides, and working code for items backed by a displayable node. Most methods start
 * from an item ID, ask the plug-in handler singleton for the subject hierarchy node, then go to
 * the item's data node and, for colour and visibility, on to its display node. A failed step is
 * usually logged and ends in a neutral return value. Colour travels with a metadata struct whose
 * Has flags say which values count; the other colour overloads convert to and from it. The plug-in
 * name, fixed in the constructor, ties items to their plug-in.
 */
#include "qTarnelSubjectHierarchyAbstractPlugin.h"

#include "qTarnelSubjectHierarchyPluginHandler.h"

#include <qTarnelAbstractModule.h>
#include <qTarnelAbstractModuleWidget.h>
#include <qTarnelApplication.h>
#include <qTarnelModuleManager.h>

#include <vtkTarnelTerminologiesModuleLogic.h>

#include <QAction>
#include <QDebug>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

#include <vtkIdList.h>
#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLViewNode.h>

#include <cmath>
#include <cstring>

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyAbstractPlugin::qTarnelSubjectHierarchyAbstractPlugin(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyAbstractPlugin::~qTarnelSubjectHierarchyAbstractPlugin() = default;

//-----------------------------------------------------------------------------
vtkKSDLSubjectHierarchyNode* qTarnelSubjectHierarchyAbstractPlugin::subjectHierarchyNode(const char* function)
{
  // The node is fetched from the handler on each call and not kept, so a changed or removed node
  // is noticed the next time. Callers pass Q_FUNC_INFO so that the logged message names them and
  // not this helper. The result can be null and has to be tested before use.
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Failed to access subject hierarchy node", function);
  }
  return shNode;
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyAbstractPlugin::displayColorReadable(vtkIdType itemID, const char* function)
{
  // Gatekeeper for colour readers: a true result means that the item ID is valid and that both the
  // hierarchy node and the scene exist, so the caller may use the node without testing it again.
  // Missing prerequisites are logged. The import case below returns false silently because it is a
  // normal, passing state; it needs both conditions, so a batch process without an import still
  // lets colours be read.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid input item", function);
    return false;
  }
  if (!subjectHierarchyNode(function))
  {
    return false;
  }
  vtkKSDLScene* scene = qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene();
  if (!scene)
  {
    qCritical("%s: Invalid KSDL scene", function);
    return false;
  }
  // Colours are not read while the scene's nodes are still arriving.
  return !(scene->IsBatchProcessing() && scene->IsImporting());
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyAbstractPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  // This implementation claims no item: the answer is 0.0 whatever the ID.
  Q_UNUSED(itemID);
  return 0.0;
}

//-----------------------------------------------------------------------------
const QString qTarnelSubjectHierarchyAbstractPlugin::roleForPlugin() const
{
  return QStringLiteral("N/A");
}

//-----------------------------------------------------------------------------
const QString qTarnelSubjectHierarchyAbstractPlugin::helpText() const
{
  return QString();
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyAbstractPlugin::icon(vtkIdType itemID)
{
  Q_UNUSED(itemID);
  return QIcon();
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyAbstractPlugin::visibilityIcon(int visible)
{
  Q_UNUSED(visible);
  return QIcon();
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyAbstractPlugin::visibilityIconWithParentHidden(int visible)
{
  // Derives the icon from visibilityIcon() for the same state, so the two variants stay in step. A
  // null icon passes through unchanged, as is the case with the empty icon visibilityIcon()
  // returns here.
  return applyParentHiddenEffect(this->visibilityIcon(visible));
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyAbstractPlugin::canEditProperties(vtkIdType itemID)
{
  // An item without a data node, such as one that only groups others, cannot be edited here. A
  // missing hierarchy node ends in the same false, through the null data node.
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  vtkKSDLNode* dataNode = shNode ? shNode->GetItemDataNode(itemID) : nullptr;
  if (!dataNode)
  {
    return false;
  }
  // The item is edited in the module that edits its data node best.
  if (qTarnelApplication* app = qTarnelApplication::application())
  {
    // Starts at zero so that the item counts as not editable if the lookup leaves the value
    // untouched. Both a module name and a confidence above zero are required.
    double confidence = 0.0;
    const QString moduleName = app->nodeModule(dataNode, &confidence);
    return !moduleName.isEmpty() && confidence > 0.0;
  }
  return false;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyAbstractPlugin::editProperties(vtkIdType itemID)
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return;
  }
  if (qTarnelApplication* app = qTarnelApplication::application())
  {
    app->openNodeModule(shNode->GetItemDataNode(itemID), QString(), QString());
  }
}

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyAbstractPlugin::displayedItemName(vtkIdType itemID) const
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return QString();
  }
  return QString::fromStdString(shNode->GetItemName(itemID));
}

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyAbstractPlugin::tooltip(vtkIdType itemID) const
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return QString();
  }
  // The text is the data node's tag name, tested for null before conversion. An item without a
  // data node gets an empty tooltip.
  QString text;
  vtkKSDLNode* dataNode = shNode->GetItemDataNode(itemID);
  if (dataNode && dataNode->GetNodeTagName())
  {
    text.append(QString::fromUtf8(dataNode->GetNodeTagName()));
  }
  return text;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyAbstractPlugin::setDisplayVisibility(vtkIdType itemID, int visible)
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (shNode)
  {
    shNode->SetItemDisplayVisibility(itemID, visible);
  }
}

//-----------------------------------------------------------------------------
int qTarnelSubjectHierarchyAbstractPlugin::getDisplayVisibility(vtkIdType itemID) const
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  // Without a hierarchy node the item is reported as 0, the same value a caller may get for an
  // item that is there.
  return shNode ? shNode->GetItemDisplayVisibility(itemID) : 0;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyAbstractPlugin::setDisplayColor(vtkIdType itemID, QColor color,
  const qTarnelTerminologyMetadata& terminologyMetadata)
{
  // The metadata overload is where the other setDisplayColor() forms end up. Here it drops the
  // colour, so a plug-in whose items have a colour supplies its own version, for which
  // setColorAndTerminologyToDisplayableNode() does the work.
  Q_UNUSED(itemID);
  Q_UNUSED(color);
  Q_UNUSED(terminologyMetadata);
}

//-----------------------------------------------------------------------------
QColor qTarnelSubjectHierarchyAbstractPlugin::getDisplayColor(vtkIdType itemID,
  qTarnelTerminologyMetadata& terminologyMetadata) const
{
  // Fully transparent black stands for "no colour". The metadata is left as the caller passed it,
  // so its Has flags stay as they were.
  Q_UNUSED(itemID);
  Q_UNUSED(terminologyMetadata);
  return QColor(0, 0, 0, 0);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyAbstractPlugin::setDisplayColor(vtkIdType itemID, QColor color,
  QMap<int, QVariant> terminologyMetadata)
{
  // Converts the role-keyed map to the struct. A key that is present sets both the value and its
  // Has flag; an absent key leaves the flag alone, which keeps "not given" apart from "given but
  // empty". Qt::UserRole is 256, so a map holding only key 265 (256 + 9) yields a Name and
  // HasName, and the node's terminology and flags are not touched later. This relies on the flags
  // of a new metadata object being false.
  qTarnelTerminologyMetadata metadata;
  auto has = [&](int key) { return terminologyMetadata.contains(Qt::UserRole + key); };
  auto value = [&](int key) { return terminologyMetadata.value(Qt::UserRole + key); };
  if (has(7))
  {
    metadata.TerminologyEntry = value(7).toString();
    metadata.HasTerminologyEntry = true;
  }
  if (has(8))
  {
    metadata.DefaultTerminologyEntry = value(8).toString();
    metadata.HasDefaultTerminologyEntry = true;
  }
  if (has(9))
  {
    metadata.Name = value(9).toString();
    metadata.HasName = true;
  }
  if (has(10))
  {
    metadata.NameAutoGenerated = value(10).toBool();
    metadata.HasNameAutoGenerated = true;
  }
  if (has(11))
  {
    metadata.ColorAutoGenerated = value(11).toBool();
    metadata.HasColorAutoGenerated = true;
  }
  if (has(12))
  {
    const QVariant colorValue = value(12);
    // A value that cannot become a QColor turns into an invalid colour, yet HasColor is still set
    // because the key was given.
    metadata.Color = colorValue.canConvert<QColor>() ? colorValue.value<QColor>() : QColor();
    metadata.HasColor = true;
  }
  this->setDisplayColor(itemID, color, metadata);
}

//-----------------------------------------------------------------------------
QColor qTarnelSubjectHierarchyAbstractPlugin::getDisplayColor(vtkIdType itemID,
  QMap<int, QVariant>& terminologyMetadata) const
{
  // Emptied first so that keys from an earlier call cannot survive in a map the caller reuses.
  terminologyMetadata.clear();
  qTarnelTerminologyMetadata metadata;
  // Reads through the struct overload, then writes back just the keys whose Has flag was set. The
  // role offsets 7 to 12 must match those in the map overload of setDisplayColor(), or a map that
  // is read and written back would change meaning.
  const QColor color = this->getDisplayColor(itemID, metadata);
  if (metadata.HasTerminologyEntry)
  {
    terminologyMetadata[Qt::UserRole + 7] = metadata.TerminologyEntry;
  }
  if (metadata.HasDefaultTerminologyEntry)
  {
    terminologyMetadata[Qt::UserRole + 8] = metadata.DefaultTerminologyEntry;
  }
  if (metadata.HasName)
  {
    terminologyMetadata[Qt::UserRole + 9] = metadata.Name;
  }
  if (metadata.HasNameAutoGenerated)
  {
    terminologyMetadata[Qt::UserRole + 10] = metadata.NameAutoGenerated;
  }
  if (metadata.HasColorAutoGenerated)
  {
    terminologyMetadata[Qt::UserRole + 11] = metadata.ColorAutoGenerated;
  }
  if (metadata.HasColor)
  {
    terminologyMetadata[Qt::UserRole + 12] = metadata.Color;
  }
  return color;
}

//-----------------------------------------------------------------------------
QColor qTarnelSubjectHierarchyAbstractPlugin::getDisplayColor(vtkIdType itemID) const
{
  qTarnelTerminologyMetadata metadata;
  // The metadata is needed for the call and then discarded; the caller wants the colour alone.
  return this->getDisplayColor(itemID, metadata);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyAbstractPlugin::setDisplayColor(vtkIdType itemID, QColor color)
{
  // Passes metadata with nothing filled in, so this sets the colour and leaves terminology and
  // name alone.
  this->setDisplayColor(itemID, color, qTarnelTerminologyMetadata());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyAbstractPlugin::setColorAndTerminologyToDisplayableNode(vtkIdType itemID, QColor color,
  qTarnelTerminologyMetadata terminologyMetadata, bool useSelectedColor, bool disableScalarVisibility)
{
  // Writes colour, terminology and name to the item's displayable node, each only if it differs
  // from what is stored, so that repeating a call with the same values causes no further change
  // events. The display node is required even when only metadata is given: without it the method
  // returns before writing anything.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid input item", Q_FUNC_INFO);
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return;
  }
  vtkKSDLDisplayableNode* displayableNode = vtkKSDLDisplayableNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (!displayableNode)
  {
    qCritical("%s: Unable to find node for subject hierarchy item %s", Q_FUNC_INFO,
      shNode->GetItemName(itemID).c_str());
    return;
  }
  vtkKSDLDisplayNode* displayNode = displayableNode->GetDisplayNode();
  if (!displayNode)
  {
    qCritical("%s: No display node", Q_FUNC_INFO);
    return;
  }

  // Colour: written only when it changes.
  double* current = useSelectedColor ? displayNode->GetSelectedColor() : displayNode->GetColor();
  // The stored components are turned into a QColor before comparing, so both sides have the same
  // integer precision. Comparing the raw doubles could report a difference that is only rounding.
  const QColor currentColor = QColor::fromRgbF(current[0], current[1], current[2]);
  if (currentColor != color)
  {
    if (useSelectedColor)
    {
      displayNode->SetSelectedColor(color.redF(), color.greenF(), color.blueF());
    }
    else
    {
      displayNode->SetColor(color.redF(), color.greenF(), color.blueF());
    }
    // Belongs to the colour change: if the node already has this colour, its scalar visibility
    // stays as it is.
    if (disableScalarVisibility)
    {
      displayNode->SetScalarVisibility(false);
    }
    // Told here, inside the branch, so an unchanged colour does not mark the item as modified. At
    // this point the terminology and name below have not been written yet.
    shNode->ItemModified(itemID);
  }

  // Terminology and name: each given value only when it differs.
  if (terminologyMetadata.HasTerminologyEntry)
  {
    const std::string entry = terminologyMetadata.TerminologyEntry.toStdString();
    if (vtkTarnelTerminologiesModuleLogic::GetTerminologyEntryAsString(displayableNode) != entry)
    {
      vtkTarnelTerminologiesModuleLogic::SetTerminologyEntryAsString(displayableNode, entry);
    }
  }
  if (terminologyMetadata.HasDefaultTerminologyEntry)
  {
    const std::string entry = terminologyMetadata.DefaultTerminologyEntry.toStdString();
    if (vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyEntryAsString(displayableNode) != entry)
    {
      vtkTarnelTerminologiesModuleLogic::SetDefaultTerminologyEntryAsString(displayableNode, entry);
    }
  }
  if (terminologyMetadata.HasName)
  {
    const QByteArray name = terminologyMetadata.Name.toUtf8();
    // The null test matters for an empty new name: QByteArray treats an empty array and a null
    // pointer as equal, so without it a node with no name would not receive the empty one.
    if (!displayableNode->GetName() || name != displayableNode->GetName())
    {
      displayableNode->SetName(name.constData());
    }
  }
  // Stores a flag as the exact text "true" or "false". The comparison is literal, so a stored "1"
  // is rewritten as "true" although the reader in colorAndTerminologyFromDisplayableNode() takes
  // both as on.
  auto setFlag = [displayableNode](const char* attribute, bool on) {
    const char* text = on ? "true" : "false";
    const char* current = displayableNode->GetAttribute(attribute);
    if (!current || strcmp(current, text) != 0)
    {
      displayableNode->SetAttribute(attribute, text);
    }
  };
  if (terminologyMetadata.HasNameAutoGenerated)
  {
    setFlag("Terminologies.AutoUpdateNodeName", terminologyMetadata.NameAutoGenerated);
  }
  if (terminologyMetadata.HasColorAutoGenerated)
  {
    setFlag("Terminologies.AutoUpdateNodeColor", terminologyMetadata.ColorAutoGenerated);
  }
}

//-----------------------------------------------------------------------------
QColor qTarnelSubjectHierarchyAbstractPlugin::colorAndTerminologyFromDisplayableNode(vtkIdType itemID,
  qTarnelTerminologyMetadata& terminologyMetadata, bool useSelectedColor) const
{
  // Reading counterpart of setColorAndTerminologyToDisplayableNode(). Each early return gives this
  // transparent colour and leaves the caller's metadata unchanged, since it is cleared only once
  // the display node has been found.
  const QColor transparentBlack(0, 0, 0, 0);
  if (!displayColorReadable(itemID, Q_FUNC_INFO))
  {
    return transparentBlack;
  }
  // Needs no null test: displayColorReadable() has just returned true, which includes this check.
  vtkKSDLSubjectHierarchyNode* shNode = qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
  vtkKSDLDisplayableNode* displayableNode = vtkKSDLDisplayableNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (!displayableNode)
  {
    qCritical("%s: Unable to find node for subject hierarchy item %s", Q_FUNC_INFO,
      shNode->GetItemName(itemID).c_str());
    return transparentBlack;
  }
  vtkKSDLDisplayNode* displayNode = displayableNode->GetDisplayNode();
  if (!displayNode)
  {
    // Not logged, unlike the missing node above: a displayable node may have no display node yet.
    return transparentBlack;
  }
  // Absent means the default: names do not follow the terminology, colours do.
  auto flag = [displayableNode](const char* attribute, bool absent) {
    const char* text = displayableNode->GetAttribute(attribute);
    if (!text)
    {
      return absent;
    }
    // Empty text, "0" and "false" in any letter case count as off after trimming, anything else as
    // on. So " False " is off while "1" and "no" are on. An attribute that is not set takes the
    // caller's default instead.
    const QString value = QString::fromUtf8(text).trimmed();
    return !(value.isEmpty() || value == "0" || value.compare("false", Qt::CaseInsensitive) == 0);
  };
  // From here on five values are filled in, each with its flag, even if the text is empty. Color
  // and HasColor are not set, because the colour is the return value.
  terminologyMetadata.clear();
  terminologyMetadata.TerminologyEntry =
    QString::fromStdString(vtkTarnelTerminologiesModuleLogic::GetTerminologyEntryAsString(displayableNode));
  terminologyMetadata.HasTerminologyEntry = true;
  terminologyMetadata.DefaultTerminologyEntry =
    QString::fromStdString(vtkTarnelTerminologiesModuleLogic::GetDefaultTerminologyEntryAsString(displayableNode));
  terminologyMetadata.HasDefaultTerminologyEntry = true;
  terminologyMetadata.Name = QString::fromUtf8(displayableNode->GetName() ? displayableNode->GetName() : "");
  terminologyMetadata.HasName = true;
  terminologyMetadata.NameAutoGenerated = flag("Terminologies.AutoUpdateNodeName", false);
  terminologyMetadata.HasNameAutoGenerated = true;
  terminologyMetadata.ColorAutoGenerated = flag("Terminologies.AutoUpdateNodeColor", true);
  terminologyMetadata.HasColorAutoGenerated = true;
  const double* color = useSelectedColor ? displayNode->GetSelectedColor() : displayNode->GetColor();
  return QColor::fromRgbF(color[0], color[1], color[2], 1.0);
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyAbstractPlugin::itemContextMenuActions() const
{
  // The five action lists are empty here, so hideAllContextMenuActions() has nothing to hide
  // unless a plug-in provides its own lists.
  return QList<QAction*>();
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyAbstractPlugin::sceneContextMenuActions() const
{
  return QList<QAction*>();
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyAbstractPlugin::visibilityContextMenuActions() const
{
  return QList<QAction*>();
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyAbstractPlugin::transformContextMenuActions() const
{
  return QList<QAction*>();
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyAbstractPlugin::viewContextMenuActions() const
{
  return QList<QAction*>();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyAbstractPlugin::showContextMenuActionsForItem(vtkIdType itemID)
{
  // Shows no action. A plug-in that adds actions makes the fitting ones visible in its own
  // version, after hideAllContextMenuActions() has hidden them.
  Q_UNUSED(itemID);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyAbstractPlugin::showVisibilityContextMenuActionsForItem(vtkIdType itemID)
{
  Q_UNUSED(itemID);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyAbstractPlugin::showTransformContextMenuActionsForItem(vtkIdType itemID)
{
  Q_UNUSED(itemID);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyAbstractPlugin::showViewContextMenuActionsForItem(vtkIdType itemID, QVariantMap eventData)
{
  Q_UNUSED(itemID);
  Q_UNUSED(eventData);
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyAbstractPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node,
  vtkIdType parentItemID) const
{
  Q_UNUSED(node);
  Q_UNUSED(parentItemID);
  return 0.0;
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyAbstractPlugin::addNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID)
{
  if (!node)
  {
    qCritical("%s: Invalid node to add", Q_FUNC_INFO);
    return false;
  }
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return false;
  }
  // No parent given means top level: the item goes directly under the scene item.
  if (parentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    parentItemID = shNode->GetSceneItemID();
  }
  // Hands over m_Name, the same text isThisPluginOwnerOfItem() compares with. The temporary byte
  // array behind constData() lives until the end of this statement, long enough for the call.
  const vtkIdType itemID = shNode->CreateItem(parentItemID, node, this->m_Name.toUtf8().constData());
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Failed to add subject hierarchy item for data node %s", Q_FUNC_INFO,
      node->GetName() ? node->GetName() : "");
    return false;
  }
  return true;
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyAbstractPlugin::canReparentItemInsideSubjectHierarchy(vtkIdType itemID,
  vtkIdType parentItemID) const
{
  Q_UNUSED(itemID);
  Q_UNUSED(parentItemID);
  return 0.0;
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyAbstractPlugin::reparentItemInsideSubjectHierarchy(vtkIdType itemID, vtkIdType parentItemID)
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return false;
  }
  // Returns the node's own verdict on the move; no check of the two IDs is made before.
  return shNode->SetItemParent(itemID, parentItemID, true);
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyAbstractPlugin::showItemInView(vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode,
  vtkIdList* allItemsToShow)
{
  Q_UNUSED(allItemsToShow);
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return false;
  }
  vtkKSDLDisplayableNode* displayableNode = vtkKSDLDisplayableNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (!displayableNode)
  {
    return false;
  }
  // Has to come before GetDisplayNode(), so that a node which has never been displayed gets its
  // display nodes first.
  displayableNode->CreateDefaultDisplayNodes();
  vtkKSDLDisplayNode* displayNode = vtkKSDLDisplayNode::SafeDownCast(displayableNode->GetDisplayNode());
  // Display nodes with another show mode are refused, and nothing about their visibility is
  // changed.
  if (!displayNode || displayNode->GetShowMode() != vtkKSDLDisplayNode::ShowDefault)
  {
    return false;
  }
  // Observers see one modification.
  const int wasModifying = displayNode->StartModify();
  // With a view, the node is added to that view and keeps the views it is already listed for;
  // without one, the view list is cleared and the node is shown in 2D and 3D. Code added between
  // StartModify() and EndModify() must not return early, or the pending modification would never
  // be closed.
  if (viewNode)
  {
    // A hidden node is shown in the requested view only.
    if (!displayNode->GetVisibility())
    {
      displayNode->SetVisibility(true);
      displayNode->RemoveAllViewNodeIDs();
    }
    displayNode->AddViewNodeID(viewNode->GetID());
    // Only a fully transparent node is made opaque, since it would stay unseen otherwise. An
    // opacity of 0.3 is kept.
    if (displayNode->GetOpacity() <= 0.0)
    {
      displayNode->SetOpacity(1.0);
    }
    // The kind of view decides which flag is raised: a slice view the 2D one, a 3D view the 3D
    // one. The other flag keeps its value.
    if (vtkKSDLSliceNode::SafeDownCast(viewNode))
    {
      displayNode->SetVisibility2D(true);
    }
    if (vtkKSDLViewNode::SafeDownCast(viewNode))
    {
      displayNode->SetVisibility3D(true);
    }
  }
  else
  {
    displayNode->RemoveAllViewNodeIDs();
    displayNode->SetVisibility(true);
    if (displayNode->GetOpacity() <= 0.0)
    {
      displayNode->SetOpacity(1.0);
    }
    displayNode->SetVisibility2D(true);
    displayNode->SetVisibility3D(true);
  }
  displayNode->EndModify(wasModifying);
  return true;
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleWidget* qTarnelSubjectHierarchyAbstractPlugin::switchToModule(QString moduleName)
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelModuleManager* moduleManager = app ? app->moduleManager() : nullptr;
  qTarnelAbstractModule* module =
    moduleManager ? qobject_cast<qTarnelAbstractModule*>(moduleManager->module(moduleName)) : nullptr;
  if (!module)
  {
    qCritical("%s: Module with name '%s' not found", Q_FUNC_INFO, qPrintable(moduleName));
    return nullptr;
  }
  // The panel exists before the module is shown.
  qTarnelAbstractModuleRepresentation* representation = module->widgetRepresentation();
  // A module without an action is not switched to, but its panel is still returned.
  if (QAction* action = module->action())
  {
    action->trigger();
  }
  // Null when the module has no representation or when that is not a module widget; the switch has
  // then taken place all the same.
  return dynamic_cast<qTarnelAbstractModuleWidget*>(representation);
}

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyAbstractPlugin::name() const
{
  // An empty name is logged but still returned, so callers get a string in any case.
  if (this->m_Name.isEmpty())
  {
    qCritical("%s: Empty plugin name", Q_FUNC_INFO);
  }
  return this->m_Name;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyAbstractPlugin::setName(QString name)
{
  Q_UNUSED(name);
  // The name never changes after construction: items refer to their plug-in by this text, and a
  // later change would cut the plug-in off from the items it owns. The call therefore only logs.
  qCritical("%s: Cannot set plugin name by method, only in constructor", Q_FUNC_INFO);
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyAbstractPlugin::applyParentHiddenEffect(const QIcon& icon)
{
  // Returns a copy of the icon, faded to 35 % opacity with an opaque arrow on top. Null icons are
  // returned early, as there is nothing to paint.
  if (icon.isNull())
  {
    return icon;
  }
  const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
  // An icon may list no sizes; 16 x 16 is then assumed.
  const QSize baseSize = sizes.isEmpty() ? QSize(16, 16) : sizes.first();
  // Painted at twice the logical size or more, so the small arrow stays sharp. A 16 x 16 icon on a
  // screen with ratio 1 gives a 32 x 32 pixmap.
  const qreal scale = qMax<qreal>(2.0, qApp ? qApp->devicePixelRatio() : 1.0);
  const QSize size(static_cast<int>(std::round(baseSize.width() * scale)),
    static_cast<int>(std::round(baseSize.height() * scale)));

  const QPixmap source = icon.pixmap(size, QIcon::Normal, QIcon::Off);
  QPixmap result(size);
  result.fill(Qt::transparent);
  QPainter painter(&result);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setOpacity(0.35);
  // The whole source is stretched over the target, because QIcon may return a pixmap smaller than
  // the size asked for.
  painter.drawPixmap(QRectF(0, 0, size.width(), size.height()), source, QRectF(source.rect()));
  painter.setOpacity(1.0);

  // A small arrow pointing up, in the lower right corner.
  const double d0 = 0.42 * size.width();
  // For a width of 32 and a scale of 2, the arrow's box d0 is 13.44, the margin 0.672 and the
  // arrow itself d = 12.096. It starts at ox = 32 - 13.44 - 2 + 0.672 = 17.232 and ends at 29.328,
  // which leaves a gap to the icon's edge. The head takes the upper 55 % of d, and the shaft is 35
  // % of d wide, centred.
  const double margin = 0.05 * d0;
  const double d = d0 - 2 * margin;
  const double ox = size.width() - d0 - scale + margin;
  const double oy = size.height() - d0 - scale + margin;
  QPolygonF arrow;
  arrow << QPointF(ox + d / 2, oy) << QPointF(ox + d, oy + 0.55 * d) << QPointF(ox + 0.675 * d, oy + 0.55 * d)
        << QPointF(ox + 0.675 * d, oy + d) << QPointF(ox + 0.325 * d, oy + d) << QPointF(ox + 0.325 * d, oy + 0.55 * d)
        << QPointF(ox, oy + 0.55 * d);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QBrush(QColor(60, 60, 60, 255), Qt::SolidPattern));
  painter.drawPolygon(arrow, Qt::OddEvenFill);
  painter.end();

  // Set only after painting: a painter on a pixmap with a ratio works in logical units, and the
  // pixel coordinates above would then be scaled again. With it, the 32 x 32 pixmap is shown as 16
  // x 16.
  result.setDevicePixelRatio(scale);
  return QIcon(result);
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyAbstractPlugin::isThisPluginOwnerOfItem(vtkIdType itemID) const
{
  vtkKSDLSubjectHierarchyNode* shNode = subjectHierarchyNode(Q_FUNC_INFO);
  if (!shNode)
  {
    return false;
  }
  // Ownership is an exact, case-sensitive match of names, compared as UTF-8 bytes. Without a
  // hierarchy node the answer is false.
  return shNode->GetItemOwnerPluginName(itemID) == std::string(this->m_Name.toUtf8().constData());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyAbstractPlugin::hideAllContextMenuActions() const
{
  // Gathers the scene, item, transform, visibility and view actions into one list and hides them.
  // Null entries are skipped. An action missing from these lists is not reached here and would
  // stay visible from an earlier menu.
  QList<QAction*> actions;
  actions << this->sceneContextMenuActions() << this->itemContextMenuActions() << this->transformContextMenuActions()
          << this->visibilityContextMenuActions() << this->viewContextMenuActions();
  for (QAction* action : actions)
  {
    if (action)
    {
      action->setVisible(false);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(QAction* action, int section, int weight,
  double weightAdjustment)
{
  if (!action)
  {
    qWarning("%s failed: invalid action", Q_FUNC_INFO);
    return;
  }
  // Packs the three numbers into one sort key in the action's "section" property. Section 2,
  // weight 5 and adjustment 3 give 2 + 0.05 + 0.0003 = 2.0503. To keep the levels apart, the
  // weight has to stay below 100, where it would reach the next section, and the adjustment below
  // 100, where it would equal one step of weight.
  action->setProperty("section", section + weight * 0.01 + weightAdjustment * 0.0001);
}
