/*
 * Mirrors the entries of a color node as rows of a standard item model and writes edits of a color
 * table back to it. A ModifiedEvent of the node reaches updateNode through a VTK callback, which
 * refills the cells with updateItemFromColor. In the other direction, itemChanged leads through
 * onItemChanged to updateColorFromItem. The IsUpdating flag separates the two directions: while it
 * is set, cell changes are not taken for user edits. Rows and entries differ by one when the
 * "None" row is present, so code that turns an entry into a row must add that offset.
 */
#include "qKSDLColorModel.h"

#include <QSignalBlocker>
#include "qKSDLUtils.h"

#include <QApplication>
#include <QColor>
#include <QPixmap>

#include <vtkCallbackCommand.h>
#include <vtkCodedEntry.h>
#include <vtkKSDLColorNode.h>
#include <vtkKSDLColorTableNode.h>
#include <vtkSmartPointer.h>

// Holds the observed node, the callback and the column layout. A column index of -1 means that the
// role is not shown; two roles may also share one column.
class qKSDLColorModelPrivate
{
  Q_DECLARE_PUBLIC(qKSDLColorModel);

protected:
  qKSDLColorModel* const q_ptr;

public:
  qKSDLColorModelPrivate(qKSDLColorModel& object)
    : q_ptr(&object)
  {
  }
  virtual ~qKSDLColorModelPrivate()
  {
    // The callback carries a plain pointer to the model, and the node may outlive the model.
    // Removing the observer here keeps a later node event from calling into a destroyed object.
    if (this->ColorNode)
    {
      this->ColorNode->RemoveObserver(this->CallBack);
    }
  }
  void init();
  virtual int maxColumnId() const
  {
    // Highest column index in use, from which the column count follows: the defaults 0, 1, 2, 3
    // and -1 give 3, hence four columns. A subclass with further columns can override this.
    return qMax(qMax(qMax(this->ColorColumn, this->LabelColumn), qMax(this->OpacityColumn, this->TerminologyColumn)),
      this->CheckableColumn);
  }

  vtkSmartPointer<vtkCallbackCommand> CallBack;
  vtkSmartPointer<vtkKSDLColorNode> ColorNode;
  bool NoneEnabled = false;
  int ColorColumn = 0;
  int OpacityColumn = 1;
  int LabelColumn = 2;
  int TerminologyColumn = 3;
  int CheckableColumn = -1;
  // True while cells are being filled from the node. It stops a nested updateNode and makes
  // updateColorFromItem ignore the cell changes.
  bool IsUpdating = false;
};

//------------------------------------------------------------------------------
void qKSDLColorModelPrivate::init()
{
  Q_Q(qKSDLColorModel);
  // The callback must exist before setKSDLColorNode is called, since that method registers it on
  // the node. The model travels as client data because the callback function is static.
  this->CallBack = vtkSmartPointer<vtkCallbackCommand>::New();
  this->CallBack->SetClientData(q);
  this->CallBack->SetCallback(qKSDLColorModel::onKSDLNodeEvent);
  q->setColumnCount(this->maxColumnId() + 1);
  QStringList headers;
  for (int i = 0; i <= this->maxColumnId(); ++i)
  {
    headers << QString();
  }
  // Roles with a negative column get no header. When two roles share a column the later assignment
  // wins, so a shared color and label column is headed "Label".
  if (this->ColorColumn >= 0)
  {
    headers[this->ColorColumn] = qKSDLColorModel::tr("Color");
  }
  if (this->LabelColumn >= 0)
  {
    headers[this->LabelColumn] = qKSDLColorModel::tr("Label");
  }
  if (this->OpacityColumn >= 0)
  {
    headers[this->OpacityColumn] = qKSDLColorModel::tr("Opacity");
  }
  if (this->TerminologyColumn >= 0)
  {
    headers[this->TerminologyColumn] = qKSDLColorModel::tr("Terminology");
  }
  q->setHorizontalHeaderLabels(headers);
  QObject::connect(q, SIGNAL(itemChanged(QStandardItem*)), q, SLOT(onItemChanged(QStandardItem*)));
}

//------------------------------------------------------------------------------
qKSDLColorModel::qKSDLColorModel(QObject* vparent)
  : QStandardItemModel(vparent)
  , d_ptr(new qKSDLColorModelPrivate(*this))
{
  Q_D(qKSDLColorModel);
  d->init();
}

