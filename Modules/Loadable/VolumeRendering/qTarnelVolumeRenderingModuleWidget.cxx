/*
 * Runs the Volume Rendering panel, which edits the display node of the volume chosen in the volume
 * selector. Choosing a volume finds or creates its display node, observes it and refreshes the
 * panel; a control then writes to the display node, the property node, the ROI or the 3D views,
 * and updateWidgetFromKSDL brings the state back into the controls. The current nodes are read
 * from the selectors on demand, while the private weak pointers record which nodes are being
 * observed. As refreshing also changes controls, handlers with side effects are kept out by signal
 * blockers, and others end because they write back the value just read. In setup, the form must
 * exist before the connections, and the method pages before the first refresh.
 */
#include "qTarnelVolumeRenderingModuleWidget.h"

#include "ui_qTarnelVolumeRenderingModuleWidget.h"

#include <qTarnelCPURayCastVolumeRenderingPropertiesWidget.h>
#include <qTarnelGPURayCastVolumeRenderingPropertiesWidget.h>
#include <qTarnelMultiVolumeRenderingPropertiesWidget.h>
#include <qTarnelVolumeRenderingPropertiesWidget.h>

#include <vtkKSDLVolumePropertyNode.h>
#include <vtkKSDLVolumeRenderingDisplayNode.h>
#include <vtkTarnelVolumeRenderingLogic.h>

#include <vtkKSDLClipNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLViewNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkWeakPointer.h>

#include <QDebug>
#include <QMap>
#include <QSettings>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace
{
// Used when there is no display node and the user's settings hold no rendering method either. It
// has to be a key registered through addRenderingMethodWidget, or the refresh falls back to the
// blank page.
const char* const DefaultRenderingMethodClass = "vtkKSDLGPURayCastVolumeRenderingDisplayNode";
}

//-----------------------------------------------------------------------------
class qTarnelVolumeRenderingModuleWidgetPrivate : public Ui_qTarnelVolumeRenderingModuleWidget
{
  Q_DECLARE_PUBLIC(qTarnelVolumeRenderingModuleWidget);

protected:
  qTarnelVolumeRenderingModuleWidget* const q_ptr;

public:
  explicit qTarnelVolumeRenderingModuleWidgetPrivate(qTarnelVolumeRenderingModuleWidget& object)
    : q_ptr(&object)
  {
  }
  // Hides the generated function of the same name and calls it first, then adds the connections
  // between the form's widgets.
  void setupUi(qTarnelVolumeRenderingModuleWidget* widget);
  // The argument is the caller's name for the error message; null asks for the logic without
  // logging when it is not available.
  vtkTarnelVolumeRenderingLogic* volumeRenderingLogic(const char* function) const;
  // Only looks up: null when the volume has no volume rendering display node yet.
  vtkKSDLVolumeRenderingDisplayNode* displayNodeForVolumeNode(vtkKSDLVolumeNode* volume) const;
  // Builds a hidden rendering for a volume that has none. Null without a logic or a volume, or
  // when the logic creates nothing.
  vtkKSDLVolumeRenderingDisplayNode* createVolumeRenderingDisplayNode(vtkKSDLVolumeNode* volume);
  /// The 3D views the display node is shown in.
  QList<vtkKSDLViewNode*> viewsOfDisplayNode(vtkKSDLVolumeRenderingDisplayNode* displayNode) const;
  /// The clipping section from the display node, without writing back.
  void updateClippingSection(vtkKSDLVolumeRenderingDisplayNode* displayNode);

