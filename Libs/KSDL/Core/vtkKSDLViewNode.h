/*
 * Holds the settings of one 3D view as plain member values with macro-made accessors. Setters with
 * a range clamp to it, and macro-made setters call Modified() when the stored value really
 * changes, which is how observers learn of an edit. The enumerations give names to the stored
 * integers, and their first and last entries serve as the clamp bounds. Interacting and
 * InteractionFlags describe an edit in progress rather than the look of the view.
 */
#ifndef vtkKSDLViewNode_h
#define vtkKSDLViewNode_h

#include "vtkKSDLAbstractViewNode.h"

/// \brief A 3D view: projection, stereo, animation, rendering options,
/// bounding box and axis labels.
class KSDLCORE_EXPORT vtkKSDLViewNode : public vtkKSDLAbstractViewNode
{
public:
  static vtkKSDLViewNode* New();
  vtkTypeMacro(vtkKSDLViewNode, vtkKSDLAbstractViewNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "View"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLViewNode);

  enum
  {
    // Takes its number from the shared vtkKSDL event list, so observers using either name receive
    // the same event.
    ResetFocalPointRequestedEvent = vtkKSDL::ViewResetFocalPointRequestedEvent
  };
  enum RenderModes
  {
    Perspective = 0,
    Orthographic
  };
  enum StereoTypes
  {
    NoStereo = 0,
    RedBlue,
    Anaglyph,
    QuadBuffer,
    Interlaced,
    UserDefined_1,
    UserDefined_2,
    UserDefined_3
  };
  enum AnimationModes
  {
    Off = 0,
    Spin,
    Rock
  };
  // Opposite directions are neighbours: 0/1 for pitch, 2/3 for roll, 4/5 for yaw.
  enum SpinDirections
  {
    PitchUp = 0,
    PitchDown,
    RollLeft,
    RollRight,
    YawLeft,
    YawRight
  };
  enum RaycastTechniques
  {
    Composite = 0,
    CompositeEdgeColoring = 1,
    MaximumIntensityProjection = 2,
    MinimumIntensityProjection = 3
  };
  enum VolumeRenderingQualities
  {
    Adaptive = 0,
    Normal,
    Maximum
  };
  /// What the interacting view node's edit was (view logic brackets): one
  /// value per edited setting, not a bit mask.
  enum InteractionFlagType
  {
    // Consecutive numbers must be compared, not or-ed: AnimationModeFlag | RenderModeFlag is 1 | 2
    // = 3, which is BoxVisibleFlag.
    AnimationModeFlag = 1,
    RenderModeFlag = 2,
    BoxVisibleFlag = 3,
    BoxColorFlag = 4,
    AxisLabelVisibleFlag = 5,
    BackgroundColorFlag = 6,
    StereoTypeFlag = 7,
    OrientationMarkerTypeFlag = 8,
    OrientationMarkerSizeFlag = 9,
    RulerTypeFlag = 10,
    RulerColorFlag = 11,
    UseDepthPeelingFlag = 12,
    FPSVisibleFlag = 13,
    ShadowsVisibilityFlag = 14,
    AmbientShadowsSizeScaleFlag = 15,
    AmbientShadowsVolumeOpacityThresholdFlag = 16,
    AmbientShadowsIntensityScaleFlag = 17,
    AmbientShadowsIntensityShiftFlag = 18
  };

  /// Number of axis labels: -X, +X, -Y, +Y, -Z, +Z ("L R P A I S").
  static const int AxisLabelsCount = 6;
  // The array behind these two has AxisLabelsCount entries, so valid indexes run from 0 (-X) to 5
  // (+Z).
  const char* GetAxisLabel(int labelIndex);
  void SetAxisLabel(int labelIndex, const char* label);
  vtkGetMacro(AxisLabelsCameraDependent, int);
  vtkSetMacro(AxisLabelsCameraDependent, int);
  vtkGetVector3Macro(BoxColor, double);
  vtkSetVector3Macro(BoxColor, double);
  vtkGetMacro(LetterSize, double);
  vtkSetClampMacro(LetterSize, double, 0.0, 1.0);

  vtkGetMacro(RenderMode, int);
  // Out-of-range values are clamped, not refused: -1 is stored as Perspective (0) and 7 as
  // Orthographic (1). A mode added after the last entry of a clamped enumeration is unreachable
  // until the bound here moves too.
  vtkSetClampMacro(RenderMode, int, Perspective, Orthographic);
  vtkGetMacro(StereoType, int);
  vtkSetClampMacro(StereoType, int, NoStereo, UserDefined_3);

  vtkGetMacro(AnimationMode, int);
  vtkSetClampMacro(AnimationMode, int, Off, Rock);
  /// Delay between two animation steps in milliseconds.
  vtkGetMacro(AnimationMs, int);
  // A delay of 0 is stored as 1, so this setter can't produce a zero timer interval; the upper
  // bound is 100 seconds.
  vtkSetClampMacro(AnimationMs, int, 1, 100000);
  vtkGetMacro(SpinDirection, int);
  vtkSetClampMacro(SpinDirection, int, PitchUp, YawRight);
  vtkGetMacro(SpinDegrees, double);
  // Not clamped: negative angles and those above 360 are stored as given.
  vtkSetMacro(SpinDegrees, double);
  /// Rotation of one "rotate" button press.
  vtkGetMacro(RotateDegrees, double);
  vtkSetMacro(RotateDegrees, double);
  vtkGetMacro(RockLength, int);
  // The lower bound of 1 keeps zero out for code that divides by the length.
  vtkSetClampMacro(RockLength, int, 1, 100000);
  vtkGetMacro(RockCount, int);
  vtkSetMacro(RockCount, int);

  vtkGetMacro(FPSVisible, int);
  vtkSetMacro(FPSVisible, int);
  vtkBooleanMacro(FPSVisible, int);
  vtkGetMacro(UseDepthPeeling, int);
  vtkSetMacro(UseDepthPeeling, int);
  vtkBooleanMacro(UseDepthPeeling, int);
  vtkGetMacro(ShadowsVisibility, bool);
  vtkSetMacro(ShadowsVisibility, bool);
  vtkGetMacro(AmbientShadowsSizeScale, double);
  /// Logarithmic: features of about 10^scale x 100 mm get shadows.
  vtkSetClampMacro(AmbientShadowsSizeScale, double, -10.0, 10.0);
  vtkGetMacro(AmbientShadowsVolumeOpacityThreshold, double);
  vtkSetClampMacro(AmbientShadowsVolumeOpacityThreshold, double, 0.0, 1.0);
  vtkGetMacro(AmbientShadowsIntensityScale, double);
  vtkSetMacro(AmbientShadowsIntensityScale, double);
  vtkGetMacro(AmbientShadowsIntensityShift, double);
  vtkSetMacro(AmbientShadowsIntensityShift, double);

  vtkGetMacro(RaycastTechnique, int);
  vtkSetClampMacro(RaycastTechnique, int, Composite, MinimumIntensityProjection);
  vtkGetMacro(VolumeRenderingQuality, int);
  vtkSetClampMacro(VolumeRenderingQuality, int, Adaptive, Maximum);
  static const char* GetVolumeRenderingQualityAsString(int quality);
  static int GetVolumeRenderingQualityFromString(const char* name);
  /// Graphics memory the volume renderer may use, in MB (0: its own default).
  vtkGetMacro(GPUMemorySize, int);
  // The upper bound, 1 << 20 MB, is 1048576 MB or 1 TB. A negative size becomes 0 and so selects
  // the renderer's default.
  vtkSetClampMacro(GPUMemorySize, int, 0, 1 << 20);
  /// Release graphics resources of hidden volumes.
  vtkGetMacro(AutoReleaseGraphicsResources, bool);
  vtkSetMacro(AutoReleaseGraphicsResources, bool);
  vtkGetMacro(ExpectedFPS, double);
  // With at least 0.1 frames per second the frame time 1 / ExpectedFPS stays finite, 10 s at the
  // most; the initial 8 gives 125 ms.
  vtkSetClampMacro(ExpectedFPS, double, 0.1, 1000.0);
  vtkGetMacro(VolumeRenderingSurfaceSmoothing, bool);
  vtkSetMacro(VolumeRenderingSurfaceSmoothing, bool);

  vtkGetMacro(Interacting, int);
  vtkSetMacro(Interacting, int);
  vtkGetMacro(InteractionFlags, unsigned int);
  // Holds one InteractionFlagType value. None of them is 0, so the initial 0 names no edit.
  vtkSetMacro(InteractionFlags, unsigned int);

  /// Default background gradient of new 3D views (RGB 0-1).
  static double* defaultBackgroundColor();
  static double* defaultBackgroundColor2();

  static const char* GetStereoTypeAsString(int type);
  static int GetStereoTypeFromString(const char* name);
  static const char* GetAnimationModeAsString(int mode);
  static int GetAnimationModeFromString(const char* name);
  static const char* GetSpinDirectionAsString(int direction);
  static int GetSpinDirectionFromString(const char* name);
  static const char* GetRaycastTechniqueAsString(int technique);
  static int GetRaycastTechniqueFromString(const char* name);

protected:
  vtkKSDLViewNode();
  ~vtkKSDLViewNode() override;

  std::string AxisLabels[AxisLabelsCount];
  // Initial values bypass the clamping setters, so a new default must itself lie within its
  // setter's range, as the present ones do.
  int AxisLabelsCameraDependent = 1;
  double BoxColor[3] = { 1.0, 0.0, 1.0 };
  double LetterSize = 0.05;
  int RenderMode = Perspective;
  int StereoType = NoStereo;
  int AnimationMode = Off;
  int AnimationMs = 5;
  int SpinDirection = YawLeft;
  double SpinDegrees = 2.0;
  double RotateDegrees = 5.0;
  int RockLength = 200;
  int RockCount = 0;
  int FPSVisible = 0;
  int UseDepthPeeling = 1;
  bool ShadowsVisibility = false;
  // By the rule at the setter, 10^0.3 is about 2, so the default shades features of about 200 mm.
  double AmbientShadowsSizeScale = 0.3;
  double AmbientShadowsVolumeOpacityThreshold = 0.25;
  double AmbientShadowsIntensityScale = 1.0;
  double AmbientShadowsIntensityShift = 0.0;
  int RaycastTechnique = Composite;
  int VolumeRenderingQuality = Normal;
  double ExpectedFPS = 8.0;
  int GPUMemorySize = 0;
  bool AutoReleaseGraphicsResources = false;
  bool VolumeRenderingSurfaceSmoothing = false;
  int Interacting = 0;
  unsigned int InteractionFlags = 0;

private:
  // VTK objects are reference counted and made by New(), so copying by value is ruled out; content
  // is copied through CopyContent.
  vtkKSDLViewNode(const vtkKSDLViewNode&) = delete;
  void operator=(const vtkKSDLViewNode&) = delete;
};

#endif
