/*
 * Writes window geometry and layout as separate values below a caller's key and reads them back by
 * the same names. Saving and restoring must use the same key and the same open settings group,
 * since the names are relative to that group.
 */
#include "ctkSettings.h"

#include <QDialog>
#include <QMainWindow>

ctkSettings::ctkSettings(const QString& organization, const QString& application, QObject* parent)
  : QSettings(organization, application, parent)
{
}

ctkSettings::ctkSettings(QSettings::Scope scope, const QString& organization, const QString& application,
  QObject* parent)
  : QSettings(scope, organization, application, parent)
{
}

ctkSettings::ctkSettings(QSettings::Format format, QSettings::Scope scope, const QString& organization,
  const QString& application, QObject* parent)
  : QSettings(format, scope, organization, application, parent)
{
}

ctkSettings::ctkSettings(const QString& fileName, QSettings::Format format, QObject* parent)
  : QSettings(fileName, format, parent)
{
}

ctkSettings::ctkSettings(QObject* parent)
  : QSettings(parent)
{
}

ctkSettings::~ctkSettings() = default;

void ctkSettings::saveState(const QMainWindow& window, const QString& key)
{
  // The key "Main" gives "Main/Geometry"; an empty key gives plain "Geometry", without a leading
  // slash.
  const QString prefix = key.isEmpty() ? key : key + QLatin1Char('/');
  setValue(prefix + QStringLiteral("Geometry"), window.saveGeometry());
  setValue(prefix + QStringLiteral("State"), window.saveState());
  setValue(prefix + QStringLiteral("Maximized"), window.isMaximized());
  setValue(prefix + QStringLiteral("FullScreen"), window.isFullScreen());
}

void ctkSettings::saveState(const QDialog& dialog, const QString& key)
{
  const QString prefix = key.isEmpty() ? key : key + QLatin1Char('/');
  setValue(prefix + QStringLiteral("Geometry"), dialog.saveGeometry());
}

// Geometry comes before the tool bar and dock state, so the layout is applied to a window that
// already has its stored size.
void ctkSettings::restoreState(const QString& key, QMainWindow& window)
{
  const QString prefix = key.isEmpty() ? key : key + QLatin1Char('/');
  if (contains(prefix + QStringLiteral("Geometry")))
  {
    window.restoreGeometry(value(prefix + QStringLiteral("Geometry")).toByteArray());
  }
  if (contains(prefix + QStringLiteral("State")))
  {
    window.restoreState(value(prefix + QStringLiteral("State")).toByteArray());
  }
  // Full screen is tested first and wins when both flags were stored. A missing value reads as
  // false and leaves the window's state alone.
  if (value(prefix + QStringLiteral("FullScreen"), false).toBool())
  {
    // This also makes a hidden window visible, whereas the maximized branch only sets a state
    // flag.
    window.showFullScreen();
  }
  else if (value(prefix + QStringLiteral("Maximized"), false).toBool())
  {
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
  }
}

void ctkSettings::restoreState(const QString& key, QDialog& dialog)
{
  const QString prefix = key.isEmpty() ? key : key + QLatin1Char('/');
  if (contains(prefix + QStringLiteral("Geometry")))
  {
    dialog.restoreGeometry(value(prefix + QStringLiteral("Geometry")).toByteArray());
  }
}
