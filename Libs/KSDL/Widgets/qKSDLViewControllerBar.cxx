/*
 * Builds and runs the thin bar above a view: a private part holds the widgets and the public class
 * works through it. init() makes the bar, its buttons and the popup; buildPopupUi() is left until
 * ensurePopupUi() is first called, on a hover, a pin or a change of layout behavior. The view node
 * drives the maximize button: setKSDLViewNode() observes it and updateWidgetFromKSDLView() reads
 * its maximized state. A click goes the other way, through maximizeView() to the layout node. The
 * stored layout behavior decides both whether hovering opens the popup and how much width the bar
 * asks for.
 */
#include "qKSDLViewControllerBar_p.h"

#include <ctkPopupWidget.h>

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLLayoutNode.h>

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

//-----------------------------------------------------------------------------
qKSDLViewControllerBarPrivate::qKSDLViewControllerBarPrivate(qKSDLViewControllerBar& object)
  : q_ptr(&object)
{
}

//-----------------------------------------------------------------------------
qKSDLViewControllerBarPrivate::~qKSDLViewControllerBarPrivate()
{
  // The popup and the bar go before the layouts that hold them; nothing is
  // deleted twice since a deleted widget leaves its parent and its layout.
  // The controls of a concrete controller live in them while that
  // controller's part is gone already: they emit nothing on their way out.
  if (this->PinButton)
  {
    // The button lives on until BarWidget is deleted below; without the filter it can no longer
    // call eventFilter() while the members are being cleared.
    this->PinButton->removeEventFilter(this);
  }
  for (QWidget* part : { static_cast<QWidget*>(this->PopupWidget), this->BarWidget })
  {
    if (!part)
    {
      continue;
    }
    part->blockSignals(true);
    for (QObject* child : part->findChildren<QObject*>())
    {
      // Blocking a widget's signals does not block those of its children, so each descendant is
      // blocked as well.
      child->blockSignals(true);
    }
  }
  delete this->PopupWidget;
  this->PopupWidget = nullptr;
  // Cleared before BarWidget takes the pin button down with it: minimumSizeHint() tests BarLayout
  // first and then does not reach for the button.
  delete this->BarLayout;
  this->BarLayout = nullptr;
  delete this->BarWidget;
  this->BarWidget = nullptr;
  delete this->ControllerLayout;
  this->ControllerLayout = nullptr;
}

