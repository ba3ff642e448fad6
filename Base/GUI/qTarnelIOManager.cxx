#include "qTarnelIOManager.h"

#include "qTarnelApplication.h"
#include "qTarnelLayoutManager.h"
#include "qTarnelStandardFileDialog.h"

#include <qTarnelAbstractCoreModule.h>
#include <qTarnelModuleManager.h>

#include <ctkMessageBox.h>
#include <ctkScreenshotDialog.h>
#include <ctkVTKObjectEventsObserver.h>

#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>

#include <QDebug>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputDialog>
#include <QMainWindow>
#include <QPointer>
#include <QProgressDialog>
#include <QSettings>
#include <QSharedPointer>
#include <QTimer>

class qTarnelIOManagerPrivate
{
public:
  /// Creates the progress dialog for \a fileCount files unless one exists;
  /// true when this call created it.
  bool startProgressDialog(qTarnelIOManager* q, int fileCount);
  void stopProgressDialog(qTarnelIOManager* q);
  /// The list of registered dialogs of \a action (the write list for any
  /// action but Read).
  QList<qTarnelFileDialog*>& dialogs(qTarnelFileDialog::IOAction action)
  {
    return action == qTarnelFileDialog::Read ? this->ReadDialogs : this->WriteDialogs;
  }
  qTarnelFileDialog* findDialog(const qTarnelIO::IOFileType& fileType, qTarnelFileDialog::IOAction action) const;

  QStringList History;
  QList<QUrl> Favorites;
  QList<qTarnelFileDialog*> ReadDialogs;
  QList<qTarnelFileDialog*> WriteDialogs;
  QSharedPointer<ctkScreenshotDialog> ScreenshotDialog;
  QPointer<QProgressDialog> ProgressDialog;
  QPointer<qTarnelFileDialog> DroppedDataDialog;
  ctkVTKObjectEventsObserver* Observer = nullptr;
};

namespace
{
QSettings* settings()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? app->userSettings() : nullptr;
}

QWidget* mainWindow()
{
  qTarnelApplication* app = qTarnelApplication::application();
  return app ? app->mainWindow() : nullptr;
}
} // namespace

