/*
 * Keeps the data that goes with each colour (name, defined flag, terminology) in a vector, while
 * the subclass holds the colours and alone decides their count. The vector catches up lazily:
 * methods check the index against GetNumberOfColors, call ResizeEntryLists, and only then index,
 * an order that keeps the access in bounds. Terminology parts are stored through
 * SetTerminologyEntry, whether they come from separate texts, the '|' separated form or XML. XML
 * reading fills only entries the subclass already counts, so its colours must be in place first.
 */
#include "vtkKSDLColorNode.h"
#include "vtkCodedEntry.h"

#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkSmartPointer.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

// An entry created by a resize starts unnamed, defined and without terminology. Copying this
// struct copies the smart pointers, so both copies then share their coded entries until these are
// cloned, as CopyContent does.
struct vtkKSDLColorNode::EntryInfo
{
  std::string Name;
  bool Defined = true;
  // Indexed by TerminologyPart; a null pointer means that the part is empty.
  vtkSmartPointer<vtkCodedEntry> Terminology[NumberOfTerminologyParts];
  std::string TerminologyContextName;
  std::string RegionContextName;
};

//----------------------------------------------------------------------------
vtkKSDLColorNode::vtkKSDLColorNode()
  : Entries(new std::vector<EntryInfo>)
{
}

vtkKSDLColorNode::~vtkKSDLColorNode()
{
  // The header only declares EntryInfo, so the vector is held by an owning raw pointer and is
  // created and deleted here, where the type is complete.
  delete this->Entries;
}

//----------------------------------------------------------------------------
void vtkKSDLColorNode::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "Type: " << this->TypeCode << "\n";
  os << indent << "NumberOfColors: " << this->GetNumberOfColors() << "\n";
}

//----------------------------------------------------------------------------
void vtkKSDLColorNode::SetType(int type)
{
  if (type == this->TypeCode)
  {
    return;
  }
  this->TypeCode = type;
  this->Modified();
}

//----------------------------------------------------------------------------
void vtkKSDLColorNode::ResizeEntryLists(int count)
{
  // Growing from 3 to 5 appends two default entries; shrinking drops the data of the last ones for
  // good. A negative count is ignored. A resize can move the entries, so references and name
  // pointers taken earlier must not be used after it. Modified is not called, as this only follows
  // the subclass's count.
  if (count >= 0 && static_cast<size_t>(count) != this->Entries->size())
  {
    this->Entries->resize(static_cast<size_t>(count));
  }
}

//----------------------------------------------------------------------------
const char* vtkKSDLColorNode::GetColorName(int entry)
{
  if (entry < 0 || entry >= this->GetNumberOfColors())
  {
    return nullptr;
  }
  this->ResizeEntryLists(this->GetNumberOfColors());
  // The pointer refers to the stored string and holds only until the name changes or the list is
  // resized; copy the text to keep it.
  return (*this->Entries)[entry].Name.c_str();
}

