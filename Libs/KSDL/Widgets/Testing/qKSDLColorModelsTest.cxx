/*
 * Checks the color table and procedural color nodes, their round trip through scene XML, and two
 * scene models, one grouping nodes by category and one drawing gradient icons. Each slot builds
 * its own nodes and scene, so no node passes from one slot to the next. The model tests connect a
 * scene to a model, change nodes, then look up rows through itemFromNode, indexFromNode or
 * itemFromCategory. runColorModelsTest passes the tester to QTest::qExec, which calls the private
 * slots one after the other.
 */
#include "qKSDLSceneCategoryModel.h"
#include "qKSDLSceneColorTableModel.h"

#include <QRegularExpression>
#include <QStandardItem>
#include <QTest>

#include <vtkCodedEntry.h>
#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLProceduralColorNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTextNode.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>

#include <sstream>

// Q_OBJECT inside a .cxx file needs the generated .moc file included at the end of that file;
// without it the meta-object code is not compiled and the slots cannot be found.
class qKSDLColorModelsTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void testColorTableNode();
  void testColorNodeXML();
  void testCategories();
  void testCategoryWriteBack();
  void testColorTableGradient();
};

//-----------------------------------------------------------------------------
void qKSDLColorModelsTester::testColorTableNode()
{
  vtkNew<vtkKSDLColorTableNode> table;
  QCOMPARE(table->GetNumberOfColors(), 0);
  // A new table has no entries, so the size is set before any color. The valid indices are now 0
  // to 2.
  table->SetNumberOfColors(3);
  QVERIFY(table->SetColor(1, "Muscle", 1.0, 0.0, 0.0, 0.5));
  QVERIFY(table->SetOpacity(2, 0.25));
  double rgba[4];
  QVERIFY(table->GetColor(1, rgba));
  QCOMPARE(rgba[0], 1.0);
  QCOMPARE(rgba[3], 0.5);
  // With three entries, index 3 is the first one past the end: GetColor reports failure by its
  // return value.
  QVERIFY(!table->GetColor(3, rgba));
  QCOMPARE(QString(table->GetColorName(1)), QString("Muscle"));
  // An index out of range gives a null name, so a caller has to test the pointer before making a
  // string of it.
  QVERIFY(table->GetColorName(5) == nullptr);
  QCOMPARE(table->GetColorIndexByName("Muscle"), 1);
  QCOMPARE(table->GetColorIndexByName("Bone"), -1);
  // Entry 0 counts as defined although only the size was set. The flag is kept per entry and can
  // be cleared on its own.
  QVERIFY(table->GetColorDefined(0));
  table->SetColorDefined(0, false);
  QVERIFY(!table->GetColorDefined(0));
  // Each string is split at its colons: "c:s:Tissue" is read back with "Tissue" as the code
  // meaning, and testColorNodeXML reads the first part as the code value. The order is category,
  // type, type modifier, region, region modifier.
  QVERIFY(table->SetTerminology(1, "c:s:Tissue", "m:s:Muscle", "l:s:Left", "a:s:Arm", "r:s:Right"));
  QCOMPARE(QString(table->GetTerminologyCategory(1)->GetCodeMeaning()), QString("Tissue"));
  QCOMPARE(QString(table->GetTerminologyRegionModifier(1)->GetCodeMeaning()), QString("Right"));
  // Entry 0 never got a terminology, and the answer is null, not an empty coded entry.
  QVERIFY(table->GetTerminologyType(0) == nullptr);
  // Setting the same color again does not modify the node.
  const vtkMTimeType before = table->GetMTime();
  table->SetColor(1, 1.0, 0.0, 0.0, 0.5);
  QCOMPARE(table->GetMTime(), before);
  // The display of VTK warnings is one switch for the whole process, so it is turned on again
  // right after the call with the bad index 7.
  vtkObject::GlobalWarningDisplayOff();
  QVERIFY(!table->SetColor(7, 0, 0, 0));
  vtkObject::GlobalWarningDisplayOn();

  vtkNew<vtkKSDLProceduralColorNode> procedural;
  // The procedural node needs no size or colors from the caller: it starts with 256 entries that
  // can be read at once.
  QCOMPARE(procedural->GetNumberOfColors(), 256);
  QVERIFY(procedural->GetScalarsToColors());
  QVERIFY(procedural->GetColor(0, rgba));
}

