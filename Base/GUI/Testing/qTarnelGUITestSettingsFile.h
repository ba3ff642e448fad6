#ifndef qTarnelGUITestSettingsFile_h
#define qTarnelGUITestSettingsFile_h

// The file of a settings object as it stands on disk, for tests that check
// that something writes its settings through the object (kept until the
// object syncs) rather than rewriting the file at once.

#include <QByteArray>
#include <QFile>
#include <QSettings>

#include <sys/stat.h>

class qTarnelGUITestSettingsFile
{
public:
  /// Syncs \a settings and keeps what its file holds then.
  explicit qTarnelGUITestSettingsFile(QSettings* settings)
    : Settings(settings)
  {
    settings->sync();
    this->Before = this->contents();
    this->Inode = this->inode();
  }
  /// Whether the file still holds what it held at construction.
  bool unchanged() const { return this->contents() == this->Before; }
  /// What the file holds once the settings object has synced.
  QByteArray synced() const
  {
    this->Settings->sync();
    return this->contents();
  }

  /// Whether the file is the one of construction once the settings object
  /// has synced: a rewrite puts a new file in place of the old one, even
  /// when it holds the same text.
  bool notRewritten() const
  {
    this->Settings->sync();
    return this->inode() == this->Inode;
  }

private:
  ino_t inode() const
  {
    struct stat status;
    return ::stat(QFile::encodeName(this->Settings->fileName()).constData(), &status) == 0 ? status.st_ino : 0;
  }
  QByteArray contents() const
  {
    QFile file(this->Settings->fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QSettings* Settings;
  QByteArray Before;
  ino_t Inode = 0;
};

#endif
