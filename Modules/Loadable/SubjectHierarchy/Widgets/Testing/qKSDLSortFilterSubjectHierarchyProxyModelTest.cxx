// Tests of the subject hierarchy filter proxy: which items are shown for
// name, level, node type, attribute, affiliation and empty-folder filters,
// which rows are only shown as ancestors, counting, and the attribute
// filter lists.

#include "qKSDLSortFilterSubjectHierarchyProxyModel.h"
#include "qKSDLSubjectHierarchyModel.h"
#include "qSubjectHierarchyTestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace
{
using Filters = std::function<void(qKSDLSortFilterSubjectHierarchyProxyModel&, qSubjectHierarchyScene&)>;

/// "Name" for an accepted item, "(Name)" for one shown only as an ancestor,
/// in the node's order.
QString shownItems(qKSDLSortFilterSubjectHierarchyProxyModel& proxy, vtkKSDLSubjectHierarchyNode* shNode)
{
  // The last argument makes the listing go down through nested children, so one call yields the
  // whole tree below the scene in depth-first order.
  std::vector<vtkIdType> items;
  shNode->GetItemChildren(shNode->GetSceneItemID(), items, true);
  QStringList shown;
  for (vtkIdType itemID : items)
  {
    // This asks the proxy's acceptance function directly, item by item, and not through its rows.
    // An accepted item is therefore listed even when its parent is rejected. Passing true lets the
    // answer be AcceptedAsAncestor; a rejected item adds nothing to the text.
    const auto result = proxy.filterAcceptsItem(itemID, true);
    const QString name = QString::fromStdString(shNode->GetItemName(itemID));
    if (result == qKSDLSortFilterSubjectHierarchyProxyModel::Accepted)
    {
      shown << name;
    }
    else if (result == qKSDLSortFilterSubjectHierarchyProxyModel::AcceptedAsAncestor)
    {
      shown << "(" + name + ")";
    }
  }
  return shown.join(",");
}
/// Counts the acceptance tests.
class CountingProxy : public qKSDLSortFilterSubjectHierarchyProxyModel
{
public:
  // Mutable because the counted function is const. The tests only look at whether the number grew,
  // not at its exact value.
  mutable int Calls = 0;
  // Counts first and then hands over to the base class, so the filter results are the same as
  // those of the plain proxy.
  FilterResult filterAcceptsItem(vtkIdType itemID, bool acceptIfDescendantAccepted) const override
  {
    ++this->Calls;
    return qKSDLSortFilterSubjectHierarchyProxyModel::filterAcceptsItem(itemID, acceptIfDescendantAccepted);
  }
};
/// Counts the look-ups of the items' IDs in the model's data.
class IdCountingModel : public qKSDLSubjectHierarchyModel
{
public:
  // Mutable because data() is const. The tests set it back to 0 just before the step they measure.
  mutable int IdLookups = 0;
  // Only requests for ItemIdRole are counted; text, icons and other roles pass through uncounted.
  // An item ID answered from what the proxy remembers does not reach this function, which is how
  // the tests tell a remembered answer from a new look-up.
  QVariant data(const QModelIndex& index, int role) const override
  {
    if (role == ItemIdRole)
    {
      ++this->IdLookups;
    }
    return qKSDLSubjectHierarchyModel::data(index, role);
  }
};
} // namespace
// QTest stores the test data in typed columns, so the function type has to be a known metatype.
// The macro must stand at global scope, outside the anonymous namespace, and before the first
// addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Filters)

