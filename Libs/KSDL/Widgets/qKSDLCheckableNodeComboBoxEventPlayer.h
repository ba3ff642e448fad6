#ifndef qKSDLCheckableNodeComboBoxEventPlayer_h
#define qKSDLCheckableNodeComboBoxEventPlayer_h

#include "qKSDLWidgetsExport.h"

#include <pqWidgetEventPlayer.h>

/// \brief Plays "check_indexes" and "uncheck_indexes" on checkable node
/// selectors: the nodes at the list indexes (separated by single spaces)
/// are checked or unchecked.
class QKSDLWIDGETS_EXPORT qKSDLCheckableNodeComboBoxEventPlayer : public pqWidgetEventPlayer
{
  Q_OBJECT

public:
  typedef pqWidgetEventPlayer Superclass;
  explicit qKSDLCheckableNodeComboBoxEventPlayer(QObject* parent = nullptr);

  using Superclass::playEvent;
  bool playEvent(QObject* object, const QString& command, const QString& arguments, bool& error) override;

private:
  Q_DISABLE_COPY(qKSDLCheckableNodeComboBoxEventPlayer);
};

#endif
