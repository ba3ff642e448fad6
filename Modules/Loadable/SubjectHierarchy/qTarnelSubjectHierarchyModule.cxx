/*
 * Connects the subject hierarchy to the application: settings panel, Python classes, module logic,
 * plug-in logic and module panel. The plug-in logic is created once, together with the module
 * logic, and the same object is given to the plug-in handler and to each panel. It receives its
 * scene later, when the module logic reports a modification and the module's scene differs from
 * the one it holds. Destroying the private object ends the plug-in logic first and then cleans up
 * the handler.
 */
#include "qTarnelSubjectHierarchyModule.h"

#include "qTarnelSubjectHierarchyModuleWidget.h"
#include "qTarnelSubjectHierarchySettingsPanel.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyPluginLogic.h>
#include <qTarnelSubjectHierarchyScriptedPlugin.h>

#include <qTarnelApplication.h>
#include <qTarnelCoreApplication.h>
#include <qTarnelPythonManager.h>

#include <ctkSettingsDialog.h>

#include <vtkTarnelSubjectHierarchyModuleLogic.h>

#include <vtkCommand.h>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyModulePrivate
{
public:
  ~qTarnelSubjectHierarchyModulePrivate()
  {
    // Still null if createLogic() never ran, and deleting null does nothing.
    delete this->PluginLogic;
    // The plug-ins hold menus and actions: they go while the application,
    // which unloads its modules first, still runs.
    if (this->PluginLogicCreated)
    {
      qTarnelSubjectHierarchyPluginHandler::cleanup();
    }
  }
  // Owned here. The handler and the panels get the bare pointer and must not delete it.
  qTarnelSubjectHierarchyPluginLogic* PluginLogic = nullptr;
  // Records that this module gave the handler its plug-in logic, so the destructor calls cleanup()
  // only in that case.
  bool PluginLogicCreated = false;
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyModule::qTarnelSubjectHierarchyModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyModulePrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyModule::~qTarnelSubjectHierarchyModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyModule::title() const
{
  return tr("Subject Hierarchy");
}

//-----------------------------------------------------------------------------
QStringList qTarnelSubjectHierarchyModule::categories() const
{
  // The category is looked up in the translation context of qTarnelAbstractCoreModule; tr() would
  // search this class's own context instead.
  return QStringList() << QString() << QCoreApplication::translate("qTarnelAbstractCoreModule", "Informatics");
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyModule::isHidden() const
{
  return true;
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyModule::icon() const
{
  // The leading colon makes this a path into the Qt resources built into the program, not a file
  // on disk.
  return QIcon(":/Icons/SubjectHierarchy.png");
}

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyModule::helpText() const
{
  QString help = tr("The Subject hierarchy module provides a nice and intuitive tree view of the loaded data. It "
                    "acts as a convenient central organizing point for many of the operations that the "
                    "application and its extensions perform.");
  // The line break and the link are added outside tr(), so translators see only the sentences.
  help += "<br>";
  help += this->defaultDocumentationLink();
  return help;
}

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyModule::acknowledgementText() const
{
  return tr("The subject hierarchy and its plug-ins were built for the application's users, who organise "
            "their patients, studies and derived data with it.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelSubjectHierarchyModule::contributors() const
{
  return QStringList() << "The Tarnel developers";
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModule::setup()
{
  this->Superclass::setup();
  qTarnelApplication* app = qTarnelApplication::application();
  if (!app)
  {
    return;
  }
  if (ctkSettingsDialog* settingsDialog = app->settingsDialog())
  {
    // Added before the Python check, so the panel is there even when Python is disabled.
    settingsDialog->addPanel("Subject hierarchy", new qTarnelSubjectHierarchySettingsPanel);
  }
  if (qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled))
  {
    return;
  }
  // Scripts reach the handler, the plug-in classes and the scripted plug-in.
  qTarnelSubjectHierarchyScriptedPlugin::publishClassesToPython();
  // Publishing comes first so that the classes are already in place when the package's code runs
  // during the import. FileInput is needed because an import is a statement, not an expression
  // that could be evaluated.
  if (qTarnelPythonManager* pythonManager = app->pythonManager())
  {
    pythonManager->executeString("import SubjectHierarchyLib", ctkAbstractPythonManager::FileInput);
  }
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelSubjectHierarchyModule::createLogic()
{
  Q_D(qTarnelSubjectHierarchyModule);
  vtkTarnelSubjectHierarchyModuleLogic* logic = vtkTarnelSubjectHierarchyModuleLogic::New();
  // Modifications of the logic are how the plug-in logic learns of its scene; without this
  // connection onLogicModified() would not run.
  this->qvtkConnect(logic, vtkCommand::ModifiedEvent, this, SLOT(onLogicModified()));
  // A further call makes a new module logic but keeps the existing plug-in logic, so pointers
  // already handed out remain valid.
  if (!d->PluginLogic)
  {
    d->PluginLogic = new qTarnelSubjectHierarchyPluginLogic();
    d->PluginLogicCreated = true;
    qTarnelSubjectHierarchyPluginHandler::instance()->setPluginLogic(d->PluginLogic);
  }
  // Returned with the reference from New() still held, so releasing it falls to the caller.
  return logic;
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelSubjectHierarchyModule::createWidgetRepresentation()
{
  Q_D(qTarnelSubjectHierarchyModule);
  qTarnelSubjectHierarchyModuleWidget* panel = new qTarnelSubjectHierarchyModuleWidget;
  if (!d->PluginLogic)
  {
    // The logic comes with the plug-in logic.
    this->logic();
  }
  // Must follow the check above, otherwise a panel requested before the logic would be given null.
  panel->setPluginLogic(d->PluginLogic);
  return panel;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyModule::onLogicModified()
{
  Q_D(qTarnelSubjectHierarchyModule);
  // ModifiedEvent can fire for reasons other than a scene change, so the comparison avoids setting
  // the same scene again. A scene that has become null differs too and is passed on.
  if (d->PluginLogic && d->PluginLogic->ksdlScene() != this->ksdlScene())
  {
    d->PluginLogic->setKSDLScene(this->ksdlScene());
  }
}
