/*
 * Adds frame labels, their name and a frame count to the scalar volume, and selects the matching
 * display and storage classes. The labels live in an array owned by this node: scene reading and
 * SetLabelArray() fill it with copied values, so no array is shared with another node. Copying
 * runs through Copy(), which refuses other node classes, and CopyContent(), which passes on the
 * fields. The default display node needs a scene first, so add the node to one before calling
 * CreateDefaultDisplayNodes().
 */
#include "vtkKSDLMultiVolumeNode.h"

#include "vtkKSDLMultiVolumeDisplayNode.h"
#include "vtkKSDLMultiVolumeStorageNode.h"

#include <vtkDoubleArray.h>
#include <vtkObjectFactory.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <sstream>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLMultiVolumeNode);

//----------------------------------------------------------------------------
vtkKSDLMultiVolumeNode::vtkKSDLMultiVolumeNode()
{
  this->HideFromEditors = 0;
}

//----------------------------------------------------------------------------
vtkKSDLMultiVolumeNode::~vtkKSDLMultiVolumeNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLMultiVolumeNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  if (this->LabelArray)
  {
    os << indent << "LabelArray: ";
    for (vtkIdType i = 0; i < this->LabelArray->GetNumberOfTuples(); ++i)
    {
      os << this->LabelArray->GetValue(i) << " ";
    }
    os << "\n";
  }
  os << indent << "LabelName: " << this->LabelName << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLMultiVolumeNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  // A null array writes no attribute, while an array without values writes one with no words in
  // it; reading that back gives an array of zero values, not null.
  if (this->LabelArray)
  {
    // Default stream output of doubles: six significant digits.
    std::ostringstream values;
    for (vtkIdType i = 0; i < this->LabelArray->GetNumberOfTuples(); ++i)
    {
      // The separator precedes every value but the first, so 0.1234567 and 40 become "0.123457
      // 40". A label therefore comes back from a scene rounded to six digits.
      values << (i ? " " : "") << this->LabelArray->GetValue(i);
    }
    WriteXMLAttribute(of, "LabelArray", values.str());
  }
  WriteXMLAttribute(of, "LabelName", this->LabelName);
}

//----------------------------------------------------------------------------
void vtkKSDLMultiVolumeNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "LabelArray"))
    {
      // Values separated by spaces (runs of spaces count once); a word that
      // is not a number reads as 0.
      std::istringstream text(a[1]);
      std::string word;
      // An existing array is refilled in place, so a pointer obtained earlier from GetLabelArray()
      // sees the new labels.
      if (!this->LabelArray)
      {
        this->LabelArray = vtkSmartPointer<vtkDoubleArray>::New();
      }
      this->LabelArray->SetNumberOfComponents(1);
      // Drops earlier labels; InsertNextValue() below appends, and would otherwise add to them.
      this->LabelArray->SetNumberOfTuples(0);
      std::vector<double> values;
      while (text >> word)
      {
        // A word that is no number still takes its place: "3 x 4" gives 3, 0, 4, so the label
        // after it keeps its frame index.
        values.push_back(std::atof(word.c_str()));
      }
      // The logic test compares this report word for word, starting with the count and then one
      // line per value.
      std::cout << "Number of elements found: " << values.size() << std::endl;
      for (size_t i = 0; i < values.size(); ++i)
      {
        std::cout << "Setting " << i << " to " << values[i] << std::endl;
        this->LabelArray->InsertNextValue(values[i]);
      }
    }
    else if (!strcmp(a[0], "LabelName"))
    {
      this->LabelName = a[1];
    }
  }
  // What was read, as the scene file would hold it.
  this->WriteXML(std::cout, 1);
  std::cout << std::endl;
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLMultiVolumeNode::Copy(vtkKSDLNode* anode)
{
  // Checked before the base class copies anything; otherwise a plain scalar volume would hand over
  // its name and image.
  if (!vtkKSDLMultiVolumeNode::SafeDownCast(anode))
  {
    return;
  }
  this->Superclass::Copy(anode);
}

