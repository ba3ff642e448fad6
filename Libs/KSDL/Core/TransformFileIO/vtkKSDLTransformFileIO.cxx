// The transform-file module of the scene library (see vtkKSDLTransformFileIO_p.h).

#include "vtkKSDLTransformFileIO_p.h"

#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>

#include <vtksys/SystemTools.hxx>

#include <itkAffineTransform.h>
#include <itkBSplineDeformableTransform.h>
#include <itkBSplineTransform.h>
#include <itkCompositeTransform.h>
#include <itkDisplacementFieldTransform.h>
#include <itkHDF5TransformIO.h>
#include <itkImage.h>
#include <itkImageRegionConstIterator.h>
#include <itkTransformFactoryBase.h>
#include <itkTransformFileReader.h>
#include <itkTransformFileWriter.h>

#include "itkFactoryRegistrarFormats.h"
#include "tarnelFileReplacement.h"
#include "tarnelProcessLeftovers.h"
#include "tarnelTransformFileCheck.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

// Reads ITK transform files into parts made of VTK matrices and grids, and writes such parts back
// as ITK transforms. Reading checks the file first, lets ITK load it, then converts the first
// transform found. Writing builds an ITK transform and passes it to Write, which sends HDF5 names
// down a staged path and other names through ITK's writer. Linear matrices stay in LPS, while
// grids and their vectors are held in RAS, so converting them negates the first two components.
// RegisterTransformIO has to run before ITK searches for a reader or writer, and a process-wide
// flag keeps its work to one run.
TARNEL_ITK_DECLARE_TRANSFORM_FORMATS(TARNEL_ITK_TRANSFORM_FORMATS)

namespace
{
using TransformType = itk::Transform<double, 3, 3>;
using TransformBaseType = itk::TransformBaseTemplate<double>;
using CompositeType = itk::CompositeTransform<double, 3>;
using FieldTransformType = itk::DisplacementFieldTransform<double, 3>;
using FieldType = FieldTransformType::DisplacementFieldType;
using BSplineType = itk::BSplineTransform<double, 3, 3>;
using BSplineDeformableType = itk::BSplineDeformableTransform<double, 3, 3>;
using CoefficientImageType = BSplineType::ImageType;
using CoefficientImages = BSplineType::CoefficientImageArray;

void RegisterTransformIO()
{
  // Threads that arrive together wait here until the first has finished, so none goes on with
  // half-registered formats. If the registration throws, the flag stays unset and the next call
  // tries again.
  static std::once_flag once;
  std::call_once(once, []() {
    tarnel::RegisterTransformTypes();
    // Once per process: where ITKFactoryRegistrar registered them, nothing changes.
    TARNEL_ITK_REGISTER_TRANSFORM_FORMATS(TARNEL_ITK_TRANSFORM_FORMATS);
  });
}

/// Matrix (LPS) of a linear ITK transform, from the images of the origin and the axes.
vtkSmartPointer<vtkMatrix4x4> LinearMatrixLPS(const TransformType* transform)
{
  // The bottom row is never written below: a new vtkMatrix4x4 is the identity, which leaves it at
  // 0 0 0 1. The result describes the whole transform only when that transform is linear, so
  // callers look at the transform category first.
  auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
  TransformType::InputPointType p;
  p.Fill(0.0);
  TransformType::OutputPointType origin = transform->TransformPoint(p);
  for (int axis = 0; axis < 3; ++axis)
  {
    TransformType::InputPointType e;
    e.Fill(0.0);
    e[axis] = 1.0;
    TransformType::OutputPointType q = transform->TransformPoint(e);
    for (int row = 0; row < 3; ++row)
    {
      // The image of an axis point includes the translation, so it is taken off to leave the
      // matrix column. With x scaled by 2 and shifted by 5, the origin goes to 5 and the point x =
      // 1 to 7, which gives 7 - 5 = 2 in the column and 5 in the last column.
      matrix->SetElement(row, axis, q[row] - origin[row]);
    }
  }
  for (int row = 0; row < 3; ++row)
  {
    matrix->SetElement(row, 3, origin[row]);
  }
  return matrix;
}

/// Whether every element of \a matrix is a finite number.
bool IsFiniteMatrix(const vtkMatrix4x4* matrix)
{
  // Element is a 4 x 4 array of doubles stored without gaps, so the 16 values can be walked from
  // the first one, bottom row included.
  const double* values = &matrix->Element[0][0];
  return std::all_of(values, values + 16, [](double value) { return std::isfinite(value); });
}

/// The field of an ITK displacement field transform as a VTK image of RAS
/// displacements and its grid-to-RAS matrix.
bool FieldToVTK(const FieldType* field, vtkImageData* image, vtkMatrix4x4* gridToRAS, std::string& why)
{
  if (!field)
  {
    why = "the displacement field transform holds no field";
    return false;
  }
  // The buffered region is the part of the field that is in memory, which is what the iterator
  // below may visit. Size, first index and pixel count are all taken from it so that they agree.
  FieldType::RegionType region = field->GetBufferedRegion();
  FieldType::SizeType size = region.GetSize();
  if (size[0] == 0 || size[1] == 0 || size[2] == 0)
  {
    why = "the displacement field is empty";
    return false;
  }
  // The image carries dimensions and values only. Its own origin and spacing are left alone,
  // because the placement of the grid is returned in gridToRAS.
  image->SetDimensions(static_cast<int>(size[0]), static_cast<int>(size[1]), static_cast<int>(size[2]));
  vtkNew<vtkDoubleArray> vectors;
  vectors->SetNumberOfComponents(3);
  vectors->SetNumberOfTuples(static_cast<vtkIdType>(region.GetNumberOfPixels()));
  itk::ImageRegionConstIterator<FieldType> it(field, region);
  vtkIdType i = 0;
  // ITK's region iterator and VTK's point numbering both run fastest along the first axis, so a
  // plain running counter puts each vector at its own grid point.
  for (it.GoToBegin(); !it.IsAtEnd(); ++it, ++i)
  {
    const FieldType::PixelType& v = it.Get();
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]))
    {
      why = "the displacement field holds a value that is not a finite number";
      return false;
    }
    // LPS and RAS differ in the sign of the first two axes, so a displacement of (1, 2, 3) in LPS
    // becomes (-1, -2, 3) in RAS.
    vectors->SetTuple3(i, -v[0], -v[1], v[2]);
  }
  image->GetPointData()->SetScalars(vectors);
  FieldType::PointType origin;
  // The position of the region's first index is used, not the field's origin, which belongs to
  // index 0. The two differ when the region starts at another index, while VTK point 0 is always
  // the first stored pixel.
  field->TransformIndexToPhysicalPoint(region.GetIndex(), origin);
  const FieldType::DirectionType& direction = field->GetDirection();
  const FieldType::SpacingType& spacing = field->GetSpacing();
  vtkNew<vtkMatrix4x4> gridToLPS;
  for (int row = 0; row < 3; ++row)
  {
    for (int axis = 0; axis < 3; ++axis)
    {
      // Each column is the step in space for one step along a grid axis: the unit direction scaled
      // by the spacing.
      gridToLPS->SetElement(row, axis, direction[row][axis] * spacing[axis]);
    }
    gridToLPS->SetElement(row, 3, origin[row]);
  }
  vtkNew<vtkMatrix4x4> flip;
  flip->SetElement(0, 0, -1);
  flip->SetElement(1, 1, -1);
  // The flip multiplies from the left, so it changes the sign of the output rows and leaves the
  // grid indices as they are. An x row of (2, 0, 0, 10) in LPS becomes (-2, 0, 0, -10).
  vtkMatrix4x4::Multiply4x4(flip, gridToLPS, gridToRAS);
  // Finite displacements do not rule out a bad origin, spacing or direction, so the grid is
  // checked apart from the values.
  if (!IsFiniteMatrix(gridToRAS))
  {
    why = "the grid of the displacement field is not given by finite numbers";
    return false;
  }
  return true;
}

