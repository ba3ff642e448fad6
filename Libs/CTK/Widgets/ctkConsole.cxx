/*
 * Runs a prompt-driven console inside one QTextEdit, where output, prompts and the command being
 * typed share a single document. CommandPosition splits it: past text and the prompt lie before,
 * the current command after. Key presses reach eventFilter() first, which guards the prompt, walks
 * the history, completes, or calls runCurrentCommand(). That method hands the text to
 * executeCommand() and ends with prompt(), which sets the new CommandPosition. Printing goes
 * through insertText(), which appends while a command runs and otherwise slips the text in above
 * the prompt line.
 */
#include "ctkConsole.h"
#include "ctkConsoleCompleter.h"

#include <QAbstractItemView>
#include <QAction>
#include <QPointer>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QScrollBar>

class ctkConsolePrivate
{
  Q_DECLARE_PUBLIC(ctkConsole);

protected:
  ctkConsole* const q_ptr;

public:
  explicit ctkConsolePrivate(ctkConsole& object)
    : q_ptr(&object)
  {
  }
  void init();
  /// Appends text at the end, before nothing (the prompt line is redrawn).
  void insertText(const QString& text, const QColor& color);
  // Also drops any selection, since the cursor moves without keeping its anchor.
  void moveToEnd();
  bool cursorInCommand() const;
  /// The text from CommandPosition up to \a end (-1: the end), read from
  /// the document there: the console's whole text is never copied for it
  /// (output appended line after line made every line cost more than the
  /// one before).
  QString commandText(int end = -1) const;
  void replaceCommand(const QString& command);
  void runCurrentCommand();

  QTextEdit* Edit = nullptr;
  // Document position just after the prompt; the command runs from here to the end of the
  // document. Code that inserts or removes text before it must move it too, as insertText() does.
  int CommandPosition = 0;
  QStringList History;
  // Ranges from 0 to History.size(). The value History.size() means that no history entry is
  // selected.
  int HistoryIndex = 0;
  // The lines entered so far of a command that needs more input, joined by line feeds.
  QString PendingCommand;
  // True while the shown prompt is a Ps2 one, so the next line entered is added to PendingCommand
  // instead of replacing it.
  bool Continuation = false;
  /// True while a command runs: its output is appended after its line.
  bool Executing = false;
  QString Ps1 = QStringLiteral(">>> ");
  QString Ps2 = QStringLiteral("... ");
  QColor PromptColor;
  QColor OutputTextColor;
  QColor ErrorTextColor = QColor(240, 0, 0);
  QColor StdinTextColor;
  QColor CommandTextColor;
  QColor WelcomeTextColor;
  int MaxVisibleCompleterItems = 20;
  // The completer belongs to someone else; QPointer turns null when it is destroyed, and the users
  // of this field test for that.
  QPointer<ctkConsoleCompleter> Completer;
};

void ctkConsolePrivate::init()
{
  Q_Q(ctkConsole);
  const QPalette palette = q->palette();
  PromptColor = palette.color(QPalette::Highlight);
  OutputTextColor = palette.color(QPalette::WindowText);
  StdinTextColor = palette.color(QPalette::Disabled, QPalette::WindowText);
  CommandTextColor = palette.color(QPalette::Link);
  WelcomeTextColor = palette.color(QPalette::Disabled, QPalette::WindowText);

  Edit = new QTextEdit(q);
  Edit->setObjectName(QStringLiteral("ConsoleTextEdit"));
  Edit->setAcceptRichText(false);
  // Undo could bring back or remove text before the command and leave CommandPosition pointing at
  // the wrong place.
  Edit->setUndoRedoEnabled(false);
  Edit->setLineWrapMode(QTextEdit::WidgetWidth);
  QFont shell(QStringLiteral("Monospace"));
  shell.setStyleHint(QFont::TypeWriter);
  Edit->setFont(shell);
  QVBoxLayout* layout = new QVBoxLayout(q);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Edit);
  q->setFocusProxy(Edit);
  // The text edit holds the focus, so its keys must be caught here before it acts on them.
  Edit->installEventFilter(q);

  QAction* clearAction = new QAction(ctkConsole::tr("Clear"), q);
  clearAction->setObjectName(QStringLiteral("ClearAction"));
  clearAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+L")));
  // The focus is in the child text edit, so a shortcut limited to the console widget itself would
  // not fire.
  clearAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(clearAction, SIGNAL(triggered()), q, SLOT(clear()));
  q->addAction(clearAction);
  QAction* historyAction = new QAction(ctkConsole::tr("Command History"), q);
  historyAction->setObjectName(QStringLiteral("CommandHistoryAction"));
  historyAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
  historyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  QObject::connect(historyAction, SIGNAL(triggered()), q, SLOT(printHistory()));
  q->addAction(historyAction);

  // Comes last because prompt() writes into Edit with the colors set above.
  q->prompt();
}

