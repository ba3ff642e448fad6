// Tests of the scene and its node classes: lookups, IDs and names, events
// and their order, states, singletons, attributes, references, modification
// batches, transforms, display nodes, undo, scene files and scene bundles.

#include "vtkDataFileFormatHelper.h"
#include "vtkKSDLColorTableNode.h"
#include "vtkKSDLCrosshairNode.h"
#include "vtkKSDLDisplayNode.h"
#include "vtkKSDLDisplayableHierarchyNode.h"
#include "vtkKSDLDisplayableNode.h"
#include "vtkKSDLHierarchyNode.h"
#include "vtkKSDLInteractionNode.h"
#include "vtkKSDLLayoutNode.h"
#include "vtkKSDLLinearTransformNode.h"
#include "vtkKSDLScalarVolumeNode.h"
#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLModelDisplayNode.h"
#include "vtkKSDLModelHierarchyNode.h"
#include "vtkKSDLModelNode.h"
#include "vtkKSDLNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLSceneXMLParser.h"
#include "vtkKSDLSelectionNode.h"
#include "vtkKSDLTextNode.h"
#include "vtkKSDLTextStorageNode.h"
#include "vtkKSDLTransformNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkGeneralTransform.h>
#include <vtkCellData.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIntArray.h>
#include <vtkLookupTable.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkWeakPointer.h>
#include <vtkXMLDataElement.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>

#include <archive.h>
#include <archive_entry.h>

#include "vtkBoundedChildProcess.h"

#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace
{
//----------------------------------------------------------------------------
// A displayable and a display class made in the test: what a later node
// class needs is a small class and a registration call.
class vtkTestDisplayableNode : public vtkKSDLDisplayableNode
{
public:
  // Neither this nor CreateNodeInstance has a body in the class. Both come from the
  // vtkKSDLNodeNewMacro line that follows it, so a further test class needs that line as well or
  // it does not link.
  static vtkTestDisplayableNode* New();
  vtkTypeMacro(vtkTestDisplayableNode, vtkKSDLDisplayableNode);
  vtkKSDLNode* CreateNodeInstance() override;
  // The tag does double duty in these tests: it is the element name in a scene file, and the name
  // a node gets when none is given, so the second unnamed node of this class is called
  // TestDisplayable_1.
  const char* GetNodeTagName() override { return "TestDisplayable"; }
};
vtkKSDLNodeNewMacro(vtkTestDisplayableNode);

// A concrete display class with nothing of its own, so that the tests of display behaviour
// (opacity, visibility, view lists) exercise the code of vtkKSDLDisplayNode and of the displayable
// node that refers to it.
class vtkTestDisplayNode : public vtkKSDLDisplayNode
{
public:
  static vtkTestDisplayNode* New();
  vtkTypeMacro(vtkTestDisplayNode, vtkKSDLDisplayNode);
  vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "TestDisplay"; }
};
vtkKSDLNodeNewMacro(vtkTestDisplayNode);

// Registration belongs to one scene, not to the process. Each scene that makes these nodes or
// reads a file containing them needs its own call first; without it AddNewNodeByClass gives null,
// as unknownClass shows. One call raises two class-registered events, one per class.
void RegisterTestClasses(vtkKSDLScene* scene)
{
  // The smart pointer is a temporary that gives up its reference at the end of the statement, so
  // the scene has to hold for itself whatever it needs of the instance later.
  scene->RegisterNodeClass(vtkSmartPointer<vtkTestDisplayableNode>::New());
  scene->RegisterNodeClass(vtkSmartPointer<vtkTestDisplayNode>::New());
}

//----------------------------------------------------------------------------
/// Records the events an object raises: (tag, event, call data).
struct EventLog
{
  struct Entry
  {
    // Tells apart several observers that write into one log, which is how the tests check who was
    // called first.
    int Tag;
    unsigned long Event;
    // Kept as an address to compare with a known node. It is not read through later, because what
    // it points to may live no longer than the event.
    void* CallData;
    // Copy of the call data as text, taken during the event; empty unless the observer was made
    // with copyText.
    std::string Text;
  };
  std::vector<Entry> Entries;

  // Gives the event numbers in the order of arrival, so that a whole sequence can be compared with
  // one expected list. Tags and call data are left out of it.
  std::vector<unsigned long> Events() const
  {
    std::vector<unsigned long> result;
    for (const Entry& e : this->Entries)
    {
      result.push_back(e.Event);
    }
    return result;
  }
  // Counts over the whole log, whatever the tag. Tests that reuse a log either clear Entries first
  // or compare with the count they had before.
  int Count(unsigned long event) const
  {
    int n = 0;
    for (const Entry& e : this->Entries)
    {
      n += e.Event == event ? 1 : 0;
    }
    return n;
  }
};

// Connects VTK events to an EventLog. The callback command holds the address of this object as its
// client data, so an Observer must not be copied or moved once it is made, and the log must
// outlive the events it hears.
struct Observer
{
  EventLog* Log = nullptr;
  int Tag = 0;
  vtkSmartPointer<vtkCallbackCommand> Command;
  bool CopyText = false;

  // The tag is free text for the reader of the log, by custom the priority or a running number.
  // Set copyText only for events whose call data is a C string; a node pointer must not be read
  // that way.
  Observer(EventLog* log, int tag, bool copyText = false)
    : Log(log)
    , Tag(tag)
    , CopyText(copyText)
  {
    this->Command = vtkSmartPointer<vtkCallbackCommand>::New();
    // VTK calls back through a plain function pointer, so the object travels as client data and
    // Callback casts it back.
    this->Command->SetClientData(this);
    this->Command->SetCallback(&Observer::Callback);
  }
  static void Callback(vtkObject*, unsigned long event, void* clientData, void* callData)
  {
    Observer* self = static_cast<Observer*>(clientData);
    std::string text;
    // A null call data leaves the text empty instead of building a string from a null pointer.
    if (self->CopyText && callData)
    {
      text = static_cast<const char*>(callData);
    }
    self->Log->Entries.push_back({ self->Tag, event, callData, text });
  }
  // One command may serve several events and several objects; the entries then differ by event
  // number alone. VTK calls observers with a higher priority first.
  void Observe(vtkObject* object, unsigned long event, float priority = 0.0f)
  {
    object->AddObserver(event, this->Command, priority);
  }
  /// Every start-state and end-state event of a scene.
  void ObserveStates(vtkObject* scene)
  {
    // Four state bits give sixteen combinations, and the event number is 8448 plus the bits set,
    // with the end event 256 higher. Import runs with bits 5, so it starts with 8453 and ends with
    // 8709; a plain batch has bit 1 and gives 8449 and 8705.
    for (unsigned long event = 8448; event < 8448 + 16; ++event)
    {
      this->Observe(scene, event);
      this->Observe(scene, event + 256);
    }
  }
};

// The attributes one node writes, as text. Two nodes with equal text hold the same stored
// properties, which lets ksdlRoundTrip compare a node with its copy without knowing its class.
std::string NodeXML(vtkKSDLNode* node)
{
  std::ostringstream os;
  node->WriteXML(os, 0);
  return os.str();
}

// The scene as it would be saved. The tests use it in two ways: as input for another scene through
// SetSceneXMLString, and as a fingerprint, where equal text before and after a call shows that the
// call changed nothing that is saved.
std::string SceneXML(vtkKSDLScene* scene)
{
  std::string text;
  scene->WriteToKSDL(text);
  return text;
}

// Replaces a file that already exists. Binary mode keeps the bytes as given, which matters for the
// truncated archives and for line ends.
void WriteTextFile(const std::string& path, const std::string& content)
{
  std::ofstream file(path, std::ios::binary);
  file << content;
}

/// One entry of a hand-made archive: a regular file ('f'), folder ('d') or symbolic link ('l').
struct ArchiveEntry
{
  std::string Name;
  // One of 'f', 'd' or 'l'. WriteZip treats a value other than 'd' and 'l' as a regular file in
  // the header, but writes data for 'f' alone.
  char Type;
  // The bytes of a regular file or the target of a link; not used for a folder.
  std::string Content;
};

// Builds a zip file entry by entry with libarchive. Names are handed on as they stand, with no
// check for ".." or a leading slash, because the bundle tests need archives that an ordinary tool
// would not make. Returns false when the file cannot be opened or finished.
bool WriteZip(const std::string& fileName, const std::vector<ArchiveEntry>& entries)
{
  struct archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  if (archive_write_open_filename(a, fileName.c_str()) != ARCHIVE_OK)
  {
    // The archive object is freed on this path too; libarchive gives it to the caller at
    // archive_write_new whether or not a file is opened.
    archive_write_free(a);
    return false;
  }
  for (const ArchiveEntry& entry : entries)
  {
    struct archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, entry.Name.c_str());
    archive_entry_set_perm(e, 0644);
    if (entry.Type == 'd')
    {
      archive_entry_set_filetype(e, AE_IFDIR);
    }
    else if (entry.Type == 'l')
    {
      archive_entry_set_filetype(e, AE_IFLNK);
      archive_entry_set_symlink(e, entry.Content.c_str());
    }
    else
    {
      archive_entry_set_filetype(e, AE_IFREG);
      // The header goes out before the data, so the size has to be set by now.
      archive_entry_set_size(e, static_cast<la_int64_t>(entry.Content.size()));
    }
    archive_write_header(a, e);
    // Folders and links have no data part; a link carries its target in the header.
    if (entry.Type == 'f' && !entry.Content.empty())
    {
      archive_write_data(a, entry.Content.data(), entry.Content.size());
    }
    archive_entry_free(e);
  }
  // Closing writes the zip directory at the end of the file, so the result is known only now. The
  // object still has to be freed afterwards, whatever the result.
  bool ok = archive_write_close(a) == ARCHIVE_OK;
  archive_write_free(a);
  return ok;
}

// A valid scene with a single text node. In ksbHostileBundles it sits beside the entry that must
// be refused, so a reader that took the scene file first and looked at the other entries later
// would give itself away by a node named Hostile.
const char* const MinimalScene = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KSDL version=\"\">\n"
                                 " <Text id=\"vtkKSDLTextNode1\" name=\"Hostile\" text=\"x\"></Text>\n</KSDL>\n";
} // namespace

// Lets QtTest carry a vector of event numbers in a data column. It has to stand at global scope,
// outside the unnamed namespace, and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(std::vector<unsigned long>)

//----------------------------------------------------------------------------
class vtkKSDLCoreTester : public QObject
{
  Q_OBJECT

private slots:
  // QtTest runs each private slot as a test, in this order, with initTestCase before the others. A
  // slot whose name ends in _data is no test but fills the table for the slot of the same name,
  // which then runs once per row.
  void initTestCase();

  void classIDAndName_data();
  void classIDAndName();
  void unknownClass();
  void lookups();
  void uniqueNames();
  void typeDisplayNames();
  void eventOrderWithPriorities();
  void states_data();
  void states();
  void nestedStates();
  void clearKeepsAndResetsSingletons();
  void clearLeavesSceneUnmodified();
  void modifiedSinceReadStartsAgain_data();
  void modifiedSinceReadStartsAgain();
  void singletonMerge();
  void defaultSingletons();
  void attributes();
  void references();
  void referencesFollowRemovedNodes();
  void observedReferenceEvents();
  void idChanged();
  void startEndModify();
  void copyAndDeepCopy();
  void printSelf();
  void transforms();
  void transformCycleRefused();
  void hardenTransform();
  void displayNodes();
  void modelScalarRangeModes_data();
  void modelScalarRangeModes();
  void modelScalarRangeFollowsTheData();
  void hierarchies();
  void modelHierarchies();
  void colorNamesAsFileNames_data();
  void colorNamesAsFileNames();
  void undoRedo();
  void defaultNodesAndCopiesToScene();
  void storageHelpers_data();
  void storageHelpers();
  void clampFileName_data();
  void clampFileName();
  void formatStrings_data();
  void formatStrings();
  void storageReadWrite();

  void ksdlRoundTrip_data();
  void ksdlRoundTrip();
  void ksdlEscaping();
  void ksdlRelativeFileNames();
  void ksdlImportRenamesConflictingIDs();
  void ksdlBadFilesLeaveSceneUnchanged_data();
  void ksdlBadFilesLeaveSceneUnchanged();
  void ksbRoundTrip();
  void ksbHostileBundles_data();
  void ksbHostileBundles();
  void ksdlHostileFiles_data();
  void ksdlHostileFiles();
  void ksdlGeometryNotFinite_data();
  void ksdlGeometryNotFinite();
  void ksdlTransformCyclesBroken_data();
  void ksdlTransformCyclesBroken();
  void ksdlTransformChainLoadsInLinearTime();
  void transformChangeGoesDownALongChain();
  void layoutDescriptionNestingRefused();

