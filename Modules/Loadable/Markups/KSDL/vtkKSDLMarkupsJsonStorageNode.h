#ifndef vtkKSDLMarkupsJsonStorageNode_h
#define vtkKSDLMarkupsJsonStorageNode_h

#include "vtkTarnelMarkupsModuleKSDLExport.h"

#include <vtkKSDLMarkupsStorageNode.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class vtkKSDLMarkupsDisplayNode;
class vtkKSDLMarkupsNode;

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

#ifndef __VTK_WRAP__
  /// A markups file read once for the storage nodes that each read one of
  /// its markups (a file of many markups is then read once, not once per
  /// markup): its full path, its text and where its markups lie in it.
  struct FileText
  {
    std::string Path;
    std::string Text;
    std::vector<std::pair<size_t, size_t>> Markups;
  };
  /// Reads the markups file \a filePath; null with \a problem set when it
  /// is no markups file.
  static std::shared_ptr<const FileText> ReadFileText(const char* filePath, std::string& problem);
  /// The markup types of a file read so, in file order.
  static std::string GetMarkupsTypes(const FileText& file, std::vector<std::string>& types);
  /// Reads take their markup from \a file while it is set and is the file
  /// of the storage node; null makes them read the file again.
  void SetFileText(std::shared_ptr<const FileText> file)
  {
    this->FileTextToRead = std::move(file);
  }
#endif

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
#ifndef __VTK_WRAP__
  std::shared_ptr<const FileText> FileTextToRead;
  /// Appends the control points of \a markups as the JSON list of a file,
  /// its lines indented past \a indent.
  void WriteControlPoints(vtkKSDLMarkupsNode* markups, bool lps, const std::string& indent, std::string& text);
#endif
  /// The "display" object of the file read last, as JSON text.
  std::string DisplayPropertiesRead;
  vtkKSDLMarkupsJsonStorageNode(const vtkKSDLMarkupsJsonStorageNode&) = delete;
  void operator=(const vtkKSDLMarkupsJsonStorageNode&) = delete;
};

#endif
