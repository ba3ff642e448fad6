/*
 * Creates the rows and menus of a slice controller's popup, wires them to the controller and then
 * loads the nodes' current values into them. buildPopupUi() drives the work in a fixed order: the
 * form first, because the setup methods use its widgets and actions, then the menus, because
 * buttons are given them afterwards, and node values last. User edits travel from a widget signal
 * to a slot of the controller, or to a slot of the private object for node and segment selection.
 * Marker, ruler and slab choices share one route, in which a signal mapper turns the picked action
 * into an integer.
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

// The popup frame: its layer and segmentation rows and its menus, made when
// first needed.

namespace
{

/// A widget action holding \a widget (in a horizontal layout without margins
/// when several widgets are given).
QWidgetAction* widgetAction(QMenu* menu, const QList<QWidget*>& widgets)
{
  // The menu is the action's parent and deletes it. setDefaultWidget() hands the widget to the
  // action, so callers must not delete a widget passed in here.
  auto* action = new QWidgetAction(menu);
  if (widgets.size() == 1)
  {
    action->setDefaultWidget(widgets.front());
  }
  else
  {
    // Adding the widgets to the holder's layout makes them children of the holder, whatever parent
    // they were created with. An empty list also comes this way and gives an empty row.
    auto* holder = new QWidget(menu);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
    {
      layout->addWidget(widget);
    }
    action->setDefaultWidget(holder);
  }
  menu->addAction(action);
  return action;
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setupPopupUi()
{
  // The popup's rows and menus are made when first needed (buildPopupUi()):
  // each view of a layout has a controller, and few are ever opened.
  this->Superclass::setupPopupUi();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::buildPopupUi()
{
  // Call this once per controller: a second call would create a second set of widgets, menus and
  // connections. setupUi() has to come before everything else, since it creates the buttons,
  // sliders and actions that the setup methods dereference without a check.
  Q_Q(qKSDLSliceControllerWidget);
  this->Ui_qKSDLSliceControllerWidget::setupUi(this->PopupWidget);

  // The setup methods take a menu's parent button and its actions from the form, not from each
  // other. They must all have run before the setMenu() calls below, which read the menu members
  // they fill.
  this->setupLayerRows();
  this->setupSegmentationRow();
  this->setupLinkedOptionsMenu();
  this->setupCompositingMenu();
  this->setupSliceModelMenu();
  this->setupReformatMenu();
  this->setupSliceSpacingMenu();
  this->setupOrientationMarkerMenu();
  this->setupRulerMenu();
  this->setupSlabReconstructionMenu();

  // First row
  this->DynamicSpacer->setActiveSizePolicy(QSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred));
  // The spacer switches between two policies: while active it asks for no more than its minimum
  // width, while inactive it expands and takes the free space of the row. It starts active.
  this->DynamicSpacer->setInactiveSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
  this->DynamicSpacer->setActive(true);
  // clicked() is raised by the user's click and not by setChecked(), so showing a node's link
  // state on the button does not write that state back. The hot-link action below uses toggled(),
  // which does fire on a programmatic change.
  QObject::connect(this->SliceLinkButton, SIGNAL(clicked(bool)), q, SLOT(setSliceLink(bool)));
  QObject::connect(this->actionHotLinked, SIGNAL(toggled(bool)), q, SLOT(setHotLinked(bool)));
  QObject::connect(this->SliceOrientationSelector, SIGNAL(currentTextChanged(QString)), q,
    SLOT(setSliceOrientation(QString)));
  QObject::connect(this->MoreButton, SIGNAL(toggled(bool)), this, SLOT(onMoreButtonToggled(bool)));

  // View options
  QObject::connect(this->actionShow_in_3D, SIGNAL(toggled(bool)), q, SLOT(setSliceVisible(bool)));
  // triggered() reports a choice by the user only, while the toggled() connections in this block
  // also fire when code changes the checked state. Code that refreshes a toggled() action from a
  // node therefore runs its slot too, unless signals are blocked.
  QObject::connect(this->actionSliceEdgeVisibility3D, SIGNAL(triggered(bool)), q, SLOT(setSliceEdgeVisibility3D(bool)));
  QObject::connect(this->actionShow_reformat_widget, SIGNAL(triggered(bool)), q, SLOT(showReformatWidget(bool)));
  QObject::connect(this->actionLockNormalToCamera, SIGNAL(triggered(bool)), q, SLOT(lockReformatWidgetToCamera(bool)));
  QObject::connect(this->actionRotate_to_volume_plane, SIGNAL(triggered()), q, SLOT(rotateSliceToLowestVolumeAxes()));
  QObject::connect(this->actionSliceSpacingModeAutomatic, SIGNAL(toggled(bool)), q, SLOT(setSliceSpacingMode(bool)));
  QObject::connect(this->actionSliceModelModeVolumes, SIGNAL(triggered()), q, SLOT(setSliceModelModeVolumes()));
  QObject::connect(this->actionSliceModelMode2D, SIGNAL(triggered()), q, SLOT(setSliceModelMode2D()));
  QObject::connect(this->actionSliceModelMode2D_Volumes, SIGNAL(triggered()), q, SLOT(setSliceModelMode2D_Volumes()));
  QObject::connect(this->actionSliceModelModeVolumes_2D, SIGNAL(triggered()), q, SLOT(setSliceModelModeVolumes_2D()));
  QObject::connect(this->actionEnable_slab_reconstruction_widget, SIGNAL(toggled(bool)), q,
    SLOT(showSlabReconstructionWidget(bool)));
  QObject::connect(this->actionSlabReconstructionInteractive, SIGNAL(toggled(bool)), q,
    SLOT(toggleSlabReconstructionInteractive(bool)));

  // The scene reaches the selectors through the controller.
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->SegmentSelectorWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  // These connections serve later scene changes only. A scene set before the popup was built has
  // already been announced, which is why it is handed over directly further down.
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->LabelMapComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ForegroundComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->BackgroundComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));

  // Default actions and menus of the buttons
  this->SliceVisibilityButton->setDefaultAction(this->actionShow_in_3D);
  // setMenu() does not take ownership. The menus stay alive because each was created with its
  // button as parent.
  this->SliceVisibilityButton->setMenu(this->SliceModelMenu);
  this->ShowReformatWidgetToolButton->setDefaultAction(this->actionShow_reformat_widget);
  this->ShowReformatWidgetToolButton->setMenu(this->ReformatMenu);
  this->SliceCompositeButton->setMenu(this->CompositingMenu);
  this->SliceSpacingButton->setMenu(this->SliceSpacingMenu);
  this->SliceRotateToVolumePlaneButton->setDefaultAction(this->actionRotate_to_volume_plane);
  this->OrientationMarkerButton->setMenu(this->OrientationMarkerMenu);
  this->RulerButton->setMenu(this->RulerMenu);
  this->EnableSlabReconstructionButton->setMenu(this->SlabReconstructionMenu);
  this->SliceLinkButton->setMenu(this->LinkedMenu);
  // A button with a default action mirrors that action's icon, text, enabled and checked state.
  // Code can therefore work on the action alone, and the button follows.
  this->LabelMapVisibilityButton->setDefaultAction(this->actionLabelMapVisibility);
  this->LabelMapVisibilityButton->setMenu(this->LabelMapMenu);
  this->LabelMapOutlineButton->setDefaultAction(this->actionLabelMapOutline);
  this->ForegroundInterpolationButton->setDefaultAction(this->actionForegroundInterpolation);
  this->BackgroundInterpolationButton->setDefaultAction(this->actionBackgroundInterpolation);
  this->SegmentationVisibilityButton->setDefaultAction(this->actionSegmentationVisibility);
  this->SegmentationVisibilityButton->setMenu(this->SegmentationMenu);
  this->SegmentationOutlineButton->setDefaultAction(this->actionSegmentationOutlineFill);

  // Collapsed at first.
  this->MoreButton->setChecked(false);

  // The rows follow the scene and the nodes from now on; they show what the
  // nodes hold now. Selectors settling on the scene change no node.
  if (vtkKSDLScene* scene = q->ksdlScene())
  {
    // Without the block, a selector that picks a node while taking the scene would call the
    // on...NodeSelected() slots and could overwrite the node chosen for that layer. With no scene
    // yet, the selectors stay empty until ksdlSceneChanged() arrives.
    this->setSelectorsBlocked(true);
    this->SegmentSelectorWidget->setKSDLScene(scene);
    this->LabelMapComboBox->setKSDLScene(scene);
    this->ForegroundComboBox->setKSDLScene(scene);
    this->BackgroundComboBox->setKSDLScene(scene);
    this->setSelectorsBlocked(false);
  }
  // The opacity sliders take the node's values without writing them back
  // (which would save an undo state for a popup being opened).
  if (vtkKSDLSliceCompositeNode* composite = this->KSDLSliceCompositeNode)
  {
    // The blockers last to the end of this if block. They silence the signals of the slider
    // widgets themselves, while the inner slider and spin box are separate objects and still
    // follow the new value.
    const QSignalBlocker labelBlocker(this->LabelMapOpacitySlider);
    const QSignalBlocker foregroundBlocker(this->ForegroundOpacitySlider);
    this->LabelMapOpacitySlider->setValue(composite->GetLabelOpacity());
    this->ForegroundOpacitySlider->setValue(composite->GetForegroundOpacity());
    // Checked means hidden here, matching setLabelMapHidden(bool), which receives the checked
    // state. An opacity of 0.0 checks the action and 0.5 unchecks it. setChecked() does not raise
    // triggered(), so the hide slots do not run.
    this->actionLabelMapVisibility->setChecked(composite->GetLabelOpacity() == 0.0);
    this->actionForegroundVisibility->setChecked(composite->GetForegroundOpacity() == 0.0);
    // Only a non-zero opacity is remembered, so a layer that is hidden when the popup opens does
    // not replace the stored value with 0. For example, 0.4 is stored, while 0.0 leaves the
    // earlier value in place.
    if (composite->GetLabelOpacity() != 0.0)
    {
      this->LastLabelMapOpacity = composite->GetLabelOpacity();
    }
  }
  // The refreshes come after all rows, menus and connections exist, so they can reach any control
  // of the popup.
  this->updateWidgetFromUnitNode();
  this->updateWidgetFromKSDLSliceNode();
  this->updateWidgetFromKSDLSliceCompositeNode();
  q->updateSegmentationControlsVisibility();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setupLayerRows()
{
  // Prepares the label map, foreground and background rows. The start values of the sliders are
  // set before the connections at the end of the method, so they do not reach the opacity slots
  // and change a node.
  Q_Q(qKSDLSliceControllerWidget);
  const QSizePolicy minimum(QSizePolicy::Minimum, QSizePolicy::Minimum);
  this->LabelMapOpacitySlider->spinBox()->setSizePolicy(minimum);
  this->ForegroundOpacitySlider->spinBox()->setSizePolicy(minimum);
  this->BackgroundOpacitySlider->spinBox()->setSizePolicy(minimum);
  this->SegmentationOpacitySlider->spinBox()->setSizePolicy(minimum);

  // The foreground slider is a vertical fader between the foreground and
  // background rows; its spin box sits in the foreground row.
  this->ForegroundOpacitySlider->slider()->setOrientation(Qt::Vertical);
  this->ForegroundOpacitySlider->setValue(1.0);
  // The grid becomes the parent layout of the spin box, which moves out of the slider widget on
  // screen. The two still share one value, because the slider widget keeps its connections to both
  // parts.
  this->gridLayout->addWidget(this->ForegroundOpacitySlider->spinBox(), 3, 2);
  // Disabled until the foreground selector reports a current node through the setEnabled()
  // connection below.
  this->ForegroundOpacitySlider->spinBox()->setEnabled(false);

  this->BackgroundOpacitySlider->setEnabled(false);
  this->BackgroundOpacitySlider->setValue(1.0);
  this->BackgroundOpacitySlider->slider()->setOrientation(Qt::Vertical);
  // popup() may return null, in which case the slider has no popup to configure.
  if (ctkPopupWidget* popup = this->BackgroundOpacitySlider->popup())
  {
    popup->setHideDelay(400);
    popup->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Half the height the popup frame asks for, but at least one pixel. A hint of 300 gives 150. A
    // widget without a valid hint reports -1, which halves to 0 in integer division and is raised
    // to 1.
    popup->resize(popup->width(), std::max(1, this->PopupWidget->sizeHint().height() / 2));
  }

  // "LabelMap" menu with the bar of the label-map opacity slider.
  this->LabelMapMenu = new QMenu(qKSDLSliceControllerWidget::tr("LabelMap"), this->LabelMapVisibilityButton);
  // Only the slider bar moves into the menu; the spin box stays in the row. Moving either one
  // changes the other, as both belong to the same slider widget.
  widgetAction(this->LabelMapMenu, { this->LabelMapOpacitySlider->slider() });

  // Two signals of each combo box feed one slot, so the slot has to bear a second call with the
  // same node.
  QObject::connect(this->LabelMapComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onLabelMapNodeSelected(vtkKSDLNode*)));
  QObject::connect(this->LabelMapComboBox, SIGNAL(nodeActivated(vtkKSDLNode*)), this,
    SLOT(onLabelMapNodeSelected(vtkKSDLNode*)));
  QObject::connect(this->ForegroundComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onForegroundLayerNodeSelected(vtkKSDLNode*)));
  QObject::connect(this->ForegroundComboBox, SIGNAL(nodeActivated(vtkKSDLNode*)), this,
    SLOT(onForegroundLayerNodeSelected(vtkKSDLNode*)));
  QObject::connect(this->BackgroundComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onBackgroundLayerNodeSelected(vtkKSDLNode*)));
  QObject::connect(this->BackgroundComboBox, SIGNAL(nodeActivated(vtkKSDLNode*)), this,
    SLOT(onBackgroundLayerNodeSelected(vtkKSDLNode*)));

  // The bool overload drives the enabled state of the row's controls directly, without a slot of
  // the controller. A new control that makes sense only with a node in the layer needs its own
  // connection here.
  QObject::connect(this->LabelMapComboBox, SIGNAL(currentNodeChanged(bool)), this->actionLabelMapOutline,
    SLOT(setEnabled(bool)));
  QObject::connect(this->LabelMapComboBox, SIGNAL(currentNodeChanged(bool)), this->LabelMapIconLabel,
    SLOT(setEnabled(bool)));
  QObject::connect(this->ForegroundComboBox, SIGNAL(currentNodeChanged(bool)), this->actionForegroundInterpolation,
    SLOT(setEnabled(bool)));
  QObject::connect(this->ForegroundComboBox, SIGNAL(currentNodeChanged(bool)), this->ForegroundOpacitySlider->spinBox(),
    SLOT(setEnabled(bool)));
  QObject::connect(this->ForegroundComboBox, SIGNAL(currentNodeChanged(bool)), this->ForegroundIconLabel,
    SLOT(setEnabled(bool)));
  QObject::connect(this->BackgroundComboBox, SIGNAL(currentNodeChanged(bool)), this->actionBackgroundInterpolation,
    SLOT(setEnabled(bool)));
  QObject::connect(this->BackgroundComboBox, SIGNAL(currentNodeChanged(bool)), this->BackgroundIconLabel,
    SLOT(setEnabled(bool)));

  // These have to stay below the setValue(1.0) calls above. Connected earlier, the start values
  // would run the opacity slots while the popup is still being built.
  QObject::connect(this->LabelMapOpacitySlider, SIGNAL(valueChanged(double)), q, SLOT(setLabelMapOpacity(double)));
  QObject::connect(this->ForegroundOpacitySlider, SIGNAL(valueChanged(double)), q, SLOT(setForegroundOpacity(double)));
  QObject::connect(this->BackgroundOpacitySlider, SIGNAL(valueChanged(double)), q, SLOT(setBackgroundOpacity(double)));

  // The slot's argument is the new checked state, so checking one of these actions hides the layer
  // and unchecking it shows the layer again.
  QObject::connect(this->actionLabelMapVisibility, SIGNAL(triggered(bool)), q, SLOT(setLabelMapHidden(bool)));
  QObject::connect(this->actionForegroundVisibility, SIGNAL(triggered(bool)), q, SLOT(setForegroundHidden(bool)));
  QObject::connect(this->actionBackgroundVisibility, SIGNAL(triggered(bool)), q, SLOT(setBackgroundHidden(bool)));
  // Outline and interpolation use toggled(), so they also act when a refresh changes the checked
  // state, unlike the visibility actions above.
  QObject::connect(this->actionLabelMapOutline, SIGNAL(toggled(bool)), q, SLOT(showLabelOutline(bool)));
  QObject::connect(this->actionForegroundInterpolation, SIGNAL(toggled(bool)), q,
    SLOT(setForegroundInterpolation(bool)));
  QObject::connect(this->actionBackgroundInterpolation, SIGNAL(toggled(bool)), q,
    SLOT(setBackgroundInterpolation(bool)));
  // The compositing actions come from the form, so they can be connected before
  // setupCompositingMenu() places them in a menu.
  QObject::connect(this->actionCompositingAlpha_blend, SIGNAL(triggered()), q, SLOT(setCompositingToAlphaBlend()));
  QObject::connect(this->actionCompositingReverse_alpha_blend, SIGNAL(triggered()), q,
    SLOT(setCompositingToReverseAlphaBlend()));
  QObject::connect(this->actionCompositingAdd, SIGNAL(triggered()), q, SLOT(setCompositingToAdd()));
  QObject::connect(this->actionCompositingSubtract, SIGNAL(triggered()), q, SLOT(setCompositingToSubtract()));
  QObject::connect(this->actionClipToBackground, SIGNAL(triggered(bool)), q, SLOT(setClipToBackground(bool)));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setupSegmentationRow()
{
  // Follows the pattern of the label map row: the opacity bar goes into a menu on the visibility
  // button, and node and segment choices go to the private object, while opacity and display
  // changes go to the controller.
  Q_Q(qKSDLSliceControllerWidget);
  this->SegmentationMenu =
    new QMenu(qKSDLSliceControllerWidget::tr("Segmentation"), this->SegmentationVisibilityButton);
  widgetAction(this->SegmentationMenu, { this->SegmentationOpacitySlider->slider() });

  QObject::connect(this->SegmentSelectorWidget, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onSegmentationNodeSelected(vtkKSDLNode*)));
  QObject::connect(this->SegmentSelectorWidget, SIGNAL(currentNodeChanged(bool)), this->actionSegmentationOutlineFill,
    SLOT(setEnabled(bool)));
  // The signal carries the whole list of selected segments, not just the one that changed, so the
  // slot has to work out which segments to show or hide.
  QObject::connect(this->SegmentSelectorWidget, SIGNAL(segmentSelectionChanged(QStringList)), this,
    SLOT(onSegmentVisibilitySelectionChanged(QStringList)));
  QObject::connect(this->SegmentationOpacitySlider, SIGNAL(valueChanged(double)), q,
    SLOT(setSegmentationOpacity(double)));
  QObject::connect(this->actionSegmentationVisibility, SIGNAL(triggered(bool)), q, SLOT(setSegmentationHidden(bool)));
  // The slot takes no argument, unlike the visibility slot. It has to find the next outline and
  // fill state itself and not rely on the action's checked state.
  QObject::connect(this->actionSegmentationOutlineFill, SIGNAL(triggered()), q, SLOT(toggleSegmentationOutlineFill()));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setupLinkedOptionsMenu()
{
  this->LinkedMenu = new QMenu(qKSDLSliceControllerWidget::tr("Linked"), this->SliceLinkButton);
  this->LinkedMenu->setObjectName("linkedMenu");
  // The menu only shows the action and does not own it. Its toggled() connection is made in
  // buildPopupUi().
  this->LinkedMenu->addAction(this->actionHotLinked);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setupCompositingMenu()
{
  this->CompositingMenu = new QMenu(qKSDLSliceControllerWidget::tr("Compositing"), this->SliceCompositeButton);
  this->CompositingMenu->setObjectName("CompositingMenu");
  this->CompositingMenu->setIcon(QIcon(":/Icons/SlicesComposite.png"));
  auto* group = new QActionGroup(this->CompositingMenu);
  // Exclusive, so checking one mode unchecks the previous one and exactly one blending mode is
  // marked after a choice.
  group->setExclusive(true);
  for (QAction* action : { this->actionCompositingAlpha_blend, this->actionCompositingReverse_alpha_blend,
         this->actionCompositingAdd, this->actionCompositingSubtract })
  {
    group->addAction(action);
    this->CompositingMenu->addAction(action);
  }
  this->CompositingMenu->addSeparator();
  // Left out of the group on purpose of its meaning: clipping can be on or off with any of the
  // modes, and inside the exclusive group it would uncheck them.
  this->CompositingMenu->addAction(this->actionClipToBackground);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setupSliceModelMenu()
{
  // Builds the menu of the 3D slice model with its mode actions and the manual size and origin
  // boxes. The boxes are filled before they are connected, so creating them does not edit the
  // node.
  Q_Q(qKSDLSliceControllerWidget);
  this->SliceModelMenu = new QMenu(qKSDLSliceControllerWidget::tr("Slice model mode"), this->SliceVisibilityButton);
  this->SliceModelMenu->setIcon(QIcon(":/Icons/TarnelAutomaticSliceSpacing.png"));
  this->SliceModelMenu->addAction(this->actionSliceModelModeVolumes);
  this->SliceModelMenu->addAction(this->actionSliceModelMode2D);
  this->SliceModelMenu->addAction(this->actionSliceModelMode2D_Volumes);
  this->SliceModelMenu->addAction(this->actionSliceModelModeVolumes_2D);

  // Start values: the node's when the controller already has one.
  double fov[2] = { 256.0, 256.0 };
  int dimensions[2] = { 256, 256 };
  double origin[2] = { 0.0, 0.0 };
  if (vtkKSDLSliceNode* node = q->ksdlSliceNode())
  {
    // Only the first two of the UVW components are read, since the menu has boxes for X and Y but
    // none for depth. Without a node the defaults above stay.
    for (int i = 0; i < 2; ++i)
    {
      fov[i] = node->GetUVWExtents()[i];
      dimensions[i] = node->GetUVWDimensions()[i];
      origin[i] = node->GetUVWOrigin()[i];
    }
  }
  auto makeDouble = [this](double minimum, double maximum, double value) {
    auto* box = new QDoubleSpinBox(this->SliceModelMenu);
    // The range has to be set before the value. A new QDoubleSpinBox accepts 0 to 99.99, so a
    // field of view of 256 set first would be cut to 99.99. The box also keeps Qt's two decimals,
    // so 256.126 shows as 256.13.
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
  };
  auto makeInt = [this](int value) {
    auto* box = new QSpinBox(this->SliceModelMenu);
    // The same order matters here: a new QSpinBox ends at 99 and would cut 256 to 99. The lower
    // limit of 1 keeps a dimension from becoming zero, and values beyond 2000 are held at 2000.
    box->setRange(1, 2000);
    box->setValue(value);
    return box;
  };
  // The lower limit of 0.01 is the smallest positive value two decimals can show, so a field of
  // view cannot reach zero. The origins further down may be negative and use a range centred on 0.
  this->SliceModelFOVXSpinBox = makeDouble(0.01, 10000.0, fov[0]);
  this->SliceModelFOVYSpinBox = makeDouble(0.01, 10000.0, fov[1]);
  this->SliceModelDimensionXSpinBox = makeInt(dimensions[0]);
  this->SliceModelDimensionYSpinBox = makeInt(dimensions[1]);
  this->SliceModelOriginXSpinBox = makeDouble(-1000.0, 1000.0, origin[0]);
  this->SliceModelOriginYSpinBox = makeDouble(-1000.0, 1000.0, origin[1]);

  QMenu* fovMenu = this->SliceModelMenu->addMenu(qKSDLSliceControllerWidget::tr("Manual FOV"));
  // With two boxes widgetAction() takes its holder branch, so X and Y stand side by side in one
  // menu row and become children of the holder.
  widgetAction(fovMenu, { this->SliceModelFOVXSpinBox, this->SliceModelFOVYSpinBox });
  QMenu* dimensionsMenu = this->SliceModelMenu->addMenu(qKSDLSliceControllerWidget::tr("Manual Dimensions"));
  widgetAction(dimensionsMenu, { this->SliceModelDimensionXSpinBox, this->SliceModelDimensionYSpinBox });
  QMenu* originMenu = this->SliceModelMenu->addMenu(qKSDLSliceControllerWidget::tr("Manual Origin"));
  widgetAction(originMenu, { this->SliceModelOriginXSpinBox, this->SliceModelOriginYSpinBox });
  this->SliceModelMenu->addSeparator();
  this->SliceModelMenu->addAction(this->actionSliceEdgeVisibility3D);

  // The signal carries only the new value, not the axis, so X and Y each need a slot of their own.
  QObject::connect(this->SliceModelFOVXSpinBox, SIGNAL(valueChanged(double)), q, SLOT(setSliceModelFOVX(double)));
  QObject::connect(this->SliceModelFOVYSpinBox, SIGNAL(valueChanged(double)), q, SLOT(setSliceModelFOVY(double)));
  QObject::connect(this->SliceModelDimensionXSpinBox, SIGNAL(valueChanged(int)), q, SLOT(setSliceModelDimensionX(int)));
  QObject::connect(this->SliceModelDimensionYSpinBox, SIGNAL(valueChanged(int)), q, SLOT(setSliceModelDimensionY(int)));
  QObject::connect(this->SliceModelOriginXSpinBox, SIGNAL(valueChanged(double)), q, SLOT(setSliceModelOriginX(double)));
  QObject::connect(this->SliceModelOriginYSpinBox, SIGNAL(valueChanged(double)), q, SLOT(setSliceModelOriginY(double)));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setupReformatMenu()
{
  this->ReformatMenu = new QMenu(qKSDLSliceControllerWidget::tr("Reformat"), this->ShowReformatWidgetToolButton);
  this->ReformatMenu->setObjectName("reformatMenu");
  this->ReformatMenu->addAction(this->actionLockNormalToCamera);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setupSliceSpacingMenu()
{
  // Offers automatic spacing, a manual spacing and the field of view. As in the slice model menu,
  // the boxes are connected only after they have their start values.
  Q_Q(qKSDLSliceControllerWidget);
  this->SliceSpacingMenu = new QMenu(qKSDLSliceControllerWidget::tr("Slice spacing mode"), this->SliceSpacingButton);
  this->SliceSpacingMenu->setObjectName("TarnelSpacingMenu");
  this->SliceSpacingMenu->setIcon(QIcon(":/Icons/TarnelAutomaticSliceSpacing.png"));
  this->SliceSpacingMenu->addAction(this->actionSliceSpacingModeAutomatic);

  this->SliceSpacingSpinBox = new ctkDoubleSpinBox(this->SliceSpacingMenu);
  this->SliceSpacingSpinBox->setObjectName("SliceSpacingSpinBox");
  // Three decimals are needed for the lower limit of 0.001 set next; with two it would round to 0
  // and allow a zero spacing.
  this->SliceSpacingSpinBox->setDecimals(3);
  this->SliceSpacingSpinBox->setRange(0.001, 9.999999680285692e37);
  this->SliceSpacingSpinBox->setSingleStep(0.1);
  this->SliceSpacingSpinBox->setValue(1.0);
  QMenu* manual = this->SliceSpacingMenu->addMenu(QIcon(":/Icons/TarnelManualSliceSpacing.png"),
    qKSDLSliceControllerWidget::tr("Manual spacing"));
  manual->setObjectName("tarnelSpacingManualMode");
  widgetAction(manual, { this->SliceSpacingSpinBox });

  this->SliceFOVSpinBox = new ctkDoubleSpinBox(this->SliceSpacingMenu);
  this->SliceFOVSpinBox->setObjectName("SliceFOVSpinBox");
  // This box keeps its default number of decimals, for which a limit of 0.01 is fine enough to
  // exclude zero.
  this->SliceFOVSpinBox->setRange(0.01, 10000.0);
  this->SliceFOVSpinBox->setValue(250.0);
  QMenu* fov = this->SliceSpacingMenu->addMenu(QIcon(":/Icons/SlicesFieldOfView.png"),
    qKSDLSliceControllerWidget::tr("Field of view"));
  fov->setObjectName("tarnelFOVMenu");
  widgetAction(fov, { this->SliceFOVSpinBox });

  QObject::connect(this->SliceSpacingSpinBox, SIGNAL(valueChanged(double)), q, SLOT(setSliceSpacing(double)));
  QObject::connect(this->SliceFOVSpinBox, SIGNAL(valueChanged(double)), q, SLOT(setSliceFOV(double)));
}

//-----------------------------------------------------------------------------
ctkSignalMapper* qKSDLSliceControllerWidgetPrivate::mapActions(QActionGroup* group,
  const QList<QPair<QAction*, int>>& values, const char* slot)
{
  // Routes a group of actions to one int slot. When the user picks the cube marker, the group
  // emits triggered(action), the mapper looks up OrientationMarkerTypeCube and emits mapped(int),
  // and the controller's slot receives that number. The slot string must come from SLOT() and
  // accept an int. Exclusivity is left to the caller, who sets it on the group.
  Q_Q(qKSDLSliceControllerWidget);
  auto* mapper = new ctkSignalMapper(this);
  for (const auto& value : values)
  {
    // The order of the list matters: callers fill their menus from group->actions(), which returns
    // the actions in the order they were added.
    group->addAction(value.first);
    // Each number may appear only once per mapper, because checkMappedAction() uses the mapping in
    // reverse to get from a number back to its action.
    mapper->setMapping(value.first, value.second);
  }
  // One connection on the group covers all its actions. It reacts to the user's choice and not to
  // setChecked(), so marking an action from a node's value does not call the slot again.
  QObject::connect(group, SIGNAL(triggered(QAction*)), mapper, SLOT(map(QAction*)));
  QObject::connect(mapper, SIGNAL(mapped(int)), q, slot);
  return mapper;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::checkMappedAction(ctkSignalMapper* mapper, int value)
{
  // Marks the action that stands for a node's value. A null mapper or a number without an action
  // gives a null pointer, which qobject_cast passes on, and the menu is left as it was. In an
  // exclusive group, checking the action unchecks the one marked before.
  if (auto* action = qobject_cast<QAction*>(mapper ? mapper->mapping(value) : nullptr))
  {
    action->setChecked(true);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setupOrientationMarkerMenu()
{
  this->OrientationMarkerMenu =
    new QMenu(qKSDLSliceControllerWidget::tr("Orientation marker"), this->OrientationMarkerButton);
  this->OrientationMarkerMenu->setObjectName("orientationMarkerMenu");
  // Type and size are separate exclusive groups, so one of each can be marked at the same time. In
  // a single group, choosing a size would uncheck the type.
  auto* types = new QActionGroup(this->OrientationMarkerMenu);
  types->setExclusive(true);
  // The mapper is kept in a member because it is also needed for the way back, from a node's value
  // to the action to check.
  this->OrientationMarkerTypesMapper = this->mapActions(types,
    { { this->actionOrientationMarkerTypeNone, vtkKSDLAbstractViewNode::OrientationMarkerTypeNone },
      { this->actionOrientationMarkerTypeCube, vtkKSDLAbstractViewNode::OrientationMarkerTypeCube },
      { this->actionOrientationMarkerTypeHuman, vtkKSDLAbstractViewNode::OrientationMarkerTypeHuman },
      { this->actionOrientationMarkerTypeAxes, vtkKSDLAbstractViewNode::OrientationMarkerTypeAxes } },
    SLOT(setOrientationMarkerType(int)));
  this->OrientationMarkerMenu->addActions(types->actions());
  this->OrientationMarkerMenu->addSeparator();
  auto* sizes = new QActionGroup(this->OrientationMarkerMenu);
  sizes->setExclusive(true);
  this->OrientationMarkerSizesMapper = this->mapActions(sizes,
    { { this->actionOrientationMarkerSizeSmall, vtkKSDLAbstractViewNode::OrientationMarkerSizeSmall },
      { this->actionOrientationMarkerSizeMedium, vtkKSDLAbstractViewNode::OrientationMarkerSizeMedium },
      { this->actionOrientationMarkerSizeLarge, vtkKSDLAbstractViewNode::OrientationMarkerSizeLarge } },
    SLOT(setOrientationMarkerSize(int)));
  this->OrientationMarkerMenu->addActions(sizes->actions());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setupRulerMenu()
{
  this->RulerMenu = new QMenu(qKSDLSliceControllerWidget::tr("Ruler"), this->RulerButton);
  this->RulerMenu->setObjectName("rulerMenu");
  // Built like the orientation marker menu: thickness and colour are independent choices, each
  // with its own group and mapper. Picking yellow leaves a thin ruler marked as thin.
  auto* types = new QActionGroup(this->RulerMenu);
  types->setExclusive(true);
  this->RulerTypesMapper = this->mapActions(types,
    { { this->actionRulerTypeNone, vtkKSDLAbstractViewNode::RulerTypeNone },
      { this->actionRulerTypeThin, vtkKSDLAbstractViewNode::RulerTypeThin },
      { this->actionRulerTypeThick, vtkKSDLAbstractViewNode::RulerTypeThick } },
    SLOT(setRulerType(int)));
  this->RulerMenu->addActions(types->actions());
  this->RulerMenu->addSeparator();
  auto* colors = new QActionGroup(this->RulerMenu);
  colors->setExclusive(true);
  this->RulerColorMapper = this->mapActions(colors,
    { { this->actionRulerColorWhite, vtkKSDLAbstractViewNode::RulerColorWhite },
      { this->actionRulerColorBlack, vtkKSDLAbstractViewNode::RulerColorBlack },
      { this->actionRulerColorYellow, vtkKSDLAbstractViewNode::RulerColorYellow } },
    SLOT(setRulerColor(int)));
  this->RulerMenu->addActions(colors->actions());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setupSlabReconstructionMenu()
{
  // Combines two on/off actions, a thickness box and an exclusive choice of how the slab is
  // combined. The on/off actions come from the form and are connected in buildPopupUi(), the other
  // controls here.
  Q_Q(qKSDLSliceControllerWidget);
  this->SlabReconstructionMenu =
    new QMenu(qKSDLSliceControllerWidget::tr("Thick slab reconstruction"), this->EnableSlabReconstructionButton);
  this->SlabReconstructionMenu->setObjectName("slabReconstructionMenu");
  this->SlabReconstructionMenu->addAction(this->actionEnable_slab_reconstruction_widget);
  this->SlabReconstructionMenu->addAction(this->actionSlabReconstructionInteractive);
  this->SlabReconstructionMenu->addSeparator();

  this->SlabReconstructionThicknessSpinBox = new ctkDoubleSpinBox(this->SlabReconstructionMenu);
  this->SlabReconstructionThicknessSpinBox->setObjectName("SlabReconstructionThicknessSpinBox");
  this->SlabReconstructionThicknessSpinBox->setDecimals(3);
  // The lower limit equals the start value, so smaller thicknesses are raised to 1.0. Three
  // decimals still allow fine steps above it, such as 1.125.
  this->SlabReconstructionThicknessSpinBox->setRange(1.0, 9.999999680285692e37);
  this->SlabReconstructionThicknessSpinBox->setSingleStep(0.1);
  this->SlabReconstructionThicknessSpinBox->setValue(1.0);
  // Unlike the submenus of the other menus, this one is kept in a member, as is the group of types
  // below, so that they can be reached after this method returns.
  this->SlabThicknessMenu = this->SlabReconstructionMenu->addMenu(qKSDLSliceControllerWidget::tr("Slab thickness"));
  widgetAction(this->SlabThicknessMenu, { this->SlabReconstructionThicknessSpinBox });
  this->SlabReconstructionMenu->addSeparator();

  this->SlabReconstructionTypesGroup = new QActionGroup(this->SlabReconstructionMenu);
  this->SlabReconstructionTypesGroup->setExclusive(true);
  // The list order Max, Min, Mean, Sum is also the order in the menu. Another type needs an entry
  // here with its own node constant; the route to setSlabReconstructionType() then works without a
  // further connection.
  this->SlabReconstructionTypesMapper = this->mapActions(this->SlabReconstructionTypesGroup,
    { { this->actionSlabReconstructionMax, vtkKSDLSliceNode::SlabMax },
      { this->actionSlabReconstructionMin, vtkKSDLSliceNode::SlabMin },
      { this->actionSlabReconstructionMean, vtkKSDLSliceNode::SlabMean },
      { this->actionSlabReconstructionSum, vtkKSDLSliceNode::SlabSum } },
    SLOT(setSlabReconstructionType(int)));
  this->SlabReconstructionMenu->addActions(this->SlabReconstructionTypesGroup->actions());

  // Connected last, so the 1.0 set above does not reach the node as an edit of its thickness.
  QObject::connect(this->SlabReconstructionThicknessSpinBox, SIGNAL(valueChanged(double)), q,
    SLOT(setSlabReconstructionThickness(double)));
}
