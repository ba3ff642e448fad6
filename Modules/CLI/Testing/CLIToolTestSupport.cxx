/*
 * Gives the tool tests their common machinery: volumes stored as image files, tool runs through a
 * host object, and comparison of output voxels with expected ones. A comparison builds its inputs
 * with MakeVolume, stores them with WriteVolume in the temporary folder, runs the tool and gets
 * the result through ReadVolume, as double whatever the stored type. LoadTool has to succeed
 * before a run, since the runs use the tool held by Host. Long-run tables go from AddLongRunRows
 * through Qt Test's current row to CompareLongRunRow, so the column names in the two must agree.
 */
#include "CLIToolTestSupport.h"

#include "ModuleDescriptionParser.h"

#include <QtTest>

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageIOBase.h>
#include <itkImageRegionIterator.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <regex>

namespace CLIToolTest
{
std::string ToolLibrary(const std::string& name)
{
  // The environment variable, when set, takes precedence over the folder compiled in as
  // TARNEL_CLI_MODULES_DIR.
  const char* binary = std::getenv("TARNEL_BINARY_DIR");
  const std::string folder =
    binary ? std::string(binary) + "/lib/Tarnel-5.12/cli-modules" : std::string(TARNEL_CLI_MODULES_DIR);
  return folder + "/lib" + name + "Lib.so";
}

std::string ExampleData(const std::string& fileName)
{
  return "/usr/share/doc/insighttoolkit5-examples/examples/Data/" + fileName;
}

namespace
{
// Values must not be empty, because the voxel loop takes an index modulo its size. Each value must
// also fit T once its fraction is dropped: converting an out-of-range double to an integer type is
// undefined in C++.
template <typename T>
bool writeTyped(const std::string& fileName, const Volume& volume)
{
  using ImageType = itk::Image<T, 3>;
  typename ImageType::Pointer image = ImageType::New();
  typename ImageType::SizeType size;
  typename ImageType::SpacingType spacing;
  typename ImageType::PointType origin;
  typename ImageType::DirectionType direction;
  for (unsigned int i = 0; i < 3; ++i)
  {
    size[i] = volume.Size[i];
    spacing[i] = volume.Spacing[i];
    origin[i] = volume.Origin[i];
    for (unsigned int j = 0; j < 3; ++j)
    {
      direction[i][j] = volume.Direction[3 * i + j];
    }
  }
  image->SetRegions(size);
  image->SetSpacing(spacing);
  image->SetOrigin(origin);
  image->SetDirection(direction);
  // Allocate sizes the buffer from the regions, so SetRegions has to come before it. The new
  // voxels hold no defined values until the loop below sets them.
  image->Allocate();
  itk::ImageRegionIterator<ImageType> it(image, image->GetLargestPossibleRegion());
  std::size_t i = 0;
  for (it.GoToBegin(); !it.IsAtEnd(); ++it, ++i)
  {
    // The iterator moves along x first, matching the order of Values. A list shorter than the
    // image starts over: three values in six voxels are used as 0, 1, 2, 0, 1, 2.
    it.Set(static_cast<T>(volume.Values[i % volume.Values.size()]));
  }
  using WriterType = itk::ImageFileWriter<ImageType>;
  typename WriterType::Pointer writer = WriterType::New();
  writer->SetFileName(fileName);
  writer->SetInput(image);
  try
  {
    writer->Update();
  }
  catch (itk::ExceptionObject&)
  {
    return false;
  }
  return true;
}
} // namespace

bool WriteVolume(const std::string& fileName, const Volume& volume)
{
  // Turns the run-time component type into the compile-time voxel type of writeTyped. A Volume
  // whose ComponentType was left at its default matches no case and is refused with false.
  switch (volume.ComponentType)
  {
    case Component::UCHAR: return writeTyped<unsigned char>(fileName, volume);
    case Component::CHAR: return writeTyped<signed char>(fileName, volume);
    case Component::USHORT: return writeTyped<unsigned short>(fileName, volume);
    case Component::SHORT: return writeTyped<short>(fileName, volume);
    case Component::UINT: return writeTyped<unsigned int>(fileName, volume);
    case Component::INT: return writeTyped<int>(fileName, volume);
    case Component::ULONG: return writeTyped<unsigned long>(fileName, volume);
    case Component::LONG: return writeTyped<long>(fileName, volume);
    case Component::ULONGLONG: return writeTyped<unsigned long long>(fileName, volume);
    case Component::LONGLONG: return writeTyped<long long>(fileName, volume);
    case Component::FLOAT: return writeTyped<float>(fileName, volume);
    case Component::DOUBLE: return writeTyped<double>(fileName, volume);
    default: return false;
  }
}

// On failure the function returns before touching the volume, so the caller's earlier contents
// stay. Integers beyond 2^53 may lose their last digits, as the voxels pass through double.
bool ReadVolume(const std::string& fileName, Volume& volume)
{
  using ImageType = itk::Image<double, 3>;
  using ReaderType = itk::ImageFileReader<ImageType>;
  ReaderType::Pointer reader = ReaderType::New();
  reader->SetFileName(fileName);
  try
  {
    reader->Update();
  }
  catch (itk::ExceptionObject&)
  {
    return false;
  }
  // The type comes from the image IO and not from the image, whose voxels are double here whatever
  // the file stores.
  volume.ComponentType = reader->GetImageIO()->GetComponentType();
  const ImageType* image = reader->GetOutput();
  for (unsigned int i = 0; i < 3; ++i)
  {
    volume.Size[i] = image->GetLargestPossibleRegion().GetSize()[i];
    volume.Spacing[i] = image->GetSpacing()[i];
    volume.Origin[i] = image->GetOrigin()[i];
    for (unsigned int j = 0; j < 3; ++j)
    {
      volume.Direction[3 * i + j] = image->GetDirection()[i][j];
    }
  }
  // A Volume used for an earlier read would otherwise keep its old voxels in front of the new
  // ones.
  volume.Values.clear();
  itk::ImageRegionConstIterator<ImageType> it(image, image->GetLargestPossibleRegion());
  for (it.GoToBegin(); !it.IsAtEnd(); ++it)
  {
    volume.Values.push_back(it.Get());
  }
  return true;
}

// Spacing, origin and direction keep the defaults of Volume, so two volumes of equal size share
// the same grid. The value list must not be empty, since it is indexed modulo its size.
Volume MakeVolume(Component type, unsigned long sx, unsigned long sy, unsigned long sz,
  const std::vector<double>& values)
{
  Volume volume;
  volume.ComponentType = type;
  volume.Size = { { sx, sy, sz } };
  volume.Values.resize(sx * sy * sz);
  for (std::size_t i = 0; i < volume.Values.size(); ++i)
  {
    volume.Values[i] = values[i % values.size()];
  }
  return volume;
}

void ComponentRange(Component type, double& lowest, double& largest)
{
  switch (type)
  {
    case Component::UCHAR:
      lowest = 0;
      largest = 255;
      break;
    case Component::CHAR:
      lowest = -128;
      largest = 127;
      break;
    case Component::USHORT:
      lowest = 0;
      largest = 65535;
      break;
    case Component::SHORT:
      lowest = -32768;
      largest = 32767;
      break;
    case Component::UINT:
      lowest = 0;
      largest = 4294967295.0;
      break;
    case Component::INT:
      lowest = -2147483648.0;
      largest = 2147483647.0;
      break;
    case Component::FLOAT:
      // The largest finite float, written as a double; infinity is outside this range and is
      // therefore limited to it by CompareLongRun.
      lowest = -3.4028234663852886e38;
      largest = 3.4028234663852886e38;
      break;
    // Types without a case above, DOUBLE among them, get the finite range of double.
    default:
      lowest = -1.7976931348623157e308;
      largest = 1.7976931348623157e308;
      break;
  }
}

int RunTool(TarnelCLIToolHost& host, const std::vector<std::string>& arguments)
{
  // Capturing is switched on before the run because the callers read the tool's text from the host
  // afterwards.
  host.SetCaptureOutput(true);
  return host.Run(arguments);
}

std::vector<std::string> StartedComments(const std::string& output)
{
  std::vector<std::string> comments;
  const std::regex pattern("<filter-comment> \"([^\"]*)\" </filter-comment>");
  // The iterator refers to both the text and the pattern, so these must outlive the loop; the
  // default-constructed one marks the end. Text without a match gives an empty list.
  for (std::sregex_iterator it(output.begin(), output.end(), pattern), end; it != end; ++it)
  {
    comments.push_back((*it)[1]);
  }
  return comments;
}

std::vector<std::string> EndedFilters(const std::string& output)
{
  std::vector<std::string> names;
  // The name must follow the opening tag after exactly one line break, which keeps names in other
  // kinds of block out of the list.
  const std::regex pattern("<filter-end>\n<filter-name>([^<]*)</filter-name>");
  for (std::sregex_iterator it(output.begin(), output.end(), pattern), end; it != end; ++it)
  {
    names.push_back((*it)[1]);
  }
  return names;
}
// The steps run from raw text to parsed content, and the first mismatch ends the check. The tool
// must already be loaded, as its symbols are looked up in the host.
std::string CheckDescription(TarnelCLIToolHost& host, const std::string& title, std::size_t parameterCount)
{
  if (RunTool(host, { "--xml" }) != 0)
    return "--xml did not return 0";
  const std::string xml = host.GetStandardOutput();
  auto getXML = reinterpret_cast<const char* (*)()>(host.Symbol("GetXMLModuleDescription"));
  // This symbol is the character data itself, so its address is used directly as the text, whereas
  // the one above is a function to call.
  const char* data = static_cast<const char*>(host.Symbol("XMLModuleDescription"));
  if (!getXML || !data || xml != getXML() || xml != data)
    return "--xml differs from the exported description";
  // rfind with position 0 can only match at the very start, so this is a prefix test.
  if (xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0) != 0)
    return "no XML declaration";
  // The closing tag has 13 characters and the line breaks add 2, hence 15. The length is tested
  // first because size() - 15 would wrap around for a shorter text and compare would throw.
  if (xml.size() < 15 || xml.compare(xml.size() - 15, 15, "</executable>\n\n") != 0)
    return "the description does not end with its closing tag and two line breaks";
  ModuleDescription description;
  ModuleDescriptionParser parser;
  if (parser.Parse(xml, description) != 0)
    return parser.GetErrorMessage();
  if (description.GetTitle() != title)
    return "title " + description.GetTitle();
  if (description.GetParameters().size() != parameterCount)
    return "parameter count " + std::to_string(description.GetParameters().size());
  if (description.GetContributor().empty() || description.GetDocumentationURL().empty())
    return "contributor or documentation-url missing";
  return std::string();
}

