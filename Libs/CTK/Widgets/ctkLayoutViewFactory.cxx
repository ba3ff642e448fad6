/*
 * Hands out widgets for layout elements and remembers them, so an equal element met later can get
 * the same widget back. Both lookups first search the registered views by a key built from tag and
 * attributes, then fall back on the create methods and register what these return. The in-use list
 * ties the calls of one set-up together: beginSetupLayout() empties it, and each lookup adds what
 * it hands out.
 */
#include "ctkLayoutViewFactory.h"

#include <QDomNamedNodeMap>
#include <QPointer>
#include <QWidget>

namespace
{
// A widget with the key of the element it serves. The guarded pointer turns null when the widget
// is deleted elsewhere, so entries can outlive their widget and readers test View first.
struct RegisteredView
{
  QString Key;
  QPointer<QWidget> View;
};

/// Elements are equal for the cache when tag and attributes are.
QString elementKey(const QDomElement& element)
{
  QStringList attributes;
  const QDomNamedNodeMap map = element.attributes();
  for (int i = 0; i < map.count(); ++i)
  {
    const QDomAttr attribute = map.item(i).toAttr();
    attributes << attribute.name() + QLatin1Char('=') + attribute.value();
  }
  // Attribute order in the DOM map is not dependable, so sorting makes equal elements give equal
  // keys: class="A" and name="B" on a view give "view|class=A|name=B" in either order.
  attributes.sort();
  return element.tagName() + QLatin1Char('|') + attributes.join(QLatin1Char('|'));
}
} // namespace

class ctkLayoutViewFactoryPrivate
{
public:
  bool UseCachedViews = true;
  QList<RegisteredView> Views;
  // Views handed out since the last beginSetupLayout(); they keep two equal elements of one layout
  // from sharing a widget.
  QList<QPointer<QWidget>> InUse;
};

ctkLayoutViewFactory::ctkLayoutViewFactory(QObject* parent)
  : QObject(parent)
  , d_ptr(new ctkLayoutViewFactoryPrivate)
{
}

ctkLayoutViewFactory::~ctkLayoutViewFactory() = default;

QStringList ctkLayoutViewFactory::supportedElementNames() const
{
  return QStringList(QStringLiteral("view"));
}

bool ctkLayoutViewFactory::isElementSupported(QDomElement layoutElement)
{
  return supportedElementNames().contains(layoutElement.tagName());
}

void ctkLayoutViewFactory::beginSetupLayout()
{
  Q_D(ctkLayoutViewFactory);
  d->InUse.clear();
}

void ctkLayoutViewFactory::endSetupLayout() {}

void ctkLayoutViewFactory::setupView(QDomElement, QWidget* view)
{
  if (view)
  {
    view->setVisible(true);
  }
}

QWidget* ctkLayoutViewFactory::viewFromXML(QDomElement layoutElement)
{
  Q_D(ctkLayoutViewFactory);
  if (d->UseCachedViews)
  {
    const QString key = elementKey(layoutElement);
    for (const RegisteredView& registered : d->Views)
    {
      // With two equal elements in one layout, the first takes the registered view; the second
      // finds it in InUse and moves on to another match or to creation.
      if (registered.View && registered.Key == key && !d->InUse.contains(registered.View))
      {
        d->InUse << registered.View;
        return registered.View;
      }
    }
  }
  QWidget* view = createViewFromXML(layoutElement);
  if (view)
  {
    registerView(layoutElement, view);
    d->InUse << view;
  }
  return view;
}

QList<QWidget*> ctkLayoutViewFactory::viewsFromXML(QDomElement layoutElement)
{
  Q_D(ctkLayoutViewFactory);
  QList<QWidget*> views;
  if (d->UseCachedViews)
  {
    const QString key = elementKey(layoutElement);
    for (const RegisteredView& registered : d->Views)
    {
      if (registered.View && registered.Key == key && !d->InUse.contains(registered.View))
      {
        views << registered.View;
      }
    }
    // One free match is enough to skip creation. The views are marked in use only after the search
    // has collected them all.
    if (!views.isEmpty())
    {
      for (QWidget* view : views)
      {
        d->InUse << view;
      }
      return views;
    }
  }
  views = createViewsFromXML(layoutElement);
  for (QWidget* view : views)
  {
    if (view)
    {
      registerView(layoutElement, view);
      d->InUse << view;
    }
  }
  return views;
}

QWidget* ctkLayoutViewFactory::createViewFromXML(QDomElement)
{
  return nullptr;
}

QList<QWidget*> ctkLayoutViewFactory::createViewsFromXML(QDomElement layoutElement)
{
  QList<QWidget*> views;
  if (QWidget* view = createViewFromXML(layoutElement))
  {
    views << view;
  }
  return views;
}

void ctkLayoutViewFactory::registerView(QDomElement layoutElement, QWidget* view)
{
  Q_D(ctkLayoutViewFactory);
  const QString key = elementKey(layoutElement);
  for (const RegisteredView& registered : d->Views)
  {
    // Only the exact pair is a duplicate; one widget may be registered under several keys.
    if (registered.View == view && registered.Key == key)
    {
      return;
    }
  }
  d->Views << RegisteredView{ key, view };
}

void ctkLayoutViewFactory::unregisterView(QDomElement layoutElement, QWidget* view)
{
  Q_D(ctkLayoutViewFactory);
  const QString key = elementKey(layoutElement);
  // Walking backwards keeps the indices still to be visited valid after removeAt().
  for (int i = d->Views.size() - 1; i >= 0; --i)
  {
    if (d->Views[i].View == view && d->Views[i].Key == key)
    {
      d->Views.removeAt(i);
    }
  }
}

void ctkLayoutViewFactory::unregisterView(QWidget* view)
{
  Q_D(ctkLayoutViewFactory);
  for (int i = d->Views.size() - 1; i >= 0; --i)
  {
    // Entries whose widget no longer exists are dropped along the way.
    if (d->Views[i].View == view || !d->Views[i].View)
    {
      d->Views.removeAt(i);
    }
  }
  d->InUse.removeAll(view);
}

bool ctkLayoutViewFactory::useCachedViews() const
{
  Q_D(const ctkLayoutViewFactory);
  return d->UseCachedViews;
}

void ctkLayoutViewFactory::setUseCachedViews(bool cache)
{
  Q_D(ctkLayoutViewFactory);
  d->UseCachedViews = cache;
}

QList<QWidget*> ctkLayoutViewFactory::registeredViews() const
{
  Q_D(const ctkLayoutViewFactory);
  QList<QWidget*> views;
  for (const RegisteredView& registered : d->Views)
  {
    // A widget registered under two keys is listed once.
    if (registered.View && !views.contains(registered.View))
    {
      views << registered.View;
    }
  }
  return views;
}
