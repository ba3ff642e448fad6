/*
 * Implements a titled panel whose header is a button that folds and unfolds the contents below it.
 * The button's checked state drives folding: checked means expanded, and toggled() leads through
 * onToggled() to collapse(), which limits the height, updates the children and announces the
 * change. headerSize() underlies the geometry, since the contents margins, size hints, click area
 * and painting all start from the header height. Whatever alters that height or the frame width
 * must therefore be followed by updateMargins().
 */
#include "ctkCollapsibleButton.h"

#include "ctkCollapsibleChildren_p.h"

#include <QChildEvent>
#include <QEvent>
#include <QLayout>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStylePainter>

class ctkCollapsibleButtonPrivate
{
  Q_DECLARE_PUBLIC(ctkCollapsibleButton);

protected:
  ctkCollapsibleButton* const q_ptr;

public:
  explicit ctkCollapsibleButtonPrivate(ctkCollapsibleButton& object)
    : q_ptr(&object)
  {
  }
  void init();
  void updateMargins();
  QSize headerSize() const;
  int minimumHeaderWidth() const;

  bool Collapsed = false;
  // Pixels left below the header while collapsed, not the total height: a 24-pixel header with the
  // default 10 gives 34.
  int CollapsedHeight = 10;
  bool Flat = false;
  QFrame::Shape ContentsFrameShape = QFrame::NoFrame;
  QFrame::Shadow ContentsFrameShadow = QFrame::Plain;
  int ContentsLineWidth = 1;
  int ContentsMidLineWidth = 0;
  Qt::Alignment TextAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  Qt::Alignment IndicatorAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  // The height limit to put back on expanding; collapse() overwrites the widget's own maximum
  // while the panel is folded.
  int MaximumHeight = QWIDGETSIZE_MAX;
  bool ChangingHeight = false;
};

void ctkCollapsibleButtonPrivate::init()
{
  Q_Q(ctkCollapsibleButton);
  q->setCheckable(true);
  // Checked to match the initial Collapsed = false. The connection is made last, so this first
  // toggle does not run collapse().
  q->setChecked(true);
  q->setSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred));
  MaximumHeight = q->maximumHeight();
  updateMargins();
  QObject::connect(q, &QAbstractButton::toggled, q, &ctkCollapsibleButton::onToggled);
}

QSize ctkCollapsibleButtonPrivate::headerSize() const
{
  Q_Q(const ctkCollapsibleButton);
  QStyleOptionButton option;
  option.initFrom(q);
  option.text = q->text();
  const int indicator = q->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, q);
  // An empty title is measured as one letter, so that the header keeps the height of a text line
  // and remains clickable.
  QSize textSize = q->fontMetrics().size(Qt::TextShowMnemonic, q->text().isEmpty() ? QStringLiteral("X") : q->text());
  // Room for the arrow is added before the style adds its button border: a 60x14 title with a
  // 16-pixel indicator becomes 84x16.
  textSize.rwidth() += indicator + 8;
  textSize.setHeight(qMax(textSize.height(), indicator));
  return q->style()->sizeFromContents(QStyle::CT_PushButton, &option, textSize, q);
}

int ctkCollapsibleButtonPrivate::minimumHeaderWidth() const
{
  Q_Q(const ctkCollapsibleButton);
  QStyleOptionButton option;
  option.initFrom(q);
  const int indicator = q->style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, q);
  // Stands in for a title cut to ten characters plus an ellipsis. Only the width of the result is
  // used, so the height passed below matters little.
  const int shortest = q->fontMetrics().horizontalAdvance(QStringLiteral("Xxxxxxxxxx\u2026"));
  return q->style()
    ->sizeFromContents(QStyle::CT_PushButton, &option, QSize(shortest + indicator + 8, indicator), q)
    .width();
}

