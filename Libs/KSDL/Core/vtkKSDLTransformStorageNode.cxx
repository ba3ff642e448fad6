/*
 * Moves the transform of a transform node to and from HDF5, text and MATLAB transform files, or
 * displacement field images, choosing the path by the file name's extension alone. Transform files
 * pass through a separately loaded IO module as a list of parts, the last applied first, which the
 * local helpers turn into VTK transforms and back. Both directions use the node's transform from
 * parent. Matrices and image vectors are flipped between RAS and LPS here, while fields and
 * B-spline coefficients are exchanged with the module in RAS. A read sets the node only as its
 * last step, and a transform file is written beside its target before replacing it. Reasons for
 * failure go to UserMessages.
 */
#include "vtkKSDLTransformStorageNode.h"

#include "vtkKSDLGridTransformNode.h"
#include "vtkKSDLLinearTransformNode.h"
#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLModuleLoader_p.h"
#include "vtkKSDLTransformFileIO_p.h"

#include <tarnelFileReplacement.h>

#include <vtkOrientedBSplineTransform.h>
#include <vtkGridTransform.h>
#include <vtkOrientedGridTransform.h>
#include <vtkToolkitBridgeArchetypeImageSeriesVectorReader.h>
#include <vtkToolkitBridgeImageWriter.h>

#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkGeneralTransform.h>
#include <vtkImageData.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkStringArray.h>
#include <vtkTransform.h>

#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLTransformStorageNode);

namespace
{
using TransformFileKind = vtkKSDLTransformFileKind;

/// Whether the (lower-case) \a extension is a transform file type of \a kind.
bool IsOfKind(const std::string& extension, TransformFileKind kind)
{
  return vtkKSDLIsTransformExtensionOfKind(extension, kind);
}

/// The module holding the toolkit's transform IO (loaded on first use).
vtkKSDLTransformFileIO* TransformFileIO(std::string& error)
{
  // The entry point's result is cast without a type check, so the module and this code must be
  // built against the same vtkKSDLTransformFileIO declaration. Callers test for null and then
  // report the text left in error.
  return static_cast<vtkKSDLTransformFileIO*>(
    vtkKSDLModuleLoader::Entry("libKSDLCoreTransformFileIO.so", VTK_KSDL_TRANSFORM_FILE_IO_ENTRY, error));
}

/// Every grid point of \a field has its 3-component vector: the writers
/// copy exactly that many values.
bool HasOneVectorPerGridPoint(vtkImageData* field)
{
  // A null field, missing scalars or an empty grid all give false. A 10 x 10 x 5 grid needs
  // exactly 500 tuples of 3 components: with fewer, a writer that copies 500 vectors would read
  // past the end of the array.
  vtkDataArray* vectors = field ? field->GetPointData()->GetScalars() : nullptr;
  return vectors && vectors->GetNumberOfComponents() == 3 && field->GetNumberOfPoints() > 0 &&
         vectors->GetNumberOfTuples() == field->GetNumberOfPoints();
}

/// Whether a MATLAB version 4 matrix file (what ITK writes for .mat
/// transforms) is whole: a sequence of full, real, double matrices whose
/// sizes fit the file. ITK's reader trusts the sizes it reads and leaves
/// values unset where the file ends early.
bool IsCompleteMatlabMatrixFile(const std::string& fileName, unsigned long long size)
{
  // Loads the whole file into memory, so the caller that reads a user's file limits its size
  // first. A file that turns out shorter than size makes the read fail and counts as incomplete.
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
    // Each matrix starts with five 4-byte words: type, rows, columns, imaginary flag and name
    // length. Fewer than 20 bytes left over is a cut header or trailing data, and either one
    // rejects the file.
    if (data.size() - offset < 20)
    {
      return false;
    }
    const unsigned char* header = &data[offset];
    // The type word tells the byte order: 0 little-endian, 1000 big-endian
    // (both: double values, full real matrix).
    auto little = [header](int word) {
      const unsigned char* b = header + 4 * word;
      // The bytes are widened to unsigned 32 bits before shifting, since shifting a promoted int
      // by 24 could overflow. A size with its top bit set becomes negative here and fails the
      // range test on rows and columns.
      return static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    };
    auto big = [header](int word) {
      const unsigned char* b = header + 4 * word;
      return static_cast<int32_t>(uint32_t(b[3]) | uint32_t(b[2]) << 8 | uint32_t(b[1]) << 16 | uint32_t(b[0]) << 24);
    };
    // A type word of 0 has the same bytes in both orders, so it is taken as little-endian and the
    // big-endian reading is tried only when the word is not 0. Big-endian 1000 is the bytes 00 00
    // 03 E8.
    const bool isLittle = little(0) == 0;
    if (!isLittle && big(0) != 1000)
    {
      return false;
    }
    auto word = [&](int index) { return isLittle ? little(index) : big(index); };
    const int32_t rows = word(1), columns = word(2), imaginary = word(3), nameLength = word(4);
    // The limits also keep the size computed next small: at most 8 x 4096 x 4096 bytes of values,
    // far below what 64 bits hold. The name length counts the terminating null, so 1 is the least
    // it can be.
    if (rows < 1 || columns < 1 || rows > 4096 || columns > 4096 || imaginary != 0 || nameLength < 1 ||
        nameLength > 256)
    {
      return false;
    }
    // Header, name and values together. A 12 x 1 matrix with a 6-byte name takes 20 + 6 + 96 = 122
    // bytes, and the next header must start right after them.
    const unsigned long long block =
      20ULL + static_cast<unsigned long long>(nameLength) +
      8ULL * static_cast<unsigned long long>(rows) * static_cast<unsigned long long>(columns);
    // The block is compared with the bytes that remain, and this test must come first: only when
    // the block fits is the index of the name's last byte known to lie inside the data.
    if (block > data.size() - offset || data[offset + 20 + nameLength - 1] != '\0')
    {
      return false;
    }
    offset += static_cast<size_t>(block);
    ++matrices;
  }
  // An empty file never enters the loop and is refused here, as it holds no matrix.
  return matrices > 0;
}

