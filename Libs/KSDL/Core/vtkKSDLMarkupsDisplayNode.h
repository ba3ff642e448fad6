#ifndef vtkKSDLMarkupsDisplayNode_h
#define vtkKSDLMarkupsDisplayNode_h

#include "vtkKSDLDisplayNode.h"

#include <string>

class vtkTextProperty;

/// \brief How a markups node is drawn: glyphs of its control points, their
/// labels, its lines, fill and outline, its projection into slice views and
/// its interaction handles.
///
/// The display node's colour is the colour of unselected points, its
/// selected colour that of selected points; the active colour marks the
/// point under the mouse. Sizes are either relative to the view (glyph scale
/// and text scale, percent of the view height; line thickness, a fraction of
/// the glyph size) or absolute (glyph size, line diameter, in mm): the
/// use-glyph-scale flag and the curve line size mode choose.
///
/// Enumerations convert to and from names (glyph types, snap modes, curve
/// line size modes); an unknown glyph type name converts to 0, which is no
/// glyph type. The text style of the labels is a VTK text property, which
/// converts to and from a text (GetTextPropertyAsString,
/// UpdateTextPropertyFromString) for scene files and user settings.
class KSDLCORE_EXPORT vtkKSDLMarkupsDisplayNode : public vtkKSDLDisplayNode
{
public:
  static vtkKSDLMarkupsDisplayNode* New();
  vtkTypeMacro(vtkKSDLMarkupsDisplayNode, vtkKSDLDisplayNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MarkupsDisplay"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLMarkupsDisplayNode);
  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;

  enum GlyphShapes
  {
    GlyphTypeInvalid = 0,
    Vertex2D = 1,
    Dash2D,
    Cross2D,
    ThickCross2D,
    Triangle2D,
    Square2D,
    Circle2D,
    Diamond2D,
    Arrow2D,
    ThickArrow2D,
    HookedArrow2D,
    StarBurst2D,
    Sphere3D,
    Diamond3D,
    GlyphTypeLast
  };
  static int GetMinimumGlyphType() { return Vertex2D; }
  static int GetMaximumGlyphType() { return Diamond3D; }
  static const char* GetGlyphTypeAsString(int glyphType);
  /// 0 for a name that is no glyph type.
  static int GetGlyphTypeFromString(const char* name);
  vtkGetMacro(GlyphType, int);
  void SetGlyphType(int glyphType);
  const char* GetGlyphTypeAsString() { return GetGlyphTypeAsString(this->GlyphType); }
  /// Sets the glyph type of that name; an unknown name changes nothing.
  void SetGlyphTypeFromString(const char* name);
  /// Whether the glyph is a 3D shape (sphere, diamond).
  bool GlyphTypeIs3D() const { return this->GlyphType == Sphere3D || this->GlyphType == Diamond3D; }

  enum SnapModes
  {
    SnapModeUnconstrained = 0,
    SnapModeToVisibleSurface,
    SnapMode_Last
  };
  static const char* GetSnapModeAsString(int mode);
  /// -1 for a name that is no snap mode.
  static int GetSnapModeFromString(const char* name);
  vtkGetMacro(SnapMode, int);
  vtkSetClampMacro(SnapMode, int, SnapModeUnconstrained, SnapModeToVisibleSurface);

  enum CurveLineSizeModes
  {
    UseLineThickness = 0,
    UseLineDiameter,
    CurveLineSizeMode_Last
  };
  static const char* GetCurveLineSizeModeAsString(int mode);
  /// -1 for a name that is no curve line size mode.
  static int GetCurveLineSizeModeFromString(const char* name);
  vtkGetMacro(CurveLineSizeMode, int);
  vtkSetClampMacro(CurveLineSizeMode, int, UseLineThickness, UseLineDiameter);
  const char* GetCurveLineSizeModeAsString() { return GetCurveLineSizeModeAsString(this->CurveLineSizeMode); }

  // ---- Points and labels --------------------------------------------------
  vtkGetMacro(GlyphScale, double);
  vtkSetMacro(GlyphScale, double);
  vtkGetMacro(GlyphSize, double);
  vtkSetMacro(GlyphSize, double);
  vtkGetMacro(UseGlyphScale, bool);
  vtkSetMacro(UseGlyphScale, bool);
  vtkBooleanMacro(UseGlyphScale, bool);
  vtkGetMacro(TextScale, double);
  vtkSetMacro(TextScale, double);
  vtkGetVector3Macro(ActiveColor, double);
  vtkSetVector3Macro(ActiveColor, double);
  vtkGetMacro(PropertiesLabelVisibility, bool);
  vtkSetMacro(PropertiesLabelVisibility, bool);
  vtkBooleanMacro(PropertiesLabelVisibility, bool);
  vtkGetMacro(PointLabelsVisibility, bool);
  vtkSetMacro(PointLabelsVisibility, bool);
  vtkBooleanMacro(PointLabelsVisibility, bool);
  /// Style of the labels; never null. Its changes modify the display node.
  vtkTextProperty* GetTextProperty() { return this->TextProperty; }
  void SetTextProperty(vtkTextProperty* property);
  /// "font-family:Arial;font-size:..;..." text of a text property (empty for null).
  static std::string GetTextPropertyAsString(vtkTextProperty* property);
  /// Applies the fields of such a text to \a property; unknown fields and
  /// values that do not convert are skipped.
  static void UpdateTextPropertyFromString(const std::string& text, vtkTextProperty* property);

  // ---- Lines, fill and outline --------------------------------------------
  vtkGetMacro(LineThickness, double);
  vtkSetMacro(LineThickness, double);
  vtkGetMacro(LineDiameter, double);
  vtkSetMacro(LineDiameter, double);
  vtkGetMacro(LineColorFadingStart, double);
  vtkSetMacro(LineColorFadingStart, double);
  vtkGetMacro(LineColorFadingEnd, double);
  vtkSetMacro(LineColorFadingEnd, double);
  vtkGetMacro(LineColorFadingSaturation, double);
  vtkSetMacro(LineColorFadingSaturation, double);
  vtkGetMacro(LineColorFadingHueOffset, double);
  vtkSetMacro(LineColorFadingHueOffset, double);
  vtkGetMacro(FillVisibility, bool);
  vtkSetMacro(FillVisibility, bool);
  vtkBooleanMacro(FillVisibility, bool);
  vtkGetMacro(OutlineVisibility, bool);
  vtkSetMacro(OutlineVisibility, bool);
  vtkBooleanMacro(OutlineVisibility, bool);
  vtkGetMacro(FillOpacity, double);
  vtkSetClampMacro(FillOpacity, double, 0.0, 1.0);
  vtkGetMacro(OutlineOpacity, double);
  vtkSetClampMacro(OutlineOpacity, double, 0.0, 1.0);
  vtkGetMacro(OccludedVisibility, bool);
  vtkSetMacro(OccludedVisibility, bool);
  vtkBooleanMacro(OccludedVisibility, bool);
  vtkGetMacro(OccludedOpacity, double);
  vtkSetClampMacro(OccludedOpacity, double, 0.0, 1.0);
  vtkGetMacro(LineDirectionVisibility, bool);
  vtkSetMacro(LineDirectionVisibility, bool);
  vtkGetMacro(LineDirectionVisibility2D, bool);
  vtkSetMacro(LineDirectionVisibility2D, bool);
  vtkGetMacro(LineDirectionVisibility3D, bool);
  vtkSetMacro(LineDirectionVisibility3D, bool);
  vtkGetMacro(LineDirectionMarkerForward, bool);
  vtkSetMacro(LineDirectionMarkerForward, bool);
  vtkGetMacro(LineDirectionMarkerScale, double);
  vtkSetMacro(LineDirectionMarkerScale, double);
  vtkGetMacro(LineDirectionMarkerSpacingScale, double);
  vtkSetMacro(LineDirectionMarkerSpacingScale, double);
  vtkGetMacro(LineSliceIntersectionPointVisibility, bool);
  vtkSetMacro(LineSliceIntersectionPointVisibility, bool);

  // ---- Slice views ----------------------------------------------------------
  vtkGetMacro(SliceProjection, bool);
  vtkSetMacro(SliceProjection, bool);
  vtkBooleanMacro(SliceProjection, bool);
  vtkGetMacro(SliceProjectionUseFiducialColor, bool);
  vtkSetMacro(SliceProjectionUseFiducialColor, bool);
  vtkBooleanMacro(SliceProjectionUseFiducialColor, bool);
  vtkGetMacro(SliceProjectionOutlinedBehindSlicePlane, bool);
  vtkSetMacro(SliceProjectionOutlinedBehindSlicePlane, bool);
  vtkBooleanMacro(SliceProjectionOutlinedBehindSlicePlane, bool);
  vtkGetVector3Macro(SliceProjectionColor, double);
  vtkSetVector3Macro(SliceProjectionColor, double);
  vtkGetMacro(SliceProjectionOpacity, double);
  vtkSetClampMacro(SliceProjectionOpacity, double, 0.0, 1.0);

  // ---- Interaction handles --------------------------------------------------
  vtkGetMacro(HandlesInteractive, bool);
  vtkSetMacro(HandlesInteractive, bool);
  vtkBooleanMacro(HandlesInteractive, bool);
  /// The same flag under the name the editors use.
  bool GetInteractionHandlesVisibility() { return this->GetHandlesInteractive(); }
  void SetInteractionHandlesVisibility(bool visible) { this->SetHandlesInteractive(visible); }
  vtkGetMacro(TranslationHandleVisibility, bool);
  vtkSetMacro(TranslationHandleVisibility, bool);
  vtkGetMacro(RotationHandleVisibility, bool);
  vtkSetMacro(RotationHandleVisibility, bool);
  vtkGetMacro(ScaleHandleVisibility, bool);
  vtkSetMacro(ScaleHandleVisibility, bool);
  /// X, Y, Z and view-plane handle components.
  vtkGetVector4Macro(TranslationHandleComponentVisibility, bool);
  vtkSetVector4Macro(TranslationHandleComponentVisibility, bool);
  vtkGetVector4Macro(RotationHandleComponentVisibility, bool);
  vtkSetVector4Macro(RotationHandleComponentVisibility, bool);
  vtkGetVector4Macro(ScaleHandleComponentVisibility, bool);
  vtkSetVector4Macro(ScaleHandleComponentVisibility, bool);
  vtkGetMacro(InteractionHandleScale, double);
  vtkSetMacro(InteractionHandleScale, double);
  /// Whether the markup can be resized by handles (ROIs and planes).
  bool GetScaleHandlesSupported();
  /// Handle kinds as the views number them: rotation 5, translation 6, scale 7.
  enum HandleTypes
  {
    ComponentRotationHandle = 5,
    ComponentTranslationHandle = 6,
    ComponentScaleHandle = 7
  };
  /// Visibility of the handles of one kind (false for any other number).
  bool GetHandleVisibility(int handleType);
  /// Shows or hides the handles of one kind; other numbers change nothing.
  void SetHandleVisibility(int handleType, bool visible);

  /// The index of the point under the mouse in a view, -1 when none.
  vtkGetMacro(ActiveControlPoint, int);
  vtkSetMacro(ActiveControlPoint, int);

protected:
  vtkKSDLMarkupsDisplayNode();
  ~vtkKSDLMarkupsDisplayNode() override;

  int GlyphType = Sphere3D;
  int SnapMode = SnapModeToVisibleSurface;
  int CurveLineSizeMode = UseLineThickness;
  double GlyphScale = 3.0;
  double GlyphSize = 5.0;
  bool UseGlyphScale = true;
  double TextScale = 3.0;
  double ActiveColor[3] = { 0.4, 1.0, 0.0 };
  bool PropertiesLabelVisibility = true;
  bool PointLabelsVisibility = false;
  vtkTextProperty* TextProperty = nullptr;

  double LineThickness = 0.2;
  double LineDiameter = 1.0;
  double LineColorFadingStart = 1.0;
  double LineColorFadingEnd = 10.0;
  double LineColorFadingSaturation = 1.0;
  double LineColorFadingHueOffset = 0.0;
  bool FillVisibility = true;
  bool OutlineVisibility = true;
  double FillOpacity = 0.5;
  double OutlineOpacity = 1.0;
  bool OccludedVisibility = false;
  double OccludedOpacity = 0.3;
  bool LineDirectionVisibility = false;
  bool LineDirectionVisibility2D = true;
  bool LineDirectionVisibility3D = true;
  bool LineDirectionMarkerForward = true;
  double LineDirectionMarkerScale = 1.5;
  double LineDirectionMarkerSpacingScale = 2.0;
  bool LineSliceIntersectionPointVisibility = false;

  bool SliceProjection = false;
  bool SliceProjectionUseFiducialColor = true;
  bool SliceProjectionOutlinedBehindSlicePlane = false;
  double SliceProjectionColor[3] = { 1.0, 1.0, 1.0 };
  double SliceProjectionOpacity = 0.6;

  bool HandlesInteractive = false;
  bool TranslationHandleVisibility = true;
  bool RotationHandleVisibility = true;
  bool ScaleHandleVisibility = true;
  bool TranslationHandleComponentVisibility[4] = { true, true, true, true };
  bool RotationHandleComponentVisibility[4] = { true, true, true, false };
  bool ScaleHandleComponentVisibility[4] = { true, true, true, false };
  double InteractionHandleScale = 3.0;
  int ActiveControlPoint = -1;

  /// The stored properties by their XML names (scene files, copies).
  struct Fields;

private:
  vtkKSDLMarkupsDisplayNode(const vtkKSDLMarkupsDisplayNode&) = delete;
  void operator=(const vtkKSDLMarkupsDisplayNode&) = delete;
};

#endif
