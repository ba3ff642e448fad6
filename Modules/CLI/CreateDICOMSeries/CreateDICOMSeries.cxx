// Writes one scalar volume as a series of single-frame DICOM files, one per
// slice along the third axis, with the patient, study, series, image and
// identifier attributes given on the command line.

#include "CreateDICOMSeriesCLP.h"

#include "TarnelCLIOutputFile.h"

#include <itkExtractImageFilter.h>
#include <itkGDCMImageIO.h>
#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionConstIterator.h>
#include <itkMetaDataObject.h>

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcdatset.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace
{
/// Machine epsilon of doubles: a rescale closer than this to the identity
/// converts nothing.
const double RescaleEpsilon = std::numeric_limits<double>::epsilon();

/// The file number format with its leading "%" (added when missing).
std::string PrefixedNumberFormat(const std::string& format)
{
  if (!format.empty() && format[0] != '%')
  {
    return "%" + format;
  }
  return format;
}

/// Checks a printf-style file number format: text, "%%", and at most one
/// integer conversion "%[flags][width][.precision]{d,i,u,o,x,X}" with a
/// width and precision below 1000. Anything else (texts, pointers, "%n",
/// several conversions, length modifiers) would make the formatter read or
/// write memory it was not given. Counts the integer conversions found.
bool CheckNumberFormat(const std::string& format, int& conversions, char& conversion)
{
  conversions = 0;
  for (std::size_t i = 0; i < format.size(); ++i)
  {
    if (format[i] != '%')
    {
      continue;
    }
    ++i;
    if (i < format.size() && format[i] == '%')
    {
      continue;
    }
    while (i < format.size() && std::string("-+ #0").find(format[i]) != std::string::npos)
    {
      ++i;
    }
    int digits = 0;
    while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
    {
      ++i;
      ++digits;
    }
    if (digits > 3)
    {
      return false;
    }
    if (i < format.size() && format[i] == '.')
    {
      ++i;
      digits = 0;
      while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
      {
        ++i;
        ++digits;
      }
      if (digits > 3)
      {
        return false;
      }
    }
    if (i >= format.size() || std::string("diuoxX").find(format[i]) == std::string::npos)
    {
      return false;
    }
    conversion = format[i];
    ++conversions;
  }
  return conversions <= 1;
}

/// The file number of a slice formatted with a checked format.
std::string FormatNumber(const std::string& format, char conversion, unsigned int number)
{
  char buffer[1024];
  if (format.empty())
  {
    return std::string();
  }
  // The format holds one conversion at most, checked above; the argument
  // has the type that conversion reads.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  if (conversion == 'd' || conversion == 'i')
  {
    std::snprintf(buffer, sizeof(buffer), format.c_str(), static_cast<int>(number));
  }
  else
  {
    std::snprintf(buffer, sizeof(buffer), format.c_str(), number);
  }
#pragma GCC diagnostic pop
  return buffer;
}

/// A DICOM unique identifier: 1 to 64 characters, numeric components
/// separated by single dots, no component with a leading zero.
bool IsValidUID(const std::string& uid)
{
  if (uid.empty() || uid.size() > 64 || uid.front() == '.' || uid.back() == '.')
  {
    return false;
  }
  std::size_t componentStart = 0;
  for (std::size_t i = 0; i <= uid.size(); ++i)
  {
    if (i == uid.size() || uid[i] == '.')
    {
      const std::size_t length = i - componentStart;
      if (length == 0 || (length > 1 && uid[componentStart] == '0'))
      {
        return false;
      }
      componentStart = i + 1;
    }
    else if (!std::isdigit(static_cast<unsigned char>(uid[i])))
    {
      return false;
    }
  }
  return true;
}

/// A number as a text stream writes a double by default.
std::string NumberText(double value)
{
  std::ostringstream text;
  text << value;
  return text.str();
}

/// A number as a decimal string (DS) value: the shortest text of at most 16
/// characters that reads back as the value, else the closest one that fits.
std::string DecimalStringText(double value)
{
  char buffer[64];
  for (int precision = 1; precision <= 17; ++precision)
  {
    std::snprintf(buffer, sizeof(buffer), "%.*g", precision, value);
    if (std::strtod(buffer, nullptr) == value)
    {
      break;
    }
  }
  for (int precision = 16; std::strlen(buffer) > 16 && precision > 0; --precision)
  {
    std::snprintf(buffer, sizeof(buffer), "%.*g", precision, value);
  }
  return buffer;
}

/// Random upper-case letters from A to X for generated patient and study
/// IDs, drawn from a generator of the run's own: runs started in the same
/// second get other letters, and the process's generator is left alone.
std::string RandomLetters(std::mt19937& generator, int count)
{
  std::string letters;
  for (int i = 0; i < count; ++i)
  {
    letters += static_cast<char>('A' + generator() % 24);
  }
  return letters;
}

/// Stored value of a voxel: (value - intercept) / slope rounded to the
/// nearest integer and held within the range of T.
template <typename T>
T StoredValue(double value, double intercept, double slope)
{
  const double stored = std::round((value - intercept) / slope);
  if (std::isnan(stored))
  {
    return T(0);
  }
  if (stored <= static_cast<double>(std::numeric_limits<T>::lowest()))
  {
    return std::numeric_limits<T>::lowest();
  }
  if (stored >= static_cast<double>(std::numeric_limits<T>::max()))
  {
    return std::numeric_limits<T>::max();
  }
  return static_cast<T>(stored);
}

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
    out[i] = StoredValue<T>(static_cast<double>(in[i]), intercept, slope);
  }
  return image;
}

