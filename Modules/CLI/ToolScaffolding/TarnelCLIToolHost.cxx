/*
 * Runs a tool library's entry point inside this process and can collect what it prints. Load must
 * succeed before Run, which builds an argument vector, calls the entry point and returns its
 * status. Capture works on file descriptors, so it also catches output that bypasses the C++
 * streams, and it affects the whole process while the call lasts.
 */
#include "TarnelCLIToolHost.h"

#include "ModuleProcessInformation.h"
#include "ModuleProcessInformationRegistry.h"
#include "itkFactoryRegistrar.h"

#include <tarnelLibraryLoader.h>

#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace
{
/// Sends one standard stream into a temporary file until Finish.
class StreamCapture
{
public:
  explicit StreamCapture(int descriptor)
    : Descriptor(descriptor)
  {
    // Without a temporary file the stream is left alone and Finish returns an empty text.
    this->File = std::tmpfile();
    if (this->File)
    {
      this->Saved = dup(descriptor);
      dup2(fileno(this->File), descriptor);
    }
  }

  std::string Finish()
  {
    std::string text;
    if (!this->File)
    {
      return text;
    }
    // The descriptor is restored before reading, so later output goes to its old place. The file
    // shares its position with the redirected descriptor and stands at the end, hence the rewind.
    dup2(this->Saved, this->Descriptor);
    close(this->Saved);
    std::rewind(this->File);
    char buffer[4096];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof(buffer), this->File)) > 0)
    {
      text.append(buffer, count);
    }
    std::fclose(this->File);
    this->File = nullptr;
    return text;
  }

private:
  int Descriptor;
  int Saved = -1;
  std::FILE* File = nullptr;
};

// Text still buffered when a descriptor is switched would land on the wrong side, so Run flushes
// before capture starts and again before it ends.
void flushStreams()
{
  std::cout.flush();
  std::cerr.flush();
  std::fflush(stdout);
  std::fflush(stderr);
}
} // namespace

TarnelCLIToolHost::TarnelCLIToolHost()
{
  tarnel_itk::itkFactoryRegistrar();
}

TarnelCLIToolHost::~TarnelCLIToolHost()
{
  // The library stays loaded: the toolkit keeps objects of a tool's types
  // (factories, observers) that must not outlive their code.
}

bool TarnelCLIToolHost::Load(const std::string& libraryPath)
{
  this->ErrorMessage.clear();
  std::string error;
  this->Handle = tarnel::OpenLibrary(libraryPath, &error);
  if (!this->Handle)
  {
    this->ErrorMessage = "TarnelCLIToolHost::Load: " + error;
    return false;
  }
  this->EntryPoint =
    reinterpret_cast<EntryPointFunction>(tarnel::LibrarySymbol(this->Handle, libraryPath, "ModuleEntryPoint"));
  if (!this->EntryPoint)
  {
    this->ErrorMessage = "TarnelCLIToolHost::Load: " + libraryPath + " exports no ModuleEntryPoint";
    return false;
  }
  if (this->ProgramName.empty())
  {
    const std::string::size_type slash = libraryPath.find_last_of('/');
    this->ProgramName = slash == std::string::npos ? libraryPath : libraryPath.substr(slash + 1);
  }
  return true;
}

void* TarnelCLIToolHost::Symbol(const char* name) const
{
  return this->Handle ? tarnel::LibrarySymbol(this->Handle, std::string(), name) : nullptr;
}

int TarnelCLIToolHost::Run(const std::vector<std::string>& arguments, ModuleProcessInformation* information)
{
  this->StandardOutput.clear();
  this->StandardError.clear();
  if (!this->EntryPoint)
  {
    this->ErrorMessage = "TarnelCLIToolHost::Run: no tool library is loaded";
    return 1;
  }
  std::vector<std::string> words;
  words.push_back(this->ProgramName);
  words.insert(words.end(), arguments.begin(), arguments.end());
  if (information)
  {
    // The block's address travels to the tool as text, and registration comes before the call so
    // that the block is known while the tool runs.
    char address[64];
    std::snprintf(address, sizeof(address), "%p", static_cast<void*>(information));
    words.push_back("--processinformationaddress");
    words.push_back(address);
    ModuleProcessInformationRegistry::Register(information);
  }
  std::vector<char*> argv;
  for (std::string& word : words)
  {
    // These pointers reach into words, which must not change until the call returns. Two arguments
    // and a progress block give a count of 1 + 2 + 2 = 5, with the closing null not counted.
    argv.push_back(&word[0]);
  }
  argv.push_back(nullptr);

  int status = 1;
  if (this->CaptureOutput)
  {
    flushStreams();
    StreamCapture out(STDOUT_FILENO);
    StreamCapture err(STDERR_FILENO);
    status = this->EntryPoint(static_cast<int>(words.size()), argv.data());
    flushStreams();
    this->StandardError = err.Finish();
    this->StandardOutput = out.Finish();
  }
  else
  {
    status = this->EntryPoint(static_cast<int>(words.size()), argv.data());
    flushStreams();
  }
  if (information)
  {
    ModuleProcessInformationRegistry::Unregister(information);
  }
  return status;
}
