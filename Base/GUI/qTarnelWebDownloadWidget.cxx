#include "qTarnelWebDownloadWidget.h"

#include "qTarnelApplication.h"
#include "qTarnelDataDialog.h"

#include <QDebug>
#include <QHash>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineDownloadItem>

#include <algorithm>
#include <limits>

namespace
{
/// A download this application accepted, by address.
struct Transfer
{
  QPointer<qTarnelWebDownloadWidget> Widget;
  QPointer<QWebEngineDownloadItem> Item;
};

/// The accepted downloads still running. The web engine starts a transfer
/// whose connection broke once more by itself, and hands it out as a new
/// download of the same address: that one continues the first.
QHash<QUrl, Transfer>& runningTransfers()
{
  static QHash<QUrl, Transfer> transfers;
  return transfers;
}

/// Why \a download was interrupted. The engine also stops for reasons its
/// interface does not list, and gives those the text of another ("canceled
/// by the user" for a file cut short): these are said here.
QString interruptionText(QWebEngineDownloadItem* download)
{
  const int reason = download->interruptReason();
  switch (reason)
  {
    case QWebEngineDownloadItem::NoReason:
    case QWebEngineDownloadItem::FileFailed:
    case QWebEngineDownloadItem::FileAccessDenied:
    case QWebEngineDownloadItem::FileNoSpace:
    case QWebEngineDownloadItem::FileNameTooLong:
    case QWebEngineDownloadItem::FileTooLarge:
    case QWebEngineDownloadItem::FileVirusInfected:
    case QWebEngineDownloadItem::FileTransientError:
    case QWebEngineDownloadItem::FileBlocked:
    case QWebEngineDownloadItem::FileSecurityCheckFailed:
    case QWebEngineDownloadItem::FileTooShort:
    case QWebEngineDownloadItem::FileHashMismatch:
    case QWebEngineDownloadItem::NetworkFailed:
    case QWebEngineDownloadItem::NetworkTimeout:
    case QWebEngineDownloadItem::NetworkDisconnected:
    case QWebEngineDownloadItem::NetworkServerDown:
    case QWebEngineDownloadItem::NetworkInvalidRequest:
    case QWebEngineDownloadItem::ServerFailed:
    case QWebEngineDownloadItem::ServerBadContent:
    case QWebEngineDownloadItem::ServerUnauthorized:
    case QWebEngineDownloadItem::ServerCertProblem:
    case QWebEngineDownloadItem::ServerForbidden:
    case QWebEngineDownloadItem::ServerUnreachable:
    case QWebEngineDownloadItem::UserCanceled: return download->interruptReasonString();
    case 38: return qTarnelWebDownloadWidget::tr("the connection closed before the whole file arrived");
    default: return qTarnelWebDownloadWidget::tr("the transfer stopped (reason %1)").arg(reason);
  }
}
} // namespace

qTarnelWebDownloadWidget::qTarnelWebDownloadWidget(QWidget* parent)
  : QDialog(parent)
{
}

qTarnelWebDownloadWidget::~qTarnelWebDownloadWidget() = default;

void qTarnelWebDownloadWidget::handleDownload(QWebEngineDownloadItem* download)
{
  if (!download)
  {
    return;
  }
  const auto running = runningTransfers().constFind(download->url());
  if (running != runningTransfers().cend() && running->Widget && running->Widget != this && running->Item &&
      running->Item != download && running->Item->state() == QWebEngineDownloadItem::DownloadInProgress)
  {
    // Not asked again: the same file, in the window that shows its progress.
    download->setDownloadDirectory(running->Item->downloadDirectory());
    download->setDownloadFileName(running->Item->downloadFileName());
    download->accept();
    QWebEngineDownloadItem* stale = running->Item;
    running->Widget->follow(download);
    // The engine no longer keeps the earlier object of the download up to
    // date, yet leaves it among its profile's children, and deleting it with
    // the profile at the end of the run crashes: it is let go (it is small,
    // and there are a few restarts at most).
    stale->setParent(nullptr);
    this->hide();
    this->deleteLater();
    return;
  }
  QMessageBox* question = new QMessageBox(this);
  question->setObjectName("WebDownloadQuestion");
  question->setWindowTitle(tr("Web download"));
  question->setText(tr("Load data into Tarnel or download to separate location."));
  QPushButton* load = question->addButton(tr("Load..."), QMessageBox::AcceptRole);
  load->setToolTip(tr("Download the data and open in Tarnel"));
  question->setDefaultButton(load);
  QPushButton* save = question->addButton(tr("Save..."), QMessageBox::AcceptRole);
  save->setToolTip(tr("Save to an arbitrary location"));
  question->addButton(tr("Cancel"), QMessageBox::AcceptRole);
  this->hide();
  qTarnelApplication::runModal(question);
  QAbstractButton* chosen = question->clickedButton();
  qTarnelApplication* app = qTarnelApplication::application();
  if (chosen == load)
  {
    qDebug() << "Load...";
    // Only the file name the server suggests, never its folders.
    const QString name = QFileInfo(download->downloadFileName()).fileName();
    download->setDownloadFileName(name.isEmpty() ? QString("download") : name);
    download->setDownloadDirectory(QDir(app ? app->temporaryPath() : QDir::tempPath()).absolutePath());
  }
  else if (chosen == save)
  {
    qDebug() << "Save...";
    const QString proposed = QDir(download->downloadDirectory()).absoluteFilePath(download->downloadFileName());
    QFileDialog picker(this, tr("Save File"), proposed);
    picker.setAcceptMode(QFileDialog::AcceptSave);
    picker.setFileMode(QFileDialog::AnyFile);
    const QString fileName =
      qTarnelApplication::runModal(&picker) == QDialog::Accepted ? picker.selectedFiles().value(0) : QString();
    if (fileName.isEmpty())
    {
      download->cancel();
      return;
    }
    const QFileInfo info(fileName);
    download->setDownloadFileName(info.fileName());
    download->setDownloadDirectory(info.absolutePath());
    this->show();
  }
  else
  {
    qDebug() << "Cancel download...";
    download->cancel();
    return;
  }
  const QString target = QDir(download->downloadDirectory()).absoluteFilePath(download->downloadFileName());
  if (!QDir().mkpath(download->downloadDirectory()))
  {
    // The engine would cancel it with no word to the user.
    download->cancel();
    this->hide();
    QMessageBox box(QMessageBox::Warning, tr("Web download"),
      tr("%1 cannot be saved: the folder %2 cannot be made.")
        .arg(download->downloadFileName(), download->downloadDirectory()),
      QMessageBox::Ok, this);
    qTarnelApplication::runModal(&box);
    return;
  }
  qDebug() << "Saving to " << target;
  download->accept();
  this->LoadIt = chosen == load;
  this->show();

  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Downloading %1").arg(download->downloadFileName()), this));
  QProgressBar* progress = new QProgressBar(this);
  progress->setObjectName("WebDownloadProgress");
  layout->addWidget(progress);
  QWidget* row = new QWidget(this);
  QHBoxLayout* rowLayout = new QHBoxLayout(row);
  QPushButton* cancel = new QPushButton(tr("Cancel"), row);
  cancel->setObjectName("WebDownloadCancel");
  rowLayout->addWidget(cancel);
  layout->addWidget(row);
  connect(cancel, &QPushButton::clicked, this, [this]() {
    qDebug() << "Download canceled";
    if (this->Current)
    {
      this->Current->cancel();
    }
    this->hide();
  });
  this->follow(download);
}

