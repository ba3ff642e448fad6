/*
 * Keeps a slice view's controller bar and its popup in step with a slice logic, its slice and
 * composite nodes, and the volume and segmentation display nodes. A new logic, slice node or scene
 * ends in onSliceLogicModifiedEvent(), which compares the logic's nodes with the ones held here
 * and refreshes what differs. Modified events refresh the widgets with most signals blocked, while
 * the selection slots carry the user's choice back to the nodes. The popup widgets do not exist
 * from the start: PopupUiBuilt guards the refresh methods that need them, and the bar is updated
 * regardless.
 */
#include "qKSDLSliceControllerWidget_p.h"

#include "qKSDLSliderWidget.h"

#include <ctkDoubleSlider.h>
#include <ctkDoubleSpinBox.h>
#include <ctkDynamicSpacer.h>
#include <ctkPopupWidget.h>
#include <ctkSignalMapper.h>
#include <ctkSliderWidget.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceDisplayNode.h>
#include <vtkKSDLSliceLayerLogic.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLUnitNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkAlgorithmOutput.h>
#include <vtkCollection.h>
#include <vtkMatrix4x4.h>
#include <vtkSegmentation.h>
#include <vtkStringArray.h>

#include <QActionGroup>
#include <QButtonGroup>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// An unset layer ID is a null pointer in the composite node; here it becomes an empty string,
// which the node selectors receive as "no node".
QString nodeID(const char* id)
{
  return QString::fromUtf8(id ? id : "");
}
} // namespace

//-----------------------------------------------------------------------------
qKSDLSliceControllerWidgetPrivate::qKSDLSliceControllerWidgetPrivate(qKSDLSliceControllerWidget& object)
  : Superclass(object)
{
}

//-----------------------------------------------------------------------------
qKSDLSliceControllerWidgetPrivate::~qKSDLSliceControllerWidgetPrivate() = default;

