/*
 * Converts stored values to displayed ones and back, and formats them as text with a prefix, a
 * fixed number of decimals and a suffix. The formatting methods build on each other: the full
 * string wraps the number string, which starts from the linear conversion. Saving, loading and
 * copying go through the same set of fields, so a new field has to be added to WriteXML,
 * ReadXMLAttributes and CopyContent alike. The quantity is the exception: it has no member and
 * lives in the node's "Quantity" attribute.
 */
#include "vtkKSDLUnitNode.h"

#include <vtkObjectFactory.h>

#include <cmath>
#include <cstdio>
#include <cstring>

vtkKSDLNodeNewMacro(vtkKSDLUnitNode);

//----------------------------------------------------------------------------
vtkKSDLUnitNode::vtkKSDLUnitNode()
{
  this->HideFromEditors = 1;
  this->SetAttribute("Quantity", "length");
  this->Suffix = "mm";
}

//----------------------------------------------------------------------------
vtkKSDLUnitNode::~vtkKSDLUnitNode() = default;

//----------------------------------------------------------------------------
void vtkKSDLUnitNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Quantity: " << this->GetQuantity() << "\n";
  os << indent << "Prefix: " << this->Prefix << "\n";
  os << indent << "Suffix: " << this->Suffix << "\n";
  os << indent << "Precision: " << this->Precision << "\n";
  os << indent << "Range: " << this->MinimumValue << " " << this->MaximumValue << "\n";
  os << indent << "DisplayCoefficient: " << this->DisplayCoefficient << "\n";
  os << indent << "DisplayOffset: " << this->DisplayOffset << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLUnitNode::Reset(vtkKSDLNode* vtkNotUsed(defaultNode)) {}

//----------------------------------------------------------------------------
const char* vtkKSDLUnitNode::GetQuantity() const
{
  const char* quantity = this->GetAttribute("Quantity");
  // A missing attribute gives an empty string, so callers never get null.
  return quantity ? quantity : "";
}

void vtkKSDLUnitNode::SetQuantity(const char* quantity)
{
  this->SetAttribute("Quantity", quantity ? quantity : "");
}

void vtkKSDLUnitNode::SetPrefix(const char* prefix)
{
  // A null prefix means an empty one; a std::string must not be built from null.
  std::string value = prefix ? prefix : "";
  // Setting the same text again does not call Modified, so observers are not woken for nothing.
  if (value != this->Prefix)
  {
    this->Prefix = value;
    this->Modified();
  }
}

void vtkKSDLUnitNode::SetSuffix(const char* suffix)
{
  std::string value = suffix ? suffix : "";
  if (value != this->Suffix)
  {
    this->Suffix = value;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
double vtkKSDLUnitNode::GetDisplayValueFromValue(double value) const
{
  // With coefficient 0.1 and offset 0, a value of 125 is displayed as 12.5.
  return value * this->DisplayCoefficient + this->DisplayOffset;
}

double vtkKSDLUnitNode::GetValueFromDisplayValue(double displayValue) const
{
  // A zero coefficient cannot be inverted. The displayed value is then returned untouched, without
  // subtracting the offset.
  if (this->DisplayCoefficient == 0.0)
  {
    return displayValue;
  }
  // The offset comes off before the division, the reverse of the order in
  // GetDisplayValueFromValue.
  return (displayValue - this->DisplayOffset) / this->DisplayCoefficient;
}

std::string vtkKSDLUnitNode::GetDisplayValueStringFromValue(double value) const
{
  double display = this->GetDisplayValueFromValue(value);
  // Large enough for any double: "%f" writes at most 309 digits before the point, plus a sign, the
  // point and up to 16 decimals.
  char buffer[512];
  snprintf(buffer, sizeof(buffer), "%.*f", this->Precision, display);
  std::string text = buffer;
  // No "-0.000".
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos)
  {
    // Reached only when rounding leaves nothing but zeros: -0.0001 with 3 decimals prints as
    // "-0.000" and becomes "0.000", while "-0.500" keeps its sign.
    text.erase(0, 1);
  }
  return text;
}

std::string vtkKSDLUnitNode::GetDisplayStringFromValue(double value) const
{
  std::string text = this->Prefix + this->GetDisplayValueStringFromValue(value);
  if (!this->Suffix.empty())
  {
    // The space belongs to the suffix, so an empty suffix leaves no trailing blank. The prefix is
    // joined without one: "d=" and 12.5 give "d=12.500 mm" with the defaults.
    text += " " + this->Suffix;
  }
  return text;
}

//----------------------------------------------------------------------------
void vtkKSDLUnitNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "prefix", this->Prefix);
  WriteXMLAttribute(of, "suffix", this->Suffix);
  WriteXMLAttribute(of, "precision", std::to_string(this->Precision));
  WriteXMLAttribute(of, "minimumValue", DoubleToString(this->MinimumValue));
  WriteXMLAttribute(of, "maximumValue", DoubleToString(this->MaximumValue));
  WriteXMLAttribute(of, "displayCoefficient", DoubleToString(this->DisplayCoefficient));
  WriteXMLAttribute(of, "displayOffset", DoubleToString(this->DisplayOffset));
}

//----------------------------------------------------------------------------
void vtkKSDLUnitNode::ReadXMLAttributes(const char** atts)
{
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // The attributes are name and value pointers in turn, ended by null; a null list is accepted
  // too. Names not handled here are passed over.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "prefix"))
    {
      this->SetPrefix(a[1]);
    }
    else if (!strcmp(a[0], "suffix"))
    {
      this->SetSuffix(a[1]);
    }
    else if (!strcmp(a[0], "precision"))
    {
      // The setter clamps to 0..16, so "40" is read as 16, and text that is not a number gives 0.
      this->SetPrecision(atoi(a[1]));
    }
    else if (!strcmp(a[0], "minimumValue"))
    {
      this->SetMinimumValue(atof(a[1]));
    }
    else if (!strcmp(a[0], "maximumValue"))
    {
      this->SetMaximumValue(atof(a[1]));
    }
    else if (!strcmp(a[0], "displayCoefficient"))
    {
      this->SetDisplayCoefficient(atof(a[1]));
    }
    else if (!strcmp(a[0], "displayOffset"))
    {
      this->SetDisplayOffset(atof(a[1]));
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLUnitNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLUnitNode* node = vtkKSDLUnitNode::SafeDownCast(anode);
  if (!node)
  {
    // For a node of another type only the superclass part is copied. Leaving before StartModify
    // means there is no bracket to close.
    return;
  }
  int wasModifying = this->StartModify();
  this->SetPrefix(node->GetPrefix());
  this->SetSuffix(node->GetSuffix());
  this->SetPrecision(node->Precision);
  this->SetMinimumValue(node->MinimumValue);
  this->SetMaximumValue(node->MaximumValue);
  this->SetDisplayCoefficient(node->DisplayCoefficient);
  this->SetDisplayOffset(node->DisplayOffset);
  this->EndModify(wasModifying);
}
