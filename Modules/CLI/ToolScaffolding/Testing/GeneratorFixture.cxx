// A tool that only parses and echoes its arguments, built from an XML
// description that uses every parameter kind of the generator.
#include "GeneratorFixtureCLP.h"

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;
  std::cout << "progress block: " << (CLPProcessInformation ? "yes" : "no") << std::endl;
  return 0;
}
