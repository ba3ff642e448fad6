/*
 * Writes a scalar volume as a DICOM series through a separately loaded module, whose entry is a
 * table of functions. Callers set the image, matrix, output folder and tags first, then call
 * Write(), which checks the volume and folder, scans the voxel range, picks a stored sample type
 * and, if needed, a rescale, settles the file prefix and hands everything to the module. Each
 * Write() starts by resetting the error text, warning text, file list and rescale, so those
 * members describe the latest call only.
 */
#include "vtkTarnelDICOMScalarVolumeWriter.h"

#include "tarnelDICOMSeriesWriting.h"

#include <DICOMSeriesWriter.h>
#include <tarnelLibraryLoader.h>

#include <dcmtk/dcmdata/dcuid.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkStringArray.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <sstream>
#include <sys/stat.h>

vtkStandardNewMacro(vtkTarnelDICOMScalarVolumeWriter);

namespace
{
using PixelType = tarnelDICOMSeriesWriting::PixelType;

/// The series writing module, loaded at the first call; null with the
/// reason in \a error when it cannot be loaded.
const tarnelDICOMSeriesWriting* seriesWriting(std::string& error)
{
  // The address of this very function tells the lookup which binary's folder to use. If no folder
  // is found, the bare library name is passed on without a path.
  const std::string folder = tarnel::FolderOfCodeAt(reinterpret_cast<void*>(&seriesWriting));
  const std::string path = (folder.empty() ? std::string() : folder + "/") + TARNEL_DICOM_SERIES_WRITING_LIBRARY;
  return static_cast<const tarnelDICOMSeriesWriting*>(
    tarnel::LibraryEntry(path, "tarnelDICOMSeriesWritingEntry", &error));
}

bool fileExists(const std::string& path)
{
  struct stat status;
  return ::stat(path.c_str(), &status) == 0;
}

std::string newUID()
{
  char uid[100];
  // A DICOM UID has at most 64 characters, so the 100-byte buffer holds it with its terminator.
  dcmGenerateUniqueIdentifier(uid, SITE_SERIES_UID_ROOT);
  return uid;
}

/// Smallest and largest finite values and whether all are integers.
template <typename TIn>
void valueRange(const TIn* values, std::size_t count, double& low, double& high, bool& integral)
{
  // The bounds start inverted, so the first finite value replaces both.
  low = std::numeric_limits<double>::max();
  high = std::numeric_limits<double>::lowest();
  integral = true;
  for (std::size_t i = 0; i < count; ++i)
  {
    // 64-bit integers beyond 2^53 may be rounded here. The type limits that Write() compares
    // against are far smaller, so its choice is not affected.
    const double value = static_cast<double>(values[i]);
    if (!std::isfinite(value))
    {
      // NaN and infinity have no integer form, so one of them rules out the integer types for a
      // floating-point volume. They are kept out of the range, which would otherwise give a
      // useless slope.
      integral = false;
      continue;
    }
    low = value < low ? value : low;
    high = value > high ? value : high;
    if (integral && value != std::floor(value))
    {
      integral = false;
    }
  }
  // The bounds are still inverted when no finite value was seen, and both then become 0.
  if (low > high)
  {
    low = high = 0;
  }
}

/// The series tool's parameters from the tags that were set: a patient sex
/// "[unknown]" when none is set, and the study, series and frame of
/// reference identifiers all three or none (those missing made anew).
tarnel_dicom::SeriesParameters SeriesParametersFromTags(const std::map<std::string, std::string>& tags)
{
  tarnel_dicom::SeriesParameters parameters;
  // Maps tag keywords to fields of the local parameters object, so the pointers may be used only
  // inside this function. Most keywords equal the field name, but ManufacturerModelName fills
  // Model. The folder, prefix, slope and intercept are absent because Write() sets them itself.
  const std::map<std::string, std::string*> textParameters = {
    { "PatientName", &parameters.PatientName },
    { "PatientID", &parameters.PatientID },
    { "PatientSex", &parameters.PatientSex },
    { "PatientBirthDate", &parameters.PatientBirthDate },
    { "PatientComments", &parameters.PatientComments },
    { "StudyInstanceUID", &parameters.StudyInstanceUID },
    { "StudyID", &parameters.StudyID },
    { "StudyDescription", &parameters.StudyDescription },
    { "StudyDate", &parameters.StudyDate },
    { "StudyTime", &parameters.StudyTime },
    { "StudyComments", &parameters.StudyComments },
    { "Modality", &parameters.Modality },
    { "Manufacturer", &parameters.Manufacturer },
    { "ManufacturerModelName", &parameters.Model },
    { "SeriesInstanceUID", &parameters.SeriesInstanceUID },
    { "SeriesNumber", &parameters.SeriesNumber },
    { "SeriesDescription", &parameters.SeriesDescription },
    { "SeriesDate", &parameters.SeriesDate },
    { "SeriesTime", &parameters.SeriesTime },
    { "ContentDate", &parameters.ContentDate },
    { "ContentTime", &parameters.ContentTime },
    { "FrameOfReferenceUID", &parameters.FrameOfReferenceUID },
    { "PatientPosition", &parameters.PatientPosition },
    { "RescaleType", &parameters.RescaleType },
    { "ImageType", &parameters.ImageType },
  };
  for (const auto& tag : tags)
  {
    // A tag whose keyword is not in the table is skipped without a message and does not reach the
    // series.
    auto it = textParameters.find(tag.first);
    if (it != textParameters.end())
    {
      *it->second = tag.second;
    }
  }
  if (parameters.PatientSex.empty())
  {
    parameters.PatientSex = "[unknown]";
  }
  // Identifiers: all three or none.
  if (!parameters.StudyInstanceUID.empty() || !parameters.SeriesInstanceUID.empty() ||
      !parameters.FrameOfReferenceUID.empty())
  {
    // With only StudyInstanceUID set, for example, that value is kept and new series and frame of
    // reference identifiers are made. With none set this loop is not reached and all three are
    // passed on empty.
    for (std::string* uid :
      { &parameters.StudyInstanceUID, &parameters.SeriesInstanceUID, &parameters.FrameOfReferenceUID })
    {
      if (uid->empty())
      {
        *uid = newUID();
      }
    }
  }
  return parameters;
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelDICOMScalarVolumeWriter::vtkTarnelDICOMScalarVolumeWriter()
{
  this->IJKToRASMatrix = vtkMatrix4x4::New();
  this->WrittenFiles = vtkStringArray::New();
  this->SetFilePrefix("IMG");
}

vtkTarnelDICOMScalarVolumeWriter::~vtkTarnelDICOMScalarVolumeWriter()
{
  // Passing null releases the reference this writer holds on the image.
  this->SetImageData(nullptr);
  this->IJKToRASMatrix->Delete();
  this->WrittenFiles->Delete();
  this->SetOutputDirectory(nullptr);
  this->SetFilePrefix(nullptr);
}

void vtkTarnelDICOMScalarVolumeWriter::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "OutputDirectory: " << (this->OutputDirectory ? this->OutputDirectory : "(none)") << "\n";
  os << indent << "FilePrefix: " << (this->FilePrefix ? this->FilePrefix : "(none)") << "\n";
  for (const auto& tag : this->Tags)
  {
    os << indent << "  " << tag.first << ": " << tag.second << "\n";
  }
}

void vtkTarnelDICOMScalarVolumeWriter::SetImageData(vtkImageData* imageData)
{
  // Keeps a reference to the image, not a copy, so voxels changed before Write() are written as
  // changed.
  vtkSetObjectBodyMacro(ImageData, vtkImageData, imageData);
}

vtkImageData* vtkTarnelDICOMScalarVolumeWriter::GetImageData()
{
  return this->ImageData;
}

void vtkTarnelDICOMScalarVolumeWriter::SetIJKToRASMatrix(vtkMatrix4x4* matrix)
{
  // The values are copied, so later changes to the caller's matrix have no effect here. Null means
  // identity.
  if (matrix)
  {
    this->IJKToRASMatrix->DeepCopy(matrix);
  }
  else
  {
    this->IJKToRASMatrix->Identity();
  }
  this->Modified();
}

void vtkTarnelDICOMScalarVolumeWriter::SetTag(std::string keyword, std::string value)
{
  // Setting a keyword again replaces its earlier value.
  this->Tags[keyword] = value;
}

const char* vtkTarnelDICOMScalarVolumeWriter::GetTag(std::string keyword)
{
  auto it = this->Tags.find(keyword);
  // The pointer refers to the string held in the map, so it must not be used after that tag is set
  // again or the writer is deleted. An unset tag gives an empty string, just as a tag set to empty
  // does.
  return it == this->Tags.end() ? "" : it->second.c_str();
}

vtkStringArray* vtkTarnelDICOMScalarVolumeWriter::GetWrittenFiles()
{
  return this->WrittenFiles;
}

//----------------------------------------------------------------------------
bool vtkTarnelDICOMScalarVolumeWriter::Write()
{
  this->ErrorText.clear();
  this->WarningText.clear();
  this->WrittenFiles->Reset();
  this->RescaleSlope = 1.0;
  this->RescaleIntercept = 0.0;
  auto fail = [this](const std::string& reason) {
    this->ErrorText = reason;
    vtkErrorMacro(<< "Write: " << reason);
    return false;
  };

  vtkImageData* imageData = this->ImageData;
  int dimensions[3] = { 0, 0, 0 };
  if (imageData)
  {
    imageData->GetDimensions(dimensions);
  }
  // The null test comes first because the later terms dereference the image. The dimensions stay 0
  // without one.
  if (!imageData || !imageData->GetPointData()->GetScalars() || dimensions[0] < 1 || dimensions[1] < 1 ||
      dimensions[2] < 1)
  {
    return fail("no volume to write");
  }
  if (imageData->GetNumberOfScalarComponents() != 1)
  {
    return fail("the volume has " + std::to_string(imageData->GetNumberOfScalarComponents()) +
                " components per voxel; only scalar volumes are written as DICOM images");
  }
  // Rows and Columns are unsigned 16-bit attributes in DICOM. The number of slices is not bound by
  // this, as each slice is an image of its own.
  if (dimensions[0] > 65535 || dimensions[1] > 65535)
  {
    return fail("a DICOM image holds at most 65535 rows and columns");
  }
  struct stat status;
  if (!this->OutputDirectory || ::stat(this->OutputDirectory, &status) != 0 || !S_ISDIR(status.st_mode))
  {
    return fail(std::string("the output folder ") + (this->OutputDirectory ? this->OutputDirectory : "(none)") +
                " is not a folder");
  }

  // The series tool's parameters, from the tags that were set.
  tarnel_dicom::SeriesParameters parameters = SeriesParametersFromTags(this->Tags);
  parameters.DicomDirectory = this->OutputDirectory;

  // The stored type and rescale.
  const std::size_t count = std::size_t(dimensions[0]) * dimensions[1] * dimensions[2];
  double low = 0;
  double high = 0;
  bool integral = true;
  // The macro expands to one case per VTK numeric type and calls the matching valueRange
  // instantiation. The default is reached by types it does not list, such as bit arrays.
  switch (imageData->GetScalarType())
  {
    vtkTemplateMacro(valueRange(static_cast<const VTK_TT*>(imageData->GetScalarPointer()), count, low, high, integral));
    default: return fail("the volume's voxel type cannot be written");
  }
  PixelType type = PixelType::Short;
  // 8-bit and 16-bit volumes keep their own type whatever their range. Only wider types are chosen
  // by the values found above.
  switch (imageData->GetScalarType())
  {
    case VTK_CHAR:
    case VTK_SIGNED_CHAR: type = PixelType::Char; break;
    case VTK_UNSIGNED_CHAR: type = PixelType::UnsignedChar; break;
    case VTK_SHORT: type = PixelType::Short; break;
    case VTK_UNSIGNED_SHORT: type = PixelType::UnsignedShort; break;
    default:
      // Wider types: 16-bit samples when the values are integers that fit
      // them (as the CT and MR images want, and as a 16-bit series loaded
      // with its intercept gives), exact 32-bit integers when they fit those,
      // else 16-bit stored values with a rescale.
      if (integral && low >= 0 && high <= 65535 && (imageData->GetScalarTypeMin() >= 0 || high > 32767))
      {
        type = PixelType::UnsignedShort;
      }
      else if (integral && low >= -32768 && high <= 32767)
      {
        type = PixelType::Short;
      }
      else if (imageData->GetScalarType() == VTK_UNSIGNED_INT)
      {
        // No test of integral is needed, since unsigned int voxels are whole numbers and all fit
        // this type.
        type = PixelType::UnsignedInt;
      }
      else if (integral && low >= std::numeric_limits<int>::lowest() && high <= std::numeric_limits<int>::max())
      {
        // A float volume holding whole numbers from -5 to 70000 ends here and keeps its values
        // without a rescale.
        type = PixelType::Int;
      }
      else
      {
        type = PixelType::Short;
        // The range is spread over all 65536 stored values: -32768 maps to low and 32767 to high.
        // For 0 to 6553.5 the slope is 0.1 and the intercept 3276.8, so 32767 gives 3276.7 +
        // 3276.8 = 6553.5. A constant volume takes slope 1 to avoid a zero slope, and its voxels
        // are stored as -32768.
        const double slope = high > low ? (high - low) / 65535.0 : 1.0;
        this->RescaleSlope = slope;
        this->RescaleIntercept = low + 32768.0 * slope;
        parameters.RescaleSlope = this->RescaleSlope;
        parameters.RescaleIntercept = this->RescaleIntercept;
      }
      break;
  }

  // A prefix whose files are in the folder already becomes another one.
  const std::string prefix = this->FilePrefix && *this->FilePrefix ? this->FilePrefix : "IMG";
  parameters.DicomPrefix = prefix;
  std::string loading;
  // Loaded only after the volume and folder have passed their checks, so those refusals do not
  // depend on the module being available.
  const tarnelDICOMSeriesWriting* writing = seriesWriting(loading);
  if (!writing)
  {
    return fail("the DICOM series writer cannot be loaded: " + loading);
  }
  // Checked before the prefix search and the write, so refused parameters end the call before the
  // module is asked to write.
  const std::string refusal = writing->CheckParameters(parameters, 2);
  if (!refusal.empty())
  {
    return fail(refusal);
  }
  if (this->UniqueFilePrefix)
  {
    // The prefix as given is tried first, and numbering starts at 2: IMG, then IMG2_, then IMG3_.
    // One existing file among the names for this slice count is enough to move on, so a series is
    // not mixed with files of an earlier one.
    for (int attempt = 2; attempt < 100000; ++attempt)
    {
      bool taken = false;
      for (const std::string& name : writing->SeriesFileNames(parameters, static_cast<unsigned int>(dimensions[2])))
      {
        taken = taken || fileExists(name);
      }
      if (!taken)
      {
        break;
      }
      parameters.DicomPrefix = prefix + std::to_string(attempt) + "_";
    }
  }

  std::ostringstream messages;
  std::string failure;
  // Zero means success. The messages stream becomes the warning text only in that case, while the
  // failure string supplies the error text otherwise.
  const int result = writing->Write(type, imageData, this->IJKToRASMatrix, parameters, messages, failure);
  if (result != 0)
  {
    // The series writer left no file of the series in the folder.
    return fail(failure.empty() ? std::string("the series could not be written") : failure);
  }
  this->WarningText = messages.str();
  // The names are asked for again with the same parameters, so they carry the prefix the search
  // settled on.
  for (const std::string& name : writing->SeriesFileNames(parameters, static_cast<unsigned int>(dimensions[2])))
  {
    this->WrittenFiles->InsertNextValue(name);
  }
  return true;
}

void vtkTarnelDICOMScalarVolumeWriter::SetSliceWriteFaultForTesting(int slice)
{
  std::string error;
  const tarnelDICOMSeriesWriting* writing = seriesWriting(error);
  if (!writing)
  {
    vtkGenericWarningMacro(<< "SetSliceWriteFaultForTesting: " << error);
    return;
  }
  // Zero and negative slices are passed as 0, because a plain conversion would turn -1 into a huge
  // unsigned number. ENOSPC is the system's error code for a full device.
  writing->SetSliceWriteFaultForTesting(slice > 0 ? static_cast<unsigned int>(slice) : 0u, ENOSPC);
}
