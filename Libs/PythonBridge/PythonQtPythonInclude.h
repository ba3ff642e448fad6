// Includes the CPython headers. Qt defines "slots" as a macro while Python's
// PyType_Slot type has a member of that name, so the macro is lifted for
// the duration of the include. Every file of the bridge includes this first.
#ifndef PythonQtPythonInclude_h
#define PythonQtPythonInclude_h

#define PY_SSIZE_T_CLEAN
#pragma push_macro("slots")
#undef slots
#include <Python.h>
#pragma pop_macro("slots")

#endif
