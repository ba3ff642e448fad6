/*
 * Cuts or fills segments with a shape the user drags over a slice or 3D view.
 * processInteractionEvents() starts an outline on a left press, reshapes it while the mouse moves
 * and calls paintApply() on release. That extrudes the outline into a closed brush in world
 * coordinates, turns the brush into a stencil on the labelmap's voxels, and applies the marked
 * voxels to the selected segment or to the visible ones. The brush model must be built before the
 * stencil, which takes its input from it. Options are kept as effect parameters, written by the
 * GUI and read back when drawing and cutting. Views have separate outline pipelines, but share one
 * start position and one chain of brush filters.
 */
#include "qTarnelSegmentEditorScissorsEffect.h"
#include "qTarnelSegmentEditorScissorsEffect_p.h"

#include <qKSDLSliceWidget.h>
#include <qKSDLSpinBox.h>
#include <qKSDLThreeDWidget.h>

#include <vtkKSDLSegmentEditorNode.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkOrientedImageData.h>
#include <vtkOrientedImageDataResample.h>

#include <vtkAppendPolyData.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCubeSource.h>
#include <vtkImageStencilData.h>
#include <vtkImageStencilToImage.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPoints.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkXMLPolyDataWriter.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

// One folder for the whole class, not for each effect object. DebugWritePolyData() writes nothing
// while it is empty.
QString qTarnelSegmentEditorScissorsEffect::DebugOutputFolder;

namespace
{
// The position of a name is its numeric id: lookup results are compared with enum values such as
// OperationEraseInside, and the same values are the button ids. Keep the order of these three
// tables in step with the enums, or a stored name selects a different choice. The text itself is
// what the parameters store, so renaming an entry makes values stored earlier unknown.
const char* const OperationNames[] = { "EraseInside", "EraseOutside", "FillInside", "FillOutside" };
const char* const ShapeNames[] = { "FreeForm", "Circle", "Rectangle" };
const char* const SliceCutModeNames[] = { "Unlimited", "Positive", "Negative", "Symmetric" };

// The comparison is exact and case-sensitive: in ShapeNames "Circle" gives 1, while "circle" gives
// -1. The table length is deduced from the array, so a longer table needs no change here.
template <size_t N>
int IndexOf(const char* const (&names)[N], const QString& name)
{
  for (size_t i = 0; i < N; ++i)
  {
    if (name == QLatin1String(names[i]))
    {
      return int(i);
    }
  }
  return -1;
}

// Inverse of IndexOf(): 2 in ShapeNames gives "Rectangle". An index outside the table gives a null
// string instead of a read past the array; this includes the -1 that QButtonGroup::checkedId()
// returns when no button is checked.
template <size_t N>
QString NameOf(const char* const (&names)[N], int index)
{
  return index >= 0 && size_t(index) < N ? QString(names[index]) : QString();
}

// The null target node stands for the world, so transforms above the segmentation are included.
// updateBrushStencil() gets the opposite direction by swapping the two node arguments.
void SegmentationToWorld(vtkKSDLSegmentationNode* segmentationNode, vtkMatrix4x4* matrix)
{
  matrix->Identity();
  vtkKSDLTransformNode::GetMatrixTransformBetweenNodes(segmentationNode->GetParentTransformNode(), nullptr, matrix);
}

/// The brush of \a modelPoints (a near and a far point of each of \a n
/// outline points): the side wall as one closed strip, and the near and far
/// ends.
vtkSmartPointer<vtkPolyData> ExtrudedOutline(vtkPoints* modelPoints, vtkIdType n)
{
  // Near and far points alternate, so ids 2j and 2j + 1 belong to outline point j, and walking the
  // ids in order zigzags along the wall. Repeating ids 0 and 1 closes the wall between the last
  // and the first outline point. A rectangle has n = 4: 10 ids give 8 triangles, two for each
  // side. The size announced to InsertNextCell() must equal the number of ids that follow.
  vtkNew<vtkCellArray> strips;
  strips->InsertNextCell(2 * n + 2);
  for (vtkIdType id = 0; id < 2 * n; ++id)
  {
    strips->InsertCellPoint(id);
  }
  strips->InsertCellPoint(0);
  strips->InsertCellPoint(1);
  // Even ids form the near end and odd ids the far end. They turn the open tube into a closed
  // surface, which the stencil needs to tell inside from outside. Both polygons follow the outline
  // in the same order, so one of them faces into the brush until BrushNormals reorients it.
  vtkNew<vtkCellArray> polys;
  polys->InsertNextCell(n);
  for (vtkIdType j = 0; j < n; ++j)
  {
    polys->InsertCellPoint(2 * j);
  }
  polys->InsertNextCell(n);
  for (vtkIdType j = 0; j < n; ++j)
  {
    polys->InsertCellPoint(2 * j + 1);
  }
  vtkSmartPointer<vtkPolyData> model = vtkSmartPointer<vtkPolyData>::New();
  model->SetPoints(modelPoints);
  model->SetStrips(strips);
  model->SetPolys(polys);
  return model;
}
} // namespace

//----------------------------------------------------------------------------
void DebugWritePolyData(vtkPolyData* polyData)
{
  if (qTarnelSegmentEditorScissorsEffect::DebugOutputFolder.isEmpty() || !polyData)
  {
    return;
  }
  // The file name is fixed, so each new brush replaces the one written before.
  vtkNew<vtkXMLPolyDataWriter> writer;
  writer->SetInputData(polyData);
  writer->SetFileName(
    (qTarnelSegmentEditorScissorsEffect::DebugOutputFolder + "/DebugScissorBrush.vtp").toUtf8().constData());
  writer->SetCompressorTypeToNone();
  writer->SetDataModeToAscii();
  writer->Write();
}

//----------------------------------------------------------------------------
ScissorsPipeline::ScissorsPipeline()
{
  // The mappers are tied to these poly data objects once. createGlyph() therefore empties and
  // refills the same objects instead of replacing them, and the actors keep showing the current
  // outline.
  this->OutlineMapper->SetInputData(this->OutlinePolyData);
  this->OutlineActor->SetMapper(this->OutlineMapper);
  this->OutlineActor->VisibilityOff();
  this->OutlineActor->GetProperty()->SetColor(1.0, 1.0, 0.0);
  this->OutlineActor->GetProperty()->SetLineWidth(2);
  this->ClosingLineMapper->SetInputData(this->ClosingLinePolyData);
  this->ClosingLineActor->SetMapper(this->ClosingLineMapper);
  this->ClosingLineActor->VisibilityOff();
  this->ClosingLineActor->GetProperty()->SetColor(0.7, 0.7, 0.0);
  this->ClosingLineActor->GetProperty()->SetLineStipplePattern(0xff00);
  this->ClosingLineActor->GetProperty()->SetLineWidth(1);
}

//----------------------------------------------------------------------------
qTarnelSegmentEditorScissorsEffectPrivate::qTarnelSegmentEditorScissorsEffectPrivate(
  qTarnelSegmentEditorScissorsEffect& object)
  : q_ptr(&object)
  , EffectIcon(QIcon(":Icons/Medium/TarnelEditCut.png"))
{
  // Reorients the faces so that normals point out of the brush, which relies on the surface being
  // closed. The chain set up here runs from normals through the IJK transform to the stencil;
  // updateBrushModel() supplies its input and updateBrushStencil() its transform and extent.
  this->BrushNormals->AutoOrientNormalsOn();
  this->BrushToIjkFilter->SetTransform(this->BrushToIjkTransform);
  this->BrushToIjkFilter->SetInputConnection(this->BrushNormals->GetOutputPort());
  this->BrushStencilSource->SetInputConnection(this->BrushToIjkFilter->GetOutputPort());
  // The brush arrives here already in voxel coordinates, so a spacing of 1 makes one stencil
  // sample equal one labelmap voxel.
  this->BrushStencilSource->SetOutputSpacing(1.0, 1.0, 1.0);
}

