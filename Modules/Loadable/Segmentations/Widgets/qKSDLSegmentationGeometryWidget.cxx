/*
 * Shows a segmentation's labelmap geometry and lets the user derive a new one from a source node.
 * The form fields, the segmentation node and the geometry logic live in the private class; the
 * logic keeps the options and the output image that the display is filled from. A change in a
 * field travels by signal to a slot that passes the value to the logic and then calls
 * updateWidgetFromKSDL(), the central refresh. That refresh resets the output, fills it by
 * calculation or from the stored reference geometry, and updates the fields. Programmatic setters
 * for the options go through the same fields, so field and logic stay in step.
 */
#include "qKSDLSegmentationGeometryWidget.h"

#include <vtkTarnelSegmentationGeometryLogic.h>
#include <vtkTarnelSegmentationsModuleLogic.h>

#include <qKSDLCoordinatesWidget.h>
#include <qKSDLNodeComboBox.h>

#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLTransformableNode.h>

#include <ctkDoubleSpinBox.h>
#include <ctkMatrixWidget.h>

#include <vtkCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOrientedImageData.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

//----------------------------------------------------------------------------
class Ui_qKSDLSegmentationGeometryWidget
{
public:
  // The form's widgets are created in setupUi() with Qt parents below the outer widget, which
  // deletes them; these pointers do not own anything.
  QFrame* frame_SourceGeometry = nullptr;
  qKSDLNodeComboBox* KSDLNodeComboBox_SourceGeometryNode = nullptr;
  QGroupBox* groupBox_VolumeSpacingOptions = nullptr;
  ctkDoubleSpinBox* DoubleSpinBox_OversamplingFactor = nullptr;
  QCheckBox* checkBox_IsotropicSpacing = nullptr;
  QGroupBox* groupBox_SegmentationLabelmapGeometry = nullptr;
  qKSDLCoordinatesWidget* KSDLCoordinatesWidget_Dimensions = nullptr;
  qKSDLCoordinatesWidget* KSDLCoordinatesWidget_Spacing = nullptr;
  qKSDLCoordinatesWidget* KSDLCoordinatesWidget_Origin = nullptr;
  ctkMatrixWidget* MatrixWidget_Directions = nullptr;
  QGroupBox* groupBox_AdditionalOptions = nullptr;
  QCheckBox* CheckBox_PadSegmentation = nullptr;
  QLabel* label_Error = nullptr;

