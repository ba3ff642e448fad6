#ifndef PythonQtConv_p_h
#define PythonQtConv_p_h

// The helpers the parts of PythonQtConv share (PythonQtConv.cxx, the
// conversion from Python, the PyQt5 side), private to the library.

#include "PythonQtPythonInclude.h"

#include <QByteArray>

#include <memory>

namespace PythonQtConvPrivate
{
bool endsWithStar(const QByteArray& typeName);
QByteArray pointerClassName(QByteArray typeName);
bool isCString(const QByteArray& typeName);
void setTypeError(const QByteArray& expected, PyObject* object);
bool isEnumerationOrFlags(int typeId);

/// How a type of the meta-object interface is converted: a non-const
/// reference (an argument the call may write into) as the type it refers
/// to; a typedef that the meta-type system knows as the type it stands for.
struct ResolvedType
{
  int Id;
  QByteArray Name;
  bool Reference;
};

ResolvedType resolvedType(int typeId, const QByteArray& typeName);
bool isEnumerationName(const QByteArray& typeName);
PyObject* unregisteredValueClass(int typeId, const QByteArray& typeName);
bool isObjectByReference(int typeId, const QByteArray& typeName);
std::shared_ptr<void> storageOf(PyObject* owner, void* address);

// The PyQt5 side (PythonQtConv_PyQt.cxx).
PyObject* sipModule();
PyObject* valueToPyQtByName(const char* className, const void* data);
PyObject* valueToPyQt(int typeId, const void* data);
void* pyQtValueAddress(PyObject* object, const char* className);
bool isPyQtObject(PyObject* object);
} // namespace PythonQtConvPrivate

#endif
