/*
 * Shows and edits how an angle markup is measured, through a mode combo box and a three-component
 * rotation axis. Setting an angle node stores it, observes its ModifiedEvent and fills the
 * controls through updateWidgetFromKSDL. In the other direction, an edit in a control reaches one
 * of the two slots, which writes that control's value to the node. Both directions share the node
 * pointer kept in the base class; it is a weak pointer, so they cast and test it before each use.
 */
#include "qKSDLMarkupsAngleMeasurementsWidget.h"

#include <qKSDLCoordinatesWidget.h>

#include <ctkCollapsibleButton.h>

#include <vtkKSDLMarkupsAngleNode.h>

#include <vtkCommand.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

//-----------------------------------------------------------------------------
class qKSDLMarkupsAngleMeasurementsWidgetPrivate
{
public:
  void setupUi(QWidget* widget);
  vtkKSDLMarkupsAngleNode* angleNode(vtkKSDLMarkupsNode* node) const
  {
    // Gives null for a null node as well as for markups of another class, so callers need one test
    // for both cases.
    return vtkKSDLMarkupsAngleNode::SafeDownCast(node);
  }

  // These widgets belong to the Qt parent tree, which they join through the layouts in setupUi, so
  // nothing here deletes them. They are null until setupUi has run.
  ctkCollapsibleButton* angleMeasurementModeCollapsibleButton = nullptr;
  QComboBox* angleMeasurementModeComboBox = nullptr;
  qKSDLCoordinatesWidget* rotationAxisCoordinatesWidget = nullptr;
};

//-----------------------------------------------------------------------------
void qKSDLMarkupsAngleMeasurementsWidgetPrivate::setupUi(QWidget* widget)
{
  // This private class is no QObject and has no tr() of its own, so its strings are translated in
  // the context of the public widget class.
  typedef qKSDLMarkupsAngleMeasurementsWidget W;
  widget->setObjectName("qKSDLMarkupsAngleMeasurementsWidget");
  widget->setWindowTitle(W::tr("Angle Properties"));
  QVBoxLayout* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  this->angleMeasurementModeCollapsibleButton = new ctkCollapsibleButton(widget);
  this->angleMeasurementModeCollapsibleButton->setObjectName("angleMeasurementModeCollapsibleButton");
  this->angleMeasurementModeCollapsibleButton->setText(W::tr("Angle Settings"));
  this->angleMeasurementModeCollapsibleButton->setCollapsed(true);
  layout->addWidget(this->angleMeasurementModeCollapsibleButton);
  QGridLayout* grid = new QGridLayout(this->angleMeasurementModeCollapsibleButton);
  grid->setContentsMargins(9, -1, 9, -1);
  grid->addWidget(new QLabel(W::tr("Measurement mode:")), 0, 0);
  this->angleMeasurementModeComboBox = new QComboBox;
  this->angleMeasurementModeComboBox->setObjectName("angleMeasurementModeComboBox");
  // The item position itself serves as the mode number: onAngleMeasurementModeChanged stores it
  // and updateWidgetFromKSDL selects by it. The order must therefore match the numbering of the
  // node's modes; sorting the items or inserting one would pair texts with other modes.
  this->angleMeasurementModeComboBox->addItems(
    QStringList() << W::tr("Minimal") << W::tr("Oriented signed") << W::tr("Oriented positive"));
  this->angleMeasurementModeComboBox->setToolTip(W::tr(
    "<html><head/><body><p>- Minimal: minimal non-oriented angle, between [0..180)<br/>- Oriented signed: oriented "
    "angle [-180..180), using rotation axis in right-hand rule<br/>- Oriented positive: oriented angle [0..360), "
    "using rotation axis in right-hand rule</p></body></html>"));
  grid->addWidget(this->angleMeasurementModeComboBox, 0, 1);
  grid->addWidget(new QLabel(W::tr("Rotation axis:")), 1, 0);
  this->rotationAxisCoordinatesWidget = new qKSDLCoordinatesWidget;
  this->rotationAxisCoordinatesWidget->setObjectName("rotationAxisCoordinatesWidget");
  this->rotationAxisCoordinatesWidget->setDimension(3);
  // The limits apply to each component of a direction, for example 0, 0, 1 for an axis along S.
  this->rotationAxisCoordinatesWidget->setMinimum(-1.0);
  this->rotationAxisCoordinatesWidget->setMaximum(1.0);
  this->rotationAxisCoordinatesWidget->setToolTip(
    W::tr("Rotation axis direction in RAS coordinate system. Used for "
          "defining direction in oriented angle modes using right hand rule."));
  grid->addWidget(this->rotationAxisCoordinatesWidget, 1, 1);
}

