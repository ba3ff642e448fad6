#ifndef vtkTarnelTerminologiesModuleLogic_h
#define vtkTarnelTerminologiesModuleLogic_h

#include "vtkTarnelTerminologiesModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

#include <string>
#include <vector>

class vtkCodedEntry;
class vtkCollection;
class vtkKSDLNode;
class vtkStringArray;
class vtkTarnelTerminologyCategory;
class vtkTarnelTerminologyEntry;
class vtkTarnelTerminologyType;

/// \brief Logic of the Terminologies module: the loaded terminology and
/// anatomic region contexts, lookups in them, standard terminology entries
/// and the text form in which nodes keep them.
///
/// A terminology context lists categories, each with its types, each type
/// with its modifiers; a region context lists anatomic regions with their
/// modifiers. Both are read from JSON files (see LoadTerminologyFromFile);
/// the contexts shipped with the application are loaded at construction and
/// the stored contexts of the user when their folder is set. Colour tables of
/// the scene whose entries carry terminology serve as terminologies too.
/// Every change of the loaded contexts invokes the modified event.
///
/// Names and texts are UTF-8. Searches match the search text, without regard
/// to letter case, anywhere in an item's code meaning or label; an empty text
/// matches everything. Items are identified by coding scheme designator and
/// code value; the code meaning is not compared.
///
/// The text form of an entry is opaque to callers; an empty text means "no
/// entry". Nodes keep their entry and the default entry that a module gave
/// them as node attributes, so that both are saved with the scene.
class VTKTARNELTERMINOLOGIESMODULELOGIC_EXPORT vtkTarnelTerminologiesModuleLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelTerminologiesModuleLogic* New();
  vtkTypeMacro(vtkTarnelTerminologiesModuleLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The code of a terminology item.
  struct CodeIdentifier
  {
    CodeIdentifier() = default;
    CodeIdentifier(const std::string& codingSchemeDesignator, const std::string& codeValue,
      const std::string& codeMeaning)
      : CodingSchemeDesignator(codingSchemeDesignator)
      , CodeValue(codeValue)
      , CodeMeaning(codeMeaning)
    {
    }
    std::string CodingSchemeDesignator;
    std::string CodeValue;
    std::string CodeMeaning;
  };

  /// Names of the loaded terminology contexts, in loading order.
  void GetLoadedTerminologyNames(std::vector<std::string>& names);
  void GetLoadedTerminologyNames(vtkStringArray* names);
  /// Names of the loaded anatomic region contexts, in loading order.
  void GetLoadedRegionContextNames(std::vector<std::string>& names);
  void GetLoadedRegionContextNames(vtkStringArray* names);
  bool IsTerminologyContextLoaded(const std::string& terminologyName);
  bool IsRegionContextLoaded(const std::string& regionContextName);
  /// IDs of the colour nodes of the scene with at least one entry that
  /// carries a terminology type, in scene order.
  std::vector<std::string> GetCompatibleColorNodeIDs();

  /// The code of \a entry (empty for null).
  static CodeIdentifier GetCodeIdentifierFromCodedEntry(vtkCodedEntry* entry);

#ifndef __VTK_WRAP__
  /// Lists the items matching \a search. False when the context (or the
  /// category, type or region in it) is not loaded; the list is then empty.
  bool FindCategoriesInTerminology(const std::string& terminologyName, std::vector<CodeIdentifier>& categories,
    const std::string& search);
  /// The matching types of a category; \a typeObjects (when given) receives
  /// one vtkTarnelTerminologyType per listed type, in the same order.
  bool FindTypesInTerminologyCategory(const std::string& terminologyName, const CodeIdentifier& category,
    std::vector<CodeIdentifier>& types, const std::string& search, vtkCollection* typeObjects = nullptr);
  bool GetTypeModifiersInTerminologyType(const std::string& terminologyName, const CodeIdentifier& category,
    const CodeIdentifier& type, std::vector<CodeIdentifier>& modifiers);
  bool FindRegionsInRegionContext(const std::string& regionContextName, std::vector<CodeIdentifier>& regions,
    const std::string& search);
  bool GetRegionModifiersInRegion(const std::string& regionContextName, const CodeIdentifier& region,
    std::vector<CodeIdentifier>& modifiers);

  /// Copy the found item (code, label, colour and flags) into the last
  /// argument; false (argument unchanged) when not found.
  bool GetCategoryInTerminology(const std::string& terminologyName, const CodeIdentifier& category,
    vtkTarnelTerminologyCategory* categoryObject);
  bool GetTypeInTerminologyCategory(const std::string& terminologyName, const CodeIdentifier& category,
    const CodeIdentifier& type, vtkTarnelTerminologyType* typeObject);
  bool GetTypeModifierInTerminologyType(const std::string& terminologyName, const CodeIdentifier& category,
    const CodeIdentifier& type, const CodeIdentifier& modifier, vtkTarnelTerminologyType* modifierObject);
  bool GetRegionInRegionContext(const std::string& regionContextName, const CodeIdentifier& region,
    vtkTarnelTerminologyType* regionObject);
  bool GetRegionModifierInRegion(const std::string& regionContextName, const CodeIdentifier& region,
    const CodeIdentifier& modifier, vtkTarnelTerminologyType* modifierObject);
#endif

  /// Finds a loaded terminology, or a compatible colour node of the scene,
  /// that holds the category, type and type modifier of \a entry (and its
  /// region and region modifier for a colour node entry that names them).
  /// \a preferredNames (terminology or colour node names) are tried first,
  /// in their order, then the terminologies in loading order, then the
  /// colour nodes. A terminology gives its name, an empty colour node ID and
  /// index -1; a colour node its name, ID and the entry index.
  bool FindFirstColorNodeOrTerminology(vtkTarnelTerminologyEntry* entry, const std::vector<std::string>& preferredNames,
    std::string& foundName, std::string& foundColorNodeID, int& foundColorIndex);
  /// Completes \a entry (labels, colours, flags and code meanings) from the
  /// loaded contexts: its own terminology and region context when loaded,
  /// else the first of \a preferredTerminologyNames (\a
  /// preferredRegionContextNames), then any loaded one holding it. The
  /// context names of the entry are set to the contexts used. False (entry
  /// unchanged) when no loaded terminology holds its category and type.
  bool UpdateEntryFromLoadedTerminologies(vtkTarnelTerminologyEntry* entry,
    const std::vector<std::string>& preferredTerminologyNames,
    const std::vector<std::string>& preferredRegionContextNames);

  /// Loads a terminology context from a JSON file:
  /// \code
  /// { "$schema": ".../segment-context-schema.json",
  ///   "SegmentationCategoryTypeContextName": "name",
  ///   "SegmentationCodes": { "Category": [ { "CodingSchemeDesignator": "SCT", "CodeValue": "85756007",
  ///       "CodeMeaning": "Tissue", "showAnatomy": true,
  ///       "Type": [ { ...code..., "label": "bone", "recommendedDisplayRGBValue": [241, 214, 145],
  ///                   "Modifier": [ { ...code... } ] } ] } ] } }
  /// \endcode
  /// Returns the context name; empty (nothing loaded) when the file cannot
  /// be read or any item of it is incomplete. A loaded context of the same
  /// name is replaced.
  std::string LoadTerminologyFromFile(const std::string& filePath);
  /// Loads an anatomic region context from a JSON file:
  /// \code
  /// { "$schema": ".../anatomic-context-schema.json", "AnatomicContextName": "name",
  ///   "AnatomicCodes": { "AnatomicRegion": [ { ...code..., "Modifier": [ { ...code... } ] } ] } }
  /// \endcode
  std::string LoadRegionContextFromFile(const std::string& filePath);
  /// Loads a file of either kind, told by its content.
  bool LoadContextFromFile(const std::string& filePath);
  /// The same from JSON text (\a origin names it in messages).
  std::string LoadTerminologyFromText(const std::string& text, const std::string& origin);
  std::string LoadRegionContextFromText(const std::string& text, const std::string& origin);

  /// The folder of the user's stored context files. Setting it loads the
  /// JSON files in it (in file name order); a file that fails is skipped.
  void SetUserContextsPath(const std::string& path);
  const std::string& GetUserContextsPath() const;

  /// Name of the terminology context shipped with the application.
  static const char* GetDefaultTerminologyName();
  /// Name of the anatomic region context shipped with the application.
  static const char* GetDefaultRegionContextName();

  /// Node attribute of a node's terminology entry.
  static const char* GetTerminologyEntryAttributeName()
  {
    return "Terminologies.TerminologyEntry";
  }
  /// Node attribute of the default terminology entry of a node.
  static const char* GetDefaultTerminologyEntryAttributeName()
  {
    return "Terminologies.DefaultTerminologyEntry";
  }

  /// The text form of \a entry: the terminology context name, category,
  /// type, type modifier, region context name, region and region modifier
  /// joined by "|" (codes as "value:scheme:meaning"). Empty for a null entry.
  static std::string SerializeTerminologyEntry(vtkTarnelTerminologyEntry* entry);
  /// Reads a text made by SerializeTerminologyEntry into \a entry. False
  /// (entry emptied) for a null entry or a text that is not one.
  static bool DeserializeTerminologyEntry(const std::string& text, vtkTarnelTerminologyEntry* entry);

  /// A human-readable description of \a entry, one line per part it has
  /// ("Category: Tissue (SCT:85756007)", ...); empty for a null or empty entry.
  static std::string GetInfoStringFromTerminologyEntry(vtkTarnelTerminologyEntry* entry);

  /// The terminology entry (text form) kept on \a node; empty when none.
  static std::string GetTerminologyEntryAsString(vtkKSDLNode* node);
  /// Keeps the entry text on \a node (an empty text removes it).
  static void SetTerminologyEntryAsString(vtkKSDLNode* node, const std::string& text);
  /// The default terminology entry (text form) kept on \a node; empty when none.
  static std::string GetDefaultTerminologyEntryAsString(vtkKSDLNode* node);
  static void SetDefaultTerminologyEntryAsString(vtkKSDLNode* node, const std::string& text);
  /// Reads the terminology entry, or the default terminology entry, kept on
  /// \a node into \a entry. False (entry emptied) when the node keeps none
  /// or keeps a text that is not an entry.
  static bool GetTerminologyEntry(vtkKSDLNode* node, vtkTarnelTerminologyEntry* entry);
  static bool GetDefaultTerminologyEntry(vtkKSDLNode* node, vtkTarnelTerminologyEntry* entry);

protected:
  vtkTarnelTerminologiesModuleLogic();
  ~vtkTarnelTerminologiesModuleLogic() override;

private:
  class vtkInternal;
  vtkInternal* Internal;

  vtkTarnelTerminologiesModuleLogic(const vtkTarnelTerminologiesModuleLogic&) = delete;
  void operator=(const vtkTarnelTerminologiesModuleLogic&) = delete;
};

#endif