qTarnelSegmentEditorScissorsEffectPrivate::~qTarnelSegmentEditorScissorsEffectPrivate()
{
  // Frees the pipelines still held when the effect is destroyed. After deactivate() the map is
  // already empty and this does nothing.
  this->clearScissorsPipelines();
}

int qTarnelSegmentEditorScissorsEffectPrivate::ConvertOperationFromString(const QString& name)
{
  return IndexOf(OperationNames, name);
}
QString qTarnelSegmentEditorScissorsEffectPrivate::ConvertOperationToString(int index)
{
  return NameOf(OperationNames, index);
}
int qTarnelSegmentEditorScissorsEffectPrivate::ConvertShapeFromString(const QString& name)
{
  return IndexOf(ShapeNames, name);
}
QString qTarnelSegmentEditorScissorsEffectPrivate::ConvertShapeToString(int index)
{
  return NameOf(ShapeNames, index);
}
int qTarnelSegmentEditorScissorsEffectPrivate::ConvertSliceCutModeFromString(const QString& name)
{
  return IndexOf(SliceCutModeNames, name);
}
QString qTarnelSegmentEditorScissorsEffectPrivate::ConvertSliceCutModeToString(int index)
{
  return NameOf(SliceCutModeNames, index);
}

int qTarnelSegmentEditorScissorsEffectPrivate::shape()
{
  // The parameter is parsed on each call, so a change takes effect at once. An unrecognized name
  // gives -1, which falls to the default case of the switches on shape.
  Q_Q(qTarnelSegmentEditorScissorsEffect);
  return ConvertShapeFromString(q->parameter("Shape"));
}

int qTarnelSegmentEditorScissorsEffectPrivate::shapeDrawCentered()
{
  Q_Q(qTarnelSegmentEditorScissorsEffect);
  return q->integerParameter("ShapeDrawCentered");
}

bool qTarnelSegmentEditorScissorsEffectPrivate::operationInside()
{
  Q_Q(qTarnelSegmentEditorScissorsEffect);
  // The four operations split into two independent choices: this one picks which side of the
  // outline is marked, operationErase() picks whether the marked voxels are removed or added.
  // "EraseOutside" is false here and true there. An unrecognized name is false in both, so it is
  // handled like "FillOutside".
  const int operation = ConvertOperationFromString(q->parameter("Operation"));
  return operation == OperationEraseInside || operation == OperationFillInside;
}

bool qTarnelSegmentEditorScissorsEffectPrivate::operationErase()
{
  Q_Q(qTarnelSegmentEditorScissorsEffect);
  const int operation = ConvertOperationFromString(q->parameter("Operation"));
  return operation == OperationEraseInside || operation == OperationEraseOutside;
}

//----------------------------------------------------------------------------
ScissorsPipeline* qTarnelSegmentEditorScissorsEffectPrivate::scissorsPipelineForWidget(qKSDLWidget* viewWidget)
{
  Q_Q(qTarnelSegmentEditorScissorsEffect);
  // value() returns null for a view with no pipeline and leaves the map unchanged, whereas
  // operator[] would insert a null entry.
  if (ScissorsPipeline* existing = this->PipelinesByView.value(viewWidget))
  {
    return existing;
  }
  // The map owns this object through a raw pointer; clearScissorsPipelines() is where it is
  // deleted.
  ScissorsPipeline* pipeline = new ScissorsPipeline();
  pipeline->ViewWidget = viewWidget;
  this->createGlyph(pipeline, vtkVector2i(0, 0));
  if (qTarnelSegmentEditorAbstractEffect::renderer(viewWidget))
  {
    q->addActor2D(viewWidget, pipeline->OutlineActor);
    q->addActor2D(viewWidget, pipeline->ClosingLineActor);
  }
  else
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get renderer!";
  }
  this->PipelinesByView[viewWidget] = pipeline;
  return pipeline;
}

