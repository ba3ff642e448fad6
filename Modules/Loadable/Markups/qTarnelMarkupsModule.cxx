/*
 * Plugs markups into the application: views, file types, tool bar, settings page, subject
 * hierarchy and Python helpers. Loading the library enters the displayable manager class, setup()
 * then registers everything that needs the module's logic, and setKSDLScene() synchronises the
 * default display node with the user settings. The private object makes the tool bar at
 * construction, so it exists before setup() and even without a main window, and it tracks who has
 * to delete it. createWidgetRepresentation() fills the options widget factory first and then
 * builds the panel, which shares the module's tool bar.
 */
#include "qTarnelMarkupsModule.h"

#include "qTarnelAnnotationsReader.h"
#include "qTarnelMarkupsDisplaySettings.h"
#include "qTarnelMarkupsModuleWidget.h"
#include "qTarnelMarkupsReader.h"
#include "qTarnelMarkupsSettingsPanel.h"
#include "qTarnelMarkupsWriter.h"

#include <qKSDLMarkupsAngleMeasurementsWidget.h>
#include <qKSDLMarkupsCurveSettingsWidget.h>
#include <qKSDLMarkupsOptionsWidgetsFactory.h>
#include <qKSDLMarkupsPlaneWidget.h>
#include <qKSDLMarkupsROIWidget.h>
#include <qKSDLMarkupsToolBar.h>

#include <qTarnelSubjectHierarchyMarkupsPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkKSDLMarkupsDisplayableManager.h>
#include <vtkTarnelMarkupsLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelModuleToolBar.h>
#include <qTarnelCoreApplication.h>
#include <qTarnelSettingsUtils.h>
#include <qTarnelIOManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelPythonManager.h>

#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>

#include <vtkTextProperty.h>

#include <QDebug>
#include <QIcon>
#include <QMenu>
#include <ctkSettingsDialog.h>

#include <QScopedPointer>
#include <QSettings>

#include <functional>

namespace
{
/// Makes the view factories exist and enters the markups displayable
/// manager into their class registry when the library is loaded.
struct RegisterMarkupsDisplayableManager
{
  RegisterMarkupsDisplayableManager()
  {
    // These two calls matter for their side effect, the results are dropped. They come before the
    // registration below, which needs the factories to exist.
    vtkKSDLSliceViewDisplayableManagerFactory::GetInstance();
    vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance();
    vtkTarnelMarkupsModuleKSDLDisplayableManager_AutoInit_Construct();
  }
};
// A namespace-scope object, so its constructor runs during the library's static initialisation,
// before a module object can be made from this library.
const RegisterMarkupsDisplayableManager registerMarkupsDisplayableManager;

} // namespace

//-----------------------------------------------------------------------------
class qTarnelMarkupsModulePrivate
{
  Q_DECLARE_PUBLIC(qTarnelMarkupsModule);

public:
  qTarnelMarkupsModulePrivate(qTarnelMarkupsModule& object);
  ~qTarnelMarkupsModulePrivate();
  void addToolBar();

  // Back pointer to the public object; it is not owned.
  qTarnelMarkupsModule* q_ptr;
  // A plain pointer whose ownership moves: ToolBarOwned tells whether this class still has to
  // delete it.
  qKSDLMarkupsToolBar* ToolBar = nullptr;
  // True until addToolBar() has handed the tool bar to the main window.
  bool ToolBarOwned = true;
  // Read by showMarkups(), which shows the tool bar by itself only while this is true.
  bool AutoShowToolBar = true;
};

//-----------------------------------------------------------------------------
qTarnelMarkupsModulePrivate::qTarnelMarkupsModulePrivate(qTarnelMarkupsModule& object)
  : q_ptr(&object)
{
  // Made without a parent, so nothing else deletes it until addToolBar() passes it on.
  this->ToolBar = new qKSDLMarkupsToolBar;
  this->ToolBar->setWindowTitle(QObject::tr("Markups"));
  // Provisional name: addToolBar() replaces it by "MarkupsToolBar", and Qt compares object names
  // with case.
  this->ToolBar->setObjectName("MarkupsToolbar");
  this->ToolBar->setVisible(false);
}

//-----------------------------------------------------------------------------
qTarnelMarkupsModulePrivate::~qTarnelMarkupsModulePrivate()
{
  // A tool bar that never reached the main window is the module's.
  if (this->ToolBarOwned)
  {
    // After the hand-over the main window deletes the tool bar as its child, and deleting it here
    // too would be a double delete.
    delete this->ToolBar;
  }
  // The counterpart of the registrations in createWidgetRepresentation(); the factory is a
  // singleton and outlives the module.
  qKSDLMarkupsOptionsWidgetsFactory::instance()->unregisterAll();
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModulePrivate::addToolBar()
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (!app || !app->mainWindow())
  {
    // A launch without a main window is a normal case: the tool bar stays hidden and owned by the
    // module, and setup() goes on.
    qDebug("qTarnelMarkupsModulePrivate::addToolBar: no main window is available, toolbar is not added");
    return;
  }
  // Named before it goes in: the window's saved state finds it by this name.
  this->ToolBar->setWindowTitle(qTarnelMarkupsModule::tr("Markups"));
  this->ToolBar->setObjectName("MarkupsToolBar");
  qTarnelModuleToolBar::addToMainWindow(this->ToolBar);
  // Set right after the hand-over, so that the destructor leaves the tool bar to its new parent.
  this->ToolBarOwned = false;
  this->ToolBar->initializeToolBarLayout();
}

