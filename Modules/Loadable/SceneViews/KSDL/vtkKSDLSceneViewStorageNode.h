#ifndef vtkKSDLSceneViewStorageNode_h
#define vtkKSDLSceneViewStorageNode_h

#include "vtkTarnelSceneViewsModuleKSDLExport.h"

#include <vtkKSDLStorageNode.h>

/// \brief Reads and writes the screenshot of a scene view node as a PNG
/// image (".png"), and the states the scene view restores with it.
///
/// Only scene views with a screenshot of 8- or 16-bit values, one to four
/// of them a pixel, are written. The captured states (the sequences of the
/// scene view's browser) are written together into one scene bundle beside
/// the screenshot ("View1.png" keeps them in "View1_states.ksb"), which the
/// storage node names in its file list and reads back with the screenshot.
/// States that a storage node of their own keeps (scene views saved while
/// each state had its own file) stay in those files: each that changed
/// since it was last read or written, or whose file is not in the
/// screenshot's folder, is written beside the screenshot as before
/// ("View1_Red.seq.ksb"). A write that fails leaves the old files as they
/// were; a read that cannot give every state back changes nothing. Writing
/// reports its progress (ProgressEvent, a fraction from 0 to 1).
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
