#ifndef ctkDICOMIndexer_h
#define ctkDICOMIndexer_h

#include "CTKDICOMCoreExport.h"

#include <QObject>
#include <QScopedPointer>
#include <QStringList>
#include <QVariantMap>

class ctkDICOMDatabase;
class ctkDICOMIndexerPrivate;

/// \brief Imports DICOM files into a ctkDICOMDatabase: reads the header of
/// each file (never its pixel data) and records the patient, study, series
/// and instance it belongs to.
///
/// A file is either linked (the database records where it is) or copied into
/// the database's file store, below databaseDirectory() + "/dicom" in
/// folders named after its study and series instance UIDs, under its SOP
/// instance UID. UIDs become path parts only when they are digits and
/// single dots, at most 64 characters (leading zeros in a component, which
/// a valid UID has not, are taken): a file whose UIDs are not is refused
/// when it is to be copied.
///
/// Files that are not DICOM instances (not DICOM at all, damaged, cut short
/// or too deeply nested, without the identifiers of an instance) are
/// refused: the last import lists them with the reason in refusedFiles()
/// (each also logged once as a warning, with what the DICOM toolkit said of
/// it), and every other file is imported all the same. A file with the
/// UIDs of an instance the database holds already in another file of other
/// content is refused too, naming both files: a stored instance is never
/// replaced by another image.
///
/// An import is whole per series: the headers of all files are read first,
/// and each series is then recorded with all of its files in one
/// transaction, its copies moving into the store inside it. A series whose
/// files cannot all be copied (a full disk) or recorded is refused whole
/// and its copies removed; an import that is canceled or killed leaves no
/// series with only part of its files. What a killed import had copied is
/// listed in a journal in the store and removed by the next open of the
/// database or the next import (ctkDICOMDatabase::removeLeftoversOfKilledImports).
class CTKDICOMCORE_EXPORT ctkDICOMIndexer : public QObject
{
  Q_OBJECT

public:
  Q_INVOKABLE explicit ctkDICOMIndexer(QObject* parent = nullptr);
  ~ctkDICOMIndexer() override;

  /// The database the indexer writes to (not owned).
  Q_INVOKABLE ctkDICOMDatabase* database() const;
  Q_INVOKABLE void setDatabase(ctkDICOMDatabase* database);

  /// Imports every file of \a directory and its sub-folders (symbolic links
  /// to folders are not followed). \a includeHidden also takes files and
  /// folders whose names start with a dot. Returns the number of instances
  /// imported.
  Q_INVOKABLE int addDirectory(const QString& directory, bool copyFiles = false, bool includeHidden = true);
  /// Imports the given files.
  Q_INVOKABLE int addListOfFiles(const QStringList& files, bool copyFiles = false);
  /// Imports one file; whether it was imported.
  Q_INVOKABLE bool addFile(const QString& filePath, bool copyFile = false);

  /// The files the last import refused, each as "path: reason".
  Q_INVOKABLE QStringList refusedFiles() const;
  /// The number of instances the last import recorded.
  Q_INVOKABLE int importedCount() const;
  /// How many of those the database held already (imported before).
  Q_INVOKABLE int alreadyIndexedCount() const;

  /// Asks a running import to stop after the file it is reading.
  Q_INVOKABLE void cancel();

  /// The attributes the database records of a file, read from its header,
  /// with "Filename" set to \a filePath; empty with \a reason when the file
  /// is no DICOM instance.
  static QVariantMap readInstanceFields(const QString& filePath, QString* reason = nullptr);
  /// Whether \a uid is a valid DICOM UID: 1 to 64 characters, numeric
  /// components without leading zeros separated by single dots.
  static bool isValidUID(const QString& uid);

signals:
  /// Progress of an import in percent, with the file being read.
  void progress(int percent);
  void progressDetail(const QString& filePath);
  /// An import is over: instances recorded and files refused.
  void indexingComplete(int imported, int refused);

protected:
  QScopedPointer<ctkDICOMIndexerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkDICOMIndexer);
  Q_DISABLE_COPY(ctkDICOMIndexer);
};

#endif
