/*
 * Creates one cache manager and one data IO manager, links them, and lends both to the scene this
 * logic follows, moving them along when the scene changes.
 */
#include "vtkKSDLRemoteDataIOLogic.h"

#include "vtkDataIOManager.h"

#include <vtkCacheManager.h>
#include <vtkKSDLScene.h>

#include <vtkObjectFactory.h>

vtkStandardNewMacro(vtkKSDLRemoteDataIOLogic);

vtkKSDLRemoteDataIOLogic::vtkKSDLRemoteDataIOLogic()
{
  this->CacheManager = vtkSmartPointer<vtkCacheManager>::New();
  this->DataIOManager = vtkSmartPointer<vtkDataIOManager>::New();
  this->DataIOManager->SetCacheManager(this->CacheManager);
}

vtkKSDLRemoteDataIOLogic::~vtkKSDLRemoteDataIOLogic() = default;

void vtkKSDLRemoteDataIOLogic::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "CaCertificatesPath: " << this->CaCertificatesPath << "\n";
}

vtkCacheManager* vtkKSDLRemoteDataIOLogic::GetCacheManager() const
{
  return this->CacheManager;
}

vtkDataIOManager* vtkKSDLRemoteDataIOLogic::GetDataIOManager() const
{
  return this->DataIOManager;
}

void vtkKSDLRemoteDataIOLogic::SetCaCertificatesPath(const char* path)
{
  // A null path counts as an empty one, so passing null while no path is set changes nothing and
  // Modified is not called.
  const std::string newPath = path ? path : "";
  if (newPath == this->CaCertificatesPath)
  {
    return;
  }
  this->CaCertificatesPath = newPath;
  this->Modified();
}

const char* vtkKSDLRemoteDataIOLogic::GetCaCertificatesPath() const
{
  return this->CaCertificatesPath.c_str();
}

void vtkKSDLRemoteDataIOLogic::SetKSDLSceneInternal(vtkKSDLScene* newScene)
{
  // The old scene gives the managers up before the superclass call, while KSDLScene still names
  // it. The comparisons leave alone a manager that somebody else has installed there since.
  // Setting the same scene again detaches both and attaches them anew.
  if (this->KSDLScene)
  {
    if (this->KSDLScene->GetCacheManager() == this->CacheManager.GetPointer())
    {
      this->KSDLScene->SetCacheManager(nullptr);
    }
    if (this->KSDLScene->GetDataIOManager() == this->DataIOManager.GetPointer())
    {
      this->KSDLScene->SetDataIOManager(nullptr);
    }
  }
  this->Superclass::SetKSDLSceneInternal(newScene);
  if (newScene)
  {
    newScene->SetCacheManager(this->CacheManager);
    newScene->SetDataIOManager(this->DataIOManager);
  }
}
