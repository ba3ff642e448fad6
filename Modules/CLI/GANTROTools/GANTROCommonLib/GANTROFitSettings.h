#ifndef GANTROFitSettings_h
#define GANTROFitSettings_h

// The settings of one registration, held alike by the registration tool's
// front object and by the staged driver it hands them to: the images and
// masks, the optimiser and stage settings, the debugging switches, the
// transform being built and the counters of the last run.

#include "GANTROFitPreprocessing.h"

#include <ModuleProcessInformation.h>

#include <itkCompositeTransform.h>
#include <itkImageRegistrationMethodv4.h>
#include <itkIndent.h>
#include <itkObject.h>

#include <ostream>
#include <string>
#include <vector>

// Set<name>(value) and Get<name>() of a plain member m_<name>; setting a
// different value marks the owner modified.
#define GANTROFitSettingsMember(name, type)     \
  void Set##name(type value)                    \
  {                                             \
    this->AssignSetting(this->m_##name, value); \
  }                                             \
  type Get##name() const                        \
  {                                             \
    return this->m_##name;                      \
  }

// Set<name>(object), Get<name>() and GetModifiable<name>() of an object
// member m_<name>.
#define GANTROFitSettingsObject(name, type)      \
  void Set##name(type* object)                   \
  {                                              \
    this->AssignSetting(this->m_##name, object); \
  }                                              \
  const type* Get##name() const                  \
  {                                              \
    return this->m_##name.GetPointer();          \
  }                                              \
  type* Get##name()                              \
  {                                              \
    return this->m_##name.GetPointer();          \
  }                                              \
  type* GetModifiable##name()                    \
  {                                              \
    return this->m_##name.GetPointer();          \
  }

namespace itk
{
/// The settings shared by the registration classes. \a TOwner is the ITK
/// object that holds them (it derives from this class and from Object): a
/// change made through a setter calls its Modified().
template <typename TOwner, typename TFixedImage, typename TMovingImage>
class GANTROFitSettings
{
public:
  using CompositeTransformType = CompositeTransform<double, 3>;
  using CompositeTransformPointer = typename CompositeTransformType::Pointer;
  using SpatialObjectType = GANTROFitMasks::SpatialObjectType;
  using SamplingStrategyType = ImageRegistrationMethodv4Enums::MetricSamplingStrategy;

  GANTROFitSettingsObject(FixedVolume, TFixedImage);
  GANTROFitSettingsObject(FixedVolume2, TFixedImage);
  GANTROFitSettingsObject(MovingVolume, TMovingImage);
  GANTROFitSettingsObject(MovingVolume2, TMovingImage);

  // A mask is set as a read-only object, as the readers give it; the
  // modifiable getters and the non-const getter hand the same object back
  // for callers that update it in place (a mask is always made by its
  // reader or the automatic mask filter as a modifiable object).
  void SetFixedBinaryVolume(const SpatialObjectType* mask) { this->AssignSetting(this->m_FixedBinaryVolume, mask); }
  SpatialObjectType* GetModifiableFixedBinaryVolume()
  {
    return const_cast<SpatialObjectType*>(this->m_FixedBinaryVolume.GetPointer());
  }
  const SpatialObjectType* GetFixedBinaryVolume() const { return this->m_FixedBinaryVolume.GetPointer(); }
  SpatialObjectType* GetFixedBinaryVolume() { return this->GetModifiableFixedBinaryVolume(); }
  void SetMovingBinaryVolume(const SpatialObjectType* mask) { this->AssignSetting(this->m_MovingBinaryVolume, mask); }
  SpatialObjectType* GetModifiableMovingBinaryVolume()
  {
    return const_cast<SpatialObjectType*>(this->m_MovingBinaryVolume.GetPointer());
  }
  const SpatialObjectType* GetMovingBinaryVolume() const { return this->m_MovingBinaryVolume.GetPointer(); }
  SpatialObjectType* GetMovingBinaryVolume() { return this->GetModifiableMovingBinaryVolume(); }

  GANTROFitSettingsMember(OutputFixedVolumeROI, std::string);
  GANTROFitSettingsMember(OutputMovingVolumeROI, std::string);
  GANTROFitSettingsMember(SamplingPercentage, double);
  GANTROFitSettingsMember(NumberOfHistogramBins, unsigned int);
  GANTROFitSettingsMember(NumberOfMatchPoints, unsigned int);
  void SetNumberOfIterations(const std::vector<int>& iterations)
  {
    this->ReplaceSetting(this->m_NumberOfIterations, iterations);
  }
  void SetMinimumStepLength(const std::vector<double>& steps)
  {
    this->ReplaceSetting(this->m_MinimumStepLength, steps);
  }
  GANTROFitSettingsMember(MaximumStepLength, double);
  GANTROFitSettingsMember(RelaxationFactor, double);
  GANTROFitSettingsMember(TranslationScale, double);
  GANTROFitSettingsMember(ReproportionScale, double);
  GANTROFitSettingsMember(SkewScale, double);
  GANTROFitSettingsMember(CostFunctionConvergenceFactor, double);
  GANTROFitSettingsMember(ProjectedGradientTolerance, double);
  GANTROFitSettingsMember(MaxBSplineDisplacement, double);
  GANTROFitSettingsMember(BackgroundFillValue, double);
  void SetTransformType(const std::vector<std::string>& types) { this->ReplaceSetting(this->m_TransformType, types); }
  GANTROFitSettingsMember(InitializeTransformMode, std::string);
  GANTROFitSettingsMember(MaskInferiorCutOffFromCenter, double);
  GANTROFitSettingsMember(MaximumNumberOfEvaluations, int);
  GANTROFitSettingsMember(MaximumNumberOfCorrections, int);
  void SetCurrentGenericTransform(CompositeTransformType* transform)
  {
    this->AssignSetting(this->m_CurrentGenericTransform, transform);
  }
  CompositeTransformPointer GetCurrentGenericTransform() const { return this->m_CurrentGenericTransform; }
  void SetRestoreState(CompositeTransformType* transform) { this->AssignSetting(this->m_RestoreState, transform); }
  CompositeTransformPointer GetRestoreState() const { return this->m_RestoreState; }
  void SetSplineGridSize(const std::vector<int>& gridSize) { this->ReplaceSetting(this->m_SplineGridSize, gridSize); }

  unsigned int GetActualNumberOfIterations() const { return this->m_ActualNumberOfIterations; }
  unsigned int GetPermittedNumberOfIterations() const { return this->m_PermittedNumberOfIterations; }
  /** The final metric value of the last stage of the last run (0 before a
   * run). */
  double GetFinalMetricValue() const { return this->m_FinalMetricValue; }
  GANTROFitSettingsMember(DebugLevel, unsigned int);
  GANTROFitSettingsMember(DisplayDeformedImage, bool);
  GANTROFitSettingsMember(PromptUserAfterDisplay, bool);
  GANTROFitSettingsMember(ObserveIterations, bool);
  /** The host's progress block (null when the tool runs on its own): its
   * abort flag stops the registration at the next optimiser iteration. */
  void SetProcessInformation(const ModuleProcessInformation* information) { this->m_ProcessInformation = information; }
  GANTROFitSettingsMember(UseROIBSpline, bool);
  GANTROFitSettingsMember(HistogramMatch, bool);
  GANTROFitSettingsMember(SaveState, std::string);
  void SetInitializeRegistrationByCurrentGenericTransform(bool initialize)
  {
    this->AssignSetting(this->m_InitializeRegistrationByCurrentGenericTransform, initialize);
  }
  GANTROFitSettingsMember(SyNFull, bool);

protected:
  GANTROFitSettings() = default;
  ~GANTROFitSettings() = default;

  /** Prints an object member, "(null)" under the label when \a always is
   * set and it is null, "IS NULL" after it otherwise. */
  static void PrintObject(std::ostream& os, Indent indent, const char* label, const Object* object, bool always)
  {
    if (object != nullptr)
    {
      os << indent << label << ":" << std::endl;
      object->Print(os, indent.GetNextIndent());
    }
    else if (always)
    {
      os << indent << label << ":" << std::endl << indent << "(null)" << std::endl;
    }
    else
    {
      os << indent << label << ": IS NULL" << std::endl;
    }
  }

  /** Prints the stage settings, the counters and the transform being built. */
  void PrintSettings(std::ostream& os, Indent indent) const
  {
    auto printList = [&](const char* label, const auto& values) {
      os << indent << label;
      for (const auto& value : values)
      {
        os << value << " ";
      }
      os << "]" << std::endl;
    };
    os << indent << "SamplingPercentage:      " << this->m_SamplingPercentage << std::endl;
    printList("NumberOfIterations:    [", this->m_NumberOfIterations);
    os << indent << "NumberOfHistogramBins:" << this->m_NumberOfHistogramBins << std::endl;
    os << indent << "MaximumStepLength:    " << this->m_MaximumStepLength << std::endl;
    printList("MinimumStepLength:     [", this->m_MinimumStepLength);
    printList("TransformType:     [", this->m_TransformType);
    os << indent << "RelaxationFactor:    " << this->m_RelaxationFactor << std::endl;
    os << indent << "TranslationScale:    " << this->m_TranslationScale << std::endl;
    os << indent << "ReproportionScale:   " << this->m_ReproportionScale << std::endl;
    os << indent << "SkewScale:           " << this->m_SkewScale << std::endl;
    os << indent << "BackgroundFillValue:            " << this->m_BackgroundFillValue << std::endl;
    os << indent << "InitializeTransformMode:        " << this->m_InitializeTransformMode << std::endl;
    os << indent << "MaskInferiorCutOffFromCenter:   " << this->m_MaskInferiorCutOffFromCenter << std::endl;
    os << indent << "ActualNumberOfIterations:       " << this->m_ActualNumberOfIterations << std::endl;
    os << indent << "PermittedNumberOfIterations:       " << this->m_PermittedNumberOfIterations << std::endl;
    printList("SplineGridSize:     [", this->m_SplineGridSize);
    PrintObject(os, indent, "CurrentGenericTransform", this->m_CurrentGenericTransform.GetPointer(), false);
  }

  /** Sets a member to a different value and marks the owner modified. */
  template <typename TMember, typename TValue>
  void AssignSetting(TMember& member, const TValue& value)
  {
    if (member != value)
    {
      member = value;
      static_cast<TOwner*>(this)->Modified();
    }
  }

  /** Replaces a list member and marks the owner modified. */
  template <typename TList>
  void ReplaceSetting(TList& member, const TList& value)
  {
    member = value;
    static_cast<TOwner*>(this)->Modified();
  }

  typename TFixedImage::Pointer m_FixedVolume;
  typename TFixedImage::Pointer m_FixedVolume2;
  typename TMovingImage::Pointer m_MovingVolume;
  typename TMovingImage::Pointer m_MovingVolume2;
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
  bool m_UseROIBSpline{ false };
  SamplingStrategyType m_SamplingStrategy{ SamplingStrategyType::NONE };
  bool m_InitializeRegistrationByCurrentGenericTransform{ true };
  int m_MaximumNumberOfEvaluations{ 900 };
  int m_MaximumNumberOfCorrections{ 12 };
  std::string m_SaveState;
  bool m_SyNFull{ true };
};
} // namespace itk

#undef GANTROFitSettingsMember
#undef GANTROFitSettingsObject

#endif
