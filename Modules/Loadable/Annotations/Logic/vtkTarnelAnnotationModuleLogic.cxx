/*
 * Keeps scene snapshots as nodes and gives access to them through their IDs. Setting a scene
 * registers the annotation node classes with it; after that, CreateSnapShot fills a node, adds it
 * and returns the ID that the other methods take. Modifying and reading both go through
 * GetSnapShotNode, which is the one place where IDs are checked. The logic holds no list of
 * snapshots, so the scene is the only record of them.
 */
#include "vtkTarnelAnnotationModuleLogic.h"

#include <vtkKSDLAnnotationDisplayNode.h>
#include <vtkKSDLAnnotationHierarchyNode.h>
#include <vtkKSDLAnnotationNode.h>
#include <vtkKSDLAnnotationSnapshotNode.h>
#include <vtkKSDLAnnotationSnapshotStorageNode.h>
#include <vtkKSDLAnnotationStorageNode.h>

#include <vtkKSDLScene.h>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

vtkStandardNewMacro(vtkTarnelAnnotationModuleLogic);

namespace
{
// Registers class T unless the scene knows it already, which makes repeated calls harmless. The
// class name is taken from a temporary instance, so it cannot drift from the type given in the
// template argument.
template <class T>
void RegisterClass(vtkKSDLScene* scene)
{
  vtkNew<T> prototype;
  if (!scene->IsNodeClassRegistered(prototype->GetClassName()))
  {
    scene->RegisterNodeClass(prototype);
  }
}
} // namespace

//----------------------------------------------------------------------------
vtkTarnelAnnotationModuleLogic::vtkTarnelAnnotationModuleLogic() = default;

//----------------------------------------------------------------------------
vtkTarnelAnnotationModuleLogic::~vtkTarnelAnnotationModuleLogic() = default;

//----------------------------------------------------------------------------
void vtkTarnelAnnotationModuleLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
void vtkTarnelAnnotationModuleLogic::RegisterNodeClasses(vtkKSDLScene* scene)
{
  if (!scene)
  {
    return;
  }
  RegisterClass<vtkKSDLAnnotationNode>(scene);
  RegisterClass<vtkKSDLAnnotationDisplayNode>(scene);
  RegisterClass<vtkKSDLAnnotationStorageNode>(scene);
  RegisterClass<vtkKSDLAnnotationHierarchyNode>(scene);
  RegisterClass<vtkKSDLAnnotationSnapshotNode>(scene);
  RegisterClass<vtkKSDLAnnotationSnapshotStorageNode>(scene);
}

//----------------------------------------------------------------------------
void vtkTarnelAnnotationModuleLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  // The superclass goes first. The new scene may be null when the logic is detached, and
  // RegisterNodeClasses then does nothing.
  this->Superclass::SetKSDLSceneInternal(newScene);
  RegisterNodeClasses(newScene);
}

//----------------------------------------------------------------------------
vtkKSDLAnnotationSnapshotNode* vtkTarnelAnnotationModuleLogic::GetSnapShotNode(const char* id)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  // A null or empty ID is answered here and does not reach the scene.
  if (!scene || !id || !*id)
  {
    return nullptr;
  }
  // The cast gives null both for an unknown ID and for a node of another class, so callers need
  // only one test.
  return vtkKSDLAnnotationSnapshotNode::SafeDownCast(scene->GetNodeByID(id));
}

//----------------------------------------------------------------------------
std::string vtkTarnelAnnotationModuleLogic::CreateSnapShot(const char* name, const char* description,
  int screenshotType, double scaleFactor, vtkImageData* screenshot)
{
  vtkKSDLScene* scene = this->GetKSDLScene();
  if (!scene)
  {
    vtkErrorMacro("CreateSnapShot: no scene");
    return std::string();
  }
  RegisterNodeClasses(scene);
  vtkNew<vtkKSDLAnnotationSnapshotNode> snapshot;
  // A given name is used even if another node has it; only the default is made unique. The string
  // behind c_str() is a temporary that lives until the end of this statement, so the call must
  // stay inside SetName.
  snapshot->SetName(name && *name ? name : scene->GetUniqueNameByString("Screenshot").c_str());
  snapshot->SetSnapshotDescription(description ? description : "");
  snapshot->SetScreenShotType(screenshotType);
  snapshot->SetScaleFactor(scaleFactor);
  snapshot->SetScreenShot(screenshot);
  // The node is filled before it is added, so the scene and its observers meet it complete. The ID
  // is read from the node that AddNode returns, and a failed add gives an empty string.
  vtkKSDLNode* added = scene->AddNode(snapshot);
  return added && added->GetID() ? std::string(added->GetID()) : std::string();
}

//----------------------------------------------------------------------------
bool vtkTarnelAnnotationModuleLogic::ModifySnapShot(std::string id, const char* name, const char* description,
  int screenshotType, double scaleFactor, vtkImageData* screenshot)
{
  vtkKSDLAnnotationSnapshotNode* snapshot = this->GetSnapShotNode(id.c_str());
  if (!snapshot)
  {
    vtkErrorMacro("ModifySnapShot: no snapshot node " << id);
    return false;
  }
  // The changes up to EndModify form one modification. The value returned here has to be handed
  // back there, so no return may be placed between the two calls.
  int wasModifying = snapshot->StartModify();
  if (name && *name)
  {
    snapshot->SetName(name);
  }
  // Unlike the name and the image, the description has no "keep" value: null or empty text clears
  // it.
  snapshot->SetSnapshotDescription(description ? description : "");
  snapshot->SetScreenShotType(screenshotType);
  snapshot->SetScaleFactor(scaleFactor);
  // Null keeps the stored image. The node's own image is skipped too, so passing back what
  // GetSnapShotScreenshot returned does not count as a change.
  if (screenshot && screenshot != snapshot->GetScreenShot())
  {
    snapshot->SetScreenShot(screenshot);
  }
  snapshot->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
std::string vtkTarnelAnnotationModuleLogic::GetSnapShotDescription(const char* id)
{
  vtkKSDLAnnotationSnapshotNode* snapshot = this->GetSnapShotNode(id);
  return snapshot ? std::string(snapshot->GetSnapshotDescription()) : std::string();
}

//----------------------------------------------------------------------------
int vtkTarnelAnnotationModuleLogic::GetSnapShotScreenshotType(const char* id)
{
  vtkKSDLAnnotationSnapshotNode* snapshot = this->GetSnapShotNode(id);
  // -1 lies outside the capture types 0 to 4, but the node stores any integer, so a snapshot
  // holding -1 looks the same as a missing one.
  return snapshot ? snapshot->GetScreenShotType() : -1;
}

//----------------------------------------------------------------------------
double vtkTarnelAnnotationModuleLogic::GetSnapShotScaleFactor(const char* id)
{
  vtkKSDLAnnotationSnapshotNode* snapshot = this->GetSnapShotNode(id);
  return snapshot ? snapshot->GetScaleFactor() : 1.0;
}

//----------------------------------------------------------------------------
vtkImageData* vtkTarnelAnnotationModuleLogic::GetSnapShotScreenshot(const char* id)
{
  vtkKSDLAnnotationSnapshotNode* snapshot = this->GetSnapShotNode(id);
  // The pointer is to the image held by the node, not a copy, and the caller gets no reference of
  // its own to release.
  return snapshot ? snapshot->GetScreenShot() : nullptr;
}
