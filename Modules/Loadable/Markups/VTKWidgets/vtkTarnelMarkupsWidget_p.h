#ifndef vtkTarnelMarkupsWidget_p_h
#define vtkTarnelMarkupsWidget_p_h

//  This file is not part of the public interface of the library.

// The private part of vtkTarnelMarkupsWidget (its drawing has its own source
// file): the drawing bounds and helpers, the labels, and the pipelines.

#include "vtkTarnelMarkupsWidget.h"

#include "vtkTarnelMarkupsDrawing.h"
#include "vtkTarnelMarkupsViewLayer_p.h"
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

namespace vtkTarnelMarkupsWidgetDetail
{
/// Smallest drawn glyph, in pixels.
constexpr double MinimumGlyphPixels = 3.0;
/// Largest sphere glyph drawn as a point shaded as a sphere (pixels; the
/// renderers draw points up to about 250 pixels wide).
constexpr double MaximumPointGlyphPixels = 120.0;
/// Most control points drawn as instances of a 3D shape; more are drawn as
/// points shaded as spheres.
constexpr size_t InstancedGlyphLimit = 5000;

/// The labels of a widget in a view (control point labels and the
/// properties label): texts at viewport positions (pixels from the
/// viewport's lower left; the lower left corner of each text), all in one
/// style. Each text is rendered once into an image of its own; the view's
/// layer packs the images of the labels of all the widgets of the view into
/// one texture, drawn by one textured 2D actor as one quad a label, and the
/// set lets the images' pixels go once the layer has them (it keeps their
/// sizes: the layer moves them within its texture when it packs its labels
/// again). A text whose pixels are asked for after that is rendered again. (VTK's labelled data mapper made fifty text mappers for
/// every mapper, used or not, and a text mapper draws with a 2D mapper of its
/// own, which the software renderer makes for about 55 KiB: labels were most
/// of what a list cost in a view.)
class LabelSet : public LabelSource
{
public:
  /// The style of every label (font, size, colour, opacity).
  vtkTextProperty* GetTextProperty() { return this->Style; }

