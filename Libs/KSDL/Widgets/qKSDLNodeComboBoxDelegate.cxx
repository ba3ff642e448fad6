/*
 * Draws the rows of a combo box popup, giving separators and the focused row a look of their own.
 * Separators are recognised by a text tag stored in the model, which setSeparator writes and both
 * paint and sizeHint test through isSeparator. Other rows go to the base delegate, whose paint
 * calls back into drawDisplay and drawFocus, where focus is turned into a pale highlight instead
 * of a frame.
 */
#include "qKSDLNodeComboBoxDelegate.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPainter>
#include <QStandardItemModel>

//------------------------------------------------------------------------------
qKSDLNodeComboBoxDelegate::qKSDLNodeComboBoxDelegate(QObject* parent, QComboBox* cmb)
  : QItemDelegate(parent)
  , mCombo(cmb)
{
}

//------------------------------------------------------------------------------
bool qKSDLNodeComboBoxDelegate::isSeparator(const QModelIndex& index)
{
  // QComboBox::insertSeparator uses this same role and text, so its rows match too. An invalid
  // index yields an empty string and counts as an ordinary row.
  return index.data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

//------------------------------------------------------------------------------
void qKSDLNodeComboBoxDelegate::setSeparator(QAbstractItemModel* model, const QModelIndex& index)
{
  if (!model)
  {
    return;
  }
  model->setData(index, QString::fromLatin1("separator"), Qt::AccessibleDescriptionRole);
  // Only a QStandardItemModel gives access to item flags here. With another model, a proxy
  // included, the row gets the tag but its flags stay as they were.
  if (QStandardItemModel* m = qobject_cast<QStandardItemModel*>(model))
  {
    if (QStandardItem* item = m->itemFromIndex(index))
    {
      item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    }
  }
}

//------------------------------------------------------------------------------
QColor qKSDLNodeComboBoxDelegate::lighterHighlight(const QColor& highlight)
{
  int hue = 0;
  int saturation = 0;
  int value = 0;
  highlight.getHsv(&hue, &saturation, &value);
  // Both channels are clamped because setHsv rejects values outside 0 to 255. Saturation 200 and
  // value 200 become 150 and 215; saturation 40 and value 245 become 0 and 255.
  saturation = saturation > 50 ? saturation - 50 : 0;
  value = value >= 240 ? 255 : value + 15;
  QColor lighter;
  lighter.setHsv(hue, saturation, value, 255);
  return lighter;
}

//------------------------------------------------------------------------------
void qKSDLNodeComboBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
  const QModelIndex& index) const
{
  if (isSeparator(index))
  {
    QStyleOption opt;
    opt.rect = option.rect;
    if (const QAbstractItemView* view = qobject_cast<const QAbstractItemView*>(option.widget))
    {
      // Stretches the line across the whole visible width, since the item rectangle may be
      // narrower or shifted.
      opt.rect.setWidth(view->viewport()->width());
    }
    QStyle* style = this->mCombo ? this->mCombo->style() : nullptr;
    if (style)
    {
      style->drawPrimitive(QStyle::PE_IndicatorToolBarSeparator, &opt, painter, this->mCombo);
    }
    // Returns even when there is no combo to supply a style, so a separator row never shows text
    // or a highlight.
    return;
  }
  this->Superclass::paint(painter, option, index);
}

//------------------------------------------------------------------------------
QSize qKSDLNodeComboBoxDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  if (isSeparator(index) && this->mCombo)
  {
    const int pm = this->mCombo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this->mCombo);
    // Makes the row only as tall as a frame line; the equally small width does no harm because
    // paint widens the line itself.
    return QSize(pm, pm);
  }
  return this->Superclass::sizeHint(option, index);
}

//------------------------------------------------------------------------------
void qKSDLNodeComboBoxDelegate::drawDisplay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
  const QString& text) const
{
  QStyleOptionViewItem optionCopy = option;
  if ((option.state & QStyle::State_HasFocus) && !(option.state & QStyle::State_Selected))
  {
    // The base class fills the highlight only for selected items, so a row with mere focus is
    // marked selected in this copy. Rows that are really selected keep the normal colours.
    optionCopy.state |= QStyle::State_Selected;
    const QColor highlight = lighterHighlight(option.palette.color(QPalette::Highlight));
    // A factor below 100 makes darker() return a lighter colour.
    const QColor highlightedText = option.palette.color(QPalette::HighlightedText).darker(30);
    // Set for all colour groups, because the base class picks the group from the item's state.
    optionCopy.palette.setBrush(QPalette::All, QPalette::Highlight, QBrush(highlight));
    optionCopy.palette.setBrush(QPalette::All, QPalette::HighlightedText, QBrush(highlightedText));
  }
  this->Superclass::drawDisplay(painter, optionCopy, rect, text);
}

//------------------------------------------------------------------------------
void qKSDLNodeComboBoxDelegate::drawFocus(QPainter* painter, const QStyleOptionViewItem& option,
  const QRect& rect) const
{
  // Left empty to suppress the base class's focus rectangle; drawDisplay already marks the focused
  // row.
  Q_UNUSED(painter);
  Q_UNUSED(option);
  Q_UNUSED(rect);
}
