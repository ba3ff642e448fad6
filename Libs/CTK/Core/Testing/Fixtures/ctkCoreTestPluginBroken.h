/*
 * Declares a plug-in that carries the same interface identifier as ctkCoreTestPluginA but whose
 * value() needs an external symbol.
 */
#ifndef ctkCoreTestPluginBroken_h
#define ctkCoreTestPluginBroken_h

#include <QObject>

class ctkCoreTestPluginBroken : public QObject
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.CTKCoreTesting.ctkCoreTestObject/1.0")
public:
  int value() const;
};

#endif
