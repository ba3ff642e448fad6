#ifndef vtkTarnelDICOMScalarVolumeReader_h
#define vtkTarnelDICOMScalarVolumeReader_h

#include "vtkTarnelDICOMLibModuleLogicExport.h"

#include <vtkImageAlgorithm.h>

#include <string>

class vtkCollection;
class vtkMatrix4x4;
class vtkStringArray;

/// \brief Reads a series of single-frame DICOM images of one geometry as a
/// scalar volume, and tells which files of a list make such series.
///
/// The pixel data may be in any transfer syntax the DICOM toolkit decodes
/// with its own codecs (uncompressed, deflated, RLE, JPEG, JPEG-LS) and with
/// the application's JPEG 2000 codec; the reader registers them all. The
/// stored values are mapped through each file's rescale (slope and
/// intercept): the output keeps an integer type when the rescale keeps
/// integers, and becomes float otherwise.
///
/// The output image has origin 0 and spacing 1; its geometry in patient
/// coordinates (RAS) is GetIJKToRASMatrix(): columns along the rows of the
/// images, rows along their columns, slices sorted by position along the
/// normal of the images.
///
/// A read that cannot deliver every voxel fails: a file that does not read,
/// decode or hold the pixels its header announces, or that differs in
/// geometry or sample format from the others, makes the output empty with
/// the reason in GetErrorText().
class VTKTARNELDICOMLIBMODULELOGIC_EXPORT vtkTarnelDICOMScalarVolumeReader : public vtkImageAlgorithm
{
public:
  static vtkTarnelDICOMScalarVolumeReader* New();
  vtkTypeMacro(vtkTarnelDICOMScalarVolumeReader, vtkImageAlgorithm);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The files of the series, in any order.
  virtual void SetFileNames(vtkStringArray* fileNames);
  vtkGetObjectMacro(FileNames, vtkStringArray);

  /// Index-to-RAS matrix of the last read (identity before it).
  vtkMatrix4x4* GetIJKToRASMatrix();
  /// The files in slice order, as the last read used them.
  vtkStringArray* GetSortedFileNames();

  /// Why the last read failed; empty after a successful one.
  const char* GetErrorText() { return this->ErrorText.c_str(); }
  /// What the last read or examination found worth telling (uneven slice
  /// spacing, missing positions); empty when nothing.
  const char* GetWarningText() { return this->WarningText.c_str(); }

  /// Window centre and width of the first file (0 width when it has none).
  vtkGetMacro(WindowCenter, double);
  vtkGetMacro(WindowWidth, double);
  /// Whether the first file's images are MONOCHROME1 (their lowest value is
  /// to be shown white, as radiographs often are): the volume is shown with
  /// its grey inverted. The voxels are the stored values all the same.
  vtkGetMacro(InvertedGrey, bool);

  /// The series of scalar images among \a files: every group of
  /// single-frame, single-sample images of one series and one geometry
  /// whose pixel data can be decoded becomes a vtkTarnelDICOMLoadable
  /// (files in slice order) appended to \a loadables. Files of other kinds
  /// are left out. Returns the number of loadables added.
  static int ExamineFiles(vtkStringArray* files, vtkCollection* loadables);

  /// Registers the DICOM toolkit's decoders and the JPEG 2000 decoders
  /// (once per process).
  static void RegisterCodecs();

protected:
  vtkTarnelDICOMScalarVolumeReader();
  ~vtkTarnelDICOMScalarVolumeReader() override;

  int RequestInformation(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

  vtkStringArray* FileNames = nullptr;
  vtkStringArray* SortedFileNames = nullptr;
  vtkMatrix4x4* IJKToRASMatrix = nullptr;
  std::string ErrorText;
  std::string WarningText;
  double WindowCenter = 0.0;
  double WindowWidth = 0.0;
  bool InvertedGrey = false;

private:
  vtkTarnelDICOMScalarVolumeReader(const vtkTarnelDICOMScalarVolumeReader&) = delete;
  void operator=(const vtkTarnelDICOMScalarVolumeReader&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
