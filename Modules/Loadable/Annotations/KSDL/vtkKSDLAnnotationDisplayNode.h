#ifndef vtkKSDLAnnotationDisplayNode_h
#define vtkKSDLAnnotationDisplayNode_h

#include "vtkTarnelAnnotationsModuleKSDLExport.h"

#include <vtkKSDLDisplayNode.h>

/// \brief Display settings of an annotation node of an older scene (colour,
/// opacity, visibility: the common display properties), kept so that such
/// a scene is read and written again without loss.
class VTKTARNELANNOTATIONSMODULEKSDL_EXPORT vtkKSDLAnnotationDisplayNode : public vtkKSDLDisplayNode
{
public:
  static vtkKSDLAnnotationDisplayNode* New();
  vtkTypeMacro(vtkKSDLAnnotationDisplayNode, vtkKSDLDisplayNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "AnnotationDisplay"; }

protected:
  vtkKSDLAnnotationDisplayNode();
  ~vtkKSDLAnnotationDisplayNode() override;

private:
  vtkKSDLAnnotationDisplayNode(const vtkKSDLAnnotationDisplayNode&) = delete;
  void operator=(const vtkKSDLAnnotationDisplayNode&) = delete;
};

#endif