class qKSDLSortFilterSubjectHierarchyProxyModelTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  // QTest pairs this slot with filters() by the _data suffix: it is not run as a test itself but
  // supplies the rows, and filters() then runs once for each row.
  void filters_data();
  void filters();
  void rowsAndFlags();
  void flagsFollowChanges();
  void flagsRememberedPerCell();
  void virtualBranch();
  void acceptedItemCount();
  void attributeFilterLists();
  void deprecatedFilters();
  void withoutModel();
};

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModelTester::filters_data()
{
  // A row holds a function that may change both the proxy and the fixture, and the expected text
  // of shownItems(). Keeping the setup as a function lets one test body serve every filter.
  QTest::addColumn<Filters>("filters");
  QTest::addColumn<QString>("shown");

  // The unfiltered row gives the tree the other rows start from: Patient holds Study, which holds
  // Volume and Model; Folder holds Linear; Text stands directly under the scene.
  QTest::newRow("no filter") << Filters([](auto&, auto&) {}) << "Patient,Study,Volume,Model,Folder,Linear,Text";
  // "OLU" is found in "Volume" only. Patient, Study and Folder do not contain it but are still
  // accepted in their own right, without parentheses, because folder-like items are shown by
  // default even when nothing below them passes.
  QTest::newRow("name, any part, any case")
    << Filters([](auto& proxy, auto&) { proxy.setNameFilter("OLU"); }) << "Patient,Study,Volume,Folder";
  // With empty folders hidden, Patient and Study stay only because Volume is below them, hence the
  // parentheses. Folder goes because its one child, Linear, fails the name filter.
  QTest::newRow("name, folders hidden when empty") << Filters([](auto& proxy, auto&) {
    proxy.setNameFilter("olu");
    proxy.setShowEmptyHierarchyItems(false);
  }) << "(Patient),(Study),Volume";
  // Folder passes the name filter, but Linear below it does not, so Folder counts as empty and the
  // expected text has no item at all.
  QTest::newRow("a matching folder name does not show an empty folder") << Filters([](auto& proxy, auto&) {
    proxy.setNameFilter("Folder");
    proxy.setShowEmptyHierarchyItems(false);
  }) << "";
  // Volume, Model, Linear and Text fail the level filter. Patient and Folder fail it too, but stay
  // as folder-like items.
  QTest::newRow("level") << Filters([](auto& proxy, auto&) { proxy.setLevelFilter(QStringList() << "Study"); })
                         << "Patient,Study,Folder";
  // The type test follows class inheritance: the volume, model and transform nodes pass as kinds
  // of the named base class, and Text is the only item dropped.
  QTest::newRow("node types") << Filters([](auto& proxy, auto&) {
    proxy.setNodeTypes(QStringList() << "vtkKSDLTransformableNode");
  }) << "Patient,Study,Volume,Model,Folder,Linear";
  // The hidden classes win over the accepted ones: the transform passes the node type filter, as
  // the row above shows, and is still removed.
  QTest::newRow("node types without a subclass") << Filters([](auto& proxy, auto&) {
    proxy.setNodeTypes(QStringList() << "vtkKSDLTransformableNode");
    proxy.setHideChildNodeTypes(QStringList() << "vtkKSDLTransformNode");
  }) << "Patient,Study,Volume,Model,Folder";
  // Text is first moved below Linear. Linear's own class is hidden, but its accepted child keeps
  // it in the tree, so it appears in parentheses. Compare the excluded node further down, which
  // gets no such treatment.
  QTest::newRow("a hidden class with an accepted descendant is an ancestor") << Filters([](auto& proxy, auto& fixture) {
    fixture.Node->SetItemParent(fixture.Text, fixture.Linear);
    proxy.setHideChildNodeTypes(QStringList() << "vtkKSDLTransformNode");
  }) << "Patient,Study,Volume,Model,Folder,(Linear),Text";
  // No proxy filter is set here: the flag on the data node alone removes its item.
  QTest::newRow("hidden from editors") << Filters([](auto&, auto& fixture) {
    fixture.VolumeNode->SetHideFromEditors(1);
  }) << "Patient,Study,Model,Folder,Linear,Text";
  // The presence of the attribute decides, not its value, so Model disappears although nothing was
  // set on the proxy.
  QTest::newRow("excluded from potential nodes, even with an empty value") << Filters([](auto&, auto& fixture) {
    fixture.ModelNode->SetAttribute("SubjectHierarchy.ExcludeFromPotentialNodesList", "");
  }) << "Patient,Study,Volume,Folder,Linear,Text";
  // Same tree as in the hidden class case, but the exclusion attribute is stronger: Linear is not
  // even kept as an ancestor. Text is still listed because shownItems() asks for each item
  // separately, whatever became of its parent.
  QTest::newRow("excluded node with an accepted descendant stays hidden") << Filters([](auto&, auto& fixture) {
    fixture.Node->SetItemParent(fixture.Text, fixture.Linear);
    fixture.LinearNode->SetAttribute("SubjectHierarchy.ExcludeFromPotentialNodesList", "1");
  }) << "Patient,Study,Volume,Model,Folder,Text";
  // A null value in the filter stands for any value, so Volume with "A" and Model with "B" are
  // both excluded.
  QTest::newRow("exclude item attribute, any value") << Filters([](auto& proxy, auto& fixture) {
    fixture.Node->SetItemAttribute(fixture.Volume, "Kind", "A");
    fixture.Node->SetItemAttribute(fixture.Model, "Kind", "B");
    proxy.addItemAttributeFilter("Kind", QString(), false);
  }) << "Patient,Study,Folder,Linear,Text";
  // The values differ only in case: Volume with "A" is excluded, Model with "a" stays.
  QTest::newRow("exclude item attribute, one value, case matters") << Filters([](auto& proxy, auto& fixture) {
    fixture.Node->SetItemAttribute(fixture.Volume, "Kind", "A");
    fixture.Node->SetItemAttribute(fixture.Model, "Kind", "a");
    proxy.addItemAttributeFilter("Kind", "A", false);
  }) << "Patient,Study,Model,Folder,Linear,Text";
  // Called with the name alone, the filter includes items that have the attribute with any value.
  // Volume, Linear and Text lack it and go; the folder-like items stay because empty ones are
  // shown.
  QTest::newRow("include item attribute") << Filters([](auto& proxy, auto& fixture) {
    fixture.Node->SetItemAttribute(fixture.Model, "Kind", "B");
    proxy.addItemAttributeFilter("Kind");
  }) << "Patient,Study,Model,Folder";
  // Both nodes carry the attribute, but the filter is bound to the model class. Text is rejected
  // in spite of its attribute, so an include filter for one class also shuts out nodes of other
  // classes.
  QTest::newRow("include node attribute for one class") << Filters([](auto& proxy, auto& fixture) {
    fixture.ModelNode->SetAttribute("Tag", "x");
    fixture.TextNode->SetAttribute("Tag", "x");
    proxy.addNodeAttributeFilter("Tag", QString(), true, "vtkKSDLModelNode");
  }) << "Patient,Study,Model,Folder";
  // Without a class argument the filter is not limited to one node class. Model alone has the
  // attribute, so its two ancestors are kept for its sake only and Folder goes.
  QTest::newRow("include node attribute, folders hidden when empty") << Filters([](auto& proxy, auto& fixture) {
    fixture.ModelNode->SetAttribute("Tag", "x");
    proxy.addNodeAttributeFilter("Tag");
    proxy.setShowEmptyHierarchyItems(false);
  }) << "(Patient),(Study),Model";
  // Both nodes have the attribute, but only Model has the value "x", so Text with "y" stays.
  QTest::newRow("exclude node attribute with a value") << Filters([](auto& proxy, auto& fixture) {
    fixture.ModelNode->SetAttribute("Tag", "x");
    fixture.TextNode->SetAttribute("Tag", "y");
    proxy.addNodeAttributeFilter("Tag", "x", false);
  }) << "Patient,Study,Volume,Folder,Linear,Text";
  // What remains is the line through the study: its ancestor Patient, Study itself and its
  // children. Folder goes as well, although empty folder-like items are shown by default, so this
  // filter outranks that setting.
  QTest::newRow("unaffiliated items hidden")
    << Filters([](auto& proxy, auto& fixture) { proxy.setHideItemsUnaffiliatedWithItemID(fixture.Study); })
    << "Patient,Study,Volume,Model";
}