//-----------------------------------------------------------------------------
qTarnelMarkupsModule::qTarnelMarkupsModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelMarkupsModulePrivate(*this))
{
}

//-----------------------------------------------------------------------------
qTarnelMarkupsModule::~qTarnelMarkupsModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelMarkupsModule::title() const
{
  return tr("Markups");
}

QStringList qTarnelMarkupsModule::categories() const
{
  return QStringList() << QString() << qTarnelAbstractCoreModule::tr("Informatics");
}

QStringList qTarnelMarkupsModule::contributors() const
{
  return QStringList() << tr("The Tarnel developers");
}

QString qTarnelMarkupsModule::helpText() const
{
  return tr("A module to create and manage markups in 2D and 3D. This module replaced the former Annotations module.") +
         this->defaultDocumentationLink();
}

QString qTarnelMarkupsModule::acknowledgementText() const
{
  return tr("The markups module was written for Tarnel by its developers, with thanks to the organisations that "
            "supported the work and to the user community for its feedback.");
}

QStringList qTarnelMarkupsModule::associatedNodeTypes() const
{
  return QStringList() << "vtkKSDLMarkupsNode";
}

QIcon qTarnelMarkupsModule::icon() const
{
  return QIcon(":/Icons/Markups.png");
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelMarkupsModule::createLogic()
{
  // New() returns an object with one reference, which passes to the caller.
  return vtkTarnelMarkupsLogic::New();
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModule::setup()
{
  // The logic is checked before anything is registered, because the readers and the settings panel
  // are given it. Without it the method stops, and neither views nor file types learn about
  // markups.
  Q_D(qTarnelMarkupsModule);
  this->Superclass::setup();
  vtkTarnelMarkupsLogic* logic = vtkTarnelMarkupsLogic::SafeDownCast(this->logic());
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << ": cannot get Markups logic.";
    return;
  }
  // 1. The views draw markups and let the mouse edit them.
  vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
    "vtkKSDLMarkupsDisplayableManager");
  // The manager is named by its class name, which the static object at the top of the file has
  // entered when the library was loaded.
  vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
    "vtkKSDLMarkupsDisplayableManager");

  // 2. Readers and writer: with the GUI application's IO manager, else the
  // core one (a core launch loads and saves markups too).
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelCoreApplication* coreApp = qTarnelCoreApplication::application();
  // Evaluated from the left: the GUI application's manager if there is one, else that of the core
  // application, else null. In a launch without a GUI application the first test fails on app and
  // the second applies.
  qTarnelCoreIOManager* ioManager = app && app->ioManager() ? app->ioManager()
                                    : coreApp               ? coreApp->coreIOManager()
                                                            : nullptr;
  if (ioManager)
  {
    // The readers get the logic since they create nodes through it; the writer does without. All
    // three have the module as their parent.
    ioManager->registerIO(new qTarnelMarkupsReader(logic, this));
    ioManager->registerIO(new qTarnelAnnotationsReader(logic, this));
    ioManager->registerIO(new qTarnelMarkupsWriter(this));
  }
  else
  {
    // Only file access is lost in this case; the steps below still run.
    qWarning() << Q_FUNC_INFO << ": no IO manager; markups files cannot be read or written";
  }

  // 3. The tool bar, and the settings page of the default display.
  d->addToolBar();
  // Absent in a launch without a GUI application, where there is no dialog to put the page in.
  if (app && app->settingsDialog())
  {
    qTarnelMarkupsSettingsPanel* panel = new qTarnelMarkupsSettingsPanel;
    app->settingsDialog()->addPanel(tr("Markups"), panel);
    panel->setMarkupsLogic(logic);
  }

  // 4. The subject hierarchy plug-in.
  qTarnelSubjectHierarchyMarkupsPlugin* plugin = new qTarnelSubjectHierarchyMarkupsPlugin();
  if (!qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(plugin))
  {
    // A refused plug-in was not taken over by the handler, so it is still ours to delete.
    delete plugin;
  }

  // 5. The Python helpers.
  if (app && !qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled) && app->pythonManager())
  {
    // FileInput runs the text as statements. An import is a statement and not an expression, so
    // evaluating it for a value would be a syntax error.
    app->pythonManager()->executeString("import MarkupsLib", ctkAbstractPythonManager::FileInput);
  }
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModule::setKSDLScene(vtkKSDLScene* scene)
{
  // The base class goes first. The rest depends on the logic alone, so it also runs when the scene
  // is null.
  this->Superclass::setKSDLScene(scene);
  vtkTarnelMarkupsLogic* logic = vtkTarnelMarkupsLogic::SafeDownCast(this->logic());
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << " failed: logic is invalid";
    return;
  }
  // The defaults the user saved, and every key written so that the settings
  // file shows them all.
  readDefaultMarkupsDisplaySettings(logic->GetDefaultMarkupsDisplayNode());
  // Has to follow the read: written first, the node's present values would replace what the user
  // saved. With a file that holds just "Markups/TextScale", the read changes that property and
  // this call adds the other 29 keys.
  writeDefaultMarkupsDisplaySettings(logic->GetDefaultMarkupsDisplayNode());
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelMarkupsModule::createWidgetRepresentation()
{
  // The options widgets are registered before the panel is made, because the panel's constructor
  // creates its own widgets from the factory's list of class names.
  qKSDLMarkupsOptionsWidgetsFactory* factory = qKSDLMarkupsOptionsWidgetsFactory::instance();
  factory->registerOptionsWidget(new qKSDLMarkupsAngleMeasurementsWidget);
  factory->registerOptionsWidget(new qKSDLMarkupsCurveSettingsWidget);
  factory->registerOptionsWidget(new qKSDLMarkupsPlaneWidget);
  factory->registerOptionsWidget(new qKSDLMarkupsROIWidget);
  qTarnelMarkupsModuleWidget* panel = new qTarnelMarkupsModuleWidget;
  // The panel only borrows the tool bar; without it the panel warns and cannot keep the tool bar's
  // current node in step.
  panel->setMarkupsToolBar(this->toolBar());
  // Takes effect when the creation buttons are laid out in the panel's setup, so it belongs before
  // that. With 4 columns the sixth button lands in the second row, second column.
  panel->setCreateMarkupsButtonsColumns(4);
  return panel;
}

