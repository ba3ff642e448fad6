/*
 * Ties properties of controls to settings keys and keeps both sides in step. Registration reads
 * the default, loads or writes the store, and connects the control's change signal to
 * onPropertyChanged(), which stores later changes. Setting, resetting and restoring therefore only
 * write to the control and let that signal carry the value to the store. Each binding remembers a
 * default and a previous value, from which changes are found and undone. The Updating flag marks
 * the times when values flow from store to control and the signal must not write back.
 */
#include "ctkSettingsPanel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QSettings>

namespace
{
// One key's binding. Object and Settings are weak pointers, as the panel owns neither: each turns
// null when its target is destroyed.
struct RegisteredProperty
{
  QPointer<QObject> Object;
  QByteArray Property;
  // -1 when registered without a signal, so no signal of the object matches this key.
  int SignalIndex = -1;
  QVariant Default;
  // The value at registration, last apply or last reload, whichever came last; resetSettings()
  // returns to it.
  QVariant Previous;
  QString Label;
  QPointer<QSettings> Settings;
  ctkSettingsPanel::SettingOptions Options;
};
} // namespace

class ctkSettingsPanelPrivate
{
  Q_DECLARE_PUBLIC(ctkSettingsPanel);

protected:
  ctkSettingsPanel* const q_ptr;

public:
  explicit ctkSettingsPanelPrivate(ctkSettingsPanel& object)
    : q_ptr(&object)
  {
  }
  QSettings* settingsOf(const RegisteredProperty& property) const;
  /// The application's user settings (QSettings()) the panels share.
  static QSettings* userSettings();
  QVariant value(const RegisteredProperty& property) const;
  bool setValue(RegisteredProperty& property, const QVariant& value);
  static bool same(const QVariant& a, const QVariant& b);

  QPointer<QSettings> Settings;
  QMap<QString, RegisteredProperty> Properties;
  // Holds each key once, in registration order, since the map sorts by key. Loops over the
  // bindings go through this list.
  QStringList Order;
  bool Updating = false;
};

// The binding's own store comes first, then the panel's, then the shared one. A store that has
// been destroyed counts as not set, so the search falls through to the next.
QSettings* ctkSettingsPanelPrivate::settingsOf(const RegisteredProperty& property) const
{
  if (property.Settings)
  {
    return property.Settings;
  }
  if (Settings)
  {
    return Settings;
  }
  return userSettings();
}

QSettings* ctkSettingsPanelPrivate::userSettings()
{
  // One object for every panel: making a settings object writes out what
  // the others changed and not yet wrote (each panel writes its defaults
  // when a profile is new), so one per panel rewrote the file once per
  // panel. It is made again when the application's name or the default
  // format changes, and goes with the application.
  static QPointer<QSettings> shared;
  static QStringList madeFor;
  const QStringList identity = { QCoreApplication::organizationName(), QCoreApplication::applicationName(),
    QString::number(int(QSettings::defaultFormat())) };
  // True on the first call, after the application took the object with it, and when an identity
  // entry differs, say after a switch of the default format.
  if (!shared || identity != madeFor)
  {
    if (shared)
    {
      // Writes what is still pending under the old name. The old object stays a child of the
      // application, so pointers already handed out remain valid.
      shared->sync();
    }
    shared = new QSettings(QCoreApplication::instance());
    madeFor = identity;
  }
  return shared;
}

// An invalid QVariant stands for a control that no longer exists.
QVariant ctkSettingsPanelPrivate::value(const RegisteredProperty& property) const
{
  return property.Object ? property.Object->property(property.Property.constData()) : QVariant();
}

bool ctkSettingsPanelPrivate::setValue(RegisteredProperty& property, const QVariant& newValue)
{
  if (!property.Object)
  {
    return false;
  }
  return property.Object->setProperty(property.Property.constData(), newValue);
}

// The string "5" and the number 5 both read as "5" and count as the same. Empty text is excluded
// because a string list with two entries, for instance, also reads as an empty string, and two
// different lists would look equal.
bool ctkSettingsPanelPrivate::same(const QVariant& a, const QVariant& b)
{
  if (a == b)
  {
    return true;
  }
  // Values read back from a settings file may be strings: compare as such.
  return a.toString() == b.toString() && a.canConvert<QString>() && b.canConvert<QString>() && !a.toString().isEmpty();
}

