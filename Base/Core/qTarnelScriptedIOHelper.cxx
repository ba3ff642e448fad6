/*
 * Connects C++ readers and writers to Python instances and turns Python answers into Qt values.
 * Binding derives a class name from the file name, looks the class up among the loaded modules and
 * instantiates it. A call then packs its argument into a tuple, runs the method registered under a
 * number and hands the result to a converter chosen by the type of the caller's variable. Two
 * outcomes are kept apart throughout: no answer at all, which returns false, and an answer of the
 * wrong type, which is logged but still returns true.
 */
#include "qTarnelScriptedIOHelper.h"
#include "qTarnelScriptedUtils.h"

#include "qTarnelPythonCppAPI.h"

#include <PythonQt.h>
#include <PythonQtConv.h>
#include <PythonQtGILGuard.h>

#include <QDebug>
#include <QFileInfo>
#include <QVariant>

#include <vtkObject.h>

//-----------------------------------------------------------------------------
bool qTarnelScriptedIOHelper::bind(QObject* object, qTarnelPythonCppAPI& api, const QString& filePath,
  const QString& className, const QString& classSuffix, bool missingClassIsExpected, const QString& failureText,
  QString& boundClassName)
{
  // Everything below needs both the interpreter and the PythonQt bridge, so their absence is
  // answered quietly before any Python call.
  if (!Py_IsInitialized() || !PythonQt::self())
  {
    return false;
  }
  if (!filePath.endsWith(".py") && !filePath.endsWith(".pyc"))
  {
    return false;
  }
  // The base name ends at the first dot, so "Abc.py" and "Abc.pyc" both give "Abc".
  const QString moduleName = QFileInfo(filePath).baseName();
  boundClassName = className;
  if (boundClassName.isEmpty())
  {
    boundClassName = moduleName;
    // With the suffix "FileReader", "Abc" becomes "AbcFileReader", while a module already called
    // "AbcFileReader" keeps its name. A class name given by the caller is used without the suffix.
    if (!moduleName.endsWith(classSuffix))
    {
      boundClassName.append(classSuffix);
    }
  }
  api.setObjectName(boundClassName);

  // The scripted module has loaded its source under the module's name (or a
  // numbered one, qTarnelScriptedUtils::pythonClassFromFile); it is not
  // imported here.
  PythonQtObjectPtr classToInstantiate;
  // The last argument forbids loading, so a file whose module is not loaded yet looks the same as
  // a module without the class: both give null.
  classToInstantiate.setNewRef(qTarnelScriptedUtils::pythonClassFromFile(filePath, moduleName, boundClassName, false));
  if (classToInstantiate.isNull())
  {
    PyErr_Clear();
    if (missingClassIsExpected)
    {
      return false;
    }
    PythonQt::self()->handleError();
    // Both placeholders are filled in one call, so a "%1" or "%2" inside the class name or path is
    // not replaced in turn.
    PyErr_SetString(PyExc_RuntimeError, failureText.arg(boundClassName, filePath).toUtf8().constData());
    // Reported at once: no Python error is left pending for the caller.
    PythonQt::self()->handleError();
    return false;
  }
  return api.instantiateClass(object, boundClassName, classToInstantiate) != nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelScriptedIOHelper::warn(const QString& pythonSource, const QString& className, const char* method,
  const char* expectation)
{
  qWarning() << pythonSource << " - In" << className
             << QString("class, function '%1' ").arg(method).toUtf8().constData() << expectation;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedIOHelper::toString(PyObject* result, QString& text)
{
  if (!result || !PyUnicode_Check(result))
  {
    return false;
  }
  text = QString::fromUtf8(PyUnicode_AsUTF8(result));
  return true;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedIOHelper::toStringList(PyObject* result, QStringList& list, bool& complete)
{
  complete = true;
  if (!result || !PyList_Check(result))
  {
    return false;
  }
  for (Py_ssize_t i = 0; i < PyList_Size(result); ++i)
  {
    QString item;
    // The item is a borrowed reference and must not be released here. Items read before a wrong
    // one stay in the list.
    if (!toString(PyList_GetItem(result, i), item))
    {
      complete = false;
      break;
    }
    list << item;
  }
  return true;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedIOHelper::toBool(PyObject* result, bool& value)
{
  // Truthy values such as 1 or "yes" are refused; comparing with Py_True is enough because Python
  // has just one True object.
  if (!result || !PyBool_Check(result))
  {
    return false;
  }
  value = (result == Py_True);
  return true;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedIOHelper::toDouble(PyObject* result, double& value)
{
  // An integer is not a float to this check, so 1 is refused where 1.0 is accepted.
  if (!result || !PyFloat_Check(result))
  {
    return false;
  }
  value = PyFloat_AsDouble(result);
  return true;
}

//-----------------------------------------------------------------------------
qTarnelScriptedIOHelper::qTarnelScriptedIOHelper(const QString& classSuffix, const QString& failureText)
  : ClassSuffix(classSuffix)
  , FailureText(failureText)
{
  // Declared by the helper itself, so that its owners add only their own methods.
  this->declareMethod(DescriptionMethod, "description", "is expected to return a string !");
  this->declareMethod(FileTypeMethod, "fileType", "is expected to return a string !");
}

//-----------------------------------------------------------------------------
void qTarnelScriptedIOHelper::declareMethod(int method, const char* name, const char* expectation)
{
  this->PythonCppAPI.declareMethod(method, name);
  // The number is the key to both texts; declaring it twice replaces the earlier name and
  // expectation.
  this->MethodNames[method] = name;
  this->Expectations[method] = expectation;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedIOHelper::setPythonSource(QObject* object, const QString& filePath, const QString& className,
  bool missingClassIsExpected)
{
  if (!bind(object, this->PythonCppAPI, filePath, className, this->ClassSuffix, missingClassIsExpected,
        this->FailureText, this->PythonClassName))
  {
    return false;
  }
  // Stored only after a successful bind, so a failed attempt leaves the previous path.
  this->PythonSource = filePath;
  return true;
}

//-----------------------------------------------------------------------------
QString qTarnelScriptedIOHelper::pythonSource() const
{
  return this->PythonSource;
}

//-----------------------------------------------------------------------------
PyObject* qTarnelScriptedIOHelper::self()
{
  PythonQtGILGuard gil;
  return this->PythonCppAPI.pythonSelf();
}

//-----------------------------------------------------------------------------
QString qTarnelScriptedIOHelper::description() const
{
  QString text;
  // The result can be ignored because text stays empty when nothing usable came back.
  this->answer(DescriptionMethod, text);
  return text;
}

//-----------------------------------------------------------------------------
QString qTarnelScriptedIOHelper::fileType() const
{
  QString text;
  this->answer(FileTypeMethod, text);
  return text;
}

namespace
{
/// A tuple of one value (a new reference given); null, with the error
/// handled, when there is no value.
PythonQtObjectPtr tupleOf(PyObject* newValue)
{
  PythonQtObjectPtr value;
  value.setNewRef(newValue);
  PythonQtObjectPtr arguments;
  if (value.isNull())
  {
    PythonQt::self()->handleError();
    return arguments;
  }
  // The tuple takes its own reference to the value, so the one held by value can be dropped on
  // return.
  arguments.setNewRef(PyTuple_Pack(1, value.object()));
  return arguments;
}
} // namespace

//-----------------------------------------------------------------------------
PythonQtObjectPtr qTarnelScriptedIOHelper::argumentTuple(const QString& text)
{
  PythonQtGILGuard gil;
  return tupleOf(PyUnicode_FromString(text.toUtf8().constData()));
}

//-----------------------------------------------------------------------------
PythonQtObjectPtr qTarnelScriptedIOHelper::argumentTuple(vtkObject* object)
{
  PythonQtGILGuard gil;
  return tupleOf(PythonQtConv::vtkObjectToPyObject(object));
}

//-----------------------------------------------------------------------------
PythonQtObjectPtr qTarnelScriptedIOHelper::argumentTuple(const QVariantMap& properties)
{
  PythonQtGILGuard gil;
  // The map reaches Python as a dictionary, the single argument of load or write.
  return tupleOf(PythonQtConv::QVariantToPyObject(QVariant(properties)));
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedIOHelper::convert(PyObject* result, QStringList& value)
{
  bool complete = true;
  // A list cut short counts as a wrong answer and so gets the warning, though the items already
  // read remain in value.
  return toStringList(result, value, complete) && complete;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedIOHelper::answerWith(int method, PyObject* arguments,
  const std::function<bool(PyObject*)>& convert) const
{
  // Declared before result, so that it is destroyed after it: the Python reference is released
  // while the lock is still held.
  PythonQtGILGuard gil;
  PythonQtObjectPtr result;
  result.setNewRef(this->PythonCppAPI.callMethod(method, arguments));
  if (result.isNull())
  {
    // Null means that the method is missing or raised, which callers take as their cue to fall
    // back.
    return false;
  }
  if (!convert(result))
  {
    warn(this->PythonSource, this->PythonClassName, this->MethodNames.value(method).constData(),
      this->Expectations.value(method).constData());
  }
  // True even after the warning, so a wrong type leaves the caller's start value in force instead
  // of starting the fallback.
  return true;
}
