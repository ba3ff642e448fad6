/*
 * Puts a subject hierarchy tree view inside the popup frame of a combo box and shows the picked
 * item as the box's title and icon. The tree view holds the selection, root item and filters, so
 * most methods pass straight through to it, its model or its proxy. Its signals drive the rest: a
 * changed or modified current item rebuilds the title before listeners hear of it, and a press on
 * a row closes the popup. A scene has to be set before titles can be built, and setting a new one
 * resets the root item.
 */
#include "qKSDLSubjectHierarchyComboBox.h"

#include "qKSDLSortFilterSubjectHierarchyProxyModel.h"
#include "qKSDLSubjectHierarchyModel.h"
#include "qKSDLSubjectHierarchyTreeView.h"
#include "qTarnelSubjectHierarchyAbstractPlugin.h"
#include "qTarnelSubjectHierarchyPluginHandler.h"

#include <QAbstractItemView>
#include <QDebug>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <vtkKSDLEventIds.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>

#include <vector>

namespace
{
// Stands for "no item": passing it to updateComboBoxTitleAndIcon puts the title back to its empty
// state.
const vtkIdType InvalidItemID = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
// Title used at start-up, and later whenever there is no current item and the model's None entry
// is disabled.
const char* const NoItemTitle = "Select subject hierarchy item";
} // namespace

//-----------------------------------------------------------------------------
class qKSDLSubjectHierarchyComboBoxPrivate
{
  Q_DECLARE_PUBLIC(qKSDLSubjectHierarchyComboBox);

protected:
  // Back pointer to the widget that owns this object through d_ptr; it is never deleted here.
  qKSDLSubjectHierarchyComboBox* const q_ptr;

public:
  qKSDLSubjectHierarchyComboBoxPrivate(qKSDLSubjectHierarchyComboBox& object)
    : q_ptr(&object)
  {
  }
  virtual ~qKSDLSubjectHierarchyComboBoxPrivate() = default;
  // Runs from the widget's constructor body, when the base class is built and d_ptr is set. The
  // slots connected here reach the private object through d_ptr.
  virtual void init();

  /// The frame of the popup (the parent of the combo box's own item view).
  QFrame* popupContainer() const;

