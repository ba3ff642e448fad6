#ifndef pqWidgetEventPlayer_h
#define pqWidgetEventPlayer_h

#include "ctkQtTestingExport.h"

#include <QObject>

/// \brief Plays back high-level commands on the widget they were recorded on.
///
/// playEvent() answers true when it handled the command and sets \a error
/// when handling failed; a command it does not know is left to the other
/// players (false).
class CTKQTTESTING_EXPORT pqWidgetEventPlayer : public QObject
{
  Q_OBJECT

public:
  typedef QObject Superclass;
  explicit pqWidgetEventPlayer(QObject* parent = nullptr);
  ~pqWidgetEventPlayer() override;

  virtual bool playEvent(QObject* object, const QString& command, const QString& arguments, bool& error);
  /// \a eventType is a pqEventTypes::eventType; the default form ignores it.
  virtual bool playEvent(QObject* object, const QString& command, const QString& arguments, int eventType, bool& error);

private:
  Q_DISABLE_COPY(pqWidgetEventPlayer);
};

#endif
