#ifndef vtkKSDLTransformDisplayNode_h
#define vtkKSDLTransformDisplayNode_h

#include "vtkKSDLDisplayNode.h"

#include <string>
#include <vector>

class vtkColorTransferFunction;
class vtkKSDLTransformNode;

/// \brief How a transform is shown in the views and how its interaction
/// handles behave.
///
/// A transform is drawn in one of three ways, computed from the transform
/// to world of its node (any kind: linear, grid, B-spline, composite):
/// - glyphs: at regularly spaced points of the region (or at the control
///   points of a markups node) an arrow, cone or sphere whose size follows
///   the displacement there;
/// - grid: regularly spaced lines of the region, each point moved by the
///   displacement (scaled);
/// - contour: the surfaces (3D) or lines (slice views) where the
///   displacement magnitude takes the given levels.
/// The region is the bounding box of the region node (volume, model, slice,
/// ROI or plane) and, without one, the extent of the transform's own grid
/// (displacement field) or, for transforms without a grid, a 200 mm cube
/// around the origin. Slice views draw the part of the visualisation that
/// lies in their slice plane. Colours come from the colour map, indexed by
/// the displacement magnitude in mm.
///
/// The interaction handles (the "editor") translate, rotate and scale a
/// linear transform in the views; each of the three kinds can be enabled
/// separately for 3D and slice views, with the visibility of each
/// component (X, Y, Z, view plane).
class KSDLCORE_EXPORT vtkKSDLTransformDisplayNode : public vtkKSDLDisplayNode
{
public:
  static vtkKSDLTransformDisplayNode* New();
  vtkTypeMacro(vtkKSDLTransformDisplayNode, vtkKSDLDisplayNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "TransformDisplayNode"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLTransformDisplayNode);
  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;

  enum VisualizationModes
  {
    VIS_MODE_GLYPH = 0,
    VIS_MODE_GRID = 1,
    VIS_MODE_CONTOUR = 2
  };
  enum GlyphTypes
  {
    GLYPH_TYPE_ARROW = 0,
    GLYPH_TYPE_CONE = 1,
    GLYPH_TYPE_SPHERE = 2
  };

  static const char* GetVisualizationModeAsString(int mode);
  static int GetVisualizationModeFromString(const char* name);
  static const char* GetGlyphTypeAsString(int type);
  static int GetGlyphTypeFromString(const char* name);

  /// The transform node that shows this display node (null when none).
  vtkKSDLTransformNode* GetTransformNode();

  vtkGetMacro(VisualizationMode, int);
  vtkSetClampMacro(VisualizationMode, int, VIS_MODE_GLYPH, VIS_MODE_CONTOUR);

  // ---- Region and glyph points ------------------------------------------
  static const char* GetRegionNodeReferenceRole() { return "region"; }
  static const char* GetGlyphPointsNodeReferenceRole() { return "glyphPoints"; }
  /// The node whose bounds are the region drawn in 3D views (null: the
  /// transform's own extent).
  vtkKSDLNode* GetRegionNode();
  void SetAndObserveRegionNode(vtkKSDLNode* node);
  /// A markups node whose control points are where glyphs start (null:
  /// regularly spaced points of the region).
  vtkKSDLNode* GetGlyphPointsNode();
  void SetAndObserveGlyphPointsNode(vtkKSDLNode* node);

