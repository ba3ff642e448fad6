#ifndef vtkTarnelScriptedLoadableModuleLogic_h
#define vtkTarnelScriptedLoadableModuleLogic_h

#include "TarnelBaseLogicExport.h"
#include "vtkTarnelModuleLogic.h"

#include <string>

/// \brief The logic of every module written in Python: a module logic that
/// remembers the source file of its module (its Python code keeps its own
/// state).
class TARNELBASELOGIC_EXPORT vtkTarnelScriptedLoadableModuleLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelScriptedLoadableModuleLogic* New();
  vtkTypeMacro(vtkTarnelScriptedLoadableModuleLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Path of the module's Python source file.
  void SetPythonSource(const std::string& filePath);
  std::string GetPythonSource() const;

protected:
  vtkTarnelScriptedLoadableModuleLogic();
  ~vtkTarnelScriptedLoadableModuleLogic() override;

  std::string PythonSource;

private:
  vtkTarnelScriptedLoadableModuleLogic(const vtkTarnelScriptedLoadableModuleLogic&) = delete;
  void operator=(const vtkTarnelScriptedLoadableModuleLogic&) = delete;
};

#endif
