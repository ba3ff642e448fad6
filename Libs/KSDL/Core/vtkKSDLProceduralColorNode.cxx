#include "vtkKSDLProceduralColorNode.h"

#include <vtkLookupTable.h>
#include <vtkObjectFactory.h>

#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLProceduralColorNode);

//----------------------------------------------------------------------------
vtkKSDLProceduralColorNode::vtkKSDLProceduralColorNode()
{
  this->Ramp = vtkLookupTable::New();
  const double hue[2] = { 0.0, 0.667 };
  const double one[2] = { 1.0, 1.0 };
  this->SetRamp(256, hue, one, one, one);
}

vtkKSDLProceduralColorNode::~vtkKSDLProceduralColorNode()
{
  this->Ramp->Delete();
}

void vtkKSDLProceduralColorNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
void vtkKSDLProceduralColorNode::SetRamp(int numberOfColors, const double hueRange[2],
  const double saturationRange[2], const double valueRange[2], const double alphaRange[2])
{
  if (numberOfColors < 1 || numberOfColors > (1 << 24))
  {
    vtkErrorMacro("SetRamp: invalid number of colors " << numberOfColors);
    return;
  }
  this->Ramp->SetNumberOfTableValues(numberOfColors);
  this->Ramp->SetTableRange(0, numberOfColors - 1);
  this->Ramp->SetHueRange(hueRange[0], hueRange[1]);
  this->Ramp->SetSaturationRange(saturationRange[0], saturationRange[1]);
  this->Ramp->SetValueRange(valueRange[0], valueRange[1]);
  this->Ramp->SetAlphaRange(alphaRange[0], alphaRange[1]);
  this->Ramp->ForceBuild();
  this->ResizeEntryLists(numberOfColors);
  this->StorableModified();
  this->Modified();
}

int vtkKSDLProceduralColorNode::GetNumberOfColors()
{
  return static_cast<int>(this->Ramp->GetNumberOfTableValues());
}

bool vtkKSDLProceduralColorNode::GetColor(int entry, double color[4])
{
  if (entry < 0 || entry >= this->GetNumberOfColors())
  {
    return false;
  }
  this->Ramp->GetTableValue(entry, color);
  return true;
}

vtkScalarsToColors* vtkKSDLProceduralColorNode::GetScalarsToColors()
{
  return this->Ramp;
}

//----------------------------------------------------------------------------
void vtkKSDLProceduralColorNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "numColors", std::to_string(this->GetNumberOfColors()));
  WriteXMLAttribute(of, "hueRange", DoublesToString(this->Ramp->GetHueRange(), 2));
  WriteXMLAttribute(of, "saturationRange", DoublesToString(this->Ramp->GetSaturationRange(), 2));
  WriteXMLAttribute(of, "valueRange", DoublesToString(this->Ramp->GetValueRange(), 2));
  WriteXMLAttribute(of, "alphaRange", DoublesToString(this->Ramp->GetAlphaRange(), 2));
}

void vtkKSDLProceduralColorNode::ReadXMLAttributes(const char** atts)
{
  const int wasModifying = this->StartModify();
  int count = this->GetNumberOfColors();
  double hue[2], saturation[2], value[2], alpha[2];
  this->Ramp->GetHueRange(hue);
  this->Ramp->GetSaturationRange(saturation);
  this->Ramp->GetValueRange(value);
  this->Ramp->GetAlphaRange(alpha);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "numColors"))
    {
      count = atoi(a[1]);
    }
    else if (!strcmp(a[0], "hueRange"))
    {
      StringToDoubles(a[1], hue, 2);
    }
    else if (!strcmp(a[0], "saturationRange"))
    {
      StringToDoubles(a[1], saturation, 2);
    }
    else if (!strcmp(a[0], "valueRange"))
    {
      StringToDoubles(a[1], value, 2);
    }
    else if (!strcmp(a[0], "alphaRange"))
    {
      StringToDoubles(a[1], alpha, 2);
    }
  }
  this->SetRamp(count, hue, saturation, value, alpha);
  this->Superclass::ReadXMLAttributes(atts);
  this->EndModify(wasModifying);
}

void vtkKSDLProceduralColorNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  vtkKSDLProceduralColorNode* node = vtkKSDLProceduralColorNode::SafeDownCast(anode);
  if (node)
  {
    this->SetRamp(node->GetNumberOfColors(), node->Ramp->GetHueRange(), node->Ramp->GetSaturationRange(),
      node->Ramp->GetValueRange(), node->Ramp->GetAlphaRange());
  }
  this->Superclass::CopyContent(anode, deepCopy);
}
