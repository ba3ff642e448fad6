// Tests of the application styles and of the actions dialog.
#include "qTarnelActionsDialog.h"
#include "qTarnelApplication.h"
#include "qTarnelStyle.h"

#include <qTarnelCoreApplication.h>

#include <ctkActionsWidget.h>
#include <ctkCollapsibleButton.h>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QtTest>

namespace
{
/// Sends a wheel event to \a widget and tells whether the widget (or the
/// style's filter) took it. An ignored wheel is what lets the window system's
/// own delivery pass the event on to the enclosing scroll area.
bool wheel(QWidget* widget)
{
  // The helper aims at the widget's own centre, given once in its coordinates and once in screen
  // coordinates, so that the two positions in the event agree.
  const QPoint centre = widget->rect().center();
  // The angle delta of -120 is one notch towards the user: it scrolls down and lowers a spin box.
  // The pixel delta stays null, so receivers have to work from the angle.
  QWheelEvent event(QPointF(centre), QPointF(widget->mapToGlobal(centre)), QPoint(), QPoint(0, -120), Qt::NoButton,
    Qt::NoModifier, Qt::NoScrollPhase, false);
  // sendEvent delivers at once and takes no ownership, so the event can live on the stack and its
  // accepted flag is final when the call returns.
  QApplication::sendEvent(widget, &event);
  return event.isAccepted();
}
} // namespace

// Qt Test runs the private slots as tests in the order of their declaration. The class is declared
// in a source file, so its moc output has to be included at the end of this file.
class qTarnelStylesTest : public QObject
{
  Q_OBJECT
private slots:
  // A slot named after a test with "_data" added is not a test itself: Qt Test calls it first and
  // then runs palettes() once per row.
  void palettes_data();
  void palettes();
  void standardPalettes();
  void styleFactory();
  void pixelMetrics();
  void styleHints();
  void sliderGrooveClicks();
  void wheelGoesToTheScrollArea();
  void darkPaletteDrawn();
  void actionsDialog();
};

// Group and role travel as int and are cast back to the palette's enums in palettes(). The type
// given to addColumn has to be the one that QFETCH names there, or the fetch fails.
void qTarnelStylesTest::palettes_data()
{
  QTest::addColumn<int>("group");
  QTest::addColumn<int>("role");
  QTest::addColumn<QColor>("light");
  QTest::addColumn<QColor>("dark");
  QTest::newRow("window") << int(QPalette::Active) << int(QPalette::Window) << QColor(Qt::white) << QColor("#323232");
  QTest::newRow("window text disabled") << int(QPalette::Disabled) << int(QPalette::WindowText) << QColor("#bebebe")
                                        << QColor("#6d6d6d");
  // The inactive group has its own row because a palette stores its groups separately: a colour
  // set for the active group alone would not show up here.
  QTest::newRow("window text inactive") << int(QPalette::Inactive) << int(QPalette::WindowText) << QColor(Qt::black)
                                        << QColor(Qt::white);
  QTest::newRow("base") << int(QPalette::Active) << int(QPalette::Base) << QColor(Qt::white) << QColor("#1e1e1e");
  QTest::newRow("tool tip") << int(QPalette::Active) << int(QPalette::ToolTipBase) << QColor("#ffffdc")
                            << QColor(Qt::white);
  QTest::newRow("placeholder") << int(QPalette::Active) << int(QPalette::PlaceholderText) << QColor("#808080")
                               << QColor("#c0c0c0");
  QTest::newRow("button text disabled") << int(QPalette::Disabled) << int(QPalette::ButtonText) << QColor("#bebebe")
                                        << QColor("#b4b4b4");
  QTest::newRow("bright text") << int(QPalette::Active) << int(QPalette::BrightText) << QColor(Qt::red)
                               << QColor("#ff4444");
  QTest::newRow("highlight") << int(QPalette::Active) << int(QPalette::Highlight) << QColor("#308cc6")
                             << QColor("#3ca4ff");
  QTest::newRow("highlight disabled") << int(QPalette::Disabled) << int(QPalette::Highlight) << QColor("#919191")
                                      << QColor("#505050");
  QTest::newRow("highlighted text disabled")
    << int(QPalette::Disabled) << int(QPalette::HighlightedText) << QColor(Qt::white) << QColor("#6d6d6d");
  QTest::newRow("link") << int(QPalette::Active) << int(QPalette::Link) << QColor("#0000ff") << QColor("#3ca4ff");
}

