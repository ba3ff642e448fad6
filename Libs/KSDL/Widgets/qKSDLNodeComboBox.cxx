/*
 * Implements a node selector: a combo box that lists the scene nodes of chosen types between an
 * optional none entry and a block of action entries. The rows come from a scene model, through any
 * proxies the caller supplies, and a sort and filter proxy that init() puts on top. Row numbers
 * therefore count the none entry and the actions too, and nodes are found from rows by the node ID
 * kept in the model. Clicks on action entries go to activateExtraItem(), changes of the current
 * row to emitCurrentNodeChanged(). A selection requested without a scene waits for setKSDLScene().
 */
#include "qKSDLNodeComboBox_p.h"

#include "qKSDLNodeComboBoxDelegate.h"
#include "qKSDLNodeComboBoxMenuDelegate.h"
#include "qKSDLNodeFactory.h"
#include "qKSDLSceneModel.h"
#include "qKSDLSortFilterProxyModel.h"

#include <ctkComboBox.h>

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QListView>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>

#include <vtkKSDLEventIds.h>
#include <vtkKSDLInteractionNode.h>

//-----------------------------------------------------------------------------
qKSDLNodeComboBoxPrivate::qKSDLNodeComboBoxPrivate(qKSDLNodeComboBox& object)
  : q_ptr(&object)
{
  // editCurrentNode() looks for the interaction node under this tag; an empty tag turns that
  // lookup off.
  this->InteractionNodeSingletonTag = "Singleton";
  this->NoneDisplay = qKSDLNodeComboBox::tr("None");
  this->CallBack = vtkSmartPointer<vtkCallbackCommand>::New();
}

