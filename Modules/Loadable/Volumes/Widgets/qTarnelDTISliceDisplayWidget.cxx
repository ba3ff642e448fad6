/*
 * Builds the panel that edits how diffusion tensor glyphs are drawn on slices and keeps it in step
 * with one display node. A change in a control reaches a slot, which writes it to the display node
 * or to the display properties node reached through it. The ModifiedEvent of either node then runs
 * updateWidgetFromKSDL(), which reads the settings back into the controls. The nodes thus hold the
 * state and the controls mirror it, apart from signals raised during that refresh, which pass
 * through the same slots again. The panel starts disabled and becomes usable once a display node
 * has been set.
 */
#include "qTarnelDTISliceDisplayWidget.h"

#include <ctkRangeWidget.h>
#include <ctkSliderWidget.h>

#include <qKSDLColorTableComboBox.h>
#include <qKSDLScalarInvariantComboBox.h>

#include <vtkKSDLDiffusionTensorDisplayPropertiesNode.h>
#include <vtkKSDLDiffusionTensorVolumeDisplayNode.h>
#include <vtkKSDLDiffusionTensorVolumeSliceDisplayNode.h>

#include <vtkCommand.h>
#include <vtkPolyData.h>
#include <vtkWeakPointer.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>

//-----------------------------------------------------------------------------
class qTarnelDTISliceDisplayWidgetPrivate
{
public:
  // Creates the controls, their rows and the connections between the controls themselves. The
  // connections to the slots that write to the nodes are made by the constructor afterwards.
  void setupUi(QWidget* widget);
  // Adds one labelled eigenvector row to a page. The line page and the tube page both get theirs
  // from here, so the two combo boxes hold the same items in the same order, and an index taken
  // from one is valid in the other.
  QComboBox* eigenVectorComboBox(QWidget* page, QFormLayout* layout, const char* labelName, const char* comboName,
    const char* context);

  // The widgets and layouts below are raw pointers because Qt parents own them: they are destroyed
  // along with the panel and must not be deleted by hand.
  QFormLayout* formLayout = nullptr;
  QLabel* GlyphVisibilityLabel = nullptr;
  QCheckBox* GlyphVisibilityCheckBox = nullptr;
  ctkSliderWidget* GlyphOpacitySliderWidget = nullptr;
  qKSDLColorTableComboBox* GlyphScalarColorTableComboBox = nullptr;
  qKSDLScalarInvariantComboBox* GlyphColorByScalarComboBox = nullptr;
  QCheckBox* GlyphManualScalarRangeCheckBox = nullptr;
  ctkRangeWidget* GlyphScalarRangeWidget = nullptr;
  QComboBox* GlyphGeometryComboBox = nullptr;
  ctkSliderWidget* GlyphScaleSliderWidget = nullptr;
  ctkSliderWidget* GlyphSpacingSliderWidget = nullptr;
  QStackedWidget* GlyphAdvancedPropertiesWidget = nullptr;
  QComboBox* LineEigenVectorComboBox = nullptr;
  QComboBox* TubeEigenVectorComboBox = nullptr;

  // A weak pointer does not keep the node alive and turns null when the node is destroyed. This is
  // why the slots test it, or the properties node obtained through it, before writing.
  vtkWeakPointer<vtkKSDLDiffusionTensorVolumeSliceDisplayNode> DisplayNode;
};

//-----------------------------------------------------------------------------
QComboBox* qTarnelDTISliceDisplayWidgetPrivate::eigenVectorComboBox(QWidget* page, QFormLayout* layout,
  const char* labelName, const char* comboName, const char* context)
{
  QLabel* label = new QLabel(QCoreApplication::translate(context, "Glyph EigenVector:"), page);
  label->setObjectName(labelName);
  QComboBox* combo = new QComboBox(page);
  combo->setObjectName(comboName);
  // The order matters: the constructor numbers the items of the line combo box 0, 1 and 2 by
  // position, and that number is what gets stored as the eigenvector.
  combo->addItem(QCoreApplication::translate(context, "Major"));
  combo->addItem(QCoreApplication::translate(context, "Middle"));
  combo->addItem(QCoreApplication::translate(context, "Minor"));
  layout->addRow(label, combo);
  return combo;
}

