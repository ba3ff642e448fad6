/*
 * Carries a tool run from its raw arguments to a known voxel component type, and words the reports
 * of runs that stop early. The first-argument switches and the parse share one convention: -1
 * means the run goes on, and any other value is the status it ends with. The parse works on a
 * rewritten copy of the arguments, in which aliases are resolved and repeats are merged. The
 * header probes then answer with an empty text for an accepted input or the reason for refusing
 * it, while files that cannot be opened or recognised raise toolkit exceptions. The functions keep
 * no state of their own between calls.
 */
#include "TarnelCLIEntryPoint.h"

#include "ModuleImageBlock.h"
#include "ModuleProcessInformationRegistry.h"
#include "itkPluginUtilities.h"

#include <itkImageIOBase.h>
#include <itkImageIOFactory.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tarnel_cli
{

int AnswerFirstArgument(int argc, char* argv[], const char* xml, int logoWidth, int logoHeight, int logoPixelSize,
  unsigned long logoLength, const char* logoImage)
{
  if (argc < 2 || !argv[1])
  {
    return -1;
  }
  // With a null logoImage the test fails before the comparison, so "--logo" falls through to -1
  // and reaches the parser.
  if (logoImage && std::strcmp(argv[1], "--logo") == 0)
  {
    std::cout << "LOGO" << std::endl;
    std::cout << logoWidth << std::endl;
    std::cout << logoHeight << std::endl;
    std::cout << logoPixelSize << std::endl;
    std::cout << logoLength << std::endl;
    std::cout << logoImage << std::endl;
    return 0;
  }
  if (std::strcmp(argv[1], "--xml") == 0)
  {
    std::cout << xml;
    // The XML is written without a line end, so the explicit flush is what pushes it out before
    // the call returns.
    std::cout.flush();
    return 0;
  }
  return -1;
}

namespace
{
bool contains(const std::vector<std::string>& list, const std::string& item)
{
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Looks a flag up with its dashes, first among the current aliases and then among the deprecated
// ones, so a current alias wins when both tables hold it. The lookup is a single step: the name
// found is not resolved again, so the tables must map straight to the final flag. A flag in
// neither table comes back unchanged, which leaves unknown flags for the parser to judge.
std::string resolveFlag(const std::string& flag, bool shortFlag, const ArgumentTables& tables)
{
  const std::map<std::string, std::string>& aliases = shortFlag ? tables.ShortAliases : tables.LongAliases;
  const std::map<std::string, std::string>& deprecated =
    shortFlag ? tables.DeprecatedShortAliases : tables.DeprecatedLongAliases;
  auto alias = aliases.find(flag);
  if (alias != aliases.end())
  {
    return alias->second;
  }
  auto old = deprecated.find(flag);
  if (old != deprecated.end())
  {
    if (shortFlag)
    {
      std::cout << "Flag \"" << flag << "\" is deprecated. Please use flag \"" << old->second << "\" instead. "
                << std::endl;
    }
    else
    {
      std::cout << "Long flag \"" << flag << "\" is deprecated. Please use long flag \"" << old->second
                << "\" instead. " << std::endl;
    }
    return old->second;
  }
  return flag;
}
} // namespace

std::vector<std::string> RewriteArguments(int argc, char* argv[], const ArgumentTables& tables)
{
  std::vector<std::string> flags;
  std::vector<std::string> positionals;
  std::map<std::string, bool> multipleStarted;
  // A key in this map marks a flag as multiple, and its value tells whether an occurrence has been
  // seen. The flag must also be listed in ValueFlags, because that test comes first and would
  // otherwise treat it as a switch without a value.
  for (const std::string& flag : tables.MultipleFlags)
  {
    multipleStarted[flag] = false;
  }
  std::map<std::string, std::vector<std::string>> gathered;

  int i = 1;
  while (i < argc)
  {
    const std::string argument = argv[i] ? argv[i] : "";
    // The test is on length and dash only, so "-5" standing alone counts as a short flag, and so
    // does "--", which is how the terminator gets into the flag list. A lone "-" is neither kind
    // of flag and ends up among the positionals.
    const bool shortFlag = argument.size() == 2 && argument[0] == '-';
    const bool longFlag = argument.size() > 2 && argument.compare(0, 2, "--") == 0;
    if (!shortFlag && !longFlag)
    {
      if (argument.size() > 2 && argument[0] == '-')
      {
        // A group of one-letter flags: none of them takes a value.
        for (std::size_t c = 1; c < argument.size(); ++c)
        {
          // Each letter is resolved as a short flag of its own: "-abc" is handled as "-a", "-b"
          // and "-c", and a letter already seen is not added again.
          const std::string flag = resolveFlag(std::string("-") + argument[c], true, tables);
          if (!contains(flags, flag))
          {
            flags.push_back(flag);
          }
        }
      }
      else
      {
        positionals.push_back(argument);
      }
      ++i;
      continue;
    }

    const std::string flag = resolveFlag(argument, shortFlag, tables);
    if (!contains(tables.ValueFlags, flag))
    {
      if (!contains(flags, flag))
      {
        flags.push_back(flag);
      }
      ++i;
      continue;
    }
    // The next argument is taken as the value whatever it looks like, so "--lower -5" yields "-5"
    // rather than a flag. When the flag is the last argument its value becomes an empty text, and
    // the step of two still ends the loop.
    const std::string value = i + 1 < argc && argv[i + 1] ? argv[i + 1] : "";
    i += 2;
    auto multiple = multipleStarted.find(flag);
    if (multiple != multipleStarted.end())
    {
      // The first occurrence starts an empty list and later ones append, so the values of one flag
      // keep the order in which they were typed.
      if (!multiple->second)
      {
        gathered[flag].clear();
        multiple->second = true;
      }
      gathered[flag].push_back(value);
      continue;
    }
    // A single-value flag given again keeps its first position and takes the latest value. Flag
    // and value are stored side by side, and the second pass relies on that pairing.
    auto earlier = std::find(flags.begin(), flags.end(), flag);
    if (earlier == flags.end())
    {
      flags.push_back(flag);
      flags.push_back(value);
    }
    else
    {
      *(earlier + 1) = value;
    }
  }

  std::vector<std::string> rewritten;
  rewritten.push_back(argc > 0 && argv[0] ? argv[0] : "");
  // The parser's "--" would switch on a process-wide "ignore the rest" state
  // that outlives this call and breaks every later call in the process; the
  // flags after it are dropped here instead, which is what the parser would
  // have done with them.
  bool ignoreRest = false;
  for (std::size_t f = 0; f < flags.size(); ++f)
  {
    if (flags[f] == "--")
    {
      ignoreRest = true;
      break;
    }
    rewritten.push_back(flags[f]);
    // The value is copied together with its flag and skipped by the loop, so a value that is
    // itself "--" is not mistaken for the terminator.
    if (contains(tables.ValueFlags, flags[f]) && f + 1 < flags.size())
    {
      rewritten.push_back(flags[++f]);
    }
  }
  if (!ignoreRest)
  {
    // Gathered values follow all other flags, so a "--" found above drops them too, wherever they
    // were typed. The map yields the flags in alphabetical order, and the flag is repeated before
    // each value: "--f a --f b".
    for (const auto& entry : gathered)
    {
      for (const std::string& value : entry.second)
      {
        rewritten.push_back(entry.first);
        rewritten.push_back(value);
      }
    }
  }
  // Positionals are appended even after a "--", since only flags are dropped by it.
  rewritten.insert(rewritten.end(), positionals.begin(), positionals.end());
  return rewritten;
}

std::string ComposeMessage(const std::string& description, const std::string& contributor,
  const std::string& acknowledgements)
{
  // The authors and acknowledgements come when the description has them.
  std::string message = "Description: " + description;
  if (!contributor.empty())
  {
    message += "\nAuthor(s): " + contributor;
  }
  if (!acknowledgements.empty())
  {
    message += "\nAcknowledgements: " + acknowledgements;
  }
  return message;
}

// The two nested try blocks are needed because the parser's failure report itself ends by throwing
// an ExitException. Thrown from the inner handler, it is caught by the outer one and turned into a
// status. The help and version requests throw the same type directly, passing the inner handler
// by.
int ParseCommandLine(TCLAP::CmdLine& commandLine, int argc, char* argv[], const ArgumentTables& tables)
{
  // With handling left on, the parser would catch its own exceptions and end the process, which
  // would take a host application down with it.
  commandLine.setExceptionHandling(false);
  std::vector<std::string> arguments = RewriteArguments(argc, argv, tables);
  try
  {
    try
    {
      commandLine.parse(arguments);
    }
    catch (TCLAP::ArgException& error)
    {
      // The parser's own report: "PARSE ERROR:", the message and the brief
      // usage on standard error. It ends by asking for exit status 1.
      commandLine.getOutput()->failure(commandLine, error);
      // Reached only if the output object returns from failure() instead of throwing.
      return 1;
    }
  }
  catch (TCLAP::ExitException& exitRequest)
  {
    std::cout.flush();
    return exitRequest.getExitStatus();
  }
  return -1;
}

ModuleProcessInformation* ResolveProcessInformation(const std::string& addressText)
{
  if (addressText.empty())
  {
    return nullptr;
  }
  void* address = nullptr;
  // Text that does not read as a pointer, or reads as null, quietly selects standard output; the
  // notice below is for a non-null address that is not registered.
  if (std::sscanf(addressText.c_str(), "%p", &address) != 1 || !address)
  {
    return nullptr;
  }
  // The parsed number serves only as a lookup key and is not dereferenced here, so a stale or
  // mistyped address cannot be followed.
  ModuleProcessInformation* information = ModuleProcessInformationRegistry::Find(address);
  if (!information)
  {
    std::cerr << "Ignoring --processinformationaddress " << addressText
              << ": no progress block was registered at that address by the host running this tool;"
                 " progress goes to standard output."
              << std::endl;
  }
  return information;
}

int ReportUnsupportedComponentType(const std::string& message, itk::CommonEnums::IOComponent componentType)
{
  return ReportUnsupportedComponentType(message, componentType,
    "volumes of 8, 16, 32 and 64-bit integer, float and double voxels");
}

int ReportUnsupportedComponentType(const std::string& message, itk::CommonEnums::IOComponent componentType,
  const std::string& toolReads)
{
  std::cerr << message << ": " << componentType << " (this tool reads " << toolReads << ")" << std::endl;
  return 1;
}

// The cases must match those of DispatchScalarComponentType. A type missing here is refused by
// ProbeAndDispatchVolumeTool although a worker exists, and a type listed only here would end in
// the dispatcher's default report.
bool HasScalarWorker(itk::CommonEnums::IOComponent componentType)
{
  using Component = itk::CommonEnums::IOComponent;
  switch (componentType)
  {
    case Component::UCHAR:
    case Component::CHAR:
    case Component::USHORT:
    case Component::SHORT:
    case Component::UINT:
    case Component::INT:
    case Component::ULONG:
    case Component::LONG:
    case Component::ULONGLONG:
    case Component::LONGLONG:
    case Component::FLOAT:
    case Component::DOUBLE: return true;
    default: return false;
  }
}

int ReportUnknownComponentType(const std::string& text, itk::CommonEnums::IOComponent componentType, bool withTypeName)
{
  std::cout << text;
  if (withTypeName)
  {
    std::cout << componentType;
  }
  std::cout << std::endl;
  std::cerr << "The input volume holds voxels of " << componentType
            << "; this tool reads volumes of 8, 16, 32 and 64-bit integer, float and double voxels" << std::endl;
  return 1;
}

namespace
{
/// The checks of both probes; the image IO that read the header is kept.
std::string probeHeader(const std::string& fileName, itk::ImageIOBase::Pointer& io)
{
  struct stat status;
  // In-memory names are tested first because they are not paths: stat would fail on them and raise
  // the exception for an unreadable file.
  if (ModuleImageBlockRegistry::IsBlockName(fileName))
  {
    // A volume handed over in memory: only a name the application
    // registered for this run is read, by the image IO it registered.
    std::shared_ptr<ModuleImageBlock> block = ModuleImageBlockRegistry::Find(fileName);
    if (!block || !block->HasData())
    {
      return "names no volume handed over by the application (names beginning with \"tarnel:\" are made by the"
             " application for a tool it runs in its process, for that run only)";
    }
  }
  else if (stat(fileName.c_str(), &status) != 0)
  {
    itkGenericExceptionMacro("Cannot read " << fileName << ": " << std::strerror(errno));
  }
  else if (!S_ISREG(status.st_mode))
  {
    // This check must stay ahead of CreateImageIO, which may open the file to recognise its
    // format.
    return "not a regular file; only volume files are read";
  }
  io = itk::ImageIOFactory::CreateImageIO(fileName.c_str(), itk::ImageIOFactory::IOFileModeEnum::ReadMode);
  if (!io)
  {
    itkGenericExceptionMacro("Cannot read " << fileName << ": no registered image file format recognises it");
  }
  io->SetFileName(fileName);
  io->ReadImageInformation();
  // Extra axes are accepted as long as their size is 1: 256 x 256 x 100 x 1 passes, while 256 x
  // 256 x 100 x 2 is refused with all four sizes in the message.
  for (unsigned int axis = 3; axis < io->GetNumberOfDimensions(); ++axis)
  {
    if (io->GetDimensions(axis) > 1)
    {
      std::string sizes;
      for (unsigned int i = 0; i < io->GetNumberOfDimensions(); ++i)
      {
        sizes += (i ? " x " : "") + std::to_string(io->GetDimensions(i));
      }
      return "has " + std::to_string(io->GetNumberOfDimensions()) + " dimensions (" + sizes +
             "); this tool handles three-dimensional volumes only";
    }
  }
  return std::string();
}
} // namespace

// The component type is written only on acceptance; after a refusal the caller's variable keeps
// the value it had.
std::string ProbeInputVolume(const std::string& fileName, itk::CommonEnums::IOComponent& componentType)
{
  itk::ImageIOBase::Pointer io;
  const std::string refusal = probeHeader(fileName, io);
  if (!refusal.empty())
  {
    return refusal;
  }
  if (io->GetNumberOfComponents() != 1)
  {
    return "holds " + std::to_string(io->GetNumberOfComponents()) + " components per voxel (" +
           itk::ImageIOBase::GetPixelTypeAsString(io->GetPixelType()) + "); this tool handles scalar volumes only";
  }
  componentType = io->GetComponentType();
  return std::string();
}

// Both output parameters are left untouched when the input is refused, so they may be read only
// after an empty result.
std::string ProbeInputFile(const std::string& fileName, itk::CommonEnums::IOComponent& componentType,
  unsigned int& components)
{
  itk::ImageIOBase::Pointer io;
  const std::string refusal = probeHeader(fileName, io);
  if (!refusal.empty())
  {
    return refusal;
  }
  componentType = io->GetComponentType();
  components = io->GetNumberOfComponents();
  return std::string();
}

int ReportRefusedInput(const char* programName, const std::string& fileName, const std::string& reason)
{
  std::cerr << (programName ? programName : "") << ": " << fileName << ": " << reason << std::endl;
  return 1;
}

// Streams the whole exception object, which carries the location and description. The
// std::exception overload prints only what(), and the overload is chosen by the static type at the
// call, so callers must catch the toolkit type first.
int ReportException(const char* programName, const itk::ExceptionObject& exception)
{
  std::cerr << (programName ? programName : "") << ": exception caught !" << std::endl;
  std::cerr << exception << std::endl;
  return 1;
}

int ReportException(const char* programName, const std::exception& exception)
{
  std::cerr << (programName ? programName : "") << ": exception caught !" << std::endl;
  std::cerr << exception.what() << std::endl;
  return 1;
}

std::vector<int> ToIntegerVector(const std::string& text)
{
  std::vector<std::string> pieces;
  splitString(text, ",", pieces);
  std::vector<int> values;
  for (const std::string& piece : pieces)
  {
    // atoi stops at the first character that does not fit and reports no error: "7,2.9,x" gives 7,
    // 2 and 0.
    values.push_back(std::atoi(piece.c_str()));
  }
  return values;
}

std::vector<float> ToFloatVector(const std::string& text)
{
  std::vector<std::string> pieces;
  splitString(text, ",", pieces);
  std::vector<float> values;
  for (const std::string& piece : pieces)
  {
    // atof yields a double, so each value is rounded to the nearest float here; text that is not a
    // number becomes 0.
    values.push_back(static_cast<float>(std::atof(piece.c_str())));
  }
  return values;
}

std::vector<double> ToDoubleVector(const std::string& text)
{
  std::vector<std::string> pieces;
  splitString(text, ",", pieces);
  std::vector<double> values;
  for (const std::string& piece : pieces)
  {
    values.push_back(std::atof(piece.c_str()));
  }
  return values;
}

std::vector<std::string> ToStringVector(const std::string& text)
{
  std::vector<std::string> pieces;
  splitString(text, ",", pieces);
  return pieces;
}

std::vector<std::string> ToFileNames(const std::vector<std::string>& values)
{
  std::vector<std::string> names;
  for (const std::string& value : values)
  {
    // The same list is passed for each value, so collecting the names of all of them depends on
    // splitFilenames appending to it.
    splitFilenames(value, names);
  }
  return names;
}

namespace
{
// The splitter is a parameter so that point lists and file lists share one output format.
// Occurrences are numbered from 0: a second occurrence "1,2" of a parameter called seed prints
// "seed[1]: 1 2 " with the trailing blank.
void echoOccurrences(std::ostream& stream, const std::string& name, const std::vector<std::string>& occurrences,
  void (*split)(const std::string&, std::vector<std::string>&))
{
  for (std::size_t i = 0; i < occurrences.size(); ++i)
  {
    // A new list for each occurrence keeps the pieces of earlier ones off its line.
    std::vector<std::string> pieces;
    split(occurrences[i], pieces);
    stream << name << "[" << i << "]: ";
    for (const std::string& piece : pieces)
    {
      stream << piece << " ";
    }
    stream << std::endl;
  }
}

// Fixes the separator so that splitString fits the two-argument function pointer echoOccurrences
// takes.
void splitAtCommas(const std::string& text, std::vector<std::string>& pieces)
{
  splitString(text, ",", pieces);
}
} // namespace

void EchoListOccurrences(std::ostream& stream, const std::string& name, const std::vector<std::string>& occurrences)
{
  echoOccurrences(stream, name, occurrences, &splitAtCommas);
}

void EchoFileOccurrences(std::ostream& stream, const std::string& name, const std::vector<std::string>& occurrences)
{
  echoOccurrences(stream, name, occurrences, &splitFilenames);
}

} // namespace tarnel_cli
