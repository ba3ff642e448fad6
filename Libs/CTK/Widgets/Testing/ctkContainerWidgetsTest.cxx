/*
 * Shows collapsible sections and popups in real windows and checks their state, visibility and
 * geometry after calls, mouse clicks and pointer moves. The collapsible tests go back and forth
 * between collapsed and expanded and check that the children's own hidden or disabled state
 * survives. The popup tests open a popup for a base widget, then move the pointer, the base or a
 * dialog and wait for the popup to react. Widgets are built afresh in each slot, but the mouse
 * pointer is shared by the whole desktop, so tests that depend on it place it themselves.
 */
#include "ctkCollapsibleButton.h"
#include "ctkCollapsibleGroupBox.h"
#include "ctkPopupWidget.h"

#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QVBoxLayout>

// The slots need a platform with windows that can be exposed, since most of them wait for that
// before checking visibility; isVisible() is false for a child whose window was never shown.
class ctkContainerWidgetsTest : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void collapsibleButton_data();
  void collapsibleButton();
  void collapsibleButtonKeepsHiddenChildren();
  void collapsibleButtonClickHeaderOnly();
  void collapsibleButtonChildAddedWhileCollapsed();
  void collapsibleButtonChildShownWhileCollapsed();
  void collapsibleGroupBox();
  void collapsibleGroupBoxBuiltCollapsed();
  void collapsibleGroupBoxTitleBesideArrow();
  void collapsibleGroupBoxBuiltCollapsedInParent();

  void popupShowHide();
  void popupAutoShowOnEnter();
  void popupGeometry_data();
  void popupGeometry();
  void popupHidesWhenPointerIsAway();
  void popupsDoNotPileUp();
  void popupFollowsItsBase_data();
  void popupFollowsItsBase();
  void popupStepsAside_data();
  void popupStepsAside();
};

void ctkContainerWidgetsTest::collapsibleButton_data()
{
  // The height left under the header when collapsed. With 0 the button shrinks to its header
  // alone; with 30 it keeps 30 pixels below it.
  QTest::addColumn<int>("collapsedHeight");
  QTest::newRow("default") << 10;
  QTest::newRow("zero") << 0;
  QTest::newRow("tall") << 30;
}

void ctkContainerWidgetsTest::collapsibleButton()
{
  QFETCH(int, collapsedHeight);
  QWidget window;
  QVBoxLayout* windowLayout = new QVBoxLayout(&window);
  ctkCollapsibleButton* button = new ctkCollapsibleButton("Display");
  windowLayout->addWidget(button);
  // A layout built on the button makes the button the parent of the widgets added to it, so they
  // count as its contents and are hidden and shown with it.
  QVBoxLayout* layout = new QVBoxLayout(button);
  QLabel* label = new QLabel("contents");
  layout->addWidget(label);
  button->setCollapsedHeight(collapsedHeight);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));

  QVERIFY(!button->collapsed());
  QVERIFY(button->isChecked());
  QVERIFY(label->isVisible());
  // Made while the button is expanded, so collapsing is signal 1 and expanding again is signal 2.
  QSignalSpy spy(button, SIGNAL(contentsCollapsed(bool)));
  button->setCollapsed(true);
  QVERIFY(button->collapsed());
  // The checked state is the inverse of the collapsed one: a checked button is an open section.
  QVERIFY(!button->isChecked());
  QVERIFY(!label->isVisible());
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toBool(), true);
  QCOMPARE(button->sizeHint().height(), button->headerHeight() + collapsedHeight);
  // Limiting the maximum height as well keeps a layout with spare room from stretching the
  // collapsed section.
  QCOMPARE(button->maximumHeight(), button->headerHeight() + collapsedHeight);

  button->setProperty("collapsed", false);
  QVERIFY(label->isVisible());
  QCOMPARE(spy.count(), 2);
  // The limit has to be lifted again on expanding, or the contents would stay squeezed into the
  // collapsed height.
  QCOMPARE(button->maximumHeight(), QWIDGETSIZE_MAX);
  QVERIFY(button->sizeHint().height() > button->headerHeight());
  // The contents lie under the header.
  QVERIFY(label->geometry().top() >= button->headerHeight());
}

