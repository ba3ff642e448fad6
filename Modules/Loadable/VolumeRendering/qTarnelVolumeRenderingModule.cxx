/*
 * Plugs volume rendering into the application: it supplies the module's descriptive texts, creates
 * its logic and its panel, and registers its services in setup. The logic made by createLogic is
 * the shared piece, as setup hands the same object to the settings page, the readers and the
 * subject hierarchy plug-in. Registration of the displayable manager works by class name and
 * depends on a static object in this file that runs when the library is loaded. The settings page
 * and the file readers and writers are added only where the application offers a place for them.
 */
#include "qTarnelVolumeRenderingModule.h"

#include "qTarnelShaderPropertyReader.h"
#include "qTarnelVolumeRenderingModuleWidget.h"
#include "qTarnelVolumeRenderingReader.h"
#include "qTarnelVolumeRenderingSettingsPanel.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyVolumeRenderingPlugin.h>

#include <vtkKSDLVolumeRenderingDisplayableManager.h>
#include <vtkTarnelVolumeRenderingLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelCoreApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelNodeWriter.h>

#include <ctkSettingsDialog.h>

#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>

namespace
{
/// Loading the plug-in library makes its displayable manager known by name.
struct LoadVolumeRenderingDisplayableManager
{
  LoadVolumeRenderingDisplayableManager() { vtkTarnelVolumeRenderingModuleKSDLDisplayableManager_AutoInit_Construct(); }
};
// A namespace-scope object, so its constructor runs while the library is being loaded, ahead of
// any call to setup(). It is not referenced anywhere else; removing it as unused would drop the
// registration.
const LoadVolumeRenderingDisplayableManager loadVolumeRenderingDisplayableManager;
} // namespace

//-----------------------------------------------------------------------------
class qTarnelVolumeRenderingModulePrivate
{
};

//-----------------------------------------------------------------------------
qTarnelVolumeRenderingModule::qTarnelVolumeRenderingModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelVolumeRenderingModulePrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelVolumeRenderingModule::~qTarnelVolumeRenderingModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelVolumeRenderingModule::title() const
{
  return tr("Volume Rendering");
}

//-----------------------------------------------------------------------------
QStringList qTarnelVolumeRenderingModule::categories() const
{
  return QStringList() << QString();
}

//-----------------------------------------------------------------------------
QStringList qTarnelVolumeRenderingModule::contributors() const
{
  return QStringList() << "The Tarnel developers";
}

//-----------------------------------------------------------------------------
QString qTarnelVolumeRenderingModule::helpText() const
{
  QString help =
    tr("Volume Rendering Module provides advanced tools for toggling interactive volume rendering of datasets.<br/>If "
       "supported, hardware accelerated volume rendering is made available.The module permits selection of preset "
       "transfer functions to colorize and set opacity of data in a task-appropriate way, and tools to customize the "
       "transfer functions that specify these parameters.<br/>");
  // The link is appended after translation, so translators do not have to carry it in their text.
  help += this->defaultDocumentationLink();
  return help;
}

//-----------------------------------------------------------------------------
QString qTarnelVolumeRenderingModule::acknowledgementText() const
{
  return tr("The Volume Rendering module renders with the volume mappers of the Visualization Toolkit; its presets "
            "and their previews were made for this application.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelVolumeRenderingModule::associatedNodeTypes() const
{
  return QStringList() << "vtkKSDLVolumePropertyNode"
                       << "vtkKSDLShaderPropertyNode"
                       << "vtkKSDLVolumeRenderingDisplayNode"
                       << "vtkKSDLMarkupsROINode";
}

//-----------------------------------------------------------------------------
QIcon qTarnelVolumeRenderingModule::icon() const
{
  return QIcon(":/Icons/VolumeRendering.png");
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModule::setup()
{
  this->Superclass::setup();
  // The manager is named by a string, so the compiler does not check it; it has to match the class
  // name exactly.
  vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
    "vtkKSDLVolumeRenderingDisplayableManager");

  // Null when the module's logic is absent or of another type. The objects below are still created
  // then, and receive a null logic.
  vtkTarnelVolumeRenderingLogic* logic = vtkTarnelVolumeRenderingLogic::SafeDownCast(this->logic());

  // The cast-like lookup gives null when the running application is not a qTarnelApplication; the
  // settings page is then skipped and the rest of the setup goes on.
  if (qTarnelApplication* app = qTarnelApplication::application())
  {
    if (ctkSettingsDialog* dialog = app->settingsDialog())
    {
      qTarnelVolumeRenderingSettingsPanel* panel = new qTarnelVolumeRenderingSettingsPanel;
      dialog->addPanel(tr("Volume rendering"), panel);
      // The panel is filled after it has been added to the dialog, through the same logic that the
      // module panel uses.
      panel->setVolumeRenderingLogic(logic);
    }
  }

  if (qTarnelCoreApplication* core = qTarnelCoreApplication::application())
  {
    if (qTarnelCoreIOManager* ioManager = core->coreIOManager())
    {
      // The readers and writers get this module as their QObject parent, so they are deleted with
      // it if nothing else takes them over.
      ioManager->registerIO(new qTarnelVolumeRenderingReader(logic, this));
      ioManager->registerIO(new qTarnelNodeWriter(tr("Transfer Function"), QString("TransferFunctionFile"),
        QStringList() << "vtkKSDLVolumePropertyNode", true, this));
      ioManager->registerIO(new qTarnelShaderPropertyReader(logic, this));
      // The file type string equals the one returned by qTarnelShaderPropertyReader::fileType,
      // which ties reading and writing to one type. Change both together.
      ioManager->registerIO(new qTarnelNodeWriter(tr("Shader Property"), QString("ShaderPropertyFile"),
        QStringList() << "vtkKSDLShaderPropertyNode", true, this));
    }
  }

  // The handler owns the plug-in; one it refuses (a second module object
  // set up in the same process) is deleted here.
  qTarnelSubjectHierarchyVolumeRenderingPlugin* plugin = new qTarnelSubjectHierarchyVolumeRenderingPlugin;
  // Set before registration, so the plug-in already has its logic when the handler takes it.
  plugin->setVolumeRenderingLogic(vtkTarnelVolumeRenderingLogic::SafeDownCast(this->logic()));
  if (!qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(plugin))
  {
    delete plugin;
  }
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelVolumeRenderingModule::createWidgetRepresentation()
{
  // Handed over without a parent; the caller becomes responsible for the widget.
  return new qTarnelVolumeRenderingModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelVolumeRenderingModule::createLogic()
{
  // New() returns an object with a reference count of one, and that reference passes to the
  // caller.
  return vtkTarnelVolumeRenderingLogic::New();
}
