#include "qTarnelSegmentEditorScriptedEffect.h"

#include "qTarnelSegmentEditorScriptedEffectHelper_p.h"
#include "qTarnelSegmentEditorEffectFactory.h"
#include "qTarnelSegmentEditorEraseEffect.h"
#include "qTarnelSegmentEditorScissorsEffect.h"
#include "qTarnelSegmentEditorScriptedLabelEffect.h"
#include "qTarnelSegmentEditorScriptedPaintEffect.h"

#include <PythonQt.h>
#include <PythonQtConv.h>
#include <PythonQtInstanceWrapper.h>
#include <PythonQtObjectPtr.h>

#include <qKSDLWidget.h>

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLInteractionNode.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkSetGet.h>

#include <QDebug>
#include <QDir>
#include <QFileInfo>

/// The Python binding of the effect.
class qTarnelSegmentEditorScriptedEffectPrivate : public qTarnelSegmentEditorScriptedEffectHelper
{
public:
  qTarnelSegmentEditorScriptedEffectPrivate()
    : qTarnelSegmentEditorScriptedEffectHelper(false)
  {
  }
};

typedef qTarnelSegmentEditorScriptedEffectHelper Helper;

namespace
{
/// tarnel.qTarnelSegmentEditorEffectFactory.instance()
PyObject* factoryInstance(PyObject*, PyObject*)
{
  return PythonQtInstanceWrapper::wrap(qTarnelSegmentEditorEffectFactory::instance());
}
PyMethodDef FactoryInstanceMethod = { "instance", &factoryInstance, METH_NOARGS,
  "The segment editor effect factory of the application." };
} // namespace

//----------------------------------------------------------------------------
bool qTarnelSegmentEditorScriptedEffect::publishClassesToPython()
{
  PythonQt* bridge = PythonQt::self();
  if (!Py_IsInitialized() || !bridge)
  {
    return false;
  }
  // The classes join the application's package (with its wrapped VTK
  // classes), not a module of the same name made for them.
  PythonQtObjectPtr package;
  package.setNewRef(PyImport_ImportModule("tarnel"));
  if (package.isNull())
  {
    PyErr_Clear();
  }
  for (const QMetaObject* metaObject : { &qTarnelSegmentEditorAbstractEffect::staticMetaObject,
         &qTarnelSegmentEditorAbstractLabelEffect::staticMetaObject, &qTarnelSegmentEditorPaintEffect::staticMetaObject,
         &qTarnelSegmentEditorEraseEffect::staticMetaObject, &qTarnelSegmentEditorScissorsEffect::staticMetaObject,
         &qTarnelSegmentEditorScriptedEffect::staticMetaObject,
         &qTarnelSegmentEditorScriptedLabelEffect::staticMetaObject,
         &qTarnelSegmentEditorScriptedPaintEffect::staticMetaObject,
         &qTarnelSegmentEditorEffectFactory::staticMetaObject })
  {
    if (!bridge->registerClass(metaObject, "tarnel"))
    {
      return false;
    }
  }
  PyObject* factoryClass =
    reinterpret_cast<PyObject*>(PythonQtInstanceWrapper::classType(&qTarnelSegmentEditorEffectFactory::staticMetaObject));
  PythonQtObjectPtr function;
  function.setNewRef(PyCFunction_New(&FactoryInstanceMethod, nullptr));
  PythonQtObjectPtr method;
  if (!function.isNull())
  {
    method.setNewRef(PyStaticMethod_New(function));
  }
  if (method.isNull() || PyObject_SetAttrString(factoryClass, "instance", method) < 0)
  {
    bridge->handleError();
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
qTarnelSegmentEditorScriptedEffect::qTarnelSegmentEditorScriptedEffect(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSegmentEditorScriptedEffectPrivate)
{
  this->m_Name = QString("UnnamedScriptedEffect");
}

qTarnelSegmentEditorScriptedEffect::~qTarnelSegmentEditorScriptedEffect() = default;

//----------------------------------------------------------------------------
QString qTarnelSegmentEditorScriptedEffect::pythonSource() const
{
  Q_D(const qTarnelSegmentEditorScriptedEffect);
  return d->PythonSource;
}

bool qTarnelSegmentEditorScriptedEffect::setPythonSource(const QString newPythonSource)
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  if (!Helper::pythonReady())
  {
    return false;
  }
  if (!newPythonSource.endsWith(".py") && !newPythonSource.endsWith(".pyc"))
  {
    return false;
  }
  const QFileInfo file(newPythonSource);
  // Module: the folder holding the file; class: the file's base name.
  const QString moduleName = file.absoluteDir().dirName();
  QString className = file.fileName().section('.', 0, 0);
  if (!className.endsWith("Effect"))
  {
    className.append("Effect");
  }
  return d->bind(this, newPythonSource, moduleName, className, moduleName, "qTarnelSegmentEditorScriptedEffect");
}

PyObject* qTarnelSegmentEditorScriptedEffect::self() const
{
  Q_D(const qTarnelSegmentEditorScriptedEffect);
  return d->PythonCppAPI.pythonSelf();
}

//----------------------------------------------------------------------------
QIcon qTarnelSegmentEditorScriptedEffect::icon()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  PythonQtObjectPtr result;
  result.setNewRef(d->call(Helper::IconMethod));
  if (result.isNull())
  {
    return QIcon();
  }
  if (result.object() == Py_None)
  {
    return QIcon();
  }
  bool ok = false;
  const QVariant icon = PythonQtConv::PyObjToQVariant(result, QMetaType::QIcon, &ok);
  if (!ok)
  {
    PyErr_Clear();
    return QIcon();
  }
  return icon.value<QIcon>();
}

