/*
 * Shows the display settings of one transform in a set of controls and writes the user's changes
 * back. Data runs in a circle: a control's signal calls a slot that sets a value on the display
 * node, the node's ModifiedEvent calls updateWidgetFromDisplayNode, and that sets the controls
 * again. The circle ends because Qt controls send no change signal for a value they already show,
 * or because their signals are blocked. Without a display node the widget is disabled and its
 * setters do nothing. The colour chart edits a working function, which is compared with the node's
 * map before one replaces the other.
 */
#include "qKSDLTransformDisplayNodeWidget.h"
#include "ui_qKSDLTransformDisplayNodeWidget.h"

#include <qKSDLNodeComboBox.h>
#include <qKSDLRangeWidget.h>
#include <qKSDLSliderWidget.h>

#include <ctkCheckBox.h>
#include <ctkCollapsibleButton.h>
#include <ctkCollapsibleGroupBox.h>
#include <ctkComboBox.h>
#include <ctkSliderWidget.h>
#include <ctkVTKScalarsToColorsView.h>
#include <ctkVTKScalarsToColorsWidget.h>

#include <vtkKSDLProceduralColorNode.h>
#include <vtkKSDLTransformDisplayNode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkColorTransferFunction.h>
#include <vtkCommand.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

//-----------------------------------------------------------------------------
class qKSDLTransformDisplayNodeWidgetPrivate : public Ui_qKSDLTransformDisplayNodeWidget
{
  Q_DECLARE_PUBLIC(qKSDLTransformDisplayNodeWidget);

public:
  // Keeps only the back pointer. The controls are built later by setupUi, called from the body of
  // the public constructor when the base widget and d_ptr are ready.
  qKSDLTransformDisplayNodeWidgetPrivate(qKSDLTransformDisplayNodeWidget& object)
    : q_ptr(&object)
  {
  }
  // Hides the generated setupUi of the base class, which therefore has to be called with its class
  // name in front.
  void setupUi();
  void setupInteractionUi();
  void setRowVisible(QWidget* control, bool visible);

  qKSDLTransformDisplayNodeWidget* const q_ptr;
  // Weak, so the widget does not keep the node alive. When the node is deleted this turns null,
  // and the slots that test it return early.
  vtkWeakPointer<vtkKSDLTransformDisplayNode> DisplayNode;
  // The function the colour chart works on. It is filled from the node's colour map by DeepCopy
  // and handed to the node in onColorModifiedEvent. The object stays the same for the widget's
  // lifetime, because the chart and the event connections are attached to it.
  vtkSmartPointer<vtkColorTransferFunction> ColorTransferFunction;
  /// The label of each row of the advanced forms: it follows the control's
  /// visibility.
  QMap<QWidget*, QLabel*> RowLabels;
  // Created with the widget as its Qt parent, which deletes it.
  QRegularExpressionValidator* ContourLevelsValidator = nullptr;

