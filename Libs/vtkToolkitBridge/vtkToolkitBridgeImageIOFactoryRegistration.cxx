#include "vtkToolkitBridgeImageIOFactoryRegistration.h"

#include <vtkObjectFactory.h>

#include <itkBMPImageIOFactory.h>
#include <itkBioRadImageIOFactory.h>
#include <itkGDCMImageIOFactory.h>
#include <itkGiplImageIOFactory.h>
#include <itkHDF5ImageIOFactory.h>
#include <itkJPEGImageIOFactory.h>
#include <itkLSMImageIOFactory.h>
#include <itkMRCImageIOFactory.h>
#include <itkMetaImageIOFactory.h>
#include <itkNiftiImageIOFactory.h>
#include <itkNrrdImageIOFactory.h>
#include <itkPNGImageIOFactory.h>
#include <itkStimulateImageIOFactory.h>
#include <itkTIFFImageIOFactory.h>
#include <itkVTKImageIOFactory.h>

#include <mutex>

vtkStandardNewMacro(vtkToolkitBridgeImageIOFactoryRegistration);

void vtkToolkitBridgeImageIOFactoryRegistration::RegisterFactories()
{
  static std::once_flag once;
  std::call_once(once, []() {
    try
    {
      // The first factory whose IO accepts a file wins: the specific formats
      // come before the generic ones (LSM before TIFF), DICOM comes last.
      itk::NrrdImageIOFactory::RegisterOneFactory();
      itk::NiftiImageIOFactory::RegisterOneFactory();
      itk::MetaImageIOFactory::RegisterOneFactory();
      itk::LSMImageIOFactory::RegisterOneFactory();
      itk::PNGImageIOFactory::RegisterOneFactory();
      itk::TIFFImageIOFactory::RegisterOneFactory();
      itk::JPEGImageIOFactory::RegisterOneFactory();
      itk::VTKImageIOFactory::RegisterOneFactory();
      itk::BMPImageIOFactory::RegisterOneFactory();
      itk::GiplImageIOFactory::RegisterOneFactory();
      itk::HDF5ImageIOFactory::RegisterOneFactory();
      itk::MRCImageIOFactory::RegisterOneFactory();
      itk::BioRadImageIOFactory::RegisterOneFactory();
      itk::StimulateImageIOFactory::RegisterOneFactory();
      // Last: its CanReadFile parses any file that no other IO claimed.
      itk::GDCMImageIOFactory::RegisterOneFactory();
    }
    catch (...)
    {
      // Registration only fails when ITK itself is broken; readers then report
      // that no IO can read the file.
    }
  });
}
