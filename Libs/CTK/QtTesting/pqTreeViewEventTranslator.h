#ifndef pqTreeViewEventTranslator_h
#define pqTreeViewEventTranslator_h

#include "pqWidgetEventTranslator.h"

#include <QModelIndex>
#include <QPointer>

class QTreeView;

/// \brief Records the user's interaction with tree views: "setCurrent"
/// with the index path of the new current row, "expand" and "collapse"
/// with the path of the row, and "setCheckState" with the path and the new
/// check state ("2.0.1.0,2").
///
/// An index path is the row and column of the index and of each of its
/// ancestors, outermost first, "row.column" joined by points ("2.0.1.0").
class CTKQTTESTING_EXPORT pqTreeViewEventTranslator : public pqWidgetEventTranslator
{
  Q_OBJECT

public:
  typedef pqWidgetEventTranslator Superclass;
  explicit pqTreeViewEventTranslator(QObject* parent = nullptr);

  using Superclass::translateEvent;
  bool translateEvent(QObject* object, QEvent* event, int eventType, bool& error) override;

  /// The index path of \a index; empty for an invalid index.
  static QString getIndexAsString(const QModelIndex& index);

protected Q_SLOTS:
  void onCurrentChanged(const QModelIndex& current);
  void onExpanded(const QModelIndex& index);
  void onCollapsed(const QModelIndex& index);
  void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);
  void endInteraction();

protected:
  /// The tree view an object belongs to (itself or its viewport), or null.
  static QTreeView* treeViewOf(QObject* object);
  /// Connects the tree's signals (once) and takes the event as the user's.
  void observe(QTreeView* treeView);

  QPointer<QTreeView> Interacting;
};

#endif
