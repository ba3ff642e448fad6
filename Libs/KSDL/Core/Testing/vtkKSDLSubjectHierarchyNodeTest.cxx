// Tests of the subject hierarchy node: the node of a scene, items of data
// nodes and folders, the tree, names, attributes, owners, visibility, the
// events with their call data, data nodes leaving the scene, scene-file round
// trips and the merge of an imported hierarchy.

#include "vtkKSDLGridTransformNode.h"
#include "vtkKSDLLinearTransformNode.h"
#include "vtkKSDLModelDisplayNode.h"
#include "vtkKSDLModelNode.h"
#include "vtkKSDLModelStorageNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLSliceNode.h"
#include "vtkKSDLSubjectHierarchyNode.h"
#include "vtkKSDLTextNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCollection.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QtTest>

#include <vector>

// Runs the hierarchy of a scene through its public calls under Qt Test, with no GUI. Each test
// builds its own scene, gets the hierarchy node from ResolveSubjectHierarchy, changes the tree or
// a data node, and compares what the getters then return. Events are checked through an
// EventRecorder, attached after the setup so that its records hold just the steps under test. The
// file tests write a scene to a string and give that string to a second scene, by Connect to load
// it or by Import to merge it. Item ID 0 means "no item" throughout, and literals such as 999
// stand for IDs that were never created.
typedef std::vector<vtkIdType> IdVector;
Q_DECLARE_METATYPE(IdVector)

namespace
{
/// Records the subject hierarchy events of a node, with their item IDs.
struct EventRecorder
{
  // One event as it was seen at the moment it was raised. Owner is read inside the callback, so a
  // test can prove that the owner was set before the event went out, not just some time before the
  // check.
  struct Record
  {
    unsigned long Event;
    vtkIdType Item;
    std::string Owner;
  };
  std::vector<Record> Records;
  // The list pointer as it came with the last show request, kept to compare identity. The list
  // belongs to the caller, so its contents are copied to ShownIDs during the callback.
  vtkIdList* ShownItems = nullptr;
  std::vector<vtkIdType> ShownIDs;
  // Starts as a non-null marker that is compared but not dereferenced. A request with a null view
  // overwrites it with null, so "null was sent" differs from "nothing was sent".
  vtkObject* ShownView = reinterpret_cast<vtkObject*>(1);
  vtkNew<vtkCallbackCommand> Command;

  explicit EventRecorder(vtkKSDLSubjectHierarchyNode* node)
  {
    // VTK hands this pointer back to the callback with each event. The lambda captures nothing, as
    // it must to become a plain function pointer, so this is its way to reach the recorder.
    this->Command->SetClientData(this);
    this->Command->SetCallback([](vtkObject* caller, unsigned long eid, void* clientData, void* callData) {
      EventRecorder* self = static_cast<EventRecorder*>(clientData);
      auto* shNode = vtkKSDLSubjectHierarchyNode::SafeDownCast(caller);
      // This event has to be told apart first because its call data has another shape: an array of
      // two pointers, the ID list and the view. The other events carry a pointer to one item ID,
      // and reading the array as that would give a meaningless number.
      if (eid == vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemShowInViewRequestedEvent)
      {
        void** data = static_cast<void**>(callData);
        self->ShownItems = static_cast<vtkIdList*>(data[0]);
        self->ShownIDs.clear();
        for (vtkIdType i = 0; i < self->ShownItems->GetNumberOfIds(); ++i)
        {
          self->ShownIDs.push_back(self->ShownItems->GetId(i));
        }
        self->ShownView = static_cast<vtkObject*>(data[1]);
        // The request concerns a whole list, so its record carries item 0. A test finds the items
        // in ShownIDs instead.
        self->Records.push_back({ eid, 0, std::string() });
        return;
      }
      // Without call data the record gets -1, which differs both from the invalid ID 0 and from
      // the 0 stored for show requests, so a missing item cannot pass for a real one.
      vtkIdType item = callData ? *static_cast<vtkIdType*>(callData) : -1;
      self->Records.push_back({ eid, item, shNode ? shNode->GetItemOwnerPluginName(item) : std::string() });
    });
    // Observes thirteen consecutive event numbers, 62000 to 62012 with both ends included. A check
    // that Records is empty therefore means that none of these was raised, not merely that the
    // expected one is absent. An event numbered outside this range would go unseen until the
    // bounds are widened.
    for (unsigned long event = 62000; event <= 62012; ++event)
    {
      node->AddObserver(event, this->Command);
    }
  }

  // Counts the records that match both the event and the item. An event raised for the parent
  // instead of the child gives 0 for the child, which is how the tests tell whom an event was
  // about.
  int Count(unsigned long event, vtkIdType item) const
  {
    int count = 0;
    for (const Record& record : this->Records)
    {
      count += (record.Event == event && record.Item == item) ? 1 : 0;
    }
    return count;
  }
};

// The scene holds the new node and the caller gets a plain pointer. A test that still needs the
// node after the scene lets it go has to hold it in a vtkSmartPointer, as removeItem does.
vtkKSDLTextNode* AddTextNode(vtkKSDLScene* scene, const char* name)
{
  return vtkKSDLTextNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTextNode", name));
}

// Serializes the scene in memory, so the file tests need no files on disk. The result goes to
// SetSceneXMLString of another scene.
std::string SceneText(vtkKSDLScene* scene)
{
  std::string text;
  scene->WriteToKSDL(text);
  return text;
}

/// The "items" attribute of the (one) subject hierarchy element of a scene
/// text, empty when there is none.
std::string ItemsAttribute(const std::string& sceneText)
{
  // The search for the attribute starts at this element, so an attribute of the same name in an
  // earlier element is not picked up.
  const std::string::size_type element = sceneText.find("<SubjectHierarchy");
  if (element == std::string::npos)
  {
    return std::string();
  }
  // The leading space makes the match start at an attribute name, so a longer name that merely
  // ends in "items" is passed over. The opening quote is part of the key, so the value begins
  // right after it.
  const std::string key = " items=\"";
  const std::string::size_type start = sceneText.find(key, element);
  if (start == std::string::npos)
  {
    return std::string();
  }
  // The value runs to the next quote, which works because a quote inside an XML attribute value is
  // written in encoded form. The key has 8 characters: for a two-character value with the key at
  // 100, the value starts at 108, the closing quote is at 110, and the length is 110 - 100 - 8 =
  // 2.
  const std::string::size_type end = sceneText.find('"', start + key.size());
  return end == std::string::npos ? std::string() : sceneText.substr(start + key.size(), end - start - key.size());
}
} // namespace

