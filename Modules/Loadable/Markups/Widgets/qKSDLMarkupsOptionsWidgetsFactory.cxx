/*
 * Keeps one prototype widget per class name in a map and makes new option widgets by asking the
 * matching prototype for a fresh instance. instance() builds the factory at first use, and a
 * static object below deletes it, with its prototypes, when statics are destroyed. The map holds
 * QPointers, which turn null when a widget is deleted elsewhere but delete nothing themselves, so
 * the removal methods delete explicitly.
 */
#include "qKSDLMarkupsOptionsWidgetsFactory.h"

#include "qKSDLMarkupsAbstractOptionsWidget.h"

#include <QDebug>

// Constant-initialised, so an instance() call from another file's static initialiser already finds
// null here.
qKSDLMarkupsOptionsWidgetsFactory* qKSDLMarkupsOptionsWidgetsFactory::Instance = nullptr;

//-----------------------------------------------------------------------------
/// Deletes the factory when the library is unloaded.
class qKSDLMarkupsOptionsWidgetsFactoryCleanup
{
public:
  ~qKSDLMarkupsOptionsWidgetsFactoryCleanup() { qKSDLMarkupsOptionsWidgetsFactory::cleanup(); }
};
static qKSDLMarkupsOptionsWidgetsFactoryCleanup qKSDLMarkupsOptionsWidgetsFactoryCleanupGlobal;

//-----------------------------------------------------------------------------
qKSDLMarkupsOptionsWidgetsFactory::qKSDLMarkupsOptionsWidgetsFactory(QObject* parent)
  : QObject(parent)
{
}

//-----------------------------------------------------------------------------
qKSDLMarkupsOptionsWidgetsFactory::~qKSDLMarkupsOptionsWidgetsFactory()
{
  this->unregisterAll();
}

//-----------------------------------------------------------------------------
qKSDLMarkupsOptionsWidgetsFactory* qKSDLMarkupsOptionsWidgetsFactory::instance()
{
  if (!Instance)
  {
    Instance = new qKSDLMarkupsOptionsWidgetsFactory;
  }
  return Instance;
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsOptionsWidgetsFactory::cleanup()
{
  delete Instance;
  Instance = nullptr;
}

//-----------------------------------------------------------------------------
bool qKSDLMarkupsOptionsWidgetsFactory::registerOptionsWidget(qKSDLMarkupsAbstractOptionsWidget* widget)
{
  if (!widget)
  {
    qCritical() << Q_FUNC_INFO << ":  Invalid widget.";
    return false;
  }
  const QString className = widget->className();
  if (className.isEmpty())
  {
    qCritical() << Q_FUNC_INFO << ":  options widget has no class name.";
    return false;
  }
  if (this->RegisteredWidgets.contains(className))
  {
    qWarning() << Q_FUNC_INFO << ":  options widget type " << className << " already registered.";
    // The refused duplicate is deleted here, so the caller must not use its pointer afterwards.
    delete widget;
    return false;
  }
  this->RegisteredWidgets.insert(className, widget);
  // Sent after the insertion, so slots find the class already in the registry.
  emit optionsWidgetRegistered();
  return true;
}

//-----------------------------------------------------------------------------
bool qKSDLMarkupsOptionsWidgetsFactory::unregisterOptionsWidget(qKSDLMarkupsAbstractOptionsWidget* widget)
{
  if (!widget)
  {
    qCritical() << Q_FUNC_INFO << ":  Invalid widget.";
    return false;
  }
  // The name is read first because the widget is gone after the delete. If the widget is the
  // registered prototype, deleting it nulls the map's QPointer, and the by-name overload then
  // deletes null, which does nothing, so the object is not deleted twice.
  const QString className = widget->className();
  delete widget;
  const bool removed = this->unregisterOptionsWidget(className);
  if (removed)
  {
    emit optionsWidgetUnregistered();
  }
  return removed;
}

//-----------------------------------------------------------------------------
bool qKSDLMarkupsOptionsWidgetsFactory::unregisterOptionsWidget(const QString& className)
{
  if (className.isEmpty())
  {
    qCritical() << Q_FUNC_INFO << ":  options widget has no type name.";
    return false;
  }
  // Tests the key and not the pointer, so an entry whose prototype was deleted elsewhere can still
  // be removed.
  if (this->RegisteredWidgets.contains(className))
  {
    // The factory owns its prototypes: one taken out of the map is deleted
    // here, as unregisterAll() deletes them, so that it does not outlive its
    // entry unowned.
    delete this->RegisteredWidgets.take(className).data();
    return true;
  }
  qWarning() << Q_FUNC_INFO << ":  options widget type " << className << " not registered.";
  return false;
}

//-----------------------------------------------------------------------------
void qKSDLMarkupsOptionsWidgetsFactory::unregisterAll()
{
  // The pointers are copied out and the map is emptied before the first delete, so code run by a
  // destructor finds an empty registry. A prototype that dies along with another turns null in the
  // copied list, and its delete does nothing.
  const QList<QPointer<qKSDLMarkupsAbstractOptionsWidget>> prototypes = this->RegisteredWidgets.values();
  this->RegisteredWidgets.clear();
  for (const QPointer<qKSDLMarkupsAbstractOptionsWidget>& prototype : prototypes)
  {
    delete prototype.data();
  }
}

//-----------------------------------------------------------------------------
qKSDLMarkupsAbstractOptionsWidget* qKSDLMarkupsOptionsWidgetsFactory::createWidget(const QString& widgetClassName)
{
  if (widgetClassName.isEmpty())
  {
    qCritical() << Q_FUNC_INFO << ":  options widget has no class name.";
    return nullptr;
  }
  // A prototype deleted elsewhere counts as not registered.
  const QPointer<qKSDLMarkupsAbstractOptionsWidget> prototype = this->RegisteredWidgets.value(widgetClassName);
  // value() gives a null pointer for an unknown name and adds no entry to the map.
  if (!prototype)
  {
    qWarning() << Q_FUNC_INFO << ":  options widget type " << widgetClassName << " not registered.";
    return nullptr;
  }
  return prototype->createInstance();
}
