/*
 * Drives three combo box widgets, and a helper that ties a header's check box to those of its
 * rows, then reads back what they show, store and signal. Each slot builds its own widgets and
 * models, so no state passes from one test to the next. Check states are changed both through the
 * widget or helper and directly on the model, and the two sides must agree after each change.
 * runComboBoxesTest gives the class to QTest::qExec, which pairs defaultText with the rows of
 * defaultText_data. Because the Q_OBJECT class lives in a source file, the .moc include at the end
 * has to stay.
 */
#include "ctkCheckableComboBox.h"
#include "ctkCheckableModelHelper.h"
#include "ctkComboBox.h"
#include "ctkTreeComboBox.h"

#include <algorithm>

#include <QIcon>
#include <QPixmap>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTreeView>

namespace
{
/// Exposes what the combo box paints.
class ComboBoxProbe : public ctkComboBox
{
public:
  using ctkComboBox::ctkComboBox;
  // initStyleOption is protected in QComboBox, so a subclass is needed to reach it. It fills in
  // the text handed to the style for painting, which differs from currentText() when a default
  // text is shown or the text is elided.
  QString shownText()
  {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return option.currentText;
  }
  bool shownIconIsNull()
  {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return option.currentIcon.isNull();
  }
};

// Builds a one-column model with one plain item per text. The parent owns the model and the model
// owns its items, so callers delete neither. The items are not checkable here, which lets the
// tests see whether the combo box makes them so.
QStandardItemModel* makeList(QObject* parent, const QStringList& texts)
{
  QStandardItemModel* model = new QStandardItemModel(parent);
  for (const QString& text : texts)
  {
    model->appendRow(new QStandardItem(text));
  }
  return model;
}
} // namespace

// Qt Test finds the tests through the meta-object: a private slot is run as a test unless its name
// ends in _data or is one of the reserved set-up and clean-up names. A new test must therefore be
// declared in the slots section, or it compiles but never runs.
class ctkComboBoxesTest : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void defaultText_data();
  void defaultText();
  void elide();
  void userDataAsString();
  void scrollWheelEffect();

  void checkableSetModel();
  void checkableStates();
  void checkableRowsChange();
  void checkableRowOrder();
  void checkableClickToggles();

  void helperHeaderPropagation();
  void helperHeaderOfALongList();

  void treeComboVisibleColumn();
  void treeComboCurrentIndex();
  void treeComboPopupShowsEveryRow();
};

void ctkComboBoxesTest::defaultText_data()
{
  // Column names and types must match the QFETCH calls in defaultText; a mismatch aborts the run
  // when the value is fetched, not when this is compiled.
  QTest::addColumn<QStringList>("items");
  QTest::addColumn<int>("current");
  QTest::addColumn<bool>("force");
  QTest::addColumn<QString>("shown");

  QTest::newRow("empty") << QStringList() << -1 << false << "Select a Volume";
  QTest::newRow("no current") << QStringList{ "a", "b" } << -1 << false << "Select a Volume";
  QTest::newRow("current item") << QStringList{ "a", "b" } << 1 << false << "b";
  // Item "b" is current here, as in the row before; only the force flag differs, so it alone must
  // account for the other text.
  QTest::newRow("forced default") << QStringList{ "a", "b" } << 1 << true << "Select a Volume";
}

void ctkComboBoxesTest::defaultText()
{
  QFETCH(QStringList, items);
  QFETCH(int, current);
  QFETCH(bool, force);
  QFETCH(QString, shown);

  ComboBoxProbe combo;
  combo.addItems(items);
  // Must follow addItems: filling an empty QComboBox makes its first item current. In the "no
  // current" row the index is 0 after addItems and "a" would be shown; this call brings it back to
  // -1.
  combo.setCurrentIndex(current);
  combo.setDefaultText("Select a Volume");
  combo.forceDefault(force);
  QCOMPARE(combo.defaultText(), QString("Select a Volume"));
  QCOMPARE(combo.isDefaultForced(), force);
  QCOMPARE(combo.shownText(), shown);
  // Read by name as well, which goes through the meta-object and so covers the property and not
  // just the getter.
  QCOMPARE(combo.property("defaultText").toString(), QString("Select a Volume"));
}

