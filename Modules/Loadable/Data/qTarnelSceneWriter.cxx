/*
 * Saves the scene in one of three forms chosen by the suffix of the file name. write() first
 * checks the parent folder, then hands the same properties to writeToKSDL(), writeToKSB() or, for
 * any other suffix, writeToDirectory(). The two file forms set the scene's URL and root directory
 * before saving, while the directory form goes through the application logic. The result is a
 * bool; the file forms explain a failure in the user messages, and the directory form shows a
 * message box when the target is not an empty directory.
 */
#include "qTarnelSceneWriter.h"

#include <tarnelFileReplacement.h>

#include <qKSDLUtils.h>
#include <qTarnelApplication.h>
#include <qTarnelCoreApplication.h>

#include <ctkMessageBox.h>

#include <vtkTarnelApplicationLogic.h>

#include <vtkCommand.h>
#include <vtkImageData.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>

namespace
{
vtkTarnelApplicationLogic* applicationLogic()
{
  // Null without an application object, so callers have to test the result before using it.
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? app->applicationLogic() : nullptr;
}

/// The image of "screenShot" taken as \a pixmap (a pixmap) or as an image;
/// null when there is none.
vtkSmartPointer<vtkImageData> screenshot(const qTarnelIO::IOProperties& properties, bool pixmap)
{
  if (!properties.contains("screenShot"))
  {
    return nullptr;
  }
  const QVariant value = properties.value("screenShot");
  const QImage image = pixmap ? value.value<QPixmap>().toImage() : value.value<QImage>();
  vtkSmartPointer<vtkImageData> imageData = vtkSmartPointer<vtkImageData>::New();
  // A failed conversion returns null, the same answer as for a missing "screenShot", so callers
  // cannot tell the two apart.
  if (!qKSDLUtils::qImageToVtkImageData(image, imageData))
  {
    return nullptr;
  }
  return imageData;
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelSceneWriter::qTarnelSceneWriter(QObject* parent)
  : Superclass(parent)
{
}

qTarnelSceneWriter::~qTarnelSceneWriter() = default;

QString qTarnelSceneWriter::description() const
{
  return tr("KSDL Scene");
}

qTarnelIO::IOFileType qTarnelSceneWriter::fileType() const
{
  return QString("SceneFile");
}

bool qTarnelSceneWriter::canWriteObject(vtkObject* object) const
{
  // IsA() also accepts classes derived from vtkKSDLScene; a null object gives false.
  return object && object->IsA("vtkKSDLScene");
}

QStringList qTarnelSceneWriter::extensions(vtkObject* object) const
{
  Q_UNUSED(object);
  // The "*" entry stands for names without a known suffix, which write() passes to
  // writeToDirectory().
  return QStringList() << tr("KSDL Scene") + " (.ksdl)" << tr("KSDL Scene Bundle") + " (.ksb)"
                       << tr("Tarnel Data Bundle") + " (*)";
}

namespace
{
/// ": " and the system's reason why \a path cannot be written now (a full
/// disk), empty when there is none to tell.
QString failureReason(const QString& path)
{
  // The path goes out in the encoding used for file names and the reason comes back in the local
  // 8-bit one. The leading ": " lets callers append the result without testing it.
  const std::string reason = tarnel::WriteFailureReason(QFile::encodeName(path).toStdString());
  return reason.empty() ? QString() : ": " + QString::fromLocal8Bit(reason.c_str());
}
} // namespace

bool qTarnelSceneWriter::write(const qTarnelIO::IOProperties& properties)
{
  // Emptied before the first early return, so a failed save does not leave the list of an earlier
  // one.
  this->setWrittenNodes(QStringList());
  const QFileInfo fileInfo(properties.value("fileName").toString());
  const QString folder = fileInfo.absolutePath();
  const QString fullPath = fileInfo.absoluteFilePath();
  // A missing folder is not writable either: "/data/new/s.ksdl" is refused here when "/data/new"
  // does not exist, before any of the write functions runs.
  if (!QFileInfo(folder).isWritable())
  {
    qWarning() << "Failed to save" << fullPath << ":" << folder << "is not writable";
    this->userMessages()->AddMessage(vtkCommand::ErrorEvent,
      tr("Failed to save scene as %1 (path %2 is not writeable)").arg(fullPath, folder).toStdString());
    return false;
  }
  // The text after the last dot: "scan.v2.ksb" gives "ksb". A name without a dot gives an empty
  // suffix and is saved as a directory.
  const QString suffix = fileInfo.suffix();
  if (suffix == "ksdl")
  {
    return this->writeToKSDL(properties);
  }
  if (suffix == "ksb")
  {
    return this->writeToKSB(properties);
  }
  return this->writeToDirectory(properties);
}

bool qTarnelSceneWriter::writeToKSDL(const qTarnelIO::IOProperties& properties)
{
  vtkKSDLScene* scene = this->ksdlScene();
  const QFileInfo fileInfo(properties.value("fileName").toString());
  const QString fullPath = fileInfo.absoluteFilePath();
  if (!scene)
  {
    this->userMessages()->AddMessage(vtkCommand::ErrorEvent,
      tr("Failed to save scene as %1").arg(fullPath).toStdString());
    return false;
  }
  // Commit() below gets null instead of a file name, so the URL has to be in place before it.
  scene->SetURL(fullPath.toUtf8().constData());
  scene->SetRootDirectory(fileInfo.absolutePath().toUtf8().constData());
  if (properties.contains("screenShot"))
  {
    vtkSmartPointer<vtkImageData> image = screenshot(properties, false);
    // Without an application logic the screenshot is skipped and the scene is still saved.
    if (vtkTarnelApplicationLogic* logic = applicationLogic())
    {
      logic->SaveSceneScreenshot(image);
    }
  }
  const bool success = scene->Commit(nullptr, nullptr) != 0;
  if (!success)
  {
    // The reason is asked for after the failure, since it describes what keeps the path from being
    // written at that moment.
    this->userMessages()->AddMessage(vtkCommand::ErrorEvent,
      (tr("Failed to save scene as %1").arg(fullPath) + failureReason(fullPath)).toStdString());
  }
  return success;
}

bool qTarnelSceneWriter::writeToKSB(const qTarnelIO::IOProperties& properties)
{
  vtkKSDLScene* scene = this->ksdlScene();
  const QFileInfo fileInfo(properties.value("fileName").toString());
  const QString folder = fileInfo.absolutePath();
  const QString fullPath = fileInfo.absoluteFilePath();
  if (!scene)
  {
    this->userMessages()->AddMessage(vtkCommand::ErrorEvent,
      tr("Failed to save scene as %1").arg(fullPath).toStdString());
    return false;
  }
  scene->SetURL(fullPath.toUtf8().constData());
  scene->SetRootDirectory(folder.toUtf8().constData());
  // Repeats the test of write(), so the function also refuses such a folder when it is called
  // directly.
  if (!QFileInfo(folder).isWritable())
  {
    qWarning() << "Failed to save" << fullPath << ":" << folder << "is not writable";
    this->userMessages()->AddMessage(vtkCommand::ErrorEvent,
      tr("Failed to save scene as %1 (path %2 is not writeable)").arg(fullPath, folder).toStdString());
    return false;
  }
  // The thumbnail is optional: it may be null and is passed on as it is.
  vtkSmartPointer<vtkImageData> thumbnail = screenshot(properties, true);
  const bool success = scene->WriteToKSB(fullPath.toUtf8().constData(), thumbnail, this->userMessages());
  if (success)
  {
    scene->SetStorableNodesModifiedSinceRead();
    qDebug() << "saved " << fullPath;
  }
  else
  {
    this->userMessages()->AddMessage(vtkCommand::ErrorEvent,
      (tr("Failed to save scene as %1").arg(fullPath) + failureReason(fullPath)).toStdString());
  }
  return success;
}

bool qTarnelSceneWriter::writeToDirectory(const qTarnelIO::IOProperties& properties)
{
  const QString directory = properties.value("fileName").toString();
  const QDir folder(directory);
  if (!folder.exists())
  {
    // Creates missing parent folders too. The result is not needed here, because a failure shows
    // up as a count of 0 below.
    QDir().mkpath(folder.absolutePath());
  }
  // entryList() without filters also lists "." and "..", so an empty directory counts 2 and one
  // with three files counts 5. A directory that does not exist counts 0.
  const int count = folder.exists() ? folder.entryList().count() : 0;
  if (count == 2)
  {
    vtkSmartPointer<vtkImageData> image = screenshot(properties, true);
    vtkTarnelApplicationLogic* logic = applicationLogic();
    // A null logic makes this false without a call, so it ends like a failed save.
    const bool success =
      logic && logic->SaveSceneToTarnelDataBundleDirectory(directory.toUtf8().constData(), image, nullptr);
    if (success)
    {
      qDebug() << "Saved scene to dir" << directory;
    }
    else
    {
      qDebug() << "Error saving scene to file!";
    }
    return success;
  }
  QString reason;
  // Below 2 not even "." and ".." were listed, which is the case when mkpath() could not create
  // the directory.
  if (count < 2)
  {
    reason = tr("fails to be created");
  }
  else if (count == 3)
  {
    reason = tr("contains 1 file or directory");
  }
  else
  {
    // The two dot entries are taken off again: a count of 5 is reported as 3.
    reason = tr("contains %1 files or directories").arg(count - 2);
  }
  qTarnelApplication* app = qTarnelApplication::application();
  ctkMessageBox* box = new ctkMessageBox(app ? app->mainWindow() : nullptr);
  box->setIcon(QMessageBox::Warning);
  box->setText(tr("Selected directory\n\"%1\"\n%2.\nPlease choose an empty directory.").arg(directory, reason));
  qTarnelApplication::runModal(box);
  // The main window, when there is one, is the parent and would otherwise keep the box until it is
  // destroyed itself. Deletion waits for the event loop, so events still pending for the box do no
  // harm.
  box->deleteLater();
  return false;
}
