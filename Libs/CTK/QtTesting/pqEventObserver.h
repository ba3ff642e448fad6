#ifndef pqEventObserver_h
#define pqEventObserver_h

#include "ctkQtTestingExport.h"

#include <QObject>

class QTextStream;

/// \brief Writes recorded events to a stream in a macro format. Giving a
/// stream starts a macro, taking it away (null) ends it.
class CTKQTTESTING_EXPORT pqEventObserver : public QObject
{
  Q_OBJECT

public:
  typedef QObject Superclass;
  explicit pqEventObserver(QObject* parent = nullptr);
  ~pqEventObserver() override;

  virtual void setStream(QTextStream* stream);

public Q_SLOTS:
  virtual void onRecordEvent(const QString& widget, const QString& command, const QString& arguments,
    int eventType) = 0;

protected:
  QTextStream* Stream = nullptr;

private:
  Q_DISABLE_COPY(pqEventObserver);
};

#endif