void ctkComboBoxesTest::elide()
{
  ComboBoxProbe combo;
  combo.addItem("a very long item text that does not fit in the combo box at all");
  combo.setElideMode(Qt::ElideMiddle);
  QCOMPARE(combo.elideMode(), Qt::ElideMiddle);
  // 80 pixels are far too few for the text, so the painted text has to be shortened; the item's
  // own text stays whole.
  combo.resize(80, combo.sizeHint().height());
  const QString shown = combo.shownText();
  // U+2026 is the ellipsis character that Qt's text eliding puts in place of the removed part.
  QVERIFY(shown.contains(QChar(0x2026)));
  QVERIFY(shown.size() < combo.itemText(0).size());
  // Eliding in the middle keeps the start of the text. Eliding on the left would put the ellipsis
  // first, so this tells the two modes apart.
  QVERIFY(shown.startsWith("a"));
  // With eliding on, the box may shrink below the width its longest item asks for; if both hints
  // were equal, a layout could never make it narrow enough to elide.
  QVERIFY(combo.minimumSizeHint().width() < combo.sizeHint().width());
}

void ctkComboBoxesTest::userDataAsString()
{
  ctkComboBox combo;
  combo.addItem("patient right is screen left (default)", "PatientRightIsScreenLeft");
  combo.addItem("patient right is screen right", "PatientRightIsScreenRight");
  QCOMPARE(combo.currentUserDataAsString(), QString("PatientRightIsScreenLeft"));
  // setProperty on an undeclared name would only add a dynamic property and leave the index at 0,
  // so the next check also proves that the property exists and is writable.
  combo.setProperty("currentUserDataAsString", "PatientRightIsScreenRight");
  QCOMPARE(combo.currentIndex(), 1);
  // A string that no item carries leaves the current item alone: the index stays 1 and does not
  // become -1.
  combo.setCurrentUserDataAsString("unknown");
  QCOMPARE(combo.currentIndex(), 1);
}

void ctkComboBoxesTest::scrollWheelEffect()
{
  ctkComboBox combo;
  combo.addItems({ "a", "b", "c" });
  combo.setScrollWheelEffect(ctkComboBox::NeverScroll);
  // An angle delta of -120 is one notch of a common wheel, turned towards the user; a QComboBox
  // that reacts to it moves to the next item.
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&combo, &wheel);
  QCOMPARE(combo.currentIndex(), 0);
  // An ignored wheel event is passed on to the parent widget, so an enclosing scroll area can
  // scroll while the pointer is over the combo box.
  QVERIFY(!wheel.isAccepted());
  combo.setScrollWheelEffect(ctkComboBox::AlwaysScroll);
  QWheelEvent wheel2(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&combo, &wheel2);
  QCOMPARE(combo.currentIndex(), 1);
}

void ctkComboBoxesTest::checkableSetModel()
{
  ctkCheckableComboBox combo;
  QStandardItemModel* model = makeList(&combo, { "Red", "Green", "Blue" });
  combo.setCheckableModel(model);
  QCOMPARE(combo.checkableModel(), static_cast<QAbstractItemModel*>(model));
  for (int r = 0; r < 3; ++r)
  {
    // makeList left the items as they were, so the flag and the unchecked state come from
    // setCheckableModel.
    QVERIFY(model->item(r)->isCheckable());
    QCOMPARE(combo.checkState(model->index(r, 0)), Qt::Unchecked);
  }
  QVERIFY(combo.noneChecked());
  QVERIFY(!combo.allChecked());
  QVERIFY(combo.checkedIndexes().isEmpty());
}