/// Records the rescale of the stored values in a written file: the image
/// IO leaves the identity there (or nothing).
void WriteRescale(const std::string& fileName, double intercept, double slope, tarnel_cli::OutputFile& output)
{
  DcmFileFormat file;
  OFCondition status = file.loadFile(fileName.c_str());
  if (status.good())
  {
    status = file.loadAllDataIntoMemory();
  }
  DcmDataset* dataset = file.getDataset();
  if (status.good())
  {
    status = dataset->putAndInsertString(DCM_RescaleIntercept, DecimalStringText(intercept).c_str());
  }
  if (status.good())
  {
    status = dataset->putAndInsertString(DCM_RescaleSlope, DecimalStringText(slope).c_str());
  }
  if (status.good())
  {
    status = file.saveFile(fileName.c_str(), EXS_Unknown);
  }
  if (status.bad())
  {
    output.Fail(std::string("the rescale could not be recorded in the written file (") + status.text() + ")");
  }
}

template <typename T>
int DoIt(int argc, char* argv[])
{
  PARSE_ARGS;
  (void)CLPProcessInformation; // progress goes to standard output as tags

  using ImageType = itk::Image<T, 3>;
  using SliceType = itk::Image<T, 2>;

  // File numbers: one integer conversion, text and "%%" around it.
  const std::string numberFormat = PrefixedNumberFormat(dicomNumberFormat);
  int conversions = 0;
  char conversion = 'd';
  if (!CheckNumberFormat(numberFormat, conversions, conversion))
  {
    std::cerr << "Invalid DICOM file number format \"" << dicomNumberFormat
              << "\": it may hold text, %% and one integer conversion such as %04d (d, i, u, o, x or X), "
                 "and nothing else."
              << std::endl;
    return EXIT_FAILURE;
  }
  // The JPEG lossless coding of the image IO takes 8 and 16-bit samples.
  if (useCompression && sizeof(T) > 2)
  {
    std::cerr << "Compression is available for the output types UnsignedChar, Char, Short and UnsignedShort; "
                 "write "
              << Type << " data without --useCompression." << std::endl;
    return EXIT_FAILURE;
  }

  const bool rescale =
    std::abs(rescaleIntercept) > RescaleEpsilon || std::abs(rescaleSlope - 1.0) > RescaleEpsilon;
  double slope = rescaleSlope;
  typename ImageType::Pointer image;
  try
  {
    itk::CommonEnums::IOComponent componentType = itk::CommonEnums::IOComponent::UNKNOWNCOMPONENTTYPE;
    const std::string refusal = tarnel_cli::ProbeInputVolume(inputVolume, componentType);
    if (!refusal.empty())
    {
      return tarnel_cli::ReportRefusedInput(argv[0], inputVolume, refusal);
    }
    if (rescale)
    {
      if (std::abs(slope) < RescaleEpsilon)
      {
        std::cerr << "Rescale slope too close to zero (" << slope << "). Using the default value of 1.0"
                  << std::endl;
        slope = 1.0;
      }
      tarnel_cli::DispatchScalarComponentType(componentType, [&](auto voxel) {
        image = ReadRescaled<T, decltype(voxel)>(inputVolume, rescaleIntercept, slope);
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

  const typename ImageType::SizeType size = image->GetLargestPossibleRegion().GetSize();
  const typename ImageType::IndexType start = image->GetLargestPossibleRegion().GetIndex();
  const unsigned int sliceCount = static_cast<unsigned int>(size[2]);
  if (conversions == 0 && sliceCount > 1)
  {
    std::cerr << "The DICOM file number format \"" << dicomNumberFormat
              << "\" holds no integer conversion: every slice would be written to the same file." << std::endl;
    return EXIT_FAILURE;
  }
  const double sliceThickness = image->GetSpacing()[2];
  const typename ImageType::DirectionType direction = image->GetDirection();
  const std::string orientation = NumberText(direction[0][0]) + "\\" + NumberText(direction[1][0]) + "\\"
    + NumberText(direction[2][0]) + "\\" + NumberText(direction[0][1]) + "\\" + NumberText(direction[1][1])
    + "\\" + NumberText(direction[2][1]);

  itk::GDCMImageIO::Pointer io = itk::GDCMImageIO::New();
  // Lossless JPEG: the image IO's JPEG 2000 coding fails on small slices.
  io->SetCompressionType(itk::GDCMImageIO::CompressionEnum::JPEG);
  itk::MetaDataDictionary dictionary;

  std::cout << "<filter-start>" << std::endl;
  std::cout << "<filter-name>ImageFileWriter</filter-name>" << std::endl;
  std::cout << "<filter-comment>Creating DICOM</filter-comment>" << std::endl;
  std::cout << "</filter-start>" << std::endl;
  std::cout << std::flush;

  std::random_device entropy;
  std::mt19937 generator(entropy());
  const std::time_t now = std::time(nullptr);
  std::tm localNow;
  localtime_r(&now, &localNow);
  char dateText[16];
  char timeText[16];
  std::strftime(dateText, sizeof(dateText), "%Y%m%d", &localNow);
  std::strftime(timeText, sizeof(timeText), "%H%M%S", &localNow);
  const std::string runDate = dateText;
  const std::string runTime = timeText;

  std::string sopClassUID = "1.2.840.10008.5.1.4.1.1.2";
  std::string imageType = "ORIGINAL\\PRIMARY\\AXIAL";
  std::string defaultRescaleType;
  if (modality == "MR")
  {
    sopClassUID = "1.2.840.10008.5.1.4.1.1.4";
    imageType = "ORIGINAL\\PRIMARY\\MPR";
  }
  else if (modality == "CR")
  {
    sopClassUID = "1.2.840.10008.5.1.4.1.1.1";
    imageType = "ORIGINAL\\PRIMARY\\SINGLE PLANE";
  }
  else if (modality == "NM")
  {
    sopClassUID = "1.2.840.10008.5.1.4.1.1.20";
    imageType = "ORIGINAL\\PRIMARY\\STATIC";
  }
  else if (modality == "US")
  {
    sopClassUID = "1.2.840.10008.5.1.4.1.1.6.1";
    imageType = "";
  }
  else if (modality == "PT")
  {
    sopClassUID = "1.2.840.10008.5.1.4.1.1.128";
    imageType = "ORIGINAL\\PRIMARY\\";
  }
  else if (modality == "SC")
  {
    sopClassUID = "1.2.840.10008.5.1.4.1.1.7";
    imageType = "ORIGINAL\\PRIMARY\\";
  }
  else
  {
    defaultRescaleType = "HU";
    if (modality != "CT")
    {
      std::cerr << "Unknown modality: " << modality << ". Using CT Image Storage SOP class UID." << std::endl;
    }
  }

  auto put = [&dictionary](const char* key, const std::string& value) {
    itk::EncapsulateMetaData<std::string>(dictionary, key, value);
  };
  auto putIfNotEmpty = [&put](const char* key, const std::string& value) {
    if (!value.empty())
    {
      put(key, value);
    }
  };
  auto dateOf = [&runDate](const std::string& value) { return value == "[now]" ? runDate : value; };
  auto timeOf = [&runTime](const std::string& value) { return value == "[now]" ? runTime : value; };

  std::string sex = patientSex;
  if (sex == "[unknown]")
  {
    sex.clear();
  }
  else if (sex != "" && sex != "F" && sex != "M" && sex != "O")
  {
    std::cerr << "Invalid patientSex: " << patientSex << ". Setting the attribute to empty instead." << std::endl;
    sex.clear();
  }

  put("0008|0005", "ISO_IR 192");
  // What the image IO writes for one-sample pixels anyway; given here, it
  // does not warn on every slice that it had to choose it.
  put("0028|0004", "MONOCHROME2");
  put("0008|0016", sopClassUID);
  put("0008|0008", imageType);
  put("0028|1054", rescaleType.empty() ? defaultRescaleType : rescaleType);
  put("0010|0010", patientName);
  put("0010|0020", patientID == "[random]" ? RandomLetters(generator, 6) : patientID);
  put("0010|0040", sex);
  putIfNotEmpty("0010|4000", patientComments);
  put("0010|0030", patientBirthDate);
  put("0020|0010", studyID == "[random]" ? RandomLetters(generator, 4) : studyID);
  put("0008|0050", "");
  put("0008|0020", dateOf(studyDate));
  put("0008|0030", timeOf(studyTime));
  put("0008|0090", "");
  putIfNotEmpty("0032|4000", studyComments);
  putIfNotEmpty("0008|1030", studyDescription);
  putIfNotEmpty("0008|0070", manufacturer);
  putIfNotEmpty("0008|1090", model);
  put("0018|5100", patientPosition);
  put("0020|1040", "");
  put("0008|0060", modality);
  put("0020|0011", seriesNumber);
  putIfNotEmpty("0008|103e", seriesDescription);
  putIfNotEmpty("0008|0021", dateOf(seriesDate));
  putIfNotEmpty("0008|0031", timeOf(seriesTime));
  putIfNotEmpty("0008|0023", dateOf(contentDate));
  putIfNotEmpty("0008|0033", timeOf(contentTime));

  const int givenUIDs =
    (studyInstanceUID.empty() ? 0 : 1) + (seriesInstanceUID.empty() ? 0 : 1) + (frameOfReferenceUID.empty() ? 0 : 1);
  if (givenUIDs == 3)
  {
    for (const std::string* uid : { &studyInstanceUID, &seriesInstanceUID, &frameOfReferenceUID })
    {
      if (!IsValidUID(*uid))
      {
        std::cerr << "Invalid UID \"" << *uid
                  << "\": a UID holds 1 to 64 digits and dots, in components without leading zeros." << std::endl;
        return EXIT_FAILURE;
      }
    }
    io->KeepOriginalUIDOn();
    put("0020|000d", studyInstanceUID);
    put("0020|000e", seriesInstanceUID);
    put("0020|0052", frameOfReferenceUID);
  }
  else if (givenUIDs == 0)
  {
    io->KeepOriginalUIDOff();
  }
  else
  {
    std::cerr << "If any of UIDs (studyInstanceUID, seriesInstanceUID, and frameOfReferenceUID)"
              << " are specified then all of them must be specified." << std::endl;
    return EXIT_FAILURE;
  }

  for (unsigned int k = 0; k < sliceCount; ++k)
  {
    const float progress = static_cast<float>(k + 1) * (1.0f / static_cast<float>(sliceCount));
    std::cout << "<filter-progress>" << progress << "</filter-progress>" << std::endl;
    std::cout << std::flush;

    typename ImageType::IndexType sliceIndex = start;
    sliceIndex[2] += k;
    typename ImageType::PointType position;
    image->TransformIndexToPhysicalPoint(sliceIndex, position);
    put("0020|0013", std::to_string(k + 1));
    put("0020|0032", NumberText(position[0]) + "\\" + NumberText(position[1]) + "\\" + NumberText(position[2]));
    put("0020|0037", orientation);
    put("0018|0050", NumberText(sliceThickness));

    typename ImageType::IndexType sourceIndex = start;
    sourceIndex[2] += reverseImages ? sliceCount - 1 - k : k;
    typename ImageType::SizeType sourceSize = size;
    sourceSize[2] = 0;
    using ExtractType = itk::ExtractImageFilter<ImageType, SliceType>;
    typename ExtractType::Pointer extract = ExtractType::New();
    extract->SetDirectionCollapseToGuess();
    extract->SetExtractionRegion(typename ImageType::RegionType(sourceIndex, sourceSize));
    extract->SetInput(image);
    extract->Update();
    typename SliceType::Pointer slice = extract->GetOutput();

    std::string center = windowCenter;
    std::string width = windowWidth;
    if (center.empty() || width.empty())
    {
      T smallest = std::numeric_limits<T>::max();
      T largest = std::numeric_limits<T>::lowest();
      for (itk::ImageRegionConstIterator<SliceType> it(slice, slice->GetLargestPossibleRegion()); !it.IsAtEnd();
           ++it)
      {
        const T value = it.Get();
        smallest = value < smallest ? value : smallest;
        largest = value > largest ? value : largest;
      }
      // The window applies to the values after the rescale.
      double low = static_cast<double>(smallest);
      double high = static_cast<double>(largest);
      if (rescale)
      {
        low = low * slope + rescaleIntercept;
        high = high * slope + rescaleIntercept;
        if (high < low)
        {
          std::swap(low, high);
        }
      }
      center = NumberText((low + high) * 0.5);
      width = NumberText(high - low);
    }
    put("0028|1050", center);
    put("0028|1051", width);
    slice->SetMetaDataDictionary(dictionary);

    const std::string fileName =
      dicomDirectory + "/" + dicomPrefix + FormatNumber(numberFormat, conversion, k + 1) + ".dcm";
    typename itk::ImageFileWriter<SliceType>::Pointer writer = itk::ImageFileWriter<SliceType>::New();
    writer->SetInput(slice);
    writer->SetUseCompression(useCompression);
    writer->SetImageIO(io);
    try
    {
      // Written beside the target and moved over it once complete: a failed
      // write leaves a file of the same name as it was.
      tarnel_cli::OutputFile output(fileName);
      writer->SetFileName(output.GetWritePath());
      try
      {
        writer->Update();
      }
      catch (itk::ExceptionObject& exception)
      {
        output.Fail(exception.GetDescription());
      }
      if (rescale)
      {
        WriteRescale(output.GetWritePath(), rescaleIntercept, slope, output);
      }
      output.Commit(slice->GetLargestPossibleRegion().GetNumberOfPixels());
    }
    catch (itk::ExceptionObject& exception)
    {
      std::cerr << "Exception thrown while writing the file " << std::endl;
      exception.Print(std::cerr);
      std::cerr << std::endl;
      return EXIT_FAILURE;
    }
  }

  std::cout << "<filter-end>" << std::endl;
  std::cout << "<filter-name>ImageFileWriter</filter-name>" << std::endl;
  std::cout << "</filter-end>";
  std::cout << std::flush;
  return EXIT_SUCCESS;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;
  (void)CLPProcessInformation;

  try
  {
    if (Type == "Char")
      return DoIt<signed char>(argc, argv);
    if (Type == "UnsignedChar")
      return DoIt<unsigned char>(argc, argv);
    if (Type == "Short")
      return DoIt<short>(argc, argv);
    if (Type == "UnsignedShort")
      return DoIt<unsigned short>(argc, argv);
    if (Type == "Int")
      return DoIt<int>(argc, argv);
    if (Type == "UnsignedInt")
      return DoIt<unsigned int>(argc, argv);
  }
  catch (itk::ExceptionObject& exception)
  {
    return tarnel_cli::ReportException(argv[0], exception);
  }
  catch (std::exception& exception)
  {
    return tarnel_cli::ReportException(argv[0], exception);
  }
  std::cout << "Unknown type to which to cast input volume: " << Type << std::endl;
  return EXIT_FAILURE;
}
