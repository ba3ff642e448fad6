// Merges two surface models: the points of the first followed by those of
// the second, and the cells of both, as the append filter forms them.

#include "MergeModelsCLP.h"

#include "vtkKSDLModelNode.h"
#include "vtkKSDLModelStorageNode.h"

#include <vtkAppendPolyData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>

#include <iostream>
#include <string>

int ModuleEntryPoint(int argc, char* argv[])
{
  PARSE_ARGS;

  vtkNew<vtkKSDLModelNode> model1;
  {
    vtkNew<vtkKSDLModelStorageNode> storage;
    storage->SetFileName(Model1.c_str());
    if (!storage->ReadData(model1, false))
    {
      std::cerr << "Failed to read input model 1 file " << Model1 << std::endl;
      return EXIT_FAILURE;
    }
  }
  vtkNew<vtkKSDLModelNode> model2;
  {
    vtkNew<vtkKSDLModelStorageNode> storage;
    storage->SetFileName(Model2.c_str());
    if (!storage->ReadData(model2, false))
    {
      std::cerr << "Failed to read input model 2 file " << Model2 << std::endl;
      return EXIT_FAILURE;
    }
  }

  // A model node that read a file without a mesh has no connection: it
  // adds nothing to the result.
  vtkNew<vtkAppendPolyData> append;
  if (model1->GetPolyDataConnection())
  {
    append->AddInputConnection(model1->GetPolyDataConnection());
  }
  if (model2->GetPolyDataConnection())
  {
    append->AddInputConnection(model2->GetPolyDataConnection());
  }
  vtkNew<vtkPolyData> merged;
  if (append->GetNumberOfInputConnections(0) > 0)
  {
    append->Update();
    merged->ShallowCopy(append->GetOutput());
  }

  vtkNew<vtkKSDLModelNode> output;
  output->SetAndObservePolyData(merged);
  vtkNew<vtkKSDLModelStorageNode> storage;
  storage->SetFileName(ModelOutput.c_str());
  if (!storage->WriteData(output))
  {
    std::cerr << "Failed to write output model file " << ModelOutput << std::endl;
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
