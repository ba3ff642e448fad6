/*
 * Builds a widget that shows a DICOM database in tables, with a tool bar to import folders, show
 * metadata and remove series, and a status row below it. The private class holds the widgets, the
 * shared database and the results of the last import, and updateImportLabel() turns that state
 * into the text and buttons of the status row. Construction must build the widgets before a
 * database is attached, because attaching one updates both the tables and the label. Import and
 * removal end by refreshing the tables, since both change the database behind them.
 */
#include "ctkDICOMBrowser.h"

#include "ctkDICOMObjectListWidget.h"
#include "ctkDICOMTableManager.h"
#include "ctkDICOMTableView.h"

#include <ctkDICOMDatabase.h>
#include <ctkDICOMIndexer.h>

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QStyle>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{
// init() reads this settings key and setImportDirectoryMode() writes it, so the last mode set
// carries over to browsers created later.
const char* const ImportModeSetting = "DICOM/ImportDirectoryMode";
}

class ctkDICOMBrowserPrivate
{
public:
  ctkDICOMBrowser* q_ptr = nullptr;
  // Shared with whoever passed it in, so the database can outlive the browser. It is null only
  // until the constructor calls setDatabase(), which replaces a null argument with a new database.
  QSharedPointer<ctkDICOMDatabase> Database;
  QString DatabaseDirectory;
  QString DatabaseDirectoryBase;
  ctkDICOMBrowser::ImportDirectoryMode ImportMode = ctkDICOMBrowser::ImportDirectoryAddLink;
  // The widgets below are children of the browser or end up in its layout, so Qt deletes them with
  // it and these pointers don't own them.
  QToolBar* ToolBar = nullptr;
  ctkDICOMTableManager* TableManager = nullptr;
  QLabel* ImportLabel = nullptr;
  QPushButton* RefusedButton = nullptr;
  QPushButton* OpenAgainButton = nullptr;
  // Refused, Imported and AlreadyIndexed describe one import run and are reset together at the
  // start of importDirectories(). Imported includes the AlreadyIndexed instances, so the number of
  // new ones is the difference.
  QStringList Refused;
  int Imported = 0;
  int AlreadyIndexed = 0;

  void init();
  void updateImportLabel();
};