  // Limits the height of the popup, not its content: further rows remain in the tree view. The
  // None row is counted on top of this limit.
  int MaximumNumberOfShownItems = 20;
  // When true the popup is shifted up so that the current row lies over the combo box; when false
  // it opens at the bottom edge of the style's popup rectangle.
  bool AlignPopupVertically = true;
  // When true the title lists the ancestors of the current item in front of its name.
  bool ShowCurrentItemParents = true;
  // Null only until init() has run; the methods of the widget use it without a check. Qt's
  // parent-child ownership deletes it.
  qKSDLSubjectHierarchyTreeView* TreeView = nullptr;
  // Takes the place of the tree view in the popup when no item is displayed; showPopup() chooses
  // its text each time.
  QLabel* NoItemLabel = nullptr;
};

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBoxPrivate::init()
{
  Q_Q(qKSDLSubjectHierarchyComboBox);
  // The visible title and icon are the default text and icon, not those of an entry in the combo
  // box's own list, which is why every later update goes through setDefaultText and
  // setDefaultIcon.
  q->forceDefault(true);
  q->setDefaultText(QString(NoItemTitle));
  q->setDefaultIcon(QIcon());
  q->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

  // The combo box is only the first parent: adding the view to the popup's layout below moves it
  // into the popup frame.
  this->TreeView = new qKSDLSubjectHierarchyTreeView(q);
  this->TreeView->setMultiSelection(false);
  qKSDLSubjectHierarchyModel* model = this->TreeView->model();
  // A negative column number means the model does not have that column, so there is nothing to
  // hide.
  if (model->visibilityColumn() >= 0)
  {
    this->TreeView->setColumnHidden(model->visibilityColumn(), true);
  }
  if (model->transformColumn() >= 0)
  {
    this->TreeView->setColumnHidden(model->transformColumn(), true);
  }
  if (model->idColumn() >= 0)
  {
    this->TreeView->setColumnHidden(model->idColumn(), true);
  }
  this->TreeView->header()->hide();
  // From here on the tree serves for picking only: no context menu, no renaming in place and no
  // dragging, which would change the hierarchy from inside a selector.
  this->TreeView->setContextMenuEnabled(false);
  this->TreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  this->TreeView->setDragDropMode(QAbstractItemView::NoDragDrop);

  this->NoItemLabel = new QLabel(qKSDLSubjectHierarchyComboBox::tr("No items"));
  this->NoItemLabel->setMargin(4);

  // The popup frame belongs to the combo box's built-in list. Label and tree are added to its
  // layout, and showPopup() makes just one of the two visible.
  QFrame* container = this->popupContainer();
  if (container && container->layout())
  {
    container->layout()->addWidget(this->NoItemLabel);
    container->layout()->addWidget(this->TreeView);
  }

  // Connected before the signals are forwarded below. Qt calls receivers in the order of
  // connection, so a listener on the combo box's currentItemChanged already finds the new title
  // and icon.
  QObject::connect(this->TreeView, SIGNAL(currentItemChanged(vtkIdType)), q,
    SLOT(updateComboBoxTitleAndIcon(vtkIdType)));
  // Pressing a row closes the popup; hidePopup() does not touch the selection.
  QObject::connect(this->TreeView, SIGNAL(pressed(QModelIndex)), q, SLOT(hidePopup()));
  // A modified item may have a new name, parent or owner, so its title is built again although the
  // selection is the same.
  QObject::connect(this->TreeView, SIGNAL(currentItemModified(vtkIdType)), q,
    SLOT(updateComboBoxTitleAndIcon(vtkIdType)));
  // Signal to signal connections: the combo box emits the tree view's signals as its own, with the
  // same item ID.
  QObject::connect(this->TreeView, SIGNAL(currentItemChanged(vtkIdType)), q, SIGNAL(currentItemChanged(vtkIdType)));
  QObject::connect(this->TreeView, SIGNAL(currentItemModified(vtkIdType)), q, SIGNAL(currentItemModified(vtkIdType)));
}

//-----------------------------------------------------------------------------
QFrame* qKSDLSubjectHierarchyComboBoxPrivate::popupContainer() const
{
  Q_Q(const qKSDLSubjectHierarchyComboBox);
  // QComboBox creates its popup frame on the first call of view(), so calling this during init()
  // is enough to make the frame exist.
  QAbstractItemView* view = q->view();
  // Gives null when there is no view or its parent is not a QFrame; callers have to check the
  // result.
  return view ? qobject_cast<QFrame*>(view->parentWidget()) : nullptr;
}

//-----------------------------------------------------------------------------
qKSDLSubjectHierarchyComboBox::qKSDLSubjectHierarchyComboBox(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSubjectHierarchyComboBoxPrivate(*this))
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLSubjectHierarchyComboBox::~qKSDLSubjectHierarchyComboBox() = default;

//-----------------------------------------------------------------------------
// Forwarded to the tree view
//-----------------------------------------------------------------------------
vtkKSDLScene* qKSDLSubjectHierarchyComboBox::ksdlScene() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->ksdlScene();
}

vtkKSDLSubjectHierarchyNode* qKSDLSubjectHierarchyComboBox::subjectHierarchyNode() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->subjectHierarchyNode();
}

vtkIdType qKSDLSubjectHierarchyComboBox::currentItem() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->currentItem();
}

void qKSDLSubjectHierarchyComboBox::setCurrentItem(vtkIdType itemID)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  // The title is not touched here. It follows through the tree view's currentItemChanged signal,
  // connected in init().
  d->TreeView->setCurrentItem(itemID);
}

vtkKSDLNode* qKSDLSubjectHierarchyComboBox::currentNode() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->currentNode();
}

