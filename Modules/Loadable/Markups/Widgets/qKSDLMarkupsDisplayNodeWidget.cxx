/*
 * Edits the display properties of one markups display node, held through a weak pointer in the
 * private class. Data runs in two directions: a control's signal reaches a handler that writes to
 * the node, and the node's ModifiedEvent calls updateWidgetFromKSDL, which copies the node's
 * values back into the controls. The refresh blocks the controls' signals, so the two directions
 * do not feed each other. The setters taking a markups node or a general node all end in
 * setKSDLMarkupsDisplayNode, which moves the observer and refreshes. Without a node the widget is
 * disabled and the handlers return without writing.
 */
#include "qKSDLMarkupsDisplayNodeWidget.h"
#include "ui_qKSDLMarkupsDisplayNodeWidget.h"

#include "qKSDLMarkupsFiducialProjectionPropertyWidget.h"
#include "qKSDLMarkupsInteractionHandleWidget.h"

#include <qKSDLDisplayNodeViewComboBox.h>
#include <qKSDLScalarsDisplayWidget.h>
#include <qKSDLSliderWidget.h>

#include <ctkCollapsibleGroupBox.h>
#include <ctkColorPickerButton.h>
#include <ctkSliderWidget.h>

#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>

#include <vtkCommand.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkTextProperty.h>
#include <vtkWeakPointer.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

//-----------------------------------------------------------------------------
class qKSDLMarkupsDisplayNodeWidgetPrivate : public Ui_qKSDLMarkupsDisplayNodeWidget
{
public:
  // Builds the generated form, then adds the connections that stay inside the form or pass the
  // scene on to child widgets. The connections that write to the node are made in the widget's
  // constructor.
  void setupUi(qKSDLMarkupsDisplayNodeWidget* widget);
  /// The controls the refresh sets.
  QList<QObject*> controls() const;

  // Weak, so the widget does not keep the node alive. The pointer becomes null when the node is
  // deleted, which is why users of it test for null first.
  vtkWeakPointer<vtkKSDLMarkupsDisplayNode> MarkupsDisplayNode;
};

