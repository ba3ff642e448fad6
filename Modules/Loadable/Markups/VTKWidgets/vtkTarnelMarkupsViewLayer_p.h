#ifndef vtkTarnelMarkupsViewLayer_p_h
#define vtkTarnelMarkupsViewLayer_p_h

//  This file is not part of the public interface of the library.

// What the markups widgets of one view draw together: the glyphs of their
// control points and their labels. Each mapper the software renderer draws
// costs it about 55 KiB, and most markups (point lists) draw nothing else:
// with a mapper of their own for their glyphs and one for their labels in
// each view, a list of five points cost over half a megabyte. The widgets of
// a view hand their glyph points and their labels to the view's layer, which
// draws the glyphs of one style of all of them with one mapper, and all
// their labels from one texture with one mapper (more textures only when the
// labels do not fit in one).

#include "vtkTarnelMarkupsDrawing.h"

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkFloatArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkTexture.h>
#include <vtkTexturedActor2D.h>
#include <vtkUnsignedCharArray.h>
#include <vtkVector.h>
#include <vtkWeakPointer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vtkTarnelMarkupsDrawing
{
/// A label's text rendered: its pixels (RGBA rows from the bottom), its size
/// and where its lower left corner is from the label's anchor. The pixels
/// are let go once the view's layer has them in its texture (see
/// LabelSource); the serial tells this rendering from every other one.
struct RenderedText
{
  std::vector<unsigned char> Pixels;
  int Width = 0;
  int Height = 0;
  int Offset[2] = { 0, 0 };
  std::uint64_t Serial = 0;
};

/// The labels one widget draws in a view, as the view's layer reads them:
/// their number, the rendered text of each (null when it renders to nothing)
/// and its anchor (viewport pixels). The layer copies the pixels of each
/// rendering into its texture once, then tells the source it may let them
/// go (ReleasePixels): the texture is the one copy kept, and the layer
/// copies them from there when it packs its labels again.
class LabelSource
{
public:
  virtual ~LabelSource() = default;
  virtual int GetNumberOfLabels() const = 0;
  virtual const RenderedText* GetRendered(int i) const = 0;
  virtual vtkVector2d GetLabelPosition(int i) const = 0;
  /// The pixels of label \a i (rendered again when they were let go: a
  /// layer that never had them asks for them).
  virtual const std::vector<unsigned char>& GetPixels(int i) = 0;
  /// The layer holds the pixels of every label of the source.
  virtual void ReleasePixels() = 0;
};

/// The shared drawing of one renderer (see the top of this file). A widget
/// takes the layer of its renderer (Of) while it draws there, and hands it
/// its parts under its own key (a number that orders the widgets: parts of
/// later widgets are drawn over those of earlier ones). What changed is put
/// together at the start of the renderer's next render, once for all
/// widgets. The layer's props are kept after the widgets' own props (the
/// glyphs over the widgets' lines, the labels over everything), and leave
/// the renderer with the last widget.
class ViewLayer
{
public:
  /// The layer of \a renderer (made when it has none).
  static std::shared_ptr<ViewLayer> Of(vtkRenderer* renderer);
  ~ViewLayer();

  /// How a batch of 2D glyphs is drawn: the shape (vtkGlyphSource2D type),
  /// filled or not, the size in pixels, the width of its lines and the size
  /// of its points.
  struct GlyphStyle
  {
    int Shape = 0;
    bool Filled = false;
    double Scale = 1.0;
    double LineWidth = 1.0;
    double PointSize = 1.0;
  };

  /// 2D glyphs (viewport coordinates, RGBA colours) of part \a part of the
  /// widget \a owner; no points take them away.
  void SetGlyphs2D(std::uint64_t owner, int part, const GlyphStyle& style, vtkPoints* points,
    vtkUnsignedCharArray* colors);
  /// Points of a 3D view (world coordinates, RGBA colours) drawn as points
  /// shaded as spheres of \a pointSize pixels; no points take them away.
  void SetSpheres3D(std::uint64_t owner, double pointSize, vtkPoints* points, vtkUnsignedCharArray* colors);
  /// The labels of \a owner (null takes them away). \a imagesChanged: the
  /// rendered texts changed (else only their positions).
  void SetLabels(std::uint64_t owner, LabelSource* labels, bool imagesChanged);
  /// Takes everything of \a owner away.
  void Remove(std::uint64_t owner);
  /// Puts the layer's props after every other prop of the renderer.
  void Raise();

  /// What is drawn now (tests): the props of the layer, in drawing order.
  std::vector<vtkProp*> GetProps() const;

  /// Brings the props in step with the parts (done at the start of every
  /// render of the renderer).
  void Update();

  /// A new key for a widget: later ones are drawn over earlier ones.
  static std::uint64_t NewOwnerKey();
  /// A new serial for a rendered text (RenderedText::Serial).
  static std::uint64_t NewTextSerial();

private:
  explicit ViewLayer(vtkRenderer* renderer);
  ViewLayer(const ViewLayer&) = delete;
  void operator=(const ViewLayer&) = delete;

  static void OnRenderStart(vtkObject*, unsigned long, void* clientData, void*);

  using PartKey = std::pair<std::uint64_t, int>;
  /// Styles compared at a thousandth of a pixel: sizes computed for each
  /// widget from the same view differ in their last bits.
  using StyleKey = std::tuple<int, bool, long long, long long, long long>;
  static StyleKey KeyOf(const GlyphStyle& style);
  struct Points
  {
    vtkSmartPointer<vtkPoints> Positions;
    vtkSmartPointer<vtkUnsignedCharArray> Colors;
  };
  /// The 2D glyphs of a part, copied (XYZ and RGBA of each point): a points
  /// and a colours object for the few glyphs of every list in every view
  /// cost more than their values.
  struct FlatPoints
  {
    std::vector<double> Positions;
    std::vector<unsigned char> Colors;
  };
  struct GlyphBatch
  {
    std::unique_ptr<GlyphPipeline2D> Pipeline;
    std::map<PartKey, FlatPoints> Parts;
    bool Dirty = true;
  };
  /// Spheres of one size, opaque or not (the translucent ones are drawn in
  /// the translucent pass, the opaque ones must not be).
  using SphereKey = std::pair<long long, bool>;
  struct SphereBatch
  {
    vtkNew<vtkPolyData> Data;
    vtkNew<vtkPolyDataMapper> Mapper;
    vtkNew<vtkActor> Actor;
    std::map<std::uint64_t, Points> Parts;
    bool Dirty = true;
    explicit SphereBatch(double pointSize);
  };
  /// One texture of labels: the rendered texts packed row by row, drawn as
  /// one quad a label.
  struct LabelPage
  {
    vtkNew<vtkImageData> Atlas;
    vtkNew<vtkTexture> Texture;
    vtkNew<vtkPoints> Corners;
    vtkNew<vtkFloatArray> TCoords;
    vtkNew<vtkPolyData> Quads;
    vtkNew<vtkPolyDataMapper2D> Mapper;
    vtkNew<vtkTexturedActor2D> Actor;
    int Size[2] = { 1, 1 };
    LabelPage();
  };
  /// Where a label's text is: its page (-1: not drawn), its lower left
  /// corner there and the serial of the rendering copied there.
  struct LabelPlace
  {
    int Page = -1;
    int X = 0;
    int Y = 0;
    std::uint64_t Serial = 0;
  };
  struct LabelPart
  {
    LabelSource* Source = nullptr;
    std::vector<LabelPlace> Places;
  };

  void AddProp(vtkProp* prop);
  void RemoveProp(vtkProp* prop);
  void UpdateGlyphs(GlyphBatch& batch);
  void UpdateSpheres(SphereBatch& batch);
  void PackLabels();
  void PlaceLabels();
  /// Calls \a visit with the place, the rendered text and the anchor of
  /// every label drawn.
  template <typename TVisit>
  void ForEachPlacedLabel(TVisit visit) const;

  /// The renderer the layer was made for (its key among the layers).
  vtkRenderer* Key;
  vtkWeakPointer<vtkRenderer> Renderer;
  vtkNew<vtkCallbackCommand> RenderCallback;
  unsigned long RenderTag = 0;
  std::map<StyleKey, GlyphBatch> Glyphs;
  std::map<PartKey, StyleKey> GlyphStyles;
  std::map<SphereKey, std::unique_ptr<SphereBatch>> Spheres;
  std::map<std::uint64_t, SphereKey> SphereStyles;
  std::map<std::uint64_t, LabelPart> Labels;
  std::vector<std::unique_ptr<LabelPage>> Pages;
  bool LabelsPacked = true;
  bool LabelsPlaced = true;
  /// The layer's props in the renderer, in the order they were added.
  std::vector<vtkProp*> Added;
};
} // namespace vtkTarnelMarkupsDrawing

#endif
