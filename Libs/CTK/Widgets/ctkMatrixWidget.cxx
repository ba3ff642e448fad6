/*
 * Shows a matrix as a table without headers and keeps its numbers in the table items themselves,
 * with no second copy. User edits pass through the delegate's spin box into the item and then the
 * itemChanged handler, which corrects the value and emits matrixChanged(). Setters write to the
 * items directly with the Updating flag raised, so that the handler stays quiet and they can emit
 * one signal for the whole operation. Changes of size go through resetItems(), which must give
 * every cell an item because other methods use the items without checking.
 */
#include "ctkMatrixWidget.h"

#include "ctkWidgetsUtils_p.h"

#include <QDebug>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace
{
/// Edits a cell with a spin box bounded by the matrix's range.
class ctkMatrixDelegate : public QStyledItemDelegate
{
public:
  ctkMatrixDelegate(ctkMatrixWidget* matrix)
    : QStyledItemDelegate(matrix)
    , Matrix(matrix)
  {
  }
  // Range, decimals and step are read from the matrix when editing starts, so later changes reach
  // the next editor, not an open one.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
  {
    QDoubleSpinBox* spinBox = new QDoubleSpinBox(parent);
    spinBox->setDecimals(Matrix->decimals());
    spinBox->setRange(Matrix->minimum(), Matrix->maximum());
    spinBox->setSingleStep(Matrix->singleStep());
    spinBox->setFrame(false);
    return spinBox;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override
  {
    static_cast<QDoubleSpinBox*>(editor)->setValue(index.data(Qt::EditRole).toDouble());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
  {
    QDoubleSpinBox* spinBox = static_cast<QDoubleSpinBox*>(editor);
    // Commits text still being typed, so that value() does not return the previous number.
    spinBox->interpretText();
    model->setData(index, spinBox->value(), Qt::EditRole);
  }
  QString displayText(const QVariant& value, const QLocale& locale) const override
  {
    // Rounds for display only: with 2 decimals a stored 0.126 reads 0.13 but stays 0.126 in the
    // item.
    return locale.toString(value.toDouble(), 'f', Matrix->decimals());
  }

private:
  ctkMatrixWidget* Matrix;
};
} // namespace

class ctkMatrixWidgetPrivate
{
  Q_DECLARE_PUBLIC(ctkMatrixWidget);

protected:
  ctkMatrixWidget* const q_ptr;

public:
  explicit ctkMatrixWidgetPrivate(ctkMatrixWidget& object)
    : q_ptr(&object)
  {
  }
  void init(int rows, int columns);
  void resetItems(int oldRows, int oldColumns);
  void updateGeometries();
  void applyFlags(QTableWidgetItem* item, bool cellEditable) const;

  QTableWidget* Table = nullptr;
  bool Editable = true;
  double Minimum = -1e6;
  double Maximum = 1e6;
  int Decimals = 2;
  double SingleStep = 0.01;
  // Raised while the code itself changes items. The itemChanged handler then returns at once,
  // which prevents recursion and a signal per cell.
  bool Updating = false;
};

void ctkMatrixWidgetPrivate::init(int rows, int columns)
{
  Q_Q(ctkMatrixWidget);
  Table = new QTableWidget(rows, columns, q);
  Table->setObjectName(QStringLiteral("TableWidget"));
  Table->horizontalHeader()->hide();
  Table->verticalHeader()->hide();
  Table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Table->setItemDelegate(new ctkMatrixDelegate(q));
  QHBoxLayout* layout = new QHBoxLayout(q);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Table);
  // Zero old rows and columns mean that no cell counts as existing, so all of them are filled.
  resetItems(0, 0);
  QObject::connect(Table, &QTableWidget::itemChanged, q, [this, q](QTableWidgetItem* item) {
    if (Updating)
    {
      return;
    }
    // Typed values are clamped and rounded like set ones.
    const double raw = item->data(Qt::EditRole).toDouble();
    // Clamping comes before rounding. The handler also covers edits that bypass the spin box, such
    // as items changed through tableWidget(): with the default range, 2e6 becomes 1e6.
    const double value = ctkWidgetsInternal::roundToDecimals(qBound(Minimum, raw, Maximum), Decimals);
    if (value != raw)
    {
      // Writing the corrected value fires itemChanged again; the flag stops that nested call,
      // leaving one matrixChanged() per edit.
      Updating = true;
      item->setData(Qt::EditRole, value);
      Updating = false;
    }
    emit q->matrixChanged();
  });
}

void ctkMatrixWidgetPrivate::applyFlags(QTableWidgetItem* item, bool cellEditable) const
{
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Both the whole-matrix switch and the cell's own setting must allow editing.
  if (Editable && cellEditable)
  {
    flags |= Qt::ItemIsEditable;
  }
  item->setFlags(flags);
}

void ctkMatrixWidgetPrivate::resetItems(int oldRows, int oldColumns)
{
  Updating = true;
  for (int i = 0; i < Table->rowCount(); ++i)
  {
    for (int j = 0; j < Table->columnCount(); ++j)
    {
      // Cells inside the old size keep their value. Growing a 2x2 matrix to three columns adds
      // zeros at (0,2) and (1,2); a third row then adds 0, 0 and, on the diagonal, 1.
      if (i < oldRows && j < oldColumns && Table->item(i, j))
      {
        continue;
      }
      QTableWidgetItem* item = new QTableWidgetItem;
      item->setData(Qt::EditRole, i == j ? 1. : 0.);
      // UserRole holds the cell's own editable setting, apart from its flags, which also depend on
      // Editable.
      item->setData(Qt::UserRole, true);
      applyFlags(item, true);
      Table->setItem(i, j, item);
    }
  }
  Updating = false;
  updateGeometries();
}

void ctkMatrixWidgetPrivate::updateGeometries()
{
  Q_Q(ctkMatrixWidget);
  const int rows = qMax(1, Table->rowCount());
  const int columns = qMax(1, Table->columnCount());
  const QRect area = Table->viewport()->rect();
  for (int i = 0; i < Table->rowCount(); ++i)
  {
    // Integer division can leave a few pixels unused: 103 pixels over 4 rows give 25 each and 3
    // left over. Cells never shrink below one pixel.
    Table->setRowHeight(i, qMax(1, area.height() / rows));
  }
  for (int j = 0; j < Table->columnCount(); ++j)
  {
    Table->setColumnWidth(j, qMax(1, area.width() / columns));
  }
  // The size hints depend on the row and column counts, so the parent layout has to ask for them
  // again.
  q->updateGeometry();
}

//-----------------------------------------------------------------------------
ctkMatrixWidget::ctkMatrixWidget(QWidget* parent)
  : ctkMatrixWidget(4, 4, parent)
{
}

ctkMatrixWidget::ctkMatrixWidget(int rows, int columns, QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkMatrixWidgetPrivate(*this))
{
  Q_D(ctkMatrixWidget);
  d->init(rows, columns);
}

ctkMatrixWidget::~ctkMatrixWidget() = default;

int ctkMatrixWidget::columnCount() const
{
  Q_D(const ctkMatrixWidget);
  return d->Table->columnCount();
}

void ctkMatrixWidget::setColumnCount(int rc)
{
  Q_D(ctkMatrixWidget);
  // Read before the table changes, so that resetItems() can tell old columns from new. A negative
  // count becomes 0, and columns cut off lose their values.
  const int oldColumns = d->Table->columnCount();
  d->Table->setColumnCount(qMax(0, rc));
  d->resetItems(d->Table->rowCount(), oldColumns);
}

int ctkMatrixWidget::rowCount() const
{
  Q_D(const ctkMatrixWidget);
  return d->Table->rowCount();
}

void ctkMatrixWidget::setRowCount(int rc)
{
  Q_D(ctkMatrixWidget);
  const int oldRows = d->Table->rowCount();
  d->Table->setRowCount(qMax(0, rc));
  d->resetItems(oldRows, d->Table->columnCount());
}

bool ctkMatrixWidget::isEditable() const
{
  Q_D(const ctkMatrixWidget);
  return d->Editable;
}

void ctkMatrixWidget::setEditable(bool newEditable)
{
  Q_D(ctkMatrixWidget);
  // Must be stored before the loop, because isCellEditable() reads it. Cells locked one by one
  // stay locked when the matrix is made editable again.
  d->Editable = newEditable;
  for (int i = 0; i < rowCount(); ++i)
  {
    for (int j = 0; j < columnCount(); ++j)
    {
      d->applyFlags(d->Table->item(i, j), isCellEditable(i, j));
    }
  }
}

double ctkMatrixWidget::minimum() const
{
  Q_D(const ctkMatrixWidget);
  return d->Minimum;
}

void ctkMatrixWidget::setMinimum(double value)
{
  Q_D(ctkMatrixWidget);
  // A minimum above the maximum pulls the maximum up: from the default range, setMinimum(2e6)
  // gives 2e6 to 2e6. setMaximum() does the mirror image.
  setRange(value, qMax(value, d->Maximum));
}

double ctkMatrixWidget::maximum() const
{
  Q_D(const ctkMatrixWidget);
  return d->Maximum;
}

void ctkMatrixWidget::setMaximum(double value)
{
  Q_D(ctkMatrixWidget);
  setRange(qMin(value, d->Minimum), value);
}

void ctkMatrixWidget::setRange(double min, double max)
{
  Q_D(ctkMatrixWidget);
  d->Minimum = min;
  // Keeps Minimum <= Maximum, which qBound() needs: setRange(5, 1) gives 5 to 5. Existing cells
  // are then clamped, with at most one matrixChanged().
  d->Maximum = qMax(min, max);
  bool changed = false;
  d->Updating = true;
  for (int i = 0; i < rowCount(); ++i)
  {
    for (int j = 0; j < columnCount(); ++j)
    {
      const double v = value(i, j);
      const double clamped = qBound(d->Minimum, v, d->Maximum);
      if (clamped != v)
      {
        d->Table->item(i, j)->setData(Qt::EditRole, clamped);
        changed = true;
      }
    }
  }
  d->Updating = false;
  if (changed)
  {
    emit matrixChanged();
  }
}

double ctkMatrixWidget::singleStep() const
{
  Q_D(const ctkMatrixWidget);
  return d->SingleStep;
}

void ctkMatrixWidget::setSingleStep(double step)
{
  Q_D(ctkMatrixWidget);
  d->SingleStep = step;
}

int ctkMatrixWidget::decimals() const
{
  Q_D(const ctkMatrixWidget);
  return d->Decimals;
}

void ctkMatrixWidget::setDecimals(int decimals)
{
  Q_D(ctkMatrixWidget);
  decimals = qBound(0, decimals, ctkWidgetsInternal::MaximumDecimals);
  if (decimals == d->Decimals)
  {
    return;
  }
  d->Decimals = decimals;
  // The stored numbers do not change; a repaint is enough, since displayText() reads the decimals
  // each time.
  d->Table->viewport()->update();
  emit decimalsChanged(decimals);
}

double ctkMatrixWidget::value(int i, int j) const
{
  Q_D(const ctkMatrixWidget);
  const QTableWidgetItem* item = d->Table->item(i, j);
  if (!item)
  {
    qWarning() << "ctkMatrixWidget::value: no cell" << i << j;
    return 0.;
  }
  return item->data(Qt::EditRole).toDouble();
}

void ctkMatrixWidget::setValue(int i, int j, double newValue)
{
  Q_D(ctkMatrixWidget);
  QTableWidgetItem* item = d->Table->item(i, j);
  if (!item)
  {
    qWarning() << "ctkMatrixWidget::setValue: no cell" << i << j;
    return;
  }
  // Clamped before the comparison, so asking for 2e6 in a cell already at a maximum of 1e6 changes
  // nothing and emits nothing.
  newValue = qBound(d->Minimum, newValue, d->Maximum);
  if (item->data(Qt::EditRole).toDouble() == newValue)
  {
    return;
  }
  d->Updating = true;
  item->setData(Qt::EditRole, newValue);
  d->Updating = false;
  emit matrixChanged();
}

QVector<double> ctkMatrixWidget::values() const
{
  QVector<double> result;
  for (int i = 0; i < rowCount(); ++i)
  {
    for (int j = 0; j < columnCount(); ++j)
    {
      result << value(i, j);
    }
  }
  return result;
}

void ctkMatrixWidget::setValues(const QVector<double>& vector)
{
  Q_D(ctkMatrixWidget);
  // A vector of the wrong size is refused as a whole, which also keeps the index below within
  // bounds.
  if (vector.size() != rowCount() * columnCount())
  {
    qWarning() << "ctkMatrixWidget::setValues:" << vector.size() << "values for a" << rowCount() << "x" << columnCount()
               << "matrix, ignored";
    return;
  }
  bool changed = false;
  d->Updating = true;
  for (int i = 0; i < rowCount(); ++i)
  {
    for (int j = 0; j < columnCount(); ++j)
    {
      // Row-major index: with 4 columns, cell (1, 2) reads element 1 * 4 + 2 = 6.
      const double v = qBound(d->Minimum, vector[i * columnCount() + j], d->Maximum);
      if (value(i, j) != v)
      {
        d->Table->item(i, j)->setData(Qt::EditRole, v);
        changed = true;
      }
    }
  }
  d->Updating = false;
  if (changed)
  {
    emit matrixChanged();
  }
}

void ctkMatrixWidget::setCellEditable(int i, int j, bool editable)
{
  Q_D(ctkMatrixWidget);
  QTableWidgetItem* item = d->Table->item(i, j);
  if (!item)
  {
    return;
  }
  // Changing an item's data or flags makes the table report it as changed, although no number did.
  d->Updating = true;
  item->setData(Qt::UserRole, editable);
  d->applyFlags(item, editable);
  d->Updating = false;
}

bool ctkMatrixWidget::isCellEditable(int i, int j) const
{
  Q_D(const ctkMatrixWidget);
  const QTableWidgetItem* item = d->Table->item(i, j);
  // False for a missing cell, and for every cell while the whole matrix is read-only.
  return item && d->Editable && item->data(Qt::UserRole).toBool();
}

QTableWidget* ctkMatrixWidget::tableWidget() const
{
  Q_D(const ctkMatrixWidget);
  return d->Table;
}

void ctkMatrixWidget::identity()
{
  QVector<double> unit(rowCount() * columnCount(), 0.);
  // Also works when the matrix is not square: 2 x 3 sets elements 0 and 4. Going through
  // setValues() clamps the ones and zeros to the range and emits at most one signal.
  for (int i = 0; i < qMin(rowCount(), columnCount()); ++i)
  {
    unit[i * columnCount() + i] = 1.;
  }
  setValues(unit);
}

QSize ctkMatrixWidget::minimumSizeHint() const
{
  const QFontMetrics fm = fontMetrics();
  return QSize(columnCount() * fm.horizontalAdvance(QStringLiteral("-0.00")) + 4, rowCount() * (fm.height() + 4) + 4);
}

QSize ctkMatrixWidget::sizeHint() const
{
  Q_D(const ctkMatrixWidget);
  const QFontMetrics fm = fontMetrics();
  // Room for a sign and 3 + Decimals digits, so the preferred width follows the decimals, unlike
  // the minimum, which is measured on a fixed text.
  const int cellWidth = fm.horizontalAdvance(QStringLiteral("-") + QString(3 + d->Decimals, QLatin1Char('0'))) + 8;
  return QSize(columnCount() * cellWidth + 4, rowCount() * (fm.height() + 8) + 4);
}

void ctkMatrixWidget::resizeEvent(QResizeEvent* event)
{
  Q_D(ctkMatrixWidget);
  QWidget::resizeEvent(event);
  // Row heights and column widths are fixed pixel sizes, so they must be recomputed for the cells
  // to fill the new area.
  d->updateGeometries();
}