  /// What SetLabels changed.
  enum Change
  {
    Unchanged,
    Moved,
    Rendered
  };
  /// The labels drawn: \a texts at \a positions (same length), texts
  /// rendered at \a dpi.
  Change SetLabels(const std::vector<std::string>& texts, const std::vector<vtkVector2d>& positions, int dpi)
  {
    const size_t count = std::min(texts.size(), positions.size());
    const bool restyled = this->Style->GetMTime() != this->StyleTime || dpi != this->DPI;
    const bool sameTexts =
      !restyled && count == this->Texts.size() && std::equal(this->Texts.begin(), this->Texts.end(), texts.begin());
    Change change = Unchanged;
    if (!sameTexts)
    {
      this->StyleTime = this->Style->GetMTime();
      this->DPI = dpi;
      this->Texts.assign(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(count));
      this->RenderTexts(restyled);
      change = Rendered;
    }
    if (change == Rendered || !std::equal(this->Positions.begin(), this->Positions.end(), positions.begin()) ||
        this->Positions.size() != count)
    {
      this->Positions.assign(positions.begin(), positions.begin() + static_cast<std::ptrdiff_t>(count));
      change = change == Rendered ? Rendered : Moved;
    }
    return change;
  }
  int GetNumberOfLabels() const override { return static_cast<int>(this->Texts.size()); }
  std::string GetLabelText(int i) const
  {
    return i >= 0 && i < this->GetNumberOfLabels() ? this->Texts[i] : std::string();
  }
  vtkVector2d GetLabelPosition(int i) const override
  {
    return i >= 0 && i < this->GetNumberOfLabels() ? this->Positions[i] : vtkVector2d(0.0, 0.0);
  }
  const RenderedText* GetRendered(int i) const override
  {
    return i >= 0 && i < this->GetNumberOfLabels() ? this->Images[i] : nullptr;
  }
  const std::vector<unsigned char>& GetPixels(int i) override
  {
    static const std::vector<unsigned char> none;
    if (i < 0 || i >= this->GetNumberOfLabels())
    {
      return none;
    }
    RenderedText* image = this->Images[i];
    if (image->Pixels.empty() && image->Width > 0 && image->Height > 0)
    {
      // The same text in the same style renders to the same pixels.
      RenderedText again = this->Render(this->Texts[i]);
      again.Serial = image->Serial;
      *image = std::move(again);
    }
    return image->Pixels;
  }
  void ReleasePixels() override
  {
    for (auto& entry : this->Cache)
    {
      std::vector<unsigned char>().swap(entry.second.Pixels);
    }
  }

private:
  RenderedText Render(const std::string& text)
  {
    RenderedText rendered;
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
    rendered.Serial = ViewLayer::NewTextSerial();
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
  /// changed); texts no longer drawn are not kept.
  void RenderTexts(bool restyled)
  {
    std::map<std::string, RenderedText> kept;
    if (!restyled)
    {
      kept.swap(this->Cache);
    }
    this->Cache.clear();
    this->Images.clear();
    for (const std::string& text : this->Texts)
    {
      auto cached = this->Cache.find(text);
      if (cached == this->Cache.end())
      {
        auto found = kept.find(text);
        cached = this->Cache.emplace(text, found != kept.end() ? std::move(found->second) : this->Render(text)).first;
      }
      this->Images.push_back(&cached->second);
    }
  }

  vtkNew<vtkTextProperty> Style;
  vtkMTimeType StyleTime = 0;
  int DPI = 0;
  std::vector<std::string> Texts;
  std::vector<vtkVector2d> Positions;
  std::map<std::string, RenderedText> Cache;
  /// The rendered text of each label (in Cache).
  std::vector<RenderedText*> Images;
};

/// The glyph shape of vtkGlyphSource2D for a display node glyph type.
inline int glyphShape2D(int glyphType)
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
inline bool glyphFillable(int glyphType)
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
inline void placeDirectionMarkers(const std::vector<vtkVector3d>& vertices, bool closed, double spacing, TPlace place)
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
inline void appendArrowHead(vtkPoints* points, vtkCellArray* polys, vtkUnsignedCharArray* colors,
  const vtkVector3d& center, const vtkVector3d& direction, double height, bool flat, const double rgb[3],
  double opacity)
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
inline double fading(double distance, double start, double end)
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
} // namespace vtkTarnelMarkupsWidgetDetail

using namespace vtkTarnelMarkupsWidgetDetail;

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
  /// (most lists use none of them: their glyphs and labels are drawn by the
  /// view's layer), and then kept.
  enum Slot
  {
    SlotFill3D,
    SlotOutline3D,
    SlotLines3D,
    SlotGlyphs3D,
    SlotFill2D,
    SlotOutline2D,
    SlotLines2D,
    SlotCrossings2D,
    SlotMarkers3D,
    SlotMarkers2D,
    SlotOccludedLines2D,
    SlotOccludedGlyphs,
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
    if (this->Layer)
    {
      // The glyphs and labels of the view's layer over the widgets' props.
      this->Layer->Raise();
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
    if (this->Layer)
    {
      this->Layer->Remove(this->LayerKey);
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
  /// drawn as points shaded as spheres (one vertex each), by the view's
  /// layer with those of the other widgets; octahedra, and spheres too large
  /// on the screen for a point, as instances of the shared shape, by the
  /// widget's own actor (made when first needed). Instanced shapes cost the
  /// software renderer several kilobytes each while it draws them (a closed
  /// curve of 100,000 points ran out of memory): beyond InstancedGlyphLimit
  /// points, every glyph is a point.
  struct Glyphs3D
  {
    vtkNew<vtkPolyData> Points;
    vtkNew<vtkGlyph3DMapper> ShapeMapper;
    vtkNew<vtkActor> Actor;
    vtkAlgorithmOutput* Source = nullptr;
    Glyphs3D()
    {
      this->ShapeMapper->SetInputData(this->Points);
      this->ShapeMapper->SetScalarModeToUsePointData();
      this->ShapeMapper->SetColorModeToDirectScalars();
      this->ShapeMapper->ScalarVisibilityOn();
      // Every glyph is scaled by the scale factor alone (the diameter in world units).
      this->ShapeMapper->ScalingOn();
      this->ShapeMapper->SetScaleModeToNoDataScaling();
      this->ShapeMapper->OrientOff();
      this->Actor->SetMapper(this->ShapeMapper);
      this->Actor->PickableOff();
      this->Actor->VisibilityOff();
    }
    /// Draws the glyphs as instances of \a source.
    void SetShape(vtkAlgorithmOutput* source)
    {
      if (source != this->Source)
      {
        this->ShapeMapper->SetSourceConnection(source);
        this->Source = source;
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
  LabelSet& MakeLabels()
  {
    if (!this->LabelTexts)
    {
      this->LabelTexts.reset(new LabelSet);
    }
    return *this->LabelTexts;
  }
  /// The labels drawn now: \a texts at \a positions (none: no labels).
  void SetLabels(const std::vector<std::string>& texts, const std::vector<vtkVector2d>& positions, int dpi)
  {
    if (!this->LabelTexts && texts.empty())
    {
      return;
    }
    const LabelSet::Change change = this->MakeLabels().SetLabels(texts, positions, dpi);
    this->LabelsShown = !texts.empty();
    if (this->Layer && (change != LabelSet::Unchanged || texts.empty()))
    {
      this->Layer->SetLabels(this->LayerKey, this->LabelsShown ? this->LabelTexts.get() : nullptr,
        change == LabelSet::Rendered);
    }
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
    vtkMatrix4x4::DeepCopy(this->XYToRAS, slice->GetXYToRAS());
    vtkMatrix4x4::Invert(this->XYToRAS, this->RASToXY);
    double origin[4] = { 0, 0, 0, 1 };
    double ras[4];
    vtkMatrix4x4::MultiplyPoint(this->XYToRAS, origin, ras);
    std::copy(ras, ras + 3, this->SliceOrigin);
    // (Row-major elements: column 0 and column 1.)
    double x[3] = { this->XYToRAS[0], this->XYToRAS[4], this->XYToRAS[8] };
    double y[3] = { this->XYToRAS[1], this->XYToRAS[5], this->XYToRAS[9] };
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
    vtkMatrix4x4::MultiplyPoint(this->RASToXY, in, out);
    double d[3];
    vtkMath::Subtract(world, this->SliceOrigin, d);
    return vtkVector3d(out[0], out[1], vtkMath::Dot(d, this->SliceNormal));
  }
  vtkVector3d XYToWorld(double x, double y) const
  {
    double in[4] = { x, y, 0.0, 1.0 };
    double out[4];
    vtkMatrix4x4::MultiplyPoint(this->XYToRAS, in, out);
    return vtkVector3d(out[0], out[1], out[2]);
  }

  // --- 3D: projection ---------------------------------------------------------
  void UpdateProjection()
  {
    vtkMatrix4x4::Identity(this->Projection);
    if (!this->Renderer || !this->Renderer->GetActiveCamera())
    {
      return;
    }
    vtkCamera* camera = this->Renderer->GetActiveCamera();
    vtkMatrix4x4::DeepCopy(this->Projection,
      camera->GetCompositeProjectionTransformMatrix(this->Renderer->GetTiledAspectRatio(), 0.0, 1.0));
  }
  /// Viewport coordinates (pixels from the viewport's lower left) and depth.
  vtkVector3d WorldToViewport(const double world[3]) const
  {
    double in[4] = { world[0], world[1], world[2], 1.0 };
    double out[4];
    vtkMatrix4x4::MultiplyPoint(this->Projection, in, out);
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

  /// What the widget draws taken away (the markup is not visible).
  void ClearDrawn();
  /// The glyphs drawn in the plane of the view taken away.
  void RemoveGlyphs2D();
  /// The steps of drawing a 3D view: the surfaces, their outlines and the
  /// lines in world coordinates (sizes follow the camera), the 3D glyphs of
  /// the control points, and the pipelines that show them.
  void BuildDrawn3D();
  void DrawGlyphs3D();
  void ShowDrawn3D();
  /// The steps of the view-dependent drawing of a 3D view (UpdateView3D()):
  /// the glyphs' shape and size; the line widths in pixels (a fraction of
  /// the glyph, or the absolute diameter), returned; direction markers along
  /// the lines, sized by the line's thickness in millimetres; and the
  /// occluded points and lines drawn again over the view.
  void SizeGlyphs3D(double diameter, double glyphPixels);
  double SizeLines3D(double glyphPixels, double worldPerPixel);
  void DrawDirectionMarkers3D(double diameter, double lineWidth, double worldPerPixel);
  void DrawOccluded3D(bool glyph3D, double glyphPixels, double lineWidth);
  /// What the lines projected onto a slice view leave for the direction
  /// markers and the crossing marks: the runs drawn (XY) with their fading,
  /// and where the lines cross the slice.
  struct ProjectedLines2D
  {
    std::vector<std::vector<vtkVector3d>> Runs;
    std::vector<std::vector<double>> RunAlpha;
    vtkNew<vtkPoints> Crossings;
    vtkSmartPointer<vtkUnsignedCharArray> CrossingColors = newColors();
  };
  /// The steps of drawing a slice view (UpdateView2D()). The control points
  /// in the slice, and with projection the others; true when one is in it.
  bool DrawControlPoints2D(double glyphPixels);
  /// The lines projected onto the slice, fading with their distance from it.
  void ProjectLines2D(const double lineColor[3], ProjectedLines2D& projected);
  /// Shows the projected lines; their width in pixels.
  double ShowLines2D(double glyphPixels);
  /// Direction markers along the drawn runs, in pixels: the marker scale
  /// times the drawn line width, fading with the line.
  void DrawDirectionMarkers2D(const ProjectedLines2D& projected, double lineWidth, const double lineColor[3]);
  void DrawCrossings2D(const ProjectedLines2D& projected, double glyphPixels, double lineWidth);
  /// Where the markup's surfaces cut the slice; true when they do.
  bool DrawSliceCut2D(double lineWidth, const double lineColor[3]);

  vtkTarnelMarkupsWidget* External;
  vtkWeakPointer<vtkKSDLMarkupsNode> MarkupsNode;
  vtkWeakPointer<vtkKSDLMarkupsDisplayNode> DisplayNode;
  vtkWeakPointer<vtkRenderer> Renderer;
  vtkWeakPointer<vtkKSDLAbstractViewNode> ViewNode;
  double SliceTolerance = 0.5;
  int ActiveType = ComponentNone;
  int ActiveIndex = -1;

  // The slice's XY-to-RAS matrix and its inverse, the camera's composite
  // projection (row-major elements, held in place: a matrix object of each
  // for every list in every view cost more than its elements).
  double XYToRAS[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
  double RASToXY[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
  double SliceOrigin[3] = { 0.0, 0.0, 0.0 };
  double SliceNormal[3] = { 0.0, 0.0, 1.0 };
  double SlicePixelSize = 1.0;
  double Projection[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

  /// The shared drawing of the view (glyphs of the control points and
  /// labels), while the widget has a renderer, and the widget's key there.
  std::shared_ptr<ViewLayer> Layer;
  const std::uint64_t LayerKey = ViewLayer::NewOwnerKey();
  // Control points: 3D glyphs drawn as instances of a shape, and the
  // points of those drawn as points shaded as spheres.
  std::unique_ptr<Glyphs3D> Glyphs;
  vtkSmartPointer<vtkPoints> SpherePoints;
  vtkSmartPointer<vtkUnsignedCharArray> SphereColors;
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
  std::unique_ptr<LabelSet> LabelTexts;
  bool LabelsShown = false;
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

#endif