// Runs once from the constructor, after q_ptr is set and while Database is still null. Slots
// connected here may use Database because they run only on later user actions.
void ctkDICOMBrowserPrivate::init()
{
  ctkDICOMBrowser* q = this->q_ptr;
  q->setObjectName("DICOMBrowser");
  QVBoxLayout* layout = new QVBoxLayout(q);
  layout->setContentsMargins(0, 0, 0, 0);
  this->ToolBar = new QToolBar(q);
  this->ToolBar->setObjectName("ToolBar");
  this->ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QAction* import =
    this->ToolBar->addAction(q->style()->standardIcon(QStyle::SP_DialogOpenButton), ctkDICOMBrowser::tr("Import"));
  import->setObjectName("ActionImport");
  import->setToolTip(ctkDICOMBrowser::tr("Import the DICOM files of a folder into the database"));
  QAction* metadata = this->ToolBar->addAction(q->style()->standardIcon(QStyle::SP_FileDialogContentsView),
    ctkDICOMBrowser::tr("Show metadata"));
  metadata->setObjectName("ActionShowMetadata");
  metadata->setToolTip(ctkDICOMBrowser::tr("Show the DICOM attributes of the files of the selected series"));
  QAction* remove =
    this->ToolBar->addAction(q->style()->standardIcon(QStyle::SP_TrashIcon), ctkDICOMBrowser::tr("Remove"));
  remove->setObjectName("ActionRemove");
  remove->setToolTip(ctkDICOMBrowser::tr("Remove the selected series, studies or patients from the database"));
  layout->addWidget(this->ToolBar);

  QHBoxLayout* importRow = new QHBoxLayout;
  this->ImportLabel = new QLabel(q);
  this->ImportLabel->setObjectName("ImportLabel");
  this->ImportLabel->setWordWrap(true);
  importRow->addWidget(this->ImportLabel, 1);
  this->RefusedButton = new QPushButton(ctkDICOMBrowser::tr("Refused files..."), q);
  this->RefusedButton->setObjectName("RefusedFilesButton");
  this->RefusedButton->setVisible(false);
  importRow->addWidget(this->RefusedButton);
  // A database that could not be opened (another program holds it) is
  // opened again when the user asks.
  this->OpenAgainButton = new QPushButton(ctkDICOMBrowser::tr("Open again"), q);
  this->OpenAgainButton->setObjectName("OpenDatabaseAgainButton");
  this->OpenAgainButton->setToolTip(ctkDICOMBrowser::tr("Open the DICOM database again"));
  this->OpenAgainButton->setVisible(false);
  importRow->addWidget(this->OpenAgainButton);
  layout->addLayout(importRow);

  this->TableManager = new ctkDICOMTableManager(q);
  layout->addWidget(this->TableManager, 1);
  // With no database yet, this takes the early branch and shows that none is open; setDatabase()
  // updates the text again.
  this->updateImportLabel();

  // Only a stored value of 1 selects copying. Another number such as 7, or text that toInt() turns
  // into 0, falls back to linking, so a damaged setting can't yield a value outside the enum.
  this->ImportMode = static_cast<ctkDICOMBrowser::ImportDirectoryMode>(
    QSettings().value(ImportModeSetting, int(ctkDICOMBrowser::ImportDirectoryAddLink)).toInt() == 1
      ? ctkDICOMBrowser::ImportDirectoryCopy
      : ctkDICOMBrowser::ImportDirectoryAddLink);

  QObject::connect(import, &QAction::triggered, q, &ctkDICOMBrowser::openImportDialog);
  QObject::connect(metadata, &QAction::triggered, q, &ctkDICOMBrowser::showMetadataForSelection);
  // From the tool bar, removal asks first (scripts call removeSelectedItems).
  QObject::connect(remove, &QAction::triggered, q, [q]() {
    const QStringList series = q->dicomTableManager()->seriesOfSelection();
    if (series.isEmpty())
    {
      return;
    }
    // Cancel is the default button, so pressing Enter by reflex removes nothing.
    const QMessageBox::StandardButton answer = QMessageBox::question(q, ctkDICOMBrowser::tr("Remove from the database"),
      ctkDICOMBrowser::tr("Remove %n series from the DICOM database? The files the database copied into its "
                          "folder are deleted; linked files stay where they are.",
        nullptr, series.size()),
      QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel);
    // The removal runs inside the condition, and only after Yes because && stops at the first
    // false operand. A false result means at least one series was left in the database.
    if (answer == QMessageBox::Yes && !q->removeSelectedItems())
    {
      // What stays is still listed; the user is told why.
      QMessageBox::warning(q, ctkDICOMBrowser::tr("Remove from the database"),
        ctkDICOMBrowser::tr("Not every selected series could be removed from the DICOM database; their files are "
                            "kept: %1")
          .arg(q->database()->lastError()));
    }
  });
  QObject::connect(this->TableManager, &ctkDICOMTableManager::seriesSelectionChanged, q,
    &ctkDICOMBrowser::seriesSelectionChanged);
  QObject::connect(this->TableManager, &ctkDICOMTableManager::seriesDoubleClicked, q,
    &ctkDICOMBrowser::seriesDoubleClicked);
  QObject::connect(this->OpenAgainButton, &QPushButton::clicked, q, [this]() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = this->Database->openDatabaseAgain();
    QApplication::restoreOverrideCursor();
    if (!opened)
    {
      qWarning().noquote() << "ctkDICOMBrowser:" << this->Database->lastError();
    }
    // Tables and label are refreshed after a failed attempt too, so the label shows the latest
    // error as the reason.
    this->TableManager->updateTableViews();
    this->updateImportLabel();
  });
  QObject::connect(this->RefusedButton, &QPushButton::clicked, q, [this]() {
    // The dialog lives on the stack and exec() blocks until it closes, so its text is a copy of
    // the list as it was at the click.
    QDialog dialog(this->q_ptr);
    dialog.setWindowTitle(ctkDICOMBrowser::tr("Refused files"));
    QVBoxLayout* dialogLayout = new QVBoxLayout(&dialog);
    QPlainTextEdit* text = new QPlainTextEdit(this->Refused.join("\n"), &dialog);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    dialogLayout->addWidget(text);
    QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    // A Close button has the reject role, so the button box reports it through rejected() and not
    // accepted().
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialogLayout->addWidget(buttons);
    dialog.resize(700, 300);
    dialog.exec();
  });
}

