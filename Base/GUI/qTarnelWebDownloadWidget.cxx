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
    const QString fileName = QFileDialog::getSaveFileName(this, tr("Save File"), proposed);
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
    progress->setRange(0, static_cast<int>(total));
    progress->setValue(static_cast<int>(received));
  });
  connect(cancel, &QPushButton::clicked, this, [this, download]() {
    qDebug() << "Download canceled";
    download->cancel();
    this->hide();
  });
  const bool loadIt = chosen == load;
  connect(download, &QWebEngineDownloadItem::finished, this, [this, download, target, loadIt]() {
    this->hide();
    if (download->state() != QWebEngineDownloadItem::DownloadCompleted)
    {
      return;
    }
    if (loadIt)
    {
      qTarnelDataDialog* dataDialog = new qTarnelDataDialog(this->parentWidget());
      dataDialog->addFile(QFileInfo(target).absoluteFilePath());
      dataDialog->exec(qTarnelIO::IOProperties());
    }
    else
    {
      QMessageBox box(QMessageBox::Information, tr("Web download"), tr("Download complete"), QMessageBox::Ok, this);
      qTarnelApplication::runModal(&box);
    }
  });
}
