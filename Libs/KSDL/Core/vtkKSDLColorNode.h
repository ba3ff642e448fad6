#ifndef vtkKSDLColorNode_h
#define vtkKSDLColorNode_h

#include "vtkKSDLStorableNode.h"

#include <string>

class vtkCodedEntry;
class vtkLookupTable;
class vtkScalarsToColors;

/// \brief Base of the nodes that map scalar values (entry indexes) to colors.
///
/// Each entry has a color, a name, a defined flag and, optionally, the
/// terminology that describes it (category, type and region with modifiers).
class KSDLCORE_EXPORT vtkKSDLColorNode : public vtkKSDLStorableNode
{
public:
  vtkAbstractTypeMacro(vtkKSDLColorNode, vtkKSDLStorableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLColorNode);

  /// The kind of the node: built-in nodes keep their entries, only nodes
  /// of the user type are edited by hand. -1 until a kind is given.
  enum
  {
    User = 13
  };
  int GetType() const { return this->TypeCode; }
  void SetType(int type);
  void SetTypeToUser() { this->SetType(User); }

  virtual int GetNumberOfColors() = 0;
  /// RGBA in 0..1; false (and \a color untouched) when there is no such entry.
  virtual bool GetColor(int entry, double color[4]) = 0;
  /// The lookup object (may be null).
  virtual vtkScalarsToColors* GetScalarsToColors() = 0;
  /// The lookup table when the node has one (null otherwise).
  virtual vtkLookupTable* GetLookupTable() { return nullptr; }

  /// Entry names ("" when unnamed; null for an index out of range).
  const char* GetColorName(int entry);
  /// The first entry of that name, -1 when none.
  int GetColorIndexByName(const char* name);
  /// The entry's name made usable as a file name: every character other
  /// than a letter, a digit, '-' or '_' (path separators and dots among
  /// them) becomes \a substitute. Empty when the entry has no name or does
  /// not exist.
  std::string GetColorNameAsFileName(int entry, const char* substitute = "_");
  bool SetColorName(int entry, const char* name);
  /// Whether the entry is a defined color (not a gap in a sparse table).
  bool GetColorDefined(int entry);
  void SetColorDefined(int entry, bool defined);

  /// Terminology of an entry (null for an index out of range or no entry).
  vtkCodedEntry* GetTerminologyCategory(int entry);
  vtkCodedEntry* GetTerminologyType(int entry);
  vtkCodedEntry* GetTerminologyTypeModifier(int entry);
  vtkCodedEntry* GetTerminologyRegion(int entry);
  vtkCodedEntry* GetTerminologyRegionModifier(int entry);
  /// Sets the terminology of an entry from (value, scheme, meaning) triples;
  /// an empty meaning leaves that part empty.
  bool SetTerminology(int entry, const std::string& category, const std::string& type,
    const std::string& typeModifier = "", const std::string& region = "", const std::string& regionModifier = "");
  bool SetTerminologyEntry(int entry, int part, vtkCodedEntry* coded);
  /// One part (a TerminologyPart) of an entry's terminology; null when empty.
  vtkCodedEntry* GetTerminologyPart(int entry, int part);

  /// The terminology of an entry in its text form: terminology context name,
  /// category, type, type modifier, anatomic context name, region and region
  /// modifier, separated by '|' (each code as vtkCodedEntry::ToString, each
  /// name list-encoded). Empty when the entry has no terminology or does
  /// not exist.
  std::string GetTerminologyAsString(int entry);
  /// Sets the terminology of an entry from its text form; an empty text
  /// clears it. False (nothing changed) for an entry that does not exist or
  /// a text that is not of that form.
  bool SetTerminologyFromString(int entry, const std::string& terminology);
  /// Names of the terminology and anatomic contexts the entry's terminology
  /// comes from (empty when not known).
  std::string GetTerminologyContextName(int entry);
  std::string GetRegionContextName(int entry);

  enum TerminologyPart
  {
    Category = 0,
    Type,
    TypeModifier,
    Region,
    RegionModifier,
    NumberOfTerminologyParts
  };

protected:
  vtkKSDLColorNode();
  ~vtkKSDLColorNode() override;

  /// Keeps the per-entry lists as long as the number of colors.
  void ResizeEntryLists(int count);

  struct EntryInfo;
  std::vector<EntryInfo>* Entries;
  int TypeCode = -1;

private:
  vtkKSDLColorNode(const vtkKSDLColorNode&) = delete;
  void operator=(const vtkKSDLColorNode&) = delete;
};

#endif
