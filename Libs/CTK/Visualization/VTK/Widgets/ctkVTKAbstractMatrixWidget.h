#ifndef ctkVTKAbstractMatrixWidget_h
#define ctkVTKAbstractMatrixWidget_h

#include "CTKVisualizationVTKWidgetsExport.h"

#include <ctkVTKObject.h>

#include <QScopedPointer>
#include <QTableWidget>

class ctkVTKAbstractMatrixWidgetPrivate;
class vtkMatrix4x4;

/// A 4 x 4 table showing a vtkMatrix4x4. The matrix is not owned: the table
/// follows its modifications, and a cell edited by the user is written into
/// the matrix, after which matrixChanged() is emitted. Without a matrix the
/// cells are empty and cannot be edited. Subclasses choose the matrix with
/// setMatrixInternal(). A cell whose item is not enabled (its flag cleared
/// by the owner) stays so and cannot be edited.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKAbstractMatrixWidget : public QTableWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(int decimals READ decimals WRITE setDecimals)
  Q_PROPERTY(bool editable READ isEditable WRITE setEditable)

public:
  typedef QTableWidget Superclass;
  explicit ctkVTKAbstractMatrixWidget(QWidget* parent = nullptr);
  ~ctkVTKAbstractMatrixWidget() override;

  vtkMatrix4x4* matrix() const;

  /// Decimals shown in the cells (0 to 15; default 3). Edits keep full
  /// precision.
  int decimals() const;
  void setDecimals(int decimals);

  bool isEditable() const;
  void setEditable(bool editable);

  /// Values the user may type into a cell; typed values are clamped to it
  /// (unbounded by default).
  double minimum() const;
  double maximum() const;
  void setRange(double minimum, double maximum);

  /// Value of a cell of the matrix (0 without matrix or outside 0..3).
  double value(int row, int column) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

Q_SIGNALS:
  /// The user changed a cell (not emitted when the table follows the matrix).
  void matrixChanged();

protected:
  void setMatrixInternal(vtkMatrix4x4* matrix);

protected Q_SLOTS:
  void updateTable();
  void onItemChanged(QTableWidgetItem* item);

protected:
  QScopedPointer<ctkVTKAbstractMatrixWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkVTKAbstractMatrixWidget);
  Q_DISABLE_COPY(ctkVTKAbstractMatrixWidget);
};

#endif
