/*
 * Keeps a list of declared options, matches an argument list against it and fills a hash with
 * their values. Options are declared first; parseArguments() then walks the arguments, records
 * which options were given, and afterwards completes the hash from the settings and the declared
 * defaults. The keys recorded in that walk decide whether a stored value or default may be used,
 * and they also answer argumentParsed(). Error text, unparsed arguments and recorded keys belong
 * to the last parse and are cleared when the next one begins. The help text is built from the same
 * declarations.
 */
#include "ctkCommandLineParser.h"

#include <QList>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QtDebug>

namespace
{

// One declared option. addArgument() fills it in and setExactMatchRegularExpression() may add the
// pattern later; parsing only reads it.
struct ArgumentDescription
{
  QString LongArg;
  QString ShortArg;
  QVariant::Type ValueType = QVariant::Invalid;
  QString ArgHelp;
  // Already converted to ValueType, or invalid when none was declared, in which case the option
  // can be absent from the result.
  QVariant DefaultValue;
  bool IgnoreRest = false;
  bool Deprecated = false;
  // Index into the parser's Groups, or -1 for an option declared outside any group.
  int Group = -1;
  QRegularExpression ExactMatch;
  bool HasExactMatch = false;
  QString ExactMatchFailedMessage;

  /// Key of the option in the parse result.
  QString key() const { return LongArg.isEmpty() ? ShortArg : LongArg; }
};

} // namespace

//-----------------------------------------------------------------------------
class ctkCommandLineParserPrivate
{
public:
  ctkCommandLineParserPrivate(QSettings* settings)
    : Settings(settings)
  {
  }

  /// The declared option written as \a argument on the command line, or null.
  const ArgumentDescription* findByCommandLineText(const QString& argument) const;
  /// The declared option of that name (with or without prefix), or null.
  const ArgumentDescription* findByName(const QString& name) const;
  // Wider than findByCommandLineText(): an undeclared argument that merely starts with a prefix
  // counts too. It is used to find the end of a string list.
  bool looksLikeOption(const QString& argument) const;
  QString namesColumn(const ArgumentDescription& arg) const;
  /// Converts a value read from the settings to the option's type. Returns
  /// false when it cannot be converted.
  static bool convert(const QVariant& value, QVariant::Type type, QVariant& result);
  bool checkExactMatch(const ArgumentDescription& arg, const QString& writtenAs, const QStringList& values);

  // The find methods return pointers into this list, so such a pointer must not be kept across a
  // later addArgument().
  QList<ArgumentDescription> Arguments;
  QStringList Groups;
  // Group given to the next declared option; -1 means none is open.
  int CurrentGroup = -1;
  QString LongPrefix = QStringLiteral("--");
  QString ShortPrefix = QStringLiteral("-");
  bool StrictMode = false;
  bool SettingsEnabled = false;
  bool MergeSettings = true;
  QString DisableSettingsArgument;
  // A guarded pointer, as the parser does not own the object: it turns null when the settings are
  // destroyed, and parsing then makes its own QSettings.
  QPointer<QSettings> Settings;
  QString ErrorString;
  QStringList UnparsedArguments;
  // Keys of the options met on the command line, which tells a given value from one that came from
  // the settings or a default.
  QSet<QString> ParsedKeys;
};

//-----------------------------------------------------------------------------
const ArgumentDescription* ctkCommandLineParserPrivate::findByCommandLineText(const QString& argument) const
{
  for (const ArgumentDescription& arg : this->Arguments)
  {
    // The test for an empty name matters: without it a lone "--" would equal the prefix plus
    // nothing and match any option that has no long name.
    if (!arg.LongArg.isEmpty() && argument == this->LongPrefix + arg.LongArg)
    {
      return &arg;
    }
    if (!arg.ShortArg.isEmpty() && argument == this->ShortPrefix + arg.ShortArg)
    {
      return &arg;
    }
  }
  return nullptr;
}