void qKSDLSubjectHierarchyComboBox::setCurrentNode(vtkKSDLNode* node)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  d->TreeView->setCurrentNode(node);
}

vtkIdType qKSDLSubjectHierarchyComboBox::rootItem() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->rootItem();
}

void qKSDLSubjectHierarchyComboBox::setRootItem(vtkIdType itemID)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  // The root item is read back later, by the filter setters that apply it again and by showPopup()
  // to explain an empty list.
  d->TreeView->setRootItem(itemID);
}

bool qKSDLSubjectHierarchyComboBox::showRootItem() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->showRootItem();
}

void qKSDLSubjectHierarchyComboBox::setShowRootItem(bool show)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  d->TreeView->setShowRootItem(show);
}

bool qKSDLSubjectHierarchyComboBox::highlightReferencedItems() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->highlightReferencedItems();
}

void qKSDLSubjectHierarchyComboBox::setHighlightReferencedItems(bool highlightOn)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  d->TreeView->setHighlightReferencedItems(highlightOn);
}

QStringList qKSDLSubjectHierarchyComboBox::nodeTypes() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->nodeTypes();
}

void qKSDLSubjectHierarchyComboBox::setNodeTypes(const QStringList& types)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  d->TreeView->setNodeTypes(types);
}

void qKSDLSubjectHierarchyComboBox::setLevelFilter(const QStringList& levelFilter)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  d->TreeView->setLevelFilter(levelFilter);
}

void qKSDLSubjectHierarchyComboBox::setHideChildNodeTypes(const QStringList& types)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  d->TreeView->setHideChildNodeTypes(types);
}

void qKSDLSubjectHierarchyComboBox::setPluginAllowlist(QStringList allowList)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  d->TreeView->setPluginAllowlist(allowList);
}

void qKSDLSubjectHierarchyComboBox::setPluginBlocklist(QStringList blockList)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  d->TreeView->setPluginBlocklist(blockList);
}

void qKSDLSubjectHierarchyComboBox::disablePlugin(QString plugin)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  d->TreeView->disablePlugin(plugin);
}

void qKSDLSubjectHierarchyComboBox::setPluginWhitelist(QStringList allowList)
{
  // Old name kept for existing callers: each call logs a warning and then does the same as
  // setPluginAllowlist.
  qWarning("qKSDLSubjectHierarchyComboBox::setPluginWhitelist is deprecated. Use setPluginAllowlist instead.");
  this->setPluginAllowlist(allowList);
}

void qKSDLSubjectHierarchyComboBox::setPluginBlacklist(QStringList blockList)
{
  qWarning("qKSDLSubjectHierarchyComboBox::setPluginBlacklist is deprecated. Use setPluginBlocklist instead.");
  this->setPluginBlocklist(blockList);
}

qKSDLSortFilterSubjectHierarchyProxyModel* qKSDLSubjectHierarchyComboBox::sortFilterProxyModel() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->sortFilterProxyModel();
}

qKSDLSubjectHierarchyModel* qKSDLSubjectHierarchyComboBox::model() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->model();
}

//-----------------------------------------------------------------------------
// Own properties and those of the model
//-----------------------------------------------------------------------------
int qKSDLSubjectHierarchyComboBox::maximumNumberOfShownItems() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->MaximumNumberOfShownItems;
}

void qKSDLSubjectHierarchyComboBox::setMaximumNumberOfShownItems(int maxNumberOfShownItems)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  // Read by showPopup(), so a new limit shows the next time the popup opens.
  d->MaximumNumberOfShownItems = maxNumberOfShownItems;
}

bool qKSDLSubjectHierarchyComboBox::alignPopupVertically() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->AlignPopupVertically;
}

void qKSDLSubjectHierarchyComboBox::setAlignPopupVertically(bool align)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  d->AlignPopupVertically = align;
}

