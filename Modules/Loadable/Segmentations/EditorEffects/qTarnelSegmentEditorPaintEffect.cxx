/*
 * Turns mouse strokes in slice and 3D views into voxel changes of a segment, with a live brush
 * outline. processInteractionEvents() converts pointer positions to world points, paintAddPoint()
 * collects them in PaintCoordinates_World, and paintApply() stamps the brush at those points into
 * the modifier labelmap and merges that into the segmentation. One brush model feeds both the
 * drawing in the views and the stamp, so updateBrushModel() has to run before either is used.
 * Per-view pipelines are built on demand and deleted when a stroke is applied, so a pipeline
 * pointer must not be kept across paintApply().
 */
#include "qTarnelSegmentEditorPaintEffect.h"
#include "qTarnelSegmentEditorPaintEffect_p.h"

#include <qTarnelApplication.h>
#include <qTarnelCoreApplication.h>
#include <qTarnelLayoutManager.h>

#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLSliderWidget.h>
#include <qKSDLThreeDView.h>
#include <qKSDLThreeDWidget.h>

#include <vtkKSDLSegmentationsDisplayableManager2D.h>
#include <vtkTarnelApplicationLogic.h>

#include <vtkKSDLSegmentEditorNode.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkOrientedImageData.h>
#include <vtkOrientedImageDataResample.h>

#include <vtkCamera.h>
#include <vtkCellPicker.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageStencilData.h>
#include <vtkImageStencilToImage.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkPointData.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkStringArray.h>

#include <QCheckBox>
#include <QDebug>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
/// Rounds half away from zero.
int RoundHalfAway(double value)
{
  // A plain cast would truncate toward zero. Here 2.5 gives 3, -2.5 gives -3 and -0.4 gives 0, so
  // positions on both sides of index 0 are treated alike.
  return int(value < 0.0 ? std::ceil(value - 0.5) : std::floor(value + 0.5));
}

// Answers null for a null widget or a 3D view, which callers use as their test for a slice view.
vtkKSDLSliceNode* SliceNodeOf(qKSDLWidget* viewWidget)
{
  qKSDLSliceWidget* sliceWidget = qobject_cast<qKSDLSliceWidget*>(viewWidget);
  return sliceWidget && sliceWidget->sliceLogic() ? sliceWidget->sliceLogic()->GetSliceNode() : nullptr;
}

/// World to the segmentation node's own coordinates (identity when the
/// segmentation is not transformed).
void WorldToSegmentation(vtkKSDLSegmentationNode* segmentationNode, vtkMatrix4x4* worldToSegmentation)
{
  worldToSegmentation->Identity();
  if (segmentationNode)
  {
    // Null as the first node stands for world coordinates, so the matrix leads from world into the
    // frame below the segmentation's parent transform.
    vtkKSDLTransformNode::GetMatrixTransformBetweenNodes(nullptr, segmentationNode->GetParentTransformNode(),
      worldToSegmentation);
  }
}
} // namespace

//----------------------------------------------------------------------------
BrushPipeline2D::BrushPipeline2D()
{
  // The cutter reduces the 3D brush to its outline on the slice plane, and the transform takes
  // that outline from world to the view's xy coordinates for a 2D actor. The brush and feedback
  // branches share SlicePlane and WorldToSliceTransform, so updateBrush() repositions both by
  // setting these two. brushForWidget() connects the cutter inputs later.
  this->BrushCutter->SetCutFunction(this->SlicePlane);
  this->BrushCutter->SetGenerateCutScalars(0);
  this->BrushWorldToSliceTransformer->SetTransform(this->WorldToSliceTransform);
  this->BrushWorldToSliceTransformer->SetInputConnection(this->BrushCutter->GetOutputPort());
  this->BrushMapper->SetInputConnection(this->BrushWorldToSliceTransformer->GetOutputPort());
  this->BrushActor->SetMapper(this->BrushMapper);
  this->BrushActor->GetProperty()->SetColor(1.0, 1.0, 0.2);
  this->BrushActor->GetProperty()->SetLineWidth(2);
  this->BrushActor->VisibilityOff();

  this->FeedbackCutter->SetCutFunction(this->SlicePlane);
  this->FeedbackCutter->SetGenerateCutScalars(0);
  this->FeedbackWorldToSliceTransformer->SetTransform(this->WorldToSliceTransform);
  this->FeedbackWorldToSliceTransformer->SetInputConnection(this->FeedbackCutter->GetOutputPort());
  this->FeedbackMapper->SetInputConnection(this->FeedbackWorldToSliceTransformer->GetOutputPort());
  this->FeedbackActor->SetMapper(this->FeedbackMapper);
  this->FeedbackActor->GetProperty()->SetColor(0.7, 0.7, 0.0);
  this->FeedbackActor->GetProperty()->SetOpacity(0.5);
  this->FeedbackActor->GetProperty()->SetLineWidth(2);
  this->FeedbackActor->VisibilityOff();
}

BrushPipeline3D::BrushPipeline3D()
{
  this->BrushActor->SetMapper(this->BrushMapper);
  this->BrushActor->VisibilityOff();
  // brushPositionInWorld() picks in the same renderer. If the brush could be picked, the pick
  // would hit the brush drawn under the pointer instead of the surface behind it.
  this->BrushActor->PickableOff();
  this->BrushActor->GetProperty()->SetOpacity(0.5);
  this->FeedbackActor->SetMapper(this->FeedbackMapper);
  this->FeedbackActor->GetProperty()->SetColor(0.7, 0.7, 0.0);
  this->FeedbackActor->VisibilityOff();
  this->FeedbackActor->PickableOff();
}

//----------------------------------------------------------------------------
qTarnelSegmentEditorPaintEffectPrivate::qTarnelSegmentEditorPaintEffectPrivate(qTarnelSegmentEditorPaintEffect& object)
  : q_ptr(&object)
  , PaintIcon(QIcon(":Icons/Paint.png"))
{
  this->BrushCylinderSource->SetResolution(32);
  this->BrushSphereSource->SetThetaResolution(32);
  this->BrushSphereSource->SetPhiResolution(32);

  // The chain starts without an input; updateBrushModel() plugs in the sphere or the cylinder.
  // updateBrush() and updateBrushStencil() count the input connections of this transformer to
  // learn whether a brush exists yet.
  this->BrushToWorldOriginTransformer->SetTransform(this->BrushToWorldOriginTransform);
  this->BrushPolyDataNormals->SetInputConnection(this->BrushToWorldOriginTransformer->GetOutputPort());
  this->BrushPolyDataNormals->AutoOrientNormalsOn();

  // Display branch: moves the origin-centred brush to the pointer position.
  this->WorldOriginToWorldTransformer->SetTransform(this->WorldOriginToWorldTransform);
  this->WorldOriginToWorldTransformer->SetInputConnection(this->BrushPolyDataNormals->GetOutputPort());

  // Stamp branch: takes the same origin-centred brush into voxel units. It does not depend on the
  // pointer position, so one stencil serves all points of a stroke.
  this->WorldOriginToModifierLabelmapIjkTransformer->SetTransform(this->WorldOriginToModifierLabelmapIjkTransform);
  this->WorldOriginToModifierLabelmapIjkTransformer->SetInputConnection(this->BrushPolyDataNormals->GetOutputPort());
  // The spacing is 1 because the surface arriving here is already measured in voxels.
  this->BrushPolyDataToStencil->SetOutputSpacing(1.0, 1.0, 1.0);
  this->BrushPolyDataToStencil->SetInputConnection(this->WorldOriginToModifierLabelmapIjkTransformer->GetOutputPort());

  // The glyph filter places a copy of the brush at each collected point as stroke feedback. The
  // polydata refers to the same points object that paintAddPoint() fills, so new points need no
  // further hand-over.
  this->PaintCoordinates_World_PolyData->SetPoints(this->PaintCoordinates_World);
  this->FeedbackGlyphFilter->SetInputData(this->PaintCoordinates_World_PolyData);
  this->FeedbackGlyphFilter->SetSourceConnection(this->BrushPolyDataNormals->GetOutputPort());
}

