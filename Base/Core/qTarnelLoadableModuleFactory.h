#ifndef qTarnelLoadableModuleFactory_h
#define qTarnelLoadableModuleFactory_h

#include "qTarnelBaseQTCoreExport.h"

#include <ctkAbstractPluginFactory.h>

#include <QScopedPointer>

class qTarnelAbstractCoreModule;
class qTarnelLoadableModuleFactoryPrivate;

/// \brief File-based factory of loadable modules: Qt plug-in libraries named
/// "libqTarnel<Name>Module" with the platform's library extension, whose root
/// object is a module.
///
/// Registering a file loads the library (a failed load refuses the file and
/// keeps the loader's error text); instantiating takes the plug-in's root
/// object as the module of that name.
class QTARNELBASEQTCORE_EXPORT qTarnelLoadableModuleFactory : public ctkAbstractPluginFactory<qTarnelAbstractCoreModule>
{
public:
  typedef ctkAbstractPluginFactory<qTarnelAbstractCoreModule> Superclass;
  qTarnelLoadableModuleFactory();
  ~qTarnelLoadableModuleFactory() override;

  /// Registers every valid file of the factory's own module folders: the
  /// additional folders of the settings ("Modules/AdditionalPaths"), then the
  /// loadable-module folder of the application home.
  void registerItems() override;

  /// A regular file with a shared-library name that is a loadable module
  /// name.
  bool isValidFile(const QFileInfo& file) const override;

  /// The module name of a library file name.
  QString fileNameToKey(const QString& fileName) const override;
  static QString extractModuleName(const QString& fileName);

protected:
  ItemType* createFactoryFileBasedItem() override;

  QScopedPointer<qTarnelLoadableModuleFactoryPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelLoadableModuleFactory);
  Q_DISABLE_COPY(qTarnelLoadableModuleFactory);
};

#endif