void ctkCollapsibleButtonPrivate::updateMargins()
{
  Q_Q(ctkCollapsibleButton);
  // The layout of the contents starts under the header.
  const int frame = ContentsFrameShape == QFrame::NoFrame ? 0 : ContentsLineWidth + ContentsMidLineWidth;
  // With a 24-pixel header, line width 1 and mid-line width 0, the top margin is 25 and the others
  // are 1, which keeps the contents off the frame lines. Without a frame shape the line widths
  // count for nothing.
  q->setContentsMargins(frame, headerSize().height() + frame, frame, frame);
}

//-----------------------------------------------------------------------------
ctkCollapsibleButton::ctkCollapsibleButton(QWidget* parent)
  : QAbstractButton(parent)
  , d_ptr(new ctkCollapsibleButtonPrivate(*this))
{
  Q_D(ctkCollapsibleButton);
  d->init();
}

ctkCollapsibleButton::ctkCollapsibleButton(const QString& title, QWidget* parent)
  : QAbstractButton(parent)
  , d_ptr(new ctkCollapsibleButtonPrivate(*this))
{
  Q_D(ctkCollapsibleButton);
  // Set before init() so that the first margins are measured with the real title.
  setText(title);
  d->init();
}

ctkCollapsibleButton::~ctkCollapsibleButton() = default;

void ctkCollapsibleButton::setCollapsed(bool c)
{
  if (!isCheckable())
  {
    // Not checkable: no toggled() signal to rely on.
    collapse(c);
    return;
  }
  // Goes through the checked state so that the button and the panel can't disagree; collapse()
  // then runs from the toggled() signal. Nothing is emitted if the state already matches.
  setChecked(!c);
}

bool ctkCollapsibleButton::collapsed() const
{
  Q_D(const ctkCollapsibleButton);
  return d->Collapsed;
}

void ctkCollapsibleButton::setCollapsedHeight(int h)
{
  Q_D(ctkCollapsibleButton);
  d->CollapsedHeight = qMax(0, h);
  // While folded, the limit has to be reapplied here, because collapse(true) would return early
  // and keep the old height.
  if (d->Collapsed)
  {
    d->ChangingHeight = true;
    setMaximumHeight(headerHeight() + d->CollapsedHeight);
    d->ChangingHeight = false;
  }
  updateGeometry();
}

int ctkCollapsibleButton::collapsedHeight() const
{
  Q_D(const ctkCollapsibleButton);
  return d->CollapsedHeight;
}

void ctkCollapsibleButton::onToggled(bool checked)
{
  if (isCheckable())
  {
    collapse(!checked);
  }
}

void ctkCollapsibleButton::collapse(bool collapsed)
{
  Q_D(ctkCollapsibleButton);
  // Besides avoiding repeated signals, this return protects the saved maximum: a second collapse
  // would store the folded limit as the one to restore.
  if (collapsed == d->Collapsed)
  {
    return;
  }
  d->Collapsed = collapsed;
  d->ChangingHeight = true;
  if (collapsed)
  {
    // Must be read before the next line replaces it. A maximum of 500 becomes 34 with a 24-pixel
    // header and collapsed height 10, then returns to 500 on expanding.
    d->MaximumHeight = maximumHeight();
    setMaximumHeight(headerHeight() + d->CollapsedHeight);
  }
  else
  {
    setMaximumHeight(d->MaximumHeight);
  }
  d->ChangingHeight = false;
  ctkCollapsibleChildren::setCollapsed(this, collapsed);
  updateGeometry();
  update();
  // Emitted last, so listeners already see the new collapsed() value and height limit.
  emit contentsCollapsed(collapsed);
}

void ctkCollapsibleButton::setFlat(bool flat)
{
  Q_D(ctkCollapsibleButton);
  d->Flat = flat;
  update();
}

bool ctkCollapsibleButton::isFlat() const
{
  Q_D(const ctkCollapsibleButton);
  return d->Flat;
}