//-----------------------------------------------------------------------------
bool qTarnelIOManagerPrivate::startProgressDialog(qTarnelIOManager* q, int fileCount)
{
  if (this->ProgressDialog)
  {
    return false;
  }
  this->ProgressDialog = new QProgressDialog(qTarnelIOManager::tr("Loading file... "), qTarnelIOManager::tr("Cancel"),
    0, fileCount == 1 ? 100 : fileCount);
  this->ProgressDialog->setWindowTitle(qTarnelIOManager::tr("Loading ..."));
  if (fileCount == 1)
  {
    this->ProgressDialog->setCancelButton(nullptr);
  }
  this->ProgressDialog->setWindowModality(Qt::WindowModal);
  this->ProgressDialog->setMinimumDuration(1000);
  this->ProgressDialog->setValue(0);
  if (fileCount == 1)
  {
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

qTarnelFileDialog* qTarnelIOManagerPrivate::findDialog(const qTarnelIO::IOFileType& fileType,
  qTarnelFileDialog::IOAction action) const
{
  const QList<qTarnelFileDialog*>& list = action == qTarnelFileDialog::Read ? this->ReadDialogs : this->WriteDialogs;
  for (qTarnelFileDialog* dialog : list)
  {
    if (dialog->fileType() == fileType)
    {
      return dialog;
    }
  }
  return nullptr;
}

//-----------------------------------------------------------------------------
qTarnelIOManager::qTarnelIOManager(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelIOManagerPrivate)
{
  Q_D(qTarnelIOManager);
  d->Observer = new ctkVTKObjectEventsObserver(this);
  // The manager and its dialogs reach scripts as wrapped objects.
  qRegisterMetaType<qTarnelIOManager*>("qTarnelIOManager*");
  qRegisterMetaType<qTarnelFileDialog*>("qTarnelFileDialog*");
  qRegisterMetaType<qTarnelFileDialog::IOAction>("qTarnelFileDialog::IOAction");

  const QStringList stored = settings() ? settings()->value("ioManager/favoritesPaths").toStringList() : QStringList();
  if (stored.isEmpty())
  {
    d->Favorites << QUrl::fromLocalFile(QDir::homePath());
  }
  else
  {
    // Local folders are kept as paths, relative to the application home when
    // they lie in it (so that a moved installation keeps its favorites);
    // other places as URLs.
    qTarnelCoreApplication* app = qTarnelCoreApplication::application();
    for (const QString& entry : stored)
    {
      const QUrl url(entry, QUrl::TolerantMode);
      if (url.scheme().size() > 1 && !url.isLocalFile())
      {
        d->Favorites << url;
      }
      else
      {
        const QString path = url.isLocalFile() ? url.toLocalFile() : entry;
        d->Favorites << QUrl::fromLocalFile(app ? app->toTarnelHomeAbsolutePath(path) : path);
      }
    }
  }
}

qTarnelIOManager::~qTarnelIOManager()
{
  Q_D(qTarnelIOManager);
  delete d->ProgressDialog.data();
}

//-----------------------------------------------------------------------------
// Dialogs

void qTarnelIOManager::registerDialog(qTarnelFileDialog* dialog)
{
  Q_D(qTarnelIOManager);
  if (!dialog)
  {
    return;
  }
  const qTarnelFileDialog::IOAction action = dialog->action();
  if (qTarnelFileDialog* existing = d->findDialog(dialog->fileType(), action))
  {
    if (existing != dialog)
    {
      d->ReadDialogs.removeAll(existing);
      d->WriteDialogs.removeAll(existing);
      existing->deleteLater();
    }
  }
  d->ReadDialogs.removeAll(dialog);
  d->WriteDialogs.removeAll(dialog);
  if (action == qTarnelFileDialog::Read)
  {
    d->ReadDialogs.prepend(dialog);
  }
  else if (action == qTarnelFileDialog::Write)
  {
    d->WriteDialogs.prepend(dialog);
  }
  dialog->setParent(this);
  // A dialog destroyed by someone else is no longer offered.
  QObject::connect(dialog, &QObject::destroyed, this, [d, dialog]() {
    d->ReadDialogs.removeAll(dialog);
    d->WriteDialogs.removeAll(dialog);
  });
}

bool qTarnelIOManager::isDialogRegistered(const qTarnelIO::IOFileType& fileType,
  qTarnelFileDialog::IOAction action) const
{
  Q_D(const qTarnelIOManager);
  return d->findDialog(fileType, action) != nullptr;
}

bool qTarnelIOManager::openDialog(const qTarnelIO::IOFileType& fileType, qTarnelFileDialog::IOAction action,
  const qTarnelIO::IOProperties& ioProperties, vtkCollection* loadedNodes)
{
  Q_D(qTarnelIOManager);
  qTarnelIO::IOProperties properties = ioProperties;
  if (properties.value("objectName").toString().isEmpty())
  {
    QString name = action == qTarnelFileDialog::Read ? "Add" : "Save";
    name += fileType;
    if (properties.value("multipleFiles").toBool())
    {
      name += "s";
    }
    properties["objectName"] = name + "Dialog";
  }
  qTarnelFileDialog* dialog = d->findDialog(fileType, action);
  qTarnelStandardFileDialog* temporaryDialog = nullptr;
  if (!dialog)
  {
    temporaryDialog = new qTarnelStandardFileDialog(this);
    temporaryDialog->setFileType(fileType);
    temporaryDialog->setAction(action);
    dialog = temporaryDialog;
  }
  QPointer<qTarnelFileDialog> guard(dialog);
  const bool result = dialog->exec(properties);
  if (loadedNodes && guard)
  {
    qTarnelCoreApplication* app = qTarnelCoreApplication::application();
    vtkKSDLScene* scene = app ? app->ksdlScene() : nullptr;
    for (const QString& nodeID : dialog->loadedNodes())
    {
      vtkKSDLNode* node = scene ? scene->GetNodeByID(nodeID.toUtf8().constData()) : nullptr;
      if (node)
      {
        loadedNodes->AddItem(node);
      }
    }
  }
  delete temporaryDialog;
  return result;
}

//-----------------------------------------------------------------------------
// Drag and drop

void qTarnelIOManager::dragEnterEvent(QDragEnterEvent* event)
{
  Q_D(qTarnelIOManager);
  if (!event)
  {
    return;
  }
  for (qTarnelFileDialog* dialog : d->ReadDialogs)
  {
    if (dialog->isMimeDataAccepted(event->mimeData()))
    {
      event->accept();
      return;
    }
  }
}

void qTarnelIOManager::dropEvent(QDropEvent* event)
{
  Q_D(qTarnelIOManager);
  if (!event)
  {
    return;
  }
  QStringList specific;
  QStringList generic;
  for (qTarnelFileDialog* dialog : d->ReadDialogs)
  {
    if (dialog->isMimeDataAccepted(event->mimeData()))
    {
      (dialog->fileType() == "NoFile" ? generic : specific) << dialog->description();
    }
  }
  const QStringList candidates = specific + generic;
  QString chosen;
  if (candidates.count() >= 2)
  {
    QInputDialog input(mainWindow());
    input.setWindowTitle(tr("Select a reader"));
    input.setLabelText(tr("Select a reader to use for your data:"));
    input.setComboBoxItems(candidates);
    input.setComboBoxEditable(false);
    input.setTextValue(candidates.first());
    if (qTarnelApplication::runModal(&input) == QDialog::Accepted)
    {
      chosen = input.textValue();
    }
  }
  else if (candidates.count() == 1)
  {
    chosen = candidates.first();
  }
  if (chosen.isEmpty())
  {
    return;
  }
  for (qTarnelFileDialog* dialog : QList<qTarnelFileDialog*>(d->ReadDialogs))
  {
    if (dialog->description() != chosen)
    {
      continue;
    }
    dialog->dropEvent(event);
    if (event->isAccepted())
    {
      d->DroppedDataDialog = dialog;
      QTimer::singleShot(0, this, SLOT(execDelayedFileDialog()));
      break;
    }
  }
}

void qTarnelIOManager::execDelayedFileDialog()
{
  Q_D(qTarnelIOManager);
  if (d->DroppedDataDialog)
  {
    d->DroppedDataDialog->exec(qTarnelIO::IOProperties());
  }
}

//-----------------------------------------------------------------------------
// History and favorites

void qTarnelIOManager::addHistory(const QString& path)
{
  Q_D(qTarnelIOManager);
  d->History << path;
}

const QStringList& qTarnelIOManager::history() const
{
  Q_D(const qTarnelIOManager);
  return d->History;
}

const QList<QUrl>& qTarnelIOManager::favorites() const
{
  Q_D(const qTarnelIOManager);
  return d->Favorites;
}

void qTarnelIOManager::setFavorites(const QList<QUrl>& urls)
{
  Q_D(qTarnelIOManager);
  d->Favorites = urls;
  // Stored at once: the settings hold the favorites whenever the
  // application ends.
  QSettings* userSettings = settings();
  if (!userSettings)
  {
    return;
  }
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  QStringList entries;
  for (const QUrl& url : d->Favorites)
  {
    if (url.isLocalFile())
    {
      entries << (app ? app->toTarnelHomeRelativePath(url.toLocalFile()) : url.toLocalFile());
    }
    else
    {
      entries << url.toString();
    }
  }
  userSettings->setValue("ioManager/favoritesPaths", entries);
}

//-----------------------------------------------------------------------------
// Openers

void qTarnelIOManager::openScreenshotDialog()
{
  Q_D(qTarnelIOManager);
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelModuleManager* moduleManager = app ? app->moduleManager() : nullptr;
  qTarnelAbstractCoreModule* module = moduleManager ? moduleManager->module("Annotations") : nullptr;
  if (module)
  {
    QMetaObject::invokeMethod(module, "showScreenshotDialog");
    return;
  }
  qWarning() << "qTarnelIOManager::openScreenshotDialog: Unable to get Annotations module (annotations), using the "
                "CTK screen shot dialog.";
  if (!d->ScreenshotDialog)
  {
    d->ScreenshotDialog = QSharedPointer<ctkScreenshotDialog>(new ctkScreenshotDialog);
    qTarnelApplication* guiApp = qTarnelApplication::application();
    if (guiApp && guiApp->layoutManager())
    {
      d->ScreenshotDialog->setWidgetToGrab(guiApp->layoutManager()->viewport());
    }
  }
  d->ScreenshotDialog->show();
}

void qTarnelIOManager::openSceneViewsDialog()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelModuleManager* moduleManager = app ? app->moduleManager() : nullptr;
  if (!moduleManager)
  {
    qWarning() << "qTarnelIOManager::openSceneViewsDialog: unable to get module manager, can't get at the Scene Views "
                  "module";
    return;
  }
  qTarnelAbstractCoreModule* module = moduleManager->module("SceneViews");
  if (!module)
  {
    qWarning() << "qTarnelIOManager::openSceneViewsDialog: Unable to get at the SceneViews module (sceneviews).";
    return;
  }
  QMetaObject::invokeMethod(module, "showSceneViewDialog");
}

namespace
{
qTarnelIO::IOProperties oneProperty(const QString& key, const QVariant& value)
{
  qTarnelIO::IOProperties properties;
  properties[key] = value;
  return properties;
}
} // namespace

bool qTarnelIOManager::openLoadSceneDialog()
{
  return this->openDialog("SceneFile", qTarnelFileDialog::Read, oneProperty("clear", true));
}

bool qTarnelIOManager::openAddSceneDialog()
{
  return this->openDialog("SceneFile", qTarnelFileDialog::Read, oneProperty("clear", false));
}

bool qTarnelIOManager::openAddDataDialog()
{
  return this->openDialog("NoFile", qTarnelFileDialog::Read);
}

bool qTarnelIOManager::openAddDataDialog(QString fileName)
{
  return this->openDialog("NoFile", qTarnelFileDialog::Read, oneProperty("fileName", fileName));
}

bool qTarnelIOManager::openAddVolumeDialog()
{
  return this->openDialog("VolumeFile", qTarnelFileDialog::Read);
}

bool qTarnelIOManager::openAddVolumesDialog()
{
  return this->openDialog("VolumeFile", qTarnelFileDialog::Read, oneProperty("multipleFiles", true));
}

bool qTarnelIOManager::openAddModelDialog()
{
  return this->openDialog("ModelFile", qTarnelFileDialog::Read);
}

bool qTarnelIOManager::openAddScalarOverlayDialog()
{
  return this->openDialog("ScalarOverlayFile", qTarnelFileDialog::Read);
}

bool qTarnelIOManager::openAddTransformDialog()
{
  return this->openDialog("TransformFile", qTarnelFileDialog::Read);
}

bool qTarnelIOManager::openAddColorTableDialog()
{
  return this->openDialog("ColorTableFile", qTarnelFileDialog::Read);
}

bool qTarnelIOManager::openAddFiducialDialog()
{
  return this->openDialog("FiducialListFile", qTarnelFileDialog::Read);
}

bool qTarnelIOManager::openAddMarkupsDialog()
{
  return this->openDialog("MarkupsFiducials", qTarnelFileDialog::Read);
}

bool qTarnelIOManager::openAddFiberBundleDialog()
{
  return this->openDialog("FiberBundleFile", qTarnelFileDialog::Read);
}

bool qTarnelIOManager::openSaveDataDialog()
{
  return this->openDialog("NoFile", qTarnelFileDialog::Write);
}

//-----------------------------------------------------------------------------
// Loading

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

bool qTarnelIOManager::loadNodes(const QList<qTarnelIO::IOProperties>& files, vtkCollection* loadedNodes,
  vtkKSDLMessageCollection* userMessages)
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
  const bool problems = userMessages && (userMessages->GetNumberOfMessagesOfType(vtkCommand::WarningEvent) > 0 ||
                                          userMessages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);
  if (success && !problems)
  {
    return;
  }
  ctkMessageBox* box = new ctkMessageBox(mainWindow());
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
