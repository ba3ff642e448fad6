#ifndef ctkSettings_h
#define ctkSettings_h

#include "ctkWidgetsExport.h"

#include <QSettings>

class QDialog;
class QMainWindow;

/// \brief Application settings that can also keep the geometry and state
/// of windows under a key.
class CTKWIDGETS_EXPORT ctkSettings : public QSettings
{
  Q_OBJECT

public:
  ctkSettings(const QString& organization, const QString& application, QObject* parent = nullptr);
  ctkSettings(QSettings::Scope scope, const QString& organization, const QString& application = QString(),
    QObject* parent = nullptr);
  ctkSettings(QSettings::Format format, QSettings::Scope scope, const QString& organization,
    const QString& application = QString(), QObject* parent = nullptr);
  ctkSettings(const QString& fileName, QSettings::Format format, QObject* parent = nullptr);
  /// The application's settings (organization and application names).
  explicit ctkSettings(QObject* parent = nullptr);
  ~ctkSettings() override;

  /// Stores position, size, full-screen/maximized state and the tool bar
  /// and dock layout under key.
  void saveState(const QMainWindow& window, const QString& key);
  /// Stores position and size under key.
  void saveState(const QDialog& dialog, const QString& key);
  /// Restores what saveState stored; nothing changes when nothing is stored.
  void restoreState(const QString& key, QMainWindow& window);
  void restoreState(const QString& key, QDialog& dialog);
};

#endif
