#ifndef qTarnelSingletonViewFactory_h
#define qTarnelSingletonViewFactory_h

#include "qTarnelBaseQTGUIExport.h"

#include <ctkLayoutViewFactory.h>

class qTarnelSingletonViewFactoryPrivate;

/// \brief Lets a ready-made widget (a module panel, a chart, a web view)
/// stand in a view layout in place of a view.
///
/// The factory answers for one element name of the layout descriptions, its
/// tag name, and always gives the one widget it holds. Scripted modules make
/// one, give it a widget and a tag name, and register it with the layout
/// manager; a layout whose description holds an element of that name then
/// shows the widget there. While the widget is in no layout it waits,
/// hidden, in a holder widget of the factory; a widget that sits in a layout
/// when the factory goes belongs to that layout's viewport and stays.
class QTARNELBASEQTGUI_EXPORT qTarnelSingletonViewFactory : public ctkLayoutViewFactory
{
  Q_OBJECT
public:
  typedef ctkLayoutViewFactory Superclass;
  explicit qTarnelSingletonViewFactory(QObject* parent = nullptr);
  ~qTarnelSingletonViewFactory() override;

  /// The tag name alone (one empty name while none is set).
  QStringList supportedElementNames() const override;

  /// Holds \a widget (kept in the holder widget until a layout takes it);
  /// the previous widget is neither deleted nor moved.
  Q_INVOKABLE virtual void setWidget(QWidget* widget);
  Q_INVOKABLE virtual QWidget* widget();

  Q_INVOKABLE virtual void setTagName(QString tagName);
  Q_INVOKABLE QString tagName();

public slots:
  /// Forgets the widget that is being destroyed.
  virtual void onWidgetDestroyed();

protected:
  /// The held widget (null without one), whatever the element; a critical
  /// message tells when it is already shown in the current layout.
  Q_INVOKABLE QWidget* createViewFromXML(QDomElement layoutElement) override;

  QScopedPointer<qTarnelSingletonViewFactoryPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSingletonViewFactory);
  Q_DISABLE_COPY(qTarnelSingletonViewFactory);
};

#endif
