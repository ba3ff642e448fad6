#include "ctkCollapsibleGroupBox.h"

#include "ctkCollapsibleChildren_p.h"

#include <QChildEvent>
#include <QRegion>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

class ctkCollapsibleGroupBoxPrivate
{
  Q_DECLARE_PUBLIC(ctkCollapsibleGroupBox);

protected:
  ctkCollapsibleGroupBox* const q_ptr;

public:
  explicit ctkCollapsibleGroupBoxPrivate(ctkCollapsibleGroupBox& object)
    : q_ptr(&object)
  {
  }
  void init();

  bool Collapsed = false;
  int CollapsedHeight = 14;
  int MaximumHeight = QWIDGETSIZE_MAX;
};

void ctkCollapsibleGroupBoxPrivate::init()
{
  Q_Q(ctkCollapsibleGroupBox);
  q->setCheckable(true);
  q->setChecked(true);
  MaximumHeight = q->maximumHeight();
  QObject::connect(q, &QGroupBox::toggled, q, &ctkCollapsibleGroupBox::expand);
}

//-----------------------------------------------------------------------------
ctkCollapsibleGroupBox::ctkCollapsibleGroupBox(QWidget* parent)
  : QGroupBox(parent)
  , d_ptr(new ctkCollapsibleGroupBoxPrivate(*this))
{
  Q_D(ctkCollapsibleGroupBox);
  d->init();
}

ctkCollapsibleGroupBox::ctkCollapsibleGroupBox(const QString& title, QWidget* parent)
  : QGroupBox(title, parent)
  , d_ptr(new ctkCollapsibleGroupBoxPrivate(*this))
{
  Q_D(ctkCollapsibleGroupBox);
  d->init();
}

ctkCollapsibleGroupBox::~ctkCollapsibleGroupBox() = default;

void ctkCollapsibleGroupBox::setCollapsed(bool collapse)
{
  if (isCheckable())
  {
    setChecked(!collapse);
  }
  else
  {
    expand(!collapse);
  }
}

bool ctkCollapsibleGroupBox::collapsed() const
{
  Q_D(const ctkCollapsibleGroupBox);
  return d->Collapsed;
}

void ctkCollapsibleGroupBox::setCollapsedHeight(int heightInPixels)
{
  Q_D(ctkCollapsibleGroupBox);
  d->CollapsedHeight = qMax(0, heightInPixels);
  if (d->Collapsed)
  {
    setMaximumHeight(titleHeight() + d->CollapsedHeight);
  }
  updateGeometry();
}

int ctkCollapsibleGroupBox::collapsedHeight() const
{
  Q_D(const ctkCollapsibleGroupBox);
  return d->CollapsedHeight;
}

int ctkCollapsibleGroupBox::titleHeight() const
{
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
  const QRect check = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, this);
  return qMax(label.bottom(), check.bottom()) + 1;
}

void ctkCollapsibleGroupBox::expand(bool expand)
{
  Q_D(ctkCollapsibleGroupBox);
  if (isCheckable())
  {
    // An unchecked group box disables its children; collapsing hides them
    // instead. Children the user disabled keep Qt::WA_ForceDisabled.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    {
      if (!child->isWindow() && !child->testAttribute(Qt::WA_ForceDisabled))
      {
        child->setEnabled(true);
      }
    }
  }
  const bool collapse = !expand;
  if (collapse == d->Collapsed)
  {
    return;
  }
  d->Collapsed = collapse;
  if (collapse)
  {
    d->MaximumHeight = maximumHeight();
    setMaximumHeight(titleHeight() + d->CollapsedHeight);
  }
  else
  {
    setMaximumHeight(d->MaximumHeight);
  }
  ctkCollapsibleChildren::setCollapsed(this, collapse);
  updateGeometry();
  update();
}

QSize ctkCollapsibleGroupBox::minimumSizeHint() const
{
  Q_D(const ctkCollapsibleGroupBox);
  QSize hint = QGroupBox::minimumSizeHint();
  if (d->Collapsed)
  {
    hint.setHeight(titleHeight() + d->CollapsedHeight);
  }
  return hint;
}

QSize ctkCollapsibleGroupBox::sizeHint() const
{
  Q_D(const ctkCollapsibleGroupBox);
  QSize hint = QGroupBox::sizeHint();
  if (d->Collapsed)
  {
    hint.setHeight(titleHeight() + d->CollapsedHeight);
  }
  return hint;
}

void ctkCollapsibleGroupBox::childEvent(QChildEvent* c)
{
  Q_D(ctkCollapsibleGroupBox);
  if (d->Collapsed && c->type() == QEvent::ChildPolished)
  {
    ctkCollapsibleChildren::hideNewChild(this, c->child());
  }
  // An unchecked group box disables the children added or polished in it (a
  // form builds the box collapsed before its children); collapsing hides them
  // instead, so they stay enabled unless their owner disabled them.
  QWidget* child =
    (c->added() || c->polished()) && c->child()->isWidgetType() ? static_cast<QWidget*>(c->child()) : nullptr;
  const bool keepEnabled = child && !child->isWindow() && isCheckable() && !child->testAttribute(Qt::WA_ForceDisabled);
  QGroupBox::childEvent(c);
  if (keepEnabled)
  {
    child->setEnabled(true);
  }
}

bool ctkCollapsibleGroupBox::event(QEvent* e)
{
  Q_D(ctkCollapsibleGroupBox);
  const bool handled = QGroupBox::event(e);
  // A box collapsed before it was polished (as a form builds it, inside its
  // parent) measured its title with the style and font it had then: the
  // collapsed height is measured again with the ones it is shown with.
  if (d->Collapsed &&
      (e->type() == QEvent::Polish || e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange))
  {
    setMaximumHeight(titleHeight() + d->CollapsedHeight);
  }
  return handled;
}

void ctkCollapsibleGroupBox::paintEvent(QPaintEvent*)
{
  Q_D(ctkCollapsibleGroupBox);
  QStylePainter painter(this);
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  const QRect check = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, this);
  // The frame and the title as usual, an arrow instead of the check box. The
  // check box stays among the sub-controls, as the style places the title
  // after it, and is clipped away.
  if (d->Collapsed)
  {
    option.subControls &= ~QStyle::SC_GroupBoxFrame;
  }
  if (isCheckable())
  {
    painter.setClipRegion(QRegion(rect()).subtracted(check));
  }
  painter.drawComplexControl(QStyle::CC_GroupBox, option);
  painter.setClipping(false);
  if (isCheckable())
  {
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = check;
    painter.drawPrimitive(d->Collapsed ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowDown, arrow);
  }
}
