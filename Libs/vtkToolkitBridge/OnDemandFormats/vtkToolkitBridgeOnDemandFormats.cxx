// The image formats of vtkToolkitBridge loaded on first use (see
// vtkToolkitBridgeOnDemandFormats_p.h).

#include "vtkToolkitBridgeOnDemandFormats_p.h"

#include <vtksys/SystemTools.hxx>

#include <itkBMPImageIOFactory.h>
#include <itkBioRadImageIOFactory.h>
#include <itkGDCMImageIO.h>
#include <itkGDCMImageIOFactory.h>
#include <itkGDCMSeriesFileNames.h>
#include <itkGiplImageIOFactory.h>
#include <itkHDF5ImageIOFactory.h>
#include <itkJPEGImageIOFactory.h>
#include <itkLSMImageIOFactory.h>
#include <itkMRCImageIOFactory.h>
#include <itkPNGImageIOFactory.h>
#include <itkStimulateImageIOFactory.h>
#include <itkTIFFImageIOFactory.h>
#include <itkVTKImageIOFactory.h>

#include <mutex>

namespace
{
class DicomSeriesScanner : public vtkToolkitBridgeOnDemandFormats::SeriesScanner
{
public:
  std::vector<std::string> FileNamesOfSeriesWith(const std::string& folder, const std::string& realArchetype) override
  {
    this->Series->SetUseSeriesDetails(true);
    this->Series->SetInputDirectory(folder);
    for (const std::string& uid : this->Series->GetSeriesUIDs())
    {
      const std::vector<std::string>& files = this->Series->GetFileNames(uid);
      for (const std::string& name : files)
      {
        if (vtksys::SystemTools::GetRealPath(name) == realArchetype)
        {
          return files;
        }
      }
    }
    return {};
  }

private:
  itk::GDCMSeriesFileNames::Pointer Series = itk::GDCMSeriesFileNames::New();
};

class OnDemandFormats : public vtkToolkitBridgeOnDemandFormats
{
public:
  void RegisterFactories() override
  {
    std::call_once(this->Once, []() {
      try
      {
        // After NRRD, NIfTI and MetaImage (registered by the library), in
        // the library's order: the specific formats before the generic ones
        // (LSM before TIFF), DICOM last, since its CanReadFile parses any
        // file that no other IO claimed.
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
        itk::GDCMImageIOFactory::RegisterOneFactory();
      }
      catch (...)
      {
        // Registration only fails when ITK itself is broken; readers then
        // report that no IO can read the file.
      }
    });
  }

  itk::ImageIOBase::Pointer NewDicomImageIO() override
  {
    itk::GDCMImageIO::Pointer io = itk::GDCMImageIO::New();
    return io.GetPointer();
  }

  std::unique_ptr<vtkToolkitBridgeOnDemandFormats::SeriesScanner> NewSeriesScanner() override
  {
    return std::unique_ptr<vtkToolkitBridgeOnDemandFormats::SeriesScanner>(new DicomSeriesScanner);
  }

private:
  std::once_flag Once;
};
} // namespace

extern "C" __attribute__((visibility("default"))) vtkToolkitBridgeOnDemandFormats* vtkToolkitBridgeOnDemandFormatsInstance()
{
  static OnDemandFormats formats;
  return &formats;
}
