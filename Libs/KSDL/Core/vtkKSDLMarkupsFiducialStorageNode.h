#ifndef vtkKSDLMarkupsFiducialStorageNode_h
#define vtkKSDLMarkupsFiducialStorageNode_h

#include "vtkKSDLStorageNode.h"

#include <string>
#include <vector>

class vtkKSDLMarkupsNode;

/// \brief Reads and writes the control points of a markups node as a point
/// list file (.fcsv): comment lines starting with "#", then one line of
/// comma-separated fields per point.
///
/// Fields: id, x, y, z, orientation (w, x, y, z), visibility, selected,
/// locked, label, description, associated node ID. A "# columns = ..."
/// comment names the fields of a file; without one the order above is
/// taken. "# CoordinateSystem = LPS" (or RAS, or the legacy codes 0 for RAS
/// and 1 for LPS) says in which system the coordinates are; files are
/// written in LPS. Fields holding a comma or a double quote are quoted.
///
/// Every point of the file is read as defined. Reading replaces the points
/// of the node only when the whole file reads; a node of a fixed number of
/// points (an ROI) takes the positions of its points in order. Writing goes
/// to a temporary file renamed over the target, so a failed write leaves
/// an existing file as it was.
class KSDLCORE_EXPORT vtkKSDLMarkupsFiducialStorageNode : public vtkKSDLStorageNode
{
public:
  static vtkKSDLMarkupsFiducialStorageNode* New();
  vtkTypeMacro(vtkKSDLMarkupsFiducialStorageNode, vtkKSDLStorageNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MarkupsFiducialStorage"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLMarkupsFiducialStorageNode);

  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;
  bool CanWriteFromReferenceNode(vtkKSDLNode* refNode) override;
  const char* GetDefaultWriteFileExtension() override { return "fcsv"; }

  /// Coordinate system of written files (vtkKSDLStorageNode codes: RAS or
  /// LPS, LPS by default).
  vtkGetMacro(CoordinateSystem, int);
  void SetCoordinateSystem(int system);

  /// Largest point list file read (bytes).
  static constexpr long long MaximumFileSize = 256LL * 1024 * 1024;

  /// The line of one point; \a position in the file's coordinate system.
  static std::string PointToLine(const std::string& id, const double position[3], bool visible, bool selected,
    bool locked, const std::string& label, const std::string& description);

protected:
  vtkKSDLMarkupsFiducialStorageNode();
  ~vtkKSDLMarkupsFiducialStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;

  int CoordinateSystem;

private:
  vtkKSDLMarkupsFiducialStorageNode(const vtkKSDLMarkupsFiducialStorageNode&) = delete;
  void operator=(const vtkKSDLMarkupsFiducialStorageNode&) = delete;
};

#endif
