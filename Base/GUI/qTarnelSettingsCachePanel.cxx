/*
 * Shows the state of a vtkCacheManager on a settings page and turns the user's input into calls on
 * it. updateFromCacheManager carries the state from manager to widgets: it runs on the manager's
 * ModifiedEvent, when the page is shown, on request and after a deletion command has run. In the
 * other direction, folder, size and redownload changes have their own slots, while pruning,
 * clearing and removing first pass confirmCacheOperationWithMissingSentinel. The table cells carry
 * the full path and the byte count as item data, which the removal code and its button read back
 * through the selected rows.
 */
#include "qTarnelSettingsCachePanel.h"
#include "ui_qTarnelSettingsCachePanel.h"

#include "qTarnelApplication.h"

#include <qTarnelRelativePathMapper.h>

#include <vtkCacheManager.h>
#include <vtkCommand.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSet>

namespace
{
/// A cell sorted by a number (a time, a size), not by its text.
class NumericTableWidgetItem : public QTableWidgetItem
{
public:
  NumericTableWidgetItem(const QString& text, double sortValue)
    : QTableWidgetItem(text)
    , SortValue(sortValue)
  {
  }
  ~NumericTableWidgetItem() override = default;
  // Text order would put "10.00 MB" before "9.00 MB". A cell of another type has no number to
  // compare with, so text order is used for it.
  bool operator<(const QTableWidgetItem& other) const override
  {
    const NumericTableWidgetItem* numeric = dynamic_cast<const NumericTableWidgetItem*>(&other);
    if (numeric)
    {
      return this->SortValue < numeric->SortValue;
    }
    return QTableWidgetItem::operator<(other);
  }
  double SortValue;
};

/// Sizes in decimal units: "5.0 KB" below 0.005 MB, "0.01 MB" from there.
QString sizeText(quint64 bytes)
{
  const double megabytes = static_cast<double>(bytes) / 1000000.0;
  // 4999 bytes give "5.0 KB"; 5000 bytes are exactly at the limit and give "0.01 MB".
  if (megabytes < 0.005)
  {
    return qTarnelSettingsCachePanel::tr("%1 KB").arg(static_cast<double>(bytes) / 1000.0, 0, 'f', 1);
  }
  return qTarnelSettingsCachePanel::tr("%1 MB").arg(megabytes, 0, 'f', 2);
}

enum Columns
{
  ModifiedColumn = 0,
  NameColumn = 1,
  SizeColumn = 2
};

void warn(QWidget* parent, const QString& title, const QString& text)
{
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
  qTarnelApplication::runModal(&box);
}
} // namespace

class qTarnelSettingsCachePanelPrivate : public Ui_qTarnelSettingsCachePanel
{
  Q_DECLARE_PUBLIC(qTarnelSettingsCachePanel);

protected:
  qTarnelSettingsCachePanel* const q_ptr;

public:
  explicit qTarnelSettingsCachePanelPrivate(qTarnelSettingsCachePanel& object)
    : q_ptr(&object)
  {
  }
  void init();
  /// The distinct rows with a selected cell, in order.
  QList<int> selectedRows() const;
  /// Puts \a folder into the folder button without calling setCachePath.
  void showFolder(const QString& folder);

  // Not owned: nothing here deletes it or takes a reference. While it is null the page is disabled
  // and the slots that need it return early.
  vtkCacheManager* CacheManager = nullptr;
};

