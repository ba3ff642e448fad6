/*
 * Edits how a scalar volume is mapped to colours and draws its histogram over a picture of that
 * mapping. User changes go through the setter slots into the volume's display node; the node's
 * ModifiedEvent calls updateWidgetFromKSDL, which refreshes the controls with their signals
 * blocked and then calls updateHistogram. That method rebuilds the bins only when the scalar array
 * changed, but redraws the background each time it gets past its visibility checks. The current
 * volume is not stored here: the window/level widget holds it, and volumeNode() asks that widget.
 * Presets come from the logic of the Volumes module.
 */
#include "qTarnelScalarVolumeDisplayWidget.h"

#include <vtkTarnelVolumesLogic.h>

#include <qTarnelCoreApplication.h>

#include <qKSDLColorTableComboBox.h>
#include <qKSDLVolumeThresholdWidget.h>
#include <qKSDLWindowLevelWidget.h>

#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>

#include <ctkCollapsibleGroupBox.h>
#include <ctkTransferFunctionBarsItem.h>
#include <ctkTransferFunctionGradientItem.h>
#include <ctkTransferFunctionScene.h>
#include <ctkTransferFunctionView.h>
#include <ctkVTKColorTransferFunction.h>
#include <ctkVTKHistogram.h>

#include <vtkColorTransferFunction.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkScalarsToColors.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QShowEvent>
#include <QSpacerItem>
#include <QDebug>
#include <QHBoxLayout>
#include <QToolButton>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

//-----------------------------------------------------------------------------
/// The form of the widget.
class Ui_qTarnelScalarVolumeDisplayWidget
{
public:
  // These pointers are null until setupUi runs. The objects belong to the widget passed to it
  // through Qt's parent chain, so nothing here deletes them.
  QFormLayout* formLayout = nullptr;
  QGroupBox* PresetsGroupBox = nullptr;
  QLabel* LookupTableLabel = nullptr;
  qKSDLColorTableComboBox* ColorTableComboBox = nullptr;
  QLabel* InterpolateLabel = nullptr;
  QCheckBox* InterpolateCheckbox = nullptr;
  QLabel* InvertDisplayScalarRangeLabel = nullptr;
  QCheckBox* InvertDisplayScalarRangeCheckbox = nullptr;
  QLabel* ScalarMappingLabel = nullptr;
  QComboBox* ScalarMappingComboBox = nullptr;
  QGroupBox* groupBox = nullptr;
  qKSDLWindowLevelWidget* KSDLWindowLevelWidget = nullptr;
  QGroupBox* groupBox_2 = nullptr;
  qKSDLVolumeThresholdWidget* KSDLVolumeThresholdWidget = nullptr;
  ctkCollapsibleGroupBox* HistogramGroupBox = nullptr;
  ctkTransferFunctionView* TransferFunctionView = nullptr;
  QLabel* MinValueLabel = nullptr;
  QLabel* CenterValueLabel = nullptr;
  QLabel* MaxValueLabel = nullptr;

  void setupUi(QWidget* widget)
  {
    if (widget->objectName().isEmpty())
    {
      widget->setObjectName("qTarnelScalarVolumeDisplayWidget");
    }
    widget->resize(302, 384);
    const char* context = "qTarnelScalarVolumeDisplayWidget";
    widget->setWindowTitle(QCoreApplication::translate(context, "Scalar Volume Display"));
    this->formLayout = new QFormLayout(widget);
    this->formLayout->setObjectName("formLayout");
    this->formLayout->setContentsMargins(0, 0, 0, 0);

    this->PresetsGroupBox = new QGroupBox(QCoreApplication::translate(context, "Presets:"), widget);
    this->PresetsGroupBox->setObjectName("PresetsGroupBox");
    this->PresetsGroupBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Left empty here; the widget's constructor adds one button per preset through
    // PresetsGroupBox->layout().
    QHBoxLayout* horizontalLayout = new QHBoxLayout(this->PresetsGroupBox);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);
    // Only the side margins are dropped; the top and bottom ones keep the style's values so that
    // the group title has room.
    horizontalLayout->setContentsMargins(0, horizontalLayout->contentsMargins().top(), 0,
      horizontalLayout->contentsMargins().bottom());
    this->formLayout->addRow(this->PresetsGroupBox);

