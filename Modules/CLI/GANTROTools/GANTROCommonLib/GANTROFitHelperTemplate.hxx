/*
 * Drives a registration as a sequence of stages chosen by name, each working on the transform the
 * earlier ones left in m_CurrentGenericTransform. Update first settles everything that can fail
 * cheaply, namely the metric type and the lengths of the per-stage lists, and only then starts
 * computing. If there is no transform yet and initialisation is not off, a centred start is made
 * before the first stage. The order of the stage names is taken as given here;
 * ValidateTransformRankOrdering is the separate check for it.
 */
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

template <typename FixedImageType, typename MovingImageType>
GANTROFitHelperTemplate<FixedImageType, MovingImageType>::GANTROFitHelperTemplate() = default;

// RunCenteredInitialization is defined in
// GANTROFitHelperTemplateInitialization.cxx, StartLinearStage, FitCommonCode
// and RunLinearStage in
// GANTROFitHelperTemplateLinear.hxx and compiled in a unit per linear
// transform type; RunBSplineStage is defined in
// GANTROFitHelperTemplateBSpline.hxx and
// compiled in a unit of its own.

template <typename FixedImageType, typename MovingImageType>
void GANTROFitHelperTemplate<FixedImageType, MovingImageType>::Update()
{
  using VersorRigidType = VersorRigid3DTransform<double>;
  using ScaleVersorType = ScaleVersor3DTransform<double>;
  using ScaleSkewVersorType = ScaleSkewVersor3DTransform<double>;
  using AffineType = AffineTransform<double, 3>;
  using RegularStepType = RegularStepGradientDescentOptimizerv4<double>;
  using ConjugateGradientType = ConjugateGradientLineSearchOptimizerv4Template<double>;

  // The stages work with a multi-metric even for a single image pair. The cast gives null both for
  // a metric of another type and for no metric at all, so either case ends in the exception below.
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
  // A setting may be given once per stage or once for all stages. With three stages, a single
  // 0.005 becomes 0.005, 0.005, 0.005, while two values match neither form and throw. The
  // iteration counts below follow the same rule, so both vectors can be indexed by stage number in
  // the loop.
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

  // A transform supplied by the caller takes precedence: the initialisation mode is consulted only
  // when none is present.
  if (this->m_CurrentGenericTransform.IsNull() && this->m_InitializeTransformMode != "Off")
  {
    this->RunCenteredInitialization(multiMetric);
  }

  // The stages run strictly one after the other, because each starts from the result of the one
  // before. An exception in a stage leaves the loop, and the later stages do not run.
  for (std::size_t i = 0; i < this->m_TransformType.size(); ++i)
  {
    const std::string name = this->m_TransformType[i];
    const std::string rule(31, '=');
    std::cout << "\n\n\n"
              << rule << " ITKv4 Registration: Starting Transform Estimations for " << name << "(" << i + 1 << " of "
              << stageCount << ")." << rule << std::endl
              << std::endl;
    if (name == "Rigid")
    {
      this->RunLinearStage<VersorRigidType, RegularStepType>(iterations[i], minimumSteps[i], name);
    }
    else if (name == "ScaleVersor3D")
    {
      this->RunLinearStage<ScaleVersorType, RegularStepType>(iterations[i], minimumSteps[i], name);
    }
    else if (name == "ScaleSkewVersor3D")
    {
      this->RunLinearStage<ScaleSkewVersorType, RegularStepType>(iterations[i], minimumSteps[i], name);
    }
    else if (name == "Affine")
    {
      // The affine stage is the one linear stage that uses the conjugate gradient line search; the
      // versor-based stages use regular step gradient descent.
      this->RunLinearStage<AffineType, ConjugateGradientType>(iterations[i], minimumSteps[i], name);
    }
    else if (name == "BSpline")
    {
      // This stage takes no minimum step length, yet a per-stage list must still hold an entry for
      // it, or its length will not match the number of stages.
      this->RunBSplineStage(iterations[i]);
    }
    else if (name == "SyN")
    {
      // SyN is a valid name for the order check but has no stage here, so it is refused only when
      // its turn comes, after any earlier stages have run.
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

// Besides the usual Print call, Update uses this at debug level 4 and above to show the inputs
// before any stage runs. The settings shared with the front object are printed by PrintSettings.
template <typename FixedImageType, typename MovingImageType>
void GANTROFitHelperTemplate<FixedImageType, MovingImageType>::PrintSelf(std::ostream& os, Indent indent) const
{
  this->PrintObject(os, indent, "FixedVolume", this->m_FixedVolume.GetPointer(), true);
  this->PrintObject(os, indent, "FixedVolume2", this->m_FixedVolume2.GetPointer(), false);
  this->PrintObject(os, indent, "MovingVolume", this->m_MovingVolume.GetPointer(), true);
  this->PrintObject(os, indent, "MovingVolume2", this->m_MovingVolume2.GetPointer(), false);
  this->PrintObject(os, indent, "FixedBinaryVolume", this->m_FixedBinaryVolume.GetPointer(), false);
  this->PrintObject(os, indent, "MovingBinaryVolume", this->m_MovingBinaryVolume.GetPointer(), false);
  this->PrintSettings(os, indent);
}
} // namespace itk

#endif
