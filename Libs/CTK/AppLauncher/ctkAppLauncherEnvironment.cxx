/*
 * Tags the variables of an environment with its launcher nesting level and later rebuilds an
 * earlier environment from those tagged records. saveEnvironment writes the records into the
 * environment meant for a child, environment() picks one level out of the process environment, and
 * updateCurrentEnvironment can apply such a result to the process. Nothing is stored outside the
 * variables themselves, so writer and reader depend on the same record name format.
 */
#include "ctkAppLauncherEnvironment.h"

#include <QRegularExpression>
#include <QtDebug>

namespace
{
/// "APPLAUNCHER_<digits>_<name>": captures the level and the name.
const QRegularExpression& savedVariablePattern()
{
  // The digits end at the first underscore after them, so "APPLAUNCHER_0_MY_VAR" yields 0 and
  // "MY_VAR". "APPLAUNCHER_LEVEL" has no digits and does not match, which is why
  // isReservedVariableName tests it separately.
  static const QRegularExpression pattern(QStringLiteral("^APPLAUNCHER_(\\d+)_(.+)$"));
  return pattern;
}
} // namespace

//-----------------------------------------------------------------------------
QString ctkAppLauncherEnvironment::levelVariableName()
{
  return QStringLiteral("APPLAUNCHER_LEVEL");
}

//-----------------------------------------------------------------------------
QString ctkAppLauncherEnvironment::savedVariableName(int level, const QString& variableName)
{
  // The name is substituted last, so a "%1" inside it stays literal.
  return QStringLiteral("APPLAUNCHER_%1_%2").arg(level).arg(variableName);
}

//-----------------------------------------------------------------------------
int ctkAppLauncherEnvironment::level(const QProcessEnvironment& environment)
{
  bool ok = false;
  // An absent variable reads as an empty string, which fails to convert and gives 0, as do "abc"
  // and "-1"; " 2 " gives 2.
  const int value = environment.value(levelVariableName()).trimmed().toInt(&ok);
  return ok && value > 0 ? value : 0;
}

//-----------------------------------------------------------------------------
int ctkAppLauncherEnvironment::currentLevel()
{
  return level(QProcessEnvironment::systemEnvironment());
}

//-----------------------------------------------------------------------------
bool ctkAppLauncherEnvironment::isReservedVariableName(const QString& variableName)
{
  return variableName == levelVariableName() || savedVariablePattern().match(variableName).hasMatch();
}

//-----------------------------------------------------------------------------
QStringList ctkAppLauncherEnvironment::excludeReservedVariableNames(const QStringList& variableNames)
{
  QStringList result;
  for (const QString& name : variableNames)
  {
    if (!isReservedVariableName(name))
    {
      result << name;
    }
  }
  return result;
}

//-----------------------------------------------------------------------------
void ctkAppLauncherEnvironment::saveEnvironment(const QProcessEnvironment& systemEnvironment,
  const QStringList& variables, QProcessEnvironment& env)
{
  // The level comes from the source environment, not from env, whose level variable may already
  // differ.
  const int atLevel = level(systemEnvironment);
  // Without this filter a nested launcher would record records, such as
  // "APPLAUNCHER_1_APPLAUNCHER_0_PATH".
  for (const QString& name : excludeReservedVariableNames(variables))
  {
    // An absent variable must get no record: environment() would bring it back as an existing,
    // empty one.
    if (!name.isEmpty() && systemEnvironment.contains(name))
    {
      env.insert(savedVariableName(atLevel, name), systemEnvironment.value(name));
    }
  }
}

//-----------------------------------------------------------------------------
QProcessEnvironment ctkAppLauncherEnvironment::environment(int requestedLevel)
{
  const QProcessEnvironment current = QProcessEnvironment::systemEnvironment();
  const int nowLevel = level(current);

  QProcessEnvironment result;
  // Tracked apart from result, which can be non-empty from lower-level records alone.
  bool hasRecords = false;
  for (const QString& name : current.keys())
  {
    const QRegularExpressionMatch match = savedVariablePattern().match(name);
    if (!match.hasMatch())
    {
      // Plain variables hold today's values, not those of the requested level. The level variable
      // is dropped here too and set again below.
      continue;
    }
    const int recordLevel = match.captured(1).toInt();
    // For level 1, "APPLAUNCHER_1_PATH" becomes "PATH", "APPLAUNCHER_0_PATH" keeps its name and
    // "APPLAUNCHER_2_PATH" is left out.
    if (recordLevel == requestedLevel)
    {
      result.insert(match.captured(2), current.value(name));
      hasRecords = true;
    }
    else if (recordLevel < requestedLevel)
    {
      // Records of lower levels existed at the requested level.
      result.insert(name, current.value(name));
    }
  }
  if (!hasRecords)
  {
    if (requestedLevel < nowLevel)
    {
      qWarning() << "QProcessEnvironment ctkAppLauncherEnvironment::environment(int) failed: no environment saved"
                 << "for level" << requestedLevel << "- returning the current one";
    }
    return current;
  }
  // Level 0 is expressed by the absence of the variable.
  if (requestedLevel > 0)
  {
    result.insert(levelVariableName(), QString::number(requestedLevel));
  }
  return result;
}

//-----------------------------------------------------------------------------
void ctkAppLauncherEnvironment::updateCurrentEnvironment(const QProcessEnvironment& environment)
{
  const QProcessEnvironment current = QProcessEnvironment::systemEnvironment();
  for (const QString& name : current.keys())
  {
    if (!environment.contains(name))
    {
      qunsetenv(name.toLocal8Bit().constData());
    }
  }
  for (const QString& name : environment.keys())
  {
    const QString value = environment.value(name);
    // A missing variable also reads as empty, so contains() is needed to notice one that must be
    // created with an empty value.
    if (!current.contains(name) || current.value(name) != value)
    {
      qputenv(name.toLocal8Bit().constData(), value.toLocal8Bit());
    }
  }
}