void qTarnelWebDownloadWidget::follow(QWebEngineDownloadItem* download)
{
  if (this->Current)
  {
    this->Current->disconnect(this);
  }
  this->Current = download;
  runningTransfers()[download->url()] = Transfer{ this, download };
  QProgressBar* progress = this->findChild<QProgressBar*>("WebDownloadProgress");
  connect(download, &QWebEngineDownloadItem::downloadProgress, this, [progress](qint64 received, qint64 total) {
    if (!progress)
    {
      return;
    }
    if (total <= 0)
    {
      // Size not known: a busy bar.
      progress->setRange(0, 0);
      return;
    }
    // Files above 2 GiB are counted in KiB (or larger units) to fit the bar.
    int shift = 0;
    while ((total >> shift) > std::numeric_limits<int>::max())
    {
      shift += 10;
    }
    progress->setRange(0, static_cast<int>(total >> shift));
    progress->setValue(static_cast<int>(std::min(received, total) >> shift));
  });
  const auto ended = [this, download]() {
    download->disconnect(this);
    const auto running = runningTransfers().find(download->url());
    if (running != runningTransfers().end() && running->Item == download)
    {
      runningTransfers().erase(running);
    }
    this->hide();
  };
  const auto failed = [this, download](const QString& reason) {
    // Said, not dropped silently: the file is not there to load.
    QMessageBox box(QMessageBox::Warning, tr("Web download"),
      tr("Download of %1 failed: %2").arg(download->downloadFileName(), reason), QMessageBox::Ok, this);
    qTarnelApplication::runModal(&box);
  };
  // An interrupted download the engine could resume does not finish: it
  // waits. Nothing here resumes it, so it ends with its reason, and the
  // engine removes what arrived of it.
  // The reason is set after the state: read once the engine is done.
  connect(download, &QWebEngineDownloadItem::stateChanged, this,
    [this, download, ended, failed](QWebEngineDownloadItem::DownloadState state) {
      if (state != QWebEngineDownloadItem::DownloadInterrupted)
      {
        return;
      }
      QTimer::singleShot(0, this, [download, ended, failed]() {
        if (download->state() != QWebEngineDownloadItem::DownloadInterrupted)
        {
          return;
        }
        const QString reason = interruptionText(download);
        ended();
        download->cancel();
        failed(reason);
      });
    });
  connect(download, &QWebEngineDownloadItem::finished, this, [this, download, ended, failed]() {
    ended();
    const QString saved = QDir(download->downloadDirectory()).absoluteFilePath(download->downloadFileName());
    if (download->state() == QWebEngineDownloadItem::DownloadInterrupted)
    {
      failed(interruptionText(download));
      return;
    }
    if (download->state() != QWebEngineDownloadItem::DownloadCompleted)
    {
      return;
    }
    // The folder and name as the download ended (the engine may have made
    // the name unique).
    if (this->LoadIt)
    {
      qTarnelDataDialog* dataDialog = new qTarnelDataDialog(this->parentWidget());
      dataDialog->addFile(QFileInfo(saved).absoluteFilePath());
      dataDialog->exec(qTarnelIO::IOProperties());
    }
    else
    {
      QMessageBox box(QMessageBox::Information, tr("Web download"), tr("Download complete"), QMessageBox::Ok, this);
      qTarnelApplication::runModal(&box);
    }
  });
}
