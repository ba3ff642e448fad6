#include "ctkDICOMIndexer.h"

#include "ctkDICOMDatabase.h"

#include <tarnelFileReplacement.h>
#include <vtkToolkitBridgeImageFileChecker.h>

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmdata/dcvr.h>
#include <dcmtk/oflog/appender.h>
#include <dcmtk/oflog/oflog.h>
#include <dcmtk/oflog/spi/logevent.h>

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

namespace
{
/// The attributes the database records, by keyword.
struct Attribute
{
  const char* Keyword;
  DcmTagKey Key;
};
const Attribute RecordedAttributes[] = {
  { "PatientName", DCM_PatientName },
  { "PatientID", DCM_PatientID },
  { "PatientBirthDate", DCM_PatientBirthDate },
  { "PatientSex", DCM_PatientSex },
  { "PatientComments", DCM_PatientComments },
  { "StudyInstanceUID", DCM_StudyInstanceUID },
  { "StudyID", DCM_StudyID },
  { "StudyDate", DCM_StudyDate },
  { "StudyTime", DCM_StudyTime },
  { "AccessionNumber", DCM_AccessionNumber },
  { "InstitutionName", DCM_InstitutionName },
  { "ReferringPhysicianName", DCM_ReferringPhysicianName },
  { "StudyDescription", DCM_StudyDescription },
  { "SeriesInstanceUID", DCM_SeriesInstanceUID },
  { "SeriesNumber", DCM_SeriesNumber },
  { "SeriesDate", DCM_SeriesDate },
  { "SeriesTime", DCM_SeriesTime },
  { "SeriesDescription", DCM_SeriesDescription },
  { "Modality", DCM_Modality },
  { "BodyPartExamined", DCM_BodyPartExamined },
  { "Rows", DCM_Rows },
  { "Columns", DCM_Columns },
  { "SOPInstanceUID", DCM_SOPInstanceUID },
  { "InstanceNumber", DCM_InstanceNumber },
};

/// The text of an attribute. A value that the file gives with a binary
/// value representation (OB, UN) where the dictionary has a text one is
/// read as the bytes of its text.
bool attributeText(DcmItem* dataset, const DcmTagKey& key, OFString& value)
{
  DcmElement* element = nullptr;
  if (dataset->findAndGetElement(key, element).bad() || !element)
  {
    return false;
  }
  const DcmEVR given = element->getVR();
  const DcmEVR expected = DcmTag(key).getEVR();
  if ((given == EVR_OB || given == EVR_UN) && DcmVR(expected).isaString())
  {
    Uint8* bytes = nullptr;
    if (element->getUint8Array(bytes).bad() || !bytes)
    {
      return false;
    }
    std::size_t length = element->getLength();
    while (length > 0 && (bytes[length - 1] == 0 || bytes[length - 1] == ' '))
    {
      --length;
    }
    value.assign(reinterpret_cast<const char*>(bytes), length);
    return true;
  }
  return element->getOFStringArray(value).good();
}

/// The messages the DICOM toolkit logs while the indexer reads files. The
/// toolkit writes them to the standard error, where the application logs
/// them as errors; during an import they are kept for the file being read
/// instead, and told with it (a refused file once, with its reason). What
/// another thread logs meanwhile goes to the application's log as a
/// warning.
class ToolkitMessages : public dcmtk::log4cplus::Appender
{
public:
  /// Installs the capture on the toolkit's loggers while an import runs.
  static void begin()
  {
    std::lock_guard<std::mutex> lock(mutex());
    if (users()++ == 0)
    {
      dcmtk::log4cplus::Logger logger = OFLog::getLogger("dcmtk");
      logger.addAppender(dcmtk::log4cplus::SharedAppenderPtr(new ToolkitMessages));
      logger.setAdditivity(false);
    }
  }
  static void end()
  {
    std::lock_guard<std::mutex> lock(mutex());
    if (--users() == 0)
    {
      dcmtk::log4cplus::Logger logger = OFLog::getLogger("dcmtk");
      logger.removeAllAppenders();
      logger.setAdditivity(true);
    }
  }
  /// What was logged on this thread since the last call.
  static QStringList take()
  {
    QStringList taken;
    taken.swap(current());
    return taken;
  }

