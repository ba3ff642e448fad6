// The mesh-file module of the scene library (see vtkKSDLModelFileIO_p.h).

#include "vtkKSDLModelFileIO_p.h"

#include "itkFactoryRegistrarFormatLists.h"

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
// Picks a VTK reader or writer for a mesh file by its extension and hands it back set up but not
// yet run. NewReader() and NewWriter() expand the format table into a chain of comparisons, and
// the matching branch calls the Read or Write function of that name. Those functions set the
// format's options, while MakeReader() and MakeWriter() hide the differing VTK classes behind
// vtkAlgorithm and, for writers, two callables. A null reader or an empty Writer is the answer
// when nothing fits. The single instance is handed out by the exported C function at the end.
template <typename TWriter>
vtkKSDLModelFileIO::Writer MakeWriter(TWriter* writer)
{
  vtkKSDLModelFileIO::Writer made;
  made.Algorithm = writer;
  // SetFileName() and Write() are not part of vtkAlgorithm, so they are bound here while the
  // concrete type is still known. The lambdas hold a bare pointer and add no reference: the writer
  // has to outlive them, and the smart pointers in the Write functions end on return.
  made.SetFileName = [writer](const char* name) { writer->SetFileName(name); };
  made.Write = [writer]() { return writer->Write(); };
  return made;
}

// Fits reader classes that have SetFileName(). The name is set but the file is not read here; that
// waits until the reader is updated.
template <typename TReader>
vtkSmartPointer<vtkAlgorithm> MakeReader(const std::string& fileName)
{
  vtkNew<TReader> reader;
  reader->SetFileName(fileName.c_str());
  // vtkNew gives up its reference when the function returns, so the smart pointer has to take its
  // own before that.
  return vtkSmartPointer<vtkAlgorithm>(reader.GetPointer());
}

// One reader and one writer function per model format of the format table
// (ITKFormats.cmake), named after the format: Read<name> for every format,
// Write<name> for every format that writes. A format added to the table
// without them does not build.

vtkSmartPointer<vtkAlgorithm> ReadLegacy(const std::string& fileName)
{
  vtkNew<vtkDataSetReader> reader;
  reader->SetFileName(fileName.c_str());
  // By default the legacy reader loads just one array of a kind. Without these switches a mesh
  // with, say, three scalar arrays would come back with one.
  reader->ReadAllScalarsOn();
  reader->ReadAllVectorsOn();
  reader->ReadAllNormalsOn();
  reader->ReadAllTensorsOn();
  reader->ReadAllColorScalarsOn();
  reader->ReadAllTCoordsOn();
  reader->ReadAllFieldsOn();
  return vtkSmartPointer<vtkAlgorithm>(reader.GetPointer());
}

vtkSmartPointer<vtkAlgorithm> ReadXMLPolyData(const std::string& fileName)
{
  return MakeReader<vtkXMLPolyDataReader>(fileName);
}

vtkSmartPointer<vtkAlgorithm> ReadXMLGrid(const std::string& fileName)
{
  return MakeReader<vtkXMLUnstructuredGridReader>(fileName);
}

vtkSmartPointer<vtkAlgorithm> ReadSTL(const std::string& fileName)
{
  return MakeReader<vtkSTLReader>(fileName);
}

vtkSmartPointer<vtkAlgorithm> ReadOBJ(const std::string& fileName)
{
  return MakeReader<vtkOBJReader>(fileName);
}

vtkSmartPointer<vtkAlgorithm> ReadPLY(const std::string&)
{
  // Read by the mesh checker's own parser while it checks the file
  // (vtkKSDLMeshFileChecker::GetPLYMesh): no reader runs.
  return nullptr;
}

vtkSmartPointer<vtkAlgorithm> ReadBYU(const std::string& fileName)
{
  // The geometry file only: displacement, scalar and texture files are
  // not named by a model file.
  vtkNew<vtkBYUReader> reader;
  // vtkBYUReader names its geometry file through a method of its own, so MakeReader() does not
  // fit.
  reader->SetGeometryFileName(fileName.c_str());
  reader->ReadDisplacementOff();
  reader->ReadScalarOff();
  reader->ReadTextureOff();
  return vtkSmartPointer<vtkAlgorithm>(reader.GetPointer());
}