void qKSDLSortFilterSubjectHierarchyProxyModelTester::filters()
{
  QFETCH(Filters, filters);
  QFETCH(QString, shown);
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  qKSDLSortFilterSubjectHierarchyProxyModel proxy;
  proxy.setSourceModel(&model);
  // Runs after the model and proxy are connected, so a row's function can change scene nodes,
  // hierarchy items and filters in one go. shownItems() then tests each item anew.
  filters(proxy, fixture);
  QCOMPARE(shownItems(proxy, fixture.Node), shown);
  // The scene item and "no item" are always accepted.
  QCOMPARE(proxy.filterAcceptsItem(fixture.Node->GetSceneItemID(), false),
    qKSDLSortFilterSubjectHierarchyProxyModel::Accepted);
  QCOMPARE(proxy.filterAcceptsItem(0, false), qKSDLSortFilterSubjectHierarchyProxyModel::Accepted);
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModelTester::rowsAndFlags()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  // Enabled before the scene is set, so the extra row is part of the tree from the start.
  model.setNoneEnabled(true);
  model.setKSDLScene(fixture.Scene);
  qKSDLSortFilterSubjectHierarchyProxyModel proxy;
  proxy.setSourceModel(&model);
  QCOMPARE(proxy.subjectHierarchyNode(), fixture.Node);
  QCOMPARE(proxy.ksdlScene(), fixture.Scene.GetPointer());
  const QModelIndex sceneIndex = proxy.subjectHierarchySceneIndex();
  QVERIFY(sceneIndex.isValid());
  // Four rows: the "None" row, Patient, Folder and Text.
  QCOMPARE(proxy.rowCount(sceneIndex), 4);
  // The "None" row is selectable and enabled.
  QCOMPARE(proxy.flags(proxy.index(0, 0, sceneIndex)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);

  proxy.setNodeTypes(QStringList() << "vtkKSDLModelNode");
  proxy.setShowEmptyHierarchyItems(false);
  // Two rows are left, "None" and Patient, which leads to Model. Folder has no model below it and
  // Text is no model. The scene index is fetched again because an index should not be kept across
  // a change of the rows.
  QCOMPARE(proxy.rowCount(proxy.subjectHierarchySceneIndex()), 2);
  const QModelIndex patient = proxy.indexFromSubjectHierarchyItem(fixture.Patient);
  QVERIFY(patient.isValid());
  // Mapping an item to its index and back must return the same item.
  QCOMPARE(proxy.subjectHierarchyItemFromIndex(patient), fixture.Patient);
  // Rows shown only for their descendants cannot be selected.
  QVERIFY(!(proxy.flags(patient) & Qt::ItemIsSelectable));
  QVERIFY(proxy.flags(patient) & Qt::ItemIsEnabled);
  const QModelIndex modelRow = proxy.indexFromSubjectHierarchyItem(fixture.Model);
  QVERIFY(modelRow.isValid());
  QVERIFY(proxy.flags(modelRow) & Qt::ItemIsSelectable);
  QVERIFY(proxy.flags(modelRow) & Qt::ItemIsEditable);
  // An item that the filters reject has no row, so its index is invalid. Folder is checked here
  // because it is expected to come back below.
  QVERIFY(!proxy.indexFromSubjectHierarchyItem(fixture.Volume).isValid());
  QVERIFY(!proxy.indexFromSubjectHierarchyItem(fixture.Folder).isValid());

  // Every test reads the hierarchy afresh: a new model node below the folder
  // shows the folder after the next invalidation.
  vtkKSDLNode* second = fixture.Scene->AddNewNodeByClass("vtkKSDLModelNode", "Second");
  // The item must exist below the folder before invalidate() is called, since the proxy then
  // decides anew about Folder from its children.
  fixture.Node->CreateItem(fixture.Folder, second);
  proxy.invalidate();
  QVERIFY(proxy.indexFromSubjectHierarchyItem(fixture.Folder).isValid());
  QVERIFY(proxy.indexFromSubjectHierarchyItem(fixture.Node->GetItemByDataNode(second)).isValid());
  // The invalid index stands for the top of the proxy's tree and maps to the model's invisible
  // root, not to the scene item.
  QCOMPARE(proxy.sourceItem(QModelIndex()), model.invisibleRootItem());
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModelTester::flagsFollowChanges()
{
  qSubjectHierarchyScene fixture;
  // A model under the volume: the volume is shown for it alone when only
  // the model's name passes the filter.
  vtkKSDLNode* child = fixture.Scene->AddNewNodeByClass("vtkKSDLModelNode", "Second");
  fixture.Node->CreateItem(fixture.Volume, child);
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  qKSDLSortFilterSubjectHierarchyProxyModel proxy;
  proxy.setSourceModel(&model);
  // The child "Second" passes in spite of the lower case filter text; the volume's name does not
  // match.
  proxy.setNameFilter("second");
  // Returns false both for a row that is not shown and for a shown row that cannot be selected.
  // The checks for an ancestor therefore also test that its index is valid, to tell the two cases
  // apart.
  auto selectable = [&](vtkIdType itemID) {
    const QModelIndex index = proxy.indexFromSubjectHierarchyItem(itemID);
    return index.isValid() && (proxy.flags(index) & Qt::ItemIsSelectable);
  };
  QVERIFY(proxy.indexFromSubjectHierarchyItem(fixture.Volume).isValid());
  QVERIFY(!selectable(fixture.Volume));
  QVERIFY(selectable(fixture.Node->GetItemByDataNode(child)));
  // Renamed to pass the filter itself, the volume can be selected; a new
  // filter that it fails makes it an ancestor shown for its child again.
  fixture.VolumeNode->SetName("Second volume");
  // No filter call or invalidate() comes between the rename and this check: the flags must follow
  // the node's change by themselves.
  QVERIFY(selectable(fixture.Volume));
  // Setting the same text again must not bring back the earlier, unselectable state.
  proxy.setNameFilter("second");
  QVERIFY(selectable(fixture.Volume));
  // The child is renamed first so that it passes the coming filter "model", while "Second volume"
  // does not. The volume then falls back to a row kept for its child.
  fixture.Scene->GetNodeByID(child->GetID())->SetName("Second model");
  proxy.setNameFilter("model");
  QVERIFY(proxy.indexFromSubjectHierarchyItem(fixture.Volume).isValid());
  QVERIFY(!selectable(fixture.Volume));
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModelTester::flagsRememberedPerCell()
{
  qSubjectHierarchyScene fixture;
  // A model under the scene, shown only for its child's name.
  vtkKSDLNode* holderNode = fixture.Scene->AddNewNodeByClass("vtkKSDLModelNode", "Holder");
  // Created after the fixture's items, the holder comes last under the scene.
  const vtkIdType holder = fixture.Node->CreateItem(fixture.Node->GetSceneItemID(), holderNode);
  vtkKSDLNode* childNode = fixture.Scene->AddNewNodeByClass("vtkKSDLModelNode", "Second");
  fixture.Node->CreateItem(holder, childNode);
  IdCountingModel model;
  model.setKSDLScene(fixture.Scene);
  qKSDLSortFilterSubjectHierarchyProxyModel proxy;
  proxy.setSourceModel(&model);
  proxy.setNameFilter("second");
  // Under the scene: the patient and the folder (folder-like, shown), then
  // the holder (shown for its child, not selectable).
  const QModelIndex scene = proxy.subjectHierarchySceneIndex();
  // Text has neither a matching name nor a matching child, so it is not among the three rows.
  QCOMPARE(proxy.rowCount(scene), 3);
  // Collects the flags row by row and, within a row, column by column. The first entry thus
  // belongs to the first row and the last entry to the last row, which the front() and back()
  // checks rely on.
  auto rowFlags = [&]() {
    QList<Qt::ItemFlags> flags;
    for (int row = 0; row < proxy.rowCount(scene); ++row)
    {
      for (int column = 0; column < proxy.columnCount(scene); ++column)
      {
        flags << proxy.flags(proxy.index(row, column, scene));
      }
    }
    return flags;
  };
  // This first pass lets the proxy work out and remember each cell's flags. Patient is in front
  // and can be selected; the holder is at the back and cannot.
  const QList<Qt::ItemFlags> first = rowFlags();
  QVERIFY(first.front() & Qt::ItemIsSelectable);
  QVERIFY(!(first.back() & Qt::ItemIsSelectable));
  // Asked again (as every layout of a view does), the proxy answers without
  // looking any item up.
  model.IdLookups = 0;
  // Equal flags alone would not show that they were remembered; the look-up count checked below
  // does.
  QCOMPARE(rowFlags(), first);
  // And so are the rows' items (the view asks for them after the flags).
  QCOMPARE(proxy.subjectHierarchyItemFromIndex(proxy.index(0, 0, scene)), fixture.Patient);
  QCOMPARE(proxy.subjectHierarchyItemFromIndex(proxy.index(2, 0, scene)), holder);
  // Still 0 after both the second pass over the flags and the two item requests.
  QCOMPARE(model.IdLookups, 0);

  // The holder moved before the patient: each row's flags follow its item,
  // also for whoever asks while the rows are being inserted.
  QList<Qt::ItemFlags> whileInserted;
  // Asking for flags inside the signal is the hard case: answers remembered for the old row
  // positions must already be out of use when rowsInserted is sent.
  QObject::connect(&proxy, &QAbstractItemModel::rowsInserted, &proxy, [&]() { whileInserted = rowFlags(); });
  // Moves the holder from the last row to the first, so the order becomes holder, Patient, Folder.
  QVERIFY(fixture.Node->MoveItem(holder, fixture.Patient));
  QCOMPARE(proxy.subjectHierarchyItemFromIndex(proxy.index(0, 0, scene)), holder);
  // The flags are now the other way round: the first row, the holder, cannot be selected and the
  // last row can.
  const QList<Qt::ItemFlags> moved = rowFlags();
  QVERIFY(!(moved.front() & Qt::ItemIsSelectable));
  QVERIFY(moved.back() & Qt::ItemIsSelectable);
  // What a listener saw during the insertion must equal the final state, not a mix of old flags
  // and new rows.
  QCOMPARE(whileInserted, moved);
  // A changed cell is looked at again: renamed to pass the filter itself,
  // the holder can be selected.
  model.IdLookups = 0;
  holderNode->SetName("Second holder");
  QCOMPARE(proxy.rowCount(scene), 3);
  QVERIFY(proxy.flags(proxy.index(0, 0, scene)) & Qt::ItemIsSelectable);
  // Shows that the new flag came from a fresh look-up and not from a remembered answer, the
  // opposite of the check before the move.
  QVERIFY(model.IdLookups > 0);
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModelTester::virtualBranch()
{
  qSubjectHierarchyScene fixture;
  // The attribute is set on the study item before the model receives the scene.
  fixture.Node->SetItemAttribute(fixture.Study, "VirtualBranch", "1");
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  qKSDLSortFilterSubjectHierarchyProxyModel proxy;
  proxy.setSourceModel(&model);
  // Tested on its own the study fails the level filter (in the tree it is
  // still shown, as a folder-like item): the children of the virtual branch
  // go although they match.
  proxy.setLevelFilter(QStringList() << "");
  // Volume and Model, the study's children, are missing, while Linear and Text outside the branch
  // pass the same filter.
  QCOMPARE(shownItems(proxy, fixture.Node), QString("Patient,Study,Folder,Linear,Text"));
  // With false as second argument the study is judged on its own and rejected, although the list
  // above, asked with true, contains it.
  QCOMPARE(proxy.filterAcceptsItem(fixture.Study, false), qKSDLSortFilterSubjectHierarchyProxyModel::Rejected);
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModelTester::acceptedItemCount()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  qKSDLSortFilterSubjectHierarchyProxyModel proxy;
  // Without a source model there is nothing to count, and the call must still be possible.
  QCOMPARE(proxy.acceptedItemCount(), 0);
  proxy.setSourceModel(&model);
  // Counts all levels, not only the rows directly under the scene: the seven items of the
  // unfiltered tree.
  QCOMPARE(proxy.acceptedItemCount(), 7);
  // The given item is not counted itself: below Patient are Study, Volume and Model. A leaf such
  // as Volume gives 0.
  QCOMPARE(proxy.acceptedItemCount(fixture.Patient), 3);
  QCOMPARE(proxy.acceptedItemCount(fixture.Volume), 0);
  // Only Model passes by itself; Patient and Study are kept for it, which makes three.
  proxy.setNodeTypes(QStringList() << "vtkKSDLModelNode");
  proxy.setShowEmptyHierarchyItems(false);
  // Ancestors shown only for their descendants count.
  QCOMPARE(proxy.acceptedItemCount(), 3);
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModelTester::attributeFilterLists()
{
  qSubjectHierarchyScene fixture;
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  CountingProxy proxy;
  proxy.setSourceModel(&model);
  // The rows are filtered again (when next asked for) after every change of a list.
  auto testedAgain = [&proxy](int& calls) {
    // Filtering happens when rows are asked for, so this call sets off any pending work before the
    // counter is read.
    proxy.rowCount(proxy.subjectHierarchySceneIndex());
    const bool tested = proxy.Calls > calls;
    // Moves the caller's mark up to the present total, so the next use reports only tests made
    // since this one.
    calls = proxy.Calls;
    return tested;
  };
  int calls = 0;
  // The first request filters the rows; the second, with nothing changed in between, must not test
  // any item again.
  QVERIFY(testedAgain(calls));
  QVERIFY(!testedAgain(calls));

  proxy.addItemAttributeFilter("A", "1", true);
  // An exact repeat adds no second entry, so the name list below holds "A" once.
  proxy.addItemAttributeFilter("A", "1", true);
  proxy.addItemAttributeFilter("B", QString(), false);
  proxy.addItemAttributeFilter("C", QString(), false);
  QCOMPARE(proxy.includeItemAttributeNamesFilter(), QStringList() << "A");
  QCOMPARE(proxy.excludeItemAttributeNamesFilter(), QStringList() << "B"
                                                                  << "C");
  // Names filters replace every filter of their kind, valued ones too.
  proxy.setIncludeItemAttributeNamesFilter(QStringList() << "X"
                                                         << "Y"
                                                         << "X");
  // The repeated "X" is dropped, the order of first appearance is kept, and the earlier filter "A"
  // with its value is gone.
  QCOMPARE(proxy.includeItemAttributeNamesFilter(), QStringList() << "X"
                                                                  << "Y");
  // An empty list clears the include filters and leaves the exclude filters alone.
  proxy.setIncludeItemAttributeNamesFilter(QStringList());
  QVERIFY(proxy.includeItemAttributeNamesFilter().isEmpty());
  QCOMPARE(proxy.excludeItemAttributeNamesFilter(), QStringList() << "B"
                                                                  << "C");
  // By name and flag: an empty name removes all of that flag.
  proxy.removeItemAttributeFilter(QString(), false);
  QVERIFY(proxy.excludeItemAttributeNamesFilter().isEmpty());
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression(".*: Failed to remove item attribute filter by name and include flag"));
  // Nothing has this name, so a warning is expected. ignoreMessage() must come before the call,
  // and QTest fails the test if the announced message does not arrive.
  proxy.removeItemAttributeFilter("Nothing", true);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*: Failed to remove item attribute filter by exact match"));
  // "A" with value "1" was replaced by the names filter above, so the exact match finds nothing.
  proxy.removeItemAttributeFilter("A", "1", true);

  // Node filters: the class is part of the equality but not of the name match.
  proxy.addNodeAttributeFilter("Tag", QString(), true, "vtkKSDLModelNode");
  proxy.addNodeAttributeFilter("Tag", QString(), true, "vtkKSDLTextNode");
  proxy.addNodeAttributeFilter("Other", "v", false);
  // The two filters differ only in their class and are both kept, so the name appears twice: this
  // list is not reduced to distinct names.
  QCOMPARE(proxy.includeNodeAttributeNamesFilter(), QStringList() << "Tag"
                                                                  << "Tag");
  // The exact form compares the class as well and removes just the text node's filter.
  proxy.removeNodeAttributeFilter("Tag", QString(), true, "vtkKSDLTextNode");
  QCOMPARE(proxy.includeNodeAttributeNamesFilter(), QStringList() << "Tag");
  // The form with name and flag ignores the class, so it also removes the filter bound to the
  // model class. The exclude filter "Other" is untouched.
  proxy.removeNodeAttributeFilter("Tag", true);
  QVERIFY(proxy.includeNodeAttributeNamesFilter().isEmpty());
  QCOMPARE(proxy.excludeNodeAttributeNamesFilter(), QStringList() << "Other");
  proxy.setExcludeNodeAttributeNamesFilter(QStringList());
  QVERIFY(proxy.excludeNodeAttributeNamesFilter().isEmpty());
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*: Failed to remove node attribute filter by exact match"));
  proxy.removeNodeAttributeFilter("Tag", QString(), true, "vtkKSDLTextNode");
  // Besides confirming that the list changes led to new tests, this brings the mark up to date,
  // which the next check needs.
  QVERIFY(testedAgain(calls));

  // Plain setters only re-filter on a change.
  proxy.setNameFilter("");
  // These calls pass the values already in force, so none of them may cause the rows to be tested
  // again.
  proxy.setShowEmptyHierarchyItems(true);
  proxy.setLevelFilter(QStringList());
  proxy.setNodeTypes(QStringList());
  proxy.setHideItemsUnaffiliatedWithItemID(0);
  QVERIFY(!testedAgain(calls));
  // A real change, to show that the silence before was due to the equal values.
  proxy.setNameFilter("x");
  QVERIFY(testedAgain(calls));
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModelTester::deprecatedFilters()
{
  qSubjectHierarchyScene fixture;
  fixture.Node->SetItemAttribute(fixture.Volume, "Kind", "A");
  fixture.Node->SetItemAttribute(fixture.Model, "Kind", "B");
  qKSDLSubjectHierarchyModel model;
  model.setKSDLScene(fixture.Scene);
  qKSDLSortFilterSubjectHierarchyProxyModel proxy;
  proxy.setSourceModel(&model);
  proxy.addItemAttributeFilter("Hidden", QString(), false);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*setAttributeNameFilter is deprecated.*"));
  // The old setter is carried out through the item attribute filters, as an include filter for the
  // name.
  proxy.setAttributeNameFilter("Kind");
  // The name filter replaces the exclude filters too.
  QVERIFY(proxy.excludeItemAttributeNamesFilter().isEmpty());
  QCOMPARE(proxy.attributeNameFilter(), QString("Kind"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*setAttributeValueFilter is deprecated.*"));
  // The value is added to the one existing filter, so it now asks for "Kind" equal to "B". Volume
  // with "A" drops out of the list below and Model stays.
  proxy.setAttributeValueFilter("B");
  QCOMPARE(proxy.attributeValueFilter(), QString("B"));
  QCOMPARE(shownItems(proxy, fixture.Node), QString("Patient,Study,Model,Folder"));
  // With two item filters the value filter changes nothing.
  proxy.addItemAttributeFilter("Second");
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Attribute value filter must be set after setting name "
                                                         "filter using attributeNameFilter"));
  proxy.setAttributeValueFilter("A");
  // The refused call reports a critical message and leaves the former value in place.
  QCOMPARE(proxy.attributeValueFilter(), QString("B"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*setAttributeNameFilter is deprecated.*"));
  // A null name removes the filters, after which both old getters return empty strings.
  proxy.setAttributeNameFilter(QString());
  QCOMPARE(proxy.attributeNameFilter(), QString());
  QCOMPARE(proxy.attributeValueFilter(), QString());
}

//-----------------------------------------------------------------------------
void qKSDLSortFilterSubjectHierarchyProxyModelTester::withoutModel()
{
  qKSDLSortFilterSubjectHierarchyProxyModel proxy;
  QVERIFY(!proxy.subjectHierarchyNode());
  QVERIFY(!proxy.ksdlScene());
  QVERIFY(!proxy.sourceItem(QModelIndex()));
  // The ID is arbitrary: with no hierarchy to look it up in, the proxy accepts it and does not
  // reject it.
  QCOMPARE(proxy.filterAcceptsItem(5, false), qKSDLSortFilterSubjectHierarchyProxyModel::Accepted);
  QCOMPARE(proxy.acceptedItemCount(), 0);
  QVERIFY(!proxy.subjectHierarchySceneIndex().isValid());
}

//-----------------------------------------------------------------------------
int runSortFilterSubjectHierarchyProxyModelTest(int argc, char** argv)
{
  // The tester lives on the stack for the whole run. The result of qExec() is 0 when all tests
  // passed, so it can be returned as an exit code.
  qKSDLSortFilterSubjectHierarchyProxyModelTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLSortFilterSubjectHierarchyProxyModelTest.moc"