//-----------------------------------------------------------------------------
void qKSDLViewControllerBarPrivate::init()
{
  Q_Q(qKSDLViewControllerBar);
  this->setParent(q);

  this->BarWidget = new QWidget(q);
  this->BarWidget->setObjectName("BarWidget");
  // Qt paints the palette's Window brush of a child widget only with this on, and that brush is
  // where setColor() puts the gradient.
  this->BarWidget->setAutoFillBackground(true);

  this->ControllerLayout = new QVBoxLayout;
  this->ControllerLayout->setSpacing(2);
  this->ControllerLayout->setContentsMargins(0, 0, 0, 0);

  this->BarLayout = new QHBoxLayout;
  this->BarLayout->setSpacing(2);
  // -1 keeps the style's margin: the layout has no widget yet, so reading
  // its margins now would give 0
  this->BarLayout->setContentsMargins(-1, 0, -1, 0);

  this->PopupWidget = new ctkPopupWidget(q);
  // Runs before the pin button, the view label and the maximize button are made: an override of
  // setupPopupUi() finds those three pointers still null.
  this->setupPopupUi();

  this->PinButton = new QToolButton(q);
  this->PinButton->setObjectName("PinButton");
  this->PinButton->setCheckable(true);
  this->PinButton->setAutoRaise(true);
  QIcon pushPinIcon;
  pushPinIcon.addFile(":/Icons/PushPinIn.png", QSize(), QIcon::Normal, QIcon::On);
  pushPinIcon.addFile(":/Icons/PushPinOut.png", QSize(), QIcon::Normal, QIcon::Off);
  this->PinButton->setIcon(pushPinIcon);
  QObject::connect(this->PinButton, &QToolButton::toggled, this, [this](bool pinned) {
    // The button can be toggled from code with no hover before it, so the contents are ensured
    // here as well as in eventFilter().
    this->ensurePopupUi();
    this->PopupWidget->pinPopup(pinned);
  });
  this->PinButton->installEventFilter(this);
  this->BarLayout->addWidget(this->PinButton);

  this->ViewLabel = new QLabel(q);
  this->ViewLabel->setObjectName("ViewLabel");
  this->ViewLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  this->ViewLabel->setStyleSheet("color: black; background-color: transparent;");
  // Keeps room for two wide letters, so that a shorter or empty label does not shrink the bar's
  // controls together.
  this->ViewLabel->setMinimumWidth(this->ViewLabel->fontMetrics().horizontalAdvance("XX"));
  this->BarLayout->addWidget(this->ViewLabel);

  this->ViewMaximizeIcon = QIcon(":Icons/ViewMaximize.png");
  this->ViewRestoreIcon = QIcon(":Icons/ViewRestore.png");

  this->MaximizeViewButton = new QToolButton(q);
  this->MaximizeViewButton->setObjectName("MaximizeViewButton");
  this->MaximizeViewButton->setToolTip(qKSDLViewControllerBar::tr("Maximize/restore view"));
  this->MaximizeViewButton->setAutoRaise(true);
  this->MaximizeViewButton->setIcon(this->ViewMaximizeIcon);
  this->BarLayout->addWidget(this->MaximizeViewButton);
  QObject::connect(this->MaximizeViewButton, SIGNAL(clicked()), q, SLOT(maximizeView()));

  // Controls that a controller appends later through barLayout() come after this gap.
  this->BarLayout->addSpacing(5);
  // Installing the layout makes BarWidget the parent of the three controls, which were created as
  // children of the whole bar. Deleting BarWidget therefore deletes them too.
  this->BarWidget->setLayout(this->BarLayout);
  this->ControllerLayout->addWidget(this->BarWidget);
  q->setLayout(this->ControllerLayout);
}

//-----------------------------------------------------------------------------
void qKSDLViewControllerBarPrivate::setupPopupUi()
{
  // The popup does not open by itself: eventFilter() opens it, and only from the pin button.
  this->PopupWidget->setAutoShow(false);
  this->PopupWidget->setAutoHide(true);
  this->PopupWidget->setOrientation(Qt::Vertical);
  this->PopupWidget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
}

//-----------------------------------------------------------------------------
void qKSDLViewControllerBarPrivate::ensurePopupUi()
{
  if (this->PopupUiBuilt)
  {
    return;
  }
  // Set before the build, so that a buildPopupUi() which calls back into ensurePopupUi() returns
  // at once instead of building twice.
  this->PopupUiBuilt = true;
  this->buildPopupUi();
}

//-----------------------------------------------------------------------------
void qKSDLViewControllerBarPrivate::buildPopupUi() {}

//-----------------------------------------------------------------------------
bool qKSDLViewControllerBarPrivate::eventFilter(QObject* object, QEvent* event)
{
  // The filter sits on the pin button alone. With the Panel behavior the popup is already laid out
  // under the bar, so entering the button must not open it.
  if (object == this->PinButton && event->type() == QEvent::Enter &&
      this->LayoutBehavior == qKSDLViewControllerBar::Popup)
  {
    this->ensurePopupUi();
    this->PopupWidget->showPopup();
  }
  // The event is watched, not consumed: QObject's filter returns false, so the button still gets
  // its Enter event and draws its hover look.
  return this->Superclass::eventFilter(object, event);
}