    this->LookupTableLabel = new QLabel(QCoreApplication::translate(context, "Lookup Table:"), widget);
    this->LookupTableLabel->setObjectName("LookupTableLabel");
    this->ColorTableComboBox = new qKSDLColorTableComboBox(widget);
    this->ColorTableComboBox->setObjectName("ColorTableComboBox");
    this->ColorTableComboBox->setShowChildNodeTypes(true);
    this->ColorTableComboBox->setAddEnabled(false);
    this->ColorTableComboBox->setRemoveEnabled(false);
    this->ColorTableComboBox->setToolTip(
      QCoreApplication::translate(context, "Select the color mapping for scalar volumes to colors."));
    this->formLayout->addRow(this->LookupTableLabel, this->ColorTableComboBox);

    this->InterpolateLabel = new QLabel(QCoreApplication::translate(context, "Interpolate:"), widget);
    this->InterpolateLabel->setObjectName("InterpolateLabel");
    this->InterpolateCheckbox = new QCheckBox(widget);
    this->InterpolateCheckbox->setObjectName("InterpolateCheckbox");
    this->InterpolateCheckbox->setToolTip(QCoreApplication::translate(context,
      "When checked, slice views will display linearly interpolated slices through input volumes. Unchecked "
      "indicates nearest neighbor resampling."));
    this->formLayout->addRow(this->InterpolateLabel, this->InterpolateCheckbox);

    this->InvertDisplayScalarRangeLabel = new QLabel(QCoreApplication::translate(context, "Invert:"), widget);
    this->InvertDisplayScalarRangeLabel->setObjectName("InvertDisplayScalarRangeLabel");
    this->InvertDisplayScalarRangeCheckbox = new QCheckBox(widget);
    this->InvertDisplayScalarRangeCheckbox->setObjectName("InvertDisplayScalarRangeCheckbox");
    this->InvertDisplayScalarRangeCheckbox->setToolTip(
      QCoreApplication::translate(context, "Reverse the order of colors in the lookup table to display this volume."));
    this->formLayout->addRow(this->InvertDisplayScalarRangeLabel, this->InvertDisplayScalarRangeCheckbox);

    this->ScalarMappingLabel = new QLabel(QCoreApplication::translate(context, "Scalar Mapping Mode:"), widget);
    this->ScalarMappingLabel->setObjectName("ScalarMappingLabel");
    // The entries are added by the widget's constructor, since their positions are also the
    // mapping method values.
    this->ScalarMappingComboBox = new QComboBox(widget);
    this->ScalarMappingComboBox->setObjectName("ScalarMappingComboBox");
    this->ScalarMappingComboBox->setToolTip(
      QCoreApplication::translate(context, "Method for mapping scalar values to the current window/level."));
    this->formLayout->addRow(this->ScalarMappingLabel, this->ScalarMappingComboBox);

    this->groupBox = new QGroupBox(widget);
    this->groupBox->setObjectName("groupBox");
    QVBoxLayout* verticalLayout = new QVBoxLayout(this->groupBox);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setContentsMargins(0, verticalLayout->contentsMargins().top(), 0,
      verticalLayout->contentsMargins().bottom());
    this->KSDLWindowLevelWidget = new qKSDLWindowLevelWidget(this->groupBox);
    this->KSDLWindowLevelWidget->setObjectName("KSDLWindowLevelWidget");
    verticalLayout->addWidget(this->KSDLWindowLevelWidget);
    this->formLayout->addRow(this->groupBox);

    this->groupBox_2 = new QGroupBox(widget);
    this->groupBox_2->setObjectName("groupBox_2");
    QVBoxLayout* verticalLayout_2 = new QVBoxLayout(this->groupBox_2);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setContentsMargins(0, verticalLayout_2->contentsMargins().top(), 0,
      verticalLayout_2->contentsMargins().bottom());
    this->KSDLVolumeThresholdWidget = new qKSDLVolumeThresholdWidget(this->groupBox_2);
    this->KSDLVolumeThresholdWidget->setObjectName("KSDLVolumeThresholdWidget");
    verticalLayout_2->addWidget(this->KSDLVolumeThresholdWidget);
    this->formLayout->addRow(this->groupBox_2);

