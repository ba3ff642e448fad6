#include "vtkKSDLApplicationLogic.h"

#include <vtkKSDLNode.h>

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKSDLApplicationLogic);

vtkKSDLApplicationLogic::vtkKSDLApplicationLogic() = default;

vtkKSDLApplicationLogic::~vtkKSDLApplicationLogic() = default;

void vtkKSDLApplicationLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "ModuleLogics: " << this->GetNumberOfModuleLogics() << "\n";
}

void vtkKSDLApplicationLogic::SetModuleLogic(const char* moduleName, vtkKSDLAbstractLogic* logic)
{
  if (!moduleName || !*moduleName)
  {
    vtkErrorMacro("SetModuleLogic failed: invalid module name");
    return;
  }
  if (logic)
  {
    this->ModuleLogics[moduleName] = logic;
  }
  else
  {
    this->ModuleLogics.erase(moduleName);
  }
}

vtkKSDLAbstractLogic* vtkKSDLApplicationLogic::GetModuleLogic(const char* moduleName) const
{
  if (!moduleName)
  {
    return nullptr;
  }
  auto it = this->ModuleLogics.find(moduleName);
  return it == this->ModuleLogics.end() ? nullptr : it->second.GetPointer();
}

int vtkKSDLApplicationLogic::GetNumberOfModuleLogics() const
{
  int count = 0;
  for (const auto& entry : this->ModuleLogics)
  {
    if (entry.second)
    {
      ++count;
    }
  }
  return count;
}

void vtkKSDLApplicationLogic::PauseRender()
{
  this->InvokeEvent(PauseRenderEvent);
}

void vtkKSDLApplicationLogic::ResumeRender()
{
  this->InvokeEvent(ResumeRenderEvent);
}

void vtkKSDLApplicationLogic::EditNode(vtkKSDLNode* node)
{
  this->InvokeEvent(EditNodeEvent, node);
}
