#include "DICOMSeriesWriter_p.h"

#include <tarnelFileReplacement.h>
#include <tarnelProcessLeftovers.h>

#include <itkMacro.h>
#include <itkMetaDataObject.h>

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcelem.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcvr.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tarnel_dicom
{
namespace
{
/// The slice whose file write fails, for tests (0: none), and the error.
std::atomic<unsigned int> FaultSlice{ 0 };
std::atomic<int> FaultErrno{ ENOSPC };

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

/// A file name part is a plain name: no path separator and no NUL, so that
/// the file it names lies in the chosen folder.
bool IsPlainFileNamePart(const std::string& part)
{
  return part.find('/') == std::string::npos && part.find('\0') == std::string::npos;
}

/// "(gggg,eeee)" of a dictionary key "gggg|eeee".
std::string TagText(const std::string& key)
{
  std::string text = "(" + key + ")";
  const std::size_t bar = text.find('|');
  if (bar != std::string::npos)
  {
    text[bar] = ',';
  }
  return text;
}

/// Reports a value that does not fit the value representation of its
/// attribute (its length, its characters or its form, as the DICOM
/// dictionary gives them). The value is written as given all the same.
void ReportValueThatDoesNotFit(const std::string& key, const std::string& value, std::ostream& err)
{
  unsigned int group = 0;
  unsigned int element = 0;
  if (value.empty() || std::sscanf(key.c_str(), "%4x|%4x", &group, &element) != 2)
  {
    return;
  }
  DcmTag tag(static_cast<Uint16>(group), static_cast<Uint16>(element));
  // The element is checked inside a dataset of the series' character set,
  // so that names and texts may hold any UTF-8 character.
  DcmDataset dataset;
  dataset.putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 192");
  DcmElement* attribute = DcmItem::newDicomElement(tag);
  if (!attribute)
  {
    return;
  }
  if (dataset.insert(attribute, true).bad())
  {
    delete attribute;
    return;
  }
  OFCondition status = attribute->putString(value.c_str(), static_cast<Uint32>(value.size()));
  if (status.good())
  {
    status = attribute->checkValue("1-n", OFFalse);
  }
  std::string reason = status.bad() ? std::string(status.text()) : std::string();
  if (reason.empty())
  {
    // The dictionary's length limit, in characters, of each value.
    const Uint32 limit = DcmVR(tag.getEVR()).getMaxValueLength();
    std::size_t characters = 0;
    for (std::size_t i = 0; i <= value.size() && reason.empty(); ++i)
    {
      if (i == value.size() || value[i] == '\\')
      {
        if (characters > limit)
        {
          reason = "a value longer than " + std::to_string(limit) + " characters";
        }
        characters = 0;
      }
      else if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80)
      {
        ++characters;
      }
    }
  }
  if (reason.empty())
  {
    return;
  }
  const std::size_t shown = 40;
  const std::string excerpt =
    value.size() > shown ? value.substr(0, shown) + "... (" + std::to_string(value.size()) + " characters)" : value;
  err << "Warning: the value \"" << excerpt << "\" of " << tag.getTagName() << " " << TagText(key)
      << " does not fit its value representation " << tag.getVRName() << " (" << reason << "); it is written as given."
      << std::endl;
}
} // namespace

//-----------------------------------------------------------------------------
void SetSliceWriteFaultForTesting(unsigned int slice, int errorNumber)
{
  FaultErrno = errorNumber;
  FaultSlice = slice;
}

bool HasRescale(const SeriesParameters& parameters)
{
  return std::abs(parameters.RescaleIntercept) > RescaleEpsilon ||
         std::abs(parameters.RescaleSlope - 1.0) > RescaleEpsilon;
}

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

std::string CheckParameters(const SeriesParameters& parameters, std::size_t sampleBytes)
{
  detail::NumberFormat format;
  if (!detail::ParseNumberFormat(parameters.DicomNumberFormat, format))
  {
    return "Invalid DICOM file number format \"" + parameters.DicomNumberFormat +
           "\": it may hold text, %% and one integer conversion such as %04d (d, i, u, o, x or X), and nothing else.";
  }
  if (!IsPlainFileNamePart(parameters.DicomPrefix) || !IsPlainFileNamePart(format.Text))
  {
    return "Invalid DICOM file name prefix \"" + parameters.DicomPrefix + "\" or number format \"" +
           parameters.DicomNumberFormat +
           "\": the files are written into the DICOM directory, so neither may hold a \"/\".";
  }
  // The JPEG lossless coding of the image IO takes 8 and 16-bit samples.
  if (parameters.UseCompression && sampleBytes > 2)
  {
    return "Compression is available for the output types UnsignedChar, Char, Short and UnsignedShort; write "
           "32-bit data without --useCompression.";
  }
  return std::string();
}

