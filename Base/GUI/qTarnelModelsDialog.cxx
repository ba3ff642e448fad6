/*
 * Lets the user pick model files, or a folder of them, and loads the picks. qTarnelModelsDialog is
 * what callers use; its private class is the window itself, whose two buttons fill SelectedFiles
 * and accept the window. exec() runs that window modally, then hands the files one at a time to
 * the IO manager and gathers the IDs of the loaded nodes in LoadedNodeIDs, which loadedNodes()
 * returns until the next exec().
 */
#include "qTarnelModelsDialog_p.h"

#include "qTarnelApplication.h"
#include "qTarnelIOManager.h"

#include <ctkUtils.h>

#include <vtkCollection.h>
#include <vtkKSDLNode.h>
#include <vtkNew.h>

#include <QDir>
#include <QFileDialog>
#include <QStyle>

//-----------------------------------------------------------------------------
qTarnelModelsDialogPrivate::qTarnelModelsDialogPrivate(qTarnelModelsDialog& object)
  : QDialog(nullptr)
  , q_ptr(&object)
{
}

void qTarnelModelsDialogPrivate::init()
{
  this->setupUi(this);
  this->AddModelToolButton->setIcon(this->style()->standardIcon(QStyle::SP_FileIcon));
  this->AddModelDirectoryToolButton->setIcon(this->style()->standardIcon(QStyle::SP_DirIcon));
  connect(this->AddModelToolButton, SIGNAL(clicked()), this, SLOT(openAddModelFileDialog()));
  connect(this->AddModelDirectoryToolButton, SIGNAL(clicked()), this, SLOT(openAddModelDirectoryDialog()));
}

QStringList qTarnelModelsDialogPrivate::modelFiles(const QString& directory) const
{
  Q_Q(const qTarnelModelsDialog);
  // Turns filters such as "Model (*.vtk *.stl)" into the bare patterns "*.vtk" and "*.stl"; a
  // pattern found in several filters is kept once.
  QStringList patterns = ctk::nameFiltersToExtensions(qTarnelFileDialog::nameFilters(q->fileType()));
  patterns.removeDuplicates();
  QStringList files;
  // QDir takes an empty pattern list as no restriction and would return every readable file, so no
  // patterns has to mean no files.
  if (patterns.isEmpty())
  {
    return files;
  }
  for (const QFileInfo& entry : QDir(directory).entryInfoList(patterns, QDir::Files | QDir::Readable, QDir::Name))
  {
    files << entry.absoluteFilePath();
  }
  return files;
}

void qTarnelModelsDialogPrivate::openAddModelFileDialog()
{
  Q_Q(qTarnelModelsDialog);
  // The filters are alternatives of the file dialog, one per line.
  QFileDialog picker(this, tr("Select Model file(s)"), QString(),
    qTarnelFileDialog::nameFilters(q->fileType()).join(";;"));
  picker.setFileMode(QFileDialog::ExistingFiles);
  // Cleared first so that a cancelled picker leaves no earlier choice behind; the window then
  // stays open.
  this->SelectedFiles.clear();
  if (qTarnelApplication::runModal(&picker) == QDialog::Accepted)
  {
    this->SelectedFiles = picker.selectedFiles();
  }
  if (!this->SelectedFiles.isEmpty())
  {
    this->accept();
  }
}

void qTarnelModelsDialogPrivate::openAddModelDirectoryDialog()
{
  QFileDialog picker(this, tr("Select a Model directory"), QString());
  picker.setFileMode(QFileDialog::Directory);
  picker.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
  if (qTarnelApplication::runModal(&picker) != QDialog::Accepted || picker.selectedFiles().isEmpty())
  {
    return;
  }
  // Subfolders are not searched. The list may be empty; the window closes all the same and exec()
  // then returns false.
  this->SelectedFiles = this->modelFiles(picker.selectedFiles().first());
  this->accept();
}

//-----------------------------------------------------------------------------
qTarnelModelsDialog::qTarnelModelsDialog(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelModelsDialogPrivate(*this))
{
  Q_D(qTarnelModelsDialog);
  d->init();
}

qTarnelModelsDialog::~qTarnelModelsDialog() = default;

qTarnelIO::IOFileType qTarnelModelsDialog::fileType() const
{
  return QString("ModelFile");
}

QString qTarnelModelsDialog::description() const
{
  return tr("Models");
}

qTarnelFileDialog::IOAction qTarnelModelsDialog::action() const
{
  return qTarnelFileDialog::Read;
}

QStringList qTarnelModelsDialog::loadedNodes() const
{
  Q_D(const qTarnelModelsDialog);
  return d->LoadedNodeIDs;
}

QWidget* qTarnelModelsDialog::window() const
{
  Q_D(const qTarnelModelsDialog);
  // The window is owned by d_ptr, so callers must not delete it.
  return const_cast<qTarnelModelsDialogPrivate*>(d);
}

bool qTarnelModelsDialog::exec(const qTarnelIO::IOProperties& ioProperties)
{
  Q_D(qTarnelModelsDialog);
  // Cleared before the window opens, so a cancelled run does not report the nodes of the previous
  // one.
  d->LoadedNodeIDs.clear();
  if (qTarnelApplication::runModal(d) != QDialog::Accepted)
  {
    return false;
  }
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  qTarnelCoreIOManager* ioManager = app ? app->coreIOManager() : nullptr;
  if (!ioManager)
  {
    return false;
  }
  bool anyLoaded = false;
  for (const QString& file : d->SelectedFiles)
  {
    // A fresh copy for each file keeps the caller's options and replaces just the file name.
    qTarnelIO::IOProperties properties = ioProperties;
    properties["fileName"] = file;
    vtkNew<vtkCollection> loadedNodes;
    // The call stands left of || so that it runs for each file; with anyLoaded first, the files
    // after the first success would be skipped.
    anyLoaded = ioManager->loadNodes(this->fileType(), properties, loadedNodes) || anyLoaded;
    for (int i = 0; i < loadedNodes->GetNumberOfItems(); ++i)
    {
      vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(loadedNodes->GetItemAsObject(i));
      if (node && node->GetID())
      {
        d->LoadedNodeIDs << QString::fromUtf8(node->GetID());
      }
    }
  }
  return anyLoaded;
}
