/*
 * Gives a scene one template node for each of three view classes and resets the scene's view nodes
 * to those templates. The public getters go through GetDefaultViewNode(), which makes a template
 * on first request and returns the one the scene holds. ResetAllViewNodesToDefault() pairs each
 * node with the template of its class and hands both to ResetViewNode(). That method saves what
 * belongs to the view, lets the template overwrite the node, then puts the saved values back. No
 * node pointer is kept between calls, so the scene alone owns the templates.
 */
#include "vtkTarnelViewControllersLogic.h"

#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkIntArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <string>
#include <vector>

vtkStandardNewMacro(vtkTarnelViewControllersLogic);

//----------------------------------------------------------------------------
vtkTarnelViewControllersLogic::vtkTarnelViewControllersLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelViewControllersLogic::~vtkTarnelViewControllersLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelViewControllersLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkKSDLAbstractViewNode* vtkTarnelViewControllersLogic::GetDefaultViewNode(const char* className)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    return nullptr;
  }
  vtkKSDLAbstractViewNode* defaultNode = vtkKSDLAbstractViewNode::SafeDownCast(scene->GetDefaultNodeByClass(className));
  if (defaultNode)
  {
    return defaultNode;
  }
  // Stays null for a class name other than the three below, and the method then returns null
  // without adding anything to the scene. The smart pointer releases this method's own reference
  // on return.
  vtkSmartPointer<vtkKSDLNode> fresh;
  if (std::string(className) == "vtkKSDLSliceNode")
  {
    fresh = vtkSmartPointer<vtkKSDLSliceNode>::New();
  }
  else if (std::string(className) == "vtkKSDLViewNode")
  {
    fresh = vtkSmartPointer<vtkKSDLViewNode>::New();
  }
  else if (std::string(className) == "vtkKSDLPlotViewNode")
  {
    fresh = vtkSmartPointer<vtkKSDLPlotViewNode>::New();
  }
  if (!fresh)
  {
    return nullptr;
  }
  // The scene keeps a copy: the default node is the one it holds.
  scene->AddDefaultNode(fresh);
  return vtkKSDLAbstractViewNode::SafeDownCast(scene->GetDefaultNodeByClass(className));
}

//----------------------------------------------------------------------------
vtkKSDLSliceNode* vtkTarnelViewControllersLogic::GetDefaultSliceViewNode()
{
  return vtkKSDLSliceNode::SafeDownCast(this->GetDefaultViewNode("vtkKSDLSliceNode"));
}

//----------------------------------------------------------------------------
vtkKSDLViewNode* vtkTarnelViewControllersLogic::GetDefaultThreeDViewNode()
{
  return vtkKSDLViewNode::SafeDownCast(this->GetDefaultViewNode("vtkKSDLViewNode"));
}

//----------------------------------------------------------------------------
vtkKSDLPlotViewNode* vtkTarnelViewControllersLogic::GetDefaultPlotViewNode()
{
  return vtkKSDLPlotViewNode::SafeDownCast(this->GetDefaultViewNode("vtkKSDLPlotViewNode"));
}