void ctkConsolePrivate::moveToEnd()
{
  QTextCursor cursor = Edit->textCursor();
  cursor.movePosition(QTextCursor::End);
  Edit->setTextCursor(cursor);
}

void ctkConsolePrivate::insertText(const QString& text, const QColor& color)
{
  // While a command runs there is no prompt line to keep: runCurrentCommand() has ended the
  // command's line, and prompt() is called only afterwards.
  if (Executing)
  {
    // What a command prints follows the command's own line.
    QTextCursor cursor(Edit->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(color);
    cursor.insertText(text, format);
    // Each message ends its own line. An empty text therefore prints an empty line.
    if (!text.endsWith(QLatin1Char('\n')))
    {
      cursor.insertText(QStringLiteral("\n"), format);
    }
    moveToEnd();
    Edit->verticalScrollBar()->setValue(Edit->verticalScrollBar()->maximum());
    return;
  }
  // Output that arrives while the user types goes before the prompt line,
  // which is kept.
  const QString command = commandText();
  QTextCursor cursor(Edit->document());
  cursor.setPosition(CommandPosition);
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  // Remove the prompt itself.
  cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
  // The prompt is read back from the document, not taken from Ps1 or Ps2: it may be either of
  // them, and they may have been changed since it was shown.
  const QString promptText = cursor.selectedText();
  cursor.removeSelectedText();
  QTextCharFormat format;
  format.setForeground(color);
  cursor.insertText(text, format);
  if (!text.endsWith(QLatin1Char('\n')))
  {
    cursor.insertText(QStringLiteral("\n"), format);
  }
  QTextCharFormat promptFormat;
  promptFormat.setForeground(PromptColor);
  cursor.insertText(promptText, promptFormat);
  // With the prompt ">>> " at the start of the document the command begins at 4. Printing "hi"
  // puts 3 characters, line feed included, before the prompt, and the command now begins at 7.
  CommandPosition = cursor.position();
  QTextCharFormat commandFormat;
  commandFormat.setForeground(CommandTextColor);
  cursor.insertText(command, commandFormat);
  moveToEnd();
  Edit->verticalScrollBar()->setValue(Edit->verticalScrollBar()->maximum());
}

QString ctkConsolePrivate::commandText(int end) const
{
  QTextCursor cursor(Edit->document());
  cursor.setPosition(CommandPosition);
  if (end < 0)
  {
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  }
  else
  {
    // An end that lies before the command gives an empty string, not a piece of the prompt.
    cursor.setPosition(qMax(end, CommandPosition), QTextCursor::KeepAnchor);
  }
  // The selection marks line ends as paragraph separators.
  return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

bool ctkConsolePrivate::cursorInCommand() const
{
  // Uses the start of the selection, not the caret: a selection that begins in older text and ends
  // in the command counts as outside, since typing would replace all of it.
  return Edit->textCursor().selectionStart() >= CommandPosition;
}

void ctkConsolePrivate::replaceCommand(const QString& command)
{
  QTextCursor cursor(Edit->document());
  cursor.setPosition(CommandPosition);
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setForeground(CommandTextColor);
  // Inserting over a selection replaces it, so an empty command simply clears the line.
  cursor.insertText(command, format);
  moveToEnd();
}

void ctkConsolePrivate::runCurrentCommand()
{
  Q_Q(ctkConsole);
  const QString command = commandText();
  // Enter pressed in the middle of the command must not split it, so the line feed goes to the
  // end.
  moveToEnd();
  Edit->insertPlainText(QStringLiteral("\n"));
  if (!command.trimmed().isEmpty())
  {
    // A repeated command moves to the end instead of being listed twice: running a after a, b
    // leaves b, a. Blank commands are not kept.
    History.removeAll(command);
    History << command;
  }
  // Set even after a blank command, so the next Up starts at the newest entry.
  HistoryIndex = History.size();
  // On a continuation prompt the new line is added to the earlier ones: "if x:" followed by " y()"
  // is run as "if x:\n y()". The interpreter thus gets the whole command again each time.
  PendingCommand = Continuation ? PendingCommand + QLatin1Char('\n') + command : command;
  // A separate copy, because clear() empties PendingCommand and may be called while the command
  // runs.
  const QString toRun = PendingCommand;
  emit q->aboutToExecute(toRun);
  // Must enclose the call exactly: it sends what the command prints to the end of the document
  // instead of above a prompt line.
  Executing = true;
  const bool needsMore = q->executeCommand(toRun);
  Executing = false;
  emit q->executed(toRun);
  // When more input is needed the lines stay in PendingCommand for the next Enter.
  if (!needsMore)
  {
    PendingCommand.clear();
  }
  q->prompt(needsMore);
}

//-----------------------------------------------------------------------------
ctkConsole::ctkConsole(QWidget* parentObject)
  : QWidget(parentObject)
  , d_ptr(new ctkConsolePrivate(*this))
{
  Q_D(ctkConsole);
  d->init();
}

ctkConsole::~ctkConsole() = default;

// Defines a getter and setter pair for one color. A setter only stores the color, so text already
// in the document is not recolored by it.
#define CTK_CONSOLE_COLOR(getter, setter, member) \
  QColor ctkConsole::getter() const               \
  {                                               \
    Q_D(const ctkConsole);                        \
    return d->member;                             \
  }                                               \
  void ctkConsole::setter(const QColor& newColor) \
  {                                               \
    Q_D(ctkConsole);                              \
    d->member = newColor;                         \
  }

CTK_CONSOLE_COLOR(promptColor, setPromptColor, PromptColor)
CTK_CONSOLE_COLOR(outputTextColor, setOutputTextColor, OutputTextColor)
CTK_CONSOLE_COLOR(errorTextColor, setErrorTextColor, ErrorTextColor)
CTK_CONSOLE_COLOR(stdinTextColor, setStdinTextColor, StdinTextColor)
CTK_CONSOLE_COLOR(commandTextColor, setCommandTextColor, CommandTextColor)
CTK_CONSOLE_COLOR(welcomeTextColor, setWelcomeTextColor, WelcomeTextColor)
#undef CTK_CONSOLE_COLOR

QFont ctkConsole::shellFont() const
{
  Q_D(const ctkConsole);
  return d->Edit->font();
}

void ctkConsole::setShellFont(const QFont& font)
{
  Q_D(ctkConsole);
  d->Edit->setFont(font);
  // Text already shown takes the font too.
  QTextCursor cursor(d->Edit->document());
  cursor.select(QTextCursor::Document);
  QTextCharFormat format;
  format.setFont(font);
  // Merging sets only the font properties and keeps the colors that tell output, errors and
  // commands apart.
  cursor.mergeCharFormat(format);
}

QString ctkConsole::ps1() const
{
  Q_D(const ctkConsole);
  return d->Ps1;
}

void ctkConsole::setPs1(const QString& newPs1)
{
  Q_D(ctkConsole);
  // Takes effect at the next prompt; the one on screen stays.
  d->Ps1 = newPs1;
}

QString ctkConsole::ps2() const
{
  Q_D(const ctkConsole);
  return d->Ps2;
}

void ctkConsole::setPs2(const QString& newPs2)
{
  Q_D(ctkConsole);
  d->Ps2 = newPs2;
}

Qt::ScrollBarPolicy ctkConsole::scrollBarPolicy() const
{
  Q_D(const ctkConsole);
  return d->Edit->verticalScrollBarPolicy();
}

void ctkConsole::setScrollBarPolicy(Qt::ScrollBarPolicy policy)
{
  Q_D(ctkConsole);
  d->Edit->setVerticalScrollBarPolicy(policy);
}

int ctkConsole::maxVisibleCompleterItems() const
{
  Q_D(const ctkConsole);
  return d->MaxVisibleCompleterItems;
}

void ctkConsole::setMaxVisibleCompleterItems(int count)
{
  Q_D(ctkConsole);
  // A count of 0 or less becomes 1.
  d->MaxVisibleCompleterItems = qMax(1, count);
}

QString ctkConsole::commandBuffer() const
{
  Q_D(const ctkConsole);
  return d->commandText();
}

void ctkConsole::setCommandBuffer(const QString& command)
{
  Q_D(ctkConsole);
  d->replaceCommand(command);
}

QStringList ctkConsole::history() const
{
  Q_D(const ctkConsole);
  return d->History;
}

QString ctkConsole::text() const
{
  Q_D(const ctkConsole);
  return d->Edit->toPlainText();
}

QTextEdit* ctkConsole::textEdit() const
{
  Q_D(const ctkConsole);
  return d->Edit;
}

void ctkConsole::exec(const QString& command)
{
  Q_D(ctkConsole);
  // Whatever the user has typed is replaced. On a continuation prompt the command counts as the
  // next line of the pending one.
  d->replaceCommand(command);
  d->runCurrentCommand();
}

void ctkConsole::printOutputMessage(const QString& text)
{
  Q_D(ctkConsole);
  d->insertText(text, d->OutputTextColor);
}

void ctkConsole::printErrorMessage(const QString& text)
{
  Q_D(ctkConsole);
  d->insertText(text, d->ErrorTextColor);
}

void ctkConsole::printWelcome(const QString& text)
{
  Q_D(ctkConsole);
  d->insertText(text, d->WelcomeTextColor);
}

void ctkConsole::clear()
{
  Q_D(ctkConsole);
  d->Edit->clear();
  d->CommandPosition = 0;
  // A half-entered command of several lines is dropped too, and prompt() below switches back to
  // Ps1.
  d->PendingCommand.clear();
  prompt();
}

void ctkConsole::reset()
{
  clear();
}

void ctkConsole::prompt(bool continuation)
{
  Q_D(ctkConsole);
  d->Continuation = continuation;
  d->moveToEnd();
  QTextCursor cursor = d->Edit->textCursor();
  // The prompt needs a line of its own. After a command the last line is usually empty already, so
  // no blank line is added.
  if (!cursor.block().text().isEmpty())
  {
    cursor.insertText(QStringLiteral("\n"));
  }
  QTextCharFormat format;
  format.setForeground(d->PromptColor);
  cursor.insertText(continuation ? d->Ps2 : d->Ps1, format);
  d->Edit->setTextCursor(cursor);
  // From here on, what follows the prompt is the command. This must be read after the prompt is
  // inserted.
  d->CommandPosition = cursor.position();
  QTextCharFormat commandFormat;
  commandFormat.setForeground(d->CommandTextColor);
  // Without this, typed characters would take on the color of the prompt to their left.
  d->Edit->setCurrentCharFormat(commandFormat);
}

ctkConsoleCompleter* ctkConsole::completer() const
{
  Q_D(const ctkConsole);
  return d->Completer;
}

void ctkConsole::setCompleter(ctkConsoleCompleter* completer)
{
  Q_D(ctkConsole);
  if (d->Completer)
  {
    // Cuts the old completer off first; otherwise its activated() signal would still insert text
    // here.
    QObject::disconnect(d->Completer, nullptr, this, nullptr);
    d->Completer->setWidget(nullptr);
  }
  d->Completer = completer;
  if (completer)
  {
    completer->setWidget(d->Edit);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(d->MaxVisibleCompleterItems);
    QObject::connect(completer, SIGNAL(activated(QString)), this, SLOT(insertCompletion(QString)));
  }
}

void ctkConsole::printHistory()
{
  Q_D(ctkConsole);
  // The test matters because printing an empty text would add a blank line.
  if (!d->History.isEmpty())
  {
    this->printOutputMessage(d->History.join(QLatin1Char('\n')));
  }
}

void ctkConsole::complete()
{
  Q_D(ctkConsole);
  if (!d->Completer)
  {
    return;
  }
  QTextCursor cursor = d->Edit->textCursor();
  const int end = qMax(cursor.position(), d->CommandPosition);
  const QString beforeCursor = d->commandText(end);
  // Fills the model and sets the completion prefix, so it must run before completions are counted.
  // With no candidate nothing happens.
  d->Completer->updateCompletionModel(beforeCursor);
  const int count = d->Completer->completionCount();
  if (count == 1)
  {
    d->Completer->setCurrentRow(0);
    this->insertCompletion(d->Completer->currentCompletion());
  }
  else if (count > 1)
  {
    // Set again here because setMaxVisibleCompleterItems() only stores the number.
    d->Completer->setMaxVisibleItems(d->MaxVisibleCompleterItems);
    QAbstractItemView* popup = d->Completer->popup();
    popup->setCurrentIndex(d->Completer->completionModel()->index(d->Completer->currentRow(), 0));
    QRect rect = d->Edit->cursorRect();
    // The list is as wide as its entries plus the scroll bar, which would otherwise cover their
    // ends.
    rect.setWidth(popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width());
    d->Completer->complete(rect);
  }
}

void ctkConsole::insertCompletion(const QString& completion)
{
  Q_D(ctkConsole);
  if (!d->Completer)
  {
    return;
  }
  QTextCursor cursor = d->Edit->textCursor();
  if (cursor.position() < d->CommandPosition)
  {
    cursor.movePosition(QTextCursor::End);
  }
  const int prefixLength = d->Completer->completionPrefix().length();
  // Selects the prefix already typed so that the completion replaces it: with the caret at 7 and
  // the prefix "pri" the selection covers 4 to 7. The lower bound keeps the prompt out of it.
  cursor.setPosition(qMax(d->CommandPosition, cursor.position() - prefixLength), QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setForeground(d->CommandTextColor);
  cursor.insertText(completion, format);
  // An offset of 1 after "print()" puts the caret between the parentheses.
  cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, d->Completer->cursorOffset(completion));
  d->Edit->setTextCursor(cursor);
}

bool ctkConsole::executeCommand(const QString&)
{
  return false;
}

bool ctkConsole::eventFilter(QObject* watched, QEvent* event)
{
  Q_D(ctkConsole);
  if (watched != d->Edit || event->type() != QEvent::KeyPress)
  {
    return QWidget::eventFilter(watched, event);
  }
  QKeyEvent* key = static_cast<QKeyEvent*>(event);
  // Let through before the caret is touched: the code at the end of this method would move it and
  // lose a selection made in older output.
  if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll))
  {
    return false;
  }
  if (d->Completer && d->Completer->popup()->isVisible())
  {
    // The completer's pop-up chooses with these keys.
    switch (key->key())
    {
      case Qt::Key_Enter:
      case Qt::Key_Return:
      case Qt::Key_Escape:
      case Qt::Key_Tab:
      case Qt::Key_Backtab: return true;
      default: break;
    }
  }
  switch (key->key())
  {
    case Qt::Key_Tab:
      if (d->Completer)
      {
        if (!d->cursorInCommand())
        {
          d->moveToEnd();
        }
        this->complete();
        return true;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter: d->runCurrentCommand(); return true;
    case Qt::Key_Up:
      // With 3 entries the index starts at 3, and the first Up shows entry 2, the newest. At 0 the
      // oldest entry stays.
      if (d->HistoryIndex > 0)
      {
        --d->HistoryIndex;
        d->replaceCommand(d->History.value(d->HistoryIndex));
      }
      return true;
    case Qt::Key_Down:
      if (d->HistoryIndex < d->History.size())
      {
        ++d->HistoryIndex;
        // One step past the newest entry, value() finds nothing and returns an empty string, which
        // empties the command line.
        d->replaceCommand(d->History.value(d->HistoryIndex));
      }
      return true;
    case Qt::Key_Backspace:
    case Qt::Key_Left:
      // At the start of the command these keys are swallowed, so Backspace cannot eat the prompt
      // and Left cannot enter it.
      if (d->Edit->textCursor().position() <= d->CommandPosition && !d->Edit->textCursor().hasSelection())
      {
        return true;
      }
      break;
    case Qt::Key_Home:
    {
      QTextCursor cursor = d->Edit->textCursor();
      // Home stops after the prompt instead of at the start of the line; with Shift it selects up
      // to there.
      cursor.setPosition(d->CommandPosition,
        key->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
      d->Edit->setTextCursor(cursor);
      return true;
    }
    default: break;
  }
  // Typing anywhere goes to the command line.
  if (!d->cursorInCommand() && !key->text().isEmpty())
  {
    d->moveToEnd();
  }
  return QWidget::eventFilter(watched, event);
}
