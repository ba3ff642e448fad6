/*
 * Collects files from pickers, dropped URLs, folders, .zip archives and exec() properties into a
 * table, then loads the checked rows in one request. The private class is the window itself and
 * holds the table; the public class wraps it and runs it modally. The different sources end in
 * addFile(), which adds a row and selects its first reader, and that selection builds the reader's
 * options through onFileTypeChanged(). The table is the only record of what is listed: duplicates,
 * unpacked folders still in use and the final request are worked out from its rows. exec() empties
 * it on both outcomes.
 */
#include "qTarnelDataDialog_p.h"

#include "qTarnelApplication.h"
#include "qTarnelIODialogUtils_p.h"
#include "qTarnelIOManager.h"
#include "qTarnelIOOptionsWidget.h"
#include "qTarnelStandardFileDialog.h"

#include <qTarnelCoreIOManager.h>
#include <qTarnelIOOptions.h>

#include <ctkCheckableHeaderView.h>
#include <ctkCheckableModelHelper.h>

#include <vtkKSDLArchive.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkNew.h>

#include <QApplication>
#include <QComboBox>
#include <QDebug>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>

namespace
{
// Null when there is no application object, so callers test the result before using it.
qTarnelCoreIOManager* coreIOManager()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? app->coreIOManager() : nullptr;
}

// Cells are addressed by these indexes throughout, so they must match the column order of the
// table in the form.
const int FileColumn = 0;
const int TypeColumn = 1;
const int OptionsColumn = 2;
} // namespace

//-----------------------------------------------------------------------------
qTarnelDataDialogPrivate::qTarnelDataDialogPrivate(qTarnelDataDialog& object)
  : QDialog(nullptr)
  , q_ptr(&object)
{
}

qTarnelDataDialogPrivate::~qTarnelDataDialogPrivate() = default;

void qTarnelDataDialogPrivate::init()
{
  // A name set before init() is put back after setupUi(), so the form cannot replace it.
  const QString name = this->objectName();
  this->setupUi(this);
  if (!name.isEmpty())
  {
    this->setObjectName(name);
  }

  qTarnelIODialogUtils::installCheckableHeader(this->FileWidget, FileColumn);

  // The file column takes the spare width, so the last column must not stretch as well.
  this->FileWidget->horizontalHeader()->setStretchLastSection(false);
  this->FileWidget->horizontalHeader()->setSectionResizeMode(FileColumn, QHeaderView::Stretch);
  this->FileWidget->horizontalHeader()->setSectionResizeMode(TypeColumn, QHeaderView::ResizeToContents);
  this->FileWidget->horizontalHeader()->setSectionResizeMode(OptionsColumn, QHeaderView::ResizeToContents);
  // Column -1 names no sort column, so rows start out in the order they were added.
  this->FileWidget->sortItems(-1, Qt::AscendingOrder);

  connect(this->ShowOptionsCheckBox, SIGNAL(toggled(bool)), this, SLOT(showOptions(bool)));
  // setChecked(false) emits toggled() only if the box was checked, so the column is also hidden
  // explicitly below.
  this->ShowOptionsCheckBox->setChecked(false);
  this->FileWidget->setColumnHidden(OptionsColumn, true);
  this->resetColumnWidths(false);

  connect(this->AddDirectoryButton, SIGNAL(clicked()), this, SLOT(addDirectory()));
  connect(this->AddFilesButton, SIGNAL(clicked()), this, SLOT(addFiles()));
  QPushButton* resetButton = this->ButtonBox->button(QDialogButtonBox::Reset);
  connect(resetButton, SIGNAL(clicked()), this, SLOT(reset()));

  this->setAcceptDrops(true);
  // Push buttons in a QDialog are auto-default; without this, pressing Enter could clear the list
  // or open a picker instead of confirming the dialog.
  for (QPushButton* button : { resetButton, this->AddDirectoryButton, this->AddFilesButton })
  {
    button->setDefault(false);
    button->setAutoDefault(false);
  }
}