  void close() override {}

protected:
  void append(const dcmtk::log4cplus::spi::InternalLoggingEvent& event) override
  {
    const QString message = QString::fromLocal8Bit(event.getMessage().c_str()).trimmed();
    if (capturing())
    {
      current() << message;
    }
    else
    {
      qWarning().noquote() << "DICOM toolkit:" << message;
    }
  }

private:
  ToolkitMessages() = default;
  static std::mutex& mutex()
  {
    static std::mutex instance;
    return instance;
  }
  static int& users()
  {
    static int count = 0;
    return count;
  }
  static QStringList& current()
  {
    static thread_local QStringList messages;
    return messages;
  }

public:
  /// Whether this thread's messages are kept (an import runs on it).
  static bool& capturing()
  {
    static thread_local bool on = false;
    return on;
  }
};

/// Keeps the toolkit's messages of this thread while it lives.
class ToolkitMessageCapture
{
public:
  ToolkitMessageCapture()
    : Outer(ToolkitMessages::capturing())
  {
    ToolkitMessages::begin();
    ToolkitMessages::capturing() = true;
    ToolkitMessages::take();
  }
  ~ToolkitMessageCapture()
  {
    ToolkitMessages::capturing() = this->Outer;
    ToolkitMessages::end();
  }

private:
  bool Outer;
};

/// Whether two files hold the same bytes.
bool sameContent(const QString& first, const QString& second)
{
  QFile a(first);
  QFile b(second);
  if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
  {
    return false;
  }
  while (!a.atEnd())
  {
    const QByteArray left = a.read(1 << 20);
    if (left.isEmpty() || left != b.read(left.size()))
    {
      return false;
    }
  }
  return true;
}

/// Copies \a source into \a target (a file made beside the store's file),
/// every write checked; false with the system's reason.
bool copyContent(const QString& source, const QString& target, QString& reason)
{
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly))
  {
    reason = in.errorString();
    return false;
  }
  const int out = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (out < 0)
  {
    reason = QString::fromLocal8Bit(std::strerror(errno));
    return false;
  }
  int failure = 0;
  while (!failure)
  {
    const QByteArray chunk = in.read(1 << 20);
    if (chunk.isEmpty())
    {
      failure = in.atEnd() ? 0 : EIO;
      break;
    }
    tarnel::WriteAll(out, chunk.constData(), static_cast<std::size_t>(chunk.size()), failure);
  }
  if (::close(out) != 0 && !failure)
  {
    failure = errno;
  }
  if (failure)
  {
    reason = QString::fromLocal8Bit(std::strerror(failure));
    return false;
  }
  return true;
}

} // namespace

//-----------------------------------------------------------------------------
class ctkDICOMIndexerPrivate
{
public:
  ctkDICOMDatabase* Database = nullptr;
  QStringList Refused;
  int Imported = 0;
  int AlreadyIndexed = 0;
  std::atomic<bool> Canceled{ false };
  ctkDICOMIndexer* q_ptr = nullptr;

  /// The files of one series being copied into the store: each is written
  /// beside its place in the store and moves there when the series is
  /// recorded. The journal lists them (written file, place), so that what a
  /// killed import leaves is found and removed by the next one.
  struct Copy
  {
    QString Written;
    QString Target;
  };
  QFile Journal;

  void refuse(const QString& filePath, const QString& reason)
  {
    this->Refused << filePath + ": " + reason;
    qWarning().noquote() << "ctkDICOMIndexer: refused" << filePath + ":" << reason;
  }
  QString storeRoot() const { return this->Database->databaseDirectory() + "/dicom"; }
  /// The place of an instance in the store; empty with \a reason when its
  /// UIDs cannot name files.
  QString storePath(const QVariantMap& fields, QString& reason) const;
  /// Copies a file beside its place in the store; false with \a reason.
  bool copyIntoStore(const QString& filePath, const QString& target, QList<Copy>& copies, QString& reason);
  /// Imports the files of one series read by this import: all of them, or
  /// none. Returns false when the import was canceled meanwhile.
  bool importSeries(const QList<QVariantMap>& series, bool copyFiles, int& done, int total);
  void reportProgress(int done, int total, const QString& filePath);
  int LastPercent = -1;
};

