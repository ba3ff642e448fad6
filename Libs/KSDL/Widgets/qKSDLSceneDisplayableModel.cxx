/*
 * Adds color and opacity columns to the hierarchy tree, reading and writing them through the
 * display node that belongs to a row's node. displayNode() finds that node for the flags, the
 * refresh and the write-back alike. A refresh copies color and opacity into the item; an edit, or
 * the write-back that follows a refresh, goes the other way and sets the display node's values if
 * they differ. Display changes of a displayable node reach the model through an extra observed
 * event.
 */
#include "qKSDLSceneDisplayableModel.h"
#include "qKSDLSceneHierarchyModel_p.h"

#include <QColor>

#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableHierarchyNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLEventIds.h>

class qKSDLSceneDisplayableModelPrivate : public qKSDLSceneHierarchyModelPrivate
{
  Q_DECLARE_PUBLIC(qKSDLSceneDisplayableModel);

public:
  qKSDLSceneDisplayableModelPrivate(qKSDLSceneDisplayableModel& object)
    : qKSDLSceneHierarchyModelPrivate(object)
  {
  }
  void init() override
  {
    Q_Q(qKSDLSceneDisplayableModel);
    // The visibility icon shows in the name column.
    q->setVisibilityColumn(0);
  }
  vtkKSDLHierarchyNode* CreateHierarchyNode() const override { return vtkKSDLDisplayableHierarchyNode::New(); }
  vtkKSDLDisplayNode* displayNode(vtkKSDLNode* node) const;

  // -1 matches no item column, so the color is not shown until a column is set; the same holds for
  // opacity.
  int ColorColumn = -1;
  int OpacityColumn = -1;
};

//------------------------------------------------------------------------------
vtkKSDLDisplayNode* qKSDLSceneDisplayableModelPrivate::displayNode(vtkKSDLNode* node) const
{
  // Tries the node itself, then a hierarchy node's display node, then a displayable node's. The
  // result can be null, so callers test it before use.
  if (vtkKSDLDisplayNode* displayNode = vtkKSDLDisplayNode::SafeDownCast(node))
  {
    return displayNode;
  }
  if (vtkKSDLDisplayableHierarchyNode* hierarchy = vtkKSDLDisplayableHierarchyNode::SafeDownCast(node))
  {
    return hierarchy->GetDisplayNode();
  }
  if (vtkKSDLDisplayableNode* displayable = vtkKSDLDisplayableNode::SafeDownCast(node))
  {
    return displayable->GetDisplayNode();
  }
  return nullptr;
}

//------------------------------------------------------------------------------
qKSDLSceneDisplayableModel::qKSDLSceneDisplayableModel(QObject* vparent)
  : Superclass(new qKSDLSceneDisplayableModelPrivate(*this), vparent)
{
  Q_D(qKSDLSceneDisplayableModel);
  d->init();
}

qKSDLSceneDisplayableModel::qKSDLSceneDisplayableModel(qKSDLSceneDisplayableModelPrivate* pimpl, QObject* vparent)
  : Superclass(pimpl, vparent)
{
}

qKSDLSceneDisplayableModel::~qKSDLSceneDisplayableModel() = default;

//------------------------------------------------------------------------------
int qKSDLSceneDisplayableModel::colorColumn() const
{
  return d_func()->ColorColumn;
}
int qKSDLSceneDisplayableModel::opacityColumn() const
{
  return d_func()->OpacityColumn;
}

void qKSDLSceneDisplayableModel::setColorColumn(int column)
{
  Q_D(qKSDLSceneDisplayableModel);
  d->ColorColumn = column;
  this->updateColumnCount();
}

void qKSDLSceneDisplayableModel::setOpacityColumn(int column)
{
  Q_D(qKSDLSceneDisplayableModel);
  d->OpacityColumn = column;
  this->updateColumnCount();
}

int qKSDLSceneDisplayableModel::maxColumnId() const
{
  Q_D(const qKSDLSceneDisplayableModel);
  // With color in column 2 and opacity in 3 the result is at least 3, from which
  // updateColumnCount() makes at least four columns. A column of -1 adds nothing.
  return qMax(this->Superclass::maxColumnId(), qMax(d->ColorColumn, d->OpacityColumn));
}

//------------------------------------------------------------------------------
vtkKSDLNode* qKSDLSceneDisplayableModel::parentNode(vtkKSDLNode* node) const
{
  // A parent that is not a displayable hierarchy node becomes null here, so the row goes directly
  // under the scene item.
  return vtkKSDLDisplayableHierarchyNode::SafeDownCast(this->Superclass::parentNode(node));
}