qTarnelSegmentEditorPaintEffectPrivate::~qTarnelSegmentEditorPaintEffectPrivate()
{
  // The map holds the pipelines as plain pointers, so they have to be freed explicitly.
  this->clearBrushPipelines();
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffectPrivate::updateAbsoluteBrushDiameter()
{
  Q_Q(qTarnelSegmentEditorPaintEffect);
  // The brush is built from the absolute diameter, and the relative one is converted into it for
  // the view under the pointer. Without an active view there is no scale to convert with, so the
  // last absolute value stays.
  if (q->integerParameter("BrushDiameterIsRelative") == 0 || !this->ActiveViewWidget)
  {
    return;
  }
  // Fallbacks for a view that cannot tell its scale or height: 3 percent then gives 1.0 * 0.03 *
  // 1000 = 30 mm.
  double mmPerPixel = 1.0;
  int viewHeightPixel = 1000;
  if (qKSDLSliceWidget* sliceWidget = qobject_cast<qKSDLSliceWidget*>(this->ActiveViewWidget))
  {
    vtkKSDLSliceNode* sliceNode = SliceNodeOf(sliceWidget);
    if (sliceNode)
    {
      vtkMatrix4x4* xyToSlice = sliceNode->GetXYToSlice();
      // The second column of XYToSlice is the step in slice coordinates for one pixel along y, so
      // its length is the vertical size of a pixel in millimetres.
      mmPerPixel = std::sqrt(xyToSlice->GetElement(0, 1) * xyToSlice->GetElement(0, 1) +
                             xyToSlice->GetElement(1, 1) * xyToSlice->GetElement(1, 1) +
                             xyToSlice->GetElement(2, 1) * xyToSlice->GetElement(2, 1));
    }
    vtkRenderWindow* window = qTarnelSegmentEditorAbstractEffect::renderWindow(sliceWidget);
    viewHeightPixel = window ? window->GetSize()[1] : viewHeightPixel;
  }
  else if (qKSDLThreeDWidget* threeDWidget = qobject_cast<qKSDLThreeDWidget*>(this->ActiveViewWidget))
  {
    vtkRenderer* renderer = qTarnelSegmentEditorAbstractEffect::renderer(threeDWidget);
    vtkCamera* camera = renderer ? renderer->GetActiveCamera() : nullptr;
    if (camera)
    {
      viewHeightPixel = renderer->GetRenderWindow()->GetSize()[1];
      // Converting the bottom and top corners of the viewport to display pixels gives the height
      // of this renderer's part of the window.
      double bottom[3] = { 0.0, 0.0, 0.0 }, top[3] = { 1.0, 1.0, 0.0 };
      renderer->NormalizedViewportToView(bottom[0], bottom[1], bottom[2]);
      renderer->ViewToDisplay(bottom[0], bottom[1], bottom[2]);
      renderer->NormalizedViewportToView(top[0], top[1], top[2]);
      renderer->ViewToDisplay(top[0], top[1], top[2]);
      const int viewportHeight = int(top[1] - bottom[1]);
      if (camera->GetParallelProjection())
      {
        // The parallel scale is half the visible height in world units, hence the factor 2: a
        // scale of 100 over 800 pixels gives 0.25 mm per pixel.
        mmPerPixel = viewportHeight > 0 ? 2.0 * camera->GetParallelScale() / viewportHeight : 1.0;
      }
      else
      {
        // In perspective the scale depends on depth, so it is measured at the focal point. The two
        // points one unit up and down from it are 2 mm apart; if they appear 8 pixels apart, the
        // scale is 0.25 mm per pixel.
        double viewUp[3];
        camera->GetViewUp(viewUp);
        const double length = std::sqrt(viewUp[0] * viewUp[0] + viewUp[1] * viewUp[1] + viewUp[2] * viewUp[2]);
        if (length != 0.0)
        {
          for (double& c : viewUp)
          {
            c /= length;
          }
        }
        double focal[3];
        camera->GetFocalPoint(focal);
        double up[4] = { focal[0] + viewUp[0], focal[1] + viewUp[1], focal[2] + viewUp[2], 1.0 };
        double down[4] = { focal[0] - viewUp[0], focal[1] - viewUp[1], focal[2] - viewUp[2], 1.0 };
        renderer->SetWorldPoint(up);
        renderer->WorldToDisplay();
        double upDisplay[3];
        renderer->GetDisplayPoint(upDisplay);
        renderer->SetWorldPoint(down);
        renderer->WorldToDisplay();
        double downDisplay[3];
        renderer->GetDisplayPoint(downDisplay);
        const double distance = std::hypot(upDisplay[0] - downDisplay[0], upDisplay[1] - downDisplay[1]);
        mmPerPixel = distance > 0.0 ? 2.0 / distance : 1.0;
      }
    }
  }
  // Example: 0.25 mm per pixel, 3 percent and a height of 800 pixels give 0.25 * (0.03 * 800) = 6
  // mm.
  const double candidate = mmPerPixel * (q->doubleParameter("BrushRelativeDiameter") / 100.0 * viewHeightPixel);
  const double absolute = q->doubleParameter("BrushAbsoluteDiameter");
  // Changes under 1 percent are dropped, so small variations of the scale do not keep rewriting
  // the parameter and rendering again. A stored value of zero or less is replaced at once, and
  // testing for it first avoids a division by zero.
  if (absolute <= 0.0 || std::fabs(candidate - absolute) / absolute >= 0.01)
  {
    q->setCommonParameter("BrushAbsoluteDiameter", candidate);
    qTarnelSegmentEditorAbstractEffect::scheduleRender(this->ActiveViewWidget);
  }
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffectPrivate::updateBrushModel(qKSDLWidget* viewWidget,
  const double* brushPosition_World)
{
  Q_Q(qTarnelSegmentEditorPaintEffect);
  // Has to come first: in relative mode it may rewrite BrushAbsoluteDiameter, which the next line
  // reads.
  this->updateAbsoluteBrushDiameter();
  const double diameterMm = q->doubleParameter("BrushAbsoluteDiameter");
  qKSDLSliceWidget* sliceWidget = qobject_cast<qKSDLSliceWidget*>(viewWidget);
  // A 3D view has no slice normal or slice spacing to shape a disc with, so it gets the sphere
  // whatever BrushSphere says. A null widget is treated the same way.
  if (!sliceWidget || q->integerParameter("BrushSphere"))
  {
    this->BrushSphereSource->SetRadius(diameterMm / 2.0);
    this->BrushToWorldOriginTransformer->SetInputConnection(this->BrushSphereSource->GetOutputPort());
  }
  else
  {
    this->BrushCylinderSource->SetRadius(diameterMm / 2.0);
    // The disc is as thick as one slice step of the view, so a stamp covers the slice on show and
    // does not spread over its neighbours by the full diameter.
    this->BrushCylinderSource->SetHeight(qTarnelSegmentEditorAbstractEffect::sliceSpacing(sliceWidget));
    this->BrushToWorldOriginTransformer->SetInputConnection(this->BrushCylinderSource->GetOutputPort());
  }

  this->BrushToWorldOriginTransform->Identity();
  if (vtkKSDLSliceNode* sliceNode = SliceNodeOf(sliceWidget))
  {
    // Only the orientation is wanted here. The model has to stay centred at the origin, because
    // the glyphs and the stamp add their own positions, so the translation column is cleared.
    vtkNew<vtkMatrix4x4> sliceToRasRotation;
    sliceToRasRotation->DeepCopy(sliceNode->GetSliceToRAS());
    for (int row = 0; row < 3; ++row)
    {
      sliceToRasRotation->SetElement(row, 3, 0.0);
    }
    this->BrushToWorldOriginTransform->Concatenate(sliceToRasRotation);
  }
  // The cylinder's axis (y in its own frame) along the slice normal.
  this->BrushToWorldOriginTransform->RotateX(90);

  // With a null position the brush keeps its last place, so callers can rebuild it after a size or
  // view change without knowing where the pointer is.
  if (brushPosition_World)
  {
    this->WorldOriginToWorldTransform->Identity();
    this->WorldOriginToWorldTransform->Translate(brushPosition_World);
  }
}

//----------------------------------------------------------------------------
bool qTarnelSegmentEditorPaintEffectPrivate::brushPositionInWorld(qKSDLWidget* viewWidget, const int displayPosition[2],
  double brushPosition_World[3])
{
  if (qKSDLSliceWidget* sliceWidget = qobject_cast<qKSDLSliceWidget*>(viewWidget))
  {
    vtkKSDLSliceNode* sliceNode = SliceNodeOf(sliceWidget);
    if (!sliceNode)
    {
      return false;
    }
    // The display position serves as the view's xy with z at 0, and the final 1 lets the matrix
    // apply its translation.
    const double xy[4] = { double(displayPosition[0]), double(displayPosition[1]), 0.0, 1.0 };
    double ras[4];
    sliceNode->GetXYToRAS()->MultiplyPoint(xy, ras);
    std::copy(ras, ras + 3, brushPosition_World);
    return true;
  }
  if (qKSDLThreeDWidget* threeDWidget = qobject_cast<qKSDLThreeDWidget*>(viewWidget))
  {
    vtkRenderer* renderer = qTarnelSegmentEditorAbstractEffect::renderer(threeDWidget);
    if (!renderer)
    {
      return false;
    }
    vtkNew<vtkCellPicker> picker;
    picker->SetTolerance(0.005);
    // With nothing under the pointer there is no depth at which to place the brush. The position
    // is then invalid, and a mouse move reacts by hiding the brush.
    if (!picker->Pick(displayPosition[0], displayPosition[1], 0, renderer))
    {
      return false;
    }
    vtkPoints* pickedPositions = picker->GetPickedPositions();
    if (!pickedPositions || pickedPositions->GetNumberOfPoints() < 1)
    {
      return false;
    }
    // The picked point nearest the camera.
    double camera[3] = { 0.0, 0.0, 0.0 };
    if (renderer->GetActiveCamera())
    {
      renderer->GetActiveCamera()->GetPosition(camera);
    }
    pickedPositions->GetPoint(0, brushPosition_World);
    // Several positions can be reported when the ray meets several objects. Squared distances are
    // enough to rank them and save the square roots.
    double best = vtkMath::Distance2BetweenPoints(brushPosition_World, camera);
    for (vtkIdType n = 1; n < pickedPositions->GetNumberOfPoints(); ++n)
    {
      double p[3];
      pickedPositions->GetPoint(n, p);
      const double d2 = vtkMath::Distance2BetweenPoints(p, camera);
      if (d2 < best)
      {
        best = d2;
        std::copy(p, p + 3, brushPosition_World);
      }
    }
    return true;
  }
  return true;
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffectPrivate::paintAddPoint(qKSDLWidget* viewWidget, const double brushPosition_World[3],
  const double* previous_World)
{
  Q_Q(qTarnelSegmentEditorPaintEffect);
  // A fast drag delivers widely spaced mouse positions, so the gap back to the previous point is
  // filled at intervals of a fraction of the diameter. A null previous_World marks the start of a
  // stroke, or a pointer that has just returned from an invalid position, and nothing is
  // interpolated then.
  if (previous_World)
  {
    const double step = this->InterpolationStepFraction * q->doubleParameter("BrushAbsoluteDiameter");
    if (step > 0.0)
    {
      // The count is truncated: a distance of 10 mm with a step of 3 mm gives n = 3, and the loop
      // adds points at t = 1/3 and 2/3. The end points are left out, because an earlier call added
      // the previous one and the current one follows below. A distance under two steps adds
      // nothing.
      const int n = int(std::sqrt(vtkMath::Distance2BetweenPoints(brushPosition_World, previous_World)) / step);
      for (int i = 1; i < n; ++i)
      {
        const double t = double(i) / n;
        this->PaintCoordinates_World->InsertNextPoint((1.0 - t) * brushPosition_World[0] + t * previous_World[0],
          (1.0 - t) * brushPosition_World[1] + t * previous_World[1],
          (1.0 - t) * brushPosition_World[2] + t * previous_World[2]);
      }
    }
  }
  this->PaintCoordinates_World->InsertNextPoint(brushPosition_World);
  // InsertNextPoint() does not update the modification time, so without this call the glyph filter
  // would not notice the new points.
  this->PaintCoordinates_World->Modified();

  // In pixel mode, or with delayed painting off, the points go into the segment at once. Otherwise
  // they gather until the button is released. paintApply() empties the list after use, so a batch
  // is not stamped again by the next call.
  if (q->integerParameter("BrushPixelMode") || !this->DelayedPaint)
  {
    q->paintApply(viewWidget);
    qTarnelSegmentEditorAbstractEffect::forceRender(viewWidget);
  }
}

//----------------------------------------------------------------------------
QString qTarnelSegmentEditorPaintEffectPrivate::segmentAtPosition(qKSDLWidget* viewWidget,
  const double brushPosition_World[3])
{
  Q_Q(qTarnelSegmentEditorPaintEffect);
  vtkKSDLSegmentEditorNode* parameterNode = q->parameterSetNode();
  if (!parameterNode)
  {
    // An empty ID means that no segment was found, which the caller turns into an erasing stroke.
    return QString();
  }
  const QString selected =
    QString::fromUtf8(parameterNode->GetSelectedSegmentID() ? parameterNode->GetSelectedSegmentID() : "");
  qKSDLSliceWidget* sliceWidget = qobject_cast<qKSDLSliceWidget*>(viewWidget);
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  vtkTarnelApplicationLogic* appLogic = app ? app->applicationLogic() : nullptr;
  vtkKSDLSegmentationNode* segmentationNode = parameterNode->GetSegmentationNode();
  // A 3D view cannot be sampled this way, so a stroke there keeps the selected segment.
  if (!sliceWidget || !sliceWidget->sliceView() || !appLogic || !segmentationNode)
  {
    return selected;
  }
  vtkKSDLSegmentationsDisplayableManager2D* manager = vtkKSDLSegmentationsDisplayableManager2D::SafeDownCast(
    appLogic->GetViewDisplayableManagerByClassName(SliceNodeOf(sliceWidget),
      "vtkKSDLSegmentationsDisplayableManager2D"));
  if (!manager)
  {
    return selected;
  }
  QString found;
  for (int n = 0; n < segmentationNode->GetNumberOfDisplayNodes(); ++n)
  {
    vtkKSDLSegmentationDisplayNode* displayNode =
      vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentationNode->GetNthDisplayNode(n));
    if (!displayNode)
    {
      continue;
    }
    vtkNew<vtkStringArray> segmentIDs;
    manager->GetVisibleSegmentsForPosition(brushPosition_World, displayNode, segmentIDs);
    if (segmentIDs->GetNumberOfValues() > 0)
    {
      // Where segments overlap the selected one wins, so a smudge that starts inside it does not
      // jump to another segment.
      for (vtkIdType i = 0; i < segmentIDs->GetNumberOfValues(); ++i)
      {
        if (!selected.isEmpty() && QString::fromStdString(segmentIDs->GetValue(i)) == selected)
        {
          return selected;
        }
      }
      // Without the selected segment the first ID reported is taken. The search goes on, since a
      // later display node may still show the selected segment; a hit there replaces this one.
      found = QString::fromStdString(segmentIDs->GetValue(0));
    }
  }
  return found;
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffectPrivate::scaleDiameter(double scaleFactor)
{
  Q_Q(qTarnelSegmentEditorPaintEffect);
  // Scales the diameter that drives the brush in the current mode; in relative mode the absolute
  // one follows when updateBrushModel() next runs. The factors 1.2 and 0.8 used by the caller are
  // not inverse to each other: 5 mm grows to 6 and shrinks back to 4.8.
  if (q->integerParameter("BrushDiameterIsRelative"))
  {
    q->setCommonParameter("BrushRelativeDiameter", q->doubleParameter("BrushRelativeDiameter") * scaleFactor);
  }
  else
  {
    q->setCommonParameter("BrushAbsoluteDiameter", q->doubleParameter("BrushAbsoluteDiameter") * scaleFactor);
  }
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffectPrivate::updateBrushStencil(qKSDLWidget* viewWidget)
{
  Q_Q(qTarnelSegmentEditorPaintEffect);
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
  // Voxel size and axes come from the effect's own modifier labelmap, so the stencil fits a target
  // image that shares this geometry.
  vtkOrientedImageData* modifierLabelmap = q->modifierLabelmap();
  if (!modifierLabelmap)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid modifierLabelmap";
    return;
  }
  if (this->BrushToWorldOriginTransformer->GetNumberOfInputConnections(0) == 0)
  {
    // A stroke started before any move built the brush.
    this->updateBrushModel(viewWidget, nullptr);
  }

  // The origin-centred brush in voxel units along the labelmap's axes.
  this->WorldOriginToModifierLabelmapIjkTransform->Identity();
  vtkNew<vtkMatrix4x4> worldToIjk;
  modifierLabelmap->GetWorldToImageMatrix(worldToIjk);
  vtkNew<vtkMatrix4x4> worldToSegmentation;
  WorldToSegmentation(segmentationNode, worldToSegmentation);
  // Clearing both translations leaves the linear parts, and their product is the linear part of
  // the whole world-to-voxel mapping. With the translations kept, the stencil would no longer be
  // centred on index 0, and paintBrushes() shifts it by the full index of each point.
  for (int row = 0; row < 3; ++row)
  {
    worldToIjk->SetElement(row, 3, 0.0);
    worldToSegmentation->SetElement(row, 3, 0.0);
  }
  // Concatenate() places a later matrix nearer to the point, so world to segmentation is applied
  // first and segmentation to voxel second.
  this->WorldOriginToModifierLabelmapIjkTransform->Concatenate(worldToIjk);
  this->WorldOriginToModifierLabelmapIjkTransform->Concatenate(worldToSegmentation);

  // Runs the chain now, so that the bounds read next belong to the current brush and transforms.
  this->WorldOriginToModifierLabelmapIjkTransformer->Update();
  double bounds[6];
  this->WorldOriginToModifierLabelmapIjkTransformer->GetOutput()->GetBounds(bounds);
  int extent[6];
  for (int c = 0; c < 3; ++c)
  {
    // Rounded outward with one voxel to spare, so the surface lies wholly inside the stencil:
    // bounds from -3.2 to 3.2 give the extent -5 to 5.
    extent[2 * c] = int(std::floor(bounds[2 * c])) - 1;
    extent[2 * c + 1] = int(std::ceil(bounds[2 * c + 1])) + 1;
  }
  this->BrushPolyDataToStencil->SetOutputWholeExtent(extent);
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffectPrivate::transformPointsFromWorldToIJK(vtkOrientedImageData* labelmap,
  vtkKSDLSegmentationNode* segmentationNode, vtkPoints* inputPoints_World, vtkPoints* outputPoints_IJK)
{
  vtkNew<vtkMatrix4x4> worldToIjk;
  labelmap->GetWorldToImageMatrix(worldToIjk);
  vtkNew<vtkMatrix4x4> worldToSegmentation;
  WorldToSegmentation(segmentationNode, worldToSegmentation);
  vtkNew<vtkTransform> transform;
  // The same order as in updateBrushStencil(), but with the translations kept, because these are
  // positions and not a shape.
  transform->Concatenate(worldToIjk);
  transform->Concatenate(worldToSegmentation);
  for (vtkIdType n = 0; n < inputPoints_World->GetNumberOfPoints(); ++n)
  {
    double p[3];
    transform->TransformPoint(inputPoints_World->GetPoint(n), p);
    // Results stay fractional, and the callers round them. Points are appended, so the output list
    // has to be empty for its indices to match the input.
    outputPoints_IJK->InsertNextPoint(p);
  }
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffectPrivate::paintBrushes(vtkOrientedImageData* labelmap, qKSDLWidget* viewWidget,
  int updateExtent[6])
{
  Q_Q(qTarnelSegmentEditorPaintEffect);
  // Done for each batch, since the diameter, the view or the labelmap geometry may have changed
  // since the last one.
  this->updateBrushStencil(viewWidget);
  if (!labelmap)
  {
    return;
  }
  vtkKSDLSegmentationNode* segmentationNode =
    q->parameterSetNode() ? q->parameterSetNode()->GetSegmentationNode() : nullptr;
  if (!segmentationNode)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid segmentationNode";
    return;
  }
  this->BrushPolyDataToStencil->Update();
  vtkNew<vtkPoints> points_IJK;
  this->transformPointsFromWorldToIJK(labelmap, segmentationNode, this->PaintCoordinates_World, points_IJK);

  vtkNew<vtkImageStencilToImage> stencilToImage;
  stencilToImage->SetInputConnection(this->BrushPolyDataToStencil->GetOutputPort());
  // Inside and outside values follow the effect's labelmap convention, and the scalar type is
  // taken from the target so that the stamp can be combined with it voxel by voxel.
  stencilToImage->SetInsideValue(q->m_FillValue);
  stencilToImage->SetOutsideValue(q->m_EraseValue);
  stencilToImage->SetOutputScalarType(labelmap->GetScalarType());
  vtkNew<vtkImageChangeInformation> brushPositioner;
  brushPositioner->SetInputConnection(stencilToImage->GetOutputPort());
  // The stamp takes over the labelmap's spacing and origin, and its directions further down, so
  // that equal indices mean the same place in both images.
  brushPositioner->SetOutputSpacing(labelmap->GetSpacing());
  brushPositioner->SetOutputOrigin(labelmap->GetOrigin());

  double directions[3][3];
  labelmap->GetDirections(directions);
  // Stamps are clipped to the labelmap (the segment changes only within it),
  // so a brush near the border never makes the image grow.
  int labelmapExtent[6];
  labelmap->GetExtent(labelmapExtent);
  for (vtkIdType n = 0; n < points_IJK->GetNumberOfPoints(); ++n)
  {
    double* p = points_IJK->GetPoint(n);
    // Stamps move by whole voxels. A point at index (10.4, 7.5, 3.0) shifts the stamp by (10, 8,
    // 3), so a stencil from -5 to 5 covers 5 to 15 along the first axis.
    const int index[3] = { RoundHalfAway(p[0]), RoundHalfAway(p[1]), RoundHalfAway(p[2]) };
    brushPositioner->SetExtentTranslation(index[0], index[1], index[2]);
    brushPositioner->Update();
    vtkNew<vtkOrientedImageData> brushImage;
    brushImage->ShallowCopy(brushPositioner->GetOutput());
    brushImage->SetDirections(directions);
    int brushExtent[6];
    brushImage->GetExtent(brushExtent);
    // updateExtent becomes the union of the stamps before clipping, so it can reach beyond the
    // labelmap; paintApply() clamps it. The first stamp overwrites what the caller passed in, and
    // without points that value stays.
    if (n == 0)
    {
      std::copy(brushExtent, brushExtent + 6, updateExtent);
    }
    else
    {
      for (int c = 0; c < 3; ++c)
      {
        updateExtent[2 * c] = std::min(updateExtent[2 * c], brushExtent[2 * c]);
        updateExtent[2 * c + 1] = std::max(updateExtent[2 * c + 1], brushExtent[2 * c + 1]);
      }
    }
    // Stamps of a stroke overlap. Taking the maximum keeps a voxel that an earlier stamp filled
    // when the background corner of a later one covers it, which relies on m_FillValue being
    // larger than m_EraseValue.
    vtkOrientedImageDataResample::ModifyImage(labelmap, brushImage, vtkOrientedImageDataResample::OPERATION_MAXIMUM,
      labelmapExtent, 0, 1);
  }
  labelmap->Modified();
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffectPrivate::paintPixels(vtkOrientedImageData* labelmap, vtkPoints* pixelPositions,
  int updateExtent[6])
{
  Q_Q(qTarnelSegmentEditorPaintEffect);
  if (!pixelPositions)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid pixelPositions";
    return;
  }
  vtkKSDLSegmentationNode* segmentationNode =
    q->parameterSetNode() ? q->parameterSetNode()->GetSegmentationNode() : nullptr;
  if (!segmentationNode)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid segmentationNode";
    return;
  }
  // The modification mode decides whether the voxel is added or removed, so
  // an erasing stroke marks its voxels like a painting one.
  const double value = q->m_FillValue;
  vtkNew<vtkPoints> points_IJK;
  this->transformPointsFromWorldToIJK(labelmap, segmentationNode, pixelPositions, points_IJK);
  int extent[6];
  labelmap->GetExtent(extent);
  for (vtkIdType n = 0; n < points_IJK->GetNumberOfPoints(); ++n)
  {
    double* p = points_IJK->GetPoint(n);
    // Voxel centres sit at whole indices, so rounding finds the voxel that contains the point.
    const int i = RoundHalfAway(p[0]), j = RoundHalfAway(p[1]), k = RoundHalfAway(p[2]);
    // Positions outside the image are dropped before the extent is widened. Writing them would
    // address memory beyond the voxel array.
    if (i < extent[0] || i > extent[1] || j < extent[2] || j > extent[3] || k < extent[4] || k > extent[5])
    {
      continue;
    }
    if (updateExtent)
    {
      const int index[3] = { i, j, k };
      for (int c = 0; c < 3; ++c)
      {
        // A minimum above the maximum marks an extent that is still empty, such as the 0, -1
        // passed by paintApply(). It is first set to the current voxel; otherwise the 0 would stay
        // in as a bound, and a first voxel at 12 would give 0 to 12 instead of 12 to 12.
        if (updateExtent[2 * c] > updateExtent[2 * c + 1])
        {
          updateExtent[2 * c] = updateExtent[2 * c + 1] = index[c];
        }
        updateExtent[2 * c] = std::min(updateExtent[2 * c], index[c]);
        updateExtent[2 * c + 1] = std::max(updateExtent[2 * c + 1], index[c]);
      }
    }
    labelmap->SetScalarComponentFromDouble(i, j, k, 0, value);
  }
  labelmap->Modified();
}

//----------------------------------------------------------------------------
BrushPipeline* qTarnelSegmentEditorPaintEffectPrivate::brushForWidget(qKSDLWidget* viewWidget)
{
  Q_Q(qTarnelSegmentEditorPaintEffect);
  // A pipeline is made on the first request for a view and reused until updateBrushes() or
  // clearBrushPipelines() deletes it. The map stays the owner of the pointer returned.
  if (this->BrushPipelines.contains(viewWidget))
  {
    return this->BrushPipelines[viewWidget];
  }
  if (qobject_cast<qKSDLSliceWidget*>(viewWidget))
  {
    BrushPipeline2D* pipeline = new BrushPipeline2D();
    pipeline->ViewWidget = viewWidget;
    pipeline->BrushCutter->SetInputConnection(this->WorldOriginToWorldTransformer->GetOutputPort());
    pipeline->FeedbackCutter->SetInputConnection(this->FeedbackGlyphFilter->GetOutputPort());
    // The pipeline is positioned before its actors join the view, so the first render does not
    // show a brush with an unset plane or transform.
    this->updateBrush(viewWidget, pipeline);
    q->addActor2D(viewWidget, pipeline->FeedbackActor);
    q->addActor2D(viewWidget, pipeline->BrushActor);
    this->BrushPipelines[viewWidget] = pipeline;
    return pipeline;
  }
  if (qobject_cast<qKSDLThreeDWidget*>(viewWidget))
  {
    BrushPipeline3D* pipeline = new BrushPipeline3D();
    pipeline->ViewWidget = viewWidget;
    pipeline->BrushMapper->SetInputConnection(this->WorldOriginToWorldTransformer->GetOutputPort());
    pipeline->FeedbackMapper->SetInputConnection(this->FeedbackGlyphFilter->GetOutputPort());
    this->updateBrush(viewWidget, pipeline);
    q->addActor3D(viewWidget, pipeline->BrushActor);
    q->addActor3D(viewWidget, pipeline->FeedbackActor);
    this->BrushPipelines[viewWidget] = pipeline;
    return pipeline;
  }
  // Other kinds of view have no brush, and callers have to check for null.
  return nullptr;
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffectPrivate::updateBrush(qKSDLWidget* viewWidget, BrushPipeline* pipeline)
{
  Q_Q(qTarnelSegmentEditorPaintEffect);
  if (!pipeline)
  {
    return;
  }
  // Until updateBrushModel() has run there is no geometry to draw, and in pixel mode the diameter
  // has no meaning, so the outline is hidden in both cases.
  if (this->BrushToWorldOriginTransformer->GetNumberOfInputConnections(0) == 0 || q->integerParameter("BrushPixelMode"))
  {
    pipeline->SetBrushVisibility(false);
    return;
  }
  // This asks whether the pointer is in some view, not whether it is in this one. The brush
  // therefore also appears in the other slices that it cuts.
  pipeline->SetBrushVisibility(!this->ActiveViewWidget.isNull());
  vtkKSDLSliceNode* sliceNode = SliceNodeOf(viewWidget);
  // A 3D view draws the model directly in world coordinates and needs neither a plane nor a
  // mapping to xy.
  if (!sliceNode)
  {
    return;
  }
  vtkMatrix4x4* xyToRas = sliceNode->GetXYToRAS();
  // The third column of XYToRAS is the slice normal in world coordinates and the fourth is the
  // world position of the xy origin; together they define the cutting plane. They change when the
  // slice is moved, so this has to run again after view changes.
  pipeline->SlicePlane->SetNormal(xyToRas->GetElement(0, 2), xyToRas->GetElement(1, 2), xyToRas->GetElement(2, 2));
  pipeline->SlicePlane->SetOrigin(xyToRas->GetElement(0, 3), xyToRas->GetElement(1, 3), xyToRas->GetElement(2, 3));
  vtkNew<vtkMatrix4x4> rasToXy;
  // The inverse of the same matrix brings the outline cut in world coordinates back to the pixels
  // of this view.
  vtkMatrix4x4::Invert(xyToRas, rasToXy);
  pipeline->WorldToSliceTransform->Identity();
  pipeline->WorldToSliceTransform->Concatenate(rasToXy);
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffectPrivate::removePipelineActors(qKSDLWidget* viewWidget, BrushPipeline* pipeline)
{
  Q_Q(qTarnelSegmentEditorPaintEffect);
  // The map key is a plain pointer that can outlast its widget, whereas the guarded ViewWidget
  // becomes null when the widget is destroyed. The guard therefore has to be tested before the key
  // is used.
  if (!viewWidget || pipeline->ViewWidget.isNull())
  {
    return;
  }
  if (BrushPipeline2D* pipeline2D = dynamic_cast<BrushPipeline2D*>(pipeline))
  {
    q->removeActor2D(viewWidget, pipeline2D->FeedbackActor);
    q->removeActor2D(viewWidget, pipeline2D->BrushActor);
  }
  else if (BrushPipeline3D* pipeline3D = dynamic_cast<BrushPipeline3D*>(pipeline))
  {
    q->removeActor3D(viewWidget, pipeline3D->BrushActor);
    q->removeActor3D(viewWidget, pipeline3D->FeedbackActor);
  }
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffectPrivate::updateBrushes()
{
  Q_Q(qTarnelSegmentEditorPaintEffect);
  // Starts with the views that have a pipeline. Those still showing the segmentation are taken off
  // the list below, and what remains loses its pipeline. With pipelines for views A and B and only
  // A on show, A is refreshed and B is deleted. Without a layout manager nothing is taken off, so
  // the map ends up empty.
  QList<qKSDLWidget*> viewWidgetsToUpdate = this->BrushPipelines.keys();
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelLayoutManager* layoutManager = app ? app->layoutManager() : nullptr;
  if (layoutManager)
  {
    QList<qKSDLWidget*> shown;
    for (const QString& name : layoutManager->sliceViewNames())
    {
      shown << layoutManager->sliceWidget(name);
    }
    for (int index = 0; index < layoutManager->threeDViewCount(); ++index)
    {
      shown << layoutManager->threeDWidget(index);
    }
    for (qKSDLWidget* viewWidget : shown)
    {
      if (!viewWidget || !q->segmentationDisplayableInView(qTarnelSegmentEditorAbstractEffect::viewNode(viewWidget)))
      {
        continue;
      }
      viewWidgetsToUpdate.removeAll(viewWidget);
      // Also creates the pipeline of a view that has just appeared or whose pipeline was deleted
      // when a stroke was applied.
      BrushPipeline* pipeline = this->brushForWidget(viewWidget);
      this->updateBrush(viewWidget, pipeline);
      qTarnelSegmentEditorAbstractEffect::scheduleRender(viewWidget);
    }
  }
  // Views that no longer show the segmentation (or no longer exist).
  for (qKSDLWidget* viewWidget : viewWidgetsToUpdate)
  {
    BrushPipeline* pipeline = this->BrushPipelines.value(viewWidget);
    if (pipeline)
    {
      this->removePipelineActors(viewWidget, pipeline);
      delete pipeline;
    }
    this->BrushPipelines.remove(viewWidget);
  }
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffectPrivate::clearBrushPipelines()
{
  qTarnelApplication* app = qTarnelApplication::application();
  // Without a layout manager the views are left alone and the pipelines are just freed, without
  // removing actors or asking for a render.
  const bool hasLayout = app && app->layoutManager();
  for (auto it = this->BrushPipelines.begin(); it != this->BrushPipelines.end(); ++it)
  {
    if (hasLayout && !it.value()->ViewWidget.isNull())
    {
      this->removePipelineActors(it.key(), it.value());
      qTarnelSegmentEditorAbstractEffect::scheduleRender(it.key());
    }
    delete it.value();
  }
  // The deleted pointers must not stay in the map, as brushForWidget() would return them. The next
  // pointer event or updateBrushes() builds new pipelines, whose feedback actors start hidden.
  this->BrushPipelines.clear();
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffectPrivate::onDiameterUnitsClicked()
{
  Q_Q(qTarnelSegmentEditorPaintEffect);
  // The new mode is derived from the stored parameter and not from the button's checked state,
  // which updateGUIFromKSDL() sets to the opposite of the relative flag.
  q->setCommonParameter("BrushDiameterIsRelative", q->integerParameter("BrushDiameterIsRelative") ? 0 : 1);
}

void qTarnelSegmentEditorPaintEffectPrivate::onDiameterValueChanged(double value)
{
  Q_Q(qTarnelSegmentEditorPaintEffect);
  // One slider serves two units, so the same number means percent of the view height or
  // millimetres depending on the mode stored at this moment.
  if (q->integerParameter("BrushDiameterIsRelative"))
  {
    q->setCommonParameter("BrushRelativeDiameter", value);
  }
  else
  {
    q->setCommonParameter("BrushAbsoluteDiameter", value);
  }
}

//----------------------------------------------------------------------------
// qTarnelSegmentEditorPaintEffect
//----------------------------------------------------------------------------
qTarnelSegmentEditorPaintEffect::qTarnelSegmentEditorPaintEffect(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSegmentEditorPaintEffectPrivate(*this))
{
  this->m_Name = QString("Paint");
  this->m_Title = tr("Paint");
  this->m_ShowEffectCursorInThreeDView = true;
}

qTarnelSegmentEditorPaintEffect::~qTarnelSegmentEditorPaintEffect() = default;

QIcon qTarnelSegmentEditorPaintEffect::icon()
{
  Q_D(qTarnelSegmentEditorPaintEffect);
  return d->PaintIcon;
}

const QString qTarnelSegmentEditorPaintEffect::helpText() const
{
  return QString("<html>") +
         tr("Paint with a round brush.<p><ul style=\"margin: 0\"><li><b>Left-button drag-and-drop:</b> paint strokes."
            "<li><b>Shift + mouse wheel</b> or <b>+/- keys:</b> adjust brush size."
            "<li><b>Ctrl + mouse wheel:</b> slice view zoom in/out.</ul><p>"
            "Editing is available both in slice and 3D views.<p>");
}

qTarnelSegmentEditorAbstractEffect* qTarnelSegmentEditorPaintEffect::clone()
{
  return new qTarnelSegmentEditorPaintEffect();
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffect::deactivate()
{
  Q_D(qTarnelSegmentEditorPaintEffect);
  this->Superclass::deactivate();
  // An unfinished stroke is dropped, not applied: its points are discarded, and a later button
  // release is ignored because IsPainting is false.
  d->IsPainting = false;
  d->clearBrushPipelines();
  d->PaintCoordinates_World->Reset();
  d->PaintCoordinates_World->Modified();
  // With no active view, updateBrush() keeps the brush hidden until the pointer is in a view
  // again.
  d->ActiveViewWidget = nullptr;
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffect::setupOptionsFrame()
{
  Q_D(qTarnelSegmentEditorPaintEffect);
  this->Superclass::setupOptionsFrame();

  d->PaintOptionsFrame = new QFrame();
  d->PaintOptionsFrame->setLayout(new QVBoxLayout());
  this->addOptionsWidget(d->PaintOptionsFrame);

  d->BrushDiameterFrame = new QFrame();
  QFormLayout* diameterLayout = new QFormLayout(d->BrushDiameterFrame);
  diameterLayout->setContentsMargins(0, 0, 0, 0);
  const QString diameterToolTip = tr("Set the paint brush size as a percentage of screen height or physical size");
  QLabel* diameterLabel = new QLabel(tr("Diameter:"));
  diameterLabel->setAlignment(Qt::AlignCenter);
  diameterLabel->setToolTip(diameterToolTip);
  d->BrushDiameterRow = new QFrame();
  QHBoxLayout* rowLayout = new QHBoxLayout(d->BrushDiameterRow);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  d->BrushDiameterRelativeToggle = new QToolButton();
  d->BrushDiameterRelativeToggle->setObjectName("BrushDiameterRelativeToggle");
  // Checked stands for absolute millimetres and unchecked for percent, the reverse of the
  // BrushDiameterIsRelative parameter.
  d->BrushDiameterRelativeToggle->setCheckable(true);
  d->BrushDiameterRelativeToggle->setText("absolute");
  d->BrushDiameterRelativeToggle->setChecked(false);
  d->BrushDiameterRelativeToggle->setToolTip(diameterToolTip);
  d->BrushDiameterSlider = new qKSDLSliderWidget();
  d->BrushDiameterSlider->setObjectName("BrushDiameterSlider");
  d->BrushDiameterSlider->setToolTip(diameterToolTip);
  rowLayout->addWidget(d->BrushDiameterRelativeToggle);
  rowLayout->addWidget(d->BrushDiameterSlider);
  diameterLayout->addRow(diameterLabel, d->BrushDiameterRow);
  d->PaintOptionsFrame->layout()->addWidget(d->BrushDiameterFrame);

  auto makeCheckBox = [](const QString& objectName, const QString& text, const QString& toolTip) {
    QCheckBox* checkBox = new QCheckBox(text);
    checkBox->setObjectName(objectName);
    checkBox->setToolTip(toolTip);
    return checkBox;
  };
  d->BrushSphereCheckbox = makeCheckBox("BrushSphereCheckbox", tr("Sphere brush"),
    tr("Use a 3D spherical brush rather than a 2D circular brush."));
  d->EditIn3DViewsCheckbox = makeCheckBox("EditIn3DViewsCheckbox", tr("Edit in 3D views"),
    tr("Allow painting in 3D views. If enabled, click-and-drag in a 3D view paints in the view instead of rotating the "
       "view."));
  d->ColorSmudgeCheckbox = makeCheckBox("ColorSmudgeCheckbox", tr("Color smudge"),
    tr("Select segment by sampling the pixel locationwhere the brush stroke starts. If brush stroke starts in an empty "
       "area then the brush erases highlighted region from the selected segment."));
  d->EraseAllSegmentsCheckbox = makeCheckBox("EraseAllSegmentsCheckbox", tr("Erase all segments"),
    tr("If checked then brushed area is erased from all segments. If unchecked then brushed area is erased only from "
       "the selected segment."));
  d->BrushPixelModeCheckbox = makeCheckBox("BrushPixelModeCheckbox", tr("Pixel mode"),
    tr("Paint exactly the pixel under the cursor, ignoring the diameter, threshold, and paint over."));

  // The check boxes stand two to a row, so that the options fit the panel's
  // width.
  QGridLayout* checkBoxLayout = new QGridLayout();
  checkBoxLayout->addWidget(d->BrushSphereCheckbox, 0, 0);
  checkBoxLayout->addWidget(d->EditIn3DViewsCheckbox, 0, 1);
  // The two boxes share one grid cell: erasing from several segments makes sense for an erasing
  // effect, sampling a segment to paint with for a painting one.
  checkBoxLayout->addWidget(this->m_AlwaysErase ? d->EraseAllSegmentsCheckbox : d->ColorSmudgeCheckbox, 1, 0);
  // Attaching the grid gives the placed boxes a parent widget. The loop below takes a box without
  // a parent as not placed, so it has to come after this line.
  static_cast<QVBoxLayout*>(d->PaintOptionsFrame->layout())->addLayout(checkBoxLayout);
  // The boxes that are not placed belong to the options frame so that they
  // are deleted with it.
  for (QCheckBox* box : { d->ColorSmudgeCheckbox, d->EraseAllSegmentsCheckbox, d->BrushPixelModeCheckbox })
  {
    if (!box->parent())
    {
      box->setParent(this->optionsFrame());
      box->hide();
    }
  }

  // clicked() is emitted for user clicks and not by setChecked(), so refreshing a button or box
  // does not write parameters back. The slider's valueChanged() also fires for changes made in
  // code, which is why updateGUIFromKSDL() blocks it.
  QObject::connect(d->BrushDiameterRelativeToggle, SIGNAL(clicked()), d, SLOT(onDiameterUnitsClicked()));
  for (QCheckBox* box : { d->BrushSphereCheckbox, d->EditIn3DViewsCheckbox, d->ColorSmudgeCheckbox,
         d->EraseAllSegmentsCheckbox, d->BrushPixelModeCheckbox })
  {
    QObject::connect(box, SIGNAL(clicked()), this, SLOT(updateKSDLFromGUI()));
  }
  QObject::connect(d->BrushDiameterSlider, SIGNAL(valueChanged(double)), d, SLOT(onDiameterValueChanged(double)));
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffect::setKSDLDefaults()
{
  this->Superclass::setKSDLDefaults();
  // Common parameters are shared between effects, so Paint and Erase work with one brush size,
  // while ColorSmudge and EraseAllSegments are kept per effect. The absolute limits here apply
  // until referenceGeometryChanged() replaces them with limits taken from the image.
  this->setCommonParameterDefault("BrushMinimumAbsoluteDiameter", 0.01);
  this->setCommonParameterDefault("BrushMaximumAbsoluteDiameter", 100.0);
  this->setCommonParameterDefault("BrushAbsoluteDiameter", 5.0);
  this->setCommonParameterDefault("BrushRelativeDiameter", 3.0);
  this->setCommonParameterDefault("BrushDiameterIsRelative", 1);
  this->setCommonParameterDefault("BrushSphere", 0);
  this->setCommonParameterDefault("EditIn3DViews", 0);
  this->setParameterDefault("ColorSmudge", 0);
  this->setParameterDefault("EraseAllSegments", 0);
  this->setCommonParameterDefault("BrushPixelMode", 0);
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffect::referenceGeometryChanged()
{
  this->Superclass::referenceGeometryChanged();
  vtkOrientedImageData* referenceGeometry = this->referenceGeometryImage();
  if (!referenceGeometry)
  {
    return;
  }
  double spacing[3];
  referenceGeometry->GetSpacing(spacing);
  int dimensions[3];
  referenceGeometry->GetDimensions(dimensions);
  const double minimumSpacing = std::min({ spacing[0], spacing[1], spacing[2] });
  const double maximumSize =
    std::max({ dimensions[0] * spacing[0], dimensions[1] * spacing[1], dimensions[2] * spacing[2] });
  // Example: spacing 0.5 x 0.5 x 2 mm with 512 x 512 x 100 voxels gives a smallest spacing of 0.5
  // and a largest side of 256 mm. The limits become 0.25 and 128 mm, and the diameter min(12.5,
  // 64) = 12.5 mm. An absolute diameter chosen earlier is overwritten.
  this->setCommonParameter("BrushMinimumAbsoluteDiameter", minimumSpacing / 2.0);
  this->setCommonParameter("BrushMaximumAbsoluteDiameter", maximumSize / 2.0);
  this->setCommonParameter("BrushAbsoluteDiameter", std::min(25.0 * minimumSpacing, maximumSize / 4.0));
  this->updateGUIFromKSDL();
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffect::updateGUIFromKSDL()
{
  Q_D(qTarnelSegmentEditorPaintEffect);
  // An inactive effect leaves its widgets alone and, because updateBrushes() is not reached, puts
  // no brush into the views.
  if (!this->active() || !this->scene())
  {
    return;
  }
  this->m_ShowEffectCursorInThreeDView = this->integerParameter("EditIn3DViews") != 0;
  const bool pixelMode = this->integerParameter("BrushPixelMode") != 0;
  // The option widgets are made together in setupOptionsFrame(), so the slider pointer stands for
  // the whole group. An effect without them still refreshes its brushes below.
  if (d->BrushDiameterSlider)
  {
    const std::pair<QCheckBox*, const char*> boxes[] = { { d->BrushSphereCheckbox, "BrushSphere" },
      { d->EditIn3DViewsCheckbox, "EditIn3DViews" }, { d->ColorSmudgeCheckbox, "ColorSmudge" },
      { d->EraseAllSegmentsCheckbox, "EraseAllSegments" }, { d->BrushPixelModeCheckbox, "BrushPixelMode" } };
    for (const auto& box : boxes)
    {
      const bool wasBlocked = box.first->blockSignals(true);
      box.first->setChecked(this->integerParameter(box.second) != 0);
      box.first->blockSignals(wasBlocked);
    }
  }
  this->Superclass::updateGUIFromKSDL();
  if (!d->BrushDiameterSlider)
  {
    d->updateBrushes();
    return;
  }
  d->BrushDiameterFrame->setEnabled(!pixelMode);
  const bool relative = this->integerParameter("BrushDiameterIsRelative") != 0;
  d->BrushDiameterRelativeToggle->setChecked(!relative);

  // Changing the range can alter the value and emit valueChanged(), and onDiameterValueChanged()
  // would then store that interim number as the diameter. Signals stay blocked until range, value
  // and units belong together.
  const bool wasBlocked = d->BrushDiameterSlider->blockSignals(true);
  if (relative)
  {
    d->BrushDiameterSlider->setUnitAwareProperties(qKSDLSliderWidget::UnitAwareProperties());
    d->BrushDiameterSlider->setRange(1, 25);
    d->BrushDiameterSlider->setValue(this->doubleParameter("BrushRelativeDiameter"));
    d->BrushDiameterSlider->setSingleStep(1);
    d->BrushDiameterSlider->setQuantity("");
    d->BrushDiameterSlider->setSuffix("%");
    d->BrushDiameterSlider->setDecimals(0);
  }
  else
  {
    const double minimum = this->doubleParameter("BrushMinimumAbsoluteDiameter");
    // The range goes first because the slider limits a value to its range. When coming from the 1
    // to 25 percent range, a diameter of 60 mm would otherwise be cut to 25.
    d->BrushDiameterSlider->setRange(minimum, this->doubleParameter("BrushMaximumAbsoluteDiameter"));
    d->BrushDiameterSlider->setValue(this->doubleParameter("BrushAbsoluteDiameter"));
    d->BrushDiameterSlider->setSingleStep(minimum);
    d->BrushDiameterSlider->setQuantity("length");
    d->BrushDiameterSlider->setSuffix(tr("mm"));
    d->BrushDiameterSlider->setUnitAwareProperties(qKSDLSliderWidget::Prefix | qKSDLSliderWidget::Suffix);
    const double sliderMinimum = d->BrushDiameterSlider->minimum();
    if (sliderMinimum > 0.0)
    {
      // Small minimums need more digits: a minimum of 0.05 has log10 of about -1.3, truncated to
      // -1, and gets 2 decimals; 0.005 gives -2 and 4 decimals.
      const int exponent = int(std::trunc(std::log10(sliderMinimum)));
      if (exponent < 0)
      {
        d->BrushDiameterSlider->setDecimals(-2 * exponent);
      }
    }
  }
  d->BrushDiameterSlider->blockSignals(wasBlocked);
  // Comes last, since size, mode or the set of views may have changed and the outlines have to
  // follow the parameters.
  d->updateBrushes();
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffect::updateKSDLFromGUI()
{
  Q_D(qTarnelSegmentEditorPaintEffect);
  this->Superclass::updateKSDLFromGUI();
  if (!d->BrushDiameterSlider || !this->parameterSetNode())
  {
    return;
  }
  this->setCommonParameter("BrushSphere", d->BrushSphereCheckbox->isChecked() ? 1 : 0);
  this->setCommonParameter("EditIn3DViews", d->EditIn3DViewsCheckbox->isChecked() ? 1 : 0);
  // Reads the box that setupOptionsFrame() placed for this kind of effect; the other one is hidden
  // and its parameter is left alone.
  if (this->m_AlwaysErase)
  {
    this->setParameter("EraseAllSegments", d->EraseAllSegmentsCheckbox->isChecked() ? 1 : 0);
  }
  else
  {
    this->setParameter("ColorSmudge", d->ColorSmudgeCheckbox->isChecked() ? 1 : 0);
  }
  // Compared before the parameter is written on the next line, because afterwards the two would
  // agree and the change would go unnoticed.
  const bool pixelModeChanged =
    (this->integerParameter("BrushPixelMode") != 0) != d->BrushPixelModeCheckbox->isChecked();
  this->setCommonParameter("BrushPixelMode", d->BrushPixelModeCheckbox->isChecked() ? 1 : 0);
  const bool relative = !d->BrushDiameterRelativeToggle->isChecked();
  this->setCommonParameter("BrushDiameterIsRelative", relative ? 1 : 0);
  // The slider value goes to the parameter of the chosen mode, so the diameter of the other mode
  // is kept for switching back.
  this->setCommonParameter(relative ? "BrushRelativeDiameter" : "BrushAbsoluteDiameter",
    d->BrushDiameterSlider->value());
  if (pixelModeChanged)
  {
    this->Superclass::updateGUIFromKSDL();
    d->BrushDiameterFrame->setEnabled(!d->BrushPixelModeCheckbox->isChecked());
  }
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffect::setMinimumPaintPointDistance(double dist)
{
  Q_D(qTarnelSegmentEditorPaintEffect);
  // Kept squared so that processInteractionEvents() can compare it with a squared pixel distance:
  // 5 pixels are stored as 25. With 0, a stroke takes up each valid mouse move.
  d->MinimumPaintPointDistance2 = dist * dist;
}

double qTarnelSegmentEditorPaintEffect::minimumPaintPointDistance()
{
  Q_D(qTarnelSegmentEditorPaintEffect);
  return std::sqrt(d->MinimumPaintPointDistance2);
}

void qTarnelSegmentEditorPaintEffect::setDelayedPaint(bool delayed)
{
  Q_D(qTarnelSegmentEditorPaintEffect);
  // Read whenever a point is added. The visibility of the stroke feedback is set at the button
  // press, so a change in the middle of a stroke does not update it.
  d->DelayedPaint = delayed;
}

bool qTarnelSegmentEditorPaintEffect::delayedPaint()
{
  Q_D(qTarnelSegmentEditorPaintEffect);
  return d->DelayedPaint;
}

//----------------------------------------------------------------------------
QList<int> qTarnelSegmentEditorPaintEffect::paintBrushesIntoLabelmap(vtkOrientedImageData* labelmap,
  qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorPaintEffect);
  // 0 to -1 on each axis is the empty extent, returned as it is when no points are collected or
  // the labelmap is null. Otherwise the result is the union of the stamps and may reach beyond the
  // labelmap. The points are kept, and clearBrushes() discards them.
  int updateExtent[6] = { 0, -1, 0, -1, 0, -1 };
  if (d->PaintCoordinates_World->GetNumberOfPoints() > 0)
  {
    d->paintBrushes(labelmap, viewWidget, updateExtent);
  }
  QList<int> extent;
  for (int value : updateExtent)
  {
    extent << value;
  }
  return extent;
}

void qTarnelSegmentEditorPaintEffect::clearBrushes()
{
  Q_D(qTarnelSegmentEditorPaintEffect);
  d->clearBrushPipelines();
  d->PaintCoordinates_World->Reset();
  d->PaintCoordinates_World->Modified();
}

QFrame* qTarnelSegmentEditorPaintEffect::paintOptionsFrame()
{
  Q_D(qTarnelSegmentEditorPaintEffect);
  return d->PaintOptionsFrame;
}

void qTarnelSegmentEditorPaintEffect::setColorSmudgeCheckboxVisible(bool show)
{
  Q_D(qTarnelSegmentEditorPaintEffect);
  if (d->ColorSmudgeCheckbox)
  {
    d->ColorSmudgeCheckbox->setVisible(show);
  }
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffect::paintApply(qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorPaintEffect);
  vtkOrientedImageData* modifierLabelmap = this->defaultModifierLabelmap();
  if (!modifierLabelmap)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid modifier labelmap";
    return;
  }
  vtkKSDLSegmentEditorNode* parameterNode = this->parameterSetNode();
  if (!parameterNode)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid segment editor parameter set node!";
    return;
  }
  if (!parameterNode->GetSegmentationNode())
  {
    qCritical() << Q_FUNC_INFO << ": Invalid segmentationNode";
    return;
  }

  // Has to come before the segment changes, so that undo leads back to the state before this
  // stroke. The checks above come first, so a stroke that cannot be applied leaves no undo entry.
  this->saveStateForUndo();

  // The extent of the labelmap as prepared: stamps near its border grow the
  // image, but the segment only changes within the reference geometry.
  int labelmapExtent[6];
  modifierLabelmap->GetExtent(labelmapExtent);
  int updateExtent[6] = { 0, -1, 0, -1, 0, -1 };
  if (this->integerParameter("BrushPixelMode"))
  {
    d->paintPixels(modifierLabelmap, d->PaintCoordinates_World, updateExtent);
  }
  else
  {
    d->paintBrushes(modifierLabelmap, viewWidget, updateExtent);
  }
  QList<int> extent;
  for (int c = 0; c < 3; ++c)
  {
    // Each axis is clamped to the labelmap: stamps from -4 to 6 on an axis of 0 to 99 give 0 to 6.
    // A stroke wholly outside, say 105 to 115, gives 105 to 99, a minimum above the maximum and
    // therefore empty.
    extent << std::max(updateExtent[2 * c], labelmapExtent[2 * c])
           << std::min(updateExtent[2 * c + 1], labelmapExtent[2 * c + 1]);
  }

  ModificationMode mode = ModificationModeAdd;
  // Tested before m_EraseStroke, which is also set for strokes of an erasing effect but does not
  // tell one segment from all of them.
  if (this->m_AlwaysErase)
  {
    mode = this->integerParameter("EraseAllSegments") ? ModificationModeRemoveAll : ModificationModeRemove;
  }
  else if (this->m_EraseStroke)
  {
    // Reached by a painting effect whose colour smudge stroke began where no segment was found.
    mode = ModificationModeRemove;
  }
  this->modifySelectedSegmentByLabelmap(modifierLabelmap, mode, extent, false);

  // This also deletes the pipeline that processInteractionEvents() fetched for the current event.
  // Emptying the points lets the next batch start afresh.
  d->clearBrushPipelines();
  d->PaintCoordinates_World->Reset();
  d->PaintCoordinates_World->Modified();
}

//----------------------------------------------------------------------------
bool qTarnelSegmentEditorPaintEffect::processInteractionEvents(vtkRenderWindowInteractor* callerInteractor,
  unsigned long eid, qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorPaintEffect);
  qKSDLSliceWidget* sliceWidget = qobject_cast<qKSDLSliceWidget*>(viewWidget);
  qKSDLThreeDWidget* threeDWidget = qobject_cast<qKSDLThreeDWidget*>(viewWidget);
  // Tested before a pipeline is requested, so a 3D view in which editing is off gets no brush from
  // here and keeps its usual mouse behaviour.
  if (threeDWidget && this->integerParameter("EditIn3DViews") == 0)
  {
    return false;
  }
  if (!callerInteractor)
  {
    return false;
  }
  const bool shift = callerInteractor->GetShiftKey() != 0;
  const bool anyModifier = shift || callerInteractor->GetControlKey() || callerInteractor->GetAltKey();

  // Brush size.
  double scaleFactor = 0.0;
  if (eid == vtkCommand::KeyPressEvent)
  {
    const std::string key = callerInteractor->GetKeySym() ? callerInteractor->GetKeySym() : "";
    // Plus and equal share a key on common keyboards, as do minus and underscore, so the size keys
    // work with or without shift.
    if (key == "plus" || key == "equal")
    {
      scaleFactor = 1.2;
    }
    else if (key == "minus" || key == "underscore")
    {
      scaleFactor = 0.8;
    }
    else
    {
      return false;
    }
  }
  else if (eid == vtkCommand::KeyReleaseEvent)
  {
    return false;
  }
  else if (eid == vtkCommand::MouseWheelForwardEvent || eid == vtkCommand::MouseWheelLeftEvent ||
           eid == vtkCommand::MouseWheelBackwardEvent || eid == vtkCommand::MouseWheelRightEvent)
  {
    if (!shift)
    {
      return false;
    }
    // Some platforms turn shift and wheel into sideways scrolling, so left counts as forward and
    // right as backward.
    scaleFactor = (eid == vtkCommand::MouseWheelForwardEvent || eid == vtkCommand::MouseWheelLeftEvent) ? 1.2 : 0.8;
  }
  // Zero marks an event that has nothing to do with the size. The model is rebuilt with a null
  // position, so the brush grows or shrinks where it stands.
  if (scaleFactor != 0.0)
  {
    d->scaleDiameter(scaleFactor);
    d->updateBrushModel(d->ActiveViewWidget, nullptr);
    scheduleRender(viewWidget);
    return true;
  }

  BrushPipeline* pipeline = (sliceWidget || threeDWidget) ? d->brushForWidget(viewWidget) : nullptr;
  if (!pipeline)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to create brushPipeline";
    return false;
  }
  // The pointer has just come into a view, so the outline that was hidden on leaving is shown
  // again.
  if (d->ActiveViewWidget.isNull())
  {
    pipeline->SetBrushVisibility(this->integerParameter("BrushPixelMode") == 0);
  }
  // Set before the model is updated, because a relative diameter is converted with the scale of
  // this view. The event position saved below lets processViewNodeEvents() place the brush again
  // when the view changes under a still pointer.
  d->ActiveViewWidget = viewWidget;
  int eventPosition[2];
  callerInteractor->GetEventPosition(eventPosition);
  d->ActiveViewLastInteractionPosition[0] = eventPosition[0];
  d->ActiveViewLastInteractionPosition[1] = eventPosition[1];
  double brushPosition_World[3] = { 0.0, 0.0, 0.0 };
  const bool positionValid = d->brushPositionInWorld(viewWidget, eventPosition, brushPosition_World);

  // Clicks with a modifier key, or on an empty part of a 3D view, do not start a stroke.
  if (eid == vtkCommand::LeftButtonPressEvent && !anyModifier && positionValid)
  {
    vtkKSDLSegmentEditorNode* parameterNode = this->parameterSetNode();
    if (!parameterNode)
    {
      return false;
    }
    // m_EraseStroke is decided anew at each accepted press. A smudge that started on background
    // would otherwise leave the next ordinary stroke erasing.
    if (this->m_AlwaysErase)
    {
      this->m_EraseStroke = true;
    }
    else if (this->integerParameter("ColorSmudge"))
    {
      const QString segmentID = d->segmentAtPosition(viewWidget, brushPosition_World);
      if (segmentID.isEmpty())
      {
        this->m_EraseStroke = true;
      }
      else
      {
        // Changing the selection directs the whole stroke to the sampled segment, and the segment
        // stays selected afterwards.
        parameterNode->SetSelectedSegmentID(segmentID.toUtf8().constData());
        this->m_EraseStroke = false;
      }
    }
    else
    {
      this->m_EraseStroke = false;
    }
    // Asked after a smudge has picked its segment, so that the question concerns the segment about
    // to be changed. With any answer but ConfirmedWithoutDialog the stroke does not begin, and the
    // user has to press again.
    if (this->confirmCurrentSegmentVisible() != ConfirmedWithoutDialog)
    {
      return true;
    }
    d->IsPainting = true;
    // The feedback shows where points are waiting for the button release. When painting is not
    // delayed, the segment itself shows the stroke.
    for (BrushPipeline* each : d->BrushPipelines)
    {
      each->SetFeedbackVisibility(d->DelayedPaint);
    }
    std::copy(brushPosition_World, brushPosition_World + 3, d->LastBrushPosition_World);
    d->LastBrushPositionValid = true;
    // The null previous point makes the stroke begin with a single stamp, so a click without a
    // drag paints too. This call may run paintApply(), so the local pipeline pointer must not be
    // used after it.
    d->paintAddPoint(viewWidget, brushPosition_World, nullptr);
    d->LastPaintPosition[0] = eventPosition[0];
    d->LastPaintPosition[1] = eventPosition[1];
    return true;
  }
  if (eid == vtkCommand::MouseMoveEvent)
  {
    if (!positionValid)
    {
      for (BrushPipeline* each : d->BrushPipelines)
      {
        if (each->GetBrushVisibility())
        {
          each->SetBrushVisibility(false);
          scheduleRender(each->ViewWidget);
        }
      }
      // Forgetting the last position keeps paintAddPoint() from drawing a line across the gap when
      // the pointer comes back onto a surface.
      d->LastBrushPositionValid = false;
      return false;
    }
    // The model comes first, because updateBrushes() hides the outline as long as no model exists.
    d->updateBrushModel(viewWidget, brushPosition_World);
    d->updateBrushes();
    if (d->IsPainting)
    {
      double distance2 = 0.0;
      // Without a threshold distance2 stays 0 and passes the test below, so the move paints. With
      // 5 pixels, stored as 25, a move by 3 and 3 gives 18 and is skipped, while 4 and 4 gives 32
      // and paints.
      if (d->MinimumPaintPointDistance2 > 0.0)
      {
        const double dx = eventPosition[0] - d->LastPaintPosition[0];
        const double dy = eventPosition[1] - d->LastPaintPosition[1];
        distance2 = dx * dx + dy * dy;
      }
      if (d->MinimumPaintPointDistance2 <= distance2)
      {
        d->paintAddPoint(viewWidget, brushPosition_World,
          d->LastBrushPositionValid ? d->LastBrushPosition_World : nullptr);
        d->LastPaintPosition[0] = eventPosition[0];
        d->LastPaintPosition[1] = eventPosition[1];
        // Updated for accepted points only, so that interpolation starts from the last painted
        // position and covers the skipped moves as well.
        std::copy(brushPosition_World, brushPosition_World + 3, d->LastBrushPosition_World);
        d->LastBrushPositionValid = true;
      }
      else
      {
        forceRender(viewWidget);
      }
    }
    return false;
  }
  if (eid == vtkCommand::LeaveEvent)
  {
    pipeline->SetBrushVisibility(false);
    // Cleared before updateBrushes(), which hides the brush in the other views while no view is
    // active. The null position below leaves the model where it was.
    d->ActiveViewWidget = nullptr;
    d->updateBrushModel(viewWidget, nullptr);
    d->updateBrushes();
    return false;
  }
  // Modifier keys are not checked here, so a stroke also ends properly if one was pressed in the
  // meantime.
  if (eid == vtkCommand::LeftButtonReleaseEvent && d->IsPainting)
  {
    // A release where nothing can be picked adds no point, but the points gathered before it are
    // still applied below.
    if (positionValid)
    {
      d->paintAddPoint(viewWidget, brushPosition_World,
        d->LastBrushPositionValid ? d->LastBrushPosition_World : nullptr);
    }
    for (BrushPipeline* each : d->BrushPipelines)
    {
      each->SetFeedbackVisibility(false);
      each->SetBrushVisibility(positionValid);
      scheduleRender(each->ViewWidget);
    }
    this->paintApply(viewWidget);
    d->IsPainting = false;
    return true;
  }
  return false;
}

//----------------------------------------------------------------------------
void qTarnelSegmentEditorPaintEffect::processViewNodeEvents(vtkKSDLAbstractViewNode* vtkNotUsed(callerViewNode),
  unsigned long vtkNotUsed(eid), qKSDLWidget* viewWidget)
{
  Q_D(qTarnelSegmentEditorPaintEffect);
  if (!qobject_cast<qKSDLSliceWidget*>(viewWidget) && !qobject_cast<qKSDLThreeDWidget*>(viewWidget))
  {
    return;
  }
  BrushPipeline* pipeline = d->brushForWidget(viewWidget);
  if (!pipeline)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to create brushPipeline!";
    return;
  }
  if (viewWidget == d->ActiveViewWidget)
  {
    // Zooming or moving the slice changes the world point under a still pointer and, in relative
    // mode, the brush size. Both are worked out again from the stored event position. If no
    // surface is hit there any more, the brush keeps its last place.
    double brushPosition_World[3] = { 0.0, 0.0, 0.0 };
    const bool valid = d->brushPositionInWorld(viewWidget, d->ActiveViewLastInteractionPosition, brushPosition_World);
    d->updateBrushModel(viewWidget, valid ? brushPosition_World : nullptr);
    d->updateBrushes();
    scheduleRender(d->ActiveViewWidget);
  }
  d->updateBrush(viewWidget, pipeline);
}
