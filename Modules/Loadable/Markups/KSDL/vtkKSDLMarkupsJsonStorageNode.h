#ifndef vtkKSDLMarkupsJsonStorageNode_h
#define vtkKSDLMarkupsJsonStorageNode_h

#include "vtkTarnelMarkupsModuleKSDLExport.h"

#include <vtkKSDLMarkupsStorageNode.h>

/// \brief Reads and writes markups nodes as JSON markups files (.mrk.json).
///
/// A file holds a "markups" list with one entry per node: its type
/// ("Fiducial" or "Curve"), coordinate system ("LPS" or "RAS"), units,
/// lock, and its control points, each with an id, label, description,
/// position, orientation and the selected, locked and visibility flags.
/// Reading takes the first entry.
class VTKTARNELMARKUPSMODULEKSDL_EXPORT vtkKSDLMarkupsJsonStorageNode : public vtkKSDLMarkupsStorageNode
{
public:
  static vtkKSDLMarkupsJsonStorageNode* New();
  vtkTypeMacro(vtkKSDLMarkupsJsonStorageNode, vtkKSDLMarkupsStorageNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MarkupsJsonStorage"; }

  /// Largest file read (bytes).
  static constexpr long long MaximumFileSize = 256LL * 1024 * 1024;

protected:
  vtkKSDLMarkupsJsonStorageNode();
  ~vtkKSDLMarkupsJsonStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;

private:
  vtkKSDLMarkupsJsonStorageNode(const vtkKSDLMarkupsJsonStorageNode&) = delete;
  void operator=(const vtkKSDLMarkupsJsonStorageNode&) = delete;
};

#endif
