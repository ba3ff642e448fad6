/*
 * Fills the completion list for the dotted name at the end of the console input.
 * updateCompletionModel() cuts that name out of the text, splits it at the last dot, asks the
 * Python manager for the attributes of the left part and filters them by the right part. It then
 * selects the first candidate found in the preference list, or else the first row.
 */
#include "ctkPythonConsoleCompleter.h"

#include "ctkAbstractPythonManager.h"

#include <QAbstractItemView>
#include <QStringListModel>

ctkPythonConsoleCompleter::ctkPythonConsoleCompleter(ctkAbstractPythonManager& pythonManager)
  : ctkConsoleCompleter(nullptr)
  , PythonManager(pythonManager)
{
  this->setCaseSensitivity(Qt::CaseSensitive);
  // updateCompletionModel() casts the model back to this type, so it must stay a QStringListModel.
  this->setModel(new QStringListModel(this));
}

ctkPythonConsoleCompleter::~ctkPythonConsoleCompleter() = default;

QString ctkPythonConsoleCompleter::completedExpression(const QString& text)
{
  int start = text.size();
  // Walks back to the first character that cannot belong to a dotted name: "print(os.pa" gives
  // "os.pa". A call is not crossed, so "f().x" gives ".x", for which nothing is offered.
  while (start > 0)
  {
    const QChar c = text.at(start - 1);
    if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'))
    {
      --start;
    }
    else
    {
      break;
    }
  }
  return text.mid(start);
}

void ctkPythonConsoleCompleter::updateCompletionModel(const QString& completion)
{
  const QString expression = ctkPythonConsoleCompleter::completedExpression(completion);
  const int lastDot = expression.lastIndexOf(QLatin1Char('.'));
  // "a.b.c" gives the path "a.b" and the prefix "c"; "os." gives "os" and an empty prefix.
  const QString objectPath = lastDot >= 0 ? expression.left(lastDot) : QString();
  const QString prefix = lastDot >= 0 ? expression.mid(lastDot + 1) : expression;

  QStringList candidates;
  if (lastDot >= 0 && objectPath.isEmpty())
  {
    // ".x": nothing to complete.
  }
  else if (objectPath.isEmpty())
  {
    candidates = this->PythonManager.pythonAttributes(QString(), QLatin1String("__main__"), false);
    candidates << this->PythonManager.pythonAttributes(QString(), QLatin1String("builtins"), false);
    // Both modules have names such as __name__, which would be listed twice.
    candidates.removeDuplicates();
  }
  else
  {
    candidates = this->PythonManager.pythonAttributes(objectPath, QLatin1String("__main__"), true);
  }
  if (!prefix.startsWith(QLatin1Char('_')))
  {
    // Private names only when asked for.
    QStringList visible;
    for (const QString& name : candidates)
    {
      if (!name.startsWith(QLatin1Char('_')))
      {
        visible << name;
      }
    }
    candidates = visible;
  }
  candidates.sort();
  static_cast<QStringListModel*>(this->model())->setStringList(candidates);
  this->setCompletionPrefix(prefix);

  // A preferred name among the candidates is the one chosen first.
  int preferredRow = 0;
  const QStringList preferences = this->autocompletePreferenceList();
  if (!preferences.isEmpty())
  {
    // setCurrentRow() returns false past the last match, which ends the loop. Names are compared
    // with their path and without parentheses: "run()" under "app" is looked up as "app.run".
    for (int row = 0; this->setCurrentRow(row); ++row)
    {
      QString name = this->currentCompletion();
      if (name.endsWith(QLatin1String("()")))
      {
        name.chop(2);
      }
      const QString fullName = objectPath.isEmpty() ? name : objectPath + QLatin1Char('.') + name;
      if (preferences.contains(fullName))
      {
        preferredRow = row;
        break;
      }
    }
  }
  // The search moved the current row, so it is set again even when no preferred name was found.
  this->setCurrentRow(preferredRow);
  if (this->popup())
  {
    this->popup()->setCurrentIndex(this->completionModel()->index(preferredRow, 0));
  }
}

int ctkPythonConsoleCompleter::cursorOffset(const QString& completion)
{
  return completion.endsWith(QLatin1String("()")) ? 1 : 0;
}
