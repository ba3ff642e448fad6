/*
 * Keeps one export offer as heap-copied C strings, which go through the VTK setters from
 * constructor to destructor, beside a tag map that SetTag fills and GetTag reads, adding names it
 * lacks.
 */
#include "vtkTarnelDICOMExportable.h"

#include <vtkKSDLSubjectHierarchyNode.h>

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTarnelDICOMExportable);

//----------------------------------------------------------------------------
vtkTarnelDICOMExportable::vtkTarnelDICOMExportable()
{
  this->SetName("Unknown exporter");
  this->SetTooltip("Creates a DICOM file from the selected data");
  // Replaces the in-class 0, so an untouched record holds the hierarchy's own invalid ID.
  this->SubjectHierarchyItemID = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
}

vtkTarnelDICOMExportable::~vtkTarnelDICOMExportable()
{
  // The setters free the old copy before storing null; the members are raw pointers, so nothing
  // else would release them.
  this->SetName(nullptr);
  this->SetTooltip(nullptr);
  this->SetPluginClass(nullptr);
  this->SetDirectory(nullptr);
  this->Tags.clear();
}

//----------------------------------------------------------------------------
void vtkTarnelDICOMExportable::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Name:   " << (this->Name ? this->Name : "NULL") << "\n";
  os << indent << "Tooltip:   " << (this->Tooltip ? this->Tooltip : "NULL") << "\n";
  os << indent << "SubjectHierarchyItemID:   " << this->SubjectHierarchyItemID << "\n";
  os << indent << "PluginClass:   " << (this->PluginClass ? this->PluginClass : "NULL") << "\n";
  os << indent << "Directory:   " << (this->Directory ? this->Directory : "NULL") << "\n";
  os << indent << "Confidence:   " << this->Confidence << "\n";
  os << indent << "Tags:   \n";
  for (const auto& tag : this->Tags)
  {
    os << indent << "  " << tag.first << ", " << tag.second << "\n";
  }
}

//----------------------------------------------------------------------------
const char* vtkTarnelDICOMExportable::GetTag(std::string tagName)
{
  // operator[] inserts, so a lookup changes what GetTags and PrintSelf show: asking an empty
  // record for "Modality" returns "" and leaves one entry.
  return this->Tags[tagName].c_str();
}

void vtkTarnelDICOMExportable::SetTag(std::string tagName, std::string tagValue)
{
  this->Tags[tagName] = tagValue;
}