std::vector<std::string> SeriesFileNames(const SeriesParameters& parameters, unsigned int sliceCount)
{
  std::vector<std::string> names;
  detail::NumberFormat format;
  if (!detail::ParseNumberFormat(parameters.DicomNumberFormat, format))
  {
    return names;
  }
  for (unsigned int k = 0; k < sliceCount; ++k)
  {
    names.push_back(detail::SliceFileName(parameters, format, k + 1));
  }
  return names;
}

namespace detail
{
//-----------------------------------------------------------------------------
bool ParseNumberFormat(const std::string& given, NumberFormat& parsed)
{
  const std::string format = (!given.empty() && given[0] != '%') ? "%" + given : given;
  parsed.Text = format;
  parsed.Conversion = '\0';
  int conversions = 0;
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
    parsed.Conversion = format[i];
    ++conversions;
  }
  return conversions <= 1;
}

std::string FormatNumber(const NumberFormat& format, unsigned int number)
{
  char buffer[1024];
  if (format.Text.empty())
  {
    return std::string();
  }
  // The format holds one conversion at most, checked above; the argument
  // has the type that conversion reads.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  if (format.Conversion == 'd' || format.Conversion == 'i')
  {
    std::snprintf(buffer, sizeof(buffer), format.Text.c_str(), static_cast<int>(number));
  }
  else
  {
    std::snprintf(buffer, sizeof(buffer), format.Text.c_str(), number);
  }
#pragma GCC diagnostic pop
  return buffer;
}

std::string SliceFileName(const SeriesParameters& parameters, const NumberFormat& format, unsigned int number)
{
  return parameters.DicomDirectory + "/" + parameters.DicomPrefix + FormatNumber(format, number) + ".dcm";
}

std::string NumberText(double value)
{
  std::ostringstream text;
  text << value;
  return text.str();
}

double EffectiveSlope(const SeriesParameters& parameters)
{
  return std::abs(parameters.RescaleSlope) < RescaleEpsilon ? 1.0 : parameters.RescaleSlope;
}

//-----------------------------------------------------------------------------
bool AdmitsEightBitSamples(const std::string& modality)
{
  // Secondary capture, nuclear medicine and ultrasound images take 8 or 16
  // bits; the classes PutSeriesAttributes gives the others do not take 8.
  return modality == "SC" || modality == "NM" || modality == "US";
}