void ctkComboBoxesTest::checkableStates()
{
  ctkCheckableComboBox combo;
  QStandardItemModel* model = makeList(&combo, { "Red", "Green", "Blue" });
  combo.setCheckableModel(model);
  // Created after the model is set, so the counts below hold only the signals caused by the check
  // state changes.
  QSignalSpy spy(&combo, SIGNAL(checkedIndexesChanged()));

  // Row 2 is checked before row 0 on purpose: a list kept in order of checking would give 2, 0,
  // while the test wants 0, 2.
  combo.setCheckState(model->index(2, 0), Qt::Checked);
  combo.setCheckState(model->index(0, 0), Qt::Checked);
  QCOMPARE(spy.count(), 2);
  const QModelIndexList checked = combo.checkedIndexes();
  QCOMPARE(checked.size(), 2);
  QCOMPARE(checked.at(0).row(), 0); // in row order
  QCOMPARE(checked.at(1).row(), 2);
  QVERIFY(!combo.noneChecked());
  QVERIFY(!combo.allChecked());

  // Same state again: no signal.
  combo.setCheckState(model->index(0, 0), Qt::Checked);
  QCOMPARE(spy.count(), 2);

  combo.setCheckState(model->index(1, 0), Qt::Checked);
  QVERIFY(combo.allChecked());
  QCOMPARE(spy.count(), 3);

  // A change made on the model directly is seen too.
  model->item(1)->setCheckState(Qt::Unchecked);
  // The widget has to listen to the model for this: the count goes from 3 to 4 although no method
  // of the combo box was called.
  QCOMPARE(spy.count(), 4);
  QCOMPARE(combo.checkState(model->index(1, 0)), Qt::Unchecked);
}

void ctkComboBoxesTest::checkableRowsChange()
{
  ctkCheckableComboBox combo;
  QStandardItemModel* model = makeList(&combo, { "a", "b" });
  combo.setCheckableModel(model);
  combo.setCheckState(model->index(1, 0), Qt::Checked);
  QSignalSpy spy(&combo, SIGNAL(checkedIndexesChanged()));
  model->removeRow(1);
  // Removing a checked row changes the checked set, so it must signal once, even though no check
  // state was edited.
  QCOMPARE(spy.count(), 1);
  QVERIFY(combo.noneChecked());
  model->appendRow(new QStandardItem("c"));
  // The item was appended without being made checkable, so rows that arrive after
  // setCheckableModel have to be prepared as well.
  QVERIFY(model->item(1)->isCheckable());
  // The new row is unchecked and the checked set stays empty, so the count remains 1.
  QCOMPARE(spy.count(), 1);
}

void ctkComboBoxesTest::checkableRowOrder()
{
  // Rows ticked in any order, with rows added before and between the ticked
  // ones: the checked indexes stay the checked rows, in row order.
  ctkCheckableComboBox combo;
  QStringList texts;
  for (int r = 0; r < 40; ++r)
  {
    texts << QString::number(r);
  }
  QStandardItemModel* model = makeList(&combo, texts);
  combo.setCheckableModel(model);
  QList<int> expected;
  for (int step = 0; step < 40; ++step)
  {
    // 17 and 40 share no factor, so the 40 steps reach 40 different rows: 0, 17, 34, 11, 28, 5 and
    // so on.
    const int row = (step * 17) % 40; // every row once, out of order
    // Multiples of 3 stay unchecked, which leaves 26 checked rows with gaps among them; unchecking
    // row 5 below brings them to 25.
    if (row % 3 != 0)
    {
      combo.setCheckState(model->index(row, 0), Qt::Checked);
      expected << row;
    }
  }
  combo.setCheckState(model->index(5, 0), Qt::Unchecked);
  expected.removeAll(5);
  combo.setCheckState(model->index(5, 0), Qt::Unchecked); // no change
  std::sort(expected.begin(), expected.end());
  // Compares texts and not row numbers, since a text stays with its item when the insertions below
  // shift the rows.
  auto checkedTexts = [&combo]() {
    QStringList result;
    for (const QModelIndex& index : combo.checkedIndexes())
    {
      result << index.data().toString();
    }
    return result;
  };
  QStringList expectedTexts;
  for (int row : expected)
  {
    expectedTexts << QString::number(row);
  }
  QCOMPARE(checkedTexts(), expectedTexts);
  // Rows inserted at the top and in the middle move the checked rows down.
  model->insertRow(0, new QStandardItem("top"));
  // With "top" at row 0, the texts 0 to 18 fill rows 1 to 19. "middle" takes row 20 and pushes
  // text 19 to row 21.
  model->insertRow(20, new QStandardItem("middle"));
  QCOMPARE(checkedTexts(), expectedTexts);
  model->item(0)->setCheckState(Qt::Checked);
  model->item(20)->setCheckState(Qt::Checked);
  QStringList withNew = expectedTexts;
  withNew.prepend("top");
  int middlePlace = 0;
  // Finds where "middle" belongs among the checked texts, which is after the numbers below 19.
  // Here "top" and the eleven texts 1, 2, 4, 7, 8, 10, 11, 13, 14, 16 and 17 come first, so it
  // stops at place 12.
  while (middlePlace < withNew.size() && (withNew[middlePlace] == "top" || withNew[middlePlace].toInt() < 19))
  {
    ++middlePlace;
  }
  withNew.insert(middlePlace, "middle");
  QCOMPARE(checkedTexts(), withNew);
  int previous = -1;
  for (const QModelIndex& index : combo.checkedIndexes())
  {
    QVERIFY(index.row() > previous);
    previous = index.row();
  }
}