QString ctkDICOMIndexerPrivate::storePath(const QVariantMap& fields, QString& reason) const
{
  const QString study = fields.value("StudyInstanceUID").toString();
  const QString series = fields.value("SeriesInstanceUID").toString();
  const QString instance = fields.value("SOPInstanceUID").toString();
  // A UID names a file when it is digits and single dots (at most 64
  // characters): no path separator, no "..". Components with leading zeros
  // (UIDs of older devices that are not quite valid) are as safe.
  static const QRegularExpression pathPart("^[0-9]+(\\.[0-9]+)*$");
  for (const QString& uid : { study, series, instance })
  {
    if (uid.size() > 64 || !pathPart.match(uid).hasMatch())
    {
      reason = QString("its UID \"%1\" is not a valid DICOM UID, so it cannot name a file of the database").arg(uid);
      return QString();
    }
  }
  if (this->Database->databaseDirectory().isEmpty())
  {
    reason = "the database keeps no files (it is not kept in a folder)";
    return QString();
  }
  return this->storeRoot() + "/" + study + "/" + series + "/" + instance;
}

bool ctkDICOMIndexerPrivate::copyIntoStore(const QString& filePath, const QString& target, QList<Copy>& copies,
  QString& reason)
{
  const QString folder = QFileInfo(target).path();
  if (!QDir().mkpath(folder))
  {
    reason = "the folder " + folder + " cannot be made";
    return false;
  }
  if (!this->Journal.isOpen())
  {
    this->Journal.setFileName(
      this->Database->importJournalFileName(QString::number(reinterpret_cast<quintptr>(this), 16)));
    if (!this->Journal.open(QIODevice::WriteOnly | QIODevice::Truncate))
    {
      reason = "it cannot be copied into " + folder + " (" + this->Journal.errorString() + ")";
      return false;
    }
  }
  std::string error;
  const QString written =
    QFile::decodeName(tarnel::CreateFileBeside(QFile::encodeName(target).toStdString(), &error).c_str());
  if (written.isEmpty())
  {
    reason = "it cannot be copied into " + folder + " (" + QString::fromStdString(error) + ")";
    return false;
  }
  copies << Copy{ written, target };
  const QByteArray line = (written + "\t" + target + "\n").toUtf8();
  if (this->Journal.write(line) != line.size() || !this->Journal.flush())
  {
    reason = "it cannot be copied into " + folder + " (" + this->Journal.errorString() + ")";
    return false;
  }
  QString why;
  if (!copyContent(filePath, written, why))
  {
    reason = "it cannot be copied into " + folder + ": " + why;
    return false;
  }
  return true;
}

void ctkDICOMIndexerPrivate::reportProgress(int done, int total, const QString& filePath)
{
  const int percent = total > 0 ? (100 * done) / total : 100;
  if (percent != this->LastPercent)
  {
    this->LastPercent = percent;
    emit this->q_ptr->progress(percent);
    emit this->q_ptr->progressDetail(filePath);
  }
}

