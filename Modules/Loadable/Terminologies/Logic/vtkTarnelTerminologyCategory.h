#ifndef vtkTarnelTerminologyCategory_h
#define vtkTarnelTerminologyCategory_h

#include "vtkTarnelTerminologiesModuleLogicExport.h"

#include <vtkCodedEntry.h>

/// \brief A category of a terminology (tissue, anatomical structure, ...):
/// its code, and whether anatomic regions apply to its types.
class VTKTARNELTERMINOLOGIESMODULELOGIC_EXPORT vtkTarnelTerminologyCategory : public vtkCodedEntry
{
public:
  static vtkTarnelTerminologyCategory* New();
  vtkTypeMacro(vtkTarnelTerminologyCategory, vtkCodedEntry);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Whether an anatomic region is chosen for the types of this category.
  vtkGetMacro(ShowAnatomy, bool);
  vtkSetMacro(ShowAnatomy, bool);
  vtkBooleanMacro(ShowAnatomy, bool);

  /// Copies the code and the flag (only the code from a plain coded entry).
  void Copy(vtkCodedEntry* other);
  void Initialize();

protected:
  vtkTarnelTerminologyCategory() = default;
  ~vtkTarnelTerminologyCategory() override = default;

  bool ShowAnatomy = false;

private:
  vtkTarnelTerminologyCategory(const vtkTarnelTerminologyCategory&) = delete;
  void operator=(const vtkTarnelTerminologyCategory&) = delete;
};

#endif
