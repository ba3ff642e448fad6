/*
 * Links three range controls, a visibility button and an interactive check box to one
 * region-of-interest node, in both directions. A user's edit goes through the controls' signals to
 * a slot that writes the node; the node's ModifiedEvent then comes back to onKSDLNodeModified(),
 * which refreshes the controls with their signals blocked, so the loop ends there. The node holds
 * a centre and half sizes while the ranges hold two ends, so each direction converts. Without a
 * node the widget is disabled and the slots write nothing.
 */
#include "qKSDLROIWidget.h"
#include "ui_qKSDLROIWidget.h"

#include <vtkKSDLROINode.h>

#include <QColor>
#include <QPalette>

//-----------------------------------------------------------------------------
class qKSDLROIWidgetPrivate : public Ui_qKSDLROIWidget
{
  Q_DECLARE_PUBLIC(qKSDLROIWidget);

protected:
  qKSDLROIWidget* const q_ptr;

public:
  explicit qKSDLROIWidgetPrivate(qKSDLROIWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  // The order L-R, P-A, I-S is relied on: index i here is also component i of the node's centre
  // and radius, and row i of the handle colours.
  QList<qKSDLRangeWidget*> rangeWidgets() const
  {
    return QList<qKSDLRangeWidget*>() << this->LRRangeWidget << this->PARangeWidget << this->ISRangeWidget;
  }

  vtkKSDLROINode* ROINode = nullptr;
};

//-----------------------------------------------------------------------------
void qKSDLROIWidgetPrivate::init()
{
  Q_Q(qKSDLROIWidget);
  this->setupUi(q);

  // One row per range in the order of rangeWidgets(); the first colour is for the minimum handle,
  // the second for the maximum.
  const char* handleColors[3][2] = { { "#b4a0dc", "#6b429a" }, { "#9a0d06", "#e96500" }, { "#244e80", "#57b1b8" } };
  const QList<qKSDLRangeWidget*> ranges = this->rangeWidgets();
  for (int i = 0; i < ranges.size(); ++i)
  {
    qKSDLRangeWidget* range = ranges[i];
    range->setRange(-100., 100.);
    // Initial values are set before valuesChanged is connected below, so they do not reach
    // updateROI().
    range->setValues(-50., 50.);
    range->setSpinBoxAlignment(Qt::AlignTop);
    range->setQuantity("length");
    QPalette minimumPalette;
    minimumPalette.setColor(QPalette::Button, QColor(handleColors[i][0]));
    QPalette maximumPalette;
    maximumPalette.setColor(QPalette::Button, QColor(handleColors[i][1]));
    // The palettes go through the Qt properties of qKSDLRangeWidget, matched by name at run time:
    // a renamed property would still compile but leave the handles uncoloured.
    range->setProperty("minimumHandlePalette", minimumPalette);
    range->setProperty("maximumHandlePalette", maximumPalette);
  }

  QObject::connect(this->DisplayClippingBoxButton, SIGNAL(toggled(bool)), q, SLOT(setDisplayClippingBox(bool)));
  QObject::connect(this->InteractiveModeCheckBox, SIGNAL(toggled(bool)), q, SLOT(setInteractiveMode(bool)));
  for (qKSDLRangeWidget* range : ranges)
  {
    // The two values of the signal are dropped, since updateROI() reads all three ranges again
    // whichever of them changed.
    QObject::connect(range, SIGNAL(valuesChanged(double, double)), q, SLOT(updateROI()));
  }
  q->setEnabled(false);
}

//-----------------------------------------------------------------------------
qKSDLROIWidget::qKSDLROIWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLROIWidgetPrivate(*this))
{
  Q_D(qKSDLROIWidget);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLROIWidget::~qKSDLROIWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLROINode* qKSDLROIWidget::ksdlROINode() const
{
  Q_D(const qKSDLROIWidget);
  return d->ROINode;
}

//-----------------------------------------------------------------------------
void qKSDLROIWidget::setExtent(double min, double max)
{
  Q_D(qKSDLROIWidget);
  for (qKSDLRangeWidget* range : d->rangeWidgets())
  {
    range->setRange(min, max);
  }
}

//-----------------------------------------------------------------------------
void qKSDLROIWidget::setKSDLROINode(vtkKSDLNode* node)
{
  // SafeDownCast gives null for a null node or one of another type, and the overload below then
  // clears the editor.
  this->setKSDLROINode(vtkKSDLROINode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qKSDLROIWidget::setKSDLROINode(vtkKSDLROINode* roiNode)
{
  Q_D(qKSDLROIWidget);
  // Needs the old node to move the observation from it, so it must run before ROINode is
  // overwritten.
  this->qvtkReconnect(d->ROINode, roiNode, vtkCommand::ModifiedEvent, this, SLOT(onKSDLNodeModified()));
  d->ROINode = roiNode;
  // Choosing another node fires no ModifiedEvent, so the first refresh is made by hand.
  this->onKSDLNodeModified();
  this->setEnabled(roiNode != nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLROIWidget::onKSDLNodeModified()
{
  Q_D(qKSDLROIWidget);
  // With no node the controls keep what they last showed; setKSDLROINode() disables them.
  if (!d->ROINode)
  {
    return;
  }
  // The controls show the node; their signals stay blocked so that showing
  // never writes the node (a box outside the ranges is shown clamped).
  const bool buttonBlocked = d->DisplayClippingBoxButton->blockSignals(true);
  d->DisplayClippingBoxButton->setChecked(d->ROINode->GetVisibility() != 0);
  d->DisplayClippingBoxButton->blockSignals(buttonBlocked);

  const bool interactive = d->ROINode->GetInteractiveMode() != 0;
  for (qKSDLRangeWidget* range : d->rangeWidgets())
  {
    // With tracking on, a range emits valuesChanged during a handle drag and the node follows it;
    // with tracking off it emits only when the handle is released.
    range->setTracking(interactive);
  }
  const bool checkBoxBlocked = d->InteractiveModeCheckBox->blockSignals(true);
  d->InteractiveModeCheckBox->setChecked(interactive);
  d->InteractiveModeCheckBox->blockSignals(checkBoxBlocked);

  double* center = d->ROINode->GetXYZ();
  double* radius = d->ROINode->GetRadiusXYZ();
  const QList<qKSDLRangeWidget*> ranges = d->rangeWidgets();
  for (int i = 0; i < 3; ++i)
  {
    const bool rangeBlocked = ranges[i]->blockSignals(true);
    // Centre 10 and radius 30 on an axis are shown as -20 to 40. Both ends are set in one call,
    // with signals blocked so that updateROI() does not run on a partly refreshed set of ranges.
    ranges[i]->setValues(center[i] - radius[i], center[i] + radius[i]);
    ranges[i]->blockSignals(rangeBlocked);
  }
}

//-----------------------------------------------------------------------------
void qKSDLROIWidget::setDisplayClippingBox(bool visible)
{
  Q_D(qKSDLROIWidget);
  if (d->ROINode)
  {
    d->ROINode->SetVisibility(visible ? 1 : 0);
  }
}

//-----------------------------------------------------------------------------
void qKSDLROIWidget::setInteractiveMode(bool interactive)
{
  Q_D(qKSDLROIWidget);
  if (d->ROINode)
  {
    d->ROINode->SetInteractiveMode(interactive ? 1 : 0);
  }
}

//-----------------------------------------------------------------------------
void qKSDLROIWidget::updateROI()
{
  Q_D(qKSDLROIWidget);
  if (!d->ROINode)
  {
    return;
  }
  // All six ends are read before the node is touched, so a refresh caused by the writes cannot
  // alter them. An edit on one axis therefore writes all three axes as the ranges show them,
  // clamped ones included.
  double minLR, maxLR, minPA, maxPA, minIS, maxIS;
  d->LRRangeWidget->values(minLR, maxLR);
  d->PARangeWidget->values(minPA, maxPA);
  d->ISRangeWidget->values(minIS, maxIS);
  // Groups both writes into one modified event. Otherwise the first write would refresh the ranges
  // from the new centre with the old radius.
  int wasModifying = d->ROINode->StartModify();
  // Ends -20 and 40 give centre 0.5 * 20 = 10 and, below, half size 0.5 * 60 = 30, the inverse of
  // what onKSDLNodeModified() shows.
  d->ROINode->SetXYZ(0.5 * (minLR + maxLR), 0.5 * (minPA + maxPA), 0.5 * (minIS + maxIS));
  d->ROINode->SetRadiusXYZ(0.5 * (maxLR - minLR), 0.5 * (maxPA - minPA), 0.5 * (maxIS - minIS));
  d->ROINode->EndModify(wasModifying);
}
