// The program form of a command-line tool: the tool library's entry point
// called from main(), with the image and transform file formats registered
// (ITKFactoryRegistrar). It answers "--xml" like the library, so the
// application can run the tool as a separate process.

#include "itkFactoryRegistrar.h"

extern "C" int ModuleEntryPoint(int argc, char* argv[]);

int main(int argc, char* argv[])
{
  tarnel_itk::itkFactoryRegistrar();
  return ModuleEntryPoint(argc, argv);
}
