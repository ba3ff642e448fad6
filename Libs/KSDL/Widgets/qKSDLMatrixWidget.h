#ifndef qKSDLMatrixWidget_h
#define qKSDLMatrixWidget_h

#include "qKSDLWidgetsExport.h"

#include <ctkVTKAbstractMatrixWidget.h>

class vtkKSDLNode;
class vtkKSDLTransformNode;
class qKSDLMatrixWidgetPrivate;

/// \brief 4x4 table of the matrix to parent of a linear transform node.
///
/// Node changes reload the table; a cell edited by the user is written back
/// as the node's matrix to parent (loading the table writes nothing). The
/// widget is disabled while it has no node or the node is not linear.
class QKSDLWIDGETS_EXPORT qKSDLMatrixWidget : public ctkVTKAbstractMatrixWidget
{
  Q_OBJECT
  Q_PROPERTY(CoordinateReferenceType coordinateReference READ coordinateReference WRITE setCoordinateReference)

public:
  typedef ctkVTKAbstractMatrixWidget Superclass;

  enum CoordinateReferenceType
  {
    GLOBAL = 0,
    LOCAL
  };
  Q_ENUM(CoordinateReferenceType)

  explicit qKSDLMatrixWidget(QWidget* parent = nullptr);
  ~qKSDLMatrixWidget() override;

  CoordinateReferenceType coordinateReference() const;
  /// Reloads the table (the matrix shown is the same for both values).
  void setCoordinateReference(CoordinateReferenceType coordinateReference);

  vtkKSDLTransformNode* ksdlTransformNode() const;

public Q_SLOTS:
  void setKSDLTransformNode(vtkKSDLTransformNode* transformNode);
  /// A node that is not a transform node counts as none.
  void setKSDLTransformNode(vtkKSDLNode* node);

protected Q_SLOTS:
  void updateMatrix();
  void updateTransformNode();

protected:
  QScopedPointer<qKSDLMatrixWidgetPrivate> matrix_d_ptr;

private:
  Q_DECLARE_PRIVATE_D(matrix_d_ptr, qKSDLMatrixWidget);
  Q_DISABLE_COPY(qKSDLMatrixWidget);
};

#endif
