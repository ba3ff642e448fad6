#ifndef vtkKSDLDisplayNode_h
#define vtkKSDLDisplayNode_h

#include "vtkKSDLNode.h"

#include <string>
#include <vector>

class vtkDataArray;
class vtkDataSet;
class vtkKSDLClipNode;
class vtkKSDLDisplayableNode;

/// \brief How a displayable node is shown: visibility, colour, surface
/// properties, the views it is shown in, scalar colouring.
///
/// The view list holds the IDs of the view nodes the node is shown in; an
/// empty list means every view. The colour node is the reference of role
/// "color".
class KSDLCORE_EXPORT vtkKSDLDisplayNode : public vtkKSDLNode
{
public:
  vtkAbstractTypeMacro(vtkKSDLDisplayNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLDisplayNode);
  void UpdateReferenceID(const char* oldID, const char* newID) override;

  enum
  {
    MenuEvent = vtkKSDL::DisplayNodeMenuEvent
  };
  enum RepresentationType
  {
    PointsRepresentation = 0,
    WireframeRepresentation,
    SurfaceRepresentation
  };
  enum InterpolationType
  {
    FlatInterpolation = 0,
    GouraudInterpolation,
    PhongInterpolation,
    PBRInterpolation
  };
  enum ScalarRangeFlagType
  {
    UseManualScalarRange = 0,
    UseDataScalarRange,
    UseColorNodeScalarRange,
    UseDataTypeScalarRange,
    UseDirectMapping
  };
  enum ShowModeType
  {
    ShowDefault = 0,
    ShowIgnore
  };

  static const char* GetColorNodeReferenceRole() { return "color"; }
  static const char* GetClipNodeReferenceRole() { return "clip"; }

  /// 0 hidden, 1 visible, 2 partially visible.
  vtkGetMacro(Visibility, int);
  vtkSetMacro(Visibility, int);
  vtkBooleanMacro(Visibility, int);
  vtkGetMacro(Visibility2D, int);
  vtkSetMacro(Visibility2D, int);
  vtkBooleanMacro(Visibility2D, int);
  vtkGetMacro(Visibility3D, int);
  vtkSetMacro(Visibility3D, int);
  vtkBooleanMacro(Visibility3D, int);
  /// Visibility in one view: visible and shown in that view.
  virtual int GetVisibility(const char* viewNodeID);
  vtkGetMacro(ShowMode, int);
  vtkSetMacro(ShowMode, int);

  vtkGetVector3Macro(Color, double);
  vtkSetVector3Macro(Color, double);
  vtkGetVector3Macro(SelectedColor, double);
  vtkSetVector3Macro(SelectedColor, double);
  vtkGetVector3Macro(EdgeColor, double);
  vtkSetVector3Macro(EdgeColor, double);
  vtkGetMacro(Opacity, double);
  vtkSetClampMacro(Opacity, double, 0.0, 1.0);
  vtkGetMacro(SelectedAmbient, double);
  vtkSetMacro(SelectedAmbient, double);
  vtkGetMacro(SelectedSpecular, double);
  vtkSetMacro(SelectedSpecular, double);
  vtkGetMacro(Ambient, double);
  vtkSetMacro(Ambient, double);
  vtkGetMacro(Diffuse, double);
  vtkSetMacro(Diffuse, double);
  vtkGetMacro(Specular, double);
  vtkSetMacro(Specular, double);
  vtkGetMacro(Power, double);
  vtkSetMacro(Power, double);
  vtkGetMacro(Metallic, double);
  vtkSetMacro(Metallic, double);
  vtkGetMacro(Roughness, double);
  vtkSetMacro(Roughness, double);
  vtkGetMacro(EdgeVisibility, int);
  vtkSetMacro(EdgeVisibility, int);
  vtkBooleanMacro(EdgeVisibility, int);
  vtkGetMacro(BackfaceCulling, int);
  vtkSetMacro(BackfaceCulling, int);
  vtkBooleanMacro(BackfaceCulling, int);
  vtkGetMacro(FrontfaceCulling, int);
  vtkSetMacro(FrontfaceCulling, int);
  vtkBooleanMacro(FrontfaceCulling, int);
  vtkGetMacro(Lighting, int);
  vtkSetMacro(Lighting, int);
  vtkBooleanMacro(Lighting, int);
  vtkGetMacro(Interpolation, int);
  vtkSetClampMacro(Interpolation, int, FlatInterpolation, PBRInterpolation);
  vtkGetMacro(Shading, int);
  vtkSetMacro(Shading, int);
  vtkBooleanMacro(Shading, int);
  vtkGetMacro(Representation, int);
  vtkSetClampMacro(Representation, int, PointsRepresentation, SurfaceRepresentation);
  vtkGetMacro(PointSize, double);
  vtkSetMacro(PointSize, double);
  vtkGetMacro(LineWidth, double);
  vtkSetMacro(LineWidth, double);
  vtkGetMacro(Clipping, int);
  vtkSetMacro(Clipping, int);
  vtkBooleanMacro(Clipping, int);
  vtkGetMacro(SliceIntersectionThickness, int);
  vtkSetMacro(SliceIntersectionThickness, int);
  vtkGetMacro(SliceIntersectionOpacity, double);
  vtkSetClampMacro(SliceIntersectionOpacity, double, 0.0, 1.0);

  // ---- Scalars ----------------------------------------------------------
  vtkGetMacro(ScalarVisibility, int);
  vtkSetMacro(ScalarVisibility, int);
  vtkBooleanMacro(ScalarVisibility, int);
  const char* GetActiveScalarName() const
  {
    return this->ActiveScalarName.empty() ? nullptr : this->ActiveScalarName.c_str();
  }
  void SetActiveScalarName(const char* name);
  /// vtkAssignAttribute location (point data 0, cell data 1, ...).
  vtkGetMacro(ActiveAttributeLocation, int);
  void SetActiveAttributeLocation(int location);
  void SetActiveScalar(const char* name, int location);
  /// The stored scalar range: the range set by hand in the manual mode, in
  /// the other modes the range last taken from the data or the colour node
  /// (UpdateScalarRange).
  vtkGetVector2Macro(ScalarRange, double);
  vtkSetVector2Macro(ScalarRange, double);
  /// Where the range of the scalar colouring comes from
  /// (ScalarRangeFlagType; the data's range by default). Changing it, the
  /// active scalar or the colour node updates the stored range.
  vtkGetMacro(ScalarRangeFlag, int);
  void SetScalarRangeFlag(int flag);
  /// The range the scalars are coloured with, as the scalar range flag says:
  /// the stored range (manual), the active array's range (data; the
  /// magnitude's for arrays of several components), the colour node's range
  /// (colour table), the range of the array's value type (data type). When
  /// what the flag names is missing (no data, no such array, no colour
  /// node), the stored range.
  virtual void GetDisplayScalarRange(double range[2]);
  /// Stores GetDisplayScalarRange() as the scalar range (in every mode but
  /// the manual one and direct colour mapping).
  virtual void UpdateScalarRange();
  /// The data set whose scalars are shown (null when the class has none).
  virtual vtkDataSet* GetScalarDataSet() { return nullptr; }
  /// The active scalar array of the scalar data set, looked up by name in
  /// the point data (location 0) or the cell data (location 1); null when
  /// there is no data set, no active scalar or no such array.
  vtkDataArray* GetActiveScalarArray();
  virtual void UpdateAssignedAttribute() {}

  const char* GetColorNodeID() const;
  virtual void SetAndObserveColorNodeID(const char* colorNodeID);
  void SetAndObserveColorNodeID(const std::string& colorNodeID) { this->SetAndObserveColorNodeID(colorNodeID.c_str()); }
  vtkKSDLNode* GetColorNode();

  // ---- Clipping ---------------------------------------------------------
  /// The clip node (a vtkKSDLClipNode) that says how the node is clipped
  /// while its clipping flag is on; null when it has none.
  const char* GetClipNodeID() const;
  void SetAndObserveClipNodeID(const char* clipNodeID);
  vtkKSDLClipNode* GetClipNode();

  // ---- Views ------------------------------------------------------------
  void AddViewNodeID(const char* viewNodeID);
  void RemoveViewNodeID(const char* viewNodeID);
  void RemoveAllViewNodeIDs();
  int GetNumberOfViewNodeIDs() const { return static_cast<int>(this->ViewNodeIDs.size()); }
  const char* GetNthViewNodeID(int n) const;
  const std::vector<std::string>& GetViewNodeIDs() const { return this->ViewNodeIDs; }
  bool IsViewNodeIDPresent(const char* viewNodeID) const;
  /// Shown in the view: the view list is empty or holds \a viewNodeID.
  bool IsDisplayableInView(const char* viewNodeID) const;

  /// The displayable node that references this display node (null when none).
  vtkKSDLDisplayableNode* GetDisplayableNode();
  void SetDisplayableNodeInternal(vtkKSDLDisplayableNode* node);

protected:
  vtkKSDLDisplayNode();
  ~vtkKSDLDisplayNode() override;

  int Visibility = 1;
  int Visibility2D = 1;
  int Visibility3D = 1;
  int ShowMode = ShowDefault;
  double Color[3] = { 0.5, 0.5, 0.5 };
  double SelectedColor[3] = { 1.0, 0.0, 0.0 };
  double EdgeColor[3] = { 0.0, 0.0, 0.0 };
  double Opacity = 1.0;
  double SelectedAmbient = 0.4;
  double SelectedSpecular = 0.5;
  double Ambient = 0.0;
  double Diffuse = 1.0;
  double Specular = 0.0;
  double Power = 1.0;
  double Metallic = 0.0;
  double Roughness = 0.5;
  int EdgeVisibility = 0;
  int BackfaceCulling = 1;
  int FrontfaceCulling = 0;
  int Lighting = 1;
  int Interpolation = GouraudInterpolation;
  int Shading = 1;
  int Representation = SurfaceRepresentation;
  double PointSize = 1.0;
  double LineWidth = 1.0;
  int Clipping = 0;
  int SliceIntersectionThickness = 1;
  double SliceIntersectionOpacity = 1.0;
  int ScalarVisibility = 0;
  std::string ActiveScalarName;
  int ActiveAttributeLocation = 0;
  double ScalarRange[2] = { 0.0, 100.0 };
  int ScalarRangeFlag = UseDataScalarRange;
  std::vector<std::string> ViewNodeIDs;
  vtkWeakPointer<vtkKSDLDisplayableNode> DisplayableNode;

private:
  vtkKSDLDisplayNode(const vtkKSDLDisplayNode&) = delete;
  void operator=(const vtkKSDLDisplayNode&) = delete;
};

#endif
