#ifndef vtkKSDLSequenceStorageNode_h
#define vtkKSDLSequenceStorageNode_h

#include "vtkTarnelSequencesModuleKSDLExport.h"

#include <vtkKSDLStorageNode.h>

/// \brief Reads and writes a sequence of any node class as a sequence
/// bundle (".seq.ksb"): a scene bundle holding one node per item, each with
/// its data files, the item's index value in the attribute
/// "Sequences.IndexValue".
///
/// Bundles are extracted by the scene's bundle reader, which refuses
/// archives with absolute, ".." or linked entries and reads data files from
/// inside the bundle only.
class VTKTARNELSEQUENCESMODULEKSDL_EXPORT vtkKSDLSequenceStorageNode : public vtkKSDLStorageNode
{
public:
  static vtkKSDLSequenceStorageNode* New();
  vtkTypeMacro(vtkKSDLSequenceStorageNode, vtkKSDLStorageNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "SequenceStorage"; }

  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;
  bool CanWriteFromReferenceNode(vtkKSDLNode* refNode) override;
  const char* GetDefaultWriteFileExtension() override { return "seq.ksb"; }

protected:
  vtkKSDLSequenceStorageNode();
  ~vtkKSDLSequenceStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;

private:
  vtkKSDLSequenceStorageNode(const vtkKSDLSequenceStorageNode&) = delete;
  void operator=(const vtkKSDLSequenceStorageNode&) = delete;
};

#endif
