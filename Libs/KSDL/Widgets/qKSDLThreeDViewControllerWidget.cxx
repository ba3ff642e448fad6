/*
 * Connects the controls of a 3D view's bar and popup to the view node and to the camera. A user's
 * change goes from a control to a slot, which edits the node through editViewNode() or moves the
 * camera through moveCamera(), both bracketed by the view logic. The way back is
 * updateWidgetFromKSDLView(), which copies the node's state into the controls with their signals
 * blocked, so that showing a value does not write it again. The view logic supplies scene, camera
 * and view node, and updateWidgetFromKSDLViewLogic() brings the widget in line with it. Popup
 * controls exist only once the popup is built, so code that can run earlier checks PopupUiBuilt or
 * calls ensurePopupUi() first.
 */
#include "qKSDLThreeDViewControllerWidget_p.h"

#include "qKSDLThreeDView.h"

#include <ctkButtonGroup.h>
#include <ctkPopupWidget.h>
#include <ctkSignalMapper.h>
#include <ctkSliderWidget.h>

#include <vtkKSDLCameraNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLViewLogic.h>
#include <vtkKSDLViewNode.h>

#include <vtkCollection.h>
#include <vtkRenderWindow.h>
#include <vtkSmartPointer.h>

#include <QActionGroup>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QToolButton>
#include <QWidgetAction>

//-----------------------------------------------------------------------------
qKSDLThreeDViewControllerWidgetPrivate::qKSDLThreeDViewControllerWidgetPrivate(qKSDLThreeDViewControllerWidget& object)
  : Superclass(object)
{
}

