// Tests of the built-in plug-ins through the menus of a subject hierarchy
// tree view (recorded instead of shown): folders (creation, visibility,
// colour, colour of the branch, empty folders), opacity, 2D/3D visibility and
// showing in all views, clone, export (the properties given to the export
// dialog), expansion to a depth, and the hierarchy built from the folders of
// loaded files.

#include "qSubjectHierarchyPluginTestSupport.h"
#include "qTarnelSubjectHierarchyExportPlugin.h"
#include "qTarnelSubjectHierarchyFolderPlugin.h"

#include <ctkDoubleSlider.h>

#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLFolderDisplayNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLTextNode.h>
#include <vtkKSDLViewNode.h>

namespace
{
/// A plug-in logic scene shown in a recording tree view.
struct qMenuScene : public qPluginLogicScene
{
  // As a member of the derived struct the view is built after the base has set up handler, logic
  // and hierarchy node, and is destroyed before the base destructor detaches the scene, deletes
  // the logic and cleans up the handler. Moving it into the base or making it outlive the fixture
  // would change that order.
  qMenuRecordingTreeView View;
  qMenuScene()
  {
    // The menus are opened at positions taken from the visual rectangle of a row and from the
    // viewport height, so the view needs a real size and has to be shown before a test opens a
    // menu.
    this->View.resize(600, 400);
    this->View.setKSDLScene(this->Scene);
    this->View.show();
    // A view that is not exposed in time only gives a warning; the fixture is still built and the
    // test goes on.
    if (!QTest::qWaitForWindowExposed(&this->View))
    {
      qWarning("qMenuScene: the tree view was not shown");
    }
  }
  // Adds a model with a display node; its hierarchy item is not created here but comes from the
  // plug-in logic, which reacts to the node being added because the "Data" plug-in lists the model
  // class. A parent of 0 is the invalid item and leaves the new item where the logic has put it.
  vtkKSDLModelNode* addModel(const char* name, vtkIdType parent = 0)
  {
    vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(this->Scene->AddNewNodeByClass("vtkKSDLModelNode", name));
    model->CreateDefaultDisplayNodes();
    if (parent)
    {
      this->Node->SetItemParent(this->itemOf(model), parent);
    }
    return model;
  }
  // Looks the plug-in up in the handler at each call instead of keeping a pointer, since every
  // fixture starts with a fresh handler and so with new plug-ins. The cast gives null if the name
  // belongs to a plug-in of another class.
  qTarnelSubjectHierarchyFolderPlugin* folderPlugin() const
  {
    return qobject_cast<qTarnelSubjectHierarchyFolderPlugin*>(
      qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Folder"));
  }
  /// Selects the item and opens its menu.
  QMenu* itemMenu(vtkIdType itemID)
  {
    // The recording view calls the context menu handler directly, without the mouse press that
    // would select the row. The item is therefore made current first, as the actions triggered
    // afterwards work on the current item.
    this->View.setCurrentItem(itemID);
    return this->View.openItemMenu(itemID);
  }
  QMenu* visibilityMenu(vtkIdType itemID)
  {
    // Same order as in itemMenu: select first, then open. Only the column differs, and it decides
    // which set of actions the plug-ins offer.
    this->View.setCurrentItem(itemID);
    return this->View.openVisibilityMenu(itemID);
  }
  // Triggers an entry of the menu recorded last, sub-menus included, matching the full text. It
  // does not reopen the menu, so two calls in a row act on the same menu. A missing or invisible
  // entry gives false, which lets the caller's QVERIFY fail at the right place instead of using a
  // null action.
  bool trigger(const QString& text)
  {
    QAction* action = this->View.shownAction(text);
    if (!action)
    {
      return false;
    }
    action->trigger();
    return true;
  }
};
} // namespace

// Qt Test runs the private slots in the order of their declaration and feeds each slot ending in
// _data to the slot of the same name. Every test slot builds its own fixture, so no scene, handler
// or plug-in state passes from one to the next. As the class has Q_OBJECT in a source file, the
// moc file has to be included at the end.
class qTarnelSubjectHierarchyBuiltInPluginsTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void folderConfidence_data();
  void folderConfidence();
  void createFolders();
  void folderDisplayProperties();
  void folderDisplayNodeGetsNoItem();
  void opacity();
  void visibility2D3D();
  void showInAllViews();
  void cloneItems();
  void exportProperties();
  void expandToDepth();
  void parseLocalData_data();
  void parseLocalData();
  void parseLocalDataLeavesOthers();
};

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyBuiltInPluginsTester::folderConfidence_data()
{
  // An empty level stands for a plain item that has no level at all.
  QTest::addColumn<QString>("level");
  QTest::addColumn<double>("confidence");
  QTest::newRow("folder") << "Folder" << 1.0;
  // Half confidence is still enough to get the item here, because no other plug-in of the fixture
  // asks for more; the owner check in the test relies on that.
  QTest::newRow("patient") << "Patient" << 0.5;
  QTest::newRow("study") << "Study" << 0.5;
  QTest::newRow("virtual branch") << "VirtualBranch" << 0.0;
  QTest::newRow("data item") << "" << 0.0;
}