//-----------------------------------------------------------------------------
void qKSDLColorModelsTester::testColorNodeXML()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLColorTableNode> table;
  table->SetName("Labels");
  table->SetNumberOfColors(2);
  // The comma, the space and the vertical bar in the names could be taken for separators in the
  // written attribute, so both names have to come back unchanged.
  table->SetColor(0, "Back, ground", 0, 0, 0, 0);
  table->SetColor(1, "Organ|1", 0.5, 0.25, 1.0, 1.0);
  table->SetTerminology(1, "c:s:Anatomical structure", "t:s:Liver");
  // Entry 0 has a name and a color but is marked undefined. The flag must be written by itself,
  // since it cannot be worked out from the other values.
  table->SetColorDefined(0, false);
  scene->AddNode(table);
  std::string xml;
  QVERIFY(scene->WriteToKSDL(xml));
  vtkNew<vtkKSDLScene> reread;
  reread->SetSceneXMLString(xml);
  // Makes Import read the string set above in place of a file.
  reread->SetLoadFromXMLString(1);
  QVERIFY(reread->Import());
  vtkKSDLColorTableNode* copy = vtkKSDLColorTableNode::SafeDownCast(reread->GetFirstNodeByName("Labels"));
  // QVERIFY leaves the slot on failure, so the lines below never use a null copy.
  QVERIFY(copy);
  QCOMPARE(copy->GetNumberOfColors(), 2);
  QCOMPARE(QString(copy->GetColorName(0)), QString("Back, ground"));
  QCOMPARE(QString(copy->GetColorName(1)), QString("Organ|1"));
  QVERIFY(!copy->GetColorDefined(0));
  double rgba[4];
  copy->GetColor(1, rgba);
  QCOMPARE(rgba[1], 0.25);
  QCOMPARE(QString(copy->GetTerminologyType(1)->GetCodeMeaning()), QString("Liver"));
  QCOMPARE(QString(copy->GetTerminologyCategory(1)->GetCodeValue()), QString("c"));
}

//-----------------------------------------------------------------------------
void qKSDLColorModelsTester::testCategories()
{
  vtkNew<vtkKSDLScene> scene;
  // These two nodes enter the scene before the model sees it, so they take the population path.
  // The nodes added further down reach the model one at a time.
  vtkKSDLNode* plain = scene->AddNewNodeByClass("vtkKSDLTextNode", "Plain");
  vtkKSDLNode* early = scene->AddNewNodeByClass("vtkKSDLTextNode", "Early");
  early->SetAttribute("Category", "Old");
  qKSDLSceneCategoryModel model;
  model.setKSDLScene(scene);
  // Population creates no category items.
  QCOMPARE(model.categoryCount(), 0);
  // The node has the category "Old", yet its row hangs directly from the scene item.
  QCOMPARE(model.indexFromNode(early).parent(), model.ksdlSceneIndex());
  QCOMPARE(model.supportedDropActions(), Qt::IgnoreAction);

  vtkNew<vtkKSDLTextNode> first;
  first->SetName("First");
  // The category is set before AddNode, so it is already there when the model hears of the new
  // node.
  first->SetAttribute("Category", "Labels");
  scene->AddNode(first);
  vtkNew<vtkKSDLTextNode> second;
  second->SetName("Second");
  second->SetAttribute("Category", "Labels");
  scene->AddNode(second);
  QCOMPARE(model.categoryCount(), 1);
  QStandardItem* category = model.itemFromCategory("Labels");
  // itemFromCategory falls back to the scene item for a name it does not know, so this is ruled
  // out before the item is examined.
  QVERIFY(category != model.ksdlSceneItem());
  QCOMPARE(category->text(), QString("Labels"));
  // Enabled and nothing else: a category row can be neither selected, edited, checked nor dragged.
  QCOMPARE(category->flags(), Qt::ItemIsEnabled);
  QVERIFY(!model.isANode(category));
  QCOMPARE(model.ksdlSceneItem()->columnCount() >= 2, true);
  // The category row has an item in the second column too, not only the one that carries the text.
  QVERIFY(model.ksdlSceneItem()->child(category->row(), 1) != nullptr);
  QCOMPARE(category->rowCount(), 2);
  QCOMPARE(category->child(0)->text(), QString("First"));
  QCOMPARE(category->child(1)->text(), QString("Second"));
  QCOMPARE(model.itemFromCategory(""), model.ksdlSceneItem());
  QCOMPARE(model.itemFromCategory("Nope"), model.ksdlSceneItem());
  QVERIFY(model.indexFromNode(plain).isValid());
}

