// A test tool that takes its time, written without the tool scaffolding
// so that the tests of this folder do not depend on it: it runs a number of
// stages of timed steps, reports each stage's progress from 0 to 1 (in the
// host's registered progress block, or as progress tags on standard output),
// stops when asked to abort, then copies its input file to its output and
// writes the steps it ran into the return-parameter file. Volumes handed
// over in memory are copied from block to block.
#include <ModuleImageBlock.h>
#include <ModuleProcessInformation.h>
#include <ModuleProcessInformationRegistry.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#define FIXTURE_EXPORT __attribute__((visibility("default")))

extern "C"
{
  FIXTURE_EXPORT extern const char XMLModuleDescription[];
  // The defaults 10, 20 and 2 are repeated as the initial values in ModuleEntryPoint(), which
  // apply when a flag is absent, so both places have to change together. The two volumes have an
  // index and no flag, which is why they arrive as bare words.
  const char XMLModuleDescription[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<executable>\n  <category>Testing.Fixtures</category>\n  <title>Slow Fixture</title>\n  <description><![CDATA[Copies its input volume file to its output after a number of timed steps, reporting progress.]]></description>\n  <version>1.0</version>\n  <contributor>The Tarnel developers</contributor>\n  <parameters>\n    <label>IO</label>\n    <image>\n      <name>inputVolume</name>\n      <label>Input Volume</label>\n      <channel>input</channel>\n      <index>0</index>\n      <description><![CDATA[Input volume]]></description>\n    </image>\n    <image>\n      <name>outputVolume</name>\n      <label>Output Volume</label>\n      <channel>output</channel>\n      <index>1</index>\n      <description><![CDATA[Output volume]]></description>\n    </image>\n  </parameters>\n  <parameters>\n    <label>Timing</label>\n    <integer>\n      <name>steps</name>\n      <label>Steps</label>\n      <longflag>steps</longflag>\n      <description><![CDATA[Steps per stage]]></description>\n      <default>10</default>\n    </integer>\n    <integer>\n      <name>stepMilliseconds</name>\n      <label>Step length</label>\n      <longflag>stepms</longflag>\n      <description><![CDATA[Length of a step in milliseconds]]></description>\n      <default>20</default>\n    </integer>\n    <integer>\n      <name>stages</name>\n      <label>Stages</label>\n      <longflag>stages</longflag>\n      <description><![CDATA[Number of stages, each reporting progress from 0 to 1]]></description>\n      <default>2</default>\n    </integer>\n    <integer>\n      <name>stepsDone</name>\n      <label>Steps done</label>\n      <channel>output</channel>\n      <description><![CDATA[Steps run]]></description>\n      <default>0</default>\n    </integer>\n  </parameters>\n</executable>\n";

  FIXTURE_EXPORT int ModuleEntryPoint(int argc, char* argv[])
  {
    int steps = 10;
    int stepMilliseconds = 20;
    int stages = 2;
    std::string returnParameterFile;
    ModuleProcessInformation* information = nullptr;
    std::vector<std::string> positional;
    // A word that is no known flag counts as a volume, and so does a known flag at the end of the
    // line, since it has no value to take. With both volumes given, either one makes the count
    // three and the run is refused below.
    for (int i = 1; i < argc; ++i)
    {
      const std::string word = argv[i];
      const bool hasValue = i + 1 < argc;
      if (word == "--xml")
      {
        std::cout << XMLModuleDescription;
        return 0;
      }
      else if (word == "--steps" && hasValue)
        steps = std::atoi(argv[++i]);
      else if (word == "--stepms" && hasValue)
        stepMilliseconds = std::atoi(argv[++i]);
      else if (word == "--stages" && hasValue)
        stages = std::atoi(argv[++i]);
      else if (word == "--returnparameterfile" && hasValue)
        returnParameterFile = argv[++i];
      else if (word == "--processinformationaddress" && hasValue)
      {
        // The address comes as text and is looked up in the registry instead of being used as a
        // pointer directly. When the lookup gives null, the tool reports through tags as if no
        // block had been named.
        void* address = nullptr;
        std::sscanf(argv[++i], "%p", &address);
        information = ModuleProcessInformationRegistry::Find(address);
      }
      else
        positional.push_back(word);
    }
    if (positional.size() != 2)
    {
      std::cerr << "Slow Fixture: an input and an output are needed" << std::endl;
      return 1;
    }
    // Counts over the stages, unlike the progress: 8 steps in 3 stages end at 24.
    int done = 0;
    for (int stage = 0; stage < stages; ++stage)
    {
      if (!information)
      {
        std::cout << "<filter-start>\n<filter-name>Stage</filter-name>\n<filter-comment> \"stage " << stage
                  << "\" </filter-comment>\n</filter-start>" << std::endl;
      }
      for (int step = 0; step < steps; ++step)
      {
        std::this_thread::sleep_for(std::chrono::milliseconds(stepMilliseconds));
        ++done;
        // Counting from step + 1 makes the last step of a stage report exactly 1: with 8 steps the
        // values run from 0.125 to 1, then start again in the next stage. With no steps the loop
        // body is skipped, so nothing is divided by zero.
        const float progress = static_cast<float>(step + 1) / static_cast<float>(steps);
        if (information)
        {
          // Looked at once per step, after the sleep, so an abort takes effect within about one
          // step length. Returning here leaves the output and the return-parameter file unwritten.
          if (information->Abort)
          {
            std::cerr << "Slow Fixture: aborted" << std::endl;
            return 1;
          }
          information->Progress = progress;
          information->StageProgress = progress;
          if (information->ProgressCallbackFunction && information->ProgressCallbackClientData)
          {
            information->ProgressCallbackFunction(information->ProgressCallbackClientData);
          }
        }
        else
        {
          // std::endl flushes every tag; in a buffered pipe the host would otherwise see the
          // progress only in large lumps or at the end.
          std::cout << "<filter-progress>" << progress << "</filter-progress>" << std::endl;
        }
      }
      if (!information)
      {
        std::cout << "<filter-end>\n<filter-name>Stage</filter-name>\n<filter-time>0.1</filter-time>\n</filter-end>"
                  << std::endl;
      }
    }
    std::cout << "Slow Fixture ran " << done << " steps" << std::endl;
    // One block name is enough to choose this branch, so a file path paired with it is looked up
    // as a block as well.
    if (ModuleImageBlockRegistry::IsBlockName(positional[0]) || ModuleImageBlockRegistry::IsBlockName(positional[1]))
    {
      // Volumes handed over in memory: copied from block to block.
      std::shared_ptr<ModuleImageBlock> in = ModuleImageBlockRegistry::Find(positional[0]);
      std::shared_ptr<ModuleImageBlock> out = ModuleImageBlockRegistry::Find(positional[1]);
      // The text shown when a lookup gives null, because CopyData() and Store() are then not
      // called.
      std::string error = "no such volume";
      const ModuleImageBlock::Geometry geometry = in ? in->GetGeometry() : ModuleImageBlock::Geometry();
      std::vector<char> voxels(geometry.GetDataSize());
      // The order matters: both pointers are tested before either is used, and the voxels are
      // copied out before they are stored. A missing input gave a default geometry above, so the
      // buffer could be sized without touching it.
      if (!in || !out || !in->CopyData(voxels.data(), voxels.size(), error) ||
          !out->Store(geometry, voxels.data(), voxels.size(), error))
      {
        std::cerr << "Slow Fixture: cannot copy " << positional[0] << " to " << positional[1] << ": " << error
                  << std::endl;
        return 1;
      }
      std::cout << "Slow Fixture copied " << positional[0] << std::endl;
    }
    else
    {
      std::ifstream in(positional[0], std::ios::binary);
      std::ofstream out(positional[1], std::ios::binary);
      if (!in || !out)
      {
        std::cerr << "Slow Fixture: cannot copy " << positional[0] << " to " << positional[1] << std::endl;
        return 1;
      }
      // The bytes are passed through unread, so the output has the format, voxel type and grid of
      // the input file.
      out << in.rdbuf();
    }
    if (!returnParameterFile.empty())
    {
      std::ofstream parameters(returnParameterFile);
      // The name before the equals sign has to be that of the output parameter in the description.
      parameters << "stepsDone = " << done << std::endl;
    }
    return 0;
  }
}
