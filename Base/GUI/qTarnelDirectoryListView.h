#ifndef qTarnelDirectoryListView_h
#define qTarnelDirectoryListView_h

#include "qTarnelBaseQTGUIExport.h"

#include <QScopedPointer>
#include <QStringList>
#include <QWidget>

class qTarnelDirectoryListViewPrivate;

/// \brief An editable list of existing folders without duplicates.
///
/// Folders are added by call or by dropping files and folders on the widget
/// (a file brings its folder), and removed by call or as the selection. Each
/// row shows the path as it was given; its tool tip and the role
/// AbsolutePathRole hold the absolute path, on which duplicates are judged.
/// The list is the property directoryList, so that a settings panel can bind
/// it to a key.
class QTARNELBASEQTGUI_EXPORT qTarnelDirectoryListView : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(QStringList directoryList READ directoryList WRITE setDirectoryList NOTIFY directoryListChanged)

public:
  typedef QWidget Superclass;
  enum
  {
    AbsolutePathRole = Qt::UserRole + 1
  };

  explicit qTarnelDirectoryListView(QWidget* parent = nullptr);
  ~qTarnelDirectoryListView() override;

  /// True when a row holds the folder (absolute paths compared exactly).
  bool hasDirectory(const QString& path) const;
  /// The rows in order, as shown, or as absolute paths.
  QStringList directoryList(bool absolutePath = false) const;
  QStringList selectedDirectoryList(bool absolutePath = false) const;

signals:
  /// Emitted after every addDirectory(), also when nothing was added.
  void directoryListChanged();

public slots:
  /// Adds an existing folder not yet listed.
  void addDirectory(const QString& path);
  /// Replaces the list; the same folders in another order are no change.
  void setDirectoryList(const QStringList& paths);
  /// Removes the row showing exactly \a path, when only one does.
  void removeDirectory(const QString& path);
  void removeSelectedDirectories();
  void selectAllDirectories();
  void clearDirectorySelection();

protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

  QScopedPointer<qTarnelDirectoryListViewPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelDirectoryListView);
  Q_DISABLE_COPY(qTarnelDirectoryListView);
};

#endif
