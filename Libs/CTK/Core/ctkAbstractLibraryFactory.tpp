// Implementation of the templates of ctkAbstractLibraryFactory.h.

#include "ctkScopedCurrentDir.h"

//-----------------------------------------------------------------------------
template <typename BaseClassType>
bool ctkFactoryLibraryItem<BaseClassType>::load()
{
  this->Library.setFileName(this->path());
  bool loaded = false;
  {
    ctkScopedCurrentDir scopedCurrentDir(QFileInfo(this->path()).path());
    loaded = this->Library.load();
  }
  if (!loaded)
  {
    this->appendLoadErrorString(QStringLiteral("Failed to load library %1: %2")
                                  .arg(this->path(), this->Library.errorString()));
    return false;
  }
  return this->resolve();
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QString ctkFactoryLibraryItem<BaseClassType>::loadErrorString() const
{
  return this->Library.isLoaded() ? QString() : this->Library.errorString();
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkFactoryLibraryItem<BaseClassType>::setSymbols(const QStringList& symbols)
{
  this->Symbols = symbols;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QStringList ctkFactoryLibraryItem<BaseClassType>::symbols() const
{
  return this->Symbols;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
bool ctkFactoryLibraryItem<BaseClassType>::resolve()
{
  bool allResolved = true;
  for (const QString& symbol : this->Symbols)
  {
    SymbolAddressType address = this->Library.resolve(symbol.toLatin1().constData());
    if (!address)
    {
      this->appendLoadErrorString(QStringLiteral("Failed to resolve mandatory symbol '%1'").arg(symbol));
      allResolved = false;
      continue;
    }
    this->ResolvedSymbols.insert(symbol, address);
  }
  return allResolved;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
typename ctkFactoryLibraryItem<BaseClassType>::SymbolAddressType
ctkFactoryLibraryItem<BaseClassType>::symbolAddress(const QString& symbol) const
{
  return this->ResolvedSymbols.value(symbol, nullptr);
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractLibraryFactory<BaseClassType>::setSymbols(const QStringList& symbols)
{
  this->Symbols = symbols;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QStringList ctkAbstractLibraryFactory<BaseClassType>::symbols() const
{
  return this->Symbols;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
bool ctkAbstractLibraryFactory<BaseClassType>::isValidFile(const QFileInfo& file) const
{
  return this->Superclass::isValidFile(file) && QLibrary::isLibrary(file.fileName());
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkAbstractLibraryFactory<BaseClassType>::initItem(ItemType* item)
{
  this->Superclass::initItem(item);
  ctkFactoryLibraryItem<BaseClassType>* libraryItem =
    dynamic_cast<ctkFactoryLibraryItem<BaseClassType>*>(item);
  if (libraryItem)
  {
    libraryItem->setSymbols(this->Symbols);
  }
}
