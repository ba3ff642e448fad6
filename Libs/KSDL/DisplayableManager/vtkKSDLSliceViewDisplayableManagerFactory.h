#ifndef vtkKSDLSliceViewDisplayableManagerFactory_h
#define vtkKSDLSliceViewDisplayableManagerFactory_h

#include "vtkKSDLDisplayableManagerFactory.h"

/// The displayable managers every one of the application's slice views gets.
/// One instance per process (GetInstance()); modules register their own
/// managers by class name at set-up, before or after views exist.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLSliceViewDisplayableManagerFactory : public vtkKSDLDisplayableManagerFactory
{
public:
  vtkTypeMacro(vtkKSDLSliceViewDisplayableManagerFactory, vtkKSDLDisplayableManagerFactory);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The singleton; New() returns it with an extra reference.
  static vtkKSDLSliceViewDisplayableManagerFactory* New();
  static vtkKSDLSliceViewDisplayableManagerFactory* GetInstance();

protected:
  vtkKSDLSliceViewDisplayableManagerFactory();
  ~vtkKSDLSliceViewDisplayableManagerFactory() override;

  static void classInitialize();
  static void classFinalize();
  friend class vtkKSDLSliceViewDisplayableManagerFactoryInitialize;

private:
  vtkKSDLSliceViewDisplayableManagerFactory(const vtkKSDLSliceViewDisplayableManagerFactory&) = delete;
  void operator=(const vtkKSDLSliceViewDisplayableManagerFactory&) = delete;
};

/// Makes the singleton outlive every translation unit that includes this
/// header (created on first use, destroyed after the last user).
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLSliceViewDisplayableManagerFactoryInitialize
{
public:
  vtkKSDLSliceViewDisplayableManagerFactoryInitialize();
  ~vtkKSDLSliceViewDisplayableManagerFactoryInitialize();
};

static vtkKSDLSliceViewDisplayableManagerFactoryInitialize vtkKSDLSliceViewDisplayableManagerFactoryInitializer;

#endif