  // Maps a display node class name to its options page. The pages belong to the stacked widget,
  // and the blank page at index 0 has no entry here.
  QMap<QString, qTarnelVolumeRenderingPropertiesWidget*> RenderingMethodWidgets;
  // The nodes whose events are connected to this panel. Weak pointers turn null when a node is
  // deleted, so a later reconnect does not work with a dangling sender.
  vtkWeakPointer<vtkKSDLVolumeRenderingDisplayNode> ObservedDisplayNode;
  vtkWeakPointer<vtkKSDLVolumePropertyNode> ObservedVolumePropertyNode;
  vtkWeakPointer<vtkKSDLMarkupsROINode> ObservedROINode;
};

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetPrivate::updateClippingSection(vtkKSDLVolumeRenderingDisplayNode* displayNode)
{
  Q_Q(qTarnelVolumeRenderingModuleWidget);
  // With no display node this is null as well, so the one test on the clip node also disables most
  // of the section for an empty panel.
  vtkKSDLClipNode* clipNode = displayNode ? displayNode->GetClipNode() : nullptr;
  {
    // Unblocked, the selection would run setKSDLClipNode and write the node just read back into
    // the display node.
    const QSignalBlocker blocker(this->ClipNodeSelector);
    this->ClipNodeSelector->setCurrentNode(clipNode);
  }
  {
    const QSignalBlocker blocker(this->KSDLClipNodeWidget);
    this->KSDLClipNodeWidget->setKSDLClipNode(clipNode);
  }
  this->ClippingLabel->setEnabled(clipNode != nullptr);
  {
    const QSignalBlocker blocker(this->ClippingCheckBox);
    this->ClippingCheckBox->setEnabled(clipNode != nullptr);
    // The tick shows the stored flag even while the box is disabled, so it is not lost when the
    // clip node is removed for a while.
    this->ClippingCheckBox->setChecked(displayNode && displayNode->GetClipping());
  }
  this->SoftEdgeLabel->setEnabled(clipNode != nullptr);
  {
    const QSignalBlocker blocker(this->ClippingSoftEdgeSlider);
    this->ClippingSoftEdgeSlider->setEnabled(clipNode != nullptr);
    this->ClippingSoftEdgeSlider->setValue(displayNode ? displayNode->GetClippingSoftEdgeVoxels() : 0.0);
  }
  {
    const QSignalBlocker blocker(this->ClippingBlankVoxelValueAutoCheckBox);
    this->ClippingBlankVoxelValueAutoCheckBox->setEnabled(clipNode != nullptr);
    this->ClippingBlankVoxelValueAutoCheckBox->setChecked(displayNode && displayNode->GetAutoClippingBlankVoxelValue());
  }
  this->BlankVoxelValueLabel->setEnabled(clipNode != nullptr);
  {
    const QSignalBlocker blocker(this->ClippingBlankVoxelValueSlider);
    this->ClippingBlankVoxelValueSlider->setEnabled(displayNode && !displayNode->GetAutoClippingBlankVoxelValue());
    this->ClippingBlankVoxelValueSlider->setValue(displayNode ? displayNode->GetClippingBlankVoxelValue() : 0.0);
  }

  // Filled by IsFastClippingAvailable; its text is shown below only when the fast method is not
  // available. vtkNew releases the collection when the method returns.
  vtkNew<vtkKSDLMessageCollection> messages;
  QString info;
  QStyle::StandardPixmap icon = QStyle::SP_MessageBoxInformation;
  if (displayNode)
  {
    // Tested first, because the choice between fast and slow does not matter while clipping is
    // off. Without a display node the text stays empty and the icon informational.
    if (!displayNode->GetClipping())
    {
      info = qTarnelVolumeRenderingModuleWidget::tr("Clipping disabled.");
    }
    else if (displayNode->IsFastClippingAvailable(messages))
    {
      info = qTarnelVolumeRenderingModuleWidget::tr("Using fast clipping method.");
    }
    else
    {
      info = qTarnelVolumeRenderingModuleWidget::tr("Using slow clipping method.\n%1")
               .arg(QString::fromStdString(messages->GetAllMessagesAsString()));
      icon = QStyle::SP_MessageBoxWarning;
    }
  }
  this->ClippingInfoLabel->setText(info);
  this->ClippingExpandInfoButton->setIcon(q->style()->standardIcon(icon));
  this->ClippingInfoLabel->setEnabled(clipNode != nullptr);
  this->ClippingExpandInfoButton->setEnabled(clipNode != nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidgetPrivate::setupUi(qTarnelVolumeRenderingModuleWidget* widget)
{
  // Creates the widgets that the connections below refer to, so it has to come first. The explicit
  // qualification avoids calling this function again.
  this->Ui_qTarnelVolumeRenderingModuleWidget::setupUi(widget);
  // The form's own connections.
  QObject::connect(this->VolumePropertyNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)),
    this->VolumePropertyNodeWidget, SLOT(setKSDLVolumePropertyNode(vtkKSDLNode*)));
  // The signal is overloaded: the bool version drives setEnabled directly, while the version above
  // passes the node.
  QObject::connect(this->VolumePropertyNodeComboBox, SIGNAL(currentNodeChanged(bool)), this->VolumePropertyNodeWidget,
    SLOT(setEnabled(bool)));
  QObject::connect(this->VolumePropertyNodeComboBox, SIGNAL(currentNodeChanged(bool)), this->PresetComboBox,
    SLOT(setEnabled(bool)));
  QObject::connect(this->ROINodeComboBox, SIGNAL(currentNodeChanged(bool)), this->ROIFitPushButton,
    SLOT(setEnabled(bool)));
  QObject::connect(this->ROINodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this->MarkupsROIWidget,
    SLOT(setKSDLMarkupsNode(vtkKSDLNode*)));
  // Ticking the box inside the button also checks the button itself. Its toggled signal, connected
  // in setup(), is what switches the following on or off.
  QObject::connect(this->SynchronizeScalarDisplayNodeButton, SIGNAL(checkBoxToggled(bool)),
    this->SynchronizeScalarDisplayNodeButton, SLOT(setChecked(bool)));
  QObject::connect(this->ExpandSynchronizeWithVolumesButton, SIGNAL(toggled(bool)),
    this->IgnoreVolumesThresholdCheckBox, SLOT(setVisible(bool)));
  QObject::connect(this->ClippingExpandInfoButton, SIGNAL(toggled(bool)), this->ClippingInfoLabel,
    SLOT(setVisible(bool)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ViewCheckableNodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ROINodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->VolumePropertyNodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ClipNodeSelector,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->KSDLClipNodeWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  // Connected last on purpose to keep this order: Qt runs slots in the order of connection, so the
  // other selectors already have the new scene when a change of volume makes the panel select
  // nodes in them.
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->VolumeNodeSelector,
    SLOT(setKSDLScene(vtkKSDLScene*)));
}

//-----------------------------------------------------------------------------
vtkTarnelVolumeRenderingLogic* qTarnelVolumeRenderingModuleWidgetPrivate::volumeRenderingLogic(
  const char* function) const
{
  Q_Q(const qTarnelVolumeRenderingModuleWidget);
  vtkTarnelVolumeRenderingLogic* logic = vtkTarnelVolumeRenderingLogic::SafeDownCast(q->logic());
  // SafeDownCast gives null both for no logic and for a logic of another type, and both are
  // reported the same way.
  if (!logic && function)
  {
    qCritical() << function << ": Failed to access volume rendering logic";
  }
  return logic;
}

//-----------------------------------------------------------------------------
vtkKSDLVolumeRenderingDisplayNode* qTarnelVolumeRenderingModuleWidgetPrivate::displayNodeForVolumeNode(
  vtkKSDLVolumeNode* volume) const
{
  // Having no volume is an ordinary state, so it returns before the logic is asked for and nothing
  // is logged.
  if (!volume)
  {
    return nullptr;
  }
  vtkTarnelVolumeRenderingLogic* logic = this->volumeRenderingLogic(Q_FUNC_INFO);
  return logic ? logic->GetFirstVolumeRenderingDisplayNode(volume) : nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLVolumeRenderingDisplayNode* qTarnelVolumeRenderingModuleWidgetPrivate::createVolumeRenderingDisplayNode(
  vtkKSDLVolumeNode* volume)
{
  vtkTarnelVolumeRenderingLogic* logic = this->volumeRenderingLogic(Q_FUNC_INFO);
  if (!logic || !volume)
  {
    return nullptr;
  }
  volume->CreateDefaultDisplayNodes();
  vtkKSDLVolumeRenderingDisplayNode* displayNode = logic->CreateDefaultVolumeRenderingNodes(volume);
  if (!displayNode)
  {
    return nullptr;
  }
  // Groups the changes below into one Modified event. StartModify returns the earlier state, which
  // EndModify needs so that an enclosing group is not ended too soon.
  int wasModifying = displayNode->StartModify();
  // Choosing a volume only prepares its rendering; it is shown once the visibility box is ticked.
  displayNode->SetVisibility(0);
  // Taken from the panel, so a new rendering starts with the choice that was on display for the
  // previous volume.
  displayNode->SetIgnoreVolumeDisplayNodeThreshold(this->IgnoreVolumesThresholdCheckBox->isChecked());
  // The view list still shows the previous volume's views: the new
  // rendering starts in the same views.
  for (vtkKSDLNode* view : this->ViewCheckableNodeComboBox->checkedViewNodes())
  {
    displayNode->AddViewNodeID(view ? view->GetID() : nullptr);
  }
  displayNode->EndModify(wasModifying);
  return displayNode;
}

//-----------------------------------------------------------------------------
QList<vtkKSDLViewNode*> qTarnelVolumeRenderingModuleWidgetPrivate::viewsOfDisplayNode(
  vtkKSDLVolumeRenderingDisplayNode* displayNode) const
{
  QList<vtkKSDLViewNode*> views;
  vtkKSDLScene* scene = displayNode ? displayNode->GetScene() : nullptr;
  // An empty list makes the handlers that loop over it leave the views alone.
  if (!scene)
  {
    return views;
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLViewNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    // The display node decides whether it appears in a view, so the same test covers an explicit
    // view list and whatever rule the node applies without one.
    if (displayNode->IsDisplayableInView(node->GetID()))
    {
      views << vtkKSDLViewNode::SafeDownCast(node);
    }
  }
  return views;
}

//-----------------------------------------------------------------------------
qTarnelVolumeRenderingModuleWidget::qTarnelVolumeRenderingModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelVolumeRenderingModuleWidgetPrivate(*this))
{
}

//-----------------------------------------------------------------------------
qTarnelVolumeRenderingModuleWidget::~qTarnelVolumeRenderingModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::setup()
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  this->Superclass::setup();
  // The widgets exist from here on. The form's own connections are also made here, so for a signal
  // used in both places they run before the slots connected below.
  d->setupUi(this);
  // Null is accepted silently: the panel is still built, with no rendering methods and no presets
  // to choose from.
  vtkTarnelVolumeRenderingLogic* logic = d->volumeRenderingLogic(nullptr);

  connect(d->VolumeNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onCurrentKSDLVolumeNodeChanged(vtkKSDLNode*)));
  connect(d->VisibilityCheckBox, SIGNAL(toggled(bool)), this, SLOT(onVisibilityChanged(bool)));
  connect(d->ROINodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onCurrentKSDLROINodeChanged(vtkKSDLNode*)));
  connect(d->VolumePropertyNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onCurrentKSDLVolumePropertyNodeChanged(vtkKSDLNode*)));
  connect(d->VolumePropertyNodeComboBox, SIGNAL(nodeAddedByUser(vtkKSDLNode*)), this,
    SLOT(onNewVolumePropertyAdded(vtkKSDLNode*)));
  connect(d->ROICropCheckBox, SIGNAL(toggled(bool)), this, SLOT(onCropToggled(bool)));
  connect(d->ROICropDisplayCheckBox, SIGNAL(toggled(bool)), this, SLOT(onROICropDisplayCheckBoxToggled(bool)));
  connect(d->ROIFitPushButton, SIGNAL(clicked()), this, SLOT(fitROIToVolume()));

  // Rendering methods, in the logic's order.
  if (logic)
  {
    // The first string is the label and the second the display node class name. The class name is
    // kept as item data, which the refresh searches and onCurrentRenderingMethodChanged reads. The
    // items go in before the signal is connected, so adding the first one does not start a change
    // of method.
    for (const auto& method : logic->GetRenderingMethods())
    {
      d->RenderingMethodComboBox->addItem(QString::fromStdString(method.first), QString::fromStdString(method.second));
    }
  }
  connect(d->RenderingMethodComboBox, SIGNAL(currentIndexChanged(int)), this,
    SLOT(onCurrentRenderingMethodChanged(int)));

  // The blank page has to be added first: the refresh shows index 0 when a method has no page of
  // its own.
  d->RenderingMethodStackedWidget->addWidget(new QWidget);
  // The names must equal what GetClassName returns for the display nodes, since the refresh looks
  // the page up by that string.
  this->addRenderingMethodWidget("vtkKSDLCPURayCastVolumeRenderingDisplayNode",
    new qTarnelCPURayCastVolumeRenderingPropertiesWidget);
  this->addRenderingMethodWidget("vtkKSDLGPURayCastVolumeRenderingDisplayNode",
    new qTarnelGPURayCastVolumeRenderingPropertiesWidget);
  this->addRenderingMethodWidget("vtkKSDLMultiVolumeRenderingDisplayNode",
    new qTarnelMultiVolumeRenderingPropertiesWidget);

  d->MemorySizeLabel->setVisible(false);
  d->MemorySizeComboBox->setVisible(false);
  // Cleared before the two connections below, so this does not reach onCurrentMemorySizeChanged.
  d->MemorySizeComboBox->setCurrentIndex(-1);
  connect(d->MemorySizeComboBox, SIGNAL(editTextChanged(QString)), this, SLOT(onCurrentMemorySizeChanged()));
  connect(d->MemorySizeComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onCurrentMemorySizeChanged()));

  // The item index doubles as the quality code, both when the panel is refreshed and when it
  // writes to the views. This relies on Adaptive being 0 and on the codes being consecutive.
  for (int quality = vtkKSDLViewNode::Adaptive; quality <= vtkKSDLViewNode::Maximum; ++quality)
  {
    d->QualityControlComboBox->addItem(vtkKSDLViewNode::GetVolumeRenderingQualityAsString(quality));
  }
  connect(d->QualityControlComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(onCurrentQualityControlChanged(int)));
  connect(d->FramerateSliderWidget, SIGNAL(valueChanged(double)), this, SLOT(onCurrentFramerateChanged(double)));
  connect(d->AutoReleaseGraphicsResourcesCheckBox, SIGNAL(toggled(bool)), this,
    SLOT(onAutoReleaseGraphicsResourcesCheckBoxToggled(bool)));

  // Presets live in a scene of their own that the logic keeps. For this reason the box is left out
  // of the ksdlSceneChanged connections.
  d->PresetComboBox->setKSDLScene(logic ? logic->GetPresetsScene() : nullptr);
  d->PresetComboBox->setCurrentNode(nullptr);
  // The preset box only announces a shift; the property editor is what moves the points.
  connect(d->PresetComboBox, SIGNAL(presetOffsetChanged(double, double, bool)), d->VolumePropertyNodeWidget,
    SLOT(moveAllPoints(double, double, bool)));

  // Threshold is the opposite of the logic's linear ramp: with the ramp on, this passes false. It
  // is set before thresholdChanged is connected, so the value is not written back to the logic.
  d->VolumePropertyNodeWidget->setThreshold(logic ? !logic->GetUseLinearRamp() : false);
  connect(d->VolumePropertyNodeWidget, SIGNAL(thresholdChanged(bool)), this, SLOT(onThresholdChanged(bool)));
  connect(d->VolumePropertyNodeWidget, SIGNAL(chartsExtentChanged()), this, SLOT(onChartsExtentChanged()));
  // The effective range can be calculated per component, so a change of component goes through the
  // same slot as a change of range.
  connect(d->VolumePropertyNodeWidget, SIGNAL(componentChanged(int)), this, SLOT(onEffectiveRangeModified()));

  connect(d->VolumePropertyNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), d->PresetComboBox,
    SLOT(setKSDLVolumePropertyNode(vtkKSDLNode*)));

  // Two separate actions: a click copies the volume's display settings once, while toggling turns
  // lasting synchronization on or off.
  connect(d->SynchronizeScalarDisplayNodeButton, SIGNAL(clicked()), this, SLOT(synchronizeScalarDisplayNode()));
  connect(d->SynchronizeScalarDisplayNodeButton, SIGNAL(toggled(bool)), this, SLOT(setFollowVolumeDisplayNode(bool)));
  connect(d->IgnoreVolumesThresholdCheckBox, SIGNAL(toggled(bool)), this, SLOT(setIgnoreVolumesThreshold(bool)));

  connect(d->ClipNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(setKSDLClipNode(vtkKSDLNode*)));
  connect(d->ClippingCheckBox, SIGNAL(toggled(bool)), this, SLOT(setClippingEnabled(bool)));
  connect(d->ClippingSoftEdgeSlider, SIGNAL(valueChanged(double)), this, SLOT(setSoftEdgeVoxels(double)));
  connect(d->ClippingBlankVoxelValueAutoCheckBox, SIGNAL(toggled(bool)), this,
    SLOT(setClippingBlankVoxelValueAuto(bool)));
  connect(d->ClippingBlankVoxelValueSlider, SIGNAL(valueChanged(double)), this,
    SLOT(setClippingBlankVoxelValue(double)));
  // The explanation is worked out again on a click, so the text that opens is current.
  connect(d->ClippingExpandInfoButton, SIGNAL(clicked()), this, SLOT(updateWidgetFromKSDL()));

  d->ClippingInfoLabel->setVisible(false);
  d->MarkupsROIWidget->setVisible(false);
  d->InputsCollapsibleButton->setCollapsed(true);
  d->InputsCollapsibleButton->setEnabled(false);
  d->AdvancedCollapsibleButton->setCollapsed(true);
  d->AdvancedCollapsibleButton->setEnabled(false);
  d->ExpandSynchronizeWithVolumesButton->setChecked(false);
  // Hidden directly, because setChecked(false) on a button that is already unchecked emits no
  // toggled signal to do it.
  d->IgnoreVolumesThresholdCheckBox->setVisible(false);
  d->AdvancedTabWidget->setCurrentWidget(d->VolumePropertiesTab);
  d->ViewCheckableNodeComboBox->setNodeTypes(QStringList() << "vtkKSDLViewNode");
  // Puts the controls into the state that fits the present selection, which with no volume means
  // mostly disabled.
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::addRenderingMethodWidget(const QString& methodClassName,
  qTarnelVolumeRenderingPropertiesWidget* widget)
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  if (!widget)
  {
    return;
  }
  // The stacked widget becomes the parent and owner of the page.
  d->RenderingMethodStackedWidget->addWidget(widget);
  // Registering a class name again makes the new page the one that is found; the earlier page
  // remains in the stack.
  d->RenderingMethodWidgets[methodClassName] = widget;
}

