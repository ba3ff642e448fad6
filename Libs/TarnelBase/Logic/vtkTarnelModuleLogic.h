#ifndef vtkTarnelModuleLogic_h
#define vtkTarnelModuleLogic_h

#include "TarnelBaseLogicExport.h"

#include <vtkKSDLAbstractLogic.h>

#include <string>

/// \brief Base of the module logics: a logic that knows its share folder.
class TARNELBASELOGIC_EXPORT vtkTarnelModuleLogic : public vtkKSDLAbstractLogic
{
public:
  static vtkTarnelModuleLogic* New();
  vtkTypeMacro(vtkTarnelModuleLogic, vtkKSDLAbstractLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Folder of the module's shared data.
  void SetModuleShareDirectory(const std::string& directory);
  std::string GetModuleShareDirectory() const;

  /// Share folder of module \a moduleName whose library is \a filePath: the
  /// library folder "<root>/lib/<App>-<version>/<kind>" maps to
  /// "<root>/share/<App>-<version>/<kind>/<moduleName>". Empty when either
  /// argument is empty.
  static std::string GetModuleShareDirectory(const std::string& moduleName, const std::string& filePath);

protected:
  vtkTarnelModuleLogic();
  ~vtkTarnelModuleLogic() override;

  std::string ModuleShareDirectory;

private:
  vtkTarnelModuleLogic(const vtkTarnelModuleLogic&) = delete;
  void operator=(const vtkTarnelModuleLogic&) = delete;
};

#endif