// Qt Test calls the private slots as tests in the order of their declaration. A slot whose name
// ends in _data is not a test itself: it runs before the slot it is named after and fills the
// table whose rows that slot then goes through one by one. Renaming a test therefore means
// renaming its _data slot too.
class vtkKSDLSubjectHierarchyNodeTester : public QObject
{
  Q_OBJECT
private slots:
  void nodeOfScene();
  void nodeOfSceneLeavesSceneUnmodified();
  void createItem();
  void createItemRefused_data();
  void createItemRefused();
  void treeQueries();
  void setItemParent_data();
  void setItemParent();
  void removeItem_data();
  void removeItem();
  void removedDataNodeTakesItsDisplayAndStorage();
  void dataNodeLeavesScene_data();
  void dataNodeLeavesScene();
  void namesAndAttributes();
  void dataNodeEventsFollowed();
  void ownerAndVisibility();
  void showItemsInView();
  void sceneFileRoundTrip();
  void importMerges();
  void positionsUnderParent();
  void createHierarchyItemAtPosition_data();
  void createHierarchyItemAtPosition();
  void moveItem_data();
  void moveItem();
  void reorderItemChildren_data();
  void reorderItemChildren();
  void expandedState();
  void branchTransformed();
  void displayNodeForItem();
  void itemUIDs();
  void itemByUIDList_data();
  void itemByUIDList();
  void dicomReferences_data();
  void dicomReferences();
  void uidsInSceneFiles();
};

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::nodeOfScene()
{
  // Both static calls take a null scene and answer null, so code that may have no scene can call
  // them without a check of its own.
  QVERIFY(!vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(nullptr));
  QVERIFY(!vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(nullptr));
  vtkNew<vtkKSDLScene> scene;
  // The scene must know the class by name, or it could not make the node when a scene file
  // contains one.
  QVERIFY(scene->IsNodeClassRegistered("vtkKSDLSubjectHierarchyNode"));
  // GetSubjectHierarchyNode just looks and creates nothing, so a new scene answers null here.
  // ResolveSubjectHierarchy below is the call that makes the node when there is none.
  QVERIFY(!vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene));
  QVERIFY(!scene->GetSubjectHierarchyNode());

  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  QVERIFY(shNode);
  QCOMPARE(shNode->GetScene(), scene.GetPointer());
  QCOMPARE(vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene), shNode);
  QCOMPARE(scene->GetSubjectHierarchyNode(), shNode);
  QCOMPARE(vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene), shNode);
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLSubjectHierarchyNode"), 1);

  // Two nodes are merged into the first one.
  vtkIdType folder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "First");
  vtkNew<vtkKSDLSubjectHierarchyNode> second;
  // Adding the node directly goes around ResolveSubjectHierarchy, so the scene really holds two
  // hierarchies until the next resolve merges them.
  scene->AddNode(second);
  vtkIdType secondFolder = second->CreateFolderItem(second->GetSceneItemID(), "Second");
  second->CreateFolderItem(secondFolder, "Inner");
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLSubjectHierarchyNode"), 2);
  // The node found first survives, so pointers to it stay good. The items of the second are moved
  // over and the second node leaves the scene.
  QCOMPARE(vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene), shNode);
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLSubjectHierarchyNode"), 1);
  IdVector children;
  shNode->GetItemChildren(shNode->GetSceneItemID(), children);
  QCOMPARE(children.size(), size_t(2));
  // The surviving node keeps its own item, with its ID, ahead of the merged ones. The merged
  // folders are looked up by name, since both nodes numbered their items on their own and an ID
  // already taken has to change.
  QCOMPARE(children[0], folder);
  QCOMPARE(shNode->GetItemName(children[1]), std::string("Second"));
  QVERIFY(shNode->GetItemChildWithName(children[1], "Inner") != 0);
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::nodeOfSceneLeavesSceneUnmodified()
{
  // Making the hierarchy of an unmodified scene leaves it unmodified.
  vtkNew<vtkKSDLScene> scene;
  // Resolving adds a node to the scene, which would normally count as a change. A user who merely
  // opened a scene must not be asked to save it because of that.
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  QVERIFY(shNode);
  QVERIFY(!scene->GetModifiedSinceRead());
  // As after a load: a data node with its item, taken as read.
  vtkKSDLTextNode* loaded = AddTextNode(scene, "Loaded");
  QVERIFY(shNode->CreateItem(shNode->GetSceneItemID(), loaded) != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID);
  // Sets the point from which changes count, as if the scene had just been read. Without it the
  // added text node would be reported as modified as well.
  scene->ResetModifiedSinceRead();

  // A folder the user makes is a change of the tree, and so is a data node
  // taken out of the scene.
  for (int change = 0; change < 2; ++change)
  {
    // The first pass makes a folder and the second removes a data node. Both must lead to the same
    // report: one modified object, the hierarchy.
    if (change == 0)
    {
      shNode->CreateFolderItem(shNode->GetSceneItemID(), "Study");
    }
    else
    {
      // Clears the change left by the first pass, so the report after the second can come from the
      // node removal alone.
      scene->ResetModifiedSinceRead();
      scene->RemoveNode(loaded);
    }
    vtkNew<vtkCollection> modified;
    QVERIFY(scene->GetModifiedSinceRead(modified));
    // Exactly one object is expected. When a data node leaves, the hierarchy that lost its item is
    // what is listed, because the node itself is no longer in the scene to be reported.
    QCOMPARE(modified->GetNumberOfItems(), 1);
    QCOMPARE(modified->GetItemAsObject(0), static_cast<vtkObject*>(shNode));
  }

  // In a scene changed already, the changes stay.
  vtkNew<vtkKSDLScene> changed;
  vtkKSDLTextNode* text = AddTextNode(changed, "Notes");
  QVERIFY(changed->GetModifiedSinceRead());
  // Keeping a clean scene clean must not be done by resetting the whole scene, for then the
  // unsaved text node would be forgotten here.
  QVERIFY(vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(changed));
  vtkNew<vtkCollection> stillModified;
  QVERIFY(changed->GetModifiedSinceRead(stillModified));
  QVERIFY(stillModified->IsItemPresent(text));
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::createItem()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  EventRecorder recorder(shNode);
  QCOMPARE(vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID, vtkIdType(0));
  // The tree has its root item from the start. It is a valid item with no parent, so a walk
  // upwards ends at ID 0.
  QVERIFY(shNode->GetSceneItemID() != 0);
  QCOMPARE(shNode->GetItemParent(shNode->GetSceneItemID()), vtkIdType(0));

  vtkKSDLTextNode* text = AddTextNode(scene, "Notes");
  vtkIdType item = shNode->CreateItem(shNode->GetSceneItemID(), text, "Texts");
  QVERIFY(item != 0);
  QVERIFY(item != shNode->GetSceneItemID());
  QCOMPARE(shNode->GetItemByDataNode(text), item);
  QCOMPARE(shNode->GetItemDataNode(item), static_cast<vtkKSDLNode*>(text));
  QCOMPARE(shNode->GetItemParent(item), shNode->GetSceneItemID());
  QCOMPARE(shNode->GetItemLevel(item), std::string());
  QCOMPARE(shNode->GetItemName(item), std::string("Notes"));
  // The added event carries the item, whose owner is already set.
  QCOMPARE(recorder.Records.size(), size_t(1));
  QCOMPARE(recorder.Records[0].Event, 62000ul);
  QCOMPARE(recorder.Records[0].Item, item);
  QCOMPARE(recorder.Records[0].Owner, std::string("Texts"));

  // The item follows its data node's name and renames it.
  text->SetName("Renamed");
  // An item with a data node has no separate name to fall out of step: a rename of the node shows
  // in the item, and SetItemName on the item writes to the node.
  QCOMPARE(shNode->GetItemName(item), std::string("Renamed"));
  QVERIFY(recorder.Count(62003, item) >= 1);
  shNode->SetItemName(item, "From the tree");
  QCOMPARE(std::string(text->GetName()), std::string("From the tree"));

  // A second CreateItem for the node keeps its one item (moved to the parent).
  vtkIdType folder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Folder");
  // CreateItem doubles as a move when the node already has an item: the same ID comes back under
  // the new parent. The null owner means "leave it as it is", so "Texts" survives.
  QCOMPARE(shNode->CreateItem(folder, text, nullptr), item);
  QCOMPARE(shNode->GetItemParent(item), folder);
  QCOMPARE(shNode->GetItemOwnerPluginName(item), std::string("Texts"));
  // The three are the scene item, the folder and the single item of the text node. A duplicate
  // item would make it four.
  QCOMPARE(shNode->GetNumberOfItems(), 3);
  // A new ID of the data node keeps its item.
  text->SetID("vtkKSDLTextNodeRenamed");
  QCOMPARE(shNode->GetItemByDataNode(text), item);
  QCOMPARE(shNode->GetItemDataNode(item), static_cast<vtkKSDLNode*>(text));

  // A node without an item, a null node, a folder and an unknown ID are ordinary questions to
  // these lookups: they answer 0 or null.
  vtkNew<vtkKSDLTextNode> outside;
  QCOMPARE(shNode->GetItemByDataNode(outside), vtkIdType(0));
  QCOMPARE(shNode->GetItemByDataNode(nullptr), vtkIdType(0));
  QVERIFY(!shNode->GetItemDataNode(folder));
  QVERIFY(!shNode->GetItemDataNode(12345));
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::createItemRefused_data()
{
  // The word in this column picks the branch in the test body that prepares the bad argument.
  // "null" has no branch there because the node pointer starts as null.
  QTest::addColumn<QString>("what");
  QTest::newRow("null data node") << "null";
  QTest::newRow("node of another scene") << "other scene";
  QTest::newRow("node in no scene") << "no scene";
  QTest::newRow("invalid parent") << "parent";
  QTest::newRow("the hierarchy itself") << "self";
}

void vtkKSDLSubjectHierarchyNodeTester::createItemRefused()
{
  QFETCH(QString, what);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLScene> otherScene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  EventRecorder recorder(shNode);
  // This node is never added to a scene, which is exactly what the "no scene" row needs.
  vtkNew<vtkKSDLTextNode> free;
  vtkKSDLNode* node = nullptr;
  vtkIdType parent = shNode->GetSceneItemID();
  if (what == "other scene")
  {
    node = AddTextNode(otherScene, "Elsewhere");
  }
  else if (what == "no scene")
  {
    node = free;
  }
  else if (what == "parent")
  {
    node = AddTextNode(scene, "Good");
    // The node is valid in this row, so the refusal can come from the parent alone. Just the scene
    // item exists at this point, so 987 names nothing.
    parent = 987;
  }
  else if (what == "self")
  {
    node = shNode;
  }
  // A refusal must leave no trace: the return value is 0, the scene item remains the one item, and
  // no event was raised that would tell a view of an item which does not exist.
  QCOMPARE(shNode->CreateItem(parent, node, "Owner"), vtkIdType(0));
  QCOMPARE(shNode->GetNumberOfItems(), 1);
  QVERIFY(recorder.Records.empty());
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::treeQueries()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  const vtkIdType sceneItem = shNode->GetSceneItemID();
  // The tree built here is scene { A { A1, model { Below model } }, B { B1 } }. It mixes folders
  // with items of data nodes and goes three levels deep, so direct and recursive queries give
  // different answers.
  vtkIdType a = shNode->CreateFolderItem(sceneItem, "A");
  vtkIdType a1 = shNode->CreateItem(a, AddTextNode(scene, "A1"));
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode", "Model"));
  vtkIdType a2 = shNode->CreateItem(a, model);
  vtkIdType a2x = shNode->CreateFolderItem(a2, "Below model");
  vtkIdType b = shNode->CreateFolderItem(sceneItem, "B");
  vtkIdType b1 = shNode->CreateItem(b, AddTextNode(scene, "B1"));
  QVERIFY(a && a1 && a2 && a2x && b && b1);
  QCOMPARE(shNode->GetItemLevel(a), std::string("Folder"));
  QVERIFY(shNode->IsItemLevel(a, "Folder"));
  QVERIFY(!shNode->IsItemLevel(a1, "Folder"));

  // The 77 is there to be lost: the call must clear the vector it is given before filling it.
  IdVector children{ 77 };
  shNode->GetItemChildren(sceneItem, children, false);
  QCOMPARE(children, (IdVector{ a, b }));
  shNode->GetItemChildren(sceneItem, children, true);
  // The recursive order is depth first, each parent before its children: A, A1, the model, the
  // folder below it, then B and B1. Callers can rely on meeting a parent ahead of its branch.
  QCOMPARE(children, (IdVector{ a, a1, a2, a2x, b, b1 }));
  vtkNew<vtkIdList> list;
  shNode->GetItemChildren(a, list, true);
  // Three items lie below A: A1, the model and the folder below the model. The starting item
  // itself is not in its list of children.
  QCOMPARE(list->GetNumberOfIds(), vtkIdType(3));
  QCOMPARE(list->GetId(2), a2x);
  // An unknown parent also empties the vector, so the results of the previous call cannot be taken
  // for an answer.
  shNode->GetItemChildren(424242, children, true);
  QVERIFY(children.empty());

  // Without the recursive flag just the direct children are compared, so B1, one level further
  // down, is not found and the result is 0.
  QCOMPARE(shNode->GetItemChildWithName(sceneItem, "B1", false), vtkIdType(0));
  QCOMPARE(shNode->GetItemChildWithName(sceneItem, "B1", true), b1);
  QCOMPARE(shNode->GetItemChildWithName(a, "Model", false), a2);

  vtkNew<vtkCollection> nodes;
  shNode->GetDataNodesInBranch(sceneItem, nodes, "vtkKSDLTextNode");
  QCOMPARE(nodes->GetNumberOfItems(), 2);
  QCOMPARE(std::string(vtkKSDLNode::SafeDownCast(nodes->GetItemAsObject(0))->GetName()), std::string("A1"));
  // A null class name puts no limit on the type. The answer is 2, for A1 and the model, as folders
  // have no data node to add. The collection held two nodes before the call and still has two
  // afterwards, so it is emptied first.
  shNode->GetDataNodesInBranch(a, nodes, nullptr);
  QCOMPARE(nodes->GetNumberOfItems(), 2);
  // The branch includes the item it starts from: the model belongs to that very item, and the
  // folder below it contributes nothing. The class test accepts base classes, since the node is a
  // model and was asked for as a displayable node.
  shNode->GetDataNodesInBranch(a2, nodes, "vtkKSDLDisplayableNode");
  QCOMPARE(nodes->GetNumberOfItems(), 1);
  QCOMPARE(nodes->GetItemAsObject(0), static_cast<vtkObject*>(model));

  QVERIFY(!shNode->IsItemVirtualBranchParent(a2));
  // The mark of a virtual branch is an ordinary item attribute. Whoever sets it changes what
  // happens to the children when the data node leaves the scene, as dataNodeLeavesScene shows.
  shNode->SetItemAttribute(a2, "VirtualBranch", "1");
  QVERIFY(shNode->IsItemVirtualBranchParent(a2));
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::setItemParent_data()
{
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("parent");
  QTest::addColumn<bool>("circularCheck");
  QTest::addColumn<bool>("success");
  QTest::newRow("folder to other folder") << "inner"
                                          << "other" << true << true;
  QTest::newRow("to the scene item") << "inner"
                                     << "scene" << true << true;
  QTest::newRow("same parent") << "inner"
                               << "top" << true << true;
  // The check for loops is switched off in this row. An item is still refused as its own parent,
  // so that rule does not depend on the flag.
  QTest::newRow("under itself") << "top"
                                << "top" << false << false;
  QTest::newRow("under its own child") << "top"
                                       << "inner" << true << false;
  // Looking at the direct parent would not be enough to refuse this one. With Top holding Inner
  // and Inner holding Deepest, putting Top under Deepest would cut the three off from the scene
  // item in a closed loop, so the check has to walk up the ancestors.
  QTest::newRow("under its own grandchild") << "top"
                                            << "deepest" << true << false;
  QTest::newRow("scene item moved") << "scene"
                                    << "top" << true << false;
  QTest::newRow("invalid parent") << "inner"
                                  << "invalid" << true << false;
  QTest::newRow("invalid item") << "invalid"
                                << "top" << true << false;
}

// Builds scene { Top { Inner { Deepest } }, Other } and maps the names used in the rows to the
// item IDs.
void vtkKSDLSubjectHierarchyNodeTester::setItemParent()
{
  QFETCH(QString, item);
  QFETCH(QString, parent);
  QFETCH(bool, circularCheck);
  QFETCH(bool, success);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  QMap<QString, vtkIdType> ids;
  ids["scene"] = shNode->GetSceneItemID();
  ids["top"] = shNode->CreateFolderItem(ids["scene"], "Top");
  ids["inner"] = shNode->CreateFolderItem(ids["top"], "Inner");
  ids["deepest"] = shNode->CreateFolderItem(ids["inner"], "Deepest");
  ids["other"] = shNode->CreateFolderItem(ids["scene"], "Other");
  ids["invalid"] = 999;
  // Read before the move, because afterwards it decides which of two results is right: one event
  // for a real move, none when the parent was the same already.
  vtkIdType oldParent = shNode->GetItemParent(ids[item]);
  EventRecorder recorder(shNode);

  QCOMPARE(shNode->SetItemParent(ids[item], ids[parent], circularCheck), success);
  if (success)
  {
    QCOMPARE(shNode->GetItemParent(ids[item]), ids[parent]);
    IdVector children;
    shNode->GetItemChildren(ids[parent], children);
    // A moved item becomes the last child of its new parent. In the "same parent" row Inner is the
    // one child of Top, so it is the last there too.
    QCOMPARE(children.back(), ids[item]);
    QCOMPARE(recorder.Count(62003, ids[item]), oldParent == ids[parent] ? 0 : 1);
    if (oldParent != ids[parent])
    {
      // The item must also vanish from the old parent's list. An item listed under two parents
      // would turn up twice in recursive queries.
      shNode->GetItemChildren(oldParent, children);
      QVERIFY(std::find(children.begin(), children.end(), ids[item]) == children.end());
    }
  }
  else
  {
    // A refused move keeps the old parent and raises nothing, so views have no reason to rebuild.
    QCOMPARE(shNode->GetItemParent(ids[item]), oldParent);
    QVERIFY(recorder.Records.empty());
  }
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::removeItem_data()
{
  // The two flags are independent, so the rows run through their four combinations: who goes from
  // the tree, and whether the data nodes go from the scene too.
  QTest::addColumn<bool>("removeDataNode");
  QTest::addColumn<bool>("recursive");
  QTest::newRow("item only") << false << false;
  QTest::newRow("item and its data node") << true << false;
  QTest::newRow("branch, data nodes stay") << false << true;
  QTest::newRow("branch with data nodes") << true << true;
}

void vtkKSDLSubjectHierarchyNodeTester::removeItem()
{
  QFETCH(bool, removeDataNode);
  QFETCH(bool, recursive);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  const vtkIdType sceneItem = shNode->GetSceneItemID();
  // The folders Before and After enclose the item to be removed. They make the place visible where
  // its children land when they move up.
  vtkIdType before = shNode->CreateFolderItem(sceneItem, "Before");
  // Held here: the checks below still ask about the nodes the scene let go.
  vtkSmartPointer<vtkKSDLTextNode> parentNode = AddTextNode(scene, "Parent");
  vtkIdType item = shNode->CreateItem(sceneItem, parentNode);
  vtkSmartPointer<vtkKSDLTextNode> childNode = AddTextNode(scene, "Child");
  vtkIdType child = shNode->CreateItem(item, childNode);
  vtkIdType childFolder = shNode->CreateFolderItem(item, "Child folder");
  vtkIdType after = shNode->CreateFolderItem(sceneItem, "After");
  EventRecorder recorder(shNode);

  QVERIFY(shNode->RemoveItem(item, removeDataNode, recursive));
  QVERIFY(!shNode->HasItem(item));
  QCOMPARE(shNode->GetItemByDataNode(parentNode), vtkIdType(0));
  QCOMPARE(scene->IsNodePresent(parentNode), !removeDataNode);
  // The about-to-be-removed event comes before the removed event for the item.
  int aboutToBeRemoved = -1, removed = -1;
  for (size_t i = 0; i < recorder.Records.size(); ++i)
  {
    if (recorder.Records[i].Item == item && recorder.Records[i].Event == 62001)
      aboutToBeRemoved = static_cast<int>(i);
    if (recorder.Records[i].Item == item && recorder.Records[i].Event == 62002)
      removed = static_cast<int>(i);
  }
  QVERIFY(aboutToBeRemoved >= 0);
  QVERIFY(removed > aboutToBeRemoved);

  IdVector children;
  shNode->GetItemChildren(sceneItem, children);
  if (recursive)
  {
    QCOMPARE(children, (IdVector{ before, after }));
    QVERIFY(!shNode->HasItem(child));
    // In a recursive removal the child gets its own removed event. A view that tracks single items
    // would otherwise keep a row for it.
    QCOMPARE(recorder.Count(62002, child), 1);
    QCOMPARE(scene->IsNodePresent(childNode), !removeDataNode);
  }
  else
  {
    // The children take the removed item's place, in order.
    QCOMPARE(children, (IdVector{ before, child, childFolder, after }));
    QCOMPARE(shNode->GetItemParent(child), sceneItem);
    // The child's node stays in the scene even in the row that deletes data nodes: without
    // recursion the deletion applies to the item named and not to the ones below it.
    QVERIFY(scene->IsNodePresent(childNode));
  }

  // A second removal of the same ID fails, because the item is gone. The scene item alone cannot
  // be removed either, so the tree keeps its root.
  QVERIFY(!shNode->RemoveItem(item, false, false));
  QVERIFY(!shNode->RemoveItem(sceneItem, false, false));
  // The scene item stays; recursively its children go.
  QVERIFY(shNode->RemoveItem(sceneItem, false, true));
  QVERIFY(shNode->HasItem(sceneItem));
  QCOMPARE(shNode->GetNumberOfItems(), 1);
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::removedDataNodeTakesItsDisplayAndStorage()
{
  // A model with its own storage node and a display node that a second
  // model shows too: removing the first model's item with its data node
  // takes its storage node along, and leaves the shared display node.
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode", "model"));
  vtkKSDLNode* display = scene->AddNewNodeByClass("vtkKSDLModelDisplayNode");
  vtkKSDLNode* ownDisplay = scene->AddNewNodeByClass("vtkKSDLModelDisplayNode");
  vtkKSDLNode* storage = scene->AddNewNodeByClass("vtkKSDLModelStorageNode");
  // The first display node is used by both models and the second by this one alone. The difference
  // decides their fate when the model goes.
  model->AddAndObserveDisplayNodeID(display->GetID());
  model->AddAndObserveDisplayNodeID(ownDisplay->GetID());
  model->SetAndObserveStorageNodeID(storage->GetID());
  vtkKSDLModelNode* other = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode", "other"));
  other->AddAndObserveDisplayNodeID(display->GetID());
  // Asks for an existing item first, so the test works whether or not the model has been given one
  // on being added.
  vtkIdType item = shNode->GetItemByDataNode(model);
  if (!item)
  {
    item = shNode->CreateItem(shNode->GetSceneItemID(), model);
  }
  QVERIFY(item);

  // Without the data node, everything stays.
  QVERIFY(shNode->RemoveItem(item, false, false));
  QVERIFY(scene->IsNodePresent(model) && scene->IsNodePresent(ownDisplay) && scene->IsNodePresent(storage));

  // The first removal dropped the item, so the model needs a new one before the second removal can
  // be tried.
  item = shNode->CreateItem(shNode->GetSceneItemID(), model);
  // Held so that these two nodes are not destroyed with the scene's last reference and can still
  // be asked about afterwards.
  vtkSmartPointer<vtkKSDLNode> keptStorage = storage;
  vtkSmartPointer<vtkKSDLNode> keptOwnDisplay = ownDisplay;
  QVERIFY(shNode->RemoveItem(item, true, false));
  QVERIFY(!scene->IsNodePresent(model));
  QVERIFY(!scene->IsNodePresent(keptStorage));
  // The display node no other model refers to goes with its model. Leaving it would fill the scene
  // with nodes that show nothing.
  QVERIFY(!scene->IsNodePresent(keptOwnDisplay));
  QVERIFY(scene->IsNodePresent(display));
  // The surviving model still finds the shared display node, so its reference was not cleared
  // along with that of the removed one.
  QCOMPARE(other->GetDisplayNode(), vtkKSDLDisplayNode::SafeDownCast(display));
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::dataNodeLeavesScene_data()
{
  QTest::addColumn<bool>("virtualBranch");
  QTest::newRow("children move up") << false;
  QTest::newRow("virtual branch goes with its node") << true;
}

// The node is removed through the scene and not through RemoveItem, so the hierarchy has to notice
// by itself that one of its data nodes has gone.
void vtkKSDLSubjectHierarchyNodeTester::dataNodeLeavesScene()
{
  QFETCH(bool, virtualBranch);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  vtkIdType folder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Folder");
  vtkKSDLTextNode* node = AddTextNode(scene, "Node");
  vtkIdType item = shNode->CreateItem(folder, node);
  // A child without a data node of its own. Nothing in the scene would remove it, so its fate
  // depends on what the hierarchy does with the branch.
  vtkIdType part = shNode->CreateHierarchyItem(item, "Part", "");
  if (virtualBranch)
  {
    shNode->SetItemAttribute(item, "VirtualBranch", "1");
  }
  EventRecorder recorder(shNode);
  scene->RemoveNode(node);
  QVERIFY(!shNode->HasItem(item));
  QCOMPARE(recorder.Count(62002, item), 1);
  // In a virtual branch the children describe parts of the data node and have no meaning without
  // it, so they go too. In an ordinary branch Part survives and moves up to Folder, the parent of
  // the lost item.
  QCOMPARE(shNode->HasItem(part), !virtualBranch);
  if (!virtualBranch)
  {
    QCOMPARE(shNode->GetItemParent(part), folder);
  }
  // A node that is not in the hierarchy leaves without effect.
  recorder.Records.clear();
  // Adds a node and removes it at once, without giving it an item. Events here would mean that the
  // hierarchy reacts to nodes it does not hold.
  scene->RemoveNode(AddTextNode(scene, "Unrelated"));
  QVERIFY(recorder.Records.empty());
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::dataNodeEventsFollowed()
{
  // The tree follows its data nodes' name, display, transform and ID
  // changes, each once, and no other event of theirs; an item removed, or
  // the tree gone, follows its node no longer.
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  vtkKSDLTextNode* node = AddTextNode(scene, "Data");
  const vtkIdType item = shNode->CreateItem(shNode->GetSceneItemID(), node);
  QVERIFY(item != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID);
  EventRecorder recorder(shNode);
  node->SetName("Renamed");
  QCOMPARE(shNode->GetItemName(item), std::string("Renamed"));
  QCOMPARE(recorder.Count(vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemModifiedEvent, item), 1);
  // The event is invoked by hand, with no real change of display. That isolates the forwarding:
  // one event of the node must become one event of its item.
  node->InvokeEvent(vtkKSDL::DisplayModifiedEvent);
  QCOMPARE(recorder.Count(vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemDisplayModifiedEvent, item), 1);
  node->InvokeEvent(vtkKSDL::TransformModifiedEvent);
  QCOMPARE(recorder.Count(vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemTransformModifiedEvent, item), 1);
  // Three records for three changes: name, display and transform. Comparing the total, not just
  // the single counts, also catches extra events of another kind.
  const size_t seen = recorder.Records.size();
  QCOMPARE(seen, size_t(3));
  node->InvokeEvent(vtkKSDL::NodeReferenceAddedEvent);
  node->InvokeEvent(vtkCommand::StartEvent);
  QCOMPARE(recorder.Records.size(), seen);
  // The node's new ID keeps its item and its observation.
  node->SetID("vtkKSDLTextNodeRenamed");
  QCOMPARE(shNode->GetItemByDataNode(node), item);
  QCOMPARE(shNode->GetItemDataNode(item), static_cast<vtkKSDLNode*>(node));
  // The count so far is taken as the base because the change of ID may have raised events of its
  // own. What matters is that the following rename adds exactly one.
  const int modified = recorder.Count(vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemModifiedEvent, item);
  node->SetName("Again");
  QCOMPARE(shNode->GetItemName(item), std::string("Again"));
  QCOMPARE(recorder.Count(vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemModifiedEvent, item), modified + 1);

  // The data node stays in the scene, so it can still raise events. After the removal they must
  // not reach the tree, where they would name an item that no longer exists.
  shNode->RemoveItem(item, false, false);
  recorder.Records.clear();
  node->SetName("Gone");
  node->InvokeEvent(vtkKSDL::DisplayModifiedEvent);
  QVERIFY(recorder.Records.empty());
  const vtkIdType again = shNode->CreateItem(shNode->GetSceneItemID(), node);
  node->SetName("Back");
  // Exactly one event shows that the observation was set up anew and not on top of a leftover one,
  // which would have reported the rename twice.
  QCOMPARE(recorder.Count(vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemModifiedEvent, again), 1);
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::namesAndAttributes()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  const vtkIdType sceneItem = shNode->GetSceneItemID();
  // A name that is still free comes back unchanged, without a number.
  QCOMPARE(shNode->GenerateUniqueItemName("NewFolder"), std::string("NewFolder"));
  vtkIdType folder = shNode->CreateFolderItem(sceneItem, shNode->GenerateUniqueItemName("NewFolder"));
  QCOMPARE(shNode->GenerateUniqueItemName("NewFolder"), std::string("NewFolder_1"));
  // This folder sits inside the first one, not beside it. The next free name is still NewFolder_2,
  // so uniqueness holds across the whole tree and not just among siblings.
  shNode->CreateFolderItem(folder, "NewFolder_1");
  QCOMPARE(shNode->GenerateUniqueItemName("NewFolder"), std::string("NewFolder_2"));
  shNode->CreateItem(sceneItem, AddTextNode(scene, "Data"));
  // Names that items take from their data nodes count as used as well: "Data" exists just as the
  // text node's name.
  QCOMPARE(shNode->GenerateUniqueItemName("Data"), std::string("Data_1"));

  EventRecorder recorder(shNode);
  // The name ends in a two-byte UTF-8 character. It must come back byte for byte, so nothing on
  // the way may treat it as plain ASCII.
  shNode->SetItemName(folder, "Renamed \xc3\xa9");
  QCOMPARE(shNode->GetItemName(folder), std::string("Renamed \xc3\xa9"));
  QCOMPARE(recorder.Count(62003, folder), 1);
  shNode->SetItemName(folder, "Renamed \xc3\xa9");
  QCOMPARE(recorder.Count(62003, folder), 1);

  // Reading a missing attribute gives an empty string, the same as reading an empty one.
  // HasItemAttribute is the call that tells the two apart.
  QCOMPARE(shNode->GetItemAttribute(folder, "allowedViewContextMenuActions"), std::string());
  QVERIFY(!shNode->HasItemAttribute(folder, "allowedViewContextMenuActions"));
  shNode->SetItemAttribute(folder, "allowedViewContextMenuActions", "ActionA;ActionB");
  QVERIFY(shNode->HasItemAttribute(folder, "allowedViewContextMenuActions"));
  QCOMPARE(shNode->GetItemAttribute(folder, "allowedViewContextMenuActions"), std::string("ActionA;ActionB"));
  QCOMPARE(recorder.Count(62003, folder), 2);
  // Setting the value an attribute already has is no change and raises no event. This keeps
  // observers that write back what they read from starting an endless round.
  shNode->SetItemAttribute(folder, "allowedViewContextMenuActions", "ActionA;ActionB");
  QCOMPARE(recorder.Count(62003, folder), 2);
  // An empty value is a value.
  shNode->SetItemAttribute(folder, "Empty", "");
  QVERIFY(shNode->HasItemAttribute(folder, "Empty"));
  QVERIFY(shNode->RemoveItemAttribute(folder, "Empty"));
  QVERIFY(!shNode->HasItemAttribute(folder, "Empty"));
  QVERIFY(!shNode->HasItemAttribute(999, "Empty"));

  // The four events are the rename, the attribute with the two actions, the empty attribute and
  // its removal. The repeated name and the repeated value added none.
  QCOMPARE(recorder.Count(62003, folder), 4);
  // ItemModified raises the event without any change in the item, for callers that know of a
  // change the tree cannot see.
  shNode->ItemModified(folder);
  QCOMPARE(recorder.Count(62003, folder), 5);
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::ownerAndVisibility()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  vtkIdType folder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Folder");
  // CreateFolderItem assigns no owner. The name stays empty until somebody sets it.
  QCOMPARE(shNode->GetItemOwnerPluginName(folder), std::string());
  EventRecorder recorder(shNode);
  shNode->SetItemOwnerPluginName(folder, "Folder");
  QCOMPARE(shNode->GetItemOwnerPluginName(folder), std::string("Folder"));
  QCOMPARE(recorder.Count(62003, folder), 1);
  shNode->RequestOwnerPluginSearch(folder);
  QCOMPARE(recorder.Count(62009, folder), 1);

  // A folder has no display node to ask, so it keeps a visibility of its own, which starts at 1.
  QCOMPARE(shNode->GetItemDisplayVisibility(folder), 1);
  shNode->SetItemDisplayVisibility(folder, 0);
  QCOMPARE(shNode->GetItemDisplayVisibility(folder), 0);
  QCOMPARE(recorder.Count(62004, folder), 1);

  // A displayable data node: the visibility is its display nodes'.
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode", "Model"));
  // Without a display node there would be nothing for the visibility to act on, and
  // GetNthDisplayNode(0) below would have no node to return.
  model->CreateDefaultDisplayNodes();
  QVERIFY(model->GetNumberOfDisplayNodes() > 0);
  vtkIdType item = shNode->CreateItem(folder, model);
  model->GetNthDisplayNode(0)->SetVisibility(1);
  QCOMPARE(shNode->GetItemDisplayVisibility(item), 1);
  recorder.Records.clear();
  shNode->SetItemDisplayVisibility(item, 0);
  // For a displayable node the value is written to the display node, so the views that draw the
  // model follow the tree.
  QCOMPARE(model->GetNthDisplayNode(0)->GetVisibility(), 0);
  QCOMPARE(shNode->GetItemDisplayVisibility(item), 0);
  QVERIFY(recorder.Count(62004, item) >= 1);
  // Changed from the other side this time. The item has no copy of the value, so it reads 1 again
  // without having been told.
  model->GetNthDisplayNode(0)->SetVisibility(1);
  QCOMPARE(shNode->GetItemDisplayVisibility(item), 1);
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::showItemsInView()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  vtkIdType a = shNode->CreateFolderItem(shNode->GetSceneItemID(), "A");
  vtkIdType b = shNode->CreateFolderItem(shNode->GetSceneItemID(), "B");
  EventRecorder recorder(shNode);
  vtkNew<vtkIdList> ids;
  // Put in against the order in which the items were made, so that a list sorted by ID on the way
  // would be noticed.
  ids->InsertNextId(b);
  ids->InsertNextId(a);
  vtkNew<vtkKSDLSliceNode> sliceNode;
  shNode->ShowItemsInView(ids, sliceNode);
  QCOMPARE(recorder.Records.size(), size_t(1));
  QCOMPARE(recorder.Records[0].Event, 62012ul);
  // The very list of the caller is passed on and not a copy, so an observer sees the same object
  // the caller filled.
  QCOMPARE(recorder.ShownItems, ids.GetPointer());
  QCOMPARE(recorder.ShownIDs, (IdVector{ b, a }));
  QCOMPARE(recorder.ShownView, static_cast<vtkObject*>(sliceNode.GetPointer()));
  // A request without a view is still a request and goes out with null as its second entry.
  // Without a list there is nothing to show, so the last call raises no event and the count stays
  // at 2.
  shNode->ShowItemsInView(ids, nullptr);
  QCOMPARE(recorder.ShownView, static_cast<vtkObject*>(nullptr));
  shNode->ShowItemsInView(nullptr, nullptr);
  QCOMPARE(recorder.Records.size(), size_t(2));
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::sceneFileRoundTrip()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  const vtkIdType sceneItem = shNode->GetSceneItemID();
  // The name contains characters that separate items and fields in the saved text, such as ";" and
  // "|". Unless the writer encodes them, the reader would split the name into pieces and lose the
  // items behind it.
  vtkIdType study = shNode->CreateHierarchyItem(sceneItem, "Study; with: separators | = , %", "Study");
  vtkIdType folder = shNode->CreateFolderItem(study, "Folder");
  vtkKSDLTextNode* second = AddTextNode(scene, "Second");
  vtkKSDLTextNode* first = AddTextNode(scene, "First");
  vtkIdType secondItem = shNode->CreateItem(folder, second, "Texts");
  vtkIdType firstItem = shNode->CreateItem(folder, first, "Texts");
  shNode->SetItemAttribute(folder, "allowedViewContextMenuActions", "A;B");
  // Here the attribute's name holds separators too, and its value holds quotes, which would end
  // the XML attribute early if written as they are.
  shNode->SetItemAttribute(folder, "key=with|odd:chars", "value;\"quoted\"");
  shNode->SetItemOwnerPluginName(folder, "Folder");
  // A value other than 0 and 1, so a reader that treats visibility as a yes or no would be found
  // out.
  shNode->SetItemDisplayVisibility(folder, 2);

  vtkNew<vtkKSDLScene> read;
  read->SetSceneXMLString(SceneText(scene));
  // Makes Connect parse the string set above in place of a file.
  read->SetLoadFromXMLString(1);
  QCOMPARE(read->Connect(), 1);
  vtkKSDLSubjectHierarchyNode* readNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(read);
  QVERIFY(readNode);
  QCOMPARE(read->GetNumberOfNodesByClass("vtkKSDLSubjectHierarchyNode"), 1);
  // Item IDs are part of the saved text. That is why the IDs of the first scene can be used
  // directly in queries to the second from here on.
  QCOMPARE(readNode->GetSceneItemID(), sceneItem);
  IdVector before, after;
  shNode->GetItemChildren(sceneItem, before, true);
  readNode->GetItemChildren(sceneItem, after, true);
  QCOMPARE(after, before);
  QCOMPARE(after, (IdVector{ study, folder, secondItem, firstItem }));
  QCOMPARE(readNode->GetItemName(study), std::string("Study; with: separators | = , %"));
  QCOMPARE(readNode->GetItemLevel(study), std::string("Study"));
  QCOMPARE(readNode->GetItemLevel(folder), std::string("Folder"));
  QCOMPARE(readNode->GetItemAttribute(folder, "allowedViewContextMenuActions"), std::string("A;B"));
  QCOMPARE(readNode->GetItemAttribute(folder, "key=with|odd:chars"), std::string("value;\"quoted\""));
  QCOMPARE(readNode->GetItemOwnerPluginName(folder), std::string("Folder"));
  QCOMPARE(readNode->GetItemOwnerPluginName(firstItem), std::string("Texts"));
  QCOMPARE(readNode->GetItemDisplayVisibility(folder), 2);
  vtkKSDLNode* readFirst = readNode->GetItemDataNode(firstItem);
  QVERIFY(readFirst);
  // The item must point to the node with the same ID in the new scene. The pointer itself differs,
  // as the node was made anew while reading.
  QCOMPARE(std::string(readFirst->GetID()), std::string(first->GetID()));
  QCOMPARE(readNode->GetItemByDataNode(readFirst), firstItem);
  QCOMPARE(readNode->GetItemName(firstItem), std::string("First"));
  // The read tree writes the same items as the one saved.
  QCOMPARE(ItemsAttribute(SceneText(read)), ItemsAttribute(SceneText(scene)));
  // Guards the comparison above it: ItemsAttribute gives an empty string when it finds nothing,
  // and two empty strings would compare as equal.
  QVERIFY(!ItemsAttribute(SceneText(read)).empty());
  // New items do not reuse IDs of the file.
  vtkIdType added = readNode->CreateFolderItem(sceneItem, "New");
  // After reading, the numbering goes on above the highest ID in the file. Counting from the start
  // again would give a new folder the ID of an existing item.
  QVERIFY(added > firstItem && added > secondItem);
  // The read node follows its data nodes.
  read->RemoveNode(readFirst);
  QVERIFY(!readNode->HasItem(firstItem));
  // The removed item is gone from what it writes.
  const std::string again = ItemsAttribute(SceneText(read));
  QVERIFY(again.find("Folder") != std::string::npos);
  // The bar after the number matters: a search for "id:4" would also hit "id:40|", while "id:4|"
  // does not.
  QVERIFY(again.find("id:" + std::to_string(firstItem) + "|") == std::string::npos);
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::importMerges()
{
  // The file: one text node in a folder.
  vtkNew<vtkKSDLScene> source;
  vtkKSDLSubjectHierarchyNode* sourceNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(source);
  vtkIdType sourceFolder = sourceNode->CreateFolderItem(sourceNode->GetSceneItemID(), "Imported folder");
  vtkKSDLTextNode* sourceText = AddTextNode(source, "Imported text");
  const vtkIdType sourceTextItem = sourceNode->CreateItem(sourceFolder, sourceText, "Texts");
  const std::string sourceTextID = sourceText->GetID();

  // The scene imported into already has a node with the same ID.
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  vtkKSDLTextNode* own = AddTextNode(scene, "Own text");
  // A condition of the test, not its result: both scenes gave their first text node the same ID.
  // Without that clash, the renaming checked further down would never be needed.
  QCOMPARE(std::string(own->GetID()), sourceTextID);
  vtkIdType ownItem = shNode->CreateItem(shNode->GetSceneItemID(), own, "Texts");

  // Resolving while importing keeps both nodes until the import ends.
  struct Resolver
  {
    // Stays at -1 if the callback never meets a hierarchy node, so the later comparison with 2
    // also proves that the callback ran.
    int DuringImport = -1;
  } resolver;
  vtkNew<vtkCallbackCommand> onAdded;
  onAdded->SetClientData(&resolver);
  onAdded->SetCallback([](vtkObject* caller, unsigned long, void* clientData, void* callData) {
    auto* scene = vtkKSDLScene::SafeDownCast(caller);
    if (vtkKSDLSubjectHierarchyNode::SafeDownCast(static_cast<vtkObject*>(callData)))
    {
      // Acts like an observer that asks for the hierarchy as soon as a node arrives. Merging at
      // this moment would take away the imported node while its import is still under way, so the
      // scene must still hold two afterwards.
      vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
      static_cast<Resolver*>(clientData)->DuringImport = scene->GetNumberOfNodesByClass("vtkKSDLSubjectHierarchyNode");
    }
  });
  // Added after the scene's own hierarchy was made, so the callback meets the imported one and not
  // that.
  scene->AddObserver(vtkKSDLScene::NodeAddedEvent, onAdded);
  scene->SetSceneXMLString(SceneText(source));
  scene->SetLoadFromXMLString(1);
  // Import adds the content of the file to what the scene already has, unlike the loads into a new
  // scene elsewhere, so clashes of node and item IDs have to be solved.
  QCOMPARE(scene->Import(), 1);
  QCOMPARE(resolver.DuringImport, 2);

  QCOMPARE(vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene), shNode);
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLSubjectHierarchyNode"), 1);
  QCOMPARE(shNode->GetItemByDataNode(own), ownItem);
  vtkIdType importedFolder = shNode->GetItemChildWithName(shNode->GetSceneItemID(), "Imported folder");
  QVERIFY(importedFolder != 0);
  IdVector children;
  shNode->GetItemChildren(importedFolder, children);
  QCOMPARE(children.size(), size_t(1));
  vtkKSDLNode* importedText = shNode->GetItemDataNode(children[0]);
  QVERIFY(importedText);
  QVERIFY(importedText != own);
  QCOMPARE(std::string(importedText->GetName()), std::string("Imported text"));
  // The imported node had to take a new ID. Its item still finds it, so the hierarchy's reference
  // was changed along with the node's ID.
  QVERIFY(std::string(importedText->GetID()) != sourceTextID);
  QCOMPARE(shNode->GetItemOwnerPluginName(children[0]), std::string("Texts"));
  QCOMPARE(shNode->GetItemByDataNode(importedText), children[0]);
  // The imported items kept their IDs where they were free.
  QCOMPARE(ownItem, sourceFolder);
  // Both scenes gave the same ID to their first item: the own text here, the folder in the file.
  // The own item keeps it and the imported folder gets another, which in turn must not be the ID
  // of the imported text's item, as that one is kept.
  QVERIFY(importedFolder != ownItem);
  QCOMPARE(children[0], sourceTextItem);

  // A scene file read into an emptied scene (whose new hierarchy is empty)
  // keeps every item ID.
  vtkNew<vtkKSDLScene> emptied;
  vtkKSDLSubjectHierarchyNode* fresh = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(emptied);
  // Making a folder and removing it leaves the tree empty but its numbering advanced. The import
  // must take the IDs of the file all the same and not carry on from the used count.
  fresh->CreateFolderItem(fresh->GetSceneItemID(), "Gone");
  fresh->RemoveItem(fresh->GetSceneItemID(), false, true);
  emptied->SetSceneXMLString(SceneText(source));
  emptied->SetLoadFromXMLString(1);
  QCOMPARE(emptied->Import(), 1);
  QCOMPARE(vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(emptied), fresh);
  IdVector expected, actual;
  sourceNode->GetItemChildren(sourceNode->GetSceneItemID(), expected, true);
  fresh->GetItemChildren(fresh->GetSceneItemID(), actual, true);
  QCOMPARE(actual, expected);
}

//----------------------------------------------------------------------------
namespace
{
/// A scene item with the folders A, B, C, D (in this order); A has two children.
struct FourFolders
{
  // Declared ahead of the node pointer, and holding the node it points to. A test therefore has to
  // keep the whole structure for as long as it uses the pointer.
  vtkNew<vtkKSDLScene> Scene;
  vtkKSDLSubjectHierarchyNode* Node = nullptr;
  vtkIdType A = 0, B = 0, C = 0, D = 0, A1 = 0, A2 = 0;
  // A1 and A2 are made after D, so their IDs do not follow that of A. A result in the order of the
  // IDs would thus differ from one in the order of the tree.
  FourFolders()
  {
    this->Node = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(this->Scene);
    const vtkIdType scene = this->Node->GetSceneItemID();
    this->A = this->Node->CreateFolderItem(scene, "A");
    this->B = this->Node->CreateFolderItem(scene, "B");
    this->C = this->Node->CreateFolderItem(scene, "C");
    this->D = this->Node->CreateFolderItem(scene, "D");
    this->A1 = this->Node->CreateFolderItem(this->A, "A1");
    this->A2 = this->Node->CreateFolderItem(this->A, "A2");
  }
  /// Names of the scene item's children in order.
  QString Order() const
  {
    // Joins the names without separators, which lets a row state an expected order as a single
    // word such as "BACD".
    IdVector children;
    this->Node->GetItemChildren(this->Node->GetSceneItemID(), children);
    QString order;
    for (vtkIdType id : children)
    {
      order += QString::fromStdString(this->Node->GetItemName(id));
    }
    return order;
  }
  vtkIdType ByName(const QString& name) const
  {
    // An empty name gives 0, the invalid ID, which the rows of moveItem use to say "before
    // nothing". The search is recursive, so A1 can be named as well.
    return name.isEmpty() ? 0
                          : this->Node->GetItemChildWithName(this->Node->GetSceneItemID(), name.toStdString(), true);
  }
};
} // namespace

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::positionsUnderParent()
{
  FourFolders tree;
  const vtkIdType scene = tree.Node->GetSceneItemID();
  QCOMPARE(tree.Node->GetNumberOfItemChildren(scene), 4);
  // Six are the four folders under the scene item plus the two under A. The starting item is not
  // counted.
  QCOMPARE(tree.Node->GetNumberOfItemChildren(scene, true), 6);
  QCOMPARE(tree.Node->GetNumberOfItemChildren(tree.A), 2);
  QCOMPARE(tree.Node->GetNumberOfItemChildren(tree.B), 0);
  QCOMPARE(tree.Node->GetNumberOfItemChildren(12345), 0);
  QCOMPARE(tree.Node->GetItemPositionUnderParent(tree.A), 0);
  QCOMPARE(tree.Node->GetItemPositionUnderParent(tree.D), 3);
  QCOMPARE(tree.Node->GetItemPositionUnderParent(tree.A2), 1);
  // The scene item has no parent and so no position. The answer is -1 because 0 would be the
  // position of a first child.
  QCOMPARE(tree.Node->GetItemPositionUnderParent(scene), -1);
  QCOMPARE(tree.Node->GetItemPositionUnderParent(0), -1);
  QCOMPARE(tree.Node->GetItemByPositionUnderParent(scene, 2), tree.C);
  QCOMPARE(tree.Node->GetItemByPositionUnderParent(tree.A, 0), tree.A1);
  // With four children the valid positions are 0 to 3. Position 4 and -1 give no item, so a lookup
  // does not clamp, unlike the creation at a position tested next.
  QCOMPARE(tree.Node->GetItemByPositionUnderParent(scene, 4), vtkIdType(0));
  QCOMPARE(tree.Node->GetItemByPositionUnderParent(scene, -1), vtkIdType(0));
  QCOMPARE(tree.Node->GetItemByPositionUnderParent(999, 0), vtkIdType(0));
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::createHierarchyItemAtPosition_data()
{
  QTest::addColumn<int>("position");
  QTest::addColumn<QString>("order");
  QTest::newRow("first") << 0 << "XABCD";
  // The position is the index the new item will have: at 2 it stands after A and B, while C and D
  // move back by one.
  QTest::newRow("between") << 2 << "ABXCD";
  QTest::newRow("before the last") << 3 << "ABCXD";
  QTest::newRow("one past the last") << 4 << "ABCDX";
  // Positions past the end are taken as "at the end", and so are negative ones. A caller that
  // wants the item last can pass -1 without counting the children.
  QTest::newRow("far past the last") << 40 << "ABCDX";
  QTest::newRow("negative") << -1 << "ABCDX";
}

void vtkKSDLSubjectHierarchyNodeTester::createHierarchyItemAtPosition()
{
  QFETCH(int, position);
  QFETCH(QString, order);
  FourFolders tree;
  EventRecorder recorder(tree.Node);
  const vtkIdType item = tree.Node->CreateHierarchyItem(tree.Node->GetSceneItemID(), "X", "Segment", position);
  QVERIFY(item != 0);
  QCOMPARE(tree.Order(), order);
  QCOMPARE(tree.Node->GetItemParent(item), tree.Node->GetSceneItemID());
  QCOMPARE(tree.Node->GetItemLevel(item), std::string("Segment"));
  // Placed as it is made: one added event, no reordering.
  QCOMPARE(recorder.Count(62000, item), 1);
  QCOMPARE(recorder.Count(62007, tree.Node->GetSceneItemID()), 0);
  // An unknown parent is refused whatever the position, and no item is made that would hang
  // outside the tree.
  QCOMPARE(tree.Node->CreateHierarchyItem(999, "Y", "Folder", 0), vtkIdType(0));
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::moveItem_data()
{
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("before");
  QTest::addColumn<bool>("success");
  QTest::addColumn<QString>("order");
  QTest::addColumn<int>("reorderEvents");
  // The item is taken out first and then put in front of the other: without A the order is B, C,
  // D, and in front of C that makes BACD.
  QTest::newRow("first before third") << "A"
                                      << "C" << true << "BACD" << 1;
  QTest::newRow("last before first") << "D"
                                     << "A" << true << "DABC" << 1;
  QTest::newRow("to the end") << "A"
                              << "" << true << "BCDA" << 1;
  // Moves that leave the order as it was count as successful but raise no event. Failure is kept
  // for requests that cannot be carried out, such as the last row, where A1 lies under A and is no
  // sibling of B.
  QTest::newRow("already last") << "D"
                                << "" << true << "ABCD" << 0;
  QTest::newRow("before the next one") << "B"
                                       << "C" << true << "ABCD" << 0;
  QTest::newRow("before itself") << "B"
                                 << "B" << true << "ABCD" << 0;
  QTest::newRow("before a non-sibling") << "B"
                                        << "A1" << false << "ABCD" << 0;
}

void vtkKSDLSubjectHierarchyNodeTester::moveItem()
{
  QFETCH(QString, item);
  QFETCH(QString, before);
  QFETCH(bool, success);
  QFETCH(QString, order);
  QFETCH(int, reorderEvents);
  FourFolders tree;
  EventRecorder recorder(tree.Node);
  QCOMPARE(tree.Node->MoveItem(tree.ByName(item), tree.ByName(before)), success);
  QCOMPARE(tree.Order(), order);
  // The event names the parent whose children changed order and not the item that moved, so it is
  // counted for the scene item.
  QCOMPARE(recorder.Count(62007, tree.Node->GetSceneItemID()), reorderEvents);
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::reorderItemChildren_data()
{
  QTest::addColumn<QStringList>("list");
  QTest::addColumn<QString>("order");
  QTest::newRow("reversed") << (QStringList() << "D"
                                              << "C"
                                              << "B"
                                              << "A")
                            << "DCBA";
  // The listed children come first and the rest keep their old order: C, then A, B, D. A caller
  // can bring one item to the front without knowing its siblings.
  QTest::newRow("unlisted ones follow in their order") << (QStringList() << "C") << "CABD";
  // Worked through: B is taken, A1 is passed over as a child of A, the second B is dropped, and A
  // is taken. C and D follow as the unlisted ones, which gives BACD.
  QTest::newRow("non-children and repeats left out") << (QStringList() << "B"
                                                                       << "A1"
                                                                       << "B"
                                                                       << "A")
                                                     << "BACD";
  QTest::newRow("same order") << (QStringList() << "A"
                                                << "B"
                                                << "C"
                                                << "D")
                              << "ABCD";
  QTest::newRow("empty list") << QStringList() << "ABCD";
}

void vtkKSDLSubjectHierarchyNodeTester::reorderItemChildren()
{
  QFETCH(QStringList, list);
  QFETCH(QString, order);
  FourFolders tree;
  EventRecorder recorder(tree.Node);
  vtkNew<vtkIdList> ids;
  for (const QString& name : list)
  {
    ids->InsertNextId(tree.ByName(name));
  }
  // The result is true for an order that is already in place too, as in the "same order" and
  // "empty list" rows. It says that the request was valid, not that something moved.
  QVERIFY(tree.Node->ReorderItemChildren(tree.Node->GetSceneItemID(), ids));
  QCOMPARE(tree.Order(), order);
  // One event for the whole new order, however many children changed places, and none when the
  // order stays ABCD.
  QCOMPARE(recorder.Count(62007, tree.Node->GetSceneItemID()), order == "ABCD" ? 0 : 1);
  QVERIFY(!tree.Node->ReorderItemChildren(999, ids));
  QVERIFY(!tree.Node->ReorderItemChildren(tree.Node->GetSceneItemID(), nullptr));
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::expandedState()
{
  FourFolders tree;
  EventRecorder recorder(tree.Node);
  // Items start expanded. An unknown item answers false, so a false alone does not prove that the
  // item exists.
  QVERIFY(tree.Node->GetItemExpanded(tree.A));
  QVERIFY(!tree.Node->GetItemExpanded(999));
  tree.Node->SetItemExpanded(tree.A, false);
  QVERIFY(!tree.Node->GetItemExpanded(tree.A));
  QVERIFY(tree.Node->GetItemExpanded(tree.B));
  // Expanding or collapsing raises no event.
  QVERIFY(recorder.Records.empty());

  // The state is kept in scene files.
  vtkNew<vtkKSDLScene> read;
  read->SetSceneXMLString(SceneText(tree.Scene));
  read->SetLoadFromXMLString(1);
  QCOMPARE(read->Connect(), 1);
  vtkKSDLSubjectHierarchyNode* readNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(read);
  QVERIFY(readNode);
  // The IDs of the first scene are valid here because scene files keep the item IDs.
  QVERIFY(!readNode->GetItemExpanded(tree.A));
  QVERIFY(readNode->GetItemExpanded(tree.B));
  // A1 is still expanded although its parent is collapsed. The state belongs to each item and is
  // not derived from its ancestors, so opening A again shows the branch as it was.
  QVERIFY(readNode->GetItemExpanded(tree.A1));
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::branchTransformed()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  const vtkIdType folder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Folder");
  vtkKSDLNode* model = scene->AddNewNodeByClass("vtkKSDLModelNode", "Model");
  vtkKSDLNode* linear = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Linear");
  vtkKSDLNode* grid = scene->AddNewNodeByClass("vtkKSDLGridTransformNode", "Grid");
  const vtkIdType modelItem = shNode->CreateItem(folder, model);
  // The two transforms get items outside the folder. The folder's branch holds just the model, so
  // a positive answer must come from the model's own transform.
  shNode->CreateItem(shNode->GetSceneItemID(), linear);
  shNode->CreateItem(shNode->GetSceneItemID(), grid);
  QVERIFY(!shNode->IsAnyNodeInBranchTransformed(folder));
  QVERIFY(!shNode->IsAnyNodeInBranchTransformed(999));

  // The transform is given by its ID, so both nodes have to be in the same scene for the reference
  // to resolve.
  vtkKSDLTransformableNode::SafeDownCast(model)->SetAndObserveTransformNodeID(linear->GetID());
  QVERIFY(shNode->IsAnyNodeInBranchTransformed(folder));
  // Leaving out the starting item makes no difference for the folder: it has no data node, and the
  // model below still counts.
  QVERIFY(shNode->IsAnyNodeInBranchTransformed(folder, false));
  QVERIFY(shNode->IsAnyNodeInBranchTransformed(modelItem, true));
  // The item itself only counts with includeParentItem.
  QVERIFY(!shNode->IsAnyNodeInBranchTransformed(modelItem, false));
  // The transform to ignore does not count.
  QVERIFY(!shNode->IsAnyNodeInBranchTransformed(folder, true, vtkKSDLTransformNode::SafeDownCast(linear)));
  // Ignoring the grid transform changes nothing, as the model hangs under the linear one. The
  // parameter excuses one particular transform and does not switch the check off.
  QVERIFY(shNode->IsAnyNodeInBranchTransformed(folder, true, vtkKSDLTransformNode::SafeDownCast(grid)));
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::displayNodeForItem()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode", "Model"));
  const vtkIdType modelItem = shNode->CreateItem(shNode->GetSceneItemID(), model);
  const vtkIdType textItem = shNode->CreateItem(shNode->GetSceneItemID(), AddTextNode(scene, "Text"));
  QVERIFY(!shNode->GetDisplayNodeForItem(modelItem));
  vtkNew<vtkKSDLModelDisplayNode> display;
  // The display node gets its ID on entering the scene, so it has to be added before the model can
  // refer to it by ID.
  scene->AddNode(display);
  model->SetAndObserveDisplayNodeID(display->GetID());
  QCOMPARE(shNode->GetDisplayNodeForItem(modelItem), static_cast<vtkKSDLDisplayNode*>(display.GetPointer()));
  // An item whose data node has no display node gives null, and so does the scene item, which has
  // no data node at all.
  QVERIFY(!shNode->GetDisplayNodeForItem(textItem));
  QVERIFY(!shNode->GetDisplayNodeForItem(shNode->GetSceneItemID()));
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::itemUIDs()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  const vtkIdType sceneItem = shNode->GetSceneItemID();
  const vtkIdType study = shNode->CreateHierarchyItem(sceneItem, "Study", "Study");
  const vtkIdType series = shNode->CreateItem(study, AddTextNode(scene, "Series"));
  const vtkIdType copy = shNode->CreateHierarchyItem(sceneItem, "Copy", "Study");
  EventRecorder recorder(shNode);

  QCOMPARE(shNode->GetItemUID(study, "DICOM"), std::string());
  shNode->SetItemUID(study, "DICOM", "1.2.276.0.1");
  QCOMPARE(shNode->GetItemUID(study, "DICOM"), std::string("1.2.276.0.1"));
  // The running count of modified events follows the real changes: 1 for this UID, 2 after the
  // local one, 3 after the removal further down. Setting the same value again or removing a
  // missing UID adds nothing.
  QCOMPARE(recorder.Count(62003, study), 1);
  // The same value again changes nothing.
  shNode->SetItemUID(study, "DICOM", "1.2.276.0.1");
  QCOMPARE(recorder.Count(62003, study), 1);
  shNode->SetItemUID(study, "Local", "A-17");
  QCOMPARE(shNode->GetItemUIDNames(study), (std::vector<std::string>{ "DICOM", "Local" }));
  QCOMPARE(recorder.Count(62003, study), 2);
  // UIDs are not attributes.
  QVERIFY(!shNode->HasItemAttribute(study, "DICOM"));
  QCOMPARE(shNode->GetItemUID(series, "DICOM"), std::string());

  // The first item with the value, by ID.
  shNode->SetItemUID(copy, "DICOM", "1.2.276.0.1");
  // Study and Copy now share the value. Study was made first and has the lower ID, so the answer
  // does not depend on where the items stand in the tree.
  QCOMPARE(shNode->GetItemByUID("DICOM", "1.2.276.0.1"), study);
  QCOMPARE(shNode->GetItemByUID("Local", "A-17"), study);
  // The name and the value have to match together. The value exists under "DICOM", but asking for
  // it under "Local" finds nothing.
  QCOMPARE(shNode->GetItemByUID("Local", "1.2.276.0.1"), vtkIdType(0));
  // Values are compared whole, so the beginning of a longer UID is no match.
  QCOMPARE(shNode->GetItemByUID("DICOM", "1.2.276.0"), vtkIdType(0));
  // Items without a UID read as an empty string. If an empty value could match, this question
  // would bring up such an item by mistake.
  QCOMPARE(shNode->GetItemByUID("DICOM", ""), vtkIdType(0));
  shNode->SetItemUID(series, "DICOM", "1.2.276.0.2");
  QCOMPARE(shNode->GetItemByUID("DICOM", "1.2.276.0.2"), series);

  // An empty value removes the UID.
  shNode->SetItemUID(study, "DICOM", "");
  QCOMPARE(recorder.Count(62003, study), 3);
  QCOMPARE(shNode->GetItemUIDNames(study), (std::vector<std::string>{ "Local" }));
  // With the value gone from Study, the search goes on to the next item that has it.
  QCOMPARE(shNode->GetItemByUID("DICOM", "1.2.276.0.1"), copy);
  shNode->SetItemUID(study, "DICOM", "");
  QCOMPARE(recorder.Count(62003, study), 3);

  // Unknown items and empty names are refused.
  shNode->SetItemUID(999, "DICOM", "1.2.3");
  QCOMPARE(shNode->GetItemUID(999, "DICOM"), std::string());
  QCOMPARE(shNode->GetItemByUID("DICOM", "1.2.3"), vtkIdType(0));
  // A UID without a name is not stored, so the list of names still holds just the one set before.
  shNode->SetItemUID(copy, "", "1.2.3");
  QCOMPARE(shNode->GetItemUIDNames(copy), (std::vector<std::string>{ "DICOM" }));

  // A removed item is no longer found.
  QVERIFY(shNode->RemoveItem(series, true, true));
  QCOMPARE(shNode->GetItemByUID("DICOM", "1.2.276.0.2"), vtkIdType(0));
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::itemByUIDList_data()
{
  // Byte arrays are used because one row contains a NUL. In the C++ source "\\" is a single
  // backslash, the separator DICOM uses between the values of a list.
  QTest::addColumn<QByteArray>("list");
  QTest::addColumn<QByteArray>("wanted");
  QTest::addColumn<bool>("found");
  QTest::newRow("single value") << QByteArray("1.2.3") << QByteArray("1.2.3") << true;
  QTest::newRow("first entry") << QByteArray("1.2.3\\1.2.4\\1.2.5") << QByteArray("1.2.3") << true;
  QTest::newRow("middle entry") << QByteArray("1.2.3\\1.2.4\\1.2.5") << QByteArray("1.2.4") << true;
  QTest::newRow("last entry") << QByteArray("1.2.3\\1.2.4\\1.2.5") << QByteArray("1.2.5") << true;
  // Guards against a plain substring search, which would find "1.2.3" inside "1.2.30".
  QTest::newRow("prefix of an entry") << QByteArray("1.2.30\\1.2.4") << QByteArray("1.2.3") << false;
  QTest::newRow("entry padded with a space") << QByteArray("1.2.3 \\1.2.4") << QByteArray("1.2.3") << true;
  // The length has to be given, since the constructor would otherwise stop at the NUL: 5
  // characters, the backslash, 6 characters and the NUL make 13. DICOM pads UIDs of odd length
  // this way, so the padding must not count as part of the last entry.
  QTest::newRow("list padded with a NUL") << QByteArray("1.2.3\\1.2.45\0", 13) << QByteArray("1.2.45") << true;
  QTest::newRow("empty entries") << QByteArray("\\1.2.3\\\\") << QByteArray("1.2.3") << true;
  QTest::newRow("empty value") << QByteArray("1.2.3") << QByteArray("") << false;
  // The wanted value is one UID. A text with a separator in it matches nothing, even when it
  // equals the whole list.
  QTest::newRow("a list is no entry") << QByteArray("1.2.3\\1.2.4") << QByteArray("1.2.3\\1.2.4") << false;
  QTest::newRow("other value") << QByteArray("1.2.3\\1.2.4") << QByteArray("1.2.6") << false;
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::itemByUIDList()
{
  QFETCH(QByteArray, list);
  QFETCH(QByteArray, wanted);
  QFETCH(bool, found);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  const vtkIdType other = shNode->CreateHierarchyItem(shNode->GetSceneItemID(), "Other", "Series");
  const vtkIdType series = shNode->CreateHierarchyItem(shNode->GetSceneItemID(), "Series", "Series");
  // A decoy: this item was made first and holds "1.2.3" under another name. A search that ignored
  // the name would return it in place of the series.
  shNode->SetItemUID(other, "DICOM", "1.2.3");
  // Built from pointer and size, so a NUL at the end of the list reaches the item and is not lost
  // in the conversion.
  shNode->SetItemUID(series, "DICOMInstanceUID", std::string(list.constData(), list.size()));
  const std::string value(wanted.constData(), wanted.size());
  QCOMPARE(shNode->GetItemByUIDList("DICOMInstanceUID", value), found ? series : vtkIdType(0));
  // Only the named UID is searched.
  QCOMPARE(shNode->GetItemByUIDList("Local", value), vtkIdType(0));
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::dicomReferences_data()
{
  QTest::addColumn<QString>("item");
  QTest::addColumn<QStringList>("referencedFrom");
  QTest::addColumn<QStringList>("referencing");
  // CT is named by MR through 1.2 and 1.3 and by Structures through 1.1. The expected names stand
  // in the order in which the items were made.
  QTest::newRow("referenced only") << "CT" << QStringList() << (QStringList{ "MR", "Structures" });
  QTest::newRow("referenced and referencing") << "MR" << QStringList{ "CT" } << QStringList{ "Structures" };
  // Structures lists 1.1, 2.1 and its own 3.1. The first two lead to CT and MR, while the
  // reference to itself is left out of both directions.
  QTest::newRow("references itself among others")
    << "Structures" << (QStringList{ "CT", "MR" }) << QStringList{ "Plan" };
  QTest::newRow("references without own instances") << "Plan" << QStringList{ "Structures" } << QStringList();
  QTest::newRow("no DICOM data") << "Folder" << QStringList() << QStringList();
  QTest::newRow("unknown item") << "" << QStringList() << QStringList();
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::dicomReferences()
{
  QFETCH(QString, item);
  QFETCH(QStringList, referencedFrom);
  QFETCH(QStringList, referencing);
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  const vtkIdType study = shNode->CreateHierarchyItem(shNode->GetSceneItemID(), "Study", "Study");
  const std::string instances = vtkKSDLSubjectHierarchyNode::GetDICOMInstanceUIDName();
  const std::string references = vtkKSDLSubjectHierarchyNode::GetDICOMReferencedInstanceUIDsAttributeName();
  // Pins the attribute's name, since scene files contain it as text. A different name would leave
  // the references in existing files unread.
  QCOMPARE(references, std::string("DICOM.ReferencedInstanceUIDs"));
  QMap<QString, vtkIdType> items;
  items["CT"] = shNode->CreateItem(study, AddTextNode(scene, "CT"));
  shNode->SetItemUID(items["CT"], instances, "1.1\\1.2\\1.3");
  items["MR"] = shNode->CreateHierarchyItem(study, "MR", "Series");
  shNode->SetItemUID(items["MR"], instances, "2.1\\2.2");
  // Two instances of one series: the series is listed once.
  shNode->SetItemAttribute(items["MR"], references, "1.2\\1.3");
  items["Structures"] = shNode->CreateHierarchyItem(study, "Structures", "Series");
  shNode->SetItemUID(items["Structures"], instances, "3.1");
  shNode->SetItemAttribute(items["Structures"], references, "1.1\\2.1\\3.1");
  items["Plan"] = shNode->CreateHierarchyItem(study, "Plan", "Series");
  // Two cases in one value: the space before the backslash must be trimmed for 3.1 to lead to
  // Structures, and 9.9 belongs to no item here and is passed over.
  shNode->SetItemAttribute(items["Plan"], references, "3.1 \\9.9");
  items["Folder"] = shNode->CreateFolderItem(shNode->GetSceneItemID(), "Folder");
  // A series UID is no instance UID.
  shNode->SetItemUID(items["Folder"], "DICOM", "1.1");

  auto names = [&](const std::vector<vtkIdType>& ids) {
    QStringList result;
    for (vtkIdType id : ids)
    {
      result << QString::fromStdString(shNode->GetItemName(id));
    }
    return result;
  };
  // The empty name stands for an ID that does not exist. Both queries must answer it with an empty
  // list.
  const vtkIdType itemID = item.isEmpty() ? 999 : items.value(item);
  QCOMPARE(names(shNode->GetItemsReferencedFromItemByDICOM(itemID)), referencedFrom);
  QCOMPARE(names(shNode->GetItemsReferencingItemByDICOM(itemID)), referencing);
}

//----------------------------------------------------------------------------
void vtkKSDLSubjectHierarchyNodeTester::uidsInSceneFiles()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(scene);
  const vtkIdType study = shNode->CreateHierarchyItem(shNode->GetSceneItemID(), "Study", "Study");
  const vtkIdType series = shNode->CreateItem(study, AddTextNode(scene, "Series"));
  shNode->SetItemUID(study, "DICOM", "1.2.276.0.7230010.3.1.2.1");
  shNode->SetItemUID(series, "DICOMInstanceUID", "1.2.1\\1.2.2");
  // Separators in the UID's name as well as in its value, to show that both are encoded when
  // written and restored when read.
  shNode->SetItemUID(series, "odd=name|with:chars;", "value%;|=");
  shNode->SetItemAttribute(series, "DICOM.ReferencedInstanceUIDs", "1.2.9");
  // Kept as one string because it is loaded as it is, then with the UIDs cut out, and last by
  // import.
  const std::string text = SceneText(scene);

  vtkNew<vtkKSDLScene> read;
  read->SetSceneXMLString(text);
  read->SetLoadFromXMLString(1);
  QCOMPARE(read->Connect(), 1);
  vtkKSDLSubjectHierarchyNode* readNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(read);
  QCOMPARE(readNode->GetItemUID(study, "DICOM"), std::string("1.2.276.0.7230010.3.1.2.1"));
  QCOMPARE(readNode->GetItemUID(series, "DICOMInstanceUID"), std::string("1.2.1\\1.2.2"));
  QCOMPARE(readNode->GetItemUID(series, "odd=name|with:chars;"), std::string("value%;|="));
  QCOMPARE(readNode->GetItemUIDNames(series), shNode->GetItemUIDNames(series));
  QCOMPARE(readNode->GetItemByUIDList("DICOMInstanceUID", "1.2.2"), series);
  QCOMPARE(readNode->GetItemByUID("DICOM", "1.2.276.0.7230010.3.1.2.1"), study);
  QCOMPARE(ItemsAttribute(SceneText(read)), ItemsAttribute(text));

  // A file written before items had UIDs loads with none.
  std::string old = text;
  // Cuts out one UID field per round and searches again from the start, as erasing shifts the
  // rest. The search for the end begins one character on, to pass the field's own leading bar, and
  // stops at the next bar, the next item or the closing quote: "id:2|uid:x|y" becomes "id:2|y".
  // This works because separators inside names and values are encoded in the file.
  for (std::string::size_type at = old.find("|uid:"); at != std::string::npos; at = old.find("|uid:"))
  {
    const std::string::size_type end = old.find_first_of("|;\"", at + 1);
    old.erase(at, end - at);
  }
  QVERIFY(old.find("uid:") == std::string::npos);
  vtkNew<vtkKSDLScene> oldScene;
  oldScene->SetSceneXMLString(old);
  oldScene->SetLoadFromXMLString(1);
  QCOMPARE(oldScene->Connect(), 1);
  vtkKSDLSubjectHierarchyNode* oldNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(oldScene);
  QCOMPARE(oldNode->GetItemName(series), std::string("Series"));
  QVERIFY(oldNode->GetItemUIDNames(series).empty());
  QCOMPARE(oldNode->GetItemByUID("DICOM", "1.2.276.0.7230010.3.1.2.1"), vtkIdType(0));
  // The referenced instances are kept as an attribute and not as a UID, so they survive the cut.
  // It also shows that the rest of the item was left intact.
  QCOMPARE(oldNode->GetItemAttribute(series, "DICOM.ReferencedInstanceUIDs"), std::string("1.2.9"));

  // Imported items bring their UIDs into the scene's hierarchy.
  vtkNew<vtkKSDLScene> target;
  vtkKSDLSubjectHierarchyNode* targetNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(target);
  // Takes the first ID after the scene item, the one Study has in the file. Study may therefore
  // arrive under another ID, which is why the imported items are looked up by their UIDs.
  targetNode->CreateFolderItem(targetNode->GetSceneItemID(), "Own");
  target->SetSceneXMLString(text);
  target->SetLoadFromXMLString(1);
  QCOMPARE(target->Import(), 1);
  targetNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(target);
  const vtkIdType importedSeries = targetNode->GetItemByUIDList("DICOMInstanceUID", "1.2.1");
  QVERIFY(importedSeries != 0);
  QCOMPARE(targetNode->GetItemName(importedSeries), std::string("Series"));
  QCOMPARE(targetNode->GetItemName(targetNode->GetItemParent(importedSeries)), std::string("Study"));
  // Found by its own UID, Study is the same item as the parent of the imported series. The merge
  // thus kept the UIDs and the tree in step with each other.
  QCOMPARE(targetNode->GetItemByUID("DICOM", "1.2.276.0.7230010.3.1.2.1"), targetNode->GetItemParent(importedSeries));
}

// Generates a main function with a core application and no GUI, so the tests run on machines
// without a display. The moc output is included below because the class with Q_OBJECT is declared
// in this source file and not in a header.
QTEST_GUILESS_MAIN(vtkKSDLSubjectHierarchyNodeTester)
#include "vtkKSDLSubjectHierarchyNodeTest.moc"
