// Compiled into the suite's tool libraries that read or write transform
// files: registers the toolkit's transform formats (HDF5, MATLAB and text,
// the list of ITKFormats.cmake) when the library is loaded.
#include "itkFactoryRegistrarFormats.h"

TARNEL_ITK_DECLARE_TRANSFORM_FORMATS(TARNEL_ITK_TRANSFORM_FORMATS)

namespace
{
struct GANTROTransformIORegistration
{
  GANTROTransformIORegistration() { TARNEL_ITK_REGISTER_TRANSFORM_FORMATS(TARNEL_ITK_TRANSFORM_FORMATS); }
};

const GANTROTransformIORegistration transformIORegistration;
} // namespace