// For subclasses that bring their own private object; the scoped pointer takes ownership of it.
// That object is complete when init runs, so its maxColumnId override takes effect, but the
// subclass part of the model is not built yet.
qKSDLColorModel::qKSDLColorModel(qKSDLColorModelPrivate* pimpl, QObject* vparent)
  : QStandardItemModel(vparent)
  , d_ptr(pimpl)
{
  Q_D(qKSDLColorModel);
  d->init();
}

qKSDLColorModel::~qKSDLColorModel()
{
  // Cuts the model's connection to its own onItemChanged slot before the members go away.
  this->disconnect(this);
}

//------------------------------------------------------------------------------
void qKSDLColorModel::setKSDLColorNode(vtkKSDLColorNode* colorNode)
{
  Q_D(qKSDLColorModel);
  // The old observer is removed first, even when the same node is set again; otherwise one change
  // of the node would trigger several refreshes.
  if (d->ColorNode)
  {
    d->ColorNode->RemoveObserver(d->CallBack);
  }
  if (colorNode)
  {
    colorNode->AddObserver(vtkCommand::ModifiedEvent, d->CallBack);
  }
  d->ColorNode = colorNode;
  // Null is allowed: the refresh then drops the entry rows and leaves at most the "None" row.
  this->updateNode();
}

vtkKSDLColorNode* qKSDLColorModel::ksdlColorNode() const
{
  Q_D(const qKSDLColorModel);
  return d->ColorNode;
}

//------------------------------------------------------------------------------
void qKSDLColorModel::setNoneEnabled(bool enable)
{
  Q_D(qKSDLColorModel);
  if (d->NoneEnabled == enable)
  {
    return;
  }
  d->NoneEnabled = enable;
  if (enable)
  {
    // Inserting at the top shifts the entry rows down by one, which matches the offset updateNode
    // derives from the flag set above. The "None" item gets no EntryIndexRole, so colorFromItem
    // returns -1 for it.
    this->insertRow(0, new QStandardItem(tr("None")));
  }
  else
  {
    this->removeRow(0);
  }
  this->updateNode();
}

bool qKSDLColorModel::noneEnabled() const
{
  return d_func()->NoneEnabled;
}

// Generates the getter and setter of a column role. The setter stores the index and resizes the
// model to fit the highest one, keeping at least one column even when every role is -1.
#define QKSDL_COLOR_COLUMN(getter, setter, member)       \
  int qKSDLColorModel::getter() const                    \
  {                                                      \
    return d_func()->member;                             \
  }                                                      \
  void qKSDLColorModel::setter(int column)               \
  {                                                      \
    Q_D(qKSDLColorModel);                                \
    d->member = column;                                  \
    this->setColumnCount(qMax(1, d->maxColumnId() + 1)); \
  }

QKSDL_COLOR_COLUMN(colorColumn, setColorColumn, ColorColumn)
QKSDL_COLOR_COLUMN(labelColumn, setLabelColumn, LabelColumn)
QKSDL_COLOR_COLUMN(opacityColumn, setOpacityColumn, OpacityColumn)
QKSDL_COLOR_COLUMN(terminologyColumn, setTerminologyColumn, TerminologyColumn)
QKSDL_COLOR_COLUMN(checkableColumn, setCheckableColumn, CheckableColumn)

//------------------------------------------------------------------------------
int qKSDLColorModel::colorFromItem(QStandardItem* colorItem) const
{
  Q_D(const qKSDLColorModel);
  if (!d->ColorNode || !colorItem)
  {
    return -1;
  }
  // The entry number is read from the item rather than from its row, so the "None" offset plays no
  // part here.
  const QVariant colorIndex = colorItem->data(EntryIndexRole);
  if (!colorIndex.isValid())
  {
    return -1;
  }
  return colorIndex.toInt();
}

QStandardItem* qKSDLColorModel::itemFromColor(int entry, int column) const
{
  if (entry == -1)
  {
    return nullptr;
  }
  // Searches the first column only, which is enough because a refresh stores the entry number in
  // the cells of all columns. The row of the hit is then combined with the requested column.
  const QModelIndexList found =
    this->match(this->index(0, 0), EntryIndexRole, entry, 1, Qt::MatchExactly | Qt::MatchRecursive);
  if (found.isEmpty())
  {
    return nullptr;
  }
  return this->item(found[0].row(), column);
}

