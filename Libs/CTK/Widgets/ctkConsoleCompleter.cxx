/*
 * Base for console completers: it keeps the preference list and leaves filling the model and the
 * cursor offset to subclasses.
 */
#include "ctkConsoleCompleter.h"

ctkConsoleCompleter::ctkConsoleCompleter(QObject* parent)
  : QCompleter(parent)
{
}

ctkConsoleCompleter::~ctkConsoleCompleter() = default;

QStringList ctkConsoleCompleter::autocompletePreferenceList() const
{
  return this->AutocompletePreferenceList;
}

void ctkConsoleCompleter::setAutocompletePreferenceList(const QStringList& list)
{
  this->AutocompletePreferenceList = list;
}
