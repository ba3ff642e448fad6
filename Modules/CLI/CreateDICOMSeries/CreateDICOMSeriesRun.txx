#ifndef CreateDICOMSeriesRun_txx
#define CreateDICOMSeriesRun_txx

#include "CreateDICOMSeriesRun.h"

#include "TarnelCLIEntryPoint.h"

#include <itkImage.h>
#include <itkImageFileReader.h>

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace create_dicom_series
{
namespace
{
/// Reads the volume in its own voxel type and converts every value to the
/// stored value of T, so that no precision is lost before the rescale.
template <typename T, typename TFile>
typename itk::Image<T, 3>::Pointer ReadRescaled(const std::string& fileName, double intercept, double slope)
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
  for (std::size_t i = 0; i < count; ++i)
  {
    out[i] = tarnel_dicom::StoredValue<T>(static_cast<double>(in[i]), intercept, slope);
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
    if (tarnel_dicom::HasRescale(parameters))
    {
      double slope = parameters.RescaleSlope;
      if (std::abs(slope) < tarnel_dicom::RescaleEpsilon)
      {
        std::cerr << "Rescale slope too close to zero (" << slope << "). Using the default value of 1.0" << std::endl;
        slope = 1.0;
      }
      tarnel_cli::DispatchScalarComponentType(componentType, [&](auto voxel) {
        image = ReadRescaled<T, decltype(voxel)>(inputVolume, parameters.RescaleIntercept, slope);
        return 0;
      });
      if (!image)
      {
        return EXIT_FAILURE; // the component type was reported
      }
    }
    else
    {
      typename itk::ImageFileReader<ImageType>::Pointer reader = itk::ImageFileReader<ImageType>::New();
      reader->SetFileName(inputVolume);
      reader->Update();
      image = reader->GetOutput();
      image->DisconnectPipeline();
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
