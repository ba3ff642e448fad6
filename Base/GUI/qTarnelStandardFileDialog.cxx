/*
 * Runs a file dialog from start to finish: it builds the dialog from a property map, adds the
 * reader or writer options, and turns the accepted selection into a load or save request. Set the
 * file type and action before calling exec(), since they decide which options appear and which IO
 * manager does the work. The two static pickers share the same set-up and clean-up but return only
 * paths. The side bar is read from the IO manager when a dialog is made and written back when it
 * is released, even after a cancel.
 */
#include "qTarnelStandardFileDialog.h"

#include "qTarnelApplication.h"
#include "qTarnelIODialogUtils_p.h"
#include "qTarnelIOManager.h"
#include "qTarnelIOOptionsWidget.h"

#include <qTarnelIOOptions.h>

#include <ctkFileDialog.h>

#include <vtkCollection.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>
#include <vtkNew.h>

#include <QApplication>
#include <QDebug>
#include <QMainWindow>
#include <QUrl>

class qTarnelStandardFileDialogPrivate
{
public:
  qTarnelIO::IOFileType FileType = QString("NoFile");
  QString Description;
  qTarnelFileDialog::IOAction Action = qTarnelFileDialog::Read;
  // IDs of the nodes from the latest exec() call; emptied at the start of each call, so a
  // cancelled dialog leaves none.
  QStringList LoadedNodes;
};

namespace
{
// Null without an application object, in which case the dialog has no parent.
QWidget* mainWindow()
{
  qTarnelApplication* app = qTarnelApplication::application();
  return app ? app->mainWindow() : nullptr;
}

qTarnelIOManager* guiIOManager()
{
  qTarnelApplication* app = qTarnelApplication::application();
  return app ? app->ioManager() : nullptr;
}

qTarnelCoreIOManager* coreIOManager()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? app->coreIOManager() : nullptr;
}

