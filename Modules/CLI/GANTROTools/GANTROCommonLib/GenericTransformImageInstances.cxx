// The resampling of the registration stages' 32-bit float images and 8-bit
// masks, compiled once for every unit that calls it (GenericTransformImage.h
// declares these two extern).

#include "GenericTransformImage.h"

template itk::Image<float, 3>::Pointer GenericTransformImage<itk::Image<float, 3>>(const itk::Image<float, 3>*,
  const itk::ImageBase<3>*, itk::Transform<double, 3, 3>::ConstPointer, float, const std::string&, const bool);
template itk::Image<unsigned char, 3>::Pointer GenericTransformImage<itk::Image<unsigned char, 3>>(
  const itk::Image<unsigned char, 3>*, const itk::ImageBase<3>*, itk::Transform<double, 3, 3>::ConstPointer,
  unsigned char, const std::string&, const bool);
