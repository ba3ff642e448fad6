#include "vtkTarnelTerminologyEntry.h"

#include "vtkTarnelTerminologyCategory.h"
#include "vtkTarnelTerminologyType.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTarnelTerminologyEntry);

//----------------------------------------------------------------------------
vtkTarnelTerminologyEntry::vtkTarnelTerminologyEntry()
  : Category(vtkSmartPointer<vtkTarnelTerminologyCategory>::New())
  , Type(vtkSmartPointer<vtkTarnelTerminologyType>::New())
  , TypeModifier(vtkSmartPointer<vtkTarnelTerminologyType>::New())
  , Region(vtkSmartPointer<vtkTarnelTerminologyType>::New())
  , RegionModifier(vtkSmartPointer<vtkTarnelTerminologyType>::New())
{
}

//----------------------------------------------------------------------------
vtkTarnelTerminologyEntry::~vtkTarnelTerminologyEntry() = default;

//----------------------------------------------------------------------------
void vtkTarnelTerminologyEntry::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "TerminologyContextName: " << this->TerminologyContextName << "\n";
  os << indent << "Category: " << this->Category->ToString() << "\n";
  os << indent << "Type: " << this->Type->ToString() << "\n";
  os << indent << "TypeModifier: " << this->TypeModifier->ToString() << "\n";
  os << indent << "RegionContextName: " << this->RegionContextName << "\n";
  os << indent << "Region: " << this->Region->ToString() << "\n";
  os << indent << "RegionModifier: " << this->RegionModifier->ToString() << "\n";
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologyEntry::SetTerminologyContextName(const std::string& name)
{
  if (name != this->TerminologyContextName)
  {
    this->TerminologyContextName = name;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologyEntry::SetRegionContextName(const std::string& name)
{
  if (name != this->RegionContextName)
  {
    this->RegionContextName = name;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologyEntry::Copy(vtkTarnelTerminologyEntry* other)
{
  if (!other)
  {
    this->Initialize();
    return;
  }
  this->SetTerminologyContextName(other->TerminologyContextName);
  this->SetRegionContextName(other->RegionContextName);
  this->Category->Copy(other->Category);
  this->Type->Copy(other->Type);
  this->TypeModifier->Copy(other->TypeModifier);
  this->Region->Copy(other->Region);
  this->RegionModifier->Copy(other->RegionModifier);
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologyEntry::Initialize()
{
  this->SetTerminologyContextName(std::string());
  this->SetRegionContextName(std::string());
  this->Category->Initialize();
  this->Type->Initialize();
  this->TypeModifier->Initialize();
  this->Region->Initialize();
  this->RegionModifier->Initialize();
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologyEntry::IsValid() const
{
  return !this->TerminologyContextName.empty() && !this->Category->IsEmpty() && !this->Type->IsEmpty();
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologyEntry::IsEmpty() const
{
  return this->TerminologyContextName.empty() && this->RegionContextName.empty() && this->Category->IsEmpty() &&
         this->Type->IsEmpty() && this->TypeModifier->IsEmpty() && this->Region->IsEmpty() &&
         this->RegionModifier->IsEmpty();
}
