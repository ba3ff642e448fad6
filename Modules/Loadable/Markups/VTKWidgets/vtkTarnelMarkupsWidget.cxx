#include "vtkTarnelMarkupsWidget.h"

#include "vtkTarnelMarkupsDrawing.h"
#include "vtkTarnelMarkupsInteractionWidget.h"
#include "vtkTarnelMarkupsWidgetRepresentation.h"

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsNode.h>
#include <vtkKSDLSliceNode.h>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkGlyph3D.h>
#include <vtkGlyph3DMapper.h>
#include <vtkGlyphSource2D.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlatonicSolidSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTextProperty.h>
#include <vtkTextRenderer.h>
#include <vtkTexture.h>
#include <vtkTexturedActor2D.h>
#include <vtkUnsignedCharArray.h>
#include <vtkWeakPointer.h>
#include <vtkWindow.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

using namespace vtkTarnelMarkupsDrawing;

namespace
{
/// Smallest drawn glyph, in pixels.
constexpr double MinimumGlyphPixels = 3.0;
/// Largest sphere glyph drawn as a point shaded as a sphere (pixels; the
/// renderers draw points up to about 250 pixels wide).
constexpr double MaximumPointGlyphPixels = 120.0;
/// Most control points drawn as instances of a 3D shape; more are drawn as
/// points shaded as spheres.
constexpr size_t InstancedGlyphLimit = 5000;

/// The labels of a widget (control point labels and the properties label):
/// texts at viewport positions (pixels from the viewport's lower left; the
/// lower left corner of each text), all in one style. Each text is rendered
/// once into an image of its own and kept while it is drawn; the images of
/// all labels are packed into one texture, drawn by one textured 2D actor as
/// one quad a label. (VTK's labelled data mapper made fifty text mappers for
/// every mapper, used or not, and a text mapper draws with a 2D mapper of its
/// own, which the software renderer makes for about 55 KiB: labels were most
/// of what a list cost in a view.)
class LabelSet
{
public:
  LabelSet()
  {
    this->Atlas->SetExtent(0, 0, 0, 0, 0, 0);
    this->Atlas->AllocateScalars(VTK_UNSIGNED_CHAR, 4);
    this->Texture->SetInputData(this->Atlas);
    this->Texture->InterpolateOff();
    this->Texture->RepeatOff();
    this->Quads->SetPoints(this->Corners);
    this->Quads->SetPolys(this->Cells);
    this->Quads->GetPointData()->SetTCoords(this->TCoords);
    this->TCoords->SetNumberOfComponents(2);
    this->Mapper->SetInputData(this->Quads);
    this->Mapper->ScalarVisibilityOff();
    this->Actor->SetMapper(this->Mapper);
    this->Actor->SetTexture(this->Texture);
    this->Actor->PickableOff();
    this->Actor->VisibilityOff();
  }

  vtkActor2D* GetActor() { return this->Actor; }
  /// The style of every label (font, size, colour, opacity).
  vtkTextProperty* GetTextProperty() { return this->Style; }

  /// The labels drawn: \a texts at \a positions (same length), texts
  /// rendered at \a dpi.
  void SetLabels(const std::vector<std::string>& texts, const std::vector<vtkVector2d>& positions, int dpi)
  {
    const size_t count = std::min(texts.size(), positions.size());
    const bool restyled = this->Style->GetMTime() != this->StyleTime || dpi != this->DPI;
    const bool sameTexts =
      !restyled && count == this->Texts.size() && std::equal(this->Texts.begin(), this->Texts.end(), texts.begin());
    if (!sameTexts)
    {
      this->StyleTime = this->Style->GetMTime();
      this->DPI = dpi;
      this->Texts.assign(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(count));
      this->Pack(restyled);
    }
    this->Positions.assign(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(count));
    this->PlaceQuads();
  }
  int GetNumberOfLabels() const { return static_cast<int>(this->Texts.size()); }
  std::string GetLabelText(int i) const
  {
    return i >= 0 && i < this->GetNumberOfLabels() ? this->Texts[i] : std::string();
  }
  vtkVector2d GetLabelPosition(int i) const
  {
    return i >= 0 && i < this->GetNumberOfLabels() ? this->Positions[i] : vtkVector2d(0.0, 0.0);
  }

private:
  /// A text rendered: its pixels (RGBA rows from the bottom), its size and
  /// where its lower left corner is from the anchor.
  struct Rendered
  {
    std::vector<unsigned char> Pixels;
    int Width = 0;
    int Height = 0;
    int Offset[2] = { 0, 0 };
  };
  /// Where each label's text is in the atlas.
  struct Placed
  {
    const Rendered* Text = nullptr;
    int X = 0;
    int Y = 0;
  };
  /// Widest and highest atlas (pixels): labels that do not fit are not drawn.
  static constexpr int AtlasWidth = 2048;
  static constexpr int MaximumAtlasHeight = 8192;

  Rendered Render(const std::string& text)
  {
    Rendered rendered;
    vtkTextRenderer* renderer = vtkTextRenderer::GetInstance();
    vtkNew<vtkImageData> image;
    int size[2] = { 0, 0 };
    if (!renderer || text.empty() || !renderer->RenderString(this->Style, text, image, size, this->DPI) ||
        image->GetScalarType() != VTK_UNSIGNED_CHAR || image->GetNumberOfScalarComponents() != 4)
    {
      return rendered;
    }
    int dims[3];
    image->GetDimensions(dims);
    int extent[6];
    image->GetExtent(extent);
    rendered.Width = std::max(0, std::min(size[0], dims[0]));
    rendered.Height = std::max(0, std::min(size[1], dims[1]));
    rendered.Offset[0] = extent[0];
    rendered.Offset[1] = extent[2];
    const unsigned char* pixels = static_cast<const unsigned char*>(image->GetScalarPointer());
    rendered.Pixels.resize(static_cast<size_t>(rendered.Width) * rendered.Height * 4);
    for (int y = 0; y < rendered.Height; ++y)
    {
      std::copy(pixels + static_cast<size_t>(y) * dims[0] * 4,
        pixels + (static_cast<size_t>(y) * dims[0] + rendered.Width) * 4,
        rendered.Pixels.begin() + static_cast<std::ptrdiff_t>(y) * rendered.Width * 4);
    }
    return rendered;
  }

  /// Renders the texts not rendered yet (all of them when the style
  /// changed) and packs them into the atlas, row by row.
  void Pack(bool restyled)
  {
    std::map<std::string, Rendered> kept;
    if (!restyled)
    {
      kept.swap(this->Cache);
    }
    this->Cache.clear();
    for (const std::string& text : this->Texts)
    {
      if (this->Cache.count(text))
      {
        continue;
      }
      auto found = kept.find(text);
      this->Cache.emplace(text, found != kept.end() ? std::move(found->second) : this->Render(text));
    }
    this->Layout.assign(this->Texts.size(), Placed());
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (size_t i = 0; i < this->Texts.size(); ++i)
    {
      const Rendered& text = this->Cache[this->Texts[i]];
      if (text.Width == 0 || text.Height == 0 || text.Width > AtlasWidth)
      {
        continue;
      }
      if (x + text.Width > AtlasWidth)
      {
        x = 0;
        y += rowHeight;
        rowHeight = 0;
      }
      if (y + text.Height > MaximumAtlasHeight)
      {
        break;
      }
      this->Layout[i].Text = &text;
      this->Layout[i].X = x;
      this->Layout[i].Y = y;
      x += text.Width;
      rowHeight = std::max(rowHeight, text.Height);
    }
    const int width = y > 0 ? AtlasWidth : std::max(1, x);
    const int height = std::max(1, y + rowHeight);
    this->Atlas->SetExtent(0, width - 1, 0, height - 1, 0, 0);
    this->Atlas->AllocateScalars(VTK_UNSIGNED_CHAR, 4);
    unsigned char* atlas = static_cast<unsigned char*>(this->Atlas->GetScalarPointer());
    std::fill(atlas, atlas + static_cast<size_t>(width) * height * 4, 0);
    for (const Placed& placed : this->Layout)
    {
      const Rendered* text = placed.Text;
      for (int row = 0; text && row < text->Height; ++row)
      {
        std::copy(text->Pixels.begin() + static_cast<std::ptrdiff_t>(row) * text->Width * 4,
          text->Pixels.begin() + static_cast<std::ptrdiff_t>(row + 1) * text->Width * 4,
          atlas + (static_cast<size_t>(placed.Y + row) * width + placed.X) * 4);
      }
    }
    this->Atlas->Modified();
    this->AtlasSize[0] = width;
    this->AtlasSize[1] = height;
  }

  /// One quad a label, at its position, with its part of the atlas.
  void PlaceQuads()
  {
    this->Corners->Initialize();
    this->TCoords->Initialize();
    this->TCoords->SetNumberOfComponents(2);
    vtkNew<vtkCellArray> cells;
    const double w = this->AtlasSize[0];
    const double h = this->AtlasSize[1];
    for (size_t i = 0; i < this->Layout.size(); ++i)
    {
      const Placed& placed = this->Layout[i];
      if (!placed.Text)
      {
        continue;
      }
      const double x0 = std::round(this->Positions[i][0]) + placed.Text->Offset[0];
      const double y0 = std::round(this->Positions[i][1]) + placed.Text->Offset[1];
      const double x1 = x0 + placed.Text->Width;
      const double y1 = y0 + placed.Text->Height;
      const double u0 = placed.X / w;
      const double v0 = placed.Y / h;
      const double u1 = (placed.X + placed.Text->Width) / w;
      const double v1 = (placed.Y + placed.Text->Height) / h;
      const vtkIdType first = this->Corners->GetNumberOfPoints();
      this->Corners->InsertNextPoint(x0, y0, 0.0);
      this->Corners->InsertNextPoint(x1, y0, 0.0);
      this->Corners->InsertNextPoint(x1, y1, 0.0);
      this->Corners->InsertNextPoint(x0, y1, 0.0);
      this->TCoords->InsertNextTuple2(u0, v0);
      this->TCoords->InsertNextTuple2(u1, v0);
      this->TCoords->InsertNextTuple2(u1, v1);
      this->TCoords->InsertNextTuple2(u0, v1);
      const vtkIdType quad[4] = { first, first + 1, first + 2, first + 3 };
      cells->InsertNextCell(4, quad);
    }
    this->Cells->DeepCopy(cells);
    this->Corners->Modified();
    this->TCoords->Modified();
    this->Quads->Modified();
  }

