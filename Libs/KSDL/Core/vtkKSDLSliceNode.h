#ifndef vtkKSDLSliceNode_h
#define vtkKSDLSliceNode_h

#include "vtkKSDLAbstractViewNode.h"

#include <vtkSmartPointer.h>

#include <vtkMatrix3x3.h>
#include <vtkMatrix4x4.h>
class vtkKSDLVolumeNode;

/// \brief Geometry of a slice view: which plane of the world it shows and
/// how the view's pixels map onto it.
///
/// Coordinate frames:
/// - RAS: the world (patient) frame, in millimetres;
/// - slice: the plane's frame, X and Y in the plane, Z along its normal;
///   SliceToRAS (rotation and translation) places it in the world;
/// - XY: the view's pixels (pixel centres at integer coordinates, Z the
///   lightbox pane). XYToSlice scales by FieldOfView / Dimensions and centres
///   the field of view on the slice origin (shifted by XYZOrigin), so that
///   XYToRAS = SliceToRAS * XYToSlice maps a pixel to the world.
/// - UVW: the slice model of the 3D view (its own extent and dimensions).
///
/// Orientation presets are 3x3 rotations keyed by name; the default ones are
/// "Axial", "Sagittal" and "Coronal". An orientation that matches no preset
/// is "Reformat". UpdateMatrices() recomputes the derived matrices and raises
/// the modified event.
class KSDLCORE_EXPORT vtkKSDLSliceNode : public vtkKSDLAbstractViewNode
{
public:
  static vtkKSDLSliceNode* New();
  vtkTypeMacro(vtkKSDLSliceNode, vtkKSDLAbstractViewNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Slice"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLSliceNode);
  /// Resets the node as a view node does; the slice keeps its named
  /// orientation (taken from the presets it has after the reset) and the
  /// pixel size of its view, whose shape the reset field of view's height
  /// follows (its width and pixel shape stay those of the reset).
  void Reset(vtkKSDLNode* defaultNode) override;

  enum SliceSpacingModes
  {
    AutomaticSliceSpacingMode = 0,
    PrescribedSliceSpacingMode
  };
  enum SliceResolutionModes
  {
    SliceResolutionMatchVolumes = 0,
    SliceResolutionMatch2DView,
    SliceFOVMatch2DViewSpacingMatchVolumes,
    SliceFOVMatchVolumesSpacingMatch2DView,
    SliceResolutionCustom
  };
  enum SlabReconstructionTypes
  {
    SlabMin = 0,
    SlabMax,
    SlabMean,
    SlabSum
  };
  /// What the interacting slice node's edit was (slice logic brackets).
  enum InteractionFlagType
  {
    FieldOfViewFlag = 1,
    OrientationFlag = 4,
    ResetFieldOfViewFlag = 8,
    MultiplanarReformatFlag = 16,
    XYZOriginFlag = 32,
    LabelOutlineFlag = 64,
    SliceVisibleFlag = 128,
    SliceEdgeVisibility3DFlag = 256,
    SliceSpacingFlag = 512,
    ResetOrientationFlag = 1024,
    RotateToBackgroundVolumePlaneFlag = 2048,
    SlabReconstructionThicknessFlag = 4096,
    SlabReconstructionTypeFlag = 8192,
    ResliceModeFlag = 16384
  };
  enum JumpModes
  {
    CenteredJumpSlice = 0,
    OffsetJumpSlice
  };

  // ---- Orientation ------------------------------------------------------
  /// Slice plane in the world (rotation = columns X, Y, normal; translation = origin).
  vtkMatrix4x4* GetSliceToRAS() { return this->SliceToRAS; }
  /// Copies \a matrix into SliceToRAS (call UpdateMatrices afterwards).
  void SetSliceToRAS(vtkMatrix4x4* matrix);
  vtkMatrix4x4* GetXYToSlice() { return this->XYToSlice; }
  vtkMatrix4x4* GetXYToRAS() { return this->XYToRAS; }
  vtkMatrix4x4* GetUVWToSlice() { return this->UVWToSlice; }

  /// Name of the preset the rotation matches, else "Reformat".
  std::string GetOrientationString();
  const char* GetOrientation();
  /// Rotates to the named preset, keeping the slice origin. False for an
  /// unknown name (the node is unchanged).
  bool SetOrientation(const char* orientation);
  bool SetOrientationToAxial() { return this->SetOrientation("Axial"); }
  bool SetOrientationToSagittal() { return this->SetOrientation("Sagittal"); }
  bool SetOrientationToCoronal() { return this->SetOrientation("Coronal"); }
  static const char* GetReformatOrientationName() { return "Reformat"; }
  /// The view's default orientation: its orientation reference when that is
  /// a preset, else by layout name ("Yellow" sagittal, "Green" coronal, others axial).
  bool SetOrientationToDefault();
  static std::string GetDefaultOrientationForLayoutName(const char* layoutName);
  /// The orientation the view was set to last (its "home" orientation).
  const char* GetOrientationReference() const { return this->OrientationReference.c_str(); }
  void SetOrientationReference(const char* name);
  /// Sets the rotation part of SliceToRAS from the three axes and updates.
  void SetSliceToRASByNTP(double nx, double ny, double nz, double tx, double ty, double tz, double px, double py,
    double pz, int orientation);

  // ---- Orientation presets -------------------------------------------------
  /// Adds (or replaces) a preset: \a orientationMatrix holds the slice X, Y
  /// and normal axes as columns.
  bool AddSliceOrientationPreset(const std::string& name, vtkMatrix3x3* orientationMatrix);
  bool RemoveSliceOrientationPreset(const std::string& name);
  bool RenameSliceOrientationPreset(const std::string& name, const std::string& updatedName);
  bool HasSliceOrientationPreset(const std::string& name);
  /// The preset (owned by the node), null when unknown.
  vtkMatrix3x3* GetSliceOrientationPreset(const std::string& name);
  void GetSliceOrientationPresetNames(vtkStringArray* presetOrientationNames);
  int GetNumberOfSliceOrientationPresets() const { return static_cast<int>(this->OrientationPresets.size()); }
  /// Writes the default presets into \a matrix.
  static void GetAxialSliceToRASMatrix(vtkMatrix3x3* orientationMatrix, bool patientRightIsScreenLeft = true);
  static void GetSagittalSliceToRASMatrix(vtkMatrix3x3* orientationMatrix, bool patientRightIsScreenLeft = true);
  static void GetCoronalSliceToRASMatrix(vtkMatrix3x3* orientationMatrix, bool patientRightIsScreenLeft = true);
  /// Adds "Axial", "Sagittal" and "Coronal" to \a node.
  static void AddDefaultSliceOrientationPresets(vtkKSDLSliceNode* node, bool patientRightIsScreenLeft = true);
  /// The same for the scene's default slice node (made when the scene has
  /// none) and for every slice node of \a scene.
  static void AddDefaultSliceOrientationPresets(vtkKSDLScene* scene, bool patientRightIsScreenLeft = true);

  /// Label ("R", "L", "A", "P", "S", "I") of the world axis that \a direction
  /// (or its opposite when \a positive is false) points along most. Other axes
  /// whose share of the direction reaches \a tolerance times the largest one
  /// are appended ("RA" for an oblique direction with tolerance 0.5).
  /// Empty for a zero direction.
  static std::string GetDirectionLabel(const double direction[3], bool positive = true, double tolerance = 1.0);

  /// Rotates the slice to the volume's IJK axes closest to the current
  /// slice axes (keeps the origin). \a forceSlicePlaneToSingleSlice moves
  /// the slice onto a voxel plane too.
  bool RotateToVolumePlane(vtkKSDLVolumeNode* volumeNode, bool forceSlicePlaneToSingleSlice = true);
  /// Rotates the slice to the IJK axes of an arbitrary IJK-to-RAS matrix.
  bool RotateToAxes(vtkMatrix4x4* referenceToRAS, int sliceNormalAxisIndex = -1);

  // ---- Offset and jumps -----------------------------------------------------
  /// Distance of the slice plane from the RAS origin along the normal.
  double GetSliceOffset();
  void SetSliceOffset(double offset);
  /// Moves the slice so that it passes through (r, a, s): the plane only
  /// (OffsetJumpSlice) or, with CenteredJumpSlice, centred there.
  void JumpSlice(double r, double a, double s);
  void JumpSliceByOffsetting(double r, double a, double s);
  void JumpSliceByCentering(double r, double a, double s);
  void JumpSliceByOffsetting(int k, double r, double a, double s);
  /// Every slice node of the scene (of \a viewGroup, when >= 0) but \a exclude jumps.
  static void JumpAllSlices(vtkKSDLScene* scene, double r, double a, double s, int jumpMode = -1, int viewGroup = -1,
    vtkKSDLSliceNode* exclude = nullptr);
  vtkGetMacro(JumpMode, int);
  vtkSetClampMacro(JumpMode, int, CenteredJumpSlice, OffsetJumpSlice);

  // ---- Geometry ---------------------------------------------------------
  /// Field of view in millimetres (X, Y; Z is the slab thickness of a pane).
  vtkGetVector3Macro(FieldOfView, double);
  void SetFieldOfView(double x, double y, double z);
  void SetFieldOfView(const double fov[3]) { this->SetFieldOfView(fov[0], fov[1], fov[2]); }
  /// Number of pixels (X, Y) and of lightbox panes or slices (Z).
  vtkGetVector3Macro(Dimensions, int);
  void SetDimensions(int x, int y, int z);
  void SetDimensions(const int dims[3]) { this->SetDimensions(dims[0], dims[1], dims[2]); }
  /// Sets the dimensions and scales the field of view to keep the pixel
  /// aspect (used when the view is resized).
  void SetDimensionsAndFieldOfView(int x, int y, int z, double fovX, double fovY, double fovZ);
  /// Shift of the field of view centre from the slice origin, in slice coordinates.
  vtkGetVector3Macro(XYZOrigin, double);
  void SetXYZOrigin(double x, double y, double z);
  void SetXYZOrigin(const double origin[3]) { this->SetXYZOrigin(origin[0], origin[1], origin[2]); }

  /// Slice model of the 3D view.
  vtkGetVector3Macro(UVWExtents, double);
  void SetUVWExtents(double x, double y, double z);
  void SetUVWExtents(const double e[3]) { this->SetUVWExtents(e[0], e[1], e[2]); }
  vtkGetVector3Macro(UVWDimensions, int);
  void SetUVWDimensions(int x, int y, int z);
  void SetUVWDimensions(const int d[3]) { this->SetUVWDimensions(d[0], d[1], d[2]); }
  vtkGetVector3Macro(UVWMaximumDimensions, int);
  void SetUVWMaximumDimensions(int x, int y, int z);
  vtkGetVector3Macro(UVWOrigin, double);
  void SetUVWOrigin(double x, double y, double z);
  void SetUVWOrigin(const double o[3]) { this->SetUVWOrigin(o[0], o[1], o[2]); }
  vtkGetMacro(SliceResolutionMode, int);
  void SetSliceResolutionMode(int mode);

  /// Recomputes XYToSlice, XYToRAS, UVWToSlice and UVWToRAS; raises modified.
  void UpdateMatrices();

  // ---- Spacing ------------------------------------------------------------
  vtkGetMacro(SliceSpacingMode, int);
  vtkSetClampMacro(SliceSpacingMode, int, AutomaticSliceSpacingMode, PrescribedSliceSpacingMode);
  void SetSliceSpacingModeToAutomatic() { this->SetSliceSpacingMode(AutomaticSliceSpacingMode); }
  void SetSliceSpacingModeToPrescribed() { this->SetSliceSpacingMode(PrescribedSliceSpacingMode); }
  vtkGetVector3Macro(PrescribedSliceSpacing, double);
  vtkSetVector3Macro(PrescribedSliceSpacing, double);

  // ---- Lightbox -----------------------------------------------------------
  vtkGetMacro(LayoutGridRows, int);
  void SetLayoutGridRows(int rows);
  vtkGetMacro(LayoutGridColumns, int);
  void SetLayoutGridColumns(int columns);
  void SetLayoutGrid(int rows, int columns);
  /// Lightbox pane that interaction goes to.
  vtkGetMacro(ActiveSlice, int);
  vtkSetMacro(ActiveSlice, int);

  // ---- Visibility ---------------------------------------------------------
  /// Slice plane shown in the 3D views.
  vtkGetMacro(SliceVisible, int);
  vtkSetMacro(SliceVisible, int);
  vtkBooleanMacro(SliceVisible, int);
  vtkGetMacro(SliceEdgeVisibility3D, bool);
  vtkSetMacro(SliceEdgeVisibility3D, bool);
  /// Reformat widget in the 3D views, optionally with its normal locked to the camera.
  vtkGetMacro(WidgetVisible, int);
  vtkSetMacro(WidgetVisible, int);
  vtkBooleanMacro(WidgetVisible, int);
  vtkGetMacro(WidgetOutlineVisible, int);
  vtkSetMacro(WidgetOutlineVisible, int);
  vtkGetMacro(WidgetNormalLockedToCamera, int);
  vtkSetMacro(WidgetNormalLockedToCamera, int);
  /// Label maps drawn as outlines instead of filled regions.
  vtkGetMacro(UseLabelOutline, int);
  vtkSetMacro(UseLabelOutline, int);
  vtkBooleanMacro(UseLabelOutline, int);

  // ---- Thick slab ---------------------------------------------------------
  vtkGetMacro(SlabReconstructionEnabled, bool);
  vtkSetMacro(SlabReconstructionEnabled, bool);
  vtkBooleanMacro(SlabReconstructionEnabled, bool);
  vtkGetMacro(SlabReconstructionType, int);
  vtkSetClampMacro(SlabReconstructionType, int, SlabMin, SlabSum);
  /// Thickness of the slab in millimetres.
  vtkGetMacro(SlabReconstructionThickness, double);
  vtkSetClampMacro(SlabReconstructionThickness, double, 0.0, 1.0e6);
  /// Samples per voxel spacing along the slab.
  vtkGetMacro(SlabReconstructionOversamplingFactor, double);
  vtkSetClampMacro(SlabReconstructionOversamplingFactor, double, 0.01, 100.0);
  static const char* GetSlabReconstructionTypeAsString(int type);
  static int GetSlabReconstructionTypeFromString(const char* name);

  // ---- Interaction --------------------------------------------------------
  /// Set by the slice logic while a controller edits the node; the flags say
  /// what is edited, so that linked views copy only that.
  vtkGetMacro(Interacting, int);
  vtkSetMacro(Interacting, int);
  vtkBooleanMacro(Interacting, int);
  vtkGetMacro(InteractionFlags, unsigned int);
  vtkSetMacro(InteractionFlags, unsigned int);
  vtkGetMacro(InteractionFlagsModifier, unsigned int);
  vtkSetMacro(InteractionFlagsModifier, unsigned int);

protected:
  vtkKSDLSliceNode();
  ~vtkKSDLSliceNode() override;

  void ComputeXYToSlice();

  vtkSmartPointer<vtkMatrix4x4> SliceToRAS;
  vtkSmartPointer<vtkMatrix4x4> XYToSlice;
  vtkSmartPointer<vtkMatrix4x4> XYToRAS;
  vtkSmartPointer<vtkMatrix4x4> UVWToSlice;
  vtkSmartPointer<vtkMatrix4x4> UVWToRAS;

  std::vector<std::pair<std::string, vtkSmartPointer<vtkMatrix3x3>>> OrientationPresets;
  std::string OrientationReference;
  std::string OrientationCache;

  double FieldOfView[3] = { 250.0, 250.0, 1.0 };
  int Dimensions[3] = { 256, 256, 1 };
  double XYZOrigin[3] = { 0.0, 0.0, 0.0 };
  double UVWExtents[3] = { 256.0, 256.0, 1.0 };
  int UVWDimensions[3] = { 256, 256, 1 };
  int UVWMaximumDimensions[3] = { 1024, 1024, 1024 };
  double UVWOrigin[3] = { 0.0, 0.0, 0.0 };
  int SliceResolutionMode = SliceResolutionMatch2DView;

  int SliceSpacingMode = AutomaticSliceSpacingMode;
  double PrescribedSliceSpacing[3] = { 1.0, 1.0, 1.0 };
  int LayoutGridRows = 1;
  int LayoutGridColumns = 1;
  int ActiveSlice = 0;
  int JumpMode = OffsetJumpSlice;

  int SliceVisible = 0;
  bool SliceEdgeVisibility3D = false;
  int WidgetVisible = 0;
  int WidgetOutlineVisible = 1;
  int WidgetNormalLockedToCamera = 0;
  int UseLabelOutline = 0;

  bool SlabReconstructionEnabled = false;
  int SlabReconstructionType = SlabMax;
  double SlabReconstructionThickness = 1.0;
  double SlabReconstructionOversamplingFactor = 2.0;

  int Interacting = 0;
  unsigned int InteractionFlags = 0;
  unsigned int InteractionFlagsModifier = ~0u;

private:
  vtkKSDLSliceNode(const vtkKSDLSliceNode&) = delete;
  void operator=(const vtkKSDLSliceNode&) = delete;
};

#endif
