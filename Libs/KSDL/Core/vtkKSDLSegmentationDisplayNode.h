#ifndef vtkKSDLSegmentationDisplayNode_h
#define vtkKSDLSegmentationDisplayNode_h

#include "vtkKSDLDisplayNode.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class vtkKSDLSegmentationNode;
class vtkStringArray;

/// \brief Display of a segmentation: overall visibility and opacity (from
/// the display node), how segments are drawn in slice views (filled,
/// outlined or both), which segments are shown, and the clipping cap and
/// outline.
///
/// Segment visibility is kept per segment ID; a segment that the node has
/// never been told about is visible. GetVisibleSegmentIDs lists the visible
/// segments of the displayed segmentation in segmentation order.
class KSDLCORE_EXPORT vtkKSDLSegmentationDisplayNode : public vtkKSDLDisplayNode
{
public:
  static vtkKSDLSegmentationDisplayNode* New();
  vtkTypeMacro(vtkKSDLSegmentationDisplayNode, vtkKSDLDisplayNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "SegmentationDisplay"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLSegmentationDisplayNode);

  /// Segments drawn filled in slice views.
  vtkGetMacro(Visibility2DFill, bool);
  vtkSetMacro(Visibility2DFill, bool);
  vtkBooleanMacro(Visibility2DFill, bool);
  /// Segments drawn as outlines in slice views.
  vtkGetMacro(Visibility2DOutline, bool);
  vtkSetMacro(Visibility2DOutline, bool);
  vtkBooleanMacro(Visibility2DOutline, bool);
  /// Opacity of the fill and of the outline in slice views; each is
  /// multiplied by the overall opacity of the display node.
  vtkGetMacro(Opacity2DFill, double);
  vtkSetClampMacro(Opacity2DFill, double, 0.0, 1.0);
  vtkGetMacro(Opacity2DOutline, double);
  vtkSetClampMacro(Opacity2DOutline, double, 0.0, 1.0);

  /// Opacity of the segments in 3D views, multiplied by the overall opacity
  /// of the display node and by each segment's own 3D opacity.
  vtkGetMacro(Opacity3D, double);
  vtkSetClampMacro(Opacity3D, double, 0.0, 1.0);

  /// The representation the user chose to show in 3D (poly data) and in
  /// slice views; empty means automatic. Saved with the scene.
  std::string GetPreferredDisplayRepresentationName3D() { return this->PreferredDisplayRepresentationName3D; }
  void SetPreferredDisplayRepresentationName3D(const char* representationName);
  std::string GetPreferredDisplayRepresentationName2D() { return this->PreferredDisplayRepresentationName2D; }
  void SetPreferredDisplayRepresentationName2D(const char* representationName);
  /// The representation shown in 3D views: the preferred one when the
  /// segmentation holds it as poly data; otherwise the source representation
  /// when it is poly data, the closed surface when present, or the first
  /// poly-data representation held. Empty when the segmentation holds none.
  std::string GetDisplayRepresentationName3D();
  /// The representation shown in slice views: the preferred one when the
  /// segmentation holds it, otherwise the source representation. Empty
  /// without a segmentation.
  std::string GetDisplayRepresentationName2D();
  /// Names of the representations, among those the segmentation's
  /// converter knows, whose data are poly data (sorted).
  void GetPolyDataRepresentationNames(std::set<std::string>& representationNames);

  /// Per-segment visibility (true for a segment never set).
  bool GetSegmentVisibility(const std::string& segmentID);
  /// Raises one modified event when the visibility changes.
  void SetSegmentVisibility(const std::string& segmentID, bool visible);
  /// Visible segments of the displayed segmentation, in segmentation order.
  void GetVisibleSegmentIDs(std::vector<std::string>& segmentIDs);
  void GetVisibleSegmentIDs(vtkStringArray* segmentIDs);
  /// Sets every segment of the displayed segmentation visible or hidden
  /// (one modified event).
  void SetAllSegmentsVisibility(bool visible);

  /// Clipping cap (the cut face filled) and the outline of the cut.
  vtkGetMacro(ClippingCapSurface, bool);
  vtkSetMacro(ClippingCapSurface, bool);
  vtkBooleanMacro(ClippingCapSurface, bool);
  vtkGetMacro(ClippingCapOpacity, double);
  vtkSetClampMacro(ClippingCapOpacity, double, 0.0, 1.0);
  vtkGetMacro(ClippingOutline, bool);
  vtkSetMacro(ClippingOutline, bool);
  vtkBooleanMacro(ClippingOutline, bool);