/// A cubic B-spline transform from RAS coefficients on the control point
/// grid \a gridToRAS (columns: axis direction times spacing; origin).
vtkSmartPointer<vtkOrientedBSplineTransform> MakeBSpline(vtkImageData* coefficients, vtkMatrix4x4* gridToRAS)
{
  // Splits the matrix into the separate spacing, direction and origin that the VTK transform
  // takes. A first column of (-2, 0, 0) gives spacing 2 and direction (-1, 0, 0), so the sign of
  // an axis ends up in the direction and the spacing stays positive.
  double spacing[3];
  double origin[3];
  vtkNew<vtkMatrix4x4> direction;
  for (int axis = 0; axis < 3; ++axis)
  {
    const double column[3] = { gridToRAS->GetElement(0, axis), gridToRAS->GetElement(1, axis),
      gridToRAS->GetElement(2, axis) };
    spacing[axis] = std::sqrt(column[0] * column[0] + column[1] * column[1] + column[2] * column[2]);
    // Written as a negated comparison so that NaN is refused together with zero. A zero length
    // would make the division below meaningless.
    if (!(spacing[axis] > 0.0))
    {
      return nullptr;
    }
    for (int row = 0; row < 3; ++row)
    {
      direction->SetElement(row, axis, column[row] / spacing[axis]);
    }
    // Here axis serves as a row index: the origin is the fourth column of the matrix.
    origin[axis] = gridToRAS->GetElement(axis, 3);
  }
  vtkNew<vtkImageData> grid;
  grid->SetDimensions(coefficients->GetDimensions());
  grid->SetSpacing(spacing);
  grid->SetOrigin(origin);
  // The coefficient array is shared with the input image, not copied, so changing it later would
  // change the spline as well.
  grid->GetPointData()->SetScalars(coefficients->GetPointData()->GetScalars());
  auto bspline = vtkSmartPointer<vtkOrientedBSplineTransform>::New();
  bspline->SetCoefficientData(grid);
  bspline->SetGridDirectionMatrix(direction);
  return bspline;
}

/// The control point coefficients (RAS) and grid of a B-spline transform.
bool GetBSplineCoefficients(vtkOrientedBSplineTransform* bspline, vtkImageData* coefficients, vtkMatrix4x4* gridToRAS)
{
  // Refuses a spline whose displacement scale is not 1, because the stored coefficients alone
  // would then describe a different deformation. The grid's placement goes into gridToRAS only:
  // the output image receives dimensions and values but keeps its default origin and spacing.
  vtkImageData* grid = bspline->GetCoefficientData();
  if (!grid || !HasOneVectorPerGridPoint(grid) || bspline->GetDisplacementScale() != 1.0)
  {
    return false;
  }
  coefficients->SetDimensions(grid->GetDimensions());
  // Shares the spline's own array. The result is meant to be read by the writer, not modified.
  coefficients->GetPointData()->SetScalars(grid->GetPointData()->GetScalars());
  return bspline->GetGridToWorldMatrix(gridToRAS);
}

