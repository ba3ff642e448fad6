#include "qTarnelSegmentEditorScriptedPaintEffect.h"
#include <PythonQtGILGuard.h>

#include "qTarnelSegmentEditorScriptedEffectHelper_p.h"

#include <qKSDLWidget.h>

#include <QDebug>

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
  return d->bindSource(this, filePath, false, "qTarnelSegmentEditorScriptedPaintEffect");
}

PyObject* qTarnelSegmentEditorScriptedPaintEffect::self() const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelSegmentEditorScriptedPaintEffect);
  return d->PythonCppAPI.pythonSelf();
}

//----------------------------------------------------------------------------
QIcon qTarnelSegmentEditorScriptedPaintEffect::icon()
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
  QIcon icon;
  return d->icon(icon) ? icon : this->Superclass::icon();
}

const QString qTarnelSegmentEditorScriptedPaintEffect::helpText() const
{
  QString text;
  return const_cast<qTarnelSegmentEditorScriptedPaintEffectPrivate*>(this->d_func())
             ->helpText(text, "qTarnelSegmentEditorScriptedPaintEffect")
           ? text
           : this->Superclass::helpText();
}

qTarnelSegmentEditorAbstractEffect* qTarnelSegmentEditorScriptedPaintEffect::clone()
{
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
  return d->clone();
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
  QCursor cursor;
  return d->createCursor(viewWidget, cursor) ? cursor
                                             : this->qTarnelSegmentEditorAbstractEffect::createCursor(viewWidget);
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
  PythonQtGILGuard gil;
  Q_D(qTarnelSegmentEditorScriptedPaintEffect);
  if (Helper::pythonReady() &&
      d->callIgnoringResult(Helper::PaintApplyMethod, Py_BuildValue("(N)", Helper::qtArgument(viewWidget))))
  {
    return;
  }
  this->Superclass::paintApply(viewWidget);
}
