/*
 * Finds the colour legend attached to a displayable node, or makes one with defaults and attaches
 * it. A legend is itself one of the node's display nodes, so finding it is a search by type
 * through that list and no separate record is kept. The overloads taking a display node go through
 * its displayable node, and give null for a null argument.
 */
#include "vtkTarnelColorLogic.h"

#include <vtkKSDLColorLegendDisplayNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLLabelMapVolumeDisplayNode.h>
#include <vtkKSDLScene.h>

#include <vtkNew.h>
#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTarnelColorLogic);

//----------------------------------------------------------------------------
vtkTarnelColorLogic::vtkTarnelColorLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelColorLogic::~vtkTarnelColorLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelColorLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
vtkKSDLColorLegendDisplayNode* vtkTarnelColorLogic::GetColorLegendDisplayNode(vtkKSDLDisplayableNode* displayableNode)
{
  if (!displayableNode)
  {
    return nullptr;
  }
  for (int i = 0; i < displayableNode->GetNumberOfDisplayNodes(); ++i)
  {
    if (auto* legend = vtkKSDLColorLegendDisplayNode::SafeDownCast(displayableNode->GetNthDisplayNode(i)))
    {
      return legend;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLColorLegendDisplayNode* vtkTarnelColorLogic::GetColorLegendDisplayNode(vtkKSDLDisplayNode* displayNode)
{
  return displayNode ? GetColorLegendDisplayNode(displayNode->GetDisplayableNode()) : nullptr;
}

//----------------------------------------------------------------------------
vtkKSDLColorLegendDisplayNode* vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(
  vtkKSDLDisplayableNode* displayableNode)
{
  // An existing legend is returned as it is, with its title, views and labels untouched, so
  // repeated calls do not pile up legends on one node.
  if (vtkKSDLColorLegendDisplayNode* existing = GetColorLegendDisplayNode(displayableNode))
  {
    return existing;
  }
  vtkKSDLScene* scene = displayableNode ? displayableNode->GetScene() : nullptr;
  vtkKSDLDisplayNode* primary = displayableNode ? displayableNode->GetDisplayNode() : nullptr;
  if (!scene || !primary)
  {
    vtkGenericWarningMacro("vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode: the node is not in a scene "
                           "or has no display node");
    return nullptr;
  }
  vtkNew<vtkKSDLColorLegendDisplayNode> legend;
  // A std::string must not be built from a null pointer, so an unnamed node counts as an empty
  // name. A node named "CT" gets the title "CT" and a legend name based on "CT color legend".
  const std::string name = displayableNode->GetName() ? displayableNode->GetName() : "";
  legend->SetName(scene->GenerateUniqueName(name + " color legend").c_str());
  legend->SetTitleText(name);
  for (const std::string& viewNodeID : primary->GetViewNodeIDs())
  {
    legend->AddViewNodeID(viewNodeID.c_str());
  }
  if (vtkKSDLLabelMapVolumeDisplayNode::SafeDownCast(primary))
  {
    legend->SetUseColorNamesForLabels(true);
    legend->SetLabelFormat(vtkKSDLColorLegendDisplayNode::GetDefaultColorNameLabelFormat());
  }
  // The legend enters the scene fully set up, so whoever reacts to the addition sees its final
  // title, views and labels. Adding comes before attaching, because the displayable node refers to
  // the legend by the identifier it has in the scene.
  scene->AddNode(legend);
  displayableNode->AddAndObserveDisplayNodeID(legend->GetID());
  // The scene holds its own reference, which keeps the legend alive once the local vtkNew is gone.
  // The caller gets a borrowed pointer.
  return legend;
}

//----------------------------------------------------------------------------
vtkKSDLColorLegendDisplayNode* vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(vtkKSDLDisplayNode* displayNode)
{
  return displayNode ? AddDefaultColorLegendDisplayNode(displayNode->GetDisplayableNode()) : nullptr;
}
