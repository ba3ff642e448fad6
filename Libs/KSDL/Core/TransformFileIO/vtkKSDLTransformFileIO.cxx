// The transform-file module of the scene library (see vtkKSDLTransformFileIO_p.h).

#include "vtkKSDLTransformFileIO_p.h"

#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkNew.h>
#include <vtkPointData.h>

#include <vtksys/SystemTools.hxx>

#include <itkAffineTransform.h>
#include <itkCompositeTransform.h>
#include <itkDisplacementFieldTransform.h>
#include <itkImage.h>
#include <itkImageRegionConstIterator.h>
#include <itkTransformFactoryBase.h>
#include <itkTransformFileReader.h>
#include <itkTransformFileWriter.h>

#include "itkFactoryRegistrarFormats.h"

#include <hdf5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

TARNEL_ITK_DECLARE_TRANSFORM_FORMATS(TARNEL_ITK_TRANSFORM_FORMATS)

namespace
{
using TransformType = itk::Transform<double, 3, 3>;
using TransformBaseType = itk::TransformBaseTemplate<double>;
using CompositeType = itk::CompositeTransform<double, 3>;
using FieldTransformType = itk::DisplacementFieldTransform<double, 3>;
using FieldType = FieldTransformType::DisplacementFieldType;

void RegisterTransformIO()
{
  static std::once_flag once;
  std::call_once(once, []() {
    itk::TransformFactoryBase::RegisterDefaultTransforms();
    // Once per process: where ITKFactoryRegistrar registered them, nothing changes.
    TARNEL_ITK_REGISTER_TRANSFORM_FORMATS(TARNEL_ITK_TRANSFORM_FORMATS);
  });
}

/// Matrix (LPS) of a linear ITK transform, from the images of the origin and the axes.
vtkSmartPointer<vtkMatrix4x4> LinearMatrixLPS(const TransformType* transform)
{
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
      matrix->SetElement(row, axis, q[row] - origin[row]);
    }
  }
  for (int row = 0; row < 3; ++row)
  {
    matrix->SetElement(row, 3, origin[row]);
  }
  return matrix;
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
  FieldType::RegionType region = field->GetBufferedRegion();
  FieldType::SizeType size = region.GetSize();
  if (size[0] == 0 || size[1] == 0 || size[2] == 0)
  {
    why = "the displacement field is empty";
    return false;
  }
  image->SetDimensions(static_cast<int>(size[0]), static_cast<int>(size[1]), static_cast<int>(size[2]));
  vtkNew<vtkDoubleArray> vectors;
  vectors->SetNumberOfComponents(3);
  vectors->SetNumberOfTuples(static_cast<vtkIdType>(region.GetNumberOfPixels()));
  itk::ImageRegionConstIterator<FieldType> it(field, region);
  vtkIdType i = 0;
  for (it.GoToBegin(); !it.IsAtEnd(); ++it, ++i)
  {
    const FieldType::PixelType& v = it.Get();
    vectors->SetTuple3(i, -v[0], -v[1], v[2]);
  }
  image->GetPointData()->SetScalars(vectors);
  FieldType::PointType origin;
  field->TransformIndexToPhysicalPoint(region.GetIndex(), origin);
  const FieldType::DirectionType& direction = field->GetDirection();
  const FieldType::SpacingType& spacing = field->GetSpacing();
  vtkNew<vtkMatrix4x4> gridToLPS;
  for (int row = 0; row < 3; ++row)
  {
    for (int axis = 0; axis < 3; ++axis)
    {
      gridToLPS->SetElement(row, axis, direction[row][axis] * spacing[axis]);
    }
    gridToLPS->SetElement(row, 3, origin[row]);
  }
  vtkNew<vtkMatrix4x4> flip;
  flip->SetElement(0, 0, -1);
  flip->SetElement(1, 1, -1);
  vtkMatrix4x4::Multiply4x4(flip, gridToLPS, gridToRAS);
  return true;
}

