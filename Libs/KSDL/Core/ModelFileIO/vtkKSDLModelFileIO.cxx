// The mesh-file module of the scene library (see vtkKSDLModelFileIO_p.h).

#include "vtkKSDLModelFileIO_p.h"

#include <vtkAVSucdReader.h>
#include <vtkBYUReader.h>
#include <vtkDataSetReader.h>
#include <vtkNew.h>
#include <vtkOBJReader.h>
#include <vtkOBJWriter.h>
#include <vtkPLYWriter.h>
#include <vtkPolyDataWriter.h>
#include <vtkSTLReader.h>
#include <vtkSTLWriter.h>
#include <vtkUnstructuredGridWriter.h>
#include <vtkXMLMultiBlockDataReader.h>
#include <vtkXMLMultiBlockDataWriter.h>
#include <vtkXMLPolyDataReader.h>
#include <vtkXMLPolyDataWriter.h>
#include <vtkXMLUnstructuredGridReader.h>
#include <vtkXMLUnstructuredGridWriter.h>

namespace
{
template <typename TWriter>
vtkKSDLModelFileIO::Writer MakeWriter(TWriter* writer)
{
  vtkKSDLModelFileIO::Writer made;
  made.Algorithm = writer;
  made.SetFileName = [writer](const char* name) { writer->SetFileName(name); };
  made.Write = [writer]() { return writer->Write(); };
  return made;
}

template <typename TReader>
vtkSmartPointer<vtkAlgorithm> MakeReader(const std::string& fileName)
{
  vtkNew<TReader> reader;
  reader->SetFileName(fileName.c_str());
  return vtkSmartPointer<vtkAlgorithm>(reader.GetPointer());
}

class ModelFileIO : public vtkKSDLModelFileIO
{
public:
  vtkSmartPointer<vtkAlgorithm> NewReader(const std::string& extension, const std::string& fileName) override
  {
    if (extension == ".vtk")
    {
      vtkNew<vtkDataSetReader> reader;
      reader->SetFileName(fileName.c_str());
      reader->ReadAllScalarsOn();
      reader->ReadAllVectorsOn();
      reader->ReadAllNormalsOn();
      reader->ReadAllTensorsOn();
      reader->ReadAllColorScalarsOn();
      reader->ReadAllTCoordsOn();
      reader->ReadAllFieldsOn();
      return vtkSmartPointer<vtkAlgorithm>(reader.GetPointer());
    }
    if (extension == ".vtp")
    {
      return MakeReader<vtkXMLPolyDataReader>(fileName);
    }
    if (extension == ".vtu")
    {
      return MakeReader<vtkXMLUnstructuredGridReader>(fileName);
    }
    if (extension == ".stl")
    {
      return MakeReader<vtkSTLReader>(fileName);
    }
    if (extension == ".obj")
    {
      return MakeReader<vtkOBJReader>(fileName);
    }
    if (extension == ".vtm")
    {
      return MakeReader<vtkXMLMultiBlockDataReader>(fileName);
    }
    if (extension == ".g" || extension == ".byu")
    {
      // The geometry file only: displacement, scalar and texture files are
      // not named by a model file.
      vtkNew<vtkBYUReader> reader;
      reader->SetGeometryFileName(fileName.c_str());
      reader->ReadDisplacementOff();
      reader->ReadScalarOff();
      reader->ReadTextureOff();
      return vtkSmartPointer<vtkAlgorithm>(reader.GetPointer());
    }
    if (extension == ".ucd")
    {
      // ASCII files (the mesh checker refuses binary ones), every node and
      // cell array.
      vtkNew<vtkAVSucdReader> reader;
      reader->SetFileName(fileName.c_str());
      reader->BinaryFileOff();
      return vtkSmartPointer<vtkAlgorithm>(reader.GetPointer());
    }
    return nullptr;
  }

  Writer NewWriter(const std::string& extension, bool polyData, const std::string& header) override
  {
    if (extension == ".vtk" && polyData)
    {
      auto writer = vtkSmartPointer<vtkPolyDataWriter>::New();
      writer->SetHeader(header.c_str());
      writer->SetFileTypeToBinary();
      return MakeWriter(writer.GetPointer());
    }
    if (extension == ".vtk")
    {
      auto writer = vtkSmartPointer<vtkUnstructuredGridWriter>::New();
      writer->SetHeader(header.c_str());
      writer->SetFileTypeToBinary();
      return MakeWriter(writer.GetPointer());
    }
    if (extension == ".vtp" && polyData)
    {
      auto writer = vtkSmartPointer<vtkXMLPolyDataWriter>::New();
      writer->SetCompressorTypeToZLib();
      return MakeWriter(writer.GetPointer());
    }
    if (extension == ".vtu" && !polyData)
    {
      auto writer = vtkSmartPointer<vtkXMLUnstructuredGridWriter>::New();
      writer->SetCompressorTypeToZLib();
      return MakeWriter(writer.GetPointer());
    }
    if (extension == ".stl" && polyData)
    {
      auto writer = vtkSmartPointer<vtkSTLWriter>::New();
      writer->SetHeader(header.c_str());
      writer->SetFileTypeToBinary();
      return MakeWriter(writer.GetPointer());
    }
    if (extension == ".ply" && polyData)
    {
      auto writer = vtkSmartPointer<vtkPLYWriter>::New();
      writer->AddComment(header);
      writer->SetFileTypeToBinary();
      return MakeWriter(writer.GetPointer());
    }
    if (extension == ".obj" && polyData)
    {
      auto writer = vtkSmartPointer<vtkOBJWriter>::New();
      return MakeWriter(writer.GetPointer());
    }
    if (extension == ".vtm")
    {
      auto writer = vtkSmartPointer<vtkXMLMultiBlockDataWriter>::New();
      writer->SetCompressorTypeToZLib();
      return MakeWriter(writer.GetPointer());
    }
    return Writer();
  }
};
} // namespace

extern "C" __attribute__((visibility("default"))) void* vtkKSDLModelFileIOInstance()
{
  static ModelFileIO io;
  return static_cast<vtkKSDLModelFileIO*>(&io);
}
