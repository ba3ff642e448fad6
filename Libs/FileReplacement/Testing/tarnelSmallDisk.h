#ifndef tarnelSmallDisk_h
#define tarnelSmallDisk_h

// For the tests of writes onto a full disk: a small file system mounted on a
// folder for the life of the object (a tmpfs; mounting needs root), which a
// filler file leaves only a given room on.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tarnel
{
class SmallDisk
{
public:
  /// Mounts a file system of \a size bytes on \a folder, made when missing.
  explicit SmallDisk(const QString& folder, qint64 size = 64 * 1024)
    : Folder(folder)
  {
    QDir().mkpath(folder);
    this->IsMounted =
      QProcess::execute("mount", { "-t", "tmpfs", "-o", QString("size=%1").arg(size), "tmpfs", folder }) == 0;
  }
  ~SmallDisk()
  {
    if (this->IsMounted)
    {
      QProcess::execute("umount", { this->Folder });
    }
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  /// Whether the file system could be mounted (not without root).
  bool Mounted() const { return this->IsMounted; }

  /// Fills the disk with the file "filler", then gives back \a room bytes of
  /// it; false when the filler could not be made.
  bool Fill(qint64 room = 0) const
  {
    QFile filler(this->Folder + "/filler");
    if (!filler.open(QIODevice::WriteOnly))
    {
      return false;
    }
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush())
    {
    }
    filler.close();
    return room <= 0 || filler.resize(qMax<qint64>(0, filler.size() - room));
  }

private:
  QString Folder;
  bool IsMounted = false;
};
} // namespace tarnel

#endif
