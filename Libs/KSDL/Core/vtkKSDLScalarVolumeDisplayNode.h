#ifndef vtkKSDLScalarVolumeDisplayNode_h
#define vtkKSDLScalarVolumeDisplayNode_h

#include "vtkKSDLVolumeDisplayNode.h"

#include <vtkWeakPointer.h>

#include <vector>

class vtkImageAppendComponents;
class vtkImageExtractComponents;
class vtkImageMapToWindowLevelColors;
class vtkImageThreshold;
class vtkLookupTable;

/// \brief Window/level, threshold and colours of a scalar volume.
///
/// Pipeline: input -> first component -> window/level mapping through the
/// color node's lookup (grey without one) to RGBA -> (threshold on) the
/// alpha channel replaced by the in-threshold mask.
///
/// The automatic window/level takes the 0.1 % and 99.9 % points of the
/// voxel histogram; the automatic threshold takes the whole scalar range.
class KSDLCORE_EXPORT vtkKSDLScalarVolumeDisplayNode : public vtkKSDLVolumeDisplayNode
{
public:
  static vtkKSDLScalarVolumeDisplayNode* New();
  vtkTypeMacro(vtkKSDLScalarVolumeDisplayNode, vtkKSDLVolumeDisplayNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "VolumeDisplay"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLScalarVolumeDisplayNode);

  const char* GetDefaultColorNodeID() override { return "vtkKSDLColorTableNodeGrey"; }

  // ---- Window / level ---------------------------------------------------
  vtkGetMacro(Window, double);
  void SetWindow(double window);
  vtkGetMacro(Level, double);
  void SetLevel(double level);
  void SetWindowLevel(double window, double level);
  void SetWindowLevelMinMax(double minimum, double maximum);
  double GetWindowLevelMin() { return this->Level - 0.5 * this->Window; }
  double GetWindowLevelMax() { return this->Level + 0.5 * this->Window; }
  vtkGetMacro(AutoWindowLevel, int);
  void SetAutoWindowLevel(int flag);
  vtkBooleanMacro(AutoWindowLevel, int);
  vtkGetMacro(WindowLevelLocked, bool);
  vtkSetMacro(WindowLevelLocked, bool);

  // ---- Threshold --------------------------------------------------------
  vtkGetMacro(ApplyThreshold, int);
  void SetApplyThreshold(int flag);
  vtkBooleanMacro(ApplyThreshold, int);
  vtkGetMacro(AutoThreshold, int);
  void SetAutoThreshold(int flag);
  vtkBooleanMacro(AutoThreshold, int);
  vtkGetMacro(LowerThreshold, double);
  void SetLowerThreshold(double value);
  vtkGetMacro(UpperThreshold, double);
  void SetUpperThreshold(double value);
  void SetThreshold(double lower, double upper);
  /// The bounds to give an image filter (which compares in the voxel type,
  /// truncating fractional bounds) so that exactly the voxels whose values
  /// lie within [lower, upper] pass: for integer \a scalarType the lower
  /// bound rounded up and the upper one rounded down, (1, 0) when no value of
  /// the type lies in the range; the bounds as they are for other types.
  static void GetVoxelThresholdRange(int scalarType, double lower, double upper, double range[2]);

  /// Scalar range of the displayed scalars ({0, 0} without image).
  void GetDisplayScalarRange(double range[2]) override;

  // ---- Colour mapping of the window -------------------------------------
  /// How the values inside the window are spread over the colours.
  enum WindowMappingMethodType
  {
    WindowMappingLinear = 0,
    /// log10(9 t + 1): more contrast in the low part of the window.
    WindowMappingLogarithmic,
    /// 1 - log10(9 (1 - t) + 1): more contrast in the high part.
    WindowMappingInverseLogarithmic,
    WindowMappingLast
  };
  vtkGetMacro(WindowMappingMethod, int);
  /// Unknown methods are refused.
  void SetWindowMappingMethod(int method);
  /// The fraction of the colour range shown at fraction t (0..1) of the
  /// window for a mapping method.
  static double MapWindowFraction(double t, int method);

