/*
 * Qt Test cases for a set of button-like and small input widgets, plus a signal mapper and a
 * spacer. Each test builds its objects on the stack, drives them with calls or simulated mouse and
 * keyboard input, and compares getters and QSignalSpy counts with fixed expectations. Tests that
 * depend on geometry or painting first give the widget a size, show it and wait until it is
 * exposed. The tests share no state, and runButtonWidgetsTest() runs them all from a larger test
 * program.
 */
#include "ctkAxesWidget.h"
#include "ctkButtonGroup.h"
#include "ctkCheckBox.h"
#include "ctkCheckablePushButton.h"
#include "ctkCollapsibleButton.h"
#include "ctkDynamicSpacer.h"
#include "ctkExpandButton.h"
#include "ctkMenuButton.h"
#include "ctkPushButton.h"
#include "ctkSearchBox.h"
#include "ctkSignalMapper.h"
#include "ctkThumbnailLabel.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// QTest::qExec() finds the private slots through the meta-object and calls them in turn. A slot
// ending in _data is not a test itself: it supplies the rows for the test of the same name, which
// then runs once per row.
class ctkButtonWidgetsTest : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void signalMapperAction();
  void buttonGroupUncheck();
  void buttonGroupCollapsibleSections();
  void expandButton_data();
  void expandButton();
  void dynamicSpacer();
  void menuButton();
  void menuButtonClickedWithoutMouse();
  void checkBoxIndicatorIcon();
  void checkablePushButton();
  void pushButtonAlignment();
  void searchBoxClear();
  void axesWidget_data();
  void axesWidget();
  void axesWidgetAutoReset();
  void thumbnailLabel();
};

void ctkButtonWidgetsTest::signalMapperAction()
{
  QActionGroup group(nullptr);
  ctkSignalMapper mapper;
  QAction* a = group.addAction("small");
  QAction* b = group.addAction("large");
  mapper.setMapping(a, 0);
  mapper.setMapping(b, 2);
  // The group reports whichever action was triggered, so one connection serves both actions.
  connect(&group, SIGNAL(triggered(QAction*)), &mapper, SLOT(map(QAction*)));
  QSignalSpy spy(&mapper, SIGNAL(mappedInt(int)));
  // Triggering in the reverse order of the mapping shows that the value follows the action: the
  // spy must hold 2, then 0. The zero also shows that 0 is delivered like other values.
  b->trigger();
  a->trigger();
  QCOMPARE(spy.count(), 2);
  QCOMPARE(spy.at(0).at(0).toInt(), 2);
  QCOMPARE(spy.at(1).at(0).toInt(), 0);
  QCOMPARE(mapper.mapping(2), static_cast<QObject*>(b));
}

void ctkButtonWidgetsTest::buttonGroupUncheck()
{
  QPushButton spin("spin");
  QPushButton rock("rock");
  spin.setCheckable(true);
  rock.setCheckable(true);
  ctkButtonGroup group;
  group.addButton(&spin, 1);
  group.addButton(&rock, 2);
  // Checked again at the end, because allowing the uncheck must not switch the group's exclusive
  // mode off.
  QVERIFY(group.exclusive());
  spin.click();
  QVERIFY(spin.isChecked());
  rock.click();
  QVERIFY(rock.isChecked());
  QVERIFY(!spin.isChecked());
  rock.click(); // the checked button can be unchecked
  QVERIFY(!rock.isChecked());
  QVERIFY(!spin.isChecked());
  // QButtonGroup uses -1 for no checked button, which an ordinary exclusive group does not return
  // to by a click.
  QCOMPARE(group.checkedId(), -1);
  QVERIFY(group.exclusive());
}

