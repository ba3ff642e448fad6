#ifndef itkBoundedBSplineInterpolator_h
#define itkBoundedBSplineInterpolator_h

#include <itkBSplineInterpolateImageFunction.h>

namespace tarnel_itk
{
/// The highest spline order up to \a requested whose support, mirrored once
/// at the border of an axis of \a length samples, stays inside that axis.
/// The toolkit's spline interpolator mirrors the support only once: a spline
/// of order k reaches (k + 1) / 2 samples past the edge, so an axis needs
/// more samples than that (an axis of one sample is special-cased by the
/// interpolator and takes any order).
inline unsigned int BoundedSplineOrder(unsigned int requested, itk::SizeValueType length)
{
  if (length <= 1)
    return requested;
  unsigned int order = requested;
  while (order > 0 && (order + 1) / 2 > length - 1)
    --order;
  return order;
}

/// The toolkit's B-spline interpolator with the order lowered, per input
/// image, to the highest one every axis of that image can support (see
/// BoundedSplineOrder). A two-slice volume is interpolated with the
/// quadratic spline instead of reading outside the coefficients with the
/// cubic one; any image with at least four samples per axis gets the order
/// asked for. Drop-in for itk::BSplineInterpolateImageFunction.
template <typename TImage, typename TCoordRep = double, typename TCoefficientType = double>
class BoundedBSplineInterpolator : public itk::BSplineInterpolateImageFunction<TImage, TCoordRep, TCoefficientType>
{
public:
  using Self = BoundedBSplineInterpolator;
  using Superclass = itk::BSplineInterpolateImageFunction<TImage, TCoordRep, TCoefficientType>;
  using Pointer = itk::SmartPointer<Self>;
  using ConstPointer = itk::SmartPointer<const Self>;
  itkNewMacro(Self);
  itkTypeMacro(BoundedBSplineInterpolator, BSplineInterpolateImageFunction);

  /// The order asked for; the one used is this or lower (GetSplineOrder).
  void SetSplineOrder(unsigned int order)
  {
    this->RequestedOrder = order;
    const TImage* input = this->GetInputImage();
    if (input)
      this->SetInputImage(input); // recomputes the coefficients for the new order
    else
      this->Superclass::SetSplineOrder(order);
  }
  unsigned int GetRequestedSplineOrder() const { return this->RequestedOrder; }

  void SetInputImage(const TImage* input) override
  {
    if (input)
    {
      const typename TImage::SizeType size = input->GetBufferedRegion().GetSize();
      unsigned int order = this->RequestedOrder;
      for (unsigned int i = 0; i < TImage::ImageDimension; ++i)
        order = BoundedSplineOrder(order, size[i]);
      this->Superclass::SetSplineOrder(order);
    }
    this->Superclass::SetInputImage(input);
  }

protected:
  BoundedBSplineInterpolator() = default;

private:
  unsigned int RequestedOrder = 3;
};
} // namespace tarnel_itk

#endif
