#ifndef vtkKSDLSceneViewStorageNode_h
#define vtkKSDLSceneViewStorageNode_h

#include "vtkTarnelSceneViewsModuleKSDLExport.h"

#include <vtkKSDLStorageNode.h>

/// \brief Reads and writes the screenshot of a scene view node as a PNG
/// image (".png"), and writes the view states the scene view restores with
/// it.
///
/// Only scene views with a screenshot of 8- or 16-bit values, one to four
/// of them a pixel, are written. Each captured state (a sequence of the
/// scene view's browser) that changed since it was last read or written, or
/// whose file is not in the screenshot's folder, is written beside the
/// screenshot through its own storage node (its default one when it has
/// none), named after the screenshot and the captured node
/// ("View1_Red.seq.ksb"), so that reading the scene reads it back. A write
/// that fails leaves the old files as they were.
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
