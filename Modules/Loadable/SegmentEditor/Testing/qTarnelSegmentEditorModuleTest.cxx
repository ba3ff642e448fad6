// Tests of the Segment Editor module loaded as a plug-in, with the modules it
// needs, into a running application: the effects in its panel, the scene's
// parameter node, the nodes chosen on entering, leaving the panel, and the
// Segmentations panel's Edit button landing in it.

#include <qKSDLNodeComboBox.h>
#include <qKSDLSegmentEditorWidget.h>
#include <qKSDLSegmentsTableView.h>
#include <qKSDLWidget.h>

#include <qTarnelSegmentEditorAbstractEffect.h>
#include <qTarnelSegmentEditorEffectFactory.h>

#include <qTarnelAbstractModule.h>
#include <qTarnelAbstractModuleWidget.h>
#include <qTarnelApplication.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentEditorNode.h>
#include <vtkKSDLSegmentationNode.h>

#include <vtkSegment.h>
#include <vtkSegmentation.h>

#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace
{
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

vtkKSDLScene* scene()
{
  return app()->ksdlScene();
}

// Take adopts the reference that comes with the returned collection, so it is released when the
// function ends.
int countNodes(const char* className)
{
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(scene()->GetNodesByClass(className));
  return nodes->GetNumberOfItems();
}

/// A volume of 20 x 20 x 10 voxels with an image.
vtkKSDLScalarVolumeNode* addVolume(const char* name)
{
  vtkKSDLScalarVolumeNode* volume =
    vtkKSDLScalarVolumeNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", name));
  // The scalars are allocated but not given values; the tests need a volume that has an image,
  // whatever it shows.
  vtkNew<vtkImageData> image;
  image->SetDimensions(20, 20, 10);
  image->AllocateScalars(VTK_SHORT, 1);
  volume->SetAndObserveImageData(image);
  return volume;
}
} // namespace

// QtTest calls the private slots in the order of their declaration: initTestCase once, then init
// and cleanup around each test. The tests share one application, scene, panel and editor, so each
// one relies on init for an empty scene and on cleanup for a panel that has been left.
class qTarnelSegmentEditorModuleTest : public QObject
{
  Q_OBJECT

  qTarnelAbstractModule* module() const
  {
    return qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("SegmentEditor"));
  }
  // Looked up anew on each call and null while the module is not loaded, which initTestCase turns
  // into a failure before a test can use it.
  qTarnelAbstractModuleWidget* panel() const
  {
    return this->module() ? dynamic_cast<qTarnelAbstractModuleWidget*>(this->module()->widgetRepresentation())
                          : nullptr;
  }
  // Found by its type among the children of the panel, so the tests work with the editor the user
  // would see.
  qKSDLSegmentEditorWidget* editor() const
  {
    return this->panel() ? this->panel()->findChild<qKSDLSegmentEditorWidget*>() : nullptr;
  }

