/*
 * Keeps a process-wide, mutex-guarded collection of block addresses, and gives a typed pointer
 * back only for an address it contains.
 */
#include "ModuleProcessInformationRegistry.h"

#include "ModuleProcessInformation.h"

#include <mutex>
#include <set>

namespace
{
std::mutex& registryMutex()
{
  static std::mutex mutex;
  return mutex;
}

// A multiset counts registrations: a block registered twice stays known until its second
// Unregister.
std::multiset<const void*>& registeredBlocks()
{
  static std::multiset<const void*> blocks;
  return blocks;
}
} // namespace

void ModuleProcessInformationRegistry::Register(ModuleProcessInformation* information)
{
  if (!information)
  {
    return;
  }
  std::lock_guard<std::mutex> lock(registryMutex());
  registeredBlocks().insert(information);
}

void ModuleProcessInformationRegistry::Unregister(ModuleProcessInformation* information)
{
  std::lock_guard<std::mutex> lock(registryMutex());
  auto it = registeredBlocks().find(information);
  if (it != registeredBlocks().end())
  {
    // Erasing by iterator removes one entry; erasing by value would remove all equal ones.
    registeredBlocks().erase(it);
  }
}

bool ModuleProcessInformationRegistry::IsRegistered(const void* address)
{
  if (!address)
  {
    return false;
  }
  std::lock_guard<std::mutex> lock(registryMutex());
  return registeredBlocks().count(address) > 0;
}

ModuleProcessInformation* ModuleProcessInformationRegistry::Find(const void* address)
{
  // IsRegistered takes the lock itself, so Find must not hold it: std::mutex is not recursive.
  return IsRegistered(address) ? static_cast<ModuleProcessInformation*>(const_cast<void*>(address)) : nullptr;
}
