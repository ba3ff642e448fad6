/*
 * Keeps the current layout ID, a table of layout descriptions by ID, and a separate copy of the
 * description now in use. Changing the ID looks the text up in the table, and changing the table
 * entry of the current ID refreshes the copy, so either may come first. The copy can also be set
 * directly to a text that the table does not hold. Saving writes the ID, the copy and the panel
 * and compare view settings, but not the table. Reading and copying therefore apply the ID first
 * and the description after it.
 */
#include "vtkKSDLLayoutNode.h"
#include "vtkKSDLSceneXMLParser.h"

#include <vtkObjectFactory.h>
#include <vtkXMLDataElement.h>
#include <vtkXMLUtilities.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLLayoutNode);

//----------------------------------------------------------------------------
vtkKSDLLayoutNode::vtkKSDLLayoutNode()
{
  this->HideFromEditors = 1;
  this->SingletonTag = "vtkKSDLLayoutNode";
}

//----------------------------------------------------------------------------
vtkKSDLLayoutNode::~vtkKSDLLayoutNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLLayoutNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ViewArrangement: " << this->ViewArrangement << "\n";
  os << indent << "NumberOfLayoutDescriptions: " << this->LayoutDescriptions.size() << "\n";
  os << indent << "CompareView: " << this->NumberOfCompareViewRows << "x" << this->NumberOfCompareViewColumns << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutNode::SetViewArrangement(int arrangement)
{
  if (arrangement == this->ViewArrangement)
  {
    return;
  }
  this->ViewArrangement = arrangement;
  // An ID without a table entry is still accepted, and the previous description stays current.
  // When the entry arrives later, SetLayoutDescription() sees that its ID is the current one and
  // brings the description up to date.
  auto it = this->LayoutDescriptions.find(arrangement);
  if (it != this->LayoutDescriptions.end())
  {
    this->CurrentLayoutDescription = it->second;
  }
  this->Modified();
}

//----------------------------------------------------------------------------
bool vtkKSDLLayoutNode::AddLayoutDescription(int layout, const char* description)
{
  // An existing entry is refused here even when the new text is identical. SetLayoutDescription()
  // is the call that replaces one.
  if (this->IsLayoutDescription(layout))
  {
    vtkWarningMacro("AddLayoutDescription: layout " << layout << " already has a description");
    return false;
  }
  return this->SetLayoutDescription(layout, description);
}

