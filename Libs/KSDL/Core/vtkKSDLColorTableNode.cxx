/*
 * Keeps a color table in two copies: exact doubles in Colors, four per entry, and a vtkLookupTable
 * that is handed out for drawing. SetNumberOfColors and the SetColor overload taking four doubles
 * are where both copies change together, and the other setters end up in that overload. Names,
 * defined flags and terminology are handled by inherited methods and share the entry index.
 * Reading XML and copying therefore size the table first, then set the colors, and call the
 * superclass last.
 */
#include "vtkKSDLColorTableNode.h"

#include <vtkLookupTable.h>
#include <vtkObjectFactory.h>

#include <cstring>
#include <sstream>

vtkKSDLNodeNewMacro(vtkKSDLColorTableNode);

//----------------------------------------------------------------------------
vtkKSDLColorTableNode::vtkKSDLColorTableNode()
{
  this->LookupTable = vtkLookupTable::New();
  // A new vtkLookupTable starts with 256 entries, so it is emptied here to agree with the empty
  // Colors vector.
  this->LookupTable->SetNumberOfTableValues(0);
  this->LookupTable->SetTableRange(0, 0);
}

vtkKSDLColorTableNode::~vtkKSDLColorTableNode()
{
  // Gives up the reference taken by New in the constructor. A holder that registered its own
  // reference keeps the table alive.
  this->LookupTable->Delete();
}

//----------------------------------------------------------------------------
void vtkKSDLColorTableNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
}

//----------------------------------------------------------------------------
int vtkKSDLColorTableNode::GetNumberOfColors()
{
  return static_cast<int>(this->Colors.size() / 4);
}

void vtkKSDLColorTableNode::SetNumberOfColors(int count)
{
  // Asking for the present size changes nothing and keeps the old colors. A caller that wants
  // fresh entries has to go through size 0 first.
  if (count < 0 || count == this->GetNumberOfColors())
  {
    return;
  }
  const int old = this->GetNumberOfColors();
  this->Colors.resize(static_cast<size_t>(count) * 4);
  // resize fills new values with 0, which would make new entries transparent, so their alpha is
  // set to 1. Growing from 2 to 5 touches entries 2, 3 and 4; shrinking skips the loop.
  for (int i = old; i < count; ++i)
  {
    double* rgba = &this->Colors[static_cast<size_t>(i) * 4];
    rgba[0] = rgba[1] = rgba[2] = 0.0;
    rgba[3] = 1.0;
  }
  this->LookupTable->SetNumberOfTableValues(count);
  for (int i = 0; i < count; ++i)
  {
    this->LookupTable->SetTableValue(i, &this->Colors[static_cast<size_t>(i) * 4]);
  }
  // With 5 colors the range is 0 to 4, so the label value i is drawn with entry i. An empty table
  // uses 0 to 0 instead of an upper end of -1.
  this->LookupTable->SetTableRange(0, count > 0 ? count - 1 : 0);
  this->ResizeEntryLists(count);
  this->StorableModified();
  this->Modified();
}

//----------------------------------------------------------------------------
bool vtkKSDLColorTableNode::GetColor(int entry, double color[4])
{
  // On false the caller's array is left as it was.
  if (entry < 0 || entry >= this->GetNumberOfColors())
  {
    return false;
  }
  const double* rgba = &this->Colors[static_cast<size_t>(entry) * 4];
  for (int i = 0; i < 4; ++i)
  {
    color[i] = rgba[i];
  }
  return true;
}

vtkScalarsToColors* vtkKSDLColorTableNode::GetScalarsToColors()
{
  return this->LookupTable;
}

//----------------------------------------------------------------------------
bool vtkKSDLColorTableNode::SetColor(int entry, double r, double g, double b, double a)
{
  if (entry < 0 || entry >= this->GetNumberOfColors())
  {
    vtkErrorMacro("SetColor: entry " << entry << " is out of range (" << this->GetNumberOfColors() << " colors)");
    return false;
  }
  double* current = &this->Colors[static_cast<size_t>(entry) * 4];
  // Setting the same color again succeeds without marking the node as modified. The comparison
  // needs the exact doubles: 0.5 is held as 128 in the 8-bit lookup table and would come back as
  // about 0.502.
  if (current[0] == r && current[1] == g && current[2] == b && current[3] == a)
  {
    return true;
  }
  current[0] = r;
  current[1] = g;
  current[2] = b;
  current[3] = a;
  this->LookupTable->SetTableValue(entry, r, g, b, a);
  this->StorableModified();
  this->Modified();
  return true;
}