// Recomputes the whole status row from the current state, so it can be called at any time and in
// any order, even before a database is set.
void ctkDICOMBrowserPrivate::updateImportLabel()
{
  if (!this->Database || !this->Database->isOpen())
  {
    // Why the database is not open, when an open failed.
    const QString reason = this->Database ? this->Database->lastError() : QString();
    // Separates a database that was asked for but is not open from one that was never requested.
    // Only the first can show an error text and offer the button to open it again.
    const bool requested = this->Database && !this->Database->requestedDatabaseFilename().isEmpty();
    this->ImportLabel->setText(
      requested && !reason.isEmpty() ? reason + "." : ctkDICOMBrowser::tr("No DICOM database is open."));
    this->RefusedButton->setVisible(false);
    this->OpenAgainButton->setVisible(requested);
    return;
  }
  this->OpenAgainButton->setVisible(false);
  QString text = ctkDICOMBrowser::tr("Database: %1").arg(QDir::toNativeSeparators(this->Database->databaseFilename()));
  // An import that found nothing and refused nothing adds no text. With Imported 10,
  // AlreadyIndexed 4 and two refused files, the label reports 6 added, 4 already in the database
  // and 2 refused.
  if (this->Imported > 0 || !this->Refused.isEmpty())
  {
    text +=
      "  " + ctkDICOMBrowser::tr("Last import: %n instance(s) added", nullptr, this->Imported - this->AlreadyIndexed);
    if (this->AlreadyIndexed > 0)
    {
      text += ", " + ctkDICOMBrowser::tr("%n already in the database", nullptr, this->AlreadyIndexed);
    }
    if (!this->Refused.isEmpty())
    {
      text += ", " + ctkDICOMBrowser::tr("%n file(s) refused", nullptr, this->Refused.size());
    }
    text += ".";
  }
  this->ImportLabel->setText(text);
  this->RefusedButton->setVisible(!this->Refused.isEmpty());
}

//-----------------------------------------------------------------------------
ctkDICOMBrowser::ctkDICOMBrowser(QWidget* parent)
  : ctkDICOMBrowser(QSharedPointer<ctkDICOMDatabase>(new ctkDICOMDatabase), parent)
{
}

// The order matters: init() needs q_ptr as the parent of its widgets, and setDatabase() needs the
// table manager and label that init() creates.
ctkDICOMBrowser::ctkDICOMBrowser(QSharedPointer<ctkDICOMDatabase> database, QWidget* parent)
  : QWidget(parent)
  , d_ptr(new ctkDICOMBrowserPrivate)
{
  Q_D(ctkDICOMBrowser);
  d->q_ptr = this;
  d->init();
  this->setDatabase(database);
}

ctkDICOMBrowser::~ctkDICOMBrowser() = default;

// The browser keeps its share of the ownership, so callers must not delete the returned pointer.
ctkDICOMDatabase* ctkDICOMBrowser::database() const
{
  Q_D(const ctkDICOMBrowser);
  return d->Database.data();
}

