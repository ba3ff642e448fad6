/*
 * Declares a pipeline object that is configured through setters, prepared by Initialize and run by
 * Update. The images, the metric, the starting composite and the numeric settings have to be in
 * place before Initialize, which copies them into a registration object; Update then runs that
 * object and fills in the result. One composite serves as both input and output: it carries the
 * starting transform until Update replaces its content with the optimised one. The metric value
 * and the iteration count are meaningful only after Update.
 */
#ifndef itkMultiModal3DMutualRegistrationHelper_h
#define itkMultiModal3DMutualRegistrationHelper_h

// One linear stage of the registration tool: optimises a rigid,
// scale-versor, scale-skew-versor or affine transform between one or two
// pairs of fixed and moving images with the run's metric, on one level, and
// hands the optimised transform back as the only member of a composite.

#include "GANTROFitCommandIterationUpdate.h"

#include <ModuleProcessInformation.h>

#include <itkCompositeTransform.h>
#include <itkConjugateGradientLineSearchOptimizerv4.h>
#include <itkDataObjectDecorator.h>
#include <itkImage.h>
#include <itkImageRegistrationMethodv4.h>
#include <itkObjectToObjectMetricBase.h>
#include <itkProcessObject.h>
#include <itkRegularStepGradientDescentOptimizerv4.h>

namespace itk
{
// The number of parameters of TTransformType selects the optimiser: 12 (affine) gets the conjugate
// gradient line search, while 6, 9 or 15 get regular step gradient descent. Other counts make
// Initialize throw.
template <typename TTransformType, typename TOptimizer, typename TFixedImage, typename TMovingImage,
  typename MetricType>
class ITK_TEMPLATE_EXPORT MultiModal3DMutualRegistrationHelper : public ProcessObject
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(MultiModal3DMutualRegistrationHelper);

  using Self = MultiModal3DMutualRegistrationHelper;
  using Superclass = ProcessObject;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;

  itkNewMacro(Self);
  itkTypeMacro(MultiModal3DMutualRegistrationHelper, ProcessObject);

  using FixedImageType = TFixedImage;
  using FixedImageConstPointer = typename FixedImageType::ConstPointer;
  using FixedImagePointer = typename FixedImageType::Pointer;
  using MovingImageType = TMovingImage;
  using MovingImageConstPointer = typename MovingImageType::ConstPointer;
  using MovingImagePointer = typename MovingImageType::Pointer;

  using TransformType = TTransformType;
  using TransformPointer = typename TransformType::Pointer;
  using CompositeTransformType = CompositeTransform<double, 3>;
  using CompositeTransformPointer = typename CompositeTransformType::Pointer;
  using TransformOutputType = DataObjectDecorator<TransformType>;

  using OptimizerType = TOptimizer;
  using RegularStepOptimizerType = RegularStepGradientDescentOptimizerv4<double>;
  using ConjugateGradientOptimizerType = ConjugateGradientLineSearchOptimizerv4Template<double>;
  using OptimizerScalesType = typename RegularStepOptimizerType::ScalesType;
  using ParametersType = typename TransformType::ParametersType;

  using RegistrationType = ImageRegistrationMethodv4<FixedImageType, MovingImageType, TransformType>;
  using RegistrationPointer = typename RegistrationType::Pointer;
  using SamplingStrategyType = typename RegistrationType::MetricSamplingStrategyEnum;

  using MetricTypePointer = typename MetricType::Pointer;

  /** The images of the first pair (inputs 0 and 1) and of the second
   * (inputs 2 and 3). */
  void SetFixedImage(FixedImageType* image);
  itkGetConstObjectMacro(FixedImage, FixedImageType);
  void SetMovingImage(MovingImageType* image);
  itkGetConstObjectMacro(MovingImage, MovingImageType);
  void SetFixedImage2(FixedImageType* image);
  itkGetConstObjectMacro(FixedImage2, FixedImageType);
  void SetMovingImage2(MovingImageType* image);
  itkGetConstObjectMacro(MovingImage2, MovingImageType);

  itkSetObjectMacro(Transform, TransformType);
  // An affine stage needs an image metric here, or a multi metric whose first member is one,
  // because its parameter scales are estimated from it.
  itkSetObjectMacro(CostMetricObject, MetricType);
  itkGetModifiableObjectMacro(CostMetricObject, MetricType);

