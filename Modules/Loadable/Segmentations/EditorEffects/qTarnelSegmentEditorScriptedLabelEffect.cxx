#include "qTarnelSegmentEditorScriptedLabelEffect.h"

#include "qTarnelSegmentEditorScriptedEffectHelper_p.h"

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
class qTarnelSegmentEditorScriptedLabelEffectPrivate : public qTarnelSegmentEditorScriptedEffectHelper
{
public:
  qTarnelSegmentEditorScriptedLabelEffectPrivate()
    : qTarnelSegmentEditorScriptedEffectHelper(false)
  {
  }
};

typedef qTarnelSegmentEditorScriptedEffectHelper Helper;

//----------------------------------------------------------------------------
qTarnelSegmentEditorScriptedLabelEffect::qTarnelSegmentEditorScriptedLabelEffect(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSegmentEditorScriptedLabelEffectPrivate)
{
  this->m_Name = QString("UnnamedScriptedLabelEffect");
}

qTarnelSegmentEditorScriptedLabelEffect::~qTarnelSegmentEditorScriptedLabelEffect() = default;

//----------------------------------------------------------------------------
QString qTarnelSegmentEditorScriptedLabelEffect::pythonSource() const
{
  Q_D(const qTarnelSegmentEditorScriptedLabelEffect);
  return d->PythonSource;
}

bool qTarnelSegmentEditorScriptedLabelEffect::setPythonSource(const QString filePath)
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  if (!Helper::pythonReady())
  {
    return false;
  }
  if (!filePath.endsWith(".py") && !filePath.endsWith(".pyc"))
  {
    return false;
  }
  const QFileInfo file(filePath);
  // Module and class: the file's base name.
  const QString moduleName = file.fileName().section('.', 0, 0);
  QString className = moduleName;
  if (!className.endsWith("Effect"))
  {
    className.append("Effect");
  }
  return d->bind(this, filePath, moduleName, className, className, "qTarnelSegmentEditorScriptedLabelEffect");
}

PyObject* qTarnelSegmentEditorScriptedLabelEffect::self() const
{
  Q_D(const qTarnelSegmentEditorScriptedLabelEffect);
  return d->PythonCppAPI.pythonSelf();
}

//----------------------------------------------------------------------------
QIcon qTarnelSegmentEditorScriptedLabelEffect::icon()
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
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

const QString qTarnelSegmentEditorScriptedLabelEffect::helpText() const
{
  qTarnelSegmentEditorScriptedLabelEffectPrivate* d = const_cast<qTarnelSegmentEditorScriptedLabelEffectPrivate*>(this->d_func());
  PythonQtObjectPtr result;
  result.setNewRef(d->call(Helper::HelpTextMethod));
  if (result.isNull())
  {
    return QString();
  }
  if (!PyUnicode_Check(result.object()))
  {
    qWarning() << qPrintable(d->PythonSource +
      ": qTarnelSegmentEditorScriptedLabelEffect: Function 'helpText' is expected to return a string!");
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

qTarnelSegmentEditorAbstractEffect* qTarnelSegmentEditorScriptedLabelEffect::clone()
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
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

void qTarnelSegmentEditorScriptedLabelEffect::activate()
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  this->Superclass::activate();
  d->callIgnoringResult(Helper::ActivateMethod);
}

void qTarnelSegmentEditorScriptedLabelEffect::deactivate()
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  this->Superclass::deactivate();
  d->callIgnoringResult(Helper::DeactivateMethod);
}

void qTarnelSegmentEditorScriptedLabelEffect::setupOptionsFrame()
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  this->Superclass::setupOptionsFrame();
  d->callIgnoringResult(Helper::SetupOptionsFrameMethod);
}

QCursor qTarnelSegmentEditorScriptedLabelEffect::createCursor(qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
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

bool qTarnelSegmentEditorScriptedLabelEffect::processInteractionEvents(
  vtkRenderWindowInteractor* callerInteractor, unsigned long eid, qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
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

void qTarnelSegmentEditorScriptedLabelEffect::processViewNodeEvents(
  vtkKSDLAbstractViewNode* callerViewNode, unsigned long eid, qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  if (!Helper::pythonReady())
  {
    return;
  }
  d->callIgnoringResult(Helper::ProcessViewNodeEventsMethod,
    Py_BuildValue("(NkN)", Helper::vtkArgument(callerViewNode), eid, Helper::qtArgument(viewWidget)));
}

void qTarnelSegmentEditorScriptedLabelEffect::setKSDLDefaults()
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  this->Superclass::setKSDLDefaults();
  d->callIgnoringResult(Helper::SetKSDLDefaultsMethod);
}

void qTarnelSegmentEditorScriptedLabelEffect::referenceGeometryChanged()
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  this->Superclass::referenceGeometryChanged();
  d->callIgnoringResult(Helper::ReferenceGeometryChangedMethod);
}

void qTarnelSegmentEditorScriptedLabelEffect::sourceVolumeNodeChanged()
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  this->Superclass::sourceVolumeNodeChanged();
  d->callIgnoringResult(Helper::SourceVolumeNodeChangedMethod);
}

void qTarnelSegmentEditorScriptedLabelEffect::masterVolumeNodeChanged()
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  d->callIgnoringResult(Helper::MasterVolumeNodeChangedMethod);
}

void qTarnelSegmentEditorScriptedLabelEffect::layoutChanged()
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  d->callIgnoringResult(Helper::LayoutChangedMethod);
}

void qTarnelSegmentEditorScriptedLabelEffect::interactionNodeModified(vtkKSDLInteractionNode* interactionNode)
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  if (!Helper::pythonReady() ||
      !d->callIgnoringResult(Helper::InteractionNodeModifiedMethod, Py_BuildValue("(N)", Helper::vtkArgument(interactionNode))))
  {
    this->qTarnelSegmentEditorAbstractEffect::interactionNodeModified(interactionNode);
  }
}

void qTarnelSegmentEditorScriptedLabelEffect::updateGUIFromKSDL()
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  if (!this->active())
  {
    return;
  }
  this->Superclass::updateGUIFromKSDL();
  d->callIgnoringResult(Helper::UpdateGUIFromKSDLMethod);
}

void qTarnelSegmentEditorScriptedLabelEffect::updateKSDLFromGUI()
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  this->Superclass::updateKSDLFromGUI();
  d->callIgnoringResult(Helper::UpdateKSDLFromGUIMethod);
}

void qTarnelSegmentEditorScriptedLabelEffect::setName(QString name)
{
  this->m_Name = name;
}

void qTarnelSegmentEditorScriptedLabelEffect::setPerSegment(bool)
{
  qCritical() << Q_FUNC_INFO << ": Cannot set per-segment flag for label effects! It is always true for this type.";
}
