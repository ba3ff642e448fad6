/*
 * Declares a display node that differs from its base class in its type and tag name, with no
 * fields or settings of its own.
 */
#ifndef vtkKSDLGPURayCastVolumeRenderingDisplayNode_h
#define vtkKSDLGPURayCastVolumeRenderingDisplayNode_h

#include "vtkKSDLVolumeRenderingDisplayNode.h"

/// \brief Volume rendering display node of one rendering method. The volume is
/// ray cast on the graphics card.
class VTKTARNELVOLUMERENDERINGMODULEKSDL_EXPORT vtkKSDLGPURayCastVolumeRenderingDisplayNode
  : public vtkKSDLVolumeRenderingDisplayNode
{
public:
  static vtkKSDLGPURayCastVolumeRenderingDisplayNode* New();
  vtkTypeMacro(vtkKSDLGPURayCastVolumeRenderingDisplayNode, vtkKSDLVolumeRenderingDisplayNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  // The tag must stay distinct from "CPURayCastVolumeRendering" and "MultiVolumeRendering", the
  // tags of the sibling nodes, to tell the rendering methods apart.
  const char* GetNodeTagName() override { return "GPURayCastVolumeRendering"; }

protected:
  vtkKSDLGPURayCastVolumeRenderingDisplayNode();
  ~vtkKSDLGPURayCastVolumeRenderingDisplayNode() override;

private:
  vtkKSDLGPURayCastVolumeRenderingDisplayNode(const vtkKSDLGPURayCastVolumeRenderingDisplayNode&) = delete;
  void operator=(const vtkKSDLGPURayCastVolumeRenderingDisplayNode&) = delete;
};

#endif