    this->HistogramGroupBox = new ctkCollapsibleGroupBox(widget);
    this->HistogramGroupBox->setObjectName("HistogramGroupBox");
    this->HistogramGroupBox->setTitle(QCoreApplication::translate(context, "Histogram"));
    this->HistogramGroupBox->setToolTip(QCoreApplication::translate(context,
      "Shows the number of pixels (y axis) vs the image intensity (x axis) over a background of the current "
      "window/level and threshold mapping."));
    QVBoxLayout* verticalLayout_21 = new QVBoxLayout(this->HistogramGroupBox);
    verticalLayout_21->setObjectName("verticalLayout_21");
    this->TransferFunctionView = new ctkTransferFunctionView(this->HistogramGroupBox);
    this->TransferFunctionView->setObjectName("TransferFunctionView");
    this->TransferFunctionView->setFixedHeight(150);
    this->TransferFunctionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    this->TransferFunctionView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalLayout_21->addWidget(this->TransferFunctionView);
    QHBoxLayout* histogramLabelsLayout = new QHBoxLayout;
    histogramLabelsLayout->setObjectName("histogramLabelsLayout");
    this->MinValueLabel = new QLabel("0", this->HistogramGroupBox);
    this->MinValueLabel->setObjectName("MinValueLabel");
    this->MinValueLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    this->CenterValueLabel = new QLabel("0", this->HistogramGroupBox);
    this->CenterValueLabel->setObjectName("CenterValueLabel");
    this->CenterValueLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    this->MaxValueLabel = new QLabel("0", this->HistogramGroupBox);
    this->MaxValueLabel->setObjectName("MaxValueLabel");
    this->MaxValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    histogramLabelsLayout->addWidget(this->MinValueLabel);
    // Two equal expanding spacers push the labels to the left edge, the middle and the right edge,
    // under the matching parts of the histogram.
    histogramLabelsLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    histogramLabelsLayout->addWidget(this->CenterValueLabel);
    histogramLabelsLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    histogramLabelsLayout->addWidget(this->MaxValueLabel);
    verticalLayout_21->addLayout(histogramLabelsLayout);
    // Starts collapsed, and updateHistogram skips the binning while it is, so a large volume costs
    // nothing here until the section is opened.
    this->HistogramGroupBox->setCollapsed(true);
    this->formLayout->addRow(this->HistogramGroupBox);

    // The combo box picks from the nodes of a scene, so it has to follow the widget when the scene
    // is replaced.
    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ColorTableComboBox,
      SLOT(setKSDLScene(vtkKSDLScene*)));
  }
};

//-----------------------------------------------------------------------------
class qTarnelScalarVolumeDisplayWidgetPrivate : public Ui_qTarnelScalarVolumeDisplayWidget
{
public:
  qTarnelScalarVolumeDisplayWidgetPrivate()
    : Histogram(new ctkVTKHistogram)
    , ColorTransferFunction(vtkSmartPointer<vtkColorTransferFunction>::New())
  {
  }
  ~qTarnelScalarVolumeDisplayWidgetPrivate() { delete this->Histogram; }

  /// Rebuilds the background from the display node's window/level and
  /// threshold.
  void updateBackground(vtkKSDLScalarVolumeDisplayNode* display, int mappingMethod);

