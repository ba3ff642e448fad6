/*
 * Runs one linear stage of the registration, with m_CurrentGenericTransform as both its input and
 * its output. RunLinearStage makes an identity transform of the stage's type, StartLinearStage
 * fills it from the single transform in that member, and FitCommonCode optimises it and stores the
 * result back. A following stage therefore starts where the previous one ended. The start has to
 * be read before the composite is emptied for the new transform. A start richer than the stage's
 * type is reduced to its rigid part, while a simpler one is converted upwards.
 */
#ifndef GANTROFitHelperTemplateLinear_hxx
#define GANTROFitHelperTemplateLinear_hxx

// The linear stages of the staged registration driver. Each linear
// transform type is compiled in a unit of its own
// (GANTROFitHelperTemplateRigid.cxx, ...ScaleVersor3D.cxx,
// ...ScaleSkewVersor3D.cxx, ...Affine.cxx): with all four in the driver's
// unit it took two minutes to compile.

#include "GANTROFitHelperTemplate.h"

#include "itkMultiModal3DMutualRegistrationHelper.h"

#include <itkAffineTransform.h>
#include <itkConjugateGradientLineSearchOptimizerv4.h>
#include <itkRegularStepGradientDescentOptimizerv4.h>
#include <itkScaleSkewVersor3DTransform.h>
#include <itkScaleVersor3DTransform.h>
#include <itkVersorRigid3DTransform.h>

#include <iostream>
#include <sstream>
#include <type_traits>

