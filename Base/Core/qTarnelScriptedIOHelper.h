#ifndef qTarnelScriptedIOHelper_h
#define qTarnelScriptedIOHelper_h

#include "PythonQtPythonInclude.h"

#include "qTarnelBaseQTCoreExport.h"

#include "qTarnelPythonCppAPI.h"

#include <PythonQtObjectPtr.h>

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QObject;
class vtkObject;

/// What the scripted file reader and writer share: binding to the Python
/// class of a source file, calling its methods and checking the types of
/// their answers. The scripted file dialog of the GUI library binds the same
/// way (the static functions).
///
/// A reader or writer holds one, made with its class suffix and its
/// missing-class message, declares its own methods after the common ones
/// and asks for answers: answer() is false when the method is missing,
/// raised or could not be given its argument (the caller's fallback holds);
/// an answer of another type is logged with the method's expectation and
/// leaves the neutral value.
class QTARNELBASEQTCORE_EXPORT qTarnelScriptedIOHelper
{
public:
  /// The methods every scripted reader and writer answers; a class's own
  /// follow from FirstOwnMethod.
  enum CommonMethods
  {
    DescriptionMethod = 0,
    FileTypeMethod,
    FirstOwnMethod
  };

  /// \a classSuffix ("FileReader") completes the class name of a source
  /// file; \a failureText reports a missing class (%1 the class, %2 the
  /// path).
  qTarnelScriptedIOHelper(const QString& classSuffix, const QString& failureText);

  /// Records the Python method \a name for \a method, with the text of
  /// the warning about an answer of the wrong type.
  void declareMethod(int method, const char* name, const char* expectation);

  /// Binds to the class of the loaded module named after \a filePath (see
  /// bind()); the source is kept when it succeeds.
  bool setPythonSource(QObject* object, const QString& filePath, const QString& className, bool missingClassIsExpected);
  QString pythonSource() const;
  /// The Python instance (a new reference), or null when unbound.
  PyObject* self();

  /// The string answers of description and fileType (empty when missing).
  QString description() const;
  QString fileType() const;

  /// The answer of \a method called without argument, or with one.
  template <class Value>
  bool answer(int method, Value& value) const
  {
    return this->answerWith(method, nullptr, [&value](PyObject* result) { return convert(result, value); });
  }
  template <class Value, class Argument>
  bool answer(int method, const Argument& argument, Value& value) const
  {
    PythonQtObjectPtr arguments = argumentTuple(argument);
    return !arguments.isNull() &&
           this->answerWith(method, arguments, [&value](PyObject* result) { return convert(result, value); });
  }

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

private:
  /// One-element argument tuples; null (the error handled) when the value
  /// cannot be given to Python.
  static PythonQtObjectPtr argumentTuple(const QString& text);
  static PythonQtObjectPtr argumentTuple(vtkObject* object);
  static PythonQtObjectPtr argumentTuple(const QVariantMap& properties);
  /// The answers of the types asked for (a string list whole).
  static bool convert(PyObject* result, QString& value) { return toString(result, value); }
  static bool convert(PyObject* result, QStringList& value);
  static bool convert(PyObject* result, bool& value) { return toBool(result, value); }
  static bool convert(PyObject* result, double& value) { return toDouble(result, value); }
  /// Calls the method; false when it is missing or raised. An answer that
  /// \a convert refuses is logged.
  bool answerWith(int method, PyObject* arguments, const std::function<bool(PyObject*)>& convert) const;

  mutable qTarnelPythonCppAPI PythonCppAPI;
  QString ClassSuffix;
  QString FailureText;
  QString PythonSource;
  QString PythonClassName;
  QMap<int, QByteArray> MethodNames;
  QMap<int, QByteArray> Expectations;
};

#endif
