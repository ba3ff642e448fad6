// Runs one command-line tool library in this process:
//
//   TarnelCLIHost [--progress] <path to lib<Name>Lib.so> [tool arguments...]
//
// With --progress the tool reports into a progress block of this program,
// whose updates are printed on standard error; otherwise the tool prints its
// progress tags on standard output. The exit status is the tool's result.

#include "ModuleProcessInformation.h"
#include "TarnelCLIToolHost.h"

#include <cstring>
#include <iostream>

namespace
{
void printProgress(void* clientData)
{
  const ModuleProcessInformation* information = static_cast<const ModuleProcessInformation*>(clientData);
  std::cerr << "progress " << information->Progress << " " << information->ProgressMessage << std::endl;
}
} // namespace

int main(int argc, char* argv[])
{
  int first = 1;
  bool progress = false;
  if (argc > first && std::strcmp(argv[first], "--progress") == 0)
  {
    progress = true;
    ++first;
  }
  if (argc <= first)
  {
    std::cerr << "Usage: " << argv[0] << " [--progress] <tool library> [tool arguments...]" << std::endl;
    return 1;
  }
  TarnelCLIToolHost host;
  if (!host.Load(argv[first]))
  {
    std::cerr << host.GetErrorMessage() << std::endl;
    return 1;
  }
  std::vector<std::string> arguments(argv + first + 1, argv + argc);
  if (!progress)
  {
    return host.Run(arguments);
  }
  ModuleProcessInformation information;
  information.Initialize();
  information.SetProgressCallback(printProgress, &information);
  return host.Run(arguments, &information);
}
