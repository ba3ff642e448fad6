// Starts the GUI application with the arguments it is given and plays the
// scenario named by TARNEL_GUI_TEST_SCENARIO; findings go as "key=value"
// lines into the file named by TARNEL_GUI_TEST_RESULT (the process's own
// standard streams are captured by the error log).
//
// Scenarios:
// - "errorlog": a VTK warning, an ITK warning, a Qt warning, a Python print,
//   a printf and a command typed in the console; the error-log entries they
//   made and what reached the run's log file.
// - "notices": the web engine's notice of its OpenGL profile fallback, two
//   messages that look like it and a plain Qt warning; their entries and the
//   web engine's flags.
// - "exception": an event handler throws std::bad_alloc; the exit status.
// - "logfiles": the log files the run remembers.
// - "startup": the command line handled as the start-up code does, then the
//   event loop (for --exit-after-startup); the exit status.
// - "information": nothing more (the information block is in the log).
// - "settings": the user's choices made on the settings pages (an extra
//   module folder from TARNEL_GUI_TEST_EXTRA_MODULES, built-in command-line
//   modules skipped, translation switched on, a 17-point font), applied as
//   OK applies them.
// - "language": French chosen on the General page (shown once translation
//   is on), applied as OK applies it.
// - "nextstart": what a start after "settings" makes of them: a translated
//   text, the title of the first settings page, the application font and
//   language, the module kinds skipped, the scripted modules found.
// - "questions": the dialogs the start asks through the modal runner
//   (title and text of each), answered OK.
#include "qTarnelApplication.h"
#include "qTarnelCommandOptions.h"
#include "qTarnelCoreCommandOptions.h"
#include "qTarnelPythonManager.h"

#include "qTarnelDirectoryListView.h"
#include "qTarnelScriptedLoadableModuleFactory.h"

#include <ctkErrorLogModel.h>
#include <ctkFontButton.h>
#include <ctkLanguageComboBox.h>
#include <ctkSettingsDialog.h>
#include <ctkSettingsPanel.h>
#include <ctkPythonConsole.h>

#include <itkOutputWindow.h>
#include <vtkNew.h>
#include <vtkObject.h>

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QSettings>
#include <QFile>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <new>

namespace
{
QFile ResultFile;

void result(const QString& key, const QString& value)
{
  QTextStream stream(&ResultFile);
  stream << key << "=" << QString(value).replace("\n", "\\n") << "\n";
  stream.flush();
}

/// An object whose event handler throws.
class Thrower : public QObject
{
public:
  bool event(QEvent* event) override
  {
    if (event->type() == QEvent::User)
    {
      throw std::bad_alloc();
    }
    return QObject::event(event);
  }
};

void writeEntries(ctkErrorLogModel* model)
{
  for (int row = 0; row < model->logEntryCount(); ++row)
  {
    result("entry", QString("%1|%2|%3")
                      .arg(ctkErrorLogLevel::logLevelAsString(model->logEntryLevel(row)), model->logEntryOrigin(row),
                        model->logEntryDescription(row)));
  }
}
} // namespace

