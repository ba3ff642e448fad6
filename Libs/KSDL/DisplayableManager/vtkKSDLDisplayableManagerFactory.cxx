/*
 * Keeps an ordered list of manager class names without making any lasting manager itself. A name
 * enters the list only if the group class can resolve it, and each change to the list is announced
 * by an event that carries the name. A new group reads the list and the application logic once in
 * Initialize(), then observes those events to follow later changes. The application logic should
 * therefore be set before groups are made.
 */
#include "vtkKSDLDisplayableManagerFactory.h"

#include "vtkKSDLDisplayableManagerGroup.h"

#include <vtkKSDLApplicationLogic.h>

#include <vtkObjectFactory.h>
#include <vtkRenderer.h>

#include <algorithm>

vtkStandardNewMacro(vtkKSDLDisplayableManagerFactory);

//----------------------------------------------------------------------------
vtkKSDLDisplayableManagerFactory::vtkKSDLDisplayableManagerFactory() = default;

//----------------------------------------------------------------------------
vtkKSDLDisplayableManagerFactory::~vtkKSDLDisplayableManagerFactory() = default;

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerFactory::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "DisplayableManagers:\n";
  for (const std::string& name : this->DisplayableManagerClassNames)
  {
    os << indent.GetNextIndent() << name << "\n";
  }
}

//----------------------------------------------------------------------------
bool vtkKSDLDisplayableManagerFactory::RegisterDisplayableManager(const char* className)
{
  if (!className || !*className)
  {
    vtkErrorMacro("RegisterDisplayableManager: no class name given");
    return false;
  }
  // This test comes before the class check, so a repeated name raises no event and leaves the
  // modification time alone.
  if (this->IsDisplayableManagerRegistered(className))
  {
    return true;
  }
  // For a name outside the class registry this check makes and deletes a trial instance, so the
  // manager's constructor may run here.
  if (!vtkKSDLDisplayableManagerGroup::IsADisplayableManager(className))
  {
    vtkErrorMacro("RegisterDisplayableManager: " << className << " is not a known displayable manager class");
    return false;
  }
  // The list is changed before the event is raised, so an observer that queries this factory
  // already finds the new name.
  this->DisplayableManagerClassNames.push_back(className);
  this->InvokeEvent(DisplayableManagerFactoryRegisteredEvent, const_cast<char*>(className));
  this->Modified();
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLDisplayableManagerFactory::UnRegisterDisplayableManager(const char* className)
{
  if (!className)
  {
    return false;
  }
  auto it = std::find(this->DisplayableManagerClassNames.begin(), this->DisplayableManagerClassNames.end(),
    std::string(className));
  if (it == this->DisplayableManagerClassNames.end())
  {
    return false;
  }
  // The erase below invalidates the iterator and destroys the stored string, so the event needs a
  // copy of its own.
  const std::string name = *it;
  this->DisplayableManagerClassNames.erase(it);
  this->InvokeEvent(DisplayableManagerFactoryUnRegisteredEvent, const_cast<char*>(name.c_str()));
  this->Modified();
  return true;
}

//----------------------------------------------------------------------------
bool vtkKSDLDisplayableManagerFactory::IsDisplayableManagerRegistered(const char* className) const
{
  if (!className)
  {
    return false;
  }
  return std::find(this->DisplayableManagerClassNames.begin(), this->DisplayableManagerClassNames.end(),
           std::string(className)) != this->DisplayableManagerClassNames.end();
}

//----------------------------------------------------------------------------
int vtkKSDLDisplayableManagerFactory::GetRegisteredDisplayableManagerCount() const
{
  return static_cast<int>(this->DisplayableManagerClassNames.size());
}

//----------------------------------------------------------------------------
std::string vtkKSDLDisplayableManagerFactory::GetRegisteredDisplayableManagerName(int n) const
{
  if (n < 0 || n >= this->GetRegisteredDisplayableManagerCount())
  {
    // With two names registered, 0 and 1 are valid, while -1 and 2 give an empty string.
    return std::string();
  }
  return this->DisplayableManagerClassNames[n];
}

//----------------------------------------------------------------------------
vtkKSDLDisplayableManagerGroup* vtkKSDLDisplayableManagerFactory::InstantiateDisplayableManagers(vtkRenderer* renderer)
{
  if (!renderer)
  {
    vtkErrorMacro("InstantiateDisplayableManagers: a renderer is required");
    return nullptr;
  }
  vtkKSDLDisplayableManagerGroup* group = vtkKSDLDisplayableManagerGroup::New();
  // The group fills itself from this factory and then observes it. A class that cannot be made is
  // reported and left out, and the group is still returned.
  group->Initialize(this, renderer);
  return group;
}

//----------------------------------------------------------------------------
vtkKSDLApplicationLogic* vtkKSDLDisplayableManagerFactory::GetKSDLApplicationLogic() const
{
  return this->ApplicationLogic;
}

//----------------------------------------------------------------------------
void vtkKSDLDisplayableManagerFactory::SetKSDLApplicationLogic(vtkKSDLApplicationLogic* logic)
{
  if (this->ApplicationLogic == logic)
  {
    return;
  }
  // Only the factory's own reference changes here. Groups read it during Initialize(), so those
  // that exist already keep the logic they were given.
  this->ApplicationLogic = logic;
  this->Modified();
}
