#ifndef vtkKSDLMarkupsFiducialStorageNode_h
#define vtkKSDLMarkupsFiducialStorageNode_h

#include "vtkKSDLMarkupsStorageNode.h"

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
/// written in LPS unless the storage node says RAS. Fields holding the
/// delimiter, a double quote or a line break are quoted (a quoted field may
/// span lines). Text fields (id, label, description) that a spreadsheet
/// would take for a formula, starting with "=", "+", "-" or "@", are written
/// after an apostrophe, which reading takes away again; coordinates are
/// written as numbers.
///
/// Every point of the file is read as defined. Reading replaces the points
/// of the node only when the whole file reads; a node of a fixed number of
/// points (an ROI) takes the positions of its points in order. Writing goes
/// to a temporary file renamed over the target, so a failed write leaves
/// an existing file as it was.
class KSDLCORE_EXPORT vtkKSDLMarkupsFiducialStorageNode : public vtkKSDLMarkupsStorageNode
{
public:
  static vtkKSDLMarkupsFiducialStorageNode* New();
  vtkTypeMacro(vtkKSDLMarkupsFiducialStorageNode, vtkKSDLMarkupsStorageNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MarkupsFiducialStorage"; }

  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;
  bool CanWriteFromReferenceNode(vtkKSDLNode* refNode) override;
  const char* GetDefaultWriteFileExtension() override { return "fcsv"; }

  // The coordinate system of written files (LPS by default) is the markups
  // storage node's.

  /// Largest point list file read (bytes).
  static constexpr long long MaximumFileSize = 256LL * 1024 * 1024;

  /// The line of one point; \a position in the file's coordinate system.
  static std::string PointToLine(const std::string& id, const double position[3], bool visible, bool selected,
    bool locked, const std::string& label, const std::string& description, char delimiter = ',');

  /// The character between the fields of a line ("," by default; only the
  /// first character counts, empty text restores ","). A tab makes lines
  /// that paste into spreadsheets.
  const char* GetFieldDelimiterCharacters() const { return this->FieldDelimiterText.c_str(); }
  void SetFieldDelimiterCharacters(const char* characters);
  /// Point \a n of \a markups as one line of the file (coordinates in the
  /// storage node's system); empty for no such point.
  std::string ConvertControlPointToString(vtkKSDLMarkupsNode* markups, int n);
  /// Point \a n of \a markups from such a line (n equal to the number of
  /// points appends one). False, and nothing changed, for a line that holds
  /// no point, an index outside the list or a full list.
  bool SetControlPointFromString(vtkKSDLMarkupsNode* markups, int n, const std::string& line);

protected:
  vtkKSDLMarkupsFiducialStorageNode();
  ~vtkKSDLMarkupsFiducialStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;

  char FieldDelimiter = ',';
  std::string FieldDelimiterText = ",";

private:
  vtkKSDLMarkupsFiducialStorageNode(const vtkKSDLMarkupsFiducialStorageNode&) = delete;
  void operator=(const vtkKSDLMarkupsFiducialStorageNode&) = delete;
};

#endif