bool vtkKSDLColorTableNode::SetColor(int entry, double r, double g, double b)
{
  double current[4] = { 0, 0, 0, 1 };
  if (!this->GetColor(entry, current))
  {
    vtkErrorMacro("SetColor: entry " << entry << " is out of range");
    return false;
  }
  // Hands the entry's present alpha back in, so changing the color this way keeps its opacity.
  return this->SetColor(entry, r, g, b, current[3]);
}

bool vtkKSDLColorTableNode::SetColor(int entry, const std::string& name, double r, double g, double b, double a)
{
  const int wasModifying = this->StartModify();
  // An index out of range stops at the first call, so no name is set. An unchanged color still
  // counts as success, so an entry can be renamed without changing its color.
  const bool success = this->SetColor(entry, r, g, b, a) && this->SetColorName(entry, name.c_str());
  this->EndModify(wasModifying);
  return success;
}

bool vtkKSDLColorTableNode::SetOpacity(int entry, double opacity)
{
  double current[4] = { 0, 0, 0, 1 };
  if (!this->GetColor(entry, current))
  {
    vtkErrorMacro("SetOpacity: entry " << entry << " is out of range");
    return false;
  }
  return this->SetColor(entry, current[0], current[1], current[2], opacity);
}

//----------------------------------------------------------------------------
bool vtkKSDLColorTableNode::RemoveColor(int entry)
{
  if (entry < 0 || entry >= this->GetNumberOfColors())
  {
    vtkErrorMacro("RemoveColor: entry " << entry << " is out of range");
    return false;
  }
  const int wasModifying = this->StartModify();
  this->SetColor(entry, "", 0, 0, 0, 0);
  this->SetColorDefined(entry, false);
  this->SetTerminologyFromString(entry, std::string());
  this->Modified();
  this->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
std::string vtkKSDLColorTableNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  return "vtkKSDLColorTableStorageNode";
}

//----------------------------------------------------------------------------
void vtkKSDLColorTableNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  std::ostringstream colors;
  const int count = this->GetNumberOfColors();
  for (int i = 0; i < count; ++i)
  {
    colors << (i > 0 ? " " : "") << DoublesToString(&this->Colors[static_cast<size_t>(i) * 4], 4);
  }
  // The count is stored apart from the values because the reader sizes the table from it before it
  // takes any color.
  WriteXMLAttribute(of, "numColors", std::to_string(count));
  WriteXMLAttribute(of, "colors", colors.str());
}

//----------------------------------------------------------------------------
void vtkKSDLColorTableNode::ReadXMLAttributes(const char** atts)
{
  const int wasModifying = this->StartModify();
  // The table first: the entry names and terminology need its size.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "numColors"))
    {
      const long count = strtol(a[1], nullptr, 10);
      // Bound the size: a damaged file must not ask for a huge table.
      if (count < 0 || count > (1 << 24))
      {
        vtkErrorMacro("ReadXMLAttributes: invalid number of colors " << a[1]);
        // The table keeps the size it had, and the remaining attributes are still read.
        continue;
      }
      this->SetNumberOfColors(static_cast<int>(count));
    }
  }
  // A second pass makes the order of the attributes irrelevant. In a single pass, colors placed
  // ahead of numColors would meet an unsized table and be dropped.
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (!strcmp(a[0], "colors"))
    {
      std::istringstream values(a[1]);
      const int count = this->GetNumberOfColors();
      for (int i = 0; i < count; ++i)
      {
        double rgba[4] = { 0, 0, 0, 1 };
        if (!(values >> rgba[0] >> rgba[1] >> rgba[2] >> rgba[3]))
        {
          // When the list is too short or holds something that is not a number, the entries from
          // here on keep the colors they already had.
          break;
        }
        this->SetColor(i, rgba[0], rgba[1], rgba[2], rgba[3]);
      }
    }
  }
  this->Superclass::ReadXMLAttributes(atts);
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLColorTableNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  vtkKSDLColorTableNode* node = vtkKSDLColorTableNode::SafeDownCast(anode);
  // A node of another type skips the color copy and is passed to the superclass only.
  if (node)
  {
    this->SetNumberOfColors(node->GetNumberOfColors());
    for (int i = 0; i < node->GetNumberOfColors(); ++i)
    {
      const double* rgba = &node->Colors[static_cast<size_t>(i) * 4];
      this->SetColor(i, rgba[0], rgba[1], rgba[2], rgba[3]);
    }
  }
  this->Superclass::CopyContent(anode, deepCopy);
}