//-----------------------------------------------------------------------------
QList<QObject*> qKSDLMarkupsDisplayNodeWidgetPrivate::controls() const
{
  // updateWidgetFromKSDL blocks the signals of exactly these objects. A control that the refresh
  // sets and that has a handler writing to the node belongs in this list; otherwise showing a node
  // would write the control's rounded value back to it.
  return { this->VisibilityCheckBox, this->opacitySliderWidget, this->glyphSizeIsAbsoluteButton,
    this->glyphScaleSliderWidget, this->glyphSizeSliderWidget, this->textScaleSliderWidget,
    this->selectedColorPickerButton, this->unselectedColorPickerButton, this->activeColorPickerButton,
    this->glyphTypeComboBox, this->curveLineSizeIsAbsoluteButton, this->curveLineThicknessSliderWidget,
    this->curveLineDiameterSliderWidget, this->OutlineVisibilityCheckBox, this->OutlineOpacitySliderWidget,
    this->FillVisibilityCheckBox, this->FillOpacitySliderWidget, this->PropertiesLabelVisibilityCheckBox,
    this->PointLabelsVisibilityCheckBox, this->TextFontFamilyComboBox, this->TextBoldCheckBox, this->TextItalicCheckBox,
    this->TextShadowCheckBox, this->TextBackgroundColorPickerButton, this->TextBackgroundOpacitySlider,
    this->SnapModeComboBox, this->OccludedVisibilityCheckBox, this->OccludedOpacitySliderWidget,
    this->LineDirectionVisibilityCheckBox, this->LineDirectionVisibility3DCheckBox,
    this->LineDirectionVisibility2DCheckBox, this->LineSliceIntersectionPointVisibilityCheckBox,
    this->LineDirectionMarkerReversedCheckBox, this->LineDirectionMarkerScaleSliderWidget,
    this->LineDirectionMarkerSpacingScaleSliderWidget };
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsDisplayNodeWidgetPrivate::setupUi(qKSDLMarkupsDisplayNodeWidget* widget)
{
  // The qualified name is needed because this method hides the generated one of the same name; an
  // unqualified call would call this method again.
  this->Ui_qKSDLMarkupsDisplayNodeWidget::setupUi(widget);

  // The form's own connections.
  QObject::connect(this->glyphSizeIsAbsoluteButton, SIGNAL(toggled(bool)), this->glyphScaleSliderWidget,
    SLOT(setHidden(bool)));
  // Together with the connection above, one button shows exactly one of two sliders: checked hides
  // the scale slider and shows the size slider, unchecked does the opposite. The curve line button
  // below does the same for thickness and diameter.
  QObject::connect(this->glyphSizeIsAbsoluteButton, SIGNAL(toggled(bool)), this->glyphSizeSliderWidget,
    SLOT(setVisible(bool)));
  QObject::connect(this->curveLineSizeIsAbsoluteButton, SIGNAL(toggled(bool)), this->curveLineThicknessSliderWidget,
    SLOT(setHidden(bool)));
  QObject::connect(this->curveLineSizeIsAbsoluteButton, SIGNAL(toggled(bool)), this->curveLineDiameterSliderWidget,
    SLOT(setVisible(bool)));
  // Only these two child widgets get the scene through the signal. The glyph size and line
  // diameter sliders are given the scene of the node at each refresh instead.
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ScalarsDisplayWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->InteractionHandleWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
}

//-----------------------------------------------------------------------------
qKSDLMarkupsDisplayNodeWidget::qKSDLMarkupsDisplayNodeWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLMarkupsDisplayNodeWidgetPrivate)
{
  Q_D(qKSDLMarkupsDisplayNodeWidget);
  // Comes first because the controls used in the rest of the constructor do not exist until the
  // form is built.
  d->setupUi(this);
  const ctkColorPickerButton::ColorDialogOptions options =
    ctkColorPickerButton::DontUseNativeDialog | ctkColorPickerButton::UseCTKColorDialog;
  d->selectedColorPickerButton->setDialogOptions(options);
  d->unselectedColorPickerButton->setDialogOptions(options);
  d->activeColorPickerButton->setDialogOptions(options);

  // From here on, control signals reach handlers that write to the node. No node is held during
  // construction, so values set further down in the constructor change no node.
  QObject::connect(d->VisibilityCheckBox, SIGNAL(toggled(bool)), this, SLOT(setVisibility(bool)));
  QObject::connect(d->opacitySliderWidget, SIGNAL(valueChanged(double)), this,
    SLOT(onOpacitySliderWidgetChanged(double)));
  QObject::connect(d->selectedColorPickerButton, SIGNAL(colorChanged(QColor)), this,
    SLOT(onSelectedColorPickerButtonChanged(QColor)));
  QObject::connect(d->unselectedColorPickerButton, SIGNAL(colorChanged(QColor)), this,
    SLOT(onUnselectedColorPickerButtonChanged(QColor)));
  QObject::connect(d->activeColorPickerButton, SIGNAL(colorChanged(QColor)), this,
    SLOT(onActiveColorPickerButtonChanged(QColor)));
  QObject::connect(d->glyphTypeComboBox, SIGNAL(currentTextChanged(QString)), this,
    SLOT(onGlyphTypeComboBoxChanged(QString)));
  // The button now has two effects: the form's connections swap the sliders, and this one stores
  // the mode in the node.
  QObject::connect(d->glyphSizeIsAbsoluteButton, SIGNAL(toggled(bool)), this, SLOT(setGlyphSizeIsAbsolute(bool)));
  QObject::connect(d->glyphScaleSliderWidget, SIGNAL(valueChanged(double)), this,
    SLOT(onGlyphScaleSliderWidgetChanged(double)));
  QObject::connect(d->glyphSizeSliderWidget, SIGNAL(valueChanged(double)), this,
    SLOT(onGlyphSizeSliderWidgetChanged(double)));
  QObject::connect(d->curveLineSizeIsAbsoluteButton, SIGNAL(toggled(bool)), this,
    SLOT(setCurveLineSizeIsAbsolute(bool)));
  QObject::connect(d->curveLineThicknessSliderWidget, SIGNAL(valueChanged(double)), this,
    SLOT(onCurveLineThicknessSliderWidgetChanged(double)));
  QObject::connect(d->curveLineDiameterSliderWidget, SIGNAL(valueChanged(double)), this,
    SLOT(onCurveLineDiameterSliderWidgetChanged(double)));
  QObject::connect(d->PropertiesLabelVisibilityCheckBox, SIGNAL(toggled(bool)), this,
    SLOT(setPropertiesLabelVisibility(bool)));
  QObject::connect(d->PointLabelsVisibilityCheckBox, SIGNAL(toggled(bool)), this, SLOT(setPointLabelsVisibility(bool)));
  QObject::connect(d->textScaleSliderWidget, SIGNAL(valueChanged(double)), this,
    SLOT(onTextScaleSliderWidgetChanged(double)));
  QObject::connect(d->FillVisibilityCheckBox, SIGNAL(toggled(bool)), this, SLOT(setFillVisibility(bool)));
  QObject::connect(d->OutlineVisibilityCheckBox, SIGNAL(toggled(bool)), this, SLOT(setOutlineVisibility(bool)));
  QObject::connect(d->FillOpacitySliderWidget, SIGNAL(valueChanged(double)), this,
    SLOT(onFillOpacitySliderWidgetChanged(double)));
  QObject::connect(d->OutlineOpacitySliderWidget, SIGNAL(valueChanged(double)), this,
    SLOT(onOutlineOpacitySliderWidgetChanged(double)));
  // The enum value is stored as item data, so the order and the translated text of the entries can
  // change freely. onSnapModeWidgetChanged reads the data back, and the refresh finds the entry by
  // it. The entries are added before the connection, so filling the box does not call the handler.
  d->SnapModeComboBox->addItem(tr("unconstrained"), vtkKSDLMarkupsDisplayNode::SnapModeUnconstrained);
  d->SnapModeComboBox->addItem(tr("snap to visible surface"), vtkKSDLMarkupsDisplayNode::SnapModeToVisibleSurface);
  QObject::connect(d->SnapModeComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onSnapModeWidgetChanged()));
  QObject::connect(d->OccludedVisibilityCheckBox, SIGNAL(toggled(bool)), this, SLOT(setOccludedVisibility(bool)));
  QObject::connect(d->OccludedOpacitySliderWidget, SIGNAL(valueChanged(double)), this,
    SLOT(setOccludedOpacity(double)));
  QObject::connect(d->LineDirectionVisibilityCheckBox, SIGNAL(toggled(bool)), this,
    SLOT(setLineDirectionVisibility(bool)));
  QObject::connect(d->LineDirectionVisibility3DCheckBox, SIGNAL(toggled(bool)), this,
    SLOT(setLineDirectionVisibility3D(bool)));
  QObject::connect(d->LineDirectionVisibility2DCheckBox, SIGNAL(toggled(bool)), this,
    SLOT(setLineDirectionVisibility2D(bool)));
  QObject::connect(d->LineDirectionMarkerScaleSliderWidget, SIGNAL(valueChanged(double)), this,
    SLOT(onLineDirectionMarkerScaleChanged(double)));
  QObject::connect(d->LineDirectionMarkerSpacingScaleSliderWidget, SIGNAL(valueChanged(double)), this,
    SLOT(onLineDirectionMarkerSpacingScaleChanged(double)));
  QObject::connect(d->LineDirectionMarkerReversedCheckBox, SIGNAL(toggled(bool)), this,
    SLOT(setLineDirectionMarkerReversed(bool)));
  QObject::connect(d->LineSliceIntersectionPointVisibilityCheckBox, SIGNAL(toggled(bool)), this,
    SLOT(setLineSliceIntersectionPointVisibility(bool)));
  // The item data is an index into the family table of onTextPropertyWidgetsChanged, and the
  // refresh maps family names to the same numbers. All three places must agree: Courier is 1 in
  // each.
  d->TextFontFamilyComboBox->addItem("Arial", 0);
  d->TextFontFamilyComboBox->addItem("Courier", 1);
  d->TextFontFamilyComboBox->addItem("Times", 2);
  QObject::connect(d->TextFontFamilyComboBox, SIGNAL(currentIndexChanged(int)), this,
    SLOT(onTextPropertyWidgetsChanged()));
  // The text controls share one slot without arguments, which reads all of them and writes the
  // whole text property at once.
  for (QCheckBox* box : { d->TextBoldCheckBox, d->TextItalicCheckBox, d->TextShadowCheckBox })
  {
    QObject::connect(box, SIGNAL(toggled(bool)), this, SLOT(onTextPropertyWidgetsChanged()));
  }
  QObject::connect(d->TextBackgroundColorPickerButton, SIGNAL(colorChanged(QColor)), this,
    SLOT(onTextPropertyWidgetsChanged()));
  QObject::connect(d->TextBackgroundOpacitySlider, SIGNAL(valueChanged(double)), this,
    SLOT(onTextPropertyWidgetsChanged()));

  // Filled here only if the form brought no entries of its own. The loop includes the maximum
  // type.
  if (d->glyphTypeComboBox->count() == 0)
  {
    for (int type = vtkKSDLMarkupsDisplayNode::GetMinimumGlyphType();
         type <= vtkKSDLMarkupsDisplayNode::GetMaximumGlyphType(); ++type)
    {
      const QString name = vtkKSDLMarkupsDisplayNode::GetGlyphTypeAsString(type);
      // The name serves as both text and data: the handler receives the text and passes it to
      // SetGlyphTypeFromString, while the refresh looks the entry up by its data.
      d->glyphTypeComboBox->addItem(name, name);
    }
  }
  // A combo box selects its first entry by itself when it is filled, so index 0 is taken to mean
  // that nothing has been chosen yet, and the default glyph of the node class is selected instead.
  if (d->glyphTypeComboBox->currentIndex() == 0)
  {
    vtkNew<vtkKSDLMarkupsDisplayNode> defaults;
    const int index = d->glyphTypeComboBox->findData(QString(defaults->GetGlyphTypeAsString()));
    // If no entry carries the default name as data, the position is derived from the type number,
    // counting types from one: type 3 would select index 2.
    d->glyphTypeComboBox->setCurrentIndex(index >= 0 ? index : defaults->GetGlyphType() - 1);
  }
  // The form's connections act only when a button is toggled, so the initial visibility of both
  // slider pairs has to be set from the buttons' current state.
  d->glyphSizeSliderWidget->setVisible(d->glyphSizeIsAbsoluteButton->isChecked());
  d->glyphScaleSliderWidget->setVisible(!d->glyphSizeIsAbsoluteButton->isChecked());
  d->curveLineDiameterSliderWidget->setVisible(d->curveLineSizeIsAbsoluteButton->isChecked());
  d->curveLineThicknessSliderWidget->setVisible(!d->curveLineSizeIsAbsoluteButton->isChecked());

  // Signals of the nested scalars widget are passed on as this widget's own, so users of this
  // widget need not know about the nested one.
  QObject::connect(d->ScalarsDisplayWidget,
    SIGNAL(scalarRangeModeValueChanged(vtkKSDLDisplayNode::ScalarRangeFlagType)), this,
    SIGNAL(scalarRangeModeValueChanged(vtkKSDLDisplayNode::ScalarRangeFlagType)));
  QObject::connect(d->ScalarsDisplayWidget, SIGNAL(displayNodeChanged()), this, SIGNAL(displayNodeChanged()));
  // Stays disabled until a refresh finds a held node.
  this->setEnabled(false);
}

