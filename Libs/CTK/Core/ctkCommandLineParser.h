#ifndef ctkCommandLineParser_h
#define ctkCommandLineParser_h

#include "CTKCoreExport.h"

#include <QHash>
#include <QObject>
#include <QScopedPointer>
#include <QStringList>
#include <QVariant>

class QSettings;
class ctkCommandLineParserPrivate;

/// \brief Declares the options of a program and parses its argument list.
///
/// Options have a long name and/or a short name; on the command line they
/// are written with the long prefix ("--" by default) or the short prefix
/// ("-" by default) in front, see setArgumentPrefix(). Each option has a type:
/// - QVariant::Bool: a switch without value; given means true;
/// - QVariant::String: takes the next argument as its value;
/// - QVariant::Int: takes the next argument, which must be an integer;
/// - QVariant::StringList: takes every following argument up to the next one
///   that looks like an option (it starts with the long or the short prefix);
///   at least one value is required; given twice, the values are appended.
///
/// The result of parseArguments() maps each option's long name (or its short
/// name when it has no long name) to its value. An option that is neither on
/// the command line nor found in the settings (see enableSettings()) takes its
/// declared default value, or is absent from the result when it has none.
///
/// The first element of the argument list is the program path and is never
/// parsed. Argument matching is exact and case-sensitive.
///
/// End of options: an option declared with \a ignoreRest stops parsing, and
/// every later argument is returned by unparsedArguments(), in order, even
/// when it looks like an option. A lone "--" has no meaning of its own: with
/// the default prefixes it is the short form of an option whose short name is
/// "-" (the usual way to declare an end-of-options marker is
/// addArgument("ignore-rest", "-", QVariant::Bool, ..., true)); when no such
/// option is declared it is treated like any other unknown argument.
///
/// Unknown arguments: in the default, non-strict mode they are kept, in order,
/// as unparsed arguments and parsing goes on; in strict mode
/// (setStrictModeEnabled(true)) the first one stops parsing with an error.
///
/// Errors (unknown argument in strict mode, missing or malformed value, value
/// not matching the expression given with setExactMatchRegularExpression)
/// make parseArguments() report failure and set errorString().
class CTKCORE_EXPORT ctkCommandLineParser : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QString errorString READ errorString)
  Q_PROPERTY(QStringList unparsedArguments READ unparsedArguments)
  Q_PROPERTY(bool settingsEnabled READ settingsEnabled)

public:
  typedef QObject Superclass;

  explicit ctkCommandLineParser(QObject* newParent = nullptr);
  /// The given settings are used for the defaults once enableSettings() is
  /// called; the parser does not take ownership.
  explicit ctkCommandLineParser(QSettings* settings, QObject* newParent = nullptr);
  ~ctkCommandLineParser() override;

  /// Parses \a arguments (program path first). On success \a ok is set to
  /// true and the option values are returned; on failure \a ok is false,
  /// errorString() tells why and the values parsed so far are returned.
  QHash<QString, QVariant> parseArguments(const QStringList& arguments, bool* ok = nullptr);
  QHash<QString, QVariant> parseArguments(int argc, char** argv, bool* ok = nullptr);

  /// Reason of the last failed parse; empty after a successful one.
  QString errorString() const;

  /// Arguments of the last parse that were not recognised (non-strict mode)
  /// or that followed an ignore-rest option, in their order.
  const QStringList& unparsedArguments() const;

  /// Whether an option of that name (long or short, without prefix, or with
  /// its prefix) has been declared.
  Q_INVOKABLE bool argumentAdded(const QString& argument) const;

  /// Whether the option was given on the command line in the last parse
  /// (values taken from the settings or from defaults do not count).
  Q_INVOKABLE bool argumentParsed(const QString& argument) const;

  /// Declares an option. \a longarg and \a shortarg are written without
  /// prefix; at least one must be given, and neither may already be taken.
  /// \a defaultValue is converted to \a type. Returns false when refused.
  bool addArgument(const QString& longarg, const QString& shortarg, QVariant::Type type,
    const QString& argHelp = QString(), const QVariant& defaultValue = QVariant(), bool ignoreRest = false,
    bool deprecated = false);

  /// Declares a switch that is still accepted but no longer listed in the
  /// help text; using it logs a warning with \a argHelp.
  bool addDeprecatedArgument(const QString& longarg, const QString& shortarg, const QString& argHelp);

  /// The values of the option must match \a expression as a whole; otherwise
  /// the parse fails with \a exactMatchFailedMessage (or a standard message
  /// when it is empty). Only for String, StringList and Int options.
  bool setExactMatchRegularExpression(const QString& argument, const QString& expression,
    const QString& exactMatchFailedMessage = QString());

  /// Width of the name column of helpText().
  int fieldWidth() const;

  /// Groups the options declared until endGroup() under \a description in
  /// the help text.
  void beginGroup(const QString& description);
  void endGroup();

  /// Settings-backed defaults: an option absent from the command line takes
  /// the value stored in the settings under its long name. When
  /// \a disableSettingsArgument (a long or short option name) is given on the
  /// command line, the settings are not read. The settings are those given to
  /// the constructor or setSettings(), else a QSettings() made at parse time
  /// (the application's organisation and name, default format).
  void enableSettings(const QString& disableSettingsArgument = QString());

  /// For string-list options given both on the command line and in the
  /// settings: when merging (the default), the settings' values come first,
  /// followed by the command-line values that are not among them; otherwise
  /// the command line replaces the settings.
  void mergeSettings(bool merge);

  bool settingsEnabled() const;

  void setSettings(QSettings* settings);
  QSettings* settings() const;

  /// Prefixes written before long and short option names ("--" and "-").
  void setArgumentPrefix(const QString& longPrefix, const QString& shortPrefix);

  /// Strict mode: any unknown argument is an error. Off by default.
  void setStrictModeEnabled(bool strictMode);

  /// One line per listed option, in declaration order, the options declared
  /// outside any group first, then each group in the order begun:
  /// "  " + "-s, --long" (or just one of them), padded with \a charPad to
  /// fieldWidth(), then the help, then " (default: value)" for an option
  /// that takes a value and was declared with a non-empty default. A group
  /// starts with its description on a line of its own, followed by the
  /// group's options, after an empty line. Deprecated options are not listed.
  QString helpText(const char charPad = ' ') const;

protected:
  QScopedPointer<ctkCommandLineParserPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkCommandLineParser);
  Q_DISABLE_COPY(ctkCommandLineParser);
};

#endif