//-----------------------------------------------------------------------------
qKSDLThreeDViewControllerWidgetPrivate::~qKSDLThreeDViewControllerWidgetPrivate() = default;

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidgetPrivate::init()
{
  Q_Q(qKSDLThreeDViewControllerWidget);
  // The bar layout and the label used below are not created in this method, so the base
  // initialisation has to come first.
  this->Superclass::init();

  // The bar's own action, which the popup's center button shares.
  this->actionCenter = new QAction(QIcon(":/Icons/ViewCenter.png"), qKSDLThreeDViewControllerWidget::tr("Center"), q);
  this->actionCenter->setObjectName("actionCenter");
  this->actionCenter->setToolTip(qKSDLThreeDViewControllerWidget::tr("Center view"));
  // resetFocalPoint() does nothing until setThreeDView() has supplied a view, so the action may be
  // triggered before that.
  QObject::connect(this->actionCenter, SIGNAL(triggered()), q, SLOT(resetFocalPoint()));

  this->CenterButtonHeader = new QToolButton(q);
  this->CenterButtonHeader->setAutoRaise(true);
  // A default action gives the button its icon, tool tip, enabled state and click, so nothing else
  // has to be connected for it.
  this->CenterButtonHeader->setDefaultAction(this->actionCenter);
  this->CenterButtonHeader->setObjectName("CenterButton_Header");
  // Layout positions count from 0: with two items already in the bar the button becomes the third.
  this->BarLayout->insertWidget(2, this->CenterButtonHeader);

  // Stands in until a view node is set; updateWidgetFromKSDLView() then shows the node's layout
  // label.
  this->ViewLabel->setText(qKSDLThreeDViewControllerWidget::tr("1"));
  // The stretch is added last and takes the spare width, which keeps the items before it together
  // at the start of the bar.
  this->BarLayout->addStretch(1);

  // The temporary smart pointer drops its reference at the end of this statement, so the ViewLogic
  // member has to keep one of its own for the logic to live on.
  q->setViewLogic(vtkSmartPointer<vtkKSDLViewLogic>::New());
  // No view node yet: only the link button is enabled.
  q->updateWidgetFromKSDLView();
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidgetPrivate::setupPopupUi()
{
  // The popup's buttons and menus are made when first needed
  // (buildPopupUi()).
  this->Superclass::setupPopupUi();
  // PopupWidget is used here without being made here, so this has to follow the base setup.
  this->PopupWidget->setAlignment(Qt::AlignBottom | Qt::AlignLeft);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidgetPrivate::buildPopupUi()
{
  // Runs once the popup is needed. The refresh at the end skips the popup controls unless
  // PopupUiBuilt is true, so that flag has to be set by then or the new controls would keep their
  // default state.
  Q_Q(qKSDLThreeDViewControllerWidget);
  // Creates the buttons and actions that the rest of the method connects and puts into menus; none
  // of those pointers may be used before this call.
  this->Ui_qKSDLThreeDViewControllerWidget::setupUi(this->PopupWidget);

  QObject::connect(this->AxesWidget, SIGNAL(currentAxisChanged(ctkAxesWidget::Axis)), q,
    SLOT(lookFromAxis(ctkAxesWidget::Axis)));
  // toggled() is also emitted when code changes the checked state, not just on a click. The
  // refresh from the node therefore has to block the signals of the controls connected this way.
  QObject::connect(this->ViewLinkButton, SIGNAL(toggled(bool)), q, SLOT(setViewLink(bool)));
  QObject::connect(this->OrthoButton, SIGNAL(toggled(bool)), q, SLOT(setOrthographicModeEnabled(bool)));
  QObject::connect(this->ZoomInButton, SIGNAL(clicked()), q, SLOT(zoomIn()));
  QObject::connect(this->ZoomOutButton, SIGNAL(clicked()), q, SLOT(zoomOut()));
  // Both center buttons trigger the same action, so they share one connection to
  // resetFocalPoint().
  this->CenterButton->setDefaultAction(this->actionCenter);

  // Visibility of the box and its axis labels.
  this->VisibilityMenu = new QMenu(qKSDLThreeDViewControllerWidget::tr("Visibility"), this->PopupWidget);
  this->VisibilityMenu->setObjectName("visibilityMenu");
  // QToolButton::setMenu() does not take ownership; the menu is deleted with its parent,
  // PopupWidget.
  this->VisibilityButton->setMenu(this->VisibilityMenu);
  this->VisibilityMenu->addAction(this->actionSet3DAxisVisible);
  this->VisibilityMenu->addAction(this->actionSet3DAxisLabelVisible);
  // triggered() comes from a user's choice and not from setChecked(), so a refresh of these
  // entries cannot reach the slots in the first place.
  QObject::connect(this->actionSet3DAxisVisible, SIGNAL(triggered(bool)), q, SLOT(set3DAxisVisible(bool)));
  QObject::connect(this->actionSet3DAxisLabelVisible, SIGNAL(triggered(bool)), q, SLOT(set3DAxisLabelVisible(bool)));

  // Needs ShadowsButton and actionShadowsVisibility, so it can run only after setupUi().
  this->setupShadowsMenu();

  // An action group feeds a mapper that turns the chosen action into a code.
  auto mappedMenu = [this](ctkSignalMapper*& mapper, QActionGroup*& group, const QList<QPair<QAction*, int>>& actions,
                      const char* slot) {
    // The lambda captures just this, so it needs its own q pointer. Mapper and group are passed as
    // references to member pointers: they are filled here and read again by checkMappedAction() at
    // each refresh.
    Q_Q(qKSDLThreeDViewControllerWidget);
    mapper = new ctkSignalMapper(this->PopupWidget);
    group = new QActionGroup(this->PopupWidget);
    // Choosing one action unchecks the others of the group, which fits a node property that holds
    // one code at a time.
    group->setExclusive(true);
    for (const auto& action : actions)
    {
      // The mapping is used both ways: from action to code when the user chooses, and from code to
      // action when the node's value is shown.
      mapper->setMapping(action.first, action.second);
      group->addAction(action.first);
    }
    // The sender of this signal is the group, so the mapper has to take the chosen action from the
    // argument.
    QObject::connect(group, SIGNAL(triggered(QAction*)), mapper, SLOT(map(QAction*)));
    // Example: choosing the medium marker size makes the mapper emit OrientationMarkerSizeMedium,
    // which arrives as the argument of setOrientationMarkerSize(int).
    QObject::connect(mapper, SIGNAL(mappedInt(int)), q, slot);
  };

  // Orientation marker: type, then size.
  mappedMenu(this->OrientationMarkerTypesMapper, this->OrientationMarkerTypesGroup,
    { { this->actionOrientationMarkerTypeNone, vtkKSDLAbstractViewNode::OrientationMarkerTypeNone },
      { this->actionOrientationMarkerTypeCube, vtkKSDLAbstractViewNode::OrientationMarkerTypeCube },
      { this->actionOrientationMarkerTypeHuman, vtkKSDLAbstractViewNode::OrientationMarkerTypeHuman },
      { this->actionOrientationMarkerTypeAxes, vtkKSDLAbstractViewNode::OrientationMarkerTypeAxes } },
    SLOT(setOrientationMarkerType(int)));
  mappedMenu(this->OrientationMarkerSizesMapper, this->OrientationMarkerSizesGroup,
    { { this->actionOrientationMarkerSizeSmall, vtkKSDLAbstractViewNode::OrientationMarkerSizeSmall },
      { this->actionOrientationMarkerSizeMedium, vtkKSDLAbstractViewNode::OrientationMarkerSizeMedium },
      { this->actionOrientationMarkerSizeLarge, vtkKSDLAbstractViewNode::OrientationMarkerSizeLarge } },
    SLOT(setOrientationMarkerSize(int)));
  this->OrientationMarkerMenu = new QMenu(qKSDLThreeDViewControllerWidget::tr("Orientation marker"), this->PopupWidget);
  this->OrientationMarkerMenu->setObjectName("orientationMarkerMenu");
  // The groups were filled by the calls above, so their action lists are complete here and keep
  // the order in which the actions were added.
  this->OrientationMarkerMenu->addActions(this->OrientationMarkerTypesGroup->actions());
  // Type and size are two separate exclusive groups in one menu: one of each can be checked, and
  // choosing a size leaves the type alone.
  this->OrientationMarkerMenu->addSeparator();
  this->OrientationMarkerMenu->addActions(this->OrientationMarkerSizesGroup->actions());
  this->OrientationMarkerButton->setMenu(this->OrientationMarkerMenu);

  // Ruler: type, then color.
  mappedMenu(this->RulerTypesMapper, this->RulerTypesGroup,
    { { this->actionRulerTypeNone, vtkKSDLAbstractViewNode::RulerTypeNone },
      { this->actionRulerTypeThin, vtkKSDLAbstractViewNode::RulerTypeThin },
      { this->actionRulerTypeThick, vtkKSDLAbstractViewNode::RulerTypeThick } },
    SLOT(setRulerType(int)));
  mappedMenu(this->RulerColorMapper, this->RulerColorGroup,
    { { this->actionRulerColorWhite, vtkKSDLAbstractViewNode::RulerColorWhite },
      { this->actionRulerColorBlack, vtkKSDLAbstractViewNode::RulerColorBlack },
      { this->actionRulerColorYellow, vtkKSDLAbstractViewNode::RulerColorYellow } },
    SLOT(setRulerColor(int)));
  this->RulerMenu = new QMenu(qKSDLThreeDViewControllerWidget::tr("Ruler"), this->PopupWidget);
  this->RulerMenu->setObjectName("rulerMenu");
  // As with the orientation marker, type and color are exclusive each for itself, so the menu can
  // show one checked entry in both halves.
  this->RulerMenu->addActions(this->RulerTypesGroup->actions());
  this->RulerMenu->addSeparator();
  this->RulerMenu->addActions(this->RulerColorGroup->actions());
  this->RulerButton->setMenu(this->RulerMenu);

  // More: depth peeling, stereo and frame rate.
  this->MoreMenu = new QMenu(qKSDLThreeDViewControllerWidget::tr("More"), this->PopupWidget);
  this->MoreMenu->addAction(this->actionUseDepthPeeling);
  this->MoreMenu->addAction(this->actionStereo);
  this->MoreMenu->addAction(this->actionSetFPSVisible);
  this->MoreToolButton->setMenu(this->MoreMenu);
  // Connected to toggled(), like the frame-rate action further down, so both count on the refresh
  // to block their signals.
  QObject::connect(this->actionUseDepthPeeling, SIGNAL(toggled(bool)), q, SLOT(setUseDepthPeeling(bool)));

  // Stereo modes, listed in the menu in the group's order.
  mappedMenu(this->StereoTypesMapper, this->StereoTypesGroup,
    { { this->actionNoStereo, vtkKSDLViewNode::NoStereo },
      { this->actionSwitchToRedBlueStereo, vtkKSDLViewNode::RedBlue },
      { this->actionSwitchToAnaglyphStereo, vtkKSDLViewNode::Anaglyph },
      { this->actionSwitchToInterlacedStereo, vtkKSDLViewNode::Interlaced },
      { this->actionSwitchToQuadBufferStereo, vtkKSDLViewNode::QuadBuffer },
      { this->actionSwitchToUserDefinedStereo_1, vtkKSDLViewNode::UserDefined_1 },
      { this->actionSwitchToUserDefinedStereo_2, vtkKSDLViewNode::UserDefined_2 },
      { this->actionSwitchToUserDefinedStereo_3, vtkKSDLViewNode::UserDefined_3 } },
    SLOT(setStereoType(int)));
  this->StereoTypesMenu = new QMenu(qKSDLThreeDViewControllerWidget::tr("Stereo Modes"), this->PopupWidget);
  this->StereoTypesMenu->setObjectName("stereoTypesMenu");
  this->StereoTypesMenu->addActions(this->StereoTypesGroup->actions());
  // actionStereo is already in the More menu; giving it a menu turns that entry into a submenu.
  this->actionStereo->setMenu(this->StereoTypesMenu);
  // The support flag may have been set by setThreeDView() or setQuadBufferStereoSupportEnabled()
  // before this action existed, so it is applied now.
  this->actionSwitchToQuadBufferStereo->setEnabled(this->QuadBufferStereoSupported);
  QObject::connect(this->actionSetFPSVisible, SIGNAL(toggled(bool)), q, SLOT(setFPSVisible(bool)));

  // Backgrounds, in the visibility menu.
  this->VisibilityMenu->addSeparator();
  this->VisibilityMenu->addAction(this->actionSetLightBlueBackground);
  this->VisibilityMenu->addAction(this->actionSetBlackBackground);
  this->VisibilityMenu->addAction(this->actionSetWhiteBackground);
  // The backgrounds share a menu with the box and label entries but have a group of their own, so
  // choosing a background does not uncheck those two.
  this->BackgroundGroup = new QActionGroup(this->PopupWidget);
  this->BackgroundGroup->setExclusive(true);
  this->BackgroundGroup->addAction(this->actionSetLightBlueBackground);
  this->BackgroundGroup->addAction(this->actionSetBlackBackground);
  this->BackgroundGroup->addAction(this->actionSetWhiteBackground);
  // Each background has its own slot instead of a mapped code, because a choice stands for a pair
  // of colors and not for one value of the node.
  QObject::connect(this->actionSetLightBlueBackground, SIGNAL(triggered()), q, SLOT(setLightBlueBackground()));
  QObject::connect(this->actionSetBlackBackground, SIGNAL(triggered()), q, SLOT(setBlackBackground()));
  QObject::connect(this->actionSetWhiteBackground, SIGNAL(triggered()), q, SLOT(setWhiteBackground()));

  // Spin and rock: checking one unchecks the other (its slot writes "off"
  // first), clicking the checked one unchecks it.
  this->AnimationButtonGroup = new ctkButtonGroup(this->PopupWidget);
  this->AnimationButtonGroup->addButton(this->SpinButton, 1);
  this->AnimationButtonGroup->addButton(this->RockButton, 2);
  // The last write decides. With Spin checked, a click on Rock first calls spinView(false), which
  // writes Off, and then rockView(true), which writes Rock; the other order would end with the
  // animation off.
  QObject::connect(this->SpinButton, SIGNAL(toggled(bool)), q, SLOT(spinView(bool)));
  QObject::connect(this->RockButton, SIGNAL(toggled(bool)), q, SLOT(rockView(bool)));

  // They show what the view node holds now, and follow it from now on.
  q->updateWidgetFromKSDLView();
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidgetPrivate::setupShadowsMenu()
{
  // Fills the shadows menu with the on/off entry, one submenu for each slider and the reset entry.
  // The sliders are kept in members because the refresh and resetAmbientShadows() set them later.
  Q_Q(qKSDLThreeDViewControllerWidget);
  this->ShadowsMenu = new QMenu(qKSDLThreeDViewControllerWidget::tr("Shadows"), this->ShadowsButton);
  this->ShadowsMenu->setObjectName("shadowsMenu");
  this->ShadowsMenu->addAction(this->actionShadowsVisibility);
  QObject::connect(this->actionShadowsVisibility, SIGNAL(toggled(bool)), q, SLOT(setShadowsVisibility(bool)));

  // One row describes one submenu with its slider. The rows below are aggregate initialisers, so
  // their values must stay in the order of these fields.
  struct SliderSpec
  {
    QString Title;
    // Names the submenu as it is, and the slider with "Slider" added to the end.
    const char* ObjectName;
    // Address of the member that receives the slider, since the slider itself does not exist
    // before the loop makes it.
    ctkSliderWidget** Slider;
    int Decimals;
    // Value is what the slider shows until a view node's value replaces it; it has to lie between
    // Minimum and Maximum.
    double Minimum, Maximum, SingleStep, PageStep, Value;
    QString Suffix;
    QString ToolTip;
    // The text made by SLOT(), whose signature has to match the slider's valueChanged(double).
    const char* Slot;
  };
  // The opacity threshold is the one row in other units than the node's: the slider runs from 0 to
  // 100 percent in whole steps, the node holds a fraction. The conversion is done by the slot and
  // by the refresh.
  const SliderSpec sliders[] = {
    { qKSDLThreeDViewControllerWidget::tr("Size scale"), "ambienShadowsSizeScale", &this->AmbientShadowsSizeScaleSlider,
      2, -3.0, 3.0, 0.01, 0.1, 0.0, QString(),
      qKSDLThreeDViewControllerWidget::tr("Size of features to be emphasized by shadows. The scale is logarithmic, "
                                          "default (0.0) corresponds to object size of about 100mm."),
      SLOT(setAmbientShadowsSizeScale(double)) },
    { qKSDLThreeDViewControllerWidget::tr("Volume opacity threshold"), "ambienShadowsVolumeOpacityThreshold",
      &this->AmbientShadowsVolumeOpacityThresholdPercentSlider, 0, 0.0, 100.0, 1.0, 10.0, 0.0, QString("%"),
      qKSDLThreeDViewControllerWidget::tr("Volume rendering opacity above this will cast shadows."),
      SLOT(setAmbientShadowsVolumeOpacityThresholdPercent(double)) },
    { qKSDLThreeDViewControllerWidget::tr("Intensity scale"), "ambienShadowsIntensityScale",
      &this->AmbientShadowsIntensityScaleSlider, 2, 0.0, 3.0, 0.01, 0.1, 1.0, QString(),
      qKSDLThreeDViewControllerWidget::tr("Intensity of darkening by shadows. Larger value means more darkening. "
                                          "Default is 1."),
      SLOT(setAmbientShadowsIntensityScale(double)) },
    { qKSDLThreeDViewControllerWidget::tr("Intensity shift"), "ambienShadowsIntensityShift",
      &this->AmbientShadowsIntensityShiftSlider, 2, 0.0, 1.0, 0.01, 0.1, 0.0, QString(),
      qKSDLThreeDViewControllerWidget::tr("Minimum amount of occlusion required for visible darkening by shadows. "
                                          "Larger value means more occlusion is needed to darkening. Default is 0."),
      SLOT(setAmbientShadowsIntensityShift(double)) },
  };
  for (const SliderSpec& spec : sliders)
  {
    auto* menu = new QMenu(spec.Title, this->ShadowsButton);
    menu->setObjectName(spec.ObjectName);
    auto* slider = new ctkSliderWidget(menu);
    slider->setDecimals(spec.Decimals);
    // The range has to be in place before setValue(), which keeps a value within the range the
    // slider has at that time.
    slider->setRange(spec.Minimum, spec.Maximum);
    slider->setSingleStep(spec.SingleStep);
    slider->setPageStep(spec.PageStep);
    slider->setSuffix(spec.Suffix);
    // The value is set before valueChanged() is connected, so building the menu does not write
    // these starting values into the view node.
    slider->setValue(spec.Value);
    slider->setToolTip(spec.ToolTip);
    slider->setObjectName(QString(spec.ObjectName) + "Slider");
    // A menu holds actions, so the slider is wrapped in a widget action. setDefaultWidget() hands
    // the slider over to that action, which in turn belongs to the submenu.
    auto* sliderAction = new QWidgetAction(menu);
    sliderAction->setDefaultWidget(slider);
    menu->addAction(sliderAction);
    this->ShadowsMenu->addMenu(menu);
    // The signal also follows changes made by code. setSliderValue() blocks it for values that
    // come from the node, while resetAmbientShadows() relies on it to write the defaults.
    QObject::connect(slider, SIGNAL(valueChanged(double)), q, spec.Slot);
    // Covers a click by the user. During a refresh the action's signals are blocked, so
    // updateWidgetFromKSDLView() enables or disables the sliders itself.
    QObject::connect(this->actionShadowsVisibility, SIGNAL(toggled(bool)), slider, SLOT(setEnabled(bool)));
    *spec.Slider = slider;
  }
  this->ShadowsMenu->addSeparator();
  QAction* resetAction = this->ShadowsMenu->addAction(qKSDLThreeDViewControllerWidget::tr("Reset settings to default"));
  resetAction->setObjectName("actionResetAmbientShadows");
  QObject::connect(resetAction, SIGNAL(triggered()), q, SLOT(resetAmbientShadows()));
  this->ShadowsButton->setMenu(this->ShadowsMenu);
}

//-----------------------------------------------------------------------------
template <typename Edit>
void qKSDLThreeDViewControllerWidgetPrivate::editViewNode(unsigned int flag, Edit edit)
{
  // Common path for the slots that change one property of the view node. The flag names the
  // property and is handed to the logic before the edit. The edit runs before this method returns,
  // so a lambda may safely capture the caller's local variables by reference.
  Q_Q(qKSDLThreeDViewControllerWidget);
  vtkKSDLViewNode* node = q->ksdlThreeDViewNode();
  // Without a node or a logic the edit is dropped silently, so the slots that call this need no
  // check of their own.
  if (!node || !this->ViewLogic)
  {
    return;
  }
  // Start has to come before the edit and End after it, so that whatever the node's change sets
  // off still happens within the interaction.
  this->ViewLogic->StartViewNodeInteraction(flag);
  edit(node);
  this->ViewLogic->EndViewNodeInteraction();
}

//-----------------------------------------------------------------------------
template <typename Gesture>
void qKSDLThreeDViewControllerWidgetPrivate::moveCamera(unsigned int flag, Gesture gesture)
{
  // Counterpart of editViewNode() for the camera. It checks the logic but neither view nor camera:
  // callers must make sure that what their gesture uses is not null.
  if (!this->ViewLogic)
  {
    return;
  }
  this->ViewLogic->StartCameraNodeInteraction(flag);
  // The gesture runs at once, between Start and End, so the plain pointers captured by the callers
  // are not kept beyond this call.
  gesture();
  this->ViewLogic->EndCameraNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidgetPrivate::observeCameraNode(vtkKSDLCameraNode* camera)
{
  Q_Q(qKSDLThreeDViewControllerWidget);
  // Moves the observation from the old camera to the new one. CameraNode must still hold the old
  // camera here, or its connection would stay and its events would go on reaching this widget.
  q->qvtkReconnect(this->CameraNode, camera, vtkKSDLCameraNode::CameraInteractionEvent, q,
    SLOT(updateViewFromKSDLCamera()));
  this->CameraNode = camera;
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidgetPrivate::checkMappedAction(ctkSignalMapper* mapper, QActionGroup* group, int value)
{
  // With its actions' signals blocked the group cannot keep them exclusive:
  // every action is set (a code without an action shows no choice).
  auto* checkedAction = qobject_cast<QAction*>(mapper->mapping(value));
  // Example: for the code of the medium size, Small is set to false, Medium to true and Large to
  // false. With no matching action the comparison fails for all of them.
  for (QAction* action : group->actions())
  {
    const bool wasBlocked = action->blockSignals(true);
    action->setChecked(action == checkedAction);
    // Restores the earlier state instead of plainly unblocking, so a block set by a caller stays
    // in force.
    action->blockSignals(wasBlocked);
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidgetPrivate::setSliderValue(ctkSliderWidget* slider, double value)
{
  // Shows a value that comes from the node. With signals live, valueChanged() would call the slot
  // and write the value back, limited and rounded to what the slider can hold.
  const bool wasBlocked = slider->blockSignals(true);
  slider->setValue(value);
  slider->blockSignals(wasBlocked);
}

//-----------------------------------------------------------------------------
qKSDLThreeDViewControllerWidget::qKSDLThreeDViewControllerWidget(QWidget* parent)
  : Superclass(new qKSDLThreeDViewControllerWidgetPrivate(*this), parent)
{
  // Registers the enum under the exact name used in the SIGNAL and SLOT texts, which Qt needs to
  // pass it through a queued connection.
  qRegisterMetaType<ctkAxesWidget::Axis>("ctkAxesWidget::Axis");
  Q_D(qKSDLThreeDViewControllerWidget);
  // The private object is constructed before the base widget, as an argument of its constructor.
  // Setup that needs the widget therefore waits until this body.
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLThreeDViewControllerWidget::~qKSDLThreeDViewControllerWidget() = default;

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setViewLogic(vtkKSDLViewLogic* newViewLogic)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  // Setting the same logic again must not reconnect or announce the camera once more.
  if (d->ViewLogic == newViewLogic)
  {
    return;
  }
  // The member still names the old logic here, which lets its connection be removed before the new
  // one is stored.
  this->qvtkReconnect(d->ViewLogic, newViewLogic, vtkCommand::ModifiedEvent, this,
    SLOT(updateWidgetFromKSDLViewLogic()));
  d->ViewLogic = newViewLogic;
  // Reads d->ViewLogic, so it has to follow the assignment. With a null logic it returns at once,
  // and the widget keeps the scene, node and camera it had.
  this->updateWidgetFromKSDLViewLogic();
}

//-----------------------------------------------------------------------------
vtkKSDLViewLogic* qKSDLThreeDViewControllerWidget::viewLogic() const
{
  Q_D(const qKSDLThreeDViewControllerWidget);
  return d->ViewLogic;
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setQuadBufferStereoSupportEnabled(bool value)
{
  // Kept even when the popup does not exist yet, as buildPopupUi() reads it later. A later
  // setThreeDView() with a render window replaces it by what the window reports.
  Q_D(qKSDLThreeDViewControllerWidget);
  d->QuadBufferStereoSupported = value;
  if (d->PopupUiBuilt)
  {
    d->actionSwitchToQuadBufferStereo->setEnabled(value);
  }
}

//-----------------------------------------------------------------------------
vtkKSDLViewNode* qKSDLThreeDViewControllerWidget::ksdlThreeDViewNode() const
{
  // Gives null both without a node and for a node of another class, so callers treat the two cases
  // alike.
  return vtkKSDLViewNode::SafeDownCast(this->ksdlViewNode());
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setViewLabel(const QString& newViewLabel)
{
  // Writes to the node alone; the bar's label takes the text from there at the next refresh.
  vtkKSDLViewNode* node = this->ksdlThreeDViewNode();
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << " failed: must set view node first";
    return;
  }
  // Encoded as UTF-8 to match fromUtf8() in viewLabel() and in the refresh. The byte array lives
  // to the end of this statement, so the pointer is valid during the call only.
  node->SetLayoutLabel(newViewLabel.toUtf8().constData());
}

//-----------------------------------------------------------------------------
QString qKSDLThreeDViewControllerWidget::viewLabel() const
{
  vtkKSDLViewNode* node = this->ksdlThreeDViewNode();
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << " failed: must set view node first";
    return QString();
  }
  // A null label gives a null QString, as after the error above but without the message.
  return QString::fromUtf8(node->GetLayoutLabel());
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setKSDLScene(vtkKSDLScene* newScene)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  // Also ends the mutual calls: updateWidgetFromKSDLViewLogic() below calls this method again with
  // the logic's scene, which the widget then already has.
  if (newScene == this->ksdlScene())
  {
    return;
  }
  // Must run before the base class takes the new scene, while ksdlScene() still returns the old
  // one to disconnect. After a batch the controls are refreshed from the state the node ended up
  // with.
  this->qvtkReconnect(this->ksdlScene(), newScene, vtkKSDLScene::EndBatchProcessEvent, this,
    SLOT(updateWidgetFromKSDLView()));
  if (d->ViewLogic)
  {
    // The logic reports its new nodes while the bar still has the old
    // scene: they are picked up once the bar has the new one.
    d->SettingScene = true;
    // Events raised by the logic in here reach updateWidgetFromKSDLViewLogic(), which returns
    // while SettingScene is true. Otherwise it would see a new scene in the logic and an old one
    // in the bar and start a nested setKSDLScene().
    d->ViewLogic->SetKSDLScene(newScene);
    d->SettingScene = false;
  }
  this->Superclass::setKSDLScene(newScene);
  // Catches up on the camera and the view node that were passed over while SettingScene was true.
  this->updateWidgetFromKSDLViewLogic();
  if (newScene)
  {
    // The call above sets the view node only if it differs, so the controls are refreshed
    // explicitly for the case that the node stayed the same.
    this->updateWidgetFromKSDLView();
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setKSDLViewNode(vtkKSDLAbstractViewNode* viewNode)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  // Comes first because ksdlThreeDViewNode() below has to return the new node.
  this->Superclass::setKSDLViewNode(viewNode);

  // Stays empty when there is no 3D view node or when the node has no usable layout name; the
  // second case is reported as an error.
  std::string layoutName;
  if (vtkKSDLViewNode* threeDViewNode = this->ksdlThreeDViewNode())
  {
    const char* name = threeDViewNode->GetLayoutName();
    if (name && *name)
    {
      layoutName = name;
    }
    else
    {
      qCritical() << "qKSDLThreeDViewControllerWidget::setKSDLViewNode failed: invalid layout name";
    }
  }
  // The camera is looked up by layout name, which ties it to the view. The result can be null, and
  // observing null leaves the widget without a camera.
  vtkKSDLCameraNode* camera = vtkKSDLViewLogic::GetCameraNode(this->ksdlScene(), layoutName.c_str());
  d->observeCameraNode(camera);
  if (camera)
  {
    // Changes nothing in the camera: Modified() makes its observers run once, within a camera
    // interaction, so that they take over its present state.
    d->moveCamera(vtkKSDLCameraNode::CameraFlag, [camera]() { camera->Modified(); });
  }

  // A view logic that serves no view yet (a node given to the bar directly)
  // takes this node's layout name, so that the bar's edits are bracketed.
  vtkKSDLViewNode* threeDViewNode = this->ksdlThreeDViewNode();
  // The logic has to be idle, and its scene non-null and the same as the node's. Left without a
  // name, it would still have a null view node at its next ModifiedEvent, and
  // updateWidgetFromKSDLViewLogic() would then replace the bar's node by null.
  if (d->ViewLogic && threeDViewNode && !layoutName.empty() && !d->ViewLogic->GetViewNode() &&
      d->ViewLogic->GetKSDLScene() && d->ViewLogic->GetKSDLScene() == threeDViewNode->GetScene())
  {
    d->ViewLogic->SetName(layoutName.c_str());
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setThreeDView(qKSDLThreeDView* threeDView)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  // May be null: the camera slots check this pointer and then do nothing.
  d->ThreeDView = threeDView;
  if (threeDView && threeDView->renderWindow())
  {
    // Read from the window actually used, as stereo capability belongs to the window. Without a
    // view or a window the earlier value is kept.
    d->QuadBufferStereoSupported = threeDView->renderWindow()->GetStereoCapableWindow() != 0;
    if (d->PopupUiBuilt)
    {
      d->actionSwitchToQuadBufferStereo->setEnabled(d->QuadBufferStereoSupported);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::updateWidgetFromKSDLViewLogic()
{
  // Goes from scene to camera to view node and changes just what differs, so it can run at each
  // ModifiedEvent of the logic without repeating work.
  Q_D(qKSDLThreeDViewControllerWidget);
  if (!d->ViewLogic || d->SettingScene)
  {
    return;
  }
  vtkKSDLScene* scene = d->ViewLogic->GetKSDLScene();
  if (scene)
  {
    // For a new scene this call comes back here once, with both scenes equal, and settles camera
    // and node; the comparisons below then find nothing left to do. A null scene in the logic
    // leaves the widget's scene alone.
    this->setKSDLScene(scene);
  }
  vtkKSDLCameraNode* camera = d->ViewLogic->GetCameraNode();
  // Without this comparison each event of the logic would reconnect the camera and announce it
  // again.
  if (camera != d->CameraNode.GetPointer())
  {
    d->observeCameraNode(camera);
    if (camera)
    {
      d->moveCamera(vtkKSDLCameraNode::CameraFlag, [camera]() { camera->Modified(); });
    }
  }
  vtkKSDLViewNode* logicViewNode = d->ViewLogic->GetViewNode();
  if (logicViewNode != this->ksdlThreeDViewNode())
  {
    // A null node is passed on too, which clears the widget's node when the logic has none. The
    // call also looks up the camera again, by the node's layout name.
    this->setKSDLViewNode(logicViewNode);
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::updateWidgetFromKSDLView()
{
  Q_D(qKSDLThreeDViewControllerWidget);
  this->Superclass::updateWidgetFromKSDLView();

  vtkKSDLViewNode* node = this->ksdlThreeDViewNode();
  // The bar's label and colour
  if (node)
  {
    d->ViewLabel->setText(QString::fromUtf8(node->GetLayoutLabel()));
    // Three components from 0 to 1, the range fromRgbF() expects.
    double* layoutColor = node->GetLayoutColor();
    d->setColor(QColor::fromRgbF(layoutColor[0], layoutColor[1], layoutColor[2]));
  }
  // The rest is the popup's: made later, it takes the node's state then.
  if (!d->PopupUiBuilt)
  {
    return;
  }
  // Two buttons are missing on purpose: RulerButton also depends on the projection, and
  // ViewLinkButton acts on the scene's view nodes, not just on this one.
  const QList<QWidget*> nodeControls = { d->AxesWidget, d->CenterButton, d->OrthoButton, d->VisibilityButton,
    d->ZoomInButton, d->ZoomOutButton, d->ShadowsButton, d->RockButton, d->SpinButton, d->MoreToolButton,
    d->OrientationMarkerButton };
  for (QWidget* control : nodeControls)
  {
    control->setEnabled(node != nullptr);
  }
  if (!node)
  {
    d->RulerButton->setEnabled(false);
    // All that follows reads the node; the controls keep their last checks and values but are
    // disabled.
    return;
  }

  // The axes widget's right, left, superior, inferior, anterior, posterior.
  QStringList axesLabels;
  // The node's labels are ordered -X, +X, -Y, +Y, -Z, +Z, the widget's are not. So index 1 (+X)
  // comes first as right, index 5 (+Z) third as superior, and index 2 (-Y) last as posterior.
  for (int index : { 1, 0, 5, 4, 3, 2 })
  {
    axesLabels << QString::fromUtf8(node->GetAxisLabel(index));
  }
  d->AxesWidget->setAxesLabels(axesLabels);

  // A generic lambda, since buttons and actions both have setChecked() but no common class that
  // declares it. Blocking keeps toggled() from writing the shown state back to the node.
  auto setChecked = [](auto* control, bool checked) {
    const bool wasBlocked = control->blockSignals(true);
    control->setChecked(checked);
    control->blockSignals(wasBlocked);
  };
  const bool linked = node->GetLinkedControl() != 0;
  setChecked(d->ViewLinkButton, linked);
  // The icon is set here because the blocked toggled() signal tells nobody about the new state.
  d->ViewLinkButton->setIcon(QIcon(linked ? ":Icons/LinkOn.png" : ":Icons/LinkOff.png"));

  setChecked(d->actionSet3DAxisVisible, node->GetBoxVisible() != 0);
  setChecked(d->actionSet3DAxisLabelVisible, node->GetAxisLabelsVisible() != 0);
  setChecked(d->actionUseDepthPeeling, node->GetUseDepthPeeling() != 0);
  setChecked(d->actionSetFPSVisible, node->GetFPSVisible() != 0);

  // Only the first background color decides which choice is shown.
  double* background = node->GetBackgroundColor();
  const QColor color = QColor::fromRgbF(background[0], background[1], background[2]);
  const bool black = color == QColor(Qt::black);
  const bool white = color == QColor(Qt::white);
  setChecked(d->actionSetBlackBackground, black);
  setChecked(d->actionSetWhiteBackground, white);
  // Light blue stands for whatever is neither black nor white: the default color checks it, and so
  // would a pure red of 1, 0, 0.
  setChecked(d->actionSetLightBlueBackground, !black && !white);

  const bool orthographic = node->GetRenderMode() == vtkKSDLViewNode::Orthographic;
  setChecked(d->OrthoButton, orthographic);

  // Each code is matched against the mapper filled in buildPopupUi(), which is why this part needs
  // the popup to be built.
  qKSDLThreeDViewControllerWidgetPrivate::checkMappedAction(d->StereoTypesMapper, d->StereoTypesGroup,
    node->GetStereoType());
  qKSDLThreeDViewControllerWidgetPrivate::checkMappedAction(d->OrientationMarkerTypesMapper,
    d->OrientationMarkerTypesGroup, node->GetOrientationMarkerType());
  qKSDLThreeDViewControllerWidgetPrivate::checkMappedAction(d->OrientationMarkerSizesMapper,
    d->OrientationMarkerSizesGroup, node->GetOrientationMarkerSize());
  qKSDLThreeDViewControllerWidgetPrivate::checkMappedAction(d->RulerTypesMapper, d->RulerTypesGroup,
    node->GetRulerType());
  qKSDLThreeDViewControllerWidgetPrivate::checkMappedAction(d->RulerColorMapper, d->RulerColorGroup,
    node->GetRulerColor());

  // The ruler is usable in orthographic projection, so its button follows the render mode read
  // above.
  d->RulerButton->setEnabled(orthographic);

  // Spin and rock: the exclusive group would uncheck the other button with
  // its signals live, so it stands aside while both are set.
  const int animationMode = node->GetAnimationMode();
  {
    const bool spinBlocked = d->SpinButton->blockSignals(true);
    const bool rockBlocked = d->RockButton->blockSignals(true);
    d->AnimationButtonGroup->setExclusive(false);
    // In Rock mode Spin becomes false and Rock true, with the animation off both become false.
    // Exclusiveness is restored before the signals are, so no toggled() escapes in between.
    d->SpinButton->setChecked(animationMode == vtkKSDLViewNode::Spin);
    d->RockButton->setChecked(animationMode == vtkKSDLViewNode::Rock);
    d->AnimationButtonGroup->setExclusive(true);
    d->SpinButton->blockSignals(spinBlocked);
    d->RockButton->blockSignals(rockBlocked);
  }

  const bool shadows = node->GetShadowsVisibility();
  setChecked(d->actionShadowsVisibility, shadows);
  qKSDLThreeDViewControllerWidgetPrivate::setSliderValue(d->AmbientShadowsSizeScaleSlider,
    node->GetAmbientShadowsSizeScale());
  // From fraction to percent: 0.25 in the node is shown as 25.
  // setAmbientShadowsVolumeOpacityThresholdPercent() does the reverse.
  qKSDLThreeDViewControllerWidgetPrivate::setSliderValue(d->AmbientShadowsVolumeOpacityThresholdPercentSlider,
    node->GetAmbientShadowsVolumeOpacityThreshold() * 100.0);
  qKSDLThreeDViewControllerWidgetPrivate::setSliderValue(d->AmbientShadowsIntensityScaleSlider,
    node->GetAmbientShadowsIntensityScale());
  qKSDLThreeDViewControllerWidgetPrivate::setSliderValue(d->AmbientShadowsIntensityShiftSlider,
    node->GetAmbientShadowsIntensityShift());
  for (ctkSliderWidget* slider :
    { d->AmbientShadowsSizeScaleSlider, d->AmbientShadowsVolumeOpacityThresholdPercentSlider,
      d->AmbientShadowsIntensityScaleSlider, d->AmbientShadowsIntensityShiftSlider })
  {
    // Repeats what toggled() of the visibility action would have done, as that signal was blocked
    // above.
    slider->setEnabled(shadows);
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::updateViewFromKSDLCamera()
{
  Q_D(qKSDLThreeDViewControllerWidget);
  vtkKSDLCameraNode* camera = d->CameraNode;
  if (!camera)
  {
    return;
  }
  // Passes a camera interaction on: the camera keeps its values, but its observers are notified
  // between Start and End of an interaction of this widget's logic.
  d->moveCamera(vtkKSDLCameraNode::CameraFlag, [camera]() { camera->Modified(); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setViewLink(bool linked)
{
  // Linking concerns the scene's 3D view nodes together, so it is written to each of them directly
  // and not through editViewNode(), which serves one node.
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    return;
  }
  // The scene returns a new collection that the caller has to release. Take() adopts that
  // reference without adding another, so the collection is freed when this method ends.
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLViewNode"));
  for (int i = 0; nodes && i < nodes->GetNumberOfItems(); ++i)
  {
    if (auto* node = vtkKSDLViewNode::SafeDownCast(nodes->GetItemAsObject(i)))
    {
      node->SetLinkedControl(linked ? 1 : 0);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setOrthographicModeEnabled(bool enabled)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNode(vtkKSDLViewNode::RenderModeFlag, [enabled](vtkKSDLViewNode* node) {
    node->SetRenderMode(enabled ? vtkKSDLViewNode::Orthographic : vtkKSDLViewNode::Perspective);
  });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::lookFromAxis(ctkAxesWidget::Axis axis)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  qKSDLThreeDView* view = d->ThreeDView;
  if (!view)
  {
    return;
  }
  // The height is read from the present camera before the view is turned, so the new direction
  // shows the same extent as before.
  d->moveCamera(vtkKSDLCameraNode::LookFromAxis,
    [view, axis]() { view->lookFromAxis(axis, view->cameraViewHeight()); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::pitchView()
{
  // Turns the view directly, without a camera interaction of the logic around it, and by the step
  // set in the view itself. The roll and yaw slots work the same way.
  Q_D(qKSDLThreeDViewControllerWidget);
  if (d->ThreeDView)
  {
    d->ThreeDView->pitch();
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::rollView()
{
  Q_D(qKSDLThreeDViewControllerWidget);
  if (d->ThreeDView)
  {
    d->ThreeDView->roll();
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::yawView()
{
  Q_D(qKSDLThreeDViewControllerWidget);
  if (d->ThreeDView)
  {
    d->ThreeDView->yaw();
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::zoomIn()
{
  Q_D(qKSDLThreeDViewControllerWidget);
  qKSDLThreeDView* view = d->ThreeDView;
  // Zooming asks for a view node as well as a view, unlike lookFromAxis() and resetFocalPoint(),
  // which need just the view.
  if (!this->ksdlThreeDViewNode() || !view)
  {
    return;
  }
  d->moveCamera(vtkKSDLCameraNode::ZoomInFlag, [view]() { view->zoomIn(); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::zoomOut()
{
  Q_D(qKSDLThreeDViewControllerWidget);
  qKSDLThreeDView* view = d->ThreeDView;
  if (!this->ksdlThreeDViewNode() || !view)
  {
    return;
  }
  // Has its own flag, so that the logic can tell zooming out from zooming in although both move
  // the same camera.
  d->moveCamera(vtkKSDLCameraNode::ZoomOutFlag, [view]() { view->zoomOut(); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::resetFocalPoint()
{
  Q_D(qKSDLThreeDViewControllerWidget);
  qKSDLThreeDView* view = d->ThreeDView;
  if (!view)
  {
    return;
  }
  // The view's own override picks the new center; this slot adds the camera interaction around it.
  d->moveCamera(vtkKSDLCameraNode::CenterFlag, [view]() { view->resetFocalPoint(); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::spinView(bool enabled)
{
  // Unchecking writes Off whatever the mode was, which is why the order of the two buttons'
  // signals matters when one replaces the other.
  this->setAnimationMode(enabled ? vtkKSDLViewNode::Spin : vtkKSDLViewNode::Off);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::rockView(bool enabled)
{
  this->setAnimationMode(enabled ? vtkKSDLViewNode::Rock : vtkKSDLViewNode::Off);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setAnimationMode(int newAnimationMode)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNode(vtkKSDLViewNode::AnimationModeFlag,
    [newAnimationMode](vtkKSDLViewNode* node) { node->SetAnimationMode(newAnimationMode); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::set3DAxisVisible(bool visible)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  // The refresh reads the same property back, so a change made elsewhere shows up in the menu
  // entry too.
  d->editViewNode(vtkKSDLViewNode::BoxVisibleFlag, [visible](vtkKSDLViewNode* node) { node->SetBoxVisible(visible); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::set3DAxisLabelVisible(bool visible)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNode(vtkKSDLViewNode::AxisLabelVisibleFlag,
    [visible](vtkKSDLViewNode* node) { node->SetAxisLabelsVisible(visible); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setUseDepthPeeling(bool use)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNode(vtkKSDLViewNode::UseDepthPeelingFlag,
    [use](vtkKSDLViewNode* node) { node->SetUseDepthPeeling(use ? 1 : 0); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setFPSVisible(bool visible)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNode(vtkKSDLViewNode::FPSVisibleFlag,
    [visible](vtkKSDLViewNode* node) { node->SetFPSVisible(visible ? 1 : 0); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setLightBlueBackground()
{
  const double* color = vtkKSDLViewNode::defaultBackgroundColor();
  const double* color2 = vtkKSDLViewNode::defaultBackgroundColor2();
  // Two colors are passed on, so the default background may run from one into the other, whereas
  // black and white use one color for both.
  this->setBackgroundColor(QColor::fromRgbF(color[0], color[1], color[2]),
    QColor::fromRgbF(color2[0], color2[1], color2[2]));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setBlackBackground()
{
  // No second color is given, so setBackgroundColor() uses black for both ends.
  this->setBackgroundColor(Qt::black);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setWhiteBackground()
{
  this->setBackgroundColor(Qt::white);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setBackgroundColor(const QColor& color, QColor color2)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNode(vtkKSDLViewNode::BackgroundColorFlag, [&color, &color2](vtkKSDLViewNode* node) {
    // Groups the two color writes into one notification, so observers do not see a new first color
    // with an old second one. The returned state goes back to EndModify(), which keeps an
    // enclosing group intact.
    const int wasModifying = node->StartModify();
    node->SetBackgroundColor(color.redF(), color.greenF(), color.blueF());
    if (!color2.isValid())
    {
      // An invalid second color means a plain background: for white both colors become 1, 1, 1.
      // This changes the parameter, which is a copy, and leaves the caller's color alone.
      color2 = color;
    }
    node->SetBackgroundColor2(color2.redF(), color2.greenF(), color2.blueF());
    node->EndModify(wasModifying);
  });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setBoxColor(const QColor& color)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNode(vtkKSDLViewNode::BoxColorFlag, [&color](vtkKSDLViewNode* node) {
    const int wasModifying = node->StartModify();
    node->SetBoxColor(color.redF(), color.greenF(), color.blueF());
    node->EndModify(wasModifying);
  });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setStereoType(int newStereoType)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  // The code comes straight from the mapper, so it is one of the vtkKSDLViewNode stereo values
  // when chosen in the menu.
  d->editViewNode(vtkKSDLViewNode::StereoTypeFlag,
    [newStereoType](vtkKSDLViewNode* node) { node->SetStereoType(newStereoType); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setOrientationMarkerType(int type)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  // Type and size have separate flags and separate edits, so changing one does not announce the
  // other.
  d->editViewNode(vtkKSDLViewNode::OrientationMarkerTypeFlag,
    [type](vtkKSDLViewNode* node) { node->SetOrientationMarkerType(type); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setOrientationMarkerSize(int size)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNode(vtkKSDLViewNode::OrientationMarkerSizeFlag,
    [size](vtkKSDLViewNode* node) { node->SetOrientationMarkerSize(size); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setRulerType(int type)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  // The node is fetched here because its render mode is tested after the first edit; the check
  // covers what editViewNode() would drop silently.
  vtkKSDLViewNode* node = this->ksdlThreeDViewNode();
  if (!node || !d->ViewLogic)
  {
    return;
  }
  d->editViewNode(vtkKSDLViewNode::RulerTypeFlag, [type](vtkKSDLViewNode* viewNode) { viewNode->SetRulerType(type); });
  // The ruler measures in orthographic projection only.
  if (type != vtkKSDLAbstractViewNode::RulerTypeNone && node->GetRenderMode() != vtkKSDLViewNode::Orthographic)
  {
    // A second edit, because each interaction carries the flag of one property. Example: choosing
    // the thin ruler in perspective writes the type, then switches to orthographic; choosing no
    // ruler leaves the projection as it is.
    d->editViewNode(vtkKSDLViewNode::RenderModeFlag,
      [](vtkKSDLViewNode* viewNode) { viewNode->SetRenderMode(vtkKSDLViewNode::Orthographic); });
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setRulerColor(int color)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNode(vtkKSDLViewNode::RulerColorFlag, [color](vtkKSDLViewNode* node) { node->SetRulerColor(color); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setShadowsVisibility(bool visibility)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNode(vtkKSDLViewNode::ShadowsVisibilityFlag,
    [visibility](vtkKSDLViewNode* node) { node->SetShadowsVisibility(visibility); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setAmbientShadowsSizeScale(double value)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNode(vtkKSDLViewNode::AmbientShadowsSizeScaleFlag,
    [value](vtkKSDLViewNode* node) { node->SetAmbientShadowsSizeScale(value); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setAmbientShadowsVolumeOpacityThresholdPercent(double opacityPercent)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  // From percent to fraction: 35 on the slider is stored as 0.35.
  d->editViewNode(vtkKSDLViewNode::AmbientShadowsVolumeOpacityThresholdFlag,
    [opacityPercent](vtkKSDLViewNode* node) { node->SetAmbientShadowsVolumeOpacityThreshold(opacityPercent * 0.01); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setAmbientShadowsIntensityScale(double value)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNode(vtkKSDLViewNode::AmbientShadowsIntensityScaleFlag,
    [value](vtkKSDLViewNode* node) { node->SetAmbientShadowsIntensityScale(value); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::setAmbientShadowsIntensityShift(double value)
{
  Q_D(qKSDLThreeDViewControllerWidget);
  d->editViewNode(vtkKSDLViewNode::AmbientShadowsIntensityShiftFlag,
    [value](vtkKSDLViewNode* node) { node->SetAmbientShadowsIntensityShift(value); });
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerWidget::resetAmbientShadows()
{
  Q_D(qKSDLThreeDViewControllerWidget);
  // Checked first, so without a node neither the settings are read nor the popup is built.
  if (!this->ksdlThreeDViewNode())
  {
    return;
  }
  QSettings settings;
  // The defaults can be overridden in the application settings. The fallbacks 0, 0, 1 and 0 are
  // the values the sliders start with in setupShadowsMenu(), and the threshold is stored as a
  // fraction.
  settings.beginGroup("Default3DView");
  const double sizeScale = settings.value("AmbientShadowsSizeScale", 0.0).toDouble();
  const double opacityThreshold = settings.value("AmbientShadowsVolumeOpacityThreshold", 0.0).toDouble();
  const double intensityScale = settings.value("AmbientShadowsIntensityScale", 1.0).toDouble();
  const double intensityShift = settings.value("AmbientShadowsIntensityShift", 0.0).toDouble();
  settings.endGroup();
  // The sliders write the values into the view node.
  d->ensurePopupUi();
  // Signals are left live here, unlike in setSliderValue(): a changed slider calls its slot, which
  // edits the node under the flag of that property.
  d->AmbientShadowsSizeScaleSlider->setValue(sizeScale);
  // A stored 0.25 is set as 25 percent, and the slot turns it back into 0.25 for the node.
  d->AmbientShadowsVolumeOpacityThresholdPercentSlider->setValue(opacityThreshold * 100.0);
  d->AmbientShadowsIntensityScaleSlider->setValue(intensityScale);
  d->AmbientShadowsIntensityShiftSlider->setValue(intensityShift);
}
