#ifndef pqObjectNaming_h
#define pqObjectNaming_h

#include "ctkQtTestingExport.h"

#include <QString>

class QObject;

/// \brief Paths that name a widget across runs of a program.
///
/// A path is the chain of names from a top-level widget down to the object,
/// joined by "/". An object's name is its object name; an object without
/// one is named by its class and its index among the unnamed siblings of
/// that class ("QWidget0", "QWidget1", ...). Names are escaped so that a
/// "/" or "%" inside an object name survives.
class CTKQTTESTING_EXPORT pqObjectNaming
{
public:
  /// The path of \a object; empty for a null object.
  static QString GetName(QObject& object);
  /// The object a path names; null (and ErrorMessage() set) when none does.
  static QObject* GetObject(const QString& name);
  /// Why the last GetObject() failed.
  static QString lastErrorMessage();

private:
  static QString nameOf(QObject& object);
};

#endif
