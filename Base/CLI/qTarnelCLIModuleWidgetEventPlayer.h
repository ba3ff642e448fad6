#ifndef qTarnelCLIModuleWidgetEventPlayer_h
#define qTarnelCLIModuleWidgetEventPlayer_h

#include "qTarnelBaseQTCLIExport.h"

#include <pqWidgetEventPlayer.h>

/// \brief Plays "activate" on the Apply button of a command-line module
/// panel: the panel applies and the player waits for the run to end.
class QTARNELBASEQTCLI_EXPORT qTarnelCLIModuleWidgetEventPlayer : public pqWidgetEventPlayer
{
  Q_OBJECT
public:
  typedef pqWidgetEventPlayer Superclass;
  using Superclass::playEvent;
  explicit qTarnelCLIModuleWidgetEventPlayer(QObject* parent = nullptr);

  bool playEvent(QObject* object, const QString& command, const QString& arguments, bool& error) override;

private:
  Q_DISABLE_COPY(qTarnelCLIModuleWidgetEventPlayer);
};

#endif