  void addManyNodes();

private:
  // Shared by the tests and removed with its content when the tester is destroyed. Because it is
  // shared, tests pick file names of their own, and rows of one test either add the row to the
  // name or overwrite the file.
  QTemporaryDir TemporaryDir;
  // Only joins the folder and the name; it creates nothing, and subfolders have to be made by the
  // caller.
  std::string Path(const std::string& name) const { return this->TemporaryDir.path().toStdString() + "/" + name; }
};

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::initTestCase()
{
  // If this fails, QtTest runs none of the tests, so the others need not check the folder again.
  QVERIFY(this->TemporaryDir.isValid());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::classIDAndName_data()
{
  QTest::addColumn<QString>("className");
  QTest::addColumn<QString>("tagName");
  QTest::addColumn<QString>("firstID");
  QTest::addColumn<QString>("firstName");
  QTest::addColumn<QString>("secondID");
  QTest::addColumn<QString>("secondName");

  // IDs are the class name plus a number from 1. Names start from the tag and get a suffix only
  // when the plain name is taken. So the first text node is vtkKSDLTextNode1 called Text, the
  // second vtkKSDLTextNode2 called Text_1: the two numbers differ by one.
  QTest::newRow("text") << "vtkKSDLTextNode"
                        << "Text"
                        << "vtkKSDLTextNode1"
                        << "Text"
                        << "vtkKSDLTextNode2"
                        << "Text_1";
  QTest::newRow("transform") << "vtkKSDLTransformNode"
                             << "Transform"
                             << "vtkKSDLTransformNode1"
                             << "Transform"
                             << "vtkKSDLTransformNode2"
                             << "Transform_1";
  QTest::newRow("linear transform") << "vtkKSDLLinearTransformNode"
                                    << "LinearTransform"
                                    << "vtkKSDLLinearTransformNode1"
                                    << "LinearTransform"
                                    << "vtkKSDLLinearTransformNode2"
                                    << "LinearTransform_1";
  QTest::newRow("text storage") << "vtkKSDLTextStorageNode"
                                << "TextStorage"
                                << "vtkKSDLTextStorageNode1"
                                << "TextStorage"
                                << "vtkKSDLTextStorageNode2"
                                << "TextStorage_1";
  QTest::newRow("test displayable") << "vtkTestDisplayableNode"
                                    << "TestDisplayable"
                                    << "vtkTestDisplayableNode1"
                                    << "TestDisplayable"
                                    << "vtkTestDisplayableNode2"
                                    << "TestDisplayable_1";
  // Singletons: one node per class and tag, fixed ID; adding again merges.
  QTest::newRow("selection") << "vtkKSDLSelectionNode"
                             << "Selection"
                             << "vtkKSDLSelectionNodeSingleton"
                             << "Selection"
                             << "vtkKSDLSelectionNodeSingleton"
                             << "Selection";
  QTest::newRow("interaction") << "vtkKSDLInteractionNode"
                               << "Interaction"
                               << "vtkKSDLInteractionNodeSingleton"
                               << "Interaction"
                               << "vtkKSDLInteractionNodeSingleton"
                               << "Interaction";
  // A singleton's ID is the class name followed by its singleton tag, with no number. The layout
  // node's tag is its own class name, hence the doubled text.
  QTest::newRow("layout") << "vtkKSDLLayoutNode"
                          << "Layout"
                          << "vtkKSDLLayoutNodevtkKSDLLayoutNode"
                          << "Layout"
                          << "vtkKSDLLayoutNodevtkKSDLLayoutNode"
                          << "Layout";
  // The same rule with the tag "default": class name and tag joined without a separator.
  QTest::newRow("crosshair") << "vtkKSDLCrosshairNode"
                             << "Crosshair"
                             << "vtkKSDLCrosshairNodedefault"
                             << "Crosshair"
                             << "vtkKSDLCrosshairNodedefault"
                             << "Crosshair";
}

void vtkKSDLCoreTester::classIDAndName()
{
  QFETCH(QString, className);
  QFETCH(QString, tagName);
  QFETCH(QString, firstID);
  QFETCH(QString, firstName);
  QFETCH(QString, secondID);
  QFETCH(QString, secondName);

  vtkNew<vtkKSDLScene> scene;
  // Needed for the row of the test class; the others are known to a new scene.
  RegisterTestClasses(scene);
  // The two lookups have to be inverse to each other, because writing turns a class into an
  // element name and reading turns it back.
  QCOMPARE(QString::fromStdString(scene->GetTagByClassName(className.toUtf8())), tagName);
  QCOMPARE(QString::fromStdString(scene->GetClassNameByTag(tagName.toUtf8())), className);

  vtkKSDLNode* first = scene->AddNewNodeByClass(className.toStdString());
  QVERIFY(first);
  QCOMPARE(QString(first->GetClassName()), className);
  QVERIFY(first->IsA("vtkKSDLNode"));
  QCOMPARE(QString(first->GetID()), firstID);
  QCOMPARE(QString::fromUtf8(first->GetName()), firstName);
  QCOMPARE(scene->GetNodeByID(first->GetID()), first);

  // For a singleton class this returns the node that is already there, so first and second are the
  // same pointer and the count at the end is 1 instead of 2.
  vtkKSDLNode* second = scene->AddNewNodeByClass(className.toStdString());
  QVERIFY(second);
  QCOMPARE(QString(second->GetID()), secondID);
  QCOMPARE(QString::fromUtf8(second->GetName()), secondName);
  QCOMPARE(scene->GetNumberOfNodesByClass(className.toUtf8()), first == second ? 1 : 2);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::unknownClass()
{
  vtkNew<vtkKSDLScene> scene;
  // An unknown class gives null, not an exception, both when a node is only created and when it is
  // also added. A null class name is treated the same way.
  QVERIFY(!scene->CreateNodeByClass("vtkKSDLNoSuchNode"));
  QVERIFY(!scene->AddNewNodeByClass("vtkKSDLNoSuchNode", "x"));
  QVERIFY(!scene->CreateNodeByClass(nullptr));
  // Not registered in this scene: unknown here.
  QVERIFY(!scene->CreateNodeByClass("vtkTestDisplayableNode"));
  QCOMPARE(scene->GetNumberOfNodes(), 0);
  // CreateNodeByClass leaves the node outside the scene and hands its one reference to the caller,
  // who has to delete it. AddNewNodeByClass differs: there the scene owns the node and the caller
  // gets a borrowed pointer.
  vtkKSDLNode* made = scene->CreateNodeByClass("vtkKSDLTextNode");
  QVERIFY(made);
  QCOMPARE(made->GetReferenceCount(), 1);
  QVERIFY(!made->GetScene());
  made->Delete();
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::lookups()
{
  vtkNew<vtkKSDLScene> scene;
  RegisterTestClasses(scene);
  // The order of these four calls is the order of the scene: t1, l1, d1, x1 at 0 to 3. Many of the
  // expectations that follow rest on it.
  vtkKSDLNode* t1 = scene->AddNewNodeByClass("vtkKSDLTransformNode", "Alpha");
  vtkKSDLNode* l1 = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Beta");
  vtkKSDLNode* d1 = scene->AddNewNodeByClass("vtkTestDisplayableNode", "Alpha");
  vtkKSDLNode* x1 = scene->AddNewNodeByClass("vtkKSDLTextNode", "Alphabet");
  QVERIFY(t1 && l1 && d1 && x1);
  // A name passed to AddNewNodeByClass is a wish: t1 already has "Alpha", so d1 becomes "Alpha_1".
  // SetName on the next line takes the name as it stands, which gives two nodes of one name.
  QCOMPARE(QString(d1->GetName()), QString("Alpha_1"));
  d1->SetName("Alpha");

  QCOMPARE(scene->GetNumberOfNodes(), 4);
  QCOMPARE(scene->GetNthNode(0), t1);
  QCOMPARE(scene->GetNthNode(3), x1);
  // An index equal to the count is answered with null, so a loop may end on null as well as on the
  // count.
  QVERIFY(!scene->GetNthNode(4));
  QCOMPARE(scene->GetNodes()->GetNumberOfItems(), 4);
  QCOMPARE(vtkKSDLNode::SafeDownCast(scene->GetNodes()->GetItemAsObject(2)), d1);

  // IsA semantics: a linear transform node is a transform node, a transform
  // node is displayable.
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLTransformNode"), 2);
  // t1, l1 and d1 are displayable; the text node x1 is not, but joins them as the fourth storable
  // node.
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLDisplayableNode"), 3);
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLStorableNode"), 4);
  // The index counts nodes of the class alone, in scene order: t1 is 0 and l1 is 1, although
  // asking for the linear class makes l1 the first.
  QCOMPARE(scene->GetNthNodeByClass(1, "vtkKSDLTransformNode"), l1);
  QCOMPARE(scene->GetFirstNodeByClass("vtkKSDLLinearTransformNode"), l1);
  QVERIFY(!scene->GetNthNodeByClass(2, "vtkKSDLTransformNode"));
  // The collection comes with a reference that the caller owns. Take adopts it without adding
  // another; a plain assignment would leave the collection alive for good.
  vtkSmartPointer<vtkCollection> byClass =
    vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLDisplayableNode"));
  QCOMPARE(byClass->GetNumberOfItems(), 3);
  std::vector<vtkKSDLNode*> list;
  // The vector form fills the list and returns its length, and leaves nothing to release.
  QCOMPARE(scene->GetNodesByClass("vtkKSDLTextNode", list), 1);
  QCOMPARE(list[0], x1);

  // Class lists follow additions and removals.
  vtkKSDLNode* l2 = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode");
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLTransformNode"), 3);
  // The class lists have been asked for already, so this removal has to reach them too. The list
  // goes from t1, l1, l2 to l1, l2, and the indices move down by one.
  scene->RemoveNode(t1);
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLTransformNode"), 2);
  QCOMPARE(scene->GetNthNodeByClass(0, "vtkKSDLTransformNode"), l1);
  QCOMPARE(scene->GetNthNodeByClass(1, "vtkKSDLTransformNode"), l2);
  QVERIFY(!scene->IsNodePresent(t1));
  QVERIFY(scene->IsNodePresent(l1));

  // A removed node is freed when nobody else holds it, also after the node
  // collection was asked for (weak references of widgets are cleared then).
  QCOMPARE(scene->GetNodes()->GetNumberOfItems(), scene->GetNumberOfNodes());
  // The weak pointer turns null when the node is freed, which makes the moment visible without
  // touching l2 again. The collection was fetched just before, so a reference held by it would
  // keep the node alive and fail the check.
  vtkWeakPointer<vtkKSDLNode> removed = l2;
  // Fetched once and used to the end of the test: the scene has to keep this very collection up to
  // date, not hand out a new one.
  vtkCollection* nodes = scene->GetNodes();
  scene->RemoveNode(l2);
  QVERIFY(removed.GetPointer() == nullptr);
  QCOMPARE(nodes->GetNumberOfItems(), scene->GetNumberOfNodes());
  // A caller walking the collection while removing nodes sees the rest.
  for (int i = 0; i < 3; ++i)
  {
    // The attribute marks the nodes that the walk is to remove, so nothing else in the scene is
    // touched.
    scene->AddNewNodeByClass("vtkKSDLTextNode")->SetAttribute("walk", "remove");
  }
  const int before = scene->GetNumberOfNodes();
  int removedTexts = 0;
  // The index is not advanced in the loop head. Removing the node at i moves the next one to i, so
  // advancing then would skip it; i grows only when the node stays.
  for (int i = 0; i < nodes->GetNumberOfItems();)
  {
    vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(nodes->GetItemAsObject(i));
    if (node && node->GetAttribute("walk"))
    {
      scene->RemoveNode(node);
      ++removedTexts;
      continue;
    }
    ++i;
  }
  QCOMPARE(removedTexts, 3);
  QCOMPARE(scene->GetNumberOfNodes(), before - 3);
  QCOMPARE(nodes->GetNumberOfItems(), scene->GetNumberOfNodes());

  // Names.
  QCOMPARE(scene->GetFirstNodeByName("Alpha"), d1);
  // The last argument false asks for a match on the beginning of the name. The nodes left are
  // Beta, Alpha and Alphabet, and both of the latter match "Alph"; d1 comes first in the scene and
  // wins.
  QCOMPARE(scene->GetFirstNode("Alph", nullptr, nullptr, false), d1);
  // The class filter leaves x1 alone, which matches by its beginning. With exact matching on the
  // next line the same question has no answer, as x1 is called Alphabet.
  QCOMPARE(scene->GetFirstNode("Alpha", "vtkKSDLTextNode", nullptr, false), x1);
  QVERIFY(!scene->GetFirstNode("Alpha", "vtkKSDLTextNode", nullptr, true));
  // The filter for hidden nodes is passed by address so that null can mean "do not care". With 1
  // it asks for hidden nodes, and d1 is not one.
  int hidden = 1;
  QVERIFY(!scene->GetFirstNode("Alpha", nullptr, &hidden));
  vtkSmartPointer<vtkCollection> byName = vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByName("Alpha"));
  QCOMPARE(byName->GetNumberOfItems(), 1);
  // Class and name have to match together; l1 is the transform node called Beta.
  vtkSmartPointer<vtkCollection> byBoth =
    vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClassByName("vtkKSDLTransformNode", "Beta"));
  QCOMPARE(byBoth->GetNumberOfItems(), 1);
  QVERIFY(!scene->GetNodeByID("nothing"));
  // The cast picks the overload for C strings; there is also one for std::string, which cannot be
  // built from null.
  QVERIFY(!scene->GetNodeByID(static_cast<const char*>(nullptr)));

  // Registered classes, by index.
  int count = scene->GetNumberOfRegisteredNodeClasses();
  // A lower bound, not the exact number, so that registering a further node class does not break
  // the test.
  QVERIFY(count >= 10);
  bool found = false;
  for (int i = 0; i < count; ++i)
  {
    found = found || strcmp(scene->GetNthRegisteredNodeClass(i)->GetClassName(), "vtkTestDisplayNode") == 0;
  }
  QVERIFY(found);
  QVERIFY(!scene->GetNthRegisteredNodeClass(count));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::uniqueNames()
{
  vtkNew<vtkKSDLScene> scene;
  // The call answers a question and reserves nothing: the name stays free until a node takes it,
  // and asking twice gives the same answer.
  QCOMPARE(scene->GetUniqueNameByString("Volume"), std::string("Volume"));
  vtkNew<vtkKSDLTextNode> a;
  a->SetName("Volume");
  scene->AddNode(a);
  QCOMPARE(scene->GetUniqueNameByString("Volume"), std::string("Volume_1"));
  vtkNew<vtkKSDLTextNode> b;
  b->SetName("Volume_1");
  scene->AddNode(b);
  // "Volume" and "Volume_1" are both taken, so the suffix counts on to 2.
  QCOMPARE(scene->GetUniqueNameByString("Volume"), std::string("Volume_2"));
  // Renaming a node frees its name.
  a->SetName("Other");
  QCOMPARE(scene->GetUniqueNameByString("Volume"), std::string("Volume"));
  // A node keeps the name it brings, even when another node has it.
  vtkNew<vtkKSDLTextNode> c;
  // AddNode leaves a name alone that the node already has. That is the difference from
  // AddNewNodeByClass, which made "Alpha_1" in the lookups test.
  c->SetName("Other");
  scene->AddNode(c);
  QCOMPARE(QString(c->GetName()), QString("Other"));
  // UTF-8 names.
  QCOMPARE(scene->GetUniqueNameByString("Hirn \xc3\xa9t\xc3\xa9"), std::string("Hirn \xc3\xa9t\xc3\xa9"));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::typeDisplayNames()
{
  vtkNew<vtkKSDLScene> scene;
  EventLog log;
  Observer observer(&log, 0);
  observer.Observe(scene, vtkKSDLScene::NodeClassRegisteredEvent);
  QCOMPARE(scene->GetTypeDisplayNameByClassName("vtkKSDLTextNode"), std::string("Text"));
  // With false the scene must not fall back on the tag, so a class without a name set for it gives
  // an empty string. The line before shows the fallback, "Text".
  QCOMPARE(scene->GetTypeDisplayNameByClassName("vtkKSDLTextNode", false), std::string());
  QCOMPARE(scene->GetTypeDisplayNameByClassName("vtkKSDLNoSuchNode"), std::string());
  scene->SetTypeDisplayNameByClassName("vtkKSDLTextNode", "Note");
  QCOMPARE(scene->GetTypeDisplayNameByClassName("vtkKSDLTextNode"), std::string("Note"));
  // 8196 is the class-registered event that is observed above. A new display name counts as such a
  // change, the same name again does not, and the two test classes then bring the count from 1 to
  // 3.
  QCOMPARE(log.Count(8196), 1);
  scene->SetTypeDisplayNameByClassName("vtkKSDLTextNode", "Note");
  QCOMPARE(log.Count(8196), 1);
  RegisterTestClasses(scene);
  QCOMPARE(log.Count(8196), 3);
  // The node has no name of its own for its type; it answers with what was set for its class in
  // the scene it is in.
  vtkKSDLNode* text = scene->AddNewNodeByClass("vtkKSDLTextNode");
  QCOMPARE(text->GetTypeDisplayName(), std::string("Note"));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::eventOrderWithPriorities()
{
  vtkNew<vtkKSDLScene> scene;
  EventLog log;
  Observer low(&log, -10), normal(&log, 0), high(&log, 10);
  // The four events follow one another by number: about to be added, added, about to be removed,
  // removed.
  for (unsigned long event : { 8192ul, 8193ul, 8194ul, 8195ul })
  {
    // Registered in an order unlike the priority order.
    normal.Observe(scene, event, 0.0f);
    low.Observe(scene, event, -10.0f);
    high.Observe(scene, event, 10.0f);
  }
  // Each flag starts with the opposite of what is expected, so a callback that never runs fails
  // the test instead of passing it.
  bool presentAtAboutToBeAdded = true, presentAtAdded = false;
  bool presentAtAboutToBeRemoved = false, presentAtRemoved = true;
  vtkNew<vtkKSDLTextNode> node;
  vtkNew<vtkCallbackCommand> check;
  struct Flags
  {
    vtkKSDLScene* Scene;
    vtkKSDLNode* Node;
    // The order of the four addresses is that of the events, because the callback uses the event
    // number minus 8192 as the index.
    bool* Flags[4];
  } flags{ scene, node, { &presentAtAboutToBeAdded, &presentAtAdded, &presentAtAboutToBeRemoved, &presentAtRemoved } };
  check->SetClientData(&flags);
  // The lambda captures nothing, as it has to turn into a plain function pointer; scene, node and
  // flags come in through the client data.
  check->SetCallback([](vtkObject*, unsigned long event, void* clientData, void*) {
    Flags* f = static_cast<Flags*>(clientData);
    *f->Flags[event - 8192] = f->Scene->IsNodePresent(f->Node);
  });
  for (unsigned long event : { 8192ul, 8193ul, 8194ul, 8195ul })
  {
    // This observer writes flags and no log entries, so the expected list holds just the three
    // logging observers.
    scene->AddObserver(event, check, 0.0f);
  }

  // AddNode returns the node that is in the scene afterwards. For an ordinary node that is the one
  // passed in; singletonMerge shows the other case.
  QCOMPARE(scene->AddNode(node), static_cast<vtkKSDLNode*>(node.GetPointer()));
  scene->RemoveNode(node);

  // Three observers times four events make twelve entries. For each event the priorities run 10,
  // 0, -10, although the observers were added in the order 0, -10, 10.
  std::vector<std::pair<int, unsigned long>> expected = {
    { 10, 8192 },
    { 0, 8192 },
    { -10, 8192 },
    { 10, 8193 },
    { 0, 8193 },
    { -10, 8193 },
    { 10, 8194 },
    { 0, 8194 },
    { -10, 8194 },
    { 10, 8195 },
    { 0, 8195 },
    { -10, 8195 },
  };
  QCOMPARE(log.Entries.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
  {
    QCOMPARE(log.Entries[i].Tag, expected[i].first);
    QCOMPARE(log.Entries[i].Event, expected[i].second);
    // The call data is the node itself, also for the two removal events. The vtkNew above holds
    // the node through its removal, so the address stays that of a living object.
    QCOMPARE(log.Entries[i].CallData, static_cast<void*>(node.GetPointer()));
  }
  QVERIFY(!presentAtAboutToBeAdded);
  QVERIFY(presentAtAdded);
  QVERIFY(presentAtAboutToBeRemoved);
  QVERIFY(!presentAtRemoved);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::states_data()
{
  // States are bits: batch 1, close 2, import 4, restore 8. Each of the last three brings the
  // batch bit along, so import gives 4 + 1 = 5 during the state. The batch events enclose the
  // others, which is why the end list is the start list turned round.
  QTest::addColumn<int>("state");
  QTest::addColumn<int>("statesDuring");
  QTest::addColumn<std::vector<unsigned long>>("startEvents");
  QTest::addColumn<std::vector<unsigned long>>("endEvents");
  QTest::newRow("batch") << 1 << 1 << std::vector<unsigned long>{ 8449 } << std::vector<unsigned long>{ 8705 };
  QTest::newRow("close") << 2 << 3 << std::vector<unsigned long>{ 8449, 8451 }
                         << std::vector<unsigned long>{ 8707, 8705 };
  QTest::newRow("import") << 4 << 5 << std::vector<unsigned long>{ 8449, 8453 }
                          << std::vector<unsigned long>{ 8709, 8705 };
  QTest::newRow("restore") << 8 << 9 << std::vector<unsigned long>{ 8449, 8457 }
                           << std::vector<unsigned long>{ 8713, 8705 };
}

void vtkKSDLCoreTester::states()
{
  QFETCH(int, state);
  QFETCH(int, statesDuring);
  QFETCH(std::vector<unsigned long>, startEvents);
  QFETCH(std::vector<unsigned long>, endEvents);

  vtkNew<vtkKSDLScene> scene;
  EventLog log;
  Observer observer(&log, 0);
  observer.ObserveStates(scene);
  QCOMPARE(scene->GetStates(), 0);
  scene->StartState(state);
  QCOMPARE(scene->GetStates(), statesDuring);
  QCOMPARE(log.Events(), startEvents);
  QVERIFY(scene->IsBatchProcessing());
  // Each query looks at its own bit; a close must not look like an import although both set the
  // batch bit.
  QCOMPARE(scene->IsClosing(), state == 2);
  QCOMPARE(scene->IsImporting(), state == 4);
  QCOMPARE(scene->IsRestoring(), state == 8);
  log.Entries.clear();
  scene->EndState(state);
  QCOMPARE(scene->GetStates(), 0);
  QCOMPARE(log.Events(), endEvents);
  // Ending a state that was not started changes nothing.
  log.Entries.clear();
  // The switch covers all VTK objects in the process, so it has to be turned on again right after
  // the call that is expected to complain, or later tests would lose their messages.
  vtkObject::GlobalWarningDisplayOff();
  scene->EndState(state);
  vtkObject::GlobalWarningDisplayOn();
  QCOMPARE(log.Entries.size(), size_t(0));
  QCOMPARE(scene->GetStates(), 0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::nestedStates()
{
  vtkNew<vtkKSDLScene> scene;
  EventLog log;
  Observer observer(&log, 0);
  observer.ObserveStates(scene);
  // The batch state observers see the state bits already set at the start
  // and already cleared at the end.
  int statesAtStart = -1, statesAtEnd = -1;
  struct Seen
  {
    vtkKSDLScene* Scene;
    int* AtStart;
    int* AtEnd;
  } seen{ scene, &statesAtStart, &statesAtEnd };
  vtkNew<vtkCallbackCommand> check;
  check->SetClientData(&seen);
  check->SetCallback([](vtkObject*, unsigned long event, void* clientData, void*) {
    Seen* s = static_cast<Seen*>(clientData);
    *(event == 8449 ? s->AtStart : s->AtEnd) = s->Scene->GetStates();
  });
  // Observes the two batch events alone, as the callback takes whatever is not 8449 for the end.
  scene->AddObserver(8449, check);
  scene->AddObserver(8705, check);

  // Starts of one state are counted. The second batch start and the first batch end raise nothing:
  // after the import ends the states are 1, and they stay 1 until the second EndState brings them
  // to 0. Hence four events in all for three starts and three ends.
  scene->StartState(vtkKSDLScene::BatchProcessState);
  scene->StartState(vtkKSDLScene::BatchProcessState);
  scene->StartState(vtkKSDLScene::ImportState);
  QCOMPARE(scene->GetStates(), 5);
  scene->EndState(vtkKSDLScene::ImportState);
  QCOMPARE(scene->GetStates(), 1);
  scene->EndState(vtkKSDLScene::BatchProcessState);
  QCOMPARE(scene->GetStates(), 1);
  scene->EndState(vtkKSDLScene::BatchProcessState);
  QCOMPARE(scene->GetStates(), 0);
  QCOMPARE(log.Events(), (std::vector<unsigned long>{ 8449, 8453, 8709, 8705 }));
  QCOMPARE(statesAtStart, 1);
  QCOMPARE(statesAtEnd, 0);

  // Connect closes the scene, then imports; nodes are added while importing.
  std::string xml = SceneXML(scene);
  // Gives the close something to remove, so that a removal event shows where in the order the
  // nodes go.
  scene->AddNewNodeByClass("vtkKSDLTextNode");
  log.Entries.clear();
  observer.Observe(scene, vtkKSDLScene::NodeAddedEvent);
  observer.Observe(scene, vtkKSDLScene::NodeRemovedEvent);
  vtkNew<vtkKSDLScene> source;
  source->AddNewNodeByClass("vtkKSDLTransformNode");
  scene->SetSceneXMLString(SceneXML(source));
  // Makes Connect read the string just set instead of a file; it is set back to 0 once the events
  // are checked.
  scene->SetLoadFromXMLString(1);
  QCOMPARE(scene->Connect(), 1);
  // Two batches, one after the other. The first is the close with the removal inside it; the
  // second is the import with the addition inside it. Between them, after 8705, the scene is in no
  // state at all.
  QCOMPARE(log.Events(), (std::vector<unsigned long>{ 8449, 8451, 8195, 8707, 8705, 8449, 8453, 8193, 8709, 8705 }));
  scene->SetLoadFromXMLString(0);
  Q_UNUSED(xml);

  // Clear runs inside a close state and ends with a new-scene event.
  log.Entries.clear();
  observer.Observe(scene, vtkKSDLScene::NewSceneEvent);
  scene->Clear();
  // The new-scene event 66030 comes last, when both states have ended, so its observers find an
  // empty scene outside a batch.
  QCOMPARE(log.Events(), (std::vector<unsigned long>{ 8449, 8451, 8195, 8707, 8705, 66030 }));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::clearKeepsAndResetsSingletons()
{
  vtkNew<vtkKSDLScene> scene;
  scene->AddDefaultSingletons();
  vtkKSDLCrosshairNode* crosshair =
    vtkKSDLCrosshairNode::SafeDownCast(scene->GetNodeByID("vtkKSDLCrosshairNodedefault"));
  QVERIFY(crosshair);
  crosshair->SetCrosshairMode(vtkKSDLCrosshairNode::ShowAll);
  crosshair->SetAttribute("a", "b");
  scene->AddNewNodeByClass("vtkKSDLTextNode");
  scene->AddNewNodeByClass("vtkKSDLTransformNode");
  // Four default singletons and the two nodes just added.
  QCOMPARE(scene->GetNumberOfNodes(), 6);

  // With false the singletons stay: the same objects under the same IDs, but with their properties
  // and attributes back at the defaults. The singleton tag is kept, since the ID is built from it.
  scene->Clear(false);
  QCOMPARE(scene->GetNumberOfNodes(), 4);
  QCOMPARE(scene->GetNodeByID("vtkKSDLCrosshairNodedefault"), static_cast<vtkKSDLNode*>(crosshair));
  QCOMPARE(crosshair->GetCrosshairMode(), int(vtkKSDLCrosshairNode::NoCrosshair));
  QVERIFY(!crosshair->GetAttribute("a"));
  QCOMPARE(QString(crosshair->GetSingletonTag()), QString("default"));
  // Counters start again after a clear.
  QCOMPARE(QString(scene->AddNewNodeByClass("vtkKSDLTextNode")->GetID()), QString("vtkKSDLTextNode1"));

  // With true the singletons go as well and the scene is empty.
  scene->Clear(true);
  QCOMPARE(scene->GetNumberOfNodes(), 0);
}

//----------------------------------------------------------------------------
namespace
{
// Names of the nodes that a user would be asked to save. It also checks that the yes or no of
// GetModifiedSinceRead fits the list it fills; if not, an extra entry makes the caller's
// comparison fail.
QStringList ModifiedNodeNames(vtkKSDLScene* scene)
{
  vtkNew<vtkCollection> nodes;
  const bool modified = scene->GetModifiedSinceRead(nodes);
  QStringList names;
  for (int i = 0; i < nodes->GetNumberOfItems(); ++i)
  {
    vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(nodes->GetItemAsObject(i));
    // A node without a name still has to show in the list, so it gets a question mark.
    names << QString::fromUtf8(node && node->GetName() ? node->GetName() : "?");
  }
  if (modified != !names.isEmpty())
  {
    names << "<answer and list disagree>";
  }
  return names;
}
} // namespace

void vtkKSDLCoreTester::clearLeavesSceneUnmodified()
{
  vtkNew<vtkKSDLScene> scene;
  scene->AddDefaultSingletons();
  // The four singletons were added a moment ago, yet they do not count as changes.
  QCOMPARE(ModifiedNodeNames(scene), QStringList());
  scene->AddNewNodeByClass("vtkKSDLTextNode", "Notes");
  QCOMPARE(ModifiedNodeNames(scene), QStringList("Notes"));

  // The application makes its own nodes again for the new scene, as the
  // subject hierarchy does; they are no change of the user's.
  vtkNew<vtkCallbackCommand> remake;
  // The caller of the event is the scene itself, so no client data is needed here.
  remake->SetCallback([](vtkObject* caller, unsigned long, void*, void*) {
    vtkKSDLScene::SafeDownCast(caller)->AddNewNodeByClass("vtkKSDLTextNode", "Remade");
  });
  scene->AddObserver(vtkKSDLScene::NewSceneEvent, remake);
  scene->Clear(false);
  QVERIFY(scene->GetFirstNodeByName("Remade"));
  // Clear raises the new-scene event as its last step and the observer adds its node there. The
  // list of changes therefore has to be reset after the observers have run, not before.
  QCOMPARE(ModifiedNodeNames(scene), QStringList());

  // A change after the close counts again.
  scene->GetFirstNodeByName("Remade")->SetDescription("edited");
  QCOMPARE(ModifiedNodeNames(scene), QStringList("Remade"));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::modifiedSinceReadStartsAgain_data()
{
  // Three ways of reaching a state in which nothing is left to save: an explicit reset, writing
  // the scene, and reading it.
  QTest::addColumn<QString>("how");
  QTest::newRow("reset") << "reset";
  QTest::newRow("commit") << "commit";
  QTest::newRow("connect") << "connect";
}

void vtkKSDLCoreTester::modifiedSinceReadStartsAgain()
{
  QFETCH(QString, how);
  vtkNew<vtkKSDLScene> scene;
  scene->AddDefaultSingletons();
  scene->AddNewNodeByClass("vtkKSDLTextNode", "Kept");
  scene->AddNewNodeByClass("vtkKSDLTransformNode", "Moved");
  QCOMPARE(ModifiedNodeNames(scene), QStringList() << "Kept"
                                                   << "Moved");

  // The row is part of the name, so a row cannot read the file of another.
  const std::string file = this->Path("modified_" + how.toStdString() + ".ksdl");
  if (how == "reset")
  {
    scene->ResetModifiedSinceRead();
  }
  else if (how == "commit")
  {
    QCOMPARE(scene->Commit(file.c_str()), 1);
  }
  else
  {
    QCOMPARE(scene->Commit(file.c_str()), 1);
    // Changed after the file was written and then thrown away by the Connect, which must leave no
    // trace of it in the list.
    scene->GetFirstNodeByName("Kept")->SetDescription("changed after the save");
    QCOMPARE(scene->Connect(file.c_str()), 1);
  }
  QCOMPARE(ModifiedNodeNames(scene), QStringList());

  // Only what changes afterwards is listed; singletons never are.
  scene->GetFirstNodeByName("Moved")->SetDescription("moved");
  vtkKSDLNode::SafeDownCast(scene->GetNodeByID("vtkKSDLCrosshairNodedefault"))->SetAttribute("a", "b");
  QCOMPARE(ModifiedNodeNames(scene), QStringList("Moved"));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::singletonMerge()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLSelectionNode> first;
  QCOMPARE(scene->AddNode(first), static_cast<vtkKSDLNode*>(first.GetPointer()));
  QCOMPARE(QString(first->GetID()), QString("vtkKSDLSelectionNodeSingleton"));
  QCOMPARE(scene->GetSingletonNode("Singleton", "vtkKSDLSelectionNode"), static_cast<vtkKSDLNode*>(first.GetPointer()));

  EventLog log;
  Observer observer(&log, 0);
  observer.Observe(scene, vtkKSDLScene::NodeAddedEvent);
  // Observed after the node was added, so the count covers the merge alone.
  observer.Observe(first, vtkCommand::ModifiedEvent);

  vtkNew<vtkKSDLSelectionNode> second;
  second->SetActivePlaceNodeClassName("vtkKSDLMarkupsFiducialNode");
  second->SetAttribute("key", "value");
  // The scene keeps its first node, copies the second one's content into it and returns the first.
  // Callers must go on with the returned pointer: the node they passed in has no scene, as checked
  // below.
  vtkKSDLNode* kept = scene->AddNode(second);
  QCOMPARE(kept, static_cast<vtkKSDLNode*>(first.GetPointer()));
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLSelectionNode"), 1);
  QCOMPARE(QString(first->GetActivePlaceNodeClassName()), QString("vtkKSDLMarkupsFiducialNode"));
  QCOMPARE(QString(first->GetAttribute("key")), QString("value"));
  QCOMPARE(QString(first->GetID()), QString("vtkKSDLSelectionNodeSingleton"));
  QVERIFY(!second->GetScene());
  QCOMPARE(log.Count(vtkKSDLScene::NodeAddedEvent), 0);
  // Two properties change in the merge, the class name and the attribute, but they are told in a
  // single event.
  QCOMPARE(log.Count(vtkCommand::ModifiedEvent), 1);

  // Another tag is another singleton.
  vtkNew<vtkKSDLCrosshairNode> otherCrosshair;
  // The tag has to be set before AddNode, since the ID is made from it when the node enters the
  // scene.
  otherCrosshair->SetSingletonTag("Other");
  vtkNew<vtkKSDLCrosshairNode> defaultCrosshair;
  QCOMPARE(scene->AddNode(otherCrosshair), static_cast<vtkKSDLNode*>(otherCrosshair.GetPointer()));
  QCOMPARE(scene->AddNode(defaultCrosshair), static_cast<vtkKSDLNode*>(defaultCrosshair.GetPointer()));
  QCOMPARE(QString(otherCrosshair->GetID()), QString("vtkKSDLCrosshairNodeOther"));
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLCrosshairNode"), 2);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::defaultSingletons()
{
  vtkNew<vtkKSDLScene> scene;
  QCOMPARE(scene->GetNumberOfNodes(), 0);
  scene->AddDefaultSingletons();
  // The second call finds each singleton in place and adds nothing, so it may be made at any time.
  scene->AddDefaultSingletons();
  QCOMPARE(scene->GetNumberOfNodes(), 4);
  QVERIFY(vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton")));
  QVERIFY(vtkKSDLInteractionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLInteractionNodeSingleton")));
  QVERIFY(vtkKSDLLayoutNode::SafeDownCast(scene->GetNodeByID("vtkKSDLLayoutNodevtkKSDLLayoutNode")));
  QVERIFY(vtkKSDLCrosshairNode::SafeDownCast(scene->GetSingletonNode("default", "vtkKSDLCrosshairNode")));

  vtkKSDLInteractionNode* interaction =
    vtkKSDLInteractionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLInteractionNodeSingleton"));
  EventLog log;
  Observer observer(&log, 0);
  observer.Observe(interaction, vtkKSDLInteractionNode::EditNodeEvent);
  observer.Observe(interaction, vtkKSDLInteractionNode::InteractionModeChangedEvent);
  vtkKSDLNode* text = scene->AddNewNodeByClass("vtkKSDLTextNode");
  interaction->EditNode(text);
  QCOMPARE(log.Count(vtkKSDLInteractionNode::EditNodeEvent), 1);
  QCOMPARE(log.Entries[0].CallData, static_cast<void*>(text));
  // Switching to the mode that is already set raises no second event.
  interaction->SwitchToSinglePlaceMode();
  interaction->SwitchToSinglePlaceMode();
  QCOMPARE(interaction->GetCurrentInteractionMode(), int(vtkKSDLInteractionNode::Place));
  QCOMPARE(log.Count(vtkKSDLInteractionNode::InteractionModeChangedEvent), 1);
  interaction->EndPlacement();
  QCOMPARE(interaction->GetCurrentInteractionMode(), int(vtkKSDLInteractionNode::ViewTransform));

  vtkKSDLCrosshairNode* crosshair =
    vtkKSDLCrosshairNode::SafeDownCast(scene->GetNodeByID("vtkKSDLCrosshairNodedefault"));
  double ras[3] = { 1, 2, 3 }, out[3];
  // Until a position has been set the call returns false, and out must not be used.
  QVERIFY(!crosshair->GetCursorPositionRAS(out));
  log.Entries.clear();
  observer.Observe(crosshair, vtkKSDLCrosshairNode::CursorPositionModifiedEvent);
  crosshair->SetCursorPositionRAS(ras);
  QVERIFY(crosshair->GetCursorPositionRAS(out));
  QCOMPARE(out[2], 3.0);
  // 22000 is the cursor position event. It is separate from the modified event, so that a moving
  // cursor need not look like a change of the node.
  QCOMPARE(log.Count(22000), 1);

  vtkKSDLSelectionNode* selection =
    vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  observer.Observe(selection, vtkKSDLSelectionNode::UnitModifiedEvent);
  // Only the ID is stored; no unit node is in the scene here. Setting the same ID again raises no
  // further event 19004.
  selection->SetUnitNodeID("length", "vtkKSDLUnitNodeLength");
  selection->SetUnitNodeID("length", "vtkKSDLUnitNodeLength");
  QCOMPARE(log.Count(19004), 1);
  QCOMPARE(QString(selection->GetUnitNodeID("length")), QString("vtkKSDLUnitNodeLength"));
  selection->SetActiveVolumeID(text->GetID());
  QCOMPARE(QString(selection->GetActiveVolumeID()), QString(text->GetID()));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::attributes()
{
  // The node is in no scene; attributes work without one.
  vtkNew<vtkKSDLTextNode> node;
  EventLog log;
  Observer observer(&log, 0);
  observer.Observe(node, vtkCommand::ModifiedEvent);

  QVERIFY(!node->GetAttribute("missing"));
  node->SetAttribute("Zeta", "1");
  node->SetAttribute("Alpha", "");
  node->SetAttribute("Mid", "x");
  // 33 is the number of vtkCommand::ModifiedEvent. Each new attribute counts once, also the one
  // with an empty value.
  QCOMPARE(log.Count(33), 3);
  // The names come in the order they were first set, not sorted, and a scene file keeps that
  // order.
  QCOMPARE(node->GetAttributeNames(), (std::vector<std::string>{ "Zeta", "Alpha", "Mid" }));
  QCOMPARE(QString(node->GetAttribute("Alpha")), QString(""));
  // The comparison before this one cannot tell an empty value from a missing attribute, since Qt
  // takes a null and an empty string as equal. The pointer can: an empty value is there, a missing
  // attribute gives null.
  QVERIFY(node->GetAttribute("Alpha") != nullptr);

  // Unchanged values raise nothing; a change keeps the position.
  node->SetAttribute("Zeta", "1");
  QCOMPARE(log.Count(33), 3);
  node->SetAttribute("Zeta", "2");
  QCOMPARE(log.Count(33), 4);
  QCOMPARE(node->GetAttributeNames().front(), std::string("Zeta"));

  node->RemoveAttribute("Alpha");
  // Removing a name that is not there does nothing, so the two calls add one event and bring the
  // count from 4 to 5.
  node->RemoveAttribute("Alpha");
  QCOMPARE(log.Count(33), 5);
  // A null value removes the attribute, unlike an empty one.
  node->SetAttribute("Mid", nullptr);
  QVERIFY(!node->GetAttribute("Mid"));
  QCOMPARE(node->GetAttributeNames(), (std::vector<std::string>{ "Zeta" }));
  // Case matters.
  node->SetAttribute("zeta", "lower");
  QCOMPARE(QString(node->GetAttribute("Zeta")), QString("2"));
  vtkNew<vtkStringArray> names;
  node->GetAttributeNames(names);
  QCOMPARE(names->GetNumberOfValues(), vtkIdType(2));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::references()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = scene->AddNewNodeByClass("vtkKSDLTextNode", "A");
  vtkKSDLNode* b = scene->AddNewNodeByClass("vtkKSDLTextNode", "B");
  vtkKSDLNode* c = scene->AddNewNodeByClass("vtkKSDLTextNode", "C");
  EventLog log;
  Observer observer(&log, 0);
  // 33 is the modified event; 16002, 16003 and 16004 tell of a reference added, changed and
  // removed.
  for (unsigned long event : { 33ul, 16002ul, 16003ul, 16004ul })
  {
    observer.Observe(a, event);
  }

  // The node is returned when the ID belongs to one in the scene. A first reference raises the
  // added event and one modified event.
  QCOMPARE(a->SetNodeReferenceID("friend", b->GetID()), b);
  QCOMPARE(log.Count(16002), 1);
  QCOMPARE(log.Count(33), 1);
  QCOMPARE(a->GetNodeReference("friend"), b);
  QCOMPARE(QString(a->GetNodeReferenceID("friend")), QString(b->GetID()));

  // Setting the same reference again changes nothing.
  a->SetNodeReferenceID("friend", b->GetID());
  QCOMPARE(log.Entries.size(), size_t(2));

  // Another ID under a role that already has one counts as a change, not as a removal and an
  // addition.
  a->SetNodeReferenceID("friend", c->GetID());
  QCOMPARE(log.Count(16003), 1);
  QCOMPARE(a->GetNodeReference("friend"), c);

  a->AddNodeReferenceID("members", b->GetID());
  a->AddNodeReferenceID("members", c->GetID());
  // An empty ID is dropped, so two references remain.
  a->AddNodeReferenceID("members", "");
  QCOMPARE(a->GetNumberOfNodeReferences("members"), 2);
  QCOMPARE(a->GetNthNodeReference("members", 1), c);
  QVERIFY(!a->GetNthNodeReference("members", 2));
  std::vector<std::string> roles;
  a->GetNodeReferenceRoles(roles);
  QCOMPARE(roles, (std::vector<std::string>{ "friend", "members" }));
  QVERIFY(a->HasNodeReferenceID("members", b->GetID()));
  // A null role means any role.
  QVERIFY(a->HasNodeReferenceID(nullptr, c->GetID()));
  // The friend was changed from b to c above, and no trace of the former reference is left.
  QVERIFY(!a->HasNodeReferenceID("friend", b->GetID()));
  std::vector<vtkKSDLNode*> nodes;
  a->GetNodeReferences("members", nodes);
  QCOMPARE(nodes.size(), size_t(2));

  // A reference to a node not in the scene keeps its ID but gives no node.
  a->AddNodeReferenceID("members", "vtkKSDLTextNode99");
  QCOMPARE(a->GetNumberOfNodeReferences("members"), 3);
  QVERIFY(!a->GetNthNodeReference("members", 2));

  // One removal raises one event; removals in one batch raise it once.
  int removedBefore = log.Count(16004);
  a->RemoveNthNodeReferenceID("members", 2);
  QCOMPARE(log.Count(16004) - removedBefore, 1);
  a->RemoveNodeReferenceIDs("members");
  // The first call removes one reference and the second the remaining two in one step, so the
  // total is 2 and not 3.
  QCOMPARE(log.Count(16004) - removedBefore, 2);
  QCOMPARE(a->GetNumberOfNodeReferences("members"), 0);
  // A null ID removes the reference. A role without references is no longer listed, so the list,
  // which is filled anew and not added to, comes back empty.
  a->SetNodeReferenceID("friend", nullptr);
  QVERIFY(!a->GetNodeReference("friend"));
  a->GetNodeReferenceRoles(roles);
  QVERIFY(roles.empty());

  // Referenced and referencing nodes.
  a->SetNodeReferenceID("friend", b->GetID());
  b->SetNodeReferenceID("friend", c->GetID());
  vtkSmartPointer<vtkCollection> referenced = vtkSmartPointer<vtkCollection>::Take(scene->GetReferencedNodes(a));
  // The references run from a to b to c, and the node asked about is part of the answer: a, b, c.
  // Without following them further it is a and b.
  QCOMPARE(referenced->GetNumberOfItems(), 3);
  vtkSmartPointer<vtkCollection> direct = vtkSmartPointer<vtkCollection>::Take(scene->GetReferencedNodes(a, false));
  QCOMPARE(direct->GetNumberOfItems(), 2);
  std::vector<vtkKSDLNode*> referencing;
  scene->GetReferencingNodes(c, referencing);
  QCOMPARE(referencing, std::vector<vtkKSDLNode*>{ b });
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::referencesFollowRemovedNodes()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = scene->AddNewNodeByClass("vtkKSDLTextNode");
  vtkKSDLNode* b = scene->AddNewNodeByClass("vtkKSDLTextNode");
  // The scene removes the reference when b goes; a is told by the removal event and does not keep
  // an ID that leads nowhere. An ID that never had a node is kept, as the test before shows.
  a->SetAndObserveNodeReferenceID("r", b->GetID());
  EventLog log;
  Observer observer(&log, 0);
  observer.Observe(a, 16004);
  scene->RemoveNode(b);
  QCOMPARE(log.Count(16004), 1);
  QCOMPARE(a->GetNumberOfNodeReferences("r"), 0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::observedReferenceEvents()
{
  vtkNew<vtkKSDLScene> scene;
  RegisterTestClasses(scene);
  vtkTestDisplayableNode* displayable =
    vtkTestDisplayableNode::SafeDownCast(scene->AddNewNodeByClass("vtkTestDisplayableNode"));
  vtkTestDisplayNode* display = vtkTestDisplayNode::SafeDownCast(scene->AddNewNodeByClass("vtkTestDisplayNode"));
  displayable->SetAndObserveDisplayNodeID(display->GetID());
  QCOMPARE(displayable->GetDisplayNode(), static_cast<vtkKSDLDisplayNode*>(display));
  // The way back is not stored in the display node as a property of its own; it has to be found
  // from the reference that the displayable node holds.
  QCOMPARE(display->GetDisplayableNode(), static_cast<vtkKSDLDisplayableNode*>(displayable));

  EventLog log;
  Observer observer(&log, 0);
  observer.Observe(displayable, vtkKSDLDisplayableNode::DisplayModifiedEvent);
  // The display node changes, but it is the displayable node that raises 17000, with the display
  // node as call data. So an observer of the displayable node learns which of its display nodes
  // changed.
  display->SetOpacity(0.5);
  QCOMPARE(log.Count(17000), 1);
  QCOMPARE(log.Entries[0].CallData, static_cast<void*>(display));
  display->SetOpacity(0.5);
  QCOMPARE(log.Count(17000), 1);

  // Re-setting the same observed reference does not modify the node.
  Observer modified(&log, 1);
  modified.Observe(displayable, vtkCommand::ModifiedEvent);
  displayable->SetAndObserveDisplayNodeID(display->GetID());
  QCOMPARE(log.Count(33), 0);

  // The observation stops with the reference.
  displayable->SetAndObserveDisplayNodeID(nullptr);
  // A value unlike the current 0.5, since setting 0.5 again would raise nothing even with the
  // observation still in place.
  display->SetOpacity(0.25);
  QCOMPARE(log.Count(17000), 1);

  // A referenced node added after the reference is observed as it enters the scene.
  vtkNew<vtkTestDisplayNode> later;
  later->SetID("vtkTestDisplayNodeLater");
  // The reference is set before its node exists in the scene. Entering the scene starts the
  // observation, and the colour change is the one event added: the count goes from 1 to 2.
  displayable->SetAndObserveDisplayNodeID("vtkTestDisplayNodeLater");
  scene->AddNode(later);
  later->SetColor(1, 0, 0);
  QCOMPARE(log.Count(17000), 2);
  QCOMPARE(displayable->GetDisplayNode(), static_cast<vtkKSDLDisplayNode*>(later.GetPointer()));

  // An ID taken by another node of the scene is refused.
  vtkObject::GlobalWarningDisplayOff();
  // The refused node keeps its old ID, and a lookup of the contested ID still gives its owner.
  later->SetID(displayable->GetID());
  vtkObject::GlobalWarningDisplayOn();
  QCOMPARE(QString(later->GetID()), QString("vtkTestDisplayNodeLater"));
  QCOMPARE(scene->GetNodeByID(displayable->GetID()), static_cast<vtkKSDLNode*>(displayable));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::idChanged()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* a = scene->AddNewNodeByClass("vtkKSDLTextNode");
  vtkKSDLNode* b = scene->AddNewNodeByClass("vtkKSDLTextNode");
  a->SetNodeReferenceID("r", b->GetID());
  EventLog log;
  // Asks for the text, because the call data of this event is the old ID as a C string and is
  // compared after the event is over.
  Observer observer(&log, 0, true);
  observer.Observe(b, vtkKSDLNode::IDChangedEvent);
  b->SetID("Renamed");
  QCOMPARE(log.Count(16001), 1);
  QCOMPARE(log.Entries[0].Text, std::string("vtkKSDLTextNode2"));
  QCOMPARE(scene->GetNodeByID("Renamed"), b);
  QVERIFY(!scene->GetNodeByID("vtkKSDLTextNode2"));
  b->SetID("Renamed");
  QCOMPARE(log.Count(16001), 1);
  // References are held by ID, not by pointer. After the old ID has been replaced by the new one,
  // the reference of a leads to b again.
  a->UpdateReferenceID("vtkKSDLTextNode2", "Renamed");
  QCOMPARE(a->GetNodeReference("r"), b);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::startEndModify()
{
  vtkNew<vtkKSDLCrosshairNode> node;
  EventLog log;
  Observer observer(&log, 0);
  observer.Observe(node, vtkCommand::ModifiedEvent);
  observer.Observe(node, vtkKSDLCrosshairNode::CursorPositionModifiedEvent);

  // StartModify returns whether a batch was open already, and that value belongs to the matching
  // EndModify. The pairs nest: the inner EndModify returns 0 and raises nothing, and the outer one
  // returns 1, the number of events it lets out, for all five changes together.
  int wasModifying = node->StartModify();
  node->SetCrosshairMode(vtkKSDLCrosshairNode::ShowAll);
  node->SetCrosshairThickness(vtkKSDLCrosshairNode::Thick);
  node->SetName("Cross");
  int inner = node->StartModify();
  node->SetLightBoxPane(3);
  QCOMPARE(node->EndModify(inner), 0);
  QCOMPARE(log.Count(33), 0);
  QCOMPARE(node->EndModify(wasModifying), 1);
  QCOMPARE(log.Count(33), 1);

  // A batch without change raises nothing; unchanged setters raise nothing.
  wasModifying = node->StartModify();
  node->SetCrosshairMode(vtkKSDLCrosshairNode::ShowAll);
  node->EndModify(wasModifying);
  node->SetName("Cross");
  QCOMPARE(log.Count(33), 1);

  // Custom events are held too, once each.
  wasModifying = node->StartModify();
  node->InvokeCustomModifiedEvent(12345);
  node->InvokeCustomModifiedEvent(12345);
  // The observer is added after both calls and still hears the event, which shows that it is
  // really raised at EndModify and not before.
  observer.Observe(node, 12345);
  QCOMPARE(log.Count(12345), 0);
  node->EndModify(wasModifying);
  QCOMPARE(log.Count(12345), 1);
  {
    // The blocker opens a batch and closes it when the scope ends, so the event comes at the
    // closing brace and an early return cannot leave the batch open.
    KSDLNodeModifyBlocker blocker(node);
    node->SetCrosshairBehavior(vtkKSDLCrosshairNode::CenteredJumpSlice);
    node->SetCrosshairBehavior(vtkKSDLCrosshairNode::NoAction);
    QCOMPARE(log.Count(33), 1);
  }
  QCOMPARE(log.Count(33), 2);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::copyAndDeepCopy()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTransformNode* source =
    vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTransformNode", "Source"));
  vtkKSDLNode* other = scene->AddNewNodeByClass("vtkKSDLTextNode");
  vtkNew<vtkMatrix4x4> matrix;
  // Row 0, column 3 is the shift along the first axis.
  matrix->SetElement(0, 3, 5.0);
  source->SetMatrixTransformToParent(matrix);
  source->SetAttribute("k", "v");
  source->SetNodeReferenceID("other", other->GetID());
  source->SetDescription("described");

  vtkNew<vtkKSDLTransformNode> copy;
  copy->Copy(source);
  // A copy has no ID, as an ID belongs to one node of a scene.
  QVERIFY(!copy->GetID());
  QCOMPARE(QString(copy->GetName()), QString("Source"));
  QCOMPARE(QString(copy->GetAttribute("k")), QString("v"));
  // References are copied as IDs, so they are there although the copy is in no scene; they lead to
  // nodes once it is added.
  QCOMPARE(QString(copy->GetNodeReferenceID("other")), QString(other->GetID()));
  QCOMPARE(QString(copy->GetDescription()), QString("described"));
  vtkNew<vtkMatrix4x4> copied;
  copy->GetMatrixTransformToParent(copied);
  QCOMPARE(copied->GetElement(0, 3), 5.0);
  // A deep copy does not follow later changes of the source.
  matrix->SetElement(0, 3, 7.0);
  // The matrix object is used again with 7 in place of 5. The copy keeps 5, so it shares no
  // transform with the source.
  source->SetMatrixTransformToParent(matrix);
  copy->GetMatrixTransformToParent(copied);
  QCOMPARE(copied->GetElement(0, 3), 5.0);

  // Content copy leaves name and attributes alone.
  vtkNew<vtkKSDLTransformNode> content;
  content->SetName("Mine");
  content->CopyContent(source, false);
  QCOMPARE(QString(content->GetName()), QString("Mine"));
  QVERIFY(!content->GetAttribute("k"));
  content->GetMatrixTransformToParent(copied);
  // The content is that of the source at the time of the call, after the change to 7.
  QCOMPARE(copied->GetElement(0, 3), 7.0);
  QVERIFY(content->HasCopyContent());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::printSelf()
{
  vtkNew<vtkKSDLTextNode> node;
  node->SetName("Printed");
  node->SetAttribute("Key", "Value");
  node->SetText("Hello");
  std::ostringstream os;
  node->PrintSelf(os, vtkIndent(0));
  // Checks for pieces of the output rather than the whole text, so further lines in PrintSelf do
  // not break it.
  QVERIFY(os.str().find("Name: Printed") != std::string::npos);
  QVERIFY(os.str().find("Key: Value") != std::string::npos);
  QVERIFY(os.str().find("Text: Hello") != std::string::npos);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::transforms()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLLinearTransformNode* parent =
    vtkKSDLLinearTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode"));
  vtkKSDLTransformNode* child = vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTransformNode"));
  vtkKSDLTextNode* leaf = vtkKSDLTextNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTextNode"));
  Q_UNUSED(leaf);
  vtkNew<vtkMatrix4x4> translate;
  translate->SetElement(0, 3, 10.0);
  parent->SetMatrixTransformToParent(translate);
  vtkNew<vtkMatrix4x4> scale;
  scale->SetElement(0, 0, 2.0);
  child->SetMatrixTransformToParent(scale);
  // The child's matrix applies first, then the parent's. Both sides hold nothing but matrices, so
  // the way to world is linear and can be given as one matrix.
  QVERIFY(child->SetAndObserveTransformNodeID(parent->GetID()));
  QCOMPARE(child->GetParentTransformNode(), static_cast<vtkKSDLTransformNode*>(parent));
  QVERIFY(child->IsTransformToWorldLinear());

  vtkNew<vtkMatrix4x4> toWorld;
  QVERIFY(child->GetMatrixTransformToWorld(toWorld));
  // x' = 2x + 10
  QCOMPARE(toWorld->GetElement(0, 0), 2.0);
  QCOMPARE(toWorld->GetElement(0, 3), 10.0);
  vtkNew<vtkGeneralTransform> general;
  child->GetTransformToWorld(general);
  double p[3] = { 1, 0, 0 }, q[3];
  general->TransformPoint(p, q);
  // The point 1 goes to 2 * 1 + 10 = 12. The transform from world then takes 12 back to 1.
  QCOMPARE(q[0], 12.0);
  vtkNew<vtkGeneralTransform> fromWorld;
  child->GetTransformFromWorld(fromWorld);
  fromWorld->TransformPoint(q, p);
  QCOMPARE(p[0], 1.0);
  vtkNew<vtkMatrix4x4> between;
  // From the child to its own parent only the child's matrix counts: scale 2 and no shift, as the
  // parent's 10 is not part of the way.
  QVERIFY(vtkKSDLTransformNode::GetMatrixTransformBetweenNodes(child, parent, between));
  QCOMPARE(between->GetElement(0, 0), 2.0);
  QCOMPARE(between->GetElement(0, 3), 0.0);

  // The child raises TransformModifiedEvent when the parent's matrix changes.
  EventLog log;
  Observer observer(&log, 0);
  observer.Observe(child, vtkKSDLTransformableNode::TransformModifiedEvent);
  translate->SetElement(1, 3, 4.0);
  parent->SetMatrixTransformToParent(translate);
  // The child itself did not change, but its place in the world did, so it has to raise 15000 as
  // well. Setting a matrix of equal values raises nothing further down.
  QCOMPARE(log.Count(15000), 1);
  parent->SetMatrixTransformToParent(translate);
  QCOMPARE(log.Count(15000), 1);

  // Both texts may be held at once.
  const char* toParent = parent->GetTransformToParentInfo();
  const char* fromParent = parent->GetTransformFromParentInfo();
  // The text starts with the matrix, row by row, with a bar between the rows: shift 10 in the
  // first and 4 in the second. The other text holds the inverse, so both shifts change sign.
  QVERIFY(std::string(toParent).find("Linear transform: 1 0 0 10 | 0 1 0 4") == 0);
  QVERIFY(std::string(fromParent).find("Linear transform: 1 0 0 -10 | 0 1 0 -4") == 0);
  QVERIFY(parent->GetTransformToParentAs<vtkLinearTransform>());

  // A linear transform node refuses a non-linear transform.
  vtkObject::GlobalWarningDisplayOff();
  // Empty, it moves no point, but it is no vtkLinearTransform. The class decides here, not the
  // effect on points.
  vtkNew<vtkGeneralTransform> nonLinear;
  parent->SetAndObserveTransformToParent(nonLinear);
  vtkObject::GlobalWarningDisplayOn();
  QVERIFY(parent->IsLinear());
  // A general transform node takes it.
  child->SetAndObserveTransformToParent(nonLinear);
  QVERIFY(!child->IsLinear());
  QVERIFY(!child->IsTransformToWorldLinear());
  // With a part that is not linear there is no matrix to give. The call says so by returning
  // false, and callers have to check that before they use the matrix.
  QVERIFY(!child->GetMatrixTransformToWorld(toWorld));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::transformCycleRefused()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTransformNode* a = vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTransformNode"));
  vtkKSDLTransformNode* b = vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTransformNode"));
  vtkKSDLTransformNode* c = vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTransformNode"));
  // Builds c under b under a, so putting a under c would close the ring. That and the node as its
  // own parent are refused, and a is left without a parent as before.
  QVERIFY(b->SetAndObserveTransformNodeID(a->GetID()));
  QVERIFY(c->SetAndObserveTransformNodeID(b->GetID()));
  vtkObject::GlobalWarningDisplayOff();
  QVERIFY(!a->SetAndObserveTransformNodeID(c->GetID()));
  QVERIFY(!a->SetAndObserveTransformNodeID(a->GetID()));
  vtkObject::GlobalWarningDisplayOn();
  QVERIFY(!a->GetParentTransformNode());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::hardenTransform()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTransformNode* parent = vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTransformNode"));
  vtkKSDLTransformNode* child = vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTransformNode"));
  vtkNew<vtkMatrix4x4> m;
  m->SetElement(2, 3, -3.0);
  parent->SetMatrixTransformToParent(m);
  vtkNew<vtkMatrix4x4> c;
  c->SetElement(1, 1, 4.0);
  child->SetMatrixTransformToParent(c);
  child->SetAndObserveTransformNodeID(parent->GetID());
  // Hardening multiplies the parent's matrix into the child's own and drops the reference, so the
  // child stays where it was in the world. The result has the child's scale 4 on the second axis
  // and the parent's shift -3 on the third.
  QVERIFY(child->HardenTransform());
  QVERIFY(!child->GetParentTransformNode());
  vtkNew<vtkMatrix4x4> result;
  child->GetMatrixTransformToParent(result);
  QCOMPARE(result->GetElement(1, 1), 4.0);
  QCOMPARE(result->GetElement(2, 3), -3.0);
  // A node without parent transform is already hard.
  QVERIFY(parent->HardenTransform());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::displayNodes()
{
  vtkNew<vtkKSDLScene> scene;
  RegisterTestClasses(scene);
  vtkTestDisplayableNode* displayable =
    vtkTestDisplayableNode::SafeDownCast(scene->AddNewNodeByClass("vtkTestDisplayableNode"));
  vtkTestDisplayNode* d1 = vtkTestDisplayNode::SafeDownCast(scene->AddNewNodeByClass("vtkTestDisplayNode"));
  vtkTestDisplayNode* d2 = vtkTestDisplayNode::SafeDownCast(scene->AddNewNodeByClass("vtkTestDisplayNode"));
  // Without a display node there is nothing to show, so the answer is 0.
  QCOMPARE(displayable->GetDisplayVisibility(), 0);
  displayable->AddAndObserveDisplayNodeID(d1->GetID());
  displayable->AddAndObserveDisplayNodeID(d2->GetID());
  // A display node that is already referenced is not added twice; the count stays 2.
  displayable->AddAndObserveDisplayNodeID(d2->GetID());
  QCOMPARE(displayable->GetNumberOfDisplayNodes(), 2);
  QCOMPARE(displayable->GetNthDisplayNode(1), static_cast<vtkKSDLDisplayNode*>(d2));
  // The displayable node has no visibility of its own: setting it writes to its display nodes, and
  // reading it asks them. With d1 at 2 and d2 at 0 the answer is 2.
  displayable->SetDisplayVisibility(0);
  QCOMPARE(d1->GetVisibility(), 0);
  QCOMPARE(d2->GetVisibility(), 0);
  d1->SetVisibility(2);
  QCOMPARE(displayable->GetDisplayVisibility(), 2);

  // An empty list of views means all views. The first ID turns the list into a restriction, and
  // removing the last one lifts it again.
  QVERIFY(d1->IsDisplayableInView("vtkKSDLViewNode1"));
  d1->AddViewNodeID("vtkKSDLViewNode1");
  d1->AddViewNodeID("vtkKSDLViewNode1");
  QCOMPARE(d1->GetNumberOfViewNodeIDs(), 1);
  QVERIFY(d1->IsDisplayableInView("vtkKSDLViewNode1"));
  QVERIFY(!d1->IsDisplayableInView("vtkKSDLSliceNodeRed"));
  // Asked for a view that is not in the list, the answer is 0 although the visibility itself is 2.
  QCOMPARE(d1->GetVisibility("vtkKSDLSliceNodeRed"), 0);
  d1->RemoveViewNodeID("vtkKSDLViewNode1");
  QVERIFY(d1->IsDisplayableInView("vtkKSDLSliceNodeRed"));
  d1->AddViewNodeID("a");
  d1->RemoveAllViewNodeIDs();
  QCOMPARE(d1->GetNumberOfViewNodeIDs(), 0);

  double color[3];
  d1->SetColor(0.1, 0.2, 0.3);
  d1->GetColor(color);
  QCOMPARE(color[1], 0.2);
  d1->SetOpacity(3.0);
  // Values above 1 are brought down to 1 instead of being refused.
  QCOMPARE(d1->GetOpacity(), 1.0);
  d1->SetAndObserveColorNodeID("vtkKSDLColorTableNodeFileViridis.txt");
  QCOMPARE(QString(d1->GetColorNodeID()), QString("vtkKSDLColorTableNodeFileViridis.txt"));
  // The ID is kept even though no such node is in this scene; only the lookup of the node gives
  // null.
  QVERIFY(!d1->GetColorNode());
}

namespace
{
/// A polygon of four points with a point array "p" (values \a pointValues,
/// one component) and a cell array "c" (one tuple of \a cellComponents).
vtkSmartPointer<vtkPolyData> MakeColouredQuad(const std::vector<double>& pointValues, int dataType = VTK_FLOAT,
  std::vector<double> cellComponents = { 5.0 })
{
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0, 0, 0);
  points->InsertNextPoint(1, 0, 0);
  points->InsertNextPoint(1, 1, 0);
  points->InsertNextPoint(0, 1, 0);
  auto polyData = vtkSmartPointer<vtkPolyData>::New();
  polyData->SetPoints(points);
  // Room for one cell of four points. vtkPolyData needs its cell arrays allocated before
  // InsertNextCell.
  polyData->AllocateEstimate(1, 4);
  vtkIdType quad[4] = { 0, 1, 2, 3 };
  polyData->InsertNextCell(VTK_QUAD, 4, quad);
  vtkSmartPointer<vtkDataArray> pointArray;
  // CreateDataArray returns an array whose reference belongs to the caller; TakeReference adopts
  // it without adding one.
  pointArray.TakeReference(vtkDataArray::CreateDataArray(dataType));
  pointArray->SetName("p");
  for (double value : pointValues)
  {
    // The value is converted to the type of the array, so with unsigned char 0.25 becomes 0. The
    // rows for data types expect the limits of the type, not these values.
    pointArray->InsertNextTuple1(value);
  }
  polyData->GetPointData()->AddArray(pointArray);
  vtkNew<vtkDoubleArray> cellArray;
  cellArray->SetName("c");
  cellArray->SetNumberOfComponents(static_cast<int>(cellComponents.size()));
  // One tuple, because the mesh has one cell; its length is the number of components.
  cellArray->InsertNextTuple(cellComponents.data());
  polyData->GetCellData()->AddArray(cellArray);
  return polyData;
}
} // namespace

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::modelScalarRangeModes_data()
{
  // The location tells where the array is looked up: 0 for the points, 1 for the cells. The
  // expected 20 and 30 in the last rows are the range stored by hand, which stands when the data
  // cannot give one.
  QTest::addColumn<int>("flag");
  QTest::addColumn<QString>("array");
  QTest::addColumn<int>("location");
  QTest::addColumn<int>("dataType");
  QTest::addColumn<double>("expectedMin");
  QTest::addColumn<double>("expectedMax");

  // -1: the flag a new display node has.
  QTest::newRow("default: the point array's range") << -1 << "p" << 0 << int(VTK_FLOAT) << 0.0 << 1.0;
  QTest::newRow("data: the point array's range")
    << int(vtkKSDLDisplayNode::UseDataScalarRange) << "p" << 0 << int(VTK_FLOAT) << 0.0 << 1.0;
  // For several components the length of the vector counts: for 3, 4, 0 that is the root of 9 +
  // 16, so smallest and largest value are both 5.
  QTest::newRow("data: a cell array of three components, its magnitude")
    << int(vtkKSDLDisplayNode::UseDataScalarRange) << "c" << 1 << int(VTK_FLOAT) << 5.0 << 5.0;
  QTest::newRow("data type: unsigned char")
    << int(vtkKSDLDisplayNode::UseDataTypeScalarRange) << "p" << 0 << int(VTK_UNSIGNED_CHAR) << 0.0 << 255.0;
  QTest::newRow("data type: short") << int(vtkKSDLDisplayNode::UseDataTypeScalarRange) << "p" << 0 << int(VTK_SHORT)
                                    << -32768.0 << 32767.0;
  // The range comes from the lookup table of the colour node, which the test sets to -4 and 12.
  QTest::newRow("colour table: the table's range")
    << int(vtkKSDLDisplayNode::UseColorNodeScalarRange) << "p" << 0 << int(VTK_FLOAT) << -4.0 << 12.0;
  QTest::newRow("manual: the range set by hand")
    << int(vtkKSDLDisplayNode::UseManualScalarRange) << "p" << 0 << int(VTK_FLOAT) << 20.0 << 30.0;
  QTest::newRow("data, no such array: the stored range")
    << int(vtkKSDLDisplayNode::UseDataScalarRange) << "missing" << 0 << int(VTK_FLOAT) << 20.0 << 30.0;
  QTest::newRow("data, the name of a cell array among the points: the stored range")
    << int(vtkKSDLDisplayNode::UseDataScalarRange) << "c" << 0 << int(VTK_FLOAT) << 20.0 << 30.0;
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::modelScalarRangeModes()
{
  QFETCH(int, flag);
  QFETCH(QString, array);
  QFETCH(int, location);
  QFETCH(int, dataType);
  QFETCH(double, expectedMin);
  QFETCH(double, expectedMax);

  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLColorTableNode> colors;
  // Sizes the table before it is used; its range is set separately, after the node has been added.
  colors->SetNumberOfColors(4);
  scene->AddNode(colors);
  colors->GetLookupTable()->SetRange(-4.0, 12.0);
  auto* model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode"));
  // A cell array of three components with magnitude 5 (3, 4, 0).
  model->SetAndObservePolyData(MakeColouredQuad({ 0.0, 0.25, 1.0, 0.5 }, dataType, { 3.0, 4.0, 0.0 }));
  model->CreateDefaultDisplayNodes();
  vtkKSDLModelDisplayNode* display = model->GetModelDisplayNode();
  QVERIFY(display);
  // The first row leaves the flag alone to test the one a new display node has.
  if (flag >= 0)
  {
    display->SetScalarRangeFlag(flag);
  }
  // Set before the array is chosen. A mode that takes its range from data, type or table has to
  // replace these values, while the manual mode and the rows without a usable array must leave
  // them.
  display->SetScalarRange(20.0, 30.0);
  display->SetAndObserveColorNodeID(colors->GetID());
  display->SetActiveScalar(array.toUtf8().constData(), location);
  display->ScalarVisibilityOn();

  // No row expects -1 for both ends, so a call that leaves the array untouched is noticed.
  double range[2] = { -1.0, -1.0 };
  display->GetDisplayScalarRange(range);
  QCOMPARE(range[0], expectedMin);
  QCOMPARE(range[1], expectedMax);
  // The stored range follows what the flag names, so that the panels and
  // the scene file show the range the model is coloured with.
  if (flag != vtkKSDLDisplayNode::UseManualScalarRange)
  {
    QCOMPARE(display->GetScalarRange()[0], expectedMin);
    QCOMPARE(display->GetScalarRange()[1], expectedMax);
  }
  else
  {
    QCOMPARE(display->GetScalarRange()[0], 20.0);
    QCOMPARE(display->GetScalarRange()[1], 30.0);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::modelScalarRangeFollowsTheData()
{
  vtkNew<vtkKSDLScene> scene;
  auto* model = vtkKSDLModelNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelNode"));
  model->SetAndObservePolyData(MakeColouredQuad({ 0.0, 0.25, 1.0, 0.5 }));
  model->CreateDefaultDisplayNodes();
  vtkKSDLModelDisplayNode* display = model->GetModelDisplayNode();
  QCOMPARE(display->GetScalarRangeFlag(), int(vtkKSDLDisplayNode::UseDataScalarRange));
  display->SetActiveScalarName("p");
  double range[2];
  display->GetDisplayScalarRange(range);
  QCOMPARE(range[1], 1.0);

  // New values in the mesh: the range is the new data's, without a call.
  vtkDataArray* values = model->GetPolyData()->GetPointData()->GetArray("p");
  // The largest value, 1.0 at index 2, becomes 40 and the smallest, at index 0, becomes -2.
  values->SetTuple1(2, 40.0);
  values->SetTuple1(0, -2.0);
  // SetTuple1 does not mark the array as changed. Without this call VTK would go on using the
  // range it worked out before.
  values->Modified();
  display->GetDisplayScalarRange(range);
  QCOMPARE(range[0], -2.0);
  QCOMPARE(range[1], 40.0);

  // A manual range is kept whatever the data; back to the data's range, the
  // stored range is the data's again.
  display->SetScalarRangeFlag(vtkKSDLDisplayNode::UseManualScalarRange);
  display->SetScalarRange(3.0, 4.0);
  display->GetDisplayScalarRange(range);
  QCOMPARE(range[0], 3.0);
  QCOMPARE(range[1], 4.0);
  // Changing the flag is enough to bring the stored range up to date; the checks after it read the
  // stored range directly, without asking for the displayed one.
  display->SetScalarRangeFlag(vtkKSDLDisplayNode::UseDataScalarRange);
  QCOMPARE(display->GetScalarRange()[0], -2.0);
  QCOMPARE(display->GetScalarRange()[1], 40.0);

  // An out-of-range flag is clamped, as before.
  display->SetScalarRangeFlag(17);
  // 17 lies beyond the last mode and ends at the highest one.
  QCOMPARE(display->GetScalarRangeFlag(), int(vtkKSDLDisplayNode::UseDirectMapping));

  // An array without values: the range last taken from the data, not the
  // inverted range VTK gives for an empty array.
  display->SetScalarRangeFlag(vtkKSDLDisplayNode::UseDataScalarRange);
  values->SetNumberOfTuples(0);
  values->Modified();
  display->GetDisplayScalarRange(range);
  QCOMPARE(range[0], -2.0);
  QCOMPARE(range[1], 40.0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::hierarchies()
{
  vtkNew<vtkKSDLScene> scene;
  RegisterTestClasses(scene);
  vtkKSDLHierarchyNode* root =
    vtkKSDLHierarchyNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLHierarchyNode", "Root"));
  vtkKSDLHierarchyNode* a = vtkKSDLHierarchyNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLHierarchyNode", "A"));
  vtkKSDLDisplayableHierarchyNode* b =
    vtkKSDLDisplayableHierarchyNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLDisplayableHierarchyNode", "B"));
  vtkKSDLNode* data = scene->AddNewNodeByClass("vtkTestDisplayableNode", "Data");

  // One log for three observers: tag 1 is a, 2 is root, 3 is b.
  EventLog log;
  Observer onA(&log, 1), onRoot(&log, 2), onB(&log, 3);
  onA.Observe(a, vtkKSDLNode::HierarchyModifiedEvent);
  onRoot.Observe(root, vtkKSDLNode::HierarchyModifiedEvent);
  onB.Observe(b, vtkKSDLNode::HierarchyModifiedEvent);

  QVERIFY(a->SetParentNodeID(root->GetID()));
  QCOMPARE(log.Entries.size(), size_t(2));
  // The node that moved is told first, its new parent after it.
  QCOMPARE(log.Entries[0].Tag, 1);
  QCOMPARE(log.Entries[1].Tag, 2);
  QVERIFY(b->SetParentNodeID(a->GetID()));
  QCOMPARE(b->GetParentNode(), a);
  // The tree is now root, a, b, so the top parent of b is two steps up, while its direct parent is
  // a.
  QCOMPARE(b->GetTopParentNode(), root);
  QCOMPARE(root->GetNumberOfChildrenNodes(), 1);
  // Direct children only; GetAllChildrenNodes goes on downwards and gives a and b.
  QCOMPARE(root->GetNthChildNode(0), a);
  std::vector<vtkKSDLHierarchyNode*> all;
  root->GetAllChildrenNodes(all);
  QCOMPARE(all, (std::vector<vtkKSDLHierarchyNode*>{ a, b }));

  // Moving b to the root: b, its old parent and its new parent are told.
  log.Entries.clear();
  QVERIFY(b->SetParentNodeID(root->GetID()));
  QCOMPARE(log.Entries.size(), size_t(3));
  QCOMPARE(root->GetNumberOfChildrenNodes(), 2);
  QCOMPARE(a->GetNumberOfChildrenNodes(), 0);
  // Same parent again: nothing.
  log.Entries.clear();
  QVERIFY(b->SetParentNodeID(root->GetID()));
  QCOMPARE(log.Entries.size(), size_t(0));
  // No cycles.
  vtkObject::GlobalWarningDisplayOff();
  // b is a child of root, so root under b would close a ring. The call returns false and root
  // stays at the top.
  QVERIFY(!root->SetParentNodeID(b->GetID()));
  vtkObject::GlobalWarningDisplayOn();
  QVERIFY(!root->GetParentNode());

  b->SetAssociatedNodeID(data->GetID());
  QCOMPARE(b->GetAssociatedNode(), data);
  // Searches the scene for the hierarchy node that stands for a given node, here b for data. A
  // hierarchy node such as root that nothing stands for gives null.
  QCOMPARE(vtkKSDLHierarchyNode::GetAssociatedHierarchyNode(scene, data->GetID()),
    static_cast<vtkKSDLHierarchyNode*>(b));
  QVERIFY(!vtkKSDLHierarchyNode::GetAssociatedHierarchyNode(scene, root->GetID()));
  vtkTestDisplayNode* display = vtkTestDisplayNode::SafeDownCast(scene->AddNewNodeByClass("vtkTestDisplayNode"));
  b->SetAndObserveDisplayNodeID(display->GetID());
  QCOMPARE(b->GetDisplayNode(), static_cast<vtkKSDLDisplayNode*>(display));
  b->SetExpanded(0);
  QCOMPARE(b->GetExpanded(), 0);
  QCOMPARE(root->GetAllowMultipleChildren(), 1);

  // The tree reads back from a scene file.
  std::string xml = SceneXML(scene);
  vtkNew<vtkKSDLScene> read;
  // The file holds elements of the two test classes, so the reading scene has to know them before
  // Connect.
  RegisterTestClasses(read);
  read->SetSceneXMLString(xml);
  read->SetLoadFromXMLString(1);
  QCOMPARE(read->Connect(), 1);
  vtkKSDLHierarchyNode* readRoot = vtkKSDLHierarchyNode::SafeDownCast(read->GetFirstNodeByName("Root"));
  QVERIFY(readRoot);
  QCOMPARE(readRoot->GetNumberOfChildrenNodes(), 2);
  // The ID of the node in the first scene is used in the second: reading into an empty scene keeps
  // the IDs of the file.
  QCOMPARE(QString(vtkKSDLHierarchyNode::GetAssociatedHierarchyNode(read, data->GetID())->GetName()), QString("B"));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::modelHierarchies()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLModelHierarchyNode* top =
    vtkKSDLModelHierarchyNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelHierarchyNode", "Models"));
  QVERIFY(top);
  vtkKSDLModelHierarchyNode* child =
    vtkKSDLModelHierarchyNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelHierarchyNode", "Liver"));
  vtkKSDLNode* model = scene->AddNewNodeByClass("vtkKSDLModelNode", "Model_5_Liver");
  vtkKSDLNode* display = scene->AddNewNodeByClass("vtkKSDLModelDisplayNode");
  QVERIFY(child->SetParentNodeID(top->GetID()));
  child->SetAssociatedNodeID(model->GetID());
  top->SetAndObserveDisplayNodeID(display->GetID());
  child->SetHideFromEditors(1);
  // The model is found through the associated node, the display node through its own reference.
  // top has no associated node and so no model.
  QCOMPARE(child->GetModelNode(), vtkKSDLModelNode::SafeDownCast(model));
  QCOMPARE(top->GetModelDisplayNode(), vtkKSDLModelDisplayNode::SafeDownCast(display));
  QVERIFY(!top->GetModelNode());
  QCOMPARE(QString(top->GetNodeTagName()), QString("ModelHierarchy"));

  // The class, the tree, the model and the display node read back.
  vtkNew<vtkKSDLScene> read;
  // Reads the scene from text into a second one and repeats the questions there, which shows that
  // class, parent, model and display reference are all written.
  read->SetSceneXMLString(SceneXML(scene));
  read->SetLoadFromXMLString(1);
  QCOMPARE(read->Connect(), 1);
  QCOMPARE(read->GetNumberOfNodesByClass("vtkKSDLModelHierarchyNode"), 2);
  vtkKSDLModelHierarchyNode* readChild = vtkKSDLModelHierarchyNode::SafeDownCast(read->GetFirstNodeByName("Liver"));
  QVERIFY(readChild);
  QCOMPARE(readChild->GetHideFromEditors(), 1);
  QVERIFY(readChild->GetModelNode());
  QCOMPARE(QString(readChild->GetModelNode()->GetName()), QString("Model_5_Liver"));
  vtkKSDLModelHierarchyNode* readTop = vtkKSDLModelHierarchyNode::SafeDownCast(readChild->GetParentNode());
  QVERIFY(readTop);
  QVERIFY(readTop->GetModelDisplayNode());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::colorNamesAsFileNames_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("fileName");
  QTest::newRow("plain") << "Liver"
                         << "Liver";
  QTest::newRow("blanks") << "Left hippocampus"
                          << "Left_hippocampus";
  QTest::newRow("kept signs") << "grey-matter_2"
                              << "grey-matter_2";
  // Each sign that is not kept is replaced by one underscore, and none are merged: the two dots
  // and the slash at the start give three, and the slash, the backslash and the last dot one each.
  QTest::newRow("path separators and dots") << "../a/b\\c."
                                            << "___a_b_c_";
  QTest::newRow("unnamed") << ""
                           << "";
}

void vtkKSDLCoreTester::colorNamesAsFileNames()
{
  QFETCH(QString, name);
  QFETCH(QString, fileName);
  vtkNew<vtkKSDLColorTableNode> colors;
  colors->SetNumberOfColors(4);
  colors->SetColorName(2, name.toUtf8().constData());
  QCOMPARE(QString::fromStdString(colors->GetColorNameAsFileName(2, "_")), fileName);
  // The table has four colours, 0 to 3. Indices outside give an empty string, the same as a colour
  // without a name.
  QCOMPARE(QString::fromStdString(colors->GetColorNameAsFileName(7, "_")), QString());
  QCOMPARE(QString::fromStdString(colors->GetColorNameAsFileName(-1, "_")), QString());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::undoRedo()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLNode* kept = scene->AddNewNodeByClass("vtkKSDLTextNode", "Before");
  // Undo is off in a new scene, so saving a state here does nothing and may be called without
  // asking first.
  scene->SaveStateForUndo();
  QCOMPARE(scene->GetNumberOfUndoLevels(), 0);
  scene->SetUndoOn();
  scene->SaveStateForUndo();
  QCOMPARE(scene->GetNumberOfUndoLevels(), 1);
  kept->SetName("After");
  vtkKSDLNode* added = scene->AddNewNodeByClass("vtkKSDLTransformNode");
  std::string addedID = added->GetID();

  // Goes back to the saved state: the name returns to "Before" and the transform node added since
  // is removed. The text node is restored in place, so the pointer kept is still good. The state
  // left behind becomes the one redo level.
  scene->Undo();
  QCOMPARE(QString(kept->GetName()), QString("Before"));
  QVERIFY(!scene->GetNodeByID(addedID));
  QCOMPARE(scene->GetNumberOfRedoLevels(), 1);

  scene->Redo();
  QCOMPARE(QString(kept->GetName()), QString("After"));
  QVERIFY(scene->GetNodeByID(addedID));
  QCOMPARE(scene->GetNumberOfUndoLevels(), 1);

  // A removed node comes back with its ID, at its place.
  scene->SaveStateForUndo();
  std::string keptID = kept->GetID();
  // From here the node is found by its ID, because the undo may bring back another object than the
  // one removed.
  scene->RemoveNode(kept);
  scene->Undo();
  QVERIFY(scene->GetNodeByID(keptID));
  QCOMPARE(QString(scene->GetNodeByID(keptID)->GetName()), QString("After"));
  QCOMPARE(QString(scene->GetNthNode(0)->GetID()), QString::fromStdString(keptID));
  // The node returns to index 0, and the collection and the class lists have to agree with the
  // scene about that; appending it at the end would show here.
  QCOMPARE(vtkKSDLNode::SafeDownCast(scene->GetNodes()->GetItemAsObject(0)), scene->GetNthNode(0));
  QCOMPARE(scene->GetNthNodeByClass(0, "vtkKSDLStorableNode"), scene->GetNthNode(0));

  // Five saves with room for two: the oldest states are dropped. Turning undo off then drops the
  // rest.
  scene->SetUndoStackSize(2);
  for (int i = 0; i < 5; ++i)
  {
    scene->SaveStateForUndo();
  }
  QCOMPARE(scene->GetNumberOfUndoLevels(), 2);
  scene->SetUndoOff();
  QCOMPARE(scene->GetNumberOfUndoLevels(), 0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::defaultNodesAndCopiesToScene()
{
  vtkNew<vtkKSDLScene> scene;
  RegisterTestClasses(scene);
  scene->SetTypeDisplayNameByClassName("vtkTestDisplayableNode", "Thing");
  vtkNew<vtkKSDLCrosshairNode> defaultCrosshair;
  defaultCrosshair->SetCrosshairThickness(vtkKSDLCrosshairNode::Medium);
  // A default node is a pattern and no member of the scene: new nodes of its class start with its
  // properties, as the thickness below shows.
  scene->AddDefaultNode(defaultCrosshair);
  QVERIFY(scene->GetDefaultNodeByClass("vtkKSDLCrosshairNode"));
  vtkKSDLCrosshairNode* made = vtkKSDLCrosshairNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLCrosshairNode"));
  QCOMPARE(made->GetCrosshairThickness(), int(vtkKSDLCrosshairNode::Medium));
  vtkKSDLSelectionNode* selection =
    vtkKSDLSelectionNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSelectionNode"));
  selection->SetActivePlaceNodeClassName("Place");

  vtkNew<vtkKSDLScene> target;
  // Patterns, registered classes and singleton nodes are copied by separate calls. The names set
  // for types travel with the registered classes.
  scene->CopyDefaultNodesToScene(target);
  scene->CopyRegisteredNodesToScene(target);
  scene->CopySingletonNodesToScene(target);
  QVERIFY(target->GetDefaultNodeByClass("vtkKSDLCrosshairNode"));
  QVERIFY(target->IsNodeClassRegistered("vtkTestDisplayNode"));
  QCOMPARE(target->GetTypeDisplayNameByClassName("vtkTestDisplayableNode"), std::string("Thing"));
  vtkKSDLSelectionNode* copied =
    vtkKSDLSelectionNode::SafeDownCast(target->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  // The target has a node of its own with the same ID and content, not a pointer shared between
  // two scenes.
  QVERIFY(copied && copied != selection);
  QCOMPARE(QString(copied->GetActivePlaceNodeClassName()), QString("Place"));
  // The crosshair and the selection node. The default node and the registered classes are known to
  // the target but do not count as its nodes.
  QCOMPARE(target->GetNumberOfNodes(), 2);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::storageHelpers_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("lowercaseExtension");
  QTest::addColumn<QString>("supportedExtension");
  QTest::addColumn<QString>("withoutExtension");
  QTest::newRow("txt") << "/a/b/Notes.TXT"
                       << ".txt"
                       << ".txt"
                       << "Notes";
  QTest::newRow("json") << "data.json"
                        << ".json"
                        << ".json"
                        << "data";
  // A two-part extension is taken as a whole when it is a known one. The row with v1.2.xml shows
  // the limit: an earlier dot in the name does not start an extension.
  QTest::newRow("gz") << "scan.nii.gz"
                      << ".nii.gz"
                      << ".nii.gz"
                      << "scan";
  QTest::newRow("none") << "README"
                        << ""
                        << ""
                        << "README";
  // A dot at the very start makes a hidden file, not an extension, so the whole name remains.
  QTest::newRow("hidden") << "/x/.profile"
                          << ""
                          << ""
                          << ".profile";
  QTest::newRow("dots") << "v1.2.xml"
                        << ".xml"
                        << ".xml"
                        << "v1.2";
}

void vtkKSDLCoreTester::storageHelpers()
{
  QFETCH(QString, fileName);
  QFETCH(QString, lowercaseExtension);
  QFETCH(QString, supportedExtension);
  QFETCH(QString, withoutExtension);
  vtkNew<vtkKSDLTextStorageNode> storage;
  QCOMPARE(QString::fromStdString(vtkKSDLStorageNode::GetLowercaseExtensionFromFileName(fileName.toStdString())),
    lowercaseExtension);
  // Unlike the static function before it, this one asks the storage node which extensions it
  // supports.
  QCOMPARE(QString::fromStdString(storage->GetSupportedFileExtension(fileName.toUtf8(), true, true)),
    supportedExtension);
  QCOMPARE(QString::fromStdString(storage->GetFileNameWithoutExtension(fileName.toUtf8())), withoutExtension);
  QCOMPARE(QString(storage->GetDefaultWriteFileExtension()), QString("txt"));
  vtkNew<vtkStringArray> extensions;
  vtkKSDLStorageNode::GetFileExtensionsFromFileTypes(storage->GetSupportedWriteFileTypes(), extensions);
  QCOMPARE(extensions->GetNumberOfValues(), vtkIdType(3));
  QCOMPARE(QString::fromStdString(extensions->GetValue(2)), QString(".json"));
  QCOMPARE(vtkKSDLStorageNode::GetCoordinateSystemTypeFromString("LPS"), 1);
  // Lower case is accepted. An unknown name gives -1, which is neither of the two systems.
  QCOMPARE(vtkKSDLStorageNode::GetCoordinateSystemTypeFromString("ras"), 0);
  QCOMPARE(vtkKSDLStorageNode::GetCoordinateSystemTypeFromString("xyz"), -1);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::clampFileName_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("extensionLength");
  QTest::addColumn<int>("maxLength");
  QTest::addColumn<bool>("unchanged");
  QTest::newRow("fits") << "short.nrrd" << 5 << 20 << true;
  // Ten letters and five for the extension make exactly the 15 allowed; the limit itself still
  // fits.
  QTest::newRow("exactly") << "abcdefghij.nrrd" << 5 << 15 << true;
  QTest::newRow("long") << "a very long name that does not fit at all.nrrd" << 5 << 20 << false;
  QTest::newRow("unicode")
    << QString::fromUtf8(
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9.seg.nrrd")
    << 9 << 16 << false;
  // The limit 8 less the extension's 5 leaves three places, fewer than the four a hash needs. The
  // name is still cut to 8, but the comparison of two similar names is left out for this row, as 8
  // is not greater than 5 + 4.
  QTest::newRow("no room for hash") << "abcdefghijklmnop.nrrd" << 5 << 8 << false;
}

void vtkKSDLCoreTester::clampFileName()
{
  QFETCH(QString, name);
  QFETCH(int, extensionLength);
  QFETCH(int, maxLength);
  QFETCH(bool, unchanged);
  std::string clamped = vtkKSDLStorageNode::ClampFileName(name.toStdString(), extensionLength, maxLength, 4);
  QString result = QString::fromStdString(clamped);
  // Lengths are counted in characters, not in bytes, so the test measures the QString and not the
  // std::string.
  QVERIFY(result.length() <= maxLength);
  QVERIFY(result.endsWith(name.right(extensionLength)));
  // A cut in the middle of a two-byte letter would leave broken UTF-8, which Qt turns into the
  // replacement character.
  QVERIFY(!result.contains(QChar::ReplacementCharacter));
  if (unchanged)
  {
    QCOMPARE(result, name);
  }
  else
  {
    // A name that has to be shortened uses up the whole length allowed.
    QCOMPARE(result.length(), maxLength);
    // Two long names with the same beginning stay different.
    std::string other = vtkKSDLStorageNode::ClampFileName(name.toStdString() + "x", extensionLength, maxLength, 4);
    if (maxLength > extensionLength + 4)
    {
      QVERIFY(other != clamped ||
              name.right(extensionLength) != QString::fromStdString(name.toStdString() + "x").right(extensionLength));
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::formatStrings_data()
{
  QTest::addColumn<QString>("format");
  QTest::addColumn<QString>("extension");
  QTest::newRow("plain") << "Volume (.nrrd)"
                         << ".nrrd";
  QTest::newRow("star") << "Volume (*.nii.gz)"
                        << ".nii.gz";
  // A star alone is the answer for any file. In the row before, the star in front of an extension
  // is dropped.
  QTest::newRow("any") << "Any file (*)"
                       << "*";
  // Of several extensions the first one counts. Text without parentheses has none, and the result
  // is empty.
  QTest::newRow("several") << "Images (.mha .mhd)"
                           << ".mha";
  QTest::newRow("compound") << "Segmentation (.seg.nrrd)"
                            << ".seg.nrrd";
  QTest::newRow("none") << "No parentheses"
                        << "";
}

void vtkKSDLCoreTester::formatStrings()
{
  QFETCH(QString, format);
  QFETCH(QString, extension);
  QCOMPARE(QString::fromStdString(vtkDataFileFormatHelper::GetFileExtensionFromFormatString(format.toUtf8())),
    extension);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::storageReadWrite()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTextNode* text = vtkKSDLTextNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTextNode"));
  text->SetText("content \xe2\x82\xac");
  // A text that was set and never written counts as changed; writing it through the storage node
  // clears that.
  QVERIFY(text->GetModifiedSinceRead());
  std::string file = this->Path("storage.txt");
  QVERIFY(text->AddDefaultStorageNode(file.c_str()));
  vtkKSDLStorageNode* storage = text->GetStorageNode();
  QVERIFY(vtkKSDLTextStorageNode::SafeDownCast(storage));
  QCOMPARE(storage->WriteData(text), 1);
  QVERIFY(!text->GetModifiedSinceRead());

  // The node is in no scene and has no storage node; the storage node reads into whichever text
  // node it is given.
  vtkNew<vtkKSDLTextNode> other;
  QCOMPARE(storage->ReadData(other), 1);
  QCOMPARE(std::string(other->GetText()), std::string("content \xe2\x82\xac"));

  storage->SetFileName(this->Path("missing.txt").c_str());
  vtkObject::GlobalWarningDisplayOff();
  QCOMPARE(storage->ReadData(other), 0);
  vtkObject::GlobalWarningDisplayOn();
  // The reason for the failure stays with the storage node, where it can be fetched after the
  // call.
  QVERIFY(storage->GetUserMessages()->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);
  vtkNew<vtkKSDLTransformNode> wrong;
  storage->SetFileName(file.c_str());
  QCOMPARE(storage->ReadData(wrong), 0);
  // Exactly one message, although the failed read before left at least one: each read starts with
  // an empty list.
  QCOMPARE(storage->GetUserMessages()->GetNumberOfMessages(), 1);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::ksdlRoundTrip_data()
{
  // For every node class: properties to set (as scene file attributes, so
  // that each class gets values unlike its defaults).
  QTest::addColumn<QString>("className");
  // A flat list of name and value in turn, the form in which a reader hands over the attributes of
  // an element. An empty list means the defaults of the class.
  QTest::addColumn<QStringList>("properties");
  QTest::newRow("selection") << "vtkKSDLSelectionNode"
                             << QStringList{ "activePlaceNodeClassName", "vtkKSDLMarkupsFiducialNode",
                                  "placeNodeClasses",
                                  "vtkKSDLMarkupsFiducialNode,:/Icons/Point.png,Point;vtkKSDLMarkupsLineNode,,Line" };
  QTest::newRow("interaction") << "vtkKSDLInteractionNode"
                               << QStringList{ "currentInteractionMode", "Place", "placeModePersistence", "1" };
  QTest::newRow("layout") << "vtkKSDLLayoutNode"
                          << QStringList{ "currentViewArrangement", "36", "numberOfCompareViewRows", "3", "guiPanelLR",
                               "1", "currentLayoutDescription", "<layout type=\"horizontal\"/>" };
  QTest::newRow("crosshair") << "vtkKSDLCrosshairNode"
                             << QStringList{ "crosshairMode", "ShowSmallIntersection", "crosshairRAS", "1.5 -2 0.1",
                                  "crosshairThickness", "3", "crosshairColor", "0.1 0.2 0.3" };
  QTest::newRow("transform") << "vtkKSDLTransformNode"
                             << QStringList{ "matrixTransformToParent", "1 0 0 5 0 0.5 0 0 0 0 2 -7.25 0 0 0 1",
                                  "centerOfTransformation", "1 2 3" };
  QTest::newRow("linear transform") << "vtkKSDLLinearTransformNode"
                                    << QStringList{ "matrixTransformToParent", "0 -1 0 0 1 0 0 0 0 0 1 3 0 0 0 1" };
  QTest::newRow("text") << "vtkKSDLTextNode" << QStringList{ "text", "line one\nline \"two\" <&>", "encoding", "3" };
  QTest::newRow("text storage") << "vtkKSDLTextStorageNode"
                                << QStringList{ "fileName", "/elsewhere/notes.txt", "useCompression", "0",
                                     "writeFileFormat", "Text file (.txt)" };
  QTest::newRow("test displayable") << "vtkTestDisplayableNode" << QStringList{};
  QTest::newRow("hierarchy") << "vtkKSDLHierarchyNode"
                             << QStringList{ "allowMultipleChildren", "false", "sortingValue", "2.5" };
  QTest::newRow("displayable hierarchy") << "vtkKSDLDisplayableHierarchyNode"
                                         << QStringList{ "expanded", "false", "sortingValue", "-1" };
  QTest::newRow("test display") << "vtkTestDisplayNode"
                                << QStringList{ "color", "0.25 0.5 1", "opacity", "0.3", "visibility", "2",
                                     "representation", "1", "edgeVisibility", "1", "viewNodeRef",
                                     "vtkKSDLViewNode1;vtkKSDLSliceNodeRed", "activeScalarName", "Normals",
                                     "scalarRange", "-5 12.5" };
  // Every class the scene knows has a row (classes added later get one with
  // their default values until they add their own).
  vtkNew<vtkKSDLScene> scene;
  RegisterTestClasses(scene);
  // Has to name each class with a row above. A class that gets a row of its own values belongs in
  // this list too, or it is tested a second time with its defaults.
  static const QStringList covered = { "vtkKSDLSelectionNode", "vtkKSDLInteractionNode", "vtkKSDLLayoutNode",
    "vtkKSDLCrosshairNode", "vtkKSDLTransformNode", "vtkKSDLLinearTransformNode", "vtkKSDLTextNode",
    "vtkKSDLTextStorageNode", "vtkTestDisplayableNode", "vtkKSDLHierarchyNode", "vtkKSDLDisplayableHierarchyNode",
    "vtkTestDisplayNode" };
  for (int i = 0; i < scene->GetNumberOfRegisteredNodeClasses(); ++i)
  {
    QString className = scene->GetNthRegisteredNodeClass(i)->GetClassName();
    if (!covered.contains(className))
    {
      QTest::newRow(className.toUtf8()) << className << QStringList{};
    }
  }
}

void vtkKSDLCoreTester::ksdlRoundTrip()
{
  QFETCH(QString, className);
  QFETCH(QStringList, properties);

  vtkNew<vtkKSDLScene> scene;
  RegisterTestClasses(scene);
  // Added first, so that the node under test has something real to refer to. It is also a text
  // node, hence the row for that class ends with two of them.
  vtkKSDLNode* target = scene->AddNewNodeByClass("vtkKSDLTextNode", "Target");
  // Quotes, angle brackets, an ampersand and a sign outside ASCII: the name has to survive the
  // writing as an XML attribute.
  vtkKSDLNode* node = scene->AddNewNodeByClass(className.toStdString(), "Node \"quoted\" <b> & \xe2\x9c\x93");
  QVERIFY(node);
  std::vector<std::string> values;
  for (const QString& p : properties)
  {
    values.push_back(p.toStdString());
  }
  // Filled in a second loop on purpose. Appending to values may move its strings and make earlier
  // c_str pointers useless, so the pointers are taken when the list is complete.
  std::vector<const char*> atts;
  for (const std::string& v : values)
  {
    atts.push_back(v.c_str());
  }
  // The end of the list is a null name; the second null fills the place of its value.
  atts.push_back(nullptr);
  atts.push_back(nullptr);
  node->ReadXMLAttributes(atts.data());
  node->SetAttribute("First", "1");
  // The name contains the signs that lists inside an attribute use as separators, so it comes back
  // whole only if they are escaped and read back properly.
  node->SetAttribute("With;separators:=|,%", "and \"value\"\twith tab");
  node->SetDescription("A description");
  node->SetSelected(1);
  vtkNew<vtkIntArray> events;
  // The events to observe are part of the reference and are written with it; they are checked
  // after reading.
  events->InsertNextValue(33);
  events->InsertNextValue(15000);
  node->SetAndObserveNodeReferenceID("observed", target->GetID(), events);
  node->AddNodeReferenceID("plain", target->GetID());
  // No node has this ID. The reference has to be written and read all the same, without a message.
  node->AddNodeReferenceID("plain", "vtkKSDLMissing7");

  std::string before = NodeXML(node);
  // Looks at the names alone, which stand at the even places. The leading blank keeps a name from
  // matching the end of a longer one.
  for (int i = 0; i + 1 < properties.size(); i += 2)
  {
    // Each property set is in the written attributes.
    QVERIFY2(before.find(" " + values[i] + "=\"") != std::string::npos, values[i].c_str());
  }

  std::string file = this->Path("roundtrip_" + className.toStdString() + ".ksdl");
  QCOMPARE(scene->Commit(file.c_str()), 1);

  vtkNew<vtkKSDLScene> read;
  RegisterTestClasses(read);
  vtkNew<vtkKSDLMessageCollection> messages;
  QCOMPARE(read->Connect(file.c_str(), messages), 1);
  QCOMPARE(read->GetNumberOfNodes(), scene->GetNumberOfNodes());
  vtkKSDLNode* readNode = read->GetNodeByID(node->GetID());
  QVERIFY(readNode);
  QCOMPARE(QString(readNode->GetClassName()), className);
  QCOMPARE(QString::fromUtf8(readNode->GetName()), QString::fromUtf8(node->GetName()));
  QCOMPARE(readNode->GetAttributeNames(), node->GetAttributeNames());
  QCOMPARE(std::string(readNode->GetAttribute("With;separators:=|,%")), std::string("and \"value\"\twith tab"));
  QCOMPARE(readNode->GetNodeReference("observed"), read->GetNodeByID(target->GetID()));
  QCOMPARE(readNode->GetNthNodeReferenceEvents("observed", 0), (std::vector<unsigned long>{ 33, 15000 }));
  QCOMPARE(readNode->GetNumberOfNodeReferences("plain"), 2);
  QCOMPARE(QString(readNode->GetNthNodeReferenceID("plain", 1)), QString("vtkKSDLMissing7"));
  QCOMPARE(QString(readNode->GetSingletonTag()), QString(node->GetSingletonTag()));
  // Everything a node writes reads back the same.
  QCOMPARE(NodeXML(readNode), before);
  // Compares the whole scene too, so the order of the nodes and the target node are covered as
  // well.
  QCOMPARE(SceneXML(read), SceneXML(scene));
  // A clean file must not cause complaints, not even for the reference without a node.
  QCOMPARE(messages->GetNumberOfMessages(), 0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::ksdlEscaping()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTextNode* text = vtkKSDLTextNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTextNode"));
  // Each part is meant to break something: a closing tag followed by a new element, both kinds of
  // quotes, an ampersand alone and one that looks escaped already, and letters of three and four
  // bytes in UTF-8.
  const std::string nasty = "</Text><Text id=\"evil\"/> ' \" & &amp; \xf0\x9f\xa7\xa0 \xe6\x97\xa5\xe6\x9c\xac";
  text->SetName(nasty);
  // An XML parser turns a raw line end inside an attribute into blanks, so it comes back only if
  // it is written as a character reference.
  text->SetText(nasty + "\r\n");
  std::string xml = SceneXML(scene);
  QVERIFY(xml.find("<Text id=\"evil\"") == std::string::npos);

  vtkNew<vtkKSDLScene> read;
  read->SetSceneXMLString(xml);
  read->SetLoadFromXMLString(1);
  QCOMPARE(read->Connect(), 1);
  // One node: the element hidden in the text has not become a node of its own.
  QCOMPARE(read->GetNumberOfNodes(), 1);
  vtkKSDLTextNode* back = vtkKSDLTextNode::SafeDownCast(read->GetNthNode(0));
  QCOMPARE(std::string(back->GetName()), nasty);
  QCOMPARE(std::string(back->GetText()), nasty + "\r\n");
  // Commit with the string flag writes into the string.
  read->SetSceneXMLString("");
  // The flag for reading from the string is still set, and it turns the direction of Commit as
  // well. The result equals the first text, so writing, reading and writing again changes nothing.
  QCOMPARE(read->Commit(), 1);
  QCOMPARE(read->GetSceneXMLString(), xml);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::ksdlRelativeFileNames()
{
  QDir(this->TemporaryDir.path()).mkpath("relative/data");
  std::string root = this->Path("relative");
  std::string dataFile = root + "/data/note.txt";
  // The text nodes are never given a text here, so what the reading scene finds in them can come
  // only from these two files.
  WriteTextFile(dataFile, "from file");
  std::string outside = this->Path("outside.txt");
  WriteTextFile(outside, "outside file");

  vtkNew<vtkKSDLScene> scene;
  vtkKSDLTextNode* inside = vtkKSDLTextNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTextNode", "Inside"));
  QVERIFY(inside->AddDefaultStorageNode(dataFile.c_str()));
  vtkKSDLTextNode* far = vtkKSDLTextNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTextNode", "Far"));
  QVERIFY(far->AddDefaultStorageNode(outside.c_str()));
  // This storage node has one file outside the folder of the scene and one inside, so both rules
  // are tested on one node.
  far->GetStorageNode()->AddFileName((root + "/data/extra.txt").c_str());
  std::string sceneFile = root + "/scene.ksdl";
  QCOMPARE(scene->Commit(sceneFile.c_str()), 1);

  std::ifstream in(sceneFile);
  std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Files below the folder of the scene are written relative to it, so the folder can be moved as
  // a whole. A file elsewhere keeps its full path.
  QVERIFY(xml.find("fileName=\"data/note.txt\"") != std::string::npos);
  QVERIFY(xml.find("fileName=\"" + outside + "\"") != std::string::npos);
  QVERIFY(xml.find("fileNameList=\"data/extra.txt\"") != std::string::npos);
  // Without a storage node a text is kept inline; with one, in its file.
  QVERIFY(xml.find("text=") == std::string::npos);

  vtkNew<vtkKSDLScene> read;
  QCOMPARE(read->Connect(sceneFile.c_str()), 1);
  vtkKSDLTextNode* readInside = vtkKSDLTextNode::SafeDownCast(read->GetFirstNodeByName("Inside"));
  vtkKSDLTextNode* readFar = vtkKSDLTextNode::SafeDownCast(read->GetFirstNodeByName("Far"));
  QVERIFY(readInside && readFar);
  // In memory the names are full paths again, joined with the folder of the file that was read.
  QCOMPARE(std::string(readInside->GetStorageNode()->GetFileName()), dataFile);
  QCOMPARE(std::string(readFar->GetStorageNode()->GetFileName()), outside);
  QCOMPARE(std::string(readFar->GetStorageNode()->GetNthFileName(0)), root + "/data/extra.txt");
  // The data was read through the storage nodes.
  QCOMPARE(std::string(readInside->GetText()), std::string("from file"));
  QCOMPARE(std::string(readFar->GetText()), std::string("outside file"));
  QCOMPARE(std::string(read->GetRootDirectory()), root);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::ksdlImportRenamesConflictingIDs()
{
  // A file whose nodes reference each other by IDs that the scene already uses.
  vtkNew<vtkKSDLScene> source;
  vtkKSDLTransformNode* parent =
    vtkKSDLTransformNode::SafeDownCast(source->AddNewNodeByClass("vtkKSDLTransformNode", "FileParent"));
  vtkKSDLTransformNode* child =
    vtkKSDLTransformNode::SafeDownCast(source->AddNewNodeByClass("vtkKSDLTransformNode", "FileChild"));
  child->SetAndObserveTransformNodeID(parent->GetID());
  vtkNew<vtkKSDLSelectionNode> selection;
  source->AddNode(selection);
  selection->SetActiveVolumeID(child->GetID());
  std::string xml = SceneXML(source);

  vtkNew<vtkKSDLScene> scene;
  // The scene numbers its nodes from 1 like the source did, so both IDs in the file are already in
  // use here.
  vtkKSDLTransformNode* existing1 =
    vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTransformNode", "Mine1"));
  vtkKSDLTransformNode* existing2 =
    vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTransformNode", "Mine2"));
  existing2->SetAndObserveTransformNodeID(existing1->GetID());
  vtkNew<vtkKSDLSelectionNode> mySelection;
  scene->AddNode(mySelection);

  EventLog log;
  Observer observer(&log, 0);
  observer.Observe(scene, vtkKSDLScene::StartImportEvent);
  observer.Observe(scene, vtkKSDLScene::EndImportEvent);
  observer.Observe(scene, vtkKSDLScene::NodeAddedEvent);
  scene->SetSceneXMLString(xml);
  scene->SetLoadFromXMLString(1);
  QCOMPARE(scene->Import(), 1);
  // Three nodes come from the file but two are added: the selection node merges into the one in
  // place and raises no added event.
  QCOMPARE(log.Events(), (std::vector<unsigned long>{ 8453, 8193, 8193, 8709 }));

  // Two transforms and the selection node from before, and the two transforms of the file.
  QCOMPARE(scene->GetNumberOfNodes(), 5);
  vtkKSDLTransformNode* fileParent = vtkKSDLTransformNode::SafeDownCast(scene->GetFirstNodeByName("FileParent"));
  vtkKSDLTransformNode* fileChild = vtkKSDLTransformNode::SafeDownCast(scene->GetFirstNodeByName("FileChild"));
  QVERIFY(fileParent && fileChild);
  QVERIFY(fileParent != existing1 && fileChild != existing2);
  QVERIFY(std::string(fileParent->GetID()) != "vtkKSDLTransformNode1");
  QVERIFY(std::string(fileChild->GetID()) != "vtkKSDLTransformNode2");
  // References inside the file follow the new IDs; the scene's own stay.
  QCOMPARE(fileChild->GetParentTransformNode(), fileParent);
  // The new IDs apply to references from the file alone. Renaming them in the whole scene would
  // hang existing2 under a transform of the file.
  QCOMPARE(existing2->GetParentTransformNode(), existing1);
  // The selection singleton merged and its reference follows too.
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLSelectionNode"), 1);
  QCOMPARE(QString(mySelection->GetActiveVolumeID()), QString(fileChild->GetID()));
  // The parent transform is observed after the import.
  EventLog childLog;
  Observer childObserver(&childLog, 0);
  childObserver.Observe(fileChild, 15000);
  vtkNew<vtkMatrix4x4> m;
  m->SetElement(0, 3, 1.0);
  fileParent->SetMatrixTransformToParent(m);
  QCOMPARE(childLog.Count(15000), 1);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::ksdlBadFilesLeaveSceneUnchanged_data()
{
  QTest::addColumn<QString>("content");
  QTest::newRow("empty") << "";
  QTest::newRow("not xml") << "this is not xml";
  QTest::newRow("truncated") << "<?xml version=\"1.0\"?><KSDL><Text id=\"a\" name=\"x";
  QTest::newRow("other root") << "<?xml version=\"1.0\"?><Other/>";
  // Each entity holds the one before it ten times. The first has ten letters, so the eighth would
  // grow to a hundred million. The element left open at the end makes the file malformed as well,
  // so it is refused in any case.
  QTest::newRow("entity bomb")
    << "<?xml version=\"1.0\"?><!DOCTYPE KSDL [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
       "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
       "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
       "<KSDL><Text name=\"&h;\"/><Broken></KSDL>";
}

void vtkKSDLCoreTester::ksdlBadFilesLeaveSceneUnchanged()
{
  QFETCH(QString, content);
  vtkNew<vtkKSDLScene> scene;
  scene->AddDefaultSingletons();
  scene->AddNewNodeByClass("vtkKSDLTextNode", "Kept");
  std::string before = SceneXML(scene);
  std::string file = this->Path("bad.ksdl");
  WriteTextFile(file, content.toStdString());
  vtkNew<vtkKSDLMessageCollection> messages;
  vtkObject::GlobalWarningDisplayOff();
  // A failed Connect must leave the old scene alone, so the file has to be parsed before anything
  // is closed. Import is tried on the same file and the same message list.
  QCOMPARE(scene->Connect(file.c_str(), messages), 0);
  QCOMPARE(scene->Import(file.c_str(), messages), 0);
  vtkObject::GlobalWarningDisplayOn();
  // At least one error from each of the two calls.
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) >= 2);
  QCOMPARE(SceneXML(scene), before);
  // Whatever state was started has been ended again, also on the way out of a failure; otherwise
  // the scene would look busy from then on.
  QCOMPARE(scene->GetStates(), 0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::ksbRoundTrip()
{
  std::string dataFile = this->Path("bundle_source.txt");
  WriteTextFile(dataFile, "old file content");
  vtkNew<vtkKSDLScene> scene;
  scene->SetTemporaryDirectory(this->TemporaryDir.path().toUtf8());
  scene->AddDefaultSingletons();
  vtkKSDLTextNode* stored = vtkKSDLTextNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTextNode", "Stored"));
  QVERIFY(stored->AddDefaultStorageNode(dataFile.c_str()));
  // The text in memory now differs from the file on disk, so each of the two can be recognised
  // later.
  stored->SetText("bundled text \xe2\x9c\x93");
  vtkKSDLTextNode* inlineText = vtkKSDLTextNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTextNode", "Inline"));
  inlineText->SetText("kept in the scene file");
  vtkKSDLTransformNode* transform =
    vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTransformNode"));
  vtkKSDLTransformNode* child =
    vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTransformNode", "Child"));
  child->SetAndObserveTransformNodeID(transform->GetID());
  // These places need not exist. Writing a bundle works with a folder and file names of its own
  // for a while, and the checks below make sure that the scene gets its former ones back.
  scene->SetURL("/some/where/original.ksdl");
  scene->SetRootDirectory("/some/where");
  std::string before = SceneXML(scene);

  std::string bundle = this->Path("My Scene.ksb");
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY2(scene->WriteToKSB(bundle.c_str(), messages), messages->GetAllMessagesAsString().c_str());
  QVERIFY(QFileInfo::exists(QString::fromStdString(bundle)));
  // The scene keeps its own file names, URL and root directory.
  QCOMPARE(std::string(stored->GetStorageNode()->GetFileName()), dataFile);
  QCOMPARE(std::string(scene->GetURL()), std::string("/some/where/original.ksdl"));
  QCOMPARE(std::string(scene->GetRootDirectory()), std::string("/some/where"));
  QCOMPARE(SceneXML(scene), before);
  // The data went into the bundle, not into the original file.
  std::ifstream original(dataFile);
  QCOMPARE(std::string((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>()),
    std::string("old file content"));

  vtkNew<vtkKSDLScene> read;
  read->SetTemporaryDirectory(this->TemporaryDir.path().toUtf8());
  read->AddDefaultSingletons();
  // With true the scene is cleared first and the bundle takes its place.
  QVERIFY2(read->ReadFromKSB(bundle.c_str(), true, messages), messages->GetAllMessagesAsString().c_str());
  // The scene is where the bundle is, not in the extracted copy (which goes
  // with the scene): saving it again writes beside the bundle.
  const std::string bundleFolder = QFileInfo(QString::fromStdString(bundle)).absolutePath().toStdString();
  QCOMPARE(std::string(read->GetURL()), bundleFolder + "/My Scene.ksdl");
  QCOMPARE(std::string(read->GetRootDirectory()), bundleFolder);
  // Every node comes back; the transforms kept only in memory now have
  // storage nodes of their own (their files in the bundle).
  auto nodesBesidesStorage = [](vtkKSDLScene* s) {
    // Storage nodes are left out because the read scene has more of them than the written one, so
    // the plain counts would differ.
    int count = 0;
    for (int i = 0; i < s->GetNumberOfNodes(); ++i)
    {
      count += s->GetNthNode(i)->IsA("vtkKSDLStorageNode") ? 0 : 1;
    }
    return count;
  };
  QCOMPARE(nodesBesidesStorage(read), nodesBesidesStorage(scene));
  vtkKSDLTransformNode* readChild = vtkKSDLTransformNode::SafeDownCast(read->GetFirstNodeByName("Child"));
  QVERIFY(readChild && readChild->GetStorageNode() && readChild->GetStorageNode()->GetFileName());
  // A position of 0 means that the file name begins with the folder the bundle was unpacked into.
  QVERIFY(std::string(readChild->GetStorageNode()->GetFileName()).find(read->GetLastExtractedBundleDirectory()) == 0);
  vtkKSDLTextNode* readStored = vtkKSDLTextNode::SafeDownCast(read->GetFirstNodeByName("Stored"));
  QVERIFY(readStored);
  QCOMPARE(std::string(readStored->GetText()), std::string("bundled text \xe2\x9c\x93"));
  // The scene was cleared before reading, so the IDs of the bundle are kept and the one from the
  // written scene can be used here.
  QCOMPARE(static_cast<vtkKSDLNode*>(
             vtkKSDLTransformNode::SafeDownCast(read->GetFirstNodeByName("Child"))->GetParentTransformNode()),
    read->GetNodeByID(transform->GetID()));
  std::string readFile = readStored->GetStorageNode()->GetFileName();
  QVERIFY(readFile.find(read->GetLastExtractedBundleDirectory()) == 0);
  QVERIFY(QFileInfo::exists(QString::fromStdString(readFile)));
  QCOMPARE(std::string(vtkKSDLTextNode::SafeDownCast(read->GetFirstNodeByName("Inline"))->GetText()),
    std::string("kept in the scene file"));

  // Reading into a scene without clearing imports beside what is there.
  vtkNew<vtkKSDLScene> imported;
  imported->SetTemporaryDirectory(this->TemporaryDir.path().toUtf8());
  imported->AddNewNodeByClass("vtkKSDLTextNode", "Before");
  QVERIFY(imported->ReadFromKSB(bundle.c_str(), false, messages));
  // The node "Before" is the one extra. This scene has no singletons of its own, so those of the
  // bundle are all added and none merge.
  QCOMPARE(nodesBesidesStorage(imported), nodesBesidesStorage(scene) + 1);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::ksbHostileBundles_data()
{
  QTest::addColumn<QString>("kind");
  QTest::newRow("parent path") << "parent";
  QTest::newRow("absolute path") << "absolute";
  QTest::newRow("link entry") << "link";
  QTest::newRow("truncated zip") << "truncated";
  QTest::newRow("not a zip") << "garbage";
  QTest::newRow("no scene file") << "noscene";
  QTest::newRow("broken scene file") << "brokenscene";
}

void vtkKSDLCoreTester::ksbHostileBundles()
{
  QFETCH(QString, kind);
  std::string bundle = this->Path("hostile_" + kind.toStdString() + ".ksb");
  std::string sceneEntry = "Bundle/Bundle.ksdl";
  // A bundle that would be accepted. Most kinds add one entry to it or spoil one part, so the
  // refusal has a single cause.
  std::vector<ArchiveEntry> entries = { { "Bundle/", 'd', "" }, { sceneEntry, 'f', MinimalScene } };
  if (kind == "parent")
  {
    // Two steps up from Bundle/ lead out of the folder the bundle is unpacked into.
    entries.push_back({ "Bundle/../../escaped.txt", 'f', "x" });
  }
  else if (kind == "absolute")
  {
    entries.push_back({ "/etc/x", 'f', "x" });
  }
  else if (kind == "link")
  {
    // The link is refused for being one, whatever it leads to.
    entries.push_back({ "Bundle/Data/link", 'l', "/etc/passwd" });
  }
  else if (kind == "noscene")
  {
    entries = { { "Bundle/", 'd', "" }, { "Bundle/readme.txt", 'f', "nothing here" } };
  }
  else if (kind == "brokenscene")
  {
    entries = { { "Bundle/", 'd', "" }, { sceneEntry, 'f', "<KSDL><Text name=\"x\"></KS" } };
  }
  if (kind == "garbage")
  {
    // Begins with the four bytes that mark a zip entry, so a look at the first bytes is not enough
    // to tell it from an archive.
    WriteTextFile(bundle, "PK\x03\x04 this is not really a zip file at all");
  }
  else
  {
    QVERIFY(WriteZip(bundle, entries));
  }
  if (kind == "truncated")
  {
    std::ifstream in(bundle, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    // The directory of a zip file stands at its end, so the first half lacks it.
    WriteTextFile(bundle, bytes.substr(0, bytes.size() / 2));
  }

  // The machine may have such a file already; the test can only ask that its presence does not
  // change.
  const bool etcExisted = QFileInfo::exists("/etc/x");
  // A folder of its own, so that it can be checked for being empty at the end. The shared folder
  // holds files of other tests.
  QTemporaryDir extractArea;
  vtkNew<vtkKSDLScene> scene;
  scene->SetTemporaryDirectory(extractArea.path().toUtf8());
  scene->AddDefaultSingletons();
  scene->AddNewNodeByClass("vtkKSDLTextNode", "Untouched");
  scene->SetURL("/keep/this.ksdl");
  std::string before = SceneXML(scene);
  EventLog log;
  Observer observer(&log, 0);
  observer.Observe(scene, vtkKSDLScene::NodeAddedEvent);
  observer.Observe(scene, vtkKSDLScene::NodeRemovedEvent);
  // A refused bundle must not even begin to close the scene. So the reader has to judge the bundle
  // before it touches the scene, and the log stays empty.
  observer.Observe(scene, vtkKSDLScene::StartCloseEvent);

  vtkNew<vtkKSDLMessageCollection> messages;
  vtkObject::GlobalWarningDisplayOff();
  bool ok = scene->ReadFromKSB(bundle.c_str(), true, messages);
  vtkObject::GlobalWarningDisplayOn();
  QVERIFY(!ok);
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);
  // The message has to name the bundle, so that a user who opens several can tell which one
  // failed.
  QVERIFY(messages->GetAllMessagesAsString().find(bundle) != std::string::npos);
  QCOMPARE(SceneXML(scene), before);
  QCOMPARE(std::string(scene->GetURL()), std::string("/keep/this.ksdl"));
  QCOMPARE(log.Entries.size(), size_t(0));
  // Nothing escaped and nothing is left behind in the extraction area.
  QVERIFY(!QFileInfo::exists(this->TemporaryDir.path() + "/../escaped.txt"));
  QCOMPARE(QFileInfo::exists("/etc/x"), etcExisted);
  // What was unpacked before the fault was found has to be removed again.
  QCOMPARE(QDir(extractArea.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::addManyNodes()
{
  // Many nodes added, looked up by class on the way, then the scene closed.
  // (How the time grows with the count is measured by Benchmarks/scenemodel.)
  vtkNew<vtkKSDLScene> scene;
  const int count = 20000;
  for (int i = 0; i < count; ++i)
  {
    // Even numbers make linear transforms, odd ones texts, so the two classes grow side by side.
    vtkKSDLNode* node = scene->AddNewNodeByClass(i % 2 ? "vtkKSDLTextNode" : "vtkKSDLLinearTransformNode");
    QVERIFY(node);
    if (i % 1000 == 0)
    {
      // At an even i the transforms are those with the numbers 0, 2, up to i: for 1000 that is
      // 501. The class list is asked for between additions, so it has to grow with the scene and
      // cannot be built once at the end.
      QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLTransformNode"), i / 2 + 1);
    }
  }
  QCOMPARE(scene->GetNumberOfNodes(), count);
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLTextNode"), count / 2);
  QCOMPARE(scene->GetNodes()->GetNumberOfItems(), count);
  // Unique names and IDs.
  QCOMPARE(QString(scene->GetNthNode(count - 1)->GetName()), QString("Text_%1").arg(count / 2 - 1));
  QCOMPARE(QString(scene->GetNthNode(count - 1)->GetID()), QString("vtkKSDLTextNode%1").arg(count / 2));
  QCOMPARE(scene->GetNodeByID(QString("vtkKSDLTextNode%1").arg(count / 2).toStdString()), scene->GetNthNode(count - 1));
  scene->Clear(true);
  QCOMPARE(scene->GetNumberOfNodes(), 0);
  QCOMPARE(scene->GetNodes()->GetNumberOfItems(), 0);
  // The class lists have to be emptied by Clear too, not just the list of nodes.
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLTextNode"), 0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::ksdlHostileFiles_data()
{
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason"); // empty: read
  QTest::newRow("nested 160000 deep") << "deep"
                                      << "nested more than 64 deep";
  // Together with the next row this fixes the limit: 64 levels are read, 65 are not.
  QTest::newRow("nested 65 deep") << "deep65"
                                  << "nested more than 64 deep";
  QTest::newRow("nested 64 deep") << "deep64"
                                  << "";
  QTest::newRow("scene file is a FIFO") << "fifo"
                                        << "not a regular file";
  QTest::newRow("32 MiB attribute") << "long"
                                    << "";
}

void vtkKSDLCoreTester::ksdlHostileFiles()
{
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  const std::string file = this->Path("hostile-" + kind.toStdString() + ".ksdl");
  // A file left from an earlier run would make mkfifo fail.
  std::remove(file.c_str());
  const std::string head =
    "<?xml version=\"1.0\"?>\n<KSDL version=\"\">\n<Text id=\"vtkKSDLTextNode1\" name=\"T\" text=\"";
  std::string longText;
  if (kind.startsWith("deep"))
  {
    // The root element and the text element are the first two levels, so the loops add the depth
    // less two: 62 inner elements for 64.
    const int depth = kind == "deep" ? 160000 : kind == "deep65" ? 65 : 64;
    std::string content = "<?xml version=\"1.0\"?>\n<KSDL version=\"\"><Text id=\"vtkKSDLTextNode1\" name=\"T\">";
    for (int i = 2; i < depth; ++i)
    {
      content += "<a>";
    }
    for (int i = 2; i < depth; ++i)
    {
      content += "</a>";
    }
    WriteTextFile(file, content + "</Text></KSDL>\n");
  }
  else if (kind == "fifo")
  {
    // Opening a FIFO for reading waits until something opens it for writing, which never happens
    // here. The reader has to look at the type of the file before it opens it.
    QCOMPARE(mkfifo(file.c_str(), 0600), 0);
  }
  else
  {
    // 32 times 2 to the power of 20, or 33,554,432 letters. The digits put in at regular places
    // help to show a part that was lost or moved.
    longText.assign(32u << 20, 'a');
    for (size_t i = 0; i < longText.size(); i += 1000)
    {
      longText[i] = '0' + static_cast<char>(i % 10);
    }
    WriteTextFile(file, head + longText + "\"></Text>\n</KSDL>\n");
  }
  // Read in a child with a time limit: no crash, no hang, no quadratic parse.
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&](std::string& text) {
      // This scene lives in the child process, so nothing of it can be checked outside. The
      // outcome travels back as one line: result of Connect, number of nodes, whether the text is
      // the same, and the messages.
      vtkNew<vtkKSDLScene> scene;
      scene->AddNewNodeByClass("vtkKSDLTextNode", "Kept");
      vtkNew<vtkKSDLMessageCollection> messages;
      vtkObject::GlobalWarningDisplayOff();
      const int read = scene->Connect(file.c_str(), messages);
      vtkKSDLTextNode* loaded = vtkKSDLTextNode::SafeDownCast(scene->GetNodeByID("vtkKSDLTextNode1"));
      // longText is empty for the nested files, so there the node must hold an empty text.
      const bool same = loaded && loaded->GetText() && std::string(loaded->GetText()) == longText;
      text = std::to_string(read) + " " + std::to_string(scene->GetNumberOfNodes()) + " " +
             (same ? "same " : "different ") + messages->GetAllMessagesAsString();
      return 0;
    },
    60);
  // Any other outcome means that the child crashed or ran out of its 60 seconds.
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  const QString output = QString::fromStdString(result.Output);
  if (reason.isEmpty())
  {
    // Read; the text node holds the whole attribute value.
    QVERIFY2(output.startsWith("1 1 same "), qPrintable(output.left(300)));
  }
  else
  {
    // Refused with the reason; the scene keeps what it had.
    QVERIFY2(output.startsWith("0 1 "), qPrintable(output.left(300)));
    QVERIFY2(output.contains(reason), qPrintable(output.left(300)));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::ksdlTransformCyclesBroken_data()
{
  QTest::addColumn<QString>("cycle");
  // In the two shorter cases t3 is present too and hangs under t2, outside the ring.
  QTest::newRow("t1 -> t2 -> t1") << "two";
  QTest::newRow("t1 -> t1") << "self";
  QTest::newRow("t1 -> t2 -> t3 -> t1, text under t3") << "three";
}

void vtkKSDLCoreTester::ksdlGeometryNotFinite_data()
{
  // Geometry attributes of a scene file that give no voxel grid or matrix:
  // refused, the node keeps what it had.
  QTest::addColumn<QString>("attributes");
  // Each row has one bad attribute; the others are missing and keep their defaults.
  QTest::newRow("spacing NaN") << "spacing=\"nan nan nan\"";
  QTest::newRow("spacing infinite") << "spacing=\"1 inf 1\"";
  // A spacing of zero is a finite number but makes the matrix singular, so a test for finite
  // values is not enough.
  QTest::newRow("spacing zero") << "spacing=\"1 0 1\"";
  QTest::newRow("origin NaN") << "origin=\"0 nan 0\"";
  QTest::newRow("directions NaN") << "ijkToRASDirections=\"1 0 0 0 1 0 0 0 nan\"";
  // The first two triples are equal, so the three directions do not span a space and the
  // determinant is 0.
  QTest::newRow("directions degenerate") << "ijkToRASDirections=\"1 0 0 1 0 0 0 0 1\"";
}

void vtkKSDLCoreTester::ksdlGeometryNotFinite()
{
  QFETCH(QString, attributes);
  // Written by hand, because a scene would not hold such values to write them. The transform
  // carries its bad number in the fourth place of the matrix, the shift along the first axis.
  const std::string xml = "<?xml version=\"1.0\"?>\n<KSDL version=\"\">\n<Volume id=\"vtkKSDLScalarVolumeNode1\" "
                          "name=\"V\" " +
                          attributes.toStdString() +
                          "></Volume>\n"
                          "<LinearTransform id=\"vtkKSDLLinearTransformNode1\" name=\"T\" "
                          "matrixTransformToParent=\"1 0 0 nan 0 1 0 0 0 0 1 0 0 0 0 1\"></LinearTransform>\n</KSDL>\n";
  vtkNew<vtkKSDLScene> scene;
  scene->SetSceneXMLString(xml);
  scene->SetLoadFromXMLString(1);
  vtkObject::GlobalWarningDisplayOff();
  const int read = scene->Connect();
  vtkObject::GlobalWarningDisplayOn();
  // The file as a whole is read; a bad value costs that value, not the node or the scene.
  QCOMPARE(read, 1);
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(scene->GetNodeByID("vtkKSDLScalarVolumeNode1"));
  QVERIFY(volume);
  vtkNew<vtkMatrix4x4> ijkToRAS;
  volume->GetIJKToRASMatrix(ijkToRAS);
  for (int r = 0; r < 4; ++r)
  {
    for (int c = 0; c < 4; ++c)
    {
      QVERIFY(std::isfinite(ijkToRAS->GetElement(r, c)));
    }
  }
  QVERIFY(ijkToRAS->Determinant() != 0.0);
  // The node keeps what a new volume has: origin 0, spacing 1 and the axes as directions, which
  // together give the identity.
  QVERIFY(ijkToRAS->IsIdentity());
  vtkKSDLTransformNode* transform =
    vtkKSDLTransformNode::SafeDownCast(scene->GetNodeByID("vtkKSDLLinearTransformNode1"));
  QVERIFY(transform);
  vtkNew<vtkMatrix4x4> matrix;
  transform->GetMatrixTransformToParent(matrix);
  QVERIFY(matrix->IsIdentity());
}

void vtkKSDLCoreTester::ksdlTransformCyclesBroken()
{
  QFETCH(QString, cycle);
  // A valid chain written by the scene, then a reference added by hand that
  // closes the cycle.
  vtkNew<vtkKSDLScene> source;
  vtkKSDLTransformNode* t1 =
    vtkKSDLTransformNode::SafeDownCast(source->AddNewNodeByClass("vtkKSDLTransformNode", "t1"));
  vtkKSDLTransformNode* t2 =
    vtkKSDLTransformNode::SafeDownCast(source->AddNewNodeByClass("vtkKSDLTransformNode", "t2"));
  vtkKSDLTransformNode* t3 =
    vtkKSDLTransformNode::SafeDownCast(source->AddNewNodeByClass("vtkKSDLTransformNode", "t3"));
  QVERIFY(t2->SetAndObserveTransformNodeID(t1->GetID()));
  QVERIFY(t3->SetAndObserveTransformNodeID(t2->GetID()));
  std::string xml = SceneXML(source);
  // The node that t1 is put under: t2 gives a ring of two, t1 itself a ring of one, t3 a ring of
  // three.
  const std::string closing = cycle == "two" ? t2->GetID() : cycle == "self" ? t1->GetID() : t3->GetID();
  // t1's element gets the references attribute of t3's (which names t2),
  // pointing at "closing" instead.
  const size_t t3Element = xml.find("name=\"t3\"");
  // Searched from the name of t3 onwards, as t2 has such an attribute too. This relies on the name
  // being written before the references.
  const size_t referenceStart = xml.find(" references=\"", t3Element);
  QVERIFY(t3Element != std::string::npos && referenceStart != std::string::npos);
  // The searched text, from the blank to the opening quote, is 13 signs long, so the search for
  // the closing quote starts just behind it. The piece cut out includes that quote.
  std::string attribute = xml.substr(referenceStart, xml.find('"', referenceStart + 13) + 1 - referenceStart);
  const size_t idAt = attribute.find(t2->GetID());
  QVERIFY2(idAt != std::string::npos, attribute.c_str());
  // A second copy of the attribute, turned to name t3; it is used for the extra node below.
  std::string underT3 = attribute;
  underT3.replace(idAt, std::strlen(t2->GetID()), t3->GetID());
  attribute.replace(idAt, std::strlen(t2->GetID()), closing);
  const size_t t1Name = xml.find("name=\"t1\"");
  // Inserted in front of the name of t1. The leading blank is dropped, since one stands there
  // already, and one is added behind.
  xml.insert(t1Name, attribute.substr(1) + " ");
  if (cycle == "three")
  {
    // The extra node is put last, just before the end of the root element, with an ID that no
    // other node has.
    const size_t end = xml.rfind("</KSDL>");
    xml.insert(end, " <Transform id=\"vtkKSDLTransformNode9\" name=\"under\"" + underT3 + "></Transform>\n");
  }
  const std::string file = this->Path("cycle-" + cycle.toStdString() + ".ksdl");
  WriteTextFile(file, xml);

  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLMessageCollection> messages;
  vtkObject::GlobalWarningDisplayOff();
  QCOMPARE(scene->Connect(file.c_str(), messages), 1);
  vtkObject::GlobalWarningDisplayOn();
  // The broken reference is reported, and no transform is its own ancestor.
  const std::string text = messages->GetAllMessagesAsString();
  QVERIFY2(text.find("parent transform reference is removed") != std::string::npos, text.c_str());
  QVERIFY2(text.find("t1") != std::string::npos, text.c_str());
  for (const char* name : { "t1", "t2", "t3" })
  {
    vtkKSDLTransformNode* node = vtkKSDLTransformNode::SafeDownCast(scene->GetFirstNodeByName(name));
    QVERIFY(node);
    // Asks whether the parent the node has now would close a ring. A node without a parent passes
    // as well.
    QVERIFY(!node->WouldCreateTransformCycle(node->GetParentTransformNode()));
    vtkNew<vtkGeneralTransform> toWorld;
    node->GetTransformToWorld(toWorld);
    // There are three transforms in the ring or chain, so a way to world with more parts would
    // have gone round more than once.
    QVERIFY(toWorld->GetNumberOfConcatenatedTransforms() <= 3);
  }
  // The chain the file also holds stays: t3 under t2 under t1.
  QCOMPARE(std::string(scene->GetFirstNodeByName("t2")->GetID()), std::string(t2->GetID()));
  if (cycle != "self")
  {
    // Of the references in the ring it is the one of t1, added by hand, that has to go; the chain
    // written by the scene is left as it was.
    QVERIFY(vtkKSDLTransformNode::SafeDownCast(scene->GetFirstNodeByName("t3"))->GetParentTransformNode() ==
            scene->GetFirstNodeByName("t2"));
    QVERIFY(!vtkKSDLTransformNode::SafeDownCast(scene->GetFirstNodeByName("t1"))->GetParentTransformNode());
  }
  if (cycle == "three")
  {
    vtkKSDLTransformableNode* under = vtkKSDLTransformableNode::SafeDownCast(scene->GetFirstNodeByName("under"));
    // This node hangs below the ring without being part of it, so its reference must survive.
    QVERIFY(under && under->GetParentTransformNode() == scene->GetFirstNodeByName("t3"));
  }
}

//----------------------------------------------------------------------------
// Cycles were looked for by walking up from every loaded node: a chain of N
// transforms took N^2 steps (50,000 took minutes). Eight times the chain
// must take about eight times as long; a cycle closed at the chain's far
// end is still found.
void vtkKSDLCoreTester::ksdlTransformChainLoadsInLinearTime()
{
  // Writes a file with the given number of transforms and returns its path. Each one refers to the
  // one before it, and the event number after the bar is the transform event observed on it.
  auto chain = [this](int count) {
    std::string xml = "<?xml version=\"1.0\"?>\n<KSDL version=\"\">\n";
    for (int i = 1; i <= count; ++i)
    {
      // The first transform is put under the last: the chain is one cycle.
      xml += " <LinearTransform id=\"vtkKSDLLinearTransformNode" + std::to_string(i) + "\" name=\"T" +
             std::to_string(i) + "\" references=\"transform=vtkKSDLLinearTransformNode" +
             std::to_string(i > 1 ? i - 1 : count) + "|15000\"></LinearTransform>\n";
    }
    const std::string file = this->Path("chain" + std::to_string(count) + ".ksdl");
    WriteTextFile(file, xml + "</KSDL>\n");
    return file;
  };
  // Returns the seconds Connect took and puts a complaint into problem. It cannot use QVERIFY,
  // which leaves the function without a value, so the caller checks the text afterwards.
  auto load = [](const std::string& file, int count, std::string& problem) {
    vtkNew<vtkKSDLScene> scene;
    vtkNew<vtkKSDLMessageCollection> messages;
    QElapsedTimer timer;
    // Only Connect is timed; building the file and checking the result stay out of it.
    timer.start();
    vtkObject::GlobalWarningDisplayOff();
    const int read = scene->Connect(file.c_str(), messages);
    vtkObject::GlobalWarningDisplayOn();
    const double seconds = timer.nsecsElapsed() * 1e-9;
    // One reference dropped, the first transform's: the others keep theirs.
    vtkKSDLTransformNode* first = vtkKSDLTransformNode::SafeDownCast(scene->GetFirstNodeByName("T1"));
    vtkKSDLTransformNode* last =
      vtkKSDLTransformNode::SafeDownCast(scene->GetFirstNodeByName(("T" + std::to_string(count)).c_str()));
    const std::string text = messages->GetAllMessagesAsString();
    // Finding the message from the front and from the back at the same place means that it is
    // there exactly once, so one reference was dropped and not several.
    if (!read || !first || !last || first->GetParentTransformNode() || !last->GetParentTransformNode() ||
        text.find("parent transform reference is removed") == std::string::npos ||
        text.find("parent transform reference is removed") != text.rfind("parent transform reference is removed"))
    {
      problem = "the cycle of " + std::to_string(count) + " was not broken once at T1: " + text.substr(0, 300);
    }
    return seconds;
  };
  const std::string small = chain(2000);
  const std::string large = chain(16000);
  std::string problem;
  // Starts far above any real time, so the first run replaces it.
  double smallTime = 1e30;
  double largeTime = 1e30;
  // The shorter of two runs counts, which takes out much of the disturbance by other work on the
  // machine.
  for (int run = 0; run < 2; ++run)
  {
    smallTime = std::min(smallTime, load(small, 2000, problem));
    largeTime = std::min(largeTime, load(large, 16000, problem));
  }
  QVERIFY2(problem.empty(), problem.c_str());
  const double ratio = largeTime / smallTime;
  qInfo("2000 transforms: %.3f s, 16000 transforms: %.3f s, ratio %.1f", smallTime, largeTime, ratio);
  // For eight times the length a linear load gives a ratio near 8 and a quadratic one near 64. The
  // limit 24 lies between the two and leaves room for uneven timing.
  QVERIFY2(ratio < 24.0, qPrintable(QString("ratio %1").arg(ratio)));
}

//----------------------------------------------------------------------------
// A change at the top of a chain of transforms was passed down one call
// deeper per node: 50,000 chained transforms (a scene that loads) overflowed
// the stack as soon as the top one changed, when a cycle was broken at load
// or the user moved it. Every node hears of the change once, and all have
// when the change returns.
void vtkKSDLCoreTester::transformChangeGoesDownALongChain()
{
  const int count = 50000;
  std::string xml = "<?xml version=\"1.0\"?>\n<KSDL version=\"\">\n";
  for (int i = 1; i <= count; ++i)
  {
    // The first transform has no reference and is the top; each later one hangs under the one
    // before it, so the last has 49,999 above it.
    xml += " <LinearTransform id=\"vtkKSDLLinearTransformNode" + std::to_string(i) + "\" name=\"T" + std::to_string(i) +
           "\"" +
           (i > 1 ? " references=\"transform=vtkKSDLLinearTransformNode" + std::to_string(i - 1) + "|15000\"" : "") +
           "></LinearTransform>\n";
  }
  const std::string file = this->Path("long-chain.ksdl");
  WriteTextFile(file, xml + "</KSDL>\n");
  // Run in a child process, so that a stack overflow fails this test and does not end the whole
  // test program.
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&file](std::string& report) {
      vtkNew<vtkKSDLScene> scene;
      if (!scene->Connect(file.c_str()))
      {
        report = "the chain was not read";
        return 1;
      }
      auto node = [&scene](int i) {
        return vtkKSDLTransformNode::SafeDownCast(
          scene->GetNodeByID(("vtkKSDLLinearTransformNode" + std::to_string(i)).c_str()));
      };
      int heard = 0;
      vtkNew<vtkCallbackCommand> counter;
      counter->SetClientData(&heard);
      counter->SetCallback(
        [](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
      // One node next to the top, one in the middle at 25000 and the last one: enough to see
      // whether the change gets all the way down.
      for (int i : { 2, count / 2, count })
      {
        node(i)->AddObserver(vtkKSDLTransformableNode::TransformModifiedEvent, counter);
      }
      vtkNew<vtkMatrix4x4> shift;
      shift->SetElement(0, 3, 5.0);
      node(1)->SetMatrixTransformToParent(shift);
      // Read right after the call, so events raised later do not count. Three nodes heard once
      // each gives 3.
      report = "events heard: " + std::to_string(heard);
      vtkNew<vtkMatrix4x4> toWorld;
      node(count)->GetMatrixTransformToWorld(toWorld);
      // The other matrices are all the identity, so the shift of 5 has to arrive unchanged at the
      // bottom. The exit code carries the verdict and the report explains it.
      return heard == 3 && toWorld->GetElement(0, 3) == 5.0 ? 0 : 1;
    },
    120);
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  QVERIFY2(result.ExitCode == 0, result.Output.c_str());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreTester::layoutDescriptionNestingRefused()
{
  // 100,000 levels, far beyond the limit of 64. The text is well formed, so its depth is the one
  // reason to refuse it.
  std::string deep = "<layoutItem>";
  for (int i = 0; i < 100000; ++i)
  {
    deep += "<item>";
  }
  for (int i = 0; i < 100000; ++i)
  {
    deep += "</item>";
  }
  deep += "</layoutItem>";
  vtkObject::GlobalWarningDisplayOff();
  // Null stands for a refused text. A parsed layout is returned with a reference that the caller
  // has to release, as done for the next one.
  vtkXMLDataElement* refused = vtkKSDLLayoutNode::ParseLayout(deep);
  vtkObject::GlobalWarningDisplayOn();
  QVERIFY(!refused);
  vtkXMLDataElement* normal =
    vtkKSDLLayoutNode::ParseLayout("<layout><item><view class=\"vtkKSDLSliceNode\"/></item></layout>");
  QVERIFY(normal);
  // Only direct children count: the item, not the view inside it.
  QCOMPARE(normal->GetNumberOfNestedElements(), 1);
  normal->Delete();
  std::string why;
  // The same check on the bare text, with the limit given by the caller. It returns false and puts
  // the reason into why, in the words that ksdlHostileFiles looks for.
  QVERIFY(!vtkKSDLSceneXMLParser::CheckNesting(deep, 64, why));
  QVERIFY2(QString::fromStdString(why).contains("nested more than 64 deep"), why.c_str());
}

// Makes a main function with a core application and no windows, so the tests run without a
// display. The moc file after it is needed because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(vtkKSDLCoreTester)
#include "vtkKSDLCoreTest.moc"
