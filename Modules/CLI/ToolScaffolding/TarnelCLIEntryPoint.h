#ifndef TarnelCLIEntryPoint_h
#define TarnelCLIEntryPoint_h

// What the generated argument code of every command-line tool calls: the
// first-argument switches, the argument pre-pass, the parse with the
// parser's own exit calls turned into returned statuses, the echo helpers
// and the progress-block address check.

#include <itkCommonEnums.h>
#include <itkMacro.h>
#include <tclap/CmdLine.h>

#include "itkPluginUtilities.h"

#include <iostream>
#include <map>
#include <string>
#include <vector>

#define TARNEL_CLI_EXPORT __attribute__((visibility("default")))

struct ModuleProcessInformation;

namespace tarnel_cli
{

/// The tables the generated code fills before the pre-pass.
struct ArgumentTables
{
  /// Flags that take a value, with their dashes, in parameter order.
  std::vector<std::string> ValueFlags;
  std::map<std::string, std::string> ShortAliases;
  std::map<std::string, std::string> DeprecatedShortAliases;
  std::map<std::string, std::string> LongAliases;
  std::map<std::string, std::string> DeprecatedLongAliases;
  /// Flags of the parameters that may be given several times.
  std::vector<std::string> MultipleFlags;
};

/// Answers "--logo" and "--xml" given as the first argument. Returns 0 when
/// it answered and -1 when the call goes on. A tool without a logo passes a
/// null logoImage: "--logo" is then an option like any other.
int AnswerFirstArgument(int argc, char* argv[], const char* xml, int logoWidth, int logoHeight, int logoPixelSize,
  unsigned long logoLength, const char* logoImage);

/// The command line after the pre-pass: program name, flags in first-seen
/// order with their values, the gathered values of multiple flags, then the
/// positional arguments.
std::vector<std::string> RewriteArguments(int argc, char* argv[], const ArgumentTables& tables);

/// "Description: ...\nAuthor(s): ...\nAcknowledgements: ..."
std::string ComposeMessage(const std::string& description, const std::string& contributor,
  const std::string& acknowledgements);

/// Runs the pre-pass and the parse on a command line whose exception
/// handling is off. Returns -1 when the arguments parsed; otherwise the
/// status the call ends with: 0 after the help or version text, 1 after a
/// parse error (reported on standard error in the parser's own form). The
/// process is never ended here.
int ParseCommandLine(TCLAP::CmdLine& commandLine, int argc, char* argv[], const ArgumentTables& tables);

/// The progress block named by "--processinformationaddress", or null for
/// tag output on standard output. An address is honoured only when the host
/// that runs the tool in this process registered that block; any other
/// non-null address is refused with a notice on standard error.
ModuleProcessInformation* ResolveProcessInformation(const std::string& addressText);

/// Splits a comma-separated vector text and converts each piece with atoi.
std::vector<int> ToIntegerVector(const std::string& text);
/// Splits a comma-separated vector text and converts each piece with atof.
std::vector<float> ToFloatVector(const std::string& text);
std::vector<double> ToDoubleVector(const std::string& text);
std::vector<std::string> ToStringVector(const std::string& text);
/// Splits every value given for a multiple file parameter into file names.
std::vector<std::string> ToFileNames(const std::vector<std::string>& values);

/// Reports an input whose voxel component type the tool has no worker for,
/// on standard error: the message, the toolkit's name of the type and the
/// list of types the tool handles. Returns 1, the status of the failed run.
int ReportUnsupportedComponentType(const std::string& message, itk::CommonEnums::IOComponent componentType);
/// The same for a tool that reads other voxels than the scalar tools:
/// \a toolReads names them ("single and double precision tensors").
int ReportUnsupportedComponentType(const std::string& message, itk::CommonEnums::IOComponent componentType,
  const std::string& toolReads);

/// Whether DispatchScalarComponentType has a worker for the component type.
bool HasScalarWorker(itk::CommonEnums::IOComponent componentType);

/// The report of the simple volume tools on an input whose component type
/// they have no worker for: the tool's text, followed by the toolkit's name
/// of the type when withTypeName is set, and a line end on standard output;
/// the types the tool reads are named on standard error. Returns 1: nothing
/// was written, so the run failed (0 would tell the caller an output is
/// there to be read).
int ReportUnknownComponentType(const std::string& text, itk::CommonEnums::IOComponent componentType,
  bool withTypeName = false);

/// Reports a toolkit exception that reached a tool's entry point: the
/// program name and ": exception caught !" then the exception. Returns 1.
int ReportException(const char* programName, const itk::ExceptionObject& exception);
int ReportException(const char* programName, const std::exception& exception);

static_assert(sizeof(long) == 8 && sizeof(long long) == 8, "64-bit long expected");

/// Calls worker(T()) for the voxel component type of a scalar volume, one of
/// the ten types every tool handles (8 to 64-bit integers, float, double),
/// and returns its result; 64-bit long long volumes go to the long worker.
/// Any other type (unknown, long double) is reported with the message and
/// gives 1.
template <typename Worker>
int DispatchScalarComponentType(itk::CommonEnums::IOComponent componentType, Worker&& worker,
  const std::string& unsupportedMessage = "unknown component type")
{
  using Component = itk::CommonEnums::IOComponent;
  switch (componentType)
  {
    case Component::UCHAR: return worker(static_cast<unsigned char>(0));
    case Component::CHAR: return worker(static_cast<char>(0));
    case Component::USHORT: return worker(static_cast<unsigned short>(0));
    case Component::SHORT: return worker(static_cast<short>(0));
    case Component::UINT: return worker(static_cast<unsigned int>(0));
    case Component::INT: return worker(static_cast<int>(0));
    case Component::ULONG: return worker(static_cast<unsigned long>(0));
    case Component::LONG: return worker(static_cast<long>(0));
    // The toolkit reports the 64-bit integers of NRRD and MetaImage files as
    // long long; on this platform they are the same width as long.
    case Component::ULONGLONG: return worker(static_cast<unsigned long>(0));
    case Component::LONGLONG: return worker(static_cast<long>(0));
    case Component::FLOAT: return worker(static_cast<float>(0));
    case Component::DOUBLE: return worker(static_cast<double>(0));
    default: return ReportUnsupportedComponentType(unsupportedMessage, componentType);
  }
}

/// Reads the header of an input volume file and gives its voxel component
/// type. Returns an empty text for what the tools handle, a scalar volume of
/// up to three dimensions in a regular file, and otherwise the reason it is
/// refused: several components per voxel (RGB, vectors, tensors), a fourth
/// dimension of more than one volume, or a file that is not a regular file
/// (a FIFO would block the reader). A name of a volume handed over in memory
/// (ModuleImageBlockRegistry) is read only when the application registered
/// it, and refused otherwise. Throws the toolkit's exception when the file
/// does not exist or no registered image IO reads it.
std::string ProbeInputVolume(const std::string& fileName, itk::CommonEnums::IOComponent& componentType);

/// The same probe for tools that read volumes of several components per
/// voxel (vectors, diffusion-weighted volumes, tensors): refuses what
/// ProbeInputVolume refuses except several components, and gives the
/// number of components per voxel.
std::string ProbeInputFile(const std::string& fileName, itk::CommonEnums::IOComponent& componentType,
  unsigned int& components);

/// Reports an input volume a tool refuses: the program name, the file and
/// the reason on standard error. Returns 1.
int ReportRefusedInput(const char* programName, const std::string& fileName, const std::string& reason);

/// The start of a tool's run: probes every input volume (headers only, in
/// order), refuses an input the tools do not handle with a message and 1
/// before anything is read or written, and returns dispatch(componentTypes)
/// with the component types of the inputs in their order. An exception from
/// the probe or from dispatch is reported as ReportException does (1).
template <typename Dispatch>
int ProbeAndRun(const char* programName, const std::vector<std::string>& inputVolumes, Dispatch&& dispatch)
{
  try
  {
    std::vector<itk::CommonEnums::IOComponent> componentTypes;
    for (const std::string& fileName : inputVolumes)
    {
      itk::CommonEnums::IOComponent componentType = itk::CommonEnums::IOComponent::UNKNOWNCOMPONENTTYPE;
      const std::string refusal = ProbeInputVolume(fileName, componentType);
      if (!refusal.empty())
      {
        return ReportRefusedInput(programName, fileName, refusal);
      }
      componentTypes.push_back(componentType);
    }
    return dispatch(componentTypes);
  }
  catch (itk::ExceptionObject& exception)
  {
    return ReportException(programName, exception);
  }
  catch (std::exception& exception)
  {
    // No exception leaves a tool: inside the application it would cross
    // into the caller's code (an allocation that fails, for instance).
    return ReportException(programName, exception);
  }
}

/// The usual end of a tool's entry point: probes the input volumes as
/// ProbeAndRun does and calls worker(T()) for the component type of the
/// first, as DispatchScalarComponentType does.
template <typename Worker>
int ProbeAndDispatch(const char* programName, const std::vector<std::string>& inputVolumes, Worker&& worker,
  const std::string& unsupportedMessage = "unknown component type")
{
  return ProbeAndRun(programName, inputVolumes, [&](const std::vector<itk::CommonEnums::IOComponent>& componentTypes) {
    return DispatchScalarComponentType(componentTypes.front(), worker, unsupportedMessage);
  });
}

/// The start of the simple volume tools: probes the input volumes as
/// ProbeAndRun does and calls worker(T()) for the component type of the
/// first, as DispatchScalarComponentType does; a first volume of any other
/// component type is reported by ReportUnknownComponentType with the tool's
/// text.
template <typename Worker>
int ProbeAndDispatchVolumeTool(const char* programName, const std::vector<std::string>& inputVolumes, Worker&& worker,
  const std::string& unknownText, bool withTypeName = false)
{
  return ProbeAndRun(programName, inputVolumes, [&](const std::vector<itk::CommonEnums::IOComponent>& componentTypes) {
    if (!HasScalarWorker(componentTypes.front()))
    {
      return ReportUnknownComponentType(unknownText, componentTypes.front(), withTypeName);
    }
    return DispatchScalarComponentType(componentTypes.front(), worker);
  });
}

template <typename Worker>
int ProbeAndDispatch(const char* programName, const std::string& inputVolume, Worker&& worker,
  const std::string& unsupportedMessage = "unknown component type")
{
  return ProbeAndDispatch(programName, std::vector<std::string>{ inputVolume }, worker, unsupportedMessage);
}

/// Writes every element followed by ", ", the last one included.
template <typename T>
void EchoVector(std::ostream& stream, const std::vector<T>& values)
{
  for (const T& value : values)
  {
    stream << value << ", ";
  }
}

template <typename T>
void EchoVectorList(std::ostream& stream, const std::vector<std::vector<T>>& lists)
{
  for (const std::vector<T>& values : lists)
  {
    for (std::size_t i = 0; i < values.size(); ++i)
    {
      stream << values[i] << (i + 1 < values.size() ? "," : "");
    }
    stream << ", ";
  }
}

/// The echo of a multiple point or region parameter: one line per
/// occurrence, "name[i]: " and every comma-separated piece of its text
/// followed by a blank.
void EchoListOccurrences(std::ostream& stream, const std::string& name, const std::vector<std::string>& occurrences);
/// The same for a multiple file parameter, each occurrence split into its
/// file names.
void EchoFileOccurrences(std::ostream& stream, const std::string& name, const std::vector<std::string>& occurrences);

} // namespace tarnel_cli

#endif