void ctkComboBoxesTest::checkableClickToggles()
{
  ctkCheckableComboBox combo;
  QStandardItemModel* model = makeList(&combo, { "a", "b" });
  combo.setCheckableModel(model);
  combo.show();
  // The popup and the row rectangles depend on a window that is really on screen, so the test
  // waits for it before opening the list.
  QVERIFY(QTest::qWaitForWindowExposed(&combo));
  combo.showPopup();
  QAbstractItemView* view = combo.view();
  QTRY_VERIFY(view->isVisible());
  // visualRect gives viewport coordinates, which is why the mouse events go to the viewport and
  // not to the view itself.
  const QRect rect = view->visualRect(model->index(1, 0));
  QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  QCOMPARE(combo.checkState(model->index(1, 0)), Qt::Checked);
  QVERIFY(view->isVisible()); // the list stays open
  combo.hidePopup();
}

void ctkComboBoxesTest::helperHeaderOfALongList()
{
  // Rows of a long list changed one by one, in and out of order, on the
  // model or through the helper: the header's box is always what the rows'
  // boxes make it (checked or unchecked when all are, partial otherwise).
  QStandardItemModel model;
  const int rows = 41;
  for (int r = 0; r < rows; ++r)
  {
    QStandardItem* item = new QStandardItem(QString::number(r));
    item->setCheckable(true);
    item->setCheckState(Qt::Unchecked);
    model.appendRow(item);
  }
  model.setHeaderData(0, Qt::Horizontal, Qt::Unchecked, Qt::CheckStateRole);
  // Declared after the model, so it is destroyed first and never outlives the model it works on.
  ctkCheckableModelHelper helper(Qt::Horizontal);
  helper.setPropagateDepth(1);
  helper.setModel(&model);
  // Works the header state out from the rows alone, as an independent reference for the helper.
  // One partly checked row settles it; otherwise a mix of both states gives partial. With rows
  // checked, unchecked, checked, both flags are set and the result is PartiallyChecked.
  auto expected = [&model]() {
    bool checked = false;
    bool unchecked = false;
    for (int r = 0; r < model.rowCount(); ++r)
    {
      const Qt::CheckState state = model.item(r)->checkState();
      if (state == Qt::PartiallyChecked)
      {
        return Qt::PartiallyChecked;
      }
      (state == Qt::Checked ? checked : unchecked) = true;
    }
    return checked && unchecked ? Qt::PartiallyChecked : (checked ? Qt::Checked : Qt::Unchecked);
  };
  auto header = [&helper]() {
    Qt::CheckState state = Qt::Unchecked;
    helper.headerCheckState(0, state);
    return state;
  };
  // Every row checked, the last one first, then the others out of order.
  for (int step = 0; step < rows; ++step)
  {
    // 13 and 41 share no factor, so each row comes up once: 40, 12, 25, 38 and so on. The header
    // stays partial until the last of the 41 steps.
    const int row = (rows - 1 + step * 13) % rows;
    helper.setCheckState(model.index(row, 0), Qt::Checked);
    QCOMPARE(header(), expected());
  }
  QCOMPARE(header(), Qt::Checked);
  // Unchecked from the first row on, one row partly checked on the way.
  model.item(20)->setCheckState(Qt::PartiallyChecked);
  QCOMPARE(header(), Qt::PartiallyChecked);
  model.item(20)->setCheckState(Qt::Checked);
  QCOMPARE(header(), Qt::Checked);
  for (int row = 0; row < rows; ++row)
  {
    // Row 0 already makes the header partial, and only row 40 brings it to unchecked, so an update
    // that looked just at the changed row would fail on the way.
    model.item(row)->setCheckState(Qt::Unchecked);
    QCOMPARE(header(), expected());
  }
  QCOMPARE(header(), Qt::Unchecked);
  // A row added checked, at the end and at the start.
  QStandardItem* added = new QStandardItem("added");
  added->setCheckable(true);
  added->setCheckState(Qt::Checked);
  model.appendRow(added);
  QCOMPARE(header(), Qt::PartiallyChecked);
  // The appended row has index 41, equal to the old row count. It was the only checked one, so
  // unchecking it takes the header back to unchecked.
  model.item(rows)->setCheckState(Qt::Unchecked);
  QCOMPARE(header(), Qt::Unchecked);
}