  void setupUi(qKSDLWidget* widget)
  {
    const char* context = "qKSDLSegmentationGeometryWidget";
    // This struct-like form class is no QObject and has no tr() of its own, so texts are looked up
    // under the outer widget's class name.
    auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    widget->setObjectName("qKSDLSegmentationGeometryWidget");
    widget->setWindowTitle(tr("SegmentationGeometryWidget"));
    QVBoxLayout* layout = new QVBoxLayout(widget);
    layout->setSpacing(9);
    layout->setContentsMargins(4, 4, 4, 4);

    this->frame_SourceGeometry = new QFrame(widget);
    this->frame_SourceGeometry->setObjectName("frame_SourceGeometry");
    this->frame_SourceGeometry->setFrameShape(QFrame::StyledPanel);
    this->frame_SourceGeometry->setFrameShadow(QFrame::Raised);
    QGridLayout* sourceLayout = new QGridLayout(this->frame_SourceGeometry);
    sourceLayout->addWidget(new QLabel(tr("Source geometry:"), this->frame_SourceGeometry), 0, 0);
    this->KSDLNodeComboBox_SourceGeometryNode = new qKSDLNodeComboBox(this->frame_SourceGeometry);
    this->KSDLNodeComboBox_SourceGeometryNode->setObjectName("KSDLNodeComboBox_SourceGeometryNode");
    this->KSDLNodeComboBox_SourceGeometryNode->setNodeTypes(QStringList() << "vtkKSDLScalarVolumeNode"
                                                                          << "vtkKSDLSegmentationNode"
                                                                          << "vtkKSDLModelNode"
                                                                          << "vtkKSDLMarkupsROINode");
    // Choosing the empty entry makes the current node null, which sends updateWidgetFromKSDL() to
    // the segmentation's stored reference geometry instead of a calculation.
    this->KSDLNodeComboBox_SourceGeometryNode->setNoneEnabled(true);
    this->KSDLNodeComboBox_SourceGeometryNode->setNoneDisplay(
      tr("Showing current segmentation labelmap geometry. Click here to change"));
    this->KSDLNodeComboBox_SourceGeometryNode->setAddEnabled(false);
    this->KSDLNodeComboBox_SourceGeometryNode->setRemoveEnabled(false);
    sourceLayout->addWidget(this->KSDLNodeComboBox_SourceGeometryNode, 0, 1);

    this->groupBox_VolumeSpacingOptions = new QGroupBox(tr("Volume spacing options"), this->frame_SourceGeometry);
    this->groupBox_VolumeSpacingOptions->setObjectName("groupBox_VolumeSpacingOptions");
    QGridLayout* spacingOptions = new QGridLayout(this->groupBox_VolumeSpacingOptions);
    const QString oversamplingToolTip = tr("Split each voxel of the volume to this many voxels along each direction. "
                                           "Useful when increasing the resolution is needed");
    QLabel* oversamplingLabel = new QLabel(tr("Oversampling factor:"), this->groupBox_VolumeSpacingOptions);
    oversamplingLabel->setToolTip(oversamplingToolTip);
    spacingOptions->addWidget(oversamplingLabel, 0, 0);
    this->DoubleSpinBox_OversamplingFactor = new ctkDoubleSpinBox(this->groupBox_VolumeSpacingOptions);
    this->DoubleSpinBox_OversamplingFactor->setObjectName("DoubleSpinBox_OversamplingFactor");
    // The lower limit keeps the factor above zero. The range is symmetric as a ratio: 20 is the
    // largest factor and 1/20 = 0.05 the smallest.
    this->DoubleSpinBox_OversamplingFactor->setMinimum(0.05);
    this->DoubleSpinBox_OversamplingFactor->setMaximum(20.0);
    this->DoubleSpinBox_OversamplingFactor->setSingleStep(0.5);
    this->DoubleSpinBox_OversamplingFactor->setValue(1.0);
    this->DoubleSpinBox_OversamplingFactor->setToolTip(oversamplingToolTip);
    spacingOptions->addWidget(this->DoubleSpinBox_OversamplingFactor, 0, 1);
    const QString isotropicToolTip = tr("Resample the volume to have isotropic spacing, which means the voxels will "
                                        "be cubes. Use smallest spacing. Useful if the volume has elongated voxels.");
    QLabel* isotropicLabel = new QLabel(tr("Isotropic spacing:"), this->groupBox_VolumeSpacingOptions);
    isotropicLabel->setToolTip(isotropicToolTip);
    spacingOptions->addWidget(isotropicLabel, 1, 0);
    this->checkBox_IsotropicSpacing = new QCheckBox(this->groupBox_VolumeSpacingOptions);
    this->checkBox_IsotropicSpacing->setObjectName("checkBox_IsotropicSpacing");
    this->checkBox_IsotropicSpacing->setToolTip(isotropicToolTip);
    spacingOptions->addWidget(this->checkBox_IsotropicSpacing, 1, 1);
    sourceLayout->addWidget(this->groupBox_VolumeSpacingOptions, 1, 0, 1, 2);
    layout->addWidget(this->frame_SourceGeometry);

    this->groupBox_SegmentationLabelmapGeometry = new QGroupBox(tr("Segmentation labelmap geometry"), widget);
    this->groupBox_SegmentationLabelmapGeometry->setObjectName("groupBox_SegmentationLabelmapGeometry");
    QGridLayout* geometry = new QGridLayout(this->groupBox_SegmentationLabelmapGeometry);
    QWidget* g = this->groupBox_SegmentationLabelmapGeometry;
    // Builds one read-only row of numbers. Fields start disabled, and only the spacing field is
    // enabled later, when the chosen source takes a typed spacing; dimensions use 0 decimals
    // because they are voxel counts.
    auto coordinates = [&](const char* name, int decimals) {
      qKSDLCoordinatesWidget* result = new qKSDLCoordinatesWidget(g);
      result->setObjectName(name);
      result->setEnabled(false);
      result->setDecimals(decimals);
      return result;
    };
    geometry->addWidget(new QLabel(tr("Dimensions:"), g), 0, 0);
    this->KSDLCoordinatesWidget_Dimensions = coordinates("KSDLCoordinatesWidget_Dimensions", 0);
    geometry->addWidget(this->KSDLCoordinatesWidget_Dimensions, 0, 1);
    geometry->addWidget(new QLabel(tr("Spacing:"), g), 1, 0);
    this->KSDLCoordinatesWidget_Spacing = coordinates("KSDLCoordinatesWidget_Spacing", 2);
    this->KSDLCoordinatesWidget_Spacing->setDecimalsOption(ctkDoubleSpinBox::DecimalsOptions(31));
    this->KSDLCoordinatesWidget_Spacing->setQuantity("length");
    geometry->addWidget(this->KSDLCoordinatesWidget_Spacing, 1, 1);
    geometry->addWidget(new QLabel(tr("Origin:"), g), 4, 0);
    this->KSDLCoordinatesWidget_Origin = coordinates("KSDLCoordinatesWidget_Origin", 2);
    this->KSDLCoordinatesWidget_Origin->setQuantity("length");
    geometry->addWidget(this->KSDLCoordinatesWidget_Origin, 4, 1);
    geometry->addWidget(new QLabel(tr("Directions:"), g), 6, 0);
    this->MatrixWidget_Directions = new ctkMatrixWidget(g);
    this->MatrixWidget_Directions->setObjectName("MatrixWidget_Directions");
    this->MatrixWidget_Directions->setRowCount(3);
    this->MatrixWidget_Directions->setColumnCount(3);
    this->MatrixWidget_Directions->setDecimals(3);
    this->MatrixWidget_Directions->setEnabled(false);
    geometry->addWidget(this->MatrixWidget_Directions, 6, 1);

    this->groupBox_AdditionalOptions = new QGroupBox(tr("Additional Options"), g);
    this->groupBox_AdditionalOptions->setObjectName("groupBox_AdditionalOptions");
    QHBoxLayout* additional = new QHBoxLayout(this->groupBox_AdditionalOptions);
    additional->addWidget(new QLabel(tr("Pad output:"), this->groupBox_AdditionalOptions));
    // The box gets no text here because its icon and text serve as the warning area:
    // updateGeometryWidgets() fills them when the segmentation may not fit into the new geometry.
    this->CheckBox_PadSegmentation = new QCheckBox(this->groupBox_AdditionalOptions);
    this->CheckBox_PadSegmentation->setObjectName("CheckBox_PadSegmentation");
    this->CheckBox_PadSegmentation->setIconSize(QSize(12, 12));
    additional->addWidget(this->CheckBox_PadSegmentation);
    additional->addStretch(1);
    geometry->addWidget(this->groupBox_AdditionalOptions, 7, 0, 1, 2);

    // This text is a placeholder. The refresh at the end of init() replaces it, and later
    // refreshes hide the label unless there is something to report.
    this->label_Error = new QLabel(tr("Error message"), g);
    this->label_Error->setObjectName("label_Error");
    QFont bold = this->label_Error->font();
    bold.setBold(true);
    this->label_Error->setFont(bold);
    this->label_Error->setWordWrap(true);
    QPalette palette = this->label_Error->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, Qt::red);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, Qt::red);
    // Without a segmentation node the whole widget is disabled, so the "no segmentation" message
    // appears in this grey, while calculation errors, shown with the widget enabled, appear in
    // red.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    this->label_Error->setPalette(palette);
    geometry->addWidget(this->label_Error, 8, 0, 1, 2);
    layout->addWidget(this->groupBox_SegmentationLabelmapGeometry);

    // Passes the widget's scene on to the node selector and the number fields, so setting it once
    // on the outer widget is enough. setSegmentationNode() relies on this when it adopts the scene
    // of its node.
    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->KSDLNodeComboBox_SourceGeometryNode,
      SLOT(setKSDLScene(vtkKSDLScene*)));
    for (qKSDLCoordinatesWidget* field : { this->KSDLCoordinatesWidget_Dimensions, this->KSDLCoordinatesWidget_Spacing,
           this->KSDLCoordinatesWidget_Origin })
    {
      QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), field, SLOT(setKSDLScene(vtkKSDLScene*)));
    }
  }
};

