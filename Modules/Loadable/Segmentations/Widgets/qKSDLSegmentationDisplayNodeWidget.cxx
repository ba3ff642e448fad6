#include "qKSDLSegmentationDisplayNodeWidget.h"

#include "qKSDLSegmentsTableView.h"

#include <qKSDLClipNodeDisplayWidget.h>
#include <qKSDLClipNodeWidget.h>
#include <qKSDLDisplayNodeViewComboBox.h>
#include <qKSDLNodeComboBox.h>

#include <vtkKSDLClipNode.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>

#include <ctkCollapsibleGroupBox.h>
#include <ctkSliderWidget.h>
#include <ctkVTKSurfaceMaterialPropertyWidget.h>

#include <vtkCommand.h>
#include <vtkProperty.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpacerItem>
#include <QSpinBox>

#include <set>

//----------------------------------------------------------------------------
class Ui_qKSDLSegmentationDisplayNodeWidget
{
public:
  QLabel* label_Visible = nullptr;
  QCheckBox* checkBox_Visible = nullptr;
  QLabel* label_OverallOpacity = nullptr;
  ctkSliderWidget* SliderWidget_Opacity = nullptr;
  QFrame* frame_VisibilityOpacity = nullptr;
  QLabel* label_Visibility = nullptr;
  QLabel* label_Opacity = nullptr;
  QLabel* label_SliceFill = nullptr;
  QCheckBox* checkBox_VisibilitySliceFill = nullptr;
  ctkSliderWidget* SliderWidget_OpacitySliceFill = nullptr;
  QLabel* label_SliceOutline = nullptr;
  QCheckBox* checkBox_VisibilitySliceOutline = nullptr;
  ctkSliderWidget* SliderWidget_OpacitySliceOutline = nullptr;
  QLabel* label_3D = nullptr;
  QCheckBox* checkBox_Visibility3D = nullptr;
  ctkSliderWidget* SliderWidget_Opacity3D = nullptr;
  ctkCollapsibleGroupBox* CollapsibleGroupBox_Advanced = nullptr;
  QLabel* label_Views = nullptr;
  qKSDLDisplayNodeViewComboBox* DisplayNodeViewComboBox = nullptr;
  QLabel* label_SliceIntersectionThickness = nullptr;
  QSpinBox* spinBox_SliceIntersectionThickness = nullptr;
  QLabel* label_Representation3D = nullptr;
  QComboBox* comboBox_DisplayedRepresentation3D = nullptr;
  QLabel* label_Representation2D = nullptr;
  QComboBox* comboBox_DisplayedRepresentation2D = nullptr;
  ctkCollapsibleGroupBox* CollapsibleGroupBox_Advanced3D = nullptr;
  ctkVTKSurfaceMaterialPropertyWidget* MaterialPropertyWidget = nullptr;
  QGroupBox* groupBox_SelectedSegment = nullptr;
  QLabel* label_Visibility_SelectedSegment = nullptr;
  QLabel* label_Opacity_SelectedSegment = nullptr;
  QLabel* label_SliceFill_SelectedSegment = nullptr;
  QCheckBox* checkBox_VisibilitySliceFill_SelectedSegment = nullptr;
  ctkSliderWidget* SliderWidget_OpacitySliceFill_SelectedSegment = nullptr;
  QLabel* label_SliceOutline_SelectedSegment = nullptr;
  QCheckBox* checkBox_VisibilitySliceOutline_SelectedSegment = nullptr;
  ctkSliderWidget* SliderWidget_OpacitySliceOutline_SelectedSegment = nullptr;
  QLabel* label_3D_SelectedSegment = nullptr;
  QCheckBox* checkBox_Visibility3D_SelectedSegment = nullptr;
  ctkSliderWidget* SliderWidget_Opacity3D_SelectedSegment = nullptr;
  ctkCollapsibleGroupBox* CollapsibleGroupBox = nullptr;
  QLabel* label_ClipNode = nullptr;
  qKSDLNodeComboBox* KSDLNodeComboBox_Clip = nullptr;
  qKSDLClipNodeDisplayWidget* TarnelWidget_ClipNodeDisplayProperties = nullptr;
  qKSDLClipNodeWidget* TarnelWidget_ClipNodeProperties = nullptr;

