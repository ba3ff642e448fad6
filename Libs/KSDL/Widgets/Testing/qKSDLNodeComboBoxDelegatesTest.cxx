/*
 * Checks the two delegates that size and draw the rows of a node combo box, one as plain list rows
 * and one as menu items. ComboFixture supplies a combo box with two ordinary rows and a separator,
 * and rowOption the style option a view would pass, so the delegates are asked directly and no
 * popup is opened. The separator tests read the mark that setSeparator leaves in the model. The
 * menu test compares its highlight colors with the result of lighterHighlight, which has a test of
 * its own with fixed numbers.
 */
#include "qKSDLNodeComboBoxDelegate.h"
#include "qKSDLNodeComboBoxMenuDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QListView>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTest>

namespace
{
/// A combo box of three rows: "Volume", "A & B" and a separator.
struct ComboFixture
{
  QComboBox Combo;
  QStandardItemModel Model;

  ComboFixture()
  {
    // The model takes ownership of the items, so they are not deleted here.
    this->Model.appendRow(new QStandardItem("Volume"));
    this->Model.appendRow(new QStandardItem("A & B"));
    this->Model.appendRow(new QStandardItem("separator row"));
    // The mark is set through an index, so the row has to be in the model first. Row 2 is the
    // separator in all tests below.
    qKSDLNodeComboBoxDelegate::setSeparator(&this->Model, this->Model.index(2, 0));
    this->Combo.setModel(&this->Model);
  }
};

// Only the state differs between calls. The 16 pixel decoration size is part of what
// testMenuOption expects for the icon column.
QStyleOptionViewItem rowOption(QStyle::State state)
{
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 120, 20);
  option.decorationSize = QSize(16, 16);
  option.state = state;
  option.palette = QApplication::palette();
  return option;
}
} // namespace

