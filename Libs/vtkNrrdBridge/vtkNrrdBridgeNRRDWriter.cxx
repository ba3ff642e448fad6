/*
 * Writes one VTK image as a NRRD file, either a single file or a text header with a separate voxel
 * file. The setters store geometry, diffusion data, attributes and axis kinds. WriteData then
 * checks them against the input, picks and possibly reduces the array, converts the geometry to
 * LPS and has HeaderText build the header. WriteNrrdFiles writes header and voxels to temporary
 * files and moves them over their targets. A refused write leaves its reason in ErrorString and
 * WriteSucceeded false, so callers look there for the outcome.
 */
#include "vtkNrrdBridgeNRRDWriter.h"

#include "tarnelImageDataFile.h"
#include "tarnelNrrdHeaderText.h"

#include <tarnelFileReplacement.h>

#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtksys/SystemTools.hxx>

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

vtkStandardNewMacro(vtkNrrdBridgeNRRDWriter);

namespace
{
// Gives the NRRD name whose width and sign match the array's memory, since the voxels are written
// without conversion. Null means the type has no NRRD counterpart here, and WriteData refuses the
// image.
const char* NrrdTypeName(int vtkType)
{
  switch (vtkType)
  {
    // The signedness of plain char depends on the platform, so the name has to follow how VTK was
    // built.
    case VTK_CHAR:
#if VTK_TYPE_CHAR_IS_SIGNED
      return "int8";
#else
      return "uint8";
#endif
    case VTK_SIGNED_CHAR: return "int8";
    case VTK_UNSIGNED_CHAR: return "uint8";
    case VTK_SHORT: return "int16";
    case VTK_UNSIGNED_SHORT: return "uint16";
    case VTK_INT: return "int32";
    case VTK_UNSIGNED_INT: return "uint32";
    // long has 8 bytes on 64-bit Linux but 4 on Windows, so the name is chosen by its actual size.
    case VTK_LONG: return sizeof(long) == 8 ? "int64" : "int32";
    case VTK_UNSIGNED_LONG: return sizeof(unsigned long) == 8 ? "uint64" : "uint32";
    case VTK_LONG_LONG:
    case VTK_ID_TYPE: return "int64";
    case VTK_UNSIGNED_LONG_LONG: return "uint64";
    case VTK_FLOAT: return "float";
    case VTK_DOUBLE: return "double";
    default: return nullptr;
  }
}

// Keeps an attribute value on one header line. Backslashes are doubled so that a backslash
// followed by the letter n in the value stays distinct from an escaped newline.
std::string EscapeValue(const std::string& value)
{
  std::string out;
  for (char c : value)
  {
    if (c == '\\')
    {
      out += "\\\\";
    }
    else if (c == '\n')
    {
      out += "\\n";
    }
    else if (c == '\r')
    {
      // Carriage returns are dropped, so a Windows line end in a value becomes just the escaped
      // newline.
      continue;
    }
    else
    {
      out += c;
    }
  }
  return out;
}

// Formats a vector as "(x,y,z)" with 17 significant digits, enough for a double to read back
// unchanged. The comparison with 0.0 is also true for negative zero, which the LPS sign flip
// produces from zero entries, so "0" is printed instead of "-0".
std::string VectorText(const double v[3])
{
  std::ostringstream os;
  os.precision(std::numeric_limits<double>::max_digits10);
  os << "(" << (v[0] == 0.0 ? 0.0 : v[0]) << "," << (v[1] == 0.0 ? 0.0 : v[1]) << "," << (v[2] == 0.0 ? 0.0 : v[2])
     << ")";
  return os.str();
}

// Looks at the first byte in memory of the number 1: a little-endian machine stores 1 there, a
// big-endian one 0. HeaderText needs this because the voxel bytes are written in the machine's own
// order.
bool MachineIsBigEndian()
{
  const unsigned short probe = 1;
  unsigned char first = 0;
  std::memcpy(&first, &probe, 1);
  return first == 0;
}

/// Writes bytes raw or gzip-compressed to an open stream.
bool WriteBytes(std::ostream& os, const unsigned char* data, size_t size, bool compress, int level)
{
  if (!compress)
  {
    os.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(os);
  }
  // zlib reads the allocator fields of this structure during initialisation, so it is zeroed
  // first; null there selects the default allocator. The zeroed avail_in also makes the first pass
  // of the loop fetch input.
  z_stream stream;
  std::memset(&stream, 0, sizeof(stream));
  // 15 is the largest window size, and adding 16 asks zlib for a gzip wrapper instead of its own,
  // which is what the header's "gzip" encoding promises.
  if (deflateInit2(&stream, level, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
  {
    return false;
  }
  std::vector<unsigned char> out(1 << 16);
  size_t consumed = 0;
  int status = Z_OK;
  do
  {
    if (stream.avail_in == 0 && consumed < size)
    {
      // avail_in is an unsigned int and cannot hold every size_t, so input is handed over in
      // pieces of at most 1 GiB. A 2.5 GiB buffer goes in as 1, 1 and 0.5 GiB.
      const size_t chunk = std::min<size_t>(size - consumed, 1u << 30);
      stream.next_in = const_cast<unsigned char*>(data + consumed);
      stream.avail_in = static_cast<uInt>(chunk);
      consumed += chunk;
    }
    // consumed counts bytes handed to zlib, not bytes already compressed. Z_FINISH therefore
    // starts on the pass that supplies the last piece and stays set while the remaining output is
    // drained, as zlib requires. With size 0 it is set at once, and a valid empty gzip stream
    // results.
    const int flush = (consumed >= size) ? Z_FINISH : Z_NO_FLUSH;
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    status = deflate(&stream, flush);
    if (status == Z_STREAM_ERROR)
    {
      deflateEnd(&stream);
      return false;
    }
    // Just the filled part of the buffer is written; avail_out tells how much of it deflate left
    // unused.
    os.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size() - stream.avail_out));
    if (!os)
    {
      deflateEnd(&stream);
      return false;
    }
  } while (status != Z_STREAM_END);
  deflateEnd(&stream);
  return true;
}

/// What of \a array a file holds: symmetric 3x3 tensors as their 6 distinct
/// values ("3D-symmetric-matrix"), other tensors whole ("3D-matrix");
/// scalars as they are. Empty, or why the array cannot be written.
std::string DataToWrite(vtkDataArray* tensors, vtkDataArray* array, vtkSmartPointer<vtkDataArray>& data,
  std::string& componentKind)
{
  // By default the output shares the input array. It is replaced by a new array further down when
  // full tensors turn out to be symmetric.
  data = array;
  if (!tensors)
  {
    return std::string();
  }
  // Six-component tensors are taken to be in reduced form already and are written in the order
  // they are stored.
  if (tensors->GetNumberOfComponents() == 6)
  {
    componentKind = "3D-symmetric-matrix";
    return std::string();
  }
  if (tensors->GetNumberOfComponents() != 9)
  {
    return "WriteData: tensors must have 6 or 9 components";
  }
  // One asymmetric voxel is enough to keep all 9 values for the whole image, because the file has
  // a single component count. The scan stops at the first one.
  bool symmetric = true;
  double t[9];
  for (vtkIdType i = 0; i < tensors->GetNumberOfTuples() && symmetric; ++i)
  {
    tensors->GetTuple(i, t);
    // The tolerance is relative to the largest off-diagonal value of the voxel. With 1.0 and
    // 1.0000005 as a mirrored pair the difference of 5e-7 is within 1e-6, so the tensor counts as
    // symmetric. A NaN off the diagonal fails the comparison and keeps the full matrix.
    const double scale = std::max(
      { std::fabs(t[1]), std::fabs(t[3]), std::fabs(t[2]), std::fabs(t[6]), std::fabs(t[5]), std::fabs(t[7]), 1e-30 });
    symmetric = std::fabs(t[1] - t[3]) <= 1e-6 * scale && std::fabs(t[2] - t[6]) <= 1e-6 * scale &&
                std::fabs(t[5] - t[7]) <= 1e-6 * scale;
  }
  if (!symmetric)
  {
    componentKind = "3D-matrix";
    return std::string();
  }
  componentKind = "3D-symmetric-matrix";
  // NewInstance returns an object that the caller already owns, so TakeReference adopts it; a
  // plain assignment would add a second reference and leak the array. The same type is kept, so
  // the type name WriteData chose earlier still fits.
  data.TakeReference(tensors->NewInstance());
  data->SetNumberOfComponents(6);
  data->SetNumberOfTuples(tensors->GetNumberOfTuples());
  for (vtkIdType i = 0; i < tensors->GetNumberOfTuples(); ++i)
  {
    tensors->GetTuple(i, t);
    // The upper triangle in row order: xx, xy, xz, yy, yz, zz. For pairs that differ within the
    // tolerance, the upper value is the one kept.
    const double reduced[6] = { t[0], t[1], t[2], t[4], t[5], t[8] };
    data->SetTuple(i, reduced);
  }
  return std::string();
}

/// The axis directions (columns) and origin in LPS of the voxel at the
/// extent's first index, from an IJK-to-RAS matrix.
void LpsGeometry(vtkMatrix4x4* ijkToRas, const int extent[6], double directions[3][3], double origin[3])
{
  // RAS and LPS differ in the sign of the first two axes, so rows 0 and 1 are negated and row 2 is
  // kept.
  const double toLps[3] = { -1.0, -1.0, 1.0 };
  for (int r = 0; r < 3; ++r)
  {
    double o = ijkToRas->GetElement(r, 3);
    for (int c = 0; c < 3; ++c)
    {
      // The indices swap here: a matrix column becomes directions[c], one vector per voxel axis,
      // which is how the header lists them.
      directions[c][r] = toLps[r] * ijkToRas->GetElement(r, c);
      // Moves the origin to the first stored voxel, as NRRD has no extent offset. With spacing 2,
      // translation 10 and a first index of 5 on the first axis, o becomes 10 + 2 * 5 = 20,
      // written as -20 in LPS.
      o += ijkToRas->GetElement(r, c) * extent[2 * c];
    }
    origin[r] = toLps[r] * o;
  }
}

/// The key-value lines of a diffusion-weighted image: the modality, the
/// largest b-value and one gradient a component, scaled so that its length
/// tells the component's b-value relative to the largest.
void WriteDiffusionFields(std::ostream& header, vtkDoubleArray* gradients, vtkDoubleArray* bValues, int components)
{
  // WriteData has already checked that there is one gradient, and one b-value if given, for each
  // component, so the loops below index without further tests.
  double maximumB = 0.0;
  if (bValues)
  {
    for (vtkIdType i = 0; i < components; ++i)
    {
      maximumB = std::max(maximumB, bValues->GetValue(i));
    }
  }
  header << "modality:=DWMRI\n";
  if (bValues)
  {
    header << "DWMRI_b-value:=" << maximumB << "\n";
  }
  for (int i = 0; i < components; ++i)
  {
    double g[3];
    gradients->GetTuple(i, g);
    const double length = vtkMath::Norm(g);
    // A zero gradient keeps scale 0, which avoids a division by zero and writes a zero vector for
    // an unweighted component.
    double scale = 0.0;
    if (length > 0.0)
    {
      scale = 1.0 / length;
      if (bValues && maximumB > 0.0)
      {
        // The length is the square root of b over the largest b: b = 250 with a maximum of 1000
        // gives a unit direction times 0.5. Negative b-values count as 0. Without b-values the
        // gradient is written at unit length.
        scale *= std::sqrt(std::max(0.0, bValues->GetValue(i)) / maximumB);
      }
      else if (bValues)
      {
        // b-values are given but none is above 0, so there is no ratio to form and the gradient is
        // written as zero.
        scale = 0.0;
      }
    }
    char key[64];
    std::snprintf(key, sizeof(key), "DWMRI_gradient_%04d", i);
    std::ostringstream value;
    value.precision(std::numeric_limits<double>::max_digits10);
    for (int k = 0; k < 3; ++k)
    {
      const double v = g[k] * scale;
      value << (k ? " " : "") << (v == 0.0 ? 0.0 : v);
    }
    header << key << ":=" << value.str() << "\n";
  }
}

/// The system's reason for the failed stream operation just done.
std::string StreamFailure()
{
  // errno is meaningful here because the callers reset it before opening the stream. Zero means
  // the system gave no reason, as when compression itself fails.
  return errno != 0 ? std::string(std::strerror(errno)) : std::string("the file could not be written whole");
}

/// Writes the header (with the data when \a dataPath is empty) and the data
/// file beside their targets, then puts them in place: the data file before
/// the header that names it. False, with the targets as they were and the
/// system's reason in \a reason, when a file cannot be written whole.
bool WriteNrrdFiles(const std::string& headerPath, const std::string& dataPath, const std::string& header,
  const unsigned char* bytes, size_t byteCount, bool compress, int level, std::string& reason)
{
  const bool detached = !dataPath.empty();
  // Both temporary files are created and completely written before either target is replaced, so a
  // full disk or a failed compression is noticed while the old files are still in place.
  const std::string headerTemp = tarnel::CreateFileBeside(headerPath, &reason);
  const std::string dataTemp =
    detached && !headerTemp.empty() ? tarnel::CreateFileBeside(dataPath, &reason) : std::string();
  bool ok = !headerTemp.empty() && (!detached || !dataTemp.empty());
  if (ok)
  {
    errno = 0;
    // The voxels go to the disk as they are written (the sync before the
    // replacement waits less).
    tarnel::EarlyWriteback writeback(headerTemp);
    std::ofstream os(headerTemp, std::ios::binary | std::ios::trunc);
    ok = static_cast<bool>(os);
    if (ok)
    {
      os.write(header.data(), static_cast<std::streamsize>(header.size()));
      if (!detached)
      {
        ok = WriteBytes(os, bytes, byteCount, compress, level);
      }
      // Closing flushes the last buffered bytes, so a write error may first show here. The stream
      // state is therefore tested after the close, and the file is closed before it is moved.
      os.close();
      ok = ok && !os.fail();
    }
    if (!ok)
    {
      reason = StreamFailure();
    }
  }
  if (ok && detached)
  {
    errno = 0;
    tarnel::EarlyWriteback writeback(dataTemp);
    std::ofstream os(dataTemp, std::ios::binary | std::ios::trunc);
    ok = static_cast<bool>(os) && WriteBytes(os, bytes, byteCount, compress, level);
    os.close();
    ok = ok && !os.fail();
    if (!ok)
    {
      reason = StreamFailure();
    }
  }
  if (ok && detached)
  {
    ok = tarnel::ReplaceFile(dataTemp, dataPath, &reason);
  }
  if (ok)
  {
    ok = tarnel::ReplaceFile(headerTemp, headerPath, &reason);
  }
  if (!ok)
  {
    tarnel::RemoveFileBeside(headerTemp);
    tarnel::RemoveFileBeside(dataTemp);
  }
  return ok;
}
/// The image's IJK-to-RAS matrix: the one given, else the image's spacing
/// and origin.
void ImageIJKToRAS(vtkImageData* image, vtkMatrix4x4* given, vtkMatrix4x4* ijkToRas)
{
  // A given matrix replaces the image's own spacing and origin entirely; the two are not combined.
  if (given)
  {
    ijkToRas->DeepCopy(given);
    return;
  }
  double spacing[3];
  double origin[3];
  image->GetSpacing(spacing);
  image->GetOrigin(origin);
  // Sets just the diagonal and the translation, so the caller must pass an identity matrix, as a
  // newly created vtkMatrix4x4 is.
  for (int i = 0; i < 3; ++i)
  {
    ijkToRas->SetElement(i, i, spacing[i]);
    ijkToRas->SetElement(i, 3, origin[i]);
  }
}
} // namespace

