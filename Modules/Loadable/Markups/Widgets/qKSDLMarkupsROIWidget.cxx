/*
 * Edits a region-of-interest markup through three range sliders, a type list, an inside-out box, a
 * visibility button and an interactive-mode box. A slider move reaches updateROI(), which turns
 * the three intervals into a centre and radii on the node; updateWidgetFromKSDL() does the reverse
 * when the node changes. Two flags in the private class keep this loop from feeding on itself: one
 * mutes updateROI() during a refresh, the other protects the interactive-mode box while its own
 * slot works. Visibility follows a separate path, through the node's display event.
 */
#include "qKSDLMarkupsROIWidget.h"

#include <qKSDLRangeWidget.h>

#include <ctkCollapsibleButton.h>

#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsROINode.h>

#include <vtkCommand.h>

#include <QCheckBox>
#include <QSignalBlocker>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

//-----------------------------------------------------------------------------
class qKSDLMarkupsROIWidgetPrivate
{
public:
  void setupUi(QWidget* widget);
  // Lets the code loop over the axes: 0 is L-R, 1 is P-A, and any other value gives I-S.
  qKSDLRangeWidget* range(int axis) const
  {
    return axis == 0 ? this->LRRangeWidget : axis == 1 ? this->PARangeWidget : this->ISRangeWidget;
  }

  // While true, updateROI() ignores the sliders. Their signals are not blocked, so other listeners
  // still receive them.
  bool IsUpdatingWidgetFromKSDL = false;
  ctkCollapsibleButton* roiSettingsCollapseButton = nullptr;
  QComboBox* roiTypeComboBox = nullptr;
  QCheckBox* insideOutCheckBox = nullptr;
  qKSDLRangeWidget* LRRangeWidget = nullptr;
  qKSDLRangeWidget* PARangeWidget = nullptr;
  qKSDLRangeWidget* ISRangeWidget = nullptr;
  QToolButton* DisplayClippingBoxButton = nullptr;
  QCheckBox* InteractiveModeCheckBox = nullptr;
  /// Set while setInteractiveMode works: the refreshes its node changes
  /// cause leave the check box alone.
  bool SettingInteractiveMode = false;
};

//-----------------------------------------------------------------------------
void qKSDLMarkupsROIWidgetPrivate::setupUi(QWidget* widget)
{
  typedef qKSDLMarkupsROIWidget W;
  widget->setObjectName("qKSDLMarkupsROIWidget");
  widget->setWindowTitle(W::tr("ROI Settings"));
  QVBoxLayout* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  this->roiSettingsCollapseButton = new ctkCollapsibleButton(widget);
  this->roiSettingsCollapseButton->setObjectName("roiSettingsCollapseButton");
  this->roiSettingsCollapseButton->setText(W::tr("ROI Settings"));
  layout->addWidget(this->roiSettingsCollapseButton);
  QVBoxLayout* inner = new QVBoxLayout(this->roiSettingsCollapseButton);
  QFormLayout* form = new QFormLayout;
  this->roiTypeComboBox = new QComboBox;
  this->roiTypeComboBox->setObjectName("roiTypeComboBox");
  form->addRow(W::tr("ROI type:"), this->roiTypeComboBox);
  this->insideOutCheckBox = new QCheckBox;
  this->insideOutCheckBox->setObjectName("insideOutCheckBox");
  form->addRow(W::tr("Inside out:"), this->insideOutCheckBox);
  inner->addLayout(form);
  QGridLayout* grid = new QGridLayout;
  const char* labels[3][2] = { { "LRRangeLabel", "L-R Range:" }, { "PARangeLabel", "P-A Range:" },
    { "ISRangeLabel", "I-S Range:" } };
  const char* names[3] = { "LRRangeWidget", "PARangeWidget", "ISRangeWidget" };
  // Each axis has handles of its own colours.
  const QColor colors[3][2] = { { QColor(255, 170, 170), QColor(200, 60, 60) },
    { QColor(170, 255, 170), QColor(60, 180, 60) }, { QColor(170, 200, 255), QColor(60, 90, 200) } };
  // Holds the addresses of the three members, so the loop can store each new slider in its own
  // member.
  qKSDLRangeWidget** widgets[3] = { &this->LRRangeWidget, &this->PARangeWidget, &this->ISRangeWidget };
  for (int axis = 0; axis < 3; ++axis)
  {
    QLabel* label = new QLabel(W::tr(labels[axis][1]));
    label->setObjectName(labels[axis][0]);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(label, axis, 0);
    qKSDLRangeWidget* range = new qKSDLRangeWidget;
    range->setObjectName(names[axis]);
    range->setQuantity("length");
    // Starting values until a node is loaded. The range comes first so that the values already lie
    // inside it.
    range->setRange(-100.0, 100.0);
    range->setValues(-50.0, 50.0);
    // Each handle gets its own copy of the slider's palette, with only the button colour changed.
    QPalette minimumPalette = range->palette();
    minimumPalette.setColor(QPalette::Button, colors[axis][0]);
    QPalette maximumPalette = range->palette();
    maximumPalette.setColor(QPalette::Button, colors[axis][1]);
    range->setMinimumHandlePalette(minimumPalette);
    range->setMaximumHandlePalette(maximumPalette);
    grid->addWidget(range, axis, 1);
    *widgets[axis] = range;
  }
  inner->addLayout(grid);
  QHBoxLayout* row = new QHBoxLayout;
  row->addStretch(3);
  this->DisplayClippingBoxButton = new QToolButton;
  this->DisplayClippingBoxButton->setObjectName("DisplayClippingBoxButton");
  this->DisplayClippingBoxButton->setCheckable(true);
  QIcon eye;
  // The button is checkable, and the icon switches picture with its checked state.
  eye.addFile(":/Icons/VisibleOff.png", QSize(), QIcon::Normal, QIcon::Off);
  eye.addFile(":/Icons/VisibleOn.png", QSize(), QIcon::Normal, QIcon::On);
  this->DisplayClippingBoxButton->setIcon(eye);
  row->addWidget(this->DisplayClippingBoxButton);
  QLabel* displayLabel = new QLabel(W::tr("Display ROI"));
  displayLabel->setObjectName("DisplayClippingBoxLabel");
  row->addWidget(displayLabel);
  row->addStretch(1);
  this->InteractiveModeCheckBox = new QCheckBox(W::tr("Interactive Mode"));
  this->InteractiveModeCheckBox->setObjectName("InteractiveModeCheckBox");
  // Set before the constructor makes its connections, so this does not run setInteractiveMode().
  this->InteractiveModeCheckBox->setChecked(true);
  row->addWidget(this->InteractiveModeCheckBox);
  row->addStretch(3);
  inner->addLayout(row);
}

