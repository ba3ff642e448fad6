/*
 * Reports an optimiser's progress through ITK's observer mechanism: events arrive at Execute,
 * which reads the position, iteration number and metric value from the caller and changes nothing
 * in it. For debugging, the joint histogram goes from the Mattes metric to
 * MakeDebugJointHistogram, which scales and clamps its bins into a PNG. SetMattesMetric has to be
 * called before any histogram can be written, and the file names depend on a counter shared by the
 * observers of one template instantiation.
 */
#ifndef GANTROFitCommandIterationUpdate_h
#define GANTROFitCommandIterationUpdate_h

// The registration tool's progress lines: one line per optimiser iteration
// with the iteration number, the metric value and a sample of the current
// parameters; for debugging, the joint histogram of a Mattes metric written
// as an image for the first iterations of a stage.

#include "itkIO.h"

#include <itkCommand.h>
#include <itkImageRegionConstIterator.h>
#include <itkImageRegionIterator.h>
#include <itkMattesMutualInformationImageToImageMetricv4.h>

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

namespace GANTROFit
{
/// Writes a joint histogram as a 16-bit image
/// folder/DEBUGHistogram_<counter>_<iteration>.png, the numbers with at
/// least four digits; the mean of the positive bins maps to 43253.
template <typename TJointPDF>
void MakeDebugJointHistogram(const std::string& debugOutputDirectory, const typename TJointPDF::Pointer& jointPDF,
  const int globalIteration, const int currentIteration)
{
  // The width is a minimum: counter 0 and iteration 3 give DEBUGHistogram_0000_0003.png, while a
  // counter of 10000 keeps its five digits. setw holds for one value, so it is repeated for the
  // second number.
  std::ostringstream fileName;
  fileName << debugOutputDirectory << "/DEBUGHistogram_" << std::setw(4) << std::setfill('0') << globalIteration << "_"
           << std::setw(4) << std::setfill('0') << currentIteration << ".png";

  const typename TJointPDF::RegionType region = jointPDF->GetLargestPossibleRegion();
  // Empty bins are left out of the mean. In a sparse histogram they would pull it towards zero and
  // make the filled bins saturate.
  float sum = 0.0f;
  unsigned long count = 0;
  for (itk::ImageRegionConstIterator<TJointPDF> it(jointPDF, region); !it.IsAtEnd(); ++it)
  {
    const float value = static_cast<float>(it.Get());
    if (value > 0.0f)
    {
      sum += value;
      ++count;
    }
  }
  // Without a positive bin the mean is NaN, which the loop below tests for to write a black image.
  const float mean = count > 0 ? sum / static_cast<float>(count) : std::numeric_limits<float>::quiet_NaN();

  using HistogramImageType = itk::Image<unsigned short, 2>;
  HistogramImageType::Pointer image = HistogramImageType::New();
  image->SetOrigin(jointPDF->GetOrigin());
  image->SetSpacing(jointPDF->GetSpacing());
  image->SetDirection(jointPDF->GetDirection());
  image->SetRegions(region);
  image->Allocate(true);

  // With a mean of 2 the factor is about 21626.55: a bin of 1 becomes 21626, and a bin of 4 would
  // be about 86506 and is cut to 65535. Bins above roughly 1.5 times the mean therefore look
  // alike.
  const float factor = static_cast<float>(43253.1 / mean);
  itk::ImageRegionConstIterator<TJointPDF> in(jointPDF, region);
  itk::ImageRegionIterator<HistogramImageType> out(image, region);
  for (; !in.IsAtEnd(); ++in, ++out)
  {
    // A NaN would pass both range tests below and reach the cast to unsigned short, which is
    // undefined for it.
    if (std::isnan(mean))
    {
      out.Set(0);
      continue;
    }
    const float value = static_cast<float>(in.Get()) * factor;
    // Both ends are clamped first because converting a float outside the range of unsigned short
    // is undefined as well.
    if (value < 0.0f)
    {
      out.Set(0);
    }
    else if (value > 65535.0f)
    {
      out.Set(65535);
    }
    else
    {
      out.Set(static_cast<unsigned short>(value));
    }
  }
  itkUtil::WriteImage<HistogramImageType>(image, fileName.str());
  std::cout << "Writing jointPDF: " << fileName.str() << std::endl;
}

/** \class CommandIterationUpdate
 * Attached to an optimiser's iteration event: prints the iteration line
 * (when PrintParameters is on) and, while the environment variable
 * DEBUG_JOINTHISTOGRAM_DIR names a folder and a Mattes metric is set, writes
 * the metric's joint histogram for the iterations 0 to 4.
 */
template <typename TOptimizer, typename TTransform, typename TImage>
class CommandIterationUpdate : public itk::Command
{
public:
  using Self = CommandIterationUpdate;
  using Superclass = itk::Command;
  using Pointer = itk::SmartPointer<Self>;
  itkNewMacro(Self);

