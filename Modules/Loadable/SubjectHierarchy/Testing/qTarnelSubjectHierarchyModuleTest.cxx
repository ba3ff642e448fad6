// Tests of the Subject Hierarchy module in a running application (testing
// mode, Python on): the module plug-in found and loaded from the application
// home, its panel and settings page, its plug-in logic following the scene;
// plug-ins written in Python choosing owners among native ones, taking over
// an item type and giving it back, answering with values of the wrong type;
// a volume dropped onto a slice view becoming its background; the view
// context menu of slice and 3D views acting on the views; the two-step
// registration from the context menu.

#include "qSubjectHierarchyPluginTestSupport.h"
#include "qSubjectHierarchyTestModules.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyPluginLogic.h>
#include <qTarnelSubjectHierarchyScriptedPlugin.h>

#include <qTarnelAbstractModuleWidget.h>
#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelPythonManager.h>

#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLThreeDView.h>
#include <qKSDLThreeDWidget.h>
#include <qKSDLWidget.h>

#include <ctkSettingsDialog.h>
#include <ctkSettingsPanel.h>

#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QMainWindow>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <vtkImageData.h>
#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLBSplineTransformNode.h>
#include <vtkKSDLCameraDisplayableManager.h>
#include <vtkKSDLCameraNode.h>
#include <vtkKSDLCameraWidget.h>
#include <vtkKSDLCommandLineModuleNode.h>
#include <vtkKSDLInteractionEventData.h>
#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLLayoutLogic.h>
#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTableNode.h>
#include <vtkKSDLTextNode.h>
#include <vtkKSDLViewNode.h>
#include <vtkTarnelApplicationLogic.h>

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
// Looked up on each call, so it follows whatever scene the application has at that moment.
vtkKSDLSubjectHierarchyNode* hierarchy()
{
  return vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
}
qTarnelSubjectHierarchyPluginHandler* handler()
{
  return qTarnelSubjectHierarchyPluginHandler::instance();
}
qTarnelPythonManager* python()
{
  return app()->pythonManager();
}
// Evaluates a single expression and returns its value. Statements such as assignments or del need
// run() instead, which gives no result back.
QVariant eval(const QString& expression)
{
  return python()->executeString(expression, ctkAbstractPythonManager::EvalInput);
}
void run(const QString& code)
{
  python()->executeString(code, ctkAbstractPythonManager::FileInput);
}
// Gives 0 for a node that has no item, which the tests use as a truth value.
vtkIdType itemOf(vtkKSDLNode* node)
{
  return hierarchy()->GetItemByDataNode(node);
}

/// A volume with a small image, so that views can show it.
vtkKSDLScalarVolumeNode* addVolume(const char* name)
{
  // The image is released here when the function ends; the volume node keeps its own reference
  // from SetAndObserveImageData.
  vtkNew<vtkImageData> image;
  image->SetDimensions(8, 8, 8);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  unsigned char* voxels = static_cast<unsigned char*>(image->GetScalarPointer());
  // The 512 voxels count from 0 to 250 and start again: voxel 251 holds 0 and the last one, 511,
  // holds 9. The values fit an unsigned char and the image is not uniform.
  for (int i = 0; i < 8 * 8 * 8; ++i)
  {
    voxels[i] = static_cast<unsigned char>(i % 251);
  }
  // The node enters the scene before it has an image, so plug-ins are asked about it while it is
  // still empty.
  vtkKSDLScalarVolumeNode* volume =
    vtkKSDLScalarVolumeNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", name));
  volume->SetAndObserveImageData(image);
  return volume;
}

/// Registers a native plug-in for the length of a test.
template <typename Plugin>
struct Registered
{
  // Owned by this object from the moment it is registered.
  Plugin* plugin;
  explicit Registered(Plugin* newPlugin)
    : plugin(newPlugin)
  {
    handler()->registerPlugin(newPlugin);
  }
  // Runs on every way out of a test, also when a failed QVERIFY or QCOMPARE returns early, so that
  // the plug-in does not stay behind for the tests that follow.
  ~Registered() { delete this->plugin; }
};

/// The visible object names of a prepared view menu.
QStringList visibleNames(QMenu* menu)
{
  QStringList names;
  for (QAction* action : menu->actions())
  {
    // Separators are left out, since they are no actions a user could pick; the rest keeps the
    // order of the menu.
    if (!action->isSeparator() && action->isVisible())
    {
      names << action->objectName();
    }
  }
  return names;
}

// Finds an action whether or not it is visible at the moment. An unknown name gives null, and the
// tests use the result at once, so an action renamed in a plug-in has to be renamed here as well.
QAction* viewAction(const QString& objectName)
{
  for (QAction* action : handler()->pluginLogic()->viewContextMenu()->actions())
  {
    if (action->objectName() == objectName)
    {
      return action;
    }
  }
  return nullptr;
}
} // namespace

// Qt Test runs the private slots in the order of declaration, with initTestCase once before them
// and cleanup after each test. The tests share one application, scene, plug-in handler and Python
// interpreter, so each one removes its nodes and plug-ins or resets what it switched where a later
// one would notice. A slot ending in _data supplies the rows for the slot of the same name.
class qTarnelSubjectHierarchyModuleTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanup();

  void moduleDescription();
  void pluginLogicAtStartUp();
  void modulePanel();
  void settingsPage();
  void sceneFollowsTheModule();
  void switchToModule();
  void pythonReachesThePlugins();

  void ownerByConfidence_data();
  void ownerByConfidence();
  void pythonPluginTakesOverAndGivesBack();
  void pythonAnswersOfWrongType();
  void pythonSourceRules();

  void volumeDroppedOntoSliceView();
  void sliceViewMenu();
  void threeDViewMenu();
  void registerFromContextMenu();

