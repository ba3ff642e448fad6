/*
 * Adds a crop check box to the compression controls and keeps it in step with the save properties.
 * A toggle goes through setCropToMinimumExtent() into "cropToMinimumExtent"; setObject() takes the
 * state from the node's storage node and updateGUI() takes it from a property map.
 */
#include "qTarnelSegmentationsNodeWriterOptionsWidget.h"

#include <vtkKSDLSegmentationStorageNode.h>
#include <vtkKSDLStorableNode.h>

#include <QBoxLayout>
#include <QCheckBox>

//-----------------------------------------------------------------------------
class qTarnelSegmentationsNodeWriterOptionsWidgetPrivate
{
public:
  /// Appends the crop check box to the row of the compression controls.
  void setupUi(QWidget* widget)
  {
    this->CropToMinimumExtentCheckBox = new QCheckBox(widget);
    this->CropToMinimumExtentCheckBox->setObjectName("CropToMinimumExtentCheckBox");
    this->CropToMinimumExtentCheckBox->setText(
      qTarnelSegmentationsNodeWriterOptionsWidget::tr("Crop to minimum extent"));
    this->CropToMinimumExtentCheckBox->setToolTip(qTarnelSegmentationsNodeWriterOptionsWidget::tr(
      "If enabled then segmentation labelmap representation is cropped to the minimum necessary size. This saves "
      "storage space but changes voxel coordinate system (physical coordinate system is not affected)."));
    // The layout is the one the base constructor left. Without a box layout the check box still
    // exists as a child of the widget, so the other methods can use it without a null check.
    if (QBoxLayout* layout = qobject_cast<QBoxLayout*>(widget->layout()))
    {
      layout->addWidget(this->CropToMinimumExtentCheckBox);
    }
  }

  QCheckBox* CropToMinimumExtentCheckBox = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelSegmentationsNodeWriterOptionsWidget::qTarnelSegmentationsNodeWriterOptionsWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSegmentationsNodeWriterOptionsWidgetPrivate)
{
  Q_D(qTarnelSegmentationsNodeWriterOptionsWidget);
  d->setupUi(this);
  connect(d->CropToMinimumExtentCheckBox, SIGNAL(toggled(bool)), this, SLOT(setCropToMinimumExtent(bool)));
}

qTarnelSegmentationsNodeWriterOptionsWidget::~qTarnelSegmentationsNodeWriterOptionsWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelSegmentationsNodeWriterOptionsWidget::setObject(vtkObject* object)
{
  Q_D(qTarnelSegmentationsNodeWriterOptionsWidget);
  vtkKSDLStorableNode* node = vtkKSDLStorableNode::SafeDownCast(object);
  // A null object, a node without storage or a storage node of another type leaves the check box
  // as it is.
  if (vtkKSDLSegmentationStorageNode* storageNode =
        vtkKSDLSegmentationStorageNode::SafeDownCast(node ? node->GetStorageNode() : nullptr))
  {
    // setChecked() emits toggled() only on a change. For a new, unchecked box and a stored value
    // of false nothing is recorded here, which the writer reads as false as well.
    d->CropToMinimumExtentCheckBox->setChecked(storageNode->GetCropToMinimumExtent());
  }
  this->Superclass::setObject(object);
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsNodeWriterOptionsWidget::updateGUI(const qTarnelIO::IOProperties& ioProperties)
{
  Q_D(qTarnelSegmentationsNodeWriterOptionsWidget);
  this->Superclass::updateGUI(ioProperties);
  if (ioProperties.contains("cropToMinimumExtent"))
  {
    const bool crop = ioProperties.value("cropToMinimumExtent").toBool();
    d->CropToMinimumExtentCheckBox->setChecked(crop);
    // Recorded explicitly, because setChecked() emits nothing when the box already shows the
    // value, for example false on an unchecked box.
    this->setCropToMinimumExtent(crop);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsNodeWriterOptionsWidget::setCropToMinimumExtent(bool crop)
{
  this->mutableProperties()["cropToMinimumExtent"] = crop;
}
