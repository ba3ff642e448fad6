/*
 * Presents the module to the application and wires up its parts. The descriptive methods return
 * fixed texts, lists and an icon, mostly passed through tr() so that they can be translated. The
 * real work is in setup(), which hands the module's logic to a subject hierarchy plug-in and
 * offers that plug-in to the shared handler. The logic and the panel are made by the two create
 * methods, which return new objects and keep no pointer to them here.
 */
#include "qTarnelDynamicModelerModule.h"

#include "qTarnelDynamicModelerModuleWidget.h"

#include <qTarnelSubjectHierarchyDynamicModelerPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkTarnelDynamicModelerLogic.h>

#include <QIcon>

//-----------------------------------------------------------------------------
class qTarnelDynamicModelerModulePrivate
{
};

//-----------------------------------------------------------------------------
qTarnelDynamicModelerModule::qTarnelDynamicModelerModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelDynamicModelerModulePrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelDynamicModelerModule::~qTarnelDynamicModelerModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelDynamicModelerModule::title() const
{
  return tr("Dynamic Modeler");
}

//-----------------------------------------------------------------------------
QStringList qTarnelDynamicModelerModule::categories() const
{
  return QStringList() << tr("Surface Models");
}

//-----------------------------------------------------------------------------
QStringList qTarnelDynamicModelerModule::contributors() const
{
  return QStringList() << "The Tarnel developers (Tarnel community)";
}

//-----------------------------------------------------------------------------
QString qTarnelDynamicModelerModule::helpText() const
{
  return tr("This module allows surface mesh editing using dynamic modelling tools and operations");
}

//-----------------------------------------------------------------------------
QString qTarnelDynamicModelerModule::acknowledgementText() const
{
  return tr("The Dynamic Modeler module was developed as part of Tarnel by its community of contributors.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelDynamicModelerModule::dependencies() const
{
  return QStringList();
}

//-----------------------------------------------------------------------------
QStringList qTarnelDynamicModelerModule::associatedNodeTypes() const
{
  return QStringList() << "vtkKSDLAnnotationFiducialNode";
}

//-----------------------------------------------------------------------------
QIcon qTarnelDynamicModelerModule::icon() const
{
  return QIcon(":/Icons/DynamicModeler.png");
}

//-----------------------------------------------------------------------------
void qTarnelDynamicModelerModule::setup()
{
  this->Superclass::setup();
  // The base class returns the logic as a general type. The downcast gives null if the object is
  // of another class, and the plug-in would then be given null.
  vtkTarnelDynamicModelerLogic* logic = vtkTarnelDynamicModelerLogic::SafeDownCast(this->logic());
  qTarnelSubjectHierarchyDynamicModelerPlugin* plugin = new qTarnelSubjectHierarchyDynamicModelerPlugin;
  // The logic is set before the plug-in is registered, so the handler never receives a plug-in
  // that has not yet had its logic assigned.
  plugin->setDynamicModelerLogic(logic);
  // A plug-in of a name already registered (a second set-up) is not used.
  if (!qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(plugin))
  {
    // A refused plug-in still belongs to this method, so it is deleted here; an accepted one must
    // stay alive for the handler.
    delete plugin;
  }
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelDynamicModelerModule::createWidgetRepresentation()
{
  return new qTarnelDynamicModelerModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelDynamicModelerModule::createLogic()
{
  // New() returns the object with a reference count of one, and that reference passes to the
  // caller.
  return vtkTarnelDynamicModelerLogic::New();
}
