/*
 * Shows a plane markup's settings in a form and writes the user's edits back to the node. Data
 * runs in a loop: a control's signal calls an on...() slot, the slot sets the value on the plane
 * node or its display node, and the plane node's ModifiedEvent calls updateWidgetFromKSDL(), which
 * reloads the controls. That reload blocks the controls' signals, otherwise it would write to the
 * node it is reading. The slots do nothing while the current node is null or not a plane.
 */
#include "qKSDLMarkupsPlaneWidget.h"

#include <ctkCollapsibleButton.h>
#include <ctkDoubleSpinBox.h>
#include <ctkSliderWidget.h>

#include <vtkKSDLMarkupsPlaneDisplayNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>

#include <vtkCommand.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

//-----------------------------------------------------------------------------
class qKSDLMarkupsPlaneWidgetPrivate
{
public:
  // Creates the controls and layouts but connects nothing. The constructor must call it once,
  // before it touches any of the pointers below.
  void setupUi(QWidget* widget);
  QList<ctkDoubleSpinBox*> sizeAndBounds() const
  {
    // updateWidgetFromKSDL() pairs this list with an array of values by position, so a change of
    // order or length here must be made there too.
    return { this->sizeXSpinBox, this->sizeYSpinBox, this->boundsXMinSpinBox, this->boundsXMaxSpinBox,
      this->boundsYMinSpinBox, this->boundsYMaxSpinBox };
  }

  // The Qt parent-child tree under the widget owns the controls; these pointers only refer to them
  // and are null until setupUi() runs.
  ctkCollapsibleButton* planeSettingsCollapseButton = nullptr;
  QComboBox* planeTypeComboBox = nullptr;
  QComboBox* planeSizeModeComboBox = nullptr;
  ctkDoubleSpinBox* sizeXSpinBox = nullptr;
  ctkDoubleSpinBox* sizeYSpinBox = nullptr;
  ctkDoubleSpinBox* boundsXMinSpinBox = nullptr;
  ctkDoubleSpinBox* boundsXMaxSpinBox = nullptr;
  ctkDoubleSpinBox* boundsYMinSpinBox = nullptr;
  ctkDoubleSpinBox* boundsYMaxSpinBox = nullptr;
  QCheckBox* normalVisibilityCheckBox = nullptr;
  ctkSliderWidget* normalOpacitySlider = nullptr;
  QPushButton* flipPlaneNormalButton = nullptr;
};

