// The surfaces of a label map made with VTK alone, one label at a time, as a
// user would write it for an atlas: per label present, discrete flying edges
// of that label over the whole volume, decimation, windowed-sinc smoothing,
// normals (the model maker's settings) and a legacy VTK file.
//
// Usage: PlainModelMakerPerLabel <labels.nrrd> <output folder> <smoothing iterations> <decimate>

#include <vtkDataArray.h>
#include <vtkDecimatePro.h>
#include <vtkDiscreteFlyingEdges3D.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkNrrdReader.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkPolyDataWriter.h>
#include <vtkWindowedSincPolyDataFilter.h>

#include <cstdlib>
#include <iostream>
#include <set>
#include <string>

int main(int argc, char* argv[])
{
  if (argc != 5)
  {
    std::cerr << "Usage: " << argv[0] << " <labels.nrrd> <output folder> <smoothing iterations> <decimate>\n";
    return 1;
  }
  vtkNew<vtkNrrdReader> reader;
  reader->SetFileName(argv[1]);
  reader->Update();
  vtkDataArray* scalars = reader->GetOutput()->GetPointData()->GetScalars();
  std::set<int> labels;
  for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i)
  {
    const int value = static_cast<int>(scalars->GetTuple1(i));
    if (value != 0)
    {
      labels.insert(value);
    }
  }

  for (const int label : labels)
  {
    vtkNew<vtkDiscreteFlyingEdges3D> surface;
    surface->SetInputConnection(reader->GetOutputPort());
    surface->SetValue(0, label);
    vtkNew<vtkDecimatePro> decimate;
    decimate->SetInputConnection(surface->GetOutputPort());
    decimate->SetFeatureAngle(60);
    decimate->SplittingOff();
    decimate->PreserveTopologyOn();
    decimate->SetTargetReduction(std::atof(argv[4]));
    vtkNew<vtkWindowedSincPolyDataFilter> smoother;
    smoother->SetInputConnection(decimate->GetOutputPort());
    smoother->SetNumberOfIterations(std::atoi(argv[3]));
    smoother->SetPassBand(0.1);
    smoother->FeatureEdgeSmoothingOff();
    smoother->BoundarySmoothingOff();
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputConnection(smoother->GetOutputPort());
    normals->SetFeatureAngle(60);
    normals->SplittingOn();
    vtkNew<vtkPolyDataWriter> writer;
    writer->SetInputConnection(normals->GetOutputPort());
    writer->SetFileTypeToBinary();
    writer->SetFileName((std::string(argv[2]) + "/label_" + std::to_string(label) + ".vtk").c_str());
    if (!writer->Write())
    {
      std::cerr << "cannot write label " << label << "\n";
      return 1;
    }
  }
  return 0;
}