bool qKSDLSubjectHierarchyComboBox::showCurrentItemParents() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->ShowCurrentItemParents;
}

void qKSDLSubjectHierarchyComboBox::setShowCurrentItemParents(bool show)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  // Only stores the flag; the title keeps its form until updateComboBoxTitleAndIcon runs again.
  d->ShowCurrentItemParents = show;
}

bool qKSDLSubjectHierarchyComboBox::noneEnabled() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  qKSDLSubjectHierarchyModel* model = d->TreeView->model();
  // Without a model the None entry counts as disabled.
  return model ? model->noneEnabled() : false;
}

void qKSDLSubjectHierarchyComboBox::setNoneEnabled(bool enable)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  if (qKSDLSubjectHierarchyModel* model = d->TreeView->model())
  {
    // The None entry belongs to the model. Here it decides the title for an invalid item and adds
    // one row to the popup height.
    model->setNoneEnabled(enable);
  }
}

QString qKSDLSubjectHierarchyComboBox::noneDisplay() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  qKSDLSubjectHierarchyModel* model = d->TreeView->model();
  return model ? model->noneDisplay() : QString();
}

void qKSDLSubjectHierarchyComboBox::setNoneDisplay(const QString& displayName)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  if (qKSDLSubjectHierarchyModel* model = d->TreeView->model())
  {
    model->setNoneDisplay(displayName);
  }
}

//-----------------------------------------------------------------------------
// Filters of the proxy
//-----------------------------------------------------------------------------
bool qKSDLSubjectHierarchyComboBox::showEmptyHierarchyItems() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->sortFilterProxyModel()->showEmptyHierarchyItems();
}

void qKSDLSubjectHierarchyComboBox::setShowEmptyHierarchyItems(bool show)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  d->TreeView->sortFilterProxyModel()->setShowEmptyHierarchyItems(show);
}

QStringList qKSDLSubjectHierarchyComboBox::includeItemAttributeNamesFilter() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->sortFilterProxyModel()->includeItemAttributeNamesFilter();
}

QStringList qKSDLSubjectHierarchyComboBox::includeNodeAttributeNamesFilter() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->sortFilterProxyModel()->includeNodeAttributeNamesFilter();
}

QStringList qKSDLSubjectHierarchyComboBox::excludeItemAttributeNamesFilter() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->sortFilterProxyModel()->excludeItemAttributeNamesFilter();
}

QStringList qKSDLSubjectHierarchyComboBox::excludeNodeAttributeNamesFilter() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->sortFilterProxyModel()->excludeNodeAttributeNamesFilter();
}

QString qKSDLSubjectHierarchyComboBox::attributeNameFilter() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->sortFilterProxyModel()->attributeNameFilter();
}

QString qKSDLSubjectHierarchyComboBox::attributeValueFilter() const
{
  Q_D(const qKSDLSubjectHierarchyComboBox);
  return d->TreeView->sortFilterProxyModel()->attributeValueFilter();
}

// Filter changes made through the combo box apply the tree view's root item again.
#define QKSDL_SH_COMBO_FORWARD_FILTER(call)  \
  Q_D(qKSDLSubjectHierarchyComboBox);        \
  d->TreeView->sortFilterProxyModel()->call; \
  d->TreeView->setRootItem(d->TreeView->rootItem());

void qKSDLSubjectHierarchyComboBox::setIncludeItemAttributeNamesFilter(QStringList filter)
{
  // The macro declares d itself, so it can be used once per function body and needs no Q_D before
  // it. It changes the filter first and then sets the same root item again.
  QKSDL_SH_COMBO_FORWARD_FILTER(setIncludeItemAttributeNamesFilter(filter))
}

void qKSDLSubjectHierarchyComboBox::setIncludeNodeAttributeNamesFilter(QStringList filter)
{
  QKSDL_SH_COMBO_FORWARD_FILTER(setIncludeNodeAttributeNamesFilter(filter))
}

