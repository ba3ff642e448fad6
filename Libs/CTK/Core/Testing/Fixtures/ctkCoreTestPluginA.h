/*
 * A Qt plug-in whose root object is a ctkCoreTestObject, so a loaded instance can be cast to that
 * type.
 */
#ifndef ctkCoreTestPluginA_h
#define ctkCoreTestPluginA_h

#include "ctkCoreTestObject.h"

class ctkCoreTestPluginA : public ctkCoreTestObject
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.CTKCoreTesting.ctkCoreTestObject/1.0")
public:
  explicit ctkCoreTestPluginA(QObject* parent = nullptr);
};

#endif
