#include "itkFactoryRegistrar.h"

// The toolkit's own registration functions, exported by its IO libraries.
// Each registers its factory once per process however often it is called.
namespace itk
{
void BMPImageIOFactoryRegister__Private();
void BioRadImageIOFactoryRegister__Private();
void GDCMImageIOFactoryRegister__Private();
void GiplImageIOFactoryRegister__Private();
void JPEGImageIOFactoryRegister__Private();
void LSMImageIOFactoryRegister__Private();
void MINCImageIOFactoryRegister__Private();
void MRCImageIOFactoryRegister__Private();
void MetaImageIOFactoryRegister__Private();
void NiftiImageIOFactoryRegister__Private();
void NrrdImageIOFactoryRegister__Private();
void PNGImageIOFactoryRegister__Private();
void StimulateImageIOFactoryRegister__Private();
void TIFFImageIOFactoryRegister__Private();
void VTKImageIOFactoryRegister__Private();
void HDF5TransformIOFactoryRegister__Private();
void MatlabTransformIOFactoryRegister__Private();
void TxtTransformIOFactoryRegister__Private();
} // namespace itk

namespace
{
// Runs once, when the loader loads the library. The toolkit consults the
// factories in registration order, so the order decides which IO handles a
// file that several accept (DCMTK would come before GDCM for DICOM files).
// The order has 21 places; the toolkit 5.2 at hand has no DCMTK, MGH or
// Scanco image IO module, so those three stay empty.
struct FactoryRegistration
{
  FactoryRegistration()
  {
    itk::BMPImageIOFactoryRegister__Private();
    itk::BioRadImageIOFactoryRegister__Private();
    // DCMTKImageIOFactory: not in the toolkit at hand.
    itk::GDCMImageIOFactoryRegister__Private();
    itk::GiplImageIOFactoryRegister__Private();
    itk::JPEGImageIOFactoryRegister__Private();
    itk::LSMImageIOFactoryRegister__Private();
    // MGHImageIOFactory: not in the toolkit at hand.
    itk::MINCImageIOFactoryRegister__Private();
    itk::MRCImageIOFactoryRegister__Private();
    itk::MetaImageIOFactoryRegister__Private();
    itk::NiftiImageIOFactoryRegister__Private();
    itk::NrrdImageIOFactoryRegister__Private();
    itk::PNGImageIOFactoryRegister__Private();
    // ScancoImageIOFactory: not in the toolkit at hand.
    itk::StimulateImageIOFactoryRegister__Private();
    itk::TIFFImageIOFactoryRegister__Private();
    itk::VTKImageIOFactoryRegister__Private();
    itk::HDF5TransformIOFactoryRegister__Private();
    itk::MatlabTransformIOFactoryRegister__Private();
    itk::TxtTransformIOFactoryRegister__Private();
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
