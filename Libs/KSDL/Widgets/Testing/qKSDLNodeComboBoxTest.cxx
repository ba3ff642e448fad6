/*
 * Checks the node combo box and the classes around it: the proxy that filters its nodes, the
 * factory that creates them, the variant with check boxes and the scene factory widget. A typical
 * slot fills a fresh scene with addNode, sets the node types, connects the scene and reads rows
 * and signals back. Where a spy is created matters: before setKSDLScene it records the first
 * selection, after it only later changes. The actions listed below the nodes are reached through
 * postTexts and postIndex, and ScriptedComboBox answers the name dialog.
 */
#include "qKSDLCheckableNodeComboBox.h"
#include "qKSDLNodeComboBox.h"
#include "qKSDLNodeFactory.h"
#include "qKSDLSceneFactoryWidget.h"
#include "qKSDLSceneModel.h"
#include "qKSDLSortFilterProxyModel.h"

#include <ctkComboBox.h>

#include <QAction>
#include <QComboBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardItem>
#include <QTest>

#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTextNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkNew.h>

// Lets a QVariant hold these pointers, so value<vtkKSDLNode*>() can read them from the arguments a
// QSignalSpy has recorded. It has to stand before the first such use, outside any namespace.
Q_DECLARE_METATYPE(vtkKSDLNode*)
Q_DECLARE_METATYPE(vtkKSDLScene*)

namespace
{
// The scene keeps the node, so callers use the plain pointer and do not delete it.
vtkKSDLNode* addNode(vtkKSDLScene* scene, const char* className, const char* name)
{
  vtkKSDLNode* node = scene->AddNewNodeByClass(className, name);
  return node;
}

/// Answers the name dialog without a modal loop.
class ScriptedComboBox : public qKSDLNodeComboBox
{
public:
  using qKSDLNodeComboBox::qKSDLNodeComboBox;
  // The name the dialog will "return"; set it before the action is activated.
  QString Answer;
  // Stands for the button pressed: false means the dialog was cancelled.
  bool Accept = true;
  // The titles of all dialogs asked for so far, the latest one last.
  QStringList Titles;
  using qKSDLNodeComboBox::activateExtraItem;

protected:
  // Takes the place of the dialog for both "Create new ... as..." and rename. The ok pointer is
  // written without a check, so it must not be null.
  QString getNameFromDialog(const QString& title, const QString& text, bool* ok) override
  {
    Q_UNUSED(text);
    this->Titles << title;
    *ok = this->Accept;
    return this->Answer;
  }
};

// The action entries belong to the scene item and follow its node rows. The list is empty when no
// action is enabled.
QStringList postTexts(qKSDLNodeComboBox& combo)
{
  qKSDLSceneModel* model = combo.sceneModel();
  return model->postItems(model->ksdlSceneItem());
}

// Finds an entry by the start of its data, not by its text. Row 0 at the top is the scene item,
// whose children are the nodes and the extra entries. The first match wins: "CREATE/" finds
// "CREATE/Memo" but not a key starting with "CREATE_AS/". Without a match the index is invalid.
QModelIndex postIndex(qKSDLNodeComboBox& combo, const QString& dataPrefix)
{
  QAbstractItemModel* model = combo.model();
  const QModelIndex root = model->index(0, 0);
  for (int row = 0; row < model->rowCount(root); ++row)
  {
    const QModelIndex index = model->index(row, 0, root);
    // A row without data in this role gives an empty string, which does not start with the prefix
    // and is passed over.
    if (index.data(qKSDLSceneModel::ExtraItemsRole).toString().startsWith(dataPrefix))
    {
      return index;
    }
  }
  return QModelIndex();
}
} // namespace

