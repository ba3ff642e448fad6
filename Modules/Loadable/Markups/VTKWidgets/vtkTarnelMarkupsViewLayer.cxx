// The shared drawing of the markups widgets of one view (see
// vtkTarnelMarkupsViewLayer_p.h).
#include "vtkTarnelMarkupsViewLayer_p.h"

#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkPointData.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vtkTarnelMarkupsDrawing
{
namespace
{
/// The layer of each renderer with widgets drawing in it (never destroyed:
/// widgets may outlive the library's static objects at exit).
std::map<vtkRenderer*, std::weak_ptr<ViewLayer>>& layers()
{
  // The map holds weak pointers, so it keeps no layer alive; the widgets do that through the
  // shared pointers they get from ViewLayer::Of.
  static auto* all = new std::map<vtkRenderer*, std::weak_ptr<ViewLayer>>;
  return *all;
}

/// Widest and highest label texture (pixels).
constexpr int AtlasWidth = 2048;
// A further page is started when the rows would pass this height. Text wider or higher than these
// limits is left out by PackLabels.
constexpr int MaximumAtlasHeight = 8192;

long long thousandths(double value)
{
  return static_cast<long long>(std::llround(value * 1000.0));
}

/// Whether any colour is not opaque.
bool translucent(vtkUnsignedCharArray* colors)
{
  // No colours means opaque, as gather fills missing colours with opaque white.
  const vtkIdType count = colors ? colors->GetNumberOfTuples() : 0;
  for (vtkIdType i = 0; i < count; ++i)
  {
    if (colors->GetTypedComponent(i, 3) != 255)
    {
      return true;
    }
  }
  return false;
}

/// Appends the positions and colours of \a parts (in their order) to
/// \a points and \a colors.
template <typename TParts>
void gather(const TParts& parts, vtkPoints* points, vtkUnsignedCharArray* colors)
{
  // Counts first and then writes by index, so both arrays are sized once. Positions must not be
  // null, which SetSpheres3D ensures by storing a part only when it has points.
  vtkIdType total = 0;
  for (const auto& entry : parts)
  {
    total += entry.second.Positions->GetNumberOfPoints();
  }
  points->SetNumberOfPoints(total);
  colors->SetNumberOfTuples(total);
  vtkIdType next = 0;
  for (const auto& entry : parts)
  {
    vtkPoints* from = entry.second.Positions;
    vtkUnsignedCharArray* fromColors = entry.second.Colors;
    for (vtkIdType i = 0; i < from->GetNumberOfPoints(); ++i, ++next)
    {
      points->SetPoint(next, from->GetPoint(i));
      unsigned char c[4] = { 255, 255, 255, 255 };
      // The colour array may be missing or shorter than the points; the points beyond its end keep
      // the opaque white set above.
      if (fromColors && i < fromColors->GetNumberOfTuples())
      {
        fromColors->GetTypedTuple(i, c);
      }
      colors->SetTypedTuple(next, c);
    }
  }
}

/// The positions and colours of \a parts of copied glyphs, in their order.
template <typename TParts>
void gatherFlat(const TParts& parts, vtkPoints* points, vtkUnsignedCharArray* colors)
{
  // Expects three coordinates and four colour bytes for each point and does not check the two
  // lengths against each other; SetGlyphs2D sizes both from the same count.
  vtkIdType total = 0;
  for (const auto& entry : parts)
  {
    total += static_cast<vtkIdType>(entry.second.Positions.size() / 3);
  }
  points->SetNumberOfPoints(total);
  colors->SetNumberOfTuples(total);
  vtkIdType next = 0;
  for (const auto& entry : parts)
  {
    const size_t count = entry.second.Positions.size() / 3;
    for (size_t i = 0; i < count; ++i, ++next)
    {
      points->SetPoint(next, &entry.second.Positions[3 * i]);
      colors->SetTypedTuple(next, &entry.second.Colors[4 * i]);
    }
  }
}
} // namespace

//----------------------------------------------------------------------------
std::shared_ptr<ViewLayer> ViewLayer::Of(vtkRenderer* renderer)
{
  if (!renderer)
  {
    return nullptr;
  }
  // Indexing creates an empty entry for a renderer not met before, and lock then gives null, so a
  // first call and a call after the last owner let go both build a new layer.
  std::weak_ptr<ViewLayer>& entry = layers()[renderer];
  std::shared_ptr<ViewLayer> layer = entry.lock();
  // A layer left from a renderer deleted at the same address is not this
  // renderer's.
  if (!layer || layer->Renderer != renderer)
  {
    layer.reset(new ViewLayer(renderer));
    // Only a weak reference is kept here. The caller must hold on to the returned pointer, or the
    // layer is destroyed and its props leave the renderer.
    entry = layer;
  }
  return layer;
}

//----------------------------------------------------------------------------
std::uint64_t ViewLayer::NewOwnerKey()
{
  // Keys start at 1 and are not reused, so the parts of a removed owner can't be mistaken for
  // those of a later one.
  static std::uint64_t next = 0;
  return ++next;
}

std::uint64_t ViewLayer::NewTextSerial()
{
  // Serials start at 1, which leaves 0 free to mean no serial: PackLabels does not look for
  // earlier pixels of a place with serial 0.
  static std::uint64_t next = 0;
  return ++next;
}

//----------------------------------------------------------------------------
ViewLayer::ViewLayer(vtkRenderer* renderer)
  : Key(renderer)
  , Renderer(renderer)
{
  // The callback gets a plain pointer to the layer, so the destructor has to remove the observer
  // while the renderer still exists.
  this->RenderCallback->SetClientData(this);
  this->RenderCallback->SetCallback(&ViewLayer::OnRenderStart);
  // After the observers that bring the widgets up to date before a render
  // (the displayable managers'), which have the default priority.
  this->RenderTag = renderer->AddObserver(vtkCommand::StartEvent, this->RenderCallback, -1.0f);
}

//----------------------------------------------------------------------------
ViewLayer::~ViewLayer()
{
  vtkRenderer* renderer = this->Renderer;
  auto& all = layers();
  // The entry is looked up by Key, since Renderer may be null by now. It is erased only if
  // expired: a newer layer for a renderer at the same address may have taken it over, and that one
  // must stay registered.
  auto entry = all.find(this->Key);
  if (entry != all.end() && entry->second.expired())
  {
    all.erase(entry);
  }
  if (renderer)
  {
    renderer->RemoveObserver(this->RenderTag);
    for (vtkProp* prop : this->Added)
    {
      renderer->RemoveViewProp(prop);
    }
  }
}

//----------------------------------------------------------------------------
void ViewLayer::OnRenderStart(vtkObject*, unsigned long, void* clientData, void*)
{
  static_cast<ViewLayer*>(clientData)->Update();
}

//----------------------------------------------------------------------------
ViewLayer::StyleKey ViewLayer::KeyOf(const GlyphStyle& style)
{
  // Every style field that the batch's pipeline is set up with must be part of this key, otherwise
  // widgets with different looks would fall into one batch and be drawn in the style of the first.
  return StyleKey(style.Shape, style.Filled, thousandths(style.Scale), thousandths(style.LineWidth),
    thousandths(style.PointSize));
}

//----------------------------------------------------------------------------
void ViewLayer::AddProp(vtkProp* prop)
{
  // Raise is what puts the prop into the renderer, and it finds props through GetProps. The batch
  // or page owning the prop must therefore already be stored in its container, with its actor
  // made, before this is called.
  this->Added.push_back(prop);
  this->Raise();
}

//----------------------------------------------------------------------------
void ViewLayer::RemoveProp(vtkProp* prop)
{
  // Must run before the owning batch or page is erased, as the prop is still used here.
  auto it = std::find(this->Added.begin(), this->Added.end(), prop);
  if (it != this->Added.end())
  {
    this->Added.erase(it);
  }
  if (this->Renderer)
  {
    this->Renderer->RemoveViewProp(prop);
  }
}

//----------------------------------------------------------------------------
std::vector<vtkProp*> ViewLayer::GetProps() const
{
  // The order of this list is the order in which Raise adds the props: flat glyphs, spheres, then
  // label pages.
  std::vector<vtkProp*> props;
  for (const auto& entry : this->Glyphs)
  {
    props.push_back(entry.second.Pipeline->Actor);
  }
  for (const auto& entry : this->Spheres)
  {
    props.push_back(entry.second->Actor);
  }
  for (const std::unique_ptr<LabelPage>& page : this->Pages)
  {
    props.push_back(page->Actor);
  }
  return props;
}

//----------------------------------------------------------------------------
void ViewLayer::Raise()
{
  vtkRenderer* renderer = this->Renderer;
  if (!renderer)
  {
    return;
  }
  // The glyphs, then the labels over them.
  for (vtkProp* prop : this->GetProps())
  {
    // Removing and adding again moves a prop to the end of the renderer's list. Doing so for all
    // of them in turn restores their order among themselves and puts them after the renderer's
    // other props.
    renderer->RemoveViewProp(prop);
    renderer->AddViewProp(prop);
  }
}

//----------------------------------------------------------------------------
void ViewLayer::SetGlyphs2D(std::uint64_t owner, int part, const GlyphStyle& style, vtkPoints* points,
  vtkUnsignedCharArray* colors)
{
  const PartKey key(owner, part);
  const bool drawn = points && points->GetNumberOfPoints() > 0;
  const StyleKey styleKey = KeyOf(style);
  // GlyphStyles records which batch holds each part. When the part is emptied or changes style it
  // first leaves its old batch; with an unchanged style it stays and is overwritten below.
  auto previous = this->GlyphStyles.find(key);
  if (previous != this->GlyphStyles.end() && (!drawn || previous->second != styleKey))
  {
    // The result is used without a test for the end: a key in GlyphStyles always has its batch in
    // Glyphs, because both are updated together in this method.
    auto batch = this->Glyphs.find(previous->second);
    batch->second.Parts.erase(key);
    batch->second.Dirty = true;
    // An empty batch goes together with its actor, so styles no longer in use leave no props
    // behind.
    if (batch->second.Parts.empty())
    {
      this->RemoveProp(batch->second.Pipeline->Actor);
      this->Glyphs.erase(batch);
    }
    this->GlyphStyles.erase(previous);
  }
  if (!drawn)
  {
    return;
  }
  auto batch = this->Glyphs.find(styleKey);
  if (batch == this->Glyphs.end())
  {
    // The pipeline is built and stored before AddProp, because GetProps reads the actor of every
    // batch in the map.
    batch = this->Glyphs.emplace(styleKey, GlyphBatch()).first;
    GlyphPipeline2D* pipeline = new GlyphPipeline2D(style.Shape, style.Filled);
    batch->second.Pipeline.reset(pipeline);
    pipeline->Glypher->SetScaleFactor(style.Scale);
    pipeline->Actor->GetProperty()->SetLineWidth(static_cast<float>(style.LineWidth));
    pipeline->Actor->GetProperty()->SetPointSize(static_cast<float>(style.PointSize));
    pipeline->Actor->VisibilityOn();
    this->AddProp(pipeline->Actor);
  }
  this->GlyphStyles[key] = styleKey;
  // (As gather reads them: a point without a colour is white.)
  FlatPoints& copied = batch->second.Parts[key];
  // The points are copied, so the caller may refill its own arrays afterwards. The copy is not
  // compared with the old one: each call with points marks the batch for rebuilding.
  const vtkIdType count = points->GetNumberOfPoints();
  copied.Positions.resize(3 * static_cast<size_t>(count));
  copied.Colors.assign(4 * static_cast<size_t>(count), 255);
  for (vtkIdType i = 0; i < count; ++i)
  {
    points->GetPoint(i, &copied.Positions[3 * static_cast<size_t>(i)]);
    if (colors && i < colors->GetNumberOfTuples())
    {
      colors->GetTypedTuple(i, &copied.Colors[4 * static_cast<size_t>(i)]);
    }
  }
  batch->second.Dirty = true;
}

//----------------------------------------------------------------------------
ViewLayer::SphereBatch::SphereBatch(double pointSize)
{
  this->Mapper->SetInputData(this->Data);
  this->Mapper->SetScalarModeToUsePointData();
  // The point colours are RGBA bytes and are used as they are, without a lookup table.
  this->Mapper->SetColorModeToDirectScalars();
  this->Mapper->ScalarVisibilityOn();
  this->Actor->GetProperty()->SetRenderPointsAsSpheres(true);
  this->Actor->GetProperty()->SetPointSize(static_cast<float>(pointSize));
  this->Actor->SetMapper(this->Mapper);
  this->Actor->PickableOff();
}

//----------------------------------------------------------------------------
void ViewLayer::SetSpheres3D(std::uint64_t owner, double pointSize, vtkPoints* points, vtkUnsignedCharArray* colors)
{
  const bool drawn = points && points->GetNumberOfPoints() > 0;
  // VTK draws an actor as a whole in either its opaque or its translucent pass. With translucency
  // in the key, one widget's faded points don't take the opaque points of others into the
  // translucent pass.
  const SphereKey sphereKey(thousandths(pointSize), translucent(colors));
  auto previous = this->SphereStyles.find(owner);
  if (previous != this->SphereStyles.end() && (!drawn || previous->second != sphereKey))
  {
    // As with the glyphs, an owner listed in SphereStyles always has its batch in Spheres, so the
    // search can't fail.
    auto batch = this->Spheres.find(previous->second);
    batch->second->Parts.erase(owner);
    batch->second->Dirty = true;
    if (batch->second->Parts.empty())
    {
      this->RemoveProp(batch->second->Actor);
      this->Spheres.erase(batch);
    }
    this->SphereStyles.erase(previous);
  }
  if (!drawn)
  {
    return;
  }
  auto batch = this->Spheres.find(sphereKey);
  if (batch == this->Spheres.end())
  {
    batch = this->Spheres.emplace(sphereKey, std::unique_ptr<SphereBatch>(new SphereBatch(pointSize))).first;
    this->AddProp(batch->second->Actor);
  }
  this->SphereStyles[owner] = sphereKey;
  Points& part = batch->second->Parts[owner];
  // Unlike the glyphs, spheres are not copied: the part refers to the caller's arrays, and
  // pointers are compared, not contents. A change is noticed only when it arrives in a new points
  // or colours object.
  if (part.Positions != points || part.Colors != colors)
  {
    // (The same points again, after a camera change, change nothing.)
    part = Points{ points, colors };
    batch->second->Dirty = true;
  }
}

//----------------------------------------------------------------------------
ViewLayer::LabelPage::LabelPage()
{
  // Starts as a single pixel so that the texture has a valid image before PackLabels gives the
  // page its real size.
  this->Atlas->SetExtent(0, 0, 0, 0, 0, 0);
  this->Atlas->AllocateScalars(VTK_UNSIGNED_CHAR, 4);
  this->Texture->SetInputData(this->Atlas);
  // Without interpolation each texture pixel is shown unblended, which keeps the text sharp and
  // stops neighbouring labels in the page from bleeding into each other.
  this->Texture->InterpolateOff();
  this->Texture->RepeatOff();
  this->TCoords->SetNumberOfComponents(2);
  this->Quads->SetPoints(this->Corners);
  this->Quads->GetPointData()->SetTCoords(this->TCoords);
  this->Mapper->SetInputData(this->Quads);
  this->Mapper->ScalarVisibilityOff();
  this->Actor->SetMapper(this->Mapper);
  this->Actor->SetTexture(this->Texture);
  this->Actor->PickableOff();
}

//----------------------------------------------------------------------------
void ViewLayer::SetLabels(std::uint64_t owner, LabelSource* labels, bool imagesChanged)
{
  auto it = this->Labels.find(owner);
  // No source and a source without labels are treated alike: the owner's entry goes, and the pages
  // are packed again without it at the next update.
  if (!labels || labels->GetNumberOfLabels() == 0)
  {
    if (it != this->Labels.end())
    {
      this->Labels.erase(it);
      this->LabelsPacked = false;
    }
    return;
  }
  if (it == this->Labels.end())
  {
    it = this->Labels.emplace(owner, LabelPart()).first;
    imagesChanged = true;
  }
  // Nothing is drawn here. The source is kept and asked for its renderings and positions when
  // Update runs.
  it->second.Source = labels;
  // Packing is needed only if images or their number changed. When labels merely move, the pages
  // stay as they are and only the quads are placed again, which is much cheaper.
  if (imagesChanged || static_cast<int>(it->second.Places.size()) != labels->GetNumberOfLabels())
  {
    this->LabelsPacked = false;
  }
  this->LabelsPlaced = false;
}

//----------------------------------------------------------------------------
void ViewLayer::Remove(std::uint64_t owner)
{
  // Clears part numbers 0 and 1, so an owner must use no others for its glyphs. Null points mean
  // removal, so the style and point size passed here have no effect.
  this->SetGlyphs2D(owner, 0, GlyphStyle(), nullptr, nullptr);
  this->SetGlyphs2D(owner, 1, GlyphStyle(), nullptr, nullptr);
  this->SetSpheres3D(owner, 1.0, nullptr, nullptr);
  this->SetLabels(owner, nullptr, true);
}

//----------------------------------------------------------------------------
void ViewLayer::UpdateGlyphs(GlyphBatch& batch)
{
  vtkNew<vtkPoints> points;
  vtkSmartPointer<vtkUnsignedCharArray> colors = newColors();
  gatherFlat(batch.Parts, points, colors);
  GlyphPipeline2D& pipeline = *batch.Pipeline;
  // Starts from an empty input, so nothing of the former points or colours remains when parts have
  // shrunk or gone.
  pipeline.Input->Initialize();
  pipeline.Input->SetPoints(points);
  pipeline.Input->GetPointData()->SetScalars(colors);
  batch.Dirty = false;
}

//----------------------------------------------------------------------------
void ViewLayer::UpdateSpheres(SphereBatch& batch)
{
  vtkNew<vtkPoints> points;
  vtkSmartPointer<vtkUnsignedCharArray> colors = newColors();
  gather(batch.Parts, points, colors);
  // A poly data mapper draws cells, not bare points, so each point needs a vertex cell of its own
  // to appear.
  vtkNew<vtkCellArray> vertices;
  const vtkIdType count = points->GetNumberOfPoints();
  vertices->AllocateExact(count, count);
  for (vtkIdType i = 0; i < count; ++i)
  {
    vertices->InsertNextCell(1, &i);
  }
  batch.Data->Initialize();
  batch.Data->SetPoints(points);
  batch.Data->SetVerts(vertices);
  batch.Data->GetPointData()->SetScalars(colors);
  batch.Dirty = false;
}

//----------------------------------------------------------------------------
template <typename TVisit>
void ViewLayer::ForEachPlacedLabel(TVisit visit) const
{
  for (const auto& entry : this->Labels)
  {
    const LabelPart& part = entry.second;
    for (size_t i = 0; i < part.Places.size(); ++i)
    {
      const LabelPlace& place = part.Places[i];
      // A negative page marks a label that PackLabels left out. For the others the rendering was
      // found when packing, which is why GetRendered is dereferenced without a test; the places
      // must be up to date when this runs.
      if (place.Page >= 0)
      {
        const int n = static_cast<int>(i);
        visit(place, *part.Source->GetRendered(n), part.Source->GetLabelPosition(n));
      }
    }
  }
}

//----------------------------------------------------------------------------
void ViewLayer::PackLabels()
{
  // Where each rendering is in the pages as they are: the sources let go of
  // the pixels the layer copied, which are copied again from there.
  std::unordered_map<std::uint64_t, LabelPlace> previous;
  // Has to be collected before Places is reassigned below. The serial identifies a rendering, so a
  // label is found again even if its index or its owner's place in the order has changed.
  for (const auto& entry : this->Labels)
  {
    for (const LabelPlace& place : entry.second.Places)
    {
      if (place.Page >= 0 && place.Serial != 0)
      {
        previous.emplace(place.Serial, place);
      }
    }
  }
  // (Held here, the pages' pixels stay while the pages are filled again.)
  std::vector<vtkSmartPointer<vtkDataArray>> previousPixels;
  std::vector<int> previousWidths;
  for (const std::unique_ptr<LabelPage>& page : this->Pages)
  {
    previousPixels.emplace_back(page->Atlas->GetPointData()->GetScalars());
    // The old width is needed as the row length of the old pixels, since Size is overwritten
    // further down.
    previousWidths.push_back(page->Size[0]);
  }

  // Row by row, page after page, in the order of the widgets and of their
  // labels.
  struct Filling
  {
    int X = 0;
    int Y = 0;
    int RowHeight = 0;
  };
  std::vector<Filling> pages(1);
  for (auto& entry : this->Labels)
  {
    LabelPart& part = entry.second;
    const int count = part.Source->GetNumberOfLabels();
    // Every label starts with the default place, and one that is skipped below keeps it, so Places
    // always has as many entries as the source has labels. SetLabels compares these counts.
    part.Places.assign(static_cast<size_t>(count), LabelPlace());
    for (int i = 0; i < count; ++i)
    {
      const RenderedText* text = part.Source->GetRendered(i);
      // Missing, empty or oversized renderings get no place; an oversized one would not fit even
      // on a page of its own.
      if (!text || text->Width == 0 || text->Height == 0 || text->Width > AtlasWidth ||
          text->Height > MaximumAtlasHeight)
      {
        continue;
      }
      Filling* page = &pages.back();
      // Starts a new row below the tallest label of the current one. With a label 1500 wide and 20
      // high in the first row, one 700 wide would reach 2200, beyond 2048, and goes to x = 0, y =
      // 20.
      if (page->X + text->Width > AtlasWidth)
      {
        page->X = 0;
        page->Y += page->RowHeight;
        page->RowHeight = 0;
      }
      // Tested after the row break, so it sees the final row: at y = 8180 a label 20 high would
      // end at 8200, beyond 8192, and opens a new page.
      if (page->Y + text->Height > MaximumAtlasHeight)
      {
        pages.emplace_back();
        page = &pages.back();
      }
      part.Places[static_cast<size_t>(i)] =
        LabelPlace{ static_cast<int>(pages.size()) - 1, page->X, page->Y, text->Serial };
      page->X += text->Width;
      page->RowHeight = std::max(page->RowHeight, text->Height);
    }
  }
  // The list of fillings always has one entry, even with no labels at all; in that case no page is
  // kept.
  const size_t used = this->Labels.empty() ? 0 : pages.size();
  while (this->Pages.size() > used)
  {
    // The actor leaves the renderer before the page that owns it is destroyed.
    this->RemoveProp(this->Pages.back()->Actor);
    this->Pages.pop_back();
  }
  while (this->Pages.size() < used)
  {
    this->Pages.emplace_back(new LabelPage);
    this->AddProp(this->Pages.back()->Actor);
  }
  for (size_t p = 0; p < used; ++p)
  {
    const Filling& filled = pages[p];
    LabelPage& page = *this->Pages[p];
    // After a row break some row may have used the full width; with a single row the page is only
    // as wide as its labels. The minimum of 1 keeps the extent valid when every label was skipped.
    const int width = filled.Y > 0 ? AtlasWidth : std::max(1, filled.X);
    const int height = std::max(1, filled.Y + filled.RowHeight);
    page.Atlas->SetExtent(0, width - 1, 0, height - 1, 0, 0);
    // vtkImageData reuses its scalar array only while nobody else refers to it. The references in
    // previousPixels make it allocate a new one, so the old pixels can still be read in the loop
    // below.
    page.Atlas->AllocateScalars(VTK_UNSIGNED_CHAR, 4);
    unsigned char* atlas = static_cast<unsigned char*>(page.Atlas->GetScalarPointer());
    // Zero is fully transparent, so space between labels, and a label whose pixels can't be had,
    // shows nothing.
    std::fill(atlas, atlas + static_cast<size_t>(width) * height * 4, 0);
    page.Size[0] = width;
    page.Size[1] = height;
  }
  // Each label's pixels: from where the pages had its rendering, else from
  // its source.
  for (auto& entry : this->Labels)
  {
    LabelPart& part = entry.second;
    for (size_t i = 0; i < part.Places.size(); ++i)
    {
      const LabelPlace& place = part.Places[i];
      if (place.Page < 0)
      {
        continue;
      }
      const int n = static_cast<int>(i);
      const RenderedText& text = *part.Source->GetRendered(n);
      LabelPage& page = *this->Pages[static_cast<size_t>(place.Page)];
      unsigned char* atlas = static_cast<unsigned char*>(page.Atlas->GetScalarPointer());
      const size_t rowBytes = static_cast<size_t>(text.Width) * 4;
      // Start of a label's row in the page, four bytes per pixel. At place (10, 20) in a page 2048
      // wide, row 3 begins at (23 * 2048 + 10) * 4 = 188456 bytes.
      auto target = [&](int row) { return atlas + (static_cast<size_t>(place.Y + row) * page.Size[0] + place.X) * 4; };
      // Known renderings come from the old pages because their source may have released its pixels
      // after an earlier packing. The same serial stands for the same size, so the text's width
      // and height also fit the old place.
      auto found = previous.find(place.Serial);
      if (found != previous.end())
      {
        const LabelPlace& from = found->second;
        const auto* source =
          static_cast<const unsigned char*>(previousPixels[static_cast<size_t>(from.Page)]->GetVoidPointer(0));
        const size_t sourceWidth = static_cast<size_t>(previousWidths[static_cast<size_t>(from.Page)]);
        for (int row = 0; row < text.Height; ++row)
        {
          const unsigned char* start = source + ((static_cast<size_t>(from.Y + row)) * sourceWidth + from.X) * 4;
          std::copy(start, start + rowBytes, target(row));
        }
        continue;
      }
      const std::vector<unsigned char>& pixels = part.Source->GetPixels(n);
      // Pixels of another size than the rendering states are not copied, which keeps the row
      // copies within the buffer; the label's area stays transparent.
      if (pixels.size() != rowBytes * static_cast<size_t>(text.Height))
      {
        continue;
      }
      for (int row = 0; row < text.Height; ++row)
      {
        const auto start = pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes);
        std::copy(start, start + static_cast<std::ptrdiff_t>(rowBytes), target(row));
      }
    }
  }
  // Only after all copies are made may the sources drop their pixels. From here on the pages serve
  // as the store for the next packing.
  for (auto& entry : this->Labels)
  {
    entry.second.Source->ReleasePixels();
  }
  for (size_t p = 0; p < used; ++p)
  {
    // Writing through the raw pointer does not change the image's modification time; without this
    // call the texture would go on showing the old pixels.
    this->Pages[p]->Atlas->Modified();
  }
  this->LabelsPacked = true;
  // Labels may have moved within the pages or to another page, so the texture coordinates must be
  // worked out again.
  this->LabelsPlaced = false;
}

