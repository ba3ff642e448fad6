#ifndef qKSDLMarkupsOptionsWidgetsFactory_h
#define qKSDLMarkupsOptionsWidgetsFactory_h

#include "qTarnelMarkupsModuleWidgetsExport.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>

class qKSDLMarkupsAbstractOptionsWidget;

/// \brief The process-wide registry of markups option widgets: one prototype
/// per class name, in ascending class-name order. The factory owns the
/// prototypes; createWidget() makes new instances for the caller.
class QTARNELMARKUPSMODULEWIDGETS_EXPORT qKSDLMarkupsOptionsWidgetsFactory : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "instance")

public:
  typedef QObject Superclass;

  /// The single instance, made at the first call.
  Q_INVOKABLE static qKSDLMarkupsOptionsWidgetsFactory* instance();
  /// Deletes the instance (a later instance() makes a new, empty one).
  static void cleanup();

  /// Registers \a widget under its class name; the factory owns it. A class
  /// registered already refuses it (and deletes it).
  Q_INVOKABLE bool registerOptionsWidget(qKSDLMarkupsAbstractOptionsWidget* widget);
  /// Removes the key and deletes the prototype registered under it.
  Q_INVOKABLE bool unregisterOptionsWidget(const QString& className);
  /// Deletes \a widget, then removes its class's key (deleting the prototype
  /// registered under it when that is another object).
  Q_INVOKABLE bool unregisterOptionsWidget(qKSDLMarkupsAbstractOptionsWidget* widget);
  /// Deletes every prototype and empties the registry (no signal).
  Q_INVOKABLE void unregisterAll();
  Q_INVOKABLE QStringList registeredOptionsWidgetsClassNames() const { return this->RegisteredWidgets.keys(); }
  /// A new instance of the class (owned by the caller), or null.
  Q_INVOKABLE qKSDLMarkupsAbstractOptionsWidget* createWidget(const QString& widgetClassName);

Q_SIGNALS:
  void optionsWidgetRegistered();
  void optionsWidgetUnregistered();

private:
  qKSDLMarkupsOptionsWidgetsFactory(QObject* parent = nullptr);
  ~qKSDLMarkupsOptionsWidgetsFactory() override;

  static qKSDLMarkupsOptionsWidgetsFactory* Instance;
  QMap<QString, QPointer<qKSDLMarkupsAbstractOptionsWidget>> RegisteredWidgets;

  friend class qKSDLMarkupsOptionsWidgetsFactoryCleanup;
  Q_DISABLE_COPY(qKSDLMarkupsOptionsWidgetsFactory);
};

#endif