//----------------------------------------------------------------------------
vtkNrrdBridgeNRRDWriter::vtkNrrdBridgeNRRDWriter()
  : FileName(nullptr)
  , VectorAxisKind(nullptr)
  , UseCompression(true)
  , CompressionLevel(6)
  , WriteSucceeded(false)
{
}

//----------------------------------------------------------------------------
vtkNrrdBridgeNRRDWriter::~vtkNrrdBridgeNRRDWriter()
{
  this->SetFileName(nullptr);
  this->SetVectorAxisKind(nullptr);
}

//----------------------------------------------------------------------------
void vtkNrrdBridgeNRRDWriter::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "FileName: " << (this->FileName ? this->FileName : "(none)") << "\n";
  os << indent << "UseCompression: " << this->UseCompression << "\n";
  os << indent << "CompressionLevel: " << this->CompressionLevel << "\n";
  os << indent << "VectorAxisKind: " << (this->VectorAxisKind ? this->VectorAxisKind : "") << "\n";
}

//----------------------------------------------------------------------------
int vtkNrrdBridgeNRRDWriter::FillInputPortInformation(int, vtkInformation* info)
{
  info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkImageData");
  return 1;
}

//----------------------------------------------------------------------------
vtkImageData* vtkNrrdBridgeNRRDWriter::GetInput()
{
  // Yields null when there is no input or it is not image data; WriteData tests for that before
  // using it.
  return vtkImageData::SafeDownCast(this->Superclass::GetInput());
}

