#ifndef qKSDLSceneTransformModel_h
#define qKSDLSceneTransformModel_h

#include "qKSDLSceneModel.h"

class qKSDLSceneTransformModelPrivate;

/// \brief Scene model whose tree shows each transformable node under its
/// parent transform; dropping a node on a transform node sets that transform.
class QKSDLWIDGETS_EXPORT qKSDLSceneTransformModel : public qKSDLSceneModel
{
  Q_OBJECT
public:
  typedef qKSDLSceneModel Superclass;
  explicit qKSDLSceneTransformModel(QObject* parent = nullptr);
  ~qKSDLSceneTransformModel() override;

  vtkKSDLNode* parentNode(vtkKSDLNode* node) const override;
  bool canBeAChild(vtkKSDLNode* node) const override;
  bool canBeAParent(vtkKSDLNode* node) const override;
  bool reparent(vtkKSDLNode* node, vtkKSDLNode* newParent) override;
  Qt::DropActions supportedDropActions() const override;

private:
  Q_DECLARE_PRIVATE(qKSDLSceneTransformModel);
  Q_DISABLE_COPY(qKSDLSceneTransformModel);
};

#endif
