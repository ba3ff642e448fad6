/*
 * Plugs the terminologies into the application: it supplies the module's descriptive texts,
 * creates its logic and its widget, and registers a file reader. createLogic() prepares a
 * vtkTarnelTerminologiesModuleLogic with the folder for the user's contexts, and setup() looks up
 * the module's logic and gives it to the reader. Both cope with a missing application object by
 * leaving out the step that needs it.
 */
#include "qTarnelTerminologiesModule.h"

#include "qTarnelTerminologiesModuleWidget.h"
#include "qTarnelTerminologiesReader.h"

#include <vtkTarnelTerminologiesModuleLogic.h>

#include <qTarnelCoreApplication.h>
#include <qTarnelCoreIOManager.h>

#include <QDir>
#include <QFileInfo>

//-----------------------------------------------------------------------------
class qTarnelTerminologiesModulePrivate
{
};

//-----------------------------------------------------------------------------
qTarnelTerminologiesModule::qTarnelTerminologiesModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTerminologiesModulePrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelTerminologiesModule::~qTarnelTerminologiesModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelTerminologiesModule::title() const
{
  return tr("Terminologies");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTerminologiesModule::categories() const
{
  // Translated in the context of qTarnelAbstractCoreModule rather than with tr(), which would look
  // the word up under this class. Modules using that same context share one translation of the
  // category name.
  return QStringList() << QCoreApplication::translate("qTarnelAbstractCoreModule", "Informatics");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTerminologiesModule::contributors() const
{
  return QStringList() << "The Tarnel developers";
}

//-----------------------------------------------------------------------------
QString qTarnelTerminologiesModule::helpText() const
{
  QString help =
    tr("The Terminologies module enables viewing and editing terminology dictionaries used for segmentation.");
  // Appended after translation, so the link is not part of the text translators handle.
  help += this->defaultDocumentationLink();
  return help;
}

//-----------------------------------------------------------------------------
QString qTarnelTerminologiesModule::acknowledgementText() const
{
  return tr("The shipped terminology was written for this application from the public DICOM coded terminology.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTerminologiesModule::dependencies() const
{
  // An empty list: this module names no other modules it depends on.
  return QStringList();
}

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModule::setup()
{
  this->Superclass::setup();
  // SafeDownCast gives null when the logic is missing or of another class, and setup() carries on
  // with that null.
  vtkTarnelTerminologiesModuleLogic* logic = vtkTarnelTerminologiesModuleLogic::SafeDownCast(this->logic());
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // Without an application or an IO manager the pointer is null, and setup finishes with no reader
  // registered.
  if (qTarnelCoreIOManager* ioManager = app ? app->coreIOManager() : nullptr)
  {
    // Registered also without logic: its loads then fail.
    ioManager->registerIO(new qTarnelTerminologiesReader(logic, this));
  }
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelTerminologiesModule::createWidgetRepresentation()
{
  // A new widget without a parent on each call; the caller has to take charge of it.
  return new qTarnelTerminologiesModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelTerminologiesModule::createLogic()
{
  // New() returns an object with a reference count of one. It is not released here, so that
  // reference passes to the caller.
  vtkTarnelTerminologiesModuleLogic* logic = vtkTarnelTerminologiesModuleLogic::New();
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (app)
  {
    // The stored contexts folder is made when the first context is copied in.
    const QString folder = QFileInfo(app->tarnelUserSettingsFilePath()).absoluteDir().absolutePath() + "/Terminologies";
    // The folder sits beside the user settings file: settings in /home/user/app.ini give
    // /home/user/Terminologies. The path is passed as UTF-8, which keeps folder names with
    // non-ASCII characters intact. With no application object this is skipped and the logic is
    // returned without a path set here.
    logic->SetUserContextsPath(folder.toUtf8().constData());
  }
  return logic;
}