void ctkComboBoxesTest::helperHeaderPropagation()
{
  QStandardItemModel model;
  for (int r = 0; r < 3; ++r)
  {
    QStandardItem* item = new QStandardItem(QString::number(r));
    item->setCheckable(true);
    item->setCheckState(Qt::Unchecked);
    model.appendRow(item);
  }
  // A QStandardItemModel section has no check state until one is set, and headerData would return
  // an invalid QVariant. The value agrees with the three unchecked rows.
  model.setHeaderData(0, Qt::Horizontal, Qt::Unchecked, Qt::CheckStateRole);
  ctkCheckableModelHelper helper(Qt::Horizontal);
  helper.setPropagateDepth(1);
  helper.setModel(&model);

  helper.setHeaderCheckState(0, Qt::Checked);
  for (int r = 0; r < 3; ++r)
  {
    QCOMPARE(model.item(r)->checkState(), Qt::Checked);
  }
  // One unchecked row out of three makes the header partial: changes travel up from rows to header
  // as well as down.
  helper.setCheckState(model.index(1, 0), Qt::Unchecked);
  Qt::CheckState header;
  QVERIFY(helper.headerCheckState(0, header));
  QCOMPARE(header, Qt::PartiallyChecked);
  helper.setCheckState(model.index(0, 0), Qt::Unchecked);
  helper.setCheckState(model.index(2, 0), Qt::Unchecked);
  QVERIFY(helper.headerCheckState(0, header));
  QCOMPARE(header, Qt::Unchecked);
  // The header is unchecked at this point, so toggling checks it, and the rows follow.
  helper.toggleHeaderCheckState(0);
  QCOMPARE(model.item(2)->checkState(), Qt::Checked);

  // Depth 0: no propagation at all.
  helper.setPropagateDepth(0);
  // The rows are still checked from the toggle; with depth 0 they must stay so while the header is
  // set to unchecked.
  helper.setHeaderCheckState(0, Qt::Unchecked);
  QCOMPARE(model.item(2)->checkState(), Qt::Checked);
}

