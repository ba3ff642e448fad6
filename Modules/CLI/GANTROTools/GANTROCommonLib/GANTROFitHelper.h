#ifndef GANTROFitHelper_h
#define GANTROFitHelper_h

// The registration tool's front object: prepares the intensities of the
// images (outlier clamping, histogram matching, normalisation), makes the
// metric named by CostMetricName for each image pair, samples the fixed
// mask, and runs the staged registration driver with every setting; the
// result is the composite transform and the final metric value.

#include "GANTROFitHelperTemplate.h"

#include <itkCompositeTransform.h>
#include <itkImage.h>
#include <itkObject.h>
#include <itkObjectToObjectMetricBase.h>

#include <string>
#include <vector>

namespace itk
{
class GANTROFitHelper : public Object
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

  itkSetObjectMacro(FixedVolume, FixedImageType);
  itkGetModifiableObjectMacro(FixedVolume, FixedImageType);
  itkSetObjectMacro(FixedVolume2, FixedImageType);
  itkGetModifiableObjectMacro(FixedVolume2, FixedImageType);
  itkSetObjectMacro(MovingVolume, MovingImageType);
  itkGetModifiableObjectMacro(MovingVolume, MovingImageType);
  itkSetObjectMacro(MovingVolume2, MovingImageType);
  itkGetModifiableObjectMacro(MovingVolume2, MovingImageType);
  itkGetModifiableObjectMacro(PreprocessedMovingVolume, MovingImageType);
  itkGetModifiableObjectMacro(PreprocessedMovingVolume2, MovingImageType);

  itkSetConstObjectMacro(FixedBinaryVolume, SpatialObjectType);
  itkGetConstObjectMacro(FixedBinaryVolume, SpatialObjectType);
  itkSetConstObjectMacro(MovingBinaryVolume, SpatialObjectType);
  itkGetConstObjectMacro(MovingBinaryVolume, SpatialObjectType);

  itkSetMacro(OutputFixedVolumeROI, std::string);
  itkGetConstMacro(OutputFixedVolumeROI, std::string);
  itkSetMacro(OutputMovingVolumeROI, std::string);
  itkGetConstMacro(OutputMovingVolumeROI, std::string);
  itkSetMacro(SamplingPercentage, double);
  itkGetConstMacro(SamplingPercentage, double);
  itkSetMacro(NumberOfHistogramBins, unsigned int);
  itkGetConstMacro(NumberOfHistogramBins, unsigned int);
  itkSetMacro(NumberOfMatchPoints, unsigned int);
  itkGetConstMacro(NumberOfMatchPoints, unsigned int);
  void SetNumberOfIterations(const std::vector<int>& iterations)
  {
    this->m_NumberOfIterations = iterations;
    this->Modified();
  }
  void SetMinimumStepLength(const std::vector<double>& steps)
  {
    this->m_MinimumStepLength = steps;
    this->Modified();
  }
  itkSetMacro(MaximumStepLength, double);
  itkGetConstMacro(MaximumStepLength, double);
  itkSetMacro(RelaxationFactor, double);
  itkGetConstMacro(RelaxationFactor, double);
  itkSetMacro(TranslationScale, double);
  itkGetConstMacro(TranslationScale, double);
  itkSetMacro(ReproportionScale, double);
  itkGetConstMacro(ReproportionScale, double);
  itkSetMacro(SkewScale, double);
  itkGetConstMacro(SkewScale, double);
  itkSetMacro(CostFunctionConvergenceFactor, double);
  itkGetConstMacro(CostFunctionConvergenceFactor, double);
  itkSetMacro(ProjectedGradientTolerance, double);
  itkGetConstMacro(ProjectedGradientTolerance, double);
  itkSetMacro(MaxBSplineDisplacement, double);
  itkGetConstMacro(MaxBSplineDisplacement, double);
  itkSetMacro(BackgroundFillValue, double);
  itkGetConstMacro(BackgroundFillValue, double);
  void SetTransformType(const std::vector<std::string>& types)
  {
    this->m_TransformType = types;
    this->Modified();
  }
  itkSetMacro(InitializeTransformMode, std::string);
  itkGetConstMacro(InitializeTransformMode, std::string);
  itkSetMacro(MaskInferiorCutOffFromCenter, double);
  itkGetConstMacro(MaskInferiorCutOffFromCenter, double);
  itkSetMacro(MaximumNumberOfEvaluations, int);
  itkGetConstMacro(MaximumNumberOfEvaluations, int);
  itkSetMacro(MaximumNumberOfCorrections, int);
  itkGetConstMacro(MaximumNumberOfCorrections, int);
  itkSetObjectMacro(CurrentGenericTransform, CompositeTransformType);
  CompositeTransformType::Pointer GetCurrentGenericTransform() const { return this->m_CurrentGenericTransform; }
  itkSetObjectMacro(RestoreState, CompositeTransformType);
  CompositeTransformType::Pointer GetRestoreState() const { return this->m_RestoreState; }
  void SetSplineGridSize(const std::vector<int>& gridSize)
  {
    this->m_SplineGridSize = gridSize;
    this->Modified();
  }
  itkGetConstMacro(ActualNumberOfIterations, unsigned int);
  itkGetConstMacro(PermittedNumberOfIterations, unsigned int);
  /** The final metric value of the last stage of the last run (0 before a
   * run). */
  itkGetConstMacro(FinalMetricValue, double);
  itkSetMacro(DebugLevel, unsigned int);
  itkGetConstMacro(DebugLevel, unsigned int);
  itkSetMacro(DisplayDeformedImage, bool);
  itkGetConstMacro(DisplayDeformedImage, bool);
  itkSetMacro(PromptUserAfterDisplay, bool);
  itkGetConstMacro(PromptUserAfterDisplay, bool);
  itkSetMacro(ObserveIterations, bool);
  itkGetConstMacro(ObserveIterations, bool);
  /** The host's progress block (null when the tool runs on its own): its
   * abort flag stops the registration at the next optimiser iteration. */
  void SetProcessInformation(const ModuleProcessInformation* information) { this->m_ProcessInformation = information; }
  itkSetMacro(UseROIBSpline, bool);
  itkGetConstMacro(UseROIBSpline, bool);
  itkSetMacro(WriteOutputTransformInFloat, bool);
  itkGetConstMacro(WriteOutputTransformInFloat, bool);
  itkSetMacro(HistogramMatch, bool);
  itkGetConstMacro(HistogramMatch, bool);
  itkSetMacro(RemoveIntensityOutliers, float);
  itkGetConstMacro(RemoveIntensityOutliers, float);
  itkSetMacro(CostMetricName, std::string);
  itkGetConstMacro(CostMetricName, std::string);
  itkSetMacro(SaveState, std::string);
  itkGetConstMacro(SaveState, std::string);
  itkSetMacro(NormalizeInputImages, bool);
  itkSetMacro(InitializeRegistrationByCurrentGenericTransform, bool);
  itkSetMacro(SyNFull, bool);
  itkGetConstMacro(SyNFull, bool);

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

