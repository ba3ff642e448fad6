#ifndef pqTreeViewEventPlayer_h
#define pqTreeViewEventPlayer_h

#include "pqWidgetEventPlayer.h"

#include <QModelIndex>

class QAbstractItemView;

/// \brief Plays the tree view commands recorded by pqTreeViewEventTranslator:
/// "setCurrent", "expand", "collapse" and "setCheckState" with index paths.
class CTKQTTESTING_EXPORT pqTreeViewEventPlayer : public pqWidgetEventPlayer
{
  Q_OBJECT

public:
  typedef pqWidgetEventPlayer Superclass;
  explicit pqTreeViewEventPlayer(QObject* parent = nullptr);

  using Superclass::playEvent;
  bool playEvent(QObject* object, const QString& command, const QString& arguments, int eventType,
    bool& error) override;

  /// The index an index path names in the view's model; invalid (and
  /// \a error set) when the model has no such index.
  static QModelIndex GetIndex(const QString& path, QAbstractItemView* view, bool& error);
};

#endif
