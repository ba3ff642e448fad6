#include "vtkKSDLModelStorageNode.h"

#include "vtkKSDLMeshFileChecker.h"
#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLErrorCollector_p.h"
#include "vtkKSDLModelFileIO_p.h"
#include "vtkKSDLModelNode.h"
#include "vtkKSDLModuleLoader_p.h"

#include <tarnelFileReplacement.h>

#include <vtkCallbackCommand.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkFieldData.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkFloatArray.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStringArray.h>
#include <vtkTransform.h>
#include <vtkTransformFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkUnsignedCharArray.h>
#include <vtkUnstructuredGrid.h>

#include <vtksys/SystemTools.hxx>

#include "itkFactoryRegistrarFormatLists.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <new>
#include <sstream>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

vtkKSDLNodeNewMacro(vtkKSDLModelStorageNode);

namespace
{
/// The module holding VTK's mesh readers and writers (loaded on first use).
vtkKSDLModelFileIO* ModelFileIO(std::string& error)
{
  return static_cast<vtkKSDLModelFileIO*>(
    vtkKSDLModuleLoader::Entry("libKSDLCoreModelFileIO.so", VTK_KSDL_MODEL_FILE_IO_ENTRY, error));
}

const char* const SpaceFieldName = "SPACE";

/// What a written model file holds and how it is written, per format (the
/// traits column of the model format table, ITKFormats.cmake).
enum ModelFileTrait : unsigned
{
  PolyData = 1u << 0,
  Grid = 1u << 1,
  SpaceField = 1u << 2,
  Surfaces = 1u << 3,
  Triangles = 1u << 4,
  Strips = 1u << 5,
  CountsLine = 1u << 6,
  SameFaces = 1u << 7,
  SameCells = 1u << 8
};

/// The traits of the files written with \a extension (0 when no format
/// writes it).
unsigned WrittenFileTraits(const std::string& extension)
{
#define TARNEL_MODEL_TRAITS(formatExtension, traits) \
  if (extension == formatExtension)                  \
  {                                                  \
    return traits;                                   \
  }
  TARNEL_MODEL_WRITE_TRAITS(TARNEL_MODEL_TRAITS)
#undef TARNEL_MODEL_TRAITS
  return 0;
}

/// The written extensions that take unstructured grids: ".vtk or .vtu".
std::string GridExtensions()
{
  std::vector<std::string> extensions;
#define TARNEL_MODEL_GRID(formatExtension, traits) \
  if (!((traits)&PolyData))                        \
  {                                                \
    extensions.emplace_back(formatExtension);      \
  }
  TARNEL_MODEL_WRITE_TRAITS(TARNEL_MODEL_GRID)
#undef TARNEL_MODEL_GRID
  std::string text;
  for (size_t i = 0; i < extensions.size(); ++i)
  {
    text += (i == 0 ? "" : (i + 1 == extensions.size() ? " or " : ", ")) + extensions[i];
  }
  return text;
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLModelStorageNode::vtkKSDLModelStorageNode()
{
  this->DefaultWriteFileExtension = "vtk";
}

//----------------------------------------------------------------------------
vtkKSDLModelStorageNode::~vtkKSDLModelStorageNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLModelStorageNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "CoordinateSystem: " << GetCoordinateSystemTypeAsString(this->CoordinateSystem) << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLModelStorageNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "coordinateSystem", GetCoordinateSystemTypeAsString(this->CoordinateSystem));
}

