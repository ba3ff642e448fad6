/*
 * Connects the crop panel's controls to a parameter node, which holds the settings, and to the
 * crop logic, which does the computing. User edits go through slots into the parameter node; its
 * ModifiedEvent, and those of the observed input volume and ROI, come back through
 * onInputsModified to updateWidgetFromKSDL, which redraws the panel from the nodes. That refresh
 * runs checkInputs to decide on the error text and the Crop button, then updateVolumeInfo for the
 * geometry preview. Signals of the controls are blocked during the refresh, which keeps this round
 * trip from looping. onApply runs the crop itself and keeps its error text until an input changes.
 */
#include "qTarnelCropVolumeModuleWidget.h"

#include "ui_qTarnelCropVolumeModuleWidget.h"

#include <vtkKSDLCropVolumeParametersNode.h>
#include <vtkTarnelCropVolumeLogic.h>

#include <qTarnelAbstractCoreModule.h>
#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <qKSDLSliceWidget.h>

#include <ctkSignalMapper.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkTarnelApplicationLogic.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkCommand.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QActionGroup>
#include <QApplication>
#include <QDebug>
#include <QMenu>
#include <QSignalBlocker>

#include <cstring>

//-----------------------------------------------------------------------------
class qTarnelCropVolumeModuleWidgetPrivate : public Ui_qTarnelCropVolumeModuleWidget
{
public:
  vtkTarnelCropVolumeLogic* logic(const qTarnelCropVolumeModuleWidget* panel) const
  {
    // Null when the panel has no logic or one of another class, so callers test the result before
    // using it.
    return vtkTarnelCropVolumeLogic::SafeDownCast(panel->logic());
  }

  // The panel observes these nodes but does not own them. Weak pointers turn null when a node is
  // deleted, so the null tests in the slots also cover a node removed from the scene.
  vtkWeakPointer<vtkKSDLCropVolumeParametersNode> ParametersNode;
  vtkWeakPointer<vtkKSDLVolumeNode> InputVolumeNode;
  vtkWeakPointer<vtkKSDLMarkupsROINode> InputROINode;
  // Created in setup() as a child of the widget, which deletes it.
  QActionGroup* FitModeGroup = nullptr;
  /// Why the last Apply failed (empty when it did not).
  QString ApplyError;
};