bool ctkDICOMIndexerPrivate::importSeries(const QList<QVariantMap>& series, bool copyFiles, int& done, int total)
{
  QList<QVariantMap> rows;
  QList<Copy> copies;
  QStringList files;
  int known = 0;
  bool canceled = false;
  QStringList sops;
  for (const QVariantMap& fields : series)
  {
    sops << fields.value("SOPInstanceUID").toString();
  }
  const QHash<QString, QString> heldFiles = this->Database->filesForInstances(sops);
  auto removeCopies = [&copies]() {
    for (const Copy& copy : copies)
    {
      tarnel::RemoveFileBeside(QFile::encodeName(copy.Written).toStdString());
    }
    copies.clear();
  };
  for (int index = 0; index < series.size(); ++index)
  {
    if (this->Canceled)
    {
      canceled = true;
      break;
    }
    QVariantMap fields = series[index];
    const QString filePath = fields.value("Filename").toString();
    this->reportProgress(++done, total, filePath);
    // An instance the database holds already keeps its file, unless that is
    // gone: a different file with the same UIDs is another image claiming
    // its identity, and is refused.
    const QString sop = fields.value("SOPInstanceUID").toString();
    const QString held = heldFiles.value(sop);
    const bool heldElsewhere =
      !held.isEmpty() && QFileInfo(held).absoluteFilePath() != filePath && QFileInfo(held).isFile();
    if (heldElsewhere && !sameContent(held, filePath))
    {
      this->refuse(filePath,
        QString("its SOP instance UID %1 is that of %2, which the database holds already, and its content differs")
          .arg(sop, held));
      continue;
    }
    known += held.isEmpty() ? 0 : 1;
    if (copyFiles)
    {
      QString reason;
      const QString target = this->storePath(fields, reason);
      if (target.isEmpty())
      {
        this->refuse(filePath, reason);
        continue;
      }
      const bool inStore = QFileInfo(filePath).canonicalFilePath() == QFileInfo(target).canonicalFilePath() ||
                           (heldElsewhere && QFileInfo(held).absoluteFilePath() == target);
      if (!inStore && !this->copyIntoStore(filePath, target, copies, reason))
      {
        // A series is stored whole or not at all: none of its files is.
        removeCopies();
        this->refuse(filePath, reason);
        const QString why = "its series cannot be stored whole (" + reason + ")";
        for (const QString& member : files)
        {
          this->refuse(member, why);
        }
        for (int later = index + 1; later < series.size(); ++later)
        {
          this->refuse(series[later].value("Filename").toString(), why);
        }
        done += series.size() - index - 1;
        return true;
      }
      fields["Filename"] = target;
    }
    files << filePath;
    rows << fields;
  }
  if (canceled)
  {
    removeCopies();
    return false;
  }
  // The rows and the stored files together: the files move into place
  // inside the transaction, and a failure of either leaves neither.
  QString moveFailure;
  const bool recorded = this->Database->insertInstances(rows, [&copies, &moveFailure](QString& reason) {
    for (int i = 0; i < copies.size(); ++i)
    {
      std::string error;
      if (!tarnel::ReplaceFile(QFile::encodeName(copies[i].Written).toStdString(),
            QFile::encodeName(copies[i].Target).toStdString(), &error))
      {
        for (int j = 0; j < i; ++j)
        {
          QFile::remove(copies[j].Target);
        }
        reason = moveFailure = QString::fromStdString(error);
        return false;
      }
    }
    return true;
  });
  if (!recorded)
  {
    removeCopies();
    const QString reason = moveFailure.isEmpty() ? "the database refused it (" + this->Database->lastError() + ")"
                                                 : "it cannot be stored (" + moveFailure + ")";
    for (const QString& filePath : files)
    {
      this->refuse(filePath, reason);
    }
    return true;
  }
  this->Imported += rows.size();
  this->AlreadyIndexed += known;
  return true;
}
//-----------------------------------------------------------------------------
ctkDICOMIndexer::ctkDICOMIndexer(QObject* parent)
  : QObject(parent)
  , d_ptr(new ctkDICOMIndexerPrivate)
{
  Q_D(ctkDICOMIndexer);
  d->q_ptr = this;
}

ctkDICOMIndexer::~ctkDICOMIndexer() = default;

ctkDICOMDatabase* ctkDICOMIndexer::database() const
{
  Q_D(const ctkDICOMIndexer);
  return d->Database;
}

void ctkDICOMIndexer::setDatabase(ctkDICOMDatabase* database)
{
  Q_D(ctkDICOMIndexer);
  d->Database = database;
}

QStringList ctkDICOMIndexer::refusedFiles() const
{
  Q_D(const ctkDICOMIndexer);
  return d->Refused;
}

int ctkDICOMIndexer::importedCount() const
{
  Q_D(const ctkDICOMIndexer);
  return d->Imported;
}