/// The transforms that \a transform applies one after the other, in that
/// order (general transforms opened up).
void AppendAppliedTransforms(vtkAbstractTransform* transform, std::vector<vtkAbstractTransform*>& applied,
  int depth = 0)
{
  // Opens nested general transforms depth first, so the list comes out flat and in order of
  // application. One nested deeper than 16 levels is appended unopened, and CompositeParts then
  // refuses it because it matches no writable kind. The pointers in the list are borrowed from the
  // transform and hold no reference.
  vtkGeneralTransform* general = vtkGeneralTransform::SafeDownCast(transform);
  if (!general || depth > 16)
  {
    applied.push_back(transform);
    return;
  }
  general->Update();
  for (int i = 0; i < general->GetNumberOfConcatenatedTransforms(); ++i)
  {
    AppendAppliedTransforms(general->GetConcatenatedTransform(i), applied, depth + 1);
  }
}

/// The parts of a composite transform to write, in the file's order (the
/// last applies first): linear, B-spline and displacement field parts. The
/// reason when a part cannot be written, empty when all can.
std::string CompositeParts(vtkAbstractTransform* fromParent, std::vector<vtkKSDLTransformFileIO::Part>& parts)
{
  std::vector<vtkAbstractTransform*> applied;
  AppendAppliedTransforms(fromParent, applied);
  // The list has the first applied transform in front while the file wants it last, hence the
  // reverse walk. If A applies first and then B, the parts come out as B, A. ConcatenateParts
  // undoes this with a reverse walk of its own.
  for (auto it = applied.rbegin(); it != applied.rend(); ++it)
  {
    vtkKSDLTransformFileIO::Part part;
    if (vtkLinearTransform* linear = vtkLinearTransform::SafeDownCast(*it))
    {
      linear->Update();
      part.Kind = vtkKSDLTransformFileIO::Part::Linear;
      part.MatrixLPS = vtkSmartPointer<vtkMatrix4x4>::New();
      vtkKSDLTransformStorageNode::ConvertBetweenRASAndLPS(linear->GetMatrix(), part.MatrixLPS);
    }
    else if (vtkOrientedBSplineTransform* bspline = vtkOrientedBSplineTransform::SafeDownCast(*it))
    {
      bspline->Update();
      part.Kind = vtkKSDLTransformFileIO::Part::BSpline;
      part.Field = vtkSmartPointer<vtkImageData>::New();
      part.GridToRAS = vtkSmartPointer<vtkMatrix4x4>::New();
      // An inverted spline has no coefficients of its own to write.
      if (bspline->GetInverseFlag() || !GetBSplineCoefficients(bspline, part.Field, part.GridToRAS))
      {
        return "The B-spline transform is inverted or does not hold one coefficient vector per control point.";
      }
    }
    else if (vtkGridTransform* grid = vtkGridTransform::SafeDownCast(*it))
    {
      grid->Update();
      part.Kind = vtkKSDLTransformFileIO::Part::DisplacementField;
      part.Field = vtkSmartPointer<vtkImageData>::New();
      part.GridToRAS = vtkSmartPointer<vtkMatrix4x4>::New();
      vtkImageData* displacements = grid->GetDisplacementGrid();
      // A plain grid transform (as scripts make them with VTK's own class)
      // places its grid by the grid's origin and spacing alone.
      vtkOrientedGridTransform* oriented = vtkOrientedGridTransform::SafeDownCast(grid);
      bool placed = true;
      if (oriented)
      {
        placed = oriented->GetGridToWorldMatrix(part.GridToRAS);
      }
      else
      {
        vtkKSDLGridTransformNode::GetPlainGridToRAS(displacements, part.GridToRAS);
      }
      // Only a field of plain RAS vectors, applied forwards, is written as it is.
      if (grid->GetInverseFlag() || grid->GetDisplacementScale() != 1.0 || grid->GetDisplacementShift() != 0.0 ||
          !HasOneVectorPerGridPoint(displacements) || !placed)
      {
        return "A displacement field of the composite transform is inverted or scaled: "
               "it cannot be written to a transform file.";
      }
      // As with the B-spline, only dimensions and the shared vector array go into the part, and
      // GridToRAS says where the grid lies.
      part.Field->SetDimensions(displacements->GetDimensions());
      part.Field->GetPointData()->SetScalars(displacements->GetPointData()->GetScalars());
    }
    else
    {
      // Reached by kinds that fail all three casts, such as a thin-plate spline or a B-spline of
      // VTK's plain class. Parts gathered before the refusal stay in the vector, so a caller must
      // not use them when the returned text is not empty.
      return "Only linear transforms, displacement fields, B-spline transforms and their composites can be written "
             "to transform files.";
    }
    parts.push_back(part);
  }
  return std::string();
}
/// The last displacement field or B-spline part concatenated, which a file
/// of that one part is read into as it is.
struct SinglePart
{
  // Filled for composites too, with a later part overwriting an earlier one of the same kind. The
  // members mean something only when the file held exactly one part, which the reader checks
  // before using them.
  vtkSmartPointer<vtkImageData> Field;
  vtkSmartPointer<vtkMatrix4x4> GridToRAS;
  vtkSmartPointer<vtkOrientedBSplineTransform> BSpline;
};

