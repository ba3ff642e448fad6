/*
 * Filters the rows of a qKSDLSceneModel by node. filterAcceptsRow() finds the row's node and asks
 * filterAcceptsNode(), which runs the rules in a fixed order: overall mode, ID lists, hidden flag,
 * affiliation, node type, attribute. A firm verdict settles the row, while a provisional
 * acceptance still has to pass Qt's own text filter. Setters refilter when a value changes, and
 * nodes that reach an attribute rule are observed so that their later changes refilter too.
 */
#include "qKSDLSortFilterProxyModel.h"
#include "qKSDLSceneModel.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <QStandardItem>

#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>

class qKSDLSortFilterProxyModelPrivate
{
public:
  QStringList NodeTypes;
  bool ShowHidden = false;
  QStringList ShowHiddenForTypes;
  bool ShowChildNodeTypes = true;
  QStringList HideChildNodeTypes;
  // When an ID is in both lists, HiddenNodeIDs wins because it is checked first.
  QStringList HiddenNodeIDs;
  QStringList VisibleNodeIDs;
  QString HideNodesUnaffiliatedWithNodeID;
  typedef QPair<QString, QVariant> AttributeType;
  // Keyed by node type with one name and value pair each, so a second attribute for the same type
  // replaces the first.
  QHash<QString, AttributeType> Attributes;
  qKSDLSortFilterProxyModel::FilterType Filter = qKSDLSortFilterProxyModel::UseFilters;
  /// Nodes whose modified event re-runs the filter (connected once each).
  QSet<vtkKSDLNode*> InvalidatingNodes;
};

//-----------------------------------------------------------------------------
qKSDLSortFilterProxyModel::qKSDLSortFilterProxyModel(QObject* vparent)
  : QSortFilterProxyModel(vparent)
  , d_ptr(new qKSDLSortFilterProxyModelPrivate)
{
  this->setDynamicSortFilter(true);
  // Affects only the inherited text filter, which is consulted for provisionally accepted nodes.
  this->setFilterCaseSensitivity(Qt::CaseInsensitive);
}

//-----------------------------------------------------------------------------
qKSDLSortFilterProxyModel::~qKSDLSortFilterProxyModel()
{
  this->qvtkDisconnectAll();
}

//-----------------------------------------------------------------------------
qKSDLSceneModel* qKSDLSortFilterProxyModel::sceneModel() const
{
  return qobject_cast<qKSDLSceneModel*>(this->sourceModel());
}

vtkKSDLScene* qKSDLSortFilterProxyModel::ksdlScene() const
{
  qKSDLSceneModel* model = this->sceneModel();
  return model ? model->ksdlScene() : nullptr;
}

QModelIndex qKSDLSortFilterProxyModel::ksdlSceneIndex() const
{
  qKSDLSceneModel* model = this->sceneModel();
  return model ? this->mapFromSource(model->ksdlSceneIndex()) : QModelIndex();
}

vtkKSDLNode* qKSDLSortFilterProxyModel::ksdlNodeFromIndex(const QModelIndex& proxyIndex) const
{
  qKSDLSceneModel* model = this->sceneModel();
  if (!model || !proxyIndex.isValid())
  {
    return nullptr;
  }
  return model->ksdlNodeFromIndex(this->mapToSource(proxyIndex));
}

QModelIndex qKSDLSortFilterProxyModel::indexFromKSDLNode(vtkKSDLNode* node, int column) const
{
  qKSDLSceneModel* model = this->sceneModel();
  // A node that is filtered out has no proxy row, so the result is then an invalid index, just as
  // it is without a scene model.
  return model ? this->mapFromSource(model->indexFromNode(node, column)) : QModelIndex();
}

