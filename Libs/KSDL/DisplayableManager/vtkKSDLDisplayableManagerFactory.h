#ifndef vtkKSDLDisplayableManagerFactory_h
#define vtkKSDLDisplayableManagerFactory_h

#include "KSDLDisplayableManagerExport.h"

#include <vtkCommand.h>
#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <string>
#include <vector>

class vtkKSDLApplicationLogic;
class vtkKSDLDisplayableManagerGroup;
class vtkRenderer;

/// The list of displayable manager classes a kind of view gets, in
/// registration order. The slice-view and 3D-view factories are singletons
/// derived from this class.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLDisplayableManagerFactory : public vtkObject
{
public:
  static vtkKSDLDisplayableManagerFactory* New();
  vtkTypeMacro(vtkKSDLDisplayableManagerFactory, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum
  {
    /// Raised with the class name (const char*) as call data.
    DisplayableManagerFactoryRegisteredEvent = vtkCommand::UserEvent + 701,
    DisplayableManagerFactoryUnRegisteredEvent = vtkCommand::UserEvent + 702
  };

  /// Add \a className to the list. Fails (false, with an error) when the
  /// class cannot be instantiated as a displayable manager; registering a
  /// class twice is a no-op returning true.
  bool RegisterDisplayableManager(const char* className);
  bool UnRegisterDisplayableManager(const char* className);
  bool IsDisplayableManagerRegistered(const char* className) const;
  int GetRegisteredDisplayableManagerCount() const;
  std::string GetRegisteredDisplayableManagerName(int n) const;

  /// A new group (caller owns the reference) with one manager per
  /// registered class, drawing into \a renderer; null without a renderer.
  VTK_NEWINSTANCE vtkKSDLDisplayableManagerGroup* InstantiateDisplayableManagers(vtkRenderer* renderer);

  /// Given to every group created afterwards and to its managers.
  vtkKSDLApplicationLogic* GetKSDLApplicationLogic() const;
  void SetKSDLApplicationLogic(vtkKSDLApplicationLogic* logic);

protected:
  vtkKSDLDisplayableManagerFactory();
  ~vtkKSDLDisplayableManagerFactory() override;

private:
  vtkKSDLDisplayableManagerFactory(const vtkKSDLDisplayableManagerFactory&) = delete;
  void operator=(const vtkKSDLDisplayableManagerFactory&) = delete;

  std::vector<std::string> DisplayableManagerClassNames;
  vtkSmartPointer<vtkKSDLApplicationLogic> ApplicationLogic;
};

#endif
