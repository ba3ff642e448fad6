#ifndef ctkAppLauncherEnvironment_h
#define ctkAppLauncherEnvironment_h

#include "CTKAppLauncherLibExport.h"

#include <QProcessEnvironment>
#include <QStringList>

/// \brief Saves and restores the process environment by launcher nesting
/// level.
///
/// A launcher that starts a program records the environment it was given
/// before changing it, and counts how deeply launchers are nested:
/// - "APPLAUNCHER_LEVEL" holds the nesting level of the current process
///   (absent or not a non-negative integer: 0, not started by a launcher);
/// - "APPLAUNCHER_<level>_<NAME>" holds the value that variable NAME had at
///   that level. A level's environment is exactly its records, so whoever
///   saves a level records every variable present then (saveEnvironment with
///   all the names); a variable without a record did not exist then.
/// These variables are reserved: they are never recorded themselves.
class CTKAPPLAUNCHERLIB_EXPORT ctkAppLauncherEnvironment
{
public:
  /// The nesting level of the process, from its environment.
  static int currentLevel();

  /// The environment as it was at \a level: rebuilt from the records of that
  /// level (with the records of lower levels and the level variable it had);
  /// the current environment when \a level has no records and is not below
  /// the current level. A lower level without records gives the current
  /// environment and a warning.
  static QProcessEnvironment environment(int level);

  /// Adds to \a env, for each of \a variables present in
  /// \a systemEnvironment and not reserved, the record of its value at the
  /// nesting level of \a systemEnvironment.
  static void saveEnvironment(const QProcessEnvironment& systemEnvironment, const QStringList& variables,
    QProcessEnvironment& env);

  /// Makes the process environment equal to \a environment: variables it
  /// lacks are removed, the others set.
  static void updateCurrentEnvironment(const QProcessEnvironment& environment);

  /// \a variableNames without the reserved names.
  static QStringList excludeReservedVariableNames(const QStringList& variableNames);
  static bool isReservedVariableName(const QString& variableName);

  /// "APPLAUNCHER_LEVEL".
  static QString levelVariableName();
  /// "APPLAUNCHER_<level>_<name>".
  static QString savedVariableName(int level, const QString& variableName);

  /// The nesting level recorded in \a environment.
  static int level(const QProcessEnvironment& environment);

private:
  ctkAppLauncherEnvironment() = delete;
};

#endif