void qTarnelSegmentEditorScissorsEffectPrivate::clearScissorsPipelines()
{
  Q_Q(qTarnelSegmentEditorScissorsEffect);
  for (auto it = this->PipelinesByView.begin(); it != this->PipelinesByView.end(); ++it)
  {
    ScissorsPipeline* pipeline = it.value();
    // The map key is a raw pointer and may refer to a view that no longer exists. ViewWidget tells
    // whether it does, so the key is used only after this test. The pipeline itself is deleted
    // either way.
    if (!pipeline->ViewWidget.isNull())
    {
      q->removeActor2D(it.key(), pipeline->OutlineActor);
      q->removeActor2D(it.key(), pipeline->ClosingLineActor);
    }
    delete pipeline;
  }
  // Without this the map would keep pointers to deleted pipelines, and a second call, such as the
  // one from the destructor, would delete them again.
  this->PipelinesByView.clear();
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorScissorsEffectPrivate::createGlyph(ScissorsPipeline* pipeline, const vtkVector2i& position)
{
  // Dragging has to be true before a new outline can be made. Otherwise the call only hides both
  // actors, and leaves the start position and the earlier points as they are.
  if (!pipeline->Dragging)
  {
    pipeline->OutlineActor->VisibilityOff();
    pipeline->ClosingLineActor->VisibilityOff();
    return;
  }
  const int shape = this->shape();
  int pointCount = 0;
  // Circle and rectangle get their final number of points now, all at the press position, so a
  // mouse move only has to reposition them. A free-form outline starts with one point and grows by
  // one with each move. An unrecognized shape gets no points and no lines, so the release finds
  // nothing to cut.
  switch (shape)
  {
    case ShapeFreeForm: pointCount = 1; break;
    case ShapeCircle: pointCount = this->CirclePointCount; break;
    case ShapeRectangle: pointCount = 4; break;
    default: break;
  }
  // Shared by all views, so it belongs to the latest press. updateGlyphWithNewPosition() measures
  // circles and rectangles from it.
  this->ShapeStartPosition = position;
  // The outline of the previous drag stays in the poly data after its release, because the cut
  // reads it from there. It has to be dropped before a new one begins.
  pipeline->OutlinePolyData->Initialize();
  pipeline->ClosingLinePolyData->Initialize();

  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> lines;
  for (int n = 0; n < pointCount; ++n)
  {
    points->InsertNextPoint(position.GetX(), position.GetY(), 0.0);
    if (n > 0)
    {
      const vtkIdType ids[2] = { n - 1, n };
      lines->InsertNextCell(2, ids);
    }
  }
  if (shape == ShapeCircle || shape == ShapeRectangle)
  {
    const vtkIdType ids[2] = { pointCount - 1, 0 };
    lines->InsertNextCell(2, ids);
    pipeline->ClosingLineActor->VisibilityOff();
  }
  else if (shape == ShapeFreeForm)
  {
    // Both ends start at the press position. Later moves shift only point 1, so the line shows how
    // the open outline would be joined back to its start.
    vtkNew<vtkPoints> closingPoints;
    closingPoints->InsertNextPoint(position.GetX(), position.GetY(), 0.0);
    closingPoints->InsertNextPoint(position.GetX(), position.GetY(), 0.0);
    vtkNew<vtkCellArray> closingLines;
    const vtkIdType ids[2] = { 0, 1 };
    closingLines->InsertNextCell(2, ids);
    pipeline->ClosingLinePolyData->SetPoints(closingPoints);
    pipeline->ClosingLinePolyData->SetLines(closingLines);
    pipeline->ClosingLineActor->VisibilityOn();
  }
  pipeline->OutlinePolyData->SetPoints(points);
  pipeline->OutlinePolyData->SetLines(lines);
  pipeline->OutlineActor->VisibilityOn();
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorScissorsEffectPrivate::updateGlyphWithNewPosition(ScissorsPipeline* pipeline,
  const vtkVector2i& position, bool finalize)
{
  if (!pipeline->Dragging)
  {
    pipeline->OutlineActor->VisibilityOff();
    pipeline->ClosingLineActor->VisibilityOff();
    return;
  }
  // The points are null until createGlyph() has filled the poly data, and counting that as zero
  // makes the cases below warn and leave. The shape is read afresh here, so a parameter changed
  // during a drag can meet an outline built for another shape; hence the count is tested before
  // points are written by index.
  vtkPoints* points = pipeline->OutlinePolyData->GetPoints();
  const int pointCount = points ? int(points->GetNumberOfPoints()) : 0;
  const int sx = this->ShapeStartPosition.GetX(), sy = this->ShapeStartPosition.GetY();
  const int px = position.GetX(), py = position.GetY();
  switch (this->shape())
  {
    case ShapeFreeForm:
    {
      if (pointCount < 1)
      {
        qWarning() << Q_FUNC_INFO << "Free-form glyph is expected to have at least 1 point";
        break;
      }
      // InsertNextPoint() returns the index of the new point. During a drag the new line runs from
      // the point before it: the third point has k = 2 and is joined to point 1.
      const vtkIdType k = points->InsertNextPoint(px, py, 0.0);
      const vtkIdType ids[2] = { finalize ? k : k - 1, finalize ? 0 : k };
      pipeline->OutlinePolyData->GetLines()->InsertNextCell(2, ids);
      // Editing points and cells in place does not by itself mark them as changed. Without these
      // calls the mapper could go on drawing the earlier outline.
      points->Modified();
      pipeline->OutlinePolyData->GetLines()->Modified();
      if (vtkPoints* closingPoints = pipeline->ClosingLinePolyData->GetPoints())
      {
        closingPoints->SetPoint(1, px, py, 0.0);
        closingPoints->Modified();
      }
      break;
    }
    case ShapeCircle:
    {
      if (pointCount < 4)
      {
        qWarning() << Q_FUNC_INFO << "Circle glyph is expected to have at least 4 points";
        break;
      }
      // The distance from press to pointer is the radius when centered, and the diameter
      // otherwise, hence the halving below. With the press at (10, 10) and the pointer at (30,
      // 10), centered drawing gives center (10, 10) and radius 20. Otherwise the center is (20,
      // 10) and the radius 10, so the circle passes through both positions.
      const int dx = px - sx, dy = py - sy;
      const double radius = std::sqrt(double(dx * dx + dy * dy));
      for (int i = 0; i < pointCount; ++i)
      {
        // The last angle stops one step short of a full turn, because the closing line already
        // joins the last point to point 0.
        const double angle = i * 2.0 * vtkMath::Pi() / pointCount;
        if (this->shapeDrawCentered())
        {
          points->SetPoint(i, sx + radius * std::sin(angle), sy + radius * std::cos(angle), 0.0);
        }
        else
        {
          const int cx = (sx + px) / 2, cy = (sy + py) / 2;
          points->SetPoint(i, cx + radius / 2.0 * std::sin(angle), cy + radius / 2.0 * std::cos(angle), 0.0);
        }
      }
      points->Modified();
      break;
    }
    case ShapeRectangle:
    {
      if (pointCount != 4)
      {
        qWarning() << Q_FUNC_INFO << "Rectangle glyph is expected to have 4 points";
        break;
      }
      if (this->shapeDrawCentered())
      {
        // The press position is the center and the pointer a corner. Press (10, 10) and pointer
        // (14, 13) give dx = 4 and dy = 3, so the rectangle spans (6, 7) to (14, 13). The absolute
        // values keep the corner order the same whichever way the user drags.
        const int dx = std::abs(px - sx), dy = std::abs(py - sy);
        points->SetPoint(0, sx - dx, sy - dy, 0.0);
        points->SetPoint(1, sx + dx, sy - dy, 0.0);
        points->SetPoint(2, sx + dx, sy + dy, 0.0);
        points->SetPoint(3, sx - dx, sy + dy, 0.0);
      }
      else
      {
        // Press and pointer are opposite corners. The corners must be written in order around the
        // edge, since the lines join consecutive points; swapping two of them would draw a crossed
        // shape.
        points->SetPoint(0, sx, sy, 0.0);
        points->SetPoint(1, sx, py, 0.0);
        points->SetPoint(2, px, py, 0.0);
        points->SetPoint(3, px, sy, 0.0);
      }
      points->Modified();
      break;
    }
    default: break;
  }
}

//----------------------------------------------------------------------------
bool qTarnelSegmentEditorScissorsEffectPrivate::updateBrushModel(qKSDLWidget* viewWidget)
{
  // Builds BrushModel in world coordinates from the outline drawn in this view and feeds it to
  // BrushNormals. On failure the previous BrushModel stays in place, so a caller must not go on to
  // the stencil after a false result.
  Q_Q(qTarnelSegmentEditorScissorsEffect);
  ScissorsPipeline* pipeline = this->PipelinesByView.value(viewWidget);
  if (!pipeline)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get pipeline";
    return false;
  }
  vtkPoints* outline = pipeline->OutlinePolyData->GetPoints();
  // Fewer than three points enclose no area. A free-form drag with a single move has only two, so
  // this is an ordinary outcome and is not logged.
  if (!outline || outline->GetNumberOfPoints() < 3)
  {
    return false;
  }
  vtkKSDLSegmentEditorNode* parameterNode = q->parameterSetNode();
  if (!parameterNode)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid segment editor parameter set node";
    return false;
  }
  vtkKSDLSegmentationNode* segmentationNode = parameterNode->GetSegmentationNode();
  if (!segmentationNode)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid segmentationNode";
    return false;
  }
  vtkOrientedImageData* modifierLabelmap = q->modifierLabelmap();
  if (!modifierLabelmap)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid modifierLabelmap";
    return false;
  }
  vtkNew<vtkMatrix4x4> segmentationToWorld;
  SegmentationToWorld(segmentationNode, segmentationToWorld);

  // A near and a far point of each outline point, as the view sees them.
  vtkNew<vtkPoints> modelPoints;
  // Stays null for 3D views, and for slice cuts that need no extra body.
  vtkSmartPointer<vtkPolyData> capBox;
  if (qobject_cast<qKSDLSliceWidget*>(viewWidget))
  {
    if (!this->sliceViewBrushPoints(viewWidget, outline, modifierLabelmap, segmentationToWorld, modelPoints, capBox))
    {
      return false;
    }
  }
  else if (qobject_cast<qKSDLThreeDWidget*>(viewWidget))
  {
    if (!this->threeDViewBrushPoints(viewWidget, outline, modifierLabelmap, segmentationToWorld, modelPoints))
    {
      return false;
    }
  }
  else
  {
    return false;
  }

  const vtkIdType n = outline->GetNumberOfPoints();
  vtkSmartPointer<vtkPolyData> model = ExtrudedOutline(modelPoints, n);

  if (capBox)
  {
    // The box joins the brush as a second closed body, so voxels in either one count as inside.
    // The shallow copy keeps the result in an object of its own, apart from the filter that ends
    // with this block.
    vtkNew<vtkAppendPolyData> append;
    append->AddInputData(model);
    append->AddInputData(capBox);
    append->Update();
    this->BrushModel = vtkSmartPointer<vtkPolyData>::New();
    this->BrushModel->ShallowCopy(append->GetOutput());
  }
  else
  {
    this->BrushModel = model;
  }
  // SetInputData() hands over this particular object, not a connection to a filter, so it has to
  // be repeated whenever BrushModel is replaced.
  this->BrushNormals->SetInputData(this->BrushModel);
  DebugWritePolyData(this->BrushModel);
  return true;
}

