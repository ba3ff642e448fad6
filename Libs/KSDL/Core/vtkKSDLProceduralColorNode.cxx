#include "vtkKSDLProceduralColorNode.h"

#include <vtkCallbackCommand.h>
#include <vtkColorTransferFunction.h>
#include <vtkLookupTable.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLProceduralColorNode);

//----------------------------------------------------------------------------
vtkKSDLProceduralColorNode::vtkKSDLProceduralColorNode()
{
  this->Ramp = vtkLookupTable::New();
  this->ColorTransferFunction = vtkColorTransferFunction::New();
  this->FunctionCallback = vtkCallbackCommand::New();
  this->FunctionCallback->SetClientData(this);
  this->FunctionCallback->SetCallback(&vtkKSDLProceduralColorNode::OnFunctionModified);
  this->ColorTransferFunction->AddObserver(vtkCommand::ModifiedEvent, this->FunctionCallback);
  const double hue[2] = { 0.0, 0.667 };
  const double one[2] = { 1.0, 1.0 };
  this->SetRamp(256, hue, one, one, one);
}

vtkKSDLProceduralColorNode::~vtkKSDLProceduralColorNode()
{
  this->ColorTransferFunction->RemoveObserver(this->FunctionCallback);
  this->FunctionCallback->Delete();
  this->ColorTransferFunction->Delete();
  this->Ramp->Delete();
}

//----------------------------------------------------------------------------
void vtkKSDLProceduralColorNode::OnFunctionModified(vtkObject*, unsigned long, void* clientData, void*)
{
  vtkKSDLProceduralColorNode* self = static_cast<vtkKSDLProceduralColorNode*>(clientData);
  if (self->UpdatingFunction)
  {
    return;
  }
  self->FunctionEdited = true;
  self->UpdateRampFromFunction();
  self->StorableModified();
  self->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLProceduralColorNode::UpdateRampFromFunction()
{
  vtkColorTransferFunction* function = this->ColorTransferFunction;
  if (function->GetSize() < 1)
  {
    return;
  }
  const vtkIdType count = this->Ramp->GetNumberOfTableValues();
  double range[2];
  function->GetRange(range);
  this->Ramp->SetTableRange(range[0], range[1] > range[0] ? range[1] : range[0] + 1.0);
  for (vtkIdType i = 0; i < count; ++i)
  {
    const double x = count > 1 ? range[0] + (range[1] - range[0]) * static_cast<double>(i) / (count - 1) : range[0];
    double rgb[3];
    function->GetColor(x, rgb);
    double rgba[4];
    this->Ramp->GetTableValue(i, rgba);
    this->Ramp->SetTableValue(i, rgb[0], rgb[1], rgb[2], rgba[3]);
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLProceduralColorNode::SetColorTransferFunctionPoints(vtkColorTransferFunction* function)
{
  if (!function || function->GetSize() < 1 || function == this->ColorTransferFunction)
  {
    return false;
  }
  this->ColorTransferFunction->DeepCopy(function);
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLProceduralColorNode::IsColorMapEqual(vtkColorTransferFunction* a, vtkColorTransferFunction* b)
{
  if (!a || !b)
  {
    return a == b;
  }
  if (a->GetSize() != b->GetSize())
  {
    return false;
  }
  for (int i = 0; i < a->GetSize(); ++i)
  {
    double pa[6], pb[6];
    a->GetNodeValue(i, pa);
    b->GetNodeValue(i, pb);
    for (int k = 0; k < 6; ++k)
    {
      if (pa[k] != pb[k])
      {
        return false;
      }
    }
  }
  return true;
}

void vtkKSDLProceduralColorNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
void vtkKSDLProceduralColorNode::SetRamp(int numberOfColors, const double hueRange[2], const double saturationRange[2],
  const double valueRange[2], const double alphaRange[2])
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
  // The function follows the ramp: one point per colour at its index, at
  // most 16 evenly spread points for longer ramps (few enough to edit).
  this->UpdatingFunction = true;
  this->ColorTransferFunction->RemoveAllPoints();
  const int points = std::min(numberOfColors, 16);
  for (int p = 0; p < points; ++p)
  {
    const int i = points > 1 ? static_cast<int>((static_cast<long long>(p) * (numberOfColors - 1)) / (points - 1)) : 0;
    double rgba[4];
    this->Ramp->GetTableValue(i, rgba);
    this->ColorTransferFunction->AddRGBPoint(i, rgba[0], rgba[1], rgba[2]);
  }
  this->UpdatingFunction = false;
  this->FunctionEdited = false;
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
  if (!this->FunctionEdited)
  {
    return;
  }
  // The function's points: position, red, green, blue, midpoint, sharpness.
  const int size = this->ColorTransferFunction->GetSize();
  std::vector<double> values(static_cast<size_t>(size) * 6);
  for (int i = 0; i < size; ++i)
  {
    this->ColorTransferFunction->GetNodeValue(i, &values[static_cast<size_t>(i) * 6]);
  }
  WriteXMLAttribute(of, "colorMap", values.empty() ? std::string() : DoublesToString(values.data(), size * 6));
}

void vtkKSDLProceduralColorNode::ReadXMLAttributes(const char** atts)
{
  const int wasModifying = this->StartModify();
  int count = this->GetNumberOfColors();
  double hue[2], saturation[2], value[2], alpha[2];
  std::vector<double> colorMap;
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
    else if (!strcmp(a[0], "colorMap"))
    {
      std::istringstream values(a[1]);
      double v = 0.;
      colorMap.clear();
      while (values >> v)
      {
        colorMap.push_back(v);
      }
    }
  }
  this->SetRamp(count, hue, saturation, value, alpha);
  // Points of 6 values each; an incomplete list keeps the ramp's function.
  if (!colorMap.empty() && colorMap.size() % 6 == 0)
  {
    vtkNew<vtkColorTransferFunction> function;
    for (size_t i = 0; i < colorMap.size(); i += 6)
    {
      function->AddRGBPoint(colorMap[i], colorMap[i + 1], colorMap[i + 2], colorMap[i + 3], colorMap[i + 4],
        colorMap[i + 5]);
    }
    this->SetColorTransferFunctionPoints(function);
  }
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
    if (node->FunctionEdited && !IsColorMapEqual(this->ColorTransferFunction, node->ColorTransferFunction))
    {
      this->SetColorTransferFunctionPoints(node->ColorTransferFunction);
    }
  }
  this->Superclass::CopyContent(anode, deepCopy);
}
