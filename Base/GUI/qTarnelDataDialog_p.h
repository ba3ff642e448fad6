#ifndef qTarnelDataDialog_p_h
#define qTarnelDataDialog_p_h

//
//  W A R N I N G
//  -------------
//
// This file is not part of the library's public interface. It may change
// from version to version.
//

#include "qTarnelDataDialog.h"
#include "ui_qTarnelDataDialog.h"

#include <qTarnelIO.h>

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <QTemporaryDir>

/// The window of the add-data dialog; lives as long as the dialog object.
class QTARNELBASEQTGUI_EXPORT qTarnelDataDialogPrivate : public QDialog, public Ui_qTarnelDataDialog
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qTarnelDataDialog);

protected:
  qTarnelDataDialog* const q_ptr;

public:
  explicit qTarnelDataDialogPrivate(qTarnelDataDialog& object);
  ~qTarnelDataDialogPrivate() override;

  void init();

  /// Adds a row for \a file (a readable regular file not listed yet) with
  /// \a readerDescription, or every reader that can load it when empty; an
  /// archive is unpacked and its content listed instead.
  void addFile(const QFileInfo& file, const QString& readerDescription,
    qTarnelIO::IOProperties* ioProperties = nullptr);
  /// Lists the files of \a directory and of its sub-folders (linked folders
  /// are not entered, no folder is entered twice).
  void addDirectory(const QDir& directory);
  /// Unpacks a .zip archive (after asking) and lists its content; true when
  /// it did.
  bool checkAndHandleArchive(const QFileInfo& file);
  /// One request per checked row.
  QList<qTarnelIO::IOProperties> selectedFiles();
  int senderRow() const;
  void setFileOptions(int row, const QString& filePath, const QString& readerDescription);
  /// The height of \a row: that of its options, at least the default.
  void fitRowHeight(int row);
  bool haveSameTypeOption(int row1, int row2) const;
  /// Whether the reader chosen in \a row is given to the similar rows: the
  /// row is checked and Shift is held.
  bool propagateChange(int row) const;

public slots:
  void addDirectory();
  void addFiles();
  void reset();
  void showOptions(bool show);
  void resetColumnWidths(bool forceFileColumnStretch = false);

protected slots:
  void onFileTypeChanged(const QString& description);
  void onFileTypeActivated(const QString& description);

protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void addDirectory(const QDir& directory, QSet<QString>& visited);
  bool isListed(const QString& absolutePath) const;
  /// Drops the archive folders that no listed row points into.
  void releaseUnusedArchiveFolders();
  void clearRows();

  QList<QSharedPointer<QTemporaryDir>> ArchiveFolders;
};

#endif
