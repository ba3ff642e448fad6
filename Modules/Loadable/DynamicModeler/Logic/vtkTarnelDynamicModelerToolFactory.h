#ifndef vtkTarnelDynamicModelerToolFactory_h
#define vtkTarnelDynamicModelerToolFactory_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include <vtkObject.h>
#include <vtkSmartPointer.h>

#include <string>
#include <vector>

class vtkTarnelDynamicModelerTool;

/// \brief Process-wide registry of the dynamic modeler tools.
///
/// Holds one prototype of each registered tool, in registration order, and
/// makes new tool instances by class name or by display name. The tools of
/// the system are registered when the logic library is loaded; further
/// tools can be registered or removed at run time.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerToolFactory : public vtkObject
{
public:
  vtkTypeMacro(vtkTarnelDynamicModelerToolFactory, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The one instance (no reference added).
  static vtkTarnelDynamicModelerToolFactory* GetInstance();
  /// The one instance with a reference added for the caller.
  static vtkTarnelDynamicModelerToolFactory* New();

  /// Makes the instance and registers the tools of the system.
  static void classInitialize();
  /// Releases the instance.
  static void classFinalize();

  /// Adds \a tool as a prototype; false (with a warning) when a tool of
  /// the same class is registered already.
  bool RegisterDynamicModelerTool(vtkTarnelDynamicModelerTool* tool);
  /// Removes the prototype of class \a className; false (with a warning)
  /// when there is none.
  bool UnregisterDynamicModelerToolByClassName(const std::string& className);

  /// A new tool of class \a className (caller owns it), or null.
  VTK_NEWINSTANCE vtkTarnelDynamicModelerTool* CreateToolByClassName(const std::string& className);
  /// A new tool whose display name is exactly \a name (caller owns it), or null.
  VTK_NEWINSTANCE vtkTarnelDynamicModelerTool* CreateToolByName(const std::string& name);

  /// Class names of the prototypes, in registration order.
  const std::vector<std::string> GetDynamicModelerToolClassNames();
  /// Display names of the prototypes, in registration order.
  const std::vector<std::string> GetDynamicModelerToolNames();

protected:
  vtkTarnelDynamicModelerToolFactory();
  ~vtkTarnelDynamicModelerToolFactory() override;

  std::vector<vtkSmartPointer<vtkTarnelDynamicModelerTool>> RegisteredTools;

private:
  vtkTarnelDynamicModelerToolFactory(const vtkTarnelDynamicModelerToolFactory&) = delete;
  void operator=(const vtkTarnelDynamicModelerToolFactory&) = delete;
};

/// Builds the registry when the first unit that includes this header is
/// initialised and releases it when the last one is finalised.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkTarnelDynamicModelerToolFactoryInitialize
{
public:
  vtkTarnelDynamicModelerToolFactoryInitialize();
  ~vtkTarnelDynamicModelerToolFactoryInitialize();
};

#ifndef __VTK_WRAP__
static vtkTarnelDynamicModelerToolFactoryInitialize vtkTarnelDynamicModelerToolFactoryInitializer;
#endif

#endif