//----------------------------------------------------------------------------
void vtkNrrdBridgeNRRDWriter::SetError(const std::string& message)
{
  // Keeps the message for callers that query the writer and also reports it through VTK's error
  // mechanism. It does not stop the write, so WriteData returns after each call.
  this->ErrorString = message;
  vtkErrorMacro(<< message);
}

//----------------------------------------------------------------------------
void vtkNrrdBridgeNRRDWriter::SetIJKToRASMatrix(vtkMatrix4x4* matrix)
{
  // The matrix is copied, so later changes to the caller's matrix do not reach the file. Null
  // clears it, and WriteData falls back to the image's spacing and origin.
  vtkSmartPointer<vtkMatrix4x4> copy;
  if (matrix)
  {
    copy = vtkSmartPointer<vtkMatrix4x4>::New();
    copy->DeepCopy(matrix);
  }
  this->IJKToRASMatrix = copy;
  this->Modified();
}

vtkMatrix4x4* vtkNrrdBridgeNRRDWriter::GetIJKToRASMatrix()
{
  return this->IJKToRASMatrix;
}

//----------------------------------------------------------------------------
void vtkNrrdBridgeNRRDWriter::SetMeasurementFrameMatrix(vtkMatrix4x4* matrix)
{
  // Copied like the IJK-to-RAS matrix. With null, the header gets no measurement frame line.
  vtkSmartPointer<vtkMatrix4x4> copy;
  if (matrix)
  {
    copy = vtkSmartPointer<vtkMatrix4x4>::New();
    copy->DeepCopy(matrix);
  }
  this->MeasurementFrameMatrix = copy;
  this->Modified();
}