/// The grid-to-RAS matrix of an ITK image grid (LPS).
void GridToRASMatrix(const CoefficientImageType* image, vtkMatrix4x4* gridToRAS)
{
  CoefficientImageType::PointType origin;
  // As for displacement fields, the point at the region's first index becomes the translation, so
  // that grid point 0 is the first control point even when the region does not start at index 0.
  image->TransformIndexToPhysicalPoint(image->GetLargestPossibleRegion().GetIndex(), origin);
  const CoefficientImageType::DirectionType& direction = image->GetDirection();
  const CoefficientImageType::SpacingType& spacing = image->GetSpacing();
  gridToRAS->Identity();
  for (int row = 0; row < 3; ++row)
  {
    // Rows 0 and 1 change sign and row 2 does not, which is the product with the LPS-to-RAS flip
    // written out by hand.
    const double flip = row < 2 ? -1.0 : 1.0;
    for (int axis = 0; axis < 3; ++axis)
    {
      gridToRAS->SetElement(row, axis, flip * direction[row][axis] * spacing[axis]);
    }
    gridToRAS->SetElement(row, 3, flip * origin[row]);
  }
}

/// The coefficients of a cubic B-spline (one ITK image per LPS component) as
/// a VTK image of RAS coefficients and its control points' grid-to-RAS matrix.
bool BSplineToVTK(const CoefficientImages& images, vtkImageData* image, vtkMatrix4x4* gridToRAS, std::string& why)
{
  const CoefficientImageType* first = images[0].GetPointer();
  // One image per component is needed, and the pointers are tested before the first use because
  // the region is read from the first image.
  if (!first || !images[1] || !images[2])
  {
    why = "the B-spline transform holds no coefficients";
    return false;
  }
  const CoefficientImageType::RegionType region = first->GetLargestPossibleRegion();
  const CoefficientImageType::SizeType size = region.GetSize();
  for (int axis = 0; axis < 3; ++axis)
  {
    // The cubic spline needs 4 control points along each axis.
    if (size[axis] < 4)
    {
      why = "the B-spline grid has fewer than 4 control points along an axis";
      return false;
    }
  }
  const size_t count = region.GetNumberOfPixels();
  for (int c = 0; c < 3; ++c)
  {
    // The loop below reads the three buffers side by side with one index. That holds only if the
    // images share the same region and have all of it in memory, so that each buffer has count
    // values in the same order.
    if (images[c]->GetLargestPossibleRegion() != region || images[c]->GetBufferedRegion() != region ||
        !images[c]->GetBufferPointer())
    {
      why = "the B-spline coefficients do not cover its grid";
      return false;
    }
  }
  image->SetDimensions(static_cast<int>(size[0]), static_cast<int>(size[1]), static_cast<int>(size[2]));
  vtkNew<vtkDoubleArray> coefficients;
  coefficients->SetNumberOfComponents(3);
  coefficients->SetNumberOfTuples(static_cast<vtkIdType>(count));
  const double* x = images[0]->GetBufferPointer();
  const double* y = images[1]->GetBufferPointer();
  const double* z = images[2]->GetBufferPointer();
  for (size_t i = 0; i < count; ++i)
  {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(z[i]))
    {
      why = "the B-spline holds a coefficient that is not a finite number";
      return false;
    }
    coefficients->SetTuple3(static_cast<vtkIdType>(i), -x[i], -y[i], z[i]);
  }
  image->GetPointData()->SetScalars(coefficients);
  // The placement is taken from the first image alone. The comparison above covers the regions of
  // the three images, not their origin, spacing or direction.
  GridToRASMatrix(first, gridToRAS);
  if (!IsFiniteMatrix(gridToRAS))
  {
    why = "the grid of the B-spline is not given by finite numbers";
    return false;
  }
  return true;
}

