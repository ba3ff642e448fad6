#ifndef ModuleProcessInformation_h
#define ModuleProcessInformation_h

#include "CliDescriptionParserExport.h"

#include <cstddef>

/// The progress block a command-line tool run inside the application writes
/// into. The application owns it, passes its address to the tool with
/// "--processinformationaddress" and reads it while the tool runs.
///
/// The field order and layout are shared by the application and every tool
/// library: never reorder or insert fields.
struct CLIDESCRIPTIONPARSER_EXPORT ModuleProcessInformation
{
  /// Nonzero asks the running tool to abort.
  unsigned char Abort;
  /// Overall progress, 0 to 1.
  float Progress;
  /// Progress of the current stage, 0 to 1.
  float StageProgress;
  /// Name of the current step. The tool writes at most 1023 characters; the
  /// last byte stays zero.
  char ProgressMessage[1024];
  /// Called by the tool after each update when it and the client data are set.
  void (*ProgressCallbackFunction)(void*);
  void* ProgressCallbackClientData;
  /// Seconds measured by the current step.
  double ElapsedTime;

  /// Zeroes every field.
  void Initialize();
  void SetProgressCallback(void (*function)(void*), void* clientData);
};

static_assert(offsetof(ModuleProcessInformation, Abort) == 0, "layout");
static_assert(sizeof(((ModuleProcessInformation*)nullptr)->Abort) == 1, "layout");
static_assert(offsetof(ModuleProcessInformation, Progress) == 4, "layout");
static_assert(offsetof(ModuleProcessInformation, StageProgress) == 8, "layout");
static_assert(offsetof(ModuleProcessInformation, ProgressMessage) == 12, "layout");
static_assert(offsetof(ModuleProcessInformation, ProgressCallbackFunction) == 1040, "layout");
static_assert(offsetof(ModuleProcessInformation, ProgressCallbackClientData) == 1048, "layout");
static_assert(offsetof(ModuleProcessInformation, ElapsedTime) == 1056, "layout");
static_assert(sizeof(ModuleProcessInformation) == 1064, "layout");

#endif
