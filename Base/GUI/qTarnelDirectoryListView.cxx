/*
 * Keeps a list of existing folders in an item model with one row per folder, shown by a list view.
 * Each row stores the absolute path beside the shown text, and the duplicate test compares the
 * stored path, so a folder given once as a relative and once as an absolute path makes one row.
 * Public calls and drops add rows through the private addDirectory(), which emits nothing; its
 * callers emit directoryListChanged(), so that replacing a whole list signals once rather than
 * once per row.
 */
#include "qTarnelDirectoryListView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListView>
#include <QMimeData>
#include <QSet>
#include <QStandardItemModel>
#include <QUrl>

class qTarnelDirectoryListViewPrivate
{
  Q_DECLARE_PUBLIC(qTarnelDirectoryListView);

protected:
  qTarnelDirectoryListView* const q_ptr;

public:
  explicit qTarnelDirectoryListViewPrivate(qTarnelDirectoryListView& object)
    : q_ptr(&object)
  {
  }
  void init();
  /// Appends the folder when it exists and is not listed; emits nothing.
  void addDirectory(const QString& path);
  QStringList rows(const QModelIndexList& indexes, bool absolutePath) const;

  QListView* ListView = nullptr;
  QStandardItemModel DirectoryListModel;
};

void qTarnelDirectoryListViewPrivate::init()
{
  Q_Q(qTarnelDirectoryListView);
  this->ListView = new QListView;
  this->ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  this->ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  this->ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QHBoxLayout* layout = new QHBoxLayout;
  layout->addWidget(this->ListView);
  layout->setContentsMargins(0, 0, 0, 0);
  // The view was created without a parent; setLayout() gives it to the widget, which then deletes
  // it.
  q->setLayout(layout);
  this->ListView->setModel(&this->DirectoryListModel);
}

void qTarnelDirectoryListViewPrivate::addDirectory(const QString& path)
{
  Q_Q(qTarnelDirectoryListView);
  const QString absolutePath = QFileInfo(path).absoluteFilePath();
  if (path.isEmpty() || !QFileInfo::exists(absolutePath) || q->hasDirectory(absolutePath))
  {
    return;
  }
  // The text stays as the caller gave it, because removeDirectory() later finds the row by exactly
  // this text.
  QStandardItem* item = new QStandardItem(path);
  item->setData(QVariant(absolutePath), Qt::ToolTipRole);
  item->setData(QVariant(absolutePath), qTarnelDirectoryListView::AbsolutePathRole);
  this->DirectoryListModel.appendRow(item);
}

QStringList qTarnelDirectoryListViewPrivate::rows(const QModelIndexList& indexes, bool absolutePath) const
{
  QStringList paths;
  for (const QModelIndex& index : indexes)
  {
    // The two roles come from different enumerations; the casts give both branches of the
    // conditional one type.
    paths
      << index.data(absolutePath ? int(qTarnelDirectoryListView::AbsolutePathRole) : int(Qt::DisplayRole)).toString();
  }
  return paths;
}

//-----------------------------------------------------------------------------
qTarnelDirectoryListView::qTarnelDirectoryListView(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelDirectoryListViewPrivate(*this))
{
  Q_D(qTarnelDirectoryListView);
  d->init();
  this->setAcceptDrops(true);
}

qTarnelDirectoryListView::~qTarnelDirectoryListView() = default;

bool qTarnelDirectoryListView::hasDirectory(const QString& path) const
{
  Q_D(const qTarnelDirectoryListView);
  // Links are not resolved, so a link to a listed folder counts as another folder.
  const QString absolutePath = QFileInfo(path).absoluteFilePath();
  for (int row = 0; row < d->DirectoryListModel.rowCount(); ++row)
  {
    if (d->DirectoryListModel.item(row)->data(AbsolutePathRole).toString() == absolutePath)
    {
      return true;
    }
  }
  return false;
}