//-----------------------------------------------------------------------------
const ArgumentDescription* ctkCommandLineParserPrivate::findByName(const QString& name) const
{
  // An option may lack one of its names, and an empty text would otherwise match that empty field.
  if (name.isEmpty())
  {
    return nullptr;
  }
  for (const ArgumentDescription& arg : this->Arguments)
  {
    if (name == arg.LongArg || name == arg.ShortArg)
    {
      return &arg;
    }
  }
  // Bare names are tried first over the whole list, and only then the written form with its
  // prefix. An option whose short name is "-" is thus found by "-" as well as by "--".
  return this->findByCommandLineText(name);
}

//-----------------------------------------------------------------------------
bool ctkCommandLineParserPrivate::looksLikeOption(const QString& argument) const
{
  if (this->findByCommandLineText(argument))
  {
    return true;
  }
  // An empty prefix has to be skipped because every text starts with the empty string, which would
  // end each list at once. Options written without a prefix are still recognised by the lookup
  // above.
  return (!this->LongPrefix.isEmpty() && argument.startsWith(this->LongPrefix)) ||
         (!this->ShortPrefix.isEmpty() && argument.startsWith(this->ShortPrefix));
}

//-----------------------------------------------------------------------------
QString ctkCommandLineParserPrivate::namesColumn(const ArgumentDescription& arg) const
{
  QStringList names;
  if (!arg.ShortArg.isEmpty())
  {
    names << this->ShortPrefix + arg.ShortArg;
  }
  if (!arg.LongArg.isEmpty())
  {
    names << this->LongPrefix + arg.LongArg;
  }
  return QStringLiteral("  ") + names.join(QStringLiteral(", "));
}

//-----------------------------------------------------------------------------
bool ctkCommandLineParserPrivate::convert(const QVariant& value, QVariant::Type type, QVariant& result)
{
  // Serves both stored settings and declared defaults. Only Int can fail among the supported
  // types, and result is left untouched on failure.
  switch (type)
  {
    case QVariant::Bool: result = QVariant(value.toBool()); return true;
    case QVariant::Int:
    {
      bool ok = false;
      // Going through text is stricter than QVariant::toInt(): true becomes "true" and is refused
      // instead of turning into 1, while " 42 " is trimmed and accepted.
      int number = value.toString().trimmed().toInt(&ok);
      if (!ok)
      {
        return false;
      }
      result = QVariant(number);
      return true;
    }
    case QVariant::StringList: result = QVariant(value.toStringList()); return true;
    case QVariant::String:
      // An INI value with an unquoted comma reads back as a list.
      if (value.type() == QVariant::StringList)
      {
        // The list "a" and "b" becomes "a, b"; toString() on a list of several items would give an
        // empty text.
        result = QVariant(value.toStringList().join(QStringLiteral(", ")));
      }
      else
      {
        result = QVariant(value.toString());
      }
      return true;
    default: return false;
  }
}

//-----------------------------------------------------------------------------
bool ctkCommandLineParserPrivate::checkExactMatch(const ArgumentDescription& arg, const QString& writtenAs,
  const QStringList& values)
{
  // Only values from the command line come through here; settings and defaults are not compared
  // with the pattern. An option without a pattern accepts any value.
  if (!arg.HasExactMatch)
  {
    return true;
  }
  for (const QString& value : values)
  {
    if (!arg.ExactMatch.match(value).hasMatch())
    {
      if (!arg.ExactMatchFailedMessage.isEmpty())
      {
        this->ErrorString = arg.ExactMatchFailedMessage;
      }
      else
      {
        // Both texts go into a single arg() call, so a "%2" inside the value is not mistaken for a
        // placeholder.
        this->ErrorString =
          QStringLiteral("Value \"%1\" of argument %2 does not match the expected format").arg(value, writtenAs);
      }
      return false;
    }
  }
  return true;
}

//-----------------------------------------------------------------------------
ctkCommandLineParser::ctkCommandLineParser(QObject* newParent)
  : Superclass(newParent)
  , d_ptr(new ctkCommandLineParserPrivate(nullptr))
{
}

//-----------------------------------------------------------------------------
ctkCommandLineParser::ctkCommandLineParser(QSettings* settings, QObject* newParent)
  : Superclass(newParent)
  , d_ptr(new ctkCommandLineParserPrivate(settings))
{
}

//-----------------------------------------------------------------------------
ctkCommandLineParser::~ctkCommandLineParser() = default;

