/*
 * Draws and measures the rows of a combo box popup as menu items. paint and sizeHint both build a
 * QStyleOptionMenuItem with menuOption and hand it to the combo box's style, so a change there
 * affects looks and size together. menuOption merges the view's option, the model's roles for the
 * row and the combo box's font and current row.
 */
#include "qKSDLNodeComboBoxMenuDelegate.h"
#include "qKSDLNodeComboBoxDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>

//------------------------------------------------------------------------------
qKSDLNodeComboBoxMenuDelegate::qKSDLNodeComboBoxMenuDelegate(QObject* parent, QComboBox* cmb)
  : QAbstractItemDelegate(parent)
  , mCombo(cmb)
{
}

//------------------------------------------------------------------------------
void qKSDLNodeComboBoxMenuDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
  const QModelIndex& index) const
{
  QStyleOptionMenuItem opt = this->menuOption(option, index);
  // The row is filled first with the Window brush, which carries the model's background role when
  // one is set; without a combo box nothing more is drawn.
  painter->fillRect(option.rect, opt.palette.window());
  if (this->mCombo)
  {
    this->mCombo->style()->drawControl(QStyle::CE_MenuItem, &opt, painter, this->mCombo);
  }
}

//------------------------------------------------------------------------------
QSize qKSDLNodeComboBoxMenuDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
  QStyleOptionMenuItem opt = this->menuOption(option, index);
  if (!this->mCombo)
  {
    return option.rect.size();
  }
  return this->mCombo->style()->sizeFromContents(QStyle::CT_MenuItem, &opt, option.rect.size(), this->mCombo);
}

//------------------------------------------------------------------------------
QStyleOptionMenuItem qKSDLNodeComboBoxMenuDelegate::menuOption(const QStyleOptionViewItem& option,
  const QModelIndex& index) const
{
  QStyleOptionMenuItem menuOption;
  // Colours set explicitly on the view's palette win; the rest come from the application's menu
  // palette.
  QPalette resolvedPalette = option.palette.resolve(QApplication::palette("QMenu"));
  const QVariant foreground = index.data(Qt::ForegroundRole);
  if (foreground.canConvert<QBrush>())
  {
    const QBrush brush = qvariant_cast<QBrush>(foreground);
    // Styles differ in the role they take menu text from, so the foreground goes to these three
    // roles.
    resolvedPalette.setBrush(QPalette::All, QPalette::WindowText, brush);
    resolvedPalette.setBrush(QPalette::All, QPalette::ButtonText, brush);
    resolvedPalette.setBrush(QPalette::All, QPalette::Text, brush);
  }
  menuOption.palette = resolvedPalette;
  menuOption.state = QStyle::State_None;
  if (this->mCombo && this->mCombo->window()->isActiveWindow())
  {
    menuOption.state = QStyle::State_Active;
  }
  if ((option.state & QStyle::State_Enabled) && index.model() && (index.model()->flags(index) & Qt::ItemIsEnabled))
  {
    menuOption.state |= QStyle::State_Enabled;
  }
  else
  {
    menuOption.palette.setCurrentColorGroup(QPalette::Disabled);
  }
  if (option.state & QStyle::State_Selected)
  {
    menuOption.state |= QStyle::State_Selected;
  }
  else if (option.state & QStyle::State_HasFocus)
  {
    // A menu item has one highlighted state, so focus is drawn as selection too and the lighter
    // highlight tells the two apart. A row both selected and focused takes the branch above and
    // keeps the full highlight.
    menuOption.state |= QStyle::State_Selected;
    const QColor highlight = qKSDLNodeComboBoxDelegate::lighterHighlight(menuOption.palette.color(QPalette::Highlight));
    menuOption.palette.setBrush(QPalette::All, QPalette::Highlight, QBrush(highlight));
    menuOption.palette.setBrush(QPalette::All, QPalette::HighlightedText,
      QBrush(menuOption.palette.color(QPalette::HighlightedText)));
  }
  menuOption.checkType = QStyleOptionMenuItem::NonExclusive;
  // The check mark goes to the combo box's current row; rows are compared by number, without
  // regard to their parent.
  menuOption.checked = this->mCombo && this->mCombo->currentIndex() == index.row();
  menuOption.menuItemType =
    qKSDLNodeComboBoxDelegate::isSeparator(index) ? QStyleOptionMenuItem::Separator : QStyleOptionMenuItem::Normal;
  const QVariant variant = index.model() ? index.model()->data(index, Qt::DecorationRole) : QVariant();
  switch (variant.type())
  {
    case QVariant::Color:
    {
      static QPixmap pixmap(option.decorationSize);
      pixmap.fill(qvariant_cast<QColor>(variant));
      menuOption.icon = pixmap;
      break;
    }
    case QVariant::Icon: menuOption.icon = qvariant_cast<QIcon>(variant); break;
    default:
      if (variant.isValid())
      {
        menuOption.icon = qvariant_cast<QPixmap>(variant);
      }
      break;
  }
  const QVariant background = index.data(Qt::BackgroundRole);
  if (background.canConvert<QBrush>())
  {
    menuOption.palette.setBrush(QPalette::All, QPalette::Window, qvariant_cast<QBrush>(background));
  }
  // A menu style reads a single ampersand as a mnemonic mark, so it is doubled: R&D is passed as
  // R&&D and shown as R&D.
  menuOption.text =
    index.model()
      ? index.model()->data(index, Qt::DisplayRole).toString().replace(QLatin1Char('&'), QLatin1String("&&"))
      : QString();
  menuOption.tabWidth = 0;
  // Four pixels are added to the icon's width: a decoration 16 wide gives a column of 20.
  menuOption.maxIconWidth = option.decorationSize.width() + 4;
  menuOption.menuRect = option.rect;
  menuOption.rect = option.rect;
  if (this->mCombo)
  {
    menuOption.font = this->mCombo->font();
    menuOption.fontMetrics = QFontMetrics(menuOption.font);
  }
  return menuOption;
}
