#ifndef qTarnelScriptedUtils_h
#define qTarnelScriptedUtils_h

#include "PythonQtPythonInclude.h"

#include "qTarnelBaseQTCoreExport.h"

#include <QString>

class qTarnelCorePythonManager;

/// \brief Helpers around Python-implemented classes.
///
/// Every function requires the interpreter started by the Python manager and
/// runs on the GUI thread. Failures are reported (the Python traceback plus a
/// critical message) and answered with false; no Python error is left set.
class QTARNELBASEQTCORE_EXPORT qTarnelScriptedUtils
{
public:
  typedef qTarnelScriptedUtils Self;

  /// Runs the Python source file \a filePath (".py" or ".pyc") once as the
  /// module \a moduleName, registered in sys.modules before its code runs.
  /// A file whose code has not returned after moduleLoadTimeLimit() seconds
  /// (a module that never returns from its import) is stopped there and
  /// fails with a message naming it, so that whatever loads it goes on
  /// without it.
  static bool loadSourceAsModule(const QString& moduleName, const QString& filePath, PyObject* globalDict,
    PyObject* localDict);
  /// The time, in seconds, that the code of a module file may take to load.
  static int moduleLoadTimeLimit();

  /// The class \a className of the Python source file \a filePath (".py" or
  /// ".pyc"), whose module is named \a moduleName (a new reference; null
  /// when there is none). The module of that name is used when it holds the
  /// class. A module of that name that belongs to another file (a standard
  /// or package module such as "json", loaded or not yet imported, or
  /// another folder's file) is never replaced nor hidden: the file's module
  /// is then found, or loaded, under the first free name of moduleName_2,
  /// moduleName_3, ... A module of this file
  /// without the class (the file changed since) is loaded again under its
  /// name. With \a loadIfMissing false nothing is loaded: only a module
  /// loaded before is searched. A load that fails leaves the name as it was;
  /// \a loadFailed (when given) tells a failed load from a missing class and
  /// \a loadedModuleName (when given) receives the name of the module found.
  static PyObject* pythonClassFromFile(const QString& filePath, const QString& moduleName, const QString& className,
    bool loadIfMissing = true, bool* loadFailed = nullptr, QString* loadedModuleName = nullptr);

  /// Whether the loaded Python module \a module was loaded from \a filePath.
  static bool isModuleOfFile(PyObject* module, const QString& filePath);

  /// Sets \a attributeName of the module \a moduleName (the main module when
  /// empty; imported when needed) to \a attributeValue (borrowed).
  static bool setModuleAttribute(const QString& moduleName, const QString& attributeName, PyObject* attributeValue);

  /// Makes the Python-wrapped VTK and Qt classes that a loadable module ships
  /// beside its library (\a modulePath, the library file or its folder)
  /// attributes of the package "tarnel". Unless \a isEmbedded, the folder is
  /// added to the module search path first. \a intDir is not used.
  static bool importModulePythonExtensions(qTarnelCorePythonManager* pythonManager, const QString& intDir,
    const QString& modulePath, bool isEmbedded = false);

  /// As importModulePythonExtensions(), but each Python module that has the
  /// index of its classes beside it (<module>.classes) is imported only when
  /// one of its classes is first asked for (see
  /// tarnel.util.deferClassesFromDirectory); the others are imported now.
  static bool deferModulePythonExtensions(qTarnelCorePythonManager* pythonManager, const QString& intDir,
    const QString& modulePath, bool isEmbedded = false);

private:
  qTarnelScriptedUtils() = delete;
};

#endif
