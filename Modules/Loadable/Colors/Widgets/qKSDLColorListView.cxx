/*
 * Shows a colour node's entries through a chain of two models: the colour model turns the node
 * into items, and the proxy filters and sorts them for the view. Indices the view hands out
 * therefore belong to the proxy and must be mapped back before the colour model can interpret
 * them. A change of the current item is reported in three forms: index, colour and name.
 */
#include "qKSDLColorListView.h"

#include <qKSDLColorModel.h>
#include <qKSDLSortFilterColorProxyModel.h>

#include <vtkKSDLColorNode.h>

//-----------------------------------------------------------------------------
qKSDLColorListView::qKSDLColorListView(QWidget* parent)
  : Superclass(parent)
  , ColorModel(new qKSDLColorModel(this))
  , ProxyModel(new qKSDLSortFilterColorProxyModel(this))
{
  // Each item shows swatch and name.
  this->ColorModel->setLabelColumn(0);
  // Both models are children of the view, so Qt deletes them with it.
  this->ProxyModel->setSourceModel(this->ColorModel);
  this->setModel(this->ProxyModel);
  this->setModelColumn(0);
  this->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

//-----------------------------------------------------------------------------
qKSDLColorListView::~qKSDLColorListView() = default;

//-----------------------------------------------------------------------------
qKSDLColorModel* qKSDLColorListView::colorModel() const
{
  return this->ColorModel;
}

//-----------------------------------------------------------------------------
qKSDLSortFilterColorProxyModel* qKSDLColorListView::sortFilterProxyModel() const
{
  return this->ProxyModel;
}

//-----------------------------------------------------------------------------
vtkKSDLColorNode* qKSDLColorListView::ksdlColorNode() const
{
  return this->ColorModel->ksdlColorNode();
}

//-----------------------------------------------------------------------------
bool qKSDLColorListView::showOnlyNamedColors() const
{
  // The proxy stores the opposite flag: showing only named colours is true exactly when empty
  // colours are not shown. The setter negates in the same way.
  return !this->ProxyModel->showEmptyColors();
}

//-----------------------------------------------------------------------------
void qKSDLColorListView::setShowOnlyNamedColors(bool on)
{
  this->ProxyModel->setShowEmptyColors(!on);
}

//-----------------------------------------------------------------------------
void qKSDLColorListView::setKSDLColorNode(vtkKSDLColorNode* colorNode)
{
  this->ColorModel->setKSDLColorNode(colorNode);
  // The filter and order are worked out anew for the entries of the new node.
  this->ProxyModel->invalidate();
  // Drops the current item of the previous node. The index is invalid, so currentChanged sends no
  // colorSelected for it.
  this->setCurrentIndex(QModelIndex());
}

//-----------------------------------------------------------------------------
void qKSDLColorListView::setKSDLColorNode(vtkKSDLNode* colorNode)
{
  this->setKSDLColorNode(vtkKSDLColorNode::SafeDownCast(colorNode));
}

//-----------------------------------------------------------------------------
void qKSDLColorListView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
  if (current.isValid() && this->model())
  {
    // Proxy rows differ from source rows once something is filtered or sorted. If source row 0 is
    // hidden, proxy row 0 is source row 1, and without the mapping the wrong colour would be
    // reported.
    const QModelIndex sourceIndex = this->ProxyModel->mapToSource(current);
    const int colorIndex = this->ColorModel->colorFromItem(this->ColorModel->itemFromIndex(sourceIndex));
    emit colorSelected(colorIndex);
    emit colorSelected(this->ColorModel->qcolorFromColor(colorIndex));
    emit colorSelected(this->ColorModel->nameFromColor(colorIndex));
  }
  // Runs after the signals, so receivers of colorSelected act before the base class handles the
  // change.
  this->Superclass::currentChanged(current, previous);
}
