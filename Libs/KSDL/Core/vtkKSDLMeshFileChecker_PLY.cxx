// The PLY check of vtkKSDLMeshFileChecker: the header, then every element
// and list parsed into the mesh.
#include "vtkKSDLMeshFileChecker.h"
#include "vtkKSDLMeshFileChecker_p.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>
#include <vtkUnstructuredGrid.h>

#include <vtksys/SystemTools.hxx>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace
{
/// A PLY value type, resolved once from its name in the header.
enum class PLYType
{
  // Marks an unknown type name, and in a property's CountType a scalar.
  None,
  Int8,
  UInt8,
  Int16,
  UInt16,
  Int32,
  UInt32,
  Float32,
  Float64
};

// Knows both the older names and those with a bit width, in lower case. ParsePLYHeader() refuses a
// property whose value type gives None, so the body reader does not meet one.
PLYType PLYTypeOf(const std::string& type)
{
  static const std::map<std::string, PLYType> types = { { "char", PLYType::Int8 }, { "int8", PLYType::Int8 },
    { "uchar", PLYType::UInt8 }, { "uint8", PLYType::UInt8 }, { "short", PLYType::Int16 }, { "int16", PLYType::Int16 },
    { "ushort", PLYType::UInt16 }, { "uint16", PLYType::UInt16 }, { "int", PLYType::Int32 },
    { "int32", PLYType::Int32 }, { "uint", PLYType::UInt32 }, { "uint32", PLYType::UInt32 },
    { "float", PLYType::Float32 }, { "float32", PLYType::Float32 }, { "double", PLYType::Float64 },
    { "float64", PLYType::Float64 } };
  auto it = types.find(type);
  return it == types.end() ? PLYType::None : it->second;
}

// The size in a binary body. The reader moves on by it, so it must match the type PLYLoad() is
// called with.
int PLYTypeSize(PLYType type)
{
  switch (type)
  {
    case PLYType::Int8:
    case PLYType::UInt8: return 1;
    case PLYType::Int16:
    case PLYType::UInt16: return 2;
    case PLYType::Int32:
    case PLYType::UInt32:
    case PLYType::Float32: return 4;
    case PLYType::Float64: return 8;
    case PLYType::None: break;
  }
  return 0;
}

/// A value of type T from binary data, its bytes reversed when the file's
/// byte order is not this machine's.
template <typename T>
T PLYLoad(const char* data, bool swap)
{
  // Copied byte by byte because a value can start at any offset in the file, and reading it in
  // place could break the alignment the type needs.
  char bytes[sizeof(T)];
  std::memcpy(bytes, data, sizeof(T));
  if (swap)
  {
    std::reverse(bytes, bytes + sizeof(T));
  }
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  return value;
}

/// Reads an integer of a PLY type from binary data (false for the
/// floating-point types: list counts and indices are integers).
bool PLYReadInteger(const char* data, PLYType type, bool swap, long long& value)
{
  switch (type)
  {
    case PLYType::Int8: value = PLYLoad<std::int8_t>(data, swap); return true;
    case PLYType::UInt8: value = PLYLoad<std::uint8_t>(data, swap); return true;
    case PLYType::Int16: value = PLYLoad<std::int16_t>(data, swap); return true;
    case PLYType::UInt16: value = PLYLoad<std::uint16_t>(data, swap); return true;
    case PLYType::Int32: value = PLYLoad<std::int32_t>(data, swap); return true;
    case PLYType::UInt32: value = PLYLoad<std::uint32_t>(data, swap); return true;
    default: return false;
  }
}

/// Reads a value of a PLY type from binary data as a double.
double PLYReadValue(const char* data, PLYType type, bool swap)
{
  if (type == PLYType::Float32)
  {
    return PLYLoad<float>(data, swap);
  }
  if (type == PLYType::Float64)
  {
    return PLYLoad<double>(data, swap);
  }
  // Both floating-point types have returned by now, so the integer reader handles what is left. A
  // double holds each of these integers, at most 32 bits wide, exactly.
  long long value = 0;
  PLYReadInteger(data, type, swap, value);
  return static_cast<double>(value);
}

/// The header of a PLY file: its format, elements and where the data starts.
struct PLYHeader
{
  /// What a vertex property gives the mesh.
  enum class Role
  {
    Other,
    X,
    Y,
    Z,
    NX,
    NY,
    NZ,
    Red,
    Green,
    Blue
  };
  // For "property list uchar int vertex_indices" CountType is UInt8 and Type is Int32; for
  // "property float x" CountType stays None.
  struct Property
  {
    std::string Name;
    PLYType Type = PLYType::None;      // scalar type, or item type of a list
    PLYType CountType = PLYType::None; // None for scalars
    Role Use = Role::Other;
  };
  struct Element
  {
    std::string Name;
    long long Count = 0;
    std::vector<Property> Properties;
  };
  std::string Format;
  std::vector<Element> Elements;
  // Offset in the file's content of the first byte after the header.
  size_t Body = 0;
};

/// Parses a PLY header: every line is known, every type has a size.
bool ParsePLYHeader(const std::string& content, PLYHeader& header, std::string& marker, std::string& why)
{
  using Property = PLYHeader::Property;
  using Element = PLYHeader::Element;
  size_t end = content.find("end_header");
  if (content.compare(0, 3, "ply") != 0 || end == std::string::npos)
  {
    why = "it has no complete PLY header";
    return false;
  }
  // The body starts right behind this line break. Searching from the keyword passes over a
  // carriage return before it, which would otherwise count as the first byte of binary data.
  size_t body = content.find('\n', end);
  if (body == std::string::npos)
  {
    why = "its header does not end with a line break";
    return false;
  }
  ++body;
  // Just the text before end_header is split into lines, so body data is not taken for header
  // lines.
  std::istringstream lines(content.substr(0, end));
  std::string line;
  std::string& format = header.Format;
  std::vector<Element>& elements = header.Elements;
  while (std::getline(lines, line))
  {
    std::istringstream is(line);
    std::string keyword;
    is >> keyword;
    // An empty keyword is a blank line, and the text after obj_info is free, so neither is looked
    // at further.
    if (keyword == "ply" || keyword.empty() || keyword == "obj_info")
    {
      continue;
    }
    if (keyword == "comment")
    {
      // The whole line is kept, with the word "comment"; when several name a space, the last one
      // stays.
      if (line.find("SPACE=") != std::string::npos)
      {
        marker = line;
      }
    }
    else if (keyword == "format")
    {
      is >> format;
      if (format != "ascii" && format != "binary_little_endian" && format != "binary_big_endian")
      {
        why = "its format " + QuotedFileText(format) + " is unknown";
        return false;
      }
    }
    else if (keyword == "element")
    {
      Element element;
      if (!(is >> element.Name) || !ParseCount(is, element.Count))
      {
        why = "an element line is malformed";
        return false;
      }
      elements.push_back(element);
    }
    else if (keyword == "property")
    {
      Property property;
      std::string type;
      // A property belongs to the element line before it, so one that comes before the first
      // element has nowhere to go.
      if (elements.empty() || !(is >> type))
      {
        why = "a property line is malformed";
        return false;
      }
      if (type == "list")
      {
        std::string countType;
        std::string itemType;
        // The types are stored while they are tested. A CountType other than None is what marks
        // the property as a list from here on.
        if (!(is >> countType >> itemType) || (property.CountType = PLYTypeOf(countType)) == PLYType::None ||
            (property.Type = PLYTypeOf(itemType)) == PLYType::None)
        {
          why = "a list property has unknown types";
          return false;
        }
      }
      else if ((property.Type = PLYTypeOf(type)) == PLYType::None)
      {
        why = "a property has the unknown type " + QuotedFileText(type);
        return false;
      }
      if (!(is >> property.Name))
      {
        why = "a property has no name";
        return false;
      }
      // Roles are given to scalars; a list that happens to be called "x" keeps Role::Other and is
      // not counted as a coordinate.
      if (property.CountType == PLYType::None)
      {
        static const std::map<std::string, PLYHeader::Role> roles = { { "x", PLYHeader::Role::X },
          { "y", PLYHeader::Role::Y }, { "z", PLYHeader::Role::Z }, { "nx", PLYHeader::Role::NX },
          { "ny", PLYHeader::Role::NY }, { "nz", PLYHeader::Role::NZ }, { "red", PLYHeader::Role::Red },
          { "green", PLYHeader::Role::Green }, { "blue", PLYHeader::Role::Blue } };
        auto role = roles.find(property.Name);
        property.Use = role == roles.end() ? PLYHeader::Role::Other : role->second;
      }
      elements.back().Properties.push_back(property);
    }
    else
    {
      why = "its header holds the unknown line " + QuotedFileText(line, 40);
      return false;
    }
  }
  // The format decides whether the body is read as text or binary and in which byte order, so
  // there is no default for it.
  if (format.empty())
  {
    why = "its header has no format line";
    return false;
  }
  header.Body = body;
  return true;
}
/// The arrays of the mesh that the body of a PLY file fills.
struct PLYMeshArrays
{
  vtkNew<vtkPoints> Points;
  vtkNew<vtkCellArray> Polys;
  vtkNew<vtkFloatArray> Normals;
  vtkNew<vtkUnsignedCharArray> Colors;
  // Set by PrepareVertices() from the vertex properties. They decide whether the arrays above are
  // filled for each vertex and handed to the mesh at the end.
  bool HasNormals = false;
  bool HasColors = false;
};

/// The values of one vertex, by the role of their property.
struct PLYVertex
{
  // A component the file does not give stays 0, for example the second one of a normal when there
  // is nx but no ny.
  double XYZ[3] = { 0, 0, 0 };
  double Normal[3] = { 0, 0, 0 };
  double RGB[3] = { 0, 0, 0 };

  void Set(PLYHeader::Role use, double value)
  {
    using Role = PLYHeader::Role;
    switch (use)
    {
      case Role::X: this->XYZ[0] = value; break;
      case Role::Y: this->XYZ[1] = value; break;
      case Role::Z: this->XYZ[2] = value; break;
      case Role::NX: this->Normal[0] = value; break;
      case Role::NY: this->Normal[1] = value; break;
      case Role::NZ: this->Normal[2] = value; break;
      case Role::Red: this->RGB[0] = value; break;
      case Role::Green: this->RGB[1] = value; break;
      case Role::Blue: this->RGB[2] = value; break;
      case Role::Other: break;
    }
  }
};

/// Reads the elements of the body of a PLY file (text or binary), each
/// value checked against what is left of the file.
class PLYBodyReader
{
public:
  // Keeps a pointer into content and a reference to why, so both must outlive the reader. Reading
  // starts at the first byte after the header.
  PLYBodyReader(const std::string& content, const PLYHeader& header, long long vertexCount, std::string& why)
    : Data(content.data())
    , Length(content.size())
    , At(header.Body)
    , Binary(header.Format != "ascii")
    , Swap(SwapsBytes(header.Format))
    , VertexCount(vertexCount)
    , Why(why)
  {
  }

  /// Every item of \a element into \a mesh (\a vertices: the vertices room
  /// is made for).
  bool ReadElement(const PLYHeader::Element& element, PLYMeshArrays& mesh, long long vertices);

private:
  /// Whether the file's byte order is not this machine's: values are then
  /// read with their bytes reversed.
  static bool SwapsBytes(const std::string& format)
  {
    // The first byte of the 16-bit number 1 is 1 on a little-endian machine and 0 on a big-endian
    // one.
    const std::uint16_t probe = 1;
    unsigned char firstByte = 0;
    std::memcpy(&firstByte, &probe, 1);
    // Bytes are swapped when file and machine differ: a big-endian file on a little-endian machine
    // gives true == true, a little-endian file there gives false == true. A text file gets a
    // result too, but reading numbers from text does not use it.
    return (format == "binary_big_endian") == (firstByte == 1);
  }
  /// The vertex element's properties: x, y and z, and whether normals and
  /// colours come with them.
  bool PrepareVertices(const PLYHeader::Element& element, PLYMeshArrays& mesh, long long vertices);
  /// One property of an item: a value, or a list (a face's vertex indices).
  bool ReadProperty(const PLYHeader::Property& property, bool isFace, bool isVertex, PLYMeshArrays& mesh,
    PLYVertex& vertex);
  bool ReadListLength(const PLYHeader::Property& property, long long& items);
  bool ReadItem(PLYType type, bool isIndexList, double& value, long long& index);
  /// The next whitespace-separated number of the text after the header.
  bool NextNumber(double& value);

  const char* const Data;
  const size_t Length;
  // The reading position, shared by the read methods and kept from one element to the next.
  // Elements must therefore be read in the order of the header.
  size_t At;
  const bool Binary;
  const bool Swap;
  const long long VertexCount;
  std::string& Why;
  // The indices of the face being read; a member so that its memory is used again for the next
  // face.
  std::vector<vtkIdType> Cell;
};

bool PLYBodyReader::NextNumber(double& value)
{
  while (this->At < this->Length && std::isspace(static_cast<unsigned char>(this->Data[this->At])))
  {
    ++this->At;
  }
  const size_t start = this->At;
  while (this->At < this->Length && !std::isspace(static_cast<unsigned char>(this->Data[this->At])))
  {
    ++this->At;
  }
  // Nothing but whitespace was left, so the text has run out.
  if (this->At == start)
  {
    return false;
  }
  char* stop = nullptr;
  // strtod() stops at the blank after the word or, for the last word, at the zero byte that ends
  // the string's data. Stopping earlier, as in "12x", makes the word invalid.
  value = strtod(this->Data + start, &stop);
  return stop == this->Data + this->At;
}

bool PLYBodyReader::PrepareVertices(const PLYHeader::Element& element, PLYMeshArrays& mesh, long long vertices)
{
  using Role = PLYHeader::Role;
  // Counts the coordinate properties. Exactly three are needed, so a vertex with x and y alone is
  // refused.
  int found = 0;
  for (const PLYHeader::Property& property : element.Properties)
  {
    found += property.Use == Role::X || property.Use == Role::Y || property.Use == Role::Z;
    // nx alone turns normals on and red alone turns colours on; the other components are filled
    // from their properties or stay 0.
    mesh.HasNormals = mesh.HasNormals || property.Use == Role::NX;
    mesh.HasColors = mesh.HasColors || property.Use == Role::Red;
  }
  if (found != 3)
  {
    this->Why = "its vertices have no x, y and z";
    return false;
  }
  if (mesh.HasNormals)
  {
    mesh.Normals->Allocate(3 * vertices);
  }
  if (mesh.HasColors)
  {
    mesh.Colors->Allocate(3 * vertices);
  }
  return true;
}

// Reads the length that stands before a list's items, and leaves the position at the first item.
bool PLYBodyReader::ReadListLength(const PLYHeader::Property& property, long long& items)
{
  if (this->Binary)
  {
    size_t size = static_cast<size_t>(PLYTypeSize(property.CountType));
    // The room is tested first, so the read does not go past the end of the content. A list whose
    // count type is float or double also ends here, since PLYReadInteger() gives false for it.
    if (this->At + size > this->Length || !PLYReadInteger(this->Data + this->At, property.CountType, this->Swap, items))
    {
      this->Why = "its data ends inside a list";
      return false;
    }
    this->At += size;
  }
  else
  {
    double value = 0;
    // Text numbers are read as doubles, so a length must be shown to be whole: 3 passes, 3.5
    // differs from its floor and is refused, and so is NaN, which is unequal to itself.
    if (!this->NextNumber(value) || value < 0 || value != std::floor(value))
    {
      this->Why = "a list has no valid length";
      return false;
    }
    items = static_cast<long long>(value);
  }
  // An item takes at least one byte, so a list with more items than the file has bytes cannot be
  // real. Testing it here saves the caller's loop from starting on it.
  if (items < 0 || items > static_cast<long long>(this->Length))
  {
    this->Why = "a list is longer than the file";
    return false;
  }
  return true;
}

// Reads one item, scalar or list entry, and moves past it. In a binary file index is set for index
// lists alone; elsewhere the caller's 0 stays.
bool PLYBodyReader::ReadItem(PLYType type, bool isIndexList, double& value, long long& index)
{
  if (!this->Binary)
  {
    if (!this->NextNumber(value))
    {
      this->Why = "its data is shorter than its header says";
      return false;
    }
    index = static_cast<long long>(value);
    return true;
  }
  const size_t size = static_cast<size_t>(PLYTypeSize(type));
  if (this->At + size > this->Length)
  {
    this->Why = "its data is shorter than its header says";
    return false;
  }
  // Indices are read as integers and not by way of PLYReadValue(), so a face list with a
  // floating-point item type is refused.
  if (isIndexList && !PLYReadInteger(this->Data + this->At, type, this->Swap, index))
  {
    this->Why = "face indices are not integers";
    return false;
  }
  // An index is given as a double as well, so the caller can put the same finite test to each
  // item.
  value = isIndexList ? static_cast<double>(index) : PLYReadValue(this->Data + this->At, type, this->Swap);
  this->At += size;
  return true;
}

bool PLYBodyReader::ReadProperty(const PLYHeader::Property& property, bool isFace, bool isVertex, PLYMeshArrays& mesh,
  PLYVertex& vertex)
{
  // A scalar is handled as a list of one item without a length in the file, so one loop serves
  // both.
  const bool isList = property.CountType != PLYType::None;
  // What makes a list the corners of a face is that it belongs to the "face" element; the name of
  // the property is not looked at.
  const bool isIndexList = isFace && isList;
  long long items = 1;
  if (isList && !this->ReadListLength(property, items))
  {
    return false;
  }
  this->Cell.clear();
  for (long long i = 0; i < items; ++i)
  {
    long long index = 0;
    double value = 0;
    if (!this->ReadItem(property.Type, isIndexList, value, index))
    {
      return false;
    }
    // Text such as "nan" or "inf" is a valid number for strtod(), and binary floats can hold both,
    // so they are caught here, also in properties the mesh does not use.
    if (!std::isfinite(value))
    {
      this->Why = "it holds a value that is not a number";
      return false;
    }
    if (isIndexList)
    {
      // Compared with the count from the header and not with the points read so far, so faces may
      // come before vertices in the file. With 8 vertices the indices 0 to 7 pass.
      if (index < 0 || index >= this->VertexCount)
      {
        this->Why = "a face refers to a vertex that does not exist";
        return false;
      }
      this->Cell.push_back(static_cast<vtkIdType>(index));
    }
    else if (isVertex && !isList)
    {
      vertex.Set(property.Use, value);
    }
  }
  // A list of length 0 adds no cell, so the mesh can have fewer cells than the header has faces.
  if (isIndexList && !this->Cell.empty())
  {
    mesh.Polys->InsertNextCell(static_cast<vtkIdType>(this->Cell.size()), this->Cell.data());
  }
  return true;
}

// Elements other than vertices and faces are read in full too, though nothing of them is kept: the
// position has to pass over their data to reach the next element.
bool PLYBodyReader::ReadElement(const PLYHeader::Element& element, PLYMeshArrays& mesh, long long vertices)
{
  const bool isFace = element.Name == "face";
  const bool isVertex = element.Name == "vertex";
  if (isVertex && !this->PrepareVertices(element, mesh, vertices))
  {
    return false;
  }
  for (long long n = 0; n < element.Count; ++n)
  {
    // Made anew for each item, so a component without a property is 0 and not left over from the
    // vertex before.
    PLYVertex vertex;
    for (const PLYHeader::Property& property : element.Properties)
    {
      if (!this->ReadProperty(property, isFace, isVertex, mesh, vertex))
      {
        return false;
      }
    }
    if (isVertex)
    {
      // Point, normal and colour are added together, so tuple i of each array belongs to point i.
      mesh.Points->InsertNextPoint(vertex.XYZ);
      if (mesh.HasNormals)
      {
        mesh.Normals->InsertNextTuple(vertex.Normal);
      }
      if (mesh.HasColors)
      {
        mesh.Colors->InsertNextTuple(vertex.RGB);
      }
    }
  }
  return true;
}
} // namespace

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::ParsePLY(const std::string& content, std::string& marker, std::string& why,
  vtkPolyData* output)
{
  PLYHeader header;
  if (!ParsePLYHeader(content, header, marker, why))
  {
    return false;
  }
  // The counts are gathered before any data is read, because the reader needs the number of
  // vertices to check face indices.
  long long vertexCount = 0;
  long long faceCount = 0;
  for (const PLYHeader::Element& element : header.Elements)
  {
    if (element.Name == "vertex")
    {
      vertexCount = element.Count;
    }
    else if (element.Name == "face")
    {
      faceCount = element.Count;
    }
  }
  const size_t length = content.size();
  PLYMeshArrays mesh;
  mesh.Normals->SetName("Normals");
  mesh.Normals->SetNumberOfComponents(3);
  mesh.Colors->SetName("RGB");
  mesh.Colors->SetNumberOfComponents(3);
  // Room for what the header announces, as far as the file can hold it (a
  // value takes at least one byte, a vertex three and a face its count; a
  // header announcing more is refused below when the data runs out).
  const long long vertices = std::min(vertexCount, static_cast<long long>(length / 3));
  mesh.Points->Allocate(static_cast<vtkIdType>(vertices));
  mesh.Polys->AllocateEstimate(static_cast<vtkIdType>(std::min(faceCount, static_cast<long long>(length / 4))), 3);
  // One reader serves the whole body, since it carries the position from element to element.
  PLYBodyReader reader(content, header, vertexCount, why);
  for (const PLYHeader::Element& element : header.Elements)
  {
    if (!reader.ReadElement(element, mesh, vertices))
    {
      return false;
    }
  }
  // The output is filled after the last element has been read, so a refused file leaves it as it
  // was.
  output->SetPoints(mesh.Points);
  output->SetPolys(mesh.Polys);
  if (mesh.HasNormals)
  {
    output->GetPointData()->SetNormals(mesh.Normals);
  }
  if (mesh.HasColors)
  {
    output->GetPointData()->SetScalars(mesh.Colors);
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckPLYFile(const std::string& fileName, const std::string& /*head*/, double size)
{
  std::string& marker = this->Marker;
  auto refuse = [&](const std::string& why) { return this->Refuse(fileName, why); };
  // The limit is 2147483648 bytes, as the whole file is held in memory while it is parsed.
  if (size > static_cast<double>(1LL << 31))
  {
    return refuse("it is too large to check");
  }
  // Read straight into one buffer of the file's size (no stream copy).
  std::string content;
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  // A file that cannot be opened leaves content empty, and ParsePLY() then refuses it for having
  // no header.
  if (file)
  {
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    file.seekg(0, std::ios::beg);
    if (end > 0)
    {
      content.resize(static_cast<size_t>(end));
      file.read(&content[0], end);
      // Cut to the bytes really read, so a short read does not leave zero bytes at the end that
      // would pass for data.
      content.resize(static_cast<size_t>(file.gcount()));
    }
  }
  std::string why;
  this->PLYMesh = vtkSmartPointer<vtkPolyData>::New();
  if (!ParsePLY(content, marker, why, this->PLYMesh))
  {
    // Cleared again so that GetPLYMesh() gives null after a refusal and not an empty mesh.
    this->PLYMesh = nullptr;
    return refuse(why);
  }
  return true;
}