  FixedImagePointer m_FixedVolume;
  FixedImagePointer m_FixedVolume2;
  MovingImagePointer m_MovingVolume;
  MovingImagePointer m_MovingVolume2;
  MovingImagePointer m_PreprocessedMovingVolume;
  MovingImagePointer m_PreprocessedMovingVolume2;
  SpatialObjectType::ConstPointer m_FixedBinaryVolume;
  SpatialObjectType::ConstPointer m_FixedBinaryVolume2;
  SpatialObjectType::ConstPointer m_MovingBinaryVolume;
  SpatialObjectType::ConstPointer m_MovingBinaryVolume2;
  std::string m_OutputFixedVolumeROI;
  std::string m_OutputMovingVolumeROI;
  double m_SamplingPercentage{ 1.0 };
  unsigned int m_NumberOfHistogramBins{ 50 };
  bool m_HistogramMatch{ false };
  float m_RemoveIntensityOutliers{ 0.0f };
  unsigned int m_NumberOfMatchPoints{ 10 };
  std::vector<int> m_NumberOfIterations{ 1500 };
  double m_MaximumStepLength{ 0.2 };
  std::vector<double> m_MinimumStepLength{ 0.005 };
  double m_RelaxationFactor{ 0.5 };
  double m_TranslationScale{ 1000.0 };
  double m_ReproportionScale{ 1.0 };
  double m_SkewScale{ 1.0 };
  double m_BackgroundFillValue{ 0.0 };
  std::vector<std::string> m_TransformType{ "Rigid" };
  std::string m_InitializeTransformMode{ "Off" };
  double m_MaskInferiorCutOffFromCenter{ 1000.0 };
  std::vector<int> m_SplineGridSize{ 14, 10, 12 };
  double m_CostFunctionConvergenceFactor{ 1e9 };
  double m_ProjectedGradientTolerance{ 1e-5 };
  double m_MaxBSplineDisplacement{ 0.0 };
  unsigned int m_ActualNumberOfIterations{ 0 };
  unsigned int m_PermittedNumberOfIterations{ 0 };
  unsigned int m_DebugLevel{ 0 };
  CompositeTransformType::Pointer m_CurrentGenericTransform;
  CompositeTransformType::Pointer m_RestoreState;
  bool m_DisplayDeformedImage{ false };
  bool m_PromptUserAfterDisplay{ false };
  double m_FinalMetricValue{ 0.0 };
  bool m_ObserveIterations{ true };
  const ModuleProcessInformation* m_ProcessInformation{ nullptr };
  std::string m_CostMetricName{ "MMI" };
  std::string m_SaveState;
  bool m_UseROIBSpline{ false };
  HelperType::Pointer m_Helper;
  SamplingStrategyType m_SamplingStrategy{ SamplingStrategyType::NONE };
  bool m_NormalizeInputImages{ false };
  bool m_InitializeRegistrationByCurrentGenericTransform{ true };
  int m_MaximumNumberOfEvaluations{ 900 };
  int m_MaximumNumberOfCorrections{ 12 };
  bool m_SyNFull{ true };
  bool m_WriteOutputTransformInFloat{ false };
};
} // namespace itk

#endif