//----------------------------------------------------------------------------
class qKSDLSegmentationGeometryWidgetPrivate : public Ui_qKSDLSegmentationGeometryWidget
{
  Q_DECLARE_PUBLIC(qKSDLSegmentationGeometryWidget);

protected:
  qKSDLSegmentationGeometryWidget* const q_ptr;

public:
  qKSDLSegmentationGeometryWidgetPrivate(qKSDLSegmentationGeometryWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  /// Shows the logic's output geometry.
  void updateGeometryWidgets();
  /// Sets the spacing field from \a spacing through the logic's axis order,
  /// without feeding it back.
  void showSpacing(const double spacing[3]);

  // Weak, so the widget does not keep the node alive. When the node is destroyed the pointer turns
  // null, and the next refresh shows the state without a segmentation.
  vtkWeakPointer<vtkKSDLSegmentationNode> SegmentationNode;
  // One logic object per widget. It carries the option values and the output geometry between
  // slots, so the slots need no copies of their own.
  vtkSmartPointer<vtkTarnelSegmentationGeometryLogic> Logic =
    vtkSmartPointer<vtkTarnelSegmentationGeometryLogic>::New();
  bool EditEnabled = false;
};

// Creates the fields first, since the connections need them, and sets the logic's padding to match
// the unchecked box. The last call draws the initial state, which has no segmentation node.
void qKSDLSegmentationGeometryWidgetPrivate::init()
{
  Q_Q(qKSDLSegmentationGeometryWidget);
  this->setupUi(q);
  this->Logic->SetPadSegmentation(false);
  QObject::connect(this->KSDLNodeComboBox_SourceGeometryNode, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q,
    SLOT(onSourceNodeChanged(vtkKSDLNode*)));
  QObject::connect(this->DoubleSpinBox_OversamplingFactor, SIGNAL(valueChanged(double)), q,
    SLOT(onOversamplingFactorChanged(double)));
  QObject::connect(this->checkBox_IsotropicSpacing, SIGNAL(toggled(bool)), q, SLOT(onIsotropicSpacingChanged(bool)));
  QObject::connect(this->KSDLCoordinatesWidget_Spacing, SIGNAL(coordinatesChanged(double*)), q,
    SLOT(onUserSpacingChanged(double*)));
  QObject::connect(this->CheckBox_PadSegmentation, SIGNAL(toggled(bool)), q, SLOT(onPadSegmentationChanged(bool)));
  q->setEnabled(false);
  q->updateWidgetFromKSDL();
}

// Reorders the spacing before display: field i shows the component that the logic names for axis
// i. With axes {2, 0, 1} and spacing {1, 2, 3} the fields read 3, 1, 2. An index outside 0 to 2
// falls back to the field's own position, so {-1, -1, -1} leaves the order unchanged.
void qKSDLSegmentationGeometryWidgetPrivate::showSpacing(const double spacing[3])
{
  int axes[3];
  this->Logic->GetInputAxisIndexForSpacingOutput(axes);
  double shown[3];
  for (int i = 0; i < 3; ++i)
  {
    shown[i] = spacing[axes[i] >= 0 && axes[i] < 3 ? axes[i] : i];
  }
  // With signals on, setCoordinates() would reach onUserSpacingChanged(), which would store the
  // calculated spacing as if the user had typed it and start another refresh from inside this one.
  // The earlier blocking state is put back, so a block set by a caller survives.
  const bool wasBlocked = this->KSDLCoordinatesWidget_Spacing->blockSignals(true);
  this->KSDLCoordinatesWidget_Spacing->setCoordinates(shown);
  this->KSDLCoordinatesWidget_Spacing->blockSignals(wasBlocked);
}

void qKSDLSegmentationGeometryWidgetPrivate::updateGeometryWidgets()
{
  vtkOrientedImageData* image = this->Logic->GetOutputGeometryImageData();
  if (!image)
  {
    qCritical().noquote().nospace() << Q_FUNC_INFO << ": Invalid geometry image data";
    return;
  }
  int dimensions[3];
  image->GetDimensions(dimensions);
  // Dimensions are voxel counts taken from the extent: an axis running from 0 to 9 gives 10. This
  // field, the origin and the matrix have no change signals connected here, so unlike the spacing
  // they can be set without blocking.
  this->KSDLCoordinatesWidget_Dimensions->setCoordinates(dimensions[0], dimensions[1], dimensions[2]);
  this->showSpacing(image->GetSpacing());
  this->KSDLCoordinatesWidget_Origin->setCoordinates(image->GetOrigin());
  vtkNew<vtkMatrix4x4> directions;
  image->GetDirectionMatrix(directions);
  // The direction matrix is 4x4, but only its upper left 3x3 part holds the axis directions, which
  // matches the three rows and columns of the matrix field.
  for (int row = 0; row < 3; ++row)
  {
    for (int column = 0; column < 3; ++column)
    {
      this->MatrixWidget_Directions->setValue(row, column, directions->GetElement(row, column));
    }
  }

  // Cleared on each pass so that a warning from an earlier geometry does not outlive it; the check
  // below sets it again if it still applies.
  this->CheckBox_PadSegmentation->setIcon(QIcon());
  this->CheckBox_PadSegmentation->setText(QString());
  vtkSegmentation* segmentation = this->SegmentationNode ? this->SegmentationNode->GetSegmentation() : nullptr;
  // The fit is checked only while padding is off. The segments' common geometry, over the union of
  // their effective extents, is compared with the new one. An empty or unreadable common geometry
  // yields no warning.
  if (segmentation && !this->Logic->GetPadSegmentation())
  {
    const std::string current =
      segmentation->DetermineCommonLabelmapGeometry(vtkSegmentation::EXTENT_UNION_OF_EFFECTIVE_SEGMENTS);
    vtkNew<vtkOrientedImageData> currentGeometry;
    if (!current.empty() && vtkSegmentationConverter::DeserializeImageGeometry(current, currentGeometry, false) &&
        vtkTarnelSegmentationsModuleLogic::IsSegmentationExentOutsideReferenceGeometry(image, currentGeometry))
    {
      this->CheckBox_PadSegmentation->setIcon(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning));
      this->CheckBox_PadSegmentation->setText(QCoreApplication::translate("qKSDLSegmentationGeometryWidget",
        "The current segmentation may not fit into the new geometry."));
    }
  }
}

