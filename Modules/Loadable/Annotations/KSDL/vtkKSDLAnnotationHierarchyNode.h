#ifndef vtkKSDLAnnotationHierarchyNode_h
#define vtkKSDLAnnotationHierarchyNode_h

#include "vtkTarnelAnnotationsModuleKSDLExport.h"

#include <vtkKSDLHierarchyNode.h>

/// \brief A folder of annotations in an older scene: a hierarchy node whose
/// children hold the annotation nodes (parent and associated node are the
/// hierarchy node's references).
class VTKTARNELANNOTATIONSMODULEKSDL_EXPORT vtkKSDLAnnotationHierarchyNode : public vtkKSDLHierarchyNode
{
public:
  static vtkKSDLAnnotationHierarchyNode* New();
  vtkTypeMacro(vtkKSDLAnnotationHierarchyNode, vtkKSDLHierarchyNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "AnnotationHierarchy"; }

protected:
  vtkKSDLAnnotationHierarchyNode();
  ~vtkKSDLAnnotationHierarchyNode() override;

private:
  vtkKSDLAnnotationHierarchyNode(const vtkKSDLAnnotationHierarchyNode&) = delete;
  void operator=(const vtkKSDLAnnotationHierarchyNode&) = delete;
};

#endif
