#ifndef qTarnelGUITestSettingsFile_h
#define qTarnelGUITestSettingsFile_h

// The file of a settings object as it stands on disk, for tests that check
// that something writes its settings through the object (kept until the
// object syncs) rather than rewriting the file at once.

#include <QByteArray>
#include <QFile>
#include <QSettings>

class qTarnelGUITestSettingsFile
{
public:
  /// Syncs \a settings and keeps what its file holds then.
  explicit qTarnelGUITestSettingsFile(QSettings* settings)
    : Settings(settings)
  {
    settings->sync();
    this->Before = this->contents();
  }
  /// Whether the file still holds what it held at construction.
  bool unchanged() const { return this->contents() == this->Before; }
  /// What the file holds once the settings object has synced.
  QByteArray synced() const
  {
    this->Settings->sync();
    return this->contents();
  }

private:
  QByteArray contents() const
  {
    QFile file(this->Settings->fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QSettings* Settings;
  QByteArray Before;
};

#endif
