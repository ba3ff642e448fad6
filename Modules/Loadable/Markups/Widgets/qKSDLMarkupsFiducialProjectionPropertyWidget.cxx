/*
 * Lets the user edit how the control points of one markups display node are projected into slice
 * views. Control changes go through slots straight into the node, and the node's modified event
 * comes back to updateWidgetFromDisplayNode, which copies the node's values into the controls.
 * That refresh runs with the controls' signals blocked, so the round trip ends there instead of
 * writing to the node again. The node pointer is the state shared by the setters and the refresh;
 * while it is null the widget is disabled and the setters do nothing.
 */
#include "qKSDLMarkupsFiducialProjectionPropertyWidget.h"

#include <ctkCheckBox.h>
#include <ctkColorDialog.h>
#include <ctkColorPickerButton.h>
#include <ctkSliderWidget.h>

#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsNode.h>

#include <vtkCommand.h>
#include <vtkWeakPointer.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

//-----------------------------------------------------------------------------
class qKSDLMarkupsFiducialProjectionPropertyWidgetPrivate
{
public:
  // Creates the controls and must run before anything else uses the pointers below, which are null
  // until then.
  void setupUi(QWidget* widget);
  // Weak, so the widget does not keep the node alive; the pointer turns null when the node is
  // deleted, which is why the slots test it before each write.
  vtkWeakPointer<vtkKSDLMarkupsDisplayNode> DisplayNode;
  ctkCheckBox* point2DProjectionCheckBox = nullptr;
  ctkSliderWidget* projectionOpacitySliderWidget = nullptr;
  QCheckBox* pointUseFiducialColorCheckBox = nullptr;
  // Kept as a member, unlike the other row labels, because it is greyed out together with the
  // colour button.
  QLabel* pointProjectionColorLabel = nullptr;
  ctkColorPickerButton* pointProjectionColorPickerButton = nullptr;
  QCheckBox* pointOutlinedBehindSlicePlaneCheckBox = nullptr;
};

//-----------------------------------------------------------------------------
void qKSDLMarkupsFiducialProjectionPropertyWidgetPrivate::setupUi(QWidget* widget)
{
  // This private class is not a QObject, so strings are translated through the widget class, which
  // also gives them its translation context.
  typedef qKSDLMarkupsFiducialProjectionPropertyWidget W;
  widget->setWindowTitle("qKSDLMarkupsFiducialProjectionPropertyWidget");
  QFormLayout* form = new QFormLayout(widget);
  form->setObjectName("formLayout");
  form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  form->setFormAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The label is created without a parent; it gets one, and with it an owner, when its row is
  // added to the form.
  auto label = [](const char* name, const QString& text, const QString& toolTip) {
    QLabel* l = new QLabel(text);
    l->setObjectName(name);
    l->setToolTip(toolTip);
    return l;
  };
  const QString projectionTip =
    W::tr("If enabled then all control points will be displayed in 2D viewers, by projecting them to the slice plane.");
  // The row layout and the widgets in it have no parent yet. The addRow call that takes
  // projectionRow hands them to the form's widget, so leaving that call out would leave them
  // unowned and not shown.
  QHBoxLayout* projectionRow = new QHBoxLayout;
  this->point2DProjectionCheckBox = new ctkCheckBox;
  this->point2DProjectionCheckBox->setObjectName("point2DProjectionCheckBox");
  this->point2DProjectionCheckBox->setIndicatorIconSize(QSize(23, 23));
  this->point2DProjectionCheckBox->setToolTip(projectionTip);
  projectionRow->addWidget(this->point2DProjectionCheckBox);
  projectionRow->addWidget(label("projectionOpacityLabel", W::tr("Opacity:"), QString()));
  this->projectionOpacitySliderWidget = new ctkSliderWidget;
  this->projectionOpacitySliderWidget->setObjectName("projectionOpacitySliderWidget");
  this->projectionOpacitySliderWidget->setSingleStep(0.1);
  this->projectionOpacitySliderWidget->setMaximum(1.0);
  // Like the check states and the white colour below, this is just a starting display: no signal
  // is connected yet, so it reaches no node, and the first node set replaces it.
  this->projectionOpacitySliderWidget->setValue(0.6);
  this->projectionOpacitySliderWidget->setToolTip(W::tr("The opacity of the projection."));
  projectionRow->addWidget(this->projectionOpacitySliderWidget);
  form->addRow(label("point2DProjectionLabel", W::tr("Projection Visibility:"), projectionTip), projectionRow);

  const QString useColorTip = W::tr("Use the same color as the markup");
  this->pointUseFiducialColorCheckBox = new QCheckBox;
  this->pointUseFiducialColorCheckBox->setObjectName("pointUseFiducialColorCheckBox");
  this->pointUseFiducialColorCheckBox->setChecked(true);
  this->pointUseFiducialColorCheckBox->setToolTip(useColorTip);
  form->addRow(label("pointUseFiducialColorLabel", W::tr("Use Markup Color:"), useColorTip),
    this->pointUseFiducialColorCheckBox);

  this->pointProjectionColorLabel = label("pointProjectionColorLabel", W::tr("Projection Color:"),
    W::tr("Color of the projected control points on 2D viewers"));
  this->pointProjectionColorPickerButton = new ctkColorPickerButton;
  this->pointProjectionColorPickerButton->setObjectName("pointProjectionColorPickerButton");
  this->pointProjectionColorPickerButton->setMinimumSize(QSize(0, 0));
  this->pointProjectionColorPickerButton->setColor(Qt::white);
  this->pointProjectionColorPickerButton->setDisplayColorName(false);
  this->pointProjectionColorPickerButton->setDialogOptions(
    ctkColorPickerButton::DontUseNativeDialog | ctkColorPickerButton::UseCTKColorDialog);
  this->pointProjectionColorPickerButton->setToolTip(
    W::tr("Color of the projected control points on 2D viewers. Only used if \"Use Markup Color\" is not checked, "
          "otherwise the projection uses the selected or unselected markup color."));
  form->addRow(this->pointProjectionColorLabel, this->pointProjectionColorPickerButton);

  const QString outlinedTip =
    W::tr("Projected control points are displayed filled (opacity = Projection Opacity) when above the slice plane, "
          "outlined when behind, and with full opacity when in the plane. Outline isn't used for some glyphs "
          "(Dash2D, Cross2D, Starburst).");
  this->pointOutlinedBehindSlicePlaneCheckBox = new QCheckBox;
  this->pointOutlinedBehindSlicePlaneCheckBox->setObjectName("pointOutlinedBehindSlicePlaneCheckBox");
  this->pointOutlinedBehindSlicePlaneCheckBox->setChecked(true);
  this->pointOutlinedBehindSlicePlaneCheckBox->setToolTip(outlinedTip);
  form->addRow(label("pointOutlinedBehindSlicePlaneLabel", W::tr("Outlined Behind Slice Plane:"), outlinedTip),
    this->pointOutlinedBehindSlicePlaneCheckBox);
}

