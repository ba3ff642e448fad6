#ifndef ctkAbstractObjectFactory_h
#define ctkAbstractObjectFactory_h

#include "ctkAbstractFactory.h"

/// An item that makes a ClassType object (default constructor) as a
/// BaseClassType.
template <typename BaseClassType, typename ClassType>
class ctkFactoryObjectItem : public ctkAbstractFactoryItem<BaseClassType>
{
public:
  bool load() override { return true; }

protected:
  BaseClassType* instanciator() override { return new ClassType; }
};

/// \brief A factory of classes compiled into the program: each class is
/// registered under a key with registerObject<ClassType>(key).
template <typename BaseClassType>
class ctkAbstractObjectFactory : public ctkAbstractFactory<BaseClassType>
{
public:
  /// False when the key is empty or already registered.
  template <typename ClassType>
  bool registerObject(const QString& key)
  {
    QSharedPointer<ctkAbstractFactoryItem<BaseClassType>> item(new ctkFactoryObjectItem<BaseClassType, ClassType>());
    return this->registerItem(key, item);
  }
};

#endif
