#include "vtkKSDLModelHierarchyNode.h"
#include "vtkKSDLModelDisplayNode.h"
#include "vtkKSDLModelNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLModelHierarchyNode);

//----------------------------------------------------------------------------
vtkKSDLModelHierarchyNode::vtkKSDLModelHierarchyNode()
{
  // Unlike other hierarchy nodes, a model hierarchy is a group of models a
  // user picks (the output of a tool that makes many models): node selectors
  // list it. The entries that tie each model to its group are hidden by
  // whoever makes them.
  this->HideFromEditors = 0;
}

//----------------------------------------------------------------------------
vtkKSDLModelHierarchyNode::~vtkKSDLModelHierarchyNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLModelHierarchyNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkKSDLModelNode* vtkKSDLModelHierarchyNode::GetModelNode()
{
  return vtkKSDLModelNode::SafeDownCast(this->GetAssociatedNode());
}

//----------------------------------------------------------------------------
vtkKSDLModelDisplayNode* vtkKSDLModelHierarchyNode::GetModelDisplayNode()
{
  return vtkKSDLModelDisplayNode::SafeDownCast(this->GetDisplayNode());
}
