#ifndef pqEventSource_h
#define pqEventSource_h

#include "ctkQtTestingExport.h"

#include <QObject>

/// \brief Reads the events of a macro one by one.
class CTKQTTESTING_EXPORT pqEventSource : public QObject
{
  Q_OBJECT

public:
  typedef QObject Superclass;
  explicit pqEventSource(QObject* parent = nullptr);
  ~pqEventSource() override;

  enum eventReturnFlag
  {
    SUCCESS = 0,
    DONE,
    FAILURE
  };

  /// Reads the macro file; false when it cannot be read.
  virtual bool setContent(const QString& path) = 0;
  /// The next event: SUCCESS with its values, DONE after the last one,
  /// FAILURE for a damaged macro.
  virtual int getNextEvent(QString& object, QString& command, QString& arguments, int& eventType) = 0;

private:
  Q_DISABLE_COPY(pqEventSource);
};

#endif