void ctkButtonWidgetsTest::buttonGroupCollapsibleSections()
{
  ctkCollapsibleButton first("first");
  ctkCollapsibleButton second("second");
  // Collapsed before it joins the group, so that the first click expands it.
  second.setCollapsed(true);
  ctkButtonGroup group;
  group.addButton(&first);
  group.addButton(&second);
  second.click(); // expanding one collapses the other
  QVERIFY(!second.collapsed());
  QVERIFY(first.collapsed());
  second.click(); // and a section collapses by itself
  QVERIFY(second.collapsed());
  // Collapsing the open section must not expand the other: the group may be left with no open
  // section.
  QVERIFY(first.collapsed());
}

// The arrow turns round just when the button is both checked and mirrored: horizontally, unchecked
// or unmirrored gives right, and both together give left. Enum values travel as int, so the
// columns need no extra type registration.
void ctkButtonWidgetsTest::expandButton_data()
{
  QTest::addColumn<int>("orientation");
  QTest::addColumn<bool>("mirror");
  QTest::addColumn<bool>("checked");
  QTest::addColumn<int>("arrow");
  QTest::newRow("collapsed") << int(Qt::Horizontal) << true << false << int(Qt::RightArrow);
  QTest::newRow("expanded mirrored") << int(Qt::Horizontal) << true << true << int(Qt::LeftArrow);
  QTest::newRow("expanded not mirrored") << int(Qt::Horizontal) << false << true << int(Qt::RightArrow);
  QTest::newRow("vertical mirrored") << int(Qt::Vertical) << true << true << int(Qt::UpArrow);
}

void ctkButtonWidgetsTest::expandButton()
{
  QFETCH(int, orientation);
  QFETCH(bool, mirror);
  QFETCH(bool, checked);
  QFETCH(int, arrow);
  ctkExpandButton button;
  QVERIFY(button.isCheckable());
  button.setOrientation(Qt::Orientation(orientation));
  button.setMirrorOnExpand(mirror);
  button.setChecked(checked);
  QCOMPARE(int(button.currentArrow()), arrow);
  // Both getters are compared with the same row, so the arrow that is computed and the arrow type
  // that is set cannot drift apart.
  QCOMPARE(int(button.arrowType()), arrow);
}

void ctkButtonWidgetsTest::dynamicSpacer()
{
  ctkDynamicSpacer spacer;
  // The two policies differ in both directions, so each check can tell which of them is in force.
  spacer.setActiveSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
  spacer.setInactiveSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding));
  QVERIFY(!spacer.isActive());
  // No setActive() call has been made yet: setting the policy of the current state must take
  // effect at once.
  QCOMPARE(spacer.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
  spacer.setActive(true);
  QCOMPARE(spacer.sizePolicy().verticalPolicy(), QSizePolicy::MinimumExpanding);
  QCOMPARE(spacer.sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
  // setInactive() is the negation of setActive(), so true here has to restore the policy of the
  // inactive state.
  spacer.setInactive(true);
  QVERIFY(!spacer.isActive());
  QCOMPARE(spacer.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
  spacer.setInactive(false);
  QVERIFY(spacer.isActive());
}

void ctkButtonWidgetsTest::menuButton()
{
  ctkMenuButton button("Show 3D");
  QMenu menu;
  menu.addAction("Smoothing");
  button.setMenu(&menu);
  button.resize(120, 30);
  button.show();
  QVERIFY(QTest::qWaitForWindowExposed(&button));
  QSignalSpy clicked(&button, SIGNAL(clicked(bool)));
  // The point is near the left edge at half of the height of 30, away from the menu indicator, so
  // this is a plain click.
  QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(10, 15));
  QCOMPARE(clicked.count(), 1);
  QVERIFY(!menu.isVisible());
  QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, button.indicatorRect().center());
  // The count stays at 1: a press on the indicator opens the menu and must not also count as a
  // click.
  QCOMPARE(clicked.count(), 1);
  // Polls for a while instead of checking once, since the menu may appear after the event loop has
  // run.
  QTRY_VERIFY(menu.isVisible());
  menu.hide();
}

