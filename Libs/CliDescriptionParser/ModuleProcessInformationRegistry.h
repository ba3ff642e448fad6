#ifndef ModuleProcessInformationRegistry_h
#define ModuleProcessInformationRegistry_h

#include "CliDescriptionParserExport.h"

struct ModuleProcessInformation;

/// The progress blocks that an in-process host has handed out.
///
/// A tool writes progress through the address given with
/// "--processinformationaddress" only when the host that calls it in the same
/// process registered that block first, so a command line typed in a shell
/// can never make a tool write to an arbitrary address. Thread-safe.
class CLIDESCRIPTIONPARSER_EXPORT ModuleProcessInformationRegistry
{
public:
  /// Registers a live block; the caller keeps it alive until Unregister.
  static void Register(ModuleProcessInformation* information);
  static void Unregister(ModuleProcessInformation* information);
  /// True when the address is that of a registered block.
  static bool IsRegistered(const void* address);
  /// The registered block at the given address, or null.
  static ModuleProcessInformation* Find(const void* address);
};

#endif
