#ifndef ctkErrorLogLevel_h
#define ctkErrorLogLevel_h

#include "CTKCoreExport.h"

#include <QMetaType>
#include <QObject>
#include <QString>

/// \brief Severity levels of log messages, as single values (LogLevel) and
/// as combinations (LogLevels). Higher values are more severe; None (0x200)
/// stands above every level, so a threshold of None lets no message through.
/// Both types are registered with Qt's meta-type system, so they can be used
/// in queued and string-based signal connections.
class CTKCORE_EXPORT ctkErrorLogLevel : public QObject
{
  Q_OBJECT
public:
  explicit ctkErrorLogLevel(QObject* parent = nullptr);

  enum LogLevel : int
  {
    Unknown = 0x1,
    Status = 0x2,
    Trace = 0x4,
    Debug = 0x8,
    Info = 0x10,
    Warning = 0x20,
    Error = 0x40,
    Critical = 0x80,
    Fatal = 0x100,
    None = 0x200
  };
  Q_DECLARE_FLAGS(LogLevels, LogLevel)
  Q_FLAG(LogLevels)

  /// The name of a level ("Debug", "Warning", "None", ...); an empty string
  /// for a value that is not a single level.
  static QString logLevelAsString(LogLevel level);

  /// The level named \a text (case-sensitive, as logLevelAsString writes
  /// it); a negative value when \a text names no level.
  static LogLevel logLevelFromString(const QString& text);
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ctkErrorLogLevel::LogLevels)
Q_DECLARE_METATYPE(ctkErrorLogLevel::LogLevel)
Q_DECLARE_METATYPE(ctkErrorLogLevel::LogLevels)

#endif
