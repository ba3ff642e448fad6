/*
 * Keeps a scene view's settings and its screenshot, which are saved by two separate routes.
 * Description, type and order go into the scene XML through WriteXML and come back through
 * ReadXMLAttributes, while the screenshot is left to the storage node named by
 * GetDefaultStorageNodeClassName. Reading and copying both go through the setters, so range checks
 * and change events apply there too. Only a changed screenshot marks the storable data as
 * modified.
 */
#include "vtkKSDLSceneViewNode.h"

#include <vtkKSDLSequenceBrowserNode.h>

#include <tarnelImageCopy.h>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <cstdlib>
#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLSceneViewNode);

//----------------------------------------------------------------------------
vtkKSDLSceneViewNode::vtkKSDLSceneViewNode()
{
  this->HideFromEditors = 1;
}

//----------------------------------------------------------------------------
vtkKSDLSceneViewNode::~vtkKSDLSceneViewNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLSceneViewNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "SceneViewDescription: " << this->SceneViewDescription << "\n";
  os << indent << "ScreenShotType: " << this->ScreenShotType << "\n";
  os << indent << "SceneViewOrder: " << this->SceneViewOrder << "\n";
  os << indent << "ScreenShot: " << (this->ScreenShot ? "yes" : "none") << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLSceneViewNode::SetSceneViewDescription(const std::string& description)
{
  if (description == this->SceneViewDescription)
  {
    return;
  }
  this->SceneViewDescription = description;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLSceneViewNode::SetScreenShotType(int type)
{
  // Accepts 0 (ThreeD) to 4 (FullLayout). A value such as 9, or the current one, returns without
  // an event.
  if (type < ThreeD || type > FullLayout || type == this->ScreenShotType)
  {
    return;
  }
  this->ScreenShotType = type;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLSceneViewNode::SetScreenShot(vtkImageData* image)
{
  // Events are sent only when KeepImageCopy returns true. StorableModified comes first, so it has
  // already run when Modified notifies observers.
  if (tarnel::KeepImageCopy(this->ScreenShot, image))
  {
    this->StorableModified();
    this->Modified();
  }
}

//----------------------------------------------------------------------------
vtkImageData* vtkKSDLSceneViewNode::GetScreenShot()
{
  // Hands out the node's own image, not a copy. Changing its pixels bypasses SetScreenShot and so
  // doesn't mark the data for saving.
  return this->ScreenShot;
}

//----------------------------------------------------------------------------
vtkKSDLSequenceBrowserNode* vtkKSDLSceneViewNode::GetSceneViewBrowserNode()
{
  return vtkKSDLSequenceBrowserNode::SafeDownCast(this->GetNodeReference(GetSceneViewBrowserReferenceRole()));
}

//----------------------------------------------------------------------------
void vtkKSDLSceneViewNode::SetAndObserveSceneViewBrowserNodeID(const char* browserNodeID)
{
  this->SetNodeReferenceID(GetSceneViewBrowserReferenceRole(), browserNodeID);
}

//----------------------------------------------------------------------------
std::string vtkKSDLSceneViewNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  return "vtkKSDLSceneViewStorageNode";
}

//----------------------------------------------------------------------------
void vtkKSDLSceneViewNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // These attribute names must match the ones compared in ReadXMLAttributes, or the setting is
  // lost on reload.
  WriteXMLAttribute(of, "sceneViewDescription", this->SceneViewDescription);
  WriteXMLAttribute(of, "screenShotType", std::to_string(this->ScreenShotType));
  WriteXMLAttribute(of, "sceneViewOrder", std::to_string(this->SceneViewOrder));
}

//----------------------------------------------------------------------------
void vtkKSDLSceneViewNode::ReadXMLAttributes(const char** atts)
{
  // Holds back the change events until EndModify, so observers don't see a half-read node.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The array alternates names and values and ends with a null; names not known here are skipped.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "sceneViewDescription"))
    {
      this->SetSceneViewDescription(a[1]);
    }
    else if (!strcmp(a[0], "screenShotType"))
    {
      // Text that isn't a number gives 0, which is ThreeD.
      this->SetScreenShotType(atoi(a[1]));
    }
    else if (!strcmp(a[0], "sceneViewOrder"))
    {
      this->SetSceneViewOrder(atoi(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLSceneViewNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLSceneViewNode* node = vtkKSDLSceneViewNode::SafeDownCast(anode);
  // With a null node or one of another class, only the superclass part is copied.
  if (!node || node == this)
  {
    return;
  }
  int wasModifying = this->StartModify();
  this->SetSceneViewDescription(node->SceneViewDescription);
  this->SetScreenShotType(node->ScreenShotType);
  this->SetSceneViewOrder(node->SceneViewOrder);
  // Copied whatever deepCopy says; the setter keeps a separate image for this node.
  this->SetScreenShot(node->ScreenShot);
  this->EndModify(wasModifying);
}