void ctkButtonWidgetsTest::menuButtonClickedWithoutMouse()
{
  // A click from code or from the keyboard is the button's default action,
  // also before any mouse press; the menu stays closed. A menu opened by
  // mistake would run modally: it is closed from a timer so that the test
  // ends either way.
  ctkMenuButton button("Update");
  QMenu menu;
  menu.addAction("Remove");
  button.setMenu(&menu);
  button.resize(120, 30);
  button.show();
  QVERIFY(QTest::qWaitForWindowExposed(&button));
  bool menuShown = false;
  // Declared after the menu and the flag, so it is destroyed before the variables its lambda holds
  // by reference.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&]() {
    if (menu.isVisible())
    {
      menuShown = true;
      menu.close();
    }
  });
  closer.start(50);
  QSignalSpy clicked(&button, SIGNAL(clicked(bool)));
  button.click();
  QCOMPARE(clicked.count(), 1);
  button.setFocus();
  QTest::keyClick(&button, Qt::Key_Space);
  QCOMPARE(clicked.count(), 2);
  // Two periods of the 50 ms timer, which gives a menu opened late the time to be noticed.
  QTest::qWait(100);
  QVERIFY(!menuShown);
  QVERIFY(!menu.isVisible());

  // Alt+Down opens the menu from the keyboard.
  QTest::keyClick(&button, Qt::Key_Down, Qt::AltModifier);
  // The timer is still running and may close the menu before this check sees it. The flag was
  // false above, so a true value now can come just from this key press.
  QTRY_VERIFY(menu.isVisible() || menuShown);
  menu.hide();
  QCOMPARE(clicked.count(), 2);
}

void ctkButtonWidgetsTest::checkBoxIndicatorIcon()
{
  ctkCheckBox box;
  // A flat colour for each state makes one pixel enough to tell which pixmap was drawn.
  QPixmap off(21, 21);
  off.fill(Qt::red);
  QPixmap on(21, 21);
  on.fill(Qt::green);
  QIcon icon;
  icon.addPixmap(off, QIcon::Normal, QIcon::Off);
  icon.addPixmap(on, QIcon::Normal, QIcon::On);
  box.setIndicatorIcon(icon);
  box.setIndicatorIconSize(QSize(21, 21));
  QCOMPARE(box.indicatorIconSize(), QSize(21, 21));
  QVERIFY(!box.indicatorIcon().isNull());
  box.resize(box.sizeHint());
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  QImage unchecked = box.grab().toImage();
  // The icon covers 21 columns, 0 to 20 from the left edge, so x = 10 is its middle; half of the
  // box's height is its middle row.
  QCOMPARE(QColor(unchecked.pixel(10, box.height() / 2)), QColor(Qt::red));
  QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(10, box.height() / 2));
  QVERIFY(box.isChecked());
  QImage checked = box.grab().toImage();
  QCOMPARE(QColor(checked.pixel(10, box.height() / 2)), QColor(Qt::green));
}

void ctkButtonWidgetsTest::checkablePushButton()
{
  ctkCheckablePushButton button("Apply");
  button.setIndicatorAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  button.resize(150, 30);
  button.show();
  QVERIFY(QTest::qWaitForWindowExposed(&button));
  // The button itself is not checkable: the check state belongs to the box drawn on it, and the
  // two must not be mixed up.
  QVERIFY(!button.isCheckable());
  QCOMPARE(button.checkState(), Qt::Unchecked);
  QSignalSpy state(&button, SIGNAL(checkStateChanged(Qt::CheckState)));
  QSignalSpy toggled(&button, SIGNAL(checkBoxToggled(bool)));
  QSignalSpy clicked(&button, SIGNAL(clicked()));

  QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, button.checkBoxRect().center());
  QCOMPARE(button.checkState(), Qt::Checked);
  QCOMPARE(state.count(), 1);
  QCOMPARE(toggled.count(), 1);
  QCOMPARE(clicked.count(), 0);

  // x = 120 of 150 is far from the box, which is aligned to the left.
  QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, QPoint(120, 15));
  QCOMPARE(clicked.count(), 1);
  QCOMPARE(button.checkState(), Qt::Checked); // the click leaves the box alone

  button.setCheckBoxUserCheckable(false);
  QTest::mouseClick(&button, Qt::LeftButton, Qt::NoModifier, button.checkBoxRect().center());
  QCOMPARE(button.checkState(), Qt::Checked);
  button.setCheckState(Qt::Unchecked);
  // One toggle came from the first click and one from setCheckState(). A click that got through
  // while the user was locked out would have made the count higher.
  QCOMPARE(toggled.count(), 2);
}

