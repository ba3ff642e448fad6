#ifndef qKSDLNodeComboBoxEventTranslator_h
#define qKSDLNodeComboBoxEventTranslator_h

#include "qKSDLWidgetsExport.h"

#include <pqWidgetEventTranslator.h>

#include <QPointer>

class qKSDLNodeComboBox;
class vtkKSDLNode;

/// \brief Records what the user does to scene nodes through a node
/// selector: "nodeAddedByUser", "currentNodeChanged" (the node's ID or
/// "None"), "nodeAboutToBeRemoved" (the node's name or "None") and
/// "nodeRenamed" (the new name), instead of the clicks that did it.
///
/// The selector is observed from the moment the pointer enters it; every
/// event of the selector and of its children is taken, so that its raw
/// mouse and key events are never recorded. The change of current node that
/// is part of adding or removing a node is not recorded.
class QKSDLWIDGETS_EXPORT qKSDLNodeComboBoxEventTranslator : public pqWidgetEventTranslator
{
  Q_OBJECT

public:
  typedef pqWidgetEventTranslator Superclass;
  explicit qKSDLNodeComboBoxEventTranslator(QObject* parent = nullptr);
  ~qKSDLNodeComboBoxEventTranslator() override;

  using Superclass::translateEvent;
  bool translateEvent(QObject* object, QEvent* event, bool& error) override;

private Q_SLOTS:
  void onDestroyed();
  void onRowsInserted();
  void onCurrentNodeChanged(vtkKSDLNode* node);
  void onNodeAboutToBeRemoved(vtkKSDLNode* node);
  void onCurrentNodeRenamed(const QString& newName);
  void flushCurrentNodeChanged();

private:
  qKSDLNodeComboBox* CurrentObject = nullptr;
  /// A change of current node waits until the event that caused it is
  /// handled: when that event added the node, the change is dropped.
  QPointer<qKSDLNodeComboBox> PendingSelector;
  QString PendingArgument;
  Q_DISABLE_COPY(qKSDLNodeComboBoxEventTranslator);
};

#endif
