#include "vtkKSDLDiffusionTensorDisplayPropertiesNode.h"
#include "vtkKSDLDiffusionTensorVolumeDisplayNode.h"

#include <vtkObjectFactory.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLDiffusionTensorDisplayPropertiesNode);

//----------------------------------------------------------------------------
vtkKSDLDiffusionTensorDisplayPropertiesNode::vtkKSDLDiffusionTensorDisplayPropertiesNode()
  : ScalarInvariant(vtkKSDLDiffusionTensorVolumeDisplayNode::FractionalAnisotropy)
{
}

vtkKSDLDiffusionTensorDisplayPropertiesNode::~vtkKSDLDiffusionTensorDisplayPropertiesNode() = default;

void vtkKSDLDiffusionTensorDisplayPropertiesNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ScalarInvariant: " << GetScalarEnumAsString(this->ScalarInvariant) << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorDisplayPropertiesNode::SetScalarInvariant(int invariant)
{
  if (invariant < 0 || invariant >= vtkKSDLDiffusionTensorVolumeDisplayNode::InvariantCount)
  {
    vtkErrorMacro("SetScalarInvariant: unknown invariant " << invariant);
    return;
  }
  if (invariant == this->ScalarInvariant)
  {
    return;
  }
  this->ScalarInvariant = invariant;
  this->Modified();
}

//----------------------------------------------------------------------------
const char* vtkKSDLDiffusionTensorDisplayPropertiesNode::GetScalarEnumAsString(int invariant)
{
  return vtkKSDLDiffusionTensorVolumeDisplayNode::GetScalarInvariantAsString(invariant);
}

//----------------------------------------------------------------------------
void vtkKSDLDiffusionTensorDisplayPropertiesNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "scalarInvariant", GetScalarEnumAsString(this->ScalarInvariant));
}

void vtkKSDLDiffusionTensorDisplayPropertiesNode::ReadXMLAttributes(const char** atts)
{
  const int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "scalarInvariant"))
    {
      const int invariant = vtkKSDLDiffusionTensorVolumeDisplayNode::GetScalarInvariantFromString(a[1]);
      if (invariant >= 0)
      {
        this->SetScalarInvariant(invariant);
      }
    }
  }
  this->EndModify(wasModifying);
}

void vtkKSDLDiffusionTensorDisplayPropertiesNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLDiffusionTensorDisplayPropertiesNode* node = vtkKSDLDiffusionTensorDisplayPropertiesNode::SafeDownCast(anode);
  if (node)
  {
    this->SetScalarInvariant(node->ScalarInvariant);
  }
}