//----------------------------------------------------------------------------
bool qTarnelSegmentEditorScissorsEffectPrivate::sliceViewBrushPoints(qKSDLWidget* viewWidget, vtkPoints* outline,
  vtkOrientedImageData* modifierLabelmap, vtkMatrix4x4* segmentationToWorld, vtkPoints* modelPoints,
  vtkSmartPointer<vtkPolyData>& capBox)
{
  Q_Q(qTarnelSegmentEditorScissorsEffect);
  const vtkIdType n = outline->GetNumberOfPoints();
  vtkKSDLSliceNode* sliceNode =
    vtkKSDLSliceNode::SafeDownCast(qTarnelSegmentEditorAbstractEffect::viewNode(viewWidget));
  if (!sliceNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get slice node";
    return false;
  }
  vtkMatrix4x4* xyToRas = sliceNode->GetXYToRAS();
  vtkNew<vtkMatrix4x4> rasToXy;
  vtkMatrix4x4::Invert(xyToRas, rasToXy);
  // In vtkTransform's default mode the matrix added last acts on a point first. Points therefore
  // go from segmentation to world and then to the slice's xy coordinates; swapping the two lines
  // would give a different transform.
  vtkNew<vtkTransform> segmentationToXy;
  segmentationToXy->Concatenate(rasToXy);
  segmentationToXy->Concatenate(segmentationToWorld);

  // Elements 4 and 5 are the depth range across the slice plane, which lies at z = 0. The first
  // array is narrowed to the depth to cut, while the second keeps the labelmap's whole range for
  // the excluded side.
  double working[6] = { 0, -1, 0, -1, 0, -1 };
  double full[6] = { 0, -1, 0, -1, 0, -1 };
  vtkOrientedImageDataResample::TransformOrientedImageDataBounds(modifierLabelmap, segmentationToXy, working);
  vtkOrientedImageDataResample::TransformOrientedImageDataBounds(modifierLabelmap, segmentationToXy, full);

  // Positive and Negative each move one end of the depth range to the slice plane. Unlimited has
  // no branch, nor has an unrecognized name, so both keep the whole depth of the labelmap.
  const int sliceCutMode = ConvertSliceCutModeFromString(q->parameter("SliceCutMode"));
  bool margin = true;
  if (sliceCutMode == SliceCutModePositive)
  {
    working[4] = 0.0;
  }
  else if (sliceCutMode == SliceCutModeNegative)
  {
    working[5] = 0.0;
  }
  else if (sliceCutMode == SliceCutModeSymmetric)
  {
    vtkNew<vtkMatrix4x4> xyToSegmentation;
    vtkMatrix4x4::Invert(segmentationToXy->GetMatrix(), xyToSegmentation);
    // The fourth element is 0, so this is a direction and the translation is left out. Its
    // transformed length tells how many millimeters one z step covers, which converts the depth
    // parameter into z steps.
    const double unit[4] = { 0.0, 0.0, 1.0, 0.0 };
    double direction[4];
    xyToSegmentation->MultiplyPoint(unit, direction);
    const double length = vtkMath::Norm(direction);
    // A depth of 6 mm with 2 mm per z step gives 6 / 2 * 0.5 = 1.5, so the cut runs from -1.5 to
    // 1.5. A depth of 0 falls back to 0.5, which covers the current slice alone. A zero length
    // also gives 0.5 and avoids the division.
    const double halfThickness =
      std::max(0.5, length > 0.0 ? q->doubleParameter("SliceCutDepthMm") / length * 0.5 : 0.5);
    working[4] = -halfThickness;
    working[5] = halfThickness;
    // The range is already exact, with half a step as its minimum. The margin below would make the
    // cut thicker than requested.
    margin = false;
  }
  if (margin)
  {
    // Half a step at both ends keeps voxels that lie right on a limit inside the brush. In
    // Positive mode with a labelmap reaching z = 40, the range 0 to 40 becomes -0.5 to 40.5, so
    // the current slice is part of the cut.
    double epsilon = 0.001;
    if (working[4] < working[5])
    {
      working[4] -= 0.5;
      working[5] += 0.5;
    }
    else
    {
      working[4] += 0.5;
      working[5] -= 0.5;
      epsilon = -0.001;
    }
    // An outside operation marks whatever the brush does not contain, so the excluded side has to
    // be covered by the brush as well. In Positive mode with a labelmap starting at z = -30, the
    // box runs from -30 to -0.5 - 0.001 = -0.501. The small gap keeps the box and the extruded
    // outline from sharing a face.
    if (!this->operationInside() && (sliceCutMode == SliceCutModePositive || sliceCutMode == SliceCutModeNegative))
    {
      // The half-space the cut excludes, kept unchanged by outside operations.
      vtkNew<vtkCubeSource> box;
      if (sliceCutMode == SliceCutModePositive)
      {
        box->SetBounds(working[0], working[1], working[2], working[3], full[4], working[4] - epsilon);
      }
      else
      {
        box->SetBounds(working[0], working[1], working[2], working[3], working[5] + epsilon, full[5]);
      }
      // The box was built along the slice's own axes. It has to be in world coordinates, like the
      // outline points, before the two can be appended.
      vtkNew<vtkTransform> xyToRasTransform;
      xyToRasTransform->SetMatrix(xyToRas);
      vtkNew<vtkTransformPolyDataFilter> boxToWorld;
      boxToWorld->SetInputConnection(box->GetOutputPort());
      boxToWorld->SetTransform(xyToRasTransform);
      boxToWorld->Update();
      // The smart pointer keeps this output alive after the local filter is gone.
      capBox = boxToWorld->GetOutput();
    }
  }
  for (vtkIdType j = 0; j < n; ++j)
  {
    double p[3];
    outline->GetPoint(j, p);
    // Outline positions serve directly as slice xy coordinates, with z as the depth. The near
    // point must be inserted before the far one, because ExtrudedOutline() takes even ids as near
    // and odd ids as far.
    const double nearXy[4] = { p[0], p[1], working[4], 1.0 };
    const double farXy[4] = { p[0], p[1], working[5], 1.0 };
    double nearRas[4], farRas[4];
    xyToRas->MultiplyPoint(nearXy, nearRas);
    xyToRas->MultiplyPoint(farXy, farRas);
    modelPoints->InsertNextPoint(nearRas);
    modelPoints->InsertNextPoint(farRas);
  }
  return true;
}

