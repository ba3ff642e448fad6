// Checking a transform file before the image toolkit reads it (see tarnelTransformFileCheck.h).

#include "tarnelTransformFileCheck.h"

#include <hdf5.h>

#include <itkMatrixOffsetTransformBase.h>
#include <itkObjectFactoryBase.h>
#include <itkTransformBase.h>
#include <itkTransformFactory.h>
#include <itkTransformFactoryBase.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <vector>

namespace
{

/// What a file states of one of its transforms, before the toolkit reads it.
struct StatedTransform
{
  std::string Type;
  unsigned long long Parameters = 0;
  std::vector<double> Fixed;
  /// Whether a text file gives the transform a "Parameters:" and a
  /// "FixedParameters:" line.
  bool ParametersLine = false;
  bool FixedParametersLine = false;
  /// The first value of its parameters or fixed parameters that is no
  /// finite number (as the file writes it, when it is text), and which of
  /// the two lists holds it; empty when every value is one.
  std::string NotFinite;
  std::string NotFiniteList;
};

/// Whether \a token is a finite number as the toolkit's text reader reads
/// it: decimal digits with an optional sign, point and exponent. That
/// reader stops at anything else ("nan", "inf", "0x10", "1e309") and hands
/// the transform fewer values than the file gives, which many transforms
/// take without counting (they read past the end of the values).
bool IsFiniteDecimalNumber(const std::string& token)
{
  size_t at = 0;
  if (at < token.size() && (token[at] == '+' || token[at] == '-'))
  {
    ++at;
  }
  size_t digits = 0;
  while (at < token.size() && std::isdigit(static_cast<unsigned char>(token[at])))
  {
    ++at;
    ++digits;
  }
  if (at < token.size() && token[at] == '.')
  {
    ++at;
    while (at < token.size() && std::isdigit(static_cast<unsigned char>(token[at])))
    {
      ++at;
      ++digits;
    }
  }
  if (digits == 0)
  {
    return false;
  }
  if (at < token.size() && (token[at] == 'e' || token[at] == 'E'))
  {
    ++at;
    if (at < token.size() && (token[at] == '+' || token[at] == '-'))
    {
      ++at;
    }
    size_t exponentDigits = 0;
    while (at < token.size() && std::isdigit(static_cast<unsigned char>(token[at])))
    {
      ++at;
      ++exponentDigits;
    }
    if (exponentDigits == 0)
    {
      return false;
    }
  }
  return at == token.size() && std::isfinite(std::strtod(token.c_str(), nullptr));
}

/// Notes in \a transform the first of \a values (of the list \a list) that
/// is no finite number.
void NoteNotFinite(StatedTransform& transform, const double* values, size_t count, const char* list)
{
  if (!transform.NotFinite.empty())
  {
    return;
  }
  const double* bad = std::find_if(values, values + count, [](double value) { return !std::isfinite(value); });
  if (bad != values + count)
  {
    std::ostringstream text;
    text << *bad;
    transform.NotFinite = text.str();
    transform.NotFiniteList = list;
  }
}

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
        if (stated.back().NotFinite.empty() && !IsFiniteDecimalNumber(value))
        {
          stated.back().NotFinite = value;
          stated.back().NotFiniteList = "parameters";
        }
      }
      stated.back().Parameters = count;
      stated.back().ParametersLine = true;
    }
    else if (key == "FixedParameters" && !stated.empty())
    {
      std::string value;
      stated.back().FixedParametersLine = true;
      stated.back().Fixed.clear();
      while (values >> value)
      {
        if (stated.back().NotFinite.empty() && !IsFiniteDecimalNumber(value))
        {
          stated.back().NotFinite = value;
          stated.back().NotFiniteList = "fixed parameters";
        }
        if (stated.back().Fixed.size() < 4096)
        {
          stated.back().Fixed.push_back(std::strtod(value.c_str(), nullptr));
        }
      }
    }
  }
  return true;
}

