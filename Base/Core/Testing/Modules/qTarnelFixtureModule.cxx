// A loadable module plug-in built several times for the tests, each time with
// its own title, dependencies, node types and categories (compile
// definitions). Its setup and destruction are recorded in properties of the
// application object: "FixtureSetupOrder", "FixtureDestroyOrder" (module
// names) and "FixtureLogicAtSetup" (names whose logic the application logic
// already answered during setup).

#include "qTarnelAbstractCoreModule.h"

#include <vtkTarnelApplicationLogic.h>
#include <vtkTarnelModuleLogic.h>

#include <QCoreApplication>
#include <QStringList>
#include <QtPlugin>

namespace
{
QStringList splitList(const char* text)
{
  return QString::fromLatin1(text).split(',', Qt::SkipEmptyParts);
}

void appendToProperty(const char* property, const QString& value)
{
  if (QCoreApplication* app = QCoreApplication::instance())
  {
    app->setProperty(property, app->property(property).toStringList() << value);
  }
}
} // namespace

class qTarnelFixtureModule : public qTarnelAbstractCoreModule
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.tarnel.modules.loadable.qTarnelLoadableModule/1.0")

public:
  explicit qTarnelFixtureModule(QObject* parent = nullptr)
    : qTarnelAbstractCoreModule(parent)
  {
  }
  ~qTarnelFixtureModule() override { appendToProperty("FixtureDestroyOrder", this->name()); }

  QString title() const override { return QString::fromLatin1(FIXTURE_TITLE); }
  QStringList dependencies() const override { return splitList(FIXTURE_DEPENDENCIES); }
  QStringList associatedNodeTypes() const override { return splitList(FIXTURE_NODE_TYPES); }
  QStringList categories() const override { return splitList(FIXTURE_CATEGORIES); }

protected:
  void setup() override
  {
    appendToProperty("FixtureSetupOrder", this->name());
    if (this->moduleLogic(this->name()) && this->moduleLogic(this->name()) == this->logic())
    {
      appendToProperty("FixtureLogicAtSetup", this->name());
    }
  }
  qTarnelAbstractModuleRepresentation* createWidgetRepresentation() override { return nullptr; }
  vtkKSDLAbstractLogic* createLogic() override { return vtkTarnelModuleLogic::New(); }
};

#include "qTarnelFixtureModule.moc"
