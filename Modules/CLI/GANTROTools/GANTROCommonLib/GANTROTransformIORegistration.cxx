// Compiled into the suite's tool libraries that read or write transform
// files: registers the toolkit's HDF5, MATLAB and text transform formats
// when the library is loaded.

namespace itk
{
void HDF5TransformIOFactoryRegister__Private();
void MatlabTransformIOFactoryRegister__Private();
void TxtTransformIOFactoryRegister__Private();
} // namespace itk

namespace
{
struct GANTROTransformIORegistration
{
  GANTROTransformIORegistration()
  {
    itk::HDF5TransformIOFactoryRegister__Private();
    itk::MatlabTransformIOFactoryRegister__Private();
    itk::TxtTransformIOFactoryRegister__Private();
  }
};

const GANTROTransformIORegistration transformIORegistration;
} // namespace