void qTarnelSettingsCachePanelPrivate::init()
{
  Q_Q(qTarnelSettingsCachePanel);
  this->setupUi(q);
  // The value signals also fire when code changes a widget, so their slots must accept calls that
  // no user made, including calls before a manager is set.
  QObject::connect(this->CachePathButton, SIGNAL(directoryChanged(QString)), q, SLOT(setCachePath(QString)));
  QObject::connect(this->CacheSizeSpinBox, SIGNAL(valueChanged(int)), q, SLOT(setCacheSize(int)));
  QObject::connect(this->ForceRedownloadCheckBox, SIGNAL(toggled(bool)), q, SLOT(setForceRedownload(bool)));
  QObject::connect(this->updateCacheUsageInformationButton, SIGNAL(clicked(bool)), q, SLOT(updateFromCacheManager()));
  QObject::connect(this->RemoveSelectedCachePushButton, SIGNAL(clicked()), q, SLOT(removeSelectedCacheItems()));
  QObject::connect(this->FilesTableWidget, SIGNAL(itemSelectionChanged()), q, SLOT(updateRemoveSelectedButton()));
  QObject::connect(this->PruneCachePushButton, SIGNAL(clicked()), q, SLOT(pruneCache()));
  QObject::connect(this->ClearCachePushButton, SIGNAL(clicked()), q, SLOT(clearCache()));

  this->FilesTableWidget->setColumnCount(3);
  this->FilesTableWidget->setHorizontalHeaderLabels(QStringList() << qTarnelSettingsCachePanel::tr("Modified")
                                                                  << qTarnelSettingsCachePanel::tr("Name")
                                                                  << qTarnelSettingsCachePanel::tr("Size"));
  QHeaderView* header = this->FilesTableWidget->horizontalHeader();
  header->setSectionResizeMode(ModifiedColumn, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
  header->setSectionResizeMode(SizeColumn, QHeaderView::ResizeToContents);
  this->FilesTableWidget->verticalHeader()->setVisible(false);
  this->FilesTableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
  this->FilesTableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
  this->FilesTableWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
  this->FilesTableWidget->setSortingEnabled(true);
  this->FilesTableWidget->sortByColumn(ModifiedColumn, Qt::DescendingOrder);
  this->RemoveSelectedCachePushButton->setEnabled(false);
}

QList<int> qTarnelSettingsCachePanelPrivate::selectedRows() const
{
  // selectedItems lists cells, not rows: two selected rows of three columns give six items, and
  // the set reduces them to two. It has no order of its own, hence the sort.
  QSet<int> rows;
  for (QTableWidgetItem* item : this->FilesTableWidget->selectedItems())
  {
    rows.insert(item->row());
  }
  QList<int> sorted(rows.begin(), rows.end());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

void qTarnelSettingsCachePanelPrivate::showFolder(const QString& folder)
{
  // The earlier blocking state is put back, not simply cleared, so a caller that had already
  // blocked the button keeps it blocked.
  const bool wasBlocked = this->CachePathButton->blockSignals(true);
  this->CachePathButton->setDirectory(folder);
  this->CachePathButton->blockSignals(wasBlocked);
}

//-----------------------------------------------------------------------------
qTarnelSettingsCachePanel::qTarnelSettingsCachePanel(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSettingsCachePanelPrivate(*this))
{
  Q_D(qTarnelSettingsCachePanel);
  d->init();
}

qTarnelSettingsCachePanel::~qTarnelSettingsCachePanel() = default;

void qTarnelSettingsCachePanel::setCacheManager(vtkCacheManager* cacheManager)
{
  Q_D(qTarnelSettingsCachePanel);
  if (cacheManager == d->CacheManager)
  {
    return;
  }
  // Runs while d->CacheManager still holds the previous manager, so that the observer is moved off
  // it before the pointer is overwritten.
  this->qvtkReconnect(d->CacheManager, cacheManager, vtkCommand::ModifiedEvent, this, SLOT(updateFromCacheManager()));
  d->CacheManager = cacheManager;
  // The widgets take the manager's current values here, before they are tied to their settings
  // keys below.
  this->updateFromCacheManager();
  if (!cacheManager)
  {
    return;
  }
  qTarnelRelativePathMapper* pathMapper =
    new qTarnelRelativePathMapper(d->CachePathButton, "directory", SIGNAL(directoryChanged(QString)));
  this->registerProperty("Cache/Path", pathMapper, "relativePath", SIGNAL(relativePathChanged(QString)));
  this->registerProperty("Cache/Size", d->CacheSizeSpinBox, "value", SIGNAL(valueChanged(int)));
  this->registerProperty("Cache/AutoPrune", d->AutoPruneCheckBox, "checked", SIGNAL(toggled(bool)));
  this->registerProperty("Cache/ForceRedownload", d->ForceRedownloadCheckBox, "checked", SIGNAL(toggled(bool)));
}

void qTarnelSettingsCachePanel::setCacheSize(int megabytes)
{
  Q_D(qTarnelSettingsCachePanel);
  if (d->CacheManager)
  {
    d->CacheManager->SetRemoteCacheLimit(megabytes);
  }
}

void qTarnelSettingsCachePanel::setForceRedownload(bool force)
{
  Q_D(qTarnelSettingsCachePanel);
  if (d->CacheManager)
  {
    d->CacheManager->SetEnableForceRedownload(force ? 1 : 0);
  }
}

void qTarnelSettingsCachePanel::updateFromCacheManager()
{
  Q_D(qTarnelSettingsCachePanel);
  this->setEnabled(d->CacheManager != nullptr);
  if (!d->CacheManager)
  {
    return;
  }
  const char* folder = d->CacheManager->GetRemoteCacheDirectory();
  // Signals are not blocked: if the button reports the change, setCachePath sees the folder the
  // manager already has and returns.
  d->CachePathButton->setDirectory(folder ? QString::fromUtf8(folder) : QString());
  d->CacheSizeSpinBox->setValue(d->CacheManager->GetRemoteCacheLimit());
  d->CacheManager->UpdateCacheInformation();

  const float used = d->CacheManager->GetCurrentCacheSize();
  d->UsedCacheSizeLabel->setText(tr("%1MB used").arg(qMax(0.0f, used), 0, 'f', 2));
  d->FreeCacheSizeLabel->setText(tr("%1MB free").arg(d->CacheManager->GetFreeCacheSpaceRemaining(), 0, 'f', 2));
  QPalette palette = this->palette();
  // Strictly greater: with a limit of 1000, a use of 1000 keeps the normal colour and 1000.5 turns
  // red. The palette starts from the panel's own, so the red goes away once the use drops.
  if (used > static_cast<float>(d->CacheManager->GetRemoteCacheLimit()))
  {
    palette.setBrush(QPalette::All, d->UsedCacheSizeLabel->foregroundRole(), QBrush(Qt::red, Qt::SolidPattern));
  }
  d->UsedCacheSizeLabel->setPalette(palette);
  d->FreeCacheSizeLabel->setPalette(palette);

  d->ForceRedownloadCheckBox->setChecked(d->CacheManager->GetEnableForceRedownload() == 1);

  QTableWidget* table = d->FilesTableWidget;
  // With sorting on, filling a cell of the sort column could move the row at once, and the next
  // cells would land in another entry's row.
  table->setSortingEnabled(false);
  table->setRowCount(0);
  for (const vtkCacheManager::CacheEntry& entry : d->CacheManager->GetCacheEntries())
  {
    const int row = table->rowCount();
    table->insertRow(row);
    const QString path = QString::fromUtf8(entry.Path.c_str());

    const QDateTime modified = QDateTime::fromSecsSinceEpoch(entry.ModifiedTime);
    // Only the day is shown, but sorting uses the full seconds, so entries of the same day still
    // stand in time order.
    QTableWidgetItem* modifiedItem =
      new NumericTableWidgetItem(modified.toString("yyyy-MM-dd"), static_cast<double>(entry.ModifiedTime));

    QString name = QFileInfo(path).fileName();
    if (entry.IsFolder)
    {
      name += tr(" [%1 files]").arg(entry.FileCount);
    }
    QTableWidgetItem* nameItem = new QTableWidgetItem(name);
    // removeSelectedCacheItems takes the full path from here, since the visible text is only the
    // file name, with a count added for folders.
    nameItem->setData(Qt::UserRole, path);
    nameItem->setToolTip(path);

    QTableWidgetItem* sizeItem = new NumericTableWidgetItem(sizeText(entry.Size), static_cast<double>(entry.Size));
    sizeItem->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The exact byte count lets updateRemoveSelectedButton add up sizes without the rounding of
    // the shown text.
    sizeItem->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(entry.Size));

    for (QTableWidgetItem* item : { modifiedItem, nameItem, sizeItem })
    {
      item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      if (entry.Highlight)
      {
        item->setForeground(QBrush(Qt::red, Qt::SolidPattern));
      }
    }
    table->setItem(row, ModifiedColumn, modifiedItem);
    table->setItem(row, NameColumn, nameItem);
    table->setItem(row, SizeColumn, sizeItem);
  }
  // Switching sorting back on sorts the filled table at once by the column the header marks as
  // sorted.
  table->setSortingEnabled(true);
  this->updateRemoveSelectedButton();
}

// Changes the cache folder in steps, each of which can stop the change: create the folder if
// needed, accept it, switch the manager, then mark the folder with the sentinel file. When a step
// fails, the button is set back to the old folder, since it may already show the new one.
void qTarnelSettingsCachePanel::setCachePath(const QString& path)
{
  Q_D(qTarnelSettingsCachePanel);
  if (!d->CacheManager)
  {
    return;
  }
  const char* current = d->CacheManager->GetRemoteCacheDirectory();
  const QString oldFolder = current ? QString::fromUtf8(current) : QString();
  if (path == oldFolder)
  {
    return;
  }
  // mkpath also creates missing parents. A folder created here is empty, so the check below
  // accepts it without a question.
  if (!QFileInfo(path).exists() && !QDir().mkpath(path))
  {
    d->showFolder(oldFolder);
    warn(this, tr("Failed to create cache folder"),
      tr("Failed to create cache directory %1. Make sure the parent directory is writable.")
        .arg(QDir::toNativeSeparators(path)));
    return;
  }
  const QByteArray pathUtf8 = path.toUtf8();
  // Evaluated left to right, so the user is asked only about a folder that has content and no
  // sentinel file.
  const bool accepted = d->CacheManager->IsDirectoryEmpty(pathUtf8.constData()) ||
                        d->CacheManager->HasSentinelFileInDirectory(pathUtf8.constData()) ||
                        this->confirmCacheOperationWithMissingSentinel(tr("selection of cache folder"), path);
  if (!accepted)
  {
    d->showFolder(oldFolder);
    return;
  }
  d->CacheManager->SetRemoteCacheDirectory(pathUtf8.constData());
  // An empty folder was accepted without a sentinel, so it gets one here. These calls name no
  // folder, so they must come after the switch.
  if (!d->CacheManager->HasSentinelFile() && !d->CacheManager->CreateSentinelFile())
  {
    const QByteArray oldUtf8 = oldFolder.toUtf8();
    // oldFolder is a copy made before the switch, so it supplies the text; current is only tested
    // for null, so that having had no folder is restored as null and not as an empty string.
    d->CacheManager->SetRemoteCacheDirectory(current ? oldUtf8.constData() : nullptr);
    d->showFolder(oldFolder);
    warn(this, tr("Failed to mark folder for cache use"),
      tr("Failed to create cache sentinel file in %1. Make sure the selected directory is writable.")
        .arg(QDir::toNativeSeparators(path)));
  }
}

// Stands in front of the operations that adopt a folder or delete from it. A marked folder passes
// without a dialog; for an unmarked one a Yes alone is not enough, as the sentinel must also be
// written. While that file stays, the same folder passes without a question.
bool qTarnelSettingsCachePanel::confirmCacheOperationWithMissingSentinel(const QString& operationName,
  const QString& folder)
{
  Q_D(qTarnelSettingsCachePanel);
  // With no cache folder set, pruning, clearing and removing all stop here.
  if (!d->CacheManager || folder.isEmpty())
  {
    return false;
  }
  const QByteArray folderUtf8 = folder.toUtf8();
  if (d->CacheManager->HasSentinelFileInDirectory(folderUtf8.constData()))
  {
    return true;
  }
  QMessageBox box(this);
  box.setIcon(QMessageBox::Warning);
  box.setWindowTitle(tr("Confirm %1").arg(operationName));
  box.setText(tr("Folder '%1' is not marked as a cache folder. Are you sure you want to proceed?").arg(folder));
  // Hidden entries are listed too: they would be deleted as well.
  const QFileInfoList entries =
    QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  if (!entries.isEmpty())
  {
    // Keeps the details short: 53 entries give 50 names and "... and 3 more item(s).".
    const int listed = 50;
    QStringList names;
    for (int i = 0; i < entries.size() && i < listed; ++i)
    {
      names << QDir::toNativeSeparators(entries.at(i).fileName());
    }
    QString details = tr("Selected folder contents:") + "\n" + names.join("\n");
    if (entries.size() > listed)
    {
      details += "\n" + tr("... and %1 more item(s).").arg(entries.size() - listed);
    }
    box.setDetailedText(details);
  }
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::No);
  if (qTarnelApplication::runModal(&box) != QMessageBox::Yes)
  {
    return false;
  }
  if (d->CacheManager->CreateSentinelFileInDirectory(folderUtf8.constData()))
  {
    return true;
  }
  warn(this, tr("Unable to Continue"),
    tr("Failed to create cache sentinel file in %1. Operation was canceled.").arg(folder));
  return false;
}

