#include "itkFactoryRegistrar.h"
#include "itkFactoryRegistrarFormats.h"

// The toolkit's own registration functions, exported by its IO libraries.
TARNEL_ITK_DECLARE_IMAGE_FORMATS(TARNEL_ITK_REGISTRAR_FORMATS)
TARNEL_ITK_DECLARE_TRANSFORM_FORMATS(TARNEL_ITK_TRANSFORM_FORMATS)

namespace
{
// Runs once, when the loader loads the library. The toolkit consults the
// factories in registration order, so the order decides which IO handles a
// file that several accept (DCMTK would come before GDCM for DICOM files).
// The order has 21 places (ITKFormats.cmake); the toolkit 5.2 at hand has no
// DCMTK, MGH or Scanco image IO module, so those three stay empty.
struct FactoryRegistration
{
  FactoryRegistration()
  {
    TARNEL_ITK_REGISTER_IMAGE_FORMATS(TARNEL_ITK_REGISTRAR_FORMATS);
    TARNEL_ITK_REGISTER_TRANSFORM_FORMATS(TARNEL_ITK_TRANSFORM_FORMATS);
  }
};

const FactoryRegistration registration;
} // namespace

namespace tarnel_itk
{
void itkFactoryRegistrar()
{
}

void itkFactoryRegistration()
{
}
} // namespace tarnel_itk
