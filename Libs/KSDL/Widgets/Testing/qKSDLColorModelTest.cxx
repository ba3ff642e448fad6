/*
 * Exercises the item model that shows a color node as rows of color, opacity, label and
 * terminology, together with the proxies that filter it. Changes of the node must reach the rows,
 * and edits of the items must reach a color table, so the tests drive both directions and count
 * the signals on the way. Each test builds its own nodes and models and shares no state with the
 * others. The model's swatches are pixmaps, so the caller of the run function at the end must
 * already have created a GUI application.
 */
#include "qKSDLColorModel.h"
#include "qKSDLSortFilterColorProxyModel.h"
#include "qKSDLSortFilterHierarchyProxyModel.h"
#include "qKSDLSceneModel.h"

#include <QSignalSpy>
#include <QStandardItem>
#include <QTest>

#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLHierarchyNode.h>
#include <vtkKSDLProceduralColorNode.h>
#include <vtkKSDLScene.h>
#include <vtkNew.h>

class qKSDLColorModelTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void testLayout();
  void testEntries();
  void testRefreshAnnouncedOnce();
  void testNoneRow();
  void testWriteBack();
  void testTerminologyText_data();
  void testTerminologyText();
  void testColorProxy();
  void testHierarchyProxy();
};

namespace
{
// Gives three distinguishable entries: 0 is fully transparent black, 1 opaque red, 2
// half-transparent white. Entry 2 keeps its name and color but is marked undefined, which is what
// the color proxy filters on.
void fill(vtkKSDLColorTableNode* table)
{
  table->SetNumberOfColors(3);
  table->SetColor(0, "Background", 0, 0, 0, 0);
  table->SetColor(1, "Muscle", 1, 0, 0, 1);
  table->SetColor(2, "Bone", 1, 1, 1, 0.5);
  table->SetColorDefined(2, false);
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLColorModelTester::testLayout()
{
  qKSDLColorModel model;
  QCOMPARE(model.columnCount(), 4);
  QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Color"));
  QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Opacity"));
  QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("Label"));
  QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QString("Terminology"));
  QCOMPARE(model.rowCount(), 0);
  // A column of -1 takes that content out of the model. One column remains even when all of them
  // are taken out.
  model.setColorColumn(-1);
  model.setLabelColumn(-1);
  model.setOpacityColumn(-1);
  model.setTerminologyColumn(-1);
  model.setCheckableColumn(-1);
  QCOMPARE(model.columnCount(), 1);
}

//-----------------------------------------------------------------------------
void qKSDLColorModelTester::testEntries()
{
  vtkNew<vtkKSDLColorTableNode> table;
  fill(table);
  qKSDLColorModel model;
  model.setKSDLColorNode(table);
  QCOMPARE(model.rowCount(), 3);
  // Items are looked up by entry number and column, not by row; the two differ once the None row
  // is shown.
  QStandardItem* color = model.itemFromColor(1, 0);
  QVERIFY(color);
  QCOMPARE(color->data(qKSDLColorModel::EntryColorRole).value<QColor>(), QColor(255, 0, 0));
  QVERIFY(!color->data(Qt::DecorationRole).value<QPixmap>().isNull());
  QCOMPARE(color->toolTip(), QString("Muscle"));
  QCOMPARE(model.itemFromColor(1, 2)->text(), QString("Muscle"));
  // Opacity is shown with two decimals, so 0.5 reads "0.50".
  QCOMPARE(model.itemFromColor(2, 1)->text(), QString("0.50"));
  QCOMPARE(model.itemFromColor(1, 3)->data(qKSDLColorModel::ColorNodeAddressRole).toLongLong(),
    reinterpret_cast<qlonglong>(table.GetPointer()));
  QVERIFY(model.itemFromColor(-1, 0) == nullptr);
  QCOMPARE(model.colorFromName("Bone"), 2);
  QCOMPARE(model.nameFromColor(1), QString("Muscle"));
  // QColor keeps alpha as an integer, so 0.5 comes back only approximately and is compared with a
  // tolerance.
  QVERIFY(qAbs(model.qcolorFromColor(2).alphaF() - 0.5) < 0.001);
  // The table ends at entry 2; a number past the end gives an invalid color.
  QVERIFY(!model.qcolorFromColor(5).isValid());
  QCOMPARE(model.indexes(1).count(), 1);
  // Label and color in one column: swatch, name, no size hint, empty tool tip.
  model.setLabelColumn(0);
  model.setKSDLColorNode(table);
  QStandardItem* both = model.itemFromColor(1, 0);
  QCOMPARE(both->text(), QString("Muscle"));
  QVERIFY(!both->data(Qt::SizeHintRole).isValid());
  QCOMPARE(both->toolTip(), QString(""));
  // A node change rebuilds the rows.
  table->SetColorName(1, "Heart");
  QCOMPARE(model.itemFromColor(1, 0)->text(), QString("Heart"));
}