//-----------------------------------------------------------------------------
bool PutSeriesAttributes(const SeriesParameters& parameters, itk::MetaDataDictionary& dictionary, bool& keepUIDs,
  std::ostream& err)
{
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

  // SOP class, image type and default rescale type by modality.
  const std::string& modality = parameters.Modality;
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
      err << "Unknown modality: " << modality << ". Using CT Image Storage SOP class UID." << std::endl;
    }
  }

  auto put = [&dictionary, &err](const char* key, const std::string& value) {
    ReportValueThatDoesNotFit(key, value, err);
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

  std::string sex = parameters.PatientSex;
  if (sex == "[unknown]")
  {
    sex.clear();
  }
  else if (sex != "" && sex != "F" && sex != "M" && sex != "O")
  {
    err << "Invalid patientSex: " << parameters.PatientSex << ". Setting the attribute to empty instead." << std::endl;
    sex.clear();
  }

  put("0008|0005", "ISO_IR 192");
  // What the image IO writes for one-sample pixels anyway; given here, it
  // does not warn on every slice that it had to choose it.
  put("0028|0004", "MONOCHROME2");
  put("0008|0016", sopClassUID);
  put("0008|0008", parameters.ImageType.empty() ? imageType : parameters.ImageType);
  put("0028|1054", parameters.RescaleType.empty() ? defaultRescaleType : parameters.RescaleType);
  put("0010|0010", parameters.PatientName);
  put("0010|0020", parameters.PatientID == "[random]" ? RandomLetters(generator, 6) : parameters.PatientID);
  put("0010|0040", sex);
  putIfNotEmpty("0010|4000", parameters.PatientComments);
  put("0010|0030", parameters.PatientBirthDate);
  put("0020|0010", parameters.StudyID == "[random]" ? RandomLetters(generator, 4) : parameters.StudyID);
  put("0008|0050", "");
  put("0008|0020", dateOf(parameters.StudyDate));
  put("0008|0030", timeOf(parameters.StudyTime));
  put("0008|0090", "");
  putIfNotEmpty("0032|4000", parameters.StudyComments);
  putIfNotEmpty("0008|1030", parameters.StudyDescription);
  putIfNotEmpty("0008|0070", parameters.Manufacturer);
  putIfNotEmpty("0008|1090", parameters.Model);
  put("0018|5100", parameters.PatientPosition);
  put("0020|1040", "");
  put("0008|0060", modality);
  put("0020|0011", parameters.SeriesNumber);
  putIfNotEmpty("0008|103e", parameters.SeriesDescription);
  putIfNotEmpty("0008|0021", dateOf(parameters.SeriesDate));
  putIfNotEmpty("0008|0031", timeOf(parameters.SeriesTime));
  putIfNotEmpty("0008|0023", dateOf(parameters.ContentDate));
  putIfNotEmpty("0008|0033", timeOf(parameters.ContentTime));

  const std::string* uids[] = { &parameters.StudyInstanceUID, &parameters.SeriesInstanceUID,
    &parameters.FrameOfReferenceUID };
  int givenUIDs = 0;
  for (const std::string* uid : uids)
  {
    givenUIDs += uid->empty() ? 0 : 1;
  }
  keepUIDs = false;
  if (givenUIDs == 3)
  {
    for (const std::string* uid : uids)
    {
      if (!IsValidUID(*uid))
      {
        err << "Invalid UID \"" << *uid
            << "\": a UID holds 1 to 64 digits and dots, in components without leading zeros." << std::endl;
        return false;
      }
    }
    keepUIDs = true;
    put("0020|000d", parameters.StudyInstanceUID);
    put("0020|000e", parameters.SeriesInstanceUID);
    put("0020|0052", parameters.FrameOfReferenceUID);
  }
  else if (givenUIDs != 0)
  {
    err << "If any of UIDs (studyInstanceUID, seriesInstanceUID, and frameOfReferenceUID)"
        << " are specified then all of them must be specified." << std::endl;
    return false;
  }
  return true;
}

//-----------------------------------------------------------------------------
void RecordRescale(const std::string& fileName, double intercept, double slope)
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
    Fail(std::string("the rescale could not be recorded in the slice's file (") + status.text() + ")");
  }
}

void Fail(const std::string& reason)
{
  throw itk::ExceptionObject(__FILE__, __LINE__, reason, ITK_LOCATION);
}

namespace
{
std::string NameOf(const std::string& path)
{
  const std::string::size_type slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// Removes a series' folder with the files in it (it holds files only).
void RemoveStagingFolder(const std::string& path)
{
  if (DIR* folder = ::opendir(path.c_str()))
  {
    while (const dirent* entry = ::readdir(folder))
    {
      const std::string name = entry->d_name;
      if (name != "." && name != "..")
      {
        ::unlink((path + "/" + name).c_str());
      }
    }
    ::closedir(folder);
  }
  ::rmdir(path.c_str());
}

/// The folder of this process's series in a DICOM directory is
/// "<directory>/<prefix><process mark>"; each series goes into a folder of
/// its own inside it. A run killed while it wrote leaves it behind, and the
/// next run there removes it once that process is known to have ended.
const char* const StagingPrefix = ".DICOMSeriesWrite-";
} // namespace

SeriesStaging::~SeriesStaging()
{
  if (this->Memory >= 0)
  {
    ::close(this->Memory);
  }
  if (!this->Folder.empty())
  {
    // The folder holds only what this run put there; the process's folder
    // goes with its last series.
    RemoveStagingFolder(this->Folder);
    ::rmdir(this->Folder.substr(0, this->Folder.find_last_of('/')).c_str());
  }
}

std::string SeriesStaging::SlicePath(const std::string& fileName, std::size_t bytes)
{
  if (this->Folder.empty())
  {
    const std::string::size_type slash = fileName.find_last_of('/');
    const std::string directory = slash == std::string::npos ? std::string(".") : fileName.substr(0, slash);
    tarnel::RemoveLeftoversOfEndedProcesses(directory, StagingPrefix);
    std::string error;
    const std::string processFolder = tarnel::ProcessFolder(directory, StagingPrefix, &error);
    std::string series = processFolder + "/series-XXXXXX";
    if (processFolder.empty() || !::mkdtemp(&series[0]))
    {
      const int reason = errno;
      if (!processFolder.empty())
      {
        ::rmdir(processFolder.c_str());
      }
      errno = reason;
      Fail("cannot write " + fileName + ": " + (processFolder.empty() ? error : std::string(std::strerror(errno))));
    }
    this->Folder = series;
    this->Memory = ::memfd_create("tarnel-dicom-slice", MFD_CLOEXEC);
    this->InMemory =
      this->Memory >= 0 && ::access(("/proc/self/fd/" + std::to_string(this->Memory)).c_str(), W_OK) == 0;
  }
  if (this->InMemory)
  {
    return "/proc/self/fd/" + std::to_string(this->Memory);
  }
  // Without memory files the image IO writes into the folder itself, once
  // the slice is known to fit with room to spare.
  struct statvfs disk;
  if (::statvfs(this->Folder.c_str(), &disk) == 0 &&
      static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize) <
        2.0 * static_cast<double>(bytes) + 65536.0)
  {
    Fail("cannot write " + fileName + ": " + std::strerror(ENOSPC));
  }
  return this->Folder + "/.slice";
}