//-----------------------------------------------------------------------------
vtkKSDLVolumeNode* qTarnelVolumeRenderingModuleWidget::ksdlVolumeNode() const
{
  Q_D(const qTarnelVolumeRenderingModuleWidget);
  // The selector is the single record of the current volume; there is no copy to keep in step.
  return vtkKSDLVolumeNode::SafeDownCast(d->VolumeNodeSelector->currentNode());
}

//-----------------------------------------------------------------------------
vtkKSDLDisplayableNode* qTarnelVolumeRenderingModuleWidget::ksdlROINode() const
{
  Q_D(const qTarnelVolumeRenderingModuleWidget);
  return vtkKSDLDisplayableNode::SafeDownCast(d->ROINodeComboBox->currentNode());
}

//-----------------------------------------------------------------------------
vtkKSDLMarkupsROINode* qTarnelVolumeRenderingModuleWidget::ksdlMarkupsROINode() const
{
  Q_D(const qTarnelVolumeRenderingModuleWidget);
  // The ROI chosen in the selector. fitROIToVolume compares it with the ROI that the display node
  // refers to.
  return vtkKSDLMarkupsROINode::SafeDownCast(d->ROINodeComboBox->currentNode());
}

//-----------------------------------------------------------------------------
vtkKSDLVolumePropertyNode* qTarnelVolumeRenderingModuleWidget::ksdlVolumePropertyNode() const
{
  Q_D(const qTarnelVolumeRenderingModuleWidget);
  return vtkKSDLVolumePropertyNode::SafeDownCast(d->VolumePropertyNodeComboBox->currentNode());
}

