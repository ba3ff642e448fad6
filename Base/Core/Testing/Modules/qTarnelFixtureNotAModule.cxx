// A Qt plug-in whose root object is not a module.

#include <QObject>
#include <QtPlugin>

class qTarnelFixtureNotAModule : public QObject
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")

public:
  explicit qTarnelFixtureNotAModule(QObject* parent = nullptr)
    : QObject(parent)
  {
  }
};

#include "qTarnelFixtureNotAModule.moc"