//-----------------------------------------------------------------------------
qKSDLMarkupsROIWidget::qKSDLMarkupsROIWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLMarkupsROIWidgetPrivate)
{
  Q_D(qKSDLMarkupsROIWidget);
  d->setupUi(this);
  d->roiTypeComboBox->clear();
  // The type is stored as item data, which the slot and the refresh use in place of the index. The
  // list is filled before connecting, since the first item added changes the current index and
  // emits a signal.
  for (int type = 0; type < 2; ++type)
  {
    d->roiTypeComboBox->addItem(vtkKSDLMarkupsROINode::GetROITypeAsString(type), type);
  }
  QObject::connect(d->roiTypeComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onROITypeParameterChanged()));
  QObject::connect(d->insideOutCheckBox, SIGNAL(toggled(bool)), this, SLOT(setInsideOut(bool)));
  QObject::connect(d->DisplayClippingBoxButton, SIGNAL(toggled(bool)), this, SLOT(setDisplayClippingBox(bool)));
  QObject::connect(d->InteractiveModeCheckBox, SIGNAL(toggled(bool)), this, SLOT(setInteractiveMode(bool)));
  for (int axis = 0; axis < 3; ++axis)
  {
    // The sliders share one slot, because the node's centre and radii are each set for all three
    // axes at once.
    QObject::connect(d->range(axis), SIGNAL(valuesChanged(double, double)), this, SLOT(updateROI()));
  }
  this->setEnabled(this->MarkupsNode != nullptr);
}

//-----------------------------------------------------------------------------
qKSDLMarkupsROIWidget::~qKSDLMarkupsROIWidget() = default;

//-----------------------------------------------------------------------------
bool qKSDLMarkupsROIWidget::canManageKSDLMarkupsNode(vtkKSDLMarkupsNode* markupsNode) const
{
  return markupsNode && markupsNode->IsA("vtkKSDLMarkupsROINode");
}

vtkKSDLMarkupsROINode* qKSDLMarkupsROIWidget::ksdlROINode() const
{
  return vtkKSDLMarkupsROINode::SafeDownCast(this->MarkupsNode);
}

