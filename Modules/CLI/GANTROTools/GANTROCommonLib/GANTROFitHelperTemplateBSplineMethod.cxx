// The registration method of the B-spline stage, compiled in a unit of its
// own: instantiated and optimised beside the stage, the pair took over a
// minute to compile.

#include <itkBSplineTransform.h>
#include <itkImage.h>
#include <itkImageRegistrationMethodv4.h>

template class itk::ImageRegistrationMethodv4<itk::Image<float, 3>, itk::Image<float, 3>,
  itk::BSplineTransform<double, 3, 3>>;
