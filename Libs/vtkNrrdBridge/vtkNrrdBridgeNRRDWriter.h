#ifndef vtkNrrdBridgeNRRDWriter_h
#define vtkNrrdBridgeNRRDWriter_h

#include "vtkNrrdBridgeExport.h"

#include <vtkSmartPointer.h>
#include <vtkWriter.h>

#include <map>
#include <string>
#include <vector>

class vtkDoubleArray;
class vtkImageData;
class vtkMatrix4x4;

/// Writes vtkImageData as NRRD: scalar, vector (any number of components),
/// diffusion-weighted (gradients, b-value, measurement frame) and tensor
/// images, raw or gzip encoded. A file name ending in ".nhdr" gets a
/// detached header and a data file beside it ("<name>.raw" or "<name>.raw.gz").
///
/// The geometry comes from SetIJKToRASMatrix(); without a matrix the image's
/// own spacing and origin are used (axis-aligned in RAS). The header is
/// written in "left-posterior-superior" space.
///
/// Point-data tensors (9 components) are written as "3D-symmetric-matrix"
/// (6 values) when symmetric, otherwise as "3D-matrix"; other images use the
/// point scalars, their components becoming the first axis with kind "list"
/// for diffusion-weighted images, "vector" otherwise (SetVectorAxisKind()
/// chooses another kind).
///
/// The files are written under temporary names and renamed at the end, so a
/// failed write leaves an existing file as it was.
class VTKNRRDBRIDGE_EXPORT vtkNrrdBridgeNRRDWriter : public vtkWriter
{
public:
  static vtkNrrdBridgeNRRDWriter* New();
  vtkTypeMacro(vtkNrrdBridgeNRRDWriter, vtkWriter);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkSetStringMacro(FileName);
  vtkGetStringMacro(FileName);

  vtkImageData* GetInput();

  /// gzip encoding when on (default), raw when off.
  vtkSetMacro(UseCompression, bool);
  vtkGetMacro(UseCompression, bool);
  vtkBooleanMacro(UseCompression, bool);
  /// zlib level 1..9 (default 6).
  vtkSetClampMacro(CompressionLevel, int, 1, 9);
  vtkGetMacro(CompressionLevel, int);

  void SetIJKToRASMatrix(vtkMatrix4x4* matrix);
  vtkMatrix4x4* GetIJKToRASMatrix();
  /// Measurement frame mapping measurement coordinates to RAS; written when set.
  void SetMeasurementFrameMatrix(vtkMatrix4x4* matrix);
  vtkMatrix4x4* GetMeasurementFrameMatrix();

  /// Diffusion-weighted images: one gradient (3-tuple) and one b-value per
  /// component. Writes "modality:=DWMRI", "DWMRI_b-value" (the largest b) and
  /// "DWMRI_gradient_NNNN" scaled so that |g|^2 = b / DWMRI_b-value.
  void SetDiffusionGradients(vtkDoubleArray* gradients);
  vtkDoubleArray* GetDiffusionGradients();
  void SetBValues(vtkDoubleArray* bValues);
  vtkDoubleArray* GetBValues();

  /// Kind of the component axis; empty (default) chooses as described above.
  vtkSetStringMacro(VectorAxisKind);
  vtkGetStringMacro(VectorAxisKind);

  /// Writes the components of each voxel as two axes instead of one: the
  /// first (its values vary fastest) of \a firstAxisSize values, of the kind
  /// chosen above, and the second of the remaining components /
  /// firstAxisSize values, of kind \a secondAxisKind. The number of
  /// components must be a multiple of \a firstAxisSize. 0 (default): one axis.
  void SetComponentAxisSplit(int firstAxisSize, const std::string& secondAxisKind);
  int GetComponentAxisSplit() const { return this->ComponentAxisSplit; }

  /// Extra "key:=value" header pairs, written in key order. A key may not be
  /// empty or hold ":=" or a line break; values are escaped.
  void SetAttribute(const std::string& key, const std::string& value);
  void RemoveAttribute(const std::string& key);
  std::vector<std::string> GetAttributeKeys() const;

  /// Text of the last failure, empty after a successful write.
  const char* GetErrorString() { return this->ErrorString.c_str(); }
  /// The last write succeeded.
  vtkGetMacro(WriteSucceeded, bool);

protected:
  vtkNrrdBridgeNRRDWriter();
  ~vtkNrrdBridgeNRRDWriter() override;

  int FillInputPortInformation(int port, vtkInformation* info) override;
  void WriteData() override;
  void SetError(const std::string& message);
  /// The header of a file of \a components values a voxel; \a dataFileName
  /// names the data file of a detached header (empty: the data follow).
  std::string HeaderText(const char* typeName, int components, const int dims[3], const double directions[3][3],
    const double origin[3], const std::string& componentKind, int dataTypeSize, const std::string& dataFileName) const;

  char* FileName;
  char* VectorAxisKind;
  bool UseCompression;
  int CompressionLevel;
  bool WriteSucceeded;
  std::string ErrorString;
  vtkSmartPointer<vtkMatrix4x4> IJKToRASMatrix;
  vtkSmartPointer<vtkMatrix4x4> MeasurementFrameMatrix;
  vtkSmartPointer<vtkDoubleArray> DiffusionGradients;
  vtkSmartPointer<vtkDoubleArray> BValues;
  std::map<std::string, std::string> Attributes;
  int ComponentAxisSplit = 0;
  std::string SecondComponentAxisKind;

private:
  vtkNrrdBridgeNRRDWriter(const vtkNrrdBridgeNRRDWriter&) = delete;
  void operator=(const vtkNrrdBridgeNRRDWriter&) = delete;
};

#endif
