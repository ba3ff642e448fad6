#ifndef GANTROFitHelperTemplate_h
#define GANTROFitHelperTemplate_h

// The staged registration driver: runs one stage per entry of its list of
// transform types on one composite transform. The linear stages (rigid,
// scale-versor, scale-skew-versor, affine) each convert the transform
// present into their own type and replace it by their optimised result; the
// B-spline stage appends a deformable transform.

#include "GANTROFitPreprocessing.h"
#include "GANTROFitSettings.h"

#include <ModuleProcessInformation.h>

#include <itkCompositeTransform.h>
#include <itkImage.h>
#include <itkImageRegistrationMethodv4.h>
#include <itkObject.h>
#include <itkObjectToObjectMetricBase.h>
#include <itkObjectToObjectMultiMetricv4.h>

#include <string>
#include <vector>

namespace itk
{
/// Checks that the stages go from the smallest transform type to the
/// largest (Rigid < ScaleVersor3D < ScaleSkewVersor3D < Affine < BSpline |
/// SyN); equal types may repeat. Throws the toolkit's exception for an
/// empty list, a step down or a name that is none of these.
void ValidateTransformRankOrdering(const std::vector<std::string>& transformType);

template <typename FixedImageType, typename MovingImageType>
class ITK_TEMPLATE_EXPORT GANTROFitHelperTemplate
  : public Object,
    public GANTROFitSettings<GANTROFitHelperTemplate<FixedImageType, MovingImageType>, FixedImageType, MovingImageType>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(GANTROFitHelperTemplate);

  using Self = GANTROFitHelperTemplate;
  using Superclass = Object;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;

  itkNewMacro(Self);
  itkTypeMacro(GANTROFitHelperTemplate, Object);

  using FixedImagePointer = typename FixedImageType::Pointer;
  using MovingImagePointer = typename MovingImageType::Pointer;
  using CompositeTransformType = CompositeTransform<double, 3>;
  using CompositeTransformPointer = typename CompositeTransformType::Pointer;
  using SpatialObjectType = GANTROFitMasks::SpatialObjectType;
  using MaskImageType = GANTROFitMasks::MaskImageType;
  using MetricType = ObjectToObjectMetricBaseTemplate<double>;
  using MultiMetricType = ObjectToObjectMultiMetricv4<3, 3, FixedImageType, double>;
  using SamplingStrategyType = ImageRegistrationMethodv4Enums::MetricSamplingStrategy;

  // The registration settings and their accessors are those of
  // GANTROFitSettings; what follows is the driver's own.
  itkSetObjectMacro(CostMetricObject, MetricType);
  itkGetModifiableObjectMacro(CostMetricObject, MetricType);
  void SetRemoveIntensityOutliers(double value)
  {
    if (static_cast<double>(this->m_RemoveIntensityOutliers) != value)
    {
      this->m_RemoveIntensityOutliers = static_cast<float>(value);
      this->Modified();
    }
  }
  double GetRemoveIntensityOutliers() const { return this->m_RemoveIntensityOutliers; }
  itkSetEnumMacro(SamplingStrategy, SamplingStrategyType);
  itkGetEnumMacro(SamplingStrategy, SamplingStrategyType);
  itkSetMacro(SyNMetricType, std::string);
  itkGetConstMacro(SyNMetricType, std::string);

  /** Runs every stage in order. */
  void Update();

protected:
  GANTROFitHelperTemplate();
  ~GANTROFitHelperTemplate() override = default;

  void PrintSelf(std::ostream& os, Indent indent) const override;

  /** One linear stage of the given transform and optimiser types. */
  template <typename TransformType, typename OptimizerType, typename LinearMetricType>
  void FitCommonCode(int numberOfIterations, double minimumStepLength, CompositeTransformPointer& initialTransform);

  /** The starting values of a linear stage's transform from the transform
   * present; throws the toolkit's exception when it cannot be converted. */
  template <typename TransformType>
  void StartLinearStage(typename TransformType::Pointer& stageTransform, const std::string& stageName);

  /** The starting transform from the images' centres (the initialisation
   * mode). */
  void RunCenteredInitialization(typename MultiMetricType::Pointer& multiMetric);

  /** One linear stage: its transform started from the transform present,
   * then optimised. */
  template <typename TransformType, typename OptimizerType>
  void RunLinearStage(int numberOfIterations, double minimumStepLength, const std::string& stageName);

  /** The B-spline stage. */
  void RunBSplineStage(int numberOfIterations);

private:
  typename MetricType::Pointer m_CostMetricObject;
  std::string m_SyNMetricType;
};

#ifndef GANTROFitHelperTemplate_cxx
// Compiled once, for the registration tool's images.
extern template class GANTROFitHelperTemplate<Image<float, 3>, Image<float, 3>>;
#endif
} // namespace itk

#ifndef ITK_MANUAL_INSTANTIATION
#include "GANTROFitHelperTemplate.hxx"
#endif

#endif