//----------------------------------------------------------------------------
qKSDLSegmentationGeometryWidget::qKSDLSegmentationGeometryWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLSegmentationGeometryWidgetPrivate(*this))
{
  Q_D(qKSDLSegmentationGeometryWidget);
  d->init();
}

// Defaulted here rather than in the header because deleting the private object needs its complete
// type.
qKSDLSegmentationGeometryWidget::~qKSDLSegmentationGeometryWidget() = default;

//----------------------------------------------------------------------------
void qKSDLSegmentationGeometryWidget::setSegmentationNode(vtkKSDLSegmentationNode* node)
{
  Q_D(qKSDLSegmentationGeometryWidget);
  // Setting the same node again does nothing, so callers such as the dialog can repeat the call
  // cheaply. A first call with null also ends here, as init() has already drawn the empty state.
  if (node == d->SegmentationNode)
  {
    return;
  }
  vtkKSDLSegmentationNode* segmentationNode = vtkKSDLSegmentationNode::SafeDownCast(node);
  if (segmentationNode)
  {
    this->setKSDLScene(segmentationNode->GetScene());
  }
  // Must run before the member is overwritten, because it needs the old node to drop its observer.
  // From then on a ModifiedEvent of the new node refreshes the widget.
  this->qvtkReconnect(d->SegmentationNode, segmentationNode, vtkCommand::ModifiedEvent, this,
    SLOT(updateWidgetFromKSDL()));
  d->SegmentationNode = segmentationNode;
  d->Logic->SetInputSegmentationNode(segmentationNode);
  this->updateWidgetFromKSDL();
}

