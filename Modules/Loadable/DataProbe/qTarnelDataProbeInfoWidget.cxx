/*
 * Finds the voxel that lies under the cursor in each layer of a slice view and shows it as text in
 * a grid of labels. A cursor event of the observed crosshair node runs updateFromCursor(), which
 * gets the position and the slice node; probeColumns() then gathers the texts, calling
 * probeVolume() for the voxel of each volume. The static probe() takes the same path without a
 * widget, so both give the same lines. The private object holds the observed crosshair and the
 * last lines shown; setKSDLScene() and onNodeAdded() change which crosshair is observed.
 */
#include "qTarnelDataProbeInfoWidget.h"

#include <vtkKSDLColorNode.h>
#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLVolumeDisplayNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkGeneralTransform.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkWeakPointer.h>

#include <QGridLayout>
#include <QLabel>

#include <cmath>

namespace
{
/// The text of one voxel value: whole numbers for whole-number types, four
/// significant digits otherwise.
QString numberText(double value, bool integral)
{
  if (integral)
  {
    // Voxel values arrive as doubles whatever their type, so they are brought back to whole
    // numbers here, without a decimal point or exponent.
    return QString::number(static_cast<long long>(std::llround(value)));
  }
  // 321.5 stays "321.5", while 12345.6 becomes "1.235e+04".
  return QString::number(value, 'g', 4);
}

// The order must match the array of volume IDs in probeColumns(), which shares its index.
const char* const LayerNames[3] = { "L", "F", "B" };

/// The view line and, per layer showing a volume, its columns.
struct ProbeColumns
{
  QString View;
  // Layers without a volume are left out, so an index here is a row of the display and not a layer
  // number. Each entry has four texts: letter, volume name, IJK and value.
  QList<QStringList> Layers;
};

// Declared ahead for updateFromCursor(); the definition is further down, in the same unnamed
// namespace.
ProbeColumns probeColumns(vtkKSDLSliceNode* sliceNode, const double ras[3]);
} // namespace

//-----------------------------------------------------------------------------
class qTarnelDataProbeInfoWidgetPrivate
{
public:
  QLabel* ViewLabel = nullptr;
  QGridLayout* LayersLayout = nullptr;
  /// Per layer: letter, volume name, IJK, value.
  QLabel* Cells[3][4] = {};
  // The pointer turns null when the node is deleted, so a crosshair that has gone is not read.
  vtkWeakPointer<vtkKSDLCrosshairNode> Crosshair;
  QStringList Lines;
};

//-----------------------------------------------------------------------------
qTarnelDataProbeInfoWidget::qTarnelDataProbeInfoWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelDataProbeInfoWidgetPrivate)
{
  Q_D(qTarnelDataProbeInfoWidget);
  this->setObjectName("DataProbeInfoWidget");
  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  d->ViewLabel = new QLabel(this);
  d->ViewLabel->setObjectName("ViewInfoLabel");
  d->ViewLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(d->ViewLabel);
  d->LayersLayout = new QGridLayout;
  d->LayersLayout->setHorizontalSpacing(8);
  d->LayersLayout->setVerticalSpacing(1);
  for (int layer = 0; layer < 3; ++layer)
  {
    for (int column = 0; column < 4; ++column)
    {
      QLabel* cell = new QLabel(this);
      // The names let a single cell be found with findChild(), as the test does with
      // "Row0Column3".
      cell->setObjectName(QString("Row%1Column%2").arg(layer).arg(column));
      cell->setTextInteractionFlags(Qt::TextSelectableByMouse);
      d->LayersLayout->addWidget(cell, layer, column);
      d->Cells[layer][column] = cell;
    }
  }
  // Spare width goes to the volume name; the other columns get what their text needs.
  d->LayersLayout->setColumnStretch(1, 1);
  layout->addLayout(d->LayersLayout);
  // The width is the panel's to give: texts as long as a series name must not
  // widen the panel, which would narrow the views while the mouse moves over
  // them (and so move the image under it). A text longer than the room is cut.
  this->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // There is no scene yet, so this clears the labels and hides the cells.
  this->updateFromCursor();
}

