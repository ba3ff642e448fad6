// The B-spline stage of the registration driver for the registration tool's
// images (32-bit float, three dimensions).

#define GANTROFitHelperTemplate_cxx
#include "GANTROFitHelperTemplateBSpline.hxx"

// Compiled in GANTROFitHelperTemplateBSplineMethod.cxx.
extern template class itk::ImageRegistrationMethodv4<itk::Image<float, 3>, itk::Image<float, 3>,
  itk::BSplineTransform<double, 3, 3>>;

namespace itk
{
template void GANTROFitHelperTemplate<Image<float, 3>, Image<float, 3>>::RunBSplineStage(int);
} // namespace itk
