/*
 * Adds a cut target to the line markups node and otherwise relies on the superclass. The target is
 * held through a weak pointer, and a change to it is announced with Modified(). CopyContent()
 * passes it on by way of the same getter and setter.
 */
#include "vtkKSDLMarkupsTestLineNode.h"

#include <vtkKSDLI18N.h>

#include <vtkDataObject.h>
#include <vtkObjectFactory.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsTestLineNode);

//----------------------------------------------------------------------------
vtkKSDLMarkupsTestLineNode::vtkKSDLMarkupsTestLineNode() = default;
vtkKSDLMarkupsTestLineNode::~vtkKSDLMarkupsTestLineNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLMarkupsTestLineNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsTestLineNode::GetTypeDisplayName()
{
  return vtkKSDLI18N::Translate("vtkKSDLMarkupsTestLineNode", "Test Line");
}

//----------------------------------------------------------------------------
std::string vtkKSDLMarkupsTestLineNode::GetDefaultNodeNamePrefix()
{
  return vtkKSDLI18N::Translate("vtkKSDLMarkupsTestLineNode", "TL");
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsTestLineNode::HasCopyContent() const
{
  // GetClassName() gives the name of the object's actual class, so a subclass gets false here
  // until it overrides this method.
  return std::strcmp(this->GetClassName(), "vtkKSDLMarkupsTestLineNode") == 0;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsTestLineNode::CopyContent(vtkKSDLNode* node, bool deepCopy)
{
  // The superclass copy and the target change form one modification; the earlier state is kept and
  // handed back to EndModify().
  const int wasModifying = this->StartModify();
  this->Superclass::CopyContent(node, deepCopy);
  // For a node of another type the cast gives null, and the present target is kept.
  if (vtkKSDLMarkupsTestLineNode* other = vtkKSDLMarkupsTestLineNode::SafeDownCast(node))
  {
    // The pointer is shared even for a deep copy; the data set is not duplicated.
    this->SetCutTarget(other->GetCutTarget());
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
vtkDataObject* vtkKSDLMarkupsTestLineNode::GetCutTarget() const
{
  // The weak pointer turns null when the data set is deleted, so callers must test the result.
  return this->CutTarget;
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsTestLineNode::SetCutTarget(vtkDataObject* target)
{
  if (this->CutTarget == target)
  {
    return;
  }
  this->CutTarget = target;
  this->Modified();
}