  vtkNew<vtkTextProperty> Style;
  vtkMTimeType StyleTime = 0;
  int DPI = 0;
  std::vector<std::string> Texts;
  std::vector<vtkVector2d> Positions;
  std::map<std::string, Rendered> Cache;
  std::vector<Placed> Layout;
  int AtlasSize[2] = { 1, 1 };
  vtkNew<vtkImageData> Atlas;
  vtkNew<vtkTexture> Texture;
  vtkNew<vtkPoints> Corners;
  vtkNew<vtkFloatArray> TCoords;
  vtkNew<vtkCellArray> Cells;
  vtkNew<vtkPolyData> Quads;
  vtkNew<vtkPolyDataMapper2D> Mapper;
  vtkNew<vtkTexturedActor2D> Actor;
};

/// The glyph shape of vtkGlyphSource2D for a display node glyph type.
int glyphShape2D(int glyphType)
{
  switch (glyphType)
  {
    case vtkKSDLMarkupsDisplayNode::Vertex2D: return VTK_VERTEX_GLYPH;
    case vtkKSDLMarkupsDisplayNode::Dash2D: return VTK_DASH_GLYPH;
    case vtkKSDLMarkupsDisplayNode::Cross2D: return VTK_CROSS_GLYPH;
    case vtkKSDLMarkupsDisplayNode::ThickCross2D: return VTK_THICKCROSS_GLYPH;
    case vtkKSDLMarkupsDisplayNode::Triangle2D: return VTK_TRIANGLE_GLYPH;
    case vtkKSDLMarkupsDisplayNode::Square2D: return VTK_SQUARE_GLYPH;
    case vtkKSDLMarkupsDisplayNode::Diamond2D:
    case vtkKSDLMarkupsDisplayNode::Diamond3D: return VTK_DIAMOND_GLYPH;
    case vtkKSDLMarkupsDisplayNode::Arrow2D: return VTK_ARROW_GLYPH;
    case vtkKSDLMarkupsDisplayNode::ThickArrow2D: return VTK_THICKARROW_GLYPH;
    case vtkKSDLMarkupsDisplayNode::HookedArrow2D: return VTK_HOOKEDARROW_GLYPH;
    case vtkKSDLMarkupsDisplayNode::StarBurst2D: return VTK_EDGEARROW_GLYPH;
    case vtkKSDLMarkupsDisplayNode::Circle2D:
    case vtkKSDLMarkupsDisplayNode::Sphere3D:
    default: return VTK_CIRCLE_GLYPH;
  }
}

/// Whether the 2D glyph of the type has an inside to fill.
bool glyphFillable(int glyphType)
{
  switch (glyphType)
  {
    case vtkKSDLMarkupsDisplayNode::Triangle2D:
    case vtkKSDLMarkupsDisplayNode::Square2D:
    case vtkKSDLMarkupsDisplayNode::Circle2D:
    case vtkKSDLMarkupsDisplayNode::Diamond2D:
    case vtkKSDLMarkupsDisplayNode::ThickCross2D:
    case vtkKSDLMarkupsDisplayNode::ThickArrow2D:
    case vtkKSDLMarkupsDisplayNode::Sphere3D:
    case vtkKSDLMarkupsDisplayNode::Diamond3D: return true;
    default: return false;
  }
}

/// Smallest direction marker drawn, in pixels (a marker of the size of a thin
/// line would not be seen).
constexpr double MinimumDirectionMarkerPixels = 8.0;
/// Most direction markers drawn along one line (a tiny marker size on a long
/// line would otherwise make millions).
constexpr int MaximumDirectionMarkers = 5000;

/// Walks along a polyline and reports where its direction markers go: the
/// first half a \a spacing from its start, then one every \a spacing.
/// \a place gets the marker's centre, the unit direction of the line there
/// (from the first vertex to the last) and the segment (its first vertex
/// and the fraction along it).
template <typename TPlace>
void placeDirectionMarkers(const std::vector<vtkVector3d>& vertices, bool closed, double spacing, TPlace place)
{
  const size_t count = vertices.size();
  if (count < 2 || !(spacing > 0.0))
  {
    return;
  }
  const size_t segments = closed && count > 2 ? count : count - 1;
  double length = 0.0;
  for (size_t k = 0; k < segments; ++k)
  {
    length += (vertices[(k + 1) % count] - vertices[k]).Norm();
  }
  if (!(length > 0.0))
  {
    return;
  }
  spacing = std::max(spacing, length / MaximumDirectionMarkers);
  double next = 0.5 * spacing; // arc length of the next marker
  double walked = 0.0;
  for (size_t k = 0; k < segments && next <= length; ++k)
  {
    const vtkVector3d& a = vertices[k];
    const vtkVector3d& b = vertices[(k + 1) % count];
    const double segment = (b - a).Norm();
    if (segment <= 0.0)
    {
      continue;
    }
    const vtkVector3d direction = (b - a) * (1.0 / segment);
    while (next <= walked + segment)
    {
      const double t = (next - walked) / segment;
      place(a + (b - a) * t, direction, k, t);
      next += spacing;
    }
    walked += segment;
  }
}

/// Appends an arrow head of \a height (along \a direction, unit) centred
/// at \a center to a polydata: a cone of base diameter \a height in 3D
/// (\a flat false), a triangle of base \a height in the plane z = 0
/// otherwise.
void appendArrowHead(vtkPoints* points, vtkCellArray* polys, vtkUnsignedCharArray* colors, const vtkVector3d& center,
  const vtkVector3d& direction, double height, bool flat, const double rgb[3], double opacity)
{
  const vtkVector3d tip = center + direction * (0.5 * height);
  const vtkVector3d base = center - direction * (0.5 * height);
  const vtkIdType first = points->GetNumberOfPoints();
  if (flat)
  {
    const vtkVector3d side(-direction[1], direction[0], 0.0);
    points->InsertNextPoint(tip.GetData());
    points->InsertNextPoint((base + side * (0.5 * height)).GetData());
    points->InsertNextPoint((base - side * (0.5 * height)).GetData());
    const vtkIdType triangle[3] = { first, first + 1, first + 2 };
    polys->InsertNextCell(3, triangle);
    for (int i = 0; i < 3; ++i)
    {
      insertColor(colors, rgb, opacity);
    }
    return;
  }
  // Two unit vectors across the direction.
  double u[3], v[3];
  vtkMath::Perpendiculars(direction.GetData(), u, v, 0.0);
  constexpr int sides = 12;
  points->InsertNextPoint(tip.GetData());
  points->InsertNextPoint(base.GetData());
  for (int i = 0; i < sides; ++i)
  {
    const double angle = 2.0 * vtkMath::Pi() * i / sides;
    const double c = 0.5 * height * std::cos(angle);
    const double s = 0.5 * height * std::sin(angle);
    points->InsertNextPoint(base[0] + c * u[0] + s * v[0], base[1] + c * u[1] + s * v[1],
      base[2] + c * u[2] + s * v[2]);
  }
  for (int i = 0; i < sides; ++i)
  {
    const vtkIdType rim0 = first + 2 + i;
    const vtkIdType rim1 = first + 2 + (i + 1) % sides;
    const vtkIdType side[3] = { first, rim0, rim1 };
    polys->InsertNextCell(3, side);
    const vtkIdType cap[3] = { first + 1, rim1, rim0 };
    polys->InsertNextCell(3, cap);
  }
  for (int i = 0; i < sides + 2; ++i)
  {
    insertColor(colors, rgb, opacity);
  }
}

/// Fraction of a line's colour kept at \a distance mm from the slice.
double fading(double distance, double start, double end)
{
  distance = std::fabs(distance);
  if (distance <= start)
  {
    return 1.0;
  }
  if (end <= start || distance >= end)
  {
    return 0.0;
  }
  return 1.0 - (distance - start) / (end - start);
}
} // namespace

//----------------------------------------------------------------------------
class vtkTarnelMarkupsWidget::vtkInternal
{
public:
  vtkInternal(vtkTarnelMarkupsWidget* external)
    : External(external)
  {
  }

  /// The props of the widget, in the order they are drawn in (later ones
  /// over earlier ones). Each is made the first time the markup needs it
  /// (most lists use a few of them in a view), and then kept.
  enum Slot
  {
    SlotFill3D,
    SlotOutline3D,
    SlotLines3D,
    SlotGlyphs3D,
    SlotFill2D,
    SlotOutline2D,
    SlotLines2D,
    SlotFilledGlyphs,
    SlotOutlinedGlyphs,
    SlotCrossings2D,
    SlotMarkers3D,
    SlotMarkers2D,
    SlotOccludedLines2D,
    SlotOccludedGlyphs,
    SlotLabels,
    SlotCount
  };

  /// The props in the renderer now (the widget's and its type's own).
  std::vector<vtkSmartPointer<vtkProp>> AddedProps;
  /// The prop of each slot made so far.
  vtkProp* SlotProps[SlotCount] = {};

  /// The props made so far, in drawing order.
  std::vector<vtkProp*> Props() const
  {
    std::vector<vtkProp*> props;
    for (vtkProp* prop : this->SlotProps)
    {
      if (prop)
      {
        props.push_back(prop);
      }
    }
    return props;
  }

