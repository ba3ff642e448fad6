/*
 * Stores the settings of a volume rendering and finds the nodes it refers to. The volume property,
 * shader property and ROI are kept as node references by role and looked up on each call, so no
 * pointer to them is held here and a node of another class comes back as null. The six plain
 * settings are written to XML, read back and copied through their setters. IsFastClippingAvailable
 * changes nothing: it inspects the clip node and tells a caller which way of clipping is needed.
 */
#include "vtkKSDLVolumeRenderingDisplayNode.h"

#include "vtkKSDLShaderPropertyNode.h"
#include "vtkKSDLVolumePropertyNode.h"

#include <vtkKSDLClipNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewNode.h>
#include <vtkKSDLVolumeNode.h>

#include <vtkNew.h>

#include <cstring>
#include <vector>

//----------------------------------------------------------------------------
vtkKSDLVolumeRenderingDisplayNode::vtkKSDLVolumeRenderingDisplayNode()
{
  // A volume rendering is drawn in 3D views only.
  this->Visibility2D = 0;
  this->Visibility3D = 1;
}

//----------------------------------------------------------------------------
vtkKSDLVolumeRenderingDisplayNode::~vtkKSDLVolumeRenderingDisplayNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "CroppingEnabled: " << this->CroppingEnabled << "\n";
  os << indent << "FollowVolumeDisplayNode: " << this->FollowVolumeDisplayNode << "\n";
  os << indent << "IgnoreVolumeDisplayNodeThreshold: " << this->IgnoreVolumeDisplayNodeThreshold << "\n";
  os << indent << "ClippingSoftEdgeVoxels: " << this->ClippingSoftEdgeVoxels << "\n";
  os << indent << "ClippingBlankVoxelValue: " << this->ClippingBlankVoxelValue << "\n";
  os << indent << "AutoClippingBlankVoxelValue: " << this->AutoClippingBlankVoxelValue << "\n";
}

//----------------------------------------------------------------------------
vtkKSDLVolumeNode* vtkKSDLVolumeRenderingDisplayNode::GetVolumeNode()
{
  // Null both when there is no displayable node and when it is of another class, so callers must
  // check the result.
  return vtkKSDLVolumeNode::SafeDownCast(this->GetDisplayableNode());
}

