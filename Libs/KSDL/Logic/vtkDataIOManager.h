#ifndef vtkDataIOManager_h
#define vtkDataIOManager_h

#include "KSDLLogicExport.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>

class vtkCacheManager;

/// \brief Manager of the data transfers of the scene (local and remote
/// files) and of the cache they go through.
///
/// It holds the cache manager and whether transfers run asynchronously. The
/// scene keeps it so that scenes made for export write files like the main one.
class KSDLLOGIC_EXPORT vtkDataIOManager : public vtkObject
{
public:
  static vtkDataIOManager* New();
  vtkTypeMacro(vtkDataIOManager, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkCacheManager* GetCacheManager() const;
  void SetCacheManager(vtkCacheManager* cacheManager);

  vtkGetMacro(EnableAsynchronousIO, int);
  vtkSetMacro(EnableAsynchronousIO, int);
  vtkBooleanMacro(EnableAsynchronousIO, int);

protected:
  vtkDataIOManager();
  ~vtkDataIOManager() override;

  vtkSmartPointer<vtkCacheManager> CacheManager;
  int EnableAsynchronousIO = 0;

private:
  vtkDataIOManager(const vtkDataIOManager&) = delete;
  void operator=(const vtkDataIOManager&) = delete;
};

#endif