void ctkContainerWidgetsTest::collapsibleButtonKeepsHiddenChildren()
{
  ctkCollapsibleButton button("Section");
  QVBoxLayout* layout = new QVBoxLayout(&button);
  QLabel* shown = new QLabel("shown");
  QLabel* hidden = new QLabel("hidden");
  layout->addWidget(shown);
  layout->addWidget(hidden);
  // An explicit hide made before collapsing. Expanding must not simply show all children, or this
  // one would appear against its owner's wish.
  hidden->hide();
  button.show();
  QVERIFY(QTest::qWaitForWindowExposed(&button));
  button.setCollapsed(true);
  button.setCollapsed(false);
  QVERIFY(shown->isVisible());
  QVERIFY(!hidden->isVisible()); // hidden by its owner, stays hidden
}

void ctkContainerWidgetsTest::collapsibleButtonClickHeaderOnly()
{
  ctkCollapsibleButton button("Section");
  QVBoxLayout* layout = new QVBoxLayout(&button);
  layout->addWidget(new QLabel("a"));
  layout->addWidget(new QLabel("b"));
  // A fixed height of 200 puts the first click, at y 150, well down in the contents.
  button.resize(200, 200);
  button.show();
  QVERIFY(QTest::qWaitForWindowExposed(&button));
  QSignalSpy clicked(&button, SIGNAL(clicked(bool)));
  // The event is sent straight to the button and not to a label, so the button itself must tell
  // its header from its contents by the position.
  QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(50, 150));
  QVERIFY(!button.collapsed());
  QCOMPARE(clicked.count(), 0);
  QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(50, button.headerHeight() / 2));
  QVERIFY(button.collapsed());
  QCOMPARE(clicked.count(), 1);
  // The argument is the new checked state, so false reports that the section is now collapsed.
  QCOMPARE(clicked.at(0).at(0).toBool(), false);
}

void ctkContainerWidgetsTest::collapsibleButtonChildAddedWhileCollapsed()
{
  ctkCollapsibleButton button("Section");
  QVBoxLayout* layout = new QVBoxLayout(&button);
  button.show();
  QVERIFY(QTest::qWaitForWindowExposed(&button));
  button.setCollapsed(true);
  QLabel* late = new QLabel("late");
  layout->addWidget(late);
  // QLayout shows an added child through a queued call. Without running the events here, the label
  // would still be hidden for that reason alone and the check would prove nothing.
  QApplication::processEvents();
  QVERIFY(!late->isVisible());
  button.setCollapsed(false);
  QVERIFY(late->isVisible());
}

void ctkContainerWidgetsTest::collapsibleButtonChildShownWhileCollapsed()
{
  // A panel shows or hides parts of a section as the chosen node asks, also
  // while the section is collapsed: nothing shows through the collapsed
  // section, and the expanded section shows what the panel asked for.
  ctkCollapsibleButton button("Section");
  QVBoxLayout* layout = new QVBoxLayout(&button);
  QLabel* optional = new QLabel("optional");
  QLabel* always = new QLabel("always");
  layout->addWidget(optional);
  layout->addWidget(always);
  optional->hide();
  button.show();
  QVERIFY(QTest::qWaitForWindowExposed(&button));
  button.setCollapsed(true);
  // The call must be remembered without taking effect yet: the label was hidden when the section
  // collapsed, so restoring the state of that moment would lose the request.
  optional->show();
  QApplication::processEvents();
  QVERIFY(!optional->isVisible());
  QVERIFY(!always->isVisible());
  button.setCollapsed(false);
  QVERIFY(optional->isVisible());
  QVERIFY(always->isVisible());
}

void ctkContainerWidgetsTest::collapsibleGroupBox()
{
  ctkCollapsibleGroupBox box("Advanced");
  QVBoxLayout* layout = new QVBoxLayout(&box);
  QPushButton* child = new QPushButton("child");
  QPushButton* disabled = new QPushButton("disabled");
  // Disabled by its owner, so that the end of the test can tell a restored state from one that
  // enables every child.
  disabled->setEnabled(false);
  layout->addWidget(child);
  layout->addWidget(disabled);
  box.setCollapsedHeight(7);
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  QVERIFY(box.isChecked());
  QVERIFY(!box.collapsed());
  // The box can be driven by its check mark or by setCollapsed; the test collapses it one way and
  // expands it the other to see that both stay in step.
  box.setChecked(false);
  QVERIFY(box.collapsed());
  QVERIFY(!child->isVisible());
  // A plain checkable QGroupBox disables its children when it is unchecked, which this box must
  // not let through.
  QVERIFY(child->isEnabled()); // hidden, not disabled
  QVERIFY(box.sizeHint().height() < 60);
  box.setCollapsed(false);
  QVERIFY(box.isChecked());
  QVERIFY(child->isVisible());
  QVERIFY(child->isEnabled());
  QVERIFY(!disabled->isEnabled()); // the owner's choice is kept
}