//-----------------------------------------------------------------------------
void qTarnelDTISliceDisplayWidgetPrivate::setupUi(QWidget* widget)
{
  // A name already given to the panel is kept; the default applies only when there is none.
  if (widget->objectName().isEmpty())
  {
    widget->setObjectName("qTarnelDTISliceDisplayWidget");
  }
  const char* context = "qTarnelDTISliceDisplayWidget";
  widget->resize(280, 243);
  widget->setWindowTitle(QCoreApplication::translate(context, "Diffusion Tensor Volume Slice Display"));
  this->formLayout = new QFormLayout(widget);
  this->formLayout->setObjectName("formLayout");
  this->formLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  this->formLayout->setContentsMargins(0, 0, 0, 0);
  // Makes a translated row label with an object name, parented to the panel. The translation
  // context is the same string for the whole panel.
  auto label = [&](const char* name, const char* text) {
    QLabel* l = new QLabel(QCoreApplication::translate(context, text), widget);
    l->setObjectName(name);
    return l;
  };

  this->GlyphVisibilityLabel = label("GlyphVisibilityLabel", "Visibility:");
  this->GlyphVisibilityCheckBox = new QCheckBox(widget);
  this->GlyphVisibilityCheckBox->setObjectName("GlyphVisibilityCheckBox");
  this->formLayout->addRow(this->GlyphVisibilityLabel, this->GlyphVisibilityCheckBox);

  this->GlyphOpacitySliderWidget = new ctkSliderWidget(widget);
  this->GlyphOpacitySliderWidget->setObjectName("GlyphOpacitySliderWidget");
  this->GlyphOpacitySliderWidget->setMinimum(0.);
  this->GlyphOpacitySliderWidget->setMaximum(1.);
  this->GlyphOpacitySliderWidget->setSingleStep(0.05);
  this->GlyphOpacitySliderWidget->setPageStep(0.1);
  this->GlyphOpacitySliderWidget->setValue(1.);
  this->formLayout->addRow(label("GlypthOpacityLabel", "Opacity:"), this->GlyphOpacitySliderWidget);

  this->GlyphScalarColorTableComboBox = new qKSDLColorTableComboBox(widget);
  this->GlyphScalarColorTableComboBox->setObjectName("GlyphScalarColorTableComboBox");
  // Keeps nodes of this type out of the list, so that a node holding glyph settings is not offered
  // as a colour table.
  this->GlyphScalarColorTableComboBox->setHideChildNodeTypes(
    QStringList() << "vtkKSDLDiffusionTensorDisplayPropertiesNode");
  this->formLayout->addRow(label("GlyphColorTableLabel", "Scalar ColorMap:"), this->GlyphScalarColorTableComboBox);

  this->GlyphColorByScalarComboBox = new qKSDLScalarInvariantComboBox(widget);
  this->GlyphColorByScalarComboBox->setObjectName("GlyphColorByScalarComboBox");
  this->formLayout->addRow(label("GlyphColorByScalarLabel", "Color by Scalar:"), this->GlyphColorByScalarComboBox);

  // Created without a parent; adding it to the form as a row hands it over to the form layout.
  QHBoxLayout* horizontalLayout = new QHBoxLayout;
  horizontalLayout->setObjectName("horizontalLayout");
  this->GlyphManualScalarRangeCheckBox = new QCheckBox(widget);
  this->GlyphManualScalarRangeCheckBox->setObjectName("GlyphManualScalarRangeCheckBox");
  this->GlyphManualScalarRangeCheckBox->setToolTip(QCoreApplication::translate(context, "Manual or Auto scalar range"));
  this->GlyphScalarRangeWidget = new ctkRangeWidget(widget);
  this->GlyphScalarRangeWidget->setObjectName("GlyphScalarRangeWidget");
  // Matches the check box, which starts unchecked. toggled() is emitted only on a change, so the
  // connection below would not set this first state.
  this->GlyphScalarRangeWidget->setEnabled(false);
  horizontalLayout->addWidget(this->GlyphManualScalarRangeCheckBox);
  horizontalLayout->addWidget(this->GlyphScalarRangeWidget);
  this->formLayout->addRow(label("GlyphScalarRangeLabel", "Scalar Range:"), horizontalLayout);
  // Only the enabled state is handled here. The same signal is connected to setManualScalarRange()
  // in the constructor, which updates the node.
  QObject::connect(this->GlyphManualScalarRangeCheckBox, SIGNAL(toggled(bool)), this->GlyphScalarRangeWidget,
    SLOT(setEnabled(bool)));

  this->GlyphGeometryComboBox = new QComboBox(widget);
  this->GlyphGeometryComboBox->setObjectName("GlyphGeometryComboBox");
  // The item index is used directly, both as the geometry value written to the properties node and
  // as the page number of the stacked widget. Reordering or inserting an item here therefore
  // changes what is stored, and the pages must be added in the same order.
  this->GlyphGeometryComboBox->addItem(QCoreApplication::translate(context, "Lines"));
  this->GlyphGeometryComboBox->addItem(QCoreApplication::translate(context, "Tubes"));
  this->GlyphGeometryComboBox->addItem(QCoreApplication::translate(context, "Ellipsoids"));
  this->formLayout->addRow(label("GlyphGeometryLabel", "Glyph Type:"), this->GlyphGeometryComboBox);

  this->GlyphScaleSliderWidget = new ctkSliderWidget(widget);
  this->GlyphScaleSliderWidget->setObjectName("GlyphScaleSliderWidget");
  this->GlyphScaleSliderWidget->setMinimum(0.01);
  this->GlyphScaleSliderWidget->setMaximum(200.);
  this->GlyphScaleSliderWidget->setPageStep(10.);
  this->GlyphScaleSliderWidget->setValue(50.);
  // Without tracking, the value is reported when the slider is released and not for every step of
  // a drag, so the glyphs are not redrawn all along the way.
  this->GlyphScaleSliderWidget->setTracking(false);
  this->formLayout->addRow(label("GlyphScaleLabel", "Scale Factor:"), this->GlyphScaleSliderWidget);

  this->GlyphSpacingSliderWidget = new ctkSliderWidget(widget);
  this->GlyphSpacingSliderWidget->setObjectName("GlyphSpacingSliderWidget");
  this->GlyphSpacingSliderWidget->setMinimum(1.);
  this->GlyphSpacingSliderWidget->setMaximum(50.);
  this->GlyphSpacingSliderWidget->setValue(10.);
  // Releasing the slider is what reports the value, as for the scale. It matters more here, since
  // a new spacing can also rebuild the glyph source.
  this->GlyphSpacingSliderWidget->setTracking(false);
  this->formLayout->addRow(label("GlyphSpacingLabel", "Spacing:"), this->GlyphSpacingSliderWidget);

  this->GlyphAdvancedPropertiesWidget = new QStackedWidget(widget);
  this->GlyphAdvancedPropertiesWidget->setObjectName("GlyphAdvancedPropertiesWidget");
  QWidget* linePage = new QWidget;
  linePage->setObjectName("LinePropertiesPage");
  QFormLayout* formLayout_2 = new QFormLayout(linePage);
  formLayout_2->setObjectName("formLayout_2");
  formLayout_2->setContentsMargins(0, 0, 0, 0);
  this->LineEigenVectorComboBox =
    this->eigenVectorComboBox(linePage, formLayout_2, "LineEigenVectorLabel", "LineEigenVectorComboBox", context);
  QWidget* tubePage = new QWidget;
  tubePage->setObjectName("TubePropertiesPage");
  QFormLayout* formLayout_3 = new QFormLayout(tubePage);
  formLayout_3->setObjectName("formLayout_3");
  formLayout_3->setContentsMargins(0, 0, 0, 0);
  this->TubeEigenVectorComboBox =
    this->eigenVectorComboBox(tubePage, formLayout_3, "TubeEigenVectorLabel", "TubeEigenVectorComboBox", context);
  // Left empty because ellipsoids have no eigenvector to choose. The page still has to exist so
  // that index 2 of the geometry combo box has a page to show.
  QWidget* ellipsoidPage = new QWidget;
  ellipsoidPage->setObjectName("EllipsoidPropertiesPage");
  // The pages were created without a parent; the stacked widget takes ownership of them here.
  this->GlyphAdvancedPropertiesWidget->addWidget(linePage);
  this->GlyphAdvancedPropertiesWidget->addWidget(tubePage);
  this->GlyphAdvancedPropertiesWidget->addWidget(ellipsoidPage);
  this->GlyphAdvancedPropertiesWidget->setCurrentIndex(0);
  this->formLayout->addRow(this->GlyphAdvancedPropertiesWidget);
  QObject::connect(this->GlyphGeometryComboBox, SIGNAL(currentIndexChanged(int)), this->GlyphAdvancedPropertiesWidget,
    SLOT(setCurrentIndex(int)));

  // Passes the panel's scene on to the colour table combo box, which picks its nodes from that
  // scene. The signal is looked up by name at run time, so the widget given to setupUi() must
  // declare it.
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->GlyphScalarColorTableComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
}

//-----------------------------------------------------------------------------
qTarnelDTISliceDisplayWidget::qTarnelDTISliceDisplayWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelDTISliceDisplayWidgetPrivate)
{
  Q_D(qTarnelDTISliceDisplayWidget);
  d->setupUi(this);
  for (int i = 0; i < 3; ++i)
  {
    // Only the line combo box carries the eigenvector values. setGlyphEigenVector() and
    // updateWidgetFromKSDL() look them up here on behalf of the tube combo box too.
    d->LineEigenVectorComboBox->setItemData(i, i);
  }
  // These connections come after setupUi(), so the initial values set there do not trigger the
  // slots.
  connect(d->GlyphVisibilityCheckBox, SIGNAL(toggled(bool)), this, SLOT(setVisibility(bool)));
  connect(d->GlyphOpacitySliderWidget, SIGNAL(valueChanged(double)), this, SLOT(setOpacity(double)));
  connect(d->GlyphScalarColorTableComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(setColorMap(vtkKSDLNode*)));
  connect(d->GlyphColorByScalarComboBox, SIGNAL(scalarInvariantChanged(int)), this, SLOT(setColorGlyphBy(int)));
  connect(d->GlyphManualScalarRangeCheckBox, SIGNAL(toggled(bool)), this, SLOT(setManualScalarRange(bool)));
  connect(d->GlyphScalarRangeWidget, SIGNAL(valuesChanged(double, double)), this, SLOT(setScalarRange(double, double)));
  connect(d->GlyphGeometryComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(setGlyphGeometry(int)));
  connect(d->GlyphScaleSliderWidget, SIGNAL(valueChanged(double)), this, SLOT(setGlyphScaleFactor(double)));
  connect(d->GlyphSpacingSliderWidget, SIGNAL(valueChanged(double)), this, SLOT(setGlyphSpacing(double)));
  connect(d->LineEigenVectorComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(setGlyphEigenVector(int)));
  connect(d->TubeEigenVectorComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(setGlyphEigenVector(int)));
  // There is no node to edit yet. updateWidgetFromKSDL() enables the panel once there is one.
  this->setEnabled(false);
}

//-----------------------------------------------------------------------------
qTarnelDTISliceDisplayWidget::~qTarnelDTISliceDisplayWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLDiffusionTensorVolumeSliceDisplayNode* qTarnelDTISliceDisplayWidget::displayNode() const
{
  Q_D(const qTarnelDTISliceDisplayWidget);
  return d->DisplayNode;
}

//-----------------------------------------------------------------------------
vtkKSDLDiffusionTensorDisplayPropertiesNode* qTarnelDTISliceDisplayWidget::displayPropertiesNode() const
{
  Q_D(const qTarnelDTISliceDisplayWidget);
  // The properties node is fetched through the display node at each call and not stored, so the
  // result follows the current display node. It is null when no display node is set.
  return d->DisplayNode ? d->DisplayNode->GetDiffusionTensorDisplayPropertiesNode() : nullptr;
}

//-----------------------------------------------------------------------------
bool qTarnelDTISliceDisplayWidget::isVisibilityHidden() const
{
  Q_D(const qTarnelDTISliceDisplayWidget);
  // Asks whether the label would show if the panel itself were shown. The answer is therefore
  // right even while the panel is still hidden, when a plain visibility test would report the
  // label as hidden.
  return !d->GlyphVisibilityLabel->isVisibleTo(const_cast<qTarnelDTISliceDisplayWidget*>(this));
}

//-----------------------------------------------------------------------------
void qTarnelDTISliceDisplayWidget::setVisibilityHidden(bool hide)
{
  Q_D(qTarnelDTISliceDisplayWidget);
  // The label and the check box are hidden together; isVisibilityHidden() looks only at the label,
  // so the two must stay in the same state.
  d->GlyphVisibilityLabel->setVisible(!hide);
  d->GlyphVisibilityCheckBox->setVisible(!hide);
}