  void setupUi(qKSDLWidget* widget)
  {
    const char* context = "qKSDLSegmentationDisplayNodeWidget";
    auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    widget->setObjectName("qKSDLSegmentationDisplayNodeWidget");
    widget->setWindowTitle(tr("qKSDLSegmentationDisplayNodeWidget"));
    widget->resize(448, 190);
    auto grid = [](QWidget* parent) {
      QGridLayout* layout = new QGridLayout(parent);
      layout->setSpacing(4);
      layout->setContentsMargins(4, 4, 4, 4);
      return layout;
    };
    auto label = [&](QWidget* parent, const char* name, const char* text, bool centred = false) {
      QLabel* result = new QLabel(tr(text), parent);
      result->setObjectName(name);
      if (centred)
      {
        result->setAlignment(Qt::AlignCenter);
      }
      return result;
    };
    auto checkBox = [](QWidget* parent, const char* name) {
      QCheckBox* result = new QCheckBox(parent);
      result->setObjectName(name);
      return result;
    };
    auto slider = [](QWidget* parent, const char* name, double value = 1.0) {
      ctkSliderWidget* result = new ctkSliderWidget(parent);
      result->setObjectName(name);
      result->setSingleStep(0.05);
      result->setPageStep(0.1);
      result->setMaximum(1.0);
      result->setValue(value);
      return result;
    };

    QGridLayout* top = grid(widget);
    this->label_Visible = label(widget, "label_Visible", "Overall visibility:");
    top->addWidget(this->label_Visible, 0, 0);
    this->checkBox_Visible = checkBox(widget, "checkBox_Visible");
    top->addWidget(this->checkBox_Visible, 0, 1);
    this->label_OverallOpacity = label(widget, "label_OverallOpacity", "Overall opacity:");
    top->addWidget(this->label_OverallOpacity, 0, 2);
    this->SliderWidget_Opacity = slider(widget, "SliderWidget_Opacity");
    top->addWidget(this->SliderWidget_Opacity, 0, 3);

    this->frame_VisibilityOpacity = new QFrame(widget);
    this->frame_VisibilityOpacity->setObjectName("frame_VisibilityOpacity");
    this->frame_VisibilityOpacity->setFrameShape(QFrame::StyledPanel);
    QGridLayout* frame = grid(this->frame_VisibilityOpacity);
    QWidget* f = this->frame_VisibilityOpacity;
    this->label_Visibility = label(f, "label_Visibility", "Visibility", true);
    frame->addWidget(this->label_Visibility, 1, 1, 1, 2);
    this->label_Opacity = label(f, "label_Opacity", "Opacity", true);
    frame->addWidget(this->label_Opacity, 1, 3);
    this->label_SliceFill = label(f, "label_SliceFill", "Slice fill:");
    frame->addWidget(this->label_SliceFill, 2, 0);
    frame->addItem(new QSpacerItem(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 2, 1);
    this->checkBox_VisibilitySliceFill = checkBox(f, "checkBox_VisibilitySliceFill");
    frame->addWidget(this->checkBox_VisibilitySliceFill, 2, 2);
    this->SliderWidget_OpacitySliceFill = slider(f, "SliderWidget_OpacitySliceFill", 0.5);
    frame->addWidget(this->SliderWidget_OpacitySliceFill, 2, 3);
    this->label_SliceOutline = label(f, "label_SliceOutline", "Slice outline:");
    frame->addWidget(this->label_SliceOutline, 3, 0);
    this->checkBox_VisibilitySliceOutline = checkBox(f, "checkBox_VisibilitySliceOutline");
    frame->addWidget(this->checkBox_VisibilitySliceOutline, 3, 2);
    this->SliderWidget_OpacitySliceOutline = slider(f, "SliderWidget_OpacitySliceOutline");
    frame->addWidget(this->SliderWidget_OpacitySliceOutline, 3, 3);
    this->label_3D = label(f, "label_3D", "3D:");
    frame->addWidget(this->label_3D, 4, 0);
    this->checkBox_Visibility3D = checkBox(f, "checkBox_Visibility3D");
    frame->addWidget(this->checkBox_Visibility3D, 4, 2);
    this->SliderWidget_Opacity3D = slider(f, "SliderWidget_Opacity3D");
    frame->addWidget(this->SliderWidget_Opacity3D, 4, 3);
    top->addWidget(this->frame_VisibilityOpacity, 2, 0, 1, 4);

    this->CollapsibleGroupBox_Advanced = new ctkCollapsibleGroupBox(widget);
    this->CollapsibleGroupBox_Advanced->setObjectName("CollapsibleGroupBox_Advanced");
    this->CollapsibleGroupBox_Advanced->setTitle(tr("Advanced"));
    QWidget* a = this->CollapsibleGroupBox_Advanced;
    QGridLayout* advanced = grid(a);
    this->label_Views = label(a, "label_Views", "Views:");
    advanced->addWidget(this->label_Views, 0, 0);
    this->DisplayNodeViewComboBox = new qKSDLDisplayNodeViewComboBox(a);
    this->DisplayNodeViewComboBox->setObjectName("DisplayNodeViewComboBox");
    advanced->addWidget(this->DisplayNodeViewComboBox, 0, 1);
    this->label_SliceIntersectionThickness =
      label(a, "label_SliceIntersectionThickness", "Slice intersection thickness:");
    advanced->addWidget(this->label_SliceIntersectionThickness, 1, 0);
    this->spinBox_SliceIntersectionThickness = new QSpinBox(a);
    this->spinBox_SliceIntersectionThickness->setObjectName("spinBox_SliceIntersectionThickness");
    this->spinBox_SliceIntersectionThickness->setRange(0, 10);
    this->spinBox_SliceIntersectionThickness->setSuffix(" px");
    advanced->addWidget(this->spinBox_SliceIntersectionThickness, 1, 1);
    this->label_Representation3D = label(a, "label_Representation3D", "Representation in 3D views:");
    this->label_Representation3D->setToolTip(
      tr("Representation that is shown as a model in 3D and as slice intersections in 2D if exists"));
    advanced->addWidget(this->label_Representation3D, 2, 0);
    this->comboBox_DisplayedRepresentation3D = new QComboBox(a);
    this->comboBox_DisplayedRepresentation3D->setObjectName("comboBox_DisplayedRepresentation3D");
    this->comboBox_DisplayedRepresentation3D->setToolTip(tr("Representation that is shown in 3D (models only)"));
    advanced->addWidget(this->comboBox_DisplayedRepresentation3D, 2, 1);
    this->label_Representation2D = label(a, "label_Representation2D", "Representation in 2D views:");
    advanced->addWidget(this->label_Representation2D, 3, 0);
    this->comboBox_DisplayedRepresentation2D = new QComboBox(a);
    this->comboBox_DisplayedRepresentation2D->setObjectName("comboBox_DisplayedRepresentation2D");
    this->comboBox_DisplayedRepresentation2D->setToolTip(tr("Representation that is shown in the 2D slice views"));
    advanced->addWidget(this->comboBox_DisplayedRepresentation2D, 3, 1);

    this->CollapsibleGroupBox_Advanced3D = new ctkCollapsibleGroupBox(a);
    this->CollapsibleGroupBox_Advanced3D->setObjectName("CollapsibleGroupBox_Advanced3D");
    this->CollapsibleGroupBox_Advanced3D->setTitle(tr("3D Display"));
    QGridLayout* display3D = grid(this->CollapsibleGroupBox_Advanced3D);
    this->MaterialPropertyWidget = new ctkVTKSurfaceMaterialPropertyWidget(this->CollapsibleGroupBox_Advanced3D);
    this->MaterialPropertyWidget->setObjectName("MaterialPropertyWidget");
    this->MaterialPropertyWidget->setColorVisible(false);
    this->MaterialPropertyWidget->setOpacityVisible(false);
    this->MaterialPropertyWidget->setBackfaceCullingVisible(false);
    this->MaterialPropertyWidget->setInterpolationModeVisible(true);
    display3D->addWidget(this->MaterialPropertyWidget, 0, 0);
    advanced->addWidget(this->CollapsibleGroupBox_Advanced3D, 4, 0, 1, 2);

    this->groupBox_SelectedSegment = new QGroupBox(tr("Selected segment"), a);
    this->groupBox_SelectedSegment->setObjectName("groupBox_SelectedSegment");
    QWidget* s = this->groupBox_SelectedSegment;
    QGridLayout* selected = grid(s);
    const QString relativeToolTip = tr("Value relative to other segments. The final opacity depends both on the "
                                       "per-segment opacity and the overall opacity (above)");
    this->label_Visibility_SelectedSegment = label(s, "label_Visibility_SelectedSegment", "Visibility", true);
    selected->addWidget(this->label_Visibility_SelectedSegment, 0, 1, 1, 2);
    this->label_Opacity_SelectedSegment = label(s, "label_Opacity_SelectedSegment", "Opacity", true);
    selected->addWidget(this->label_Opacity_SelectedSegment, 0, 3);
    this->label_SliceFill_SelectedSegment = label(s, "label_SliceFill_SelectedSegment", "Slice fill:");
    selected->addWidget(this->label_SliceFill_SelectedSegment, 1, 0);
    selected->addItem(new QSpacerItem(8, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 1);
    this->checkBox_VisibilitySliceFill_SelectedSegment = checkBox(s, "checkBox_VisibilitySliceFill_SelectedSegment");
    selected->addWidget(this->checkBox_VisibilitySliceFill_SelectedSegment, 1, 2);
    this->SliderWidget_OpacitySliceFill_SelectedSegment = slider(s, "SliderWidget_OpacitySliceFill_SelectedSegment");
    this->SliderWidget_OpacitySliceFill_SelectedSegment->setToolTip(relativeToolTip);
    selected->addWidget(this->SliderWidget_OpacitySliceFill_SelectedSegment, 1, 3);
    this->label_SliceOutline_SelectedSegment = label(s, "label_SliceOutline_SelectedSegment", "Slice outline:");
    selected->addWidget(this->label_SliceOutline_SelectedSegment, 2, 0);
    this->checkBox_VisibilitySliceOutline_SelectedSegment =
      checkBox(s, "checkBox_VisibilitySliceOutline_SelectedSegment");
    selected->addWidget(this->checkBox_VisibilitySliceOutline_SelectedSegment, 2, 2);
    this->SliderWidget_OpacitySliceOutline_SelectedSegment =
      slider(s, "SliderWidget_OpacitySliceOutline_SelectedSegment");
    this->SliderWidget_OpacitySliceOutline_SelectedSegment->setToolTip(relativeToolTip);
    selected->addWidget(this->SliderWidget_OpacitySliceOutline_SelectedSegment, 2, 3);
    this->label_3D_SelectedSegment = label(s, "label_3D_SelectedSegment", "3D:");
    selected->addWidget(this->label_3D_SelectedSegment, 3, 0);
    this->checkBox_Visibility3D_SelectedSegment = checkBox(s, "checkBox_Visibility3D_SelectedSegment");
    selected->addWidget(this->checkBox_Visibility3D_SelectedSegment, 3, 2);
    this->SliderWidget_Opacity3D_SelectedSegment = slider(s, "SliderWidget_Opacity3D_SelectedSegment");
    this->SliderWidget_Opacity3D_SelectedSegment->setToolTip(relativeToolTip);
    selected->addWidget(this->SliderWidget_Opacity3D_SelectedSegment, 3, 3);
    advanced->addWidget(this->groupBox_SelectedSegment, 5, 0, 1, 2);
    this->CollapsibleGroupBox_Advanced->setCollapsed(true);
    top->addWidget(this->CollapsibleGroupBox_Advanced, 3, 0, 1, 4);

    this->CollapsibleGroupBox = new ctkCollapsibleGroupBox(widget);
    this->CollapsibleGroupBox->setObjectName("CollapsibleGroupBox");
    this->CollapsibleGroupBox->setTitle(tr("Clipping"));
    QWidget* c = this->CollapsibleGroupBox;
    QGridLayout* clipping = new QGridLayout(c);
    this->label_ClipNode = label(c, "label_ClipNode", "Clip node:");
    clipping->addWidget(this->label_ClipNode, 1, 0);
    this->KSDLNodeComboBox_Clip = new qKSDLNodeComboBox(c);
    this->KSDLNodeComboBox_Clip->setObjectName("KSDLNodeComboBox_Clip");
    this->KSDLNodeComboBox_Clip->setNodeTypes(QStringList() << "vtkKSDLClipNode");
    this->KSDLNodeComboBox_Clip->setShowHidden(true);
    this->KSDLNodeComboBox_Clip->setHideChildNodeTypes(QStringList());
    this->KSDLNodeComboBox_Clip->setNoneEnabled(true);
    this->KSDLNodeComboBox_Clip->setInteractionNodeSingletonTag(QString());
    clipping->addWidget(this->KSDLNodeComboBox_Clip, 1, 1, 1, 2);
    this->TarnelWidget_ClipNodeDisplayProperties = new qKSDLClipNodeDisplayWidget(c);
    this->TarnelWidget_ClipNodeDisplayProperties->setObjectName("TarnelWidget_ClipNodeDisplayProperties");
    clipping->addWidget(this->TarnelWidget_ClipNodeDisplayProperties, 2, 0, 1, 3);
    this->TarnelWidget_ClipNodeProperties = new qKSDLClipNodeWidget(c);
    this->TarnelWidget_ClipNodeProperties->setObjectName("TarnelWidget_ClipNodeProperties");
    clipping->addWidget(this->TarnelWidget_ClipNodeProperties, 3, 0, 1, 3);
    this->CollapsibleGroupBox->setCollapsed(true);
    top->addWidget(this->CollapsibleGroupBox, 5, 0, 1, 4);

    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->KSDLNodeComboBox_Clip,
      SLOT(setKSDLScene(vtkKSDLScene*)));
    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TarnelWidget_ClipNodeDisplayProperties,
      SLOT(setKSDLScene(vtkKSDLScene*)));
    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TarnelWidget_ClipNodeProperties,
      SLOT(setKSDLScene(vtkKSDLScene*)));
  }
};

