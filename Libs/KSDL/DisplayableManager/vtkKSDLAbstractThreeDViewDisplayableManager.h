#ifndef vtkKSDLAbstractThreeDViewDisplayableManager_h
#define vtkKSDLAbstractThreeDViewDisplayableManager_h

#include "vtkKSDLAbstractDisplayableManager.h"

class vtkKSDLViewNode;

/// Base of the managers of 3D views; the view node is a vtkKSDLViewNode and
/// the renderer shows RAS coordinates.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLAbstractThreeDViewDisplayableManager
  : public vtkKSDLAbstractDisplayableManager
{
public:
  vtkTypeMacro(vtkKSDLAbstractThreeDViewDisplayableManager, vtkKSDLAbstractDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkKSDLViewNode* GetKSDLViewNode() const;

protected:
  vtkKSDLAbstractThreeDViewDisplayableManager();
  ~vtkKSDLAbstractThreeDViewDisplayableManager() override;

private:
  vtkKSDLAbstractThreeDViewDisplayableManager(const vtkKSDLAbstractThreeDViewDisplayableManager&) = delete;
  void operator=(const vtkKSDLAbstractThreeDViewDisplayableManager&) = delete;
};

#endif
