#include "qKSDLSegmentationShow3DButton.h"

#include <vtkKSDLSegmentationNode.h>
#include <vtkBinaryLabelmapToClosedSurfaceConversionRule.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>

#include <vtkCommand.h>
#include <vtkWeakPointer.h>

#include <QAction>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QWidgetAction>

using Rule = vtkBinaryLabelmapToClosedSurfaceConversionRule;

class qKSDLSegmentationShow3DButtonPrivate
{
public:
  vtkWeakPointer<vtkKSDLSegmentationNode> SegmentationNode;
  bool Locked = false;
  QAction* SmoothingAction = nullptr;
  QAction* SurfaceNetsAction = nullptr;
  QAction* SurfaceNetsSmoothingAction = nullptr;
  QDoubleSpinBox* SmoothingFactorSpinBox = nullptr;
  // Smoothing factor restored when smoothing is switched on again.
  double LastSmoothingFactor = 0.5;
};

namespace
{
QString Parameter(vtkSegmentation* segmentation, const char* name, const QString& fallback)
{
  const std::string value = segmentation->GetConverter()->GetConversionParameter(name);
  return value.empty() ? fallback : QString::fromStdString(value);
}
} // namespace

//----------------------------------------------------------------------------
qKSDLSegmentationShow3DButton::qKSDLSegmentationShow3DButton(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSegmentationShow3DButtonPrivate)
{
  Q_D(qKSDLSegmentationShow3DButton);
  this->setText(tr("Show 3D"));
  this->setToolTip(tr("Show the segments in 3D views as surfaces"));
  this->setCheckable(true);

  QMenu* menu = new QMenu(this);
  d->SmoothingAction = menu->addAction(tr("Surface smoothing"));
  d->SmoothingAction->setCheckable(true);
  QWidgetAction* factorAction = new QWidgetAction(menu);
  d->SmoothingFactorSpinBox = new QDoubleSpinBox(menu);
  d->SmoothingFactorSpinBox->setRange(0.0, 1.0);
  d->SmoothingFactorSpinBox->setSingleStep(0.1);
  d->SmoothingFactorSpinBox->setPrefix(tr("Smoothing factor: "));
  factorAction->setDefaultWidget(d->SmoothingFactorSpinBox);
  menu->addAction(factorAction);
  d->SurfaceNetsAction = menu->addAction(tr("Surface nets"));
  d->SurfaceNetsAction->setCheckable(true);
  d->SurfaceNetsSmoothingAction = menu->addAction(tr("Surface nets smoothing"));
  d->SurfaceNetsSmoothingAction->setCheckable(true);
  this->setMenu(menu);

  connect(this, SIGNAL(toggled(bool)), this, SLOT(onToggled(bool)));
  connect(d->SmoothingAction, SIGNAL(toggled(bool)), this, SLOT(onEnableSurfaceSmoothingToggled(bool)));
  connect(d->SurfaceNetsAction, SIGNAL(toggled(bool)), this, SLOT(onEnableSurfaceNetsToggled(bool)));
  connect(d->SurfaceNetsSmoothingAction, SIGNAL(toggled(bool)), this, SLOT(onEnableSurfaceNetsSmoothingToggled(bool)));
  connect(d->SmoothingFactorSpinBox, SIGNAL(valueChanged(double)), this, SLOT(onSurfaceSmoothingFactorChanged(double)));
  this->updateWidgetFromKSDL();
}

qKSDLSegmentationShow3DButton::~qKSDLSegmentationShow3DButton() = default;

vtkKSDLSegmentationNode* qKSDLSegmentationShow3DButton::segmentationNode()
{
  Q_D(qKSDLSegmentationShow3DButton);
  return d->SegmentationNode;
}

bool qKSDLSegmentationShow3DButton::locked() const
{
  Q_D(const qKSDLSegmentationShow3DButton);
  return d->Locked;
}

void qKSDLSegmentationShow3DButton::setLocked(bool locked)
{
  Q_D(qKSDLSegmentationShow3DButton);
  d->Locked = locked;
  this->updateWidgetFromKSDL();
}

