#ifndef qTarnelCLIExecutableModuleFactory_h
#define qTarnelCLIExecutableModuleFactory_h

#include "qTarnelBaseQTCLIExport.h"

#include <ctkAbstractFileBasedFactory.h>

#include <QPointer>
#include <QScopedPointer>
#include <QString>

class qTarnelAbstractCoreModule;
class qTarnelCLIExecutableModuleFactoryPrivate;
class qTarnelCLIModule;

/// The Python interpreter of script tools: "python-real", else "python", on
/// the executable search path; empty when neither is an executable file.
QTARNELBASEQTCLI_EXPORT QString findPython();

/// \brief A command-line tool shipped as a program or a Python script.
///
/// Its description is "<Name>.xml" beside it when that file exists;
/// otherwise the program is run once with "--xml" (at most 5 s, in its own
/// folder, with ITK_AUTOLOAD_PATH cleared) and its standard output is the
/// description.
class QTARNELBASEQTCLI_EXPORT qTarnelCLIExecutableModuleFactoryItem
  : public ctkAbstractFactoryFileBasedItem<qTarnelAbstractCoreModule>
{
public:
  explicit qTarnelCLIExecutableModuleFactoryItem(const QString& tempDirectory);

  bool load() override;
  /// Stops the processes of the module's logic before the module goes.
  void uninstantiate() override;
  QString xmlModuleDescriptionFilePath() const;

protected:
  qTarnelAbstractCoreModule* instanciator() override;
  /// The program's answer to "--xml"; empty on failure (reasons in the
  /// instantiate lists).
  QString runCLIWithXmlArgument();

private:
  QString TempDirectory;
  QPointer<qTarnelCLIModule> CLIModule;
};

/// \brief Factory of the command-line modules whose tool runs as a program.
class QTARNELBASEQTCLI_EXPORT qTarnelCLIExecutableModuleFactory
  : public ctkAbstractFileBasedFactory<qTarnelAbstractCoreModule>
{
public:
  typedef ctkAbstractFileBasedFactory<qTarnelAbstractCoreModule> Superclass;
  qTarnelCLIExecutableModuleFactory();
  ~qTarnelCLIExecutableModuleFactory() override;

  void registerItems() override;
  /// A regular file with execute permission (or a ".py" file) that is a
  /// program without dot in its name or a script starting with "#!".
  bool isValidFile(const QFileInfo& file) const override;
  QString fileNameToKey(const QString& fileName) const override;

  void setTempDirectory(const QString& tempDirectory);
  QString tempDirectory() const;

protected:
  ctkAbstractFactoryItem<qTarnelAbstractCoreModule>* createFactoryFileBasedItem() override;

  QScopedPointer<qTarnelCLIExecutableModuleFactoryPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelCLIExecutableModuleFactory);
  Q_DISABLE_COPY(qTarnelCLIExecutableModuleFactory);
};

#endif