//----------------------------------------------------------------------------
bool qTarnelSegmentEditorScissorsEffectPrivate::threeDViewBrushPoints(qKSDLWidget* viewWidget, vtkPoints* outline,
  vtkOrientedImageData* modifierLabelmap, vtkMatrix4x4* segmentationToWorld, vtkPoints* modelPoints)
{
  // Moves each outline point along its line of sight to two depths that enclose the labelmap, so
  // the brush covers what the outline covers on screen, in perspective as well as parallel
  // projection.
  const vtkIdType n = outline->GetNumberOfPoints();
  vtkRenderer* renderer = qTarnelSegmentEditorAbstractEffect::renderer(viewWidget);
  if (!renderer)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get renderer";
    return false;
  }
  vtkCamera* camera = renderer->GetActiveCamera();
  if (!camera)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get camera";
    return false;
  }
  double position[3], focalPoint[3], viewUp[3];
  camera->GetPosition(position);
  camera->GetFocalPoint(focalPoint);
  camera->GetViewUp(viewUp);
  double direction[3] = { focalPoint[0] - position[0], focalPoint[1] - position[1], focalPoint[2] - position[2] };
  if (vtkMath::Norm(direction) > 0.0)
  {
    vtkMath::Normalize(direction);
  }
  if (vtkMath::Norm(viewUp) > 0.0)
  {
    vtkMath::Normalize(viewUp);
  }
  // DisplayToWorld() needs a depth besides the two display coordinates. The focal point's depth is
  // taken for the whole outline; the points are moved to their near and far depths afterwards.
  renderer->SetWorldPoint(focalPoint[0], focalPoint[1], focalPoint[2], 1.0);
  renderer->WorldToDisplay();
  const double focalDepth = renderer->GetDisplayPoint()[2];

  double side[3];
  vtkMath::Cross(direction, viewUp, side);
  // A frame with its origin at the camera and its third axis along the viewing direction. The
  // labelmap bounds expressed in it have the depth from the camera in elements 4 and 5.
  vtkNew<vtkMatrix4x4> cameraFrame;
  for (int row = 0; row < 3; ++row)
  {
    cameraFrame->SetElement(row, 0, viewUp[row]);
    cameraFrame->SetElement(row, 1, side[row]);
    cameraFrame->SetElement(row, 2, direction[row]);
    cameraFrame->SetElement(row, 3, position[row]);
  }
  vtkNew<vtkMatrix4x4> worldToCamera;
  vtkMatrix4x4::Invert(cameraFrame, worldToCamera);
  vtkNew<vtkTransform> segmentationToCamera;
  segmentationToCamera->Concatenate(worldToCamera);
  segmentationToCamera->Concatenate(segmentationToWorld);
  double bounds[6] = { 0, -1, 0, -1, 0, -1 };
  vtkOrientedImageDataResample::TransformOrientedImageDataBounds(modifierLabelmap, segmentationToCamera, bounds);
  double clippingRange[2];
  camera->GetClippingRange(clippingRange);
  // The labelmap's depth range is widened by 0.5 and then limited to what the camera shows. With a
  // clipping range of 1 to 1000 and depths of 200 to 300, the brush runs from 199.5 to 300.5. If
  // the near clipping plane is at 250, it starts at 250 instead.
  const double nearDistance = std::max(clippingRange[0], std::min(bounds[4], bounds[5]) - 0.5);
  const double farDistance = std::min(clippingRange[1], std::max(bounds[4], bounds[5]) + 0.5);

  for (vtkIdType j = 0; j < n; ++j)
  {
    double p[3];
    outline->GetPoint(j, p);
    renderer->SetDisplayPoint(p[0], p[1], focalDepth);
    renderer->DisplayToWorld();
    double world[4];
    renderer->GetWorldPoint(world);
    // The result is homogeneous and has to be divided by its fourth element, so zero there cannot
    // be turned into a point. Giving up on the whole brush keeps the point count in step with the
    // outline, which ExtrudedOutline() relies on.
    if (world[3] == 0.0)
    {
      qWarning() << Q_FUNC_INFO << ": Bad homogeneous coordinates";
      return false;
    }
    double w[3] = { world[0] / world[3], world[1] / world[3], world[2] / world[3] };
    const double toPoint[3] = { w[0] - position[0], w[1] - position[1], w[2] - position[2] };
    // The depth of the point along the viewing direction, not its straight distance from the
    // camera. The perspective case divides by it, so zero is refused.
    const double d = vtkMath::Dot(direction, toPoint);
    if (d == 0.0)
    {
      qWarning() << Q_FUNC_INFO << ": Cannot process points";
      return false;
    }
    double nearPoint[3], farPoint[3];
    for (int c = 0; c < 3; ++c)
    {
      // In parallel projection the lines of sight share one direction, so a point shifts along it
      // by the difference in depth. In perspective they meet at the camera, so the vector from the
      // camera is scaled. With nearDistance 100 and d 200, the first moves the point back by 100
      // and the second takes half of the vector.
      if (camera->GetParallelProjection())
      {
        nearPoint[c] = w[c] + (nearDistance - d) * direction[c];
        farPoint[c] = w[c] + (farDistance - d) * direction[c];
      }
      else
      {
        nearPoint[c] = position[c] + nearDistance / d * toPoint[c];
        farPoint[c] = position[c] + farDistance / d * toPoint[c];
      }
    }
    modelPoints->InsertNextPoint(nearPoint);
    modelPoints->InsertNextPoint(farPoint);
  }
  return true;
}

//----------------------------------------------------------------------------
bool qTarnelSegmentEditorScissorsEffectPrivate::updateBrushStencil(qKSDLWidget* vtkNotUsed(viewWidget))
{
  Q_Q(qTarnelSegmentEditorScissorsEffect);
  vtkKSDLSegmentEditorNode* parameterNode = q->parameterSetNode();
  if (!parameterNode)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid segment editor parameter set node";
    return false;
  }
  vtkKSDLSegmentationNode* segmentationNode = parameterNode->GetSegmentationNode();
  if (!segmentationNode)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid segmentationNode";
    return false;
  }
  vtkOrientedImageData* modifierLabelmap = q->modifierLabelmap();
  if (!modifierLabelmap)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid modifierLabelmap";
    return false;
  }
  // Reset first, since the transform is kept between cuts and would otherwise accumulate. The
  // matrix added last acts first: brush points go from world to segmentation coordinates, then to
  // voxel indices of the modifier labelmap.
  this->BrushToIjkTransform->Identity();
  vtkNew<vtkMatrix4x4> worldToIjk;
  modifierLabelmap->GetWorldToImageMatrix(worldToIjk);
  this->BrushToIjkTransform->Concatenate(worldToIjk);
  vtkNew<vtkMatrix4x4> worldToSegmentation;
  vtkKSDLTransformNode::GetMatrixTransformBetweenNodes(nullptr, segmentationNode->GetParentTransformNode(),
    worldToSegmentation);
  this->BrushToIjkTransform->Concatenate(worldToSegmentation);
  // The bounds below are read straight from the output, which does not run the filter by itself.
  // Without this call they could belong to the previous brush.
  this->BrushToIjkFilter->Update();

  int extent[6];
  if (this->operationInside())
  {
    // An inside operation needs only the region around the brush, which spares work on a large
    // labelmap. Rounding outward and adding one voxel keeps the brush from touching the border:
    // bounds of 3.2 to 7.6 give the extent 2 to 9.
    double bounds[6];
    this->BrushToIjkFilter->GetOutput()->GetBounds(bounds);
    for (int c = 0; c < 3; ++c)
    {
      extent[2 * c] = int(std::floor(bounds[2 * c])) - 1;
      extent[2 * c + 1] = int(std::ceil(bounds[2 * c + 1])) + 1;
    }
  }
  else
  {
    // For an outside operation the voxels away from the brush are the ones to mark, so the stencil
    // has to span the whole labelmap.
    modifierLabelmap->GetExtent(extent);
  }
  this->BrushStencilSource->SetOutputWholeExtent(extent);
  return true;
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorScissorsEffectPrivate::paintApply(qKSDLWidget* viewWidget)
{
  Q_Q(qTarnelSegmentEditorScissorsEffect);
  vtkOrientedImageData* modifierLabelmap = q->defaultModifierLabelmap();
  if (!modifierLabelmap)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid modifierLabelmap";
    return;
  }
  vtkKSDLSegmentEditorNode* parameterNode = q->parameterSetNode();
  if (!parameterNode)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid segment editor parameter set node!";
    return;
  }
  vtkKSDLSegmentationNode* segmentationNode = parameterNode->GetSegmentationNode();
  if (!segmentationNode)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid segmentationNode";
    return;
  }
  // The model comes first, and a failure there skips the stencil. Both run before the undo state
  // is saved and the cursor is changed, so a drag that yields no brush leaves neither behind.
  if (!this->updateBrushModel(viewWidget) || !this->updateBrushStencil(viewWidget))
  {
    return;
  }
  // Copied into a string because the loop below changes the selection on the node, and the
  // original one is needed afterwards to restore it. A null ID becomes an empty string.
  const std::string selectedSegmentID =
    parameterNode->GetSelectedSegmentID() ? parameterNode->GetSelectedSegmentID() : "";
  std::vector<std::string> segmentIDs;
  if (q->integerParameter("ApplyToAllVisibleSegments"))
  {
    vtkKSDLSegmentationDisplayNode* displayNode =
      vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentationNode->GetDisplayNode());
    // Without a display node the list stays empty and no segment is modified.
    if (displayNode)
    {
      displayNode->GetVisibleSegmentIDs(segmentIDs);
    }
  }
  else
  {
    segmentIDs.push_back(selectedSegmentID);
  }

  // Has to come before the first segment is modified, so that undo returns to the state before the
  // cut. One saved state covers all segments changed by this drag.
  q->saveStateForUndo();
  // Override cursors are stacked, so this needs its matching restoreOverrideCursor() at the end. A
  // return added in between would have to restore it too.
  QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));

  this->BrushStencilSource->Update();
  vtkNew<vtkImageStencilToImage> stencilToImage;
  stencilToImage->SetInputConnection(this->BrushStencilSource->GetOutputPort());
  // The labelmap marks voxels to change, whatever is then done to them. Inside operations put the
  // fill value within the brush, outside operations put it everywhere else. With EraseOutside the
  // voxels beyond the brush get the fill value and are then removed.
  if (this->operationInside())
  {
    stencilToImage->SetInsideValue(q->m_FillValue);
    stencilToImage->SetOutsideValue(q->m_EraseValue);
  }
  else
  {
    stencilToImage->SetInsideValue(q->m_EraseValue);
    stencilToImage->SetOutsideValue(q->m_FillValue);
  }
  stencilToImage->SetOutputScalarType(modifierLabelmap->GetScalarType());
  stencilToImage->Update();

  vtkNew<vtkOrientedImageData> brushImage;
  // The stencil image knows only voxel indices with unit spacing. Giving it the labelmap's own
  // image-to-world matrix, after the copy, places its voxels exactly on those of the labelmap.
  brushImage->ShallowCopy(stencilToImage->GetOutput());
  vtkNew<vtkMatrix4x4> ijkToWorld;
  modifierLabelmap->GetImageToWorldMatrix(ijkToWorld);
  brushImage->SetImageToWorldMatrix(ijkToWorld);
  // Clipped to the modifier labelmap: the one-voxel margin of the stencil
  // never makes the labelmap grow beyond the reference geometry.
  int modifierExtent[6];
  modifierLabelmap->GetExtent(modifierExtent);
  vtkOrientedImageDataResample::ModifyImage(modifierLabelmap, brushImage,
    vtkOrientedImageDataResample::OPERATION_MAXIMUM, modifierExtent, 0, 1);

  const qTarnelSegmentEditorAbstractEffect::ModificationMode mode =
    this->operationErase() ? qTarnelSegmentEditorAbstractEffect::ModificationModeRemove
                           : qTarnelSegmentEditorAbstractEffect::ModificationModeAdd;
  for (const std::string& segmentID : segmentIDs)
  {
    // The modification works on the node's selected segment, so each segment is selected in turn.
    // The same labelmap and mode apply to each of them.
    parameterNode->SetSelectedSegmentID(segmentID.c_str());
    q->modifySelectedSegmentByLabelmap(modifierLabelmap, mode, false);
  }
  // Restores the user's selection, with null again if nothing was selected.
  parameterNode->SetSelectedSegmentID(selectedSegmentID.empty() ? nullptr : selectedSegmentID.c_str());
  QApplication::restoreOverrideCursor();
}