//-----------------------------------------------------------------------------
QHash<QString, QVariant> ctkCommandLineParser::parseArguments(const QStringList& arguments, bool* ok)
{
  Q_D(ctkCommandLineParser);
  d->ErrorString.clear();
  d->UnparsedArguments.clear();
  d->ParsedKeys.clear();

  QHash<QString, QVariant> result;
  bool success = true;
  bool ignoreRest = false;

  // Starts at 1 to skip the program path. An empty list simply skips the loop, and the settings
  // and defaults below still apply.
  for (int i = 1; i < arguments.size() && success; ++i)
  {
    const QString& argument = arguments.at(i);
    if (ignoreRest)
    {
      d->UnparsedArguments << argument;
      continue;
    }
    const ArgumentDescription* arg = d->findByCommandLineText(argument);
    if (!arg)
    {
      // Strict mode ends the loop through success, so later arguments are neither parsed nor kept
      // as unparsed.
      if (d->StrictMode)
      {
        d->ErrorString = QStringLiteral("Unknown argument %1").arg(argument);
        success = false;
      }
      else
      {
        d->UnparsedArguments << argument;
      }
      continue;
    }

    if (arg->Deprecated)
    {
      qWarning().noquote() << "Command line option" << argument << "is deprecated." << arg->ArgHelp;
    }

    const QString key = arg->key();
    switch (arg->ValueType)
    {
      // A switch consumes no further argument: in "--verbose false" the second word is handled as
      // an argument of its own.
      case QVariant::Bool: result.insert(key, QVariant(true)); break;
      case QVariant::String:
      case QVariant::Int:
      {
        // Only a declared option counts as a missing value, not everything that starts with a
        // prefix. "--count -5" therefore reads -5, unless an option with the short name "5"
        // exists.
        if (i + 1 >= arguments.size() || d->findByCommandLineText(arguments.at(i + 1)))
        {
          d->ErrorString = QStringLiteral("Argument %1 has no value").arg(argument);
          success = false;
          break;
        }
        const QString value = arguments.at(++i);
        // The pattern is tested on the text as written, before an Int is converted.
        if (!d->checkExactMatch(*arg, argument, QStringList(value)))
        {
          success = false;
          break;
        }
        if (arg->ValueType == QVariant::Int)
        {
          bool isNumber = false;
          int number = value.toInt(&isNumber);
          if (!isNumber)
          {
            d->ErrorString = QStringLiteral("Value \"%1\" of argument %2 is not an integer").arg(value, argument);
            success = false;
            break;
          }
          result.insert(key, QVariant(number));
        }
        else
        {
          // insert() replaces an earlier entry, so when the option is given twice the last value
          // wins.
          result.insert(key, QVariant(value));
        }
        break;
      }
      case QVariant::StringList:
      {
        QStringList values;
        // Stops before the next argument that looks like an option, leaving it to the outer loop.
        // Here "-5" ends the list even when it is not declared.
        while (i + 1 < arguments.size() && !d->looksLikeOption(arguments.at(i + 1)))
        {
          values << arguments.at(++i);
        }
        if (values.isEmpty())
        {
          d->ErrorString = QStringLiteral("Argument %1 has no value").arg(argument);
          success = false;
          break;
        }
        if (!d->checkExactMatch(*arg, argument, values))
        {
          success = false;
          break;
        }
        // A repeated option extends its list: "--in a --in b c" gives a, b, c. The pattern check
        // above covers just the newly read values.
        QStringList previous = d->ParsedKeys.contains(key) ? result.value(key).toStringList() : QStringList();
        result.insert(key, QVariant(previous + values));
        break;
      }
      default: break;
    }
    if (!success)
    {
      // Leaves before the key is recorded, so a failed occurrence does not count as given and the
      // option can still get a stored or default value below.
      break;
    }
    d->ParsedKeys.insert(key);
    // Takes effect after the option has consumed its own value, so "rest" starts with the argument
    // that follows it.
    if (arg->IgnoreRest)
    {
      ignoreRest = true;
    }
  }

  // Values of the options that were not given: settings, then defaults.
  bool readSettings = d->SettingsEnabled;
  // Looked up at parse time, so the option may be declared before or after enableSettings(). An
  // empty or unknown name gives null, and the settings then stay in use.
  const ArgumentDescription* disableArg = d->findByName(d->DisableSettingsArgument);
  if (readSettings && disableArg && d->ParsedKeys.contains(disableArg->key()))
  {
    readSettings = false;
  }
  // Declared outside the block below because the temporary object must outlive the loop that reads
  // from it.
  QScopedPointer<QSettings> ownSettings;
  QSettings* settings = nullptr;
  if (readSettings)
  {
    settings = d->Settings;
    if (!settings)
    {
      ownSettings.reset(new QSettings());
      settings = ownSettings.data();
    }
  }

  // Runs after a failed parse too, so the returned hash holds stored and default values even then.
  for (const ArgumentDescription& arg : d->Arguments)
  {
    const QString key = arg.key();
    const bool given = d->ParsedKeys.contains(key);
    // Settings are looked up by long name only, so an option with just a short name never takes a
    // stored value. The option that disables the settings is itself excluded.
    if (settings && !arg.LongArg.isEmpty() && &arg != disableArg && settings->contains(arg.LongArg))
    {
      QVariant stored;
      if (!ctkCommandLineParserPrivate::convert(settings->value(arg.LongArg), arg.ValueType, stored))
      {
        // After this warning the code falls through to the default, exactly as if the setting were
        // absent.
        qWarning().noquote() << "ctkCommandLineParser::parseArguments: ignoring setting" << arg.LongArg << "- its value"
                             << settings->value(arg.LongArg).toString() << "does not suit the option";
      }
      else if (!given)
      {
        result.insert(key, stored);
        continue;
      }
      else if (arg.ValueType == QVariant::StringList && d->MergeSettings)
      {
        // Stored values keep their place and only new ones are added: stored a, b with b, c on the
        // command line gives a, b, c.
        QStringList merged = stored.toStringList();
        for (const QString& value : result.value(key).toStringList())
        {
          if (!merged.contains(value))
          {
            merged << value;
          }
        }
        result.insert(key, QVariant(merged));
        continue;
      }
    }
    // Also reached by options given on the command line, whose value must stay as it is.
    if (!given && arg.DefaultValue.isValid())
    {
      result.insert(key, arg.DefaultValue);
    }
  }

  if (ok)
  {
    *ok = success;
  }
  return result;
}