private slots:
  void initTestCase();
  void init();
  void cleanup();
  void description();
  void effectsInPanel();
  void parameterNode();
  void enterChoosesNodes();
  void enterKeepsChosenNodes();
  void exitDeactivatesEffect();
  void editedNode();
  void editFromSegmentations();
};

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleTest::initTestCase()
{
  // A failure in this function makes QtTest skip the tests, which use the module, panel and editor
  // without testing them again.
  QVERIFY(app());
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  // The steps depend on each other: the factory and the search paths have to be known before
  // modules are registered, and modules are registered before they are instantiated and loaded.
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  // The Segment Editor depends on this module, so its absence is reported first and by itself.
  QVERIFY(app()->moduleManager()->module("Segmentations"));
  QVERIFY(this->module());
  QVERIFY(this->panel());
  QVERIFY(this->editor());
}

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleTest::init()
{
  // With false the singleton nodes stay, so the editor keeps its parameter node from one test to
  // the next; parameterNode checks this.
  scene()->Clear(false);
}

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleTest::cleanup()
{
  // QtTest calls cleanup after a failed test too. A failed check returns from the test at once, so
  // a panel it had entered is left here, and tests that pass may end without calling exit.
  if (this->panel()->isEntered())
  {
    this->panel()->exit();
  }
}

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleTest::description()
{
  qTarnelAbstractModule* module = this->module();
  QCOMPARE(module->title(), QString("Segment Editor"));
  // Expects a list with one empty string, which is not the same as an empty list.
  QCOMPARE(module->categories(), QStringList() << QString());
  QCOMPARE(module->dependencies(), QStringList() << "Segmentations");
  QVERIFY(module->associatedNodeTypes().contains("vtkKSDLSegmentationNode"));
  QVERIFY(!module->icon().isNull());
  QVERIFY(module->helpText().contains("Paint"));
  QCOMPARE(this->panel()->objectName(), QString("SegmentEditorModuleWidget"));
  // The panel has to be connected to the application's scene, which the other tests fill.
  QCOMPARE(this->panel()->ksdlScene(), scene());
}

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleTest::effectsInPanel()
{
  // The Segmentations module registered the built-in effects at start-up.
  QStringList registered;
  for (qTarnelSegmentEditorAbstractEffect* effect : qTarnelSegmentEditorEffectFactory::instance()->registeredEffects())
  {
    registered << effect->name();
  }
  // Only the first three names and their order are compared, so effects registered after them do
  // not break the test.
  QCOMPARE(registered.mid(0, 3), QStringList() << "Paint"
                                               << "Erase"
                                               << "Scissors");
  // The panel's editor holds copies of them, not the prototypes, with one
  // button each.
  QCOMPARE(this->editor()->availableEffectNames().mid(0, 3), QStringList() << "Paint"
                                                                           << "Erase"
                                                                           << "Scissors");
  // Each name serves three times: to find the effect, to find its button by object name, and as
  // the message that tells which effect failed.
  for (const char* name : { "Paint", "Erase", "Scissors" })
  {
    qTarnelSegmentEditorAbstractEffect* effect = this->editor()->effectByName(name);
    QVERIFY2(effect, name);
    // Compares pointers: an effect with the right name that is the registered object itself would
    // fail here.
    QVERIFY(!qTarnelSegmentEditorEffectFactory::instance()->registeredEffects().contains(effect));
    QToolButton* button = this->editor()->findChild<QToolButton*>(name);
    QVERIFY2(button, name);
    QVERIFY(button->isCheckable());
  }
  QVERIFY(this->editor()->findChild<QToolButton*>("NULL"));
}

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleTest::parameterNode()
{
  // The editor is bound to the scene's singleton, made by the panel.
  vtkKSDLSegmentEditorNode* node = this->editor()->ksdlSegmentEditorNode();
  // Has to hold before the next lines read the tag and the identifier through the pointer.
  QVERIFY(node);
  QCOMPARE(QString(node->GetSingletonTag()), QString("SegmentEditor"));
  QCOMPARE(scene()->GetNodeByID(node->GetID()), static_cast<vtkKSDLNode*>(node));
  QCOMPARE(countNodes("vtkKSDLSegmentEditorNode"), 1);
  // Calls the method by name through the meta-object system, as code without the panel's class
  // would. It has to succeed and give the node that the editor holds.
  QCOMPARE(QMetaObject::invokeMethod(this->panel(), "parameterNode", Q_RETURN_ARG(vtkKSDLSegmentEditorNode*, node)),
    true);
  QCOMPARE(node, this->editor()->ksdlSegmentEditorNode());

  // Closing the scene keeps one parameter node, still the editor's.
  scene()->Clear(false);
  // One node, neither none nor two: a scene that dropped the singleton or a panel that added
  // another would both show here.
  QCOMPARE(countNodes("vtkKSDLSegmentEditorNode"), 1);
  // Asked from the editor again instead of using the earlier pointer, as that would not show which
  // node the editor holds after the scene was closed.
  QVERIFY(this->editor()->ksdlSegmentEditorNode());
  QVERIFY(scene()->GetNodeByID(this->editor()->ksdlSegmentEditorNode()->GetID()));

  // Removed by a script: entering the panel makes a new one.
  scene()->RemoveNode(this->editor()->ksdlSegmentEditorNode());
  // Shows that nothing replaces the node at the moment of its removal, so the one counted after
  // enter was made by entering.
  QCOMPARE(countNodes("vtkKSDLSegmentEditorNode"), 0);
  this->panel()->enter();
  QCOMPARE(countNodes("vtkKSDLSegmentEditorNode"), 1);
  QVERIFY(this->editor()->ksdlSegmentEditorNode());
  QVERIFY(scene()->GetNodeByID(this->editor()->ksdlSegmentEditorNode()->GetID()));
}

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleTest::enterChoosesNodes()
{
  // Nothing to segment: no segmentation is made.
  this->panel()->enter();
  // The scene has no volume at this point, and entering must not leave an empty segmentation
  // behind.
  QCOMPARE(countNodes("vtkKSDLSegmentationNode"), 0);
  QVERIFY(!this->editor()->segmentationNode());
  // Left again so that the next enter is a real one, now with volumes in the scene.
  this->panel()->exit();

  // Added before the volume on purpose for the check below: a panel that simply took the first
  // volume node of the scene would pick the label map. The cast works because a label map is a
  // scalar volume too.
  vtkKSDLScalarVolumeNode* label =
    vtkKSDLScalarVolumeNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLLabelMapVolumeNode", "Labels"));
  QVERIFY(label);
  vtkKSDLScalarVolumeNode* volume = addVolume("Head");
  this->panel()->enter();
  // The scene had no segmentation, so the one found was made by entering, and it has to come with
  // a display node.
  QCOMPARE(countNodes("vtkKSDLSegmentationNode"), 1);
  vtkKSDLSegmentationNode* segmentation = vtkKSDLSegmentationNode::SafeDownCast(this->editor()->segmentationNode());
  QVERIFY(segmentation);
  QVERIFY(segmentation->GetDisplayNode());
  // The volume, not the label map, is the source volume.
  QCOMPARE(this->editor()->sourceVolumeNode(), static_cast<vtkKSDLNode*>(volume));
  // The choice has to reach the parameter node as well, not just the editor widget.
  QCOMPARE(this->editor()->ksdlSegmentEditorNode()->GetSegmentationNode(), segmentation);
  this->panel()->exit();

  // Entering again makes no second segmentation.
  this->panel()->enter();
  QCOMPARE(countNodes("vtkKSDLSegmentationNode"), 1);
  // The same node as before, so the second visit neither added nor replaced one.
  QCOMPARE(this->editor()->segmentationNode(), static_cast<vtkKSDLNode*>(segmentation));
}

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleTest::enterKeepsChosenNodes()
{
  // Serves as the wrong answer: the second volume is the one chosen, so a panel that picks the
  // first volume on entering fails the last check.
  addVolume("First");
  vtkKSDLScalarVolumeNode* second = addVolume("Second");
  vtkKSDLSegmentationNode* existing =
    vtkKSDLSegmentationNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLSegmentationNode", "Existing"));
  existing->CreateDefaultDisplayNodes();
  // Both nodes are chosen while the panel is not entered, so enter finds them already set and has
  // to leave them alone.
  this->editor()->setSegmentationNode(existing);
  this->editor()->setSourceVolumeNode(second);
  this->panel()->enter();
  // Still only the existing segmentation; a second one would mean that enter ignored the choice.
  QCOMPARE(countNodes("vtkKSDLSegmentationNode"), 1);
  QCOMPARE(this->editor()->segmentationNode(), static_cast<vtkKSDLNode*>(existing));
  QCOMPARE(this->editor()->sourceVolumeNode(), static_cast<vtkKSDLNode*>(second));
}

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleTest::exitDeactivatesEffect()
{
  addVolume("Head");
  this->panel()->enter();
  // Entering with a volume in the scene makes the segmentation that the effect is then activated
  // on.
  QVERIFY(this->editor()->segmentationNode());
  this->editor()->setActiveEffectByName("Paint");
  // Makes sure that the effect was active, since the check after exit would otherwise pass without
  // exit having done anything.
  QVERIFY(this->editor()->activeEffect());
  QCOMPARE(this->editor()->activeEffect()->name(), QString("Paint"));
  this->panel()->exit();
  QVERIFY(!this->editor()->activeEffect());
  QVERIFY(!this->panel()->isEntered());
  // The name in the parameter node has to be cleared along with the editor's active effect. A null
  // and an empty name both count as cleared, as QString compares them as equal.
  QCOMPARE(QString(this->editor()->ksdlSegmentEditorNode()->GetActiveEffectName()), QString());
}

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleTest::editedNode()
{
  vtkKSDLSegmentationNode* segmentation =
    vtkKSDLSegmentationNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLSegmentationNode", "Edited"));
  segmentation->CreateDefaultDisplayNodes();
  // The identifier is taken from the return value, not assumed to be the one asked for.
  const std::string second = segmentation->GetSegmentation()->AddEmptySegment("second", "Second");
  segmentation->GetSegmentation()->AddEmptySegment("third", "Third");
  vtkKSDLScalarVolumeNode* volume = addVolume("Head");

  // Three levels are expected: exactly 0 for a volume, more than 0 but less than 0.5 for a
  // segmentation, and more than 0.5 for the editor's own parameter node.
  QCOMPARE(this->panel()->nodeEditable(volume), 0.0);
  QVERIFY(this->panel()->nodeEditable(segmentation) > 0.0);
  QVERIFY(this->panel()->nodeEditable(segmentation) < 0.5);
  QVERIFY(this->panel()->nodeEditable(this->editor()->ksdlSegmentEditorNode()) > 0.5);

  // A refused node comes first, so the accepted one below is what sets the editor's state.
  QVERIFY(!this->panel()->setEditedNode(volume));
  // The panel is not entered in this test, so the segmentation and the segment have to reach the
  // editor even then.
  QVERIFY(this->panel()->setEditedNode(segmentation, "SegmentID", QString::fromStdString(second)));
  QCOMPARE(this->editor()->segmentationNode(), static_cast<vtkKSDLNode*>(segmentation));
  QCOMPARE(this->editor()->currentSegmentID(), QString::fromStdString(second));
}

