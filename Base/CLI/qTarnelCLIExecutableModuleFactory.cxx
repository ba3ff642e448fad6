/*
 * Turns command line programs and Python scripts into qTarnelCLIModule objects, each built from an
 * XML description. The factory filters candidate files, derives their keys and creates one item
 * per file, handing it the temporary directory. An item does its work in instanciator(): it
 * prefers an XML file beside the program and otherwise runs the program with "--xml" under limits
 * on time and size. Failures are gathered as error strings on the item and end in a null module.
 * The item also keeps the module it made, so that uninstantiate() can reach the module's logic.
 */
#include "qTarnelCLIExecutableModuleFactory.h"

#include "qTarnelCLIModule.h"
#include "qTarnelCLIModuleFactoryHelper.h"

#include <qTarnelUtils.h>

#include <ctkScopedCurrentDir.h>

#include <ModuleDescription.h>
#include <vtkTarnelCLIModuleLogic.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace
{
// The probe blocks its caller, so this bounds the delay a single silent program can cause while
// modules are instantiated.
const int XmlProbeTimeoutMs = 5000;
/// The largest description read (a program's answer to "--xml" or the XML
/// file beside it). Descriptions are a few kilobytes; a program that prints
/// without end, or a huge file, must not fill the memory, nor reach the
/// help text's HTML parser.
const qint64 MaximumDescriptionBytes = 4 * 1024 * 1024;
/// What is kept of a probe's standard error.
const qint64 MaximumProbeErrorBytes = 64 * 1024;

/// A process in a process group of its own, so that a probe that does not
/// end in time is ended with every process it started.
class ProcessGroupProcess : public QProcess
{
public:
  // Covers every way out of the probe: if the program still runs when the object goes out of
  // scope, its children are ended with it, which QProcess alone would not do.
  ~ProcessGroupProcess() override { this->endGroup(true); }
  /// Ends the whole group (the program and its children) while the program
  /// runs (its group cannot have been reused then); \a wait for it to end.
  void endGroup(bool wait)
  {
    const qint64 id = this->processId();
    // The test on id matters as much as the state: with an id of 0, kill() would signal the
    // caller's own process group.
    if (id > 0 && this->state() != QProcess::NotRunning)
    {
      ::kill(-static_cast<pid_t>(id), SIGKILL);
      if (wait)
      {
        this->waitForFinished(1000);
      }
    }
  }

protected:
  // Runs in the child between fork and exec, so only async-signal-safe calls belong here. The
  // group id becomes the child's own pid, which is why endGroup() can address the group as the
  // negated process id.
  void setupChildProcess() override { ::setpgid(0, 0); }
};

QString tr(const char* text)
{
  return QCoreApplication::translate("qTarnelCLIModule", text);
}

// UTF-8 text up to its first NUL character.
QString textUpToNul(const QByteArray& bytes)
{
  // For example, the bytes "ab", NUL, "cd" give "ab". A NUL in first place gives an empty text,
  // which callers treat as no description.
  const int nul = bytes.indexOf('\0');
  return QString::fromUtf8(nul < 0 ? bytes : bytes.left(nul));
}
} // namespace

// Prefers "python-real" to "python" on the search path. An empty result means that no usable
// interpreter was found, and callers must test for it.
QString findPython()
{
  QString python = QStandardPaths::findExecutable("python-real");
  if (python.isEmpty())
  {
    python = QStandardPaths::findExecutable("python");
  }
  const QFileInfo info(python);
  return !python.isEmpty() && info.exists() && info.isExecutable() ? python : QString();
}

//-----------------------------------------------------------------------------
qTarnelCLIExecutableModuleFactoryItem::qTarnelCLIExecutableModuleFactoryItem(const QString& tempDirectory)
  : TempDirectory(tempDirectory)
{
}

bool qTarnelCLIExecutableModuleFactoryItem::load()
{
  // Nothing is opened at this stage; the description is read or probed only in instanciator().
  return true;
}

QString qTarnelCLIExecutableModuleFactoryItem::xmlModuleDescriptionFilePath() const
{
  const QFileInfo info(this->path());
  // The name is cut at its first dot, not its last: "Blur.v2.py" is paired with "Blur.xml" in the
  // same directory.
  return QDir(info.path()).filePath(info.fileName().section('.', 0, 0) + ".xml");
}

