/*
 * Keeps a snapshot's description, view type, scale factor and image. The first three travel as XML
 * attributes of the scene, while the image goes to a file of its own through the storage node
 * named here. That is why only a change of image calls StorableModified; the other setters call
 * just Modified. Reading and copying go through the same setters, grouped between StartModify and
 * EndModify.
 */
#include "vtkKSDLAnnotationSnapshotNode.h"

#include <tarnelImageCopy.h>

#include <vtkImageData.h>
#include <vtkObjectFactory.h>

#include <cstdlib>
#include <cstring>
#include <locale>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLAnnotationSnapshotNode);

//----------------------------------------------------------------------------
vtkKSDLAnnotationSnapshotNode::vtkKSDLAnnotationSnapshotNode() = default;

//----------------------------------------------------------------------------
vtkKSDLAnnotationSnapshotNode::~vtkKSDLAnnotationSnapshotNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLAnnotationSnapshotNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "SnapshotDescription: " << this->SnapshotDescription << "\n";
  os << indent << "ScreenShotType: " << this->ScreenShotType << "\n";
  os << indent << "ScaleFactor: " << this->ScaleFactor << "\n";
  os << indent << "ScreenShot: " << (this->ScreenShot ? "set" : "none") << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLAnnotationSnapshotNode::SetSnapshotDescription(const std::string& description)
{
  if (description == this->SnapshotDescription)
  {
    return;
  }
  this->SnapshotDescription = description;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLAnnotationSnapshotNode::SetScreenShotType(int type)
{
  if (type == this->ScreenShotType)
  {
    return;
  }
  this->ScreenShotType = type;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLAnnotationSnapshotNode::SetScaleFactor(double scaleFactor)
{
  // The comparison is exact. NaN never equals itself, so setting it again reports a change each
  // time.
  if (scaleFactor == this->ScaleFactor)
  {
    return;
  }
  this->ScaleFactor = scaleFactor;
  this->Modified();
}

//----------------------------------------------------------------------------
vtkImageData* vtkKSDLAnnotationSnapshotNode::GetScreenShot()
{
  // Gives the node's own image, or null if there is none. Pixels changed through this pointer
  // bypass SetScreenShot, so the node is not marked as modified.
  return this->ScreenShot;
}

//----------------------------------------------------------------------------
void vtkKSDLAnnotationSnapshotNode::SetScreenShot(vtkImageData* image)
{
  // The node holds its own copy, so the caller may go on drawing into the image it passed.
  if (tarnel::KeepImageCopy(this->ScreenShot, image))
  {
    this->StorableModified();
    this->Modified();
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLAnnotationSnapshotNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  // The class is found by this string, so it must follow any renaming of the storage class. The
  // file name plays no part in the choice.
  return "vtkKSDLAnnotationSnapshotStorageNode";
}

//----------------------------------------------------------------------------
void vtkKSDLAnnotationSnapshotNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "snapshotDescription", this->SnapshotDescription);
  WriteXMLAttribute(of, "screenshotType", std::to_string(this->ScreenShotType));
  std::ostringstream scale;
  // The classic locale keeps the decimal point whatever the global locale is, and 17 significant
  // digits bring back the same double: 0.1 is written as 0.10000000000000001.
  scale.imbue(std::locale::classic());
  scale.precision(17);
  scale << this->ScaleFactor;
  WriteXMLAttribute(of, "scaleFactor", scale.str());
}

//----------------------------------------------------------------------------
void vtkKSDLAnnotationSnapshotNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "snapshotDescription"))
    {
      this->SetSnapshotDescription(a[1]);
    }
    else if (!strcmp(a[0], "screenshotType"))
    {
      this->SetScreenShotType(atoi(a[1]));
    }
    else if (!strcmp(a[0], "scaleFactor"))
    {
      std::istringstream in(a[1]);
      in.imbue(std::locale::classic());
      double value = 1.0;
      // Text that is no number leaves the scale factor as it was; the 1.0 above is not used then.
      if (in >> value)
      {
        this->SetScaleFactor(value);
      }
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLAnnotationSnapshotNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  int wasModifying = this->StartModify();
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLAnnotationSnapshotNode* node = vtkKSDLAnnotationSnapshotNode::SafeDownCast(anode);
  if (node)
  {
    this->SetSnapshotDescription(node->SnapshotDescription);
    this->SetScreenShotType(node->ScreenShotType);
    this->SetScaleFactor(node->ScaleFactor);
    // When both nodes hold the same pointer, as when both have no image or a node is copied onto
    // itself, nothing is copied or marked unsaved. deepCopy reaches only the base class: the image
    // goes through SetScreenShot either way.
    if (node->ScreenShot != this->ScreenShot)
    {
      this->SetScreenShot(node->ScreenShot);
    }
  }
  this->EndModify(wasModifying);
}