//-----------------------------------------------------------------------------
void qKSDLColorModelTester::testRefreshAnnouncedOnce()
{
  vtkNew<vtkKSDLColorTableNode> table;
  table->SetNumberOfColors(500);
  for (int i = 0; i < 500; ++i)
  {
    table->SetColor(i, "entry " + std::to_string(i), 0.5, 0.5, 0.5, 1.0);
  }
  qKSDLColorModel model;
  qKSDLSortFilterColorProxyModel proxy;
  proxy.setShowEmptyColors(false);
  proxy.setSourceModel(&model);
  // Counts the defined entries straight from the table, so the expected proxy size does not depend
  // on how the table marks entries it adds when it grows.
  auto defined = [&table]() {
    int count = 0;
    for (int i = 0; i < table->GetNumberOfColors(); ++i)
    {
      count += table->GetColorDefined(i) ? 1 : 0;
    }
    return count;
  };
  QSignalSpy reset(&model, SIGNAL(modelReset()));
  QSignalSpy changed(&model, SIGNAL(dataChanged(QModelIndex, QModelIndex, QVector<int>)));
  QSignalSpy inserted(&model, SIGNAL(rowsInserted(QModelIndex, int, int)));
  model.setKSDLColorNode(table);
  // All 500 rows arrive under a single reset with no row insertions, so an attached proxy filters
  // once and not once per row.
  QCOMPARE(reset.count(), 1);
  QCOMPARE(inserted.count(), 0);
  QCOMPARE(model.rowCount(), 500);
  QCOMPARE(proxy.rowCount(), 500);

  // An entry changed: one change of the whole range, the new colour shown.
  reset.clear();
  table->SetColor(250, 1.0, 0.0, 0.0);
  QCOMPARE(reset.count(), 0);
  QCOMPARE(changed.count(), 1);
  QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
  QCOMPARE(changed.first().at(1).toModelIndex().row(), 499);
  QCOMPARE(model.itemFromColor(250, 0)->data(qKSDLColorModel::EntryColorRole).value<QColor>(), QColor(255, 0, 0));
  // The neighbour keeps its gray: 0.5 is stored as 128 of 255, hex 80.
  QCOMPARE(model.itemFromColor(249, 0)->data(qKSDLColorModel::EntryColorRole).value<QColor>().name(),
    QString("#808080"));

  // Entries added or removed: a reset, and the filter follows.
  changed.clear();
  table->SetNumberOfColors(600);
  QCOMPARE(reset.count(), 1);
  QCOMPARE(model.rowCount(), 600);
  QCOMPARE(proxy.rowCount(), defined());
  const int before = proxy.rowCount();
  table->SetColorDefined(10, false);
  // Entry 10 was given a color in the loop above, so undefining it takes exactly one row from the
  // filtered view.
  QCOMPARE(proxy.rowCount(), before - 1);
  table->SetNumberOfColors(20);
  // The second reset comes from shrinking the table; undefining entry 10 in between caused none.
  QCOMPARE(reset.count(), 2);
  // Entries 0 to 19 remain, all defined except entry 10.
  QCOMPARE(proxy.rowCount(), 19);
  model.setKSDLColorNode(nullptr);
  QCOMPARE(model.rowCount(), 0);
  QCOMPARE(proxy.rowCount(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLColorModelTester::testNoneRow()
{
  vtkNew<vtkKSDLColorTableNode> table;
  fill(table);
  qKSDLColorModel model;
  model.setKSDLColorNode(table);
  model.setNoneEnabled(true);
  QCOMPARE(model.rowCount(), 4);
  QCOMPARE(model.item(0, 0)->text(), QString("None"));
  // The None row stands for no entry and maps to -1.
  QCOMPARE(model.colorFromItem(model.item(0, 0)), -1);
  // With None in row 0, each entry sits one row lower: entry 0 is in row 1.
  QCOMPARE(model.itemFromColor(0, 2)->row(), 1);
  // The vertical header gives the row number, not the entry number, so None has 0 and entry 0 has
  // 1.
  QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 0);
  QCOMPARE(model.headerData(1, Qt::Vertical).toInt(), 1);
  model.setNoneEnabled(false);
  QCOMPARE(model.rowCount(), 3);
  QCOMPARE(model.itemFromColor(0, 2)->text(), QString("Background"));
  model.setKSDLColorNode(nullptr);
  QCOMPARE(model.rowCount(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLColorModelTester::testWriteBack()
{
  vtkNew<vtkKSDLColorTableNode> table;
  fill(table);
  qKSDLColorModel model;
  model.setKSDLColorNode(table);
  // Editing the item is enough: the model parses the text and stores it as the entry's alpha, then
  // shows it again in its own format, "0.50".
  model.itemFromColor(1, 1)->setText("0.5");
  double rgba[4];
  table->GetColor(1, rgba);
  QCOMPARE(rgba[3], 0.5);
  QCOMPARE(model.itemFromColor(1, 1)->text(), QString("0.50"));
  model.itemFromColor(1, 2)->setText("Renamed");
  QCOMPARE(QString(table->GetColorName(1)), QString("Renamed"));
  model.itemFromColor(1, 0)->setData(QColor(0, 0, 255), qKSDLColorModel::EntryColorRole);
  table->GetColor(1, rgba);
  QCOMPARE(rgba[2], 1.0);
  // QColor(0, 0, 255) is itself opaque, yet the alpha of 0.5 set above stays: a color edit writes
  // only red, green and blue.
  QCOMPARE(rgba[3], 0.5);

  vtkNew<vtkKSDLProceduralColorNode> procedural;
  model.setKSDLColorNode(procedural);
  double before[4];
  procedural->GetColor(0, before);
  // The procedural node does not take the edit. Its alpha is read before and after, so the check
  // needs no assumption about its value.
  model.itemFromColor(0, 1)->setText("0.1");
  double after[4];
  procedural->GetColor(0, after);
  QCOMPARE(after[3], before[3]);
}

//-----------------------------------------------------------------------------
void qKSDLColorModelTester::testTerminologyText_data()
{
  QTest::addColumn<QStringList>("parts");
  QTest::addColumn<bool>("shortForm");
  QTest::addColumn<QString>("expected");
  // The order is category, type, type modifier, region, region modifier, and the text after the
  // colons is what gets shown. The long form puts modifiers after their term, while the short form
  // puts them in front and drops the category.
  const QStringList all = { "::Tissue", "::Muscle", "::Left", "::Arm", "::Right" };
  QTest::newRow("full") << all << false << "Tissue: Muscle, Left in Arm, Right";
  QTest::newRow("short") << all << true << "Left Muscle in Right Arm";
  // A region without category or type still needs something to be in, hence "Unknown".
  QTest::newRow("region only") << QStringList({ "", "", "", "::Arm", "" }) << false << "Unknown in Arm";
  QTest::newRow("category only") << QStringList({ "::Tissue", "", "", "", "" }) << false << "Tissue";
  QTest::newRow("type only") << QStringList({ "", "::Muscle", "", "", "" }) << false << "Muscle";
  // A modifier has no meaning without its type, so the text is empty.
  QTest::newRow("modifier without type") << QStringList({ "", "", "::Left", "", "" }) << false << "";
}

void qKSDLColorModelTester::testTerminologyText()
{
  QFETCH(QStringList, parts);
  QFETCH(bool, shortForm);
  QFETCH(QString, expected);
  vtkNew<vtkKSDLColorTableNode> table;
  table->SetNumberOfColors(1);
  table->SetTerminology(0, parts[0].toStdString(), parts[1].toStdString(), parts[2].toStdString(),
    parts[3].toStdString(), parts[4].toStdString());
  QCOMPARE(qKSDLColorModel::terminologyTextForColor(table, 0, shortForm), expected);
  // The table has one entry, so 1 is already out of range; that and a null node both give an empty
  // text.
  QVERIFY(qKSDLColorModel::terminologyTextForColor(table, 1, shortForm).isEmpty());
  QVERIFY(qKSDLColorModel::terminologyTextForColor(nullptr, 0, shortForm).isEmpty());
}

//-----------------------------------------------------------------------------
void qKSDLColorModelTester::testColorProxy()
{
  vtkNew<vtkKSDLColorTableNode> table;
  fill(table);
  qKSDLColorModel model;
  model.setKSDLColorNode(table);
  qKSDLSortFilterColorProxyModel proxy;
  QVERIFY(proxy.showEmptyColors());
  proxy.setSourceModel(&model);
  // The proxy has no node of its own; it reports the one of its source model.
  QCOMPARE(proxy.ksdlColorNode(), table.GetPointer());
  QCOMPARE(proxy.rowCount(), 3);
  proxy.setShowEmptyColors(false);
  // Entry 2, undefined in fill(), drops out; entry 0 stays although it is fully transparent.
  QCOMPARE(proxy.rowCount(), 2);
  proxy.setShowEmptyColors(true);
  QCOMPARE(proxy.rowCount(), 3);
  QStandardItemModel other;
  other.appendRow(new QStandardItem("x"));
  proxy.setSourceModel(&other);
  // A source that is not a color model has no color node, and its row is not let through.
  QCOMPARE(proxy.rowCount(), 0);
  QVERIFY(proxy.ksdlColorNode() == nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLColorModelTester::testHierarchyProxy()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLHierarchyNode* withData =
    vtkKSDLHierarchyNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLHierarchyNode", "WithData"));
  vtkKSDLNode* data = scene->AddNewNodeByClass("vtkKSDLTextNode", "Data");
  // The link is made by node ID, so the text node has to be in the scene first.
  withData->SetAssociatedNodeID(data->GetID());
  vtkKSDLNode* plain = scene->AddNewNodeByClass("vtkKSDLHierarchyNode", "Plain");
  qKSDLSceneModel model;
  model.setKSDLScene(scene);
  qKSDLSortFilterHierarchyProxyModel proxy;
  proxy.setSourceModel(&model);
  // Only the text type is listed, so neither hierarchy node matches by its own class; they differ
  // in having an associated node of that type.
  proxy.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  QCOMPARE(proxy.nodeAcceptance(withData), 2); // provisionally rejected
  QCOMPARE(proxy.nodeAcceptance(plain), 0);
  QCOMPARE(proxy.rowCount(proxy.ksdlSceneIndex()), 1);
}

//-----------------------------------------------------------------------------
int runColorModelTest(int argc, char** argv)
{
  qKSDLColorModelTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLColorModelTest.moc"
