#ifndef itkWindowedSincInterpolators_h
#define itkWindowedSincInterpolators_h

// The windowed-sinc interpolators of the resampling tools: radius 3, one of
// the toolkit's five windows, the boundary condition the tool asks for.

#include <itkInterpolateImageFunction.h>
#include <itkWindowedSincInterpolateImageFunction.h>

namespace tarnel_itk
{
/// The windowed-sinc interpolator with the window named by its first letter
/// ('h' Hamming, 'c' cosine, 'w' Welch, 'l' Lanczos, 'b' Blackman), or null
/// for any other letter.
template <typename TImage, typename TBoundaryCondition>
typename itk::InterpolateImageFunction<TImage, double>::Pointer MakeWindowedSincInterpolator(char window)
{
  constexpr unsigned int Radius = 3;
  switch (window)
  {
    case 'h':
      return itk::WindowedSincInterpolateImageFunction<TImage, Radius,
        itk::Function::HammingWindowFunction<Radius, double, double>, TBoundaryCondition, double>::New()
        .GetPointer();
    case 'c':
      return itk::WindowedSincInterpolateImageFunction<TImage, Radius,
        itk::Function::CosineWindowFunction<Radius, double, double>, TBoundaryCondition, double>::New()
        .GetPointer();
    case 'w':
      return itk::WindowedSincInterpolateImageFunction<TImage, Radius,
        itk::Function::WelchWindowFunction<Radius, double, double>, TBoundaryCondition, double>::New()
        .GetPointer();
    case 'l':
      return itk::WindowedSincInterpolateImageFunction<TImage, Radius,
        itk::Function::LanczosWindowFunction<Radius, double, double>, TBoundaryCondition, double>::New()
        .GetPointer();
    case 'b':
      return itk::WindowedSincInterpolateImageFunction<TImage, Radius,
        itk::Function::BlackmanWindowFunction<Radius, double, double>, TBoundaryCondition, double>::New()
        .GetPointer();
    default: return nullptr;
  }
}
} // namespace tarnel_itk

#endif
