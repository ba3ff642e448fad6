// Tests of the plug-in logic and of the handler services it relies on: the
// built-in plug-ins and their view-menu actions are registered, scene nodes
// enter and leave the hierarchy with their nodes (imports, batches, a
// replaced hierarchy node), the view context menu is assembled and filtered,
// items are shown in views through their owners, the settings of the
// handler, the text listing of all menus, and a deleted plug-in giving its
// items back.

#include "qSubjectHierarchyPluginTestSupport.h"
#include "qTarnelSubjectHierarchyDefaultPlugin.h"
#include "qTarnelSubjectHierarchyFolderPlugin.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <vtkIdList.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLInteractionEventData.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTextNode.h>
#include <vtkKSDLViewNode.h>
#include <vtkNew.h>

#include <vector>

// Drives a scene, its hierarchy node and the plug-in logic together, and checks what the plug-in
// handler, a singleton reached through instance(), makes of them. A typical test builds a fixture,
// adds a node or raises an event, and reads the result back from the hierarchy node, the display
// node or the logic's menu. Plug-ins a test brings must be registered before the nodes they are to
// own are added, since the owner is chosen when the item is made. Log messages a test expects are
// announced with QTest::ignoreMessage before the call that logs them, and one that never comes
// fails the test.
class qTarnelSubjectHierarchyPluginLogicTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void coreRegistration();
  void secondLogicRefused();
  void nodesEnterAndLeave();
  void importAndBatches();
  void replacedHierarchyNode();
  void equallyConfidentAdders();
  void dumpContextMenuActions();
  void handlerSettings();
  void showItemsInView();
  void baseShowItemInView();
  void deletedPluginGivesItemsBack();
  void viewMenuAllowedNames();
  // Qt Test runs this slot first, because of its _data suffix, and then calls the slot of the same
  // name once for each row added here.
  void viewMenuAskedBeforeOrAfterChanges_data();
  void viewMenuAskedBeforeOrAfterChanges();
  void viewMenuOfDisplayedObject();
  void displayEventsHoldNoConnectionPerNode();
};

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogicTester::coreRegistration()
{
  // Built before the handler is read: the logic the handler is expected to hold is the fixture's.
  qPluginLogicScene fixture;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  QStringList names;
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : handler->registeredPlugins())
  {
    names << plugin->name();
  }
  // Registration order is the order of the confidence questions.
  QCOMPARE(names, QStringList() << "ViewContextMenu"
                                << "Folder"
                                << "ParseLocalData"
                                << "CloneNode"
                                << "Register"
                                << "Opacity"
                                << "Visibility"
                                << "Export"
                                << "ExpandToDepth"
                                << "Data");
  QCOMPARE(handler->pluginLogic(), fixture.Logic);
  // The cast gives both sides one type, which QCOMPARE's template needs. The default plug-in is
  // expected last, after the more specific ones.
  QCOMPARE(handler->allPlugins().last(), static_cast<qTarnelSubjectHierarchyAbstractPlugin*>(handler->defaultPlugin()));
  // Every plug-in belongs to the handler.
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : handler->registeredPlugins())
  {
    // A QObject parent deletes its children, so registered plug-ins go when the handler goes.
    QCOMPARE(plugin->parent(), static_cast<QObject*>(handler));
  }
  // The view menu holds "Edit properties..." and then the view actions of the
  // plug-ins registered before the logic was given to the handler.
  QCOMPARE(fixture.Logic->registeredViewContextMenuActionNames(), QStringList()
                                                                    << "EditPropertiesAction"
                                                                    << "MouseModeViewTransformAction"
                                                                    << "MouseModeAdjustWindowLevelAction"
                                                                    << "MouseModePlaceAction"
                                                                    << "MaximizeViewAction"
                                                                    << "FitViewAction"
                                                                    << "RefocusAllCamerasAction"
                                                                    << "CenterViewAction"
                                                                    << "RefocusCameraAction"
                                                                    << "CopyImageAction"
                                                                    << "TiltLockAction"
                                                                    << "ConfigureSliceViewAnnotationsAction"
                                                                    << "IntersectingSlicesAction"
                                                                    << "IntersectingSlicesHandlesAction"
                                                                    << "EnableSlabReconstructionAction"
                                                                    << "SlabReconstructionInteractiveAction");
  // The list can also be read as a Qt property. 16 is the "Edit properties..." entry plus the
  // fifteen plug-in actions above; a property name Qt did not know would give an empty list and
  // size 0.
  QCOMPARE(fixture.Logic->property("registeredViewContextMenuActionNames").toStringList().size(), 16);
  // A plug-in registered later brings its view actions to the logic at once.
  struct ViewActionPlugin : public qTypeSubjectHierarchyPlugin
  {
    // Owned by the plug-in through its QObject parent. It gets a text but no object name, and the
    // missing name is what draws the warning expected below.
    QAction* Action;
    ViewActionPlugin()
      : qTypeSubjectHierarchyPlugin("WithViewAction", QStringList())
      , Action(new QAction("Late view action", this))
    {
    }
    // Returns the one stored action on each call, so the test can look for that same pointer in
    // the menu.
    QList<QAction*> viewContextMenuActions() const override { return QList<QAction*>() << this->Action; }
  };
  auto* withViewAction = new ViewActionPlugin;
  // The message can only name the action by its text, "Late view action", as the object name is
  // empty.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*view context menu action name is not set for Late view "
                                                        "action, provided subject hierarchy by plugin WithViewAction"));
  QVERIFY(handler->registerPlugin(withViewAction));
  // 16 + 1 = 17: an action without a name is warned about but still registered, and its empty name
  // takes the last place.
  QCOMPARE(fixture.Logic->registeredViewContextMenuActionNames().size(), 17);
  QCOMPARE(fixture.Logic->registeredViewContextMenuActionNames().last(), QString());
  // The unnamed action reaches the menu too, as no list of allowed names is in force here.
  QVERIFY(fixture.Logic->viewContextMenu()->actions().contains(withViewAction->Action));
  // Convenience forwards of the logic.
  QCOMPARE(fixture.Logic->subjectHierarchyPluginByName("Folder"), handler->pluginByName("Folder"));
  // The scene item serves as the current item since the hierarchy node has it without any data
  // node being added.
  fixture.Logic->setCurrentSubjectHierarchyItem(fixture.Node->GetSceneItemID());
  QCOMPARE(fixture.Logic->currentSubjectHierarchyItem(), fixture.Node->GetSceneItemID());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogicTester::secondLogicRefused()
{
  qPluginLogicScene fixture;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // Counted before the second logic exists, so that the comparison shows its constructor
  // registered nothing more.
  const int registered = handler->registeredPlugins().size();
  // A second logic finds its built-in plug-ins registered already (they are
  // deleted, not leaked) and is refused by the handler.
  QScopedPointer<qTarnelSubjectHierarchyPluginLogic> second(new qTarnelSubjectHierarchyPluginLogic());
  QCOMPARE(handler->registeredPlugins().size(), registered);
  // One ignoreMessage covers one message, so the same expectation is set again before the second
  // refused call.
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression(".*: Subject hierarchy plugin logic is a singleton and must not change"));
  // The second logic is still owned by the scoped pointer after the refusal, and is deleted before
  // the fixture because it was declared later.
  handler->setPluginLogic(second.data());
  QCOMPARE(handler->pluginLogic(), fixture.Logic);
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression(".*: Subject hierarchy plugin logic is a singleton and must not change"));
  // Null is refused like any other change, so the logic cannot be unset through this setter once
  // it is in place.
  handler->setPluginLogic(nullptr);
  QCOMPARE(handler->pluginLogic(), fixture.Logic);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogicTester::nodesEnterAndLeave()
{
  qPluginLogicScene fixture;
  const vtkIdType sceneItem = fixture.Node->GetSceneItemID();
  vtkKSDLNode* model = fixture.Scene->AddNewNodeByClass("vtkKSDLModelNode", "Liver");
  // An item ID of zero means no item, which is how the checks below read the result.
  const vtkIdType modelItem = fixture.itemOf(model);
  QVERIFY(modelItem);
  QCOMPARE(fixture.Node->GetItemParent(modelItem), sceneItem);
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(modelItem), std::string("Data"));
  // A node no plug-in can add, and a node hidden from editors, get no item.
  vtkKSDLNode* selection = fixture.Scene->AddNewNodeByClass("vtkKSDLSelectionNode", "Selection");
  QVERIFY(!fixture.itemOf(selection));
  vtkNew<vtkKSDLModelNode> hidden;
  // Set before the node enters the scene, because adding the node is the moment the logic decides
  // whether it gets an item.
  hidden->SetHideFromEditors(1);
  fixture.Scene->AddNode(hidden);
  QVERIFY(!fixture.itemOf(hidden));
  // The full sweep over the scene has to apply the same rule as the single add, or hidden nodes
  // would turn up after an import.
  fixture.Logic->addSupportedDataNodesToSubjectHierarchy();
  QVERIFY(!fixture.itemOf(hidden));

  // Removing a node removes its item; its children stay.
  const vtkIdType folder = fixture.Node->CreateFolderItem(sceneItem, "Inside");
  // The folder is moved under the model's item so that the item to be removed has a child.
  QVERIFY(fixture.Node->SetItemParent(folder, modelItem));
  // From here on only the item IDs are used, since the scene may have held the last reference to
  // the model.
  fixture.Scene->RemoveNode(model);
  QVERIFY(!fixture.Node->HasItem(modelItem));
  QVERIFY(fixture.Node->HasItem(folder));
  // The folder moves up to the scene item, which was the parent of the removed item.
  QCOMPARE(fixture.Node->GetItemParent(folder), sceneItem);

  // During a scene close nothing is removed here.
  vtkKSDLNode* text = fixture.Scene->AddNewNodeByClass("vtkKSDLTextNode", "Notes");
  const vtkIdType textItem = fixture.itemOf(text);
  QVERIFY(textItem);
  // The model's display node shows in the logic's menu machinery.
  vtkKSDLModelNode* second =
    vtkKSDLModelNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLModelNode", "Second"));
  // Makes a display node and puts it in the scene, so that the close below has display nodes to
  // take out as well as data nodes.
  second->CreateDefaultDisplayNodes();
  QVERIFY(second->GetDisplayNode());
  fixture.Scene->Clear();
  // After the close the scene must still yield a hierarchy node. Item IDs taken before the close
  // are not used again.
  QVERIFY(vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(fixture.Scene));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogicTester::importAndBatches()
{
  qPluginLogicScene fixture;
  // A node added while the scene imports waits for the end of the import.
  fixture.Scene->StartState(vtkKSDL::ImportState);
  vtkKSDLNode* imported = fixture.Scene->AddNewNodeByClass("vtkKSDLModelNode", "Imported");
  // An import may bring its own hierarchy, so an item made this early could double one that is
  // still to be read.
  QVERIFY(!fixture.itemOf(imported));
  fixture.Scene->EndState(vtkKSDL::ImportState);
  const vtkIdType importedItem = fixture.itemOf(imported);
  QVERIFY(importedItem);
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(importedItem), std::string("Data"));

  // At the end of a batch, items whose data node left are removed; folders,
  // virtual branches and segments stay.
  fixture.Scene->StartState(vtkKSDL::BatchProcessState);
  // Four items without a data node are made below: a folder, a plain item, one owned by "Segments"
  // and one marked as a virtual branch. Three of them outlive the batch.
  const vtkIdType sceneItem = fixture.Node->GetSceneItemID();
  const vtkIdType folder = fixture.Node->CreateFolderItem(sceneItem, "Folder");
  // This one has no data node and none of the marks that excuse it, so it is the one the end of
  // the batch removes.
  const vtkIdType plain = fixture.Node->CreateHierarchyItem(sceneItem, "Orphan", "");
  const vtkIdType segment = fixture.Node->CreateHierarchyItem(sceneItem, "Segment", "");
  // Apart from its label, only the owner name sets this item apart from the orphan, so the name
  // "Segments" is what keeps it.
  fixture.Node->SetItemOwnerPluginName(segment, "Segments");
  const vtkIdType branch = fixture.Node->CreateHierarchyItem(sceneItem, "Branch", "");
  // Here the attribute does the keeping; without it the item would go the way of the orphan.
  fixture.Node->SetItemAttribute(branch, "VirtualBranch", "1");
  vtkKSDLNode* added = fixture.Scene->AddNewNodeByClass("vtkKSDLTextNode", "AddedInBatch");
  fixture.Scene->EndState(vtkKSDL::BatchProcessState);
  QVERIFY(fixture.Node->HasItem(folder));
  QVERIFY(!fixture.Node->HasItem(plain));
  QVERIFY(fixture.Node->HasItem(segment));
  QVERIFY(fixture.Node->HasItem(branch));
  // The same end of batch both removes orphans and leaves the node added during the batch with an
  // item.
  QVERIFY(fixture.itemOf(added));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogicTester::replacedHierarchyNode()
{
  qPluginLogicScene fixture;
  vtkKSDLNode* model = fixture.Scene->AddNewNodeByClass("vtkKSDLModelNode", "Kept");
  vtkKSDLNode* text = fixture.Scene->AddNewNodeByClass("vtkKSDLTextNode", "KeptText");
  QVERIFY(fixture.itemOf(model));
  // Removing the hierarchy node outside a close resolves a new one and fills
  // it with every node a plug-in adds.
  fixture.Scene->RemoveNode(fixture.Node);
  vtkKSDLSubjectHierarchyNode* replacement = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(fixture.Scene);
  QVERIFY(replacement);
  // The fixture still points to the removed node, so it is moved to the new one before anything
  // else goes through it.
  fixture.Node = replacement;
  QVERIFY(replacement->GetItemByDataNode(model));
  QVERIFY(replacement->GetItemByDataNode(text));
  // Having an item is not enough: the new hierarchy must also have found an owner for it, the same
  // one as before.
  QCOMPARE(replacement->GetItemOwnerPluginName(replacement->GetItemByDataNode(model)), std::string("Data"));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogicTester::equallyConfidentAdders()
{
  qPluginLogicScene fixture;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // The confidence is left to the helper's default, which ties with "Data" for text nodes. The tie
  // is what makes the handler ask; a higher value would win without a question.
  auto* rival = new qTypeSubjectHierarchyPlugin("Rival", QStringList() << "vtkKSDLTextNode");
  QVERIFY(handler->registerPlugin(rival));
  QStringList askedTexts;
  QStringList askedNames;
  // The chooser stands in for the user's dialog. It keeps the text of every question but only the
  // latest list of names, and answers "Rival" each time.
  handler->setPluginChooser([&](const QString& text, const QStringList& names) {
    askedTexts << text;
    askedNames = names;
    return QString("Rival");
  });
  // A node added: the user chooses the plug-in that adds it (and then its owner).
  vtkKSDLNode* text = fixture.Scene->AddNewNodeByClass("vtkKSDLTextNode", "Ambiguous");
  QCOMPARE(askedNames, QStringList() << "Data"
                                     << "Rival");
  QVERIFY(!askedTexts.isEmpty());
  // The first question is the one about adding; the question about the owner comes later, so
  // first() and not last() is read.
  QVERIFY(askedTexts.first().contains("for adding new node to subject hierarchy"));
  QVERIFY(askedTexts.first().contains("'Ambiguous'"));
  // The type is given in its short form, "Text", and not as the class name vtkKSDLTextNode.
  QVERIFY(askedTexts.first().contains("(type Text)"));
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(fixture.itemOf(text)), std::string("Rival"));
  // Completing the hierarchy does not ask which plug-in adds (the earlier
  // one does); only the owner of the new item is asked for.
  askedTexts.clear();
  fixture.Scene->StartState(vtkKSDL::ImportState);
  vtkKSDLNode* later = fixture.Scene->AddNewNodeByClass("vtkKSDLTextNode", "Later");
  // The node is added by the sweep at the end of the import, not by the single add, and the sweep
  // takes the earlier plug-in on a tie so that a large import does not stop for a question per
  // node.
  fixture.Scene->EndState(vtkKSDL::ImportState);
  for (const QString& asked : askedTexts)
  {
    QVERIFY(!asked.contains("for adding"));
  }
  QVERIFY(fixture.itemOf(later));
  // The chooser refers to local lists of this test, so it is taken out before they go out of
  // scope.
  handler->setPluginChooser(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogicTester::dumpContextMenuActions()
{
  qPluginLogicScene fixture(false);
  const QString text = qTarnelSubjectHierarchyPluginHandler::instance()->dumpContextMenuActions();
  // Each line is the action's text and its position, in rising order. A dashed line opens a new
  // section and shows its number, the position rounded to the nearest whole: 0.03 belongs to
  // section 0 and 100.06 to 100, so a dashed line stands between them.
  QVERIFY(text.startsWith("=== Item context menu ===\n"
                          "Clone (-99.9999)\n"
                          "------ (0)\n"
                          "Register this... (0)\n"
                          "Register * to this using... (0)\n"
                          "Cancel registration (or right-click another volume to start registration) (0)\n"
                          "Export to file... (0.03)\n"
                          "------ (100)\n"
                          "Create child folder (100.06)\n"
                          "Show empty folders (100.08)\n"
                          "\n=== Scene context menu ===\n"
                          "Create hierarchy from loaded directory structure (0)\n"
                          "Export to file... (0.03)\n"
                          "------ (100)\n"
                          "Create new folder (100.05)\n"
                          "Apply color to all children (100.07)\n"
                          "Show empty folders (100.08)\n"
                          "Expand tree to level... (100.1)\n"));
  // Rounding matters below zero too: -300, -299.99 and -299.98 all fall in section -300, so no
  // dashed line parts them, and the next one comes at 0.
  QVERIFY(text.contains("\n=== Visibility context menu ===\n"
                        "Opacity (0)\n"
                        "Show in all views (0)\n"
                        "2D visibility (0)\n"
                        "3D visibility (0)\n"
                        "------ (100)\n"
                        "Apply color to all children (100.07)\n"
                        "\n=== View context menu ===\n"
                        "View transform (-300)\n"
                        "Adjust window/level (-299.99)\n"
                        "Place (-299.98)\n"
                        "------ (0)\n"));
  // Only the start and the end of the view menu are compared. Actions listed between its section 0
  // line and "Copy image" can change without touching this test.
  QVERIFY(text.endsWith("Copy image (0.2)\n"
                        "------ (5)\n"
                        "Slice intersections (5)\n"
                        "Interaction (5.01)\n"
                        "------ (10)\n"
                        "Thick slab reconstruction (10)\n"
                        "Interactive (10.01)\n"));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogicTester::handlerSettings()
{
  // Drops any handler left by an earlier test. The pointer must be fetched after this, as one
  // taken before would be stale.
  qTarnelSubjectHierarchyPluginHandler::cleanup();
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // A default QSettings uses the application's own store, shared with the handler and kept between
  // runs.
  QSettings settings;
  for (const char* key : { "SubjectHierarchy/AutoDeleteSubjectHierarchyChildren",
         "SubjectHierarchy/DisplayPatientIDInSubjectHierarchyItemName",
         "SubjectHierarchy/DisplayPatientBirthDateInSubjectHierarchyItemName",
         "SubjectHierarchy/DisplayStudyIDInSubjectHierarchyItemName",
         "SubjectHierarchy/DisplayStudyDateInSubjectHierarchyItemName" })
  {
    // Values written by an earlier run of this test would hide the defaults, so the keys are
    // removed first.
    settings.remove(key);
  }
  settings.sync();
  // The defaults with an empty settings file.
  QCOMPARE(handler->autoDeleteSubjectHierarchyChildren(), false);
  QCOMPARE(handler->displayPatientIDInSubjectHierarchyItemName(), true);
  QCOMPARE(handler->displayPatientBirthDateInSubjectHierarchyItemName(), false);
  QCOMPARE(handler->displayStudyIDInSubjectHierarchyItemName(), false);
  QCOMPARE(handler->displayStudyDateInSubjectHierarchyItemName(), true);
  // The properties write the keys.
  QVERIFY(handler->setProperty("displayPatientIDInSubjectHierarchyItemName", false));
  // setProperty returns true only for a property the class declares; for an unknown name it adds a
  // dynamic one and returns false. The QVERIFY thus checks the declaration as well as the write.
  QVERIFY(handler->setProperty("displayStudyIDInSubjectHierarchyItemName", true));
  // All five settings are turned to the opposite of their default, so a setter that did nothing
  // would be caught by the reads below.
  handler->setDisplayPatientBirthDateInSubjectHierarchyItemName(true);
  handler->setDisplayStudyDateInSubjectHierarchyItemName(false);
  handler->setAutoDeleteSubjectHierarchyChildren(true);
  QCOMPARE(handler->property("displayPatientIDInSubjectHierarchyItemName").toBool(), false);
  QCOMPARE(handler->displayStudyIDInSubjectHierarchyItemName(), true);
  QCOMPARE(handler->displayPatientBirthDateInSubjectHierarchyItemName(), true);
  QCOMPARE(handler->displayStudyDateInSubjectHierarchyItemName(), false);
  QCOMPARE(handler->autoDeleteSubjectHierarchyChildren(), true);
  // A second settings object reads the keys directly, which shows that the values were stored and
  // not just kept in the handler.
  QSettings reread;
  QCOMPARE(reread.value("SubjectHierarchy/DisplayPatientIDInSubjectHierarchyItemName").toBool(), false);
  QCOMPARE(reread.value("SubjectHierarchy/DisplayStudyIDInSubjectHierarchyItemName").toBool(), true);
  // The setting stays in the store after this test, and nodesEnterAndLeave expects the children of
  // a removed node to stay, so it is put back to false.
  handler->setAutoDeleteSubjectHierarchyChildren(false);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogicTester::showItemsInView()
{
  qPluginLogicScene fixture;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  auto* volumes = new qVolumeSubjectHierarchyPlugin;
  // Registered before the volume is added, so that the new item goes to this plug-in and not to
  // "Data".
  QVERIFY(handler->registerPlugin(volumes));
  vtkKSDLSliceNode* red = vtkKSDLSliceNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLSliceNode", "Red"));
  // The layout name is what ties a slice view to its composite node: both are called "Red", so a
  // request for this view changes that composite only.
  red->SetLayoutName("Red");
  vtkKSDLSliceCompositeNode* redComposite =
    vtkKSDLSliceCompositeNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLSliceCompositeNode"));
  redComposite->SetLayoutName("Red");
  // "Green" has a composite but no slice node. It stays empty while "Red" is asked for and is
  // filled when no view is named.
  vtkKSDLSliceCompositeNode* greenComposite =
    vtkKSDLSliceCompositeNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLSliceCompositeNode"));
  greenComposite->SetLayoutName("Green");
  vtkKSDLNode* volume = fixture.Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Head");
  const vtkIdType volumeItem = fixture.itemOf(volume);
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(volumeItem), std::string("Volumes"));
  // A folder holding the volume is dropped: the owners of the folder and of
  // everything below it are asked, once each.
  const vtkIdType folder = fixture.Node->CreateFolderItem(fixture.Node->GetSceneItemID(), "Study");
  fixture.Node->SetItemParent(volumeItem, folder);
  vtkNew<vtkIdList> dropped;
  dropped->InsertNextId(folder);
  // The volume is now in the request twice, once by itself and once below the folder. One call to
  // its plug-in is still expected.
  dropped->InsertNextId(volumeItem);
  fixture.Node->ShowItemsInView(dropped, red);
  QCOMPARE(volumes->ShowCalls, 1);
  QCOMPARE(QString(redComposite->GetBackgroundVolumeID()), QString(volume->GetID()));
  QVERIFY(!greenComposite->GetBackgroundVolumeID());
  // In all views.
  fixture.Node->ShowItemsInView(dropped, nullptr);
  QCOMPARE(QString(greenComposite->GetBackgroundVolumeID()), QString(volume->GetID()));
  // A request without data is refused with its reason.
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression(".*: SubjectHierarchyItemsShowInViewEvent processing failed, invalid event data"));
  // Raised by hand with null call data, the path a faulty sender would take; the handler must log
  // and return without reading it.
  fixture.Node->InvokeEvent(vtkKSDL::SubjectHierarchyItemShowInViewRequestedEvent, nullptr);
  handler->showItemsInView(nullptr, red);
  // One call for "Red" and one for all views make 2; the event without data and the null list have
  // added none.
  QCOMPARE(volumes->ShowCalls, 2);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogicTester::baseShowItemInView()
{
  qPluginLogicScene fixture;
  vtkKSDLSliceNode* red = vtkKSDLSliceNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLSliceNode", "Red"));
  vtkKSDLViewNode* threeD = vtkKSDLViewNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLViewNode", "1"));
  vtkKSDLModelNode* model =
    vtkKSDLModelNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLModelNode", "Liver"));
  const vtkIdType modelItem = fixture.itemOf(model);
  // No display node yet: the default one is made.
  QVERIFY(!model->GetDisplayNode());
  vtkNew<vtkIdList> items;
  items->InsertNextId(modelItem);
  // Called on the plug-in itself, so the result does not depend on which owner the handler would
  // pick.
  QVERIFY(fixture.DataPlugin->showItemInView(modelItem, red, items));
  vtkKSDLDisplayNode* display = model->GetDisplayNode();
  QVERIFY(display);
  // A hidden node that listed other views is shown in the requested view only.
  display->SetVisibility(0);
  // Together with the next two lines this sets up everything that would keep the model out of the
  // red view: hidden, listed for the 3D view only, fully transparent and switched off in 2D.
  display->AddViewNodeID(threeD->GetID());
  display->SetOpacity(0.0);
  display->SetVisibility2D(0);
  QVERIFY(fixture.DataPlugin->showItemInView(modelItem, red, items));
  QVERIFY(display->GetVisibility());
  // The node was hidden, so its old list is dropped: the 3D view goes out and red comes in, which
  // leaves 1. Keeping the list would have made the model reappear in a view nobody asked for.
  QCOMPARE(display->GetNumberOfViewNodeIDs(), 1);
  QCOMPARE(QString(display->GetNthViewNodeID(0)), QString(red->GetID()));
  // An opacity of 0 is raised to 1, since a visible but fully transparent node would still not be
  // seen.
  QCOMPARE(display->GetOpacity(), 1.0);
  QVERIFY(display->GetVisibility2D());
  // A visible node gains the view.
  display->SetVisibility3D(0);
  // The node is visible in red, so the 3D view is added to the list: 1 + 1 = 2. The 3D flag is
  // switched on because the target is a 3D view, as the 2D flag was for the slice view.
  QVERIFY(fixture.DataPlugin->showItemInView(modelItem, threeD, items));
  QCOMPARE(display->GetNumberOfViewNodeIDs(), 2);
  QVERIFY(display->GetVisibility3D());
  // Without a view: every view.
  QVERIFY(fixture.DataPlugin->showItemInView(modelItem, nullptr, items));
  // An empty list of view IDs means no restriction, so 0 entries is how "shown in every view" is
  // stored.
  QCOMPARE(display->GetNumberOfViewNodeIDs(), 0);
  // A decoration is left as it is.
  display->SetShowMode(vtkKSDLDisplayNode::ShowIgnore);
  // Hidden first, so that the check after the call can tell an untouched node from one that was
  // shown.
  display->SetVisibility(0);
  QVERIFY(!fixture.DataPlugin->showItemInView(modelItem, red, items));
  QVERIFY(!display->GetVisibility());
  // Items without a displayable data node are not shown.
  QVERIFY(!fixture.DataPlugin->showItemInView(fixture.Node->CreateFolderItem(fixture.Node->GetSceneItemID(), "F"), red,
    items));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogicTester::deletedPluginGivesItemsBack()
{
  qPluginLogicScene fixture;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // A confidence of 0.9 beats "Data" for models, so no question is asked and the new item belongs
  // to "Models".
  auto* takeOver = new qTypeSubjectHierarchyPlugin("Models", QStringList() << "vtkKSDLModelNode", 0.9);
  QVERIFY(handler->registerPlugin(takeOver));
  vtkKSDLNode* model = fixture.Scene->AddNewNodeByClass("vtkKSDLModelNode", "Liver");
  const vtkIdType modelItem = fixture.itemOf(model);
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(modelItem), std::string("Models"));
  // Deleted: it leaves the registry and the item goes to the plug-in left.
  delete takeOver;
  QVERIFY(!handler->pluginByName("Data")->name().isEmpty());
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : handler->registeredPlugins())
  {
    // The list itself is walked, not a lookup by name, so a deleted plug-in left in it would be
    // met here.
    QVERIFY(plugin->name() != "Models");
  }
  // An item keeps its owner by name, so the stored name has to be rewritten; the next check then
  // resolves the new name to the plug-in object.
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(modelItem), std::string("Data"));
  QCOMPARE(handler->getOwnerPluginForSubjectHierarchyItem(modelItem),
    static_cast<qTarnelSubjectHierarchyAbstractPlugin*>(fixture.DataPlugin));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogicTester::viewMenuAllowedNames()
{
  qPluginLogicScene fixture;
  const vtkIdType item = fixture.Node->CreateFolderItem(fixture.Node->GetSceneItemID(), "Folder");
  // An item without the attribute gives an empty list, which sets no limit of its own.
  QVERIFY(fixture.Logic->allowedViewContextMenuActionNamesForItem(item).isEmpty());
  // The list is kept on the item as one attribute, with the names joined by semicolons.
  fixture.Logic->setAllowedViewContextMenuActionNamesForItem(item, QStringList() << "A"
                                                                                 << "B");
  QCOMPARE(QString::fromStdString(fixture.Node->GetItemAttribute(item, "allowedViewContextMenuActions")),
    QString("A;B"));
  // Two separators in a row read back as an empty name between them.
  fixture.Node->SetItemAttribute(item, "allowedViewContextMenuActions", "A;;B");
  // "A;;B" gives three entries: empty parts are kept when the text is split.
  QCOMPARE(fixture.Logic->allowedViewContextMenuActionNamesForItem(item), QStringList() << "A"
                                                                                        << ""
                                                                                        << "B");
  // The global list rebuilds the menu with the allowed actions only.
  QMenu* menu = fixture.Logic->viewContextMenu();
  // Counts separators as well, to be compared once the filter is lifted.
  const int all = menu->actions().size();
  // Given on purpose in the reverse of the menu's order. The getter returns the list as given, but
  // the menu sorts by position: "Place" at -299.98 comes before "Copy image" at 0.2, with a
  // separator as they lie in different sections.
  fixture.Logic->setAllowedViewContextMenuActionNames(QStringList() << "CopyImageAction"
                                                                    << "MouseModePlaceAction");
  QCOMPARE(fixture.Logic->allowedViewContextMenuActionNames(), QStringList() << "CopyImageAction"
                                                                             << "MouseModePlaceAction");
  QStringList entries;
  for (QAction* action : menu->actions())
  {
    // Separators are written as "-" so that one comparison covers both the entries and the breaks
    // between them.
    entries << (action->isSeparator() ? QString("-") : action->objectName());
  }
  QCOMPARE(entries, QStringList() << "MouseModePlaceAction"
                                  << "-"
                                  << "CopyImageAction");
  // An empty list means no filter, not an empty menu, so the full number of entries comes back.
  fixture.Logic->setAllowedViewContextMenuActionNames(QStringList());
  QCOMPARE(menu->actions().size(), all);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogicTester::viewMenuAskedBeforeOrAfterChanges_data()
{
  // The names and types here must match the QFETCH lines of the test, and each row must give its
  // values in this order.
  QTest::addColumn<bool>("askedFirst");
  QTest::addColumn<QStringList>("allowed");
  QTest::newRow("asked after the changes") << false << QStringList();
  QTest::newRow("held through the changes") << true << QStringList();
  // "LateAction" has to be among the allowed names, because the test expects the late action in
  // the menu for every row.
  QTest::newRow("asked after a filter") << false
                                        << (QStringList() << "LateAction"
                                                          << "CopyImageAction");
  QTest::newRow("held through a filter") << true
                                         << (QStringList() << "LateAction"
                                                           << "CopyImageAction");
}

void qTarnelSubjectHierarchyPluginLogicTester::viewMenuAskedBeforeOrAfterChanges()
{
  QFETCH(bool, askedFirst);
  QFETCH(QStringList, allowed);
  qPluginLogicScene fixture;
  // Whether the menu is first asked for before or after plug-ins bring
  // their actions and the allowed names change, it holds the same entries,
  // in the order of the one routine that builds menus.
  QMenu* held = askedFirst ? fixture.Logic->viewContextMenu() : nullptr;
  struct LatePlugin : public qTypeSubjectHierarchyPlugin
  {
    QAction* Action;
    LatePlugin()
      : qTypeSubjectHierarchyPlugin("WithLateAction", QStringList())
      , Action(new QAction("Late action", this))
    {
      // The allowed list works by object name, so without this name the filtered rows would drop
      // the action.
      this->Action->setObjectName("LateAction");
      qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(this->Action,
        qTarnelSubjectHierarchyAbstractPlugin::SectionTop, 1);
    }
    QList<QAction*> viewContextMenuActions() const override { return QList<QAction*>() << this->Action; }
  };
  auto* late = new LatePlugin;
  // For the held rows the menu exists already, so the registration has to reach a menu that is in
  // use.
  QVERIFY(qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(late));
  fixture.Logic->setAllowedViewContextMenuActionNames(allowed);
  QMenu* menu = fixture.Logic->viewContextMenu();
  QVERIFY(menu);
  if (held)
  {
    // The menu is refilled and not replaced, so a caller may keep the pointer through changes of
    // plug-ins and filters.
    QCOMPARE(menu, held);
  }
  QVERIFY(menu->actions().contains(late->Action));
  // Position 1 in the top section puts the late action before the built-in ones, although it was
  // registered last.
  QCOMPARE(menu->actions().first(), late->Action);
  QStringList names;
  for (QAction* action : menu->actions())
  {
    // Separators are left out since their number depends on which sections still have entries.
    if (!action->isSeparator())
    {
      names << action->objectName();
    }
  }
  // Without a filter every registered name has its entry; with one, the two allowed names give two
  // entries.
  QCOMPARE(names.size(),
    allowed.isEmpty() ? fixture.Logic->registeredViewContextMenuActionNames().size() : allowed.size());
  QVERIFY(names.contains("CopyImageAction"));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogicTester::viewMenuOfDisplayedObject()
{
  qPluginLogicScene fixture;
  struct EditablePlugin : public qTypeSubjectHierarchyPlugin
  {
    // 0.8 makes this plug-in the owner of models ahead of "Data", so the logic asks it whether the
    // properties can be edited.
    EditablePlugin()
      : qTypeSubjectHierarchyPlugin("Editable", QStringList() << "vtkKSDLModelNode", 0.8)
    {
    }
    bool canEditProperties(vtkIdType) override { return true; }
    // Notes the item instead of opening an editor, so the test can see which item the action was
    // run for.
    void editProperties(vtkIdType itemID) override { this->Edited << itemID; }
    QList<vtkIdType> Edited;
  };
  auto* editable = new EditablePlugin;
  QVERIFY(qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(editable));
  QStringList shown;
  int runs = 0;
  // The runner is handed the menu at the point where it would open, so the test needs no user and
  // can count the openings. It refers to local variables and must not outlive them.
  fixture.Logic->setViewContextMenuRunner([&](QMenu* menu) {
    ++runs;
    shown.clear();
    for (QAction* action : menu->actions())
    {
      // The menu holds all its actions all the time; visibility is what fits it to the item, so
      // only visible ones count as shown.
      if (action->isVisible() && !action->isSeparator())
      {
        shown << action->objectName();
      }
    }
  });
  vtkKSDLModelNode* model =
    vtkKSDLModelNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLModelNode", "Liver"));
  model->CreateDefaultDisplayNodes();
  vtkKSDLDisplayNode* display = model->GetDisplayNode();
  // Adding the display node made the logic watch its menu event.
  QVERIFY(display->HasObserver(vtkKSDL::DisplayNodeMenuEvent));
  vtkNew<vtkKSDLInteractionEventData> eventData;
  // The display node's menu event opens the menu of the model's item.
  display->InvokeEvent(vtkKSDL::DisplayNodeMenuEvent, eventData);
  QCOMPARE(runs, 1);
  QCOMPARE(shown, QStringList() << "EditPropertiesAction");
  QAction* edit = nullptr;
  for (QAction* action : fixture.Logic->viewContextMenu()->actions())
  {
    edit = action->objectName() == "EditPropertiesAction" ? action : edit;
  }
  QVERIFY(edit);
  // Triggered after the runner has returned, so the logic must still know which item the menu was
  // opened for.
  edit->trigger();
  QCOMPARE(editable->Edited, QList<vtkIdType>() << fixture.itemOf(model));
  // The item's own list leaves "Edit properties..." out: nothing to show.
  fixture.Logic->setAllowedViewContextMenuActionNamesForItem(fixture.itemOf(model), QStringList() << "CopyImageAction");
  // "Copy image" is allowed but was not visible for this item above, and "Edit properties..." is
  // now barred. With no visible action left the runner is not called, and the count stays at 1.
  display->InvokeEvent(vtkKSDL::DisplayNodeMenuEvent, eventData);
  QCOMPARE(runs, 1);
  // Invalid event data, and a node without item.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Menu event called with invalid event data"));
  display->InvokeEvent(vtkKSDL::DisplayNodeMenuEvent, nullptr);
  // Only the item goes. The model stays in the scene with its display node, which can therefore
  // still raise the event.
  fixture.Node->RemoveItem(fixture.itemOf(model), false, false);
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression(".*: Failed to find displayable node Liver in subject hierarchy"));
  display->InvokeEvent(vtkKSDL::DisplayNodeMenuEvent, eventData);
  QCOMPARE(runs, 1);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyPluginLogicTester::displayEventsHoldNoConnectionPerNode()
{
  qPluginLogicScene fixture;
  // A plug-in that edits models gives the menu an action to show.
  struct EditablePlugin : public qTypeSubjectHierarchyPlugin
  {
    EditablePlugin()
      : qTypeSubjectHierarchyPlugin("Editable", QStringList() << "vtkKSDLModelNode", 0.8)
    {
    }
    bool canEditProperties(vtkIdType) override { return true; }
  };
  QVERIFY(qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(new EditablePlugin));
  int runs = 0;
  fixture.Logic->setViewContextMenuRunner([&](QMenu*) { ++runs; });
  // Taken after the fixture is set up and before any model exists, so that only connections made
  // for the new nodes could change it.
  const int connectionsBefore = fixture.Logic->qvtkEventsObserver()->numberOfConnections();
  std::vector<vtkKSDLDisplayNode*> displays;
  for (int i = 0; i < 20; ++i)
  {
    vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(
      fixture.Scene->AddNewNodeByClass("vtkKSDLModelNode", QString("Model %1").arg(i).toStdString()));
    model->CreateDefaultDisplayNodes();
    // A second display node, added later, is watched too.
    vtkNew<vtkKSDLModelDisplayNode> second;
    // The scene gives the node its ID, so it has to be added before the model can refer to it by
    // that ID.
    fixture.Scene->AddNode(second);
    model->AddAndObserveDisplayNodeID(second->GetID());
    displays.push_back(model->GetDisplayNode());
    // The scene holds its own reference, so this pointer stays good after the vtkNew goes out of
    // scope at the end of the round.
    displays.push_back(second);
    QVERIFY(model->HasObserver(vtkKSDL::DisplayModifiedEvent));
  }
  // The nodes' display events reach the logic without a Qt connection
  // object per node.
  QCOMPARE(fixture.Logic->qvtkEventsObserver()->numberOfConnections(), connectionsBefore);
  vtkNew<vtkKSDLInteractionEventData> eventData;
  for (vtkKSDLDisplayNode* display : displays)
  {
    QVERIFY(display->HasObserver(vtkKSDL::DisplayNodeMenuEvent));
    // Observers alone would not prove much; raising the event on each display node shows that it
    // arrives.
    display->InvokeEvent(vtkKSDL::DisplayNodeMenuEvent, eventData);
  }
  // 20 models with 2 display nodes each give 40 openings. A node observed twice would push the
  // count above that. The cast is there because QCOMPARE needs equal types.
  QCOMPARE(runs, static_cast<int>(displays.size()));
}

//-----------------------------------------------------------------------------
int runPluginLogicTest(int argc, char** argv)
{
  // The menus are widgets, so the caller must have a QApplication in place. The result is 0 when
  // all tests pass, fit for use as an exit code.
  qTarnelSubjectHierarchyPluginLogicTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qTarnelSubjectHierarchyPluginLogicTest.moc"