//-----------------------------------------------------------------------------
void qKSDLColorModelsTester::testCategoryWriteBack()
{
  vtkNew<vtkKSDLScene> scene;
  qKSDLSceneCategoryModel model;
  // Without listening to all nodes, the later attribute change might not reach the model. Set
  // before the scene, it covers each node added below.
  model.setListenNodeModifiedEvent(qKSDLSceneModel::AllNodes);
  model.setKSDLScene(scene);
  vtkNew<vtkKSDLTextNode> a;
  a->SetName("A");
  a->SetAttribute("Category", "One");
  scene->AddNode(a);
  vtkNew<vtkKSDLTextNode> b;
  b->SetName("B");
  b->SetAttribute("Category", "Two");
  scene->AddNode(b);
  // Changing the attribute moves the row under the other category.
  a->SetAttribute("Category", "Two");
  QCOMPARE(model.indexFromNode(a).parent(), model.itemFromCategory("Two")->index());
  // Renaming writes back and keeps the category.
  model.itemFromNode(a)->setText("A2");
  // The new text goes from the item to the node's name, while the category attribute stays as it
  // was set last.
  QCOMPARE(QString(a->GetName()), QString("A2"));
  QCOMPARE(QString(a->GetAttribute("Category")), QString("Two"));
}

//-----------------------------------------------------------------------------
void qKSDLColorModelsTester::testColorTableGradient()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLColorTableNode> table;
  table->SetName("Ramp");
  table->SetNumberOfColors(2);
  table->SetColor(0, 1, 0, 0, 1);
  table->SetColor(1, 0, 0, 1, 1);
  scene->AddNode(table);
  vtkNew<vtkKSDLColorTableNode> user;
  // A table with this name gets an icon, but updateGradientFromNode answers false for it at the
  // end of the test.
  user->SetName("UserDefined");
  user->SetNumberOfColors(1);
  scene->AddNode(user);
  qKSDLSceneColorTableModel model;
  model.setKSDLScene(scene);
  QStandardItem* item = model.itemFromNode(table);
  QVERIFY(item);
  QVERIFY(!item->icon().isNull());
  QCOMPARE(item->icon().availableSizes().value(0), QSize(50, 31));
  const QImage image = item->icon().pixmap(QSize(50, 31)).toImage();
  // Row 15 is the middle of 31 rows, and columns 0 and 49 are the two ends of the 50 pixel width.
  // The red first entry must show at the left and the blue last one at the right.
  QCOMPARE(QColor(image.pixel(0, 15)).red(), 255);
  QCOMPARE(QColor(image.pixel(49, 15)).blue(), 255);
  // Up to date: not redrawn; after a change of the table: redrawn.
  QVERIFY(!model.updateGradientFromNode(table));
  table->SetColor(0, 0, 1, 0, 1);
  // Marked modified by hand, so the redraw checked next does not depend on SetColor having touched
  // the lookup table.
  table->GetLookupTable()->Modified();
  QVERIFY(model.updateGradientFromNode(table));
  QVERIFY(!model.updateGradientFromNode(user));
  QVERIFY(!model.itemFromNode(user)->icon().isNull());
}

//-----------------------------------------------------------------------------
int runColorModelsTest(int argc, char** argv)
{
  qKSDLColorModelsTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLColorModelsTest.moc"