//----------------------------------------------------------------------------
const char* vtkKSDLVolumeRenderingDisplayNode::GetVolumePropertyNodeID() const
{
  return this->GetNodeReferenceID(GetVolumePropertyNodeReferenceRole());
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayNode::SetAndObserveVolumePropertyNodeID(const char* volumePropertyNodeID)
{
  // Only the ID goes into the reference role. Passing null clears the reference, after which
  // GetVolumePropertyNode finds no node.
  this->SetNodeReferenceID(GetVolumePropertyNodeReferenceRole(), volumePropertyNodeID);
}

//----------------------------------------------------------------------------
vtkKSDLVolumePropertyNode* vtkKSDLVolumeRenderingDisplayNode::GetVolumePropertyNode()
{
  return vtkKSDLVolumePropertyNode::SafeDownCast(this->GetNodeReference(GetVolumePropertyNodeReferenceRole()));
}

//----------------------------------------------------------------------------
const char* vtkKSDLVolumeRenderingDisplayNode::GetShaderPropertyNodeID() const
{
  return this->GetNodeReferenceID(GetShaderPropertyNodeReferenceRole());
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayNode::SetAndObserveShaderPropertyNodeID(const char* shaderPropertyNodeID)
{
  this->SetNodeReferenceID(GetShaderPropertyNodeReferenceRole(), shaderPropertyNodeID);
}

//----------------------------------------------------------------------------
vtkKSDLShaderPropertyNode* vtkKSDLVolumeRenderingDisplayNode::GetShaderPropertyNode()
{
  return vtkKSDLShaderPropertyNode::SafeDownCast(this->GetNodeReference(GetShaderPropertyNodeReferenceRole()));
}

//----------------------------------------------------------------------------
vtkKSDLShaderPropertyNode* vtkKSDLVolumeRenderingDisplayNode::GetOrCreateShaderPropertyNode(vtkKSDLScene* scene)
{
  // A shader property that is already referenced wins, and the scene argument is then not looked
  // at, so repeated calls return the same node.
  if (vtkKSDLShaderPropertyNode* existing = this->GetShaderPropertyNode())
  {
    return existing;
  }
  if (!scene)
  {
    return nullptr;
  }
  vtkNew<vtkKSDLShaderPropertyNode> shaderProperty;
  // The node has to enter the scene before it can be referenced, because the reference is made by
  // ID. The ID is taken from the node AddNode returns, so the reference and the returned pointer
  // name the same node. The caller gets a plain pointer and does not own it.
  vtkKSDLNode* added = scene->AddNode(shaderProperty);
  if (!added)
  {
    return nullptr;
  }
  this->SetAndObserveShaderPropertyNodeID(added->GetID());
  return vtkKSDLShaderPropertyNode::SafeDownCast(added);
}

//----------------------------------------------------------------------------
const char* vtkKSDLVolumeRenderingDisplayNode::GetROINodeID() const
{
  return this->GetNodeReferenceID(GetROINodeReferenceRole());
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayNode::SetAndObserveROINodeID(const char* roiNodeID)
{
  this->SetNodeReferenceID(GetROINodeReferenceRole(), roiNodeID);
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsROINode* vtkKSDLVolumeRenderingDisplayNode::GetMarkupsROINode()
{
  return vtkKSDLMarkupsROINode::SafeDownCast(this->GetNodeReference(GetROINodeReferenceRole()));
}

//----------------------------------------------------------------------------
vtkKSDLDisplayableNode* vtkKSDLVolumeRenderingDisplayNode::GetROINode()
{
  // The same lookup with a wider return type, so it is null in the same cases as
  // GetMarkupsROINode.
  return this->GetMarkupsROINode();
}

//----------------------------------------------------------------------------
vtkKSDLViewNode* vtkKSDLVolumeRenderingDisplayNode::GetFirstViewNode()
{
  vtkKSDLScene* scene = this->GetScene();
  if (!scene)
  {
    return nullptr;
  }
  std::vector<vtkKSDLNode*> views;
  scene->GetNodesByClass("vtkKSDLViewNode", views);
  // Views are tried in the order the scene hands them over, and the first that passes
  // IsDisplayableInView ends the search. Null means that the node has no scene or that no 3D view
  // shows it.
  for (vtkKSDLNode* node : views)
  {
    if (this->IsDisplayableInView(node->GetID()))
    {
      return vtkKSDLViewNode::SafeDownCast(node);
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
bool vtkKSDLVolumeRenderingDisplayNode::IsFastClippingAvailable(vtkKSDLMessageCollection* messages)
{
  vtkKSDLClipNode* clipNode = this->GetClipNode();
  // Without a clip node there is nothing to cut, which planes handle trivially. Whether clipping
  // is switched on is not asked: the answer depends on the clip node alone.
  if (!clipNode)
  {
    return true;
  }
  int active = 0;
  // Once false it stays false, but the loop goes on so that messages gathers a reason for each
  // node that stands in the way.
  bool fast = true;
  for (int i = 0; i < clipNode->GetNumberOfClippingNodes(); ++i)
  {
    vtkKSDLNode* node = clipNode->GetNthClippingNode(i);
    const int state = clipNode->GetNthClippingNodeState(i);
    // Nodes that are gone or switched off are left out of the count too. A union of two nodes with
    // one off therefore has one active node and remains fast.
    if (!node || state == vtkKSDLClipNode::ClipOff)
    {
      continue;
    }
    ++active;
    // Either side of a plane is a half space, which one clipping plane can cut, so the state needs
    // no check here.
    if (vtkKSDLSliceNode::SafeDownCast(node) || vtkKSDLMarkupsPlaneNode::SafeDownCast(node))
    {
      continue;
    }
    if (vtkKSDLMarkupsROINode::SafeDownCast(node))
    {
      // The inside of a box is the intersection of the half spaces of its faces. Its outside is
      // not convex, so no intersection of planes can describe it.
      if (state != vtkKSDLClipNode::ClipPositiveSpace)
      {
        fast = false;
        if (messages)
        {
          // The name may be null, and adding a null pointer to a std::string is undefined, hence
          // the empty text in its place.
          messages->AddWarning(std::string("Keeping the outside of ROI '") + (node->GetName() ? node->GetName() : "") +
                               "' needs clipping voxel by voxel.");
        }
      }
      continue;
    }
    fast = false;
    if (messages)
    {
      messages->AddWarning(std::string("Clipping by '") + (node->GetName() ? node->GetName() : "") + "' (" +
                           node->GetClassName() + ") is not done by volume rendering.");
    }
  }
  // Needs the final count, so it comes after the loop. With one active node, union and
  // intersection are the same. With two, such as x below 0 or x above 50, the kept space is in two
  // pieces, which intersected planes cannot give.
  if (active > 1 && clipNode->GetClipType() == vtkKSDLClipNode::ClipUnion)
  {
    fast = false;
    if (messages)
    {
      messages->AddWarning("The union of several clipping nodes needs clipping voxel by voxel.");
    }
  }
  return fast;
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // The attribute names must match the strings compared in ReadXMLAttributes, or a saved setting
  // is dropped on loading.
  WriteXMLAttribute(of, "croppingEnabled", BoolToString(this->CroppingEnabled));
  WriteXMLAttribute(of, "followVolumeDisplayNode", BoolToString(this->FollowVolumeDisplayNode));
  WriteXMLAttribute(of, "ignoreVolumeDisplayNodeThreshold", BoolToString(this->IgnoreVolumeDisplayNodeThreshold));
  WriteXMLAttribute(of, "clippingSoftEdgeVoxels", DoubleToString(this->ClippingSoftEdgeVoxels));
  WriteXMLAttribute(of, "clippingBlankVoxelValue", DoubleToString(this->ClippingBlankVoxelValue));
  WriteXMLAttribute(of, "autoClippingBlankVoxelValue", BoolToString(this->AutoClippingBlankVoxelValue));
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayNode::ReadXMLAttributes(const char** atts)
{
  // StartModify and EndModify bracket all the setters, so the changes are announced together at
  // the end. Every path has to reach EndModify.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Attributes come as name and value pairs. The loop ends at a null name or value and does not
  // run at all when atts is null.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    double value = 0.0;
    if (!strcmp(a[0], "croppingEnabled"))
    {
      this->SetCroppingEnabled(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "followVolumeDisplayNode"))
    {
      this->SetFollowVolumeDisplayNode(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "ignoreVolumeDisplayNodeThreshold"))
    {
      this->SetIgnoreVolumeDisplayNodeThreshold(StringToBool(a[1]));
    }
    else if (!strcmp(a[0], "clippingSoftEdgeVoxels") && StringToDoubles(a[1], &value, 1) == 1)
    {
      // Text that does not parse as a number fails the condition above and leaves the present
      // value. The setter clamps to 0 to 100, so a stored 250 becomes 100.
      this->SetClippingSoftEdgeVoxels(value);
    }
    else if (!strcmp(a[0], "clippingBlankVoxelValue") && StringToDoubles(a[1], &value, 1) == 1)
    {
      this->SetClippingBlankVoxelValue(value);
    }
    else if (!strcmp(a[0], "autoClippingBlankVoxelValue"))
    {
      this->SetAutoClippingBlankVoxelValue(StringToBool(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLVolumeRenderingDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  int wasModifying = this->StartModify();
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLVolumeRenderingDisplayNode* node = vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(anode);
  // A source of another class passes on only what the base class copies. The settings below are
  // plain values, so deepCopy makes no difference to them.
  if (node)
  {
    // The setters report a change only when the value differs, so copying from an equal node does
    // not mark these settings as modified.
    this->SetCroppingEnabled(node->CroppingEnabled);
    this->SetFollowVolumeDisplayNode(node->FollowVolumeDisplayNode);
    this->SetIgnoreVolumeDisplayNodeThreshold(node->IgnoreVolumeDisplayNodeThreshold);
    this->SetClippingSoftEdgeVoxels(node->ClippingSoftEdgeVoxels);
    this->SetClippingBlankVoxelValue(node->ClippingBlankVoxelValue);
    this->SetAutoClippingBlankVoxelValue(node->AutoClippingBlankVoxelValue);
  }
  this->EndModify(wasModifying);
}
