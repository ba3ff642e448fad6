/*
 * Binds a form to one slice node in both directions. User edits reach the public slots through the
 * connections made in setupUi, and those slots write to the node held by the private object. A
 * ModifiedEvent from the node runs updateWidgetFromKSDLSliceNode, which reads the node back into
 * the form. That refresh must not trigger the edit slots, so it relies on signals that only user
 * clicks emit, or blocks the spin boxes while setting them. Without a node the form is disabled
 * and the edit slots leave everything unchanged.
 */
#include "qKSDLSliceInformationWidget_p.h"

#include "qKSDLSliceControllerWidget_p.h"

#include <vtkKSDLSliceNode.h>

#include <QDebug>

//-----------------------------------------------------------------------------
qKSDLSliceInformationWidgetPrivate::qKSDLSliceInformationWidgetPrivate(qKSDLSliceInformationWidget& object)
  : q_ptr(&object)
{
}

//-----------------------------------------------------------------------------
void qKSDLSliceInformationWidgetPrivate::setupUi(qKSDLWidget* widget)
{
  Q_Q(qKSDLSliceInformationWidget);
  this->Ui_qKSDLSliceInformationWidget::setupUi(widget);
  QIcon visibility;
  visibility.addFile(":/Icons/VisibleOff.png", QSize(), QIcon::Normal, QIcon::Off);
  visibility.addFile(":/Icons/VisibleOn.png", QSize(), QIcon::Normal, QIcon::On);
  this->SliceVisibilityToggle->setIcon(visibility);
  this->WidgetVisibilityToggle->setIcon(visibility);

  // The button ids are the node's mode values, so the id sent by the group's signal can go to
  // setSliceSpacingMode without translation. The group is a child of the widget, which deletes it.
  this->SliceSpacingModeGroup = new QButtonGroup(widget);
  this->SliceSpacingModeGroup->addButton(this->AutomaticSliceSpacingRadioButton,
    vtkKSDLSliceNode::AutomaticSliceSpacingMode);
  this->SliceSpacingModeGroup->addButton(this->PrescribedSliceSpacingRadioButton,
    vtkKSDLSliceNode::PrescribedSliceSpacingMode);

  connect(this->SliceOrientationSelector, SIGNAL(currentTextChanged(QString)), q, SLOT(setSliceOrientation(QString)));
  // clicked, unlike toggled, is not emitted by setChecked, so refreshing the two visibility
  // buttons from the node does not write back to it.
  connect(this->SliceVisibilityToggle, SIGNAL(clicked(bool)), q, SLOT(setSliceVisible(bool)));
  connect(this->WidgetVisibilityToggle, SIGNAL(clicked(bool)), q, SLOT(setWidgetVisible(bool)));
  connect(this->ViewGroupSpinBox, SIGNAL(valueChanged(int)), q, SLOT(setViewGroup(int)));
  connect(this->SliceSpacingModeGroup, SIGNAL(buttonReleased(int)), q, SLOT(setSliceSpacingMode(int)));
  connect(this->PrescribedSpacingSpinBox, SIGNAL(valueChanged(double)), q, SLOT(setPrescribedSliceSpacing(double)));
  // There is nothing to edit yet; updateWidgetFromKSDLSliceNode enables the form once a node is
  // set.
  widget->setEnabled(false);
}

//-----------------------------------------------------------------------------
void qKSDLSliceInformationWidgetPrivate::updateWidgetFromKSDLSliceNode()
{
  Q_Q(qKSDLSliceInformationWidget);
  vtkKSDLSliceNode* node = this->SliceNode;
  // With a null node the form is only disabled: its fields keep the values of the previous node.
  q->setEnabled(node != nullptr);
  if (!node)
  {
    return;
  }
  this->LayoutNameLineEdit->setText(QString::fromUtf8(node->GetLayoutName() ? node->GetLayoutName() : ""));
  // No blocking is needed around this call, since the helper keeps the box silent while refilling
  // it; otherwise currentTextChanged would call setSliceOrientation in the middle of the refresh.
  qKSDLSliceControllerWidgetPrivate::updateSliceOrientationSelector(node, this->SliceOrientationSelector);
  this->SliceVisibilityToggle->setChecked(node->GetSliceVisible() != 0);
  this->WidgetVisibilityToggle->setChecked(node->GetWidgetVisible() != 0);
  const int* dimensions = node->GetDimensions();
  this->DimensionWidget->setCoordinates(dimensions[0], dimensions[1], dimensions[2]);
  double fov[3];
  node->GetFieldOfView(fov);
  this->FieldOfViewWidget->setCoordinates(fov);
  // setValue emits valueChanged when the number differs, which would send the value back to the
  // node through setViewGroup. The earlier blocking state is restored afterwards, so a block set
  // by a caller survives.
  bool wasBlocked = this->ViewGroupSpinBox->blockSignals(true);
  this->ViewGroupSpinBox->setValue(node->GetViewGroup());
  this->ViewGroupSpinBox->blockSignals(wasBlocked);
  // The spacing value is refreshed in prescribed mode only; in automatic mode the spin box keeps
  // the number it last showed.
  if (node->GetSliceSpacingMode() == vtkKSDLSliceNode::AutomaticSliceSpacingMode)
  {
    this->AutomaticSliceSpacingRadioButton->setChecked(true);
  }
  else if (node->GetSliceSpacingMode() == vtkKSDLSliceNode::PrescribedSliceSpacingMode)
  {
    this->PrescribedSliceSpacingRadioButton->setChecked(true);
    wasBlocked = this->PrescribedSpacingSpinBox->blockSignals(true);
    // Only the third component is shown, the same one that setPrescribedSliceSpacing replaces.
    this->PrescribedSpacingSpinBox->setValue(node->GetPrescribedSliceSpacing()[2]);
    this->PrescribedSpacingSpinBox->blockSignals(wasBlocked);
  }
}

