/*
 * Checks a combo box that lists the color nodes of a scene and another that lists the entries of
 * one color table. Both are fed the four-entry table made by fill(), so the counts, texts and
 * indices expected here depend on its content. testLabelTexts runs once for each row of
 * testLabelTexts_data, and testLabelSelection walks one combo box through a chain of states in
 * which each step builds on the one before.
 */
#include "qKSDLColorTableComboBox.h"
#include "qKSDLLabelComboBox.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLProceduralColorNode.h>
#include <vtkKSDLScene.h>
#include <vtkNew.h>

class qKSDLColorSelectorsTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void testColorTableComboBox();
  void testLabelTexts_data();
  void testLabelTexts();
  void testLabelSelection();
};

namespace
{
// The index of an entry is also its label value: "Liver" is 3. Entry 0 is fully transparent on
// purpose, for the swatch check in testLabelSelection.
void fill(vtkKSDLColorTableNode* table)
{
  table->SetNumberOfColors(4);
  table->SetColor(0, "Background", 0, 0, 0, 0);
  table->SetColor(1, "Bone", 1, 1, 1, 1);
  table->SetColor(2, "Muscle", 1, 0, 0, 1);
  table->SetColor(3, "Liver", 0.5, 0.2, 0.1, 1);
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLColorSelectorsTester::testColorTableComboBox()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLColorTableNode> table;
  table->SetName("Labels");
  // Hidden from editors, yet it is counted below because this combo box shows hidden nodes from
  // the start.
  table->SetHideFromEditors(1);
  fill(table);
  scene->AddNode(table);
  vtkNew<vtkKSDLProceduralColorNode> ramp;
  ramp->SetName("Ramp");
  scene->AddNode(ramp);
  scene->AddNewNodeByClass("vtkKSDLTextNode", "NotAColor");
  qKSDLColorTableComboBox combo;
  QCOMPARE(combo.nodeTypes(), QStringList({ "vtkKSDLColorTableNode", "vtkKSDLProceduralColorNode" }));
  QVERIFY(!combo.addEnabled());
  QVERIFY(!combo.removeEnabled());
  QVERIFY(combo.showHidden());
  QCOMPARE(combo.comboBox()->iconSize(), QSize(52, 21));
  combo.setKSDLScene(scene);
  // The table and the ramp; the text node is left out by the node types.
  QCOMPARE(combo.nodeCount(), 2);
  combo.setCurrentNode(table);
  QCOMPARE(combo.currentNode(), table.GetPointer());
}

//-----------------------------------------------------------------------------
void qKSDLColorSelectorsTester::testLabelTexts_data()
{
  QTest::addColumn<bool>("names");
  QTest::addColumn<bool>("values");
  QTest::addColumn<QString>("expected");
  // The expected text is that of entry 3. With both parts shown the value comes first: "3, Liver".
  // With neither, the item is still there but has no text.
  QTest::newRow("names") << true << false << "Liver";
  QTest::newRow("both") << true << true << "3, Liver";
  QTest::newRow("values") << false << true << "3";
  QTest::newRow("neither") << false << false << "";
}

void qKSDLColorSelectorsTester::testLabelTexts()
{
  QFETCH(bool, names);
  QFETCH(bool, values);
  QFETCH(QString, expected);
  vtkNew<vtkKSDLColorTableNode> table;
  fill(table);
  qKSDLLabelComboBox combo;
  // Disabled until it has a color node.
  QVERIFY(!combo.isEnabled());
  combo.setColorNameVisible(names);
  combo.setLabelValueVisible(values);
  combo.setKSDLColorNode(table);
  QVERIFY(combo.isEnabled());
  QCOMPARE(combo.comboBox()->count(), 4);
  QCOMPARE(combo.comboBox()->itemText(3), expected);
}

//-----------------------------------------------------------------------------
void qKSDLColorSelectorsTester::testLabelSelection()
{
  vtkNew<vtkKSDLColorTableNode> table;
  fill(table);
  qKSDLLabelComboBox combo;
  combo.setKSDLColorNode(table);
  // Giving the combo box a node selects none of its entries.
  QCOMPARE(combo.currentColor(), -1);
  // The transparent black entry gets an opaque black swatch.
  const QImage swatch = combo.comboBox()->itemIcon(0).pixmap(64, 64).toImage();
  // Read at the center of the swatch, so a border or margin cannot affect the result.
  QCOMPARE(qAlpha(swatch.pixel(swatch.width() / 2, swatch.height() / 2)), 255);
  // The signal has two overloads. The parameter type in the SIGNAL string picks one, so each spy
  // records its own.
  QSignalSpy indexSpy(&combo, SIGNAL(currentColorChanged(int)));
  QSignalSpy colorSpy(&combo, SIGNAL(currentColorChanged(QColor)));
  combo.setCurrentColor(2);
  QCOMPARE(combo.currentColor(), 2);
  QCOMPARE(indexSpy.last().at(0).toInt(), 2);
  // "Muscle" is 1, 0, 0 in the table, which is 255, 0, 0 as a QColor.
  QCOMPARE(colorSpy.last().at(0).value<QColor>(), QColor(255, 0, 0));
  QCOMPARE(combo.currentColorName(), QString("Muscle"));
  combo.setCurrentColor(-1); // ignored without the none item
  QCOMPARE(combo.currentColor(), 2);
  // Adds one item to the four entries, and from now on -1 is a valid choice.
  combo.setNoneEnabled(true);
  QCOMPARE(combo.comboBox()->count(), 5);
  combo.setCurrentColor(-1);
  QCOMPARE(combo.currentColor(), -1);
  // Choosing the none item is reported as an invalid QColor, which a receiver can tell from black.
  QVERIFY(!colorSpy.last().at(0).value<QColor>().isValid());
  combo.setNoneEnabled(false);
  QCOMPARE(combo.comboBox()->count(), 4);
  combo.setCurrentColor(QString("Liver"));
  QCOMPARE(combo.currentColor(), 3);
  combo.setLabelValueVisible(true);
  combo.setCurrentColor(QString("Liver"));
  // The lookup goes by the item text, which has become "3, Liver", so "Liver" alone matches
  // nothing and the selection is cleared.
  QCOMPARE(combo.comboBox()->currentIndex(), -1);
  combo.setMaximumColorCount(2);
  // Called directly so the list is rebuilt with the limit: two of the four entries remain.
  combo.updateWidgetFromKSDL();
  QCOMPARE(combo.comboBox()->count(), 2);
  // A null node empties the list and disables the widget again.
  combo.setKSDLColorNode(nullptr);
  QVERIFY(!combo.isEnabled());
  QCOMPARE(combo.comboBox()->count(), 0);
}

//-----------------------------------------------------------------------------
int runColorSelectorsTest(int argc, char** argv)
{
  qKSDLColorSelectorsTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLColorSelectorsTest.moc"
