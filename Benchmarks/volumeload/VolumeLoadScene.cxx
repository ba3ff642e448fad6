// Loads a volume file into a scene the way the application does: a scalar
// volume node, its default storage node reading the file, and the default
// display node (window/level from the voxels).
//
//   VolumeLoadScene <file> [loads] [save <output>]
//       loads the file <loads> times (default 1) into one scene, each time
//       as a new volume, and prints the seconds spent in the loads
//       ("load: <seconds>"). Fails when a load does not deliver the voxels.
//       With "save", the last volume is then written to <output> by its
//       storage node, as Save Data does, and the seconds of the write are
//       printed ("save: <seconds>").

#include "vtkKSDLScalarVolumeNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLStorageNode.h"

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
  if (argc < 2)
  {
    std::cerr << "usage: VolumeLoadScene <file> [loads] [save <output>]" << std::endl;
    return EXIT_FAILURE;
  }
  const std::string fileName = argv[1];
  const int loads = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  const std::string output = argc > 4 && std::string(argv[3]) == "save" ? argv[4] : "";
  vtkNew<vtkKSDLScene> scene;
  double seconds = 0;
  double sum = 0;
  vtkKSDLScalarVolumeNode* last = nullptr;
  for (int load = 0; load < loads; ++load)
  {
    const auto start = std::chrono::steady_clock::now();
    vtkNew<vtkKSDLScalarVolumeNode> volume;
    volume->SetName("Volume");
    scene->AddNode(volume);
    volume->AddDefaultStorageNode(fileName.c_str());
    vtkKSDLStorageNode* storage = volume->GetStorageNode();
    if (!storage || !storage->ReadData(volume))
    {
      std::cerr << "VolumeLoadScene: cannot load " << fileName << std::endl;
      return EXIT_FAILURE;
    }
    volume->CreateDefaultDisplayNodes();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    vtkImageData* image = volume->GetImageData();
    vtkDataArray* scalars = image ? image->GetPointData()->GetScalars() : nullptr;
    if (!scalars || scalars->GetNumberOfTuples() == 0)
    {
      std::cerr << "VolumeLoadScene: " << fileName << " gave no voxels" << std::endl;
      return EXIT_FAILURE;
    }
    sum += scalars->GetComponent(0, 0) + scalars->GetComponent(scalars->GetNumberOfTuples() - 1, 0);
    last = volume;
  }
  std::cout << "load: " << seconds << "\nchecksum: " << sum << std::endl;
  if (!output.empty())
  {
    const auto start = std::chrono::steady_clock::now();
    vtkKSDLStorageNode* storage = last->GetStorageNode();
    storage->SetFileName(output.c_str());
    if (!storage->WriteData(last))
    {
      std::cerr << "VolumeLoadScene: cannot save " << output << std::endl;
      return EXIT_FAILURE;
    }
    std::cout << "save: " << std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
              << std::endl;
  }
  return EXIT_SUCCESS;
}