vtkKSDLSegmentationNode* qKSDLSegmentationGeometryWidget::segmentationNode() const
{
  Q_D(const qKSDLSegmentationGeometryWidget);
  return d->SegmentationNode;
}

QString qKSDLSegmentationGeometryWidget::segmentationNodeID() const
{
  Q_D(const qKSDLSegmentationGeometryWidget);
  // Gives an empty string both when no node is set and when the node has no ID yet.
  return d->SegmentationNode && d->SegmentationNode->GetID() ? QString(d->SegmentationNode->GetID()) : QString("");
}

bool qKSDLSegmentationGeometryWidget::editEnabled() const
{
  Q_D(const qKSDLSegmentationGeometryWidget);
  return d->EditEnabled;
}

void qKSDLSegmentationGeometryWidget::setEditEnabled(bool aEditEnabled)
{
  Q_D(qKSDLSegmentationGeometryWidget);
  d->EditEnabled = aEditEnabled;
  this->updateWidgetFromKSDL();
}

vtkKSDLNode* qKSDLSegmentationGeometryWidget::sourceNode() const
{
  Q_D(const qKSDLSegmentationGeometryWidget);
  return d->KSDLNodeComboBox_SourceGeometryNode->currentNode();
}

void qKSDLSegmentationGeometryWidget::setSourceNode(vtkKSDLNode* sourceNode)
{
  Q_D(qKSDLSegmentationGeometryWidget);
  // Null skips the scene check and is accepted; it clears the selection.
  if (sourceNode && sourceNode->GetScene() != this->ksdlScene())
  {
    qCritical().noquote().nospace()
      << Q_FUNC_INFO << ": KSDL scene of the given source node and the widget are different, cannot set node";
    return;
  }
  // Moves the observer while the selector still reports the old node; after setCurrentNode() that
  // node could no longer be found here. The logic is not touched directly: the selector's signal
  // leads to onSourceNodeChanged(), which passes the node on.
  this->qvtkReconnect(d->KSDLNodeComboBox_SourceGeometryNode->currentNode(), sourceNode, vtkCommand::ModifiedEvent,
    this, SLOT(updateWidgetFromKSDL()));
  d->KSDLNodeComboBox_SourceGeometryNode->setCurrentNode(sourceNode);
}