  // ---- Glyphs -------------------------------------------------------------
  vtkGetMacro(GlyphSpacingMm, double);
  vtkSetMacro(GlyphSpacingMm, double);
  vtkGetMacro(GlyphScalePercent, double);
  vtkSetMacro(GlyphScalePercent, double);
  vtkGetMacro(GlyphDisplayRangeMaxMm, double);
  vtkSetMacro(GlyphDisplayRangeMaxMm, double);
  vtkGetMacro(GlyphDisplayRangeMinMm, double);
  vtkSetMacro(GlyphDisplayRangeMinMm, double);
  vtkGetMacro(GlyphType, int);
  vtkSetClampMacro(GlyphType, int, GLYPH_TYPE_ARROW, GLYPH_TYPE_SPHERE);
  /// 3D glyphs: tip length as percentage of the glyph length.
  vtkGetMacro(GlyphTipLengthPercent, double);
  vtkSetMacro(GlyphTipLengthPercent, double);
  vtkGetMacro(GlyphDiameterMm, double);
  vtkSetMacro(GlyphDiameterMm, double);
  vtkGetMacro(GlyphShaftDiameterPercent, double);
  vtkSetMacro(GlyphShaftDiameterPercent, double);
  vtkGetMacro(GlyphResolution, int);
  vtkSetClampMacro(GlyphResolution, int, 3, 100);
  /// Slice-view glyphs: tip length of the arrows, resolution of the circles.
  vtkGetMacro(GlyphTipLengthPercent2D, double);
  vtkSetMacro(GlyphTipLengthPercent2D, double);
  vtkGetMacro(GlyphResolution2D, int);
  vtkSetClampMacro(GlyphResolution2D, int, 3, 100);

  // ---- Grid -----------------------------------------------------------------
  vtkGetMacro(GridScalePercent, double);
  vtkSetMacro(GridScalePercent, double);
  vtkGetMacro(GridSpacingMm, double);
  vtkSetMacro(GridSpacingMm, double);
  vtkGetMacro(GridLineDiameterMm, double);
  vtkSetMacro(GridLineDiameterMm, double);
  vtkGetMacro(GridResolutionMm, double);
  vtkSetMacro(GridResolutionMm, double);
  vtkGetMacro(GridShowNonWarped, bool);
  vtkSetMacro(GridShowNonWarped, bool);
  vtkBooleanMacro(GridShowNonWarped, bool);

  // ---- Contour ----------------------------------------------------------------
  void GetContourLevelsMm(std::vector<double>& levels) const { levels = this->ContourLevelsMm; }
  const std::vector<double>& GetContourLevelsMm() const { return this->ContourLevelsMm; }
  void SetContourLevelsMm(const std::vector<double>& levels);
  /// The levels as text: numbers separated by single spaces.
  std::string GetContourLevelsMmAsString() const;
  /// Sets the levels from numbers separated by blanks; what is not a number
  /// ends the list.
  void SetContourLevelsMmFromString(const char* text);
  static std::vector<double> ConvertContourLevelsFromString(const char* text);
  static bool IsContourLevelEqual(const std::vector<double>& a, const std::vector<double>& b);
  vtkGetMacro(ContourResolutionMm, double);
  vtkSetMacro(ContourResolutionMm, double);
  vtkGetMacro(ContourOpacity, double);
  vtkSetClampMacro(ContourOpacity, double, 0.0, 1.0);

  // ---- Colours ------------------------------------------------------------------
  /// Displacement magnitude (mm) to colour. Never null.
  vtkColorTransferFunction* GetColorMap();
  /// Copies \a colorMap (null restores the default map).
  void SetColorMap(vtkColorTransferFunction* colorMap);
  /// The map a new display node starts with.
  static void SetDefaultColorMap(vtkColorTransferFunction* colorMap);

