#include "vtkKSDLTransformStorageNode.h"

#include "vtkKSDLGridTransformNode.h"
#include "vtkKSDLLinearTransformNode.h"
#include "vtkKSDLMessageCollection.h"

#include <vtkOrientedGridTransform.h>
#include <vtkToolkitBridgeArchetypeImageSeriesVectorReader.h>
#include <vtkToolkitBridgeImageWriter.h>

#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkGeneralTransform.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkStringArray.h>
#include <vtkTransform.h>

#include <vtksys/SystemTools.hxx>

#include <itkAffineTransform.h>
#include <itkCompositeTransform.h>
#include <itkDisplacementFieldTransform.h>
#include <itkHDF5TransformIOFactory.h>
#include <itkImage.h>
#include <itkImageRegionConstIterator.h>
#include <itkMatlabTransformIOFactory.h>
#include <itkTransformFactoryBase.h>
#include <itkTransformFileReader.h>
#include <itkTransformFileWriter.h>
#include <itkTxtTransformIOFactory.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLTransformStorageNode);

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
    itk::HDF5TransformIOFactory::RegisterOneFactory();
    itk::TxtTransformIOFactory::RegisterOneFactory();
    itk::MatlabTransformIOFactory::RegisterOneFactory();
  });
}

std::string TemporaryName(const std::string& fileName)
{
  std::string extension = vtkKSDLStorageNode::GetLowercaseExtensionFromFileName(fileName);
  return fileName.substr(0, fileName.size() - extension.size()) + ".part" + fileName.substr(fileName.size() - extension.size());
}

bool ReplaceFile(const std::string& temporary, const std::string& target)
{
  if (std::rename(temporary.c_str(), target.c_str()) != 0)
  {
    vtksys::SystemTools::RemoveFile(temporary);
    return false;
  }
  return true;
}

/// Whether a MATLAB version 4 matrix file (what ITK writes for .mat
/// transforms) is whole: a sequence of full, real, double matrices whose
/// sizes fit the file. ITK's reader trusts the sizes it reads and leaves
/// values unset where the file ends early.
bool IsCompleteMatlabMatrixFile(const std::string& fileName, unsigned long long size)
{
  std::vector<unsigned char> data(static_cast<size_t>(size));
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  if (!file || !file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())))
  {
    return false;
  }
  size_t offset = 0;
  int matrices = 0;
  while (offset < data.size())
  {
    if (data.size() - offset < 20)
    {
      return false;
    }
    const unsigned char* header = &data[offset];
    // The type word tells the byte order: 0 little-endian, 1000 big-endian
    // (both: double values, full real matrix).
    auto little = [header](int word) {
      const unsigned char* b = header + 4 * word;
      return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    };
    auto big = [header](int word) {
      const unsigned char* b = header + 4 * word;
      return static_cast<int32_t>(uint32_t(b[3]) | uint32_t(b[2]) << 8 | uint32_t(b[1]) << 16 | uint32_t(b[0]) << 24);
    };
    const bool isLittle = little(0) == 0;
    if (!isLittle && big(0) != 1000)
    {
      return false;
    }
    auto word = [&](int index) { return isLittle ? little(index) : big(index); };
    const int32_t rows = word(1), columns = word(2), imaginary = word(3), nameLength = word(4);
    if (rows < 1 || columns < 1 || rows > 4096 || columns > 4096 || imaginary != 0 || nameLength < 1 ||
        nameLength > 256)
    {
      return false;
    }
    const unsigned long long block = 20ULL + static_cast<unsigned long long>(nameLength) +
      8ULL * static_cast<unsigned long long>(rows) * static_cast<unsigned long long>(columns);
    if (block > data.size() - offset || data[offset + 20 + nameLength - 1] != '\0')
    {
      return false;
    }
    offset += static_cast<size_t>(block);
    ++matrices;
  }
  return matrices > 0;
}

