/*
 * Copies each tensor of the input into six scalar images that share its grid. The constructor
 * creates the six outputs, the region request asks for the whole input, and the threaded method
 * then walks input and outputs in step over its own piece of the volume. Pieces do not overlap, so
 * the threads need no locking.
 */
#ifndef itkSeparateComponentsOfADiffusionTensorImage_h
#define itkSeparateComponentsOfADiffusionTensorImage_h

// Splits a tensor image into six scalar images, output i holding tensor
// component i (xx, xy, xz, yy, yz, zz).

#include <itkDiffusionTensor3D.h>
#include <itkImage.h>
#include <itkImageRegionConstIterator.h>
#include <itkImageRegionIterator.h>
#include <itkImageToImageFilter.h>

#include <array>

namespace itk
{
template <typename TInput, typename TOutput>
class SeparateComponentsOfADiffusionTensorImage
  : public ImageToImageFilter<Image<DiffusionTensor3D<TInput>, 3>, Image<TOutput, 3>>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(SeparateComponentsOfADiffusionTensorImage);

  using InputImageType = Image<DiffusionTensor3D<TInput>, 3>;
  using OutputImageType = Image<TOutput, 3>;
  using Self = SeparateComponentsOfADiffusionTensorImage;
  using Superclass = ImageToImageFilter<InputImageType, OutputImageType>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using OutputImageRegionType = typename OutputImageType::RegionType;

  itkNewMacro(Self);
  itkTypeMacro(SeparateComponentsOfADiffusionTensorImage, ImageToImageFilter);

protected:
  SeparateComponentsOfADiffusionTensorImage()
  {
    this->SetNumberOfRequiredInputs(1);
    this->SetNumberOfRequiredOutputs(6);
    for (unsigned int i = 0; i < 6; ++i)
    {
      // The image source base creates output 0 by itself; the other five must be made here, or
      // GetOutput(i) would give null in the threaded method.
      this->SetNthOutput(i, this->MakeOutput(i));
    }
    this->DynamicMultiThreadingOn();
  }
  ~SeparateComponentsOfADiffusionTensorImage() override = default;

  void GenerateInputRequestedRegion() override
  {
    Superclass::GenerateInputRequestedRegion();
    if (this->GetInput())
    {
      // The pipeline hands out its input as const, yet a region request has to be set on it, hence
      // the cast.
      const_cast<InputImageType*>(this->GetInput())->SetRequestedRegionToLargestPossibleRegion();
    }
  }

  void DynamicThreadedGenerateData(const OutputImageRegionType& region) override
  {
    ImageRegionConstIterator<InputImageType> in(this->GetInput(), region);
    std::array<ImageRegionIterator<OutputImageType>, 6> out;
    for (unsigned int i = 0; i < 6; ++i)
    {
      // All seven iterators cover the same region and so visit voxels in the same order; the
      // input's end test therefore serves for the outputs too.
      out[i] = ImageRegionIterator<OutputImageType>(this->GetOutput(i), region);
    }
    for (; !in.IsAtEnd(); ++in)
    {
      const DiffusionTensor3D<TInput>& tensor = in.Value();
      for (unsigned int i = 0; i < 6; ++i)
      {
        // The cast follows the language's conversion rules: with an integer TOutput, a component
        // of 0.7 becomes 0.
        out[i].Set(static_cast<TOutput>(tensor[i]));
        ++out[i];
      }
    }
  }
};
} // namespace itk

#endif
