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
  static bool loadSourceAsModule(
    const QString& moduleName, const QString& filePath, PyObject* globalDict, PyObject* localDict);

  /// Sets \a attributeName of the module \a moduleName (the main module when
  /// empty; imported when needed) to \a attributeValue (borrowed).
  static bool setModuleAttribute(const QString& moduleName, const QString& attributeName, PyObject* attributeValue);

  /// Makes the Python-wrapped VTK and Qt classes that a loadable module ships
  /// beside its library (\a modulePath, the library file or its folder)
  /// attributes of the package "tarnel". Unless \a isEmbedded, the folder is
  /// added to the module search path first. \a intDir is not used.
  static bool importModulePythonExtensions(
    qTarnelCorePythonManager* pythonManager, const QString& intDir, const QString& modulePath, bool isEmbedded = false);

private:
  qTarnelScriptedUtils() = delete;
};

#endif