/// The transform of a MATLAB version 4 matrix file (".mat"): its first
/// matrix is named after the transform type and holds the parameters, the
/// matrix "fixed" the fixed parameters. A file whose matrices do not fit it
/// states nothing (the toolkit reports it).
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
    // Every value of the matrix, as a double (the toolkit reads them so).
    std::vector<double> matrix(static_cast<size_t>(rows * columns));
    for (size_t i = 0; i < matrix.size(); ++i)
    {
      unsigned char bytes[8];
      std::memcpy(bytes, &data[offset + 20 + nameLength + 8 * i], 8);
      if (!little)
      {
        std::reverse(bytes, bytes + 8);
      }
      std::memcpy(&matrix[i], bytes, 8);
    }
    if (name == "fixed" && !stated.empty())
    {
      stated.back().Fixed.assign(matrix.begin(), matrix.begin() + std::min<size_t>(matrix.size(), 4096));
      NoteNotFinite(stated.back(), matrix.data(), matrix.size(), "fixed parameters");
    }
    else
    {
      stated.emplace_back();
      stated.back().Type = name;
      stated.back().Parameters = rows * columns;
      NoteNotFinite(stated.back(), matrix.data(), matrix.size(), "parameters");
    }
    offset += static_cast<size_t>(block);
  }
  return true;
}

/// The first of \a values that is no finite number, as text; empty when
/// every one is.
std::string FirstNotFiniteOf(const std::vector<double>& values)
{
  const auto bad = std::find_if(values.begin(), values.end(), [](double value) { return !std::isfinite(value); });
  if (bad == values.end())
  {
    return std::string();
  }
  std::ostringstream text;
  text << *bad;
  return text.str();
}

/// What a numeric data set of a group holds, the data set opened once: its
/// number of values (-1 without it), up to 4096 of its values when asked
/// for, and its first value that is no finite number (the toolkit reads
/// them as doubles; empty when all are finite or the data set cannot be
/// read as numbers, which the toolkit reports). A large data set is read in
/// blocks, so that a large field needs no second copy.
long long ReadDataset(hid_t group, const char* name, std::vector<double>* values, std::string& notFinite)
{
  notFinite.clear();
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
  const hsize_t block = 1 << 16;
  std::vector<double> read;
  if (points > 0 && static_cast<hsize_t>(points) <= block)
  {
    // Small (every transform but the fields): all of it at once.
    read.resize(static_cast<size_t>(points));
    if (H5Dread(dataset, H5T_NATIVE_DOUBLE, H5S_ALL, H5S_ALL, H5P_DEFAULT, read.data()) >= 0)
    {
      notFinite = FirstNotFiniteOf(read);
      if (values && points <= 4096)
      {
        *values = read;
      }
    }
  }
  else
  {
    for (hsize_t start = 0; points > 0 && start < static_cast<hsize_t>(points) && notFinite.empty(); start += block)
    {
      hsize_t count = std::min<hsize_t>(block, static_cast<hsize_t>(points) - start);
      // The data set as one run of values, whatever its rank.
      const hsize_t total = static_cast<hsize_t>(points);
      const hid_t file = H5Screate_simple(1, &total, nullptr);
      const hid_t memory = H5Screate_simple(1, &count, nullptr);
      read.resize(static_cast<size_t>(count));
      const bool done = file >= 0 && memory >= 0 &&
                        H5Sselect_hyperslab(file, H5S_SELECT_SET, &start, nullptr, &count, nullptr) >= 0 &&
                        H5Dread(dataset, H5T_NATIVE_DOUBLE, memory, file, H5P_DEFAULT, read.data()) >= 0;
      if (memory >= 0)
      {
        H5Sclose(memory);
      }
      if (file >= 0)
      {
        H5Sclose(file);
      }
      if (!done)
      {
        break;
      }
      notFinite = FirstNotFiniteOf(read);
    }
  }
  if (space >= 0)
  {
    H5Sclose(space);
  }
  H5Dclose(dataset);
  return static_cast<long long>(points);
}