/// Concatenates the parts read from a file, the last applied first, into
/// fromParent. The reason a part cannot be read, empty when all can.
std::string ConcatenateParts(const std::vector<vtkKSDLTransformFileIO::Part>& parts, const std::string& fileName,
  vtkGeneralTransform* fromParent, SinglePart& single)
{
  // Relies on fromParent being in post-multiply mode, where what is concatenated first is applied
  // first. Walking backwards then makes the file's last part the first one applied. After a
  // refusal fromParent may hold some of the parts and has to be discarded.
  for (auto it = parts.rbegin(); it != parts.rend(); ++it)
  {
    const vtkKSDLTransformFileIO::Part& part = *it;
    if (part.Kind == vtkKSDLTransformFileIO::Part::Linear)
    {
      vtkNew<vtkMatrix4x4> ras;
      vtkKSDLTransformStorageNode::ConvertBetweenRASAndLPS(part.MatrixLPS, ras);
      vtkNew<vtkTransform> linear;
      linear->SetMatrix(ras);
      fromParent->Concatenate(linear);
      continue;
    }
    // The two kinds that carry only an explanation must be turned away before the end of the loop,
    // where whatever is left is treated as a displacement field.
    if (part.Kind == vtkKSDLTransformFileIO::Part::Unsupported)
    {
      return "Transforms of type " + part.Text + " are not supported.";
    }
    if (part.Kind == vtkKSDLTransformFileIO::Part::Damaged)
    {
      return "Cannot read transform file " + fileName + ": " + part.Text + ".";
    }
    if (part.Kind == vtkKSDLTransformFileIO::Part::BSpline)
    {
      vtkSmartPointer<vtkOrientedBSplineTransform> bspline = MakeBSpline(part.Field, part.GridToRAS);
      if (!bspline)
      {
        return "Cannot read transform file " + fileName + ": the B-spline grid is invalid.";
      }
      fromParent->Concatenate(bspline);
      single.BSpline = bspline;
      continue;
    }
    vtkNew<vtkKSDLGridTransformNode> builder;
    if (!builder->SetDisplacementField(part.Field, part.GridToRAS))
    {
      return "Cannot read transform file " + fileName + ": the displacement field is invalid.";
    }
    // The builder node goes away at the end of this pass, but the grid transform it made lives on
    // because the general transform holds a reference to it.
    fromParent->Concatenate(builder->GetGridTransformFromParent());
    single.Field = part.Field;
    single.GridToRAS = part.GridToRAS;
  }
  return std::string();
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
  // IsA accepts derived classes as well. Whether the content of a file suits a linear or a grid
  // node is decided later, while reading.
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
  for (const vtkKSDLTransformFileType& type : vtkKSDLTransformFileTypes)
  {
    this->SupportedReadFileTypes->InsertNextValue(
      std::string(type.Kind == TransformFileKind::Field ? "Displacement field (" : "Transform (") + type.Extension +
      ")");
  }
}

