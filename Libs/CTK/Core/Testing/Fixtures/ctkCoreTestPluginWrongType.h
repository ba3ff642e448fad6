#ifndef ctkCoreTestPluginWrongType_h
#define ctkCoreTestPluginWrongType_h

#include <QObject>

/// A valid plug-in whose root object is not a ctkCoreTestObject.
class ctkCoreTestPluginWrongType : public QObject
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.CTKCoreTesting.Other/1.0")
public:
  ~ctkCoreTestPluginWrongType() override;
};

/// Number of root objects destroyed, read by the test.
extern "C" Q_DECL_EXPORT int ctkCoreTestWrongTypeDestroyed;

#endif
