/*
 * Stores a module's share folder and, separately, computes one from a library path; the static
 * overload changes no object, so its result must be passed to the setter to be kept.
 */
#include "vtkTarnelModuleLogic.h"

#include <vtkObjectFactory.h>
#include <vtksys/SystemTools.hxx>

vtkStandardNewMacro(vtkTarnelModuleLogic);

vtkTarnelModuleLogic::vtkTarnelModuleLogic() = default;

vtkTarnelModuleLogic::~vtkTarnelModuleLogic() = default;

void vtkTarnelModuleLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ModuleShareDirectory: " << this->ModuleShareDirectory << "\n";
}

void vtkTarnelModuleLogic::SetModuleShareDirectory(const std::string& directory)
{
  // An unchanged folder must not raise a ModifiedEvent.
  if (directory == this->ModuleShareDirectory)
  {
    return;
  }
  this->ModuleShareDirectory = directory;
  this->Modified();
}

std::string vtkTarnelModuleLogic::GetModuleShareDirectory() const
{
  return this->ModuleShareDirectory;
}

std::string vtkTarnelModuleLogic::GetModuleShareDirectory(const std::string& moduleName, const std::string& filePath)
{
  if (moduleName.empty() || filePath.empty())
  {
    return std::string();
  }
  std::string directory = vtksys::SystemTools::GetFilenamePath(vtksys::SystemTools::CollapseFullPath(filePath));
  const std::string libMarker = "/lib/";
  // The last "/lib/" counts: "/usr/lib/app/lib/T-1/cli/libFoo.so" with "Foo" gives
  // "/usr/lib/app/share/T-1/cli/Foo". A folder ending in "/lib" has no match and stays as it is.
  const size_t libPosition = directory.rfind(libMarker);
  if (libPosition != std::string::npos)
  {
    directory.replace(libPosition, libMarker.size(), "/share/");
  }
  return directory + "/" + moduleName;
}
