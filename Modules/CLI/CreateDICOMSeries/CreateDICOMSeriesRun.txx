#ifndef CreateDICOMSeriesRun_txx
#define CreateDICOMSeriesRun_txx

#include "CreateDICOMSeriesRun.h"

#include "TarnelCLIEntryPoint.h"
#include "itkHeldConversion.h"

#include <itkImage.h>
#include <itkImageFileReader.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>

namespace create_dicom_series
{
namespace
{
/// Reads the volume in its own voxel type and converts every value to the
/// stored value of T: with the inverse of the rescale when one is asked for,
/// so that no precision is lost before it, else with its fraction dropped as
/// the toolkit's conversion does. Either way a value T cannot hold is held
/// within its range (the conversion alone would wrap it round: 60000 as
/// Short became -5536); \a outside counts those values.
template <typename T, typename TFile>
typename itk::Image<T, 3>::Pointer ReadStored(const std::string& fileName, bool rescale, double intercept, double slope,
  std::size_t& outside)
{
  using FileImageType = itk::Image<TFile, 3>;
  using ImageType = itk::Image<T, 3>;
  typename itk::ImageFileReader<FileImageType>::Pointer reader = itk::ImageFileReader<FileImageType>::New();
  reader->SetFileName(fileName);
  reader->Update();
  typename FileImageType::Pointer read = reader->GetOutput();
  read->DisconnectPipeline();
  reader = nullptr;

  typename ImageType::Pointer image = ImageType::New();
  image->CopyInformation(read);
  image->SetRegions(read->GetLargestPossibleRegion());
  image->Allocate();
  const TFile* in = read->GetBufferPointer();
  T* out = image->GetBufferPointer();
  const std::size_t count = read->GetLargestPossibleRegion().GetNumberOfPixels();
  const double lowest = static_cast<double>(std::numeric_limits<T>::lowest());
  const double largest = static_cast<double>(std::numeric_limits<T>::max());
  for (std::size_t i = 0; i < count; ++i)
  {
    const double value = static_cast<double>(in[i]);
    if (rescale)
    {
      const double stored = std::round((value - intercept) / slope);
      if (stored < lowest || stored > largest)
      {
        ++outside;
      }
      out[i] = tarnel_dicom::StoredValue<T>(value, intercept, slope);
    }
    else
    {
      const double whole = std::trunc(value);
      if (whole < lowest || whole > largest)
      {
        ++outside;
      }
      out[i] = tarnel_itk::HeldValue<T>(in[i]);
    }
  }
  return image;
}
} // namespace

template <typename T>
int Run(const char* programName, const std::string& inputVolume, const tarnel_dicom::SeriesParameters& parameters)
{
  using ImageType = itk::Image<T, 3>;

  // Naming and coding are checked before anything is read.
  const std::string refusal = tarnel_dicom::CheckParameters(parameters, sizeof(T));
  if (!refusal.empty())
  {
    std::cerr << refusal << std::endl;
    return EXIT_FAILURE;
  }

  // The volume, converted with the inverse of the rescale when one is asked for.
  typename ImageType::Pointer image;
  try
  {
    itk::CommonEnums::IOComponent componentType = itk::CommonEnums::IOComponent::UNKNOWNCOMPONENTTYPE;
    const std::string probe = tarnel_cli::ProbeInputVolume(inputVolume, componentType);
    if (!probe.empty())
    {
      return tarnel_cli::ReportRefusedInput(programName, inputVolume, probe);
    }
    const bool rescale = tarnel_dicom::HasRescale(parameters);
    double slope = parameters.RescaleSlope;
    if (rescale && std::abs(slope) < tarnel_dicom::RescaleEpsilon)
    {
      std::cerr << "Rescale slope too close to zero (" << slope << "). Using the default value of 1.0" << std::endl;
      slope = 1.0;
    }
    std::size_t outside = 0;
    tarnel_cli::DispatchScalarComponentType(componentType, [&](auto voxel) {
      image = ReadStored<T, decltype(voxel)>(inputVolume, rescale, parameters.RescaleIntercept, slope, outside);
      return 0;
    });
    if (!image)
    {
      return EXIT_FAILURE; // the component type was reported
    }
    if (outside > 0)
    {
      std::cerr << "Warning: " << outside << " of the " << image->GetLargestPossibleRegion().GetNumberOfPixels()
                << " voxel values of " << inputVolume << (rescale ? ", after the rescale," : "")
                << " lie outside the range of the series' pixel type (" << +std::numeric_limits<T>::lowest() << " to "
                << +std::numeric_limits<T>::max()
                << ") and are written as the nearest value it holds; --type chooses a wider type." << std::endl;
    }
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << "Exception thrown while reading the image file: " << inputVolume << std::endl;
    exception.Print(std::cerr);
    std::cerr << std::endl;
    return EXIT_FAILURE;
  }

  // The series moves into the DICOM directory whole, or not at all.
  return tarnel_dicom::WriteSeries<T>(image, parameters, std::cout, std::cerr);
}
} // namespace create_dicom_series

#define CREATE_DICOM_SERIES_INSTANTIATE_RUN(T) \
  template int create_dicom_series::Run<T>(const char*, const std::string&, const tarnel_dicom::SeriesParameters&);

#endif
