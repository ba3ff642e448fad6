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
/// Pauses the application's rendering for the lifetime of the object, when
/// the slice-view factory has an application logic.
class RenderPause
{
public:
  RenderPause()
    : Logic(qKSDLSliceControllerWidgetPrivate::applicationLogic())
  {
    if (this->Logic)
    {
      this->Logic->PauseRender();
    }
  }
  ~RenderPause()
  {
    if (this->Logic)
    {
      this->Logic->ResumeRender();
    }
  }

private:
  vtkKSDLApplicationLogic* Logic;
};

/// A widget action holding \a widget (in a horizontal layout without margins
/// when several widgets are given).
QWidgetAction* widgetAction(QMenu* menu, const QList<QWidget*>& widgets)
{
  auto* action = new QWidgetAction(menu);
  if (widgets.size() == 1)
  {
    action->setDefaultWidget(widgets.front());
  }
  else
  {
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
  return vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->GetKSDLApplicationLogic();
}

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
  Q_Q(qKSDLSliceControllerWidget);
  this->Ui_qKSDLSliceControllerWidget::setupUi(this->PopupWidget);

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
  this->DynamicSpacer->setInactiveSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
  this->DynamicSpacer->setActive(true);
  QObject::connect(this->SliceLinkButton, SIGNAL(clicked(bool)), q, SLOT(setSliceLink(bool)));
  QObject::connect(this->actionHotLinked, SIGNAL(toggled(bool)), q, SLOT(setHotLinked(bool)));
  QObject::connect(this->SliceOrientationSelector, SIGNAL(currentTextChanged(QString)), q,
    SLOT(setSliceOrientation(QString)));
  QObject::connect(this->MoreButton, SIGNAL(toggled(bool)), this, SLOT(onMoreButtonToggled(bool)));

  // View options
  QObject::connect(this->actionShow_in_3D, SIGNAL(toggled(bool)), q, SLOT(setSliceVisible(bool)));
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
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->LabelMapComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ForegroundComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->BackgroundComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));

  // Default actions and menus of the buttons
  this->SliceVisibilityButton->setDefaultAction(this->actionShow_in_3D);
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
    const QSignalBlocker labelBlocker(this->LabelMapOpacitySlider);
    const QSignalBlocker foregroundBlocker(this->ForegroundOpacitySlider);
    this->LabelMapOpacitySlider->setValue(composite->GetLabelOpacity());
    this->ForegroundOpacitySlider->setValue(composite->GetForegroundOpacity());
    this->actionLabelMapVisibility->setChecked(composite->GetLabelOpacity() == 0.0);
    this->actionForegroundVisibility->setChecked(composite->GetForegroundOpacity() == 0.0);
    if (composite->GetLabelOpacity() != 0.0)
    {
      this->LastLabelMapOpacity = composite->GetLabelOpacity();
    }
  }
  this->updateWidgetFromUnitNode();
  this->updateWidgetFromKSDLSliceNode();
  this->updateWidgetFromKSDLSliceCompositeNode();
  q->updateSegmentationControlsVisibility();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setupLayerRows()
{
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
  this->gridLayout->addWidget(this->ForegroundOpacitySlider->spinBox(), 3, 2);
  this->ForegroundOpacitySlider->spinBox()->setEnabled(false);

  this->BackgroundOpacitySlider->setEnabled(false);
  this->BackgroundOpacitySlider->setValue(1.0);
  this->BackgroundOpacitySlider->slider()->setOrientation(Qt::Vertical);
  if (ctkPopupWidget* popup = this->BackgroundOpacitySlider->popup())
  {
    popup->setHideDelay(400);
    popup->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    popup->resize(popup->width(), std::max(1, this->PopupWidget->sizeHint().height() / 2));
  }

  // "LabelMap" menu with the bar of the label-map opacity slider.
  this->LabelMapMenu = new QMenu(qKSDLSliceControllerWidget::tr("LabelMap"), this->LabelMapVisibilityButton);
  widgetAction(this->LabelMapMenu, { this->LabelMapOpacitySlider->slider() });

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

  QObject::connect(this->LabelMapOpacitySlider, SIGNAL(valueChanged(double)), q, SLOT(setLabelMapOpacity(double)));
  QObject::connect(this->ForegroundOpacitySlider, SIGNAL(valueChanged(double)), q, SLOT(setForegroundOpacity(double)));
  QObject::connect(this->BackgroundOpacitySlider, SIGNAL(valueChanged(double)), q, SLOT(setBackgroundOpacity(double)));

  QObject::connect(this->actionLabelMapVisibility, SIGNAL(triggered(bool)), q, SLOT(setLabelMapHidden(bool)));
  QObject::connect(this->actionForegroundVisibility, SIGNAL(triggered(bool)), q, SLOT(setForegroundHidden(bool)));
  QObject::connect(this->actionBackgroundVisibility, SIGNAL(triggered(bool)), q, SLOT(setBackgroundHidden(bool)));
  QObject::connect(this->actionLabelMapOutline, SIGNAL(toggled(bool)), q, SLOT(showLabelOutline(bool)));
  QObject::connect(this->actionForegroundInterpolation, SIGNAL(toggled(bool)), q,
    SLOT(setForegroundInterpolation(bool)));
  QObject::connect(this->actionBackgroundInterpolation, SIGNAL(toggled(bool)), q,
    SLOT(setBackgroundInterpolation(bool)));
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
  Q_Q(qKSDLSliceControllerWidget);
  this->SegmentationMenu =
    new QMenu(qKSDLSliceControllerWidget::tr("Segmentation"), this->SegmentationVisibilityButton);
  widgetAction(this->SegmentationMenu, { this->SegmentationOpacitySlider->slider() });

  QObject::connect(this->SegmentSelectorWidget, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onSegmentationNodeSelected(vtkKSDLNode*)));
  QObject::connect(this->SegmentSelectorWidget, SIGNAL(currentNodeChanged(bool)), this->actionSegmentationOutlineFill,
    SLOT(setEnabled(bool)));
  QObject::connect(this->SegmentSelectorWidget, SIGNAL(segmentSelectionChanged(QStringList)), this,
    SLOT(onSegmentVisibilitySelectionChanged(QStringList)));
  QObject::connect(this->SegmentationOpacitySlider, SIGNAL(valueChanged(double)), q,
    SLOT(setSegmentationOpacity(double)));
  QObject::connect(this->actionSegmentationVisibility, SIGNAL(triggered(bool)), q, SLOT(setSegmentationHidden(bool)));
  QObject::connect(this->actionSegmentationOutlineFill, SIGNAL(triggered()), q, SLOT(toggleSegmentationOutlineFill()));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setupLinkedOptionsMenu()
{
  this->LinkedMenu = new QMenu(qKSDLSliceControllerWidget::tr("Linked"), this->SliceLinkButton);
  this->LinkedMenu->setObjectName("linkedMenu");
  this->LinkedMenu->addAction(this->actionHotLinked);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setupCompositingMenu()
{
  this->CompositingMenu = new QMenu(qKSDLSliceControllerWidget::tr("Compositing"), this->SliceCompositeButton);
  this->CompositingMenu->setObjectName("CompositingMenu");
  this->CompositingMenu->setIcon(QIcon(":/Icons/SlicesComposite.png"));
  auto* group = new QActionGroup(this->CompositingMenu);
  group->setExclusive(true);
  for (QAction* action : { this->actionCompositingAlpha_blend, this->actionCompositingReverse_alpha_blend,
         this->actionCompositingAdd, this->actionCompositingSubtract })
  {
    group->addAction(action);
    this->CompositingMenu->addAction(action);
  }
  this->CompositingMenu->addSeparator();
  this->CompositingMenu->addAction(this->actionClipToBackground);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setupSliceModelMenu()
{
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
    for (int i = 0; i < 2; ++i)
    {
      fov[i] = node->GetUVWExtents()[i];
      dimensions[i] = node->GetUVWDimensions()[i];
      origin[i] = node->GetUVWOrigin()[i];
    }
  }
  auto makeDouble = [this](double minimum, double maximum, double value) {
    auto* box = new QDoubleSpinBox(this->SliceModelMenu);
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
  };
  auto makeInt = [this](int value) {
    auto* box = new QSpinBox(this->SliceModelMenu);
    box->setRange(1, 2000);
    box->setValue(value);
    return box;
  };
  this->SliceModelFOVXSpinBox = makeDouble(0.01, 10000.0, fov[0]);
  this->SliceModelFOVYSpinBox = makeDouble(0.01, 10000.0, fov[1]);
  this->SliceModelDimensionXSpinBox = makeInt(dimensions[0]);
  this->SliceModelDimensionYSpinBox = makeInt(dimensions[1]);
  this->SliceModelOriginXSpinBox = makeDouble(-1000.0, 1000.0, origin[0]);
  this->SliceModelOriginYSpinBox = makeDouble(-1000.0, 1000.0, origin[1]);

  QMenu* fovMenu = this->SliceModelMenu->addMenu(qKSDLSliceControllerWidget::tr("Manual FOV"));
  widgetAction(fovMenu, { this->SliceModelFOVXSpinBox, this->SliceModelFOVYSpinBox });
  QMenu* dimensionsMenu = this->SliceModelMenu->addMenu(qKSDLSliceControllerWidget::tr("Manual Dimensions"));
  widgetAction(dimensionsMenu, { this->SliceModelDimensionXSpinBox, this->SliceModelDimensionYSpinBox });
  QMenu* originMenu = this->SliceModelMenu->addMenu(qKSDLSliceControllerWidget::tr("Manual Origin"));
  widgetAction(originMenu, { this->SliceModelOriginXSpinBox, this->SliceModelOriginYSpinBox });
  this->SliceModelMenu->addSeparator();
  this->SliceModelMenu->addAction(this->actionSliceEdgeVisibility3D);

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
  Q_Q(qKSDLSliceControllerWidget);
  this->SliceSpacingMenu = new QMenu(qKSDLSliceControllerWidget::tr("Slice spacing mode"), this->SliceSpacingButton);
  this->SliceSpacingMenu->setObjectName("TarnelSpacingMenu");
  this->SliceSpacingMenu->setIcon(QIcon(":/Icons/TarnelAutomaticSliceSpacing.png"));
  this->SliceSpacingMenu->addAction(this->actionSliceSpacingModeAutomatic);

  this->SliceSpacingSpinBox = new ctkDoubleSpinBox(this->SliceSpacingMenu);
  this->SliceSpacingSpinBox->setObjectName("SliceSpacingSpinBox");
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
  Q_Q(qKSDLSliceControllerWidget);
  auto* mapper = new ctkSignalMapper(this);
  for (const auto& value : values)
  {
    group->addAction(value.first);
    mapper->setMapping(value.first, value.second);
  }
  QObject::connect(group, SIGNAL(triggered(QAction*)), mapper, SLOT(map(QAction*)));
  QObject::connect(mapper, SIGNAL(mapped(int)), q, slot);
  return mapper;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::checkMappedAction(ctkSignalMapper* mapper, int value)
{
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
  auto* types = new QActionGroup(this->OrientationMarkerMenu);
  types->setExclusive(true);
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
  this->SlabReconstructionThicknessSpinBox->setRange(1.0, 9.999999680285692e37);
  this->SlabReconstructionThicknessSpinBox->setSingleStep(0.1);
  this->SlabReconstructionThicknessSpinBox->setValue(1.0);
  this->SlabThicknessMenu = this->SlabReconstructionMenu->addMenu(qKSDLSliceControllerWidget::tr("Slab thickness"));
  widgetAction(this->SlabThicknessMenu, { this->SlabReconstructionThicknessSpinBox });
  this->SlabReconstructionMenu->addSeparator();

  this->SlabReconstructionTypesGroup = new QActionGroup(this->SlabReconstructionMenu);
  this->SlabReconstructionTypesGroup->setExclusive(true);
  this->SlabReconstructionTypesMapper = this->mapActions(this->SlabReconstructionTypesGroup,
    { { this->actionSlabReconstructionMax, vtkKSDLSliceNode::SlabMax },
      { this->actionSlabReconstructionMin, vtkKSDLSliceNode::SlabMin },
      { this->actionSlabReconstructionMean, vtkKSDLSliceNode::SlabMean },
      { this->actionSlabReconstructionSum, vtkKSDLSliceNode::SlabSum } },
    SLOT(setSlabReconstructionType(int)));
  this->SlabReconstructionMenu->addActions(this->SlabReconstructionTypesGroup->actions());

  QObject::connect(this->SlabReconstructionThicknessSpinBox, SIGNAL(valueChanged(double)), q,
    SLOT(setSlabReconstructionThickness(double)));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::init()
{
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
  this->BarLayout->insertWidget(2, this->FitToWindowToolButton);

  this->BarSpacer = new ctkDynamicSpacer(q);
  this->BarSpacer->setObjectName("BarSpacer");
  this->BarSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  this->BarSpacer->setActiveSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
  this->BarSpacer->setInactiveSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
  this->BarLayout->addWidget(this->BarSpacer);

  this->SliceOffsetSlider = new qKSDLSliderWidget(q);
  this->SliceOffsetSlider->setObjectName("SliceOffsetSlider");
  this->SliceOffsetSlider->setQuantity("length");
  this->SliceOffsetSlider->setUnitAwareProperties(
    qKSDLSliderWidget::Suffix | qKSDLSliderWidget::Precision | qKSDLSliderWidget::Scaling);
  this->SliceOffsetSlider->setTracking(false);
  this->SliceOffsetSlider->setToolTip(qKSDLSliceControllerWidget::tr("Slice distance from RAS origin"));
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
    const double ratio =
      lineHeight > 0 ? (this->SliceOffsetSlider->layout()->sizeHint().height() - 2) / lineHeight : 1.0;
    if (ratio < 1.0)
    {
      QFont font = spinBox->font();
      font.setPointSizeF(font.pointSizeF() * ratio);
      spinBox->setFont(font);
    }
  }
  QObject::connect(this->SliceOffsetSlider, SIGNAL(valueChanged(double)), q, SLOT(setSliceOffsetValue(double)),
    Qt::QueuedConnection);
  QObject::connect(this->SliceOffsetSlider, SIGNAL(valueIsChanging(double)), q, SLOT(trackSliceOffsetValue(double)),
    Qt::QueuedConnection);
  QObject::connect(q, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->SliceOffsetSlider,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  this->BarLayout->addWidget(this->SliceOffsetSlider, 1);
  this->updateSliceOffsetSliderVisibility();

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
template <typename NodeClass>
void qKSDLSliceControllerWidgetPrivate::setOnOwnOrLinkedSliceNodes(void (NodeClass::*setter)(int), int value)
{
  Q_Q(qKSDLSliceControllerWidget);
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(this->saveNodesForUndo("vtkKSDLSliceNode"));
  vtkKSDLSliceNode* own = q->ksdlSliceNode();
  const bool linked = q->isLinked();
  for (int i = 0; nodes && i < nodes->GetNumberOfItems(); ++i)
  {
    auto* node = vtkKSDLSliceNode::SafeDownCast(nodes->GetItemAsObject(i));
    if (node && (linked || node == own))
    {
      (node->*setter)(value);
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateSliceOrientationSelector(vtkKSDLSliceNode* sliceNode, QComboBox* box)
{
  if (!sliceNode || !box)
  {
    return;
  }
  const QSignalBlocker blocker(box);
  box->clear();
  vtkNew<vtkStringArray> names;
  sliceNode->GetSliceOrientationPresetNames(names);
  for (vtkIdType i = 0; i < names->GetNumberOfValues(); ++i)
  {
    box->addItem(QString::fromStdString(names->GetValue(i)));
  }
  const QString current = QString::fromUtf8(sliceNode->GetOrientation() ? sliceNode->GetOrientation() : "");
  if (current == "Reformat")
  {
    box->addItem("Reformat");
  }
  box->setCurrentIndex(box->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::onSliceLogicModifiedEvent()
{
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
    this->qvtkReconnect(this->KSDLSliceCompositeNode, compositeNode, vtkCommand::ModifiedEvent, this,
      SLOT(updateWidgetFromKSDLSliceCompositeNode()));
    this->KSDLSliceCompositeNode = compositeNode;
    if (compositeNode)
    {
      this->updateWidgetFromKSDLSliceCompositeNode();
    }
  }

  vtkAlgorithmOutput* connection = this->SliceLogic ? this->SliceLogic->GetImageDataConnection() : nullptr;
  if (connection != this->ImageDataConnection)
  {
    this->ImageDataConnection = connection;
    emit q->imageDataConnectionChanged(connection);
  }
  this->updateSliceOffsetRange();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateSliceOffsetRange()
{
  Q_Q(qKSDLSliceControllerWidget);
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
  return unit ? unit->GetDisplayCoefficient() : 1.0;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::setAndObserveSelectionNode()
{
  Q_Q(qKSDLSliceControllerWidget);
  vtkKSDLSelectionNode* selection = vtkKSDLSelectionNode::GetSelectionNodeInScene(q->ksdlScene());
  this->qvtkReconnect(this->SelectionNode, selection, vtkKSDLSelectionNode::UnitModifiedEvent, this,
    SLOT(updateWidgetFromUnitNode()));
  this->SelectionNode = selection;
  this->updateWidgetFromUnitNode();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateWidgetFromUnitNode()
{
  Q_Q(qKSDLSliceControllerWidget);
  q->setSliceOffsetResolution(this->SliceOffsetResolution);
  vtkKSDLScene* scene = q->ksdlScene();
  if (!this->SelectionNode || !scene || !this->PopupUiBuilt)
  {
    return;
  }
  if (vtkKSDLUnitNode* unit = this->SelectionNode->GetUnitNode("length"))
  {
    this->SlabReconstructionThicknessSpinBox->setSuffix(QString::fromUtf8(unit->GetSuffix() ? unit->GetSuffix() : ""));
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateWidgetFromKSDLSliceNode()
{
  Q_Q(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* sliceNode = q->ksdlSliceNode();
  if (!sliceNode)
  {
    return;
  }
  // Bar items
  double color[3] = { 0.0, 0.0, 0.0 };
  sliceNode->GetLayoutColor(color);
  this->setColor(QColor::fromRgbF(color[0], color[1], color[2]));
  this->ViewLabel->setText(QString::fromUtf8(sliceNode->GetLayoutLabel() ? sliceNode->GetLayoutLabel() : ""));
  vtkMatrix4x4* sliceToRAS = sliceNode->GetSliceToRAS();
  const double normal[3] = { sliceToRAS->GetElement(0, 2), sliceToRAS->GetElement(1, 2), sliceToRAS->GetElement(2, 2) };
  const QString positive = QString::fromStdString(vtkKSDLSliceNode::GetDirectionLabel(normal, true, 1.0));
  const QString negative = QString::fromStdString(vtkKSDLSliceNode::GetDirectionLabel(normal, false, 1.0));
  this->SliceOffsetSlider->setToolTip(QString("%1 <-----> %2").arg(negative, positive));
  this->SliceOffsetSlider->setPrefix(QString("%1: ").arg(positive));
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
    vtkKSDLSliceDisplayNode* display = this->SliceLogic ? this->SliceLogic->GetSliceDisplayNode() : nullptr;
    const QSignalBlocker blocker(this->actionSlabReconstructionInteractive);
    this->actionSlabReconstructionInteractive->setEnabled(slab);
    this->actionSlabReconstructionInteractive->setChecked(display && display->GetIntersectingThickSlabInteractive());
  }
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
    this->SliceSpacingSpinBox->setValue(sliceNode->GetPrescribedSliceSpacing()[2]);
  }
  {
    const QSignalBlocker blocker(this->SliceFOVSpinBox);
    const double* fov = sliceNode->GetFieldOfView();
    this->SliceFOVSpinBox->setValue(std::min(fov[0], fov[1]));
  }
  // Slice model
  const int mode = sliceNode->GetSliceResolutionMode();
  this->actionSliceModelModeVolumes->setChecked(mode == vtkKSDLSliceNode::SliceResolutionMatchVolumes);
  this->actionSliceModelMode2D->setChecked(mode == vtkKSDLSliceNode::SliceResolutionMatch2DView);
  this->actionSliceModelMode2D_Volumes->setChecked(mode == vtkKSDLSliceNode::SliceFOVMatch2DViewSpacingMatchVolumes);
  this->actionSliceModelModeVolumes_2D->setChecked(mode == vtkKSDLSliceNode::SliceFOVMatchVolumesSpacingMatch2DView);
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
  this->SliceLinkButton->setIcon(
    QIcon(linked ? (hotLinked ? ":Icons/HotLinkOn.png" : ":Icons/LinkOn.png") : ":Icons/LinkOff.png"));

  // Layer selectors, without selecting anything back into the node
  this->setSelectorsBlocked(true);
  this->ForegroundComboBox->setCurrentNodeID(nodeID(node->GetForegroundVolumeID()));
  this->setSelectorsBlocked(false);
  this->updateFromForegroundVolumeNode(scene->GetNodeByID(node->GetForegroundVolumeID()));
  this->setSelectorsBlocked(true);
  this->BackgroundComboBox->setCurrentNodeID(nodeID(node->GetBackgroundVolumeID()));
  this->setSelectorsBlocked(false);
  this->updateFromBackgroundVolumeNode(scene->GetNodeByID(node->GetBackgroundVolumeID()));
  this->setSelectorsBlocked(true);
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
  const bool fg = node && node->GetForegroundVolumeID() && *node->GetForegroundVolumeID();
  const bool bg = node && node->GetBackgroundVolumeID() && *node->GetBackgroundVolumeID();
  const bool lm = node && node->GetLabelVolumeID() && *node->GetLabelVolumeID();
  const bool two = (int(fg) + int(bg) + int(lm)) >= 2;
  this->actionBackgroundVisibility->setEnabled(false);
  this->BackgroundOpacitySlider->setEnabled(false);
  this->actionForegroundVisibility->setEnabled(fg && two);
  this->ForegroundOpacitySlider->setEnabled(fg && two);
  this->actionLabelMapVisibility->setEnabled(lm && two);
  this->LabelMapOpacitySlider->setEnabled(lm && two);
  this->actionLabelMapOutline->setEnabled(lm);
  this->actionBackgroundInterpolation->setEnabled(bg);
  this->actionForegroundInterpolation->setEnabled(fg);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateFromKSDLScene()
{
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
  this->SliceLogic->StartSliceCompositeNodeInteraction(vtkKSDLSliceCompositeNode::ForegroundVolumeFlag);
  this->KSDLSliceCompositeNode->SetForegroundVolumeID(node ? node->GetID() : nullptr);
  this->SliceLogic->EndSliceCompositeNodeInteraction();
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
  this->enableLayerWidgets();
}

namespace
{
vtkKSDLScalarVolumeDisplayNode* scalarDisplayNode(vtkObject* object)
{
  auto* volume = vtkKSDLVolumeNode::SafeDownCast(object);
  return volume ? vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode()) : nullptr;
}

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
  this->qvtkReconnect(this->ForegroundDisplayNode, display, vtkCommand::ModifiedEvent, this,
    SLOT(updateFromForegroundDisplayNode(vtkObject*)));
  this->ForegroundDisplayNode = display;
  this->updateFromForegroundDisplayNode(display);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateFromBackgroundVolumeNode(vtkObject* node)
{
  vtkKSDLScalarVolumeDisplayNode* display = scalarDisplayNode(node);
  this->qvtkReconnect(this->BackgroundDisplayNode, display, vtkCommand::ModifiedEvent, this,
    SLOT(updateFromBackgroundDisplayNode(vtkObject*)));
  this->BackgroundDisplayNode = display;
  this->updateFromBackgroundDisplayNode(display);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::updateFromForegroundDisplayNode(vtkObject* node)
{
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
  this->BarSpacer->setVisible(!this->ShowSliceOffsetSlider);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::onMoreButtonToggled(bool expanded)
{
  Q_Q(qKSDLSliceControllerWidget);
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
  this->BackgroundComboBox->hide();
  q->moveBackgroundComboBox(expanded);
  q->updateSegmentationControlsVisibility();
}

//-----------------------------------------------------------------------------
vtkKSDLSegmentationDisplayNode* qKSDLSliceControllerWidgetPrivate::segmentationDisplayNode(vtkKSDLNode* node)
{
  auto* segmentation = vtkKSDLSegmentationNode::SafeDownCast(node);
  return segmentation ? vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentation->GetDisplayNode()) : nullptr;
}

//-----------------------------------------------------------------------------
vtkKSDLSegmentationDisplayNode* qKSDLSliceControllerWidgetPrivate::currentSegmentationDisplayNode()
{
  this->ensurePopupUi();
  return segmentationDisplayNode(this->SegmentSelectorWidget->currentNode());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::onSegmentationNodeSelected(vtkKSDLNode* node)
{
  auto* segmentation = vtkKSDLSegmentationNode::SafeDownCast(node);
  // One segmentation node observed at a time: the current one.
  if (segmentation != this->ObservedSegmentationNode)
  {
    for (unsigned long event : { (unsigned long)vtkKSDLDisplayableNode::DisplayModifiedEvent,
           (unsigned long)vtkSegmentation::SegmentAdded, (unsigned long)vtkSegmentation::SegmentRemoved })
    {
      this->qvtkReconnect(this->ObservedSegmentationNode, segmentation, event, this,
        SLOT(onSegmentationNodeDisplayModifiedEvent(vtkObject*)));
    }
    this->ObservedSegmentationNode = segmentation;
  }
  if (!segmentation)
  {
    this->actionSegmentationVisibility->setEnabled(false);
    this->SegmentationOpacitySlider->setEnabled(false);
    return;
  }
  const bool hasDisplayNode = segmentation->GetDisplayNodeID() != nullptr;
  this->actionSegmentationVisibility->setEnabled(hasDisplayNode);
  this->SegmentationOpacitySlider->setEnabled(hasDisplayNode);
  this->onSegmentationNodeDisplayModifiedEvent(segmentation);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidgetPrivate::onSegmentationNodeDisplayModifiedEvent(vtkObject* object)
{
  auto* segmentation = vtkKSDLSegmentationNode::SafeDownCast(object);
  if (!segmentation || segmentation != this->SegmentSelectorWidget->currentNode())
  {
    return;
  }
  vtkKSDLSegmentationDisplayNode* display = segmentationDisplayNode(segmentation);
  this->actionSegmentationVisibility->setEnabled(display != nullptr);
  this->SegmentationOpacitySlider->setEnabled(display != nullptr);
  if (!display)
  {
    return;
  }
  {
    const QSignalBlocker actionBlocker(this->actionSegmentationVisibility);
    const QSignalBlocker buttonBlocker(this->SegmentationVisibilityButton);
    this->actionSegmentationVisibility->setChecked(display->GetVisibility() == 0);
  }
  {
    const QSignalBlocker blocker(this->SegmentationOpacitySlider);
    this->SegmentationOpacitySlider->setValue(display->GetOpacity());
  }
  this->updateSegmentationOutlineFillButton();
  std::vector<std::string> visible;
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
    if (!listed.contains(qid))
    {
      continue;
    }
    const bool selected = selectedSegmentIDs.contains(qid);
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
  d->qvtkReconnect(d->SliceLogic, logic, vtkCommand::ModifiedEvent, d, SLOT(onSliceLogicModifiedEvent()));
  d->SliceLogic = logic;
  if (logic && logic->GetKSDLScene())
  {
    this->setKSDLScene(logic->GetKSDLScene());
  }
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
  if (!d->SliceLogic)
  {
    return;
  }
  if (newSliceNode && newSliceNode->GetScene())
  {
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
  if (newScene == this->ksdlScene())
  {
    return;
  }
  d->qvtkReconnect(this->ksdlScene(), newScene, vtkKSDLScene::EndBatchProcessEvent, d, SLOT(updateFromKSDLScene()));
  if (d->SliceLogic)
  {
    d->SliceLogic->SetKSDLScene(newScene);
  }
  // Selectors settling on the new scene change no node.
  d->setSelectorsBlocked(true);
  this->Superclass::setKSDLScene(newScene);
  d->setSelectorsBlocked(false);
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
  d->updateWidgetFromKSDLSliceNode();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceLogics(vtkCollection* logics)
{
  Q_D(qKSDLSliceControllerWidget);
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
  d->SliceOffsetSlider->setRange(min, max);
}

//-----------------------------------------------------------------------------
// Names, label, colour and linking
//-----------------------------------------------------------------------------
QString qKSDLSliceControllerWidget::sliceViewName() const
{
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node)
  {
    qCritical() << "qKSDLSliceControllerWidget::sliceViewName failed: KSDLSliceNode is invalid";
    return QString();
  }
  return QString::fromUtf8(node->GetLayoutName() ? node->GetLayoutName() : "");
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceViewName(const QString& name)
{
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node)
  {
    qCritical() << "qKSDLSliceControllerWidget::setSliceViewName failed: KSDLSliceNode is invalid";
    return;
  }
  node->SetLayoutName(name.toUtf8().constData());
}

//-----------------------------------------------------------------------------
QString qKSDLSliceControllerWidget::sliceViewLabel() const
{
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node)
  {
    qCritical().noquote() << QString("QString qKSDLSliceControllerWidget::sliceViewLabel() const") +
                               " failed: must set view node first";
    return QString();
  }
  return QString::fromUtf8(node->GetLayoutLabel() ? node->GetLayoutLabel() : "");
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceViewLabel(const QString& label)
{
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node)
  {
    qCritical().noquote() << QString("void qKSDLSliceControllerWidget::setSliceViewLabel(const QString &)") +
                               " failed: must set view node first";
    return;
  }
  node->SetLayoutLabel(label.toUtf8().constData());
}

//-----------------------------------------------------------------------------
QColor qKSDLSliceControllerWidget::sliceViewColor() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->color();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceViewColor(const QColor& color)
{
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node)
  {
    qCritical() << "qKSDLSliceControllerWidget::setSliceViewColor failed: KSDLSliceNode is invalid";
    return;
  }
  node->SetLayoutColor(color.redF(), color.greenF(), color.blueF());
}

//-----------------------------------------------------------------------------
bool qKSDLSliceControllerWidget::isLinked() const
{
  Q_D(const qKSDLSliceControllerWidget);
  if (d->KSDLSliceCompositeNode)
  {
    return d->KSDLSliceCompositeNode->GetLinkedControl() != 0;
  }
  return d->PopupUiBuilt && d->SliceLinkButton->isChecked();
}

//-----------------------------------------------------------------------------
bool qKSDLSliceControllerWidget::isCompareView() const
{
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  return node && node->GetLayoutName() &&
         QString::fromUtf8(node->GetLayoutName()).startsWith("Compare", Qt::CaseSensitive);
}

namespace
{
/// Calls \a apply on every node of \a className in \a scene.
template <typename NodeClass, typename Apply>
void forEachNode(vtkCollection* nodes, Apply apply)
{
  for (int i = 0; nodes && i < nodes->GetNumberOfItems(); ++i)
  {
    if (auto* node = NodeClass::SafeDownCast(nodes->GetItemAsObject(i)))
    {
      apply(node);
    }
  }
}

/// Calls \a apply on the nodes of the snapshot that are \a own, or on every
/// one when linked.
template <typename NodeClass, typename Apply>
void forOwnOrLinkedNodes(vtkCollection* nodes, NodeClass* own, bool linked, Apply apply)
{
  forEachNode<NodeClass>(nodes, [&](NodeClass* node) {
    if (linked || node == own)
    {
      apply(node);
    }
  });
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceLink(bool linked)
{
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    return;
  }
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLSliceCompositeNode"));
  forEachNode<vtkKSDLSliceCompositeNode>(nodes,
    [linked](vtkKSDLSliceCompositeNode* node) { node->SetLinkedControl(linked ? 1 : 0); });
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setHotLinked(bool linked)
{
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    return;
  }
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLSliceCompositeNode"));
  forEachNode<vtkKSDLSliceCompositeNode>(nodes,
    [linked](vtkKSDLSliceCompositeNode* node) { node->SetHotLinkedControl(linked ? 1 : 0); });
}

//-----------------------------------------------------------------------------
// Bar row and popup frame
//-----------------------------------------------------------------------------
double qKSDLSliceControllerWidget::sliceOffsetResolution() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->SliceOffsetResolution;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceOffsetResolution(double resolution)
{
  Q_D(qKSDLSliceControllerWidget);
  d->SliceOffsetResolution = resolution;
  const double step = std::max(resolution, 1e-8) * d->lengthDisplayCoefficient();
  d->SliceOffsetSlider->setSingleStep(step);
  d->SliceOffsetSlider->setPageStep(step);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceOffsetValue(double offset)
{
  Q_D(qKSDLSliceControllerWidget);
  if (!d->SliceLogic)
  {
    return;
  }
  RenderPause pause;
  d->SliceLogic->StartSliceOffsetInteraction();
  d->SliceLogic->SetSliceOffset(offset);
  d->SliceLogic->EndSliceOffsetInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::trackSliceOffsetValue(double offset)
{
  Q_D(qKSDLSliceControllerWidget);
  if (!d->SliceLogic)
  {
    return;
  }
  RenderPause pause;
  d->SliceLogic->StartSliceOffsetInteraction();
  d->SliceLogic->SetSliceOffset(offset);
}

//-----------------------------------------------------------------------------
bool qKSDLSliceControllerWidget::showSliceOffsetSlider() const
{
  Q_D(const qKSDLSliceControllerWidget);
  return d->ShowSliceOffsetSlider;
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setShowSliceOffsetSlider(bool show)
{
  Q_D(qKSDLSliceControllerWidget);
  d->ShowSliceOffsetSlider = show;
  d->updateSliceOffsetSliderVisibility();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::fitSliceToBackground()
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!d->SliceLogic || !node)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::ResetFieldOfViewFlag);
  d->SliceLogic->FitSliceToBackground(-1, -1);
  node->UpdateMatrices();
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
QString qKSDLSliceControllerWidget::sliceOrientation() const
{
  Q_D(const qKSDLSliceControllerWidget);
  const_cast<qKSDLSliceControllerWidgetPrivate*>(d)->ensurePopupUi();
  return d->SliceOrientationSelector->currentText();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceOrientation(const QString& orientation)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node || !d->KSDLSliceCompositeNode || !d->SliceLogic)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::OrientationFlag);
  node->SetOrientation(orientation.toUtf8().constData());
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setMoreButtonVisible(bool visible)
{
  Q_D(qKSDLSliceControllerWidget);
  d->ensurePopupUi();
  d->MoreButton->setVisible(visible);
}

//-----------------------------------------------------------------------------
bool qKSDLSliceControllerWidget::isMoreButtonVisible() const
{
  Q_D(const qKSDLSliceControllerWidget);
  const_cast<qKSDLSliceControllerWidgetPrivate*>(d)->ensurePopupUi();
  // The popup is a window of its own: visibility within it.
  return d->MoreButton->isVisibleTo(d->PopupWidget);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::moveBackgroundComboBox(bool move)
{
  Q_D(qKSDLSliceControllerWidget);
  d->ensurePopupUi();
  d->gridLayout->removeWidget(d->BackgroundComboBox);
  d->SliceFrame->layout()->removeWidget(d->BackgroundComboBox);
  if (move)
  {
    d->gridLayout->addWidget(d->BackgroundComboBox, 4, 4);
  }
  else
  {
    d->SliceFrame->layout()->addWidget(d->BackgroundComboBox);
  }
  d->BackgroundComboBox->show();
  d->PopupWidget->resize(this->width(), d->PopupWidget->sizeHint().height());
}

//-----------------------------------------------------------------------------
// Layer rows and compositing
//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setLabelMapHidden(bool hide)
{
  Q_D(qKSDLSliceControllerWidget);
  d->ensurePopupUi();
  d->LabelMapOpacitySlider->setValue(hide ? 0.0 : d->LastLabelMapOpacity);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setForegroundHidden(bool hide)
{
  Q_D(qKSDLSliceControllerWidget);
  d->ensurePopupUi();
  if (hide)
  {
    if (d->ForegroundOpacitySlider->value() != 0.0)
    {
      d->LastForegroundOpacity = d->ForegroundOpacitySlider->value();
    }
    d->ForegroundOpacitySlider->setValue(0.0);
  }
  else
  {
    d->ForegroundOpacitySlider->setValue(d->LastForegroundOpacity);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setBackgroundHidden(bool hide)
{
  // The background layer is always drawn: the row's visibility action and
  // slider only remember what they were given.
  Q_D(qKSDLSliceControllerWidget);
  d->ensurePopupUi();
  const QSignalBlocker blocker(d->actionBackgroundVisibility);
  d->actionBackgroundVisibility->setChecked(hide);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setBackgroundOpacity(double opacity)
{
  Q_D(qKSDLSliceControllerWidget);
  if (opacity != 0.0)
  {
    d->LastBackgroundValue = opacity;
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setLabelMapOpacity(double opacity)
{
  Q_D(qKSDLSliceControllerWidget);
  d->ensurePopupUi();
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceCompositeNode"));
  if (!nodes || !d->SliceLogic || !d->KSDLSliceCompositeNode)
  {
    return;
  }
  d->SliceLogic->StartSliceCompositeNodeInteraction(vtkKSDLSliceCompositeNode::LabelOpacityFlag);
  d->KSDLSliceCompositeNode->SetLabelOpacity(opacity);
  d->SliceLogic->EndSliceCompositeNodeInteraction();
  {
    const QSignalBlocker blocker(d->actionLabelMapVisibility);
    d->actionLabelMapVisibility->setChecked(opacity == 0.0);
  }
  if (opacity != 0.0)
  {
    d->LastLabelMapOpacity = opacity;
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setForegroundOpacity(double opacity)
{
  Q_D(qKSDLSliceControllerWidget);
  d->ensurePopupUi();
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceCompositeNode"));
  if (!nodes || !d->SliceLogic || !d->KSDLSliceCompositeNode)
  {
    return;
  }
  d->SliceLogic->StartSliceCompositeNodeInteraction(vtkKSDLSliceCompositeNode::ForegroundOpacityFlag);
  d->KSDLSliceCompositeNode->SetForegroundOpacity(opacity);
  d->SliceLogic->EndSliceCompositeNodeInteraction();
  const QSignalBlocker blocker(d->actionForegroundVisibility);
  d->actionForegroundVisibility->setChecked(opacity == 0.0);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::showLabelOutline(bool show)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceNode"));
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!nodes || !node || !d->SliceLogic)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::LabelOutlineFlag);
  node->SetUseLabelOutline(show ? 1 : 0);
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setCompositing(int mode)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceCompositeNode"));
  forOwnOrLinkedNodes<vtkKSDLSliceCompositeNode>(nodes, d->KSDLSliceCompositeNode.GetPointer(), this->isLinked(),
    [mode](vtkKSDLSliceCompositeNode* node) { node->SetCompositing(mode); });
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setCompositingToAlphaBlend()
{
  this->setCompositing(vtkKSDLSliceCompositeNode::Alpha);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setCompositingToReverseAlphaBlend()
{
  this->setCompositing(vtkKSDLSliceCompositeNode::ReverseAlpha);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setCompositingToAdd()
{
  this->setCompositing(vtkKSDLSliceCompositeNode::Add);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setCompositingToSubtract()
{
  this->setCompositing(vtkKSDLSliceCompositeNode::Subtract);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setClipToBackground(bool clip)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkSmartPointer<vtkCollection> nodes =
    vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceCompositeNode"));
  forOwnOrLinkedNodes<vtkKSDLSliceCompositeNode>(nodes, d->KSDLSliceCompositeNode.GetPointer(), this->isLinked(),
    [clip](vtkKSDLSliceCompositeNode* node) { node->SetClipToBackgroundVolume(clip); });
}

namespace
{
/// The logics an edit of this view reaches: every logic of the collection
/// that is \a own or, when linked, any; without a collection \a own only.
QList<vtkKSDLSliceLogic*> reachedLogics(vtkKSDLSliceLogic* own, vtkCollection* logics, bool linked)
{
  QList<vtkKSDLSliceLogic*> reached;
  if (!logics)
  {
    if (own)
    {
      reached << own;
    }
    return reached;
  }
  for (int i = 0; i < logics->GetNumberOfItems(); ++i)
  {
    auto* logic = vtkKSDLSliceLogic::SafeDownCast(logics->GetItemAsObject(i));
    if (logic && (linked || logic == own))
    {
      reached << logic;
    }
  }
  return reached;
}

void setLayerInterpolation(const QList<vtkKSDLSliceLogic*>& logics, bool foreground, bool interpolate)
{
  for (vtkKSDLSliceLogic* logic : logics)
  {
    vtkKSDLSliceLayerLogic* layer = foreground ? logic->GetForegroundLayer() : logic->GetBackgroundLayer();
    vtkKSDLVolumeNode* volume = layer ? layer->GetVolumeNode() : nullptr;
    auto* display = volume ? vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode()) : nullptr;
    if (!display)
    {
      continue;
    }
    if (display->GetScene())
    {
      display->GetScene()->SaveStateForUndo();
    }
    display->SetInterpolate(interpolate ? 1 : 0);
  }
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setForegroundInterpolation(bool interpolate)
{
  Q_D(qKSDLSliceControllerWidget);
  setLayerInterpolation(reachedLogics(d->SliceLogic, d->SliceLogics, this->isLinked()), true, interpolate);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setBackgroundInterpolation(bool interpolate)
{
  Q_D(qKSDLSliceControllerWidget);
  setLayerInterpolation(reachedLogics(d->SliceLogic, d->SliceLogics, this->isLinked()), false, interpolate);
}

//-----------------------------------------------------------------------------
// Segmentation row
//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::updateSegmentationControlsVisibility()
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  // The popup's segmentation row is made with the popup, which then comes
  // here.
  if (!scene || !d->PopupUiBuilt)
  {
    return;
  }
  if (!d->SegmentSelectorWidget->currentNode())
  {
    if (vtkKSDLNode* first = scene->GetFirstNode(nullptr, "vtkKSDLSegmentationNode", nullptr, true))
    {
      d->SegmentSelectorWidget->setCurrentNode(first);
    }
  }
  const bool visible = d->SegmentSelectorWidget->currentNode() != nullptr && d->MoreButton->isChecked();
  for (QWidget* widget : { static_cast<QWidget*>(d->SegmentationIconLabel),
         static_cast<QWidget*>(d->SegmentationVisibilityButton), static_cast<QWidget*>(d->SegmentationOpacitySlider),
         static_cast<QWidget*>(d->SegmentationOutlineButton), static_cast<QWidget*>(d->SegmentSelectorWidget) })
  {
    widget->setVisible(visible);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSegmentationHidden(bool hide)
{
  Q_D(qKSDLSliceControllerWidget);
  if (vtkKSDLSegmentationDisplayNode* display = d->currentSegmentationDisplayNode())
  {
    display->SetVisibility(hide ? 0 : 1);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSegmentationOpacity(double opacity)
{
  Q_D(qKSDLSliceControllerWidget);
  if (vtkKSDLSegmentationDisplayNode* display = d->currentSegmentationDisplayNode())
  {
    display->SetOpacity(opacity);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::toggleSegmentationOutlineFill()
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSegmentationDisplayNode* display = d->currentSegmentationDisplayNode();
  if (!display)
  {
    return;
  }
  const bool outline = display->GetVisibility2DOutline();
  const bool fill = display->GetVisibility2DFill();
  const int wasModifying = display->StartModify();
  if (outline && fill)
  {
    display->SetVisibility2DFill(false);
  }
  else
  {
    display->SetVisibility2DFill(true);
    display->SetVisibility2DOutline(!outline);
  }
  display->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
// View option menus
//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceVisible(bool visible)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node || !d->KSDLSliceCompositeNode || !this->ksdlScene() || !d->SliceLogic)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::SliceVisibleFlag);
  node->SetSliceVisible(visible ? 1 : 0);
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceEdgeVisibility3D(bool visible)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node || !d->KSDLSliceCompositeNode || !this->ksdlScene() || !d->SliceLogic)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::SliceEdgeVisibility3DFlag);
  node->SetSliceEdgeVisibility3D(visible);
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::showReformatWidget(bool show)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceNode"));
  if (!nodes)
  {
    return;
  }
  forOwnOrLinkedNodes<vtkKSDLSliceNode>(nodes, this->ksdlSliceNode(), this->isLinked(),
    [show](vtkKSDLSliceNode* node) { node->SetWidgetVisible(show ? 1 : 0); });
  if (show)
  {
    // The widget is of no use on a slice that the 3D views do not show.
    this->setSliceVisible(true);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::lockReformatWidgetToCamera(bool lock)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceNode"));
  forOwnOrLinkedNodes<vtkKSDLSliceNode>(nodes, this->ksdlSliceNode(), false,
    [lock](vtkKSDLSliceNode* node) { node->SetWidgetNormalLockedToCamera(lock ? 1 : 0); });
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::rotateSliceToLowestVolumeAxes()
{
  Q_D(qKSDLSliceControllerWidget);
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceNode"));
  if (!nodes || !d->SliceLogic)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::RotateToBackgroundVolumePlaneFlag);
  d->SliceLogic->RotateSliceToLowestVolumeAxes(true);
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceSpacingMode(bool automatic)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node || !d->KSDLSliceCompositeNode || !d->SliceLogic)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::SliceSpacingFlag);
  if (automatic)
  {
    node->SetSliceSpacingModeToAutomatic();
  }
  else
  {
    node->SetSliceSpacingModeToPrescribed();
  }
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceSpacing(double spacing)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node || !d->KSDLSliceCompositeNode || !d->SliceLogic)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::SliceSpacingFlag);
  node->SetSliceSpacingModeToPrescribed();
  double prescribed[3];
  node->GetPrescribedSliceSpacing(prescribed);
  prescribed[2] = spacing;
  node->SetPrescribedSliceSpacing(prescribed);
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceFOV(double fov)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node)
  {
    return;
  }
  const double* current = node->GetFieldOfView();
  if (std::abs(std::min(current[0], current[1]) - fov) < 0.01)
  {
    return;
  }
  for (vtkKSDLSliceLogic* logic : reachedLogics(d->SliceLogic, d->SliceLogics, this->isLinked()))
  {
    logic->FitFOVToBackground(fov);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelMode(int mode)
{
  if (vtkKSDLSliceNode* node = this->ksdlSliceNode())
  {
    node->SetSliceResolutionMode(mode);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelModeVolumes()
{
  this->setSliceModelMode(vtkKSDLSliceNode::SliceResolutionMatchVolumes);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelMode2D()
{
  this->setSliceModelMode(vtkKSDLSliceNode::SliceResolutionMatch2DView);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelMode2D_Volumes()
{
  this->setSliceModelMode(vtkKSDLSliceNode::SliceFOVMatch2DViewSpacingMatchVolumes);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelModeVolumes_2D()
{
  this->setSliceModelMode(vtkKSDLSliceNode::SliceFOVMatchVolumesSpacingMatch2DView);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelModeCustom()
{
  this->setSliceModelMode(vtkKSDLSliceNode::SliceResolutionCustom);
}

namespace
{
/// Sets component \a index of one of the slice model's vectors (extents,
/// origin or dimensions) unless it is already within \a tolerance; a change
/// makes the slice model custom.
template <typename T, typename Get, typename Set>
void setSliceModelComponent(vtkKSDLSliceNode* node, int index, T value, double tolerance, Get get, Set set)
{
  if (!node || index < 0 || index > 2)
  {
    return;
  }
  T vector[3];
  (node->*get)(vector);
  if (std::abs(double(vector[index]) - double(value)) < tolerance)
  {
    return;
  }
  vector[index] = value;
  const int wasModifying = node->StartModify();
  node->SetSliceResolutionMode(vtkKSDLSliceNode::SliceResolutionCustom);
  (node->*set)(vector);
  node->EndModify(wasModifying);
}
} // namespace

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelFOV(int index, double fov)
{
  setSliceModelComponent<double>(this->ksdlSliceNode(), index, fov, 0.01,
    static_cast<void (vtkKSDLSliceNode::*)(double*)>(&vtkKSDLSliceNode::GetUVWExtents),
    static_cast<void (vtkKSDLSliceNode::*)(const double*)>(&vtkKSDLSliceNode::SetUVWExtents));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelFOVX(double fov)
{
  this->setSliceModelFOV(0, fov);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelFOVY(double fov)
{
  this->setSliceModelFOV(1, fov);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelOrigin(int index, double origin)
{
  setSliceModelComponent<double>(this->ksdlSliceNode(), index, origin, 0.01,
    static_cast<void (vtkKSDLSliceNode::*)(double*)>(&vtkKSDLSliceNode::GetUVWOrigin),
    static_cast<void (vtkKSDLSliceNode::*)(const double*)>(&vtkKSDLSliceNode::SetUVWOrigin));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelOriginX(double origin)
{
  this->setSliceModelOrigin(0, origin);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelOriginY(double origin)
{
  this->setSliceModelOrigin(1, origin);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelDimension(int index, int dimension)
{
  // Dimensions change on any difference.
  setSliceModelComponent<int>(this->ksdlSliceNode(), index, dimension, 0.5,
    static_cast<void (vtkKSDLSliceNode::*)(int*)>(&vtkKSDLSliceNode::GetUVWDimensions),
    static_cast<void (vtkKSDLSliceNode::*)(const int*)>(&vtkKSDLSliceNode::SetUVWDimensions));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelDimensionX(int dimension)
{
  this->setSliceModelDimension(0, dimension);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSliceModelDimensionY(int dimension)
{
  this->setSliceModelDimension(1, dimension);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setOrientationMarkerType(int type)
{
  Q_D(qKSDLSliceControllerWidget);
  d->setOnOwnOrLinkedSliceNodes(&vtkKSDLAbstractViewNode::SetOrientationMarkerType, type);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setOrientationMarkerSize(int size)
{
  Q_D(qKSDLSliceControllerWidget);
  d->setOnOwnOrLinkedSliceNodes(&vtkKSDLAbstractViewNode::SetOrientationMarkerSize, size);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setRulerType(int type)
{
  Q_D(qKSDLSliceControllerWidget);
  d->setOnOwnOrLinkedSliceNodes(&vtkKSDLAbstractViewNode::SetRulerType, type);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setRulerColor(int color)
{
  Q_D(qKSDLSliceControllerWidget);
  d->setOnOwnOrLinkedSliceNodes(&vtkKSDLAbstractViewNode::SetRulerColor, color);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::showSlabReconstructionWidget(bool show)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkSmartPointer<vtkCollection> nodes = vtkSmartPointer<vtkCollection>::Take(d->saveNodesForUndo("vtkKSDLSliceNode"));
  vtkKSDLApplicationLogic* appLogic = d->applicationLogic();
  if (!nodes || !appLogic)
  {
    // Nothing changed: the menu shows the node's state again.
    d->updateWidgetFromKSDLSliceNode();
    return;
  }
  forOwnOrLinkedNodes<vtkKSDLSliceNode>(nodes, this->ksdlSliceNode(), this->isLinked(), [&](vtkKSDLSliceNode* node) {
    vtkKSDLSliceLogic* logic = appLogic->GetSliceLogic(node);
    vtkKSDLSliceDisplayNode* display = logic ? logic->GetSliceDisplayNode() : nullptr;
    if (!display)
    {
      return;
    }
    // The slab's handles on the intersections come and go with the slab.
    display->SetIntersectingThickSlabInteractive(show);
    node->SetSlabReconstructionEnabled(show);
  });
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::toggleSlabReconstructionInteractive(bool interactive)
{
  Q_D(qKSDLSliceControllerWidget);
  if (vtkKSDLApplicationLogic* appLogic = d->applicationLogic())
  {
    appLogic->SetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesThickSlabInteractive,
      interactive);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSlabReconstructionType(int type)
{
  Q_D(qKSDLSliceControllerWidget);
  d->setOnOwnOrLinkedSliceNodes(&vtkKSDLSliceNode::SetSlabReconstructionType, type);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setSlabReconstructionThickness(double thickness)
{
  Q_D(qKSDLSliceControllerWidget);
  vtkKSDLSliceNode* node = this->ksdlSliceNode();
  if (!node || !d->KSDLSliceCompositeNode || !d->SliceLogic)
  {
    return;
  }
  d->SliceLogic->StartSliceNodeInteraction(vtkKSDLSliceNode::SlabReconstructionThicknessFlag);
  node->SetSlabReconstructionThickness(thickness);
  d->SliceLogic->EndSliceNodeInteraction();
}

//-----------------------------------------------------------------------------
// Lightbox
//-----------------------------------------------------------------------------
void qKSDLSliceControllerWidget::setLightbox(int rows, int columns)
{
  Q_UNUSED(rows);
  Q_UNUSED(columns);
  qWarning() << "qKSDLSliceControllerWidget::setLightbox is deprecated";
}

#define qKSDLSliceControllerWidget_LIGHTBOX(shortcut)                                     \
  void qKSDLSliceControllerWidget::setLightboxTo##shortcut()                              \
  {                                                                                       \
    qWarning() << "qKSDLSliceControllerWidget::setLightboxTo" #shortcut " is deprecated"; \
  }
qKSDLSliceControllerWidget_LIGHTBOX(1x1) qKSDLSliceControllerWidget_LIGHTBOX(1x2)
  qKSDLSliceControllerWidget_LIGHTBOX(1x3) qKSDLSliceControllerWidget_LIGHTBOX(1x4)
    qKSDLSliceControllerWidget_LIGHTBOX(1x6) qKSDLSliceControllerWidget_LIGHTBOX(1x8)
      qKSDLSliceControllerWidget_LIGHTBOX(2x2) qKSDLSliceControllerWidget_LIGHTBOX(3x3)
        qKSDLSliceControllerWidget_LIGHTBOX(6x6)
#undef qKSDLSliceControllerWidget_LIGHTBOX
