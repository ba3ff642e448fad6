#ifndef ctkLayoutViewFactory_h
#define ctkLayoutViewFactory_h

#include "ctkWidgetsExport.h"

#include <QDomElement>
#include <QObject>
#include <QScopedPointer>
#include <QStringList>

class ctkLayoutViewFactoryPrivate;

/// \brief Makes the views of the view elements of a layout description.
///
/// A layout factory (ctkLayoutFactory) asks each registered view factory
/// whether it handles an element (isElementSupported), for the view(s) of
/// the element (viewFromXML, viewsFromXML) and tells it when a layout set-up
/// begins and ends and when a view has been placed (setupView).
///
/// With useCachedViews (the default), a view made for an element is given
/// again for an equal element (same tag and attributes) in later layouts;
/// without it, createViewFromXML() is asked every time and the subclass
/// decides about reuse. The views made are registered either way.
class CTKWIDGETS_EXPORT ctkLayoutViewFactory : public QObject
{
  Q_OBJECT
  Q_PROPERTY(bool useCachedViews READ useCachedViews WRITE setUseCachedViews)

public:
  explicit ctkLayoutViewFactory(QObject* parent = nullptr);
  ~ctkLayoutViewFactory() override;

  /// Tags of the elements handled; "view" by default.
  virtual QStringList supportedElementNames() const;
  /// True when the element's tag is one of supportedElementNames().
  virtual bool isElementSupported(QDomElement layoutElement);
  /// A layout set-up begins: no registered view is in use yet.
  virtual void beginSetupLayout();
  virtual void endSetupLayout();
  /// A view has been placed in the layout: the base shows it.
  virtual void setupView(QDomElement layoutElement, QWidget* view);
  /// The view of an element (cached or made by createViewFromXML).
  virtual QWidget* viewFromXML(QDomElement layoutElement);
  /// The views of an element (cached or made by createViewsFromXML).
  virtual QList<QWidget*> viewsFromXML(QDomElement layoutElement);
  /// Makes the view of an element; the base makes none.
  virtual QWidget* createViewFromXML(QDomElement layoutElement);
  /// Makes the views of an element; the base makes the one of createViewFromXML.
  virtual QList<QWidget*> createViewsFromXML(QDomElement layoutElement);
  virtual void registerView(QDomElement layoutElement, QWidget* view);
  virtual void unregisterView(QDomElement layoutElement, QWidget* view);
  virtual void unregisterView(QWidget* view);

  bool useCachedViews() const;
  void setUseCachedViews(bool cache);
  /// Every registered view, in registration order.
  QList<QWidget*> registeredViews() const;

protected:
  QScopedPointer<ctkLayoutViewFactoryPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkLayoutViewFactory)
  Q_DISABLE_COPY(ctkLayoutViewFactory)
};

#endif