/// An ITK cubic B-spline transform from RAS coefficients on the control
/// point grid \a gridToRAS.
BSplineType::Pointer BSplineFromVTK(vtkImageData* coefficients, vtkMatrix4x4* gridToRAS, std::string& why)
{
  // A null image leaves values null and the dimensions at 0, so the test below turns it away with
  // the same message as a grid of the wrong shape.
  vtkDataArray* values = coefficients ? coefficients->GetPointData()->GetScalars() : nullptr;
  int dims[3] = { 0, 0, 0 };
  if (coefficients)
  {
    coefficients->GetDimensions(dims);
  }
  // The cast on the first factor makes the product run in vtkIdType and not in int, which a large
  // grid could overflow. The match with the tuple count also keeps the copy loop within the
  // allocated buffers.
  if (!values || values->GetNumberOfComponents() != 3 || dims[0] < 4 || dims[1] < 4 || dims[2] < 4 ||
      values->GetNumberOfTuples() != static_cast<vtkIdType>(dims[0]) * dims[1] * dims[2])
  {
    why = "the B-spline does not hold 3 coefficients for each point of a grid of at least 4 x 4 x 4";
    return nullptr;
  }
  CoefficientImageType::RegionType region;
  CoefficientImageType::SizeType size;
  CoefficientImageType::SpacingType spacing;
  CoefficientImageType::PointType origin;
  CoefficientImageType::DirectionType direction;
  for (int axis = 0; axis < 3; ++axis)
  {
    size[axis] = static_cast<itk::SizeValueType>(dims[axis]);
    double length = 0.0;
    for (int row = 0; row < 3; ++row)
    {
      length += gridToRAS->GetElement(row, axis) * gridToRAS->GetElement(row, axis);
    }
    // The matrix holds direction and spacing multiplied together, so the length of a column is the
    // spacing and the column divided by it is the direction. A first column of (-2, 0, 0) in RAS
    // gives spacing 2 and, after the sign flip, the LPS direction (1, 0, 0).
    spacing[axis] = std::sqrt(length);
    // This has to come before the division by the spacing. Written as a negated comparison, it
    // also turns away a spacing that is not a number, for which a test for <= 0 would be false.
    if (!(spacing[axis] > 0.0))
    {
      why = "the B-spline grid has a zero spacing";
      return nullptr;
    }
    for (int row = 0; row < 3; ++row)
    {
      const double flip = row < 2 ? -1.0 : 1.0;
      direction[row][axis] = flip * gridToRAS->GetElement(row, axis) / spacing[axis];
    }
    // Here axis serves as the row of the translation column: a RAS origin of (10, 20, 30) becomes
    // (-10, -20, 30) in LPS.
    origin[axis] = (axis < 2 ? -1.0 : 1.0) * gridToRAS->GetElement(axis, 3);
  }
  // Only the size is set, so the region starts at index 0 and the origin computed above belongs to
  // the first control point.
  region.SetSize(size);
  CoefficientImages images;
  for (int c = 0; c < 3; ++c)
  {
    images[c] = CoefficientImageType::New();
    images[c]->SetRegions(region);
    images[c]->SetSpacing(spacing);
    images[c]->SetOrigin(origin);
    images[c]->SetDirection(direction);
    images[c]->Allocate();
    double* buffer = images[c]->GetBufferPointer();
    const double flip = c < 2 ? -1.0 : 1.0;
    for (vtkIdType i = 0; i < values->GetNumberOfTuples(); ++i)
    {
      // The interleaved RAS tuples are split into one buffer per component, with the sign of the
      // first two components turned back to LPS. Point order is the same on both sides, so the
      // tuple index is also the buffer index.
      buffer[i] = flip * values->GetComponent(i, c);
    }
  }
  BSplineType::Pointer bspline = BSplineType::New();
  bspline->SetCoefficientImages(images);
  return bspline;
}

