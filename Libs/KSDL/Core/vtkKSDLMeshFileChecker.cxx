/*
 * Checks mesh files and loaded meshes for damage and says in words what is wrong. CheckFile is the
 * entry for files: it clears the results of the previous file, takes the length and the first 64
 * KiB, and hands both to the check that fits the extension. Such a check parses the file or
 * compares its stated counts with its length, and fails through Refuse, which fills ErrorString.
 * The OBJ check also leaves vertex colours and face corners in members, which last until the next
 * CheckFile call. The checks of a loaded vtkPointSet explain a failure through their why argument
 * instead.
 */
#include "vtkKSDLMeshFileChecker.h"
#include "vtkKSDLMeshFileChecker_p.h"
#include "itkFactoryRegistrarFormatLists.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkFloatArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTypeInt32Array.h>
#include <vtkTypeInt64Array.h>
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
#include <limits>
#include <map>
#include <set>
#include <sstream>

vtkStandardNewMacro(vtkKSDLMeshFileChecker);

namespace
{
// Reads at most maxBytes from the start of the file, in binary mode so that offsets match the
// bytes on disk. A shorter file is no failure: gcount tells how much arrived and head is cut to
// that, so a file of 200 bytes gives 200 characters. False means that the file could not be
// opened.
bool ReadFileHead(const std::string& fileName, size_t maxBytes, std::string& head)
{
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  if (!file)
  {
    return false;
  }
  head.assign(maxBytes, '\0');
  file.read(&head[0], static_cast<std::streamsize>(maxBytes));
  head.resize(static_cast<size_t>(file.gcount()));
  return true;
}

/// The next start tag of \a xml from \a at on (declarations, comments and
/// end tags passed over): its element name, the end of the name and the
/// position of the tag's closing '>' (npos when the tag is not closed).
/// False when there is no further start tag; \a at is then npos.
bool NextStartTag(const std::string& xml, size_t& at, std::string& name, size_t& nameEnd, size_t& end)
{
  // On success at stands on the '<' of the tag found. The caller has to move it on before the next
  // call, as both callers do by setting it to end, or the same tag is found again.
  while ((at = xml.find('<', at)) != std::string::npos)
  {
    if (xml.compare(at, 2, "<?") == 0 || xml.compare(at, 2, "</") == 0 || xml.compare(at, 4, "<!--") == 0)
    {
      ++at;
      continue;
    }
    // A '<' followed by something other than a letter, digit or underscore, as in "<!DOCTYPE",
    // gives an empty name. The callers refuse it, since it is not among their known elements.
    nameEnd = at + 1;
    while (nameEnd < xml.size() && (isalnum(static_cast<unsigned char>(xml[nameEnd])) || xml[nameEnd] == '_'))
    {
      ++nameEnd;
    }
    name = xml.substr(at + 1, nameEnd - at - 1);
    end = xml.find('>', nameEnd);
    return true;
  }
  return false;
}

/// Attributes of one XML start tag (text between '<name' and '>'); false
/// when the tag is not well formed.
bool ParseTagAttributes(const std::string& tag, std::map<std::string, std::string>& attributes)
{
  // Callers reuse one map for many tags, so leftovers of the previous tag have to go first. The
  // text type="PolyData" version='1.0' gives two entries; no blank may stand around the '=', and a
  // repeated name keeps its last value. After a false return the map holds what was parsed up to
  // the fault.
  attributes.clear();
  size_t i = 0;
  while (i < tag.size())
  {
    while (i < tag.size() && isspace(static_cast<unsigned char>(tag[i])))
    {
      ++i;
    }
    // A '/' where a name could start is the end of a self-closing tag.
    if (i >= tag.size() || tag[i] == '/')
    {
      break;
    }
    size_t nameStart = i;
    while (i < tag.size() && (isalnum(static_cast<unsigned char>(tag[i])) || tag[i] == '_'))
    {
      ++i;
    }
    // The length is tested before the characters are looked at, so a tag that ends right after a
    // name is refused without reading beyond its end.
    if (i == nameStart || i + 1 >= tag.size() || tag[i] != '=' || (tag[i + 1] != '"' && tag[i + 1] != '\''))
    {
      return false;
    }
    std::string name = tag.substr(nameStart, i - nameStart);
    char quote = tag[i + 1];
    size_t valueEnd = tag.find(quote, i + 2);
    if (valueEnd == std::string::npos)
    {
      return false;
    }
    attributes[name] = tag.substr(i + 2, valueEnd - i - 2);
    // Goes on behind the closing quote, which has to be the same kind as the opening one; the
    // other kind may stand inside the value.
    i = valueEnd + 1;
  }
  return true;
}

/// The next whitespace-separated word of \a is as a whole integer.
bool ReadIntegerToken(std::istream& is, long long& value)
{
  std::string token;
  if (!(is >> token))
  {
    return false;
  }
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise refuse a good number. The test of *end refuses words that are a number only in part,
  // such as "12abc" or "3.5".
  errno = 0;
  value = strtoll(token.c_str(), &end, 10);
  return end && *end == '\0' && errno == 0;
}

/// The next word of \a is as a whole finite number.
bool ReadNumberToken(std::istream& is, double& value)
{
  std::string token;
  if (!(is >> token))
  {
    return false;
  }
  char* end = nullptr;
  value = strtod(token.c_str(), &end);
  // strtod accepts "nan" and "inf" and turns an overflowing number into infinity; isfinite refuses
  // all of these, so errno is not needed here.
  return end && *end == '\0' && std::isfinite(value);
}

/// The nodes of each cell type of AVS UCD files.
int UCDCellNodes(const std::string& type)
{
  static const std::map<std::string, int> nodes = { { "pt", 1 }, { "line", 2 }, { "tri", 3 }, { "quad", 4 },
    { "tet", 4 }, { "pyr", 5 }, { "prism", 6 }, { "hex", 8 } };
  auto it = nodes.find(type);
  // Zero stands for an unknown type, and CheckUCDFile refuses the cell on it. The names are
  // compared exactly, so "HEX" is unknown.
  return it == nodes.end() ? 0 : it->second;
}

/// The next line of \a is that is not a comment (lines starting with '#').
bool NextUCDLine(std::istream& is, std::string& line)
{
  while (std::getline(is, line))
  {
    // Blank lines are passed over as well. The carriage return counts as blank, so an empty line
    // with a Windows line end is not taken for content.
    const size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string::npos && line[first] != '#')
    {
      return true;
    }
  }
  return false;
}