const QString qTarnelSegmentEditorScriptedEffect::helpText() const
{
  qTarnelSegmentEditorScriptedEffectPrivate* d = const_cast<qTarnelSegmentEditorScriptedEffectPrivate*>(this->d_func());
  PythonQtObjectPtr result;
  result.setNewRef(d->call(Helper::HelpTextMethod));
  if (result.isNull())
  {
    return QString();
  }
  if (!PyUnicode_Check(result.object()))
  {
    qWarning() << qPrintable(d->PythonSource +
      ": qTarnelSegmentEditorScriptedEffect: Function 'helpText' is expected to return a string!");
    return QString();
  }
  const char* text = PyUnicode_AsUTF8(result);
  if (!text)
  {
    PyErr_Clear();
    return QString();
  }
  return QString::fromUtf8(text);
}

qTarnelSegmentEditorAbstractEffect* qTarnelSegmentEditorScriptedEffect::clone()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  PythonQtObjectPtr result;
  result.setNewRef(d->call(Helper::CloneMethod));
  if (result.isNull())
  {
    qCritical() << qPrintable(d->PythonSource +
      ": clone: Failed to call mandatory clone method! If it is implemented, please see python output for errors.");
    return nullptr;
  }
  QObject* object = PythonQtInstanceWrapper::object(result);
  qTarnelSegmentEditorAbstractEffect* effect = qobject_cast<qTarnelSegmentEditorAbstractEffect*>(object);
  if (!effect)
  {
    qCritical() << qPrintable(d->PythonSource + ": clone: Invalid cloned effect object returned from python!");
    return nullptr;
  }
  // The caller owns the clone.
  PythonQtInstanceWrapper::setPythonOwned(result, false);
  return effect;
}

void qTarnelSegmentEditorScriptedEffect::activate()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  this->Superclass::activate();
  d->callIgnoringResult(Helper::ActivateMethod);
}

void qTarnelSegmentEditorScriptedEffect::deactivate()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  this->Superclass::deactivate();
  d->callIgnoringResult(Helper::DeactivateMethod);
}

void qTarnelSegmentEditorScriptedEffect::setupOptionsFrame()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  d->callIgnoringResult(Helper::SetupOptionsFrameMethod);
}

