/*
 * Draws a push button with a check box inside it and divides mouse presses between the two.
 * checkBoxRect() is the shared source of the box geometry: the size hints widen by it, painting
 * places the indicator with it, and both the press handler and hitButton() test against it. The
 * check state changes through setCheckState(), which repaints and emits the signals. While the box
 * controls the button, a state other than Checked makes the button paint as disabled and swallow
 * mouse presses.
 */
#include "ctkCheckablePushButton.h"
#include "ctkPushButton_p.h"

#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

// Derives from the base button's private class because a single private object, passed to the
// ctkPushButton constructor, serves both classes.
class ctkCheckablePushButtonPrivate : public ctkPushButtonPrivate
{
public:
  Qt::Alignment IndicatorAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  Qt::CheckState CheckState = Qt::Unchecked;
  bool CheckBoxControlsButton = false;
  bool CheckBoxUserCheckable = true;
};

ctkCheckablePushButton::ctkCheckablePushButton(QWidget* parent)
  : ctkPushButton(new ctkCheckablePushButtonPrivate, parent)
{
}

ctkCheckablePushButton::ctkCheckablePushButton(const QString& title, QWidget* parent)
  : ctkPushButton(new ctkCheckablePushButtonPrivate, parent)
{
  setText(title);
}

ctkCheckablePushButton::~ctkCheckablePushButton() = default;

void ctkCheckablePushButton::setIndicatorAlignment(Qt::Alignment indicatorAlignment)
{
  Q_D(ctkCheckablePushButton);
  d->IndicatorAlignment = indicatorAlignment;
  update();
}

Qt::Alignment ctkCheckablePushButton::indicatorAlignment() const
{
  Q_D(const ctkCheckablePushButton);
  return d->IndicatorAlignment;
}

Qt::CheckState ctkCheckablePushButton::checkState() const
{
  Q_D(const ctkCheckablePushButton);
  return d->CheckState;
}

void ctkCheckablePushButton::setCheckState(Qt::CheckState state)
{
  Q_D(ctkCheckablePushButton);
  if (state == d->CheckState)
  {
    return;
  }
  // checkBoxToggled() reports only moves into or out of Checked, so the old side is noted before
  // the state is overwritten. Unchecked to PartiallyChecked emits checkStateChanged() alone;
  // PartiallyChecked to Checked emits both.
  const bool wasChecked = d->CheckState == Qt::Checked;
  d->CheckState = state;
  update();
  emit checkStateChanged(state);
  if (wasChecked != (state == Qt::Checked))
  {
    emit checkBoxToggled(state == Qt::Checked);
  }
}

bool ctkCheckablePushButton::checkBoxControlsButton() const
{
  Q_D(const ctkCheckablePushButton);
  return d->CheckBoxControlsButton;
}

void ctkCheckablePushButton::setCheckBoxControlsButton(bool b)
{
  Q_D(ctkCheckablePushButton);
  d->CheckBoxControlsButton = b;
  update();
}

bool ctkCheckablePushButton::isCheckBoxUserCheckable() const
{
  Q_D(const ctkCheckablePushButton);
  return d->CheckBoxUserCheckable;
}

void ctkCheckablePushButton::setCheckBoxUserCheckable(bool b)
{
  Q_D(ctkCheckablePushButton);
  d->CheckBoxUserCheckable = b;
  update();
}

QRect ctkCheckablePushButton::checkBoxRect() const
{
  Q_D(const ctkCheckablePushButton);
  QStyleOptionButton option;
  initStyleOption(&option);
  const int w = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
  const int h = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
  const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
  return QStyle::alignedRect(layoutDirection(), d->IndicatorAlignment, QSize(w, h), contents);
}

QSize ctkCheckablePushButton::minimumSizeHint() const
{
  // The extra 4 pixels match the gap that paintEvent() leaves beside the box: a box 16 pixels wide
  // adds 20 to the width.
  return ctkPushButton::minimumSizeHint() + QSize(checkBoxRect().width() + 4, 0);
}

QSize ctkCheckablePushButton::sizeHint() const
{
  return ctkPushButton::sizeHint() + QSize(checkBoxRect().width() + 4, 0);
}

void ctkCheckablePushButton::paintEvent(QPaintEvent*)
{
  Q_D(const ctkCheckablePushButton);
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const bool buttonActive = !d->CheckBoxControlsButton || d->CheckState == Qt::Checked;
  option.text.clear();
  option.icon = QIcon();
  if (!buttonActive)
  {
    // Only the style option loses its enabled flag. The widget itself stays enabled, so the box
    // can still receive the press that checks it.
    option.state &= ~QStyle::State_Enabled;
  }
  painter.drawControl(QStyle::CE_PushButtonBevel, option);

  const QRect box = checkBoxRect();
  QStyleOptionButton indicator;
  indicator.initFrom(this);
  indicator.rect = box;
  // Clearing all three flags first guarantees that the indicator carries exactly one of them.
  indicator.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
  indicator.state |= d->CheckState == Qt::Checked            ? QStyle::State_On
                     : d->CheckState == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                             : QStyle::State_Off;
  if (!d->CheckBoxUserCheckable)
  {
    indicator.state &= ~QStyle::State_Enabled;
  }
  painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);

  QRect iconRect;
  QRect textRect;
  const int reserved = (d->IndicatorAlignment & Qt::AlignRight) ? 0 : box.right() + 4 - rect().left();
  layoutContents(iconRect, textRect,
    reserved - style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).left());
  if (d->IndicatorAlignment & Qt::AlignRight)
  {
    // Ends the text before a box on the right: with box.left() at 80, the text goes no further
    // than 76.
    textRect.setRight(qMin(textRect.right(), box.left() - 4));
  }
  if (!icon().isNull())
  {
    icon().paint(&painter, iconRect, Qt::AlignCenter, buttonActive && isEnabled() ? QIcon::Normal : QIcon::Disabled);
  }
  Qt::Alignment textAlignment = buttonTextAlignment();
  if (textAlignment & Qt::AlignJustify)
  {
    textAlignment = (textAlignment & ~Qt::AlignJustify) | Qt::AlignHCenter;
  }
  style()->drawItemText(&painter, textRect, static_cast<int>(textAlignment) | Qt::TextShowMnemonic, palette(),
    buttonActive && isEnabled(), text(), QPalette::ButtonText);
}

void ctkCheckablePushButton::mousePressEvent(QMouseEvent* event)
{
  Q_D(ctkCheckablePushButton);
  if (event->button() == Qt::LeftButton && checkBoxRect().contains(event->pos()))
  {
    if (d->CheckBoxUserCheckable && isEnabled())
    {
      // A partially checked box becomes Checked, so a user's click never produces
      // PartiallyChecked.
      setCheckState(d->CheckState == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    // Accepted even when the box can't be changed, so that a press on it never reaches the button
    // underneath.
    event->accept();
    return;
  }
  // PartiallyChecked blocks the press too. Returning before the base handler keeps the button from
  // going down.
  if (d->CheckBoxControlsButton && d->CheckState != Qt::Checked)
  {
    event->accept();
    return;
  }
  ctkPushButton::mousePressEvent(event);
}

bool ctkCheckablePushButton::hitButton(const QPoint& pos) const
{
  // Leaving the box out also means that a press begun on the button and released over the box does
  // not click.
  return rect().contains(pos) && !checkBoxRect().contains(pos);
}