/// Whether a text transform file just written holds \a written whole: the
/// text writer does not report a write that stopped (a full disk), so the
/// file is read back and compared. Other formats pass.
bool WrittenTextTransformReadsBack(const std::string& fileName, const TransformBaseType* written, std::string& why)
{
  if (!vtkKSDLIsTransformFileNameOfKind(fileName, vtkKSDLTransformFileKind::Txt))
  {
    return true;
  }
  using ReaderType = itk::TransformFileReaderTemplate<double>;
  ReaderType::Pointer reader = ReaderType::New();
  reader->SetFileName(fileName);
  try
  {
    // The reader finds its format through the registered factories, so RegisterTransformIO must
    // have run. Write calls it before it gets here.
    reader->Update();
  }
  catch (const std::exception&)
  {
    why = "the written file does not read back (disk full?)";
    return false;
  }
  const ReaderType::TransformListType* list = reader->GetTransformList();
  const TransformBaseType* back = list && !list->empty() ? list->front().GetPointer() : nullptr;
  // The sizes are compared first so that the loop below can index both parameter lists up to the
  // same count.
  if (!back || back->GetNumberOfParameters() != written->GetNumberOfParameters() ||
      back->GetFixedParameters().Size() != written->GetFixedParameters().Size())
  {
    why = "the written file does not hold the whole transform (disk full?)";
    return false;
  }
  for (unsigned int i = 0; i < written->GetNumberOfParameters(); ++i)
  {
    const double a = written->GetParameters()[i];
    const double b = back->GetParameters()[i];
    // The tolerance leaves room for rounding in the conversion to text and back. It is relative
    // for large values and absolute for small ones: 1e-9 for a parameter of 0.5, 2e-6 for one of
    // 2000.
    if (std::fabs(a - b) > 1e-9 * std::max(1.0, std::fabs(a)))
    {
      why = "the written file does not hold the whole transform (disk full?)";
      return false;
    }
  }
  return true;
}

/// Whether \a fileName is named as an HDF5 file.
bool IsHDF5FileName(const std::string& fileName)
{
  return vtkKSDLIsTransformFileNameOfKind(fileName, vtkKSDLTransformFileKind::HDF5);
}

/// The bytes an HDF5 file of \a transform may take at most: its parameters
/// and fixed parameters (those of each transform of a composite) as doubles, and
/// room for the file's own structures.
unsigned long long HDF5FileSizeBound(const TransformBaseType* transform)
{
  unsigned long long values = 0;
  unsigned long long transformCount = 1;
  if (const CompositeType* composite = dynamic_cast<const CompositeType*>(transform))
  {
    // The composite counts as one transform besides its components, since it has an entry of its
    // own in the file: two components give a count of 3.
    transformCount += composite->GetNumberOfTransforms();
    for (unsigned int i = 0; i < composite->GetNumberOfTransforms(); ++i)
    {
      const TransformType* component = composite->GetNthTransformConstPointer(i);
      values += component->GetNumberOfParameters() + component->GetFixedParameters().size();
    }
  }
  else
  {
    values = transform->GetNumberOfParameters() + transform->GetFixedParameters().size();
  }
  // A quarter is added to the raw data, then 16384 bytes per transform and 65536 for the file. A
  // single affine has 12 parameters and 3 fixed ones, so 15 * 8 * 5 / 4 = 150 and the bound is 150
  // + 16384 + 65536 = 82070 bytes.
  return values * sizeof(double) * 5 / 4 + transformCount * 16384 + 65536;
}

/// Why a file of \a bytes cannot be written in \a folder now (no room, a
/// file-size limit), as errno; 0 when it can be tried.
int RoomProblem(const std::string& folder, unsigned long long bytes)
{
  struct rlimit limit;
  // The soft limit is the one the system enforces on writes. If the limit cannot be read, it is
  // treated as no obstacle and the free space decides.
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && bytes > limit.rlim_cur)
  {
    return EFBIG;
  }
  struct statvfs space;
  if (::statvfs(folder.c_str(), &space) != 0)
  {
    return errno;
  }
  // f_bavail counts the blocks open to unprivileged users, in units of f_frsize. For a bound of
  // 82070 bytes, 20 free blocks of 4096 (81920 bytes) give ENOSPC, while 21 (86016 bytes) give 0.
  // The answer holds for this moment only, as other processes may use up the room.
  return static_cast<unsigned long long>(space.f_bavail) * space.f_frsize < bytes ? ENOSPC : 0;
}

