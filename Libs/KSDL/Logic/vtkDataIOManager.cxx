/*
 * Holds the cache manager and the asynchronous flag as settings for other code; no transfer starts
 * here. The cache manager is kept by counted reference, and null releases it.
 */
#include "vtkDataIOManager.h"

#include <vtkCacheManager.h>

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkDataIOManager);

vtkDataIOManager::vtkDataIOManager() = default;

vtkDataIOManager::~vtkDataIOManager() = default;

void vtkDataIOManager::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "CacheManager: " << this->CacheManager.GetPointer() << "\n";
  os << indent << "EnableAsynchronousIO: " << this->EnableAsynchronousIO << "\n";
}

vtkCacheManager* vtkDataIOManager::GetCacheManager() const
{
  return this->CacheManager;
}

void vtkDataIOManager::SetCacheManager(vtkCacheManager* cacheManager)
{
  // Setting the same pointer again returns early, without a ModifiedEvent.
  if (cacheManager == this->CacheManager)
  {
    return;
  }
  this->CacheManager = cacheManager;
  this->Modified();
}
