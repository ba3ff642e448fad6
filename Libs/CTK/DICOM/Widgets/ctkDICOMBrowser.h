#ifndef ctkDICOMBrowser_h
#define ctkDICOMBrowser_h

#include "CTKDICOMWidgetsExport.h"

#include <QSharedPointer>
#include <QStringList>
#include <QWidget>

class ctkDICOMBrowserPrivate;
class ctkDICOMDatabase;
class ctkDICOMTableManager;

/// \brief Browser of a local DICOM database: a tool bar (import a folder,
/// remove the selection, show the attributes of the selected series), the
/// patients, studies and series tables, and what the last import refused.
///
/// The browser works on the database it is given, or opens its own in
/// databaseDirectory() (the file "ctkDICOM.sql", with the copied files in
/// the sub-folder "dicom"). A relative database directory is taken relative
/// to databaseDirectoryBase().
class CTKDICOMWIDGETS_EXPORT ctkDICOMBrowser : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(QString databaseDirectory READ databaseDirectory WRITE setDatabaseDirectory)
  Q_PROPERTY(QString databaseDirectoryBase READ databaseDirectoryBase WRITE setDatabaseDirectoryBase)
  Q_PROPERTY(ImportDirectoryMode importDirectoryMode READ importDirectoryMode WRITE setImportDirectoryMode)
  Q_PROPERTY(bool toolbarVisible READ isToolbarVisible WRITE setToolbarVisible)

public:
  enum ImportDirectoryMode
  {
    ImportDirectoryAddLink = 0,
    ImportDirectoryCopy
  };
  Q_ENUM(ImportDirectoryMode)

  Q_INVOKABLE explicit ctkDICOMBrowser(QWidget* parent = nullptr);
  /// A browser of \a database (shared with the caller).
  explicit ctkDICOMBrowser(QSharedPointer<ctkDICOMDatabase> database, QWidget* parent = nullptr);
  ~ctkDICOMBrowser() override;

  /// The database shown.
  Q_INVOKABLE ctkDICOMDatabase* database() const;
  void setDatabase(QSharedPointer<ctkDICOMDatabase> database);

  /// The folder of the database; setting it opens (creating when needed)
  /// "ctkDICOM.sql" there in the browser's database.
  QString databaseDirectory() const;
  void setDatabaseDirectory(const QString& directory);
  QString databaseDirectoryBase() const;
  void setDatabaseDirectoryBase(const QString& base);

  ImportDirectoryMode importDirectoryMode() const;
  void setImportDirectoryMode(ImportDirectoryMode mode);

  bool isToolbarVisible() const;
  void setToolbarVisible(bool visible);

  Q_INVOKABLE ctkDICOMTableManager* dicomTableManager() const;

  /// The files the last import refused, each as "path: reason".
  Q_INVOKABLE QStringList refusedFiles() const;
  /// The number of instances the last import recorded.
  Q_INVOKABLE int importedCount() const;
  /// How many of those the database held already.
  Q_INVOKABLE int alreadyIndexedCount() const;

  /// The files of the selected series (see ctkDICOMTableManager).
  Q_INVOKABLE QStringList fileListForCurrentSelection() const;

public Q_SLOTS:
  /// Imports a folder in the given mode; returns through directoryImported.
  void importDirectory(const QString& directory, ctkDICOMBrowser::ImportDirectoryMode mode);
  void importDirectory(const QString& directory);
  void importDirectories(const QStringList& directories, ctkDICOMBrowser::ImportDirectoryMode mode);
  /// Asks for a folder to import (and the import mode).
  void openImportDialog();
  /// Removes the selected series (or studies, or patients) from the
  /// database; files in the database's own store are deleted. Returns
  /// false when the database did not take the removal of a series (its
  /// rows and files then stay; the reason is the database's lastError()).
  /// The tool bar's Remove asks before it calls this, and tells a failure.
  bool removeSelectedItems();
  /// Shows the attributes of the files of the selected series.
  void showMetadataForSelection();

Q_SIGNALS:
  void directoryImported();
  void seriesSelectionChanged(const QStringList& seriesInstanceUIDs);
  /// A series row was double-clicked.
  void seriesDoubleClicked(const QString& seriesInstanceUID);

protected:
  QScopedPointer<ctkDICOMBrowserPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkDICOMBrowser);
  Q_DISABLE_COPY(ctkDICOMBrowser);
};

#endif
