// Implementation of the templates of ctkAbstractFactory.h; included by it.

#include <QDebug>

#include <algorithm>

//-----------------------------------------------------------------------------
template <typename BaseClassType>
ctkAbstractFactoryItem<BaseClassType>::ctkAbstractFactoryItem()
  : Instance(nullptr)
  , Verbose(false)
{
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
ctkAbstractFactoryItem<BaseClassType>::~ctkAbstractFactoryItem()
{
  delete this->Instance;
  this->Instance = nullptr;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QString ctkAbstractFactoryItem<BaseClassType>::loadErrorString() const
{
  return QString();
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QStringList ctkAbstractFactoryItem<BaseClassType>::instantiateErrorStrings() const
{
  return this->InstantiateErrorStrings;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QStringList ctkAbstractFactoryItem<BaseClassType>::instantiateWarningStrings() const
{
  return this->InstantiateWarningStrings;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QStringList ctkAbstractFactoryItem<BaseClassType>::loadErrorStrings() const
{
  return this->LoadErrorStrings;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QStringList ctkAbstractFactoryItem<BaseClassType>::loadWarningStrings() const
{
  return this->LoadWarningStrings;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractFactoryItem<BaseClassType>::appendInstantiateErrorString(const QString& message)
{
  this->InstantiateErrorStrings << message;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractFactoryItem<BaseClassType>::clearInstantiateErrorStrings()
{
  this->InstantiateErrorStrings.clear();
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractFactoryItem<BaseClassType>::appendInstantiateWarningString(const QString& message)
{
  this->InstantiateWarningStrings << message;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractFactoryItem<BaseClassType>::clearInstantiateWarningStrings()
{
  this->InstantiateWarningStrings.clear();
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractFactoryItem<BaseClassType>::appendLoadErrorString(const QString& message)
{
  this->LoadErrorStrings << message;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
BaseClassType* ctkAbstractFactoryItem<BaseClassType>::instantiate()
{
  if (this->instance())
  {
    return this->instance();
  }
  this->clearInstantiateErrorStrings();
  this->clearInstantiateWarningStrings();
  this->Instance = this->instanciator();
  return this->Instance;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
bool ctkAbstractFactoryItem<BaseClassType>::isInstantiated() const
{
  return this->instance() != nullptr;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
BaseClassType* ctkAbstractFactoryItem<BaseClassType>::instance() const
{
  return this->Instance;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractFactoryItem<BaseClassType>::uninstantiate()
{
  BaseClassType* instance = this->Instance;
  this->Instance = nullptr;
  delete instance;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractFactoryItem<BaseClassType>::setVerbose(bool value)
{
  this->Verbose = value;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
bool ctkAbstractFactoryItem<BaseClassType>::verbose() const
{
  return this->Verbose;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
ctkAbstractFactory<BaseClassType>::ctkAbstractFactory()
  : RegisteredItems(new HashType)
  , SharedRegisteredItems(new HashType)
  , Verbose(false)
{
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
ctkAbstractFactory<BaseClassType>::~ctkAbstractFactory() = default;

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractFactory<BaseClassType>::printAdditionalInfo()
{
  qDebug() << "ctkAbstractFactory<BaseClassType> (" << static_cast<void*>(this) << ")";
  const QStringList keys = this->itemKeys();
  qDebug() << "  Registered items:" << keys.size();
  for (const QString& key : keys)
  {
    ItemType* item = this->item(key);
    qDebug() << "   " << key << (item && item->isInstantiated() ? "instantiated" : "not instantiated");
  }
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
BaseClassType* ctkAbstractFactory<BaseClassType>::instantiate(const QString& itemKey)
{
  ItemType* item = this->item(itemKey);
  const QString description = QStringLiteral("Attempt to instantiate \"%1\"").arg(itemKey);
  if (!item)
  {
    this->displayStatusMessage(QtWarningMsg, description, QStringLiteral("Not registered"),
      this->verbose());
    return nullptr;
  }
  if (item->isInstantiated())
  {
    return item->instance();
  }
  BaseClassType* instance = item->instantiate();
  this->displayStatusMessage(instance ? QtDebugMsg : QtCriticalMsg, description,
    instance ? QStringLiteral("OK") : QStringLiteral("Failed"), this->verbose());
  if (this->verbose())
  {
    for (const QString& message : item->instantiateErrorStrings())
    {
      qCritical().noquote() << "  " << message;
    }
    for (const QString& message : item->instantiateWarningStrings())
    {
      qWarning().noquote() << "  " << message;
    }
  }
  return instance;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
BaseClassType* ctkAbstractFactory<BaseClassType>::instance(const QString& itemKey)
{
  ItemType* item = this->item(itemKey);
  return item ? item->instance() : nullptr;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractFactory<BaseClassType>::uninstantiate(const QString& itemKey)
{
  ItemType* item = this->item(itemKey);
  if (item)
  {
    item->uninstantiate();
  }
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QString ctkAbstractFactory<BaseClassType>::path(const QString& itemKey)
{
  Q_UNUSED(itemKey);
  return QString();
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractFactory<BaseClassType>::setSharedItems(const QSharedPointer<HashType>& items)
{
  this->SharedRegisteredItems = items ? items : QSharedPointer<HashType>(new HashType);
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QSharedPointer<typename ctkAbstractFactory<BaseClassType>::HashType>
ctkAbstractFactory<BaseClassType>::sharedItems()
{
  return this->RegisteredItems;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QStringList ctkAbstractFactory<BaseClassType>::itemKeys() const
{
  QStringList keys = this->RegisteredItems->keys();
  if (this->SharedRegisteredItems != this->RegisteredItems)
  {
    for (const QString& key : this->SharedRegisteredItems->keys())
    {
      if (!this->RegisteredItems->contains(key))
      {
        keys << key;
      }
    }
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QStringList ctkAbstractFactory<BaseClassType>::instantiateErrorStrings(const QString& itemKey) const
{
  ItemType* item = this->item(itemKey);
  return item ? item->instantiateErrorStrings() : QStringList();
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QStringList ctkAbstractFactory<BaseClassType>::instantiateWarningStrings(const QString& itemKey) const
{
  ItemType* item = this->item(itemKey);
  return item ? item->instantiateWarningStrings() : QStringList();
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QStringList ctkAbstractFactory<BaseClassType>::loadErrorStrings(const QString& itemKey) const
{
  ItemType* item = this->item(itemKey);
  return item ? item->loadErrorStrings() : QStringList();
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QStringList ctkAbstractFactory<BaseClassType>::loadWarningStrings(const QString& itemKey) const
{
  ItemType* item = this->item(itemKey);
  return item ? item->loadWarningStrings() : QStringList();
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractFactory<BaseClassType>::registerItems()
{
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractFactory<BaseClassType>::setVerbose(bool value)
{
  this->Verbose = value;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
bool ctkAbstractFactory<BaseClassType>::verbose() const
{
  return this->Verbose;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractFactory<BaseClassType>::displayStatusMessage(const QtMsgType& type,
  const QString& description, const QString& status, bool display)
{
  if (!display)
  {
    return;
  }
  const QString text =
    description.leftJustified(qMax(70, description.size() + 1), QLatin1Char('.')) +
    QStringLiteral(" [") + status + QLatin1Char(']');
  switch (type)
  {
    case QtCriticalMsg:
    case QtFatalMsg:
      qCritical().noquote() << text;
      break;
    case QtWarningMsg:
      qWarning().noquote() << text;
      break;
    default:
      qDebug().noquote() << text;
      break;
  }
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
bool ctkAbstractFactory<BaseClassType>::registerItem(
  const QString& key, const QSharedPointer<ItemType>& item)
{
  this->LastRegistrationErrors.clear();
  const QString description = QStringLiteral("Attempt to register \"%1\"").arg(key);
  if (key.isEmpty() || !item)
  {
    this->LastRegistrationErrors << (key.isEmpty() ? QStringLiteral("The key is empty")
                                                   : QStringLiteral("No item to register"));
    this->displayStatusMessage(QtWarningMsg, description, QStringLiteral("Failed"), this->verbose());
    return false;
  }
  if (this->item(key))
  {
    this->LastRegistrationErrors << QStringLiteral("\"%1\" is already registered").arg(key);
    this->displayStatusMessage(QtDebugMsg, description, QStringLiteral("Already registered"),
      this->verbose());
    return false;
  }
  item->setVerbose(this->verbose());
  if (!item->load())
  {
    this->LastRegistrationErrors = item->loadErrorStrings();
    if (this->LastRegistrationErrors.isEmpty())
    {
      const QString reason = item->loadErrorString();
      this->LastRegistrationErrors << (reason.isEmpty() ? QStringLiteral("Failed to load \"%1\"").arg(key)
                                                        : reason);
    }
    this->displayStatusMessage(QtWarningMsg, description, QStringLiteral("Failed"), true);
    for (const QString& message : this->LastRegistrationErrors)
    {
      qWarning().noquote() << "  " << message;
    }
    return false;
  }
  this->displayStatusMessage(QtDebugMsg, description, QStringLiteral("OK"), this->verbose());
  if (this->verbose())
  {
    for (const QString& message : item->loadWarningStrings())
    {
      qWarning().noquote() << "  " << message;
    }
  }
  this->RegisteredItems->insert(key, item);
  return true;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QStringList ctkAbstractFactory<BaseClassType>::lastRegistrationErrorStrings() const
{
  return this->LastRegistrationErrors;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
typename ctkAbstractFactory<BaseClassType>::ItemType*
ctkAbstractFactory<BaseClassType>::item(const QString& itemKey) const
{
  auto found = this->RegisteredItems->constFind(itemKey);
  if (found != this->RegisteredItems->constEnd())
  {
    return found.value().data();
  }
  return this->sharedItem(itemKey);
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
typename ctkAbstractFactory<BaseClassType>::ItemType*
ctkAbstractFactory<BaseClassType>::sharedItem(const QString& itemKey) const
{
  auto found = this->SharedRegisteredItems->constFind(itemKey);
  return found != this->SharedRegisteredItems->constEnd() ? found.value().data() : nullptr;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
const typename ctkAbstractFactory<BaseClassType>::HashType&
ctkAbstractFactory<BaseClassType>::registeredItems() const
{
  return *this->RegisteredItems;
}