//-----------------------------------------------------------------------------
qTarnelDataProbeInfoWidget::~qTarnelDataProbeInfoWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelDataProbeInfoWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qTarnelDataProbeInfoWidget);
  // This must come before the base class call: ksdlScene() still returns the old scene here, which
  // is the one to disconnect from.
  this->qvtkReconnect(this->ksdlScene(), scene, vtkKSDLScene::NodeAddedEvent, this,
    SLOT(onNodeAdded(vtkObject*, vtkObject*)));
  this->Superclass::setKSDLScene(scene);
  // The scene may have no crosshair yet. The result is then null, and onNodeAdded() takes the node
  // when it arrives.
  vtkKSDLCrosshairNode* crosshair =
    scene ? vtkKSDLCrosshairNode::SafeDownCast(scene->GetSingletonNode("default", "vtkKSDLCrosshairNode")) : nullptr;
  // d->Crosshair must still be the old node here, so that its connection is the one removed; it is
  // replaced only afterwards.
  this->qvtkReconnect(d->Crosshair, crosshair, vtkKSDLCrosshairNode::CursorPositionModifiedEvent, this,
    SLOT(updateFromCursor()));
  d->Crosshair = crosshair;
  // Removes the texts of the old scene at once instead of at the next cursor move.
  this->updateFromCursor();
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeInfoWidget::onNodeAdded(vtkObject* scene, vtkObject* node)
{
  Q_D(qTarnelDataProbeInfoWidget);
  Q_UNUSED(scene);
  vtkKSDLCrosshairNode* crosshair = vtkKSDLCrosshairNode::SafeDownCast(node);
  // Each node added to the scene comes through here, so other classes, the crosshair already
  // observed and crosshairs with another tag are passed over. The tag is tested for null before it
  // is compared.
  if (!crosshair || d->Crosshair == crosshair || !crosshair->GetSingletonTag() ||
      QString(crosshair->GetSingletonTag()) != "default")
  {
    return;
  }
  this->qvtkReconnect(d->Crosshair, crosshair, vtkKSDLCrosshairNode::CursorPositionModifiedEvent, this,
    SLOT(updateFromCursor()));
  // No text is produced here; that begins with the next cursor event.
  d->Crosshair = crosshair;
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeInfoWidget::updateFromCursor()
{
  Q_D(qTarnelDataProbeInfoWidget);
  double ras[3] = { 0.0, 0.0, 0.0 };
  vtkKSDLScene* scene = this->ksdlScene();
  vtkKSDLSliceNode* sliceNode = nullptr;
  // Without a crosshair, a scene or a valid position the slice node stays null, which empties the
  // display below.
  if (d->Crosshair && scene && d->Crosshair->GetCursorPositionRAS(ras))
  {
    // The cast gives null if the ID belongs to a node that is not a slice view; this too leaves
    // the display empty.
    sliceNode = vtkKSDLSliceNode::SafeDownCast(scene->GetNodeByID(d->Crosshair->GetCursorViewNodeID()));
  }
  const ProbeColumns probed = sliceNode ? probeColumns(sliceNode, ras) : ProbeColumns();
  d->Lines.clear();
  if (!probed.View.isEmpty())
  {
    d->Lines << probed.View;
  }
  d->ViewLabel->setText(probed.View);
  for (int row = 0; row < 3; ++row)
  {
    // value() returns an empty list past the end. With only a background volume, row 0 holds it
    // and rows 1 and 2 are cleared.
    const QStringList columns = probed.Layers.value(row);
    if (!columns.isEmpty())
    {
      d->Lines << columns.join("  ").trimmed();
    }
    for (int column = 0; column < 4; ++column)
    {
      d->Cells[row][column]->setText(columns.value(column));
      // Hidden cells take no height, so the grid is only as tall as the layers it shows.
      d->Cells[row][column]->setVisible(!columns.isEmpty());
    }
  }
}

//-----------------------------------------------------------------------------
QStringList qTarnelDataProbeInfoWidget::lines() const
{
  Q_D(const qTarnelDataProbeInfoWidget);
  return d->Lines;
}

//-----------------------------------------------------------------------------
QString qTarnelDataProbeInfoWidget::text() const
{
  return this->lines().join("\n");
}

//-----------------------------------------------------------------------------
QString qTarnelDataProbeInfoWidget::rasText(const double ras[3])
{
  const char* positive = "RAS";
  const char* negative = "LPI";
  QStringList parts;
  for (int i = 0; i < 3; ++i)
  {
    // No "-0.0": values that round to zero take the positive letter.
    const double rounded = std::round(ras[i] * 10.0) / 10.0;
    // The sign is carried by the letter, hence the absolute value: -100 on the second axis gives
    // "P 100.0". A rounded -0.0 is not less than 0.0 and so takes the positive letter.
    parts << QString("%1 %2").arg(rounded < 0.0 ? negative[i] : positive[i]).arg(std::fabs(rounded), 0, 'f', 1);
  }
  return parts.join(", ");
}

//-----------------------------------------------------------------------------
namespace
{
ProbeColumns probeColumns(vtkKSDLSliceNode* sliceNode, const double ras[3])
{
  ProbeColumns probed;
  if (!sliceNode)
  {
    return probed;
  }
  const QString name = QString::fromUtf8(sliceNode->GetName() ? sliceNode->GetName() : sliceNode->GetLayoutName());
  // The three texts are filled in by one arg() call, so a "%2" within a node's name is kept as it
  // is and not replaced.
  probed.View = QString("%1  (%2)  %3")
                  .arg(name, qTarnelDataProbeInfoWidget::rasText(ras),
                    QString::fromUtf8(sliceNode->GetOrientationString().c_str()));
  vtkKSDLScene* scene = sliceNode->GetScene();
  // The composite node is the singleton whose tag is the slice node's layout name. If there is
  // none, the view line is returned alone.
  vtkKSDLSliceCompositeNode* composite =
    scene && sliceNode->GetLayoutName()
      ? vtkKSDLSliceCompositeNode::SafeDownCast(
          scene->GetSingletonNode(sliceNode->GetLayoutName(), "vtkKSDLSliceCompositeNode"))
      : nullptr;
  if (!composite)
  {
    return probed;
  }
  const char* ids[3] = { composite->GetLabelVolumeID(), composite->GetForegroundVolumeID(),
    composite->GetBackgroundVolumeID() };
  for (int layer = 0; layer < 3; ++layer)
  {
    vtkKSDLVolumeNode* volume = ids[layer] ? vtkKSDLVolumeNode::SafeDownCast(scene->GetNodeByID(ids[layer])) : nullptr;
    if (!volume)
    {
      continue;
    }
    int ijk[3] = { 0, 0, 0 };
    QString value;
    const bool inside = qTarnelDataProbeInfoWidget::probeVolume(volume, ras, ijk, value);
    const QString volumeName = QString::fromUtf8(volume->GetName() ? volume->GetName() : volume->GetID());
    // Outside the volume the layer keeps its line, but its value is empty.
    probed.Layers << (QStringList() << LayerNames[layer] << volumeName
                                    << (inside ? QString("(%1, %2, %3)").arg(ijk[0]).arg(ijk[1]).arg(ijk[2])
                                               : QString("(out of frame)"))
                                    << value);
  }
  return probed;
}
} // namespace

//-----------------------------------------------------------------------------
QStringList qTarnelDataProbeInfoWidget::probe(vtkKSDLSliceNode* sliceNode, const double ras[3])
{
  const ProbeColumns probed = probeColumns(sliceNode, ras);
  QStringList lines;
  // The view text has fixed characters in it, so it is empty only for a null slice node.
  if (probed.View.isEmpty())
  {
    return lines;
  }
  lines << probed.View;
  for (const QStringList& columns : probed.Layers)
  {
    lines << columns.join("  ").trimmed();
  }
  return lines;
}

//-----------------------------------------------------------------------------
bool qTarnelDataProbeInfoWidget::probeVolume(vtkKSDLVolumeNode* volume, const double ras[3], int ijk[3], QString& value)
{
  // Cleared first, so that no failing return leaves the text of an earlier probe.
  value.clear();
  vtkImageData* image = volume ? volume->GetImageData() : nullptr;
  if (!image || !image->GetPointData() || !image->GetPointData()->GetScalars())
  {
    return false;
  }
  // World to the volume's own RAS (it may be under a transform), then to
  // the voxel grid; voxel centres are at whole IJK values.
  double local[3] = { ras[0], ras[1], ras[2] };
  if (vtkKSDLTransformNode* parent = volume->GetParentTransformNode())
  {
    // A general transform also covers parents that are not linear. With a parent that shifts by 50
    // mm along R, the world position R 48 becomes R -2 in the volume's own space.
    vtkNew<vtkGeneralTransform> fromWorld;
    parent->GetTransformFromWorld(fromWorld);
    fromWorld->TransformPoint(ras, local);
  }
  vtkNew<vtkMatrix4x4> rasToIJK;
  volume->GetRASToIJKMatrix(rasToIJK);
  const double point[4] = { local[0], local[1], local[2], 1.0 };
  double index[4];
  rasToIJK->MultiplyPoint(point, index);
  int extent[6];
  image->GetExtent(extent);
  for (int i = 0; i < 3; ++i)
  {
    // Converting NaN or infinity to int is undefined, so such an index is rejected before the
    // cast.
    if (!std::isfinite(index[i]))
    {
      return false;
    }
    // Rounds to the nearest voxel centre. floor() keeps this right below zero: -0.6 gives -1,
    // where a plain cast would give 0. The index is stored before it is checked, so ijk is
    // meaningful only when the result is true.
    ijk[i] = static_cast<int>(std::floor(index[i] + 0.5));
    // The extent holds the first and last index of each axis, both included, and need not start at
    // 0.
    if (ijk[i] < extent[2 * i] || ijk[i] > extent[2 * i + 1])
    {
      return false;
    }
  }
  const int components = image->GetNumberOfScalarComponents();
  const int type = image->GetScalarType();
  const bool integral = type != VTK_FLOAT && type != VTK_DOUBLE;
  if (components == 1)
  {
    const double voxel = image->GetScalarComponentAsDouble(ijk[0], ijk[1], ijk[2], 0);
    value = numberText(voxel, integral);
    if (vtkKSDLLabelMapVolumeNode::SafeDownCast(volume))
    {
      vtkKSDLVolumeDisplayNode* display = volume->GetVolumeDisplayNode();
      vtkKSDLColorNode* colors = display ? vtkKSDLColorNode::SafeDownCast(display->GetColorNode()) : nullptr;
      const int label = static_cast<int>(std::llround(voxel));
      // A negative label, or one past the end of the colour table, is not looked up and shows its
      // number alone, as does a label whose name is empty.
      const char* labelName =
        colors && label >= 0 && label < colors->GetNumberOfColors() ? colors->GetColorName(label) : nullptr;
      if (labelName && *labelName)
      {
        value = QString("%1 (%2)").arg(QString::fromUtf8(labelName), value);
      }
    }
    return true;
  }
  // Volumes with several components list them all and get no label name, even for a label map.
  QStringList parts;
  for (int c = 0; c < components; ++c)
  {
    parts << numberText(image->GetScalarComponentAsDouble(ijk[0], ijk[1], ijk[2], c), integral);
  }
  value = "(" + parts.join(", ") + ")";
  return true;
}
