// The registration driver for the registration tool's images (32-bit float,
// three dimensions), compiled once, and the check of the stage order.

#define GANTROFitHelperTemplate_cxx
#include "GANTROFitHelperTemplate.h"

#include <iostream>
#include <map>

namespace itk
{
void ValidateTransformRankOrdering(const std::vector<std::string>& transformType)
{
  if (transformType.empty())
  {
    itkGenericExceptionMacro(<< " ERROR:  No transform type specified.");
  }
  static const std::map<std::string, unsigned int> ranks = { { "Rigid", 1 }, { "ScaleVersor3D", 2 },
    { "ScaleSkewVersor3D", 3 }, { "Affine", 4 }, { "BSpline", 5 }, { "SyN", 5 } };
  unsigned int highest = 0;
  for (std::size_t i = 0; i < transformType.size(); ++i)
  {
    const auto rank = ranks.find(transformType[i]);
    if (rank == ranks.end())
    {
      std::cerr << " ERROR:  Invalid transform type specified for element " << i
                << " of --transformType: " << transformType[i] << std::endl;
    }
    // An unknown name stops here first, so the end iterator is not dereferenced. The value 5 is
    // shared by BSpline and SyN and is exempt from the step-down test, so either may follow the
    // other. For Rigid, Affine, ScaleVersor3D the highest rank goes 1, 4, and then 2 < 4 throws;
    // Rigid, Rigid, BSpline passes.
    if (rank == ranks.end() || (rank->second < 5 && highest > rank->second))
    {
      itkGenericExceptionMacro(<< "Ordering of transforms does not proceed from\n"
                               << "smallest to largest.  Please review settings for transformType.\n"
                               << "Rigid < ScaleVersor3D < ScaleSkewVersor3D < Affine < (BSpline | SyN)");
    }
    highest = rank->second;
  }
}

// Instantiates the members whose definitions are visible in this unit, which the extern
// declaration in the header lets other units link to.
template class GANTROFitHelperTemplate<Image<float, 3>, Image<float, 3>>;
} // namespace itk
