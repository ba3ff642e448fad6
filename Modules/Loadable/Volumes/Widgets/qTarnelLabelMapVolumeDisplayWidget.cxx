/*
 * Edits a label map's colour table and outline thickness through two controls built in code. Data
 * runs both ways: a user's change goes through setColorNode or setSliceIntersectionThickness into
 * the display node, and a ModifiedEvent from the observed display node calls updateWidgetFromKSDL,
 * which copies the node back into the controls. The display node is looked up from the volume at
 * each use rather than stored. setKSDLVolumeNode switches volumes, and the widget stays disabled
 * until it gets one.
 */
#include "qTarnelLabelMapVolumeDisplayWidget.h"

#include <qKSDLColorTableComboBox.h>

#include <vtkKSDLLabelMapVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>

#include <vtkCommand.h>
#include <vtkWeakPointer.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

//-----------------------------------------------------------------------------
class qTarnelLabelMapVolumeDisplayWidgetPrivate
{
public:
  // Must run before the pointers below are used, as they are null until then. The controls are
  // children of widget, so Qt deletes them with it and this class does not.
  void setupUi(QWidget* widget)
  {
    // A name given earlier is kept, so style sheets and findChild calls that rely on it go on
    // working.
    if (widget->objectName().isEmpty())
    {
      widget->setObjectName("qTarnelLabelMapVolumeDisplayWidget");
    }
    widget->resize(231, 50);
    const char* context = "qTarnelLabelMapVolumeDisplayWidget";
    widget->setWindowTitle(QCoreApplication::translate(context, "Labelmap Volume Display Properties"));
    QGridLayout* gridLayout = new QGridLayout(widget);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setContentsMargins(0, 0, 0, 0);
    this->LookupTableLabel = new QLabel(QCoreApplication::translate(context, "Lookup Table:"), widget);
    this->LookupTableLabel->setObjectName("LookupTableLabel");
    gridLayout->addWidget(this->LookupTableLabel, 0, 0);
    this->ColorTableComboBox = new qKSDLColorTableComboBox(widget);
    this->ColorTableComboBox->setObjectName("ColorTableComboBox");
    this->ColorTableComboBox->setAddEnabled(false);
    this->ColorTableComboBox->setRemoveEnabled(false);
    gridLayout->addWidget(this->ColorTableComboBox, 0, 1);
    this->SliceIntersectionThicknessLabel =
      new QLabel(QCoreApplication::translate(context, "Label Outline &Thickness:"), widget);
    this->SliceIntersectionThicknessLabel->setObjectName("SliceIntersectionThicknessLabel");
    gridLayout->addWidget(this->SliceIntersectionThicknessLabel, 1, 0);
    this->SliceIntersectionThicknessSpinBox = new QSpinBox(widget);
    this->SliceIntersectionThicknessSpinBox->setObjectName("SliceIntersectionThicknessSpinBox");
    // The range comes before the value because QSpinBox clamps to it: a node thickness of 25 would
    // show as 20, and 0 as 1.
    this->SliceIntersectionThicknessSpinBox->setRange(1, 20);
    this->SliceIntersectionThicknessSpinBox->setSingleStep(1);
    this->SliceIntersectionThicknessSpinBox->setValue(3);
    this->SliceIntersectionThicknessSpinBox->setSuffix(" px");
    this->SliceIntersectionThicknessSpinBox->setToolTip(QCoreApplication::translate(context,
      "When displaying the label map with the outline/not filled option, this controls the width of the outline."));
    this->SliceIntersectionThicknessLabel->setBuddy(this->SliceIntersectionThicknessSpinBox);
    gridLayout->addWidget(this->SliceIntersectionThicknessSpinBox, 1, 1);
    // The combo box picks from the nodes of a scene, so it has to follow the widget when the scene
    // is replaced.
    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ColorTableComboBox,
      SLOT(setKSDLScene(vtkKSDLScene*)));
  }

  QLabel* LookupTableLabel = nullptr;
  qKSDLColorTableComboBox* ColorTableComboBox = nullptr;
  QLabel* SliceIntersectionThicknessLabel = nullptr;
  QSpinBox* SliceIntersectionThicknessSpinBox = nullptr;
  // Weak, so the widget does not keep the volume alive; once the volume is deleted, volumeNode()
  // returns null.
  vtkWeakPointer<vtkKSDLScalarVolumeNode> VolumeNode;
};

