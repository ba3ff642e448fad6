#include "ctkDICOMIndexer.h"

#include "ctkDICOMDatabase.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmdata/dcvr.h>

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <atomic>
#include <cstdio>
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

/// Instances recorded in one transaction.
const int BatchSize = 500;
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

  void refuse(const QString& filePath, const QString& reason)
  {
    this->Refused << filePath + ": " + reason;
  }
  /// Copies a file into the store; the path of the stored file, or empty
  /// with \a reason.
  QString store(const QString& filePath, const QVariantMap& fields, QString& reason) const;
  /// Records a batch; its files are refused when the database fails.
  void record(QList<QVariantMap>& batch);
};

QString ctkDICOMIndexerPrivate::store(const QString& filePath, const QVariantMap& fields, QString& reason) const
{
  const QString study = fields.value("StudyInstanceUID").toString();
  const QString series = fields.value("SeriesInstanceUID").toString();
  const QString instance = fields.value("SOPInstanceUID").toString();
  for (const QString& uid : { study, series, instance })
  {
    if (!ctkDICOMIndexer::isValidUID(uid))
    {
      reason = QString("its UID \"%1\" is not a valid DICOM UID, so it cannot name a file of the database").arg(uid);
      return QString();
    }
  }
  const QString root = this->Database->databaseDirectory();
  if (root.isEmpty())
  {
    reason = "the database keeps no files (it is not kept in a folder)";
    return QString();
  }
  const QString folder = root + "/dicom/" + study + "/" + series;
  const QString target = folder + "/" + instance;
  if (QFileInfo(filePath).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
  {
    return target; // already in the store
  }
  if (!QDir().mkpath(folder))
  {
    reason = "the folder " + folder + " cannot be made";
    return QString();
  }
  // Copied beside the target and moved over it once complete.
  const QString partial = QString("%1.partial-%2").arg(target).arg(::getpid());
  QFile::remove(partial);
  if (!QFile::copy(filePath, partial))
  {
    QFile::remove(partial);
    reason = "it cannot be copied into " + folder;
    return QString();
  }
  if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0)
  {
    QFile::remove(partial);
    reason = "it cannot be moved into " + folder;
    return QString();
  }
  return target;
}

void ctkDICOMIndexerPrivate::record(QList<QVariantMap>& batch)
{
  if (batch.isEmpty())
  {
    return;
  }
  // Instances the database holds already are recorded again (their file
  // and attributes refreshed) but not new.
  int known = 0;
  for (const QVariantMap& fields : batch)
  {
    known += this->Database->fileForInstance(fields.value("SOPInstanceUID").toString()).isEmpty() ? 0 : 1;
  }
  if (this->Database->insertInstances(batch))
  {
    this->Imported += batch.size();
    this->AlreadyIndexed += known;
  }
  else
  {
    for (const QVariantMap& fields : batch)
    {
      this->refuse(fields.value("Filename").toString(), "the database refused it (" + this->Database->lastError() + ")");
    }
  }
  batch.clear();
}

//-----------------------------------------------------------------------------
ctkDICOMIndexer::ctkDICOMIndexer(QObject* parent)
  : QObject(parent)
  , d_ptr(new ctkDICOMIndexerPrivate)
{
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
  if (!d->Database || !d->Database->isOpen())
  {
    for (const QString& file : files)
    {
      d->refuse(file, "no DICOM database is open");
    }
    qWarning() << "ctkDICOMIndexer::addListOfFiles failed: no DICOM database is open";
    emit this->indexingComplete(0, d->Refused.size());
    return 0;
  }
  QList<QVariantMap> batch;
  QHash<QString, QString> fileOfInstance; // of this import
  int lastPercent = -1;
  for (int i = 0; i < files.size(); ++i)
  {
    if (d->Canceled)
    {
      break;
    }
    const QString filePath = QFileInfo(files.at(i)).absoluteFilePath();
    const int percent = files.size() ? (100 * i) / files.size() : 100;
    if (percent != lastPercent)
    {
      lastPercent = percent;
      emit this->progress(percent);
      emit this->progressDetail(filePath);
    }
    QString reason;
    QVariantMap fields = ctkDICOMIndexer::readInstanceFields(filePath, &reason);
    if (fields.isEmpty())
    {
      d->refuse(filePath, reason);
      continue;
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
    if (copyFiles)
    {
      const QString stored = d->store(filePath, fields, reason);
      if (stored.isEmpty())
      {
        d->refuse(filePath, reason);
        continue;
      }
      fields["Filename"] = stored;
    }
    batch << fields;
    if (batch.size() >= BatchSize)
    {
      d->record(batch);
    }
  }
  d->record(batch);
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