// Replaces the database in use; a null argument gives a new, empty-handed database object, so the
// other methods can use Database without a null check.
void ctkDICOMBrowser::setDatabase(QSharedPointer<ctkDICOMDatabase> database)
{
  Q_D(ctkDICOMBrowser);
  if (d->Database)
  {
    // Drops the old database's connections to this browser. Otherwise, if someone else keeps that
    // database alive, its opened and closed signals would go on updating the label here.
    disconnect(d->Database.data(), nullptr, this, nullptr);
  }
  d->Database = database ? database : QSharedPointer<ctkDICOMDatabase>(new ctkDICOMDatabase);
  d->TableManager->setDICOMDatabase(d->Database.data());
  connect(d->Database.data(), &ctkDICOMDatabase::opened, this, [d]() { d->updateImportLabel(); });
  connect(d->Database.data(), &ctkDICOMDatabase::closed, this, [d]() { d->updateImportLabel(); });
  // A database without a folder leaves the earlier directory in place, so databaseDirectory()
  // doesn't turn empty.
  if (!d->Database->databaseDirectory().isEmpty())
  {
    d->DatabaseDirectory = d->Database->databaseDirectory();
  }
  d->updateImportLabel();
}

QString ctkDICOMBrowser::databaseDirectory() const
{
  Q_D(const ctkDICOMBrowser);
  return d->DatabaseDirectory;
}

// Makes the folder if needed and opens ctkDICOM.sql in it. Failures are logged and shown in the
// label rather than returned, so callers have to check the database itself.
void ctkDICOMBrowser::setDatabaseDirectory(const QString& directory)
{
  Q_D(ctkDICOMBrowser);
  QString folder = directory;
  // With base /data, the folder "db" becomes /data/db. Without a base, a relative folder is
  // resolved against the process's working directory by the absoluteFilePath() call below.
  if (QFileInfo(folder).isRelative() && !d->DatabaseDirectoryBase.isEmpty())
  {
    folder = QDir(d->DatabaseDirectoryBase).absoluteFilePath(folder);
  }
  folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  // Stored before anything can fail, so databaseDirectory() returns the requested folder even when
  // it could not be made or opened.
  d->DatabaseDirectory = folder;
  if (!QDir().mkpath(folder))
  {
    qWarning() << "ctkDICOMBrowser::setDatabaseDirectory failed: cannot make the folder" << folder;
    d->updateImportLabel();
    return;
  }
  const QString file = folder + "/ctkDICOM.sql";
  // A database that already has this file name is not opened a second time; the comparison needs
  // the cleaned absolute path built above.
  if (d->Database->databaseFilename() != file && !d->Database->openDatabase(file))
  {
    qWarning() << "ctkDICOMBrowser::setDatabaseDirectory failed:" << d->Database->lastError();
  }
  d->TableManager->updateTableViews();
  d->updateImportLabel();
}

QString ctkDICOMBrowser::databaseDirectoryBase() const
{
  Q_D(const ctkDICOMBrowser);
  return d->DatabaseDirectoryBase;
}

// Affects only later calls of setDatabaseDirectory(); a folder that is already set is not resolved
// again.
void ctkDICOMBrowser::setDatabaseDirectoryBase(const QString& base)
{
  Q_D(ctkDICOMBrowser);
  d->DatabaseDirectoryBase = base;
}

ctkDICOMBrowser::ImportDirectoryMode ctkDICOMBrowser::importDirectoryMode() const
{
  Q_D(const ctkDICOMBrowser);
  return d->ImportMode;
}

void ctkDICOMBrowser::setImportDirectoryMode(ImportDirectoryMode mode)
{
  Q_D(ctkDICOMBrowser);
  d->ImportMode = mode;
  // Saved at once, not on exit. An import called with an explicit mode bypasses this method and
  // leaves the stored preference alone.
  QSettings().setValue(ImportModeSetting, int(mode));
}

bool ctkDICOMBrowser::isToolbarVisible() const
{
  Q_D(const ctkDICOMBrowser);
  // isVisibleTo() tells whether the tool bar would show if the browser were shown, so the answer
  // is right even before the browser appears on screen.
  return d->ToolBar->isVisibleTo(const_cast<ctkDICOMBrowser*>(this));
}

void ctkDICOMBrowser::setToolbarVisible(bool visible)
{
  Q_D(ctkDICOMBrowser);
  d->ToolBar->setVisible(visible);
}

ctkDICOMTableManager* ctkDICOMBrowser::dicomTableManager() const
{
  Q_D(const ctkDICOMBrowser);
  return d->TableManager;
}

