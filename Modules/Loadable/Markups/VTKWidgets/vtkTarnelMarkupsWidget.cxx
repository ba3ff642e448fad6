/*
 * Ties one markup and its display node to one renderer and view node, keeping all state in the
 * Internal object. SetView attaches and detaches the props and the view's shared layer, and the
 * conversions between world and display positions serve both picking and dragging. A drag runs
 * from FindComponent to StartInteraction, then ContinueInteraction for each mouse move, then
 * EndInteraction. Control points and the markup as a whole are moved here by writing to the markup
 * node; handles are passed on to an interaction widget that is made on first need. Several
 * building functions have empty bodies here, so such a widget supplies no lines or surfaces of its
 * own.
 */
#include "vtkTarnelMarkupsWidget.h"
#include "vtkTarnelMarkupsWidget_p.h"

namespace
{
/// Keeps the shared drawing of a view alive (NewViewDrawing).
class vtkTarnelMarkupsViewDrawing : public vtkObject
{
public:
  static vtkTarnelMarkupsViewDrawing* New();
  vtkTypeMacro(vtkTarnelMarkupsViewDrawing, vtkObject);
  // One share in the layer's ownership: while this object lives the layer stays in its renderer,
  // even with no widget drawing there.
  std::shared_ptr<vtkTarnelMarkupsDrawing::ViewLayer> Layer;

protected:
  vtkTarnelMarkupsViewDrawing() = default;
  ~vtkTarnelMarkupsViewDrawing() override = default;
};
vtkStandardNewMacro(vtkTarnelMarkupsViewDrawing);
} // namespace

//----------------------------------------------------------------------------
vtkObject* vtkTarnelMarkupsWidget::NewViewDrawing(vtkRenderer* renderer)
{
  // New gives a reference count of one, which passes to the caller: the layer's share is held
  // until the caller deletes the object.
  vtkTarnelMarkupsViewDrawing* drawing = vtkTarnelMarkupsViewDrawing::New();
  drawing->Layer = vtkTarnelMarkupsDrawing::ViewLayer::Of(renderer);
  return drawing;
}

//----------------------------------------------------------------------------
vtkTarnelMarkupsWidget::vtkTarnelMarkupsWidget()
  : Internal(new vtkInternal(this))
{
}

