/*
 * Keeps one load offer: strings copied by the VTK setters, and two reference-counted string arrays
 * that exist from construction, so AddFile and AddReferencedInstanceUID can append at once.
 */
#include "vtkTarnelDICOMLoadable.h"

#include <vtkObjectFactory.h>
#include <vtkStringArray.h>

vtkStandardNewMacro(vtkTarnelDICOMLoadable);

//----------------------------------------------------------------------------
vtkTarnelDICOMLoadable::vtkTarnelDICOMLoadable()
{
  this->SetName("Unknown");
  this->SetTooltip("No further information available");
  // New() returns the array with a count of one, and that reference is the record's own until
  // SetFiles replaces the array.
  this->Files = vtkStringArray::New();
  this->ReferencedInstanceUIDs = vtkStringArray::New();
}

vtkTarnelDICOMLoadable::~vtkTarnelDICOMLoadable()
{
  this->SetName(nullptr);
  this->SetTooltip(nullptr);
  this->SetWarning(nullptr);
  // Setting null drops the record's reference; an array that a caller has also registered lives
  // on.
  this->SetFiles(nullptr);
  this->SetReferencedInstanceUIDs(nullptr);
}

//----------------------------------------------------------------------------
void vtkTarnelDICOMLoadable::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Name:   " << (this->Name ? this->Name : "NULL") << "\n";
  os << indent << "Tooltip:   " << (this->Tooltip ? this->Tooltip : "NULL") << "\n";
  os << indent << "Warning:   " << (this->Warning ? this->Warning : "NULL") << "\n";
  os << indent << "Files:   " << (this->Files ? "" : "NULL") << "\n";
  if (this->Files)
  {
    for (vtkIdType i = 0; i < this->Files->GetNumberOfValues(); ++i)
    {
      os << indent << "  " << this->Files->GetValue(i) << "\n";
    }
  }
  os << indent << "Selected:   " << (this->Selected ? "true" : "false") << "\n";
  os << indent << "Confidence:   " << this->Confidence << "\n";
  os << indent << "ReferencedInstanceUIDs:   " << (this->ReferencedInstanceUIDs ? "" : "NULL") << "\n";
  os << indent << "LoadSuccess:   " << (this->LoadSuccess ? "true" : "false") << "\n";
  if (this->ReferencedInstanceUIDs)
  {
    for (vtkIdType i = 0; i < this->ReferencedInstanceUIDs->GetNumberOfValues(); ++i)
    {
      os << indent << "  " << this->ReferencedInstanceUIDs->GetValue(i) << "\n";
    }
  }
}

//----------------------------------------------------------------------------
void vtkTarnelDICOMLoadable::SetFiles(vtkStringArray* files)
{
  // Registers the new array before releasing the old one and marks the record modified; passing
  // the array already held does nothing. The array is shared, not copied, so a later AddFile also
  // shows in the caller's array.
  vtkSetObjectBodyMacro(Files, vtkStringArray, files);
}

void vtkTarnelDICOMLoadable::SetReferencedInstanceUIDs(vtkStringArray* uids)
{
  vtkSetObjectBodyMacro(ReferencedInstanceUIDs, vtkStringArray, uids);
}

void vtkTarnelDICOMLoadable::AddFile(const char* file)
{
  if (this->Files)
  {
    // A null path is stored as an empty entry, so the count still grows by one; the record's own
    // modification time stays as it was.
    this->Files->InsertNextValue(file ? file : "");
  }
}

void vtkTarnelDICOMLoadable::AddReferencedInstanceUID(const char* referencedInstanceUID)
{
  if (this->ReferencedInstanceUIDs)
  {
    this->ReferencedInstanceUIDs->InsertNextValue(referencedInstanceUID ? referencedInstanceUID : "");
  }
}
