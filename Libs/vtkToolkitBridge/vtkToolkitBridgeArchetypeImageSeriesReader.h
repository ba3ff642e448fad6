#ifndef vtkToolkitBridgeArchetypeImageSeriesReader_h
#define vtkToolkitBridgeArchetypeImageSeriesReader_h

#include "vtkToolkitBridgeExport.h"

#include <vtkImageAlgorithm.h>
#include <vtkSmartPointer.h>

#include <map>
#include <string>
#include <vector>

class vtkMatrix4x4;

/// Reads an image volume with ITK's image IO, starting from one file of it
/// (the archetype).
///
/// Which files make the volume:
/// - an explicit file list (AddFileName()) with more than one file: those files,
///   in that order, as slices;
/// - SingleFile on: the archetype alone;
/// - a DICOM archetype: the DICOM series it belongs to in its folder (ITK's
///   GDCM series discovery, sorted along the slice normal);
/// - a 2-D archetype with a number in its name (slice001.png): the numbered
///   series it belongs to (ITK's archetype series file names);
/// - otherwise the archetype alone (NRRD, NIfTI, MetaImage, ... volumes).
///
/// NIfTI-2 files: the image IO reads NIfTI-1 files only; it reads a NIfTI-2
/// file through the NIfTI-1 form of its header (see
/// vtkToolkitBridgeImageFileChecker::WriteNifti1Form()), made in a temporary
/// folder for each read, so that its geometry, scaling and voxel types are
/// those of the same image saved as NIfTI-1.
///
/// Geometry: ITK's physical space is LPS; the reader gives the RAS geometry
/// IJK-to-RAS = diag(-1, -1, 1) * [direction * spacing | origin] in
/// GetRasToIjkMatrix()/GetIjkToRasMatrix() and as spacing, RAS origin and RAS
/// axis directions (GetSpacing(), GetOrigin(), GetIjkToRasDirections()), for
/// the volume node to take. The output vtkImageData itself has origin
/// (0, 0, 0) and spacing (1, 1, 1).
///
/// Bad input: the header sizes are compared with what the files can hold
/// before anything is allocated; every failure is reported with vtkErrorMacro
/// and kept in GetErrorString(). No ITK exception leaves the reader.
class VTKTOOLKITBRIDGE_EXPORT vtkToolkitBridgeArchetypeImageSeriesReader : public vtkImageAlgorithm
{
public:
  static vtkToolkitBridgeArchetypeImageSeriesReader* New();
  vtkTypeMacro(vtkToolkitBridgeArchetypeImageSeriesReader, vtkImageAlgorithm);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum CoordinateOrientation
  {
    OrientationNative = 0
  };

  /// One file of the volume.
  vtkSetStringMacro(Archetype);
  vtkGetStringMacro(Archetype);

  /// Explicit list of files (slices, in order). Empty by default.
  void AddFileName(const char* fileName);
  int GetNumberOfFileNames() const;
  const char* GetFileName(int n) const;

  /// Read only the archetype, even when it belongs to a series.
  vtkSetMacro(SingleFile, bool);
  vtkGetMacro(SingleFile, bool);
  vtkBooleanMacro(SingleFile, bool);

  /// Scalar type of the output; VTK_VOID (the default) keeps the file's type.
  vtkSetMacro(OutputScalarType, int);
  vtkGetMacro(OutputScalarType, int);
  void SetOutputScalarTypeToNative() { this->SetOutputScalarType(VTK_VOID); }
  void SetOutputScalarTypeToDouble() { this->SetOutputScalarType(VTK_DOUBLE); }
  void SetOutputScalarTypeToFloat() { this->SetOutputScalarType(VTK_FLOAT); }
  void SetOutputScalarTypeToLong() { this->SetOutputScalarType(VTK_LONG); }
  void SetOutputScalarTypeToUnsignedLong() { this->SetOutputScalarType(VTK_UNSIGNED_LONG); }
  void SetOutputScalarTypeToInt() { this->SetOutputScalarType(VTK_INT); }
  void SetOutputScalarTypeToUnsignedInt() { this->SetOutputScalarType(VTK_UNSIGNED_INT); }
  void SetOutputScalarTypeToShort() { this->SetOutputScalarType(VTK_SHORT); }
  void SetOutputScalarTypeToUnsignedShort() { this->SetOutputScalarType(VTK_UNSIGNED_SHORT); }
  void SetOutputScalarTypeToChar() { this->SetOutputScalarType(VTK_SIGNED_CHAR); }
  void SetOutputScalarTypeToUnsignedChar() { this->SetOutputScalarType(VTK_UNSIGNED_CHAR); }