/// A UCD data section: its component line, one label line per component,
/// then one line per item (its id, one of \a ids, and \a values values).
bool CheckUCDData(std::istream& is, long long values, long long items, const std::set<long long>& ids, const char* what,
  std::string& why)
{
  // The stream has to stand right behind the previous section, as the lines are taken in file
  // order. With values = 4, the component line "2 1 3" is sound: two components, of sizes 1 and 3,
  // which add up to 4.
  std::string line;
  long long components = 0;
  if (!NextUCDLine(is, line))
  {
    why = std::string("it ends before its ") + what + " data";
    return false;
  }
  std::istringstream header(line);
  // Each component holds at least one value, so there cannot be more components than values. This
  // also bounds the two loops over the components.
  if (!ReadIntegerToken(header, components) || components < 1 || components > values)
  {
    why = std::string("the component count of its ") + what + " data is wrong";
    return false;
  }
  long long total = 0;
  for (long long c = 0; c < components; ++c)
  {
    long long size = 0;
    if (!ReadIntegerToken(header, size) || size < 1)
    {
      why = std::string("the component sizes of its ") + what + " data are wrong";
      return false;
    }
    total += size;
  }
  if (total != values)
  {
    why = std::string("the component sizes of its ") + what + " data do not add up to the values it states";
    return false;
  }
  // The label lines are counted off, and their text is not examined; they have to be consumed so
  // that the item lines come next.
  for (long long c = 0; c < components; ++c)
  {
    if (!NextUCDLine(is, line))
    {
      why = std::string("it ends before the labels of its ") + what + " data";
      return false;
    }
  }
  for (long long i = 0; i < items; ++i)
  {
    long long id = 0;
    if (!NextUCDLine(is, line))
    {
      why = std::string("it ends before all its ") + what + " data";
      return false;
    }
    std::istringstream words(line);
    // ids are those collected from the node or cell lines, so an item line has to name one of
    // them.
    if (!ReadIntegerToken(words, id) || !ids.count(id))
    {
      why = std::string("its ") + what + " data name an item it does not have";
      return false;
    }
    for (long long v = 0; v < values; ++v)
    {
      double value = 0.0;
      if (!ReadNumberToken(words, value))
      {
        why = std::string("its ") + what + " data of item " + std::to_string(id) + " are not all numbers";
        return false;
      }
    }
  }
  return true;
}

} // namespace

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckVTKXMLStructure(const std::string& xml, const std::string& expectedType,
  std::string& why)
{
  // A missing root passes npos on to rootEnd, so one test covers both a missing and an unclosed
  // element. The 8 added below is the length of "<VTKFile".
  size_t root = xml.find("<VTKFile");
  size_t rootEnd = root == std::string::npos ? root : xml.find('>', root);
  std::map<std::string, std::string> attributes;
  if (rootEnd == std::string::npos || !ParseTagAttributes(xml.substr(root + 8, rootEnd - root - 8), attributes))
  {
    why = "its VTKFile element is malformed";
    return false;
  }
  for (const auto& attribute : attributes)
  {
    static const std::set<std::string> known = { "type", "version", "byte_order", "header_type", "compressor" };
    if (!known.count(attribute.first))
    {
      why = "its VTKFile element has the unknown attribute " + QuotedFileText(attribute.first, 20);
      return false;
    }
  }
  // operator[] on the map adds an empty text for a missing name, so a root without type or
  // byte_order is refused by the same comparisons as one with a wrong value. The header type and
  // the compressor may be left out, which is why count is asked first for them.
  if (attributes["type"] != expectedType)
  {
    why = "it is not a " + expectedType + " file";
    return false;
  }
  const std::string& order = attributes["byte_order"];
  if (order != "LittleEndian" && order != "BigEndian")
  {
    why = "its byte order is unknown";
    return false;
  }
  if (attributes.count("header_type") && attributes["header_type"] != "UInt32" && attributes["header_type"] != "UInt64")
  {
    why = "its header type is unknown";
    return false;
  }
  if (attributes.count("compressor") && attributes["compressor"] != "vtkZLibDataCompressor" &&
      attributes["compressor"] != "vtkLZ4DataCompressor" && attributes["compressor"] != "vtkLZMADataCompressor")
  {
    why = "its compressor is unknown";
    return false;
  }
  // Both searches start behind the root tag, so its own type attribute cannot pass for the data
  // element.
  if (xml.find("<" + expectedType, rootEnd) == std::string::npos || xml.find("<Piece", rootEnd) == std::string::npos)
  {
    why = "it has no " + expectedType + " piece";
    return false;
  }
  static const std::set<std::string> types = { "Int8", "UInt8", "Int16", "UInt16", "Int32", "UInt32", "Int64", "UInt64",
    "Float32", "Float64", "String", "Bit", "IdType", "Char" };
  // Every element is one the format knows (the reader takes any child of a
  // data section for an array), and every array says what it holds.
  static const std::set<std::string> elements = { "VTKFile", "PolyData", "UnstructuredGrid", "Piece", "PointData",
    "CellData", "FieldData", "Points", "Verts", "Lines", "Strips", "Polys", "Cells", "DataArray", "Array",
    "InformationKey", "Value", "AppendedData" };
  // The walk starts at the beginning of the text and so meets the root element again, which is why
  // "VTKFile" is among the known elements.
  size_t at = 0;
  std::string name;
  size_t nameEnd = 0;
  size_t end = 0;
  while (NextStartTag(xml, at, name, nameEnd, end))
  {
    if (!elements.count(name))
    {
      why = "it holds an unknown element " + QuotedFileText(name, 20);
      return false;
    }
    // The name is judged before the missing '>', so an unknown element that is also unclosed is
    // reported as unknown.
    if (end == std::string::npos)
    {
      why = "an element is not closed";
      return false;
    }
    // Only array elements have their attributes examined; for the others the known name is enough.
    if (name != "DataArray" && name != "Array")
    {
      at = end;
      continue;
    }
    if (!ParseTagAttributes(xml.substr(nameEnd, end - nameEnd), attributes))
    {
      why = "an array element is malformed";
      return false;
    }
    if (!types.count(attributes["type"]))
    {
      why = "an array has an unknown type";
      return false;
    }
    for (const auto& attribute : attributes)
    {
      static const std::set<std::string> known = { "type", "Name", "NumberOfComponents", "NumberOfTuples", "format",
        "offset", "RangeMin", "RangeMax", "IdType" };
      // Component names carry a number at the end ("ComponentName0"), so they are matched by their
      // first 13 characters and not listed in the set.
      if (!known.count(attribute.first) && attribute.first.compare(0, 13, "ComponentName") != 0)
      {
        why = "an array has the unknown attribute " + QuotedFileText(attribute.first, 20);
        return false;
      }
    }
    const std::string& format = attributes["format"];
    if (format != "ascii" && format != "binary" && format != "appended")
    {
      why = "an array has an unknown format";
      return false;
    }
    // Data in the appended section can be found only by its offset, so here the attribute is
    // required, while the loop below takes it as optional.
    if (format == "appended" && !attributes.count("offset"))
    {
      why = "an appended array has no offset";
      return false;
    }
    for (const char* count : { "NumberOfComponents", "NumberOfTuples", "offset" })
    {
      if (attributes.count(count))
      {
        char* stop = nullptr;
        long long value = strtoll(attributes[count].c_str(), &stop, 10);
        bool components = strcmp(count, "NumberOfComponents") == 0;
        // Each of the three may be missing, but has to be a whole number from 0 up when given.
        // NumberOfComponents has to lie between 1 and 4096: 0 is refused there, but accepted for
        // the tuples and the offset.
        if (!stop || *stop != '\0' || value < 0 || (components && (value < 1 || value > 4096)))
        {
          why = std::string("an array has an invalid ") + count;
          return false;
        }
      }
    }
    at = end;
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CellsAreValid(vtkPointSet* mesh, std::string& why)
{
  // Point ids run from 0 to points - 1: in a mesh of 8 points id 7 passes and id 8 fails. The
  // lambda below is applied to each cell array of the mesh and writes the reason into why; a null
  // or empty array is valid.
  vtkIdType points = mesh->GetNumberOfPoints();
  auto checkArray = [&](vtkCellArray* cells, const char* what) {
    if (!cells || cells->GetNumberOfCells() == 0)
    {
      return true;
    }
    // IsValid compares the offsets of the array with its connectivity and knows nothing of the
    // number of points, so the ids are still tested below.
    if (!cells->IsValid())
    {
      why = std::string("its ") + what + " are inconsistent";
      return false;
    }
    // One pass over the point ids on this thread: the array's own range
    // hands a mesh of a few thousand ids to the thread pool, which costs
    // more than the pass (a scene of many small models pays it per model).
    vtkDataArray* ids = cells->GetConnectivityArray();
    const vtkIdType count = ids->GetNumberOfValues();
    bool inside = true;
    // The ids are stored with 64 or 32 bits. A raw pointer of the matching type spares a virtual
    // call and a conversion per id, and the last branch serves other array types through doubles.
    if (auto* ids64 = vtkTypeInt64Array::FastDownCast(ids))
    {
      const vtkTypeInt64* values = ids64->GetPointer(0);
      for (vtkIdType i = 0; i < count && inside; ++i)
      {
        inside = values[i] >= 0 && values[i] < points;
      }
    }
    else if (auto* ids32 = vtkTypeInt32Array::FastDownCast(ids))
    {
      const vtkTypeInt32* values = ids32->GetPointer(0);
      for (vtkIdType i = 0; i < count && inside; ++i)
      {
        inside = values[i] >= 0 && values[i] < points;
      }
    }
    else
    {
      for (vtkIdType i = 0; i < count && inside; ++i)
      {
        const double value = ids->GetComponent(i, 0);
        inside = value >= 0 && value < points;
      }
    }
    if (!inside)
    {
      why = std::string("its ") + what + " refer to points that do not exist";
      return false;
    }
    return true;
  };
  // The && chain stops at the first faulty array, so why describes that one.
  if (vtkPolyData* poly = vtkPolyData::SafeDownCast(mesh))
  {
    return checkArray(poly->GetVerts(), "vertices") && checkArray(poly->GetLines(), "lines") &&
           checkArray(poly->GetPolys(), "polygons") && checkArray(poly->GetStrips(), "triangle strips");
  }
  if (vtkUnstructuredGrid* grid = vtkUnstructuredGrid::SafeDownCast(mesh))
  {
    if (!checkArray(grid->GetCells(), "cells"))
    {
      return false;
    }
    vtkUnsignedCharArray* types = grid->GetCellTypesArray();
    // Every cell needs exactly one type. A grid without cells may lack the type array, which the
    // loop below allows for too.
    if (grid->GetNumberOfCells() > 0 && (!types || types->GetNumberOfTuples() != grid->GetNumberOfCells()))
    {
      why = "its cell types do not match its cells";
      return false;
    }
    for (vtkIdType i = 0; types && i < types->GetNumberOfTuples(); ++i)
    {
      // Type 0 is VTK_EMPTY_CELL and is refused together with the numbers beyond VTK's list.
      if (types->GetValue(i) == 0 || types->GetValue(i) >= VTK_NUMBER_OF_CELL_TYPES)
      {
        why = "it holds an unknown cell type";
        return false;
      }
    }
  }
  // Point and cell arrays must match the mesh.
  for (int i = 0; i < mesh->GetPointData()->GetNumberOfArrays(); ++i)
  {
    // GetAbstractArray also returns arrays that are not numeric, such as string arrays, for which
    // GetArray would give null; they need one tuple per point as well.
    vtkAbstractArray* array = mesh->GetPointData()->GetAbstractArray(i);
    if (array && array->GetNumberOfTuples() != points)
    {
      why = "a point array does not match the points";
      return false;
    }
  }
  for (int i = 0; i < mesh->GetCellData()->GetNumberOfArrays(); ++i)
  {
    vtkAbstractArray* array = mesh->GetCellData()->GetAbstractArray(i);
    if (array && array->GetNumberOfTuples() != mesh->GetNumberOfCells())
    {
      why = "a cell array does not match the cells";
      return false;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::PointsAreFinite(vtkPointSet* mesh, std::string& why)
{
  vtkPoints* points = mesh ? mesh->GetPoints() : nullptr;
  // A null mesh, or one without points, has no coordinate to object to and passes.
  if (!points || points->GetNumberOfPoints() == 0)
  {
    return true;
  }
  vtkDataArray* coordinates = points->GetData();
  const vtkIdType count = coordinates->GetNumberOfTuples();
  for (vtkIdType i = 0; i < count; ++i)
  {
    // GetTuple converts to double whatever type the coordinates are stored in. Three components
    // suffice, as vtkPoints holds three per point.
    double p[3];
    coordinates->GetTuple(i, p);
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
    {
      why = "point " + std::to_string(i) + " has coordinates that are not finite numbers";
      return false;
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::MeshIsValid(vtkPointSet* mesh, std::string& why)
{
  // The mesh must not be null: CellsAreValid uses it directly, although PointsAreFinite alone
  // would accept null. The coordinates are looked at only once the cells have passed, so why holds
  // the first problem found.
  return CellsAreValid(mesh, why) && PointsAreFinite(mesh, why);
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::ListMultiBlockFiles(const std::string& fileName, std::vector<std::string>& files,
  std::string& why)
{
  // After a false return the list may hold the blocks found before the fault, so callers should
  // use it only on success.
  files.clear();
  const unsigned long long size = vtksys::SystemTools::FileLength(fileName);
  // The whole file is read into memory below. It only names other files, so 16 MiB is taken as the
  // limit.
  if (size > 16ULL * 1024 * 1024)
  {
    why = "it is too large for a multi-block file";
    return false;
  }
  std::string xml;
  if (!ReadFileHead(fileName, static_cast<size_t>(size), xml))
  {
    why = "it cannot be opened";
    return false;
  }
  size_t root = xml.find("<VTKFile");
  size_t rootEnd = root == std::string::npos ? root : xml.find('>', root);
  std::map<std::string, std::string> attributes;
  if (rootEnd == std::string::npos || !ParseTagAttributes(xml.substr(root + 8, rootEnd - root - 8), attributes) ||
      attributes["type"] != "vtkMultiBlockDataSet")
  {
    why = "it is not a VTK multi-block file";
    return false;
  }
  const std::string folder = vtksys::SystemTools::GetFilenamePath(fileName);
  // Elements of a multi-block file: blocks, and data sets naming their file.
  static const std::set<std::string> known = { "VTKFile", "vtkMultiBlockDataSet", "Block", "DataSet" };
  // Starts at the end of the root tag, which has been checked above.
  size_t at = rootEnd;
  std::string name;
  size_t nameEnd = 0;
  size_t end = 0;
  while (NextStartTag(xml, at, name, nameEnd, end))
  {
    if (!known.count(name) || end == std::string::npos)
    {
      why = "it holds an unknown or unclosed element " + QuotedFileText(name, 20);
      return false;
    }
    std::string body = xml.substr(nameEnd, end - nameEnd);
    // Takes off the '/' of a self-closing element, so that only attributes are left to parse.
    if (!body.empty() && body.back() == '/')
    {
      body.pop_back();
    }
    if (!ParseTagAttributes(body, attributes))
    {
      why = "one of its elements is malformed";
      return false;
    }
    // A DataSet without a file attribute names nothing and adds no entry to the list.
    if (name == "DataSet" && attributes.count("file"))
    {
      // XML character references in the attribute.
      const std::string& raw = attributes["file"];
      std::string path;
      // Copies the name and replaces each reference by its character: "a&amp;b.vtp" becomes
      // "a&b.vtp", and both "&#65;" and "&#x41;" give "A". A '&' without a semicolon after it
      // leaves entity empty and ends in the refusal below.
      for (size_t i = 0; i < raw.size(); ++i)
      {
        if (raw[i] != '&')
        {
          path += raw[i];
          continue;
        }
        const size_t semicolon = raw.find(';', i);
        const std::string entity =
          semicolon == std::string::npos ? std::string() : raw.substr(i + 1, semicolon - i - 1);
        static const std::map<std::string, char> named = { { "amp", '&' }, { "lt", '<' }, { "gt", '>' },
          { "quot", '"' }, { "apos", '\'' } };
        if (named.count(entity))
        {
          path += named.at(entity);
        }
        else if (entity.size() > 1 && entity[0] == '#')
        {
          const bool hex = entity[1] == 'x' || entity[1] == 'X';
          char* stop = nullptr;
          const long code = strtol(entity.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
          // Only codes from 1 to 127 are taken, as each is a single byte in ASCII and UTF-8 alike;
          // a higher code would need an encoding to be chosen.
          if (!stop || *stop != '\0' || code <= 0 || code > 127)
          {
            why = "a block's file name holds a character it cannot name";
            return false;
          }
          path += static_cast<char>(code);
        }
        else
        {
          why = "a block's file name is malformed";
          return false;
        }
        // Continues behind the reference; the loop's own increment steps over the semicolon.
        i = semicolon;
      }
      if (path.empty() || path.find('\0') != std::string::npos)
      {
        why = "a block's file name is empty";
        return false;
      }
      // Relative names count from the folder of the multi-block file and not from the working
      // directory: "/data/a.vtm" naming "a/a_0.vtp" gives "/data/a/a_0.vtp".
      files.push_back(vtksys::SystemTools::FileIsFullPath(path) ? path : folder + "/" + path);
    }
    at = end;
  }
  return true;
}

//----------------------------------------------------------------------------
vtkPolyData* vtkKSDLMeshFileChecker::GetPLYMesh() const
{
  // CheckFile sets this back to null at its start, so a mesh found here belongs to the last file
  // checked.
  return this->PLYMesh;
}

//----------------------------------------------------------------------------
vtkUnsignedCharArray* vtkKSDLMeshFileChecker::GetOBJVertexColors() const
{
  // One tuple per vertex of the last OBJ file, in file order, or null when it gave no usable
  // colours. The next CheckFile lets go of the array, so a caller that keeps it longer needs its
  // own reference.
  return this->OBJVertexColors;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::Refuse(const std::string& fileName, const std::string& why)
{
  // The reason is a clause without a final period, such as "it is too short for a binary STL
  // file". The result is false at every call, so a check can end with "return Refuse(...)".
  this->ErrorString = "The model file " + fileName + " is damaged: " + why + ".";
  return false;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckFile(const std::string& fileName, const std::string& extension)
{
  // One checker may serve many files, so every result of the previous one is dropped before
  // anything can fail. The extension is compared exactly and is expected in lower case with its
  // dot, as in ".vtm".
  this->ErrorString.clear();
  this->WarningString.clear();
  this->Marker.clear();
  this->PLYMesh = nullptr;
  this->OBJHasContinuations = false;
  this->OBJVertexColors = nullptr;
  this->OBJFaceCorners.clear();
  this->OBJFaceSizes.clear();
  unsigned long long fileSize = vtksys::SystemTools::FileLength(fileName);
  if (fileSize == 0)
  {
    this->ErrorString = "The model file " + fileName + " is empty.";
    return false;
  }
  std::string head;
  // The first 64 KiB serve to recognise the format and read its header; checks that need the rest
  // open the file again.
  if (!ReadFileHead(fileName, 65536, head))
  {
    this->ErrorString = "Cannot open model file " + fileName + ".";
    return false;
  }
  // The size goes on as a double, so that checks can compare it with products of large stated
  // counts without integer overflow.
  const double size = static_cast<double>(fileSize);
  // One check per model format of the format table (ITKFormats.cmake):
  // Check<name>File.
#define TARNEL_MODEL_CHECK(name, formatExtension)         \
  if (extension == formatExtension)                       \
  {                                                       \
    return this->Check##name##File(fileName, head, size); \
  }
  // Expands to one test per entry of the format table, each of which returns. An entry whose Check
  // method does not exist fails to compile, so a new format needs its method at the same time.
  TARNEL_MODEL_READ_FORMATS(TARNEL_MODEL_CHECK)
#undef TARNEL_MODEL_CHECK
  if (extension == ".vtm")
  {
    // The multi-block file and every block it names, as the blocks' own
    // files would be checked.
    std::vector<std::string> blocks;
    std::string why;
    if (!ListMultiBlockFiles(fileName, blocks, why))
    {
      return this->Refuse(fileName, why);
    }
    for (const std::string& block : blocks)
    {
      const std::string blockExtension =
        vtksys::SystemTools::LowerCase(vtksys::SystemTools::GetFilenameLastExtension(block));
      // Since only these two types pass, the call of CheckFile below goes one level deep, and a
      // multi-block file that names itself cannot recurse.
      if (blockExtension != ".vtp" && blockExtension != ".vtu")
      {
        return this->Refuse(fileName, "its block " + block + " is not a VTK XML mesh file");
      }
      if (!vtksys::SystemTools::FileExists(block, true) || vtksys::SystemTools::FileIsDirectory(block))
      {
        return this->Refuse(fileName, "its block " + block + " does not exist");
      }
      // This call clears and refills the members of this same object, so results are not gathered
      // over the blocks.
      if (!this->CheckFile(block, blockExtension))
      {
        const std::string blockError = this->ErrorString;
        // The block's error is a full sentence with its own period, so it is appended as it is;
        // Refuse would add a second period.
        this->ErrorString = "The multi-block file " + fileName + " is damaged: " + blockError;
        return false;
      }
    }
    this->Marker.clear();
    return true;
  }
  return this->Refuse(fileName, "its extension is not a model format");
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckXMLPolyDataFile(const std::string& fileName, const std::string& head, double size)
{
  // The format table calls every check with the same three arguments. This method and
  // CheckXMLGridFile only add the data set type that the root element has to state.
  return this->CheckXMLFile(fileName, "PolyData", head, size);
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckXMLGridFile(const std::string& fileName, const std::string& head, double size)
{
  return this->CheckXMLFile(fileName, "UnstructuredGrid", head, size);
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckSTLFile(const std::string& fileName, const std::string& head, double size)
{
  std::string& marker = this->Marker;
  auto refuse = [&](const std::string& why) { return this->Refuse(fileName, why); };
  // The header of a binary file may begin with "solid" too, so the word "facet" has to appear in
  // the head as well before the file is taken for text.
  bool ascii = head.compare(0, 5, "solid") == 0 && head.find("facet") != std::string::npos;
  // The marker is the first line of a text file, at most 256 characters, or the 80 byte header of
  // a binary one. Without a line end find gives npos, and min then picks 256.
  marker = head.substr(0, ascii ? std::min<size_t>(head.find('\n'), 256) : std::min<size_t>(80, head.size()));
  if (!ascii)
  {
    // A binary file starts with the 80 byte header and a 4 byte triangle count. This test also
    // guarantees that the copy below finds all four bytes in head.
    if (size < 84.0)
    {
      return refuse("it is too short for a binary STL file");
    }
    unsigned int count = 0;
    std::memcpy(&count, head.data() + 80, 4);
    // Each triangle takes 50 bytes, so 12 of them need 84 + 600 = 684 bytes. The sum is done in
    // doubles, where no count can wrap around; a longer file is accepted.
    if (84.0 + 50.0 * count > size)
    {
      return refuse("its triangle count needs more data than the file holds");
    }
  }
  return true;
}

namespace
{
/// The counts that an OBJ comment states ("# 8 vertices, 12 faces") into
/// \a stated (v, vt, vn, f), the largest of each kind (some writers state
/// them per group).
void ReadOBJStatedCounts(const std::string& line, long long stated[4])
{
  // Commas become blanks so that words split evenly: "# 8 vertices, 12 faces" gives "8",
  // "vertices", "12", "faces", and so stated[0] = 8 and stated[3] = 12. Kinds that the comment
  // does not mention keep their value.
  std::string comment = line.substr(line.find('#') + 1);
  std::replace(comment.begin(), comment.end(), ',', ' ');
  std::istringstream items(comment);
  std::vector<std::string> item;
  std::string word;
  while (items >> word)
  {
    item.push_back(vtksys::SystemTools::LowerCase(word));
  }
  for (size_t w = 0; w + 1 < item.size(); ++w)
  {
    char* end = nullptr;
    const long long count = strtoll(item[w].c_str(), &end, 10);
    // Most words of a comment are no numbers and are passed over; only a whole number directly
    // before a known kind counts.
    if (!end || *end != '\0' || item[w].empty() || count < 0)
    {
      continue;
    }
    const std::string& kind = item[w + 1];
    const int which = (kind == "vertices" || kind == "vertex")  ? 0
                      : (kind == "texture" || kind == "uvs")    ? 1
                      : (kind == "normals" || kind == "normal") ? 2
                      : (kind == "faces" || kind == "face")     ? 3
                                                                : -1;
    if (which >= 0)
    {
      stated[which] = std::max(stated[which], count);
    }
  }
}

/// Why a "v", "vt" or "vn" line (its numbers in \a words) is refused;
/// empty when it is sound.
std::string OBJValuesProblem(const std::string& keyword, std::istringstream& words, std::vector<double>& values)
{
  values.clear();
  std::string word;
  while (words >> word)
  {
    char* end = nullptr;
    const double value = strtod(word.c_str(), &end);
    // The limit lies just under the largest float, about 3.4e38, so an accepted value can be
    // stored as a float without becoming infinite.
    if (!end || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 3.0e38)
    {
      return "a value of its \"" + keyword + "\" lines is not a finite number";
    }
    values.push_back(value);
  }
  const size_t n = values.size();
  // A vertex has x y z, with w (4), with r g b (6) or with r g b and opacity (7); five numbers fit
  // none of these. A normal has three numbers and a texture coordinate one to three.
  const bool fits =
    keyword == "v" ? (n == 3 || n == 4 || n == 6 || n == 7) : (keyword == "vn" ? n == 3 : (n >= 1 && n <= 3));
  if (!fits)
  {
    return "one of its \"" + keyword + "\" lines has " + std::to_string(n) + " numbers";
  }
  return std::string();
}

/// Why an "f", "l" or "p" line (its corners in \a words) is refused: each
/// corner (index[/texture[/normal]], negative indices counting back) names
/// a vertex, texture coordinate and normal among the \a counts read so far
/// (v, vt, vn). Empty when it is sound. The vertex of each corner (from 0)
/// is appended to \a cornerVertices when it is given.
std::string OBJElementProblem(const std::string& keyword, std::istringstream& words, const long long counts[3],
  std::vector<long long>* cornerVertices)
{
  std::string word;
  int corners = 0;
  while (words >> word)
  {
    int part = 0;
    size_t start = 0;
    // Splits a corner at its slashes: "3//5" gives vertex 3, no texture coordinate and normal 5.
    // Only the vertex may not be empty. The <= lets "3/" yield an empty last part instead of
    // ending early.
    while (part < 3 && start <= word.size())
    {
      const size_t slash = word.find('/', start);
      const std::string item = word.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
      if (!item.empty() || part == 0)
      {
        char* end = nullptr;
        const long long index = strtoll(item.c_str(), &end, 10);
        const long long count = counts[part];
        // Indices start at 1, and -1 is the latest element read, so 0 is invalid and the magnitude
        // may not exceed the count. As the counts are those read so far, an element can name only
        // what stands before it in the file.
        if (item.empty() || !end || *end != '\0' || index == 0 || index > count || -index > count)
        {
          return "one of its faces names a vertex, texture coordinate or normal that does not exist";
        }
        if (part == 0 && cornerVertices)
        {
          // With 8 vertices read, index 3 becomes 2 and index -1 becomes 7.
          cornerVertices->push_back(index > 0 ? index - 1 : count + index);
        }
      }
      ++part;
      if (slash == std::string::npos)
      {
        break;
      }
      start = slash + 1;
    }
    ++corners;
  }
  if (corners == 0)
  {
    return "one of its faces has no vertices";
  }
  if (keyword == "f" && corners < 3)
  {
    // The reader drops the whole mesh for such a face (a last line cut
    // short, often), and the file would load as an empty model.
    return "one of its faces has fewer than three vertices";
  }
  return std::string();
}
} // namespace

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckOBJFile(const std::string& fileName, const std::string& head, double /*size*/)
{
  std::string& marker = this->Marker;
  auto refuse = [&](const std::string& why) { return this->Refuse(fileName, why); };
  std::istringstream lines(head);
  std::string line;
  // The marker is the first comment containing "SPACE=" among the first 50 lines; without one it
  // stays empty.
  for (int i = 0; i < 50 && std::getline(lines, line); ++i)
  {
    if (!line.empty() && line[0] == '#' && line.find("SPACE=") != std::string::npos)
    {
      marker = line;
      break;
    }
  }
  if (head.find('\0') != std::string::npos)
  {
    return refuse("it is not a text file");
  }
  // The reader takes what it cannot parse for zero (or for a part of the
  // number before it) and keeps faces that name missing vertices: every
  // vertex, normal, texture coordinate and face is checked.
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  // Counted up as the file is read, and used both to judge indices and, at the end, to compare
  // with the counts stated in comments. In stated, -1 means that nothing was stated.
  long long counts[3] = { 0, 0, 0 }; // v, vt, vn
  long long faces = 0;
  // Counts that comments state: v, vt, vn, f.
  long long stated[4] = { -1, -1, -1, -1 };
  const char* const statedNames[4] = { "vertices", "texture coordinates", "normals", "faces" };
  long long number = 0;
  bool lineEnded = true;
  // Vertex colours: the values after the position, per vertex, while every
  // vertex so far has them.
  std::vector<float> colors;
  int colorComponents = 0;
  long long coloredVertices = 0;
  bool colorsUnusable = false;
  float largestColor = 0.0f;
  // The opacity of a vertex that gives none (opaque).
  const float noOpacity = std::numeric_limits<float>::quiet_NaN();
  std::vector<double> values;
  bool continued = false;
  while (true)
  {
    // A statement may span several lines, and number then stands on its last one, so the first is
    // kept for the error text.
    const long long first = number + 1;
    if (!ReadOBJStatement(file, line, number, continued))
    {
      break;
    }
    this->OBJHasContinuations = this->OBJHasContinuations || continued;
    // Reading sets the end-of-file state together with the last line only when that line has no
    // line end.
    lineEnded = !file.eof();
    if (line.find('\0') != std::string::npos)
    {
      return refuse("it is not a text file");
    }
    std::istringstream words(line);
    std::string keyword;
    if (!(words >> keyword))
    {
      continue;
    }
    std::string problem;
    if (keyword[0] == '#')
    {
      ReadOBJStatedCounts(line, stated);
    }
    else if (keyword == "v" || keyword == "vt" || keyword == "vn")
    {
      problem = OBJValuesProblem(keyword, words, values);
      if (problem.empty() && keyword == "v")
      {
        // "v x y z r g b [a]" gives a colour; "v x y z [w]" none.
        const int components = values.size() >= 6 ? static_cast<int>(values.size()) - 3 : 0;
        // counts[0] does not yet include this vertex, so equality means that all earlier vertices
        // had colours. This keeps the n-th colour with the n-th vertex.
        if (components > 0 && coloredVertices == counts[0] && !colorsUnusable)
        {
          if (colorComponents != 0 && components != colorComponents)
          {
            // Opacity given for some vertices only: those without are opaque.
            if (colorComponents == 3)
            {
              std::vector<float> withOpacity;
              // Three values per vertex become four, with room for the vertex being read: 6 values
              // for two vertices become 8, and 12 are reserved.
              withOpacity.reserve(colors.size() / 3 * 4 + 4);
              for (size_t i = 0; i < colors.size(); i += 3)
              {
                withOpacity.insert(withOpacity.end(), { colors[i], colors[i + 1], colors[i + 2], noOpacity });
              }
              colors.swap(withOpacity);
              colorComponents = 4;
            }
          }
          // Once four components are in use they stay: a later vertex with only r g b gets the
          // missing opacity mark below.
          colorComponents = std::max(colorComponents, components);
          for (int c = 0; c < 3; ++c)
          {
            colors.push_back(static_cast<float>(values[3 + c]));
            largestColor = std::max(largestColor, static_cast<float>(values[3 + c]));
          }
          if (colorComponents == 4)
          {
            colors.push_back(components == 4 ? static_cast<float>(values[6]) : noOpacity);
            largestColor = components == 4 ? std::max(largestColor, static_cast<float>(values[6])) : largestColor;
          }
          ++coloredVertices;
        }
        else if (components > 0 || coloredVertices > 0)
        {
          // Reached when a coloured vertex follows one without colour, or the other way round.
          // Reading goes on, as the geometry still has to be checked, and the colours are dropped
          // at the end.
          colorsUnusable = true;
        }
      }
      // Raised only after the line has been judged; the order v, vt, vn is the one in which a
      // corner lists its parts.
      ++counts[keyword == "v" ? 0 : (keyword == "vt" ? 1 : 2)];
    }
    else if (keyword == "f" || keyword == "l" || keyword == "p")
    {
      // Corners are kept only for the sake of the colours. If the first vertex has none,
      // coloredVertices stays 0 for the whole file. If it has one, every sound face comes after
      // it, so no face is missing from the lists.
      const bool keepCorners = keyword == "f" && coloredVertices > 0;
      const size_t before = this->OBJFaceCorners.size();
      problem = OBJElementProblem(keyword, words, counts, keepCorners ? &this->OBJFaceCorners : nullptr);
      if (keepCorners && problem.empty())
      {
        // The corners of all faces stand in one list and the sizes tell them apart: a triangle and
        // a quad give the sizes 3 and 4 and seven corners.
        this->OBJFaceSizes.push_back(static_cast<int>(this->OBJFaceCorners.size() - before));
      }
      faces += keyword == "f" ? 1 : 0;
    }
    if (!problem.empty())
    {
      return refuse(problem + " (line " + std::to_string(first) + ")");
    }
  }
  // Partly given colours are no damage to the geometry, so the file is accepted with a warning and
  // without colours.
  if (coloredVertices > 0 && (colorsUnusable || coloredVertices != counts[0]))
  {
    this->WarningString =
      "The model file " + fileName + " gives colours for some of its vertices only: they were not read.";
    colors.clear();
    coloredVertices = 0;
  }
  if (coloredVertices > 0)
  {
    // Colours from 0 to 1, as most writers give them; a file that goes above
    // 1 gives them from 0 to 255.
    const float scale = largestColor <= 1.0f ? 255.0f : 1.0f;
    auto bytes = vtkSmartPointer<vtkUnsignedCharArray>::New();
    bytes->SetName(colorComponents == 4 ? "RGBA" : "RGB");
    bytes->SetNumberOfComponents(colorComponents);
    bytes->SetNumberOfTuples(coloredVertices);
    unsigned char* out = bytes->GetPointer(0);
    for (size_t i = 0; i < colors.size(); ++i)
    {
      // NaN marks an opacity that was not given and becomes 255. It has to be caught before the
      // scaling and the clamping, which keep the other values within a byte.
      const float value = std::isnan(colors[i]) ? 255.0f : colors[i] * scale;
      out[i] = static_cast<unsigned char>(std::lround(std::min(255.0f, std::max(0.0f, value))));
    }
    this->OBJVertexColors = bytes;
  }
  else
  {
    // Without colours the corners have no use, and they would otherwise be left over from faces
    // read before the colours were given up.
    this->OBJFaceCorners.clear();
    this->OBJFaceSizes.clear();
  }
  const long long held[4] = { counts[0], counts[1], counts[2], faces };
  for (int k = 0; k < 4; ++k)
  {
    // Holding more than stated is accepted, because a comment may count a single group only. An
    // unstated kind is -1 and cannot trigger this.
    if (held[k] < stated[k])
    {
      return refuse("it states " + std::to_string(stated[k]) + " " + statedNames[k] + " but holds " +
                    std::to_string(held[k]) + ": it is cut short");
    }
  }
  if (!lineEnded)
  {
    // A cut number can still be a valid number, "1.2" for "1.25", so this gives a warning and not
    // a refusal. It is appended, to keep a warning about colours.
    this->WarningString += std::string(this->WarningString.empty() ? "" : " ") + "The model file " + fileName +
                           " ends inside a line (its last line has no line end): it may be cut short.";
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::ReadOBJStatement(std::istream& input, std::string& statement, long long& lines,
  bool& continued)
{
  // Joins lines ending in a backslash into one statement: "f 1 2 \" and "3 4" give one face of
  // four corners, with continued set. The lines read are added to the caller's counter, which
  // therefore has to start at 0.
  statement.clear();
  continued = false;
  std::string line;
  bool any = false;
  while (std::getline(input, line))
  {
    ++lines;
    any = true;
    size_t last = line.find_last_not_of(" \t\r");
    const size_t firstWord = line.find_first_not_of(" \t");
    // A backslash at the end of a comment line does not continue it. The test for an empty
    // statement keeps a '#' at the start of a continuation line from being taken for a new
    // comment.
    const bool comment = firstWord != std::string::npos && line[firstWord] == '#' && statement.empty();
    // A blank line has no last character, which is tested before line[last] is read. The last line
    // without a line end has nothing to continue with and is returned as it is.
    if (comment || last == std::string::npos || line[last] != '\\' || input.eof())
    {
      statement += line;
      return true;
    }
    // The backslash becomes a blank, so that the words on both sides stay apart, and a carriage
    // return behind it is cut off.
    line[last] = ' ';
    line.resize(last + 1);
    statement += line;
    continued = true;
  }
  // Reached at the end of the file. If the last line read asked for a continuation, its text is
  // still handed out; false means that there was nothing left.
  return any;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::JoinOBJStatements(const std::string& fileName, std::string& joined)
{
  joined.clear();
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  if (!file)
  {
    return false;
  }
  std::string statement;
  long long lines = 0;
  bool continued = false;
  while (ReadOBJStatement(file, statement, lines, continued))
  {
    // Each statement becomes one line, so line numbers in the joined text can be lower than in the
    // file, and the last line gets a line end even if the file has none.
    joined += statement;
    joined += '\n';
  }
  // Reaching the end sets the eof and fail states as a matter of course; only bad tells of a read
  // error.
  return !file.bad();
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckXMLFile(const std::string& fileName, const std::string& expectedType,
  const std::string& head, double size)
{
  auto refuse = [&](const std::string& why) { return this->Refuse(fileName, why); };
  if (head.find("<VTKFile") == std::string::npos)
  {
    return refuse("it is not a VTK XML file");
  }
  // The whole file is loaded into memory below, so files above 2 GiB are refused first.
  if (size > static_cast<double>(1LL << 31))
  {
    return refuse("it is too large to check");
  }
  // The XML part (before the appended data) is checked as the reader needs it.
  std::ifstream file(fileName.c_str(), std::ios::in | std::ios::binary);
  std::ostringstream all;
  all << file.rdbuf();
  std::string xml = all.str();
  size_t appended = xml.find("<AppendedData");
  if (appended != std::string::npos)
  {
    // The appended section may hold raw bytes, in which a '<' would look like a tag, so it is cut
    // off before the elements are walked.
    xml.resize(appended);
  }
  std::string why;
  if (!CheckVTKXMLStructure(xml, expectedType, why))
  {
    return refuse(why);
  }
  // Compressed blocks expand at most about a thousand times.
  const double limit = size * 1100.0;
  for (const char* attribute : { "NumberOfPoints=\"", "NumberOfCells=\"", "NumberOfPolys=\"", "NumberOfLines=\"",
         "NumberOfVerts=\"", "NumberOfStrips=\"" })
  {
    size_t at = 0;
    while ((at = head.find(attribute, at)) != std::string::npos)
    {
      // atof reads from behind the opening quote and stops at the closing one. Moving on first
      // makes the search find the next piece, and each stated count is compared on its own.
      at += strlen(attribute);
      double count = atof(head.c_str() + at);
      if (count < 0 || count > limit)
      {
        return refuse(
          "its " + std::string(attribute).substr(0, strlen(attribute) - 2) + " is more than the file can hold");
      }
    }
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckBYUFile(const std::string& fileName, const std::string& head, double size)
{
  auto refuse = [&](const std::string& why) { return this->Refuse(fileName, why); };
  if (head.find('\0') != std::string::npos)
  {
    return refuse("it is not a text file");
  }
  std::ifstream in(fileName.c_str());
  long long parts = 0, points = 0, polygons = 0, entries = 0;
  if (!ReadIntegerToken(in, parts) || !ReadIntegerToken(in, points) || !ReadIntegerToken(in, polygons) ||
      !ReadIntegerToken(in, entries))
  {
    return refuse("it does not start with the four counts of a BYU file");
  }
  if (parts < 1 || points < 1 || polygons < 1 || entries < 1)
  {
    return refuse("its counts of parts, points, polygons and connectivity entries are not all positive");
  }
  // A point takes at least six characters (three numbers and their
  // separators), a connectivity entry two.
  if (parts > polygons || polygons > entries || 6.0 * points + 2.0 * entries > size)
  {
    return refuse("its counts need more data than the file holds");
  }
  for (long long part = 1; part <= parts; ++part)
  {
    long long first = 0, last = 0;
    // Each part names its first and last polygon, counted from 1 and both included.
    if (!ReadIntegerToken(in, first) || !ReadIntegerToken(in, last) || first < 1 || first > last || last > polygons)
    {
      return refuse("part " + std::to_string(part) + " names polygons outside 1 to " + std::to_string(polygons));
    }
  }
  for (long long i = 0; i < 3 * points; ++i)
  {
    double coordinate = 0.0;
    if (!ReadNumberToken(in, coordinate))
    {
      return refuse("it ends, or holds something else than a number, before all " + std::to_string(points) + " points");
    }
  }
  long long closed = 0;
  long long open = 0;
  for (long long i = 0; i < entries; ++i)
  {
    long long entry = 0;
    if (!ReadIntegerToken(in, entry))
    {
      return refuse("it ends before all " + std::to_string(entries) + " connectivity entries");
    }
    // Points count from 1 and the sign marks the end of a polygon, so 0 has no meaning: "1 2 -3"
    // is a closed triangle.
    if (entry == 0 || entry < -points || entry > points)
    {
      return refuse("polygon " + std::to_string(closed + 1) + " names point " + std::to_string(entry) + " of " +
                    std::to_string(points));
    }
    ++open;
    if (entry < 0)
    {
      // The last point of a polygon is given negative.
      ++closed;
      open = 0;
      if (closed > polygons)
      {
        return refuse("its connectivity holds more than " + std::to_string(polygons) + " polygons");
      }
    }
  }
  // An open polygon means that entries follow the last negative one; the number closed has to be
  // exactly the number stated.
  if (open != 0 || closed != polygons)
  {
    return refuse("its connectivity does not close its " + std::to_string(polygons) + " polygons");
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLMeshFileChecker::CheckUCDFile(const std::string& fileName, const std::string& head, double size)
{
  auto refuse = [&](const std::string& why) { return this->Refuse(fileName, why); };
  // Comes before the test for null bytes, which would otherwise answer first for a binary file and
  // give a less useful reason.
  if (!head.empty() && head[0] == 7)
  {
    return refuse("it is a binary UCD file, which is not read (save the mesh as an ASCII UCD file)");
  }
  if (head.find('\0') != std::string::npos)
  {
    return refuse("it is not a text file");
  }
  std::ifstream in(fileName.c_str());
  std::string line;
  long long nodes = 0, cells = 0, nodeValues = 0, cellValues = 0, modelValues = 0;
  if (!NextUCDLine(in, line))
  {
    return refuse("it has no UCD header");
  }
  {
    std::istringstream header(line);
    // The counts are nodes, cells, values per node, values per cell and values of the model. The
    // last is only required to be a number from 0 up and is not used further.
    if (!ReadIntegerToken(header, nodes) || !ReadIntegerToken(header, cells) || !ReadIntegerToken(header, nodeValues) ||
        !ReadIntegerToken(header, cellValues) || !ReadIntegerToken(header, modelValues) || nodes < 1 || cells < 0 ||
        nodeValues < 0 || cellValues < 0 || modelValues < 0)
    {
      return refuse("its first line does not hold the five counts of a UCD file");
    }
  }
  // A node line takes at least eight characters ("1 0 0 0" and its line
  // end), a cell line at least nine.
  if (8.0 * nodes + 9.0 * cells > size)
  {
    return refuse("its counts need more data than the file holds");
  }
  // Node ids need not be consecutive or start at 1, so they are collected here; the cells and the
  // node data are then checked against the set.
  std::set<long long> nodeIds;
  for (long long i = 0; i < nodes; ++i)
  {
    long long id = 0;
    double x = 0.0, y = 0.0, z = 0.0;
    if (!NextUCDLine(in, line))
    {
      return refuse("it ends before all " + std::to_string(nodes) + " nodes");
    }
    std::istringstream words(line);
    if (!ReadIntegerToken(words, id) || !ReadNumberToken(words, x) || !ReadNumberToken(words, y) ||
        !ReadNumberToken(words, z))
    {
      return refuse("node line " + std::to_string(i + 1) + " is not an id and three coordinates");
    }
    // insert reports false when the id is already there; a repeated id would leave open which node
    // a cell means.
    if (!nodeIds.insert(id).second)
    {
      return refuse("node " + std::to_string(id) + " is given twice");
    }
  }
  std::set<long long> cellIds;
  for (long long i = 0; i < cells; ++i)
  {
    long long id = 0, material = 0;
    std::string type;
    if (!NextUCDLine(in, line))
    {
      return refuse("it ends before all " + std::to_string(cells) + " cells");
    }
    std::istringstream words(line);
    if (!ReadIntegerToken(words, id) || !ReadIntegerToken(words, material) || !(words >> type))
    {
      return refuse("cell line " + std::to_string(i + 1) + " does not start with an id, a material and a type");
    }
    const int count = UCDCellNodes(type);
    if (count == 0)
    {
      return refuse("cell " + std::to_string(id) + " is of the unknown type " + QuotedFileText(type));
    }
    // The type fixes how many nodes have to follow: "1 1 tet 4 5 6 7" is cell 1 of material 1 with
    // four nodes.
    for (int n = 0; n < count; ++n)
    {
      long long node = 0;
      if (!ReadIntegerToken(words, node) || !nodeIds.count(node))
      {
        return refuse("cell " + std::to_string(id) + " names a node the file does not have");
      }
    }
    if (!cellIds.insert(id).second)
    {
      return refuse("cell " + std::to_string(id) + " is given twice");
    }
  }
  std::string why;
  // A section is present only when its value count is above 0. The node data come before the cell
  // data and both read on from the same stream, so this order has to stay.
  if (nodeValues > 0 && !CheckUCDData(in, nodeValues, nodes, nodeIds, "node", why))
  {
    return refuse(why);
  }
  if (cellValues > 0 && !CheckUCDData(in, cellValues, cells, cellIds, "cell", why))
  {
    return refuse(why);
  }
  return true;
}