/// Copies the file \a from onto the file \a to (made before), every write
/// checked; 0 or the errno of the failure.
int CopyFileContent(const std::string& from, const std::string& to)
{
  const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0)
  {
    return errno;
  }
  // Without O_CREAT the open fails when the target does not exist, and O_NOFOLLOW makes it fail
  // when the last path component is a symbolic link. O_TRUNC drops earlier content, so no old tail
  // remains behind a shorter file.
  const int target = ::open(to.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (target < 0)
  {
    // The error number is saved first because close may change errno.
    const int failure = errno;
    ::close(source);
    return failure;
  }
  int failure = 0;
  std::vector<char> buffer(1 << 20);
  while (!failure)
  {
    const ssize_t count = ::read(source, buffer.data(), buffer.size());
    // A read interrupted by a signal has moved no data and is simply repeated.
    if (count < 0 && errno == EINTR)
    {
      continue;
    }
    // A count of 0 is the end of the file and leaves failure at 0; a negative count is a real
    // error.
    if (count <= 0)
    {
      failure = count < 0 ? errno : 0;
      break;
    }
    tarnel::WriteAll(target, buffer.data(), static_cast<std::size_t>(count), failure);
  }
  // Some file systems report a failed write only on close, so its result counts too. An earlier
  // failure is kept, since it is the cause.
  if (::close(target) != 0 && !failure)
  {
    failure = errno;
  }
  ::close(source);
  return failure;
}

/// Writes \a transform as the HDF5 file \a writtenName. The HDF5 library
/// does not survive a file whose writes fail (a full disk, a file-size
/// limit): it keeps the file open, and its clean-up at exit crashes on it.
/// Its writes are therefore made where they do not fail: a private file of
/// the memory file system ("/dev/shm") with room for the file's largest
/// size, copied to the disk afterwards with every write checked. Without
/// such room the file is written in place only when that folder has room
/// for it, and refused otherwise before the library writes anything.
bool WriteHDF5(const std::string& fileName, const std::string& writtenName, TransformBaseType* transform, bool compress,
  std::string& error)
{
  const unsigned long long bound = HDF5FileSizeBound(transform);
  const std::string memoryFolder = "/dev/shm";
  const char* const memoryPrefix = "tarnel-transform-";
  std::string staged;
  struct stat state;
  // The staging folder must exist, be writable and have room for the bound. When one of these
  // fails, staged stays empty, and that is what selects writing in place below.
  if (::stat(memoryFolder.c_str(), &state) == 0 && S_ISDIR(state.st_mode) &&
      ::access(memoryFolder.c_str(), W_OK) == 0 && RoomProblem(memoryFolder, bound) == 0)
  {
    // What writes of killed processes left there goes first.
    tarnel::RemoveMarkedLeftoversOfEndedProcesses(memoryFolder, memoryPrefix);
    std::string pattern = memoryFolder + "/" + tarnel::MarkedNamePrefix(memoryPrefix) + "XXXXXX";
    // mkstemp replaces the X characters in the string itself and creates the file with access for
    // the owner only, so the name is taken before HDF5 opens it.
    const int descriptor = ::mkstemp(&pattern[0]);
    if (descriptor >= 0)
    {
      ::close(descriptor);
      staged = pattern;
    }
  }
  if (staged.empty())
  {
    const std::string folder = vtksys::SystemTools::GetFilenamePath(writtenName);
    // A bare file name such as a.h5 has an empty folder part, which stands for the current folder;
    // statvfs needs it spelled out as a dot.
    if (const int problem = RoomProblem(folder.empty() ? std::string(".") : folder, bound))
    {
      error = "Cannot write transform file " + fileName + ": " + std::strerror(problem);
      return false;
    }
  }
  using IOType = itk::HDF5TransformIOTemplate<double>;
  bool written = false;
  try
  {
    IOType::Pointer io = IOType::New();
    // Messages name fileName, the file the user asked for, while the bytes go to the staged file
    // or to writtenName.
    io->SetFileName(staged.empty() ? writtenName : staged);
    io->SetUseCompression(compress);
    IOType::ConstTransformListType transforms;
    transforms.push_back(transform);
    io->SetTransformList(transforms);
    io->Write();
    written = true;
  }
  catch (const itk::ExceptionObject& e)
  {
    error = "Cannot write transform file " + fileName + ": " + e.GetDescription();
  }
  catch (const std::exception& e)
  {
    error = "Cannot write transform file " + fileName + ": " + e.what();
  }
  if (written && !staged.empty())
  {
    // The copy does not create its target, so with staging the caller must have made writtenName
    // beforehand.
    if (const int failure = CopyFileContent(staged, writtenName))
    {
      error = "Cannot write transform file " + fileName + ": " + std::strerror(failure);
      written = false;
    }
  }
  // Reached after success, a caught exception or a failed copy alike, so the staged file does not
  // go on taking up memory.
  if (!staged.empty())
  {
    ::unlink(staged.c_str());
  }
  return written;
}