void ctkButtonWidgetsTest::pushButtonAlignment()
{
  ctkPushButton button("Bookmark");
  QCOMPARE(button.buttonTextAlignment(), Qt::AlignHCenter | Qt::AlignVCenter);
  // setProperty() returns true just for a property declared in the class and a value it accepts,
  // so this also checks the declaration that Designer and style sheets rely on.
  QVERIFY(
    button.setProperty("buttonTextAlignment", QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter))));
  button.setIconAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QCOMPARE(button.iconAlignment(), Qt::AlignRight | Qt::AlignVCenter);
  // The icon and the text keep separate alignments: moving the icon to the right leaves the text
  // on the left.
  QCOMPARE(button.buttonTextAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
}

void ctkButtonWidgetsTest::searchBoxClear()
{
  ctkSearchBox box;
  // The style's icons until others are set.
  QVERIFY(!box.searchIcon().isNull());
  QVERIFY(!box.clearIcon().isNull());
  box.setShowSearchIcon(true);
  box.setPlaceholderText("Filter");
  box.resize(200, 30);
  box.show();
  QVERIFY(QTest::qWaitForWindowExposed(&box));
  QVERIFY(!box.isClearIconVisible());
  QTest::keyClicks(&box, "abc");
  QVERIFY(box.isClearIconVisible());
  // The left margin keeps the typed text from running under the search icon.
  QVERIFY(box.textMargins().left() > 0);
  // Both icons are drawn: neither place is one flat colour.
  const QImage shot = box.grab().toImage();
  for (const QRect& place : { box.clearRect(), box.searchRect() })
  {
    QSet<QRgb> colours;
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence the
    // inclusive comparisons.
    for (int y = place.top(); y <= place.bottom(); ++y)
    {
      for (int x = place.left(); x <= place.right(); ++x)
      {
        colours.insert(shot.pixel(x, y));
      }
    }
    // The message gives the corner of the failing rectangle, which tells the two icons apart.
    QVERIFY2(colours.size() > 1, qPrintable(QString("%1,%2").arg(place.x()).arg(place.y())));
  }
  const QIcon custom(QPixmap(8, 8));
  box.setClearIcon(custom);
  // Copies of a QIcon share their cache key, so equal keys mean the same icon without comparing
  // pixels.
  QCOMPARE(box.clearIcon().cacheKey(), custom.cacheKey());
  // Created after the typing, which emits textEdited too. QLineEdit does not emit it for
  // setText(), so the one signal shows that clearing by the icon counts as a user edit.
  QSignalSpy edited(&box, SIGNAL(textEdited(QString)));
  QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, box.clearRect().center());
  QCOMPARE(box.text(), QString());
  QCOMPARE(edited.count(), 1);
  QCOMPARE(edited.at(0).at(0).toString(), QString());
}

void ctkButtonWidgetsTest::axesWidget_data()
{
  QTest::addColumn<QPointF>("direction");
  QTest::addColumn<int>("axis");
  QTest::newRow("right") << QPointF(1., 0.) << int(ctkAxesWidget::Right);
  QTest::newRow("left") << QPointF(-1., 0.) << int(ctkAxesWidget::Left);
  // Widget coordinates grow downwards, so superior is a negative y.
  QTest::newRow("superior") << QPointF(0., -1.) << int(ctkAxesWidget::Superior);
  QTest::newRow("inferior") << QPointF(0., 1.) << int(ctkAxesWidget::Inferior);
  QTest::newRow("center") << QPointF(0., 0.) << int(ctkAxesWidget::None);
}