//-----------------------------------------------------------------------------
qKSDLMarkupsFiducialProjectionPropertyWidget::qKSDLMarkupsFiducialProjectionPropertyWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLMarkupsFiducialProjectionPropertyWidgetPrivate)
{
  Q_D(qKSDLMarkupsFiducialProjectionPropertyWidget);
  // The controls have to exist before they are connected, and their initial values are set in here
  // so that they do not trigger the slots.
  d->setupUi(this);
  QObject::connect(d->point2DProjectionCheckBox, SIGNAL(toggled(bool)), this, SLOT(setProjectionVisibility(bool)));
  QObject::connect(d->pointProjectionColorPickerButton, SIGNAL(colorChanged(QColor)), this,
    SLOT(setProjectionColor(QColor)));
  QObject::connect(d->pointUseFiducialColorCheckBox, SIGNAL(toggled(bool)), this, SLOT(setUseFiducialColor(bool)));
  QObject::connect(d->pointOutlinedBehindSlicePlaneCheckBox, SIGNAL(toggled(bool)), this,
    SLOT(setOutlinedBehindSlicePlane(bool)));
  QObject::connect(d->projectionOpacitySliderWidget, SIGNAL(valueChanged(double)), this,
    SLOT(setProjectionOpacity(double)));
  // No node is set at this point, so this call disables the whole widget until one arrives.
  this->updateWidgetFromDisplayNode();
}

