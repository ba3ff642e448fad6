#ifndef vtkKSDLMarkupsJsonStorageNode_h
#define vtkKSDLMarkupsJsonStorageNode_h

#include "vtkTarnelMarkupsModuleKSDLExport.h"

#include <vtkKSDLMarkupsStorageNode.h>

#include <string>
#include <vector>

class vtkKSDLMarkupsDisplayNode;

/// \brief Reads and writes markups nodes as JSON markups files (.mrk.json).
///
/// A file holds a "markups" list with one entry per node: its type
/// ("Fiducial" or "Curve"), coordinate system ("LPS" or "RAS"), units,
/// lock, and its control points, each with an id, label, description,
/// position, orientation and the selected, locked and visibility flags.
/// Reading takes the entry MarkupIndex (the first by default); a file of
/// several markups is read into one node per entry. Writing writes one
/// entry.
class VTKTARNELMARKUPSMODULEKSDL_EXPORT vtkKSDLMarkupsJsonStorageNode : public vtkKSDLMarkupsStorageNode
{
public:
  static vtkKSDLMarkupsJsonStorageNode* New();
  vtkTypeMacro(vtkKSDLMarkupsJsonStorageNode, vtkKSDLMarkupsStorageNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MarkupsJsonStorage"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLMarkupsJsonStorageNode);

  /// The entry of the file's "markups" list that is read (0 the first).
  /// Writing a node writes a file of its one entry: the index is 0 again.
  vtkGetMacro(MarkupIndex, int);
  vtkSetClampMacro(MarkupIndex, int, 0, VTK_INT_MAX);

  /// Reads the markup type of each entry of the JSON markups file
  /// \a filePath into \a types, in file order. Returns why the file is not
  /// a markups file (empty when it is one).
  static std::string GetMarkupsTypesInFile(const char* filePath, std::vector<std::string>& types);

  /// Sets the display properties of the file read last on \a display.
  void ApplyDisplayPropertiesRead(vtkKSDLMarkupsDisplayNode* display);

  /// Largest file read (bytes).
  static constexpr long long MaximumFileSize = 256LL * 1024 * 1024;

protected:
  vtkKSDLMarkupsJsonStorageNode();
  ~vtkKSDLMarkupsJsonStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;

  int MarkupIndex = 0;

private:
  /// The "display" object of the file read last, as JSON text.
  std::string DisplayPropertiesRead;
  vtkKSDLMarkupsJsonStorageNode(const vtkKSDLMarkupsJsonStorageNode&) = delete;
  void operator=(const vtkKSDLMarkupsJsonStorageNode&) = delete;
};

#endif
