/*
 * Binds an editor to a scalar volume node and to that volume's display node, and runs the popup
 * that sets the editor's range. setKSDLVolumeNode observes the volume; each update of the volume
 * looks up its display node again, observes it if it is another one, and refreshes the editor. The
 * range takes a second path: setRange derives decimals and steps through updateSingleStep and
 * hands them to virtual setters, which derived editors override to reach their own widgets. A
 * derived editor must call its private part's init from its own constructor.
 */
#include "qKSDLVolumeWidget.h"
#include "qKSDLSpinBox.h"
#include "qKSDLVolumeWidget_p.h"

#include <ctkUtils.h>

#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>

#include <QHBoxLayout>
#include <QMenu>
#include <QWidgetAction>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

//-----------------------------------------------------------------------------
qKSDLVolumeWidgetPrivate::qKSDLVolumeWidgetPrivate(qKSDLVolumeWidget& object)
  : q_ptr(&object)
{
  // Made a child of the widget by init(): the widget is not constructed yet.
}

//-----------------------------------------------------------------------------
qKSDLVolumeWidgetPrivate::~qKSDLVolumeWidgetPrivate() = default;

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetPrivate::init()
{
  Q_Q(qKSDLVolumeWidget);
  // The widget's d_ptr also owns this object. It is destroyed before the QWidget base, and a
  // deleted child leaves its parent's list, so the object is not deleted twice.
  this->setParent(q);
  const double largest = std::numeric_limits<double>::max();
  this->RangeMenu = new QMenu(q);
  QWidget* rangeWidget = new QWidget(this->RangeMenu);
  QHBoxLayout* layout = new QHBoxLayout(rangeWidget);
  layout->setContentsMargins(0, 0, 0, 0);
  this->MinRangeSpinBox = new qKSDLSpinBox(rangeWidget);
  this->MinRangeSpinBox->setPrefix("Min: ");
  this->MinRangeSpinBox->setRange(-largest, largest);
  // The lowest and highest doubles mean that no range has been set yet.
  this->MinRangeSpinBox->setValue(-largest);
  this->MaxRangeSpinBox = new qKSDLSpinBox(rangeWidget);
  this->MaxRangeSpinBox->setPrefix("Max: ");
  this->MaxRangeSpinBox->setRange(-largest, largest);
  this->MaxRangeSpinBox->setValue(largest);
  for (qKSDLSpinBox* spinBox : { this->MinRangeSpinBox, this->MaxRangeSpinBox })
  {
    spinBox->setToolTip(
      qKSDLVolumeWidget::tr("Set the range boundaries to control large numbers or allow fine tuning"));
    layout->addWidget(spinBox);
    // editingFinished comes from the user's input, not from setValue, so setRange can fill these
    // boxes without calling itself again.
    QObject::connect(spinBox, SIGNAL(editingFinished()), this, SLOT(updateRangeFromSpinBox()));
  }
  QWidgetAction* rangeAction = new QWidgetAction(this->RangeMenu);
  rangeAction->setDefaultWidget(rangeWidget);
  this->RangeMenu->addAction(rangeAction);
  // Disabled until updateWidgetFromKSDLDisplayNode finds both nodes.
  q->setEnabled(false);
}

