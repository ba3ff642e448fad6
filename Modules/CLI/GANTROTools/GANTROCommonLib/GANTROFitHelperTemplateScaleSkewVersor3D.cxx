// The scaled and skewed versor stage of the registration driver for the registration tool's
// images (32-bit float, three dimensions).

#define GANTROFitHelperTemplate_cxx
#include "GANTROFitHelperTemplateLinear.hxx"

namespace itk
{
template void GANTROFitHelperTemplate<Image<float, 3>, Image<float, 3>>::RunLinearStage<
  ScaleSkewVersor3DTransform<double>, RegularStepGradientDescentOptimizerv4<double>>(int, double, const std::string&);
} // namespace itk
