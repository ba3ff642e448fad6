/*
 * Narrows the hierarchy model's parent and drag rules to displayable and displayable hierarchy
 * nodes, and overrides the item refresh and write-back to carry color and opacity between rows and
 * display nodes.
 */
#ifndef qKSDLSceneDisplayableModel_h
#define qKSDLSceneDisplayableModel_h

#include "qKSDLSceneHierarchyModel.h"

class qKSDLSceneDisplayableModelPrivate;

/// \brief Hierarchy model of displayable nodes with color and opacity
/// columns taken from their display node.
class QKSDLWIDGETS_EXPORT qKSDLSceneDisplayableModel : public qKSDLSceneHierarchyModel
{
  Q_OBJECT
  Q_PROPERTY(int colorColumn READ colorColumn WRITE setColorColumn)
  Q_PROPERTY(int opacityColumn READ opacityColumn WRITE setOpacityColumn)
public:
  typedef qKSDLSceneHierarchyModel Superclass;
  explicit qKSDLSceneDisplayableModel(QObject* parent = nullptr);
  ~qKSDLSceneDisplayableModel() override;

  int colorColumn() const;
  // Also recomputes the column count, which refreshes the items.
  void setColorColumn(int column);
  int opacityColumn() const;
  void setOpacityColumn(int column);

  vtkKSDLNode* parentNode(vtkKSDLNode* node) const override;
  bool canBeAChild(vtkKSDLNode* node) const override;
  // Same rule as canBeAChild(): data nodes can be parents as well as hierarchy nodes.
  bool canBeAParent(vtkKSDLNode* node) const override;
  void observeNode(vtkKSDLNode* node) override;
  int maxColumnId() const override;

protected:
  // For subclasses that bring a private object derived from this model's.
  qKSDLSceneDisplayableModel(qKSDLSceneDisplayableModelPrivate* pimpl, QObject* parent);

  Qt::ItemFlags nodeFlags(vtkKSDLNode* node, int column) const override;
  void updateItemDataFromNode(QStandardItem* item, vtkKSDLNode* node, int column) override;
  void updateNodeFromItemData(vtkKSDLNode* node, QStandardItem* item) override;

private:
  Q_DECLARE_PRIVATE(qKSDLSceneDisplayableModel);
  Q_DISABLE_COPY(qKSDLSceneDisplayableModel);
};

#endif