QStringList qTarnelDirectoryListView::directoryList(bool absolutePath) const
{
  Q_D(const qTarnelDirectoryListView);
  QModelIndexList indexes;
  for (int row = 0; row < d->DirectoryListModel.rowCount(); ++row)
  {
    indexes << d->DirectoryListModel.index(row, 0);
  }
  return d->rows(indexes, absolutePath);
}

QStringList qTarnelDirectoryListView::selectedDirectoryList(bool absolutePath) const
{
  Q_D(const qTarnelDirectoryListView);
  QModelIndexList indexes = d->ListView->selectionModel()->selectedRows();
  // The selection model gives the rows in no promised order; sorting makes the result follow the
  // list from top to bottom.
  std::sort(indexes.begin(), indexes.end(),
    [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  return d->rows(indexes, absolutePath);
}

void qTarnelDirectoryListView::addDirectory(const QString& path)
{
  Q_D(qTarnelDirectoryListView);
  d->addDirectory(path);
  emit this->directoryListChanged();
}

void qTarnelDirectoryListView::setDirectoryList(const QStringList& paths)
{
  Q_D(qTarnelDirectoryListView);
  // The same folders, whatever their order or repetitions, are no change.
  QSet<QString> wanted;
  for (const QString& path : paths)
  {
    wanted.insert(QFileInfo(path).absoluteFilePath());
  }
  const QStringList current = this->directoryList(true);
  if (wanted == QSet<QString>(current.begin(), current.end()))
  {
    return;
  }
  // The old rows go first, so that the duplicate test in d->addDirectory() sees rows of the new
  // list only.
  d->DirectoryListModel.removeRows(0, d->DirectoryListModel.rowCount());
  for (const QString& path : paths)
  {
    d->addDirectory(path);
  }
  emit this->directoryListChanged();
}

void qTarnelDirectoryListView::removeDirectory(const QString& path)
{
  Q_D(qTarnelDirectoryListView);
  const QList<QStandardItem*> found = d->DirectoryListModel.findItems(path, Qt::MatchExactly);
  // Stops when no row shows the text and also when several do: the relative path "sub", added
  // under two different working directories, makes two rows with equal text and different absolute
  // paths.
  if (found.count() != 1)
  {
    return;
  }
  d->DirectoryListModel.removeRow(found.first()->row());
  emit this->directoryListChanged();
}

void qTarnelDirectoryListView::removeSelectedDirectories()
{
  Q_D(qTarnelDirectoryListView);
  QItemSelectionModel* selection = d->ListView->selectionModel();
  bool removed = false;
  // The selection is read again on each pass, because removing a row shifts those below it: with
  // rows 1 and 3 selected, removing 1 turns 3 into 2, and indexes fetched before would be stale.
  while (!selection->selectedRows().isEmpty())
  {
    d->DirectoryListModel.removeRow(selection->selectedRows().first().row());
    removed = true;
  }
  if (removed)
  {
    emit this->directoryListChanged();
  }
}

void qTarnelDirectoryListView::selectAllDirectories()
{
  Q_D(qTarnelDirectoryListView);
  d->ListView->selectAll();
}

void qTarnelDirectoryListView::clearDirectorySelection()
{
  Q_D(qTarnelDirectoryListView);
  d->ListView->clearSelection();
}

void qTarnelDirectoryListView::dragEnterEvent(QDragEnterEvent* event)
{
  if (event->mimeData()->hasFormat("text/uri-list"))
  {
    event->accept();
  }
}

void qTarnelDirectoryListView::dropEvent(QDropEvent* event)
{
  Q_D(qTarnelDirectoryListView);
  for (const QUrl& url : event->mimeData()->urls())
  {
    if (!url.isValid() || url.isEmpty())
    {
      continue;
    }
    // A URL that is not a local file gives an empty path, which is neither folder nor file and is
    // skipped below.
    const QFileInfo info(url.toLocalFile());
    if (info.isDir())
    {
      d->addDirectory(info.absoluteFilePath());
    }
    else if (info.isFile())
    {
      d->addDirectory(info.absolutePath());
    }
    else
    {
      continue;
    }
    emit this->directoryListChanged();
  }
}
