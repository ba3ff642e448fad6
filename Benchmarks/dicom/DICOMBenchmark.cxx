// The application's side of the DICOM benchmark.
//   DICOMBenchmark generate <folder> <nx> <ny> <nz>   writes a 16-bit series
//   DICOMBenchmark import <folder> <database file>    imports, files linked
//   DICOMBenchmark load <folder>                      examines and reads the
//                                                     folder's series, twice
// Each prints the time of its work ("import: <s>"; "load: <s>" for the first
// load of the process, "repeated: <s>" for the second).

#include <vtkTarnelDICOMLoadable.h>
#include <vtkTarnelDICOMScalarVolumeReader.h>
#include <vtkTarnelDICOMScalarVolumeWriter.h>

#include <ctkDICOMDatabase.h>
#include <ctkDICOMIndexer.h>

#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkStringArray.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[])
{
  QCoreApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  const QString mode = arguments.value(1);
  if (mode == "generate" && arguments.size() == 6)
  {
    const int nx = arguments[3].toInt();
    const int ny = arguments[4].toInt();
    const int nz = arguments[5].toInt();
    vtkNew<vtkImageData> image;
    image->SetDimensions(nx, ny, nz);
    image->AllocateScalars(VTK_SHORT, 1);
    short* voxels = static_cast<short*>(image->GetScalarPointer());
    for (long i = 0; i < long(nx) * ny * nz; ++i)
    {
      voxels[i] = static_cast<short>((i * 7919) % 4096 - 1024);
    }
    vtkNew<vtkMatrix4x4> matrix;
    matrix->SetElement(0, 0, -0.7);
    matrix->SetElement(1, 1, -0.7);
    matrix->SetElement(2, 2, 1.25);
    vtkNew<vtkTarnelDICOMScalarVolumeWriter> writer;
    writer->SetImageData(image);
    writer->SetIJKToRASMatrix(matrix);
    writer->SetOutputDirectory(arguments[2].toUtf8().constData());
    writer->SetTag("PatientName", "Benchmark^Patient");
    writer->SetTag("SeriesDescription", "Benchmark series");
    if (!writer->Write())
    {
      std::cerr << writer->GetErrorText() << std::endl;
      return 1;
    }
    return 0;
  }
  if (mode == "import" && arguments.size() == 4)
  {
    QElapsedTimer timer;
    timer.start();
    ctkDICOMDatabase database;
    if (!database.openDatabase(arguments[3]))
    {
      std::cerr << database.lastError().toStdString() << std::endl;
      return 1;
    }
    ctkDICOMIndexer indexer;
    indexer.setDatabase(&database);
    const int imported = indexer.addDirectory(arguments[2], false, true);
    std::printf("import: %.6f\nimported: %d\nrefused: %d\n", timer.nsecsElapsed() * 1e-9, imported,
      int(indexer.refusedFiles().size()));
    return imported > 0 ? 0 : 1;
  }
  if (mode == "load" && arguments.size() == 3)
  {
    // As the DICOM module loads a series: the files are examined (which of
    // them make a volume, in which order), then read.
    vtkNew<vtkStringArray> files;
    const QDir folder(arguments[2]);
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
    {
      files->InsertNextValue(folder.filePath(name).toStdString());
    }
    int dimensions[3] = { 0, 0, 0 };
    for (const char* key : { "load", "repeated" })
    {
      QElapsedTimer timer;
      timer.start();
      vtkNew<vtkCollection> loadables;
      if (vtkTarnelDICOMScalarVolumeReader::ExamineFiles(files, loadables) != 1)
      {
        std::cerr << "the folder does not hold one series" << std::endl;
        return 1;
      }
      vtkNew<vtkTarnelDICOMScalarVolumeReader> reader;
      reader->SetFileNames(vtkTarnelDICOMLoadable::SafeDownCast(loadables->GetItemAsObject(0))->GetFiles());
      reader->Update();
      if (*reader->GetErrorText())
      {
        std::cerr << reader->GetErrorText() << std::endl;
        return 1;
      }
      reader->GetOutput()->GetDimensions(dimensions);
      std::printf("%s: %.6f\n", key, timer.nsecsElapsed() * 1e-9);
    }
    std::printf("voxels: %d %d %d\n", dimensions[0], dimensions[1], dimensions[2]);
    return 0;
  }
  std::cerr << "usage: DICOMBenchmark generate <folder> <nx> <ny> <nz> | import <folder> <database> | load <folder>"
            << std::endl;
  return 2;
}