/// Whether a transform file just written holds \a written whole: MATLAB
/// files are checked for complete matrices, text files read back and
/// compared. HDF5 files need no check (the library reports failed writes).
bool WrittenTransformReadsBack(
  const std::string& fileName, const std::string& extension, const TransformBaseType* written, std::string& why)
{
  if (extension == ".mat")
  {
    if (!IsCompleteMatlabMatrixFile(fileName, vtksys::SystemTools::FileLength(fileName)))
    {
      why = "the written file is incomplete (disk full?)";
      return false;
    }
    return true;
  }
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

/// Matrix (LPS) of a linear ITK transform, from the images of the origin and the axes.
void LinearMatrixLPS(const TransformType* transform, vtkMatrix4x4* matrix)
{
  TransformType::InputPointType p;
  p.Fill(0.0);
  TransformType::OutputPointType origin = transform->TransformPoint(p);
  matrix->Identity();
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
} // namespace

//----------------------------------------------------------------------------
vtkKSDLTransformStorageNode::vtkKSDLTransformStorageNode()
{
  this->DefaultWriteFileExtension = "h5";
}

//----------------------------------------------------------------------------
vtkKSDLTransformStorageNode::~vtkKSDLTransformStorageNode() = default;

//----------------------------------------------------------------------------
bool vtkKSDLTransformStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  return refNode && refNode->IsA("vtkKSDLTransformNode");
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformStorageNode::CanWriteFromReferenceNode(vtkKSDLNode* refNode)
{
  return this->CanReadInReferenceNode(refNode);
}

//----------------------------------------------------------------------------
void vtkKSDLTransformStorageNode::InitializeSupportedReadFileTypes()
{
  const char* types[] = { "Transform (.h5)", "Transform (.tfm)", "Transform (.txt)", "Transform (.mat)",
                          "Displacement field (.nrrd)", "Displacement field (.nhdr)", "Displacement field (.nii)",
                          "Displacement field (.nii.gz)", "Displacement field (.mha)", "Displacement field (.mhd)" };
  for (const char* type : types)
  {
    this->SupportedReadFileTypes->InsertNextValue(type);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTransformStorageNode::InitializeSupportedWriteFileTypes()
{
  this->InitializeSupportedReadFileTypes();
  for (vtkIdType i = 0; i < this->SupportedReadFileTypes->GetNumberOfValues(); ++i)
  {
    this->SupportedWriteFileTypes->InsertNextValue(this->SupportedReadFileTypes->GetValue(i));
  }
  this->SupportedReadFileTypes->Reset();
  this->InitializeSupportedReadFileTypes();
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformStorageNode::IsImageFileName(const std::string& fileName)
{
  std::string extension = GetLowercaseExtensionFromFileName(fileName);
  return extension == ".nrrd" || extension == ".nhdr" || extension == ".nii" || extension == ".nii.gz" ||
         extension == ".mha" || extension == ".mhd";
}

//----------------------------------------------------------------------------
void vtkKSDLTransformStorageNode::ConvertBetweenRASAndLPS(vtkMatrix4x4* in, vtkMatrix4x4* out)
{
  vtkNew<vtkMatrix4x4> flip;
  flip->SetElement(0, 0, -1);
  flip->SetElement(1, 1, -1);
  vtkMatrix4x4::Multiply4x4(flip, in, out);
  vtkMatrix4x4::Multiply4x4(out, flip, out);
}

//----------------------------------------------------------------------------
int vtkKSDLTransformStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  std::string fullName = this->GetFullNameFromFileName();
  if (IsImageFileName(fullName))
  {
    return this->ReadDisplacementImage(refNode, fullName);
  }
  return this->ReadTransformFile(refNode, fullName);
}

//----------------------------------------------------------------------------
int vtkKSDLTransformStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  std::string fullName = this->GetFullNameFromFileName();
  if (IsImageFileName(fullName))
  {
    return this->WriteDisplacementImage(refNode, fullName);
  }
  return this->WriteTransformFile(refNode, fullName);
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformStorageNode::SetFieldOnNode(vtkKSDLNode* refNode, vtkImageData* field, vtkMatrix4x4* gridToRAS)
{
  if (refNode->IsA("vtkKSDLLinearTransformNode"))
  {
    this->UserMessages->AddError("The file holds a displacement field: it cannot be read into a linear transform.");
    return false;
  }
  vtkKSDLGridTransformNode* gridNode = vtkKSDLGridTransformNode::SafeDownCast(refNode);
  if (gridNode)
  {
    return gridNode->SetDisplacementField(field, gridToRAS);
  }
  vtkNew<vtkKSDLGridTransformNode> builder;
  if (!builder->SetDisplacementField(field, gridToRAS))
  {
    return false;
  }
  vtkKSDLTransformNode::SafeDownCast(refNode)->SetAndObserveTransformFromParent(builder->GetGridTransformFromParent());
  return true;
}

//----------------------------------------------------------------------------
int vtkKSDLTransformStorageNode::ReadTransformFile(vtkKSDLNode* refNode, const std::string& fileName)
{
  vtkKSDLTransformNode* node = vtkKSDLTransformNode::SafeDownCast(refNode);
  std::string extension = GetLowercaseExtensionFromFileName(fileName);
  unsigned long long size = vtksys::SystemTools::FileLength(fileName);
  std::string head(512, '\0');
  {
    std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
    if (!file)
    {
      this->UserMessages->AddError("Cannot open transform file " + fileName + ".");
      return 0;
    }
    file.read(&head[0], static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(file.gcount()));
  }
  if (extension == ".h5")
  {
    if (head.compare(0, 8, "\x89HDF\r\n\x1a\n") != 0)
    {
      this->UserMessages->AddError("The file " + fileName + " is not an HDF5 transform file.");
      return 0;
    }
  }
  else if (extension == ".tfm" || extension == ".txt")
  {
    if (static_cast<long long>(size) > MaximumTextFileSize)
    {
      this->UserMessages->AddError("The transform file " + fileName + " is too large.");
      return 0;
    }
    if (head.compare(0, 23, "#Insight Transform File") != 0 || head.find('\0') != std::string::npos)
    {
      this->UserMessages->AddError("The file " + fileName + " is not an ITK transform text file.");
      return 0;
    }
  }
  else if (extension == ".mat")
  {
    if (static_cast<long long>(size) > MaximumTextFileSize || size < 20)
    {
      this->UserMessages->AddError("The file " + fileName + " is not a transform matrix file.");
      return 0;
    }
    if (!IsCompleteMatlabMatrixFile(fileName, size))
    {
      this->UserMessages->AddError("The transform matrix file " + fileName + " is damaged or incomplete.");
      return 0;
    }
  }
  else
  {
    this->UserMessages->AddError("No transform format reads files named " + vtksys::SystemTools::GetFilenameName(fileName) + ".");
    return 0;
  }

  RegisterTransformIO();
  using ReaderType = itk::TransformFileReaderTemplate<double>;
  ReaderType::Pointer reader = ReaderType::New();
  reader->SetFileName(fileName);
  try
  {
    reader->Update();
  }
  catch (const itk::ExceptionObject& e)
  {
    this->UserMessages->AddError("Cannot read transform file " + fileName + ": " + e.GetDescription());
    return 0;
  }
  catch (const std::exception& e)
  {
    this->UserMessages->AddError("Cannot read transform file " + fileName + ": " + e.what());
    return 0;
  }
  const ReaderType::TransformListType* list = reader->GetTransformList();
  if (!list || list->empty())
  {
    this->UserMessages->AddError("The transform file " + fileName + " holds no transform.");
    return 0;
  }
  if (list->size() > 1)
  {
    this->UserMessages->AddWarning("The transform file " + fileName + " holds several transforms; the first is read.");
  }
  TransformBaseType* base = list->front().GetPointer();
  TransformType* transform = dynamic_cast<TransformType*>(base);
  if (!transform)
  {
    this->UserMessages->AddError(std::string("The transform file holds a ") + base->GetNameOfClass() +
                                 ", not a 3-D transform.");
    return 0;
  }

  if (transform->GetTransformCategory() == TransformType::TransformCategoryEnum::Linear)
  {
    vtkNew<vtkMatrix4x4> lps;
    LinearMatrixLPS(transform, lps);
    vtkNew<vtkMatrix4x4> ras;
    ConvertBetweenRASAndLPS(lps, ras);
    if (ras->Determinant() == 0.0)
    {
      this->UserMessages->AddError("The transform in " + fileName + " is singular.");
      return 0;
    }
    node->SetMatrixTransformFromParent(ras);
    return 1;
  }

  // Non-linear: a displacement field, alone or in a composite with linear parts.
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
  if (node->IsA("vtkKSDLLinearTransformNode"))
  {
    this->UserMessages->AddError("The transform in " + fileName + " is not linear: it cannot be read into a linear transform.");
    return 0;
  }
  // The composite applies its last part first.
  vtkNew<vtkGeneralTransform> fromParent;
  fromParent->PostMultiply();
  vtkSmartPointer<vtkImageData> singleField;
  vtkSmartPointer<vtkMatrix4x4> singleGridToRAS;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it)
  {
    const TransformType* part = *it;
    if (part->GetTransformCategory() == TransformType::TransformCategoryEnum::Linear)
    {
      vtkNew<vtkMatrix4x4> lps;
      LinearMatrixLPS(part, lps);
      vtkNew<vtkMatrix4x4> ras;
      ConvertBetweenRASAndLPS(lps, ras);
      vtkNew<vtkTransform> linear;
      linear->SetMatrix(ras);
      fromParent->Concatenate(linear);
      continue;
    }
    const FieldTransformType* fieldTransform = dynamic_cast<const FieldTransformType*>(part);
    if (!fieldTransform)
    {
      this->UserMessages->AddError(std::string("Transforms of type ") + part->GetNameOfClass() + " are not supported.");
      return 0;
    }
    vtkNew<vtkImageData> field;
    vtkNew<vtkMatrix4x4> gridToRAS;
    std::string why;
    if (!FieldToVTK(fieldTransform->GetDisplacementField(), field, gridToRAS, why))
    {
      this->UserMessages->AddError("Cannot read transform file " + fileName + ": " + why + ".");
      return 0;
    }
    vtkNew<vtkKSDLGridTransformNode> builder;
    if (!builder->SetDisplacementField(field, gridToRAS))
    {
      this->UserMessages->AddError("Cannot read transform file " + fileName + ": the displacement field is invalid.");
      return 0;
    }
    fromParent->Concatenate(builder->GetGridTransformFromParent());
    singleField = field;
    singleGridToRAS = gridToRAS;
  }
  if (parts.size() == 1 && singleField)
  {
    return this->SetFieldOnNode(refNode, singleField, singleGridToRAS) ? 1 : 0;
  }
  if (node->IsA("vtkKSDLGridTransformNode"))
  {
    this->UserMessages->AddError("The file " + fileName + " holds a composite transform: read it into a general transform.");
    return 0;
  }
  node->SetAndObserveTransformFromParent(fromParent);
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLTransformStorageNode::ReadDisplacementImage(vtkKSDLNode* refNode, const std::string& fileName)
{
  vtkNew<vtkToolkitBridgeArchetypeImageSeriesVectorReader> reader;
  reader->SetArchetype(fileName.c_str());
  reader->SetSingleFile(true);
  reader->Update();
  vtkImageData* output = reader->GetOutput();
  std::string error = reader->GetErrorString();
  if (!error.empty() || !output || !output->GetPointData()->GetScalars())
  {
    this->UserMessages->AddError("Cannot read displacement field " + fileName + (error.empty() ? "." : ": " + error));
    return 0;
  }
  if (output->GetNumberOfScalarComponents() != 3)
  {
    this->UserMessages->AddError("The image " + fileName + " is not a displacement field (it has " +
                                 std::to_string(output->GetNumberOfScalarComponents()) + " components, not 3).");
    return 0;
  }
  vtkDataArray* source = output->GetPointData()->GetScalars();
  vtkNew<vtkDoubleArray> vectors;
  vectors->SetNumberOfComponents(3);
  vectors->SetNumberOfTuples(source->GetNumberOfTuples());
  for (vtkIdType i = 0; i < source->GetNumberOfTuples(); ++i)
  {
    double* v = source->GetTuple3(i);
    vectors->SetTuple3(i, -v[0], -v[1], v[2]); // LPS -> RAS
  }
  vtkNew<vtkImageData> field;
  int dims[3];
  output->GetDimensions(dims);
  field->SetDimensions(dims);
  field->GetPointData()->SetScalars(vectors);
  vtkNew<vtkMatrix4x4> gridToRAS;
  gridToRAS->DeepCopy(reader->GetIjkToRasMatrix());
  return this->SetFieldOnNode(refNode, field, gridToRAS) ? 1 : 0;
}

//----------------------------------------------------------------------------
int vtkKSDLTransformStorageNode::WriteTransformFile(vtkKSDLNode* refNode, const std::string& fileName)
{
  vtkKSDLTransformNode* node = vtkKSDLTransformNode::SafeDownCast(refNode);
  std::string extension = GetLowercaseExtensionFromFileName(fileName);
  if (extension != ".h5" && extension != ".tfm" && extension != ".txt" && extension != ".mat")
  {
    this->UserMessages->AddError("No transform format writes files named " + vtksys::SystemTools::GetFilenameName(fileName) + ".");
    return 0;
  }
  RegisterTransformIO();
  TransformBaseType::Pointer output;
  vtkKSDLGridTransformNode* gridNode = vtkKSDLGridTransformNode::SafeDownCast(refNode);
  if (node->IsLinear())
  {
    vtkNew<vtkMatrix4x4> ras;
    node->GetMatrixTransformFromParent(ras);
    vtkNew<vtkMatrix4x4> lps;
    ConvertBetweenRASAndLPS(ras, lps);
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
    output = affine;
  }
  else if (gridNode && gridNode->GetGridTransformFromParent())
  {
    vtkNew<vtkImageData> field;
    vtkNew<vtkMatrix4x4> gridToRAS;
    gridNode->GetDisplacementField(field, gridToRAS);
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
    output = fieldTransform;
  }
  else
  {
    this->UserMessages->AddError("Only linear transforms and displacement fields can be written to transform files.");
    return 0;
  }
  std::string temporary = TemporaryName(fileName);
  using WriterType = itk::TransformFileWriterTemplate<double>;
  WriterType::Pointer writer = WriterType::New();
  writer->SetInput(output);
  writer->SetFileName(temporary);
  writer->SetUseCompression(this->UseCompression != 0);
  try
  {
    writer->Update();
  }
  catch (const itk::ExceptionObject& e)
  {
    vtksys::SystemTools::RemoveFile(temporary);
    this->UserMessages->AddError("Cannot write transform file " + fileName + ": " + e.GetDescription());
    return 0;
  }
  catch (const std::exception& e)
  {
    vtksys::SystemTools::RemoveFile(temporary);
    this->UserMessages->AddError("Cannot write transform file " + fileName + ": " + e.what());
    return 0;
  }
  // The text and MATLAB writers do not report a write that stopped (a full
  // disk): what is on disk must read back as the transform written.
  std::string why;
  if (!WrittenTransformReadsBack(temporary, extension, output, why))
  {
    vtksys::SystemTools::RemoveFile(temporary);
    this->UserMessages->AddError("Cannot write transform file " + fileName + ": " + why);
    return 0;
  }
  if (!ReplaceFile(temporary, fileName))
  {
    this->UserMessages->AddError("Cannot replace transform file " + fileName + ".");
    return 0;
  }
  return 1;
}

//----------------------------------------------------------------------------
int vtkKSDLTransformStorageNode::WriteDisplacementImage(vtkKSDLNode* refNode, const std::string& fileName)
{
  vtkKSDLGridTransformNode* gridNode = vtkKSDLGridTransformNode::SafeDownCast(refNode);
  vtkNew<vtkImageData> field;
  vtkNew<vtkMatrix4x4> gridToRAS;
  if (!gridNode || !gridNode->GetDisplacementField(field, gridToRAS))
  {
    this->UserMessages->AddError("Only displacement fields can be written as images.");
    return 0;
  }
  vtkDataArray* vectors = field->GetPointData()->GetScalars();
  vtkNew<vtkDoubleArray> lps;
  lps->SetNumberOfComponents(3);
  lps->SetNumberOfTuples(vectors->GetNumberOfTuples());
  for (vtkIdType i = 0; i < vectors->GetNumberOfTuples(); ++i)
  {
    double* v = vectors->GetTuple3(i);
    lps->SetTuple3(i, -v[0], -v[1], v[2]);
  }
  vtkNew<vtkImageData> image;
  image->SetDimensions(field->GetDimensions());
  image->GetPointData()->SetScalars(lps);
  vtkNew<vtkToolkitBridgeImageWriter> writer;
  writer->SetInputData(image);
  writer->SetFileName(fileName.c_str());
  writer->SetIJKToRASMatrix(gridToRAS);
  writer->SetUseCompression(this->UseCompression != 0);
  writer->Write();
  if (!writer->GetWriteSucceeded())
  {
    this->UserMessages->AddError("Cannot write displacement field " + fileName + ": " + writer->GetErrorString());
    return 0;
  }
  return 1;
}