QModelIndexList qKSDLColorModel::indexes(int entry) const
{
  // A hit limit of -1 asks for all matches, where itemFromColor stops at the first.
  return this->match(this->index(0, 0), EntryIndexRole, entry, -1, Qt::MatchExactly | Qt::MatchRecursive);
}

QColor qKSDLColorModel::qcolorFromColor(int entry) const
{
  Q_D(const qKSDLColorModel);
  if (!d->ColorNode || entry < 0)
  {
    return QColor();
  }
  double rgba[4] = { 0., 0., 0., 1. };
  if (!d->ColorNode->GetColor(entry, rgba))
  {
    return QColor();
  }
  // Keeps the entry's own alpha, unlike the swatch color in updateItemFromColor. Without a node,
  // for a negative entry or when the lookup fails, the result is an invalid QColor.
  return QColor::fromRgbF(rgba[0], rgba[1], rgba[2], rgba[3]);
}

QString qKSDLColorModel::nameFromColor(int entry) const
{
  Q_D(const qKSDLColorModel);
  if (!d->ColorNode || entry < 0)
  {
    return QString();
  }
  const char* name = d->ColorNode->GetColorName(entry);
  return name ? QString::fromUtf8(name) : QString();
}

int qKSDLColorModel::colorFromName(const QString& name) const
{
  Q_D(const qKSDLColorModel);
  if (!d->ColorNode)
  {
    return -1;
  }
  return d->ColorNode->GetColorIndexByName(name.toUtf8().constData());
}

//------------------------------------------------------------------------------
namespace
{
// Treats a missing coded entry and one without a meaning alike, as empty text, so the caller only
// has to test for empty strings.
QString meaningOf(vtkCodedEntry* entry)
{
  return (entry && entry->GetCodeMeaning()) ? QString::fromUtf8(entry->GetCodeMeaning()) : QString();
}

// Joins a term and its modifier: "Kidney" with "Left" gives "Left Kidney" in the short form and
// "Kidney, Left" in the long one.
QString withModifier(const QString& text, const QString& modifier, bool shortForm)
{
  if (text.isEmpty() || modifier.isEmpty())
  {
    return text;
  }
  return shortForm ? qKSDLColorModel::tr("%2 %1").arg(text).arg(modifier)
                   : qKSDLColorModel::tr("%1, %2").arg(text).arg(modifier);
}
} // namespace

// Builds the text from category, type and region, leaving out what is empty. With category
// "Tissue", type "Cyst", region "Kidney" and region modifier "Left", the long form is "Tissue:
// Cyst in Kidney, Left" and the short form "Cyst in Left Kidney". A modifier without its main term
// is ignored, and an entry outside the node's range gives an empty string.
QString qKSDLColorModel::terminologyTextForColor(vtkKSDLColorNode* colorNode, int entry, bool shortForm)
{
  if (!colorNode || entry < 0 || entry >= colorNode->GetNumberOfColors())
  {
    return QString();
  }
  const QString type = meaningOf(colorNode->GetTerminologyType(entry));
  const QString typeText =
    type.isEmpty() ? QString() : withModifier(type, meaningOf(colorNode->GetTerminologyTypeModifier(entry)), shortForm);
  const QString region = meaningOf(colorNode->GetTerminologyRegion(entry));
  const QString regionText =
    region.isEmpty() ? QString()
                     : withModifier(region, meaningOf(colorNode->GetTerminologyRegionModifier(entry)), shortForm);
  QString typeInRegion;
  if (!typeText.isEmpty() && !regionText.isEmpty())
  {
    typeInRegion = tr("%1 in %2").arg(typeText).arg(regionText);
  }
  else if (!typeText.isEmpty())
  {
    typeInRegion = typeText;
  }
  else if (!regionText.isEmpty())
  {
    // A region alone still needs something to stand before "in", so "Kidney" becomes "Unknown in
    // Kidney".
    typeInRegion = tr("Unknown in %1").arg(regionText);
  }
  const QString category = shortForm ? QString() : meaningOf(colorNode->GetTerminologyCategory(entry));
  if (category.isEmpty())
  {
    return typeInRegion;
  }
  if (typeInRegion.isEmpty())
  {
    return category;
  }
  return tr("%1: %2").arg(category).arg(typeInRegion);
}