void ctkComboBoxesTest::treeComboVisibleColumn()
{
  QStandardItemModel model(0, 3);
  model.appendRow({ new QStandardItem("name"), new QStandardItem("id"), new QStandardItem("type") });
  ctkTreeComboBox combo;
  combo.setModel(&model);
  combo.setVisibleModelColumn(0);
  QCOMPARE(combo.visibleModelColumn(), 0);
  combo.showPopup();
  QVERIFY(!combo.treeView()->isColumnHidden(0));
  QVERIFY(combo.treeView()->isColumnHidden(1));
  QVERIFY(combo.treeView()->isColumnHidden(2));
  combo.hidePopup();
  // -1 stands for no single column: the columns hidden by the earlier setting must come back. The
  // popup is closed and opened again so that the check reads a newly opened list.
  combo.setVisibleModelColumn(-1);
  combo.showPopup();
  QVERIFY(!combo.treeView()->isColumnHidden(1));
  combo.hidePopup();
}

void ctkComboBoxesTest::treeComboCurrentIndex()
{
  QStandardItemModel model;
  QStandardItem* parent = new QStandardItem("parent");
  parent->appendRow(new QStandardItem("child 0"));
  parent->appendRow(new QStandardItem("child 1"));
  model.appendRow(parent);
  model.appendRow(new QStandardItem("other"));
  ctkTreeComboBox combo;
  combo.setModel(&model);
  combo.setVisibleModelColumn(0);
  // Row 1 under the first top-level item. A plain combo index is only a row under the current
  // root, so a nested item needs a full model index.
  const QModelIndex child = model.index(1, 0, model.index(0, 0));
  combo.setCurrentModelIndex(child);
  QCOMPARE(combo.currentText(), QString("child 1"));
  QCOMPARE(combo.currentModelIndex(), child);
  // Also row 1, but at the top level. Going from one to the other shows that the parent is taken
  // into account and not just the row.
  combo.setCurrentModelIndex(model.index(1, 0));
  QCOMPARE(combo.currentText(), QString("other"));
  combo.setDefaultText("None");
  combo.setCurrentModelIndex(QModelIndex());
  QCOMPARE(combo.currentIndex(), -1);
}

void ctkComboBoxesTest::treeComboPopupShowsEveryRow()
{
  // The list opened on the last entry of a branch shows the whole tree,
  // rows with icons at their own height, without a scroll bar.
  QStandardItemModel model;
  QStandardItem* scene = new QStandardItem("Scene");
  QPixmap swatch(40, 24);
  // A new QPixmap has undefined contents until it is filled.
  swatch.fill(Qt::darkGreen);
  for (const char* name : { "Grey", "Labels", "Rainbow", "Ocean" })
  {
    scene->appendRow(new QStandardItem(QIcon(swatch), name));
  }
  model.appendRow(scene);
  ctkTreeComboBox combo;
  combo.setIconSize(QSize(40, 24));
  combo.setModel(&model);
  combo.treeView()->setIconSize(QSize(40, 24));
  combo.show();
  QVERIFY(QTest::qWaitForWindowExposed(&combo));
  // Row 3 under "Scene" is "Ocean", the last entry, which is the case most likely to leave earlier
  // rows scrolled out of sight.
  combo.setCurrentModelIndex(model.index(3, 0, model.index(0, 0)));
  combo.showPopup();
  combo.treeView()->expandAll();
  // Lets pending layout and resize events run, so that the rectangles read below belong to the
  // expanded tree.
  QApplication::processEvents();
  QTreeView* tree = combo.treeView();
  QModelIndex index = model.index(0, 0);
  int rows = 0;
  // indexBelow follows the rows as displayed, going into expanded branches, and returns an invalid
  // index after the last one: Scene, Grey, Labels, Rainbow, Ocean.
  for (; index.isValid(); index = tree->indexBelow(index), ++rows)
  {
    const QRect rect = tree->visualRect(index);
    QVERIFY2(tree->viewport()->rect().contains(rect), qPrintable(QString("row %1 not shown").arg(rows)));
  }
  // Guards the loop itself: with a collapsed branch it would meet one row, find it in view and
  // pass.
  QCOMPARE(rows, 5);
  combo.hidePopup();
}

// A plain function and not a main, so a caller can run this class beside others. qExec returns the
// number of failed tests, so 0 means success.
int runComboBoxesTest(int argc, char** argv)
{
  ctkComboBoxesTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "ctkComboBoxesTest.moc"