vtkMatrix4x4* vtkNrrdBridgeNRRDWriter::GetMeasurementFrameMatrix()
{
  return this->MeasurementFrameMatrix;
}

//----------------------------------------------------------------------------
void vtkNrrdBridgeNRRDWriter::SetDiffusionGradients(vtkDoubleArray* gradients)
{
  // Unlike the matrices, the array is not copied, so values changed in it before the write end up
  // in the file. A non-null array is what turns the output into a diffusion-weighted image. Its
  // size is checked in WriteData, when the component count is known.
  this->DiffusionGradients = gradients;
  this->Modified();
}

vtkDoubleArray* vtkNrrdBridgeNRRDWriter::GetDiffusionGradients()
{
  return this->DiffusionGradients;
}

void vtkNrrdBridgeNRRDWriter::SetBValues(vtkDoubleArray* bValues)
{
  this->BValues = bValues;
  this->Modified();
}

vtkDoubleArray* vtkNrrdBridgeNRRDWriter::GetBValues()
{
  return this->BValues;
}

//----------------------------------------------------------------------------
void vtkNrrdBridgeNRRDWriter::SetAttribute(const std::string& key, const std::string& value)
{
  // A key holding ":=" would be split at the wrong place when read, a line break would end the
  // header line early, and a leading # would make the line a comment. Values need no such check
  // because EscapeValue handles them on writing.
  if (key.empty() || key.find(":=") != std::string::npos || key.find_first_of("\r\n") != std::string::npos ||
      key[0] == '#')
  {
    vtkErrorMacro(<< "SetAttribute: invalid key \"" << key << "\"");
    return;
  }
  this->Attributes[key] = value;
  this->Modified();
}