  // Owned here and deleted in the destructor; the bars item in the scene uses the same object.
  ctkVTKHistogram* Histogram;
  // The array the bins were last built for. Being weak, it turns null when the array is deleted,
  // so a new array that happens to reuse the address is not taken for the old one.
  vtkWeakPointer<vtkDataArray> HistogramArray;
  // Modification time of HistogramArray at the last build; a later time on the same array means
  // its values may have changed and the bins must be rebuilt.
  vtkMTimeType HistogramArrayTime = 0;
  // The gradient item draws this very object, so it is emptied and refilled in place and must not
  // be replaced by a new one.
  vtkSmartPointer<vtkColorTransferFunction> ColorTransferFunction;
};

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidgetPrivate::updateBackground(vtkKSDLScalarVolumeDisplayNode* display,
  int mappingMethod)
{
  // Lays down colour points from left to right: grey below the threshold, a flat colour below the
  // window, the ramp across the window, a flat colour above it, and grey above the threshold. x
  // holds the next free position, and each section is skipped when it would start at or past its
  // own end.
  vtkColorTransferFunction* background = this->ColorTransferFunction;
  double range[2] = { 0., 255. };
  if (display)
  {
    display->GetDisplayScalarRange(range);
  }
  else if (this->HistogramArray)
  {
    // No display node: the image's own range, grey below and above.
    this->HistogramArray->GetRange(range, 0);
  }
  background->AdjustRange(range);
  background->RemoveAllPoints();
  // With no display node there is no window or threshold to draw, so the function is left without
  // points.
  if (!display)
  {
    background->Build();
    return;
  }
  const double wmin = display->GetWindowLevelMin();
  const double wmax = display->GetWindowLevelMax();
  // The interval that is shown. Without a threshold it is the whole range, so neither grey band
  // below gets drawn.
  double lo = range[0], hi = range[1];
  if (display->GetApplyThreshold())
  {
    lo = display->GetLowerThreshold();
    hi = display->GetUpperThreshold();
  }
  // A null lut stands for plain grey, both for direct mapping and for a display node that has no
  // lookup table; the sections below then use black, a grey ramp and white.
  vtkScalarsToColors* lut =
    display->GetScalarRangeFlag() == vtkKSDLDisplayNode::UseDirectMapping ? nullptr : display->GetLookupTable();
  // The window maps the scalars onto 0..255, which the lookup table's range
  // then covers.
  double lutRange[2] = { 0., 255. };
  if (lut)
  {
    const double* r = lut->GetRange();
    lutRange[0] = r[0];
    lutRange[1] = r[1];
  }
  // Turns a window level of 0..255 into a position in the table's own range: for a table over
  // 0..1, v = 51 looks up 0.2. It dereferences lut, so call it only when lut is set.
  auto color = [&](double v, double rgb[3]) {
    lut->GetColor(lutRange[0] + (lutRange[1] - lutRange[0]) * v / 255., rgb);
  };
  // A small gap between neighbouring sections. Two points at one position would replace each
  // other, and the sharp edge between two colours would be lost. For a range of 0..1000 the gap is
  // 0.01. A range of zero width gives 0, and without a threshold no points are then added.
  const double eps = (range[1] - range[0]) / 100000.;
  double x = range[0] + eps;
  // For a range of 0..1000 and a threshold of 100..800, this puts grey at 0.01 and 100, and the
  // next section starts at 100.01.
  if (lo > x)
  {
    background->AddRGBPoint(x, 0.2, 0.2, 0.2);
    background->AddRGBPoint(lo, 0.2, 0.2, 0.2);
    x = lo + eps;
  }
  // False when the threshold ends below the range; the last step then paints the whole range grey.
  if (hi > x)
  {
    // The window's ends, clamped to the shown interval, since the ramp must not run into the grey
    // bands.
    const double cmin = std::max(lo, std::min(hi, wmin));
    const double cmax = std::max(lo, std::min(hi, wmax));
    const double w = wmax - wmin;
    double gmin = 0., gmax = 0.;
    // gmin and gmax are the levels at the clamped ends. A window of 0..400 cut at lo = 100 starts
    // at 255 * 100 / 400 = 63.75 instead of 0. The test avoids a division by zero: a window of
    // 300..300 keeps both at 0 and shows as a step from the low colour to the high one at 300.
    if (w > eps)
    {
      gmin = 255. * (cmin - wmin) / w;
      gmax = 255. * (cmax - wmin) / w;
    }
    // Scalars under the window share its lowest colour. When the window starts at or below lo, x
    // is already past cmin and this part is skipped.
    if (cmin > x)
    {
      double c[3] = { 0., 0., 0. };
      if (lut)
      {
        color(0., c);
      }
      background->AddRGBPoint(x, c[0], c[1], c[2]);
      background->AddRGBPoint(cmin, c[0], c[1], c[2]);
      x = cmin + eps;
    }
    if (wmax > x)
    {
      if (!lut)
      {
        // Two points are enough for grey, because the transfer function interpolates linearly
        // between them.
        background->AddRGBPoint(x, gmin / 255., gmin / 255., gmin / 255.);
        background->AddRGBPoint(cmax, gmax / 255., gmax / 255., gmax / 255.);
        x = cmax + eps;
      }
      else
      {
        double position = x;
        // A colour table need not change evenly, and the mapping method may bend the ramp, so two
        // end points would not do. Fifty samples are taken; dividing by 49 makes the first fall on
        // t = 0 and the last on t = 1.
        for (int i = 0; i < 50; ++i)
        {
          const double t = i / 49.;
          const double mapped = vtkKSDLScalarVolumeDisplayNode::MapWindowFraction(t, mappingMethod);
          double c[3];
          color(gmin + mapped * (gmax - gmin), c);
          // Adding eps keeps the first sample off the point the flat section may have placed at
          // cmin. For a window of 200..600 the samples lie about 8.16 apart, from 200.01 to
          // 600.01.
          position = cmin + (cmax - cmin) * i / 49. + eps;
          background->AddRGBPoint(position, c[0], c[1], c[2]);
        }
        x = position + eps;
      }
    }
    // Scalars above the window share its highest colour: white, or the top entry of the table.
    if (hi > x)
    {
      double c[3] = { 1., 1., 1. };
      if (lut)
      {
        color(255., c);
      }
      background->AddRGBPoint(x, c[0], c[1], c[2]);
      background->AddRGBPoint(hi, c[0], c[1], c[2]);
      x = hi + eps;
    }
  }
  // Grey above the upper threshold, 800.01 to 1000 in the example above. Without a threshold x has
  // normally passed range[1] by now and nothing is added.
  if (range[1] > x)
  {
    background->AddRGBPoint(x, 0.2, 0.2, 0.2);
    background->AddRGBPoint(range[1], 0.2, 0.2, 0.2);
  }
  background->Build();
}