int main(int argc, char* argv[])
{
  QCoreApplication::setOrganizationName("TarnelGUITest");
  QCoreApplication::setApplicationName("TarnelGUITest");
  QCoreApplication::setApplicationVersion("5.12.3");
  ResultFile.setFileName(qEnvironmentVariable("TARNEL_GUI_TEST_RESULT"));
  if (!ResultFile.open(QIODevice::WriteOnly | QIODevice::Text))
  {
    std::fprintf(stderr, "no result file\n");
    return 2;
  }
  const QString scenario = qEnvironmentVariable("TARNEL_GUI_TEST_SCENARIO");
  if (scenario == "questions")
  {
    qTarnelApplication::setModalRunner([](QDialog* dialog) {
      QMessageBox* box = qobject_cast<QMessageBox*>(dialog);
      result("asked", dialog->windowTitle() + "|" + (box ? box->text() : QString()));
      return int(QMessageBox::Ok);
    });
  }
  qTarnelApplication app(argc, argv);
  ctkErrorLogModel* model = qobject_cast<ctkErrorLogModel*>(app.errorLogModel());
  result("logFile", app.currentLogFile());
  result("pythonManager", app.pythonManager() ? "yes" : "no");

  if (scenario == "errorlog")
  {
    model->clear();
    vtkNew<vtkObject> object;
    vtkWarningWithObjectMacro(object, "the VTK warning");
    itk::OutputWindowDisplayWarningText("the ITK warning\n");
    qWarning("the Qt warning");
    app.pythonManager()->executeString("print('the Python print')");
    std::printf("the printf line\n");
    std::fflush(stdout);
    app.pythonConsole()->exec("typed_secret_value = 1234");
    QTimer::singleShot(300, &app, []() { QCoreApplication::quit(); });
    app.exec();
    writeEntries(model);
    QFile logFile(app.currentLogFile());
    logFile.open(QIODevice::ReadOnly);
    result("logFileContent", QString::fromUtf8(logFile.readAll()));
    return 0;
  }
  if (scenario == "notices")
  {
    model->clear();
    model->setLogEntryGrouping(false);
    qWarning("An OpenGL Core Profile was requested, but it is not supported on the current platform. Falling back "
             "to a non-Core profile. Note that this might cause rendering issues.");
    qWarning("Failed: An OpenGL Core Profile was requested, but it is not supported on the current platform.");
    qCritical("An OpenGL Core Profile was requested, but it is not supported on the current platform.");
    qWarning("the Qt warning");
    QTimer::singleShot(300, &app, []() { QCoreApplication::quit(); });
    app.exec();
    writeEntries(model);
    result("chromiumFlags", qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS", "<unset>"));
    return 0;
  }
  if (scenario == "exception")
  {
    Thrower thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QTimer::singleShot(5000, &app, []() { QCoreApplication::exit(7); });
    const int status = app.exec();
    result("status", QString::number(status));
    writeEntries(model);
    return status;
  }
  if (scenario == "logfiles")
  {
    result("recent", app.recentLogFiles().join(","));
    result("keep", QString::number(app.numberOfRecentLogFilesToKeep()));
    return 0;
  }
  if (scenario == "settings" || scenario == "language")
  {
    ctkSettingsDialog* dialog = app.settingsDialog();
    ctkLanguageComboBox* languages = dialog->panel("General")->findChild<ctkLanguageComboBox*>("LanguageComboBox");
    if (scenario == "settings")
    {
      ctkSettingsPanel* modules = dialog->panel("Modules");
      modules->findChild<qTarnelDirectoryListView*>("AdditionalModulePathsView")
        ->addDirectory(qEnvironmentVariable("TARNEL_GUI_TEST_EXTRA_MODULES"));
      dialog->panel("Internationalization")
        ->findChild<QCheckBox*>("InternationalizationEnabledCheckBox")
        ->setChecked(true);
      modules->findChild<QCheckBox*>("LoadBuiltInCommandLineModulesCheckBox")->setChecked(true);
      QFont font = QApplication::font();
      font.setPointSize(17);
      dialog->panel("Appearance")->findChild<ctkFontButton*>("FontButton")->setCurrentFont(font);
    }
    else
    {
      result("languageRowShown", languages->isVisibleTo(dialog->panel("General")) ? "yes" : "no");
      result("languages", languages->languages().join(","));
      languages->setCurrentLanguage("fr");
    }
    result("restart", dialog->changedRestartRequiredLabels().join(","));
    for (ctkSettingsPanel* panel : dialog->panels())
    {
      panel->applySettings();
    }
    app.userSettings()->sync();
    app.revisionUserSettings()->sync();
    result("language", languages->currentLanguage());
    return 0;
  }
  if (scenario == "nextstart")
  {
    result("translated", QCoreApplication::translate("qTarnelApplicationTestProgram", "Hello"));
    result("firstPage",
      app.settingsDialog()->panels().isEmpty() ? QString() : app.settingsDialog()->panels().first()->windowTitle());
    result("generalPage", app.settingsDialog()->panel(QString::fromUtf8("Général")) ? "yes" : "no");
    result("locale", app.applicationLocaleName());
    result("fontSize", QString::number(QApplication::font().pointSize()));
    result("builtInCLIModulesSkipped", app.coreCommandOptions()->disableBuiltInCLIModules() ? "yes" : "no");
    result("builtInLoadableModulesSkipped", app.coreCommandOptions()->disableBuiltInLoadableModules() ? "yes" : "no");
    qTarnelScriptedLoadableModuleFactory factory;
    factory.registerItems();
    QStringList keys = factory.itemKeys();
    keys.sort();
    result("scripted", keys.join(","));
    return 0;
  }
  if (scenario == "startup")
  {
    QMetaObject::invokeMethod(&app, "handleCommandLineArguments", Qt::QueuedConnection);
    QTimer::singleShot(5000, &app, []() { QCoreApplication::exit(9); });
    const int status = qTarnelApplication::exec();
    result("status", QString::number(status));
    return status;
  }
  return 0;
}
