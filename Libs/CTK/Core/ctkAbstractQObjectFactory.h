#ifndef ctkAbstractQObjectFactory_h
#define ctkAbstractQObjectFactory_h

#include "ctkAbstractObjectFactory.h"

/// \brief A factory of QObject classes keyed by their meta-object class
/// name, turned into a key by objectNameToKey() (by default unchanged).
template <typename BaseClassType>
class ctkAbstractQObjectFactory : public ctkAbstractObjectFactory<BaseClassType>
{
public:
  /// The key of a class name; the base returns it unchanged.
  virtual QString objectNameToKey(const QString& objectName) { return objectName; }

  /// Registers ClassType under objectNameToKey(its class name), which is
  /// written to \a key. False when the key is empty or already registered.
  template <typename ClassType>
  bool registerQObject(QString& key)
  {
    key = this->objectNameToKey(QString::fromLatin1(ClassType::staticMetaObject.className()));
    return this->template registerObject<ClassType>(key);
  }
};

#endif
