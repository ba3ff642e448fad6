#ifndef pqWidgetEventTranslator_h
#define pqWidgetEventTranslator_h

#include "ctkQtTestingExport.h"

#include <QObject>

class QEvent;

/// \brief Turns Qt events of one kind of widget into high-level commands.
///
/// translateEvent() is offered every event of every widget while recording;
/// it answers true when it has taken the event (no later translator then
/// sees it) and records commands by emitting recordEvent(object, command,
/// arguments). Subclasses override one of the two translateEvent forms.
class CTKQTTESTING_EXPORT pqWidgetEventTranslator : public QObject
{
  Q_OBJECT

public:
  typedef QObject Superclass;
  explicit pqWidgetEventTranslator(QObject* parent = nullptr);
  ~pqWidgetEventTranslator() override;

  virtual bool translateEvent(QObject* object, QEvent* event, bool& error);
  /// \a eventType is a pqEventTypes::eventType; the default form ignores it.
  virtual bool translateEvent(QObject* object, QEvent* event, int eventType, bool& error);

Q_SIGNALS:
  void recordEvent(QObject* object, const QString& command, const QString& arguments);
  void recordEvent(QObject* object, const QString& command, const QString& arguments, int eventType);

private:
  Q_DISABLE_COPY(pqWidgetEventTranslator);
};

#endif
