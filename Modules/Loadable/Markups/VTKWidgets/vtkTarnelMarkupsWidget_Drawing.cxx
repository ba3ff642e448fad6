// The drawing of vtkTarnelMarkupsWidget: the update from the nodes, the 3D
// and the 2D views, glyphs and labels.
#include "vtkTarnelMarkupsWidget.h"
#include "vtkTarnelMarkupsWidget_p.h"

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::vtkInternal::ClearDrawn()
{
  this->HideAll();
  this->DrawnIndices.clear();
  this->DrawnViewport.clear();
  this->PropertiesText.clear();
  Clear(this->Lines);
  Clear(this->Fill);
  Clear(this->Outline);
  Clear(this->Markers);
  this->SetLabels({}, {}, 72);
  // Without these points SizeGlyphs3D returns at once, so a later camera change cannot bring back
  // glyphs of a markup that is no longer shown.
  this->SpherePoints = nullptr;
  this->SphereColors = nullptr;
  this->MarkerCenters.clear();
  this->MarkerDirections.clear();
  // Lowered before UpdateFromKSDL goes on to refresh the handles for the hidden markup.
  this->HandlesOffered = false;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::vtkInternal::BuildDrawn3D()
{
  vtkKSDLMarkupsDisplayNode* display = this->DisplayNode;
  // Surfaces and lines in world coordinates; sizes follow the camera.
  vtkNew<vtkPolyData> surface;
  // BuildSurfaces works through the surface, which shares these two containers. The code below
  // reads the result from fillPoints and fillPolys directly, so an implementation has to fill the
  // given containers; new ones set on the surface would not be seen here.
  vtkNew<vtkPoints> fillPoints;
  surface->SetPoints(fillPoints);
  vtkNew<vtkCellArray> fillPolys;
  surface->SetPolys(fillPolys);
  std::vector<Polyline> outlines;
  this->External->BuildSurfaces(surface, outlines);
  double lineColor[3];
  this->LineColor(lineColor);
  vtkSmartPointer<vtkUnsignedCharArray> fillColors = newColors();
  const bool anyFill = fillPolys->GetNumberOfCells() > 0;
  // Points without polygons get no colours, as there is no cell to draw with them. Otherwise there
  // is one colour for each point, in the order of the points.
  for (vtkIdType i = 0; anyFill && i < fillPoints->GetNumberOfPoints(); ++i)
  {
    // The two opacities multiply: a display opacity of 0.8 with a fill opacity of 0.5 gives an
    // alpha of 0.4.
    insertColor(fillColors, lineColor, display->GetOpacity() * display->GetFillOpacity());
  }
  SetDrawn(this->Fill, fillPoints, nullptr, fillPolys, fillColors);

  vtkNew<vtkPoints> outlinePoints;
  vtkNew<vtkCellArray> outlineCells;
  for (const Polyline& line : outlines)
  {
    appendPolyline(outlinePoints, outlineCells, line.Points, line.Closed);
  }
  vtkSmartPointer<vtkUnsignedCharArray> outlineColors = newColors();
  // Counts the points really appended instead of those in the outlines, so the colour array
  // matches the point array whatever appendPolyline adds to close a line.
  for (vtkIdType i = 0; i < outlinePoints->GetNumberOfPoints(); ++i)
  {
    insertColor(outlineColors, lineColor, display->GetOpacity() * display->GetOutlineOpacity());
  }
  SetDrawn(this->Outline, outlinePoints, outlineCells, nullptr, outlineColors);

  vtkNew<vtkPoints> linePoints;
  vtkNew<vtkCellArray> lineCells;
  // LineWorld has been filled by BuildLines earlier in UpdateFromKSDL; this method does not ask
  // the markup for its lines again.
  for (const Polyline& line : this->LineWorld)
  {
    appendPolyline(linePoints, lineCells, line.Points, line.Closed);
  }
  vtkSmartPointer<vtkUnsignedCharArray> lineColors = newColors();
  for (vtkIdType i = 0; i < linePoints->GetNumberOfPoints(); ++i)
  {
    insertColor(lineColors, lineColor, display->GetOpacity());
  }
  SetDrawn(this->Lines, linePoints, lineCells, nullptr, lineColors);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::vtkInternal::DrawGlyphs3D()
{
  vtkKSDLMarkupsDisplayNode* display = this->DisplayNode;
  // 3D glyph points with their colours.
  const bool glyph3D = display->GlyphTypeIs3D();
  if (glyph3D && !this->PointWorld.empty())
  {
    vtkNew<vtkPoints> points;
    vtkSmartPointer<vtkUnsignedCharArray> colors = newColors();
    // Both arrays get their full size first, because SetPoint and SetTypedTuple write in place and
    // do not grow them.
    points->SetNumberOfPoints(static_cast<vtkIdType>(this->PointWorld.size()));
    colors->SetNumberOfTuples(static_cast<vtkIdType>(this->PointWorld.size()));
    const double opacity = display->GetOpacity();
    for (size_t i = 0; i < this->PointWorld.size(); ++i)
    {
      points->SetPoint(static_cast<vtkIdType>(i), this->PointWorld[i].GetData());
      double rgb[3];
      // PointIndices runs parallel to PointWorld and holds the number of the point in the node.
      // The two differ once a point is hidden: with point 1 of 0, 1, 2 hidden, entry 1 here is the
      // node's point 2.
      this->PointColor(this->PointIndices[i], rgb);
      const unsigned char c[4] = { toByte(rgb[0]), toByte(rgb[1]), toByte(rgb[2]), toByte(opacity) };
      colors->SetTypedTuple(static_cast<vtkIdType>(i), c);
    }
    // Drawn by the view's layer or as shapes by the widget's own actor,
    // depending on their size on the screen (SizeGlyphs3D).
    this->SpherePoints = points;
    this->SphereColors = colors;
    if (this->Glyphs)
    {
      // Emptied so that SizeGlyphs3D finds other points than SpherePoints in the input and fills
      // it again, with the new colours too.
      this->Glyphs->Points->Initialize();
    }
  }
  else
  {
    // Nothing is kept for glyphs not drawn.
    this->SpherePoints = nullptr;
    this->SphereColors = nullptr;
    if (this->Glyphs)
    {
      this->Glyphs->Points->Initialize();
      this->Glyphs->Actor->VisibilityOff();
    }
    if (this->Layer)
    {
      this->Layer->SetSpheres3D(this->LayerKey, 1.0, nullptr, nullptr);
    }
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::vtkInternal::ShowDrawn3D()
{
  vtkKSDLMarkupsDisplayNode* display = this->DisplayNode;
  // The setting alone is not enough: a fill that is switched on but has no polygons stays hidden.
  // The cell counts come from BuildDrawn3D, which therefore has to run first.
  if (display->GetFillVisibility() && CellCount(this->Fill) > 0)
  {
    this->MakeFill3D().Actor->VisibilityOn();
  }
  else
  {
    this->Hide(SlotFill3D);
  }
  if (display->GetOutlineVisibility() && CellCount(this->Outline) > 0)
  {
    this->MakeOutline3D().Actor->VisibilityOn();
  }
  else
  {
    this->Hide(SlotOutline3D);
  }
  if (CellCount(this->Lines) > 0)
  {
    this->MakeLines3D().Actor->VisibilityOn();
  }
  else
  {
    this->Hide(SlotLines3D);
  }
  // Counterpart of the loop at the start of UpdateView2D: each kind of view hides the pipelines
  // that belong to the other kind.
  for (Slot slot : { SlotFill2D, SlotOutline2D, SlotLines2D, SlotCrossings2D, SlotMarkers2D })
  {
    this->Hide(slot);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::UpdateFromKSDL()
{
  vtkInternal* d = this->Internal;
  d->LineViewportValid = false;
  // A camera's modification time is above 0, so this makes UpdateViewDependent run in full even if
  // the camera has not moved since the last drawing.
  d->CameraMTime = 0;
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  d->Visible = this->IsVisibleInView();
  // The world lists are emptied before the visibility test, so a hidden markup leaves no points or
  // lines behind for picking or drawing.
  d->PointWorld.clear();
  d->PointIndices.clear();
  d->LineWorld.clear();
  if (!d->Visible)
  {
    // The handles and additional props are still updated after clearing, so that they can follow
    // the markup into its hidden state.
    d->ClearDrawn();
    this->UpdateHandles();
    this->UpdateAdditionalProps();
    return;
  }
  // Visible points.
  std::vector<vtkVector3d> placed;
  std::vector<int> indices;
  this->GetPlacedPointsWorld(placed, &indices);
  for (size_t i = 0; i < placed.size(); ++i)
  {
    // Position i in placed need not be the point's number in the node, as points that are not
    // placed are left out. The node is asked by indices[i], and both lists are extended together
    // to keep them parallel.
    if (node->GetNthControlPointVisibility(indices[i]))
    {
      d->PointWorld.push_back(placed[i]);
      d->PointIndices.push_back(indices[i]);
    }
  }
  this->BuildLines(d->LineWorld);

  if (d->Is2D())
  {
    // The slice geometry has to be current before UpdateView2D, which projects all points and
    // lines into the XY pixels of the slice.
    d->UpdateSliceMatrices();
    this->UpdateView2D();
    // Called here because UpdateView2D does not do it, while UpdateView3D ends with this call
    // itself.
    this->UpdateAdditionalProps();
  }
  else
  {
    // The order matters: the geometry is built, then the glyph points, then the actors are shown
    // according to the cells found. Sizes in pixels come last, since they are set on pipelines
    // that ShowDrawn3D may have just made.
    d->BuildDrawn3D();
    d->DrawGlyphs3D();
    d->ShowDrawn3D();
    this->UpdateViewDependent();
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::UpdateViewDependent()
{
  vtkInternal* d = this->Internal;
  // Slice views are redrawn in full by UpdateFromKSDL and have nothing that follows a camera, so
  // callers may call this in either kind of view.
  if (d->Is2D() || !d->Visible || !d->Renderer || !d->Renderer->GetActiveCamera())
  {
    return;
  }
  const int* size = d->Renderer->GetSize();
  const vtkMTimeType cameraTime = d->Renderer->GetActiveCamera()->GetMTime();
  // Cheap exit for repeated calls. The size is compared as well, because resizing the view from
  // 800 x 600 to 800 x 500 changes the pixels per millimetre without touching the camera.
  if (d->CameraMTime == cameraTime && size[0] == d->LastSize[0] && size[1] == d->LastSize[1])
  {
    return;
  }
  d->CameraMTime = cameraTime;
  d->LastSize[0] = size[0];
  d->LastSize[1] = size[1];
  // Renewed before UpdateView3D, which maps the points to the viewport through ToViewport. Lines
  // projected with the former camera are marked as out of date for the same reason.
  d->UpdateProjection();
  d->LineViewportValid = false;
  this->UpdateView3D();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::vtkInternal::SizeGlyphs3D(double diameter, double glyphPixels)
{
  vtkKSDLMarkupsDisplayNode* display = this->DisplayNode;
  if (!this->SpherePoints)
  {
    return;
  }
  const bool many = this->PointWorld.size() > InstancedGlyphLimit;
  const bool diamond = display->GetGlyphType() == vtkKSDLMarkupsDisplayNode::Diamond3D;
  // Stays null when the glyphs are to be drawn as points by the view's layer. Up to
  // InstancedGlyphLimit points, diamonds are shapes at any size and other glyphs become spheres
  // above MaximumPointGlyphPixels; beyond the limit, all types are drawn as points.
  vtkAlgorithmOutput* shape = nullptr;
  if (!many && diamond)
  {
    shape = SharedDiamond();
  }
  else if (!many && glyphPixels > MaximumPointGlyphPixels)
  {
    shape = SharedSphere();
  }
  if (!shape)
  {
    if (this->Glyphs)
    {
      this->Glyphs->Points->Initialize();
      this->Glyphs->Actor->VisibilityOff();
    }
    if (this->Layer)
    {
      // The layer is given the size in pixels, at least 1, whereas the shapes further down are
      // scaled by the diameter in world units.
      this->Layer->SetSpheres3D(this->LayerKey, std::max(1.0, glyphPixels), this->SpherePoints, this->SphereColors);
    }
    return;
  }
  if (this->Layer)
  {
    // The layer gets nothing for this key while the widget's own actor draws the glyphs, so that
    // they are not drawn by both.
    this->Layer->SetSpheres3D(this->LayerKey, 1.0, nullptr, nullptr);
  }
  Glyphs3D& glyphs = this->MakeGlyphs3D();
  // The same points object is kept while just the camera moves, so the usual call changes the
  // scale alone. DrawGlyphs3D makes a new object for each update from the nodes, which leads to a
  // refill here.
  if (glyphs.Points->GetPoints() != this->SpherePoints)
  {
    vtkNew<vtkCellArray> vertices;
    const vtkIdType count = this->SpherePoints->GetNumberOfPoints();
    // One vertex cell with one point for each glyph, hence the same number for cells and for
    // connectivity entries.
    vertices->AllocateExact(count, count);
    for (vtkIdType i = 0; i < count; ++i)
    {
      vertices->InsertNextCell(1, &i);
    }
    glyphs.Points->Initialize();
    glyphs.Points->SetPoints(this->SpherePoints);
    glyphs.Points->SetVerts(vertices);
    glyphs.Points->GetPointData()->SetScalars(this->SphereColors);
  }
  glyphs.SetShape(shape);
  glyphs.ShapeMapper->SetScaleFactor(diameter);
  glyphs.Actor->VisibilityOn();
}

//----------------------------------------------------------------------------
double vtkTarnelMarkupsWidget::vtkInternal::SizeLines3D(double glyphPixels, double worldPerPixel)
{
  vtkKSDLMarkupsDisplayNode* display = this->DisplayNode;
  // Line width in pixels: a fraction of the glyph, or the absolute diameter.
  double lineWidth = display->GetCurveLineSizeMode() == vtkKSDLMarkupsDisplayNode::UseLineDiameter
                       ? display->GetLineDiameter() / std::max(1e-12, worldPerPixel)
                       : display->GetLineThickness() * glyphPixels;
  // A diameter of 2 mm at 0.25 mm per pixel gives 8 pixels; a thickness of 0.2 with 20 pixel
  // glyphs gives 4. The result is kept from 1 to 200 pixels, so a line neither vanishes when far
  // away nor fills the view when close.
  lineWidth = std::max(1.0, std::min(200.0, lineWidth));
  // The pipeline may not exist if no line has been drawn yet, in which case just the width is
  // computed.
  if (this->Lines3D)
  {
    this->Lines3D->Actor->GetProperty()->SetLineWidth(static_cast<float>(lineWidth));
  }
  if (this->Outline3D)
  {
    // The outline is half as wide as the lines but at least one pixel: 5 gives 2.5, while 1.5
    // gives 1.
    this->Outline3D->Actor->GetProperty()->SetLineWidth(static_cast<float>(std::max(1.0, lineWidth * 0.5)));
  }
  // The clamped width goes back to the caller, as the direction markers and the occluded lines
  // have to fit what is really drawn.
  return lineWidth;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::vtkInternal::DrawDirectionMarkers3D(double diameter, double lineWidth,
  double worldPerPixel)
{
  vtkKSDLMarkupsDisplayNode* display = this->DisplayNode;
  // Direction markers along the lines, sized by the line's thickness in
  // millimetres.
  Clear(this->Markers);
  // The centres and directions describe the markers drawn, so they are emptied together with the
  // geometry even if no markers are built afterwards.
  this->MarkerCenters.clear();
  this->MarkerDirections.clear();
  if (this->External->ShowsDirectionMarkers())
  {
    const double thickness = display->GetCurveLineSizeMode() == vtkKSDLMarkupsDisplayNode::UseLineDiameter
                               ? display->GetLineDiameter()
                               : display->GetLineThickness() * diameter;
    // Never thinner than the line drawn (lines are at least a pixel wide),
    // never too small to be seen.
    const double height =
      std::max(display->GetLineDirectionMarkerScale() * std::max(thickness, lineWidth * worldPerPixel),
        MinimumDirectionMarkerPixels * worldPerPixel);
    // The height is in world units. With a thickness of 0.2 mm at 0.5 mm per pixel, the line is
    // drawn one pixel wide and counts as 0.5 mm; a marker scale of 4 then gives 2 mm, unless the
    // minimum in pixels asks for more.
    this->External->BuildDirectionMarkers(this->LineWorld, height, false);
  }
  // Decided by the cells and not by the setting, since a line too short for a marker can leave the
  // geometry empty.
  if (CellCount(this->Markers) > 0)
  {
    this->Make(this->Markers3D, SlotMarkers3D, this->Markers).Actor->VisibilityOn();
  }
  else
  {
    this->Hide(SlotMarkers3D);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::vtkInternal::DrawOccluded3D(bool glyph3D, double glyphPixels, double lineWidth)
{
  vtkKSDLMarkupsDisplayNode* display = this->DisplayNode;
  // Occluded visibility: the points (of 3D glyphs; the others are drawn over
  // the view anyway) and the lines again over the view, at the occluded
  // opacity.
  const bool occluded = display->GetOccludedVisibility() && display->GetOccludedOpacity() > 0.0;
  // Replaces the normal alpha instead of adding to it: a display opacity of 0.8 with an occluded
  // opacity of 0.25 gives 0.2.
  const double occludedAlpha = display->GetOpacity() * display->GetOccludedOpacity();
  // DrawnViewport and DrawnIndices must already belong to the current camera; UpdateView3D refills
  // them before it calls this method.
  if (occluded && glyph3D && !this->DrawnViewport.empty())
  {
    vtkNew<vtkPoints> hiddenPoints;
    vtkSmartPointer<vtkUnsignedCharArray> hiddenColors = newColors();
    for (size_t i = 0; i < this->DrawnViewport.size(); ++i)
    {
      hiddenPoints->InsertNextPoint(this->DrawnViewport[i][0], this->DrawnViewport[i][1], 0.0);
      double rgb[3];
      this->PointColor(this->DrawnIndices[i], rgb);
      insertColor(hiddenColors, rgb, occludedAlpha);
    }
    GlyphPipeline2D& hidden = this->MakeGlyphs2D(this->OccludedGlyphs, SlotOccludedGlyphs);
    hidden.Input->Initialize();
    hidden.Input->SetPoints(hiddenPoints);
    hidden.Input->GetPointData()->SetScalars(hiddenColors);
    hidden.Glypher->SetScaleFactor(glyphPixels);
    hidden.Actor->VisibilityOn();
  }
  else if (this->OccludedGlyphs)
  {
    // An existing pipeline is emptied as well as hidden, so it does not hold on to points of an
    // earlier drawing. One that was never made is not made just to be hidden.
    this->OccludedGlyphs->Input->Initialize();
    this->OccludedGlyphs->Actor->VisibilityOff();
  }
  vtkPoints* linePoints = this->Lines ? this->Lines->GetPoints() : nullptr;
  vtkCellArray* lineCells = this->Lines ? this->Lines->GetLines() : nullptr;
  if (occluded && linePoints && lineCells && lineCells->GetNumberOfCells() > 0)
  {
    vtkNew<vtkPoints> hiddenLinePoints;
    vtkNew<vtkCellArray> hiddenLines;
    vtkSmartPointer<vtkUnsignedCharArray> hiddenLineColors = newColors();
    double lineColor[3];
    this->LineColor(lineColor);
    for (vtkIdType i = 0; i < linePoints->GetNumberOfPoints(); ++i)
    {
      // Projected again for each camera change, in the order of the 3D points, one for one.
      const vtkVector2d v = this->ToViewport(linePoints->GetPoint(i));
      hiddenLinePoints->InsertNextPoint(v[0], v[1], 0.0);
      insertColor(hiddenLineColors, lineColor, occludedAlpha);
    }
    // The cells can be taken over because the projected points keep the numbers of the 3D points.
    // The copy keeps the overlay independent of the cells in Lines.
    hiddenLines->DeepCopy(lineCells);
    SetDrawn(this->OccludedLines, hiddenLinePoints, hiddenLines, nullptr, hiddenLineColors);
    LinePipeline2D& hidden = this->Make(this->OccludedLines2D, SlotOccludedLines2D, this->OccludedLines);
    hidden.Actor->GetProperty()->SetLineWidth(static_cast<float>(lineWidth));
    hidden.Actor->VisibilityOn();
  }
  else
  {
    // Also reached when the markup has no lines at all, so no overlay of a former line remains.
    Clear(this->OccludedLines);
    this->Hide(SlotOccludedLines2D);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::UpdateView3D()
{
  vtkInternal* d = this->Internal;
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  vtkKSDLMarkupsDisplayNode* display = d->DisplayNode;
  if (!node || !display)
  {
    return;
  }
  // The glyph size at the centre of the markup stands for all its points.
  double center[3] = { 0.0, 0.0, 0.0 };
  double axes[3][3];
  // Without an interaction frame a null position is passed on to the size queries instead of the
  // origin, which might lie far from what the view shows.
  const bool hasFrame = this->GetInteractionFrame(center, axes);
  const double diameter = this->GetGlyphDiameterWorld(hasFrame ? center : nullptr);
  const double worldPerPixel = this->GetWorldPerPixel(hasFrame ? center : nullptr);
  // Ratio of two world lengths at the same place: a 3 mm glyph at 0.25 mm per pixel is 12 pixels
  // wide. The lower bound keeps the division defined.
  const double glyphPixels = diameter / std::max(1e-12, worldPerPixel);
  d->SizeGlyphs3D(diameter, glyphPixels);

  // Must come before the markers and the occluded lines, which both take the width returned here.
  const double lineWidth = d->SizeLines3D(glyphPixels, worldPerPixel);
  d->DrawDirectionMarkers3D(diameter, lineWidth, worldPerPixel);

  // Drawn points in viewport coordinates (picking, 2D glyphs, labels).
  d->DrawnIndices = d->PointIndices;
  d->DrawnViewport.clear();
  for (const vtkVector3d& p : d->PointWorld)
  {
    d->DrawnViewport.push_back(d->ToViewport(p.GetData()));
  }
  // The radius is half of the glyph but not below PickTolerance, so that tiny glyphs can still be
  // picked.
  d->DrawnRadius = std::max(PickTolerance, 0.5 * glyphPixels);

  // Glyph types that are shapes of the plane face the viewer: drawn over the view.
  const bool glyph3D = display->GlyphTypeIs3D();
  if (!glyph3D)
  {
    // There is no slice to be behind, so no glyph is outlined and each keeps the full opacity of
    // the display.
    this->FillGlyphs2D(d->DrawnViewport, std::vector<bool>(d->DrawnViewport.size(), false),
      std::vector<double>(d->DrawnViewport.size(), 1.0), glyphPixels);
  }
  else
  {
    // The glyph type may have been a flat one at the last drawing; its glyphs would otherwise stay
    // in the layer on top of the 3D ones.
    d->RemoveGlyphs2D();
  }

  d->DrawOccluded3D(glyph3D, glyphPixels, lineWidth);
  // Set before UpdateHandles, so that the handles are updated with the present state and not the
  // one left by ClearDrawn or a slice view.
  d->HandlesOffered = true;
  this->UpdateHandles();
  this->UpdateLabels(glyphPixels);
  this->UpdateAdditionalProps();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::FillGlyphs2D(const std::vector<vtkVector2d>& viewport, const std::vector<bool>& outlined,
  const std::vector<double>& opacityScale, double glyphPixels)
{
  // The three lists are parallel to each other and to DrawnIndices, which the caller has to fill
  // first, as the colours are looked up through it.
  vtkInternal* d = this->Internal;
  vtkKSDLMarkupsDisplayNode* display = d->DisplayNode;
  const int glyphType = display->GetGlyphType();
  const bool fillable = glyphFillable(glyphType);
  if (!d->Layer)
  {
    return;
  }
  // The glyphs in the plane of the view and those outlined (behind the
  // slice), each drawn by the view's layer with the glyphs of the same style
  // of the other widgets.
  for (int outline = 0; outline < 2; ++outline)
  {
    const size_t outlinedCount = static_cast<size_t>(std::count(outlined.begin(), outlined.end(), true));
    // With 10 points of which 3 are outlined, the first pass draws 7 and the second 3. A pass
    // without points still reaches the layer, to replace what it was given at the last drawing.
    const size_t drawn = outline == 1 ? outlinedCount : viewport.size() - outlinedCount;
    if (drawn == 0)
    {
      // Nothing is kept for glyphs not drawn.
      d->Layer->SetGlyphs2D(d->LayerKey, outline, ViewLayer::GlyphStyle(), nullptr, nullptr);
      continue;
    }
    // Beyond InstancedGlyphLimit points, each glyph is a point of the glyph's
    // size: a shape copied for every point took a kilobyte a point to draw.
    const bool asPoints = drawn > InstancedGlyphLimit;
    // The limit is applied to each pass by itself, so the many points in one pass can be drawn as
    // plain points while the few in the other keep their shape.
    ViewLayer::GlyphStyle style;
    style.Shape = asPoints ? VTK_VERTEX_GLYPH : glyphShape2D(glyphType);
    style.Filled = !outline && fillable && !asPoints;
    style.Scale = glyphPixels;
    // Grows with the glyph: 2.4 pixels for a 20 pixel glyph, while the 0.6 computed for a 5 pixel
    // one is raised to 1.
    style.LineWidth = std::max(1.0, glyphPixels * 0.12);
    style.PointSize = std::max(1.0, glyphPixels * (asPoints ? 1.0 : 0.5));
    vtkNew<vtkPoints> points;
    vtkSmartPointer<vtkUnsignedCharArray> colors = newColors();
    points->Allocate(static_cast<vtkIdType>(drawn));
    // Four values for each point, as the colours are RGBA.
    colors->Allocate(static_cast<vtkIdType>(4 * drawn));
    for (size_t i = 0; i < viewport.size(); ++i)
    {
      // Skips the points of the other pass. The index i still counts all points, so the lists can
      // be read with it directly.
      if (outlined[i] != (outline == 1))
      {
        continue;
      }
      // XY pixel (i, j) has its centre at viewport (i + 0.5, j + 0.5).
      const double shift = d->Is2D() ? 0.5 : 0.0;
      points->InsertNextPoint(viewport[i][0] + shift, viewport[i][1] + shift, 0.0);
      double rgb[3];
      d->PointColor(d->DrawnIndices[i], rgb);
      // The scale fades points projected from beyond the slice: a display opacity of 0.8 with a
      // scale of 0.5 gives 0.4.
      insertColor(colors, rgb, display->GetOpacity() * opacityScale[i]);
    }
    d->Layer->SetGlyphs2D(d->LayerKey, outline, style, points, colors);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::vtkInternal::RemoveGlyphs2D()
{
  if (this->Layer)
  {
    // Both groups have to be withdrawn, the plain one (0) and the outlined one (1), as
    // FillGlyphs2D hands them to the layer separately.
    this->Layer->SetGlyphs2D(this->LayerKey, 0, ViewLayer::GlyphStyle(), nullptr, nullptr);
    this->Layer->SetGlyphs2D(this->LayerKey, 1, ViewLayer::GlyphStyle(), nullptr, nullptr);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::UpdateLabels(double glyphPixels)
{
  vtkInternal* d = this->Internal;
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  vtkKSDLMarkupsDisplayNode* display = d->DisplayNode;
  // Distance from the centre of the glyph to the label: half of the glyph and a gap of two pixels,
  // so 8 pixels for a 12 pixel glyph.
  const double offset = 0.5 * glyphPixels + 2.0;
  // The text scale is a percentage of the view's height: 3 in a view 800 pixels high gives a font
  // size of 24. Very small views still get 6.
  const int fontSize = std::max(6, static_cast<int>(std::round(display->GetTextScale() * 0.01 * d->ViewHeight())));
  // The anchor of a label (viewport pixels): \a dx, \a dy pixels from
  // drawn point \a i (XY pixel (i, j) of a slice view has its centre at
  // viewport (i + 0.5, j + 0.5)).
  const double shift = d->Is2D() ? 0.5 : 0.0;
  auto anchor = [&](size_t i, double dx, double dy) {
    return vtkVector2d(d->DrawnViewport[i][0] + shift + dx, d->DrawnViewport[i][1] + shift + dy);
  };

  // Control point labels, then the properties label.
  std::vector<std::string> texts;
  std::vector<vtkVector2d> positions;
  if (display->GetPointLabelsVisibility())
  {
    for (size_t i = 0; i < d->DrawnViewport.size(); ++i)
    {
      std::string label = node->GetNthControlPointLabel(d->DrawnIndices[i]);
      // Points without a label are skipped in both lists, so texts and positions stay parallel.
      if (label.empty())
      {
        continue;
      }
      texts.push_back(std::move(label));
      positions.push_back(anchor(i, offset, offset));
    }
  }
  // Properties label: the name and the measurements, by the first point drawn.
  d->PropertiesText.clear();
  if (display->GetPropertiesLabelVisibility() && !d->DrawnViewport.empty())
  {
    std::string text = node->GetName() ? node->GetName() : "";
    const std::string measurements = node->GetPropertiesLabelText();
    if (!measurements.empty())
    {
      // The line break is put in just when a name comes before the measurements; measurements
      // alone start on the first line.
      text += text.empty() ? measurements : "\n" + measurements;
    }
    if (!text.empty())
    {
      d->PropertiesText = text;
      texts.push_back(text);
      // The anchor is the lower edge of the text, so the label is moved down by the font size as
      // well: with an offset of 8 and a font size of 24 it sits 32 pixels below the point's
      // centre.
      positions.push_back(anchor(0, offset, -offset - fontSize));
    }
  }
  if (texts.empty())
  {
    // Labels not drawn keep no text.
    d->SetLabels(texts, positions, 72);
    return;
  }
  LabelSet& labels = d->MakeLabels();
  double color[3];
  display->GetSelectedColor(color);
  vtkTextProperty* style = display->GetTextProperty();
  const double opacity = display->GetOpacity();
  // This runs with each camera change, and copying the style and setting it again would mark the
  // text property as modified each time. The source is compared by pointer and by modification
  // time, which catches both another style and an edit of the same one.
  if (d->LabelStyleSource != style || (style && style->GetMTime() != d->LabelStyleTime) ||
      d->LabelFontSize != fontSize || d->LabelOpacity != opacity || d->LabelColor[0] != color[0] ||
      d->LabelColor[1] != color[1] || d->LabelColor[2] != color[2])
  {
    d->LabelStyleSource = style;
    d->LabelStyleTime = style ? style->GetMTime() : 0;
    d->LabelFontSize = fontSize;
    d->LabelOpacity = opacity;
    std::copy(color, color + 3, d->LabelColor);
    vtkTextProperty* text = labels.GetTextProperty();
    if (style)
    {
      // The copy comes first because it overwrites the whole property; size, colour, opacity and
      // justification set before it would be lost.
      text->ShallowCopy(style);
    }
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->SetOpacity(opacity);
    // The positions computed above are the lower left corners of the texts, which holds just with
    // these two justifications.
    text->SetJustificationToLeft();
    text->SetVerticalJustificationToBottom();
  }
  // Texts are rendered at the window's resolution, as VTK's text mappers do.
  vtkWindow* window = d->Renderer ? d->Renderer->GetVTKWindow() : nullptr;
  // Positions are handed over with each call, even if the style is unchanged, because they follow
  // the camera. Without a window the resolution falls back to 72.
  d->SetLabels(texts, positions, window ? window->GetDPI() : 72);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::GetDrawnLabels(std::vector<std::string>& texts, std::vector<vtkVector2d>& displayPositions)
{
  vtkInternal* d = this->Internal;
  // Brings the positions up to date with a camera that has moved since the last drawing; in a
  // slice view it returns at once.
  this->UpdateViewDependent();
  texts.clear();
  displayPositions.clear();
  if (!d->LabelTexts || !d->LabelsShown)
  {
    return;
  }
  const vtkVector2d origin = d->ViewportOrigin();
  LabelSet* labels = d->LabelTexts.get();
  for (int i = 0; i < labels->GetNumberOfLabels(); ++i)
  {
    texts.push_back(labels->GetLabelText(i));
    const vtkVector2d p = labels->GetLabelPosition(i);
    // Stored positions are relative to the viewport. In a viewport that starts at x = 400 of the
    // window, a label at 30 is reported at 430.
    displayPositions.emplace_back(p[0] + origin[0], p[1] + origin[1]);
  }
}

//----------------------------------------------------------------------------
vtkTextProperty* vtkTarnelMarkupsWidget::GetLabelTextProperty()
{
  vtkInternal* d = this->Internal;
  // Null until a label has been drawn for the first time, since UpdateLabels makes the label set
  // on demand.
  return d->LabelTexts ? d->LabelTexts->GetTextProperty() : nullptr;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::UpdateHandles()
{
  vtkInternal* d = this->Internal;
  // Most lists never show handles: their interaction widget (its handle
  // geometry, its props) is made the first time the display asks for
  // handles where the markup offers them, or when it is asked for.
  vtkKSDLMarkupsDisplayNode* display = d->DisplayNode;
  // Once the interaction widget exists it is updated whatever the display says, so that it also
  // learns when handles are switched off.
  if (!d->InteractionWidget && !(d->Renderer && this->OffersHandles() && display && display->GetHandlesInteractive()))
  {
    return;
  }
  this->GetInteractionWidget()->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsWidget::vtkInternal::DrawControlPoints2D(double glyphPixels)
{
  vtkKSDLMarkupsDisplayNode* display = this->DisplayNode;
  const double tolerance = this->SliceTolerance;
  const bool projection = display->GetSliceProjection();
  const bool outlinedBehind = display->GetSliceProjectionOutlinedBehindSlicePlane();
  // Emptied here and refilled with just the points that are drawn, so positions in these lists can
  // differ from those in PointIndices.
  this->DrawnIndices.clear();
  this->DrawnViewport.clear();
  std::vector<bool> outlined;
  std::vector<double> opacity;
  bool pointInSlice = false;
  for (size_t i = 0; i < this->PointWorld.size(); ++i)
  {
    const vtkVector3d xy = this->WorldToXY(this->PointWorld[i].GetData());
    // The third coordinate is the distance to the slice, with a sign for the side. With a
    // tolerance of 0.5, a point at 0.3 or -0.3 is in the slice and one at -4 is not.
    const bool inSlice = std::fabs(xy[2]) <= tolerance;
    pointInSlice = pointInSlice || inSlice;
    if (!inSlice && !projection)
    {
      continue;
    }
    this->DrawnIndices.push_back(this->PointIndices[i]);
    this->DrawnViewport.emplace_back(xy[0], xy[1]);
    // With projection on, a point at -4 is outlined if the display asks for it, while one at 4
    // keeps its normal look; both are drawn at the projection opacity.
    outlined.push_back(!inSlice && outlinedBehind && xy[2] < 0.0);
    opacity.push_back(inSlice ? 1.0 : display->GetSliceProjectionOpacity());
  }
  this->DrawnRadius = std::max(PickTolerance, 0.5 * glyphPixels);
  // Called after the drawn lists are complete, because the glyph colours are looked up through
  // DrawnIndices.
  this->External->FillGlyphs2D(this->DrawnViewport, outlined, opacity, glyphPixels);
  // Points that are merely projected do not count, which UpdateView2D relies on when it decides
  // whether to offer handles.
  return pointInSlice;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::vtkInternal::ProjectLines2D(const double lineColor[3], ProjectedLines2D& projected)
{
  vtkKSDLMarkupsDisplayNode* display = this->DisplayNode;
  vtkNew<vtkPoints> linePoints;
  vtkNew<vtkCellArray> lineCells;
  vtkSmartPointer<vtkUnsignedCharArray> lineColors = newColors();
  const double fadeStart = std::max(display->GetLineColorFadingStart(), this->SliceTolerance);
  // Keeps the range in order whatever the display holds: a start of 2 with an end of 1 becomes 2
  // to 2. The start is not below the slice tolerance either, so lines within it are not faded.
  const double fadeEnd = std::max(display->GetLineColorFadingEnd(), fadeStart);
  const bool markCrossings = display->GetLineSliceIntersectionPointVisibility();
  for (const Polyline& line : this->LineWorld)
  {
    std::vector<vtkVector3d> vertices;
    for (const vtkVector3d& p : line.Points)
    {
      // The whole line is projected before anything is drawn, as both the crossings and the fading
      // look at neighbouring vertices.
      vertices.push_back(this->WorldToXY(p.GetData()));
    }
    // Each segment that goes from one side of the slice to the other (or
    // ends on it coming from one side) crosses it once.
    const size_t segments = vertices.size() < 2 ? 0 : vertices.size() - (line.Closed && vertices.size() > 2 ? 0 : 1);
    // An open line of 4 vertices has 3 segments and a closed one 4, the last leading back to
    // vertex 0 through the modulo. A closed line of 2 vertices counts as one segment, since the
    // way back would mark the same crossing twice.
    for (size_t k = 0; markCrossings && k < segments; ++k)
    {
      const vtkVector3d& a = vertices[k];
      const vtkVector3d& b = vertices[(k + 1) % vertices.size()];
      // Distance 0 belongs to the positive side, so a vertex exactly on the slice is not counted
      // twice: for distances -1, 0, 1 the first segment crosses and the second does not.
      if (!((a[2] < 0.0 && b[2] >= 0.0) || (a[2] >= 0.0 && b[2] < 0.0)))
      {
        continue;
      }
      // Fraction of the way from a to b at which the distance is 0: from -1 to 3 it is -1 / -4 =
      // 0.25. The test above makes sure that the two distances differ, so the divisor is not 0.
      const double t = a[2] / (a[2] - b[2]);
      projected.Crossings->InsertNextPoint(a[0] + t * (b[0] - a[0]) + 0.5, a[1] + t * (b[1] - a[1]) + 0.5, 0.0);
      insertColor(projected.CrossingColors, lineColor, display->GetOpacity());
    }
    // Runs of vertices that are not completely faded are drawn.
    const size_t count = vertices.size();
    // A closed line passes its first vertex again at the end, so 4 vertices give 5 steps and the
    // closing segment is drawn.
    const size_t total = count + (line.Closed && count > 2 ? 1 : 0);
    std::vector<vtkVector3d> run;
    std::vector<double> runAlpha;
    auto flush = [&]() {
      // A single vertex makes no segment, so such a run is dropped without leaving points or
      // colours behind.
      if (run.size() >= 2)
      {
        // The runs are kept without the half pixel shift used for drawing; DrawDirectionMarkers2D
        // adds the shift itself to the markers placed on them.
        projected.Runs.push_back(run);
        projected.RunAlpha.push_back(runAlpha);
        // All runs of all lines share one point array, so the cell's point numbers start from the
        // points already in it.
        const vtkIdType first = linePoints->GetNumberOfPoints();
        lineCells->InsertNextCell(static_cast<vtkIdType>(run.size()));
        for (size_t k = 0; k < run.size(); ++k)
        {
          linePoints->InsertNextPoint(run[k][0] + 0.5, run[k][1] + 0.5, 0.0);
          lineCells->InsertCellPoint(first + static_cast<vtkIdType>(k));
          insertColor(lineColors, lineColor, display->GetOpacity() * runAlpha[k]);
        }
      }
      run.clear();
      runAlpha.clear();
    };
    for (size_t k = 0; k < total; ++k)
    {
      const vtkVector3d& v = vertices[k % count];
      const double alpha = fading(v[2], fadeStart, fadeEnd);
      const double nextAlpha = k + 1 < total ? fading(vertices[(k + 1) % count][2], fadeStart, fadeEnd) : 0.0;
      const double previousAlpha = k > 0 ? fading(vertices[(k - 1) % count][2], fadeStart, fadeEnd) : 0.0;
      // A faded vertex is kept if a neighbour is visible, so that the line fades out instead of
      // ending at its last visible vertex. With alphas 0, 0, 1, 0, 0 the run holds the three in
      // the middle. Beyond the ends of the line the neighbour counts as 0.
      if (alpha > 0.0 || nextAlpha > 0.0 || previousAlpha > 0.0)
      {
        run.push_back(v);
        runAlpha.push_back(alpha);
      }
      else
      {
        flush();
      }
    }
    // Ends the run still open at the last vertex, so that it is not joined to the next line.
    flush();
  }
  SetDrawn(this->Lines, linePoints, lineCells, nullptr, lineColors);
}

//----------------------------------------------------------------------------
double vtkTarnelMarkupsWidget::vtkInternal::ShowLines2D(double glyphPixels)
{
  vtkKSDLMarkupsDisplayNode* display = this->DisplayNode;
  double lineWidth = display->GetCurveLineSizeMode() == vtkKSDLMarkupsDisplayNode::UseLineDiameter
                       ? display->GetLineDiameter() / this->SlicePixelSize
                       : display->GetLineThickness() * glyphPixels;
  // A 2 mm diameter at 0.5 mm per pixel gives 4 pixels. The upper limit is 50 here, lower than the
  // 200 of the 3D views.
  lineWidth = std::max(1.0, std::min(50.0, lineWidth));
  // Kept for uses outside this drawing pass, whether or not a line is shown.
  this->LineWidth2D = lineWidth;
  if (CellCount(this->Lines) > 0)
  {
    LinePipeline2D& lines = this->Make(this->Lines2D, SlotLines2D, this->Lines);
    lines.Actor->GetProperty()->SetLineWidth(static_cast<float>(lineWidth));
    lines.Actor->VisibilityOn();
  }
  else
  {
    this->Hide(SlotLines2D);
  }
  return lineWidth;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::vtkInternal::DrawDirectionMarkers2D(const ProjectedLines2D& projected, double lineWidth,
  const double lineColor[3])
{
  vtkKSDLMarkupsDisplayNode* display = this->DisplayNode;
  Clear(this->Markers);
  this->MarkerCenters.clear();
  this->MarkerDirections.clear();
  if (this->External->ShowsDirectionMarkers())
  {
    const double height = std::max(MinimumDirectionMarkerPixels, display->GetLineDirectionMarkerScale() * lineWidth);
    // A spacing scale below 1 counts as 1, so the markers are at least one marker height apart.
    const double spacing = std::max(1.0, display->GetLineDirectionMarkerSpacingScale()) * height;
    const bool forward = display->GetLineDirectionMarkerForward();
    vtkNew<vtkPoints> markerPoints;
    vtkNew<vtkCellArray> markerPolys;
    vtkSmartPointer<vtkUnsignedCharArray> markerColors = newColors();
    for (size_t r = 0; r < projected.Runs.size(); ++r)
    {
      std::vector<vtkVector3d> flat;
      for (const vtkVector3d& v : projected.Runs[r])
      {
        // The distance to the slice is dropped so that the spacing is measured along the line as
        // drawn; a steep segment would otherwise get its markers crowded together.
        flat.emplace_back(v[0], v[1], 0.0);
      }
      const std::vector<double>& alpha = projected.RunAlpha[r];
      // The runs are passed as open lines: the run of a closed line already repeats the first
      // vertex where the closing segment is drawn.
      placeDirectionMarkers(flat, false, spacing,
        [&](const vtkVector3d& center, const vtkVector3d& direction, size_t k, double t) {
          // The marker is as faded as the line at its place: a quarter of the way from alpha 1 to
          // alpha 0 gives 0.75. As k numbers a segment, k + 1 is still within the run.
          const double a = alpha[k] * (1.0 - t) + alpha[k + 1] * t;
          if (a <= 0.0)
          {
            return;
          }
          const vtkVector3d pointing = forward ? direction : direction * -1.0;
          // Centres are recorded without the half pixel shift, and just for markers that are
          // drawn, so both lists match the arrow heads one for one.
          this->MarkerCenters.push_back(center);
          this->MarkerDirections.push_back(pointing);
          const vtkVector3d shifted(center[0] + 0.5, center[1] + 0.5, 0.0);
          appendArrowHead(markerPoints, markerPolys, markerColors, shifted, pointing, height, true, lineColor,
            display->GetOpacity() * a);
        });
    }
    SetDrawn(this->Markers, markerPoints, nullptr, markerPolys, markerColors);
  }
  if (CellCount(this->Markers) > 0)
  {
    this->Make(this->Markers2D, SlotMarkers2D, this->Markers).Actor->VisibilityOn();
  }
  else
  {
    this->Hide(SlotMarkers2D);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::vtkInternal::DrawCrossings2D(const ProjectedLines2D& projected, double glyphPixels,
  double lineWidth)
{
  if (projected.Crossings->GetNumberOfPoints() > 0)
  {
    GlyphPipeline2D& marks = this->MakeGlyphs2D(this->Crossings2D, SlotCrossings2D);
    marks.Input->Initialize();
    // Points and colours were filled together in ProjectLines2D and stay empty there when the
    // display does not show crossings, so no separate test of the setting is needed.
    marks.Input->SetPoints(projected.Crossings);
    marks.Input->GetPointData()->SetScalars(projected.CrossingColors);
    // Half a control point's glyph, never thinner than the line.
    marks.Glypher->SetScaleFactor(std::max(0.5 * glyphPixels, lineWidth + 2.0));
    marks.Actor->VisibilityOn();
  }
  else if (this->Crossings2D)
  {
    this->Crossings2D->Input->Initialize();
    this->Crossings2D->Actor->VisibilityOff();
  }
}

//----------------------------------------------------------------------------
bool vtkTarnelMarkupsWidget::vtkInternal::DrawSliceCut2D(double lineWidth, const double lineColor[3])
{
  vtkKSDLMarkupsDisplayNode* display = this->DisplayNode;
  std::vector<Polyline> cut;
  bool filled = false;
  // The slice is given as an origin and a normal in world coordinates. The markup returns the
  // curves of its cut and says whether they enclose an area; if it adds nothing, there is neither
  // outline nor fill.
  this->External->BuildSliceCut(this->SliceOrigin, this->SliceNormal, cut, filled);
  vtkNew<vtkPoints> cutPoints;
  vtkNew<vtkCellArray> cutLines;
  vtkNew<vtkCellArray> cutPolys;
  vtkSmartPointer<vtkUnsignedCharArray> outlineColors = newColors();
  vtkSmartPointer<vtkUnsignedCharArray> fillColors = newColors();
  vtkNew<vtkPoints> fillPoints;
  for (const Polyline& line : cut)
  {
    std::vector<vtkVector3d> vertices;
    for (const vtkVector3d& p : line.Points)
    {
      const vtkVector3d xy = this->WorldToXY(p.GetData());
      // Flattened onto the slice, as the cut lies in it up to rounding, and moved to the centre of
      // the pixel.
      vertices.emplace_back(xy[0] + 0.5, xy[1] + 0.5, 0.0);
    }
    const vtkIdType before = cutPoints->GetNumberOfPoints();
    appendPolyline(cutPoints, cutLines, vertices, line.Closed);
    // Colours follow the points appended for this curve, whose number may differ from that of its
    // vertices.
    for (vtkIdType i = before; i < cutPoints->GetNumberOfPoints(); ++i)
    {
      insertColor(outlineColors, lineColor, display->GetOpacity() * display->GetOutlineOpacity());
    }
    if (filled && line.Closed && vertices.size() >= 3)
    {
      // The cut of a convex surface is convex: a fan of triangles fills it.
      const vtkIdType first = fillPoints->GetNumberOfPoints();
      // The fill has points of its own because its colours carry another opacity than the
      // outline's at the same places.
      for (const vtkVector3d& v : vertices)
      {
        fillPoints->InsertNextPoint(v.GetData());
        insertColor(fillColors, lineColor, display->GetOpacity() * display->GetFillOpacity());
      }
      // A cut of 5 vertices gives the triangles 0 1 2, 0 2 3 and 0 3 4, all counted from the first
      // fill point of this curve.
      for (size_t k = 1; k + 1 < vertices.size(); ++k)
      {
        const vtkIdType triangle[3] = { first, first + static_cast<vtkIdType>(k),
          first + static_cast<vtkIdType>(k + 1) };
        cutPolys->InsertNextCell(3, triangle);
      }
    }
  }
  SetDrawn(this->Outline, cutPoints, cutLines, nullptr, outlineColors);
  // The geometry is stored before the setting is looked at, so a hidden outline is still available
  // as data.
  if (display->GetOutlineVisibility() && cutLines->GetNumberOfCells() > 0)
  {
    LinePipeline2D& outline = this->Make(this->Outline2D, SlotOutline2D, this->Outline);
    outline.Actor->GetProperty()->SetLineWidth(static_cast<float>(std::max(1.0, lineWidth)));
    outline.Actor->VisibilityOn();
  }
  else
  {
    this->Hide(SlotOutline2D);
  }
  SetDrawn(this->Fill, fillPoints, nullptr, cutPolys, fillColors);
  if (display->GetFillVisibility() && cutPolys->GetNumberOfCells() > 0)
  {
    this->Make(this->Fill2D, SlotFill2D, this->Fill).Actor->VisibilityOn();
  }
  else
  {
    this->Hide(SlotFill2D);
  }
  // Counts the curves and not what is shown: a markup with fill and outline switched off still
  // cuts the slice and keeps its handles.
  return cutLines->GetNumberOfCells() > 0;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::UpdateView2D()
{
  vtkInternal* d = this->Internal;
  for (vtkInternal::Slot slot :
    { vtkInternal::SlotGlyphs3D, vtkInternal::SlotLines3D, vtkInternal::SlotFill3D, vtkInternal::SlotOutline3D,
      vtkInternal::SlotOccludedGlyphs, vtkInternal::SlotOccludedLines2D, vtkInternal::SlotMarkers3D })
  {
    d->Hide(slot);
  }
  // A 3 mm glyph at 0.5 mm per pixel is 6 pixels wide; below MinimumGlyphPixels that minimum is
  // used, and the sizes derived from it follow.
  const double glyphPixels = std::max(MinimumGlyphPixels, this->GetGlyphDiameterWorld() / d->SlicePixelSize);
  const bool pointInSlice = d->DrawControlPoints2D(glyphPixels);
  double lineColor[3];
  d->LineColor(lineColor);
  vtkInternal::ProjectedLines2D projected;
  // Goes before the three steps that depend on it: ShowLines2D reads the cells it stores in Lines,
  // and the markers and crossings are drawn from the runs and points it collects.
  d->ProjectLines2D(lineColor, projected);
  const double lineWidth = d->ShowLines2D(glyphPixels);
  d->DrawDirectionMarkers2D(projected, lineWidth, lineColor);
  d->DrawCrossings2D(projected, glyphPixels, lineWidth);
  const bool cutsSlice = d->DrawSliceCut2D(lineWidth, lineColor);

  // Lines in viewport coordinates for picking.
  d->LineViewport.clear();
  // Marks the emptied list as one to be projected again, so that it is not taken for a markup
  // without lines.
  d->LineViewportValid = false;

  // A markup that neither cuts the slice nor has a point in it offers no
  // handles there: they would move it from a place where it is not seen.
  d->HandlesOffered = pointInSlice || cutsSlice;
  this->UpdateHandles();
  // Runs after DrawControlPoints2D, since the labels are placed by the points drawn in this slice;
  // points left out there get no label.
  this->UpdateLabels(glyphPixels);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::GetDrawnControlPoints(std::vector<int>& indices,
  std::vector<vtkVector2d>& displayPositions)
{
  vtkInternal* d = this->Internal;
  // Done before the lists are copied, so that the positions belong to the present camera and view
  // size.
  this->UpdateViewDependent();
  // These are numbers of control points in the node, in the same order as the positions; hidden
  // points are missing, as are points left out of a slice.
  indices = d->DrawnIndices;
  displayPositions.clear();
  const vtkVector2d origin = d->ViewportOrigin();
  for (const vtkVector2d& v : d->DrawnViewport)
  {
    displayPositions.emplace_back(v[0] + origin[0], v[1] + origin[1]);
  }
}
