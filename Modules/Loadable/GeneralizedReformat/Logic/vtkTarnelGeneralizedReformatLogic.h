#ifndef vtkTarnelGeneralizedReformatLogic_h
#define vtkTarnelGeneralizedReformatLogic_h

#include "vtkTarnelGeneralizedReformatModuleLogicExport.h"

#include <vtkKSDLAbstractVolumeResampler.h>
#include <vtkTarnelModuleLogic.h>

#include <vtkSmartPointer.h>

#include <map>
#include <string>

class vtkKSDLMarkupsCurveNode;
class vtkKSDLModelNode;
class vtkKSDLScalarVolumeNode;
class vtkKSDLTransformNode;
class vtkKSDLVolumeNode;
class vtkMatrix4x4;
class vtkPoints;

/// \brief Curved planar reformatting: a volume straightened along a markups
/// curve, and a straightened volume projected along one of its axes; and
/// the registry of named volume resamplers the straightening resamples with.
///
/// The straightening transform is a coarse displacement grid: the four
/// corners of a section of the tube swept by the curve, one section every
/// five output spacings along the curve, mapped from a straight box. The
/// built-in resampler "ResampleScalarVectorDWIVolume" runs the resampling
/// tool; it reaches the tool through this logic's application logic unless
/// another one was set on it.
///
/// Failures are reported through the VTK error output; the operation
/// returns false.
class VTKTARNELGENERALIZEDREFORMATMODULELOGIC_EXPORT vtkTarnelGeneralizedReformatLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelGeneralizedReformatLogic* New();
  vtkTypeMacro(vtkTarnelGeneralizedReformatLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Keeps \a resampler under \a name; a name already registered keeps its
  /// first resampler.
  void RegisterVolumeResampler(const std::string& name, vtkKSDLAbstractVolumeResampler* resampler);
  void UnregisterVolumeResampler(const std::string& name);
  bool IsVolumeResamplerRegistered(const std::string& name);
  vtkKSDLAbstractVolumeResampler* GetVolumeResampler(const std::string& name);
#ifndef __VTK_WRAP__
  /// Resamples with the resampler registered under \a resamplerName.
  bool ResampleVolume(const std::string& resamplerName, vtkKSDLVolumeNode* inputVolume, vtkKSDLVolumeNode* outputVolume,
    vtkKSDLTransformNode* resamplingTransform, vtkKSDLVolumeNode* referenceVolume, int interpolationType,
    const vtkKSDLAbstractVolumeResampler::ResamplingParameters& resamplingParameter);
#endif

  /// \a pointsArrayIn projected onto the plane z = 0 of \a transformWorldToPlane.
  bool GetPointsProjectedToPlane(vtkPoints* pointsArrayIn, vtkMatrix4x4* transformWorldToPlane,
    vtkPoints* pointsArrayOut);

  /// Sets on \a transformToStraightenedNode (as its transform from parent)
  /// the grid that maps the straightened box, sections of \a sliceSizeMm
  /// along the curve, to the tube around \a curveNode. \a flattenCurve keeps
  /// the sections' horizontal axis in the plane the curve lies in best;
  /// \a rotationDeg turns the sections about the curve. With
  /// \a reslicingPlanesModelNode, the sections are drawn as planes there.
  bool ComputeStraighteningTransform(vtkKSDLTransformNode* transformToStraightenedNode,
    vtkKSDLMarkupsCurveNode* curveNode, const double sliceSizeMm[2], double outputSpacingMm, bool flattenCurve = false,
    double rotationDeg = 0.0, vtkKSDLModelNode* reslicingPlanesModelNode = nullptr);
  /// Resamples \a inputVolume through \a straighteningTransformNode into
  /// \a outputStraightenedVolume, of spacing
  /// \a outputStraightenedVolumeSpacing.
  bool StraightenVolume(vtkKSDLScalarVolumeNode* outputStraightenedVolume, vtkKSDLScalarVolumeNode* inputVolume,
    const double outputStraightenedVolumeSpacing[3], vtkKSDLTransformNode* straighteningTransformNode);
  /// The mean of \a inputStraightenedVolume along its axis
  /// \a projectionAxisIndex (0, 1 or 2), every component.
  bool ProjectVolume(vtkKSDLScalarVolumeNode* outputProjectedVolume, vtkKSDLScalarVolumeNode* inputStraightenedVolume,
    int projectionAxisIndex);

protected:
  vtkTarnelGeneralizedReformatLogic();
  ~vtkTarnelGeneralizedReformatLogic() override;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;
  /// After a batch of scene changes: the logic keeps no state to update.
  virtual void UpdateFromKSDLScene();
  void OnKSDLSceneEndBatchProcess() override
  {
    this->UpdateFromKSDLScene();
  }

  /// The straightening transform samples the curve every this many output
  /// spacings.
  const double TransformSpacingFactor = 5.0;
  std::map<std::string, vtkSmartPointer<vtkKSDLAbstractVolumeResampler>> VolumeResamplers;

private:
  vtkTarnelGeneralizedReformatLogic(const vtkTarnelGeneralizedReformatLogic&) = delete;
  void operator=(const vtkTarnelGeneralizedReformatLogic&) = delete;
};

#endif
