#ifndef ctkErrorLogContext_h
#define ctkErrorLogContext_h

#include <QMetaType>
#include <QString>

/// \brief Where a log message was raised: category, source file, function
/// and line when the message handler knows them, and the raw message text.
struct ctkErrorLogContext
{
  ctkErrorLogContext() = default;
  explicit ctkErrorLogContext(const QString& message)
    : Message(message)
  {
  }

  QString Category;
  QString File;
  QString Function;
  int Line = -1;
  QString Message;
};

Q_DECLARE_METATYPE(ctkErrorLogContext)

#endif
