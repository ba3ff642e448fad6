/*
 * Forwards the segment editor effect's virtual calls to a Python object and publishes the effect
 * classes to Python. publishClassesToPython() registers the classes with PythonQt and puts a
 * static instance() on the factory class, through which scripts reach the application's factory.
 * setPythonSource() binds a script through the private helper, and the hooks then pass their calls
 * to that helper. Many hooks discard the script's result, while the cursor and interaction node
 * hooks fall back to the base class when the helper returns false.
 */
#include "qTarnelSegmentEditorScriptedEffect.h"
#include <PythonQtGILGuard.h>

#include "qTarnelSegmentEditorScriptedEffectHelper_p.h"
#include "qTarnelSegmentEditorEffectFactory.h"
#include "qTarnelSegmentEditorEraseEffect.h"
#include "qTarnelSegmentEditorScissorsEffect.h"
#include "qTarnelSegmentEditorScriptedLabelEffect.h"
#include "qTarnelSegmentEditorScriptedPaintEffect.h"

#include <PythonQt.h>
#include <PythonQtInstanceWrapper.h>
#include <PythonQtObjectPtr.h>

#include <QDebug>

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
// Must have static storage: PyCFunction_New keeps a pointer to this definition instead of copying
// it, so it has to outlive the function object.
PyMethodDef FactoryInstanceMethod = { "instance", &factoryInstance, METH_NOARGS,
  "The segment editor effect factory of the application." };
} // namespace

//----------------------------------------------------------------------------
bool qTarnelSegmentEditorScriptedEffect::publishClassesToPython()
{
  // The GIL is needed for the Python calls below. The guard is declared first, so it is destroyed
  // last and the PythonQtObjectPtr locals drop their references while the lock is still held.
  PythonQtGILGuard gil;
  PythonQt* bridge = PythonQt::self();
  if (!Py_IsInitialized() || !bridge)
  {
    return false;
  }
  // The classes join the application's package (with its wrapped VTK
  // classes), not a module of the same name made for them.
  PythonQtObjectPtr package;
  package.setNewRef(PyImport_ImportModule("tarnel"));
  // A failed import is not fatal here. The exception is cleared because a pending one would
  // disturb the Python calls that follow, and registration goes on.
  if (package.isNull())
  {
    PyErr_Clear();
  }
  for (const QMetaObject* metaObject :
    { &qTarnelSegmentEditorAbstractEffect::staticMetaObject, &qTarnelSegmentEditorAbstractLabelEffect::staticMetaObject,
      &qTarnelSegmentEditorPaintEffect::staticMetaObject, &qTarnelSegmentEditorEraseEffect::staticMetaObject,
      &qTarnelSegmentEditorScissorsEffect::staticMetaObject, &qTarnelSegmentEditorScriptedEffect::staticMetaObject,
      &qTarnelSegmentEditorScriptedLabelEffect::staticMetaObject,
      &qTarnelSegmentEditorScriptedPaintEffect::staticMetaObject,
      &qTarnelSegmentEditorEffectFactory::staticMetaObject })
  {
    // The first failure ends the loop, and the classes registered before it are not rolled back.
    if (!bridge->registerClass(metaObject, "tarnel"))
    {
      return false;
    }
  }
  PyObject* factoryClass = reinterpret_cast<PyObject*>(
    PythonQtInstanceWrapper::classType(&qTarnelSegmentEditorEffectFactory::staticMetaObject));
  PythonQtObjectPtr function;
  // The second argument is the function's self. It is null because factoryInstance() ignores both
  // of its parameters.
  function.setNewRef(PyCFunction_New(&FactoryInstanceMethod, nullptr));
  PythonQtObjectPtr method;
  // If the function could not be created, method stays null, so the single test below covers a
  // failure of either step.
  if (!function.isNull())
  {
    method.setNewRef(PyStaticMethod_New(function));
  }
  // The null test comes first, so a null method is not passed on as the attribute value, which
  // Python would take as a request to delete the attribute. On success the class holds its own
  // reference, and the local ones can go at return.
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
  // Placeholder that stays until setName() replaces it.
  this->m_Name = QString("UnnamedScriptedEffect");
}

// Defined here because deleting the private object needs its complete type, which this source file
// defines.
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
  return d->bindSource(this, newPythonSource, true, "qTarnelSegmentEditorScriptedEffect");
}

PyObject* qTarnelSegmentEditorScriptedEffect::self() const
{
  // The lock is held only until return, so a caller must hold the GIL itself while it uses the
  // returned object.
  PythonQtGILGuard gil;
  Q_D(const qTarnelSegmentEditorScriptedEffect);
  return d->PythonCppAPI.pythonSelf();
}

//----------------------------------------------------------------------------
QIcon qTarnelSegmentEditorScriptedEffect::icon()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  // Stays a null icon unless the helper fills it in; there is no fallback to the base class.
  QIcon icon;
  d->icon(icon);
  return icon;
}

const QString qTarnelSegmentEditorScriptedEffect::helpText() const
{
  QString text;
  // d_func() gives a const pointer in this const method, and the cast lets the helper be called as
  // a non-const object.
  const_cast<qTarnelSegmentEditorScriptedEffectPrivate*>(this->d_func())
    ->helpText(text, "qTarnelSegmentEditorScriptedEffect");
  return text;
}

qTarnelSegmentEditorAbstractEffect* qTarnelSegmentEditorScriptedEffect::clone()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  return d->clone();
}

void qTarnelSegmentEditorScriptedEffect::activate()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  // The base class is activated first, so the script's method runs after the base class has done
  // its part.
  this->Superclass::activate();
  d->callIgnoringResult(Helper::ActivateMethod);
}

void qTarnelSegmentEditorScriptedEffect::deactivate()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  // Same order as in activate(): the base class goes first, then the script.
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
  QCursor cursor;
  // The qualified name makes the fallback a non-virtual call to the base implementation; an
  // unqualified call would come back here and recurse.
  return d->createCursor(viewWidget, cursor) ? cursor
                                             : this->qTarnelSegmentEditorAbstractEffect::createCursor(viewWidget);
}

bool qTarnelSegmentEditorScriptedEffect::processInteractionEvents(vtkRenderWindowInteractor* callerInteractor,
  unsigned long eid, qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  // The helper's answer is returned unchanged, without trying the base class on false.
  return d->processInteractionEvents(callerInteractor, eid, viewWidget);
}

void qTarnelSegmentEditorScriptedEffect::processViewNodeEvents(vtkKSDLAbstractViewNode* callerViewNode,
  unsigned long eid, qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  d->processViewNodeEvents(callerViewNode, eid, viewWidget);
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
  // False from the helper hands the event to the base implementation, again by a qualified,
  // non-virtual call.
  if (!d->interactionNodeModified(interactionNode))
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
  // An inactive effect does not call the script, so its method is not asked to refresh widgets
  // while another effect is in use.
  if (!this->active())
  {
    return;
  }
  d->callIgnoringResult(Helper::UpdateGUIFromKSDLMethod);
}

void qTarnelSegmentEditorScriptedEffect::updateKSDLFromGUI()
{
  Q_D(qTarnelSegmentEditorScriptedEffect);
  // Unlike updateGUIFromKSDL(), this forwards whether or not the effect is active.
  d->callIgnoringResult(Helper::UpdateKSDLFromGUIMethod);
}

void qTarnelSegmentEditorScriptedEffect::setName(QString name)
{
  // Only stores the value; neither the script nor the factory is told of the change.
  this->m_Name = name;
}

void qTarnelSegmentEditorScriptedEffect::setPerSegment(bool perSegment)
{
  this->m_PerSegment = perSegment;
}