void qKSDLSubjectHierarchyComboBox::setExcludeItemAttributeNamesFilter(QStringList filter)
{
  QKSDL_SH_COMBO_FORWARD_FILTER(setExcludeItemAttributeNamesFilter(filter))
}

void qKSDLSubjectHierarchyComboBox::setExcludeNodeAttributeNamesFilter(QStringList filter)
{
  QKSDL_SH_COMBO_FORWARD_FILTER(setExcludeNodeAttributeNamesFilter(filter))
}

void qKSDLSubjectHierarchyComboBox::setAttributeNameFilter(const QString& attributeName)
{
  QKSDL_SH_COMBO_FORWARD_FILTER(setAttributeNameFilter(attributeName))
}

void qKSDLSubjectHierarchyComboBox::setAttributeValueFilter(const QString& attributeValue)
{
  QKSDL_SH_COMBO_FORWARD_FILTER(setAttributeValueFilter(attributeValue))
}

void qKSDLSubjectHierarchyComboBox::addItemAttributeFilter(QString attributeName, QVariant attributeValue, bool include)
{
  // The commas are inside the parentheses of the forwarded call, so the preprocessor still sees a
  // single macro argument.
  QKSDL_SH_COMBO_FORWARD_FILTER(addItemAttributeFilter(attributeName, attributeValue, include))
}

void qKSDLSubjectHierarchyComboBox::removeItemAttributeFilter(QString attributeName, QVariant attributeValue,
  bool include)
{
  QKSDL_SH_COMBO_FORWARD_FILTER(removeItemAttributeFilter(attributeName, attributeValue, include))
}

void qKSDLSubjectHierarchyComboBox::removeItemAttributeFilter(QString attributeName, bool include)
{
  // Two arguments select the proxy's overload that ignores values and removes every filter with
  // this name and include flag; the three-argument form above removes only the equal one.
  QKSDL_SH_COMBO_FORWARD_FILTER(removeItemAttributeFilter(attributeName, include))
}

void qKSDLSubjectHierarchyComboBox::addNodeAttributeFilter(QString attributeName, QVariant attributeValue, bool include,
  QString className)
{
  QKSDL_SH_COMBO_FORWARD_FILTER(addNodeAttributeFilter(attributeName, attributeValue, include, className))
}

void qKSDLSubjectHierarchyComboBox::removeNodeAttributeFilter(QString attributeName, QVariant attributeValue,
  bool include, QString className)
{
  QKSDL_SH_COMBO_FORWARD_FILTER(removeNodeAttributeFilter(attributeName, attributeValue, include, className))
}

void qKSDLSubjectHierarchyComboBox::removeNodeAttributeFilter(QString attributeName, bool include)
{
  QKSDL_SH_COMBO_FORWARD_FILTER(removeNodeAttributeFilter(attributeName, include))
}

#undef QKSDL_SH_COMBO_FORWARD_FILTER

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBox::clearSelection()
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  d->TreeView->clearSelection();
  // Resets the title directly, so it does not depend on whether clearing the selection makes the
  // tree view emit currentItemChanged.
  this->updateComboBoxTitleAndIcon(InvalidItemID);
}

//-----------------------------------------------------------------------------
// Scene
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBox::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  // Setting the same scene again changes nothing, which keeps a root item chosen by the caller.
  if (d->TreeView->ksdlScene() == scene)
  {
    return;
  }
  d->TreeView->setKSDLScene(scene);
  // Asked for only after the scene is set, because the node has to be the one of the new scene.
  vtkKSDLSubjectHierarchyNode* shNode = d->TreeView->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Invalid subject hierarchy", Q_FUNC_INFO);
    return;
  }
  // Reconnecting replaces the connection to the previous scene, so closing that one no longer
  // resets this title.
  this->qvtkReconnect(scene, vtkKSDL::SceneEndCloseEvent, this, SLOT(onKSDLSceneCloseEnded(vtkObject*)));
  // The whole scene becomes the root. A caller that wants a branch must call setRootItem after
  // setKSDLScene, not before.
  d->TreeView->setRootItem(shNode->GetSceneItemID());
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBox::onKSDLSceneCloseEnded(vtkObject* sceneObject)
{
  // The cast gives null for a null sender or one that is not a scene, and the title is then left
  // alone.
  if (vtkKSDLScene::SafeDownCast(sceneObject))
  {
    this->updateComboBoxTitleAndIcon(InvalidItemID);
  }
}

