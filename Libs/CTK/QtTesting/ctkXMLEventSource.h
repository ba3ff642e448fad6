#ifndef ctkXMLEventSource_h
#define ctkXMLEventSource_h

#include "pqEventSource.h"

#include <QList>
#include <QStringList>

/// \brief Reads the XML macros that ctkXMLEventObserver writes.
///
/// With automatic restoring of settings on, the geometries recorded for
/// named top-level widgets are given back to them when a macro is read.
class CTKQTTESTING_EXPORT ctkXMLEventSource : public pqEventSource
{
  Q_OBJECT

public:
  typedef pqEventSource Superclass;
  explicit ctkXMLEventSource(QObject* parent = nullptr);
  ~ctkXMLEventSource() override;

  void setRestoreSettingsAuto(bool restore);
  bool restoreSettingsAuto() const;

  bool setContent(const QString& path) override;
  int getNextEvent(QString& object, QString& command, QString& arguments, int& eventType) override;

private:
  struct Event
  {
    QString Object;
    QString Command;
    QString Arguments;
    int Type = 0;
  };
  QList<Event> Events;
  int Next = 0;
  bool RestoreSettingsAuto = false;
  Q_DISABLE_COPY(ctkXMLEventSource);
};

#endif