void qTarnelStylesTest::palettes()
{
  QFETCH(int, group);
  QFETCH(int, role);
  QFETCH(QColor, light);
  QFETCH(QColor, dark);
  qTarnelStyle style;
  const QPalette::ColorGroup colorGroup = static_cast<QPalette::ColorGroup>(group);
  const QPalette::ColorRole colorRole = static_cast<QPalette::ColorRole>(role);
  QCOMPARE(style.standardLightPalette().color(colorGroup, colorRole), light);
  QCOMPARE(style.standardDarkPalette().color(colorGroup, colorRole), dark);
  // A brush keeps its colour apart from its pattern. A default QBrush is black with Qt::NoBrush,
  // so the colour checks alone would accept a black role that paints nothing.
  QCOMPARE(style.standardLightPalette().brush(colorGroup, colorRole).style(), Qt::SolidPattern);
}

// The plain style answers with the light palette, so the first two checks expect the same white,
// and the dark style alone gives #323232.
void qTarnelStylesTest::standardPalettes()
{
  qTarnelStyle plain;
  qTarnelLightStyle light;
  qTarnelDarkStyle dark;
  QCOMPARE(plain.standardPalette().color(QPalette::Window), QColor(Qt::white));
  QCOMPARE(light.standardPalette().color(QPalette::Window), QColor(Qt::white));
  QCOMPARE(dark.standardPalette().color(QPalette::Window), QColor("#323232"));
  // Over fusion, which the proxy owns.
  QVERIFY(plain.baseStyle());
  // Lowering the case keeps the check independent of how the factory spells the style's name.
  QCOMPARE(plain.baseStyle()->objectName().toLower(), QString("fusion"));
  QCOMPARE(plain.baseStyle()->parent(), &plain);
}

void qTarnelStylesTest::styleFactory()
{
  const QStringList keys = QStyleFactory::keys();
  QVERIFY(keys.contains("Fusion"));
  QVERIFY(keys.contains("Tarnel"));
  QVERIFY(keys.contains("Light Tarnel"));
  QVERIFY(keys.contains("Dark Tarnel"));
  // QStyleFactory::create hands over a new style that the caller owns, hence the unique_ptr. For
  // an unknown key it returns null, and qobject_cast of null is null, so the check below covers
  // that case too.
  std::unique_ptr<QStyle> dark(QStyleFactory::create("Dark Tarnel"));
  QVERIFY(qobject_cast<qTarnelDarkStyle*>(dark.get()));
  std::unique_ptr<QStyle> light(QStyleFactory::create("Light Tarnel"));
  QVERIFY(qobject_cast<qTarnelLightStyle*>(light.get()));
  // The key is listed as "Tarnel" and asked for as "tarnel": creation must not depend on letter
  // case.
  std::unique_ptr<QStyle> plain(QStyleFactory::create("tarnel"));
  QVERIFY(qobject_cast<qTarnelStyle*>(plain.get()));
}

