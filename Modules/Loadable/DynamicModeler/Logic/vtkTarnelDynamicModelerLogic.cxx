/*
 * Ties parameter nodes in the scene to tool instances through ToolByNodeID, a map from node ID to
 * tool. When a node is added or an import ends, its entry is reset, the node is observed and
 * UpdateDynamicModelerTool creates the tool and sets up the input observations; an added node is
 * also run once. Later events of the node arrive through ParameterNodeCallback, and a Modified
 * event updates the tool before it may run. Removing a node or changing the scene drops the
 * observers and the entries.
 */
#include "vtkTarnelDynamicModelerLogic.h"

#include "vtkKSDLDynamicModelerNode.h"
#include "vtkTarnelDynamicModelerTool.h"
#include "vtkTarnelDynamicModelerToolFactory.h"

#include <vtkKSDLScene.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkIntArray.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <vector>

vtkStandardNewMacro(vtkTarnelDynamicModelerLogic);

namespace
{
/// Whether the n-th reference of \a role already observes exactly \a events.
bool ObservesEvents(vtkKSDLNode* node, const char* role, int n, vtkIntArray* events)
{
  // The lists must match in order as well as content: 1, 2 is not equal to 2, 1. A null event list
  // stands for ModifiedEvent alone, and a reference that observes nothing never counts as
  // matching.
  std::vector<unsigned long> observed = node->GetNthNodeReferenceEvents(role, n);
  std::vector<unsigned long> wanted;
  if (events)
  {
    for (vtkIdType i = 0; i < events->GetNumberOfValues(); ++i)
    {
      wanted.push_back(static_cast<unsigned long>(events->GetValue(i)));
    }
  }
  else
  {
    wanted.push_back(vtkCommand::ModifiedEvent);
  }
  return !observed.empty() && observed == wanted;
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerLogic::vtkTarnelDynamicModelerLogic()
{
  this->ParameterNodeCallbackCommand = vtkSmartPointer<vtkCallbackCommand>::New();
  // The command holds a plain pointer to this object, not a counted reference, so the destructor
  // has to clear it.
  this->ParameterNodeCallbackCommand->SetClientData(this);
  this->ParameterNodeCallbackCommand->SetCallback(&vtkTarnelDynamicModelerLogic::ParameterNodeCallback);
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerLogic::~vtkTarnelDynamicModelerLogic()
{
  if (this->KSDLScene)
  {
    std::vector<vtkKSDLNode*> nodes;
    this->KSDLScene->GetNodesByClass("vtkKSDLDynamicModelerNode", nodes);
    for (vtkKSDLNode* node : nodes)
    {
      node->RemoveObserver(this->ParameterNodeCallbackCommand);
    }
  }
  // A command that is still referenced elsewhere can outlive this object. With null client data,
  // ParameterNodeCallback then does nothing.
  this->ParameterNodeCallbackCommand->SetClientData(nullptr);
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  // This has to come before the new scene is set, because the old nodes can be reached only while
  // KSDLScene still points to their scene. The tools are dropped too, since their keys are node
  // IDs of the old scene.
  if (this->KSDLScene && this->KSDLScene != newScene)
  {
    std::vector<vtkKSDLNode*> nodes;
    this->KSDLScene->GetNodesByClass("vtkKSDLDynamicModelerNode", nodes);
    for (vtkKSDLNode* node : nodes)
    {
      node->RemoveObserver(this->ParameterNodeCallbackCommand);
    }
    this->ToolByNodeID.clear();
  }
  vtkNew<vtkIntArray> events;
  events->InsertNextValue(vtkKSDLScene::NodeAddedEvent);
  events->InsertNextValue(vtkKSDLScene::NodeRemovedEvent);
  events->InsertNextValue(vtkKSDLScene::EndImportEvent);
  events->InsertNextValue(vtkKSDLScene::EndBatchProcessEvent);
  this->SetAndObserveKSDLSceneEvents(newScene, events);
  if (newScene)
  {
    // Comes after the scene is set, because RegisterNodes works on KSDLScene and reports an error
    // when it is null.
    this->RegisterNodes();
    // Parameter nodes already in the scene are taken over as after an import.
    this->OnKSDLSceneEndImport();
  }
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerLogic::RegisterNodes()
{
  if (!this->KSDLScene)
  {
    vtkErrorMacro("Scene is invalid");
    return;
  }
  if (!this->KSDLScene->IsNodeClassRegistered("vtkKSDLDynamicModelerNode"))
  {
    vtkNew<vtkKSDLDynamicModelerNode> prototype;
    this->KSDLScene->RegisterNodeClass(prototype);
  }
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerLogic::IsImporting()
{
  return this->KSDLScene && this->KSDLScene->IsImporting();
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerLogic::ObserveParameterNode(vtkKSDLDynamicModelerNode* node)
{
  // The checks let this be called again for a node that is already observed, as happens after a
  // later import. A second observer would call back twice for one event.
  if (!node->HasObserver(vtkCommand::ModifiedEvent, this->ParameterNodeCallbackCommand))
  {
    node->AddObserver(vtkCommand::ModifiedEvent, this->ParameterNodeCallbackCommand);
  }
  if (!node->HasObserver(vtkKSDLDynamicModelerNode::InputNodeModifiedEvent, this->ParameterNodeCallbackCommand))
  {
    node->AddObserver(vtkKSDLDynamicModelerNode::InputNodeModifiedEvent, this->ParameterNodeCallbackCommand);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerLogic::OnKSDLSceneNodeAdded(vtkKSDLNode* node)
{
  vtkKSDLDynamicModelerNode* parameterNode = vtkKSDLDynamicModelerNode::SafeDownCast(node);
  // Nodes that arrive during an import are left to OnKSDLSceneEndImport. A node without an ID has
  // no key for the map.
  if (!parameterNode || !this->KSDLScene || this->IsImporting() || !parameterNode->GetID())
  {
    return;
  }
  // The null entry makes UpdateDynamicModelerTool create a fresh tool. The run that follows does
  // not look at the continuous update setting.
  this->ToolByNodeID[parameterNode->GetID()] = nullptr;
  this->ObserveParameterNode(parameterNode);
  this->UpdateDynamicModelerTool(parameterNode);
  this->RunDynamicModelerTool(parameterNode);
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerLogic::OnKSDLSceneNodeRemoved(vtkKSDLNode* node)
{
  vtkKSDLDynamicModelerNode* parameterNode = vtkKSDLDynamicModelerNode::SafeDownCast(node);
  if (!parameterNode)
  {
    return;
  }
  parameterNode->RemoveObserver(this->ParameterNodeCallbackCommand);
  if (parameterNode->GetID())
  {
    this->ToolByNodeID.erase(parameterNode->GetID());
  }
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerLogic::OnKSDLSceneEndImport()
{
  if (!this->KSDLScene)
  {
    return;
  }
  std::vector<vtkKSDLNode*> nodes;
  this->KSDLScene->GetNodesByClass("vtkKSDLDynamicModelerNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    vtkKSDLDynamicModelerNode* parameterNode = vtkKSDLDynamicModelerNode::SafeDownCast(node);
    if (!parameterNode || !parameterNode->GetID())
    {
      continue;
    }
    // Nodes that were in the scene before the import are visited as well and get a new tool
    // instance. Unlike for a single added node, no tool is run here.
    this->ToolByNodeID[parameterNode->GetID()] = nullptr;
    this->ObserveParameterNode(parameterNode);
    this->UpdateDynamicModelerTool(parameterNode);
  }
}

//----------------------------------------------------------------------------
vtkTarnelDynamicModelerTool* vtkTarnelDynamicModelerLogic::GetDynamicModelerTool(
  vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!parameterNode || !parameterNode->GetID())
  {
    return nullptr;
  }
  // Uses find because operator[] would insert an empty entry for an unknown ID. The map keeps
  // ownership of the returned tool.
  auto it = this->ToolByNodeID.find(parameterNode->GetID());
  return it == this->ToolByNodeID.end() ? nullptr : it->second.GetPointer();
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerLogic::UpdateDynamicModelerTool(vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!parameterNode)
  {
    vtkErrorMacro("Invalid input node!");
    return;
  }
  if (!parameterNode->GetID())
  {
    return;
  }
  // Stays in scope until the method returns, so it spans both the rebuilding of the references and
  // the observing below.
  KSDLNodeModifyBlocker blocker(parameterNode);
  vtkSmartPointer<vtkTarnelDynamicModelerTool> tool = this->GetDynamicModelerTool(parameterNode);
  const char* toolName = parameterNode->GetToolName();
  // Compares the text of the names, not the pointers. If either name or the tool is missing, the
  // result is false, so clearing the tool name discards the old tool and stores null.
  const bool sameTool = tool && toolName && tool->GetName() && std::string(tool->GetName()) == toolName;
  if (!sameTool)
  {
    if (tool)
    {
      // The old tool's observations go; the references stay.
      for (int i = 0; i < tool->GetNumberOfInputNodes(); ++i)
      {
        const std::string role = tool->GetNthInputNodeReferenceRole(i);
        std::vector<const char*> referencedIDs;
        parameterNode->GetNodeReferenceIDs(role.c_str(), referencedIDs);
        // The IDs are copied because removing the references may free the strings that the
        // pointers refer to.
        std::vector<std::string> ids(referencedIDs.begin(), referencedIDs.end());
        parameterNode->RemoveNodeReferenceIDs(role.c_str());
        for (const std::string& id : ids)
        {
          parameterNode->AddNodeReferenceID(role.c_str(), id.c_str());
        }
      }
    }
    tool = nullptr;
    if (toolName)
    {
      // TakeReference adopts the reference that comes with the new object instead of adding one,
      // so the tool is freed when its last smart pointer goes.
      tool.TakeReference(vtkTarnelDynamicModelerToolFactory::GetInstance()->CreateToolByName(toolName));
    }
    this->ToolByNodeID[parameterNode->GetID()] = tool;
  }
  if (!tool)
  {
    return;
  }
  for (int i = 0; i < tool->GetNumberOfInputNodes(); ++i)
  {
    const std::string role = tool->GetNthInputNodeReferenceRole(i);
    vtkIntArray* events = tool->GetNthInputNodeEvents(i);
    const int count = parameterNode->GetNumberOfNodeReferences(role.c_str());
    for (int n = 0; n < count; ++n)
    {
      // This method runs on each Modified event of the node, so references that already match are
      // left alone rather than set again and again.
      if (ObservesEvents(parameterNode, role.c_str(), n, events))
      {
        continue;
      }
      // With references A, B and C, turn 0 sets A with its events and adds B and C back without
      // any. Turns 1 and 2 then observe B and C, and count stays 3 throughout.
      if (n == 0 && count > 1)
      {
        // Setting the first reference drops the others: set it, then put
        // the others back (they are observed by the next turns of the loop).
        std::vector<const char*> referencedIDs;
        parameterNode->GetNodeReferenceIDs(role.c_str(), referencedIDs);
        std::vector<std::string> ids(referencedIDs.begin(), referencedIDs.end());
        parameterNode->SetAndObserveNthNodeReferenceID(role.c_str(), 0, ids[0].c_str(), events);
        for (size_t k = 1; k < ids.size(); ++k)
        {
          parameterNode->AddNodeReferenceID(role.c_str(), ids[k].c_str());
        }
        continue;
      }
      const char* id = parameterNode->GetNthNodeReferenceID(role.c_str(), n);
      // Copied so that the ID stays valid while the reference it came from is being replaced.
      const std::string idCopy = id ? id : "";
      parameterNode->SetAndObserveNthNodeReferenceID(role.c_str(), n, idCopy.c_str(), events);
    }
  }
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerLogic::RunDynamicModelerTool(vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!parameterNode)
  {
    vtkErrorMacro("Invalid parameter node!");
    return;
  }
  // A node with no tool chosen is a normal state and returns quietly, while a name without a tool
  // instance is reported as an error.
  if (!parameterNode->GetToolName())
  {
    return;
  }
  // The smart pointer keeps the tool alive during Run, even if events raised meanwhile replace or
  // erase its map entry.
  vtkSmartPointer<vtkTarnelDynamicModelerTool> tool = this->GetDynamicModelerTool(parameterNode);
  if (!tool)
  {
    vtkErrorMacro("Could not find tool with name: " << parameterNode->GetToolName());
    return;
  }
  if (!tool->HasRequiredInputs(parameterNode))
  {
    return;
  }
  tool->Run(parameterNode);
}

//----------------------------------------------------------------------------
bool vtkTarnelDynamicModelerLogic::HasCircularReference(vtkKSDLDynamicModelerNode* parameterNode)
{
  if (!parameterNode)
  {
    vtkErrorMacro("Invalid input node!");
    return false;
  }
  vtkTarnelDynamicModelerTool* tool = this->GetDynamicModelerTool(parameterNode);
  if (!tool)
  {
    return false;
  }
  std::vector<vtkKSDLNode*> inputs;
  for (int i = 0; i < tool->GetNumberOfInputNodes(); ++i)
  {
    // Unset inputs are skipped, and null outputs are ruled out below, so two empty roles never
    // count as a match. With inputs A and B, an output of B returns true and an output of C
    // returns false.
    if (vtkKSDLNode* input = tool->GetNthInputNode(i, parameterNode))
    {
      inputs.push_back(input);
    }
  }
  for (int i = 0; i < tool->GetNumberOfOutputNodes(); ++i)
  {
    vtkKSDLNode* output = tool->GetNthOutputNode(i, parameterNode);
    if (output && std::find(inputs.begin(), inputs.end(), output) != inputs.end())
    {
      return true;
    }
  }
  return false;
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerLogic::ParameterNodeCallback(vtkObject* caller, unsigned long event, void* clientData,
  void* callData)
{
  // The callback is static because vtkCallbackCommand takes a plain function pointer; the client
  // data leads back to the logic object.
  vtkTarnelDynamicModelerLogic* self = static_cast<vtkTarnelDynamicModelerLogic*>(clientData);
  if (self)
  {
    self->ProcessKSDLNodesEvents(caller, event, callData);
  }
}

//----------------------------------------------------------------------------
void vtkTarnelDynamicModelerLogic::ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* /*callData*/)
{
  vtkKSDLDynamicModelerNode* parameterNode = vtkKSDLDynamicModelerNode::SafeDownCast(caller);
  // Changes during an import are ignored, as OnKSDLSceneEndImport sets up the tools once it is
  // over.
  if (!this->KSDLScene || !parameterNode || this->IsImporting())
  {
    return;
  }
  // Keeps the node alive while its tool runs.
  vtkSmartPointer<vtkKSDLDynamicModelerNode> keepAlive = parameterNode;
  // A Modified event can mean a new tool name or new references, so the tool is brought up to date
  // before anything runs. An input event skips this and goes straight to the run check.
  if (event == vtkCommand::ModifiedEvent)
  {
    this->UpdateDynamicModelerTool(parameterNode);
    // Checked before running, because a tool that writes to its own input would trigger itself
    // again through the input event.
    if (parameterNode->GetContinuousUpdate() && this->HasCircularReference(parameterNode))
    {
      vtkWarningMacro("Circular reference detected. Disabling continuous update for: "
                      << (parameterNode->GetName() ? parameterNode->GetName() : ""));
      // If this change raises another Modified event, the nested call finds continuous update off
      // and neither warns nor runs.
      parameterNode->SetContinuousUpdate(false);
      return;
    }
  }
  // Looking for the tool first avoids the error that RunDynamicModelerTool would report on each
  // change of a node whose tool name has no tool.
  if (parameterNode->GetContinuousUpdate() && this->GetDynamicModelerTool(parameterNode))
  {
    this->RunDynamicModelerTool(parameterNode);
  }
}
