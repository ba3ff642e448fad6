#ifndef ctkAbstractLibraryFactory_h
#define ctkAbstractLibraryFactory_h

#include "ctkAbstractFileBasedFactory.h"

#include <QLibrary>

/// \brief An item made from a plain shared library.
///
/// load() loads the library with QLibrary, with the library's folder as the
/// current directory for the duration of the load, and resolves every symbol
/// of symbols(); each one is mandatory. Failures leave their messages in the
/// load errors ("Failed to load library ...", "Failed to resolve mandatory
/// symbol '...'") and make load() return false. How an object is made from
/// the library is the subclass's instanciator().
template <typename BaseClassType>
class ctkFactoryLibraryItem : public ctkAbstractFactoryFileBasedItem<BaseClassType>
{
public:
  typedef QFunctionPointer SymbolAddressType;

  bool load() override;
  QString loadErrorString() const override;

  void setSymbols(const QStringList& symbols);
  QStringList symbols() const;

  /// Resolves every symbol of symbols() in the loaded library; all are
  /// tried, each missing one adds a load error. True when all were found.
  bool resolve();

  /// Address of a symbol resolved by resolve(), null when not resolved.
  SymbolAddressType symbolAddress(const QString& symbol) const;

protected:
  QLibrary Library;
  QStringList Symbols;
  QHash<QString, SymbolAddressType> ResolvedSymbols;
};

/// \brief A file-based factory of shared libraries: accepts regular files
/// whose name is a shared-library name for the platform and copies its symbol
/// list into every item it sets up (initItem), so that each item resolves
/// those symbols whenever it loads its library. Subclasses provide the items.
template <typename BaseClassType>
class ctkAbstractLibraryFactory : public ctkAbstractFileBasedFactory<BaseClassType>
{
public:
  typedef ctkAbstractFileBasedFactory<BaseClassType> Superclass;
  typedef typename Superclass::ItemType ItemType;

  void setSymbols(const QStringList& symbols);
  QStringList symbols() const;

  bool isValidFile(const QFileInfo& file) const override;

protected:
  void initItem(ItemType* item) override;

private:
  QStringList Symbols;
};

#include "ctkAbstractLibraryFactory.tpp"

#endif