//----------------------------------------------------------------------------
void vtkKSDLModelStorageNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "coordinateSystem"))
    {
      int system = GetCoordinateSystemTypeFromString(a[1]);
      if (system >= 0)
      {
        this->SetCoordinateSystem(system);
      }
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLModelStorageNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLModelStorageNode* node = vtkKSDLModelStorageNode::SafeDownCast(anode);
  if (node)
  {
    this->SetCoordinateSystem(node->CoordinateSystem);
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLModelStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  return refNode && refNode->IsA("vtkKSDLModelNode");
}

//----------------------------------------------------------------------------
bool vtkKSDLModelStorageNode::CanWriteFromReferenceNode(vtkKSDLNode* refNode)
{
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(refNode);
  if (!model)
  {
    return false;
  }
  if (!model->GetMesh())
  {
    this->UserMessages->AddError("The model has no mesh to write.");
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
// The file types of the model formats, from the one format table
// (ITKFormats.cmake).
#define TARNEL_FILE_TYPE(type) type,

//----------------------------------------------------------------------------
void vtkKSDLModelStorageNode::InitializeSupportedReadFileTypes()
{
  for (const char* type : { TARNEL_MODEL_READ_FILE_TYPES(TARNEL_FILE_TYPE) })
  {
    this->SupportedReadFileTypes->InsertNextValue(type);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLModelStorageNode::InitializeSupportedWriteFileTypes()
{
  for (const char* type : { TARNEL_MODEL_WRITE_FILE_TYPES(TARNEL_FILE_TYPE) })
  {
    this->SupportedWriteFileTypes->InsertNextValue(type);
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLModelStorageNode::GetHeaderText(int coordinateSystem)
{
  return std::string("3D Tarnel output. SPACE=") + GetCoordinateSystemTypeAsString(coordinateSystem);
}

//----------------------------------------------------------------------------
int vtkKSDLModelStorageNode::GetCoordinateSystemFromText(const std::string& text)
{
  size_t at = text.find("SPACE=");
  if (at == std::string::npos)
  {
    return -1;
  }
  std::string name = text.substr(at + 6, 3);
  return GetCoordinateSystemTypeFromString(name.c_str());
}

//----------------------------------------------------------------------------
namespace
{
/// The statements of an OBJ file, joined where they go on over several
/// lines, in a file of memory that VTK's reader opens by its name; closed
/// with the object.
class JoinedOBJFile
{
public:
  ~JoinedOBJFile()
  {
    if (this->Descriptor >= 0)
    {
      ::close(this->Descriptor);
    }
  }
  bool Make(const std::string& fileName, std::string& why)
  {
    std::string joined;
    if (!vtkKSDLMeshFileChecker::JoinOBJStatements(fileName, joined))
    {
      why = "it cannot be read";
      return false;
    }
    this->Descriptor = ::memfd_create("tarnel-obj", MFD_CLOEXEC);
    if (this->Descriptor < 0)
    {
      why = std::string("no memory file for its joined lines: ") + std::strerror(errno);
      return false;
    }
    const char* data = joined.data();
    size_t left = joined.size();
    while (left > 0)
    {
      const ssize_t written = ::write(this->Descriptor, data, left);
      if (written < 0 && errno == EINTR)
      {
        continue;
      }
      if (written <= 0)
      {
        why = std::string("its joined lines cannot be held: ") + std::strerror(errno);
        return false;
      }
      data += written;
      left -= static_cast<size_t>(written);
    }
    this->Name = "/proc/self/fd/" + std::to_string(this->Descriptor);
    return true;
  }
  const std::string& GetName() const { return this->Name; }

private:
  int Descriptor = -1;
  std::string Name;
};

/// Gives the points of \a mesh, read by VTK's OBJ reader, the vertex colours
/// the checker kept: the reader keeps the file's vertices as its points,
/// or, where a vertex takes different normals or texture coordinates in
/// different faces, makes a point per face corner. False, with the reason,
/// when the points cannot be matched with the file's vertices.
bool AddOBJVertexColors(vtkPointSet* mesh, vtkKSDLMeshFileChecker* checker, std::string& why)
{
  vtkUnsignedCharArray* colors = checker->GetOBJVertexColors();
  vtkPolyData* poly = vtkPolyData::SafeDownCast(mesh);
  if (!colors || !poly)
  {
    return true;
  }
  const vtkIdType points = poly->GetNumberOfPoints();
  vtkNew<vtkUnsignedCharArray> pointColors;
  pointColors->SetName(colors->GetName());
  pointColors->SetNumberOfComponents(colors->GetNumberOfComponents());
  if (points == colors->GetNumberOfTuples())
  {
    pointColors->DeepCopy(colors);
  }
  else
  {
    const std::vector<long long>& corners = checker->GetOBJFaceCorners();
    const std::vector<int>& sizes = checker->GetOBJFaceSizes();
    vtkCellArray* polys = poly->GetPolys();
    if (poly->GetNumberOfVerts() > 0 || poly->GetNumberOfLines() > 0 || poly->GetNumberOfStrips() > 0 ||
        polys->GetNumberOfCells() != static_cast<vtkIdType>(sizes.size()))
    {
      why = "its points do not match its vertices";
      return false;
    }
    pointColors->SetNumberOfTuples(points);
    pointColors->FillValue(0);
    std::vector<char> set(static_cast<size_t>(points), 0);
    vtkIdType npts = 0;
    const vtkIdType* ids = nullptr;
    size_t corner = 0;
    vtkIdType face = 0;
    for (polys->InitTraversal(); polys->GetNextCell(npts, ids); ++face)
    {
      if (npts != sizes[static_cast<size_t>(face)])
      {
        why = "its faces do not match its points";
        return false;
      }
      for (vtkIdType k = 0; k < npts; ++k, ++corner)
      {
        const vtkIdType id = ids[k];
        if (id < 0 || id >= points)
        {
          why = "its faces do not match its points";
          return false;
        }
        pointColors->SetTuple(id, static_cast<vtkIdType>(corners[corner]), colors);
        set[static_cast<size_t>(id)] = 1;
      }
    }
    if (std::find(set.begin(), set.end(), 0) != set.end())
    {
      why = "some of its points belong to no face";
      return false;
    }
  }
  poly->GetPointData()->SetScalars(pointColors);
  return true;
}
} // namespace

//----------------------------------------------------------------------------
vtkSmartPointer<vtkPointSet> vtkKSDLModelStorageNode::ReadMesh(const std::string& fileName,
  const std::string& extension, vtkKSDLMeshFileChecker* checker, vtkKSDLMessageCollection* messages)
{
  if (vtkPolyData* parsed = checker->GetPLYMesh())
  {
    // Read by the checker's own parser while it checked the file.
    return parsed;
  }
  std::string moduleError;
  vtkKSDLModelFileIO* io = ModelFileIO(moduleError);
  if (!io)
  {
    messages->AddError("Cannot read model file " + fileName + ": " + moduleError + ".");
    return nullptr;
  }
  // VTK's reader takes a statement that goes on over several lines only in
  // faces, and only with a blank before the backslash and nothing after it:
  // it is given the statements joined.
  JoinedOBJFile joined;
  std::string readName = fileName;
  if (extension == ".obj" && checker->GetOBJHasContinuations())
  {
    std::string why;
    if (!joined.Make(fileName, why))
    {
      messages->AddError("Cannot read model file " + fileName + ": " + why + ".");
      return nullptr;
    }
    readName = joined.GetName();
  }
  vtkSmartPointer<vtkAlgorithm> reader = io->NewReader(extension, readName);
  if (!reader)
  {
    return nullptr;
  }
  vtkKSDLErrorCollector errors(reader);
  try
  {
    reader->Update();
  }
  catch (const std::bad_alloc&)
  {
    messages->AddError("Not enough memory to read model file " + fileName + ".");
    return nullptr;
  }
  vtkPointSet* output = vtkPointSet::SafeDownCast(reader->GetOutputDataObject(0));
  if (errors.Failed || !output)
  {
    messages->AddError("Cannot read model file " + fileName + (errors.Message.empty() ? "." : ": " + errors.Message));
    return nullptr;
  }
  if (!vtkPolyData::SafeDownCast(output) && !vtkUnstructuredGrid::SafeDownCast(output))
  {
    messages->AddError("The file " + fileName + " holds a " + output->GetClassName() + ", not a model mesh.");
    return nullptr;
  }
  vtkSmartPointer<vtkPointSet> mesh = vtkSmartPointer<vtkPointSet>::Take(output->NewInstance());
  mesh->ShallowCopy(output);
  if (extension == ".obj")
  {
    std::string why;
    if (!AddOBJVertexColors(mesh, checker, why))
    {
      messages->AddError("Cannot read the vertex colours of model file " + fileName + ": " + why + ".");
      return nullptr;
    }
  }
  return mesh;
}

//----------------------------------------------------------------------------
int vtkKSDLModelStorageNode::ReadDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(refNode);
  std::string fullName = this->GetFullNameFromFileName();
  std::string extension = GetLowercaseExtensionFromFileName(fullName);
  if (!this->Checker->CheckFile(fullName, extension))
  {
    this->UserMessages->AddError(this->Checker->GetErrorString());
    return 0;
  }
  if (!this->Checker->GetWarningString().empty())
  {
    this->UserMessages->AddWarning(this->Checker->GetWarningString());
  }
  vtkSmartPointer<vtkPointSet> mesh = this->ReadMesh(fullName, extension, this->Checker, this->UserMessages);
  if (!mesh)
  {
    return 0;
  }
  std::string why;
  if (!vtkKSDLMeshFileChecker::MeshIsValid(mesh, why))
  {
    this->UserMessages->AddError("The model file " + fullName + " is damaged: " + why + ".");
    return 0;
  }
  int system = GetCoordinateSystemFromText(this->Checker->GetMarker());
  vtkStringArray* space = vtkStringArray::SafeDownCast(mesh->GetFieldData()->GetAbstractArray(SpaceFieldName));
  if (space && space->GetNumberOfValues() > 0)
  {
    system = GetCoordinateSystemTypeFromString(space->GetValue(0).c_str());
    mesh->GetFieldData()->RemoveArray(SpaceFieldName);
  }
  if (system < 0)
  {
    // Files that do not say are read in the storage node's own system
    // (LPS unless the reader was told otherwise).
    system = this->CoordinateSystem == CoordinateSystemRAS ? CoordinateSystemRAS : CoordinateSystemLPS;
  }
  this->FileCoordinateSystem = system;
  if (system == CoordinateSystemLPS)
  {
    vtkNew<vtkTransform> lpsToRas;
    lpsToRas->Scale(-1.0, -1.0, 1.0);
    vtkNew<vtkTransformFilter> filter;
    filter->SetInputData(mesh);
    filter->SetTransform(lpsToRas);
    filter->TransformAllInputVectorsOn();
    filter->Update();
    vtkSmartPointer<vtkPointSet> converted = vtkSmartPointer<vtkPointSet>::Take(mesh->NewInstance());
    converted->ShallowCopy(filter->GetOutputDataObject(0));
    mesh = converted;
  }
  model->SetAndObserveMesh(mesh);
  return 1;
}

//----------------------------------------------------------------------------
bool vtkKSDLModelStorageNode::WriteMesh(vtkPointSet* mesh, const std::string& fileName, const std::string& extension)
{
  std::string header = GetHeaderText(this->CoordinateSystem);
  vtkPolyData* poly = vtkPolyData::SafeDownCast(mesh);
  const unsigned traits = WrittenFileTraits(extension);
  if (traits & SpaceField)
  {
    if (((traits & PolyData) && !poly) || ((traits & Grid) && poly))
    {
      this->UserMessages->AddError(
        std::string("A ") + mesh->GetClassName() + " cannot be written as " + extension + ".");
      return false;
    }
    vtkNew<vtkStringArray> space;
    space->SetName(SpaceFieldName);
    space->InsertNextValue(GetCoordinateSystemTypeAsString(this->CoordinateSystem));
    mesh->GetFieldData()->AddArray(space);
  }
  else if ((traits & PolyData) && !poly)
  {
    this->UserMessages->AddError("An unstructured grid can only be written as " + GridExtensions() + ".");
    return false;
  }
  std::string moduleError;
  vtkKSDLModelFileIO* io = ModelFileIO(moduleError);
  if (!io)
  {
    this->UserMessages->AddError("Cannot write model file " + fileName + ": " + moduleError + ".");
    return false;
  }
  vtkKSDLModelFileIO::Writer made = io->NewWriter(extension, poly != nullptr, header);
  vtkAlgorithm* writer = made.Algorithm;
  std::function<void(const char*)>& setFileName = made.SetFileName;
  std::function<int()>& write = made.Write;
  if (!writer)
  {
    this->UserMessages->AddError(
      "No model format writes files named " + vtksys::SystemTools::GetFilenameName(fileName) + ".");
    return false;
  }
  // STL and PLY files hold surfaces only: lines and vertex cells would be
  // left out of the file (the check below then refuses it as cut short).
  if ((traits & Surfaces) && poly && (poly->GetNumberOfLines() > 0 || poly->GetNumberOfVerts() > 0))
  {
    std::string format = extension.substr(1);
    std::transform(format.begin(), format.end(), format.begin(), [](unsigned char c) { return std::toupper(c); });
    this->UserMessages->AddError("Cannot write model file " + fileName + ": " + format +
                                 " files hold surfaces only, and the model has " +
                                 std::to_string(poly->GetNumberOfLines()) + " lines and " +
                                 std::to_string(poly->GetNumberOfVerts()) + " vertex cells. Save it as .vtk or .vtp.");
    return false;
  }
  // STL files hold triangles; the PLY and OBJ writers leave triangle strips
  // out or cut them into triangles (the model maker's surfaces are strips):
  // those files get the surface as triangles, and are checked against them.
  vtkNew<vtkTriangleFilter> triangles;
  const bool triangulate = (traits & Triangles) || ((traits & Strips) && poly && poly->GetNumberOfStrips() > 0);
  if (triangulate)
  {
    triangles->SetInputData(mesh);
    writer->SetInputConnection(triangles->GetOutputPort());
  }
  else
  {
    writer->SetInputDataObject(mesh);
  }
  // Some writers add their extension: the file beside keeps it last, in
  // lower case (the PLY writer adds ".ply" to a name ending in ".PLY").
  std::string besideError;
  const std::string lowerExtension = GetLowercaseExtensionFromFileName(fileName);
  const std::string temporary = tarnel::CreateFileBeside(
    fileName.substr(0, fileName.size() - std::min(fileName.size(), lowerExtension.size())) + lowerExtension,
    &besideError);
  if (temporary.empty())
  {
    this->UserMessages->AddError("Cannot write model file " + fileName + ": " + besideError + ".");
    return false;
  }
  setFileName(temporary.c_str());
  // A write that failed names the target and, when the system gives one,
  // its reason (a full disk) rather than the writer's internals and the
  // hidden file's name.
  auto fail = [this, &fileName, &temporary](const std::string& detail) {
    this->UserMessages->AddError("Cannot write model file " + fileName + WriteFailureEnding(fileName, detail));
    tarnel::RemoveFileBeside(temporary);
    return false;
  };
  vtkKSDLErrorCollector errors(writer);
  int ok = write();
  if (!ok || errors.Failed)
  {
    return fail(errors.Message);
  }
  if (traits & CountsLine)
  {
    // OBJ files carry the coordinate system in a first comment line.
    std::ifstream in(temporary.c_str(), std::ios::in | std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    in.close();
    // The counts follow in a second comment line: a reader refuses a file
    // that holds fewer, so a copy cut at a line end is not taken for whole.
    const std::string body = content.str();
    long long vertices = 0;
    long long textures = 0;
    long long normals = 0;
    long long faces = 0;
    for (size_t start = 0; start < body.size();)
    {
      size_t end = body.find('\n', start);
      end = end == std::string::npos ? body.size() : end;
      const size_t space = body.find_first_of(" \t", start);
      const std::string keyword = body.substr(start, std::min(space, end) - start);
      vertices += keyword == "v" ? 1 : 0;
      textures += keyword == "vt" ? 1 : 0;
      normals += keyword == "vn" ? 1 : 0;
      faces += keyword == "f" ? 1 : 0;
      start = end + 1;
    }
    std::ofstream out(temporary.c_str(), std::ios::out | std::ios::binary | std::ios::trunc);
    out << "# " << header << "\n"
        << "# " << vertices << " vertices, " << textures << " texture coordinates, " << normals << " normals, " << faces
        << " faces\n"
        << body;
    out.close();
    if (out.fail())
    {
      return fail(std::string());
    }
  }
  // Not every writer reports a write that stopped (a full disk): the file
  // must read back to the mesh that was written.
  std::string why;
  vtkPointSet* written = triangulate ? vtkPointSet::SafeDownCast(triangles->GetOutputDataObject(0)) : mesh;
  if (!this->ReadsBackAs(temporary, extension, written, why))
  {
    return fail(why);
  }
  std::string replaceError;
  if (!tarnel::ReplaceFile(temporary, fileName, &replaceError))
  {
    this->UserMessages->AddError("Cannot replace model file " + fileName + ": " + replaceError + ".");
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLModelStorageNode::ReadsBackAs(const std::string& fileName, const std::string& extension,
  vtkPointSet* written, std::string& why)
{
  vtkNew<vtkKSDLMeshFileChecker> checker;
  if (!checker->CheckFile(fileName, extension))
  {
    why = "the written file does not read back (disk full?): " + checker->GetErrorString();
    return false;
  }
  // Read errors go to a collection of their own: the caller reports one.
  vtkNew<vtkKSDLMessageCollection> readMessages;
  vtkSmartPointer<vtkPointSet> back = this->ReadMesh(fileName, extension, checker, readMessages);
  if (!back || !written)
  {
    why = "the written file does not read back (disk full?)";
    return false;
  }
  vtkPolyData* writtenPoly = vtkPolyData::SafeDownCast(written);
  vtkPolyData* backPoly = vtkPolyData::SafeDownCast(back);
  bool same = true;
  const unsigned traits = WrittenFileTraits(extension);
  if (traits & SameFaces)
  {
    // OBJ readers may split points; the faces are what must all be there.
    same = writtenPoly && backPoly && backPoly->GetNumberOfPolys() == writtenPoly->GetNumberOfPolys();
  }
  else if (traits & SameCells)
  {
    same = back->GetNumberOfCells() == written->GetNumberOfCells();
  }
  else
  {
    same = back->GetNumberOfCells() == written->GetNumberOfCells() &&
           back->GetNumberOfPoints() == written->GetNumberOfPoints();
  }
  if (!same)
  {
    why = "the written file holds " + std::to_string(back->GetNumberOfCells()) + " of " +
          std::to_string(written->GetNumberOfCells()) + " cells (disk full?)";
    return false;
  }
  return true;
}

//----------------------------------------------------------------------------
int vtkKSDLModelStorageNode::WriteDataInternal(vtkKSDLNode* refNode)
{
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(refNode);
  std::string fullName = this->GetFullNameFromFileName();
  std::string extension = GetLowercaseExtensionFromFileName(fullName);
  // Write a copy: the model's mesh stays as it is.
  vtkSmartPointer<vtkPointSet> mesh = vtkSmartPointer<vtkPointSet>::Take(model->GetMesh()->NewInstance());
  if (this->CoordinateSystem == CoordinateSystemLPS)
  {
    vtkNew<vtkTransform> rasToLps;
    rasToLps->Scale(-1.0, -1.0, 1.0);
    vtkNew<vtkTransformFilter> filter;
    filter->SetInputData(model->GetMesh());
    filter->SetTransform(rasToLps);
    filter->TransformAllInputVectorsOn();
    filter->Update();
    mesh->ShallowCopy(filter->GetOutputDataObject(0));
  }
  else
  {
    mesh->ShallowCopy(model->GetMesh());
  }
  // Own field data so that the marker does not reach the model's mesh.
  vtkNew<vtkFieldData> fieldData;
  fieldData->ShallowCopy(model->GetMesh()->GetFieldData());
  mesh->SetFieldData(fieldData);
  return this->WriteMesh(mesh, fullName, extension) ? 1 : 0;
}