bool EchoedTwice(const std::string& output, const std::string& block)
{
  const std::size_t first = output.find(block);
  // Searching on from first + 1 finds a second occurrence even if it overlaps the first. More than
  // two also count as success.
  return first != std::string::npos && output.find(block, first + 1) != std::string::npos;
}
ToolTest::ToolTest(const std::string& toolName)
  : ToolName(toolName)
{
}

bool ToolTest::LoadTool()
{
  // Without a valid temporary folder the tool is not loaded at all, and the result is false.
  return this->Folder.isValid() && this->Host.Load(ToolLibrary(this->ToolName));
}

std::string ToolTest::Path(const std::string& name) const
{
  return this->Folder.filePath(QString::fromStdString(name)).toStdString();
}

std::vector<std::string> ToolTest::Arguments(const QStringList& words) const
{
  std::vector<std::string> arguments;
  for (const QString& word : words)
  {
    // For example, "@in" becomes the path of in.nrrd in the test's folder, while "--order" passes
    // through unchanged.
    arguments.push_back(word.startsWith('@') ? this->Path((word.mid(1) + ".nrrd").toStdString()) : word.toStdString());
  }
  return arguments;
}

bool ToolTest::RunAndRead(const std::vector<std::string>& arguments, const std::string& output, Volume& result)
{
  // The file is read only after a status of 0, so output left by an earlier run under the same
  // name is not taken for the result of a failed one.
  return RunTool(this->Host, arguments) == 0 && ReadVolume(output, result);
}
std::string ToolTest::CompareTwoVolumeRun(Component first, const std::vector<double>& a, Component second,
  const std::vector<double>& b, Component output, const std::vector<double>& expected)
{
  // The file names are fixed, so each call overwrites the volumes of the previous table row.
  if (!WriteVolume(this->Path("a.nii"), MakeVolume(first, 3, 2, 1, a)) ||
      !WriteVolume(this->Path("b.nii"), MakeVolume(second, 3, 2, 1, b)))
    return "cannot write the inputs";
  Volume result;
  if (!this->RunAndRead({ "--order", "0", this->Path("a.nii"), this->Path("b.nii"), this->Path("out.nii") },
        this->Path("out.nii"), result))
    return "the run failed: " + this->Host.GetStandardError();
  if (result.ComponentType != output)
    return "output voxel type differs";
  for (std::size_t i = 0; i < result.Values.size(); ++i)
  {
    // The comparison is exact, without tolerance, so expected values must be representable in the
    // output type, as 1.25 is in float.
    if (result.Values[i] != expected[i % expected.size()])
      return "voxel " + std::to_string(i) + " is " + std::to_string(result.Values[i]);
  }
  return std::string();
}