QStringList ctkDICOMBrowser::refusedFiles() const
{
  Q_D(const ctkDICOMBrowser);
  return d->Refused;
}

int ctkDICOMBrowser::importedCount() const
{
  Q_D(const ctkDICOMBrowser);
  return d->Imported;
}

int ctkDICOMBrowser::alreadyIndexedCount() const
{
  Q_D(const ctkDICOMBrowser);
  return d->AlreadyIndexed;
}

// Joins the files of the selected series, in the order the table manager lists the series. The
// list is empty when nothing is selected.
QStringList ctkDICOMBrowser::fileListForCurrentSelection() const
{
  Q_D(const ctkDICOMBrowser);
  QStringList files;
  for (const QString& series : d->TableManager->seriesOfSelection())
  {
    files << d->Database->filesForSeries(series);
  }
  return files;
}

//-----------------------------------------------------------------------------
void ctkDICOMBrowser::importDirectory(const QString& directory)
{
  Q_D(ctkDICOMBrowser);
  this->importDirectories(QStringList{ directory }, d->ImportMode);
}

void ctkDICOMBrowser::importDirectory(const QString& directory, ImportDirectoryMode mode)
{
  this->importDirectories(QStringList{ directory }, mode);
}

// All imports end up here. It blocks until the folders are done or the user cancels, adding the
// results of each folder to the totals that the label and the getters report.
void ctkDICOMBrowser::importDirectories(const QStringList& directories, ImportDirectoryMode mode)
{
  Q_D(ctkDICOMBrowser);
  d->Refused.clear();
  d->Imported = 0;
  d->AlreadyIndexed = 0;
  // Declared before the progress dialog, so the dialog is destroyed first and takes with it the
  // connections whose lambdas refer to both objects.
  ctkDICOMIndexer indexer;
  indexer.setDatabase(d->Database.data());
  QProgressDialog progress(tr("Importing DICOM files..."), tr("Cancel"), 0, 100, this);
  progress.setObjectName("ImportProgressDialog");
  progress.setWindowTitle(tr("DICOM import"));
  progress.setMinimumDuration(500);
  // Being modal makes setValue() process events itself, which is how a click on Cancel gets
  // through while the import runs.
  progress.setWindowModality(Qt::WindowModal);
  connect(&indexer, &ctkDICOMIndexer::progress, &progress, [&progress, &indexer](int percent) {
    progress.setValue(percent);
    // Repaints and timers are handled here, but clicks and keys wait, so this call can't start
    // another user action in the middle of an import.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (progress.wasCanceled())
    {
      indexer.cancel();
    }
  });
  connect(&indexer, &ctkDICOMIndexer::progressDetail, &progress,
    [&progress](const QString& file) { progress.setLabelText(tr("Importing %1").arg(QFileInfo(file).fileName())); });
  for (const QString& directory : directories)
  {
    indexer.addDirectory(directory, mode == ImportDirectoryCopy, true);
    // Read after each folder because the same indexer is used for the next one. Two folders with 5
    // and 3 imported instances give Imported 8.
    d->Refused << indexer.refusedFiles();
    d->Imported += indexer.importedCount();
    d->AlreadyIndexed += indexer.alreadyIndexedCount();
    // The indexer's cancel() concerns the folder in progress; this check keeps the remaining
    // folders from being started. What was counted so far stays in the totals.
    if (progress.wasCanceled())
    {
      break;
    }
  }
  progress.reset();
  d->TableManager->updateTableViews();
  d->updateImportLabel();
  // Emitted once per run, not per folder, and also after a cancelled run. Totals, tables and label
  // are up to date by then, so listeners can read them.
  emit this->directoryImported();
}