void qTarnelStylesTest::pixelMetrics()
{
  qTarnelStyle style;
  QWidget plain;
  ctkCollapsibleButton collapsible;
  QCOMPARE(style.pixelMetric(QStyle::PM_SliderLength), 12);
  QCOMPARE(style.pixelMetric(QStyle::PM_ButtonIconSize), 24);
  // The layout margins depend on the widget passed in: 6 for a plain widget, 4 for a collapsible
  // button. A null widget must be accepted as well and counts as plain, as the top margin shows.
  QCOMPARE(style.pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &plain), 6);
  QCOMPARE(style.pixelMetric(QStyle::PM_LayoutBottomMargin, nullptr, &collapsible), 4);
  QCOMPARE(style.pixelMetric(QStyle::PM_LayoutTopMargin, nullptr, nullptr), 6);
  QCOMPARE(style.pixelMetric(QStyle::PM_LayoutHorizontalSpacing), 3);
  QCOMPARE(style.pixelMetric(QStyle::PM_LayoutVerticalSpacing), 3);
  // A metric that the style does not set itself has to come through from fusion. It is compared
  // with a fresh fusion style because the number may differ between screens.
  std::unique_ptr<QStyle> fusion(QStyleFactory::create("fusion"));
  QCOMPARE(style.pixelMetric(QStyle::PM_ScrollBarExtent), fusion->pixelMetric(QStyle::PM_ScrollBarExtent));
}

void qTarnelStylesTest::styleHints()
{
  qTarnelStyle style;
  QCOMPARE(style.styleHint(QStyle::SH_ComboBox_Popup), 0);
  QListView view;
  QCOMPARE(style.styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, &view), 0);
  QCOMPARE(style.styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick), 0);
  // The hint can be switched per widget by a dynamic property of the same name as the hint. It
  // needs the widget argument: a call without one has no property to read and gives 0.
  view.setProperty("SH_ItemView_ActivateItemOnSingleClick", true);
  QCOMPARE(style.styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick, nullptr, &view), 1);
  // A list view with the property activates on one click.
  QStandardItemModel model;
  // The model takes ownership of the item.
  model.appendRow(new QStandardItem("row"));
  view.setModel(&model);
  // setStyle does not take ownership, so the style has to outlive its use by the view. The view is
  // declared after the style and is therefore destroyed before it.
  view.setStyle(&style);
  view.resize(200, 100);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QSignalSpy activated(&view, SIGNAL(activated(QModelIndex)));
  // The click goes to the viewport and not to the view, because visualRect gives the row's
  // rectangle in viewport coordinates.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(model.index(0, 0)).center());
  QCOMPARE(activated.count(), 1);
  view.setStyle(nullptr);
}

void qTarnelStylesTest::sliderGrooveClicks()
{
  qTarnelStyle style;
  QSlider slider(Qt::Horizontal);
  slider.setStyle(&style);
  slider.resize(200, 40);
  slider.setRange(0, 100);
  slider.setValue(0);
  QStyleOptionSlider option;
  // initFrom fills in just what all widgets share, such as rectangle, state and palette.
  // Orientation, range and position follow by hand and must match the slider above, since the
  // style computes the handle and groove from the option.
  option.initFrom(&slider);
  option.orientation = Qt::Horizontal;
  option.minimum = 0;
  option.maximum = 100;
  option.sliderPosition = 0;
  option.sliderValue = 0;
  option.subControls = QStyle::SC_All;
  const QRect handle = style.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
  const QRect groove = style.subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider);
  QCOMPARE(style.hitTestComplexControl(QStyle::CC_Slider, &option, handle.center(), &slider), QStyle::SC_SliderHandle);
  // Above and below the thin groove, within the widget's height.
  const QPoint above(groove.center().x() + 50, 1);
  // With a height of 40 the two points have y = 1 and y = 38. Being 50 pixels right of the
  // groove's centre, they are also far from the handle, which sits at the left end for position 0.
  const QPoint below(groove.center().x() + 50, slider.height() - 2);
  // This guards the next two checks: a point inside the groove's rectangle would be reported as
  // groove without any widening of the clickable area.
  QVERIFY(!groove.contains(above));
  QCOMPARE(style.hitTestComplexControl(QStyle::CC_Slider, &option, above, &slider), QStyle::SC_SliderGroove);
  QCOMPARE(style.hitTestComplexControl(QStyle::CC_Slider, &option, below, &slider), QStyle::SC_SliderGroove);
  // The point has x = -50, left of the widget, so the wider area must still end at the widget's
  // edge.
  QCOMPARE(style.hitTestComplexControl(QStyle::CC_Slider, &option, QPoint(-50, 20), &slider), QStyle::SC_None);
  // Not a slider option.
  QStyleOptionComplex other;
  // A plain complex option has no range or position to compute from, so the style has to recognise
  // the option's type before using it.
  QCOMPARE(style.hitTestComplexControl(QStyle::CC_Slider, &other, above, &slider), QStyle::SC_None);
  // The slider moves towards such a click.
  slider.show();
  QVERIFY(QTest::qWaitForWindowExposed(&slider));
  QTest::mousePress(&slider, Qt::LeftButton, Qt::NoModifier, above);
  // The release ends the repeated stepping that a press on the groove starts. The check asks for a
  // value above 0 and leaves the size of the step open.
  QTest::mouseRelease(&slider, Qt::LeftButton, Qt::NoModifier, above);
  QVERIFY(slider.value() > 0);
  slider.setStyle(nullptr);
}

