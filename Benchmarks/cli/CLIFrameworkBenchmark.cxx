// Runs a command-line tool library on a volume held in a scene, either
// through the command-line module framework (the parameter set run by the
// command-line logic in this process: the volumes are handed to the tool in
// memory, or with "framework-files" written for it and read back, the
// tool's entry point is called with a registered progress block, the output
// becomes an output volume of the scene) or by calling the library's entry
// point directly on files written beforehand, as a program that has its
// data on disk does.
//
//   CLIFrameworkBenchmark --mode framework|framework-files|direct --tool <lib<Name>Lib.so>
//     --type u8|i16|f32 [--size 256] [--runs 5] [--folder <dir>]
//
// Prints the time of each run and "median <seconds>".

#include "itkFactoryRegistrar.h"

#include <ModuleDescription.h>
#include <ModuleDescriptionParser.h>
#include <vtkKSDLCommandLineModuleNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>
#include <vtkTarnelCLIModuleLogic.h>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <iostream>
#include <string>
#include <vector>

namespace
{
// Must match the signature of the tool's exported entry point: dlsym returns a bare address, so
// the compiler cannot check a call made through this type.
typedef int (*EntryPoint)(int, char**);

// Any type other than VTK_UNSIGNED_CHAR and VTK_SHORT is filled as float. The seed only shifts a
// repeating pattern, so the content is the same on every start of the program.
vtkSmartPointer<vtkKSDLScalarVolumeNode> makeVolume(vtkKSDLScene* scene, int size, int type, int seed)
{
  vtkNew<vtkImageData> image;
  image->SetDimensions(size, size, size);
  image->SetSpacing(1.0, 1.0, 1.0);
  image->AllocateScalars(type, 1);
  const vtkIdType count = image->GetNumberOfPoints();
  if (type == VTK_UNSIGNED_CHAR)
  {
    unsigned char* p = static_cast<unsigned char*>(image->GetScalarPointer());
    // Values cycle through 0..250. With seed 17, voxel 0 holds 17 and voxel 36 holds (252 + 17) %
    // 251 = 18.
    for (vtkIdType i = 0; i < count; ++i)
      p[i] = static_cast<unsigned char>((i * 7 + seed) % 251);
  }
  else if (type == VTK_SHORT)
  {
    short* p = static_cast<short*>(image->GetScalarPointer());
    // The remainder is 0..4000, so the values lie in -1000..3000: voxel 308 with seed 0 has 4004 %
    // 4001 = 3 and holds -997.
    for (vtkIdType i = 0; i < count; ++i)
      p[i] = static_cast<short>((i * 13 + seed) % 4001 - 1000);
  }
  else
  {
    float* p = static_cast<float*>(image->GetScalarPointer());
    // The same remainder in quarter steps from 0 to 1000, which a float holds exactly.
    for (vtkIdType i = 0; i < count; ++i)
      p[i] = static_cast<float>((i * 13 + seed) % 4001) * 0.25f;
  }
  vtkSmartPointer<vtkKSDLScalarVolumeNode> node = vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
  node->SetAndObserveImageData(image);
  scene->AddNode(node);
  return node;
}

// A nonzero result of WriteData counts as success. Compression is off, so the direct runs spend no
// time inflating their input.
bool writeVolume(vtkKSDLScalarVolumeNode* node, const std::string& file)
{
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  storage->SetFileName(file.c_str());
  storage->SetUseCompression(0);
  return storage->WriteData(node) != 0;
}

// The steady clock never goes back, so a change of the system time during a run cannot distort the
// result.
double seconds(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main(int argc, char* argv[])
{
  std::string mode = "framework";
  std::string tool;
  std::string typeName = "u8";
  std::string folder = "/tmp";
  int size = 256;
  int runs = 5;
  // Keys and values are taken in pairs. An unknown key is skipped with its value, and a last key
  // without a value is ignored: after "--size 128 --runs", runs is still 5.
  for (int i = 1; i + 1 < argc; i += 2)
  {
    const std::string key = argv[i];
    if (key == "--mode")
      mode = argv[i + 1];
    else if (key == "--tool")
      tool = argv[i + 1];
    else if (key == "--type")
      typeName = argv[i + 1];
    else if (key == "--size")
      size = std::atoi(argv[i + 1]);
    else if (key == "--runs")
      runs = std::atoi(argv[i + 1]);
    else if (key == "--folder")
      folder = argv[i + 1];
  }
  tarnel_itk::itkFactoryRegistrar();
  // RTLD_NOW resolves the library's functions here, so an unresolved one fails the load and not a
  // timed run. The library is never closed, because the entry point and the XML text lie inside
  // it.
  void* library = dlopen(tool.c_str(), RTLD_NOW | RTLD_LOCAL);
  // The test on library matters: on Linux a null handle makes dlsym search the whole process, not
  // fail.
  EntryPoint entryPoint = library ? reinterpret_cast<EntryPoint>(dlsym(library, "ModuleEntryPoint")) : nullptr;
  // The symbol's own address is taken as the text, so the library must export a character array
  // and not a pointer to one.
  const char* xml = library ? static_cast<const char*>(dlsym(library, "XMLModuleDescription")) : nullptr;
  if (!entryPoint || !xml)
  {
    std::cerr << "Cannot load the tool library " << tool << std::endl;
    return 1;
  }
  const int type = typeName == "u8" ? VTK_UNSIGNED_CHAR : (typeName == "i16" ? VTK_SHORT : VTK_FLOAT);

  ModuleDescription description;
  ModuleDescriptionParser parser;
  if (parser.Parse(xml, description) != 0)
  {
    std::cerr << parser.GetErrorMessage() << std::endl;
    return 1;
  }
  char target[64];
  // The entry point's address travels to the framework as text. A 64-bit address printed as 0x and
  // 16 digits makes 25 characters with the prefix, well within the buffer.
  std::snprintf(target, sizeof(target), "tarnel:%p", reinterpret_cast<void*>(entryPoint));
  description.SetTarget(target);
  description.SetType("SharedObjectModule");

  // The image parameters in index order: inputs, then the output.
  std::vector<std::string> inputs;
  std::string output;
  // Only image parameters with an index take part; other parameters get no value from this
  // program. One output is supported: if a tool declares several, the last one is kept.
  for (const ModuleParameter& parameter : description.GetParameters())
  {
    if (parameter.GetTag() != "image" || !parameter.IsIndexed())
    {
      continue;
    }
    if (parameter.GetChannel() == "output")
    {
      output = parameter.GetName();
    }
    else
    {
      inputs.push_back(parameter.GetName());
    }
  }

  vtkNew<vtkKSDLScene> scene;
  std::vector<vtkSmartPointer<vtkKSDLScalarVolumeNode>> volumes;
  for (size_t i = 0; i < inputs.size(); ++i)
  {
    // Seeds 0, 17, 34 and so on give each input its own content.
    volumes.push_back(makeVolume(scene, size, type, static_cast<int>(i) * 17));
  }
  std::vector<double> times;
  if (mode == "framework" || mode == "framework-files")
  {
    vtkNew<vtkTarnelCLIModuleLogic> logic;
    logic->SetAllowInMemoryTransfer(mode == "framework" ? 1 : 0);
    logic->SetKSDLScene(scene);
    logic->SetTemporaryDirectory(folder);
    logic->SetDefaultModuleDescription(description);
    vtkKSDLCommandLineModuleNode* node = logic->CreateNodeInScene();
    for (size_t i = 0; i < inputs.size(); ++i)
    {
      node->SetParameterAsNode(inputs[i], volumes[i]);
    }
    // One result node serves all runs, so from the second run on it may still hold the image of
    // the run before; the status tested after each run is what reveals a later failure.
    vtkNew<vtkKSDLScalarVolumeNode> result;
    scene->AddNode(result);
    node->SetParameterAsNode(output, result);
    for (int run = 0; run < runs; ++run)
    {
      const auto start = std::chrono::steady_clock::now();
      // The call returns when the run has ended, so the time includes handing over the inputs and
      // taking in the output.
      logic->ApplyAndWait(node, false);
      times.push_back(seconds(start));
      if (node->GetStatus() != vtkKSDLCommandLineModuleNode::Completed || !result->GetImageData())
      {
        std::cerr << "The run failed: " << node->GetErrorText() << std::endl;
        return 1;
      }
    }
  }
  else
  {
    // The data is on disk already: that is not timed.
    std::vector<std::string> words = { description.GetTitle() };
    // The file names follow the title in index order, with the output last. Two inputs give four
    // words: title, direct-input-0.nrrd, direct-input-1.nrrd, direct-output.nrrd.
    for (size_t i = 0; i < inputs.size(); ++i)
    {
      const std::string file = folder + "/direct-input-" + std::to_string(i) + ".nrrd";
      if (!writeVolume(volumes[i], file))
      {
        std::cerr << "Cannot write " << file << std::endl;
        return 1;
      }
      words.push_back(file);
    }
    const std::string outputFile = folder + "/direct-output.nrrd";
    words.push_back(outputFile);
    for (int run = 0; run < runs; ++run)
    {
      // The entry point receives writable strings and may change them, so each run gets a fresh
      // copy, made before the clock starts.
      std::vector<std::string> copy = words;
      std::vector<char*> arguments;
      for (std::string& word : copy)
      {
        // Points into the strings of copy, which must therefore stay alive and unresized until the
        // call returns.
        arguments.push_back(&word[0]);
      }
      // Ends the list with a null pointer as a program's argv does; the count passed below leaves
      // it out.
      arguments.push_back(nullptr);
      const auto start = std::chrono::steady_clock::now();
      const int status = entryPoint(static_cast<int>(copy.size()), arguments.data());
      times.push_back(seconds(start));
      if (status != 0)
      {
        std::cerr << "The tool failed with status " << status << std::endl;
        return 1;
      }
    }
    for (size_t i = 0; i < inputs.size(); ++i)
    {
      std::remove((folder + "/direct-input-" + std::to_string(i) + ".nrrd").c_str());
    }
    std::remove(outputFile.c_str());
  }
  // Printed before the sort, so the times appear in the order of the runs.
  for (double t : times)
  {
    std::cout << "run " << t << "\n";
  }
  std::sort(times.begin(), times.end());
  // Five runs give index 2, the middle one; four runs also give index 2, the higher of the two
  // middle times.
  std::cout << "median " << times[times.size() / 2] << std::endl;
  return 0;
}