//----------------------------------------------------------------------------
class qKSDLSegmentationDisplayNodeWidgetPrivate : public Ui_qKSDLSegmentationDisplayNodeWidget
{
  Q_DECLARE_PUBLIC(qKSDLSegmentationDisplayNodeWidget);

protected:
  qKSDLSegmentationDisplayNodeWidget* const q_ptr;

public:
  qKSDLSegmentationDisplayNodeWidgetPrivate(qKSDLSegmentationDisplayNodeWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  /// Refreshes the selected-segment section from the node.
  void updateSelectedSegmentSection();
  /// The segmentation of the edited node's displayable node (null when the
  /// displayable node is not a segmentation node).
  vtkSegmentation* segmentation() const;

  vtkWeakPointer<vtkKSDLSegmentationDisplayNode> SegmentationDisplayNode;
  QString CurrentSegmentID;
  vtkSmartPointer<vtkProperty> MaterialProperty = vtkSmartPointer<vtkProperty>::New();
  bool IsUpdatingWidget = false;
};

void qKSDLSegmentationDisplayNodeWidgetPrivate::init()
{
  Q_Q(qKSDLSegmentationDisplayNodeWidget);
  this->setupUi(q);
  this->MaterialPropertyWidget->setProperty(this->MaterialProperty);

  QObject::connect(this->checkBox_Visible, SIGNAL(stateChanged(int)), q, SLOT(onVisibilityChanged(int)));
  QObject::connect(this->SliderWidget_Opacity, SIGNAL(valueChanged(double)), q, SLOT(onOpacityChanged(double)));
  QObject::connect(this->checkBox_VisibilitySliceFill, SIGNAL(stateChanged(int)), q,
    SLOT(onVisibilitySliceFillChanged(int)));
  QObject::connect(this->checkBox_VisibilitySliceOutline, SIGNAL(stateChanged(int)), q,
    SLOT(onVisibilitySliceOutlineChanged(int)));
  QObject::connect(this->checkBox_Visibility3D, SIGNAL(stateChanged(int)), q, SLOT(onVisibility3DChanged(int)));
  QObject::connect(this->SliderWidget_OpacitySliceFill, SIGNAL(valueChanged(double)), q,
    SLOT(onOpacitySliceFillChanged(double)));
  QObject::connect(this->SliderWidget_OpacitySliceOutline, SIGNAL(valueChanged(double)), q,
    SLOT(onOpacitySliceOutlineChanged(double)));
  QObject::connect(this->SliderWidget_Opacity3D, SIGNAL(valueChanged(double)), q, SLOT(onOpacity3DChanged(double)));
  QObject::connect(this->spinBox_SliceIntersectionThickness, SIGNAL(valueChanged(int)), q,
    SLOT(onSliceIntersectionThicknessChanged(int)));
  QObject::connect(this->comboBox_DisplayedRepresentation3D, SIGNAL(currentIndexChanged(int)), q,
    SLOT(onRepresentation3DChanged(int)));
  QObject::connect(this->comboBox_DisplayedRepresentation2D, SIGNAL(currentIndexChanged(int)), q,
    SLOT(onRepresentation2DChanged(int)));
  QObject::connect(this->checkBox_VisibilitySliceFill_SelectedSegment, SIGNAL(stateChanged(int)), q,
    SLOT(onSegmentVisibilitySliceFillChanged(int)));
  QObject::connect(this->checkBox_VisibilitySliceOutline_SelectedSegment, SIGNAL(stateChanged(int)), q,
    SLOT(onSegmentVisibilitySliceOutlineChanged(int)));
  QObject::connect(this->checkBox_Visibility3D_SelectedSegment, SIGNAL(stateChanged(int)), q,
    SLOT(onSegmentVisibility3DChanged(int)));
  QObject::connect(this->SliderWidget_OpacitySliceFill_SelectedSegment, SIGNAL(valueChanged(double)), q,
    SLOT(onSegmentOpacitySliceFillChanged(double)));
  QObject::connect(this->SliderWidget_OpacitySliceOutline_SelectedSegment, SIGNAL(valueChanged(double)), q,
    SLOT(onSegmentOpacitySliceOutlineChanged(double)));
  QObject::connect(this->SliderWidget_Opacity3D_SelectedSegment, SIGNAL(valueChanged(double)), q,
    SLOT(onSegmentOpacity3DChanged(double)));
  QObject::connect(this->KSDLNodeComboBox_Clip, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SLOT(onClipNodeChanged(vtkKSDLNode*)));
  q->qvtkConnect(this->MaterialProperty, vtkCommand::ModifiedEvent, q, SLOT(onMaterialPropertiesChanged()));

  this->updateSelectedSegmentSection();
  q->updateWidgetFromKSDL();
}

vtkSegmentation* qKSDLSegmentationDisplayNodeWidgetPrivate::segmentation() const
{
  vtkKSDLSegmentationNode* segmentationNode =
    this->SegmentationDisplayNode
      ? vtkKSDLSegmentationNode::SafeDownCast(this->SegmentationDisplayNode->GetDisplayableNode())
      : nullptr;
  return segmentationNode ? segmentationNode->GetSegmentation() : nullptr;
}

void qKSDLSegmentationDisplayNodeWidgetPrivate::updateSelectedSegmentSection()
{
  vtkKSDLSegmentationDisplayNode::SegmentDisplayProperties properties;
  bool found = false;
  vtkSegmentation* segmentation = this->segmentation();
  const std::string segmentID = this->CurrentSegmentID.toStdString();
  if (this->SegmentationDisplayNode && !this->CurrentSegmentID.isEmpty() && segmentation &&
      segmentation->GetSegment(segmentID))
  {
    found = this->SegmentationDisplayNode->GetSegmentDisplayProperties(segmentID, properties);
    this->groupBox_SelectedSegment->setEnabled(found);
  }
  if (!found)
  {
    this->groupBox_SelectedSegment->setEnabled(false);
    this->groupBox_SelectedSegment->setTitle(
      QCoreApplication::translate("qKSDLSegmentationDisplayNodeWidget", "Selected segment: none"));
    return;
  }
  auto setChecked = [](QCheckBox* box, bool checked) {
    const bool wasBlocked = box->blockSignals(true);
    box->setChecked(checked);
    box->blockSignals(wasBlocked);
  };
  auto setValue = [](ctkSliderWidget* slider, double value) {
    const bool wasBlocked = slider->blockSignals(true);
    slider->setValue(value);
    slider->blockSignals(wasBlocked);
  };
  setChecked(this->checkBox_VisibilitySliceFill_SelectedSegment, properties.Visible2DFill);
  setChecked(this->checkBox_VisibilitySliceOutline_SelectedSegment, properties.Visible2DOutline);
  setChecked(this->checkBox_Visibility3D_SelectedSegment, properties.Visible3D);
  setValue(this->SliderWidget_OpacitySliceFill_SelectedSegment, properties.Opacity2DFill);
  setValue(this->SliderWidget_OpacitySliceOutline_SelectedSegment, properties.Opacity2DOutline);
  setValue(this->SliderWidget_Opacity3D_SelectedSegment, properties.Opacity3D);

  vtkSegmentation* current = this->segmentation();
  vtkSegment* segment = current ? current->GetSegment(segmentID) : nullptr;
  if (!current)
  {
    qCritical().noquote().nospace() << "void qKSDLSegmentationDisplayNodeWidget::updateSelectedSegmentSection()"
                                    << ": Invalid segmentation node!";
    return;
  }
  if (!segment)
  {
    vtkKSDLNode* segmentationNode = this->SegmentationDisplayNode->GetDisplayableNode();
    qCritical().noquote().nospace() << "void qKSDLSegmentationDisplayNodeWidget::updateSelectedSegmentSection()"
                                    << ": Unable to access segment " << this->CurrentSegmentID << " in segmentation "
                                    << (segmentationNode ? segmentationNode->GetName() : "");
    return;
  }
  this->groupBox_SelectedSegment->setTitle(
    QCoreApplication::translate("qKSDLSegmentationDisplayNodeWidget", "Selected segment: %1")
      .arg(QString::fromUtf8(segment->GetName() ? segment->GetName() : "")));
}

//----------------------------------------------------------------------------
qKSDLSegmentationDisplayNodeWidget::qKSDLSegmentationDisplayNodeWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSegmentationDisplayNodeWidgetPrivate(*this))
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  d->init();
}

