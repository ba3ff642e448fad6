#include "qTarnelScriptedUtils.h"
#include <PythonQtGILGuard.h>

#include "qTarnelCorePythonManager.h"

#include <PythonQt.h>
#include <PythonQtObjectPtr.h>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QVariant>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

//-----------------------------------------------------------------------------
bool qTarnelScriptedUtils::loadSourceAsModule(const QString& moduleName, const QString& filePath, PyObject* globalDict,
  PyObject* localDict)
{
  PythonQtGILGuard gil;
  PythonQt* bridge = PythonQt::self();
  bool success = false;
  if (bridge && (filePath.endsWith(".py") || filePath.endsWith(".pyc")))
  {
    // The module's code runs under a watchdog: a timer thread that, once
    // the time is up, sends the main thread a signal whose handler raises
    // an exception naming the module, so that code that never returns (a
    // loop, a wait for ever) is stopped even in a blocking call. The
    // exception derives from BaseException, which the module's own "except
    // Exception" does not catch. The watchdog needs the main thread (where
    // signal handlers run); a module loaded while another loads is covered
    // by the outer one's.
    static int loading = 0;
    const QString code =
      QString("import importlib.util, signal as _signal, sys, threading as _threading\n"
              "spec = importlib.util.spec_from_file_location(%2, %1)\n"
              "module = importlib.util.module_from_spec(spec)\n"
              "sys.modules[%2] = module\n"
              "_watched = %5 and _threading.current_thread() is _threading.main_thread()\n"
              "_done = [False]\n"
              "if _watched:\n"
              "    class ModuleLoadTimeLimitExceeded(BaseException):\n"
              "        pass\n"
              "    def _stop(signum, frame, done=_done, error=ModuleLoadTimeLimitExceeded):\n"
              "        if not done[0]:\n"
              "            raise error(%4)\n"
              "    _previous = _signal.signal(_signal.SIGALRM, _stop)\n"
              "    _timer = _threading.Timer(%3, _signal.pthread_kill,\n"
              "                              (_threading.main_thread().ident, _signal.SIGALRM))\n"
              "    _timer.daemon = True\n"
              "    _timer.start()\n"
              "try:\n"
              "    spec.loader.exec_module(module)\n"
              "finally:\n"
              "    _done[0] = True\n"
              "    if _watched:\n"
              "        _timer.cancel()\n"
              "        _timer.join()\n"
              "        _signal.signal(_signal.SIGALRM, _signal.SIG_DFL if _previous is None else _previous)\n")
        .arg(qTarnelCorePythonManager::toPythonStringLiteral(filePath),
          qTarnelCorePythonManager::toPythonStringLiteral(moduleName), QString::number(Self::moduleLoadTimeLimit()),
          qTarnelCorePythonManager::toPythonStringLiteral(
            QString("The module %1 (%2) did not finish loading within %3 s: it is left out")
              .arg(moduleName, filePath, QString::number(Self::moduleLoadTimeLimit()))),
          loading == 0 ? QString("True") : QString("False"));
    ++loading;
    PythonQtObjectPtr result = bridge->runString(code, globalDict, localDict, Py_file_input);
    --loading;
    success = !result.isNull();
  }
  if (!success)
  {
    if (bridge)
    {
      bridge->handleError();
    }
    else
    {
      PyErr_Clear();
    }
    qCritical() << "loadSourceAsModule - Failed to load file" << filePath << " as module" << moduleName << "!";
  }
  return success;
}