//-----------------------------------------------------------------------------
qKSDLMarkupsToolBar* qTarnelMarkupsModule::toolBar()
{
  Q_D(qTarnelMarkupsModule);
  return d->ToolBar;
}

bool qTarnelMarkupsModule::isToolBarVisible()
{
  Q_D(qTarnelMarkupsModule);
  // Qt reports false here also when the tool bar is meant to be shown but its window is hidden.
  return d->ToolBar->isVisible();
}

void qTarnelMarkupsModule::setToolBarVisible(bool visible)
{
  Q_D(qTarnelMarkupsModule);
  d->ToolBar->setVisible(visible);
}

bool qTarnelMarkupsModule::autoShowToolBar()
{
  Q_D(qTarnelMarkupsModule);
  return d->AutoShowToolBar;
}

void qTarnelMarkupsModule::setAutoShowToolBar(bool autoShow)
{
  Q_D(qTarnelMarkupsModule);
  d->AutoShowToolBar = autoShow;
}

//-----------------------------------------------------------------------------
bool qTarnelMarkupsModule::showMarkups(vtkKSDLMarkupsNode* markupsNode)
{
  // The node plays no part in the result; the parameter belongs to the interface.
  Q_UNUSED(markupsNode);
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelModuleManager* manager = app ? app->moduleManager() : nullptr;
  // A static method has no module object, so the loaded one is looked up by name. The cast gives
  // null when that module is absent or of another type.
  qTarnelMarkupsModule* module = manager ? qobject_cast<qTarnelMarkupsModule*>(manager->module("Markups")) : nullptr;
  if (!module)
  {
    qCritical("Markups module is not available");
    return false;
  }
  if (module->autoShowToolBar())
  {
    module->setToolBarVisible(true);
  }
  // Success means that the module was found, even if automatic showing is off and the tool bar
  // stayed as it was.
  return true;
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModule::readDefaultMarkupsDisplaySettings(vtkKSDLMarkupsDisplayNode* markupsDisplayNode)
{
  // The null check is made here because qTarnelMarkupsDisplaySettings expects a valid node.
  if (!markupsDisplayNode)
  {
    qCritical() << Q_FUNC_INFO << " failed: markupsDisplayNode is invalid";
    return;
  }
  qTarnelMarkupsDisplaySettings::read(markupsDisplayNode);
}

//-----------------------------------------------------------------------------
void qTarnelMarkupsModule::writeDefaultMarkupsDisplaySettings(vtkKSDLMarkupsDisplayNode* markupsDisplayNode)
{
  if (!markupsDisplayNode)
  {
    qCritical() << Q_FUNC_INFO << " failed: markupsDisplayNode is invalid";
    return;
  }
  qTarnelMarkupsDisplaySettings::write(markupsDisplayNode);
}
