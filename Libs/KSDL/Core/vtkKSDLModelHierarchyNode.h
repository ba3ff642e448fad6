#ifndef vtkKSDLModelHierarchyNode_h
#define vtkKSDLModelHierarchyNode_h

#include "vtkKSDLDisplayableHierarchyNode.h"

class vtkKSDLModelDisplayNode;
class vtkKSDLModelNode;

/// \brief A hierarchy node of models: a branch of a model tree with its own
/// display node, optionally associated with one model node.
class KSDLCORE_EXPORT vtkKSDLModelHierarchyNode : public vtkKSDLDisplayableHierarchyNode
{
public:
  static vtkKSDLModelHierarchyNode* New();
  vtkTypeMacro(vtkKSDLModelHierarchyNode, vtkKSDLDisplayableHierarchyNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "ModelHierarchy"; }

  /// The associated node when it is a model (null otherwise).
  vtkKSDLModelNode* GetModelNode();
  /// The display node when it is a model display node (null otherwise).
  vtkKSDLModelDisplayNode* GetModelDisplayNode();

protected:
  vtkKSDLModelHierarchyNode();
  ~vtkKSDLModelHierarchyNode() override;

private:
  vtkKSDLModelHierarchyNode(const vtkKSDLModelHierarchyNode&) = delete;
  void operator=(const vtkKSDLModelHierarchyNode&) = delete;
};

#endif
