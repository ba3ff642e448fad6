/*
 * Keeps the coordinate system in which a markups file holds its positions, and turns positions
 * between that system and RAS. SetCoordinateSystem guards the value: reading XML and copying both
 * go through it, so neither can store anything but RAS or LPS. ConvertBetweenFileAndRAS looks at
 * the value at the moment of the call, so the system has to be set before positions are converted.
 */
#include "vtkKSDLMarkupsStorageNode.h"

#include <cstring>

//----------------------------------------------------------------------------
vtkKSDLMarkupsStorageNode::vtkKSDLMarkupsStorageNode()
{
  this->UseCompression = 0;
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsStorageNode::~vtkKSDLMarkupsStorageNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLMarkupsStorageNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "CoordinateSystem: " << GetCoordinateSystemTypeAsString(this->CoordinateSystem) << "\n";
}

//----------------------------------------------------------------------------
bool vtkKSDLMarkupsStorageNode::CanReadInReferenceNode(vtkKSDLNode* refNode)
{
  return refNode && refNode->IsA("vtkKSDLMarkupsNode");
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsStorageNode::SetCoordinateSystem(int system)
{
  // An unknown number, such as -1, is ignored without notice, and setting the present value again
  // causes no Modified event.
  if ((system != CoordinateSystemRAS && system != CoordinateSystemLPS) || system == this->CoordinateSystem)
  {
    return;
  }
  this->CoordinateSystem = system;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsStorageNode::ConvertBetweenFileAndRAS(double position[3]) const
{
  if (this->CoordinateSystem == CoordinateSystemLPS)
  {
    // LPS and RAS differ in the direction of the first two axes only, so (10, -5, 3) becomes (-10,
    // 5, 3), and a second call restores it.
    position[0] = -position[0];
    position[1] = -position[1];
  }
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsStorageNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "coordinateSystem", GetCoordinateSystemTypeAsString(this->CoordinateSystem));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsStorageNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "coordinateSystem"))
    {
      const int system = GetCoordinateSystemTypeFromString(a[1]);
      // A name that is not known gives a negative number, and the present system then stays.
      if (system >= 0)
      {
        this->SetCoordinateSystem(system);
      }
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsStorageNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLMarkupsStorageNode* node = vtkKSDLMarkupsStorageNode::SafeDownCast(anode);
  // Null for a node of another class, of which only the superclass part is copied.
  if (node)
  {
    this->SetCoordinateSystem(node->CoordinateSystem);
  }
}
