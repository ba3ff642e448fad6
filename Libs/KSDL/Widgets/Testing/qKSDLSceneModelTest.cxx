/*
 * Checks the item model that mirrors a scene as rows, along with the plain scene widget and the
 * colour pixmap helper. Most slots add text nodes to a scene, attach a model and then change the
 * scene, a node or an item, comparing the rows through the helpers below. The order of attaching
 * matters: nodes present beforehand arrive when the model reads the scene, later ones through
 * scene events. Import, close and batch states change when rows appear, so signal spies count
 * insertions and updates as well.
 */
#include "qKSDLSceneModel.h"
#include "qKSDLSortFilterProxyModel.h"
#include "qKSDLWidget.h"
#include "qKSDLUtils.h"

#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <vtkCallbackCommand.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTextNode.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

namespace
{
// The local vtkNew gives up its reference on return, leaving the node to the scene. The returned
// pointer is therefore borrowed and good only while the scene keeps the node.
vtkKSDLNode* addText(vtkKSDLScene* scene, const char* name)
{
  vtkNew<vtkKSDLTextNode> node;
  node->SetName(name);
  return scene->AddNode(node);
}

// Collects the column 0 text of the scene item's direct children in row order. Extra items count
// as rows too, and a separator gives an empty string. Without a scene item the list is empty.
QStringList nodeRowNames(qKSDLSceneModel& model)
{
  QStringList names;
  QStandardItem* sceneItem = model.ksdlSceneItem();
  for (int row = 0; sceneItem && row < sceneItem->rowCount(); ++row)
  {
    names << sceneItem->child(row, 0)->text();
  }
  return names;
}
} // namespace

