#ifndef pqComboBoxEventTranslator_h
#define pqComboBoxEventTranslator_h

#include "pqWidgetEventTranslator.h"

#include <QPointer>

class QComboBox;

/// \brief Records the item the user picks in a combo box: "set_string" with
/// the item's text.
class CTKQTTESTING_EXPORT pqComboBoxEventTranslator : public pqWidgetEventTranslator
{
  Q_OBJECT

public:
  typedef pqWidgetEventTranslator Superclass;
  explicit pqComboBoxEventTranslator(QObject* parent = nullptr);

  using Superclass::translateEvent;
  bool translateEvent(QObject* object, QEvent* event, bool& error) override;

private Q_SLOTS:
  void onActivated(int index);
};

#endif
