/*
 * Groups the rows of a scene model by the nodes' "Category" attribute and carries changes both
 * ways. insertNode puts a node's row under its category's item, creating that item when the
 * category is new; updateItemFromNode moves a row whose parent no longer fits the attribute, and
 * updateNodeFromItem writes the attribute from the parent the row sits under. Category items are
 * told from nodes by the text "category" in NodeIDRole.
 */
#include "qKSDLSceneCategoryModel.h"
#include "qKSDLSceneModel_p.h"

#include <vtkKSDLNode.h>

namespace
{
QString categoryOf(vtkKSDLNode* node)
{
  // A null node, a node without the attribute and one with an empty attribute all give an empty
  // string, which itemFromCategory maps to the scene item.
  const char* category = node ? node->GetAttribute("Category") : nullptr;
  return category ? QString::fromUtf8(category) : QString();
}
} // namespace

//------------------------------------------------------------------------------
/// The category model keeps no state of its own beyond the scene model's.
class qKSDLSceneCategoryModelPrivate : public qKSDLSceneModelPrivate
{
public:
  explicit qKSDLSceneCategoryModelPrivate(qKSDLSceneCategoryModel& object)
    : qKSDLSceneModelPrivate(object)
  {
  }
};

//------------------------------------------------------------------------------
qKSDLSceneCategoryModel::qKSDLSceneCategoryModel(QObject* vparent)
  : Superclass(new qKSDLSceneCategoryModelPrivate(*this), vparent)
{
}

qKSDLSceneCategoryModel::qKSDLSceneCategoryModel(qKSDLSceneModelPrivate* pimpl, QObject* vparent)
  : Superclass(pimpl, vparent)
{
}

qKSDLSceneCategoryModel::~qKSDLSceneCategoryModel() = default;

//------------------------------------------------------------------------------
QStandardItem* qKSDLSceneCategoryModel::itemFromCategory(const QString& category) const
{
  QStandardItem* sceneItem = this->ksdlSceneItem();
  if (category.isEmpty() || !sceneItem)
  {
    return sceneItem;
  }
  for (int row = 0; row < sceneItem->rowCount(); ++row)
  {
    QStandardItem* child = sceneItem->child(row, 0);
    if (child && child->data(NodeIDRole).toString() == "category" && child->text() == category)
    {
      return child;
    }
  }
  return sceneItem;
}

//------------------------------------------------------------------------------
int qKSDLSceneCategoryModel::categoryCount() const
{
  QStandardItem* sceneItem = this->ksdlSceneItem();
  int count = 0;
  for (int row = 0; sceneItem && row < sceneItem->rowCount(); ++row)
  {
    QStandardItem* child = sceneItem->child(row, 0);
    if (child && child->data(NodeIDRole).toString() == "category")
    {
      ++count;
    }
  }
  return count;
}

//------------------------------------------------------------------------------
bool qKSDLSceneCategoryModel::isANode(const QStandardItem* item) const
{
  return this->Superclass::isANode(item) && item->data(NodeIDRole).toString() != "category";
}

//------------------------------------------------------------------------------
void qKSDLSceneCategoryModel::updateItemFromCategory(QStandardItem* item, const QString& category)
{
  if (!item)
  {
    return;
  }
  item->setData("category", NodeIDRole);
  item->setFlags(Qt::ItemIsEnabled);
  item->setText(category);
}

//------------------------------------------------------------------------------
QStandardItem* qKSDLSceneCategoryModel::insertCategory(const QString& category, int row)
{
  QStandardItem* sceneItem = this->ksdlSceneItem();
  if (!sceneItem)
  {
    return nullptr;
  }
  QList<QStandardItem*> items;
  QStandardItem* categoryItem = new QStandardItem;
  // Marked before it enters the model, so whoever hears of the inserted row already sees a
  // category item, not a node.
  this->updateItemFromCategory(categoryItem, category);
  items << categoryItem;
  QStandardItem* second = new QStandardItem;
  second->setFlags(Qt::NoItemFlags);
  items << second;
  sceneItem->insertRow(row, items);
  return categoryItem;
}

//------------------------------------------------------------------------------
QStandardItem* qKSDLSceneCategoryModel::insertNode(vtkKSDLNode* node)
{
  if (QStandardItem* nodeItem = this->itemFromNode(node))
  {
    return nodeItem;
  }
  const QString category = categoryOf(node);
  QStandardItem* parentItem = this->itemFromCategory(category);
  // The scene item as the answer to a non-empty category means that no item has that name yet. The
  // new one goes behind the scene's leading items and the categories counted so far: with 1
  // leading item and 2 categories it gets row 3.
  if (!category.isEmpty() && parentItem == this->ksdlSceneItem())
  {
    parentItem = this->insertCategory(category, this->preItemCount(parentItem) + this->categoryCount());
  }
  if (!parentItem)
  {
    return nullptr;
  }
  return this->insertNode(node, parentItem, parentItem->rowCount() - this->postItemCount(parentItem));
}

//------------------------------------------------------------------------------
void qKSDLSceneCategoryModel::updateItemFromNode(QStandardItem* item, vtkKSDLNode* node, int column)
{
  this->Superclass::updateItemFromNode(item, node, column);
  QStandardItem* parentItem = item->parent();
  QStandardItem* newParentItem = this->itemFromCategory(categoryOf(node));
  // An item without a parent has no row to move. As the whole row moves at once, a later update of
  // its other columns finds the parents equal.
  if (parentItem && newParentItem && parentItem != newParentItem)
  {
    // takeRow hands over the items without deleting them, so existing pointers to them stay valid.
    QList<QStandardItem*> row = parentItem->takeRow(item->row());
    newParentItem->insertRow(newParentItem->rowCount() - this->postItemCount(newParentItem), row);
    // The row's cache entry follows it.
    this->indexFromNode(node);
  }
}

//------------------------------------------------------------------------------
void qKSDLSceneCategoryModel::updateNodeFromItem(vtkKSDLNode* node, QStandardItem* item)
{
  this->Superclass::updateNodeFromItem(node, item);
  QStandardItem* parentItem = item->parent();
  if (!parentItem)
  {
    return;
  }
  // A row with an empty cell is taken as still incomplete, so its parent is not yet used to set
  // the category.
  for (int i = 0; i < parentItem->columnCount(); ++i)
  {
    if (!parentItem->child(item->row(), i))
    {
      return;
    }
  }
  const QString category = parentItem == this->ksdlSceneItem() ? QString() : parentItem->text();
  // A node that never had the attribute does not get an empty one just for sitting under the scene
  // item. One moved there from a category has its attribute set to an empty string, which
  // categoryOf reads like none.
  if (node->GetAttribute("Category") || !category.isEmpty())
  {
    node->SetAttribute("Category", category.toUtf8().constData());
  }
}
