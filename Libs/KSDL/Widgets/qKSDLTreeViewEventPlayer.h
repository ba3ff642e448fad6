#ifndef qKSDLTreeViewEventPlayer_h
#define qKSDLTreeViewEventPlayer_h

#include "qKSDLWidgetsExport.h"

#include <pqTreeViewEventPlayer.h>

/// \brief Plays the scene tree commands: "currentNodeRenamed",
/// "currentNodeDeleted", "editNodeRequested", "decorationClicked" and
/// "reParentByDragnDrop"; the other commands go to the tree view player.
class QKSDLWIDGETS_EXPORT qKSDLTreeViewEventPlayer : public pqTreeViewEventPlayer
{
  Q_OBJECT

public:
  typedef pqTreeViewEventPlayer Superclass;
  explicit qKSDLTreeViewEventPlayer(QObject* parent = nullptr);

  using Superclass::playEvent;
  bool playEvent(QObject* object, const QString& command, const QString& arguments, int eventType,
    bool& error) override;

private:
  Q_DISABLE_COPY(qKSDLTreeViewEventPlayer);
};

#endif
