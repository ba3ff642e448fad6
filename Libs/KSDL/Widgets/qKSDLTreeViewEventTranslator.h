#ifndef qKSDLTreeViewEventTranslator_h
#define qKSDLTreeViewEventTranslator_h

#include "qKSDLWidgetsExport.h"

#include <pqTreeViewEventTranslator.h>

class qKSDLTreeView;
class vtkKSDLNode;

/// \brief Records what the user does to scene nodes in a scene tree:
/// "currentNodeRenamed", "currentNodeDeleted" and "decorationClicked" (with
/// the row's index path), "reParentByDragnDrop" ("nodeID.parentID") and
/// "activate" for the actions of the tree's context menus, on top of the
/// ordinary tree interaction.
class QKSDLWIDGETS_EXPORT qKSDLTreeViewEventTranslator : public pqTreeViewEventTranslator
{
  Q_OBJECT

public:
  typedef pqTreeViewEventTranslator Superclass;
  explicit qKSDLTreeViewEventTranslator(QObject* parent = nullptr);
  ~qKSDLTreeViewEventTranslator() override;

  using Superclass::translateEvent;
  bool translateEvent(QObject* object, QEvent* event, int eventType, bool& error) override;

private Q_SLOTS:
  void onDestroyed();
  void onCurrentNodeRenamed(const QString& newName);
  void onCurrentNodeDeleted(const QModelIndex& index);
  void onDecorationClicked(const QModelIndex& index);
  void onAboutToReparentByDnD(vtkKSDLNode* node, vtkKSDLNode* newParent);

private:
  qKSDLTreeView* CurrentObject = nullptr;
  Q_DISABLE_COPY(qKSDLTreeViewEventTranslator);
};

#endif