//-----------------------------------------------------------------------------
void qKSDLViewControllerBarPrivate::setColor(QColor barColor)
{
  // Kept apart because the palette below holds only the derived gradient, from which color() could
  // not give the base color back.
  this->BarColor = barColor;
  QPalette palette = this->BarWidget->palette();
  // top to bottom of the bar
  QLinearGradient gradient(QPointF(0., 0.), QPointF(0., 1.));
  // In this mode the coordinates run from 0 to 1 over the painted device, so the gradient follows
  // the bar's height without being rebuilt on resize.
  gradient.setCoordinateMode(QGradient::StretchToDeviceMode);
  const double stops[] = { 0.0, 0.15, 0.24, 0.65, 0.71, 0.85, 1.0 };
  const double factors[] = { 358., 224., 213., 255., 246., 253., 191. };
  int h = 0, s = 0, v = 0;
  barColor.getHsv(&h, &s, &v);
  // Hue and saturation stay as given, only the brightness varies. A value of 240 uses the factors
  // as they are; 120 halves them, so the second stop becomes 224 * 0.5 = 112.
  const double value = v / 240.;
  for (int i = 0; i < 7; ++i)
  {
    // fromHsv() takes no component above 255. At a value of 240 the first factor, 358, is cut to
    // 255; at 120 it gives 179.
    const int stopValue = static_cast<int>(std::min(255., factors[i] * value));
    gradient.setColorAt(stops[i], QColor::fromHsv(h, s, stopValue, 255));
  }
  palette.setBrush(QPalette::Window, gradient);
  palette.setBrush(QPalette::Text, QBrush(Qt::black));
  this->BarWidget->setPalette(palette);
}

//-----------------------------------------------------------------------------
QColor qKSDLViewControllerBarPrivate::color() const
{
  // An invalid color until setColor() is first called.
  return this->BarColor;
}

