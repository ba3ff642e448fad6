/*
 * Edits a curve markup's type, surface constraint, path cost and projection distance, and
 * resamples the curve to a chosen number of points. updateWidgetFromKSDL copies the node into the
 * controls with their signals blocked, and onCurveTypeParameterChanged copies four of them back
 * together, whichever one changed. Typed text takes the same way back, but through a timer.
 * Setting a node stores it and enables the widget without filling the controls, so
 * updateWidgetFromKSDL has to be called afterwards. Resampling is a separate path: a button click
 * reads the point count and writes to the selected output curve, or to the edited one.
 */
#include "qKSDLMarkupsCurveSettingsWidget.h"

#include <qKSDLNodeComboBox.h>

#include <ctkCollapsibleButton.h>
#include <ctkCollapsibleGroupBox.h>
#include <ctkDoubleSpinBox.h>
#include <ctkSliderWidget.h>

#include <vtkKSDLMarkupsCurveNode.h>
#include <vtkKSDLModelNode.h>

#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkStringArray.h>

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

//-----------------------------------------------------------------------------
class qKSDLMarkupsCurveSettingsWidgetPrivate
{
public:
  void setupUi(QWidget* widget);
  // Gives null for a null node and for markups that are no curve. The slots call it anew each time
  // instead of keeping the result, since MarkupsNode is a weak pointer that turns null when the
  // node is deleted.
  vtkKSDLMarkupsCurveNode* curve(vtkKSDLMarkupsNode* node) const { return vtkKSDLMarkupsCurveNode::SafeDownCast(node); }
  static QString curveTypeAsDisplayableString(int type);
  static QString costFunctionAsDisplayableString(int function);

  // Delays the storing of typed function text. Like the widgets below it has a Qt parent that
  // deletes it, so this class needs no cleanup.
  QTimer* DelayTimer = nullptr;
  ctkCollapsibleButton* curveSettingsCollapseButton = nullptr;
  QComboBox* curveTypeComboBox = nullptr;
  qKSDLNodeComboBox* modelNodeSelector = nullptr;
  ctkCollapsibleGroupBox* surfaceCurveCollapsibleButton = nullptr;
  QComboBox* costFunctionComboBox = nullptr;
  QLabel* scalarFunctionPrefixLabel = nullptr;
  QLineEdit* scalarFunctionLineEdit = nullptr;
  QLabel* scalarFunctionSuffixLabel = nullptr;
  ctkSliderWidget* projectCurveMaxSearchRadiusSliderWidget = nullptr;
  ctkCollapsibleButton* resampleCurveCollapsibleButton = nullptr;
  qKSDLNodeComboBox* resampleCurveOutputNodeSelector = nullptr;
  // A floating-point control used for a whole number; setupUi gives it zero decimals.
  ctkDoubleSpinBox* resampleCurveNumerOfOutputPointsSpinBox = nullptr;
  QPushButton* resampleCurveButton = nullptr;
};

//-----------------------------------------------------------------------------
QString qKSDLMarkupsCurveSettingsWidgetPrivate::curveTypeAsDisplayableString(int type)
{
  typedef qKSDLMarkupsCurveSettingsWidget W;
  // A type without a case yields an empty string, which the constructor would add as a blank
  // entry, so a new curve type needs a line here as well.
  switch (type)
  {
    case vtkKSDLMarkupsCurveNode::Linear: return W::tr("Linear");
    case vtkKSDLMarkupsCurveNode::CardinalSpline: return W::tr("Spline");
    case vtkKSDLMarkupsCurveNode::KochanekSpline: return W::tr("Kochanek spline");
    case vtkKSDLMarkupsCurveNode::Polynomial: return W::tr("Polynomial");
    case vtkKSDLMarkupsCurveNode::ShortestDistanceOnSurface: return W::tr("Shortest distance on surface");
    default: return QString();
  }
}

