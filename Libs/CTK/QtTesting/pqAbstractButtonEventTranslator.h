#ifndef pqAbstractButtonEventTranslator_h
#define pqAbstractButtonEventTranslator_h

#include "pqWidgetEventTranslator.h"

/// \brief Records clicks of buttons: "activate" for a push of a plain
/// button, "set_boolean" with "true" or "false" (the state the click gives)
/// for a checkable one.
class CTKQTTESTING_EXPORT pqAbstractButtonEventTranslator : public pqWidgetEventTranslator
{
  Q_OBJECT

public:
  typedef pqWidgetEventTranslator Superclass;
  explicit pqAbstractButtonEventTranslator(QObject* parent = nullptr);

  using Superclass::translateEvent;
  bool translateEvent(QObject* object, QEvent* event, bool& error) override;
};

#endif
