/*
 * Answers the base model's questions about parent, index and allowed drops from the scene's
 * hierarchy nodes, adds the reparenting step, and extends the item refresh and write-back with the
 * expand column.
 */
#ifndef qKSDLSceneHierarchyModel_h
#define qKSDLSceneHierarchyModel_h

#include "qKSDLSceneModel.h"

class qKSDLSceneHierarchyModelPrivate;

/// \brief Scene model whose tree follows the scene's hierarchy nodes; a data
/// node is shown right after its own hierarchy node, under the parent.
class QKSDLWIDGETS_EXPORT qKSDLSceneHierarchyModel : public qKSDLSceneModel
{
  Q_OBJECT
  Q_PROPERTY(int expandColumn READ expandColumn WRITE setExpandColumn)
public:
  typedef qKSDLSceneModel Superclass;
  explicit qKSDLSceneHierarchyModel(QObject* parent = nullptr);
  ~qKSDLSceneHierarchyModel() override;

  int expandColumn() const;
  // A column of -1 switches the check box off. Setting it also updates the column count.
  void setExpandColumn(int column);

  vtkKSDLNode* parentNode(vtkKSDLNode* node) const override;
  // Position among the rows under the node's parent, or -1 for a node without an ID.
  int nodeIndex(vtkKSDLNode* node) const override;
  bool canBeAChild(vtkKSDLNode* node) const override;
  bool canBeAParent(vtkKSDLNode* node) const override;
  bool reparent(vtkKSDLNode* node, vtkKSDLNode* newParent) override;
  void observeNode(vtkKSDLNode* node) override;
  Qt::DropActions supportedDropActions() const override;
  int maxColumnId() const override;

protected:
  qKSDLSceneHierarchyModel(qKSDLSceneHierarchyModelPrivate* pimpl, QObject* parent);

  Qt::ItemFlags nodeFlags(vtkKSDLNode* node, int column) const override;
  void updateItemDataFromNode(QStandardItem* item, vtkKSDLNode* node, int column) override;
  void updateNodeFromItemData(vtkKSDLNode* node, QStandardItem* item) override;

private:
  Q_DECLARE_PRIVATE(qKSDLSceneHierarchyModel);
  Q_DISABLE_COPY(qKSDLSceneHierarchyModel);
};

#endif