QStandardItem* qKSDLSortFilterProxyModel::sourceItem(const QModelIndex& sourceIndex) const
{
  qKSDLSceneModel* model = this->sceneModel();
  if (!model)
  {
    return nullptr;
  }
  return sourceIndex.isValid() ? model->itemFromIndex(sourceIndex) : model->invisibleRootItem();
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterProxyModel::addAttribute(const QString& nodeType, const QString& attributeName,
  const QVariant& attributeValue)
{
  Q_D(qKSDLSortFilterProxyModel);
  // The type has to be in NodeTypes already, so call setNodeTypes() before this; otherwise the
  // attribute is dropped.
  if (!d->NodeTypes.contains(nodeType))
  {
    return;
  }
  auto it = d->Attributes.find(nodeType);
  if (it != d->Attributes.end() && it->first == attributeName && it->second == attributeValue)
  {
    return;
  }
  d->Attributes[nodeType] = qKSDLSortFilterProxyModelPrivate::AttributeType(attributeName, attributeValue);
  this->invalidateFilter();
}

void qKSDLSortFilterProxyModel::removeAttribute(const QString& nodeType, const QString& attributeName)
{
  Q_D(qKSDLSortFilterProxyModel);
  auto it = d->Attributes.find(nodeType);
  if (!d->NodeTypes.contains(nodeType) || it == d->Attributes.end() || it->first != attributeName)
  {
    return;
  }
  d->Attributes.erase(it);
  this->invalidateFilter();
}

QVariant qKSDLSortFilterProxyModel::attributeFilter(const QString& nodeType, const QString& attributeName) const
{
  Q_D(const qKSDLSortFilterProxyModel);
  Q_UNUSED(attributeName);
  return d->Attributes.value(nodeType).second;
}

//-----------------------------------------------------------------------------
#define QKSDL_PROXY_SETTER(setter, type, member)     \
  void qKSDLSortFilterProxyModel::setter(type value) \
  {                                                  \
    Q_D(qKSDLSortFilterProxyModel);                  \
    if (d->member == value)                          \
    {                                                \
      return;                                        \
    }                                                \
    d->member = value;                               \
    this->invalidateFilter();                        \
  }

// Each line expands to a setter that refilters only on a real change. List comparison respects
// order, so a reordered list counts as a change; for NodeTypes the order does matter, as the first
// match picks the attribute rule.
QKSDL_PROXY_SETTER(setNodeTypes, const QStringList&, NodeTypes)
QKSDL_PROXY_SETTER(setShowHidden, bool, ShowHidden)
QKSDL_PROXY_SETTER(setShowHiddenForTypes, const QStringList&, ShowHiddenForTypes)
QKSDL_PROXY_SETTER(setShowChildNodeTypes, bool, ShowChildNodeTypes)
QKSDL_PROXY_SETTER(setHideChildNodeTypes, const QStringList&, HideChildNodeTypes)
QKSDL_PROXY_SETTER(setFilterType, FilterType, Filter)
QKSDL_PROXY_SETTER(setHiddenNodeIDs, const QStringList&, HiddenNodeIDs)
QKSDL_PROXY_SETTER(setVisibleNodeIDs, const QStringList&, VisibleNodeIDs)
QKSDL_PROXY_SETTER(setHideNodesUnaffiliatedWithNodeID, const QString&, HideNodesUnaffiliatedWithNodeID)

QStringList qKSDLSortFilterProxyModel::nodeTypes() const
{
  return d_func()->NodeTypes;
}
bool qKSDLSortFilterProxyModel::showHidden() const
{
  return d_func()->ShowHidden;
}
QStringList qKSDLSortFilterProxyModel::showHiddenForTypes() const
{
  return d_func()->ShowHiddenForTypes;
}
bool qKSDLSortFilterProxyModel::showChildNodeTypes() const
{
  return d_func()->ShowChildNodeTypes;
}
QStringList qKSDLSortFilterProxyModel::hideChildNodeTypes() const
{
  return d_func()->HideChildNodeTypes;
}
qKSDLSortFilterProxyModel::FilterType qKSDLSortFilterProxyModel::filterType() const
{
  return d_func()->Filter;
}
bool qKSDLSortFilterProxyModel::showAll() const
{
  return d_func()->Filter == ShowAll;
}
bool qKSDLSortFilterProxyModel::hideAll() const
{
  return d_func()->Filter == HideAll;
}
QStringList qKSDLSortFilterProxyModel::hiddenNodeIDs() const
{
  return d_func()->HiddenNodeIDs;
}
QStringList qKSDLSortFilterProxyModel::visibleNodeIDs() const
{
  return d_func()->VisibleNodeIDs;
}
QString qKSDLSortFilterProxyModel::hideNodesUnaffiliatedWithNodeID() const
{
  return d_func()->HideNodesUnaffiliatedWithNodeID;
}

void qKSDLSortFilterProxyModel::setShowAll(bool show)
{
  // Passing false leaves HideAll in place, since showAll() is already false then. Only when
  // leaving ShowAll does the mode go back to UseFilters.
  if (show == this->showAll())
  {
    return;
  }
  this->setFilterType(show ? ShowAll : UseFilters);
}

void qKSDLSortFilterProxyModel::setHideAll(bool hide)
{
  if (hide == this->hideAll())
  {
    return;
  }
  this->setFilterType(hide ? HideAll : UseFilters);
}

//-----------------------------------------------------------------------------
bool qKSDLSortFilterProxyModel::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
  qKSDLSceneModel* model = this->sceneModel();
  if (!model)
  {
    return false;
  }
  QStandardItem* parentItem = this->sourceItem(source_parent);
  if (!parentItem)
  {
    return false;
  }
  QStandardItem* item = nullptr;
  for (int column = 0; column < parentItem->columnCount() && !item; ++column)
  {
    item = parentItem->child(source_row, column);
  }
  if (!item)
  {
    return false;
  }
  vtkKSDLNode* node = model->ksdlNodeFromItem(item);
  const NodeAcceptance nodeAcceptance = this->filterAcceptsNode(node);
  bool acceptRow = (nodeAcceptance == Accept);
  // Only this verdict consults Qt's text filter. Accept skips it, so a node listed in
  // VisibleNodeIDs shows whatever the text is, and both rejections leave the row hidden.
  if (nodeAcceptance == AcceptProvisionally)
  {
    acceptRow = this->Superclass::filterAcceptsRow(source_row, source_parent);
  }
  // A provisionally rejected node is observed as well, although its row is hidden; only a firm
  // Reject leaves it out.
  if (node && nodeAcceptance != Reject && model->listenNodeModifiedEvent() == qKSDLSceneModel::OnlyVisibleNodes)
  {
    model->observeNode(node);
  }
  return acceptRow;
}

