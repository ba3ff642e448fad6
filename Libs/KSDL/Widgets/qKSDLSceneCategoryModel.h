#ifndef qKSDLSceneCategoryModel_h
#define qKSDLSceneCategoryModel_h

#include "qKSDLSceneModel.h"

/// \brief Scene model that lists nodes with a "Category" attribute under an
/// item named after the category.
class QKSDLWIDGETS_EXPORT qKSDLSceneCategoryModel : public qKSDLSceneModel
{
  Q_OBJECT
public:
  typedef qKSDLSceneModel Superclass;
  explicit qKSDLSceneCategoryModel(QObject* parent = nullptr);
  ~qKSDLSceneCategoryModel() override;

  /// The scene item for an empty category, else the category's item (the
  /// scene item when there is none yet).
  QStandardItem* itemFromCategory(const QString& category) const;
  int categoryCount() const;

  bool isANode(const QStandardItem* item) const override;

protected:
  qKSDLSceneCategoryModel(qKSDLSceneModelPrivate* pimpl, QObject* parent);

  QStandardItem* insertNode(vtkKSDLNode* node) override;
  using qKSDLSceneModel::insertNode;
  void updateItemFromNode(QStandardItem* item, vtkKSDLNode* node, int column) override;
  void updateNodeFromItem(vtkKSDLNode* node, QStandardItem* item) override;

  virtual void updateItemFromCategory(QStandardItem* item, const QString& category);
  virtual QStandardItem* insertCategory(const QString& category, int row);

private:
  Q_DISABLE_COPY(qKSDLSceneCategoryModel);
};

#endif