namespace
{
/// The logic of the Volumes module of the running application, or null.
vtkTarnelVolumesLogic* volumesLogic()
{
  // Both callers cope with null: the constructor warns and adds no preset buttons, and setPreset
  // logs an error and returns.
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? vtkTarnelVolumesLogic::SafeDownCast(app->moduleLogic("Volumes")) : nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelScalarVolumeDisplayWidget::qTarnelScalarVolumeDisplayWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelScalarVolumeDisplayWidgetPrivate)
{
  Q_D(qTarnelScalarVolumeDisplayWidget);
  // Comes first, as the code below reaches the controls through pointers that setupUi fills in.
  d->setupUi(this);
  // If the view has a scene of another type, the histogram is simply not drawn and the other
  // controls still work.
  ctkTransferFunctionScene* scene = qobject_cast<ctkTransferFunctionScene*>(d->TransferFunctionView->scene());
  if (scene)
  {
    // The background first, so that the bars are drawn over it.
    ctkVTKColorTransferFunction* background = new ctkVTKColorTransferFunction(d->ColorTransferFunction, this);
    // The scene takes ownership of the items added to it. The item reads ColorTransferFunction
    // through the wrapper, which is how the points set by updateBackground reach the view.
    scene->addItem(new ctkTransferFunctionGradientItem(background));
    ctkTransferFunctionBarsItem* bars = new ctkTransferFunctionBarsItem(d->Histogram);
    bars->setBarWidth(1.);
    scene->addItem(bars);
  }
  // Positions 0, 1 and 2 are passed unchanged to SetWindowMappingMethod and set from
  // GetWindowMappingMethod, so the order must not change. The first insertion makes entry 0
  // current; the signal is connected further down, so no slot runs for it.
  d->ScalarMappingComboBox->insertItem(0, tr("Linear"));
  d->ScalarMappingComboBox->insertItem(1, tr("Logarithmic"));
  d->ScalarMappingComboBox->insertItem(2, tr("Inverse logarithmic"));
  if (vtkTarnelVolumesLogic* logic = volumesLogic())
  {
    for (const std::string& id : logic->GetVolumeDisplayPresetIDs())
    {
      const vtkTarnelVolumesLogic::VolumeDisplayPreset preset = logic->GetVolumeDisplayPreset(id);
      QToolButton* button = new QToolButton(d->PresetsGroupBox);
      // The object name carries the preset's id: onPresetButtonClicked reads it back and passes it
      // to setPreset, so renaming a button breaks it.
      button->setObjectName(QString::fromStdString(id));
      button->setToolTip(tr(preset.name.c_str()) + "\n" + tr(preset.description.c_str()));
      const QIcon icon(QString::fromStdString(preset.icon));
      // An icon that offers no sizes, as when its file cannot be loaded, would leave a blank
      // button, so the preset's name is shown instead.
      if (!preset.icon.empty() && !icon.availableSizes().isEmpty())
      {
        button->setIcon(icon);
        button->setIconSize(QSize(45, 45));
      }
      else
      {
        button->setText(QString::fromStdString(preset.name));
      }
      d->PresetsGroupBox->layout()->addWidget(button);
      connect(button, SIGNAL(clicked()), this, SLOT(onPresetButtonClicked()));
    }
  }
  else
  {
    qWarning() << "void qTarnelScalarVolumeDisplayWidgetPrivate::init()"
               << " failed: Module logic 'Volumes' not found. No volume display presets will be added.";
  }
  // Connected once the form is filled, so that the initial values do not run the slots.
  connect(d->InterpolateCheckbox, SIGNAL(toggled(bool)), this, SLOT(setInterpolate(bool)));
  connect(d->InvertDisplayScalarRangeCheckbox, SIGNAL(toggled(bool)), this, SLOT(setInvert(bool)));
  connect(d->ScalarMappingComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(setScalarMappingMethod(int)));
  connect(d->ColorTableComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(setColorNode(vtkKSDLNode*)));
  connect(d->HistogramGroupBox, SIGNAL(toggled(bool)), this, SLOT(onHistogramSectionExpanded(bool)));
  // Stays disabled until setKSDLVolumeNode receives a volume.
  this->setEnabled(false);
}

//-----------------------------------------------------------------------------
qTarnelScalarVolumeDisplayWidget::~qTarnelScalarVolumeDisplayWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLScalarVolumeNode* qTarnelScalarVolumeDisplayWidget::volumeNode() const
{
  Q_D(const qTarnelScalarVolumeDisplayWidget);
  // The window/level widget is the one place that keeps the current volume, so handing it another
  // volume also changes what this method and volumeDisplayNode() return.
  return vtkKSDLScalarVolumeNode::SafeDownCast(d->KSDLWindowLevelWidget->ksdlVolumeNode());
}

//-----------------------------------------------------------------------------
vtkKSDLScalarVolumeDisplayNode* qTarnelScalarVolumeDisplayWidget::volumeDisplayNode() const
{
  vtkKSDLScalarVolumeNode* volume = this->volumeNode();
  return volume ? vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode()) : nullptr;
}

