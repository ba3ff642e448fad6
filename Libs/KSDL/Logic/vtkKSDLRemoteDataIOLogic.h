#ifndef vtkKSDLRemoteDataIOLogic_h
#define vtkKSDLRemoteDataIOLogic_h

#include "KSDLLogicExport.h"
#include "vtkKSDLAbstractLogic.h"

#include <string>

class vtkCacheManager;
class vtkDataIOManager;

/// \brief Logic of remote data: owns the cache manager and the data IO
/// manager, and knows the CA certificates used for secure transfers.
///
/// Setting a scene hands it the cache manager and the data IO manager.
class KSDLLOGIC_EXPORT vtkKSDLRemoteDataIOLogic : public vtkKSDLAbstractLogic
{
public:
  static vtkKSDLRemoteDataIOLogic* New();
  vtkTypeMacro(vtkKSDLRemoteDataIOLogic, vtkKSDLAbstractLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkCacheManager* GetCacheManager() const;
  vtkDataIOManager* GetDataIOManager() const;

  /// File of PEM certificates trusted for secure transfers.
  void SetCaCertificatesPath(const char* path);
  const char* GetCaCertificatesPath() const;

protected:
  vtkKSDLRemoteDataIOLogic();
  ~vtkKSDLRemoteDataIOLogic() override;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;

  vtkSmartPointer<vtkCacheManager> CacheManager;
  vtkSmartPointer<vtkDataIOManager> DataIOManager;
  std::string CaCertificatesPath;

private:
  vtkKSDLRemoteDataIOLogic(const vtkKSDLRemoteDataIOLogic&) = delete;
  void operator=(const vtkKSDLRemoteDataIOLogic&) = delete;
};

#endif
