#ifndef vtkToolkitBridgeImageWriter_h
#define vtkToolkitBridgeImageWriter_h

#include "vtkToolkitBridgeExport.h"

#include <vtkSmartPointer.h>
#include <vtkWriter.h>

#include <string>

class vtkImageData;
class vtkMatrix4x4;

/// Writes vtkImageData with ITK's image IO in the format the file name's
/// extension selects: NRRD (.nrrd, .nhdr), NIfTI (.nii, .nii.gz), MetaImage
/// (.mha, .mhd), and the other formats ITK writes (.vtk, .png, .tif, ...).
///
/// The geometry comes from SetIJKToRASMatrix() (or SetRasToIJKMatrix()),
/// converted to ITK's LPS space: spacing = column lengths, direction = unit
/// columns. Without a matrix the image's own spacing and origin are used
/// (axis-aligned in RAS). A multi-component image is written as vector pixels.
///
/// Single-file formats are written under a temporary name and renamed at the
/// end, so a failed write leaves an existing file as it was.
///
/// The written header is read back before the files go into place: a format
/// that keeps fewer values per voxel or another size fails the write, one
/// that keeps no orientation (VTK, GIPL, MRC files; NIfTI for a sheared
/// image) is written and told in GetWarningString(). A data file of the
/// format's own name that another header of the folder names is not replaced.
class VTKTOOLKITBRIDGE_EXPORT vtkToolkitBridgeImageWriter : public vtkWriter
{
public:
  static vtkToolkitBridgeImageWriter* New();
  vtkTypeMacro(vtkToolkitBridgeImageWriter, vtkWriter);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkSetStringMacro(FileName);
  vtkGetStringMacro(FileName);

  vtkImageData* GetInput();

  /// Compress when the format can (default off).
  vtkSetMacro(UseCompression, bool);
  vtkGetMacro(UseCompression, bool);
  vtkBooleanMacro(UseCompression, bool);

  void SetIJKToRASMatrix(vtkMatrix4x4* matrix);
  void SetRasToIJKMatrix(vtkMatrix4x4* matrix);
  vtkMatrix4x4* GetIJKToRASMatrix();

  /// 1 when an ITK image IO can write a file of this name.
  virtual int CanWriteFile(const char* fileName);

  /// Text of the last failure, empty after a successful write.
  const char* GetErrorString() { return this->ErrorString.c_str(); }
  /// After a successful write, what the written file does not keep of the
  /// image's geometry (formats without orientation, such as VTK, GIPL and
  /// MRC files); empty when the file reads back as written.
  const char* GetWarningString() { return this->WarningString.c_str(); }
  vtkGetMacro(WriteSucceeded, bool);

protected:
  vtkToolkitBridgeImageWriter();
  ~vtkToolkitBridgeImageWriter() override;

  int FillInputPortInformation(int port, vtkInformation* info) override;
  void WriteData() override;
  void SetError(const std::string& message);

  char* FileName;
  bool UseCompression;
  bool WriteSucceeded;
  std::string ErrorString;
  std::string WarningString;
  vtkSmartPointer<vtkMatrix4x4> IJKToRASMatrix;

private:
  vtkToolkitBridgeImageWriter(const vtkToolkitBridgeImageWriter&) = delete;
  void operator=(const vtkToolkitBridgeImageWriter&) = delete;
};

#endif
