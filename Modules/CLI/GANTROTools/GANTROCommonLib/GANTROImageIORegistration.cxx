// Compiled into every tool library of the registration suite: registers the
// toolkit's image file formats (the suite's list of ITKFormats.cmake) when the
// library is loaded. The toolkit asks the formats in registration order when
// several could read a file. This toolkit build has no DCMTK or Scanco image
// IO; their places in the order stay empty (MGH files are read by our own IO). Each registration function
// registers its format once per process, so a host that registered formats
// before keeps its own order.
#include "itkFactoryRegistrarFormats.h"

TARNEL_ITK_DECLARE_IMAGE_FORMATS(TARNEL_ITK_SUITE_FORMATS)

namespace
{
struct GANTROImageIORegistration
{
  GANTROImageIORegistration() { TARNEL_ITK_REGISTER_IMAGE_FORMATS(TARNEL_ITK_SUITE_FORMATS); }
};

const GANTROImageIORegistration imageIORegistration;
} // namespace
