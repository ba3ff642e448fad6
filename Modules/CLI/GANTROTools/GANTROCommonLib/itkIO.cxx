/*
 * Recognises DICOM files, finds the files of the series a named file belongs to, and wraps image
 * writing in a checked output file. ReadImage uses the first two in turn, and WriteConstImage
 * passes its writer as the callback of the third. The functions share no state.
 */
#include "itkIO.h"

#include "TarnelCLIOutputFile.h"

#include <itksys/SystemTools.hxx>

#include <cctype>

namespace itkUtil
{
bool IsDICOMFileName(const std::string& fileName)
{
  itk::GDCMImageIO::Pointer dicomIO = itk::GDCMImageIO::New();
  if (dicomIO->CanReadFile(fileName.c_str()))
  {
    return true;
  }
  std::string extension = itksys::SystemTools::GetFilenameLastExtension(fileName);
  // The cast to unsigned char is needed because std::tolower is undefined for negative char
  // values.
  std::transform(extension.begin(), extension.end(), extension.begin(),
    [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".dcm";
}

std::vector<std::string> DICOMSeriesFileNamesOf(const std::string& fileName)
{
  // Made absolute first, so that a bare name such as "a.dcm" still yields a folder to list.
  const std::string fullName = itksys::SystemTools::CollapseFullPath(fileName);
  const std::string directory = itksys::SystemTools::GetFilenamePath(fullName);

  itk::GDCMSeriesFileNames::Pointer lister = itk::GDCMSeriesFileNames::New();
  lister->SetUseSeriesDetails(true);
  lister->SetInputDirectory(directory);
  const std::vector<std::string> seriesUIDs = lister->GetSeriesUIDs();
  if (seriesUIDs.empty())
  {
    itkGenericExceptionMacro(<< "No DICOM series found in the folder " << directory << " of " << fileName);
  }
  // The lister names files by their full path; compare real paths so that a
  // link or a relative name finds its own file.
  const std::string wanted = itksys::SystemTools::GetRealPath(fullName);
  for (const std::string& uid : seriesUIDs)
  {
    const std::vector<std::string> names = lister->GetFileNames(uid);
    for (const std::string& name : names)
    {
      if (itksys::SystemTools::GetRealPath(name) == wanted)
      {
        return names;
      }
    }
  }
  itkGenericExceptionMacro(<< "The file " << fileName << " belongs to none of the " << seriesUIDs.size()
                           << " DICOM series of its folder " << directory);
}
} // namespace itkUtil

namespace itkUtil
{
// The callback must write to the path it is given, not to fileName. An exception from outside the
// toolkit is not caught here and leaves before Commit.
void WriteImageFileChecked(const std::string& fileName, const std::function<void(const std::string&)>& write,
  std::size_t voxelCount)
{
  tarnel_cli::OutputFile output(fileName);
  try
  {
    write(output.GetWritePath());
  }
  catch (itk::ExceptionObject& exception)
  {
    output.Fail(exception.GetDescription());
  }
  output.Commit(voxelCount);
}
} // namespace itkUtil