// With "_" as substitute, "Left lung.1" gives "Left_lung_1". An entry that does not exist and one
// without a name both give an empty string.
std::string vtkKSDLColorNode::GetColorNameAsFileName(int entry, const char* substitute)
{
  const char* name = this->GetColorName(entry);
  if (!name)
  {
    return std::string();
  }
  // A null substitute removes the characters instead: "Left lung.1" gives "Leftlung1".
  const std::string replacement = substitute ? substitute : "";
  std::string fileName;
  for (const char* c = name; *c; ++c)
  {
    const unsigned char u = static_cast<unsigned char>(*c);
    // Explicit ASCII ranges keep the result independent of the locale. The test works on bytes, so
    // a character of two bytes in UTF-8 yields two substitutes.
    const bool kept =
      (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_';
    if (kept)
    {
      fileName += *c;
    }
    else
    {
      fileName += replacement;
    }
  }
  return fileName;
}

// A linear, case-sensitive search, so the lowest index wins among duplicates. An empty name finds
// the first unnamed entry, while null gives -1.
int vtkKSDLColorNode::GetColorIndexByName(const char* name)
{
  if (!name)
  {
    return -1;
  }
  const int count = this->GetNumberOfColors();
  this->ResizeEntryLists(count);
  for (int i = 0; i < count; ++i)
  {
    if ((*this->Entries)[i].Name == name)
    {
      return i;
    }
  }
  return -1;
}

bool vtkKSDLColorNode::SetColorName(int entry, const char* name)
{
  if (entry < 0 || entry >= this->GetNumberOfColors())
  {
    vtkErrorMacro("SetColorName: entry " << entry << " is out of range");
    return false;
  }
  this->ResizeEntryLists(this->GetNumberOfColors());
  // Null is stored as an empty name.
  const std::string value = name ? name : "";
  // Setting the same name again succeeds without marking anything modified.
  if ((*this->Entries)[entry].Name != value)
  {
    (*this->Entries)[entry].Name = value;
    this->StorableModified();
    this->Modified();
  }
  return true;
}

bool vtkKSDLColorNode::GetColorDefined(int entry)
{
  // An index out of range counts as not defined, although entries that exist start as defined.
  if (entry < 0 || entry >= this->GetNumberOfColors())
  {
    return false;
  }
  this->ResizeEntryLists(this->GetNumberOfColors());
  return (*this->Entries)[entry].Defined;
}

void vtkKSDLColorNode::SetColorDefined(int entry, bool defined)
{
  // Out of range is ignored silently here, unlike in SetColorName, which reports an error.
  if (entry < 0 || entry >= this->GetNumberOfColors())
  {
    return;
  }
  this->ResizeEntryLists(this->GetNumberOfColors());
  if ((*this->Entries)[entry].Defined != defined)
  {
    (*this->Entries)[entry].Defined = defined;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
vtkCodedEntry* vtkKSDLColorNode::GetTerminologyPart(int entry, int part)
{
  // Null stands for a bad index as well as for an empty part, so callers can't tell the two apart
  // by the result.
  if (entry < 0 || entry >= this->GetNumberOfColors() || part < 0 || part >= NumberOfTerminologyParts)
  {
    return nullptr;
  }
  this->ResizeEntryLists(this->GetNumberOfColors());
  // The entry keeps ownership; a caller that holds on to the object needs its own reference, since
  // clearing the part releases the entry's one.
  return (*this->Entries)[entry].Terminology[part];
}

vtkCodedEntry* vtkKSDLColorNode::GetTerminologyCategory(int entry)
{
  return this->GetTerminologyPart(entry, Category);
}
vtkCodedEntry* vtkKSDLColorNode::GetTerminologyType(int entry)
{
  return this->GetTerminologyPart(entry, Type);
}
vtkCodedEntry* vtkKSDLColorNode::GetTerminologyTypeModifier(int entry)
{
  return this->GetTerminologyPart(entry, TypeModifier);
}
vtkCodedEntry* vtkKSDLColorNode::GetTerminologyRegion(int entry)
{
  return this->GetTerminologyPart(entry, Region);
}
vtkCodedEntry* vtkKSDLColorNode::GetTerminologyRegionModifier(int entry)
{
  return this->GetTerminologyPart(entry, RegionModifier);
}

//----------------------------------------------------------------------------
bool vtkKSDLColorNode::SetTerminologyEntry(int entry, int part, vtkCodedEntry* coded)
{
  if (entry < 0 || entry >= this->GetNumberOfColors() || part < 0 || part >= NumberOfTerminologyParts)
  {
    vtkErrorMacro("SetTerminologyEntry: entry " << entry << " or part " << part << " is out of range");
    return false;
  }
  this->ResizeEntryLists(this->GetNumberOfColors());
  // The reference is taken after the resize, because a resize can move the entries.
  vtkSmartPointer<vtkCodedEntry>& slot = (*this->Entries)[entry].Terminology[part];
  // Null and empty codes both clear the slot, so an empty part is always held as a null pointer.
  // Clearing a slot that is already empty succeeds without an event.
  if (!coded || coded->IsEmpty())
  {
    if (slot)
    {
      slot = nullptr;
      this->Modified();
    }
    return true;
  }
  if (!slot)
  {
    slot = vtkSmartPointer<vtkCodedEntry>::New();
  }
  // The slot's modification time shows whether Copy changed it, and the node is marked modified
  // only then. Copying into the slot's own object also keeps the caller's object from being
  // shared. A new slot is created before the time is read, so creation alone does not count as a
  // change.
  const vtkMTimeType before = slot->GetMTime();
  slot->Copy(coded);
  if (slot->GetMTime() != before)
  {
    this->StorableModified();
    this->Modified();
  }
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLColorNode::SetTerminology(int entry, const std::string& category, const std::string& type,
  const std::string& typeModifier, const std::string& region, const std::string& regionModifier)
{
  // The order must match the TerminologyPart values, since the array index is passed on as the
  // part.
  const std::string* parts[NumberOfTerminologyParts] = { &category, &type, &typeModifier, &region, &regionModifier };
  const int wasModifying = this->StartModify();
  bool success = true;
  for (int part = 0; part < NumberOfTerminologyParts; ++part)
  {
    // A new object for each part: for an empty text it stays as created, and SetTerminologyEntry
    // then clears that part.
    vtkNew<vtkCodedEntry> coded;
    if (!parts[part]->empty() && !coded->FromString(*parts[part]))
    {
      // A bare text is taken as the meaning alone.
      coded->SetValueSchemeMeaning("", "", *parts[part]);
    }
    // The call stands to the left of && so that the remaining parts are still set after one has
    // failed.
    success = this->SetTerminologyEntry(entry, part, coded) && success;
  }
  this->EndModify(wasModifying);
  return success;
}

//----------------------------------------------------------------------------
std::string vtkKSDLColorNode::GetTerminologyContextName(int entry)
{
  if (entry < 0 || entry >= this->GetNumberOfColors())
  {
    return std::string();
  }
  this->ResizeEntryLists(this->GetNumberOfColors());
  return (*this->Entries)[entry].TerminologyContextName;
}

std::string vtkKSDLColorNode::GetRegionContextName(int entry)
{
  if (entry < 0 || entry >= this->GetNumberOfColors())
  {
    return std::string();
  }
  this->ResizeEntryLists(this->GetNumberOfColors());
  return (*this->Entries)[entry].RegionContextName;
}

//----------------------------------------------------------------------------
std::string vtkKSDLColorNode::GetTerminologyAsString(int entry)
{
  if (entry < 0 || entry >= this->GetNumberOfColors())
  {
    return std::string();
  }
  this->ResizeEntryLists(this->GetNumberOfColors());
  const EntryInfo& info = (*this->Entries)[entry];
  // A context name alone is enough for the entry to count as having terminology.
  bool any = !info.TerminologyContextName.empty() || !info.RegionContextName.empty();
  for (int part = 0; part < NumberOfTerminologyParts; ++part)
  {
    any = any || info.Terminology[part];
  }
  if (!any)
  {
    return std::string();
  }
  // Stands in for missing parts, so that the text has all seven fields whichever parts are set.
  vtkNew<vtkCodedEntry> empty;
  auto code = [&info, &empty](
                int part) { return info.Terminology[part] ? info.Terminology[part]->ToString() : empty->ToString(); };
  // The region context name sits between the type modifier and the region, so field positions
  // differ from the TerminologyPart values; SetTerminologyFromString maps them back.
  return EncodeListItem(info.TerminologyContextName) + "|" + code(Category) + "|" + code(Type) + "|" +
         code(TypeModifier) + "|" + EncodeListItem(info.RegionContextName) + "|" + code(Region) + "|" +
         code(RegionModifier);
}

//----------------------------------------------------------------------------
bool vtkKSDLColorNode::SetTerminologyFromString(int entry, const std::string& terminology)
{
  if (entry < 0 || entry >= this->GetNumberOfColors())
  {
    vtkErrorMacro("SetTerminologyFromString: entry " << entry << " is out of range");
    return false;
  }
  // Context name, three codes, anatomic context name, two codes.
  std::vector<std::string> fields;
  // An empty text leaves the field list empty; the new codes below then stay empty and clear all
  // parts and both context names.
  if (!terminology.empty())
  {
    std::stringstream stream(terminology);
    std::string field;
    while (std::getline(stream, field, '|'))
    {
      fields.push_back(field);
    }
    // getline yields nothing after a final '|'. A text with six separators and an empty last field
    // gives six fields in the loop, and this adds the seventh.
    if (terminology.back() == '|')
    {
      fields.emplace_back();
    }
    if (fields.size() != 7)
    {
      vtkErrorMacro("SetTerminologyFromString: '" << terminology << "' is not a terminology");
      return false;
    }
  }
  vtkSmartPointer<vtkCodedEntry> codes[NumberOfTerminologyParts];
  // Maps each part to its field, passing over 0 and 4, which hold the context names. Region, for
  // instance, is part 3 but field 5.
  const size_t codeFields[NumberOfTerminologyParts] = { 1, 2, 3, 5, 6 };
  for (int part = 0; part < NumberOfTerminologyParts; ++part)
  {
    codes[part] = vtkSmartPointer<vtkCodedEntry>::New();
    // All codes are parsed into temporary objects before the entry is touched, so an error in the
    // last field still leaves it unchanged.
    if (!fields.empty() && !codes[part]->FromString(fields[codeFields[part]]))
    {
      vtkErrorMacro("SetTerminologyFromString: '" << terminology << "' is not a terminology");
      return false;
    }
  }
  const int wasModifying = this->StartModify();
  this->ResizeEntryLists(this->GetNumberOfColors());
  EntryInfo& info = (*this->Entries)[entry];
  const std::string terminologyName = fields.empty() ? std::string() : DecodeListItem(fields[0]);
  const std::string regionName = fields.empty() ? std::string() : DecodeListItem(fields[4]);
  if (info.TerminologyContextName != terminologyName || info.RegionContextName != regionName)
  {
    info.TerminologyContextName = terminologyName;
    info.RegionContextName = regionName;
    this->StorableModified();
    this->Modified();
  }
  for (int part = 0; part < NumberOfTerminologyParts; ++part)
  {
    // The entry and part were checked above, so the result needs no test. Parts that came out
    // empty clear their slots.
    this->SetTerminologyEntry(entry, part, codes[part]);
  }
  this->EndModify(wasModifying);
  return true;
}

//----------------------------------------------------------------------------
void vtkKSDLColorNode::WriteXML(ostream& of, int indent)
{
  this->Superclass::WriteXML(of, indent);
  const int count = this->GetNumberOfColors();
  this->ResizeEntryLists(count);
  // One item per entry: name,defined,category,type,typeModifier,region,regionModifier
  // and, when known, terminologyContextName,regionContextName.
  std::string text;
  for (int i = 0; i < count; ++i)
  {
    const EntryInfo& info = (*this->Entries)[i];
    if (i > 0)
    {
      text += "|";
    }
    text += EncodeListItem(info.Name) + "," + (info.Defined ? "1" : "0");
    // The comma is written for an empty part too, which keeps part p at field p + 2 for the
    // reader. An entry without terminology therefore still has seven fields: name, flag and five
    // empty ones.
    for (int part = 0; part < NumberOfTerminologyParts; ++part)
    {
      text += ",";
      if (info.Terminology[part])
      {
        text += EncodeListItem(info.Terminology[part]->ToString());
      }
    }
    // Both names are written or neither, giving nine fields or seven; one name alone is written
    // with an empty partner.
    if (!info.TerminologyContextName.empty() || !info.RegionContextName.empty())
    {
      text += "," + EncodeListItem(info.TerminologyContextName) + "," + EncodeListItem(info.RegionContextName);
    }
  }
  WriteXMLAttribute(of, "entries", text);
  WriteXMLAttribute(of, "type", std::to_string(this->TypeCode));
}

//----------------------------------------------------------------------------
void vtkKSDLColorNode::ReadXMLAttributes(const char** atts)
{
  const int wasModifying = this->StartModify();
  this->Superclass::ReadXMLAttributes(atts);
  for (const char** a = atts; a && a[0] && a[1]; a += 2)
  {
    if (strcmp(a[0], "type") == 0)
    {
      this->SetType(atoi(a[1]));
      continue;
    }
    if (strcmp(a[0], "entries") != 0)
    {
      continue;
    }
    // The colors themselves are read by the subclass, which must come first
    // in its own ReadXMLAttributes so that the entry count is known.
    std::stringstream items(a[1]);
    std::string item;
    int entry = 0;
    // Items beyond the subclass's colour count are ignored, and entries without an item keep their
    // present data.
    while (std::getline(items, item, '|') && entry < this->GetNumberOfColors())
    {
      // Empty fields count, a trailing one too.
      std::vector<std::string> fields;
      size_t start = 0;
      while (true)
      {
        // Splitting with find instead of getline keeps a trailing empty field: "a,1," gives three
        // fields, the last one empty.
        const size_t comma = item.find(',', start);
        fields.push_back(item.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
        {
          break;
        }
        start = comma + 1;
      }
      if (!fields.empty())
      {
        this->SetColorName(entry, DecodeListItem(fields[0]).c_str());
      }
      if (fields.size() > 1)
      {
        // Anything but "0" counts as defined; an item with only a name leaves the flag as it is.
        this->SetColorDefined(entry, fields[1] != "0");
      }
      // Fields 2 to 6 hold the parts, and a shorter item simply ends the loop early.
      for (int part = 0; part < NumberOfTerminologyParts && static_cast<size_t>(part + 2) < fields.size(); ++part)
      {
        vtkNew<vtkCodedEntry> coded;
        // An empty or unreadable field is passed over, so it does not clear a part that is already
        // set.
        if (!fields[part + 2].empty() && coded->FromString(DecodeListItem(fields[part + 2])))
        {
          this->SetTerminologyEntry(entry, part, coded);
        }
      }
      // The context names are fields 7 and 8, so at least nine fields are needed before either is
      // read.
      if (fields.size() > 8)
      {
        // The lines below index the list directly, so it has to be brought to full length first.
        this->ResizeEntryLists(this->GetNumberOfColors());
        (*this->Entries)[entry].TerminologyContextName = DecodeListItem(fields[7]);
        (*this->Entries)[entry].RegionContextName = DecodeListItem(fields[8]);
      }
      ++entry;
    }
  }
  this->EndModify(wasModifying);
}

//----------------------------------------------------------------------------
void vtkKSDLColorNode::CopyContent(vtkKSDLNode* anode, bool deepCopy)
{
  this->Superclass::CopyContent(anode, deepCopy);
  vtkKSDLColorNode* node = vtkKSDLColorNode::SafeDownCast(anode);
  if (!node)
  {
    return;
  }
  this->TypeCode = node->TypeCode;
  // Brings the source's list up to its own colour count before it is copied. This node's list then
  // has the source's length, and the next accessor cuts or extends it to this node's count;
  // entries beyond that count are lost, so the colours must match by then.
  node->ResizeEntryLists(node->GetNumberOfColors());
  *this->Entries = *node->Entries;
  // Coded entries are objects: copy them rather than share them.
  for (EntryInfo& info : *this->Entries)
  {
    for (int part = 0; part < NumberOfTerminologyParts; ++part)
    {
      if (info.Terminology[part])
      {
        // The vector assignment copied only the pointers. Without this clone, SetTerminologyEntry
        // on one node would write into the other's coded entry. It is done whatever deepCopy says.
        vtkSmartPointer<vtkCodedEntry> copy = vtkSmartPointer<vtkCodedEntry>::New();
        copy->Copy(info.Terminology[part]);
        info.Terminology[part] = copy;
      }
    }
  }
}
