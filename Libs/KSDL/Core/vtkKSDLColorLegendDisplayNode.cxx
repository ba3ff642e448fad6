/*
 * Stores the look of a colour legend and keeps the node's modified state in step with it. The
 * setters defined here call Modified only when the value to be stored differs from the present
 * one, after any clamping. The two text properties are separate VTK objects that callers can edit
 * directly, so one shared callback command observes both and passes their changes on as changes of
 * the node. Saving packs each text property into one attribute; loading and copying go through the
 * same setters between StartModify and EndModify.
 */
#include "vtkKSDLColorLegendDisplayNode.h"

#include "vtkKSDLDisplayableNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkObjectFactory.h>
#include <vtkTextProperty.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

vtkKSDLNodeNewMacro(vtkKSDLColorLegendDisplayNode);

namespace
{
/// "family;size;r,g,b;opacity;bold;italic;shadow": a text property in one
/// attribute.
std::string textPropertyToString(vtkTextProperty* property)
{
  // The title property as the constructor sets it gives "Arial;16;1,1,1;1;1;0;1". The field order
  // here must match the indexes used in textPropertyFromString.
  std::ostringstream text;
  const double* color = property->GetColor();
  text << property->GetFontFamilyAsString() << ";" << property->GetFontSize() << ";" << color[0] << "," << color[1]
       << "," << color[2] << ";" << property->GetOpacity() << ";" << property->GetBold() << ";" << property->GetItalic()
       << ";" << property->GetShadow();
  return text.str();
}

// Returns false with the property untouched when the text does not split into seven fields or the
// colour lacks three numbers; both checks come before the first setter call.
bool textPropertyFromString(const std::string& text, vtkTextProperty* property)
{
  std::vector<std::string> parts;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ';'))
  {
    parts.push_back(part);
  }
  // getline yields no empty field after a final ';', so a text with its last field empty counts
  // six parts and is refused.
  if (parts.size() != 7)
  {
    return false;
  }
  double color[3] = { 0.0, 0.0, 0.0 };
  // Stream extraction skips spaces but stops at commas: "1,0.5,0" becomes "1 0.5 0" and reads as
  // three numbers.
  std::replace(parts[2].begin(), parts[2].end(), ',', ' ');
  std::istringstream colorText(parts[2]);
  if (!(colorText >> color[0] >> color[1] >> color[2]))
  {
    return false;
  }
  property->SetFontFamily(vtkTextProperty::GetFontFamilyFromString(parts[0].c_str()));
  // atoi gives 0 for text that is not a number, which is raised to 1 here.
  property->SetFontSize(std::max(1, std::atoi(parts[1].c_str())));
  property->SetColor(color);
  // Kept within 0..1, so "1.5" is stored as 1 and "-2" as 0.
  property->SetOpacity(std::max(0.0, std::min(1.0, std::atof(parts[3].c_str()))));
  property->SetBold(std::atoi(parts[4].c_str()) != 0);
  property->SetItalic(std::atoi(parts[5].c_str()) != 0);
  property->SetShadow(std::atoi(parts[6].c_str()) != 0);
  return true;
}

// Sets the starting style shared by title and labels; only size and weight differ between them.
// Opacity is left at the VTK default.
void setUpTextProperty(vtkTextProperty* property, int fontSize, bool bold)
{
  property->SetFontFamilyToArial();
  property->SetFontSize(fontSize);
  property->SetColor(1.0, 1.0, 1.0);
  property->SetBold(bold);
  property->SetItalic(false);
  property->SetShadow(true);
}
} // namespace

//----------------------------------------------------------------------------
vtkKSDLColorLegendDisplayNode::vtkKSDLColorLegendDisplayNode()
  : TitleTextProperty(vtkTextProperty::New())
  , LabelTextProperty(vtkTextProperty::New())
  , TextPropertyCallback(vtkCallbackCommand::New())
{
  this->LabelFormat = GetDefaultLabelFormat();
  // The styles are set before the observers are attached, so these first changes do not call
  // Modified on a node still under construction.
  setUpTextProperty(this->TitleTextProperty, 16, true);
  setUpTextProperty(this->LabelTextProperty, 12, false);
  // The command holds a plain pointer to this node and no reference, which is why the destructor
  // has to detach it.
  this->TextPropertyCallback->SetClientData(this);
  this->TextPropertyCallback->SetCallback(&vtkKSDLColorLegendDisplayNode::OnTextPropertyModified);
  this->TitleTextProperty->AddObserver(vtkCommand::ModifiedEvent, this->TextPropertyCallback);
  this->LabelTextProperty->AddObserver(vtkCommand::ModifiedEvent, this->TextPropertyCallback);
}