//----------------------------------------------------------------------------
vtkTarnelMarkupsWidget::~vtkTarnelMarkupsWidget()
{
  // Must come before Internal is deleted: the layer holds a plain pointer to the label texts kept
  // there, and the renderer still holds the props. Virtual calls made from a destructor reach this
  // class's own versions, not those of a subclass.
  this->SetView(nullptr, nullptr);
  if (this->Internal->InteractionWidget)
  {
    // The interaction widget may be held elsewhere and outlive this one, so its link back is
    // cleared.
    this->Internal->InteractionWidget->SetMarkupsWidget(nullptr);
  }
  delete this->Internal;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "MarkupsNode: " << (this->Internal->MarkupsNode ? this->Internal->MarkupsNode->GetID() : "(none)")
     << "\n";
  os << indent << "Is2D: " << this->Is2D() << "\n";
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsWidget::CanManage(vtkKSDLMarkupsNode* node)
{
  return node != nullptr;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::SetNodes(vtkKSDLMarkupsNode* markupsNode, vtkKSDLMarkupsDisplayNode* displayNode)
{
  // Only stores the nodes and signals the change; no rebuild is called from here.
  this->Internal->MarkupsNode = markupsNode;
  this->Internal->DisplayNode = displayNode;
  this->Modified();
}

vtkKSDLMarkupsNode* vtkTarnelMarkupsWidget::GetMarkupsNode() const
{
  return this->Internal->MarkupsNode;
}
vtkKSDLMarkupsDisplayNode* vtkTarnelMarkupsWidget::GetMarkupsDisplayNode() const
{
  return this->Internal->DisplayNode;
}
vtkRenderer* vtkTarnelMarkupsWidget::GetRenderer() const
{
  return this->Internal->Renderer;
}
void vtkTarnelMarkupsWidget::SetRenderer(vtkRenderer* renderer)
{
  // Keeps the current view node, so only the renderer can differ in SetView.
  this->SetView(renderer, this->Internal->ViewNode);
}
vtkKSDLAbstractViewNode* vtkTarnelMarkupsWidget::GetViewNode() const
{
  return this->Internal->ViewNode;
}
vtkKSDLSliceNode* vtkTarnelMarkupsWidget::GetSliceNode() const
{
  // Null when the view is not a slice view.
  return vtkKSDLSliceNode::SafeDownCast(this->Internal->ViewNode);
}
bool vtkTarnelMarkupsWidget::Is2D() const
{
  return this->Internal->Is2D();
}
void vtkTarnelMarkupsWidget::SetSliceTolerance(double tolerance)
{
  // Zero and negative tolerances become 1e-6, so the stored value is always above zero.
  this->Internal->SliceTolerance = std::max(1e-6, tolerance);
}
double vtkTarnelMarkupsWidget::GetSliceTolerance() const
{
  return this->Internal->SliceTolerance;
}
int vtkTarnelMarkupsWidget::GetActiveComponentType() const
{
  return this->Internal->ActiveType;
}
int vtkTarnelMarkupsWidget::GetActiveComponentIndex() const
{
  return this->Internal->ActiveIndex;
}
bool vtkTarnelMarkupsWidget::IsInteracting() const
{
  // Handle drags never set Interacting here, as StartInteraction hands them over, so the
  // interaction widget has to be asked as well.
  return this->Internal->Interacting ||
         (this->Internal->InteractionWidget && this->Internal->InteractionWidget->IsInteracting());
}
vtkPolyData* vtkTarnelMarkupsWidget::GetLinePolyData()
{
  return this->Internal->LinesData();
}
vtkPolyData* vtkTarnelMarkupsWidget::GetFillPolyData()
{
  return this->Internal->FillData();
}
vtkPolyData* vtkTarnelMarkupsWidget::GetOutlinePolyData()
{
  return this->Internal->OutlineData();
}
vtkPolyData* vtkTarnelMarkupsWidget::GetHandlePolyData()
{
  // Asking for the handles makes the interaction widget when there is none yet, unlike the other
  // poly data getters, which do not touch it.
  return this->GetInteractionWidget()->GetHandlePolyData();
}

//----------------------------------------------------------------------------
vtkTarnelMarkupsInteractionWidget* vtkTarnelMarkupsWidget::GetInteractionWidget()
{
  if (!this->Internal->InteractionWidget)
  {
    // Goes through the setter so that the new widget is linked to this markup and renderer and
    // brought up to date at once.
    this->SetInteractionWidget(vtkSmartPointer<vtkTarnelMarkupsInteractionWidget>::New());
  }
  return this->Internal->InteractionWidget;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::SetInteractionWidget(vtkTarnelMarkupsInteractionWidget* interactionWidget)
{
  vtkInternal* d = this->Internal;
  // Setting the same widget again must do nothing: the steps below would end its running drag and
  // take it out of the renderer.
  if (d->InteractionWidget == interactionWidget)
  {
    return;
  }
  if (d->InteractionWidget)
  {
    // The drag is ended first, while the widget still has its renderer and its markup; only then
    // are the two taken away.
    d->InteractionWidget->EndInteraction();
    d->InteractionWidget->SetRenderer(nullptr);
    d->InteractionWidget->SetMarkupsWidget(nullptr);
  }
  d->InteractionWidget = interactionWidget;
  if (interactionWidget)
  {
    // A widget serves one markup in one view: taken from another markups
    // widget, it leaves that one (which makes itself a default one).
    if (vtkTarnelMarkupsWidget* previous = interactionWidget->GetMarkupsWidget())
    {
      // Has to happen before SetMarkupsWidget(this) below, which replaces the link to the previous
      // owner. Only the pointer is cleared, because the interaction widget itself moves on to the
      // new renderer.
      previous->Internal->InteractionWidget = nullptr;
    }
    interactionWidget->SetMarkupsWidget(this);
    interactionWidget->SetRenderer(d->Renderer);
    interactionWidget->UpdateFromKSDL();
  }
  this->Modified();
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsWidget::OffersHandles() const
{
  return this->Internal->Visible && this->Internal->HandlesOffered;
}
const char* vtkTarnelMarkupsWidget::GetPropertiesLabelText()
{
  // The pointer is into the stored string, so it holds only until that text next changes or the
  // widget is deleted.
  return this->Internal->PropertiesText.c_str();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::SetView(vtkRenderer* renderer, vtkKSDLAbstractViewNode* viewNode)
{
  vtkInternal* d = this->Internal;
  // The old props leave while d->Renderer still names the renderer they were added to. A new view
  // node in the same renderer also takes them out, and they are added again further down.
  if (d->Renderer && (d->Renderer != renderer || d->ViewNode != viewNode))
  {
    for (vtkProp* prop : d->AddedProps)
    {
      // Goes by the recorded list rather than by Props(), so exactly what was added is removed.
      d->Renderer->RemoveViewProp(prop);
    }
    d->AddedProps.clear();
  }
  // Compared before the members are overwritten; the rest of the function depends on this answer.
  const bool changed = renderer != d->Renderer || viewNode != d->ViewNode;
  if (d->Layer && (changed || !renderer))
  {
    // Takes this widget's glyphs and labels out of the old layer before letting go of it, since
    // other widgets may keep that layer alive.
    d->Layer->Remove(d->LayerKey);
    d->Layer.reset();
  }
  d->Renderer = renderer;
  d->ViewNode = viewNode;
  // VTK modified times start above zero, so no camera's time equals this one and nothing kept for
  // the former camera counts as current.
  d->CameraMTime = 0;
  if (renderer && !d->Layer)
  {
    // The glyphs and labels are drawn by the view's layer: those drawn so
    // far go there, the others with the next rebuild.
    d->Layer = vtkTarnelMarkupsDrawing::ViewLayer::Of(renderer);
    if (d->LabelTexts && d->LabelsShown)
    {
      // True because this layer's texture holds none of these texts yet. The layer keeps the plain
      // pointer, so the texts must be taken away from it before they are destroyed.
      d->Layer->SetLabels(d->LayerKey, d->LabelTexts.get(), true);
    }
  }
  if (changed)
  {
    // Runs before the props are collected: it may set the representation, which GetAdditionalProps
    // then adds. By now Renderer and ViewNode hold the new values, which
    // CreateDefaultRepresentation relies on.
    this->OnViewChanged();
  }
  // Only on a change, as the props are still in the renderer otherwise and would be recorded
  // twice.
  if (changed && renderer)
  {
    std::vector<vtkProp*> props = d->Props();
    this->GetAdditionalProps(props);
    for (vtkProp* prop : props)
    {
      renderer->AddViewProp(prop);
      d->AddedProps.emplace_back(prop);
    }
  }
  // The handles are drawn over the markup (a widget whose handles were never
  // shown has no interaction widget yet: it is made when they are).
  if (d->InteractionWidget)
  {
    d->InteractionWidget->SetRenderer(renderer);
  }
}

//----------------------------------------------------------------------------
vtkTarnelMarkupsWidget* vtkTarnelMarkupsWidget::CreateInstance() const
{
  // Makes an object of the run-time class of this one, without nodes or view; the caller owns the
  // reference.
  return this->NewInstance();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::CreateDefaultRepresentation(vtkKSDLMarkupsDisplayNode*, vtkKSDLAbstractViewNode*,
  vtkRenderer* renderer)
{
  // When reached from SetView through OnViewChanged, the renderer is already stored, so this
  // nested SetView finds no change and stops there. If SetView stored it later, the two would call
  // each other without end.
  this->SetRenderer(renderer);
  // There is no representation by default, so GetAdditionalProps adds nothing.
  this->SetRepresentation(nullptr);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::SetRepresentation(vtkKSDLAbstractWidgetRepresentation* representation)
{
  if (auto* markups = vtkTarnelMarkupsWidgetRepresentation::SafeDownCast(representation))
  {
    // Linked before the superclass takes the representation, so it knows its widget from the
    // start. Null or a representation of another class skips this and is just passed on.
    markups->SetMarkupsWidget(this);
  }
  this->Superclass::SetRepresentation(representation);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::OnViewChanged()
{
  vtkInternal* d = this->Internal;
  // Leaving a view (null renderer) makes no new representation and keeps the one there is.
  if (d->Renderer)
  {
    this->CreateDefaultRepresentation(d->DisplayNode, d->ViewNode, d->Renderer);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::GetAdditionalProps(std::vector<vtkProp*>& props)
{
  if (this->WidgetRep)
  {
    // Listed with the widget's own props, the representation is added and removed together with
    // them by SetView.
    props.push_back(this->WidgetRep);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::UpdateAdditionalProps()
{
  if (this->WidgetRep)
  {
    this->WidgetRep->UpdateFromKSDL(nullptr, 0, nullptr);
  }
}

//----------------------------------------------------------------------------
int vtkTarnelMarkupsWidget::GetNumberOfDrawnLinePoints()
{
  // Counts points, not segments; 0 while there is no line data.
  return this->Internal->Lines ? static_cast<int>(this->Internal->Lines->GetNumberOfPoints()) : 0;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::GetDrawnSliceCrossings(std::vector<vtkVector2d>& xy)
{
  xy.clear();
  GlyphPipeline2D* crossings = this->Internal->Crossings2D.get();
  vtkPoints* points = crossings ? crossings->Input->GetPoints() : nullptr;
  // A hidden actor or missing points end the loop before its first pass, so xy stays empty. A mark
  // drawn at (10.5, 20.5) comes back as (10, 20).
  for (vtkIdType i = 0; points && crossings->Actor->GetVisibility() && i < points->GetNumberOfPoints(); ++i)
  {
    double p[3];
    points->GetPoint(i, p);
    // Marks are drawn at pixel centres (XY + 0.5).
    xy.emplace_back(p[0] - 0.5, p[1] - 0.5);
  }
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsWidget::HasDirection()
{
  // With this answer ShowsDirectionMarkers is false whatever the display node says.
  return false;
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsWidget::ShowsDirectionMarkers()
{
  vtkKSDLMarkupsDisplayNode* display = this->Internal->DisplayNode;
  if (!display || !this->HasDirection() || !display->GetLineDirectionVisibility())
  {
    return false;
  }
  // The general switch was checked above; the one for this kind of view must be on as well.
  return this->Is2D() ? display->GetLineDirectionVisibility2D() : display->GetLineDirectionVisibility3D();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::BuildDirectionMarkers(const std::vector<Polyline>& lines, double height, bool flat)
{
  vtkInternal* d = this->Internal;
  vtkKSDLMarkupsDisplayNode* display = d->DisplayNode;
  // The distance between markers is at least one marker height: a scale of 0.5 counts as 1, and a
  // scale of 3 with a height of 4 gives 12. The display node is used unchecked here, so callers
  // need one; ShowsDirectionMarkers is false without it.
  const double spacing = std::max(1.0, display->GetLineDirectionMarkerSpacingScale()) * height;
  const bool forward = display->GetLineDirectionMarkerForward();
  double rgb[3];
  d->LineColor(rgb);
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> polys;
  vtkSmartPointer<vtkUnsignedCharArray> colors = newColors();
  for (const Polyline& line : lines)
  {
    placeDirectionMarkers(line.Points, line.Closed, spacing,
      [&](const vtkVector3d& center, const vtkVector3d& direction, size_t, double) {
        const vtkVector3d pointing = forward ? direction : direction * -1.0;
        // Centres and directions are added in pairs, so the same index in both lists is the same
        // marker. They are only appended to here: lists not emptied before a rebuild would keep
        // the old markers.
        d->MarkerCenters.push_back(center);
        d->MarkerDirections.push_back(pointing);
        appendArrowHead(points, polys, colors, center, pointing, height, flat, rgb, display->GetOpacity());
      });
  }
  // Called once for all lines, and also when no marker was placed, so that earlier markers do not
  // stay.
  vtkInternal::SetDrawn(d->Markers, points, nullptr, polys, colors);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::GetDrawnDirectionMarkers(std::vector<vtkVector3d>& centers,
  std::vector<vtkVector3d>& directions)
{
  // Brings the markers up to date with the view first; otherwise the lists could describe an
  // earlier zoom or slice.
  this->UpdateViewDependent();
  centers = this->Internal->MarkerCenters;
  directions = this->Internal->MarkerDirections;
}

//----------------------------------------------------------------------------
vtkPolyData* vtkTarnelMarkupsWidget::GetDirectionMarkerPolyData()
{
  return this->Internal->MarkersData();
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsWidget::IsVisibleInView()
{
  vtkInternal* d = this->Internal;
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  vtkKSDLMarkupsDisplayNode* display = d->DisplayNode;
  // A widget without nodes or taken out of its view is never visible, and so never interactive
  // either.
  if (!node || !display || !d->ViewNode || !d->Renderer)
  {
    return false;
  }
  if (!display->GetVisibility() || !node->GetDisplayVisibility())
  {
    return false;
  }
  // Slice views and 3D views each have a switch of their own; only the one for this view counts.
  if (d->Is2D() ? !display->GetVisibility2D() : !display->GetVisibility3D())
  {
    return false;
  }
  return display->IsDisplayableInView(d->ViewNode->GetID());
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsWidget::IsInteractive()
{
  vtkKSDLMarkupsNode* node = this->Internal->MarkupsNode;
  return node && !node->GetLocked() && this->IsVisibleInView();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::GetPlacedPointsWorld(std::vector<vtkVector3d>& points, std::vector<int>* indices)
{
  // Cleared before anything else, so a missing node gives empty lists rather than old ones.
  points.clear();
  if (indices)
  {
    indices->clear();
  }
  vtkKSDLMarkupsNode* node = this->Internal->MarkupsNode;
  if (!node)
  {
    return;
  }
  // In double precision: the centre the handles turn the markup about is
  // made from these, and single precision would move a markup by turning it.
  vtkNew<vtkPoints> all;
  all->SetDataTypeToDouble();
  node->GetControlPointPositionsWorld(all);
  // Bounded by both counts, so a shorter position list is never read past its end.
  for (int n = 0; n < node->GetNumberOfControlPoints() && n < all->GetNumberOfPoints(); ++n)
  {
    const int status = node->GetNthControlPointPositionStatus(n);
    // Points without a position are left out, so a place in the result is not a control point
    // number. With points 0, 1 and 2 of which 1 is undefined, two points are returned and indices
    // holds 0 and 2.
    if (status != vtkKSDLMarkupsNode::PositionDefined && status != vtkKSDLMarkupsNode::PositionPreview)
    {
      continue;
    }
    double p[3];
    all->GetPoint(n, p);
    points.emplace_back(p[0], p[1], p[2]);
    if (indices)
    {
      indices->push_back(n);
    }
  }
}

//----------------------------------------------------------------------------
double vtkTarnelMarkupsWidget::GetWorldPerPixel(const double* world)
{
  vtkInternal* d = this->Internal;
  if (d->Is2D())
  {
    // One size holds for the whole slice, so the world argument does not matter here.
    return d->SlicePixelSize;
  }
  vtkRenderer* renderer = d->Renderer;
  vtkCamera* camera = renderer ? renderer->GetActiveCamera() : nullptr;
  if (!camera)
  {
    return 1.0;
  }
  const double height = d->ViewHeight();
  if (camera->GetParallelProjection())
  {
    // The parallel scale is half the height of the view in world units: a scale of 100 in a view
    // 400 pixels high gives 0.5 per pixel.
    return 2.0 * camera->GetParallelScale() / height;
  }
  double position[3], direction[3], focal[3];
  camera->GetPosition(position);
  camera->GetDirectionOfProjection(direction);
  camera->GetFocalPoint(focal);
  // Without a position the size is that at the focal point.
  const double* target = world ? world : focal;
  double offset[3];
  vtkMath::Subtract(target, position, offset);
  // The depth is measured along the viewing direction, not as the distance to the camera, because
  // everything in a plane facing the camera has the same scale. The lower limit keeps the result
  // positive for points at or behind the camera.
  const double depth = std::max(1e-6, vtkMath::Dot(offset, direction));
  // The view angle spans the height of the view: at depth 500 with 30 degrees, 2 * 500 * tan(15)
  // is about 268, which over 400 pixels is about 0.67 per pixel.
  return 2.0 * depth * std::tan(vtkMath::RadiansFromDegrees(camera->GetViewAngle()) / 2.0) / height;
}

//----------------------------------------------------------------------------
double vtkTarnelMarkupsWidget::GetGlyphDiameterWorld(const double* world)
{
  vtkKSDLMarkupsDisplayNode* display = this->Internal->DisplayNode;
  if (!display)
  {
    return 1.0;
  }
  if (!display->GetUseGlyphScale())
  {
    // An absolute size in world units, which does not follow the zoom.
    return std::max(1e-6, display->GetGlyphSize());
  }
  // The scale is a percentage of the view height: 3 in a view 800 pixels high gives 24 pixels,
  // unless MinimumGlyphPixels is larger. At 0.5 world units per pixel that is a diameter of 12.
  const double pixels = std::max(MinimumGlyphPixels, display->GetGlyphScale() * 0.01 * this->Internal->ViewHeight());
  return pixels * this->GetWorldPerPixel(world);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::WorldToDisplay(const double world[3], double display[2])
{
  vtkInternal* d = this->Internal;
  if (d->Is2D())
  {
    // ToViewport works with stored matrices, so those of this kind of view are refreshed first.
    d->UpdateSliceMatrices();
  }
  else
  {
    d->UpdateProjection();
  }
  const vtkVector2d viewport = d->ToViewport(world);
  const vtkVector2d origin = d->ViewportOrigin();
  // Display positions count from the corner of the window, viewport positions from that of the
  // renderer: (30, 40) in a renderer starting at (400, 0) is (430, 40).
  display[0] = viewport[0] + origin[0];
  display[1] = viewport[1] + origin[1];
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::DisplayToWorld(const double position[2], const double* reference, double world[3])
{
  vtkInternal* d = this->Internal;
  const vtkVector2d origin = d->ViewportOrigin();
  if (d->Is2D())
  {
    d->UpdateSliceMatrices();
    const vtkVector3d p = d->XYToWorld(position[0] - origin[0], position[1] - origin[1]);
    double offset = 0.0;
    if (reference)
    {
      // The third XY coordinate is how far the reference lies off the slice. Adding it back along
      // the normal keeps a dragged point at that distance instead of pulling it onto the slice;
      // without a reference the result lies on the slice.
      offset = d->WorldToXY(reference)[2];
    }
    for (int i = 0; i < 3; ++i)
    {
      world[i] = p[i] + offset * d->SliceNormal[i];
    }
    return;
  }
  vtkRenderer* renderer = d->Renderer;
  if (!renderer || !renderer->GetActiveCamera())
  {
    world[0] = world[1] = world[2] = 0.0;
    return;
  }
  double focal[3];
  renderer->GetActiveCamera()->GetFocalPoint(focal);
  // A display position stands for a whole line of sight. The depth of the reference, or of the
  // focal point without one, picks the point on it.
  const double* through = reference ? reference : focal;
  renderer->SetWorldPoint(through[0], through[1], through[2], 1.0);
  renderer->WorldToDisplay();
  const double depth = renderer->GetDisplayPoint()[2];
  // The position is used without taking off the viewport origin, since the renderer's own
  // conversions start from window coordinates.
  renderer->SetDisplayPoint(position[0], position[1], depth);
  renderer->DisplayToWorld();
  const double* h = renderer->GetWorldPoint();
  // The renderer returns homogeneous coordinates, which are divided by the fourth unless it is
  // zero.
  const double w = h[3] != 0.0 ? h[3] : 1.0;
  for (int i = 0; i < 3; ++i)
  {
    world[i] = h[i] / w;
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::BuildLines(std::vector<Polyline>&) {}
void vtkTarnelMarkupsWidget::BuildSurfaces(vtkPolyData*, std::vector<Polyline>&) {}
void vtkTarnelMarkupsWidget::BuildSliceCut(const double[3], const double[3], std::vector<Polyline>&, bool& filled)
{
  // The flag is an output, so it is set even though no cut is made.
  filled = false;
}
void vtkTarnelMarkupsWidget::BuildScaleHandles(const double[3], const double[3][3], double, std::vector<Handle>&) {}
void vtkTarnelMarkupsWidget::ApplyScale(int, const double[3]) {}
void vtkTarnelMarkupsWidget::OnControlPointPlaced(int) {}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsWidget::GetInteractionFrame(double origin[3], double axes[3][3])
{
  std::vector<vtkVector3d> points;
  this->GetPlacedPointsWorld(points);
  // Without placed points there is no centre: origin and axes are left untouched, and
  // StartInteraction refuses to drag the markup as a whole.
  if (points.empty())
  {
    return false;
  }
  origin[0] = origin[1] = origin[2] = 0.0;
  for (const vtkVector3d& p : points)
  {
    for (int i = 0; i < 3; ++i)
    {
      // Builds the mean of the placed points: 0 and 10 give 0 + 5 = 5.
      origin[i] += p[i] / points.size();
    }
  }
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      // The axes are those of the world, one in each row, whatever the shape of the markup.
      axes[i][j] = i == j ? 1.0 : 0.0;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::ApplyTranslation(const double delta[3])
{
  vtkKSDLMarkupsNode* node = this->Internal->MarkupsNode;
  if (!node)
  {
    return;
  }
  // Groups the changes of all points, so observers hear of one move rather than of a half-moved
  // markup after each point.
  int wasModifying = node->StartModify();
  for (int n = 0; n < node->GetNumberOfControlPoints(); ++n)
  {
    const int status = node->GetNthControlPointPositionStatus(n);
    if (status != vtkKSDLMarkupsNode::PositionDefined && status != vtkKSDLMarkupsNode::PositionPreview)
    {
      continue;
    }
    double p[3];
    node->GetNthControlPointPositionWorld(n, p);
    vtkMath::Add(p, delta, p);
    // The status is handed back with the position, so a preview point stays a preview.
    node->SetNthControlPointPositionWorld(n, p, status);
  }
  // Restores the earlier state rather than just ending it, so a caller's own group of changes
  // stays open.
  node->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::ApplyRotation(const double center[3], const double axis[3], double angle)
{
  vtkKSDLMarkupsNode* node = this->Internal->MarkupsNode;
  if (!node)
  {
    return;
  }
  double unit[3] = { axis[0], axis[1], axis[2] };
  // Normalize scales in place, hence the copy, and returns the former length. An axis of length
  // zero gives no direction, so nothing is moved, and StartModify has not been called yet.
  if (vtkMath::Normalize(unit) == 0.0)
  {
    return;
  }
  // Rodrigues' rotation of each placed point about the axis through the centre.
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  int wasModifying = node->StartModify();
  for (int n = 0; n < node->GetNumberOfControlPoints(); ++n)
  {
    const int status = node->GetNthControlPointPositionStatus(n);
    if (status != vtkKSDLMarkupsNode::PositionDefined && status != vtkKSDLMarkupsNode::PositionPreview)
    {
      continue;
    }
    double p[3], v[3], cross[3], rotated[3];
    node->GetNthControlPointPositionWorld(n, p);
    vtkMath::Subtract(p, center, v);
    vtkMath::Cross(unit, v, cross);
    const double dot = vtkMath::Dot(unit, v);
    for (int i = 0; i < 3; ++i)
    {
      // The angle is in radians. About the z axis through the origin by a quarter turn, (1, 0, 0)
      // has the cross product (0, 1, 0) and a dot of 0, which gives (0, 1, 0). The last term keeps
      // the part of the point that lies along the axis.
      rotated[i] = center[i] + v[i] * c + cross[i] * s + unit[i] * dot * (1.0 - c);
    }
    node->SetNthControlPointPositionWorld(n, rotated, status);
  }
  node->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::SetActiveComponent(int componentType, int componentIndex)
{
  vtkInternal* d = this->Internal;
  if (componentType == ComponentNone)
  {
    // Done before the comparison, so that "nothing" has one form and a stray index does not count
    // as a change.
    componentIndex = -1;
  }
  // Spares a rebuild of every view while the mouse moves over the same component.
  if (d->ActiveType == componentType && d->ActiveIndex == componentIndex)
  {
    return;
  }
  // Stored before the display node is told: its modified event rebuilds views, which should find
  // the new component here.
  d->ActiveType = componentType;
  d->ActiveIndex = componentIndex;
  const bool handle = componentType == ComponentTranslationHandle || componentType == ComponentRotationHandle ||
                      componentType == ComponentScaleHandle;
  if (handle || d->InteractionWidget)
  {
    // A handle makes the interaction widget if need be; anything else only clears the active
    // handle of one that exists.
    this->GetInteractionWidget()->SetActiveComponent(handle ? componentType : ComponentNone,
      handle ? componentIndex : -1);
  }
  if (vtkKSDLMarkupsDisplayNode* display = d->DisplayNode)
  {
    // The display node tells the other views and the panels which point is
    // under the mouse; its modified event rebuilds every view.
    display->SetActiveControlPoint(componentType == ComponentControlPoint ? componentIndex : -1);
  }
  // The display node learns of control points only: going from the line to nothing sets -1 both
  // times, so this widget updates itself.
  this->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsWidget::FindComponent(const double position[2], int& componentType, int& componentIndex,
  double& distance2)
{
  vtkInternal* d = this->Internal;
  componentType = ComponentNone;
  componentIndex = -1;
  distance2 = std::numeric_limits<double>::max();
  if (!d->Visible || !d->Renderer)
  {
    return false;
  }
  // Picking compares with what is drawn, so positions left from an earlier camera or slice are
  // renewed first.
  this->UpdateViewDependent();
  const vtkVector2d origin = d->ViewportOrigin();
  const vtkVector2d p(position[0] - origin[0], position[1] - origin[1]);

  // Control points first: the closest within its glyph.
  const double pointRadius2 = d->DrawnRadius * d->DrawnRadius;
  for (size_t i = 0; i < d->DrawnViewport.size(); ++i)
  {
    const double dx = d->DrawnViewport[i][0] - p[0];
    const double dy = d->DrawnViewport[i][1] - p[1];
    const double dist2 = dx * dx + dy * dy;
    // Distances stay squared: with a radius of 5, a mouse 3 and 4 pixels off gives 25 <= 25, a
    // hit. Of two equally close points the first one drawn wins.
    if (dist2 <= pointRadius2 && dist2 < distance2)
    {
      distance2 = dist2;
      componentType = ComponentControlPoint;
      // Drawn points can be fewer than control points, so the place in the list is translated to
      // the control point number.
      componentIndex = d->DrawnIndices[i];
    }
  }
  if (componentType != ComponentNone)
  {
    // A control point wins even when a handle or line is closer; otherwise points on a line could
    // hardly be grabbed.
    return true;
  }

  // Handles (none are drawn while the interaction widget is not made).
  if (d->InteractionWidget && d->InteractionWidget->FindComponent(position, componentType, componentIndex, distance2))
  {
    return true;
  }

  // Lines, outlines and surfaces: the whole markup.
  if (!d->LineViewportValid)
  {
    // The lines are converted to viewport pixels once and reused for later mouse moves until the
    // flag is cleared.
    d->LineViewport.clear();
    auto addCells = [&](vtkPolyData* poly, bool viewportInput) {
      vtkCellArray* cells = poly->GetLines();
      vtkPoints* points = poly->GetPoints();
      if (!cells || !points)
      {
        return;
      }
      vtkIdType count = 0;
      const vtkIdType* ids = nullptr;
      for (cells->InitTraversal(); cells->GetNextCell(count, ids);)
      {
        std::vector<vtkVector2d> line;
        for (vtkIdType k = 0; k < count; ++k)
        {
          double x[3];
          points->GetPoint(ids[k], x);
          // In slice views the data is already in viewport pixels, shifted to pixel centres, so
          // only the half pixel is taken off. In 3D views it is in world coordinates and is
          // projected.
          line.push_back(viewportInput ? vtkVector2d(x[0] - 0.5, x[1] - 0.5) : d->ToViewport(x));
        }
        d->LineViewport.push_back(line);
      }
    };
    if (d->Lines)
    {
      addCells(d->Lines, d->Is2D());
    }
    if (d->Outline)
    {
      addCells(d->Outline, d->Is2D());
    }
    d->LineViewportValid = true;
  }
  // A wide line can be hit over its whole width: 12 pixels wide, it is hit up to 6 from its
  // middle, or up to PickTolerance when that is larger.
  const double lineTolerance = std::max(PickTolerance, 0.5 * (d->Is2D() ? d->LineWidth2D : 1.0));
  double best = std::numeric_limits<double>::max();
  for (const std::vector<vtkVector2d>& line : d->LineViewport)
  {
    // Written as k + 1 < size because size() - 1 would wrap around for an empty line.
    for (size_t k = 0; k + 1 < line.size(); ++k)
    {
      best = std::min(best, segmentDistance2(p, line[k], line[k + 1]));
    }
  }
  // With no lines best is still the largest double, so the test fails and the outputs keep saying
  // that nothing was found.
  if (best <= lineTolerance * lineTolerance)
  {
    distance2 = best;
    componentType = this->GetBodyComponentType();
    componentIndex = 0;
    return true;
  }
  return false;
}

//----------------------------------------------------------------------------
int vtkTarnelMarkupsWidget::GetBodyComponentType()
{
  // StartInteraction takes this type, like the plane, ROI and centre point types, as a drag of the
  // whole markup.
  return ComponentLine;
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsWidget::StartInteraction(int componentType, int componentIndex, const double position[2])
{
  vtkInternal* d = this->Internal;
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  if (!node || !this->IsInteractive())
  {
    return false;
  }
  double reference[3] = { 0.0, 0.0, 0.0 };
  switch (componentType)
  {
    case ComponentControlPoint:
      if (!node->ControlPointExists(componentIndex) || node->GetNthControlPointLocked(componentIndex))
      {
        return false;
      }
      // The point's own position sets the depth at which the mouse is followed.
      node->GetNthControlPointPositionWorld(componentIndex, reference);
      break;
    case ComponentLine:
    case ComponentPlane:
    case ComponentROI:
    case ComponentCenterPoint:
    {
      if (!this->CanTranslateByLine())
      {
        return false;
      }
      // A markup holding locked points does not move as a whole.
      for (int n = 0; n < node->GetNumberOfControlPoints(); ++n)
      {
        if (node->GetNthControlPointLocked(n))
        {
          return false;
        }
      }
      double axes[3][3];
      // Only the origin is needed, as the depth of the drag; the axes are not used.
      if (!this->GetInteractionFrame(reference, axes))
      {
        return false;
      }
      // Drag the point under the mouse, at the depth of the markup.
      break;
    }
    case ComponentTranslationHandle:
    case ComponentRotationHandle:
    case ComponentScaleHandle:
      // The state of the drag is kept by the interaction widget, and none of the members set below
      // are touched.
      return this->GetInteractionWidget()->StartInteraction(componentType, componentIndex, position);
    default: return false;
  }
  double start[3];
  this->DisplayToWorld(position, reference, start);
  if (componentType == ComponentControlPoint)
  {
    // A control point is placed at the mouse on each move, so the start serves only as depth and
    // is the point itself. A whole markup moves by differences, so its start stays the position
    // under the mouse, and it does not jump.
    std::copy(reference, reference + 3, start);
  }
  d->Interacting = true;
  d->InteractionType = componentType;
  d->InteractionIndex = componentIndex;
  d->InteractionLastWorld = vtkVector3d(start[0], start[1], start[2]);
  return true;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::ContinueInteraction(const double position[2], const double* snapPosition)
{
  vtkInternal* d = this->Internal;
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  // Asked first, because a handle drag leaves Interacting false here and would be dropped by the
  // next test.
  if (d->InteractionWidget && d->InteractionWidget->IsInteracting())
  {
    d->InteractionWidget->ContinueInteraction(position);
    return;
  }
  if (!d->Interacting || !node)
  {
    return;
  }
  // Points into the stored position, which is therefore overwritten only at the very end, after
  // the difference has been taken.
  const double* last = d->InteractionLastWorld.GetData();
  double world[3];
  this->DisplayToWorld(position, last, world);
  switch (d->InteractionType)
  {
    case ComponentControlPoint:
    {
      const int n = d->InteractionIndex;
      // The point may be deleted during the drag, which then ends.
      if (!node->ControlPointExists(n))
      {
        this->EndInteraction();
        return;
      }
      if (snapPosition)
      {
        // A snap position replaces the one under the mouse, and also becomes the depth for the
        // next move.
        std::copy(snapPosition, snapPosition + 3, world);
      }
      node->SetNthControlPointPositionWorld(n, world);
      break;
    }
    case ComponentLine:
    case ComponentPlane:
    case ComponentROI:
    case ComponentCenterPoint:
    {
      double delta[3];
      vtkMath::Subtract(world, last, delta);
      // Each move applies only the step since the last one: the mouse going from 10 to 12 to 15
      // moves the markup by 2 and then 3.
      this->ApplyTranslation(delta);
      break;
    }
    default: break;
  }
  d->InteractionLastWorld = vtkVector3d(world[0], world[1], world[2]);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::EndInteraction()
{
  // Uses the member, not GetInteractionWidget(), which would make a widget just to end nothing.
  // Ending without a running drag only resets the state.
  if (this->Internal->InteractionWidget)
  {
    this->Internal->InteractionWidget->EndInteraction();
  }
  this->Internal->Interacting = false;
  this->Internal->InteractionType = ComponentNone;
  this->Internal->InteractionIndex = -1;
}
