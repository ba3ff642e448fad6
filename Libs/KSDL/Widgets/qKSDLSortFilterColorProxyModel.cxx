/*
 * Decides row by row which colors of a qKSDLColorModel are shown. filterAcceptsRow() finds an item
 * for the source row, turns it into a color index and leaves the decision to filterAcceptsItem(),
 * which consults the color node only when empty colors are hidden. The source model must be a
 * qKSDLColorModel; with another model, or none, no row passes.
 */
#include "qKSDLSortFilterColorProxyModel.h"
#include "qKSDLColorModel.h"

#include <vtkKSDLColorNode.h>

class qKSDLSortFilterColorProxyModelPrivate
{
public:
  bool ShowEmptyColors = true;
};

//------------------------------------------------------------------------------
qKSDLSortFilterColorProxyModel::qKSDLSortFilterColorProxyModel(QObject* vparent)
  : QSortFilterProxyModel(vparent)
  , d_ptr(new qKSDLSortFilterColorProxyModelPrivate)
{
  this->setDynamicSortFilter(true);
}

qKSDLSortFilterColorProxyModel::~qKSDLSortFilterColorProxyModel() = default;

vtkKSDLColorNode* qKSDLSortFilterColorProxyModel::ksdlColorNode() const
{
  qKSDLColorModel* colorModel = qobject_cast<qKSDLColorModel*>(this->sourceModel());
  return colorModel ? colorModel->ksdlColorNode() : nullptr;
}

bool qKSDLSortFilterColorProxyModel::showEmptyColors() const
{
  Q_D(const qKSDLSortFilterColorProxyModel);
  return d->ShowEmptyColors;
}

void qKSDLSortFilterColorProxyModel::setShowEmptyColors(bool show)
{
  Q_D(qKSDLSortFilterColorProxyModel);
  if (d->ShowEmptyColors == show)
  {
    return;
  }
  d->ShowEmptyColors = show;
  // Rows already filtered keep their old result until the filter is run again.
  this->invalidateFilter();
}

QStandardItem* qKSDLSortFilterColorProxyModel::sourceItem(const QModelIndex& sourceIndex) const
{
  qKSDLColorModel* colorModel = qobject_cast<qKSDLColorModel*>(this->sourceModel());
  if (!colorModel)
  {
    return nullptr;
  }
  // An invalid index stands for the top level in Qt models, so it maps to the invisible root and
  // top-level rows can be looked up like nested ones.
  return sourceIndex.isValid() ? colorModel->itemFromIndex(sourceIndex) : colorModel->invisibleRootItem();
}

bool qKSDLSortFilterColorProxyModel::filterAcceptsRow(int source_row, const QModelIndex& source_parent) const
{
  qKSDLColorModel* colorModel = qobject_cast<qKSDLColorModel*>(this->sourceModel());
  QStandardItem* parentItem = this->sourceItem(source_parent);
  if (!colorModel || !parentItem)
  {
    return false;
  }
  QStandardItem* item = nullptr;
  // A row may lack an item in some columns, so the first one present is taken to represent it.
  for (int column = 0; column < parentItem->columnCount() && !item; ++column)
  {
    item = parentItem->child(source_row, column);
  }
  if (!item)
  {
    return false;
  }
  return this->filterAcceptsItem(colorModel->colorFromItem(item));
}

bool qKSDLSortFilterColorProxyModel::filterAcceptsItem(int colorIndex) const
{
  Q_D(const qKSDLSortFilterColorProxyModel);
  if (d->ShowEmptyColors)
  {
    return true;
  }
  vtkKSDLColorNode* colorNode = this->ksdlColorNode();
  // Without a color node nothing counts as defined, so hiding empty colors hides every entry.
  return colorNode && colorNode->GetColorDefined(colorIndex);
}
