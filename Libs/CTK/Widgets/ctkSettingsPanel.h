#ifndef ctkSettingsPanel_h
#define ctkSettingsPanel_h

#include "ctkWidgetsExport.h"

#include <QMetaType>
#include <QVariant>
#include <QWidget>
#include <QScopedPointer>

class QSettings;
class ctkSettingsPanelPrivate;

/// \brief A page of settings: each setting is a property of a control,
/// bound to a settings key.
///
/// registerProperty(): the property's value at registration is the key's
/// default; a value already stored under the key is loaded into the
/// property then, and a key not stored yet is written with the default (so
/// that readers of the settings file see the same value as the panel).
/// Each change signal of the control stores the new value at once.
/// applySettings() makes the current values the ones resetSettings() goes
/// back to.
class CTKWIDGETS_EXPORT ctkSettingsPanel : public QWidget
{
  Q_OBJECT

public:
  enum SettingOption
  {
    OptionNone = 0x0000,
    OptionRequireRestart = 0x0001,
    OptionAll_Mask = ~0,
  };
  Q_DECLARE_FLAGS(SettingOptions, SettingOption)
  Q_FLAG(SettingOptions)

  explicit ctkSettingsPanel(QWidget* parent = nullptr);
  ~ctkSettingsPanel() override;

  /// The settings of the keys registered without their own; null means the
  /// application's user settings (QSettings()).
  QSettings* settings() const;
  void setSettings(QSettings* settings);

  /// Binds key to object's property. signal is a SIGNAL() string of object
  /// emitted when the property changes. Returns false (with a warning) when
  /// the object, the property or the signal does not exist.
  bool registerProperty(const QString& key, QObject* object, const QString& property, const char* signal,
    const QString& settingLabel = QString(), SettingOptions options = OptionNone, QSettings* settings = nullptr);

  QStringList registeredKeys() const;
  QVariant defaultPropertyValue(const QString& key) const;
  QVariant previousPropertyValue(const QString& key) const;
  QVariant propertyValue(const QString& key) const;
  bool setPropertyValue(const QString& key, const QVariant& value);
  /// Keys whose value differs from the last applied one.
  QStringList changedSettings() const;
  QString settingLabel(const QString& key) const;
  SettingOptions settingOptions(const QString& key) const;

public Q_SLOTS:
  /// The current values become the ones to reset to.
  virtual void applySettings();
  /// Back to the last applied values.
  virtual void resetSettings();
  /// Back to the values at registration.
  virtual void restoreDefaultSettings();
  /// Loads the stored values into the controls.
  virtual void reloadSettings();

Q_SIGNALS:
  void settingChanged(const QString& key, const QVariant& value);

protected Q_SLOTS:
  void onPropertyChanged();

protected:
  QScopedPointer<ctkSettingsPanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkSettingsPanel)
  Q_DISABLE_COPY(ctkSettingsPanel)
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ctkSettingsPanel::SettingOptions)

#endif
