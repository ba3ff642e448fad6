/*
 * Gets the views of a layout from a list of registered factories, asked in registration order. The
 * base class walks the XML description and calls viewFromXML() or viewsFromXML(), which record in
 * ViewFactory which factory made a view. When the base class later calls setupView(), that record
 * sends the view back to its maker. setupLayout() encloses the whole build between the factories'
 * begin and end calls.
 */
#include "ctkLayoutFactory.h"

#include "ctkLayoutManager_p.h"
#include "ctkLayoutViewFactory.h"

class ctkLayoutFactoryPrivate : public ctkLayoutManagerPrivate
{
public:
  explicit ctkLayoutFactoryPrivate(ctkLayoutManager& object)
    : ctkLayoutManagerPrivate(object)
  {
  }
  QList<QPointer<ctkLayoutViewFactory>> Factories;
  /// Which factory made each view, for setupView.
  QMap<QWidget*, QPointer<ctkLayoutViewFactory>> ViewFactory;
};

// The private object is created before the base class is constructed, so its constructor may store
// the reference but must not use the manager yet.
ctkLayoutFactory::ctkLayoutFactory(QObject* parent)
  : ctkLayoutFactory(new ctkLayoutFactoryPrivate(*this), nullptr, parent)
{
}

ctkLayoutFactory::ctkLayoutFactory(QWidget* viewport, QObject* parent)
  : ctkLayoutFactory(new ctkLayoutFactoryPrivate(*this), viewport, parent)
{
}

ctkLayoutFactory::ctkLayoutFactory(ctkLayoutFactoryPrivate* pimpl, QWidget* viewport, QObject* parent)
  : ctkLayoutManager(pimpl, viewport, parent)
{
}

ctkLayoutFactory::~ctkLayoutFactory() = default;

void ctkLayoutFactory::registerViewFactory(ctkLayoutViewFactory* factory)
{
  Q_D(ctkLayoutFactory);
  // A second entry for the same factory would make setupLayout() call its begin and end hooks
  // twice.
  if (!factory || d->Factories.contains(factory))
  {
    return;
  }
  d->Factories << factory;
  if (!factory->parent())
  {
    factory->setParent(this);
  }
}

void ctkLayoutFactory::unregisterViewFactory(ctkLayoutViewFactory* factory)
{
  Q_D(ctkLayoutFactory);
  // Just the list entry goes: the parent given at registration and the records in ViewFactory
  // stay.
  d->Factories.removeAll(factory);
}

QList<ctkLayoutViewFactory*> ctkLayoutFactory::registeredViewFactories() const
{
  Q_D(const ctkLayoutFactory);
  QList<ctkLayoutViewFactory*> factories;
  for (const QPointer<ctkLayoutViewFactory>& factory : d->Factories)
  {
    if (factory)
    {
      factories << factory;
    }
  }
  return factories;
}

QList<ctkLayoutViewFactory*> ctkLayoutFactory::viewFactories(QDomElement element) const
{
  QList<ctkLayoutViewFactory*> factories;
  for (ctkLayoutViewFactory* factory : registeredViewFactories())
  {
    if (factory->isElementSupported(element))
    {
      factories << factory;
    }
  }
  return factories;
}

void ctkLayoutFactory::setupLayout()
{
  // One list serves both loops, so a factory registered during the build gets no end call without
  // a begin call.
  const QList<ctkLayoutViewFactory*> factories = registeredViewFactories();
  for (ctkLayoutViewFactory* factory : factories)
  {
    factory->beginSetupLayout();
  }
  ctkLayoutManager::setupLayout();
  for (ctkLayoutViewFactory* factory : factories)
  {
    factory->endSetupLayout();
  }
}

void ctkLayoutFactory::setupView(QDomElement viewElement, QWidget* view)
{
  Q_D(ctkLayoutFactory);
  ctkLayoutViewFactory* factory = d->ViewFactory.value(view);
  // The pointer is null for a view with no record and for one whose factory has been destroyed;
  // the base class then handles the view.
  if (factory)
  {
    factory->setupView(viewElement, view);
    return;
  }
  ctkLayoutManager::setupView(viewElement, view);
}

QWidget* ctkLayoutFactory::viewFromXML(QDomElement viewElement)
{
  Q_D(ctkLayoutFactory);
  for (ctkLayoutViewFactory* factory : viewFactories(viewElement))
  {
    // A factory that supports the element but returns null passes it on to the next one.
    if (QWidget* view = factory->viewFromXML(viewElement))
    {
      d->ViewFactory[view] = factory;
      return view;
    }
  }
  return nullptr;
}

QList<QWidget*> ctkLayoutFactory::viewsFromXML(QDomElement viewElement)
{
  Q_D(ctkLayoutFactory);
  for (ctkLayoutViewFactory* factory : viewFactories(viewElement))
  {
    const QList<QWidget*> views = factory->viewsFromXML(viewElement);
    // An empty list passes the element on. A list with entries ends the search, even if some are
    // null; those get no record.
    if (!views.isEmpty())
    {
      for (QWidget* view : views)
      {
        if (view)
        {
          d->ViewFactory[view] = factory;
        }
      }
      return views;
    }
  }
  return QList<QWidget*>();
}