//-----------------------------------------------------------------------------
QHash<QString, QVariant> ctkCommandLineParser::parseArguments(int argc, char** argv, bool* ok)
{
  QStringList arguments;
  for (int i = 0; i < argc; ++i)
  {
    // Decodes with the local 8-bit encoding and keeps argv[0], since the other overload skips the
    // first element itself.
    arguments << QString::fromLocal8Bit(argv[i]);
  }
  return this->parseArguments(arguments, ok);
}

//-----------------------------------------------------------------------------
QString ctkCommandLineParser::errorString() const
{
  Q_D(const ctkCommandLineParser);
  return d->ErrorString;
}

//-----------------------------------------------------------------------------
const QStringList& ctkCommandLineParser::unparsedArguments() const
{
  Q_D(const ctkCommandLineParser);
  // Refers to the parser's own list, which the next parse clears; copy it to keep the values.
  return d->UnparsedArguments;
}

//-----------------------------------------------------------------------------
bool ctkCommandLineParser::argumentAdded(const QString& argument) const
{
  Q_D(const ctkCommandLineParser);
  return d->findByName(argument) != nullptr;
}

//-----------------------------------------------------------------------------
bool ctkCommandLineParser::argumentParsed(const QString& argument) const
{
  Q_D(const ctkCommandLineParser);
  const ArgumentDescription* arg = d->findByName(argument);
  // Translating to the key lets any spelling work: an option declared as "help" and "h" is found
  // by "h", "-h" or "--help".
  return arg && d->ParsedKeys.contains(arg->key());
}

