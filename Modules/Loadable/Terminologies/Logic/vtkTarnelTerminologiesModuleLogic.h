#ifndef vtkTarnelTerminologiesModuleLogic_h
#define vtkTarnelTerminologiesModuleLogic_h

#include "vtkTarnelTerminologiesModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

#include <string>

class vtkKSDLNode;
class vtkTarnelTerminologyEntry;

/// \brief Logic of the Terminologies module: standard terminology entries
/// and the text form in which nodes keep them.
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

  /// Node attribute of a node's terminology entry.
  static const char* GetTerminologyEntryAttributeName() { return "Terminologies.TerminologyEntry"; }
  /// Node attribute of the default terminology entry of a node.
  static const char* GetDefaultTerminologyEntryAttributeName() { return "Terminologies.DefaultTerminologyEntry"; }

  /// The text form of \a entry: the terminology context name, category,
  /// type, type modifier, region context name, region and region modifier
  /// joined by "|" (codes as "value:scheme:meaning"). Empty for a null entry.
  static std::string SerializeTerminologyEntry(vtkTarnelTerminologyEntry* entry);
  /// Reads a text made by SerializeTerminologyEntry into \a entry. False
  /// (entry emptied) for a null entry or a text that is not one.
  static bool DeserializeTerminologyEntry(const std::string& text, vtkTarnelTerminologyEntry* entry);

  /// The terminology entry (text form) kept on \a node; empty when none.
  static std::string GetTerminologyEntryAsString(vtkKSDLNode* node);
  /// Keeps the entry text on \a node (an empty text removes it).
  static void SetTerminologyEntryAsString(vtkKSDLNode* node, const std::string& text);
  /// The default terminology entry (text form) kept on \a node; empty when none.
  static std::string GetDefaultTerminologyEntryAsString(vtkKSDLNode* node);
  static void SetDefaultTerminologyEntryAsString(vtkKSDLNode* node, const std::string& text);

protected:
  vtkTarnelTerminologiesModuleLogic();
  ~vtkTarnelTerminologiesModuleLogic() override;

private:
  vtkTarnelTerminologiesModuleLogic(const vtkTarnelTerminologiesModuleLogic&) = delete;
  void operator=(const vtkTarnelTerminologiesModuleLogic&) = delete;
};

#endif
