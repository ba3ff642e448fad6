#ifndef vtkKSDLColorTableStorageNode_h
#define vtkKSDLColorTableStorageNode_h

#include "vtkKSDLStorageNode.h"

/// \brief Reads color tables into color table nodes and writes any color
/// node (tables and procedural ones) as a color table file.
///
/// Text form (.ctbl, .txt): "#" comment lines, then one entry a line:
/// "index name r g b a", components 0..255 (a optional), names with spaces
/// allowed; entries that are not listed stay undefined. CSV form (.csv):
/// header "LabelValue,Name,Color_R,Color_G,Color_B,Color_A", quoted cells.
///
/// A file that asks for more entries than MaximumNumberOfColors, or that
/// holds a malformed line, is refused before the node is touched.
class KSDLCORE_EXPORT vtkKSDLColorTableStorageNode : public vtkKSDLStorageNode
{
public:
  static vtkKSDLColorTableStorageNode* New();
  vtkTypeMacro(vtkKSDLColorTableStorageNode, vtkKSDLStorageNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "ColorTableStorage"; }

  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;
  bool CanWriteFromReferenceNode(vtkKSDLNode* refNode) override;
  const char* GetDefaultWriteFileExtension() override { return "ctbl"; }

  /// Largest entry index + 1 a file may ask for.
  static constexpr int MaximumNumberOfColors = 1 << 24;
  /// Largest color file read (bytes).
  static constexpr long long MaximumFileSize = 256LL * 1024 * 1024;

protected:
  vtkKSDLColorTableStorageNode();
  ~vtkKSDLColorTableStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;

private:
  vtkKSDLColorTableStorageNode(const vtkKSDLColorTableStorageNode&) = delete;
  void operator=(const vtkKSDLColorTableStorageNode&) = delete;
};

#endif
