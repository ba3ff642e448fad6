#ifndef vtkKSDLSceneViewStorageNode_h
#define vtkKSDLSceneViewStorageNode_h

#include "vtkTarnelSceneViewsModuleKSDLExport.h"

#include <vtkKSDLStorageNode.h>

/// \brief Reads and writes the screenshot of a scene view node as a PNG
/// image (".png").
///
/// Only scene views with a screenshot of 8- or 16-bit values, one to four
/// of them a pixel, are written; a write that fails leaves the old file as
/// it was.
class VTKTARNELSCENEVIEWSMODULEKSDL_EXPORT vtkKSDLSceneViewStorageNode : public vtkKSDLStorageNode
{
public:
  static vtkKSDLSceneViewStorageNode* New();
  vtkTypeMacro(vtkKSDLSceneViewStorageNode, vtkKSDLStorageNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "SceneViewStorage"; }

  bool CanReadInReferenceNode(vtkKSDLNode* refNode) override;
  bool CanWriteFromReferenceNode(vtkKSDLNode* refNode) override;
  const char* GetDefaultWriteFileExtension() override { return "png"; }

protected:
  vtkKSDLSceneViewStorageNode();
  ~vtkKSDLSceneViewStorageNode() override;

  void InitializeSupportedReadFileTypes() override;
  void InitializeSupportedWriteFileTypes() override;
  int ReadDataInternal(vtkKSDLNode* refNode) override;
  int WriteDataInternal(vtkKSDLNode* refNode) override;

private:
  vtkKSDLSceneViewStorageNode(const vtkKSDLSceneViewStorageNode&) = delete;
  void operator=(const vtkKSDLSceneViewStorageNode&) = delete;
};

#endif