//-----------------------------------------------------------------------------
void qKSDLMarkupsPlaneWidgetPrivate::setupUi(QWidget* widget)
{
  // This private class is no QObject, so the texts are translated in the context of the public
  // widget class.
  typedef qKSDLMarkupsPlaneWidget W;
  widget->setObjectName("qKSDLMarkupsPlaneWidget");
  widget->setWindowTitle(W::tr("Plane Properties"));
  QVBoxLayout* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  this->planeSettingsCollapseButton = new ctkCollapsibleButton(widget);
  this->planeSettingsCollapseButton->setObjectName("planeSettingsCollapseButton");
  this->planeSettingsCollapseButton->setText(W::tr("Plane settings"));
  layout->addWidget(this->planeSettingsCollapseButton);
  // The layout is installed on the collapsible button, which makes the button the parent of the
  // controls added to the form, so they fold away with it.
  QFormLayout* form = new QFormLayout(this->planeSettingsCollapseButton);
  // A margin of -1 leaves that side to the style; the bottom alone is fixed, at 9 pixels.
  form->setContentsMargins(-1, -1, -1, 9);
  this->planeTypeComboBox = new QComboBox;
  this->planeTypeComboBox->setObjectName("planeTypeComboBox");
  form->addRow(W::tr("Type"), this->planeTypeComboBox);
  this->planeSizeModeComboBox = new QComboBox;
  this->planeSizeModeComboBox->setObjectName("planeSizeModeComboBox");
  form->addRow(W::tr("Size mode:"), this->planeSizeModeComboBox);
  // A spin box clamps what it is given to its limits, so they are set wide. Sizes start at 0,
  // while bounds may be negative and pass their own minimum.
  auto spinBox = [](const char* name, double minimum) {
    ctkDoubleSpinBox* box = new ctkDoubleSpinBox;
    box->setObjectName(name);
    box->setMinimum(minimum);
    box->setMaximum(1000000000.0);
    return box;
  };
  QHBoxLayout* sizeRow = new QHBoxLayout;
  this->sizeXSpinBox = spinBox("sizeXSpinBox", 0.0);
  this->sizeYSpinBox = spinBox("sizeYSpinBox", 0.0);
  sizeRow->addWidget(new QLabel(W::tr("X:")));
  sizeRow->addWidget(this->sizeXSpinBox);
  sizeRow->addWidget(new QLabel(W::tr("Y:")));
  sizeRow->addWidget(this->sizeYSpinBox);
  form->addRow(W::tr("Size:"), sizeRow);
  QGridLayout* boundsGrid = new QGridLayout;
  this->boundsXMinSpinBox = spinBox("boundsXMinSpinBox", -1000000000.0);
  this->boundsXMaxSpinBox = spinBox("boundsXMaxSpinBox", -1000000000.0);
  this->boundsYMinSpinBox = spinBox("boundsYMinSpinBox", -1000000000.0);
  this->boundsYMaxSpinBox = spinBox("boundsYMaxSpinBox", -1000000000.0);
  boundsGrid->addWidget(new QLabel(W::tr("X min:")), 0, 0);
  boundsGrid->addWidget(this->boundsXMinSpinBox, 0, 1);
  boundsGrid->addWidget(new QLabel(W::tr("X max:")), 0, 2);
  boundsGrid->addWidget(this->boundsXMaxSpinBox, 0, 3);
  boundsGrid->addWidget(new QLabel(W::tr("Y min:")), 1, 0);
  boundsGrid->addWidget(this->boundsYMinSpinBox, 1, 1);
  boundsGrid->addWidget(new QLabel(W::tr("Y max:")), 1, 2);
  boundsGrid->addWidget(this->boundsYMaxSpinBox, 1, 3);
  form->addRow(W::tr("Bounds:"), boundsGrid);
  QHBoxLayout* normalRow = new QHBoxLayout;
  this->normalVisibilityCheckBox = new QCheckBox;
  this->normalVisibilityCheckBox->setObjectName("normalVisibilityCheckBox");
  this->normalOpacitySlider = new ctkSliderWidget;
  this->normalOpacitySlider->setObjectName("normalOpacitySlider");
  this->normalOpacitySlider->setSingleStep(0.01);
  this->normalOpacitySlider->setPageStep(0.1);
  this->normalOpacitySlider->setMaximum(1.0);
  this->normalOpacitySlider->setValue(1.0);
  normalRow->addWidget(this->normalVisibilityCheckBox);
  normalRow->addWidget(new QLabel(W::tr("Opacity:")));
  normalRow->addWidget(this->normalOpacitySlider);
  form->addRow(W::tr("Normal:"), normalRow);
  this->flipPlaneNormalButton = new QPushButton(W::tr("Flip normal"));
  this->flipPlaneNormalButton->setObjectName("flipPlaneNormalButton");
  this->flipPlaneNormalButton->setToolTip(W::tr("Reverse direction of the plane normal"));
  form->addRow(QString(), this->flipPlaneNormalButton);
}

//-----------------------------------------------------------------------------
qKSDLMarkupsPlaneWidget::qKSDLMarkupsPlaneWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLMarkupsPlaneWidgetPrivate)
{
  Q_D(qKSDLMarkupsPlaneWidget);
  d->setupUi(this);
  d->planeTypeComboBox->clear();
  // Each item carries its enum value as data. The slots read currentData() and the refresh uses
  // findData(), so the items can be reordered without changing what is written to the node.
  d->planeTypeComboBox->addItem(tr("Three points"), vtkKSDLMarkupsPlaneNode::PlaneType3Points);
  d->planeTypeComboBox->addItem(tr("Point normal"), vtkKSDLMarkupsPlaneNode::PlaneTypePointNormal);
  d->planeTypeComboBox->addItem(tr("Plane fit"), vtkKSDLMarkupsPlaneNode::PlaneTypePlaneFit);
  d->planeSizeModeComboBox->clear();
  // The bound is the number of size modes on offer. A node in a mode that is not listed leaves the
  // combo box without a selection, since findData() then returns -1.
  for (int mode = 0; mode < 2; ++mode)
  {
    d->planeSizeModeComboBox->addItem(vtkKSDLMarkupsPlaneNode::GetSizeModeAsString(mode), mode);
  }
  // Connected after the items are added, because the first addItem() moves the current index from
  // -1 to 0 and emits currentIndexChanged.
  QObject::connect(d->planeTypeComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onPlaneTypeIndexChanged()));
  QObject::connect(d->planeSizeModeComboBox, SIGNAL(currentIndexChanged(int)), this,
    SLOT(onPlaneSizeModeIndexChanged()));
  QObject::connect(d->sizeXSpinBox, SIGNAL(valueChanged(double)), this, SLOT(onPlaneSizeSpinBoxChanged()));
  QObject::connect(d->sizeYSpinBox, SIGNAL(valueChanged(double)), this, SLOT(onPlaneSizeSpinBoxChanged()));
  // The four bounds boxes share one slot, which reads them all and writes the bounds in one call.
  for (ctkDoubleSpinBox* box :
    { d->boundsXMinSpinBox, d->boundsXMaxSpinBox, d->boundsYMinSpinBox, d->boundsYMaxSpinBox })
  {
    QObject::connect(box, SIGNAL(valueChanged(double)), this, SLOT(onPlaneBoundsSpinBoxChanged()));
  }
  QObject::connect(d->normalVisibilityCheckBox, SIGNAL(stateChanged(int)), this,
    SLOT(onNormalVisibilityCheckBoxChanged()));
  QObject::connect(d->normalOpacitySlider, SIGNAL(valueChanged(double)), this, SLOT(onNormalOpacitySliderChanged()));
  QObject::connect(d->flipPlaneNormalButton, SIGNAL(clicked()), this, SLOT(onFlipPlaneNormalButtonClicked()));
  // The widget stays disabled and hidden until it has a plane to edit. A virtual call in a
  // constructor resolves to this class's version, even when a subclass overrides it.
  const bool manages = this->canManageKSDLMarkupsNode(this->MarkupsNode);
  this->setEnabled(manages);
  this->setVisible(manages);
}

