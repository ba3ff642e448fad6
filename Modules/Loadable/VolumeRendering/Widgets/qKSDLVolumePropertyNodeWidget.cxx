/*
 * Ties the volume property of a node to an inner chart editor and to the controls that choose a
 * component. Setting a node stores it weakly and listens to it; each ModifiedEvent then leads to
 * updateFromVolumePropertyNode(), which hands the node's current property to the charts and sets
 * the radio buttons from it. In the other direction, a radio choice goes through
 * updateIndependentComponents() into the property. The spin box remembers the chosen component and
 * ComponentCount limits it, so a refresh depends on both. Chart, threshold and point methods
 * forward to the inner VolumePropertyWidget.
 */
#include "qKSDLVolumePropertyNodeWidget.h"

#include "ui_qKSDLVolumePropertyNodeWidget.h"

#include <vtkKSDLVolumePropertyNode.h>

#include <vtkVolumeProperty.h>
#include <vtkWeakPointer.h>

#include <QButtonGroup>
#include <QSignalBlocker>

#include <algorithm>

//-----------------------------------------------------------------------------
class qKSDLVolumePropertyNodeWidgetPrivate : public Ui_qKSDLVolumePropertyNodeWidget
{
  Q_DECLARE_PUBLIC(qKSDLVolumePropertyNodeWidget);

protected:
  qKSDLVolumePropertyNodeWidget* const q_ptr;

public:
  explicit qKSDLVolumePropertyNodeWidgetPrivate(qKSDLVolumePropertyNodeWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  /// A negative component becomes 0, one past the components the last one
  /// (-1 without components).
  int clampComponent(int component) const { return component < 0 ? 0 : std::min(component, this->ComponentCount - 1); }

  // Weak, so it turns null when the node is deleted elsewhere; code that uses it has to test it
  // first.
  vtkWeakPointer<vtkKSDLVolumePropertyNode> VolumePropertyNode;
  // Kept within 0 to 4 by setComponentCount() and not derived from the property. The initial 1
  // keeps the component controls hidden.
  int ComponentCount = 1;
  QButtonGroup* ComponentsGroup = nullptr;
};

//-----------------------------------------------------------------------------
void qKSDLVolumePropertyNodeWidgetPrivate::init()
{
  Q_Q(qKSDLVolumePropertyNodeWidget);
  this->setupUi(q);
  // The group makes the two radio buttons exclusive and gives one signal to connect to, and to
  // block, for both.
  this->ComponentsGroup = new QButtonGroup(q);
  this->ComponentsGroup->addButton(this->RGBColorsRadioButton);
  this->ComponentsGroup->addButton(this->IndependentRadioButton);
  QObject::connect(this->VolumePropertyWidget, SIGNAL(chartsExtentChanged()), q, SIGNAL(chartsExtentChanged()));
  QObject::connect(this->VolumePropertyWidget, SIGNAL(thresholdEnabledChanged(bool)), q,
    SIGNAL(thresholdChanged(bool)));
  // Qt runs connections in the order they were made, so the charts already show the new component
  // when componentChanged goes out through the next connection.
  QObject::connect(this->ComponentSpinBox, SIGNAL(valueChanged(int)), this->VolumePropertyWidget,
    SLOT(setCurrentComponent(int)));
  QObject::connect(this->ComponentSpinBox, SIGNAL(valueChanged(int)), q, SIGNAL(componentChanged(int)));
  // Switching the choice toggles two buttons, so the slot is called for each of them. It ignores
  // the arguments and reads IndependentRadioButton, so both calls write the same value.
  QObject::connect(this->ComponentsGroup, SIGNAL(buttonToggled(QAbstractButton*, bool)), q,
    SLOT(updateIndependentComponents()));
}

//-----------------------------------------------------------------------------
qKSDLVolumePropertyNodeWidget::qKSDLVolumePropertyNodeWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLVolumePropertyNodeWidgetPrivate(*this))
{
  Q_D(qKSDLVolumePropertyNodeWidget);
  // Runs in the body because d_ptr must be set first: the slots connected in init() reach the
  // private object through it.
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLVolumePropertyNodeWidget::~qKSDLVolumePropertyNodeWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLVolumePropertyNodeWidget::setKSDLVolumePropertyNode(vtkKSDLNode* node)
{
  // The cast gives the derived pointer type, which selects the other overload instead of calling
  // this one again. A null result detaches the editor from its former node.
  this->setKSDLVolumePropertyNode(vtkKSDLVolumePropertyNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qKSDLVolumePropertyNodeWidget::setKSDLVolumePropertyNode(vtkKSDLVolumePropertyNode* volumePropertyNode)
{
  Q_D(qKSDLVolumePropertyNodeWidget);
  // Has to come before the assignment below: the old node is still needed as the sender to
  // disconnect from.
  this->qvtkReconnect(d->VolumePropertyNode, volumePropertyNode, vtkCommand::ModifiedEvent, this,
    SLOT(updateFromVolumePropertyNode()));
  d->VolumePropertyNode = volumePropertyNode;
  this->updateFromVolumePropertyNode();
}

//-----------------------------------------------------------------------------
void qKSDLVolumePropertyNodeWidget::updateFromVolumePropertyNode()
{
  Q_D(qKSDLVolumePropertyNodeWidget);
  // Read afresh on each refresh, because the node may have been given another property object
  // since the last one.
  vtkVolumeProperty* property = d->VolumePropertyNode ? d->VolumePropertyNode->GetVolumeProperty() : nullptr;
  // The charts still hold the previous property here, which is what the old connection must be
  // removed from. After setVolumeProperty() that pointer would be gone and volumePropertyChanged
  // would keep firing for the old property.
  this->qvtkReconnect(d->VolumePropertyWidget->volumeProperty(), property, vtkCommand::ModifiedEvent, this,
    SIGNAL(volumePropertyChanged()));
  d->VolumePropertyWidget->setVolumeProperty(property);
  const bool independent = property && property->GetIndependentComponents();
  // Components rendered together share the first set of charts. The spin box keeps its value
  // meanwhile: with 2 chosen, the charts go to component 0 while the components are dependent and
  // back to 2 on the first refresh after they are independent again.
  d->VolumePropertyWidget->setCurrentComponent(independent ? d->ComponentSpinBox->value() : 0);
  {
    // Without the blocker, setting the buttons would call updateIndependentComponents() and write
    // to the property in the middle of reading from it. Blocking the group is enough, as the slot
    // is connected to the group and not to the buttons.
    const QSignalBlocker blocker(d->ComponentsGroup);
    d->RGBColorsRadioButton->setChecked(!independent);
    d->IndependentRadioButton->setChecked(independent);
  }
  // Colours need three or four components. With two, the button is visible but disabled; with one,
  // the whole set of controls is hidden below.
  d->RGBColorsRadioButton->setEnabled(d->ComponentCount == 3 || d->ComponentCount == 4);
  const bool showComponents = property && d->ComponentCount >= 2;
  d->IndependentComponentsLabel->setVisible(showComponents);
  d->RGBColorsRadioButton->setVisible(showComponents);
  d->IndependentRadioButton->setVisible(showComponents);
  d->ComponentLabel->setVisible(showComponents);
  d->ComponentSpinBox->setVisible(showComponents);
  // Choosing a component only has a meaning when each has its own functions, so the spin box stays
  // visible but disabled for dependent components.
  d->ComponentLabel->setEnabled(independent);
  d->ComponentSpinBox->setEnabled(independent);
}

//-----------------------------------------------------------------------------
vtkVolumeProperty* qKSDLVolumePropertyNodeWidget::volumeProperty() const
{
  Q_D(const qKSDLVolumePropertyNodeWidget);
  return d->VolumePropertyWidget->volumeProperty();
}

//-----------------------------------------------------------------------------
void qKSDLVolumePropertyNodeWidget::chartsBounds(double bounds[4]) const
{
  Q_D(const qKSDLVolumePropertyNodeWidget);
  d->VolumePropertyWidget->chartsBounds(bounds);
}

//-----------------------------------------------------------------------------
void qKSDLVolumePropertyNodeWidget::chartsExtent(double extent[4]) const
{
  Q_D(const qKSDLVolumePropertyNodeWidget);
  d->VolumePropertyWidget->chartsExtent(extent);
}

//-----------------------------------------------------------------------------
bool qKSDLVolumePropertyNodeWidget::hasThreshold() const
{
  Q_D(const qKSDLVolumePropertyNodeWidget);
  return d->VolumePropertyWidget->isThresholdEnabled();
}

//-----------------------------------------------------------------------------
void qKSDLVolumePropertyNodeWidget::setThreshold(bool enable)
{
  Q_D(qKSDLVolumePropertyNodeWidget);
  // The widget emits nothing itself; thresholdChanged is relayed from the inner widget by the
  // connection made in init().
  d->VolumePropertyWidget->setThresholdEnabled(enable);
}

//-----------------------------------------------------------------------------
void qKSDLVolumePropertyNodeWidget::moveAllPoints(double x, double y, bool dontMoveFirstAndLast)
{
  Q_D(qKSDLVolumePropertyNodeWidget);
  d->VolumePropertyWidget->moveAllPoints(x, y, dontMoveFirstAndLast);
}

//-----------------------------------------------------------------------------
void qKSDLVolumePropertyNodeWidget::spreadAllPoints(double factor, bool dontSpreadFirstAndLast)
{
  Q_D(qKSDLVolumePropertyNodeWidget);
  d->VolumePropertyWidget->spreadAllPoints(factor, dontSpreadFirstAndLast);
}

//-----------------------------------------------------------------------------
void qKSDLVolumePropertyNodeWidget::setChartsExtent(double extent[2])
{
  // Reads two values, unlike chartsExtent(), which takes an array of four.
  this->setChartsExtent(extent[0], extent[1]);
}

//-----------------------------------------------------------------------------
void qKSDLVolumePropertyNodeWidget::setChartsExtent(double min, double max)
{
  Q_D(qKSDLVolumePropertyNodeWidget);
  d->VolumePropertyWidget->setChartsExtent(min, max);
}

//-----------------------------------------------------------------------------
int qKSDLVolumePropertyNodeWidget::componentCount() const
{
  Q_D(const qKSDLVolumePropertyNodeWidget);
  return d->ComponentCount;
}

//-----------------------------------------------------------------------------
void qKSDLVolumePropertyNodeWidget::setComponentCount(int count)
{
  Q_D(qKSDLVolumePropertyNodeWidget);
  d->ComponentCount = std::max(0, std::min(count, 4));
  // Signals are live here, so a spin box value beyond the new range is moved and passed on to the
  // charts and to componentChanged. Going from 4 components with 3 chosen to a count of 2 gives
  // the range 0 to 1 and component 1.
  d->ComponentSpinBox->setRange(0, d->ComponentCount - 1);
  const int component = d->VolumePropertyWidget->currentComponent();
  const int clamped = d->clampComponent(component);
  // The charts can show a component that differs from the spin box value, so they are checked
  // separately.
  if (clamped != component)
  {
    d->VolumePropertyWidget->setCurrentComponent(clamped);
  }
  // The visibility of the controls and the state of the colour button depend on the count.
  this->updateFromVolumePropertyNode();
}

//-----------------------------------------------------------------------------
int qKSDLVolumePropertyNodeWidget::currentComponent() const
{
  Q_D(const qKSDLVolumePropertyNodeWidget);
  vtkVolumeProperty* property = d->VolumePropertyWidget->volumeProperty();
  // Reports 0 for dependent components and without a property, whatever value the disabled spin
  // box still holds.
  return property && property->GetIndependentComponents() ? d->VolumePropertyWidget->currentComponent() : 0;
}

//-----------------------------------------------------------------------------
void qKSDLVolumePropertyNodeWidget::setCurrentComponent(int component)
{
  Q_D(qKSDLVolumePropertyNodeWidget);
  component = d->clampComponent(component);
  {
    // Blocking the spin box keeps componentChanged quiet, but it also cuts the connection to the
    // charts, which is why they are set directly afterwards. The spin box must still be updated,
    // since the next refresh takes the component from it.
    const QSignalBlocker blocker(d->ComponentSpinBox);
    d->ComponentSpinBox->setValue(component);
  }
  d->VolumePropertyWidget->setCurrentComponent(component);
}

//-----------------------------------------------------------------------------
void qKSDLVolumePropertyNodeWidget::updateIndependentComponents()
{
  Q_D(qKSDLVolumePropertyNodeWidget);
  vtkKSDLVolumePropertyNode* node = d->VolumePropertyNode;
  vtkVolumeProperty* property = node ? node->GetVolumeProperty() : nullptr;
  if (!property)
  {
    return;
  }
  // The previous state returned here is handed back to EndModify(), so the pair can be nested
  // within another one.
  int wasModifying = node->StartModify();
  property->SetIndependentComponents(d->IndependentRadioButton->isChecked());
  node->EndModify(wasModifying);
}
