#ifndef pqEventTranslator_h
#define pqEventTranslator_h

#include "ctkQtTestingExport.h"

#include <QList>
#include <QObject>

class pqWidgetEventTranslator;

/// \brief Records the user's interaction as high-level events.
///
/// While recording it watches every event of the application and offers it
/// to its widget translators in order, until one takes it; translators added
/// later come first, before the standard ones. Each recorded command goes
/// out as recordEvent(object path, command, arguments, event type).
class CTKQTTESTING_EXPORT pqEventTranslator : public QObject
{
  Q_OBJECT

public:
  typedef QObject Superclass;
  explicit pqEventTranslator(QObject* parent = nullptr);
  ~pqEventTranslator() override;

  /// Adds the translators of the standard Qt widgets (buttons, spin boxes,
  /// combo boxes, tree views).
  void addDefaultWidgetEventTranslators();
  /// Adds \a translator in front of those already added; takes ownership.
  void addWidgetEventTranslator(pqWidgetEventTranslator* translator);
  QList<pqWidgetEventTranslator*> translators() const;

  void start();
  void stop();
  bool isRecording() const;

Q_SIGNALS:
  void recordEvent(const QString& object, const QString& command, const QString& arguments, int eventType);
  void started();
  void stopped();

protected:
  bool eventFilter(QObject* object, QEvent* event) override;

private Q_SLOTS:
  void onRecordEvent(QObject* object, const QString& command, const QString& arguments);
  void onRecordEvent(QObject* object, const QString& command, const QString& arguments, int eventType);

private:
  QList<pqWidgetEventTranslator*> Translators;
  bool Recording = false;
  Q_DISABLE_COPY(pqEventTranslator);
};

#endif
