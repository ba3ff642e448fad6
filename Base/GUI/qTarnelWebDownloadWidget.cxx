#include "qTarnelWebDownloadWidget.h"

#include "qTarnelApplication.h"
#include "qTarnelDataDialog.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineDownloadItem>

#include <algorithm>
#include <limits>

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
      tr("%1 cannot be saved: the folder %2 cannot be made.").arg(download->downloadFileName(), download->downloadDirectory()),
      QMessageBox::Ok, this);
    qTarnelApplication::runModal(&box);
    return;
  }
  qDebug() << "Saving to " << target;
  download->accept();
  this->show();

  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(tr("Downloading %1").arg(download->downloadFileName()), this));
  QProgressBar* progress = new QProgressBar(this);
  progress->setObjectName("WebDownloadProgress");
  layout->addWidget(progress);
  QWidget* row = new QWidget(this);
  QHBoxLayout* rowLayout = new QHBoxLayout(row);
  QPushButton* cancel = new QPushButton(tr("Cancel"), row);
  rowLayout->addWidget(cancel);
  layout->addWidget(row);

  connect(download, &QWebEngineDownloadItem::downloadProgress, progress, [progress](qint64 received, qint64 total) {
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
  connect(cancel, &QPushButton::clicked, this, [this, download]() {
    qDebug() << "Download canceled";
    download->cancel();
    this->hide();
  });
  const bool loadIt = chosen == load;
  connect(download, &QWebEngineDownloadItem::finished, this, [this, download, loadIt]() {
    this->hide();
    if (download->state() == QWebEngineDownloadItem::DownloadInterrupted)
    {
      // Said, not dropped silently: the file is not there to load.
      QMessageBox box(QMessageBox::Warning, tr("Web download"),
        tr("Download of %1 failed: %2").arg(download->downloadFileName(), download->interruptReasonString()),
        QMessageBox::Ok, this);
      qTarnelApplication::runModal(&box);
      return;
    }
    if (download->state() != QWebEngineDownloadItem::DownloadCompleted)
    {
      return;
    }
    // The folder and name as the download ended (the engine may have made
    // the name unique).
    const QString saved = QDir(download->downloadDirectory()).absoluteFilePath(download->downloadFileName());
    if (loadIt)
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