  using OptimizerType = TOptimizer;
  using TransformType = TTransform;
  using ImageType = TImage;
  using MattesMetricType = itk::MattesMutualInformationImageToImageMetricv4<TImage, TImage, TImage, double>;

  void SetDisplayDeformedImage(bool value) { this->m_DisplayDeformedImage = value; }
  void SetPromptUserAfterDisplay(bool value) { this->m_PromptUserAfterDisplay = value; }
  void SetPrintParameters(bool value) { this->m_PrintParameters = value; }
  void SetMovingImage(ImageType* image) { this->m_MovingImage = image; }
  void SetFixedImage(ImageType* image) { this->m_FixedImage = image; }
  void SetTransform(TransformType* transform) { this->m_Transform = transform; }
  void SetMattesMetric(MattesMetricType* metric) { this->m_MattesMetric = metric; }

  // The cast selects the const overload; without it this call would resolve to itself and recurse
  // without end.
  void Execute(itk::Object* caller, const itk::EventObject& event) override
  {
    this->Execute(static_cast<const itk::Object*>(caller), event);
  }

  void Execute(const itk::Object* object, const itk::EventObject& event) override
  {
    // Tested before the event type, so a caller of another type throws for any event, not just for
    // iterations.
    const auto* optimizer = dynamic_cast<const OptimizerType*>(object);
    if (optimizer == nullptr)
    {
      itkGenericExceptionMacro(<< "fail to convert to Optimizer Pointer");
    }
    if (!itk::IterationEvent().CheckEvent(&event))
    {
      return;
    }
    const typename OptimizerType::ParametersType parameters = optimizer->GetCurrentPosition();
    const unsigned int count = parameters.GetSize();
    bool anyNonZero = false;
    for (unsigned int i = 0; i < count; ++i)
    {
      // Written as a negation so that a NaN counts as non-zero and shows up in the printed line.
      if (!(parameters[i] == 0.0))
      {
        anyNonZero = true;
        break;
      }
    }
    const unsigned int iteration = static_cast<unsigned int>(optimizer->GetCurrentIteration());
    if (this->m_PrintParameters)
    {
      std::ostringstream line;
      line << std::setw(4) << iteration << "   " << std::setw(10) << optimizer->GetCurrentMetricValue() << "   ";
      if (anyNonZero)
      {
        // Long parameter lists are thinned to a sample: 6 parameters give stride 1 and 6 values,
        // 45 give stride 3 and 15 values. Since the division rounds down, 29 parameters still have
        // stride 1, which is the longest list printed.
        const unsigned int quotient = count / 15;
        const unsigned int stride = quotient >= 2 ? quotient : 1;
        line << "[ ";
        for (unsigned int i = 0; i < count; i += stride)
        {
          line << parameters[i] << " ";
        }
        line << "]" << std::endl;
      }
      std::cout << line.str() << std::flush;
    }
    // An unset and an empty variable both turn the histograms off. It is read again at each
    // iteration.
    const char* folder = std::getenv("DEBUG_JOINTHISTOGRAM_DIR");
    if (iteration <= 4 && folder != nullptr && folder[0] != '\0' && this->m_MattesMetric.IsNotNull())
    {
      using JointPDFType = typename MattesMetricType::JointPDFType;
      const typename JointPDFType::Pointer jointPDF = this->m_MattesMetric->GetJointPDF();
      if (jointPDF.IsNotNull())
      {
        MakeDebugJointHistogram<JointPDFType>(folder, jointPDF, TransformIterationCounter, static_cast<int>(iteration));
        if (iteration == 0)
        {
          TransformIterationCounter += 10000;
        }
      }
    }
  }

protected:
  CommandIterationUpdate() = default;

private:
  // One counter per template instantiation, not per object: observers of the same types continue
  // each other's numbering.
  static int TransformIterationCounter;
  bool m_DisplayDeformedImage{ false };
  bool m_PromptUserAfterDisplay{ false };
  bool m_PrintParameters{ false };
  typename ImageType::Pointer m_MovingImage;
  typename ImageType::Pointer m_FixedImage;
  typename TransformType::Pointer m_Transform;
  typename MattesMetricType::Pointer m_MattesMetric;
};

template <typename TOptimizer, typename TTransform, typename TImage>
int CommandIterationUpdate<TOptimizer, TTransform, TImage>::TransformIterationCounter = 0;
} // namespace GANTROFit

#endif
