#ifndef GANTROFitHelperTemplate_hxx
#define GANTROFitHelperTemplate_hxx

#include "GANTROFitHelperTemplate.h"

#include "GANTROCenteredInitialization.h"
#include "GANTROFitCommandIterationUpdate.h"
#include "GenericTransformImage.h"
#include "itkIO.h"
#include "itkMultiModal3DMutualRegistrationHelper.h"

#include <itkAddImageFilter.h>
#include <itkAffineTransform.h>
#include <itkBSplineTransform.h>
#include <itkBSplineTransformInitializer.h>
#include <itkCenteredVersorTransformInitializer.h>
#include <itkConjugateGradientLineSearchOptimizerv4.h>
#include <itkIdentityTransform.h>
#include <itkImageToImageMetricv4.h>
#include <itkLBFGSBOptimizerv4.h>
#include <itkRegularStepGradientDescentOptimizerv4.h>
#include <itkResampleImageFilter.h>
#include <itkScaleSkewVersor3DTransform.h>
#include <itkScaleVersor3DTransform.h>
#include <itkVersorRigid3DTransform.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <type_traits>

namespace itk
{
namespace GANTROFitHelperTemplateDetail
{
template <typename T>
void PrintList(std::ostream& os, const std::vector<T>& values)
{
  for (const T& value : values)
  {
    os << value << " ";
  }
  os << "]";
}

/// The tail of the message for a starting transform a stage cannot use.
inline std::string UnsupportedTail(const std::string& stageName)
{
  if (stageName == "Rigid")
  {
    return " not equal to required type VersorRigid3DTransform";
  }
  if (stageName == "ScaleVersor3D")
  {
    return " not equal to required type VersorRigid3DTransform OR ScaleVersor3DTransform";
  }
  if (stageName == "ScaleSkewVersor3D")
  {
    return " not equal to required type VersorRigid3DTransform OR ScaleVersor3DTransform OR "
           "ScaleSkewVersor3DTransform";
  }
  return " not equal to any recognized type VersorRigid3DTransform OR ScaleVersor3DTransform OR "
         "ScaleSkewVersor3DTransform OR AffineTransform";
}

template <typename TTransform>
void CopyParameters(TTransform* target, const Transform<double, 3, 3>* source)
{
  target->SetParameters(source->GetParameters());
  target->SetFixedParameters(source->GetFixedParameters());
}
} // namespace GANTROFitHelperTemplateDetail

template <typename FixedImageType, typename MovingImageType>
GANTROFitHelperTemplate<FixedImageType, MovingImageType>::GANTROFitHelperTemplate() = default;

template <typename FixedImageType, typename MovingImageType>
template <typename TransformType>
void
GANTROFitHelperTemplate<FixedImageType, MovingImageType>::StartLinearStage(
  typename TransformType::Pointer& stageTransform, const std::string& stageName)
{
  using namespace GANTROFitHelperTemplateDetail;
  using GenericType = Transform<double, 3, 3>;
  using VersorRigidType = VersorRigid3DTransform<double>;
  using ScaleVersorType = ScaleVersor3DTransform<double>;
  using ScaleSkewVersorType = ScaleSkewVersor3DTransform<double>;
  using AffineType = AffineTransform<double, 3>;
  using MatrixOffsetType = MatrixOffsetTransformBase<double, 3, 3>;

  if (this->m_CurrentGenericTransform.IsNull())
  {
    this->m_CurrentGenericTransform = CompositeTransformType::New();
    return;
  }
  if (this->m_CurrentGenericTransform->GetNumberOfTransforms() != 1)
  {
    itkGenericExceptionMacro(<< "Linear initial composite transform should have only one component"
                             << std::string(36, ' ') << "as all linaear transforms are collapsed together.");
  }
  const GenericType* front = this->m_CurrentGenericTransform->GetFrontTransform();
  const std::string kind = front->GetNameOfClass();
  const bool rigidKind = kind == "VersorRigid3DTransform";
  const bool scaleVersorKind = kind == "ScaleVersor3DTransform";
  const bool scaleSkewKind = kind == "ScaleSkewVersor3DTransform";
  const bool affineKind = kind == "AffineTransform";
  if (!rigidKind && !scaleVersorKind && !scaleSkewKind && !affineKind)
  {
    // Going on would leave the transform present unoptimised and report
    // success: the run stops with the reason.
    const std::string message = "Unsupported initial transform file -- TransformBase first transform typestring, " +
                                kind + UnsupportedTail(stageName);
    std::cout << message << std::endl;
    itkGenericExceptionMacro(<< message);
  }

  auto missing = [](const std::string& text) {
    std::cout << "Error missing Pointer data, " << text << std::endl;
    itkGenericExceptionMacro(<< "Error missing Pointer data, " << text);
  };
  // The rigid part of a richer transform, after the warning.
  auto extractRigid = [&]() -> VersorRigidType::Pointer {
    std::cout << "WARNING:  Extracting Rigid component type from transform." << std::endl;
    VersorRigidType::Pointer rigid = ComputeRigidTransformFromGeneric(front);
    return rigid;
  };

  try
  {
    if constexpr (std::is_same<TransformType, VersorRigidType>::value)
    {
      if (rigidKind)
      {
        CopyParameters(stageTransform.GetPointer(), front);
      }
      else
      {
        VersorRigidType::Pointer rigid = extractRigid();
        if (rigid.IsNull())
        {
          missing("assigning VersorRigid3DTransformPointer := VersorRigid3DTTransformPointer.");
        }
        CopyParameters(stageTransform.GetPointer(), rigid.GetPointer());
      }
    }
    else if constexpr (std::is_same<TransformType, ScaleVersorType>::value)
    {
      if (scaleVersorKind)
      {
        CopyParameters(stageTransform.GetPointer(), front);
      }
      else
      {
        VersorRigidType::ConstPointer rigid = dynamic_cast<const VersorRigidType*>(front);
        if (!rigidKind)
        {
          rigid = extractRigid().GetPointer();
        }
        if (rigid.IsNull())
        {
          missing("assigning ScaleVersor3DTransform := ScaleVersor3DTransformPointer.");
        }
        AssignRigid::AssignConvertedTransform(stageTransform, rigid);
      }
    }
    else if constexpr (std::is_same<TransformType, ScaleSkewVersorType>::value)
    {
      if (scaleSkewKind)
      {
        CopyParameters(stageTransform.GetPointer(), front);
      }
      else if (scaleVersorKind)
      {
        ScaleVersorType::ConstPointer scaleVersor = dynamic_cast<const ScaleVersorType*>(front);
        if (scaleVersor.IsNull())
        {
          missing("assigning AffineTransformPointer := ScaleSkewVersor3DTransformPointer.");
        }
        AssignRigid::AssignConvertedTransform(stageTransform, scaleVersor);
      }
      else
      {
        VersorRigidType::ConstPointer rigid = dynamic_cast<const VersorRigidType*>(front);
        if (!rigidKind)
        {
          rigid = extractRigid().GetPointer();
        }
        if (rigid.IsNull())
        {
          missing("assigning AffineTransformPointer := ScaleSkewVersor3DTransformPointer.");
        }
        AssignRigid::AssignConvertedTransform(stageTransform, rigid);
      }
    }
    else if constexpr (std::is_same<TransformType, AffineType>::value)
    {
      if (affineKind)
      {
        if (dynamic_cast<const AffineType*>(front) == nullptr)
        {
          missing("while assigning AffineTransformPointer := AffineTransformPointer.");
        }
        CopyParameters(stageTransform.GetPointer(), front);
      }
      else
      {
        const auto* matrixOffset = dynamic_cast<const MatrixOffsetType*>(front);
        if (matrixOffset == nullptr)
        {
          missing(std::string("assigning AffineTransformPointer := ") + kind + "Pointer.");
        }
        stageTransform->SetIdentity();
        stageTransform->SetCenter(matrixOffset->GetCenter());
        stageTransform->SetMatrix(matrixOffset->GetMatrix());
        stageTransform->SetTranslation(matrixOffset->GetTranslation());
      }
    }
  }
  catch (ExceptionObject& error)
  {
    std::cout << "[FAILED]" << std::endl;
    std::cerr << "Error while reading the m_CurrentGenericTransform" << std::endl;
    std::cerr << error << std::endl;
    throw;
  }
}

template <typename FixedImageType, typename MovingImageType>
template <typename TransformType, typename OptimizerType, typename LinearMetricType>
void
GANTROFitHelperTemplate<FixedImageType, MovingImageType>::FitCommonCode(int numberOfIterations,
  double minimumStepLength, CompositeTransformPointer& initialTransform)
{
  using HelperType =
    MultiModal3DMutualRegistrationHelper<TransformType, OptimizerType, FixedImageType, MovingImageType, LinearMetricType>;
  typename HelperType::Pointer stage = HelperType::New();
  stage->SetNumberOfHistogramBins(this->m_NumberOfHistogramBins);
  stage->SetNumberOfIterations(static_cast<unsigned int>(numberOfIterations));
  stage->SetSamplingStrategy(this->m_SamplingStrategy);
  stage->SetSamplingPercentage(this->m_SamplingPercentage);
  stage->SetRelaxationFactor(this->m_RelaxationFactor);
  stage->SetMaximumStepLength(this->m_MaximumStepLength);
  stage->SetMinimumStepLength(minimumStepLength);
  stage->SetTranslationScale(this->m_TranslationScale);
  stage->SetReproportionScale(this->m_ReproportionScale);
  stage->SetSkewScale(this->m_SkewScale);
  stage->SetFixedImage(this->m_FixedVolume);
  stage->SetMovingImage(this->m_MovingVolume);
  if (this->m_FixedVolume2.IsNotNull() && this->m_MovingVolume2.IsNotNull())
  {
    stage->SetFixedImage2(this->m_FixedVolume2);
    stage->SetMovingImage2(this->m_MovingVolume2);
  }
  stage->SetCostMetricObject(this->m_CostMetricObject);
  stage->SetBackgroundFillValue(this->m_BackgroundFillValue);
  stage->SetInitialTransform(initialTransform);
  stage->SetDisplayDeformedImage(this->m_DisplayDeformedImage);
  stage->SetPromptUserAfterDisplay(this->m_PromptUserAfterDisplay);
  stage->SetObserveIterations(this->m_ObserveIterations);
  stage->Initialize();
  try
  {
    stage->Update();
  }
  catch (ExceptionObject& error)
  {
    std::ostringstream report;
    report << error;
    itkGenericExceptionMacro(<< "Exception caught during registration: " << report.str());
  }

  CompositeTransformPointer result = stage->GetStageCompositeTransform();
  this->m_ActualNumberOfIterations = stage->GetActualNumberOfIterations();
  this->m_PermittedNumberOfIterations = static_cast<unsigned int>(numberOfIterations);
  this->m_FinalMetricValue = stage->GetFinalMetricValue();
  this->m_CurrentGenericTransform->ClearTransformQueue();
  if (result.IsNotNull() && std::string(result->GetNameOfClass()) == "CompositeTransform")
  {
    typename CompositeTransformType::Pointer copy = result->Clone();
    this->m_CurrentGenericTransform = dynamic_cast<CompositeTransformType*>(copy.GetPointer());
  }
  else
  {
    itkExceptionMacro(<< "The registration output composite transform is a NULL transform.");
  }
}

// RunBSplineStage is defined in GANTROFitHelperTemplateBSpline.hxx and
// compiled in a unit of its own.

template <typename FixedImageType, typename MovingImageType>
void
GANTROFitHelperTemplate<FixedImageType, MovingImageType>::Update()
{
  using VersorRigidType = VersorRigid3DTransform<double>;
  using ScaleVersorType = ScaleVersor3DTransform<double>;
  using ScaleSkewVersorType = ScaleSkewVersor3DTransform<double>;
  using AffineType = AffineTransform<double, 3>;
  using RegularStepType = RegularStepGradientDescentOptimizerv4<double>;
  using ConjugateGradientType = ConjugateGradientLineSearchOptimizerv4Template<double>;

  typename MultiMetricType::Pointer multiMetric = dynamic_cast<MultiMetricType*>(this->m_CostMetricObject.GetPointer());
  if (multiMetric.IsNull())
  {
    itkGenericExceptionMacro(<< "Error in metric type conversion");
  }
  if (this->m_DebugLevel >= 4)
  {
    this->PrintSelf(std::cout, Indent(3));
  }

  const std::size_t stageCount = this->m_TransformType.size();
  std::vector<double> minimumSteps;
  if (this->m_MinimumStepLength.size() == stageCount)
  {
    minimumSteps = this->m_MinimumStepLength;
  }
  else if (this->m_MinimumStepLength.size() == 1)
  {
    minimumSteps.assign(stageCount, this->m_MinimumStepLength[0]);
  }
  else
  {
    itkGenericExceptionMacro(<< "ERROR:  Wrong number of parameters for MinimumStepLength."
                             << "It either needs to be 1 or the same size as TransformType.");
  }
  std::vector<int> iterations;
  if (this->m_NumberOfIterations.size() == stageCount)
  {
    iterations = this->m_NumberOfIterations;
  }
  else if (this->m_NumberOfIterations.size() == 1)
  {
    iterations.assign(stageCount, this->m_NumberOfIterations[0]);
  }
  else
  {
    itkGenericExceptionMacro(<< "ERROR:  Wrong number of parameters for NumberOfIterations."
                             << " It either needs to be 1 or the same size as TransformType.");
  }

  for (std::size_t i = 0; i < stageCount; ++i)
  {
    std::cout << "TransformTypes: " << this->m_TransformType[i] << "(" << i + 1 << " of " << stageCount << ")."
              << std::endl;
  }
  std::cout << std::endl;

  if (this->m_CurrentGenericTransform.IsNull() && this->m_InitializeTransformMode != "Off")
  {
    std::cout << "Initializing transform with " << this->m_InitializeTransformMode << std::endl;
    using InitializerType = CenteredVersorTransformInitializer<FixedImageType, MovingImageType>;
    typename VersorRigidType::Pointer initial =
      DoCenteredInitialization<FixedImageType, MovingImageType, VersorRigidType, InitializerType, MultiMetricType>(
        this->m_FixedVolume, this->m_MovingVolume, this->m_FixedBinaryVolume, this->m_MovingBinaryVolume,
        std::string(this->m_InitializeTransformMode), multiMetric);
    this->m_CurrentGenericTransform = CompositeTransformType::New();
    this->m_CurrentGenericTransform->AddTransform(initial);
    DoCenteredTransformMaskClipping<VersorRigidType, 3>(this->m_FixedBinaryVolume, this->m_MovingBinaryVolume, initial,
      this->m_MaskInferiorCutOffFromCenter);
    if (this->m_FixedBinaryVolume.IsNotNull() && !this->m_OutputFixedVolumeROI.empty())
    {
      itkUtil::WriteConstImage<MaskImageType>(
        ExtractConstPointerToImageMaskFromImageSpatialObject(this->m_FixedBinaryVolume), this->m_OutputFixedVolumeROI);
    }
    if (this->m_MovingBinaryVolume.IsNotNull() && !this->m_OutputMovingVolumeROI.empty())
    {
      itkUtil::WriteConstImage<MaskImageType>(
        ExtractConstPointerToImageMaskFromImageSpatialObject(this->m_MovingBinaryVolume), this->m_OutputMovingVolumeROI);
    }
  }

  for (std::size_t i = 0; i < this->m_TransformType.size(); ++i)
  {
    const std::string name = this->m_TransformType[i];
    const std::string rule(31, '=');
    std::cout << "\n\n\n" << rule << " ITKv4 Registration: Starting Transform Estimations for " << name << "(" << i + 1
              << " of " << stageCount << ")." << rule << std::endl
              << std::endl;
    if (name == "Rigid")
    {
      typename VersorRigidType::Pointer transform = VersorRigidType::New();
      transform->SetIdentity();
      this->StartLinearStage<VersorRigidType>(transform, name);
      this->m_CurrentGenericTransform->ClearTransformQueue();
      this->m_CurrentGenericTransform->AddTransform(transform);
      this->FitCommonCode<VersorRigidType, RegularStepType, MetricType>(iterations[i], minimumSteps[i],
        this->m_CurrentGenericTransform);
    }
    else if (name == "ScaleVersor3D")
    {
      typename ScaleVersorType::Pointer transform = ScaleVersorType::New();
      transform->SetIdentity();
      this->StartLinearStage<ScaleVersorType>(transform, name);
      this->m_CurrentGenericTransform->ClearTransformQueue();
      this->m_CurrentGenericTransform->AddTransform(transform);
      this->FitCommonCode<ScaleVersorType, RegularStepType, MetricType>(iterations[i], minimumSteps[i],
        this->m_CurrentGenericTransform);
    }
    else if (name == "ScaleSkewVersor3D")
    {
      typename ScaleSkewVersorType::Pointer transform = ScaleSkewVersorType::New();
      transform->SetIdentity();
      this->StartLinearStage<ScaleSkewVersorType>(transform, name);
      this->m_CurrentGenericTransform->ClearTransformQueue();
      this->m_CurrentGenericTransform->AddTransform(transform);
      this->FitCommonCode<ScaleSkewVersorType, RegularStepType, MetricType>(iterations[i], minimumSteps[i],
        this->m_CurrentGenericTransform);
    }
    else if (name == "Affine")
    {
      typename AffineType::Pointer transform = AffineType::New();
      transform->SetIdentity();
      this->StartLinearStage<AffineType>(transform, name);
      this->m_CurrentGenericTransform->ClearTransformQueue();
      this->m_CurrentGenericTransform->AddTransform(transform);
      this->FitCommonCode<AffineType, ConjugateGradientType, MetricType>(iterations[i], minimumSteps[i],
        this->m_CurrentGenericTransform);
    }
    else if (name == "BSpline")
    {
      this->RunBSplineStage(iterations[i]);
    }
    else if (name == "SyN")
    {
      std::cout << "******* Error: GANTROFit cannot do the SyN registration ***" << std::endl;
      std::cout << "******* To use SyN option, you should also build ANTS ***" << std::endl;
      itkGenericExceptionMacro(<< "******* Error: To use SyN registration, build ANTS too." << std::endl);
    }
    else
    {
      itkGenericExceptionMacro(<< "Error choosing what kind of transform to fit \"" << name << "(" << i + 1 << " of "
                               << stageCount << "). ");
    }
  }
}

template <typename FixedImageType, typename MovingImageType>
void
GANTROFitHelperTemplate<FixedImageType, MovingImageType>::PrintSelf(std::ostream& os, Indent indent) const
{
  using GANTROFitHelperTemplateDetail::PrintList;
  auto printImage = [&](const char* label, const Object* object, bool always) {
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
  };
  printImage("FixedVolume", this->m_FixedVolume.GetPointer(), true);
  printImage("FixedVolume2", this->m_FixedVolume2.GetPointer(), false);
  printImage("MovingVolume", this->m_MovingVolume.GetPointer(), true);
  printImage("MovingVolume2", this->m_MovingVolume2.GetPointer(), false);
  printImage("FixedBinaryVolume", this->m_FixedBinaryVolume.GetPointer(), false);
  printImage("MovingBinaryVolume", this->m_MovingBinaryVolume.GetPointer(), false);
  os << indent << "SamplingPercentage:      " << this->m_SamplingPercentage << std::endl;
  os << indent << "NumberOfIterations:    [";
  PrintList(os, this->m_NumberOfIterations);
  os << std::endl;
  os << indent << "NumberOfHistogramBins:" << this->m_NumberOfHistogramBins << std::endl;
  os << indent << "MaximumStepLength:    " << this->m_MaximumStepLength << std::endl;
  os << indent << "MinimumStepLength:     [";
  PrintList(os, this->m_MinimumStepLength);
  os << std::endl;
  os << indent << "TransformType:     [";
  PrintList(os, this->m_TransformType);
  os << std::endl;
  os << indent << "RelaxationFactor:    " << this->m_RelaxationFactor << std::endl;
  os << indent << "TranslationScale:    " << this->m_TranslationScale << std::endl;
  os << indent << "ReproportionScale:   " << this->m_ReproportionScale << std::endl;
  os << indent << "SkewScale:           " << this->m_SkewScale << std::endl;
  os << indent << "BackgroundFillValue:            " << this->m_BackgroundFillValue << std::endl;
  os << indent << "InitializeTransformMode:        " << this->m_InitializeTransformMode << std::endl;
  os << indent << "MaskInferiorCutOffFromCenter:   " << this->m_MaskInferiorCutOffFromCenter << std::endl;
  os << indent << "ActualNumberOfIterations:       " << this->m_ActualNumberOfIterations << std::endl;
  os << indent << "PermittedNumberOfIterations:       " << this->m_PermittedNumberOfIterations << std::endl;
  os << indent << "SplineGridSize:     [";
  PrintList(os, this->m_SplineGridSize);
  os << std::endl;
  printImage("CurrentGenericTransform", this->m_CurrentGenericTransform.GetPointer(), false);
}
} // namespace itk

#endif