//----------------------------------------------------------------------------
vtkKSDLColorLegendDisplayNode::~vtkKSDLColorLegendDisplayNode()
{
  // Detach before releasing: a text property that somebody else still references outlives this
  // node, and a later change to it would otherwise call back with a dangling pointer.
  this->TitleTextProperty->RemoveObserver(this->TextPropertyCallback);
  this->LabelTextProperty->RemoveObserver(this->TextPropertyCallback);
  // Delete gives up only this node's reference.
  this->TitleTextProperty->Delete();
  this->LabelTextProperty->Delete();
  this->TextPropertyCallback->Delete();
}

//----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayNode::OnTextPropertyModified(vtkObject*, unsigned long, void* clientData, void*)
{
  // The client data is the node registered in the constructor. The caller is not looked at, so
  // title and label changes are treated alike, including those made by textPropertyFromString and
  // by ShallowCopy in CopyContent.
  static_cast<vtkKSDLColorLegendDisplayNode*>(clientData)->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Orientation: " << (this->Orientation == Vertical ? "vertical" : "horizontal") << "\n";
  os << indent << "Position: " << this->Position[0] << " " << this->Position[1] << "\n";
  os << indent << "Size: " << this->Size[0] << " " << this->Size[1] << "\n";
  os << indent << "TitleText: " << this->TitleText << "\n";
  os << indent << "LabelFormat: " << this->LabelFormat << "\n";
  os << indent << "MaxNumberOfColors: " << this->MaxNumberOfColors << "\n";
  os << indent << "NumberOfLabels: " << this->NumberOfLabels << "\n";
  os << indent << "UseColorNamesForLabels: " << this->UseColorNamesForLabels << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayNode::SetTitleText(const std::string& title)
{
  if (title == this->TitleText)
  {
    return;
  }
  this->TitleText = title;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayNode::SetLabelFormat(const std::string& format)
{
  if (format == this->LabelFormat)
  {
    return;
  }
  this->LabelFormat = format;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayNode::SetMaxNumberOfColors(int count)
{
  // Clamped before the comparison, so asking for 1 while the value is already 2 changes nothing
  // and sends no event.
  count = std::max(2, count);
  if (count == this->MaxNumberOfColors)
  {
    return;
  }
  this->MaxNumberOfColors = count;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayNode::SetNumberOfLabels(int count)
{
  // A request for 100 is stored as 64 and one for -3 as 0; 0 is a valid count.
  count = std::max(0, std::min(64, count));
  if (count == this->NumberOfLabels)
  {
    return;
  }
  this->NumberOfLabels = count;
  this->Modified();
}

//----------------------------------------------------------------------------
vtkKSDLDisplayNode* vtkKSDLColorLegendDisplayNode::GetPrimaryDisplayNode()
{
  // Looked up anew on each call, so the result follows changes in the displayable node's list of
  // display nodes.
  vtkKSDLDisplayableNode* displayable = this->GetDisplayableNode();
  if (!displayable)
  {
    return nullptr;
  }
  for (int i = 0; i < displayable->GetNumberOfDisplayNodes(); ++i)
  {
    vtkKSDLDisplayNode* display = displayable->GetNthDisplayNode(i);
    // Skips null slots and every legend, this node among them, so a legend can't be its own colour
    // source. For the list legend, null, other display, the third is returned.
    if (display && !vtkKSDLColorLegendDisplayNode::SafeDownCast(display))
    {
      return display;
    }
  }
  return nullptr;
}

//----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  WriteXMLAttribute(of, "orientation", this->Orientation == Vertical ? "Vertical" : "Horizontal");
  // Two numbers with a space between, "0.95 0.5" by default, which is the form the reader extracts
  // with two >> operations.
  std::ostringstream position;
  position << this->Position[0] << " " << this->Position[1];
  WriteXMLAttribute(of, "position", position.str());
  std::ostringstream size;
  size << this->Size[0] << " " << this->Size[1];
  WriteXMLAttribute(of, "size", size.str());
  WriteXMLAttribute(of, "titleText", this->TitleText);
  WriteXMLAttribute(of, "labelFormat", this->LabelFormat);
  WriteXMLAttribute(of, "maxNumberOfColors", std::to_string(this->MaxNumberOfColors));
  WriteXMLAttribute(of, "numberOfLabels", std::to_string(this->NumberOfLabels));
  WriteXMLAttribute(of, "useColorNamesForLabels", BoolToString(this->UseColorNamesForLabels));
  WriteXMLAttribute(of, "titleTextProperty", textPropertyToString(this->TitleTextProperty));
  WriteXMLAttribute(of, "labelTextProperty", textPropertyToString(this->LabelTextProperty));
}

//----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayNode::ReadXMLAttributes(const char** atts)
{
  // Groups the changes made by the setters below; the returned state has to go back to EndModify
  // at the end of the method.
  int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  // Names and values alternate up to a null name. Unknown names are skipped, and an attribute that
  // is absent leaves its setting as it was.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    const char* name = a[0];
    const char* value = a[1];
    if (!strcmp(name, "orientation"))
    {
      // The comparison is exact, so any text other than "Vertical" selects horizontal.
      this->SetOrientation(!strcmp(value, "Vertical") ? Vertical : Horizontal);
    }
    else if (!strcmp(name, "position") || !strcmp(name, "size"))
    {
      double pair[2];
      std::istringstream in(value);
      // Both numbers must parse; otherwise the present pair is kept.
      if (in >> pair[0] >> pair[1])
      {
        if (!strcmp(name, "position"))
        {
          this->SetPosition(pair);
        }
        else
        {
          this->SetSize(pair);
        }
      }
    }
    else if (!strcmp(name, "titleText"))
    {
      this->SetTitleText(value);
    }
    else if (!strcmp(name, "labelFormat"))
    {
      this->SetLabelFormat(value);
    }
    else if (!strcmp(name, "maxNumberOfColors"))
    {
      // Text that is not a number becomes 0 and is then raised to 2 by the setter.
      this->SetMaxNumberOfColors(std::atoi(value));
    }
    else if (!strcmp(name, "numberOfLabels"))
    {
      this->SetNumberOfLabels(std::atoi(value));
    }
    else if (!strcmp(name, "useColorNamesForLabels"))
    {
      this->SetUseColorNamesForLabels(StringToBool(value));
    }
    else if (!strcmp(name, "titleTextProperty"))
    {
      // The result is ignored on purpose of tolerance: a malformed text leaves the present style
      // in place and reading goes on.
      textPropertyFromString(value, this->TitleTextProperty);
    }
    else if (!strcmp(name, "labelTextProperty"))
    {
      textPropertyFromString(value, this->LabelTextProperty);
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  int wasModifying = this->StartModify();
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLColorLegendDisplayNode* node = vtkKSDLColorLegendDisplayNode::SafeDownCast(anode);
  // A source of another type contributes only what the superclass copies.
  if (node)
  {
    this->SetOrientation(node->Orientation);
    this->SetPosition(node->Position);
    this->SetSize(node->Size);
    this->SetTitleText(node->TitleText);
    this->SetLabelFormat(node->LabelFormat);
    this->SetMaxNumberOfColors(node->MaxNumberOfColors);
    this->SetNumberOfLabels(node->NumberOfLabels);
    this->SetUseColorNamesForLabels(node->UseColorNamesForLabels);
    // Copies the style values into this node's own object instead of taking over the pointer, so
    // the observers stay attached and later edits to one node's style do not reach the other.
    this->TitleTextProperty->ShallowCopy(node->TitleTextProperty);
    this->LabelTextProperty->ShallowCopy(node->LabelTextProperty);
  }
  this->EndModify(wasModifying);
}
