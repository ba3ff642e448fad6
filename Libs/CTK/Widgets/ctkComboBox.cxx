/*
 * Shows and measures a combo box whose displayed text and icon can be replaced by defaults and
 * shortened to fit. initStyleOption() is at the centre: paintEvent() draws from the option it
 * fills, and recomputeSizeHint() hands such an option to the style when it measures. Setters that
 * change the look drop stored size hints, then call updateGeometry() for the layout and update()
 * for the screen. Wheel events take a separate path, through wheelAllowed(), before the base class
 * sees them.
 */
#include "ctkComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

class ctkComboBoxPrivate
{
  Q_DECLARE_PUBLIC(ctkComboBox);

protected:
  ctkComboBox* const q_ptr;

public:
  explicit ctkComboBoxPrivate(ctkComboBox& object)
    : q_ptr(&object)
  {
  }
  QSize recomputeSizeHint(QSize& hint) const;
  bool wheelAllowed() const;

  QString DefaultText;
  QIcon DefaultIcon;
  bool ForceDefault = false;
  Qt::TextElideMode ElideMode = Qt::ElideNone;
  ctkComboBox::ScrollEffect ScrollEffect = ctkComboBox::AlwaysScroll;
  // Mutable because the const size hint methods write both. An invalid size, as QSize() makes,
  // means not computed.
  mutable QSize MinimumSizeHint;
  mutable QSize SizeHint;
};

// Pass SizeHint or MinimumSizeHint itself, not a copy: the address of hint tells which of the two
// is wanted, and the result is stored there.
QSize ctkComboBoxPrivate::recomputeSizeHint(QSize& hint) const
{
  Q_Q(const ctkComboBox);
  if (hint.isValid())
  {
    return hint;
  }
  // Start from the combo box's own hint and make room for the default text.
  const QFontMetrics fm = q->fontMetrics();
  QStyleOptionComboBox option;
  q->initStyleOption(&option);
  // The icon counts with 4 extra pixels, as in initStyleOption(): a 16-pixel icon adds 20 to the
  // width.
  const int iconWidth = DefaultIcon.isNull() ? 0 : q->iconSize().width() + 4;
  QSize textSize(fm.horizontalAdvance(DefaultText) + iconWidth, qMax(fm.height(), q->iconSize().height()));
  QSize defaultHint = q->style()->sizeFromContents(QStyle::CT_ComboBox, &option, textSize, q);
  // expandedTo() takes the larger width and the larger height: 80x24 and 100x20 give 100x24. The
  // calls name QComboBox because the overrides in this class would lead back here without end.
  hint = defaultHint.expandedTo(&hint == &SizeHint ? q->QComboBox::sizeHint() : q->QComboBox::minimumSizeHint());
  if (ElideMode != Qt::ElideNone && &hint == &MinimumSizeHint)
  {
    // An elided text can shrink to a few characters.
    textSize.setWidth(fm.horizontalAdvance(QStringLiteral("...")) + iconWidth);
    // Replaces the hint rather than expanding it, so the minimum can fall below the one the base
    // class asks for.
    hint = q->style()->sizeFromContents(QStyle::CT_ComboBox, &option, textSize, q);
  }
  return hint;
}

bool ctkComboBoxPrivate::wheelAllowed() const
{
  Q_Q(const ctkComboBox);
  switch (ScrollEffect)
  {
    case ctkComboBox::NeverScroll: return false;
    case ctkComboBox::AlwaysScroll: return true;
    case ctkComboBox::ScrollWithFocus: return q->hasFocus();
    case ctkComboBox::ScrollWithNoVScrollBar:
    {
      if (q->hasFocus())
      {
        return true;
      }
      // The search goes on past the nearest scroll area: one visible vertical bar anywhere up the
      // parent chain leaves the wheel to that area.
      for (QWidget* ancestor = q->parentWidget(); ancestor; ancestor = ancestor->parentWidget())
      {
        QScrollArea* area = qobject_cast<QScrollArea*>(ancestor);
        if (area && area->verticalScrollBar()->isVisible())
        {
          return false;
        }
      }
      return true;
    }
  }
  return true;
}

//-----------------------------------------------------------------------------
ctkComboBox::ctkComboBox(QWidget* parent)
  : QComboBox(parent)
  , d_ptr(new ctkComboBoxPrivate(*this))
{
}

ctkComboBox::~ctkComboBox() = default;

void ctkComboBox::setDefaultText(const QString& text)
{
  Q_D(ctkComboBox);
  d->DefaultText = text;
  d->SizeHint = QSize();
  d->MinimumSizeHint = QSize();
  updateGeometry();
  update();
}