//-----------------------------------------------------------------------------
int qTarnelScriptedUtils::moduleLoadTimeLimit()
{
  // Far above what a sound module takes (the first import of a large
  // package on a slow disk), far below "for ever".
  return 30;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedUtils::isModuleOfFile(PyObject* module, const QString& filePath)
{
  PythonQtGILGuard gil;
  if (!module)
  {
    return false;
  }
  PythonQtObjectPtr file;
  file.setNewRef(PyObject_GetAttrString(module, "__file__"));
  if (file.isNull() || !PyUnicode_Check(file.object()))
  {
    PyErr_Clear();
    return false;
  }
  const char* text = PyUnicode_AsUTF8(file.object());
  if (!text)
  {
    PyErr_Clear();
    return false;
  }
  const QFileInfo loaded(QString::fromUtf8(text));
  const QFileInfo wanted(filePath);
  const QString loadedPath = loaded.canonicalFilePath();
  return loadedPath.isEmpty() ? loaded.absoluteFilePath() == wanted.absoluteFilePath()
                              : loadedPath == wanted.canonicalFilePath();
}

//-----------------------------------------------------------------------------
namespace
{
/// The loaded module of that name (borrowed; null when none).
PyObject* LoadedModule(const QByteArray& name)
{
  return PyDict_GetItemString(PyImport_GetModuleDict(), name.constData());
}

/// Whether \a name is the name of a module that is not loaded but would be
/// imported from elsewhere than \a filePath: a standard or installed module
/// (json, site, ...) that a later "import" must still find.
bool NameOfAnotherModule(const QByteArray& name, const QString& filePath)
{
  PythonQtObjectPtr util;
  util.setNewRef(PyImport_ImportModule("importlib.util"));
  if (util.isNull())
  {
    PyErr_Clear();
    return false;
  }
  PythonQtObjectPtr spec;
  spec.setNewRef(PyObject_CallMethod(util, "find_spec", "s", name.constData()));
  if (spec.isNull())
  {
    PyErr_Clear();
    return false;
  }
  if (spec.object() == Py_None)
  {
    return false;
  }
  PythonQtObjectPtr origin;
  origin.setNewRef(PyObject_GetAttrString(spec, "origin"));
  if (origin.isNull() || !PyUnicode_Check(origin.object()))
  {
    PyErr_Clear();
    return true; // a namespace package or a module without a file
  }
  const char* text = PyUnicode_AsUTF8(origin.object());
  if (!text)
  {
    PyErr_Clear();
    return true;
  }
  const QFileInfo found(QString::fromUtf8(text));
  if (!found.exists())
  {
    return true; // "built-in", "frozen"
  }
  return found.canonicalFilePath() != QFileInfo(filePath).canonicalFilePath();
}

/// The module's class of that name (a new reference; null when it has none).
PyObject* ModuleClass(PyObject* module, const QByteArray& className)
{
  if (!module || !PyObject_HasAttrString(module, className.constData()))
  {
    PyErr_Clear();
    return nullptr;
  }
  return PyObject_GetAttrString(module, className.constData());
}
} // namespace

//-----------------------------------------------------------------------------
PyObject* qTarnelScriptedUtils::pythonClassFromFile(const QString& filePath, const QString& moduleName,
  const QString& className, bool loadIfMissing, bool* loadFailed, QString* loadedModuleName)
{
  PythonQtGILGuard gil;
  if (loadFailed)
  {
    *loadFailed = false;
  }
  PythonQt* bridge = PythonQt::self();
  if (!bridge || moduleName.isEmpty() || className.isEmpty())
  {
    return nullptr;
  }
  const QByteArray classBytes = className.toUtf8();

  // The first name that is free or holds this file's module: the module
  // name itself (whose module is used as it is when it holds the class),
  // then the numbered names.
  PythonQtObjectPtr found;
  QByteArray foundName;
  QByteArray loadName;
  for (int n = 1; n <= 1000 && found.isNull() && loadName.isEmpty(); ++n)
  {
    const QByteArray candidate = (n == 1 ? moduleName : QString("%1_%2").arg(moduleName).arg(n)).toUtf8();
    PyObject* loaded = LoadedModule(candidate);
    if (!loaded)
    {
      if (!NameOfAnotherModule(candidate, filePath))
      {
        loadName = candidate;
      }
      continue;
    }
    const bool ofFile = isModuleOfFile(loaded, filePath);
    if (ofFile || n == 1)
    {
      found.setNewRef(ModuleClass(loaded, classBytes));
      foundName = candidate;
      if (found.isNull() && ofFile)
      {
        loadName = candidate; // this file again, changed since
      }
    }
  }
  if (found.isNull() && !loadName.isEmpty() && loadIfMissing)
  {
    // What the name held before: a failed load leaves no half-run module.
    PythonQtObjectPtr previous(LoadedModule(loadName));
    PythonQtObjectPtr localDict;
    localDict.setNewRef(PyDict_New());
    PyObject* globalDict = PyModule_GetDict(bridge->getMainModule());
    if (!Self::loadSourceAsModule(QString::fromUtf8(loadName), filePath, globalDict, localDict))
    {
      PyObject* modules = PyImport_GetModuleDict();
      if (!previous.isNull())
      {
        PyDict_SetItemString(modules, loadName.constData(), previous);
      }
      else if (PyDict_GetItemString(modules, loadName.constData()))
      {
        PyDict_DelItemString(modules, loadName.constData());
      }
      if (loadFailed)
      {
        *loadFailed = true;
      }
      return nullptr;
    }
    found.setNewRef(ModuleClass(LoadedModule(loadName), classBytes));
    foundName = loadName;
  }
  if (found.isNull())
  {
    return nullptr;
  }
  if (loadedModuleName)
  {
    *loadedModuleName = QString::fromUtf8(foundName);
  }
  PyObject* result = found.object();
  Py_INCREF(result);
  return result;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedUtils::setModuleAttribute(const QString& moduleName, const QString& attributeName,
  PyObject* attributeValue)
{
  PythonQtGILGuard gil;
  if (!attributeValue)
  {
    return false;
  }
  PythonQt* bridge = PythonQt::self();
  if (!bridge)
  {
    return false;
  }
  PythonQtObjectPtr module;
  if (moduleName.isEmpty())
  {
    module = bridge->getMainModule();
  }
  else
  {
    module.setNewRef(PyImport_ImportModule(moduleName.toUtf8().constData()));
  }
  if (module.isNull())
  {
    bridge->handleError();
    return false;
  }
  if (PyObject_SetAttrString(module, attributeName.toUtf8().constData(), attributeValue) != 0)
  {
    bridge->handleError();
    return false;
  }
  return true;
}

//-----------------------------------------------------------------------------
namespace
{
/// When the folder's list of files last changed (adding, removing or
/// renaming a file changes it), to the nanosecond where the system says.
QString folderModificationStamp(const QString& folder)
{
#ifdef Q_OS_UNIX
  struct stat status;
  if (::stat(QFile::encodeName(folder).constData(), &status) == 0)
  {
    return QString("%1.%2").arg(static_cast<qint64>(status.st_mtim.tv_sec)).arg(status.st_mtim.tv_nsec);
  }
  return QString();
#else
  return QString::number(QFileInfo(folder).lastModified().toMSecsSinceEpoch());
#endif
}

/// Adds the Python classes of a loadable module's folder to the package
/// "tarnel", imported now or when first asked for.
bool addModulePythonExtensions(qTarnelCorePythonManager* pythonManager, const QString& modulePath, bool isEmbedded,
  bool deferred)
{
  if (!pythonManager)
  {
    return false;
  }
  QString folder = QFileInfo(modulePath).absoluteFilePath();
  if (!QFileInfo(folder).isDir())
  {
    folder = QFileInfo(folder).absolutePath();
  }
  // Every module of a folder defers the same folder's classes: once that
  // succeeded, the folder's other modules have nothing to add while it holds
  // the same files, and no Python code runs for them.
  const char* const deferredFoldersProperty = "_tarnelDeferredModuleFolders";
  const QString stamp = QString("%1 %2").arg(folderModificationStamp(folder)).arg(isEmbedded ? 1 : 0);
  QVariantHash deferredFolders = pythonManager->property(deferredFoldersProperty).toHash();
  if (deferred && deferredFolders.value(folder).toString() == stamp)
  {
    return true;
  }

  // The folder is the current folder for the rest of the call.
  struct CurrentFolderRestorer
  {
    QString Previous = QDir::currentPath();
    ~CurrentFolderRestorer() { QDir::setCurrent(this->Previous); }
  } restorer;
  QDir::setCurrent(folder);

  if (!isEmbedded)
  {
    pythonManager->appendPythonPaths(QStringList() << folder);
  }
  const QString literal = qTarnelCorePythonManager::toPythonStringLiteral(folder);
  // The interpreter's error flag stays set after an error until cleared: an
  // error that an earlier module raised (and reported) is not this import's.
  pythonManager->clearError();
  const QString call = deferred ? QString("deferClassesFromDirectory(%1, 'tarnel', '%2', filematch='%3');")
                                : QString("import%2ClassesFromDirectory(%1, 'tarnel', filematch='%3');");
  const char* const vtkKind = deferred ? "vtkobject" : "VTK";
  const char* const qtKind = deferred ? "qtclass" : "Qt";
  QString code = QString("from tarnel.util import %1;")
                   .arg(deferred ? "deferClassesFromDirectory" : "importVTKClassesFromDirectory");
  for (const char* pattern : { "vtkTarnel*ModuleLogicPython.*", "vtkTarnel*ModuleKSDLPython.*",
         "vtkTarnel*ModuleKSDLDisplayableManagerPython.*", "vtkTarnel*ModuleVTKWidgetsPython.*" })
  {
    code += call.arg(literal, vtkKind, pattern);
  }
  pythonManager->executeString(code);
  pythonManager->executeString(QString("from tarnel.util import %1;")
                                 .arg(deferred ? "deferClassesFromDirectory" : "importQtClassesFromDirectory") +
                               call.arg(literal, qtKind, "qTarnel*PythonQt.*"));
  const bool added = !pythonManager->pythonErrorOccured();
  if (added && deferred)
  {
    deferredFolders.insert(folder, stamp);
    pythonManager->setProperty(deferredFoldersProperty, deferredFolders);
  }
  return added;
}
} // namespace

//-----------------------------------------------------------------------------
bool qTarnelScriptedUtils::importModulePythonExtensions(qTarnelCorePythonManager* pythonManager, const QString& intDir,
  const QString& modulePath, bool isEmbedded)
{
  Q_UNUSED(intDir);
  return addModulePythonExtensions(pythonManager, modulePath, isEmbedded, false);
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedUtils::deferModulePythonExtensions(qTarnelCorePythonManager* pythonManager, const QString& intDir,
  const QString& modulePath, bool isEmbedded)
{
  Q_UNUSED(intDir);
  return addModulePythonExtensions(pythonManager, modulePath, isEmbedded, true);
}
