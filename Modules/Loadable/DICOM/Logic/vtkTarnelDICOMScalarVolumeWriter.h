#ifndef vtkTarnelDICOMScalarVolumeWriter_h
#define vtkTarnelDICOMScalarVolumeWriter_h

#include "vtkTarnelDICOMLibModuleLogicExport.h"

#include <vtkObject.h>

#include <map>
#include <string>

class vtkImageData;
class vtkMatrix4x4;
class vtkStringArray;

/// \brief Writes a scalar volume as a series of single-frame DICOM files,
/// through the same series writer as the DICOM series tool.
///
/// The volume is an image (its origin and spacing are ignored) and an
/// index-to-RAS matrix. The DICOM attributes come from tags set by keyword:
/// PatientName, PatientID, PatientSex, PatientBirthDate, PatientComments,
/// StudyInstanceUID, StudyID, StudyDescription, StudyDate, StudyTime,
/// StudyComments, Modality, Manufacturer, ManufacturerModelName,
/// SeriesInstanceUID, SeriesNumber, SeriesDescription, SeriesDate,
/// SeriesTime, ContentDate, ContentTime, FrameOfReferenceUID,
/// PatientPosition, RescaleType, ImageType. Tags not set keep the series
/// tool's defaults. A study UID given without series and frame of reference
/// UIDs gets new ones; without any UID the files get new ones.
///
/// Integer voxels of 8 and 16 bits are written in their own type; wider
/// ones, and floating point voxels that are all integers, in the smallest
/// type that holds them, 16 bits when they fit; other floating point voxels
/// are written as 16-bit values with a rescale slope and intercept that map
/// the volume's range onto them.
class VTKTARNELDICOMLIBMODULELOGIC_EXPORT vtkTarnelDICOMScalarVolumeWriter : public vtkObject
{
public:
  static vtkTarnelDICOMScalarVolumeWriter* New();
  vtkTypeMacro(vtkTarnelDICOMScalarVolumeWriter, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The voxels (one component).
  void SetImageData(vtkImageData* imageData);
  vtkImageData* GetImageData();
  /// Index to RAS of the voxels (copied).
  void SetIJKToRASMatrix(vtkMatrix4x4* matrix);

  void SetTag(std::string keyword, std::string value);
  const char* GetTag(std::string keyword);

  /// The folder the files go to; it must exist.
  vtkSetStringMacro(OutputDirectory);
  vtkGetStringMacro(OutputDirectory);
  /// The start of the file names ("IMG"). Unless UniqueFilePrefix is off,
  /// a prefix whose files would replace files already in the folder is
  /// changed to "IMG2_", "IMG3_", ... so that no earlier export is lost.
  vtkSetStringMacro(FilePrefix);
  vtkGetStringMacro(FilePrefix);
  vtkSetMacro(UniqueFilePrefix, bool);
  vtkGetMacro(UniqueFilePrefix, bool);
  vtkBooleanMacro(UniqueFilePrefix, bool);

  /// Writes the series. Returns whether every file was written; the reason
  /// of a failure (a full disk: "No space left on device") is in
  /// GetErrorText(), and no file of the series is then left in the folder.
  bool Write();

  /// For tests: the file of slice \a slice (counted from 1) of every
  /// series written from now on fails half-way as on a full disk; 0 turns
  /// the fault off.
  static void SetSliceWriteFaultForTesting(int slice);

  /// The files of the last successful write, in slice order.
  vtkStringArray* GetWrittenFiles();
  const char* GetErrorText() { return this->ErrorText.c_str(); }
  /// What the series writer reported besides errors (values that do not fit
  /// their value representation, for example).
  const char* GetWarningText() { return this->WarningText.c_str(); }
  /// The rescale of the last write (identity when none was needed).
  vtkGetMacro(RescaleSlope, double);
  vtkGetMacro(RescaleIntercept, double);

protected:
  vtkTarnelDICOMScalarVolumeWriter();
  ~vtkTarnelDICOMScalarVolumeWriter() override;

  vtkImageData* ImageData = nullptr;
  vtkMatrix4x4* IJKToRASMatrix = nullptr;
  std::map<std::string, std::string> Tags;
  char* OutputDirectory = nullptr;
  char* FilePrefix = nullptr;
  bool UniqueFilePrefix = true;
  vtkStringArray* WrittenFiles = nullptr;
  std::string ErrorText;
  std::string WarningText;
  double RescaleSlope = 1.0;
  double RescaleIntercept = 0.0;

private:
  vtkTarnelDICOMScalarVolumeWriter(const vtkTarnelDICOMScalarVolumeWriter&) = delete;
  void operator=(const vtkTarnelDICOMScalarVolumeWriter&) = delete;
};

#endif
