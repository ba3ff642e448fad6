#ifndef pqSpinBoxEventTranslator_h
#define pqSpinBoxEventTranslator_h

#include "pqWidgetEventTranslator.h"

#include <QPointer>

class QAbstractSpinBox;

/// \brief Records the values the user gives spin boxes: "set_int" for an
/// integer spin box, "set_double" for a double one, with the new value.
///
/// Only changes that follow the user's keys, clicks and wheel turns on the
/// spin box are recorded, not those the program makes.
class CTKQTTESTING_EXPORT pqSpinBoxEventTranslator : public pqWidgetEventTranslator
{
  Q_OBJECT

public:
  typedef pqWidgetEventTranslator Superclass;
  explicit pqSpinBoxEventTranslator(QObject* parent = nullptr);

  using Superclass::translateEvent;
  bool translateEvent(QObject* object, QEvent* event, bool& error) override;

private Q_SLOTS:
  void onValueChanged(int value);
  void onValueChanged(double value);
  void endInteraction();

private:
  QPointer<QAbstractSpinBox> Interacting;
};

#endif
