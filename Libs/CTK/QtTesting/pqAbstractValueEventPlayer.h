#ifndef pqAbstractValueEventPlayer_h
#define pqAbstractValueEventPlayer_h

#include "pqWidgetEventPlayer.h"

/// \brief Plays the value commands of value widgets: "set_int" on integer
/// spin boxes and sliders, "set_double" on double spin boxes and on widgets
/// with a double "value" property, "set_string" on combo boxes (the item
/// with that text, as if the user picked it) and line edits.
class CTKQTTESTING_EXPORT pqAbstractValueEventPlayer : public pqWidgetEventPlayer
{
  Q_OBJECT

public:
  typedef pqWidgetEventPlayer Superclass;
  explicit pqAbstractValueEventPlayer(QObject* parent = nullptr);

  using Superclass::playEvent;
  bool playEvent(QObject* object, const QString& command, const QString& arguments, bool& error) override;
};

#endif