//-----------------------------------------------------------------------------
bool qTarnelScalarVolumeDisplayWidget::isColorTableComboBoxEnabled() const
{
  Q_D(const qTarnelScalarVolumeDisplayWidget);
  // QWidget reports the effective state, so this is false while the whole widget is disabled, even
  // after setColorTableComboBoxEnabled(true).
  return d->ColorTableComboBox->isEnabled();
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::setColorTableComboBoxEnabled(bool enable)
{
  Q_D(qTarnelScalarVolumeDisplayWidget);
  // Kept apart from the widget's own state: a combo box disabled here stays so when
  // setKSDLVolumeNode enables the widget again.
  d->ColorTableComboBox->setEnabled(enable);
}

//-----------------------------------------------------------------------------
bool qTarnelScalarVolumeDisplayWidget::isKSDLWindowLevelWidgetEnabled() const
{
  Q_D(const qTarnelScalarVolumeDisplayWidget);
  // As with the combo box, this is false whenever the whole widget is disabled.
  return d->KSDLWindowLevelWidget->isEnabled();
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::setKSDLWindowLevelWidgetEnabled(bool enable)
{
  Q_D(qTarnelScalarVolumeDisplayWidget);
  d->KSDLWindowLevelWidget->setEnabled(enable);
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::setKSDLVolumeNode(vtkKSDLNode* node)
{
  // A node that is not a scalar volume becomes null here and disables the widget, just as a null
  // volume does.
  this->setKSDLVolumeNode(vtkKSDLScalarVolumeNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::setKSDLVolumeNode(vtkKSDLScalarVolumeNode* volumeNode)
{
  Q_D(qTarnelScalarVolumeDisplayWidget);
  // Must be read before the window/level widget gets the new volume below, because
  // volumeDisplayNode() finds the volume through that widget.
  vtkKSDLScalarVolumeDisplayNode* oldDisplay = this->volumeDisplayNode();
  vtkKSDLVolumeDisplayNode* newDisplay = volumeNode ? volumeNode->GetVolumeDisplayNode() : nullptr;
  this->qvtkReconnect(oldDisplay, newDisplay, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->KSDLWindowLevelWidget->setKSDLVolumeNode(volumeNode);
  d->KSDLVolumeThresholdWidget->setKSDLVolumeNode(volumeNode);
  this->setEnabled(volumeNode != nullptr);
  // Comes last, since it reads the volume that was just handed to the window/level widget.
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::updateWidgetFromKSDL()
{
  Q_D(qTarnelScalarVolumeDisplayWidget);
  vtkKSDLScalarVolumeDisplayNode* display = this->volumeDisplayNode();
  // Without a scalar display node the controls keep their last values, but the histogram is still
  // updated, as it depends on the image too.
  if (display)
  {
    // Blocked so that copying the node into the controls does not run the slots that write to the
    // node. The earlier states are kept and put back, so a block set by a caller survives this
    // method.
    const bool colorBlocked = d->ColorTableComboBox->blockSignals(true);
    const bool interpolateBlocked = d->InterpolateCheckbox->blockSignals(true);
    const bool invertBlocked = d->InvertDisplayScalarRangeCheckbox->blockSignals(true);
    const bool mappingBlocked = d->ScalarMappingComboBox->blockSignals(true);
    d->ColorTableComboBox->setCurrentNode(display->GetColorNode());
    d->InterpolateCheckbox->setChecked(display->GetInterpolate() != 0);
    d->InvertDisplayScalarRangeCheckbox->setChecked(display->GetInvertDisplayScalarRange() != 0);
    d->ScalarMappingComboBox->setCurrentIndex(display->GetWindowMappingMethod());
    d->ColorTableComboBox->blockSignals(colorBlocked);
    d->InterpolateCheckbox->blockSignals(interpolateBlocked);
    d->InvertDisplayScalarRangeCheckbox->blockSignals(invertBlocked);
    d->ScalarMappingComboBox->blockSignals(mappingBlocked);
  }
  // Must follow the combo box update above: updateHistogram takes the mapping method from the
  // combo box, not from the node.
  this->updateHistogram();
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::updateHistogram()
{
  Q_D(qTarnelScalarVolumeDisplayWidget);
  vtkKSDLScalarVolumeNode* volume = this->volumeNode();
  vtkImageData* image = volume ? volume->GetImageData() : nullptr;
  vtkDataArray* array = image ? image->GetPointData()->GetScalars() : nullptr;
  // The section is hidden for a volume without image data or point scalars. Before Qt has created
  // the box, its visibility is left alone.
  if (d->HistogramGroupBox->testAttribute(Qt::WA_WState_Created))
  {
    d->HistogramGroupBox->setVisible(array != nullptr);
  }
  // Done even when the section cannot be seen, so that the histogram lets go of the previous
  // volume's array.
  d->Histogram->setDataArray(array);
  // Binning is put off while nobody can see the result. HistogramArray and its time are left as
  // they were, so a changed array is noticed by the next call, which showEvent or
  // onHistogramSectionExpanded makes.
  if (!array || !this->isVisible() || d->HistogramGroupBox->collapsed())
  {
    d->ColorTransferFunction->RemoveAllPoints();
    return;
  }
  // Moving the window or threshold also leads here but leaves the array alone, so the bins are
  // reused and only the background is redrawn.
  if (array != d->HistogramArray || d->HistogramArrayTime < array->GetMTime())
  {
    d->Histogram->setDataArray(array);
    int bins = 1000;
    double range[2];
    array->GetRange(range, 0);
    // Integer images get one bin per possible value, up to 1000: 0..255 gives 256 bins,
    // -1024..3071 would need 4096 and gets 1000, and a constant image gets 1. Floating-point
    // images get 1000.
    if (array->GetDataType() != VTK_FLOAT && array->GetDataType() != VTK_DOUBLE)
    {
      const double span = range[1] - range[0] + 1.;
      // The comparison is made in double before the cast, because the span of a 32-bit image, up
      // to 4294967296, does not fit in an int.
      bins = span >= 1000. ? 1000 : static_cast<int>(span);
      bins = std::max(1, bins < 2 ? 1 : bins);
    }
    d->Histogram->setNumberOfBins(bins);
    d->Histogram->build();
    // Five significant digits keep the labels short: 2047.5 is shown in full, while 123456 becomes
    // 1.2346e+05.
    d->MinValueLabel->setText(QString::number(range[0], 'g', 5));
    d->CenterValueLabel->setText(QString::number((range[0] + range[1]) / 2., 'g', 5));
    d->MaxValueLabel->setText(QString::number(range[1], 'g', 5));
    // Recorded after the build, so that the pair describes the bins now held.
    d->HistogramArray = array;
    d->HistogramArrayTime = array->GetMTime();
  }
  // Runs even when the bins were reused, since the window, threshold, colours or mapping method
  // may have changed.
  d->updateBackground(this->volumeDisplayNode(), this->scalarMappingMethod());
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::onHistogramSectionExpanded(bool)
{
  // The argument is not needed: updateHistogram asks the group box itself whether it is collapsed.
  this->updateHistogram();
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::showEvent(QShowEvent* event)
{
  // Catches up on updates skipped while the widget was hidden. Qt marks a widget visible before
  // sending this event, so the isVisible() test passes.
  this->updateHistogram();
  this->Superclass::showEvent(event);
}

//-----------------------------------------------------------------------------
int qTarnelScalarVolumeDisplayWidget::scalarMappingMethod() const
{
  Q_D(const qTarnelScalarVolumeDisplayWidget);
  const int index = d->ScalarMappingComboBox->currentIndex();
  // An empty combo box has index -1, which counts as linear (0).
  return (index == 1 || index == 2) ? index : 0;
}

//-----------------------------------------------------------------------------
vtkColorTransferFunction* qTarnelScalarVolumeDisplayWidget::histogramBackground() const
{
  Q_D(const qTarnelScalarVolumeDisplayWidget);
  // Still owned by the widget. It has no points while the histogram is collapsed or hidden, so
  // callers should expect an empty function.
  return d->ColorTransferFunction;
}

//-----------------------------------------------------------------------------
ctkVTKHistogram* qTarnelScalarVolumeDisplayWidget::histogram() const
{
  Q_D(const qTarnelScalarVolumeDisplayWidget);
  // Owned by the private class and deleted with it; callers must not delete it or keep it longer
  // than the widget.
  return d->Histogram;
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::setInvert(bool invert)
{
  // Like the setters below, this writes only to the display node and does nothing without one; the
  // checkbox is brought into line by updateWidgetFromKSDL when the node reports a change.
  if (vtkKSDLScalarVolumeDisplayNode* display = this->volumeDisplayNode())
  {
    display->SetInvertDisplayScalarRange(invert ? 1 : 0);
  }
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::setScalarMappingMethod(int mappingMethod)
{
  if (vtkKSDLScalarVolumeDisplayNode* display = this->volumeDisplayNode())
  {
    // The combo box index arrives here as it is, which is why the entries must keep their order.
    display->SetWindowMappingMethod(mappingMethod);
  }
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::setInterpolate(bool interpolate)
{
  if (vtkKSDLScalarVolumeDisplayNode* display = this->volumeDisplayNode())
  {
    display->SetInterpolate(interpolate ? 1 : 0);
  }
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::setColorNode(vtkKSDLNode* colorNode)
{
  vtkKSDLScalarVolumeDisplayNode* display = this->volumeDisplayNode();
  // A null colour node is ignored, which leaves the display node's colour table as it is.
  if (!display || !colorNode)
  {
    return;
  }
  display->SetAndObserveColorNodeID(colorNode->GetID());
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::setPreset(const QString& presetName)
{
  vtkTarnelVolumesLogic* logic = volumesLogic();
  if (!logic)
  {
    qCritical() << Q_FUNC_INFO << " failed: volumes module logic is not available";
    return;
  }
  // presetName is the preset's id, not the name shown to the user. The temporary byte array lives
  // until the call returns, so the pointer is valid only during it.
  logic->ApplyVolumeDisplayPreset(this->volumeDisplayNode(), presetName.toUtf8().constData());
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::onPresetButtonClicked()
{
  // sender() is set only while a signal is being delivered, so calling this slot directly does
  // nothing.
  if (QToolButton* button = qobject_cast<QToolButton*>(this->sender()))
  {
    this->setPreset(button->objectName());
  }
}
