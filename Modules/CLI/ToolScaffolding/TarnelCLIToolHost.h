#ifndef TarnelCLIToolHost_h
#define TarnelCLIToolHost_h

#include <string>
#include <vector>

struct ModuleProcessInformation;

/// Loads a command-line tool library into this process and calls its entry
/// point with an argument vector, the way the application runs a tool
/// in-process. The image toolkit's file formats are registered by linking
/// ITKFactoryRegistrar.
class TarnelCLIToolHost
{
public:
  TarnelCLIToolHost();
  ~TarnelCLIToolHost();
  TarnelCLIToolHost(const TarnelCLIToolHost&) = delete;
  TarnelCLIToolHost& operator=(const TarnelCLIToolHost&) = delete;

  /// Loads the library and resolves ModuleEntryPoint. False on failure, with
  /// the reason in GetErrorMessage().
  bool Load(const std::string& libraryPath);
  bool IsLoaded() const { return this->EntryPoint != nullptr; }
  const std::string& GetErrorMessage() const { return this->ErrorMessage; }

  /// Resolves an exported symbol of the loaded library, or null.
  void* Symbol(const char* name) const;

  /// Calls the entry point with the program name followed by the arguments.
  /// With a progress block, the block is registered for the call and its
  /// address is appended with "--processinformationaddress". With capture on,
  /// standard output and standard error of the call are collected.
  int Run(const std::vector<std::string>& arguments, ModuleProcessInformation* information = nullptr);

  void SetCaptureOutput(bool capture) { this->CaptureOutput = capture; }
  const std::string& GetStandardOutput() const { return this->StandardOutput; }
  const std::string& GetStandardError() const { return this->StandardError; }

private:
  using EntryPointFunction = int (*)(int, char**);
  void* Handle = nullptr;
  EntryPointFunction EntryPoint = nullptr;
  bool CaptureOutput = false;
  std::string ProgramName;
  std::string ErrorMessage;
  std::string StandardOutput;
  std::string StandardError;
};

#endif