//-----------------------------------------------------------------------------
qKSDLMarkupsFiducialProjectionPropertyWidget::~qKSDLMarkupsFiducialProjectionPropertyWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLMarkupsFiducialProjectionPropertyWidget::setKSDLMarkupsNode(vtkKSDLMarkupsNode* markupsNode)
{
  // The display node is looked up once, at the time of the call. A null markups node is passed on
  // as a null display node, which disables the widget.
  this->setKSDLMarkupsDisplayNode(markupsNode ? markupsNode->GetMarkupsDisplayNode() : nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsFiducialProjectionPropertyWidget::setKSDLMarkupsDisplayNode(
  vtkKSDLMarkupsDisplayNode* markupsDisplayNode)
{
  Q_D(qKSDLMarkupsFiducialProjectionPropertyWidget);
  // Setting the current node again returns early, so the observer is not reconnected and the
  // controls are not refreshed.
  if (markupsDisplayNode == d->DisplayNode)
  {
    return;
  }
  // Moves the observer from the old node to the new one. This has to come before the member is
  // overwritten, since d->DisplayNode still names the node to disconnect from; either side may be
  // null.
  this->qvtkReconnect(d->DisplayNode, markupsDisplayNode, vtkCommand::ModifiedEvent, this,
    SLOT(updateWidgetFromDisplayNode()));
  d->DisplayNode = markupsDisplayNode;
  this->updateWidgetFromDisplayNode();
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsFiducialProjectionPropertyWidget::updateWidgetFromDisplayNode()
{
  Q_D(qKSDLMarkupsFiducialProjectionPropertyWidget);
  this->setEnabled(d->DisplayNode != nullptr);
  vtkKSDLMarkupsDisplayNode* display = d->DisplayNode;
  // Without a node the controls keep their last values and are merely greyed out.
  if (!display)
  {
    return;
  }
  // Showing the node changes nothing in it: the controls are set with their
  // signals blocked (the 8-bit colour of the button would otherwise be
  // written back over the node's colour).
  const QList<QObject*> controls = { d->point2DProjectionCheckBox, d->pointProjectionColorPickerButton,
    d->pointUseFiducialColorCheckBox, d->pointOutlinedBehindSlicePlaneCheckBox, d->projectionOpacitySliderWidget };
  // Remembers the earlier blocking state per control, in list order, so that a control its caller
  // had already blocked stays blocked afterwards.
  QList<bool> blocked;
  for (QObject* control : controls)
  {
    blocked << control->blockSignals(true);
  }
  d->point2DProjectionCheckBox->setChecked(display->GetSliceProjection());
  const double* color = display->GetSliceProjectionColor();
  // Each component is limited to 0..1 before the QColor is built: 1.3 is shown as 1.0 and -0.2 as
  // 0.0. This affects the button alone; the node keeps its own numbers because colorChanged is
  // blocked.
  d->pointProjectionColorPickerButton->setColor(QColor::fromRgbF(std::max(0.0, std::min(1.0, color[0])),
    std::max(0.0, std::min(1.0, color[1])), std::max(0.0, std::min(1.0, color[2]))));
  d->pointUseFiducialColorCheckBox->setChecked(display->GetSliceProjectionUseFiducialColor());
  // The separate colour has an effect just when the markup colour is not used, so label and button
  // are enabled by the inverse of that flag.
  d->pointProjectionColorLabel->setEnabled(!display->GetSliceProjectionUseFiducialColor());
  d->pointProjectionColorPickerButton->setEnabled(!display->GetSliceProjectionUseFiducialColor());
  d->pointOutlinedBehindSlicePlaneCheckBox->setChecked(display->GetSliceProjectionOutlinedBehindSlicePlane());
  d->projectionOpacitySliderWidget->setValue(display->GetSliceProjectionOpacity());
  // The early return for a missing node lies before the blocking, so no path leaves the controls
  // blocked. The index pairs each control with the state saved for it above.
  for (int i = 0; i < controls.size(); ++i)
  {
    controls[i]->blockSignals(blocked[i]);
  }
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsFiducialProjectionPropertyWidget::setProjectionVisibility(bool showProjection)
{
  Q_D(qKSDLMarkupsFiducialProjectionPropertyWidget);
  if (d->DisplayNode)
  {
    // If this changes the node, its modified event refreshes the controls, which by then already
    // show the new state.
    d->DisplayNode->SetSliceProjection(showProjection);
  }
}

// Stores the picked colour as fractions of full intensity, so a red of 51 out of 255 goes into the
// node as about 0.2. The alpha of the colour is not passed on.
void qKSDLMarkupsFiducialProjectionPropertyWidget::setProjectionColor(QColor newColor)
{
  Q_D(qKSDLMarkupsFiducialProjectionPropertyWidget);
  if (d->DisplayNode)
  {
    d->DisplayNode->SetSliceProjectionColor(newColor.redF(), newColor.greenF(), newColor.blueF());
  }
}

void qKSDLMarkupsFiducialProjectionPropertyWidget::setUseFiducialColor(bool useFiducialColor)
{
  Q_D(qKSDLMarkupsFiducialProjectionPropertyWidget);
  if (!d->DisplayNode)
  {
    return;
  }
  // The node is written first; the two lines after it then set the enabled state from the
  // argument, so it is right even if the node sends no event because the value was unchanged.
  d->DisplayNode->SetSliceProjectionUseFiducialColor(useFiducialColor);
  d->pointProjectionColorLabel->setEnabled(!useFiducialColor);
  d->pointProjectionColorPickerButton->setEnabled(!useFiducialColor);
}

// Passes the flag on unchanged; without a node the call has no effect and the value is not kept
// for a later node.
void qKSDLMarkupsFiducialProjectionPropertyWidget::setOutlinedBehindSlicePlane(bool outlinedBehind)
{
  Q_D(qKSDLMarkupsFiducialProjectionPropertyWidget);
  if (d->DisplayNode)
  {
    d->DisplayNode->SetSliceProjectionOutlinedBehindSlicePlane(outlinedBehind);
  }
}

// The slider value is written without scaling: 0.6 on the slider is 0.6 in the node, with 1.0 as
// the slider's upper end.
void qKSDLMarkupsFiducialProjectionPropertyWidget::setProjectionOpacity(double opacity)
{
  Q_D(qKSDLMarkupsFiducialProjectionPropertyWidget);
  if (d->DisplayNode)
  {
    d->DisplayNode->SetSliceProjectionOpacity(opacity);
  }
}