/// Whether a text transform file just written holds \a written whole: the
/// text writer does not report a write that stopped (a full disk), so the
/// file is read back and compared. Other formats pass.
bool WrittenTextTransformReadsBack(const std::string& fileName, const TransformBaseType* written, std::string& why)
{
  const std::string extension = vtksys::SystemTools::LowerCase(vtksys::SystemTools::GetFilenameLastExtension(fileName));
  if (extension != ".tfm" && extension != ".txt")
  {
    return true;
  }
  using ReaderType = itk::TransformFileReaderTemplate<double>;
  ReaderType::Pointer reader = ReaderType::New();
  reader->SetFileName(fileName);
  try
  {
    reader->Update();
  }
  catch (const std::exception&)
  {
    why = "the written file does not read back (disk full?)";
    return false;
  }
  const ReaderType::TransformListType* list = reader->GetTransformList();
  const TransformBaseType* back = list && !list->empty() ? list->front().GetPointer() : nullptr;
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
    if (std::fabs(a - b) > 1e-9 * std::max(1.0, std::fabs(a)))
    {
      why = "the written file does not hold the whole transform (disk full?)";
      return false;
    }
  }
  return true;
}

bool Write(const std::string& fileName, const std::string& writtenName, TransformBaseType* transform, bool compress,
  std::string& error)
{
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
  if (!WrittenTextTransformReadsBack(writtenName, transform, why))
  {
    error = "Cannot write transform file " + fileName + ": " + why;
    return false;
  }
  return true;
}

/// What a file states of one of its transforms, before the toolkit reads it.
struct StatedTransform
{
  std::string Type;
  unsigned long long Parameters = 0;
  std::vector<double> Fixed;
};

/// The transforms of a text transform file (".tfm", ".txt"): the
/// "Transform:", "Parameters:" and "FixedParameters:" lines.
bool StatedTextTransforms(const std::string& fileName, std::vector<StatedTransform>& stated)
{
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  if (!file)
  {
    return false;
  }
  std::string line;
  while (std::getline(file, line))
  {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || line.empty() || line[0] == '#')
    {
      continue;
    }
    std::string key = line.substr(0, colon);
    key.erase(0, key.find_first_not_of(" \t"));
    key.erase(key.find_last_not_of(" \t\r") + 1);
    std::istringstream values(line.substr(colon + 1));
    if (key == "Transform")
    {
      stated.emplace_back();
      values >> stated.back().Type;
    }
    else if (key == "Parameters" && !stated.empty())
    {
      std::string value;
      unsigned long long count = 0;
      while (values >> value)
      {
        ++count;
      }
      stated.back().Parameters = count;
    }
    else if (key == "FixedParameters" && !stated.empty())
    {
      std::string value;
      stated.back().Fixed.clear();
      while (values >> value && stated.back().Fixed.size() < 4096)
      {
        stated.back().Fixed.push_back(std::strtod(value.c_str(), nullptr));
      }
    }
  }
  return true;
}

/// The transform of a MATLAB version 4 matrix file (".mat", already walked
/// whole by the storage node): its first matrix is named after the
/// transform type and holds the parameters, the matrix "fixed" the fixed
/// parameters.
bool StatedMatlabTransforms(const std::string& fileName, std::vector<StatedTransform>& stated)
{
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  if (!file)
  {
    return false;
  }
  std::vector<char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  size_t offset = 0;
  while (data.size() - offset >= 20)
  {
    const unsigned char* header = reinterpret_cast<const unsigned char*>(&data[offset]);
    const bool little = header[0] == 0 && header[1] == 0 && header[2] == 0 && header[3] == 0;
    auto word = [header, little](int index) {
      const unsigned char* b = header + 4 * index;
      return little ? static_cast<uint32_t>(b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24)
                    : static_cast<uint32_t>(b[3] | b[2] << 8 | b[1] << 16 | uint32_t(b[0]) << 24);
    };
    const unsigned long long rows = word(1), columns = word(2), nameLength = word(4);
    const unsigned long long block = 20 + nameLength + 8 * rows * columns;
    if (nameLength < 1 || nameLength > 256 || rows > 4096 || columns > 4096 || block > data.size() - offset)
    {
      return false;
    }
    const std::string name(&data[offset + 20], static_cast<size_t>(nameLength - 1));
    if (name == "fixed" && !stated.empty())
    {
      for (unsigned long long i = 0; i < rows * columns && i < 4096; ++i)
      {
        unsigned char bytes[8];
        std::memcpy(bytes, &data[offset + 20 + nameLength + 8 * i], 8);
        if (!little)
        {
          std::reverse(bytes, bytes + 8);
        }
        double value = 0.0;
        std::memcpy(&value, bytes, 8);
        stated.back().Fixed.push_back(value);
      }
    }
    else
    {
      stated.emplace_back();
      stated.back().Type = name;
      stated.back().Parameters = rows * columns;
    }
    offset += static_cast<size_t>(block);
  }
  return true;
}

