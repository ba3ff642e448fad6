#include "vtkKSDLModelHierarchyNode.h"
#include "vtkKSDLModelDisplayNode.h"
#include "vtkKSDLModelNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLModelHierarchyNode);

//----------------------------------------------------------------------------
vtkKSDLModelHierarchyNode::vtkKSDLModelHierarchyNode() = default;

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
