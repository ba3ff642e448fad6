#include "vtkToolkitBridgeImageWriter.h"
#include "vtkToolkitBridgeImageFileChecker.h"
#include "vtkToolkitBridgeImageIOFactoryRegistration.h"
#include "vtkToolkitBridgeMetaImageHeader.h"

#include <tarnelFileReplacement.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkInformation.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>

#include <itkImageIOBase.h>
#include <itkImageIOFactory.h>

#include <vtkNrrdBridgeNRRDReader.h>
#include <tarnelImageDataFile.h>
#include <tarnelNrrdFileName.h>

#include <vtkNew.h>
#include <vtksys/Directory.hxx>
#include <vtksys/SystemTools.hxx>

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <vector>

#include <unistd.h>

vtkStandardNewMacro(vtkToolkitBridgeImageWriter);

namespace
{
bool ComponentFromVTKType(int type, itk::IOComponentEnum& component)
{
  switch (type)
  {
    case VTK_CHAR:
#if VTK_TYPE_CHAR_IS_SIGNED
      component = itk::IOComponentEnum::CHAR;
#else
      component = itk::IOComponentEnum::UCHAR;
#endif
      return true;
    case VTK_SIGNED_CHAR: component = itk::IOComponentEnum::CHAR; return true;
    case VTK_UNSIGNED_CHAR: component = itk::IOComponentEnum::UCHAR; return true;
    case VTK_SHORT: component = itk::IOComponentEnum::SHORT; return true;
    case VTK_UNSIGNED_SHORT: component = itk::IOComponentEnum::USHORT; return true;
    case VTK_INT: component = itk::IOComponentEnum::INT; return true;
    case VTK_UNSIGNED_INT: component = itk::IOComponentEnum::UINT; return true;
    case VTK_LONG: component = itk::IOComponentEnum::LONG; return true;
    case VTK_UNSIGNED_LONG: component = itk::IOComponentEnum::ULONG; return true;
    case VTK_LONG_LONG:
    case VTK_ID_TYPE: component = itk::IOComponentEnum::LONGLONG; return true;
    case VTK_UNSIGNED_LONG_LONG: component = itk::IOComponentEnum::ULONGLONG; return true;
    case VTK_FLOAT: component = itk::IOComponentEnum::FLOAT; return true;
    case VTK_DOUBLE: component = itk::IOComponentEnum::DOUBLE; return true;
    default: return false;
  }
}

/// Whether the files an image IO wrote under \a header hold the whole image
/// of \a imageBytes bytes: the IOs do not report failed writes (a full
/// disk), so what is on disk is read back as the readers will see it.
bool VerifyWrittenFiles(const std::string& header, unsigned long long imageBytes, bool compressed, std::string& why)
{
  if (!vtkToolkitBridgeImageFileChecker::IsRegularFile(header))
  {
    why = "the image writer wrote no file";
    return false;
  }
  if (vtkToolkitBridgeMetaImageHeader::IsMetaImageFile(header))
  {
    return vtkToolkitBridgeImageFileChecker::CheckMetaImageFile(header, why) &&
           vtkToolkitBridgeImageFileChecker::CheckDataComplete(header, why);
  }
  if (vtkToolkitBridgeImageFileChecker::HasNiftiFileName(header))
  {
    return vtkToolkitBridgeImageFileChecker::CheckNiftiHeader(header, why) &&
           vtkToolkitBridgeImageFileChecker::CheckDataComplete(header, why);
  }
  if (tarnel::IsNrrdFileName(header))
  {
    vtkNew<vtkNrrdBridgeNRRDReader> reader;
    reader->SetFileName(header.c_str());
    if (!reader->ReadHeader() || !reader->CheckDataComplete())
    {
      why = reader->GetErrorString();
      return false;
    }
    return true;
  }
  // Other formats: the files together hold at least the image, or a whole
  // compressed stream of it.
  const std::string folder = vtksys::SystemTools::GetFilenamePath(header);
  vtksys::Directory directory;
  directory.Load(folder);
  unsigned long long total = 0;
  for (unsigned long i = 0; i < directory.GetNumberOfFiles(); ++i)
  {
    const std::string entry = directory.GetFile(i);
    if (entry == "." || entry == "..")
    {
      continue;
    }
    const std::string path = folder + "/" + entry;
    if (vtksys::SystemTools::LowerCase(entry).size() > 3 &&
        vtksys::SystemTools::LowerCase(entry).compare(entry.size() - 3, 3, ".gz") == 0)
    {
      gzFile file = gzopen(path.c_str(), "rb");
      std::vector<char> buffer(1 << 16);
      int count = 0;
      while (file && (count = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
      {
        total += static_cast<unsigned long long>(count);
      }
      int status = Z_OK;
      if (!file || (gzerror(file, &status), status != Z_OK) || count < 0)
      {
        if (file)
        {
          gzclose(file);
        }
        why = "the compressed file " + entry + " is incomplete";
        return false;
      }
      gzclose(file);
    }
    else
    {
      total += static_cast<unsigned long long>(vtksys::SystemTools::FileLength(path));
    }
  }
  if (!compressed && total < imageBytes)
  {
    why = "only " + std::to_string(total) + " of at least " + std::to_string(imageBytes) +
          " bytes were written (disk full?)";
    return false;
  }
  if (total == 0)
  {
    why = "nothing was written (disk full?)";
    return false;
  }
  return true;
}
} // namespace

namespace
{
/// Reads back the header written under \a header and compares it with what
/// was written (\a dimension axes of \a dims voxels, LPS geometry, \a
/// components values per voxel). Some formats take any image and keep less
/// of it without a word: GIPL files keep one value per voxel, VTK, GIPL and
/// MRC files no orientation. Values or voxels lost are an error (false, with
/// the reason in \a why); lost geometry is told in \a lost ("orientation",
/// "origin", "spacing"), the file being otherwise whole.
bool CheckWrittenHeader(const std::string& header, unsigned int dimension, const int dims[3], const double spacing[3],
  const double origin[3], const double direction[3][3], int components, std::string& lost, std::string& why)
{
  itk::ImageIOBase::Pointer io;
  try
  {
    io = itk::ImageIOFactory::CreateImageIO(header.c_str(), itk::IOFileModeEnum::ReadMode);
    if (!io)
    {
      why = "the written file is not recognised by any image reader";
      return false;
    }
    io->SetFileName(header);
    io->ReadImageInformation();
  }
  catch (const std::exception& e)
  {
    why = std::string("the written file cannot be read back: ") + e.what();
    return false;
  }
  const unsigned int read = std::min(io->GetNumberOfDimensions(), 3u);
  // More is no loss: grey BMP files are written with a palette and read as RGB.
  if (static_cast<int>(io->GetNumberOfComponents()) < components)
  {
    why = "the format keeps " + std::to_string(io->GetNumberOfComponents()) + " value(s) per voxel and the image has " +
          std::to_string(components);
    return false;
  }
  for (unsigned int d = 0; d < 3; ++d)
  {
    const long long size = d < read ? static_cast<long long>(io->GetDimensions(d)) : 1;
    if (size != dims[d])
    {
      why = "the format does not keep the image's size";
      return false;
    }
  }
  // Axes that a file does not hold are taken as the readers take them:
  // along their LPS axis, at 0, and of the written spacing.
  bool orientationLost = false;
  bool originLost = false;
  bool spacingLost = false;
  for (unsigned int d = 0; d < 3; ++d)
  {
    const std::vector<double> axis = d < read ? io->GetDirection(d) : std::vector<double>();
    for (unsigned int r = 0; r < 3; ++r)
    {
      const double kept = r < axis.size() && r < read ? axis[r] : (d < read || r != d ? 0.0 : 1.0);
      const double written = d < dimension && r < dimension ? direction[d][r] : (r == d ? 1.0 : 0.0);
      orientationLost = orientationLost || std::fabs(kept - written) > 1e-4 ||
                        (d < dimension && r >= dimension && std::fabs(direction[d][r]) > 1e-4);
    }
    const double keptOrigin = d < read ? io->GetOrigin(d) : 0.0;
    const double writtenOrigin = d < dimension ? origin[d] : 0.0;
    originLost = originLost || std::fabs(keptOrigin - writtenOrigin) > 1e-3 + 1e-5 * std::fabs(writtenOrigin) ||
                 (d >= dimension && std::fabs(origin[d]) > 1e-3);
    if (d < read && d < dimension)
    {
      spacingLost = spacingLost || std::fabs(io->GetSpacing(d) - spacing[d]) > 1e-4 * std::fabs(spacing[d]);
    }
  }
  std::vector<std::string> items;
  if (orientationLost)
  {
    items.emplace_back("orientation");
  }
  if (originLost)
  {
    items.emplace_back("origin");
  }
  if (spacingLost)
  {
    items.emplace_back("spacing");
  }
  lost.clear();
  for (size_t i = 0; i < items.size(); ++i)
  {
    lost += (i == 0 ? "" : (i + 1 == items.size() ? " and " : ", ")) + items[i];
  }
  return true;
}
} // namespace

namespace
{
/// The image IO that writes \a fileName: the first registered IO that can,
/// the formats of the on-demand module after the common ones. Null when none.
itk::ImageIOBase::Pointer CreateWriteImageIO(const char* fileName)
{
  // Chosen by the extension in lower case: several IOs compare it
  // case-sensitively (BRAIN.MHA found no writer).
  const std::string name = vtkToolkitBridgeImageFileChecker::NameWithLowerCaseExtension(fileName);
  if (vtkToolkitBridgeImageFileChecker::HasNiftiFileName(fileName))
  {
    // The NIfTI library reads its extensions in lower or in upper case, never
    // mixed (.nii.GZ): such a file would not load again.
    const std::string given(fileName);
    const bool compressed = name.size() > 3 && name.compare(name.size() - 3, 3, ".gz") == 0;
    const size_t at = name.rfind('.', compressed ? name.size() - 4 : std::string::npos);
    const std::string extension = at == std::string::npos ? std::string() : given.substr(at);
    const bool lower =
      std::none_of(extension.begin(), extension.end(), [](unsigned char c) { return std::isupper(c); });
    const bool upper =
      std::none_of(extension.begin(), extension.end(), [](unsigned char c) { return std::islower(c); });
    if (!lower && !upper)
    {
      return nullptr;
    }
  }
  itk::ImageIOBase::Pointer io = itk::ImageIOFactory::CreateImageIO(name.c_str(), itk::IOFileModeEnum::WriteMode);
  if (!io && !vtkToolkitBridgeImageIOFactoryRegistration::AreOnDemandFactoriesRegistered() &&
      vtkToolkitBridgeImageIOFactoryRegistration::RegisterOnDemandFactories())
  {
    io = itk::ImageIOFactory::CreateImageIO(name.c_str(), itk::IOFileModeEnum::WriteMode);
  }
  return io;
}
} // namespace

//----------------------------------------------------------------------------
vtkToolkitBridgeImageWriter::vtkToolkitBridgeImageWriter()
  : FileName(nullptr)
  , UseCompression(false)
  , WriteSucceeded(false)
{
  vtkToolkitBridgeImageIOFactoryRegistration::RegisterCommonFactories();
}

vtkToolkitBridgeImageWriter::~vtkToolkitBridgeImageWriter()
{
  this->SetFileName(nullptr);
}

void vtkToolkitBridgeImageWriter::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "FileName: " << (this->FileName ? this->FileName : "(none)") << "\n";
  os << indent << "UseCompression: " << this->UseCompression << "\n";
}

int vtkToolkitBridgeImageWriter::FillInputPortInformation(int, vtkInformation* info)
{
  info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkImageData");
  return 1;
}

vtkImageData* vtkToolkitBridgeImageWriter::GetInput()
{
  return vtkImageData::SafeDownCast(this->Superclass::GetInput());
}

namespace
{
/// Why writing \a target failed: the system's reason when the folder cannot
/// take a file now (a full disk, a read-only file system), asked while the
/// partial output still fills it; otherwise what the writer said.
std::string WriteFailure(const std::string& target, const std::string& detail)
{
  const std::string reason = tarnel::WriteFailureReason(target);
  if (!reason.empty())
  {
    return "WriteData: cannot write " + target + ": " + reason;
  }
  return "WriteData: cannot write " + target + (detail.empty() ? std::string() : ": " + detail);
}
/// Removes the private folder a write goes into, and what is left in it.
struct PartialRemover
{
  std::string Folder;
  ~PartialRemover()
  {
    vtksys::Directory directory;
    if (directory.Load(this->Folder))
    {
      for (unsigned long i = 0; i < directory.GetNumberOfFiles(); ++i)
      {
        const std::string entry = directory.GetFile(i);
        if (entry != "." && entry != "..")
        {
          std::remove((this->Folder + "/" + entry).c_str());
        }
      }
    }
    ::rmdir(this->Folder.c_str());
  }
};

/// Sets up the image IO for the image's grid (in LPS) and voxels: the
/// dimension written (2 for one slice where the format takes no third),
/// sizes, spacing, origin, directions, component and pixel type, the file
/// and the region written. The dimension set.
unsigned int SetUpImageIO(itk::ImageIOBase* io, const int dims[3], const double spacing[3], const double origin[3],
  const double direction[3][3], itk::IOComponentEnum component, int components, const std::string& fileName,
  bool useCompression)
{
  unsigned int dimension = 3;
  if (dims[2] == 1 && !io->SupportsDimension(3))
  {
    dimension = 2;
  }
  io->SetNumberOfDimensions(dimension);
  for (unsigned int d = 0; d < dimension; ++d)
  {
    io->SetDimensions(d, static_cast<itk::SizeValueType>(dims[d]));
    io->SetSpacing(d, spacing[d]);
    io->SetOrigin(d, origin[d]);
    std::vector<double> axis(direction[d], direction[d] + dimension);
    io->SetDirection(d, axis);
  }
  io->SetComponentType(component);
  io->SetNumberOfComponents(static_cast<unsigned int>(components));
  if (components == 1)
  {
    io->SetPixelType(itk::IOPixelEnum::SCALAR);
  }
  else if (components == 3 && component == itk::IOComponentEnum::UCHAR && dimension == 2)
  {
    io->SetPixelType(itk::IOPixelEnum::RGB);
  }
  else if (components == 4 && component == itk::IOComponentEnum::UCHAR && dimension == 2)
  {
    io->SetPixelType(itk::IOPixelEnum::RGBA);
  }
  else
  {
    io->SetPixelType(itk::IOPixelEnum::VECTOR);
  }
  io->SetFileName(fileName);
  io->SetUseCompression(useCompression);
  itk::ImageIORegion region(dimension);
  for (unsigned int d = 0; d < dimension; ++d)
  {
    region.SetIndex(d, 0);
    region.SetSize(d, static_cast<itk::SizeValueType>(dims[d]));
  }
  io->SetIORegion(region);
  return dimension;
}

/// Moves the files written into the private folder over the target's:
/// data files first, the file named by the caller last. A data file of the
/// format's own name (x.raw for x.nhdr and for x.mhd) may be the data of
/// another image of the folder: it is not replaced. The error, empty when
/// all are in place.
std::string MoveIntoPlace(const std::string& partialFolder, const std::string& folder, const std::string& name,
  const std::string& target)
{
  std::vector<std::string> files;
  vtksys::Directory directory;
  directory.Load(partialFolder);
  for (unsigned long i = 0; i < directory.GetNumberOfFiles(); ++i)
  {
    const std::string entry = directory.GetFile(i);
    if (entry != "." && entry != ".." && entry != name)
    {
      files.push_back(entry);
    }
  }
  for (const std::string& file : files)
  {
    const std::string destination = (folder.empty() ? std::string() : folder + "/") + file;
    if (vtksys::SystemTools::FileExists(destination))
    {
      const std::string owner = tarnel::ImageHeaderNamingDataFile(folder, destination, target);
      if (!owner.empty())
      {
        return "WriteData: cannot write " + target + ": its data file " + file + " would replace the data of " + owner +
               " in the same folder";
      }
    }
  }
  files.push_back(name);
  for (const std::string& file : files)
  {
    // The header goes in under the target's own name.
    const std::string destination = file == name ? target : (folder.empty() ? std::string() : folder + "/") + file;
    std::string replaceError;
    if (!tarnel::ReplaceFile(partialFolder + "/" + file, destination, &replaceError))
    {
      return "WriteData: " + replaceError;
    }
  }
  return std::string();
}
/// The grid of the image's extent in LPS: the spacing and direction
/// ([axis][row]) of each axis and the origin (the first voxel's).
void LpsGrid(vtkMatrix4x4* ijkToRas, const int extent[6], double spacing[3], double direction[3][3], double origin[3])
{
  const double toLps[3] = { -1.0, -1.0, 1.0 };
  for (int c = 0; c < 3; ++c)
  {
    for (int r = 0; r < 3; ++r)
    {
      direction[c][r] = toLps[r] * ijkToRas->GetElement(r, c);
    }
    spacing[c] = vtkMath::Normalize(direction[c]);
  }
  for (int r = 0; r < 3; ++r)
  {
    double o = ijkToRas->GetElement(r, 3);
    for (int c = 0; c < 3; ++c)
    {
      o += ijkToRas->GetElement(r, c) * extent[2 * c];
    }
    origin[r] = toLps[r] * o;
  }
}
} // namespace

void vtkToolkitBridgeImageWriter::SetError(const std::string& message)
{
  this->ErrorString = message;
  vtkErrorMacro(<< message);
}

void vtkToolkitBridgeImageWriter::SetIJKToRASMatrix(vtkMatrix4x4* matrix)
{
  vtkSmartPointer<vtkMatrix4x4> copy;
  if (matrix)
  {
    copy = vtkSmartPointer<vtkMatrix4x4>::New();
    copy->DeepCopy(matrix);
  }
  this->IJKToRASMatrix = copy;
  this->Modified();
}

void vtkToolkitBridgeImageWriter::SetRasToIJKMatrix(vtkMatrix4x4* matrix)
{
  vtkSmartPointer<vtkMatrix4x4> copy;
  if (matrix)
  {
    copy = vtkSmartPointer<vtkMatrix4x4>::New();
    vtkMatrix4x4::Invert(matrix, copy);
  }
  this->IJKToRASMatrix = copy;
  this->Modified();
}

vtkMatrix4x4* vtkToolkitBridgeImageWriter::GetIJKToRASMatrix()
{
  return this->IJKToRASMatrix;
}

int vtkToolkitBridgeImageWriter::CanWriteFile(const char* fileName)
{
  if (!fileName || !*fileName)
  {
    return 0;
  }
  try
  {
    return CreateWriteImageIO(fileName) ? 1 : 0;
  }
  catch (...)
  {
    return 0;
  }
}

//----------------------------------------------------------------------------
void vtkToolkitBridgeImageWriter::WriteData()
{
  this->WriteSucceeded = false;
  this->ErrorString.clear();
  this->WarningString.clear();
  vtkImageData* image = this->GetInput();
  if (!image || !image->GetPointData()->GetScalars())
  {
    this->SetError("WriteData: no input image with scalars");
    return;
  }
  if (!this->FileName || !*this->FileName)
  {
    this->SetError("WriteData: no file name");
    return;
  }
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  itk::IOComponentEnum component = itk::IOComponentEnum::UNKNOWNCOMPONENTTYPE;
  if (!ComponentFromVTKType(scalars->GetDataType(), component))
  {
    this->SetError(std::string("WriteData: unsupported scalar type ") + scalars->GetDataTypeAsString());
    return;
  }
  int extent[6];
  image->GetExtent(extent);
  const int dims[3] = { extent[1] - extent[0] + 1, extent[3] - extent[2] + 1, extent[5] - extent[4] + 1 };
  if (dims[0] < 1 || dims[1] < 1 || dims[2] < 1 ||
      scalars->GetNumberOfTuples() != static_cast<vtkIdType>(dims[0]) * dims[1] * dims[2])
  {
    this->SetError("WriteData: the image extent does not match its data");
    return;
  }
  vtkNew<vtkMatrix4x4> ijkToRas;
  if (this->IJKToRASMatrix)
  {
    ijkToRas->DeepCopy(this->IJKToRASMatrix);
  }
  else
  {
    double spacing[3];
    double origin[3];
    image->GetSpacing(spacing);
    image->GetOrigin(origin);
    for (int i = 0; i < 3; ++i)
    {
      ijkToRas->SetElement(i, i, spacing[i]);
      ijkToRas->SetElement(i, 3, origin[i]);
    }
  }
  if (ijkToRas->Determinant() == 0.0)
  {
    this->SetError("WriteData: the IJK-to-RAS matrix is singular");
    return;
  }
  double spacing[3];
  double direction[3][3]; // [axis][row]
  double origin[3];
  LpsGrid(ijkToRas, extent, spacing, direction, origin);

  // Every file of the format (header and data files) is written into a
  // private folder beside the target, checked, and only then moved over the
  // old files: a failed or short write leaves them as they were.
  const std::string target = this->FileName;
  const std::string folder = vtksys::SystemTools::GetFilenamePath(target);
  const std::string name = vtksys::SystemTools::GetFilenameName(target);
  std::string besideError;
  const std::string partialFolder = tarnel::CreateFolderBeside(target, &besideError);
  if (partialFolder.empty())
  {
    this->SetError("WriteData: cannot create a temporary folder beside " + target + ": " + besideError);
    return;
  }
  const PartialRemover remover{ partialFolder };
  // Written under the extension in lower case (the IOs decide on it, the
  // NIfTI one whether to compress), moved in under the name as given.
  const std::string writtenName = vtkToolkitBridgeImageFileChecker::NameWithLowerCaseExtension(name);
  const std::string written = partialFolder + "/" + writtenName;
  const unsigned long long imageBytes = static_cast<unsigned long long>(scalars->GetNumberOfValues()) *
                                        static_cast<unsigned long long>(scalars->GetDataTypeSize());
  unsigned int dimension = 3;
  try
  {
    itk::ImageIOBase::Pointer io = CreateWriteImageIO(this->FileName);
    if (!io)
    {
      this->SetError(std::string("WriteData: no image writer for ") + this->FileName);
      return;
    }
    dimension = SetUpImageIO(io, dims, spacing, origin, direction, component, scalars->GetNumberOfComponents(), written,
      this->UseCompression);
    // Written from the image's own voxels; sent to the disk as they are
    // written, so that the sync before the replacement is short.
    tarnel::EarlyWriteback writeback(written);
    io->WriteImageInformation();
    io->Write(scalars->GetVoidPointer(0));
  }
  catch (const std::bad_alloc&)
  {
    this->SetError(std::string("WriteData: out of memory writing ") + this->FileName);
    return;
  }
  catch (const std::exception& e)
  {
    this->SetError(WriteFailure(target, e.what()));
    return;
  }
  catch (...)
  {
    this->SetError(WriteFailure(target, std::string()));
    return;
  }
  std::string why;
  if (!VerifyWrittenFiles(written, imageBytes, this->UseCompression, why))
  {
    this->SetError(WriteFailure(target, why));
    return;
  }
  std::string lost;
  if (!CheckWrittenHeader(written, dimension, dims, spacing, origin, direction, scalars->GetNumberOfComponents(), lost,
        why))
  {
    this->SetError("WriteData: cannot write " + target + ": " + why);
    return;
  }
  const std::string moveError = MoveIntoPlace(partialFolder, folder, writtenName, target);
  if (!moveError.empty())
  {
    this->SetError(moveError);
    return;
  }
  if (!lost.empty())
  {
    this->WarningString = "the file format of " + name + " does not keep the image's " + lost;
  }
  this->WriteSucceeded = true;
}
