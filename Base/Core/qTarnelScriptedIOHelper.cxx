#include "qTarnelScriptedIOHelper.h"
#include "qTarnelScriptedUtils.h"

#include "qTarnelPythonCppAPI.h"

#include <PythonQt.h>

#include <QDebug>
#include <QFileInfo>

//-----------------------------------------------------------------------------
bool qTarnelScriptedIOHelper::bind(QObject* object, qTarnelPythonCppAPI& api, const QString& filePath,
  const QString& className, const QString& classSuffix, bool missingClassIsExpected, const QString& failureText,
  QString& boundClassName)
{
  if (!Py_IsInitialized() || !PythonQt::self())
  {
    return false;
  }
  if (!filePath.endsWith(".py") && !filePath.endsWith(".pyc"))
  {
    return false;
  }
  const QString moduleName = QFileInfo(filePath).baseName();
  boundClassName = className;
  if (boundClassName.isEmpty())
  {
    boundClassName = moduleName;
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
  classToInstantiate.setNewRef(qTarnelScriptedUtils::pythonClassFromFile(filePath, moduleName, boundClassName, false));
  if (classToInstantiate.isNull())
  {
    PyErr_Clear();
    if (missingClassIsExpected)
    {
      return false;
    }
    PythonQt::self()->handleError();
    PyErr_SetString(PyExc_RuntimeError, failureText.arg(boundClassName, filePath).toUtf8().constData());
    // Reported at once: no Python error is left pending for the caller.
    PythonQt::self()->handleError();
    return false;
  }
  return api.instantiateClass(object, boundClassName, classToInstantiate) != nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelScriptedIOHelper::warn(
  const QString& pythonSource, const QString& className, const char* method, const char* expectation)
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
  if (!result || !PyFloat_Check(result))
  {
    return false;
  }
  value = PyFloat_AsDouble(result);
  return true;
}
