#ifndef itkDiffusionTensor3DInterpolateImageFunctionReimplementation_h
#define itkDiffusionTensor3DInterpolateImageFunctionReimplementation_h

// Tensor interpolation component by component: the tensor image is split
// once into six scalar images, each interpolated by a scalar interpolator
// of the concrete kind. The result stays symmetric but need not be
// positive definite (the tensor corrections deal with that).

#include "itkDiffusionTensor3DInterpolateImageFunction.h"
#include "itkSeparateComponentsOfADiffusionTensorImage.h"

#include <itkInterpolateImageFunction.h>

namespace itk
{
template <typename TData, typename TCoordRep = double>
class DiffusionTensor3DInterpolateImageFunctionReimplementation
  : public DiffusionTensor3DInterpolateImageFunction<TData, TCoordRep>
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(DiffusionTensor3DInterpolateImageFunctionReimplementation);

  using Self = DiffusionTensor3DInterpolateImageFunctionReimplementation;
  using Superclass = DiffusionTensor3DInterpolateImageFunction<TData, TCoordRep>;
  using Pointer = SmartPointer<Self>;
  using ConstPointer = SmartPointer<const Self>;
  using typename Superclass::ContinuousIndexType;
  using typename Superclass::DiffusionImageType;
  using typename Superclass::TensorDataType;
  using ImageType = Image<TData, 3>;
  using InterpolateImageFunctionType = InterpolateImageFunction<ImageType, TCoordRep>;

  itkTypeMacro(DiffusionTensor3DInterpolateImageFunctionReimplementation, DiffusionTensor3DInterpolateImageFunction);

  /// Splits the image into its six components (on NumberOfThreads work
  /// units; 0 leaves the toolkit's default) and gives them to six new
  /// component interpolators.
  void SetInputImage(const DiffusionImageType* image) override
  {
    Superclass::SetInputImage(image);
    if (!image)
    {
      return;
    }
    using SeparateType = SeparateComponentsOfADiffusionTensorImage<TData, TData>;
    typename SeparateType::Pointer separate = SeparateType::New();
    separate->SetInput(image);
    if (m_NumberOfThreads > 0)
    {
      separate->SetNumberOfWorkUnits(static_cast<ThreadIdType>(m_NumberOfThreads));
    }
    separate->Update();
    this->AllocateInterpolator();
    for (unsigned int i = 0; i < 6; ++i)
    {
      m_Interpolators[i]->SetInputImage(separate->GetOutput(i));
    }
  }

  TensorDataType EvaluateAtContinuousIndex(const ContinuousIndexType& index) const override
  {
    if (!this->GetInputImage())
    {
      itkExceptionMacro(<< "No InputImage Set");
    }
    TensorDataType tensor;
    for (unsigned int i = 0; i < 6; ++i)
    {
      tensor[i] = static_cast<TData>(m_Interpolators[i]->EvaluateAtContinuousIndex(index));
    }
    return tensor;
  }

  void SetNumberOfThreads(int threads)
  {
    if (threads != m_NumberOfThreads)
    {
      m_NumberOfThreads = threads;
      this->Modified();
    }
  }

protected:
  DiffusionTensor3DInterpolateImageFunctionReimplementation() = default;
  ~DiffusionTensor3DInterpolateImageFunctionReimplementation() override = default;

  /// Creates the six component interpolators into m_Interpolators.
  virtual void AllocateInterpolator() = 0;

  typename InterpolateImageFunctionType::Pointer m_Interpolators[6];
  int m_NumberOfThreads = 0;
};
} // namespace itk

#endif