//-----------------------------------------------------------------------------
qTarnelCropVolumeModuleWidget::qTarnelCropVolumeModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelCropVolumeModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelCropVolumeModuleWidget::~qTarnelCropVolumeModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::setup()
{
  Q_D(qTarnelCropVolumeModuleWidget);
  // Creates the controls that the rest of this method configures and connects, so it has to come
  // first.
  d->setupUi(this);
  this->Superclass::setup();

  // The read-only geometry: dimensions as whole numbers, spacings in the
  // length unit.
  for (qKSDLCoordinatesWidget* dimensions : { d->InputDimensionsWidget, d->CroppedDimensionsWidget })
  {
    dimensions->setDecimals(0);
    dimensions->setMinimum(0);
    dimensions->setMaximum(1000000);
    dimensions->setUnitAwareProperties(qKSDLCoordinatesWidget::All);
  }
  for (qKSDLCoordinatesWidget* spacing : { d->InputSpacingWidget, d->CroppedSpacingWidget })
  {
    spacing->setDecimals(4);
    spacing->setMinimum(0);
    spacing->setMaximum(1000000000);
    spacing->setQuantity("length");
    // The unit gives the prefix, suffix, precision and scaling only: a
    // spacing keeps its own range whatever the unit's limits.
    spacing->setUnitAwareProperties(qKSDLCoordinatesWidget::Prefix | qKSDLCoordinatesWidget::Suffix |
                                    qKSDLCoordinatesWidget::Precision | qKSDLCoordinatesWidget::Scaling);
  }
  QIcon visibility;
  // The open eye while the box is shown.
  visibility.addFile(":/Icons/VisibleOff.png", QSize(), QIcon::Normal, QIcon::Off);
  visibility.addFile(":/Icons/VisibleOn.png", QSize(), QIcon::Normal, QIcon::On);
  d->VisibilityButton->setIndicatorIcon(visibility);
  d->VisibilityButton->setIndicatorIconSize(QSize(21, 21));

  d->FitModeGroup = new QActionGroup(this);
  d->FitModeGroup->setExclusive(true);
  ctkSignalMapper* mapper = new ctkSignalMapper(this);
  // The position in this list is the mode number passed to setFitROIMode: 0 aligns to the volume,
  // 1 to the world, 2 keeps the orientation. updateWidgetFromKSDL repeats the list in the same
  // order to tick the current mode, so change both together.
  const QList<QAction*> actions = { d->ROIFitAlignToVolumeAction, d->ROIFitAlignToWorldAction,
    d->ROIFitKeepOrientationAction };
  for (int i = 0; i < actions.size(); ++i)
  {
    d->FitModeGroup->addAction(actions[i]);
    mapper->setMapping(actions[i], i);
  }
  // The group reports which action was triggered, and the mapper turns that action into its index.
  // Choosing the second entry, for example, ends in setFitROIMode(1).
  connect(d->FitModeGroup, SIGNAL(triggered(QAction*)), mapper, SLOT(map(QAction*)));
  connect(mapper, SIGNAL(mappedInt(int)), this, SLOT(setFitROIMode(int)));
  QMenu* fitMenu = new QMenu(tr("ROI fit mode"), d->ROIFitPushButton);
  fitMenu->setObjectName("ROIFitModeMenu");
  fitMenu->addActions(d->FitModeGroup->actions());
  // The menu only selects the mode; the button's own click signal, connected below to onROIFit,
  // does the fitting.
  d->ROIFitPushButton->setMenu(fitMenu);

  // These string-based connections are resolved at run time: a renamed slot still compiles and
  // shows up only as a failed connection with a warning.
  connect(d->ParametersNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(setParametersNode(vtkKSDLNode*)));
  connect(d->InputVolumeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(setInputVolume(vtkKSDLNode*)));
  connect(d->ReorientInputVolumeInitializeButton, SIGNAL(clicked()), this, SLOT(onReorientInputVolumeInitialize()));
  connect(d->ReorientInputVolumeApplyButton, SIGNAL(clicked()), this, SLOT(onReorientInputVolumeApply()));
  connect(d->ReorientInputVolumeCancelButton, SIGNAL(clicked()), this, SLOT(onReorientInputVolumeCancel()));
  connect(d->InputROIComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(setInputROI(vtkKSDLNode*)));
  // The selector reports a new ROI in two ways: nodeAddedByUser leads to fitting the box to the
  // input volume, while nodeAdded only fills an empty ROI reference and sets the display. A box
  // added by other means therefore keeps its own size.
  connect(d->InputROIComboBox, SIGNAL(nodeAddedByUser(vtkKSDLNode*)), this, SLOT(initializeInputROI(vtkKSDLNode*)));
  connect(d->InputROIComboBox, SIGNAL(nodeAdded(vtkKSDLNode*)), this, SLOT(onInputROIAdded(vtkKSDLNode*)));
  connect(d->OutputVolumeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(setOutputVolume(vtkKSDLNode*)));
  connect(d->VisibilityButton, SIGNAL(toggled(bool)), this, SLOT(onROIVisibilityChanged(bool)));
  connect(d->ROIFitPushButton, SIGNAL(clicked()), this, SLOT(onROIFit()));
  connect(d->InterpolationEnabledCheckBox, SIGNAL(toggled(bool)), this, SLOT(onInterpolationEnabled(bool)));
  connect(d->SpacingScalingSpinBox, SIGNAL(valueChanged(double)), this, SLOT(onSpacingScalingValueChanged(double)));
  connect(d->IsotropicCheckbox, SIGNAL(toggled(bool)), this, SLOT(onIsotropicModeChanged(bool)));
  // A switch between two radio buttons toggles both, so the slot runs for each. It takes no
  // argument and reads the checked button itself, which makes the repeated call harmless.
  for (QRadioButton* button : { d->LinearRadioButton, d->NNRadioButton, d->WSRadioButton, d->BSRadioButton })
  {
    connect(button, SIGNAL(toggled(bool)), this, SLOT(onInterpolationModeChanged()));
  }
  connect(d->FillValueSpinBox, SIGNAL(valueChanged(double)), this, SLOT(onFillValueChanged(double)));
  connect(d->VolumeInformationCollapsibleButton, SIGNAL(clicked(bool)), this,
    SLOT(onVolumeInformationSectionClicked(bool)));
  connect(d->InputErrorFixButton, SIGNAL(clicked()), this, SLOT(onFixAlignment()));
  connect(d->CropButton, SIGNAL(clicked()), this, SLOT(onApply()));

  // No error is shown until updateWidgetFromKSDL has checked the inputs.
  d->InputErrorLabel->hide();
  d->InputErrorFixButton->hide();
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::setKSDLScene(vtkKSDLScene* scene)
{
  // Read before the base class call, after which ksdlScene() would give the new scene and the
  // observers on the old one could not be moved.
  vtkKSDLScene* previous = this->ksdlScene();
  this->Superclass::setKSDLScene(scene);
  // While the scene is in a batch the panel may see half-built references; these events mark the
  // points where it can catch up. All four lead to the same full refresh.
  for (unsigned long event : { vtkKSDLScene::EndBatchProcessEvent, vtkKSDLScene::EndCloseEvent,
         vtkKSDLScene::EndImportEvent, vtkKSDLScene::EndRestoreEvent })
  {
    this->qvtkReconnect(previous, scene, event, this, SLOT(onKSDLSceneEndBatchProcessEvent()));
  }
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::onKSDLSceneEndBatchProcessEvent()
{
  vtkKSDLScene* scene = this->ksdlScene();
  // An event can arrive while an enclosing batch is still open, for example an import inside a
  // larger batch. The refresh then waits for the end event that leaves no batch running.
  if (scene && !scene->IsBatchProcessing())
  {
    this->updateWidgetFromKSDL();
  }
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::enter()
{
  Q_D(qTarnelCropVolumeModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    qWarning() << "qTarnelCropVolumeModuleWidget::enter: invalid scene";
    return;
  }
  // The panel reuses an existing parameter node and creates one only when the scene has none, so
  // entering the module repeatedly does not pile up nodes.
  if (scene->GetNumberOfNodesByClass("vtkKSDLCropVolumeParametersNode") > 0)
  {
    // A node the user has already picked is kept; the first one in the scene is just the fallback.
    if (!d->ParametersNodeComboBox->currentNode())
    {
      d->ParametersNodeComboBox->setCurrentNode(scene->GetFirstNodeByClass("vtkKSDLCropVolumeParametersNode"));
    }
  }
  else
  {
    // vtkNew drops its reference at the end of this block; the scene's reference then keeps the
    // node alive.
    vtkNew<vtkKSDLCropVolumeParametersNode> parameters;
    scene->AddNode(parameters);
    // The input: the first slice view's background volume.
    qTarnelApplication* app = qTarnelApplication::application();
    if (app && app->layoutManager())
    {
      qTarnelLayoutManager* layoutManager = app->layoutManager();
      // Views are tried in layout order, and one without a widget, logic, composite node or
      // background ID is skipped. If the first has no background and the second shows a volume,
      // the second view's volume is used.
      for (const QString& name : layoutManager->sliceViewNames())
      {
        qKSDLSliceWidget* sliceWidget = layoutManager->sliceWidget(name);
        vtkKSDLSliceLogic* sliceLogic = sliceWidget ? sliceWidget->sliceLogic() : nullptr;
        vtkKSDLSliceCompositeNode* composite = sliceLogic ? sliceLogic->GetSliceCompositeNode() : nullptr;
        const char* background = composite ? composite->GetBackgroundVolumeID() : nullptr;
        if (background && *background)
        {
          parameters->SetInputVolumeNodeID(background);
          break;
        }
      }
    }
    // The ROI: the first visible one, else the last one.
    std::vector<vtkKSDLNode*> rois;
    scene->GetNodesByClass("vtkKSDLMarkupsROINode", rois);
    vtkKSDLMarkupsROINode* chosen = nullptr;
    // A visible box is most likely to be the one in use, so the search stops at the first. With
    // boxes A hidden, B visible and C visible, B is chosen; with all three hidden, the fallback
    // below takes C.
    for (vtkKSDLNode* node : rois)
    {
      vtkKSDLMarkupsROINode* roi = vtkKSDLMarkupsROINode::SafeDownCast(node);
      if (roi && roi->GetDisplayVisibility())
      {
        chosen = roi;
        break;
      }
    }
    if (!chosen && !rois.empty())
    {
      chosen = vtkKSDLMarkupsROINode::SafeDownCast(rois.back());
    }
    if (chosen)
    {
      parameters->SetROINodeID(chosen->GetID());
    }
    // Done after the input and ROI references are filled in, so the refresh that follows the
    // selection shows them at once.
    d->ParametersNodeComboBox->setCurrentNode(parameters);
  }
  this->Superclass::enter();
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
bool qTarnelCropVolumeModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  Q_D(qTarnelCropVolumeModuleWidget);
  Q_UNUSED(role);
  Q_UNUSED(context);
  // True tells the caller that this panel can edit the node. Selecting it in the combo box,
  // instead of storing it directly, lets currentNodeChanged run setParametersNode and keeps
  // selector and panel in agreement.
  if (vtkKSDLCropVolumeParametersNode::SafeDownCast(node))
  {
    d->ParametersNodeComboBox->setCurrentNode(node);
    return true;
  }
  return false;
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::setParametersNode(vtkKSDLNode* node)
{
  Q_D(qTarnelCropVolumeModuleWidget);
  vtkKSDLCropVolumeParametersNode* parameters = vtkKSDLCropVolumeParametersNode::SafeDownCast(node);
  // Needs the old pointer to remove its observer, so d->ParametersNode is replaced only on the
  // next line. A null node, when the selection is cleared, just ends the observation.
  this->qvtkReconnect(d->ParametersNode, parameters, vtkCommand::ModifiedEvent, this, SLOT(onInputsModified()));
  d->ParametersNode = parameters;
  // The stored failure belongs to the previous parameter node.
  d->ApplyError.clear();
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::setInputVolume(vtkKSDLNode* node)
{
  Q_D(qTarnelCropVolumeModuleWidget);
  // Without a parameter node there is nowhere to store the choice, so the selection is ignored.
  if (!d->ParametersNode)
  {
    return;
  }
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(node);
  // Observer and cached pointer are moved before the reference is written, because that write can
  // signal a modification and start a refresh, which reconnects from d->InputVolumeNode.
  this->qvtkReconnect(d->InputVolumeNode, volume, vtkCommand::ModifiedEvent, this, SLOT(onInputsModified()));
  d->InputVolumeNode = volume;
  d->ParametersNode->SetInputVolumeNodeID(node ? node->GetID() : nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::setInputROI(vtkKSDLNode* node)
{
  Q_D(qTarnelCropVolumeModuleWidget);
  if (!d->ParametersNode)
  {
    // The selector follows the scene's ROIs before the panel has a parameter
    // node (shown first on a scene with one, or a node added meanwhile):
    // nothing to store, and no fault of the user's, so a debug line rather
    // than a warning.
    if (node)
    {
      qDebug() << Q_FUNC_INFO << ": invalid parameter node";
    }
    return;
  }
  vtkKSDLMarkupsROINode* roi = vtkKSDLMarkupsROINode::SafeDownCast(node);
  // Same order as in setInputVolume: observer, cached pointer, then the reference that may trigger
  // a refresh. Observing the ROI is what updates the alignment check and the size preview while
  // the box is dragged.
  this->qvtkReconnect(d->InputROINode, roi, vtkCommand::ModifiedEvent, this, SLOT(onInputsModified()));
  d->InputROINode = roi;
  d->ParametersNode->SetROINodeID(roi ? roi->GetID() : nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::setOutputVolume(vtkKSDLNode* node)
{
  Q_D(qTarnelCropVolumeModuleWidget);
  // Taken from the selector itself and not from d->ParametersNode, unlike the other slots.
  vtkKSDLCropVolumeParametersNode* parameters =
    vtkKSDLCropVolumeParametersNode::SafeDownCast(d->ParametersNodeComboBox->currentNode());
  if (!parameters)
  {
    // As for the ROI: the selector picks a volume of the scene before the
    // panel has a parameter node, which is no fault (a debug line only).
    if (node)
    {
      qDebug() << Q_FUNC_INFO << ": invalid parameter node";
    }
    return;
  }
  // A null output is a valid choice, as checkInputs raises no problem for it.
  parameters->SetOutputVolumeNodeID(node ? node->GetID() : nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::initializeInputROI(vtkKSDLNode* node)
{
  Q_D(qTarnelCropVolumeModuleWidget);
  // The box is fitted to the input volume, so without one it keeps the geometry it was created
  // with.
  if (!d->ParametersNode || !d->ParametersNode->GetInputVolumeNode())
  {
    return;
  }
  // Stores the new box first, since FitROI receives just the parameter node and finds the ROI
  // through it.
  this->setInputROI(node);
  vtkTarnelCropVolumeLogic::FitROI(d->ParametersNode);
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::onInputROIAdded(vtkKSDLNode* node)
{
  Q_D(qTarnelCropVolumeModuleWidget);
  if (!d->ParametersNode)
  {
    return;
  }
  // Only an empty reference is filled, so a box added by another module does not replace the one
  // being used here.
  if (!d->ParametersNode->GetROINode() && node)
  {
    d->ParametersNode->SetROINodeID(node->GetID());
  }
  vtkKSDLMarkupsROINode* roi = vtkKSDLMarkupsROINode::SafeDownCast(node);
  if (roi)
  {
    // The display node has to exist before its handles and fill can be set. This applies to each
    // ROI added while a parameter node is set, even when it was not taken as the crop box.
    roi->CreateDefaultDisplayNodes();
    if (vtkKSDLMarkupsDisplayNode* display = vtkKSDLMarkupsDisplayNode::SafeDownCast(roi->GetDisplayNode()))
    {
      display->SetHandlesInteractive(true);
      // Leaves the outline, so the fill does not cover the image inside the box.
      display->SetFillVisibility(false);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::onROIVisibilityChanged(bool visible)
{
  Q_D(qTarnelCropVolumeModuleWidget);
  // Visibility is kept on the ROI and not in the parameter node, so the button also follows a
  // change made elsewhere, through the ROI's ModifiedEvent.
  if (d->ParametersNode && d->ParametersNode->GetROINode())
  {
    d->ParametersNode->GetROINode()->SetDisplayVisibility(visible);
  }
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::onROIFit()
{
  Q_D(qTarnelCropVolumeModuleWidget);
  vtkTarnelCropVolumeLogic::FitROI(d->ParametersNode);
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::setFitROIMode(int mode)
{
  Q_D(qTarnelCropVolumeModuleWidget);
  if (d->ParametersNode)
  {
    // Only stores the index assigned in setup(); the box itself does not move until the next fit.
    d->ParametersNode->SetFitROIMode(mode);
  }
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::onInterpolationEnabled(bool interpolationEnabled)
{
  Q_D(qTarnelCropVolumeModuleWidget);
  if (d->ParametersNode)
  {
    // The node stores the opposite of the checkbox: interpolation on means VoxelBased off.
    // updateWidgetFromKSDL inverts it again when showing the value.
    d->ParametersNode->SetVoxelBased(!interpolationEnabled);
  }
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::onIsotropicModeChanged(bool isotropic)
{
  Q_D(qTarnelCropVolumeModuleWidget);
  if (d->ParametersNode)
  {
    d->ParametersNode->SetIsotropicSpacing(isotropic);
  }
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::onSpacingScalingValueChanged(double value)
{
  Q_D(qTarnelCropVolumeModuleWidget);
  if (d->ParametersNode)
  {
    d->ParametersNode->SetSpacingScaling(value);
  }
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::onFillValueChanged(double value)
{
  Q_D(qTarnelCropVolumeModuleWidget);
  if (d->ParametersNode)
  {
    d->ParametersNode->SetFillValue(value);
  }
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::onInterpolationModeChanged()
{
  Q_D(qTarnelCropVolumeModuleWidget);
  if (!d->ParametersNode)
  {
    return;
  }
  // The list follows the interpolation enum and not the order on the panel, because the index is
  // added to its first value. With the windowed sinc button checked, i is 2 and the stored mode is
  // InterpolationNearestNeighbor + 2.
  const QList<QRadioButton*> buttons = { d->NNRadioButton, d->LinearRadioButton, d->WSRadioButton, d->BSRadioButton };
  for (int i = 0; i < buttons.size(); ++i)
  {
    if (buttons[i]->isChecked())
    {
      d->ParametersNode->SetInterpolationMode(vtkKSDLCropVolumeParametersNode::InterpolationNearestNeighbor + i);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::onVolumeInformationSectionClicked(bool isOpen)
{
  // updateVolumeInfo does nothing while the section is collapsed, so the values are brought up to
  // date when it opens.
  if (isOpen)
  {
    this->updateVolumeInfo();
  }
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::onReorientInputVolumeInitialize()
{
  Q_D(qTarnelCropVolumeModuleWidget);
  if (vtkTarnelCropVolumeLogic* logic = d->logic(this))
  {
    // The refresh below asks the logic whether a reorientation transform exists and switches the
    // Initialize, Apply and Cancel buttons accordingly; the panel keeps no flag of its own.
    logic->ReorientVolumeStart(d->ParametersNode);
  }
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::onReorientInputVolumeApply()
{
  Q_D(qTarnelCropVolumeModuleWidget);
  if (vtkTarnelCropVolumeLogic* logic = d->logic(this))
  {
    // The flag separates the two ways to finish: true for Apply here, false in the Cancel slot.
    logic->ReorientVolumeEnd(d->ParametersNode, true);
  }
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::onReorientInputVolumeCancel()
{
  Q_D(qTarnelCropVolumeModuleWidget);
  if (vtkTarnelCropVolumeLogic* logic = d->logic(this))
  {
    logic->ReorientVolumeEnd(d->ParametersNode, false);
  }
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::onFixAlignment()
{
  bool autoFixAvailable = false;
  QString message;
  // Runs the same checks as the refresh, this time with repairs switched on. The result is ignored
  // because it describes the state before the repair; the refresh below checks again and shows
  // what is left.
  this->checkInputs(autoFixAvailable, message, true);
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
bool qTarnelCropVolumeModuleWidget::checkInputs(bool& autoFixAvailable, QString& message, bool autoFixProblems)
{
  Q_D(qTarnelCropVolumeModuleWidget);
  message.clear();
  autoFixAvailable = false;
  vtkKSDLCropVolumeParametersNode* parameters = d->ParametersNode;
  // The first three checks return at once, as later ones need the parameter node and the input
  // volume. The problems after them are collected and shown together.
  if (!parameters)
  {
    message = tr("Select or create a new parameter node.");
    autoFixAvailable = true;
    if (autoFixProblems)
    {
      d->ParametersNodeComboBox->addNode();
    }
    return false;
  }
  vtkKSDLVolumeNode* input = parameters->GetInputVolumeNode();
  if (!input)
  {
    message = tr("Select an input volume.");
    return false;
  }
  vtkKSDLVolumeNode* output = parameters->GetOutputVolumeNode();
  // Compares the exact class names, so an output whose class derives from the input's class also
  // counts as a mismatch.
  if (output && strcmp(output->GetClassName(), input->GetClassName()) != 0)
  {
    message = tr("Output volume type does not match input volume type.");
    autoFixAvailable = true;
    if (autoFixProblems)
    {
      // Drops only the reference; the volume stays in the scene, and the parameter node is left
      // without an output.
      parameters->SetOutputVolumeNodeID(nullptr);
    }
    return false;
  }

  QStringList problems;
  bool roiMissing = false;
  bool roiMisaligned = false;
  bool inputMisplaced = false;
  bool outputMisplaced = false;
  vtkKSDLMarkupsROINode* roi = parameters->GetROINode();
  if (!roi)
  {
    problems << tr("Select or create a new input ROI.");
    roiMissing = true;
  }
  else if (roi->GetParentTransformNode() && !roi->GetParentTransformNode()->IsTransformToWorldLinear())
  {
    problems << tr("Input ROI is under a non-linear transform.");
    roiMisaligned = true;
  }
  if (output && output->GetParentTransformNode() && !output->GetParentTransformNode()->IsTransformToWorldLinear())
  {
    problems << tr("Output volume is under a non-linear transform.");
    outputMisplaced = true;
  }
  // These rules hold only when voxels are copied. Copying cannot rotate or warp the grid, so the
  // volume needs a linear placement and the box has to lie along the volume's axes.
  if (parameters->GetVoxelBased())
  {
    if (input->GetParentTransformNode() && !input->GetParentTransformNode()->IsTransformToWorldLinear())
    {
      problems << tr("Interpolation is disabled and input volume is under a non-linear transform");
      inputMisplaced = true;
    }
    // A box already reported for its non-linear transform is not tested again, so it gives one
    // message and not two.
    if (roi && !roiMisaligned && !vtkTarnelCropVolumeLogic::IsROIAlignedWithInputVolume(parameters))
    {
      problems << tr("Interpolation is disabled and input ROI is not aligned with input volume axes.");
      roiMisaligned = true;
    }
  }
  message = problems.join(" ");
  if (!autoFixProblems)
  {
    autoFixAvailable = !problems.isEmpty();
  }
  else if (!problems.isEmpty())
  {
    // The selector creates the node, and the slots connected to its signals store it in the
    // parameter node.
    if (roiMissing)
    {
      d->InputROIComboBox->addNode();
    }
    // The volume is taken out of its transform before the snap, so the box is aligned with the
    // grid where it finally lies. The else keeps the snap from running twice when the ROI is
    // misaligned as well.
    if (inputMisplaced)
    {
      input->SetAndObserveTransformNodeID(nullptr);
      vtkTarnelCropVolumeLogic::SnapROIToVoxelGrid(parameters);
    }
    else if (roiMisaligned)
    {
      vtkTarnelCropVolumeLogic::SnapROIToVoxelGrid(parameters);
    }
    // Comes after the input's repair so the output takes over the input's final parent. If the
    // input was just taken out of its transform, the ID is null and the output is left without a
    // parent too.
    if (outputMisplaced)
    {
      output->SetAndObserveTransformNodeID(input->GetTransformNodeID());
    }
  }
  // Reports the problems found on entry, so a repair run returns false even when it has solved
  // them.
  return problems.isEmpty();
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::updateWidgetFromKSDL()
{
  Q_D(qTarnelCropVolumeModuleWidget);
  if (!this->ksdlScene() || !d->CropButton)
  {
    return;
  }
  bool autoFixAvailable = false;
  QString message;
  const bool valid = this->checkInputs(autoFixAvailable, message, false);
  if (!valid || !d->ApplyError.isEmpty())
  {
    // Input problems take precedence over a failed Apply, and the Fix button appears just for
    // them. The text is escaped because it goes into an HTML span, where a "<" in an error message
    // would be read as markup.
    QString shown = valid ? d->ApplyError : message;
    d->InputErrorLabel->setText(QString("<span style = \"color:#FF0000;\">%1</span>").arg(shown.toHtmlEscaped()));
    d->InputErrorLabel->show();
    d->InputErrorFixButton->setVisible(!valid && autoFixAvailable);
  }
  else
  {
    d->InputErrorLabel->hide();
    d->InputErrorFixButton->hide();
  }

  // The controls show the node; their signals are blocked so that showing a
  // value never writes a rounded or clamped one back.
  QList<QObject*> controls = { d->InputVolumeComboBox, d->InputROIComboBox, d->OutputVolumeComboBox,
    d->InterpolationEnabledCheckBox, d->NNRadioButton, d->LinearRadioButton, d->WSRadioButton, d->BSRadioButton,
    d->IsotropicCheckbox, d->VisibilityButton, d->SpacingScalingSpinBox, d->FillValueSpinBox };
  // QSignalBlocker cannot be copied, so the list holds shared pointers to them. Clearing the list
  // destroys the blockers and restores the signals.
  QList<QSharedPointer<QSignalBlocker>> blockers;
  for (QObject* control : controls)
  {
    blockers << QSharedPointer<QSignalBlocker>(new QSignalBlocker(control));
  }

  vtkKSDLCropVolumeParametersNode* parameters = d->ParametersNode;
  if (parameters)
  {
    vtkKSDLVolumeNode* input = parameters->GetInputVolumeNode();
    vtkTarnelCropVolumeLogic* logic = d->logic(this);
    const bool reorienting = logic && logic->GetReorientTransformNode(parameters);
    // Depends on the inputs alone, so after a failed Apply the button stays enabled and the user
    // can try again.
    d->CropButton->setEnabled(valid);
    d->ROIFitPushButton->setEnabled(input != nullptr);
    d->ReorientInputVolumeGroupBox->setEnabled(input != nullptr);
    d->ReorientInputVolumeInitializeButton->setEnabled(!reorienting);
    d->ReorientInputVolumeApplyButton->setEnabled(reorienting);
    d->ReorientInputVolumeCancelButton->setEnabled(reorienting);
    const QList<QAction*> fitActions = { d->ROIFitAlignToVolumeAction, d->ROIFitAlignToWorldAction,
      d->ROIFitKeepOrientationAction };
    for (int i = 0; i < fitActions.size(); ++i)
    {
      // setChecked emits toggled but not triggered, the signal setFitROIMode depends on, so the
      // actions need no blocker.
      fitActions[i]->setChecked(parameters->GetFitROIMode() == i);
    }
    vtkKSDLMarkupsROINode* roi = parameters->GetROINode();
    d->InputVolumeComboBox->setCurrentNode(input);
    d->InputROIComboBox->setCurrentNode(roi);
    d->OutputVolumeComboBox->setCurrentNode(parameters->GetOutputVolumeNode());
    // The observed nodes follow the parameter node.
    this->qvtkReconnect(d->InputVolumeNode, input, vtkCommand::ModifiedEvent, this, SLOT(onInputsModified()));
    d->InputVolumeNode = input;
    this->qvtkReconnect(d->InputROINode, roi, vtkCommand::ModifiedEvent, this, SLOT(onInputsModified()));
    d->InputROINode = roi;
    d->VisibilityButton->setEnabled(roi != nullptr);

    const bool interpolated = !parameters->GetVoxelBased();
    d->InterpolationEnabledCheckBox->setChecked(interpolated);
    // These settings matter only when resampling. The fill value is not in the list and stays
    // editable in both modes.
    for (QWidget* widget : QList<QWidget*>{ d->IsotropicCheckbox, d->SpacingScalingSpinBox, d->NNRadioButton,
           d->LinearRadioButton, d->WSRadioButton, d->BSRadioButton })
    {
      widget->setEnabled(interpolated);
    }
    // An unknown mode leaves the buttons as they are.
    switch (parameters->GetInterpolationMode())
    {
      case vtkKSDLCropVolumeParametersNode::InterpolationNearestNeighbor: d->NNRadioButton->setChecked(true); break;
      case vtkKSDLCropVolumeParametersNode::InterpolationLinear: d->LinearRadioButton->setChecked(true); break;
      case vtkKSDLCropVolumeParametersNode::InterpolationWindowedSinc: d->WSRadioButton->setChecked(true); break;
      case vtkKSDLCropVolumeParametersNode::InterpolationBSpline: d->BSRadioButton->setChecked(true); break;
      default: break;
    }
    d->IsotropicCheckbox->setChecked(parameters->GetIsotropicSpacing());
    d->VisibilityButton->setChecked(roi && roi->GetDisplayVisibility());
    d->SpacingScalingSpinBox->setValue(parameters->GetSpacingScaling());
    d->FillValueSpinBox->setValue(parameters->GetFillValue());
  }
  else
  {
    // With no parameter node the panel shows neutral defaults and blocks cropping and fitting. The
    // values are display only, as blocked signals keep them from being written anywhere.
    d->InputVolumeComboBox->setCurrentNode(nullptr);
    d->InputROIComboBox->setCurrentNode(nullptr);
    d->OutputVolumeComboBox->setCurrentNode(nullptr);
    d->ReorientInputVolumeGroupBox->setEnabled(false);
    d->InterpolationEnabledCheckBox->setChecked(true);
    d->VisibilityButton->setChecked(true);
    d->IsotropicCheckbox->setChecked(false);
    d->SpacingScalingSpinBox->setValue(1.0);
    d->LinearRadioButton->setChecked(true);
    d->FillValueSpinBox->setValue(0.0);
    d->CropButton->setEnabled(false);
    d->ROIFitPushButton->setEnabled(false);
  }
  blockers.clear();
  this->updateVolumeInfo();
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::updateVolumeInfo()
{
  Q_D(qTarnelCropVolumeModuleWidget);
  // Skips the geometry computation while nobody can see it; this method runs on each refresh,
  // including those during a drag of the box.
  if (d->VolumeInformationCollapsibleButton->collapsed())
  {
    return;
  }
  vtkKSDLCropVolumeParametersNode* parameters = d->ParametersNode;
  vtkKSDLVolumeNode* input = parameters ? parameters->GetInputVolumeNode() : nullptr;
  // Zeros are shown when there is no input or it has no image data.
  double inputSpacing[3] = { 0.0, 0.0, 0.0 };
  double inputDimensions[3] = { 0.0, 0.0, 0.0 };
  if (input && input->GetImageData())
  {
    int dimensions[3];
    input->GetImageData()->GetDimensions(dimensions);
    for (int i = 0; i < 3; ++i)
    {
      inputDimensions[i] = dimensions[i];
    }
    input->GetSpacing(inputSpacing);
  }
  d->InputDimensionsWidget->setCoordinates(inputDimensions);
  d->InputSpacingWidget->setCoordinates(inputSpacing);

  // An inclusive range whose end lies one below its start is empty, so an extent left unchanged by
  // the calls below gives a size of 0 on each axis.
  int extent[6] = { 0, -1, 0, -1, 0, -1 };
  double spacing[3] = { 0.0, 0.0, 0.0 };
  if (parameters && input)
  {
    if (parameters->GetVoxelBased())
    {
      vtkTarnelCropVolumeLogic::GetVoxelBasedCropOutputExtent(parameters->GetROINode(), input, extent, false);
      // Copied voxels keep their size, so the input spacing holds for the cropped volume too.
      input->GetSpacing(spacing);
    }
    else
    {
      // Resampling can change the voxel size, so here the spacing comes out of the computation
      // together with the extent.
      vtkTarnelCropVolumeLogic::GetInterpolatedCropOutputGeometry(parameters->GetROINode(), input,
        parameters->GetIsotropicSpacing(), parameters->GetSpacingScaling(), extent, spacing);
    }
  }
  double dimensions[3];
  for (int i = 0; i < 3; ++i)
  {
    // Both ends of an extent are included: 10 to 59 gives 50 voxels, and the empty 0 to -1 gives
    // 0. The max keeps a range that is further reversed, such as 5 to 0, from showing a negative
    // size.
    dimensions[i] = std::max(0, extent[2 * i + 1] - extent[2 * i] + 1);
  }
  d->CroppedDimensionsWidget->setCoordinates(dimensions);
  d->CroppedSpacingWidget->setCoordinates(spacing);
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::onApply()
{
  Q_D(qTarnelCropVolumeModuleWidget);
  vtkKSDLCropVolumeParametersNode* parameters = d->ParametersNode;
  vtkTarnelCropVolumeLogic* logic = d->logic(this);
  // The logic is tested as well as the nodes, since it is used below both to crop and to read the
  // error text.
  if (!parameters || !parameters->GetInputVolumeNode() || !parameters->GetROINode() || !logic)
  {
    qWarning() << Q_FUNC_INFO << ": invalid inputs";
    return;
  }
  // Must be matched by the restore below, so a return added in between would leave the busy cursor
  // on.
  QApplication::setOverrideCursor(Qt::BusyCursor);
  // Remembered because Apply may set a new output on the parameter node; comparing the two
  // pointers afterwards shows whether it did.
  vtkKSDLNode* previousOutput = parameters->GetOutputVolumeNode();
  const int result = logic->Apply(parameters);
  vtkKSDLNode* output = parameters->GetOutputVolumeNode();
  // Only a newly created output becomes the active volume. When the user had chosen an existing
  // output, the views keep what they show.
  if (result == 0 && output && output != previousOutput)
  {
    vtkKSDLApplicationLogic* appLogic = this->module() ? this->module()->appLogic() : nullptr;
    if (appLogic && appLogic->GetSelectionNode())
    {
      appLogic->GetSelectionNode()->SetActiveVolumeID(output->GetID());
      appLogic->PropagateVolumeSelection(1);
    }
  }
  QApplication::restoreOverrideCursor();
  // A failure is shown with the input problems, until the next change.
  d->ApplyError =
    result == 0 ? QString() : tr("Cropping failed: %1").arg(QString::fromStdString(logic->GetLastErrorMessage()));
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelCropVolumeModuleWidget::onInputsModified()
{
  Q_D(qTarnelCropVolumeModuleWidget);
  // A changed setting, volume or box makes the last failure out of date, so the message goes
  // before the panel is redrawn.
  d->ApplyError.clear();
  this->updateWidgetFromKSDL();
}