//----------------------------------------------------------------------------
void vtkTarnelViewControllersLogic::ResetViewNode(vtkKSDLAbstractViewNode* node, vtkKSDLAbstractViewNode* defaultNode)
{
  // A missing node or template leaves everything as it is, and a template is not reset against
  // itself.
  if (!node || !defaultNode || node == defaultNode)
  {
    return;
  }
  // Everything up to StartModify() is copied out of the node, because Reset() overwrites the
  // node's own values.
  const std::string label = node->GetLayoutLabel();
  double color[3];
  node->GetLayoutColor(color);
  const int viewGroup = node->GetViewGroup();
  // What ties the view to the rest of the scene: its attributes and its
  // references (parent layout, interaction node, plotted chart).
  std::vector<std::pair<std::string, std::string>> attributes;
  for (const std::string& name : node->GetAttributeNames())
  {
    const char* value = node->GetAttribute(name.c_str());
    attributes.emplace_back(name, value ? value : "");
  }
  // One entry per role and position. A role with two references gives two entries, which are added
  // back in the same order, each with the events it was observed for.
  struct Reference
  {
    std::string Role;
    std::string ID;
    std::vector<unsigned long> Events;
  };
  std::vector<Reference> references;
  std::vector<std::string> roles;
  node->GetNodeReferenceRoles(roles);
  for (const std::string& role : roles)
  {
    for (int n = 0; n < node->GetNumberOfNodeReferences(role.c_str()); ++n)
    {
      const char* id = node->GetNthNodeReferenceID(role.c_str(), n);
      references.push_back({ role, id ? id : "", node->GetNthNodeReferenceEvents(role.c_str(), n) });
    }
  }

  // Null for 3D and plot view nodes, which skip both slice blocks.
  vtkKSDLSliceNode* slice = vtkKSDLSliceNode::SafeDownCast(node);
  std::string orientation;
  vtkNew<vtkMatrix4x4> sliceToRAS;
  double fieldOfView[3] = { 0.0, 0.0, 0.0 };
  int dimensions[3] = { 0, 0, 0 };
  double xyzOrigin[3] = { 0.0, 0.0, 0.0 };
  if (slice)
  {
    orientation = slice->GetOrientationReference();
    // GetSliceToRAS() returns the node's own matrix, which the reset can change, so its values are
    // copied.
    sliceToRAS->DeepCopy(slice->GetSliceToRAS());
    slice->GetFieldOfView(fieldOfView);
    slice->GetDimensions(dimensions);
    slice->GetXYZOrigin(xyzOrigin);
  }

  // Holds back the node's modified events until the matching EndModify(), so observers do not see
  // a view that is only half restored.
  const int wasModifying = node->StartModify();
  node->Reset(defaultNode);
  node->SetLayoutLabel(label.c_str());
  node->SetLayoutColor(color);
  node->SetViewGroup(viewGroup);
  for (const auto& attribute : attributes)
  {
    node->SetAttribute(attribute.first.c_str(), attribute.second.c_str());
  }
  for (const Reference& reference : references)
  {
    if (reference.ID.empty())
    {
      continue;
    }
    // A reference saved without events is added without observation; one with events is observed
    // again for the same events.
    if (reference.Events.empty())
    {
      node->AddNodeReferenceID(reference.Role.c_str(), reference.ID.c_str());
      continue;
    }
    vtkNew<vtkIntArray> events;
    for (unsigned long event : reference.Events)
    {
      events->InsertNextValue(static_cast<int>(event));
    }
    node->AddAndObserveNodeReferenceID(reference.Role.c_str(), reference.ID.c_str(), events);
  }
  if (slice)
  {
    // The view keeps its plane; a named orientation is taken again from the
    // presets it has now (which may follow another screen convention).
    slice->SetSliceToRAS(sliceToRAS);
    // Without a name, or when the presets taken from the template lack it, the saved plane stays
    // exactly as it was and only the name is put back.
    if (!orientation.empty() && slice->HasSliceOrientationPreset(orientation))
    {
      slice->SetOrientation(orientation.c_str());
      vtkMatrix4x4* reoriented = slice->GetSliceToRAS();
      // Puts the saved offset back into column 3 whatever the preset did to it: an axial view at
      // -40 stays at -40 while its rotation may change.
      for (int row = 0; row < 3; ++row)
      {
        reoriented->SetElement(row, 3, sliceToRAS->GetElement(row, 3));
      }
    }
    else
    {
      slice->SetOrientationReference(orientation.c_str());
    }
    slice->SetDimensions(dimensions);
    slice->SetFieldOfView(fieldOfView);
    slice->SetXYZOrigin(xyzOrigin);
    // Comes last because the offset was written straight into the matrix and the size, field of
    // view and origin have just been set.
    slice->UpdateMatrices();
  }
  node->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkTarnelViewControllersLogic::ResetAllViewNodesToDefault()
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    return;
  }
  // GetDefaultViewNode() knows just these three class names, so a further view class has to be
  // added in both places.
  for (const char* className : { "vtkKSDLSliceNode", "vtkKSDLViewNode", "vtkKSDLPlotViewNode" })
  {
    vtkKSDLAbstractViewNode* defaultNode = this->GetDefaultViewNode(className);
    std::vector<vtkKSDLNode*> nodes;
    scene->GetNodesByClass(className, nodes);
    for (vtkKSDLNode* node : nodes)
    {
      // GetNodesByClass lists subclasses too: each node follows the default
      // of its own class only.
      if (std::string(node->GetClassName()) != className)
      {
        continue;
      }
      ResetViewNode(vtkKSDLAbstractViewNode::SafeDownCast(node), defaultNode);
    }
  }
}