//-----------------------------------------------------------------------------
qTarnelLabelMapVolumeDisplayWidget::qTarnelLabelMapVolumeDisplayWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelLabelMapVolumeDisplayWidgetPrivate)
{
  Q_D(qTarnelLabelMapVolumeDisplayWidget);
  d->setupUi(this);
  connect(d->ColorTableComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(setColorNode(vtkKSDLNode*)));
  connect(d->SliceIntersectionThicknessSpinBox, SIGNAL(valueChanged(int)), this,
    SLOT(setSliceIntersectionThickness(int)));
  // There is nothing to edit until setKSDLVolumeNode receives a volume.
  this->setEnabled(false);
}

//-----------------------------------------------------------------------------
qTarnelLabelMapVolumeDisplayWidget::~qTarnelLabelMapVolumeDisplayWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLScalarVolumeNode* qTarnelLabelMapVolumeDisplayWidget::volumeNode() const
{
  Q_D(const qTarnelLabelMapVolumeDisplayWidget);
  return d->VolumeNode;
}

//-----------------------------------------------------------------------------
vtkKSDLLabelMapVolumeDisplayNode* qTarnelLabelMapVolumeDisplayWidget::volumeDisplayNode() const
{
  vtkKSDLScalarVolumeNode* volume = this->volumeNode();
  // SafeDownCast gives null for a display node of another class, so callers have a single null
  // test to make.
  return volume ? vtkKSDLLabelMapVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode()) : nullptr;
}

//-----------------------------------------------------------------------------
int qTarnelLabelMapVolumeDisplayWidget::sliceIntersectionThickness() const
{
  Q_D(const qTarnelLabelMapVolumeDisplayWidget);
  return d->SliceIntersectionThicknessSpinBox->value();
}

//-----------------------------------------------------------------------------
void qTarnelLabelMapVolumeDisplayWidget::setKSDLVolumeNode(vtkKSDLNode* node)
{
  // A node of another class becomes null here and disables the widget, just as a null volume does.
  this->setKSDLVolumeNode(vtkKSDLScalarVolumeNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qTarnelLabelMapVolumeDisplayWidget::setKSDLVolumeNode(vtkKSDLScalarVolumeNode* volumeNode)
{
  Q_D(qTarnelLabelMapVolumeDisplayWidget);
  // Read before VolumeNode is assigned below: volumeDisplayNode() goes through that field and
  // would afterwards give the new volume's node.
  vtkKSDLLabelMapVolumeDisplayNode* oldDisplay = this->volumeDisplayNode();
  vtkKSDLVolumeDisplayNode* newDisplay = volumeNode ? volumeNode->GetVolumeDisplayNode() : nullptr;
  this->qvtkReconnect(oldDisplay, newDisplay, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->VolumeNode = volumeNode;
  this->setEnabled(volumeNode != nullptr);
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelLabelMapVolumeDisplayWidget::updateWidgetFromKSDL()
{
  Q_D(qTarnelLabelMapVolumeDisplayWidget);
  vtkKSDLLabelMapVolumeDisplayNode* display = this->volumeDisplayNode();
  // Without a label map display node the controls keep the values they last showed.
  if (!display)
  {
    return;
  }
  // Signals are not blocked here, so a changed value also passes through the setter slots to the
  // node it came from. QSpinBox emits valueChanged only when the value differs, so a repeated
  // thickness stops there.
  d->ColorTableComboBox->setCurrentNode(display->GetColorNode());
  d->SliceIntersectionThicknessSpinBox->setValue(display->GetSliceIntersectionThickness());
}

//-----------------------------------------------------------------------------
void qTarnelLabelMapVolumeDisplayWidget::setColorNode(vtkKSDLNode* colorNode)
{
  vtkKSDLLabelMapVolumeDisplayNode* display = this->volumeDisplayNode();
  // A null colour node is ignored, which leaves the display node's colour table as it is.
  if (!display || !colorNode)
  {
    return;
  }
  display->SetAndObserveColorNodeID(colorNode->GetID());
}

//-----------------------------------------------------------------------------
void qTarnelLabelMapVolumeDisplayWidget::setSliceIntersectionThickness(int thickness)
{
  if (vtkKSDLLabelMapVolumeDisplayNode* display = this->volumeDisplayNode())
  {
    display->SetSliceIntersectionThickness(thickness);
  }
}