class qKSDLNodeComboBoxDelegatesTester : public QObject
{
  Q_OBJECT

private slots:
  void testSeparatorRule();
  void testLighterHighlight_data();
  void testLighterHighlight();
  void testSeparatorSize();
  void testMenuOption();
};

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxDelegatesTester::testSeparatorRule()
{
  ComboFixture fixture;
  const QModelIndex separator = fixture.Model.index(2, 0);
  QVERIFY(qKSDLNodeComboBoxDelegate::isSeparator(separator));
  QVERIFY(!qKSDLNodeComboBoxDelegate::isSeparator(fixture.Model.index(0, 0)));
  // A separator row can be neither picked nor selected.
  QCOMPARE(fixture.Model.flags(separator) & (Qt::ItemIsSelectable | Qt::ItemIsEnabled), Qt::ItemFlags());
  QCOMPARE(fixture.Model.flags(fixture.Model.index(0, 0)) & Qt::ItemIsEnabled, Qt::ItemIsEnabled);
  // Only the exact text marks a separator.
  fixture.Model.setData(fixture.Model.index(0, 0), "Separator", Qt::AccessibleDescriptionRole);
  // The description now reads "Separator" with a capital S, and the row is still an ordinary one.
  QVERIFY(!qKSDLNodeComboBoxDelegate::isSeparator(fixture.Model.index(0, 0)));
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxDelegatesTester::testLighterHighlight_data()
{
  QTest::addColumn<int>("hue");
  QTest::addColumn<int>("saturation");
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("expectedSaturation");
  QTest::addColumn<int>("expectedValue");
  // The saturation drops by 50 and the value rises by 15: 200 becomes 150 and 100 becomes 115.
  QTest::newRow("middle") << 210 << 200 << 100 << 150 << 115;
  // 50 - 50 is exactly 0; the next row, 20 - 50, would be negative and is held at 0.
  QTest::newRow("saturation at the floor") << 210 << 50 << 100 << 0 << 115;
  QTest::newRow("saturation below the floor") << 30 << 20 << 100 << 0 << 115;
  // 240 + 15 lands exactly on the maximum of 255, and the next row ends one below it. The value
  // grows by a fixed step, not by a percentage.
  QTest::newRow("value near the top") << 120 << 180 << 240 << 130 << 255;
  QTest::newRow("value just below") << 120 << 180 << 239 << 130 << 254;
}

void qKSDLNodeComboBoxDelegatesTester::testLighterHighlight()
{
  QFETCH(int, hue);
  QFETCH(int, saturation);
  QFETCH(int, value);
  QFETCH(int, expectedSaturation);
  QFETCH(int, expectedValue);
  QColor highlight;
  // The alpha of 40 shows that transparency is not carried over: the result has to be opaque.
  highlight.setHsv(hue, saturation, value, 40);
  const QColor lighter = qKSDLNodeComboBoxDelegate::lighterHighlight(highlight);
  // A color with no saturation is a gray, whose hue means nothing, so the hue is compared only
  // when some saturation is left.
  if (expectedSaturation > 0)
  {
    QCOMPARE(lighter.hsvHue(), hue);
  }
  QCOMPARE(lighter.hsvSaturation(), expectedSaturation);
  QCOMPARE(lighter.value(), expectedValue);
  QCOMPARE(lighter.alpha(), 255);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxDelegatesTester::testSeparatorSize()
{
  ComboFixture fixture;
  qKSDLNodeComboBoxDelegate plainDelegate(nullptr, &fixture.Combo);
  // Asked as the popup view asks it.
  QAbstractItemDelegate& delegate = plainDelegate;
  // Asked from the style of the combo box, so the expected size follows whatever style the test
  // runs under.
  const int frame = fixture.Combo.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &fixture.Combo);
  const QStyleOptionViewItem option = rowOption(QStyle::State_Enabled);
  QCOMPARE(delegate.sizeHint(option, fixture.Model.index(2, 0)), QSize(frame, frame));
  // Other rows are as tall as a text row.
  QVERIFY(delegate.sizeHint(option, fixture.Model.index(0, 0)).height() > frame);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxDelegatesTester::testMenuOption()
{
  ComboFixture fixture;
  // Makes "Volume" the current row, which decides which menu item is checked below.
  fixture.Combo.setCurrentIndex(0);
  qKSDLNodeComboBoxMenuDelegate delegate(nullptr, &fixture.Combo);

  // The current row carries the check mark; an ampersand is shown, not a
  // mnemonic.
  QStyleOptionMenuItem current = delegate.menuOption(rowOption(QStyle::State_Enabled), fixture.Model.index(0, 0));
  QVERIFY(current.checked);
  QCOMPARE(current.checkType, QStyleOptionMenuItem::NonExclusive);
  QCOMPARE(current.menuItemType, QStyleOptionMenuItem::Normal);
  QVERIFY(current.state & QStyle::State_Enabled);
  QStyleOptionMenuItem ampersand = delegate.menuOption(rowOption(QStyle::State_Enabled), fixture.Model.index(1, 0));
  QVERIFY(!ampersand.checked);
  // In a menu text a single ampersand marks the next letter as a mnemonic. Doubled, it is drawn as
  // one ampersand.
  QCOMPARE(ampersand.text, QString("A && B"));
  // The 16 pixel decoration width plus 4.
  QCOMPARE(ampersand.maxIconWidth, 20);
  QCOMPARE(ampersand.tabWidth, 0);

  // The separator row, whose flags lack ItemIsEnabled, is drawn disabled.
  QStyleOptionMenuItem separator = delegate.menuOption(rowOption(QStyle::State_Enabled), fixture.Model.index(2, 0));
  QCOMPARE(separator.menuItemType, QStyleOptionMenuItem::Separator);
  // The option passed in says enabled; the flags of the row decide instead.
  QVERIFY(!(separator.state & QStyle::State_Enabled));
  QCOMPARE(separator.palette.currentColorGroup(), QPalette::Disabled);

  // A row under the keyboard focus is drawn selected, with a lighter
  // highlight than a selected row.
  const QStyleOptionViewItem focusedOption = rowOption(QStyle::State_Enabled | QStyle::State_HasFocus);
  QStyleOptionMenuItem focused = delegate.menuOption(focusedOption, fixture.Model.index(1, 0));
  // The option has the focus state but not the selected one, so the delegate itself must have
  // added it.
  QVERIFY(focused.state & QStyle::State_Selected);
  // The expected color is built in two steps: the option's palette is completed with that of
  // QMenu, where colors set in the option win, and its highlight is then made lighter.
  const QColor expected = qKSDLNodeComboBoxDelegate::lighterHighlight(
    focusedOption.palette.resolve(QApplication::palette("QMenu")).color(QPalette::Highlight));
  // Both color groups are checked, so the focused row looks the same whether or not its window is
  // active.
  QCOMPARE(focused.palette.color(QPalette::Active, QPalette::Highlight), expected);
  QCOMPARE(focused.palette.color(QPalette::Inactive, QPalette::Highlight), expected);
  QStyleOptionMenuItem selected =
    delegate.menuOption(rowOption(QStyle::State_Enabled | QStyle::State_Selected), fixture.Model.index(1, 0));
  QVERIFY(selected.state & QStyle::State_Selected);
  // A row that is really selected keeps the unchanged highlight, which is what sets it apart from
  // a focused one.
  QCOMPARE(selected.palette.color(QPalette::Highlight),
    focusedOption.palette.resolve(QApplication::palette("QMenu")).color(QPalette::Highlight));
}

//-----------------------------------------------------------------------------
int runNodeComboBoxDelegatesTest(int argc, char** argv)
{
  qKSDLNodeComboBoxDelegatesTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLNodeComboBoxDelegatesTest.moc"
