#ifndef GANTROFitHelper_h
#define GANTROFitHelper_h

// The registration tool's front object: prepares the intensities of the
// images (outlier clamping, histogram matching, normalisation), makes the
// metric named by CostMetricName for each image pair, samples the fixed
// mask, and runs the staged registration driver with every setting; the
// result is the composite transform and the final metric value.

#include "GANTROFitHelperTemplate.h"
#include "GANTROFitSettings.h"

#include <itkCompositeTransform.h>
#include <itkImage.h>
#include <itkObject.h>
#include <itkObjectToObjectMetricBase.h>

#include <string>
#include <vector>

namespace itk
{
class GANTROFitHelper : public Object, public GANTROFitSettings<GANTROFitHelper, Image<float, 3>, Image<float, 3>>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(GANTROFitHelper);

  using Self = GANTROFitHelper;
  using Superclass = Object;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;

  itkNewMacro(Self);
  itkTypeMacro(GANTROFitHelper, Object);

  static constexpr unsigned int Dimension = 3;
  using PixelType = float;
  using FixedImageType = Image<PixelType, Dimension>;
  using FixedImageConstPointer = FixedImageType::ConstPointer;
  using FixedImagePointer = FixedImageType::Pointer;
  using MovingImageType = Image<PixelType, Dimension>;
  using MovingImageConstPointer = MovingImageType::ConstPointer;
  using MovingImagePointer = MovingImageType::Pointer;
  using CompositeTransformType = CompositeTransform<double, 3>;
  using MaskImageType = GANTROFitMasks::MaskImageType;
  using SpatialObjectType = GANTROFitMasks::SpatialObjectType;
  using MetricType = ObjectToObjectMetricBaseTemplate<double>;
  using HelperType = GANTROFitHelperTemplate<FixedImageType, MovingImageType>;
  using SamplingStrategyType = ImageRegistrationMethodv4Enums::MetricSamplingStrategy;

  // The registration settings and their accessors are those of
  // GANTROFitSettings (reporting every iteration is on by default here);
  // what follows is the front object's own.
  itkGetModifiableObjectMacro(PreprocessedMovingVolume, MovingImageType);
  itkGetModifiableObjectMacro(PreprocessedMovingVolume2, MovingImageType);
  itkSetMacro(RemoveIntensityOutliers, float);
  itkGetConstMacro(RemoveIntensityOutliers, float);
  itkSetMacro(CostMetricName, std::string);
  itkGetConstMacro(CostMetricName, std::string);
  itkSetMacro(WriteOutputTransformInFloat, bool);
  itkGetConstMacro(WriteOutputTransformInFloat, bool);
  itkSetMacro(NormalizeInputImages, bool);

  /** "Random" samples the metric at random points; any other name is
   * refused with a message (the result is false and nothing changes). */
  bool SetSamplingStrategy(const std::string& strategy);
  SamplingStrategyType GetSamplingStrategy() const { return this->m_SamplingStrategy; }

  /** Pre-processing, metric, setup and registration. */
  void Update();

  /** Prints the equivalent command line of the current settings and saves
   * it as a shell script; the images (when writeInputs is set), masks and
   * initial transform it names are written beside it, in the private debug
   * folder, with the suffix in their names. */
  void PrintCommandLine(bool writeInputs, const std::string& suffix) const;

  template <typename TLocalCostMetric>
  void SetupRegistration(MetricType* costMetric);
  template <typename TLocalCostMetric>
  void RunRegistration();

protected:
  GANTROFitHelper();
  ~GANTROFitHelper() override = default;

  void PrintSelf(std::ostream& os, Indent indent) const override;
  void GenerateData();

private:
  /** Gives a metric the settings of its kind, the fixed grid as its
   * domain and the images of one pair. */
  template <typename TLocalCostMetric>
  void ConfigurePairMetric(TLocalCostMetric* metric, const FixedImageType* fixedImage,
    const MovingImageType* movingImage) const;
  template <typename TLocalCostMetric>
  void RunWithMetric();

  MovingImagePointer m_PreprocessedMovingVolume;
  MovingImagePointer m_PreprocessedMovingVolume2;
  SpatialObjectType::ConstPointer m_FixedBinaryVolume2;
  SpatialObjectType::ConstPointer m_MovingBinaryVolume2;
  std::string m_CostMetricName{ "MMI" };
  HelperType::Pointer m_Helper;
  bool m_NormalizeInputImages{ false };
  bool m_WriteOutputTransformInFloat{ false };
};
} // namespace itk

#endif