private:
  QString writePlugin(const QString& fileName, const QString& code);
  // One folder for the scripts of all tests, deleted with the tester. Writing a file name a second
  // time replaces the first file.
  QTemporaryDir PluginFolder;
  // The landmark panel makes its dialog a child of the application's main window, and the
  // registration test looks for that dialog below this one.
  QMainWindow MainWindow;
};

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::initTestCase()
{
  QVERIFY(app());
  QVERIFY(python());
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  // The test modules are compiled in and come from a factory of their own, so they need no library
  // in the search paths.
  factoryManager->registerFactory(new qSubjectHierarchyTestModuleFactory);
  // The module plug-in, found in the application home as at start-up.
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  // The search paths must be set before the modules are registered, and each of the next steps
  // works on what the one before it produced: registered, then instantiated, then loaded.
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  QVERIFY(app()->moduleManager()->module("SubjectHierarchy"));
  QVERIFY(app()->moduleManager()->module("GANTROFit"));
  // The views' mouse modes are those of the scene's interaction node.
  if (!scene()->GetSingletonNode("Singleton", "vtkKSDLInteractionNode"))
  {
    vtkNew<vtkKSDLInteractionNode> interaction;
    // The tag comes before AddNode, so that the node enters the scene as the singleton that the
    // check above asks for.
    interaction->SetSingletonTag("Singleton");
    scene()->AddNode(interaction);
  }
  this->MainWindow.show();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::cleanup()
{
  // The tests install lambdas that capture their local variables by reference. They are removed
  // after each test, also a failed one, because a later call would otherwise reach variables that
  // no longer exist.
  handler()->setPluginChooser(nullptr);
  handler()->pluginLogic()->setViewContextMenuRunner(nullptr);
}

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyModuleTester::writePlugin(const QString& fileName, const QString& code)
{
  const QString path = this->PluginFolder.filePath(fileName);
  QFile file(path);
  // Truncating leaves no tail of a longer earlier script. If the file cannot be opened the path is
  // returned all the same, and the test fails later, when the plug-in does not load.
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
  {
    file.write(code.toUtf8());
  }
  return path;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::moduleDescription()
{
  // The module manager hands out the core interface; the cast is needed for members such as
  // categories() and isHidden().
  qTarnelAbstractModule* module =
    qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("SubjectHierarchy"));
  QVERIFY(module);
  QCOMPARE(module->title(), QString("Subject Hierarchy"));
  // The comparison includes the order: the empty category first, then Informatics.
  QCOMPARE(module->categories(), QStringList() << QString() << "Informatics");
  QVERIFY(module->isHidden());
  QVERIFY(!module->icon().isNull());
  QVERIFY(module->helpText().contains("tree view of the loaded data"));
  QVERIFY(module->helpText().contains("<br>"));
  QVERIFY(module->helpText().endsWith(module->defaultDocumentationLink()));
  QVERIFY(!module->contributors().isEmpty());
  QVERIFY(!module->acknowledgementText().isEmpty());
  QVERIFY(module->dependencies().isEmpty());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::pluginLogicAtStartUp()
{
  qTarnelSubjectHierarchyPluginLogic* logic = handler()->pluginLogic();
  QVERIFY(logic);
  // The module's scene reached the plug-in logic and the handler.
  QCOMPARE(logic->ksdlScene(), scene());
  QCOMPARE(handler()->ksdlScene(), scene());
  QStringList names;
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : handler()->registeredPlugins())
  {
    names << plugin->name();
  }
  // The built-in plug-ins in their order of registration. Only the first nine are compared, so
  // plug-ins registered after them do not disturb the test, while a new one placed among them
  // does.
  QCOMPARE(names.mid(0, 9), QStringList() << "ViewContextMenu"
                                          << "Folder"
                                          << "ParseLocalData"
                                          << "CloneNode"
                                          << "Register"
                                          << "Opacity"
                                          << "Visibility"
                                          << "Export"
                                          << "ExpandToDepth");
  // An exact count: a view menu action added to or removed from a plug-in means changing this
  // number.
  QCOMPARE(logic->registeredViewContextMenuActionNames().size(), 16);
  // Nodes added to the application's scene get items.
  vtkNew<vtkKSDLModelNode> unclaimed;
  scene()->AddNode(unclaimed);
  // No plug-in of this run adds models: the node stays out until one does.
  QVERIFY(!itemOf(unclaimed));
  scene()->RemoveNode(unclaimed);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::modulePanel()
{
  qTarnelAbstractCoreModule* module = app()->moduleManager()->module("SubjectHierarchy");
  // The representation type is not a widget itself, so dynamic_cast crosses over to the QWidget
  // side of the panel and gives null if there is none.
  QWidget* panel = dynamic_cast<QWidget*>(module->widgetRepresentation());
  QVERIFY(panel);
  // The module's name and title replace the form's.
  QCOMPARE(panel->objectName(), QString("SubjectHierarchyModuleWidget"));
  QCOMPARE(panel->windowTitle(), QString("Subject Hierarchy"));
  QVBoxLayout* layout = panel->findChild<QVBoxLayout*>("verticalLayout");
  QVERIFY(layout);
  QCOMPARE(layout->spacing(), 4);
  // The layout starts out empty; only its spacing comes from the form.
  QCOMPARE(layout->count(), 0);
  qTarnelSubjectHierarchyPluginLogic* logic = nullptr;
  // Called by name through Qt's meta-object system, so the test needs no header of the panel. This
  // works as long as the method stays invokable and its return type is spelled as it is here.
  QVERIFY(QMetaObject::invokeMethod(panel, "pluginLogic", Q_RETURN_ARG(qTarnelSubjectHierarchyPluginLogic*, logic)));
  QCOMPARE(logic, handler()->pluginLogic());
  // A second panel knows the same plug-in logic.
  QScopedPointer<QWidget> second(dynamic_cast<QWidget*>(module->createNewWidgetRepresentation()));
  // This panel belongs to the test and is deleted by the scoped pointer, while the first one
  // belongs to the module.
  QVERIFY(second);
  QVERIFY(
    QMetaObject::invokeMethod(second.data(), "pluginLogic", Q_RETURN_ARG(qTarnelSubjectHierarchyPluginLogic*, logic)));
  QCOMPARE(logic, handler()->pluginLogic());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::settingsPage()
{
  ctkSettingsDialog* dialog = app()->settingsDialog();
  QVERIFY(dialog);
  // Found by object name, which shows that loading the module added its page to the application's
  // dialog.
  ctkSettingsPanel* panel = dialog->findChild<ctkSettingsPanel*>("qTarnelSubjectHierarchySettingsPanel");
  QVERIFY(panel);
  QCOMPARE(panel->windowTitle(), QString("SubjectHierarchySettingsPanel"));
  // The fresh settings of the run.
  const struct
  {
    // Each row ties the object name of a check box to its settings key and to the value expected
    // in settings that nobody has changed.
    const char* CheckBox;
    const char* Key;
    bool Default;
  } boxes[] = {
    { "AutoDeleteSubjectHierarchyChildrenEnabledCheckBox", "SubjectHierarchy/AutoDeleteSubjectHierarchyChildren",
      false },
    { "PatientIDTagCheckBox", "SubjectHierarchy/DisplayPatientIDInSubjectHierarchyItemName", true },
    { "PatientBirthDateTagCheckBox", "SubjectHierarchy/DisplayPatientBirthDateInSubjectHierarchyItemName", false },
    { "StudyIDTagCheckBox", "SubjectHierarchy/DisplayStudyIDInSubjectHierarchyItemName", false },
    { "StudyDateTagCheckBox", "SubjectHierarchy/DisplayStudyDateInSubjectHierarchyItemName", true },
    { "UseTerminologyCheckBox", "SubjectHierarchy/UseTerminologySelector", true },
  };
  for (const auto& box : boxes)
  {
    QCheckBox* checkBox = panel->findChild<QCheckBox*>(box.CheckBox);
    // The name of the box goes into the failure message, since the line number alone would not
    // tell which row failed.
    QVERIFY2(checkBox, box.CheckBox);
    QCOMPARE(checkBox->isChecked(), box.Default);
    // The default is checked twice: as the state the box shows and as the value the panel has on
    // record for the key.
    QCOMPARE(panel->defaultPropertyValue(box.Key).toBool(), box.Default);
    QVERIFY(panel->registeredKeys().contains(box.Key));
  }
  // As many keys as the table has rows. A setting added to the page needs a row above and a new
  // count here.
  QCOMPARE(panel->registeredKeys().size(), 6);
  // Toggling a box stores the value under its key at once, where the
  // handler reads it.
  QCheckBox* studyID = panel->findChild<QCheckBox*>("StudyIDTagCheckBox");
  studyID->setChecked(true);
  // The panel may have no settings of its own; the value is then looked for in the application's
  // user settings.
  QCOMPARE(panel->settings()
             ? panel->settings()->value("SubjectHierarchy/DisplayStudyIDInSubjectHierarchyItemName").toBool()
             : app()->userSettings()->value("SubjectHierarchy/DisplayStudyIDInSubjectHierarchyItemName").toBool(),
    true);
  QVERIFY(handler()->displayStudyIDInSubjectHierarchyItemName());
  QCheckBox* autoDelete = panel->findChild<QCheckBox*>("AutoDeleteSubjectHierarchyChildrenEnabledCheckBox");
  autoDelete->setChecked(true);
  QVERIFY(handler()->autoDeleteSubjectHierarchyChildren());
  // Both boxes go back to their defaults, because the tests that follow run with the same
  // settings.
  studyID->setChecked(false);
  autoDelete->setChecked(false);
  QVERIFY(!handler()->displayStudyIDInSubjectHierarchyItemName());
  QVERIFY(!handler()->autoDeleteSubjectHierarchyChildren());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::sceneFollowsTheModule()
{
  qTarnelAbstractCoreModule* module = app()->moduleManager()->module("SubjectHierarchy");
  qTarnelSubjectHierarchyPluginLogic* logic = handler()->pluginLogic();
  // The same scene again changes nothing.
  module->setKSDLScene(scene());
  QCOMPARE(logic->ksdlScene(), scene());
  // Another scene reaches the plug-in logic through the module logic.
  vtkNew<vtkKSDLScene> other;
  module->setKSDLScene(other);
  QCOMPARE(logic->ksdlScene(), other.GetPointer());
  QCOMPARE(handler()->ksdlScene(), other.GetPointer());
  // The new scene has a subject hierarchy node without the test having made one.
  QVERIFY(vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(other));
  // The application's scene has to be back before the local one is released at the end of the
  // function, and the later tests depend on it.
  module->setKSDLScene(scene());
  QCOMPARE(logic->ksdlScene(), scene());
  QCOMPARE(handler()->ksdlScene(), scene());
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::switchToModule()
{
  // The message must be announced before the call that prints it. Qt Test also fails the test if
  // an announced message does not come.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Module with name 'NoSuchModule' not found"));
  QVERIFY(!qTarnelSubjectHierarchyAbstractPlugin::switchToModule("NoSuchModule"));
  // The spy shows that the switch goes through the module's own action, as a choice in the user
  // interface would, and that it happens just once.
  QSignalSpy triggered(qobject_cast<qTarnelAbstractModule*>(app()->moduleManager()->module("GANTROFit"))->action(),
    SIGNAL(triggered(bool)));
  qTarnelAbstractModuleWidget* panel = qTarnelSubjectHierarchyAbstractPlugin::switchToModule("GANTROFit");
  QVERIFY(panel);
  // Finding the selector means that the panel has been set up by the time it is returned, since
  // setup() creates it.
  QVERIFY(panel->findChild<qKSDLNodeComboBox*>("KSDLCommandLineModuleNodeSelector"));
  QCOMPARE(triggered.count(), 1);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::pythonReachesThePlugins()
{
  // The module's set-up imported the scripting library.
  QVERIFY(eval("'SubjectHierarchyLib' in __import__('sys').modules").toBool());
  // Modules are reached through __import__ because eval() takes an expression, in which an import
  // statement is not allowed.
  QVERIFY(eval("__import__('SubjectHierarchyLib').pluginHandler().pluginByName('Folder').name == 'Folder'").toBool());
  // The section names are reachable from scripts.
  QCOMPARE(eval("tarnel.qTarnelSubjectHierarchyAbstractPlugin.SectionNode").toInt(), -100);
  // Compared as plain numbers, so the section values are fixed for scripts that use them.
  QCOMPARE(eval("tarnel.qTarnelSubjectHierarchyAbstractPlugin.SectionFolder").toInt(), 100);
  QVERIFY(
    eval("tarnel.qTarnelSubjectHierarchyPluginHandler.instance().pluginByName('Default').name == 'Default'").toBool());
}

//-----------------------------------------------------------------------------
namespace
{
// Confidence depends on the name first: a node called Tumor1 gets 0.9 whatever its class. A text
// node called Notes gets 0.7, the same as the native text plug-in of the owner test, which makes a
// tie. Other nodes and items without data get 0.0. The plug-in adds just the nodes with such a
// name, so a plain text node has to be added by another plug-in.
const char* const TumorPlugin = R"(
import tarnel
from PyQt5 import QtWidgets

class TumorSubjectHierarchyPlugin(object):
    def __init__(self, scriptedPlugin):
        scriptedPlugin.name = 'Tumor'
        self.plugin = scriptedPlugin

    def _node(self, itemID):
        return tarnel.qTarnelSubjectHierarchyPluginHandler.instance().subjectHierarchyNode().GetItemDataNode(itemID)

    def canAddNodeToSubjectHierarchy(self, node, parentItemID):
        return 0.9 if node is not None and (node.GetName() or '').startswith('Tumor') else 0.0

    def canOwnSubjectHierarchyItem(self, itemID):
        node = self._node(itemID)
        if node is None:
            return 0.0
        if (node.GetName() or '').startswith('Tumor'):
            return 0.9
        if node.IsA('vtkKSDLTextNode'):
            return 0.7
        return 0.0

    def roleForPlugin(self):
        return 'Tumor'
)";

// Claims each model with 0.8, above the 0.6 of the native model plug-in it is tested against. The
// test writes it to Kidney.py, a file name without the ending that the class name has.
const char* const KidneyPlugin = R"(
import tarnel

class KidneySubjectHierarchyPlugin(object):
    def __init__(self, scriptedPlugin):
        scriptedPlugin.name = 'Kidney'

    def canAddNodeToSubjectHierarchy(self, node, parentItemID):
        return 0.8 if node is not None and node.IsA('vtkKSDLModelNode') else 0.0

    def canOwnSubjectHierarchyItem(self, itemID):
        node = tarnel.qTarnelSubjectHierarchyPluginHandler.instance().subjectHierarchyNode().GetItemDataNode(itemID)
        return 0.8 if node is not None and node.IsA('vtkKSDLModelNode') else 0.0
)";

// Answers of wrong or borderline types, one method for each case. The counter lives on the tarnel
// module, so it survives and shows how often this file was executed. reparentAnswer is a global of
// the script, so a test can change the answer without loading the file again.
const char* const OddPlugin = R"(
import tarnel
from PyQt5 import QtWidgets
tarnel._oddLoads = getattr(tarnel, '_oddLoads', 0) + 1
reparentAnswer = 1

class OddSubjectHierarchyPlugin(object):
    def __init__(self, scriptedPlugin):
        scriptedPlugin.name = 'Odd'
        self.action = QtWidgets.QAction('Odd action', None)

    def canOwnSubjectHierarchyItem(self, itemID):
        return 1

    def roleForPlugin(self):
        return 5

    def displayedItemName(self, itemID):
        return 'Odd ' + str(itemID)

    def getDisplayVisibility(self, itemID):
        return True

    def canReparentItemInsideSubjectHierarchy(self, itemID, parentItemID):
        return 0.4

    def reparentItemInsideSubjectHierarchy(self, itemID, parentItemID):
        return reparentAnswer

    def itemContextMenuActions(self):
        return [self.action, 'not an action']

    def showContextMenuActionsForItem(self, itemID):
        raise ValueError('a failing method keeps the base behaviour')
)";
} // namespace

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::ownerByConfidence_data()
{
  // An empty nodeClass asks for a folder. An empty choice means that no question to the user is
  // checked, and "cancel" makes the chooser answer with nothing.
  QTest::addColumn<QString>("nodeClass");
  QTest::addColumn<QString>("nodeName");
  QTest::addColumn<QString>("choice");
  QTest::addColumn<QString>("expectedOwner");
  // The native plug-in offers 0.6 for a model and the Python one 0.0 for this name.
  QTest::newRow("native model") << "vtkKSDLModelNode"
                                << "Liver"
                                << ""
                                << "Models";
  // The same class with a name starting with Tumor: 0.9 from Python beats 0.6.
  QTest::newRow("python model") << "vtkKSDLModelNode"
                                << "Tumor1"
                                << ""
                                << "Tumor";
  // Both plug-ins offer 0.7 for a text node, so the choice decides; this row and the next one pick
  // a side each.
  QTest::newRow("tie chosen native") << "vtkKSDLTextNode"
                                     << "Notes"
                                     << "Texts"
                                     << "Texts";
  QTest::newRow("tie chosen python") << "vtkKSDLTextNode"
                                     << "Notes"
                                     << "Tumor"
                                     << "Tumor";
  // Without an answer the tie goes to Texts, which was registered before Tumor.
  QTest::newRow("tie cancelled") << "vtkKSDLTextNode"
                                 << "Notes"
                                 << "cancel"
                                 << "Texts";
  // Neither the two type plug-ins nor the Python one claims a table, so the Default plug-in has to
  // own it.
  QTest::newRow("unclaimed") << "vtkKSDLTableNode"
                             << "Table"
                             << ""
                             << "Default";
  // A folder has no data node, so the Python plug-in answers 0.0 for it.
  QTest::newRow("folder") << ""
                          << "Folder"
                          << ""
                          << "Folder";
}

void qTarnelSubjectHierarchyModuleTester::ownerByConfidence()
{
  QFETCH(QString, nodeClass);
  QFETCH(QString, nodeName);
  QFETCH(QString, choice);
  QFETCH(QString, expectedOwner);
  // One native plug-in for models and texts, one Python plug-in.
  Registered<qTypeSubjectHierarchyPlugin> models(
    new qTypeSubjectHierarchyPlugin("Models", QStringList() << "vtkKSDLModelNode", 0.6));
  // Has to stay equal to the confidence the Python plug-in gives for text nodes, or the tie rows
  // would never ask. Registered before the Python plug-in, which settles the order checked below.
  Registered<qTypeSubjectHierarchyPlugin> texts(
    new qTypeSubjectHierarchyPlugin("Texts", QStringList() << "vtkKSDLTextNode", 0.7));
  const QString path = this->writePlugin("TumorSubjectHierarchyPlugin.py", TumorPlugin);
  // The path is turned into a quoted Python literal, so backslashes or quotes in it do no harm.
  // The result is kept in a Python variable because the plug-in is unregistered through it at the
  // end.
  run(QString("tumorPlugin = SubjectHierarchyLib.registerScriptedPlugin(%1)")
        .arg(qTarnelPythonManager::toPythonStringLiteral(path)));
  QVERIFY(handler()->pluginByName("Tumor"));
  QStringList asked;
  handler()->setPluginChooser([&](const QString& text, const QStringList& names) {
    // Set only when the handler asks, so the names compared below also show that the question was
    // put.
    asked = names;
    Q_UNUSED(text);
    // An empty string stands for a dialog that the user closed without choosing.
    return choice == "cancel" ? QString() : choice;
  });
  // Announced for this row alone, since an expected message that does not come would fail the
  // other rows.
  if (choice == "cancel")
  {
    QTest::ignoreMessage(QtWarningMsg,
      QRegularExpression(".*: Plugin selection failed! Returning first available plugin"));
  }
  vtkIdType item = 0;
  if (nodeClass.isEmpty())
  {
    item = hierarchy()->CreateFolderItem(hierarchy()->GetSceneItemID(), nodeName.toStdString());
  }
  else
  {
    // Adding the node lets the plug-ins claim it at once, and for a tie the chooser is called
    // during this line. It therefore has to be installed before.
    vtkKSDLNode* node = scene()->AddNewNodeByClass(nodeClass.toStdString(), nodeName.toStdString());
    item = itemOf(node);
    if (!item)
    {
      // No plug-in adds it: an item made by hand gets an owner all the same.
      item = hierarchy()->CreateItem(hierarchy()->GetSceneItemID(), node);
    }
  }
  QVERIFY(item);
  QCOMPARE(QString::fromStdString(hierarchy()->GetItemOwnerPluginName(item)), expectedOwner);
  if (!choice.isEmpty())
  {
    // The tied plug-ins are offered in registration order.
    QCOMPARE(asked, QStringList() << "Texts"
                                  << "Tumor");
  }
  // Unregistering is not enough by itself: the Python variable would still refer to the plug-in,
  // so it is deleted too.
  run("SubjectHierarchyLib.unregisterPlugin(tumorPlugin)\ndel tumorPlugin");
  // No event loop runs between these lines, so deletions put off with deleteLater are carried out
  // here. Without this the plug-in could still be found below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Asking for an unknown name prints a warning, which is part of what is expected here.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*Plugin named 'Tumor' cannot be found"));
  QVERIFY(!handler()->pluginByName("Tumor"));
  // A node takes its item along when it leaves the scene; a folder has no node and is removed
  // through the hierarchy.
  if (!nodeClass.isEmpty())
  {
    scene()->RemoveNode(hierarchy()->GetItemDataNode(item));
  }
  else
  {
    hierarchy()->RemoveItem(item);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::pythonPluginTakesOverAndGivesBack()
{
  Registered<qTypeSubjectHierarchyPlugin> models(
    new qTypeSubjectHierarchyPlugin("Models", QStringList() << "vtkKSDLModelNode", 0.6));
  // At this point the native plug-in is the one that claims models, so it becomes the owner with
  // 0.6.
  vtkKSDLNode* before = scene()->AddNewNodeByClass("vtkKSDLModelNode", "Before");
  QCOMPARE(hierarchy()->GetItemOwnerPluginName(itemOf(before)), std::string("Models"));
  // Registered at run time, the Python plug-in takes over the models.
  const QString path = this->writePlugin("Kidney.py", KidneyPlugin);
  run(QString("kidneyPlugin = SubjectHierarchyLib.registerScriptedPlugin(%1)")
        .arg(qTarnelPythonManager::toPythonStringLiteral(path)));
  QVERIFY(eval("kidneyPlugin.name").toString() == "Kidney");
  QVERIFY(eval("kidneyPlugin.pythonSource()").toString() == path);
  vtkKSDLNode* after = scene()->AddNewNodeByClass("vtkKSDLModelNode", "After");
  QCOMPARE(hierarchy()->GetItemOwnerPluginName(itemOf(after)), std::string("Kidney"));
  // The older item got its owner before the Python plug-in existed, so a new search is requested
  // for it; 0.8 then wins over 0.6.
  hierarchy()->RequestOwnerPluginSearch(itemOf(before));
  QCOMPARE(hierarchy()->GetItemOwnerPluginName(itemOf(before)), std::string("Kidney"));
  // Its instance is reachable from scripts under its class name.
  QVERIFY(eval("type(tarnel.KidneySubjectHierarchyPlugin).__name__ == 'KidneySubjectHierarchyPlugin'").toBool());
  // Removed, it gives the models back.
  run("SubjectHierarchyLib.unregisterPlugin(kidneyPlugin)\ndel kidneyPlugin");
  // Carries out the put-off deletion now, so that the owners are compared after the plug-in is
  // gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // No search is requested this time: removing the plug-in has to find new owners for its items by
  // itself.
  QCOMPARE(hierarchy()->GetItemOwnerPluginName(itemOf(before)), std::string("Models"));
  QCOMPARE(hierarchy()->GetItemOwnerPluginName(itemOf(after)), std::string("Models"));
  // The cast gives both sides the same pointer type, which QCOMPARE requires.
  QCOMPARE(handler()->getOwnerPluginForSubjectHierarchyItem(itemOf(after)),
    static_cast<qTarnelSubjectHierarchyAbstractPlugin*>(models.plugin));
  // The nodes go while the native plug-in still exists; it is deleted when the function ends.
  scene()->RemoveNode(before);
  scene()->RemoveNode(after);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::pythonAnswersOfWrongType()
{
  const QString path = this->writePlugin("OddSubjectHierarchyPlugin.py", OddPlugin);
  // This plug-in is not registered with the handler. Its methods are called directly, so the
  // answers compared here come from it alone and it does not compete for items.
  QScopedPointer<qTarnelSubjectHierarchyScriptedPlugin> odd(new qTarnelSubjectHierarchyScriptedPlugin);
  QCOMPARE(odd->name(), QString("UnnamedScriptedPlugin"));
  QVERIFY(odd->setPythonSource(path));
  // The name was set by the constructor of the Python class, so the script has been loaded and an
  // instance made.
  QCOMPARE(odd->name(), QString("Odd"));
  QCOMPARE(odd->pythonSource(), path);
  const vtkIdType folder = hierarchy()->CreateFolderItem(hierarchy()->GetSceneItemID(), "Odd folder");
  const vtkIdType target = hierarchy()->CreateFolderItem(hierarchy()->GetSceneItemID(), "Odd target");
  // An integer is no confidence.
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression(
      ".*OddSubjectHierarchyPlugin.py: .*canOwnSubjectHierarchyItem.*: Function 'canOwnSubjectHierarchyItem' is "
      "expected to return a floating point number!"));
  // The script answers 1, but the result is the base value 0.0: an integer is not converted to a
  // confidence of 1.0.
  QCOMPARE(odd->canOwnSubjectHierarchyItem(folder), 0.0);
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression(".*: Function 'roleForPlugin' is expected to return a string!"));
  // The script answers the number 5; the text compared here is the base class's answer.
  QCOMPARE(odd->roleForPlugin(), QString("N/A"));
  QCOMPARE(odd->displayedItemName(folder), QString("Odd %1").arg(folder));
  // A bool is an integer.
  QCOMPARE(odd->getDisplayVisibility(folder), 1);
  QCOMPARE(odd->canReparentItemInsideSubjectHierarchy(folder, target), 0.4);
  // Reparenting answered with 1: a warning, and the base moves the item.
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression(".*: Function 'reparentItemInsideSubjectHierarchy' is expected to return a boolean!"));
  // True comes from the base implementation, which has really moved the folder, as the next line
  // checks.
  QVERIFY(odd->reparentItemInsideSubjectHierarchy(folder, target));
  QCOMPARE(hierarchy()->GetItemParent(folder), target);
  // Answered with False: nothing moves.
  run("__import__('sys').modules['OddSubjectHierarchyPlugin'].reparentAnswer = False");
  // False is a proper answer of the right type, so the base is not asked and the folder stays
  // below the target.
  QVERIFY(!odd->reparentItemInsideSubjectHierarchy(folder, hierarchy()->GetSceneItemID()));
  QCOMPARE(hierarchy()->GetItemParent(folder), target);
  // Only the actions of a list are taken.
  const QList<QAction*> actions = odd->itemContextMenuActions();
  // The script returns two entries, an action and a string; the string is dropped and the action
  // kept.
  QCOMPARE(actions.size(), 1);
  QCOMPARE(actions.first()->text(), QString("Odd action"));
  // Methods the class lacks keep the base behaviour.
  QVERIFY(odd->icon(folder).isNull());
  QVERIFY(odd->helpText().isEmpty());
  QVERIFY(odd->sceneContextMenuActions().isEmpty());
  QCOMPARE(odd->canAddNodeToSubjectHierarchy(nullptr), 0.0);
  // A raising method answers nothing and leaves the plug-in working.
  odd->showContextMenuActionsForItem(folder);
  // The same method gave the same answer before the exception, so the instance is still bound.
  QCOMPARE(odd->displayedItemName(folder), QString("Odd %1").arg(folder));
  hierarchy()->RemoveItem(target);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::pythonSourceRules()
{
  qTarnelSubjectHierarchyScriptedPlugin plugin;
  // Before a source is set there is no Python instance.
  QVERIFY(!plugin.self());
  // Other extensions, and the extension in capitals, are refused quietly.
  QVERIFY(!plugin.setPythonSource(this->writePlugin("Notes.txt", "x = 1\n")));
  QVERIFY(!plugin.setPythonSource(this->writePlugin("Shouting.PY", "x = 1\n")));
  // The class must be named after the file.
  QVERIFY(!plugin.setPythonSource(this->writePlugin("Foo.py", "class Foo(object):\n  pass\n")));
  // Foo.py with a class Foo is turned down, while Kidney.py with a class
  // KidneySubjectHierarchyPlugin is taken in another test: the class name needs the
  // SubjectHierarchyPlugin ending. A refusal leaves neither an instance nor a source path behind.
  QVERIFY(!plugin.self());
  QVERIFY(plugin.pythonSource().isEmpty());
  // A second binding to a loaded module does not read the file again.
  const QString path = this->writePlugin("OddSubjectHierarchyPlugin.py", OddPlugin);
  // Run on its own, this test finds no counter and reads 0, so the first binding has to raise it
  // to 1. After the test before it the script is already loaded and the count must stay as it was,
  // although the file has just been written again.
  const int loads = eval("getattr(tarnel, '_oddLoads', 0)").toInt();
  QVERIFY(plugin.setPythonSource(path));
  QVERIFY(plugin.setPythonSource(path));
  QCOMPARE(eval("tarnel._oddLoads").toInt(), loads == 0 ? 1 : loads);
  PyObject* self = plugin.self();
  QVERIFY(self);
  // self() hands over a new reference, which the caller has to give back.
  Py_DECREF(self);
  // A failed binding keeps the instance bound before.
  QVERIFY(!plugin.setPythonSource(this->writePlugin("Bar.py", "class Other(object):\n  pass\n")));
  // Bar.py holds no class of the expected name. Path and name are still those of the earlier
  // script, so the old binding is replaced only after the new one has succeeded.
  QCOMPARE(plugin.pythonSource(), path);
  QCOMPARE(plugin.name(), QString("Odd"));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::volumeDroppedOntoSliceView()
{
  Registered<qVolumeSubjectHierarchyPlugin> volumes(new qVolumeSubjectHierarchyPlugin);
  QWidget viewport;
  viewport.resize(600, 500);
  qTarnelLayoutManager layoutManager(&viewport);
  // The application gets a pointer to a local object, so it is set back to null before the
  // function ends.
  app()->setLayoutManager(&layoutManager);
  layoutManager.setKSDLScene(scene());
  layoutManager.setLayout(vtkKSDL::LayoutConventionalView);
  viewport.show();
  qKSDLSliceWidget* red = layoutManager.sliceWidget("Red");
  QVERIFY(red);
  vtkKSDLScalarVolumeNode* volume = addVolume("Head");
  const vtkIdType item = itemOf(volume);
  QCOMPARE(hierarchy()->GetItemOwnerPluginName(item), std::string("Volumes"));
  vtkKSDLSliceCompositeNode* composite = red->sliceLogic()->GetSliceCompositeNode();
  // Before the drop the view shows no background or another one, so that the comparison after the
  // drop proves a change.
  QVERIFY(!composite->GetBackgroundVolumeID() || QString(composite->GetBackgroundVolumeID()) != volume->GetID());
  // The item is dragged from a tree and dropped onto the red slice view.
  QMimeData mimeData;
  // The item travels as its ID in a URL; the data node is not part of the dragged data.
  mimeData.setUrls(QList<QUrl>() << QUrl(QString("ksdl://scene/subjecthierarchy/item?id=%1").arg(item)));
  QWidget* target = red->sliceView();
  const QPoint center = target->rect().center();
  // Qt delivers a drop only to a widget that accepted the drag, so the enter event is sent and
  // checked first. Both events point to the same mime data, which has to outlive them.
  QDragEnterEvent enter(center, Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  QVERIFY(enter.isAccepted());
  QDropEvent drop(center, Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  // Exactly one call: the drop went through the plug-in that owns the item and was not handled
  // twice.
  QCOMPARE(volumes.plugin->ShowCalls, 1);
  QCOMPARE(QString(composite->GetBackgroundVolumeID()), QString(volume->GetID()));
  // The other slice views keep theirs.
  vtkKSDLSliceCompositeNode* yellow = layoutManager.sliceWidget("Yellow")->sliceLogic()->GetSliceCompositeNode();
  // Only the view under the mouse changes; a background is either missing or another volume's.
  QVERIFY(!yellow->GetBackgroundVolumeID() || QString(yellow->GetBackgroundVolumeID()) != volume->GetID());
  // Taken back while the layout manager still exists, as it is destroyed at the end of this
  // function.
  app()->setLayoutManager(nullptr);
  scene()->RemoveNode(volume);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::sliceViewMenu()
{
  QWidget viewport;
  viewport.resize(600, 500);
  qTarnelLayoutManager layoutManager(&viewport);
  app()->setLayoutManager(&layoutManager);
  layoutManager.setKSDLScene(scene());
  layoutManager.setLayout(vtkKSDL::LayoutConventionalView);
  viewport.show();
  // The views need a window that is really on the screen, for instance for the image copied
  // further down.
  QVERIFY(QTest::qWaitForWindowExposed(&viewport));
  vtkKSDLSliceNode* red = layoutManager.sliceWidget("Red")->ksdlSliceNode();
  QStringList shown;
  QMenu* shownMenu = nullptr;
  // Takes the place of showing the menu, which would wait for a user. The runner notes what would
  // be visible, and the test then triggers the actions itself. shown and shownMenu are replaced
  // each time a menu is requested.
  handler()->pluginLogic()->setViewContextMenuRunner([&](QMenu* menu) {
    shownMenu = menu;
    shown = visibleNames(menu);
  });
  vtkNew<vtkKSDLInteractionEventData> eventData;
  // The view node tells the plug-ins which kind of view was clicked, and the world position is the
  // point that the camera actions use.
  eventData->SetViewNode(red);
  const double position[3] = { 10.0, -20.0, 30.0 };
  eventData->SetWorldPosition(position);
  // A click on an empty spot of the red slice view.
  app()->applicationLogic()->InvokeEvent(vtkKSDL::ApplicationLogicShowViewContextMenuEvent, eventData);
  QVERIFY(shownMenu);
  QVERIFY(shown.contains("MouseModeViewTransformAction"));
  QVERIFY(shown.contains("MouseModePlaceAction"));
  QVERIFY(shown.contains("FitViewAction"));
  QVERIFY(shown.contains("RefocusAllCamerasAction"));
  QVERIFY(shown.contains("ConfigureSliceViewAnnotationsAction"));
  QVERIFY(shown.contains("CopyImageAction"));
  QVERIFY(shown.contains("IntersectingSlicesAction"));
  QVERIFY(shown.contains("EnableSlabReconstructionAction"));
  QVERIFY(shown.contains("MaximizeViewAction"));
  // Centring and tilt lock belong to 3D views, and editing properties needs a clicked object, so
  // these stay hidden for an empty spot of a slice view.
  QVERIFY(!shown.contains("CenterViewAction"));
  QVERIFY(!shown.contains("TiltLockAction"));
  QVERIFY(!shown.contains("EditPropertiesAction"));
  QVERIFY(viewAction("MouseModeViewTransformAction")->isChecked());
  // The handles depend on the intersections being shown, which is off at first; the check further
  // down finds them enabled.
  QVERIFY(!viewAction("IntersectingSlicesHandlesAction")->isEnabled());

  // The mouse mode.
  viewAction("MouseModePlaceAction")->trigger();
  QCOMPARE(red->GetInteractionNode()->GetCurrentInteractionMode(), int(vtkKSDLInteractionNode::Place));
  // Back to the mode the test started with, since the interaction node is shared with the other
  // views.
  red->GetInteractionNode()->SetCurrentInteractionMode(vtkKSDLInteractionNode::ViewTransform);
  // Slice intersections are one switch of every slice view.
  viewAction("IntersectingSlicesAction")->trigger();
  QVERIFY(
    app()->applicationLogic()->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesVisibility));
  // The menu is requested again because its checks and enabled states are brought up to date when
  // it is prepared for showing.
  app()->applicationLogic()->InvokeEvent(vtkKSDL::ApplicationLogicShowViewContextMenuEvent, eventData);
  QVERIFY(viewAction("IntersectingSlicesAction")->isChecked());
  QVERIFY(viewAction("IntersectingSlicesHandlesAction")->isEnabled());
  viewAction("IntersectingSlicesAction")->trigger();
  QVERIFY(
    !app()->applicationLogic()->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesVisibility));
  // Thick slabs of this slice view.
  viewAction("EnableSlabReconstructionAction")->trigger();
  QVERIFY(red->GetSlabReconstructionEnabled());
  // Reset on the node directly, so that the slab does not carry over to the later tests.
  red->SetSlabReconstructionEnabled(false);
  // Every camera turns about the clicked point.
  viewAction("RefocusAllCamerasAction")->trigger();
  // Collected anew from the scene, so cameras that the layout created for its 3D views are
  // covered. The check for an empty list keeps the loop from passing without testing anything.
  std::vector<vtkKSDLNode*> cameras;
  scene()->GetNodesByClass("vtkKSDLCameraNode", cameras);
  QVERIFY(!cameras.empty());
  for (vtkKSDLNode* node : cameras)
  {
    const double* focal = vtkKSDLCameraNode::SafeDownCast(node)->GetFocalPoint();
    // The first and last coordinates of the clicked point (10, -20, 30) are compared.
    QCOMPARE(focal[0], 10.0);
    QCOMPARE(focal[2], 30.0);
  }
  // Maximized, then restored.
  QAction* maximize = viewAction("MaximizeViewAction");
  QCOMPARE(maximize->text(), QString("Maximize view"));
  maximize->trigger();
  vtkKSDLLayoutNode* layout = layoutManager.layoutLogic()->GetLayoutNode();
  QCOMPARE(layout->GetNumberOfMaximizedViewNodes(), 1);
  // The layout lists the clicked slice view, not just any single view.
  QCOMPARE(layout->GetMaximizedViewNode(0), static_cast<vtkKSDLNode*>(red));
  app()->applicationLogic()->InvokeEvent(vtkKSDL::ApplicationLogicShowViewContextMenuEvent, eventData);
  QCOMPARE(maximize->text(), QString("Restore view layout"));
  maximize->trigger();
  QCOMPARE(layout->GetNumberOfMaximizedViewNodes(), 0);
  // The view's image goes to the clipboard.
  QGuiApplication::clipboard()->clear();
  viewAction("CopyImageAction")->trigger();
  QVERIFY(!QGuiApplication::clipboard()->image().isNull());
  // A position of other than three numbers is refused.
  vtkNew<vtkKSDLInteractionEventData> noPosition;
  // Event data with a view but no world position. The action is still offered, and the refusal
  // comes when it is triggered.
  noPosition->SetViewNode(red);
  app()->applicationLogic()->InvokeEvent(vtkKSDL::ApplicationLogicShowViewContextMenuEvent, noPosition);
  QVERIFY(shown.contains("RefocusAllCamerasAction"));
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(".*: Failed to get world position"));
  viewAction("RefocusAllCamerasAction")->trigger();
  // The layout manager is a local object, so the application must let go of it before the function
  // returns.
  app()->setLayoutManager(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::threeDViewMenu()
{
  QWidget viewport;
  viewport.resize(600, 500);
  qTarnelLayoutManager layoutManager(&viewport);
  app()->setLayoutManager(&layoutManager);
  layoutManager.setKSDLScene(scene());
  layoutManager.setLayout(vtkKSDL::LayoutConventionalView);
  viewport.show();
  QVERIFY(QTest::qWaitForWindowExposed(&viewport));
  qKSDLThreeDWidget* threeD = layoutManager.threeDWidget(0);
  QVERIFY(threeD);
  vtkKSDLViewNode* viewNode = threeD->ksdlViewNode();
  QStringList shown;
  // Captures a local list by reference; cleanup() takes the runner away again after the test.
  handler()->pluginLogic()->setViewContextMenuRunner([&](QMenu* menu) { shown = visibleNames(menu); });
  vtkNew<vtkKSDLInteractionEventData> eventData;
  eventData->SetViewNode(viewNode);
  const double position[3] = { 1.0, 2.0, 3.0 };
  eventData->SetWorldPosition(position);
  app()->applicationLogic()->InvokeEvent(vtkKSDL::ApplicationLogicShowViewContextMenuEvent, eventData);
  QVERIFY(shown.contains("CenterViewAction"));
  QVERIFY(shown.contains("RefocusCameraAction"));
  QVERIFY(shown.contains("TiltLockAction"));
  QVERIFY(shown.contains("CopyImageAction"));
  // Fitting and slice intersections are offered in slice views only, the reverse of the centring
  // and tilt lock checks in the slice view test.
  QVERIFY(!shown.contains("FitViewAction"));
  QVERIFY(!shown.contains("IntersectingSlicesAction"));
  // Tilt lock is the view's camera widget's.
  vtkKSDLCameraDisplayableManager* cameraManager = vtkKSDLCameraDisplayableManager::SafeDownCast(
    app()->applicationLogic()->GetViewDisplayableManagerByClassName(viewNode, "vtkKSDLCameraDisplayableManager"));
  // Without the manager there is no camera widget to ask, and the lines below would use a null
  // pointer.
  QVERIFY(cameraManager);
  QVERIFY(!viewAction("TiltLockAction")->isChecked());
  viewAction("TiltLockAction")->trigger();
  QVERIFY(cameraManager->GetCameraWidget()->GetTiltLocked());
  // A new request reads the state back from the camera widget, so the check mark shown is the
  // widget's state.
  app()->applicationLogic()->InvokeEvent(vtkKSDL::ApplicationLogicShowViewContextMenuEvent, eventData);
  QVERIFY(viewAction("TiltLockAction")->isChecked());
  // Unlocked again by the same action, which shows that it works as a switch and leaves the camera
  // as it was.
  viewAction("TiltLockAction")->trigger();
  QVERIFY(!cameraManager->GetCameraWidget()->GetTiltLocked());
  // This camera turns about the clicked point.
  viewAction("RefocusCameraAction")->trigger();
  const double* focal = cameraManager->GetCameraNode()->GetFocalPoint();
  // The second coordinate of the clicked point (1, 2, 3).
  QCOMPARE(focal[1], 2.0);
  // Centring needs the view's controller.
  viewAction("CenterViewAction")->trigger();
  // Nothing is shown for a displayed object's menu of no item.
  shown.clear();
  vtkNew<vtkKSDLInteractionEventData> elsewhere;
  app()->applicationLogic()->InvokeEvent(vtkKSDL::ApplicationLogicShowViewContextMenuEvent, elsewhere);
  QVERIFY(shown.isEmpty());
  app()->setLayoutManager(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModuleTester::registerFromContextMenu()
{
  Registered<qVolumeSubjectHierarchyPlugin> volumes(new qVolumeSubjectHierarchyPlugin);
  vtkKSDLScalarVolumeNode* a = addVolume("a");
  vtkKSDLScalarVolumeNode* b = addVolume("b");
  // No plug-in for models is registered in this test, so the item is made by hand.
  vtkKSDLNode* model = scene()->AddNewNodeByClass("vtkKSDLModelNode", "NotAVolume");
  const vtkIdType modelItem = hierarchy()->CreateItem(hierarchy()->GetSceneItemID(), model);
  qTarnelSubjectHierarchyAbstractPlugin* plugin = handler()->pluginByName("Register");
  QVERIFY(plugin);
  // Prepares the menu the way a right click does: make the item current, hide all actions, then
  // let the plug-in show those that fit. Setting the current item is a side effect the test relies
  // on, so some calls below ignore the returned texts.
  auto visibleTexts = [plugin](vtkIdType itemID) {
    handler()->setCurrentItem(itemID);
    plugin->hideAllContextMenuActions();
    plugin->showContextMenuActionsForItem(itemID);
    QStringList texts;
    for (QAction* action : plugin->itemContextMenuActions())
    {
      if (action->isVisible())
      {
        texts << action->text();
      }
    }
    return texts;
  };
  // Looks among the actions themselves first and then in their submenus, where the kinds of
  // registration are found.
  auto actionNamed = [plugin](const QString& text) -> QAction* {
    for (QAction* action : plugin->itemContextMenuActions())
    {
      if (action->text() == text)
      {
        return action;
      }
      if (QAction* inner = qMenuRecordingTreeView::findAction(action->menu(), text))
      {
        return inner;
      }
    }
    return nullptr;
  };
  // Items the volume plug-in cannot own offer nothing.
  QVERIFY(visibleTexts(modelItem).isEmpty());
  QCOMPARE(visibleTexts(itemOf(a)), QStringList() << "Register this...");
  // The first of two steps: the plug-in remembers volume a as the moving one until a second volume
  // is chosen or the registration is cancelled.
  actionNamed("Register this...")->trigger();
  QCOMPARE(visibleTexts(itemOf(a)), QStringList()
                                      << "Cancel registration (or right-click another volume to start registration)");
  // The action names the remembered volume, so the text changes with the volume chosen in the
  // first step.
  QCOMPARE(visibleTexts(itemOf(b)), QStringList() << "Register a to this using...");
  // Rigid: a parameter set for the registration tool, opened in its panel.
  actionNamed("Rigid image-based registration")->trigger();
  // The node names are built as moving_To_fixed, here a to b, so a swapped pair of volumes would
  // already fail at the lookup.
  vtkKSDLCommandLineModuleNode* parameters =
    vtkKSDLCommandLineModuleNode::SafeDownCast(scene()->GetFirstNodeByName("GANTRORegistration_a_To_b"));
  QVERIFY(parameters);
  QCOMPARE(QString(parameters->GetAttribute("CommandLineModule")), QString("General Registration (GANTRO)"));
  QCOMPARE(QString::fromStdString(parameters->GetModuleTitle()), QString("General Registration (GANTRO)"));
  QCOMPARE(QString::fromStdString(parameters->GetParameterAsString("movingVolume")), QString(a->GetID()));
  QCOMPARE(QString::fromStdString(parameters->GetParameterAsString("fixedVolume")), QString(b->GetID()));
  vtkKSDLNode* transform = scene()->GetFirstNodeByName("LinearTransform_a_To_b");
  QVERIFY(vtkKSDLLinearTransformNode::SafeDownCast(transform));
  // The new transform is handed over as the output by its ID, under a parameter name that depends
  // on the kind of registration.
  QCOMPARE(QString::fromStdString(parameters->GetParameterAsString("linearTransform")), QString(transform->GetID()));
  QCOMPARE(QString::fromStdString(parameters->GetParameterAsString("useRigid")), QString("true"));
  // The parameters are only filled in; the registration has not been started.
  QCOMPARE(parameters->GetStatus(), int(vtkKSDLCommandLineModuleNode::Idle));
  qKSDLNodeComboBox* selector =
    dynamic_cast<QWidget*>(app()->moduleManager()->module("GANTROFit")->widgetRepresentation())
      ->findChild<qKSDLNodeComboBox*>("KSDLCommandLineModuleNodeSelector");
  // The selector shows the new parameter set, so the user finds the tool's panel ready to run.
  QCOMPARE(selector->currentNode(), static_cast<vtkKSDLNode*>(parameters));
  // Back to idle.
  QCOMPARE(visibleTexts(itemOf(b)), QStringList() << "Register this...");

  // B-spline, from b to a.
  visibleTexts(itemOf(b));
  actionNamed("Register this...")->trigger();
  visibleTexts(itemOf(a));
  actionNamed("BSpline image-based registration")->trigger();
  vtkKSDLNode* bspline = scene()->GetFirstNodeByName("BSplineTransform_b_To_a");
  QVERIFY(vtkKSDLBSplineTransformNode::SafeDownCast(bspline));
  vtkKSDLCommandLineModuleNode* second =
    vtkKSDLCommandLineModuleNode::SafeDownCast(scene()->GetFirstNodeByName("GANTRORegistration_b_To_a"));
  QVERIFY(second);
  // The same steps with the roles changed give the other transform parameter and the other switch,
  // useBSpline instead of useRigid.
  QCOMPARE(QString::fromStdString(second->GetParameterAsString("bsplineTransform")), QString(bspline->GetID()));
  QCOMPARE(QString::fromStdString(second->GetParameterAsString("useBSpline")), QString("true"));

  // The moving volume was deleted meanwhile: refused, and back to idle.
  vtkKSDLScalarVolumeNode* c = addVolume("c");
  visibleTexts(itemOf(c));
  actionNamed("Register this...")->trigger();
  // Read before the removal, because the item can no longer be looked up from the node afterwards.
  const vtkIdType cItem = itemOf(c);
  // Takes away the item but leaves the volume node in the scene; the node is removed at the end of
  // the test. What the plug-in remembered is an item that no longer leads to a node.
  hierarchy()->RemoveItem(cItem, false, false);
  visibleTexts(itemOf(a));
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression(".*: Unable to get input volume nodes from the selected subject hierarchy items"));
  actionNamed("Rigid image-based registration")->trigger();
  // The failed attempt has ended the two-step state too, so the next right click starts afresh.
  QCOMPARE(visibleTexts(itemOf(a)), QStringList() << "Register this...");

  // Landmarks: the module's dialog gets the volumes and is confirmed.
  visibleTexts(itemOf(a));
  actionNamed("Register this...")->trigger();
  visibleTexts(itemOf(b));
  // The counter runs on for the whole process, so the test compares with its value before the
  // click.
  const int applied = qLandmarkRegistrationWidget::applied();
  actionNamed("Interactive landmark registration")->trigger();
  // The dialog is made when the module's panel is set up, so it can be found only after the action
  // has opened the module.
  QDialog* dialog = this->MainWindow.findChild<QDialog*>("LandmarkRegistrationVolumeSelect");
  QVERIFY(dialog);
  // The volume of the second right click is the fixed one, that of the first the moving one. The
  // object names were not given to the plug-in here; the dialog has to be filled by the plug-in
  // itself.
  QCOMPARE(dialog->findChild<qKSDLNodeComboBox*>("FixedSelector")->currentNodeID(), QString(b->GetID()));
  QCOMPARE(dialog->findChild<qKSDLNodeComboBox*>("MovingSelector")->currentNodeID(), QString(a->GetID()));
  // One more click on Apply: the dialog was confirmed by the plug-in and just once.
  QCOMPARE(qLandmarkRegistrationWidget::applied(), applied + 1);
  QCOMPARE(visibleTexts(itemOf(a)), QStringList() << "Register this...");
  // Cancel.
  actionNamed("Register this...")->trigger();
  // A right click on the remembered volume itself offers the cancel action instead of a
  // registration.
  visibleTexts(itemOf(a));
  actionNamed("Cancel registration (or right-click another volume to start registration)")->trigger();
  // Another volume is offered the first step again, so cancelling has cleared the remembered one.
  QCOMPARE(visibleTexts(itemOf(b)), QStringList() << "Register this...");
  // The casts give the list elements one common pointer type, without which its type could not be
  // deduced.
  for (vtkKSDLNode* node :
    { static_cast<vtkKSDLNode*>(a), static_cast<vtkKSDLNode*>(b), static_cast<vtkKSDLNode*>(c), model })
  {
    scene()->RemoveNode(node);
  }
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared first and so destroyed last: the folder is deleted after the application that keeps
  // its files there.
  QTemporaryDir home;
  // The environment must be in place before the application is made, as it is read while starting.
  // A new home folder gives the run empty settings, which the defaults compared in settingsPage
  // depend on.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  // This path and the next are macros supplied from outside this source, as definitions for the
  // compiler.
  qputenv("PYTHONPATH", TARNEL_PYTHON_PACKAGE_DIR);
  qputenv("TARNEL_HOME", TARNEL_SH_FIXTURE_HOME);
  QCoreApplication::setOrganizationName("TarnelSubjectHierarchyTest");
  QCoreApplication::setApplicationName("TarnelSubjectHierarchyTest");
  // Preparation that has to come before the application object is constructed.
  qKSDLWidget::preInitializeApplication();
  char program[] = "qTarnelSubjectHierarchyModuleTest";
  char testing[] = "--testing";
  // The application gets a fixed command line in testing mode, while the real arguments go to Qt
  // Test, so that options such as a test name do not reach the application. The list ends with a
  // null pointer, as argv does.
  char* appArgv[] = { program, testing, nullptr };
  // A variable of its own, because Qt keeps a reference to the count for as long as the
  // application lives.
  int appArgc = 2;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner block destroys the tester, and with it its main window, before the application; Qt
    // widgets must not outlive the application object.
    qTarnelSubjectHierarchyModuleTester tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelSubjectHierarchyModuleTest.moc"
