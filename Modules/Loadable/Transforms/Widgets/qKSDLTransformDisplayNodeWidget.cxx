#include "qKSDLTransformDisplayNodeWidget.h"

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

namespace
{
QString tr(const char* text)
{
  return QCoreApplication::translate("qKSDLTransformDisplayNodeWidget", text);
}
} // namespace

//-----------------------------------------------------------------------------
class qKSDLTransformDisplayNodeWidgetPrivate
{
  Q_DECLARE_PUBLIC(qKSDLTransformDisplayNodeWidget);

public:
  qKSDLTransformDisplayNodeWidgetPrivate(qKSDLTransformDisplayNodeWidget& object)
    : q_ptr(&object)
  {
  }
  void setupUi();
  void setupInteractionUi(QGridLayout* outer);
  /// A labelled row of the advanced form; the label follows the control's
  /// visibility.
  QLabel* addRow(QFormLayout* form, const char* label, QWidget* control);
  qKSDLSliderWidget* unitSlider(QWidget* parent, const char* name, double min, double max, double step, double pageStep,
    int decimals, double value, const char* tooltip);
  ctkSliderWidget* slider(QWidget* parent, const char* name, double min, double max, double step, double pageStep,
    int decimals, double value, const char* suffix, const char* tooltip);
  void setRowVisible(QWidget* control, bool visible);

  qKSDLTransformDisplayNodeWidget* const q_ptr;
  vtkWeakPointer<vtkKSDLTransformDisplayNode> DisplayNode;
  vtkSmartPointer<vtkColorTransferFunction> ColorTransferFunction;
  QMap<QWidget*, QLabel*> RowLabels;
  QRegularExpressionValidator* ContourLevelsValidator = nullptr;

  // Interaction
  ctkCollapsibleGroupBox* InteractionCollapsibleGroupBox = nullptr;
  QCheckBox* InteractionVisibleCheckBox = nullptr;
  QPushButton* ShowInteractionAdvancedOptionsButton = nullptr;
  QCheckBox* InteractionVisible3dCheckBox = nullptr;
  QCheckBox* InteractionVisible2dCheckBox = nullptr;
  QFrame* InteractiveAdvancedOptions3DFrame = nullptr;
  QFrame* InteractiveAdvancedOptionsSliceFrame = nullptr;
  QCheckBox* InteractiveTranslation3DCheckBox = nullptr;
  QCheckBox* InteractiveRotation3DCheckBox = nullptr;
  QCheckBox* InteractiveScaling3DCheckBox = nullptr;
  QCheckBox* InteractiveTranslationSliceCheckBox = nullptr;
  QCheckBox* InteractiveRotationSliceCheckBox = nullptr;
  QCheckBox* InteractiveScalingSliceCheckBox = nullptr;
  // [kind: translate, rotate, scale][component: X, Y, Z, view plane]
  QCheckBox* Components3D[3][4] = {};
  QCheckBox* ComponentsSlice[3][4] = {};
  qKSDLSliderWidget* interactionHandleScaleSlider = nullptr;

  // Visualization
  ctkCollapsibleGroupBox* VisualizationCollapsibleGroupBox = nullptr;
  QCheckBox* VisibleCheckBox = nullptr;
  QCheckBox* Visible2dCheckBox = nullptr;
  QCheckBox* Visible3dCheckBox = nullptr;
  qKSDLNodeComboBox* RegionNodeComboBox = nullptr;
  QPushButton* GlyphToggle = nullptr;
  QPushButton* GridToggle = nullptr;
  QPushButton* ContourToggle = nullptr;
  ctkCollapsibleButton* ColorsSection = nullptr;
  ctkVTKScalarsToColorsWidget* ColorMapWidget = nullptr;
  ctkCollapsibleButton* AdvancedParameters = nullptr;
  QSpinBox* SliceIntersectionThicknessSpinBox = nullptr;
  qKSDLNodeComboBox* GlyphPointsNodeComboBox = nullptr;
  qKSDLSliderWidget* GlyphSpacingMm = nullptr;
  qKSDLSliderWidget* GlyphScalePercent = nullptr;
  qKSDLRangeWidget* GlyphDisplayRangeMm = nullptr;
  ctkComboBox* GlyphTypeComboBox = nullptr;
  ctkCollapsibleGroupBox* GlyphSourceOptions2D = nullptr;
  ctkSliderWidget* GlyphTipLengthPercent2D = nullptr;
  ctkSliderWidget* GlyphResolution2D = nullptr;
  ctkCollapsibleGroupBox* GlyphSourceOptions3D = nullptr;
  qKSDLSliderWidget* GlyphDiameterMm = nullptr;
  ctkSliderWidget* GlyphShaftDiameterPercent = nullptr;
  ctkSliderWidget* GlyphTipLengthPercent = nullptr;
  ctkSliderWidget* GlyphResolution = nullptr;
  qKSDLSliderWidget* GridSpacingMm = nullptr;
  ctkSliderWidget* GridScalePercent = nullptr;
  ctkCheckBox* GridShowNonWarped = nullptr;
  qKSDLSliderWidget* GridLineDiameterMm = nullptr;
  qKSDLSliderWidget* GridResolutionMm = nullptr;
  QLineEdit* ContourLevelsMm = nullptr;
  qKSDLSliderWidget* ContourResolutionMm = nullptr;
  ctkSliderWidget* ContourOpacityPercent = nullptr;
};

//-----------------------------------------------------------------------------
QLabel* qKSDLTransformDisplayNodeWidgetPrivate::addRow(QFormLayout* form, const char* label, QWidget* control)
{
  QLabel* rowLabel = new QLabel(tr(label), form->parentWidget());
  form->addRow(rowLabel, control);
  this->RowLabels[control] = rowLabel;
  return rowLabel;
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidgetPrivate::setRowVisible(QWidget* control, bool visible)
{
  control->setVisible(visible);
  if (QLabel* label = this->RowLabels.value(control))
  {
    label->setVisible(visible);
  }
}

//-----------------------------------------------------------------------------
qKSDLSliderWidget* qKSDLTransformDisplayNodeWidgetPrivate::unitSlider(QWidget* parent, const char* name, double min,
  double max, double step, double pageStep, int decimals, double value, const char* tooltip)
{
  qKSDLSliderWidget* slider = new qKSDLSliderWidget(parent);
  slider->setObjectName(name);
  slider->setDecimals(decimals);
  slider->setRange(min, max);
  slider->setSingleStep(step);
  slider->setPageStep(pageStep);
  slider->setValue(value);
  slider->setQuantity("length");
  slider->setUnitAwareProperties(
    qKSDLSliderWidget::Prefix | qKSDLSliderWidget::Suffix | qKSDLSliderWidget::Precision | qKSDLSliderWidget::Scaling);
  slider->setToolTip(tr(tooltip));
  Q_Q(qKSDLTransformDisplayNodeWidget);
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), slider, SLOT(setKSDLScene(vtkKSDLScene*)));
  return slider;
}

//-----------------------------------------------------------------------------
ctkSliderWidget* qKSDLTransformDisplayNodeWidgetPrivate::slider(QWidget* parent, const char* name, double min,
  double max, double step, double pageStep, int decimals, double value, const char* suffix, const char* tooltip)
{
  ctkSliderWidget* slider = new ctkSliderWidget(parent);
  slider->setObjectName(name);
  slider->setDecimals(decimals);
  slider->setRange(min, max);
  slider->setSingleStep(step);
  slider->setPageStep(pageStep);
  slider->setValue(value);
  if (suffix)
  {
    slider->setSuffix(suffix);
  }
  slider->setToolTip(tr(tooltip));
  return slider;
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidgetPrivate::setupInteractionUi(QGridLayout* outer)
{
  Q_Q(qKSDLTransformDisplayNodeWidget);
  this->InteractionCollapsibleGroupBox = new ctkCollapsibleGroupBox(q);
  this->InteractionCollapsibleGroupBox->setObjectName("InteractionCollapsibleGroupBox");
  this->InteractionCollapsibleGroupBox->setTitle(tr("Interaction"));
  QGridLayout* grid = new QGridLayout(this->InteractionCollapsibleGroupBox);
  auto checkBox = [&](QWidget* parent, const char* name) {
    QCheckBox* box = new QCheckBox(parent);
    box->setObjectName(name);
    return box;
  };
  grid->addWidget(new QLabel(tr("Visibility:"), this->InteractionCollapsibleGroupBox), 0, 0);
  this->InteractionVisibleCheckBox = checkBox(this->InteractionCollapsibleGroupBox, "InteractionVisibleCheckBox");
  this->InteractionVisibleCheckBox->setToolTip(tr("Show/Hide the transform widget in the 3D view."));
  grid->addWidget(this->InteractionVisibleCheckBox, 0, 1);
  this->ShowInteractionAdvancedOptionsButton =
    new QPushButton(tr("More options..."), this->InteractionCollapsibleGroupBox);
  this->ShowInteractionAdvancedOptionsButton->setObjectName("ShowInteractionAdvancedOptionsButton");
  this->ShowInteractionAdvancedOptionsButton->setCheckable(true);
  grid->addWidget(this->ShowInteractionAdvancedOptionsButton, 0, 2);
  grid->addWidget(new QLabel(tr("Visibility in 3D view:"), this->InteractionCollapsibleGroupBox), 1, 0);
  this->InteractionVisible3dCheckBox = checkBox(this->InteractionCollapsibleGroupBox, "InteractionVisible3dCheckBox");
  grid->addWidget(this->InteractionVisible3dCheckBox, 1, 1);

  // The component check boxes of the two frames, by handle kind and
  // component (X, Y, Z, view plane).
  static const char* const componentNames3D[3][4] = { { "translateX3DCheckBox", "translateY3DCheckBox",
                                                        "translateZ3DCheckBox", "translateViewPlane3DCheckBox" },
    { "rotateX3DCheckBox", "rotateY3DCheckBox", "rotateZ3DCheckBox", "rotateViewPlane3DCheckBox" },
    { "scaleX3DCheckBox", "scaleY3DCheckBox", "scaleZ3DCheckBox", "scaleViewPlane3DCheckBox" } };
  static const char* const componentNamesSlice[3][4] = { { "translateXSliceCheckBox", "translateYSliceCheckBox",
                                                           "translateZSliceCheckBox",
                                                           "translateViewPlaneSliceCheckBox" },
    { "rotateXSliceCheckBox", "rotateYSliceCheckBox", "rotateZSliceCheckBox", "rotateViewPlaneSliceCheckBox" },
    { "scaleXSliceCheckBox", "scaleYSliceCheckBox", "scaleZSliceCheckBox", "scaleViewPlaneSliceCheckBox" } };
  auto makeFrame = [&](const char* name, const char* suffix, QCheckBox** enables, QCheckBox*(&boxes)[3][4],
                     bool checked) {
    const char* const(&componentNames)[3][4] = QString(suffix) == "3D" ? componentNames3D : componentNamesSlice;
    QFrame* frame = new QFrame(this->InteractionCollapsibleGroupBox);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::NoFrame);
    QGridLayout* table = new QGridLayout(frame);
    table->setContentsMargins(12, 0, 0, 0);
    const char* headers[4] = { "X", "Y", "Z", "View plane" };
    for (int c = 0; c < 4; ++c)
    {
      table->addWidget(new QLabel(tr(headers[c]), frame), 0, c + 2);
    }
    const char* labels[3] = { "Enable translation:", "Enable rotation:", "Enable scaling:" };
    const char* enableNames[3] = { "InteractiveTranslation%1CheckBox", "InteractiveRotation%1CheckBox",
      "InteractiveScaling%1CheckBox" };
    for (int k = 0; k < 3; ++k)
    {
      table->addWidget(new QLabel(tr(labels[k]), frame), k + 1, 0);
      enables[k] = checkBox(frame, QString(enableNames[k]).arg(suffix).toLatin1().constData());
      enables[k]->setChecked(checked);
      table->addWidget(enables[k], k + 1, 1);
      for (int c = 0; c < 4; ++c)
      {
        boxes[k][c] = checkBox(frame, componentNames[k][c]);
        table->addWidget(boxes[k][c], k + 1, c + 2);
      }
    }
    frame->setVisible(false);
    return frame;
  };
  QCheckBox* enables3D[3];
  this->InteractiveAdvancedOptions3DFrame =
    makeFrame("InteractiveAdvancedOptions3DFrame", "3D", enables3D, this->Components3D, true);
  this->InteractiveTranslation3DCheckBox = enables3D[0];
  this->InteractiveRotation3DCheckBox = enables3D[1];
  this->InteractiveScaling3DCheckBox = enables3D[2];
  grid->addWidget(this->InteractiveAdvancedOptions3DFrame, 3, 0, 1, 3);
  grid->addWidget(new QLabel(tr("Visibility in slice view:"), this->InteractionCollapsibleGroupBox), 4, 0);
  this->InteractionVisible2dCheckBox = checkBox(this->InteractionCollapsibleGroupBox, "InteractionVisible2dCheckBox");
  grid->addWidget(this->InteractionVisible2dCheckBox, 4, 1);
  QCheckBox* enablesSlice[3];
  this->InteractiveAdvancedOptionsSliceFrame =
    makeFrame("InteractiveAdvancedOptionsSliceFrame", "Slice", enablesSlice, this->ComponentsSlice, false);
  this->InteractiveTranslationSliceCheckBox = enablesSlice[0];
  this->InteractiveRotationSliceCheckBox = enablesSlice[1];
  this->InteractiveScalingSliceCheckBox = enablesSlice[2];
  grid->addWidget(this->InteractiveAdvancedOptionsSliceFrame, 5, 0, 1, 3);
  grid->addWidget(new QLabel(tr("Size:"), this->InteractionCollapsibleGroupBox), 6, 0);
  this->interactionHandleScaleSlider = new qKSDLSliderWidget(this->InteractionCollapsibleGroupBox);
  this->interactionHandleScaleSlider->setObjectName("interactionHandleScaleSlider");
  this->interactionHandleScaleSlider->setRange(0, 100);
  this->interactionHandleScaleSlider->setValue(5);
  this->interactionHandleScaleSlider->setSuffix("%");
  grid->addWidget(this->interactionHandleScaleSlider, 6, 1, 1, 2);
  QObject::connect(this->ShowInteractionAdvancedOptionsButton, SIGNAL(toggled(bool)),
    this->InteractiveAdvancedOptions3DFrame, SLOT(setVisible(bool)));
  QObject::connect(this->ShowInteractionAdvancedOptionsButton, SIGNAL(toggled(bool)),
    this->InteractiveAdvancedOptionsSliceFrame, SLOT(setVisible(bool)));
  outer->addWidget(this->InteractionCollapsibleGroupBox, 0, 0);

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
  const char* componentSlots[3] = { SLOT(updateTranslationComponentVisibility()),
    SLOT(updateRotationComponentVisibility()), SLOT(updateScalingComponentVisibility()) };
  for (int k = 0; k < 3; ++k)
  {
    for (int c = 0; c < 4; ++c)
    {
      QObject::connect(this->Components3D[k][c], SIGNAL(clicked()), q, componentSlots[k]);
      QObject::connect(this->ComponentsSlice[k][c], SIGNAL(clicked()), q, componentSlots[k]);
    }
  }
  QObject::connect(this->interactionHandleScaleSlider, SIGNAL(valueChanged(double)), q,
    SLOT(updateInteractionHandleScale()));
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidgetPrivate::setupUi()
{
  Q_Q(qKSDLTransformDisplayNodeWidget);
  QGridLayout* outer = new QGridLayout(q);
  outer->setContentsMargins(4, 4, 4, 4);
  this->setupInteractionUi(outer);

  this->VisualizationCollapsibleGroupBox = new ctkCollapsibleGroupBox(q);
  this->VisualizationCollapsibleGroupBox->setObjectName("VisualizationCollapsibleGroupBox");
  this->VisualizationCollapsibleGroupBox->setTitle(tr("Visualization"));
  QGridLayout* grid = new QGridLayout(this->VisualizationCollapsibleGroupBox);
  QWidget* box = this->VisualizationCollapsibleGroupBox;
  grid->addWidget(new QLabel(tr("Visibility:"), box), 0, 0);
  this->VisibleCheckBox = new QCheckBox(box);
  this->VisibleCheckBox->setObjectName("VisibleCheckBox");
  grid->addWidget(this->VisibleCheckBox, 0, 1);
  grid->addWidget(new QLabel(tr("Visibility in slice view:"), box), 1, 0);
  this->Visible2dCheckBox = new QCheckBox(box);
  this->Visible2dCheckBox->setObjectName("Visible2dCheckBox");
  this->Visible2dCheckBox->setChecked(true);
  this->Visible2dCheckBox->setToolTip(tr("Show transform in the slice views"));
  grid->addWidget(this->Visible2dCheckBox, 1, 1);
  grid->addWidget(new QLabel(tr("Visibility in 3D view:"), box), 2, 0);
  QHBoxLayout* row3D = new QHBoxLayout();
  this->Visible3dCheckBox = new QCheckBox(box);
  this->Visible3dCheckBox->setObjectName("Visible3dCheckBox");
  this->Visible3dCheckBox->setChecked(true);
  this->Visible3dCheckBox->setToolTip(tr("Show transform in the 3D views"));
  row3D->addWidget(this->Visible3dCheckBox);
  QLabel* regionLabel = new QLabel(tr("Region:"), box);
  regionLabel->setToolTip(
    tr("Reference image for visualizing transform nodes (will only use size, orientation and position)"));
  row3D->addWidget(regionLabel);
  this->RegionNodeComboBox = new qKSDLNodeComboBox(box);
  this->RegionNodeComboBox->setObjectName("RegionNodeComboBox");
  this->RegionNodeComboBox->setNodeTypes(QStringList() << "vtkKSDLSliceNode"
                                                       << "vtkKSDLModelNode"
                                                       << "vtkKSDLVolumeNode"
                                                       << "vtkKSDLMarkupsROINode"
                                                       << "vtkKSDLMarkupsPlaneNode");
  this->RegionNodeComboBox->setNoneEnabled(true);
  this->RegionNodeComboBox->setNoneDisplay(tr("Select a node"));
  this->RegionNodeComboBox->setAddEnabled(false);
  this->RegionNodeComboBox->setRemoveEnabled(true);
  this->RegionNodeComboBox->setEditEnabled(true);
  this->RegionNodeComboBox->setRenameEnabled(true);
  this->RegionNodeComboBox->setToolTip(
    tr("Region for visualizing transform nodes (will only use size, orientation and position)"));
  row3D->addWidget(this->RegionNodeComboBox, 1);
  grid->addLayout(row3D, 2, 1);

  QHBoxLayout* modes = new QHBoxLayout();
  auto modeButton = [&](const char* name, const char* text, const char* icon, const char* tooltip) {
    QPushButton* button = new QPushButton(tr(text), box);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setAutoExclusive(true);
    button->setMinimumHeight(60);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(48, 48));
    button->setToolTip(tr(tooltip));
    modes->addWidget(button);
    return button;
  };
  this->GlyphToggle = modeButton("GlyphToggle", "Glyph", ":/Icons/GlyphIcon.png", "Visualize transform using glyphs");
  this->GlyphToggle->setChecked(true);
  this->GridToggle =
    modeButton("GridToggle", "Grid", ":/Icons/GridIcon.png", "Visualize transform using a warped grid");
  this->ContourToggle = modeButton("ContourToggle", "Contour", ":/Icons/ContourIcon.png",
    "Visualize transform by isoline/isosurface contours of the displacement magnitude");
  grid->addLayout(modes, 3, 0, 1, 2);

  this->ColorsSection = new ctkCollapsibleButton(box);
  this->ColorsSection->setObjectName("ColorsSection");
  this->ColorsSection->setText(tr("Colors"));
  this->ColorsSection->setCollapsed(true);
  QVBoxLayout* colorsLayout = new QVBoxLayout(this->ColorsSection);
  this->ColorMapWidget = new ctkVTKScalarsToColorsWidget(this->ColorsSection);
  this->ColorMapWidget->setObjectName("ColorMapWidget");
  this->ColorMapWidget->setMinimumHeight(80);
  this->ColorMapWidget->setVerticalSliderVisible(false);
  colorsLayout->addWidget(this->ColorMapWidget);
  grid->addWidget(this->ColorsSection, 4, 0, 1, 2);

  this->AdvancedParameters = new ctkCollapsibleButton(box);
  this->AdvancedParameters->setObjectName("AdvancedParameters");
  this->AdvancedParameters->setText(tr("Advanced"));
  QFormLayout* form = new QFormLayout(this->AdvancedParameters);
  QWidget* adv = this->AdvancedParameters;
  this->SliceIntersectionThicknessSpinBox = new QSpinBox(adv);
  this->SliceIntersectionThicknessSpinBox->setObjectName("SliceIntersectionThicknessSpinBox");
  this->SliceIntersectionThicknessSpinBox->setRange(1, 6);
  this->SliceIntersectionThicknessSpinBox->setSuffix(" px");
  this->addRow(form, "2D line width:", this->SliceIntersectionThicknessSpinBox);
  this->GlyphPointsNodeComboBox = new qKSDLNodeComboBox(adv);
  this->GlyphPointsNodeComboBox->setObjectName("GlyphPointsNodeComboBox");
  this->GlyphPointsNodeComboBox->setNodeTypes(QStringList() << "vtkKSDLMarkupsNode");
  this->GlyphPointsNodeComboBox->setNoneEnabled(true);
  this->GlyphPointsNodeComboBox->setNoneDisplay(tr("Entire region"));
  this->GlyphPointsNodeComboBox->setAddEnabled(false);
  this->GlyphPointsNodeComboBox->setEditEnabled(false);
  this->GlyphPointsNodeComboBox->setRemoveEnabled(true);
  this->GlyphPointsNodeComboBox->setRenameEnabled(true);
  this->GlyphPointsNodeComboBox->setToolTip(
    tr("Markups node that defines glyph starting positions. If specified then 3D view 'Region' is ignored."));
  this->addRow(form, "Source points:", this->GlyphPointsNodeComboBox);
  this->GlyphSpacingMm =
    this->unitSlider(adv, "GlyphSpacingMm", 1, 100, 1, 25, 0, 10, "Distance between the glyph points");
  this->addRow(form, "Spacing:", this->GlyphSpacingMm);
  this->GlyphScalePercent = new qKSDLSliderWidget(adv);
  this->GlyphScalePercent->setObjectName("GlyphScalePercent");
  this->GlyphScalePercent->setDecimals(0);
  this->GlyphScalePercent->setRange(0, 1000);
  this->GlyphScalePercent->setSingleStep(1);
  this->GlyphScalePercent->setPageStep(10);
  this->GlyphScalePercent->setValue(100);
  this->GlyphScalePercent->setSuffix("%");
  this->GlyphScalePercent->setToolTip(
    tr("Percentage of displacement used for setting the glyph size. 100% means the glyph size equals the actual "
       "displacement. Does not affect coloring and visible range."));
  this->addRow(form, "Scale factor:", this->GlyphScalePercent);
  this->GlyphDisplayRangeMm = new qKSDLRangeWidget(adv);
  this->GlyphDisplayRangeMm->setObjectName("GlyphDisplayRangeMm");
  this->GlyphDisplayRangeMm->setRange(0, 100);
  this->GlyphDisplayRangeMm->setSingleStep(0.1);
  this->GlyphDisplayRangeMm->setValues(0, 100);
  this->GlyphDisplayRangeMm->setToolTip(
    tr("Only those glyphs are shown that have displacement magnitude within this range"));
  this->addRow(form, "Visible range:", this->GlyphDisplayRangeMm);
  this->GlyphTypeComboBox = new ctkComboBox(adv);
  this->GlyphTypeComboBox->setObjectName("GlyphTypeComboBox");
  this->GlyphTypeComboBox->addItem(tr("Arrow"));
  this->GlyphTypeComboBox->addItem(tr("Cone"));
  this->GlyphTypeComboBox->addItem(tr("Sphere"));
  this->GlyphTypeComboBox->setToolTip(tr("Choose a glyph type to use"));
  this->addRow(form, "Glyph type:", this->GlyphTypeComboBox);

  const char* tipTooltip = "Length of the arrow tip  as percentage of displacement";
  const char* resolutionTooltip = "Adjust resolution of arrow (lower is less detailed but rendered faster)";
  this->GlyphSourceOptions2D = new ctkCollapsibleGroupBox(adv);
  this->GlyphSourceOptions2D->setObjectName("GlyphSourceOptions2D");
  this->GlyphSourceOptions2D->setTitle(tr("2D glyph settings"));
  QFormLayout* form2D = new QFormLayout(this->GlyphSourceOptions2D);
  this->GlyphTipLengthPercent2D =
    this->slider(this->GlyphSourceOptions2D, "GlyphTipLengthPercent2D", 0, 100, 1, 10, 0, 30, "%", tipTooltip);
  this->addRow(form2D, "Tip length:", this->GlyphTipLengthPercent2D);
  this->GlyphResolution2D =
    this->slider(this->GlyphSourceOptions2D, "GlyphResolution2D", 4, 50, 1, 1, 0, 6, nullptr, resolutionTooltip);
  this->addRow(form2D, "Resolution:", this->GlyphResolution2D);
  form->addRow(this->GlyphSourceOptions2D);
  this->GlyphSourceOptions3D = new ctkCollapsibleGroupBox(adv);
  this->GlyphSourceOptions3D->setObjectName("GlyphSourceOptions3D");
  this->GlyphSourceOptions3D->setTitle(tr("3D glyph settings"));
  QFormLayout* form3D = new QFormLayout(this->GlyphSourceOptions3D);
  this->GlyphDiameterMm =
    this->unitSlider(this->GlyphSourceOptions3D, "GlyphDiameterMm", 0, 15, 1, 2, 0, 5, "Base diameter of the widget");
  this->addRow(form3D, "Diameter:", this->GlyphDiameterMm);
  this->GlyphShaftDiameterPercent = this->slider(this->GlyphSourceOptions3D, "GlyphShaftDiameterPercent", 0, 100, 1, 10,
    0, 20, "%", "Diameter of the arrow shaft relative to the base diameter");
  this->addRow(form3D, "Shaft diameter:", this->GlyphShaftDiameterPercent);
  this->GlyphTipLengthPercent =
    this->slider(this->GlyphSourceOptions3D, "GlyphTipLengthPercent", 0, 100, 1, 10, 0, 30, "%", tipTooltip);
  this->addRow(form3D, "Tip length:", this->GlyphTipLengthPercent);
  this->GlyphResolution =
    this->slider(this->GlyphSourceOptions3D, "GlyphResolution", 4, 50, 1, 1, 0, 6, nullptr, resolutionTooltip);
  this->addRow(form3D, "Resolution:", this->GlyphResolution);
  form->addRow(this->GlyphSourceOptions3D);

  this->GridSpacingMm =
    this->unitSlider(adv, "GridSpacingMm", 1, 100, 0.5, 25, 1, 10, "Distance between the gridlines");
  this->addRow(form, "Spacing:", this->GridSpacingMm);
  this->GridScalePercent = this->slider(adv, "GridScalePercent", 0, 1000, 1, 10, 1, 100, "%",
    "Percentage of displacement applied to the gridpoints. 100% means that the grid is deformed with the actual "
    "displacement.");
  this->addRow(form, "Scale factor:", this->GridScalePercent);
  this->GridShowNonWarped = new ctkCheckBox(adv);
  this->GridShowNonWarped->setObjectName("GridShowNonWarped");
  this->GridShowNonWarped->setToolTip(tr("Show non-warped grid in the slice view"));
  this->addRow(form, "Show original grid:", this->GridShowNonWarped);
  this->GridLineDiameterMm =
    this->unitSlider(adv, "GridLineDiameterMm", 0, 10, 0.5, 1, 1, 1, "Thickness of the gridlines in the 3D view");
  this->addRow(form, "3D gridline diameter:", this->GridLineDiameterMm);
  this->GridResolutionMm = this->unitSlider(adv, "GridResolutionMm", 1, 20, 0.5, 1, 1, 5,
    "Distance between sample points along the gridlines. Lower values result in gridlines that follow more closely "
    "the actual displacement vectors, but require more computation time.");
  this->addRow(form, "Resolution:", this->GridResolutionMm);

  this->ContourLevelsMm = new QLineEdit(adv);
  this->ContourLevelsMm->setObjectName("ContourLevelsMm");
  this->ContourLevelsMm->setMaxLength(100);
  this->ContourLevelsMm->setText("1 2 3 4");
  this->ContourLevelsMm->setToolTip(
    tr("Values defining the isolines and isosurfaces to contour. Values are separated by spaces."));
  this->ContourLevelsValidator =
    new QRegularExpressionValidator(QRegularExpression("^(([0-9]+(.[0-9]+)?)[ ]?)*([0-9]+(.[0-9]+)?)[ ]?$"), q);
  this->ContourLevelsMm->setValidator(this->ContourLevelsValidator);
  this->addRow(form, "Levels (mm):", this->ContourLevelsMm);
  this->ContourResolutionMm = this->unitSlider(adv, "ContourResolutionMm", 0.1, 20, 0.5, 1, 1, 5,
    "Sampling distance for discretizing the displacement field. Lower values result in more accurate contours, but "
    "require more computation time.");
  this->addRow(form, "Resolution:", this->ContourResolutionMm);
  this->ContourOpacityPercent = this->slider(adv, "ContourOpacityPercent", 0, 100, 1, 10, 0, 100, "%",
    "Opacity of the contour isosurfaces in the 3D view");
  this->addRow(form, "3D opacity:", this->ContourOpacityPercent);
  this->AdvancedParameters->setCollapsed(true);
  grid->addWidget(this->AdvancedParameters, 5, 0, 1, 2);
  outer->addWidget(this->VisualizationCollapsibleGroupBox, 2, 0);
  outer->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0);

  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->RegionNodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->GlyphPointsNodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));

  // Colour chart: the working function, edited in place.
  this->ColorTransferFunction = vtkSmartPointer<vtkColorTransferFunction>::New();
  ctkVTKScalarsToColorsView* view = this->ColorMapWidget->view();
  double validBounds[4] = { -1e299, 1e299, 0.0, 1.0 };
  view->setValidBounds(validBounds);
  view->addColorTransferFunction(nullptr, true);
  view->setColorTransferFunctionToPlots(this->ColorTransferFunction, true);
  double chartBounds[8];
  view->chartBounds(chartBounds);
  chartBounds[2] = 0;
  chartBounds[3] = 100;
  view->setChartUserBounds(chartBounds);
  chartBounds[2] = 1;
  chartBounds[3] = 50;
  view->setPlotsUserBounds(chartBounds);
  view->scheduleRender();

  QObject::connect(this->VisibleCheckBox, SIGNAL(toggled(bool)), q, SLOT(setVisibility(bool)));
  QObject::connect(this->Visible2dCheckBox, SIGNAL(toggled(bool)), q, SLOT(setVisibility2d(bool)));
  QObject::connect(this->Visible3dCheckBox, SIGNAL(toggled(bool)), q, SLOT(setVisibility3d(bool)));
  QObject::connect(this->GlyphToggle, SIGNAL(toggled(bool)), q, SLOT(setGlyphVisualizationMode(bool)));
  QObject::connect(this->GridToggle, SIGNAL(toggled(bool)), q, SLOT(setGridVisualizationMode(bool)));
  QObject::connect(this->ContourToggle, SIGNAL(toggled(bool)), q, SLOT(setContourVisualizationMode(bool)));
  QObject::connect(this->RegionNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SLOT(regionNodeChanged(vtkKSDLNode*)));
  QObject::connect(this->GlyphPointsNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SLOT(glyphPointsNodeChanged(vtkKSDLNode*)));
  QObject::connect(this->GlyphSpacingMm, SIGNAL(valueChanged(double)), q, SLOT(setGlyphSpacingMm(double)));
  QObject::connect(this->GlyphScalePercent, SIGNAL(valueChanged(double)), q, SLOT(setGlyphScalePercent(double)));
  QObject::connect(this->GlyphDisplayRangeMm, SIGNAL(valuesChanged(double, double)), q,
    SLOT(setGlyphDisplayRangeMm(double, double)));
  QObject::connect(this->GlyphTypeComboBox, SIGNAL(currentIndexChanged(int)), q, SLOT(setGlyphType(int)));
  QObject::connect(this->GlyphTipLengthPercent, SIGNAL(valueChanged(double)), q,
    SLOT(setGlyphTipLengthPercent(double)));
  QObject::connect(this->GlyphDiameterMm, SIGNAL(valueChanged(double)), q, SLOT(setGlyphDiameterMm(double)));
  QObject::connect(this->GlyphShaftDiameterPercent, SIGNAL(valueChanged(double)), q,
    SLOT(setGlyphShaftDiameterPercent(double)));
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
  this->qvtkConnect(d->ColorTransferFunction, vtkCommand::EndInteractionEvent, this, SLOT(onColorInteractionEvent()),
    0.0, Qt::QueuedConnection);
  this->qvtkConnect(d->ColorTransferFunction, vtkCommand::EndEvent, this, SLOT(onColorInteractionEvent()), 0.0,
    Qt::QueuedConnection);
  this->qvtkConnect(d->ColorTransferFunction, vtkCommand::ModifiedEvent, this, SLOT(onColorModifiedEvent()), 0.0,
    Qt::QueuedConnection);
  this->updateWidgetFromDisplayNode();
}

//-----------------------------------------------------------------------------
qKSDLTransformDisplayNodeWidget::~qKSDLTransformDisplayNodeWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLTransformDisplayNode* qKSDLTransformDisplayNodeWidget::ksdlTransformDisplayNode() const
{
  Q_D(const qKSDLTransformDisplayNodeWidget);
  return d->DisplayNode;
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::setKSDLTransformNode(vtkKSDLNode* node)
{
  this->setKSDLTransformNode(
    node && node->IsA("vtkKSDLTransformNode") ? static_cast<vtkKSDLTransformNode*>(node) : nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::setKSDLTransformNode(vtkKSDLTransformNode* transformNode)
{
  Q_D(qKSDLTransformDisplayNodeWidget);
  vtkKSDLDisplayNode* first = transformNode ? transformNode->GetDisplayNode() : nullptr;
  vtkKSDLTransformDisplayNode* displayNode =
    first && first->IsA("vtkKSDLTransformDisplayNode") ? static_cast<vtkKSDLTransformDisplayNode*>(first) : nullptr;
  this->qvtkReconnect(d->DisplayNode, displayNode, vtkCommand::ModifiedEvent, this,
    SLOT(updateWidgetFromDisplayNode()));
  d->DisplayNode = displayNode;
  this->updateWidgetFromDisplayNode();
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::updateWidgetFromDisplayNode()
{
  Q_D(qKSDLTransformDisplayNodeWidget);
  vtkKSDLTransformDisplayNode* node = d->DisplayNode;
  this->setEnabled(node != nullptr);
  if (!node)
  {
    return;
  }
  d->VisibleCheckBox->setChecked(node->GetVisibility() != 0);
  d->Visible2dCheckBox->setChecked(node->GetVisibility2D() != 0);
  d->Visible3dCheckBox->setChecked(node->GetVisibility3D() != 0);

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
  d->GlyphTypeComboBox->setCurrentIndex(type);
  d->setRowVisible(d->GlyphTypeComboBox, glyph);

  d->GlyphSourceOptions2D->setVisible(glyph);
  d->GlyphTipLengthPercent2D->setValue(node->GetGlyphTipLengthPercent2D());
  d->setRowVisible(d->GlyphTipLengthPercent2D, arrow);
  d->GlyphResolution2D->setValue(node->GetGlyphResolution2D());
  d->setRowVisible(d->GlyphResolution2D, sphere);

  d->GlyphSourceOptions3D->setVisible(glyph);
  d->GlyphDiameterMm->setValue(node->GetGlyphDiameterMm());
  d->setRowVisible(d->GlyphDiameterMm, arrow || cone);
  d->GlyphTipLengthPercent->setValue(node->GetGlyphTipLengthPercent());
  d->setRowVisible(d->GlyphTipLengthPercent, arrow);
  d->GlyphShaftDiameterPercent->setValue(node->GetGlyphShaftDiameterPercent());
  d->setRowVisible(d->GlyphShaftDiameterPercent, arrow);
  d->GlyphResolution->setValue(node->GetGlyphResolution());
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
  d->ContourOpacityPercent->setValue(node->GetContourOpacity() * 100.0);
  d->setRowVisible(d->ContourOpacityPercent, contour);
  const std::vector<double> typed =
    vtkKSDLTransformDisplayNode::ConvertContourLevelsFromString(d->ContourLevelsMm->text().toUtf8().constData());
  std::vector<double> levels;
  node->GetContourLevelsMm(levels);
  if (!vtkKSDLTransformDisplayNode::IsContourLevelEqual(typed, levels))
  {
    d->ContourLevelsMm->setText(QString::fromLatin1(node->GetContourLevelsMmAsString().c_str()));
  }
  d->setRowVisible(d->ContourLevelsMm, contour);

  vtkColorTransferFunction* colorMap = node->GetColorMap();
  if (colorMap && !vtkKSDLProceduralColorNode::IsColorMapEqual(colorMap, d->ColorTransferFunction))
  {
    d->ColorTransferFunction->DeepCopy(colorMap);
    this->colorUpdateRange();
  }

  {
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
void RefreshFrame(bool visible, QCheckBox* enables[3], const bool flags[3], QCheckBox* (&boxes)[3][4],
  const bool* components[3])
{
  for (int k = 0; k < 3; ++k)
  {
    QSignalBlocker blocker(enables[k]);
    enables[k]->setChecked(flags[k]);
    enables[k]->setEnabled(visible);
    for (int c = 0; c < 4; ++c)
    {
      QSignalBlocker componentBlocker(boxes[k][c]);
      boxes[k][c]->setChecked(components[k][c]);
      boxes[k][c]->setEnabled(visible && flags[k]);
    }
  }
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::updateInteraction3DWidgetsFromDisplayNode()
{
  Q_D(qKSDLTransformDisplayNodeWidget);
  vtkKSDLTransformDisplayNode* node = d->DisplayNode;
  if (!node)
  {
    return;
  }
  QCheckBox* enables[3] = { d->InteractiveTranslation3DCheckBox, d->InteractiveRotation3DCheckBox,
    d->InteractiveScaling3DCheckBox };
  const bool flags[3] = { node->GetEditorTranslationEnabled(), node->GetEditorRotationEnabled(),
    node->GetEditorScalingEnabled() };
  const bool* components[3] = { node->GetTranslationHandleComponentVisibility3D(),
    node->GetRotationHandleComponentVisibility3D(), node->GetScaleHandleComponentVisibility3D() };
  RefreshFrame(node->GetEditorVisibility3D(), enables, flags, d->Components3D, components);
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::updateInteractionSliceWidgetsFromDisplayNode()
{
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
  Q_D(qKSDLTransformDisplayNodeWidget);
  vtkKSDLTransformDisplayNode* node = d->DisplayNode;
  if (!node)
  {
    return;
  }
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
  if (!node)
  {
    return;
  }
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
  Q_D(qKSDLTransformDisplayNodeWidget);
  WriteComponents(d->DisplayNode, d->Components3D[0], d->ComponentsSlice[0],
    &vtkKSDLTransformDisplayNode::SetTranslationHandleComponentVisibility3D,
    &vtkKSDLTransformDisplayNode::SetTranslationHandleComponentVisibilitySlice);
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::updateRotationComponentVisibility()
{
  Q_D(qKSDLTransformDisplayNodeWidget);
  WriteComponents(d->DisplayNode, d->Components3D[1], d->ComponentsSlice[1],
    &vtkKSDLTransformDisplayNode::SetRotationHandleComponentVisibility3D,
    &vtkKSDLTransformDisplayNode::SetRotationHandleComponentVisibilitySlice);
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::updateScalingComponentVisibility()
{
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
  d->DisplayNode->SetInteractionSizePercent(d->interactionHandleScaleSlider->value());
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::colorUpdateRange()
{
  Q_D(qKSDLTransformDisplayNodeWidget);
  if (!d->DisplayNode || !d->DisplayNode->GetColorMap())
  {
    return;
  }
  double range[2] = { 0.0, 10.0 };
  d->DisplayNode->GetColorMap()->GetRange(range);
  ctkVTKScalarsToColorsView* view = d->ColorMapWidget->view();
  double chartBounds[8];
  view->chartBounds(chartBounds);
  chartBounds[2] = 0;
  chartBounds[3] = range[1] * 1.1;
  view->setChartUserBounds(chartBounds);
  view->scheduleRender();
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::onColorInteractionEvent()
{
  Q_D(qKSDLTransformDisplayNodeWidget);
  if (d->DisplayNode)
  {
    this->colorUpdateRange();
  }
}

//-----------------------------------------------------------------------------
void qKSDLTransformDisplayNodeWidget::onColorModifiedEvent()
{
  Q_D(qKSDLTransformDisplayNodeWidget);
  if (!d->DisplayNode)
  {
    return;
  }
  if (!vtkKSDLProceduralColorNode::IsColorMapEqual(d->DisplayNode->GetColorMap(), d->ColorTransferFunction))
  {
    d->DisplayNode->SetColorMap(d->ColorTransferFunction);
  }
}