// QTest pairs a slot with the one of the same name ending in _data and runs it once per row
// defined there, so the two names must be changed together.
class qKSDLSceneModelTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void testWidgetBase();
  void testColorPixmap();
  void testDefaults();
  void testSceneRows();
  void testRoles_data();
  void testRoles();
  void testColumns();
  void testTagNameToolTipShared();
  void testExtraItems();
  void testAddRemoveModify();
  void testListenModes();
  void testIDChange();
  void testImportAndClose();
  void testPopulateInRuns_data();
  void testPopulateInRuns();
  void testLazyBatch();
  void testEditName();
  void testSceneDeleted();
  void testMimeData();
  void testParentQueries();
  void testVisibilityColumn();
};

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testWidgetBase()
{
  qKSDLWidget widget;
  QVERIFY(widget.ksdlScene() == nullptr);
  QSignalSpy spy(&widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)));
  vtkNew<vtkKSDLScene> scene;
  widget.setKSDLScene(scene);
  QCOMPARE(spy.count(), 1);
  QCOMPARE(widget.ksdlScene(), scene.GetPointer());
  // Setting the scene already held is no change and emits nothing.
  widget.setKSDLScene(scene);
  QCOMPARE(spy.count(), 1);
  // Counted while the widget holds the scene; letting go must give back exactly one reference.
  const int refs = scene->GetReferenceCount();
  widget.setKSDLScene(nullptr);
  QCOMPARE(scene->GetReferenceCount(), refs - 1);
  QCOMPARE(spy.count(), 2);
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testColorPixmap()
{
  // Without a style there is no icon size to go by, and the result is a null pixmap.
  QVERIFY(qKSDLUtils::createColorPixmap(nullptr, Qt::red).isNull());
  QStyle* style = QApplication::style();
  const QPixmap pixmap = qKSDLUtils::createColorPixmap(style, Qt::red);
  // The pixmap is 4 pixels smaller than the style's small icon: a 16 pixel icon gives a side of
  // 12, with the centre checked at (6, 6).
  const int side = style->pixelMetric(QStyle::PM_SmallIconSize) - 4;
  QCOMPARE(pixmap.size(), QSize(side, side));
  const QImage image = pixmap.toImage();
  // The colour fills the middle and black the corners, which shows the frame around it.
  QCOMPARE(QColor(image.pixel(side / 2, side / 2)), QColor(Qt::red));
  QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::black));
  QCOMPARE(QColor(image.pixel(side - 1, side - 1)), QColor(Qt::black));
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testDefaults()
{
  qKSDLSceneModel model;
  QCOMPARE(model.rowCount(), 0);
  QCOMPARE(model.columnCount(), 1);
  // testListenModes relies on this default, under which nodes aren't all observed.
  QCOMPARE(model.listenNodeModifiedEvent(), qKSDLSceneModel::OnlyVisibleNodes);
  QCOMPARE(model.lazyUpdate(), false);
  QCOMPARE(model.nameColumn(), 0);
  // A column of -1 means that the property isn't shown; only the name has a column at first, hence
  // one column in all.
  QCOMPARE(model.idColumn(), -1);
  QCOMPARE(model.extraItemColumn(), 0);
  QVERIFY(model.ksdlSceneItem() == nullptr);
  QVERIFY(!model.ksdlSceneIndex().isValid());
  // With no scene to receive anything, the model offers no drop action.
  QCOMPARE(model.supportedDropActions(), Qt::IgnoreAction);
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testSceneRows()
{
  vtkNew<vtkKSDLScene> scene;
  addText(scene, "A");
  addText(scene, "B");
  addText(scene, "C");
  qKSDLSceneModel model;
  // Counts row insertions. A rebuild would insert the rows again, so an unchanged count means that
  // none took place.
  QSignalSpy resetSpy(&model, SIGNAL(rowsInserted(QModelIndex, int, int)));
  model.setKSDLScene(scene);
  // The single top-level row is the scene item, and the three nodes are its children.
  QCOMPARE(model.rowCount(), 1);
  QStandardItem* sceneItem = model.ksdlSceneItem();
  QVERIFY(sceneItem);
  QCOMPARE(sceneItem->text(), QString("Scene"));
  QCOMPARE(sceneItem->data(qKSDLSceneModel::NodeIDRole).toString(), QString("scene"));
  // The scene item can be dropped on but not selected, edited or dragged.
  QCOMPARE(sceneItem->flags(), Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
  // The scene item carries an ID of its own, yet maps to no node.
  QVERIFY(model.ksdlNodeFromItem(sceneItem) == nullptr);
  QCOMPARE(nodeRowNames(model), QStringList({ "A", "B", "C" }));
  // Same scene again: no rebuild.
  const int inserted = resetSpy.count();
  model.setKSDLScene(scene);
  QCOMPARE(resetSpy.count(), inserted);
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testRoles_data()
{
  QTest::addColumn<int>("role");
  QTest::addColumn<QString>("expected");
  QTest::newRow("display") << int(Qt::DisplayRole) << "Text1";
  // The tool tip is the node's tag name, which the nodes of a class share, not the name given to
  // this node.
  QTest::newRow("tooltip") << int(Qt::ToolTipRole) << "Text";
  // The ID is the class name and a number, so the scene has to be a new one for the number to be
  // 1; testRoles makes one for each data row.
  QTest::newRow("id") << int(qKSDLSceneModel::NodeIDRole) << "vtkKSDLTextNode1";
}

void qKSDLSceneModelTester::testRoles()
{
  QFETCH(int, role);
  QFETCH(QString, expected);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* node = addText(scene, "Text1");
  QCOMPARE(QString(node->GetID()), QString("vtkKSDLTextNode1"));
  qKSDLSceneModel model;
  model.setKSDLScene(scene);
  const QModelIndex index = model.indexFromNode(node);
  QVERIFY(index.isValid());
  QCOMPARE(index.data(role).toString(), expected);
  // The role holds the node's address as a number. It keeps no reference, so it can be turned back
  // into a pointer only while the node lives.
  QCOMPARE(index.data(qKSDLSceneModel::NodePointerRole).toLongLong(), reinterpret_cast<qlonglong>(node));
  QCOMPARE(model.ksdlNodeFromIndex(index), node);
  QCOMPARE(model.flags(index), Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testTagNameToolTipShared()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* first = addText(scene, "A");
  qKSDLSceneModel model;
  model.setKSDLScene(scene);
  vtkKSDLNode* second = addText(scene, "B");
  vtkNew<vtkKSDLLinearTransformNode> transform;
  scene->AddNode(transform);
  // Both tips are copied into QStrings first. Copies share their buffer with the source, which is
  // what lets the constData() comparisons below tell a shared string from an equal one.
  const QString firstTip = model.itemFromNode(first)->toolTip();
  const QString secondTip = model.itemFromNode(second)->toolTip();
  QCOMPARE(firstTip, QString::fromUtf8(first->GetNodeTagName()));
  QCOMPARE(secondTip, firstTip);
  // The rows of nodes of one tag hold one string between them, the row
  // made by the scene's read and the row added later alike.
  QCOMPARE(secondTip.constData(), firstTip.constData());
  const QString transformTip = model.itemFromNode(transform)->toolTip();
  QCOMPARE(transformTip, QString::fromUtf8(transform->GetNodeTagName()));
  QVERIFY(transformTip.constData() != firstTip.constData());
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testColumns()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* node = addText(scene, "A");
  qKSDLSceneModel model;
  model.setKSDLScene(scene);
  // The column is added with the scene already attached, so the existing row must be filled in as
  // well.
  model.setIDColumn(1);
  QCOMPARE(model.columnCount(), 2);
  QCOMPARE(model.indexFromNode(node, 1).data().toString(), QString(node->GetID()));
  QCOMPARE(model.indexFromNode(node, 0).data().toString(), QString("A"));
  QCOMPARE(model.indexes(node).count(), 2);
  // Shares column 1 with the ID. Taking the ID away therefore still leaves two columns; only when
  // the check mark goes too does the count fall to 1.
  model.setCheckableColumn(1);
  model.setIDColumn(-1);
  QCOMPARE(model.columnCount(), 2);
  model.setCheckableColumn(-1);
  QCOMPARE(model.columnCount(), 1);

  model.setCheckableColumn(1);
  // Needed before SetSelected: the check mark follows the node only while the node is observed.
  model.setListenNodeModifiedEvent(qKSDLSceneModel::AllNodes);
  node->SetSelected(1);
  QStandardItem* check = model.itemFromNode(node, 1);
  QVERIFY(check->flags() & Qt::ItemIsUserCheckable);
  QCOMPARE(check->checkState(), Qt::Checked);
  // The other direction: unticking the item writes the node's selected flag.
  check->setCheckState(Qt::Unchecked);
  QCOMPARE(node->GetSelected(), 0);
  // In the column chosen here the tool tip is the node's name, in place of the tag name.
  model.setToolTipNameColumn(1);
  QCOMPARE(model.itemFromNode(node, 1)->toolTip(), QString("A"));
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testExtraItems()
{
  vtkNew<vtkKSDLScene> scene;
  addText(scene, "A");
  qKSDLSceneModel model;
  model.setKSDLScene(scene);
  QStandardItem* sceneItem = model.ksdlSceneItem();
  // Created after the scene is attached, so it counts only the rows added for extra items.
  QSignalSpy inserted(&model, SIGNAL(rowsInserted(QModelIndex, int, int)));
  model.setPreItems(QStringList() << "None", sceneItem);
  QCOMPARE(sceneItem->child(0)->text(), QString("None"));
  QCOMPARE(sceneItem->child(0)->data(qKSDLSceneModel::ExtraItemsRole).toString(), QString("None"));
  QCOMPARE(sceneItem->child(0)->flags(), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  // Extra items sit beside the node rows under the same parent, so code that walks the children
  // has to tell them apart.
  QVERIFY(!model.isANode(sceneItem->child(0)));
  QCOMPARE(inserted.count(), 1);
  // The same list again must not remove and insert the rows anew.
  model.setPreItems(QStringList() << "None", sceneItem);
  QCOMPARE(inserted.count(), 1);

  // The word "separator" makes a separator row instead of a row with that text. The second list
  // pairs its data with the items by position, so "CREATE/x" belongs to "Create".
  model.setPostItems(QStringList() << "separator"
                                   << "Create",
    sceneItem,
    QStringList() << ""
                  << "CREATE/x");
  // "None", "A", the separator and "Create".
  QCOMPARE(sceneItem->rowCount(), 4);
  QStandardItem* separator = sceneItem->child(2);
  // The separator is recognised by its accessible description; it has no text and no extra item
  // data.
  QCOMPARE(separator->data(Qt::AccessibleDescriptionRole).toString(), QString("separator"));
  QVERIFY(separator->text().isEmpty());
  QVERIFY(!separator->data(qKSDLSceneModel::ExtraItemsRole).isValid());
  // Unlike "None", this item can't be selected, only triggered as an enabled row.
  QCOMPARE(sceneItem->child(3)->flags(), Qt::ItemIsEnabled);
  // The separator is given back under the word it was made from, though its row has no text, so
  // the result can be passed to setPostItems again.
  QCOMPARE(model.postItems(sceneItem), QStringList() << "separator"
                                                     << "Create");
  QCOMPARE(model.postItemsData(sceneItem), QStringList() << ""
                                                         << "CREATE/x");

  // A node added goes between the pre and the post items.
  addText(scene, "B");
  QCOMPARE(nodeRowNames(model), QStringList({ "None", "A", "B", "", "Create" }));

  // An empty list takes the pre items away, and the first node moves up to row 0.
  model.setPreItems(QStringList(), sceneItem);
  QCOMPARE(model.preItems(sceneItem), QStringList());
  QCOMPARE(model.preItemsData(sceneItem), QStringList());
  QCOMPARE(sceneItem->child(0)->text(), QString("A"));
  // A null parent is accepted and gives an empty list.
  QVERIFY(model.preItems(nullptr).isEmpty());
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testAddRemoveModify()
{
  vtkNew<vtkKSDLScene> scene;
  qKSDLSceneModel model;
  // Set before the scene, so that each node added later is observed and its rename reaches the
  // row.
  model.setListenNodeModifiedEvent(qKSDLSceneModel::AllNodes);
  model.setKSDLScene(scene);
  vtkKSDLNode* a = addText(scene, "A");
  vtkKSDLNode* b = addText(scene, "B");
  QCOMPARE(nodeRowNames(model), QStringList({ "A", "B" }));
  a->SetName("A2");
  QCOMPARE(nodeRowNames(model), QStringList({ "A2", "B" }));
  scene->RemoveNode(a);
  QCOMPARE(nodeRowNames(model), QStringList({ "B" }));
  // With the row above gone, B moves from row 1 to row 0, and the lookup by node must give the new
  // place.
  QCOMPARE(model.indexFromNode(b).row(), 0);
  scene->RemoveNode(b);
  QCOMPARE(nodeRowNames(model), QStringList());
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testListenModes()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = addText(scene, "A");
  qKSDLSceneModel model;
  model.setKSDLScene(scene);
  // Not observed in the default mode: a rename is not mirrored.
  a->SetName("A2");
  QCOMPARE(nodeRowNames(model), QStringList({ "A" }));
  // A single node can be observed by hand, whatever the mode; from here on its renames show.
  model.observeNode(a);
  a->SetName("A3");
  QCOMPARE(nodeRowNames(model), QStringList({ "A3" }));

  // The mode applies at once to nodes already in the scene, not only to those added later.
  model.setListenNodeModifiedEvent(qKSDLSceneModel::AllNodes);
  QVERIFY(model.isObservingNode(a));
  // Ends the observation started by hand as well. The row keeps the last name it was given, "A3",
  // when the node becomes "A4".
  model.setListenNodeModifiedEvent(qKSDLSceneModel::NoNodes);
  QVERIFY(!model.isObservingNode(a));
  a->SetName("A4");
  QCOMPARE(nodeRowNames(model), QStringList({ "A3" }));
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testIDChange()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = addText(scene, "A");
  qKSDLSceneModel model;
  model.setIDColumn(1);
  model.setListenNodeModifiedEvent(qKSDLSceneModel::AllNodes);
  model.setKSDLScene(scene);
  // Rows are tied to nodes by ID, so the change must reach the items in every column and must not
  // leave an old row beside a new one.
  a->SetID("renamedID");
  QCOMPARE(QString(a->GetID()), QString("renamedID"));
  const QModelIndexList indexes = model.indexes(a);
  QCOMPARE(indexes.count(), 2);
  for (const QModelIndex& index : indexes)
  {
    QCOMPARE(index.data(qKSDLSceneModel::NodeIDRole).toString(), QString("renamedID"));
  }
  // The second index is the ID column, where the ID is also the text shown.
  QCOMPARE(indexes[1].data().toString(), QString("renamedID"));
  QCOMPARE(model.ksdlSceneItem()->rowCount(), 1);
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testImportAndClose()
{
  vtkNew<vtkKSDLScene> scene;
  addText(scene, "A");
  qKSDLSceneModel model;
  model.setKSDLScene(scene);
  QSignalSpy reset(&model, SIGNAL(rowsRemoved(QModelIndex, int, int)));

  scene->StartState(vtkKSDLScene::ImportState);
  // Added in the middle of an import, so its row has to wait for the end of the state.
  addText(scene, "B");
  QCOMPARE(nodeRowNames(model), QStringList({ "A" }));
  scene->EndState(vtkKSDLScene::ImportState);
  QCOMPARE(nodeRowNames(model), QStringList({ "A", "B" }));

  // During a close the rows stay until its end, when the model is rebuilt.
  scene->StartState(vtkKSDLScene::CloseState);
  // Node 0 is A. It leaves the scene at once, but its row doesn't, hence still two rows below.
  scene->RemoveNode(scene->GetNthNode(0));
  QCOMPARE(model.ksdlSceneItem()->rowCount(), 2);
  scene->EndState(vtkKSDLScene::CloseState);
  QCOMPARE(nodeRowNames(model), QStringList({ "B" }));

  scene->Clear();
  QCOMPARE(nodeRowNames(model), QStringList());
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testPopulateInRuns_data()
{
  QTest::addColumn<int>("idColumn");
  QTest::addColumn<int>("visibilityColumn");
  // With both set to -1 only the name column is left.
  QTest::newRow("one column") << -1 << -1;
  // Name in 0, ID in 1 and visibility in 2.
  QTest::newRow("three columns") << 1 << 2;
}

// Rebuilding the rows (here at the end of an import) inserts the node rows
// of the scene item in one go, between the extra items, every column filled;
// a proxy above the model follows.
void qKSDLSceneModelTester::testPopulateInRuns()
{
  QFETCH(int, idColumn);
  QFETCH(int, visibilityColumn);
  vtkNew<vtkKSDLScene> scene;
  qKSDLSceneModel model;
  model.setIDColumn(idColumn);
  model.setVisibilityColumn(visibilityColumn);
  model.setKSDLScene(scene);
  qKSDLSortFilterProxyModel proxy;
  proxy.setSourceModel(&model);
  QStandardItem* sceneItem = model.ksdlSceneItem();
  model.setPreItems(QStringList() << "None", sceneItem);
  model.setPostItems(QStringList() << "Create", sceneItem);
  // Used again after the import, so filling in the node rows must leave the scene row itself in
  // place, in the proxy too.
  const QModelIndex proxySceneIndex = proxy.index(0, 0);
  // The scene is still empty: these are "None" and "Create".
  QCOMPARE(proxy.rowCount(proxySceneIndex), 2);
  // Created once the extra items are in, so that it counts only node rows.
  QSignalSpy inserted(&model, SIGNAL(rowsInserted(QModelIndex, int, int)));

  const int count = 40;
  scene->StartState(vtkKSDLScene::ImportState);
  QStringList names;
  for (int i = 0; i < count; ++i)
  {
    names << QString("T%1").arg(i);
    addText(scene, qPrintable(names.last()));
  }
  QCOMPARE(inserted.count(), 0);
  scene->EndState(vtkKSDLScene::ImportState);

  // One signal for all 40 nodes; inserting them singly would give 40.
  QCOMPARE(inserted.count(), 1);
  QCOMPARE(inserted[0][0].value<QModelIndex>(), model.ksdlSceneIndex());
  // Row 0 is "None", so the run starts at 1 and ends at 1 + 40 - 1 = 40, just before "Create".
  QCOMPARE(inserted[0][1].toInt(), 1);
  QCOMPARE(inserted[0][2].toInt(), count);
  QCOMPARE(nodeRowNames(model), QStringList() << "None" << names << "Create");
  const int columns = model.columnCount();
  QCOMPARE(columns, idColumn < 0 ? 1 : 3);
  for (int i = 0; i < count; ++i)
  {
    vtkKSDLNode* node = scene->GetNthNode(i);
    for (int column = 0; column < columns; ++column)
    {
      // Node i is in row i + 1 because of the one pre item. Every column must have an item
      // carrying the node's ID, not only those with something to show.
      QStandardItem* item = sceneItem->child(1 + i, column);
      QVERIFY(item);
      QCOMPARE(item->data(qKSDLSceneModel::NodeIDRole).toString(), QString(node->GetID()));
    }
    if (idColumn > 0)
    {
      QCOMPARE(sceneItem->child(1 + i, idColumn)->text(), QString(node->GetID()));
    }
    // Inserting in one run must not upset the lookup from node to item; the default column is that
    // of the name.
    QCOMPARE(model.itemFromNode(node), sceneItem->child(1 + i, 0));
  }
  QCOMPARE(proxy.rowCount(proxySceneIndex), count + 2);
  // The proxy keeps the source order here: the last node, number 39, is in row 40 and "Create" in
  // row 41, 42 rows in all.
  QCOMPARE(proxy.ksdlNodeFromIndex(proxy.index(count, 0, proxySceneIndex)), scene->GetNthNode(count - 1));
  QCOMPARE(proxy.index(count + 1, 0, proxySceneIndex).data().toString(), QString("Create"));

  // Added one by one afterwards, as before.
  addText(scene, "Last");
  // Outside an import a single node is a single insertion, again placed before the post item.
  QCOMPARE(inserted.count(), 2);
  QCOMPARE(nodeRowNames(model).mid(count + 1), QStringList() << "Last"
                                                             << "Create");
  QCOMPARE(proxy.rowCount(proxySceneIndex), count + 3);
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testLazyBatch()
{
  vtkNew<vtkKSDLScene> scene;
  qKSDLSceneModel model;
  model.setKSDLScene(scene);
  QSignalSpy about(&model, SIGNAL(sceneAboutToBeUpdated()));
  QSignalSpy updated(&model, SIGNAL(sceneUpdated()));
  QSignalSpy inserted(&model, SIGNAL(rowsInserted(QModelIndex, int, int)));

  // Without lazy update a batch is mirrored node by node and emits nothing.
  scene->StartState(vtkKSDLScene::BatchProcessState);
  addText(scene, "A");
  // The row is there before the batch ends.
  QCOMPARE(inserted.count(), 1);
  scene->EndState(vtkKSDLScene::BatchProcessState);
  QCOMPARE(about.count(), 0);
  QCOMPARE(updated.count(), 0);

  // From here on the model holds changes back during a batch and brackets them with its two update
  // signals.
  model.setLazyUpdate(true);
  inserted.clear();
  scene->StartState(vtkKSDLScene::BatchProcessState);
  // Emitted when the batch starts, before any node is added, so that views can prepare.
  QCOMPARE(about.count(), 1);
  for (int i = 0; i < 10; ++i)
  {
    addText(scene, "N");
  }
  QCOMPARE(inserted.count(), 0);
  QCOMPARE(updated.count(), 0);
  scene->EndState(vtkKSDLScene::BatchProcessState);
  QCOMPARE(updated.count(), 1);
  // A from the first batch and ten from the second. The equal names don't matter, since the nodes
  // have different IDs.
  QCOMPARE(model.ksdlSceneItem()->rowCount(), 11);
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testEditName()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = addText(scene, "A");
  qKSDLSceneModel model;
  model.setListenNodeModifiedEvent(qKSDLSceneModel::AllNodes);
  model.setKSDLScene(scene);
  const vtkMTimeType before = a->GetMTime();
  int modifiedCount = 0;
  vtkNew<vtkCallbackCommand> counter;
  // The count goes through the client data, because a lambda must have no captures to be passed as
  // a plain callback pointer.
  counter->SetClientData(&modifiedCount);
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  a->AddObserver(vtkCommand::ModifiedEvent, counter);
  // Changing the item's text is what an edit in a view comes to; the model writes it to the node's
  // name.
  model.itemFromNode(a)->setText("Edited");
  QCOMPARE(QString(a->GetName()), QString("Edited"));
  // The node is observed, so its change comes back to the model. One event shows that the item's
  // update isn't written to the node a second time.
  QCOMPARE(modifiedCount, 1);
  QVERIFY(a->GetMTime() > before);
  QCOMPARE(model.itemFromNode(a)->text(), QString("Edited"));
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testSceneDeleted()
{
  // Declared outside the block, so that it outlives the scene.
  qKSDLSceneModel model;
  {
    vtkNew<vtkKSDLScene> scene;
    addText(scene, "A");
    model.setKSDLScene(scene);
    QCOMPARE(model.rowCount(), 1);
  }
  // The model doesn't keep the scene alive. When the last reference goes at the end of the block,
  // the model drops its pointer and its rows, the scene row included.
  QVERIFY(model.ksdlScene() == nullptr);
  QCOMPARE(model.rowCount(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testMimeData()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = addText(scene, "A");
  qKSDLSceneModel model;
  model.setIDColumn(1);
  model.setKSDLScene(scene);
  // Nothing to encode gives null, not an empty object.
  QVERIFY(model.mimeData(QModelIndexList()) == nullptr);
  // The caller owns the result and has to delete it. The two indexes are the name and ID cells of
  // the same row.
  QScopedPointer<QMimeData> data(
    model.mimeData(QModelIndexList() << model.indexFromNode(a, 0) << model.indexFromNode(a, 1)));
  QVERIFY(data);
  // Decoding into a scratch model gives the row once with both columns.
  QStandardItemModel scratch;
  // Set before the drop, so that there is a column for the ID; the text in column 1 is what the
  // last comparison reads.
  scratch.setColumnCount(2);
  QVERIFY(scratch.dropMimeData(data.get(), Qt::CopyAction, 0, 0, QModelIndex()));
  QCOMPARE(scratch.rowCount(), 1);
  QCOMPARE(scratch.index(0, 1).data().toString(), QString(a->GetID()));
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testParentQueries()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = addText(scene, "A");
  vtkKSDLNode* b = addText(scene, "B");
  qKSDLSceneModel model;
  model.setKSDLScene(scene);
  // A node passes as its own parent and as affiliated with itself, so callers that mean a true
  // parent must rule out equality first.
  QVERIFY(model.isParentNode(a, a));
  QVERIFY(!model.isParentNode(nullptr, a));
  QVERIFY(model.isAffiliatedNode(a, a));
  QVERIFY(!model.isAffiliatedNode(a, b));
  // The position is counted from 0 in the order of adding; a null node gives -1.
  QCOMPARE(model.nodeIndex(b), 1);
  QCOMPARE(model.nodeIndex(nullptr), -1);
}

//-----------------------------------------------------------------------------
void qKSDLSceneModelTester::testVisibilityColumn()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* text = addText(scene, "A");
  qKSDLSceneModel model;
  model.setVisibilityColumn(1);
  model.setKSDLScene(scene);
  // The text node has no visibility to show, marked by -1, and so the cell gets no icon.
  QCOMPARE(model.indexFromNode(text, 1).data(qKSDLSceneModel::VisibilityRole).toInt(), -1);
  QVERIFY(!model.indexFromNode(text, 1).data(Qt::DecorationRole).isValid());
}

//-----------------------------------------------------------------------------
int runSceneModelTest(int argc, char** argv)
{
  // qExec gives 0 when all slots pass and another value otherwise, which is passed on to the
  // caller.
  qKSDLSceneModelTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLSceneModelTest.moc"