void ctkDICOMBrowser::openImportDialog()
{
  Q_D(ctkDICOMBrowser);
  QFileDialog dialog(this, tr("Import DICOM files from a folder"));
  dialog.setObjectName("ImportDialog");
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  // The mode selector is added to the dialog's own layout, which a native dialog would not offer.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  QComboBox* mode = new QComboBox(&dialog);
  mode->setObjectName("ImportModeComboBox");
  mode->addItem(tr("Add link"), int(ImportDirectoryAddLink));
  mode->addItem(tr("Copy"), int(ImportDirectoryCopy));
  mode->setCurrentIndex(d->ImportMode == ImportDirectoryCopy ? 1 : 0);
  mode->setToolTip(tr("Add link: the database refers to the files where they are.\n"
                      "Copy: the files are copied into the database's folder."));
  // The cast guards against a dialog whose layout isn't a grid, in which case the row is not
  // added.
  if (QGridLayout* grid = qobject_cast<QGridLayout*>(dialog.layout()))
  {
    // Read once before adding, since rowCount() grows with the label and a second call would put
    // the combo box one row lower.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(tr("Import mode:"), &dialog), row, 0);
    grid->addWidget(mode, row, 1);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
  {
    return;
  }
  const ImportDirectoryMode chosen = static_cast<ImportDirectoryMode>(mode->currentData().toInt());
  // The mode is remembered only after the dialog is accepted; cancelling leaves the preference as
  // it was.
  this->setImportDirectoryMode(chosen);
  this->importDirectories(dialog.selectedFiles(), chosen);
}

// Removes without asking, as scripts need. Returns false if at least one series could not be
// removed, and true when nothing is selected, since nothing failed.
bool ctkDICOMBrowser::removeSelectedItems()
{
  Q_D(ctkDICOMBrowser);
  ctkDICOMTableManager* tables = d->TableManager;
  // Series selected directly take precedence; only without them does the removal widen to the
  // series that the whole selection stands for.
  QStringList series = tables->currentSeriesSelection();
  if (series.isEmpty())
  {
    series = tables->seriesOfSelection();
  }
  if (series.isEmpty())
  {
    return true;
  }
  // Files the database copied into its own folder go with their rows;
  // linked files stay where they are.
  const QString store =
    d->Database->databaseDirectory().isEmpty()
      ? QString()
      : QDir::cleanPath(QFileInfo(d->Database->databaseDirectory() + "/dicom").absoluteFilePath()) + "/";
  // One failure doesn't stop the loop: the other series are still removed and the result only
  // records that something stayed.
  bool removed = true;
  for (const QString& uid : series)
  {
    // The file list must be fetched before removeSeries(), because afterwards the database no
    // longer has the rows that name the files.
    const QStringList files = d->Database->filesForSeries(uid);
    if (!d->Database->removeSeries(uid))
    {
      removed = false;
      // Skips the deletion below, so a series still listed in the database keeps its files.
      continue;
    }
    for (const QString& file : files)
    {
      const QString path = QDir::cleanPath(QFileInfo(file).absoluteFilePath());
      // The slash at the end of store limits the match to that folder: /db/dicom/a.dcm is deleted,
      // while /db/dicom2/a.dcm is not. Both paths are cleaned first, so ".." parts can't distort
      // the comparison. An empty store would match every path, hence the first test.
      if (!store.isEmpty() && path.startsWith(store))
      {
        QFile::remove(path);
      }
    }
  }
  tables->updateTableViews();
  return removed;
}

// Opens a separate window on the files selected at this moment; later changes of the selection
// don't alter its list.
void ctkDICOMBrowser::showMetadataForSelection()
{
  const QStringList files = this->fileListForCurrentSelection();
  if (files.isEmpty())
  {
    return;
  }
  QDialog* dialog = new QDialog(this);
  dialog->setObjectName("MetadataDialog");
  // show() returns at once, so the dialog can't live on the stack. This attribute deletes it when
  // closed instead of leaving it until the browser is destroyed.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(tr("DICOM attributes"));
  QVBoxLayout* layout = new QVBoxLayout(dialog);
  ctkDICOMObjectListWidget* list = new ctkDICOMObjectListWidget(dialog);
  list->setObjectName("ObjectListWidget");
  list->setFileList(files);
  layout->addWidget(list);
  dialog->resize(800, 600);
  dialog->show();
}