  /// Puts a new prop into its slot and, with a view, into the view's
  /// renderer, before the props of the later slots, the type's own props
  /// and the handles (those are added again after it).
  void Place(Slot slot, vtkProp* prop)
  {
    this->SlotProps[slot] = prop;
    vtkRenderer* renderer = this->Renderer;
    if (!renderer)
    {
      return;
    }
    std::vector<vtkSmartPointer<vtkProp>> after;
    for (vtkSmartPointer<vtkProp>& added : this->AddedProps)
    {
      const auto later = std::find(this->SlotProps + slot + 1, this->SlotProps + SlotCount, added.GetPointer());
      const bool ofSlot =
        std::find(this->SlotProps, this->SlotProps + SlotCount, added.GetPointer()) != this->SlotProps + SlotCount;
      if (later != this->SlotProps + SlotCount || !ofSlot)
      {
        after.push_back(added);
      }
    }
    for (vtkProp* moved : after)
    {
      renderer->RemoveViewProp(moved);
      this->AddedProps.erase(std::find(this->AddedProps.begin(), this->AddedProps.end(), moved));
    }
    renderer->AddViewProp(prop);
    this->AddedProps.emplace_back(prop);
    for (vtkProp* moved : after)
    {
      renderer->AddViewProp(moved);
      this->AddedProps.emplace_back(moved);
    }
    if (this->InteractionWidget && this->InteractionWidget->GetRenderer() == renderer)
    {
      // The handles are drawn over the markup.
      this->InteractionWidget->SetRenderer(nullptr);
      this->InteractionWidget->SetRenderer(renderer);
    }
  }

  /// Hides the prop of \a slot when it was made.
  void Hide(Slot slot)
  {
    if (this->SlotProps[slot])
    {
      this->SlotProps[slot]->VisibilityOff();
    }
  }

  void HideAll()
  {
    for (vtkProp* prop : this->SlotProps)
    {
      if (prop)
      {
        prop->VisibilityOff();
      }
    }
  }

  // --- The props, made on first use --------------------------------------
  /// A pipeline of lines or surfaces for \a slot drawing \a input.
  template <typename TPipeline>
  TPipeline& Make(std::unique_ptr<TPipeline>& pipeline, Slot slot, vtkPolyData* input)
  {
    if (!pipeline)
    {
      pipeline.reset(new TPipeline(input));
      this->Place(slot, pipeline->Actor);
    }
    return *pipeline;
  }
  GlyphPipeline2D& MakeGlyphs2D(std::unique_ptr<GlyphPipeline2D>& pipeline, Slot slot)
  {
    if (!pipeline)
    {
      pipeline.reset(new GlyphPipeline2D(VTK_CIRCLE_GLYPH, true));
      this->Place(slot, pipeline->Actor);
    }
    return *pipeline;
  }
  /// Lines of a 3D view, drawn as tubes.
  Pipeline3D& MakeTubes(std::unique_ptr<Pipeline3D>& pipeline, Slot slot, vtkPolyData* input)
  {
    const bool made = pipeline != nullptr;
    this->Make(pipeline, slot, input);
    if (!made)
    {
      pipeline->Actor->GetProperty()->SetRenderLinesAsTubes(true);
    }
    return *pipeline;
  }
  Pipeline3D& MakeLines3D() { return this->MakeTubes(this->Lines3D, SlotLines3D, this->LinesData()); }
  Pipeline3D& MakeOutline3D() { return this->MakeTubes(this->Outline3D, SlotOutline3D, this->OutlineData()); }
  Pipeline3D& MakeFill3D()
  {
    const bool made = this->Fill3D != nullptr;
    Pipeline3D& pipeline = this->Make(this->Fill3D, SlotFill3D, this->FillData());
    if (!made)
    {
      pipeline.Actor->GetProperty()->BackfaceCullingOff();
    }
    return pipeline;
  }
  /// The 3D glyphs of the control points (3D glyph types). Spheres are
  /// drawn as points shaded as spheres (one vertex each); octahedra, and
  /// spheres too large on the screen for a point, as instances of the shared
  /// shape. Instanced shapes cost the software renderer several kilobytes
  /// each while it draws them (a closed curve of 100,000 points ran out of
  /// memory): beyond InstancedGlyphLimit points, every glyph is a point.
  struct Glyphs3D
  {
    vtkNew<vtkPolyData> Points;
    vtkNew<vtkPolyDataMapper> PointMapper;
    vtkSmartPointer<vtkGlyph3DMapper> ShapeMapper;
    vtkNew<vtkActor> Actor;
    vtkAlgorithmOutput* Source = nullptr;
    Glyphs3D()
    {
      this->PointMapper->SetInputData(this->Points);
      this->PointMapper->SetScalarModeToUsePointData();
      this->PointMapper->SetColorModeToDirectScalars();
      this->PointMapper->ScalarVisibilityOn();
      this->Actor->GetProperty()->SetRenderPointsAsSpheres(true);
      this->Actor->SetMapper(this->PointMapper);
      this->Actor->PickableOff();
      this->Actor->VisibilityOff();
    }
    /// Draws the glyphs as instances of \a source (null: as points).
    void SetShape(vtkAlgorithmOutput* source)
    {
      if (source && !this->ShapeMapper)
      {
        this->ShapeMapper = vtkSmartPointer<vtkGlyph3DMapper>::New();
        this->ShapeMapper->SetInputData(this->Points);
        this->ShapeMapper->SetScalarModeToUsePointData();
        this->ShapeMapper->SetColorModeToDirectScalars();
        this->ShapeMapper->ScalarVisibilityOn();
        // Every glyph is scaled by the scale factor alone (the diameter in world units).
        this->ShapeMapper->ScalingOn();
        this->ShapeMapper->SetScaleModeToNoDataScaling();
        this->ShapeMapper->OrientOff();
      }
      if (source && source != this->Source)
      {
        this->ShapeMapper->SetSourceConnection(source);
      }
      this->Source = source;
      vtkMapper* mapper = source ? static_cast<vtkMapper*>(this->ShapeMapper) : this->PointMapper.GetPointer();
      if (this->Actor->GetMapper() != mapper)
      {
        this->Actor->SetMapper(mapper);
      }
    }
  };
  Glyphs3D& MakeGlyphs3D()
  {
    if (!this->Glyphs)
    {
      this->Glyphs.reset(new Glyphs3D);
      this->Place(SlotGlyphs3D, this->Glyphs->Actor);
    }
    return *this->Glyphs;
  }
  /// The shapes of the 3D glyphs, of unit diameter: one of each serves every
  /// widget of every view.
  static vtkAlgorithmOutput* SharedSphere()
  {
    static vtkSmartPointer<vtkSphereSource> sphere;
    if (!sphere)
    {
      sphere = vtkSmartPointer<vtkSphereSource>::New();
      sphere->SetThetaResolution(16);
      sphere->SetPhiResolution(12);
      sphere->SetRadius(0.5);
    }
    return sphere->GetOutputPort();
  }
  static vtkAlgorithmOutput* SharedDiamond()
  {
    static vtkSmartPointer<vtkPlatonicSolidSource> diamond;
    if (!diamond)
    {
      diamond = vtkSmartPointer<vtkPlatonicSolidSource>::New();
      diamond->SetSolidTypeToOctahedron();
    }
    return diamond->GetOutputPort();
  }
  /// The labels: made when the first label is drawn.
  struct Labels
  {
    LabelSet Mapper;
    vtkActor2D* Actor = Mapper.GetActor();
  };
  Labels& MakeLabels()
  {
    if (!this->LabelProps)
    {
      this->LabelProps.reset(new Labels);
      this->Place(SlotLabels, this->LabelProps->Actor);
    }
    return *this->LabelProps;
  }

  // --- The drawn polydata, made on first use ------------------------------
  static vtkPolyData* Data(vtkSmartPointer<vtkPolyData>& data)
  {
    if (!data)
    {
      data = vtkSmartPointer<vtkPolyData>::New();
    }
    return data;
  }
  vtkPolyData* LinesData() { return Data(this->Lines); }
  vtkPolyData* FillData() { return Data(this->Fill); }
  vtkPolyData* OutlineData() { return Data(this->Outline); }
  vtkPolyData* MarkersData() { return Data(this->Markers); }
  vtkPolyData* OccludedLinesData() { return Data(this->OccludedLines); }
  /// Empties \a data when it was made.
  static void Clear(vtkSmartPointer<vtkPolyData>& data)
  {
    if (data)
    {
      data->Initialize();
    }
  }
  /// Puts \a points, \a lines and \a polys with their \a colors into \a data
  /// (made when there is something to draw), and tells whether there is.
  static bool SetDrawn(vtkSmartPointer<vtkPolyData>& data, vtkPoints* points, vtkCellArray* lines, vtkCellArray* polys,
    vtkUnsignedCharArray* colors)
  {
    const bool any = (lines && lines->GetNumberOfCells() > 0) || (polys && polys->GetNumberOfCells() > 0);
    if (!any)
    {
      Clear(data);
      return false;
    }
    Data(data)->Initialize();
    data->SetPoints(points);
    if (lines)
    {
      data->SetLines(lines);
    }
    if (polys)
    {
      data->SetPolys(polys);
    }
    data->GetPointData()->SetScalars(colors);
    return true;
  }
  static vtkIdType CellCount(vtkPolyData* data) { return data ? data->GetNumberOfCells() : 0; }

  bool Is2D() const { return vtkKSDLSliceNode::SafeDownCast(this->ViewNode) != nullptr; }

  /// Display coordinates of the renderer's viewport origin (window pixels).
  vtkVector2d ViewportOrigin() const
  {
    if (!this->Renderer)
    {
      return vtkVector2d(0.0, 0.0);
    }
    const int* origin = this->Renderer->GetOrigin();
    return vtkVector2d(origin[0], origin[1]);
  }

  double ViewHeight() const
  {
    const int* size = this->Renderer ? this->Renderer->GetSize() : nullptr;
    return size && size[1] > 0 ? size[1] : 300.0;
  }