void ctkButtonWidgetsTest::axesWidget()
{
  QFETCH(QPointF, direction);
  QFETCH(int, axis);
  ctkAxesWidget widget;
  widget.resize(120, 120);
  widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  // The centre of a 120 by 120 widget is (60, 60). Right gives (108, 60), superior gives (60, 12),
  // and the zero direction stays on the centre.
  const QPoint click = (QPointF(60, 60) + direction * 48).toPoint();
  QCOMPARE(int(widget.axisAtPos(click)), axis);
  QSignalSpy spy(&widget, SIGNAL(currentAxisChanged(ctkAxesWidget::Axis)));
  QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, click);
  QCOMPARE(int(widget.currentAxis()), axis);
  QCOMPARE(spy.count(), axis == ctkAxesWidget::None ? 0 : 1);
  // The enum must be registered with the meta-type system for a spy to store it in a QVariant; the
  // next test reads it back that way.
  QVERIFY(QMetaType::type("ctkAxesWidget::Axis") != QMetaType::UnknownType);
}

void ctkButtonWidgetsTest::axesWidgetAutoReset()
{
  ctkAxesWidget widget;
  widget.setAutoReset(true);
  widget.resize(120, 120);
  widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  QSignalSpy spy(&widget, SIGNAL(currentAxisChanged(ctkAxesWidget::Axis)));
  const QPoint right(108, 60);
  QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, right);
  QTest::mouseClick(&widget, Qt::LeftButton, Qt::NoModifier, right);
  // Without the reset the second click would change nothing and stay silent. A signal for each
  // reset would give 4, so the return to None must be silent.
  QCOMPARE(spy.count(), 2); // the same axis twice
  QCOMPARE(spy.at(1).at(0).value<ctkAxesWidget::Axis>(), ctkAxesWidget::Right);
  QCOMPARE(widget.currentAxis(), ctkAxesWidget::None);
  // Has to be installed before the call. The test also fails if this exact warning does not
  // appear.
  QTest::ignoreMessage(QtWarningMsg, "ctkAxesWidget::setAxesLabels: 6 labels are needed, got 2");
  widget.setAxesLabels({ "a", "b" });
  // The list of two was rejected as a whole and the six labels remain.
  QCOMPARE(widget.axesLabels().size(), 6);
}

void ctkButtonWidgetsTest::thumbnailLabel()
{
  ctkThumbnailLabel label;
  QPixmap pixmap(40, 20);
  pixmap.fill(Qt::blue);
  label.setPixmap(pixmap);
  label.setText("Screenshot");
  label.setTextPosition(Qt::AlignHCenter | Qt::AlignBottom);
  label.setTransformationMode(Qt::SmoothTransformation);
  QCOMPARE(label.text(), QString("Screenshot"));
  QCOMPARE(label.pixmap().size(), QSize(40, 20));
  // The 40 by 20 pixmap keeps its ratio: 80 * 20 / 40 = 40. The text adds nothing to the height.
  QCOMPARE(label.heightForWidth(80), 40);
  int selectedCount = 0;
  const ctkThumbnailLabel* selected = nullptr;
  connect(&label, &ctkThumbnailLabel::selected, this, [&](const ctkThumbnailLabel& which) {
    selected = &which;
    ++selectedCount;
  });
  label.show();
  QVERIFY(QTest::qWaitForWindowExposed(&label));
  QTest::mouseClick(&label, Qt::LeftButton);
  QVERIFY(label.isSelected());
  QCOMPARE(selectedCount, 1);
  // Comparing addresses shows that the signal refers to the clicked label itself and not to a
  // copy.
  QCOMPARE(selected, &label);
}

// The caller must have created a QApplication, since widgets cannot be built without one. The
// result is 0 when all tests pass.
int runButtonWidgetsTest(int argc, char** argv)
{
  ctkButtonWidgetsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ctkButtonWidgetsTest.moc"