// The 37 x 3 voxels make 111, enough for the 9 x 7 = 63 value pairs of the longest tables. Taken
// eight at a time, a row of 37 leaves five voxels over, which exercises the ends.
std::string ToolTest::CompareLongRun(Component type, const std::vector<double>& a, const std::vector<double>& b,
  double (*combine)(double, double), Component output, int nanGives)
{
  Volume first;
  Volume second;
  // Read back: the values as stored in the type.
  if (!WriteVolume(this->Path("la.nrrd"), MakeVolume(type, 37, 3, 1, a)) ||
      !WriteVolume(this->Path("lb.nrrd"), MakeVolume(type, 37, 3, 1, b)) || !ReadVolume(this->Path("la.nrrd"), first) ||
      !ReadVolume(this->Path("lb.nrrd"), second))
    return "cannot write the inputs";
  Volume result;
  if (!this->RunAndRead({ "--order", "0", this->Path("la.nrrd"), this->Path("lb.nrrd"), this->Path("lout.nrrd") },
        this->Path("lout.nrrd"), result))
    return "the run failed: " + this->Host.GetStandardError();
  // Checking the size first lets the loop index the result and both inputs with the same i.
  if (result.ComponentType != output || result.Values.size() != first.Values.size())
    return "output voxel type or size differs";
  double lowest = 0;
  double largest = 0;
  ComponentRange(output, lowest, largest);
  for (std::size_t i = 0; i < result.Values.size(); ++i)
  {
    const double exact = combine(first.Values[i], second.Values[i]);
    // For SHORT, combining -32768 and 32767 by subtraction gives -65535, which is limited to
    // -32768. NaN needs its own branch: std::max(lowest, NaN) returns lowest, so nanGives would
    // otherwise have no effect.
    double expected =
      std::isnan(exact) ? (nanGives > 0 ? largest : lowest) : std::min(largest, std::max(lowest, exact));
    // The combination was computed in double and may fall between two floats. Near 3e38 floats lie
    // about 2e31 apart, so 3e38 - 1e30 rounds back to the float for 3e38. Limiting comes first,
    // which keeps the cast in range.
    if (output == Component::FLOAT)
      expected = static_cast<float>(expected);
    // The expected value is never NaN at this point, so a NaN in the output compares unequal and
    // is reported.
    if (!(result.Values[i] == expected))
      return "voxel " + std::to_string(i) + " of " + std::to_string(first.Values[i]) + " and " +
             std::to_string(second.Values[i]) + " is " + std::to_string(result.Values[i]) + ", not " +
             std::to_string(expected);
  }
  return std::string();
}

