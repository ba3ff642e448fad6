/*
 * Shows a 4 x 4 matrix in a table and writes edited cells back to it. updateTable() copies the
 * matrix to the cells, and onItemChanged() carries a typed value the other way: parse, clamp,
 * compare, then SetElement(), whose modification event leads back to updateTable(). The Updating
 * flag separates the two directions, so that filling the cells is not taken for an edit. A refused
 * or clamped entry is undone by refilling the table, which makes the matrix the single source of
 * what is shown.
 */
#include "ctkVTKAbstractMatrixWidget.h"

#include <QDebug>
#include <QHeaderView>
#include <QLocale>

#include <vtkMatrix4x4.h>
#include <vtkWeakPointer.h>

#include <algorithm>
#include <cmath>
#include <limits>

//----------------------------------------------------------------------------
class ctkVTKAbstractMatrixWidgetPrivate
{
public:
  // Weak, so the widget does not keep the matrix alive; the pointer turns null when the matrix is
  // deleted, and the null checks below then apply.
  vtkWeakPointer<vtkMatrix4x4> Matrix;
  int Decimals = 3;
  bool Editable = true;
  bool Updating = false;
  // The negated max(), because min() of a double is the smallest positive normal value, not the
  // most negative one.
  double Minimum = -std::numeric_limits<double>::max();
  double Maximum = std::numeric_limits<double>::max();
};

//----------------------------------------------------------------------------
ctkVTKAbstractMatrixWidget::ctkVTKAbstractMatrixWidget(QWidget* parent)
  : QTableWidget(4, 4, parent)
  , d_ptr(new ctkVTKAbstractMatrixWidgetPrivate)
{
  this->horizontalHeader()->hide();
  this->verticalHeader()->hide();
  this->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  this->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  this->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  this->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  this->setSelectionMode(QAbstractItemView::NoSelection);
  for (int row = 0; row < 4; ++row)
  {
    for (int column = 0; column < 4; ++column)
    {
      QTableWidgetItem* item = new QTableWidgetItem;
      item->setTextAlignment(Qt::AlignCenter);
      this->setItem(row, column, item);
    }
  }
  // Connected after the items exist. updateTable() reads the item of every cell without a null
  // check, so all 16 must be in place before it runs.
  connect(this, &QTableWidget::itemChanged, this, &ctkVTKAbstractMatrixWidget::onItemChanged);
  this->updateTable();
}

//----------------------------------------------------------------------------
ctkVTKAbstractMatrixWidget::~ctkVTKAbstractMatrixWidget() = default;

//----------------------------------------------------------------------------
vtkMatrix4x4* ctkVTKAbstractMatrixWidget::matrix() const
{
  Q_D(const ctkVTKAbstractMatrixWidget);
  return d->Matrix;
}

//----------------------------------------------------------------------------
void ctkVTKAbstractMatrixWidget::setMatrixInternal(vtkMatrix4x4* newMatrix)
{
  Q_D(ctkVTKAbstractMatrixWidget);
  // The old matrix is needed to end its observation, so this comes before d->Matrix is
  // overwritten.
  this->qvtkReconnect(d->Matrix, newMatrix, vtkCommand::ModifiedEvent, this, SLOT(updateTable()));
  d->Matrix = newMatrix;
  this->updateTable();
}

//----------------------------------------------------------------------------
void ctkVTKAbstractMatrixWidget::updateTable()
{
  Q_D(ctkVTKAbstractMatrixWidget);
  d->Updating = true;
  for (int row = 0; row < 4; ++row)
  {
    for (int column = 0; column < 4; ++column)
    {
      QTableWidgetItem* item = this->item(row, column);
      // The enabled flag is read back from the item, since it is the owner's setting; the other
      // flags are rebuilt from scratch on each pass.
      const bool enabled = item->flags() & Qt::ItemIsEnabled;
      Qt::ItemFlags flags = enabled ? Qt::ItemIsEnabled : Qt::NoItemFlags;
      if (d->Matrix)
      {
        const double value = d->Matrix->GetElement(row, column);
        item->setData(Qt::UserRole, value);
        item->setText(QLocale().toString(value, 'f', d->Decimals));
        if (d->Editable && enabled)
        {
          flags |= Qt::ItemIsEditable;
        }
      }
      else
      {
        item->setData(Qt::UserRole, QVariant());
        item->setText(QString());
      }
      item->setFlags(flags);
    }
  }
  d->Updating = false;
}