void qTarnelSettingsCachePanel::pruneCache()
{
  Q_D(qTarnelSettingsCachePanel);
  if (!d->CacheManager)
  {
    return;
  }
  const char* folder = d->CacheManager->GetRemoteCacheDirectory();
  if (!this->confirmCacheOperationWithMissingSentinel(tr("trimming the cache"),
        folder ? QString::fromUtf8(folder) : QString()))
  {
    return;
  }
  const bool pruned = d->CacheManager->PruneCache();
  // The page is refreshed before the warning appears, also after a partial failure, so the table
  // already shows what is left. clearCache follows the same order.
  this->updateFromCacheManager();
  if (!pruned)
  {
    warn(this, tr("Failed to prune the cache"), tr("Some cached files could not be removed."));
  }
}

void qTarnelSettingsCachePanel::clearCache()
{
  Q_D(qTarnelSettingsCachePanel);
  if (!d->CacheManager)
  {
    return;
  }
  const char* folder = d->CacheManager->GetRemoteCacheDirectory();
  if (!this->confirmCacheOperationWithMissingSentinel(tr("clearing the cache"),
        folder ? QString::fromUtf8(folder) : QString()))
  {
    return;
  }
  const bool cleared = d->CacheManager->ClearCache();
  this->updateFromCacheManager();
  if (!cleared)
  {
    warn(this, tr("Failed to clear the cache"), tr("Some cached files could not be removed."));
  }
}

