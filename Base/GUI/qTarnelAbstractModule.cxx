#include "qTarnelAbstractModule.h"

#include <QAction>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace
{
/// The icon of a module's action: the module's own icon, asked for when the
/// icon is first drawn, measured or tested for being empty. The modules menus
/// make an action for each of the sixty modules at start, where reading every
/// module's image file took longer than the rest of the menus.
class qTarnelModuleIconEngine : public QIconEngine
{
public:
  explicit qTarnelModuleIconEngine(const qTarnelAbstractModule* module)
    : Module(module)
  {
  }

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
  {
    this->icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
  {
    return this->icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
  {
    return this->icon().pixmap(size, mode, state);
  }
  void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
  {
    this->icon();
    this->Icon.addPixmap(pixmap, mode, state);
  }
  void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
  {
    this->icon();
    this->Icon.addFile(fileName, size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override
  {
    return this->icon().availableSizes(mode, state);
  }
  QString iconName() const override { return this->icon().name(); }
  QString key() const override { return QStringLiteral("qTarnelModuleIconEngine"); }
  QIconEngine* clone() const override
  {
    qTarnelModuleIconEngine* copy = new qTarnelModuleIconEngine(this->Module);
    copy->Made = this->Made;
    copy->Icon = this->Icon;
    return copy;
  }
  void virtual_hook(int id, void* data) override
  {
    if (id == QIconEngine::IsNullHook)
    {
      *reinterpret_cast<bool*>(data) = this->icon().isNull();
      return;
    }
    this->QIconEngine::virtual_hook(id, data);
  }

private:
  const QIcon& icon() const
  {
    if (!this->Made)
    {
      this->Made = true;
      this->Icon = this->Module ? this->Module->icon() : QIcon();
    }
    return this->Icon;
  }

  QPointer<const qTarnelAbstractModule> Module;
  mutable bool Made = false;
  mutable QIcon Icon;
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
