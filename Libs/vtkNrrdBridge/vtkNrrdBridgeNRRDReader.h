#ifndef vtkNrrdBridgeNRRDReader_h
#define vtkNrrdBridgeNRRDReader_h

#include "vtkNrrdBridgeExport.h"

#include <vtkImageAlgorithm.h>
#include <vtkSmartPointer.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

class vtkDataArray;
class vtkDoubleArray;
class vtkMatrix4x4;

/// Reads NRRD files (attached ".nrrd" and detached ".nhdr" headers) into
/// vtkImageData.
///
/// The output image has origin (0, 0, 0) and spacing (1, 1, 1): the geometry
/// is in GetIjkToRasMatrix() / GetRasToIjkMatrix(), converted from the file's
/// space ("left-posterior-superior", "right-anterior-superior", ...) to RAS.
/// A file without space information is taken to be in LPS, as ITK does.
///
/// A non-spatial axis (kind "list", "vector", a colour or a matrix kind, the
/// axis without a space direction, or the time axis of a "...-time" space)
/// becomes the components of the point data, wherever it is stored (two of
/// them in five-axis files, when SetReadTwoNonSpatialAxes is on). Tensor kinds ("3D-symmetric-matrix",
/// "3D-masked-symmetric-matrix", "3D-matrix", "3D-masked-matrix") become
/// 9-component point-data tensors (mask dropped); everything else is point
/// scalars named "NRRDImage".
///
/// Header "key:=value" pairs are in GetHeaderKeysVector()/GetHeaderValue();
/// the basic fields ("type", "sizes", "space directions", ...) in
/// GetHeaderFieldValue(). For diffusion-weighted files ("modality:=DWMRI") the
/// gradients and b-values are parsed as well.
///
/// Bad input never crashes: the header is checked and the data present in the
/// file is compared with the sizes before any allocation. Every failure is
/// reported with vtkErrorMacro and kept in GetErrorString().
class VTKNRRDBRIDGE_EXPORT vtkNrrdBridgeNRRDReader : public vtkImageAlgorithm
{
public:
  static vtkNrrdBridgeNRRDReader* New();
  vtkTypeMacro(vtkNrrdBridgeNRRDReader, vtkImageAlgorithm);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum PointDataTypes
  {
    Scalars = 0,
    Vectors = 1,
    Tensors = 2
  };

  vtkSetStringMacro(FileName);
  vtkGetStringMacro(FileName);

  /// 1 when the file starts with the NRRD magic ("NRRD000" and a digit).
  virtual int CanReadFile(const char* fileName);

  /// When off, the origin is moved so that the centre of the volume is at
  /// RAS (0, 0, 0). Default on.
  vtkSetMacro(UseNativeOrigin, bool);
  vtkGetMacro(UseNativeOrigin, bool);
  vtkBooleanMacro(UseNativeOrigin, bool);

  /// When on, a file of five axes with two non-spatial ones (a list of
  /// vector volumes, say) is read as well: both axes become the components,
  /// the one stored first varying fastest (component = a + size(first) * b
  /// for the values a and b along the two axes). Default off: such files are
  /// refused.
  vtkSetMacro(ReadTwoNonSpatialAxes, bool);
  vtkGetMacro(ReadTwoNonSpatialAxes, bool);
  vtkBooleanMacro(ReadTwoNonSpatialAxes, bool);

  /// The file axes that make the components, in file order, after
  /// ReadHeader (empty for one value a voxel).
  std::vector<int> GetNonSpatialAxes() const;

  /// Parses and checks the header of FileName (done by UpdateInformation as
  /// well). Returns false with GetErrorString() set when the file cannot be
  /// read.
  bool ReadHeader();

  /// The file holding the data, after ReadHeader: the header file itself
  /// for attached data, else the "data file" (made absolute against the
  /// header's folder). Empty before a successful ReadHeader.
  std::string GetDataFileName();

