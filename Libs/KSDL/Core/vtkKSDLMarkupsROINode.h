#ifndef vtkKSDLMarkupsROINode_h
#define vtkKSDLMarkupsROINode_h

#include "vtkKSDLMarkupsNode.h"

class vtkPlanes;

/// \brief A box along the node's axes: its one control point is the centre,
/// its size the edge lengths.
///
/// The box on axis i spans centre[i] - size[i]/2 to centre[i] + size[i]/2
/// (node coordinates). A new node has its centre at the origin, not yet
/// defined, and edges of 20 mm. Sizes are never negative.
class KSDLCORE_EXPORT vtkKSDLMarkupsROINode : public vtkKSDLMarkupsNode
{
public:
  static vtkKSDLMarkupsROINode* New();
  vtkTypeMacro(vtkKSDLMarkupsROINode, vtkKSDLMarkupsNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MarkupsROI"; }
  const char* GetMarkupType() override { return "ROI"; }
  std::string GetTypeDisplayName() override { return "ROI"; }
  std::string GetDefaultNodeNamePrefix() override { return "R"; }
  const char* GetIcon() override { return ":/Icons/MarkupsROI.png"; }
  const char* GetAddIcon() override { return ":/Icons/MarkupsROI.png"; }
  const char* GetPlaceAddIcon() override { return ":/Icons/MarkupsROIMouseModePlace.png"; }
  /// An ROI display node.
  void CreateDefaultDisplayNodes() override;
  /// Moves the centre and gives the box the extent along the node's axes of
  /// the transformed box (exact for turns by multiples of 90 degrees and for
  /// scaling; the enclosing box for other turns, as the box has no
  /// orientation of its own). A non-linear transform is taken by its local
  /// linear approximation at the centre.
  void ApplyTransform(vtkAbstractTransform* transform) override;

  /// Box: placed by its centre and edges. BoundingBox: the box around
  /// further points placed in it (the first point stays the centre).
  enum ROITypes
  {
    ROITypeBox = 0,
    ROITypeBoundingBox,
    ROIType_Last
  };
  static const char* GetROITypeAsString(int type);
  static int GetROITypeFromString(const char* name);
  vtkGetMacro(ROIType, int);
  void SetROIType(int type);
  /// The centre under its other name.
  void GetXYZ(double center[3]) { this->GetCenter(center); }
  void SetXYZ(double x, double y, double z) { this->SetCenter(x, y, z); }
  void SetXYZ(const double center[3]) { this->SetCenter(center); }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLMarkupsROINode);

  /// Centre of the box (node coordinates); setting it defines the point.
  void GetCenter(double center[3]);
  void SetCenter(double x, double y, double z);
  void SetCenter(const double center[3]) { this->SetCenter(center[0], center[1], center[2]); }
  /// Centre in world coordinates.
  void GetCenterWorld(double center[3]);
  void SetCenterWorld(const double center[3]);
  /// Edge lengths (negative values are taken as their magnitude).
  vtkGetVector3Macro(Size, double);
  void SetSize(double x, double y, double z);
  void SetSize(const double size[3]) { this->SetSize(size[0], size[1], size[2]); }
  /// Half edge lengths.
  void GetRadiusXYZ(double radius[3]);
  void SetRadiusXYZ(double rx, double ry, double rz) { this->SetSize(2.0 * rx, 2.0 * ry, 2.0 * rz); }
  void SetRadiusXYZ(const double radius[3]) { this->SetRadiusXYZ(radius[0], radius[1], radius[2]); }
  /// Whether the region is everything outside the box.
  vtkGetMacro(InsideOut, bool);
  vtkSetMacro(InsideOut, bool);
  vtkBooleanMacro(InsideOut, bool);

  void GetBounds(double bounds[6]) override;
  void GetRASBounds(double bounds[6]) override;
  /// The six face planes of the box in world coordinates, normals pointing
  /// out of the box (into it when \a insideOut), faces -x, +x, -y, +y, -z, +z.
  void GetPlanesWorld(vtkPlanes* planes, bool insideOut = false);

protected:
  vtkKSDLMarkupsROINode();
  ~vtkKSDLMarkupsROINode() override;

  double Size[3] = { 20.0, 20.0, 20.0 };
  bool InsideOut = false;
  int ROIType = ROITypeBox;

private:
  vtkKSDLMarkupsROINode(const vtkKSDLMarkupsROINode&) = delete;
  void operator=(const vtkKSDLMarkupsROINode&) = delete;
};

#endif
