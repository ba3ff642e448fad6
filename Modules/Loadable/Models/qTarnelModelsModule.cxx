/*
 * Plugs models into the application: it answers the host's questions about title, icon and help,
 * then hooks up file reading, writing and the panel. The class holds no state of its own, so the
 * query methods can be called before setup. In setup the logic made by createLogic is fetched back
 * through logic() and handed to the model reader, while the reader, dialog and writer go to the
 * application's IO manager. The subject hierarchy plug-in is registered separately, with a handler
 * shared through instance().
 */
#include "qTarnelModelsModule.h"

#include "qTarnelModelsModuleWidget.h"
#include "qTarnelModelsReader.h"

#include <qTarnelSubjectHierarchyModelsPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkTarnelModelsLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelIOManager.h>
#include <qTarnelModelsDialog.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelNodeWriter.h>

#include <QIcon>

//-----------------------------------------------------------------------------
qTarnelModelsModule::qTarnelModelsModule(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelModelsModule::~qTarnelModelsModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelModelsModule::title() const
{
  return tr("Models");
}

//-----------------------------------------------------------------------------
QStringList qTarnelModelsModule::categories() const
{
  return QStringList() << QString();
}

//-----------------------------------------------------------------------------
QIcon qTarnelModelsModule::icon() const
{
  // The path starts with a colon, so the image is looked up in the compiled Qt resources and not
  // on disk.
  return QIcon(":/Icons/Large/TarnelModels.png");
}

//-----------------------------------------------------------------------------
QString qTarnelModelsModule::helpText() const
{
  // The adjacent literals join into a single translation key, so editing any piece means the
  // existing translations of the whole text no longer match. The documentation link is appended
  // outside tr() and stays out of that key.
  return tr("The Models Module loads and adjusts display parameters of models such as Color, Transparency, and "
            "Clipping.<br>Save models via the File menu, Save button.<br>The Add 3D model or a model directory "
            "button will allow you to load any model that Tarnel can read, as well as all the VTK models in a "
            "directory. Add Scalar Overlay will load a scalar file and associate it with the currently active "
            "model.<br>You can adjust the display properties of the models in the Display pane. Select the model "
            "you wish to work on from the model selector drop down menu. Scalar overlays are loaded with a default "
            "color look up table, but can be reassigned manually. Once a new scalar overlay is chosen, currently "
            "the old color map is still used, so that must be adjusted in conjunction with the overlay.<br>Clipping "
            "is turned on for a model in the Display pane, and the slice planes that will clip the model are "
            "selected in the Clipping pane.<br>The Model Hierarchy pane allows you to group models together and "
            "set the group's properties.") +
         this->defaultDocumentationLink();
}

//-----------------------------------------------------------------------------
QString qTarnelModelsModule::acknowledgementText() const
{
  return tr("The Models module is part of the application's own modules.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelModelsModule::dependencies() const
{
  // A module the application does not have would keep this one from
  // loading: it is waited for only when present.
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // Every step of the chain is tested, so a missing application, module manager or factory manager
  // ends in a null factory and an empty dependency list.
  qTarnelModuleFactoryManager* factory = app && app->moduleManager() ? app->moduleManager()->factoryManager() : nullptr;
  // With "Colors" registered the result is a list of one name; otherwise it is empty and nothing
  // is waited for.
  return factory && factory->isRegistered("Colors") ? QStringList() << "Colors" : QStringList();
}

//-----------------------------------------------------------------------------
QStringList qTarnelModelsModule::associatedNodeTypes() const
{
  // These are class names as plain strings, which the compiler does not check: renaming a node
  // class means changing them by hand, here and in the writer made in setup.
  return QStringList() << "vtkKSDLModelNode"
                       << "vtkKSDLModelDisplayNode";
}

//-----------------------------------------------------------------------------
void qTarnelModelsModule::setup()
{
  this->Superclass::setup();
  // The cast gives null when the logic is of another class, and the reader below receives that
  // result as it is.
  vtkTarnelModelsLogic* modelsLogic = vtkTarnelModelsLogic::SafeDownCast(this->logic());
  qTarnelApplication* app = qTarnelApplication::application();
  // Without an application or an IO manager the reader, dialog and writer are skipped, but the
  // plug-in below is still registered.
  if (app && app->ioManager())
  {
    qTarnelIOManager* ioManager = app->ioManager();
    ioManager->registerIO(new qTarnelModelsReader(modelsLogic, this));
    ioManager->registerDialog(new qTarnelModelsDialog(this));
    // The writer is tied to the "ModelFile" file type and to model nodes; display nodes are not in
    // its list.
    ioManager->registerIO(
      new qTarnelNodeWriter("Models", QString("ModelFile"), QStringList() << "vtkKSDLModelNode", true, this));
  }
  // A plug-in of a name already registered (a second set-up) is not used.
  qTarnelSubjectHierarchyModelsPlugin* plugin = new qTarnelSubjectHierarchyModelsPlugin;
  // Ownership depends on the result: a refused plug-in is still ours and is deleted here, while an
  // accepted one must be left alone because the handler keeps using it.
  if (!qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(plugin))
  {
    delete plugin;
  }
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelModelsModule::createWidgetRepresentation()
{
  // Made without a parent, so whoever asked for the widget has to take it over.
  return new qTarnelModelsModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelModelsModule::createLogic()
{
  // New() returns an object with a reference count of one, and that reference passes to the
  // caller; a smart pointer released here would destroy the logic before it is used.
  return vtkTarnelModelsLogic::New();
}