bool qKSDLMarkupsROIWidget::insideOut()
{
  vtkKSDLMarkupsROINode* roi = this->ksdlROINode();
  // False also when there is no ROI node, so the result alone does not tell the two cases apart.
  return roi && roi->GetInsideOut();
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsROIWidget::setKSDLMarkupsNode(vtkKSDLMarkupsNode* node)
{
  Q_D(qKSDLMarkupsROIWidget);
  // Both connections are moved while MarkupsNode still names the old node, which is needed to
  // disconnect it. The first event reloads the geometry and options, the second only the
  // visibility button.
  this->qvtkReconnect(this->MarkupsNode, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  this->qvtkReconnect(this->MarkupsNode, node, vtkKSDLDisplayableNode::DisplayModifiedEvent, this,
    SLOT(onKSDLDisplayNodeModified()));
  this->MarkupsNode = node;
  this->updateWidgetFromKSDL();
  if (vtkKSDLMarkupsROINode* roi = this->ksdlROINode())
  {
    // updateWidgetFromKSDL() does not touch this button, so it is loaded here. If its state
    // changes, toggled runs setDisplayClippingBox(), which must find the new node in MarkupsNode;
    // hence the place after the assignment.
    d->DisplayClippingBoxButton->setChecked(roi->GetDisplayVisibility() != 0);
  }
  this->setEnabled(node != nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsROIWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLMarkupsROIWidget);
  vtkKSDLMarkupsROINode* roi = this->ksdlROINode();
  if (!roi)
  {
    return;
  }
  // Without the flag, filling the first slider would call updateROI() while the other two still
  // hold old intervals, and those would be written to the node.
  d->IsUpdatingWidgetFromKSDL = true;
  vtkKSDLMarkupsDisplayNode* display = vtkKSDLMarkupsDisplayNode::SafeDownCast(roi->GetDisplayNode());
  const bool interactive = display && display->GetInteractionHandlesVisibility();
  for (int axis = 0; axis < 3; ++axis)
  {
    // With tracking on, a slider reports its values during a drag; with it off, only when the
    // handle is released. So the ROI follows the mouse only while its handles are shown.
    d->range(axis)->setTracking(interactive);
  }
  if (!d->SettingInteractiveMode)
  {
    d->InteractiveModeCheckBox->setChecked(interactive);
  }
  double center[3], radius[3];
  roi->GetXYZ(center);
  roi->GetRadiusXYZ(radius);
  for (int axis = 0; axis < 3; ++axis)
  {
    qKSDLRangeWidget* range = d->range(axis);
    // A centre of 10 and a radius of 30 give the interval -20 to 40.
    const double lo = center[axis] - radius[axis];
    const double hi = center[axis] + radius[axis];
    // The limits are only widened here, before the values are set, so the slider has room for
    // them. With limits of -100 to 100, an interval of 80 to 140 makes them -100 to 140; they do
    // not shrink back when the ROI does. setExtent() sets them outright.
    range->setRange(std::min(range->minimum(), lo), std::max(range->maximum(), hi));
    range->setValues(lo, hi);
  }
  d->IsUpdatingWidgetFromKSDL = false;
  // The slots of these two controls do not look at the flag, so their signals are blocked instead.
  const bool typeBlocked = d->roiTypeComboBox->blockSignals(true);
  d->roiTypeComboBox->setCurrentIndex(d->roiTypeComboBox->findData(roi->GetROIType()));
  d->roiTypeComboBox->blockSignals(typeBlocked);
  const bool insideBlocked = d->insideOutCheckBox->blockSignals(true);
  d->insideOutCheckBox->setChecked(roi->GetInsideOut());
  d->insideOutCheckBox->blockSignals(insideBlocked);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsROIWidget::updateROI()
{
  Q_D(qKSDLMarkupsROIWidget);
  vtkKSDLMarkupsROINode* roi = this->ksdlROINode();
  // Returns during a refresh, when the values come from the node, and when there is no ROI to
  // write to.
  if (d->IsUpdatingWidgetFromKSDL || !roi)
  {
    return;
  }
  double lo[3], hi[3];
  for (int axis = 0; axis < 3; ++axis)
  {
    d->range(axis)->values(lo[axis], hi[axis]);
  }
  // Groups the two changes into one notification. Moving an interval from -50, 50 to -20, 50 gives
  // a centre of 15 and a radius of 35; a refresh between the two calls would pair the new centre
  // with the old radius of 50 and show -35 to 65. Passing the earlier state to EndModify() keeps
  // an outer group open.
  int wasModifying = roi->StartModify();
  roi->SetXYZ(0.5 * (lo[0] + hi[0]), 0.5 * (lo[1] + hi[1]), 0.5 * (lo[2] + hi[2]));
  roi->SetRadiusXYZ(0.5 * (hi[0] - lo[0]), 0.5 * (hi[1] - lo[1]), 0.5 * (hi[2] - lo[2]));
  roi->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsROIWidget::setExtent(double min, double max)
{
  this->setExtent(min, max, min, max, min, max);
}

void qKSDLMarkupsROIWidget::setExtent(double minLR, double maxLR, double minPA, double maxPA, double minIS,
  double maxIS)
{
  Q_D(qKSDLMarkupsROIWidget);
  // Changes the sliders' limits, not the node directly. The refresh flag is not set here, so if a
  // slider emits valuesChanged because of its new limits, updateROI() writes the result to the
  // node.
  d->LRRangeWidget->setRange(minLR, maxLR);
  d->PARangeWidget->setRange(minPA, maxPA);
  d->ISRangeWidget->setRange(minIS, maxIS);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsROIWidget::setDisplayClippingBox(bool visible)
{
  vtkKSDLMarkupsROINode* roi = this->ksdlROINode();
  if (!roi)
  {
    return;
  }
  std::vector<int> states;
  for (int i = 0; i < roi->GetNumberOfDisplayNodes(); ++i)
  {
    vtkKSDLDisplayNode* display = roi->GetNthDisplayNode(i);
    // A missing display node still gets an entry, so that states[i] stays matched to display node
    // i in the second loop.
    states.push_back(display ? display->StartModify() : 0);
  }
  roi->SetDisplayVisibility(visible);
  // The count is read again, since the visibility call lies between the loops. The second test
  // keeps the index within the saved states if display nodes were added meanwhile.
  for (int i = 0; i < roi->GetNumberOfDisplayNodes() && i < static_cast<int>(states.size()); ++i)
  {
    if (vtkKSDLDisplayNode* display = roi->GetNthDisplayNode(i))
    {
      display->EndModify(states[i]);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsROIWidget::setInteractiveMode(bool interactive)
{
  Q_D(qKSDLMarkupsROIWidget);
  vtkKSDLMarkupsROINode* roi = this->ksdlROINode();
  // The second test stops a nested call, should the work below toggle the check box again.
  if (!roi || d->SettingInteractiveMode)
  {
    return;
  }
  // The display nodes made here refresh the widget, which would otherwise
  // tick the box after the new nodes' own handle state and undo the choice.
  d->SettingInteractiveMode = true;
  // A missing display node, or a first one of another type, makes the node create its defaults, so
  // that there are handles to show or hide.
  if (!roi->GetDisplayNode() || !roi->GetDisplayNode()->IsA("vtkKSDLMarkupsROIDisplayNode"))
  {
    roi->CreateDefaultDisplayNodes();
  }
  // Stays null if the first display node is still not a markups one; the choice then changes only
  // the widget.
  if (vtkKSDLMarkupsDisplayNode* display = vtkKSDLMarkupsDisplayNode::SafeDownCast(roi->GetDisplayNode()))
  {
    display->SetInteractionHandlesVisibility(interactive);
  }
  d->SettingInteractiveMode = false;
  // The flag is already cleared, so without the blocker a change of the box here would start this
  // method again. Setting the box matters when the caller was not the box itself.
  const QSignalBlocker blocker(d->InteractiveModeCheckBox);
  d->InteractiveModeCheckBox->setChecked(interactive);
  for (int axis = 0; axis < 3; ++axis)
  {
    // Repeated last because refreshes during the work above set the tracking from the handle state
    // they found at that moment.
    d->range(axis)->setTracking(interactive);
  }
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsROIWidget::setInsideOut(bool insideOut)
{
  vtkKSDLMarkupsROINode* roi = this->ksdlROINode();
  if (!roi)
  {
    return;
  }
  int wasModifying = roi->StartModify();
  // When code other than the check box calls this, the refresh after the node's change brings the
  // box into line with its signals blocked, so this slot is not entered again.
  roi->SetInsideOut(insideOut);
  roi->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsROIWidget::onROITypeParameterChanged()
{
  Q_D(qKSDLMarkupsROIWidget);
  vtkKSDLMarkupsROINode* roi = this->ksdlROINode();
  if (!roi)
  {
    return;
  }
  int wasModifying = roi->StartModify();
  // The item's data is the type value itself, so it goes to the node without a lookup.
  roi->SetROIType(d->roiTypeComboBox->currentData().toInt());
  roi->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsROIWidget::onKSDLDisplayNodeModified()
{
  Q_D(qKSDLMarkupsROIWidget);
  if (vtkKSDLMarkupsROINode* roi = this->ksdlROINode())
  {
    // Any nonzero visibility counts as shown. After a click the button already has the state
    // reported here, so setChecked() emits nothing and the round trip from button to node and back
    // ends.
    d->DisplayClippingBoxButton->setChecked(roi->GetDisplayVisibility() != 0);
  }
}
