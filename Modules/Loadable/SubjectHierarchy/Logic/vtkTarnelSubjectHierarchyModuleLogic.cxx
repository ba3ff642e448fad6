/*
 * Static operations that inspect, move or copy items of the subject hierarchy; no method here
 * keeps state between calls. Both transform methods take their work list from
 * BranchTransformableNodes, which turns down a null hierarchy node or an unknown item before
 * anything changes, then carry on past nodes that fail and report that through one boolean.
 * Cloning handles a single item: the data node enters the scene first, then copies of its display
 * and storage nodes, which are referenced by the IDs they have there, and last come the hierarchy
 * item and its attributes. The tag tests are lookups in fixed lists.
 */
#include "vtkTarnelSubjectHierarchyModuleLogic.h"

#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorableNode.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>
#include <vtkObjectFactory.h>

#include <vector>

vtkStandardNewMacro(vtkTarnelSubjectHierarchyModuleLogic);

const char* vtkTarnelSubjectHierarchyModuleLogic::CLONED_NODE_NAME_POSTFIX = " Copy";

namespace
{
/// The transformable data nodes of the branch of \a itemID, the item first.
bool BranchTransformableNodes(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID, const char* function,
  std::vector<vtkKSDLTransformableNode*>& nodes)
{
  // Emptied before the checks, so that a caller's vector holds nothing left over when false is
  // returned.
  nodes.clear();
  if (!shNode)
  {
    vtkGenericWarningMacro(<< function << " failed: invalid subject hierarchy node");
    return false;
  }
  if (!shNode->HasItem(itemID))
  {
    vtkGenericWarningMacro(<< function << " failed: invalid item " << itemID);
    return false;
  }
  std::vector<vtkIdType> branch;
  shNode->GetItemChildren(itemID, branch, true);
  // Putting the item in front makes a leaf item work too: its branch is then the item alone.
  branch.insert(branch.begin(), itemID);
  for (vtkIdType id : branch)
  {
    // SafeDownCast gives null for a missing node as well as for one of another class, so folders
    // and untransformable data drop out without a warning.
    if (vtkKSDLTransformableNode* node = vtkKSDLTransformableNode::SafeDownCast(shNode->GetItemDataNode(id)))
    {
      nodes.push_back(node);
    }
  }
  return true;
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelSubjectHierarchyModuleLogic::vtkTarnelSubjectHierarchyModuleLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelSubjectHierarchyModuleLogic::~vtkTarnelSubjectHierarchyModuleLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelSubjectHierarchyModuleLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
bool vtkTarnelSubjectHierarchyModuleLogic::TransformBranch(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID,
  vtkKSDLTransformNode* transformNode, bool hardenExistingTransforms)
{
  std::vector<vtkKSDLTransformableNode*> nodes;
  if (!BranchTransformableNodes(shNode, itemID, "TransformBranch", nodes))
  {
    return false;
  }
  // A null ID is passed on to the placing loop, where it takes the nodes out from under their
  // transforms.
  const char* transformNodeID = transformNode ? transformNode->GetID() : nullptr;
  bool success = true;
  // All hardening first: placing a transform of the branch under the new
  // transform would otherwise change what the nodes below it harden.
  std::vector<vtkKSDLTransformableNode*> toPlace;
  for (vtkKSDLTransformableNode* node : nodes)
  {
    // The transform may itself lie in the branch. It is then neither hardened nor placed, which
    // also keeps it from becoming its own parent.
    if (node == transformNode)
    {
      continue;
    }
    // Nodes with no parent transform have nothing to harden and go straight to the placing list. A
    // node whose hardening fails is left off that list, so it stays under its present transform
    // instead of losing it.
    if (hardenExistingTransforms && node->GetParentTransformNode() && !node->HardenTransform())
    {
      success = false;
      continue;
    }
    toPlace.push_back(node);
  }
  for (vtkKSDLTransformableNode* node : toPlace)
  {
    // Nothing to do when the node is already there. With a null transformNode this also passes
    // over the nodes that have no parent.
    if (node->GetParentTransformNode() == transformNode)
    {
      continue;
    }
    if (!node->SetAndObserveTransformNodeID(transformNodeID))
    {
      vtkGenericWarningMacro(
        "TransformBranch: node " << (node->GetID() ? node->GetID() : "") << " cannot be placed under the transform");
      success = false;
    }
  }
  return success;
}

//----------------------------------------------------------------------------
bool vtkTarnelSubjectHierarchyModuleLogic::HardenTransformOnBranch(vtkKSDLSubjectHierarchyNode* shNode,
  vtkIdType itemID)
{
  std::vector<vtkKSDLTransformableNode*> nodes;
  if (!BranchTransformableNodes(shNode, itemID, "HardenTransformOnBranch", nodes))
  {
    return false;
  }
  bool success = true;
  for (vtkKSDLTransformableNode* node : nodes)
  {
    // A node without a parent transform counts as a success. A failure is remembered but does not
    // stop the loop, so the remaining nodes are still hardened.
    if (node->GetParentTransformNode() && !node->HardenTransform())
    {
      success = false;
    }
  }
  return success;
}

//----------------------------------------------------------------------------
vtkIdType vtkTarnelSubjectHierarchyModuleLogic::CloneSubjectHierarchyItem(vtkKSDLSubjectHierarchyNode* shNode,
  vtkIdType itemID, const char* name)
{
  const vtkIdType invalid = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
  // A null hierarchy node and one that belongs to no scene end in the same failure, since the
  // copies need a scene to go into.
  vtkKSDLScene* scene = shNode ? shNode->GetScene() : nullptr;
  if (!scene)
  {
    vtkGenericWarningMacro("CloneSubjectHierarchyItem failed: invalid subject hierarchy node");
    return invalid;
  }
  // The scene item is the root of the hierarchy, so it has no place beside it where a copy could
  // go.
  if (!shNode->HasItem(itemID) || itemID == shNode->GetSceneItemID())
  {
    vtkGenericWarningMacro("CloneSubjectHierarchyItem failed: invalid item " << itemID);
    return invalid;
  }
  const vtkIdType parentItemID = shNode->GetItemParent(itemID);
  vtkIdType cloneItemID = invalid;
  vtkKSDLNode* node = shNode->GetItemDataNode(itemID);
  if (node)
  {
    // Take adopts the reference that CreateNodeByClass hands over without adding another, so the
    // early returns below release the new node.
    vtkSmartPointer<vtkKSDLNode> clone =
      vtkSmartPointer<vtkKSDLNode>::Take(scene->CreateNodeByClass(node->GetClassName()));
    if (!clone)
    {
      vtkGenericWarningMacro(
        "CloneSubjectHierarchyItem failed: cannot create a node of class " << node->GetClassName());
      return invalid;
    }
    clone->Copy(node);
    // A given name is used as it stands, even if another node has it. With a null name, a node
    // called Liver asks for a unique name based on "Liver Copy"; a nameless node starts from the
    // postfix alone.
    const std::string cloneName =
      name ? std::string(name)
           : scene->GenerateUniqueName(std::string(node->GetName() ? node->GetName() : "") + CLONED_NODE_NAME_POSTFIX);
    // Set after Copy, so that it replaces whatever name came over with the contents.
    clone->SetName(cloneName.c_str());

    // The copy shows and stores itself with copies of the original's nodes.
    vtkKSDLDisplayableNode* displayable = vtkKSDLDisplayableNode::SafeDownCast(node);
    vtkKSDLDisplayableNode* displayableClone = vtkKSDLDisplayableNode::SafeDownCast(clone);
    if (displayable && displayableClone)
    {
      // The references are dropped before the node enters the scene. Otherwise the copy would
      // share the original's display nodes, and changing the look of one would change the other.
      displayableClone->RemoveAllDisplayNodeIDs();
    }
    vtkKSDLStorableNode* storable = vtkKSDLStorableNode::SafeDownCast(node);
    vtkKSDLStorableNode* storableClone = vtkKSDLStorableNode::SafeDownCast(clone);
    if (storable && storableClone)
    {
      storableClone->RemoveAllStorageNodeIDs();
    }
    if (!scene->AddNode(clone))
    {
      vtkGenericWarningMacro(
        "CloneSubjectHierarchyItem failed: the copy of " << node->GetID() << " could not be added to the scene");
      return invalid;
    }
    if (displayable && displayableClone)
    {
      // The loop runs over the original's list, because the copy's own was emptied above.
      for (int i = 0; i < displayable->GetNumberOfDisplayNodes(); ++i)
      {
        vtkKSDLDisplayNode* displayNode = displayable->GetNthDisplayNode(i);
        if (!displayNode)
        {
          continue;
        }
        vtkSmartPointer<vtkKSDLNode> displayClone =
          vtkSmartPointer<vtkKSDLNode>::Take(scene->CreateNodeByClass(displayNode->GetClassName()));
        if (!displayClone)
        {
          continue;
        }
        displayClone->Copy(displayNode);
        // The reference uses the ID of the node that the scene returns. A display node that cannot
        // be created or added is left out, and the cloning still succeeds.
        if (vtkKSDLNode* added = scene->AddNode(displayClone))
        {
          displayableClone->AddAndObserveDisplayNodeID(added->GetID());
        }
      }
    }
    if (storable && storableClone)
    {
      for (int i = 0; i < storable->GetNumberOfStorageNodes(); ++i)
      {
        vtkKSDLStorageNode* storageNode = storable->GetNthStorageNode(i);
        if (!storageNode)
        {
          continue;
        }
        vtkSmartPointer<vtkKSDLStorageNode> storageClone = vtkSmartPointer<vtkKSDLStorageNode>::Take(
          vtkKSDLStorageNode::SafeDownCast(scene->CreateNodeByClass(storageNode->GetClassName())));
        if (!storageClone)
        {
          continue;
        }
        storageClone->Copy(storageNode);
        // Not saved yet: no file of its own.
        storageClone->SetFileName(nullptr);
        storageClone->ResetFileNameList();
        if (vtkKSDLNode* added = scene->AddNode(storageClone))
        {
          storableClone->AddAndObserveStorageNodeID(added->GetID());
        }
      }
    }
    // Adding the node may have made its item already (through the plug-ins).
    cloneItemID = shNode->GetItemByDataNode(clone);
    // Without an item so far, one is made under the original's parent. An item that already exists
    // may sit elsewhere and is moved there, so both cases end next to the original.
    if (cloneItemID == invalid)
    {
      cloneItemID = shNode->CreateItem(parentItemID, clone);
    }
    else if (shNode->GetItemParent(cloneItemID) != parentItemID)
    {
      shNode->SetItemParent(cloneItemID, parentItemID);
    }
  }
  else
  {
    // Here the name is made unique among the hierarchy's items, not among the scene's nodes as
    // above.
    const std::string cloneName =
      name ? std::string(name) : shNode->GenerateUniqueItemName(shNode->GetItemName(itemID) + CLONED_NODE_NAME_POSTFIX);
    cloneItemID = shNode->CreateHierarchyItem(parentItemID, cloneName, shNode->GetItemLevel(itemID));
  }
  if (cloneItemID == invalid)
  {
    return invalid;
  }
  // Reached by both kinds of item. An attribute that the new item already has under the same name
  // is overwritten with the original's value.
  for (const std::string& attribute : shNode->GetItemAttributeNames(itemID))
  {
    shNode->SetItemAttribute(cloneItemID, attribute, shNode->GetItemAttribute(itemID, attribute));
  }
  return cloneItemID;
}

//----------------------------------------------------------------------------
bool vtkTarnelSubjectHierarchyModuleLogic::IsPatientTag(std::string tagName)
{
  static const char* const patientTags[] = { "PatientName", "PatientID", "PatientSex", "PatientBirthDate",
    "PatientBirthTime", "PatientComments", "PatientAge", "PatientSize", "PatientWeight", "OtherPatientIDs",
    "OtherPatientNames", "IssuerOfPatientID", "EthnicGroup", "PatientSpeciesDescription", "PatientBreedDescription",
    "ResponsiblePerson" };
  for (const char* name : patientTags)
  {
    // The whole keyword must match, case included: PatientName is found, patientname or a keyword
    // with a prefix is not.
    if (tagName == name)
    {
      return true;
    }
  }
  return false;
}

//----------------------------------------------------------------------------
bool vtkTarnelSubjectHierarchyModuleLogic::IsStudyTag(std::string tagName)
{
  // No keyword stands in both this list and the patient list, so a tag belongs to one level at
  // most.
  static const char* const studyTags[] = { "StudyInstanceUID", "StudyID", "StudyDescription", "StudyDate", "StudyTime",
    "AccessionNumber", "ReferringPhysicianName", "StudyComments", "AdmittingDiagnosesDescription", "PhysiciansOfRecord",
    "NameOfPhysiciansReadingStudy" };
  for (const char* name : studyTags)
  {
    if (tagName == name)
    {
      return true;
    }
  }
  return false;
}
