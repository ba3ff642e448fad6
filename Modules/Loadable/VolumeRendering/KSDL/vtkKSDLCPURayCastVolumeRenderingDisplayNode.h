#ifndef vtkKSDLCPURayCastVolumeRenderingDisplayNode_h
#define vtkKSDLCPURayCastVolumeRenderingDisplayNode_h

#include "vtkKSDLVolumeRenderingDisplayNode.h"

/// \brief Volume rendering display node of one rendering method. The volume is
/// ray cast on the processor (fixed-point ray casting); no graphics card is
/// needed.
class VTKTARNELVOLUMERENDERINGMODULEKSDL_EXPORT vtkKSDLCPURayCastVolumeRenderingDisplayNode
  : public vtkKSDLVolumeRenderingDisplayNode
{
public:
  static vtkKSDLCPURayCastVolumeRenderingDisplayNode* New();
  vtkTypeMacro(vtkKSDLCPURayCastVolumeRenderingDisplayNode, vtkKSDLVolumeRenderingDisplayNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "CPURayCastVolumeRendering"; }

protected:
  vtkKSDLCPURayCastVolumeRenderingDisplayNode();
  ~vtkKSDLCPURayCastVolumeRenderingDisplayNode() override;

private:
  vtkKSDLCPURayCastVolumeRenderingDisplayNode(const vtkKSDLCPURayCastVolumeRenderingDisplayNode&) = delete;
  void operator=(const vtkKSDLCPURayCastVolumeRenderingDisplayNode&) = delete;
};

#endif