void qTarnelStylesTest::wheelGoesToTheScrollArea()
{
  qTarnelStyle style;
  // As a filter on the application, the style sees events before the widgets they are meant for,
  // which lets it refuse a wheel on behalf of a spin box.
  qApp->installEventFilter(&style);
  QScrollArea area;
  area.resize(200, 150);
  QWidget* contents = new QWidget;
  QVBoxLayout* layout = new QVBoxLayout(contents);
  QSpinBox* spin = new QSpinBox;
  spin->setRange(0, 100);
  spin->setValue(50);
  layout->addWidget(spin);
  // The area takes ownership of the contents, and the layout has already made the spin box their
  // child, so neither is deleted here.
  area.setWidget(contents);
  area.setWidgetResizable(true);
  area.show();
  QVERIFY(QTest::qWaitForWindowExposed(&area));
  // The content fits: the spin box takes the wheel.
  QCOMPARE(area.verticalScrollBar()->minimum(), area.verticalScrollBar()->maximum());
  QVERIFY(wheel(spin));
  QVERIFY(spin->value() != 50);
  // The content overflows: the wheel scrolls the area instead.
  spin->setValue(50);
  // A minimum of 1000 in an area 150 high forces an overflow. The scroll bar's range follows
  // through the event loop, so the next check has to wait for it.
  contents->setMinimumHeight(1000);
  QTRY_VERIFY(area.verticalScrollBar()->maximum() > 0);
  const int scrolled = area.verticalScrollBar()->value();
  QVERIFY(!wheel(spin));
  QCOMPARE(spin->value(), 50);
  QVERIFY(wheel(area.viewport()));
  QVERIFY(area.verticalScrollBar()->value() != scrolled);
  // A spin box the user chose (it has the focus) takes the wheel.
  QApplication::setActiveWindow(&area);
  // A widget has the focus only in the active window, which is why the area is activated first and
  // the focus is then waited for. The content still overflows, so focus alone makes the difference
  // to the refused wheel above.
  spin->setFocus(Qt::MouseFocusReason);
  QTRY_VERIFY(spin->hasFocus());
  QVERIFY(wheel(spin));
  QVERIFY(spin->value() != 50);
  // Passing over them with the wheel gives no control the focus.
  QSpinBox box;
  QComboBox combo;
  // WheelFocus is what Qt gives a spin box, and checking it first proves that polish() made the
  // change. StrongFocus still lets Tab and a click give the focus.
  QCOMPARE(box.focusPolicy(), Qt::WheelFocus);
  style.polish(&box);
  style.polish(&combo);
  QCOMPARE(box.focusPolicy(), Qt::StrongFocus);
  QCOMPARE(combo.focusPolicy(), Qt::StrongFocus);

  // A tree view's viewport keeps its own wheel handling.
  QTreeView tree;
  QStandardItemModel model;
  for (int row = 0; row < 200; ++row)
  {
    // 200 rows in a view 100 high leave plenty to scroll, so a wheel down must move the bar from
    // 0.
    model.appendRow(new QStandardItem(QString::number(row)));
  }
  tree.setModel(&model);
  tree.resize(150, 100);
  tree.show();
  QVERIFY(QTest::qWaitForWindowExposed(&tree));
  QVERIFY(wheel(tree.viewport()));
  QVERIFY(tree.verticalScrollBar()->value() > 0);
  // The filter goes before the style does, so wheel events in later tests are not affected.
  qApp->removeEventFilter(&style);
}

