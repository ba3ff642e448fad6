/*
 * Adds the path of a Python source file to the share folder kept by the base class; the path is
 * stored as given, without a look at the disk.
 */
#include "vtkTarnelScriptedLoadableModuleLogic.h"

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkTarnelScriptedLoadableModuleLogic);

vtkTarnelScriptedLoadableModuleLogic::vtkTarnelScriptedLoadableModuleLogic() = default;

vtkTarnelScriptedLoadableModuleLogic::~vtkTarnelScriptedLoadableModuleLogic() = default;

void vtkTarnelScriptedLoadableModuleLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "PythonSource: " << this->PythonSource << "\n";
}

void vtkTarnelScriptedLoadableModuleLogic::SetPythonSource(const std::string& filePath)
{
  // Setting the same path again leaves the modification time alone and notifies no observer.
  if (this->PythonSource == filePath)
  {
    return;
  }
  this->PythonSource = filePath;
  this->Modified();
}

std::string vtkTarnelScriptedLoadableModuleLogic::GetPythonSource() const
{
  return this->PythonSource;
}