// Common end of the write methods. The name fileName chooses the HDF5 path and appears in
// messages, while writtenName is the file that gets the data. ITK's writer sees just writtenName
// and picks the format from it, so both names need an ending of the same format. After a failure
// writtenName is left as it is, and moving it to fileName is not done here either.
bool Write(const std::string& fileName, const std::string& writtenName, TransformBaseType* transform, bool compress,
  std::string& error)
{
  // A value that is no finite number would be written as it is, and the
  // file then refused by every reader (the text reader stops at "nan").
  const TransformBaseType::ParametersType& parameters = transform->GetParameters();
  const TransformBaseType::FixedParametersType& fixed = transform->GetFixedParameters();
  auto finite = [](double value) { return std::isfinite(value); };
  if (!std::all_of(parameters.begin(), parameters.end(), finite) || !std::all_of(fixed.begin(), fixed.end(), finite))
  {
    error = "Cannot write transform file " + fileName + ": the transform holds a value that is not a finite number.";
    return false;
  }
  if (IsHDF5FileName(fileName))
  {
    return WriteHDF5(fileName, writtenName, transform, compress, error);
  }
  // Needed on this path because the writer looks up its format among the registered factories; the
  // HDF5 path makes its format object directly.
  RegisterTransformIO();
  using WriterType = itk::TransformFileWriterTemplate<double>;
  WriterType::Pointer writer = WriterType::New();
  writer->SetInput(transform);
  writer->SetFileName(writtenName);
  writer->SetUseCompression(compress);
  try
  {
    writer->Update();
  }
  catch (const itk::ExceptionObject& e)
  {
    error = "Cannot write transform file " + fileName + ": " + e.GetDescription();
    return false;
  }
  catch (const std::exception& e)
  {
    error = "Cannot write transform file " + fileName + ": " + e.what();
    return false;
  }
  std::string why;
  // This runs after Update has returned without an exception, which for text files does not yet
  // prove that the data is on the disk.
  if (!WrittenTextTransformReadsBack(writtenName, transform, why))
  {
    error = "Cannot write transform file " + fileName + ": " + why;
    return false;
  }
  return true;
}