//----------------------------------------------------------------------------
void ctkVTKAbstractMatrixWidget::onItemChanged(QTableWidgetItem* item)
{
  Q_D(ctkVTKAbstractMatrixWidget);
  if (d->Updating || !item)
  {
    return;
  }
  const int row = item->row();
  const int column = item->column();
  if (!d->Matrix)
  {
    this->updateTable();
    return;
  }
  // A cell whose text did not change keeps its full-precision value.
  const double current = d->Matrix->GetElement(row, column);
  // With 3 decimals, 1.23456 shows as 1.235; leaving the editor with that text must not round the
  // matrix to 1.235.
  if (item->text() == QLocale().toString(current, 'f', d->Decimals))
  {
    return;
  }
  bool ok = false;
  double value = QLocale().toDouble(item->text(), &ok);
  if (!ok)
  {
    // Text the current locale rejects gets a second try in C notation, with a point as decimal
    // separator.
    value = item->text().toDouble(&ok);
  }
  if (!ok || std::isnan(value))
  {
    qWarning() << "ctkVTKAbstractMatrixWidget: not a number:" << item->text();
    this->updateTable();
    return;
  }
  // With the default bounds an infinite entry ends up as the largest finite double. NaN was
  // refused above, as comparisons cannot clamp it.
  value = std::max(d->Minimum, std::min(d->Maximum, value));
  // For a range of 0 to 10 and a matrix value of 10, typing 25 clamps to 10: no modification event
  // would come to replace the typed 25.
  if (value == current)
  {
    // A value clamped back to the one the matrix holds: the cell shows it
    // again, as the matrix does not change.
    this->updateTable();
    return;
  }
  d->Matrix->SetElement(row, column, value); // updates the table through the observation
  emit this->matrixChanged();
}

//----------------------------------------------------------------------------
int ctkVTKAbstractMatrixWidget::decimals() const
{
  Q_D(const ctkVTKAbstractMatrixWidget);
  return d->Decimals;
}

//----------------------------------------------------------------------------
void ctkVTKAbstractMatrixWidget::setDecimals(int decimals)
{
  Q_D(ctkVTKAbstractMatrixWidget);
  // Limits the argument to 0..15, so 20 gives 15, and then reformats the cells; the matrix is not
  // touched.
  d->Decimals = std::max(0, std::min(15, decimals));
  this->updateTable();
}

//----------------------------------------------------------------------------
bool ctkVTKAbstractMatrixWidget::isEditable() const
{
  Q_D(const ctkVTKAbstractMatrixWidget);
  return d->Editable;
}

//----------------------------------------------------------------------------
void ctkVTKAbstractMatrixWidget::setEditable(bool editable)
{
  Q_D(ctkVTKAbstractMatrixWidget);
  d->Editable = editable;
  this->updateTable();
}

//----------------------------------------------------------------------------
double ctkVTKAbstractMatrixWidget::minimum() const
{
  Q_D(const ctkVTKAbstractMatrixWidget);
  return d->Minimum;
}

//----------------------------------------------------------------------------
double ctkVTKAbstractMatrixWidget::maximum() const
{
  Q_D(const ctkVTKAbstractMatrixWidget);
  return d->Maximum;
}

//----------------------------------------------------------------------------
void ctkVTKAbstractMatrixWidget::setRange(double minimum, double maximum)
{
  Q_D(ctkVTKAbstractMatrixWidget);
  // Bounds may come in either order: (5, -5) is stored as -5..5. Values already in the matrix are
  // left as they are, as the range applies to typed ones.
  d->Minimum = std::min(minimum, maximum);
  d->Maximum = std::max(minimum, maximum);
}

//----------------------------------------------------------------------------
double ctkVTKAbstractMatrixWidget::value(int row, int column) const
{
  Q_D(const ctkVTKAbstractMatrixWidget);
  if (!d->Matrix || row < 0 || row > 3 || column < 0 || column > 3)
  {
    return 0.;
  }
  return d->Matrix->GetElement(row, column);
}

//----------------------------------------------------------------------------
QSize ctkVTKAbstractMatrixWidget::sizeHint() const
{
  const QFontMetrics metrics(this->font());
  // Room for four columns of a sample such as -000.000 plus 4 pixels each, and for four text lines
  // with 8 pixels of padding.
  return QSize(4 * metrics.horizontalAdvance("-000.000") + 16, 4 * (metrics.height() + 8) + 4);
}

//----------------------------------------------------------------------------
QSize ctkVTKAbstractMatrixWidget::minimumSizeHint() const
{
  // Each of the four rows and columns at least its header's smallest section
  // (the stretched sections do not shrink below it), inside the frame: at
  // this size every cell is still whole.
  const QFontMetrics metrics(this->font());
  const int frame = 2 * this->frameWidth();
  const int cellWidth = std::max(metrics.horizontalAdvance("0.0") + 2, this->horizontalHeader()->minimumSectionSize());
  const int cellHeight = std::max(metrics.height() + 2, this->verticalHeader()->minimumSectionSize());
  return QSize(4 * cellWidth + frame, 4 * cellHeight + frame);
}
