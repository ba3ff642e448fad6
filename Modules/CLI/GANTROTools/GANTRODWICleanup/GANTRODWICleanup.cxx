// Removes listed volumes ("bad gradients") from a diffusion-weighted NRRD
// file and writes the remaining volumes, with the gradient table renumbered
// to match, to a new NRRD file.

#include "GANTRODWICleanupCLP.h"

#include "DWIMetaDataDictionaryValidator.h"
#include "TarnelCLIOutputFile.h"

#include <itkImageFileReader.h>
#include <itkImageFileWriter.h>
#include <itkImageIOFactory.h>
#include <itkImageRegionConstIterator.h>
#include <itkImageRegionIterator.h>
#include <itkVectorImage.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace
{
/// True when value equals an entry of the bad list.
bool inBadList(int value, const std::vector<int>& badList)
{
  return std::find(badList.begin(), badList.end(), value) != badList.end();
}

/// The bad list from its text: every comma-separated piece must be a whole
/// number (a piece like "x" is refused rather than read as volume 0).
bool ParseBadList(const std::string& text, std::vector<int>& badList)
{
  std::vector<std::string> pieces;
  splitString(text, ",", pieces);
  for (const std::string& piece : pieces)
  {
    const char* begin = piece.c_str();
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(begin, &end, 10);
    while (end != nullptr && (*end == ' ' || *end == '\t'))
    {
      ++end;
    }
    if (end == begin || *end != '\0' || errno == ERANGE || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max())
    {
      std::cerr << "The bad gradient list holds \"" << piece << "\", which is no volume number" << std::endl;
      return false;
    }
    badList.push_back(static_cast<int>(value));
  }
  return true;
}

template <typename TComponent>
int CleanUp(const std::string& inputVolume, const std::string& outputVolume, const std::vector<int>& badList)
{
  using ImageType = itk::VectorImage<TComponent, 3>;
  using ReaderType = itk::ImageFileReader<ImageType>;
  typename ReaderType::Pointer reader = ReaderType::New();
  reader->SetFileName(inputVolume);
  try
  {
    reader->Update();
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cout << exception << std::endl;
    return EXIT_FAILURE;
  }
  std::cout << "Read Input Image..." << std::endl;
  const ImageType* input = reader->GetOutput();

  const int volumes = static_cast<int>(input->GetNumberOfComponentsPerPixel());
  std::vector<int> kept;
  for (int i = 0; i < volumes; ++i)
  {
    if (!inBadList(i, badList))
    {
      kept.push_back(i);
    }
  }
  if (volumes - static_cast<int>(badList.size()) != static_cast<int>(kept.size()))
  {
    std::cerr << "ERROR: The number of gradients to be kept does not match the number of output components!"
              << std::endl
              << "*** Please check input list for bad gradients." << std::endl;
    return EXIT_FAILURE;
  }
  if (kept.empty())
  {
    std::cerr << "ERROR: The bad gradient list names every one of the " << volumes
              << " volumes: there is nothing to write." << std::endl;
    return EXIT_FAILURE;
  }

  DWIMetaDataDictionaryValidator validator;
  validator.SetMetaDataDictionary(input->GetMetaDataDictionary());
  DWIMetaDataDictionaryValidator::GradientTableType table;
  try
  {
    table = validator.GetGradientTable();
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cerr << "ERROR: The gradient table of " << inputVolume << " cannot be read: " << exception.GetDescription()
              << std::endl;
    return EXIT_FAILURE;
  }
  if (static_cast<int>(table.size()) != volumes)
  {
    std::cerr << "ERROR: The gradient table of " << inputVolume << " holds " << table.size() << " gradients for "
              << volumes << " volumes." << std::endl;
    return EXIT_FAILURE;
  }

  typename ImageType::Pointer output = ImageType::New();
  output->CopyInformation(input);
  output->SetRegions(input->GetLargestPossibleRegion());
  output->SetNumberOfComponentsPerPixel(static_cast<unsigned int>(kept.size()));
  output->Allocate();
  itk::ImageRegionConstIterator<ImageType> from(input, input->GetLargestPossibleRegion());
  itk::ImageRegionIterator<ImageType> to(output, output->GetLargestPossibleRegion());
  typename ImageType::PixelType voxel(static_cast<unsigned int>(kept.size()));
  for (; !from.IsAtEnd(); ++from, ++to)
  {
    const typename ImageType::PixelType source = from.Get();
    for (std::size_t k = 0; k < kept.size(); ++k)
    {
      voxel[static_cast<unsigned int>(k)] = source[static_cast<unsigned int>(kept[k])];
    }
    to.Set(voxel);
  }

  validator.DeleteGradientTable();
  DWIMetaDataDictionaryValidator::GradientTableType keptTable;
  for (const int volume : kept)
  {
    keptTable.push_back(table[static_cast<std::size_t>(volume)]);
  }
  validator.SetGradientTable(keptTable);
  output->SetMetaDataDictionary(validator.GetMetaDataDictionary());

  std::cout << "Write Output Image..." << std::endl;
  using WriterType = itk::ImageFileWriter<ImageType>;
  typename WriterType::Pointer writer = WriterType::New();
  writer->SetInput(output);
  writer->UseCompressionOn();
  writer->SetUseInputMetaDataDictionary(true);
  try
  {
    tarnel_cli::WriteOutput(writer.GetPointer(), outputVolume);
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cout << exception << std::endl;
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
} // namespace

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;
  std::vector<int> badList;
  if (!ParseBadList(badGradientsText, badList))
  {
    return EXIT_FAILURE;
  }
  if (badList.empty())
  {
    std::cerr << "Missing bad gradient list" << std::endl;
    return EXIT_FAILURE;
  }
  if (inputVolume.empty())
  {
    std::cerr << "Missing input NRRD file name" << std::endl;
    return EXIT_FAILURE;
  }
  if (outputVolume.empty())
  {
    std::cerr << "Missing output NRRD file name" << std::endl;
    return EXIT_FAILURE;
  }

  try
  {
    // The volumes keep the voxel type of the file: float data are not cut to
    // integers.
    itk::ImageIOBase::Pointer imageIO =
      itk::ImageIOFactory::CreateImageIO(inputVolume.c_str(), itk::ImageIOFactory::IOFileModeEnum::ReadMode);
    if (imageIO.IsNull())
    {
      std::cout << "Cannot read " << inputVolume << ": no registered image file format recognises it" << std::endl;
      return EXIT_FAILURE;
    }
    imageIO->SetFileName(inputVolume);
    imageIO->ReadImageInformation();
    return tarnel_cli::DispatchScalarComponentType(imageIO->GetComponentType(),
      [&](auto component) { return CleanUp<decltype(component)>(inputVolume, outputVolume, badList); });
  }
  catch (itk::ExceptionObject& exception)
  {
    std::cout << exception << std::endl;
    return EXIT_FAILURE;
  }
  catch (std::exception& exception)
  {
    return tarnel_cli::ReportException(argv[0], exception);
  }
}