vtkSmartPointer<vtkAlgorithm> ReadUCD(const std::string& fileName)
{
  // ASCII files (the mesh checker refuses binary ones), every node and
  // cell array.
  vtkNew<vtkAVSucdReader> reader;
  reader->SetFileName(fileName.c_str());
  reader->BinaryFileOff();
  return vtkSmartPointer<vtkAlgorithm>(reader.GetPointer());
}

// The one format here that takes both kinds of mesh: polyData selects the writer class, and both
// are set to binary with the same header.
vtkKSDLModelFileIO::Writer WriteLegacy(bool polyData, const std::string& header)
{
  if (polyData)
  {
    auto writer = vtkSmartPointer<vtkPolyDataWriter>::New();
    writer->SetHeader(header.c_str());
    writer->SetFileTypeToBinary();
    return MakeWriter(writer.GetPointer());
  }
  auto writer = vtkSmartPointer<vtkUnstructuredGridWriter>::New();
  writer->SetHeader(header.c_str());
  writer->SetFileTypeToBinary();
  return MakeWriter(writer.GetPointer());
}

vtkKSDLModelFileIO::Writer WriteXMLPolyData(bool polyData, const std::string&)
{
  if (!polyData)
  {
    // An empty Writer tells the caller that this format does not take the mesh; no file is
    // touched.
    return vtkKSDLModelFileIO::Writer();
  }
  auto writer = vtkSmartPointer<vtkXMLPolyDataWriter>::New();
  writer->SetCompressorTypeToZLib();
  return MakeWriter(writer.GetPointer());
}

vtkKSDLModelFileIO::Writer WriteXMLGrid(bool polyData, const std::string&)
{
  if (polyData)
  {
    return vtkKSDLModelFileIO::Writer();
  }
  auto writer = vtkSmartPointer<vtkXMLUnstructuredGridWriter>::New();
  writer->SetCompressorTypeToZLib();
  return MakeWriter(writer.GetPointer());
}

vtkKSDLModelFileIO::Writer WriteSTL(bool polyData, const std::string& header)
{
  if (!polyData)
  {
    return vtkKSDLModelFileIO::Writer();
  }
  auto writer = vtkSmartPointer<vtkSTLWriter>::New();
  writer->SetHeader(header.c_str());
  writer->SetFileTypeToBinary();
  return MakeWriter(writer.GetPointer());
}

vtkKSDLModelFileIO::Writer WritePLY(bool polyData, const std::string& header)
{
  if (!polyData)
  {
    return vtkKSDLModelFileIO::Writer();
  }
  auto writer = vtkSmartPointer<vtkPLYWriter>::New();
  writer->AddComment(header);
  writer->SetFileTypeToBinary();
  return MakeWriter(writer.GetPointer());
}

vtkKSDLModelFileIO::Writer WriteOBJ(bool polyData, const std::string&)
{
  if (!polyData)
  {
    return vtkKSDLModelFileIO::Writer();
  }
  auto writer = vtkSmartPointer<vtkOBJWriter>::New();
  return MakeWriter(writer.GetPointer());
}

class ModelFileIO : public vtkKSDLModelFileIO
{
public:
  vtkSmartPointer<vtkAlgorithm> NewReader(const std::string& extension, const std::string& fileName) override
  {
// For a table entry named STL the macro becomes a comparison with its extension and a call of
// ReadSTL(fileName). The comparison is exact, so case and the leading dot matter.
#define TARNEL_MODEL_READER(name, formatExtension) \
  if (extension == formatExtension)                \
  {                                                \
    return Read##name(fileName);                   \
  }
    TARNEL_MODEL_READ_FORMATS(TARNEL_MODEL_READER)
#undef TARNEL_MODEL_READER
    // The files of a model hierarchy's blocks (not a format of a model node).
    if (extension == ".vtm")
    {
      return MakeReader<vtkXMLMultiBlockDataReader>(fileName);
    }
    return nullptr;
  }

  Writer NewWriter(const std::string& extension, bool polyData, const std::string& header) override
  {
#define TARNEL_MODEL_WRITER(name, formatExtension) \
  if (extension == formatExtension)                \
  {                                                \
    return Write##name(polyData, header);          \
  }
    TARNEL_MODEL_WRITE_FORMATS(TARNEL_MODEL_WRITER)
#undef TARNEL_MODEL_WRITER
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
  // The cast to the base class comes before the conversion to void*, so the receiver has to cast
  // back to vtkKSDLModelFileIO* and to no other type. The object is static: it is built on the
  // first call and must not be deleted.
  return static_cast<vtkKSDLModelFileIO*>(&io);
}
