#ifndef qKSDLNodeComboBoxEventPlayer_h
#define qKSDLNodeComboBoxEventPlayer_h

#include "qKSDLWidgetsExport.h"

#include <pqWidgetEventPlayer.h>

/// \brief Plays the node selector commands: "nodeAddedByUser" adds a node,
/// "currentNodeChanged" selects the node with that ID ("None": no node),
/// "nodeAboutToBeRemoved" removes the current node, "nodeRenamed" renames it.
class QKSDLWIDGETS_EXPORT qKSDLNodeComboBoxEventPlayer : public pqWidgetEventPlayer
{
  Q_OBJECT

public:
  typedef pqWidgetEventPlayer Superclass;
  explicit qKSDLNodeComboBoxEventPlayer(QObject* parent = nullptr);

  using Superclass::playEvent;
  bool playEvent(QObject* object, const QString& command, const QString& arguments, bool& error) override;

private:
  Q_DISABLE_COPY(qKSDLNodeComboBoxEventPlayer);
};

#endif
