/*
 * Converts levels to names and back through Qt's meta-object data, so the names are those of the
 * enumerators in the header. Both types are registered when the library loads, under the spelling
 * that string-based connections use.
 */
#include "ctkErrorLogLevel.h"

#include <QMetaEnum>

namespace
{
void registerErrorLogLevelMetaTypes()
{
  qRegisterMetaType<ctkErrorLogLevel::LogLevel>("ctkErrorLogLevel::LogLevel");
  qRegisterMetaType<ctkErrorLogLevel::LogLevels>("ctkErrorLogLevel::LogLevels");
}
Q_CONSTRUCTOR_FUNCTION(registerErrorLogLevelMetaTypes)

QMetaEnum logLevelEnum()
{
  const QMetaObject& meta = ctkErrorLogLevel::staticMetaObject;
  // Looked up by the name of the flags type, which is what Q_FLAG declares.
  return meta.enumerator(meta.indexOfEnumerator("LogLevels"));
}
} // namespace

//-----------------------------------------------------------------------------
ctkErrorLogLevel::ctkErrorLogLevel(QObject* parent)
  : QObject(parent)
{
}

//-----------------------------------------------------------------------------
QString ctkErrorLogLevel::logLevelAsString(LogLevel level)
{
  // Null for a combination such as 0x30 (Info and Warning).
  const char* key = logLevelEnum().valueToKey(static_cast<int>(level));
  return key ? QString::fromLatin1(key) : QString();
}

//-----------------------------------------------------------------------------
ctkErrorLogLevel::LogLevel ctkErrorLogLevel::logLevelFromString(const QString& text)
{
  bool ok = false;
  const int value = logLevelEnum().keyToValue(text.toLatin1().constData(), &ok);
  // "Warning" gives 0x20, while "warning" gives -1.
  return static_cast<LogLevel>(ok ? value : -1);
}