//-----------------------------------------------------------------------------
qKSDLMarkupsPlaneWidget::~qKSDLMarkupsPlaneWidget() = default;

//-----------------------------------------------------------------------------
bool qKSDLMarkupsPlaneWidget::canManageKSDLMarkupsNode(vtkKSDLMarkupsNode* markupsNode) const
{
  // IsA() also accepts classes derived from the plane node; a null node gives false.
  return markupsNode && markupsNode->IsA("vtkKSDLMarkupsPlaneNode");
}

vtkKSDLMarkupsPlaneNode* qKSDLMarkupsPlaneWidget::ksdlPlaneNode() const
{
  // SafeDownCast() gives null for a null node and for other node types, and the slots below rely
  // on that as their single test.
  return vtkKSDLMarkupsPlaneNode::SafeDownCast(this->MarkupsNode);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsPlaneWidget::setKSDLMarkupsNode(vtkKSDLMarkupsNode* node)
{
  // Must come before the assignment below, since the old node is needed to drop its connection.
  // Otherwise the former node would go on refreshing this widget.
  this->qvtkReconnect(this->MarkupsNode, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  this->MarkupsNode = node;
  // Taking a new node raises no ModifiedEvent, so the controls are loaded explicitly.
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsPlaneWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLMarkupsPlaneWidget);
  // Done before the early return, so that the widget also hides when the node is cleared or
  // replaced by another type.
  const bool manages = this->canManageKSDLMarkupsNode(this->MarkupsNode);
  this->setEnabled(manages);
  this->setVisible(manages);
  vtkKSDLMarkupsPlaneNode* plane = this->ksdlPlaneNode();
  if (!plane)
  {
    return;
  }
  // Without the block, setting the index would run the combo box's slot and write to the node in
  // the middle of the refresh. The earlier block state is put back, not simply cleared, so a block
  // set by a caller survives.
  auto setIndex = [](QComboBox* box, int data) {
    const bool wasBlocked = box->blockSignals(true);
    box->setCurrentIndex(box->findData(data));
    box->blockSignals(wasBlocked);
  };
  setIndex(d->planeTypeComboBox, plane->GetPlaneType());
  setIndex(d->planeSizeModeComboBox, plane->GetSizeMode());
  double size[2];
  plane->GetSize(size);
  double bounds[4];
  plane->GetPlaneBounds(bounds);
  // Same order as sizeAndBounds(): a size of 100 by 50 with bounds -50, 50, -25, 25 puts 100 in
  // the X size box and, at index 3, 50 in the X max box.
  const double values[6] = { size[0], size[1], bounds[0], bounds[1], bounds[2], bounds[3] };
  const QList<ctkDoubleSpinBox*> boxes = d->sizeAndBounds();
  for (int i = 0; i < boxes.size(); ++i)
  {
    // The size slot reads both size boxes, so a signal here would mix new and old values. With 10
    // by 20 on show and 100 by 50 in the node, setting X first would write 100 by 20 to the node,
    // losing its Y size.
    const bool wasBlocked = boxes[i]->blockSignals(true);
    boxes[i]->setValue(values[i]);
    // In the automatic mode the six boxes still show the node's values but cannot be edited.
    boxes[i]->setEnabled(plane->GetSizeMode() != vtkKSDLMarkupsPlaneNode::SizeModeAuto);
    boxes[i]->blockSignals(wasBlocked);
  }
  // The normal's settings belong to the display node. Without a plane display node the two
  // controls keep what they last showed.
  if (vtkKSDLMarkupsPlaneDisplayNode* display = vtkKSDLMarkupsPlaneDisplayNode::SafeDownCast(plane->GetDisplayNode()))
  {
    const bool checkBlocked = d->normalVisibilityCheckBox->blockSignals(true);
    d->normalVisibilityCheckBox->setChecked(display->GetNormalVisibility());
    d->normalVisibilityCheckBox->blockSignals(checkBlocked);
    const bool sliderBlocked = d->normalOpacitySlider->blockSignals(true);
    d->normalOpacitySlider->setValue(display->GetNormalOpacity());
    d->normalOpacitySlider->blockSignals(sliderBlocked);
  }
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsPlaneWidget::onPlaneTypeIndexChanged()
{
  Q_D(qKSDLMarkupsPlaneWidget);
  if (vtkKSDLMarkupsPlaneNode* plane = this->ksdlPlaneNode())
  {
    plane->SetPlaneType(d->planeTypeComboBox->currentData().toInt());
  }
}

void qKSDLMarkupsPlaneWidget::onPlaneSizeModeIndexChanged()
{
  Q_D(qKSDLMarkupsPlaneWidget);
  if (vtkKSDLMarkupsPlaneNode* plane = this->ksdlPlaneNode())
  {
    // The refresh that follows the node's ModifiedEvent also enables or disables the size and
    // bounds boxes for the new mode.
    plane->SetSizeMode(d->planeSizeModeComboBox->currentData().toInt());
  }
}

void qKSDLMarkupsPlaneWidget::onPlaneSizeSpinBoxChanged()
{
  Q_D(qKSDLMarkupsPlaneWidget);
  if (vtkKSDLMarkupsPlaneNode* plane = this->ksdlPlaneNode())
  {
    // Both sizes are written together, whichever box changed.
    plane->SetSize(d->sizeXSpinBox->value(), d->sizeYSpinBox->value());
  }
}

void qKSDLMarkupsPlaneWidget::onPlaneBoundsSpinBoxChanged()
{
  Q_D(qKSDLMarkupsPlaneWidget);
  vtkKSDLMarkupsPlaneNode* plane = this->ksdlPlaneNode();
  if (!plane)
  {
    return;
  }
  const double x0 = d->boundsXMinSpinBox->value();
  const double x1 = d->boundsXMaxSpinBox->value();
  const double y0 = d->boundsYMinSpinBox->value();
  const double y1 = d->boundsYMaxSpinBox->value();
  // The node gets ordered pairs even when the user types a minimum above the maximum: X min 30
  // with X max 10 is written as 10, 30. The refresh then shows the pair in that order.
  plane->SetPlaneBounds(std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1));
}

void qKSDLMarkupsPlaneWidget::onNormalVisibilityCheckBoxChanged()
{
  Q_D(qKSDLMarkupsPlaneWidget);
  vtkKSDLMarkupsPlaneNode* plane = this->ksdlPlaneNode();
  // Guards against a missing plane as well as a missing or different display node; in each case
  // the click changes no node.
  vtkKSDLMarkupsPlaneDisplayNode* display =
    plane ? vtkKSDLMarkupsPlaneDisplayNode::SafeDownCast(plane->GetDisplayNode()) : nullptr;
  if (display)
  {
    display->SetNormalVisibility(d->normalVisibilityCheckBox->isChecked());
  }
}

void qKSDLMarkupsPlaneWidget::onNormalOpacitySliderChanged()
{
  Q_D(qKSDLMarkupsPlaneWidget);
  vtkKSDLMarkupsPlaneNode* plane = this->ksdlPlaneNode();
  vtkKSDLMarkupsPlaneDisplayNode* display =
    plane ? vtkKSDLMarkupsPlaneDisplayNode::SafeDownCast(plane->GetDisplayNode()) : nullptr;
  if (display)
  {
    display->SetNormalOpacity(d->normalOpacitySlider->value());
  }
}

void qKSDLMarkupsPlaneWidget::onFlipPlaneNormalButtonClicked()
{
  if (vtkKSDLMarkupsPlaneNode* plane = this->ksdlPlaneNode())
  {
    // No control shows the normal's direction, so this slot works on the node alone.
    plane->FlipNormal();
  }
}
