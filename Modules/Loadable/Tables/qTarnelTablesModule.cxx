#include "qTarnelTablesModule.h"

#include "qTarnelTablesModuleWidget.h"
#include "qTarnelTablesReader.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyTablesPlugin.h>

#include <vtkTarnelTablesLogic.h>

#include <qTarnelCoreApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelNodeWriter.h>

#include <QCoreApplication>
#include <QIcon>

//-----------------------------------------------------------------------------
qTarnelTablesModule::qTarnelTablesModule(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelTablesModule::~qTarnelTablesModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelTablesModule::title() const
{
  return tr("Tables");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTablesModule::categories() const
{
  return QStringList() << QCoreApplication::translate("qTarnelAbstractCoreModule", "Informatics");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTablesModule::contributors() const
{
  return QStringList() << "The Tarnel developers";
}

//-----------------------------------------------------------------------------
QString qTarnelTablesModule::helpText() const
{
  return tr("The Tables module displays and edits spreadsheets: tables of values with named, typed columns.") + "<br>" +
         this->defaultDocumentationLink();
}

//-----------------------------------------------------------------------------
QString qTarnelTablesModule::acknowledgementText() const
{
  return tr("The Tables module is part of Tarnel.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTablesModule::dependencies() const
{
  return QStringList();
}

//-----------------------------------------------------------------------------
QStringList qTarnelTablesModule::associatedNodeTypes() const
{
  return QStringList() << "vtkKSDLTableNode";
}

//-----------------------------------------------------------------------------
QIcon qTarnelTablesModule::icon() const
{
  return QIcon(":/Icons/Tables.png");
}

//-----------------------------------------------------------------------------
void qTarnelTablesModule::setup()
{
  this->Superclass::setup();
  vtkTarnelTablesLogic* tablesLogic = vtkTarnelTablesLogic::SafeDownCast(this->logic());
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (app && app->coreIOManager())
  {
    qTarnelCoreIOManager* ioManager = app->coreIOManager();
    ioManager->registerIO(new qTarnelTablesReader(tablesLogic, this));
    ioManager->registerIO(
      new qTarnelNodeWriter("Table", QString("TableFile"), QStringList() << "vtkKSDLTableNode", false, this));
  }
  // A plug-in of a name already registered (a second set-up) is not used.
  qTarnelSubjectHierarchyTablesPlugin* plugin = new qTarnelSubjectHierarchyTablesPlugin;
  if (!qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(plugin))
  {
    delete plugin;
  }
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelTablesModule::createWidgetRepresentation()
{
  return new qTarnelTablesModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelTablesModule::createLogic()
{
  return vtkTarnelTablesLogic::New();
}
