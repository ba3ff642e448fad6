// Implementation of the templates of ctkAbstractPluginFactory.h.

#include "ctkScopedCurrentDir.h"

#include <QLibrary>

//-----------------------------------------------------------------------------
template <typename BaseClassType>
ctkFactoryPluginItem<BaseClassType>::~ctkFactoryPluginItem()
{
  if (!this->InstanceGuard)
  {
    // Destroyed elsewhere already: nothing left for the base to destroy.
    this->Instance = nullptr;
  }
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
BaseClassType* ctkFactoryPluginItem<BaseClassType>::instance() const
{
  return this->InstanceGuard ? this->Instance : nullptr;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
void ctkFactoryPluginItem<BaseClassType>::uninstantiate()
{
  QObject* object = this->InstanceGuard;
  this->InstanceGuard = nullptr;
  this->Instance = nullptr;
  delete object;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
bool ctkFactoryPluginItem<BaseClassType>::load()
{
  this->Loader.setFileName(this->path());
  bool loaded = false;
  {
    // Dependencies found relative to the current directory resolve from the
    // plug-in's folder.
    ctkScopedCurrentDir scopedCurrentDir(QFileInfo(this->path()).path());
    loaded = this->Loader.load();
  }
  if (!loaded)
  {
    this->appendLoadErrorString(QStringLiteral("Failed to load plugin %1: %2")
                                  .arg(this->path(), this->Loader.errorString()));
  }
  return loaded;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
QString ctkFactoryPluginItem<BaseClassType>::loadErrorString() const
{
  return this->Loader.isLoaded() ? QString() : this->Loader.errorString();
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
BaseClassType* ctkFactoryPluginItem<BaseClassType>::instanciator()
{
  QObject* object = this->Loader.instance();
  if (!object)
  {
    this->appendInstantiateErrorString(QStringLiteral("Failed to instantiate plugin %1: %2")
                                         .arg(this->path(), this->Loader.errorString()));
    return nullptr;
  }
  BaseClassType* castedObject = qobject_cast<BaseClassType*>(object);
  if (!castedObject)
  {
    this->appendInstantiateErrorString(
      QStringLiteral("Plugin %1: root object of class %2 is not a %3")
        .arg(this->path(), QString::fromLatin1(object->metaObject()->className()),
          QString::fromLatin1(BaseClassType::staticMetaObject.className())));
    delete object;
    return nullptr;
  }
  this->InstanceGuard = object;
  return castedObject;
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
bool ctkAbstractPluginFactory<BaseClassType>::isValidFile(const QFileInfo& file) const
{
  return this->Superclass::isValidFile(file) && QLibrary::isLibrary(file.fileName());
}

//-----------------------------------------------------------------------------
template <typename BaseClassType>
typename ctkAbstractPluginFactory<BaseClassType>::ItemType*
ctkAbstractPluginFactory<BaseClassType>::createFactoryFileBasedItem()
{
  return new ctkFactoryPluginItem<BaseClassType>();
}