void ctkCollapsibleButton::setContentsFrameShape(QFrame::Shape shape)
{
  Q_D(ctkCollapsibleButton);
  d->ContentsFrameShape = shape;
  // Switching to or from NoFrame changes the frame's share of the margins, so repainting alone
  // would leave the layout misplaced.
  d->updateMargins();
  update();
}

QFrame::Shape ctkCollapsibleButton::contentsFrameShape() const
{
  Q_D(const ctkCollapsibleButton);
  return d->ContentsFrameShape;
}

void ctkCollapsibleButton::setContentsFrameShadow(QFrame::Shadow shadow)
{
  Q_D(ctkCollapsibleButton);
  d->ContentsFrameShadow = shadow;
  update();
}

QFrame::Shadow ctkCollapsibleButton::contentsFrameShadow() const
{
  Q_D(const ctkCollapsibleButton);
  return d->ContentsFrameShadow;
}

void ctkCollapsibleButton::setContentsLineWidth(int width)
{
  Q_D(ctkCollapsibleButton);
  d->ContentsLineWidth = qMax(0, width);
  d->updateMargins();
  update();
}

int ctkCollapsibleButton::contentsLineWidth() const
{
  Q_D(const ctkCollapsibleButton);
  return d->ContentsLineWidth;
}

void ctkCollapsibleButton::setContentsMidLineWidth(int width)
{
  Q_D(ctkCollapsibleButton);
  d->ContentsMidLineWidth = qMax(0, width);
  d->updateMargins();
  update();
}

int ctkCollapsibleButton::contentsMidLineWidth() const
{
  Q_D(const ctkCollapsibleButton);
  return d->ContentsMidLineWidth;
}

void ctkCollapsibleButton::setButtonTextAlignment(Qt::Alignment textAlignment)
{
  Q_D(ctkCollapsibleButton);
  d->TextAlignment = textAlignment;
  update();
}

Qt::Alignment ctkCollapsibleButton::buttonTextAlignment() const
{
  Q_D(const ctkCollapsibleButton);
  return d->TextAlignment;
}

void ctkCollapsibleButton::setIndicatorAlignment(Qt::Alignment indicatorAlignment)
{
  Q_D(ctkCollapsibleButton);
  d->IndicatorAlignment = indicatorAlignment;
  update();
}

Qt::Alignment ctkCollapsibleButton::indicatorAlignment() const
{
  Q_D(const ctkCollapsibleButton);
  return d->IndicatorAlignment;
}

int ctkCollapsibleButton::headerHeight() const
{
  Q_D(const ctkCollapsibleButton);
  return d->headerSize().height();
}

QSize ctkCollapsibleButton::minimumSizeHint() const
{
  Q_D(const ctkCollapsibleButton);
  // A long title is elided rather than widening the panel it is in: the
  // header asks at least for the arrow and the title's first characters.
  QSize header = d->headerSize();
  header.setWidth(qMin(header.width(), d->minimumHeaderWidth()));
  if (d->Collapsed)
  {
    return QSize(header.width(), header.height() + d->CollapsedHeight);
  }
  // The layout's total includes the contents margins and so already covers the header; heights are
  // compared, not added. Without a layout, the header alone sets the size.
  const QSize contents = layout() ? layout()->totalMinimumSize() : QSize(0, header.height());
  return QSize(qMax(header.width(), contents.width()), qMax(contents.height(), header.height()));
}

QSize ctkCollapsibleButton::sizeHint() const
{
  Q_D(const ctkCollapsibleButton);
  // Unlike the minimum, the preferred width leaves room for the whole title.
  const QSize header = d->headerSize();
  if (d->Collapsed)
  {
    return QSize(header.width(), header.height() + d->CollapsedHeight);
  }
  // The layout's hint includes the header through the contents margins.
  const QSize contents = layout() ? layout()->totalSizeHint() : QSize(0, header.height());
  return QSize(qMax(header.width(), contents.width()), qMax(contents.height(), header.height()));
}

