/*
 * Wraps a vtkCamera as a scene node. The view parameters live only in that camera: setters write
 * to it, getters read from it, and an observer turns its modified events into modified events of
 * the node. The camera object stays the same for the node's lifetime, so SetCamera, CopyContent
 * and file reading copy values into it. The node itself adds a layout name, kept unique among the
 * cameras of a scene, and an active tag. RotateTo and Reset compute new positions and then ask for
 * new clipping ranges through an event.
 */
#include "vtkKSDLCameraNode.h"

#include "vtkKSDLScene.h"

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkObjectFactory.h>
#include <vtkRenderer.h>

#include <cmath>
#include <cstring>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLCameraNode);

//----------------------------------------------------------------------------
vtkKSDLCameraNode::vtkKSDLCameraNode()
{
  this->HideFromEditors = 1;
  this->Camera = vtkSmartPointer<vtkCamera>::New();
  // The start position is 500 in front of the origin on the anterior side, with superior up. It is
  // set before the observer is added, so these calls do not reach the callback.
  this->Camera->SetPosition(0.0, 500.0, 0.0);
  this->Camera->SetFocalPoint(0.0, 0.0, 0.0);
  this->Camera->SetViewUp(0.0, 0.0, 1.0);
  vtkNew<vtkCallbackCommand> command;
  // The client data is a plain pointer that does not keep the node alive, which is why the
  // destructor has to remove the observer. The camera holds its own reference to the command, so
  // the local one may go.
  command->SetClientData(this);
  command->SetCallback(&vtkKSDLCameraNode::CameraCallback);
  this->CameraObserverTag = this->Camera->AddObserver(vtkCommand::ModifiedEvent, command);
}

//----------------------------------------------------------------------------
vtkKSDLCameraNode::~vtkKSDLCameraNode()
{
  // Others may still hold the camera after the node is gone; a later change to it would then call
  // back into a deleted node.
  this->Camera->RemoveObserver(this->CameraObserverTag);
}