  /// Reads gzip-compressed data through to its end without keeping it and
  /// checks that it holds every value (raw data is checked against the file
  /// size by ReadHeader). Used to check a file that was just written.
  bool CheckDataComplete();

#ifndef __VTK_WRAP__
  /// Reads the data as one array per position along the file axis
  /// \a itemAxis, which must be one of GetNonSpatialAxes() (the item axis of
  /// a series of volumes): array i holds the voxels at position i along that
  /// axis, in the output's voxel order, with the other non-spatial axis of a
  /// five-axis file as its components (one component without one). The data
  /// is decoded piece by piece straight into these arrays, so that the read
  /// takes little more memory than the arrays themselves (an Update holds the
  /// whole image, and frames taken out of it would be a second copy). Reads
  /// the header first when it has not been read. False with GetErrorString()
  /// set, and \a frames empty, on failure.
  bool ReadFrames(int itemAxis, std::vector<vtkSmartPointer<vtkDataArray>>& frames);
#endif
  /// Where decoded data goes: into one buffer at once, or piece by piece.
  class DataSink;
  /// Size of the output image along its three axes, after ReadHeader.
  vtkGetVector3Macro(Dimensions, int);

  /// Text of the last failure, empty after a successful read.
  const char* GetErrorString()
  {
    return this->ErrorString.c_str();
  }

  /// What a successful ReadHeader found that a user should know of: a
  /// detached header whose last line has no line end (it may be cut short,
  /// and its last keys lost), a data file outside the header's folder.
  /// Empty when there is nothing to say.
  const char* GetWarningString()
  {
    return this->WarningString.c_str();
  }

  /// After ReadHeader: whether the header ended with a blank line, as this
  /// system's writer ends every header, detached ones too. A detached header
  /// of a format only programs write (a segmentation, a sequence) that ends
  /// without one may have been cut at a line end, its last keys lost.
  bool GetHeaderEndsWithBlankLine() const
  {
    return this->HeaderEndsWithBlankLine;
  }

  /// The "key:=value" pairs of the header, in file order, values unescaped.
  std::vector<std::string> GetHeaderKeysVector() const;
  std::map<std::string, std::string> GetHeaderKeysMap() const
  {
    return this->HeaderKeyValues;
  }
  /// Value of a "key:=value" pair; null when the key is absent.
  const char* GetHeaderValue(const char* key);
  /// Value of a basic field ("type", "sizes", "space", "kinds", ...) as written;
  /// null when absent.
  const char* GetHeaderFieldValue(const char* field);

  vtkMatrix4x4* GetRasToIjkMatrix();
  vtkMatrix4x4* GetIjkToRasMatrix();
  /// Spacing, RAS origin and unit RAS axis directions (columns) of the grid.
  void GetSpacing(double spacing[3]);
  void GetOrigin(double origin[3]);
  void GetIjkToRasDirections(double directions[3][3]);

  /// The measurement frame, mapping measurement coordinates to RAS (the file's
  /// frame, whose vectors are its columns, is converted from the file's space).
  /// Identity when the file has none (see HasMeasurementFrame()).
  vtkMatrix4x4* GetMeasurementFrameMatrix();
  vtkGetMacro(HasMeasurementFrame, bool);

  /// VTK scalar type and number of components of the image as stored in the
  /// output (tensors: 9 components).
  vtkGetMacro(DataType, int);
  vtkGetMacro(NumberOfComponents, int);
  /// Scalars, Vectors (a "vector"-like kind with 3 components) or Tensors.
  vtkGetMacro(PointDataType, int);

  /// True for "modality:=DWMRI" files.
  vtkGetMacro(IsDiffusionWeighted, bool);
  /// Unit gradient directions (one 3-tuple per component; zero for baselines),
  /// in the measurement frame as the file gives them.
  vtkDoubleArray* GetDiffusionGradients();
  /// b-value per component: "DWMRI_b-value" scaled by the squared gradient
  /// length relative to the longest gradient.
  vtkDoubleArray* GetBValues();
  vtkGetMacro(NominalBValue, double);

protected:
  vtkNrrdBridgeNRRDReader();
  ~vtkNrrdBridgeNRRDReader() override;