//----------------------------------------------------------------------------
// qTarnelSegmentEditorScissorsEffect
//----------------------------------------------------------------------------
qTarnelSegmentEditorScissorsEffect::qTarnelSegmentEditorScissorsEffect(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSegmentEditorScissorsEffectPrivate(*this))
{
  // Only the title passes through tr(); the name stays the same in any language.
  this->m_Name = QString("Scissors");
  this->m_Title = tr("Scissors");
  this->m_ShowEffectCursorInThreeDView = true;
}

qTarnelSegmentEditorScissorsEffect::~qTarnelSegmentEditorScissorsEffect() = default;

void qTarnelSegmentEditorScissorsEffect::setDebugOutputFolder(QString folder)
{
  DebugOutputFolder = folder;
}

QIcon qTarnelSegmentEditorScissorsEffect::icon()
{
  Q_D(qTarnelSegmentEditorScissorsEffect);
  return d->EffectIcon;
}

const QString qTarnelSegmentEditorScissorsEffect::helpText() const
{
  return QString("<html>") +
         tr("Cut through the entire segment from the current viewpoint.<p><ul style=\"margin: 0\"><li><b>Left-button "
            "drag-and-drop:</b> sweep out an outline.<li><b>Esc:</b> cancel.</ul><p>Editing is available both in slice "
            "and 3D views. In slice view cutting will be applied to all slices.<p>");
}

qTarnelSegmentEditorAbstractEffect* qTarnelSegmentEditorScissorsEffect::clone()
{
  // The new effect has no parent, so whoever asked for it is responsible for it.
  return new qTarnelSegmentEditorScissorsEffect();
}

