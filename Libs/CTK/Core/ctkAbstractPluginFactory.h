#ifndef ctkAbstractPluginFactory_h
#define ctkAbstractPluginFactory_h

#include "ctkAbstractFileBasedFactory.h"

#include <QPluginLoader>
#include <QPointer>

/// \brief An item made from a Qt plug-in library.
///
/// load() loads the library with QPluginLoader, with the library's folder as
/// the current directory for the duration of the load; on failure the
/// loader's error text is kept (loadErrorString() and the load errors).
/// The object is the plug-in's root instance cast to BaseClassType (which
/// must be a QObject with Q_OBJECT); a root instance of another type is
/// destroyed and yields none. uninstantiate() destroys the object; the
/// library stays loaded.
///
/// Qt gives one root object per plug-in library: items of two factories
/// loading the same file share it. The item watches the object, so that one
/// destroyed through another item is seen as gone instead of being used or
/// destroyed again.
template <typename BaseClassType>
class ctkFactoryPluginItem : public ctkAbstractFactoryFileBasedItem<BaseClassType>
{
public:
  ~ctkFactoryPluginItem() override;

  bool load() override;
  QString loadErrorString() const override;

  BaseClassType* instance() const override;
  void uninstantiate() override;

protected:
  BaseClassType* instanciator() override;

  QPluginLoader Loader;

private:
  QPointer<QObject> InstanceGuard;
};

/// \brief A file-based factory of Qt plug-ins: accepts regular files whose
/// name is a shared-library name for the platform (QLibrary::isLibrary) and
/// makes ctkFactoryPluginItem items for them.
template <typename BaseClassType>
class ctkAbstractPluginFactory : public ctkAbstractFileBasedFactory<BaseClassType>
{
public:
  typedef ctkAbstractFileBasedFactory<BaseClassType> Superclass;
  typedef typename Superclass::ItemType ItemType;

  bool isValidFile(const QFileInfo& file) const override;

protected:
  ItemType* createFactoryFileBasedItem() override;
};

#include "ctkAbstractPluginFactory.tpp"

#endif