//------------------------------------------------------------------------------
void qKSDLColorModel::updateNode()
{
  Q_D(qKSDLColorModel);
  if (d->IsUpdating)
  {
    return;
  }
  d->IsUpdating = true;
  const int noneOffset = d->NoneEnabled ? 1 : 0;
  if (!d->ColorNode)
  {
    // Entry rows are cut from the end, so a "None" row at the top survives. The flag must be
    // cleared on this early exit too, or later refreshes would be skipped.
    this->setRowCount(noneOffset);
    d->IsUpdating = false;
    return;
  }
  // The items are refreshed silently and announced once: a reset when the
  // number of rows changes, else one change of the whole range (item by item
  // signals make views and filters redo their work for every cell, which
  // does not scale to tables of many thousand entries).
  const int count = d->ColorNode->GetNumberOfColors();
  // With 256 entries and a "None" row this is 257, and the entries occupy rows 1 to 256.
  const int rows = count + noneOffset;
  const bool resized = this->rowCount() != rows;
  if (resized)
  {
    this->beginResetModel();
  }
  {
    // The blocker lives only in this inner scope: the reset or dataChanged signal that follows has
    // to reach the views.
    const QSignalBlocker blocker(this);
    this->setRowCount(rows);
    for (int color = 0; color < count; ++color)
    {
      for (int column = 0; column < this->columnCount(); ++column)
      {
        QStandardItem* colorItem = this->item(color + noneOffset, column);
        if (!colorItem)
        {
          colorItem = new QStandardItem;
          this->setItem(color + noneOffset, column, colorItem);
        }
        this->updateItemFromColor(colorItem, color, column);
      }
    }
  }
  if (resized)
  {
    this->endResetModel();
  }
  else if (count > 0 && this->columnCount() > 0)
  {
    emit this->dataChanged(this->index(noneOffset, 0), this->index(rows - 1, this->columnCount() - 1));
  }
  d->IsUpdating = false;
}

//------------------------------------------------------------------------------
void qKSDLColorModel::updateRowForColor(int entry)
{
  Q_D(qKSDLColorModel);
  const int row = entry + (d->NoneEnabled ? 1 : 0);
  if (entry < 0 || row >= this->rowCount())
  {
    return;
  }
  // The previous value is restored rather than false, so a call made during a running refresh does
  // not end its protection early. Signals are not blocked here, so views learn of the changed
  // cells one by one.
  const bool wasUpdating = d->IsUpdating;
  d->IsUpdating = true;
  for (int column = 0; column < this->columnCount(); ++column)
  {
    QStandardItem* colorItem = this->item(row, column);
    if (!colorItem)
    {
      colorItem = new QStandardItem;
      this->setItem(row, column, colorItem);
    }
    this->updateItemFromColor(colorItem, entry, column);
  }
  d->IsUpdating = wasUpdating;
}

