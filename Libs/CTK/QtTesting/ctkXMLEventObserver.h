#ifndef ctkXMLEventObserver_h
#define ctkXMLEventObserver_h

#include "pqEventObserver.h"

class QXmlStreamWriter;

/// \brief Writes a macro as XML:
///
/// \code
/// <QtTesting>
///   <settings>
///     <geometry widget="MainWindow" x="0" y="0" width="800" height="600"/>
///   </settings>
///   <events>
///     <event widget="MainWindow/Panel/Selector" command="currentNodeChanged" arguments="vtkKSDLModelNode1" type="0"/>
///   </events>
/// </QtTesting>
/// \endcode
///
/// The settings are the geometries of the named visible top-level widgets
/// when recording starts.
class CTKQTTESTING_EXPORT ctkXMLEventObserver : public pqEventObserver
{
  Q_OBJECT

public:
  typedef pqEventObserver Superclass;
  explicit ctkXMLEventObserver(QObject* parent = nullptr);
  ~ctkXMLEventObserver() override;

  void setStream(QTextStream* stream) override;

public Q_SLOTS:
  void onRecordEvent(const QString& widget, const QString& command, const QString& arguments, int eventType) override;

private:
  QXmlStreamWriter* Writer = nullptr;
  Q_DISABLE_COPY(ctkXMLEventObserver);
};

#endif
