/*
 * Picks an editor for a cell from the data the cell holds: a color goes to a color picker, a text
 * such as "0.25" to a slider, and the rest to the base delegate. The tests isColor() and
 * is0To1Value() are made again on the index at each editing step, so a cell has to stay of the
 * same kind from the making of its editor to the storing of its value. Editors signal their
 * changes to the two commit slots, which name the editor to the view; the view then has
 * setModelData() write the value.
 */
#include "qKSDLItemDelegate.h"

#include <ctkColorPickerButton.h>
#include <ctkDoubleSpinBox.h>
#include <ctkPopupWidget.h>
#include <ctkSliderWidget.h>

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QLayout>
#include <QRegularExpression>

class qKSDLItemDelegatePrivate
{
public:
  // Same decimals and range as the slider made in createEditor(), so the size measured here fits
  // the texts that the slider shows.
  qKSDLItemDelegatePrivate()
  {
    this->DummySpinBox = new ctkDoubleSpinBox(nullptr);
    this->DummySpinBox->setDecimals(2);
    this->DummySpinBox->setRange(0., 1.);
  }
  ~qKSDLItemDelegatePrivate() { delete this->DummySpinBox; }
  /// Never shown: measures a 0-to-1 cell.
  ctkDoubleSpinBox* DummySpinBox;
};

//------------------------------------------------------------------------------
qKSDLItemDelegate::qKSDLItemDelegate(QObject* parent)
  : QStyledItemDelegate(parent)
  , d_ptr(new qKSDLItemDelegatePrivate)
{
}

qKSDLItemDelegate::~qKSDLItemDelegate() = default;

//------------------------------------------------------------------------------
bool qKSDLItemDelegate::isColor(const QModelIndex& index) const
{
  const QVariant editData = index.data(Qt::EditRole);
  const QVariant decorationData = index.data(Qt::DecorationRole);
  // A cell with an edit value is no color cell even when it has a color beside it: the value is
  // what gets edited.
  if (!editData.isNull())
  {
    return false;
  }
  if (decorationData.type() == QVariant::Color)
  {
    return true;
  }
  // A pixmap counts when the color it stands for is found under Qt::UserRole + 2; colorRole() then
  // gives that role.
  return decorationData.type() == QVariant::Pixmap && index.data(Qt::UserRole + 2).type() == QVariant::Color;
}

// Looks at the decoration first, as isColor() does, so that a color is read from and written to
// the same role. The editing methods call it after isColor() has accepted the index, so -1 does
// not reach them.
int qKSDLItemDelegate::colorRole(const QModelIndex& index) const
{
  if (index.data(Qt::DecorationRole).type() == QVariant::Color)
  {
    return Qt::DecorationRole;
  }
  if (index.data(Qt::UserRole + 2).type() == QVariant::Color)
  {
    return Qt::UserRole + 2;
  }
  return -1;
}

bool qKSDLItemDelegate::is0To1Value(const QModelIndex& index) const
{
  const QVariant editData = index.data(Qt::EditRole);
  // A cell that holds the number 0.5 instead of a text keeps the base editor.
  if (editData.type() != QVariant::String)
  {
    return false;
  }
  // Two decimals are required: "0.25" and "1.00" match, "0.5" and "2.00" do not.
  static const QRegularExpression regExp0To1With2Decimals("^[01]\\.[0-9][0-9]$");
  return regExp0To1With2Decimals.match(editData.toString()).hasMatch();
}

//------------------------------------------------------------------------------
QWidget* qKSDLItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
  const QModelIndex& index) const
{
  if (this->isColor(index))
  {
    ctkColorPickerButton* colorPicker = new ctkColorPickerButton(parent);
    // Read by setEditorData(), which opens the color dialog the first time it fills this editor.
    colorPicker->setProperty("changeColorOnSet", true);
    colorPicker->setDisplayColorName(false);
    colorPicker->setDialogOptions(ctkColorPickerButton::ColorDialogOptions(13));
    // Queued, so that the editor is closed after its own signal has returned and not from inside
    // it.
    connect(colorPicker, SIGNAL(colorChanged(QColor)), this, SLOT(commitAndClose()), Qt::QueuedConnection);
    return colorPicker;
  }
  if (this->is0To1Value(index))
  {
    ctkSliderWidget* slider = new ctkSliderWidget(nullptr);
    slider->setDecimals(2);
    slider->setSingleStep(0.1);
    slider->setRange(0., 1.);
    slider->setPopupSlider(true);
    if (slider->popup() && slider->popup()->layout())
    {
      slider->popup()->layout()->setSizeConstraint(QLayout::SetMinimumSize);
    }
    slider->setParent(parent);
    slider->spinBox()->setFrame(false);
    // Commits at each new value and leaves the editor open, so the model follows the slider while
    // it is dragged.
    connect(slider, SIGNAL(valueChanged(double)), this, SLOT(commitSenderData()));
    return slider;
  }
  return this->Superclass::createEditor(parent, option, index);
}

