#include "vtkTarnelTerminologyType.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTarnelTerminologyType);

constexpr unsigned char vtkTarnelTerminologyType::INVALID_COLOR[3];

//----------------------------------------------------------------------------
vtkTarnelTerminologyType::vtkTarnelTerminologyType()
{
  for (int i = 0; i < 3; ++i)
  {
    this->RecommendedDisplayRGBValue[i] = INVALID_COLOR[i];
  }
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologyType::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "RecommendedDisplayRGBValue: " << int(this->RecommendedDisplayRGBValue[0]) << " "
     << int(this->RecommendedDisplayRGBValue[1]) << " " << int(this->RecommendedDisplayRGBValue[2]) << "\n";
  os << indent << "HasModifiers: " << this->HasModifiers << "\n";
  os << indent << "Label: " << this->Label << "\n";
}

//----------------------------------------------------------------------------
bool vtkTarnelTerminologyType::HasRecommendedDisplayColor() const
{
  return this->RecommendedDisplayRGBValue[0] != INVALID_COLOR[0] ||
         this->RecommendedDisplayRGBValue[1] != INVALID_COLOR[1] ||
         this->RecommendedDisplayRGBValue[2] != INVALID_COLOR[2];
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologyType::SetLabel(const std::string& label)
{
  if (label == this->Label)
  {
    return;
  }
  this->Label = label;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologyType::Copy(vtkCodedEntry* other)
{
  this->Superclass::Copy(other);
  vtkTarnelTerminologyType* type = vtkTarnelTerminologyType::SafeDownCast(other);
  if (type)
  {
    this->SetRecommendedDisplayRGBValue(type->RecommendedDisplayRGBValue);
    this->SetHasModifiers(type->HasModifiers);
    this->SetLabel(type->Label);
  }
  else
  {
    this->SetRecommendedDisplayRGBValue(INVALID_COLOR[0], INVALID_COLOR[1], INVALID_COLOR[2]);
    this->SetHasModifiers(false);
    this->SetLabel(std::string());
  }
}

//----------------------------------------------------------------------------
void vtkTarnelTerminologyType::Initialize()
{
  this->Copy(nullptr);
}
