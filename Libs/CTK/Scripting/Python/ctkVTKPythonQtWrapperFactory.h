#ifndef ctkVTKPythonQtWrapperFactory_h
#define ctkVTKPythonQtWrapperFactory_h

#include "PythonQtForeignWrapperFactory.h"

#include "CTKScriptingPythonCoreExport.h"

/// Lets VTK objects cross between Qt calls and Python as VTK's own Python
/// objects: a `vtkSomething*` returned by a slot, passed to a signal handler
/// or read from a property becomes the VTK Python object for that pointer,
/// and a VTK Python object given where a `vtkSomething*` is expected is
/// checked to be (or derive from) that class and passed as the pointer.
/// Register it with ctkAbstractPythonManager::addWrapperFactory().
class CTKSCRIPTINGPYTHONCORE_EXPORT ctkVTKPythonQtWrapperFactory : public PythonQtForeignWrapperFactory
{
public:
  ctkVTKPythonQtWrapperFactory();
  ~ctkVTKPythonQtWrapperFactory() override;

  PyObject* wrap(const QByteArray& classname, void* ptr) override;
  void* unwrap(const QByteArray& classname, PyObject* object) override;
};

#endif