//-----------------------------------------------------------------------------
void qTarnelSegmentEditorModuleTest::editFromSegmentations()
{
  vtkKSDLSegmentationNode* segmentation =
    vtkKSDLSegmentationNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLSegmentationNode", "Liver"));
  segmentation->CreateDefaultDisplayNodes();
  segmentation->GetSegmentation()->AddEmptySegment("a", "A");
  // The second of two segments, so an editor that just selected the first one would fail the last
  // check.
  const std::string b = segmentation->GetSegmentation()->AddEmptySegment("b", "B");

  qTarnelAbstractCoreModule* segmentations = app()->moduleManager()->module("Segmentations");
  qTarnelAbstractModuleWidget* segmentationsPanel =
    dynamic_cast<qTarnelAbstractModuleWidget*>(segmentations->widgetRepresentation());
  QVERIFY(segmentationsPanel);
  segmentationsPanel->enter();
  // Selects the segment in the Segmentations panel, which the Edit button is then expected to pass
  // on.
  QVERIFY(segmentationsPanel->setEditedNode(segmentation, "SegmentID", QString::fromStdString(b)));
  QAbstractButton* edit = segmentationsPanel->findChild<QAbstractButton*>("toolButton_Edit");
  QVERIFY(edit);
  // A click on a disabled button does nothing, so this check separates a disabled button from one
  // that leads nowhere.
  QVERIFY(edit->isEnabled());
  // click runs the connected slots before it returns, so the result can be checked without
  // waiting.
  edit->click();
  // Left by hand, because cleanup only leaves the Segment Editor's panel.
  segmentationsPanel->exit();

  qKSDLNodeComboBox* selector = this->editor()->findChild<qKSDLNodeComboBox*>("SegmentationNodeComboBox");
  QVERIFY(selector);
  // The selector that the user sees and the editor's own state are checked separately, as one
  // could change without the other.
  QCOMPARE(selector->currentNode(), static_cast<vtkKSDLNode*>(segmentation));
  QCOMPARE(this->editor()->segmentationNode(), static_cast<vtkKSDLNode*>(segmentation));
  // Exactly one segment may be selected, and it has to be the one chosen in the other panel.
  QCOMPARE(this->editor()->findChild<qKSDLSegmentsTableView*>("SegmentsTableView")->selectedSegmentIDs(),
    QStringList() << QString::fromStdString(b));
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared first, so the directory is removed only after the application has been destroyed.
  QTemporaryDir home;
  // Settings, caches and temporary files are directed into that directory, away from the user's
  // own. This has to happen before the application is made, because paths are worked out from the
  // environment.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  // The build has to define this macro as the path of the home directory that the modules are
  // searched from.
  qputenv("TARNEL_HOME", TARNEL_SEGMENTEDITOR_FIXTURE_HOME);
  // QSettings derives its location from these two names, so they are set before the application is
  // made.
  QCoreApplication::setOrganizationName("TarnelSegmentEditorTest");
  QCoreApplication::setApplicationName("TarnelSegmentEditorTest");
  qKSDLWidget::preInitializeApplication();
  // The application gets its own arguments, while those of the command line go to QtTest alone;
  // neither has to understand the other's options.
  char program[] = "qTarnelSegmentEditorModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  // Counts the three arguments without the closing null pointer. Qt keeps a reference to the count
  // and the array, so both are declared before the application and outlive it.
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner block destroys the test object while the application still exists.
    qTarnelSegmentEditorModuleTest tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelSegmentEditorModuleTest.moc"
