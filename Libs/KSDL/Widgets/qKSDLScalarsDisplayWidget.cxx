/*
 * Edits how a list of display nodes colors its data by a scalar array, with the first node as the
 * one shown. An edit travels from a control's signal, connected in init, to a setter that goes
 * over the live nodes. The first node's ModifiedEvent runs updateWidgetFromKSDL, which copies that
 * node's state into the controls with their signals blocked, so that a refresh does not come back
 * as an edit. The getters for visibility, array, color, mode and range read the controls, not the
 * nodes.
 */
#include "qKSDLScalarsDisplayWidget.h"
#include "ui_qKSDLScalarsDisplayWidget.h"

#include <ctkUtils.h>

#include <vtkKSDLColorNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLScene.h>

#include <vtkDataArray.h>
#include <vtkWeakPointer.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace
{
/// Default color table given to a node that gets an active scalar without
/// having a color node.
const char* const DefaultScalarsColorNodeID = "vtkKSDLColorTableNodeFileViridis.txt";
} // namespace

//-----------------------------------------------------------------------------
class qKSDLScalarsDisplayWidgetPrivate : public Ui_qKSDLScalarsDisplayWidget
{
  Q_DECLARE_PUBLIC(qKSDLScalarsDisplayWidget);

protected:
  qKSDLScalarsDisplayWidget* const q_ptr;

public:
  explicit qKSDLScalarsDisplayWidgetPrivate(qKSDLScalarsDisplayWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  QList<vtkKSDLDisplayNode*> displayNodes() const
  {
    // Builds a fresh list of raw pointers without the destroyed nodes. The setters loop over this
    // copy, so a change of DisplayNodes set off by an edit does not disturb the loop.
    QList<vtkKSDLDisplayNode*> nodes;
    for (const vtkWeakPointer<vtkKSDLDisplayNode>& node : this->DisplayNodes)
    {
      if (node)
      {
        nodes << node;
      }
    }
    return nodes;
  }

  // The weak pointers do not keep nodes alive; an entry turns null when its node is destroyed but
  // stays in the list.
  QList<vtkWeakPointer<vtkKSDLDisplayNode>> DisplayNodes;
  // Last data range with its minimum below its maximum that a refresh has seen. It starts at 0, 0,
  // which no such range can equal, so the first one counts as a change.
  double DataRange[2] = { 0., 0. };
};

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidgetPrivate::init()
{
  Q_Q(qKSDLScalarsDisplayWidget);
  this->setupUi(q);
  this->ThresholdCheckBox->setChecked(false);
  this->ThresholdRangeWidget->setEnabled(false);
  q->setEnabled(false);
  QObject::connect(this->ScalarsVisibilityCheckBox, SIGNAL(toggled(bool)), q, SLOT(setScalarsVisibility(bool)));
  // As in QComboBox, activated follows a user's choice only. The change signals used for the other
  // controls also follow a change made in code, hence the blockSignals pairs in
  // updateWidgetFromKSDL.
  QObject::connect(this->ActiveScalarComboBox, SIGNAL(activated(int)), q, SLOT(onCurrentArrayActivated()));
  QObject::connect(this->ScalarsColorNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SLOT(setScalarsColorNode(vtkKSDLNode*)));
  QObject::connect(this->DisplayedScalarRangeModeComboBox, SIGNAL(currentIndexChanged(int)), q,
    SLOT(setScalarRangeMode(int)));
  QObject::connect(this->DisplayedScalarRangeWidget, SIGNAL(valuesChanged(double, double)), q,
    SLOT(setScalarsDisplayRange(double, double)));
  QObject::connect(this->ThresholdCheckBox, SIGNAL(toggled(bool)), q, SLOT(setTresholdEnabled(bool)));
  QObject::connect(this->ThresholdRangeWidget, SIGNAL(valuesChanged(double, double)), q,
    SLOT(setThresholdRange(double, double)));
}

//-----------------------------------------------------------------------------
qKSDLScalarsDisplayWidget::qKSDLScalarsDisplayWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLScalarsDisplayWidgetPrivate(*this))
{
  Q_D(qKSDLScalarsDisplayWidget);
  qRegisterMetaType<vtkKSDLDisplayNode::ScalarRangeFlagType>("vtkKSDLDisplayNode::ScalarRangeFlagType");
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLScalarsDisplayWidget::~qKSDLScalarsDisplayWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLDisplayNode* qKSDLScalarsDisplayWidget::ksdlDisplayNode() const
{
  Q_D(const qKSDLScalarsDisplayWidget);
  // Null for an empty list and also when the first node has been destroyed, even if later ones are
  // alive.
  return d->DisplayNodes.isEmpty() ? nullptr : d->DisplayNodes.first().GetPointer();
}

//-----------------------------------------------------------------------------
QList<vtkKSDLDisplayNode*> qKSDLScalarsDisplayWidget::ksdlDisplayNodes() const
{
  Q_D(const qKSDLScalarsDisplayWidget);
  return d->displayNodes();
}

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidget::setKSDLDisplayNode(vtkKSDLDisplayNode* node)
{
  QList<vtkKSDLDisplayNode*> nodes;
  if (node)
  {
    nodes << node;
  }
  this->setKSDLDisplayNodes(nodes);
}

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidget::setKSDLDisplayNode(vtkKSDLNode* node)
{
  this->setKSDLDisplayNode(vtkKSDLDisplayNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidget::setKSDLDisplayNodes(QList<vtkKSDLDisplayNode*> nodes)
{
  Q_D(qKSDLScalarsDisplayWidget);
  nodes.removeAll(nullptr);
  QList<vtkKSDLDisplayNode*> current;
  for (const vtkWeakPointer<vtkKSDLDisplayNode>& node : d->DisplayNodes)
  {
    // Destroyed nodes are kept here as null, so a list that held one never equals the new list,
    // which has no nulls. Example: with A destroyed, the old {A, B} reads {null, B}; asking for
    // {B} then goes on and observes B, where a list without the null would match and return early.
    current << node.GetPointer();
  }
  if (nodes == current)
  {
    return;
  }
  vtkKSDLDisplayNode* oldFirst = current.isEmpty() ? nullptr : current.first();
  vtkKSDLDisplayNode* newFirst = nodes.isEmpty() ? nullptr : nodes.first();
  this->qvtkReconnect(oldFirst, newFirst, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->DisplayNodes.clear();
  for (vtkKSDLDisplayNode* node : nodes)
  {
    d->DisplayNodes << vtkWeakPointer<vtkKSDLDisplayNode>(node);
  }
  if (newFirst)
  {
    // The new list must be in place by now: a ModifiedEvent raised in this call runs
    // updateWidgetFromKSDL, which looks up the first node in DisplayNodes.
    newFirst->UpdateScalarRange();
  }
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidget::setScalarsVisibility(bool visible)
{
  Q_D(qKSDLScalarsDisplayWidget);
  for (vtkKSDLDisplayNode* node : d->displayNodes())
  {
    node->SetScalarVisibility(visible ? 1 : 0);
    node->UpdateAssignedAttribute();
  }
}

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidget::onCurrentArrayActivated()
{
  Q_D(qKSDLScalarsDisplayWidget);
  this->setActiveScalarName(d->ActiveScalarComboBox->currentArrayName());
}

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidget::setActiveScalarName(const QString& name)
{
  Q_D(qKSDLScalarsDisplayWidget);
  const QByteArray utf8 = name.toUtf8();
  // Read once before the loop, because changing the first node can refresh the combo box while
  // later nodes are still to be set.
  const int location = d->ActiveScalarComboBox->currentArrayLocation();
  for (vtkKSDLDisplayNode* node : d->displayNodes())
  {
    int wasModifying = node->StartModify();
    node->SetActiveScalar(name.isEmpty() ? nullptr : utf8.constData(), location);
    // The default table goes only to a node without a color node ID that is getting a named array;
    // an existing choice stays, and clearing the array leaves the color node alone.
    if (!name.isEmpty() && !node->GetColorNodeID())
    {
      node->SetAndObserveColorNodeID(DefaultScalarsColorNodeID);
    }
    node->EndModify(wasModifying);
  }
}

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidget::setScalarsColorNode(vtkKSDLNode* colorNode)
{
  this->setScalarsColorNode(vtkKSDLColorNode::SafeDownCast(colorNode));
}

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidget::setScalarsColorNode(vtkKSDLColorNode* colorNode)
{
  Q_D(qKSDLScalarsDisplayWidget);
  for (vtkKSDLDisplayNode* node : d->displayNodes())
  {
    node->SetAndObserveColorNodeID(colorNode ? colorNode->GetID() : nullptr);
  }
}

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidget::setScalarsDisplayRange(double min, double max)
{
  Q_D(qKSDLScalarsDisplayWidget);
  for (vtkKSDLDisplayNode* node : d->displayNodes())
  {
    const double* range = node->GetScalarRange();
    if (range[0] != min || range[1] != max)
    {
      node->SetScalarRange(min, max);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidget::setTresholdEnabled(bool enabled)
{
  Q_D(qKSDLScalarsDisplayWidget);
  for (vtkKSDLDisplayNode* node : d->displayNodes())
  {
    if (vtkKSDLModelDisplayNode* modelDisplay = vtkKSDLModelDisplayNode::SafeDownCast(node))
    {
      modelDisplay->SetThresholdEnabled(enabled);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidget::setThresholdRange(double min, double max)
{
  Q_D(qKSDLScalarsDisplayWidget);
  for (vtkKSDLDisplayNode* node : d->displayNodes())
  {
    vtkKSDLModelDisplayNode* modelDisplay = vtkKSDLModelDisplayNode::SafeDownCast(node);
    if (modelDisplay && (modelDisplay->GetThresholdMin() != min || modelDisplay->GetThresholdMax() != max))
    {
      modelDisplay->SetThresholdRange(min, max);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidget::setScalarRangeMode(int scalarRangeMode)
{
  // The argument is the combo box index, so the entries must stand in the order of the enum
  // values. scalarRangeMode and updateWidgetFromKSDL rely on the same match.
  this->setScalarRangeMode(static_cast<vtkKSDLDisplayNode::ScalarRangeFlagType>(scalarRangeMode));
}

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidget::setScalarRangeMode(vtkKSDLDisplayNode::ScalarRangeFlagType mode)
{
  Q_D(qKSDLScalarsDisplayWidget);
  bool changed = false;
  for (vtkKSDLDisplayNode* node : d->displayNodes())
  {
    if (node->GetScalarRangeFlag() != mode)
    {
      node->SetScalarRangeFlag(mode);
      changed = true;
    }
  }
  if (changed)
  {
    // Emitted after the loop, so the mode has been sent to all nodes by then. For nodes in modes
    // A, B, B a call with A writes two nodes and emits once; with no node or no difference nothing
    // is emitted.
    emit this->scalarRangeModeValueChanged(mode);
  }
}

//-----------------------------------------------------------------------------
vtkKSDLDisplayNode::ScalarRangeFlagType qKSDLScalarsDisplayWidget::scalarRangeMode() const
{
  Q_D(const qKSDLScalarsDisplayWidget);
  return static_cast<vtkKSDLDisplayNode::ScalarRangeFlagType>(d->DisplayedScalarRangeModeComboBox->currentIndex());
}

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidget::setMinimumValue(double min)
{
  Q_D(qKSDLScalarsDisplayWidget);
  if (d->displayNodes().size() > 1)
  {
    qWarning() << Q_FUNC_INFO << ": Multi-selection not supported for this property";
  }
  // Reaches the nodes through the range widget's valuesChanged signal and setScalarsDisplayRange.
  // With several live nodes the warning does not stop it, and the one range goes to each of them.
  d->DisplayedScalarRangeWidget->setMinimumValue(min);
}

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidget::setMaximumValue(double max)
{
  Q_D(qKSDLScalarsDisplayWidget);
  if (d->displayNodes().size() > 1)
  {
    qWarning() << Q_FUNC_INFO << ": Multi-selection not supported for this property";
  }
  d->DisplayedScalarRangeWidget->setMaximumValue(max);
}

//-----------------------------------------------------------------------------
bool qKSDLScalarsDisplayWidget::scalarsVisibility() const
{
  Q_D(const qKSDLScalarsDisplayWidget);
  return d->ScalarsVisibilityCheckBox->isChecked();
}

//-----------------------------------------------------------------------------
QString qKSDLScalarsDisplayWidget::activeScalarName() const
{
  Q_D(const qKSDLScalarsDisplayWidget);
  return d->ActiveScalarComboBox->currentArrayName();
}

//-----------------------------------------------------------------------------
vtkKSDLColorNode* qKSDLScalarsDisplayWidget::scalarsColorNode() const
{
  Q_D(const qKSDLScalarsDisplayWidget);
  return vtkKSDLColorNode::SafeDownCast(d->ScalarsColorNodeComboBox->currentNode());
}

//-----------------------------------------------------------------------------
double qKSDLScalarsDisplayWidget::minimumValue() const
{
  Q_D(const qKSDLScalarsDisplayWidget);
  return d->DisplayedScalarRangeWidget->minimumValue();
}

//-----------------------------------------------------------------------------
double qKSDLScalarsDisplayWidget::maximumValue() const
{
  Q_D(const qKSDLScalarsDisplayWidget);
  return d->DisplayedScalarRangeWidget->maximumValue();
}

//-----------------------------------------------------------------------------
void qKSDLScalarsDisplayWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLScalarsDisplayWidget);
  vtkKSDLDisplayNode* displayNode = this->ksdlDisplayNode();
  vtkKSDLModelDisplayNode* modelDisplay = vtkKSDLModelDisplayNode::SafeDownCast(displayNode);
  d->ThresholdLabel->setVisible(modelDisplay != nullptr);
  d->ThresholdCheckBox->setVisible(modelDisplay != nullptr);
  d->ThresholdRangeWidget->setVisible(modelDisplay != nullptr);
  this->setEnabled(displayNode != nullptr);
  if (!displayNode)
  {
    emit this->displayNodeChanged();
    return;
  }

  if (d->ScalarsVisibilityCheckBox->isChecked() != (displayNode->GetScalarVisibility() != 0))
  {
    const bool blocked = d->ScalarsVisibilityCheckBox->blockSignals(true);
    d->ScalarsVisibilityCheckBox->setChecked(displayNode->GetScalarVisibility() != 0);
    d->ScalarsVisibilityCheckBox->blockSignals(blocked);
  }

  double dataRange[2] = { 0., 0. };
  if (vtkDataArray* array = displayNode->GetActiveScalarArray())
  {
    // Component 0 only: for an array with several components this is the range of the first, not
    // of the magnitude. Without an array the range stays 0, 0.
    array->GetRange(dataRange, 0);
  }
  bool dataRangeChanged = false;
  double extendedMin = 0.;
  double extendedMax = 0.;
  int decimals = 0;
  double singleStep = 1.;
  // With no array or a constant one, step would be 0 and the divisions by it meaningless, so the
  // defaults of single step 1 and no decimals stay and the saved range is left alone.
  if (dataRange[1] > dataRange[0])
  {
    // A NaN compares unequal: it counts as a change.
    dataRangeChanged = !(dataRange[0] == d->DataRange[0]) || !(dataRange[1] == d->DataRange[1]);
    d->DataRange[0] = dataRange[0];
    d->DataRange[1] = dataRange[1];
    // One hundredth of the span. Each end is divided first because the span itself can overflow:
    // from -1e308 to 1e308 it is beyond a double, while step comes to 2e306.
    const double step = dataRange[1] / 100. - dataRange[0] / 100.;
    singleStep = ctk::closestPowerOfTen(step);
    decimals = std::max(ctk::significantDecimals(singleStep, -1),
      std::max(ctk::significantDecimals(dataRange[0], -1), ctk::significantDecimals(dataRange[1], -1)));
    // Each end is rounded outward to a whole number of steps and moved 20 steps further, to leave
    // room beyond the data. Example: data from 0 to 200 gives step 2, so extendedMin is 2 * (0 -
    // 20) = -40 and extendedMax is 2 * (100 + 20) = 240.
    extendedMin = step * (std::floor(dataRange[0] / step) - 20.);
    extendedMax = step * (std::ceil(dataRange[1] / step) + 20.);
  }

  const double* displayedRange = displayNode->GetScalarRange();
  const double rmin = displayedRange[0];
  const double rmax = displayedRange[1];
  {
    const bool blocked = d->DisplayedScalarRangeWidget->blockSignals(true);
    if (dataRangeChanged)
    {
      // New data sets the limits afresh, stretched to hold the displayed range: with extended
      // limits -40 and 240 and a displayed range from -100 to 50, the limits become -100 and 240.
      d->DisplayedScalarRangeWidget->setRange(std::min(rmin, extendedMin), std::max(rmax, extendedMax));
    }
    else
    {
      // With the same data the limits may only widen, so they do not shrink while the displayed
      // range is being changed.
      d->DisplayedScalarRangeWidget->setRange(std::min(rmin, d->DisplayedScalarRangeWidget->minimum()),
        std::max(rmax, d->DisplayedScalarRangeWidget->maximum()));
    }
    d->DisplayedScalarRangeWidget->setValues(rmin, rmax);
    d->DisplayedScalarRangeWidget->setDecimals(decimals);
    d->DisplayedScalarRangeWidget->setSingleStep(singleStep);
    d->DisplayedScalarRangeWidget->setEnabled(
      displayNode->GetScalarRangeFlag() == vtkKSDLDisplayNode::UseManualScalarRange);
    d->DisplayedScalarRangeWidget->blockSignals(blocked);
  }

  {
    double threshold[2] = { 0., 0. };
    if (modelDisplay)
    {
      modelDisplay->GetThresholdRange(threshold);
    }
    const bool blocked = d->ThresholdRangeWidget->blockSignals(true);
    d->ThresholdRangeWidget->setEnabled(modelDisplay && modelDisplay->GetThresholdEnabled());
    d->ThresholdRangeWidget->setRange(dataRange[0] - singleStep, dataRange[1] + singleStep);
    if (threshold[0] <= threshold[1])
    {
      // Clamped to the limits just set: with data from 0 to 100 and a single step of 1, a
      // threshold from -1000 to 50 is shown as -1 to 50. The node keeps its own values, as signals
      // are blocked.
      d->ThresholdRangeWidget->setValues(std::max(threshold[0], dataRange[0] - singleStep),
        std::min(threshold[1], dataRange[1] + singleStep));
    }
    else
    {
      // A minimum above the maximum is no interval to show, so the handles go to the ends of the
      // data.
      d->ThresholdRangeWidget->setValues(dataRange[0], dataRange[1]);
    }
    d->ThresholdRangeWidget->setDecimals(decimals);
    d->ThresholdRangeWidget->setSingleStep(singleStep);
    d->ThresholdRangeWidget->blockSignals(blocked);
  }

  {
    const bool blocked = d->ThresholdCheckBox->blockSignals(true);
    d->ThresholdCheckBox->setEnabled(modelDisplay != nullptr);
    d->ThresholdCheckBox->setChecked(modelDisplay && modelDisplay->GetThresholdEnabled());
    d->ThresholdCheckBox->blockSignals(blocked);
  }

  {
    const bool blocked = d->DisplayedScalarRangeModeComboBox->blockSignals(true);
    d->DisplayedScalarRangeModeComboBox->setCurrentIndex(displayNode->GetScalarRangeFlag());
    d->DisplayedScalarRangeModeComboBox->blockSignals(blocked);
  }

  {
    const bool blocked = d->ActiveScalarComboBox->blockSignals(true);
    d->ActiveScalarComboBox->setEnabled(true);
    if (d->ActiveScalarComboBox->dataSet() != displayNode->GetScalarDataSet())
    {
      // Set before the current array, so that the name below is looked for among the arrays of
      // this node's data.
      d->ActiveScalarComboBox->setDataSet(displayNode->GetScalarDataSet());
    }
    // A null name becomes a null QString, which compares equal to an empty one, so a node without
    // an active scalar matches an empty selection.
    const QString activeName = QString::fromUtf8(displayNode->GetActiveScalarName());
    if (d->ActiveScalarComboBox->currentArrayName() != activeName)
    {
      d->ActiveScalarComboBox->setCurrentArray(activeName);
    }
    d->ActiveScalarComboBox->blockSignals(blocked);
  }

  {
    const bool blocked = d->ScalarsColorNodeComboBox->blockSignals(true);
    if (d->ScalarsColorNodeComboBox->ksdlScene() != this->ksdlScene())
    {
      d->ScalarsColorNodeComboBox->setKSDLScene(this->ksdlScene());
    }
    const QString colorNodeID = QString::fromUtf8(displayNode->GetColorNodeID());
    if (d->ScalarsColorNodeComboBox->currentNodeID() != colorNodeID)
    {
      d->ScalarsColorNodeComboBox->setCurrentNodeID(colorNodeID);
    }
    d->ScalarsColorNodeComboBox->setEnabled(displayNode->GetScalarRangeFlag() != vtkKSDLDisplayNode::UseDirectMapping);
    d->ScalarsColorNodeComboBox->blockSignals(blocked);
  }

  // Comes last, after the controls are up to date, so that listeners can use getters such as
  // minimumValue.
  emit this->displayNodeChanged();
}