//----------------------------------------------------------------------------
void vtkKSDLCameraNode::CameraCallback(vtkObject*, unsigned long, void* clientData, void*)
{
  // Changes made directly on the vtkCamera, for example by an interactor, arrive here too, so the
  // node's setters need no Modified call of their own.
  static_cast<vtkKSDLCameraNode*>(clientData)->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLCameraNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "LayoutName: " << this->LayoutName << "\n";
  os << indent << "Position: " << DoublesToString(this->Camera->GetPosition(), 3) << "\n";
  os << indent << "FocalPoint: " << DoublesToString(this->Camera->GetFocalPoint(), 3) << "\n";
  os << indent << "ViewUp: " << DoublesToString(this->Camera->GetViewUp(), 3) << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLCameraNode::SetCamera(vtkCamera* camera)
{
  if (!camera || camera == this->Camera)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // Copying values keeps the observer and its tag valid. Later changes to the caller's camera do
  // not affect this node.
  this->Camera->DeepCopy(camera);
  this->EndModify(wasModifying);
}

void vtkKSDLCameraNode::SetLayoutName(const char* name)
{
  std::string value = name ? name : "";
  if (value == this->LayoutName)
  {
    return;
  }
  const int wasModifying = this->StartModify();
  this->LayoutName = value;
  this->Modified();
  // The camera changed views: whoever shows a view's camera looks again.
  this->InvokeCustomModifiedEvent(CameraInteractionEvent);
  this->EndModify(wasModifying);
  // A view has one camera: the camera that takes a view's name takes the
  // view from the camera that had it.
  vtkKSDLScene* scene = this->GetScene();
  // A camera outside the scene, or one giving up its name, takes the view from nobody.
  if (!scene || value.empty() || !scene->IsNodePresent(this))
  {
    return;
  }
  std::vector<vtkKSDLNode*> cameras;
  scene->GetNodesByClass("vtkKSDLCameraNode", cameras);
  for (vtkKSDLNode* node : cameras)
  {
    vtkKSDLCameraNode* other = vtkKSDLCameraNode::SafeDownCast(node);
    if (other && other != this && other->LayoutName == value)
    {
      // If camera A has "1" and camera B is given "1", A ends up without a name. This nested call
      // goes no further, because the empty name returns at the test above.
      other->SetLayoutName("");
    }
  }
}

void vtkKSDLCameraNode::SetActiveTag(const char* tag)
{
  std::string value = tag ? tag : "";
  if (value == this->ActiveTag)
  {
    return;
  }
  this->ActiveTag = value;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLCameraNode::SetPosition(double x, double y, double z)
{
  this->Camera->SetPosition(x, y, z);
}
// The pointer leads into the camera's own storage, so its numbers change when the camera moves.
// Use the overload that fills an array for values that must last; the same holds for the focal
// point and view up.
double* vtkKSDLCameraNode::GetPosition()
{
  return this->Camera->GetPosition();
}
void vtkKSDLCameraNode::GetPosition(double p[3])
{
  this->Camera->GetPosition(p);
}
void vtkKSDLCameraNode::SetFocalPoint(double x, double y, double z)
{
  this->Camera->SetFocalPoint(x, y, z);
}
double* vtkKSDLCameraNode::GetFocalPoint()
{
  return this->Camera->GetFocalPoint();
}
void vtkKSDLCameraNode::GetFocalPoint(double p[3])
{
  this->Camera->GetFocalPoint(p);
}
void vtkKSDLCameraNode::SetViewUp(double x, double y, double z)
{
  this->Camera->SetViewUp(x, y, z);
}
double* vtkKSDLCameraNode::GetViewUp()
{
  return this->Camera->GetViewUp();
}
void vtkKSDLCameraNode::GetViewUp(double v[3])
{
  this->Camera->GetViewUp(v);
}
void vtkKSDLCameraNode::SetParallelProjection(int parallel)
{
  this->Camera->SetParallelProjection(parallel);
}
int vtkKSDLCameraNode::GetParallelProjection()
{
  return this->Camera->GetParallelProjection();
}
void vtkKSDLCameraNode::SetParallelScale(double scale)
{
  this->Camera->SetParallelScale(scale);
}
double vtkKSDLCameraNode::GetParallelScale()
{
  return this->Camera->GetParallelScale();
}
void vtkKSDLCameraNode::SetViewAngle(double angle)
{
  this->Camera->SetViewAngle(angle);
}
double vtkKSDLCameraNode::GetViewAngle()
{
  return this->Camera->GetViewAngle();
}

//----------------------------------------------------------------------------
void vtkKSDLCameraNode::ResetClippingRange()
{
  // The node has no renderer to compute a range with, so it only announces the need and leaves the
  // work to the observers of this event.
  this->InvokeCustomModifiedEvent(ResetCameraClippingEvent);
}

//----------------------------------------------------------------------------
void vtkKSDLCameraNode::RotateTo(int direction)
{
  // In the order of Direction: right, left, anterior, posterior, superior,
  // inferior.
  static const double Directions[6][3] = { { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 },
    { 0, 0, -1 } };
  // Each row is perpendicular to the same row of Directions. An up vector along the line of sight
  // would leave the camera's roll undefined.
  static const double ViewUps[6][3] = { { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 }, { 0, 0, 1 }, { 0, 1, 0 }, { 0, 1, 0 } };
  // Direction indexes both tables directly, so values outside the enumeration have to stop here.
  if (direction < Right || direction > Inferior)
  {
    vtkErrorMacro("RotateTo: unknown direction " << direction);
    return;
  }
  double focal[3], position[3];
  this->Camera->GetFocalPoint(focal);
  this->Camera->GetPosition(position);
  // The distance is kept, so turning does not zoom. With the focal point at (10, 0, 0) and the
  // camera at (10, 500, 0), the left direction gives (-490, 0, 0).
  double distance = std::sqrt(vtkMath::Distance2BetweenPoints(focal, position));
  // With camera and focal point in the same place, the new position would again be the focal point
  // and there would be no viewing direction.
  if (distance <= 0.0)
  {
    distance = 1.0;
  }
  int wasModifying = this->StartModify();
  this->Camera->SetPosition(focal[0] + distance * Directions[direction][0],
    focal[1] + distance * Directions[direction][1], focal[2] + distance * Directions[direction][2]);
  // From the sides, superior is up; from below or above, anterior is up.
  double up[3] = { ViewUps[direction][0], ViewUps[direction][1], ViewUps[direction][2] };
  this->Camera->SetViewUp(up);
  this->Camera->OrthogonalizeViewUp();
  this->ResetClippingRange();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLCameraNode::Reset(bool resetRotation, bool resetTranslation, bool resetDistance, vtkRenderer* renderer)
{
  int wasModifying = this->StartModify();
  if (resetRotation)
  {
    double focal[3], position[3];
    this->Camera->GetFocalPoint(focal);
    this->Camera->GetPosition(position);
    double distance = std::sqrt(vtkMath::Distance2BetweenPoints(focal, position));
    // Moves the camera to the anterior side of the unchanged focal point at the same distance;
    // 500, as in the constructor, replaces a distance of zero.
    this->Camera->SetPosition(focal[0], focal[1] + (distance > 0 ? distance : 500.0), focal[2]);
    this->Camera->SetViewUp(0.0, 0.0, 1.0);
  }
  // Without a renderer there are no bounds to fit, so the translation and distance flags have no
  // effect while the rotation above still applies.
  if (renderer && (resetTranslation || resetDistance))
  {
    double bounds[6];
    renderer->ComputeVisiblePropBounds(bounds);
    // When nothing is visible the bounds are uninitialized, and the camera stays where it is.
    if (vtkMath::AreBoundsInitialized(bounds))
    {
      double center[3] = { 0.5 * (bounds[0] + bounds[1]), 0.5 * (bounds[2] + bounds[3]),
        0.5 * (bounds[4] + bounds[5]) };
      double focal[3], position[3];
      // Read again here, after the rotation step, so that the fit below keeps the direction just
      // reset.
      this->Camera->GetFocalPoint(focal);
      this->Camera->GetPosition(position);
      double direction[3] = { position[0] - focal[0], position[1] - focal[1], position[2] - focal[2] };
      // Normalize scales the vector to unit length in place and returns its former length.
      double distance = vtkMath::Normalize(direction);
      if (distance <= 0.0)
      {
        direction[0] = 0;
        direction[1] = 1;
        direction[2] = 0;
        distance = 500.0;
      }
      if (resetTranslation)
      {
        // Only the focal point changes here. The camera position is rebuilt from it below with the
        // same direction and distance, so the view shifts without turning.
        focal[0] = center[0];
        focal[1] = center[1];
        focal[2] = center[2];
      }
      if (resetDistance)
      {
        // Half the diagonal of the bounds, the radius of the sphere around them. A box of 30 by 40
        // by 120 has a diagonal of 130 and a radius of 65.
        double radius = 0.5 * std::sqrt((bounds[1] - bounds[0]) * (bounds[1] - bounds[0]) +
                                        (bounds[3] - bounds[2]) * (bounds[3] - bounds[2]) +
                                        (bounds[5] - bounds[4]) * (bounds[5] - bounds[4]));
        // Bounds that shrink to a point would otherwise put the camera on the focal point and set
        // a parallel scale of zero.
        if (radius <= 0.0)
        {
          radius = 0.5;
        }
        double angle = vtkMath::RadiansFromDegrees(this->Camera->GetViewAngle());
        // At this distance the edges of the view cone touch the sphere. For a radius of 65 and a
        // view angle of 30 degrees, it is 65 / sin(15 degrees), about 251.
        distance = radius / std::sin(0.5 * angle);
        // The parallel scale is half the height of the view in world units, so the radius fits the
        // same sphere in parallel projection.
        this->Camera->SetParallelScale(radius);
      }
      this->Camera->SetFocalPoint(focal);
      this->Camera->SetPosition(focal[0] + distance * direction[0], focal[1] + distance * direction[1],
        focal[2] + distance * direction[2]);
    }
  }
  // Done after the last move, since the viewing direction decides which up vector is perpendicular
  // to it.
  this->Camera->OrthogonalizeViewUp();
  this->ResetClippingRange();
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLCameraNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "position", DoublesToString(this->Camera->GetPosition(), 3));
  WriteXMLAttribute(of, "focalPoint", DoublesToString(this->Camera->GetFocalPoint(), 3));
  WriteXMLAttribute(of, "viewUp", DoublesToString(this->Camera->GetViewUp(), 3));
  WriteXMLAttribute(of, "parallelProjection", BoolToString(this->Camera->GetParallelProjection() != 0));
  WriteXMLAttribute(of, "parallelScale", DoubleToString(this->Camera->GetParallelScale()));
  WriteXMLAttribute(of, "viewAngle", DoubleToString(this->Camera->GetViewAngle()));
  WriteXMLAttribute(of, "layoutName", this->LayoutName);
  // The layout name is written even when empty, but the active tag only when it is set.
  if (!this->ActiveTag.empty())
  {
    WriteXMLAttribute(of, "activetag", this->ActiveTag);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCameraNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    double v[3];
    // A vector that does not yield three numbers is skipped and the camera keeps its current one.
    if (!strcmp(a[0], "position") && StringToDoubles(a[1], v, 3) == 3)
    {
      this->SetPosition(v);
    }
    else if (!strcmp(a[0], "focalPoint") && StringToDoubles(a[1], v, 3) == 3)
    {
      this->SetFocalPoint(v);
    }
    else if (!strcmp(a[0], "viewUp") && StringToDoubles(a[1], v, 3) == 3)
    {
      this->SetViewUp(v);
    }
    else if (!strcmp(a[0], "parallelProjection"))
    {
      this->SetParallelProjection(StringToBool(a[1]) ? 1 : 0);
    }
    else if (!strcmp(a[0], "parallelScale"))
    {
      this->SetParallelScale(atof(a[1]));
    }
    else if (!strcmp(a[0], "viewAngle"))
    {
      this->SetViewAngle(atof(a[1]));
    }
    else if (!strcmp(a[0], "layoutName"))
    {
      this->SetLayoutName(a[1]);
    }
    else if (!strcmp(a[0], "activetag"))
    {
      this->SetActiveTag(a[1]);
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLCameraNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLCameraNode* node = vtkKSDLCameraNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  int wasModifying = this->StartModify();
  // Values are copied from camera to camera, so the two nodes do not share a vtkCamera.
  this->SetPosition(node->GetPosition());
  this->SetFocalPoint(node->GetFocalPoint());
  this->SetViewUp(node->GetViewUp());
  this->SetParallelProjection(node->GetParallelProjection());
  this->SetParallelScale(node->GetParallelScale());
  this->SetViewAngle(node->GetViewAngle());
  // If this node is in a scene, SetLayoutName clears the same name on the other cameras there, the
  // source included. The view thus moves to the copy.
  this->SetLayoutName(node->GetLayoutName());
  this->SetActiveTag(node->GetActiveTag());
  this->EndModify(wasModifying);
}
