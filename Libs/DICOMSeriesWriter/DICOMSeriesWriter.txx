#ifndef DICOMSeriesWriter_txx
#define DICOMSeriesWriter_txx

// The per-type part of the series writer: slice extraction, the window of
// each slice and the file writes. Included by one source file per pixel
// type, each of which instantiates WriteSeries for its type alone.

#include "DICOMSeriesWriter_p.h"

#include <itkCastImageFilter.h>
#include <itkExtractImageFilter.h>
#include <itkGDCMImageIO.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionConstIterator.h>
#include <itkMetaDataObject.h>

#include <algorithm>
#include <sstream>
#include <type_traits>

namespace tarnel_dicom
{
namespace detail
{
/// Window centre and width of a slice's values after the rescale.
template <typename T>
void SliceWindow(itk::Image<T, 2>* slice, bool rescale, double intercept, double slope, std::string& center,
  std::string& width)
{
  T smallest = std::numeric_limits<T>::max();
  T largest = std::numeric_limits<T>::lowest();
  for (itk::ImageRegionConstIterator<itk::Image<T, 2>> it(slice, slice->GetLargestPossibleRegion()); !it.IsAtEnd();
       ++it)
  {
    const T value = it.Get();
    smallest = value < smallest ? value : smallest;
    largest = value > largest ? value : largest;
  }
  double low = static_cast<double>(smallest);
  double high = static_cast<double>(largest);
  if (rescale)
  {
    low = low * slope + intercept;
    high = high * slope + intercept;
    if (high < low)
    {
      std::swap(low, high);
    }
  }
  center = NumberText((low + high) * 0.5);
  width = NumberText(high - low);
}
} // namespace detail

template <typename T>
int WriteSeries(itk::Image<T, 3>* image, const SeriesParameters& parameters, std::ostream& out, std::ostream& err,
  std::string* failure)
{
  using ImageType = itk::Image<T, 3>;
  using SliceType = itk::Image<T, 2>;

  auto refuse = [&err, failure](const std::string& reason) {
    err << reason << std::endl;
    if (failure)
    {
      *failure = reason;
    }
    return 1;
  };
  if constexpr (sizeof(T) == 1)
  {
    if (!detail::AdmitsEightBitSamples(parameters.Modality))
    {
      // The same values as 16-bit samples (signed stays signed): the
      // object's class does not allow 8 bits allocated.
      using Wide = std::conditional_t<std::is_signed<T>::value, short, unsigned short>;
      using CastType = itk::CastImageFilter<ImageType, itk::Image<Wide, 3>>;
      typename CastType::Pointer cast = CastType::New();
      cast->SetInput(image);
      cast->Update();
      return WriteSeries<Wide>(cast->GetOutput(), parameters, out, err, failure);
    }
  }
  // Naming and coding: the checks of the tool's command line.
  const std::string refusal = CheckParameters(parameters, sizeof(T));
  if (!refusal.empty())
  {
    return refuse(refusal);
  }
  detail::NumberFormat numberFormat;
  detail::ParseNumberFormat(parameters.DicomNumberFormat, numberFormat);

  // Geometry of the volume.
  const typename ImageType::SizeType size = image->GetLargestPossibleRegion().GetSize();
  const typename ImageType::IndexType start = image->GetLargestPossibleRegion().GetIndex();
  const unsigned int sliceCount = static_cast<unsigned int>(size[2]);
  if (numberFormat.Conversion == '\0' && sliceCount > 1)
  {
    return refuse("The DICOM file number format \"" + parameters.DicomNumberFormat +
                  "\" holds no integer conversion: every slice would be written to the same file.");
  }
  const double sliceThickness = image->GetSpacing()[2];
  const typename ImageType::DirectionType direction = image->GetDirection();
  const std::string orientation = detail::NumberText(direction[0][0]) + "\\" + detail::NumberText(direction[1][0]) +
                                  "\\" + detail::NumberText(direction[2][0]) + "\\" +
                                  detail::NumberText(direction[0][1]) + "\\" + detail::NumberText(direction[1][1]) +
                                  "\\" + detail::NumberText(direction[2][1]);
  const bool rescale = HasRescale(parameters);
  const double slope = detail::EffectiveSlope(parameters);

  itk::GDCMImageIO::Pointer io = itk::GDCMImageIO::New();
  // Lossless JPEG: the image IO's JPEG 2000 coding fails on small slices.
  io->SetCompressionType(itk::GDCMImageIO::CompressionEnum::JPEG);
  itk::MetaDataDictionary dictionary;

  // Start of the progress report.
  out << "<filter-start>" << std::endl;
  out << "<filter-name>ImageFileWriter</filter-name>" << std::endl;
  out << "<filter-comment>Creating DICOM</filter-comment>" << std::endl;
  out << "</filter-start>" << std::endl;
  out << std::flush;

  // Series attributes and identifiers.
  bool keepUIDs = false;
  std::ostringstream attributeMessages;
  const bool attributesPut = detail::PutSeriesAttributes(parameters, dictionary, keepUIDs, attributeMessages);
  err << attributeMessages.str();
  if (!attributesPut)
  {
    if (failure)
    {
      // The refusal is the last line; warnings may stand before it.
      std::string messages = attributeMessages.str();
      messages.erase(messages.find_last_not_of('\n') + 1);
      *failure = messages.substr(messages.find_last_of('\n') + 1);
    }
    return 1;
  }
  io->SetKeepOriginalUID(keepUIDs);

  // A file that cannot be written ends the run with the reason.
  auto writeFailed = [&err, failure](const itk::ExceptionObject& exception) {
    err << "Exception thrown while writing the file " << std::endl;
    exception.Print(err);
    err << std::endl;
    if (failure)
    {
      *failure = exception.GetDescription();
    }
    return 1;
  };

  // One file per slice, into the series' own folder; all move into place
  // at the end, or none.
  detail::SeriesStaging staging;
  for (unsigned int k = 0; k < sliceCount; ++k)
  {
    const float progress = static_cast<float>(k + 1) * (1.0f / static_cast<float>(sliceCount));
    out << "<filter-progress>" << progress << "</filter-progress>" << std::endl;
    out << std::flush;

    // Slice attributes.
    typename ImageType::IndexType sliceIndex = start;
    sliceIndex[2] += k;
    typename ImageType::PointType position;
    image->TransformIndexToPhysicalPoint(sliceIndex, position);
    auto put = [&dictionary](const char* key, const std::string& value) {
      itk::EncapsulateMetaData<std::string>(dictionary, key, value);
    };
    put("0020|0013", std::to_string(k + 1));
    put("0020|0032", detail::NumberText(position[0]) + "\\" + detail::NumberText(position[1]) + "\\" +
                       detail::NumberText(position[2]));
    put("0020|0037", orientation);
    put("0018|0050", detail::NumberText(sliceThickness));

    // The slice's pixels.
    typename ImageType::IndexType sourceIndex = start;
    sourceIndex[2] += parameters.ReverseImages ? sliceCount - 1 - k : k;
    typename ImageType::SizeType sourceSize = size;
    sourceSize[2] = 0;
    using ExtractType = itk::ExtractImageFilter<ImageType, SliceType>;
    typename ExtractType::Pointer extract = ExtractType::New();
    extract->SetDirectionCollapseToGuess();
    extract->SetExtractionRegion(typename ImageType::RegionType(sourceIndex, sourceSize));
    extract->SetInput(image);
    extract->Update();
    typename SliceType::Pointer slice = extract->GetOutput();

    // Window: as given, or that of the slice's values.
    std::string center = parameters.WindowCenter;
    std::string width = parameters.WindowWidth;
    if (center.empty() || width.empty())
    {
      detail::SliceWindow<T>(slice, rescale, parameters.RescaleIntercept, slope, center, width);
    }
    put("0028|1050", center);
    put("0028|1051", width);
    slice->SetMetaDataDictionary(dictionary);

    // The file.
    const std::string fileName = detail::SliceFileName(parameters, numberFormat, k + 1);
    typename itk::ImageFileWriter<SliceType>::Pointer writer = itk::ImageFileWriter<SliceType>::New();
    writer->SetInput(slice);
    writer->SetUseCompression(parameters.UseCompression);
    writer->SetImageIO(io);
    try
    {
      const std::string writePath =
        staging.SlicePath(fileName, slice->GetLargestPossibleRegion().GetNumberOfPixels() * sizeof(T));
      writer->SetFileName(writePath);
      writer->Update();
      if (rescale)
      {
        detail::RecordRescale(writePath, parameters.RescaleIntercept, slope);
      }
      staging.Keep(fileName, k + 1);
    }
    catch (itk::ExceptionObject& exception)
    {
      return writeFailed(exception);
    }
  }
  try
  {
    staging.Commit();
  }
  catch (itk::ExceptionObject& exception)
  {
    return writeFailed(exception);
  }

  out << "<filter-end>" << std::endl;
  out << "<filter-name>ImageFileWriter</filter-name>" << std::endl;
  out << "</filter-end>";
  out << std::flush;
  return 0;
}
} // namespace tarnel_dicom

#define TARNEL_DICOM_INSTANTIATE_WRITE_SERIES(T)                                        \
  template DICOMSERIESWRITER_EXPORT int tarnel_dicom::WriteSeries<T>(itk::Image<T, 3>*, \
    const tarnel_dicom::SeriesParameters&, std::ostream&, std::ostream&, std::string*);

#endif
