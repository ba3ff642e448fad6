/*
 * Writes a setting only when its key is missing or holds a value that compares unequal.
 */
#include "qTarnelSettingsUtils.h"

#include <QSettings>
#include <QString>
#include <QVariant>

bool qTarnelSettingsUtils::setValueIfChanged(QSettings& settings, const QString& key, const QVariant& value)
{
  if (settings.contains(key) && settings.value(key) == value)
  {
    return false;
  }
  settings.setValue(key, value);
  return true;
}