//-----------------------------------------------------------------------------
qKSDLMarkupsDisplayNodeWidget::~qKSDLMarkupsDisplayNodeWidget()
{
  // Letting go of the node removes its observer and runs a last refresh, which still works because
  // the private object is destroyed only after this body. The cast is required: a bare nullptr
  // would fit both the display node overload and the general node overload.
  this->setKSDLMarkupsDisplayNode(static_cast<vtkKSDLMarkupsDisplayNode*>(nullptr));
}

//-----------------------------------------------------------------------------
vtkKSDLMarkupsDisplayNode* qKSDLMarkupsDisplayNodeWidget::ksdlMarkupsDisplayNode()
{
  Q_D(qKSDLMarkupsDisplayNodeWidget);
  return d->MarkupsDisplayNode;
}

// Like the four getters that follow, this reads the control and not the node. After a refresh
// without a node it returns false, while the others return the defaults of the node class.
bool qKSDLMarkupsDisplayNodeWidget::visibility() const
{
  Q_D(const qKSDLMarkupsDisplayNodeWidget);
  return d->VisibilityCheckBox->isChecked();
}

bool qKSDLMarkupsDisplayNodeWidget::glyphSizeIsAbsolute() const
{
  Q_D(const qKSDLMarkupsDisplayNodeWidget);
  return d->glyphSizeIsAbsoluteButton->isChecked();
}

