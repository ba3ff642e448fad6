#include "qTarnelAbstractModule.h"

#include <QAction>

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
    d->Action = new QAction(this->icon(), this->title(), this);
    d->Action->setObjectName(QString("action%1").arg(this->name()));
    d->Action->setData(QVariant(this->name()));
    d->Action->setIconVisibleInMenu(true);
    d->Action->setProperty("index", this->index());
  }
  return d->Action;
}
