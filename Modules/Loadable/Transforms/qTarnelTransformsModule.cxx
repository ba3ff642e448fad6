#include "qTarnelTransformsModule.h"
#include "qTarnelTransformsModuleWidget.h"
#include "qTarnelTransformsReader.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyTransformsPlugin.h>
#include <vtkKSDLLinearTransformsDisplayableManager.h>
#include <vtkKSDLTransformsDisplayableManager2D.h>
#include <vtkKSDLTransformsDisplayableManager3D.h>
#include <vtkTarnelTransformLogic.h>

#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>

#include <vtkSmartPointer.h>

#include <qTarnelApplication.h>
#include <qTarnelIOManager.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>
#include <qTarnelNodeWriter.h>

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
  return QStringList() << QString() << qTarnelAbstractCoreModule::tr("Registration");
}

//-----------------------------------------------------------------------------
QString qTarnelTransformsModule::helpText() const
{
  return tr("The Transforms Module creates and edits transforms.") + "<br>" + this->defaultDocumentationLink();
}

//-----------------------------------------------------------------------------
QString qTarnelTransformsModule::acknowledgementText() const
{
  return tr("The Transforms module is part of the application's own modules.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTransformsModule::dependencies() const
{
  // A module the application does not have would keep this one from
  // loading: it is waited for only when present.
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelModuleFactoryManager* factory = app && app->moduleManager() ? app->moduleManager()->factoryManager() : nullptr;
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
  if (!app || !app->ioManager())
  {
    return;
  }
  vtkTarnelTransformLogic* transformLogic = vtkTarnelTransformLogic::SafeDownCast(this->logic());
  qTarnelIOManager* ioManager = app->ioManager();
  ioManager->registerIO(new qTarnelTransformsReader(transformLogic, this));
  ioManager->registerIO(
    new qTarnelNodeWriter("Transforms", QString("TransformFile"), QStringList() << "vtkKSDLTransformNode", true, this));
  // Displayable managers: instances made first so that their library's
  // registrations have run, then registered by class name.
  {
    vtkSmartPointer<vtkKSDLTransformsDisplayableManager2D> manager2D =
      vtkSmartPointer<vtkKSDLTransformsDisplayableManager2D>::New();
    vtkSmartPointer<vtkKSDLTransformsDisplayableManager3D> manager3D =
      vtkSmartPointer<vtkKSDLTransformsDisplayableManager3D>::New();
    vtkSmartPointer<vtkKSDLLinearTransformsDisplayableManager> handles =
      vtkSmartPointer<vtkKSDLLinearTransformsDisplayableManager>::New();
    // The handles of linear transforms serve both kinds of view.
    vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
      "vtkKSDLTransformsDisplayableManager2D");
    vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
      "vtkKSDLLinearTransformsDisplayableManager");
    vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
      "vtkKSDLTransformsDisplayableManager3D");
    vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
      "vtkKSDLLinearTransformsDisplayableManager");
  }
  // A refused registration (a plug-in of that name already there) is
  // reported by the handler.
  qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(new qTarnelSubjectHierarchyTransformsPlugin());
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelTransformsModule::createWidgetRepresentation()
{
  return new qTarnelTransformsModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelTransformsModule::createLogic()
{
  return vtkTarnelTransformLogic::New();
}