bool ctkCollapsibleButton::hitButton(const QPoint& pos) const
{
  // Limits clicks to the header strip, so pressing an empty spot among the contents does not fold
  // the panel.
  return pos.y() >= 0 && pos.y() < headerHeight() && pos.x() >= 0 && pos.x() < width();
}

void ctkCollapsibleButton::paintEvent(QPaintEvent*)
{
  Q_D(ctkCollapsibleButton);
  QStylePainter p(this);
  const int header = headerHeight();

  QStyleOptionButton button;
  button.initFrom(this);
  button.rect = QRect(0, 0, width(), header);
  button.features = d->Flat ? QStyleOptionButton::Flat : QStyleOptionButton::None;
  if (isDown())
  {
    button.state |= QStyle::State_Sunken;
  }
  p.drawControl(QStyle::CE_PushButtonBevel, button);

  // Arrow: down when expanded, right when collapsed.
  const int indicatorSize = style()->pixelMetric(QStyle::PM_IndicatorWidth, &button, this);
  QStyleOption indicator;
  indicator.initFrom(this);
  const int margin = 4;
  QRect indicatorRect(margin, (header - indicatorSize) / 2, indicatorSize, indicatorSize);
  // Only the right flag is tested; any other horizontal alignment leaves the arrow at the left
  // edge.
  if (d->IndicatorAlignment & Qt::AlignRight)
  {
    indicatorRect.moveRight(width() - margin);
  }
  indicator.rect = indicatorRect;
  p.drawPrimitive(d->Collapsed ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowDown, indicator);

  QRect textRect = button.rect.adjusted(margin, 0, -margin, 0);
  if (d->IndicatorAlignment & Qt::AlignRight)
  {
    textRect.setRight(indicatorRect.left() - margin);
  }
  else
  {
    // With a width of 200 and a 16-pixel arrow at x = 4, the arrow ends at 19 and the text runs
    // from 23 to 195.
    textRect.setLeft(indicatorRect.right() + margin);
  }
  // The mnemonic flag keeps the ampersand that marks a shortcut from counting towards the width,
  // matching how the text is drawn below.
  const QString title = fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width(), Qt::TextShowMnemonic);
  style()->drawItemText(&p, textRect, static_cast<int>(d->TextAlignment) | Qt::TextShowMnemonic, palette(), isEnabled(),
    title, QPalette::ButtonText);

  if (d->ContentsFrameShape != QFrame::NoFrame && !d->Collapsed)
  {
    QStyleOptionFrame frame;
    frame.initFrom(this);
    // The frame surrounds only the area under the header, the same area whose edges
    // updateMargins() reserves.
    frame.rect = QRect(0, header, width(), height() - header);
    frame.frameShape = d->ContentsFrameShape;
    frame.lineWidth = d->ContentsLineWidth;
    frame.midLineWidth = d->ContentsMidLineWidth;
    frame.state |= d->ContentsFrameShadow == QFrame::Sunken ? QStyle::State_Sunken : QStyle::State_Raised;
    p.drawControl(QStyle::CE_ShapedFrame, frame);
  }
}

bool ctkCollapsibleButton::event(QEvent* event)
{
  Q_D(ctkCollapsibleButton);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
  {
    // Font and style both feed into headerSize(), so the contents would overlap or drift from the
    // header if the margins kept their old values.
    d->updateMargins();
  }
  return QAbstractButton::event(event);
}

void ctkCollapsibleButton::childEvent(QChildEvent* c)
{
  Q_D(ctkCollapsibleButton);
  // Catches children added while the panel is folded, which collapse() could not have handled.
  // ChildPolished is used because at ChildAdded the child may not be fully constructed yet.
  if (d->Collapsed && c->type() == QEvent::ChildPolished)
  {
    ctkCollapsibleChildren::hideNewChild(this, c->child());
  }
  QAbstractButton::childEvent(c);
}
