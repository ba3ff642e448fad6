/*
 * Shows a view node's layout name and view group in a small form and writes an edited group back
 * to the node. The node's modified event refreshes the form, and the spin box feeds
 * setViewGroup(), so edits travel both ways. Without a node the form is disabled.
 */
#include "qKSDLThreeDViewInformationWidget_p.h"

#include <vtkKSDLViewNode.h>

#include <vtkCommand.h>

//-----------------------------------------------------------------------------
qKSDLThreeDViewInformationWidgetPrivate::qKSDLThreeDViewInformationWidgetPrivate(
  qKSDLThreeDViewInformationWidget& object)
  : q_ptr(&object)
{
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewInformationWidgetPrivate::setupUi(qKSDLWidget* widget)
{
  Q_Q(qKSDLThreeDViewInformationWidget);
  this->Ui_qKSDLThreeDViewInformationWidget::setupUi(widget);
  QObject::connect(this->ViewGroupSpinBox, SIGNAL(valueChanged(int)), q, SLOT(setViewGroup(int)));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewInformationWidgetPrivate::updateWidgetFromKSDLViewNode()
{
  Q_Q(qKSDLThreeDViewInformationWidget);
  q->setEnabled(this->ViewNode != nullptr);
  // The fields keep their last text and number when the node goes; only the enabled state changes.
  if (!this->ViewNode)
  {
    return;
  }
  this->LayoutNameLineEdit->setText(
    QString::fromUtf8(this->ViewNode->GetLayoutName() ? this->ViewNode->GetLayoutName() : ""));
  // If this changes the spin box, its signal runs setViewGroup() with the value that was just read
  // from the node.
  this->ViewGroupSpinBox->setValue(this->ViewNode->GetViewGroup());
}

//-----------------------------------------------------------------------------
qKSDLThreeDViewInformationWidget::qKSDLThreeDViewInformationWidget(QWidget* parent)
  : Superclass(parent)
  , info_d_ptr(new qKSDLThreeDViewInformationWidgetPrivate(*this))
{
  Q_D(qKSDLThreeDViewInformationWidget);
  d->setupUi(this);
  this->setEnabled(false);
}

//-----------------------------------------------------------------------------
qKSDLThreeDViewInformationWidget::~qKSDLThreeDViewInformationWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLThreeDViewInformationWidget::setKSDLViewNode(vtkKSDLNode* newNode)
{
  // A node of another type becomes null in the cast, so it clears the current node and disables
  // the form.
  this->setKSDLViewNode(vtkKSDLViewNode::SafeDownCast(newNode));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewInformationWidget::setKSDLViewNode(vtkKSDLViewNode* newSliceNode)
{
  Q_D(qKSDLThreeDViewInformationWidget);
  if (newSliceNode == d->ViewNode)
  {
    return;
  }
  d->qvtkReconnect(d->ViewNode, newSliceNode, vtkCommand::ModifiedEvent, d, SLOT(updateWidgetFromKSDLViewNode()));
  // The node must be stored before the update, which reads ViewNode and not an argument.
  d->ViewNode = newSliceNode;
  d->updateWidgetFromKSDLViewNode();
}

//-----------------------------------------------------------------------------
vtkKSDLViewNode* qKSDLThreeDViewInformationWidget::ksdlViewNode() const
{
  Q_D(const qKSDLThreeDViewInformationWidget);
  return d->ViewNode;
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewInformationWidget::setViewGroup(int viewGroup)
{
  Q_D(qKSDLThreeDViewInformationWidget);
  // The spin box can change while no node is set; the number then goes nowhere.
  if (d->ViewNode)
  {
    d->ViewNode->SetViewGroup(viewGroup);
  }
}