//-----------------------------------------------------------------------------
vtkKSDLVolumeRenderingDisplayNode* qTarnelVolumeRenderingModuleWidget::ksdlDisplayNode() const
{
  Q_D(const qTarnelVolumeRenderingModuleWidget);
  // Looked up at each call and not cached, so handlers get the right node even after a change of
  // rendering method has replaced it.
  return d->displayNodeForVolumeNode(this->ksdlVolumeNode());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::onCurrentKSDLVolumeNodeChanged(vtkKSDLNode* node)
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(node);
  if (!d->volumeRenderingLogic(Q_FUNC_INFO))
  {
    return;
  }
  vtkKSDLVolumeRenderingDisplayNode* displayNode = d->displayNodeForVolumeNode(volume);
  // The first time a volume is chosen, its rendering nodes are created. With no volume the display
  // node stays null, and the steps below detach the panel.
  if (!displayNode && volume)
  {
    displayNode = d->createVolumeRenderingDisplayNode(volume);
  }
  // Needs the previously observed node as the sender to disconnect, so it precedes the assignment.
  this->qvtkReconnect(d->ObservedDisplayNode, displayNode, vtkCommand::ModifiedEvent, this,
    SLOT(updateWidgetFromKSDL()));
  d->ObservedDisplayNode = displayNode;
  // Must come after the creation above, which reads the views still ticked here for the previous
  // volume.
  d->ViewCheckableNodeComboBox->setKSDLDisplayNode(displayNode);
  if (vtkKSDLVolumePropertyNode* propertyNode = this->ksdlVolumePropertyNode())
  {
    vtkTarnelVolumeRenderingLogic* logic = d->volumeRenderingLogic(nullptr);
    const QSignalBlocker blocker(d->PresetComboBox);
    // The preset is found by name: a property node named like a preset shows that preset, and any
    // other name shows none. With the signals blocked, the box does not announce this as a choice
    // by the user.
    d->PresetComboBox->setCurrentNode(logic ? logic->GetPresetByName(propertyNode->GetName()) : nullptr);
  }
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::updateWidgetFromKSDL()
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  vtkKSDLVolumeNode* volume = this->ksdlVolumeNode();
  vtkKSDLVolumeRenderingDisplayNode* displayNode = d->displayNodeForVolumeNode(volume);
  // The scene is checked first, since views are found through it. The view options further down
  // are read from this one view and stand for the others.
  vtkKSDLViewNode* firstView = displayNode && displayNode->GetScene() ? displayNode->GetFirstViewNode() : nullptr;

  // Not blocked, so a change runs onVisibilityChanged, which writes the same value and refreshes
  // again. That ends there, because setChecked emits toggled only when the state really changes.
  d->VisibilityCheckBox->setChecked(displayNode && displayNode->GetVisibility());
  d->InputsCollapsibleButton->setEnabled(displayNode != nullptr);
  vtkKSDLVolumePropertyNode* propertyNode = displayNode ? displayNode->GetVolumePropertyNode() : nullptr;

  // Compared before the observed pointer is replaced; afterwards the two would be equal and the
  // range would not be refreshed.
  const bool propertyNodeChanged = propertyNode != d->ObservedVolumePropertyNode;
  this->qvtkReconnect(d->ObservedVolumePropertyNode, propertyNode, vtkKSDLVolumePropertyNode::EffectiveRangeModified,
    this, SLOT(onEffectiveRangeModified()));
  // Stored before the selector is changed. Selecting can lead back into this method through the
  // display node's Modified event, and the nested call must then see the property node as already
  // observed.
  d->ObservedVolumePropertyNode = propertyNode;
  d->VolumePropertyNodeComboBox->setCurrentNode(propertyNode);
  if (propertyNodeChanged)
  {
    // Has to follow the selection above, because the slot takes its property node from the
    // selector. It is limited to a change of node; later changes of the range arrive through the
    // event connected above.
    this->onEffectiveRangeModified();
  }

  vtkKSDLMarkupsROINode* roi = displayNode ? displayNode->GetMarkupsROINode() : nullptr;
  this->qvtkReconnect(d->ObservedROINode, roi, vtkKSDLDisplayableNode::DisplayModifiedEvent, this,
    SLOT(updateWidgetFromROINode()));
  d->ObservedROINode = roi;
  {
    // Unblocked, ticking the box here would run onROICropDisplayCheckBoxToggled, which also asks
    // for an ROI and turns cropping on.
    const QSignalBlocker blocker(d->ROICropDisplayCheckBox);
    d->ROICropDisplayCheckBox->setChecked(roi && roi->GetDisplayVisibility());
  }
  {
    // This also silences the form's connections from this selector. The fit button and the ROI
    // editor are therefore updated by hand further down.
    const QSignalBlocker blocker(d->ROINodeComboBox);
    d->ROINodeComboBox->setCurrentNode(roi);
  }

  d->DisplayCollapsibleButton->setEnabled(displayNode != nullptr);
  d->AdvancedCollapsibleButton->setEnabled(displayNode != nullptr);
  d->PresetComboBox->setEnabled(propertyNode != nullptr);
  {
    vtkTarnelVolumeRenderingLogic* logic = d->volumeRenderingLogic(nullptr);
    const QSignalBlocker blocker(d->PresetComboBox);
    // The name is looked up on each refresh, so the selection follows when the property node is
    // renamed or exchanged.
    d->PresetComboBox->setCurrentNode(
      logic && propertyNode ? logic->GetPresetByName(propertyNode->GetName()) : nullptr);
  }

  {
    // Blocked because onCropToggled asks the logic for an ROI when cropping goes on.
    const QSignalBlocker blocker(d->ROICropCheckBox);
    // Cropping is shown as on only when there is also an ROI to crop with, even if the display
    // node's flag is set.
    d->ROICropCheckBox->setChecked(displayNode && roi && displayNode->GetCroppingEnabled());
  }
  d->ROICropCheckBox->setEnabled(displayNode != nullptr);
  d->ROICropDisplayCheckBox->setEnabled(displayNode != nullptr);
  d->RenderingMethodComboBox->setEnabled(displayNode != nullptr);
  d->ROIFitPushButton->setEnabled(roi != nullptr);

  // Limits the editor to four components: 3 gives 3, 6 gives 4, and with no property node it shows
  // 1.
  d->VolumePropertyNodeWidget->setComponentCount(
    propertyNode ? std::min(propertyNode->GetNumberOfIndependentComponents(), 4) : 1);
  d->VolumePropertyNodeWidget->setEnabled(propertyNode != nullptr);

  // Stands in for the selector's connection, which is blocked above. With a null ROI the editor is
  // emptied and then hidden.
  d->MarkupsROIWidget->setKSDLMarkupsNode(roi);
  d->MarkupsROIWidget->setVisible(roi != nullptr);

  // The class of the display node is its rendering method. Without a node, the method saved in the
  // settings is shown, or the default.
  QString method = displayNode
                     ? QString(displayNode->GetClassName())
                     : QSettings().value("VolumeRendering/RenderingMethod", DefaultRenderingMethodClass).toString();
  {
    // Gives -1 for a method that is not in the list, which clears the selection. The handler
    // ignores that, and also a method equal to the display node's class, so this refresh does not
    // start a change of method.
    const int index =
      d->RenderingMethodComboBox->findData(method, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    d->RenderingMethodComboBox->setCurrentIndex(index);
  }

  d->MemorySizeComboBox->setCurrentGPUMemory(firstView ? firstView->GetGPUMemorySize() : 0);
  // Having no view clears the selection, which the handler recognizes by the negative index.
  d->QualityControlComboBox->setCurrentIndex(firstView ? firstView->GetVolumeRenderingQuality() : -1);
  d->AutoReleaseGraphicsResourcesCheckBox->setChecked(firstView && firstView->GetAutoReleaseGraphicsResources());
  // With no view the slider keeps its last value and is disabled below.
  if (firstView)
  {
    d->FramerateSliderWidget->setValue(firstView->GetExpectedFPS());
  }
  // The expected frame rate can be edited only under adaptive quality. This is why
  // onCurrentQualityControlChanged refreshes the panel after writing a new quality.
  d->FramerateSliderWidget->setEnabled(
    firstView && firstView->GetVolumeRenderingQuality() == vtkKSDLViewNode::Adaptive);

  if (d->RenderingMethodWidgets.contains(method))
  {
    qTarnelVolumeRenderingPropertiesWidget* page = d->RenderingMethodWidgets[method];
    // The page gets its node before it is shown, so it does not appear with the state of an
    // earlier volume.
    page->setKSDLNode(displayNode);
    d->RenderingMethodStackedWidget->setCurrentWidget(page);
  }
  else
  {
    qWarning() << Q_FUNC_INFO << ": Failed to find rendering properties widget for rendering method" << method;
    // The blank page that setup() put first in the stack.
    d->RenderingMethodStackedWidget->setCurrentIndex(0);
  }

  d->SynchronizeScalarDisplayNodeButton->setEnabled(displayNode != nullptr);
  if (displayNode && displayNode->GetFollowVolumeDisplayNode())
  {
    // The check state belongs to the box inside the button, and the checked state to the button
    // itself; both are set to show that the volume's display is being followed.
    d->SynchronizeScalarDisplayNodeButton->setCheckState(Qt::Checked);
    d->SynchronizeScalarDisplayNodeButton->setChecked(true);
  }
  else
  {
    d->SynchronizeScalarDisplayNodeButton->setChecked(false);
  }
  d->IgnoreVolumesThresholdCheckBox->setChecked(displayNode && displayNode->GetIgnoreVolumeDisplayNodeThreshold());

  // Kept apart from the rest because it blocks its controls one by one.
  d->updateClippingSection(displayNode);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::updateWidgetFromROINode()
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  // Only the tick is to follow the ROI. Its handler would also turn cropping on when the ROI
  // becomes visible.
  const QSignalBlocker blocker(d->ROICropDisplayCheckBox);
  // The observed pointer is weak, so a deleted ROI reads as null and the box is cleared.
  d->ROICropDisplayCheckBox->setChecked(d->ObservedROINode && d->ObservedROINode->GetDisplayVisibility());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::setKSDLVolumeNode(vtkKSDLNode* node)
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  // The selector's signal runs onCurrentKSDLVolumeNodeChanged, which finds or creates the display
  // node. The component count comes after it, since it needs the property node that the refresh
  // selects.
  d->VolumeNodeSelector->setCurrentNode(node);
  this->updateNumberOfComponents();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::setKSDLROINode(vtkKSDLNode* node)
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  // Goes through the selector, so the display node is updated by the same slot as when the user
  // picks an ROI.
  d->ROINodeComboBox->setCurrentNode(node);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::setKSDLVolumePropertyNode(vtkKSDLNode* node)
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  d->VolumePropertyNodeComboBox->setCurrentNode(node);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::onVisibilityChanged(bool visible)
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  vtkKSDLVolumeNode* volume = this->ksdlVolumeNode();
  // No volume means there is nothing to show, which happens whenever the box is cleared for an
  // empty panel.
  if (!volume)
  {
    return;
  }
  vtkKSDLVolumeRenderingDisplayNode* displayNode = d->displayNodeForVolumeNode(volume);
  // Choosing the volume should already have created the display node, so not finding one here is
  // reported as an error.
  if (!displayNode)
  {
    qCritical() << Q_FUNC_INFO << ": No volume rendering display node for volume" << volume->GetName();
    return;
  }
  displayNode->SetVisibility(visible);
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::onCurrentKSDLROINodeChanged(vtkKSDLNode* node)
{
  vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode();
  if (!displayNode)
  {
    return;
  }
  // Choosing no ROI removes the reference from the display node. Refreshes do not reach this slot,
  // as they block the selector.
  displayNode->SetAndObserveROINodeID(node ? node->GetID() : nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::onCurrentKSDLVolumePropertyNodeChanged(vtkKSDLNode* node)
{
  vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode();
  if (displayNode)
  {
    vtkKSDLVolumePropertyNode* propertyNode = vtkKSDLVolumePropertyNode::SafeDownCast(node);
    // A null node, or one of another type, clears the display node's reference.
    displayNode->SetAndObserveVolumePropertyNodeID(propertyNode ? propertyNode->GetID() : nullptr);
  }
  // Runs even without a display node, because it works from the two selectors and returns if
  // either is empty.
  this->updateNumberOfComponents();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::onNewVolumePropertyAdded(vtkKSDLNode* /*node*/)
{
  // A property node that the user has just added gets its contents from the volume's display
  // settings.
  this->synchronizeScalarDisplayNode();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::synchronizeScalarDisplayNode()
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode();
  if (!displayNode)
  {
    return;
  }
  if (vtkTarnelVolumeRenderingLogic* logic = d->volumeRenderingLogic(Q_FUNC_INFO))
  {
    logic->CopyDisplayToVolumeRenderingDisplayNode(displayNode, nullptr);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::setFollowVolumeDisplayNode(bool follow)
{
  if (vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode())
  {
    // Also reached when a refresh checks the button; it then writes the value that was just read
    // from this node.
    displayNode->SetFollowVolumeDisplayNode(follow);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::setIgnoreVolumesThreshold(bool ignore)
{
  if (vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode())
  {
    displayNode->SetIgnoreVolumeDisplayNodeThreshold(ignore);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::onThresholdChanged(bool threshold)
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  if (vtkTarnelVolumeRenderingLogic* logic = d->volumeRenderingLogic(Q_FUNC_INFO))
  {
    // The inverse of the conversion in setup(): threshold on means linear ramp off. The setting
    // belongs to the logic and so is not tied to the current volume.
    logic->SetUseLinearRamp(!threshold);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::setKSDLClipNode(vtkKSDLNode* clipNode)
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode();
  if (!displayNode)
  {
    return;
  }
  displayNode->SetAndObserveClipNodeID(clipNode ? clipNode->GetID() : nullptr);
  // The editor gets the node directly, so it follows even when the selector was changed by the
  // user; null empties it.
  d->KSDLClipNodeWidget->setKSDLClipNode(clipNode);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::setClippingEnabled(bool state)
{
  if (vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode())
  {
    // The display node's Modified event brings the panel up to date, including the text on the
    // clipping method. The clipping controls are blocked during that refresh, so this slot is not
    // called again by it.
    displayNode->SetClipping(state);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::setSoftEdgeVoxels(double softEdgeVoxels)
{
  if (vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode())
  {
    displayNode->SetClippingSoftEdgeVoxels(softEdgeVoxels);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::setClippingBlankVoxelValueAuto(bool state)
{
  if (vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode())
  {
    // The slider for a manual blank value follows this flag at the next refresh and is disabled
    // while the value is automatic.
    displayNode->SetAutoClippingBlankVoxelValue(state);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::setClippingBlankVoxelValue(double value)
{
  if (vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode())
  {
    displayNode->SetClippingBlankVoxelValue(value);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::onCurrentRenderingMethodChanged(int index)
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  const QString method = d->RenderingMethodComboBox->itemData(index).toString();
  vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode();
  // Returns when there is no rendering, when nothing is selected, and when the method is already
  // in use. The last is the usual case after a refresh has set the selection.
  if (!displayNode || method.isEmpty() || method == displayNode->GetClassName())
  {
    return;
  }
  vtkTarnelVolumeRenderingLogic* logic = d->volumeRenderingLogic(Q_FUNC_INFO);
  if (!logic)
  {
    return;
  }
  logic->ChangeVolumeRenderingMethod(method.toUtf8().constData());
  // An object cannot change its class, so a new method means another display node. Handling the
  // volume as newly chosen looks that node up, moves the observation to it and refreshes the
  // panel.
  this->onCurrentKSDLVolumeNodeChanged(d->VolumeNodeSelector->currentNode());
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::onCurrentMemorySizeChanged()
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode();
  if (!displayNode)
  {
    return;
  }
  // Read once before the loop, so the views all get the same amount.
  const int memory = d->MemorySizeComboBox->currentGPUMemoryInMB();
  for (vtkKSDLViewNode* view : d->viewsOfDisplayNode(displayNode))
  {
    view->SetGPUMemorySize(memory);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::onCurrentQualityControlChanged(int index)
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode();
  // No item (the refresh found no view) is no quality: the views keep theirs.
  if (!displayNode || index < 0)
  {
    return;
  }
  for (vtkKSDLViewNode* view : d->viewsOfDisplayNode(displayNode))
  {
    // The index is the quality code itself, as the items were added in code order.
    view->SetVolumeRenderingQuality(index);
  }
  // This panel does not observe the views, so the refresh that enables or disables the frame rate
  // slider has to be asked for.
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::onCurrentFramerateChanged(double fps)
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode();
  if (!displayNode)
  {
    return;
  }
  for (vtkKSDLViewNode* view : d->viewsOfDisplayNode(displayNode))
  {
    // No refresh is needed: the slider already shows the value, and no other control here depends
    // on it.
    view->SetExpectedFPS(fps);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::onAutoReleaseGraphicsResourcesCheckBoxToggled(bool autoRelease)
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode();
  if (!displayNode)
  {
    return;
  }
  for (vtkKSDLViewNode* view : d->viewsOfDisplayNode(displayNode))
  {
    view->SetAutoReleaseGraphicsResources(autoRelease);
  }
  // Asked for explicitly, because writing to a view sends no event to this panel.
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::onCropToggled(bool crop)
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode();
  if (!displayNode)
  {
    return;
  }
  // The ROI is requested before cropping is turned on, since a refresh shows cropping as off when
  // there is no ROI. Turning cropping off leaves the ROI in place.
  if (crop)
  {
    if (vtkTarnelVolumeRenderingLogic* logic = d->volumeRenderingLogic(Q_FUNC_INFO))
    {
      logic->CreateROINode(displayNode);
    }
  }
  displayNode->SetCroppingEnabled(crop);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::onROICropDisplayCheckBoxToggled(bool toggle)
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode();
  if (!displayNode)
  {
    return;
  }
  // Showing needs an ROI, so one is requested first. Hiding does not create one, and returns below
  // if there is none.
  if (toggle)
  {
    if (vtkTarnelVolumeRenderingLogic* logic = d->volumeRenderingLogic(Q_FUNC_INFO))
    {
      logic->CreateROINode(displayNode);
    }
  }
  // The ROI the editor shows: creating one above refreshed the panel, which
  // handed it to the editor.
  vtkKSDLMarkupsROINode* roi = d->MarkupsROIWidget->ksdlROINode();
  if (!roi)
  {
    return;
  }
  // Pairs each display node of the ROI with the state StartModify returned for it. Their events
  // are held until visibility and cropping have both been set, so observers do not react in
  // between.
  std::vector<std::pair<vtkKSDLDisplayNode*, int>> held;
  for (int i = 0; i < roi->GetNumberOfDisplayNodes(); ++i)
  {
    if (vtkKSDLDisplayNode* roiDisplay = roi->GetNthDisplayNode(i))
    {
      held.emplace_back(roiDisplay, roiDisplay->StartModify());
    }
  }
  roi->SetDisplayVisibility(toggle);
  // Showing the ROI also turns cropping on, while hiding it leaves cropping as it is, so a volume
  // can stay cropped with its box out of sight.
  if (toggle)
  {
    displayNode->SetCroppingEnabled(true);
  }
  // Each held node has to be released with its own saved state, so do not add a return between the
  // loop that fills the list and this one.
  for (auto& entry : held)
  {
    entry.first->EndModify(entry.second);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::fitROIToVolume()
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  vtkKSDLVolumeRenderingDisplayNode* displayNode = this->ksdlDisplayNode();
  if (!displayNode)
  {
    return;
  }
  if (vtkTarnelVolumeRenderingLogic* logic = d->volumeRenderingLogic(Q_FUNC_INFO))
  {
    logic->FitROIToVolume(displayNode);
  }
  vtkKSDLMarkupsROINode* roi = displayNode->GetMarkupsROINode();
  if (!roi)
  {
    return;
  }
  // The display node, the selector and the ROI editor must agree on the ROI. Otherwise the extent
  // set below would go to an editor that shows another one.
  if (this->ksdlMarkupsROINode() != roi)
  {
    qCritical() << Q_FUNC_INFO << ": ROI node mismatch";
    return;
  }
  if (d->MarkupsROIWidget->ksdlROINode() != roi)
  {
    qCritical() << Q_FUNC_INFO << ": ROI node mismatch";
    return;
  }
  double center[3] = { 0.0, 0.0, 0.0 };
  double radius[3] = { 0.0, 0.0, 0.0 };
  roi->GetXYZ(center);
  roi->GetRadiusXYZ(radius);
  // The extent is the center minus and plus the radius on each axis, in the order minimum,
  // maximum. A center of 10 and a radius of 4 give 6 and 14.
  d->MarkupsROIWidget->setExtent(center[0] - radius[0], center[0] + radius[0], center[1] - radius[1],
    center[1] + radius[1], center[2] - radius[2], center[2] + radius[2]);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::onEffectiveRangeModified()
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  vtkKSDLVolumePropertyNode* propertyNode = this->ksdlVolumePropertyNode();
  if (!propertyNode)
  {
    return;
  }
  double range[2];
  propertyNode->GetEffectiveRange(range);
  // A minimum above the maximum marks a range that is not set, such as 1 to -1. It is then
  // calculated for the component on display, and if that fails the charts keep their extent.
  if (range[0] > range[1])
  {
    if (!propertyNode->CalculateEffectiveRange(d->VolumePropertyNodeWidget->currentComponent()))
    {
      return;
    }
    propertyNode->GetEffectiveRange(range);
  }
  {
    // Without the blocker, chartsExtentChanged would run onChartsExtentChanged and store the range
    // again.
    const QSignalBlocker blocker(d->VolumePropertyNodeWidget);
    d->VolumePropertyNodeWidget->setChartsExtent(range[0], range[1]);
  }
  // The slider's limits come from the effective range, so this has to follow any calculation
  // above.
  d->PresetComboBox->updatePresetSliderRange();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::onChartsExtentChanged()
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  vtkKSDLVolumePropertyNode* propertyNode = this->ksdlVolumePropertyNode();
  if (!propertyNode)
  {
    return;
  }
  // The editor fills four values; the first two are the range that setChartsExtent takes in the
  // other direction.
  double extent[4];
  d->VolumePropertyNodeWidget->chartsExtent(extent);
  // The range is stored without a Modified event, so adjusting the charts does not set off the
  // node's observers. The earlier flag is put back instead of 0, in case a caller had already
  // disabled events.
  const int wasDisabled = propertyNode->GetDisableModifiedEvent();
  propertyNode->SetDisableModifiedEvent(1);
  propertyNode->SetEffectiveRange(extent[0], extent[1]);
  propertyNode->SetDisableModifiedEvent(wasDisabled);
  // With the event suppressed, nothing else would tell the preset slider about the new range.
  d->PresetComboBox->updatePresetSliderRange();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::updateNumberOfComponents()
{
  vtkKSDLVolumeNode* volume = this->ksdlVolumeNode();
  vtkKSDLVolumePropertyNode* propertyNode = this->ksdlVolumePropertyNode();
  if (!volume || !propertyNode)
  {
    return;
  }
  // A volume without image data counts as having one component.
  const int components = volume->GetImageData() ? volume->GetImageData()->GetNumberOfScalarComponents() : 1;
  // The count is raised but not lowered: a volume with 3 components takes a property node from 1
  // to 3, and a volume with 1 component leaves it at 3. Functions set up for further components
  // are therefore kept.
  propertyNode->SetNumberOfIndependentComponents(
    std::max(components, propertyNode->GetNumberOfIndependentComponents()));
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingModuleWidget::enter()
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  this->Superclass::enter();
  // A volume is picked only if none is selected, so coming back to the module keeps the user's
  // choice. Picking one also creates its hidden rendering nodes.
  if (!d->VolumeNodeSelector->currentNode())
  {
    if (vtkKSDLNode* first = d->VolumeNodeSelector->findFirstNodeByClass("vtkKSDLVolumeNode"))
    {
      d->VolumeNodeSelector->setCurrentNode(first);
    }
  }
}

//-----------------------------------------------------------------------------
double qTarnelVolumeRenderingModuleWidget::nodeEditable(vtkKSDLNode* node)
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  if (vtkKSDLVolumePropertyNode::SafeDownCast(node) || vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(node))
  {
    // These node types are claimed at a middling value without checking that a volume uses them;
    // setEditedNode does that check and may still refuse.
    return 0.5;
  }
  if (vtkKSDLMarkupsROINode::SafeDownCast(node))
  {
    vtkTarnelVolumeRenderingLogic* logic = d->volumeRenderingLogic(nullptr);
    if (!logic)
    {
      qWarning() << Q_FUNC_INFO << " failed: Invalid logic";
      return 0.0;
    }
    // An ROI can serve other purposes, so it is claimed only if a volume rendering uses it, and
    // then slightly above the 0.5 given to the other types.
    return logic->GetFirstVolumeRenderingDisplayNodeByROINode(node) ? 0.6 : 0.0;
  }
  return 0.0;
}

//-----------------------------------------------------------------------------
bool qTarnelVolumeRenderingModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  Q_D(qTarnelVolumeRenderingModuleWidget);
  Q_UNUSED(role);
  Q_UNUSED(context);
  if (!node)
  {
    return false;
  }
  // Whatever kind of node comes in is traced to a display node and from there to its volume. This
  // handles a display node directly; for other types the cast gives null and the branches below
  // search.
  vtkKSDLVolumeRenderingDisplayNode* displayNode = vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(node);
  if (vtkKSDLVolumePropertyNode::SafeDownCast(node))
  {
    vtkKSDLScene* scene = this->ksdlScene();
    if (!scene)
    {
      return false;
    }
    std::vector<vtkKSDLNode*> nodes;
    scene->GetNodesByClass("vtkKSDLVolumeRenderingDisplayNode", nodes);
    for (vtkKSDLNode* candidate : nodes)
    {
      auto* candidateDisplay = vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(candidate);
      // A property node can be shared by several renderings; the first one in the list from the
      // scene is taken.
      if (candidateDisplay->GetVolumePropertyNode() == node)
      {
        displayNode = candidateDisplay;
        break;
      }
    }
    if (!displayNode)
    {
      return false;
    }
  }
  else if (vtkKSDLMarkupsROINode::SafeDownCast(node))
  {
    vtkTarnelVolumeRenderingLogic* logic = d->volumeRenderingLogic(nullptr);
    if (!logic)
    {
      qWarning() << Q_FUNC_INFO << " failed: invalid logic";
      return false;
    }
    // May be null when no rendering uses the ROI; the volume test below then refuses the node.
    displayNode = logic->GetFirstVolumeRenderingDisplayNodeByROINode(node);
  }
  vtkKSDLVolumeNode* volume =
    displayNode ? vtkKSDLVolumeNode::SafeDownCast(displayNode->GetDisplayableNode()) : nullptr;
  // Also the exit for node types that none of the branches handle, and for a display node that is
  // not attached to a volume.
  if (!volume)
  {
    return false;
  }
  // Selecting the volume is enough: the selector's signal loads its display node, property node
  // and ROI into the panel.
  d->VolumeNodeSelector->setCurrentNode(volume);
  return true;
}
