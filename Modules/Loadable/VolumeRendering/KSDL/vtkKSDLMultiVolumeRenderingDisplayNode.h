#ifndef vtkKSDLMultiVolumeRenderingDisplayNode_h
#define vtkKSDLMultiVolumeRenderingDisplayNode_h

#include "vtkKSDLVolumeRenderingDisplayNode.h"

/// \brief Volume rendering display node of one rendering method. All volumes
/// shown with this method in a view are ray cast together on the graphics card,
/// so that overlapping volumes mix correctly.
class VTKTARNELVOLUMERENDERINGMODULEKSDL_EXPORT vtkKSDLMultiVolumeRenderingDisplayNode
  : public vtkKSDLVolumeRenderingDisplayNode
{
public:
  static vtkKSDLMultiVolumeRenderingDisplayNode* New();
  vtkTypeMacro(vtkKSDLMultiVolumeRenderingDisplayNode, vtkKSDLVolumeRenderingDisplayNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MultiVolumeRendering"; }

protected:
  vtkKSDLMultiVolumeRenderingDisplayNode();
  ~vtkKSDLMultiVolumeRenderingDisplayNode() override;

private:
  vtkKSDLMultiVolumeRenderingDisplayNode(const vtkKSDLMultiVolumeRenderingDisplayNode&) = delete;
  void operator=(const vtkKSDLMultiVolumeRenderingDisplayNode&) = delete;
};

#endif