qTarnelAbstractCoreModule* qTarnelCLIExecutableModuleFactoryItem::instanciator()
{
  qTarnelCLIModule* module = new qTarnelCLIModule;
  module->setModuleType("CommandLineModule");
  module->setEntryPoint(this->path());
  // A script is not launched by itself: the interpreter becomes the location and the script its
  // target. Without an interpreter the item fails here, before any description is sought.
  if (QFileInfo(this->path()).suffix().toLower() == "py")
  {
    const QString python = findPython();
    if (python.isEmpty())
    {
      this->appendInstantiateErrorString(tr("Failed to find python interpreter for CLI: %1").arg(this->path()));
      delete module;
      return nullptr;
    }
    module->moduleDescription().SetLocation(python.toUtf8().toStdString());
    module->moduleDescription().SetTarget(this->path().toUtf8().toStdString());
  }
  QString xml;
  const QString xmlFilePath = this->xmlModuleDescriptionFilePath();
  if (QFile::exists(xmlFilePath))
  {
    QFile file(xmlFilePath);
    // A file that is present but too large or unreadable leaves xml empty and fails the item; the
    // program is not probed instead. The bounded read below keeps the limit even if the file grows
    // after this test.
    if (file.size() > MaximumDescriptionBytes)
    {
      this->appendInstantiateErrorString(tr("CLI description: %1").arg(xmlFilePath));
      this->appendInstantiateErrorString(
        tr("The XML description is larger than %1 bytes: it is not read.").arg(MaximumDescriptionBytes));
    }
    else if (file.open(QIODevice::ReadOnly))
    {
      xml = textUpToNul(file.read(MaximumDescriptionBytes));
    }
    else
    {
      this->appendInstantiateErrorString(tr("CLI description: %1").arg(xmlFilePath));
      this->appendInstantiateErrorString(tr("Failed to read XML Description"));
    }
  }
  else
  {
    xml = this->runCLIWithXmlArgument();
  }
  if (xml.isEmpty())
  {
    // Ownership has not passed to the caller yet, so the module must be deleted on each failing
    // path.
    delete module;
    return nullptr;
  }
  module->setXmlModuleDescription(xml);
  module->setTempDirectory(this->TempDirectory);
  module->setPath(this->path());
  module->setInstalled(qTarnelCLIModuleFactoryHelper::isInstalled(this->path()));
  module->setBuiltIn(qTarnelCLIModuleFactoryHelper::isBuiltIn(this->path()));
  this->CLIModule = module;
  return module;
}

QString qTarnelCLIExecutableModuleFactoryItem::runCLIWithXmlArgument()
{
  // The child inherits this directory, so the program runs from its own folder. The change affects
  // the whole application until the scope ends.
  ctkScopedCurrentDir scopedCurrentDir(QFileInfo(this->path()).path());
  ProcessGroupProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // ITK loads plugin libraries from the directories named in this variable. It is blanked in the
  // copy given to the child, leaving the application's environment as it was.
  environment.insert("ITK_AUTOLOAD_PATH", QString());
  process.setProcessEnvironment(environment);
  // The output is taken as it comes, up to the size a description can have.
  QByteArray output;
  QByteArray errorOutput;
  bool tooLarge = false;
  QObject::connect(&process, &QProcess::readyReadStandardOutput, [&]() {
    output += process.readAllStandardOutput();
    if (output.size() > MaximumDescriptionBytes && !tooLarge)
    {
      tooLarge = true;
      // Does not wait, because this handler already runs from inside waitForFinished(); the flag
      // also keeps the kill from being repeated.
      process.endGroup(false);
    }
  });
  QObject::connect(&process, &QProcess::readyReadStandardError, [&]() {
    const QByteArray more = process.readAllStandardError();
    // Keeps only what still fits: with 65000 bytes held and 4096 arriving, 536 are added. Reading
    // goes on past the limit, so the pipe is drained and the program does not block on it.
    errorOutput += more.left(static_cast<int>(std::max<qint64>(0, MaximumProbeErrorBytes - errorOutput.size())));
  });
  process.start(this->path(), QStringList() << "--xml", QIODevice::ReadWrite);
  // The two handlers above run during this call, without an event loop.
  const bool finished = process.waitForFinished(XmlProbeTimeoutMs);
  // What went wrong, before ending the group makes it a crash.
  const QProcess::ProcessError failure = process.error();
  // Tested before the exit status, since a program killed for its size would otherwise be reported
  // as crashed.
  if (tooLarge)
  {
    process.endGroup(true);
    this->appendInstantiateErrorString(tr("CLI executable: %1").arg(this->path()));
    this->appendInstantiateErrorString(
      tr("The XML description is larger than %1 bytes: it is not read.").arg(MaximumDescriptionBytes));
    return QString();
  }
  if (!finished)
  {
    // The program and whatever it started.
    process.endGroup(true);
  }
  // Picks up what the handlers have not taken, which is why the size is tested once more below.
  output += process.readAllStandardOutput();
  errorOutput += process.readAllStandardError().left(
    static_cast<int>(std::max<qint64>(0, MaximumProbeErrorBytes - errorOutput.size())));
  // A nonzero exit code alone does not reject the description.
  if (!finished || process.exitStatus() == QProcess::CrashExit || failure == QProcess::FailedToStart)
  {
    this->appendInstantiateErrorString(tr("CLI executable: %1").arg(this->path()));
    QString reason;
    switch (failure)
    {
      case QProcess::FailedToStart:
        reason = tr("The process failed to start. Either the invoked program is missing, or you may have "
                    "insufficient permissions to invoke the program.");
        break;
      case QProcess::Crashed: reason = tr("The process crashed some time after starting successfully."); break;
      case QProcess::Timedout: reason = tr("The process timed out after %1 msecs.").arg(XmlProbeTimeoutMs); break;
      case QProcess::ReadError:
        reason = tr("An error occurred when attempting to read from the process. For example, the process may "
                    "not be running.");
        break;
      default: reason = tr("Failed to execute process. An unknown error occurred."); break;
    }
    this->appendInstantiateErrorString(reason);
    return QString();
  }
  const QString errors = textUpToNul(errorOutput);
  // Text on standard error is reported but does not fail the probe.
  if (!errors.isEmpty())
  {
    this->appendInstantiateErrorString(tr("CLI executable: %1").arg(this->path()));
    this->appendInstantiateErrorString(errors);
  }
  if (output.size() > MaximumDescriptionBytes)
  {
    this->appendInstantiateErrorString(tr("CLI executable: %1").arg(this->path()));
    this->appendInstantiateErrorString(
      tr("The XML description is larger than %1 bytes: it is not read.").arg(MaximumDescriptionBytes));
    return QString();
  }
  QString xml = textUpToNul(output);
  if (xml.isEmpty())
  {
    this->appendInstantiateErrorString(tr("CLI executable: %1").arg(this->path()));
    this->appendInstantiateErrorString(tr("Failed to retrieve XML Description"));
    return QString();
  }
  if (!xml.startsWith("<?xml"))
  {
    this->appendInstantiateWarningString(tr("CLI executable: %1").arg(this->path()));
    this->appendInstantiateWarningString(tr("XML description doesn't start right away."));
    // With "Loading...\n<?xml" the index is 11, so those 11 characters are quoted in the warning
    // and then removed.
    const int start = xml.indexOf("<?xml");
    this->appendInstantiateWarningString(tr("Output before '<?xml' is [%1]").arg(start < 0 ? xml : xml.left(start)));
    if (start >= 0)
    {
      xml.remove(0, start);
    }
  }
  return xml;
}

