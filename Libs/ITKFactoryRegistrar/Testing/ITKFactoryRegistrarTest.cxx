// Loads a tool library into a process that has not loaded the registrar:
// the tool finds no reader. Then has the registrar loaded on first use, as
// the application does: asking loads nothing, the first use loads it; the
// factories of the registration order below are registered in that order,
// but for the three image IOs that the toolkit at hand does not have, and the
// tool reads the file.

#include "itkFactoryRegistrarOnFirstUse.h"

#include <itkObjectFactoryBase.h>

#include <dlfcn.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace
{
int failures = 0;

void check(bool condition, const std::string& what)
{
  if (!condition)
  {
    std::cerr << "FAIL: " << what << std::endl;
    ++failures;
  }
}

std::vector<std::string> factoryNames()
{
  std::vector<std::string> names;
  for (itk::ObjectFactoryBase* factory : itk::ObjectFactoryBase::GetRegisteredFactories())
  {
    names.push_back(factory->GetNameOfClass());
  }
  return names;
}
} // namespace

int main()
{
  using EntryPoint = int (*)(int, char**);
  void* tool = dlopen(CAST_TOOL, RTLD_NOW | RTLD_LOCAL);
  check(tool != nullptr, "the cast tool loads");
  if (!tool)
    return 1;
  auto entryPoint = reinterpret_cast<EntryPoint>(dlsym(tool, "ModuleEntryPoint"));
  check(entryPoint != nullptr, "the cast tool exports ModuleEntryPoint");
  check(factoryNames().empty(), "no IO factory before the registrar is loaded");
  std::string error = "unset";
  check(tarnel_itk::loadFactoryRegistrarIfAsked(&error) && error.empty(),
    "a process that did not ask for the registrar on first use has nothing to load");
  check(dlopen(REGISTRAR, RTLD_NOW | RTLD_NOLOAD) == nullptr && factoryNames().empty(),
    "and the registrar is not loaded");

  const std::string input = NRRD_INPUT;
  const std::string output = std::string(OUTPUT_FOLDER) + "/registrar-out.nrrd";
  std::remove(output.c_str());
  std::vector<std::string> words = { "CastScalarVolume", input, output };
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(&word[0]);
  std::cout << "Expected: the tool reports that it cannot read the file." << std::endl;
  check(entryPoint(3, argv.data()) == 1, "without the registrar the tool cannot read NRRD");

  tarnel_itk::loadFactoryRegistrarOnFirstUse();
  check(dlopen(REGISTRAR, RTLD_NOW | RTLD_NOLOAD) == nullptr && factoryNames().empty(),
    "asking for the registrar on first use loads nothing yet");
  error = "unset";
  check(tarnel_itk::loadFactoryRegistrarIfAsked(&error) && error.empty(), "the first use loads the registrar");
  void* registrar = dlopen(REGISTRAR, RTLD_NOW | RTLD_NOLOAD);
  check(registrar != nullptr, "the registrar beside the loader is loaded");
  if (!registrar)
    return 1;
  // The registration order. The image toolkit consults factories in this
  // order, so it decides which IO reads a file that several accept (DCMTK
  // before GDCM for DICOM files).
  const std::vector<std::string> order = { "BMPImageIOFactory", "BioRadImageIOFactory", "DCMTKImageIOFactory",
    "GDCMImageIOFactory", "GiplImageIOFactory", "JPEGImageIOFactory", "LSMImageIOFactory", "MGHImageIOFactory",
    "MINCImageIOFactory", "MRCImageIOFactory", "MetaImageIOFactory", "NiftiImageIOFactory", "NrrdImageIOFactory",
    "PNGImageIOFactory", "ScancoImageIOFactory", "StimulateImageIOFactory", "TIFFImageIOFactory", "VTKImageIOFactory",
    "HDF5TransformIOFactory", "MatlabTransformIOFactory", "TxtTransformIOFactory" };
  // The known exceptions: IO modules the toolkit 5.2 of the platform lacks
  // (MGH files are read by a reader of ours, Libs/MGHImageIO). Should the
  // toolkit gain one, this fails until the registrar registers it.
  const std::vector<std::pair<std::string, bool>> missing = { { "DCMTKImageIOFactory", TOOLKIT_HAS_DCMTK_IO },
    { "ScancoImageIOFactory", TOOLKIT_HAS_SCANCO_IO } };
  std::vector<std::string> expected;
  for (const std::string& name : order)
  {
    bool known = false;
    for (const auto& exception : missing)
    {
      if (exception.first == name)
      {
        known = true;
        check(!exception.second, "the toolkit has " + name + " now: the registrar must register it");
      }
    }
    if (!known)
      expected.push_back(name);
  }
  check(order.size() == 21 && expected.size() == 19, "21 factories in the order, 2 of them missing");
  check(factoryNames() == expected, "the factories are registered in their order");
  auto function = reinterpret_cast<void (*)()>(dlsym(registrar, "_ZN10tarnel_itk19itkFactoryRegistrarEv"));
  check(function != nullptr, "tarnel_itk::itkFactoryRegistrar is exported");
  if (function)
    function();
  check(factoryNames() == expected, "calling the function changes nothing");
  check(tarnel_itk::loadFactoryRegistrarIfAsked() && factoryNames() == expected,
    "a later use loads and registers nothing more");
  check(entryPoint(3, argv.data()) == 0, "with the registrar the tool reads NRRD");
  std::FILE* written = std::fopen(output.c_str(), "rb");
  check(written != nullptr, "the output was written");
  if (written)
    std::fclose(written);
  return failures == 0 ? 0 : 1;
}