//-----------------------------------------------------------------------------
bool ctkCommandLineParser::addArgument(const QString& longarg, const QString& shortarg, QVariant::Type type,
  const QString& argHelp, const QVariant& defaultValue, bool ignoreRest, bool deprecated)
{
  Q_D(ctkCommandLineParser);
  const char* where = "bool ctkCommandLineParser::addArgument";
  if (longarg.isEmpty() && shortarg.isEmpty())
  {
    qWarning() << where << "failed: an option needs a long or a short name";
    return false;
  }
  // These four types are the ones parseArguments() and convert() handle.
  if (type != QVariant::Bool && type != QVariant::String && type != QVariant::StringList && type != QVariant::Int)
  {
    qWarning() << where << "failed: unsupported type" << QVariant::typeToName(type) << "for option"
               << (longarg.isEmpty() ? shortarg : longarg);
    return false;
  }
  for (const QString& name : { longarg, shortarg })
  {
    if (name.isEmpty())
    {
      // Options may share the lack of a name: two of them without a short name do not clash.
      continue;
    }
    for (const ArgumentDescription& other : d->Arguments)
    {
      // A new name is compared with both names of the other options, since findByName() does not
      // tell long from short. This also keeps the keys in the parse result unique.
      if (name == other.LongArg || name == other.ShortArg)
      {
        qWarning() << where << "failed: option name" << name << "is already declared";
        return false;
      }
    }
  }

  ArgumentDescription arg;
  arg.LongArg = longarg;
  arg.ShortArg = shortarg;
  arg.ValueType = type;
  arg.ArgHelp = argHelp;
  arg.IgnoreRest = ignoreRest;
  arg.Deprecated = deprecated;
  arg.Group = d->CurrentGroup;
  if (defaultValue.isValid())
  {
    // Converting now means the parser can insert the default unchanged: "5" for an Int is stored
    // as 5, while "abc" has the whole option refused.
    if (!ctkCommandLineParserPrivate::convert(defaultValue, type, arg.DefaultValue))
    {
      qWarning() << where << "failed: default value" << defaultValue << "does not suit option" << arg.key();
      return false;
    }
  }
  // Appended only after every check has passed, so a refused call leaves the declarations as they
  // were.
  d->Arguments << arg;
  return true;
}

//-----------------------------------------------------------------------------
bool ctkCommandLineParser::addDeprecatedArgument(const QString& longarg, const QString& shortarg,
  const QString& argHelp)
{
  // Declared as a plain switch without a default, so when it is not given and not stored in the
  // settings it is absent from the result.
  return this->addArgument(longarg, shortarg, QVariant::Bool, argHelp, QVariant(), false, true);
}

//-----------------------------------------------------------------------------
bool ctkCommandLineParser::setExactMatchRegularExpression(const QString& argument, const QString& expression,
  const QString& exactMatchFailedMessage)
{
  Q_D(ctkCommandLineParser);
  const ArgumentDescription* found = d->findByName(argument);
  if (!found)
  {
    qWarning() << "bool ctkCommandLineParser::setExactMatchRegularExpression failed: unknown option" << argument;
    return false;
  }
  if (found->ValueType == QVariant::Bool)
  {
    qWarning() << "bool ctkCommandLineParser::setExactMatchRegularExpression failed: option" << argument
               << "takes no value";
    return false;
  }
  // Anchoring makes the pattern cover the whole value: "ab" accepts "ab" but not "abc".
  QRegularExpression regExp(QRegularExpression::anchoredPattern(expression));
  if (!regExp.isValid())
  {
    qWarning() << "bool ctkCommandLineParser::setExactMatchRegularExpression failed:" << regExp.errorString();
    return false;
  }
  // The lookup returns a const pointer to the parser's own entry; the cast allows that entry to be
  // changed in place. An invalid expression has returned before this, so a previous pattern
  // survives it.
  ArgumentDescription& arg = const_cast<ArgumentDescription&>(*found);
  arg.ExactMatch = regExp;
  arg.HasExactMatch = true;
  arg.ExactMatchFailedMessage = exactMatchFailedMessage;
  return true;
}

//-----------------------------------------------------------------------------
int ctkCommandLineParser::fieldWidth() const
{
  Q_D(const ctkCommandLineParser);
  int width = 0;
  for (const ArgumentDescription& arg : d->Arguments)
  {
    if (!arg.Deprecated)
    {
      width = qMax(width, d->namesColumn(arg).size());
    }
  }
  // Two columns separate the longest name from the help. With "  -h, --help" as the longest, that
  // is 12 + 2 = 14.
  return width + 2;
}

