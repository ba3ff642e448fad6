#ifndef qTarnelScriptedIOHelper_h
#define qTarnelScriptedIOHelper_h

#include "PythonQtPythonInclude.h"

#include "qTarnelBaseQTCoreExport.h"

#include <PythonQtObjectPtr.h>

#include <QString>
#include <QStringList>

class QObject;
class qTarnelPythonCppAPI;

/// What the scripted file reader and writer share: binding to the Python
/// class of a source file and checking the types of the Python answers.
/// The scripted file dialog of the GUI library binds the same way.
class QTARNELBASEQTCORE_EXPORT qTarnelScriptedIOHelper
{
public:
  /// Binds \a api to the class of the loaded module named after \a filePath
  /// (\a className, or the module name plus \a classSuffix unless it already
  /// ends so). \a boundClassName receives the class name. \a failureText is
  /// the message of a missing class, with %1 the class and %2 the path.
  static bool bind(QObject* object, qTarnelPythonCppAPI& api, const QString& filePath, const QString& className,
    const QString& classSuffix, bool missingClassIsExpected, const QString& failureText, QString& boundClassName);

  /// The warning about an answer of the wrong type.
  static void warn(const QString& pythonSource, const QString& className, const char* method, const char* expectation);

  /// A str answer; false (nothing changed) for any other type.
  static bool toString(PyObject* result, QString& text);
  /// A list answer; false for any other type (a tuple included). An item
  /// that is not a str ends the list there: \a complete is then false.
  static bool toStringList(PyObject* result, QStringList& list, bool& complete);
  /// Exactly True or False.
  static bool toBool(PyObject* result, bool& value);
  /// A float (or subclass).
  static bool toDouble(PyObject* result, double& value);
};

#endif