/// The transforms of an HDF5 transform file: the groups under
/// "/TransformGroup", each with its type and the sizes of its parameter
/// data sets. Files of another layout state nothing (the toolkit reports
/// them).
bool StatedHDF5Transforms(const std::string& fileName, std::vector<StatedTransform>& stated)
{
  H5E_auto2_t previousHandler = nullptr;
  void* previousData = nullptr;
  H5Eget_auto2(H5E_DEFAULT, &previousHandler, &previousData);
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
  struct Restore
  {
    H5E_auto2_t Handler;
    void* Data;
    ~Restore() { H5Eset_auto2(H5E_DEFAULT, this->Handler, this->Data); }
  } restore{ previousHandler, previousData };
  const hid_t file = H5Fopen(fileName.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
  if (file < 0)
  {
    return false;
  }
  auto count = [](hid_t group, const char* name, std::vector<double>* values) -> long long {
    if (H5Lexists(group, name, H5P_DEFAULT) <= 0)
    {
      return -1;
    }
    const hid_t dataset = H5Dopen2(group, name, H5P_DEFAULT);
    if (dataset < 0)
    {
      return -1;
    }
    const hid_t space = H5Dget_space(dataset);
    const hssize_t points = space < 0 ? -1 : H5Sget_simple_extent_npoints(space);
    if (values && points > 0 && points <= 4096)
    {
      values->resize(static_cast<size_t>(points));
      if (H5Dread(dataset, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, values->data()) < 0)
      {
        values->clear();
      }
    }
    if (space >= 0)
    {
      H5Sclose(space);
    }
    H5Dclose(dataset);
    return static_cast<long long>(points);
  };
  auto text = [](hid_t group, const char* name) -> std::string {
    std::string result;
    if (H5Lexists(group, name, H5P_DEFAULT) <= 0)
    {
      return result;
    }
    const hid_t dataset = H5Dopen2(group, name, H5P_DEFAULT);
    if (dataset < 0)
    {
      return result;
    }
    const hid_t type = H5Dget_type(dataset);
    if (type >= 0 && H5Tget_class(type) == H5T_STRING)
    {
      if (H5Tis_variable_str(type) > 0)
      {
        const hid_t memory = H5Tcopy(H5T_C_S1);
        H5Tset_size(memory, H5T_VARIABLE);
        const hid_t space = H5Dget_space(dataset);
        if (space >= 0 && H5Sget_simple_extent_npoints(space) == 1)
        {
          char* value = nullptr;
          if (H5Dread(dataset, memory, H5S_ALL, H5S_ALL, H5P_DEFAULT, &value) >= 0 && value)
          {
            result = value;
            H5Dvlen_reclaim(memory, space, H5P_DEFAULT, &value);
          }
        }
        if (space >= 0)
        {
          H5Sclose(space);
        }
        H5Tclose(memory);
      }
      else
      {
        const size_t size = H5Tget_size(type);
        const hid_t space = H5Dget_space(dataset);
        if (size > 0 && size <= 4096 && space >= 0 && H5Sget_simple_extent_npoints(space) == 1)
        {
          std::vector<char> value(size + 1, '\0');
          const hid_t memory = H5Tcopy(H5T_C_S1);
          H5Tset_size(memory, size);
          if (H5Dread(dataset, memory, H5S_ALL, H5S_ALL, H5P_DEFAULT, value.data()) >= 0)
          {
            result = value.data();
          }
          H5Tclose(memory);
        }
        if (space >= 0)
        {
          H5Sclose(space);
        }
      }
    }
    if (type >= 0)
    {
      H5Tclose(type);
    }
    H5Dclose(dataset);
    return result;
  };
  if (H5Lexists(file, "/TransformGroup", H5P_DEFAULT) > 0)
  {
    const hid_t groups = H5Gopen2(file, "/TransformGroup", H5P_DEFAULT);
    H5G_info_t info;
    if (groups >= 0 && H5Gget_info(groups, &info) >= 0)
    {
      for (hsize_t i = 0; i < info.nlinks && i < 100000; ++i)
      {
        const std::string name = std::to_string(i);
        if (H5Lexists(groups, name.c_str(), H5P_DEFAULT) <= 0)
        {
          continue;
        }
        const hid_t group = H5Gopen2(groups, name.c_str(), H5P_DEFAULT);
        if (group < 0)
        {
          continue;
        }
        StatedTransform transform;
        transform.Type = text(group, "TransformType");
        const long long parameters = count(group, "TransformParameters", nullptr);
        transform.Parameters = parameters < 0 ? 0 : static_cast<unsigned long long>(parameters);
        const long long fixed = count(group, "TransformFixedParameters", &transform.Fixed);
        if (fixed > 4096)
        {
          // More fixed parameters than any transform has: refused below.
          transform.Fixed.assign(4097, 0.0);
        }
        stated.push_back(transform);
        H5Gclose(group);
      }
    }
    if (groups >= 0)
    {
      H5Gclose(groups);
    }
  }
  H5Fclose(file);
  return true;
}

/// Transforms on a grid (B-splines, displacement and velocity fields) take
/// the grid size from their fixed parameters (size, origin, spacing and
/// direction) and allocate it when the toolkit sets them: the grid must
/// match the parameters the file holds before the toolkit sees the file
/// (ITK 5.2's reader frees memory twice when the allocation fails).
bool GridsMatchParameters(const std::vector<StatedTransform>& stated, std::string& why)
{
  static const char* const gridTypes[] = { "BSplineTransform_", "BSplineDeformableTransform_",
    "DisplacementFieldTransform_", "GaussianSmoothingOnUpdateDisplacementFieldTransform_",
    "BSplineSmoothingOnUpdateDisplacementFieldTransform_", "GaussianExponentialDiffeomorphicTransform_",
    "BSplineExponentialDiffeomorphicTransform_", "ConstantVelocityFieldTransform_" };
  for (const StatedTransform& transform : stated)
  {
    bool grid = false;
    for (const char* prefix : gridTypes)
    {
      grid = grid || transform.Type.compare(0, std::strlen(prefix), prefix) == 0;
    }
    if (!grid)
    {
      continue;
    }
    // The dimension is the last number of the type name ("..._double_3_3").
    const size_t underscore = transform.Type.rfind('_');
    const int dimension = underscore == std::string::npos ? 0 : std::atoi(transform.Type.c_str() + underscore + 1);
    if (dimension < 1 || dimension > 4)
    {
      why = "the transform " + transform.Type + " has no valid dimension";
      return false;
    }
    const size_t expected = static_cast<size_t>(dimension) * (3 + dimension);
    if (transform.Fixed.size() != expected)
    {
      why = "the " + transform.Type + " has " + std::to_string(transform.Fixed.size()) + " fixed parameters instead of " +
        std::to_string(expected);
      return false;
    }
    unsigned long long points = 1;
    for (int axis = 0; axis < dimension; ++axis)
    {
      const double size = transform.Fixed[static_cast<size_t>(axis)];
      if (!std::isfinite(size) || size < 1.0 || size > 1.0e9 || size != std::floor(size))
      {
        why = "the grid of the " + transform.Type + " has an invalid size";
        return false;
      }
      points *= static_cast<unsigned long long>(size);
      if (points > (1ULL << 40))
      {
        why = "the grid of the " + transform.Type + " is larger than its parameters";
        return false;
      }
    }
    if (points * static_cast<unsigned long long>(dimension) != transform.Parameters)
    {
      why = "the grid of the " + transform.Type + " needs " + std::to_string(points * dimension) +
        " parameters, the file holds " + std::to_string(transform.Parameters);
      return false;
    }
  }
  return true;
}

class TransformFileIO : public vtkKSDLTransformFileIO
{
public:
  bool Read(const std::string& fileName, Content& content, std::string& error) override
  {
    RegisterTransformIO();
    {
      const std::string extension =
        vtksys::SystemTools::LowerCase(vtksys::SystemTools::GetFilenameLastExtension(fileName));
      std::vector<StatedTransform> stated;
      std::string why;
      if (extension == ".mat" ? StatedMatlabTransforms(fileName, stated)
          : (extension == ".tfm" || extension == ".txt") ? StatedTextTransforms(fileName, stated)
                                                           : StatedHDF5Transforms(fileName, stated))
      {
        if (!GridsMatchParameters(stated, why))
        {
          error = "Cannot read transform file " + fileName + ": it is damaged (" + why + ").";
          return false;
        }
      }
    }
    using ReaderType = itk::TransformFileReaderTemplate<double>;
    ReaderType::Pointer reader = ReaderType::New();
    reader->SetFileName(fileName);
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
    TransformType* transform = dynamic_cast<TransformType*>(base);
    if (!transform)
    {
      error = std::string("The transform file holds a ") + base->GetNameOfClass() + ", not a 3-D transform.";
      return false;
    }
    if (transform->GetTransformCategory() == TransformType::TransformCategoryEnum::Linear)
    {
      content.Linear = true;
      Part part;
      part.Kind = Part::Linear;
      part.MatrixLPS = LinearMatrixLPS(transform);
      content.Parts.push_back(part);
      return true;
    }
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
      }
      else if (const FieldTransformType* fieldTransform = dynamic_cast<const FieldTransformType*>(transformPart))
      {
        part.Field = vtkSmartPointer<vtkImageData>::New();
        part.GridToRAS = vtkSmartPointer<vtkMatrix4x4>::New();
        part.Kind = FieldToVTK(fieldTransform->GetDisplacementField(), part.Field, part.GridToRAS, part.Text)
          ? Part::DisplacementField
          : Part::BadDisplacementField;
      }
      else
      {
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
    affine->SetMatrix(matrix);
    affine->SetOffset(offset);
    return Write(fileName, writtenName, affine, compress, error);
  }

  bool WriteDisplacementField(const std::string& fileName, const std::string& writtenName, vtkImageData* field,
    vtkMatrix4x4* gridToRAS, bool compress, std::string& error) override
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
    vtkMatrix4x4::Multiply4x4(flip, gridToRAS, gridToLPS);
    for (int axis = 0; axis < 3; ++axis)
    {
      size[axis] = static_cast<itk::SizeValueType>(dims[axis]);
      double length = std::sqrt(gridToLPS->GetElement(0, axis) * gridToLPS->GetElement(0, axis) +
                                gridToLPS->GetElement(1, axis) * gridToLPS->GetElement(1, axis) +
                                gridToLPS->GetElement(2, axis) * gridToLPS->GetElement(2, axis));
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
      double* v = vectors->GetTuple3(i);
      buffer[i][0] = -v[0];
      buffer[i][1] = -v[1];
      buffer[i][2] = v[2];
    }
    FieldTransformType::Pointer fieldTransform = FieldTransformType::New();
    fieldTransform->SetDisplacementField(image);
    return Write(fileName, writtenName, fieldTransform, compress, error);
  }
};
} // namespace

extern "C" __attribute__((visibility("default"))) void* vtkKSDLTransformFileIOInstance()
{
  static TransformFileIO io;
  return static_cast<vtkKSDLTransformFileIO*>(&io);
}
