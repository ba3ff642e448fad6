/*
 * Describes the Texts module to the application, creates its panel and logic, and registers its
 * file and subject hierarchy support. The describing methods return fixed or translated values and
 * keep no state. Order matters in setup(), where the writer takes its file type from the reader,
 * so the reader has to be created first.
 */
#include "qTarnelTextsModule.h"

#include "qTarnelTextsModuleWidget.h"
#include "qTarnelTextsReader.h"

#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyTextsPlugin.h>

#include <vtkTarnelTextsLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelNodeWriter.h>

#include <QCoreApplication>
#include <QIcon>

//-----------------------------------------------------------------------------
qTarnelTextsModule::qTarnelTextsModule(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelTextsModule::~qTarnelTextsModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelTextsModule::title() const
{
  return tr("Texts");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTextsModule::categories() const
{
  // Translated in the context of "qTarnelAbstractCoreModule"; tr() would look the name up under
  // this class instead.
  return QStringList() << QCoreApplication::translate("qTarnelAbstractCoreModule", "Informatics");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTextsModule::contributors() const
{
  return QStringList() << "The Tarnel developers";
}

//-----------------------------------------------------------------------------
QString qTarnelTextsModule::helpText() const
{
  return tr("A module to create, edit and manage text data in the scene.") + "<br>" + this->defaultDocumentationLink();
}

//-----------------------------------------------------------------------------
QString qTarnelTextsModule::acknowledgementText() const
{
  return tr("The Texts module is part of Tarnel.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTextsModule::dependencies() const
{
  return QStringList();
}

//-----------------------------------------------------------------------------
QStringList qTarnelTextsModule::associatedNodeTypes() const
{
  // The same class name is tested in the panel's setEditedNode(), so the two have to change
  // together.
  return QStringList() << "vtkKSDLTextNode";
}

//-----------------------------------------------------------------------------
QIcon qTarnelTextsModule::icon() const
{
  return QIcon(":/Icons/TarnelTexts.png");
}

//-----------------------------------------------------------------------------
void qTarnelTextsModule::setup()
{
  qTarnelApplication* app = qTarnelApplication::application();
  // Without an application object nothing is registered, the plug-in included. A missing IO
  // manager, tested next, skips only the reader and the writer.
  if (!app)
  {
    return;
  }
  if (qTarnelCoreIOManager* ioManager = app->coreIOManager())
  {
    qTarnelTextsReader* reader = new qTarnelTextsReader(this);
    ioManager->registerIO(reader);
    ioManager->registerIO(
      new qTarnelNodeWriter("TextFileImporter", reader->fileType(), QStringList() << "vtkKSDLTextNode", false, this));
  }
  // A plug-in of a name already registered (a second set-up) is not used.
  qTarnelSubjectHierarchyTextsPlugin* plugin = new qTarnelSubjectHierarchyTextsPlugin;
  // The plug-in is created without a parent, so when registration is refused it has to be deleted
  // here or it would leak.
  if (!qTarnelSubjectHierarchyPluginHandler::instance()->registerPlugin(plugin))
  {
    delete plugin;
  }
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelTextsModule::createWidgetRepresentation()
{
  return new qTarnelTextsModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelTextsModule::createLogic()
{
  // New() returns an object with a reference count of one, and that reference passes to the
  // caller.
  return vtkTarnelTextsLogic::New();
}