int ctkDICOMIndexer::alreadyIndexedCount() const
{
  Q_D(const ctkDICOMIndexer);
  return d->AlreadyIndexed;
}

void ctkDICOMIndexer::cancel()
{
  Q_D(ctkDICOMIndexer);
  d->Canceled = true;
}

//-----------------------------------------------------------------------------
int ctkDICOMIndexer::addDirectory(const QString& directory, bool copyFiles, bool includeHidden)
{
  if (!QFileInfo(directory).isDir())
  {
    Q_D(ctkDICOMIndexer);
    d->Refused.clear();
    d->Imported = 0;
    d->AlreadyIndexed = 0;
    d->refuse(directory, "it is not a folder");
    emit this->indexingComplete(0, 1);
    return 0;
  }
  QStringList files;
  QDir::Filters filters = QDir::Files | QDir::NoDotAndDotDot;
  if (includeHidden)
  {
    filters |= QDir::Hidden;
  }
  // Sub-folders are walked without following links to folders (a link to
  // a parent folder would never end); links to files are read.
  QDirIterator it(directory, filters | QDir::Dirs, QDirIterator::Subdirectories);
  while (it.hasNext())
  {
    const QString path = it.next();
    const QFileInfo info = it.fileInfo();
    if (info.isFile())
    {
      files << path;
    }
  }
  files.sort();
  return this->addListOfFiles(files, copyFiles);
}

int ctkDICOMIndexer::addListOfFiles(const QStringList& files, bool copyFiles)
{
  Q_D(ctkDICOMIndexer);
  d->Refused.clear();
  d->Imported = 0;
  d->AlreadyIndexed = 0;
  d->Canceled = false;
  d->LastPercent = -1;
  if (!d->Database || !d->Database->isOpen())
  {
    for (const QString& file : files)
    {
      d->Refused << file + ": no DICOM database is open";
    }
    qWarning() << "ctkDICOMIndexer::addListOfFiles failed: no DICOM database is open";
    emit this->indexingComplete(0, d->Refused.size());
    return 0;
  }
  const ToolkitMessageCapture toolkitMessages;
  d->Database->removeLeftoversOfKilledImports();

  // Every header first, so that each series is imported with all of its
  // files: series by series, in the order they are met.
  QStringList seriesOrder;
  QHash<QString, QList<QVariantMap>> seriesFiles;
  QHash<QString, QString> fileOfInstance; // of this import
  const int total = 2 * files.size();
  int done = 0;
  for (const QString& file : files)
  {
    if (d->Canceled)
    {
      break;
    }
    const QString filePath = QFileInfo(file).absoluteFilePath();
    d->reportProgress(done++, total, filePath);
    QString reason;
    const QVariantMap fields = ctkDICOMIndexer::readInstanceFields(filePath, &reason);
    const QStringList told = ToolkitMessages::take();
    if (fields.isEmpty())
    {
      d->refuse(filePath, told.isEmpty() ? reason : reason + "; the DICOM toolkit: " + told.join("; "));
      continue;
    }
    if (!told.isEmpty())
    {
      qInfo().noquote() << "ctkDICOMIndexer:" << filePath
                        << "read with the DICOM toolkit's remarks:" << told.join("; ");
    }
    // One file per instance: another file of an instance met before in
    // this import is a copy of it, or a file that claims its identity.
    const QString sop = fields.value("SOPInstanceUID").toString();
    if (fileOfInstance.contains(sop))
    {
      d->refuse(filePath,
        QString("its SOP instance UID %1 is that of %2, imported before it").arg(sop, fileOfInstance.value(sop)));
      continue;
    }
    fileOfInstance.insert(sop, filePath);
    const QString series = fields.value("SeriesInstanceUID").toString();
    if (!seriesFiles.contains(series))
    {
      seriesOrder << series;
    }
    seriesFiles[series] << fields;
  }
  if (!d->Canceled)
  {
    done = files.size();
    // The database tells of the import once, when its series are in: what
    // shows the database reads it once, not once per series.
    d->Database->holdChangedSignal();
    for (const QString& series : seriesOrder)
    {
      if (!d->importSeries(seriesFiles.value(series), copyFiles, done, total))
      {
        break;
      }
    }
    d->Database->releaseChangedSignal();
  }
  if (d->Journal.isOpen())
  {
    d->Journal.close();
    d->Journal.remove();
  }
  emit this->progress(100);
  emit this->indexingComplete(d->Imported, d->Refused.size());
  return d->Imported;
}