void ctkContainerWidgetsTest::collapsibleGroupBoxBuiltCollapsed()
{
  // As a form builds it: the box collapsed first, its children added after.
  ctkCollapsibleGroupBox box("Advanced");
  // Comes before any child exists, so there is nothing to hide yet; children added later have to
  // be caught as they arrive.
  box.setChecked(false);
  QVBoxLayout* layout = new QVBoxLayout(&box);
  QPushButton* child = new QPushButton("child", &box);
  QPushButton* disabled = new QPushButton("disabled");
  disabled->setEnabled(false);
  // Disabled first and given its parent afterwards, so the box meets a child that already carries
  // its owner's choice.
  disabled->setParent(&box);
  layout->addWidget(child);
  layout->addWidget(disabled);
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  QVERIFY(box.collapsed());
  QVERIFY(!child->isVisible());
  QVERIFY(child->isEnabled());
  box.setCollapsed(false);
  QVERIFY(child->isVisible());
  QVERIFY(child->isEnabled());
  QVERIFY(!disabled->isEnabled());
}

void ctkContainerWidgetsTest::collapsibleGroupBoxBuiltCollapsedInParent()
{
  // As a form builds it, inside its parent, collapsed before it is polished:
  // once shown it is as high as when collapsed by the user.
  QWidget parent;
  // A style sheet font reaches the box only when it is polished, which is after setChecked(false)
  // below. A collapsed height worked out before that would be based on the smaller default font.
  parent.setStyleSheet("QGroupBox { font-size: 30px; }");
  QVBoxLayout* layout = new QVBoxLayout(&parent);
  ctkCollapsibleGroupBox* box = new ctkCollapsibleGroupBox(&parent);
  box->setTitle("Advanced");
  box->setChecked(false);
  QVBoxLayout* boxLayout = new QVBoxLayout(box);
  boxLayout->addWidget(new QPushButton("child", box));
  layout->addWidget(box);
  parent.show();
  QVERIFY(QTest::qWaitForWindowExposed(&parent));
  // Taken before the box is toggled. The toggling below makes it compute its height with the final
  // font, and both values must be equal.
  const int built = box->maximumHeight();
  box->setCollapsed(false);
  box->setCollapsed(true);
  QCOMPARE(built, box->maximumHeight());
  // The title's font alone is 30 pixels high, so a limit of 30 or less would cut it off.
  QVERIFY(box->maximumHeight() > 30);
}

void ctkContainerWidgetsTest::collapsibleGroupBoxTitleBesideArrow()
{
  // The arrow takes the check box's place and the title stays where the style
  // puts it beside the check box: nothing is drawn between the two.
  ctkCollapsibleGroupBox box("Advanced");
  box.resize(200, 80);
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  QStyleOptionGroupBox option;
  option.initFrom(&box);
  option.text = box.title();
  // Describes the box as a style sees one with a check box, a title and a frame, so that
  // subControlRect gives the places where the style would put them.
  option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  option.features = QStyleOptionFrame::None;
  option.state |= QStyle::State_On;
  const QRect check = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, &box);
  const QRect label = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
  QVERIFY2(check.right() < label.left(), "the style puts the title after the check box");
  const QImage image = box.grab().toImage();
  // Sampled near the right edge at title height, away from both the arrow and the title text.
  const QRgb background = image.pixel(box.width() - 2, check.center().y());
  auto inked = [&](int x0, int x1) {
    int count = 0;
    for (int x = x0; x <= x1; ++x)
    {
      for (int y = label.top(); y <= label.bottom(); ++y)
      {
        // Counts a pixel as drawn when it is more than 60 grey levels darker than the background:
        // on a background of 240, anything below 180. The margin keeps faint shading from counting
        // as ink.
        count += qGray(image.pixel(x, y)) < qGray(background) - 60 ? 1 : 0;
      }
    }
    return count;
  };
  QVERIFY(inked(check.left(), check.right()) > 0); // the arrow
  // QRect::right() is the last column inside the rectangle, so the gap runs from one past it to
  // one before the title. If the two touch, the range is empty and the count is 0.
  QCOMPARE(inked(check.right() + 1, label.left() - 1), 0);
  QVERIFY(inked(label.left(), label.right()) > 0); // the title
  box.setCollapsed(true);
  const QImage collapsed = box.grab().toImage();
  int arrow = 0;
  for (int x = check.left(); x <= check.right(); ++x)
  {
    for (int y = check.top(); y <= check.bottom(); ++y)
    {
      // Any difference counts, since an arrow that turns may cover about as many pixels as before
      // and a count of dark ones could come out equal.
      arrow += collapsed.pixel(x, y) != image.pixel(x, y) ? 1 : 0;
    }
  }
  QVERIFY2(arrow > 0, "collapsing turns the arrow");
}

