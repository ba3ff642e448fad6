#ifndef ctkConsoleCompleter_h
#define ctkConsoleCompleter_h

#include "ctkWidgetsExport.h"

#include <QCompleter>
#include <QStringList>

/// \brief Completer of a ctkConsole: given the command text before the
/// cursor, it fills its model with the possible completions of the word
/// being typed and sets that word as its completion prefix.
///
/// The autocomplete preference list names completions (full dotted names)
/// that are chosen first when they are among the candidates.
class CTKWIDGETS_EXPORT ctkConsoleCompleter : public QCompleter
{
  Q_OBJECT
public:
  explicit ctkConsoleCompleter(QObject* parent = nullptr);
  ~ctkConsoleCompleter() override;

  /// Fills the model for \a completion, the command text before the cursor.
  virtual void updateCompletionModel(const QString& completion) = 0;
  /// How far the cursor moves back after \a completion is inserted (inside
  /// the parentheses of a call, for example).
  virtual int cursorOffset(const QString& completion) = 0;

  QStringList autocompletePreferenceList() const;
  void setAutocompletePreferenceList(const QStringList& list);

private:
  QStringList AutocompletePreferenceList;
};

#endif