//-----------------------------------------------------------------------------
void qTarnelDTISliceDisplayWidget::setKSDLDTISliceDisplayNode(vtkKSDLNode* node)
{
  // The cast gives null for a node of another class, which then acts like passing null and leaves
  // the panel without a display node.
  this->setKSDLDTISliceDisplayNode(vtkKSDLDiffusionTensorVolumeSliceDisplayNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qTarnelDTISliceDisplayWidget::setKSDLDTISliceDisplayNode(vtkKSDLDiffusionTensorVolumeSliceDisplayNode* node)
{
  Q_D(qTarnelDTISliceDisplayWidget);
  if (!node)
  {
    // The observations of the previous nodes stay: their next change
    // refreshes (and so disables) the widget.
    d->DisplayNode = nullptr;
    return;
  }
  // Has to be read before DisplayNode is replaced, because displayPropertiesNode() goes through
  // that pointer and would otherwise return the new node's properties.
  vtkKSDLDiffusionTensorDisplayPropertiesNode* oldProperties = this->displayPropertiesNode();
  vtkKSDLNode* oldNode = d->DisplayNode;
  d->DisplayNode = node;
  // Moves the observation from the previous node to the new one, so that changes to the previous
  // node no longer refresh the panel.
  this->qvtkReconnect(oldNode, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  // The colouring, geometry, scale, spacing and eigenvector live in the properties node, so it is
  // observed as well as the display node.
  this->qvtkReconnect(oldProperties, node->GetDiffusionTensorDisplayPropertiesNode(), vtkCommand::ModifiedEvent, this,
    SLOT(updateWidgetFromKSDL()));
  // The observers react only to later changes; this call shows the node's present settings.
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelDTISliceDisplayWidget::updateWidgetFromKSDL()
{
  Q_D(qTarnelDTISliceDisplayWidget);
  vtkKSDLDiffusionTensorVolumeSliceDisplayNode* display = d->DisplayNode;
  // Without a node the panel is disabled and the controls keep the last values they showed.
  this->setEnabled(display != nullptr);
  if (!display)
  {
    return;
  }
  // Setting a control to a new value emits its signal, which comes back through the matching slot.
  // The geometry, spacing and eigenvector slots return early when the node already holds the
  // value, which ends the round trip there.
  d->GlyphVisibilityCheckBox->setChecked(display->GetVisibility() != 0);
  d->GlyphOpacitySliderWidget->setValue(display->GetOpacity());
  d->GlyphScalarColorTableComboBox->setCurrentNode(display->GetColorNode());
  // The box means manual while the node stores automatic, so the value is inverted here and again
  // in setManualScalarRange().
  d->GlyphManualScalarRangeCheckBox->setChecked(display->GetAutoScalarRange() == 0);

  // Bounds of the colouring: the invariant's known range, else the range of
  // the glyph scalars.
  vtkKSDLDiffusionTensorDisplayPropertiesNode* properties = this->displayPropertiesNode();
  // The value -1 stands for having no properties node, and hence no invariant to look up.
  const int invariant = properties ? properties->GetColorGlyphBy() : -1;
  double bounds[2] = { 0., 1. };
  if (vtkKSDLDiffusionTensorDisplayPropertiesNode::ScalarInvariantHasKnownScalarRange(invariant))
  {
    vtkKSDLDiffusionTensorDisplayPropertiesNode::ScalarInvariantKnownScalarRange(invariant, bounds);
  }
  else if (vtkPolyData* glyphs = display->GetOutputGlyphGeometry())
  {
    glyphs->GetScalarRange(bounds);
  }
  else
  {
    // Nothing to measure: the node's own range, so that showing it does not
    // clamp it.
    display->GetScalarRange(bounds);
  }
  // A manual range outside those bounds widens them, so that showing the
  // node does not clamp (and write back) the user's range.
  double range[2];
  display->GetScalarRange(range);
  // Applies to a manual range whose ends are in order. With bounds of 0 to 1 and a manual range of
  // -0.5 to 3, the bounds become -0.5 to 3; a manual range of 0.2 to 0.8 leaves them unchanged.
  if (!display->GetAutoScalarRange() && range[0] <= range[1])
  {
    bounds[0] = std::min(bounds[0], range[0]);
    bounds[1] = std::max(bounds[1], range[1]);
  }
  // A step of a hundredth of the range at most, in powers of ten; an empty
  // range keeps one decimal more than the value needs.
  const double wanted = std::abs(bounds[1] - bounds[0]) / 100.;
  // Divides by ten until the step is no larger than a hundredth of the range. Bounds of 0 to 1
  // want 0.01 and give a step of 0.01 with 2 decimals; 0 to 255 wants 2.55, so the step stays at 1
  // with no decimals; 0 to 0.003 wants 0.00003 and ends at 0.00001 with 5 decimals.
  double step = 1.;
  int decimals = 0;
  // The small tolerance keeps rounding in the repeated division from costing an extra decimal when
  // the step equals the wanted size. The limit of 15 ends the loop when the wanted step is tiny or
  // zero.
  while (step > wanted * (1. + 1e-9) && decimals < 15)
  {
    step /= 10.;
    ++decimals;
  }
  // New decimals or bounds can clamp the values still shown from before. With signals on, that
  // would reach setScalarRange() and overwrite the node's range with leftovers.
  const bool blocked = d->GlyphScalarRangeWidget->blockSignals(true);
  d->GlyphScalarRangeWidget->setDecimals(decimals);
  d->GlyphScalarRangeWidget->setSingleStep(step);
  d->GlyphScalarRangeWidget->setRange(bounds[0], bounds[1]);
  // Restores the earlier state instead of simply unblocking, so that a caller who had already
  // blocked the signals keeps them blocked.
  d->GlyphScalarRangeWidget->blockSignals(blocked);
  d->GlyphScalarRangeWidget->setValues(range[0], range[1]);

  if (properties)
  {
    d->GlyphColorByScalarComboBox->setScalarInvariant(properties->GetColorGlyphBy());
    d->GlyphGeometryComboBox->setCurrentIndex(properties->GetGlyphGeometry());
    d->GlyphScaleSliderWidget->setValue(properties->GetGlyphScaleFactor());
    d->GlyphSpacingSliderWidget->setValue(properties->GetGlyphSpacing());
    // The value is searched for in the line combo box, the only one with item data. The index
    // found serves both boxes, which keeps them equal whichever one the user changed.
    const int index = d->LineEigenVectorComboBox->findData(properties->GetGlyphEigenvector());
    d->LineEigenVectorComboBox->setCurrentIndex(index);
    d->TubeEigenVectorComboBox->setCurrentIndex(index);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDTISliceDisplayWidget::setColorGlyphBy(int scalarInvariant)
{
  Q_D(qTarnelDTISliceDisplayWidget);
  vtkKSDLDiffusionTensorDisplayPropertiesNode* properties = this->displayPropertiesNode();
  if (!properties)
  {
    return;
  }
  properties->SetColorGlyphBy(scalarInvariant);
  // Colouring by direction: the colour table does not apply and the scalar
  // range is automatic.
  if (vtkKSDLDiffusionTensorVolumeDisplayNode::IsColorOrientationInvariant(properties->GetColorGlyphBy()))
  {
    d->GlyphScalarColorTableComboBox->setEnabled(false);
    // DisplayNode can be used without a test here, since the properties node was obtained through
    // it.
    d->DisplayNode->AutoScalarRangeOn();
  }
  else
  {
    d->GlyphScalarColorTableComboBox->setEnabled(true);
  }
  // In automatic mode the range reported by the node is stored as its scalar range. A manual range
  // is left as the user set it.
  if (d->DisplayNode && d->DisplayNode->GetAutoScalarRange())
  {
    double range[2];
    d->DisplayNode->GetScalarRange(range);
    d->DisplayNode->SetScalarRange(range[0], range[1]);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDTISliceDisplayWidget::setColorMap(vtkKSDLNode* colorNode)
{
  Q_D(qTarnelDTISliceDisplayWidget);
  // A null colour node, as when nothing is selected, leaves the display node's current colour
  // table in place.
  if (!d->DisplayNode || !colorNode)
  {
    return;
  }
  // The colour table is referred to by its ID, not by pointer.
  d->DisplayNode->SetAndObserveColorNodeID(colorNode->GetID());
}

//-----------------------------------------------------------------------------
void qTarnelDTISliceDisplayWidget::setOpacity(double opacity)
{
  Q_D(qTarnelDTISliceDisplayWidget);
  if (d->DisplayNode)
  {
    d->DisplayNode->SetOpacity(opacity);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDTISliceDisplayWidget::setVisibility(bool visible)
{
  Q_D(qTarnelDTISliceDisplayWidget);
  if (d->DisplayNode)
  {
    d->DisplayNode->SetVisibility(visible ? 1 : 0);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDTISliceDisplayWidget::setManualScalarRange(bool manual)
{
  Q_D(qTarnelDTISliceDisplayWidget);
  if (d->DisplayNode)
  {
    d->DisplayNode->SetAutoScalarRange(manual ? 0 : 1);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDTISliceDisplayWidget::setScalarRange(double minimum, double maximum)
{
  Q_D(qTarnelDTISliceDisplayWidget);
  if (d->DisplayNode)
  {
    d->DisplayNode->SetScalarRange(minimum, maximum);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDTISliceDisplayWidget::setGlyphGeometry(int geometry)
{
  vtkKSDLDiffusionTensorDisplayPropertiesNode* properties = this->displayPropertiesNode();
  // Leaving early on an unchanged geometry avoids rebuilding the glyph source each time
  // updateWidgetFromKSDL() sets the combo box.
  if (!properties || properties->GetGlyphGeometry() == geometry)
  {
    return;
  }
  // The value returned here must be handed to the matching EndModify(). The setter, the rebuild
  // and Modified() belong between the two calls.
  const int wasModifying = properties->StartModify();
  properties->SetGlyphGeometry(geometry);
  // Comes after the setter so that the source is rebuilt with the new geometry in place.
  properties->UpdateGlyphSource();
  properties->Modified();
  properties->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qTarnelDTISliceDisplayWidget::setGlyphScaleFactor(double scaleFactor)
{
  if (vtkKSDLDiffusionTensorDisplayPropertiesNode* properties = this->displayPropertiesNode())
  {
    // The factor is written as it is, fraction included, and no glyph source rebuild is requested,
    // unlike for a change of geometry.
    properties->SetGlyphScaleFactor(scaleFactor);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDTISliceDisplayWidget::setGlyphSpacing(double spacing)
{
  vtkKSDLDiffusionTensorDisplayPropertiesNode* properties = this->displayPropertiesNode();
  // The node's spacing is handled as a whole number, so the fraction is dropped: 10.9 becomes 10.
  // If the node already holds 10, moving the slider to 10.9 changes nothing.
  const int value = static_cast<int>(spacing);
  if (!properties || properties->GetGlyphSpacing() == value)
  {
    return;
  }
  const int wasModifying = properties->StartModify();
  properties->SetGlyphSpacing(value);
  // Only lines and tubes have their source rebuilt for a new spacing. With another geometry the
  // value is just stored, and a later switch to lines or tubes rebuilds the source in
  // setGlyphGeometry().
  if (properties->GetGlyphGeometry() == vtkKSDLDiffusionTensorDisplayPropertiesNode::Lines ||
      properties->GetGlyphGeometry() == vtkKSDLDiffusionTensorDisplayPropertiesNode::Tubes)
  {
    properties->UpdateGlyphSource();
  }
  properties->Modified();
  properties->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qTarnelDTISliceDisplayWidget::setGlyphEigenVector(int index)
{
  Q_D(qTarnelDTISliceDisplayWidget);
  vtkKSDLDiffusionTensorDisplayPropertiesNode* properties = this->displayPropertiesNode();
  if (!properties)
  {
    return;
  }
  // The index may come from either combo box, but the value is read from the line one because the
  // tube one has no item data. Choosing Middle in the tube box gives index 1, which maps to the
  // value 1.
  const int eigenvector = d->LineEigenVectorComboBox->itemData(index).toInt();
  if (properties->GetGlyphEigenvector() == eigenvector)
  {
    return;
  }
  const int wasModifying = properties->StartModify();
  properties->SetGlyphEigenvector(eigenvector);
  // The same rule as for the spacing: with other geometries the eigenvector is stored without a
  // rebuild.
  if (properties->GetGlyphGeometry() == vtkKSDLDiffusionTensorDisplayPropertiesNode::Lines ||
      properties->GetGlyphGeometry() == vtkKSDLDiffusionTensorDisplayPropertiesNode::Tubes)
  {
    properties->UpdateGlyphSource();
  }
  // The panel observes this node, so the notification also brings the other eigenvector combo box
  // to the same choice.
  properties->Modified();
  properties->EndModify(wasModifying);
}