namespace
{
/// A place on the screen away from the test windows (which open in its top
/// left corner): a pointer put outside the screen would stop at its edge.
QPoint awayFromWindows()
{
  // On a screen of 1920 by 1080 starting at 0, 0 the corner is 1919, 1079 and the result 1914,
  // 1074.
  return QGuiApplication::primaryScreen()->geometry().bottomRight() - QPoint(5, 5);
}

/// A popup of \a base that opens and closes with the pointer.
ctkPopupWidget* activePopup(QWidget* base)
{
  ctkPopupWidget* popup = new ctkPopupWidget(base);
  // The label is a child of the popup and is deleted with it, so the pointer need not be kept.
  new QLabel("contents", popup);
  popup->setActive(true);
  return popup;
}
} // namespace

void ctkContainerWidgetsTest::popupShowHide()
{
  QWidget window;
  QPushButton* base = new QPushButton("base", &window);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  ctkPopupWidget* popup = new ctkPopupWidget(base);
  QVBoxLayout* layout = new QVBoxLayout(popup);
  layout->addWidget(new QLabel("popup contents"));
  QCOMPARE(popup->baseWidget(), static_cast<QWidget*>(base));
  QSignalSpy spy(popup, SIGNAL(popupOpened(bool)));
  popup->showPopup();
  // Checked straight after the call without running events: isOpen() reports the requested state
  // at once.
  QVERIFY(popup->isOpen());
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toBool(), true);
  popup->hidePopup();
  QVERIFY(!popup->isOpen());
  QCOMPARE(spy.count(), 2);
  // Pinning opens a closed popup by itself, with no showPopup call before it.
  popup->pinPopup(true);
  QVERIFY(popup->isOpen());
  popup->pinPopup(false);
  popup->hidePopup();
  QVERIFY(!popup->isOpen());
}

void ctkContainerWidgetsTest::popupAutoShowOnEnter()
{
  QWidget window;
  QPushButton* base = new QPushButton("base", &window);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  ctkPopupWidget* popup = new ctkPopupWidget(base);
  new QLabel("contents", popup);
  popup->setShowDelay(0);
  QVERIFY(popup->isActive());
  popup->setActive(false);
  QEvent enter(QEvent::Enter);
  // Sent by hand to the base, so the test does not depend on the window system reporting a real
  // pointer entry.
  QApplication::sendEvent(base, &enter);
  // The show delay is 0, so 20 milliseconds are enough for a wrongly started opening to show up.
  QTest::qWait(20);
  QVERIFY(!popup->isOpen()); // an inactive popup does not follow the pointer
  popup->setActive(true);
  QApplication::sendEvent(base, &enter);
  QTRY_VERIFY(popup->isOpen());
  popup->setAutoHide(true);
  popup->setHideDelay(0);
  QEvent leave(QEvent::Leave);
  // Moved before the leave event is sent, so the real pointer position agrees with it; a pointer
  // still over the base would be a reason to stay open.
  QCursor::setPos(awayFromWindows());
  QApplication::sendEvent(base, &leave);
  QTRY_VERIFY(!popup->isOpen());
}