QString ctkComboBox::defaultText() const
{
  Q_D(const ctkComboBox);
  return d->DefaultText;
}

void ctkComboBox::setDefaultIcon(const QIcon& icon)
{
  Q_D(ctkComboBox);
  d->DefaultIcon = icon;
  d->SizeHint = QSize();
  d->MinimumSizeHint = QSize();
  updateGeometry();
  update();
}

QIcon ctkComboBox::defaultIcon() const
{
  Q_D(const ctkComboBox);
  return d->DefaultIcon;
}

void ctkComboBox::forceDefault(bool newForceDefault)
{
  Q_D(ctkComboBox);
  if (newForceDefault == d->ForceDefault)
  {
    return;
  }
  d->ForceDefault = newForceDefault;
  d->SizeHint = QSize();
  updateGeometry();
  update();
}

bool ctkComboBox::isDefaultForced() const
{
  Q_D(const ctkComboBox);
  return d->ForceDefault;
}

void ctkComboBox::setElideMode(const Qt::TextElideMode& newMode)
{
  Q_D(ctkComboBox);
  d->ElideMode = newMode;
  d->MinimumSizeHint = QSize();
  updateGeometry();
  update();
}

Qt::TextElideMode ctkComboBox::elideMode() const
{
  Q_D(const ctkComboBox);
  return d->ElideMode;
}

ctkComboBox::ScrollEffect ctkComboBox::scrollWheelEffect() const
{
  Q_D(const ctkComboBox);
  return d->ScrollEffect;
}

void ctkComboBox::setScrollWheelEffect(ScrollEffect scroll)
{
  Q_D(ctkComboBox);
  d->ScrollEffect = scroll;
  // With WheelFocus the wheel itself would give the combo box focus, and the hasFocus() test in
  // wheelAllowed() would then pass at once. StrongFocus takes focus by click and Tab only.
  setFocusPolicy(scroll == ScrollWithFocus || scroll == ScrollWithNoVScrollBar ? Qt::StrongFocus : Qt::WheelFocus);
}

QString ctkComboBox::currentUserDataAsString() const
{
  return itemData(currentIndex()).toString();
}

void ctkComboBox::setCurrentUserDataAsString(QString userData)
{
  for (int i = 0; i < count(); ++i)
  {
    // Data is compared in string form, so an item that holds the number 5 matches "5".
    if (itemData(i).toString() == userData)
    {
      setCurrentIndex(i);
      return;
    }
  }
}

QSize ctkComboBox::minimumSizeHint() const
{
  Q_D(const ctkComboBox);
  d->MinimumSizeHint = QSize();
  return d->recomputeSizeHint(d->MinimumSizeHint);
}

QSize ctkComboBox::sizeHint() const
{
  Q_D(const ctkComboBox);
  d->SizeHint = QSize();
  return d->recomputeSizeHint(d->SizeHint);
}

void ctkComboBox::initStyleOption(QStyleOptionComboBox* option) const
{
  Q_D(const ctkComboBox);
  QComboBox::initStyleOption(option);
  // The defaults go in before the eliding step so that they are shortened like any item text.
  if (currentIndex() == -1 || d->ForceDefault)
  {
    option->currentText = d->DefaultText;
    option->currentIcon = d->DefaultIcon;
  }
  if (d->ElideMode != Qt::ElideNone)
  {
    const QRect textRect = style()->subControlRect(QStyle::CC_ComboBox, option, QStyle::SC_ComboBoxEditField, this);
    int width = textRect.width();
    if (!option->currentIcon.isNull())
    {
      // An edit field 100 wide with a 16-pixel icon leaves 80 for the text. A field narrower than
      // its icon gives a negative number, which the qMax() below turns into 0.
      width -= option->iconSize.width() + 4;
    }
    option->currentText = fontMetrics().elidedText(option->currentText, d->ElideMode, qMax(width, 0));
  }
}

void ctkComboBox::paintEvent(QPaintEvent*)
{
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // The frame is drawn first because the label lies on top of it.
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void ctkComboBox::changeEvent(QEvent* event)
{
  Q_D(ctkComboBox);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
  {
    // Both hints are built from font metrics and style measures, so neither survives a change of
    // font or style.
    d->SizeHint = QSize();
    d->MinimumSizeHint = QSize();
  }
  QComboBox::changeEvent(event);
}

void ctkComboBox::wheelEvent(QWheelEvent* event)
{
  Q_D(ctkComboBox);
  if (!d->wheelAllowed())
  {
    // Let the enclosing widget (e.g. a scroll area) use the wheel.
    event->ignore();
    return;
  }
  QComboBox::wheelEvent(event);
}
