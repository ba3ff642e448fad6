#include "qTarnelSegmentEditorScriptedPaintEffect.h"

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
class qTarnelSegmentEditorScriptedPaintEffectPrivate : public qTarnelSegmentEditorScriptedEffectHelper
{
public:
  qTarnelSegmentEditorScriptedPaintEffectPrivate()
    : qTarnelSegmentEditorScriptedEffectHelper(true)
  {
  }
};

typedef qTarnelSegmentEditorScriptedEffectHelper Helper;

//----------------------------------------------------------------------------
qTarnelSegmentEditorScriptedPaintEffect::qTarnelSegmentEditorScriptedPaintEffect(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSegmentEditorScriptedPaintEffectPrivate)
{
  this->m_Name = QString("UnnamedScriptedPaintEffect");
}

qTarnelSegmentEditorScriptedPaintEffect::~qTarnelSegmentEditorScriptedPaintEffect() = default;

//----------------------------------------------------------------------------
QString qTarnelSegmentEditorScriptedPaintEffect::pythonSource() const
{
  Q_D(const qTarnelSegmentEditorScriptedPaintEffect);
  return d->PythonSource;
}

bool qTarnelSegmentEditorScriptedPaintEffect::setPythonSource(const QString filePath)
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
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
  return d->bind(this, filePath, moduleName, className, className, "qTarnelSegmentEditorScriptedPaintEffect");
}

PyObject* qTarnelSegmentEditorScriptedPaintEffect::self() const
{
  Q_D(const qTarnelSegmentEditorScriptedPaintEffect);
  return d->PythonCppAPI.pythonSelf();
}

//----------------------------------------------------------------------------
QIcon qTarnelSegmentEditorScriptedPaintEffect::icon()
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
  PythonQtObjectPtr result;
  result.setNewRef(d->call(Helper::IconMethod));
  if (result.isNull())
  {
    return this->Superclass::icon();
  }
  if (result.object() == Py_None)
  {
    return this->Superclass::icon();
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

const QString qTarnelSegmentEditorScriptedPaintEffect::helpText() const
{
  qTarnelSegmentEditorScriptedPaintEffectPrivate* d = const_cast<qTarnelSegmentEditorScriptedPaintEffectPrivate*>(this->d_func());
  PythonQtObjectPtr result;
  result.setNewRef(d->call(Helper::HelpTextMethod));
  if (result.isNull())
  {
    return this->Superclass::helpText();
  }
  if (!PyUnicode_Check(result.object()))
  {
    qWarning() << qPrintable(d->PythonSource +
      ": qTarnelSegmentEditorScriptedPaintEffect: Function 'helpText' is expected to return a string!");
    return this->Superclass::helpText();
  }
  const char* text = PyUnicode_AsUTF8(result);
  if (!text)
  {
    PyErr_Clear();
    return this->Superclass::helpText();
  }
  return QString::fromUtf8(text);
}

qTarnelSegmentEditorAbstractEffect* qTarnelSegmentEditorScriptedPaintEffect::clone()
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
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

void qTarnelSegmentEditorScriptedPaintEffect::activate()
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
  this->Superclass::activate();
  d->callIgnoringResult(Helper::ActivateMethod);
}

void qTarnelSegmentEditorScriptedPaintEffect::deactivate()
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
  this->Superclass::deactivate();
  d->callIgnoringResult(Helper::DeactivateMethod);
}

void qTarnelSegmentEditorScriptedPaintEffect::setupOptionsFrame()
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
  this->Superclass::setupOptionsFrame();
  d->callIgnoringResult(Helper::SetupOptionsFrameMethod);
}

QCursor qTarnelSegmentEditorScriptedPaintEffect::createCursor(qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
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

void qTarnelSegmentEditorScriptedPaintEffect::setKSDLDefaults()
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
  this->Superclass::setKSDLDefaults();
  d->callIgnoringResult(Helper::SetKSDLDefaultsMethod);
}

void qTarnelSegmentEditorScriptedPaintEffect::referenceGeometryChanged()
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
  this->Superclass::referenceGeometryChanged();
  d->callIgnoringResult(Helper::ReferenceGeometryChangedMethod);
}

void qTarnelSegmentEditorScriptedPaintEffect::sourceVolumeNodeChanged()
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
  this->Superclass::sourceVolumeNodeChanged();
  d->callIgnoringResult(Helper::SourceVolumeNodeChangedMethod);
}

void qTarnelSegmentEditorScriptedPaintEffect::masterVolumeNodeChanged()
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
  d->callIgnoringResult(Helper::MasterVolumeNodeChangedMethod);
}

void qTarnelSegmentEditorScriptedPaintEffect::layoutChanged()
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
  d->callIgnoringResult(Helper::LayoutChangedMethod);
}

void qTarnelSegmentEditorScriptedPaintEffect::updateGUIFromKSDL()
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
  if (!this->active())
  {
    return;
  }
  this->Superclass::updateGUIFromKSDL();
  d->callIgnoringResult(Helper::UpdateGUIFromKSDLMethod);
}

void qTarnelSegmentEditorScriptedPaintEffect::updateKSDLFromGUI()
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
  this->Superclass::updateKSDLFromGUI();
  d->callIgnoringResult(Helper::UpdateKSDLFromGUIMethod);
}

void qTarnelSegmentEditorScriptedPaintEffect::setName(QString name)
{
  this->m_Name = name;
}

void qTarnelSegmentEditorScriptedPaintEffect::paintApply(qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
  if (Helper::pythonReady() &&
      d->callIgnoringResult(Helper::PaintApplyMethod, Py_BuildValue("(N)", Helper::qtArgument(viewWidget))))
  {
    return;
  }
  this->Superclass::paintApply(viewWidget);
}