void ctkContainerWidgetsTest::popupGeometry_data()
{
  QTest::addColumn<int>("orientation");
  QTest::addColumn<int>("alignment");
  QTest::addColumn<QString>("where");
  // Flags travel through the int columns as plain numbers and are turned back into Qt flags in the
  // test.
  QTest::newRow("below, justified") << int(Qt::Vertical) << int(Qt::AlignJustify | Qt::AlignBottom) << "below";
  QTest::newRow("over, left top") << int(Qt::Vertical) << int(Qt::AlignLeft | Qt::AlignTop) << "top";
  QTest::newRow("right") << int(Qt::Horizontal) << int(Qt::AlignTop) << "right";
}

void ctkContainerWidgetsTest::popupGeometry()
{
  QFETCH(int, orientation);
  QFETCH(int, alignment);
  QFETCH(QString, where);
  QWidget window;
  QPushButton* base = new QPushButton("base", &window);
  base->setGeometry(20, 20, 100, 30);
  window.resize(300, 300);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Declared after the window, so it is destroyed first, before the window deletes the base it
  // refers to. It is never shown: only the geometry it would open with is asked for.
  ctkPopupWidget popup(base);
  popup.setFixedSize(60, 40);
  popup.setOrientation(Qt::Orientations(orientation));
  popup.setAlignment(Qt::Alignment(alignment));
  // Popup geometry is in screen coordinates, so the base's corner is mapped there too.
  const QRect baseRect(base->mapToGlobal(QPoint(0, 0)), base->size());
  const QRect geometry = popup.desiredOpenGeometry();
  if (where == "below")
  {
    // QRect::bottom() is the last row inside: a base 30 high at y 100 ends at 129, and the popup
    // starts at 130, touching it without overlap.
    QCOMPARE(geometry.top(), baseRect.bottom() + 1);
    // Justified alignment takes the base's width of 100, although the popup's fixed size is 60
    // wide.
    QCOMPARE(geometry.width(), baseRect.width());
  }
  else if (where == "top")
  {
    QCOMPARE(geometry.topLeft(), baseRect.topLeft());
  }
  else
  {
    // Same rule sideways: the popup starts in the first column past the base, with the tops level.
    QCOMPARE(geometry.left(), baseRect.right() + 1);
    QCOMPARE(geometry.top(), baseRect.top());
  }
}

int runContainerWidgetsTest(int argc, char** argv)
{
  ctkContainerWidgetsTest test;
  return QTest::qExec(&test, argc, argv);
}

void ctkContainerWidgetsTest::popupHidesWhenPointerIsAway()
{
  QWidget window;
  QPushButton* base = new QPushButton("base", &window);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  ctkPopupWidget* popup = activePopup(base);
  // With no delay, a mistaken decision to hide would show during the wait below, which makes that
  // check meaningful.
  popup->setHideDelay(0);
  QCursor::setPos(base->mapToGlobal(base->rect().center()));
  popup->showPopup();
  QVERIFY(popup->isOpen());
  QTest::qWait(300);
  QVERIFY2(popup->isOpen(), "the pointer is still over the base");
  // The pointer jumps away without any leave event reaching the base.
  QCursor::setPos(awayFromWindows());
  QTRY_VERIFY(!popup->isOpen());
}

void ctkContainerWidgetsTest::popupsDoNotPileUp()
{
  QWidget window;
  QPushButton* first = new QPushButton("first", &window);
  QPushButton* second = new QPushButton("second", &window);
  second->move(0, 100);
  window.resize(200, 200);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  ctkPopupWidget* a = activePopup(first);
  ctkPopupWidget* b = activePopup(second);
  // Automatic hiding is off for both, so when one closes it is because the other opened and not
  // because of where the pointer is.
  a->setAutoHide(false);
  b->setAutoHide(false);
  a->showPopup();
  b->showPopup();
  QVERIFY(!a->isOpen());
  QVERIFY(b->isOpen());
  // Goes back the other way, so the result does not depend on which popup was created first.
  a->showPopup();
  QVERIFY(a->isOpen());
  QVERIFY(!b->isOpen());
  // A pinned popup stays open when another one opens.
  a->pinPopup(true);
  b->showPopup();
  QVERIFY(a->isOpen());
  QVERIFY(b->isOpen());
  a->hidePopup();
  b->hidePopup();
}

void ctkContainerWidgetsTest::popupFollowsItsBase_data()
{
  QTest::addColumn<QString>("change");
  QTest::newRow("the base's parent moves") << "parent moves";
  QTest::newRow("the base is resized") << "base resized";
  QTest::newRow("the window moves") << "window moves";
}

