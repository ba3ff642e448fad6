#ifndef TarnelCLIOutputFile_h
#define TarnelCLIOutputFile_h

// A tool's output volume is written into a temporary folder beside the
// target and moved over the target only once the written files have been
// checked: a failed or short write (a full disk, a file-size limit) leaves
// whatever the target held before. Moving replaces the target's directory
// entry, so an output path that is a symbolic link is replaced by the new
// file and the file the link pointed to is left as it was.
//
// A target that is the name of a volume the application takes back in
// memory (ModuleImageBlockRegistry) is written as it is, and the written
// volume's voxel count is checked; a name of that form that names no such
// volume is refused before anything is written.

#include <itkMacro.h>

#include <cstddef>
#include <string>

namespace tarnel_cli
{
class OutputFile
{
public:
  /// Makes the temporary folder in the target's folder. Throws the toolkit's
  /// exception when that folder cannot be written.
  explicit OutputFile(const std::string& target);
  /// Removes the temporary folder with whatever is left in it.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  /// The file name to hand to the writer: the target's own name inside the
  /// temporary folder, so that the writer picks the same file format and
  /// names any separate data file after it.
  const std::string& GetWritePath() const { return this->WritePath; }

  /// Checks that the written files hold a complete volume of voxelCount
  /// voxels (the header reads back; the data is all there, compressed data
  /// up to the end of its stream) and moves them over the target, a separate
  /// data file first. Throws the toolkit's exception, leaving the target as
  /// it was, when a check fails.
  void Commit(std::size_t voxelCount);

  /// Moves the written files over the target without reading them back: for
  /// files that are not volumes, whose writer the caller has checked.
  void Commit();

  /// Throws the toolkit's exception for a write of the target that failed
  /// for the given reason.
  [[noreturn]] void Fail(const std::string& reason) const;

private:
  /// Moves the files of the temporary folder beside the target, the file
  /// the target names last.
  void MoveIntoPlace(const std::string& name);

  std::string Target;
  std::string Folder;
  std::string TemporaryFolder;
  std::string WritePath;
  bool InMemory = false;
};

/// Runs a writer through an OutputFile for the target file name. A failure
/// of the writer itself is reported for the target.
template <typename TWriter>
void WriteOutput(TWriter* writer, const std::string& target)
{
  OutputFile output(target);
  writer->SetFileName(output.GetWritePath());
  try
  {
    writer->Update();
  }
  catch (itk::ExceptionObject& exception)
  {
    output.Fail(exception.GetDescription());
  }
  output.Commit(writer->GetInput()->GetLargestPossibleRegion().GetNumberOfPixels());
}
} // namespace tarnel_cli

#endif
