#ifndef tarnelLibraryLoader_h
#define tarnelLibraryLoader_h

#include "TarnelLibraryLoaderExport.h"

#include <string>

/// Opening a shared library on first use: the image formats, the scene
/// library's format modules, the tools run in the process, the widgets on
/// Qt WebEngine and the DICOM export dialog all live in libraries that a
/// process opens only when it first needs them. Each is opened once per
/// process and never closed (the objects it makes, such as the image
/// toolkit's factories, outlive any caller), with its symbols bound at once
/// and kept to itself, so that a library that cannot be bound fails when it
/// is opened, with the loader's reason, not later. Plain C++ and POSIX.
namespace tarnel
{
/// The folder (links resolved) of the shared library or program whose code
/// holds \a address, where a library's modules lie beside it; empty when
/// the address belongs to no loaded file.
TARNELLIBRARYLOADER_EXPORT std::string FolderOfCodeAt(const void* address);

/// The library at \a path, opened the first time it is asked for; the same
/// handle for every later call. Null, with the reason in \a error, when it
/// cannot be opened (asked again, it is tried again).
TARNELLIBRARYLOADER_EXPORT void* OpenLibrary(const std::string& path, std::string* error = nullptr);

/// The address of \a symbol in the library \a handle (from OpenLibrary of
/// \a path); null, with the reason in \a error, when it has none.
TARNELLIBRARYLOADER_EXPORT void* LibrarySymbol(void* handle, const std::string& path, const char* symbol,
  std::string* error = nullptr);

/// The object that the function \a entry of the library at \a path makes,
/// made once per process (the library's entry point takes no argument and
/// returns its object); null, with the reason in \a error, when the library
/// cannot be opened, has no such function or made no object.
TARNELLIBRARYLOADER_EXPORT void* LibraryEntry(const std::string& path, const char* entry, std::string* error = nullptr);

/// Whether the library at \a path is loaded in this process (by anyone),
/// without loading it.
TARNELLIBRARYLOADER_EXPORT bool IsLibraryLoaded(const std::string& path);
} // namespace tarnel

#endif