// Turns files into Content and parts into files. It adds no fields of its own, so calls share no
// state through the object. Read keeps the order of a composite's parts and WriteParts adds them
// in the order given, so a list that is read and written again keeps its order.
class TransformFileIO : public vtkKSDLTransformFileIO
{
public:
  bool Read(const std::string& fileName, Content& content, std::string& error) override
  {
    // Both the readers and the transform classes named in a file are found through factories, so
    // they must be registered before the reader updates.
    RegisterTransformIO();
    bool walkedAsHDF5 = false;
    // A file that fails the check never reaches the ITK reader.
    if (!tarnel::CheckTransformFileBeforeReading(fileName, &error, &walkedAsHDF5))
    {
      return false;
    }
    using ReaderType = itk::TransformFileReaderTemplate<double>;
    ReaderType::Pointer reader = ReaderType::New();
    reader->SetFileName(fileName);
    if (walkedAsHDF5 && vtkKSDLIsTransformFileNameOfKind(fileName, vtkKSDLTransformFileKind::HDF5))
    {
      // The check opened it as HDF5, which is what the toolkit's search for
      // a reader would find (the text and MATLAB readers go by the name):
      // the search would make every reader and open the file once more.
      reader->SetTransformIO(itk::HDF5TransformIOTemplate<double>::New());
    }
    try
    {
      reader->Update();
    }
    catch (const itk::ExceptionObject& e)
    {
      error = "Cannot read transform file " + fileName + ": " + e.GetDescription();
      return false;
    }
    catch (const std::exception& e)
    {
      error = "Cannot read transform file " + fileName + ": " + e.what();
      return false;
    }
    const ReaderType::TransformListType* list = reader->GetTransformList();
    if (!list || list->empty())
    {
      error = "The transform file " + fileName + " holds no transform.";
      return false;
    }
    if (list->size() > 1)
    {
      content.Warnings.push_back("The transform file " + fileName + " holds several transforms; the first is read.");
    }
    TransformBaseType* base = list->front().GetPointer();
    // The file may hold a transform of another dimension, such as a 2-D one; the cast then gives
    // null and the class name goes into the message.
    TransformType* transform = dynamic_cast<TransformType*>(base);
    if (!transform)
    {
      error = std::string("The transform file holds a ") + base->GetNameOfClass() + ", not a 3-D transform.";
      return false;
    }
    // The category is asked of the whole transform, so a composite made up of linear transforms
    // also ends here: two affines come out as one part with their combined matrix.
    if (transform->GetTransformCategory() == TransformType::TransformCategoryEnum::Linear)
    {
      content.Linear = true;
      Part part;
      part.Kind = Part::Linear;
      part.MatrixLPS = LinearMatrixLPS(transform);
      // A lone linear transform with a bad value fails the whole read, as nothing else would be
      // left. Inside a mixed composite the same fault marks just that part as damaged.
      if (!IsFiniteMatrix(part.MatrixLPS))
      {
        error = "Cannot read transform file " + fileName + ": its transform holds a value that is not a finite number.";
        return false;
      }
      content.Parts.push_back(part);
      return true;
    }
    // These are plain pointers into objects owned by the reader's list, which lives until Read
    // returns. The converted parts hold their own VTK copies.
    std::vector<const TransformType*> parts;
    if (CompositeType* composite = dynamic_cast<CompositeType*>(transform))
    {
      for (size_t i = 0; i < composite->GetNumberOfTransforms(); ++i)
      {
        parts.push_back(composite->GetNthTransformConstPointer(static_cast<unsigned int>(i)));
      }
    }
    else
    {
      parts.push_back(transform);
    }
    for (const TransformType* transformPart : parts)
    {
      Part part;
      if (transformPart->GetTransformCategory() == TransformType::TransformCategoryEnum::Linear)
      {
        part.Kind = Part::Linear;
        part.MatrixLPS = LinearMatrixLPS(transformPart);
        if (!IsFiniteMatrix(part.MatrixLPS))
        {
          part.Kind = Part::Damaged;
          part.Text = "a linear part holds a value that is not a finite number";
        }
      }
      else if (const FieldTransformType* fieldTransform = dynamic_cast<const FieldTransformType*>(transformPart))
      {
        part.Field = vtkSmartPointer<vtkImageData>::New();
        part.GridToRAS = vtkSmartPointer<vtkMatrix4x4>::New();
        // On failure the reason goes straight into the part's text and the part is still added, so
        // the caller sees its place in the list. Its image and matrix may then be only partly
        // filled and go with Kind, which has to be looked at first.
        part.Kind = FieldToVTK(fieldTransform->GetDisplacementField(), part.Field, part.GridToRAS, part.Text)
                      ? Part::DisplacementField
                      : Part::Damaged;
      }
      else if (const BSplineType* bspline = dynamic_cast<const BSplineType*>(transformPart))
      {
        part.Field = vtkSmartPointer<vtkImageData>::New();
        part.GridToRAS = vtkSmartPointer<vtkMatrix4x4>::New();
        part.Kind = BSplineToVTK(bspline->GetCoefficientImages(), part.Field, part.GridToRAS, part.Text)
                      ? Part::BSpline
                      : Part::Damaged;
      }
      else if (const BSplineDeformableType* deformable = dynamic_cast<const BSplineDeformableType*>(transformPart))
      {
        part.Field = vtkSmartPointer<vtkImageData>::New();
        part.GridToRAS = vtkSmartPointer<vtkMatrix4x4>::New();
        // The older deformable class stores its coefficients in the same image type, so both
        // classes give the same kind of part; BSplineFromVTK then writes either one as a
        // BSplineTransform.
        part.Kind = BSplineToVTK(deformable->GetCoefficientImages(), part.Field, part.GridToRAS, part.Text)
                      ? Part::BSpline
                      : Part::Damaged;
      }
      else
      {
        // Ends here for other non-linear classes, including a non-linear composite nested in the
        // composite and a B-spline whose order is not 3. The class name is kept as the text.
        part.Kind = Part::Unsupported;
        part.Text = transformPart->GetNameOfClass();
      }
      content.Parts.push_back(part);
    }
    return true;
  }

  bool WriteLinear(const std::string& fileName, const std::string& writtenName, vtkMatrix4x4* lps, bool compress,
    std::string& error) override
  {
    // The temporary smart pointer lives until the end of the full expression, so the transform
    // exists for as long as Write uses its raw pointer.
    return Write(fileName, writtenName, Affine(lps), compress, error);
  }

  bool WriteParts(const std::string& fileName, const std::string& writtenName, const std::vector<Part>& parts,
    bool compress, std::string& error) override
  {
    // The parts are converted in full before Write is called, so one that cannot be converted ends
    // the call with nothing written.
    std::vector<TransformType::Pointer> transforms;
    for (const Part& part : parts)
    {
      if (part.Kind == Part::Linear && part.MatrixLPS)
      {
        transforms.push_back(Affine(part.MatrixLPS).GetPointer());
        continue;
      }
      if (part.Kind == Part::DisplacementField && part.Field && part.GridToRAS &&
          part.Field->GetPointData()->GetScalars())
      {
        transforms.push_back(FieldTransform(part.Field, part.GridToRAS).GetPointer());
        continue;
      }
      // The preset text is for parts that no branch accepts. When BSplineFromVTK is called and
      // fails, it replaces the text with its own reason.
      std::string why = "only linear, displacement field and B-spline parts are written";
      BSplineType::Pointer bspline =
        part.Kind == Part::BSpline && part.GridToRAS ? BSplineFromVTK(part.Field, part.GridToRAS, why) : nullptr;
      if (!bspline)
      {
        error = "Cannot write transform file " + fileName + ": " + why + ".";
        return false;
      }
      transforms.push_back(bspline.GetPointer());
    }
    if (transforms.empty())
    {
      error = "Cannot write transform file " + fileName + ": there is no transform to write.";
      return false;
    }
    // A single part is written bare, without a composite around it, so a lone linear part is also
    // read back through the linear branch of Read.
    if (transforms.size() == 1)
    {
      return Write(fileName, writtenName, transforms.front(), compress, error);
    }
    // A composite applies the transform added last first: add them in the
    // file's order.
    CompositeType::Pointer composite = CompositeType::New();
    for (const TransformType::Pointer& transform : transforms)
    {
      composite->AddTransform(transform);
    }
    return Write(fileName, writtenName, composite, compress, error);
  }

