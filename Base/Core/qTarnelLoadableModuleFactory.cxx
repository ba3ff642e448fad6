/*
 * Finds loadable module libraries on disk and supplies the hooks with which the plug-in factory
 * base class registers them. registerItems() hands the search folders to the base class; the
 * overrides decide which files qualify, which key a file gets and which item type represents it.
 */
#include "qTarnelLoadableModuleFactory.h"

#include "qTarnelAbstractCoreModule.h"
#include "qTarnelCoreApplication.h"
#include "qTarnelLoadableModuleFactoryItem.h"
#include "qTarnelUtils.h"
#include "qTarnelVersionConfigure.h"

#include <QDebug>
#include <QLibrary>
#include <QSettings>

class qTarnelLoadableModuleFactoryPrivate
{
public:
  /// Folders searched by registerItems(), in search order.
  QStringList modulePaths() const;
};

// Puts the additional folders from the settings before the application's own. Without an
// application object or a home directory the list is empty, so registerItems() has no folder to
// search.
QStringList qTarnelLoadableModuleFactoryPrivate::modulePaths() const
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  if (!app)
  {
    return QStringList();
  }
  const QString home = app->tarnelHome();
  if (home.isEmpty())
  {
    qCritical() << "QStringList qTarnelLoadableModuleFactoryPrivate::modulePaths() const"
                << ": Application home directory is expected to be set";
    return QStringList();
  }
  QStringList defaultPaths;
  defaultPaths << home + "/" + "lib/Tarnel-" Tarnel_VERSION "/qt-loadable-modules";
  // A non-empty intDir adds a subfolder: "Release" gives the default folder followed by
  // "/Release", searched after the folder itself.
  if (!app->intDir().isEmpty())
  {
    defaultPaths << defaultPaths.first() + "/" + app->intDir();
  }
  QStringList additionalPaths;
  // Settings may be null; the default folders are then used alone. Stored entries can be relative
  // to the home and are made absolute first.
  if (QSettings* settings = app->revisionUserSettings())
  {
    additionalPaths = app->toTarnelHomeAbsolutePaths(settings->value("Modules/AdditionalPaths").toStringList());
  }
  return additionalPaths + defaultPaths;
}

//-----------------------------------------------------------------------------
qTarnelLoadableModuleFactory::qTarnelLoadableModuleFactory()
  : d_ptr(new qTarnelLoadableModuleFactoryPrivate)
{
}

qTarnelLoadableModuleFactory::~qTarnelLoadableModuleFactory() = default;

void qTarnelLoadableModuleFactory::registerItems()
{
  Q_D(qTarnelLoadableModuleFactory);
  this->registerAllFileItems(d->modulePaths());
}

bool qTarnelLoadableModuleFactory::isValidFile(const QFileInfo& file) const
{
  // The file and library-suffix tests come first, so the module name check is reached just for
  // regular files with a shared-library name.
  return file.isFile() && QLibrary::isLibrary(file.fileName()) &&
         qTarnelUtils::isLoadableModule(file.absoluteFilePath());
}

QString qTarnelLoadableModuleFactory::fileNameToKey(const QString& fileName) const
{
  return qTarnelLoadableModuleFactory::extractModuleName(fileName);
}

QString qTarnelLoadableModuleFactory::extractModuleName(const QString& fileName)
{
  return qTarnelUtils::extractModuleNameFromLibraryName(fileName);
}

qTarnelLoadableModuleFactory::ItemType* qTarnelLoadableModuleFactory::createFactoryFileBasedItem()
{
  return new qTarnelLoadableModuleFactoryItem();
}
