#include "PythonQtPythonInclude.h"

#include "qTarnelCorePythonManager.h"

#include "qTarnelAbstractCoreModule.h"
#include "qTarnelAbstractModuleRepresentation.h"
#include "qTarnelApplicationUpdateManager.h"
#include "qTarnelCoreApplication.h"
#include "qTarnelCoreCommandOptions.h"
#include "qTarnelCoreIOManager.h"
#include "qTarnelExtensionsManagerModel.h"
#include "qTarnelFileReader.h"
#include "qTarnelFileWriter.h"
#include "qTarnelModuleFactoryManager.h"
#include "qTarnelModuleManager.h"
#include "qTarnelScriptedFileReader.h"
#include "qTarnelScriptedFileWriter.h"
#include "qTarnelScriptedUtils.h"
#include "qTarnelVersionConfigure.h"

#include <PythonQt.h>
#include <PythonQtConv.h>
#include <PythonQtForeignWrapperFactory.h>
#include <PythonQtInstanceWrapper.h>
#include <ctkVTKPythonQtWrapperFactory.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

#include <vtkObject.h>

namespace
{
/// Module panels are handed out as their representation base, which is not
/// a QObject: Python gets (and gives) the panel's Qt object.
class RepresentationWrapperFactory : public PythonQtForeignWrapperFactory
{
public:
  PyObject* wrap(const QByteArray& className, void* pointer) override
  {
    if (className != "qTarnelAbstractModuleRepresentation")
    {
      return nullptr;
    }
    QObject* object = dynamic_cast<QObject*>(static_cast<qTarnelAbstractModuleRepresentation*>(pointer));
    if (!object)
    {
      PyErr_SetString(PyExc_TypeError, "the module representation is not a Qt object");
      return nullptr;
    }
    return PythonQtInstanceWrapper::wrap(object);
  }

  void* unwrap(const QByteArray& className, PyObject* object) override
  {
    if (className != "qTarnelAbstractModuleRepresentation")
    {
      return nullptr;
    }
    return dynamic_cast<qTarnelAbstractModuleRepresentation*>(PythonQtInstanceWrapper::object(object));
  }
};
} // namespace

class qTarnelCorePythonManagerPrivate
{
public:
  ctkVTKPythonQtWrapperFactory* Factory = nullptr;
  RepresentationWrapperFactory Representations;
};