//-----------------------------------------------------------------------------
ctkSettingsPanel::ctkSettingsPanel(QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkSettingsPanelPrivate(*this))
{
}

// Defined here, where the private class is complete, as QScopedPointer needs its full type to
// delete it.
ctkSettingsPanel::~ctkSettingsPanel() = default;

QSettings* ctkSettingsPanel::settings() const
{
  Q_D(const ctkSettingsPanel);
  return d->Settings;
}

// The panel does not take ownership. The virtual reloadSettings() runs at once: keys the new store
// holds overwrite the controls, and keys it lacks are written with the controls' current values.
void ctkSettingsPanel::setSettings(QSettings* newSettings)
{
  Q_D(ctkSettingsPanel);
  d->Settings = newSettings;
  reloadSettings();
}

// The checks come before the first change, so a false result leaves panel, control and store as
// they were.
bool ctkSettingsPanel::registerProperty(const QString& key, QObject* object, const QString& property,
  const char* signal, const QString& label, SettingOptions options, QSettings* settings)
{
  Q_D(ctkSettingsPanel);
  if (key.isEmpty() || !object)
  {
    qWarning() << "ctkSettingsPanel::registerProperty: a key and an object are needed";
    return false;
  }
  const QByteArray propertyName = property.toLatin1();
  // indexOfProperty() does not know dynamic properties, so they are looked up separately.
  if (object->metaObject()->indexOfProperty(propertyName.constData()) < 0 &&
      !object->dynamicPropertyNames().contains(propertyName))
  {
    qWarning() << "ctkSettingsPanel::registerProperty:" << object << "has no property" << property << "for key" << key;
    return false;
  }
  int signalIndex = -1;
  if (signal && signal[0])
  {
    // SIGNAL() strings start with the method code '2'.
    const char* signature = (signal[0] >= '0' && signal[0] <= '9') ? signal + 1 : signal;
    // Normalizing makes the spelling match the meta-object's: "valueChanged( int )" becomes
    // "valueChanged(int)".
    signalIndex = object->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signature).constData());
    if (signalIndex < 0)
    {
      qWarning() << "ctkSettingsPanel::registerProperty:" << object << "has no signal" << signature << "for key" << key;
      return false;
    }
  }

  RegisteredProperty registered;
  registered.Object = object;
  registered.Property = propertyName;
  registered.SignalIndex = signalIndex;
  registered.Label = label;
  registered.Settings = settings;
  registered.Options = options;
  // Must be read before the stored value is loaded below; later it would give the stored value
  // instead of the default.
  registered.Default = d->value(registered);

  QSettings* store = d->settingsOf(registered);
  // The control may already be connected through another key or an earlier registration, and
  // loading must not be taken for a change.
  d->Updating = true;
  if (store->contains(key))
  {
    const QVariant stored = store->value(key);
    if (!d->setValue(registered, stored))
    {
      qWarning() << "ctkSettingsPanel::registerProperty: stored value" << stored << "of key" << key
                 << "does not fit property" << property << "; the default is kept";
    }
  }
  else
  {
    store->setValue(key, registered.Default);
  }
  d->Updating = false;
  // Read back from the control, which may have adjusted the stored value: 150 loaded into a
  // control that stops at 100 gives 100, and the key does not count as changed.
  registered.Previous = d->value(registered);

  if (d->Properties.contains(key))
  {
    qWarning() << "ctkSettingsPanel::registerProperty: key" << key << "registered again; the new binding wins";
  }
  else
  {
    d->Order << key;
  }
  // A repeated key keeps its place in Order. A former object stays connected, but its signals no
  // longer match this key.
  d->Properties[key] = registered;

  if (signalIndex >= 0)
  {
    const QMetaMethod signalMethod = object->metaObject()->method(signalIndex);
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("onPropertyChanged()"));
    // Two keys can share one object and signal. The slot handles all matching keys in one call, so
    // a second connection would report each change twice.
    connect(object, signalMethod, this, slot, Qt::UniqueConnection);
  }
  return true;
}

QStringList ctkSettingsPanel::registeredKeys() const
{
  Q_D(const ctkSettingsPanel);
  return d->Order;
}

// An unknown key gives an invalid QVariant: value() returns an empty binding and, unlike a
// non-const operator[], adds nothing to the map.
QVariant ctkSettingsPanel::defaultPropertyValue(const QString& key) const
{
  Q_D(const ctkSettingsPanel);
  return d->Properties.value(key).Default;
}

