// PNG icons for Qt's icon factory, read when first needed. An icon made from
// a file (QIcon(":/Icons/Name.png")) is read and decoded at once by Qt's own
// engine; the program makes several hundred at start for tool bars, menus,
// panels and settings pages most of which are not shown then. This engine
// keeps the file names and reads them, through Qt's own engine, when the icon
// is first drawn, measured, asked for its sizes or tested for being empty.
#include "qTarnelForwardingIconEngine.h"

#include <QDataStream>
#include <QFileInfo>
#include <QIcon>
#include <QIconEngine>
#include <QIconEnginePlugin>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPixmap>

namespace
{
class qTarnelDeferredIconEngine : public qTarnelForwardingIconEngine
{
public:
  void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
  {
    if (fileName.isEmpty())
    {
      return;
    }
    const File file{ fileName, size, mode, state };
    if (this->isMade())
    {
      addNow(this->madeIcon(), file);
    }
    else
    {
      this->Files.append(file);
      this->FilesThere = -1;
    }
  }
  QString key() const override { return QStringLiteral("png"); }
  QIconEngine* clone() const override
  {
    qTarnelDeferredIconEngine* copy = new qTarnelDeferredIconEngine;
    this->copyTo(copy);
    copy->Files = this->Files;
    copy->FilesThere = this->FilesThere;
    return copy;
  }
  // Written as the icon Qt's own engine makes of the files, read back here.
  bool write(QDataStream& out) const override
  {
    out << this->icon();
    return out.status() == QDataStream::Ok;
  }
  bool read(QDataStream& in) override
  {
    QIcon icon;
    in >> icon;
    this->Files.clear();
    this->setIcon(icon);
    return in.status() == QDataStream::Ok;
  }

protected:
  QIcon makeIcon() const override
  {
    QIcon icon;
    for (const File& file : this->Files)
    {
      addNow(icon, file);
    }
    this->Files.clear();
    return icon;
  }
  // Asked whenever a file is added to an icon (QIcon::detach) and each time
  // a button measures or draws itself: an icon not read yet is empty when
  // none of its files is there (a file there that is no image makes an
  // empty icon once read).
  bool isEmpty() const override
  {
    if (this->isMade())
    {
      return this->icon().isNull();
    }
    if (this->FilesThere < 0)
    {
      this->FilesThere = 0;
      for (const File& file : this->Files)
      {
        if (QFileInfo::exists(file.Name))
        {
          this->FilesThere = 1;
          break;
        }
      }
    }
    return this->FilesThere != 1;
  }

private:
  struct File
  {
    QString Name;
    QSize Size;
    QIcon::Mode Mode;
    QIcon::State State;
  };

  /// Adds the images of \a file as Qt's own engine does: every image of the
  /// file, or the one of the asked size.
  static void addNow(QIcon& icon, const File& file)
  {
    QImageReader reader(file.Name);
    if (reader.format().isEmpty())
    {
      return;
    }
    QImage image;
    if (!file.Size.isValid())
    {
      while (reader.read(&image))
      {
        icon.addPixmap(QPixmap::fromImage(image), file.Mode, file.State);
      }
      return;
    }
    while (reader.read(&image))
    {
      if (image.size() == file.Size)
      {
        icon.addPixmap(QPixmap::fromImage(image), file.Mode, file.State);
        return;
      }
    }
  }

  mutable QList<File> Files;
  /// Whether one of the files is there (-1: not looked yet).
  mutable int FilesThere = -1;
};
} // namespace

class qTarnelIconEnginePlugin : public QIconEnginePlugin
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QIconEngineFactoryInterface" FILE "qTarnelIconEnginePlugin.json")

public:
  /// An empty engine: QIcon adds the file it was made for (with its size,
  /// mode and state) once it sees the engine empty.
  QIconEngine* create(const QString& fileName = QString()) override
  {
    Q_UNUSED(fileName);
    return new qTarnelDeferredIconEngine;
  }
};

#include "qTarnelIconEnginePlugin.moc"