  // [kind: translate, rotate, scale][component: X, Y, Z, view plane]
  QCheckBox* Components3D[3][4] = {};
  // Both tables use the same first index as the arrays in setupInteractionUi, the two frame
  // refreshes and the three component slots: 0 translate, 1 rotate, 2 scale. A change of order has
  // to be made in all of them.
  QCheckBox* ComponentsSlice[3][4] = {};
};

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidgetPrivate::setRowVisible(QWidget* control, bool visible)
{
  control->setVisible(visible);
  // value gives null for a control without an entry and for one whose label was not a QLabel; then
  // only the control itself changes.
  if (QLabel* label = this->RowLabels.value(control))
  {
    label->setVisible(visible);
  }
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidgetPrivate::setupInteractionUi()
{
  // Must run after the generated setupUi, because it reads the check box pointers which that call
  // fills in.
  Q_Q(qKSDLTransformDisplayNodeWidget);
  // The component check boxes of the two frames, by handle kind and
  // component (X, Y, Z, view plane).
  QCheckBox* const components3D[3][4] = { { this->translateX3DCheckBox, this->translateY3DCheckBox,
                                            this->translateZ3DCheckBox, this->translateViewPlane3DCheckBox },
    { this->rotateX3DCheckBox, this->rotateY3DCheckBox, this->rotateZ3DCheckBox, this->rotateViewPlane3DCheckBox },
    { this->scaleX3DCheckBox, this->scaleY3DCheckBox, this->scaleZ3DCheckBox, this->scaleViewPlane3DCheckBox } };
  QCheckBox* const componentsSlice[3][4] = { { this->translateXSliceCheckBox, this->translateYSliceCheckBox,
                                               this->translateZSliceCheckBox, this->translateViewPlaneSliceCheckBox },
    { this->rotateXSliceCheckBox, this->rotateYSliceCheckBox, this->rotateZSliceCheckBox,
      this->rotateViewPlaneSliceCheckBox },
    { this->scaleXSliceCheckBox, this->scaleYSliceCheckBox, this->scaleZSliceCheckBox,
      this->scaleViewPlaneSliceCheckBox } };
  for (int k = 0; k < 3; ++k)
  {
    for (int c = 0; c < 4; ++c)
    {
      // Built-in arrays cannot be assigned as a whole, so the members are filled one box at a
      // time.
      this->Components3D[k][c] = components3D[k][c];
      this->ComponentsSlice[k][c] = componentsSlice[k][c];
    }
  }
  // The advanced options are shown on demand.
  this->InteractiveAdvancedOptions3DFrame->setVisible(false);
  // toggled is sent only when the button changes, so the hidden starting state of both frames has
  // to be set directly.
  this->InteractiveAdvancedOptionsSliceFrame->setVisible(false);
  QObject::connect(this->ShowInteractionAdvancedOptionsButton, SIGNAL(toggled(bool)),
    this->InteractiveAdvancedOptions3DFrame, SLOT(setVisible(bool)));
  QObject::connect(this->ShowInteractionAdvancedOptionsButton, SIGNAL(toggled(bool)),
    this->InteractiveAdvancedOptionsSliceFrame, SLOT(setVisible(bool)));

  // toggled is also sent when code calls setChecked. A refresh therefore blocks the signals of
  // these boxes, so that showing the node's state does not write it back.
  QObject::connect(this->InteractionVisibleCheckBox, SIGNAL(toggled(bool)), q, SLOT(setEditorVisibility(bool)));
  QObject::connect(this->InteractionVisible3dCheckBox, SIGNAL(toggled(bool)), q, SLOT(setEditorVisibility3d(bool)));
  QObject::connect(this->InteractionVisible2dCheckBox, SIGNAL(toggled(bool)), q, SLOT(setEditorVisibility2d(bool)));
  QObject::connect(this->InteractiveTranslation3DCheckBox, SIGNAL(toggled(bool)), q,
    SLOT(setEditorTranslationEnabled(bool)));
  QObject::connect(this->InteractiveRotation3DCheckBox, SIGNAL(toggled(bool)), q, SLOT(setEditorRotationEnabled(bool)));
  QObject::connect(this->InteractiveScaling3DCheckBox, SIGNAL(toggled(bool)), q, SLOT(setEditorScalingEnabled(bool)));
  QObject::connect(this->InteractiveTranslationSliceCheckBox, SIGNAL(toggled(bool)), q,
    SLOT(setEditorTranslationSliceEnabled(bool)));
  QObject::connect(this->InteractiveRotationSliceCheckBox, SIGNAL(toggled(bool)), q,
    SLOT(setEditorRotationSliceEnabled(bool)));
  QObject::connect(this->InteractiveScalingSliceCheckBox, SIGNAL(toggled(bool)), q,
    SLOT(setEditorScalingSliceEnabled(bool)));
  // Indexed by handle kind in the order of the component tables. SLOT makes a string, so a
  // misspelt slot name is reported only at run time, when connect fails.
  const char* componentSlots[3] = { SLOT(updateTranslationComponentVisibility()),
    SLOT(updateRotationComponentVisibility()), SLOT(updateScalingComponentVisibility()) };
  for (int k = 0; k < 3; ++k)
  {
    for (int c = 0; c < 4; ++c)
    {
      // clicked comes from a click and not from setChecked, so filling the boxes from the node
      // never reaches these slots. Both frames share one slot for each kind, because the slot
      // writes the 3D and the slice block together.
      QObject::connect(this->Components3D[k][c], SIGNAL(clicked()), q, componentSlots[k]);
      QObject::connect(this->ComponentsSlice[k][c], SIGNAL(clicked()), q, componentSlots[k]);
    }
  }
  // Qt drops the value of the signal here, as the slot takes none; it reads the slider itself.
  QObject::connect(this->interactionHandleScaleSlider, SIGNAL(valueChanged(double)), q,
    SLOT(updateInteractionHandleScale()));
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidgetPrivate::setupUi()
{
  // The order matters: the generated code creates the controls, and the label table, validator,
  // chart and connections below all use them. All of it is in place before the constructor makes
  // the first refresh.
  Q_Q(qKSDLTransformDisplayNodeWidget);
  this->Ui_qKSDLTransformDisplayNodeWidget::setupUi(q);
  this->setupInteractionUi();

  for (QFormLayout* form :
    { this->AdvancedParametersLayout, this->GlyphSourceOptions2DLayout, this->GlyphSourceOptions3DLayout })
  {
    // Collects the label beside each field, so that setRowVisible can hide both. Hiding only the
    // field would leave its label standing alone in the form.
    for (int row = 0; row < form->rowCount(); ++row)
    {
      QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
      QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
      // A row without a label, or one whose field is a layout and not a widget, gets no entry.
      if (label && field && field->widget())
      {
        // For a label item that is not a QLabel the cast stores null, which setRowVisible treats
        // like a missing entry.
        this->RowLabels[field->widget()] = qobject_cast<QLabel*>(label->widget());
      }
    }
  }
  // These sliders need the scene themselves. For the glyph spacing it also decides whether the
  // slider can be used: the refresh keeps it disabled while it has no scene.
  for (qKSDLSliderWidget* slider : { this->GlyphSpacingMm, this->GlyphDiameterMm, this->GridSpacingMm,
         this->GridLineDiameterMm, this->GridResolutionMm, this->ContourResolutionMm })
  {
    QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), slider, SLOT(setKSDLScene(vtkKSDLScene*)));
  }
  // Numbers separated by single blanks; the decimal point is a point, not
  // any character (an unescaped one let "1x5" through).
  this->ContourLevelsValidator =
    new QRegularExpressionValidator(QRegularExpression("^(([0-9]+(\\.[0-9]+)?)[ ]?)*([0-9]+(\\.[0-9]+)?)[ ]?$"), q);
  // In "1 2 " the repeated group takes "1 ", the last number takes "2" and the final optional
  // blank takes the rest. The line edit applies the validator to typed input; text set from the
  // node by setText is not checked.
  this->ContourLevelsMm->setValidator(this->ContourLevelsValidator);

  // Both node selectors offer nodes of the widget's scene, so they follow each change of it.
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->RegionNodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->GlyphPointsNodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));

  // Colour chart: the working function, edited in place.
  this->ColorTransferFunction = vtkSmartPointer<vtkColorTransferFunction>::New();
  ctkVTKScalarsToColorsView* view = this->ColorMapWidget->view();
  // The first pair leaves the horizontal axis practically open, the second keeps values between 0
  // and 1.
  double validBounds[4] = { -1e299, 1e299, 0.0, 1.0 };
  view->setValidBounds(validBounds);
  // The plots are added without a function and are then given the working one, so the add has to
  // come first.
  view->addColorTransferFunction(nullptr, true);
  view->setColorTransferFunctionToPlots(this->ColorTransferFunction, true);
  // The array is filled with the view's current bounds, and only entries 2 and 3 are replaced, so
  // the other axes keep what the view reported.
  double chartBounds[8];
  view->chartBounds(chartBounds);
  chartBounds[2] = 0;
  chartBounds[3] = 100;
  view->setChartUserBounds(chartBounds);
  // The same array is used again for the plots, with 1 to 50 in place of the chart's 0 to 100.
  // These are starting values: colorUpdateRange sets new chart bounds once a colour map is loaded.
  chartBounds[2] = 1;
  chartBounds[3] = 50;
  view->setPlotsUserBounds(chartBounds);
  view->scheduleRender();

  QObject::connect(this->VisibleCheckBox, SIGNAL(toggled(bool)), q, SLOT(setVisibility(bool)));
  QObject::connect(this->Visible2dCheckBox, SIGNAL(toggled(bool)), q, SLOT(setVisibility2d(bool)));
  QObject::connect(this->Visible3dCheckBox, SIGNAL(toggled(bool)), q, SLOT(setVisibility3d(bool)));
  // Each button reports being checked and being unchecked. The mode slots act on true only, so a
  // switch from grid to contour is written by the contour button, and the grid button's false is
  // ignored.
  QObject::connect(this->GlyphToggle, SIGNAL(toggled(bool)), q, SLOT(setGlyphVisualizationMode(bool)));
  QObject::connect(this->GridToggle, SIGNAL(toggled(bool)), q, SLOT(setGridVisualizationMode(bool)));
  QObject::connect(this->ContourToggle, SIGNAL(toggled(bool)), q, SLOT(setContourVisualizationMode(bool)));
  QObject::connect(this->RegionNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SLOT(regionNodeChanged(vtkKSDLNode*)));
  QObject::connect(this->GlyphPointsNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SLOT(glyphPointsNodeChanged(vtkKSDLNode*)));
  QObject::connect(this->GlyphSpacingMm, SIGNAL(valueChanged(double)), q, SLOT(setGlyphSpacingMm(double)));
  QObject::connect(this->GlyphScalePercent, SIGNAL(valueChanged(double)), q, SLOT(setGlyphScalePercent(double)));
  // One signal carries both ends of the range, which lets the slot write them as one modification.
  QObject::connect(this->GlyphDisplayRangeMm, SIGNAL(valuesChanged(double, double)), q,
    SLOT(setGlyphDisplayRangeMm(double, double)));
  QObject::connect(this->GlyphTypeComboBox, SIGNAL(currentIndexChanged(int)), q, SLOT(setGlyphType(int)));
  QObject::connect(this->GlyphTipLengthPercent, SIGNAL(valueChanged(double)), q,
    SLOT(setGlyphTipLengthPercent(double)));
  QObject::connect(this->GlyphDiameterMm, SIGNAL(valueChanged(double)), q, SLOT(setGlyphDiameterMm(double)));
  QObject::connect(this->GlyphShaftDiameterPercent, SIGNAL(valueChanged(double)), q,
    SLOT(setGlyphShaftDiameterPercent(double)));
  // The slider delivers a double, and the slot cuts it to an integer before it reaches the node.
  QObject::connect(this->GlyphResolution, SIGNAL(valueChanged(double)), q, SLOT(setGlyphResolution(double)));
  QObject::connect(this->SliceIntersectionThicknessSpinBox, SIGNAL(valueChanged(int)), q,
    SLOT(setSliceIntersectionThickness(int)));
  QObject::connect(this->GlyphResolution2D, SIGNAL(valueChanged(double)), q, SLOT(setGlyphResolution2D(double)));
  QObject::connect(this->GlyphTipLengthPercent2D, SIGNAL(valueChanged(double)), q,
    SLOT(setGlyphTipLengthPercent2D(double)));
  QObject::connect(this->GridScalePercent, SIGNAL(valueChanged(double)), q, SLOT(setGridScalePercent(double)));
  QObject::connect(this->GridSpacingMm, SIGNAL(valueChanged(double)), q, SLOT(setGridSpacingMm(double)));
  QObject::connect(this->GridLineDiameterMm, SIGNAL(valueChanged(double)), q, SLOT(setGridLineDiameterMm(double)));
  QObject::connect(this->GridResolutionMm, SIGNAL(valueChanged(double)), q, SLOT(setGridResolutionMm(double)));
  QObject::connect(this->GridShowNonWarped, SIGNAL(toggled(bool)), q, SLOT(setGridShowNonWarped(bool)));
  // textChanged is sent for each edit, so the node follows while the user types. The refresh that
  // comes back must not rewrite the text in the middle of typing; see the comparison of levels in
  // updateWidgetFromDisplayNode.
  QObject::connect(this->ContourLevelsMm, SIGNAL(textChanged(QString)), q, SLOT(setContourLevelsMm(QString)));
  QObject::connect(this->ContourResolutionMm, SIGNAL(valueChanged(double)), q, SLOT(setContourResolutionMm(double)));
  QObject::connect(this->ContourOpacityPercent, SIGNAL(valueChanged(double)), q,
    SLOT(setContourOpacityPercent(double)));
}