void vtkNrrdBridgeNRRDWriter::RemoveAttribute(const std::string& key)
{
  this->Attributes.erase(key);
  this->Modified();
}

std::vector<std::string> vtkNrrdBridgeNRRDWriter::GetAttributeKeys() const
{
  std::vector<std::string> keys;
  for (const auto& entry : this->Attributes)
  {
    keys.push_back(entry.first);
  }
  return keys;
}

//----------------------------------------------------------------------------
void vtkNrrdBridgeNRRDWriter::SetComponentAxisSplit(int firstAxisSize, const std::string& secondAxisKind)
{
  // Zero or less turns the split off. Whether the size divides the component count and the kind is
  // usable is checked in WriteData, since the image may be set later.
  const int size = std::max(0, firstAxisSize);
  if (size == this->ComponentAxisSplit && secondAxisKind == this->SecondComponentAxisKind)
  {
    return;
  }
  this->ComponentAxisSplit = size;
  this->SecondComponentAxisKind = secondAxisKind;
  this->Modified();
}

//----------------------------------------------------------------------------
std::string vtkNrrdBridgeNRRDWriter::HeaderText(const char* typeName, int components, const int dims[3],
  const double directions[3][3], const double origin[3], const std::string& componentKind, int dataTypeSize,
  const std::string& dataFileName) const
{
  const bool isDWI = this->DiffusionGradients != nullptr;
  const bool detached = !dataFileName.empty();
  const double toLps[3] = { -1.0, -1.0, 1.0 };
  std::ostringstream header;
  header.precision(std::numeric_limits<double>::max_digits10);
  header << "NRRD0004\n";
  header << "# NRRD file written by Tarnel\n";
  header << "type: " << typeName << "\n";
  const bool split = this->ComponentAxisSplit > 0;
  // A component axis is added just when it carries information: 3 dimensions for scalars, 4 for
  // several components, 5 when they are split. The sizes, directions and kinds lines below use the
  // same three cases and must keep listing the same number of axes.
  header << "dimension: " << (split ? 5 : components > 1 ? 4 : 3) << "\n";
  header << "space: left-posterior-superior\n";
  header << "sizes:";
  if (split)
  {
    // The first size varies fastest in memory: 12 components with a split of 3 are written as "3
    // 4" ahead of the image sizes.
    header << " " << this->ComponentAxisSplit << " " << components / this->ComponentAxisSplit;
  }
  else if (components > 1)
  {
    header << " " << components;
  }
  header << " " << dims[0] << " " << dims[1] << " " << dims[2] << "\n";
  header << "space directions:";
  if (split)
  {
    // Component axes have no direction in space, and NRRD marks them with "none".
    header << " none none";
  }
  else if (components > 1)
  {
    header << " none";
  }
  for (int c = 0; c < 3; ++c)
  {
    header << " " << VectorText(directions[c]);
  }
  header << "\n";
  header << "kinds:";
  if (split)
  {
    header << " " << componentKind << " " << this->SecondComponentAxisKind;
  }
  else if (components > 1)
  {
    header << " " << componentKind;
  }
  header << " domain domain domain\n";
  // Byte order has no meaning for one-byte types, so the line is left out for them.
  if (dataTypeSize > 1)
  {
    header << "endian: " << (MachineIsBigEndian() ? "big" : "little") << "\n";
  }
  header << "encoding: " << (this->UseCompression ? "gzip" : "raw") << "\n";
  header << "space origin: " << VectorText(origin) << "\n";
  if (this->MeasurementFrameMatrix)
  {
    header << "measurement frame:";
    for (int c = 0; c < 3; ++c)
    {
      // Each vector in the line is a column of the frame, with its first two entries negated to
      // match the LPS space declared above.
      double column[3];
      for (int r = 0; r < 3; ++r)
      {
        column[r] = toLps[r] * this->MeasurementFrameMatrix->GetElement(r, c);
      }
      header << " " << VectorText(column);
    }
    header << "\n";
  }
  if (detached)
  {
    header << "data file: " << dataFileName << "\n";
  }
  // For diffusion images these keys are filtered out of the user's attributes, because
  // WriteDiffusionFields writes its own and a key must not appear twice with different values. The
  // rfind calls at position 0 test for a prefix. Without gradients the same keys pass through as
  // ordinary attributes.
  auto isGenerated = [isDWI](const std::string& key) {
    return isDWI && (key == "modality" || key == "DWMRI_b-value" || key.rfind("DWMRI_gradient_", 0) == 0 ||
                      key.rfind("DWMRI_NEX_", 0) == 0);
  };
  for (const auto& entry : this->Attributes)
  {
    if (!isGenerated(entry.first))
    {
      header << entry.first << ":=" << EscapeValue(entry.second) << "\n";
    }
  }
  if (isDWI)
  {
    WriteDiffusionFields(header, this->DiffusionGradients, this->BValues, components);
  }
  // The blank line ends the header. In a single-file NRRD the voxel bytes start right after it.
  header << "\n";
  return header.str();
}