namespace itk
{
namespace GANTROFitHelperTemplateDetail
{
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

// Source and target must be of the same kind, since the parameter layouts differ: a rigid versor
// transform has 6 parameters, a scaled one 9. The fixed parameters hold the centre of rotation;
// without them the target would turn about its own centre.
template <typename TTransform>
void CopyParameters(TTransform* target, const Transform<double, 3, 3>* source)
{
  target->SetParameters(source->GetParameters());
  target->SetFixedParameters(source->GetFixedParameters());
}
} // namespace GANTROFitHelperTemplateDetail

// Fills stageTransform from the current transform, or leaves it as the caller set it when there is
// none. A start it cannot use ends in an exception, never in a silent identity.
template <typename FixedImageType, typename MovingImageType>
template <typename TransformType>
void GANTROFitHelperTemplate<FixedImageType, MovingImageType>::StartLinearStage(
  typename TransformType::Pointer& stageTransform, const std::string& stageName)
{
  using namespace GANTROFitHelperTemplateDetail;
  using GenericType = Transform<double, 3, 3>;
  using VersorRigidType = VersorRigid3DTransform<double>;
  using ScaleVersorType = ScaleVersor3DTransform<double>;
  using ScaleSkewVersorType = ScaleSkewVersor3DTransform<double>;
  using AffineType = AffineTransform<double, 3>;
  using MatrixOffsetType = MatrixOffsetTransformBase<double, 3, 3>;

  // With no start the stage keeps its identity transform. The empty composite is still needed,
  // because RunLinearStage clears the member's queue right after this call.
  if (this->m_CurrentGenericTransform.IsNull())
  {
    this->m_CurrentGenericTransform = CompositeTransformType::New();
    return;
  }
  // A composite with no transforms fails here too, so a null pointer is the only way to ask for a
  // start from nothing. A rigid transform followed by a B-spline counts 2 and is refused as well.
  if (this->m_CurrentGenericTransform->GetNumberOfTransforms() != 1)
  {
    itkGenericExceptionMacro(<< "Linear initial composite transform should have only one component"
                             << std::string(36, ' ') << "as all linaear transforms are collapsed together.");
  }
  const GenericType* front = this->m_CurrentGenericTransform->GetFrontTransform();
  // The choice goes by exact class name, so a class derived from one of the four under another
  // name is refused even though a cast to its base would succeed.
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

  // This helper does not return: it throws, so the code after each null check can rely on the
  // pointer. Its calls lie inside the try block below, which reports the failure and passes it on.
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
    // Only the branch for the stage's own type is compiled, so the conversion calls in the other
    // branches need not accept this type.
    if constexpr (std::is_same<TransformType, VersorRigidType>::value)
    {
      if (rigidKind)
      {
        CopyParameters(stageTransform.GetPointer(), front);
      }
      else
      {
        // Scaled, skewed and affine starts all come this way; whatever scale or skew they carry is
        // not taken over into the rigid stage.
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
        // The cast gives null for the other kinds, which the extraction below then replaces. For a
        // rigid start a null here means that the name matched but the type did not, and the check
        // further down catches it.
        VersorRigidType::ConstPointer rigid = dynamic_cast<const VersorRigidType*>(front);
        if (!rigidKind)
        {
          // The smart pointer on the left takes its own reference before the temporary returned by
          // the lambda is released at the end of the statement.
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
        // A scaled start is handed to the conversion whole, not through extractRigid, so that its
        // scales are still there to be converted.
        ScaleVersorType::ConstPointer scaleVersor = dynamic_cast<const ScaleVersorType*>(front);
        if (scaleVersor.IsNull())
        {
          missing("assigning AffineTransformPointer := ScaleSkewVersor3DTransformPointer.");
        }
        AssignRigid::AssignConvertedTransform(stageTransform, scaleVersor);
      }
      else
      {
        // Rigid and affine starts are what remains here. The affine one fails the cast and is cut
        // down to its rigid part, with the warning.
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
        // The three other kinds share this base class, so their matrix, centre and translation can
        // be read alike and nothing is lost on the way to an affine transform.
        const auto* matrixOffset = dynamic_cast<const MatrixOffsetType*>(front);
        if (matrixOffset == nullptr)
        {
          missing(std::string("assigning AffineTransformPointer := ") + kind + "Pointer.");
        }
        // SetIdentity also resets the centre, so it must come first. The translation is the one
        // relative to the centre, and the offset is derived as translation + centre - matrix *
        // centre. Along one axis with scale 2, centre 10 and translation 1 the offset is 1 + 10 -
        // 20 = -9, and the centre maps to 2 * 10 - 9 = 11, one unit on.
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
    // Rethrowing the same exception keeps its type and text, and stops the stage from running on a
    // start that was only partly set.
    throw;
  }
}

// Hands the settings and images to the helper, runs it, and replaces the current transform and the
// counters by its results. RunLinearStage passes the current transform itself as initialTransform,
// so both names refer to one pointer.
template <typename FixedImageType, typename MovingImageType>
template <typename TransformType, typename OptimizerType, typename LinearMetricType>
void GANTROFitHelperTemplate<FixedImageType, MovingImageType>::FitCommonCode(int numberOfIterations,
  double minimumStepLength, CompositeTransformPointer& initialTransform)
{
  using HelperType = MultiModal3DMutualRegistrationHelper<TransformType, OptimizerType, FixedImageType, MovingImageType,
    LinearMetricType>;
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
  // The second image pair is used only when both its images are set; one alone is ignored.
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
  stage->SetProcessInformation(this->m_ProcessInformation);
  // Initialize stands outside the try block, so its exceptions reach the caller without the
  // registration prefix added below.
  stage->Initialize();
  try
  {
    stage->Update();
  }
  catch (ExceptionObject& error)
  {
    // The caught exception is written into the text of a new one, so its details survive in the
    // message. Exceptions that are not ITK's pass through unchanged.
    std::ostringstream report;
    report << error;
    itkGenericExceptionMacro(<< "Exception caught during registration: " << report.str());
  }

  CompositeTransformPointer result = stage->GetStageCompositeTransform();
  // These values are overwritten by each stage, so after several stages they describe the last
  // one.
  this->m_ActualNumberOfIterations = stage->GetActualNumberOfIterations();
  this->m_PermittedNumberOfIterations = static_cast<unsigned int>(numberOfIterations);
  this->m_FinalMetricValue = stage->GetFinalMetricValue();
  this->m_CurrentGenericTransform->ClearTransformQueue();
  if (result.IsNotNull() && std::string(result->GetNameOfClass()) == "CompositeTransform")
  {
    // The clone has its own transforms, so later changes to the member do not reach the composite
    // held by the helper.
    typename CompositeTransformType::Pointer copy = result->Clone();
    this->m_CurrentGenericTransform = dynamic_cast<CompositeTransformType*>(copy.GetPointer());
  }
  else
  {
    itkExceptionMacro(<< "The registration output composite transform is a NULL transform.");
  }
}

template <typename FixedImageType, typename MovingImageType>
template <typename TransformType, typename OptimizerType>
void GANTROFitHelperTemplate<FixedImageType, MovingImageType>::RunLinearStage(int numberOfIterations,
  double minimumStepLength, const std::string& stageName)
{
  typename TransformType::Pointer transform = TransformType::New();
  transform->SetIdentity();
  this->StartLinearStage<TransformType>(transform, stageName);
  // The queue is cleared only now, after the start was read from it. The composite then holds just
  // the stage's transform, by pointer and not as a copy.
  this->m_CurrentGenericTransform->ClearTransformQueue();
  this->m_CurrentGenericTransform->AddTransform(transform);
  this->FitCommonCode<TransformType, OptimizerType, MetricType>(numberOfIterations, minimumStepLength,
    this->m_CurrentGenericTransform);
}
} // namespace itk

#endif