qKSDLSegmentationDisplayNodeWidget::~qKSDLSegmentationDisplayNodeWidget() = default;

//----------------------------------------------------------------------------
void qKSDLSegmentationDisplayNodeWidget::setSegmentationDisplayNode(vtkKSDLSegmentationDisplayNode* node)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (node == d->SegmentationDisplayNode)
  {
    return;
  }
  vtkKSDLSegmentationDisplayNode* displayNode = vtkKSDLSegmentationDisplayNode::SafeDownCast(node);
  this->qvtkReconnect(d->SegmentationDisplayNode, displayNode, vtkCommand::ModifiedEvent, this,
    SLOT(updateWidgetFromKSDL()));
  d->SegmentationDisplayNode = displayNode;
  this->updateWidgetFromKSDL();
}

void qKSDLSegmentationDisplayNodeWidget::setSegmentationNode(vtkKSDLSegmentationNode* node)
{
  this->setSegmentationDisplayNode(
    node ? vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode()) : nullptr);
}

vtkKSDLSegmentationDisplayNode* qKSDLSegmentationDisplayNodeWidget::segmentationDisplayNode()
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  return d->SegmentationDisplayNode;
}

QString qKSDLSegmentationDisplayNodeWidget::segmentationDisplayNodeID()
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  return d->SegmentationDisplayNode && d->SegmentationDisplayNode->GetID()
           ? QString(d->SegmentationDisplayNode->GetID())
           : QString("");
}

