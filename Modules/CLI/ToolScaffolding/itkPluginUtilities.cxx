/*
 * Probes image files for their voxel types and cuts argument strings into lists. The probes go
 * through an image reader but stop at the header, the list form calling the single one per file.
 * Both splitters scan left to right, skipping separators to find a start and then searching for
 * the stop, and they append to the caller's list without clearing it.
 */
#include "itkPluginUtilities.h"

#include <itkImage.h>
#include <itkImageFileReader.h>

namespace itk
{
void GetImageType(std::string fileName, itk::CommonEnums::IOPixel& pixelType,
  itk::CommonEnums::IOComponent& componentType)
{
  using ImageType = itk::Image<unsigned char, 3>;
  using ReaderType = itk::ImageFileReader<ImageType>;
  ReaderType::Pointer reader = ReaderType::New();
  reader->SetFileName(fileName);
  // Reads the header without the voxel data, so the reader's own unsigned char type does not
  // affect the answer. It can throw, and it comes before both assignments so that the
  // out-parameters change only on success.
  reader->UpdateOutputInformation();
  pixelType = reader->GetImageIO()->GetPixelType();
  componentType = reader->GetImageIO()->GetComponentType();
}

void GetImageTypes(std::vector<std::string> fileNames, std::vector<itk::CommonEnums::IOPixel>& pixelTypes,
  std::vector<itk::CommonEnums::IOComponent>& componentTypes)
{
  pixelTypes.clear();
  componentTypes.clear();
  for (const std::string& fileName : fileNames)
  {
    itk::CommonEnums::IOPixel pixelType = itk::CommonEnums::IOPixel::UNKNOWNPIXELTYPE;
    itk::CommonEnums::IOComponent componentType = itk::CommonEnums::IOComponent::UNKNOWNCOMPONENTTYPE;
    // The probe comes before both appends, so if it throws the two lists still have equal lengths
    // and hold the files before the failing one.
    GetImageType(fileName, pixelType, componentType);
    pixelTypes.push_back(pixelType);
    componentTypes.push_back(componentType);
  }
}
} // namespace itk

void splitString(const std::string& text, const std::string& separators, std::vector<std::string>& words)
{
  const std::string::size_type n = text.length();
  std::string::size_type start = text.find_first_not_of(separators);
  while (start != std::string::npos && start < n)
  {
    std::string::size_type stop = text.find_first_of(separators, start);
    // No further separator means the last word runs to the end of the text.
    if (stop == std::string::npos || stop > n)
    {
      stop = n;
    }
    words.push_back(text.substr(start, stop - start));
    if (stop >= n)
    {
      break;
    }
    // Skips a whole run of separators: for "a, b" split at comma and space, the first word stops
    // at 1 and the next starts at 3.
    start = text.find_first_not_of(separators, stop + 1);
  }
}

void splitFilenames(const std::string& text, std::vector<std::string>& names)
{
  const std::string comma = ",";
  const std::string quote = "\"";
  const std::string::size_type n = text.length();
  std::string::size_type start = text.find_first_not_of(comma);
  while (start != std::string::npos && start < n)
  {
    // The quote pair is looked up afresh from the start of each name; without a closing quote,
    // commas split as usual.
    const std::string::size_type openQuote = text.find_first_of(quote, start);
    std::string::size_type closeQuote = std::string::npos;
    if (openQuote != std::string::npos && openQuote + 1 < n)
    {
      closeQuote = text.find_first_of(quote, openQuote + 1);
    }
    std::string::size_type stop = text.find_first_of(comma, start);
    if (stop == std::string::npos)
    {
      stop = n;
    }
    bool quoted = false;
    if (openQuote != std::string::npos && closeQuote != std::string::npos)
    {
      // While the comma found lies between the quotes, move on to the next. For "a,b",c with its
      // quotes, the quotes are at 0 and 4, so the stop moves from 2 to 5.
      while (openQuote < stop && stop < closeQuote && stop < n)
      {
        quoted = true;
        stop = text.find_first_of(comma, stop + 1);
        if (stop == std::string::npos)
        {
          stop = n;
        }
      }
    }
    if (quoted)
    {
      // In that example this takes 3 characters from position 1, giving a,b without its quotes.
      names.push_back(text.substr(start + 1, stop - 1 - (start + 1)));
    }
    else
    {
      names.push_back(text.substr(start, stop - start));
    }
    if (stop >= n)
    {
      break;
    }
    // Runs of commas are skipped together, so empty entries produce no name.
    start = text.find_first_not_of(comma, stop + 1);
  }
}