bool qKSDLMarkupsDisplayNodeWidget::curveLineSizeIsAbsolute() const
{
  Q_D(const qKSDLMarkupsDisplayNodeWidget);
  return d->curveLineSizeIsAbsoluteButton->isChecked();
}

bool qKSDLMarkupsDisplayNodeWidget::propertiesLabelVisibility() const
{
  Q_D(const qKSDLMarkupsDisplayNodeWidget);
  return d->PropertiesLabelVisibilityCheckBox->isChecked();
}

bool qKSDLMarkupsDisplayNodeWidget::pointLabelsVisibility() const
{
  Q_D(const qKSDLMarkupsDisplayNodeWidget);
  return d->PointLabelsVisibilityCheckBox->isChecked();
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsDisplayNodeWidget::setKSDLMarkupsDisplayNode(vtkKSDLMarkupsDisplayNode* node)
{
  Q_D(qKSDLMarkupsDisplayNodeWidget);
  // Setting the held node again, or null when none is held, does nothing: no reconnection, no
  // refresh and no displayNodeChanged signal.
  if (node == d->MarkupsDisplayNode)
  {
    return;
  }
  // Must run before the member is overwritten, because it needs the old node to remove its
  // observer. From then on, each ModifiedEvent of the new node refreshes the widget.
  this->qvtkReconnect(d->MarkupsDisplayNode, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->MarkupsDisplayNode = node;
  // The child widgets receive the node before the refresh, since the refresh ends by asking the
  // scalars widget to update itself.
  d->ScalarsDisplayWidget->setKSDLDisplayNode(static_cast<vtkKSDLDisplayNode*>(node));
  d->InteractionHandleWidget->setKSDLDisplayNode(node);
  this->updateWidgetFromKSDL();
}

// Accepts a node of any class, for example from a signal that carries the base type. A node that
// is not a markups display node counts as null and clears the widget rather than leaving the
// previous node in place.
void qKSDLMarkupsDisplayNodeWidget::setKSDLMarkupsDisplayNode(vtkKSDLNode* node)
{
  this->setKSDLMarkupsDisplayNode(
    node && node->IsA("vtkKSDLMarkupsDisplayNode") ? static_cast<vtkKSDLMarkupsDisplayNode*>(node) : nullptr);
}

// Shows the node's display node. A null node, a node without a display node, or one with a display
// node of another class clears the widget.
void qKSDLMarkupsDisplayNodeWidget::setKSDLMarkupsNode(vtkKSDLMarkupsNode* node)
{
  vtkKSDLDisplayNode* display = node ? node->GetDisplayNode() : nullptr;
  this->setKSDLMarkupsDisplayNode(
    display && display->IsA("vtkKSDLMarkupsDisplayNode") ? static_cast<vtkKSDLMarkupsDisplayNode*>(display) : nullptr);
}

// The IsA test comes before the cast because static_cast does not check the class; other nodes are
// passed on as null.
void qKSDLMarkupsDisplayNodeWidget::setKSDLMarkupsNode(vtkKSDLNode* node)
{
  this->setKSDLMarkupsNode(node && node->IsA("vtkKSDLMarkupsNode") ? static_cast<vtkKSDLMarkupsNode*>(node) : nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsDisplayNodeWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLMarkupsDisplayNodeWidget);
  vtkKSDLMarkupsDisplayNode* held = d->MarkupsDisplayNode;
  this->setEnabled(held != nullptr);
  // These two child widgets are not among the blocked controls. They receive the held node itself,
  // null included, and not the default node used further down.
  d->DisplayNodeViewComboBox->setKSDLDisplayNode(static_cast<vtkKSDLDisplayNode*>(held));
  d->pointFiducialProjectionWidget->setKSDLMarkupsDisplayNode(held);

  // Showing the node does not change it: every control is set with its
  // signals blocked, so that values the controls round (percent sliders,
  // 8-bit colours) are not written back.
  const QList<QObject*> controls = d->controls();
  // blockSignals returns the previous state, which is kept at the same position as its control. A
  // control that a caller had already blocked therefore stays blocked after the refresh.
  QList<bool> blocked;
  for (QObject* control : controls)
  {
    blocked << control->blockSignals(true);
  }
  // Reads the held node and not the defaults, so visibility shows as unchecked when there is no
  // node.
  d->VisibilityCheckBox->setChecked(held && held->GetVisibility());
  // Without a node the controls show the class defaults.
  vtkSmartPointer<vtkKSDLMarkupsDisplayNode> source = held;
  // A temporary node supplies the default values, so the code below needs no null tests on source.
  // The smart pointer releases it on return and also keeps a held node alive during the refresh.
  if (!source)
  {
    source = vtkSmartPointer<vtkKSDLMarkupsDisplayNode>::New();
  }
  const double* selected = source->GetSelectedColor();
  d->selectedColorPickerButton->setColor(QColor::fromRgbF(selected[0], selected[1], selected[2], 1.0));
  const double* unselected = source->GetColor();
  d->unselectedColorPickerButton->setColor(QColor::fromRgbF(unselected[0], unselected[1], unselected[2], 1.0));
  const double* active = source->GetActiveColor();
  d->activeColorPickerButton->setColor(QColor::fromRgbF(active[0], active[1], active[2], 1.0));
  d->opacitySliderWidget->setValue(source->GetOpacity());
  const int glyphIndex = d->glyphTypeComboBox->findData(QString(source->GetGlyphTypeAsString()));
  // A glyph name missing from the list leaves the current selection as it is.
  if (glyphIndex >= 0)
  {
    d->glyphTypeComboBox->setCurrentIndex(glyphIndex);
  }
  // The absolute buttons swap their sliders through the form's connections,
  // which blocking does not stop: set by hand.
  d->glyphSizeIsAbsoluteButton->setChecked(!source->GetUseGlyphScale());
  d->glyphScaleSliderWidget->setVisible(source->GetUseGlyphScale());
  d->glyphSizeSliderWidget->setVisible(!source->GetUseGlyphScale());
  // The range has to grow before the value is set, because a slider limits its value to its range.
  // With a maximum of 10 and a scale of 15, the maximum becomes 15 and then 15 is shown; in the
  // other order the slider would stop at 10. The maximum is not lowered again for later nodes. The
  // size, thickness, diameter and text scale sliders follow the same pattern.
  if (source->GetGlyphScale() > d->glyphScaleSliderWidget->maximum())
  {
    d->glyphScaleSliderWidget->setMaximum(source->GetGlyphScale());
  }
  d->glyphScaleSliderWidget->setValue(source->GetGlyphScale());
  if (source->GetGlyphSize() > d->glyphSizeSliderWidget->maximum())
  {
    d->glyphSizeSliderWidget->setMaximum(source->GetGlyphSize());
  }
  d->glyphSizeSliderWidget->setValue(source->GetGlyphSize());
  d->glyphSizeSliderWidget->setKSDLScene(source->GetScene());
  // Diameter mode corresponds to the checked button. Any other mode is shown as thickness, the
  // relative size.
  const bool diameter = source->GetCurveLineSizeMode() == vtkKSDLMarkupsDisplayNode::UseLineDiameter;
  d->curveLineSizeIsAbsoluteButton->setChecked(diameter);
  d->curveLineThicknessSliderWidget->setVisible(!diameter);
  d->curveLineDiameterSliderWidget->setVisible(diameter);
  // The node stores a fraction and the slider shows percent: 0.2 becomes 20 here, and
  // onCurveLineThicknessSliderWidgetChanged turns 20 back into 0.2. Both factors have to change
  // together.
  const double percent = source->GetLineThickness() * 100.0;
  if (percent > d->curveLineThicknessSliderWidget->maximum())
  {
    d->curveLineThicknessSliderWidget->setMaximum(percent);
  }
  d->curveLineThicknessSliderWidget->setValue(percent);
  if (source->GetLineDiameter() > d->curveLineDiameterSliderWidget->maximum())
  {
    d->curveLineDiameterSliderWidget->setMaximum(source->GetLineDiameter());
  }
  d->curveLineDiameterSliderWidget->setValue(source->GetLineDiameter());
  vtkKSDLDisplayableNode* displayable = source->GetDisplayableNode();
  // The line size controls are disabled only for fiducial nodes. They stay enabled when the
  // displayable node is unknown, as with the default node.
  const bool lines = !displayable || !displayable->IsA("vtkKSDLMarkupsFiducialNode");
  d->curveLineSizeIsAbsoluteButton->setEnabled(lines);
  d->curveLineDiameterSliderWidget->setEnabled(lines);
  d->curveLineThicknessSliderWidget->setEnabled(lines);
  d->curveLineDiameterSliderWidget->setKSDLScene(source->GetScene());
  d->PropertiesLabelVisibilityCheckBox->setChecked(source->GetPropertiesLabelVisibility());
  d->PointLabelsVisibilityCheckBox->setChecked(source->GetPointLabelsVisibility());
  if (source->GetTextScale() > d->textScaleSliderWidget->maximum())
  {
    d->textScaleSliderWidget->setMaximum(source->GetTextScale());
  }
  d->textScaleSliderWidget->setValue(source->GetTextScale());
  d->FillVisibilityCheckBox->setChecked(source->GetFillVisibility());
  d->OutlineVisibilityCheckBox->setChecked(source->GetOutlineVisibility());
  d->FillOpacitySliderWidget->setValue(source->GetFillOpacity());
  d->OutlineOpacitySliderWidget->setValue(source->GetOutlineOpacity());
  d->OccludedVisibilityCheckBox->setChecked(source->GetOccludedVisibility());
  // Looks the entry up by the enum value stored in the constructor. A mode without an entry gives
  // -1, which clears the selection.
  d->SnapModeComboBox->setCurrentIndex(d->SnapModeComboBox->findData(source->GetSnapMode()));
  d->OccludedOpacitySliderWidget->setValue(source->GetOccludedOpacity());

  vtkTextProperty* text = source->GetTextProperty();
  const char* family = text->GetFontFamilyAsString();
  // Numbers follow the family table of onTextPropertyWidgetsChanged, with 3 for a null or
  // unrecognised name. Only 0 to 2 have entries in the combo box, so for 3 and 4 findData returns
  // -1 and no family is shown as selected.
  int familyIndex = 3;
  if (family)
  {
    familyIndex = !std::strcmp(family, "Arial")     ? 0
                  : !std::strcmp(family, "Courier") ? 1
                  : !std::strcmp(family, "Times")   ? 2
                  : !std::strcmp(family, "File")    ? 4
                                                    : 3;
  }
  d->TextFontFamilyComboBox->setCurrentIndex(d->TextFontFamilyComboBox->findData(familyIndex));
  d->TextBoldCheckBox->setChecked(text->GetBold());
  d->TextItalicCheckBox->setChecked(text->GetItalic());
  d->TextShadowCheckBox->setChecked(text->GetShadow());
  d->TextBackgroundOpacitySlider->setValue(text->GetBackgroundOpacity());
  const double* background = text->GetBackgroundColor();
  d->TextBackgroundColorPickerButton->setColor(QColor::fromRgbF(background[0], background[1], background[2], 1.0));

  // Direction markers are offered only for a held node that displays a line or a curve, so the
  // group is hidden when there is no node.
  d->LineDirectionMarkersCollapsibleGroupBox->setVisible(
    held && displayable && (displayable->IsA("vtkKSDLMarkupsLineNode") || displayable->IsA("vtkKSDLMarkupsCurveNode")));
  d->LineDirectionVisibilityCheckBox->setChecked(source->GetLineDirectionVisibility());
  d->LineDirectionVisibility3DCheckBox->setChecked(source->GetLineDirectionVisibility3D());
  d->LineDirectionVisibility2DCheckBox->setChecked(source->GetLineDirectionVisibility2D());
  // Marker scale and spacing are fractions in the node and percent in the sliders, like the line
  // thickness: 1.5 is shown as 150, and the handlers multiply by 0.01.
  d->LineDirectionMarkerScaleSliderWidget->setValue(source->GetLineDirectionMarkerScale() * 100.0);
  d->LineDirectionMarkerSpacingScaleSliderWidget->setValue(source->GetLineDirectionMarkerSpacingScale() * 100.0);
  // The node stores "forward" and the box shows "reversed", so the value is negated here and again
  // in setLineDirectionMarkerReversed.
  d->LineDirectionMarkerReversedCheckBox->setChecked(!source->GetLineDirectionMarkerForward());
  d->LineSliceIntersectionPointVisibilityCheckBox->setChecked(source->GetLineSliceIntersectionPointVisibility());
  // Restored only after the last control is set. The list was copied at the start, so both lists
  // still match by index.
  for (int i = 0; i < controls.size(); ++i)
  {
    controls[i]->blockSignals(blocked[i]);
  }
  // The slot is called by name through the meta-object system, which also reaches slots that are
  // not public. It runs at every refresh, so the scalars widget follows changes of the node and
  // not only a change to another node.
  QMetaObject::invokeMethod(d->ScalarsDisplayWidget, "updateWidgetFromKSDL");
  // Sent after every refresh, whether the node was replaced, modified or cleared. It is not
  // affected by the blocking above, which covers the controls but not this widget.
  emit displayNodeChanged();
}

//-----------------------------------------------------------------------------
vtkKSDLSelectionNode* qKSDLMarkupsDisplayNodeWidget::getSelectionNode(vtkKSDLScene* scene)
{
  // Looks up the scene's single selection node by its fixed ID. Returns null without a scene,
  // without such a node, or if the node has another class.
  return scene ? vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton")) : nullptr;
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsDisplayNodeWidget::setMaximumMarkupsScale(double maxScale)
{
  Q_D(qKSDLMarkupsDisplayNodeWidget);
  // The limit can only be raised: with a maximum of 10, a call with 5 changes nothing and a call
  // with 20 sets 20. This keeps values already shown from being cut down by a smaller limit.
  if (maxScale > d->glyphScaleSliderWidget->maximum())
  {
    d->glyphScaleSliderWidget->setMaximum(maxScale);
  }
  if (maxScale > d->textScaleSliderWidget->maximum())
  {
    d->textScaleSliderWidget->setMaximum(maxScale);
  }
}

// The counterpart of setMaximumMarkupsScale for the absolute glyph size, also raising the limit
// only. The line diameter slider is not affected.
void qKSDLMarkupsDisplayNodeWidget::setMaximumMarkupsSize(double maxSize)
{
  Q_D(qKSDLMarkupsDisplayNodeWidget);
  if (maxSize > d->glyphSizeSliderWidget->maximum())
  {
    d->glyphSizeSliderWidget->setMaximum(maxSize);
  }
}

//-----------------------------------------------------------------------------
// Control handlers: each writes one property of the held node.
#define MARKUPS_DISPLAY_HANDLER(signature, statement)        \
  void qKSDLMarkupsDisplayNodeWidget::signature              \
  {                                                          \
    Q_D(qKSDLMarkupsDisplayNodeWidget);                      \
    vtkKSDLMarkupsDisplayNode* node = d->MarkupsDisplayNode; \
    if (!node)                                               \
    {                                                        \
      return;                                                \
    }                                                        \
    statement;                                               \
  }

// Each use below defines one slot. The statement may use node, known not to be null, as well as d
// and the slot's argument. Commas in the statement must stand inside parentheses, since braces do
// not stop the preprocessor from splitting arguments there. When a write makes the node send
// ModifiedEvent, the widget refreshes with blocked signals, so the handler is not entered again.
// Values are converted back from the form shown: a thickness of 35 percent is stored as 0.35, and
// a checked absolute size button means that glyph scale is not used.
MARKUPS_DISPLAY_HANDLER(setVisibility(bool visible), node->SetVisibility(visible ? 1 : 0))
MARKUPS_DISPLAY_HANDLER(onOpacitySliderWidgetChanged(double value), node->SetOpacity(value))
MARKUPS_DISPLAY_HANDLER(onSelectedColorPickerButtonChanged(QColor c),
  node->SetSelectedColor(c.redF(), c.greenF(), c.blueF()))
MARKUPS_DISPLAY_HANDLER(onUnselectedColorPickerButtonChanged(QColor c), node->SetColor(c.redF(), c.greenF(), c.blueF()))
MARKUPS_DISPLAY_HANDLER(onActiveColorPickerButtonChanged(QColor c),
  node->SetActiveColor(c.redF(), c.greenF(), c.blueF()))
MARKUPS_DISPLAY_HANDLER(
  onGlyphTypeComboBoxChanged(QString value),
  if (!value.isEmpty()) { node->SetGlyphTypeFromString(value.toUtf8().constData()); })
MARKUPS_DISPLAY_HANDLER(setGlyphSizeIsAbsolute(bool absolute), node->SetUseGlyphScale(!absolute))
MARKUPS_DISPLAY_HANDLER(onGlyphScaleSliderWidgetChanged(double value), node->SetGlyphScale(value))
MARKUPS_DISPLAY_HANDLER(onGlyphSizeSliderWidgetChanged(double value), node->SetGlyphSize(value))
MARKUPS_DISPLAY_HANDLER(setCurveLineSizeIsAbsolute(bool absolute),
  node->SetCurveLineSizeMode(
    absolute ? vtkKSDLMarkupsDisplayNode::UseLineDiameter : vtkKSDLMarkupsDisplayNode::UseLineThickness))
MARKUPS_DISPLAY_HANDLER(onCurveLineThicknessSliderWidgetChanged(double percentValue),
  node->SetLineThickness(percentValue * 0.01))
MARKUPS_DISPLAY_HANDLER(onCurveLineDiameterSliderWidgetChanged(double value), node->SetLineDiameter(value))
MARKUPS_DISPLAY_HANDLER(setPropertiesLabelVisibility(bool visible), node->SetPropertiesLabelVisibility(visible))
MARKUPS_DISPLAY_HANDLER(setPointLabelsVisibility(bool visible), node->SetPointLabelsVisibility(visible))
MARKUPS_DISPLAY_HANDLER(onTextScaleSliderWidgetChanged(double value), node->SetTextScale(value))
MARKUPS_DISPLAY_HANDLER(setFillVisibility(bool visible), node->SetFillVisibility(visible))
MARKUPS_DISPLAY_HANDLER(setOutlineVisibility(bool visible), node->SetOutlineVisibility(visible))
MARKUPS_DISPLAY_HANDLER(onFillOpacitySliderWidgetChanged(double opacity), node->SetFillOpacity(opacity))
MARKUPS_DISPLAY_HANDLER(onOutlineOpacitySliderWidgetChanged(double opacity), node->SetOutlineOpacity(opacity))
MARKUPS_DISPLAY_HANDLER(onSnapModeWidgetChanged(), node->SetSnapMode(d->SnapModeComboBox->currentData().toInt()))
MARKUPS_DISPLAY_HANDLER(setOccludedVisibility(bool visible), node->SetOccludedVisibility(visible))
MARKUPS_DISPLAY_HANDLER(setOccludedOpacity(double opacity), node->SetOccludedOpacity(opacity))
MARKUPS_DISPLAY_HANDLER(setLineDirectionVisibility(bool visible), node->SetLineDirectionVisibility(visible))
MARKUPS_DISPLAY_HANDLER(setLineDirectionVisibility3D(bool visible), node->SetLineDirectionVisibility3D(visible))
MARKUPS_DISPLAY_HANDLER(setLineDirectionVisibility2D(bool visible), node->SetLineDirectionVisibility2D(visible))
MARKUPS_DISPLAY_HANDLER(onLineDirectionMarkerScaleChanged(double value),
  node->SetLineDirectionMarkerScale(value * 0.01))
MARKUPS_DISPLAY_HANDLER(onLineDirectionMarkerSpacingScaleChanged(double value),
  node->SetLineDirectionMarkerSpacingScale(value * 0.01))
MARKUPS_DISPLAY_HANDLER(setLineDirectionMarkerReversed(bool reversed), node->SetLineDirectionMarkerForward(!reversed))
MARKUPS_DISPLAY_HANDLER(setLineSliceIntersectionPointVisibility(bool visible),
  node->SetLineSliceIntersectionPointVisibility(visible))
MARKUPS_DISPLAY_HANDLER(onInteractionCheckBoxChanged(int state), node->SetInteractionHandlesVisibility(state != 0))

//-----------------------------------------------------------------------------
void qKSDLMarkupsDisplayNodeWidget::onTextPropertyWidgetsChanged()
{
  Q_D(qKSDLMarkupsDisplayNodeWidget);
  vtkKSDLMarkupsDisplayNode* node = d->MarkupsDisplayNode;
  if (!node)
  {
    return;
  }
  // The stored item data is used rather than the position in the box. With no entry selected, the
  // index is 0.
  const int font =
    d->TextFontFamilyComboBox->currentIndex() >= 0 ? d->TextFontFamilyComboBox->currentData().toInt() : 0;
  const char* const families[] = { "Arial", "Courier", "Times", "Unknown", "File" };
  // The range test keeps the table access within its five entries; any other number gives
  // "Unknown".
  const char* family = font >= 0 && font <= 4 ? families[font] : "Unknown";
  const QColor background = d->TextBackgroundColorPickerButton->color();
  // Groups the changes so that the node reports them together at EndModify. A refresh in between
  // would reload controls that have not been read yet, for example resetting the bold box to the
  // node's old value before the line below reads it.
  int wasModifying = node->StartModify();
  vtkTextProperty* text = node->GetTextProperty();
  text->SetFontFamilyAsString(family);
  text->SetBold(d->TextBoldCheckBox->isChecked());
  text->SetItalic(d->TextItalicCheckBox->isChecked());
  text->SetShadow(d->TextShadowCheckBox->isChecked());
  text->SetBackgroundOpacity(d->TextBackgroundOpacitySlider->value());
  text->SetBackgroundColor(background.redF(), background.greenF(), background.blueF());
  // Handing back the saved state lets this block nest inside a caller's own StartModify, in which
  // case the outer EndModify completes the change.
  node->EndModify(wasModifying);
}
