#include "CLIToolTestSupport.h"

#include "ModuleDescriptionParser.h"

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageRegionIterator.h>

#include <cstdlib>
#include <regex>

namespace CLIToolTest
{
std::string ToolLibrary(const std::string& name)
{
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
template <typename T>
bool writeTyped(const std::string& fileName, const Volume& volume)
{
  using ImageType = itk::Image<T, 3>;
  typename ImageType::Pointer image = ImageType::New();
  typename ImageType::SizeType size;
  typename ImageType::SpacingType spacing;
  typename ImageType::PointType origin;
  for (unsigned int i = 0; i < 3; ++i)
  {
    size[i] = volume.Size[i];
    spacing[i] = volume.Spacing[i];
    origin[i] = volume.Origin[i];
  }
  image->SetRegions(size);
  image->SetSpacing(spacing);
  image->SetOrigin(origin);
  image->Allocate();
  itk::ImageRegionIterator<ImageType> it(image, image->GetLargestPossibleRegion());
  std::size_t i = 0;
  for (it.GoToBegin(); !it.IsAtEnd(); ++it, ++i)
  {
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
  volume.ComponentType = reader->GetImageIO()->GetComponentType();
  const ImageType* image = reader->GetOutput();
  for (unsigned int i = 0; i < 3; ++i)
  {
    volume.Size[i] = image->GetLargestPossibleRegion().GetSize()[i];
    volume.Spacing[i] = image->GetSpacing()[i];
    volume.Origin[i] = image->GetOrigin()[i];
  }
  volume.Values.clear();
  itk::ImageRegionConstIterator<ImageType> it(image, image->GetLargestPossibleRegion());
  for (it.GoToBegin(); !it.IsAtEnd(); ++it)
  {
    volume.Values.push_back(it.Get());
  }
  return true;
}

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

int RunTool(TarnelCLIToolHost& host, const std::vector<std::string>& arguments)
{
  host.SetCaptureOutput(true);
  return host.Run(arguments);
}

std::vector<std::string> StartedComments(const std::string& output)
{
  std::vector<std::string> comments;
  const std::regex pattern("<filter-comment> \"([^\"]*)\" </filter-comment>");
  for (std::sregex_iterator it(output.begin(), output.end(), pattern), end; it != end; ++it)
  {
    comments.push_back((*it)[1]);
  }
  return comments;
}

std::vector<std::string> EndedFilters(const std::string& output)
{
  std::vector<std::string> names;
  const std::regex pattern("<filter-end>\n<filter-name>([^<]*)</filter-name>");
  for (std::sregex_iterator it(output.begin(), output.end(), pattern), end; it != end; ++it)
  {
    names.push_back((*it)[1]);
  }
  return names;
}
std::string CheckDescription(TarnelCLIToolHost& host, const std::string& title,
  std::size_t parameterCount)
{
  if (RunTool(host, { "--xml" }) != 0)
    return "--xml did not return 0";
  const std::string xml = host.GetStandardOutput();
  auto getXML = reinterpret_cast<const char* (*)()>(host.Symbol("GetXMLModuleDescription"));
  const char* data = static_cast<const char*>(host.Symbol("XMLModuleDescription"));
  if (!getXML || !data || xml != getXML() || xml != data)
    return "--xml differs from the exported description";
  if (xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0) != 0)
    return "no XML declaration";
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
  return first != std::string::npos && output.find(block, first + 1) != std::string::npos;
}
ToolTest::ToolTest(const std::string& toolName)
  : ToolName(toolName)
{
}

bool ToolTest::LoadTool()
{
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
    arguments.push_back(word.startsWith('@') ? this->Path((word.mid(1) + ".nrrd").toStdString()) : word.toStdString());
  }
  return arguments;
}

bool ToolTest::RunAndRead(const std::vector<std::string>& arguments, const std::string& output, Volume& result)
{
  return RunTool(this->Host, arguments) == 0 && ReadVolume(output, result);
}
std::string ToolTest::CompareTwoVolumeRun(Component first, const std::vector<double>& a, Component second,
  const std::vector<double>& b, Component output, const std::vector<double>& expected)
{
  if (!WriteVolume(this->Path("a.nii"), MakeVolume(first, 3, 2, 1, a))
    || !WriteVolume(this->Path("b.nii"), MakeVolume(second, 3, 2, 1, b)))
    return "cannot write the inputs";
  Volume result;
  if (!this->RunAndRead({ "--order", "0", this->Path("a.nii"), this->Path("b.nii"), this->Path("out.nii") },
        this->Path("out.nii"), result))
    return "the run failed: " + this->Host.GetStandardError();
  if (result.ComponentType != output)
    return "output voxel type differs";
  for (std::size_t i = 0; i < result.Values.size(); ++i)
  {
    if (result.Values[i] != expected[i % expected.size()])
      return "voxel " + std::to_string(i) + " is " + std::to_string(result.Values[i]);
  }
  return std::string();
}
} // namespace CLIToolTest