//-----------------------------------------------------------------------------
qKSDLNodeComboBoxPrivate::~qKSDLNodeComboBoxPrivate()
{
  // CallBack carries a raw pointer to this object as its client data, so a scene that outlives the
  // selector has to drop the observer before that pointer dangles.
  if (this->KSDLScene)
  {
    this->KSDLScene->RemoveObserver(this->CallBack);
  }
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxPrivate::init(QAbstractItemModel* model)
{
  Q_Q(qKSDLNodeComboBox);
  q->setLayout(new QHBoxLayout);
  q->layout()->setContentsMargins(0, 0, 0, 0);
  q->setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed, QSizePolicy::ComboBox));

  if (this->ComboBox == nullptr)
  {
    ctkComboBox* comboBox = new ctkComboBox(q);
    comboBox->setElideMode(Qt::ElideMiddle);
    q->setComboBox(comboBox);
  }
  else
  {
    // A box stored beforehand is taken out of the member first. setComboBox() returns at once when
    // given the box it already holds, and the layout, model and signal connections would then
    // never be set up.
    QComboBox* comboBox = this->ComboBox;
    this->ComboBox = nullptr;
    q->setComboBox(comboBox);
  }

  this->KSDLNodeFactory = new qKSDLNodeFactory(q);

  // With proxy A over proxy B over the scene model, the loop steps through A and B and stops at
  // the scene model, which is no proxy. A proxy without a source ends the walk as well, and the
  // cast below then yields null.
  QAbstractItemModel* rootModel = model;
  while (QAbstractProxyModel* proxyModel = qobject_cast<QAbstractProxyModel*>(rootModel))
  {
    if (!proxyModel->sourceModel())
    {
      break;
    }
    rootModel = proxyModel->sourceModel();
  }
  // Looked up once and kept. While it is null, updateNoneItem(), updateActionItems() and
  // setKSDLScene() return without doing anything.
  this->KSDLSceneModel = qobject_cast<qKSDLSceneModel*>(rootModel);
  if (!this->KSDLSceneModel)
  {
    qWarning() << "qKSDLNodeComboBox: the given model does not end in a scene model; the selector cannot list nodes";
  }
  this->updateNoneItem(false);
  this->updateActionItems(false);

  // Child of the selector and not of the combo box, so the proxy survives when setComboBox()
  // deletes the old box.
  qKSDLSortFilterProxyModel* sortFilterModel = new qKSDLSortFilterProxyModel(q);
  // Nothing is listed until node types are set.
  sortFilterModel->setHideAll(true);
  // Records that the hiding is due to missing node types, which lets setNodeTypes() lift it once a
  // type is given.
  this->HidingForNoNodeTypes = true;
  sortFilterModel->setSourceModel(model);
  this->setModel(sortFilterModel);

  this->updateDefaultText();

  // Has to be in place before setKSDLScene() registers CallBack with a scene, because
  // onKSDLSceneEvent() ignores events that arrive without client data.
  this->CallBack->SetClientData(this);
  this->CallBack->SetCallback(qKSDLNodeComboBoxPrivate::onKSDLSceneEvent);

  // A model given by the caller may already have a scene, so the enabled state is derived from it
  // and not simply set to false.
  q->setEnabled(q->ksdlScene() != nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxPrivate::onKSDLSceneEvent(vtkObject* caller, unsigned long event, void* clientData,
  void* callData)
{
  Q_UNUSED(caller);
  Q_UNUSED(callData);
  // The callback is a plain function without an object of its own; the private object travels as
  // the client data set in init().
  qKSDLNodeComboBoxPrivate* self = reinterpret_cast<qKSDLNodeComboBoxPrivate*>(clientData);
  if (!self || event != vtkKSDL::SceneNodeClassRegisteredEvent)
  {
    return;
  }
  // A newly registered class can bring a display name, so everything built from nodeTypeLabel() is
  // made anew.
  self->updateDefaultText();
  self->updateNoneItem();
  self->updateActionItems();
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxPrivate::setModel(QAbstractItemModel* model)
{
  Q_Q(qKSDLNodeComboBox);
  // Null on the first setComboBox() call from init(), when no box and hence no model exists yet;
  // init() sets the real model later.
  if (model == nullptr)
  {
    return;
  }
  if (this->ComboBox->model() != model)
  {
    this->ComboBox->setModel(model);
  }
  // setComboBox() passes the same model in again for a replacement box. Without UniqueConnection
  // each inserted node would then be announced twice.
  q->connect(model, SIGNAL(rowsInserted(QModelIndex, int, int)), q, SLOT(emitNodesAdded(QModelIndex, int, int)),
    Qt::UniqueConnection);
  // Bound to the signal sent before removal, as the rows must still exist for their node IDs to be
  // read.
  q->connect(model, SIGNAL(rowsAboutToBeRemoved(QModelIndex, int, int)), q,
    SLOT(emitNodesAboutToBeRemoved(QModelIndex, int, int)), Qt::UniqueConnection);
  // After a removal, a reset or a new layout the current row may no longer stand for a node, so
  // all three lead to the same check.
  q->connect(model, SIGNAL(rowsRemoved(QModelIndex, int, int)), q, SLOT(refreshIfCurrentNodeHidden()),
    Qt::UniqueConnection);
  q->connect(model, SIGNAL(modelReset()), q, SLOT(refreshIfCurrentNodeHidden()), Qt::UniqueConnection);
  q->connect(model, SIGNAL(layoutChanged()), q, SLOT(refreshIfCurrentNodeHidden()), Qt::UniqueConnection);
}

//-----------------------------------------------------------------------------
vtkKSDLNode* qKSDLNodeComboBoxPrivate::ksdlNode(int row) const
{
  // A list view shows the children of one root, so the row counts below rootModelIndex(). Other
  // views, such as a tree, can show several levels, and there the row counts among the siblings of
  // the view's current index. Row -1 makes an invalid index and so a null node.
  QModelIndex index;
  if (qobject_cast<QListView*>(this->ComboBox->view()))
  {
    const QModelIndex rootIndex = this->ComboBox->rootModelIndex();
    index = this->ComboBox->model()->index(row, this->ComboBox->modelColumn(), rootIndex);
  }
  else
  {
    index = this->ComboBox->view()->currentIndex();
    index = this->ComboBox->model()->index(row, this->ComboBox->modelColumn(), index.parent());
  }
  return this->ksdlNodeFromIndex(index);
}

//-----------------------------------------------------------------------------
vtkKSDLNode* qKSDLNodeComboBoxPrivate::ksdlNodeFromIndex(const QModelIndex& index) const
{
  Q_Q(const qKSDLNodeComboBox);
  // An invalid index or a row without a node ID gives an empty string, and the result is null.
  // Callers rely on this to tell node rows from the other entries.
  const QString nodeID = index.data(qKSDLSceneModel::NodeIDRole).toString();
  vtkKSDLScene* scene = q->ksdlScene();
  if (nodeID.isEmpty() || !scene)
  {
    return nullptr;
  }
  return scene->GetNodeByID(nodeID.toUtf8().constData());
}

//-----------------------------------------------------------------------------
QModelIndex qKSDLNodeComboBoxPrivate::indexFromNodeID(const QString& nodeID) const
{
  QAbstractItemModel* model = this->ComboBox->model();
  // An empty ID stands for no node; it must not go on to the search below, where it would be
  // compared with the rows like a real ID.
  if (!model || nodeID.isEmpty())
  {
    return QModelIndex();
  }
  // The scene model's index cache finds the row directly; the recursive
  // search is the fallback.
  if (qKSDLSortFilterProxyModel* proxy = qobject_cast<qKSDLSortFilterProxyModel*>(model))
  {
    vtkKSDLScene* scene = proxy->ksdlScene();
    vtkKSDLNode* node = scene ? scene->GetNodeByID(nodeID.toUtf8().constData()) : nullptr;
    if (node)
    {
      const QModelIndex index = proxy->indexFromKSDLNode(node, this->ComboBox->modelColumn());
      if (index.isValid())
      {
        return index;
      }
    }
  }
  // The search begins at the scene row and descends into its children; the hit count of 1 ends it
  // at the first match.
  const QModelIndexList indexes = model->match(model->index(0, 0), qKSDLSceneModel::NodeIDRole, nodeID, 1,
    Qt::MatchExactly | Qt::MatchRecursive | Qt::MatchWrap);
  return indexes.isEmpty() ? QModelIndex() : indexes.first();
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxPrivate::updateDefaultText()
{
  Q_Q(const qKSDLNodeComboBox);
  ctkComboBox* cb = qobject_cast<ctkComboBox*>(this->ComboBox);
  if (cb)
  {
    // Only the first type names the prompt: with types labelled "Model" and "Volume" the text is
    // "Select a Model". A box that is not a ctkComboBox is left as it is.
    const QStringList types = q->nodeTypes();
    const QString nodeType = types.isEmpty() ? QString() : types.first();
    cb->setDefaultText(qKSDLNodeComboBox::tr("Select a %1").arg(q->nodeTypeLabel(nodeType)));
  }
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxPrivate::updateDelegate(bool force)
{
  Q_Q(qKSDLNodeComboBox);
  // The style hint tells whether the popup looks like a menu or like a list, and each look has its
  // own delegate. Without force a delegate is replaced only if it is the counterpart of the one
  // needed, so a delegate set by a caller stays and a second call under the same style changes
  // nothing.
  QStyleOptionComboBox opt;
  opt.editable = this->ComboBox->isEditable();
  if (this->ComboBox->style()->styleHint(QStyle::SH_ComboBox_Popup, &opt, this->ComboBox))
  {
    if (force || qobject_cast<qKSDLNodeComboBoxDelegate*>(this->ComboBox->itemDelegate()))
    {
      this->ComboBox->setItemDelegate(new qKSDLNodeComboBoxMenuDelegate(q->parent(), this->ComboBox));
    }
  }
  else
  {
    if (force || qobject_cast<qKSDLNodeComboBoxMenuDelegate*>(this->ComboBox->itemDelegate()))
    {
      this->ComboBox->setItemDelegate(new qKSDLNodeComboBoxDelegate(q->parent(), this->ComboBox));
    }
  }
}

//-----------------------------------------------------------------------------
bool qKSDLNodeComboBoxPrivate::hasPostItem(const QString& name, const QString& key) const
{
  // The items below the nodes, and the user actions that become such items
  // once a scene is set. An item's key decides what picking it does, so a
  // key of the same kind is a clash as well.
  QStringList texts;
  QStringList keys;
  if (this->KSDLSceneModel)
  {
    texts = this->KSDLSceneModel->postItems(this->KSDLSceneModel->ksdlSceneItem());
    keys = this->KSDLSceneModel->postItemsData(this->KSDLSceneModel->ksdlSceneItem());
  }
  for (const QPointer<QAction>& action : this->UserMenuActions)
  {
    if (!action.isNull())
    {
      texts << action->text();
      // An action without data uses its text as key. updateActionItems(), activateExtraItem() and
      // addMenuAction() apply the same rule, and all four have to agree, or clashes are missed and
      // picks go to the wrong action.
      keys << (action->data().isValid() ? action->data().toString() : action->text());
    }
  }
  // Compared as a prefix because the built-in texts end in a type label: the name "Create new"
  // matches "Create new Model".
  for (const QString& text : texts)
  {
    if (text.startsWith(name))
    {
      return true;
    }
  }
  // The prefix covers variants of a key too: "CREATE" matches both "CREATE/Model" and
  // "CREATE_AS/Model".
  for (const QString& itemKey : keys)
  {
    if (itemKey.startsWith(key))
    {
      return true;
    }
  }
  return false;
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxPrivate::updateNoneItem(bool resetRootIndex)
{
  Q_UNUSED(resetRootIndex);
  if (!this->KSDLSceneModel)
  {
    return;
  }
  // Passed on even when empty, since that is how a disabled none entry is taken out again.
  QStringList noneItem;
  if (this->NoneEnabled)
  {
    noneItem.append(this->NoneDisplay);
  }
  if (this->KSDLSceneModel->ksdlSceneItem())
  {
    this->KSDLSceneModel->setPreItems(noneItem, this->KSDLSceneModel->ksdlSceneItem());
  }
}

//-----------------------------------------------------------------------------
QString qKSDLNodeComboBoxPrivate::nodeTypeLabelOrDefault() const
{
  Q_Q(const qKSDLNodeComboBox);
  const QStringList types = q->nodeTypes();
  // A single type can be named in the entries. With none or several, the current node could be of
  // various types, so the label is looked up for an empty type instead.
  return types.count() == 1 ? q->nodeTypeLabel(types[0]) : q->nodeTypeLabel(QString());
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxPrivate::updateActionItems(bool resetRootIndex)
{
  Q_Q(qKSDLNodeComboBox);
  Q_UNUSED(resetRootIndex);
  if (!this->KSDLSceneModel)
  {
    return;
  }
  // The two lists grow in step, as a text and its key are paired by position. With one type
  // labelled "Model" and only adding and renaming enabled, the texts are separator, "Rename
  // current Model", "Create new Model" and "Create new Model as...", with the keys SEPARATOR,
  // RENAME/Model, CREATE/Model and CREATE_AS/Model.
  QStringList extraItems;
  QStringList extraItemsData;
  // Without a scene both lists stay empty, and setting them below removes the action entries.
  if (q->ksdlScene())
  {
    const QString label = this->nodeTypeLabelOrDefault();
    bool hasUserActions = false;
    for (const QPointer<QAction>& action : this->UserMenuActions)
    {
      // A null pointer is an action that has been destroyed; such leftovers alone must not bring
      // up a separator.
      hasUserActions = hasUserActions || !action.isNull();
    }
    if (this->AddEnabled || this->RemoveEnabled || this->EditEnabled || this->RenameEnabled || hasUserActions)
    {
      extraItems.append("separator");
      extraItemsData.append("SEPARATOR");
    }
    if (this->RenameEnabled)
    {
      extraItems.append(qKSDLNodeComboBox::tr("Rename current %1").arg(label));
      extraItemsData.append("RENAME/" + label);
    }
    if (this->EditEnabled)
    {
      extraItems.append(qKSDLNodeComboBox::tr("Edit current %1").arg(label));
      extraItemsData.append("EDIT/" + label);
    }
    if (this->AddEnabled)
    {
      // Creating needs one definite type, so each type gets its own entry. The other built-in
      // entries act on the current node and appear once.
      for (const QString& nodeType : q->nodeTypes())
      {
        const QString typeLabel = q->nodeTypeLabel(nodeType);
        extraItems.append(qKSDLNodeComboBox::tr("Create new %1").arg(typeLabel));
        extraItemsData.append("CREATE/" + typeLabel);
        // Naming a node while creating it is offered only where renaming is allowed as well.
        if (this->RenameEnabled)
        {
          extraItems.append(qKSDLNodeComboBox::tr("Create new %1 as...").arg(typeLabel));
          extraItemsData.append("CREATE_AS/" + typeLabel);
        }
      }
    }
    if (this->RemoveEnabled)
    {
      extraItems.append(qKSDLNodeComboBox::tr("Delete current %1").arg(label));
      extraItemsData.append("DELETE/" + label);
    }
    for (const QPointer<QAction>& action : this->UserMenuActions)
    {
      if (action.isNull())
      {
        continue;
      }
      extraItems.append(action->text());
      extraItemsData.append(action->data().isValid() ? action->data().toString() : action->text());
    }
  }
  // Replacing the entries can move the current row, so it is remembered here and put back
  // afterwards.
  const int wasCurrentIndex = this->ComboBox->currentIndex();
  this->KSDLSceneModel->setPostItems(extraItems, this->KSDLSceneModel->ksdlSceneItem(), extraItemsData);
  this->ComboBox->setCurrentIndex(wasCurrentIndex);
  // This method runs many times for the same view; UniqueConnection keeps one click from running
  // activateExtraItem() more than once. Connecting here also covers the view of a replaced combo
  // box.
  QObject::connect(this->ComboBox->view(), SIGNAL(clicked(QModelIndex)), q, SLOT(activateExtraItem(QModelIndex)),
    Qt::UniqueConnection);
}

//-----------------------------------------------------------------------------
// qKSDLNodeComboBox
//-----------------------------------------------------------------------------
qKSDLNodeComboBox::qKSDLNodeComboBox(QWidget* parentWidget)
  : QWidget(parentWidget)
  , d_ptr(new qKSDLNodeComboBoxPrivate(*this))
{
  // init() runs in the constructor body because it calls public methods of the selector that go
  // through d_ptr, which must be set by then.
  Q_D(qKSDLNodeComboBox);
  d->init(new qKSDLSceneModel(this));
}

qKSDLNodeComboBox::qKSDLNodeComboBox(QAbstractItemModel* sceneModel, QWidget* parentWidget)
  : QWidget(parentWidget)
  , d_ptr(new qKSDLNodeComboBoxPrivate(*this))
{
  Q_D(qKSDLNodeComboBox);
  // The argument may be the scene model itself or a chain of proxies that ends in one.
  d->init(sceneModel);
}

qKSDLNodeComboBox::qKSDLNodeComboBox(qKSDLNodeComboBoxPrivate* pimpl, QWidget* parentWidget)
  : QWidget(parentWidget)
  , d_ptr(pimpl)
{
  // Works with a private object made by the caller; if that already holds a combo box, init()
  // adopts it instead of creating one.
  Q_D(qKSDLNodeComboBox);
  d->init(new qKSDLSceneModel(this));
}

qKSDLNodeComboBox::~qKSDLNodeComboBox() = default;

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::activateExtraItem(const QModelIndex& index)
{
  Q_D(qKSDLNodeComboBox);
  const QString data = this->model()->data(index, qKSDLSceneModel::ExtraItemsRole).toString();
  if (data.startsWith("CREATE"))
  {
    // The key carries the label and not the class name, so the type is found by comparing labels.
    // "CREATE_AS/Model" splits into "CREATE_AS" and "Model", and the first type whose label is
    // "Model" is created, here through createNodeAs().
    const QStringList parts = data.split("/");
    const QString label = parts.count() >= 2 ? parts[1] : QString();
    const bool createAs = data.startsWith("CREATE_AS");
    QString nodeTypeName;
    for (const QString& nodeType : this->nodeTypes())
    {
      if (this->nodeTypeLabel(nodeType) == label)
      {
        nodeTypeName = nodeType;
        break;
      }
    }
    // A label that fits none of the current types ends here, with the popup still open and no
    // signal sent.
    if (nodeTypeName.isEmpty())
    {
      return;
    }
    // Closed first, so that the popup is gone before the new node changes the rows or
    // createNodeAs() opens its dialog.
    d->ComboBox->hidePopup();
    if (createAs)
    {
      this->createNodeAs(nodeTypeName);
    }
    else
    {
      // addNode() selects the new node only if SelectNodeUponCreation is set. A node created from
      // the list is selected in either case, and nodeAddedByUserAction() follows the more general
      // nodeAddedByUser().
      vtkKSDLNode* node = this->addNode(nodeTypeName);
      if (node)
      {
        this->setCurrentNode(node);
        emit nodeAddedByUserAction(node);
      }
    }
  }
  else if (d->RemoveEnabled && data.startsWith("DELETE"))
  {
    d->ComboBox->hidePopup();
    this->removeCurrentNode();
  }
  else if (d->EditEnabled && data.startsWith("EDIT"))
  {
    d->ComboBox->hidePopup();
    this->editCurrentNode();
  }
  else if (d->RenameEnabled && data.startsWith("RENAME"))
  {
    d->ComboBox->hidePopup();
    this->renameCurrentNode();
  }
  else
  {
    // User actions come last and in the order they were added. The first whose key is a prefix of
    // the data is triggered, and the break keeps one click from starting two.
    for (const QPointer<QAction>& action : d->UserMenuActions)
    {
      if (action.isNull())
      {
        continue;
      }
      const QString key = action->data().isValid() ? action->data().toString() : action->text();
      if (data.startsWith(key))
      {
        d->ComboBox->hidePopup();
        action->trigger();
        break;
      }
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::addAttribute(const QString& nodeType, const QString& attributeName,
  const QVariant& attributeValue)
{
  Q_D(qKSDLNodeComboBox);
  // The attribute goes to the factory, for nodes created here, and to the filter, for the nodes
  // listed. Only the filter is told the node type, and only the factory gets the value as a
  // string.
  d->KSDLNodeFactory->addAttribute(attributeName, attributeValue.toString());
  if (qKSDLSortFilterProxyModel* proxy = this->sortFilterProxyModel())
  {
    proxy->addAttribute(nodeType, attributeName, attributeValue);
  }
}

void qKSDLNodeComboBox::removeAttribute(const QString& nodeType, const QString& attributeName)
{
  Q_D(qKSDLNodeComboBox);
  // Takes back both halves of addAttribute(), so that the factory and the filter stay in step.
  d->KSDLNodeFactory->removeAttribute(attributeName);
  if (qKSDLSortFilterProxyModel* proxy = this->sortFilterProxyModel())
  {
    proxy->removeAttribute(nodeType, attributeName);
  }
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::setBaseName(const QString& baseName, const QString& nodeType)
{
  Q_D(qKSDLNodeComboBox);
  if (!nodeType.isEmpty())
  {
    d->KSDLNodeFactory->setBaseName(nodeType, baseName);
    return;
  }
  const QStringList types = this->nodeTypes();
  if (types.isEmpty())
  {
    qWarning("qKSDLNodeComboBox::setBaseName failed: no node types have been set yet");
    return;
  }
  // Covers the types set at the time of the call; types passed to setNodeTypes() later do not
  // receive this name.
  for (const QString& type : types)
  {
    d->KSDLNodeFactory->setBaseName(type, baseName);
  }
}

QString qKSDLNodeComboBox::baseName(const QString& nodeType) const
{
  Q_D(const qKSDLNodeComboBox);
  if (!nodeType.isEmpty())
  {
    return d->KSDLNodeFactory->baseName(nodeType);
  }
  const QStringList types = this->nodeTypes();
  if (types.isEmpty())
  {
    qWarning("qKSDLNodeComboBox::baseName failed: no node types have been set yet");
    return QString();
  }
  // Names can differ from type to type, so the first type answers for all when none is given.
  return d->KSDLNodeFactory->baseName(types[0]);
}

//-----------------------------------------------------------------------------
vtkKSDLNode* qKSDLNodeComboBox::addNode(QString nodeType)
{
  Q_D(qKSDLNodeComboBox);
  // Whole names are compared: a class that is not listed itself is refused, even if it derives
  // from a listed one.
  if (!this->nodeTypes().contains(nodeType))
  {
    qWarning("qKSDLNodeComboBox::addNode() attempted with node type %s, which is not among the allowed node types",
      qPrintable(nodeType));
    return nullptr;
  }
  vtkKSDLNode* node = d->KSDLNodeFactory->createNode(nodeType);
  if (node)
  {
    // Selecting comes before the signal, so with the flag set the receivers of nodeAddedByUser()
    // already find the node current.
    if (d->SelectNodeUponCreation)
    {
      this->setCurrentNode(node);
    }
    emit nodeAddedByUser(node);
  }
  else
  {
    qWarning("qKSDLNodeComboBox::addNode() failed with node type %s", qPrintable(nodeType));
  }
  return node;
}

vtkKSDLNode* qKSDLNodeComboBox::addNode()
{
  // Having no types yields null without a message, while the overload with a type warns.
  if (this->nodeTypes().isEmpty())
  {
    return nullptr;
  }
  return this->addNode(this->nodeTypes()[0]);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::createNodeAs(const QString& nodeType)
{
  bool ok = false;
  const QString newName = this->getNameFromDialog(tr("Create new %1").arg(this->nodeTypeLabel(nodeType)), "", &ok);
  // Cancelling and an empty name both stop here. As the dialog comes before addNode(), there is no
  // node to remove again.
  if (!ok || newName.isEmpty())
  {
    return;
  }
  vtkKSDLNode* newNode = this->addNode(nodeType);
  if (newNode)
  {
    // nodeAddedByUser() has been sent by addNode() already, so its receivers saw the node before
    // it got this name. nodeAddedByUserAction() below is sent with the chosen name in place.
    newNode->SetName(newName.toUtf8().constData());
    this->setCurrentNode(newNode);
    emit nodeAddedByUserAction(newNode);
  }
}

//-----------------------------------------------------------------------------
QString qKSDLNodeComboBox::getNameFromDialog(const QString& title, const QString& text, bool* ok)
{
  return QInputDialog::getText(this, title, tr("New name:"), QLineEdit::Normal, text, ok);
}

//-----------------------------------------------------------------------------
vtkKSDLNode* qKSDLNodeComboBox::currentNode() const
{
  Q_D(const qKSDLNodeComboBox);
  return d->ksdlNode(d->ComboBox->currentIndex());
}

QString qKSDLNodeComboBox::currentNodeID() const
{
  vtkKSDLNode* node = this->currentNode();
  // A node may have no ID; the result is then empty, just as when no node is current.
  return (node && node->GetID()) ? QString::fromUtf8(node->GetID()) : QString();
}

QString qKSDLNodeComboBox::currentNodeId() const
{
  qWarning() << "This function is deprecated. Use currentNodeID() instead";
  return this->currentNodeID();
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::editCurrentNode()
{
  Q_D(const qKSDLNodeComboBox);
  vtkKSDLNode* node = this->currentNode();
  // Sent before the tag and the interaction node are checked, so receivers hear of the request
  // even if nothing further happens. The node is null when none is current.
  emit nodeAboutToBeEdited(node);
  if (d->InteractionNodeSingletonTag.isEmpty())
  {
    return;
  }
  vtkKSDLScene* scene = this->ksdlScene();
  vtkKSDLInteractionNode* interactionNode = vtkKSDLInteractionNode::SafeDownCast(
    scene ? scene->GetSingletonNode(d->InteractionNodeSingletonTag.toUtf8().constData(), "vtkKSDLInteractionNode")
          : nullptr);
  if (interactionNode)
  {
    interactionNode->EditNode(node);
  }
  else
  {
    qWarning() << Q_FUNC_INFO << " failed: interaction node not found with singleton tag "
               << d->InteractionNodeSingletonTag;
  }
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::emitCurrentNodeChanged()
{
  Q_D(qKSDLNodeComboBox);
  if (d->SettingScene)
  {
    return;
  }
  const int currentIndex = d->ComboBox->currentIndex();
  vtkKSDLNode* node = d->ksdlNode(currentIndex);
  // Null is reported only where it means no selection: row 0 with the none entry, row -1 without
  // it. Take a none entry and two nodes in rows 0 to 2 and a separator in row 3. Row 3 gives a
  // null node and is not 0, nodeCount() is 2, and nodeFromIndex(1) leads back to row 2.
  if (node || (d->NoneEnabled && currentIndex == 0) || (!d->NoneEnabled && currentIndex == -1))
  {
    this->emitCurrentNodeSignals(node);
  }
  else if (this->nodeCount() > 0)
  {
    // An action entry or a separator became current: fall back to the last node.
    this->setCurrentNode(this->nodeFromIndex(this->nodeCount() - 1));
  }
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::emitCurrentNodeSignals(vtkKSDLNode* node)
{
  emit currentNodeChanged(node);
  // The comparison picks the bool overload; passing the pointer itself would call the overload
  // above again.
  emit currentNodeChanged(node != nullptr);
  emit currentNodeIDChanged((node && node->GetID()) ? QString::fromUtf8(node->GetID()) : QString());
}

//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLNodeComboBox::ksdlScene() const
{
  Q_D(const qKSDLNodeComboBox);
  return d->KSDLSceneModel ? d->KSDLSceneModel->ksdlScene() : nullptr;
}

//-----------------------------------------------------------------------------
int qKSDLNodeComboBox::nodeCount() const
{
  Q_D(const qKSDLNodeComboBox);
  if (!d->KSDLSceneModel || !this->ksdlScene())
  {
    return 0;
  }
  // The box counts every row, so the extra entries are subtracted. One none entry, three nodes, a
  // separator and two actions make 7 rows; 1 entry before and 3 after the nodes leave 7 - 4 = 3.
  QStandardItem* sceneItem = d->KSDLSceneModel->ksdlSceneItem();
  const int extraItemsCount =
    d->KSDLSceneModel->preItems(sceneItem).count() + d->KSDLSceneModel->postItems(sceneItem).count();
  return d->ComboBox->count() - extraItemsCount;
}

vtkKSDLNode* qKSDLNodeComboBox::nodeFromIndex(int index) const
{
  Q_D(const qKSDLNodeComboBox);
  // Node indexes start at 0 for the first node, whatever precedes it: with the none entry in row
  // 0, index 0 reads row 1.
  return d->ksdlNode(d->NoneEnabled ? index + 1 : index);
}

vtkKSDLNode* qKSDLNodeComboBox::nodeFromIndex(const QModelIndex& index) const
{
  Q_D(const qKSDLNodeComboBox);
  return d->ksdlNodeFromIndex(index);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::removeCurrentNode()
{
  vtkKSDLScene* scene = this->ksdlScene();
  vtkKSDLNode* node = this->currentNode();
  if (!scene || !node)
  {
    return;
  }
  // The combo box is not touched here; the row goes when the model follows the scene, and
  // refreshIfCurrentNodeHidden() then checks the selection.
  scene->RemoveNode(node);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::renameCurrentNode()
{
  vtkKSDLNode* node = this->currentNode();
  if (!node)
  {
    return;
  }
  bool ok = false;
  // The title uses the class of the node itself, which is more exact than the entry's label when
  // several types are listed.
  const QString newName = this->getNameFromDialog(tr("Rename %1").arg(this->nodeTypeLabel(node->GetClassName())),
    QString::fromUtf8(node->GetName() ? node->GetName() : ""), &ok);
  if (!ok || newName.isEmpty())
  {
    return;
  }
  node->SetName(newName.toUtf8().constData());
  emit currentNodeRenamed(newName);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLNodeComboBox);
  if (!d->KSDLSceneModel || this->ksdlScene() == scene)
  {
    return;
  }
  // Read before the model changes, because the rows and their IDs are replaced below. With the ID
  // kept, a node of the same ID in the new scene can be selected again.
  const QString oldCurrentNode =
    d->ComboBox->itemData(d->ComboBox->currentIndex(), qKSDLSceneModel::NodeIDRole).toString();
  const int oldNodeCount = this->nodeCount();
  // A weak pointer turns null if the switch deletes the old node, so the comparison at the end
  // never uses a stale address.
  const vtkWeakPointer<vtkKSDLNode> oldNode = this->currentNode();

  d->KSDLNodeFactory->setKSDLScene(scene);

  // The rows are rebuilt, the none and action entries and the root index
  // reset and the node to keep selected: the combo box passes through
  // several current rows meanwhile, none of which is reported. The node that
  // ends up current is reported once below.
  d->SettingScene = true;
  d->KSDLSceneModel->setKSDLScene(scene);

  // d->KSDLScene records where CallBack is registered, so the old observer has to go before the
  // member is overwritten.
  if (d->KSDLScene)
  {
    d->KSDLScene->RemoveObserver(d->CallBack);
  }
  d->KSDLScene = scene;
  if (scene)
  {
    scene->AddObserver(vtkKSDL::SceneNodeClassRegisteredEvent, d->CallBack);
  }

  d->updateNoneItem(false);
  d->updateActionItems(false);

  // Makes the scene row the root, so that its children are the rows of the box.
  d->ComboBox->setRootModelIndex(d->ComboBox->model()->index(0, 0));

  QString newNodeID = oldCurrentNode;
  // A pending request counts only if no node was listed before. The requested ID then wins over
  // the requested node, and that over whatever row is current after the rebuild. If nodes were
  // listed, the old ID is tried again and the requests are dropped.
  if (oldNodeCount == 0)
  {
    vtkKSDLNode* newNode = d->ksdlNode(d->ComboBox->currentIndex());
    newNodeID = (newNode && newNode->GetID()) ? QString::fromUtf8(newNode->GetID()) : QString();
    if (!d->RequestedNodeID.isEmpty())
    {
      newNodeID = d->RequestedNodeID;
    }
    else if (d->RequestedNode && d->RequestedNode->GetID())
    {
      newNodeID = QString::fromUtf8(d->RequestedNode->GetID());
    }
  }
  // Has to come before the two lines that clear the requests: when the new scene is null,
  // setCurrentNodeID() stores its argument as a request, and this one must not linger.
  this->setCurrentNodeID(newNodeID);
  d->RequestedNodeID.clear();
  d->RequestedNode = nullptr;
  d->SettingScene = false;
  vtkKSDLNode* newNode = this->currentNode();
  if (newNode != oldNode)
  {
    this->emitCurrentNodeSignals(newNode);
  }

  // Type labels can come from the scene, so the prompt is renewed once the new scene is in place.
  d->updateDefaultText();
  this->setEnabled(scene != nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::setCurrentNode(vtkKSDLNode* newCurrentNode)
{
  Q_D(qKSDLNodeComboBox);
  if (!this->ksdlScene())
  {
    // Held until a scene is set: the node may get its ID only then.
    d->RequestedNodeID.clear();
    d->RequestedNode = newCurrentNode;
    return;
  }
  // A node without an ID is treated like null and clears the selection.
  this->setCurrentNodeID(
    (newCurrentNode && newCurrentNode->GetID()) ? QString::fromUtf8(newCurrentNode->GetID()) : QString());
}

void qKSDLNodeComboBox::setCurrentNode(const QString& nodeID)
{
  qWarning() << "This function is deprecated. Use setCurrentNodeID() instead";
  this->setCurrentNodeID(nodeID);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::setCurrentNodeID(const QString& nodeID)
{
  Q_D(qKSDLNodeComboBox);
  if (!this->ksdlScene())
  {
    // Only the latest request is held: an ID displaces a node asked for earlier, and
    // setCurrentNode() does the reverse.
    d->RequestedNodeID = nodeID;
    d->RequestedNode = nullptr;
  }
  const QModelIndex index = d->indexFromNodeID(nodeID);
  QAbstractItemModel* model = d->ComboBox->model();
  if (!index.isValid())
  {
    // Reached for an empty ID and for one that has no row. The root goes back to the scene row
    // first, so that row 0 is the none entry if there is one; otherwise -1 leaves nothing
    // selected.
    const QModelIndex sceneIndex = model->index(0, 0);
    d->ComboBox->setRootModelIndex(sceneIndex);
    d->ComboBox->view()->setCurrentIndex(
      d->NoneEnabled ? model->index(0, d->ComboBox->modelColumn(), sceneIndex) : sceneIndex);
    d->ComboBox->setCurrentIndex(d->NoneEnabled ? 0 : -1);
    return;
  }
  // The view is on this row already, so the key event below and the signals it would cause are
  // spared.
  if (d->ComboBox->view()->currentIndex() == index)
  {
    return;
  }
  d->ComboBox->view()->setCurrentIndex(index);
  // setCurrentIndex() of the box takes just a row below the current root, while this index may lie
  // elsewhere in a tree. The popup's container filters the events of the view, and this Enter key
  // makes it accept the view's current index as the user's choice.
  QKeyEvent event(QEvent::ShortcutOverride, Qt::Key_Enter, Qt::NoModifier);
  QApplication::sendEvent(d->ComboBox->view(), &event);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::setCurrentNodeIndex(int index)
{
  Q_D(qKSDLNodeComboBox);
  // With the none entry and three nodes, index 2 sets row 3, while 3 or -1 is out of range and
  // sets row 0. Without the none entry the out-of-range case clears the selection.
  if (index >= 0 && index < this->nodeCount())
  {
    d->ComboBox->setCurrentIndex(d->NoneEnabled ? index + 1 : index);
  }
  else
  {
    d->ComboBox->setCurrentIndex(d->NoneEnabled ? 0 : -1);
  }
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::setNodeTypes(const QStringList& types)
{
  Q_D(qKSDLNodeComboBox);
  QStringList nonEmpty = types;
  // Empty names are no types: a list holding just one empty string counts as no types at all and
  // hides the nodes.
  nonEmpty.removeAll(QString());
  if (qKSDLSortFilterProxyModel* proxy = this->sortFilterProxyModel())
  {
    proxy->setNodeTypes(nonEmpty);
    // Without node types the selector lists no node; a filter type chosen
    // by a caller is left alone.
    if (nonEmpty.isEmpty() && proxy->filterType() == qKSDLSortFilterProxyModel::UseFilters)
    {
      proxy->setHideAll(true);
      d->HidingForNoNodeTypes = true;
    }
    else if (!nonEmpty.isEmpty() && d->HidingForNoNodeTypes)
    {
      // Hiding is lifted only if this class caused it and it is still in force. A caller who has
      // switched to another filter type in the meantime keeps that choice.
      d->HidingForNoNodeTypes = false;
      if (proxy->hideAll())
      {
        proxy->setFilterType(qKSDLSortFilterProxyModel::UseFilters);
      }
    }
  }
  // Follows the change in the proxy, since both calls read the types back through nodeTypes().
  d->updateDefaultText();
  d->updateActionItems();
}

QStringList qKSDLNodeComboBox::nodeTypes() const
{
  qKSDLSortFilterProxyModel* proxy = this->sortFilterProxyModel();
  // The proxy holds the only copy of the types, so without it the list is empty and addNode()
  // refuses every type.
  return proxy ? proxy->nodeTypes() : QStringList();
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::setNoneEnabled(bool enable)
{
  Q_D(qKSDLNodeComboBox);
  if (d->NoneEnabled == enable)
  {
    return;
  }
  // Set before updateNoneItem(), which reads it. The row offset in nodeFromIndex() and
  // setCurrentNodeIndex() depends on the same flag, so flag and entry have to change together.
  d->NoneEnabled = enable;
  d->updateNoneItem();
}

bool qKSDLNodeComboBox::noneEnabled() const
{
  return d_func()->NoneEnabled;
}

//-----------------------------------------------------------------------------
#define QKSDL_ACTION_FLAG_SETTER(setter, member, prefix, key)                                                   \
  void qKSDLNodeComboBox::setter(bool enable)                                                                   \
  {                                                                                                             \
    Q_D(qKSDLNodeComboBox);                                                                                     \
    if (d->member == enable)                                                                                    \
    {                                                                                                           \
      return;                                                                                                   \
    }                                                                                                           \
    if (enable && d->hasPostItem(prefix, key))                                                                  \
    {                                                                                                           \
      qDebug().noquote() << QString(#setter ": An action starting with name '%1' already exists. Not enabling " \
                                            "this property.")                                                   \
                              .arg(prefix);                                                                     \
      return;                                                                                                   \
    }                                                                                                           \
    d->member = enable;                                                                                         \
    d->updateActionItems();                                                                                     \
  }

// Each setter refuses to enable its entry if an existing text or key starts the same way. With a
// user action whose key is "CREATE/Mesh", setAddEnabled(true) finds the prefix "CREATE", logs a
// message and leaves the flag false. Switching off is not checked, and an unchanged value skips
// the rebuild of the entries.
QKSDL_ACTION_FLAG_SETTER(setAddEnabled, AddEnabled, "Create new", "CREATE")
QKSDL_ACTION_FLAG_SETTER(setRemoveEnabled, RemoveEnabled, "Delete current", "DELETE")
QKSDL_ACTION_FLAG_SETTER(setEditEnabled, EditEnabled, "Edit current", "EDIT")
QKSDL_ACTION_FLAG_SETTER(setRenameEnabled, RenameEnabled, "Rename current", "RENAME")

bool qKSDLNodeComboBox::addEnabled() const
{
  return d_func()->AddEnabled;
}
bool qKSDLNodeComboBox::removeEnabled() const
{
  return d_func()->RemoveEnabled;
}
bool qKSDLNodeComboBox::editEnabled() const
{
  return d_func()->EditEnabled;
}
bool qKSDLNodeComboBox::renameEnabled() const
{
  return d_func()->RenameEnabled;
}

//-----------------------------------------------------------------------------
QString qKSDLNodeComboBox::interactionNodeSingletonTag() const
{
  return d_func()->InteractionNodeSingletonTag;
}

void qKSDLNodeComboBox::setInteractionNodeSingletonTag(const QString& tag)
{
  Q_D(qKSDLNodeComboBox);
  // With an empty tag editCurrentNode() still emits its signal but contacts no interaction node.
  d->InteractionNodeSingletonTag = tag;
}

void qKSDLNodeComboBox::setSelectNodeUponCreation(bool value)
{
  Q_D(qKSDLNodeComboBox);
  d->SelectNodeUponCreation = value;
}

bool qKSDLNodeComboBox::selectNodeUponCreation() const
{
  return d_func()->SelectNodeUponCreation;
}

QString qKSDLNodeComboBox::noneDisplay() const
{
  return d_func()->NoneDisplay;
}

void qKSDLNodeComboBox::setNoneDisplay(const QString& displayName)
{
  Q_D(qKSDLNodeComboBox);
  if (d->NoneDisplay == displayName)
  {
    return;
  }
  d->NoneDisplay = displayName;
  // While the none entry is disabled this just keeps the text for later, as updateNoneItem() then
  // sets an empty list.
  d->updateNoneItem(false);
}

//-----------------------------------------------------------------------------
QList<vtkKSDLNode*> qKSDLNodeComboBox::nodes() const
{
  QList<vtkKSDLNode*> nodeList;
  // Counts and reads through the filtered rows, so the result holds what the selector lists, in
  // its order, and not the whole scene.
  const int count = this->nodeCount();
  for (int i = 0; i < count; ++i)
  {
    if (vtkKSDLNode* node = this->nodeFromIndex(i))
    {
      nodeList << node;
    }
  }
  return nodeList;
}

//-----------------------------------------------------------------------------
qKSDLSortFilterProxyModel* qKSDLNodeComboBox::sortFilterProxyModel() const
{
  Q_D(const qKSDLNodeComboBox);
  // Null if the box works on another kind of model; the methods that use the filter check for this
  // and fall back to a default or do nothing.
  return d->ComboBox ? qobject_cast<qKSDLSortFilterProxyModel*>(d->ComboBox->model()) : nullptr;
}

QAbstractItemModel* qKSDLNodeComboBox::model() const
{
  Q_D(const qKSDLNodeComboBox);
  return d->ComboBox ? d->ComboBox->model() : nullptr;
}

qKSDLSceneModel* qKSDLNodeComboBox::sceneModel() const
{
  qKSDLSortFilterProxyModel* proxy = this->sortFilterProxyModel();
  return proxy ? proxy->sceneModel() : nullptr;
}

qKSDLSceneModel* qKSDLNodeComboBox::rootModel() const
{
  // The model that init() found at the bottom of the chain, whereas sceneModel() asks the proxy
  // for it.
  return d_func()->KSDLSceneModel;
}
qKSDLNodeFactory* qKSDLNodeComboBox::nodeFactory() const
{
  return d_func()->KSDLNodeFactory;
}
QComboBox* qKSDLNodeComboBox::comboBox() const
{
  return d_func()->ComboBox;
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::setShowHidden(bool enable)
{
  if (qKSDLSortFilterProxyModel* proxy = this->sortFilterProxyModel())
  {
    proxy->setShowHidden(enable);
  }
}

bool qKSDLNodeComboBox::showHidden() const
{
  qKSDLSortFilterProxyModel* proxy = this->sortFilterProxyModel();
  return proxy ? proxy->showHidden() : false;
}

void qKSDLNodeComboBox::setShowChildNodeTypes(bool show)
{
  if (qKSDLSortFilterProxyModel* proxy = this->sortFilterProxyModel())
  {
    proxy->setShowChildNodeTypes(show);
  }
}

bool qKSDLNodeComboBox::showChildNodeTypes() const
{
  qKSDLSortFilterProxyModel* proxy = this->sortFilterProxyModel();
  return proxy ? proxy->showChildNodeTypes() : true;
}

void qKSDLNodeComboBox::setHideChildNodeTypes(const QStringList& nodeTypes)
{
  if (qKSDLSortFilterProxyModel* proxy = this->sortFilterProxyModel())
  {
    proxy->setHideChildNodeTypes(nodeTypes);
  }
}

QStringList qKSDLNodeComboBox::hideChildNodeTypes() const
{
  qKSDLSortFilterProxyModel* proxy = this->sortFilterProxyModel();
  return proxy ? proxy->hideChildNodeTypes() : QStringList();
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::emitNodeActivated(int currentIndex)
{
  Q_D(qKSDLNodeComboBox);
  vtkKSDLNode* node = d->ksdlNode(currentIndex);
  // Null is passed on only for the none entry; picking a separator or an action does not count as
  // activating a node.
  if (node || (d->NoneEnabled && currentIndex == 0))
  {
    emit nodeActivated(node);
  }
}

void qKSDLNodeComboBox::emitNodesAdded(const QModelIndex& parent, int start, int end)
{
  Q_D(qKSDLNodeComboBox);
  // Both ends are included, as in Qt's row signals: start 2 and end 4 announce rows 2, 3 and 4.
  // Rows without a node are skipped.
  for (int i = start; i <= end; ++i)
  {
    vtkKSDLNode* node = d->ksdlNodeFromIndex(this->model()->index(i, 0, parent));
    if (node)
    {
      emit nodeAdded(node);
    }
  }
}

void qKSDLNodeComboBox::emitNodesAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
  Q_D(qKSDLNodeComboBox);
  for (int i = start; i <= end; ++i)
  {
    // Works only while the rows are still in the model, which the signal connected in setModel()
    // ensures.
    vtkKSDLNode* node = d->ksdlNodeFromIndex(this->model()->index(i, 0, parent));
    if (node)
    {
      emit nodeAboutToBeRemoved(node);
    }
  }
}

void qKSDLNodeComboBox::refreshIfCurrentNodeHidden()
{
  Q_D(qKSDLNodeComboBox);
  // Also true when the none entry is current; setting null then just selects that entry again.
  if (!d->ksdlNode(d->ComboBox->currentIndex()))
  {
    this->setCurrentNode(static_cast<vtkKSDLNode*>(nullptr));
  }
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::setComboBox(QComboBox* comboBox)
{
  Q_D(qKSDLNodeComboBox);
  if (comboBox == d->ComboBox)
  {
    return;
  }
  // Fetched before d->ComboBox changes, as model() asks the box currently stored there.
  QAbstractItemModel* oldModel = this->model();
  QComboBox* oldComboBox = d->ComboBox;

  // Adding the box to the layout also makes it a child of the selector.
  this->layout()->addWidget(comboBox);
  d->ComboBox = comboBox;
  d->ComboBox->setFocusProxy(this);
  // Done before the connections below, so the row changes caused by setting the model are not
  // reported as user-visible changes.
  d->setModel(oldModel);

  connect(d->ComboBox, SIGNAL(currentTextChanged(QString)), this, SLOT(emitCurrentNodeChanged()));
  connect(d->ComboBox, SIGNAL(activated(int)), this, SLOT(emitNodeActivated(int)));
  d->ComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

  // Deleted after the new box has taken over the model, so no method can reach a dead box through
  // d->ComboBox. On the first call the pointer is null and nothing happens.
  delete oldComboBox;

  // A box with Qt's standard list view always gets a matching delegate. With a custom view the
  // present delegate is kept unless it is one of the two this class uses.
  d->updateDelegate(QString(d->ComboBox->view()->metaObject()->className()) == "QComboBoxListView");
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::setNodeTypeLabel(const QString& label, const QString& nodeType)
{
  Q_D(qKSDLNodeComboBox);
  if (nodeType.isEmpty())
  {
    qWarning() << Q_FUNC_INFO << " failed: nodeType is invalid";
    return;
  }
  // An empty label removes the entry, and nodeTypeLabel() goes back to the scene's display name.
  if (label.isEmpty())
  {
    d->NodeTypeLabels.remove(nodeType);
  }
  else
  {
    d->NodeTypeLabels[nodeType] = label;
  }
  d->updateDefaultText();
  d->updateActionItems();
}

QString qKSDLNodeComboBox::nodeTypeLabel(const QString& nodeType) const
{
  Q_D(const qKSDLNodeComboBox);
  // A label set by the caller comes first, then the scene's display name for the class, then the
  // word "node". Without a scene the middle step is left out.
  if (d->NodeTypeLabels.contains(nodeType))
  {
    return d->NodeTypeLabels[nodeType];
  }
  if (vtkKSDLScene* scene = this->ksdlScene())
  {
    const std::string displayName = scene->GetTypeDisplayNameByClassName(nodeType.toStdString());
    if (!displayName.empty())
    {
      return QString::fromUtf8(displayName.c_str());
    }
  }
  return tr("node");
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::addMenuAction(QAction* newAction)
{
  Q_D(qKSDLNodeComboBox);
  if (!newAction)
  {
    return;
  }
  for (const QPointer<QAction>& action : d->UserMenuActions)
  {
    // User actions are told apart by their text. One that has been destroyed no longer blocks its
    // text.
    if (!action.isNull() && action->text() == newAction->text())
    {
      qDebug() << "addMenuAction: duplicate action text of " << newAction->text() << ", not adding this action";
      return;
    }
  }
  const QString key = newAction->data().isValid() ? newAction->data().toString() : newAction->text();
  // activateExtraItem() tests the built-in keys before the user actions. With removal enabled, an
  // action with the key "DELETE_ALL" would match "DELETE" there and remove the current node
  // instead of being triggered, so it is turned away here.
  if ((d->AddEnabled && key.startsWith("CREATE")) || (d->RemoveEnabled && key.startsWith("DELETE")) ||
      (d->EditEnabled && key.startsWith("EDIT")) || (d->RenameEnabled && key.startsWith("RENAME")))
  {
    qDebug() << "addMenuAction: warning: the text on this action, " << newAction->text()
             << ", matches the start of an enabled default action text and will not get triggered, not adding it.";
    return;
  }
  // Kept as a QPointer: an action destroyed elsewhere becomes null and is passed over when the
  // entries are next built.
  d->UserMenuActions.append(newAction);
  d->updateActionItems();
}

//-----------------------------------------------------------------------------
QComboBox::SizeAdjustPolicy qKSDLNodeComboBox::sizeAdjustPolicy() const
{
  Q_D(const qKSDLNodeComboBox);
  return d->ComboBox->sizeAdjustPolicy();
}

void qKSDLNodeComboBox::setSizeAdjustPolicy(QComboBox::SizeAdjustPolicy policy)
{
  Q_D(qKSDLNodeComboBox);
  d->ComboBox->setSizeAdjustPolicy(policy);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBox::changeEvent(QEvent* event)
{
  Q_D(qKSDLNodeComboBox);
  if (event->type() == QEvent::StyleChange)
  {
    // Called without force, so a new style swaps the two built-in delegates but leaves a caller's
    // own delegate in place.
    d->updateDelegate();
  }
  this->Superclass::changeEvent(event);
}
