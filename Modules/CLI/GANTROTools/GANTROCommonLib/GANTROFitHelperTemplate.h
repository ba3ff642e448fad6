#ifndef GANTROFitHelperTemplate_h
#define GANTROFitHelperTemplate_h

// The staged registration driver: runs one stage per entry of its list of
// transform types on one composite transform. The linear stages (rigid,
// scale-versor, scale-skew-versor, affine) each convert the transform
// present into their own type and replace it by their optimised result; the
// B-spline stage appends a deformable transform.

#include "GANTROFitPreprocessing.h"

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
class ITK_TEMPLATE_EXPORT GANTROFitHelperTemplate : public Object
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

  itkSetObjectMacro(FixedVolume, FixedImageType);
  itkGetModifiableObjectMacro(FixedVolume, FixedImageType);
  itkSetObjectMacro(FixedVolume2, FixedImageType);
  itkGetModifiableObjectMacro(FixedVolume2, FixedImageType);
  itkSetObjectMacro(MovingVolume, MovingImageType);
  itkGetModifiableObjectMacro(MovingVolume, MovingImageType);
  itkSetObjectMacro(MovingVolume2, MovingImageType);
  itkGetModifiableObjectMacro(MovingVolume2, MovingImageType);

  itkSetConstObjectMacro(FixedBinaryVolume, SpatialObjectType);
  itkGetConstObjectMacro(FixedBinaryVolume, SpatialObjectType);
  itkSetConstObjectMacro(MovingBinaryVolume, SpatialObjectType);
  itkGetConstObjectMacro(MovingBinaryVolume, SpatialObjectType);

  itkSetMacro(OutputFixedVolumeROI, std::string);
  itkGetConstMacro(OutputFixedVolumeROI, std::string);
  itkSetMacro(OutputMovingVolumeROI, std::string);
  itkGetConstMacro(OutputMovingVolumeROI, std::string);

  itkSetObjectMacro(CostMetricObject, MetricType);
  itkGetModifiableObjectMacro(CostMetricObject, MetricType);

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

  itkSetMacro(InitializeTransformMode, std::string);
  itkGetConstMacro(InitializeTransformMode, std::string);
  itkSetMacro(MaskInferiorCutOffFromCenter, double);
  itkGetConstMacro(MaskInferiorCutOffFromCenter, double);
  void SetCurrentGenericTransform(CompositeTransformPointer transform)
  {
    if (this->m_CurrentGenericTransform != transform)
    {
      this->m_CurrentGenericTransform = transform;
      this->Modified();
    }
  }
  CompositeTransformPointer GetCurrentGenericTransform() const { return this->m_CurrentGenericTransform; }
  void SetRestoreState(CompositeTransformPointer transform)
  {
    if (this->m_RestoreState != transform)
    {
      this->m_RestoreState = transform;
      this->Modified();
    }
  }
  CompositeTransformPointer GetRestoreState() const { return this->m_RestoreState; }
  itkSetMacro(MaximumNumberOfEvaluations, int);
  itkGetConstMacro(MaximumNumberOfEvaluations, int);
  itkSetMacro(MaximumNumberOfCorrections, int);
  itkGetConstMacro(MaximumNumberOfCorrections, int);
  void SetTransformType(const std::vector<std::string>& types)
  {
    this->m_TransformType = types;
    this->Modified();
  }
  void SetSplineGridSize(const std::vector<int>& gridSize)
  {
    this->m_SplineGridSize = gridSize;
    this->Modified();
  }

  itkGetConstMacro(ActualNumberOfIterations, unsigned int);
  itkGetConstMacro(PermittedNumberOfIterations, unsigned int);
  /** The final metric value of the last stage that ran. */
  itkGetConstMacro(FinalMetricValue, double);
  itkSetMacro(DebugLevel, unsigned int);
  itkGetConstMacro(DebugLevel, unsigned int);
  itkSetMacro(DisplayDeformedImage, bool);
  itkGetConstMacro(DisplayDeformedImage, bool);
  itkSetMacro(PromptUserAfterDisplay, bool);
  itkGetConstMacro(PromptUserAfterDisplay, bool);
  itkSetMacro(ObserveIterations, bool);
  itkGetConstMacro(ObserveIterations, bool);
  void SetProcessInformation(const ModuleProcessInformation* information) { this->m_ProcessInformation = information; }
  itkSetMacro(UseROIBSpline, bool);
  itkGetConstMacro(UseROIBSpline, bool);
  itkSetMacro(HistogramMatch, bool);
  itkGetConstMacro(HistogramMatch, bool);
  void SetRemoveIntensityOutliers(double value)
  {
    if (static_cast<double>(this->m_RemoveIntensityOutliers) != value)
    {
      this->m_RemoveIntensityOutliers = static_cast<float>(value);
      this->Modified();
    }
  }
  double GetRemoveIntensityOutliers() const { return this->m_RemoveIntensityOutliers; }
  itkSetMacro(SyNFull, bool);
  itkGetConstMacro(SyNFull, bool);
  itkSetEnumMacro(SamplingStrategy, SamplingStrategyType);
  itkGetEnumMacro(SamplingStrategy, SamplingStrategyType);
  itkSetMacro(InitializeRegistrationByCurrentGenericTransform, bool);
  itkSetMacro(SyNMetricType, std::string);
  itkGetConstMacro(SyNMetricType, std::string);
  itkSetMacro(SaveState, std::string);
  itkGetConstMacro(SaveState, std::string);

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
  FixedImagePointer m_FixedVolume;
  FixedImagePointer m_FixedVolume2;
  MovingImagePointer m_MovingVolume;
  MovingImagePointer m_MovingVolume2;
  typename SpatialObjectType::ConstPointer m_FixedBinaryVolume;
  typename SpatialObjectType::ConstPointer m_MovingBinaryVolume;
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
  CompositeTransformPointer m_CurrentGenericTransform;
  CompositeTransformPointer m_RestoreState;
  bool m_DisplayDeformedImage{ false };
  bool m_PromptUserAfterDisplay{ false };
  double m_FinalMetricValue{ 0.0 };
  bool m_ObserveIterations{ false };
  const ModuleProcessInformation* m_ProcessInformation{ nullptr };
  typename MetricType::Pointer m_CostMetricObject;
  bool m_UseROIBSpline{ false };
  SamplingStrategyType m_SamplingStrategy{ SamplingStrategyType::NONE };
  bool m_InitializeRegistrationByCurrentGenericTransform{ true };
  int m_MaximumNumberOfEvaluations{ 900 };
  int m_MaximumNumberOfCorrections{ 12 };
  std::string m_SyNMetricType;
  std::string m_SaveState;
  bool m_SyNFull{ true };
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