//------------------------------------------------------------------------------
void qKSDLItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
  if (this->isColor(index))
  {
    const QVariant value = index.data(this->colorRole(index));
    const QColor color = value.canConvert<QColor>() ? value.value<QColor>() : QColor();
    ctkColorPickerButton* colorPicker = qobject_cast<ctkColorPickerButton*>(editor);
    if (!colorPicker)
    {
      qWarning() << Q_FUNC_INFO << " failed: colorPicker is invalid";
      return;
    }
    // Filling the picker is not a choice: colorChanged() would commit and close the editor that is
    // just being opened.
    const bool wasBlocked = colorPicker->blockSignals(true);
    colorPicker->setColor(color);
    colorPicker->blockSignals(wasBlocked);
    if (colorPicker->property("changeColorOnSet").toBool())
    {
      // Reset before the dialog opens, so that filling the editor again while the dialog is up
      // does not open another one.
      colorPicker->setProperty("changeColorOnSet", false);
      colorPicker->changeColor();
    }
    return;
  }
  if (this->is0To1Value(index))
  {
    ctkSliderWidget* slider = qobject_cast<ctkSliderWidget*>(editor);
    if (!slider)
    {
      qWarning() << Q_FUNC_INFO << " failed: sliderWidget is invalid";
      return;
    }
    slider->setValue(index.data(Qt::EditRole).toDouble());
    return;
  }
  this->Superclass::setEditorData(editor, index);
}

//------------------------------------------------------------------------------
void qKSDLItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
  if (this->isColor(index))
  {
    ctkColorPickerButton* colorPicker = qobject_cast<ctkColorPickerButton*>(editor);
    if (colorPicker)
    {
      model->setData(index, QVariant(colorPicker->color()), this->colorRole(index));
    }
    return;
  }
  if (this->is0To1Value(index))
  {
    ctkSliderWidget* slider = qobject_cast<ctkSliderWidget*>(editor);
    if (slider)
    {
      // Written with two decimals, 0.5 as "0.50": with fewer, is0To1Value() would no longer accept
      // the cell and its next edit would go to the base delegate.
      model->setData(index, QString::number(slider->value(), 'f', 2), Qt::EditRole);
    }
    return;
  }
  this->Superclass::setModelData(editor, model, index);
}

//------------------------------------------------------------------------------
void qKSDLItemDelegate::commitSenderData()
{
  // sender() knows the editor just while the slot runs for a signal; after a direct call it is
  // null.
  QWidget* editor = qobject_cast<QWidget*>(this->sender());
  emit commitData(editor);
}

void qKSDLItemDelegate::commitAndClose()
{
  QWidget* editor = qobject_cast<QWidget*>(this->sender());
  // The commit comes first, because the view has to read the color before it lets go of the
  // editor.
  emit commitData(editor);
  emit closeEditor(editor);
}

//------------------------------------------------------------------------------
QSize qKSDLItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  Q_D(const qKSDLItemDelegate);
  if (this->is0To1Value(index))
  {
    return d->DummySpinBox->sizeHint();
  }
  return this->Superclass::sizeHint(option, index);
}

void qKSDLItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
  const QModelIndex& index) const
{
  if (this->isColor(index) || this->is0To1Value(index))
  {
    editor->setGeometry(option.rect);
    return;
  }
  this->Superclass::updateEditorGeometry(editor, option, index);
}

//------------------------------------------------------------------------------
bool qKSDLItemDelegate::eventFilter(QObject* object, QEvent* event)
{
  // Opening the slider's popup takes the focus from the slider, which the base would take for the
  // end of the edit. When the focus is on the popup or on a widget inside it, the event is
  // therefore kept from the base and the editor stays open. With no focus widget the loop does not
  // run and the base decides.
  ctkSliderWidget* editor = qobject_cast<ctkSliderWidget*>(object);
  if (editor && (event->type() == QEvent::FocusOut || (event->type() == QEvent::Hide && editor->isWindow())) &&
      (!editor->window()->isActiveWindow() || QApplication::focusWidget() != editor))
  {
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
    {
      if (widget == editor->popup())
      {
        return false;
      }
    }
  }
  return this->Superclass::eventFilter(object, event);
}