//-----------------------------------------------------------------------------
bool qTarnelDataDialogPrivate::isListed(const QString& absolutePath) const
{
  // Paths are compared as exact text, so a file reached under two different absolute paths gets
  // two rows.
  for (int row = 0; row < this->FileWidget->rowCount(); ++row)
  {
    QTableWidgetItem* item = this->FileWidget->item(row, FileColumn);
    if (item && item->text() == absolutePath)
    {
      return true;
    }
  }
  return false;
}

// Adds one checked row, or nothing when the file is unreadable, already listed or has no reader. A
// non-empty readerDescription becomes the only choice in the row; otherwise the IO manager is
// asked for the descriptions that fit the file. ioProperties is used only together with a
// readerDescription.
void qTarnelDataDialogPrivate::addFile(const QFileInfo& file, const QString& readerDescription,
  qTarnelIO::IOProperties* ioProperties)
{
  if (!file.isFile() || !file.exists() || !file.isReadable())
  {
    return;
  }
  const QString absolutePath = file.absoluteFilePath();
  if (this->isListed(absolutePath))
  {
    return;
  }
  // True means the archive's contents were listed in place of the archive. After a refusal or a
  // failed extraction the .zip goes on as an ordinary file and is listed if a reader accepts it.
  if (this->checkAndHandleArchive(file))
  {
    return;
  }
  qTarnelCoreIOManager* ioManager = coreIOManager();
  QStringList descriptions;
  if (!readerDescription.isEmpty())
  {
    descriptions << readerDescription;
  }
  else if (ioManager)
  {
    descriptions = ioManager->fileDescriptions(absolutePath);
  }
  if (descriptions.isEmpty())
  {
    return;
  }

  // With sorting on, setting an item could move the new row at once, and the later calls using
  // this row number would then hit another file.
  const bool sortingEnabled = this->FileWidget->isSortingEnabled();
  this->FileWidget->setSortingEnabled(false);
  const int row = this->FileWidget->rowCount();
  this->FileWidget->insertRow(row);

  QTableWidgetItem* fileItem = new QTableWidgetItem(absolutePath);
  fileItem->setFlags((fileItem->flags() & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable);
  fileItem->setCheckState(Qt::Checked);
  this->FileWidget->setItem(row, FileColumn, fileItem);

  QComboBox* descriptionComboBox = new QComboBox(this->FileWidget);
  for (const QString& description : descriptions)
  {
    // The visible text is the reader description and the item data is its file type, which
    // selectedFiles() reads back.
    descriptionComboBox->addItem(description, ioManager ? ioManager->fileTypeFromDescription(description) : QString());
  }
  // Adding items to an empty combo box selects the first one by itself. The selection is cleared
  // before connecting so that setCurrentIndex(0) below is a real change and emits
  // currentTextChanged().
  descriptionComboBox->setCurrentIndex(-1);
  connect(descriptionComboBox, SIGNAL(currentTextChanged(QString)), this, SLOT(onFileTypeChanged(QString)));
  connect(descriptionComboBox, SIGNAL(textActivated(QString)), this, SLOT(onFileTypeActivated(QString)));
  this->FileWidget->setCellWidget(row, TypeColumn, descriptionComboBox);
  // This runs onFileTypeChanged() synchronously, which finds the row by its combo box and reads
  // the path from the file item. Both must therefore be in the table already; afterwards the
  // options widget, if the reader has one, is in place.
  descriptionComboBox->setCurrentIndex(0);

  if (ioProperties && !readerDescription.isEmpty())
  {
    if (qTarnelIOOptionsWidget* options =
          qobject_cast<qTarnelIOOptionsWidget*>(this->FileWidget->cellWidget(row, OptionsColumn)))
    {
      options->updateGUI(*ioProperties);
    }
  }
  this->FileWidget->setSortingEnabled(sortingEnabled);
}

void qTarnelDataDialogPrivate::addDirectory(const QDir& directory)
{
  // The visited set lives for one walk only; repeated files across walks are caught by isListed().
  QSet<QString> visited;
  this->addDirectory(directory, visited);
}

void qTarnelDataDialogPrivate::addDirectory(const QDir& directory, QSet<QString>& visited)
{
  // A folder reached twice (through a link, a bind mount...) is listed once,
  // so that a walk over a cycle ends.
  const QString canonicalPath = QFileInfo(directory.absolutePath()).canonicalFilePath();
  // canonicalFilePath() is empty for a folder that does not exist, which ends the walk here too.
  if (canonicalPath.isEmpty() || visited.contains(canonicalPath))
  {
    return;
  }
  visited.insert(canonicalPath);

  QFileInfoList entries =
    directory.entryInfoList(QDir::Files | QDir::AllDirs | QDir::Readable | QDir::NoDotAndDotDot, QDir::Unsorted);
  if (qTarnelCoreIOManager* ioManager = coreIOManager())
  {
    QFileInfo archetype;
    QString readerDescription;
    qTarnelIO::IOProperties properties;
    // The readers see the whole folder first and may recognise several files as one item, which is
    // listed through its archetype with the reader they chose. The loop below then walks what this
    // call leaves in entries; an archetype still among them is skipped as a duplicate.
    if (ioManager->examineFileInfoList(entries, archetype, readerDescription, properties))
    {
      this->addFile(archetype, readerDescription, &properties);
    }
  }
  for (const QFileInfo& entry : entries)
  {
    if (entry.isDir())
    {
      // Linked folders are not entered: they may lead back into the tree.
      if (!entry.isSymLink())
      {
        this->addDirectory(QDir(entry.absoluteFilePath()), visited);
      }
    }
    else
    {
      // A .zip found during the walk asks its own question, and its contents are listed by a new,
      // nested walk.
      this->addFile(entry, QString());
    }
  }
  this->resetColumnWidths(false);
}

// Keeps the folders that some row points into at this moment. Dropping the last reference to a
// QTemporaryDir deletes the folder from disk, so this must not run while files of an unlisted
// folder are still needed.
void qTarnelDataDialogPrivate::releaseUnusedArchiveFolders()
{
  QList<QSharedPointer<QTemporaryDir>> kept;
  for (const QSharedPointer<QTemporaryDir>& folder : this->ArchiveFolders)
  {
    // The trailing slash stops a folder from matching a longer sibling name: "/tmp/ab/" is no
    // prefix of "/tmp/abc/x".
    const QString prefix = QDir(folder->path()).absolutePath() + "/";
    bool used = false;
    for (int row = 0; row < this->FileWidget->rowCount() && !used; ++row)
    {
      QTableWidgetItem* item = this->FileWidget->item(row, FileColumn);
      used = item && item->text().startsWith(prefix);
    }
    if (used)
    {
      kept << folder;
    }
  }
  this->ArchiveFolders = kept;
}

bool qTarnelDataDialogPrivate::checkAndHandleArchive(const QFileInfo& file)
{
  // Only the last suffix counts, in any case: "scan.ZIP" and "scan.tar.zip" both match.
  if (file.suffix().toLower() != "zip")
  {
    return false;
  }
  QMessageBox question(QMessageBox::Question, tr("Open archive?"),
    tr("The selected file is a .zip archive, open it and load contents?"), QMessageBox::Yes | QMessageBox::No, this);
  question.setDefaultButton(QMessageBox::NoButton);
  if (qTarnelApplication::runModal(&question) != QMessageBox::Yes)
  {
    return false;
  }
  // This is the only reference until the folder is stored in ArchiveFolders, so each early return
  // below also removes the folder from disk.
  QSharedPointer<QTemporaryDir> folder(new QTemporaryDir);
  if (!folder->isValid())
  {
    qWarning() << Q_FUNC_INFO << "failed: cannot create a temporary folder to unpack" << file.absoluteFilePath();
    return false;
  }
  vtkNew<vtkKSDLMessageCollection> messages;
  if (!vtkKSDLArchive::Unzip(file.absoluteFilePath().toUtf8().toStdString(), folder->path().toUtf8().toStdString(),
        messages))
  {
    // Nothing of a refused archive is written; the folder goes with it.
    const QString details = QString::fromStdString(messages->GetAllMessagesAsString());
    qWarning() << Q_FUNC_INFO << "failed: the archive" << file.absoluteFilePath() << "was not opened:" << details;
    QMessageBox warning(QMessageBox::Warning, tr("Open archive"),
      tr("The archive %1 cannot be opened.").arg(file.absoluteFilePath()), QMessageBox::Ok, this);
    warning.setDetailedText(details);
    warning.setInformativeText(details);
    qTarnelApplication::runModal(&warning);
    return false;
  }
  // The new folder has no rows yet and would count as unused, so old folders are released before
  // it is stored.
  this->releaseUnusedArchiveFolders();
  this->ArchiveFolders << folder;
  this->addDirectory(QDir(folder->path()));
  return true;
}

//-----------------------------------------------------------------------------
void qTarnelDataDialogPrivate::addDirectory()
{
  const QString directory = qTarnelStandardFileDialog::getExistingDirectory(qTarnelIO::IOProperties());
  if (directory.isEmpty())
  {
    return;
  }
  // Sorting is switched off for the whole walk. addFile() then saves and restores "off" for each
  // row, and the table is sorted once at the end instead of after each file.
  const bool sortingEnabled = this->FileWidget->isSortingEnabled();
  this->FileWidget->setSortingEnabled(false);
  this->addDirectory(QDir(directory));
  this->FileWidget->setSortingEnabled(sortingEnabled);
}

void qTarnelDataDialogPrivate::addFiles()
{
  const QStringList files = qTarnelStandardFileDialog::getOpenFileName(qTarnelIO::IOProperties());
  for (const QString& file : files)
  {
    this->addFile(QFileInfo(file), QString());
  }
  this->resetColumnWidths(false);
}

// Removing the rows also deletes their items, combo boxes and options widgets. Unpacked archive
// folders stay on disk until another archive is opened or the dialog is destroyed.
void qTarnelDataDialogPrivate::clearRows()
{
  this->FileWidget->setRowCount(0);
  // resetColumnWidths() may have left this column at a fixed width that suited the removed paths.
  this->FileWidget->horizontalHeader()->setSectionResizeMode(FileColumn, QHeaderView::Stretch);
}

void qTarnelDataDialogPrivate::reset()
{
  this->clearRows();
}

void qTarnelDataDialogPrivate::showOptions(bool show)
{
  // Keeps the check box in step when the slot is called directly. When the box itself sent the
  // signal, the state is unchanged and nothing is emitted again.
  this->ShowOptionsCheckBox->setChecked(show);
  this->FileWidget->setColumnHidden(OptionsColumn, !show);
  this->resetColumnWidths(false);
  if (show)
  {
    if (QCoreApplication::instance())
    {
      // The scroll bar's range is updated by pending layout events, so these are handled before
      // its maximum is read. User input is held back so that no click can change the table in
      // between.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    this->FileWidget->horizontalScrollBar()->setValue(this->FileWidget->horizontalScrollBar()->maximum());
  }
}

void qTarnelDataDialogPrivate::resetColumnWidths(bool forceFileColumnStretch)
{
  for (int row = 0; row < this->FileWidget->rowCount(); ++row)
  {
    this->fitRowHeight(row);
  }
  QHeaderView* header = this->FileWidget->horizontalHeader();
  // With the options hidden, the file column simply fills the table. Otherwise it is sized to its
  // contents, can be dragged by the user and is capped below.
  if (forceFileColumnStretch || this->FileWidget->isColumnHidden(OptionsColumn))
  {
    header->setSectionResizeMode(FileColumn, QHeaderView::Stretch);
    return;
  }
  this->FileWidget->resizeColumnToContents(FileColumn);
  this->FileWidget->resizeColumnToContents(OptionsColumn);
  header->setSectionResizeMode(FileColumn, QHeaderView::Interactive);
  // The cap leaves room for the type column and up to 60 pixels of the options. In a table 800
  // wide with type 150 and options 300, the limit is 800 - 60 - 150 = 590, so a file column of 700
  // shrinks to 590.
  const int limit = this->FileWidget->width() - qMin(this->FileWidget->columnWidth(OptionsColumn), 60) -
                    this->FileWidget->columnWidth(TypeColumn);
  if (this->FileWidget->columnWidth(FileColumn) > limit)
  {
    // A very narrow table can make the limit negative, hence the floor at zero.
    this->FileWidget->setColumnWidth(FileColumn, qMax(limit, 0));
  }
}

//-----------------------------------------------------------------------------
int qTarnelDataDialogPrivate::senderRow() const
{
  // sender() is only set while a slot runs in response to a signal, so the two combo box slots
  // must not be called directly. The row is searched for each time because sorting can move rows
  // after the connection was made.
  QComboBox* comboBox = qobject_cast<QComboBox*>(this->sender());
  if (!comboBox)
  {
    qCritical() << "qTarnelDataDialogPrivate::onFileTypeChanged must be called"
                << "by a QComboBox signal";
    return -1;
  }
  for (int row = 0; row < this->FileWidget->rowCount(); ++row)
  {
    if (this->FileWidget->cellWidget(row, TypeColumn) == comboBox)
    {
      return row;
    }
  }
  qCritical() << "Can't find the item to update";
  return -1;
}

// Runs for a user's choice, for the first selection made in addFile() and for choices passed on by
// onFileTypeActivated().
void qTarnelDataDialogPrivate::onFileTypeChanged(const QString& description)
{
  const int row = this->senderRow();
  if (row < 0)
  {
    return;
  }
  QTableWidgetItem* fileItem = this->FileWidget->item(row, FileColumn);
  this->setFileOptions(row, fileItem ? fileItem->text() : QString(), description);
}

void qTarnelDataDialogPrivate::setFileOptions(int row, const QString& filePath, const QString& readerDescription)
{
  qTarnelCoreIOManager* ioManager = coreIOManager();
  // The options object returned here belongs to this method: it is either handed to the table or
  // deleted below.
  qTarnelIOOptions* options = ioManager ? ioManager->fileOptions(readerDescription) : nullptr;
  qTarnelIOOptionsWidget* widget = dynamic_cast<qTarnelIOOptionsWidget*>(options);
  if (widget)
  {
    widget->setMinimumWidth(qMax(0, widget->sizeHint().width()));
    // The widget gets the path here because selectedFiles() takes the row's file name from the
    // widget's properties when there is one.
    widget->setFileName(filePath);
  }
  else
  {
    // Reached with null or with options that are no widget. The null widget then clears the cell,
    // so options of the previous reader do not linger.
    delete options;
  }
  // setCellWidget() deletes the widget it replaces.
  this->FileWidget->setCellWidget(row, OptionsColumn, widget);
  this->FileWidget->resizeColumnToContents(OptionsColumn);
  this->fitRowHeight(row);
}

void qTarnelDataDialogPrivate::fitRowHeight(int row)
{
  // A row is as tall as its options when they take more than one row of
  // controls and the Options column is shown.
  QWidget* options = this->FileWidget->cellWidget(row, OptionsColumn);
  // With a default height of 30, options that need 75 make the row 75 high; once the column is
  // hidden the row goes back to 30.
  const int height = options && !this->FileWidget->isColumnHidden(OptionsColumn) ? options->sizeHint().height() : 0;
  this->FileWidget->setRowHeight(row, qMax(this->FileWidget->verticalHeader()->defaultSectionSize(), height));
}

// True only when both rows offer the same descriptions in the same order; lists "A, B" and "B, A"
// do not match.
bool qTarnelDataDialogPrivate::haveSameTypeOption(int row1, int row2) const
{
  QComboBox* box1 = qobject_cast<QComboBox*>(this->FileWidget->cellWidget(row1, TypeColumn));
  QComboBox* box2 = qobject_cast<QComboBox*>(this->FileWidget->cellWidget(row2, TypeColumn));
  if (!box1 || !box2 || box1->count() != box2->count())
  {
    return false;
  }
  for (int i = 0; i < box1->count(); ++i)
  {
    if (box1->itemText(i) != box2->itemText(i))
    {
      return false;
    }
  }
  return true;
}

// A choice is passed on to other rows only if Shift is held and the row it was made in is not
// unchecked.
bool qTarnelDataDialogPrivate::propagateChange(int row) const
{
  QTableWidgetItem* item = this->FileWidget->item(row, FileColumn);
  return item && item->checkState() != Qt::Unchecked && (QApplication::keyboardModifiers() & Qt::ShiftModifier);
}

// Connected to textActivated(), which only a user's choice emits. The setCurrentIndex() calls
// below therefore do not come back here, but they do emit currentTextChanged(), which rebuilds the
// options of each changed row.
void qTarnelDataDialogPrivate::onFileTypeActivated(const QString& description)
{
  const int row = this->senderRow();
  if (row < 0 || !this->FileWidget->item(row, FileColumn))
  {
    return;
  }
  if (!this->propagateChange(row))
  {
    return;
  }
  for (int i = 0; i < this->FileWidget->rowCount(); ++i)
  {
    if (!this->haveSameTypeOption(row, i))
    {
      continue;
    }
    // Not null here: haveSameTypeOption() has just found a combo box in this row.
    QComboBox* comboBox = qobject_cast<QComboBox*>(this->FileWidget->cellWidget(i, TypeColumn));
    const int index = comboBox->findText(description, Qt::MatchExactly | Qt::MatchCaseSensitive);
    qDebug() << "id" << index;
    if (index >= 0)
    {
      comboBox->setCurrentIndex(index);
    }
  }
}

//-----------------------------------------------------------------------------
QList<qTarnelIO::IOProperties> qTarnelDataDialogPrivate::selectedFiles()
{
  QList<qTarnelIO::IOProperties> files;
  for (int row = 0; row < this->FileWidget->rowCount(); ++row)
  {
    QTableWidgetItem* fileItem = this->FileWidget->item(row, FileColumn);
    // Rows that are not checked stay in the table but add nothing to the request.
    if (!fileItem || fileItem->checkState() != Qt::Checked)
    {
      continue;
    }
    qTarnelIO::IOProperties properties;
    QComboBox* comboBox = qobject_cast<QComboBox*>(this->FileWidget->cellWidget(row, TypeColumn));
    // currentData() holds the file type stored by addFile(), not the description shown to the
    // user.
    properties["fileType"] = comboBox ? comboBox->currentData().toString() : QString();
    if (qTarnelIOOptionsWidget* options =
          qobject_cast<qTarnelIOOptionsWidget*>(this->FileWidget->cellWidget(row, OptionsColumn)))
    {
      const qTarnelIO::IOProperties& optionProperties = options->properties();
      qTarnelIODialogUtils::mergeProperties(properties, optionProperties);
    }
    else
    {
      // Without an options widget nothing else supplies the path, so it comes from the row's text.
      properties["fileName"] = fileItem->text();
    }
    files << properties;
  }
  return files;
}

//-----------------------------------------------------------------------------
void qTarnelDataDialogPrivate::dragEnterEvent(QDragEnterEvent* event)
{
  // The private object is the widget that receives drag events, but the public class decides what
  // is accepted and handles the drop.
  Q_Q(qTarnelDataDialog);
  if (q->isMimeDataAccepted(event->mimeData()))
  {
    event->accept();
  }
}

void qTarnelDataDialogPrivate::dropEvent(QDropEvent* event)
{
  Q_Q(qTarnelDataDialog);
  q->dropEvent(event);
}

//-----------------------------------------------------------------------------
qTarnelDataDialog::qTarnelDataDialog(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelDataDialogPrivate(*this))
{
  // init() runs here rather than in the private constructor, once d_ptr is set.
  Q_D(qTarnelDataDialog);
  d->init();
}

qTarnelDataDialog::~qTarnelDataDialog() = default;

qTarnelIO::IOFileType qTarnelDataDialog::fileType() const
{
  // The dialog is not tied to one file type; each row carries its own.
  return QString("NoFile");
}

QString qTarnelDataDialog::description() const
{
  return tr("Any Data");
}

qTarnelFileDialog::IOAction qTarnelDataDialog::action() const
{
  return qTarnelFileDialog::Read;
}

QWidget* qTarnelDataDialog::window() const
{
  Q_D(const qTarnelDataDialog);
  // The window remains owned by d_ptr, so callers may fill or read it but must not delete it.
  return const_cast<qTarnelDataDialogPrivate*>(d);
}

void qTarnelDataDialog::addFile(QString filePath)
{
  Q_D(qTarnelDataDialog);
  // Column widths are not refitted here; exec() does that before the window is shown.
  d->addFile(QFileInfo(filePath), QString());
}

void qTarnelDataDialog::addDirectory(QString directoryPath)
{
  Q_D(qTarnelDataDialog);
  d->addDirectory(QDir(directoryPath));
}

bool qTarnelDataDialog::isMimeDataAccepted(const QMimeData* mimeData) const
{
  return mimeData && mimeData->hasFormat("text/uri-list");
}

void qTarnelDataDialog::dropEvent(QDropEvent* event)
{
  Q_D(qTarnelDataDialog);
  if (!event || !event->mimeData())
  {
    return;
  }
  bool pathsFound = false;
  for (const QUrl& url : event->mimeData()->urls())
  {
    if (!url.isValid() || url.isEmpty())
    {
      continue;
    }
    // toLocalFile() is empty for a URL that is not a local file, such as an http one, so those are
    // skipped.
    const QString localPath = url.toLocalFile();
    const QFileInfo info(localPath);
    if (localPath.isEmpty() || !info.exists())
    {
      continue;
    }
    if (info.isDir())
    {
      d->addDirectory(QDir(localPath));
      pathsFound = true;
    }
    else if (info.isFile())
    {
      d->addFile(info, QString());
      pathsFound = true;
    }
  }
  // The event is accepted when a dropped path exists, even if no reader took it and no row was
  // added.
  if (pathsFound)
  {
    event->setDropAction(event->proposedAction());
    event->accept();
  }
}

// Runs the dialog once. Rows added earlier through addFile() or addDirectory() are kept and
// offered together with the files given here. Returns false on cancel or when loading fails.
bool qTarnelDataDialog::exec(const qTarnelIO::IOProperties& readerProperties)
{
  Q_D(qTarnelDataDialog);
  // Files given to the dialog are listed as rows; they are not part of the
  // properties every row's request gets (a "fileName" there would replace
  // the file of every row).
  QStringList givenFiles;
  for (const char* key : { "fileNames", "fileName" })
  {
    const QVariant value = readerProperties.value(key);
    // A list adds one row per entry and a plain string adds one; a missing key gives an empty
    // string and is skipped.
    if (value.userType() == QMetaType::QStringList || value.userType() == QMetaType::QVariantList)
    {
      givenFiles << value.toStringList();
    }
    else if (!value.toString().isEmpty())
    {
      givenFiles << value.toString();
    }
  }
  qTarnelIO::IOProperties commonProperties = readerProperties;
  commonProperties.remove("fileNames");
  commonProperties.remove("fileName");
  for (const QString& file : givenFiles)
  {
    d->addFile(QFileInfo(file), QString());
  }
  d->resetColumnWidths(false);

  qTarnelApplication* app = qTarnelApplication::application();
  QMainWindow* mainWindow = app ? app->mainWindow() : nullptr;
  // setParent() resets a widget's window flags, so they are saved here and set again after the
  // parent changes.
  const Qt::WindowFlags originalFlags = d->windowFlags();
  if (mainWindow)
  {
    d->setParent(mainWindow);
    d->setWindowFlags(originalFlags);
  }
  d->setWindowFlags(d->windowFlags() | Qt::WindowMaximizeButtonHint);
  const int result = qTarnelApplication::runModal(d);
  if (mainWindow)
  {
    // The main window is the parent only while the dialog runs. d_ptr owns the dialog, and a
    // lasting parent would delete it a second time.
    d->setParent(nullptr);
  }
  // Also takes back the maximize button added for this run.
  d->setWindowFlags(originalFlags);

  if (result != QDialog::Accepted)
  {
    d->clearRows();
    return false;
  }
  QList<qTarnelIO::IOProperties> files = d->selectedFiles();
  for (qTarnelIO::IOProperties& file : files)
  {
    // The common properties are merged after the row's own.
    qTarnelIODialogUtils::mergeProperties(file, commonProperties);
  }
  vtkNew<vtkKSDLMessageCollection> messages;
  qTarnelCoreIOManager* ioManager = coreIOManager();
  // Without an IO manager the load counts as failed. With no row checked, the manager is still
  // called, with an empty list.
  const bool success = ioManager && ioManager->loadNodes(files, nullptr, messages);
  qTarnelIOManager::showLoadNodesResultDialog(success, messages);
  // The request was copied out of the table, so the rows can go; the next run then starts empty.
  d->clearRows();
  return success;
}