//-----------------------------------------------------------------------------
qKSDLSortFilterProxyModel::NodeAcceptance qKSDLSortFilterProxyModel::filterAcceptsNode(vtkKSDLNode* node) const
{
  Q_D(const qKSDLSortFilterProxyModel);
  // Comes before the mode check, so rows without a node, or whose node has no ID, pass even under
  // HideAll.
  if (!node || !node->GetID())
  {
    return Accept;
  }
  if (d->Filter != UseFilters)
  {
    return d->Filter == HideAll ? Reject : Accept;
  }
  const QString nodeID = QString::fromUtf8(node->GetID());
  if (d->HiddenNodeIDs.contains(nodeID))
  {
    return Reject;
  }
  // Accepting here skips every rule below, including the hidden flag and the node types.
  if (d->VisibleNodeIDs.contains(nodeID))
  {
    return Accept;
  }
  if (!d->ShowHidden && node->GetHideFromEditors())
  {
    bool shown = false;
    for (const QString& type : d->ShowHiddenForTypes)
    {
      // IsA() also matches subclasses, so naming a base type reveals the hidden nodes of all types
      // derived from it.
      if (node->IsA(type.toUtf8().constData()))
      {
        shown = true;
        break;
      }
    }
    if (!shown)
    {
      return Reject;
    }
  }
  if (!d->HideNodesUnaffiliatedWithNodeID.isEmpty())
  {
    vtkKSDLScene* scene = this->ksdlScene();
    vtkKSDLNode* theNode =
      scene ? scene->GetNodeByID(d->HideNodesUnaffiliatedWithNodeID.toUtf8().constData()) : nullptr;
    qKSDLSceneModel* model = this->sceneModel();
    // If the ID names no node in the scene, nothing can be affiliated with it and each node that
    // gets this far is rejected.
    if (!theNode || !model || !model->isAffiliatedNode(node, theNode))
    {
      return Reject;
    }
  }
  if (d->NodeTypes.isEmpty())
  {
    return AcceptProvisionally;
  }
  QString matchedType;
  bool matched = false;
  // The first type that matches is kept, and only its attribute rule applies; a node fitting two
  // listed types is judged by the earlier one.
  for (const QString& nodeType : d->NodeTypes)
  {
    const QByteArray type = nodeType.toUtf8();
    if (!node->IsA(type.constData()))
    {
      continue;
    }
    // Without child types the class name must be equal: a subclass passes IsA() but is skipped
    // here, and a later entry may still name it exactly.
    if (!d->ShowChildNodeTypes && nodeType != QString::fromUtf8(node->GetClassName()))
    {
      continue;
    }
    matchedType = nodeType;
    matched = true;
    break;
  }
  if (!matched)
  {
    return Reject;
  }
  if (d->ShowChildNodeTypes)
  {
    // Removes branches from an accepted family: with vtkKSDLNode listed and vtkKSDLHierarchyNode
    // in this list, hierarchy nodes and their subclasses are rejected while other nodes go on.
    for (const QString& hiddenType : d->HideChildNodeTypes)
    {
      if (node->IsA(hiddenType.toUtf8().constData()))
      {
        return Reject;
      }
    }
  }
  auto attribute = d->Attributes.constFind(matchedType);
  if (attribute == d->Attributes.constEnd())
  {
    return AcceptProvisionally;
  }
  // The filter is const in Qt's interface, yet the first visit of a node has to record it and
  // connect to it. The set keeps repeated filter runs from adding further connections.
  qKSDLSortFilterProxyModel* self = const_cast<qKSDLSortFilterProxyModel*>(this);
  if (!d->InvalidatingNodes.contains(node))
  {
    self->d_func()->InvalidatingNodes.insert(node);
    self->qvtkConnect(node, vtkCommand::ModifiedEvent, self, SLOT(invalidate()));
    // Without this the set would keep the address of a deleted node, and a new node allocated
    // there would be taken for connected and never observed.
    self->qvtkConnect(node, vtkCommand::DeleteEvent, self, SLOT(forgetDeletedNode(vtkObject*)));
  }
  const char* value = node->GetAttribute(attribute->first.toUtf8().constData());
  if (!value)
  {
    return RejectProvisionally;
  }
  // A null filter value means that having the attribute is enough, whatever it holds.
  if (attribute->second.isNull())
  {
    return AcceptProvisionally;
  }
  // Both sides are compared as text: a filter value of 1 matches the attribute "1", whereas true
  // becomes "true" and does not.
  return attribute->second.toString() == QString::fromUtf8(value) ? AcceptProvisionally : RejectProvisionally;
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterProxyModel::forgetDeletedNode(vtkObject* node)
{
  Q_D(qKSDLSortFilterProxyModel);
  // The pointer serves only as a set key; nothing is read from the node while it is being deleted.
  d->InvalidatingNodes.remove(static_cast<vtkKSDLNode*>(node));
}
