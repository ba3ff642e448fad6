// Compiled into every tool library of the registration suite: registers the
// toolkit's image file formats when the library is loaded. The toolkit asks
// the formats in registration order when several could read a file. This
// toolkit build has no DCMTK, MGH or Scanco image IO; their places in the
// order stay empty. Each registration function registers its format once per
// process, so a host that registered formats before keeps its own order.

namespace itk
{
void BMPImageIOFactoryRegister__Private();
void BioRadImageIOFactoryRegister__Private();
void Bruker2dseqImageIOFactoryRegister__Private();
void GDCMImageIOFactoryRegister__Private();
void GE4ImageIOFactoryRegister__Private();
void GE5ImageIOFactoryRegister__Private();
void GiplImageIOFactoryRegister__Private();
void HDF5ImageIOFactoryRegister__Private();
void JPEGImageIOFactoryRegister__Private();
void JPEG2000ImageIOFactoryRegister__Private();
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
} // namespace itk

namespace
{
struct GANTROImageIORegistration
{
  GANTROImageIORegistration()
  {
    itk::BMPImageIOFactoryRegister__Private();
    itk::BioRadImageIOFactoryRegister__Private();
    itk::Bruker2dseqImageIOFactoryRegister__Private();
    itk::GDCMImageIOFactoryRegister__Private();
    itk::GE4ImageIOFactoryRegister__Private();
    itk::GE5ImageIOFactoryRegister__Private();
    itk::GiplImageIOFactoryRegister__Private();
    itk::HDF5ImageIOFactoryRegister__Private();
    itk::JPEGImageIOFactoryRegister__Private();
    itk::JPEG2000ImageIOFactoryRegister__Private();
    itk::LSMImageIOFactoryRegister__Private();
    itk::MINCImageIOFactoryRegister__Private();
    itk::MRCImageIOFactoryRegister__Private();
    itk::MetaImageIOFactoryRegister__Private();
    itk::NiftiImageIOFactoryRegister__Private();
    itk::NrrdImageIOFactoryRegister__Private();
    itk::PNGImageIOFactoryRegister__Private();
    itk::StimulateImageIOFactoryRegister__Private();
    itk::TIFFImageIOFactoryRegister__Private();
    itk::VTKImageIOFactoryRegister__Private();
  }
};

const GANTROImageIORegistration imageIORegistration;
} // namespace