//-----------------------------------------------------------------------------
qKSDLViewControllerBar::qKSDLViewControllerBar(QWidget* parent)
  : Superclass(parent)
  , bar_d_ptr(new qKSDLViewControllerBarPrivate(*this))
{
  Q_D(qKSDLViewControllerBar);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLViewControllerBar::qKSDLViewControllerBar(qKSDLViewControllerBarPrivate* pimpl, QWidget* parent)
  : Superclass(parent)
  , bar_d_ptr(pimpl)
{
  // the subclass runs init()
}

//-----------------------------------------------------------------------------
qKSDLViewControllerBar::~qKSDLViewControllerBar()
{
  // The private part is a child of the bar: take it back from the QObject
  // tree so that it is deleted once, by the scoped pointer.
  Q_D(qKSDLViewControllerBar);
  d->setParent(nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLViewControllerBar::setLayoutBehavior(LayoutBehavior behavior)
{
  Q_D(qKSDLViewControllerBar);
  // Stored before the early return, since eventFilter() and minimumSizeHint() read it whether or
  // not there is a popup.
  d->LayoutBehavior = behavior;
  if (!d->PopupWidget)
  {
    return;
  }
  // Done for both behaviors: after this call the popup's contents exist, even when it stays a
  // popup.
  d->ensurePopupUi();
  d->PopupWidget->setAutoShow(false);
  if (behavior != Popup)
  {
    d->PopupWidget->setAutoHide(false);
    // Appended after BarWidget, so the panel lies under the bar.
    d->ControllerLayout->addWidget(d->PopupWidget);
    d->PinButton->hide();
    d->PopupWidget->setActive(false);
    // Qt::ToolTip includes the Window bit. Clearing it turns the popup from a window of its own
    // into a child that the layout can place.
    d->PopupWidget->setWindowFlags(d->PopupWidget->windowFlags() & ~Qt::ToolTip);
    // Comes after the window flags, because changing those of a window hides it.
    d->PopupWidget->pinPopup(true);
  }
  else
  {
    d->PopupWidget->setAutoHide(true);
    // Does nothing when the popup is not in the layout, as on a first call with Popup.
    d->ControllerLayout->removeWidget(d->PopupWidget);
    d->PopupWidget->setActive(true);
    d->PopupWidget->setWindowFlags(d->PopupWidget->windowFlags() | Qt::ToolTip);
    d->PinButton->show();
  }
}

//-----------------------------------------------------------------------------
QSize qKSDLViewControllerBar::minimumSizeHint() const
{
  Q_D(const qKSDLViewControllerBar);
  QSize hint = this->Superclass::minimumSizeHint();
  if (d->LayoutBehavior != Popup || !d->BarLayout || !d->PinButton)
  {
    return hint;
  }
  // Only the width is cut, and never raised: with a hint of 180 and a pin button of 22 the result
  // is 22, with a hint of 15 it stays 15. The height keeps the layout's value.
  hint.setWidth(qMin(hint.width(), d->PinButton->sizeHint().width()));
  return hint;
}

//-----------------------------------------------------------------------------
QLayout* qKSDLViewControllerBar::barLayout()
{
  Q_D(qKSDLViewControllerBar);
  return d->BarLayout;
}

//-----------------------------------------------------------------------------
QWidget* qKSDLViewControllerBar::barWidget()
{
  Q_D(qKSDLViewControllerBar);
  return d->BarWidget;
}

//-----------------------------------------------------------------------------
QToolButton* qKSDLViewControllerBar::pinButton()
{
  Q_D(qKSDLViewControllerBar);
  return d->PinButton;
}

//-----------------------------------------------------------------------------
QLabel* qKSDLViewControllerBar::viewLabel()
{
  Q_D(qKSDLViewControllerBar);
  return d->ViewLabel;
}

//-----------------------------------------------------------------------------
void qKSDLViewControllerBar::setKSDLViewNode(vtkKSDLAbstractViewNode* node)
{
  Q_D(qKSDLViewControllerBar);
  // Needs the old node to drop its observation, so ViewNode is replaced only afterwards.
  d->qvtkReconnect(d->ViewNode, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDLView()));
  d->ViewNode = node;
  // The new node need not send an event of its own, so its state is read at once. With a null node
  // this hides the maximize button.
  this->updateWidgetFromKSDLView();
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractViewNode* qKSDLViewControllerBar::ksdlViewNode() const
{
  Q_D(const qKSDLViewControllerBar);
  return d->ViewNode;
}

//-----------------------------------------------------------------------------
bool qKSDLViewControllerBar::showMaximizeViewButton() const
{
  Q_D(const qKSDLViewControllerBar);
  return d->ShowMaximizeViewButton;
}

//-----------------------------------------------------------------------------
void qKSDLViewControllerBar::setShowMaximizeViewButton(bool show)
{
  Q_D(qKSDLViewControllerBar);
  d->ShowMaximizeViewButton = show;
  this->updateWidgetFromKSDLView();
}

//-----------------------------------------------------------------------------
void qKSDLViewControllerBar::updateWidgetFromKSDLView()
{
  Q_D(qKSDLViewControllerBar);
  // These values stand when there is no node: nothing can be maximized and the button is hidden.
  bool maximized = false;
  bool canBeMaximized = false;
  if (d->ViewNode)
  {
    d->ViewNode->GetMaximizedState(maximized, canBeMaximized);
  }
  const bool visible = canBeMaximized && d->ShowMaximizeViewButton;
  d->MaximizeViewButton->setVisible(visible);
  // A hidden button keeps its last icon and tool tip; both are set again on the next refresh that
  // shows it.
  if (visible)
  {
    d->MaximizeViewButton->setToolTip(maximized ? tr("Restore view layout") : tr("Maximize view"));
    d->MaximizeViewButton->setIcon(maximized ? d->ViewRestoreIcon : d->ViewMaximizeIcon);
  }
}

//-----------------------------------------------------------------------------
void qKSDLViewControllerBar::maximizeView()
{
  Q_D(qKSDLViewControllerBar);
  if (!d->ViewNode)
  {
    qCritical() << "void qKSDLViewControllerBar::maximizeView()"
                << ": Invalid view node.";
    return;
  }
  bool maximized = false;
  bool canBeMaximized = false;
  // The state is asked from the node at each click rather than taken from the button's icon, which
  // shows only the last refresh.
  vtkKSDLLayoutNode* layoutNode = d->ViewNode->GetMaximizedState(maximized, canBeMaximized);
  if (!layoutNode || !canBeMaximized)
  {
    return;
  }
  if (maximized)
  {
    layoutNode->RemoveMaximizedViewNode(d->ViewNode);
  }
  else
  {
    // The button is not touched here: its icon changes when updateWidgetFromKSDLView() next runs.
    layoutNode->AddMaximizedViewNode(d->ViewNode);
  }
}
