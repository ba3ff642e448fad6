#ifndef vtkKSDLMeshFileChecker_h
#define vtkKSDLMeshFileChecker_h

#include "KSDLCoreExport.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <iosfwd>
#include <string>
#include <vector>

class vtkPointSet;
class vtkPolyData;
class vtkUnsignedCharArray;

/// \brief Checks model mesh files before VTK's readers see them, and reads
/// PLY files with a checking parser of its own.
///
/// VTK's mesh readers trust the counts a file states: they allocate what a
/// header claims and index points by the numbers in cell lists. CheckFile()
/// compares a file with what it claims before any reader runs:
/// - legacy VTK (".vtk"): walked section by section as the readers read it:
///   every section holds all the values its header announces (text values
///   are numbers, finite), every cell block adds up (in both cell layouts);
/// - VTK XML (".vtp", ".vtu"): the root element, every element and array
///   the reader will meet, and the counts against what the file can hold;
/// - STL (".stl"): a binary file's triangle count against its size;
/// - OBJ (".obj"): a text file whose vertices, normals and texture
///   coordinates are finite numbers and whose faces name existing ones,
///   holding as many of each as a comment states ("# 320 faces"); a last
///   line without its line end is a warning. A statement may go on over
///   several lines, each but its last ending in a backslash (see
///   ReadOBJStatement). Vertex colours ("v x y z r g b", with an opacity
///   after them: "v x y z r g b a") are kept in GetOBJVertexColors();
/// - MOVIE.BYU (".g", ".byu"): a text file whose part ranges, coordinates
///   and connectivity are all there, every connectivity entry naming an
///   existing point and every polygon closed;
/// - AVS UCD (".ucd"): an ASCII file walked whole (nodes with unique ids,
///   cells of known types naming existing nodes, node and cell data of the
///   stated sizes); binary UCD files are refused;
/// - VTK multi-block (".vtm"): its elements, and every block file it names
///   checked as a file of its own;
/// - PLY (".ply"): parsed whole (header known, every element and list
///   inside the data, face indices naming existing vertices); the mesh is
///   then in GetPLYMesh().
/// The coordinate-system text found in a header ("SPACE=...") is kept in
/// GetMarker().
class KSDLCORE_EXPORT vtkKSDLMeshFileChecker : public vtkObject
{
public:
  static vtkKSDLMeshFileChecker* New();
  vtkTypeMacro(vtkKSDLMeshFileChecker, vtkObject);

  /// Checks \a fileName of the model format named by \a extension (lower
  /// case, with the dot). False with GetErrorString() set (a message for
  /// users) when the file is refused.
  bool CheckFile(const std::string& fileName, const std::string& extension);
  const std::string& GetErrorString() const { return this->ErrorString; }
  /// What the user should know of a file that passed (empty when nothing):
  /// a text file whose last line has no line end, for one.
  const std::string& GetWarningString() const { return this->WarningString; }
  /// The header text that names the coordinate system, if any.
  const std::string& GetMarker() const { return this->Marker; }
  /// The mesh of the last PLY file checked (null for other formats).
  vtkPolyData* GetPLYMesh() const;

  /// Whether the last OBJ file checked continues a statement over several
  /// lines (VTK's reader takes only some of those forms: the storage node
  /// gives it the statements joined).
  bool GetOBJHasContinuations() const { return this->OBJHasContinuations; }
  /// The colours of the vertices of the last OBJ file checked, one tuple per
  /// "v" line in file order (RGB, or RGBA when a vertex gives an opacity),
  /// as bytes: values of 0 to 1 are scaled to 0 to 255, a file with a value
  /// above 1 is taken to give 0 to 255. Null when the file gives no colours
  /// or not one for every vertex (GetWarningString() then says so).
  vtkUnsignedCharArray* GetOBJVertexColors() const;
  /// The vertex (from 0, negative indices resolved) of every corner of the
  /// faces of the last OBJ file checked, face after face, and the number of
  /// corners of each face; kept only when the file gives vertex colours.
  const std::vector<long long>& GetOBJFaceCorners() const { return this->OBJFaceCorners; }
  const std::vector<int>& GetOBJFaceSizes() const { return this->OBJFaceSizes; }

  /// Reads one statement of an OBJ file into \a statement: a line, joined
  /// with the lines after it while it ends in a backslash (blanks and a
  /// carriage return after the backslash allowed); each backslash becomes a
  /// blank. Comment lines do not go on. \a lines counts the lines read.
  /// False at the end of the input. \a continued tells whether the
  /// statement went on over more than one line.
  static bool ReadOBJStatement(std::istream& input, std::string& statement, long long& lines, bool& continued);
  /// The statements of the OBJ file \a fileName, one per line (as
  /// ReadOBJStatement joins them); false when it cannot be read.
  static bool JoinOBJStatements(const std::string& fileName, std::string& joined);

  /// Parses the whole content of a PLY file into \a output.
  static bool ParsePLY(const std::string& content, std::string& marker, std::string& why, vtkPolyData* output);
  /// The structure of a VTK XML file that its reader relies on: the root
  /// element's attributes and every array's type, components and format.
  static bool CheckVTKXMLStructure(const std::string& xml, const std::string& expectedType, std::string& why);
  /// Every cell of \a mesh refers to existing points, cell types are known
  /// and point and cell arrays match the mesh.
  static bool CellsAreValid(vtkPointSet* mesh, std::string& why);
  /// Every point of \a mesh has finite coordinates.
  static bool PointsAreFinite(vtkPointSet* mesh, std::string& why);
  /// CellsAreValid() and PointsAreFinite(): the checks of a mesh just read.
  static bool MeshIsValid(vtkPointSet* mesh, std::string& why);
  /// The files a VTK multi-block file (".vtm") names for its data sets, in
  /// their order, relative names taken from the file's folder; false with
  /// \a why set when it is not a multi-block file or is malformed.
  static bool ListMultiBlockFiles(const std::string& fileName, std::vector<std::string>& files, std::string& why);

protected:
  vtkKSDLMeshFileChecker() = default;
  ~vtkKSDLMeshFileChecker() override = default;

  bool Refuse(const std::string& fileName, const std::string& why);
  bool CheckLegacyFile(const std::string& fileName, const std::string& head, double size);
  bool CheckSTLFile(const std::string& fileName, const std::string& head, double size);
  bool CheckOBJFile(const std::string& fileName, const std::string& head, double size);
  bool CheckBYUFile(const std::string& fileName, const std::string& head, double size);
  bool CheckUCDFile(const std::string& fileName, const std::string& head, double size);
  bool CheckPLYFile(const std::string& fileName, const std::string& head, double size);
  bool CheckXMLPolyDataFile(const std::string& fileName, const std::string& head, double size);
  bool CheckXMLGridFile(const std::string& fileName, const std::string& head, double size);
  bool CheckXMLFile(const std::string& fileName, const std::string& expectedType, const std::string& head, double size);

  std::string ErrorString;
  std::string WarningString;
  std::string Marker;
  vtkSmartPointer<vtkPolyData> PLYMesh;
  bool OBJHasContinuations = false;
  vtkSmartPointer<vtkUnsignedCharArray> OBJVertexColors;
  std::vector<long long> OBJFaceCorners;
  std::vector<int> OBJFaceSizes;

private:
  vtkKSDLMeshFileChecker(const vtkKSDLMeshFileChecker&) = delete;
  void operator=(const vtkKSDLMeshFileChecker&) = delete;
};

#endif