bool qKSDLSceneDisplayableModel::canBeAChild(vtkKSDLNode* node) const
{
  return vtkKSDLDisplayableNode::SafeDownCast(node) || vtkKSDLDisplayableHierarchyNode::SafeDownCast(node);
}

bool qKSDLSceneDisplayableModel::canBeAParent(vtkKSDLNode* node) const
{
  return this->canBeAChild(node);
}

//------------------------------------------------------------------------------
void qKSDLSceneDisplayableModel::observeNode(vtkKSDLNode* node)
{
  Q_D(qKSDLSceneDisplayableModel);
  // Tested here as well as in the base class: a second call would otherwise add another observer
  // for the display event and update the rows twice per change.
  if (!node || d->ObservedNodes.contains(node))
  {
    return;
  }
  this->Superclass::observeNode(node);
  if (vtkKSDLDisplayableNode::SafeDownCast(node))
  {
    this->observeNodeEvent(node, vtkKSDL::DisplayModifiedEvent);
  }
}

//------------------------------------------------------------------------------
Qt::ItemFlags qKSDLSceneDisplayableModel::nodeFlags(vtkKSDLNode* node, int column) const
{
  Q_D(const qKSDLSceneDisplayableModel);
  Qt::ItemFlags flags = this->Superclass::nodeFlags(node, column);
  if ((column == d->ColorColumn || column == d->OpacityColumn || column == d->VisibilityColumn) && d->displayNode(node))
  {
    flags |= Qt::ItemIsEditable;
  }
  return flags;
}

//------------------------------------------------------------------------------
void qKSDLSceneDisplayableModel::updateItemDataFromNode(QStandardItem* item, vtkKSDLNode* node, int column)
{
  Q_D(qKSDLSceneDisplayableModel);
  if (vtkKSDLDisplayNode* displayNode = d->displayNode(node))
  {
    if (column == d->ColorColumn)
    {
      double* rgb = displayNode->GetColor();
      // The alpha channel carries the opacity, so one color value holds both and the write-back
      // can split them again.
      QColor color = QColor::fromRgbF(rgb[0], rgb[1], rgb[2], displayNode->GetOpacity());
      item->setData(color, Qt::DecorationRole);
      item->setToolTip(tr("Color"));
    }
    if (column == d->OpacityColumn)
    {
      const QString displayedOpacity = QString::number(displayNode->GetOpacity(), 'f', 2);
      item->setData(displayedOpacity, Qt::DisplayRole);
      item->setToolTip(tr("Opacity"));
    }
  }
  this->Superclass::updateItemDataFromNode(item, node, column);
}

//------------------------------------------------------------------------------
void qKSDLSceneDisplayableModel::updateNodeFromItemData(vtkKSDLNode* node, QStandardItem* item)
{
  Q_D(qKSDLSceneDisplayableModel);
  vtkKSDLDisplayNode* displayNode = d->displayNode(node);
  if (item->column() == d->ColorColumn)
  {
    const QVariant decoration = item->data(Qt::DecorationRole);
    const QColor color = decoration.canConvert<QColor>() ? decoration.value<QColor>() : QColor();
    if (node && color.isValid() && displayNode)
    {
      const int wasModifying = displayNode->StartModify();
      double* rgb = displayNode->GetColor();
      const QColor current = QColor::fromRgbF(rgb[0], rgb[1], rgb[2], displayNode->GetOpacity());
      // A refresh ends by writing the item back, so an equal color is skipped; otherwise the node
      // would get its values rounded to QColor's precision.
      if (color != current)
      {
        displayNode->SetColor(color.redF(), color.greenF(), color.blueF());
        displayNode->SetOpacity(color.alphaF());
      }
      displayNode->EndModify(wasModifying);
    }
  }
  if (item->column() == d->OpacityColumn)
  {
    // QStandardItem keeps edit and display text as one value, so this reads what the refresh
    // stored or the user typed.
    const QString displayedOpacity = item->data(Qt::EditRole).toString();
    if (node && !displayedOpacity.isEmpty() && displayNode)
    {
      // The text is compared in its two-decimal form below: an opacity of 0.456 shows as "0.46",
      // and writing back the untouched "0.46" must not turn 0.456 into 0.46.
      bool isNumber = false;
      const double opacity = displayedOpacity.toDouble(&isNumber);
      // Text that is not a number leaves the opacity as it is.
      if (isNumber && displayedOpacity != QString::number(displayNode->GetOpacity(), 'f', 2))
      {
        displayNode->SetOpacity(opacity);
      }
    }
  }
  this->Superclass::updateNodeFromItemData(node, item);
}
