#ifndef vtkKSDLAbstractVolumeResampler_h
#define vtkKSDLAbstractVolumeResampler_h

#include "vtkTarnelGeneralizedReformatModuleKSDLExport.h"

#include <vtkObject.h>

#include <map>
#include <string>

class vtkKSDLApplicationLogic;
class vtkKSDLTransformNode;
class vtkKSDLVolumeNode;

/// \brief Base of the named volume resamplers: resamples a volume through a
/// transform onto the grid of a reference volume.
///
/// Interpolation codes: 1 nearest neighbour, 2 linear, 3 windowed sinc,
/// 4 B-spline; other values leave the resampler's default. Resampler
/// parameters are free-form text values by name.
class VTKTARNELGENERALIZEDREFORMATMODULEKSDL_EXPORT vtkKSDLAbstractVolumeResampler : public vtkObject
{
public:
  vtkTypeMacro(vtkKSDLAbstractVolumeResampler, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  typedef std::map<std::string, std::string> ResamplingParameters;

  enum InterpolationTypes
  {
    InterpolationTypeNearestNeighbor = 1,
    InterpolationTypeLinear = 2,
    InterpolationTypeWindowedSinc = 3,
    InterpolationTypeBSpline = 4
  };

#ifndef __VTK_WRAP__
  /// Resamples \a inputVolume into \a outputVolume through
  /// \a resamplingTransform (may be null) on the grid of \a referenceVolume
  /// (may be null). True on success.
  virtual bool Resample(vtkKSDLVolumeNode* inputVolume, vtkKSDLVolumeNode* outputVolume,
    vtkKSDLTransformNode* resamplingTransform, vtkKSDLVolumeNode* referenceVolume, int interpolationType,
    const ResamplingParameters& resamplingParameter) = 0;

  /// The stored text; empty when \a name is absent.
  static std::string GetParameterValue(const ResamplingParameters& parameters, const std::string& name);
  /// The stored text as a number; 0 when absent or not a number.
  static double GetParameterValueAsDouble(const ResamplingParameters& parameters, const std::string& name);
  static int GetParameterValueAsInt(const ResamplingParameters& parameters, const std::string& name);
  static void SetParameterValue(ResamplingParameters& parameters, const std::string& name, const std::string& value);
  /// Stored with at most 6 significant digits (1234567.0 as "1.23457e+06").
  static void SetParameterValueAsDouble(ResamplingParameters& parameters, const std::string& name, double value);
  static void SetParameterValueAsInt(ResamplingParameters& parameters, const std::string& name, int value);
#endif

  /// The application logic through which a resampler reaches the module
  /// logics (not owned).
  void SetKSDLApplicationLogic(vtkKSDLApplicationLogic* logic)
  {
    this->ApplicationLogic = logic;
  }
  vtkKSDLApplicationLogic* GetKSDLApplicationLogic() const
  {
    return this->ApplicationLogic;
  }

protected:
  vtkKSDLAbstractVolumeResampler();
  ~vtkKSDLAbstractVolumeResampler() override;

  vtkKSDLApplicationLogic* ApplicationLogic = nullptr;

private:
  vtkKSDLAbstractVolumeResampler(const vtkKSDLAbstractVolumeResampler&) = delete;
  void operator=(const vtkKSDLAbstractVolumeResampler&) = delete;
};

#endif
