#ifndef itkContiguousBinaryFunctorFilter_h
#define itkContiguousBinaryFunctorFilter_h

#include <itkImageRegion.h>
#include <itkObjectFactory.h>
#include <itkProcessObject.h>

#include <cstddef>

namespace tarnel_itk
{
/// Computes out[i] = functor(a[i], b[i]) for a run of voxels. A functor may
/// bring its own form of this (found beside the functor), computing the
/// same values faster.
template <typename TFunctor, typename T1, typename T2, typename TOut>
inline void ApplyToRun(const TFunctor& functor, const T1* a, const T2* b, TOut* out, std::size_t count)
{
  for (std::size_t i = 0; i < count; ++i)
  {
    out[i] = functor(a[i], b[i]);
  }
}

/// A two-image voxel-wise filter (a toolkit functor filter, TBase) that
/// computes a thread's part of the output in one plain loop over the
/// buffers where it can: when both inputs and the output hold the same
/// buffered region and the part is one run of consecutive voxels, as the
/// toolkit's division of a volume into slabs gives. Elsewhere (constants as
/// inputs, other buffer layouts) the base filter's own loop runs. The voxel
/// functor is the base filter's and the loop's both, so the results are the
/// same either way; only the iterator work per voxel is saved. The filter
/// keeps the base filter's class name.
template <typename TBase, typename TFunctor>
class ContiguousBinaryFunctorFilter : public TBase
{
public:
  ITK_DISALLOW_COPY_AND_MOVE(ContiguousBinaryFunctorFilter);

  using Self = ContiguousBinaryFunctorFilter;
  using Superclass = TBase;
  using Pointer = itk::SmartPointer<Self>;
  using ConstPointer = itk::SmartPointer<const Self>;
  using VoxelFunctorType = TFunctor;
  using Input1ImageType = typename TBase::Input1ImageType;
  using Input2ImageType = typename TBase::Input2ImageType;
  using OutputImageType = typename TBase::OutputImageType;
  using OutputImageRegionType = typename TBase::OutputImageRegionType;

  itkNewMacro(Self);

  /// Sets the voxel functor of both loops.
  void SetVoxelFunctor(const TFunctor& functor)
  {
    this->m_VoxelFunctor = functor;
    this->SetFunctor(functor);
  }

protected:
  ContiguousBinaryFunctorFilter() { this->SetFunctor(this->m_VoxelFunctor); }
  ~ContiguousBinaryFunctorFilter() override = default;

  void DynamicThreadedGenerateData(const OutputImageRegionType& region) override
  {
    const auto* input1 = dynamic_cast<const Input1ImageType*>(this->itk::ProcessObject::GetInput(0));
    const auto* input2 = dynamic_cast<const Input2ImageType*>(this->itk::ProcessObject::GetInput(1));
    OutputImageType* output = this->GetOutput();
    const OutputImageRegionType& buffered = output->GetBufferedRegion();
    if (!input1 || !input2 || input1->GetBufferedRegion() != buffered || input2->GetBufferedRegion() != buffered ||
        !IsOneRun(region, buffered))
    {
      Superclass::DynamicThreadedGenerateData(region);
      return;
    }
    const std::ptrdiff_t start = output->ComputeOffset(region.GetIndex());
    const std::size_t count = region.GetNumberOfPixels();
    const typename Input1ImageType::PixelType* a = input1->GetBufferPointer() + start;
    const typename Input2ImageType::PixelType* b = input2->GetBufferPointer() + start;
    typename OutputImageType::PixelType* out = output->GetBufferPointer() + start;
    ApplyToRun(this->m_VoxelFunctor, a, b, out, count);
  }

private:
  /// Whether a region inside a buffered region is one run of consecutive
  /// voxels of the buffer: whole along the first axes, then part of one
  /// axis, then one voxel thick.
  static bool IsOneRun(const OutputImageRegionType& region, const OutputImageRegionType& buffered)
  {
    constexpr unsigned int dimension = OutputImageRegionType::ImageDimension;
    unsigned int axis = 0;
    while (axis < dimension && region.GetSize(axis) == buffered.GetSize(axis) &&
           region.GetIndex(axis) == buffered.GetIndex(axis))
    {
      ++axis;
    }
    for (unsigned int later = axis + 1; later < dimension; ++later)
    {
      if (region.GetSize(later) > 1)
      {
        return false;
      }
    }
    return true;
  }

  TFunctor m_VoxelFunctor;
};
} // namespace tarnel_itk

#endif
