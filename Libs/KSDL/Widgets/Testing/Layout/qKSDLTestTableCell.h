#ifndef qKSDLTestTableCell_h
#define qKSDLTestTableCell_h

#include <QAbstractItemModel>
#include <QFont>
#include <QModelIndex>
#include <QVariant>

/// One cell of a table model as the tests read and edit it: through the
/// model's roles and setData(), the way views and delegates do.
/// cellOf(model, row, column)->text() reads like an item's text().
struct qKSDLTestTableCell
{
  QAbstractItemModel* Model = nullptr;
  int Row = 0;
  int Column = 0;

  QModelIndex index() const { return this->Model->index(this->Row, this->Column); }
  QVariant data(int role) const { return this->index().data(role); }
  QString text() const { return this->data(Qt::DisplayRole).toString(); }
  QString toolTip() const { return this->data(Qt::ToolTipRole).toString(); }
  QFont font() const { return this->data(Qt::FontRole).value<QFont>(); }
  Qt::ItemFlags flags() const { return this->Model->flags(this->index()); }
  bool isCheckable() const { return this->data(Qt::CheckStateRole).isValid(); }
  Qt::CheckState checkState() const { return static_cast<Qt::CheckState>(this->data(Qt::CheckStateRole).toInt()); }
  bool setText(const QString& text) { return this->Model->setData(this->index(), text, Qt::EditRole); }
  bool setCheckState(Qt::CheckState state) { return this->Model->setData(this->index(), state, Qt::CheckStateRole); }

  qKSDLTestTableCell* operator->() { return this; }
  const qKSDLTestTableCell* operator->() const { return this; }
};

inline qKSDLTestTableCell cellOf(QAbstractItemModel& model, int row, int column)
{
  return qKSDLTestTableCell{ &model, row, column };
}

#endif
