#ifndef vtkKSDLMarkupsPlaneNode_h
#define vtkKSDLMarkupsPlaneNode_h

#include "vtkKSDLMarkupsNode.h"

/// \brief A finite plane: its centre, its normal and its extent in the
/// plane.
///
/// Plane types: PointNormal (one point, the centre; the normal is stored),
/// ThreePoints (the centre is the first point, the normal that of the three
/// points, counter-clockwise seen from its tip) and PlaneFit (the plane that
/// best fits any number of points: centroid and least-variance direction).
/// The extent is bounds (X min, X max, Y min, Y max) along the plane's X and
/// Y axes around the centre; the size is the width and height of the bounds.
/// In size mode Auto the views fit the bounds to the points; Absolute keeps
/// the values set. FlipNormal reverses the normal (for ThreePoints by
/// exchanging the second and third points).
class KSDLCORE_EXPORT vtkKSDLMarkupsPlaneNode : public vtkKSDLMarkupsNode
{
public:
  static vtkKSDLMarkupsPlaneNode* New();
  vtkTypeMacro(vtkKSDLMarkupsPlaneNode, vtkKSDLMarkupsNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MarkupsPlane"; }
  const char* GetMarkupType() override { return "Plane"; }
  std::string GetTypeDisplayName() override { return "Plane"; }
  std::string GetDefaultNodeNamePrefix() override { return "P"; }
  const char* GetIcon() override { return ":/Icons/MarkupsPlane.png"; }
  const char* GetAddIcon() override { return ":/Icons/MarkupsPlane.png"; }
  const char* GetPlaceAddIcon() override { return ":/Icons/MarkupsPlaneMouseModePlace.png"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLMarkupsPlaneNode);
  /// A plane display node.
  void CreateDefaultDisplayNodes() override;
  /// Moves the points and turns the stored normal with them, so that a
  /// hardened transform leaves the plane where it was shown.
  void ApplyTransform(vtkAbstractTransform* transform) override;

  enum PlaneTypes
  {
    PlaneTypePointNormal = 0,
    PlaneType3Points,
    PlaneTypePlaneFit,
    PlaneType_Last
  };
  static const char* GetPlaneTypeAsString(int type);
  static int GetPlaneTypeFromString(const char* name);
  vtkGetMacro(PlaneType, int);
  /// Changing the type sets the number of points the type takes (one, three,
  /// any); points beyond it are removed.
  void SetPlaneType(int type);

  enum SizeModes
  {
    SizeModeAuto = 0,
    SizeModeAbsolute,
    SizeMode_Last
  };
  static const char* GetSizeModeAsString(int mode);
  static int GetSizeModeFromString(const char* name);
  vtkGetMacro(SizeMode, int);
  void SetSizeMode(int mode);

  /// Width and height; setting them centres the bounds.
  vtkGetVector2Macro(Size, double);
  void SetSize(double x, double y);
  void SetSize(const double size[2]) { this->SetSize(size[0], size[1]); }
  vtkGetVector4Macro(PlaneBounds, double);
  /// Each minimum is taken no greater than its maximum (they are swapped).
  void SetPlaneBounds(double xMin, double xMax, double yMin, double yMax);
  void SetPlaneBounds(const double bounds[4]) { this->SetPlaneBounds(bounds[0], bounds[1], bounds[2], bounds[3]); }

  /// Centre and unit normal in the node's coordinates; false while the
  /// plane is not defined (too few placed points, collinear points).
  bool GetOrigin(double origin[3]);
  bool GetNormal(double normal[3]);
  /// The same in world coordinates.
  bool GetOriginWorld(double origin[3]);
  bool GetNormalWorld(double normal[3]);
  /// The stored normal of PointNormal planes (normalised; node coordinates).
  void SetNormal(double x, double y, double z);
  void SetNormal(const double normal[3]) { this->SetNormal(normal[0], normal[1], normal[2]); }
  void FlipNormal();
  /// Whether the normal of a PlaneFit plane is reversed.
  vtkGetMacro(NormalFlipped, bool);

protected:
  vtkKSDLMarkupsPlaneNode();
  ~vtkKSDLMarkupsPlaneNode() override;

  int PlaneType = PlaneTypePointNormal;
  int SizeMode = SizeModeAuto;
  double Size[2] = { 100.0, 100.0 };
  double PlaneBounds[4] = { -50.0, 50.0, -50.0, 50.0 };
  double Normal[3] = { 0.0, 0.0, 1.0 };
  bool NormalFlipped = false;

private:
  vtkKSDLMarkupsPlaneNode(const vtkKSDLMarkupsPlaneNode&) = delete;
  void operator=(const vtkKSDLMarkupsPlaneNode&) = delete;
};

#endif
