/*
 * Shows the entries of one colour node by chaining a source model, a filtering proxy and the view.
 * The setters push the node into the source model and the getter reads it back from there, so the
 * view keeps no second pointer to it. The rows that the lookup methods return are proxy rows,
 * which go stale once the filter, the sorting or the node changes. Whether cells can be edited is
 * decided anew each time a node is set.
 */
#include "qKSDLColorTableView.h"

#include "qTarnelColorTableTerminologyDelegate.h"

#include <qKSDLColorModel.h>
#include <qKSDLItemDelegate.h>
#include <qKSDLSortFilterColorProxyModel.h>

#include <vtkKSDLColorNode.h>

#include <QHeaderView>

//-----------------------------------------------------------------------------
qKSDLColorTableView::qKSDLColorTableView(QWidget* parent)
  : Superclass(parent)
  , ColorModel(new qKSDLColorModel(this))
  , ProxyModel(new qKSDLSortFilterColorProxyModel(this))
{
  this->ProxyModel->setSourceModel(this->ColorModel);
  this->ProxyModel->setShowEmptyColors(false);
  // Text filters set on the proxy match the entry names; the proxy's default key column would be
  // column 0.
  this->ProxyModel->setFilterKeyColumn(this->ColorModel->labelColumn());
  this->setModel(this->ProxyModel);
  this->setSelectionBehavior(QAbstractItemView::SelectRows);
  this->setEditTriggers(QAbstractItemView::NoEditTriggers);

  QHeaderView* header = this->horizontalHeader();
  header->setStretchLastSection(false);
  // Header sections come from the model, so setModel has to run before resize modes are given per
  // column.
  header->setSectionResizeMode(this->ColorModel->colorColumn(), QHeaderView::ResizeToContents);
  header->setSectionResizeMode(this->ColorModel->opacityColumn(), QHeaderView::ResizeToContents);
  header->setSectionResizeMode(this->ColorModel->labelColumn(), QHeaderView::Stretch);
  if (this->ColorModel->terminologyColumn() >= 0)
  {
    header->setSectionResizeMode(this->ColorModel->terminologyColumn(), QHeaderView::Stretch);
  }
  // The view does not take ownership of a delegate; the parent passed here deletes it.
  this->setItemDelegate(new qKSDLItemDelegate(this));
  // The terminology of an entry is edited in the terminology editor.
  if (this->ColorModel->terminologyColumn() >= 0)
  {
    this->setItemDelegateForColumn(this->ColorModel->terminologyColumn(),
      new qTarnelColorTableTerminologyDelegate(this));
  }
}

//-----------------------------------------------------------------------------
qKSDLColorTableView::~qKSDLColorTableView() = default;

//-----------------------------------------------------------------------------
vtkKSDLColorNode* qKSDLColorTableView::ksdlColorNode() const
{
  return this->ColorModel->ksdlColorNode();
}

//-----------------------------------------------------------------------------
qKSDLColorModel* qKSDLColorTableView::colorModel() const
{
  return this->ColorModel;
}

//-----------------------------------------------------------------------------
qKSDLSortFilterColorProxyModel* qKSDLColorTableView::sortFilterProxyModel() const
{
  return this->ProxyModel;
}

//-----------------------------------------------------------------------------
void qKSDLColorTableView::setKSDLColorNode(vtkKSDLColorNode* colorNode)
{
  this->ColorModel->setKSDLColorNode(colorNode);
  // Filtering and sorting are redone for the entries of the new node.
  this->ProxyModel->invalidate();
  // A null node counts as read-only. The triggers cover the terminology column too, so its dialog
  // is not opened by a double click on a built-in table.
  const bool editable = colorNode && colorNode->GetType() == vtkKSDLColorNode::User;
  this->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
}

//-----------------------------------------------------------------------------
void qKSDLColorTableView::setKSDLColorNode(vtkKSDLNode* colorNode)
{
  this->setKSDLColorNode(vtkKSDLColorNode::SafeDownCast(colorNode));
}

//-----------------------------------------------------------------------------
bool qKSDLColorTableView::showOnlyNamedColors() const
{
  return !this->ProxyModel->showEmptyColors();
}

//-----------------------------------------------------------------------------
void qKSDLColorTableView::setShowOnlyNamedColors(bool on)
{
  this->ProxyModel->setShowEmptyColors(!on);
}

//-----------------------------------------------------------------------------
int qKSDLColorTableView::rowFromColorIndex(int colorIndex) const
{
  const QModelIndexList hits = this->ColorModel->indexes(colorIndex);
  if (hits.isEmpty())
  {
    return -1;
  }
  // Mapping through the proxy gives an invalid index for a hidden entry. With entries 0 and 2
  // shown unsorted and entry 1 hidden, entry 2 gives row 1 and entry 1 gives -1.
  const QModelIndex proxyIndex = this->ProxyModel->mapFromSource(hits.first());
  return proxyIndex.isValid() ? proxyIndex.row() : -1;
}

//-----------------------------------------------------------------------------
int qKSDLColorTableView::rowFromColorName(const QString& colorName) const
{
  return this->rowFromColorIndex(this->ColorModel->colorFromName(colorName));
}