void qTarnelCLIExecutableModuleFactoryItem::uninstantiate()
{
  if (this->CLIModule)
  {
    vtkTarnelCLIModuleLogic* logic = this->CLIModule->cliModuleLogic();
    if (logic)
    {
      // Must come before the base class call, which lets go of the instance this logic is reached
      // through.
      logic->KillProcesses();
    }
  }
  this->ctkAbstractFactoryFileBasedItem<qTarnelAbstractCoreModule>::uninstantiate();
}

//-----------------------------------------------------------------------------
class qTarnelCLIExecutableModuleFactoryPrivate
{
public:
  // Used until setTempDirectory() is called.
  QString TempDirectory = QDir::tempPath();
};

qTarnelCLIExecutableModuleFactory::qTarnelCLIExecutableModuleFactory()
  : d_ptr(new qTarnelCLIExecutableModuleFactoryPrivate)
{
}

qTarnelCLIExecutableModuleFactory::~qTarnelCLIExecutableModuleFactory() = default;

void qTarnelCLIExecutableModuleFactory::registerItems()
{
  this->registerAllFileItems(qTarnelCLIModuleFactoryHelper::modulePaths());
}

bool qTarnelCLIExecutableModuleFactory::isValidFile(const QFileInfo& file) const
{
  // Directories usually carry the executable bit too, so they are ruled out first.
  if (!file.isFile())
  {
    return false;
  }
  // Scripts pass without the executable bit, as they are run through the interpreter.
  if (!file.isExecutable() && !file.filePath().endsWith(".py", Qt::CaseInsensitive))
  {
    return false;
  }
  return qTarnelUtils::isCLIExecutable(file.absoluteFilePath());
}

QString qTarnelCLIExecutableModuleFactory::fileNameToKey(const QString& fileName) const
{
  // Files whose names reduce to the same module name get the same key.
  return qTarnelUtils::extractModuleNameFromLibraryName(fileName);
}

void qTarnelCLIExecutableModuleFactory::setTempDirectory(const QString& tempDirectory)
{
  Q_D(qTarnelCLIExecutableModuleFactory);
  // Reaches only items created afterwards, so set it before registerItems().
  d->TempDirectory = tempDirectory;
}

QString qTarnelCLIExecutableModuleFactory::tempDirectory() const
{
  Q_D(const qTarnelCLIExecutableModuleFactory);
  return d->TempDirectory;
}

ctkAbstractFactoryItem<qTarnelAbstractCoreModule>* qTarnelCLIExecutableModuleFactory::createFactoryFileBasedItem()
{
  Q_D(qTarnelCLIExecutableModuleFactory);
  return new qTarnelCLIExecutableModuleFactoryItem(d->TempDirectory);
}
