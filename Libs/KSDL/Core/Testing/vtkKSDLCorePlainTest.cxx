// The scene library used by a program without Qt: build a scene, write it
// to a scene file, read it into a new scene and compare. Returns non-zero
// on any mismatch.

#include "vtkKSDLCrosshairNode.h"
#include "vtkKSDLLinearTransformNode.h"
#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLSelectionNode.h"
#include "vtkKSDLTextNode.h"

#include <vtkMatrix4x4.h>
#include <vtkNew.h>

#include <vtksys/SystemTools.hxx>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

namespace
{
// Builds a scene with transforms, a text, a crosshair mode and a selection, writes it to a file in
// a temporary folder, reads that into a second scene and compares the two. Check() reports a
// failed condition and adds to this counter instead of stopping, so one run can show several
// mismatches. main() turns a count above zero into exit code 1.
int Failures = 0;

void Check(bool condition, const std::string& what)
{
  if (!condition)
  {
    std::cerr << "FAILED: " << what << std::endl;
    ++Failures;
  }
}

// The XML text stands for the node's state: two nodes count as equal when these strings match, so
// a property that is not written to XML goes unnoticed.
std::string NodeXML(vtkKSDLNode* node)
{
  std::ostringstream os;
  node->WriteXML(os, 0);
  return os.str();
}
} // namespace

int main(int, char*[])
{
  // mkdtemp() replaces the X's in place, so this must be a writable array, and folder points into
  // it.
  char folderTemplate[] = "/tmp/KSDLCorePlainTest-XXXXXX";
  const char* folder = mkdtemp(folderTemplate);
  if (!folder)
  {
    std::cerr << "cannot create a temporary folder" << std::endl;
    return 1;
  }
  const std::string sceneFile = std::string(folder) + "/plain.ksdl";

  vtkNew<vtkKSDLScene> scene;
  scene->AddDefaultSingletons();
  vtkKSDLLinearTransformNode* transform =
    vtkKSDLLinearTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Shift"));
  vtkNew<vtkMatrix4x4> matrix;
  matrix->SetElement(0, 3, 12.5);
  transform->SetMatrixTransformToParent(matrix);
  vtkKSDLTextNode* text = vtkKSDLTextNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTextNode", "Note"));
  text->SetText("plain <C++> & \"no Qt\"");
  text->SetAttribute("Origin", "plain test");
  vtkKSDLTransformNode* child =
    vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLTransformNode", "Child"));
  // Child has no matrix of its own set and hangs below Shift by ID, so its matrix to world must
  // show Shift's 12.5 in x after reading.
  child->SetAndObserveTransformNodeID(transform->GetID());
  vtkKSDLCrosshairNode* crosshair =
    vtkKSDLCrosshairNode::SafeDownCast(scene->GetSingletonNode("default", "vtkKSDLCrosshairNode"));
  Check(crosshair != nullptr, "the default crosshair exists");
  if (crosshair)
  {
    crosshair->SetCrosshairMode(vtkKSDLCrosshairNode::ShowBasic);
  }
  vtkKSDLSelectionNode* selection =
    vtkKSDLSelectionNode::SafeDownCast(scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
  Check(selection != nullptr, "the selection node has its fixed ID");
  if (selection)
  {
    selection->SetActiveVolumeID(text->GetID());
  }

  // One collection serves writing and reading, so the check for no messages further down covers
  // both.
  vtkNew<vtkKSDLMessageCollection> messages;
  Check(scene->Commit(sceneFile.c_str(), messages) == 1, "the scene file is written");

  vtkNew<vtkKSDLScene> read;
  Check(read->Connect(sceneFile.c_str(), messages) == 1, "the scene file is read");
  Check(read->GetNumberOfNodes() == scene->GetNumberOfNodes(), "the same number of nodes");
  for (int i = 0; i < scene->GetNumberOfNodes(); ++i)
  {
    vtkKSDLNode* node = scene->GetNthNode(i);
    // Nodes are matched by ID, not by position, so the IDs have to survive the file.
    vtkKSDLNode* other = read->GetNodeByID(node->GetID());
    Check(other != nullptr, std::string("node ") + node->GetID() + " is read");
    if (other)
    {
      Check(NodeXML(node) == NodeXML(other), std::string("node ") + node->GetID() + " reads back the same");
    }
  }
  vtkKSDLTextNode* readText = vtkKSDLTextNode::SafeDownCast(read->GetFirstNodeByName("Note"));
  Check(readText && std::string(readText->GetText()) == text->GetText(), "the text reads back");
  vtkKSDLTransformNode* readChild = vtkKSDLTransformNode::SafeDownCast(read->GetFirstNodeByName("Child"));
  // Compared within the read scene: the parent must be that scene's own copy of Shift, not the
  // node of the first scene.
  Check(readChild && readChild->GetParentTransformNode() == read->GetNodeByID(transform->GetID()),
    "the parent transform reference reads back");
  vtkNew<vtkMatrix4x4> toWorld;
  Check(readChild && readChild->GetMatrixTransformToWorld(toWorld) && toWorld->GetElement(0, 3) == 12.5,
    "the matrix to world reads back");
  Check(messages->GetNumberOfMessages() == 0, "no messages: " + messages->GetAllMessagesAsString());

  vtksys::SystemTools::RemoveADirectory(folder);
  if (Failures)
  {
    std::cerr << Failures << " check(s) failed" << std::endl;
    return 1;
  }
  std::cout << "all checks passed" << std::endl;
  return 0;
}