QCursor qTarnelSegmentEditorScriptedEffect::createCursor(qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  if (!Helper::pythonReady())
  {
    return this->qTarnelSegmentEditorAbstractEffect::createCursor(viewWidget);
  }
  PythonQtObjectPtr result;
  result.setNewRef(d->call(Helper::CreateCursorMethod, Py_BuildValue("(N)", Helper::qtArgument(viewWidget))));
  if (result.isNull())
  {
    return this->qTarnelSegmentEditorAbstractEffect::createCursor(viewWidget);
  }
  bool ok = false;
  const QVariant cursor = PythonQtConv::PyObjToQVariant(result, QMetaType::QCursor, &ok);
  if (!ok)
  {
    PyErr_Clear();
    return QCursor();
  }
  return cursor.value<QCursor>();
}

bool qTarnelSegmentEditorScriptedEffect::processInteractionEvents(
  vtkRenderWindowInteractor* callerInteractor, unsigned long eid, qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  if (!Helper::pythonReady())
  {
    return false;
  }
  PythonQtObjectPtr result;
  result.setNewRef(d->call(Helper::ProcessInteractionEventsMethod,
    Py_BuildValue("(NkN)", Helper::vtkArgument(callerInteractor), eid, Helper::qtArgument(viewWidget))));
  if (result.isNull())
  {
    return false;
  }
  if (!PyBool_Check(result.object()))
  {
    qWarning() << qPrintable(d->PythonSource + " - function 'processInteractionEvents' " + "is expected to return a boolean");
    return false;
  }
  return result.object() == Py_True;
}

void qTarnelSegmentEditorScriptedEffect::processViewNodeEvents(
  vtkKSDLAbstractViewNode* callerViewNode, unsigned long eid, qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  if (!Helper::pythonReady())
  {
    return;
  }
  d->callIgnoringResult(Helper::ProcessViewNodeEventsMethod,
    Py_BuildValue("(NkN)", Helper::vtkArgument(callerViewNode), eid, Helper::qtArgument(viewWidget)));
}

void qTarnelSegmentEditorScriptedEffect::setKSDLDefaults()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  d->callIgnoringResult(Helper::SetKSDLDefaultsMethod);
}

void qTarnelSegmentEditorScriptedEffect::referenceGeometryChanged()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  d->callIgnoringResult(Helper::ReferenceGeometryChangedMethod);
}

void qTarnelSegmentEditorScriptedEffect::sourceVolumeNodeChanged()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  d->callIgnoringResult(Helper::SourceVolumeNodeChangedMethod);
}

void qTarnelSegmentEditorScriptedEffect::masterVolumeNodeChanged()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  d->callIgnoringResult(Helper::MasterVolumeNodeChangedMethod);
}

void qTarnelSegmentEditorScriptedEffect::layoutChanged()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  d->callIgnoringResult(Helper::LayoutChangedMethod);
}

void qTarnelSegmentEditorScriptedEffect::interactionNodeModified(vtkKSDLInteractionNode* interactionNode)
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  if (!Helper::pythonReady() ||
      !d->callIgnoringResult(Helper::InteractionNodeModifiedMethod, Py_BuildValue("(N)", Helper::vtkArgument(interactionNode))))
  {
    this->qTarnelSegmentEditorAbstractEffect::interactionNodeModified(interactionNode);
  }
}

void qTarnelSegmentEditorScriptedEffect::cleanup()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  d->callIgnoringResult(Helper::CleanupMethod);
}

void qTarnelSegmentEditorScriptedEffect::updateGUIFromKSDL()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  if (!this->active())
  {
    return;
  }
  d->callIgnoringResult(Helper::UpdateGUIFromKSDLMethod);
}

void qTarnelSegmentEditorScriptedEffect::updateKSDLFromGUI()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  d->callIgnoringResult(Helper::UpdateKSDLFromGUIMethod);
}

void qTarnelSegmentEditorScriptedEffect::setName(QString name)
{
  this->m_Name = name;
}

void qTarnelSegmentEditorScriptedEffect::setPerSegment(bool perSegment)
{
  this->m_PerSegment = perSegment;
}
