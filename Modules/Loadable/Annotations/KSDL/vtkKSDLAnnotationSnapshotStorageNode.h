#ifndef vtkKSDLAnnotationSnapshotStorageNode_h
#define vtkKSDLAnnotationSnapshotStorageNode_h

#include "vtkTarnelAnnotationsModuleKSDLExport.h"

#include <vtkKSDLStorageNode.h>

/// \brief Reads and writes the captured image of a scene snapshot as a PNG
/// file. A write goes to a file beside the target first, so that a failed
/// write leaves the old file as it was; a read that does not give an image
/// fails and leaves the node's image as it was.
class VTKTARNELANNOTATIONSMODULEKSDL_EXPORT vtkKSDLAnnotationSnapshotStorageNode : public vtkKSDLStorageNode
{
public:
  static vtkKSDLAnnotationSnapshotStorageNode* New();
  vtkTypeMacro(vtkKSDLAnnotationSnapshotStorageNode, vtkKSDLStorageNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "AnnotationSnapshotStorage"; }

  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;
  bool CanWriteFromReferenceNode(vtkKSDLNode* refNode) override;
  const char* GetDefaultWriteFileExtension() override { return "png"; }

protected:
  vtkKSDLAnnotationSnapshotStorageNode();
  ~vtkKSDLAnnotationSnapshotStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;

private:
  vtkKSDLAnnotationSnapshotStorageNode(const vtkKSDLAnnotationSnapshotStorageNode&) = delete;
  void operator=(const vtkKSDLAnnotationSnapshotStorageNode&) = delete;
};

#endif
