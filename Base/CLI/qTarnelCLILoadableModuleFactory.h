#ifndef qTarnelCLILoadableModuleFactory_h
#define qTarnelCLILoadableModuleFactory_h

#include "qTarnelBaseQTCLIExport.h"

#include <ctkAbstractLibraryFactory.h>

#include <QScopedPointer>
#include <QString>

class ModuleDescription;
class ModuleLogo;
class qTarnelAbstractCoreModule;
class qTarnelCLILoadableModuleFactoryPrivate;

/// \brief A command-line tool built as a shared library.
///
/// With the tool's "<Name>.xml" beside the library, registration does not
/// load the library: the module is built from the file and the library is
/// loaded the first time the tool's entry point is needed. Otherwise the
/// library is loaded at registration, and the description, entry point and
/// logo are read from its exported symbols.
class QTARNELBASEQTCLI_EXPORT qTarnelCLILoadableModuleFactoryItem
  : public ctkFactoryLibraryItem<qTarnelAbstractCoreModule>
{
public:
  typedef ctkFactoryLibraryItem<qTarnelAbstractCoreModule> Superclass;
  explicit qTarnelCLILoadableModuleFactoryItem(const QString& tempDirectory);

  bool load() override;
  /// "<folder>/<Name>.xml" for "<folder>/lib<Name>Lib.so".
  QString xmlModuleDescriptionFilePath() const;

  /// The deferred load of a library with its description beside it: loads
  /// the library, resolves every symbol and fills the target and logo.
  static bool loadLibraryAndResolveSymbols(void* item, ModuleDescription& description);
  /// The logo exported by the item's library; false when it exports none.
  static bool updateLogo(qTarnelCLILoadableModuleFactoryItem* item, ModuleLogo& logo);

protected:
  qTarnelAbstractCoreModule* instanciator() override;
  QString resolveXMLModuleDescriptionSymbol();
  bool resolveSymbols(ModuleDescription& description);
  /// A symbol resolved at load, else asked of the library.
  void* symbol(const QString& name);

private:
  QString TempDirectory;
};

/// \brief Factory of the command-line modules whose tool is a shared library
/// "lib<Name>Lib.so": the tool runs inside the application's process.
class QTARNELBASEQTCLI_EXPORT qTarnelCLILoadableModuleFactory
  : public ctkAbstractLibraryFactory<qTarnelAbstractCoreModule>
{
public:
  typedef ctkAbstractLibraryFactory<qTarnelAbstractCoreModule> Superclass;
  qTarnelCLILoadableModuleFactory();
  ~qTarnelCLILoadableModuleFactory() override;

  void registerItems() override;
  bool isValidFile(const QFileInfo& file) const override;
  QString fileNameToKey(const QString& fileName) const override;

  void setTempDirectory(const QString& tempDirectory);
  QString tempDirectory() const;

protected:
  ctkAbstractFactoryItem<qTarnelAbstractCoreModule>* createFactoryFileBasedItem() override;

  QScopedPointer<qTarnelCLILoadableModuleFactoryPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCLILoadableModuleFactory);
  Q_DISABLE_COPY(qTarnelCLILoadableModuleFactory);
};

#endif