//-----------------------------------------------------------------------------
void ctkCommandLineParser::beginGroup(const QString& description)
{
  Q_D(ctkCommandLineParser);
  d->Groups << description;
  // Opening a group while another is open just switches to the new one. Groups do not nest, and
  // repeating a description makes a second group.
  d->CurrentGroup = d->Groups.size() - 1;
}

//-----------------------------------------------------------------------------
void ctkCommandLineParser::endGroup()
{
  Q_D(ctkCommandLineParser);
  // Returns to no group at all, not to one opened earlier; the description stays in Groups for the
  // help text.
  d->CurrentGroup = -1;
}

//-----------------------------------------------------------------------------
void ctkCommandLineParser::enableSettings(const QString& disableSettingsArgument)
{
  Q_D(ctkCommandLineParser);
  d->SettingsEnabled = true;
  d->DisableSettingsArgument = disableSettingsArgument;
}

//-----------------------------------------------------------------------------
void ctkCommandLineParser::mergeSettings(bool merge)
{
  Q_D(ctkCommandLineParser);
  d->MergeSettings = merge;
}

//-----------------------------------------------------------------------------
bool ctkCommandLineParser::settingsEnabled() const
{
  Q_D(const ctkCommandLineParser);
  // Tells whether enableSettings() was called, even if the last parse skipped the settings because
  // of the disabling option.
  return d->SettingsEnabled;
}

//-----------------------------------------------------------------------------
void ctkCommandLineParser::setSettings(QSettings* settings)
{
  Q_D(ctkCommandLineParser);
  // Takes effect at the next parse. Null makes an enabled parser create its own QSettings each
  // time.
  d->Settings = settings;
}

//-----------------------------------------------------------------------------
QSettings* ctkCommandLineParser::settings() const
{
  Q_D(const ctkCommandLineParser);
  return d->Settings;
}

//-----------------------------------------------------------------------------
void ctkCommandLineParser::setArgumentPrefix(const QString& longPrefix, const QString& shortPrefix)
{
  Q_D(ctkCommandLineParser);
  // Names are stored without prefixes, so this also applies to options declared earlier and to the
  // help text.
  d->LongPrefix = longPrefix;
  d->ShortPrefix = shortPrefix;
}

//-----------------------------------------------------------------------------
void ctkCommandLineParser::setStrictModeEnabled(bool strictMode)
{
  Q_D(ctkCommandLineParser);
  d->StrictMode = strictMode;
}

//-----------------------------------------------------------------------------
QString ctkCommandLineParser::helpText(const char charPad) const
{
  Q_D(const ctkCommandLineParser);
  const int width = this->fieldWidth();
  QString text;
  // Shared by ungrouped and grouped options so that their help starts in the same column.
  auto appendArgument = [&](const ArgumentDescription& arg) {
    QString line = d->namesColumn(arg).leftJustified(width, QLatin1Char(charPad));
    line += arg.ArgHelp;
    // Switches never show a default, and a default whose text is empty is left out as well.
    if (arg.ValueType != QVariant::Bool && arg.DefaultValue.isValid())
    {
      const QString value = arg.ValueType == QVariant::StringList
                              ? arg.DefaultValue.toStringList().join(QStringLiteral(", "))
                              : arg.DefaultValue.toString();
      if (!value.isEmpty())
      {
        line += QStringLiteral(" (default: %1)").arg(value);
      }
    }
    text += line + QLatin1Char('\n');
  };

  // Options outside any group come first, whatever their position among the grouped ones in the
  // declarations.
  for (const ArgumentDescription& arg : d->Arguments)
  {
    if (arg.Group == -1 && !arg.Deprecated)
    {
      appendArgument(arg);
    }
  }
  for (int group = 0; group < d->Groups.size(); ++group)
  {
    // The empty line goes between blocks only: when no ungrouped option is listed, the text starts
    // directly with the first description.
    if (!text.isEmpty())
    {
      text += QLatin1Char('\n');
    }
    // Written even when the group has no listed option.
    text += d->Groups.at(group) + QLatin1Char('\n');
    for (const ArgumentDescription& arg : d->Arguments)
    {
      if (arg.Group == group && !arg.Deprecated)
      {
        appendArgument(arg);
      }
    }
  }
  return text;
}
