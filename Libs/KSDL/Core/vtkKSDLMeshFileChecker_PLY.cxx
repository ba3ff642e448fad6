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
  size_t body = content.find('\n', end);
  if (body == std::string::npos)
  {
    why = "its header does not end with a line break";
    return false;
  }
  ++body;
  std::istringstream lines(content.substr(0, end));
  std::string line;
  std::string& format = header.Format;
  std::vector<Element>& elements = header.Elements;
  while (std::getline(lines, line))
  {
    std::istringstream is(line);
    std::string keyword;
    is >> keyword;
    if (keyword == "ply" || keyword.empty() || keyword == "obj_info")
    {
      continue;
    }
    if (keyword == "comment")
    {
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
      if (elements.empty() || !(is >> type))
      {
        why = "a property line is malformed";
        return false;
      }
      if (type == "list")
      {
        std::string countType;
        std::string itemType;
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
  if (format.empty())
  {
    why = "its header has no format line";
    return false;
  }
  header.Body = body;
  return true;
}
} // namespace

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::ParsePLY(const std::string& content, std::string& marker, std::string& why,
  vtkPolyData* output)
{
  using Property = PLYHeader::Property;
  using Element = PLYHeader::Element;
  using Role = PLYHeader::Role;
  PLYHeader header;
  if (!ParsePLYHeader(content, header, marker, why))
  {
    return false;
  }
  const std::string& format = header.Format;
  const std::vector<Element>& elements = header.Elements;
  long long vertexCount = 0;
  long long faceCount = 0;
  for (const Element& element : elements)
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
  const bool binary = format != "ascii";
  // The file's byte order against this machine's: values are read with
  // their bytes reversed when they differ.
  const std::uint16_t probe = 1;
  unsigned char firstByte = 0;
  std::memcpy(&firstByte, &probe, 1);
  const bool swap = (format == "binary_big_endian") == (firstByte == 1);
  const char* const data = content.data();
  const size_t length = content.size();
  size_t at = header.Body;
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkFloatArray> normals;
  normals->SetName("Normals");
  normals->SetNumberOfComponents(3);
  vtkNew<vtkUnsignedCharArray> colors;
  colors->SetName("RGB");
  colors->SetNumberOfComponents(3);
  bool hasNormals = false;
  bool hasColors = false;
  // Room for what the header announces, as far as the file can hold it (a
  // value takes at least one byte, a vertex three and a face its count; a
  // header announcing more is refused below when the data runs out).
  const long long vertices = std::min(vertexCount, static_cast<long long>(length / 3));
  points->Allocate(static_cast<vtkIdType>(vertices));
  polys->AllocateEstimate(static_cast<vtkIdType>(std::min(faceCount, static_cast<long long>(length / 4))), 3);
  std::vector<vtkIdType> cell;
  // The next whitespace-separated number of the text after the header.
  auto nextNumber = [data, length, &at](double& value) {
    while (at < length && std::isspace(static_cast<unsigned char>(data[at])))
    {
      ++at;
    }
    const size_t start = at;
    while (at < length && !std::isspace(static_cast<unsigned char>(data[at])))
    {
      ++at;
    }
    if (at == start)
    {
      return false;
    }
    char* stop = nullptr;
    value = strtod(data + start, &stop);
    return stop == data + at;
  };
  for (const Element& element : elements)
  {
    bool isFace = element.Name == "face";
    bool isVertex = element.Name == "vertex";
    if (isVertex)
    {
      int found = 0;
      for (const Property& property : element.Properties)
      {
        found += property.Use == Role::X || property.Use == Role::Y || property.Use == Role::Z;
        hasNormals = hasNormals || property.Use == Role::NX;
        hasColors = hasColors || property.Use == Role::Red;
      }
      if (found != 3)
      {
        why = "its vertices have no x, y and z";
        return false;
      }
      if (hasNormals)
      {
        normals->Allocate(3 * vertices);
      }
      if (hasColors)
      {
        colors->Allocate(3 * vertices);
      }
    }
    for (long long n = 0; n < element.Count; ++n)
    {
      double xyz[3] = { 0, 0, 0 };
      double normal[3] = { 0, 0, 0 };
      double rgb[3] = { 0, 0, 0 };
      for (const Property& property : element.Properties)
      {
        const bool isList = property.CountType != PLYType::None;
        const bool isIndexList = isFace && isList;
        long long items = 1;
        if (isList)
        {
          if (binary)
          {
            size_t size = static_cast<size_t>(PLYTypeSize(property.CountType));
            if (at + size > length || !PLYReadInteger(data + at, property.CountType, swap, items))
            {
              why = "its data ends inside a list";
              return false;
            }
            at += size;
          }
          else
          {
            double value = 0;
            if (!nextNumber(value) || value < 0 || value != std::floor(value))
            {
              why = "a list has no valid length";
              return false;
            }
            items = static_cast<long long>(value);
          }
          if (items < 0 || items > static_cast<long long>(length))
          {
            why = "a list is longer than the file";
            return false;
          }
        }
        cell.clear();
        const size_t size = static_cast<size_t>(PLYTypeSize(property.Type));
        for (long long i = 0; i < items; ++i)
        {
          long long index = 0;
          double value = 0;
          if (binary)
          {
            if (at + size > length)
            {
              why = "its data is shorter than its header says";
              return false;
            }
            if (isIndexList && !PLYReadInteger(data + at, property.Type, swap, index))
            {
              why = "face indices are not integers";
              return false;
            }
            value = isIndexList ? static_cast<double>(index) : PLYReadValue(data + at, property.Type, swap);
            at += size;
          }
          else
          {
            if (!nextNumber(value))
            {
              why = "its data is shorter than its header says";
              return false;
            }
            index = static_cast<long long>(value);
          }
          if (!std::isfinite(value))
          {
            why = "it holds a value that is not a number";
            return false;
          }
          if (isIndexList)
          {
            if (index < 0 || index >= vertexCount)
            {
              why = "a face refers to a vertex that does not exist";
              return false;
            }
            cell.push_back(static_cast<vtkIdType>(index));
          }
          else if (isVertex && !isList)
          {
            switch (property.Use)
            {
              case Role::X: xyz[0] = value; break;
              case Role::Y: xyz[1] = value; break;
              case Role::Z: xyz[2] = value; break;
              case Role::NX: normal[0] = value; break;
              case Role::NY: normal[1] = value; break;
              case Role::NZ: normal[2] = value; break;
              case Role::Red: rgb[0] = value; break;
              case Role::Green: rgb[1] = value; break;
              case Role::Blue: rgb[2] = value; break;
              case Role::Other: break;
            }
          }
        }
        if (isIndexList && !cell.empty())
        {
          polys->InsertNextCell(static_cast<vtkIdType>(cell.size()), cell.data());
        }
      }
      if (isVertex)
      {
        points->InsertNextPoint(xyz);
        if (hasNormals)
        {
          normals->InsertNextTuple(normal);
        }
        if (hasColors)
        {
          colors->InsertNextTuple(rgb);
        }
      }
    }
  }
  output->SetPoints(points);
  output->SetPolys(polys);
  if (hasNormals)
  {
    output->GetPointData()->SetNormals(normals);
  }
  if (hasColors)
  {
    output->GetPointData()->SetScalars(colors);
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckPLYFile(const std::string& fileName, const std::string& /*head*/, double size)
{
  std::string& marker = this->Marker;
  auto refuse = [&](const std::string& why) { return this->Refuse(fileName, why); };
  if (size > static_cast<double>(1LL << 31))
  {
    return refuse("it is too large to check");
  }
  // Read straight into one buffer of the file's size (no stream copy).
  std::string content;
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  if (file)
  {
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    file.seekg(0, std::ios::beg);
    if (end > 0)
    {
      content.resize(static_cast<size_t>(end));
      file.read(&content[0], end);
      content.resize(static_cast<size_t>(file.gcount()));
    }
  }
  std::string why;
  this->PLYMesh = vtkSmartPointer<vtkPolyData>::New();
  if (!ParsePLY(content, marker, why, this->PLYMesh))
  {
    this->PLYMesh = nullptr;
    return refuse(why);
  }
  return true;
}