double qKSDLSegmentationGeometryWidget::oversamplingFactor() const
{
  Q_D(const qKSDLSegmentationGeometryWidget);
  return d->DoubleSpinBox_OversamplingFactor->value();
}

void qKSDLSegmentationGeometryWidget::setOversamplingFactor(double aOversamplingFactor)
{
  Q_D(qKSDLSegmentationGeometryWidget);
  // The spin box limits the value to its range, so 50 becomes 20, and its signal then updates the
  // logic. Setting the value it already has emits nothing and causes no recalculation.
  d->DoubleSpinBox_OversamplingFactor->setValue(aOversamplingFactor);
}

bool qKSDLSegmentationGeometryWidget::isotropicSpacing() const
{
  Q_D(const qKSDLSegmentationGeometryWidget);
  return d->checkBox_IsotropicSpacing->isChecked();
}

void qKSDLSegmentationGeometryWidget::setIsotropicSpacing(bool aIsotropicSpacing)
{
  Q_D(qKSDLSegmentationGeometryWidget);
  d->checkBox_IsotropicSpacing->setChecked(aIsotropicSpacing);
}

void qKSDLSegmentationGeometryWidget::setSpacing(double aSpacing[3])
{
  Q_D(qKSDLSegmentationGeometryWidget);
  // Signals stay enabled here, in contrast to showSpacing(), since the value has to reach the
  // logic as user spacing. The components are taken in the order of the fields, without axis
  // reordering.
  d->KSDLCoordinatesWidget_Spacing->setCoordinates(aSpacing);
}