//----------------------------------------------------------------------------
void vtkKSDLTransformStorageNode::InitializeSupportedWriteFileTypes()
{
  // The read list serves as the source: it is filled, copied to the write list, then emptied and
  // filled again. Without the reset, the second fill would append to the first and list the types
  // twice.
  this->InitializeSupportedReadFileTypes();
  for (vtkIdType i = 0; i < this->SupportedReadFileTypes->GetNumberOfValues(); ++i)
  {
    this->SupportedWriteFileTypes->InsertNextValue(this->SupportedReadFileTypes->GetValue(i));
  }
  this->SupportedReadFileTypes->Reset();
  this->InitializeSupportedReadFileTypes();
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkKSDLTransformStorageNode::GetFilesToRead()
{
  std::vector<std::string> files = this->Superclass::GetFilesToRead();
  // Only the first file is tested. For a displacement image, the files its header names join the
  // list. For other types the superclass's list is returned as it is.
  if (!files.empty() && IsImageFileName(files.front()))
  {
    AppendFilesNamedInImageHeader(files.front(), files);
  }
  return files;
}

//----------------------------------------------------------------------------
std::vector<std::string> vtkKSDLTransformStorageNode::GetFileExtensions()
{
  std::vector<std::string> extensions;
  for (const vtkKSDLTransformFileType& type : vtkKSDLTransformFileTypes)
  {
    extensions.emplace_back(type.Extension);
  }
  return extensions;
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformStorageNode::IsHDF5Extension(const std::string& extension)
{
  return IsOfKind(extension, TransformFileKind::HDF5);
}

//----------------------------------------------------------------------------
bool vtkKSDLTransformStorageNode::IsImageFileName(const std::string& fileName)
{
  return IsOfKind(GetLowercaseExtensionFromFileName(fileName), TransformFileKind::Field);
}

//----------------------------------------------------------------------------
void vtkKSDLTransformStorageNode::ConvertBetweenRASAndLPS(vtkMatrix4x4* in, vtkMatrix4x4* out)
{
  // Computes F x in x F with F = diag(-1, -1, 1, 1). F is its own inverse, so the same call
  // converts either way. A translation of (10, 20, 30) becomes (-10, -20, 30), and a rotation
  // about the third axis stays as it is.
  vtkNew<vtkMatrix4x4> flip;
  flip->SetElement(0, 0, -1);
  flip->SetElement(1, 1, -1);
  vtkMatrix4x4::Multiply4x4(flip, in, out);
  // The product may be stored in one of its own factors, since Multiply4x4 finishes the result
  // before it copies it out.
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
  // A linear node cannot hold a field and is refused with a message. A grid node takes the field
  // directly. Another transform node gets a grid transform built by a temporary grid node and set
  // as its transform from parent. The node passed in must be a transform node.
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
  // Checks go from cheap to costly: the first bytes and the size, then the module, then the parsed
  // content. A file of the wrong type is thus refused before the toolkit's reader sees it.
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
    // A file shorter than 512 bytes ends the read early, so the buffer is cut to what was really
    // read. Otherwise its zero padding would look like null bytes in the text file test below. The
    // inner block closes the file before the module opens it.
    head.resize(static_cast<size_t>(file.gcount()));
  }
  if (IsHDF5Extension(extension))
  {
    // The standard 8-byte HDF5 signature. A shorter file compares unequal and is refused too.
    if (head.compare(0, 8, "\x89HDF\r\n\x1a\n") != 0)
    {
      this->UserMessages->AddError("The file " + fileName + " is not an HDF5 transform file.");
      return 0;
    }
  }
  else if (IsOfKind(extension, TransformFileKind::Txt))
  {
    if (static_cast<long long>(size) > MaximumTextFileSize)
    {
      this->UserMessages->AddError("The transform file " + fileName + " is too large.");
      return 0;
    }
    // Besides the 23-character title line, a null byte within the first 512 bytes marks the
    // content as binary, whatever its title says.
    if (head.compare(0, 23, "#Insight Transform File") != 0 || head.find('\0') != std::string::npos)
    {
      this->UserMessages->AddError("The file " + fileName + " is not an ITK transform text file.");
      return 0;
    }
  }
  else if (IsOfKind(extension, TransformFileKind::Matlab))
  {
    // The upper limit must hold before the next check, which allocates a buffer as large as the
    // file. Less than 20 bytes cannot hold even one matrix header.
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
    this->UserMessages->AddError(
      "No transform format reads files named " + vtksys::SystemTools::GetFilenameName(fileName) + ".");
    return 0;
  }

  std::string error;
  vtkKSDLTransformFileIO* io = TransformFileIO(error);
  if (!io)
  {
    this->UserMessages->AddError("Cannot read transform file " + fileName + ": " + error + ".");
    return 0;
  }
  vtkKSDLTransformFileIO::Content content;
  if (!io->Read(fileName, content, error))
  {
    this->UserMessages->AddError(error);
    return 0;
  }
  // Passed on before the content is examined, so they are shown even when the transform is refused
  // afterwards.
  for (const std::string& warning : content.Warnings)
  {
    this->UserMessages->AddWarning(warning);
  }

  if (content.Linear)
  {
    vtkNew<vtkMatrix4x4> ras;
    // Only the first part is used here, so a result marked as linear has to arrive as a single
    // matrix.
    ConvertBetweenRASAndLPS(content.Parts.front().MatrixLPS, ras);
    // A singular matrix has no inverse, and the node needs both directions: the matrix is set from
    // parent, while the transform to parent is its inverse. The axis flips have determinant 1 and
    // do not affect this test.
    if (ras->Determinant() == 0.0)
    {
      this->UserMessages->AddError("The transform in " + fileName + " is singular.");
      return 0;
    }
    node->SetMatrixTransformFromParent(ras);
    return 1;
  }

  // Non-linear: a displacement field, alone or in a composite with linear parts.
  if (node->IsA("vtkKSDLLinearTransformNode"))
  {
    this->UserMessages->AddError(
      "The transform in " + fileName + " is not linear: it cannot be read into a linear transform.");
    return 0;
  }
  // The composite applies its last part first.
  vtkNew<vtkGeneralTransform> fromParent;
  // Must come before the first Concatenate. In VTK's default pre-multiply mode, the part
  // concatenated last would apply first and the composite would run backwards.
  fromParent->PostMultiply();
  SinglePart single;
  const std::string refusal = ConcatenateParts(content.Parts, fileName, fromParent, single);
  if (!refusal.empty())
  {
    this->UserMessages->AddError(refusal);
    return 0;
  }
  vtkImageData* singleField = single.Field;
  vtkMatrix4x4* singleGridToRAS = single.GridToRAS;
  vtkOrientedBSplineTransform* singleBSpline = single.BSpline;
  // A lone field is handed over as a field, not wrapped in a general transform, so that a grid
  // node can take it. The size test matters because a composite also leaves its last field in
  // single.
  if (content.Parts.size() == 1 && singleField)
  {
    return this->SetFieldOnNode(refNode, singleField, singleGridToRAS) ? 1 : 0;
  }
  // What remains is a B-spline or a composite, and this reader puts neither into a grid node, so
  // the message names the kind of node to use instead.
  if (node->IsA("vtkKSDLGridTransformNode"))
  {
    this->UserMessages->AddError(
      "The file " + fileName +
      (content.Parts.size() == 1 ? " holds a B-spline transform: read it into a B-spline or general transform."
                                 : " holds a composite transform: read it into a general transform."));
    return 0;
  }
  if (content.Parts.size() == 1 && singleBSpline)
  {
    node->SetAndObserveTransformFromParent(singleBSpline);
    return 1;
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
  // The scalars are tested as well as the error text, since everything below reads from them.
  if (!error.empty() || !output || !output->GetPointData()->GetScalars())
  {
    this->UserMessages->AddError("Cannot read displacement field " + fileName + (error.empty() ? "." : ": " + error));
    return 0;
  }
  if (*reader->GetWarningString())
  {
    this->UserMessages->AddWarning(
      "The displacement field " + fileName + " was read, but " + reader->GetWarningString() + ".");
  }
  // Has to come before the loop: GetTuple3 reads three components per point, so a scalar image or
  // one with four components must not get that far.
  if (output->GetNumberOfScalarComponents() != 3)
  {
    this->UserMessages->AddError("The image " + fileName + " is not a displacement field (it has " +
                                 std::to_string(output->GetNumberOfScalarComponents()) + " components, not 3).");
    return 0;
  }
  vtkDataArray* source = output->GetPointData()->GetScalars();
  // The vectors are stored as doubles whatever number type the file uses. A file vector of (1, 2,
  // 3) is stored as (-1, -2, 3).
  vtkNew<vtkDoubleArray> vectors;
  vectors->SetNumberOfComponents(3);
  vectors->SetNumberOfTuples(source->GetNumberOfTuples());
  for (vtkIdType i = 0; i < source->GetNumberOfTuples(); ++i)
  {
    double* v = source->GetTuple3(i);
    // A displacement that is no finite number moves every point near it to
    // NaN, and inverting the field near it never converges.
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]))
    {
      this->UserMessages->AddError("Cannot read displacement field " + fileName + ": the displacement of grid point " +
                                   std::to_string(i) + " is not a finite number.");
      return 0;
    }
    vectors->SetTuple3(i, -v[0], -v[1], v[2]); // LPS -> RAS
  }
  vtkNew<vtkImageData> field;
  int dims[3];
  output->GetDimensions(dims);
  field->SetDimensions(dims);
  field->GetPointData()->SetScalars(vectors);
  vtkNew<vtkMatrix4x4> gridToRAS;
  gridToRAS->DeepCopy(reader->GetIjkToRasMatrix());
  // The 16 elements of the matrix lie one after the other in memory, so a plain pointer range
  // covers them all.
  const double* grid = &gridToRAS->Element[0][0];
  if (!std::all_of(grid, grid + 16, [](double value) { return std::isfinite(value); }))
  {
    this->UserMessages->AddError(
      "Cannot read displacement field " + fileName + ": its grid is not given by finite numbers.");
    return 0;
  }
  return this->SetFieldOnNode(refNode, field, gridToRAS) ? 1 : 0;
}