QVariant ctkSettingsPanel::previousPropertyValue(const QString& key) const
{
  Q_D(const ctkSettingsPanel);
  return d->Properties.value(key).Previous;
}

QVariant ctkSettingsPanel::propertyValue(const QString& key) const
{
  Q_D(const ctkSettingsPanel);
  if (!d->Properties.contains(key))
  {
    return QVariant();
  }
  return d->value(d->Properties[key]);
}

bool ctkSettingsPanel::setPropertyValue(const QString& key, const QVariant& newValue)
{
  Q_D(ctkSettingsPanel);
  if (!d->Properties.contains(key))
  {
    return false;
  }
  // The control's change signal stores the value.
  return d->setValue(d->Properties[key], newValue);
}

QStringList ctkSettingsPanel::changedSettings() const
{
  Q_D(const ctkSettingsPanel);
  QStringList changed;
  for (const QString& key : d->Order)
  {
    const RegisteredProperty& property = d->Properties[key];
    if (!ctkSettingsPanelPrivate::same(d->value(property), property.Previous))
    {
      changed << key;
    }
  }
  return changed;
}

QString ctkSettingsPanel::settingLabel(const QString& key) const
{
  Q_D(const ctkSettingsPanel);
  return d->Properties.value(key).Label;
}

ctkSettingsPanel::SettingOptions ctkSettingsPanel::settingOptions(const QString& key) const
{
  Q_D(const ctkSettingsPanel);
  return d->Properties.value(key).Options;
}

// Stores no value itself, as that is left to the change signals; sync() writes pending changes out
// now.
void ctkSettingsPanel::applySettings()
{
  Q_D(ctkSettingsPanel);
  for (const QString& key : d->Order)
  {
    RegisteredProperty& property = d->Properties[key];
    property.Previous = d->value(property);
    d->settingsOf(property)->sync();
  }
}

// Updating stays off here, so the change signals also put the old values back into the store;
// otherwise it would keep the dropped ones.
void ctkSettingsPanel::resetSettings()
{
  Q_D(ctkSettingsPanel);
  for (const QString& key : d->Order)
  {
    RegisteredProperty& property = d->Properties[key];
    d->setValue(property, property.Previous);
  }
}

// Previous is left alone, so resetSettings() can still undo the restore until the next apply or
// reload.
void ctkSettingsPanel::restoreDefaultSettings()
{
  Q_D(ctkSettingsPanel);
  for (const QString& key : d->Order)
  {
    RegisteredProperty& property = d->Properties[key];
    d->setValue(property, property.Default);
  }
}

// Emits no settingChanged(), as Updating keeps onPropertyChanged() out. Each value present
// afterwards becomes the previous one, so edits made before a reload can no longer be reset.
void ctkSettingsPanel::reloadSettings()
{
  Q_D(ctkSettingsPanel);
  d->Updating = true;
  for (const QString& key : d->Order)
  {
    RegisteredProperty& property = d->Properties[key];
    QSettings* store = d->settingsOf(property);
    if (store->contains(key))
    {
      d->setValue(property, store->value(key));
    }
    else
    {
      store->setValue(key, d->value(property));
    }
    property.Previous = d->value(property);
  }
  d->Updating = false;
}

// Finds its keys from the sender and the index of its signal, so it has to be called through a
// connection.
void ctkSettingsPanel::onPropertyChanged()
{
  Q_D(ctkSettingsPanel);
  if (d->Updating)
  {
    return;
  }
  QObject* object = sender();
  const int signalIndex = senderSignalIndex();
  for (const QString& key : d->Order)
  {
    RegisteredProperty& property = d->Properties[key];
    if (property.Object != object || property.SignalIndex != signalIndex)
    {
      continue;
    }
    const QVariant newValue = d->value(property);
    // A value the settings already hold is not set again: any setValue()
    // makes the file be rewritten at the next sync (and panels report their
    // properties' values when they are built, at every start).
    QSettings* settings = d->settingsOf(property);
    if (!settings->contains(key) || settings->value(key) != newValue)
    {
      settings->setValue(key, newValue);
    }
    // Sent even when the store already held the value.
    emit settingChanged(key, newValue);
  }
}