//-----------------------------------------------------------------------------
bool qKSDLVolumeWidgetPrivate::blockSignals(bool block)
{
  // QObject::blockSignals is not virtual: a call through a QObject pointer would block this object
  // only and miss the spin boxes.
  this->MinRangeSpinBox->blockSignals(block);
  this->MaxRangeSpinBox->blockSignals(block);
  return this->QObject::blockSignals(block);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetPrivate::updateSingleStep(double min, double max)
{
  const double largest = std::numeric_limits<double>::max();
  const double epsilon = std::numeric_limits<double>::epsilon();
  int order = ctk::orderOfMagnitude(max - min);
  double minFloor = 0.;
  double maxFloor = 0.;
  if (order == INT_MIN)
  {
    // No order for a zero, infinite or unknown span.
    order = -2;
    minFloor = std::max(this->MinRangeSpinBox->maximum() / largest, epsilon);
    maxFloor = std::max(this->MaxRangeSpinBox->maximum() / largest, epsilon);
  }
  // A span of 1200 has order 3: no decimals, step 10, popup step 100. A span of 1 has order 0: 2
  // decimals, step 0.01, popup step 0.1.
  this->setDecimals(std::max(0, 2 - order));
  this->setSingleStep(std::pow(10., order - 2));
  this->MinRangeSpinBox->setSingleStep(std::max(minFloor, std::pow(10., order - 1)));
  this->MaxRangeSpinBox->setSingleStep(std::max(maxFloor, std::pow(10., order - 1)));
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetPrivate::setRange(double min, double max)
{
  // Steps come first, and through the virtual setters they reach the derived editor too. Overrides
  // call this method so that the popup keeps showing the range in use.
  this->updateSingleStep(min, max);
  this->MinRangeSpinBox->setValue(min);
  this->MaxRangeSpinBox->setValue(max);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetPrivate::setDecimals(int decimals)
{
  // The base has no editor widget of its own to pass this to.
  Q_UNUSED(decimals);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetPrivate::setSingleStep(double singleStep)
{
  Q_UNUSED(singleStep);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidgetPrivate::updateRangeFromSpinBox()
{
  // The call is virtual, so the derived editor's widgets take the popup's range as well.
  this->setRange(this->MinRangeSpinBox->value(), this->MaxRangeSpinBox->value());
}

//-----------------------------------------------------------------------------
qKSDLVolumeWidget::qKSDLVolumeWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLVolumeWidgetPrivate(*this))
{
  Q_D(qKSDLVolumeWidget);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLVolumeWidget::qKSDLVolumeWidget(qKSDLVolumeWidgetPrivate* pimpl, QWidget* parent)
  : Superclass(parent)
  , d_ptr(pimpl)
{
  // The editor's own constructor runs its init.
}

//-----------------------------------------------------------------------------
qKSDLVolumeWidget::~qKSDLVolumeWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLScalarVolumeNode* qKSDLVolumeWidget::ksdlVolumeNode() const
{
  Q_D(const qKSDLVolumeWidget);
  return d->VolumeNode;
}

//-----------------------------------------------------------------------------
vtkKSDLScalarVolumeDisplayNode* qKSDLVolumeWidget::ksdlDisplayNode() const
{
  Q_D(const qKSDLVolumeWidget);
  return d->VolumeDisplayNode;
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidget::setKSDLVolumeNode(vtkKSDLNode* node)
{
  this->setKSDLVolumeNode(vtkKSDLScalarVolumeNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidget::setKSDLVolumeNode(vtkKSDLScalarVolumeNode* volumeNode)
{
  Q_D(qKSDLVolumeWidget);
  if (volumeNode == d->VolumeNode)
  {
    return;
  }
  // Done before the member is replaced, because the old node is needed to drop its connection.
  this->qvtkReconnect(d->VolumeNode, volumeNode, vtkCommand::ModifiedEvent, this,
    SLOT(updateWidgetFromKSDLVolumeNode()));
  d->VolumeNode = volumeNode;
  this->updateWidgetFromKSDLVolumeNode();
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidget::updateWidgetFromKSDLVolumeNode()
{
  Q_D(qKSDLVolumeWidget);
  // A display node of another type counts as none, which leaves the editor disabled.
  vtkKSDLScalarVolumeDisplayNode* displayNode =
    d->VolumeNode ? vtkKSDLScalarVolumeDisplayNode::SafeDownCast(d->VolumeNode->GetDisplayNode()) : nullptr;
  if (displayNode != d->VolumeDisplayNode)
  {
    // As with the volume, the old display node must still be in the member at this point.
    this->qvtkReconnect(d->VolumeDisplayNode, displayNode, vtkCommand::ModifiedEvent, this,
      SLOT(updateWidgetFromKSDLDisplayNode()));
    d->VolumeDisplayNode = displayNode;
    this->updateWidgetFromKSDLDisplayNode();
  }
  this->updateWidgetFromKSDLDisplayNode();
}

//-----------------------------------------------------------------------------
void qKSDLVolumeWidget::updateWidgetFromKSDLDisplayNode()
{
  Q_D(qKSDLVolumeWidget);
  this->setEnabled(d->VolumeNode && d->VolumeDisplayNode);
  if (d->VolumeDisplayNode && d->VolumeDisplayNode->GetInputImageData())
  {
    // Cached for derived editors, which should call this base version before they read it. Without
    // image data the range is 0 to 0.
    d->VolumeDisplayNode->GetDisplayScalarRange(d->DisplayScalarRange);
  }
  else
  {
    d->DisplayScalarRange[0] = 0.;
    d->DisplayScalarRange[1] = 0.;
  }
}
