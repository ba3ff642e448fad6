#ifndef vtkKSDLModelFileIO_p_h
#define vtkKSDLModelFileIO_p_h

//  This file is not part of the public interface of the library.

#include <vtkAlgorithm.h>
#include <vtkSmartPointer.h>

#include <functional>
#include <string>

/// \brief VTK's readers and writers of mesh files (.vtk, .vtp, .vtu, .stl,
/// .obj, .ply; .g, .byu and .ucd are read only) for vtkKSDLModelStorageNode.
///
/// VTK's legacy, XML, geometry and PLY IO libraries (with the image IO and
/// compression libraries they bring) are needed only to read or write a
/// model file, so they live in the module libKSDLCoreModelFileIO.so beside
/// the scene library, loaded on the first model file (vtkKSDLModuleLoader).
/// The module only makes the readers and writers; the storage node checks
/// the files, runs them and checks what they wrote.
class vtkKSDLModelFileIO
{
public:
  virtual ~vtkKSDLModelFileIO() = default;

  /// A reader of the mesh format named by \a extension (".vtk", ".vtp",
  /// ".vtu", ".stl", ".obj", ".g" and ".byu" (MOVIE.BYU), ".ucd" (ASCII AVS
  /// UCD) or the multi-block ".vtm"; lower case) set to read \a fileName
  /// with all its arrays; null for another extension.
  virtual vtkSmartPointer<vtkAlgorithm> NewReader(const std::string& extension, const std::string& fileName) = 0;

  /// A writer of one format, with the calls that set its file name and write.
  struct Writer
  {
    vtkSmartPointer<vtkAlgorithm> Algorithm;
    std::function<void(const char*)> SetFileName;
    std::function<int()> Write;
  };
  /// A writer of the mesh format named by \a extension (".vtk", ".vtp",
  /// ".vtu", ".stl", ".ply" or ".obj") for a polygonal mesh (\a polyData) or
  /// an unstructured grid (".vtm": a multi-block data set of meshes), binary or compressed where the format allows;
  /// \a header goes where the format keeps a header or a comment. Its
  /// Algorithm is null for a format that does not write that kind of mesh.
  virtual Writer NewWriter(const std::string& extension, bool polyData, const std::string& header) = 0;
};

/// The module's entry point (returns its vtkKSDLModelFileIO), looked up by this name.
#define VTK_KSDL_MODEL_FILE_IO_ENTRY "vtkKSDLModelFileIOInstance"

#endif
