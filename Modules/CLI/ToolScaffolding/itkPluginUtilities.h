#ifndef itkPluginUtilities_h
#define itkPluginUtilities_h

// Helpers compiled into every command-line tool library: the image type
// probe and the word splitters used by the generated argument code.

#include <itkCommonEnums.h>

#include <string>
#include <vector>

#define TARNEL_CLI_HELPER_EXPORT __attribute__((visibility("default")))

// The two probes live in the image toolkit's own namespace, where tools
// written against it look for them.
namespace itk
{
/// Reads only the header of an image file and reports its pixel and
/// component types. Throws the toolkit's exception when no registered image
/// IO can read the file; the out-parameters are then left as they were.
TARNEL_CLI_HELPER_EXPORT void GetImageType(std::string fileName, itk::CommonEnums::IOPixel& pixelType,
  itk::CommonEnums::IOComponent& componentType);

/// Probes every file in order, appending to the two lists after emptying
/// them. Stops at the first file whose probe throws.
TARNEL_CLI_HELPER_EXPORT void GetImageTypes(std::vector<std::string> fileNames,
  std::vector<itk::CommonEnums::IOPixel>& pixelTypes, std::vector<itk::CommonEnums::IOComponent>& componentTypes);
} // namespace itk

/// Appends every maximal run of characters holding none of the separator
/// characters. Never appends an empty word.
TARNEL_CLI_HELPER_EXPORT void splitString(const std::string& text, const std::string& separators,
  std::vector<std::string>& words);

/// Appends the comma-separated file names of a list; commas inside a pair of
/// double quotes do not split, and the quotes of such a name are removed.
TARNEL_CLI_HELPER_EXPORT void splitFilenames(const std::string& text, std::vector<std::string>& names);

#endif