bool qKSDLSegmentationGeometryWidget::padSegmentation() const
{
  Q_D(const qKSDLSegmentationGeometryWidget);
  return d->CheckBox_PadSegmentation->isChecked();
}

void qKSDLSegmentationGeometryWidget::setPadSegmentation(bool aPadSegmentation)
{
  Q_D(qKSDLSegmentationGeometryWidget);
  d->CheckBox_PadSegmentation->setChecked(aPadSegmentation);
}

//----------------------------------------------------------------------------
void qKSDLSegmentationGeometryWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLSegmentationGeometryWidget);
  // Starts from a reset output, so the result of a previous source or option cannot show up as the
  // current one.
  d->Logic->ResetGeometryImageData();
  d->label_Error->setVisible(false);
  this->setEnabled(d->SegmentationNode != nullptr);
  if (!d->SegmentationNode)
  {
    d->frame_SourceGeometry->setVisible(false);
    d->groupBox_VolumeSpacingOptions->setVisible(false);
    d->KSDLCoordinatesWidget_Spacing->setEnabled(false);
    d->label_Error->setText(tr("No segmentation node specified!"));
    d->label_Error->setVisible(true);
    d->updateGeometryWidgets();
    return;
  }

  vtkKSDLNode* source = d->KSDLNodeComboBox_SourceGeometryNode->currentNode();
  // A null selection fails this cast as well, so hasSource also means that a node is chosen.
  const bool hasSource = vtkKSDLTransformableNode::SafeDownCast(source) != nullptr;
  bool takesVolumeOptions = false;
  if (vtkKSDLScalarVolumeNode::SafeDownCast(source))
  {
    takesVolumeOptions = true;
  }
  else if (hasSource)
  {
    // A segmentation counts like a volume only if its master representation is a binary labelmap,
    // which has a voxel grid to oversample or make isotropic.
    takesVolumeOptions = d->Logic->IsSourceSegmentationWithBinaryLabelmapMaster();
  }
  d->frame_SourceGeometry->setVisible(d->EditEnabled);
  // The two ways to control spacing exclude each other. A scalar volume shows oversampling and
  // isotropic options with the spacing field locked; a model, which has no voxel grid, hides those
  // options and unlocks the field. With editing off neither is available.
  d->groupBox_VolumeSpacingOptions->setVisible(d->EditEnabled && hasSource && takesVolumeOptions);
  d->KSDLCoordinatesWidget_Spacing->setEnabled(d->EditEnabled && hasSource && !takesVolumeOptions);

  if (d->EditEnabled && hasSource)
  {
    // The logic reports failure as text, and an empty string means success. On failure the
    // geometry fields are not redrawn and keep their earlier values, with the error label shown
    // below them.
    const std::string error = d->Logic->CalculateOutputGeometry();
    if (error.empty())
    {
      d->updateGeometryWidgets();
    }
    else
    {
      const QString text = QString::fromStdString(error);
      d->label_Error->setText(text);
      d->label_Error->setVisible(true);
      qCritical().noquote().nospace() << Q_FUNC_INFO << ": " << text;
    }
    // Ends here in both cases, so a calculated geometry is not overwritten by the stored one
    // below.
    return;
  }

  d->groupBox_VolumeSpacingOptions->setVisible(false);
  const std::string geometry = d->SegmentationNode->GetSegmentation()->GetConverter()->GetConversionParameter(
    vtkSegmentationConverter::GetReferenceImageGeometryParameterName());
  // A segmentation may have no reference geometry yet. The output then stays as the reset left it,
  // and that is what the fields display.
  if (!geometry.empty())
  {
    vtkSegmentationConverter::DeserializeImageGeometry(geometry, d->Logic->GetOutputGeometryImageData(), false, 0, -1);
  }
  d->updateGeometryWidgets();
}

