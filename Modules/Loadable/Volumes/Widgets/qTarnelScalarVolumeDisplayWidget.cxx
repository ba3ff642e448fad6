#include "qTarnelScalarVolumeDisplayWidget.h"

#include <vtkTarnelVolumesLogic.h>

#include <qTarnelCoreApplication.h>

#include <qKSDLColorTableComboBox.h>
#include <qKSDLVolumeThresholdWidget.h>
#include <qKSDLWindowLevelWidget.h>

#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>

#include <vtkCommand.h>

#include <QCoreApplication>
#include <QCheckBox>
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
  QFormLayout* formLayout = nullptr;
  QGroupBox* PresetsGroupBox = nullptr;
  QLabel* LookupTableLabel = nullptr;
  qKSDLColorTableComboBox* ColorTableComboBox = nullptr;
  QLabel* InterpolateLabel = nullptr;
  QCheckBox* InterpolateCheckbox = nullptr;
  QGroupBox* groupBox = nullptr;
  qKSDLWindowLevelWidget* KSDLWindowLevelWidget = nullptr;
  QGroupBox* groupBox_2 = nullptr;
  qKSDLVolumeThresholdWidget* KSDLVolumeThresholdWidget = nullptr;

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
    QHBoxLayout* horizontalLayout = new QHBoxLayout(this->PresetsGroupBox);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);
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

    QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ColorTableComboBox,
      SLOT(setKSDLScene(vtkKSDLScene*)));
  }
};

//-----------------------------------------------------------------------------
class qTarnelScalarVolumeDisplayWidgetPrivate : public Ui_qTarnelScalarVolumeDisplayWidget
{
};

namespace
{
/// The logic of the Volumes module of the running application, or null.
vtkTarnelVolumesLogic* volumesLogic()
{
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
  d->setupUi(this);
  if (vtkTarnelVolumesLogic* logic = volumesLogic())
  {
    for (const std::string& id : logic->GetVolumeDisplayPresetIDs())
    {
      const vtkTarnelVolumesLogic::VolumeDisplayPreset preset = logic->GetVolumeDisplayPreset(id);
      QToolButton* button = new QToolButton(d->PresetsGroupBox);
      button->setObjectName(QString::fromStdString(id));
      button->setToolTip(tr(preset.name.c_str()) + "\n" + tr(preset.description.c_str()));
      const QIcon icon(QString::fromStdString(preset.icon));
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
  connect(d->InterpolateCheckbox, SIGNAL(toggled(bool)), this, SLOT(setInterpolate(bool)));
  connect(d->ColorTableComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(setColorNode(vtkKSDLNode*)));
  this->setEnabled(false);
}

//-----------------------------------------------------------------------------
qTarnelScalarVolumeDisplayWidget::~qTarnelScalarVolumeDisplayWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLScalarVolumeNode* qTarnelScalarVolumeDisplayWidget::volumeNode() const
{
  Q_D(const qTarnelScalarVolumeDisplayWidget);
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
  return d->ColorTableComboBox->isEnabled();
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::setColorTableComboBoxEnabled(bool enable)
{
  Q_D(qTarnelScalarVolumeDisplayWidget);
  d->ColorTableComboBox->setEnabled(enable);
}

//-----------------------------------------------------------------------------
bool qTarnelScalarVolumeDisplayWidget::isKSDLWindowLevelWidgetEnabled() const
{
  Q_D(const qTarnelScalarVolumeDisplayWidget);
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
  this->setKSDLVolumeNode(vtkKSDLScalarVolumeNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::setKSDLVolumeNode(vtkKSDLScalarVolumeNode* volumeNode)
{
  Q_D(qTarnelScalarVolumeDisplayWidget);
  vtkKSDLScalarVolumeDisplayNode* oldDisplay = this->volumeDisplayNode();
  vtkKSDLVolumeDisplayNode* newDisplay = volumeNode ? volumeNode->GetVolumeDisplayNode() : nullptr;
  this->qvtkReconnect(oldDisplay, newDisplay, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->KSDLWindowLevelWidget->setKSDLVolumeNode(volumeNode);
  d->KSDLVolumeThresholdWidget->setKSDLVolumeNode(volumeNode);
  this->setEnabled(volumeNode != nullptr);
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::updateWidgetFromKSDL()
{
  Q_D(qTarnelScalarVolumeDisplayWidget);
  vtkKSDLScalarVolumeDisplayNode* display = this->volumeDisplayNode();
  if (!display)
  {
    return;
  }
  const bool colorBlocked = d->ColorTableComboBox->blockSignals(true);
  const bool interpolateBlocked = d->InterpolateCheckbox->blockSignals(true);
  d->ColorTableComboBox->setCurrentNode(display->GetColorNode());
  d->InterpolateCheckbox->setChecked(display->GetInterpolate() != 0);
  d->ColorTableComboBox->blockSignals(colorBlocked);
  d->InterpolateCheckbox->blockSignals(interpolateBlocked);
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
  logic->ApplyVolumeDisplayPreset(this->volumeDisplayNode(), presetName.toUtf8().constData());
}

//-----------------------------------------------------------------------------
void qTarnelScalarVolumeDisplayWidget::onPresetButtonClicked()
{
  if (QToolButton* button = qobject_cast<QToolButton*>(this->sender()))
  {
    this->setPreset(button->objectName());
  }
}
