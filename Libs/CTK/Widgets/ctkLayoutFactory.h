#ifndef ctkLayoutFactory_h
#define ctkLayoutFactory_h

#include "ctkLayoutManager.h"

class ctkLayoutViewFactory;
class ctkLayoutFactoryPrivate;

/// \brief A layout manager whose views come from registered view
/// factories: the first registered factory that supports a view element
/// makes its view(s), and is told when a layout set-up begins and ends and
/// when its views are placed.
class CTKWIDGETS_EXPORT ctkLayoutFactory : public ctkLayoutManager
{
  Q_OBJECT

public:
  explicit ctkLayoutFactory(QObject* parent = nullptr);
  explicit ctkLayoutFactory(QWidget* viewport, QObject* parent = nullptr);
  ~ctkLayoutFactory() override;

  /// Adds a factory. A factory without a parent object becomes a child of
  /// the layout factory, which keeps it for its lifetime; one with a parent
  /// stays its parent's (forgotten when destroyed).
  Q_INVOKABLE virtual void registerViewFactory(ctkLayoutViewFactory* factory);
  Q_INVOKABLE void unregisterViewFactory(ctkLayoutViewFactory* factory);
  Q_INVOKABLE QList<ctkLayoutViewFactory*> registeredViewFactories() const;
  /// The factories that support element, in registration order.
  QList<ctkLayoutViewFactory*> viewFactories(QDomElement element) const;

protected:
  ctkLayoutFactory(ctkLayoutFactoryPrivate* pimpl, QWidget* viewport, QObject* parent);

  void setupLayout() override;
  void setupView(QDomElement viewElement, QWidget* view) override;
  QWidget* viewFromXML(QDomElement viewElement) override;
  QList<QWidget*> viewsFromXML(QDomElement viewElement) override;

private:
  Q_DECLARE_PRIVATE(ctkLayoutFactory)
  Q_DISABLE_COPY(ctkLayoutFactory)
};

#endif
