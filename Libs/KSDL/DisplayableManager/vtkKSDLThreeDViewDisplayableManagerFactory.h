#ifndef vtkKSDLThreeDViewDisplayableManagerFactory_h
#define vtkKSDLThreeDViewDisplayableManagerFactory_h

#include "vtkKSDLDisplayableManagerFactory.h"

/// The displayable managers every one of the application's 3D views gets.
/// One instance per process (GetInstance()); modules register their own
/// managers by class name at set-up, before or after views exist.
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLThreeDViewDisplayableManagerFactory : public vtkKSDLDisplayableManagerFactory
{
public:
  vtkTypeMacro(vtkKSDLThreeDViewDisplayableManagerFactory, vtkKSDLDisplayableManagerFactory);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The singleton; New() returns it with an extra reference.
  static vtkKSDLThreeDViewDisplayableManagerFactory* New();
  static vtkKSDLThreeDViewDisplayableManagerFactory* GetInstance();

protected:
  vtkKSDLThreeDViewDisplayableManagerFactory();
  ~vtkKSDLThreeDViewDisplayableManagerFactory() override;

  static void classInitialize();
  static void classFinalize();
  friend class vtkKSDLThreeDViewDisplayableManagerFactoryInitialize;

private:
  vtkKSDLThreeDViewDisplayableManagerFactory(const vtkKSDLThreeDViewDisplayableManagerFactory&) = delete;
  void operator=(const vtkKSDLThreeDViewDisplayableManagerFactory&) = delete;
};

/// Makes the singleton outlive every translation unit that includes this
/// header (created on first use, destroyed after the last user).
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLThreeDViewDisplayableManagerFactoryInitialize
{
public:
  vtkKSDLThreeDViewDisplayableManagerFactoryInitialize();
  ~vtkKSDLThreeDViewDisplayableManagerFactoryInitialize();
};

static vtkKSDLThreeDViewDisplayableManagerFactoryInitialize vtkKSDLThreeDViewDisplayableManagerFactoryInitializer;

#endif