//-----------------------------------------------------------------------------
qKSDLMarkupsAngleMeasurementsWidget::qKSDLMarkupsAngleMeasurementsWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLMarkupsAngleMeasurementsWidgetPrivate)
{
  Q_D(qKSDLMarkupsAngleMeasurementsWidget);
  // Must come first, because the connections below need the widgets it creates.
  d->setupUi(this);
  QObject::connect(d->angleMeasurementModeComboBox, SIGNAL(currentIndexChanged(int)), this,
    SLOT(onAngleMeasurementModeChanged()));
  QObject::connect(d->rotationAxisCoordinatesWidget, SIGNAL(coordinatesChanged(double*)), this,
    SLOT(onRotationAxisChanged()));
  // MarkupsNode is still null here, so the widget starts disabled and is enabled once an angle
  // node is set.
  this->setEnabled(this->MarkupsNode != nullptr);
}

//-----------------------------------------------------------------------------
qKSDLMarkupsAngleMeasurementsWidget::~qKSDLMarkupsAngleMeasurementsWidget() = default;

//-----------------------------------------------------------------------------
bool qKSDLMarkupsAngleMeasurementsWidget::canManageKSDLMarkupsNode(vtkKSDLMarkupsNode* markupsNode) const
{
  return markupsNode && markupsNode->IsA("vtkKSDLMarkupsAngleNode");
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsAngleMeasurementsWidget::setKSDLMarkupsNode(vtkKSDLMarkupsNode* node)
{
  Q_D(qKSDLMarkupsAngleMeasurementsWidget);
  this->MarkupsNode = d->angleNode(node);
  if (!this->MarkupsNode)
  {
    return;
  }
  // One observation at a time: it follows the node.
  this->qvtkDisconnect(nullptr, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  // The null sender above matches whichever node was observed before, so this connection has to be
  // made after that call or it would be dropped too.
  this->qvtkConnect(this->MarkupsNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  // Connecting does not call the slot, so the controls are filled explicitly for the new node.
  this->updateWidgetFromKSDL();
  this->setEnabled(true);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsAngleMeasurementsWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLMarkupsAngleMeasurementsWidget);
  vtkKSDLMarkupsAngleNode* angle = d->angleNode(this->MarkupsNode);
  if (!angle)
  {
    return;
  }
  double axis[3] = { 0.0, 0.0, 0.0 };
  angle->GetRotationAxis(axis);
  // With signals on, setting the coordinates would call onRotationAxisChanged and write to the
  // node in the middle of its own refresh.
  const bool wasBlocked = d->rotationAxisCoordinatesWidget->blockSignals(true);
  d->rotationAxisCoordinatesWidget->setCoordinates(axis);
  // The minimal angle has no orientation, so the axis can be edited in the oriented modes alone.
  d->rotationAxisCoordinatesWidget->setEnabled(angle->GetAngleMeasurementMode() != vtkKSDLMarkupsAngleNode::Minimal);
  d->rotationAxisCoordinatesWidget->blockSignals(wasBlocked);
  d->angleMeasurementModeComboBox->setCurrentIndex(angle->GetAngleMeasurementMode());
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsAngleMeasurementsWidget::onAngleMeasurementModeChanged()
{
  Q_D(qKSDLMarkupsAngleMeasurementsWidget);
  if (vtkKSDLMarkupsAngleNode* angle = d->angleNode(this->MarkupsNode))
  {
    angle->SetAngleMeasurementMode(d->angleMeasurementModeComboBox->currentIndex());
  }
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsAngleMeasurementsWidget::onRotationAxisChanged()
{
  Q_D(qKSDLMarkupsAngleMeasurementsWidget);
  if (vtkKSDLMarkupsAngleNode* angle = d->angleNode(this->MarkupsNode))
  {
    angle->SetRotationAxis(d->rotationAxisCoordinatesWidget->coordinates());
  }
}
