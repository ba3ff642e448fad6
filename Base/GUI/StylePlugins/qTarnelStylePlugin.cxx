// The application's styles for Qt's style factory: "Tarnel", "Light Tarnel"
// and "Dark Tarnel".
#include "qTarnelStyle.h"

#include <QStylePlugin>

class qTarnelStylePlugin : public QStylePlugin
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "qTarnelStylePlugin.json")

public:
  QStyle* create(const QString& key) override
  {
    const QString name = key.toLower();
    if (name == "tarnel")
    {
      return new qTarnelStyle;
    }
    if (name == "light tarnel")
    {
      return new qTarnelLightStyle;
    }
    if (name == "dark tarnel")
    {
      return new qTarnelDarkStyle;
    }
    return nullptr;
  }
};

#include "qTarnelStylePlugin.moc"