void qKSDLSegmentationGeometryWidget::onSourceNodeChanged(vtkKSDLNode* node)
{
  Q_D(qKSDLSegmentationGeometryWidget);
  // The cast gives null for the empty entry, which clears the source in the logic as well.
  d->Logic->SetSourceGeometryNode(vtkKSDLDisplayableNode::SafeDownCast(node));
  double spacing[3];
  d->Logic->GetUserSpacing(spacing);
  // Shows the logic's own user spacing for the new source before the refresh. A successful
  // calculation replaces it with the output spacing; after a failed one it stays visible, so the
  // field does not keep the previous source's value.
  d->showSpacing(spacing);
  this->updateWidgetFromKSDL();
}

void qKSDLSegmentationGeometryWidget::onOversamplingFactorChanged(double factor)
{
  Q_D(qKSDLSegmentationGeometryWidget);
  d->Logic->SetOversamplingFactor(factor);
  this->updateWidgetFromKSDL();
}

void qKSDLSegmentationGeometryWidget::onIsotropicSpacingChanged(bool isotropic)
{
  Q_D(qKSDLSegmentationGeometryWidget);
  d->Logic->SetIsotropicSpacing(isotropic);
  this->updateWidgetFromKSDL();
}

void qKSDLSegmentationGeometryWidget::onUserSpacingChanged(double* spacing)
{
  Q_D(qKSDLSegmentationGeometryWidget);
  // A null pointer leaves the logic's spacing unchanged, but the display is still refreshed.
  if (spacing)
  {
    d->Logic->SetUserSpacing(spacing);
  }
  this->updateWidgetFromKSDL();
}

void qKSDLSegmentationGeometryWidget::onPadSegmentationChanged(bool pad)
{
  Q_D(qKSDLSegmentationGeometryWidget);
  d->Logic->SetPadSegmentation(pad);
  // Besides recalculating, this refresh removes or restores the warning beside the box, which
  // depends on the padding state.
  this->updateWidgetFromKSDL();
}

//----------------------------------------------------------------------------
void qKSDLSegmentationGeometryWidget::setReferenceImageGeometryForSegmentationNode()
{
  Q_D(qKSDLSegmentationGeometryWidget);
  if (!d->SegmentationNode)
  {
    qCritical().noquote().nospace() << Q_FUNC_INFO << ": No input segmentation specified";
    return;
  }
  // Writes the output the logic holds from the last refresh; nothing is recalculated here, so the
  // stored geometry is the one on display after a successful refresh.
  d->Logic->SetReferenceImageGeometryInSegmentationNode();
  qDebug().noquote().nospace() << Q_FUNC_INFO << ": Reference image geometry of "
                               << QString::fromUtf8(d->SegmentationNode->GetName()) << " set to "
                               << QString::fromStdString(vtkSegmentationConverter::SerializeImageGeometry(
                                    d->Logic->GetOutputGeometryImageData()));
}

void qKSDLSegmentationGeometryWidget::resampleLabelmapsInSegmentationNode()
{
  Q_D(qKSDLSegmentationGeometryWidget);
  // Changes the labelmaps only and does not store the reference geometry. The dialog therefore
  // calls setReferenceImageGeometryForSegmentationNode() first and this second.
  d->Logic->ResampleLabelmapsInSegmentationNode();
}

void qKSDLSegmentationGeometryWidget::geometryImageData(vtkOrientedImageData* outputGeometry)
{
  Q_D(qKSDLSegmentationGeometryWidget);
  if (!outputGeometry)
  {
    return;
  }
  vtkOrientedImageData* image = d->Logic->GetOutputGeometryImageData();
  if (!image)
  {
    return;
  }
  // Copies the extent rather than the dimensions because it also fixes where the grid starts:
  // extents 0 to 9 and 10 to 19 both have 10 voxels but cover different places. Only geometry is
  // copied, no voxel values. If the logic has no image, the caller's object is left as it was.
  outputGeometry->SetExtent(image->GetExtent());
  outputGeometry->SetSpacing(image->GetSpacing());
  outputGeometry->SetOrigin(image->GetOrigin());
  vtkNew<vtkMatrix4x4> directions;
  image->GetDirectionMatrix(directions);
  outputGeometry->SetDirectionMatrix(directions);
}