  // ---- Interaction handles ---------------------------------------------------------
  vtkGetMacro(EditorVisibility, bool);
  vtkSetMacro(EditorVisibility, bool);
  vtkBooleanMacro(EditorVisibility, bool);
  vtkGetMacro(EditorVisibility3D, bool);
  vtkSetMacro(EditorVisibility3D, bool);
  vtkGetMacro(EditorSliceIntersectionVisibility, bool);
  vtkSetMacro(EditorSliceIntersectionVisibility, bool);
  vtkGetMacro(EditorTranslationEnabled, bool);
  vtkSetMacro(EditorTranslationEnabled, bool);
  vtkGetMacro(EditorRotationEnabled, bool);
  vtkSetMacro(EditorRotationEnabled, bool);
  vtkGetMacro(EditorScalingEnabled, bool);
  vtkSetMacro(EditorScalingEnabled, bool);
  vtkGetMacro(EditorTranslationSliceEnabled, bool);
  vtkSetMacro(EditorTranslationSliceEnabled, bool);
  vtkGetMacro(EditorRotationSliceEnabled, bool);
  vtkSetMacro(EditorRotationSliceEnabled, bool);
  vtkGetMacro(EditorScalingSliceEnabled, bool);
  vtkSetMacro(EditorScalingSliceEnabled, bool);
  /// Handle components shown, in the order X, Y, Z, view plane.
  vtkGetVector4Macro(TranslationHandleComponentVisibility3D, bool);
  vtkSetVector4Macro(TranslationHandleComponentVisibility3D, bool);
  vtkGetVector4Macro(RotationHandleComponentVisibility3D, bool);
  vtkSetVector4Macro(RotationHandleComponentVisibility3D, bool);
  vtkGetVector4Macro(ScaleHandleComponentVisibility3D, bool);
  vtkSetVector4Macro(ScaleHandleComponentVisibility3D, bool);
  vtkGetVector4Macro(TranslationHandleComponentVisibilitySlice, bool);
  vtkSetVector4Macro(TranslationHandleComponentVisibilitySlice, bool);
  vtkGetVector4Macro(RotationHandleComponentVisibilitySlice, bool);
  vtkSetVector4Macro(RotationHandleComponentVisibilitySlice, bool);
  vtkGetVector4Macro(ScaleHandleComponentVisibilitySlice, bool);
  vtkSetVector4Macro(ScaleHandleComponentVisibilitySlice, bool);
  /// Size of the handles, percent of the view size.
  vtkGetMacro(InteractionSizePercent, double);
  vtkSetMacro(InteractionSizePercent, double);

protected:
  vtkKSDLTransformDisplayNode();
  ~vtkKSDLTransformDisplayNode() override;

  int VisualizationMode = VIS_MODE_GLYPH;

  double GlyphSpacingMm = 10.0;
  double GlyphScalePercent = 100.0;
  double GlyphDisplayRangeMaxMm = 100.0;
  double GlyphDisplayRangeMinMm = 0.01;
  int GlyphType = GLYPH_TYPE_ARROW;
  double GlyphTipLengthPercent = 30.0;
  double GlyphDiameterMm = 5.0;
  double GlyphShaftDiameterPercent = 40.0;
  int GlyphResolution = 6;
  double GlyphTipLengthPercent2D = 30.0;
  int GlyphResolution2D = 6;

  double GridScalePercent = 100.0;
  double GridSpacingMm = 15.0;
  double GridLineDiameterMm = 1.0;
  double GridResolutionMm = 5.0;
  bool GridShowNonWarped = false;

  std::vector<double> ContourLevelsMm;
  double ContourResolutionMm = 5.0;
  double ContourOpacity = 0.8;

  vtkColorTransferFunction* ColorMap = nullptr;

  bool EditorVisibility = false;
  bool EditorVisibility3D = true;
  bool EditorSliceIntersectionVisibility = true;
  bool EditorTranslationEnabled = true;
  bool EditorRotationEnabled = true;
  bool EditorScalingEnabled = false;
  bool EditorTranslationSliceEnabled = true;
  bool EditorRotationSliceEnabled = true;
  bool EditorScalingSliceEnabled = false;
  bool TranslationHandleComponentVisibility3D[4] = { true, true, true, false };
  bool RotationHandleComponentVisibility3D[4] = { true, true, true, false };
  bool ScaleHandleComponentVisibility3D[4] = { true, true, true, false };
  bool TranslationHandleComponentVisibilitySlice[4] = { true, true, true, true };
  bool RotationHandleComponentVisibilitySlice[4] = { false, false, false, true };
  bool ScaleHandleComponentVisibilitySlice[4] = { true, true, true, false };
  double InteractionSizePercent = 5.0;

private:
  vtkKSDLTransformDisplayNode(const vtkKSDLTransformDisplayNode&) = delete;
  void operator=(const vtkKSDLTransformDisplayNode&) = delete;
};

#endif
