#ifndef ctkAbstractFileBasedFactory_h
#define ctkAbstractFileBasedFactory_h

#include "ctkAbstractFactory.h"

#include <QFileInfo>

/// An item made from one file, whose path it keeps.
template <typename BaseClassType>
class ctkAbstractFactoryFileBasedItem : public ctkAbstractFactoryItem<BaseClassType>
{
public:
  void setPath(const QString& path);
  QString path() const;

private:
  QString Path;
};

/// \brief A factory whose items come from files.
///
/// A file is offered with registerFileItem(); registerAllFileItems() offers
/// every valid file of some folders. The key of a file is fileNameToKey() of
/// its path (by default the file name up to its first dot). The item is made
/// by createFactoryFileBasedItem(), set up by initItem(), given the file's
/// absolute path and loaded; a refused file keeps its reasons, readable with
/// registrationErrorStrings(path).
template <typename BaseClassType>
class ctkAbstractFileBasedFactory : public ctkAbstractFactory<BaseClassType>
{
public:
  typedef ctkAbstractFactory<BaseClassType> Superclass;
  typedef typename Superclass::ItemType ItemType;
  typedef ctkAbstractFactoryFileBasedItem<BaseClassType> FileBasedItemType;

  /// The file path of the item registered under \a key, empty when unknown.
  QString path(const QString& key) override;

  /// Offers every entry of each folder, in folder order and, within a folder,
  /// in file-name order ignoring case; sub-folders are not entered. A
  /// symbolic link stands for its target (links whose target is missing are
  /// skipped). Each file that isValidFile() accepts is registered under
  /// fileNameToKey(); a key already registered keeps its first file.
  void registerAllFileItems(const QStringList& directories);

  /// Registers \a file under fileNameToKey(file path) and returns the key;
  /// returns an empty string when refused (key already registered, no item
  /// could be made, or the item failed to load).
  QString registerFileItem(const QFileInfo& file);

  /// The reasons of the last refused registration of the file (its absolute
  /// path), empty when it is registered or was never offered.
  QStringList registrationErrorStrings(const QString& filePath) const;

  /// Whether the file is one of this factory's items. By default: an existing
  /// regular file (a link to one included).
  virtual bool isValidFile(const QFileInfo& file) const;

protected:
  /// Registers \a file under \a key; false when refused.
  bool registerFileItem(const QString& key, const QFileInfo& file);

  /// A new, empty item for a file; it must derive from
  /// ctkAbstractFactoryFileBasedItem. The base makes none.
  virtual ItemType* createFactoryFileBasedItem();

  /// Called on every new item before its path is set and it is loaded; the
  /// base gives it the factory's verbose flag.
  virtual void initItem(ItemType* item);

public:
  /// The key of a file: by default its file name up to the first dot.
  virtual QString fileNameToKey(const QString& fileName) const;

private:
  QHash<QString, QStringList> RegistrationErrors;
};

#include "ctkAbstractFileBasedFactory.tpp"

#endif