//-----------------------------------------------------------------------------
// Title and icon
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBox::updateComboBoxTitleAndIcon(vtkIdType itemID)
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  vtkKSDLSubjectHierarchyNode* shNode = d->TreeView->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    this->setDefaultText("Error: Invalid subject hierarchy");
    this->setDefaultIcon(QIcon());
    return;
  }
  // No item is a normal state, not an error: the title is the model's None text if that entry is
  // enabled, else the prompt to select an item.
  if (itemID == InvalidItemID)
  {
    qKSDLSubjectHierarchyModel* model = d->TreeView->model();
    this->setDefaultText(model && model->noneEnabled() ? model->noneDisplay() : QString(NoItemTitle));
    this->setDefaultIcon(QIcon());
    return;
  }
  QString title = QString::fromStdString(shNode->GetItemName(itemID));
  if (d->ShowCurrentItemParents)
  {
    const vtkIdType sceneItemID = shNode->GetSceneItemID();
    // Bounds the walk up the tree: a chain of ancestors cannot be longer than the number of items,
    // so the loop ends even if the parent links form a circle.
    int steps = shNode->GetNumberOfItems();
    // Goes from the parent upwards and puts each name in front, stopping below the scene item. For
    // item C in B in A the title grows from "C" to "B / C" and then "A / B / C".
    for (vtkIdType ancestor = shNode->GetItemParent(itemID);
         ancestor != sceneItemID && ancestor != InvalidItemID && steps-- > 0;
         ancestor = shNode->GetItemParent(ancestor))
    {
      QString name = QString::fromStdString(shNode->GetItemName(ancestor));
      // Long ancestor names keep their first and last 9 characters. With the dots that makes 21,
      // so 22 is the first length that gets shorter; the item's own name is never cut.
      if (name.length() >= 22)
      {
        name = name.left(9) + "..." + name.right(9);
      }
      title = name + " / " + title;
    }
  }
  this->setDefaultText(title);

  const QString ownerName = QString::fromStdString(shNode->GetItemOwnerPluginName(itemID));
  // An item without an owner name skips the lookup. A name that the handler does not know may also
  // end in a null owner, which is handled below.
  qTarnelSubjectHierarchyAbstractPlugin* owner =
    ownerName.isEmpty() ? nullptr : qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName(ownerName);
  if (owner)
  {
    this->setDefaultIcon(owner->icon(itemID));
    return;
  }
  // Clears the icon so that the one of the previously shown item does not stay beside the new
  // title.
  this->setDefaultIcon(QIcon());
  // The scene item is allowed to have no owner plugin; for other items this is reported, while the
  // title set above stays.
  if (itemID != shNode->GetSceneItemID())
  {
    qCritical("%s: No owner plugin for subject hierarchy item %s", Q_FUNC_INFO, shNode->GetItemName(itemID).c_str());
  }
}

