// The image formats of vtkToolkitBridge loaded on first use (see
// vtkToolkitBridgeOnDemandFormats_p.h).

#include "vtkToolkitBridgeOnDemandFormats_p.h"

#include <vtksys/SystemTools.hxx>

#include <itkGDCMImageIO.h>
#include <itkGDCMSeriesFileNames.h>

#include "itkFactoryRegistrarFormats.h"

#include <mutex>

TARNEL_ITK_DECLARE_IMAGE_FORMATS(TARNEL_ITK_BRIDGE_ON_DEMAND_FORMATS)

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
        // After the formats the library registers, in the order of every
        // Tarnel process (ITKFormats.cmake): a process that registered them
        // before (ITKFactoryRegistrar) keeps its order.
        TARNEL_ITK_REGISTER_IMAGE_FORMATS(TARNEL_ITK_BRIDGE_ON_DEMAND_FORMATS);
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

extern "C" __attribute__((visibility("default"))) vtkToolkitBridgeOnDemandFormats*
vtkToolkitBridgeOnDemandFormatsInstance()
{
  static OnDemandFormats formats;
  return &formats;
}