  int RequestInformation(vtkInformation* request, vtkInformationVector** inputVector,
    vtkInformationVector* outputVector) override;
  int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
    vtkInformationVector* outputVector) override;

  void SetError(const std::string& message);
  bool ParseHeaderLines(const std::vector<std::string>& lines);
  /// Value of a basic header field; empty when absent.
  std::string Field(const char* name) const;
  /// The data layout from the basic fields, in steps: required fields, the
  /// scalar type, sizes and kinds, encoding and data file, the component
  /// axis, then components, tuples and point-data type.
  bool ComputeLayout();
  bool CheckRequiredFields();
  bool ParseScalarType();
  bool ParseSizesAndKinds();
  bool ParseEncoding();
  bool FindComponentAxis();
  bool ComputeComponents();
  /// The grid geometry (IJK-to-RAS, spacing, origin, directions) and the
  /// measurement frame, in steps: the space, the axis columns and origin in
  /// file space, the frame completed for 1-D and 2-D images, the matrices,
  /// then the measurement frame.
  bool ComputeGeometry();
  bool ParseSpace(double toRas[3], int& spaceDimension);
  bool ParseColumnsAndOrigin(int spaceDimension, double columns[3][3], double origin[3], bool columnSet[3]);
  static void CompleteFrame(double columns[3][3], const bool columnSet[3]);
  bool SetGridMatrices(const double toRas[3], double columns[3][3], const double origin[3]);
  bool ParseMeasurementFrame(const double toRas[3], int spaceDimension);
  void ParseDiffusionKeys();
  bool CheckDataSize(std::string& dataPath, long long& dataOffset);
  bool OpenDataStream(const std::string& path, long long offset, std::ifstream& is);
  /// The \a bytes of raw or gzip data of the file, in file order, into
  /// \a sink.
  bool ReadRawData(const std::string& path, long long offset, size_t bytes, DataSink& sink);
  bool ReadGzipData(const std::string& path, long long offset, size_t bytes, DataSink& sink);
  bool ReadTextData(const std::string& path, long long offset, vtkDataArray* array, size_t count);
  /// An array for the \a fileValues values of the file as they are stored;
  /// null, with the error set, when there is no memory for it.
  vtkSmartPointer<vtkDataArray> NewFileArray(size_t fileValues, size_t bytes);
  /// The file's values (\a fileArray, whose values are at \a buffer) with
  /// the component axes moved to the front (fastest), the spatial axes in
  /// their order.
  vtkSmartPointer<vtkDataArray> ComponentsFirst(vtkDataArray* fileArray, const void* buffer);
  /// The full 3x3 tensors of the file's symmetric (or full) ones.
  vtkSmartPointer<vtkDataArray> FullTensors(vtkDataArray* fileArray);

  char* FileName;
  bool UseNativeOrigin;
  std::string ErrorString;
  std::string WarningString;
  bool HeaderEndsWithBlankLine = false;
  std::string HeaderFileName; // the file that was parsed (for caching)

  std::map<std::string, std::string> HeaderFields;
  std::map<std::string, std::string> HeaderKeyValues;
  std::vector<std::string> HeaderKeyOrder;

  // Layout of the file
  int FileDimension;
  std::vector<long long> FileSizes;
  std::vector<std::string> FileKinds;
  int FileScalarType;
  int FileScalarSize;
  std::string Encoding;
  bool FileBigEndian;
  long long DataOffset; // offset in the header file where attached data starts (-1: detached)
  std::string DataFile;
  long long LineSkip;
  long long ByteSkip;
  int ComponentAxis;       // -1: none
  int SecondComponentAxis; // -1: none; else a later axis than ComponentAxis
  bool ReadTwoNonSpatialAxes;
  std::vector<int> SpatialAxes;
  long long NumberOfFileComponents;
  int TensorKind; // 0 none, else the number of stored values (6, 7, 9, 10)
  size_t NumberOfTuples;

  int Dimensions[3];
  int DataType;
  int NumberOfComponents;
  int PointDataType;
  bool HasMeasurementFrame;
  bool IsDiffusionWeighted;
  double NominalBValue;
  double Spacing[3];
  double Origin[3];
  double Directions[3][3];

  vtkSmartPointer<vtkMatrix4x4> RasToIjkMatrix;
  vtkSmartPointer<vtkMatrix4x4> IjkToRasMatrix;
  vtkSmartPointer<vtkMatrix4x4> MeasurementFrameMatrix;
  vtkSmartPointer<vtkDoubleArray> DiffusionGradients;
  vtkSmartPointer<vtkDoubleArray> BValues;

private:
  vtkNrrdBridgeNRRDReader(const vtkNrrdBridgeNRRDReader&) = delete;
  void operator=(const vtkNrrdBridgeNRRDReader&) = delete;
};

#endif
