#ifndef pqEventPlayer_h
#define pqEventPlayer_h

#include "ctkQtTestingExport.h"

#include <QList>
#include <QObject>

class pqWidgetEventPlayer;

/// \brief Plays one recorded event: finds the object its path names and
/// offers the command to the widget players in order, until one handles it;
/// players added later come first, before the standard ones.
class CTKQTTESTING_EXPORT pqEventPlayer : public QObject
{
  Q_OBJECT

public:
  typedef QObject Superclass;
  explicit pqEventPlayer(QObject* parent = nullptr);
  ~pqEventPlayer() override;

  /// Adds the players of the standard Qt widgets.
  void addDefaultWidgetEventPlayers();
  /// Adds \a player in front of those already added; takes ownership.
  void addWidgetEventPlayer(pqWidgetEventPlayer* player);
  QList<pqWidgetEventPlayer*> players() const;

  /// Plays the command on the object named \a objectPath. False with
  /// \a error set when no object has that path, when no player handles the
  /// command, or when the player reports an error.
  bool playEvent(const QString& objectPath, const QString& command, const QString& arguments, int eventType,
    bool& error);

private:
  QList<pqWidgetEventPlayer*> Players;
  Q_DISABLE_COPY(pqEventPlayer);
};

#endif
