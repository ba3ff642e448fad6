/*
 * Registers the command-line switches that only matter with a user interface and answers each as a
 * boolean. addArguments() declares the names and the accessors look them up in the parsed result
 * through flag(), so a name must be spelled alike in both places.
 */
#include "qTarnelCommandOptions.h"

#include <qTarnelCoreApplication.h>

#include <QDebug>

namespace
{
// A name that was not parsed yields an empty QVariant, which toBool() turns into false.
bool flag(const qTarnelCommandOptions& options, const QString& name)
{
  return options.parsedArgs().value(name).toBool();
}
} // namespace

qTarnelCommandOptions::qTarnelCommandOptions() = default;

qTarnelCommandOptions::~qTarnelCommandOptions() = default;

void qTarnelCommandOptions::addArguments()
{
  this->Superclass::addArguments();
  this->addArgument("disable-tooltips", "", QVariant::Bool, "Disable toolstips in the user interface.");
  this->addArgument("no-splash", "", QVariant::Bool, "Disable the startup splash screen.");
  this->addArgument("no-main-window", "", QVariant::Bool,
    "Disable display of the main tarnel window.  Use with --python-script for alternate interface");
  // The attribute is read when the arguments are declared, so it has to be set before that; with
  // Python disabled neither switch is registered.
  if (!qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled))
  {
    this->addArgument("show-python-console", "", QVariant::Bool, "Show Python console at startup.");
    this->addArgument("show-python-interactor", "", QVariant::Bool,
      "Show Python console at startup (deprecated, use show-python-console instead).");
  }
  this->addArgument("qt-testing", "", QVariant::Bool, "Enable QtTesting in the user interface");
  this->addArgument("exit-after-startup", "", QVariant::Bool,
    "Exit after startup is complete. Useful for measuring startup time");
}

bool qTarnelCommandOptions::disableToolTips() const
{
  return flag(*this, "disable-tooltips");
}

bool qTarnelCommandOptions::noSplash() const
{
  return flag(*this, "no-splash");
}

bool qTarnelCommandOptions::noMainWindow() const
{
  return flag(*this, "no-main-window");
}

bool qTarnelCommandOptions::showPythonConsole() const
{
  // The deprecated switch is tested first, so its warning is logged even when both switches are
  // given.
  if (flag(*this, "show-python-interactor"))
  {
    qWarning() << "show-python-interactor command-line argument is deprecated, use show-python-console instead";
    return true;
  }
  return flag(*this, "show-python-console");
}

bool qTarnelCommandOptions::showPythonInteractor() const
{
  // With the deprecated switch given, one call logs two warnings: this one and the one from
  // showPythonConsole().
  qWarning() << "qTarnelCommandOptions::showPythonInteractor is deprecated, use showPythonConsole instead";
  return this->showPythonConsole();
}

bool qTarnelCommandOptions::enableQtTesting() const
{
  return flag(*this, "qt-testing");
}

bool qTarnelCommandOptions::exitAfterStartup() const
{
  return flag(*this, "exit-after-startup");
}