void qKSDLSegmentationShow3DButton::setSegmentationNode(vtkKSDLSegmentationNode* node)
{
  Q_D(qKSDLSegmentationShow3DButton);
  this->qvtkReconnect(d->SegmentationNode, node, vtkSegmentation::ContainedRepresentationNamesModified, this,
    SLOT(updateWidgetFromKSDL()));
  this->qvtkReconnect(d->SegmentationNode, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->SegmentationNode = node;
  this->updateWidgetFromKSDL();
}

//----------------------------------------------------------------------------
void qKSDLSegmentationShow3DButton::updateWidgetFromKSDL()
{
  Q_D(qKSDLSegmentationShow3DButton);
  vtkSegmentation* segmentation = d->SegmentationNode ? d->SegmentationNode->GetSegmentation() : nullptr;
  this->setEnabled(segmentation && !d->Locked);
  const QList<QObject*> controls = { this, d->SmoothingAction, d->SurfaceNetsAction, d->SurfaceNetsSmoothingAction,
    d->SmoothingFactorSpinBox };
  QList<bool> blocked;
  for (QObject* control : controls)
  {
    blocked << control->blockSignals(true);
  }
  const std::string surface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  this->setChecked(segmentation && segmentation->ContainsRepresentation(surface));
  if (segmentation)
  {
    const double factor = Parameter(segmentation, Rule::GetSmoothingFactorParameterName(), "0.5").toDouble();
    d->SmoothingAction->setChecked(factor > 0.0);
    if (factor > 0.0)
    {
      d->LastSmoothingFactor = factor;
    }
    d->SmoothingFactorSpinBox->setValue(factor > 0.0 ? factor : d->LastSmoothingFactor);
    d->SmoothingFactorSpinBox->setEnabled(factor > 0.0);
    const bool nets = Parameter(segmentation, Rule::GetConversionMethodParameterName(), "0").toInt()
      == Rule::CONVERSION_METHOD_SURFACE_NETS;
    d->SurfaceNetsAction->setChecked(nets);
    d->SurfaceNetsSmoothingAction->setEnabled(nets);
    d->SurfaceNetsSmoothingAction->setChecked(
      Parameter(segmentation, Rule::GetSurfaceNetsSmoothingParameterName(), "0").toInt() == 1);
  }
  for (int i = 0; i < controls.size(); ++i)
  {
    controls[i]->blockSignals(blocked[i]);
  }
}

void qKSDLSegmentationShow3DButton::onToggled(bool toggled)
{
  Q_D(qKSDLSegmentationShow3DButton);
  vtkSegmentation* segmentation = d->SegmentationNode ? d->SegmentationNode->GetSegmentation() : nullptr;
  if (!segmentation || d->Locked)
  {
    this->updateWidgetFromKSDL();
    return;
  }
  const std::string surface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  if (toggled)
  {
    segmentation->CreateRepresentation(surface);
  }
  else if (segmentation->GetSourceRepresentationName() != surface)
  {
    segmentation->RemoveRepresentation(surface);
  }
  this->updateWidgetFromKSDL();
}

void qKSDLSegmentationShow3DButton::setConversionParameter(const char* name, const QString& value)
{
  Q_D(qKSDLSegmentationShow3DButton);
  vtkSegmentation* segmentation = d->SegmentationNode ? d->SegmentationNode->GetSegmentation() : nullptr;
  if (!segmentation)
  {
    return;
  }
  segmentation->GetConverter()->SetConversionParameter(name, value.toStdString());
  const std::string surface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  if (segmentation->ContainsRepresentation(surface) && segmentation->GetSourceRepresentationName() != surface)
  {
    segmentation->CreateRepresentation(surface, true);
  }
  this->updateWidgetFromKSDL();
}

void qKSDLSegmentationShow3DButton::onEnableSurfaceSmoothingToggled(bool smoothingEnabled)
{
  Q_D(qKSDLSegmentationShow3DButton);
  this->setConversionParameter(Rule::GetSmoothingFactorParameterName(),
    smoothingEnabled ? QString::number(d->LastSmoothingFactor) : QString("-1"));
}

void qKSDLSegmentationShow3DButton::onEnableSurfaceNetsToggled(bool surfaceNetsEnabled)
{
  this->setConversionParameter(Rule::GetConversionMethodParameterName(),
    QString::number(surfaceNetsEnabled ? Rule::CONVERSION_METHOD_SURFACE_NETS : Rule::CONVERSION_METHOD_FLYING_EDGES));
}

void qKSDLSegmentationShow3DButton::onEnableSurfaceNetsSmoothingToggled(bool surfaceNetsSmoothingEnabled)
{
  this->setConversionParameter(Rule::GetSurfaceNetsSmoothingParameterName(), surfaceNetsSmoothingEnabled ? "1" : "0");
}

void qKSDLSegmentationShow3DButton::onSurfaceSmoothingFactorChanged(double newSmoothingFactor)
{
  Q_D(qKSDLSegmentationShow3DButton);
  if (newSmoothingFactor > 0.0)
  {
    d->LastSmoothingFactor = newSmoothingFactor;
  }
  this->setConversionParameter(Rule::GetSmoothingFactorParameterName(), QString::number(newSmoothingFactor));
}