/// Stores the side bar of \a fileDialog as the favorite folders, then lets
/// the dialog go.
void releaseFileDialog(ctkFileDialog* fileDialog)
{
  if (qTarnelIOManager* ioManager = guiIOManager())
  {
    ioManager->setFavorites(fileDialog->sidebarUrls());
  }
  // Deletion waits for the event loop. Embedded options are children of the dialog and go with it.
  fileDialog->deleteLater();
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelStandardFileDialog::qTarnelStandardFileDialog(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelStandardFileDialogPrivate)
{
}

qTarnelStandardFileDialog::~qTarnelStandardFileDialog() = default;

qTarnelIO::IOFileType qTarnelStandardFileDialog::fileType() const
{
  Q_D(const qTarnelStandardFileDialog);
  return d->FileType;
}

QString qTarnelStandardFileDialog::description() const
{
  Q_D(const qTarnelStandardFileDialog);
  return d->Description;
}

qTarnelFileDialog::IOAction qTarnelStandardFileDialog::action() const
{
  Q_D(const qTarnelStandardFileDialog);
  return d->Action;
}

void qTarnelStandardFileDialog::setFileType(qTarnelIO::IOFileType fileType)
{
  Q_D(qTarnelStandardFileDialog);
  d->FileType = fileType;
}

void qTarnelStandardFileDialog::setDescription(const QString& description)
{
  Q_D(qTarnelStandardFileDialog);
  d->Description = description;
}

void qTarnelStandardFileDialog::setAction(qTarnelFileDialog::IOAction action)
{
  Q_D(qTarnelStandardFileDialog);
  d->Action = action;
}

QStringList qTarnelStandardFileDialog::loadedNodes() const
{
  Q_D(const qTarnelStandardFileDialog);
  return d->LoadedNodes;
}

//-----------------------------------------------------------------------------
ctkFileDialog* qTarnelStandardFileDialog::createFileDialog(const qTarnelIO::IOProperties& ioProperties, QWidget* parent)
{
  const QString objectName = ioProperties.value("objectName").toString();
  // Checked before anything is allocated, so the early return leaves nothing to free.
  if (objectName.isEmpty())
  {
    qWarning() << "Impossible to create the ctkFileDialog - No object name has been set";
    return nullptr;
  }
  ctkFileDialog* fileDialog = new ctkFileDialog(parent);
  // toBool() on a string is false for an empty text, "0" and "false", and true for other names, so
  // the default "NoFile" also asks for name filters.
  if (ioProperties.value("fileType").toBool())
  {
    fileDialog->setNameFilters(qTarnelFileDialog::nameFilters(ioProperties.value("fileType").toString()));
  }
  qTarnelIOManager* ioManager = guiIOManager();
  if (ioManager)
  {
    fileDialog->setHistory(ioManager->history());
    // With no favorites stored, the side bar keeps the dialog's own default entries.
    if (!ioManager->favorites().isEmpty())
    {
      fileDialog->setSidebarUrls(ioManager->favorites());
    }
  }
  QList<QUrl> sidebar = fileDialog->sidebarUrls();
  sidebar << QUrl::fromLocalFile("/Volumes");
  fileDialog->setSidebarUrls(sidebar);
  // Used as a flag: the value itself is not passed on. getOpenFileName() stores ExistingFiles,
  // which is 3 and so counts as true. If "fileMode" is set as well, the later Directory mode wins.
  if (ioProperties.value("multipleFiles").toBool())
  {
    fileDialog->setFileMode(QFileDialog::ExistingFiles);
  }
  if (ioProperties.value("fileMode").toBool())
  {
    // Setting the file mode resets the option: the mode comes first.
    fileDialog->setFileMode(QFileDialog::Directory);
    fileDialog->setOption(QFileDialog::ShowDirsOnly, true);
  }
  fileDialog->setObjectName(objectName);
  return fileDialog;
}

//-----------------------------------------------------------------------------
qTarnelIOOptions* qTarnelStandardFileDialog::options(const qTarnelIO::IOProperties& ioProperties) const
{
  Q_D(const qTarnelStandardFileDialog);
  qTarnelCoreIOManager* ioManager = coreIOManager();
  if (!ioManager)
  {
    return nullptr;
  }
  qTarnelIOOptions* options = nullptr;
  if (d->Action == qTarnelFileDialog::Write)
  {
    qTarnelCoreApplication* app = qTarnelCoreApplication::application();
    vtkKSDLScene* scene = app ? app->ksdlScene() : nullptr;
    const QString nodeID = ioProperties.value("nodeID").toString();
    // Stays null when there is no scene or no "nodeID"; the writer options are then requested
    // without a node.
    vtkKSDLNode* node = (scene && !nodeID.isEmpty()) ? scene->GetNodeByID(nodeID.toUtf8().constData()) : nullptr;
    const QStringList descriptions = ioManager->fileWriterDescriptions(d->FileType);
    if (!descriptions.isEmpty())
    {
      options = ioManager->fileWriterOptions(node, descriptions.first());
    }
  }
  else if (d->Action == qTarnelFileDialog::Read)
  {
    const QStringList descriptions = ioManager->fileDescriptionsByType(d->FileType);
    if (!descriptions.isEmpty())
    {
      options = ioManager->fileOptions(descriptions.first());
    }
  }
  // The options need not be a widget, and the cast also gives null for null options, so one test
  // covers both cases.
  if (qTarnelIOOptionsWidget* widget = dynamic_cast<qTarnelIOOptionsWidget*>(options))
  {
    widget->updateGUI(ioProperties);
  }
  return options;
}

//-----------------------------------------------------------------------------
bool qTarnelStandardFileDialog::exec(const qTarnelIO::IOProperties& ioProperties)
{
  Q_D(qTarnelStandardFileDialog);
  d->LoadedNodes.clear();

  qTarnelIO::IOProperties properties = ioProperties;
  // Only this copy carries the file type, for the name filters. The request built later starts
  // from the caller's properties, and the type goes to the IO manager as a separate argument.
  properties["fileType"] = d->FileType;
  ctkFileDialog* fileDialog = qTarnelStandardFileDialog::createFileDialog(properties, mainWindow());
  // The caller has to supply "objectName"; without it no dialog appears and the result is false.
  if (!fileDialog)
  {
    return false;
  }
  fileDialog->setAcceptMode(d->Action == qTarnelFileDialog::Read ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);

  qTarnelIOOptions* options = this->options(properties);
  qTarnelIOOptionsWidget* optionsWidget = dynamic_cast<qTarnelIOOptionsWidget*>(options);
  bool embedded = false;
  // A native dialog has no room for a Qt widget. The options are then not shown, but their
  // properties still go into the request.
  if (optionsWidget && fileDialog->testOption(QFileDialog::DontUseNativeDialog))
  {
    fileDialog->setBottomWidget(optionsWidget, tr("Options:"));
    connect(fileDialog, SIGNAL(fileSelectionChanged(QStringList)), optionsWidget, SLOT(setFileNames(QStringList)));
    connect(optionsWidget, SIGNAL(validChanged(bool)), fileDialog, SLOT(setAcceptButtonEnable(bool)));
    // validChanged() reports only later changes, so the button needs the present state once.
    fileDialog->setAcceptButtonEnable(optionsWidget->isValid());
    embedded = true;
  }
  if (ioProperties.contains("defaultFileName"))
  {
    // Comes after the connections, so that a selection change caused here also reaches the options
    // widget.
    fileDialog->selectFile(ioProperties.value("defaultFileName").toString());
  }

  bool result = false;
  if (qTarnelApplication::runModal(fileDialog) == QDialog::Accepted)
  {
    QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    qTarnelIO::IOProperties request = ioProperties;
    if (options)
    {
      const qTarnelIO::IOProperties& optionProperties = options->properties();
      // Merged before "fileName" is set, so the files picked in the dialog replace a name the
      // options may carry.
      qTarnelIODialogUtils::mergeProperties(request, optionProperties);
    }
    const QStringList files = fileDialog->selectedFiles();
    vtkNew<vtkKSDLMessageCollection> messages;
    if (d->Action == qTarnelFileDialog::Write)
    {
      // One file is written: the writers take its name as a string.
      request["fileName"] = files.value(0);
      qTarnelCoreIOManager* ioManager = coreIOManager();
      result = ioManager && ioManager->saveNodes(d->FileType, request, messages);
      // Messages are logged after a successful save too, as a writer can succeed with warnings.
      if (messages->GetNumberOfMessages() > 0)
      {
        qWarning() << Q_FUNC_INFO << "Saving" << files.value(0) << (result ? "succeeded" : "failed")
                   << "with messages:" << QString::fromStdString(messages->GetAllMessagesAsString());
      }
    }
    else if (d->Action == qTarnelFileDialog::Read)
    {
      // Readers get the whole list, even for a single file.
      request["fileName"] = files;
      qTarnelIOManager* ioManager = guiIOManager();
      vtkNew<vtkCollection> loadedNodes;
      const bool loaded = ioManager && ioManager->loadNodes(d->FileType, request, loadedNodes, messages);
      for (int i = 0; i < loadedNodes->GetNumberOfItems(); ++i)
      {
        vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(loadedNodes->GetItemAsObject(i));
        // Items that are not nodes, or have no ID, are left out and so do not count as loaded.
        if (node && node->GetID())
        {
          d->LoadedNodes << QString::fromUtf8(node->GetID());
        }
      }
      // Success depends on the nodes and not on the manager's answer. If loadNodes() returns false
      // but two nodes arrived, exec() returns true, while the result dialog is told false.
      result = !d->LoadedNodes.isEmpty();
      // Override cursors form a stack. The busy cursor is taken off while the user reads the
      // result and put back afterwards, so that the restore shared with the write branch finds one
      // to remove.
      QApplication::restoreOverrideCursor();
      qTarnelIOManager::showLoadNodesResultDialog(loaded && result, messages);
      QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    }
    QApplication::restoreOverrideCursor();
  }
  releaseFileDialog(fileDialog);
  // Once embedded, the options belong to the dialog, and deleting them here would free them twice.
  // Otherwise nothing else owns them; deleting null does nothing.
  if (!embedded)
  {
    delete options;
  }
  return result;
}

//-----------------------------------------------------------------------------
QStringList qTarnelStandardFileDialog::getOpenFileName(qTarnelIO::IOProperties ioProperties)
{
  // The map was passed by value, so these entries do not reach the caller's copy. A "fileType"
  // given by the caller still selects the name filters.
  ioProperties["multipleFiles"] = static_cast<int>(QFileDialog::ExistingFiles);
  ioProperties["objectName"] = QString("getOpenFileName");
  ctkFileDialog* fileDialog = qTarnelStandardFileDialog::createFileDialog(ioProperties, mainWindow());
  QStringList files;
  // The dialog cannot be null, because the object name was set just above.
  if (qTarnelApplication::runModal(fileDialog) == QDialog::Accepted)
  {
    files = fileDialog->selectedFiles();
  }
  releaseFileDialog(fileDialog);
  return files;
}

QString qTarnelStandardFileDialog::getExistingDirectory(qTarnelIO::IOProperties ioProperties)
{
  // Directory is 2, so the flag test in createFileDialog() succeeds and only folders are offered.
  ioProperties["fileMode"] = static_cast<int>(QFileDialog::Directory);
  ioProperties["objectName"] = QString("getExistingDirectory");
  ctkFileDialog* fileDialog = qTarnelStandardFileDialog::createFileDialog(ioProperties, mainWindow());
  QString directory;
  if (qTarnelApplication::runModal(fileDialog) == QDialog::Accepted)
  {
    // value(0) gives an empty string for an empty list, where first() would need at least one
    // entry.
    directory = fileDialog->selectedFiles().value(0);
  }
  releaseFileDialog(fileDialog);
  return directory;
}