//----------------------------------------------------------------------------
void vtkNrrdBridgeNRRDWriter::WriteData()
{
  // Cleared first, so every early return below reports failure and no message from an earlier
  // write remains.
  this->WriteSucceeded = false;
  this->ErrorString.clear();
  vtkImageData* image = this->GetInput();
  if (!image)
  {
    this->SetError("WriteData: no input image");
    return;
  }
  if (!this->FileName || !*this->FileName)
  {
    this->SetError("WriteData: no file name");
    return;
  }
  vtkDataArray* tensors = image->GetPointData()->GetTensors();
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  // Tensors take precedence: when an image has both, its scalars are not written.
  vtkDataArray* array = tensors ? tensors : scalars;
  if (!array)
  {
    this->SetError("WriteData: the image has no scalars or tensors");
    return;
  }
  const char* typeName = NrrdTypeName(array->GetDataType());
  if (!typeName)
  {
    this->SetError(std::string("WriteData: unsupported scalar type ") + array->GetDataTypeAsString());
    return;
  }
  int extent[6];
  image->GetExtent(extent);
  int dims[3] = { extent[1] - extent[0] + 1, extent[3] - extent[2] + 1, extent[5] - extent[4] + 1 };
  // An empty extent gives a size below 1. The cast comes first so that the product is computed as
  // vtkIdType and does not overflow int for large images.
  if (dims[0] < 1 || dims[1] < 1 || dims[2] < 1 ||
      array->GetNumberOfTuples() != static_cast<vtkIdType>(dims[0]) * dims[1] * dims[2])
  {
    this->SetError("WriteData: the image extent does not match its data");
    return;
  }

  // Data to write: tensors reduced to 6 values when symmetric.
  vtkSmartPointer<vtkDataArray> data;
  std::string componentKind;
  const std::string dataError = DataToWrite(tensors, array, data, componentKind);
  if (!dataError.empty())
  {
    this->SetError(dataError);
    return;
  }
  // Taken from the reduced data, not the input array: symmetric 9-component tensors count as 6
  // from here on.
  const int components = data->GetNumberOfComponents();
  const bool isDWI = this->DiffusionGradients != nullptr;
  if (isDWI && (this->DiffusionGradients->GetNumberOfTuples() != components ||
                 this->DiffusionGradients->GetNumberOfComponents() != 3))
  {
    this->SetError("WriteData: one 3-component gradient per image component is needed");
    return;
  }
  if (isDWI && this->BValues && this->BValues->GetNumberOfTuples() != components)
  {
    this->SetError("WriteData: one b-value per image component is needed");
    return;
  }
  const bool split = this->ComponentAxisSplit > 0;
  // A split works for plain multi-component scalars alone, as tensors and diffusion images give
  // their component axis a fixed meaning. 12 components with a split of 5 leave a remainder of 2
  // and are refused.
  if (split && (tensors || isDWI || components % this->ComponentAxisSplit != 0))
  {
    this->SetError("WriteData: the " + std::to_string(components) + " components a voxel cannot be written as " +
                   "two axes of " + std::to_string(this->ComponentAxisSplit) + " and more values");
    return;
  }
  // The kinds line is separated by blanks, so an empty kind or one with white space would shift
  // the kinds of the axes after it.
  if (split && (this->SecondComponentAxisKind.empty() ||
                 this->SecondComponentAxisKind.find_first_of(" \t\r\n") != std::string::npos))
  {
    this->SetError("WriteData: invalid second component axis kind \"" + this->SecondComponentAxisKind + "\"");
    return;
  }
  // Tensors already have their kind from DataToWrite, and single-component images need none. A
  // kind set by the caller wins over the defaults, for diffusion images too.
  if (componentKind.empty() && (components > 1 || split))
  {
    if (this->VectorAxisKind && *this->VectorAxisKind)
    {
      componentKind = this->VectorAxisKind;
      if (componentKind.find_first_of(" \t\r\n") != std::string::npos)
      {
        this->SetError("WriteData: invalid vector axis kind \"" + componentKind + "\"");
        return;
      }
    }
    else
    {
      componentKind = isDWI ? "list" : "vector";
    }
  }

  // Geometry in LPS.
  vtkNew<vtkMatrix4x4> ijkToRas;
  ImageIJKToRAS(image, this->IJKToRASMatrix, ijkToRas);
  // A singular matrix would map different voxels to the same point, so the directions would not
  // describe a volume.
  if (ijkToRas->Determinant() == 0.0)
  {
    this->SetError("WriteData: the IJK-to-RAS matrix is singular");
    return;
  }
  double directions[3][3];
  double origin[3];
  LpsGeometry(ijkToRas, extent, directions, origin);

  // Header text.
  const bool detached =
    vtksys::SystemTools::LowerCase(vtksys::SystemTools::GetFilenameLastExtension(this->FileName)) == ".nhdr";
  // The header names the voxel file without its folder, so the pair can be moved together. For
  // "/data/Scan.NHDR" with compression this is "Scan.raw.gz", while dataPath is
  // "/data/Scan.raw.gz". Both stay empty for other extensions, which makes WriteNrrdFiles append
  // the voxels to the header.
  const std::string dataFileName = detached ? vtksys::SystemTools::GetFilenameWithoutLastExtension(this->FileName) +
                                                (this->UseCompression ? ".raw.gz" : ".raw")
                                            : std::string();
  const std::string dataPath = detached
                                 ? (vtksys::SystemTools::GetFilenamePath(this->FileName).empty()
                                       ? dataFileName
                                       : vtksys::SystemTools::GetFilenamePath(this->FileName) + "/" + dataFileName)
                                 : std::string();
  const std::string header = this->HeaderText(typeName, components, dims, directions, origin, componentKind,
    data->GetDataTypeSize(), dataFileName);

  if (detached && vtksys::SystemTools::FileExists(dataPath))
  {
    // x.mhd keeps its voxels in x.raw too: another image's data stays.
    const std::string owner =
      tarnel::ImageHeaderNamingDataFile(vtksys::SystemTools::GetFilenamePath(this->FileName), dataPath, this->FileName);
    if (!owner.empty())
    {
      this->SetError(std::string("WriteData: cannot write ") + this->FileName + ": its data file " + dataFileName +
                     " would replace the data of " + owner + " in the same folder");
      return;
    }
  }

  // The files, each replacing its target whole or not at all.
  const unsigned char* bytes = static_cast<const unsigned char*>(data->GetVoidPointer(0));
  // Both factors are widened before multiplying. A 512 x 512 x 300 image of int16 has 78643200
  // values, so 157286400 bytes.
  const size_t byteCount =
    static_cast<size_t>(data->GetNumberOfValues()) * static_cast<size_t>(data->GetDataTypeSize());
  std::string reason;
  if (!WriteNrrdFiles(this->FileName, dataPath, header, bytes, byteCount, this->UseCompression, this->CompressionLevel,
        reason))
  {
    this->SetError(std::string("WriteData: cannot write ") + this->FileName + (reason.empty() ? "" : ": " + reason));
    return;
  }
  // A load running on this thread reads the new header, not one it kept.
  tarnel::ForgetNrrdHeaderText(this->FileName);
  // Set last, after the files are in place, so true means that the whole write went through.
  this->WriteSucceeded = true;
}