void qTarnelSettingsCachePanel::removeSelectedCacheItems()
{
  Q_D(qTarnelSettingsCachePanel);
  const QList<int> rows = d->selectedRows();
  if (rows.isEmpty() || !d->CacheManager)
  {
    return;
  }
  const char* folder = d->CacheManager->GetRemoteCacheDirectory();
  if (!this->confirmCacheOperationWithMissingSentinel(tr("removing selected items"),
        folder ? QString::fromUtf8(folder) : QString()))
  {
    return;
  }
  // The paths are taken first: every deletion refreshes the table.
  QStringList paths;
  for (int row : rows)
  {
    if (QTableWidgetItem* item = d->FilesTableWidget->item(row, NameColumn))
    {
      paths << item->data(Qt::UserRole).toString();
    }
  }
  QStringList failed;
  // A failed deletion does not stop the rest; the failures are gathered into one message at the
  // end.
  for (const QString& path : paths)
  {
    if (!d->CacheManager->DeleteFromCache(path.toUtf8().constData()))
    {
      failed << QDir::toNativeSeparators(path);
    }
  }
  this->updateFromCacheManager();
  if (!failed.isEmpty())
  {
    warn(this, tr("Failed to remove cached items"),
      tr("These items could not be removed from the cache:") + "\n" + failed.join("\n"));
  }
}

