#ifndef ctkConsole_h
#define ctkConsole_h

#include "ctkWidgetsExport.h"

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>
#include <QScopedPointer>

class QAction;
class QTextEdit;
class ctkConsoleCompleter;
class ctkConsolePrivate;

/// \brief An interactive text console: a prompt, a command line the user
/// types after it, a command history (Up/Down), and output and error text
/// printed above the prompt.
///
/// Pressing Enter emits aboutToExecute(command), runs executeCommand()
/// (a subclass hands the command to an interpreter) and emits
/// executed(command). Text before the prompt cannot be edited.
///
/// With a completer set, Tab completes the word before the cursor: a single
/// candidate is inserted at once, several are offered in a pop-up list.
/// The console's actions (actions()) are shortcuts of the console: "Clear"
/// (Ctrl+L) and "Command History" (Ctrl+H, prints the commands run so far).
class CTKWIDGETS_EXPORT ctkConsole : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(QColor promptColor READ promptColor WRITE setPromptColor)
  Q_PROPERTY(QColor outputTextColor READ outputTextColor WRITE setOutputTextColor)
  Q_PROPERTY(QColor errorTextColor READ errorTextColor WRITE setErrorTextColor)
  Q_PROPERTY(QColor stdinTextColor READ stdinTextColor WRITE setStdinTextColor)
  Q_PROPERTY(QColor commandTextColor READ commandTextColor WRITE setCommandTextColor)
  Q_PROPERTY(QColor welcomeTextColor READ welcomeTextColor WRITE setWelcomeTextColor)
  Q_PROPERTY(QFont shellFont READ shellFont WRITE setShellFont)
  Q_PROPERTY(QString ps1 READ ps1 WRITE setPs1)
  Q_PROPERTY(QString ps2 READ ps2 WRITE setPs2)
  Q_PROPERTY(Qt::ScrollBarPolicy scrollBarPolicy READ scrollBarPolicy WRITE setScrollBarPolicy)
  Q_PROPERTY(int maxVisibleCompleterItems READ maxVisibleCompleterItems WRITE setMaxVisibleCompleterItems)

public:
  explicit ctkConsole(QWidget* parentObject = nullptr);
  ~ctkConsole() override;

  QColor promptColor() const;
  void setPromptColor(const QColor& newColor);
  QColor outputTextColor() const;
  void setOutputTextColor(const QColor& newColor);
  QColor errorTextColor() const;
  void setErrorTextColor(const QColor& newColor);
  QColor stdinTextColor() const;
  void setStdinTextColor(const QColor& newColor);
  QColor commandTextColor() const;
  void setCommandTextColor(const QColor& newColor);
  QColor welcomeTextColor() const;
  void setWelcomeTextColor(const QColor& newColor);
  QFont shellFont() const;
  void setShellFont(const QFont& font);
  QString ps1() const;
  void setPs1(const QString& newPs1);
  QString ps2() const;
  void setPs2(const QString& newPs2);
  Qt::ScrollBarPolicy scrollBarPolicy() const;
  void setScrollBarPolicy(Qt::ScrollBarPolicy policy);
  int maxVisibleCompleterItems() const;
  void setMaxVisibleCompleterItems(int count);

  /// The command being typed (after the prompt).
  QString commandBuffer() const;
  void setCommandBuffer(const QString& command);
  /// The commands run so far, oldest first.
  QStringList history() const;
  /// The whole text shown.
  QString text() const;
  QTextEdit* textEdit() const;

  ctkConsoleCompleter* completer() const;
  /// The console does not own the completer.
  void setCompleter(ctkConsoleCompleter* completer);

public Q_SLOTS:
  /// Runs command as if typed and entered.
  void exec(const QString& command);
  void printOutputMessage(const QString& text);
  void printErrorMessage(const QString& text);
  void printWelcome(const QString& text);
  /// Clears the text and shows a new prompt.
  void clear();
  /// Clears the text, the history stays.
  void reset();
  /// Starts a new prompt line (ps2 when continuing a command).
  void prompt(bool continuation = false);
  /// Prints the command history, one command a line.
  void printHistory();
  /// Completes the word before the cursor with the completer.
  void complete();

Q_SIGNALS:
  void aboutToExecute(const QString&);
  void executed(const QString&);

protected:
  /// Runs a command; the base does nothing. Return true when the command
  /// needs more input (a continuation prompt is shown).
  virtual bool executeCommand(const QString& command);

  bool eventFilter(QObject* watched, QEvent* event) override;

protected Q_SLOTS:
  void insertCompletion(const QString& completion);

protected:
  QScopedPointer<ctkConsolePrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkConsole)
  Q_DISABLE_COPY(ctkConsole)
};

#endif
