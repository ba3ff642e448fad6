// Tests of the Markups module panel and of the "Markups" subject hierarchy
// plug-in in a running application (Python off) whose Subject Hierarchy
// module is loaded from a fixture application home: the create buttons, the
// control-point table and its edits, the list commands, measurements, the
// table export and import, and the plug-in's ownership, tool tip, colour and
// control-point view menu.
#include <qTarnelMarkupsModule.h>
#include <qTarnelMarkupsModuleWidget.h>
#include <qTarnelMarkupsSettingsPanel.h>

#include <qTarnelSubjectHierarchyMarkupsPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <vtkTarnelMarkupsLogic.h>
#include <vtkTarnelTerminologiesModuleLogic.h>
#include <vtkTarnelTerminologyEntry.h>

#include <qTarnelApplication.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLWidget.h>

#include <ctkSettingsDialog.h>

#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsLineNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTableNode.h>
#include <vtkTarnelApplicationLogic.h>

#include <vtkNew.h>
#include <vtkTable.h>
#include <vtkVariant.h>
#include <vtkVectorOperators.h>

#include <QMap>
#include <QMenu>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace
{
// The helpers below resolve their object on each call instead of caching it, so they work once
// main() has constructed the application and must not be used before that.
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

vtkKSDLScene* scene()
{
  return app()->ksdlScene();
}

// Its active place node ID decides which markup the panel shows: creating a markup through the
// logic changes it, and setting it by hand switches the panel.
vtkKSDLSelectionNode* selection()
{
  return app()->applicationLogic()->GetSelectionNode();
}

vtkKSDLInteractionNode* interaction()
{
  return app()->applicationLogic()->GetInteractionNode();
}

// Columns of the panel's control-point table.
enum
{
  // The values count up from 0 and are used directly as column indexes (R is 5, S is 7), so their
  // order has to match the panel's table. A column added there must be added here at the same
  // place.
  SelectedColumn = 0,
  LockedColumn,
  VisibleColumn,
  NameColumn,
  DescriptionColumn,
  RColumn,
  AColumn,
  SColumn
};

// Returns the position by value, so the result stays valid after the point is moved or removed.
// The index n is passed on unchecked, and the callers compare the result within 1e-9 rather than
// for equality.
vtkVector3d worldOf(vtkKSDLMarkupsNode* node, int n)
{
  double p[3];
  node->GetNthControlPointPositionWorld(n, p);
  return vtkVector3d(p[0], p[1], p[2]);
}

// Matches on the object name, not the visible text, and gives the first match or nullptr. An
// action is found whether or not it is visible or enabled, so tests check those states separately.
QAction* actionNamed(const QList<QAction*>& actions, const QString& name)
{
  for (QAction* action : actions)
  {
    if (action->objectName() == name)
    {
      return action;
    }
  }
  return nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelMarkupsModuleWidgetTest : public QObject
{
  Q_OBJECT
  qTarnelMarkupsModule* Module = nullptr;
  // Comes from the module's widgetRepresentation() in initTestCase and is shared by all tests.
  // State set on it, such as the table's selection mode, carries over from one test to the next.
  qTarnelMarkupsModuleWidget* Panel = nullptr;

  // A logic of another class would give nullptr here, because SafeDownCast checks the type.
  vtkTarnelMarkupsLogic* logic() { return vtkTarnelMarkupsLogic::SafeDownCast(this->Module->logic()); }
  qTarnelSubjectHierarchyMarkupsPlugin* plugin()
  {
    // The plug-in is looked up by name in the handler singleton each time. The result is null when
    // no plug-in of that name and type is registered, which initTestCase rules out at its end.
    return qobject_cast<qTarnelSubjectHierarchyMarkupsPlugin*>(
      qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Markups"));
  }
  QTableWidget* table() { return this->Panel->findChild<QTableWidget*>("activeMarkupTableWidget"); }
  // Maps a data node to its subject hierarchy item, the form the plug-in's methods take. A scene
  // without a hierarchy node yields INVALID_ITEM_ID instead of a null dereference.
  vtkIdType itemOf(vtkKSDLNode* node)
  {
    vtkKSDLSubjectHierarchyNode* sh = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
    return sh ? sh->GetItemByDataNode(node) : vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  }
  // Plays the part of a right-click in a view: it packs what was hit into the event data and lets
  // the plug-in decide which actions to show. In the tests component type 1 is a control point, 3
  // the line and 6 a handle.
  void showViewMenu(vtkKSDLNode* node, int componentType, int componentIndex, const vtkVector3d* world = nullptr)
  {
    QVariantMap eventData;
    eventData["ComponentType"] = componentType;
    eventData["ComponentIndex"] = componentIndex;
    // Without a position the key is left out of the map altogether, so the plug-in sees a missing
    // entry rather than a zero position.
    if (world)
    {
      eventData["WorldPosition"] = QVariantList() << (*world)[0] << (*world)[1] << (*world)[2];
    }
    this->plugin()->showViewContextMenuActionsForItem(this->itemOf(node), eventData);
  }
  QAction* viewAction(const char* name) { return actionNamed(this->plugin()->viewContextMenuActions(), name); }

private slots:
  // QtTest finds these slots through the meta-object: initTestCase runs first, init before each
  // test and each data row, cleanupTestCase last. A slot whose name ends in _data is not a test
  // but supplies the rows for the test of the same name.
  void initTestCase();
  void init();
  void cleanupTestCase();

  void createButtonsMakeActiveNodes();
  void tableFollowsPoints();
  void tableEditsReachNode();
  void deleteHighlightedRows();
  void listCommands();
  void measurementsShown();
  void exportImportTable_data();
  void exportImportTable();
  void settingsPageBound();

  void pluginOwnsRegisteredTypes();
  void pluginToolTipAndColor();
  void pluginFlipNormal();
  void viewMenuForPoint();
  void viewMenuForLineAndHandles();
  void viewMenuFixedList();
  void viewMenuTogglesHandles_data();
  void viewMenuTogglesHandles();
  void viewMenuJumpsSkipHidden_data();
  void viewMenuJumpsSkipHidden();
  void viewMenuRenameAndDelete();
  void viewMenuActsOnClickedPoint();
  void viewMenuDeleteWaitsForSceneClose();
  void viewMenuEditsTerminology_data();
  void viewMenuEditsTerminology();
};

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetTest::initTestCase()
{
  QVERIFY(app());
  // The steps build on each other: the factory and the search paths must be in place before
  // modules are registered, and modules are registered before they are instantiated and loaded.
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  // The plug-in tests need the subject hierarchy, so a fixture home without this module stops the
  // run here rather than in each later test.
  QVERIFY(app()->moduleManager()->module("SubjectHierarchy"));
  // The module under test is created by hand and not through the factory manager, so this class
  // owns it and deletes it in cleanupTestCase.
  this->Module = new qTarnelMarkupsModule;
  // The module gets its application logic first and the scene second. The panel is requested after
  // both, so that it starts with a working logic and scene.
  this->Module->initialize(app()->applicationLogic());
  this->Module->setKSDLScene(scene());
  this->Panel = dynamic_cast<qTarnelMarkupsModuleWidget*>(this->Module->widgetRepresentation());
  QVERIFY(this->Panel);
  // The panel is entered once and stays entered for the whole run, until cleanupTestCase calls
  // exit(). The tests rely on it following the scene in between.
  this->Panel->enter();
  // Answers yes to each confirmation, as a modal dialog would block an unattended run. The
  // function is set on the class and not on an instance, so a test that replaces it has to put
  // this answer back.
  qTarnelMarkupsModuleWidget::setConfirmationQuestion(
    [](const QString&, const QString&, const QString&, const QString&) { return true; });
  QVERIFY(this->plugin());
}

void qTarnelMarkupsModuleWidgetTest::init()
{
  // Each test and each data row starts without the markups of the one before. Counts such as one
  // line node in createButtonsMakeActiveNodes depend on this.
  scene()->Clear(false);
  // Creating a markup with a panel button leaves the application in Place mode. Going back to
  // ViewTransform keeps that from leaking into the next test.
  interaction()->SetCurrentInteractionMode(vtkKSDLInteractionNode::ViewTransform);
  interaction()->SetPlaceModePersistence(0);
}

void qTarnelMarkupsModuleWidgetTest::cleanupTestCase()
{
  // Teardown runs in the reverse sense of initTestCase: the panel is left and the scene emptied
  // while the module still exists, then the module is detached from the scene and deleted.
  this->Panel->exit();
  scene()->Clear(false);
  // The function belongs to the class and would outlive this module, so it is removed explicitly.
  qTarnelMarkupsModuleWidget::setConfirmationQuestion(nullptr);
  this->Module->setKSDLScene(nullptr);
  delete this->Module;
  this->Module = nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetTest::createButtonsMakeActiveNodes()
{
  // The button is found by its visible text, so a changed or translated label ends in the null
  // check below. With several matches the last one would be used.
  QPushButton* line = nullptr;
  for (QPushButton* button : this->Panel->findChildren<QPushButton*>())
  {
    if (button->text() == "Line")
    {
      line = button;
    }
  }
  QVERIFY(line);
  line->click();
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLMarkupsLineNode"), 1);
  vtkKSDLNode* made = scene()->GetFirstNodeByClass("vtkKSDLMarkupsLineNode");
  // One click has three results to check: a node is created, it becomes the active place node, and
  // the panel switches to it.
  QCOMPARE(QString(selection()->GetActivePlaceNodeID()), QString(made->GetID()));
  QCOMPARE(this->Panel->ksdlMarkupsNode(), vtkKSDLMarkupsNode::SafeDownCast(made));
  // The new markup is being placed.
  QCOMPARE(interaction()->GetCurrentInteractionMode(), int(vtkKSDLInteractionNode::Place));
}

void qTarnelMarkupsModuleWidgetTest::tableFollowsPoints()
{
  // A node added through the logic becomes the active one, so the panel shows it without being
  // told. Most tests here use this call for that reason.
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode", "targets");
  points->AddControlPointWorld(vtkVector3d(1, 2, 3), "a");
  points->AddControlPointWorld(vtkVector3d(-4, 5.5, 6), "b");
  QCOMPARE(this->Panel->ksdlMarkupsNode(), points);
  QTableWidget* table = this->table();
  QCOMPARE(table->rowCount(), 2);
  // Table rows follow control point order, so row n shows point n and the second point added is
  // row 1.
  QCOMPARE(table->item(1, NameColumn)->text(), QString("b"));
  QCOMPARE(table->item(1, RColumn)->text().toDouble(), -4.0);
  QCOMPARE(table->item(1, AColumn)->text().toDouble(), 5.5);
  // The setter takes a raw pointer to three doubles. The temporary vector lives until the end of
  // the statement, which is long enough for the call.
  points->SetNthControlPointPositionWorld(0, vtkVector3d(7, 8, 9).GetData());
  QCOMPARE(table->item(0, SColumn)->text().toDouble(), 9.0);
  // Removing point 0 moves "b" from row 1 to row 0, so the table must drop the right row and not
  // just the last one.
  points->RemoveNthControlPoint(0);
  QCOMPARE(table->rowCount(), 1);
  QCOMPARE(table->item(0, NameColumn)->text(), QString("b"));
  // Another active list: the table shows it.
  vtkKSDLMarkupsNode* other = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode", "other");
  // The new list is active and has no points yet, hence no rows. Switching back below gives 1 row,
  // since "b" is the point left in the first list.
  QCOMPARE(table->rowCount(), 0);
  selection()->SetActivePlaceNodeID(points->GetID());
  QCOMPARE(table->rowCount(), 1);
  Q_UNUSED(other);
}

void qTarnelMarkupsModuleWidgetTest::tableEditsReachNode()
{
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  points->AddControlPointWorld(vtkVector3d(1, 2, 3), "a");
  QTableWidget* table = this->table();
  // Setting the text of a cell sends the table's change signal at once, so the node can be checked
  // on the next line without running the event loop.
  table->item(0, NameColumn)->setText("renamed");
  QCOMPARE(QString::fromStdString(points->GetNthControlPointLabel(0)), QString("renamed"));
  table->item(0, DescriptionColumn)->setText("the tip");
  QCOMPARE(QString::fromStdString(points->GetNthControlPointDescription(0)), QString("the tip"));
  // Editing one coordinate must keep the other two: (1, 2, 3) becomes (1, -12.5, 3).
  table->item(0, AColumn)->setText("-12.5");
  QVERIFY((worldOf(points, 0) - vtkVector3d(1, -12.5, 3)).Norm() < 1e-9);
  // Text that is no number leaves the point where it is.
  table->item(0, RColumn)->setText("left");
  QVERIFY((worldOf(points, 0) - vtkVector3d(1, -12.5, 3)).Norm() < 1e-9);
  // The cell itself must be put back too. A cell still holding "left" would convert to 0, not to
  // 1.
  QCOMPARE(table->item(0, RColumn)->text().toDouble(), 1.0);
  // The check columns.
  table->item(0, LockedColumn)->setCheckState(points->GetNthControlPointLocked(0) ? Qt::Unchecked : Qt::Checked);
  // The slot is called by name through the meta-object, with the clicked item as its argument.
  QMetaObject::invokeMethod(this->Panel, "onActiveMarkupTableCellClicked",
    Q_ARG(QTableWidgetItem*, table->item(0, LockedColumn)));
  // The state after the first call is the baseline, and the second call must give its opposite.
  // The test therefore does not depend on whether a new point starts locked.
  const bool locked = points->GetNthControlPointLocked(0);
  QMetaObject::invokeMethod(this->Panel, "onActiveMarkupTableCellClicked",
    Q_ARG(QTableWidgetItem*, table->item(0, LockedColumn)));
  QCOMPARE(points->GetNthControlPointLocked(0), !locked);
}

void qTarnelMarkupsModuleWidgetTest::deleteHighlightedRows()
{
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  for (int i = 0; i < 5; ++i)
  {
    // Point i lies at x = i and is labelled "p" plus i, so the labels p0 to p4 tell which points
    // survive.
    points->AddControlPointWorld(vtkVector3d(i, 0, 0), QString("p%1").arg(i).toStdString());
  }
  QTableWidget* table = this->table();
  table->clearSelection();
  // In this mode selecting row 3 adds to row 1. In extended selection the second selectRow call
  // would replace the first, and one point would be deleted instead of two.
  table->setSelectionMode(QAbstractItemView::MultiSelection);
  table->selectRow(1);
  table->selectRow(3);
  this->Panel->onDeleteControlPointPushButtonClicked(true);
  QCOMPARE(points->GetNumberOfControlPoints(), 3);
  // Of p0 to p4 the rows 1 and 3 go, which leaves p0, p2 and p4, so index 1 now holds p2.
  QCOMPARE(QString::fromStdString(points->GetNthControlPointLabel(1)), QString("p2"));
  QCOMPARE(table->rowCount(), 3);
  // A refused confirmation removes nothing.
  qTarnelMarkupsModuleWidget::setConfirmationQuestion(
    [](const QString&, const QString&, const QString&, const QString&) { return false; });
  // A row has to be selected again, otherwise an unchanged count would say nothing about the
  // refusal.
  table->selectRow(0);
  this->Panel->onDeleteControlPointPushButtonClicked(true);
  QCOMPARE(points->GetNumberOfControlPoints(), 3);
  // The accepting answer is restored for the delete-all command below and for the tests that
  // follow.
  qTarnelMarkupsModuleWidget::setConfirmationQuestion(
    [](const QString&, const QString&, const QString&, const QString&) { return true; });
  // The table belongs to the shared panel, and init() does not reset its selection mode.
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  this->Panel->onDeleteAllControlPointsInListPushButtonClicked();
  QCOMPARE(points->GetNumberOfControlPoints(), 0);
}

void qTarnelMarkupsModuleWidgetTest::listCommands()
{
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode", "list");
  points->AddControlPointWorld(vtkVector3d(0, 0, 0));
  points->AddControlPointWorld(vtkVector3d(1, 0, 0));
  // The panel's commands take no node: they act on the active list, which is the one just created.
  this->Panel->onLockAllControlPointsInListPushButtonClicked();
  QVERIFY(points->GetNthControlPointLocked(0) && points->GetNthControlPointLocked(1));
  this->Panel->onUnlockAllControlPointsInListPushButtonClicked();
  QVERIFY(!points->GetNthControlPointLocked(0) && !points->GetNthControlPointLocked(1));
  this->Panel->onVisibilityOffAllControlPointsInListPushButtonClicked();
  QVERIFY(!points->GetNthControlPointVisibility(0) && !points->GetNthControlPointVisibility(1));
  this->Panel->onVisibilityOnAllControlPointsInListPushButtonClicked();
  QVERIFY(points->GetNthControlPointVisibility(1));
  // This command locks the list as a whole, a flag apart from the locks of the single points. The
  // same slot is called twice to go from 0 to 1 and back to 0.
  this->Panel->onListLockedUnlockedPushButtonClicked();
  QCOMPARE(points->GetLocked(), 1);
  this->Panel->onListLockedUnlockedPushButtonClicked();
  QCOMPARE(points->GetLocked(), 0);
  this->Panel->onFixedNumberOfControlPointsPushButtonClicked();
  QVERIFY(points->GetFixedNumberOfControlPoints());
  // Renaming all points with a new format.
  this->Panel->onNameFormatLineEditTextEdited("pt-%d");
  this->Panel->onRenameAllWithCurrentNameFormatPushButtonClicked();
  QCOMPARE(QString::fromStdString(points->GetNthControlPointLabel(1)), QString("pt-2"));

  // Through the meta-object, as scripts reach them: the names of the other
  // lists of the class, and the slice intersections switch.
  QStringList others;
  // invokeMethod returns false when no invokable method fits the name and arguments, so the call
  // is checked apart from the list it returns.
  QVERIFY(QMetaObject::invokeMethod(this->Panel, "getOtherMarkupNames", Q_RETURN_ARG(QStringList, others),
    Q_ARG(vtkKSDLNode*, points)));
  // The node's own name is left out of the result, so a list that is alone in its class gives an
  // empty answer.
  QVERIFY(others.isEmpty());
  this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode", "second list");
  vtkKSDLMarkupsNode* line = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsLineNode", "a line");
  QVERIFY(QMetaObject::invokeMethod(this->Panel, "getOtherMarkupNames", Q_RETURN_ARG(QStringList, others),
    Q_ARG(vtkKSDLNode*, points)));
  // The fiducial list sees the other fiducial list but not the line, because names are collected
  // within one class.
  QCOMPARE(others, QStringList() << "second list");
  QVERIFY(QMetaObject::invokeMethod(this->Panel, "getOtherMarkupNames", Q_RETURN_ARG(QStringList, others),
    Q_ARG(vtkKSDLNode*, line)));
  // The two fiducial lists do not count for the line, which is the sole node of its class.
  QVERIFY(others.isEmpty());
  for (bool visible : { true, false })
  {
    this->Panel->onSliceIntersectionsVisibilityToggled(visible);
    // Starts as the opposite of the expected value, so a call that returned without setting it
    // would fail the comparison.
    bool shown = !visible;
    QVERIFY(QMetaObject::invokeMethod(this->Panel, "sliceIntersectionsVisible", Q_RETURN_ARG(bool, shown)));
    QCOMPARE(shown, visible);
  }
}

void qTarnelMarkupsModuleWidgetTest::measurementsShown()
{
  vtkKSDLMarkupsNode* line = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsLineNode", "ruler");
  // The points form a 3-4-5 triangle scaled by ten: the square root of 900 + 1600 is 50. Doubling
  // the second point further down gives 100.
  line->AddControlPointWorld(vtkVector3d(0, 0, 0));
  line->AddControlPointWorld(vtkVector3d(30, 40, 0));
  QLabel* label = this->Panel->findChild<QLabel*>("measurementsLabel");
  QVERIFY(label);
  // The label is searched for the value rather than compared as a whole, so decimals or a unit may
  // follow the number. The full text is printed on failure.
  QVERIFY2(label->text().contains("length: 50"), qPrintable(label->text()));
  // Moving a point must refresh the label by itself, since the active node stays the same here.
  line->SetNthControlPointPositionWorld(1, vtkVector3d(60, 80, 0).GetData());
  QVERIFY2(label->text().contains("length: 100"), qPrintable(label->text()));
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  points->AddControlPointWorld(vtkVector3d(0, 0, 0));
  // The new point list becomes active and has nothing to measure, so the text of the line must not
  // remain.
  QCOMPARE(label->text(), QString("No measurement"));
}

void qTarnelMarkupsModuleWidgetTest::exportImportTable_data()
{
  // Both rows export the same points and differ in the coordinate system of the table. The world
  // positions after the import must be the same in both.
  QTest::addColumn<bool>("lps");
  QTest::newRow("RAS") << false;
  QTest::newRow("LPS") << true;
}

void qTarnelMarkupsModuleWidgetTest::exportImportTable()
{
  QFETCH(bool, lps);
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode", "exported");
  points->AddControlPointWorld(vtkVector3d(10, -20, 30), "first");
  points->AddControlPointWorld(vtkVector3d(-1, 2, -3), "second");
  // The export writes into an existing table node, so one is created first and then chosen in the
  // node selector.
  vtkKSDLTableNode* tableNode =
    vtkKSDLTableNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLTableNode", "points"));
  // The direction is chosen before the node: the import further down also picks the table node
  // again after switching its radio button.
  this->Panel->findChild<QRadioButton*>("tableExportRadioButton")->click();
  this->Panel->findChild<QRadioButton*>(lps ? "lpsExportRadioButton" : "rasExportRadioButton")->click();
  this->Panel->findChild<qKSDLNodeComboBox*>("exportedImportedNodeComboBox")->setCurrentNode(tableNode);
  this->Panel->findChild<QPushButton*>("exportImportPushButton")->click();
  vtkTable* table = tableNode->GetTable();
  QCOMPARE(table->GetNumberOfRows(), vtkIdType(2));
  // Columns: label, then the three coordinates of the chosen system.
  vtkIdType x = -1, y = -1, z = -1;
  for (vtkIdType c = 0; c < table->GetNumberOfColumns(); ++c)
  {
    const QString name = table->GetColumnName(c);
    // The table has the columns l, p and s for LPS and r, a and s for RAS, so the third one is
    // shared by both systems.
    if (name == (lps ? "l" : "r"))
      x = c;
    if (name == (lps ? "p" : "a"))
      y = c;
    if (name == "s")
      z = c;
  }
  QVERIFY(x >= 0 && y >= 0 && z >= 0);
  // Going from RAS to LPS negates the first two axes and keeps the third: (10, -20, 30) is stored
  // as (-10, 20, 30).
  const double sign = lps ? -1.0 : 1.0;
  QCOMPARE(table->GetValue(0, x).ToDouble(), sign * 10.0);
  QCOMPARE(table->GetValue(0, y).ToDouble(), sign * -20.0);
  QCOMPARE(table->GetValue(0, z).ToDouble(), 30.0);
  // Imported into another list: the same world positions.
  vtkKSDLMarkupsNode* imported = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode", "imported");
  // The table goes into the list created last, as that one is active. The test sets no coordinate
  // system for the import, so in the LPS row the stored (-10, 20, 30) has to come back as (10,
  // -20, 30).
  this->Panel->findChild<QRadioButton*>("tableImportRadioButton")->click();
  this->Panel->findChild<qKSDLNodeComboBox*>("exportedImportedNodeComboBox")->setCurrentNode(tableNode);
  this->Panel->findChild<QPushButton*>("exportImportPushButton")->click();
  QCOMPARE(imported->GetNumberOfControlPoints(), 2);
  QVERIFY((worldOf(imported, 0) - vtkVector3d(10, -20, 30)).Norm() < 1e-9);
  QVERIFY((worldOf(imported, 1) - vtkVector3d(-1, 2, -3)).Norm() < 1e-9);
  QCOMPARE(QString::fromStdString(imported->GetNthControlPointLabel(1)), QString("second"));
}

void qTarnelMarkupsModuleWidgetTest::settingsPageBound()
{
  // This is the page registered in the application's settings dialog, not a copy, so edits to it
  // reach the logic that the other tests use.
  qTarnelMarkupsSettingsPanel* page =
    qobject_cast<qTarnelMarkupsSettingsPanel*>(app()->settingsDialog()->panel("Markups"));
  QVERIFY(page);
  QCOMPARE(page->markupsLogic(), this->logic());
  // A fresh page shows its own defaults.
  qTarnelMarkupsSettingsPanel fresh;
  // This page is not given a logic, so the values are its own and independent of what the bound
  // page holds.
  QCOMPARE(fresh.defaultGlyphType(), QString("Sphere3D"));
  QCOMPARE(fresh.defaultSelectedColor(), QColor(68, 172, 100));
  QCOMPARE(fresh.defaultUnselectedColor(), QColor(188, 65, 28));
  QCOMPARE(fresh.defaultGlyphScale(), 5.0);
  QCOMPARE(fresh.defaultTextScale(), 4.5);
  QCOMPARE(fresh.defaultOpacity(), 1.0);
  fresh.setDefaultGlyphType("Diamond2D");
  QCOMPARE(fresh.defaultGlyphType(), QString("Diamond2D"));
  // Neither the name in other letter case nor the unknown name may disturb the choice made before:
  // it stays "Diamond2D".
  fresh.setDefaultGlyphType("diamond2d");
  fresh.setDefaultGlyphType("NoSuchGlyph");
  QCOMPARE(fresh.defaultGlyphType(), QString("Diamond2D"));
  // Edits on the bound page reach the settings and the next markups made.
  QComboBox* glyph = page->findChild<QComboBox*>("defaultGlyphTypeComboBox");
  // Changing the combo box goes through its change signal, as a user's choice would. The glyph
  // size below is set through the page's setter, so both ways are covered.
  glyph->setCurrentIndex(glyph->findText("Cross2D"));
  // A default-constructed QSettings uses the organization and application names set in main(),
  // whose configuration directory is a temporary one.
  QCOMPARE(QSettings().value("Markups/GlyphType").toString(), QString("Cross2D"));
  page->setDefaultGlyphScale(6.5);
  QCOMPARE(QSettings().value("Markups/GlyphScale").toDouble(), 6.5);
  // The node is created after the edits, since defaults are applied when a markup's display node
  // is made.
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  QCOMPARE(points->GetMarkupsDisplayNode()->GetGlyphType(),
    vtkKSDLMarkupsDisplayNode::GetGlyphTypeFromString("Cross2D"));
  QCOMPARE(points->GetMarkupsDisplayNode()->GetGlyphScale(), 6.5);
  // The edits live in the logic and the settings, which init() does not reset. Later tests
  // therefore start from these two values and not from Cross2D and 6.5.
  glyph->setCurrentIndex(glyph->findText("Sphere3D"));
  page->setDefaultGlyphScale(3.0);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModuleWidgetTest::pluginOwnsRegisteredTypes()
{
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  // The plug-in answers with a confidence: 0.5 claims a markup, and 0 leaves an item or node to
  // other plug-ins, as for the table node below.
  QCOMPARE(this->plugin()->canOwnSubjectHierarchyItem(this->itemOf(points)), 0.5);
  QCOMPARE(this->plugin()->canAddNodeToSubjectHierarchy(points), 0.5);
  vtkKSDLNode* table = scene()->AddNewNodeByClass("vtkKSDLTableNode");
  QCOMPARE(this->plugin()->canAddNodeToSubjectHierarchy(table), 0.0);
  QCOMPARE(this->plugin()->canOwnSubjectHierarchyItem(this->itemOf(table)), 0.0);
  QCOMPARE(this->plugin()->roleForPlugin(), QString("Markup"));
  QVERIFY(!this->plugin()->icon(this->itemOf(points)).isNull());
}

void qTarnelMarkupsModuleWidgetTest::pluginToolTipAndColor()
{
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  for (int i = 0; i < 3; ++i)
  {
    points->AddControlPointWorld(vtkVector3d(i, 0, 0));
  }
  // Only the end of the tool tip is compared, as the text before the point count is not fixed by
  // this test.
  QVERIFY(this->plugin()->tooltip(this->itemOf(points)).endsWith(" (Number of control points: 3)"));
  double before[3];
  // The unselected colour is read first, because the plug-in must write the selected colour and
  // leave this one alone.
  points->GetMarkupsDisplayNode()->GetColor(before);
  this->plugin()->setDisplayColor(this->itemOf(points), QColor(0, 0, 255), qTarnelTerminologyMetadata());
  double selected[3], color[3];
  points->GetMarkupsDisplayNode()->GetSelectedColor(selected);
  points->GetMarkupsDisplayNode()->GetColor(color);
  // Colour components go from 0 to 255 in Qt and from 0 to 1 in the display node, so blue (0, 0,
  // 255) is stored as (0, 0, 1).
  QCOMPARE(vtkVector3d(selected[0], selected[1], selected[2]), vtkVector3d(0, 0, 1));
  QCOMPARE(vtkVector3d(color[0], color[1], color[2]), vtkVector3d(before[0], before[1], before[2]));
}

void qTarnelMarkupsModuleWidgetTest::pluginFlipNormal()
{
  vtkKSDLMarkupsPlaneNode* plane =
    vtkKSDLMarkupsPlaneNode::SafeDownCast(this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsPlaneNode"));
  plane->AddControlPointWorld(vtkVector3d(0, 0, 0));
  // This action belongs to the menu of the hierarchy item, so it is looked up in
  // itemContextMenuActions() and not in the view menu list.
  QAction* flip = actionNamed(this->plugin()->itemContextMenuActions(), "FlipPlaneNormalAction");
  QVERIFY(flip);
  // The action takes its target from the handler's current item, whereas the show call gets its
  // item as an argument. Both have to name the plane for the flip to reach it.
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentItem(this->itemOf(plane));
  this->plugin()->showContextMenuActionsForItem(this->itemOf(plane));
  QVERIFY(flip->isVisible());
  double before[3], after[3];
  plane->GetNormalWorld(before);
  flip->trigger();
  plane->GetNormalWorld(after);
  // Opposite vectors add up to zero, for example (0, 0, 1) and (0, 0, -1), so the check works
  // whichever way the normal pointed at first.
  QVERIFY((vtkVector3d(before[0], before[1], before[2]) + vtkVector3d(after[0], after[1], after[2])).Norm() < 1e-9);
  vtkKSDLMarkupsNode* line = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsLineNode");
  this->plugin()->showContextMenuActionsForItem(this->itemOf(line));
  QVERIFY(!flip->isVisible());
  // The action is hidden for a line but can still be triggered from code, and must then report the
  // wrong node type.
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentItem(this->itemOf(line));
  // The expected message is announced before the trigger. QtTest fails the test if it does not
  // arrive, so this line is itself the check.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Node is not a plane node"));
  flip->trigger();
}

void qTarnelMarkupsModuleWidgetTest::viewMenuForPoint()
{
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  points->AddControlPointWorld(vtkVector3d(0, 0, 0));
  points->AddControlPointWorld(vtkVector3d(5, 0, 0));
  this->showViewMenu(points, 1, 0);
  for (const char* name :
    { "RenamePointAction", "RefocusPointCameraAction", "ToggleSelectPointAction", "DeletePointAction",
      "JumpToPreviousPointAction", "JumpToNextPointAction", "DeleteNodeAction", "editNodeTerminologyAction" })
  {
    // The pointer is tested before its visibility, so a missing action fails with its name instead
    // of crashing the run.
    QVERIFY2(this->viewAction(name) && this->viewAction(name)->isVisible(), name);
  }
  // Jumping to the closest point is for clicks on the line, where no single point has been hit.
  QVERIFY(!this->viewAction("JumpToClosestPointAction")->isVisible());
  // The first point has no previous point.
  QVERIFY(!this->viewAction("JumpToPreviousPointAction")->isEnabled());
  // With two points, point 0 does have a next one, so the two jump actions differ in their enabled
  // state while both are visible.
  QVERIFY(this->viewAction("JumpToNextPointAction")->isEnabled());
  // The expected text is built from the node's own type name, so the check holds for whatever name
  // the node class gives itself.
  QCOMPARE(this->viewAction("DeleteNodeAction")->text(),
    QString("Delete %1").arg(QString::fromStdString(points->GetTypeDisplayName())));
  // Toggle select.
  const bool selected = points->GetNthControlPointSelected(0);
  this->viewAction("ToggleSelectPointAction")->trigger();
  QCOMPARE(points->GetNthControlPointSelected(0), !selected);
  // Delete the point.
  this->viewAction("DeletePointAction")->trigger();
  QCOMPARE(points->GetNumberOfControlPoints(), 1);
}

void qTarnelMarkupsModuleWidgetTest::viewMenuForLineAndHandles()
{
  vtkKSDLMarkupsNode* line = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsLineNode");
  line->AddControlPointWorld(vtkVector3d(0, 0, 0));
  line->AddControlPointWorld(vtkVector3d(5, 0, 0));
  // Right-clicked near the second point: the closest point is that one.
  const vtkVector3d clicked(4, 1, 0);
  // The click at (4, 1, 0) is about 1.4 away from (5, 0, 0) and about 4.1 from the origin. The
  // position must be passed, as the component index does not say where on the line the click fell.
  this->showViewMenu(line, 3, 0, &clicked);
  QVERIFY(this->viewAction("JumpToClosestPointAction")->isVisible());
  vtkNew<vtkKSDLSliceNode> yellow;
  // The offset of a sagittal slice is its R coordinate, so a jump to (5, 0, 0) moves it to 5,
  // while a jump to the other point would give 0.
  yellow->SetLayoutName("Yellow");
  yellow->SetOrientation("Sagittal");
  // The slice node has to be in the scene before the trigger, as the jump reaches it through the
  // scene.
  scene()->AddNode(yellow);
  this->viewAction("JumpToClosestPointAction")->trigger();
  QVERIFY2(std::fabs(yellow->GetSliceOffset() - 5.0) < 1e-6, qPrintable(QString::number(yellow->GetSliceOffset())));
  for (const char* name : { "RenamePointAction", "DeletePointAction", "JumpToNextPointAction" })
  {
    QVERIFY2(!this->viewAction(name)->isVisible(), name);
  }
  // Actions that concern the whole markup stay available when the line is clicked.
  QVERIFY(this->viewAction("DeleteNodeAction")->isVisible());
  QVERIFY(this->viewAction("editNodeTerminologyAction")->isVisible());
  // A handle: no point actions, no terminology.
  this->showViewMenu(line, 6, 0);
  // The jump to the closest point was visible a moment ago, so this also shows that each new menu
  // works out visibility afresh.
  for (const char* name : { "RenamePointAction", "JumpToClosestPointAction", "editNodeTerminologyAction" })
  {
    QVERIFY2(!this->viewAction(name)->isVisible(), name);
  }
}

void qTarnelMarkupsModuleWidgetTest::viewMenuFixedList()
{
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  points->AddControlPointWorld(vtkVector3d(0, 0, 0));
  points->AddControlPointWorld(vtkVector3d(5, 0, 0));
  // The count is fixed after both points have been added, so the list starts out with two placed
  // points.
  points->SetFixedNumberOfControlPoints(true);
  this->showViewMenu(points, 1, 1);
  // The same action gets another text and meaning for a fixed list: the point stays and loses its
  // position. The count therefore remains 2 while the status of point 1 becomes undefined.
  QCOMPARE(this->viewAction("DeletePointAction")->text(), QString("Clear control point position"));
  this->viewAction("DeletePointAction")->trigger();
  QCOMPARE(points->GetNumberOfControlPoints(), 2);
  QCOMPARE(points->GetNthControlPointPositionStatus(1), int(vtkKSDLMarkupsNode::PositionUndefined));
}

void qTarnelMarkupsModuleWidgetTest::viewMenuTogglesHandles_data()
{
  // The scale entry exists in the menu in both rows. What differs is whether it is visible.
  QTest::addColumn<QString>("nodeClass");
  QTest::addColumn<bool>("scaleOffered");
  QTest::newRow("line") << "vtkKSDLMarkupsLineNode" << false;
  QTest::newRow("ROI") << "vtkKSDLMarkupsROINode" << true;
}

void qTarnelMarkupsModuleWidgetTest::viewMenuTogglesHandles()
{
  QFETCH(QString, nodeClass);
  QFETCH(bool, scaleOffered);
  vtkKSDLMarkupsNode* node = this->logic()->AddNewMarkupsNode(nodeClass.toStdString());
  node->AddControlPointWorld(vtkVector3d(0, 0, 0));
  node->CreateDefaultDisplayNodes();
  vtkKSDLMarkupsDisplayNode* display = vtkKSDLMarkupsDisplayNode::SafeDownCast(node->GetDisplayNode());
  QVERIFY(display);
  // The three flags are set by hand so that the first menu has known and differing states to show,
  // with rotation on and translation off.
  display->SetHandlesInteractive(false);
  display->SetRotationHandleVisibility(true);
  display->SetTranslationHandleVisibility(false);
  this->showViewMenu(node, 1, 0);
  // Inside this test the name stands for the action and hides the interaction() helper of this
  // file.
  QAction* interaction = this->viewAction("ToggleHandleInteractive");
  QAction* options = this->viewAction("HandleInteractionOptions");
  QVERIFY(interaction && options && options->menu());
  QVERIFY(interaction->isVisible() && options->isVisible());
  QVERIFY(!interaction->isChecked());
  QMap<QString, QAction*> handles;
  // The entries of the submenu are looked up by their visible text, and the pointers found here
  // are used again after the menu has been shown a second time.
  for (QAction* action : options->menu()->actions())
  {
    handles[action->text()] = action;
  }
  QVERIFY(handles.contains("Translate") && handles.contains("Rotate") && handles.contains("Scale"));
  QVERIFY(!handles["Translate"]->isChecked());
  QVERIFY(handles["Rotate"]->isChecked());
  QCOMPARE(handles["Scale"]->isVisible(), scaleOffered);

  interaction->trigger();
  QVERIFY(display->GetHandlesInteractive());
  // The flag of the node is inverted, whatever check mark the menu shows.
  interaction->setChecked(false);
  // The handles are on at this point, and the trigger turns the cleared check mark on again.
  // Copying the mark to the node would leave them on, while inverting the node's flag switches
  // them off.
  interaction->trigger();
  QVERIFY(!display->GetHandlesInteractive());

  handles["Rotate"]->trigger();
  // Each entry changes its own handle type: switching rotation off must leave translation off, as
  // it was.
  QVERIFY(!display->GetRotationHandleVisibility());
  QVERIFY(!display->GetTranslationHandleVisibility());
  handles["Translate"]->trigger();
  QVERIFY(display->GetTranslationHandleVisibility());
  // The scale flag was not set above, so its state is read first. The entry is triggered in the
  // line row as well, where it is hidden, and still inverts the flag.
  const bool scaleShown = display->GetScaleHandleVisibility();
  handles["Scale"]->trigger();
  QCOMPARE(display->GetScaleHandleVisibility(), !scaleShown);

  // A later menu shows the node's new state.
  this->showViewMenu(node, 1, 0);
  // The check marks are read from the node whenever the menu is shown: interaction off, rotation
  // off and translation on after the triggers above.
  QVERIFY(!interaction->isChecked());
  QVERIFY(!handles["Rotate"]->isChecked());
  QVERIFY(handles["Translate"]->isChecked());
}

void qTarnelMarkupsModuleWidgetTest::viewMenuJumpsSkipHidden_data()
{
  // One letter per control point (at z = 0, 10, 20, ...): "d" placed and
  // shown, "h" placed and hidden, "u" without position, "p" previewed, "m"
  // skipped on purpose. Only placed and shown points are jumped to.
  QTest::addColumn<QString>("points");
  // The clicked point and the two expected targets are indexes into the letters, and -1 stands for
  // no target in that direction.
  QTest::addColumn<int>("clicked");
  QTest::addColumn<int>("previous");
  QTest::addColumn<int>("next");
  // From point 0 the search passes the hidden point 1 and the unplaced point 2 and stops at point
  // 3, which lies at z = 30.
  QTest::newRow("hidden and unplaced skipped") << "dhud" << 0 << -1 << 3;
  QTest::newRow("preview skipped") << "dpd" << 0 << -1 << 2;
  QTest::newRow("missing skipped") << "dmd" << 2 << 0 << -1;
  // The same search backwards: from point 3 past the previewed point 2 and the hidden point 1 to
  // point 0.
  QTest::newRow("backwards past hidden and preview") << "dhpd" << 3 << 0 << -1;
  QTest::newRow("first point has no previous") << "ddd" << 0 << -1 << 1;
  QTest::newRow("last point has no next") << "ddd" << 2 << 1 << -1;
  // Point 1 has a neighbour on each side, one hidden and one without position, so having
  // neighbours is not enough to enable a jump.
  QTest::newRow("nothing usable around") << "hdu" << 1 << -1 << -1;
}

void qTarnelMarkupsModuleWidgetTest::viewMenuJumpsSkipHidden()
{
  QFETCH(QString, points);
  QFETCH(int, clicked);
  QFETCH(int, previous);
  QFETCH(int, next);
  vtkKSDLMarkupsNode* node = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  for (int i = 0; i < points.size(); ++i)
  {
    // All points are placed first and changed in a second loop, so the z spacing of 10 holds for
    // each index whatever state a point gets later.
    node->AddControlPointWorld(vtkVector3d(0, 0, 10 * i));
  }
  for (int i = 0; i < points.size(); ++i)
  {
    switch (points[i].toLatin1())
    {
      case 'h': node->SetNthControlPointVisibility(i, false); break;
      // The three calls below leave a point in three different states (no position, preview and
      // missing), and each of them must be passed over by the jumps.
      case 'u': node->UnsetNthControlPointPosition(i); break;
      case 'p': node->ResetNthControlPointPosition(i); break;
      case 'm': node->SetNthControlPointPositionMissing(i); break;
      default: break;
    }
  }
  // The offset of an axial slice is its S coordinate, so it tells which point was reached: 20
  // means point 2.
  vtkNew<vtkKSDLSliceNode> newRed;
  newRed->SetLayoutName("Red");
  newRed->SetOrientation("Axial");
  // The scene keeps its view nodes when it is cleared: the one it holds is used.
  vtkKSDLSliceNode* red = vtkKSDLSliceNode::SafeDownCast(scene()->AddNode(newRed));
  QVERIFY(red);
  const QList<QPair<const char*, int>> jumps = { { "JumpToPreviousPointAction", previous },
    { "JumpToNextPointAction", next } };
  for (const QPair<const char*, int>& jump : jumps)
  {
    // The menu is shown anew for each jump, with the same clicked point, so the second jump does
    // not start from where the first one ended.
    this->showViewMenu(node, 1, clicked);
    QAction* action = this->viewAction(jump.first);
    QVERIFY(action->isVisible());
    // Without a target the action stays in the menu but is disabled, so visibility and enabled
    // state are checked separately.
    QCOMPARE(action->isEnabled(), jump.second >= 0);
    if (jump.second >= 0)
    {
      // The slice views move to the point found.
      red->SetSliceOffset(-100.0);
      action->trigger();
      QVERIFY2(std::fabs(red->GetSliceOffset() - 10.0 * jump.second) < 1e-6,
        qPrintable(QString::number(red->GetSliceOffset())));
    }
  }
}

void qTarnelMarkupsModuleWidgetTest::viewMenuRenameAndDelete()
{
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  points->AddControlPointWorld(vtkVector3d(0, 0, 0), "old");
  // The stub stands in for the rename dialog. It answers with an empty text if it was offered the
  // current label "old", and with "unexpected" otherwise, so the comparison below checks both the
  // offered text and that an accepted empty name is written.
  this->plugin()->setRenameQuestion([](const QString&, const QString&, const QString& text, QString& answer) {
    answer = text == "old" ? QString() : QString("unexpected");
    return true;
  });
  this->showViewMenu(points, 1, 0);
  this->viewAction("RenamePointAction")->trigger();
  QCOMPARE(QString::fromStdString(points->GetNthControlPointLabel(0)), QString());
  // Cancelled: the label stays.
  this->plugin()->setRenameQuestion([](const QString&, const QString&, const QString&, QString&) { return false; });
  // The menu is not shown again: the action still refers to the same point, whose label has been
  // set anew.
  points->SetNthControlPointLabel(0, "kept");
  this->viewAction("RenamePointAction")->trigger();
  QCOMPARE(QString::fromStdString(points->GetNthControlPointLabel(0)), QString("kept"));
  // The plug-in lives on after this test, so the stub is taken out again.
  this->plugin()->setRenameQuestion(nullptr);
  // The node goes once the menu is done with it.
  const std::string id = points->GetID();
  this->viewAction("DeleteNodeAction")->trigger();
  // The trigger merely requests the removal, so right after it the node must still exist.
  QVERIFY(scene()->GetNodeByID(id));
  // Unlike a plain check, this one runs the event loop until the condition holds or its time is
  // up, which gives the delayed removal a chance to run.
  QTRY_VERIFY(!scene()->GetNodeByID(id));
}

void qTarnelMarkupsModuleWidgetTest::viewMenuActsOnClickedPoint()
{
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  for (const char* label : { "a", "b", "c" })
  {
    // All three points share one position, so the label is what tells them apart.
    points->AddControlPointWorld(vtkVector3d(0, 0, 0), label);
  }
  // Holds a plain pointer to the node and must not be called after the node has been removed in
  // the last part of this test.
  auto labels = [points]() {
    QStringList list;
    for (int i = 0; i < points->GetNumberOfControlPoints(); ++i)
    {
      list << QString::fromStdString(points->GetNthControlPointLabel(i));
    }
    return list.join(",");
  };
  // A point removed while the menu of "b" is open moves "b" up: the menu
  // still acts on "b".
  this->showViewMenu(points, 1, 1);
  // The menu was opened for index 1. Now "b" is at 0 and "c" at 1, so an action that kept the
  // index would change "c". Both selection states are compared for that reason.
  points->RemoveNthControlPoint(0);
  const bool bSelected = points->GetNthControlPointSelected(0);
  const bool cSelected = points->GetNthControlPointSelected(1);
  this->viewAction("ToggleSelectPointAction")->trigger();
  QCOMPARE(points->GetNthControlPointSelected(0), !bSelected);
  QCOMPARE(points->GetNthControlPointSelected(1), cSelected);
  this->viewAction("DeletePointAction")->trigger();
  // Deleting also hits "b" at its new place, which leaves "c" alone in the list.
  QCOMPARE(labels(), QString("c"));
  // The clicked point itself gone: nothing is renamed or deleted.
  this->plugin()->setRenameQuestion([](const QString&, const QString&, const QString&, QString& answer) {
    answer = "renamed";
    return true;
  });
  // The menu is opened for "c" at index 0. Then "c" is removed and "d" takes the same index, so
  // neither the index nor the number of points shows that the clicked point is gone.
  this->showViewMenu(points, 1, 0);
  points->RemoveNthControlPoint(0);
  points->AddControlPointWorld(vtkVector3d(0, 0, 0), "d");
  this->viewAction("RenamePointAction")->trigger();
  this->viewAction("DeletePointAction")->trigger();
  QCOMPARE(labels(), QString("d"));
  // The node removed while the rename dialog is open: nothing is renamed.
  const std::string id = points->GetID();
  // The stub keeps the ID and looks the node up by it, since it removes the node itself while the
  // action is waiting for the answer.
  this->plugin()->setRenameQuestion([id](const QString&, const QString&, const QString&, QString& answer) {
    scene()->RemoveNode(scene()->GetNodeByID(id));
    answer = "renamed";
    return true;
  });
  this->showViewMenu(points, 1, 0);
  // The answer is an accepted rename for a node that no longer exists, so the plug-in has to look
  // again after the question before it writes the label.
  this->viewAction("RenamePointAction")->trigger();
  this->plugin()->setRenameQuestion(nullptr);
  QVERIFY(!scene()->GetNodeByID(id));
}

void qTarnelMarkupsModuleWidgetTest::viewMenuDeleteWaitsForSceneClose()
{
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  points->AddControlPointWorld(vtkVector3d(0, 0, 0));
  const std::string id = points->GetID();
  this->showViewMenu(points, 1, 0);
  // No events are processed between this trigger and the direct calls below, so the removal
  // request is still pending when the closing state begins.
  this->viewAction("DeleteNodeAction")->trigger();
  // While the scene closes the node is kept, and removed on the next call.
  scene()->StartState(vtkKSDLScene::BatchProcessState);
  scene()->StartState(vtkKSDLScene::CloseState);
  // Called directly instead of through the event loop, so that the call falls exactly within the
  // closing state.
  this->plugin()->removeNodesToBeDeleted();
  QVERIFY(scene()->GetNodeByID(id));
  // The states are ended in the reverse order of their start, the inner one first.
  scene()->EndState(vtkKSDLScene::CloseState);
  scene()->EndState(vtkKSDLScene::BatchProcessState);
  // The request must have survived the call that was held back, because nothing asks for the
  // removal again.
  this->plugin()->removeNodesToBeDeleted();
  QVERIFY(!scene()->GetNodeByID(id));
}

void qTarnelMarkupsModuleWidgetTest::viewMenuEditsTerminology_data()
{
  // Each row gives the dialog's return value, the one field the stub changes, and whether the node
  // is expected to take the result.
  QTest::addColumn<bool>("accept");
  QTest::addColumn<QString>("change");
  QTest::addColumn<bool>("applied");
  // The stub changes the colour here and then declines, so an edited bundle must be dropped when
  // the dialog is cancelled.
  QTest::newRow("cancelled") << false << "color" << false;
  QTest::newRow("accepted unchanged") << true << "" << false;
  QTest::newRow("only the colour flag") << true << "colorAuto" << false;
  QTest::newRow("colour") << true << "color" << true;
  QTest::newRow("name") << true << "name" << true;
  QTest::newRow("name flag") << true << "nameAuto" << true;
  QTest::newRow("entry") << true << "entry" << true;
}

void qTarnelMarkupsModuleWidgetTest::viewMenuEditsTerminology()
{
  QFETCH(bool, accept);
  QFETCH(QString, change);
  QFETCH(bool, applied);
  // An entry is a list of fields separated by bars, with codes in the form value:scheme:meaning.
  // The two entries differ in one field, liver against heart.
  const std::string liver = "Segmentation category and type - General anatomy|123037004:SCT:Anatomical Structure|"
                            "10200004:SCT:Liver|::|Anatomic codes|::|::";
  const std::string heart = "Segmentation category and type - General anatomy|123037004:SCT:Anatomical Structure|"
                            "80891009:SCT:Heart|::|Anatomic codes|::|::";
  vtkKSDLMarkupsNode* points = this->logic()->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode");
  points->SetName("P");
  points->AddControlPointWorld(vtkVector3d(0, 0, 0));
  // Name and colour get known values, so that what the dialog is offered and what is left on the
  // node can both be compared: (1, 0, 0) appears as QColor(255, 0, 0).
  points->GetMarkupsDisplayNode()->SetSelectedColor(1.0, 0.0, 0.0);
  // Only a default entry: the dialog starts from it.
  vtkTarnelTerminologiesModuleLogic::SetDefaultTerminologyEntryAsString(points, liver);
  QString shownEntry;
  QString shownName;
  QColor shownColor;
  this->plugin()->setTerminologyQuestion([&](qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle& bundle) {
    // What the dialog is offered is recorded before the change is made. The entry is serialized to
    // text, which can be compared after the bundle is gone.
    shownEntry = QString::fromStdString(
      vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(bundle.GetTerminologyEntry()));
    shownName = bundle.Name;
    shownColor = bundle.Color;
    // The row with an empty change matches none of these branches, so the bundle goes back as it
    // came.
    if (change == "color")
    {
      bundle.Color = QColor(0, 0, 255);
    }
    else if (change == "name")
    {
      bundle.Name = "Q";
    }
    else if (change == "nameAuto")
    {
      bundle.NameAutoGenerated = !bundle.NameAutoGenerated;
    }
    else if (change == "colorAuto")
    {
      bundle.ColorAutoGenerated = !bundle.ColorAutoGenerated;
    }
    else if (change == "entry")
    {
      // The new entry is read into the object the bundle already holds, so the bundle keeps its
      // entry object and gets new content.
      vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(heart, bundle.GetTerminologyEntry());
    }
    return accept;
  });
  // A missing attribute is turned into a text of its own. This avoids building a string from a
  // null pointer and keeps absent distinct from empty.
  auto attribute = [points](const char* name) {
    return QString(points->GetAttribute(name) ? points->GetAttribute(name) : "(none)");
  };
  // Both flags are read before the menu is used, because the checks below ask whether they changed
  // and not what they are.
  const QString nameFlag = attribute("Terminologies.AutoUpdateNodeName");
  const QString colorFlag = attribute("Terminologies.AutoUpdateNodeColor");
  this->showViewMenu(points, 1, 0);
  this->viewAction("editNodeTerminologyAction")->trigger();
  // The stub refers to this test's local variables, so it must not stay in the plug-in after the
  // function returns.
  this->plugin()->setTerminologyQuestion(nullptr);
  // The node has no entry of its own at this point, so the liver entry shown can only come from
  // the default set above.
  QCOMPARE(shownEntry, QString::fromStdString(liver));
  QCOMPARE(shownName, QString("P"));
  QCOMPARE(shownColor, QColor(255, 0, 0));
  // Applied: the chosen values are written; a changed colour flag alone is not.
  QCOMPARE(attribute("Terminologies.AutoUpdateNodeName") != nameFlag, applied && change == "nameAuto");
  // In the row that changes the colour flag alone nothing counts as applied, so the flag must keep
  // its old value even though the dialog was accepted.
  if (!applied)
  {
    QCOMPARE(attribute("Terminologies.AutoUpdateNodeColor"), colorFlag);
  }
  double selected[3];
  points->GetMarkupsDisplayNode()->GetSelectedColor(selected);
  QCOMPARE(vtkVector3d(selected[0], selected[1], selected[2]),
    applied && change == "color" ? vtkVector3d(0, 0, 1) : vtkVector3d(1, 0, 0));
  QCOMPARE(QString(points->GetName()), applied && change == "name" ? QString("Q") : QString("P"));
  // The default does not count as the node's own entry, so rows that are not applied end without
  // one. Applied rows write the entry along with the rest: changing just the name stores the liver
  // entry on the node.
  QCOMPARE(QString::fromStdString(vtkTarnelTerminologiesModuleLogic::GetTerminologyEntryAsString(points)),
    applied ? QString::fromStdString(change == "entry" ? heart : liver) : QString());
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared first so that it is destroyed last: the directory must exist as long as the
  // application may write to it.
  QTemporaryDir home;
  // The environment has to be set before the application is constructed, so that settings, caches
  // and temporary files go to the temporary directory and not to the user's own.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  // The path is a macro supplied by the build. It leads to the application home whose modules
  // initTestCase loads.
  qputenv("TARNEL_HOME", TARNEL_MARKUPS_FIXTURE_HOME);
  // These names select the settings file, and are set before the application object exists so that
  // no settings are read under other names.
  QCoreApplication::setOrganizationName("TarnelMarkupsPanelTest");
  QCoreApplication::setApplicationName("TarnelMarkupsPanelTest");
  // Has to run before the application object is constructed.
  qKSDLWidget::preInitializeApplication();
  // The application gets its own arguments, as argc and argv go to QtTest for options such as the
  // names of tests to run. They are arrays because the constructor takes writable strings.
  char program[] = "qTarnelMarkupsModuleWidgetTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  // Counts the three arguments without the closing nullptr. Qt keeps a reference to the count and
  // the array, so both must outlive the application.
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner block destroys the test object while the application still exists.
    qTarnelMarkupsModuleWidgetTest tester;
    // The result is 0 when all tests pass. It becomes the exit code, by which a test runner tells
    // success from failure.
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelMarkupsModuleWidgetTest.moc"
