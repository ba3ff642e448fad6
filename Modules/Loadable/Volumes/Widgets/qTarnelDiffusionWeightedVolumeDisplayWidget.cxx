/*
 * Lets the user pick which component of a diffusion-weighted volume is displayed, with a slider
 * and a spin box kept equal, above an embedded scalar display editor. The slider is the hub: spin
 * box edits pass through it to the display node, and changes in the node come back to it. The
 * volume's image sets the allowed range, while its display node supplies the current component.
 * Both are observed, and the range has to be in place before the value is set.
 */
#include "qTarnelDiffusionWeightedVolumeDisplayWidget.h"

#include "qTarnelScalarVolumeDisplayWidget.h"

#include <ctkCollapsibleGroupBox.h>

#include <vtkKSDLDiffusionWeightedVolumeDisplayNode.h>
#include <vtkKSDLDiffusionWeightedVolumeNode.h>

#include <vtkCommand.h>
#include <vtkImageData.h>
#include <vtkWeakPointer.h>

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

//-----------------------------------------------------------------------------
class qTarnelDiffusionWeightedVolumeDisplayWidgetPrivate
{
public:
  // Creates the controls, joins slider and spin box and forwards scene changes to the embedded
  // editor. The members below are null until it has run.
  void setupUi(QWidget* widget)
  {
    if (widget->objectName().isEmpty())
    {
      widget->setObjectName("qTarnelDiffusionWeightedVolumeDisplayWidget");
    }
    const char* context = "qTarnelDiffusionWeightedVolumeDisplayWidget";
    widget->resize(222, 59);
    widget->setWindowTitle(QCoreApplication::translate(context, "DWI Display Properties"));
    QVBoxLayout* verticalLayout = new QVBoxLayout(widget);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    ctkCollapsibleGroupBox* group = new ctkCollapsibleGroupBox(widget);
    group->setObjectName("ScalarDisplayGroupBox");
    group->setTitle(QCoreApplication::translate(context, "Scalar Display"));
    QFormLayout* formLayout = new QFormLayout(group);
    formLayout->setObjectName("formLayout");
    formLayout->setContentsMargins(0, 0, 0, 0);
    QLabel* label = new QLabel(QCoreApplication::translate(context, "DWI Component:"), group);
    label->setObjectName("DWIComponentLabel");
    QHBoxLayout* horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName("horizontalLayout");
    this->DWIComponentSlider = new QSlider(Qt::Horizontal, group);
    this->DWIComponentSlider->setObjectName("DWIComponentSlider");
    this->DWIComponentSpinBox = new QSpinBox(group);
    this->DWIComponentSpinBox->setObjectName("DWIComponentSpinBox");
    horizontalLayout->addWidget(this->DWIComponentSlider);
    horizontalLayout->addWidget(this->DWIComponentSpinBox);
    formLayout->addRow(label, horizontalLayout);
    this->ScalarVolumeDisplayWidget = new qTarnelScalarVolumeDisplayWidget(group);
    this->ScalarVolumeDisplayWidget->setObjectName("ScalarVolumeDisplayWidget");
    formLayout->addRow(this->ScalarVolumeDisplayWidget);
    verticalLayout->addWidget(group);
    // The two connections form a loop that ends by itself, because setValue() emits only on a real
    // change. Moving the slider to 4 sets the spin box to 4, whose signal asks the slider for 4
    // again, and nothing more is emitted.
    QObject::connect(this->DWIComponentSlider, SIGNAL(valueChanged(int)), this->DWIComponentSpinBox,
      SLOT(setValue(int)));
    QObject::connect(this->DWIComponentSpinBox, SIGNAL(valueChanged(int)), this->DWIComponentSlider,
      SLOT(setValue(int)));
    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ScalarVolumeDisplayWidget,
      SLOT(setKSDLScene(vtkKSDLScene*)));
  }

  QSlider* DWIComponentSlider = nullptr;
  QSpinBox* DWIComponentSpinBox = nullptr;
  qTarnelScalarVolumeDisplayWidget* ScalarVolumeDisplayWidget = nullptr;
  // Does not own the volume and becomes null when the volume is deleted.
  vtkWeakPointer<vtkKSDLDiffusionWeightedVolumeNode> VolumeNode;
};

//-----------------------------------------------------------------------------
qTarnelDiffusionWeightedVolumeDisplayWidget::qTarnelDiffusionWeightedVolumeDisplayWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelDiffusionWeightedVolumeDisplayWidgetPrivate)
{
  Q_D(qTarnelDiffusionWeightedVolumeDisplayWidget);
  d->setupUi(this);
  // Only the slider is connected, since spin box edits already arrive through it; connecting both
  // would write each edit to the node twice.
  connect(d->DWIComponentSlider, SIGNAL(valueChanged(int)), this, SLOT(setDWIComponent(int)));
  this->setEnabled(false);
}

//-----------------------------------------------------------------------------
qTarnelDiffusionWeightedVolumeDisplayWidget::~qTarnelDiffusionWeightedVolumeDisplayWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLDiffusionWeightedVolumeNode* qTarnelDiffusionWeightedVolumeDisplayWidget::volumeNode() const
{
  Q_D(const qTarnelDiffusionWeightedVolumeDisplayWidget);
  return d->VolumeNode;
}

//-----------------------------------------------------------------------------
vtkKSDLDiffusionWeightedVolumeDisplayNode* qTarnelDiffusionWeightedVolumeDisplayWidget::volumeDisplayNode() const
{
  vtkKSDLDiffusionWeightedVolumeNode* volume = this->volumeNode();
  // Null without a volume, and also when the volume's display node is of another class.
  return volume ? vtkKSDLDiffusionWeightedVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode()) : nullptr;
}

//-----------------------------------------------------------------------------
void qTarnelDiffusionWeightedVolumeDisplayWidget::setKSDLVolumeNode(vtkKSDLNode* node)
{
  // A node of another class is cast to null and so clears the selection.
  this->setKSDLVolumeNode(vtkKSDLDiffusionWeightedVolumeNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qTarnelDiffusionWeightedVolumeDisplayWidget::setKSDLVolumeNode(vtkKSDLDiffusionWeightedVolumeNode* volumeNode)
{
  Q_D(qTarnelDiffusionWeightedVolumeDisplayWidget);
  vtkKSDLVolumeDisplayNode* newDisplay = volumeNode ? volumeNode->GetVolumeDisplayNode() : nullptr;
  // The old display node and, below, the old volume are both reached through VolumeNode, so the
  // observers must be moved before that pointer is replaced.
  this->qvtkReconnect(this->volumeDisplayNode(), newDisplay, vtkCommand::ModifiedEvent, this,
    SLOT(updateWidgetFromDisplayNode()));
  this->qvtkReconnect(d->VolumeNode, volumeNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromVolumeNode()));
  d->VolumeNode = volumeNode;
  // The cast settles which argument type the call is made with; a null volume stays null.
  d->ScalarVolumeDisplayWidget->setKSDLVolumeNode(static_cast<vtkKSDLScalarVolumeNode*>(volumeNode));
  // The range comes first. If the slider still had the range 0 to 0 of an earlier volume, a
  // component of 3 would be cut to 0 and sent to the new display node.
  this->updateWidgetFromVolumeNode();
  this->updateWidgetFromDisplayNode();
}

//-----------------------------------------------------------------------------
void qTarnelDiffusionWeightedVolumeDisplayWidget::setDWIComponent(int component)
{
  if (vtkKSDLDiffusionWeightedVolumeDisplayNode* display = this->volumeDisplayNode())
  {
    // The node's ModifiedEvent leads to updateWidgetFromDisplayNode(), where the slider already
    // holds this value, so the round trip stops there.
    display->SetDiffusionComponent(component);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDiffusionWeightedVolumeDisplayWidget::updateWidgetFromVolumeNode()
{
  Q_D(qTarnelDiffusionWeightedVolumeDisplayWidget);
  vtkKSDLDiffusionWeightedVolumeNode* volume = this->volumeNode();
  // Placed before the return so that a cleared volume disables the panel.
  this->setEnabled(volume != nullptr);
  if (!volume)
  {
    return;
  }
  vtkImageData* image = volume->GetImageData();
  // Components count from 0, so an image with 7 of them gives 6 as the last index. Without an
  // image only component 0 is offered.
  const int last = image ? image->GetNumberOfScalarComponents() - 1 : 0;
  vtkKSDLDiffusionWeightedVolumeDisplayNode* display = this->volumeDisplayNode();
  // Read before the ranges change, because setRange() may cut the slider's own value. Without a
  // suitable display node the slider's present value is kept as far as the new range allows.
  const int value = display ? display->GetDiffusionComponent() : d->DWIComponentSlider->value();
  // A shrinking range can change the value and emit valueChanged(), which would write a cut
  // component to the display node in the middle of the update. Both controls are silenced and then
  // put back to their earlier blocking state, not simply unblocked.
  const bool sliderBlocked = d->DWIComponentSlider->blockSignals(true);
  const bool spinBlocked = d->DWIComponentSpinBox->blockSignals(true);
  // qMax() keeps the upper bound at 0 when an image reports no components and the last index is
  // -1.
  d->DWIComponentSlider->setRange(0, qMax(0, last));
  d->DWIComponentSpinBox->setRange(0, qMax(0, last));
  d->DWIComponentSlider->blockSignals(sliderBlocked);
  d->DWIComponentSpinBox->blockSignals(spinBlocked);
  // Set with signals active again, so a changed value reaches the spin box and the display node. A
  // value beyond the range is cut to its end: 9 in a range of 0 to 6 becomes 6.
  d->DWIComponentSlider->setValue(value);
}

//-----------------------------------------------------------------------------
void qTarnelDiffusionWeightedVolumeDisplayWidget::updateWidgetFromDisplayNode()
{
  Q_D(qTarnelDiffusionWeightedVolumeDisplayWidget);
  if (vtkKSDLDiffusionWeightedVolumeDisplayNode* display = this->volumeDisplayNode())
  {
    // If the slider already shows this component nothing is emitted; otherwise its signal also
    // updates the spin box. Without a matching display node the controls are left as they are.
    d->DWIComponentSlider->setValue(display->GetDiffusionComponent());
  }
}