void qTarnelStylesTest::darkPaletteDrawn()
{
  qTarnelDarkStyle style;
  QWidget widget;
  widget.setStyle(&style);
  widget.setPalette(style.standardPalette());
  widget.setAutoFillBackground(true);
  widget.resize(40, 30);
  // grab() renders the widget without showing it. The auto-filled background takes the palette's
  // Window colour, and (20, 15) is the middle of a 40 by 30 image.
  const QImage image = widget.grab().toImage();
  QCOMPARE(image.pixelColor(20, 15), QColor("#323232"));
  widget.setStyle(nullptr);
}

void qTarnelStylesTest::actionsDialog()
{
  qTarnelActionsDialog dialog;
  QCOMPARE(dialog.objectName(), QString("qTarnelActionsDialog"));
  QCOMPARE(dialog.windowTitle(), QString("Actions"));
  QCOMPARE(dialog.size(), QSize(800, 600));
  // The children are found by object name, so renaming one in the dialog breaks these lookups.
  QTabWidget* tabs = dialog.findChild<QTabWidget*>("tabWidget");
  QVERIFY(tabs);
  QCOMPARE(tabs->currentIndex(), 0);
  QCOMPARE(tabs->tabText(0), QString("Shortcuts"));
  QCOMPARE(tabs->tabText(1), QString("More..."));
  QWebEngineView* web = dialog.findChild<QWebEngineView*>("WebView");
  QVERIFY(web);
  QCOMPARE(web->parentWidget(), dialog.findChild<QWidget*>("WikiTab"));
  const QString base = qTarnelCoreApplication::application()->documentationBaseUrl();
  // The expected address goes through QUrl as well, so both sides are normalised the same way
  // before the texts are compared.
  QCOMPARE(web->url().toString(), QUrl(base + "/user_guide/user_interface.html#mouse-keyboard-shortcuts").toString());
  QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
  QCOMPARE(buttons->standardButtons(), QDialogButtonBox::Close);

  ctkActionsWidget* actions = dialog.findChild<ctkActionsWidget*>("ActionsWidget");
  QVERIFY(actions);
  // The actions are children of the dialog and also live on the stack. They are declared after it,
  // so they are destroyed first and leave its child list before the dialog would delete them.
  QAction save("Save", &dialog);
  save.setShortcut(QKeySequence("Ctrl+S"));
  QAction plain("Plain", &dialog);
  dialog.addAction(&save, "File");
  dialog.addActions(QList<QAction*>() << &plain, "Other");
  QVERIFY(actions->visibleActions().contains(&save));
  // Hiding is a filter and not a removal: "Plain" has no shortcut and disappears, and it is back
  // once the filter is lifted.
  dialog.setActionsWithNoShortcutVisible(false);
  QVERIFY(!actions->visibleActions().contains(&plain));
  dialog.setActionsWithNoShortcutVisible(true);
  QVERIFY(actions->visibleActions().contains(&plain));
  dialog.setMenuActionsVisible(false);
  dialog.clear();
  QVERIFY(actions->visibleActions().isEmpty());
}

// The test class is local to this source file, so this function is how other code gets an
// instance. The caller owns the result, and a QObject is all that QTest::qExec needs.
QObject* newStylesTest()
{
  return new qTarnelStylesTest;
}

#include "qTarnelStylesTest.moc"
