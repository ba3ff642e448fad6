/*
 * Edits a number in an item view cell with a spin box: the view asks for an editor, fills it from
 * the model's edit role and writes its value back on commit.
 */
#include "qKSDLDoubleSpinBoxDelegate.h"

#include <QDoubleSpinBox>

qKSDLDoubleSpinBoxDelegate::qKSDLDoubleSpinBoxDelegate(QObject* parent)
  : QStyledItemDelegate(parent)
{
}

QWidget* qKSDLDoubleSpinBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
  const QModelIndex& index) const
{
  Q_UNUSED(option);
  Q_UNUSED(index);
  QDoubleSpinBox* spinBox = new QDoubleSpinBox(parent);
  spinBox->setMinimum(0.0);
  spinBox->setMaximum(1.0);
  spinBox->setSingleStep(0.1);
  return spinBox;
}

void qKSDLDoubleSpinBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
  QDoubleSpinBox* spinBox = qobject_cast<QDoubleSpinBox*>(editor);
  if (!spinBox)
  {
    return;
  }
  spinBox->setValue(index.data(Qt::EditRole).toDouble());
}

void qKSDLDoubleSpinBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
  const QModelIndex& index) const
{
  QDoubleSpinBox* spinBox = qobject_cast<QDoubleSpinBox*>(editor);
  if (!spinBox || !model)
  {
    return;
  }
  // Text still being typed is parsed first, so that value() returns what the user sees and not the
  // last accepted number.
  spinBox->interpretText();
  model->setData(index, spinBox->value(), Qt::EditRole);
}

void qKSDLDoubleSpinBoxDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
  const QModelIndex& index) const
{
  Q_UNUSED(index);
  if (editor)
  {
    editor->setGeometry(option.rect);
  }
}

void qKSDLDoubleSpinBoxDelegate::commitSenderData()
{
  // The editor is identified by sender(), so this slot has to be reached through a signal of that
  // widget.
  emit commitData(qobject_cast<QWidget*>(this->sender()));
}