void SeriesStaging::Keep(const std::string& fileName, unsigned int number)
{
  const std::string staged = this->Folder + "/" + NameOf(fileName);
  if (!this->InMemory)
  {
    if (std::rename((this->Folder + "/.slice").c_str(), staged.c_str()) != 0)
    {
      Fail("cannot write " + fileName + ": " + std::strerror(errno));
    }
    this->Files.push_back({ staged, fileName });
    return;
  }
  const int target = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (target < 0)
  {
    Fail("cannot write " + fileName + ": " + std::strerror(errno));
  }
  struct stat state;
  bool written = ::fstat(this->Memory, &state) == 0;
  const std::size_t size = written ? static_cast<std::size_t>(state.st_size) : 0;
  // A slice the fault for tests is set on stops half-way, as a full disk would.
  const std::size_t limit = number == FaultSlice.load() ? size / 2 : size;
  std::vector<char> buffer(std::min<std::size_t>(std::max<std::size_t>(limit, 1), 1 << 20));
  for (std::size_t done = 0; written && done < limit;)
  {
    const ssize_t count =
      ::pread(this->Memory, buffer.data(), std::min(buffer.size(), limit - done), static_cast<off_t>(done));
    if (count < 0 && errno == EINTR)
    {
      continue;
    }
    if (count <= 0)
    {
      errno = count == 0 ? EIO : errno;
      written = false;
      break;
    }
    int error = 0;
    written = tarnel::WriteAll(target, buffer.data(), static_cast<std::size_t>(count), error);
    errno = error;
    done += static_cast<std::size_t>(count);
  }
  if (written && limit < size)
  {
    errno = FaultErrno.load();
    written = false;
  }
  const int saved = errno;
  if (::close(target) != 0 && written)
  {
    written = false;
  }
  else
  {
    errno = saved;
  }
  if (!written)
  {
    const int reason = errno;
    ::unlink(staged.c_str());
    Fail("cannot write " + fileName + ": " + std::strerror(reason));
  }
  this->Files.push_back({ staged, fileName });
}

void SeriesStaging::Commit()
{
  // A file of the series' name that is there already is kept beside it
  // until every file is in place, so that a failed move can give it back.
  std::vector<std::string> kept(this->Files.size());
  for (std::size_t i = 0; i < this->Files.size(); ++i)
  {
    struct stat state;
    const std::string backup = this->Folder + "/.replaced." + NameOf(this->Files[i].Target);
    if (::lstat(this->Files[i].Target.c_str(), &state) == 0 && S_ISREG(state.st_mode) &&
        ::link(this->Files[i].Target.c_str(), backup.c_str()) == 0)
    {
      kept[i] = backup;
    }
  }
  for (std::size_t i = 0; i < this->Files.size(); ++i)
  {
    std::string error;
    if (tarnel::ReplaceFile(this->Files[i].Staged, this->Files[i].Target, &error))
    {
      continue;
    }
    for (std::size_t j = 0; j < i; ++j)
    {
      if (kept[j].empty() || std::rename(kept[j].c_str(), this->Files[j].Target.c_str()) != 0)
      {
        ::unlink(this->Files[j].Target.c_str());
      }
    }
    Fail(error);
  }
  this->Files.clear();
}
} // namespace detail
} // namespace tarnel_dicom