  /// Colour component value meaning "use the segment's own colour".
  static constexpr double SEGMENT_COLOR_NO_OVERRIDE = -1.0;

  /// How one segment is drawn. Visible is the segment's overall visibility
  /// (the same flag as GetSegmentVisibility); the 3D and 2D flags and
  /// opacities apply on top of it and of the node's own visibility and
  /// opacity. An override colour component below 0 means no override.
  struct SegmentDisplayProperties
  {
    double OverrideColor[3] = { SEGMENT_COLOR_NO_OVERRIDE, SEGMENT_COLOR_NO_OVERRIDE, SEGMENT_COLOR_NO_OVERRIDE };
    bool Visible = true;
    bool Visible3D = true;
    bool Visible2DFill = true;
    bool Visible2DOutline = true;
    double Opacity3D = 1.0;
    double Opacity2DFill = 1.0;
    double Opacity2DOutline = 1.0;
    bool Pickable = true;
    bool operator==(const SegmentDisplayProperties& other) const;
    bool operator!=(const SegmentDisplayProperties& other) const { return !(*this == other); }
  };

  /// Display properties of a segment (the defaults for a segment never set).
  /// False when the ID is empty.
  bool GetSegmentDisplayProperties(const std::string& segmentID, SegmentDisplayProperties& properties);
  /// Stores the whole record (opacities clamped to 0..1); one modified event
  /// when anything changed.
  void SetSegmentDisplayProperties(const std::string& segmentID, const SegmentDisplayProperties& properties);
  /// Per-segment 3D opacity (1 for a segment never set).
  double GetSegmentOpacity3D(const std::string& segmentID);
  void SetSegmentOpacity3D(const std::string& segmentID, double opacity);
  double GetSegmentOpacity2DFill(const std::string& segmentID);
  void SetSegmentOpacity2DFill(const std::string& segmentID, double opacity);
  double GetSegmentOpacity2DOutline(const std::string& segmentID);
  void SetSegmentOpacity2DOutline(const std::string& segmentID, double opacity);
  /// Sets the segment's 3D, slice fill and slice outline opacity at once
  /// (clamped to 0..1; one modified event when anything changed).
  void SetSegmentOpacity(const std::string& segmentID, double opacity);
  /// Per-segment visibility in 3D, as slice fill and as slice outline (true
  /// for a segment never set); each applies on top of the segment's overall
  /// visibility.
  bool GetSegmentVisibility3D(const std::string& segmentID);
  void SetSegmentVisibility3D(const std::string& segmentID, bool visible);
  bool GetSegmentVisibility2DFill(const std::string& segmentID);
  void SetSegmentVisibility2DFill(const std::string& segmentID, bool visible);
  bool GetSegmentVisibility2DOutline(const std::string& segmentID);
  void SetSegmentVisibility2DOutline(const std::string& segmentID, bool visible);

  /// The segmentation node shown (null when none).
  vtkKSDLSegmentationNode* GetSegmentationNode();

protected:
  vtkKSDLSegmentationDisplayNode();
  ~vtkKSDLSegmentationDisplayNode() override;

  bool Visibility2DFill = true;
  bool Visibility2DOutline = true;
  // The fill lets the image underneath show through; the outline is solid.
  double Opacity2DFill = 0.5;
  double Opacity2DOutline = 1.0;
  double Opacity3D = 1.0;
  std::string PreferredDisplayRepresentationName2D;
  std::string PreferredDisplayRepresentationName3D;
  bool ClippingCapSurface = false;
  double ClippingCapOpacity = 1.0;
  bool ClippingOutline = false;
  std::map<std::string, bool> SegmentVisibilities;
  // Every property but the overall visibility, per segment ID.
  std::map<std::string, SegmentDisplayProperties> SegmentProperties;

  /// Changes one field of a segment's record; one modified event when it
  /// changed. False for an empty ID.
  template <typename Member, typename Value>
  bool SetSegmentProperty(const std::string& segmentID, Member member, Value value, const char* caller);

private:
  vtkKSDLSegmentationDisplayNode(const vtkKSDLSegmentationDisplayNode&) = delete;
  void operator=(const vtkKSDLSegmentationDisplayNode&) = delete;
};

#endif
