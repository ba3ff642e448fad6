// The surfaces of a label map made with VTK alone, as a user would write it:
// one multi-label flying edges pass, windowed-sinc smoothing of all surfaces
// together, then per label the cells of that label, decimation, normals and
// a legacy VTK file.
//
// Usage: PlainModelMaker <labels.nrrd> <output folder> <smoothing iterations> <decimate>

#include <vtkDecimatePro.h>
#include <vtkDiscreteFlyingEdges3D.h>
#include <vtkGeometryFilter.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkNrrdReader.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkPolyDataNormals.h>
#include <vtkPolyDataWriter.h>
#include <vtkThreshold.h>
#include <vtkWindowedSincPolyDataFilter.h>

#include <cstdlib>
#include <iostream>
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
  double range[2];
  reader->GetOutput()->GetPointData()->GetScalars()->GetRange(range);
  const int first = 1;
  const int last = static_cast<int>(range[1]);

  vtkNew<vtkDiscreteFlyingEdges3D> surfaces;
  surfaces->SetInputConnection(reader->GetOutputPort());
  surfaces->GenerateValues(last - first + 1, first, last);
  vtkNew<vtkWindowedSincPolyDataFilter> smoother;
  smoother->SetInputConnection(surfaces->GetOutputPort());
  smoother->SetNumberOfIterations(std::atoi(argv[3]));
  smoother->SetPassBand(0.1);
  smoother->NonManifoldSmoothingOn();
  smoother->NormalizeCoordinatesOn();
  smoother->Update();

  for (int label = first; label <= last; ++label)
  {
    vtkNew<vtkThreshold> cells;
    cells->SetInputConnection(smoother->GetOutputPort());
    cells->SetLowerThreshold(label);
    cells->SetUpperThreshold(label);
    cells->SetThresholdFunction(vtkThreshold::THRESHOLD_BETWEEN);
    vtkNew<vtkGeometryFilter> geometry;
    geometry->SetInputConnection(cells->GetOutputPort());
    vtkNew<vtkDecimatePro> decimate;
    decimate->SetInputConnection(geometry->GetOutputPort());
    decimate->SetTargetReduction(std::atof(argv[4]));
    decimate->PreserveTopologyOn();
    vtkNew<vtkPolyDataNormals> normals;
    normals->SetInputConnection(decimate->GetOutputPort());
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