void qTarnelSettingsCachePanel::updateRemoveSelectedButton()
{
  Q_D(qTarnelSettingsCachePanel);
  const QList<int> rows = d->selectedRows();
  if (rows.isEmpty())
  {
    d->RemoveSelectedCachePushButton->setEnabled(false);
    d->RemoveSelectedCachePushButton->setText(tr("Remove selected"));
    return;
  }
  // Rows of 3000000 and 1500000 bytes add up to 4500000, and the button reads "Remove selected (2
  // items, 4.50 MB)".
  quint64 bytes = 0;
  for (int row : rows)
  {
    if (QTableWidgetItem* item = d->FilesTableWidget->item(row, SizeColumn))
    {
      bytes += item->data(Qt::UserRole).toULongLong();
    }
  }
  d->RemoveSelectedCachePushButton->setEnabled(true);
  d->RemoveSelectedCachePushButton->setText(tr("Remove selected (%1 %2, %3)")
                                              .arg(rows.size())
                                              .arg(rows.size() == 1 ? tr("item") : tr("items"))
                                              .arg(sizeText(bytes)));
}

void qTarnelSettingsCachePanel::showEvent(QShowEvent* event)
{
  this->Superclass::showEvent(event);
  // Files can change on disk without the manager sending ModifiedEvent, so the page is read again
  // each time it is shown.
  this->updateFromCacheManager();
}