  // --- 2D: slice coordinates -------------------------------------------------
  void UpdateSliceMatrices()
  {
    vtkKSDLSliceNode* slice = vtkKSDLSliceNode::SafeDownCast(this->ViewNode);
    if (!slice)
    {
      return;
    }
    this->XYToRAS->DeepCopy(slice->GetXYToRAS());
    vtkMatrix4x4::Invert(this->XYToRAS, this->RASToXY);
    double origin[4] = { 0, 0, 0, 1 };
    double ras[4];
    this->XYToRAS->MultiplyPoint(origin, ras);
    std::copy(ras, ras + 3, this->SliceOrigin);
    double x[3] = { this->XYToRAS->GetElement(0, 0), this->XYToRAS->GetElement(1, 0), this->XYToRAS->GetElement(2, 0) };
    double y[3] = { this->XYToRAS->GetElement(0, 1), this->XYToRAS->GetElement(1, 1), this->XYToRAS->GetElement(2, 1) };
    this->SlicePixelSize = std::max(1e-9, vtkMath::Norm(x));
    vtkMath::Cross(x, y, this->SliceNormal);
    if (vtkMath::Normalize(this->SliceNormal) == 0.0)
    {
      this->SliceNormal[0] = this->SliceNormal[1] = 0.0;
      this->SliceNormal[2] = 1.0;
    }
  }
  /// XY (pixel) coordinates of a world point and its signed distance from the slice.
  vtkVector3d WorldToXY(const double world[3]) const
  {
    double in[4] = { world[0], world[1], world[2], 1.0 };
    double out[4];
    this->RASToXY->MultiplyPoint(in, out);
    double d[3];
    vtkMath::Subtract(world, this->SliceOrigin, d);
    return vtkVector3d(out[0], out[1], vtkMath::Dot(d, this->SliceNormal));
  }
  vtkVector3d XYToWorld(double x, double y) const
  {
    double in[4] = { x, y, 0.0, 1.0 };
    double out[4];
    this->XYToRAS->MultiplyPoint(in, out);
    return vtkVector3d(out[0], out[1], out[2]);
  }

  // --- 3D: projection ---------------------------------------------------------
  void UpdateProjection()
  {
    this->Projection->Identity();
    if (!this->Renderer || !this->Renderer->GetActiveCamera())
    {
      return;
    }
    vtkCamera* camera = this->Renderer->GetActiveCamera();
    this->Projection->DeepCopy(
      camera->GetCompositeProjectionTransformMatrix(this->Renderer->GetTiledAspectRatio(), 0.0, 1.0));
  }
  /// Viewport coordinates (pixels from the viewport's lower left) and depth.
  vtkVector3d WorldToViewport(const double world[3]) const
  {
    double in[4] = { world[0], world[1], world[2], 1.0 };
    double out[4];
    this->Projection->MultiplyPoint(in, out);
    if (out[3] == 0.0)
    {
      return vtkVector3d(0.0, 0.0, 0.0);
    }
    const int* size = this->Renderer ? this->Renderer->GetSize() : nullptr;
    const double width = size ? size[0] : 1.0;
    const double height = size ? size[1] : 1.0;
    return vtkVector3d((out[0] / out[3] + 1.0) * 0.5 * width, (out[1] / out[3] + 1.0) * 0.5 * height, out[2] / out[3]);
  }

  /// Viewport coordinates of a world point, in either kind of view.
  vtkVector2d ToViewport(const double world[3]) const
  {
    if (this->Is2D())
    {
      const vtkVector3d xy = this->WorldToXY(world);
      return vtkVector2d(xy[0], xy[1]);
    }
    const vtkVector3d v = this->WorldToViewport(world);
    return vtkVector2d(v[0], v[1]);
  }

  /// The colour of control point \a n.
  void PointColor(int n, double rgb[3])
  {
    vtkKSDLMarkupsDisplayNode* display = this->DisplayNode;
    if (this->ActiveType == ComponentControlPoint && this->ActiveIndex == n)
    {
      display->GetActiveColor(rgb);
    }
    else if (this->MarkupsNode->GetNthControlPointSelected(n))
    {
      display->GetSelectedColor(rgb);
    }
    else
    {
      display->GetColor(rgb);
    }
  }

  /// Colour of the lines and surfaces: the selected colour, the active
  /// colour while the lines are under the mouse.
  void LineColor(double rgb[3])
  {
    if (this->ActiveType == ComponentLine || this->ActiveType == ComponentPlane || this->ActiveType == ComponentROI)
    {
      this->DisplayNode->GetActiveColor(rgb);
    }
    else
    {
      this->DisplayNode->GetSelectedColor(rgb);
    }
  }

  vtkTarnelMarkupsWidget* External;
  vtkWeakPointer<vtkKSDLMarkupsNode> MarkupsNode;
  vtkWeakPointer<vtkKSDLMarkupsDisplayNode> DisplayNode;
  vtkWeakPointer<vtkRenderer> Renderer;
  vtkWeakPointer<vtkKSDLAbstractViewNode> ViewNode;
  double SliceTolerance = 0.5;
  int ActiveType = ComponentNone;
  int ActiveIndex = -1;

  vtkNew<vtkMatrix4x4> XYToRAS;
  vtkNew<vtkMatrix4x4> RASToXY;
  double SliceOrigin[3] = { 0.0, 0.0, 0.0 };
  double SliceNormal[3] = { 0.0, 0.0, 1.0 };
  double SlicePixelSize = 1.0;
  vtkNew<vtkMatrix4x4> Projection;

  // Control points.
  std::unique_ptr<Glyphs3D> Glyphs;
  std::unique_ptr<GlyphPipeline2D> FilledGlyphs;
  std::unique_ptr<GlyphPipeline2D> OutlinedGlyphs;
  // Lines, surfaces, outlines (world in 3D, viewport in 2D).
  vtkSmartPointer<vtkPolyData> Lines;
  vtkSmartPointer<vtkPolyData> Fill;
  vtkSmartPointer<vtkPolyData> Outline;
  std::unique_ptr<Pipeline3D> Lines3D;
  std::unique_ptr<LinePipeline2D> Lines2D;
  std::unique_ptr<Pipeline3D> Fill3D;
  std::unique_ptr<LinePipeline2D> Fill2D;
  std::unique_ptr<Pipeline3D> Outline3D;
  std::unique_ptr<LinePipeline2D> Outline2D;
  /// Width of the lines drawn in a slice view (pixels): they are picked within it.
  double LineWidth2D = 1.0;
  // The interaction handles (made when first needed) and whether the last
  // rebuild offers them in this view.
  vtkSmartPointer<vtkTarnelMarkupsInteractionWidget> InteractionWidget;
  bool HandlesOffered = false;
  // Where lines and curves cross the slice (slice views).
  std::unique_ptr<GlyphPipeline2D> Crossings2D;
  // Direction markers of lines and curves: arrow heads along the line
  // (cones in 3D views, triangles in slice views), their centres and
  // directions (world in 3D, XY in 2D).
  vtkSmartPointer<vtkPolyData> Markers;
  std::unique_ptr<Pipeline3D> Markers3D;
  std::unique_ptr<LinePipeline2D> Markers2D;
  std::vector<vtkVector3d> MarkerCenters;
  std::vector<vtkVector3d> MarkerDirections;
  // 3D views: the faded copy of points and lines drawn over the view, so
  // that what a surface hides still shows (occluded visibility).
  std::unique_ptr<GlyphPipeline2D> OccludedGlyphs;
  vtkSmartPointer<vtkPolyData> OccludedLines;
  std::unique_ptr<LinePipeline2D> OccludedLines2D;
  // Labels (viewport coordinates): the control points' labels, then the
  // properties label.
  std::unique_ptr<Labels> LabelProps;
  // What the label style was last made from (the display's text property
  // and its time, the size, colour and opacity): a label's text is rendered
  // again whenever its style changes, so it is changed only when one of
  // them did.
  vtkWeakPointer<vtkTextProperty> LabelStyleSource;
  vtkMTimeType LabelStyleTime = 0;
  int LabelFontSize = -1;
  double LabelColor[3] = { -1.0, -1.0, -1.0 };
  double LabelOpacity = -1.0;
  std::string PropertiesText;

  // What is drawn, for picking: control points (index, viewport position,
  // picking radius) and the line vertices in viewport coordinates.
  std::vector<int> DrawnIndices;
  std::vector<vtkVector2d> DrawnViewport;
  double DrawnRadius = 0.0;
  std::vector<std::vector<vtkVector2d>> LineViewport;
  bool LineViewportValid = false;
  // World geometry of the last rebuild (3D views project it on camera changes).
  std::vector<vtkVector3d> PointWorld;
  std::vector<int> PointIndices;
  std::vector<Polyline> LineWorld;
  bool Visible = false;

  // View state of the last view-dependent update.
  vtkMTimeType CameraMTime = 0;
  int LastSize[2] = { 0, 0 };

  // Dragging of points and of the whole markup (handles drag in the
  // interaction widget).
  bool Interacting = false;
  int InteractionType = ComponentNone;
  int InteractionIndex = -1;
  vtkVector3d InteractionLastWorld;
};

//----------------------------------------------------------------------------
vtkTarnelMarkupsWidget::vtkTarnelMarkupsWidget()
  : Internal(new vtkInternal(this))
{
}