  /// Keep the file's origin (default). Off: the volume is centred on RAS (0, 0, 0).
  vtkSetMacro(UseNativeOrigin, bool);
  vtkGetMacro(UseNativeOrigin, bool);
  vtkBooleanMacro(UseNativeOrigin, bool);
  void SetUseNativeOriginOn() { this->SetUseNativeOrigin(true); }
  void SetUseNativeOriginOff() { this->SetUseNativeOrigin(false); }

  /// The volume keeps the axis order of the file (the only orientation offered).
  vtkGetMacro(DesiredCoordinateOrientation, int);
  void SetDesiredCoordinateOrientationToNative();

  /// 1 when an ITK image IO can read the file.
  virtual int CanReadFile(const char* fileName);

  vtkMatrix4x4* GetRasToIjkMatrix();
  vtkMatrix4x4* GetIjkToRasMatrix();
  /// Measurement frame (to RAS) of NRRD files; identity otherwise.
  vtkMatrix4x4* GetMeasurementFrameMatrix();
  void GetSpacing(double spacing[3]);
  void GetOrigin(double origin[3]);
  void GetIjkToRasDirections(double directions[3][3]);

  /// Valid after UpdateInformation().
  vtkGetMacro(NumberOfComponents, int);
  /// Scalar type as stored in the file (after DICOM rescaling).
  vtkGetMacro(NativeScalarType, int);
  /// Files actually read, in slice order.
  const std::vector<std::string>& GetSeriesFileNames() const { return this->SeriesFileNames; }

  /// The header's key/value pairs (ITK's metadata dictionary: DICOM tags as
  /// "gggg|eeee", NRRD "key:=value" pairs and fields, ...), as text.
  std::vector<std::string> GetHeaderKeysVector() const;
  std::map<std::string, std::string> GetHeaderKeysMap() const { return this->HeaderKeyValues; }
  /// Null when the key is absent.
  const char* GetHeaderValue(const char* key);

  /// Text of the last failure, empty after success.
  const char* GetErrorString() { return this->ErrorString.c_str(); }
  /// The kind of the last failure, for callers that read a file refused by
  /// one reader with another.
  enum ErrorKinds
  {
    NoError = 0,
    /// The file holds another number of components per voxel than the
    /// reader reads (a colour image given to the scalar reader).
    ComponentsRefused,
    /// Any other failure.
    OtherError
  };
  vtkGetMacro(ErrorKind, int);
  /// What a successful read found that a user should know of: files of the
  /// archetype's folder that could not be part of a DICOM series because
  /// they are damaged, a detached header that may be cut short, a data file
  /// read from outside its header's folder. Empty when there is none.
  const char* GetWarningString() { return this->WarningString.c_str(); }

protected:
  vtkToolkitBridgeArchetypeImageSeriesReader();
  ~vtkToolkitBridgeArchetypeImageSeriesReader() override;

  int RequestInformation(vtkInformation* request, vtkInformationVector** inputVector,
    vtkInformationVector* outputVector) override;
  int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
    vtkInformationVector* outputVector) override;

  /// Subclasses restrict the number of components: 0 any, else exactly this many.
  int RequiredNumberOfComponents;

  void SetError(const std::string& message, int kind = OtherError);
  bool ReadInformation();
  bool FindSeriesFileNames();
  bool CheckDataSize(size_t bytes);

  char* Archetype;
  std::vector<std::string> FileNames;
  bool SingleFile;
  int OutputScalarType;
  bool UseNativeOrigin;
  int DesiredCoordinateOrientation;

  std::string ErrorString;
  int ErrorKind = NoError;
  std::string WarningString;
  std::vector<std::string> SeriesFileNames;
  /// Damaged files of the folder that the DICOM series scan left out.
  std::vector<std::string> LeftOutFileNames;
  /// Position (LPS) of the first slice of a series and the step from one
  /// slice to the next, from the first and last slices.
  double SeriesOrigin[3] = { 0.0, 0.0, 0.0 };
  double SeriesStep[3] = { 0.0, 0.0, 0.0 };
  std::map<std::string, std::string> HeaderKeyValues;
  int Dimensions[3];
  int FileDimensions[4];
  int NumberOfFileDimensions;
  int NumberOfComponents;
  int NativeScalarType;
  int ScalarSize;
  double Spacing[3];
  double Origin[3];
  double Directions[3][3];
  vtkSmartPointer<vtkMatrix4x4> RasToIjkMatrix;
  vtkSmartPointer<vtkMatrix4x4> IjkToRasMatrix;
  vtkSmartPointer<vtkMatrix4x4> MeasurementFrameMatrix;

private:
  vtkToolkitBridgeArchetypeImageSeriesReader(const vtkToolkitBridgeArchetypeImageSeriesReader&) = delete;
  void operator=(const vtkToolkitBridgeArchetypeImageSeriesReader&) = delete;
};

#endif