// A slot whose name ends in _data is not run as a test. It fills the table for the slot of the
// same name, which then runs once per row.
class qKSDLNodeComboBoxTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void testDefaults();
  void testFilterByClass_data();
  void testFilterByClass();
  void testProxyRules();
  void testAttributeFilter();
  void testNoneEntry();
  void testActionEntries();
  void testRequestedNodeBeforeScene_data();
  void testRequestedNodeBeforeScene();
  void testSceneWithoutRequest_data();
  void testSceneWithoutRequest();
  void testCurrentNodeSignals();
  void testRemoveCurrentNode();
  void testAddNode();
  void testCreateAsAndRename();
  void testEditCurrentNode();
  void testUserActions();
  void testActionClashMessages_data();
  void testActionClashMessages();
  void testRequestedNodeWithoutID();
  void testNodeFromIndexAndCount();
  void testNothingListedWithoutNodeTypes();
  void testNodeFactory();
  void testCheckable();
  void testCheckedAndUncheckedOfManyNodes();
  void testSceneFactoryWidget();
};

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testDefaults()
{
  qKSDLNodeComboBox combo;
  // Without a scene the combo box is disabled and lists nothing.
  QVERIFY(!combo.isEnabled());
  QCOMPARE(combo.noneEnabled(), false);
  QCOMPARE(combo.addEnabled(), true);
  QCOMPARE(combo.removeEnabled(), true);
  QCOMPARE(combo.editEnabled(), false);
  QCOMPARE(combo.renameEnabled(), false);
  QCOMPARE(combo.interactionNodeSingletonTag(), QString("Singleton"));
  QCOMPARE(combo.noneDisplay(), QString("None"));
  QCOMPARE(combo.nodeCount(), 0);
  QVERIFY(combo.currentNode() == nullptr);
  QVERIFY(combo.sortFilterProxyModel());
  // By default the scene model is the root itself, with no other model in between.
  QCOMPARE(combo.rootModel(), combo.sceneModel());
  // A type without a label of its own is called "node".
  QCOMPARE(combo.nodeTypeLabel("vtkKSDLTextNode"), QString("node"));
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testFilterByClass_data()
{
  QTest::addColumn<QStringList>("nodeTypes");
  QTest::addColumn<bool>("showChildNodeTypes");
  QTest::addColumn<int>("expectedCount");
  // The counts refer to the scene built in testFilterByClass: two text nodes, one transform and
  // one linear transform.
  QTest::newRow("text") << QStringList({ "vtkKSDLTextNode" }) << true << 2;
  // The linear transform derives from the transform class, so it is listed too. The next row turns
  // child types off and only the exact class is left.
  QTest::newRow("transform base with children") << QStringList({ "vtkKSDLTransformNode" }) << true << 2;
  QTest::newRow("transform base without children") << QStringList({ "vtkKSDLTransformNode" }) << false << 1;
  // The types add up: two text nodes and one linear transform.
  QTest::newRow("two types") << QStringList({ "vtkKSDLTextNode", "vtkKSDLLinearTransformNode" }) << true << 3;
  // If the empty string were kept, it could act as a type of its own; it is dropped, and two text
  // nodes remain.
  QTest::newRow("empty strings removed") << QStringList({ "", "vtkKSDLTextNode" }) << true << 2;
  // An unknown class matches nothing; it does not switch the filter off.
  QTest::newRow("unknown") << QStringList({ "vtkNoSuchNode" }) << true << 0;
}

void qKSDLNodeComboBoxTester::testFilterByClass()
{
  QFETCH(QStringList, nodeTypes);
  QFETCH(bool, showChildNodeTypes);
  QFETCH(int, expectedCount);
  vtkNew<vtkKSDLScene> scene;
  addNode(scene, "vtkKSDLTextNode", "T1");
  addNode(scene, "vtkKSDLTextNode", "T2");
  addNode(scene, "vtkKSDLTransformNode", "G");
  addNode(scene, "vtkKSDLLinearTransformNode", "L");
  qKSDLNodeComboBox combo;
  combo.setNodeTypes(nodeTypes);
  combo.setShowChildNodeTypes(showChildNodeTypes);
  combo.setKSDLScene(scene);
  QVERIFY(combo.isEnabled());
  QCOMPARE(combo.nodeCount(), expectedCount);
  QVERIFY(!combo.nodeTypes().contains(QString()));
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testProxyRules()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = addNode(scene, "vtkKSDLTextNode", "A");
  vtkKSDLNode* b = addNode(scene, "vtkKSDLTextNode", "B");
  // Of the two nodes only this one is hidden, so a count of 2 below means that hidden nodes are
  // shown.
  b->SetHideFromEditors(1);
  qKSDLSceneModel model;
  model.setKSDLScene(scene);
  qKSDLSortFilterProxyModel proxy;
  proxy.setSourceModel(&model);
  // A plain QModelIndex is only good while the proxy keeps its rows as they are. After the filter
  // type changes, the index is therefore fetched again for each count.
  const QModelIndex sceneIndex = proxy.ksdlSceneIndex();
  QVERIFY(sceneIndex.isValid());
  QCOMPARE(proxy.rowCount(sceneIndex), 1);
  proxy.setShowHidden(true);
  QCOMPARE(proxy.rowCount(sceneIndex), 2);
  proxy.setShowHidden(false);
  // The second way to show hidden nodes, for the listed classes only. The general flag is off
  // again, so the count of 2 comes from the type.
  proxy.setShowHiddenForTypes(QStringList() << "vtkKSDLTextNode");
  QCOMPARE(proxy.rowCount(sceneIndex), 2);
  proxy.setShowHiddenForTypes(QStringList());
  proxy.setHideAll(true);
  QCOMPARE(proxy.rowCount(proxy.ksdlSceneIndex()), 0);
  proxy.setShowAll(false); // nothing: not ShowAll
  // setShowAll(false) ends the ShowAll mode only; it does not leave HideAll.
  QCOMPARE(proxy.filterType(), qKSDLSortFilterProxyModel::HideAll);
  proxy.setShowAll(true);
  // ShowAll passes over the filters, the hidden flag included.
  QCOMPARE(proxy.rowCount(proxy.ksdlSceneIndex()), 2);
  // The ID and type lists below count only in this mode.
  proxy.setFilterType(qKSDLSortFilterProxyModel::UseFilters);
  // Hidden IDs win over visible IDs; visible IDs win over node types.
  proxy.setNodeTypes(QStringList() << "vtkKSDLTransformNode");
  // Both nodes are text nodes, so the transform type lets none through.
  QCOMPARE(proxy.rowCount(proxy.ksdlSceneIndex()), 0);
  proxy.setVisibleNodeIDs(QStringList() << a->GetID());
  // The listed ID brings its node back although its type still does not match.
  QCOMPARE(proxy.rowCount(proxy.ksdlSceneIndex()), 1);
  proxy.setHiddenNodeIDs(QStringList() << a->GetID());
  // The same node is now in both lists, and the hidden list decides.
  QCOMPARE(proxy.rowCount(proxy.ksdlSceneIndex()), 0);
  // All three lists are emptied, so the counts that follow depend only on the affiliation rule and
  // the hidden flag.
  proxy.setHiddenNodeIDs(QStringList());
  proxy.setVisibleNodeIDs(QStringList());
  proxy.setNodeTypes(QStringList());
  // Unaffiliated with a node that is not there: every node row hidden.
  proxy.setHideNodesUnaffiliatedWithNodeID("missing");
  QCOMPARE(proxy.rowCount(proxy.ksdlSceneIndex()), 0);
  proxy.setHideNodesUnaffiliatedWithNodeID(a->GetID());
  // A node counts as affiliated with itself, so it stays visible.
  QCOMPARE(proxy.rowCount(proxy.ksdlSceneIndex()), 1);
  QCOMPARE(proxy.ksdlNodeFromIndex(proxy.index(0, 0, proxy.ksdlSceneIndex())), a);
  // The mapping is checked both ways, from row to node and from node to row.
  QCOMPARE(proxy.indexFromKSDLNode(a), proxy.index(0, 0, proxy.ksdlSceneIndex()));
  // The proxy asks the model to observe the nodes it shows.
  a->SetName("A2");
  QCOMPARE(proxy.index(0, 0, proxy.ksdlSceneIndex()).data().toString(), QString("A2"));
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testAttributeFilter()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = addNode(scene, "vtkKSDLTextNode", "A");
  vtkKSDLNode* b = addNode(scene, "vtkKSDLTextNode", "B");
  a->SetAttribute("Kind", "x");
  qKSDLNodeComboBox combo;
  combo.addAttribute("vtkKSDLTextNode", "Kind", "x"); // not listed yet: ignored by the proxy
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  combo.setKSDLScene(scene);
  // The attribute given before its node type has no effect, so both nodes are listed.
  QCOMPARE(combo.nodeCount(), 2);
  // Given again now that the type is known, it takes effect at once: only the node with "Kind" set
  // to "x" remains.
  combo.addAttribute("vtkKSDLTextNode", "Kind", "x");
  QCOMPARE(combo.nodeCount(), 1);
  QCOMPARE(combo.nodeFromIndex(0), a);
  QCOMPARE(combo.sortFilterProxyModel()->attributeFilter("vtkKSDLTextNode", "Kind").toString(), QString("x"));
  // A node that gains the attribute is shown through its modified event.
  b->SetAttribute("Kind", "x");
  QCOMPARE(combo.nodeCount(), 2);
  // Null value: existence is enough.
  combo.addAttribute("vtkKSDLTextNode", "Kind");
  b->SetAttribute("Kind", "y");
  // The other node has "y" now and stays, since any value will do.
  QCOMPARE(combo.nodeCount(), 2);
  b->RemoveAttribute("Kind");
  // Losing the attribute hides the node again, through the same event that showed it.
  QCOMPARE(combo.nodeCount(), 1);
  // The factory sets the attribute on created nodes.
  vtkKSDLNode* created = combo.addNode("vtkKSDLTextNode");
  QVERIFY(created);
  // Only the presence is checked, because the filter in force names no value.
  QVERIFY(created->GetAttribute("Kind"));
  combo.removeAttribute("vtkKSDLTextNode", "Kind");
  // Without the filter all text nodes are back: the first two and the created one.
  QCOMPARE(combo.nodeCount(), 3);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testNoneEntry()
{
  vtkNew<vtkKSDLScene> scene;
  addNode(scene, "vtkKSDLTransformNode", "G");
  qKSDLNodeComboBox combo;
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  combo.setNoneEnabled(true);
  combo.setKSDLScene(scene);
  QCOMPARE(combo.nodeCount(), 0);
  // Nodes are counted without the none entry, so with no text node in the scene there is no node
  // 0, although row 0 of the inner combo box exists.
  QVERIFY(combo.nodeFromIndex(0) == nullptr);
  QCOMPARE(combo.comboBox()->itemText(0), QString("None"));
  QCOMPARE(combo.comboBox()->currentIndex(), 0);
  combo.setNoneDisplay("Nothing");
  QCOMPARE(combo.comboBox()->itemText(0), QString("Nothing"));
  QSignalSpy activated(&combo, SIGNAL(nodeActivated(vtkKSDLNode*)));
  // Emits the signal of the inner combo box directly, as if the user had picked row 0.
  combo.comboBox()->activated(0);
  QCOMPARE(activated.count(), 1);
  // Picking the none entry is reported as well, with a null node.
  QVERIFY(activated.at(0).at(0).value<vtkKSDLNode*>() == nullptr);
  vtkKSDLNode* t = addNode(scene, "vtkKSDLTextNode", "T");
  QCOMPARE(combo.nodeCount(), 1);
  // Node index 0 is row 1 of the inner combo box here, because "None" takes row 0.
  QCOMPARE(combo.nodeFromIndex(0), t);
  // One past the last node is out of range and selects the none entry, which is row 0.
  combo.setCurrentNodeIndex(combo.nodeCount());
  QCOMPARE(combo.comboBox()->currentIndex(), 0);
  combo.setNoneEnabled(false);
  combo.setCurrentNodeIndex(-1);
  // With no none entry to fall back on, -1 clears the selection.
  QCOMPARE(combo.comboBox()->currentIndex(), -1);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testActionEntries()
{
  vtkNew<vtkKSDLScene> scene;
  qKSDLNodeComboBox combo;
  // The order of the types is the order of the create entries and decides whose label the default
  // text uses.
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode"
                                   << "vtkKSDLTransformNode");
  combo.setRenameEnabled(true);
  combo.setKSDLScene(scene);
  // The labels are read from the combo box, so the expected texts hold whatever the defaults are
  // for these classes.
  const QString first = combo.nodeTypeLabel("vtkKSDLTextNode");
  const QString second = combo.nodeTypeLabel("vtkKSDLTransformNode");
  // The fixed order: a separator, the actions on the current node, two create entries per type,
  // and the delete entry last. Edit is off by default and so is missing.
  QCOMPARE(postTexts(combo),
    QStringList({ "separator", "Rename current node", "Create new " + first, "Create new " + first + " as...",
      "Create new " + second, "Create new " + second + " as...", "Delete current node" }));
  QCOMPARE(qobject_cast<ctkComboBox*>(combo.comboBox())->defaultText(), "Select a " + first);
  combo.setNodeTypeLabel("Memo", "vtkKSDLTextNode");
  // Position 2 comes after the separator and the rename entry, so it is the first create entry.
  // The new label shows without the scene being set again.
  QCOMPARE(postTexts(combo)[2], QString("Create new Memo"));
  qKSDLSceneModel* model = combo.sceneModel();
  // The data of a create entry is its key followed by the label of the type, so it changes along
  // with the label.
  QCOMPARE(model->postItemsData(model->ksdlSceneItem())[2], QString("CREATE/Memo"));

  combo.setAddEnabled(false);
  combo.setRemoveEnabled(false);
  combo.setRenameEnabled(false);
  // With the last action gone the separator goes too.
  QCOMPARE(postTexts(combo), QStringList());
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testRequestedNodeBeforeScene_data()
{
  QTest::addColumn<bool>("noneEnabled");
  QTest::addColumn<bool>("requestByID");
  // The four rows cross the two ways to make a request with the none entry on and off; the outcome
  // has to be the same.
  QTest::newRow("by ID") << false << true;
  QTest::newRow("by node") << false << false;
  QTest::newRow("by ID, none entry") << true << true;
  QTest::newRow("by node, none entry") << true << false;
}

// There is no row to select before the scene comes, so the combo box has to remember the request
// and carry it out in setKSDLScene.
void qKSDLNodeComboBoxTester::testRequestedNodeBeforeScene()
{
  QFETCH(bool, noneEnabled);
  QFETCH(bool, requestByID);
  vtkNew<vtkKSDLScene> scene;
  addNode(scene, "vtkKSDLTextNode", "A");
  vtkKSDLNode* b = addNode(scene, "vtkKSDLTextNode", "B");
  qKSDLNodeComboBox combo;
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  combo.setNoneEnabled(noneEnabled);
  if (requestByID)
  {
    combo.setCurrentNodeID(b->GetID());
  }
  else
  {
    combo.setCurrentNode(b);
  }
  // The spies exist before the scene is set, so a passing selection of the first node or of
  // nothing would show up as an extra signal.
  QSignalSpy changed(&combo, SIGNAL(currentNodeChanged(vtkKSDLNode*)));
  QSignalSpy valid(&combo, SIGNAL(currentNodeChanged(bool)));
  QSignalSpy changedID(&combo, SIGNAL(currentNodeIDChanged(QString)));
  combo.setKSDLScene(scene);
  // The requested node is reported once, and nothing before it.
  QCOMPARE(combo.currentNode(), b);
  QCOMPARE(changed.count(), 1);
  QCOMPARE(changed.at(0).at(0).value<vtkKSDLNode*>(), b);
  QCOMPARE(valid.count(), 1);
  QCOMPARE(valid.at(0).at(0).toBool(), true);
  QCOMPARE(changedID.count(), 1);
  QCOMPARE(changedID.at(0).at(0).toString(), QString::fromUtf8(b->GetID()));

  // Another scene: the node with the same ID is selected, and reported once.
  vtkNew<vtkKSDLScene> other;
  addNode(other, "vtkKSDLTextNode", "A'");
  // The second scene is filled with the same classes in the same order, so its second text node
  // gets the same ID as the node selected before.
  vtkKSDLNode* b2 = addNode(other, "vtkKSDLTextNode", "B'");
  changed.clear();
  combo.setKSDLScene(other);
  QCOMPARE(combo.currentNode(), b2);
  QCOMPARE(changed.count(), 1);
  QCOMPARE(changed.at(0).at(0).value<vtkKSDLNode*>(), b2);

  // No scene: the selection goes, reported once.
  changed.clear();
  combo.setKSDLScene(nullptr);
  QVERIFY(!combo.isEnabled());
  QCOMPARE(combo.nodeCount(), 0);
  QCOMPARE(changed.count(), 1);
  QVERIFY(!changed.at(0).at(0).value<vtkKSDLNode*>());
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testSceneWithoutRequest_data()
{
  QTest::addColumn<bool>("noneEnabled");
  QTest::newRow("without none entry") << false;
  QTest::newRow("with none entry") << true;
}

void qKSDLNodeComboBoxTester::testSceneWithoutRequest()
{
  QFETCH(bool, noneEnabled);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = addNode(scene, "vtkKSDLTextNode", "A");
  addNode(scene, "vtkKSDLTextNode", "B");
  qKSDLNodeComboBox combo;
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  combo.setNoneEnabled(noneEnabled);
  QSignalSpy changed(&combo, SIGNAL(currentNodeChanged(vtkKSDLNode*)));
  combo.setKSDLScene(scene);
  // Without a request the none entry stays current when shown (nothing
  // changed, nothing reported); otherwise the first node is selected and
  // reported once.
  vtkKSDLNode* expected = noneEnabled ? nullptr : a;
  QCOMPARE(combo.currentNode(), expected);
  // Row 0 in both cases: the none entry if there is one, otherwise the first node.
  QCOMPARE(combo.comboBox()->currentIndex(), 0);
  QCOMPARE(changed.count(), noneEnabled ? 0 : 1);
  if (!noneEnabled)
  {
    QCOMPARE(changed.at(0).at(0).value<vtkKSDLNode*>(), a);
  }
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testCurrentNodeSignals()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = addNode(scene, "vtkKSDLTextNode", "A");
  vtkKSDLNode* b = addNode(scene, "vtkKSDLTextNode", "B");
  qKSDLNodeComboBox combo;
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  combo.setKSDLScene(scene);
  // Created after setKSDLScene, which has already selected the first node, so the counts start
  // with the explicit change below.
  QSignalSpy changed(&combo, SIGNAL(currentNodeChanged(vtkKSDLNode*)));
  QSignalSpy valid(&combo, SIGNAL(currentNodeChanged(bool)));
  QSignalSpy idChanged(&combo, SIGNAL(currentNodeIDChanged(QString)));
  combo.setCurrentNode(b);
  QCOMPARE(combo.currentNode(), b);
  // The node, its validity and its ID are three separate signals for one change.
  QCOMPARE(combo.currentNodeID(), QString(b->GetID()));
  QCOMPARE(changed.count(), 1);
  QCOMPARE(valid.at(0).at(0).toBool(), true);
  QCOMPARE(idChanged.at(0).at(0).toString(), QString(b->GetID()));
  // Renaming the current node reports it again.
  b->SetName("B2");
  QCOMPARE(changed.count(), 2);
  QCOMPARE(changed.at(1).at(0).value<vtkKSDLNode*>(), b);
  combo.setCurrentNode(static_cast<vtkKSDLNode*>(nullptr));
  QVERIFY(combo.currentNode() == nullptr);
  // The bool overload tells whether there is a current node.
  QCOMPARE(valid.last().at(0).toBool(), false);
  // Clearing the selection removes nothing from the list.
  QCOMPARE(combo.nodes(), QList<vtkKSDLNode*>({ a, b }));
  // An action entry made current moves to the last node.
  combo.comboBox()->setCurrentIndex(combo.comboBox()->count() - 1);
  // The rows are the two nodes, a separator, two create entries and the delete entry. The last row
  // is therefore the delete entry, which cannot stay current, and the second node is the nearest
  // one above it.
  QCOMPARE(combo.currentNode(), b);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testRemoveCurrentNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = addNode(scene, "vtkKSDLTextNode", "A");
  vtkKSDLNode* b = addNode(scene, "vtkKSDLTextNode", "B");
  qKSDLNodeComboBox combo;
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  combo.setKSDLScene(scene);
  combo.setCurrentNode(a);
  // This signal comes while the node is being removed, so a receiver learns which node is going.
  QSignalSpy aboutToBeRemoved(&combo, SIGNAL(nodeAboutToBeRemoved(vtkKSDLNode*)));
  QSignalSpy changed(&combo, SIGNAL(currentNodeChanged(vtkKSDLNode*)));
  combo.removeCurrentNode();
  QCOMPARE(aboutToBeRemoved.count(), 1);
  // The next node takes over when the current one goes.
  QCOMPARE(combo.currentNode(), b);
  // The number of signals on the way is left open; only the last one has to name the new current
  // node.
  QVERIFY(changed.count() >= 1);
  QCOMPARE(changed.last().at(0).value<vtkKSDLNode*>(), b);
  combo.removeCurrentNode();
  // With the last node removed nothing is left to select.
  QVERIFY(combo.currentNode() == nullptr);
  combo.removeCurrentNode(); // no current node: nothing happens
  combo.setKSDLScene(nullptr);
  combo.removeCurrentNode(); // no scene: nothing happens
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testAddNode()
{
  vtkNew<vtkKSDLScene> scene;
  ScriptedComboBox combo;
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  combo.setKSDLScene(scene);
  QSignalSpy added(&combo, SIGNAL(nodeAdded(vtkKSDLNode*)));
  QSignalSpy byUser(&combo, SIGNAL(nodeAddedByUser(vtkKSDLNode*)));
  QSignalSpy byAction(&combo, SIGNAL(nodeAddedByUserAction(vtkKSDLNode*)));
  // The expected warning is announced before the call. QTest fails the slot if it never comes, so
  // the exact text is checked too.
  QTest::ignoreMessage(QtWarningMsg,
    "qKSDLNodeComboBox::addNode() attempted with node type vtkKSDLTransformNode, which is not among the allowed node types");
  QVERIFY(combo.addNode("vtkKSDLTransformNode") == nullptr);
  // Applies to addNode() called from code; the create entry further down selects its node all the
  // same.
  combo.setSelectNodeUponCreation(false);
  vtkKSDLNode* n1 = combo.addNode("vtkKSDLTextNode");
  QVERIFY(n1);
  QCOMPARE(added.count(), 1);
  QCOMPARE(byUser.count(), 1);
  // The node should not be made current, unless it is the only one, in which case the combo box
  // may have selected it by itself.
  QVERIFY(combo.currentNode() != n1 || combo.nodeCount() == 1);
  // The create entry always selects the new node.
  const QModelIndex create = postIndex(combo, "CREATE/");
  QVERIFY(create.isValid());
  combo.activateExtraItem(create);
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLTextNode"), 2);
  // The call to addNode() above did not emit this signal; only the menu entry does.
  QCOMPARE(byAction.count(), 1);
  QCOMPARE(combo.currentNode(), byAction.at(0).at(0).value<vtkKSDLNode*>());
  // The create entry has moved the selection away from the node added first.
  QVERIFY(combo.currentNode() != n1);
  combo.setBaseName("Note");
  QCOMPARE(combo.baseName(), QString("Note"));
  vtkKSDLNode* n3 = combo.addNode();
  // No other node has this name yet, so the base name is used as it is.
  QCOMPARE(QString(n3->GetName()), QString("Note"));
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testCreateAsAndRename()
{
  vtkNew<vtkKSDLScene> scene;
  ScriptedComboBox combo;
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  combo.setRenameEnabled(true);
  combo.setNodeTypeLabel("Text", "vtkKSDLTextNode");
  combo.setKSDLScene(scene);
  combo.Answer = "Typed";
  combo.activateExtraItem(postIndex(combo, "CREATE_AS/"));
  // The title names the label of the type but leaves out the "as..." of the entry.
  QCOMPARE(combo.Titles.last(), QString("Create new Text"));
  QVERIFY(combo.currentNode());
  QCOMPARE(QString(combo.currentNode()->GetName()), QString("Typed"));
  // Cancelled: nothing.
  combo.Accept = false;
  combo.activateExtraItem(postIndex(combo, "CREATE_AS/"));
  // The one node is "Typed"; the cancelled dialog has added none.
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLTextNode"), 1);
  // Rename, also to the same name.
  combo.Accept = true;
  QSignalSpy renamed(&combo, SIGNAL(currentNodeRenamed(QString)));
  combo.Answer = "Renamed";
  combo.activateExtraItem(postIndex(combo, "RENAME/"));
  QCOMPARE(combo.Titles.last(), QString("Rename Text"));
  QCOMPARE(QString(combo.currentNode()->GetName()), QString("Renamed"));
  // The answer is still "Renamed", so the name does not change, yet the signal is sent a second
  // time.
  combo.renameCurrentNode();
  QCOMPARE(renamed.count(), 2);
  combo.Answer = "";
  combo.renameCurrentNode();
  // An empty name is refused even though the dialog was accepted, so the count stays at 2.
  QCOMPARE(renamed.count(), 2);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testEditCurrentNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = addNode(scene, "vtkKSDLTextNode", "A");
  qKSDLNodeComboBox combo;
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  combo.setKSDLScene(scene);
  combo.setCurrentNode(a);
  QSignalSpy edited(&combo, SIGNAL(nodeAboutToBeEdited(vtkKSDLNode*)));
  vtkKSDLInteractionNode* interaction =
    vtkKSDLInteractionNode::SafeDownCast(scene->GetSingletonNode("Singleton", "vtkKSDLInteractionNode"));
  // A scene may lack the interaction node under this tag. The full path is checked only when it is
  // there.
  if (interaction)
  {
    combo.editCurrentNode();
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).value<vtkKSDLNode*>(), a);
  }
  combo.setInteractionNodeSingletonTag("NoSuchTag");
  // Only part of the message is matched, so its beginning is left open.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: interaction node not found with singleton tag"));
  combo.editCurrentNode();
  // The signal is sent before the lookup can fail, so this call counts as well: the second one
  // with an interaction node, otherwise the first.
  QCOMPARE(edited.count(), interaction ? 2 : 1);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testUserActions()
{
  vtkNew<vtkKSDLScene> scene;
  ScriptedComboBox combo;
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  combo.setKSDLScene(scene);
  // The actions are declared after the combo box and so destroyed before it. Each one leaves its
  // parent as it goes, and the combo box does not try to delete an object on the stack.
  QAction first("Do it", &combo);
  QAction second("Do it again", &combo);
  QAction clash("x", &combo);
  // The clash is found through the data, as the text "x" is harmless.
  clash.setData("CREATE/x");
  QSignalSpy firstTriggered(&first, SIGNAL(triggered()));
  QSignalSpy secondTriggered(&second, SIGNAL(triggered()));
  combo.addMenuAction(&first);
  combo.addMenuAction(&second);
  combo.addMenuAction(&first); // duplicate text: refused
  combo.addMenuAction(&clash); // matches the enabled create entry: refused
  // The user actions come last, in the order they were added. The two refused ones would show up
  // here.
  QCOMPARE(postTexts(combo).mid(postTexts(combo).size() - 2), QStringList({ "Do it", "Do it again" }));
  // Prefix match in the order added: "Do it" takes "Do it again" too.
  combo.activateExtraItem(postIndex(combo, "Do it again"));
  QCOMPARE(firstTriggered.count(), 1);
  QCOMPARE(secondTriggered.count(), 0);

  // A user action starting with DELETE blocks a later setRemoveEnabled(true).
  combo.setRemoveEnabled(false);
  QAction deleteAction("del", &combo);
  deleteAction.setData("DELETE-mine");
  combo.addMenuAction(&deleteAction);
  combo.setRemoveEnabled(true);
  // Both entries would answer to the same prefix, so the property stays off.
  QCOMPARE(combo.removeEnabled(), false);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testActionClashMessages_data()
{
  QTest::addColumn<QString>("actionText");
  QTest::addColumn<QString>("setter");
  QTest::addColumn<QString>("message");
  // Each row has an action text that begins like one default entry, the setter that would add this
  // entry, and the debug message expected when it refuses.
  QTest::newRow("add") << "Create new memo from template"
                       << "setAddEnabled"
                       << "setAddEnabled: An action starting with name 'Create new' already exists. Not enabling "
                          "this property.";
  QTest::newRow("remove") << "Delete current selection"
                          << "setRemoveEnabled"
                          << "setRemoveEnabled: An action starting with name 'Delete current' already exists. Not "
                             "enabling this property.";
  QTest::newRow("edit") << "Edit current node elsewhere"
                        << "setEditEnabled"
                        << "setEditEnabled: An action starting with name 'Edit current' already exists. Not enabling "
                           "this property.";
  QTest::newRow("rename") << "Rename current node twice"
                          << "setRenameEnabled"
                          << "setRenameEnabled: An action starting with name 'Rename current' already exists. Not "
                             "enabling this property.";
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testActionClashMessages()
{
  QFETCH(QString, actionText);
  QFETCH(QString, setter);
  QFETCH(QString, message);
  vtkNew<vtkKSDLScene> scene;
  qKSDLNodeComboBox combo;
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  // Add and remove are on by default and would make the combo box refuse the action. Edit and
  // rename are already off.
  combo.setAddEnabled(false);
  combo.setRemoveEnabled(false);
  // A user action whose text (not its key) starts like the default item.
  QAction action(actionText, &combo);
  combo.addMenuAction(&action);
  const QByteArray setterName = setter.toLatin1();
  // Makes the property name from the setter name: "setAddEnabled" without "set" and with its first
  // letter in lower case is "addEnabled".
  const QByteArray getterName = setterName.mid(3, 1).toLower() + setterName.mid(4);
  // Checked before a scene is set, and with a scene.
  for (vtkKSDLScene* current : { static_cast<vtkKSDLScene*>(nullptr), scene.GetPointer() })
  {
    // The null scene comes first, so the second pass also shows that the action is still known
    // after a scene is set.
    combo.setKSDLScene(current);
    const QStringList before = current ? postTexts(combo) : QStringList();
    // One announcement covers one message, so it is repeated in each pass, before the setter runs.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(message));
    // setProperty is true as soon as the property exists and its type fits, even if the setter
    // refuses the value. The refusal shows only when the value is read back.
    QVERIFY(combo.setProperty(getterName.constData(), true));
    QCOMPARE(combo.property(getterName.constData()).toBool(), false);
    if (current)
    {
      QCOMPARE(postTexts(combo), before);
    }
  }
  // Unchanged value: no message and no change.
  combo.setProperty(getterName.constData(), false);
  QCOMPARE(combo.property(getterName.constData()).toBool(), false);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testRequestedNodeWithoutID()
{
  // A node given before a scene is held and selected once the scene comes,
  // even when it gets its ID only by entering the scene.
  vtkNew<vtkKSDLScene> scene;
  addNode(scene, "vtkKSDLTextNode", "A");
  vtkNew<vtkKSDLTextNode> later;
  later->SetName("Later");
  qKSDLNodeComboBox combo;
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  // The node has neither scene nor ID at this point, so the request can only be held by the node
  // itself.
  combo.setCurrentNode(later);
  QVERIFY(!combo.currentNode());
  scene->AddNode(later);
  QSignalSpy changed(&combo, SIGNAL(currentNodeChanged(vtkKSDLNode*)));
  combo.setKSDLScene(scene);
  QCOMPARE(combo.currentNode(), later.GetPointer());
  QCOMPARE(combo.currentNodeID(), QString::fromUtf8(later->GetID()));
  // How often the selection is reported is left open here; the last report has to name the
  // requested node.
  QVERIFY(changed.count() >= 1);
  QCOMPARE(changed.last().at(0).value<vtkKSDLNode*>(), later.GetPointer());

  // An ID requested after a node replaces it.
  qKSDLNodeComboBox other;
  other.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  vtkKSDLNode* a = scene->GetFirstNodeByName("A");
  other.setCurrentNode(later);
  // The later request wins whatever its kind; if both were kept, the earlier node could be
  // selected instead.
  other.setCurrentNodeID(a->GetID());
  other.setKSDLScene(scene);
  QCOMPARE(other.currentNode(), a);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testNodeFromIndexAndCount()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = addNode(scene, "vtkKSDLTextNode", "A");
  vtkKSDLNode* b = addNode(scene, "vtkKSDLTextNode", "B");
  qKSDLNodeComboBox combo;
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  QCOMPARE(combo.nodeCount(), 0);
  QVERIFY(!combo.nodeFromIndex(0));
  // Rename and edit add more rows below the nodes, which makes a wrong count easier to notice.
  combo.setRenameEnabled(true);
  combo.setEditEnabled(true);
  combo.setKSDLScene(scene);
  // Action items below the nodes are not counted.
  QCOMPARE(combo.nodeCount(), 2);
  QCOMPARE(combo.nodeFromIndex(0), a);
  QCOMPARE(combo.nodeFromIndex(1), b);
  // Row 2 exists, but it is an action entry and not a node.
  QVERIFY(!combo.nodeFromIndex(2));
  QVERIFY(!combo.nodeFromIndex(-1));
  combo.setNoneEnabled(true);
  QCOMPARE(combo.nodeCount(), 2);
  // The none entry moves the rows of the inner combo box down by one, but not the node indices.
  QCOMPARE(combo.nodeFromIndex(0), a);
  QCOMPARE(combo.nodeFromIndex(1), b);
  // An unknown or empty ID selects the none item when there is one...
  combo.setCurrentNode(b);
  // A node is current first, so the empty result shows that the unknown ID has cleared it.
  combo.setCurrentNodeID("vtkKSDLTextNodeNope");
  QVERIFY(!combo.currentNode());
  QCOMPARE(combo.comboBox()->currentIndex(), 0);
  // ... and nothing without it.
  combo.setNoneEnabled(false);
  combo.setCurrentNode(a);
  combo.setCurrentNodeID(QString());
  QVERIFY(!combo.currentNode());
  QCOMPARE(combo.currentNodeID(), QString());
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testNothingListedWithoutNodeTypes()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = addNode(scene, "vtkKSDLTextNode", "A");
  addNode(scene, "vtkKSDLTransformNode", "T");
  qKSDLNodeComboBox combo;
  combo.setKSDLScene(scene);
  // An empty type list means no node here. The proxy used alone in testProxyRules has no types
  // either and still shows nodes, so the rule belongs to the combo box.
  QCOMPARE(combo.nodeCount(), 0);
  QVERIFY(!combo.currentNode());
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  // The scene is already set, so a change of the types has to update the list at once.
  QCOMPARE(combo.nodeCount(), 1);
  QCOMPARE(combo.nodeFromIndex(0), a);
  combo.setNodeTypes(QStringList());
  // Emptying the types takes the rows away again; the scene itself keeps its nodes.
  QCOMPARE(combo.nodeCount(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testNodeFactory()
{
  vtkNew<vtkKSDLScene> scene;
  qKSDLNodeFactory factory;
  // Three ways to get null and no node: no scene, an empty class name, and a class the scene
  // cannot create.
  QVERIFY(factory.createNode("vtkKSDLTextNode") == nullptr);
  factory.setKSDLScene(scene);
  QVERIFY(factory.createNode("") == nullptr);
  QVERIFY(factory.createNode("vtkNoSuchNode") == nullptr);
  // Stored in the factory and put on every node it creates until it is removed.
  factory.addAttribute("Preset", "yes");
  QCOMPARE(factory.attribute("Preset"), QString("yes"));
  QVERIFY(factory.attribute("Other").isEmpty());
  // Collects the steps in the order they happen, with the state of the node at each one.
  QStringList order;
  connect(&factory, &qKSDLNodeFactory::nodeInstantiated, [&](vtkKSDLNode* node) {
    order << QString("instantiated:%1").arg(node->GetAttribute("Preset") ? "attr" : "none");
  });
  // By now the attribute is set but the node is not in the scene yet, so a receiver can still
  // prepare it before others in the scene see it.
  connect(&factory, &qKSDLNodeFactory::nodeInitialized, [&](vtkKSDLNode* node) {
    order << QString("initialized:%1:%2").arg(node->GetAttribute("Preset")).arg(node->GetScene() ? "in" : "out");
  });
  connect(&factory, &qKSDLNodeFactory::nodeAdded,
    [&](vtkKSDLNode* node) { order << QString("added:%1").arg(node->GetScene() ? "in" : "out"); });
  factory.setBaseName("vtkKSDLTextNode", "Memo");
  vtkKSDLNode* first = factory.createNode("vtkKSDLTextNode");
  vtkKSDLNode* second = factory.createNode("vtkKSDLTextNode");
  // Three steps per node: bare, then with its attribute and outside the scene, then inside it. The
  // second node repeats the same sequence.
  QCOMPARE(order, QStringList({ "instantiated:none", "initialized:yes:out", "added:in", "instantiated:none",
                    "initialized:yes:out", "added:in" }));
  QCOMPARE(QString(first->GetName()), QString("Memo"));
  // The name is taken by the first node, so the second one gets the base name with something added
  // to tell them apart.
  QVERIFY(QString(second->GetName()) != QString("Memo"));
  QVERIFY(QString(second->GetName()).startsWith("Memo"));
  factory.removeAttribute("Preset");
  QVERIFY(factory.attribute("Preset").isEmpty());
  // Asking for a base name that was never set warns and gives an empty string.
  QTest::ignoreMessage(QtWarningMsg, "qKSDLNodeFactory::baseName failed: class name vtkKSDLTransformNode not found");
  QVERIFY(factory.baseName("vtkKSDLTransformNode").isEmpty());
  // Without a base name the class's default prefix is used.
  vtkKSDLNode* transform = qKSDLNodeFactory::createNode(scene, "vtkKSDLTransformNode");
  QVERIFY(transform && transform->GetName());
  QCOMPARE(QString(transform->GetName()), QString::fromStdString(transform->GetDefaultNodeNamePrefix()));
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testCheckable()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = addNode(scene, "vtkKSDLTextNode", "A");
  vtkKSDLNode* b = addNode(scene, "vtkKSDLTextNode", "B");
  // Not among the node types set below, so it has no row in the combo box.
  vtkKSDLNode* hidden = addNode(scene, "vtkKSDLTransformNode", "G");
  qKSDLCheckableNodeComboBox combo;
  QCOMPARE(combo.addEnabled(), false);
  QCOMPARE(combo.removeEnabled(), false);
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  combo.setKSDLScene(scene);
  // Add and remove are off by default here, unlike in qKSDLNodeComboBox, so no action entries are
  // listed.
  QCOMPARE(postTexts(combo), QStringList());
  QVERIFY(combo.noneChecked());
  QSignalSpy checkedChanged(&combo, SIGNAL(checkedNodesChanged()));
  combo.check(a);
  QCOMPARE(combo.checkedNodes(), QList<vtkKSDLNode*>({ a }));
  QCOMPARE(combo.uncheckedNodes(), QList<vtkKSDLNode*>({ b }));
  // At least one signal; a single check may send more than one.
  QVERIFY(checkedChanged.count() >= 1);
  QCOMPARE(combo.checkState(a), Qt::Checked);
  QCOMPARE(combo.checkState(hidden), Qt::Unchecked);
  // Without a row there is nowhere to keep the mark, so the call has no effect and the state stays
  // unchecked.
  combo.setCheckState(hidden, Qt::Checked);
  QCOMPARE(combo.checkState(hidden), Qt::Unchecked);
  // No row for a null node: unchecked, and nothing to set.
  QCOMPARE(combo.checkState(nullptr), Qt::Unchecked);
  combo.setCheckState(nullptr, Qt::Checked);
  QCOMPARE(combo.checkedNodes(), QList<vtkKSDLNode*>({ a }));
  combo.setCheckState(b, Qt::PartiallyChecked);
  QCOMPARE(combo.checkState(b), Qt::PartiallyChecked);
  // Checking also replaces the partial state, after which both listed nodes are fully checked.
  combo.check(b);
  QVERIFY(combo.allChecked());
  combo.uncheck(a);
  QCOMPARE(combo.checkedNodes(), QList<vtkKSDLNode*>({ b }));
  combo.setUserCheckable(a, false);
  // The flag belongs to the item of the scene model, and clearing it there keeps the user from
  // changing the mark.
  QVERIFY(!(combo.sceneModel()->itemFromNode(a)->flags() & Qt::ItemIsUserCheckable));
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testCheckedAndUncheckedOfManyNodes()
{
  // Nodes checked out of order, one unchecked again, one removed: the checked
  // and unchecked nodes split the listed ones, each in the list's order.
  vtkNew<vtkKSDLScene> scene;
  QList<vtkKSDLNode*> listed;
  for (int i = 0; i < 30; ++i)
  {
    // The number is padded to two digits, "N00" to "N29", so the order by name equals the order of
    // creation.
    listed << addNode(scene, "vtkKSDLTextNode", QString("N%1").arg(i, 2, 10, QChar('0')).toUtf8().constData());
  }
  qKSDLCheckableNodeComboBox combo;
  combo.setNodeTypes(QStringList() << "vtkKSDLTextNode");
  combo.setKSDLScene(scene);
  QCOMPARE(combo.nodes(), listed);
  QCOMPARE(combo.uncheckedNodes(), listed);
  // Read before any check, to be compared at the end.
  const QVariant sceneItemState = combo.sceneModel()->ksdlSceneItem()->data(Qt::CheckStateRole);
  for (int step = 0; step < 30; ++step)
  {
    // 7 and 30 have no common factor, so the 30 steps reach each index once but out of order: 0,
    // 7, 14, 21, 28, 5 and so on.
    const int i = (step * 7) % 30;
    // Leaves out 1, 5, 9 and so on up to 29: 8 nodes stay unchecked and 22 get checked.
    if (i % 4 != 1)
    {
      combo.check(listed[i]);
    }
  }
  // 8 % 4 is 0, so this node had been checked and moves to the other group.
  combo.uncheck(listed[8]);
  scene->RemoveNode(listed[12]);
  // Dropped here as well, since the scene has let go of the node. Entries above 12 move down by
  // one; the indices 0, 1 and 8 used below are not affected.
  listed.removeAt(12);
  QList<vtkKSDLNode*> checked;
  QList<vtkKSDLNode*> unchecked;
  // The expected lists are built node by node from checkState, without the two list methods under
  // test.
  for (vtkKSDLNode* node : combo.nodes())
  {
    (combo.checkState(node) == Qt::Checked ? checked : unchecked) << node;
  }
  QCOMPARE(combo.nodes(), listed);
  // 22 checked, less the one unchecked and the one removed, makes 20; with 9 unchecked that is the
  // 29 nodes left.
  QCOMPARE(checked.size() + unchecked.size(), listed.size());
  QCOMPARE(combo.checkedNodes(), checked);
  QCOMPARE(combo.uncheckedNodes(), unchecked);
  QVERIFY(!checked.contains(listed[8]) && unchecked.contains(listed[8]));
  QVERIFY(unchecked.contains(listed[1]) && checked.contains(listed[0]));
  // The item the list hangs from (the scene's) takes no check state from
  // its rows: that would read every row for each row checked.
  QCOMPARE(combo.sceneModel()->ksdlSceneItem()->data(Qt::CheckStateRole), sceneItemState);
}

//-----------------------------------------------------------------------------
void qKSDLNodeComboBoxTester::testSceneFactoryWidget()
{
  // The classes generated in the first run; the second run, with a new widget, has to give the
  // same ones in the same order.
  QStringList firstRun;
  for (int run = 0; run < 2; ++run)
  {
    qKSDLSceneFactoryWidget widget;
    QCOMPARE(widget.windowTitle(), QString("Scene Factory"));
    QSignalSpy sceneChanged(&widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)));
    QSignalSpy removed(&widget, SIGNAL(ksdlNodeRemoved(vtkKSDLNode*)));
    widget.generateScene();
    // One signal for the whole generated scene, not one for each step.
    QCOMPARE(sceneChanged.count(), 1);
    vtkKSDLScene* scene = widget.ksdlScene();
    QVERIFY(scene);
    QStringList classes;
    for (int i = 0; i < 6; ++i)
    {
      // Without a class name the widget picks the class itself.
      vtkKSDLNode* node = widget.generateNode();
      QVERIFY(node);
      // Singleton classes are left out, since a scene holds only one node for each singleton tag.
      QVERIFY(!node->GetSingletonTag());
      classes << node->GetClassName();
    }
    widget.deleteNode();
    // Without a class name one node is removed, and the signal reports it.
    QCOMPARE(removed.count(), 1);
    QVERIFY(widget.generateNode("vtkKSDLTextNode"));
    widget.deleteNode("vtkKSDLTextNode");
    QCOMPARE(removed.count(), 2);
    if (run == 0)
    {
      firstRun = classes;
    }
    else
    {
      QCOMPARE(classes, firstRun);
    }
    // The signal comes a second time, now with a null scene, and the widget no longer has one.
    widget.deleteScene();
    QCOMPARE(sceneChanged.count(), 2);
    QVERIFY(sceneChanged.last().at(0).value<vtkKSDLScene*>() == nullptr);
    QVERIFY(widget.ksdlScene() == nullptr);
  }
}

//-----------------------------------------------------------------------------
int runNodeComboBoxTest(int argc, char** argv)
{
  qKSDLNodeComboBoxTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLNodeComboBoxTest.moc"
