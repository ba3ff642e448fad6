#include "qTarnelAbstractModule.h"

#include "qTarnelForwardingIconEngine.h"

#include <QAction>
#include <QPointer>

namespace
{
/// The icon of a module's action: the module's own icon, asked for when the
/// icon is first drawn, measured or tested for being empty. The modules menus
/// make an action for each of the sixty modules at start, where reading every
/// module's image file took longer than the rest of the menus.
class qTarnelModuleIconEngine : public qTarnelForwardingIconEngine
{
public:
  explicit qTarnelModuleIconEngine(const qTarnelAbstractModule* module)
    : Module(module)
  {
  }
  QString key() const override { return QStringLiteral("qTarnelModuleIconEngine"); }
  QIconEngine* clone() const override
  {
    qTarnelModuleIconEngine* copy = new qTarnelModuleIconEngine(this->Module);
    this->copyTo(copy);
    return copy;
  }

protected:
  QIcon makeIcon() const override { return this->Module ? this->Module->icon() : QIcon(); }

private:
  QPointer<const qTarnelAbstractModule> Module;
};
} // namespace

class qTarnelAbstractModulePrivate
{
public:
  QAction* Action = nullptr;
};

qTarnelAbstractModule::qTarnelAbstractModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelAbstractModulePrivate)
{
}

qTarnelAbstractModule::~qTarnelAbstractModule() = default;

QIcon qTarnelAbstractModule::icon() const
{
  return QIcon(":Icons/Extension.png");
}

QImage qTarnelAbstractModule::logo() const
{
  return QImage();
}

QAction* qTarnelAbstractModule::action()
{
  Q_D(qTarnelAbstractModule);
  if (!d->Action)
  {
    d->Action = new QAction(QIcon(new qTarnelModuleIconEngine(this)), this->title(), this);
    d->Action->setObjectName(QString("action%1").arg(this->name()));
    d->Action->setData(QVariant(this->name()));
    d->Action->setIconVisibleInMenu(true);
    d->Action->setProperty("index", this->index());
  }
  return d->Action;
}
