// Loads a 256^3 16-bit NRRD volume into a scene (volume node, storage node,
// display node) and reads the same file with a plain ITK image reader, in
// one run. Prints both times and, as the last line, their ratio
// (scene / ITK; 1.0 means no overhead).

#include "vtkKSDLScalarVolumeNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLVolumeArchetypeStorageNode.h"

#include <vtkImageData.h>
#include <vtkNew.h>

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkNrrdImageIO.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace
{
// The header text in WriteVolume spells out 256 per axis, so this number and that text must change
// together, or the header will not match the voxels written.
const int Size = 256;

bool WriteVolume(const std::string& fileName)
{
  std::ofstream file(fileName.c_str(), std::ios::binary | std::ios::trunc);
  // A blank line ends an NRRD header, so the two closing newlines are needed: the raw voxels start
  // at the next byte.
  file << "NRRD0004\ntype: short\ndimension: 3\nspace: left-posterior-superior\nsizes: 256 256 256\n"
          "space directions: (0.9,0,0) (0,0.9,0) (0,0,1.2)\nkinds: domain domain domain\nendian: little\n"
          "encoding: raw\nspace origin: (-115,-115,-150)\n\n";
  // One slice buffer is refilled for each k, so writing takes 128 KiB of memory rather than the 32
  // MiB of the volume.
  std::vector<short> slice(static_cast<size_t>(Size) * Size);
  for (int k = 0; k < Size; ++k)
  {
    for (size_t i = 0; i < slice.size(); ++i)
    {
      // The remainder keeps values within -1000 to 2999, which fits a short. For i = 600 and k =
      // 1: 4200 + 13 = 4213, remainder 213, value -787.
      slice[i] = static_cast<short>((i * 7 + static_cast<size_t>(k) * 13) % 4000 - 1000);
    }
    file.write(reinterpret_cast<const char*>(slice.data()), static_cast<std::streamsize>(slice.size() * sizeof(short)));
  }
  // A failed open or write leaves the stream in a failed state, so one test here covers the steps
  // before it.
  return static_cast<bool>(file);
}

double ItkRead(const std::string& fileName)
{
  auto start = std::chrono::steady_clock::now();
  using ImageType = itk::Image<short, 3>;
  using ReaderType = itk::ImageFileReader<ImageType>;
  ReaderType::Pointer reader = ReaderType::New();
  // Naming the NRRD reader directly spares the lookup among registered image formats, so the
  // baseline holds little but the read.
  reader->SetImageIO(itk::NrrdImageIO::New());
  reader->SetFileName(fileName);
  reader->Update();
  ImageType::Pointer image = reader->GetOutput();
  // The volatile read makes the program really touch the buffer inside the timed span.
  volatile short first = image->GetBufferPointer()[0];
  (void)first;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The time is computed before the locals are destroyed, so freeing the scene is not counted, just
// as ItkRead leaves out freeing its image.
double SceneLoad(const std::string& fileName, bool& ok)
{
  auto start = std::chrono::steady_clock::now();
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetName("Benchmark");
  scene->AddNode(volume);
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  scene->AddNode(storage);
  storage->SetFileName(fileName.c_str());
  volume->SetAndObserveStorageNodeID(storage->GetID());
  ok = storage->ReadData(volume) != 0;
  volume->CreateDefaultDisplayNodes();
  int dims[3] = { 0, 0, 0 };
  // Without image data the dimensions stay zero, so the check below turns ok false instead of
  // following a null pointer.
  if (volume->GetImageData())
  {
    volume->GetImageData()->GetDimensions(dims);
  }
  ok = ok && dims[0] == Size && dims[1] == Size && dims[2] == Size;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main()
{
  // The process id keeps benchmarks running at the same time from sharing a file.
  std::string fileName =
    (std::filesystem::temp_directory_path() / ("volumeload-" + std::to_string(::getpid()) + ".nrrd")).string();
  if (!WriteVolume(fileName))
  {
    std::cerr << "Cannot write " << fileName << std::endl;
    return 1;
  }
  bool ok = true;
  // Warm the file cache once, then take the best of several alternating runs.
  ItkRead(fileName);
  // Larger than a real run time, so the first run replaces it.
  double itkBest = 1e30;
  double sceneBest = 1e30;
  for (int run = 0; run < 4; ++run)
  {
    itkBest = std::min(itkBest, ItkRead(fileName));
    bool loaded = false;
    sceneBest = std::min(sceneBest, SceneLoad(fileName, loaded));
    // One failed load keeps ok false for the rest of the runs.
    ok = ok && loaded;
  }
  // Removed before ok is tested, so the failure exit leaves no file behind either.
  std::filesystem::remove(fileName);
  if (!ok)
  {
    std::cerr << "The scene did not load the volume" << std::endl;
    return 1;
  }
  std::printf("plain ITK read: %.3f s\n", itkBest);
  std::printf("scene load (volume, storage and display nodes): %.3f s\n", sceneBest);
  std::printf("%.3f\n", sceneBest / itkBest);
  return 0;
}
