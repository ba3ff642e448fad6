#ifndef pqAbstractButtonEventPlayer_h
#define pqAbstractButtonEventPlayer_h

#include "pqWidgetEventPlayer.h"

/// \brief Plays "activate" (a click) and "set_boolean" (a click when the
/// check state differs) on buttons, and "activate" on actions.
class CTKQTTESTING_EXPORT pqAbstractButtonEventPlayer : public pqWidgetEventPlayer
{
  Q_OBJECT

public:
  typedef pqWidgetEventPlayer Superclass;
  explicit pqAbstractButtonEventPlayer(QObject* parent = nullptr);

  using Superclass::playEvent;
  bool playEvent(QObject* object, const QString& command, const QString& arguments, bool& error) override;
};

#endif