  /// When on, the colours run from the top of the window to the bottom.
  vtkGetMacro(InvertDisplayScalarRange, int);
  void SetInvertDisplayScalarRange(int invert);
  vtkBooleanMacro(InvertDisplayScalarRange, int);

  /// The lookup table that colours the window (the colour node's lookup,
  /// null for plain grey).
  vtkScalarsToColors* GetLookupTable() { return this->GetColorLookup(); }

  // ---- Presets ----------------------------------------------------------
  void AddWindowLevelPreset(double window, double level);
  int GetNumberOfWindowLevelPresets() const { return static_cast<int>(this->WindowLevelPresets.size()); }
  double GetWindowPreset(int p);
  double GetLevelPreset(int p);
  void SetWindowLevelFromPreset(int p);

  /// Recomputes the automatic window/level and threshold (when on).
  void CalculateAutoLevels();

  vtkAlgorithmOutput* GetOutputImageDataConnection() override;
  vtkAlgorithmOutput* GetScalarImageDataConnection() override;
  void UpdateImageDataPipeline() override;
  void SetInputImageDataConnection(vtkAlgorithmOutput* connection) override;

protected:
  vtkKSDLScalarVolumeDisplayNode();
  ~vtkKSDLScalarVolumeDisplayNode() override;

  void SetInputToImageDataPipeline(vtkAlgorithmOutput* connection) override;
  /// The port of the scalars to map: the input itself when it has one
  /// component (no copy), else the first-component stage.
  virtual vtkAlgorithmOutput* GetScalarStagePort();
  /// The first-component stage, made on first use (fed with the input).
  vtkImageExtractComponents* GetFirstComponentStage();
  /// Makes the window/level mapping and threshold stages (once).
  void BuildOutputStages();
  /// Histogram-based automatic window/level of \a image. False without data.
  static bool ComputeAutoWindowLevel(vtkImageData* image, double& window, double& level);

  double Window = 256.0;
  double Level = 128.0;
  int AutoWindowLevel = 1;
  bool WindowLevelLocked = false;
  int ApplyThreshold = 0;
  int AutoThreshold = 0;
  int WindowMappingMethod = WindowMappingLinear;
  int InvertDisplayScalarRange = 0;
  double LowerThreshold = VTK_SHORT_MIN;
  double UpperThreshold = VTK_SHORT_MAX;
  std::vector<std::pair<double, double>> WindowLevelPresets;

  /// The stages below are made on first use (null until then).
  vtkSmartPointer<vtkImageExtractComponents> ExtractFirstComponent;
  vtkSmartPointer<vtkImageMapToWindowLevelColors> MapToWindowLevelColors;
  vtkSmartPointer<vtkImageExtractComponents> ExtractRGB;
  vtkSmartPointer<vtkImageThreshold> Threshold;
  vtkSmartPointer<vtkImageAppendComponents> AppendComponents;
  vtkSmartPointer<vtkLookupTable> GreyLookup;
  vtkMTimeType AutoLevelsInputTime = 0;
  /// Automatic window/level of the images seen last, by image and its
  /// modification time: a sequence played in a loop shows the same images
  /// again and again, each needs its histogram once.
  struct AutoWindowLevelEntry
  {
    vtkWeakPointer<vtkImageData> Image;
    vtkMTimeType ImageTime = 0;
    double Window = 0.0;
    double Level = 0.0;
  };
  std::vector<AutoWindowLevelEntry> AutoWindowLevelCache;
  size_t AutoWindowLevelCacheNext = 0;

private:
  vtkKSDLScalarVolumeDisplayNode(const vtkKSDLScalarVolumeDisplayNode&) = delete;
  void operator=(const vtkKSDLScalarVolumeDisplayNode&) = delete;
};

#endif
