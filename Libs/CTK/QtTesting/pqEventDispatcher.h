#ifndef pqEventDispatcher_h
#define pqEventDispatcher_h

#include "ctkQtTestingExport.h"

#include <QObject>

class pqEventPlayer;
class pqEventSource;

/// \brief Plays the events of a source one after the other, letting the
/// application handle what each event started before the next one.
class CTKQTTESTING_EXPORT pqEventDispatcher : public QObject
{
  Q_OBJECT

public:
  typedef QObject Superclass;
  explicit pqEventDispatcher(QObject* parent = nullptr);
  ~pqEventDispatcher() override;

  /// True when every event was played; stops at the first failure.
  bool playEvents(pqEventSource& source, pqEventPlayer& player);
  bool isPlaying() const;

Q_SIGNALS:
  void started();
  void eventPlayed(const QString& object, const QString& command, const QString& arguments);
  void stopped();

private:
  bool Playing = false;
  Q_DISABLE_COPY(pqEventDispatcher);
};

#endif
