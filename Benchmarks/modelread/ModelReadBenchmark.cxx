// Reads one model file and prints "<side> <file>: <ms> ms <peak KiB> KiB
// <points> <triangles>".
//
//   ModelReadBenchmark ours <file>   the model storage node reads the file
//                                    into a model node, as loading a model does
//   ModelReadBenchmark vtk <file>    VTK's reader of the file's format
//                                    (vtkPLYReader, vtkSTLReader or
//                                    vtkPolyDataReader) updated once

#include <vtkKSDLModelNode.h>
#include <vtkKSDLModelStorageNode.h>
#include <vtkKSDLScene.h>

#include <vtkNew.h>
#include <vtkPLYReader.h>
#include <vtkPolyData.h>
#include <vtkPolyDataReader.h>
#include <vtkSTLReader.h>
#include <vtkSmartPointer.h>

#include "BenchmarkPeakMemory.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

// Times one load of a mesh, either through a storage node in a scene or through a bare VTK reader,
// and prints one result line. Both branches leave their result in the same mesh pointer, so the
// stop of the clock, the check for polygons and the output are shared. Errors go to stderr with
// exit code 1, which keeps stdout for results.
int main(int argc, char** argv)
{
  if (argc < 3 || (std::strcmp(argv[1], "ours") != 0 && std::strcmp(argv[1], "vtk") != 0))
  {
    std::fprintf(stderr, "usage: ModelReadBenchmark ours|vtk <file>\n");
    return 1;
  }
  const std::string file = argv[2];
  // The last four characters, dot included: "a.ply" gives ".ply". Names of four characters or
  // fewer give an empty string. The comparison is case-sensitive, so "a.PLY" goes to the legacy
  // reader below.
  const std::string extension = file.size() > 4 ? file.substr(file.size() - 4) : std::string();
  const auto start = std::chrono::steady_clock::now();
  // Holds a reference of its own, so the mesh outlives the reader or model node that is local to
  // its branch.
  vtkSmartPointer<vtkPolyData> mesh;
  vtkNew<vtkKSDLScene> scene;
  if (!std::strcmp(argv[1], "ours"))
  {
    vtkNew<vtkKSDLModelNode> model;
    scene->AddNode(model);
    vtkNew<vtkKSDLModelStorageNode> storage;
    scene->AddNode(storage);
    model->SetAndObserveStorageNodeID(storage->GetID());
    storage->SetFileName(file.c_str());
    if (!storage->ReadData(model))
    {
      std::fprintf(stderr, "ModelReadBenchmark: %s not read\n", file.c_str());
      return 1;
    }
    mesh = model->GetPolyData();
  }
  else
  {
    if (extension == ".ply")
    {
      auto ply = vtkSmartPointer<vtkPLYReader>::New();
      ply->SetFileName(file.c_str());
      ply->Update();
      mesh = ply->GetOutput();
    }
    else if (extension == ".stl")
    {
      auto stl = vtkSmartPointer<vtkSTLReader>::New();
      stl->SetFileName(file.c_str());
      stl->Update();
      mesh = stl->GetOutput();
    }
    else
    {
      auto legacy = vtkSmartPointer<vtkPolyDataReader>::New();
      legacy->SetFileName(file.c_str());
      legacy->Update();
      mesh = legacy->GetOutput();
    }
  }
  // Taken before the checks and the printing, so neither counts towards the time.
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  // The VTK branch has no error test of its own; a reader that fails leaves no polygons and ends
  // here.
  if (!mesh || mesh->GetNumberOfPolys() == 0)
  {
    std::fprintf(stderr, "ModelReadBenchmark: %s holds no triangles\n", file.c_str());
    return 1;
  }
  std::printf("%s %s: %.3f ms %ld KiB %lld %lld\n", argv[1], file.c_str(), ms, BenchmarkPeakKiB(),
    static_cast<long long>(mesh->GetNumberOfPoints()), static_cast<long long>(mesh->GetNumberOfPolys()));
  return 0;
}
