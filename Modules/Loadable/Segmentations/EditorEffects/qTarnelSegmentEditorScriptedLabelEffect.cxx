#include "qTarnelSegmentEditorScriptedLabelEffect.h"
#include <PythonQtGILGuard.h>

#include "qTarnelSegmentEditorScriptedEffectHelper_p.h"

#include <QDebug>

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
  return d->bindSource(this, filePath, false, "qTarnelSegmentEditorScriptedLabelEffect");
}

PyObject* qTarnelSegmentEditorScriptedLabelEffect::self() const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelSegmentEditorScriptedLabelEffect);
  return d->PythonCppAPI.pythonSelf();
}

//----------------------------------------------------------------------------
QIcon qTarnelSegmentEditorScriptedLabelEffect::icon()
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  QIcon icon;
  d->icon(icon);
  return icon;
}

const QString qTarnelSegmentEditorScriptedLabelEffect::helpText() const
{
  QString text;
  const_cast<qTarnelSegmentEditorScriptedLabelEffectPrivate*>(this->d_func())
    ->helpText(text, "qTarnelSegmentEditorScriptedLabelEffect");
  return text;
}

qTarnelSegmentEditorAbstractEffect* qTarnelSegmentEditorScriptedLabelEffect::clone()
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  return d->clone();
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
  QCursor cursor;
  return d->createCursor(viewWidget, cursor) ? cursor
                                             : this->qTarnelSegmentEditorAbstractEffect::createCursor(viewWidget);
}

bool qTarnelSegmentEditorScriptedLabelEffect::processInteractionEvents(vtkRenderWindowInteractor* callerInteractor,
  unsigned long eid, qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  return d->processInteractionEvents(callerInteractor, eid, viewWidget);
}

void qTarnelSegmentEditorScriptedLabelEffect::processViewNodeEvents(vtkKSDLAbstractViewNode* callerViewNode,
  unsigned long eid, qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorScriptedLabelEffect);
  d->processViewNodeEvents(callerViewNode, eid, viewWidget);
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
  if (!d->interactionNodeModified(interactionNode))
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
