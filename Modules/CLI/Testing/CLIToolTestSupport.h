#ifndef CLIToolTestSupport_h
#define CLIToolTestSupport_h

// What the tool tests share: running a tool library in-process through the
// host, and writing and reading small volumes of any voxel type.

#include "TarnelCLIToolHost.h"

#include "ModuleDescription.h"

#include <itkCommonEnums.h>

#include <array>
#include <string>
#include <vector>

namespace CLIToolTest
{
using Component = itk::CommonEnums::IOComponent;

/// lib<Name>Lib.so in the build tree's command-line module folder.
std::string ToolLibrary(const std::string& name);
/// Folder of the image toolkit's example data.
std::string ExampleData(const std::string& fileName);

struct Volume
{
  Component ComponentType = Component::UNKNOWNCOMPONENTTYPE;
  std::array<unsigned long, 3> Size{ { 0, 0, 0 } };
  std::array<double, 3> Spacing{ { 1, 1, 1 } };
  std::array<double, 3> Origin{ { 0, 0, 0 } };
  std::vector<double> Values; // x fastest
};

/// Writes a volume with the given voxel type; values are converted to it.
bool WriteVolume(const std::string& fileName, const Volume& volume);
/// Reads a volume's values as double with its stored component type.
bool ReadVolume(const std::string& fileName, Volume& volume);
/// A volume of the given size holding the values in order (repeated).
Volume MakeVolume(Component type, unsigned long sx, unsigned long sy, unsigned long sz,
  const std::vector<double>& values);

/// Runs a tool with output captured; returns the status.
int RunTool(TarnelCLIToolHost& host, const std::vector<std::string>& arguments);

/// The comments of the "<filter-start>" blocks, in order of appearance.
std::vector<std::string> StartedComments(const std::string& output);
/// The filter names of the "<filter-end>" blocks, in order of appearance.
std::vector<std::string> EndedFilters(const std::string& output);
/// Runs "--xml", checks it matches GetXMLModuleDescription and parses it
/// back. Returns an empty text on success, else what went wrong.
std::string CheckDescription(TarnelCLIToolHost& host, const std::string& title,
  std::size_t parameterCount);

/// True when the text holds the echo block twice.
bool EchoedTwice(const std::string& output, const std::string& block);

} // namespace CLIToolTest

#endif