//-----------------------------------------------------------------------------
// Popup
//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBox::showPopup()
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  // The base class method is not called: the popup is placed, sized and shown here, because its
  // content is the tree view and not the combo box's own list.
  QFrame* container = d->popupContainer();
  if (!container)
  {
    return;
  }
  QStyleOptionComboBox option;
  this->initStyleOption(&option);
  const QRect listRect =
    this->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxListBoxPopup, this);
  // The style gives the rectangle in widget coordinates, while the popup is a window of its own
  // and is moved in screen coordinates.
  const QPoint below = this->mapToGlobal(listRect.bottomLeft());
  const QPoint above = this->mapToGlobal(listRect.topLeft());

  qKSDLSubjectHierarchyModel* model = d->TreeView->model();
  const bool noneEnabled = model && model->noneEnabled();
  const int itemCount = d->TreeView->displayedItemCount();
  int contentHeight = 0;
  if (itemCount > 0)
  {
    // With 50 items, a limit of 20 and None enabled this gives 21 rows; with 3 items it gives 4.
    const int rows = qMin(itemCount, d->MaximumNumberOfShownItems) + (noneEnabled ? 1 : 0);
    // With None enabled the second row is measured instead of the first. Qt returns -1 for a row
    // that does not exist, and the lower bound of 1 keeps the height positive.
    const int rowHeight = qMax(d->TreeView->sizeHintForRow(noneEnabled ? 1 : 0), 1);
    const QMargins margins = d->TreeView->contentsMargins();
    // For example, 21 rows of 18 pixels with margins of 1 above and below give 380 pixels.
    contentHeight = margins.top() + margins.bottom() + rowHeight * rows;
    d->NoItemLabel->hide();
    d->TreeView->show();
  }
  else
  {
    vtkKSDLSubjectHierarchyNode* shNode = d->TreeView->subjectHierarchyNode();
    if (!shNode)
    {
      d->NoItemLabel->setText(tr("No subject hierarchy"));
    }
    else
    {
      const vtkIdType rootItemID = d->TreeView->rootItem();
      // The root has children but none is displayed, so the filters must have rejected them.
      // Otherwise the branch is really empty, and the text depends on whether the root is the
      // scene or an item below it.
      if (shNode->GetNumberOfItemChildren(rootItemID, false) > 0)
      {
        d->NoItemLabel->setText(tr("No items accepted by current filters"));
      }
      else if (rootItemID == shNode->GetSceneItemID())
      {
        d->NoItemLabel->setText(tr("No items in scene"));
      }
      else
      {
        d->NoItemLabel->setText(tr("No items in branch: ") + QString::fromStdString(shNode->GetItemName(rootItemID)));
      }
    }
    d->NoItemLabel->show();
    d->TreeView->hide();
    contentHeight = d->NoItemLabel->sizeHint().height();
  }

  QPoint position = below;
  if (d->AlignPopupVertically)
  {
    const QModelIndex current = d->TreeView->currentIndex();
    // Moves the popup up by the offset of the current row in the tree view. If the rectangle
    // starts at y = 300 and the row at 54, the popup opens at y = 246. Without a current row it
    // opens at 300.
    position = above - QPoint(0, current.isValid() ? d->TreeView->visualRect(current).top() : 0);
  }
  container->move(position);
  const QMargins containerMargins = container->contentsMargins();
  // The content height leaves out the frame's own margins, so they are added here. The fixed size
  // is set at each opening, since the number of items and the width of the box may have changed.
  container->setFixedHeight(contentHeight + containerMargins.top() + containerMargins.bottom());
  container->setFixedWidth(this->width());
  container->raise();
  container->show();

  this->view()->setFocus(Qt::OtherFocusReason);
  const QModelIndex current = this->view()->currentIndex();
  if (current.isValid())
  {
    this->view()->scrollTo(current, this->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, this)
                                      ? QAbstractItemView::PositionAtCenter
                                      : QAbstractItemView::EnsureVisible);
  }
  container->update();
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBox::hidePopup()
{
  Q_D(qKSDLSubjectHierarchyComboBox);
  if (QFrame* container = d->popupContainer())
  {
    container->hide();
  }
}

//-----------------------------------------------------------------------------
void qKSDLSubjectHierarchyComboBox::mousePressEvent(QMouseEvent* event)
{
  // A right press does not reach the base class, so it does not open the popup. The event is not
  // ignored either, so it is not passed on to the parent widget.
  if (event->button() == Qt::RightButton)
  {
    return;
  }
  this->Superclass::mousePressEvent(event);
}