QString qKSDLSegmentationDisplayNodeWidget::currentSegmentID()
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  return d->CurrentSegmentID;
}

void qKSDLSegmentationDisplayNodeWidget::setCurrentSegmentID(QString segmentID)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  d->CurrentSegmentID = segmentID;
  d->updateSelectedSegmentSection();
}

//----------------------------------------------------------------------------
void qKSDLSegmentationDisplayNodeWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  vtkKSDLSegmentationDisplayNode* displayNode = d->SegmentationDisplayNode;
  this->setEnabled(displayNode != nullptr);
  if (!displayNode || d->IsUpdatingWidget)
  {
    return;
  }
  d->IsUpdatingWidget = true;
  if (!vtkKSDLSegmentationNode::SafeDownCast(displayNode->GetDisplayableNode()))
  {
    d->IsUpdatingWidget = false;
    return;
  }

  // A change of this box is written back through its slot.
  d->checkBox_Visible->setChecked(displayNode->GetVisibility() != 0);

  auto setChecked = [](QCheckBox* box, bool checked) {
    const bool wasBlocked = box->blockSignals(true);
    box->setChecked(checked);
    box->blockSignals(wasBlocked);
  };
  auto setValue = [](ctkSliderWidget* slider, double value) {
    const bool wasBlocked = slider->blockSignals(true);
    slider->setValue(value);
    slider->blockSignals(wasBlocked);
  };
  setValue(d->SliderWidget_Opacity, displayNode->GetOpacity());
  setChecked(d->checkBox_VisibilitySliceFill, displayNode->GetVisibility2DFill());
  setChecked(d->checkBox_VisibilitySliceOutline, displayNode->GetVisibility2DOutline());
  setChecked(d->checkBox_Visibility3D, displayNode->GetVisibility3D() != 0);
  setValue(d->SliderWidget_OpacitySliceFill, displayNode->GetOpacity2DFill());
  setValue(d->SliderWidget_OpacitySliceOutline, displayNode->GetOpacity2DOutline());
  setValue(d->SliderWidget_Opacity3D, displayNode->GetOpacity3D());

  // The spin box writes a value it had to clamp back to the node.
  d->spinBox_SliceIntersectionThickness->setValue(displayNode->GetSliceIntersectionThickness());

  this->populate3DRepresentationsCombobox();
  this->populate2DRepresentationsCombobox();
  const QString name3D = QString::fromStdString(displayNode->GetDisplayRepresentationName3D());
  if (!name3D.isEmpty())
  {
    d->comboBox_DisplayedRepresentation3D->setCurrentIndex(
      d->comboBox_DisplayedRepresentation3D->findText(name3D, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
  const QString name2D = QString::fromStdString(displayNode->GetDisplayRepresentationName2D());
  if (!name2D.isEmpty())
  {
    d->comboBox_DisplayedRepresentation2D->setCurrentIndex(
      d->comboBox_DisplayedRepresentation2D->findText(name2D, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }

  d->DisplayNodeViewComboBox->setKSDLDisplayNode(displayNode);

  const bool wasBlocked = d->KSDLNodeComboBox_Clip->blockSignals(true);
  d->KSDLNodeComboBox_Clip->setCurrentNode(displayNode->GetClipNode());
  d->KSDLNodeComboBox_Clip->blockSignals(wasBlocked);
  d->TarnelWidget_ClipNodeDisplayProperties->setKSDLDisplayNode(displayNode);
  d->TarnelWidget_ClipNodeProperties->setKSDLClipNode(displayNode->GetClipNode());

  // IsUpdatingWidget keeps these from being written back.
  d->MaterialProperty->SetInterpolation(displayNode->GetInterpolation());
  d->MaterialProperty->SetAmbient(displayNode->GetAmbient());
  d->MaterialProperty->SetDiffuse(displayNode->GetDiffuse());
  d->MaterialProperty->SetSpecular(displayNode->GetSpecular());
  d->MaterialProperty->SetSpecularPower(displayNode->GetPower());
  d->MaterialProperty->SetMetallic(displayNode->GetMetallic());
  d->MaterialProperty->SetRoughness(displayNode->GetRoughness());

  d->updateSelectedSegmentSection();
  d->IsUpdatingWidget = false;
}

void qKSDLSegmentationDisplayNodeWidget::populate3DRepresentationsCombobox()
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  vtkKSDLSegmentationDisplayNode* displayNode = d->SegmentationDisplayNode;
  if (!displayNode)
  {
    return;
  }
  QComboBox* combo = d->comboBox_DisplayedRepresentation3D;
  const bool wasBlocked = combo->blockSignals(true);
  combo->clear();
  std::set<std::string> names;
  displayNode->GetPolyDataRepresentationNames(names);
  for (const std::string& name : names)
  {
    combo->addItem(QString::fromStdString(name));
  }
  combo->blockSignals(wasBlocked);
  const QString current = QString::fromStdString(displayNode->GetDisplayRepresentationName3D());
  if (!current.isEmpty())
  {
    combo->setCurrentIndex(combo->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
}

void qKSDLSegmentationDisplayNodeWidget::populate2DRepresentationsCombobox()
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  vtkKSDLSegmentationDisplayNode* displayNode = d->SegmentationDisplayNode;
  if (!displayNode)
  {
    return;
  }
  QComboBox* combo = d->comboBox_DisplayedRepresentation2D;
  const bool wasBlocked = combo->blockSignals(true);
  combo->clear();
  vtkSegmentation* segmentation = d->segmentation();
  if (!segmentation)
  {
    combo->blockSignals(wasBlocked);
    return;
  }
  std::set<std::string> names;
  segmentation->GetConverter()->GetAvailableRepresentationNames(names);
  for (const std::string& name : names)
  {
    combo->addItem(QString::fromStdString(name));
  }
  combo->blockSignals(wasBlocked);
  const QString current = QString::fromStdString(displayNode->GetDisplayRepresentationName2D());
  if (!current.isEmpty())
  {
    combo->setCurrentIndex(combo->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
  }
}

//----------------------------------------------------------------------------
void qKSDLSegmentationDisplayNodeWidget::onVisibilityChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetVisibility(state > 0 ? 1 : 0);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onOpacityChanged(double opacity)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetOpacity(opacity);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onVisibilitySliceFillChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetVisibility2DFill(state != 0);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onVisibilitySliceOutlineChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetVisibility2DOutline(state != 0);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onVisibility3DChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetVisibility3D(state);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onOpacitySliceFillChanged(double opacity)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetOpacity2DFill(opacity);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onOpacitySliceOutlineChanged(double opacity)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetOpacity2DOutline(opacity);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onOpacity3DChanged(double opacity)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetOpacity3D(opacity);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onSliceIntersectionThicknessChanged(int thickness)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetSliceIntersectionThickness(thickness);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onRepresentation3DChanged(int index)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    const QString name = index >= 0 ? d->comboBox_DisplayedRepresentation3D->itemText(index) : QString();
    d->SegmentationDisplayNode->SetPreferredDisplayRepresentationName3D(name.toUtf8().constData());
  }
}

void qKSDLSegmentationDisplayNodeWidget::onRepresentation2DChanged(int index)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    const QString name = index >= 0 ? d->comboBox_DisplayedRepresentation2D->itemText(index) : QString();
    d->SegmentationDisplayNode->SetPreferredDisplayRepresentationName2D(name.toUtf8().constData());
  }
}

void qKSDLSegmentationDisplayNodeWidget::onSegmentVisibilitySliceFillChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode && !d->CurrentSegmentID.isEmpty())
  {
    d->SegmentationDisplayNode->SetSegmentVisibility2DFill(d->CurrentSegmentID.toStdString(), state != 0);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onSegmentVisibilitySliceOutlineChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode && !d->CurrentSegmentID.isEmpty())
  {
    d->SegmentationDisplayNode->SetSegmentVisibility2DOutline(d->CurrentSegmentID.toStdString(), state != 0);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onSegmentVisibility3DChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode && !d->CurrentSegmentID.isEmpty())
  {
    d->SegmentationDisplayNode->SetSegmentVisibility3D(d->CurrentSegmentID.toStdString(), state != 0);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onSegmentOpacitySliceFillChanged(double opacity)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode && !d->CurrentSegmentID.isEmpty())
  {
    d->SegmentationDisplayNode->SetSegmentOpacity2DFill(d->CurrentSegmentID.toStdString(), opacity);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onSegmentOpacitySliceOutlineChanged(double opacity)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode && !d->CurrentSegmentID.isEmpty())
  {
    d->SegmentationDisplayNode->SetSegmentOpacity2DOutline(d->CurrentSegmentID.toStdString(), opacity);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onSegmentOpacity3DChanged(double opacity)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode && !d->CurrentSegmentID.isEmpty())
  {
    d->SegmentationDisplayNode->SetSegmentOpacity3D(d->CurrentSegmentID.toStdString(), opacity);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onEnableClippingChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetClipping(state);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onEnableCappingChanged(int state)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetClippingCapSurface(state != 0);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onCappingOpacityChanged(double opacity)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (d->SegmentationDisplayNode)
  {
    d->SegmentationDisplayNode->SetClippingCapOpacity(opacity);
  }
}