/// The text of a string data set of the group (one value, fixed or
/// variable length); empty without one.
std::string DatasetText(hid_t group, const char* name)
{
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
        transform.Type = DatasetText(group, "TransformType");
        std::string parametersNotFinite;
        const long long parameters = ReadDataset(group, "TransformParameters", nullptr, parametersNotFinite);
        transform.Parameters = parameters < 0 ? 0 : static_cast<unsigned long long>(parameters);
        std::string fixedNotFinite;
        const long long fixed = ReadDataset(group, "TransformFixedParameters", &transform.Fixed, fixedNotFinite);
        transform.NotFinite = parametersNotFinite;
        transform.NotFiniteList = "parameters";
        if (transform.NotFinite.empty())
        {
          transform.NotFinite = fixedNotFinite;
          transform.NotFiniteList = "fixed parameters";
        }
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

/// Every parameter and fixed parameter a file gives must be a finite
/// number: the toolkit's text reader stops at the first that is not (and
/// hands the transform too few values), its other readers set them as they
/// are (and every point the transform moves goes to NaN).
bool ParametersAreFiniteNumbers(const std::vector<StatedTransform>& stated, std::string& why)
{
  for (const StatedTransform& transform : stated)
  {
    if (!transform.NotFinite.empty())
    {
      // A long token is cut: the message names it, it does not repeat the file.
      const std::string value =
        transform.NotFinite.size() > 40 ? transform.NotFinite.substr(0, 40) + "..." : transform.NotFinite;
      why = "the " + transform.NotFiniteList + " of the " + transform.Type + " hold \"" + value +
            "\", which is not a finite number";
      return false;
    }
  }
  return true;
}

/// Transforms on a grid (B-splines, displacement and velocity fields) take
/// the grid size from their fixed parameters (size, origin, spacing and
/// direction) and allocate it when the toolkit sets them: the grid must
/// match the parameters the file holds before the toolkit sees the file
/// (ITK 5.2's reader frees memory twice when the allocation fails).
bool IsGridType(const std::string& type)
{
  static const char* const gridTypes[] = { "BSplineTransform_", "BSplineDeformableTransform_",
    "DisplacementFieldTransform_", "GaussianSmoothingOnUpdateDisplacementFieldTransform_",
    "BSplineSmoothingOnUpdateDisplacementFieldTransform_", "GaussianExponentialDiffeomorphicTransform_",
    "BSplineExponentialDiffeomorphicTransform_", "ConstantVelocityFieldTransform_" };
  return std::any_of(std::begin(gridTypes), std::end(gridTypes),
    [&type](const char* prefix) { return type.compare(0, std::strlen(prefix), prefix) == 0; });
}

bool GridsMatchParameters(const std::vector<StatedTransform>& stated, std::string& why)
{
  for (const StatedTransform& transform : stated)
  {
    if (!IsGridType(transform.Type))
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
      why = "the " + transform.Type + " has " + std::to_string(transform.Fixed.size()) +
            " fixed parameters instead of " + std::to_string(expected);
      return false;
    }
    // The toolkit writes an unset B-spline deformable transform with an empty
    // grid (every size 0) and no parameters: empty, not damaged.
    const char* const deformable = "BSplineDeformableTransform_";
    if (transform.Type.compare(0, std::strlen(deformable), deformable) == 0 && transform.Parameters == 0 &&
        std::all_of(transform.Fixed.begin(), transform.Fixed.begin() + dimension,
          [](double size) { return size == 0.0; }))
    {
      continue;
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

/// The parameters of the transforms that are neither on a grid nor
/// composite: the toolkit's text reader sets them only when a transform
/// gives both lines (without, the transform stays the identity), and many of
/// its transforms take their parameters without counting them (fewer than
/// they take make them read past the end). A composite transform takes its
/// parameters from its parts, which a text file lists after it: given
/// parameters and fixed parameters of its own, the text reader sets them on
/// the composite while it is still empty, and ITK 5.2 then walks an empty
/// list and crashes.
/// The number of parameters a transform of the toolkit's type name
/// ("AffineTransform_double_3_3") takes, from a fresh one made by the
/// transform factory (as the toolkit's readers make them). Unknown for a
/// type the factory does not make, for the identity (it takes none) and for
/// the kinds whose count follows their grid (checked above) or their
/// landmarks (splines, fields).
bool ParameterCount(const std::string& type, unsigned long long& count)
{
  tarnel::RegisterTransformTypes();
  itk::LightObject::Pointer made = itk::ObjectFactoryBase::CreateInstance(type.c_str());
  using Category = itk::TransformBaseTemplateEnums::TransformCategory;
  auto fixedCount = [](Category category) {
    return category != Category::BSpline && category != Category::Spline && category != Category::DisplacementField &&
           category != Category::VelocityField;
  };
  unsigned long long parameters = 0;
  if (const auto* transform = dynamic_cast<const itk::TransformBaseTemplate<double>*>(made.GetPointer()))
  {
    parameters = fixedCount(transform->GetTransformCategory()) ? transform->GetNumberOfParameters() : 0;
  }
  else if (const auto* single = dynamic_cast<const itk::TransformBaseTemplate<float>*>(made.GetPointer()))
  {
    parameters = fixedCount(single->GetTransformCategory()) ? single->GetNumberOfParameters() : 0;
  }
  if (parameters == 0)
  {
    return false;
  }
  count = parameters;
  return true;
}

bool TransformsStateTheirParameters(const std::vector<StatedTransform>& stated, bool text, std::string& why)
{
  const char* const composite = "CompositeTransform_";
  for (const StatedTransform& transform : stated)
  {
    if (transform.Type.compare(0, std::strlen(composite), composite) == 0)
    {
      if (transform.ParametersLine && transform.FixedParametersLine)
      {
        why =
          "the " + transform.Type + " gives parameters of its own instead of taking them from the transforms it holds";
        return false;
      }
      continue;
    }
    if (IsGridType(transform.Type))
    {
      continue;
    }
    if (text && (!transform.ParametersLine || !transform.FixedParametersLine))
    {
      why =
        "the " + transform.Type + " has no " + (transform.ParametersLine ? "FixedParameters" : "Parameters") + " line";
      return false;
    }
    unsigned long long expected = 0;
    if (ParameterCount(transform.Type, expected) && expected != transform.Parameters)
    {
      why = "the " + transform.Type + " has " + std::to_string(transform.Parameters) + " parameters instead of " +
            std::to_string(expected);
      return false;
    }
  }
  return true;
}

/// The extension of \a fileName after its last dot, in lower case.
std::string LowerExtension(const std::string& fileName)
{
  const size_t slash = fileName.find_last_of('/');
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
  {
    return std::string();
  }
  std::string extension = fileName.substr(dot);
  std::transform(extension.begin(), extension.end(), extension.begin(),
    [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}
} // namespace

namespace tarnel
{
void RegisterTransformTypes()
{
  static std::once_flag once;
  std::call_once(once, []() {
    itk::TransformFactoryBase::RegisterDefaultTransforms();
    itk::TransformFactory<itk::MatrixOffsetTransformBase<double, 3, 3>>::RegisterTransform();
    itk::TransformFactory<itk::MatrixOffsetTransformBase<float, 3, 3>>::RegisterTransform();
  });
}

bool TransformFileGridsMatchParameters(const std::string& fileName, std::string* why, bool* walkedAsHDF5)
{
  const std::string extension = LowerExtension(fileName);
  const bool text = extension == ".tfm" || extension == ".txt";
  const bool hdf5 = extension != ".mat" && !text;
  std::vector<StatedTransform> stated;
  const bool walked = extension == ".mat" ? StatedMatlabTransforms(fileName, stated)
                      : text              ? StatedTextTransforms(fileName, stated)
                                          : StatedHDF5Transforms(fileName, stated);
  if (walkedAsHDF5)
  {
    *walkedAsHDF5 = hdf5 && walked;
  }
  std::string reason;
  if (walked && (!ParametersAreFiniteNumbers(stated, reason) || !GridsMatchParameters(stated, reason) ||
                  !TransformsStateTheirParameters(stated, text, reason)))
  {
    if (why)
    {
      *why = reason;
    }
    return false;
  }
  return true;
}

bool CheckTransformFileBeforeReading(const std::string& fileName, std::string* error, bool* walkedAsHDF5)
{
  std::string why;
  if (TransformFileGridsMatchParameters(fileName, &why, walkedAsHDF5))
  {
    return true;
  }
  if (error)
  {
    *error = "Cannot read transform file " + fileName + ": it is damaged (" + why + ").";
  }
  return false;
}
} // namespace tarnel
