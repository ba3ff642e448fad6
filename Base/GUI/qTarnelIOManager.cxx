#include "qTarnelIOManager.h"

#include "qTarnelApplication.h"

#include <ctkMessageBox.h>
#include <ctkVTKObjectEventsObserver.h>

#include <vtkCommand.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>

#include <QDebug>
#include <QMainWindow>
#include <QPointer>
#include <QProgressDialog>

class qTarnelIOManagerPrivate
{
public:
  /// Creates the progress dialog for \a fileCount files unless one exists;
  /// true when this call created it.
  bool startProgressDialog(qTarnelIOManager* q, int fileCount);
  void stopProgressDialog(qTarnelIOManager* q);

  QPointer<QProgressDialog> ProgressDialog;
  ctkVTKObjectEventsObserver* Observer = nullptr;
};

bool qTarnelIOManagerPrivate::startProgressDialog(qTarnelIOManager* q, int fileCount)
{
  if (this->ProgressDialog)
  {
    return false;
  }
  this->ProgressDialog = new QProgressDialog(qTarnelIOManager::tr("Loading file... "), qTarnelIOManager::tr("Cancel"),
    0, fileCount == 1 ? 100 : fileCount);
  this->ProgressDialog->setWindowTitle(qTarnelIOManager::tr("Loading ..."));
  this->ProgressDialog->setWindowModality(Qt::WindowModal);
  this->ProgressDialog->setMinimumDuration(1000);
  this->ProgressDialog->setValue(0);
  if (fileCount == 1)
  {
    this->ProgressDialog->setCancelButton(nullptr);
    qTarnelCoreApplication* app = qTarnelCoreApplication::application();
    if (app && app->ksdlScene())
    {
      this->Observer->addConnection(app->ksdlScene(), vtkKSDLScene::NodeAddedEvent, q, SLOT(updateProgressDialog()));
    }
  }
  return true;
}

void qTarnelIOManagerPrivate::stopProgressDialog(qTarnelIOManager* q)
{
  if (!this->ProgressDialog)
  {
    return;
  }
  this->ProgressDialog->setValue(this->ProgressDialog->maximum());
  this->Observer->removeConnection(nullptr, vtkKSDLScene::NodeAddedEvent, q, SLOT(updateProgressDialog()));
  delete this->ProgressDialog.data();
  this->ProgressDialog = nullptr;
}

//-----------------------------------------------------------------------------
qTarnelIOManager::qTarnelIOManager(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelIOManagerPrivate)
{
  Q_D(qTarnelIOManager);
  d->Observer = new ctkVTKObjectEventsObserver(this);
}

qTarnelIOManager::~qTarnelIOManager()
{
  Q_D(qTarnelIOManager);
  delete d->ProgressDialog.data();
}

bool qTarnelIOManager::loadNodes(const qTarnelIO::IOFileType& fileType, const qTarnelIO::IOProperties& parameters,
  vtkCollection* loadedNodes, vtkKSDLMessageCollection* userMessages)
{
  Q_D(qTarnelIOManager);
  qTarnelApplication* app = qTarnelApplication::application();
  if (app)
  {
    app->pauseRender();
  }
  const bool created = d->startProgressDialog(this, 1);
  d->ProgressDialog->setLabelText(tr("Loading file ") + parameters.value("fileName").toString() + " ...");
  if (created)
  {
    d->ProgressDialog->setValue(25);
  }
  const bool success = this->Superclass::loadNodes(fileType, parameters, loadedNodes, userMessages);
  if (created)
  {
    d->stopProgressDialog(this);
  }
  if (app)
  {
    app->resumeRender();
  }
  return success;
}

bool qTarnelIOManager::loadNodes(
  const QList<qTarnelIO::IOProperties>& files, vtkCollection* loadedNodes, vtkKSDLMessageCollection* userMessages)
{
  Q_D(qTarnelIOManager);
  qTarnelApplication* app = qTarnelApplication::application();
  if (app)
  {
    app->pauseRender();
  }
  const bool created = d->startProgressDialog(this, files.size());
  bool success = true;
  for (const qTarnelIO::IOProperties& properties : files)
  {
    const int before = userMessages ? userMessages->GetNumberOfMessages() : 0;
    const bool loaded = this->loadNodes(properties.value("fileType").toString(), properties, loadedNodes, userMessages);
    if (userMessages && userMessages->GetNumberOfMessages() > before)
    {
      userMessages->AddSeparator();
    }
    if (d->ProgressDialog)
    {
      d->ProgressDialog->setValue(qMin(d->ProgressDialog->value() + 1, d->ProgressDialog->maximum() - 1));
      if (d->ProgressDialog->wasCanceled())
      {
        success = false;
        break;
      }
    }
    success = success && loaded;
  }
  if (created)
  {
    d->stopProgressDialog(this);
  }
  if (app)
  {
    app->resumeRender();
  }
  return success;
}

void qTarnelIOManager::updateProgressDialog()
{
  Q_D(qTarnelIOManager);
  if (d->ProgressDialog)
  {
    d->ProgressDialog->setValue(qMin(d->ProgressDialog->value() + 1, d->ProgressDialog->maximum() - 1));
  }
}

void qTarnelIOManager::showLoadNodesResultDialog(bool success, vtkKSDLMessageCollection* userMessages)
{
  if (qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_TestingEnabled))
  {
    return;
  }
  const bool problems = userMessages
    && (userMessages->GetNumberOfMessagesOfType(vtkCommand::WarningEvent) > 0
      || userMessages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);
  if (success && !problems)
  {
    return;
  }
  qTarnelApplication* app = qTarnelApplication::application();
  ctkMessageBox* box = new ctkMessageBox(app ? app->mainWindow() : nullptr);
  QString text;
  if (success)
  {
    box->setWindowTitle(tr("Adding data succeeded"));
    box->setIcon(QMessageBox::Information);
    text = tr("The selected files were loaded successfully but errors or warnings were reported.");
  }
  else
  {
    box->setWindowTitle(tr("Adding data failed"));
    box->setIcon(QMessageBox::Critical);
    text = tr("Error occurred while loading the selected files.");
  }
  text += "\n";
  if (userMessages)
  {
    text += tr("Click 'Show details' button and check the application log for more information.");
    const QString details = QString::fromStdString(userMessages->GetAllMessagesAsString());
    box->setDetailedText(details);
    qWarning() << "static void qTarnelIOManager::showLoadNodesResultDialog(bool, vtkKSDLMessageCollection *)"
               << "Errors occurred while loading nodes:" << details;
  }
  else
  {
    text += tr("Check the application log for more information.");
  }
  box->setText(text);
  qTarnelApplication::runModal(box);
  box->deleteLater();
}
