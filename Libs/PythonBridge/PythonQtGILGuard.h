#ifndef PythonQtGILGuard_h
#define PythonQtGILGuard_h

#include "PythonQtPythonInclude.h"

/// Holds the interpreter lock for its lifetime. Native code that calls into
/// Python may run while the lock is free: PyQt5 releases it around every
/// call into Qt, so a script's PyQt5 call that makes Qt call back into
/// native code reaches Python without it. Every native entry into Python
/// takes the lock this way; a thread that holds it already keeps it.
class PythonQtGILGuard
{
public:
  PythonQtGILGuard()
    : Active(Py_IsInitialized() != 0)
  {
    if (this->Active)
    {
      this->State = PyGILState_Ensure();
    }
  }
  ~PythonQtGILGuard()
  {
    if (this->Active)
    {
      PyGILState_Release(this->State);
    }
  }
  PythonQtGILGuard(const PythonQtGILGuard&) = delete;
  PythonQtGILGuard& operator=(const PythonQtGILGuard&) = delete;

private:
  bool Active;
  PyGILState_STATE State = PyGILState_UNLOCKED;
};

#endif
