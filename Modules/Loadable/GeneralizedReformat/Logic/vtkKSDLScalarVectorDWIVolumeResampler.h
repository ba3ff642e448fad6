#ifndef vtkKSDLScalarVectorDWIVolumeResampler_h
#define vtkKSDLScalarVectorDWIVolumeResampler_h

#include "vtkTarnelGeneralizedReformatModuleLogicExport.h"

#include <vtkKSDLAbstractVolumeResampler.h>

/// \brief Resamples with the "ResampleScalarVectorDWIVolume" tool, run to
/// its end through the tool's command-line module logic, which the
/// application logic keeps under the tool's name.
///
/// The volumes and the transform go to the tool as scene nodes; the node of
/// the run is removed from the scene afterwards, whatever the outcome.
class VTKTARNELGENERALIZEDREFORMATMODULELOGIC_EXPORT vtkKSDLScalarVectorDWIVolumeResampler
  : public vtkKSDLAbstractVolumeResampler
{
public:
  static vtkKSDLScalarVectorDWIVolumeResampler* New();
  vtkTypeMacro(vtkKSDLScalarVectorDWIVolumeResampler, vtkKSDLAbstractVolumeResampler);
  void PrintSelf(ostream& os, vtkIndent indent) override;

#ifndef __VTK_WRAP__
  bool Resample(vtkKSDLVolumeNode* inputVolume, vtkKSDLVolumeNode* outputVolume,
    vtkKSDLTransformNode* resamplingTransform, vtkKSDLVolumeNode* referenceVolume, int interpolationType,
    const ResamplingParameters& resamplingParameter) override;
#endif

protected:
  vtkKSDLScalarVectorDWIVolumeResampler();
  ~vtkKSDLScalarVectorDWIVolumeResampler() override;

private:
  vtkKSDLScalarVectorDWIVolumeResampler(const vtkKSDLScalarVectorDWIVolumeResampler&) = delete;
  void operator=(const vtkKSDLScalarVectorDWIVolumeResampler&) = delete;
};

#endif