//----------------------------------------------------------------------------
int vtkKSDLTransformStorageNode::WriteTransformFile(vtkKSDLNode* refNode, const std::string& fileName)
{
  vtkKSDLTransformNode* node = vtkKSDLTransformNode::SafeDownCast(refNode);
  std::string extension = GetLowercaseExtensionFromFileName(fileName);
  // The extension is settled before the module is loaded or a temporary file is created, so a name
  // that cannot be written leaves nothing behind.
  if (!IsHDF5Extension(extension) && !IsOfKind(extension, TransformFileKind::Txt) &&
      !IsOfKind(extension, TransformFileKind::Matlab))
  {
    this->UserMessages->AddError(
      "No transform format writes files named " + vtksys::SystemTools::GetFilenameName(fileName) + ".");
    return 0;
  }
  std::string error;
  vtkKSDLTransformFileIO* io = TransformFileIO(error);
  if (!io)
  {
    this->UserMessages->AddError("Cannot write transform file " + fileName + ": " + error + ".");
    return 0;
  }
  vtkKSDLGridTransformNode* gridNode = vtkKSDLGridTransformNode::SafeDownCast(refNode);
  // The new content goes into this file first, so a write that fails halfway does not damage an
  // existing file of the target name. The failures during writing below have to remove it again.
  const std::string temporary = tarnel::CreateFileBeside(fileName, &error);
  if (temporary.empty())
  {
    this->UserMessages->AddError("Cannot write transform file " + fileName + ": " + error + ".");
    return 0;
  }
  bool written = false;
  // Linear comes first, then the field of a grid node. The last branch takes the rest, including a
  // grid node for which GetGridTransformFromParent gives null.
  if (node->IsLinear())
  {
    vtkNew<vtkMatrix4x4> ras;
    node->GetMatrixTransformFromParent(ras);
    vtkNew<vtkMatrix4x4> lps;
    ConvertBetweenRASAndLPS(ras, lps);
    written = io->WriteLinear(fileName, temporary, lps, this->UseCompression != 0, error);
  }
  else if (gridNode && gridNode->GetGridTransformFromParent())
  {
    vtkNew<vtkImageData> field;
    vtkNew<vtkMatrix4x4> gridToRAS;
    gridNode->GetDisplacementField(field, gridToRAS);
    if (!HasOneVectorPerGridPoint(field))
    {
      tarnel::RemoveFileBeside(temporary);
      this->UserMessages->AddError("The displacement field does not hold one vector per grid point.");
      return 0;
    }
    written = io->WriteDisplacementField(fileName, temporary, field, gridToRAS, this->UseCompression != 0, error);
  }
  else
  {
    // Linear, displacement field and B-spline parts, written in the file's order (the last applies first).
    std::vector<vtkKSDLTransformFileIO::Part> parts;
    const std::string refusal = CompositeParts(node->GetTransformFromParent(), parts);
    if (!refusal.empty())
    {
      tarnel::RemoveFileBeside(temporary);
      this->UserMessages->AddError(refusal);
      return 0;
    }
    // WriteParts is skipped for an empty list, such as that of a general transform with nothing
    // concatenated. No error text would exist then, so it is supplied just below.
    written = !parts.empty() && io->WriteParts(fileName, temporary, parts, this->UseCompression != 0, error);
    if (parts.empty())
    {
      error = "There is no transform to write.";
    }
  }
  if (!written)
  {
    // The system's reason when there is one (a full disk), rather than the
    // toolkit's words ("H5Fcreate failed").
    const std::string reason = tarnel::WriteFailureReason(fileName);
    tarnel::RemoveFileBeside(temporary);
    this->UserMessages->AddError(
      reason.empty() ? error : "Cannot write transform file " + fileName + ": " + reason + ".");
    return 0;
  }
  // The MATLAB writer does not report a write that stopped (a full disk):
  // the file must hold whole matrices. (The module reads text files back.)
  if (extension == ".mat" && !IsCompleteMatlabMatrixFile(temporary, vtksys::SystemTools::FileLength(temporary)))
  {
    this->UserMessages->AddError("Cannot write transform file " + fileName +
                                 WriteFailureEnding(fileName, "the written file is incomplete (disk full?)"));
    tarnel::RemoveFileBeside(temporary);
    return 0;
  }
  if (!tarnel::ReplaceFile(temporary, fileName))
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
    // A grid transform of VTK's own class set as the node's transform from
    // parent (as scripts make them) is written as the field it holds.
    std::vector<vtkAbstractTransform*> applied;
    if (gridNode)
    {
      AppendAppliedTransforms(gridNode->GetTransformFromParent(), applied);
    }
    // Opening up the transform first means that a general transform wrapping a single grid is
    // accepted as well. Two or more transforms give null, and so does a reference node that is not
    // a grid node, as the list is then empty.
    vtkGridTransform* plain = applied.size() == 1 ? vtkGridTransform::SafeDownCast(applied[0]) : nullptr;
    if (plain)
    {
      plain->Update();
    }
    vtkImageData* grid = plain ? plain->GetDisplacementGrid() : nullptr;
    // The grid is tested first because plain may be null, and a null plain leaves grid null too.
    // With a scale of 2, a stored value of 1.5 moves a point by 3, so writing the raw grid of a
    // scaled, shifted or inverted transform would save another deformation.
    if (!grid || plain->GetInverseFlag() || plain->GetDisplacementScale() != 1.0 ||
        plain->GetDisplacementShift() != 0.0)
    {
      this->UserMessages->AddError("Only displacement fields can be written as images.");
      return 0;
    }
    vtkKSDLGridTransformNode::GetPlainGridToRAS(grid, gridToRAS);
    // Shares the arrays with the node's transform, so the vectors must not be changed in place.
    // The sign flip below therefore fills a new array.
    field->ShallowCopy(grid);
  }
  // Applies to both sources, the node's own field and the plain grid, and guards the loop below,
  // which reads three values per point.
  if (!HasOneVectorPerGridPoint(field))
  {
    this->UserMessages->AddError("The displacement field does not hold one vector per grid point.");
    return 0;
  }
  vtkDataArray* vectors = field->GetPointData()->GetScalars();
  vtkNew<vtkDoubleArray> lps;
  lps->SetNumberOfComponents(3);
  lps->SetNumberOfTuples(vectors->GetNumberOfTuples());
  for (vtkIdType i = 0; i < vectors->GetNumberOfTuples(); ++i)
  {
    double* v = vectors->GetTuple3(i);
    // Such a field would be written as it is and then refused on reading.
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]))
    {
      this->UserMessages->AddError("Cannot write displacement field " + fileName + ": the displacement of grid point " +
                                   std::to_string(i) + " is not a finite number.");
      return 0;
    }
    lps->SetTuple3(i, -v[0], -v[1], v[2]);
  }
  vtkNew<vtkImageData> image;
  image->SetDimensions(field->GetDimensions());
  image->GetPointData()->SetScalars(lps);
  vtkNew<vtkToolkitBridgeImageWriter> writer;
  // The writer is given the target name itself, without a temporary file. The checks above
  // therefore all come first, so a refused field leaves an existing file as it was.
  writer->SetInputData(image);
  writer->SetFileName(fileName.c_str());
  // The image carries only dimensions and vectors, with VTK's default origin and spacing. The
  // position, spacing and axes of the grid reach the file through this matrix alone.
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