//-----------------------------------------------------------------------------
qKSDLSliceInformationWidget::qKSDLSliceInformationWidget(QWidget* parent)
  : Superclass(parent)
  , info_d_ptr(new qKSDLSliceInformationWidgetPrivate(*this))
{
  Q_D(qKSDLSliceInformationWidget);
  // Runs after info_d_ptr is initialized, because setupUi connects the controls to this widget's
  // slots.
  d->setupUi(this);
}

//-----------------------------------------------------------------------------
qKSDLSliceInformationWidget::~qKSDLSliceInformationWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLSliceNode* qKSDLSliceInformationWidget::ksdlSliceNode() const
{
  Q_D(const qKSDLSliceInformationWidget);
  return d->SliceNode;
}

//-----------------------------------------------------------------------------
void qKSDLSliceInformationWidget::setKSDLSliceNode(vtkKSDLNode* node)
{
  // The cast also gives null for a null argument, so this overload cannot clear the node; passing
  // a null vtkKSDLSliceNode pointer to the other overload does.
  if (vtkKSDLSliceNode* sliceNode = vtkKSDLSliceNode::SafeDownCast(node))
  {
    this->setKSDLSliceNode(sliceNode);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceInformationWidget::setKSDLSliceNode(vtkKSDLSliceNode* node)
{
  Q_D(qKSDLSliceInformationWidget);
  if (node == d->SliceNode)
  {
    return;
  }
  // The old node must still be in d->SliceNode here, as the reconnect takes the observation off it
  // before observing the new one. Assigning first would leave the old node connected and still
  // refreshing the form.
  d->qvtkReconnect(d->SliceNode, node, vtkCommand::ModifiedEvent, d, SLOT(updateWidgetFromKSDLSliceNode()));
  d->SliceNode = node;
  // Fills the form at once rather than waiting for the new node's first ModifiedEvent, and
  // disables it when the node is null.
  d->updateWidgetFromKSDLSliceNode();
}

//-----------------------------------------------------------------------------
void qKSDLSliceInformationWidget::setSliceOrientation(const QString& orientation)
{
  Q_D(qKSDLSliceInformationWidget);
  if (d->SliceNode)
  {
    d->SliceNode->SetOrientation(orientation.toUtf8().constData());
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceInformationWidget::setSliceVisible(bool visible)
{
  Q_D(qKSDLSliceInformationWidget);
  if (d->SliceNode)
  {
    d->SliceNode->SetSliceVisible(visible ? 1 : 0);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceInformationWidget::setWidgetVisible(bool visible)
{
  Q_D(qKSDLSliceInformationWidget);
  if (d->SliceNode)
  {
    d->SliceNode->SetWidgetVisible(visible ? 1 : 0);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceInformationWidget::setViewGroup(int group)
{
  Q_D(qKSDLSliceInformationWidget);
  if (d->SliceNode)
  {
    d->SliceNode->SetViewGroup(group);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceInformationWidget::setLightboxLayoutRows(int rows)
{
  // The value is dropped and the node is not touched; a call only logs a warning.
  Q_UNUSED(rows);
  qWarning() << "qKSDLSliceInformationWidget::setLightboxLayoutRows is deprecated";
}

//-----------------------------------------------------------------------------
void qKSDLSliceInformationWidget::setLightboxLayoutColumns(int columns)
{
  Q_UNUSED(columns);
  qWarning() << "qKSDLSliceInformationWidget::setLightboxLayoutColumns is deprecated";
}

//-----------------------------------------------------------------------------
void qKSDLSliceInformationWidget::setSliceSpacingMode(int mode)
{
  Q_D(qKSDLSliceInformationWidget);
  // The ids of the radio buttons always pass this test; it is there for other callers of this
  // public slot, whose invalid values are logged and never reach the node.
  if (mode != vtkKSDLSliceNode::AutomaticSliceSpacingMode && mode != vtkKSDLSliceNode::PrescribedSliceSpacingMode)
  {
    qWarning() << "setSliceSpacingMode - Invalid spacingMode:" << mode;
    return;
  }
  if (d->SliceNode)
  {
    d->SliceNode->SetSliceSpacingMode(mode);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceInformationWidget::setPrescribedSliceSpacing(double spacing)
{
  Q_D(qKSDLSliceInformationWidget);
  if (!d->SliceNode)
  {
    return;
  }
  // The spacing is set as a whole vector, so the current one is read first to keep its first two
  // components. With (1, 1, 1) on the node and 2.5 in the spin box, (1, 1, 2.5) is written.
  double prescribed[3];
  d->SliceNode->GetPrescribedSliceSpacing(prescribed);
  prescribed[2] = spacing;
  d->SliceNode->SetPrescribedSliceSpacing(prescribed);
}