//----------------------------------------------------------------------------
void vtkKSDLMultiVolumeNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  // The base part is copied before the cast is checked, so a source of another class still passes
  // on its scalar volume content here, unlike in Copy().
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLMultiVolumeNode* node = vtkKSDLMultiVolumeNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  if (node->LabelArray)
  {
    // The values are copied whatever deepCopy says. A source without labels leaves those of this
    // node in place.
    this->SetLabelArray(node->LabelArray);
  }
  this->LabelName = node->LabelName;
  this->NumberOfFrames = node->NumberOfFrames;
}

//----------------------------------------------------------------------------
vtkDoubleArray* vtkKSDLMultiVolumeNode::GetLabelArray()
{
  return this->LabelArray;
}

//----------------------------------------------------------------------------
void vtkKSDLMultiVolumeNode::SetLabelArray(vtkDoubleArray* labels)
{
  if (!labels)
  {
    // Lets go of this node's reference; the array lives on if something else holds it.
    this->LabelArray = nullptr;
    return;
  }
  // Returning the node's own array is a no-op, which also keeps the resizing below from acting on
  // the array being read.
  if (labels == this->LabelArray)
  {
    return;
  }
  if (!this->LabelArray)
  {
    this->LabelArray = vtkSmartPointer<vtkDoubleArray>::New();
  }
  // The component count comes first because the number of tuples is allocated from it. Tuples (7,
  // 70) and (8, 80) end up as the labels 7 and 8.
  this->LabelArray->SetNumberOfComponents(1);
  this->LabelArray->SetNumberOfTuples(labels->GetNumberOfTuples());
  for (vtkIdType i = 0; i < labels->GetNumberOfTuples(); ++i)
  {
    this->LabelArray->SetValue(i, labels->GetComponent(i, 0));
  }
}

//----------------------------------------------------------------------------
std::string vtkKSDLMultiVolumeNode::GetLabelName()
{
  return this->LabelName;
}

//----------------------------------------------------------------------------
void vtkKSDLMultiVolumeNode::SetLabelName(const std::string& name)
{
  this->LabelName = name;
}

//----------------------------------------------------------------------------
void vtkKSDLMultiVolumeNode::SetNumberOfFrames(int frames)
{
  this->NumberOfFrames = frames;
}

//----------------------------------------------------------------------------
vtkKSDLMultiVolumeDisplayNode* vtkKSDLMultiVolumeNode::GetMultiVolumeDisplayNode()
{
  // Null both when there is no display node and when the first one is of another kind.
  return vtkKSDLMultiVolumeDisplayNode::SafeDownCast(this->GetDisplayNode());
}

//----------------------------------------------------------------------------
std::string vtkKSDLMultiVolumeNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  return "vtkKSDLMultiVolumeStorageNode";
}

//----------------------------------------------------------------------------
vtkKSDLStorageNode* vtkKSDLMultiVolumeNode::CreateDefaultStorageNode()
{
  // New() hands its reference to the caller, who has to release it.
  return vtkKSDLMultiVolumeStorageNode::New();
}

//----------------------------------------------------------------------------
void vtkKSDLMultiVolumeNode::CreateDefaultDisplayNodes()
{
  // Makes repeated calls harmless: a second one returns here and neither adds a display nor prints
  // the message again.
  if (this->GetMultiVolumeDisplayNode() || !this->GetScene())
  {
    return;
  }
  this->Superclass::CreateDefaultDisplayNodes();
  // Asked again, because the base class does the creating and may have left the node without a
  // multi-volume display.
  if (this->GetMultiVolumeDisplayNode())
  {
    std::cout << "Display node set and observed" << std::endl;
  }
}

//----------------------------------------------------------------------------
vtkKSDLVolumeDisplayNode* vtkKSDLMultiVolumeNode::CreateDefaultVolumeDisplayNode()
{
  // The hook that makes the default display of this volume the frame-extracting kind; the caller
  // takes over the new reference.
  return vtkKSDLMultiVolumeDisplayNode::New();
}