//------------------------------------------------------------------------------
void qKSDLColorModel::updateItemFromColor(QStandardItem* item, int entry, int column)
{
  Q_D(qKSDLColorModel);
  if (entry < 0)
  {
    return;
  }
  item->setData(entry, EntryIndexRole);
  const QString colorName =
    d->ColorNode ? QString::fromUtf8(d->ColorNode->GetColorName(entry) ? d->ColorNode->GetColorName(entry) : "")
                 : QString();
  if (column == d->ColorColumn)
  {
    double rgba[4] = { 0., 0., 0., 1. };
    const bool validColor = d->ColorNode && d->ColorNode->GetColor(entry, rgba);
    // The swatch is drawn opaque; the entry's opacity has a column of its own.
    const QColor color = validColor ? QColor::fromRgbF(rgba[0], rgba[1], rgba[2], 1.0) : QColor();
    if (validColor && item->data(EntryColorRole).value<QColor>() == color && item->data(Qt::DecorationRole).isValid() &&
        item->data(Qt::SizeHintRole).isValid() == (d->ColorColumn != d->LabelColumn))
    {
      // The swatch shows this colour already (a refresh after another
      // entry changed).
    }
    else if (validColor)
    {
      const QPixmap pixmap = qKSDLUtils::createColorPixmap(qApp->style(), color);
      item->setData(pixmap, Qt::DecorationRole);
      item->setData(color, EntryColorRole);
      item->setData(d->ColorColumn == d->LabelColumn ? QVariant() : QVariant(pixmap.size()), Qt::SizeHintRole);
    }
    else
    {
      item->setData(QVariant(), Qt::DecorationRole);
      item->setData(QColor(), EntryColorRole);
      item->setData(QVariant(), Qt::SizeHintRole);
    }
    item->setToolTip(colorName);
  }
  if (column == d->LabelColumn)
  {
    item->setText(colorName);
    // Runs after the color step on purpose: in a shared column the name is visible as text, so the
    // tooltip set there is cleared again.
    item->setToolTip("");
  }
  if (column == d->OpacityColumn)
  {
    double rgba[4] = { 0., 0., 0., 1. };
    if (d->ColorNode)
    {
      d->ColorNode->GetColor(entry, rgba);
    }
    // Shown with two decimals, so an opacity of 0.256 reads "0.26" while the node keeps its own
    // value.
    item->setData(QString::number(rgba[3], 'f', 2), Qt::DisplayRole);
  }
  if (column == d->TerminologyColumn)
  {
    item->setData(terminologyTextForColor(d->ColorNode, entry, false), Qt::DisplayRole);
    // Only the numeric address is stored; it does not keep the node alive.
    item->setData(QVariant::fromValue(reinterpret_cast<qlonglong>(d->ColorNode.GetPointer())), ColorNodeAddressRole);
  }
  if (column == d->CheckableColumn)
  {
    // Makes the cell checkable but leaves its check state alone, so a refresh does not undo the
    // user's choice.
    item->setCheckable(true);
  }
}

//------------------------------------------------------------------------------
void qKSDLColorModel::updateColorFromItem(int entry, QStandardItem* item)
{
  Q_D(qKSDLColorModel);
  // Only color table nodes are written to; for other color nodes the cast gives null and the edit
  // stays in the model. The entry test filters out the "None" row, which arrives as -1.
  vtkKSDLColorTableNode* colorTableNode = vtkKSDLColorTableNode::SafeDownCast(d->ColorNode);
  if (d->IsUpdating || !colorTableNode || entry < 0)
  {
    return;
  }
  if (item->column() == d->ColorColumn)
  {
    const QVariant value = item->data(EntryColorRole);
    const QColor color = value.canConvert<QColor>() ? value.value<QColor>() : QColor();
    if (color.isValid())
    {
      colorTableNode->SetColor(entry, color.redF(), color.greenF(), color.blueF());
    }
  }
  else if (item->column() == d->LabelColumn)
  {
    colorTableNode->SetColorName(entry, item->text().toUtf8().constData());
  }
  else if (item->column() == d->OpacityColumn)
  {
    bool ok = false;
    const double opacity = item->data(Qt::DisplayRole).toDouble(&ok);
    // Text that is not a number leaves the opacity as it is.
    if (ok)
    {
      colorTableNode->SetOpacity(entry, opacity);
    }
  }
}

//------------------------------------------------------------------------------
void qKSDLColorModel::onKSDLNodeEvent(vtkObject* vtk_obj, unsigned long event, void* client_data, void* call_data)
{
  Q_UNUSED(vtk_obj);
  Q_UNUSED(event);
  Q_UNUSED(call_data);
  // Client data is the model registered in init; the call ends in the virtual updateNode, so
  // subclasses can refine the refresh.
  qKSDLColorModel* colorModel = reinterpret_cast<qKSDLColorModel*>(client_data);
  if (colorModel)
  {
    colorModel->updateNode();
  }
}

void qKSDLColorModel::onKSDLColorNodeModified(vtkObject* node)
{
  Q_UNUSED(node);
  this->updateNode();
}

void qKSDLColorModel::onItemChanged(QStandardItem* item)
{
  if (item == this->invisibleRootItem())
  {
    return;
  }
  this->updateColorFromItem(this->colorFromItem(item), item);
}

//------------------------------------------------------------------------------
QVariant qKSDLColorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  const QVariant header = this->Superclass::headerData(section, orientation, role);
  if (orientation == Qt::Vertical && role == Qt::DisplayRole && header.canConvert<int>())
  {
    // The base class numbers rows from 1, so subtracting one makes the label equal the row: row 5
    // comes in as 6 and is shown as 5. Without a "None" row that is also the entry number.
    return QVariant(header.toInt() - 1);
  }
  return header;
}