void ctkContainerWidgetsTest::popupFollowsItsBase()
{
  QFETCH(QString, change);
  QWidget window;
  QWidget* holder = new QWidget(&window);
  holder->setGeometry(10, 10, 200, 100);
  QPushButton* base = new QPushButton("base", holder);
  base->setGeometry(0, 0, 100, 30);
  window.resize(400, 400);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  ctkPopupWidget* popup = new ctkPopupWidget(base);
  popup->setFixedSize(60, 40);
  popup->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  // Pinned, so that the pointer's position cannot close it while its base moves.
  popup->pinPopup(true);
  QVERIFY(popup->isOpen());
  // Waits for the popup to settle before its place is recorded; a rectangle taken too early would
  // make the later comparison with the wanted geometry meaningless.
  QTRY_COMPARE(popup->geometry(), popup->desiredOpenGeometry());
  const QRect before = popup->geometry();
  if (change == "parent moves")
  {
    // A layout change moves the frame around the base, not the base itself.
    holder->move(150, 200);
  }
  else if (change == "base resized")
  {
    // The base goes from y 0 to y 40 inside its holder, which is 100 high, so it stays fully
    // within it.
    base->setGeometry(0, 40, 100, 30);
  }
  else
  {
    window.move(window.pos() + QPoint(30, 40));
  }
  // A window move may be applied by the window system only after the call returns, so the wanted
  // geometry is polled until it differs. Comparing at once could match the old place and pass
  // without any move.
  QTRY_VERIFY(popup->desiredOpenGeometry() != before);
  QTRY_COMPARE(popup->geometry(), popup->desiredOpenGeometry());
  QVERIFY(popup->isOpen());
  popup->hidePopup();
}

void ctkContainerWidgetsTest::popupStepsAside_data()
{
  QTest::addColumn<QString>("cause");
  QTest::addColumn<bool>("pinned");
  // Each cause runs with a pinned and with a merely open popup, because both must close but only
  // the pinned one may return by itself.
  QTest::newRow("modal dialog, pinned popup") << "dialog" << true;
  QTest::newRow("modal dialog, open popup") << "dialog" << false;
  QTest::newRow("hidden base, pinned popup") << "hidden base" << true;
  QTest::newRow("hidden base, open popup") << "hidden base" << false;
}

void ctkContainerWidgetsTest::popupStepsAside()
{
  QFETCH(QString, cause);
  QFETCH(bool, pinned);
  QWidget window;
  QWidget* holder = new QWidget(&window);
  holder->setGeometry(0, 0, 200, 100);
  QPushButton* base = new QPushButton("base", holder);
  window.resize(300, 300);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Keeps the pointer off the base, so that nothing but the calls below opens or closes the popup.
  QCursor::setPos(awayFromWindows());
  ctkPopupWidget* popup = activePopup(base);
  popup->setAutoShow(false);
  popup->setAutoHide(false);
  if (pinned)
  {
    popup->pinPopup(true);
  }
  else
  {
    popup->showPopup();
  }
  QVERIFY(popup->isOpen());
  // Declared after the window, so at the end it is destroyed before the window that is its parent
  // and cannot be deleted twice.
  QDialog dialog(&window);
  dialog.resize(150, 100);
  if (cause == "dialog")
  {
    // Modality has to be set before show(); on a visible dialog it takes effect only after hiding
    // and showing it again.
    dialog.setModal(true);
    dialog.show();
    QTRY_VERIFY(!popup->isOpen());
    // Nor does it open over the dialog.
    popup->showPopup();
    QVERIFY(!popup->isOpen());
    // Takes the cause away, which is the moment a pinned popup should return.
    dialog.hide();
  }
  else
  {
    // A layout change hides the view that holds the base.
    holder->hide();
    QTRY_VERIFY(!popup->isOpen());
    holder->show();
  }
  // A pinned popup comes back; an open one stays closed until asked.
  if (pinned)
  {
    QTRY_VERIFY(popup->isOpen());
  }
  else
  {
    // An absence cannot be polled for, so the test allows 300 milliseconds for an unwanted opening
    // before checking.
    QTest::qWait(300);
    QVERIFY(!popup->isOpen());
  }
  popup->hidePopup();
}

#include "ctkContainerWidgetsTest.moc"