  static itk::AffineTransform<double, 3>::Pointer Affine(vtkMatrix4x4* lps)
  {
    using AffineType = itk::AffineTransform<double, 3>;
    AffineType::Pointer affine = AffineType::New();
    AffineType::MatrixType matrix;
    AffineType::OutputVectorType offset;
    for (int row = 0; row < 3; ++row)
    {
      for (int col = 0; col < 3; ++col)
      {
        matrix[row][col] = lps->GetElement(row, col);
      }
      offset[row] = lps->GetElement(row, 3);
    }
    // The transform's center stays at the origin, which makes the offset equal to the translation
    // column. The bottom row of the matrix is not read, so the input has to be an affine matrix.
    affine->SetMatrix(matrix);
    affine->SetOffset(offset);
    return affine;
  }

  bool WriteDisplacementField(const std::string& fileName, const std::string& writtenName, vtkImageData* field,
    vtkMatrix4x4* gridToRAS, bool compress, std::string& error) override
  {
    return Write(fileName, writtenName, FieldTransform(field, gridToRAS), compress, error);
  }

  /// An ITK displacement field transform from RAS displacements on the grid
  /// \a gridToRAS.
  static FieldTransformType::Pointer FieldTransform(vtkImageData* field, vtkMatrix4x4* gridToRAS)
  {
    int dims[3];
    field->GetDimensions(dims);
    FieldType::Pointer image = FieldType::New();
    FieldType::RegionType region;
    FieldType::SizeType size;
    FieldType::IndexType start;
    start.Fill(0);
    FieldType::SpacingType spacing;
    FieldType::PointType origin;
    FieldType::DirectionType direction;
    vtkNew<vtkMatrix4x4> gridToLPS;
    vtkNew<vtkMatrix4x4> flip;
    flip->SetElement(0, 0, -1);
    flip->SetElement(1, 1, -1);
    // The same flip serves both directions, since applying it twice gives the identity.
    vtkMatrix4x4::Multiply4x4(flip, gridToRAS, gridToLPS);
    for (int axis = 0; axis < 3; ++axis)
    {
      size[axis] = static_cast<itk::SizeValueType>(dims[axis]);
      double length = std::sqrt(gridToLPS->GetElement(0, axis) * gridToLPS->GetElement(0, axis) +
                                gridToLPS->GetElement(1, axis) * gridToLPS->GetElement(1, axis) +
                                gridToLPS->GetElement(2, axis) * gridToLPS->GetElement(2, axis));
      // As in BSplineFromVTK, the column length becomes the spacing and the column divided by it
      // the direction, here taken from a matrix already turned to LPS.
      spacing[axis] = length;
      for (int row = 0; row < 3; ++row)
      {
        direction[row][axis] = gridToLPS->GetElement(row, axis) / length;
      }
      origin[axis] = gridToLPS->GetElement(axis, 3);
    }
    region.SetSize(size);
    region.SetIndex(start);
    image->SetRegions(region);
    image->SetSpacing(spacing);
    image->SetOrigin(origin);
    image->SetDirection(direction);
    image->Allocate();
    vtkDataArray* vectors = field->GetPointData()->GetScalars();
    FieldType::PixelType* buffer = image->GetBufferPointer();
    for (vtkIdType i = 0; i < vectors->GetNumberOfTuples(); ++i)
    {
      // GetTuple3 returns a pointer to storage that the array reuses, so the values are taken over
      // before the next call.
      double* v = vectors->GetTuple3(i);
      buffer[i][0] = -v[0];
      buffer[i][1] = -v[1];
      buffer[i][2] = v[2];
    }
    FieldTransformType::Pointer fieldTransform = FieldTransformType::New();
    fieldTransform->SetDisplacementField(image);
    return fieldTransform;
  }
};
} // namespace

// C linkage and default visibility keep the plain name in the library's symbol table, so the
// function can be looked up by that name at run time.
extern "C" __attribute__((visibility("default"))) void* vtkKSDLTransformFileIOInstance()
{
  // Made on the first call and kept for the life of the process: callers share this one object and
  // must not delete it.
  static TransformFileIO io;
  // The cast to the interface comes before the conversion to void*, because a void* may only be
  // cast back to the type it was made from. The receiver casts to vtkKSDLTransformFileIO*.
  return static_cast<vtkKSDLTransformFileIO*>(&io);
}