namespace
{
/// Starts the interpreter with the standard configuration. A failing status
/// ends the process with the interpreter's own message and code.
void startInterpreter()
{
  if (Py_IsInitialized())
  {
    return;
  }
  PyConfig config;
  PyConfig_InitPythonConfig(&config);
  config.parse_argv = 0;
  // The standard configuration also honours the variable by itself, so a user
  // site folder is never added: unset or 0 gives 0 here, any other value makes
  // the interpreter switch the user site off.
  bool ok = false;
  const int noUserSite = qEnvironmentVariable("PYTHONNOUSERSITE").toInt(&ok, 10);
  config.user_site_directory = ok ? noUserSite : 0;
  PythonQt::configureInterpreterHome(&config);
  PyStatus status = PyConfig_SetString(&config, &config.program_name, L"Tarnel");
  if (PyStatus_Exception(status))
  {
    PyConfig_Clear(&config);
    Py_ExitStatusException(status);
  }
  // The interpreter looks for a virtual environment (pyvenv.cfg) and a build
  // tree beside its executable and in the folder above. Named by the bare
  // program name, which is not on the search path, the executable would be
  // taken from the current folder, and a pyvenv.cfg above the folder the
  // program was started from would add that tree's site packages (and run
  // their .pth files). The running program's own path keeps those lookups in
  // the installation.
  const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
  if (!program.isEmpty())
  {
    status = PyConfig_SetString(&config, &config.executable, program.toStdWString().c_str());
    if (PyStatus_Exception(status))
    {
      PyConfig_Clear(&config);
      Py_ExitStatusException(status);
    }
  }
  status = Py_InitializeFromConfig(&config);
  if (PyStatus_Exception(status))
  {
    PyConfig_Clear(&config);
    Py_ExitStatusException(status);
  }
  PyConfig_Clear(&config);
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelCorePythonManager::qTarnelCorePythonManager(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelCorePythonManagerPrivate)
{
  startInterpreter();
  this->setInitializationFlags(this->initializationFlags() | PythonQt::PythonAlreadyInitialized);
}

//-----------------------------------------------------------------------------
qTarnelCorePythonManager::~qTarnelCorePythonManager()
{
  Q_D(qTarnelCorePythonManager);
  if (PythonQt::self())
  {
    if (d->Factory)
    {
      PythonQt::self()->removeWrapperFactory(d->Factory);
    }
    PythonQt::self()->removeWrapperFactory(&d->Representations);
  }
  delete d->Factory;
  d->Factory = nullptr;
}

//-----------------------------------------------------------------------------
QStringList qTarnelCorePythonManager::pythonPaths()
{
  return this->Superclass::pythonPaths();
}

//-----------------------------------------------------------------------------
void qTarnelCorePythonManager::preInitialization()
{
  Q_D(qTarnelCorePythonManager);
  this->Superclass::preInitialization();
  if (!d->Factory)
  {
    d->Factory = new ctkVTKPythonQtWrapperFactory;
    this->addWrapperFactory(d->Factory);
    this->addWrapperFactory(&d->Representations);
  }
  // Objects of the core classes that the application hands out (IO manager,
  // module manager, readers, ...) reach Python as wrappers.
  for (const QMetaObject* metaObject : { &qTarnelCoreApplication::staticMetaObject,
         &qTarnelCoreIOManager::staticMetaObject, &qTarnelCoreCommandOptions::staticMetaObject,
         &qTarnelModuleManager::staticMetaObject, &qTarnelModuleFactoryManager::staticMetaObject,
         &qTarnelAbstractCoreModule::staticMetaObject, &qTarnelExtensionsManagerModel::staticMetaObject,
         &qTarnelApplicationUpdateManager::staticMetaObject, &qTarnelScriptedFileReader::staticMetaObject,
         &qTarnelScriptedFileWriter::staticMetaObject, &qTarnelCorePythonManager::staticMetaObject })
  {
    PythonQtConv::registerMetaObject(metaObject);
  }
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (app)
  {
    this->addObjectToPythonMain("_qTarnelCoreApplicationInstance", app);
    // The application's own Python package (tarnel and its wrapped
    // libraries) is found without a launcher setting PYTHONPATH.
    const QString packageFolder = app->tarnelHome() + "/lib/Tarnel-" Tarnel_VERSION "/python";
    if (!app->tarnelHome().isEmpty() && QFileInfo(packageFolder).isDir())
    {
      this->appendPythonPath(packageFolder);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelCorePythonManager::addVTKObjectToPythonMain(const QString& name, vtkObject* object)
{
  QStringList parts = name.split('.', Qt::SkipEmptyParts);
  if (parts.isEmpty())
  {
    qCritical() << "qTarnelCorePythonManager::addVTKObjectToPythonMain - Failed to add VTK object:" << name
                << "(the name has no part)";
    return;
  }
  const QString attributeName = parts.takeLast();
  const QString moduleName = parts.join('.');
  if (this->mainContext().isNull())
  {
    qCritical() << "qTarnelCorePythonManager::addVTKObjectToPythonMain - Failed to add VTK object:" << name;
    return;
  }
  PyObject* value = PythonQtConv::vtkObjectToPyObject(object);
  if (!value)
  {
    PythonQt::self()->handleError();
  }
  const bool success = value && qTarnelScriptedUtils::setModuleAttribute(moduleName, attributeName, value);
  Py_XDECREF(value);
  if (!success)
  {
    qCritical() << "qTarnelCorePythonManager::addVTKObjectToPythonMain - Failed to add VTK object:" << name;
  }
}

//-----------------------------------------------------------------------------
void qTarnelCorePythonManager::appendPythonPath(const QString& path)
{
  this->ctkAbstractPythonManager::appendPythonPath(path);
}

//-----------------------------------------------------------------------------
void qTarnelCorePythonManager::appendPythonPaths(const QStringList& paths)
{
  for (const QString& path : paths)
  {
    this->appendPythonPath(path);
  }
}

//-----------------------------------------------------------------------------
QString qTarnelCorePythonManager::toPythonStringLiteral(QString text)
{
  return Superclass::toPythonStringLiteral(text);
}
