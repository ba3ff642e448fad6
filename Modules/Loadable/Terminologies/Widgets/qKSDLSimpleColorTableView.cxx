/*
 * Shows the entries of one colour node as rows of a read-only table. The node feeds a source
 * model, a sort and filter proxy sits on top of it, and the view displays the proxy. Indexes
 * therefore cross between two models: selecting by colour index searches the source model and maps
 * the hit to the proxy, and reading the current colour index maps the view's current index back to
 * the source.
 */
#include "qKSDLSimpleColorTableView.h"

#include <qKSDLColorModel.h>
#include <qKSDLSortFilterColorProxyModel.h>

#include <vtkKSDLColorNode.h>

#include <QDebug>
#include <QHeaderView>
#include <QStandardItem>

//-----------------------------------------------------------------------------
qKSDLSimpleColorTableView::qKSDLSimpleColorTableView(QWidget* parent)
  : Superclass(parent)
  , ColorModel(new qKSDLColorModel(this))
  , ProxyModel(new qKSDLSortFilterColorProxyModel(this))
{
  // Both models have the view as their QObject parent, so Qt deletes them with it and no
  // destructor code is needed.
  this->ProxyModel->setSourceModel(this->ColorModel);
  this->setModel(this->ProxyModel);
  this->setSelectionBehavior(QAbstractItemView::SelectRows);
  this->setEditTriggers(QAbstractItemView::NoEditTriggers);
  this->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  this->horizontalHeader()->setStretchLastSection(true);
  // The column numbers come from the source model but address the view's header, which relies on
  // the proxy passing the columns through in the same order.
  this->horizontalHeader()->setSectionResizeMode(this->ColorModel->colorColumn(), QHeaderView::ResizeToContents);
  this->horizontalHeader()->setSectionResizeMode(this->ColorModel->labelColumn(), QHeaderView::ResizeToContents);
  this->setColumnHidden(this->ColorModel->opacityColumn(), true);
}

//-----------------------------------------------------------------------------
qKSDLSimpleColorTableView::~qKSDLSimpleColorTableView() = default;

//-----------------------------------------------------------------------------
vtkKSDLColorNode* qKSDLSimpleColorTableView::ksdlColorNode() const
{
  return this->ColorModel->ksdlColorNode();
}

//-----------------------------------------------------------------------------
qKSDLColorModel* qKSDLSimpleColorTableView::colorModel() const
{
  return this->ColorModel;
}

//-----------------------------------------------------------------------------
qKSDLSortFilterColorProxyModel* qKSDLSimpleColorTableView::sortFilterProxyModel() const
{
  return this->ProxyModel;
}

//-----------------------------------------------------------------------------
void qKSDLSimpleColorTableView::setKSDLColorNode(vtkKSDLColorNode* colorNode)
{
  // The node goes to the source model first; invalidate() then makes the proxy filter and sort the
  // new content again.
  this->ColorModel->setKSDLColorNode(colorNode);
  this->ProxyModel->invalidate();
  this->setEditTriggers(QAbstractItemView::NoEditTriggers);
  this->setColumnHidden(this->ColorModel->opacityColumn(), true);
}

//-----------------------------------------------------------------------------
void qKSDLSimpleColorTableView::setKSDLColorNode(vtkKSDLNode* colorNode)
{
  // SafeDownCast gives null for a null node and for a node of another class. The typed result
  // picks the other overload, so this does not call itself.
  this->setKSDLColorNode(vtkKSDLColorNode::SafeDownCast(colorNode));
}

//-----------------------------------------------------------------------------
bool qKSDLSimpleColorTableView::selectColorByIndex(int colorIndex)
{
  vtkKSDLColorNode* colorNode = this->ksdlColorNode();
  if (!colorNode)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid color node in table view";
    return false;
  }
  // The search starts at the first top-level cell, compares the number kept under Qt::UserRole and
  // stops after one hit.
  const QModelIndexList hits = this->ColorModel->match(this->ColorModel->index(0, 0), Qt::UserRole, colorIndex, 1,
    Qt::MatchExactly | Qt::MatchRecursive);
  if (hits.isEmpty())
  {
    qCritical() << Q_FUNC_INFO << ": Failed to find color model index by color index" << colorIndex << "in color node"
                << colorNode->GetName();
    return false;
  }
  // The view and its selection model work on proxy indexes, so the source hit has to be mapped
  // before it is used.
  const QModelIndex proxyIndex = this->ProxyModel->mapFromSource(hits[0]);
  // The current row first, so that those told of the selection find it.
  this->selectionModel()->setCurrentIndex(proxyIndex.sibling(proxyIndex.row(), this->ColorModel->labelColumn()),
    QItemSelectionModel::Current);
  this->selectionModel()->select(proxyIndex, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  this->scrollTo(proxyIndex, QAbstractItemView::EnsureVisible);
  return true;
}

//-----------------------------------------------------------------------------
int qKSDLSimpleColorTableView::selectedColorIndex() const
{
  // The chain is read from the view rather than from the members: a view that was given some other
  // model answers -1.
  auto* proxy = qobject_cast<qKSDLSortFilterColorProxyModel*>(this->model());
  auto* colorModel = proxy ? qobject_cast<qKSDLColorModel*>(proxy->sourceModel()) : nullptr;
  if (!colorModel)
  {
    return -1;
  }
  // This goes by the current index, not by the selected rows, which is why selectColorByIndex sets
  // the current row as well as the selection.
  const QModelIndex sourceIndex = proxy->mapToSource(this->currentIndex());
  return colorModel->colorFromItem(colorModel->itemFromIndex(sourceIndex));
}