// Works like curveTypeAsDisplayableString: the constructor asks for the text of each cost function
// in turn, and a value without a case would appear as a blank entry.
QString qKSDLMarkupsCurveSettingsWidgetPrivate::costFunctionAsDisplayableString(int function)
{
  typedef qKSDLMarkupsCurveSettingsWidget W;
  switch (function)
  {
    case vtkKSDLMarkupsCurveNode::CostFunctionDistance: return W::tr("Distance");
    case vtkKSDLMarkupsCurveNode::CostFunctionAdditive: return W::tr("Additive");
    case vtkKSDLMarkupsCurveNode::CostFunctionMultiplicative: return W::tr("Multiplicative");
    case vtkKSDLMarkupsCurveNode::CostFunctionInverseSquared: return W::tr("Inverse squared");
    default: return QString();
  }
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsCurveSettingsWidgetPrivate::setupUi(QWidget* widget)
{
  typedef qKSDLMarkupsCurveSettingsWidget W;
  widget->setObjectName("qKSDLMarkupsCurveSettingsWidget");
  widget->setWindowTitle(W::tr("Curve Settings"));
  QVBoxLayout* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);

  this->curveSettingsCollapseButton = new ctkCollapsibleButton(widget);
  this->curveSettingsCollapseButton->setObjectName("curveSettingsCollapseButton");
  this->curveSettingsCollapseButton->setText(W::tr("Curve Settings"));
  this->curveSettingsCollapseButton->setCollapsed(true);
  layout->addWidget(this->curveSettingsCollapseButton);
  QVBoxLayout* settingsLayout = new QVBoxLayout(this->curveSettingsCollapseButton);
  QWidget* curveSettingsWidget = new QWidget;
  curveSettingsWidget->setObjectName("curveSettingsWidget");
  settingsLayout->addWidget(curveSettingsWidget);
  QFormLayout* form = new QFormLayout(curveSettingsWidget);
  form->setContentsMargins(9, 9, 9, 9);
  // Controls created without a parent receive one when their layout adds them, and that parent
  // then owns them.
  this->curveTypeComboBox = new QComboBox;
  this->curveTypeComboBox->setObjectName("curveTypeComboBox");
  form->addRow(W::tr("Curve Type:"), this->curveTypeComboBox);
  this->modelNodeSelector = new qKSDLNodeComboBox;
  this->modelNodeSelector->setObjectName("modelNodeSelector");
  this->modelNodeSelector->setNodeTypes(QStringList() << "vtkKSDLModelNode");
  // An empty selection means that the curve is not constrained; onCurveTypeParameterChanged passes
  // it to the node as null. Models can be picked here, but not created or removed.
  this->modelNodeSelector->setNoneEnabled(true);
  this->modelNodeSelector->setAddEnabled(false);
  this->modelNodeSelector->setRemoveEnabled(false);
  form->addRow(W::tr("Constrain to Model:"), this->modelNodeSelector);

  this->surfaceCurveCollapsibleButton = new ctkCollapsibleGroupBox;
  this->surfaceCurveCollapsibleButton->setObjectName("surfaceCurveCollapsibleButton");
  this->surfaceCurveCollapsibleButton->setTitle(W::tr("Surface"));
  QFormLayout* surfaceForm = new QFormLayout(this->surfaceCurveCollapsibleButton);
  this->costFunctionComboBox = new QComboBox;
  this->costFunctionComboBox->setObjectName("costFunctionComboBox");
  surfaceForm->addRow(W::tr("Cost function:"), this->costFunctionComboBox);
  QWidget* scalarFunctionWidget = new QWidget;
  scalarFunctionWidget->setObjectName("scalarFunctionWidget");
  QHBoxLayout* functionRow = new QHBoxLayout(scalarFunctionWidget);
  functionRow->setSpacing(0);
  functionRow->setContentsMargins(0, 0, 0, 0);
  // Prefix and suffix frame the edit field so that the row reads as a formula. These are starting
  // texts, replaced by updateWidgetFromKSDL according to the node's cost function.
  this->scalarFunctionPrefixLabel = new QLabel("distance / (");
  this->scalarFunctionPrefixLabel->setObjectName("scalarFunctionPrefixLabel");
  this->scalarFunctionPrefixLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  this->scalarFunctionLineEdit = new QLineEdit("activeScalar");
  this->scalarFunctionLineEdit->setObjectName("scalarFunctionLineEdit");
  this->scalarFunctionLineEdit->setToolTip(W::tr(
    "<html><head/><body><p align=\"justify\">Function used to calculate scalar weights for pathfinding. The currently "
    "active point scalar can be accessed using the &quot;activeScalar&quot; variable name. All other scalars can be "
    "accessed as variables provided that they don't contain any illegal characters (&quot;./* etc.).</p><p>Example "
    "functions: &quot;activeScalar*activeScalar&quot;, &quot;exp(activeScalar)&quot;, &quot;1.0-activeScalar&quot;, "
    "&quot;scalarA*scalarB&quot;</p></body></html>"));
  this->scalarFunctionSuffixLabel = new QLabel(")^2");
  this->scalarFunctionSuffixLabel->setObjectName("scalarFunctionSuffixLabel");
  functionRow->addWidget(this->scalarFunctionPrefixLabel);
  functionRow->addWidget(this->scalarFunctionLineEdit);
  functionRow->addWidget(this->scalarFunctionSuffixLabel);
  surfaceForm->addRow(W::tr("Distance weighting function:"), scalarFunctionWidget);
  form->addRow(this->surfaceCurveCollapsibleButton);

  ctkCollapsibleGroupBox* advanced = new ctkCollapsibleGroupBox;
  advanced->setObjectName("CurveSettingsAdvancedOptionCollapsibleGroupBox");
  advanced->setTitle(W::tr("Advanced"));
  advanced->setCollapsedHeight(7);
  advanced->setChecked(false);
  QFormLayout* advancedForm = new QFormLayout(advanced);
  QLabel* radiusLabel = new QLabel(W::tr("Maximum projection distance:"));
  radiusLabel->setObjectName("projectCurveMaxSearchRadiusLabel");
  this->projectCurveMaxSearchRadiusSliderWidget = new ctkSliderWidget;
  this->projectCurveMaxSearchRadiusSliderWidget->setObjectName("projectCurveMaxSearchRadiusSliderWidget");
  // The slider works in percent while the node keeps a fraction, so 0 to 100 here covers 0.0 to
  // 1.0 there. The conversions in updateWidgetFromKSDL and
  // onProjectCurveMaximumSearchRadiusChanged must stay each other's inverse.
  this->projectCurveMaxSearchRadiusSliderWidget->setRange(0.0, 100.0);
  this->projectCurveMaxSearchRadiusSliderWidget->setSingleStep(0.1);
  this->projectCurveMaxSearchRadiusSliderWidget->setValue(25.0);
  this->projectCurveMaxSearchRadiusSliderWidget->setSuffix(" %");
  this->projectCurveMaxSearchRadiusSliderWidget->setToolTip(
    W::tr("Select the maximum projection distance as percentage of bounding box size."));
  advancedForm->addRow(radiusLabel, this->projectCurveMaxSearchRadiusSliderWidget);
  form->addRow(advanced);

  this->resampleCurveCollapsibleButton = new ctkCollapsibleButton(widget);
  this->resampleCurveCollapsibleButton->setObjectName("resampleCurveCollapsibleButton");
  this->resampleCurveCollapsibleButton->setText(W::tr("Resample"));
  this->resampleCurveCollapsibleButton->setCollapsed(true);
  this->resampleCurveCollapsibleButton->setToolTip(W::tr("Resample a curve with the number of points specified."));
  layout->addWidget(this->resampleCurveCollapsibleButton);
  QGridLayout* grid = new QGridLayout(this->resampleCurveCollapsibleButton);
  QLabel* outputLabel = new QLabel(W::tr("Output node: "));
  outputLabel->setObjectName("resampleCurveOutputNodeLabel");
  grid->addWidget(outputLabel, 0, 0);
  this->resampleCurveOutputNodeSelector = new qKSDLNodeComboBox;
  this->resampleCurveOutputNodeSelector->setObjectName("resampleCurveOutputNodeSelector");
  // This is a starting type; updateWidgetFromKSDL replaces it with the class name of the edited
  // node.
  this->resampleCurveOutputNodeSelector->setNodeTypes(QStringList() << "vtkKSDLMarkupsCurveNode");
  // No selection is a valid choice here: the click handler then resamples the edited curve in
  // place, as the text for the empty entry tells the user.
  this->resampleCurveOutputNodeSelector->setNoneEnabled(true);
  this->resampleCurveOutputNodeSelector->setAddEnabled(true);
  this->resampleCurveOutputNodeSelector->setRemoveEnabled(true);
  this->resampleCurveOutputNodeSelector->setRenameEnabled(true);
  this->resampleCurveOutputNodeSelector->setSelectNodeUponCreation(true);
  this->resampleCurveOutputNodeSelector->setNoneDisplay(W::tr("(Overwrite current node)"));
  this->resampleCurveOutputNodeSelector->setToolTip(W::tr("Select a node to store the resampled curve "));
  grid->addWidget(this->resampleCurveOutputNodeSelector, 0, 1, 1, 2);
  QLabel* countLabel = new QLabel(W::tr("Number of resampled points: "));
  countLabel->setObjectName("resampleCurveNumerOfOutputPointsLabel");
  countLabel->setToolTip(W::tr("Select the number of points on the resampled curve. "));
  grid->addWidget(countLabel, 1, 0);
  this->resampleCurveNumerOfOutputPointsSpinBox = new ctkDoubleSpinBox;
  this->resampleCurveNumerOfOutputPointsSpinBox->setObjectName("resampleCurveNumerOfOutputPointsSpinBox");
  this->resampleCurveNumerOfOutputPointsSpinBox->setDecimals(0);
  // The range admits 0 and 1, which the click handler ignores, because a curve cannot be divided
  // with fewer than two points. The upper end still fits the unsigned segment count computed
  // there.
  this->resampleCurveNumerOfOutputPointsSpinBox->setRange(0.0, 1000000.0);
  this->resampleCurveNumerOfOutputPointsSpinBox->setSingleStep(1.0);
  this->resampleCurveNumerOfOutputPointsSpinBox->setValue(20.0);
  this->resampleCurveNumerOfOutputPointsSpinBox->setFocusPolicy(Qt::TabFocus);
  this->resampleCurveNumerOfOutputPointsSpinBox->setToolTip(
    W::tr("The active curve will be resamples with the number of points specified."));
  grid->addWidget(this->resampleCurveNumerOfOutputPointsSpinBox, 1, 1, 1, 2);
  this->resampleCurveButton = new QPushButton(W::tr("Resample curve"));
  this->resampleCurveButton->setObjectName("resampleCurveButton");
  this->resampleCurveButton->setToolTip(W::tr("Resamples the active curve with the number of points specified."));
  grid->addWidget(this->resampleCurveButton, 4, 0, 1, 3);
}

//-----------------------------------------------------------------------------
qKSDLMarkupsCurveSettingsWidget::qKSDLMarkupsCurveSettingsWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLMarkupsCurveSettingsWidgetPrivate)
{
  Q_D(qKSDLMarkupsCurveSettingsWidget);
  d->setupUi(this);
  d->curveTypeComboBox->clear();
  // The enumeration value is stored as item data, and later code selects and reads by that data
  // rather than by position. The loop relies on the types being numbered from 0 without gaps up to
  // CurveType_Last.
  for (int type = 0; type < vtkKSDLMarkupsCurveNode::CurveType_Last; ++type)
  {
    d->curveTypeComboBox->addItem(d->curveTypeAsDisplayableString(type), type);
  }
  d->costFunctionComboBox->clear();
  for (int function = 0; function < vtkKSDLMarkupsCurveNode::CostFunction_Last; ++function)
  {
    d->costFunctionComboBox->addItem(d->costFunctionAsDisplayableString(function), function);
  }
  // Created before the connections, which use it both as a sender and as a receiver.
  d->DelayTimer = new QTimer(this);
  d->DelayTimer->setSingleShot(true);
  // Calling start() on a running timer restarts it. With keys at 0, 200 and 400 ms the function is
  // stored once, at about 900 ms, so half-typed expressions are mostly kept from the node.
  d->DelayTimer->setInterval(500);
  QObject::connect(d->DelayTimer, SIGNAL(timeout()), this, SLOT(onCurveTypeParameterChanged()));
  // Connected after the boxes are filled, because adding the first item to an empty combo box
  // selects it and emits currentIndexChanged.
  QObject::connect(d->curveTypeComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onCurveTypeParameterChanged()));
  QObject::connect(d->modelNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onCurveTypeParameterChanged()));
  QObject::connect(d->costFunctionComboBox, SIGNAL(currentIndexChanged(int)), this,
    SLOT(onCurveTypeParameterChanged()));
  // Typing commits half a second after the last key.
  QObject::connect(d->scalarFunctionLineEdit, SIGNAL(textChanged(QString)), d->DelayTimer, SLOT(start()));
  QObject::connect(d->projectCurveMaxSearchRadiusSliderWidget, SIGNAL(valueChanged(double)), this,
    SLOT(onProjectCurveMaximumSearchRadiusChanged()));
  QObject::connect(d->resampleCurveButton, SIGNAL(clicked()), this, SLOT(onApplyCurveResamplingPushButtonClicked()));
  // No node is set yet during construction, so the widget starts disabled.
  this->setEnabled(this->MarkupsNode != nullptr);
}

//-----------------------------------------------------------------------------
qKSDLMarkupsCurveSettingsWidget::~qKSDLMarkupsCurveSettingsWidget() = default;

//-----------------------------------------------------------------------------
bool qKSDLMarkupsCurveSettingsWidget::canManageKSDLMarkupsNode(vtkKSDLMarkupsNode* markupsNode) const
{
  return markupsNode &&
         (markupsNode->IsA("vtkKSDLMarkupsCurveNode") || markupsNode->IsA("vtkKSDLMarkupsClosedCurveNode"));
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsCurveSettingsWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qKSDLMarkupsCurveSettingsWidget);
  // The base class just remembers the scene. The two selectors need it themselves to list nodes,
  // so the scene should be set before updateWidgetFromKSDL selects any node in them.
  this->Superclass::setKSDLScene(scene);
  d->modelNodeSelector->setKSDLScene(scene);
  d->resampleCurveOutputNodeSelector->setKSDLScene(scene);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsCurveSettingsWidget::setKSDLMarkupsNode(vtkKSDLMarkupsNode* node)
{
  Q_D(qKSDLMarkupsCurveSettingsWidget);
  // A node that is no curve is stored as null, which disables the widget and makes the slots
  // return early.
  this->MarkupsNode = d->curve(node);
  this->setEnabled(this->MarkupsNode != nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsCurveSettingsWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLMarkupsCurveSettingsWidget);
  vtkKSDLMarkupsCurveNode* curve = d->curve(this->MarkupsNode);
  if (!curve)
  {
    return;
  }
  // The output selector offers curves of the edited node's own class.
  vtkKSDLNode* output = d->resampleCurveOutputNodeSelector->currentNode();
  // The selection was read before this change of types, so that it can be put back whatever the
  // change does to it. If it does not fit the edited node's class, null is selected and resampling
  // goes back to overwriting the edited curve.
  d->resampleCurveOutputNodeSelector->setNodeTypes(QStringList() << curve->GetClassName());
  d->resampleCurveOutputNodeSelector->setCurrentNode(output && output->IsA(curve->GetClassName()) ? output : nullptr);

  auto setIndex = [](QComboBox* box, int data) {
    // The previous blocking state is restored rather than simply cleared, so a caller that had
    // already blocked the box keeps it blocked. If no item carries the value, findData returns -1
    // and the box shows no selection.
    const bool wasBlocked = box->blockSignals(true);
    box->setCurrentIndex(box->findData(data));
    box->blockSignals(wasBlocked);
  };
  // Signals must stay blocked while the controls are filled one by one, because the slot behind
  // them stores all four values. Suppose the boxes still show Additive from the last node and the
  // new node uses Multiplicative: an unblocked change of the curve type would write Additive into
  // the new node before its own cost function had been shown.
  setIndex(d->curveTypeComboBox, curve->GetCurveType());
  const bool modelBlocked = d->modelNodeSelector->blockSignals(true);
  d->modelNodeSelector->setCurrentNode(curve->GetSurfaceConstraintNode());
  d->modelNodeSelector->blockSignals(modelBlocked);
  const int cost = curve->GetSurfaceCostFunctionType();
  setIndex(d->costFunctionComboBox, cost);
  const bool lineBlocked = d->scalarFunctionLineEdit->blockSignals(true);
  // setText moves the cursor to the end of the line. Saving and restoring the position lets the
  // user go on typing in the middle of an expression when a refresh arrives.
  const int cursor = d->scalarFunctionLineEdit->cursorPosition();
  d->scalarFunctionLineEdit->setText(QString::fromUtf8(curve->GetSurfaceDistanceWeightingFunction()));
  d->scalarFunctionLineEdit->setCursorPosition(cursor);
  d->scalarFunctionLineEdit->blockSignals(lineBlocked);
  const bool sliderBlocked = d->projectCurveMaxSearchRadiusSliderWidget->blockSignals(true);
  // Turns the node's fraction into percent: 0.25 is shown as 25 %.
  d->projectCurveMaxSearchRadiusSliderWidget->setValue(
    curve->GetSurfaceConstraintMaximumSearchRadiusTolerance() * 100.0);
  d->projectCurveMaxSearchRadiusSliderWidget->blockSignals(sliderBlocked);

  // The pure distance cost takes no weighting function, so the field is hidden and the row reads
  // just "distance".
  d->scalarFunctionLineEdit->setVisible(cost != vtkKSDLMarkupsCurveNode::CostFunctionDistance);
  QString prefix = tr("distance");
  QString suffix;
  // Builds the formula around the edit field. With the text activeScalar, Additive reads "distance
  // + activeScalar" and Inverse squared reads "distance / (activeScalar ^ 2)". The suffix stays
  // empty except for the inverse squared cost, which has to close its bracket.
  switch (cost)
  {
    case vtkKSDLMarkupsCurveNode::CostFunctionAdditive: prefix += " + "; break;
    case vtkKSDLMarkupsCurveNode::CostFunctionMultiplicative: prefix += " * "; break;
    case vtkKSDLMarkupsCurveNode::CostFunctionInverseSquared:
      prefix += " / (";
      suffix = " ^ 2)";
      break;
    default: break;
  }
  d->scalarFunctionPrefixLabel->setText(prefix);
  d->scalarFunctionSuffixLabel->setText(suffix);
  // Cost and weighting function steer the path search on a surface, so the group can be edited for
  // that curve type alone.
  d->surfaceCurveCollapsibleButton->setEnabled(
    curve->GetCurveType() == vtkKSDLMarkupsCurveNode::ShortestDistanceOnSurface);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsCurveSettingsWidget::onCurveTypeParameterChanged()
{
  Q_D(qKSDLMarkupsCurveSettingsWidget);
  vtkKSDLMarkupsCurveNode* curve = d->curve(this->MarkupsNode);
  if (!curve)
  {
    return;
  }
  // The setters run as one batch, and EndModify must receive the value returned here, so that a
  // batch already opened by a caller is not ended too early.
  int wasModifying = curve->StartModify();
  // All four values are written whichever control sent the signal. A change in a combo box
  // therefore also stores function text whose delay has not yet run out.
  curve->SetCurveType(d->curveTypeComboBox->currentData().toInt());
  // With nothing selected the cast gives null, which takes the constraint off the curve.
  curve->SetAndObserveSurfaceConstraintNode(vtkKSDLModelNode::SafeDownCast(d->modelNodeSelector->currentNode()));
  curve->SetSurfaceCostFunctionType(d->costFunctionComboBox->currentData().toInt());
  curve->SetSurfaceDistanceWeightingFunction(d->scalarFunctionLineEdit->text().toUtf8().constData());
  curve->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsCurveSettingsWidget::onProjectCurveMaximumSearchRadiusChanged()
{
  Q_D(qKSDLMarkupsCurveSettingsWidget);
  if (vtkKSDLMarkupsCurveNode* curve = d->curve(this->MarkupsNode))
  {
    // Turns percent back into the node's fraction: 25 becomes 0.25.
    curve->SetSurfaceConstraintMaximumSearchRadiusTolerance(d->projectCurveMaxSearchRadiusSliderWidget->value() * 0.01);
  }
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsCurveSettingsWidget::onApplyCurveResamplingPushButtonClicked()
{
  Q_D(qKSDLMarkupsCurveSettingsWidget);
  const double count = d->resampleCurveNumerOfOutputPointsSpinBox->value();
  // An open curve with one point would have zero segments, and the length would be divided by zero
  // below. A click with 0 or 1 therefore does nothing.
  if (count <= 1.0)
  {
    return;
  }
  vtkKSDLMarkupsCurveNode* input = d->curve(this->MarkupsNode);
  if (!input)
  {
    return;
  }
  // Whether the curve is closed is taken from the input and decides further down how many segments
  // the requested points make.
  const bool closed = input->GetCurveClosed();
  vtkKSDLMarkupsCurveNode* output =
    vtkKSDLMarkupsCurveNode::SafeDownCast(d->resampleCurveOutputNodeSelector->currentNode());
  if (!output)
  {
    // Without a selected output the edited curve is both source and target, and its control points
    // are replaced.
    output = input;
  }
  // Copying is needed for a separate output alone. It makes the output follow the same path as the
  // input, so that its own length can be measured and resampled below; the input keeps its points.
  if (output != input)
  {
    int wasModifying = output->StartModify();
    vtkNew<vtkPoints> points;
    input->GetControlPointPositionsWorld(points);
    output->SetControlPointPositionsWorld(points);
    vtkNew<vtkStringArray> labels;
    input->GetControlPointLabels(labels);
    // Labels are set together with the points they belong to, once those points are in the output.
    output->SetControlPointLabels(labels, points);
    // Curve type, interpolation density and surface settings shape the line between the control
    // points. They have to be copied before the length is measured, or the spacing would be worked
    // out for a differently shaped curve.
    output->SetCurveType(input->GetCurveType());
    output->SetNumberOfPointsPerInterpolatingSegment(input->GetNumberOfPointsPerInterpolatingSegment());
    output->SetAndObserveSurfaceConstraintNode(input->GetSurfaceConstraintNode());
    output->SetSurfaceCostFunctionType(input->GetSurfaceCostFunctionType());
    output->SetSurfaceDistanceWeightingFunction(input->GetSurfaceDistanceWeightingFunction());
    output->EndModify(wasModifying);
  }
  // A closed curve has one more segment, the one from the last point back to the first. For 20
  // points this gives 20 segments when closed and 19 when open.
  const unsigned int segments = static_cast<unsigned int>(closed ? count : count - 1.0);
  // ResampleCurveWorld takes a spacing instead of a count, so the length is divided by the
  // segments. An open curve of length 190 with 20 points gets a spacing of 190 / 19 = 10; a closed
  // one of length 200 gets 200 / 20 = 10.
  output->ResampleCurveWorld(output->GetCurveLengthWorld(0, -1) / segments);
}
