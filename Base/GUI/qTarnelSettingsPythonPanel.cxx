/*
 * Fills the Python settings page and hands the chosen font and log level to the running console.
 * Each of these two choices travels from its widget through a slot to the console or the
 * application, while the superclass keeps the registered properties under their keys. The set-up
 * order matters: widgets get their starting values first, then the slots are connected, then the
 * properties are registered. Without a console, set-up stops before the last two steps.
 */
#include "qTarnelSettingsPythonPanel.h"
#include "ui_qTarnelSettingsPythonPanel.h"

#include "qTarnelApplication.h"

#include <ctkErrorLogLevel.h>
#include <ctkPythonConsole.h>

#include <QDebug>
#include <QPointer>

class qTarnelSettingsPythonPanelPrivate : public Ui_qTarnelSettingsPythonPanel
{
  Q_DECLARE_PUBLIC(qTarnelSettingsPythonPanel);

protected:
  qTarnelSettingsPythonPanel* const q_ptr;

public:
  explicit qTarnelSettingsPythonPanelPrivate(qTarnelSettingsPythonPanel& object)
    : q_ptr(&object)
  {
  }
  void init();

  // Not owned here: the QPointer turns null when the console is destroyed, which onFontChanged()
  // checks for.
  QPointer<ctkConsole> PythonConsole;
};

void qTarnelSettingsPythonPanelPrivate::init()
{
  Q_Q(qTarnelSettingsPythonPanel);
  typedef qTarnelSettingsPythonPanel Panel;

  // 1.
  this->setupUi(q);
  qTarnelApplication* app = qTarnelApplication::application();
  this->PythonConsole = app ? app->pythonConsole() : nullptr;
  // Leaving here adds no levels, connects no slots and registers no properties.
  if (!this->PythonConsole)
  {
    qWarning() << "qTarnelSettingsPythonPanelPrivate requires a python console";
    return;
  }

  // 2-3.
  this->ConsoleFontButton->setCurrentFont(this->PythonConsole->shellFont());
  const QList<ctkErrorLogLevel::LogLevel> levels = { ctkErrorLogLevel::None, ctkErrorLogLevel::Error,
    ctkErrorLogLevel::Warning, ctkErrorLogLevel::Info, ctkErrorLogLevel::Debug };
  for (ctkErrorLogLevel::LogLevel level : levels)
  {
    this->ConsoleLogLevelComboBox->addItem(ctkErrorLogLevel::logLevelAsString(level));
  }
  // Adding the first item to an empty combo box makes it current. The warning level replaces it
  // while no slot is connected, so this default is not pushed to the application.
  this->ConsoleLogLevelComboBox->setCurrentText(ctkErrorLogLevel::logLevelAsString(ctkErrorLogLevel::Warning));

  // 4. Connected before registering: stored values act at once.
  QObject::connect(this->ConsoleFontButton, SIGNAL(currentFontChanged(QFont)), q, SLOT(onFontChanged(QFont)));
  QObject::connect(this->ConsoleLogLevelComboBox, SIGNAL(currentTextChanged(QString)), q,
    SLOT(onConsoleLogLevelChanged(QString)));

  // 5.
  q->registerProperty("Python/Editor", this->EditorPathLineEdit, "currentPath", SIGNAL(currentPathChanged(QString)),
    Panel::tr("Python editor."));
  q->registerProperty("Python/DockableWindow", this->DockableWindowCheckBox, "checked", SIGNAL(toggled(bool)),
    Panel::tr("Display Python console in a window that can be placed inside the main window."),
    ctkSettingsPanel::OptionRequireRestart);
  q->registerProperty("Python/Font", this->ConsoleFontButton, "currentFont", SIGNAL(currentFontChanged(QFont)));
  // Registered on the panel, not the combo box, so a stored level passes through
  // setConsoleLogLevel() and its fallback. The combo box is tied to consoleLogLevelChanged() only
  // afterwards, so restoring a level does not emit that signal.
  q->registerProperty("Python/ConsoleLogLevel", q, "consoleLogLevel", SIGNAL(consoleLogLevelChanged(QString)));

  // 6.
  QObject::connect(this->ConsoleLogLevelComboBox, SIGNAL(currentTextChanged(QString)), q,
    SIGNAL(consoleLogLevelChanged(QString)));
}

//-----------------------------------------------------------------------------
qTarnelSettingsPythonPanel::qTarnelSettingsPythonPanel(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSettingsPythonPanelPrivate(*this))
{
  Q_D(qTarnelSettingsPythonPanel);
  d->init();
}

// Defined here because QScopedPointer needs the complete private class to delete it, and the
// header only declares that class.
qTarnelSettingsPythonPanel::~qTarnelSettingsPythonPanel() = default;

QString qTarnelSettingsPythonPanel::consoleLogLevel() const
{
  Q_D(const qTarnelSettingsPythonPanel);
  return d->ConsoleLogLevelComboBox->currentText();
}

void qTarnelSettingsPythonPanel::setConsoleLogLevel(const QString& levelStr)
{
  Q_D(qTarnelSettingsPythonPanel);
  // A name that differs only in case also gives -1 and ends at the warning level.
  int index = d->ConsoleLogLevelComboBox->findText(levelStr, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (index < 0)
  {
    index = d->ConsoleLogLevelComboBox->findText(ctkErrorLogLevel::logLevelAsString(ctkErrorLogLevel::Warning),
      Qt::MatchExactly | Qt::MatchCaseSensitive);
  }
  d->ConsoleLogLevelComboBox->setCurrentIndex(index);
}

void qTarnelSettingsPythonPanel::onConsoleLogLevelChanged(const QString& levelStr)
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (!app)
  {
    return;
  }
  const ctkErrorLogLevel::LogLevel level = ctkErrorLogLevel::logLevelFromString(levelStr);
  // A text that converts to a negative value is no level; the application keeps the one it has.
  if (static_cast<int>(level) < 0)
  {
    return;
  }
  app->setPythonConsoleLogLevel(level);
}

void qTarnelSettingsPythonPanel::onFontChanged(QFont font)
{
  Q_D(qTarnelSettingsPythonPanel);
  if (d->PythonConsole)
  {
    d->PythonConsole->setShellFont(font);
  }
}

void qTarnelSettingsPythonPanel::applySettings()
{
  Q_D(qTarnelSettingsPythonPanel);
  if (!d->EditorPathLineEdit->currentPath().isEmpty())
  {
    d->EditorPathLineEdit->addCurrentPathToHistory();
  }
  this->Superclass::applySettings();
}