//-----------------------------------------------------------------------------
qKSDLTransformDisplayNodeWidget::qKSDLTransformDisplayNodeWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLTransformDisplayNodeWidgetPrivate(*this))
{
  Q_D(qKSDLTransformDisplayNodeWidget);
  d->setupUi();
  // Queued, so the slot runs from the event loop after the chart has finished handling the event,
  // and not in the middle of it. The end of an interaction refits the chart's bounds.
  this->qvtkConnect(d->ColorTransferFunction, vtkCommand::EndInteractionEvent, this, SLOT(onColorInteractionEvent()),
    0.0, Qt::QueuedConnection);
  this->qvtkConnect(d->ColorTransferFunction, vtkCommand::EndEvent, this, SLOT(onColorInteractionEvent()), 0.0,
    Qt::QueuedConnection);
  // Each modification of the working function, by the chart or by DeepCopy in a refresh, leads
  // here. onColorModifiedEvent tells the two apart by comparing the function with the node's map.
  this->qvtkConnect(d->ColorTransferFunction, vtkCommand::ModifiedEvent, this, SLOT(onColorModifiedEvent()), 0.0,
    Qt::QueuedConnection);
  // No node is bound yet, so this first call only disables the widget.
  this->updateWidgetFromDisplayNode();
}

//-----------------------------------------------------------------------------
qKSDLTransformDisplayNodeWidget::~qKSDLTransformDisplayNodeWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLTransformDisplayNode* qKSDLTransformDisplayNodeWidget::ksdlTransformDisplayNode() const
{
  Q_D(const qKSDLTransformDisplayNodeWidget);
  // Null while nothing is bound, and also after the bound node has been deleted.
  return d->DisplayNode;
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::setKSDLTransformNode(vtkKSDLNode* node)
{
  // The class is checked before the cast, and null is caught before IsA is called. A node of
  // another class becomes null, which unbinds the widget instead of keeping the previous
  // transform.
  this->setKSDLTransformNode(
    node && node->IsA("vtkKSDLTransformNode") ? static_cast<vtkKSDLTransformNode*>(node) : nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::setKSDLTransformNode(vtkKSDLTransformNode* transformNode)
{
  Q_D(qKSDLTransformDisplayNodeWidget);
  // Works with the display node that GetDisplayNode returns. If there is none, or it is of another
  // class, the widget ends up unbound.
  vtkKSDLDisplayNode* first = transformNode ? transformNode->GetDisplayNode() : nullptr;
  vtkKSDLTransformDisplayNode* displayNode =
    first && first->IsA("vtkKSDLTransformDisplayNode") ? static_cast<vtkKSDLTransformDisplayNode*>(first) : nullptr;
  // Must come before DisplayNode is overwritten, as the old pointer is needed to drop its
  // connection. Otherwise changes of the previous node would still trigger refreshes.
  this->qvtkReconnect(d->DisplayNode, displayNode, vtkCommand::ModifiedEvent, this,
    SLOT(updateWidgetFromDisplayNode()));
  d->DisplayNode = displayNode;
  // Binding does not send a ModifiedEvent, so the controls are filled here. With a null node this
  // call disables the widget.
  this->updateWidgetFromDisplayNode();
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::updateWidgetFromDisplayNode()
{
  // Copies the whole state of the node into the controls and decides which rows are shown. It runs
  // on each ModifiedEvent of the node, including those caused by this widget's own setters, so it
  // must leave controls that already agree undisturbed.
  Q_D(qKSDLTransformDisplayNodeWidget);
  vtkKSDLTransformDisplayNode* node = d->DisplayNode;
  this->setEnabled(node != nullptr);
  // Without a node the controls keep their last values; being disabled, they cannot be edited.
  if (!node)
  {
    return;
  }
  // The signals are not blocked here. A box that changes calls its slot, which gives the node the
  // value just read from it.
  d->VisibleCheckBox->setChecked(node->GetVisibility() != 0);
  d->Visible2dCheckBox->setChecked(node->GetVisibility2D() != 0);
  d->Visible3dCheckBox->setChecked(node->GetVisibility3D() != 0);

  // Read once and kept in a local, so the buttons and the row visibility below are based on the
  // same mode even if a button's signal leads to a nested refresh.
  const int mode = node->GetVisualizationMode();
  d->GlyphToggle->setChecked(mode == vtkKSDLTransformDisplayNode::VIS_MODE_GLYPH);
  d->GridToggle->setChecked(mode == vtkKSDLTransformDisplayNode::VIS_MODE_GRID);
  d->ContourToggle->setChecked(mode == vtkKSDLTransformDisplayNode::VIS_MODE_CONTOUR);
  const bool glyph = mode == vtkKSDLTransformDisplayNode::VIS_MODE_GLYPH;
  const bool gridMode = mode == vtkKSDLTransformDisplayNode::VIS_MODE_GRID;
  const bool contour = mode == vtkKSDLTransformDisplayNode::VIS_MODE_CONTOUR;

  d->RegionNodeComboBox->setCurrentNode(node->GetRegionNode());
  d->SliceIntersectionThicknessSpinBox->setValue(node->GetSliceIntersectionThickness());

  const int type = node->GetGlyphType();
  const bool arrow = type == vtkKSDLTransformDisplayNode::GLYPH_TYPE_ARROW;
  const bool cone = type == vtkKSDLTransformDisplayNode::GLYPH_TYPE_CONE;
  const bool sphere = type == vtkKSDLTransformDisplayNode::GLYPH_TYPE_SPHERE;

  d->GlyphPointsNodeComboBox->setCurrentNode(node->GetGlyphPointsNode());
  d->setRowVisible(d->GlyphPointsNodeComboBox, glyph);
  d->GlyphSpacingMm->setValue(node->GetGlyphSpacingMm());
  // A glyph points node takes the spacing out of use but leaves its value, so it is there again
  // when the node is removed. The scene is tested as well, because without one the slider has to
  // stay disabled.
  d->GlyphSpacingMm->setEnabled(node->GetGlyphPointsNode() == nullptr && d->GlyphSpacingMm->ksdlScene());
  d->setRowVisible(d->GlyphSpacingMm, glyph);
  d->GlyphScalePercent->setValue(node->GetGlyphScalePercent());
  d->setRowVisible(d->GlyphScalePercent, glyph);
  {
    // Both ends at once: setting one end first would write a range the node
    // never had back into it.
    QSignalBlocker blocker(d->GlyphDisplayRangeMm);
    d->GlyphDisplayRangeMm->setValues(node->GetGlyphDisplayRangeMinMm(), node->GetGlyphDisplayRangeMaxMm());
  }
  d->setRowVisible(d->GlyphDisplayRangeMm, glyph);
  // The type is used directly as the index, and setGlyphType takes the index as the type. The
  // items of the combo box must therefore stay in the order of the glyph type values.
  d->GlyphTypeComboBox->setCurrentIndex(type);
  d->setRowVisible(d->GlyphTypeComboBox, glyph);

  // The rows inside the two option groups depend on the glyph type alone. In grid or contour mode
  // the hidden group keeps them out of sight, so an arrow row may be marked visible there and
  // still not be seen.
  d->GlyphSourceOptions2D->setVisible(glyph);
  d->GlyphTipLengthPercent2D->setValue(node->GetGlyphTipLengthPercent2D());
  d->setRowVisible(d->GlyphTipLengthPercent2D, arrow);
  d->GlyphResolution2D->setValue(node->GetGlyphResolution2D());
  // In the 2D group an arrow shows the tip length, a sphere the resolution, and a cone neither of
  // them.
  d->setRowVisible(d->GlyphResolution2D, sphere);

  d->GlyphSourceOptions3D->setVisible(glyph);
  d->GlyphDiameterMm->setValue(node->GetGlyphDiameterMm());
  d->setRowVisible(d->GlyphDiameterMm, arrow || cone);
  d->GlyphTipLengthPercent->setValue(node->GetGlyphTipLengthPercent());
  d->setRowVisible(d->GlyphTipLengthPercent, arrow);
  d->GlyphShaftDiameterPercent->setValue(node->GetGlyphShaftDiameterPercent());
  d->setRowVisible(d->GlyphShaftDiameterPercent, arrow);
  d->GlyphResolution->setValue(node->GetGlyphResolution());
  // Needed by all three glyph types, so it depends only on the 3D group around it.
  d->setRowVisible(d->GlyphResolution, true);

  d->GridScalePercent->setValue(node->GetGridScalePercent());
  d->setRowVisible(d->GridScalePercent, gridMode);
  d->GridSpacingMm->setValue(node->GetGridSpacingMm());
  d->setRowVisible(d->GridSpacingMm, gridMode);
  d->GridLineDiameterMm->setValue(node->GetGridLineDiameterMm());
  d->setRowVisible(d->GridLineDiameterMm, gridMode);
  d->GridResolutionMm->setValue(node->GetGridResolutionMm());
  d->setRowVisible(d->GridResolutionMm, gridMode);
  d->GridShowNonWarped->setChecked(node->GetGridShowNonWarped());
  d->setRowVisible(d->GridShowNonWarped, gridMode);

  d->ContourResolutionMm->setValue(node->GetContourResolutionMm());
  d->setRowVisible(d->ContourResolutionMm, contour);
  // The node holds 0 to 1 and the control shows percent: 0.35 becomes 35, and
  // setContourOpacityPercent multiplies by 0.01 on the way back.
  d->ContourOpacityPercent->setValue(node->GetContourOpacity() * 100.0);
  d->setRowVisible(d->ContourOpacityPercent, contour);
  // The levels are compared as numbers, not as text. While the user types "1 2 3 4 " the node
  // already holds 1, 2, 3, 4; replacing the text with the node's "1 2 3 4" would remove the blank
  // before the next number could be typed.
  const std::vector<double> typed =
    vtkKSDLTransformDisplayNode::ConvertContourLevelsFromString(d->ContourLevelsMm->text().toUtf8().constData());
  std::vector<double> levels;
  node->GetContourLevelsMm(levels);
  if (!vtkKSDLTransformDisplayNode::IsContourLevelEqual(typed, levels))
  {
    // Reached when the levels were changed elsewhere. setText sends textChanged, so the node is
    // given its own string back.
    d->ContourLevelsMm->setText(QString::fromLatin1(node->GetContourLevelsMmAsString().c_str()));
  }
  d->setRowVisible(d->ContourLevelsMm, contour);

  vtkColorTransferFunction* colorMap = node->GetColorMap();
  // The comparison keeps an edit made in the chart from being copied back onto itself. Without a
  // colour map in the node the chart stays as it is.
  if (colorMap && !vtkKSDLProceduralColorNode::IsColorMapEqual(colorMap, d->ColorTransferFunction))
  {
    // Copied into the existing object, since the chart and the event connections refer to it. The
    // copy modifies the function and so queues onColorModifiedEvent, which finds both maps equal
    // and writes nothing.
    d->ColorTransferFunction->DeepCopy(colorMap);
    this->colorUpdateRange();
  }

  {
    // Blocked so that these four controls only show the state. The blockers release the signals at
    // the end of the braces, before the two frames are refreshed.
    QSignalBlocker b1(d->InteractionVisibleCheckBox);
    QSignalBlocker b2(d->InteractionVisible3dCheckBox);
    QSignalBlocker b3(d->InteractionVisible2dCheckBox);
    QSignalBlocker b4(d->interactionHandleScaleSlider);
    d->InteractionVisibleCheckBox->setChecked(node->GetEditorVisibility());
    d->InteractionVisible3dCheckBox->setChecked(node->GetEditorVisibility3D());
    d->InteractionVisible2dCheckBox->setChecked(node->GetEditorSliceIntersectionVisibility());
    d->interactionHandleScaleSlider->setValue(node->GetInteractionSizePercent());
  }
  this->updateInteraction3DWidgetsFromDisplayNode();
  this->updateInteractionSliceWidgetsFromDisplayNode();
}

//-----------------------------------------------------------------------------
namespace
{
// Brings one frame, 3D or slice, in line with the node. The check marks always show the stored
// flags, and only the enabled state depends on visibility. With handles visible and rotation off,
// the rotation box stays usable while its four component boxes are disabled; with handles hidden,
// all fifteen boxes are disabled but keep their marks.
void RefreshFrame(bool visible, QCheckBox* enables[3], const bool flags[3], QCheckBox* (&boxes)[3][4],
  const bool* components[3])
{
  for (int k = 0; k < 3; ++k)
  {
    // Without this, setChecked would send toggled and the slot would write to the node during the
    // refresh. Blocking signals does not stop the box from repainting.
    QSignalBlocker blocker(enables[k]);
    enables[k]->setChecked(flags[k]);
    enables[k]->setEnabled(visible);
    for (int c = 0; c < 4; ++c)
    {
      QSignalBlocker componentBlocker(boxes[k][c]);
      boxes[k][c]->setChecked(components[k][c]);
      // A component can be edited only if the handles are visible and its own kind is switched on.
      boxes[k][c]->setEnabled(visible && flags[k]);
    }
  }
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::updateInteraction3DWidgetsFromDisplayNode()
{
  // Refreshes the 3D frame and does nothing without a node, so the boxes then keep their last
  // state.
  Q_D(qKSDLTransformDisplayNodeWidget);
  vtkKSDLTransformDisplayNode* node = d->DisplayNode;
  if (!node)
  {
    return;
  }
  // The three arrays must list the kinds in the same order as Components3D: translation, rotation,
  // scaling. RefreshFrame matches them by index alone.
  QCheckBox* enables[3] = { d->InteractiveTranslation3DCheckBox, d->InteractiveRotation3DCheckBox,
    d->InteractiveScaling3DCheckBox };
  const bool flags[3] = { node->GetEditorTranslationEnabled(), node->GetEditorRotationEnabled(),
    node->GetEditorScalingEnabled() };
  // Each pointer leads to four flags, ordered X, Y, Z, view plane like the boxes.
  const bool* components[3] = { node->GetTranslationHandleComponentVisibility3D(),
    node->GetRotationHandleComponentVisibility3D(), node->GetScaleHandleComponentVisibility3D() };
  RefreshFrame(node->GetEditorVisibility3D(), enables, flags, d->Components3D, components);
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::updateInteractionSliceWidgetsFromDisplayNode()
{
  // The counterpart for the slice frame, with the same order of kinds. It depends on the slice
  // intersection visibility, so the two frames can be enabled independently.
  Q_D(qKSDLTransformDisplayNodeWidget);
  vtkKSDLTransformDisplayNode* node = d->DisplayNode;
  if (!node)
  {
    return;
  }
  QCheckBox* enables[3] = { d->InteractiveTranslationSliceCheckBox, d->InteractiveRotationSliceCheckBox,
    d->InteractiveScalingSliceCheckBox };
  const bool flags[3] = { node->GetEditorTranslationSliceEnabled(), node->GetEditorRotationSliceEnabled(),
    node->GetEditorScalingSliceEnabled() };
  const bool* components[3] = { node->GetTranslationHandleComponentVisibilitySlice(),
    node->GetRotationHandleComponentVisibilitySlice(), node->GetScaleHandleComponentVisibilitySlice() };
  RefreshFrame(node->GetEditorSliceIntersectionVisibility(), enables, flags, d->ComponentsSlice, components);
}

//-----------------------------------------------------------------------------
#define TRANSFORM_DISPLAY_SETTER(slot, type, expression) \
  void qKSDLTransformDisplayNodeWidget::slot(type value) \
  {                                                      \
    Q_D(qKSDLTransformDisplayNodeWidget);                \
    vtkKSDLTransformDisplayNode* node = d->DisplayNode;  \
    if (!node)                                           \
    {                                                    \
      return;                                            \
    }                                                    \
    expression;                                          \
  }

// Each line defines one slot that returns without a node and otherwise runs the given statement on
// it, with value as the slot's argument. Signals sent while nothing is bound are thus dropped. The
// mode slots ignore false, so unchecking a button does not change the mode. The resolution slots
// cut the fraction, so 9.8 is stored as 9, and the opacity slot turns 60 percent into 0.6. A comma
// in a statement must stand inside parentheses, or the macro would take it as the end of the
// argument.
TRANSFORM_DISPLAY_SETTER(setVisibility, bool, node->SetVisibility(value ? 1 : 0))
TRANSFORM_DISPLAY_SETTER(setVisibility2d, bool, node->SetVisibility2D(value ? 1 : 0))
TRANSFORM_DISPLAY_SETTER(setVisibility3d, bool, node->SetVisibility3D(value ? 1 : 0))
TRANSFORM_DISPLAY_SETTER(setGlyphVisualizationMode, bool,
  if (value) node->SetVisualizationMode(vtkKSDLTransformDisplayNode::VIS_MODE_GLYPH))
TRANSFORM_DISPLAY_SETTER(setGridVisualizationMode, bool,
  if (value) node->SetVisualizationMode(vtkKSDLTransformDisplayNode::VIS_MODE_GRID))
TRANSFORM_DISPLAY_SETTER(setContourVisualizationMode, bool,
  if (value) node->SetVisualizationMode(vtkKSDLTransformDisplayNode::VIS_MODE_CONTOUR))
TRANSFORM_DISPLAY_SETTER(regionNodeChanged, vtkKSDLNode*, node->SetAndObserveRegionNode(value))
TRANSFORM_DISPLAY_SETTER(glyphPointsNodeChanged, vtkKSDLNode*, node->SetAndObserveGlyphPointsNode(value))
TRANSFORM_DISPLAY_SETTER(setGlyphSpacingMm, double, node->SetGlyphSpacingMm(value))
TRANSFORM_DISPLAY_SETTER(setGlyphScalePercent, double, node->SetGlyphScalePercent(value))
TRANSFORM_DISPLAY_SETTER(setGlyphType, int, node->SetGlyphType(value))
TRANSFORM_DISPLAY_SETTER(setGlyphTipLengthPercent, double, node->SetGlyphTipLengthPercent(value))
TRANSFORM_DISPLAY_SETTER(setGlyphDiameterMm, double, node->SetGlyphDiameterMm(value))
TRANSFORM_DISPLAY_SETTER(setGlyphShaftDiameterPercent, double, node->SetGlyphShaftDiameterPercent(value))
TRANSFORM_DISPLAY_SETTER(setGlyphResolution, double, node->SetGlyphResolution(static_cast<int>(value)))
TRANSFORM_DISPLAY_SETTER(setSliceIntersectionThickness, int, node->SetSliceIntersectionThickness(value))
TRANSFORM_DISPLAY_SETTER(setGlyphResolution2D, double, node->SetGlyphResolution2D(static_cast<int>(value)))
TRANSFORM_DISPLAY_SETTER(setGlyphTipLengthPercent2D, double, node->SetGlyphTipLengthPercent2D(value))
TRANSFORM_DISPLAY_SETTER(setGridScalePercent, double, node->SetGridScalePercent(value))
TRANSFORM_DISPLAY_SETTER(setGridSpacingMm, double, node->SetGridSpacingMm(value))
TRANSFORM_DISPLAY_SETTER(setGridLineDiameterMm, double, node->SetGridLineDiameterMm(value))
TRANSFORM_DISPLAY_SETTER(setGridResolutionMm, double, node->SetGridResolutionMm(value))
TRANSFORM_DISPLAY_SETTER(setGridShowNonWarped, bool, node->SetGridShowNonWarped(value))
TRANSFORM_DISPLAY_SETTER(setContourLevelsMm, QString, node->SetContourLevelsMmFromString(value.toUtf8().constData()))
TRANSFORM_DISPLAY_SETTER(setContourResolutionMm, double, node->SetContourResolutionMm(value))
TRANSFORM_DISPLAY_SETTER(setContourOpacityPercent, double, node->SetContourOpacity(value * 0.01))
TRANSFORM_DISPLAY_SETTER(setEditorVisibility, bool, node->SetEditorVisibility(value))
TRANSFORM_DISPLAY_SETTER(setEditorVisibility3d, bool, node->SetEditorVisibility3D(value))
TRANSFORM_DISPLAY_SETTER(setEditorVisibility2d, bool, node->SetEditorSliceIntersectionVisibility(value))
TRANSFORM_DISPLAY_SETTER(setEditorTranslationEnabled, bool, node->SetEditorTranslationEnabled(value))
TRANSFORM_DISPLAY_SETTER(setEditorRotationEnabled, bool, node->SetEditorRotationEnabled(value))
TRANSFORM_DISPLAY_SETTER(setEditorScalingEnabled, bool, node->SetEditorScalingEnabled(value))
TRANSFORM_DISPLAY_SETTER(setEditorTranslationSliceEnabled, bool, node->SetEditorTranslationSliceEnabled(value))
TRANSFORM_DISPLAY_SETTER(setEditorRotationSliceEnabled, bool, node->SetEditorRotationSliceEnabled(value))
TRANSFORM_DISPLAY_SETTER(setEditorScalingSliceEnabled, bool, node->SetEditorScalingSliceEnabled(value))
TRANSFORM_DISPLAY_SETTER(setColorTableNode, vtkKSDLNode*,
  node->SetAndObserveColorNodeID(value ? value->GetID() : nullptr))

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::setGlyphDisplayRangeMm(double min, double max)
{
  // Written out by hand because the macro handles slots with one argument only.
  Q_D(qKSDLTransformDisplayNodeWidget);
  vtkKSDLTransformDisplayNode* node = d->DisplayNode;
  if (!node)
  {
    return;
  }
  // Joins the two setters into one ModifiedEvent. Otherwise the first setter would cause a refresh
  // with the new minimum and the old maximum, and the range control would be set to a pair the
  // user never chose.
  const int wasModifying = node->StartModify();
  node->SetGlyphDisplayRangeMinMm(min);
  node->SetGlyphDisplayRangeMaxMm(max);
  node->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::updateEditorBounds()
{
  Q_D(qKSDLTransformDisplayNodeWidget);
  if (d->DisplayNode)
  {
    qWarning() << "qKSDLTransformDisplayNodeWidget::updateEditorBounds() is not implemented yet";
  }
}

//-----------------------------------------------------------------------------
namespace
{
// Fills flags in the order of the boxes: X, Y, Z, view plane. Disabled boxes are read too, as
// their marks still show what the node holds.
void ReadComponents(QCheckBox* const (&boxes)[4], bool flags[4])
{
  for (int c = 0; c < 4; ++c)
  {
    flags[c] = boxes[c]->isChecked();
  }
}
} // namespace

//-----------------------------------------------------------------------------
namespace
{
/// Writes both component blocks of one handle kind from the check boxes of
/// the 3D and slice frames, whichever was clicked.
void WriteComponents(vtkKSDLTransformDisplayNode* node, QCheckBox* const (&boxes3D)[4],
  QCheckBox* const (&boxesSlice)[4], void (vtkKSDLTransformDisplayNode::*set3D)(const bool[4]),
  void (vtkKSDLTransformDisplayNode::*setSlice)(const bool[4]))
{
  // A click can arrive after the node has gone; then there is nothing to write to.
  if (!node)
  {
    return;
  }
  // One buffer serves both blocks: filled from the 3D boxes for the first setter, then filled
  // again from the slice boxes for the second. Each frame thus keeps its own values, and a click
  // in one does not copy its marks to the other.
  bool flags[4];
  ReadComponents(boxes3D, flags);
  (node->*set3D)(flags);
  ReadComponents(boxesSlice, flags);
  (node->*setSlice)(flags);
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::updateTranslationComponentVisibility()
{
  // Row 0 of both tables is translation. The row and the pair of setters have to belong to the
  // same handle kind, since WriteComponents cannot check that.
  Q_D(qKSDLTransformDisplayNodeWidget);
  WriteComponents(d->DisplayNode, d->Components3D[0], d->ComponentsSlice[0],
    &vtkKSDLTransformDisplayNode::SetTranslationHandleComponentVisibility3D,
    &vtkKSDLTransformDisplayNode::SetTranslationHandleComponentVisibilitySlice);
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::updateRotationComponentVisibility()
{
  // Row 1 is rotation, in both the 3D and the slice table.
  Q_D(qKSDLTransformDisplayNodeWidget);
  WriteComponents(d->DisplayNode, d->Components3D[1], d->ComponentsSlice[1],
    &vtkKSDLTransformDisplayNode::SetRotationHandleComponentVisibility3D,
    &vtkKSDLTransformDisplayNode::SetRotationHandleComponentVisibilitySlice);
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::updateScalingComponentVisibility()
{
  // Row 2 is scaling; the node's setters call it Scale.
  Q_D(qKSDLTransformDisplayNodeWidget);
  WriteComponents(d->DisplayNode, d->Components3D[2], d->ComponentsSlice[2],
    &vtkKSDLTransformDisplayNode::SetScaleHandleComponentVisibility3D,
    &vtkKSDLTransformDisplayNode::SetScaleHandleComponentVisibilitySlice);
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::updateInteractionHandleScale()
{
  Q_D(qKSDLTransformDisplayNodeWidget);
  if (!d->DisplayNode)
  {
    return;
  }
  // The slider is read here because the slot receives no value. It already holds the new one when
  // valueChanged is sent.
  d->DisplayNode->SetInteractionSizePercent(d->interactionHandleScaleSlider->value());
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::colorUpdateRange()
{
  // Fits the chart's bounds to the colour map of the node. Called after a refresh has loaded a new
  // map and at the end of an interaction in the chart.
  Q_D(qKSDLTransformDisplayNodeWidget);
  // Both the node and its colour map may be missing; the bounds then stay as they were.
  if (!d->DisplayNode || !d->DisplayNode->GetColorMap())
  {
    return;
  }
  // GetRange overwrites both values with the first and last position of the colour map.
  double range[2] = { 0.0, 10.0 };
  d->DisplayNode->GetColorMap()->GetRange(range);
  ctkVTKScalarsToColorsView* view = d->ColorMapWidget->view();
  double chartBounds[8];
  // Read first, so that all entries except the two replaced below are handed back unchanged.
  view->chartBounds(chartBounds);
  chartBounds[2] = 0;
  // Leaves ten percent of room above the end of the map: a range that ends at 20 gives 22.
  chartBounds[3] = range[1] * 1.1;
  view->setChartUserBounds(chartBounds);
  view->scheduleRender();
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::onColorInteractionEvent()
{
  // Runs from the event loop, so the node may have been unbound since the interaction ended; it is
  // checked again here.
  Q_D(qKSDLTransformDisplayNodeWidget);
  if (d->DisplayNode)
  {
    this->colorUpdateRange();
  }
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::onColorModifiedEvent()
{
  // Carries edits of the working function over to the node. It runs queued, by which time the
  // widget may have lost its node.
  Q_D(qKSDLTransformDisplayNodeWidget);
  if (!d->DisplayNode)
  {
    return;
  }
  // Stops the circle between chart and node. After a refresh has copied the node's map the two are
  // equal, and nothing is written. After an edit in the chart they differ, the node is updated,
  // and the refresh that follows finds them equal.
  if (!vtkKSDLProceduralColorNode::IsColorMapEqual(d->DisplayNode->GetColorMap(), d->ColorTransferFunction))
  {
    d->DisplayNode->SetColorMap(d->ColorTransferFunction);
  }
}
