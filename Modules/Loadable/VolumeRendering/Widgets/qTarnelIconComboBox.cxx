/*
 * Shows a combo box's items as a wrapped icon grid and places the popup itself instead of leaving
 * that to QComboBox. The constructor installs a list view in icon mode; showPopup then computes
 * the popup's size from the item count, the icon size and the frame, shifts it so that the current
 * item lies over the box, and scrolls to that item.
 */
#include "qTarnelIconComboBox.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

//-----------------------------------------------------------------------------
qTarnelIconComboBox::qTarnelIconComboBox(QWidget* parent)
  : Superclass(parent)
{
  // Created without a parent because setView hands ownership to the combo box. Static movement is
  // set since icon mode would otherwise let the user drag items around.
  QListView* view = new QListView(nullptr);
  view->setViewMode(QListView::IconMode);
  view->setUniformItemSizes(true);
  view->setWrapping(true);
  view->setMovement(QListView::Static);
  view->setFlow(QListView::LeftToRight);
  view->setResizeMode(QListView::Adjust);
  view->setSpacing(0);
  this->setView(view);
}

//-----------------------------------------------------------------------------
qTarnelIconComboBox::~qTarnelIconComboBox() = default;

//-----------------------------------------------------------------------------
int qTarnelIconComboBox::popupRowCount(int itemCount)
{
  // Adding 0.999 before truncating rounds up to whole rows: 8 items give 1.999, so 1 row, and 9
  // give 2.124, so 2. No items give 0 rows; from 33 items on it stays at 5 and the rest is reached
  // by scrolling.
  return std::min(5, static_cast<int>(itemCount * 0.125 + 0.999));
}

//-----------------------------------------------------------------------------
double qTarnelIconComboBox::popupRowHeightFactor(bool firstItemHasText)
{
  return firstItemHasText ? 1.2 : 1.05;
}

//-----------------------------------------------------------------------------
void qTarnelIconComboBox::showPopup()
{
  QAbstractItemView* itemView = this->view();
  QWidget* container = itemView ? itemView->parentWidget() : nullptr;
  // The view's parent is the popup frame that QComboBox owns; without it there is nothing to
  // place, so the standard popup is used.
  if (!container)
  {
    this->Superclass::showPopup();
    return;
  }
  QStyleOptionComboBox option;
  this->initStyleOption(&option);
  const QRect listRect =
    this->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxListBoxPopup, this);
  const QPoint origin = this->mapToGlobal(listRect.topLeft());
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);

  const int rows = popupRowCount(this->count());
  // Item 0 alone decides the row height for the whole grid.
  const bool firstHasText = this->count() > 0 && !this->itemText(0).isEmpty();
  const double rowFactor = popupRowHeightFactor(firstHasText);
  // A size set on the view wins; an unset QSize is invalid, and then the combo box's own icon size
  // counts.
  const QSize iconSize = itemView->iconSize().isValid() ? itemView->iconSize() : this->iconSize();
  const QMargins margins = container->contentsMargins();
  const QFrame* frame = qobject_cast<const QFrame*>(container);
  const int frameWidth = frame ? frame->frameWidth() : 0;
  const QScrollBar* scrollBar = itemView->verticalScrollBar();
  const int scrollBarWidth = scrollBar ? scrollBar->sizeHint().width() : 0;
  // Room for eight icons plus 10 % spacing and the scroll bar: 64 pixel icons need 563 pixels
  // before margins, frame and scroll bar.
  int width =
    static_cast<int>(8 * iconSize.width() * 1.1 + margins.left() + margins.right() + 2 * frameWidth + scrollBarWidth);
  const int height =
    static_cast<int>(rows * iconSize.height() * rowFactor + margins.top() + margins.bottom() + 2 * frameWidth);
  const QRect currentRect = itemView->visualRect(itemView->currentIndex());
  const int left = origin.x();
  // Moves the popup up by the current item's offset within the view: with the origin at 400 and
  // the item 77 pixels down, the popup starts at 323.
  const int top = origin.y() - currentRect.top();
  // On a narrow screen the view wraps to fewer icons a row.
  if (available.width() < width)
  {
    width = available.width();
  }
  container->setGeometry(left, top, width, height);
  container->raise();
  container->show();
  itemView->setFocus(Qt::PopupFocusReason);
  // Scrolling comes after the geometry is set because it depends on the view's size. Styles that
  // lay the popup over the box get the current item centred; others scroll just far enough to show
  // it.
  if (this->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, this))
  {
    itemView->scrollTo(itemView->currentIndex(), QAbstractItemView::PositionAtCenter);
  }
  else
  {
    itemView->scrollTo(itemView->currentIndex(), QAbstractItemView::EnsureVisible);
  }
  container->update();
}
