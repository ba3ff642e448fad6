// The B-spline stage of the registration driver for the registration tool's
// images (32-bit float, three dimensions).

#define GANTROFitHelperTemplate_cxx
#include "GANTROFitHelperTemplateBSpline.hxx"

namespace itk
{
template void GANTROFitHelperTemplate<Image<float, 3>, Image<float, 3>>::RunBSplineStage(int);
} // namespace itk