//----------------------------------------------------------------------------
vtkTarnelMarkupsWidget::~vtkTarnelMarkupsWidget()
{
  this->SetView(nullptr, nullptr);
  if (this->Internal->InteractionWidget)
  {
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
  this->SetView(renderer, this->Internal->ViewNode);
}
vtkKSDLAbstractViewNode* vtkTarnelMarkupsWidget::GetViewNode() const
{
  return this->Internal->ViewNode;
}
vtkKSDLSliceNode* vtkTarnelMarkupsWidget::GetSliceNode() const
{
  return vtkKSDLSliceNode::SafeDownCast(this->Internal->ViewNode);
}
bool vtkTarnelMarkupsWidget::Is2D() const
{
  return this->Internal->Is2D();
}
void vtkTarnelMarkupsWidget::SetSliceTolerance(double tolerance)
{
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
  return this->GetInteractionWidget()->GetHandlePolyData();
}

//----------------------------------------------------------------------------
vtkTarnelMarkupsInteractionWidget* vtkTarnelMarkupsWidget::GetInteractionWidget()
{
  if (!this->Internal->InteractionWidget)
  {
    this->SetInteractionWidget(vtkSmartPointer<vtkTarnelMarkupsInteractionWidget>::New());
  }
  return this->Internal->InteractionWidget;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::SetInteractionWidget(vtkTarnelMarkupsInteractionWidget* interactionWidget)
{
  vtkInternal* d = this->Internal;
  if (d->InteractionWidget == interactionWidget)
  {
    return;
  }
  if (d->InteractionWidget)
  {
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
  return this->Internal->PropertiesText.c_str();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::SetView(vtkRenderer* renderer, vtkKSDLAbstractViewNode* viewNode)
{
  vtkInternal* d = this->Internal;
  if (d->Renderer && (d->Renderer != renderer || d->ViewNode != viewNode))
  {
    for (vtkProp* prop : d->AddedProps)
    {
      d->Renderer->RemoveViewProp(prop);
    }
    d->AddedProps.clear();
  }
  const bool changed = renderer != d->Renderer || viewNode != d->ViewNode;
  d->Renderer = renderer;
  d->ViewNode = viewNode;
  d->CameraMTime = 0;
  if (changed)
  {
    this->OnViewChanged();
  }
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
  // The handles are drawn over the markup.
  if (renderer)
  {
    this->GetInteractionWidget()->SetRenderer(renderer);
  }
  else if (d->InteractionWidget)
  {
    d->InteractionWidget->SetRenderer(nullptr);
  }
}

//----------------------------------------------------------------------------
vtkTarnelMarkupsWidget* vtkTarnelMarkupsWidget::CreateInstance() const
{
  return this->NewInstance();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::CreateDefaultRepresentation(vtkKSDLMarkupsDisplayNode*, vtkKSDLAbstractViewNode*,
  vtkRenderer* renderer)
{
  this->SetRenderer(renderer);
  this->SetRepresentation(nullptr);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::SetRepresentation(vtkKSDLAbstractWidgetRepresentation* representation)
{
  if (auto* markups = vtkTarnelMarkupsWidgetRepresentation::SafeDownCast(representation))
  {
    markups->SetMarkupsWidget(this);
  }
  this->Superclass::SetRepresentation(representation);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::OnViewChanged()
{
  vtkInternal* d = this->Internal;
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
  return this->Internal->Lines ? static_cast<int>(this->Internal->Lines->GetNumberOfPoints()) : 0;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::GetDrawnSliceCrossings(std::vector<vtkVector2d>& xy)
{
  xy.clear();
  GlyphPipeline2D* crossings = this->Internal->Crossings2D.get();
  vtkPoints* points = crossings ? crossings->Input->GetPoints() : nullptr;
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
  return this->Is2D() ? display->GetLineDirectionVisibility2D() : display->GetLineDirectionVisibility3D();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::BuildDirectionMarkers(const std::vector<Polyline>& lines, double height, bool flat)
{
  vtkInternal* d = this->Internal;
  vtkKSDLMarkupsDisplayNode* display = d->DisplayNode;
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
        d->MarkerCenters.push_back(center);
        d->MarkerDirections.push_back(pointing);
        appendArrowHead(points, polys, colors, center, pointing, height, flat, rgb, display->GetOpacity());
      });
  }
  vtkInternal::SetDrawn(d->Markers, points, nullptr, polys, colors);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::GetDrawnDirectionMarkers(std::vector<vtkVector3d>& centers,
  std::vector<vtkVector3d>& directions)
{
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
  if (!node || !display || !d->ViewNode || !d->Renderer)
  {
    return false;
  }
  if (!display->GetVisibility() || !node->GetDisplayVisibility())
  {
    return false;
  }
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
  for (int n = 0; n < node->GetNumberOfControlPoints() && n < all->GetNumberOfPoints(); ++n)
  {
    const int status = node->GetNthControlPointPositionStatus(n);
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
    return 2.0 * camera->GetParallelScale() / height;
  }
  double position[3], direction[3], focal[3];
  camera->GetPosition(position);
  camera->GetDirectionOfProjection(direction);
  camera->GetFocalPoint(focal);
  const double* target = world ? world : focal;
  double offset[3];
  vtkMath::Subtract(target, position, offset);
  const double depth = std::max(1e-6, vtkMath::Dot(offset, direction));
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
    return std::max(1e-6, display->GetGlyphSize());
  }
  const double pixels = std::max(MinimumGlyphPixels, display->GetGlyphScale() * 0.01 * this->Internal->ViewHeight());
  return pixels * this->GetWorldPerPixel(world);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::WorldToDisplay(const double world[3], double display[2])
{
  vtkInternal* d = this->Internal;
  if (d->Is2D())
  {
    d->UpdateSliceMatrices();
  }
  else
  {
    d->UpdateProjection();
  }
  const vtkVector2d viewport = d->ToViewport(world);
  const vtkVector2d origin = d->ViewportOrigin();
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
  const double* through = reference ? reference : focal;
  renderer->SetWorldPoint(through[0], through[1], through[2], 1.0);
  renderer->WorldToDisplay();
  const double depth = renderer->GetDisplayPoint()[2];
  renderer->SetDisplayPoint(position[0], position[1], depth);
  renderer->DisplayToWorld();
  const double* h = renderer->GetWorldPoint();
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
  if (points.empty())
  {
    return false;
  }
  origin[0] = origin[1] = origin[2] = 0.0;
  for (const vtkVector3d& p : points)
  {
    for (int i = 0; i < 3; ++i)
    {
      origin[i] += p[i] / points.size();
    }
  }
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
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
    node->SetNthControlPointPositionWorld(n, p, status);
  }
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
      rotated[i] = center[i] + v[i] * c + cross[i] * s + unit[i] * dot * (1.0 - c);
    }
    node->SetNthControlPointPositionWorld(n, rotated, status);
  }
  node->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::UpdateFromKSDL()
{
  vtkInternal* d = this->Internal;
  d->LineViewportValid = false;
  d->CameraMTime = 0;
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  vtkKSDLMarkupsDisplayNode* display = d->DisplayNode;
  d->Visible = this->IsVisibleInView();
  d->PointWorld.clear();
  d->PointIndices.clear();
  d->LineWorld.clear();
  if (!d->Visible)
  {
    d->HideAll();
    d->DrawnIndices.clear();
    d->DrawnViewport.clear();
    d->PropertiesText.clear();
    vtkInternal::Clear(d->Lines);
    vtkInternal::Clear(d->Fill);
    vtkInternal::Clear(d->Outline);
    vtkInternal::Clear(d->Markers);
    if (d->LabelProps)
    {
      d->LabelProps->Mapper.SetLabels({}, {}, 72);
    }
    d->MarkerCenters.clear();
    d->MarkerDirections.clear();
    d->HandlesOffered = false;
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
    if (node->GetNthControlPointVisibility(indices[i]))
    {
      d->PointWorld.push_back(placed[i]);
      d->PointIndices.push_back(indices[i]);
    }
  }
  this->BuildLines(d->LineWorld);

  if (d->Is2D())
  {
    d->UpdateSliceMatrices();
    this->UpdateView2D();
    this->UpdateAdditionalProps();
  }
  else
  {
    // Surfaces and lines in world coordinates; sizes follow the camera.
    vtkNew<vtkPolyData> surface;
    vtkNew<vtkPoints> fillPoints;
    surface->SetPoints(fillPoints);
    vtkNew<vtkCellArray> fillPolys;
    surface->SetPolys(fillPolys);
    std::vector<Polyline> outlines;
    this->BuildSurfaces(surface, outlines);
    double lineColor[3];
    d->LineColor(lineColor);
    vtkSmartPointer<vtkUnsignedCharArray> fillColors = newColors();
    const bool anyFill = fillPolys->GetNumberOfCells() > 0;
    for (vtkIdType i = 0; anyFill && i < fillPoints->GetNumberOfPoints(); ++i)
    {
      insertColor(fillColors, lineColor, display->GetOpacity() * display->GetFillOpacity());
    }
    vtkInternal::SetDrawn(d->Fill, fillPoints, nullptr, fillPolys, fillColors);

    vtkNew<vtkPoints> outlinePoints;
    vtkNew<vtkCellArray> outlineCells;
    for (const Polyline& line : outlines)
    {
      appendPolyline(outlinePoints, outlineCells, line.Points, line.Closed);
    }
    vtkSmartPointer<vtkUnsignedCharArray> outlineColors = newColors();
    for (vtkIdType i = 0; i < outlinePoints->GetNumberOfPoints(); ++i)
    {
      insertColor(outlineColors, lineColor, display->GetOpacity() * display->GetOutlineOpacity());
    }
    vtkInternal::SetDrawn(d->Outline, outlinePoints, outlineCells, nullptr, outlineColors);

    vtkNew<vtkPoints> linePoints;
    vtkNew<vtkCellArray> lineCells;
    for (const Polyline& line : d->LineWorld)
    {
      appendPolyline(linePoints, lineCells, line.Points, line.Closed);
    }
    vtkSmartPointer<vtkUnsignedCharArray> lineColors = newColors();
    for (vtkIdType i = 0; i < linePoints->GetNumberOfPoints(); ++i)
    {
      insertColor(lineColors, lineColor, display->GetOpacity());
    }
    vtkInternal::SetDrawn(d->Lines, linePoints, lineCells, nullptr, lineColors);

    // 3D glyph points with their colours.
    const bool glyph3D = display->GlyphTypeIs3D();
    if (glyph3D && !d->PointWorld.empty())
    {
      vtkNew<vtkPoints> points;
      vtkSmartPointer<vtkUnsignedCharArray> colors = newColors();
      points->SetNumberOfPoints(static_cast<vtkIdType>(d->PointWorld.size()));
      colors->SetNumberOfTuples(static_cast<vtkIdType>(d->PointWorld.size()));
      const double opacity = display->GetOpacity();
      for (size_t i = 0; i < d->PointWorld.size(); ++i)
      {
        points->SetPoint(static_cast<vtkIdType>(i), d->PointWorld[i].GetData());
        double rgb[3];
        d->PointColor(d->PointIndices[i], rgb);
        const unsigned char c[4] = { toByte(rgb[0]), toByte(rgb[1]), toByte(rgb[2]), toByte(opacity) };
        colors->SetTypedTuple(static_cast<vtkIdType>(i), c);
      }
      vtkNew<vtkCellArray> vertices;
      vertices->AllocateExact(static_cast<vtkIdType>(d->PointWorld.size()), 1);
      for (vtkIdType i = 0; i < static_cast<vtkIdType>(d->PointWorld.size()); ++i)
      {
        vertices->InsertNextCell(1, &i);
      }
      vtkInternal::Glyphs3D& glyphs = d->MakeGlyphs3D();
      glyphs.Points->Initialize();
      glyphs.Points->SetPoints(points);
      glyphs.Points->SetVerts(vertices);
      glyphs.Points->GetPointData()->SetScalars(colors);
      glyphs.Actor->VisibilityOn();
    }
    else if (d->Glyphs)
    {
      // Nothing is kept for glyphs not drawn.
      d->Glyphs->Points->Initialize();
      d->Glyphs->Actor->VisibilityOff();
    }
    if (display->GetFillVisibility() && vtkInternal::CellCount(d->Fill) > 0)
    {
      d->MakeFill3D().Actor->VisibilityOn();
    }
    else
    {
      d->Hide(vtkInternal::SlotFill3D);
    }
    if (display->GetOutlineVisibility() && vtkInternal::CellCount(d->Outline) > 0)
    {
      d->MakeOutline3D().Actor->VisibilityOn();
    }
    else
    {
      d->Hide(vtkInternal::SlotOutline3D);
    }
    if (vtkInternal::CellCount(d->Lines) > 0)
    {
      d->MakeLines3D().Actor->VisibilityOn();
    }
    else
    {
      d->Hide(vtkInternal::SlotLines3D);
    }
    for (vtkInternal::Slot slot : { vtkInternal::SlotFill2D, vtkInternal::SlotOutline2D, vtkInternal::SlotLines2D,
           vtkInternal::SlotCrossings2D, vtkInternal::SlotMarkers2D })
    {
      d->Hide(slot);
    }
    this->UpdateViewDependent();
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::UpdateViewDependent()
{
  vtkInternal* d = this->Internal;
  if (d->Is2D() || !d->Visible || !d->Renderer || !d->Renderer->GetActiveCamera())
  {
    return;
  }
  const int* size = d->Renderer->GetSize();
  const vtkMTimeType cameraTime = d->Renderer->GetActiveCamera()->GetMTime();
  if (d->CameraMTime == cameraTime && size[0] == d->LastSize[0] && size[1] == d->LastSize[1])
  {
    return;
  }
  d->CameraMTime = cameraTime;
  d->LastSize[0] = size[0];
  d->LastSize[1] = size[1];
  d->UpdateProjection();
  d->LineViewportValid = false;
  this->UpdateView3D();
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
  const bool hasFrame = this->GetInteractionFrame(center, axes);
  const double diameter = this->GetGlyphDiameterWorld(hasFrame ? center : nullptr);
  const double worldPerPixel = this->GetWorldPerPixel(hasFrame ? center : nullptr);
  const double glyphPixels = diameter / std::max(1e-12, worldPerPixel);
  if (d->Glyphs)
  {
    vtkInternal::Glyphs3D& glyphs = *d->Glyphs;
    const bool many = d->PointWorld.size() > InstancedGlyphLimit;
    const bool diamond = display->GetGlyphType() == vtkKSDLMarkupsDisplayNode::Diamond3D;
    if (!many && diamond)
    {
      glyphs.SetShape(vtkInternal::SharedDiamond());
    }
    else if (!many && glyphPixels > MaximumPointGlyphPixels)
    {
      glyphs.SetShape(vtkInternal::SharedSphere());
    }
    else
    {
      glyphs.SetShape(nullptr);
    }
    if (glyphs.ShapeMapper)
    {
      glyphs.ShapeMapper->SetScaleFactor(diameter);
    }
    glyphs.Actor->GetProperty()->SetPointSize(static_cast<float>(std::max(1.0, glyphPixels)));
  }

  // Line width in pixels: a fraction of the glyph, or the absolute diameter.
  double lineWidth = display->GetCurveLineSizeMode() == vtkKSDLMarkupsDisplayNode::UseLineDiameter
                       ? display->GetLineDiameter() / std::max(1e-12, worldPerPixel)
                       : display->GetLineThickness() * glyphPixels;
  lineWidth = std::max(1.0, std::min(200.0, lineWidth));
  if (d->Lines3D)
  {
    d->Lines3D->Actor->GetProperty()->SetLineWidth(static_cast<float>(lineWidth));
  }
  if (d->Outline3D)
  {
    d->Outline3D->Actor->GetProperty()->SetLineWidth(static_cast<float>(std::max(1.0, lineWidth * 0.5)));
  }

  // Direction markers along the lines, sized by the line's thickness in
  // millimetres.
  vtkInternal::Clear(d->Markers);
  d->MarkerCenters.clear();
  d->MarkerDirections.clear();
  if (this->ShowsDirectionMarkers())
  {
    const double thickness = display->GetCurveLineSizeMode() == vtkKSDLMarkupsDisplayNode::UseLineDiameter
                               ? display->GetLineDiameter()
                               : display->GetLineThickness() * diameter;
    // Never thinner than the line drawn (lines are at least a pixel wide),
    // never too small to be seen.
    const double height =
      std::max(display->GetLineDirectionMarkerScale() * std::max(thickness, lineWidth * worldPerPixel),
        MinimumDirectionMarkerPixels * worldPerPixel);
    this->BuildDirectionMarkers(d->LineWorld, height, false);
  }
  if (vtkInternal::CellCount(d->Markers) > 0)
  {
    d->Make(d->Markers3D, vtkInternal::SlotMarkers3D, d->Markers).Actor->VisibilityOn();
  }
  else
  {
    d->Hide(vtkInternal::SlotMarkers3D);
  }

  // Drawn points in viewport coordinates (picking, 2D glyphs, labels).
  d->DrawnIndices = d->PointIndices;
  d->DrawnViewport.clear();
  for (const vtkVector3d& p : d->PointWorld)
  {
    d->DrawnViewport.push_back(d->ToViewport(p.GetData()));
  }
  d->DrawnRadius = std::max(PickTolerance, 0.5 * glyphPixels);

  // Glyph types that are shapes of the plane face the viewer: drawn over the view.
  const bool glyph3D = display->GlyphTypeIs3D();
  if (!glyph3D)
  {
    this->FillGlyphs2D(d->DrawnViewport, std::vector<bool>(d->DrawnViewport.size(), false),
      std::vector<double>(d->DrawnViewport.size(), 1.0), glyphPixels);
  }
  else
  {
    d->Hide(vtkInternal::SlotFilledGlyphs);
    d->Hide(vtkInternal::SlotOutlinedGlyphs);
  }

  // Occluded visibility: the points (of 3D glyphs; the others are drawn over
  // the view anyway) and the lines again over the view, at the occluded
  // opacity.
  const bool occluded = display->GetOccludedVisibility() && display->GetOccludedOpacity() > 0.0;
  const double occludedAlpha = display->GetOpacity() * display->GetOccludedOpacity();
  if (occluded && glyph3D && !d->DrawnViewport.empty())
  {
    vtkNew<vtkPoints> hiddenPoints;
    vtkSmartPointer<vtkUnsignedCharArray> hiddenColors = newColors();
    for (size_t i = 0; i < d->DrawnViewport.size(); ++i)
    {
      hiddenPoints->InsertNextPoint(d->DrawnViewport[i][0], d->DrawnViewport[i][1], 0.0);
      double rgb[3];
      d->PointColor(d->DrawnIndices[i], rgb);
      insertColor(hiddenColors, rgb, occludedAlpha);
    }
    GlyphPipeline2D& hidden = d->MakeGlyphs2D(d->OccludedGlyphs, vtkInternal::SlotOccludedGlyphs);
    hidden.Input->Initialize();
    hidden.Input->SetPoints(hiddenPoints);
    hidden.Input->GetPointData()->SetScalars(hiddenColors);
    hidden.Glypher->SetScaleFactor(glyphPixels);
    hidden.Actor->VisibilityOn();
  }
  else if (d->OccludedGlyphs)
  {
    d->OccludedGlyphs->Input->Initialize();
    d->OccludedGlyphs->Actor->VisibilityOff();
  }
  vtkPoints* linePoints = d->Lines ? d->Lines->GetPoints() : nullptr;
  vtkCellArray* lineCells = d->Lines ? d->Lines->GetLines() : nullptr;
  if (occluded && linePoints && lineCells && lineCells->GetNumberOfCells() > 0)
  {
    vtkNew<vtkPoints> hiddenLinePoints;
    vtkNew<vtkCellArray> hiddenLines;
    vtkSmartPointer<vtkUnsignedCharArray> hiddenLineColors = newColors();
    double lineColor[3];
    d->LineColor(lineColor);
    for (vtkIdType i = 0; i < linePoints->GetNumberOfPoints(); ++i)
    {
      const vtkVector2d v = d->ToViewport(linePoints->GetPoint(i));
      hiddenLinePoints->InsertNextPoint(v[0], v[1], 0.0);
      insertColor(hiddenLineColors, lineColor, occludedAlpha);
    }
    hiddenLines->DeepCopy(lineCells);
    vtkInternal::SetDrawn(d->OccludedLines, hiddenLinePoints, hiddenLines, nullptr, hiddenLineColors);
    LinePipeline2D& hidden = d->Make(d->OccludedLines2D, vtkInternal::SlotOccludedLines2D, d->OccludedLines);
    hidden.Actor->GetProperty()->SetLineWidth(static_cast<float>(lineWidth));
    hidden.Actor->VisibilityOn();
  }
  else
  {
    vtkInternal::Clear(d->OccludedLines);
    d->Hide(vtkInternal::SlotOccludedLines2D);
  }
  d->HandlesOffered = true;
  this->UpdateHandles();
  this->UpdateLabels(glyphPixels);
  this->UpdateAdditionalProps();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::FillGlyphs2D(const std::vector<vtkVector2d>& viewport, const std::vector<bool>& outlined,
  const std::vector<double>& opacityScale, double glyphPixels)
{
  vtkInternal* d = this->Internal;
  vtkKSDLMarkupsDisplayNode* display = d->DisplayNode;
  const int glyphType = display->GetGlyphType();
  const bool fillable = glyphFillable(glyphType);
  std::unique_ptr<GlyphPipeline2D>* pipelines[2] = { &d->FilledGlyphs, &d->OutlinedGlyphs };
  const vtkInternal::Slot slots[2] = { vtkInternal::SlotFilledGlyphs, vtkInternal::SlotOutlinedGlyphs };
  for (int outline = 0; outline < 2; ++outline)
  {
    const size_t outlinedCount = static_cast<size_t>(std::count(outlined.begin(), outlined.end(), true));
    if ((outline == 1 ? outlinedCount : viewport.size() - outlinedCount) == 0)
    {
      // Nothing is kept for glyphs not drawn.
      if (*pipelines[outline])
      {
        (*pipelines[outline])->Input->Initialize();
      }
      d->Hide(slots[outline]);
      continue;
    }
    GlyphPipeline2D& pipeline = d->MakeGlyphs2D(*pipelines[outline], slots[outline]);
    // Beyond InstancedGlyphLimit points, each glyph is a point of the glyph's
    // size: a shape copied for every point took a kilobyte a point to draw.
    const size_t drawn = outline == 1 ? outlinedCount : viewport.size() - outlinedCount;
    const bool asPoints = drawn > InstancedGlyphLimit;
    pipeline.SetShape(asPoints ? VTK_VERTEX_GLYPH : glyphShape2D(glyphType), !outline && fillable && !asPoints);
    pipeline.Glypher->SetScaleFactor(glyphPixels);
    vtkNew<vtkPoints> points;
    vtkSmartPointer<vtkUnsignedCharArray> colors = newColors();
    for (size_t i = 0; i < viewport.size(); ++i)
    {
      if (outlined[i] != (outline == 1))
      {
        continue;
      }
      // XY pixel (i, j) has its centre at viewport (i + 0.5, j + 0.5).
      const double shift = d->Is2D() ? 0.5 : 0.0;
      points->InsertNextPoint(viewport[i][0] + shift, viewport[i][1] + shift, 0.0);
      double rgb[3];
      d->PointColor(d->DrawnIndices[i], rgb);
      insertColor(colors, rgb, display->GetOpacity() * opacityScale[i]);
    }
    pipeline.Input->Initialize();
    pipeline.Input->SetPoints(points);
    pipeline.Input->GetPointData()->SetScalars(colors);
    pipeline.Actor->GetProperty()->SetLineWidth(static_cast<float>(std::max(1.0, glyphPixels * 0.12)));
    pipeline.Actor->GetProperty()->SetPointSize(
      static_cast<float>(std::max(1.0, glyphPixels * (asPoints ? 1.0 : 0.5))));
    pipeline.Actor->SetVisibility(points->GetNumberOfPoints() > 0);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::UpdateLabels(double glyphPixels)
{
  vtkInternal* d = this->Internal;
  vtkKSDLMarkupsNode* node = d->MarkupsNode;
  vtkKSDLMarkupsDisplayNode* display = d->DisplayNode;
  const double offset = 0.5 * glyphPixels + 2.0;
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
      text += text.empty() ? measurements : "\n" + measurements;
    }
    if (!text.empty())
    {
      d->PropertiesText = text;
      texts.push_back(text);
      positions.push_back(anchor(0, offset, -offset - fontSize));
    }
  }
  if (texts.empty())
  {
    // Labels not drawn keep no text.
    if (d->LabelProps)
    {
      d->LabelProps->Mapper.SetLabels(texts, positions, 72);
      d->LabelProps->Actor->VisibilityOff();
    }
    return;
  }
  vtkInternal::Labels& labels = d->MakeLabels();
  double color[3];
  display->GetSelectedColor(color);
  vtkTextProperty* style = display->GetTextProperty();
  const double opacity = display->GetOpacity();
  if (d->LabelStyleSource != style || (style && style->GetMTime() != d->LabelStyleTime) ||
      d->LabelFontSize != fontSize || d->LabelOpacity != opacity || d->LabelColor[0] != color[0] ||
      d->LabelColor[1] != color[1] || d->LabelColor[2] != color[2])
  {
    d->LabelStyleSource = style;
    d->LabelStyleTime = style ? style->GetMTime() : 0;
    d->LabelFontSize = fontSize;
    d->LabelOpacity = opacity;
    std::copy(color, color + 3, d->LabelColor);
    vtkTextProperty* text = labels.Mapper.GetTextProperty();
    if (style)
    {
      text->ShallowCopy(style);
    }
    text->SetFontSize(fontSize);
    text->SetColor(color);
    text->SetOpacity(opacity);
    text->SetJustificationToLeft();
    text->SetVerticalJustificationToBottom();
  }
  // Texts are rendered at the window's resolution, as VTK's text mappers do.
  vtkWindow* window = d->Renderer ? d->Renderer->GetVTKWindow() : nullptr;
  labels.Mapper.SetLabels(texts, positions, window ? window->GetDPI() : 72);
  labels.Actor->VisibilityOn();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::GetDrawnLabels(std::vector<std::string>& texts, std::vector<vtkVector2d>& displayPositions)
{
  vtkInternal* d = this->Internal;
  this->UpdateViewDependent();
  texts.clear();
  displayPositions.clear();
  if (!d->LabelProps || !d->LabelProps->Actor->GetVisibility())
  {
    return;
  }
  const vtkVector2d origin = d->ViewportOrigin();
  LabelSet* labels = &d->LabelProps->Mapper;
  for (int i = 0; i < labels->GetNumberOfLabels(); ++i)
  {
    texts.push_back(labels->GetLabelText(i));
    const vtkVector2d p = labels->GetLabelPosition(i);
    displayPositions.emplace_back(p[0] + origin[0], p[1] + origin[1]);
  }
}

//----------------------------------------------------------------------------
vtkTextProperty* vtkTarnelMarkupsWidget::GetLabelTextProperty()
{
  vtkInternal* d = this->Internal;
  return d->LabelProps ? d->LabelProps->Mapper.GetTextProperty() : nullptr;
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::UpdateHandles()
{
  this->GetInteractionWidget()->UpdateFromKSDL();
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::UpdateView2D()
{
  vtkInternal* d = this->Internal;
  vtkKSDLMarkupsDisplayNode* display = d->DisplayNode;
  for (vtkInternal::Slot slot :
    { vtkInternal::SlotGlyphs3D, vtkInternal::SlotLines3D, vtkInternal::SlotFill3D, vtkInternal::SlotOutline3D,
      vtkInternal::SlotOccludedGlyphs, vtkInternal::SlotOccludedLines2D, vtkInternal::SlotMarkers3D })
  {
    d->Hide(slot);
  }

  const double glyphPixels = std::max(MinimumGlyphPixels, this->GetGlyphDiameterWorld() / d->SlicePixelSize);
  const double tolerance = d->SliceTolerance;
  const bool projection = display->GetSliceProjection();
  const bool outlinedBehind = display->GetSliceProjectionOutlinedBehindSlicePlane();

  // Control points in the slice, and with projection the others.
  d->DrawnIndices.clear();
  d->DrawnViewport.clear();
  std::vector<bool> outlined;
  std::vector<double> opacity;
  bool pointInSlice = false;
  for (size_t i = 0; i < d->PointWorld.size(); ++i)
  {
    const vtkVector3d xy = d->WorldToXY(d->PointWorld[i].GetData());
    const bool inSlice = std::fabs(xy[2]) <= tolerance;
    pointInSlice = pointInSlice || inSlice;
    if (!inSlice && !projection)
    {
      continue;
    }
    d->DrawnIndices.push_back(d->PointIndices[i]);
    d->DrawnViewport.emplace_back(xy[0], xy[1]);
    outlined.push_back(!inSlice && outlinedBehind && xy[2] < 0.0);
    opacity.push_back(inSlice ? 1.0 : display->GetSliceProjectionOpacity());
  }
  d->DrawnRadius = std::max(PickTolerance, 0.5 * glyphPixels);
  this->FillGlyphs2D(d->DrawnViewport, outlined, opacity, glyphPixels);

  // Lines projected onto the slice, fading with their distance from it.
  double lineColor[3];
  d->LineColor(lineColor);
  vtkNew<vtkPoints> linePoints;
  vtkNew<vtkCellArray> lineCells;
  vtkSmartPointer<vtkUnsignedCharArray> lineColors = newColors();
  const double fadeStart = std::max(display->GetLineColorFadingStart(), tolerance);
  const double fadeEnd = std::max(display->GetLineColorFadingEnd(), fadeStart);
  const bool markCrossings = display->GetLineSliceIntersectionPointVisibility();
  // The runs drawn (XY) and their fading, where direction markers go.
  std::vector<std::vector<vtkVector3d>> drawnRuns;
  std::vector<std::vector<double>> drawnRunAlpha;
  vtkNew<vtkPoints> crossings;
  vtkSmartPointer<vtkUnsignedCharArray> crossingColors = newColors();
  for (const Polyline& line : d->LineWorld)
  {
    std::vector<vtkVector3d> vertices;
    for (const vtkVector3d& p : line.Points)
    {
      vertices.push_back(d->WorldToXY(p.GetData()));
    }
    // Each segment that goes from one side of the slice to the other (or
    // ends on it coming from one side) crosses it once.
    const size_t segments = vertices.size() < 2 ? 0 : vertices.size() - (line.Closed && vertices.size() > 2 ? 0 : 1);
    for (size_t k = 0; markCrossings && k < segments; ++k)
    {
      const vtkVector3d& a = vertices[k];
      const vtkVector3d& b = vertices[(k + 1) % vertices.size()];
      if (!((a[2] < 0.0 && b[2] >= 0.0) || (a[2] >= 0.0 && b[2] < 0.0)))
      {
        continue;
      }
      const double t = a[2] / (a[2] - b[2]);
      crossings->InsertNextPoint(a[0] + t * (b[0] - a[0]) + 0.5, a[1] + t * (b[1] - a[1]) + 0.5, 0.0);
      insertColor(crossingColors, lineColor, display->GetOpacity());
    }
    // Runs of vertices that are not completely faded are drawn.
    const size_t count = vertices.size();
    const size_t total = count + (line.Closed && count > 2 ? 1 : 0);
    std::vector<vtkVector3d> run;
    std::vector<double> runAlpha;
    auto flush = [&]() {
      if (run.size() >= 2)
      {
        drawnRuns.push_back(run);
        drawnRunAlpha.push_back(runAlpha);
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
    flush();
  }
  vtkInternal::SetDrawn(d->Lines, linePoints, lineCells, nullptr, lineColors);
  double lineWidth = display->GetCurveLineSizeMode() == vtkKSDLMarkupsDisplayNode::UseLineDiameter
                       ? display->GetLineDiameter() / d->SlicePixelSize
                       : display->GetLineThickness() * glyphPixels;
  lineWidth = std::max(1.0, std::min(50.0, lineWidth));
  d->LineWidth2D = lineWidth;
  if (vtkInternal::CellCount(d->Lines) > 0)
  {
    LinePipeline2D& lines = d->Make(d->Lines2D, vtkInternal::SlotLines2D, d->Lines);
    lines.Actor->GetProperty()->SetLineWidth(static_cast<float>(lineWidth));
    lines.Actor->VisibilityOn();
  }
  else
  {
    d->Hide(vtkInternal::SlotLines2D);
  }

  // Direction markers along the drawn runs, in pixels: the marker scale
  // times the drawn line width, fading with the line.
  vtkInternal::Clear(d->Markers);
  d->MarkerCenters.clear();
  d->MarkerDirections.clear();
  if (this->ShowsDirectionMarkers())
  {
    const double height = std::max(MinimumDirectionMarkerPixels, display->GetLineDirectionMarkerScale() * lineWidth);
    const double spacing = std::max(1.0, display->GetLineDirectionMarkerSpacingScale()) * height;
    const bool forward = display->GetLineDirectionMarkerForward();
    vtkNew<vtkPoints> markerPoints;
    vtkNew<vtkCellArray> markerPolys;
    vtkSmartPointer<vtkUnsignedCharArray> markerColors = newColors();
    for (size_t r = 0; r < drawnRuns.size(); ++r)
    {
      std::vector<vtkVector3d> flat;
      for (const vtkVector3d& v : drawnRuns[r])
      {
        flat.emplace_back(v[0], v[1], 0.0);
      }
      const std::vector<double>& alpha = drawnRunAlpha[r];
      placeDirectionMarkers(flat, false, spacing,
        [&](const vtkVector3d& center, const vtkVector3d& direction, size_t k, double t) {
          const double a = alpha[k] * (1.0 - t) + alpha[k + 1] * t;
          if (a <= 0.0)
          {
            return;
          }
          const vtkVector3d pointing = forward ? direction : direction * -1.0;
          d->MarkerCenters.push_back(center);
          d->MarkerDirections.push_back(pointing);
          const vtkVector3d shifted(center[0] + 0.5, center[1] + 0.5, 0.0);
          appendArrowHead(markerPoints, markerPolys, markerColors, shifted, pointing, height, true, lineColor,
            display->GetOpacity() * a);
        });
    }
    vtkInternal::SetDrawn(d->Markers, markerPoints, nullptr, markerPolys, markerColors);
  }
  if (vtkInternal::CellCount(d->Markers) > 0)
  {
    d->Make(d->Markers2D, vtkInternal::SlotMarkers2D, d->Markers).Actor->VisibilityOn();
  }
  else
  {
    d->Hide(vtkInternal::SlotMarkers2D);
  }
  if (crossings->GetNumberOfPoints() > 0)
  {
    GlyphPipeline2D& marks = d->MakeGlyphs2D(d->Crossings2D, vtkInternal::SlotCrossings2D);
    marks.Input->Initialize();
    marks.Input->SetPoints(crossings);
    marks.Input->GetPointData()->SetScalars(crossingColors);
    // Half a control point's glyph, never thinner than the line.
    marks.Glypher->SetScaleFactor(std::max(0.5 * glyphPixels, lineWidth + 2.0));
    marks.Actor->VisibilityOn();
  }
  else if (d->Crossings2D)
  {
    d->Crossings2D->Input->Initialize();
    d->Crossings2D->Actor->VisibilityOff();
  }

  // Where the markup's surfaces cut the slice.
  std::vector<Polyline> cut;
  bool filled = false;
  this->BuildSliceCut(d->SliceOrigin, d->SliceNormal, cut, filled);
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
      const vtkVector3d xy = d->WorldToXY(p.GetData());
      vertices.emplace_back(xy[0] + 0.5, xy[1] + 0.5, 0.0);
    }
    const vtkIdType before = cutPoints->GetNumberOfPoints();
    appendPolyline(cutPoints, cutLines, vertices, line.Closed);
    for (vtkIdType i = before; i < cutPoints->GetNumberOfPoints(); ++i)
    {
      insertColor(outlineColors, lineColor, display->GetOpacity() * display->GetOutlineOpacity());
    }
    if (filled && line.Closed && vertices.size() >= 3)
    {
      // The cut of a convex surface is convex: a fan of triangles fills it.
      const vtkIdType first = fillPoints->GetNumberOfPoints();
      for (const vtkVector3d& v : vertices)
      {
        fillPoints->InsertNextPoint(v.GetData());
        insertColor(fillColors, lineColor, display->GetOpacity() * display->GetFillOpacity());
      }
      for (size_t k = 1; k + 1 < vertices.size(); ++k)
      {
        const vtkIdType triangle[3] = { first, first + static_cast<vtkIdType>(k),
          first + static_cast<vtkIdType>(k + 1) };
        cutPolys->InsertNextCell(3, triangle);
      }
    }
  }
  vtkInternal::SetDrawn(d->Outline, cutPoints, cutLines, nullptr, outlineColors);
  if (display->GetOutlineVisibility() && cutLines->GetNumberOfCells() > 0)
  {
    LinePipeline2D& outline = d->Make(d->Outline2D, vtkInternal::SlotOutline2D, d->Outline);
    outline.Actor->GetProperty()->SetLineWidth(static_cast<float>(std::max(1.0, lineWidth)));
    outline.Actor->VisibilityOn();
  }
  else
  {
    d->Hide(vtkInternal::SlotOutline2D);
  }
  vtkInternal::SetDrawn(d->Fill, fillPoints, nullptr, cutPolys, fillColors);
  if (display->GetFillVisibility() && cutPolys->GetNumberOfCells() > 0)
  {
    d->Make(d->Fill2D, vtkInternal::SlotFill2D, d->Fill).Actor->VisibilityOn();
  }
  else
  {
    d->Hide(vtkInternal::SlotFill2D);
  }

  // Lines in viewport coordinates for picking.
  d->LineViewport.clear();
  d->LineViewportValid = false;

  // A markup that neither cuts the slice nor has a point in it offers no
  // handles there: they would move it from a place where it is not seen.
  d->HandlesOffered = pointInSlice || cutLines->GetNumberOfCells() > 0;
  this->UpdateHandles();
  this->UpdateLabels(glyphPixels);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::GetDrawnControlPoints(std::vector<int>& indices,
  std::vector<vtkVector2d>& displayPositions)
{
  vtkInternal* d = this->Internal;
  this->UpdateViewDependent();
  indices = d->DrawnIndices;
  displayPositions.clear();
  const vtkVector2d origin = d->ViewportOrigin();
  for (const vtkVector2d& v : d->DrawnViewport)
  {
    displayPositions.emplace_back(v[0] + origin[0], v[1] + origin[1]);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsWidget::SetActiveComponent(int componentType, int componentIndex)
{
  vtkInternal* d = this->Internal;
  if (componentType == ComponentNone)
  {
    componentIndex = -1;
  }
  if (d->ActiveType == componentType && d->ActiveIndex == componentIndex)
  {
    return;
  }
  d->ActiveType = componentType;
  d->ActiveIndex = componentIndex;
  const bool handle = componentType == ComponentTranslationHandle || componentType == ComponentRotationHandle ||
                      componentType == ComponentScaleHandle;
  this->GetInteractionWidget()->SetActiveComponent(handle ? componentType : ComponentNone,
    handle ? componentIndex : -1);
  if (vtkKSDLMarkupsDisplayNode* display = d->DisplayNode)
  {
    // The display node tells the other views and the panels which point is
    // under the mouse; its modified event rebuilds every view.
    display->SetActiveControlPoint(componentType == ComponentControlPoint ? componentIndex : -1);
  }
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
    if (dist2 <= pointRadius2 && dist2 < distance2)
    {
      distance2 = dist2;
      componentType = ComponentControlPoint;
      componentIndex = d->DrawnIndices[i];
    }
  }
  if (componentType != ComponentNone)
  {
    return true;
  }

  // Handles.
  if (this->GetInteractionWidget()->FindComponent(position, componentType, componentIndex, distance2))
  {
    return true;
  }

  // Lines, outlines and surfaces: the whole markup.
  if (!d->LineViewportValid)
  {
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
  const double lineTolerance = std::max(PickTolerance, 0.5 * (d->Is2D() ? d->LineWidth2D : 1.0));
  double best = std::numeric_limits<double>::max();
  for (const std::vector<vtkVector2d>& line : d->LineViewport)
  {
    for (size_t k = 0; k + 1 < line.size(); ++k)
    {
      best = std::min(best, segmentDistance2(p, line[k], line[k + 1]));
    }
  }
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
      return this->GetInteractionWidget()->StartInteraction(componentType, componentIndex, position);
    default: return false;
  }
  double start[3];
  this->DisplayToWorld(position, reference, start);
  if (componentType == ComponentControlPoint)
  {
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
  if (d->InteractionWidget && d->InteractionWidget->IsInteracting())
  {
    d->InteractionWidget->ContinueInteraction(position);
    return;
  }
  if (!d->Interacting || !node)
  {
    return;
  }
  const double* last = d->InteractionLastWorld.GetData();
  double world[3];
  this->DisplayToWorld(position, last, world);
  switch (d->InteractionType)
  {
    case ComponentControlPoint:
    {
      const int n = d->InteractionIndex;
      if (!node->ControlPointExists(n))
      {
        this->EndInteraction();
        return;
      }
      if (snapPosition)
      {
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
  if (this->Internal->InteractionWidget)
  {
    this->Internal->InteractionWidget->EndInteraction();
  }
  this->Internal->Interacting = false;
  this->Internal->InteractionType = ComponentNone;
  this->Internal->InteractionIndex = -1;
}
