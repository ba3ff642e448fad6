#include "qTarnelSegmentEditorScriptedEffectHelper_p.h"
#include <PythonQtGILGuard.h>

#include <qTarnelScriptedUtils.h>

#include <PythonQt.h>
#include <PythonQtConv.h>
#include <PythonQtInstanceWrapper.h>
#include <PythonQtObjectPtr.h>

#include "qTarnelSegmentEditorAbstractEffect.h"

#include <qKSDLWidget.h>

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLInteractionNode.h>
#include <vtkRenderWindowInteractor.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>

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
  PythonQtGILGuard gil;
  return Py_IsInitialized() && PythonQt::self();
}

bool qTarnelSegmentEditorScriptedEffectHelper::bind(QObject* effect, const QString& filePath, const QString& moduleName,
  const QString& className, const QString& attributeName, const char* bridgeClassName)
{
  PythonQtGILGuard gil;
  // A module loaded already with the class is not read again; another
  // file's module of that name (a standard or package module included) is
  // never replaced.
  bool loadFailed = false;
  PythonQtObjectPtr classToInstantiate;
  classToInstantiate.setNewRef(
    qTarnelScriptedUtils::pythonClassFromFile(filePath, moduleName, className, true, &loadFailed));
  if (loadFailed)
  {
    return false;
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

bool qTarnelSegmentEditorScriptedEffectHelper::bindSource(QObject* effect, const QString& filePath,
  bool publishUnderFolder, const char* bridgeClassName)
{
  if (!pythonReady() || (!filePath.endsWith(".py") && !filePath.endsWith(".pyc")))
  {
    return false;
  }
  const QFileInfo file(filePath);
  const QString baseName = file.fileName().section('.', 0, 0);
  QString className = baseName;
  if (!className.endsWith("Effect"))
  {
    className.append("Effect");
  }
  return this->bind(effect, filePath, baseName, className,
    publishUnderFolder ? file.absoluteDir().dirName() : className, bridgeClassName);
}

//----------------------------------------------------------------------------
PyObject* qTarnelSegmentEditorScriptedEffectHelper::call(int id, PyObject* arguments)
{
  PythonQtGILGuard gil;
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
  PythonQtGILGuard gil;
  PyObject* result = this->call(id, arguments);
  Py_XDECREF(result);
  return result != nullptr;
}

//----------------------------------------------------------------------------
bool qTarnelSegmentEditorScriptedEffectHelper::icon(QIcon& icon)
{
  PythonQtGILGuard gil;
  PythonQtObjectPtr result;
  result.setNewRef(this->call(IconMethod));
  if (result.isNull() || result.object() == Py_None)
  {
    return false;
  }
  bool ok = false;
  const QVariant converted = PythonQtConv::PyObjToQVariant(result, QMetaType::QIcon, &ok);
  if (!ok)
  {
    PyErr_Clear();
    icon = QIcon();
    return true;
  }
  icon = converted.value<QIcon>();
  return true;
}

bool qTarnelSegmentEditorScriptedEffectHelper::helpText(QString& text, const char* bridgeClassName)
{
  PythonQtGILGuard gil;
  PythonQtObjectPtr result;
  result.setNewRef(this->call(HelpTextMethod));
  if (result.isNull())
  {
    return false;
  }
  if (!PyUnicode_Check(result.object()))
  {
    qWarning() << qPrintable(
      this->PythonSource + ": " + bridgeClassName + ": Function 'helpText' is expected to return a string!");
    return false;
  }
  const char* utf8 = PyUnicode_AsUTF8(result);
  if (!utf8)
  {
    PyErr_Clear();
    return false;
  }
  text = QString::fromUtf8(utf8);
  return true;
}

qTarnelSegmentEditorAbstractEffect* qTarnelSegmentEditorScriptedEffectHelper::clone()
{
  PythonQtGILGuard gil;
  PythonQtObjectPtr result;
  result.setNewRef(this->call(CloneMethod));
  if (result.isNull())
  {
    qCritical() << qPrintable(
      this->PythonSource +
      ": clone: Failed to call mandatory clone method! If it is implemented, please see python output for errors.");
    return nullptr;
  }
  QObject* object = PythonQtInstanceWrapper::object(result);
  qTarnelSegmentEditorAbstractEffect* effect = qobject_cast<qTarnelSegmentEditorAbstractEffect*>(object);
  if (!effect)
  {
    qCritical() << qPrintable(this->PythonSource + ": clone: Invalid cloned effect object returned from python!");
    return nullptr;
  }
  // The caller owns the clone.
  PythonQtInstanceWrapper::setPythonOwned(result, false);
  return effect;
}

bool qTarnelSegmentEditorScriptedEffectHelper::createCursor(qKSDLWidget* viewWidget, QCursor& cursor)
{
  PythonQtGILGuard gil;
  if (!pythonReady())
  {
    return false;
  }
  PythonQtObjectPtr result;
  result.setNewRef(this->call(CreateCursorMethod, Py_BuildValue("(N)", qtArgument(viewWidget))));
  if (result.isNull())
  {
    return false;
  }
  bool ok = false;
  const QVariant converted = PythonQtConv::PyObjToQVariant(result, QMetaType::QCursor, &ok);
  if (!ok)
  {
    PyErr_Clear();
    cursor = QCursor();
    return true;
  }
  cursor = converted.value<QCursor>();
  return true;
}

bool qTarnelSegmentEditorScriptedEffectHelper::processInteractionEvents(vtkRenderWindowInteractor* callerInteractor,
  unsigned long eid, qKSDLWidget* viewWidget)
{
  PythonQtGILGuard gil;
  if (!pythonReady())
  {
    return false;
  }
  PythonQtObjectPtr result;
  result.setNewRef(this->call(ProcessInteractionEventsMethod,
    Py_BuildValue("(NkN)", vtkArgument(callerInteractor), eid, qtArgument(viewWidget))));
  if (result.isNull())
  {
    return false;
  }
  if (!PyBool_Check(result.object()))
  {
    qWarning() << qPrintable(
      this->PythonSource + " - function 'processInteractionEvents' " + "is expected to return a boolean");
    return false;
  }
  return result.object() == Py_True;
}

void qTarnelSegmentEditorScriptedEffectHelper::processViewNodeEvents(vtkKSDLAbstractViewNode* callerViewNode,
  unsigned long eid, qKSDLWidget* viewWidget)
{
  PythonQtGILGuard gil;
  if (!pythonReady())
  {
    return;
  }
  this->callIgnoringResult(ProcessViewNodeEventsMethod,
    Py_BuildValue("(NkN)", vtkArgument(callerViewNode), eid, qtArgument(viewWidget)));
}

bool qTarnelSegmentEditorScriptedEffectHelper::interactionNodeModified(vtkKSDLInteractionNode* interactionNode)
{
  PythonQtGILGuard gil;
  return pythonReady() &&
         this->callIgnoringResult(InteractionNodeModifiedMethod, Py_BuildValue("(N)", vtkArgument(interactionNode)));
}

//----------------------------------------------------------------------------
PyObject* qTarnelSegmentEditorScriptedEffectHelper::qtArgument(QObject* object)
{
  PythonQtGILGuard gil;
  return PythonQtConv::QVariantToPyObject(QVariant::fromValue<QObject*>(object));
}

PyObject* qTarnelSegmentEditorScriptedEffectHelper::vtkArgument(vtkObjectBase* object)
{
  PythonQtGILGuard gil;
  if (!object)
  {
    Py_INCREF(Py_None);
    return Py_None;
  }
  return PythonQtConv::vtkObjectToPyObject(object);
}