// Runs once per row and compares three answers for one item: the confidence, the owner that
// results from it and the icon. For the "patient" row these are 0.5, "Folder" and a null icon; for
// "virtual branch" they are 0.0, "Default" and a null icon.
void qTarnelSubjectHierarchyBuiltInPluginsTester::folderConfidence()
{
  QFETCH(QString, level);
  QFETCH(double, confidence);
  qPluginLogicScene fixture;
  qTarnelSubjectHierarchyFolderPlugin* folder = qobject_cast<qTarnelSubjectHierarchyFolderPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Folder"));
  QVERIFY(folder);
  const vtkIdType item = fixture.Node->CreateHierarchyItem(fixture.Node->GetSceneItemID(), "Item", level.toStdString());
  QCOMPARE(folder->canOwnSubjectHierarchyItem(item), confidence);
  // The scene item is refused in every row, whatever the level of the item under test.
  QCOMPARE(folder->canOwnSubjectHierarchyItem(fixture.Node->GetSceneItemID()), 0.0);
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(item), std::string(confidence > 0.0 ? "Folder" : "Default"));
  // The expected message has to be announced before the call that writes it. Qt Test also fails
  // the test if the message does not come, so this checks that item 0 is reported and not just
  // answered with 0.0.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Input item is invalid"));
  QCOMPARE(folder->canOwnSubjectHierarchyItem(0), 0.0);
  // Owning an item does not imply having an icon for it: patient and study items belong to the
  // folder plug-in here, yet only the level "Folder" gets an icon from it.
  QCOMPARE(folder->icon(item).isNull(), level != "Folder");
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyBuiltInPluginsTester::createFolders()
{
  qMenuScene fixture;
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = fixture.View.sortFilterProxyModel();
  // Starts with empty folders filtered out, so that finding the filter switched on further down
  // can only be the effect of creating a folder.
  proxy->setShowEmptyHierarchyItems(false);
  const vtkIdType sceneItem = fixture.Node->GetSceneItemID();
  // The scene menu creates folders named after "NewFolder".
  fixture.View.openItemMenu(sceneItem);
  QVERIFY(fixture.View.shownEntries().contains("Create new folder"));
  // Before a folder was made in this view "Show empty folders" is not offered.
  QVERIFY(!fixture.View.shownEntries().contains("Show empty folders"));
  // The spy is set up before the first trigger so that it counts the expand request of both new
  // folders.
  QSignalSpy expanded(fixture.folderPlugin(), SIGNAL(requestExpandItem(vtkIdType)));
  QVERIFY(fixture.trigger("Create new folder"));
  // The second trigger uses the menu already recorded. It shows how a taken name is handled: the
  // first folder is "NewFolder", the next "NewFolder_1".
  QVERIFY(fixture.trigger("Create new folder"));
  std::vector<vtkIdType> children;
  fixture.Node->GetItemChildren(sceneItem, children);
  QCOMPARE(children.size(), size_t(2));
  QCOMPARE(fixture.Node->GetItemName(children[0]), std::string("NewFolder"));
  QCOMPARE(fixture.Node->GetItemName(children[1]), std::string("NewFolder_1"));
  QVERIFY(fixture.Node->IsItemLevel(children[0], "Folder"));
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(children[0]), std::string("Folder"));
  QCOMPARE(expanded.count(), 2);
  // The view now shows empty folders, and offers the switch.
  QVERIFY(proxy->showEmptyHierarchyItems());
  QVERIFY(proxy->indexFromSubjectHierarchyItem(children[1]).isValid());
  fixture.View.openItemMenu(sceneItem);
  QAction* showEmpty = fixture.View.shownAction("Show empty folders");
  QVERIFY(showEmpty);
  QVERIFY(showEmpty->isChecked());
  // The action is checked, so triggering it unchecks it and turns the filter on. children[1] has
  // no children and loses its row, which shows as an invalid index in the proxy model.
  showEmpty->trigger();
  QVERIFY(!proxy->showEmptyHierarchyItems());
  QVERIFY(!proxy->indexFromSubjectHierarchyItem(children[1]).isValid());
  // Empty folders must be visible again before the next step, as the menu of an item is opened at
  // its row and a filtered item has none.
  proxy->setShowEmptyHierarchyItems(true);

  // A child folder from the item menu of a folder.
  QMenu* menu = fixture.itemMenu(children[0]);
  QVERIFY(menu);
  QVERIFY(fixture.View.shownEntries().contains("Create child folder"));
  QVERIFY(fixture.trigger("Create child folder"));
  std::vector<vtkIdType> grandChildren;
  // With the last argument true the whole branch is listed: the two folders at the top and the new
  // child make 3. The first entry is still the first top-level folder, which is why
  // grandChildren[0] can serve as the parent below.
  fixture.Node->GetItemChildren(fixture.Node->GetSceneItemID(), grandChildren, true);
  QCOMPARE(grandChildren.size(), size_t(3));
  // The suffix goes on counting over the scene and not per parent: the child is the first one in
  // its folder but is still called "NewFolder_2".
  const vtkIdType child = fixture.Node->GetItemChildWithName(grandChildren[0], "NewFolder_2");
  QVERIFY(child);
  QCOMPARE(fixture.Node->GetItemParent(child), grandChildren[0]);
  // A data item offers a child folder but not the branch colour.
  vtkKSDLModelNode* model = fixture.addModel("Liver");
  // The menu is opened again for the model, because the recorded entries belong to the item the
  // menu was opened for.
  fixture.itemMenu(fixture.itemOf(model));
  QVERIFY(fixture.View.shownEntries().contains("Create child folder"));
  // The branch colour is offered in the visibility menu of folders only.
  fixture.visibilityMenu(fixture.itemOf(model));
  QVERIFY(!fixture.View.shownAction("Apply color to all children"));
  fixture.visibilityMenu(grandChildren[0]);
  QVERIFY(fixture.View.shownAction("Apply color to all children"));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyBuiltInPluginsTester::folderDisplayProperties()
{
  qMenuScene fixture;
  qTarnelSubjectHierarchyFolderPlugin* plugin = fixture.folderPlugin();
  const vtkIdType folder = plugin->createFolderUnderItem(fixture.Node->GetSceneItemID());
  // No display node yet: visible, transparent black, branch colour off.
  QVERIFY(!plugin->displayNodeForItem(folder));
  QCOMPARE(plugin->getDisplayVisibility(folder), 1);
  // Filled by getDisplayColor. Without a display node the name comes from the item and both name
  // and colour are flagged as generated, while HasColor stays false because no colour was ever
  // set.
  qTarnelTerminologyMetadata metadata;
  QCOMPARE(plugin->getDisplayColor(folder, metadata), QColor(0, 0, 0, 0));
  QCOMPARE(metadata.Name, QString("NewFolder"));
  QVERIFY(metadata.HasName && metadata.HasNameAutoGenerated && metadata.HasColorAutoGenerated);
  QVERIFY(!metadata.HasColor && !metadata.HasTerminologyEntry);
  QVERIFY(!plugin->isApplyColorToBranchEnabledForItem(folder));
  // The same colour changes nothing.
  plugin->setDisplayColor(folder, QColor(0, 0, 0, 0), qTarnelTerminologyMetadata());
  // Asking for the colour the folder already reports must not create a display node as a side
  // effect; otherwise merely confirming a colour would add a node to the scene.
  QVERIFY(!plugin->displayNodeForItem(folder));

  // Hiding makes the folder display node; it hides what is below.
  vtkKSDLModelNode* model = fixture.addModel("Liver", folder);
  plugin->setDisplayVisibility(folder, 0);
  vtkKSDLFolderDisplayNode* display = vtkKSDLFolderDisplayNode::SafeDownCast(plugin->displayNodeForItem(folder));
  QVERIFY(display);
  QCOMPARE(display->GetScene(), fixture.Scene.GetPointer());
  QCOMPARE(display->GetName(), std::string("NewFolder"));
  QCOMPARE(plugin->getDisplayVisibility(folder), 0);
  // The model's own display node is not touched by hiding the folder. The hierarchy visibility is
  // worked out from the folders above the model, so it follows the folder in both directions.
  QVERIFY(!vtkKSDLFolderDisplayNode::GetHierarchyVisibility(model));
  // The folder keeps its name, level and owner.
  QVERIFY(fixture.Node->IsItemLevel(folder, "Folder"));
  QCOMPARE(fixture.Node->GetItemName(folder), std::string("NewFolder"));
  QCOMPARE(fixture.Node->GetItemOwnerPluginName(folder), std::string("Folder"));
  plugin->setDisplayVisibility(folder, 1);
  QVERIFY(vtkKSDLFolderDisplayNode::GetHierarchyVisibility(model));

  // A new colour also switches the branch colour on.
  plugin->setDisplayColor(folder, QColor(255, 0, 0), qTarnelTerminologyMetadata());
  QCOMPARE(plugin->getDisplayColor(folder), QColor(255, 0, 0));
  QVERIFY(plugin->isApplyColorToBranchEnabledForItem(folder));
  // With the branch colour on, the search upwards from the model finds the folder's display node
  // as the one that overrides its own.
  QCOMPARE(vtkKSDLFolderDisplayNode::GetOverridingHierarchyDisplayNode(model), display);
  // The folder's opacity reaches the model only while the branch flag is on: 0.5 here, and 1.0
  // again once the menu action has cleared the flag, although the folder's display node still
  // holds 0.5.
  display->SetOpacity(0.5);
  QCOMPARE(vtkKSDLFolderDisplayNode::GetHierarchyOpacity(model), 0.5);

  // "Apply color to all children" in the visibility menu shows and sets the flag.
  fixture.visibilityMenu(folder);
  QAction* apply = fixture.View.shownAction("Apply color to all children");
  QVERIFY(apply);
  // The check mark is read from the folder when the menu is opened; it is on because setting the
  // red colour above switched the flag on. Triggering the action therefore clears the flag.
  QVERIFY(apply->isChecked());
  apply->trigger();
  QVERIFY(!display->GetApplyDisplayPropertiesOnBranch());
  QVERIFY(!vtkKSDLFolderDisplayNode::GetOverridingHierarchyDisplayNode(model));
  QCOMPARE(vtkKSDLFolderDisplayNode::GetHierarchyOpacity(model), 1.0);

  // Setting the flag of a folder without display node makes it.
  const vtkIdType second = plugin->createFolderUnderItem(fixture.Node->GetSceneItemID());
  plugin->setApplyColorToBranchEnabledForItem(second, true);
  QVERIFY(plugin->isApplyColorToBranchEnabledForItem(second));
  // The role is answered for the current item.
  fixture.View.setCurrentItem(second);
  QCOMPARE(plugin->roleForPlugin(), QString("Folder"));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyBuiltInPluginsTester::folderDisplayNodeGetsNoItem()
{
  // No tree view is needed here, only the scene and the logic that decides which added nodes get
  // an item.
  qPluginLogicScene fixture;
  // Marked as a folder's display node: no item of its own.
  vtkNew<vtkKSDLFolderDisplayNode> marked;
  // The attribute is set before the node is added, so that it is already there when the scene
  // reports the new node to the plug-in logic. itemOf then returns 0, the invalid item.
  marked->SetAttribute("SubjectHierarchy.Folder", "1");
  fixture.Scene->AddNode(marked);
  QVERIFY(!fixture.itemOf(marked));
  // Not marked: an item like any other node, owned by the folder plug-in.
  vtkNew<vtkKSDLFolderDisplayNode> plain;
  plain->SetName("Loose");
  // Cleared so that being hidden from editors cannot be a reason for this node to go without an
  // item.
  plain->SetHideFromEditors(0);
  fixture.Scene->AddNode(plain);
  QVERIFY(fixture.itemOf(plain));
  QCOMPARE(fixture.Node->GetItemParent(fixture.itemOf(plain)), fixture.Node->GetSceneItemID());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyBuiltInPluginsTester::opacity()
{
  qMenuScene fixture;
  vtkKSDLModelNode* model = fixture.addModel("Liver");
  // A value other than the full opacity shows that opening the menu loads the slider from the
  // node. The check of the node after that makes sure that loading the slider does not write
  // anything back.
  model->GetDisplayNode()->SetOpacity(0.3);
  fixture.visibilityMenu(fixture.itemOf(model));
  QAction* opacity = fixture.View.shownAction("Opacity");
  QVERIFY(opacity);
  QVERIFY(opacity->menu());
  // The slider sits in the sub-menu of the "Opacity" action and is found by its type. The same
  // slider object serves whichever item the menu is opened for, so the pointer is used again for
  // the folder below.
  ctkDoubleSlider* slider = opacity->menu()->findChild<ctkDoubleSlider*>();
  QVERIFY(slider);
  QCOMPARE(slider->value(), 0.3);
  QCOMPARE(model->GetDisplayNode()->GetOpacity(), 0.3);
  slider->setValue(0.8);
  QCOMPARE(model->GetDisplayNode()->GetOpacity(), 0.8);

  // A volume has no opacity entry.
  vtkKSDLScalarVolumeNode* volume =
    vtkKSDLScalarVolumeNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Head"));
  // The "Data" plug-in of the fixture does not list volumes, so the item of the volume is created
  // by hand.
  const vtkIdType volumeItem = fixture.Node->CreateItem(fixture.Node->GetSceneItemID(), volume);
  fixture.visibilityMenu(volumeItem);
  QVERIFY(!fixture.View.shownAction("Opacity"));

  // A folder without display node shows 1 and makes its display node when moved.
  const vtkIdType folder = fixture.folderPlugin()->createFolderUnderItem(fixture.Node->GetSceneItemID());
  fixture.visibilityMenu(folder);
  QVERIFY(fixture.View.shownAction("Opacity"));
  // The slider stood at 0.8 from the model. Setting it to 1.0 for the folder is a change of value
  // too, but one made by opening the menu, so it must not create a display node; only the later
  // move to 0.4 does.
  QCOMPARE(slider->value(), 1.0);
  QVERIFY(!fixture.folderPlugin()->displayNodeForItem(folder));
  slider->setValue(0.4);
  vtkKSDLDisplayNode* folderDisplay = fixture.folderPlugin()->displayNodeForItem(folder);
  QVERIFY(folderDisplay);
  QCOMPARE(folderDisplay->GetOpacity(), 0.4);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyBuiltInPluginsTester::visibility2D3D()
{
  qMenuScene fixture;
  const vtkIdType folder = fixture.folderPlugin()->createFolderUnderItem(fixture.Node->GetSceneItemID());
  // An empty folder has no visibility entries of this plug-in.
  fixture.visibilityMenu(folder);
  QVERIFY(!fixture.View.shownAction("2D visibility"));
  QVERIFY(!fixture.View.shownAction("Show in all views"));

  vtkKSDLModelNode* shown = fixture.addModel("Shown", folder);
  vtkKSDLModelNode* hidden2D = fixture.addModel("Hidden2D", folder);
  // One model with 2D off in a branch where the other has it on gives the mixed state that the
  // check marks are tested with.
  hidden2D->GetDisplayNode()->SetVisibility2D(0);
  vtkKSDLScalarVolumeNode* volume =
    vtkKSDLScalarVolumeNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Head"));
  fixture.Node->CreateItem(folder, volume);
  volume->CreateDefaultDisplayNodes();
  fixture.visibilityMenu(folder);
  QAction* twoD = fixture.View.shownAction("2D visibility");
  QAction* threeD = fixture.View.shownAction("3D visibility");
  QVERIFY(twoD && threeD);
  // The mark stands for the whole branch: "Shown" is visible in 2D but "Hidden2D" is not, so the
  // action is unchecked and its first trigger switches 2D on instead of off.
  QVERIFY(!twoD->isChecked());
  QVERIFY(threeD->isChecked());
  // Nothing is restricted to a view: no "Show in all views".
  QVERIFY(!fixture.View.shownAction("Show in all views"));
  // Checking makes every displayable node of the branch visible in 2D, the volume too.
  twoD->trigger();
  QVERIFY(shown->GetDisplayNode()->GetVisibility2D());
  QVERIFY(hidden2D->GetDisplayNode()->GetVisibility2D());
  // The volume is only checked if it has a display node, so the test does not depend on one having
  // been made for it.
  if (volume->GetDisplayNode())
  {
    QVERIFY(volume->GetDisplayNode()->GetVisibility2D());
  }
  // This action started checked, so the trigger goes the other way and hides both models in 3D.
  threeD->trigger();
  QVERIFY(!shown->GetDisplayNode()->GetVisibility3D());
  QVERIFY(!hidden2D->GetDisplayNode()->GetVisibility3D());

  // Opening the menu makes the missing display nodes.
  vtkKSDLModelNode* bare = vtkKSDLModelNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLModelNode", "Bare"));
  fixture.Node->SetItemParent(fixture.itemOf(bare), folder);
  QVERIFY(!bare->GetDisplayNode());
  fixture.visibilityMenu(folder);
  QVERIFY(bare->GetDisplayNode());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyBuiltInPluginsTester::showInAllViews()
{
  qMenuScene fixture;
  vtkKSDLViewNode* view = vtkKSDLViewNode::SafeDownCast(fixture.Scene->AddNewNodeByClass("vtkKSDLViewNode", "1"));
  vtkKSDLModelNode* restricted = fixture.addModel("Restricted");
  // A list with at least one view limits the node to those views; an empty list means shown in
  // every view. That is why the test expects 0 entries after the action.
  restricted->GetDisplayNode()->AddViewNodeID(view->GetID());
  // Hidden as well as restricted, so that the action has two things to do: clear the view list and
  // turn the visibility on.
  restricted->GetDisplayNode()->SetVisibility(0);
  const vtkIdType item = fixture.itemOf(restricted);
  fixture.visibilityMenu(item);
  QVERIFY(fixture.trigger("Show in all views"));
  QCOMPARE(restricted->GetDisplayNode()->GetNumberOfViewNodeIDs(), 0);
  QVERIFY(restricted->GetDisplayNode()->GetVisibility());
  // Now shown everywhere: the entry is not offered.
  fixture.visibilityMenu(item);
  QVERIFY(!fixture.View.shownAction("Show in all views"));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyBuiltInPluginsTester::cloneItems()
{
  qMenuScene fixture;
  const vtkIdType folder = fixture.folderPlugin()->createFolderUnderItem(fixture.Node->GetSceneItemID());
  vtkKSDLModelNode* model = fixture.addModel("Liver", folder);
  // Three different components, so that the 0.4 looked for in the copy can only come from the
  // second one.
  model->GetDisplayNode()->SetColor(0.2, 0.4, 0.6);
  model->AddDefaultStorageNode("/data/liver.vtk");
  fixture.Node->SetItemAttribute(fixture.itemOf(model), "Note", "kept");
  qTarnelSubjectHierarchyAbstractPlugin* clonePlugin =
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("CloneNode");
  // Requests to refresh the filter are counted from before the menu is opened; cloning one item
  // must give exactly one.
  QSignalSpy invalidated(clonePlugin, SIGNAL(requestInvalidateFilter()));
  fixture.itemMenu(fixture.itemOf(model));
  QVERIFY(fixture.trigger("Clone"));
  QCOMPARE(invalidated.count(), 1);
  // The copy is looked for among the children of the same folder, which checks both its name, the
  // old one with " Copy" added, and its place.
  vtkIdType copyItem = fixture.Node->GetItemChildWithName(folder, "Liver Copy");
  QVERIFY(copyItem);
  vtkKSDLModelNode* copy = vtkKSDLModelNode::SafeDownCast(fixture.Node->GetItemDataNode(copyItem));
  QVERIFY(copy && copy != model);
  QCOMPARE(fixture.Node->GetItemAttribute(copyItem, "Note"), std::string("kept"));
  // Its own display node with the same look, its own storage node without a file yet.
  QVERIFY(copy->GetDisplayNode() && copy->GetDisplayNode() != model->GetDisplayNode());
  QCOMPARE(copy->GetDisplayNode()->GetColor()[1], 0.4);
  QVERIFY(copy->GetStorageNode() && copy->GetStorageNode() != model->GetStorageNode());
  // The copy has a storage node but no file name, so it is not tied to the file of the original,
  // whose own name must stay unchanged.
  QVERIFY(!copy->GetStorageNode()->GetFileName());
  QCOMPARE(QString(model->GetStorageNode()->GetFileName()), QString("/data/liver.vtk"));
  // A folder is cloned too, without its children.
  fixture.itemMenu(folder);
  QVERIFY(fixture.trigger("Clone"));
  const vtkIdType folderCopy = fixture.Node->GetItemChildWithName(fixture.Node->GetSceneItemID(), "NewFolder Copy");
  QVERIFY(folderCopy);
  QVERIFY(fixture.Node->IsItemLevel(folderCopy, "Folder"));
  QCOMPARE(fixture.Node->GetNumberOfItemChildren(folderCopy), 0);
  // Virtual children (the segments of a segmentation) and the scene offer no clone.
  const vtkIdType parent = fixture.Node->CreateHierarchyItem(fixture.Node->GetSceneItemID(), "Segmentation", "");
  // The attribute on the parent is what makes its children virtual; the segment item itself
  // carries no mark.
  fixture.Node->SetItemAttribute(parent, "VirtualBranch", "1");
  const vtkIdType segment = fixture.Node->CreateHierarchyItem(parent, "Segment", "");
  fixture.itemMenu(segment);
  QVERIFY(!fixture.View.shownAction("Clone"));
  QVERIFY(!fixture.View.shownAction("Export to file..."));
  fixture.View.openItemMenu(fixture.Node->GetSceneItemID());
  QVERIFY(!fixture.View.shownAction("Clone"));
  // The name in the handler, "CloneNode", is shorter than the class name. QCOMPARE compares the
  // text of two C strings and not their addresses.
  QCOMPARE(qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("CloneNode")->metaObject()->className(),
    "qTarnelSubjectHierarchyCloneNodePlugin");
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyBuiltInPluginsTester::exportProperties()
{
  qMenuScene fixture;
  QList<QVariantMap> opened;
  // Takes the place of the dialog and stores what it would have been given. The opener is static
  // and the lambda refers to the local list, so it has to be reset before the test ends.
  qTarnelSubjectHierarchyExportPlugin::setDialogOpener([&](const QVariantMap& properties) { opened << properties; });
  qTarnelSubjectHierarchyFolderPlugin* folders = fixture.folderPlugin();
  // F holds A, which holds a volume; F also holds a model directly.
  const vtkIdType f = folders->createFolderUnderItem(fixture.Node->GetSceneItemID());
  fixture.Node->SetItemName(f, "F");
  const vtkIdType a = folders->createFolderUnderItem(f);
  fixture.Node->SetItemName(a, "A");
  vtkKSDLModelNode* direct = fixture.addModel("Direct", f);
  vtkKSDLModelNode* deep = fixture.addModel("Deep", a);
  fixture.itemMenu(f);
  QVERIFY(fixture.trigger("Export to file..."));
  QCOMPARE(opened.size(), 1);
  QVariantMap properties = opened.last();
  // A folder has no storable node of its own, so only its children are passed.
  QVERIFY(!properties.contains("selectedNodeID"));
  QCOMPARE(properties["childIdsNonrecursive"].toStringList(), QStringList() << direct->GetID());
  QStringList recursive = properties["childIdsRecursive"].toStringList();
  // Both lists are sorted because only their contents are checked, not the order in which the
  // branch is walked.
  recursive.sort();
  QStringList expectedRecursive = QStringList() << direct->GetID() << deep->GetID();
  expectedRecursive.sort();
  QCOMPARE(recursive, expectedRecursive);
  QVariantHash paths = properties["nodeIdToSubjectHierarchyPath"].toHash();
  // The path runs from the innermost folder outwards and includes the folder the export was
  // started from: "Deep" lies in A, which lies in F, so it gets A, F, and "Direct" gets F alone.
  QCOMPARE(paths[deep->GetID()].toStringList(), QStringList() << "A"
                                                              << "F");
  QCOMPARE(paths[direct->GetID()].toStringList(), QStringList() << "F");

  // A storable node without children: itself with an empty path.
  fixture.itemMenu(fixture.itemOf(deep));
  QVERIFY(fixture.trigger("Export to file..."));
  properties = opened.last();
  // With a single storable node the keys are the reverse of the folder case: the selected node is
  // given and both child lists are left out.
  QCOMPARE(properties["selectedNodeID"].toString(), QString(deep->GetID()));
  QVERIFY(!properties.contains("childIdsNonrecursive"));
  QVERIFY(!properties.contains("childIdsRecursive"));
  paths = properties["nodeIdToSubjectHierarchyPath"].toHash();
  QCOMPARE(paths.size(), 1);
  QVERIFY(paths[deep->GetID()].toStringList().isEmpty());

  // A folder without storable nodes passes only an empty path map.
  const vtkIdType empty = folders->createFolderUnderItem(fixture.Node->GetSceneItemID());
  // The inner folder is needed for the entry to appear: a folder with a child offers the export
  // even if nothing below can be stored, while one without children, like the leaf further down,
  // does not.
  folders->createFolderUnderItem(empty);
  fixture.itemMenu(empty);
  QVERIFY(fixture.trigger("Export to file..."));
  properties = opened.last();
  QCOMPARE(properties.keys(), QStringList() << "nodeIdToSubjectHierarchyPath");
  QVERIFY(properties["nodeIdToSubjectHierarchyPath"].toHash().isEmpty());
  // An item without storable node or children offers no export.
  const vtkIdType leaf = folders->createFolderUnderItem(fixture.Node->GetSceneItemID());
  fixture.itemMenu(leaf);
  QVERIFY(!fixture.View.shownAction("Export to file..."));
  // The scene offers it while the hierarchy is not empty.
  fixture.View.openItemMenu(fixture.Node->GetSceneItemID());
  QVERIFY(fixture.View.shownAction("Export to file..."));
  // Drops the lambda before the list it refers to goes out of scope.
  qTarnelSubjectHierarchyExportPlugin::setDialogOpener(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyBuiltInPluginsTester::expandToDepth()
{
  qMenuScene fixture;
  qTarnelSubjectHierarchyFolderPlugin* folders = fixture.folderPlugin();
  vtkIdType parent = fixture.Node->GetSceneItemID();
  QList<vtkIdType> chain;
  // Builds a chain in which each folder lies in the one before it, so the index in the list is
  // also the depth: chain[0] is at the top and chain[4] four levels below it.
  for (int i = 0; i < 5; ++i)
  {
    parent = folders->createFolderUnderItem(parent);
    chain << parent;
  }
  // Creating a folder asks the view to expand it, so everything is collapsed first; what is open
  // afterwards is the work of the action.
  fixture.View.collapseAll();
  // The entry is in the scene menu only.
  fixture.itemMenu(chain.first());
  QVERIFY(!fixture.View.shownAction("Expand tree to level..."));
  fixture.View.openItemMenu(fixture.Node->GetSceneItemID());
  QVERIFY(fixture.View.shownAction("Expand tree to level..."));
  // The depths are entries of a sub-menu, which the search for the text also goes through.
  QVERIFY(fixture.trigger("3"));
  qKSDLSortFilterSubjectHierarchyProxyModel* proxy = fixture.View.sortFilterProxyModel();
  // The rows of depth 0 to 3 below the root are expanded, the deeper ones not.
  QVERIFY(fixture.View.isExpanded(proxy->indexFromSubjectHierarchyItem(chain[0])));
  QVERIFY(fixture.View.isExpanded(proxy->indexFromSubjectHierarchyItem(chain[3])));
  QVERIFY(!fixture.View.isExpanded(proxy->indexFromSubjectHierarchyItem(chain[4])));
  // Without a current tree view nothing happens.
  qTarnelSubjectHierarchyPluginHandler::instance()->setCurrentTreeView(nullptr);
  // Collapsed again, so that a row found open at the end would show that the plug-in had still
  // reached the view.
  fixture.View.collapseAll();
  // The slot is called by name because the handler returns the plug-in as its base class.
  QMetaObject::invokeMethod(qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("ExpandToDepth"),
    "expandToDepthFromContextMenu");
  QVERIFY(!fixture.View.isExpanded(proxy->indexFromSubjectHierarchyItem(chain[0])));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyBuiltInPluginsTester::parseLocalData_data()
{
  QTest::addColumn<QStringList>("files");
  // Per file, the names of the folders it ends up in, outermost first ("" for the scene).
  QTest::addColumn<QStringList>("places");
  // In the order of the requests, as the lists are compared entry by entry: a parent comes before
  // its children and a shared folder is named once.
  QTest::addColumn<QStringList>("expandedFolders");
  // The directories shared by every file are dropped: both paths begin with /data, so only study1
  // and study2 become folders.
  QTest::newRow("two studies") << (QStringList() << "/data/study1/a.nrrd"
                                                 << "/data/study2/b.nrrd")
                               << (QStringList() << "study1"
                                                 << "study2")
                               << (QStringList() << "study1"
                                                 << "study2");
  // Here only /d is shared by the three files. The folder p is made for the first file and used
  // again for the second, so it appears once in the expanded folders.
  QTest::newRow("nested") << (QStringList() << "/d/p/s1/a.nrrd"
                                            << "/d/p/s2/b.nrrd"
                                            << "/d/q/c.nrrd")
                          << (QStringList() << "p/s1"
                                            << "p/s2"
                                            << "q")
                          << (QStringList() << "p"
                                            << "s1"
                                            << "s2"
                                            << "q");
  // With one file nothing sets its path apart from others, so no folder is made and the model
  // stays at the scene.
  QTest::newRow("one file") << (QStringList() << "/data/only/a.nrrd") << (QStringList() << "") << QStringList();
  // Two nodes read from one file share the whole path, so no directory is left to make a folder
  // from, just as with a single file.
  QTest::newRow("same file twice") << (QStringList() << "/data/x/a.nrrd"
                                                     << "/data/x/a.nrrd")
                                   << (QStringList() << ""
                                                     << "")
                                   << QStringList();
}

// Gives one model to each path of the row, runs the action from the scene menu and then compares
// where each model ended up and which folders were asked to expand.
void qTarnelSubjectHierarchyBuiltInPluginsTester::parseLocalData()
{
  QFETCH(QStringList, files);
  QFETCH(QStringList, places);
  QFETCH(QStringList, expandedFolders);
  qMenuScene fixture;
  QList<vtkKSDLModelNode*> models;
  for (int i = 0; i < files.size(); ++i)
  {
    vtkKSDLModelNode* model = fixture.addModel(QString("model%1").arg(i).toUtf8().constData());
    model->AddDefaultStorageNode(files[i].toUtf8().constData());
    models << model;
  }
  QStringList expandedNames;
  // The name is looked up while the signal is being handled, so a folder needs its final name
  // before its expansion is requested.
  connect(qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("ParseLocalData"),
    &qTarnelSubjectHierarchyAbstractPlugin::requestExpandItem,
    [&](vtkIdType itemID) { expandedNames << QString::fromStdString(fixture.Node->GetItemName(itemID)); });
  // True for the rows "one file" and "same file twice". The warning is announced only for them,
  // since an announced message that never comes fails the test as well.
  if (files.size() < 2 || files[0] == files[1])
  {
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*: Too shallow file path found!"));
  }
  fixture.View.openItemMenu(fixture.Node->GetSceneItemID());
  QVERIFY(fixture.trigger("Create hierarchy from loaded directory structure"));
  for (int i = 0; i < models.size(); ++i)
  {
    QStringList chain;
    // Climbs from the model to the scene, which is not part of the chain. Prepending puts the
    // outermost folder first: for the first nested file s1 is found, then p, giving "p/s1". A
    // model directly below the scene gives an empty text.
    for (vtkIdType parent = fixture.Node->GetItemParent(fixture.itemOf(models[i]));
         parent && parent != fixture.Node->GetSceneItemID(); parent = fixture.Node->GetItemParent(parent))
    {
      chain.prepend(QString::fromStdString(fixture.Node->GetItemName(parent)));
      QVERIFY(fixture.Node->IsItemLevel(parent, "Folder"));
    }
    QCOMPARE(chain.join("/"), places[i]);
  }
  QCOMPARE(expandedNames, expandedFolders);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyBuiltInPluginsTester::parseLocalDataLeavesOthers()
{
  qMenuScene fixture;
  qTarnelSubjectHierarchyFolderPlugin* folders = fixture.folderPlugin();
  // An existing top-level folder named like a directory is reused.
  const vtkIdType existing = folders->createFolderUnderItem(fixture.Node->GetSceneItemID());
  // Renamed after its creation, because a new folder gets a generated name.
  fixture.Node->SetItemName(existing, "study1");
  vtkKSDLModelNode* a = fixture.addModel("a");
  a->AddDefaultStorageNode("/data/study1/a.nrrd");
  vtkKSDLModelNode* b = fixture.addModel("b");
  b->AddDefaultStorageNode("/data/study2/b.nrrd");
  // Already in a folder, hidden from editors, without storage node, a file series: left alone.
  const vtkIdType placed = folders->createFolderUnderItem(fixture.Node->GetSceneItemID());
  vtkKSDLModelNode* inFolder = fixture.addModel("inFolder", placed);
  // The path lies outside /data on purpose. If it were counted, the files would share only the
  // root and "a" would end up below a folder "data" and not directly in the existing "study1".
  inFolder->AddDefaultStorageNode("/elsewhere/c.nrrd");
  vtkKSDLModelNode* noStorage = fixture.addModel("noStorage");
  vtkKSDLModelNode* series = fixture.addModel("series");
  series->AddDefaultStorageNode("/data/series/s1.nrrd");
  // The second file name is what turns the storage node into that of a series.
  series->GetStorageNode()->AddFileName("/data/series/s2.nrrd");
  qTarnelSubjectHierarchyAbstractPlugin* plugin =
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("ParseLocalData");
  // The call gives false if there is no slot of that name, so a renamed slot fails here and not in
  // the checks below.
  QVERIFY(QMetaObject::invokeMethod(plugin, "createHierarchyFromLoadedDirectoryStructure"));
  QCOMPARE(fixture.Node->GetItemParent(fixture.itemOf(a)), existing);
  const vtkIdType study2 = fixture.Node->GetItemParent(fixture.itemOf(b));
  QCOMPARE(fixture.Node->GetItemName(study2), std::string("study2"));
  QCOMPARE(fixture.Node->GetItemParent(fixture.itemOf(inFolder)), placed);
  QCOMPARE(fixture.Node->GetItemParent(fixture.itemOf(noStorage)), fixture.Node->GetSceneItemID());
  QCOMPARE(fixture.Node->GetItemParent(fixture.itemOf(series)), fixture.Node->GetSceneItemID());
  // Only one "study1" at the top.
  std::vector<vtkIdType> top;
  fixture.Node->GetItemChildren(fixture.Node->GetSceneItemID(), top);
  int study1 = 0;
  for (vtkIdType item : top)
  {
    // Counted by name, because the parent of "a" alone would not reveal a second "study1" created
    // beside the one that was reused.
    study1 += fixture.Node->GetItemName(item) == "study1" ? 1 : 0;
  }
  QCOMPARE(study1, 1);
}

//-----------------------------------------------------------------------------
int runBuiltInPluginsTest(int argc, char** argv)
{
  // The tests create widgets, so the caller must have set up a QApplication before this point. The
  // result of qExec is 0 if every test passed and can be used as the exit code.
  qTarnelSubjectHierarchyBuiltInPluginsTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qTarnelSubjectHierarchyBuiltInPluginsTest.moc"