// Call this from a _data slot, where Qt Test accepts columns and rows. The values sit at and near
// the limits of each type, so that combining them often leaves its range: 200 and 128 add up to
// 328 for UCHAR, and 0 - 255 is negative.
void ToolTest::AddLongRunRows(const std::vector<Component>& types, const std::map<Component, Component>& outputs)
{
  QTest::addColumn<Component>("type");
  QTest::addColumn<std::vector<double>>("a");
  QTest::addColumn<std::vector<double>>("b");
  QTest::addColumn<Component>("output");
  for (Component type : types)
  {
    // Cycles of co-prime lengths, so that every pair of values meets.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    std::vector<double> a;
    std::vector<double> b;
    switch (type)
    {
      case Component::UCHAR:
        a = { 0, 1, 127, 128, 200, 254, 255, 17, 99 };
        b = { 0, 55, 255, 1, 128, 3, 254 };
        break;
      case Component::CHAR:
        a = { -128, -127, -1, 0, 1, 100, 127, -50, 64 };
        b = { -128, 127, 1, -1, 28, -100, 0 };
        break;
      case Component::USHORT:
        a = { 0, 1, 32768, 65535, 40000, 65534, 123, 30000, 5 };
        b = { 65535, 0, 25536, 1, 40000, 2, 32767 };
        break;
      case Component::SHORT:
        a = { -32768, -32767, -1, 0, 1, 32767, 30000, -30000, 1234 };
        b = { 32767, -32768, 1, -1, 3000, -3000, 0 };
        break;
      case Component::UINT:
        // Six values here instead of nine; 6 and 7 are still co-prime, so 42 voxels cover the
        // pairs.
        a = { 0, 4294967295.0, 1, 3e9, 2147483648.0, 77 };
        b = { 4294967295.0, 0, 2e9, 1, 3e9, 5, 1e9 };
        break;
      case Component::INT:
        a = { -2147483648.0, 2147483647.0, 0, -1, 1, 2e9, -2e9, 5, 100000 };
        b = { 2147483647.0, -2147483648.0, 1, -1, 2e9, 0, 7 };
        break;
      case Component::FLOAT:
        // Infinity appears only in a and -infinity only in b. Their sum is NaN but their
        // difference is infinity, so the combination decides whether this pair tests the NaN rule
        // or the upper limit.
        a = { 1.5, -2.25, 3e38, -3e38, 0, 0.125, 7, nan, infinity };
        b = { 3e38, 0.5, -3e38, 2, -0.25, 1e30, -infinity };
        break;
      case Component::DOUBLE:
        a = { 1.5, -2.25, 1.7e308, -1.7e308, 0, 0.1, 7, nan, infinity };
        b = { 1.7e308, 0.5, -1.7e308, 2, -0.25, 1e300, -infinity };
        break;
      // The continue belongs to the for loop: a type without values adds no row, and its empty
      // lists never reach MakeVolume.
      default: continue;
    }
    const auto output = outputs.find(type);
    QTest::newRow(itk::ImageIOBase::GetComponentTypeAsString(type).c_str())
      << type << a << b << (output == outputs.end() ? type : output->second);
  }
}

// QFETCH reads the current row by column name and type, so this works only within a test slot
// whose _data slot called AddLongRunRows.
std::string ToolTest::CompareLongRunRow(double (*combine)(double, double), int nanGives)
{
  QFETCH(Component, type);
  QFETCH(std::vector<double>, a);
  QFETCH(std::vector<double>, b);
  QFETCH(Component, output);
  return this->CompareLongRun(type, a, b, combine, output, nanGives);
}
} // namespace CLIToolTest
