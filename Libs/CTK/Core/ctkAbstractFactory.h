#ifndef ctkAbstractFactory_h
#define ctkAbstractFactory_h

#include <QHash>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

/// \brief One registered entry of a factory: knows how to make one object.
///
/// An item is loaded once, when it is registered (load()); it creates its
/// object on the first instantiate() (instanciator()) and keeps it until
/// uninstantiate() or its own destruction, which destroy the object. Messages
/// about loading and instantiating go to four lists that the factory prints.
template <typename BaseClassType>
class ctkAbstractFactoryItem
{
public:
  ctkAbstractFactoryItem();
  virtual ~ctkAbstractFactoryItem();

  /// Prepares the item; registration fails when it returns false.
  virtual bool load() = 0;
  /// The underlying loader's own error text, empty when there is none.
  virtual QString loadErrorString() const;

  QStringList instantiateErrorStrings() const;
  QStringList instantiateWarningStrings() const;
  QStringList loadErrorStrings() const;
  QStringList loadWarningStrings() const;

  /// Creates the object on first call (the same object afterwards); null
  /// when it cannot be created.
  BaseClassType* instantiate();
  bool isInstantiated() const;
  /// The object created, or null.
  virtual BaseClassType* instance() const;
  /// Destroys the object, if any.
  virtual void uninstantiate();

  void setVerbose(bool value);
  bool verbose() const;

protected:
  void appendInstantiateErrorString(const QString& message);
  void clearInstantiateErrorStrings();
  void appendInstantiateWarningString(const QString& message);
  void clearInstantiateWarningStrings();
  void appendLoadErrorString(const QString& message);

  /// Makes the object; the item owns what it returns.
  virtual BaseClassType* instanciator() = 0;

  BaseClassType* Instance;

private:
  Q_DISABLE_COPY(ctkAbstractFactoryItem);
  QStringList InstantiateErrorStrings;
  QStringList InstantiateWarningStrings;
  QStringList LoadErrorStrings;
  QStringList LoadWarningStrings;
  bool Verbose;
};

/// \brief Registry of items by key, each able to create one object derived
/// from BaseClassType.
///
/// A factory owns its items and, through them, the objects it instantiated.
/// Items may be shared with other factories (setSharedItems): a factory then
/// also instantiates the shared items and refuses their keys for its own.
///
/// Messages: a refused registration is written as a warning with the item's
/// load errors; successful steps, refusals of a key already taken and
/// instantiation failures with the item's instantiate errors are written only
/// when the factory is verbose.
template <typename BaseClassType>
class ctkAbstractFactory
{
public:
  typedef ctkAbstractFactoryItem<BaseClassType> ItemType;
  typedef QHash<QString, QSharedPointer<ItemType>> HashType;

  explicit ctkAbstractFactory();
  virtual ~ctkAbstractFactory();

  /// Writes the factory and its registered keys to the debug stream.
  virtual void printAdditionalInfo();

  /// The object of \a itemKey, created on first call; null when the key is
  /// unknown or creation fails.
  virtual BaseClassType* instantiate(const QString& itemKey);
  /// The object already created for \a itemKey, or null.
  virtual BaseClassType* instance(const QString& itemKey);
  /// Destroys the object created for \a itemKey, if any.
  void uninstantiate(const QString& itemKey);

  /// The file an item comes from; empty for items that do not come from files.
  virtual QString path(const QString& itemKey);

  void setSharedItems(const QSharedPointer<HashType>& items);
  /// The factory's own items, to be shared with another factory.
  QSharedPointer<HashType> sharedItems();

  /// Keys of the own and shared items, sorted.
  QStringList itemKeys() const;

  /// The message lists of the registered item of \a itemKey (empty when the
  /// key is unknown). Instantiate lists are those of the last attempt.
  QStringList instantiateErrorStrings(const QString& itemKey) const;
  QStringList instantiateWarningStrings(const QString& itemKey) const;
  QStringList loadErrorStrings(const QString& itemKey) const;
  QStringList loadWarningStrings(const QString& itemKey) const;

  /// Fills the registry; the base does nothing.
  virtual void registerItems();

  void setVerbose(bool value);
  bool verbose() const;

protected:
  /// Writes "description.... [status]" at the given level when \a display.
  void displayStatusMessage(const QtMsgType& type, const QString& description, const QString& status, bool display);

  /// Loads \a item and registers it under \a key. Refused (false) for an
  /// empty key, a key already registered here or among the shared items,
  /// or when loading fails; lastRegistrationErrorStrings() then tells why.
  bool registerItem(const QString& key, const QSharedPointer<ItemType>& item);

  /// Reasons of the last refused registerItem(); empty after a success.
  QStringList lastRegistrationErrorStrings() const;

  /// The own item of \a itemKey, else the shared one, else null.
  ItemType* item(const QString& itemKey) const;
  ItemType* sharedItem(const QString& itemKey) const;

  const HashType& registeredItems() const;

private:
  Q_DISABLE_COPY(ctkAbstractFactory);
  QSharedPointer<HashType> RegisteredItems;
  QSharedPointer<HashType> SharedRegisteredItems;
  QStringList LastRegistrationErrors;
  bool Verbose;
};

#include "ctkAbstractFactory.tpp"

#endif
