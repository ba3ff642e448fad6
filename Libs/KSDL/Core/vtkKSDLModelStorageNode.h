#ifndef vtkKSDLModelStorageNode_h
#define vtkKSDLModelStorageNode_h

#include "vtkKSDLMeshFileChecker.h"
#include "vtkKSDLStorageNode.h"

#include <vtkNew.h>

class vtkKSDLMessageCollection;
class vtkPointSet;
class vtkPolyData;

/// \brief Reads and writes model meshes: legacy VTK (.vtk), VTK XML poly
/// data (.vtp) and unstructured grids (.vtu), STL (.stl), Wavefront OBJ
/// (.obj) and PLY (.ply, read by a checking parser of its own).
///
/// Meshes are in RAS in the scene. Files are in CoordinateSystem (LPS by
/// default) unless they say otherwise: a "SPACE=RAS" or "SPACE=LPS" marker in the header text (legacy
/// VTK header line, STL header, OBJ and PLY comments) or a "SPACE" string in
/// the field data (XML formats). Files are written in CoordinateSystem (LPS
/// by default) with the marker.
///
/// Before a reader allocates anything the header counts are compared with
/// what the file can hold; a refused or failed read leaves the node as it was.
class KSDLCORE_EXPORT vtkKSDLModelStorageNode : public vtkKSDLStorageNode
{
public:
  static vtkKSDLModelStorageNode* New();
  vtkTypeMacro(vtkKSDLModelStorageNode, vtkKSDLStorageNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "ModelStorage"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLModelStorageNode);

  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;
  bool CanWriteFromReferenceNode(vtkKSDLNode* refNode) override;
  const char* GetDefaultWriteFileExtension() override { return "vtk"; }

  /// Coordinate system of written files (CoordinateSystemLPS by default),
  /// and the one files that name none are read in.
  vtkGetMacro(CoordinateSystem, int);
  vtkSetMacro(CoordinateSystem, int);
  /// Coordinate system found in the last file read.
  vtkGetMacro(FileCoordinateSystem, int);

  /// Header text written into legacy VTK and STL files ("... SPACE=LPS").
  static std::string GetHeaderText(int coordinateSystem);
  /// The coordinate system a header text names (-1 when none).
  static int GetCoordinateSystemFromText(const std::string& text);

protected:
  vtkKSDLModelStorageNode();
  ~vtkKSDLModelStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;

  /// Reads a file that \a checker has just checked (PLY: its parsed mesh);
  /// failures go to \a messages.
  vtkSmartPointer<vtkPointSet> ReadMesh(const std::string& fileName, const std::string& extension,
    vtkKSDLMeshFileChecker* checker, vtkKSDLMessageCollection* messages);
  bool WriteMesh(vtkPointSet* mesh, const std::string& fileName, const std::string& extension);
  /// Whether a file just written reads back with the cells (and points) of
  /// \a written; false with the reason.
  bool ReadsBackAs(const std::string& fileName, const std::string& extension, vtkPointSet* written, std::string& why);

  int CoordinateSystem = CoordinateSystemLPS;
  int FileCoordinateSystem = CoordinateSystemLPS;
  /// Checks every file before a reader sees it (and parses PLY files).
  vtkNew<vtkKSDLMeshFileChecker> Checker;

private:
  vtkKSDLModelStorageNode(const vtkKSDLModelStorageNode&) = delete;
  void operator=(const vtkKSDLModelStorageNode&) = delete;
};

#endif
