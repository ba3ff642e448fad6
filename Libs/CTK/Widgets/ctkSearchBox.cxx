/*
 * Draws icons inside a line edit and gives them mouse behaviour without child widgets. Painting,
 * hit testing and the mouse cursor share the same two rectangles, so what is drawn is also what
 * reacts to clicks. Text margins keep typed text out from under the icons. Changes to the text,
 * the flags or the size end in update(), and paintEvent then decides afresh which icons to draw.
 */
#include "ctkSearchBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

class ctkSearchBoxPrivate
{
  Q_DECLARE_PUBLIC(ctkSearchBox);

protected:
  ctkSearchBox* const q_ptr;

public:
  explicit ctkSearchBoxPrivate(ctkSearchBox& object)
    : q_ptr(&object)
  {
  }
  void updateMargins();
  int iconExtent() const;
  /// The icons: the style's until one is set. They are asked of the style
  /// when first needed, not when the box is made (the style reads and
  /// decodes their images; many search boxes are made that are never
  /// shown, or shown much later).
  const QIcon& searchIcon();
  const QIcon& clearIcon();
  const QIcon& styleIcon(QIcon& icon, bool& set, QStyle::StandardPixmap which);

  bool ShowSearchIcon = false;
  bool AlwaysShowClearIcon = false;
  QIcon SearchIcon;
  QIcon ClearIcon;
  // Separate flags, rather than a null test on the icons, so that a null icon given by a caller
  // stays in place and is not replaced by the style's.
  bool SearchIconSet = false;
  bool ClearIconSet = false;
};

const QIcon& ctkSearchBoxPrivate::styleIcon(QIcon& icon, bool& set, QStyle::StandardPixmap which)
{
  Q_Q(ctkSearchBox);
  if (!set)
  {
    icon = q->style()->standardIcon(which);
    set = true;
  }
  return icon;
}

const QIcon& ctkSearchBoxPrivate::searchIcon()
{
  return this->styleIcon(this->SearchIcon, this->SearchIconSet, QStyle::SP_FileDialogContentsView);
}

const QIcon& ctkSearchBoxPrivate::clearIcon()
{
  return this->styleIcon(this->ClearIcon, this->ClearIconSet, QStyle::SP_LineEditClearButton);
}

int ctkSearchBoxPrivate::iconExtent() const
{
  Q_Q(const ctkSearchBox);
  // Limits the icon to the box with 4 pixels to spare: with a small icon size of 16, a height of
  // 24 gives 16 and a height of 18 gives 14.
  return qMin(q->height() - 4, q->style()->pixelMetric(QStyle::PM_SmallIconSize));
}

void ctkSearchBoxPrivate::updateMargins()
{
  Q_Q(ctkSearchBox);
  const int extent = q->style()->pixelMetric(QStyle::PM_SmallIconSize) + 4;
  // The right margin is reserved even while the clear icon is hidden, so the text does not shift
  // when the icon appears. It comes from the style's size, not from iconExtent(), so it does not
  // depend on the height.
  q->setTextMargins(ShowSearchIcon ? extent : 0, 0, extent, 0);
}

//-----------------------------------------------------------------------------
ctkSearchBox::ctkSearchBox(QWidget* parent)
  : QLineEdit(parent)
  , d_ptr(new ctkSearchBoxPrivate(*this))
{
  Q_D(ctkSearchBox);
  // Without tracking, move events arrive only while a button is held, and the cursor would not
  // change on hovering.
  setMouseTracking(true);
  d->updateMargins();
  connect(this, &QLineEdit::textChanged, this, &ctkSearchBox::updateClearButtonState);
}

ctkSearchBox::~ctkSearchBox() = default;

void ctkSearchBox::setShowSearchIcon(bool show)
{
  Q_D(ctkSearchBox);
  d->ShowSearchIcon = show;
  d->updateMargins();
  update();
}

bool ctkSearchBox::showSearchIcon() const
{
  Q_D(const ctkSearchBox);
  return d->ShowSearchIcon;
}

void ctkSearchBox::setAlwaysShowClearIcon(bool show)
{
  Q_D(ctkSearchBox);
  d->AlwaysShowClearIcon = show;
  update();
}

bool ctkSearchBox::alwaysShowClearIcon() const
{
  Q_D(const ctkSearchBox);
  return d->AlwaysShowClearIcon;
}

void ctkSearchBox::setSearchIcon(const QIcon& icon)
{
  Q_D(ctkSearchBox);
  d->SearchIcon = icon;
  d->SearchIconSet = true;
  update();
}

QIcon ctkSearchBox::searchIcon() const
{
  Q_D(const ctkSearchBox);
  // The first request may fetch and store the style's icon, which changes the private object
  // although this getter is const.
  return const_cast<ctkSearchBoxPrivate*>(d)->searchIcon();
}

void ctkSearchBox::setClearIcon(const QIcon& icon)
{
  Q_D(ctkSearchBox);
  d->ClearIcon = icon;
  d->ClearIconSet = true;
  update();
}

QIcon ctkSearchBox::clearIcon() const
{
  Q_D(const ctkSearchBox);
  return const_cast<ctkSearchBoxPrivate*>(d)->clearIcon();
}

QRect ctkSearchBox::clearRect() const
{
  Q_D(const ctkSearchBox);
  const int extent = d->iconExtent();
  // With a width of 200, a height of 24 and an extent of 16 this is x 180, y 4.
  return QRect(width() - extent - 4, (height() - extent) / 2, extent, extent);
}

QRect ctkSearchBox::searchRect() const
{
  Q_D(const ctkSearchBox);
  const int extent = d->iconExtent();
  return QRect(4, (height() - extent) / 2, extent, extent);
}

bool ctkSearchBox::isClearIconVisible() const
{
  Q_D(const ctkSearchBox);
  return d->AlwaysShowClearIcon || !text().isEmpty();
}

void ctkSearchBox::updateClearButtonState()
{
  update();
}

void ctkSearchBox::paintEvent(QPaintEvent* event)
{
  Q_D(ctkSearchBox);
  // The base class paints first, so the icons land on top of its background.
  QLineEdit::paintEvent(event);
  QPainter painter(this);
  if (d->ShowSearchIcon)
  {
    d->searchIcon().paint(&painter, searchRect());
  }
  if (isClearIconVisible())
  {
    d->clearIcon().paint(&painter, clearRect(), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
  }
}

void ctkSearchBox::mousePressEvent(QMouseEvent* event)
{
  if (event->button() == Qt::LeftButton && isClearIconVisible() && clearRect().contains(event->pos()) && !isReadOnly())
  {
    clear();
    // clear() emits textChanged only; textEdited is emitted by hand so that the click counts as a
    // user's edit.
    emit textEdited(text());
    event->accept();
    return;
  }
  if (event->button() == Qt::LeftButton && showSearchIcon() && searchRect().contains(event->pos()))
  {
    // Returning without the base handler keeps the selection, which a normal press would replace
    // by placing the text cursor.
    selectAll();
    event->accept();
    return;
  }
  QLineEdit::mousePressEvent(event);
}

void ctkSearchBox::mouseMoveEvent(QMouseEvent* event)
{
  const bool overIcon = (isClearIconVisible() && clearRect().contains(event->pos())) ||
                        (showSearchIcon() && searchRect().contains(event->pos()));
  setCursor(overIcon ? Qt::ArrowCursor : Qt::IBeamCursor);
  QLineEdit::mouseMoveEvent(event);
}

void ctkSearchBox::resizeEvent(QResizeEvent* event)
{
  QLineEdit::resizeEvent(event);
  update();
}
