/*
 * Shows the geometry, scalar type, file and window/level presets of a volume node, and writes the
 * user's edits back to it. setVolumeNode() observes the node; its events lead to
 * updateWidgetFromKSDL() for the volume and to updateWidgetFromKSDLDisplayNode() for the presets.
 * Edits take the opposite path, from an editor's signal to a slot that changes the node or its
 * image. The two paths must not feed each other, so a refresh blocks the editors' signals while it
 * fills them. Item data in the combo boxes and row numbers in the preset list carry the values
 * that the slots read back.
 */
#include "qKSDLVolumeInfoWidget.h"
#include "ui_qKSDLVolumeInfoWidget.h"

#include <ctkDoubleSpinBox.h>

#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkDataObject.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkDataArray.h>
#include <vtkStreamingDemandDrivenPipeline.h>
#include <vtkTrivialProducer.h>
#include <vtkWeakPointer.h>

#include <QDebug>
#include <QListWidgetItem>

//-----------------------------------------------------------------------------
class qKSDLVolumeInfoWidgetPrivate : public Ui_qKSDLVolumeInfoWidget
{
  Q_DECLARE_PUBLIC(qKSDLVolumeInfoWidget);

protected:
  qKSDLVolumeInfoWidget* const q_ptr;

public:
  explicit qKSDLVolumeInfoWidgetPrivate(qKSDLVolumeInfoWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  /// The editors whose changes write the node.
  QList<QObject*> editors() const
  {
    // updateWidgetFromKSDL() calls this twice and pairs the results by position, so the order must
    // be the same at each call. A new editor whose signal writes the node belongs in this list, or
    // showing the node would write it.
    return QList<QObject*>() << this->ImageSpacingWidget << this->ImageOriginWidget << this->ScanOrderComboBox
                             << this->NumberOfScalarsSpinBox << this->ScalarTypeComboBox;
  }
  // Type and component count are written as a pair: each of the two slots that call this passes
  // its new value and the image's current other one.
  void setScalarInfo(int scalarType, int components);

  // Weak: the widget does not keep the node alive, and the pointer reads as null once the node is
  // deleted. The slots therefore test it at each use.
  vtkWeakPointer<vtkKSDLVolumeNode> VolumeNode;
};

//-----------------------------------------------------------------------------
void qKSDLVolumeInfoWidgetPrivate::init()
{
  Q_Q(qKSDLVolumeInfoWidget);
  // Creates the widgets that everything below configures, so it has to come first.
  this->setupUi(q);
  this->ImageDimensionsWidget->setDecimalsOption(ctkDoubleSpinBox::DecimalsOptions());
  for (int i = 0; i < this->ImageDimensionsWidget->dimension(); ++i)
  {
    this->ImageDimensionsWidget->spinBox(i)->setReadOnly(true);
  }
  const ctkDoubleSpinBox::DecimalsOptions geometryDecimals(7);
  this->ImageSpacingWidget->setDecimalsOption(geometryDecimals);
  this->ImageOriginWidget->setDecimalsOption(geometryDecimals);
  const qKSDLCoordinatesWidget::UnitAwareProperties unitProperties =
    qKSDLCoordinatesWidget::Prefix | qKSDLCoordinatesWidget::Suffix | qKSDLCoordinatesWidget::Precision |
    qKSDLCoordinatesWidget::Scaling;
  this->ImageSpacingWidget->setUnitAwareProperties(unitProperties);
  this->ImageSpacingWidget->setCoordinatesAsString("0,0,0");
  this->ImageOriginWidget->setUnitAwareProperties(unitProperties);

  // The first string is what the user reads, the second the code kept as item data. Labels may be
  // reworded; the codes are passed to and compared with the volume node's scan order functions and
  // must stay as they are.
  const char* scanOrders[6][2] = { { "Sagittal LR", "LR" }, { "Sagittal RL", "RL" }, { "Coronal PA", "PA" },
    { "Coronal AP", "AP" }, { "Axial IS", "IS" }, { "Axial SI", "SI" } };
  for (const auto& scanOrder : scanOrders)
  {
    this->ScanOrderComboBox->addItem(QString::fromLatin1(scanOrder[0]), QString::fromLatin1(scanOrder[1]));
  }
  // The position in this table is VTK's number for the scalar type: "short" is at 4 as VTK_SHORT
  // is 4, "double" at 11 as VTK_DOUBLE is 11. The "Undefined" entries hold places, so removing one
  // would shift the types after it.
  const char* typeNames[21] = { "void", "bit", "char", "unsigned char", "short", "unsigned short", "int",
    "unsigned int", "long", "unsigned long", "float", "double", "idtype", "string", "Undefined", "signed char",
    "long long", "unsigned long long", "Undefined", "Undefined", "variant" };
  for (int type = 0; type < 21; ++type)
  {
    this->ScalarTypeComboBox->addItem(QString::fromLatin1(typeNames[type]), type);
  }

  // Connected after the widgets are filled: adding the first item to a combo box changes its
  // current index, which would otherwise call setScalarType() already here.
  QObject::connect(this->ImageSpacingWidget, SIGNAL(coordinatesChanged(double*)), q, SLOT(setImageSpacing(double*)));
  QObject::connect(this->ImageOriginWidget, SIGNAL(coordinatesChanged(double*)), q, SLOT(setImageOrigin(double*)));
  QObject::connect(this->CenterVolumePushButton, SIGNAL(clicked()), q, SLOT(center()));
  // activated() comes only from the user's choice, unlike valueChanged() and currentIndexChanged()
  // below, which setting a value from code emits too.
  QObject::connect(this->ScanOrderComboBox, SIGNAL(activated(int)), q, SLOT(setScanOrder(int)));
  QObject::connect(this->NumberOfScalarsSpinBox, SIGNAL(valueChanged(int)), q, SLOT(setNumberOfScalars(int)));
  QObject::connect(this->ScalarTypeComboBox, SIGNAL(currentIndexChanged(int)), q, SLOT(setScalarType(int)));
  QObject::connect(this->WindowLevelPresetsListWidget, SIGNAL(itemDoubleClicked(QListWidgetItem*)), q,
    SLOT(setWindowLevelFromPreset(QListWidgetItem*)));
  // Starts with the value labels in place of the editors, and disabled until a node is set.
  q->setDataTypeEditable(false);
  q->setEnabled(false);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeInfoWidgetPrivate::setScalarInfo(int scalarType, int components)
{
  // Reached through the volume node, so nothing happens without a node or while the node has no
  // image.
  vtkImageData* image = this->VolumeNode ? this->VolumeNode->GetImageData() : nullptr;
  if (!image)
  {
    return;
  }
  // The pipeline information of the image's producer: the voxels themselves
  // are not converted.
  vtkNew<vtkTrivialProducer> producer;
  producer->SetOutput(image);
  vtkInformation* outInfo = producer->GetOutputInformation(0);
  vtkDataObject::SetPointDataActiveScalarInfo(outInfo, scalarType, components);
}

//-----------------------------------------------------------------------------
qKSDLVolumeInfoWidget::qKSDLVolumeInfoWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLVolumeInfoWidgetPrivate(*this))
{
  Q_D(qKSDLVolumeInfoWidget);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLVolumeInfoWidget::~qKSDLVolumeInfoWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLVolumeNode* qKSDLVolumeInfoWidget::volumeNode() const
{
  Q_D(const qKSDLVolumeInfoWidget);
  return d->VolumeNode;
}

//-----------------------------------------------------------------------------
bool qKSDLVolumeInfoWidget::isCentered() const
{
  Q_D(const qKSDLVolumeInfoWidget);
  // No node counts as centered: there is nothing to center, in line with the center button, which
  // is disabled then.
  return d->VolumeNode ? d->VolumeNode->IsCentered() : true;
}

//-----------------------------------------------------------------------------
bool qKSDLVolumeInfoWidget::isDataTypeEditable() const
{
  Q_D(const qKSDLVolumeInfoWidget);
  // Asks whether the box would show if this widget were shown. isVisible() would answer false
  // whenever this widget or its window is hidden, whatever was set.
  return d->ScanOrderComboBox->isVisibleTo(const_cast<qKSDLVolumeInfoWidget*>(this));
}

//-----------------------------------------------------------------------------
void qKSDLVolumeInfoWidget::setDataTypeEditable(bool enable)
{
  Q_D(qKSDLVolumeInfoWidget);
  // Each of the three properties has an editor and a value label in turn, and one of the two is
  // shown. No flag is kept: isDataTypeEditable() reads the state back from this combo box. Spacing
  // and origin are not affected.
  d->ScanOrderComboBox->setVisible(enable);
  d->ScanOrderValueLabel->setVisible(!enable);
  d->NumberOfScalarsSpinBox->setVisible(enable);
  d->NumberOfScalarsValueLabel->setVisible(!enable);
  d->ScalarTypeComboBox->setVisible(enable);
  d->ScalarTypeValueLabel->setVisible(!enable);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeInfoWidget::setVolumeNode(vtkKSDLNode* node)
{
  // A node of another type casts to null, which detaches the widget from the previous volume and
  // clears it.
  this->setVolumeNode(vtkKSDLVolumeNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qKSDLVolumeInfoWidget::setVolumeNode(vtkKSDLVolumeNode* volumeNode)
{
  Q_D(qKSDLVolumeInfoWidget);
  // The reconnections need the old node to drop its observations, so VolumeNode is replaced only
  // after all three.
  this->qvtkReconnect(d->VolumeNode, volumeNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  this->qvtkReconnect(d->VolumeNode, volumeNode, vtkKSDLVolumeNode::ImageDataModifiedEvent, this,
    SLOT(updateWidgetFromKSDL()));
  // Display changes have a slot of their own: they rebuild the preset list without reading the
  // image and its scalar range again.
  this->qvtkReconnect(d->VolumeNode, volumeNode, vtkKSDLDisplayableNode::DisplayModifiedEvent, this,
    SLOT(updateWidgetFromKSDLDisplayNode()));
  d->VolumeNode = volumeNode;
  // Both refreshes are called directly, since setting a node does not depend on that node sending
  // an event.
  this->updateWidgetFromKSDL();
  this->updateWidgetFromKSDLDisplayNode();
}

//-----------------------------------------------------------------------------
void qKSDLVolumeInfoWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLVolumeInfoWidget);
  vtkKSDLVolumeNode* node = d->VolumeNode;
  this->setEnabled(node != nullptr);

  // The editors show the node with their signals blocked, so that showing
  // never writes it back (spacing and origin are rounded for display).
  QList<bool> blocked;
  for (QObject* editor : d->editors())
  {
    // The former state is remembered rather than assumed to be false, so that signals blocked by a
    // caller stay blocked afterwards. A return added before the end of this method would leave the
    // editors silent.
    blocked << editor->blockSignals(true);
  }

  // Shown when there is no node: no voxels, unit spacing, zero origin and identity directions. A
  // node without an image still gives its own geometry, with dimensions of 0.
  double dimensions[3] = { 0., 0., 0. };
  double spacing[3] = { 1., 1., 1. };
  double origin[3] = { 0., 0., 0. };
  double directions[3][3] = { { 1., 0., 0. }, { 0., 1., 0. }, { 0., 0., 1. } };
  vtkImageData* image = node ? node->GetImageData() : nullptr;
  if (node)
  {
    if (image)
    {
      int* dims = image->GetDimensions();
      for (int i = 0; i < 3; ++i)
      {
        dimensions[i] = dims[i];
      }
    }
    node->GetSpacing(spacing);
    node->GetOrigin(origin);
    node->GetIJKToRASDirections(directions);
  }
  d->ImageDimensionsWidget->setCoordinates(dimensions);
  d->ImageSpacingWidget->setCoordinates(spacing);
  d->ImageOriginWidget->setCoordinates(origin);
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      d->IJKToRASDirectionMatrixWidget->setValue(i, j, directions[i][j]);
    }
  }
  d->CenterVolumePushButton->setEnabled(node && !node->IsCentered());

  if (node)
  {
    vtkNew<vtkMatrix4x4> ijkToRAS;
    node->GetIJKToRASMatrix(ijkToRAS);
    const QString scanOrder = QString::fromLatin1(vtkKSDLVolumeNode::ComputeScanOrderFromIJKToRAS(ijkToRAS));
    // findData() gives -1 for a code that is not among the six entries; the combo box then has no
    // selection and the label below is empty.
    d->ScanOrderComboBox->setCurrentIndex(d->ScanOrderComboBox->findData(scanOrder));
  }
  else
  {
    d->ScanOrderComboBox->setCurrentIndex(-1);
  }
  d->ScanOrderValueLabel->setText(
    d->ScanOrderComboBox->currentIndex() >= 0 ? d->ScanOrderComboBox->currentText() : QString());

  if (image)
  {
    d->NumberOfScalarsSpinBox->setValue(image->GetNumberOfScalarComponents());
    // Taken from the image, not from the spin box, which limits what it is given to its own range.
    d->NumberOfScalarsValueLabel->setText(QString::number(image->GetNumberOfScalarComponents()));
    d->ScalarTypeComboBox->setCurrentIndex(d->ScalarTypeComboBox->findData(image->GetScalarType()));
    // The index set just before supplies the text: type 4 selects "short". A type without an entry
    // gives -1 and an empty label.
    d->ScalarTypeValueLabel->setText(d->ScalarTypeComboBox->currentText());
    double range[2] = { 0., 0. };
    image->GetScalarRange(range);
    // Numbers are written with up to six significant digits: -1024 and 3071 give "-1024 to 3071",
    // while 1234567 appears as 1.23457e+06.
    d->ScalarRangeValueLabel->setText(QString("%1 to %2").arg(range[0]).arg(range[1]));
  }
  else
  {
    d->NumberOfScalarsSpinBox->setValue(1);
    d->NumberOfScalarsValueLabel->clear();
    d->ScalarTypeComboBox->setCurrentIndex(-1);
    d->ScalarTypeValueLabel->clear();
    d->ScalarRangeValueLabel->clear();
  }

  vtkKSDLStorageNode* storageNode = node ? node->GetStorageNode() : nullptr;
  d->FileNameLineEdit->setText(
    storageNode && storageNode->GetFileName() ? QString::fromUtf8(storageNode->GetFileName()) : QString());

  if (node)
  {
    QString tag = QString::fromLatin1(node->GetNodeTagName());
    // The tag without its ending names the kind of volume: "VectorVolume" becomes "Vector", and a
    // bare "Volume" leaves nothing and is shown as "Scalar". A tag with another ending is shown
    // whole, after a warning.
    if (tag.endsWith("Volume"))
    {
      tag.chop(6);
      if (tag.isEmpty())
      {
        tag = "Scalar";
      }
    }
    else
    {
      qWarning() << "updateWidgetFromKSDL"
                 << "Invalid volume node tag '" << tag << "'!";
    }
    d->VolumeTagLabel->setText(tag);
  }
  else
  {
    d->VolumeTagLabel->clear();
  }

  const QList<QObject*> editors = d->editors();
  for (int i = 0; i < editors.size(); ++i)
  {
    // Each editor gets its own earlier state back, matched by position.
    editors[i]->blockSignals(blocked[i]);
  }
}

//-----------------------------------------------------------------------------
void qKSDLVolumeInfoWidget::updateWidgetFromKSDLDisplayNode()
{
  Q_D(qKSDLVolumeInfoWidget);
  // Cleared first, so the list stays empty for a volume that is not scalar or has no scalar
  // display node.
  d->WindowLevelPresetsListWidget->clear();
  vtkKSDLScalarVolumeNode* scalarNode = vtkKSDLScalarVolumeNode::SafeDownCast(d->VolumeNode);
  vtkKSDLScalarVolumeDisplayNode* displayNode =
    scalarNode ? vtkKSDLScalarVolumeDisplayNode::SafeDownCast(scalarNode->GetDisplayNode()) : nullptr;
  for (int i = 0; displayNode && i < displayNode->GetNumberOfWindowLevelPresets(); ++i)
  {
    // Added in preset order with none left out, so that a row number is also the preset's index;
    // setWindowLevelFromPreset() relies on this. A window of 400 and a level of 40 read "400 |
    // 40".
    d->WindowLevelPresetsListWidget->addItem(
      QString("%1 | %2").arg(displayNode->GetWindowPreset(i)).arg(displayNode->GetLevelPreset(i)));
  }
}

//-----------------------------------------------------------------------------
void qKSDLVolumeInfoWidget::setImageSpacing(double* spacing)
{
  Q_D(qKSDLVolumeInfoWidget);
  if (d->VolumeNode && spacing)
  {
    // If the node answers with a modified event, updateWidgetFromKSDL() shows the new spacing with
    // signals blocked, so the edit does not come back here. The same holds for the origin.
    d->VolumeNode->SetSpacing(spacing);
  }
}

//-----------------------------------------------------------------------------
void qKSDLVolumeInfoWidget::setImageOrigin(double* origin)
{
  Q_D(qKSDLVolumeInfoWidget);
  if (d->VolumeNode && origin)
  {
    d->VolumeNode->SetOrigin(origin);
  }
}

//-----------------------------------------------------------------------------
void qKSDLVolumeInfoWidget::center()
{
  Q_D(qKSDLVolumeInfoWidget);
  if (d->VolumeNode)
  {
    d->VolumeNode->AddCenteringTransform();
  }
}

//-----------------------------------------------------------------------------
void qKSDLVolumeInfoWidget::setScanOrder(int index)
{
  Q_D(qKSDLVolumeInfoWidget);
  vtkKSDLVolumeNode* node = d->VolumeNode;
  // The image is required because its dimensions enter the matrix computed below.
  vtkImageData* image = node ? node->GetImageData() : nullptr;
  if (!image)
  {
    return;
  }
  // An index without an item gives an empty code. When the computation refuses a code, the method
  // returns with the node unchanged.
  const QByteArray code = d->ScanOrderComboBox->itemData(index).toString().toLatin1();
  vtkNew<vtkMatrix4x4> ijkToRAS;
  // Read before the node changes: a centered volume takes the translation computed for the new
  // order, any other keeps its present origin.
  const bool centered = node->IsCentered();
  if (!vtkKSDLVolumeNode::ComputeIJKToRASFromScanOrder(code.constData(), node->GetSpacing(), image->GetDimensions(),
        centered, ijkToRAS))
  {
    return;
  }
  if (!centered)
  {
    // Column 3 holds the translation. With an origin of (10, -20, 5), the elements (0,3), (1,3)
    // and (2,3) become 10, -20 and 5, so only the axes change.
    const double* origin = node->GetOrigin();
    for (int i = 0; i < 3; ++i)
    {
      if (ijkToRAS->GetElement(i, 3) != origin[i])
      {
        ijkToRAS->SetElement(i, 3, origin[i]);
      }
    }
  }
  // The node is written once, when the matrix is complete, so its observers do not see new axes
  // with a wrong origin.
  node->SetIJKToRASMatrix(ijkToRAS);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeInfoWidget::setNumberOfScalars(int number)
{
  Q_D(qKSDLVolumeInfoWidget);
  vtkImageData* image = d->VolumeNode ? d->VolumeNode->GetImageData() : nullptr;
  if (!image)
  {
    return;
  }
  d->setScalarInfo(image->GetScalarType(), number);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeInfoWidget::setScalarType(int index)
{
  Q_D(qKSDLVolumeInfoWidget);
  vtkImageData* image = d->VolumeNode ? d->VolumeNode->GetImageData() : nullptr;
  // An index of -1 means no selection. Its empty item data would convert to 0, which is the number
  // of the type "void".
  if (!image || index < 0)
  {
    return;
  }
  d->setScalarInfo(d->ScalarTypeComboBox->itemData(index).toInt(), image->GetNumberOfScalarComponents());
}

//-----------------------------------------------------------------------------
void qKSDLVolumeInfoWidget::setWindowLevelFromPreset(QListWidgetItem* presetItem)
{
  Q_D(qKSDLVolumeInfoWidget);
  vtkKSDLScalarVolumeNode* scalarNode = vtkKSDLScalarVolumeNode::SafeDownCast(d->VolumeNode);
  vtkKSDLScalarVolumeDisplayNode* displayNode =
    scalarNode ? vtkKSDLScalarVolumeDisplayNode::SafeDownCast(scalarNode->GetDisplayNode()) : nullptr;
  if (!displayNode || !presetItem)
  {
    return;
  }
  // The row serves as the preset index, so sorting or filtering the list would apply the wrong
  // preset.
  displayNode->SetWindowLevelFromPreset(d->WindowLevelPresetsListWidget->row(presetItem));
}