bool ctkDICOMIndexer::addFile(const QString& filePath, bool copyFile)
{
  return this->addListOfFiles(QStringList{ filePath }, copyFile) == 1;
}

//-----------------------------------------------------------------------------
QVariantMap ctkDICOMIndexer::readInstanceFields(const QString& filePath, QString* reason)
{
  QVariantMap fields;
  QString why;
  const QFileInfo info(filePath);
  if (!info.isFile() || !info.isReadable())
  {
    why = "it is not a readable file";
  }
  if (why.isEmpty())
  {
    // The file checker of the application's readers walks the file first:
    // the toolkit's reader recurses into nested sequences without a bound
    // and allocates values as long as a damaged length claims.
    std::string damage;
    if (!vtkToolkitBridgeImageFileChecker::CheckDicomStructure(QFile::encodeName(filePath).toStdString(), damage))
    {
      why = QFile::decodeName(damage.c_str());
      const QString named = ": " + filePath;
      if (why.endsWith(named))
      {
        why.chop(named.size());
      }
    }
  }
  DcmFileFormat file;
  if (why.isEmpty())
  {
    // Values longer than 256 bytes (the pixel data among them) are skipped,
    // not read; a file cut short or damaged does not load.
    const OFCondition status =
      file.loadFile(QFile::encodeName(filePath).constData(), EXS_Unknown, EGL_noChange, 256, ERM_autoDetect);
    if (status.bad())
    {
      why = QString("it is not a readable DICOM file (%1)").arg(status.text());
    }
  }
  DcmDataset* dataset = file.getDataset();
  if (why.isEmpty())
  {
    // Texts are recorded in UTF-8, whatever character set the file uses.
    file.convertToUTF8();
    OFString sopClass;
    OFString storedClass;
    dataset->findAndGetOFString(DCM_SOPClassUID, sopClass);
    file.getMetaInfo()->findAndGetOFString(DCM_MediaStorageSOPClassUID, storedClass);
    if (sopClass == UID_MediaStorageDirectoryStorage || storedClass == UID_MediaStorageDirectoryStorage)
    {
      why = "it is a DICOMDIR (an index of files, not an instance)";
    }
  }
  if (why.isEmpty())
  {
    for (const Attribute& attribute : RecordedAttributes)
    {
      OFString value;
      if (attributeText(dataset, attribute.Key, value))
      {
        fields.insert(attribute.Keyword, QString::fromUtf8(value.c_str()).trimmed());
      }
    }
    if (fields.value("SOPInstanceUID").toString().isEmpty())
    {
      OFString value;
      if (file.getMetaInfo()->findAndGetOFString(DCM_MediaStorageSOPInstanceUID, value).good())
      {
        fields.insert("SOPInstanceUID", QString::fromUtf8(value.c_str()).trimmed());
      }
    }
    QStringList missing;
    for (const char* keyword : { "StudyInstanceUID", "SeriesInstanceUID", "SOPInstanceUID" })
    {
      if (fields.value(keyword).toString().isEmpty())
      {
        missing << keyword;
      }
    }
    if (!missing.isEmpty())
    {
      why = "it is no DICOM instance (no " + missing.join(", ") + ")";
      fields.clear();
    }
  }
  if (!why.isEmpty())
  {
    if (reason)
    {
      *reason = why;
    }
    return QVariantMap();
  }
  fields.insert("Filename", filePath);
  return fields;
}

bool ctkDICOMIndexer::isValidUID(const QString& uid)
{
  static const QRegularExpression pattern("^(0|[1-9][0-9]*)(\\.(0|[1-9][0-9]*))*$");
  return !uid.isEmpty() && uid.size() <= 64 && pattern.match(uid).hasMatch();
}