//----------------------------------------------------------------------------
void ViewLayer::PlaceLabels()
{
  std::vector<vtkSmartPointer<vtkCellArray>> cells;
  for (const std::unique_ptr<LabelPage>& page : this->Pages)
  {
    // Every page is emptied first, also one that receives no label, so no quads from the last
    // placement remain.
    page->Corners->Initialize();
    page->TCoords->Initialize();
    page->TCoords->SetNumberOfComponents(2);
    cells.push_back(vtkSmartPointer<vtkCellArray>::New());
  }
  this->ForEachPlacedLabel([&](const LabelPlace& place, const RenderedText& text, const vtkVector2d& position) {
    LabelPage& page = *this->Pages[static_cast<size_t>(place.Page)];
    const double w = page.Size[0];
    const double h = page.Size[1];
    // Whole pixel positions make one texture pixel cover one screen pixel. A position of 100.6
    // becomes 101; with an offset of -3 and a width of 40 the quad runs from 98 to 138.
    const double x0 = std::round(position[0]) + text.Offset[0];
    const double y0 = std::round(position[1]) + text.Offset[1];
    const double x1 = x0 + text.Width;
    const double y1 = y0 + text.Height;
    // Texture coordinates are fractions of the page's actual size, not of the maximum: x = 512 in
    // a page 2048 wide gives 0.25.
    const double u0 = place.X / w;
    const double v0 = place.Y / h;
    const double u1 = (place.X + text.Width) / w;
    const double v1 = (place.Y + text.Height) / h;
    const vtkIdType first = page.Corners->GetNumberOfPoints();
    page.Corners->InsertNextPoint(x0, y0, 0.0);
    page.Corners->InsertNextPoint(x1, y0, 0.0);
    page.Corners->InsertNextPoint(x1, y1, 0.0);
    page.Corners->InsertNextPoint(x0, y1, 0.0);
    page.TCoords->InsertNextTuple2(u0, v0);
    page.TCoords->InsertNextTuple2(u1, v0);
    page.TCoords->InsertNextTuple2(u1, v1);
    page.TCoords->InsertNextTuple2(u0, v1);
    const vtkIdType quad[4] = { first, first + 1, first + 2, first + 3 };
    cells[static_cast<size_t>(place.Page)]->InsertNextCell(4, quad);
  });
  for (size_t p = 0; p < this->Pages.size(); ++p)
  {
    LabelPage& page = *this->Pages[p];
    // The cells are attached after all corners are in, and they index the corners of their own
    // page only, which is why first is read from that page.
    page.Quads->SetPolys(cells[p]);
    page.Corners->Modified();
    page.TCoords->Modified();
    page.Quads->Modified();
  }
  this->LabelsPlaced = true;
}

//----------------------------------------------------------------------------
void ViewLayer::Update()
{
  // Runs at the start of each render, so several changes to a batch between two renders cost one
  // rebuild. Batches not marked dirty are left alone.
  for (auto& entry : this->Glyphs)
  {
    if (entry.second.Dirty)
    {
      this->UpdateGlyphs(entry.second);
    }
  }
  for (auto& entry : this->Spheres)
  {
    if (entry.second->Dirty)
    {
      this->UpdateSpheres(*entry.second);
    }
  }
  // Packing must come before placing: it sets the page and position of each label that PlaceLabels
  // reads, and clears LabelsPlaced so that the placing always follows.
  if (!this->LabelsPacked)
  {
    this->PackLabels();
  }
  if (!this->LabelsPlaced)
  {
    this->PlaceLabels();
  }
}
} // namespace vtkTarnelMarkupsDrawing
