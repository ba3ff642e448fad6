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
#include "tarnelTransformFileCheck.h"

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

class TransformFileIO : public vtkKSDLTransformFileIO
{
public:
  bool Read(const std::string& fileName, Content& content, std::string& error) override
  {
    RegisterTransformIO();
    if (!tarnel::CheckTransformFileBeforeReading(fileName, &error))
    {
      return false;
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