//-----------------------------------------------------------------------------
vtkKSDLApplicationLogic* qKSDLSliceControllerWidgetPrivate::applicationLogic()
{
  // init() reads this once for the slice logic it creates, so an application logic registered in
  // the factory afterwards is not passed on by init().
  return vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->GetKSDLApplicationLogic();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::init()
{
  // The order matters. The base init() comes first because BarLayout is used below without being
  // created here. The slice logic comes last because setting it refreshes the bar at once, and
  // that refresh writes to SliceOffsetSlider.
  Q_Q(qKSDLSliceControllerWidget);
  this->Superclass::init();

  // The bar's own action: the popup's are made with the popup.
  this->actionFit_to_window =
    new QAction(QIcon(":/Icons/SlicesFitToWindow.png"), qKSDLSliceControllerWidget::tr("Fit to window"), q);
  this->actionFit_to_window->setObjectName("actionFit_to_window");
  this->actionFit_to_window->setToolTip(qKSDLSliceControllerWidget::tr(
    "Reset field of view. Adjusts the slice view's "
    "field of view to match the extent of lowest volume layer (background, then foreground, then label)."));
  QObject::connect(this->actionFit_to_window, SIGNAL(triggered()), q, SLOT(fitSliceToBackground()));

  this->FitToWindowToolButton = new QToolButton(q);
  this->FitToWindowToolButton->setObjectName("FitToWindowToolButton");
  this->FitToWindowToolButton->setAutoRaise(true);
  this->FitToWindowToolButton->setDefaultAction(this->actionFit_to_window);
  // The index counts from zero, so the button goes behind the first two items that the bar already
  // holds. The spacer and the slider are appended after it.
  this->BarLayout->insertWidget(2, this->FitToWindowToolButton);

  this->BarSpacer = new ctkDynamicSpacer(q);
  this->BarSpacer->setObjectName("BarSpacer");
  this->BarSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Active and inactive policies are equal, so the spacer expands in either state.
  // updateSliceOffsetSliderVisibility() switches it by showing and hiding it instead.
  this->BarSpacer->setActiveSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
  this->BarSpacer->setInactiveSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
  this->BarLayout->addWidget(this->BarSpacer);

  this->SliceOffsetSlider = new qKSDLSliderWidget(q);
  this->SliceOffsetSlider->setObjectName("SliceOffsetSlider");
  // The same "length" quantity is looked up by lengthDisplayCoefficient() and
  // updateWidgetFromUnitNode(), so the slider and the popup's thickness box follow one unit. A
  // different name here would let them drift apart.
  this->SliceOffsetSlider->setQuantity("length");
  this->SliceOffsetSlider->setUnitAwareProperties(
    qKSDLSliderWidget::Suffix | qKSDLSliderWidget::Precision | qKSDLSliderWidget::Scaling);
  // With tracking off, a drag reports its steps through valueIsChanging() and the final value
  // through valueChanged() on release. The two connections below rely on this to tell tracking
  // from setting.
  this->SliceOffsetSlider->setTracking(false);
  this->SliceOffsetSlider->setToolTip(qKSDLSliceControllerWidget::tr("Slice distance from RAS origin"));
  // A provisional range for a slider that is still disabled. The slider is handed to
  // SliceOffsetRange.update() each time the slice logic reports a change.
  this->SliceOffsetSlider->setRange(-1.0, 1.0);
  this->SliceOffsetSlider->setEnabled(false);
  ctkDoubleSpinBox* spinBox = this->SliceOffsetSlider->spinBox();
  spinBox->setDecimalsOption(ctkDoubleSpinBox::DecimalsOptions(67));
  spinBox->setStyleSheet("color: black; background-color: transparent;");
  spinBox->setFrame(false);
  if (spinBox->spinBox())
  {
    spinBox->spinBox()->setButtonSymbols(QAbstractSpinBox::NoButtons);
  }
  // Fit the spin box font to the bar's height once.
  if (this->SliceOffsetSlider->layout())
  {
    const double lineHeight = spinBox->fontMetrics().lineSpacing();
    // The font is only ever shrunk. With a size hint of 22 and a line spacing of 25 the ratio is
    // (22 - 2) / 25 = 0.8, so a 10 point font becomes 8 points. With a spacing of 16 the ratio is
    // 1.25 and the font stays. A line spacing of zero gives 1.0, which avoids the division and
    // also changes nothing.
    const double ratio =
      lineHeight > 0 ? (this->SliceOffsetSlider->layout()->sizeHint().height() - 2) / lineHeight : 1.0;
    if (ratio < 1.0)
    {
      QFont font = spinBox->font();
      font.setPointSizeF(font.pointSizeF() * ratio);
      spinBox->setFont(font);
    }
  }
  // Queued, so the slot runs from the event loop after the slider has finished its own handling,
  // with the value copied when the signal was sent. A direct connection would change the slice,
  // and with it possibly this slider, in the middle of the slider's update.
  QObject::connect(this->SliceOffsetSlider, SIGNAL(valueChanged(double)), q, SLOT(setSliceOffsetValue(double)),
    Qt::QueuedConnection);
  QObject::connect(this->SliceOffsetSlider, SIGNAL(valueIsChanging(double)), q, SLOT(trackSliceOffsetValue(double)),
    Qt::QueuedConnection);
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->SliceOffsetSlider,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  this->BarLayout->addWidget(this->SliceOffsetSlider, 1);
  this->updateSliceOffsetSliderVisibility();

  // This local reference ends with init(), so the logic lives on only through what setSliceLogic()
  // keeps. The application logic is set first, so it is in place when the node refresh runs.
  vtkNew<vtkKSDLSliceLogic> logic;
  logic->SetKSDLApplicationLogic(applicationLogic());
  q->setSliceLogic(logic);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setColor(QColor barColor)
{
  this->Superclass::setColor(barColor);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setSelectorsBlocked(bool blocked)
{
  // The selectors belong to the popup and are not there to block before it is built. The calls do
  // not nest: passing false unblocks the three boxes even if an outer caller had blocked them too,
  // so keep each blocked stretch short.
  if (!this->PopupUiBuilt)
  {
    return;
  }
  this->LabelMapComboBox->blockSignals(blocked);
  this->ForegroundComboBox->blockSignals(blocked);
  this->BackgroundComboBox->blockSignals(blocked);
}

//-----------------------------------------------------------------------------
vtkCollection* qKSDLSliceControllerWidgetPrivate::saveNodesForUndo(const QString& className)
{
  // Returns null without a scene, so the caller has to check the result. The undo state is saved
  // before the collection is handed out, which puts it ahead of whatever the caller then changes
  // in the nodes. A collection that is empty but not null still saves a state.
  Q_Q(qKSDLSliceControllerWidget);
  vtkKSDLScene* scene = q->ksdlScene();
  if (!scene)
  {
    return nullptr;
  }
  vtkCollection* nodes = scene->GetNodesByClass(className.toUtf8().constData());
  if (nodes)
  {
    scene->SaveStateForUndo();
  }
  return nodes;
}

//-----------------------------------------------------------------------------

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateSliceOrientationSelector(vtkKSDLSliceNode* sliceNode, QComboBox* box)
{
  if (!sliceNode || !box)
  {
    return;
  }
  // Clearing and refilling the box moves its current index several times. Blocked signals keep
  // these moves from being taken for an orientation chosen by the user.
  const QSignalBlocker blocker(box);
  box->clear();
  vtkNew<vtkStringArray> names;
  sliceNode->GetSliceOrientationPresetNames(names);
  for (vtkIdType i = 0; i < names->GetNumberOfValues(); ++i)
  {
    box->addItem(QString::fromStdString(names->GetValue(i)));
  }
  const QString current = QString::fromUtf8(sliceNode->GetOrientation() ? sliceNode->GetOrientation() : "");
  // "Reformat" is appended only while the node is in that state. It describes an orientation that
  // matches no preset, so it is shown when current but not offered otherwise.
  if (current == "Reformat")
  {
    box->addItem("Reformat");
  }
  // findText() gives -1 when the node's orientation is not in the list, and index -1 leaves the
  // box with no selection rather than with a wrong one. The match is exact and case sensitive, so
  // "axial" does not select "Axial".
  box->setCurrentIndex(box->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::onSliceLogicModifiedEvent()
{
  // The meeting point of the binding code: setSliceLogic(), setKSDLSliceNode(), setKSDLScene() and
  // the logic's own modified event lead here. It can run several times for one change, which is
  // why each part compares before it acts. Without a logic the nodes and the connection count as
  // null and the widget is disabled.
  Q_Q(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* sliceNode = this->SliceLogic ? this->SliceLogic->GetSliceNode() : nullptr;
  if (sliceNode != q->ksdlViewNode())
  {
    q->setKSDLViewNode(sliceNode);
  }
  q->setEnabled(sliceNode != nullptr);

  vtkKSDLSliceCompositeNode* compositeNode = this->SliceLogic ? this->SliceLogic->GetSliceCompositeNode() : nullptr;
  if (compositeNode != this->KSDLSliceCompositeNode)
  {
    // The old node is needed to drop its observer, so the reconnect has to come before the member
    // is overwritten. The refresh comes after the assignment because it reads the member. When the
    // composite node becomes null there is no refresh, and the layer widgets keep what they last
    // showed.
    this->qvtkReconnect(this->KSDLSliceCompositeNode, compositeNode, vtkCommand::ModifiedEvent, this,
      SLOT(updateWidgetFromKSDLSliceCompositeNode()));
    this->KSDLSliceCompositeNode = compositeNode;
    if (compositeNode)
    {
      this->updateWidgetFromKSDLSliceCompositeNode();
    }
  }

  vtkAlgorithmOutput* connection = this->SliceLogic ? this->SliceLogic->GetImageDataConnection() : nullptr;
  // The signal goes out only when the connection really differs, including a change to or from
  // null, so receivers are not made to rewire their pipeline on each modified event.
  if (connection != this->ImageDataConnection)
  {
    this->ImageDataConnection = connection;
    emit q->imageDataConnectionChanged(connection);
  }
  // Runs on each event, not just when a node was replaced, because a modified logic can keep its
  // nodes and still need another offset range.
  this->updateSliceOffsetRange();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateSliceOffsetRange()
{
  Q_Q(qKSDLSliceControllerWidget);
  // The range helper works on the slider directly and passes the resolution back through the
  // callback, so it goes through the public setter like a value set by a caller. A true result
  // leads to a render request.
  if (this->SliceOffsetRange.update(this->SliceLogic, this->SliceOffsetSlider,
        [q](double resolution) { q->setSliceOffsetResolution(resolution); }))
  {
    emit q->renderRequested();
  }
}

//-----------------------------------------------------------------------------
double qKSDLSliceControllerWidgetPrivate::lengthDisplayCoefficient() const
{
  Q_Q(const qKSDLSliceControllerWidget);
  vtkKSDLUnitNode* unit = vtkKSDLSelectionNode::GetUnitNodeInScene(q->ksdlScene(), "length");
  // Without a length unit in the scene the factor is 1.0, which leaves a length multiplied by it
  // unchanged.
  return unit ? unit->GetDisplayCoefficient() : 1.0;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setAndObserveSelectionNode()
{
  Q_Q(qKSDLSliceControllerWidget);
  // Looked up in the widget's current scene, so setKSDLScene() may call this only after its base
  // class has taken the new scene. Earlier, the search would return the old scene's selection
  // node.
  vtkKSDLSelectionNode* selection = vtkKSDLSelectionNode::GetSelectionNodeInScene(q->ksdlScene());
  this->qvtkReconnect(this->SelectionNode, selection, vtkKSDLSelectionNode::UnitModifiedEvent, this,
    SLOT(updateWidgetFromUnitNode()));
  this->SelectionNode = selection;
  // Connecting sends no event by itself, and the new scene may use another unit, so the widgets
  // are refreshed once by hand.
  this->updateWidgetFromUnitNode();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateWidgetFromUnitNode()
{
  Q_Q(qKSDLSliceControllerWidget);
  // The stored value has not changed, but it is applied again so that the setter can take the new
  // unit into account. It stands before the early return so that this also happens while the popup
  // is not built or there is no selection node.
  q->setSliceOffsetResolution(this->SliceOffsetResolution);
  vtkKSDLScene* scene = q->ksdlScene();
  if (!this->SelectionNode || !scene || !this->PopupUiBuilt)
  {
    return;
  }
  if (vtkKSDLUnitNode* unit = this->SelectionNode->GetUnitNode("length"))
  {
    // A unit without a suffix clears the text, so the suffix of the previous unit does not stay
    // behind.
    this->SlabReconstructionThicknessSpinBox->setSuffix(QString::fromUtf8(unit->GetSuffix() ? unit->GetSuffix() : ""));
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateWidgetFromKSDLSliceNode()
{
  // Works in two parts: the bar items are refreshed for each slice node, the popup items only once
  // they exist. Without a slice node the widgets keep their last state, and
  // onSliceLogicModifiedEvent() disables the widget as a whole.
  Q_Q(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* sliceNode = q->ksdlSliceNode();
  if (!sliceNode)
  {
    return;
  }
  // Bar items
  double color[3] = { 0.0, 0.0, 0.0 };
  sliceNode->GetLayoutColor(color);
  // Expects layout color components from 0 to 1, the range that fromRgbF() takes.
  this->setColor(QColor::fromRgbF(color[0], color[1], color[2]));
  this->ViewLabel->setText(QString::fromUtf8(sliceNode->GetLayoutLabel() ? sliceNode->GetLayoutLabel() : ""));
  vtkMatrix4x4* sliceToRAS = sliceNode->GetSliceToRAS();
  // The third column of the slice-to-RAS matrix is the slice normal, the direction in which the
  // offset moves the slice. With a column of (0, 0, 1), for example, a growing offset moves toward
  // superior. The labels for both ends are derived from it, so they also follow a rotated slice.
  const double normal[3] = { sliceToRAS->GetElement(0, 2), sliceToRAS->GetElement(1, 2), sliceToRAS->GetElement(2, 2) };
  const QString positive = QString::fromStdString(vtkKSDLSliceNode::GetDirectionLabel(normal, true, 1.0));
  const QString negative = QString::fromStdString(vtkKSDLSliceNode::GetDirectionLabel(normal, false, 1.0));
  this->SliceOffsetSlider->setToolTip(QString("%1 <-----> %2").arg(negative, positive));
  // The prefix names the direction of growing offsets, the same label that the tool tip puts on
  // its right end.
  this->SliceOffsetSlider->setPrefix(QString("%1: ").arg(positive));
  // Node changes that arrive before the popup is built stop here, so building the popup has to be
  // followed by a refresh of its widgets.
  if (!this->PopupUiBuilt)
  {
    return;
  }
  updateSliceOrientationSelector(sliceNode, this->SliceOrientationSelector);

  // View options; the actions and spin boxes send nothing back while they
  // follow the node.
  {
    const QSignalBlocker blocker(this->actionShow_in_3D);
    this->actionShow_in_3D->setChecked(sliceNode->GetSliceVisible() != 0);
  }
  {
    const QSignalBlocker blocker(this->actionLockNormalToCamera);
    this->actionLockNormalToCamera->setChecked(sliceNode->GetWidgetNormalLockedToCamera() != 0);
  }
  {
    const QSignalBlocker blocker(this->actionLabelMapOutline);
    const bool outline = sliceNode->GetUseLabelOutline() != 0;
    this->actionLabelMapOutline->setChecked(outline);
    // The text names what a click will do, so it is the opposite of the current state: with
    // outlines on it reads "Hide". The reformat widget's action below follows the same pattern.
    this->actionLabelMapOutline->setText(outline ? tr("Hide label volume outlines") : tr("Show label volume outlines"));
  }
  {
    const QSignalBlocker blocker(this->actionShow_reformat_widget);
    const bool visible = sliceNode->GetWidgetVisible() != 0;
    this->actionShow_reformat_widget->setChecked(visible);
    this->actionShow_reformat_widget->setText(visible ? tr("Hide reformat widget") : tr("Show reformat widget"));
  }
  // Thick slab
  const bool slab = sliceNode->GetSlabReconstructionEnabled();
  {
    const QSignalBlocker blocker(this->actionEnable_slab_reconstruction_widget);
    this->actionEnable_slab_reconstruction_widget->setChecked(slab);
  }
  {
    // Interactivity is stored in the slice display node, not in the slice node. Without a logic or
    // a display node the action is shown unchecked.
    vtkKSDLSliceDisplayNode* display = this->SliceLogic ? this->SliceLogic->GetSliceDisplayNode() : nullptr;
    const QSignalBlocker blocker(this->actionSlabReconstructionInteractive);
    this->actionSlabReconstructionInteractive->setEnabled(slab);
    this->actionSlabReconstructionInteractive->setChecked(display && display->GetIntersectingThickSlabInteractive());
  }
  // The slab controls are disabled while reconstruction is off, but their values are still
  // updated, so they are already right when the slab is switched on.
  this->SlabThicknessMenu->setEnabled(slab);
  this->SlabReconstructionThicknessSpinBox->setEnabled(slab);
  {
    const QSignalBlocker blocker(this->SlabReconstructionThicknessSpinBox);
    this->SlabReconstructionThicknessSpinBox->setValue(sliceNode->GetSlabReconstructionThickness());
  }
  this->SlabReconstructionTypesGroup->setEnabled(slab);
  // Spacing and field of view
  const bool automatic = sliceNode->GetSliceSpacingMode() == vtkKSDLSliceNode::AutomaticSliceSpacingMode;
  this->SliceSpacingButton->setIcon(
    QIcon(automatic ? ":/Icons/TarnelAutomaticSliceSpacing.png" : ":/Icons/TarnelManualSliceSpacing.png"));
  {
    const QSignalBlocker blocker(this->actionSliceSpacingModeAutomatic);
    this->actionSliceSpacingModeAutomatic->setChecked(automatic);
  }
  {
    const QSignalBlocker blocker(this->SliceSpacingSpinBox);
    // Only the third component, the spacing from slice to slice, has a control here. The first two
    // are left out.
    this->SliceSpacingSpinBox->setValue(sliceNode->GetPrescribedSliceSpacing()[2]);
  }
  {
    const QSignalBlocker blocker(this->SliceFOVSpinBox);
    const double* fov = sliceNode->GetFieldOfView();
    // One number stands for both in-plane extents, and the smaller is shown: a field of view of
    // 300 by 200 appears as 200. The third component does not take part.
    this->SliceFOVSpinBox->setValue(std::min(fov[0], fov[1]));
  }
  // Slice model
  const int mode = sliceNode->GetSliceResolutionMode();
  // Each action is compared on its own, so a mode outside these four checks none of them. Signals
  // are live here, but setChecked() emits toggled() and not triggered(), so a slot connected to
  // triggered() does not run.
  this->actionSliceModelModeVolumes->setChecked(mode == vtkKSDLSliceNode::SliceResolutionMatchVolumes);
  this->actionSliceModelMode2D->setChecked(mode == vtkKSDLSliceNode::SliceResolutionMatch2DView);
  this->actionSliceModelMode2D_Volumes->setChecked(mode == vtkKSDLSliceNode::SliceFOVMatch2DViewSpacingMatchVolumes);
  this->actionSliceModelModeVolumes_2D->setChecked(mode == vtkKSDLSliceNode::SliceFOVMatchVolumesSpacingMatch2DView);
  // Extents and origins are doubles while dimensions are integers; holding them all as double lets
  // one loop serve the six boxes. The integers survive the round trip because a double represents
  // each int exactly.
  const QList<QPair<QAbstractSpinBox*, double>> modelValues = { { this->SliceModelFOVXSpinBox,
                                                                  sliceNode->GetUVWExtents()[0] },
    { this->SliceModelFOVYSpinBox, sliceNode->GetUVWExtents()[1] },
    { this->SliceModelDimensionXSpinBox, double(sliceNode->GetUVWDimensions()[0]) },
    { this->SliceModelDimensionYSpinBox, double(sliceNode->GetUVWDimensions()[1]) },
    { this->SliceModelOriginXSpinBox, sliceNode->GetUVWOrigin()[0] },
    { this->SliceModelOriginYSpinBox, sliceNode->GetUVWOrigin()[1] } };
  for (const auto& value : modelValues)
  {
    const QSignalBlocker blocker(value.first);
    // QAbstractSpinBox has no setValue(), so the concrete type has to be found first. The blocker
    // above ends with each pass and covers just the box being set.
    if (auto* doubleBox = qobject_cast<QDoubleSpinBox*>(value.first))
    {
      doubleBox->setValue(value.second);
    }
    else if (auto* intBox = qobject_cast<QSpinBox*>(value.first))
    {
      intBox->setValue(static_cast<int>(value.second));
    }
  }
  {
    const QSignalBlocker blocker(this->actionSliceEdgeVisibility3D);
    this->actionSliceEdgeVisibility3D->setChecked(sliceNode->GetSliceEdgeVisibility3D());
  }
  // Value menus
  checkMappedAction(this->OrientationMarkerTypesMapper, sliceNode->GetOrientationMarkerType());
  checkMappedAction(this->OrientationMarkerSizesMapper, sliceNode->GetOrientationMarkerSize());
  checkMappedAction(this->RulerTypesMapper, sliceNode->GetRulerType());
  checkMappedAction(this->RulerColorMapper, sliceNode->GetRulerColor());
  checkMappedAction(this->SlabReconstructionTypesMapper, sliceNode->GetSlabReconstructionType());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateWidgetFromKSDLSliceCompositeNode()
{
  Q_Q(qKSDLSliceControllerWidget);
  vtkKSDLScene* scene = q->ksdlScene();
  // Nodes may be half loaded during a batch, so layer IDs could point to volumes that are not
  // there yet. The refresh skipped here is made up for by updateFromKSDLScene(), which runs on the
  // scene's end-of-batch event.
  if (!scene || scene->IsBatchProcessing() || !this->KSDLSliceCompositeNode || !this->PopupUiBuilt)
  {
    return;
  }
  vtkKSDLSliceCompositeNode* node = this->KSDLSliceCompositeNode;

  // Link button
  const bool linked = node->GetLinkedControl() != 0;
  const bool hotLinked = node->GetHotLinkedControl() != 0;
  this->SliceLinkButton->setChecked(linked);
  {
    const QSignalBlocker blocker(this->actionHotLinked);
    this->actionHotLinked->setChecked(hotLinked);
  }
  // Hot linking shows only on top of linking: linked and hot gives the hot icon, linked alone the
  // plain one. A node that is hot but not linked still shows the "off" icon.
  this->SliceLinkButton->setIcon(
    QIcon(linked ? (hotLinked ? ":Icons/HotLinkOn.png" : ":Icons/LinkOn.png") : ":Icons/LinkOff.png"));

  // Layer selectors, without selecting anything back into the node
  this->setSelectorsBlocked(true);
  this->ForegroundComboBox->setCurrentNodeID(nodeID(node->GetForegroundVolumeID()));
  this->setSelectorsBlocked(false);
  // The blocked selector did not report its new node, so the display node to observe is switched
  // here by hand. Left out, the interpolation action would keep following the previous volume. The
  // background is handled the same way below.
  this->updateFromForegroundVolumeNode(scene->GetNodeByID(node->GetForegroundVolumeID()));
  this->setSelectorsBlocked(true);
  this->BackgroundComboBox->setCurrentNodeID(nodeID(node->GetBackgroundVolumeID()));
  this->setSelectorsBlocked(false);
  this->updateFromBackgroundVolumeNode(scene->GetNodeByID(node->GetBackgroundVolumeID()));
  this->setSelectorsBlocked(true);
  // The label layer has no interpolation action, so no display node has to be followed for it.
  this->LabelMapComboBox->setCurrentNodeID(nodeID(node->GetLabelVolumeID()));
  this->setSelectorsBlocked(false);
  // The selectors' enabling connections did not run while blocked.
  this->LabelMapIconLabel->setEnabled(this->LabelMapComboBox->currentNode() != nullptr);
  this->ForegroundIconLabel->setEnabled(this->ForegroundComboBox->currentNode() != nullptr);
  this->ForegroundOpacitySlider->spinBox()->setEnabled(this->ForegroundComboBox->currentNode() != nullptr);
  this->BackgroundIconLabel->setEnabled(this->BackgroundComboBox->currentNode() != nullptr);

  // Opacities, with live signals: a changed value is written back through
  // the opacity slots (undo state, visibility action, remembered opacity).
  this->LabelMapOpacitySlider->setValue(node->GetLabelOpacity());
  this->ForegroundOpacitySlider->setValue(node->GetForegroundOpacity());

  const int mode = node->GetCompositing();
  const QList<QAction*> compositing = { this->actionCompositingAlpha_blend, this->actionCompositingReverse_alpha_blend,
    this->actionCompositingAdd, this->actionCompositingSubtract };
  // The compositing value is used as an index, so the list order has to match the node's values: 0
  // alpha blend, 1 reverse alpha blend, 2 add, 3 subtract. A value outside 0 to 3 leaves the
  // checked action as it is.
  if (mode >= 0 && mode < compositing.size())
  {
    compositing[mode]->setChecked(true);
  }
  this->actionClipToBackground->setChecked(node->GetClipToBackgroundVolume());
  this->enableLayerWidgets();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::enableLayerWidgets()
{
  if (!this->PopupUiBuilt)
  {
    return;
  }
  vtkKSDLSliceCompositeNode* node = this->KSDLSliceCompositeNode;
  // A layer counts as present when its ID is neither null nor empty. The selectors are not asked,
  // so the result is right even while they lag behind the node.
  const bool fg = node && node->GetForegroundVolumeID() && *node->GetForegroundVolumeID();
  const bool bg = node && node->GetBackgroundVolumeID() && *node->GetBackgroundVolumeID();
  const bool lm = node && node->GetLabelVolumeID() && *node->GetLabelVolumeID();
  // Fading a layer needs another one to blend with. A foreground alone gives a count of 1, and its
  // opacity and visibility stay disabled; with a background added the count is 2 and they are
  // enabled.
  const bool two = (int(fg) + int(bg) + int(lm)) >= 2;
  // Disabled whatever the layers are. The background gets only its interpolation action from this
  // method.
  this->actionBackgroundVisibility->setEnabled(false);
  this->BackgroundOpacitySlider->setEnabled(false);
  this->actionForegroundVisibility->setEnabled(fg && two);
  this->ForegroundOpacitySlider->setEnabled(fg && two);
  this->actionLabelMapVisibility->setEnabled(lm && two);
  this->LabelMapOpacitySlider->setEnabled(lm && two);
  // Outline and interpolation act on one layer by itself, so the layer's presence is enough and
  // the count does not matter. A label map alone can be outlined but not faded.
  this->actionLabelMapOutline->setEnabled(lm);
  this->actionBackgroundInterpolation->setEnabled(bg);
  this->actionForegroundInterpolation->setEnabled(fg);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateFromKSDLScene()
{
  // Connected to the end of a scene's batch processing. It catches up on the composite node
  // changes that were skipped while the batch ran, and shows or hides the segmentation controls to
  // suit the nodes now in the scene.
  Q_Q(qKSDLSliceControllerWidget);
  this->updateWidgetFromKSDLSliceCompositeNode();
  q->updateSegmentationControlsVisibility();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::onForegroundLayerNodeSelected(vtkKSDLNode* node)
{
  if (!this->SliceLogic || !this->KSDLSliceCompositeNode)
  {
    return;
  }
  // The flag tells the logic which property is being changed, so it has to name the one that is
  // set before the matching end call. A different flag would announce a change to another layer.
  this->SliceLogic->StartSliceCompositeNodeInteraction(vtkKSDLSliceCompositeNode::ForegroundVolumeFlag);
  // Selecting no node clears the layer by setting a null ID.
  this->KSDLSliceCompositeNode->SetForegroundVolumeID(node ? node->GetID() : nullptr);
  this->SliceLogic->EndSliceCompositeNodeInteraction();
  // Setting the ID can already have refreshed the widgets through the node's modified event, but
  // not if the ID was the same or a batch is running. The two calls here bring the controls and
  // the observed display node up to date in those cases too.
  this->enableLayerWidgets();
  this->updateFromForegroundVolumeNode(node);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::onBackgroundLayerNodeSelected(vtkKSDLNode* node)
{
  if (!this->SliceLogic || !this->KSDLSliceCompositeNode)
  {
    return;
  }
  // Follows the same steps as the foreground slot, with its own flag. The start and end calls have
  // to stay paired, so nothing between them should return early.
  this->SliceLogic->StartSliceCompositeNodeInteraction(vtkKSDLSliceCompositeNode::BackgroundVolumeFlag);
  this->KSDLSliceCompositeNode->SetBackgroundVolumeID(node ? node->GetID() : nullptr);
  this->SliceLogic->EndSliceCompositeNodeInteraction();
  this->enableLayerWidgets();
  this->updateFromBackgroundVolumeNode(node);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::onLabelMapNodeSelected(vtkKSDLNode* node)
{
  if (!this->SliceLogic || !this->KSDLSliceCompositeNode)
  {
    return;
  }
  this->SliceLogic->StartSliceCompositeNodeInteraction(vtkKSDLSliceCompositeNode::LabelVolumeFlag);
  this->KSDLSliceCompositeNode->SetLabelVolumeID(node ? node->GetID() : nullptr);
  this->SliceLogic->EndSliceCompositeNodeInteraction();
  // There is no display node to follow for labels, so enabling the controls is the last step,
  // unlike in the other two slots.
  this->enableLayerWidgets();
}

namespace
{
// Gives null for a null object, for a node that is no volume and for a volume whose display node
// is not a scalar one. Callers can pass the result of a scene lookup without checking it first.
vtkKSDLScalarVolumeDisplayNode* scalarDisplayNode(vtkObject* object)
{
  auto* volume = vtkKSDLVolumeNode::SafeDownCast(object);
  return volume ? vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode()) : nullptr;
}

// With no scalar display node the check mark stays as it was. The action is blocked because it is
// following the display node here, and a signal would send the same value back as if the user had
// clicked.
void showInterpolation(QAction* action, vtkObject* object)
{
  if (auto* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(object))
  {
    const QSignalBlocker blocker(action);
    action->setChecked(display->GetInterpolate() != 0);
  }
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateFromForegroundVolumeNode(vtkObject* node)
{
  vtkKSDLScalarVolumeDisplayNode* display = scalarDisplayNode(node);
  // The old display node is passed along to drop its observer, so the member may be overwritten
  // only afterwards. A null display leaves nothing observed, which also ends updates from a volume
  // that was just deselected.
  this->qvtkReconnect(this->ForegroundDisplayNode, display, vtkCommand::ModifiedEvent, this,
    SLOT(updateFromForegroundDisplayNode(vtkObject*)));
  this->ForegroundDisplayNode = display;
  // A new observer reports only later changes, so the present state of the display node is shown
  // now.
  this->updateFromForegroundDisplayNode(display);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateFromBackgroundVolumeNode(vtkObject* node)
{
  vtkKSDLScalarVolumeDisplayNode* display = scalarDisplayNode(node);
  // Foreground and background keep separate members and slots. If one volume is chosen for both
  // layers, its display node is observed twice and each slot updates its own action.
  this->qvtkReconnect(this->BackgroundDisplayNode, display, vtkCommand::ModifiedEvent, this,
    SLOT(updateFromBackgroundDisplayNode(vtkObject*)));
  this->BackgroundDisplayNode = display;
  this->updateFromBackgroundDisplayNode(display);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateFromForegroundDisplayNode(vtkObject* node)
{
  // Reached both directly, with a display node that may be null, and from the modified event with
  // the observed node as argument. showInterpolation() copes with either, so no member has to be
  // read here.
  showInterpolation(this->actionForegroundInterpolation, node);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateFromBackgroundDisplayNode(vtkObject* node)
{
  showInterpolation(this->actionBackgroundInterpolation, node);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateSliceOffsetSliderVisibility()
{
  // The spin box always stays; the spacer takes the room of a hidden bar.
  this->SliceOffsetSlider->slider()->setVisible(this->ShowSliceOffsetSlider);
  // Exactly one of the two is meant to show at a time, so the bar keeps its width and the other
  // items do not move when the slider part is hidden.
  this->BarSpacer->setVisible(!this->ShowSliceOffsetSlider);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::onMoreButtonToggled(bool expanded)
{
  Q_Q(qKSDLSliceControllerWidget);
  // These widgets are part of the popup and are used without a check, so it must have been built
  // before this slot runs. The foreground slider's spin box is listed by itself in addition to the
  // slider that contains it.
  const QList<QWidget*> widgets = { this->ShowReformatWidgetToolButton, this->SliceCompositeButton,
    this->SliceSpacingButton, this->SliceRotateToVolumePlaneButton, this->OrientationMarkerButton, this->RulerButton,
    this->EnableSlabReconstructionButton, this->SegmentationIconLabel, this->SegmentationVisibilityButton,
    this->SegmentationOpacitySlider, this->SegmentationOutlineButton, this->SegmentSelectorWidget,
    this->LabelMapIconLabel, this->LabelMapVisibilityButton, this->LabelMapOpacitySlider, this->LabelMapOutlineButton,
    this->LabelMapComboBox, this->ForegroundIconLabel, this->ForegroundOpacitySlider,
    this->ForegroundInterpolationButton, this->ForegroundComboBox, this->ForegroundOpacitySlider->spinBox(),
    this->BackgroundIconLabel, this->BackgroundOpacitySlider, this->BackgroundInterpolationButton };
  for (QWidget* widget : widgets)
  {
    widget->setVisible(expanded);
  }
  this->DynamicSpacer->setActive(expanded);
  // The background selector is hidden before it is moved between its places, which avoids it
  // showing up in the old place during the move. It is not in the list above because its
  // visibility does not simply follow the button.
  this->BackgroundComboBox->hide();
  q->moveBackgroundComboBox(expanded);
  // Has to come last: the loop above shows the segmentation widgets whenever the popup expands,
  // and this call then decides again whether they should be visible.
  q->updateSegmentationControlsVisibility();
}

//-----------------------------------------------------------------------------
vtkKSDLSegmentationDisplayNode* qKSDLSliceControllerWidgetPrivate::segmentationDisplayNode(vtkKSDLNode* node)
{
  // The result is null for a null node, for a node that is no segmentation and for a segmentation
  // without a display node of this type. Callers use that one test to disable their controls.
  auto* segmentation = vtkKSDLSegmentationNode::SafeDownCast(node);
  return segmentation ? vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentation->GetDisplayNode()) : nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLSegmentationDisplayNode* qKSDLSliceControllerWidgetPrivate::currentSegmentationDisplayNode()
{
  // The current segmentation is kept by the selector in the popup, so asking for it builds the
  // popup if needed. Even a caller that merely reads the display node can therefore create
  // widgets.
  this->ensurePopupUi();
  return segmentationDisplayNode(this->SegmentSelectorWidget->currentNode());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::onSegmentationNodeSelected(vtkKSDLNode* node)
{
  // A node of another type is treated like no node at all: the cast gives null, the old observers
  // are removed and the controls are disabled.
  auto* segmentation = vtkKSDLSegmentationNode::SafeDownCast(node);
  // One segmentation node observed at a time: the current one.
  if (segmentation != this->ObservedSegmentationNode)
  {
    // Three events lead to one slot, since a change of the display and an added or removed segment
    // call for the same refresh. The casts are needed because the events come from different
    // enums, and a braced list in a range loop must have a single type.
    for (unsigned long event : { (unsigned long)vtkKSDLDisplayableNode::DisplayModifiedEvent,
           (unsigned long)vtkSegmentation::SegmentAdded, (unsigned long)vtkSegmentation::SegmentRemoved })
    {
      this->qvtkReconnect(this->ObservedSegmentationNode, segmentation, event, this,
        SLOT(onSegmentationNodeDisplayModifiedEvent(vtkObject*)));
    }
    // Set only after the loop, because each of the three reconnects needs the old node to remove
    // its observer.
    this->ObservedSegmentationNode = segmentation;
  }
  if (!segmentation)
  {
    this->actionSegmentationVisibility->setEnabled(false);
    this->SegmentationOpacitySlider->setEnabled(false);
    return;
  }
  // This is a first answer, taken from the ID alone. The refresh below looks up the display node
  // itself and can disable the controls again, for example when the ID is set but the node is
  // missing or of another type.
  const bool hasDisplayNode = segmentation->GetDisplayNodeID() != nullptr;
  this->actionSegmentationVisibility->setEnabled(hasDisplayNode);
  this->SegmentationOpacitySlider->setEnabled(hasDisplayNode);
  this->onSegmentationNodeDisplayModifiedEvent(segmentation);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::onSegmentationNodeDisplayModifiedEvent(vtkObject* object)
{
  auto* segmentation = vtkKSDLSegmentationNode::SafeDownCast(object);
  // An event from a segmentation that is no longer the selected one is dropped. Otherwise its
  // visibility and opacity would be shown as those of the current node.
  if (!segmentation || segmentation != this->SegmentSelectorWidget->currentNode())
  {
    return;
  }
  vtkKSDLSegmentationDisplayNode* display = segmentationDisplayNode(segmentation);
  this->actionSegmentationVisibility->setEnabled(display != nullptr);
  this->SegmentationOpacitySlider->setEnabled(display != nullptr);
  // Without a display node the opacity, outline icon and ticks stay as they were. The visibility
  // action and the opacity slider have just been disabled.
  if (!display)
  {
    return;
  }
  {
    const QSignalBlocker actionBlocker(this->actionSegmentationVisibility);
    const QSignalBlocker buttonBlocker(this->SegmentationVisibilityButton);
    // The action is checked while the segmentation is hidden: visibility 0 gives checked, 1 gives
    // unchecked. Both the action and its button are blocked, so neither reports the change as a
    // click.
    this->actionSegmentationVisibility->setChecked(display->GetVisibility() == 0);
  }
  {
    const QSignalBlocker blocker(this->SegmentationOpacitySlider);
    this->SegmentationOpacitySlider->setValue(display->GetOpacity());
  }
  this->updateSegmentationOutlineFillButton();
  std::vector<std::string> visible;
  // The ticks come from the visible segments alone: with segments A, B and C and B hidden, the
  // selector receives A and C. Setting the whole list also removes ticks that no longer apply.
  display->GetVisibleSegmentIDs(visible);
  QStringList ids;
  for (const std::string& id : visible)
  {
    ids << QString::fromStdString(id);
  }
  // Ticking the visible segments is no selection change of the user's.
  const QSignalBlocker blocker(this->SegmentSelectorWidget);
  this->SegmentSelectorWidget->setSelectedSegmentIDs(ids);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateSegmentationOutlineFillButton()
{
  vtkKSDLSegmentationDisplayNode* display = this->currentSegmentationDisplayNode();
  if (!display)
  {
    return;
  }
  const bool fill = display->GetVisibility2DFill();
  const bool outline = display->GetVisibility2DOutline();
  // The combined case is tested first, since the fill branch alone would also accept it and show
  // the wrong icon. With neither on, the previous icon stays and a warning is logged.
  if (fill && outline)
  {
    this->actionSegmentationOutlineFill->setIcon(QIcon(":/Icons/SlicesLabelOutlineAndFill.png"));
  }
  else if (fill)
  {
    this->actionSegmentationOutlineFill->setIcon(QIcon(":/Icons/SlicesLabelFill.png"));
  }
  else if (outline)
  {
    this->actionSegmentationOutlineFill->setIcon(QIcon(":/Icons/SlicesLabelOutline.png"));
  }
  else
  {
    qWarning().noquote() << QString(Q_FUNC_INFO) + ": Invalid segmentation outline/fill state: neither are on";
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::onSegmentVisibilitySelectionChanged(QStringList selectedSegmentIDs)
{
  auto* segmentation = vtkKSDLSegmentationNode::SafeDownCast(this->SegmentSelectorWidget->currentNode());
  // A selection change without a segmentation is not expected here, so it is logged as critical. A
  // missing display node is an ordinary state and ends the method quietly.
  if (!segmentation)
  {
    qCritical().noquote() << QString(Q_FUNC_INFO) + ": Invalid segmentation node";
    return;
  }
  vtkKSDLSegmentationDisplayNode* display = segmentationDisplayNode(segmentation);
  if (!display)
  {
    return;
  }
  // The first listed segment, in segmentation order, whose visibility
  // disagrees with the selection follows it. One click of the user changes
  // one tick; the display node's modified event then ticks the selector from
  // the visible segments again.
  const QStringList listed = this->SegmentSelectorWidget->segmentIDs();
  std::vector<std::string> ids;
  segmentation->GetSegmentation()->GetSegmentIDs(ids);
  for (const std::string& id : ids)
  {
    const QString qid = QString::fromStdString(id);
    // Segments that the selector does not list cannot be ticked by the user. Their missing tick
    // does not mean "hide", so they are skipped and keep their visibility.
    if (!listed.contains(qid))
    {
      continue;
    }
    const bool selected = selectedSegmentIDs.contains(qid);
    // With A and B visible and a new selection of just A, the loop passes A, which agrees, and
    // hides B. It returns right after the change because the display node's event may already have
    // rebuilt the ticks by then, which makes the rest of the comparison out of date.
    if (display->GetSegmentVisibility(id) != selected)
    {
      display->SetSegmentVisibility(id, selected);
      return;
    }
  }
}

//-----------------------------------------------------------------------------
qKSDLSliceControllerWidget::qKSDLSliceControllerWidget(QWidget* parent)
  : Superclass(new qKSDLSliceControllerWidgetPrivate(*this), parent)
{
  Q_D(qKSDLSliceControllerWidget);
  // Called from the constructor body, when the base class already holds the private object that
  // init() works with. The protected constructor below does not call it, so a derived class has to
  // do that itself.
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLSliceControllerWidget::qKSDLSliceControllerWidget(qKSDLSliceControllerWidgetPrivate* pimpl, QWidget* parent)
  : Superclass(pimpl, parent)
{
}

//-----------------------------------------------------------------------------
qKSDLSliceControllerWidget::~qKSDLSliceControllerWidget() = default;

//-----------------------------------------------------------------------------
// Binding
//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceLogic(vtkKSDLSliceLogic* logic)
{
  Q_D(qKSDLSliceControllerWidget);
  if (logic == d->SliceLogic)
  {
    return;
  }
  // The former logic is needed to remove its observer, so this comes before the assignment. The
  // assignment in turn precedes the scene change, because setKSDLScene() passes the scene on to
  // the logic that is stored by then.
  d->qvtkReconnect(d->SliceLogic, logic, vtkCommand::ModifiedEvent, d, SLOT(onSliceLogicModifiedEvent()));
  d->SliceLogic = logic;
  // A logic that already has a scene brings the widget into it. One without a scene, such as the
  // one made in init(), leaves the widget's scene alone.
  if (logic && logic->GetKSDLScene())
  {
    this->setKSDLScene(logic->GetKSDLScene());
  }
  // setKSDLScene() refreshes too, but it is skipped for a null logic or one without a scene, and
  // it returns early if the scene is the same. This call covers those cases.
  d->onSliceLogicModifiedEvent();
}

//-----------------------------------------------------------------------------
vtkKSDLSliceLogic* qKSDLSliceControllerWidget::sliceLogic() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->SliceLogic;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setKSDLSliceNode(vtkKSDLSliceNode* newSliceNode)
{
  Q_D(qKSDLSliceControllerWidget);
  // The logic is what holds the slice node, so without one there is nowhere to put it and the call
  // has no effect.
  if (!d->SliceLogic)
  {
    return;
  }
  if (newSliceNode && newSliceNode->GetScene())
  {
    // The scene is changed before the node is set, so the logic already works in the node's scene
    // when it receives it. In the other order, the scene change could make the logic look for its
    // nodes again and drop this one.
    this->setKSDLScene(newSliceNode->GetScene());
  }
  d->SliceLogic->SetSliceNode(newSliceNode);
  // The logic takes the composite node of the same layout name with it.
  if (newSliceNode && newSliceNode->GetLayoutName() && newSliceNode->GetScene() &&
      !d->SliceLogic->GetSliceCompositeNode())
  {
    d->SliceLogic->AddSliceNode(newSliceNode->GetLayoutName());
  }
  // The logic reports the new node through its modified event; refresh now
  // as well in case the logic already had it.
  d->onSliceLogicModifiedEvent();
}

//-----------------------------------------------------------------------------
vtkKSDLSliceNode* qKSDLSliceControllerWidget::ksdlSliceNode() const
{
  // No slice node is stored separately: the base class's view node is the one source, so the two
  // cannot disagree. The result is null if there is no view node or it is of another type.
  return vtkKSDLSliceNode::SafeDownCast(this->ksdlViewNode());
}

//-----------------------------------------------------------------------------
vtkKSDLSliceCompositeNode* qKSDLSliceControllerWidget::ksdlSliceCompositeNode() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->KSDLSliceCompositeNode;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLSliceControllerWidget);
  // Besides saving work, this ends the recursion when a refresh further down sets the same scene
  // again.
  if (newScene == this->ksdlScene())
  {
    return;
  }
  // Must run before the base class takes the new scene, while ksdlScene() still returns the old
  // one whose observer is to be removed.
  d->qvtkReconnect(this->ksdlScene(), newScene, vtkKSDLScene::EndBatchProcessEvent, d, SLOT(updateFromKSDLScene()));
  if (d->SliceLogic)
  {
    // The logic moves to the new scene ahead of the widgets, so that their refresh finds it there
    // already.
    d->SliceLogic->SetKSDLScene(newScene);
  }
  // Selectors settling on the new scene change no node.
  d->setSelectorsBlocked(true);
  this->Superclass::setKSDLScene(newScene);
  d->setSelectorsBlocked(false);
  // Reads the scene through the widget, so it depends on the base class call above. It also runs
  // for a null scene, to let go of the old selection node's observer.
  d->setAndObserveSelectionNode();
  if (newScene)
  {
    d->updateWidgetFromKSDLSliceCompositeNode();
    this->updateSegmentationControlsVisibility();
  }
  // the logic found or made its nodes in the new scene
  d->onSliceLogicModifiedEvent();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::updateWidgetFromKSDLView()
{
  Q_D(qKSDLSliceControllerWidget);
  this->Superclass::updateWidgetFromKSDLView();
  // The base class part runs first, so what the slice node sets here, such as the bar color and
  // label, has the last word.
  d->updateWidgetFromKSDLSliceNode();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceLogics(vtkCollection* logics)
{
  Q_D(qKSDLSliceControllerWidget);
  // Only the pointer is stored and nothing is observed. Logics added to the collection later are
  // seen the next time it is read, without a refresh from here.
  d->SliceLogics = logics;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setControllerButtonGroup(QButtonGroup* group)
{
  Q_D(qKSDLSliceControllerWidget);
  if (group == d->ControllerButtonGroup)
  {
    return;
  }
  // An exclusive group is reported but still stored. In such a group, checking one controller's
  // button unchecks the others, so two popups could not stay open together. Passing null removes
  // the group.
  if (group && group->exclusive())
  {
    qCritical()
      << "qKSDLSliceControllerWidget::setControllerButtonGroup - newButtonGroup shouldn't be exclusive - See QButtonGroup::setExclusive()";
  }
  d->ControllerButtonGroup = group;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceViewSize(const QSize& size)
{
  Q_D(qKSDLSliceControllerWidget);
  // The size is recorded even when there is no logic to resize, so ViewSize holds the last size
  // given by the view.
  d->ViewSize = size;
  if (d->SliceLogic)
  {
    d->SliceLogic->ResizeSliceNode(size.width(), size.height());
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setImageDataConnection(vtkAlgorithmOutput* connection)
{
  Q_D(qKSDLSliceControllerWidget);
  // Uses the same member and the same test as onSliceLogicModifiedEvent(). A connection set here
  // therefore lasts until the next event from the logic, which puts the logic's own connection
  // back if it differs.
  if (connection == d->ImageDataConnection)
  {
    return;
  }
  d->ImageDataConnection = connection;
  emit imageDataConnectionChanged(connection);
}

//-----------------------------------------------------------------------------
vtkAlgorithmOutput* qKSDLSliceControllerWidget::imageDataConnection() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->ImageDataConnection;
}

//-----------------------------------------------------------------------------
qKSDLSliderWidget* qKSDLSliceControllerWidget::sliceOffsetSlider() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->SliceOffsetSlider;
}

//-----------------------------------------------------------------------------
QToolButton* qKSDLSliceControllerWidget::fitToWindowToolButton() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->FitToWindowToolButton;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceOffsetRange(double min, double max)
{
  Q_D(qKSDLSliceControllerWidget);
  // Goes straight to the slider, past the SliceOffsetRange helper. The next
  // updateSliceOffsetRange() works on the same slider and can replace these limits.
  d->SliceOffsetSlider->setRange(min, max);
}
