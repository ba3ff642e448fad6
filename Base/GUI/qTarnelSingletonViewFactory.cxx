/*
 * Hands one existing widget to the layout system whenever its tag name turns up in a layout. The
 * widget moves between a hidden holder and the layout's viewport, and the factory keeps a plain
 * pointer to it, which the destroyed() signal resets to null.
 */
#include "qTarnelSingletonViewFactory.h"

#include <QDebug>
#include <QPointer>
#include <QSharedPointer>
#include <QWidget>

class qTarnelSingletonViewFactoryPrivate
{
  Q_DECLARE_PUBLIC(qTarnelSingletonViewFactory);

protected:
  qTarnelSingletonViewFactory* q_ptr;

public:
  explicit qTarnelSingletonViewFactoryPrivate(qTarnelSingletonViewFactory& object);
  virtual ~qTarnelSingletonViewFactoryPrivate();

  // Not an owning pointer: ownership follows the Qt parent, which is the holder or a layout's
  // viewport.
  QWidget* Widget = nullptr;
  QString TagName;
  /// Parent of the widget while no layout holds it; never shown.
  QSharedPointer<QWidget> InternalWidget;
};

qTarnelSingletonViewFactoryPrivate::qTarnelSingletonViewFactoryPrivate(qTarnelSingletonViewFactory& object)
  : q_ptr(&object)
  , InternalWidget(new QWidget)
{
}

qTarnelSingletonViewFactoryPrivate::~qTarnelSingletonViewFactoryPrivate()
{
  Q_Q(qTarnelSingletonViewFactory);
  // Disconnects first, so that deleting the widget with the holder cannot call back into a factory
  // that is going away.
  q->setWidget(nullptr);
  // Deletes the widget when it still waits in the holder.
  this->InternalWidget.clear();
}

//-----------------------------------------------------------------------------
qTarnelSingletonViewFactory::qTarnelSingletonViewFactory(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSingletonViewFactoryPrivate(*this))
{
  // setWidget() may swap the widget at any time, so a view remembered from an earlier request
  // could be outdated.
  this->setUseCachedViews(false);
}

qTarnelSingletonViewFactory::~qTarnelSingletonViewFactory() = default;

QStringList qTarnelSingletonViewFactory::supportedElementNames() const
{
  Q_D(const qTarnelSingletonViewFactory);
  return QStringList() << d->TagName;
}

void qTarnelSingletonViewFactory::setWidget(QWidget* widget)
{
  Q_D(qTarnelSingletonViewFactory);
  // Setting the same widget again must not pull it out of the layout showing it.
  if (d->Widget == widget)
  {
    return;
  }
  if (d->Widget)
  {
    QObject::disconnect(d->Widget, SIGNAL(destroyed()), this, SLOT(onWidgetDestroyed()));
  }
  d->Widget = widget;
  if (widget)
  {
    // Changing the parent also hides the widget and takes it out of its former place.
    widget->setParent(d->InternalWidget.data());
    QObject::connect(widget, SIGNAL(destroyed()), this, SLOT(onWidgetDestroyed()));
  }
}

QWidget* qTarnelSingletonViewFactory::widget()
{
  Q_D(qTarnelSingletonViewFactory);
  return d->Widget;
}

void qTarnelSingletonViewFactory::setTagName(QString tagName)
{
  Q_D(qTarnelSingletonViewFactory);
  d->TagName = tagName;
}

QString qTarnelSingletonViewFactory::tagName()
{
  Q_D(qTarnelSingletonViewFactory);
  return d->TagName;
}

void qTarnelSingletonViewFactory::onWidgetDestroyed()
{
  this->setWidget(nullptr);
}

QWidget* qTarnelSingletonViewFactory::createViewFromXML(QDomElement layoutElement)
{
  Q_D(qTarnelSingletonViewFactory);
  Q_UNUSED(layoutElement);
  if (d->Widget && d->Widget->isVisible())
  {
    // Only reports the clash; the widget is still returned.
    qCritical() << "qTarnelSingletonViewFactory::createViewFromXML - Widget for view" << d->TagName
                << "is already in use within the current layout!";
  }
  return this->widget();
}
