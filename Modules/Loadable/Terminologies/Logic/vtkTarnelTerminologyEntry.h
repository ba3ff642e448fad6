#ifndef vtkTarnelTerminologyEntry_h
#define vtkTarnelTerminologyEntry_h

#include "vtkTarnelTerminologiesModuleLogicExport.h"
#include "vtkTarnelTerminologyCategory.h"
#include "vtkTarnelTerminologyType.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <string>

/// \brief One choice from a terminology: the terminology context with a
/// category, a type and a type modifier, and the anatomic region context
/// with a region and a region modifier. The five parts always exist (empty
/// when not chosen).
class VTKTARNELTERMINOLOGIESMODULELOGIC_EXPORT vtkTarnelTerminologyEntry : public vtkObject
{
public:
  static vtkTarnelTerminologyEntry* New();
  vtkTypeMacro(vtkTarnelTerminologyEntry, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void SetTerminologyContextName(const std::string& name);
  const std::string& GetTerminologyContextName() const { return this->TerminologyContextName; }
  void SetRegionContextName(const std::string& name);
  const std::string& GetRegionContextName() const { return this->RegionContextName; }

  vtkTarnelTerminologyCategory* GetCategoryObject() const { return this->Category; }
  vtkTarnelTerminologyType* GetTypeObject() const { return this->Type; }
  vtkTarnelTerminologyType* GetTypeModifierObject() const { return this->TypeModifier; }
  vtkTarnelTerminologyType* GetRegionObject() const { return this->Region; }
  vtkTarnelTerminologyType* GetRegionModifierObject() const { return this->RegionModifier; }

  /// Copies the context names and the five parts.
  void Copy(vtkTarnelTerminologyEntry* other);
  /// Empties everything.
  void Initialize();
  /// A valid entry names its terminology and has a category and a type.
  bool IsValid() const;
  /// Whether nothing is chosen: no context names and five empty parts.
  bool IsEmpty() const;

protected:
  vtkTarnelTerminologyEntry();
  ~vtkTarnelTerminologyEntry() override;

  std::string TerminologyContextName;
  std::string RegionContextName;
  vtkSmartPointer<vtkTarnelTerminologyCategory> Category;
  vtkSmartPointer<vtkTarnelTerminologyType> Type;
  vtkSmartPointer<vtkTarnelTerminologyType> TypeModifier;
  vtkSmartPointer<vtkTarnelTerminologyType> Region;
  vtkSmartPointer<vtkTarnelTerminologyType> RegionModifier;

private:
  vtkTarnelTerminologyEntry(const vtkTarnelTerminologyEntry&) = delete;
  void operator=(const vtkTarnelTerminologyEntry&) = delete;
};

#endif