void qTarnelSegmentEditorScissorsEffect::deactivate()
{
  Q_D(qTarnelSegmentEditorScissorsEffect);
  this->Superclass::deactivate();
  // Takes the outlines out of the views. If the effect is used again, scissorsPipelineForWidget()
  // makes new pipelines on the first event of a view.
  d->clearScissorsPipelines();
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorScissorsEffect::setupOptionsFrame()
{
  Q_D(qTarnelSegmentEditorScissorsEffect);
  this->Superclass::setupOptionsFrame();

  d->OptionsLayout = new QGridLayout();
  d->OptionsLayout->setAlignment(Qt::AlignLeft);
  auto radio = [](const QString& text, const QString& toolTip = QString()) {
    QRadioButton* button = new QRadioButton(text);
    if (!toolTip.isEmpty())
    {
      button->setToolTip(toolTip);
    }
    return button;
  };
  d->EraseInsideRadioButton = radio(tr("Erase inside"));
  d->EraseOutsideRadioButton = radio(tr("Erase outside"));
  d->FillInsideRadioButton = radio(tr("Fill inside"));
  d->FillOutsideRadioButton = radio(tr("Fill outside"));
  // The button groups are children of the layout and are destroyed with it. Exclusive groups keep
  // one choice at a time among buttons that share a single grid.
  d->OperationButtonGroup = new QButtonGroup(d->OptionsLayout);
  d->OperationButtonGroup->setExclusive(true);
  // The ids are the enum values. The group passes them to setOperation(), which uses them as
  // positions in the table of names, so an automatically assigned id would not work here.
  d->OperationButtonGroup->addButton(d->EraseInsideRadioButton,
    qTarnelSegmentEditorScissorsEffectPrivate::OperationEraseInside);
  d->OperationButtonGroup->addButton(d->EraseOutsideRadioButton,
    qTarnelSegmentEditorScissorsEffectPrivate::OperationEraseOutside);
  d->OperationButtonGroup->addButton(d->FillInsideRadioButton,
    qTarnelSegmentEditorScissorsEffectPrivate::OperationFillInside);
  d->OperationButtonGroup->addButton(d->FillOutsideRadioButton,
    qTarnelSegmentEditorScissorsEffectPrivate::OperationFillOutside);

  d->FreeFormRadioButton = radio(tr("Free-form"));
  d->CircleRadioButton = radio(tr("Circle"));
  d->RectangleRadioButton = radio(tr("Rectangle"));
  d->ShapeButtonGroup = new QButtonGroup(d->OptionsLayout);
  d->ShapeButtonGroup->setExclusive(true);
  d->ShapeButtonGroup->addButton(d->FreeFormRadioButton, qTarnelSegmentEditorScissorsEffectPrivate::ShapeFreeForm);
  d->ShapeButtonGroup->addButton(d->CircleRadioButton, qTarnelSegmentEditorScissorsEffectPrivate::ShapeCircle);
  d->ShapeButtonGroup->addButton(d->RectangleRadioButton, qTarnelSegmentEditorScissorsEffectPrivate::ShapeRectangle);
  d->CenteredCheckBox = new QCheckBox(tr("Centered"));
  d->CenteredCheckBox->setToolTip(tr("If checked, click position sets the circle or rectangle center, otherwise click "
                                     "position is at the shape boundary."));

  d->UnlimitedRadioButton =
    radio(tr("Unlimited"), tr("Cut through the entire segmentation. Only used for slice views."));
  d->PositiveRadioButton = radio(tr("Positive"),
    tr("Only positive side of the slice plane is included in cut region. Only used for slice views."));
  d->NegativeRadioButton = radio(tr("Negative"),
    tr("Only negative side of the slice plane is included in cut region. Only used for slice views."));
  d->SymmetricRadioButton = radio(tr("Symmetric"),
    tr("Cut region is limited to the specified thickness around the slice plane. Only used for slice views."));
  d->SliceCutModeButtonGroup = new QButtonGroup(d->OptionsLayout);
  d->SliceCutModeButtonGroup->setExclusive(true);
  d->SliceCutModeButtonGroup->addButton(d->UnlimitedRadioButton,
    qTarnelSegmentEditorScissorsEffectPrivate::SliceCutModeUnlimited);
  d->SliceCutModeButtonGroup->addButton(d->PositiveRadioButton,
    qTarnelSegmentEditorScissorsEffectPrivate::SliceCutModePositive);
  d->SliceCutModeButtonGroup->addButton(d->NegativeRadioButton,
    qTarnelSegmentEditorScissorsEffectPrivate::SliceCutModeNegative);
  d->SliceCutModeButtonGroup->addButton(d->SymmetricRadioButton,
    qTarnelSegmentEditorScissorsEffectPrivate::SliceCutModeSymmetric);

  d->SliceCutDepthSpinBox = new qKSDLSpinBox();
  d->SliceCutDepthSpinBox->setObjectName("SliceCutDepthSpinBox");
  d->SliceCutDepthSpinBox->setToolTip(
    tr("Thickness of the cut region. 0 means that only the current slice is included. Only used for slice views."));
  d->SliceCutDepthSpinBox->setQuantity("length");
  d->SliceCutDepthSpinBox->setUnitAwareProperties(
    qKSDLSpinBox::Prefix | qKSDLSpinBox::Suffix | qKSDLSpinBox::Precision | qKSDLSpinBox::MaximumValue);
  // The minimum is not among the unit-aware properties listed above, so it is set here; a
  // thickness below zero cannot be entered.
  d->SliceCutDepthSpinBox->setMinimum(0);
  d->SliceCutDepthSpinBox->setValue(0);
  // Disabled until updateGUIFromKSDL() finds the Symmetric mode, the only one that reads this
  // value.
  d->SliceCutDepthSpinBox->setEnabled(false);

  QLabel* operationLabel = new QLabel(tr("Operation:"));
  QLabel* shapeLabel = new QLabel(tr("Shape:"));
  QLabel* sliceCutLabel = new QLabel(tr("Slice cut:"));
  sliceCutLabel->setToolTip(tr("Restrict cut region in slice views."));
  QLabel* applyLabel = new QLabel(tr("Apply to visible segments:"));
  applyLabel->setToolTip(tr("Apply scissor effect to all visible segments from top to bottom."
                            "                                           After pressing 'Apply': Please be patient - "
                            "this may be time-consuming.                                           Progress will be "
                            "shown as status message. "));
  d->ApplyToAllVisibleSegmentsCheckBox = new QCheckBox(" ");
  d->ApplyToAllVisibleSegmentsCheckBox->setObjectName("applyToAllVisibleSegmentsCheckBox");

  // Two columns (operation and shape, then the slice cut below them), so
  // that the options fit the panel's width.
  QGridLayout* grid = d->OptionsLayout;
  grid->addWidget(operationLabel, 0, 0);
  grid->addWidget(shapeLabel, 0, 1);
  grid->addWidget(d->EraseInsideRadioButton, 1, 0);
  grid->addWidget(d->FreeFormRadioButton, 1, 1);
  grid->addWidget(d->EraseOutsideRadioButton, 2, 0);
  grid->addWidget(d->CircleRadioButton, 2, 1);
  grid->addWidget(d->FillInsideRadioButton, 3, 0);
  grid->addWidget(d->RectangleRadioButton, 3, 1);
  grid->addWidget(d->FillOutsideRadioButton, 4, 0);
  grid->addWidget(d->CenteredCheckBox, 4, 1);
  grid->addWidget(sliceCutLabel, 5, 0);
  grid->addWidget(d->UnlimitedRadioButton, 6, 0);
  grid->addWidget(d->PositiveRadioButton, 6, 1);
  grid->addWidget(d->NegativeRadioButton, 7, 0);
  grid->addWidget(d->SymmetricRadioButton, 7, 1);
  grid->addWidget(d->SliceCutDepthSpinBox, 8, 0, 1, 2);
  grid->addWidget(applyLabel, 9, 0);
  grid->addWidget(d->ApplyToAllVisibleSegmentsCheckBox, 9, 1);
  this->addOptionsWidget(grid);

  // Connected last, so that the initial values set above do not write parameters. These
  // connections are matched by text at run time: renaming a slot or changing its arguments still
  // compiles, but the control then stops working.
  QObject::connect(d->OperationButtonGroup, SIGNAL(idClicked(int)), this, SLOT(setOperation(int)));
  QObject::connect(d->ShapeButtonGroup, SIGNAL(idClicked(int)), this, SLOT(setShape(int)));
  QObject::connect(d->CenteredCheckBox, SIGNAL(stateChanged(int)), this, SLOT(setShapeDrawCentered(int)));
  QObject::connect(d->SliceCutModeButtonGroup, SIGNAL(idClicked(int)), this, SLOT(setSliceCutMode(int)));
  QObject::connect(d->SliceCutDepthSpinBox, SIGNAL(valueChanged(double)), this, SLOT(onSliceCutDepthChanged(double)));
  // This box has no slot of its own; clicking it writes all the options through
  // updateKSDLFromGUI().
  QObject::connect(d->ApplyToAllVisibleSegmentsCheckBox, SIGNAL(clicked()), this, SLOT(updateKSDLFromGUI()));
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorScissorsEffect::setKSDLDefaults()
{
  this->Superclass::setKSDLDefaults();
  this->setParameterDefault("ApplyToAllVisibleSegments", 0);
  // The default names have to match entries of the name tables exactly. A misspelled one would be
  // looked up as -1 and leave its button group unchanged.
  this->setParameterDefault("Operation", QString("EraseInside"));
  this->setParameterDefault("Shape", QString("FreeForm"));
  this->setParameterDefault("SliceCutMode", QString("Unlimited"));
  this->setParameterDefault("SliceCutDepthMm", 0);
  this->setParameterDefault("ShapeDrawCentered", 0);
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorScissorsEffect::updateGUIFromKSDL()
{
  Q_D(qTarnelSegmentEditorScissorsEffect);
  this->Superclass::updateGUIFromKSDL();
  // The parameters can change before the options frame exists, hence the test of the button group.
  if (!this->active() || !this->scene() || !d->OperationButtonGroup)
  {
    return;
  }
  // Checks a button without reporting it as a user action. An id with no button, such as the -1 of
  // an unrecognized name, leaves the group's current choice alone.
  auto checkId = [](QButtonGroup* group, int id) {
    QAbstractButton* button = group->button(id);
    if (!button)
    {
      return;
    }
    const bool wasBlocked = button->blockSignals(true);
    button->setChecked(true);
    button->blockSignals(wasBlocked);
  };
  checkId(d->OperationButtonGroup,
    qTarnelSegmentEditorScissorsEffectPrivate::ConvertOperationFromString(this->parameter("Operation")));
  const int shape = d->shape();
  checkId(d->ShapeButtonGroup, shape);

  // Signals are blocked while the check box is set, because its stateChanged signal would call
  // setShapeDrawCentered() and write the parameter just read. The former blocking state is put
  // back instead of simply unblocking.
  bool wasBlocked = d->CenteredCheckBox->blockSignals(true);
  d->CenteredCheckBox->setChecked(this->integerParameter("ShapeDrawCentered") != 0);
  // A free-form outline has no center, so the option is available only for the other two shapes.
  d->CenteredCheckBox->setEnabled(shape == qTarnelSegmentEditorScissorsEffectPrivate::ShapeCircle ||
                                  shape == qTarnelSegmentEditorScissorsEffectPrivate::ShapeRectangle);
  d->CenteredCheckBox->blockSignals(wasBlocked);

  const int sliceCutMode =
    qTarnelSegmentEditorScissorsEffectPrivate::ConvertSliceCutModeFromString(this->parameter("SliceCutMode"));
  checkId(d->SliceCutModeButtonGroup, sliceCutMode);

  // Same protection as for the check box: setValue() would otherwise reach
  // onSliceCutDepthChanged() and write the value back.
  wasBlocked = d->SliceCutDepthSpinBox->blockSignals(true);
  d->SliceCutDepthSpinBox->setKSDLScene(this->scene());
  d->SliceCutDepthSpinBox->setValue(this->doubleParameter("SliceCutDepthMm"));
  d->SliceCutDepthSpinBox->setEnabled(sliceCutMode == qTarnelSegmentEditorScissorsEffectPrivate::SliceCutModeSymmetric);
  d->SliceCutDepthSpinBox->blockSignals(wasBlocked);

  wasBlocked = d->ApplyToAllVisibleSegmentsCheckBox->blockSignals(true);
  d->ApplyToAllVisibleSegmentsCheckBox->setChecked(this->integerParameter("ApplyToAllVisibleSegments") != 0);
  d->ApplyToAllVisibleSegmentsCheckBox->blockSignals(wasBlocked);
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorScissorsEffect::updateKSDLFromGUI()
{
  Q_D(qTarnelSegmentEditorScissorsEffect);
  this->Superclass::updateKSDLFromGUI();
  // There is nothing to read before the options frame is built, and nowhere to store it without a
  // parameter node.
  if (!d->OperationButtonGroup || !this->parameterSetNode())
  {
    return;
  }
  this->setParameter("ApplyToAllVisibleSegments", d->ApplyToAllVisibleSegmentsCheckBox->isChecked() ? 1 : 0);
  // Parameters store the name and not the button id, so they stay readable and updateGUIFromKSDL()
  // can look them up again.
  this->setParameter("Operation",
    qTarnelSegmentEditorScissorsEffectPrivate::ConvertOperationToString(d->OperationButtonGroup->checkedId()));
  this->setParameter("Shape",
    qTarnelSegmentEditorScissorsEffectPrivate::ConvertShapeToString(d->ShapeButtonGroup->checkedId()));
  this->setParameter("SliceCutMode",
    qTarnelSegmentEditorScissorsEffectPrivate::ConvertSliceCutModeToString(d->SliceCutModeButtonGroup->checkedId()));
  this->setParameter("SliceCutDepthMm", d->SliceCutDepthSpinBox->value());
  this->setParameter("ShapeDrawCentered", d->CenteredCheckBox->checkState() == Qt::Checked ? 1 : 0);
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorScissorsEffect::setOperation(int operationIndex)
{
  this->setParameter("Operation", qTarnelSegmentEditorScissorsEffectPrivate::ConvertOperationToString(operationIndex));
}

void qTarnelSegmentEditorScissorsEffect::setShape(int shapeIndex)
{
  Q_D(qTarnelSegmentEditorScissorsEffect);
  this->setParameter("Shape", qTarnelSegmentEditorScissorsEffectPrivate::ConvertShapeToString(shapeIndex));
  // setShape() may be called before the options frame is built. The parameter is stored in any
  // case, and the check box is adjusted only if it exists.
  if (d->CenteredCheckBox)
  {
    d->CenteredCheckBox->setEnabled(shapeIndex == qTarnelSegmentEditorScissorsEffectPrivate::ShapeCircle ||
                                    shapeIndex == qTarnelSegmentEditorScissorsEffectPrivate::ShapeRectangle);
  }
}

void qTarnelSegmentEditorScissorsEffect::setShapeDrawCentered(int checkState)
{
  // The argument is a Qt::CheckState, where Checked is 2, so it is converted to the 0 or 1 that
  // the parameter holds.
  this->setParameter("ShapeDrawCentered", checkState == Qt::Checked ? 1 : 0);
}

void qTarnelSegmentEditorScissorsEffect::setSliceCutMode(int sliceCutModeIndex)
{
  this->setParameter("SliceCutMode",
    qTarnelSegmentEditorScissorsEffectPrivate::ConvertSliceCutModeToString(sliceCutModeIndex));
}

void qTarnelSegmentEditorScissorsEffect::onSliceCutDepthChanged(double value)
{
  this->setParameter("SliceCutDepthMm", value);
}

//----------------------------------------------------------------------------
bool qTarnelSegmentEditorScissorsEffect::processInteractionEvents(vtkRenderWindowInteractor* callerInteractor,
  unsigned long eid, qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorScissorsEffect);
  // Other kinds of view are turned away before a pipeline is made for them; updateBrushModel() can
  // build a brush only for these two.
  if (!qobject_cast<qKSDLSliceWidget*>(viewWidget) && !qobject_cast<qKSDLThreeDWidget*>(viewWidget))
  {
    return false;
  }
  ScissorsPipeline* pipeline = d->scissorsPipelineForWidget(viewWidget);
  if (!pipeline)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to create pipeline";
    return false;
  }
  if (!callerInteractor)
  {
    return false;
  }
  // Read for the press alone. Once a drag is under way, moves and the release are handled even if
  // a modifier key goes down in the meantime, so the drag can always be ended.
  const bool anyModifier =
    callerInteractor->GetShiftKey() || callerInteractor->GetControlKey() || callerInteractor->GetAltKey();
  int eventPosition[2];
  callerInteractor->GetEventPosition(eventPosition);
  const vtkVector2i position(eventPosition[0], eventPosition[1]);

  if (eid == vtkCommand::LeftButtonPressEvent && !anyModifier)
  {
    // The drag starts only if the segment was confirmed without a dialog. With any other answer
    // the press is still reported as handled, but no outline begins. Dragging is set first because
    // createGlyph() draws nothing without it.
    if (this->confirmCurrentSegmentVisible() == ConfirmedWithoutDialog)
    {
      pipeline->Dragging = true;
      d->createGlyph(pipeline, position);
    }
    return true;
  }
  if (eid == vtkCommand::LeftButtonReleaseEvent && pipeline->Dragging)
  {
    // Cleared before the update call, which therefore hides the outline. The points stay in the
    // poly data, where paintApply() reads them.
    pipeline->Dragging = false;
    d->updateGlyphWithNewPosition(pipeline, position, true);
    vtkCellArray* lines = pipeline->OutlinePolyData->GetLines();
    // A free-form click without a move has one point and no line, so nothing is cut.
    if (lines && lines->GetNumberOfCells() > 0 && this->defaultModifierLabelmap())
    {
      d->paintApply(viewWidget);
      scheduleRender(viewWidget);
    }
    return true;
  }
  // Moves outside a drag are not consumed and return false at the end.
  if (eid == vtkCommand::MouseMoveEvent && pipeline->Dragging)
  {
    d->updateGlyphWithNewPosition(pipeline, position, false);
    scheduleRender(viewWidget);
    return true;
  }
  return false;
}