//----------------------------------------------------------------------------
bool vtkKSDLLayoutNode::SetLayoutDescription(int layout, const char* description)
{
  // A null description is stored as an empty text, so the ID still counts as known to
  // IsLayoutDescription().
  std::string value = description ? description : "";
  auto it = this->LayoutDescriptions.find(layout);
  // Setting the same text again succeeds without a Modified() call, so observers are not made to
  // rebuild an unchanged layout.
  if (it != this->LayoutDescriptions.end() && it->second == value)
  {
    return true;
  }
  this->LayoutDescriptions[layout] = value;
  // The current description is a copy and not a view into the table, so it has to be refreshed
  // when its own entry changes.
  if (layout == this->ViewArrangement)
  {
    this->CurrentLayoutDescription = value;
  }
  this->Modified();
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLLayoutNode::IsLayoutDescription(int layout) const
{
  return this->LayoutDescriptions.find(layout) != this->LayoutDescriptions.end();
}

//----------------------------------------------------------------------------
std::string vtkKSDLLayoutNode::GetLayoutDescription(int layout) const
{
  auto it = this->LayoutDescriptions.find(layout);
  // An unknown ID and an ID stored with an empty text both give an empty string;
  // IsLayoutDescription() tells them apart.
  return it == this->LayoutDescriptions.end() ? std::string() : it->second;
}

//----------------------------------------------------------------------------
std::vector<int> vtkKSDLLayoutNode::GetLayoutIndices() const
{
  std::vector<int> indices;
  // std::map iterates by key, so the IDs come out in ascending order.
  for (const auto& entry : this->LayoutDescriptions)
  {
    indices.push_back(entry.first);
  }
  return indices;
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutNode::SetCurrentLayoutDescription(const char* description)
{
  std::string value = description ? description : "";
  if (value == this->CurrentLayoutDescription)
  {
    return;
  }
  this->CurrentLayoutDescription = value;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutNode::AddMaximizedViewNode(vtkKSDLNode* viewNode)
{
  // Views are referenced by node ID, so a node without one cannot be added. The check of existing
  // references keeps a view from being listed twice, which would make
  // GetNumberOfMaximizedViewNodes() count it twice.
  if (!viewNode || !viewNode->GetID() ||
      this->HasNodeReferenceID(GetMaximizedViewNodeReferenceRole(), viewNode->GetID()))
  {
    return;
  }
  this->AddNodeReferenceID(GetMaximizedViewNodeReferenceRole(), viewNode->GetID());
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutNode::RemoveMaximizedViewNode(vtkKSDLNode* viewNode)
{
  if (!viewNode || !viewNode->GetID())
  {
    return;
  }
  this->RemoveNodeReferenceIDsTo(viewNode->GetID(), GetMaximizedViewNodeReferenceRole());
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutNode::RemoveAllMaximizedViewNodes()
{
  this->RemoveNodeReferenceIDs(GetMaximizedViewNodeReferenceRole());
}

//----------------------------------------------------------------------------
int vtkKSDLLayoutNode::GetNumberOfMaximizedViewNodes() const
{
  return this->GetNumberOfNodeReferences(GetMaximizedViewNodeReferenceRole());
}

//----------------------------------------------------------------------------
vtkKSDLNode* vtkKSDLLayoutNode::GetMaximizedViewNode(int n)
{
  return this->GetNthNodeReference(GetMaximizedViewNodeReferenceRole(), n);
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "currentViewArrangement", std::to_string(this->ViewArrangement));
  WriteXMLAttribute(of, "guiPanelVisibility", std::to_string(this->GUIPanelVisibility));
  WriteXMLAttribute(of, "bottomPanelVisibility", std::to_string(this->BottomPanelVisibility));
  WriteXMLAttribute(of, "guiPanelLR", std::to_string(this->GUIPanelLR));
  WriteXMLAttribute(of, "collapseSliceControllers", std::to_string(this->CollapseSliceControllers));
  WriteXMLAttribute(of, "numberOfCompareViewRows", std::to_string(this->NumberOfCompareViewRows));
  WriteXMLAttribute(of, "numberOfCompareViewColumns", std::to_string(this->NumberOfCompareViewColumns));
  WriteXMLAttribute(of, "numberOfLightboxRows", std::to_string(this->NumberOfCompareViewLightboxRows));
  WriteXMLAttribute(of, "numberOfLightboxColumns", std::to_string(this->NumberOfCompareViewLightboxColumns));
  // With the attribute left out, ReadXMLAttributes() keeps whatever description the layout ID
  // selected instead of replacing it with an empty text.
  if (!this->CurrentLayoutDescription.empty())
  {
    WriteXMLAttribute(of, "currentLayoutDescription", this->CurrentLayoutDescription);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutNode::ReadXMLAttributes(const char** atts)
{
  // The setters below each report a change. StartModify() holds these events back until
  // EndModify(), so observers do not see a half-read node.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  const char* description = nullptr;
  // Attributes come as name and value pairs in one array, hence the step of two; a null entry ends
  // it.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    const char* name = a[0];
    // atoi() gives 0 for text that is not a number. The row and column setters clamp to 1 to 50,
    // so such a value ends as 1 there. The number made from currentLayoutDescription is not used.
    int value = atoi(a[1]);
    if (!strcmp(name, "currentViewArrangement"))
    {
      this->SetViewArrangement(value);
    }
    else if (!strcmp(name, "guiPanelVisibility"))
    {
      this->SetGUIPanelVisibility(value);
    }
    else if (!strcmp(name, "bottomPanelVisibility"))
    {
      this->SetBottomPanelVisibility(value);
    }
    else if (!strcmp(name, "guiPanelLR"))
    {
      this->SetGUIPanelLR(value);
    }
    else if (!strcmp(name, "collapseSliceControllers"))
    {
      this->SetCollapseSliceControllers(value);
    }
    else if (!strcmp(name, "numberOfCompareViewRows"))
    {
      this->SetNumberOfCompareViewRows(value);
    }
    else if (!strcmp(name, "numberOfCompareViewColumns"))
    {
      this->SetNumberOfCompareViewColumns(value);
    }
    else if (!strcmp(name, "numberOfLightboxRows"))
    {
      this->SetNumberOfCompareViewLightboxRows(value);
    }
    else if (!strcmp(name, "numberOfLightboxColumns"))
    {
      this->SetNumberOfCompareViewLightboxColumns(value);
    }
    else if (!strcmp(name, "currentLayoutDescription"))
    {
      // The text is only remembered here. Applied at once, it would be overwritten by the table
      // entry if currentViewArrangement came later in the list.
      description = a[1];
    }
  }
  // Applied last, the saved description wins over the one that SetViewArrangement() found in the
  // table.
  if (description)
  {
    this->SetCurrentLayoutDescription(description);
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLLayoutNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLLayoutNode* node = vtkKSDLLayoutNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // The layouts known are registered by the application and never saved: a
  // node read from a file (a captured state, a sequence item) knows none and
  // leaves this node's as they are.
  if (!node->LayoutDescriptions.empty() && this->LayoutDescriptions != node->LayoutDescriptions)
  {
    // The table has to be replaced before SetViewArrangement(), which looks up the description in
    // it.
    this->LayoutDescriptions = node->LayoutDescriptions;
    this->Modified();
  }
  this->SetViewArrangement(node->ViewArrangement);
  // SetViewArrangement() returns early when the ID is unchanged, so the description is settled
  // separately here. If both nodes show layout 3 but the source carries a different text for it,
  // only this step brings that text over. The source's own description comes first, then the table
  // entry; with neither, the present description stays.
  auto known = this->LayoutDescriptions.find(node->ViewArrangement);
  if (!node->CurrentLayoutDescription.empty())
  {
    this->SetCurrentLayoutDescription(node->GetCurrentLayoutDescription());
  }
  else if (known != this->LayoutDescriptions.end())
  {
    this->SetCurrentLayoutDescription(known->second.c_str());
  }
  this->SetNumberOfCompareViewRows(node->NumberOfCompareViewRows);
  this->SetNumberOfCompareViewColumns(node->NumberOfCompareViewColumns);
  this->SetNumberOfCompareViewLightboxRows(node->NumberOfCompareViewLightboxRows);
  this->SetNumberOfCompareViewLightboxColumns(node->NumberOfCompareViewLightboxColumns);
  this->SetGUIPanelVisibility(node->GUIPanelVisibility);
  this->SetBottomPanelVisibility(node->BottomPanelVisibility);
  this->SetGUIPanelLR(node->GUIPanelLR);
  this->SetCollapseSliceControllers(node->CollapseSliceControllers);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
vtkXMLDataElement* vtkKSDLLayoutNode::ParseLayout(const std::string& description)
{
  // An empty description gives null without a warning, unlike the two failures below.
  if (description.empty())
  {
    return nullptr;
  }
  // The element tree is freed recursively: a description from a scene file
  // nested thousands deep would overflow the stack.
  std::string why;
  // The nesting check has to come before the parser, because once the element tree exists it must
  // also be freed. Text that goes beyond the limit of 64 is refused, and why carries the reason
  // into the warning.
  if (!vtkKSDLSceneXMLParser::CheckNesting(description, 64, why))
  {
    vtkGenericWarningMacro("vtkKSDLLayoutNode::ParseLayout: the layout description is refused: " << why);
    return nullptr;
  }
  vtkXMLDataElement* root = vtkXMLUtilities::ReadElementFromString(description.c_str());
  if (!root)
  {
    vtkGenericWarningMacro("vtkKSDLLayoutNode::ParseLayout: the layout description is not valid XML");
    return nullptr;
  }
  return root;
}