  itkSetMacro(SamplingPercentage, double);
  itkSetMacro(NumberOfHistogramBins, unsigned int);
  // Initialize hands the iteration limit, step lengths and scales to the optimiser it builds, so a
  // change made later takes effect only after another Initialize. The affine stage uses just the
  // iteration limit and the maximum step length of these.
  itkSetMacro(NumberOfIterations, unsigned int);
  itkSetMacro(RelaxationFactor, double);
  itkSetMacro(MaximumStepLength, double);
  itkSetMacro(MinimumStepLength, double);
  itkSetMacro(TranslationScale, double);
  itkSetMacro(ReproportionScale, double);
  itkSetMacro(SkewScale, double);
  itkSetMacro(BackgroundFillValue, double);
  itkSetMacro(DisplayDeformedImage, bool);
  itkSetMacro(PromptUserAfterDisplay, bool);
  itkGetConstMacro(FinalMetricValue, double);
  itkGetConstMacro(ActualNumberOfIterations, unsigned int);
  itkSetMacro(ObserveIterations, bool);
  itkGetConstMacro(ObserveIterations, bool);
  // Stores a plain pointer without taking ownership. Initialize passes it to the abort watcher, so
  // it has to be set before that call.
  void SetProcessInformation(const ModuleProcessInformation* information) { this->m_ProcessInformation = information; }
  itkSetEnumMacro(SamplingStrategy, SamplingStrategyType);
  itkGetEnumMacro(SamplingStrategy, SamplingStrategyType);

  /** Keeps a deep copy of the starting composite (one transform of the
   * stage's type); the caller's composite is never changed. */
  void SetInitialTransform(const CompositeTransformType* initialTransform);
  /** After Update: a composite holding exactly the optimised transform. */
  itkGetModifiableObjectMacro(StageCompositeTransform, CompositeTransformType);

  /** Builds the registration, its optimiser and scales. */
  virtual void Initialize();

  /** Runs the registration once; a second call without a change in between
   * does nothing. */
  void Update() override;

  // Also counts changes in the parts this object holds, not just calls to its own setters.
  ModifiedTimeType GetMTime() const override;

  using DataObjectPointerArraySizeType = ProcessObject::DataObjectPointerArraySizeType;
  using Superclass::MakeOutput;
  DataObjectPointer MakeOutput(DataObjectPointerArraySizeType idx) override;

protected:
  MultiModal3DMutualRegistrationHelper();
  ~MultiModal3DMutualRegistrationHelper() override = default;

  void PrintSelf(std::ostream& os, Indent indent) const override;
  void GenerateData() override;

private:
  FixedImagePointer m_FixedImage;
  MovingImagePointer m_MovingImage;
  FixedImagePointer m_FixedImage2;
  MovingImagePointer m_MovingImage2;
  // A private clone of the caller's composite, emptied and refilled by Update.
  CompositeTransformPointer m_StageCompositeTransform;
  // An identity placeholder until Initialize puts in the transform that the registration optimises
  // in place.
  TransformPointer m_Transform;
  RegistrationPointer m_Registration;
  MetricTypePointer m_CostMetricObject;

  double m_SamplingPercentage{ 1.0 };
  unsigned int m_NumberOfHistogramBins{ 200 };
  unsigned int m_NumberOfIterations{ 0 };
  // Factor applied to the regular step length each time the optimiser relaxes it. With the
  // defaults, 0.2 is halved until it drops below 0.0001, which takes 11 halvings (0.2 / 2048 is
  // about 0.000098).
  double m_RelaxationFactor{ 0.5 };
  double m_MaximumStepLength{ 0.2 };
  double m_MinimumStepLength{ 0.0001 };
  // The three scale settings are used as reciprocals: 1000 becomes an optimiser scale of 0.001.
  // The optimiser divides the gradient by the scale, so a larger setting lets those parameters
  // move further in a step.
  double m_TranslationScale{ 1000.0 };
  double m_ReproportionScale{ 25.0 };
  double m_SkewScale{ 25.0 };
  double m_BackgroundFillValue{ 0.0 };
  unsigned int m_ActualNumberOfIterations{ 0 };
  bool m_DisplayDeformedImage{ false };
  bool m_PromptUserAfterDisplay{ false };
  double m_FinalMetricValue{ 0.0 };
  bool m_ObserveIterations{ true };
  const ModuleProcessInformation* m_ProcessInformation{ nullptr };
  // With NONE the metric uses the full set of points and the sampling percentage has no effect.
  SamplingStrategyType m_SamplingStrategy{ SamplingStrategyType::NONE };
  // Modification time of the transform at the end of the last run; Update compares against it to
  // skip repeated work.
  ModifiedTimeType m_InternalTransformTime{ 0 };
};
} // namespace itk

#ifndef ITK_MANUAL_INSTANTIATION
#include "itkMultiModal3DMutualRegistrationHelper.hxx"
#endif

#endif
