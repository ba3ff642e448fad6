// Implementation of the templates of ctkAbstractFileBasedFactory.h.

#include <QDir>

#include <algorithm>

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractFactoryFileBasedItem<BaseClassType>::setPath(const QString& path)
{
  this->Path = path;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QString ctkAbstractFactoryFileBasedItem<BaseClassType>::path() const
{
  return this->Path;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QString ctkAbstractFileBasedFactory<BaseClassType>::path(const QString& key)
{
  FileBasedItemType* fileItem = dynamic_cast<FileBasedItemType*>(this->item(key));
  return fileItem ? fileItem->path() : QString();
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractFileBasedFactory<BaseClassType>::registerAllFileItems(const QStringList& directories)
{
  for (const QString& directory : directories)
  {
    QDir dir(directory);
    if (directory.isEmpty() || !dir.exists())
    {
      continue;
    }
    QFileInfoList entries = dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (QFileInfo file : entries)
    {
      if (file.isSymLink())
      {
        file = QFileInfo(file.symLinkTarget());
        if (!file.exists())
        {
          continue;
        }
      }
      if (!this->isValidFile(file))
      {
        continue;
      }
      this->registerFileItem(this->fileNameToKey(file.filePath()), file);
    }
  }
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QString ctkAbstractFileBasedFactory<BaseClassType>::registerFileItem(const QFileInfo& file)
{
  const QString key = this->fileNameToKey(file.filePath());
  return this->registerFileItem(key, file) ? key : QString();
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QStringList ctkAbstractFileBasedFactory<BaseClassType>::registrationErrorStrings(
  const QString& filePath) const
{
  return this->RegistrationErrors.value(QFileInfo(filePath).absoluteFilePath());
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
bool ctkAbstractFileBasedFactory<BaseClassType>::isValidFile(const QFileInfo& file) const
{
  return file.isFile();
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
bool ctkAbstractFileBasedFactory<BaseClassType>::registerFileItem(
  const QString& key, const QFileInfo& file)
{
  const QString filePath = file.absoluteFilePath();
  this->RegistrationErrors.remove(filePath);
  if (this->item(key))
  {
    this->RegistrationErrors.insert(filePath,
      QStringList(QStringLiteral("\"%1\" is already registered").arg(key)));
    this->displayStatusMessage(QtDebugMsg,
      QStringLiteral("Attempt to register \"%1\" from %2").arg(key, filePath),
      QStringLiteral("Already registered"), this->verbose());
    return false;
  }
  ItemType* newItem = this->createFactoryFileBasedItem();
  FileBasedItemType* fileItem = dynamic_cast<FileBasedItemType*>(newItem);
  if (!fileItem)
  {
    delete newItem;
    this->RegistrationErrors.insert(filePath,
      QStringList(QStringLiteral("No file-based item could be created for %1").arg(filePath)));
    this->displayStatusMessage(QtWarningMsg,
      QStringLiteral("Attempt to register \"%1\" from %2").arg(key, filePath),
      QStringLiteral("Failed"), true);
    return false;
  }
  QSharedPointer<ItemType> item(newItem);
  this->initItem(newItem);
  fileItem->setPath(filePath);
  if (!this->registerItem(key, item))
  {
    this->RegistrationErrors.insert(filePath, this->lastRegistrationErrorStrings());
    return false;
  }
  return true;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
typename ctkAbstractFileBasedFactory<BaseClassType>::ItemType*
ctkAbstractFileBasedFactory<BaseClassType>::createFactoryFileBasedItem()
{
  return nullptr;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractFileBasedFactory<BaseClassType>::initItem(ItemType* item)
{
  if (item)
  {
    item->setVerbose(this->verbose());
  }
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QString ctkAbstractFileBasedFactory<BaseClassType>::fileNameToKey(const QString& fileName) const
{
  return QFileInfo(fileName).baseName();
}