void qKSDLSegmentationDisplayNodeWidget::onClipNodeChanged(vtkKSDLNode* node)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  if (!d->SegmentationDisplayNode)
  {
    return;
  }
  vtkKSDLClipNode* clipNode = vtkKSDLClipNode::SafeDownCast(node);
  d->SegmentationDisplayNode->SetAndObserveClipNodeID(clipNode ? clipNode->GetID() : nullptr);
}

void qKSDLSegmentationDisplayNodeWidget::onMaterialPropertiesChanged()
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  vtkKSDLSegmentationDisplayNode* displayNode = d->SegmentationDisplayNode;
  if (d->IsUpdatingWidget || !displayNode)
  {
    return;
  }
  const int wasModifying = displayNode->StartModify();
  displayNode->SetInterpolation(d->MaterialProperty->GetInterpolation());
  displayNode->SetAmbient(d->MaterialProperty->GetAmbient());
  displayNode->SetDiffuse(d->MaterialProperty->GetDiffuse());
  displayNode->SetSpecular(d->MaterialProperty->GetSpecular());
  displayNode->SetPower(d->MaterialProperty->GetSpecularPower());
  displayNode->SetMetallic(d->MaterialProperty->GetMetallic());
  displayNode->SetRoughness(d->MaterialProperty->GetRoughness());
  displayNode->EndModify(wasModifying);
}

void qKSDLSegmentationDisplayNodeWidget::onSegmentSelectionChanged(const QItemSelection&, const QItemSelection&)
{
  Q_D(qKSDLSegmentationDisplayNodeWidget);
  qKSDLSegmentsTableView* table = qobject_cast<qKSDLSegmentsTableView*>(this->sender());
  if (!table)
  {
    return;
  }
  const QStringList selected = table->selectedSegmentIDs();
  d->CurrentSegmentID = selected.isEmpty() ? QString() : selected.first();
  d->updateSelectedSegmentSection();
}
