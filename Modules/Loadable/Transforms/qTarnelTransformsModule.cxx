/*
 * Makes transforms usable in the application by entering their file reader and writer, displayable
 * managers and subject hierarchy plugin in the application's registries. This happens at two
 * moments: a namespace-scope object runs when the library is loaded and enters the displayable
 * manager classes, and setup() later asks the view factories for them by class name. setup() also
 * hands the module's logic, made by createLogic(), to the reader. The remaining methods describe
 * the module: its title, texts, categories, dependencies and node types.
 */
#include "qTarnelTransformsModule.h"
#include "qTarnelTransformsModuleWidget.h"
#include "qTarnelTransformsReader.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyTransformsPlugin.h>
#include <vtkTarnelTransformLogic.h>
#include <vtkTarnelTransformsModuleKSDLDisplayableManager.h>

#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>

#include <qTarnelApplication.h>
#include <qTarnelIOManager.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelNodeWriter.h>

namespace
{
/// Makes the view factories exist and enters the transforms displayable
/// managers into their class registry when the library is loaded.
struct RegisterTransformsDisplayableManagers
{
  RegisterTransformsDisplayableManagers()
  {
    vtkKSDLSliceViewDisplayableManagerFactory::GetInstance();
    vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance();
    vtkTarnelTransformsModuleKSDLDisplayableManager_AutoInit_Construct();
  }
};
// Constructed during the library's static initialization, so the class names are known before
// setup() can refer to them.
const RegisterTransformsDisplayableManagers registerTransformsDisplayableManagers;
} // namespace

//-----------------------------------------------------------------------------
qTarnelTransformsModule::qTarnelTransformsModule(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelTransformsModule::~qTarnelTransformsModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelTransformsModule::title() const
{
  return tr("Transforms");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTransformsModule::categories() const
{
  // The category name is translated in the context of qTarnelAbstractCoreModule, not of this
  // class, so it depends on the translation entry kept there.
  return QStringList() << QString() << qTarnelAbstractCoreModule::tr("Registration");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTransformsModule::contributors() const
{
  return QStringList() << "Transform editing (The Tarnel developers)"
                       << "Transform display (The Tarnel developers)"
                       << "Interaction handles (The Tarnel developers)"
                       << "Transform files (The Tarnel developers)"
                       << "Displacement field conversion (The Tarnel developers)"
                       << "Subject hierarchy of transforms (The Tarnel developers)";
}

//-----------------------------------------------------------------------------
QString qTarnelTransformsModule::helpText() const
{
  return tr("The Transforms Module creates and edits transforms.") + "<br>" + this->defaultDocumentationLink();
}

//-----------------------------------------------------------------------------
QString qTarnelTransformsModule::acknowledgementText() const
{
  return QString("<img src=':/Logos/TransformsLogo.png'><br>") +
         tr("The Transforms module is part of the application's own modules.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTransformsModule::dependencies() const
{
  // A module the application does not have would keep this one from
  // loading: it is waited for only when present.
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // Without an application or a module manager the factory is null, and the dependency list comes
  // out empty.
  qTarnelModuleFactoryManager* factory = app && app->moduleManager() ? app->moduleManager()->factoryManager() : nullptr;
  // Decided afresh on each call, so the answer depends on which modules are registered at that
  // moment.
  return factory && factory->isRegistered("Units") ? QStringList() << "Units" : QStringList();
}

//-----------------------------------------------------------------------------
QStringList qTarnelTransformsModule::associatedNodeTypes() const
{
  return QStringList() << "vtkKSDLTransformNode"
                       << "vtkKSDLTransformDisplayNode";
}

//-----------------------------------------------------------------------------
QIcon qTarnelTransformsModule::icon() const
{
  return QIcon(":/Icons/Transforms.png");
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModule::setup()
{
  this->Superclass::setup();
  qTarnelApplication* app = qTarnelApplication::application();
  // Leaving here skips the whole registration below, the displayable managers and the subject
  // hierarchy plugin included, not just the reader and writer.
  if (!app || !app->ioManager())
  {
    return;
  }
  // The logic comes from createLogic(); the cast gives null for a logic of another class, and the
  // reader is then built with that null.
  vtkTarnelTransformLogic* transformLogic = vtkTarnelTransformLogic::SafeDownCast(this->logic());
  qTarnelIOManager* ioManager = app->ioManager();
  ioManager->registerIO(new qTarnelTransformsReader(transformLogic, this));
  ioManager->registerIO(
    new qTarnelNodeWriter("Transforms", QString("TransformFile"), QStringList() << "vtkKSDLTransformNode", true, this));
  // Displayable managers by class name (the library's auto-init entered the
  // classes); the handles of linear transforms serve both kinds of view.
  vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
    "vtkKSDLTransformsDisplayableManager2D");
  // The same class name is registered with the 2D factory here and with the 3D factory below,
  // while the two other managers each belong to one kind of view.
  vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
    "vtkKSDLLinearTransformsDisplayableManager");
  vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
    "vtkKSDLTransformsDisplayableManager3D");
  vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
    "vtkKSDLLinearTransformsDisplayableManager");
  // A refused registration (a plug-in of that name already there) is
  // reported by the handler.
  qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(new qTarnelSubjectHierarchyTransformsPlugin());
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelTransformsModule::createWidgetRepresentation()
{
  // Created without a parent: the caller takes the widget over.
  return new qTarnelTransformsModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelTransformsModule::createLogic()
{
  // New() returns an object holding one reference, which passes to the caller.
  return vtkTarnelTransformLogic::New();
}
