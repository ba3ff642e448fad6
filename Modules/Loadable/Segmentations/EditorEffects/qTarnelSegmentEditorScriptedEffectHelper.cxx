#include "qTarnelSegmentEditorScriptedEffectHelper_p.h"

#include <qTarnelScriptedUtils.h>

#include <PythonQt.h>
#include <PythonQtConv.h>
#include <PythonQtInstanceWrapper.h>
#include <PythonQtObjectPtr.h>

#include <QDebug>

//----------------------------------------------------------------------------
qTarnelSegmentEditorScriptedEffectHelper::qTarnelSegmentEditorScriptedEffectHelper(bool paint)
{
  const std::pair<int, const char*> methods[] = { { IconMethod, "icon" }, { HelpTextMethod, "helpText" },
    { CloneMethod, "clone" }, { ActivateMethod, "activate" }, { DeactivateMethod, "deactivate" },
    { SetupOptionsFrameMethod, "setupOptionsFrame" }, { CreateCursorMethod, "createCursor" },
    { ProcessInteractionEventsMethod, "processInteractionEvents" },
    { ProcessViewNodeEventsMethod, "processViewNodeEvents" }, { SetKSDLDefaultsMethod, "setKSDLDefaults" },
    { ReferenceGeometryChangedMethod, "referenceGeometryChanged" },
    { SourceVolumeNodeChangedMethod, "sourceVolumeNodeChanged" },
    { MasterVolumeNodeChangedMethod, "masterVolumeNodeChanged" }, { LayoutChangedMethod, "layoutChanged" },
    { InteractionNodeModifiedMethod, "interactionNodeModified" }, { CleanupMethod, "cleanup" },
    { UpdateGUIFromKSDLMethod, "updateGUIFromKSDL" }, { UpdateKSDLFromGUIMethod, "updateKSDLFromGUI" } };
  for (const auto& method : methods)
  {
    this->PythonCppAPI.declareMethod(method.first, method.second);
  }
  if (paint)
  {
    this->PythonCppAPI.declareMethod(PaintApplyMethod, "paintApply");
  }
}

qTarnelSegmentEditorScriptedEffectHelper::~qTarnelSegmentEditorScriptedEffectHelper() = default;

bool qTarnelSegmentEditorScriptedEffectHelper::pythonReady()
{
  return Py_IsInitialized() && PythonQt::self();
}

//----------------------------------------------------------------------------
bool qTarnelSegmentEditorScriptedEffectHelper::bind(QObject* effect, const QString& filePath,
  const QString& moduleName, const QString& className, const QString& attributeName, const char* bridgeClassName)
{
  const QByteArray moduleBytes = moduleName.toUtf8();
  const QByteArray classBytes = className.toUtf8();

  // A module loaded already (with the class) is not read again.
  PythonQtObjectPtr classToInstantiate;
  PyObject* loaded = PyDict_GetItemString(PyImport_GetModuleDict(), moduleBytes.constData());
  if (loaded && PyObject_HasAttrString(loaded, classBytes.constData()))
  {
    classToInstantiate.setNewRef(PyObject_GetAttrString(loaded, classBytes.constData()));
  }
  else
  {
    PythonQtObjectPtr localDict;
    localDict.setNewRef(PyDict_New());
    PyObject* globalDict = PyModule_GetDict(PythonQt::self()->getMainModule());
    if (!qTarnelScriptedUtils::loadSourceAsModule(moduleName, filePath, globalDict, localDict))
    {
      return false;
    }
    loaded = PyDict_GetItemString(PyImport_GetModuleDict(), moduleBytes.constData());
    if (loaded && PyObject_HasAttrString(loaded, classBytes.constData()))
    {
      classToInstantiate.setNewRef(PyObject_GetAttrString(loaded, classBytes.constData()));
    }
  }
  if (classToInstantiate.isNull())
  {
    PythonQt::self()->handleError();
    PyErr_SetString(PyExc_RuntimeError,
      QString("%1::setPythonSource - Failed to load segment editor scripted effect: class %2 was not found in %3")
        .arg(bridgeClassName, className, filePath)
        .toUtf8()
        .constData());
    PythonQt::self()->handleError();
    return false;
  }

  this->PythonCppAPI.setObjectName(className);
  if (!this->PythonCppAPI.instantiateClass(effect, className, classToInstantiate))
  {
    return false;
  }
  this->PythonSource = filePath;

  // A bound effect belongs to native code (the effect factory, or the caller
  // of clone), never to the Python wrapper that made it.
  PythonQtObjectPtr wrapper;
  wrapper.setNewRef(PythonQtInstanceWrapper::wrap(effect));
  if (!wrapper.isNull())
  {
    PythonQtInstanceWrapper::setPythonOwned(wrapper, false);
  }

  PythonQtObjectPtr instance;
  instance.setNewRef(this->PythonCppAPI.pythonSelf());
  if (!qTarnelScriptedUtils::setModuleAttribute("tarnel", attributeName, instance))
  {
    qCritical() << "Failed to set" << ("tarnel." + attributeName);
  }
  return true;
}

//----------------------------------------------------------------------------
PyObject* qTarnelSegmentEditorScriptedEffectHelper::call(int id, PyObject* arguments)
{
  if (!pythonReady())
  {
    return nullptr;
  }
  PyObject* result = this->PythonCppAPI.callMethod(id, arguments);
  Py_XDECREF(arguments);
  return result;
}

bool qTarnelSegmentEditorScriptedEffectHelper::callIgnoringResult(int id, PyObject* arguments)
{
  PyObject* result = this->call(id, arguments);
  Py_XDECREF(result);
  return result != nullptr;
}

//----------------------------------------------------------------------------
PyObject* qTarnelSegmentEditorScriptedEffectHelper::qtArgument(QObject* object)
{
  return PythonQtConv::QVariantToPyObject(QVariant::fromValue<QObject*>(object));
}

PyObject* qTarnelSegmentEditorScriptedEffectHelper::vtkArgument(vtkObjectBase* object)
{
  if (!object)
  {
    Py_INCREF(Py_None);
    return Py_None;
  }
  return PythonQtConv::vtkObjectToPyObject(object);
}
