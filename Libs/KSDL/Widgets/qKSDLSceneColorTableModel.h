#ifndef qKSDLSceneColorTableModel_h
#define qKSDLSceneColorTableModel_h

#include "qKSDLSceneCategoryModel.h"

class vtkKSDLColorNode;
class qKSDLSceneColorTableModelPrivate;

/// \brief Category model of color nodes whose name items show the node's
/// colors as a gradient icon (cached per node, redrawn when its lookup
/// object changes).
class QKSDLWIDGETS_EXPORT qKSDLSceneColorTableModel : public qKSDLSceneCategoryModel
{
  Q_OBJECT
public:
  typedef qKSDLSceneCategoryModel Superclass;
  explicit qKSDLSceneColorTableModel(QObject* parent = nullptr);
  ~qKSDLSceneColorTableModel() override;

  /// True when the node's gradient was redrawn.
  bool updateGradientFromNode(vtkKSDLColorNode* node) const;

protected:
  void updateItemFromNode(QStandardItem* item, vtkKSDLNode* node, int column) override;

  QScopedPointer<qKSDLSceneColorTableModelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSceneColorTableModel);
  Q_DISABLE_COPY(qKSDLSceneColorTableModel);
};

#endif
