#ifndef CLIToolTestSupport_h
#define CLIToolTestSupport_h

// What the tool tests share: running a tool library in-process through the
// host, and writing and reading small volumes of any voxel type.

#include "TarnelCLIToolHost.h"

#include "ModuleDescription.h"

#include <itkCommonEnums.h>
#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>

#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <map>
#include <set>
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
  /// Axis directions, row by row (column j is the direction of axis j).
  std::array<double, 9> Direction{ { 1, 0, 0, 0, 1, 0, 0, 0, 1 } };
  std::vector<double> Values; // x fastest
};

/// Writes a volume with the given voxel type; values are converted to it.
bool WriteVolume(const std::string& fileName, const Volume& volume);
/// Reads a volume's values as double with its stored component type.
bool ReadVolume(const std::string& fileName, Volume& volume);
/// A volume of the given size holding the values in order (repeated).
Volume MakeVolume(Component type, unsigned long sx, unsigned long sy, unsigned long sz,
  const std::vector<double>& values);

/// The lowest and largest values of a component type.
void ComponentRange(Component type, double& lowest, double& largest);

/// Reads an image file into an image of the given type (the reader converts
/// the voxels); null when it cannot be read.
template <typename TImage>
typename TImage::Pointer ReadImage(const std::string& fileName)
{
  typename itk::ImageFileReader<TImage>::Pointer reader = itk::ImageFileReader<TImage>::New();
  reader->SetFileName(fileName);
  try
  {
    reader->Update();
  }
  catch (itk::ExceptionObject&)
  {
    return nullptr;
  }
  return reader->GetOutput();
}

/// Writes an image; false when the write fails.
template <typename TImage>
bool WriteImage(TImage* image, const std::string& fileName)
{
  typename itk::ImageFileWriter<TImage>::Pointer writer = itk::ImageFileWriter<TImage>::New();
  writer->SetInput(image);
  writer->SetFileName(fileName);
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

/// The voxels (buffer offsets) of a label image that hold a value, or any
/// nonzero value when the value is negative.
template <typename TImage>
std::set<std::size_t> VoxelsOf(const TImage* image, int value = -1)
{
  std::set<std::size_t> voxels;
  const auto* buffer = image->GetBufferPointer();
  const std::size_t count = image->GetLargestPossibleRegion().GetNumberOfPixels();
  for (std::size_t i = 0; i < count; ++i)
  {
    if (value < 0 ? buffer[i] != 0 : static_cast<int>(buffer[i]) == value)
      voxels.insert(i);
  }
  return voxels;
}

/// The distinct values of a volume.
template <typename TImage>
std::set<int> ValuesOf(const TImage* image)
{
  std::set<int> values;
  const auto* buffer = image->GetBufferPointer();
  const std::size_t count = image->GetLargestPossibleRegion().GetNumberOfPixels();
  for (std::size_t i = 0; i < count; ++i)
    values.insert(static_cast<int>(buffer[i]));
  return values;
}

/// The Dice overlap of two voxel sets (1 for two empty sets).
inline double Dice(const std::set<std::size_t>& a, const std::set<std::size_t>& b)
{
  std::size_t common = 0;
  for (std::size_t voxel : a)
    common += b.count(voxel);
  return a.empty() && b.empty() ? 1.0 : 2.0 * common / static_cast<double>(a.size() + b.size());
}

/// Runs a tool with output captured; returns the status.
int RunTool(TarnelCLIToolHost& host, const std::vector<std::string>& arguments);

/// The comments of the "<filter-start>" blocks, in order of appearance.
std::vector<std::string> StartedComments(const std::string& output);
/// The filter names of the "<filter-end>" blocks, in order of appearance.
std::vector<std::string> EndedFilters(const std::string& output);
/// Runs "--xml", checks it matches GetXMLModuleDescription and parses it
/// back. Returns an empty text on success, else what went wrong.
std::string CheckDescription(TarnelCLIToolHost& host, const std::string& title, std::size_t parameterCount);

/// True when the text holds the echo block twice.
bool EchoedTwice(const std::string& output, const std::string& block);

/// Base of the tool test classes: the host with the tool loaded and a
/// temporary folder for the volumes of the test.
class ToolTest : public QObject
{
public:
  explicit ToolTest(const std::string& toolName);

protected:
  /// Loads the tool; call from initTestCase and check the result.
  bool LoadTool();
  /// A file of the test's folder.
  std::string Path(const std::string& name) const;
  /// The words of a command line; "@name" stands for Path("name.nrrd").
  std::vector<std::string> Arguments(const QStringList& words) const;
  /// Runs the tool, then reads the output volume; false when either fails.
  bool RunAndRead(const std::vector<std::string>& arguments, const std::string& output, Volume& result);
  /// Writes two 3 x 2 x 1 volumes of the given types and values, runs a
  /// two-volume tool on them with interpolation order 0 (equal grids are
  /// then sampled exactly) and compares the output's type and voxels.
  /// Returns an empty text on success, else what differed.
  std::string CompareTwoVolumeRun(Component first, const std::vector<double>& a, Component second,
    const std::vector<double>& b, Component output, const std::vector<double>& expected);
  /// The same on two 37 x 3 x 1 volumes of one type whose voxels cycle
  /// through a and b (long enough for the tools' runs of many voxels at a
  /// time, and their ends): every output voxel must be the combination of
  /// the two input voxels, limited to the output type's range; a NaN gives
  /// the largest value (nanGives 1) or the lowest (-1).
  std::string CompareLongRun(Component type, const std::vector<double>& a, const std::vector<double>& b,
    double (*combine)(double, double), Component output, int nanGives);
  /// The rows of a long-run table: per voxel type, values from its lowest to
  /// its largest, and the output type (the type itself unless listed).
  static void AddLongRunRows(const std::vector<Component>& types, const std::map<Component, Component>& outputs = {});
  /// CompareLongRun for the current row of such a table.
  std::string CompareLongRunRow(double (*combine)(double, double), int nanGives);

  TarnelCLIToolHost Host;
  QTemporaryDir Folder;
  std::string ToolName;
};

} // namespace CLIToolTest

Q_DECLARE_METATYPE(CLIToolTest::Component)
Q_DECLARE_METATYPE(std::vector<double>)

#endif
