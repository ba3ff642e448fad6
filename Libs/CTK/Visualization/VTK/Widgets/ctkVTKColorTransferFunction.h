#ifndef ctkVTKColorTransferFunction_h
#define ctkVTKColorTransferFunction_h

#include "CTKVisualizationVTKWidgetsExport.h"

#include <ctkTransferFunction.h>
#include <ctkVTKObject.h>

#include <QScopedPointer>

class ctkVTKColorTransferFunctionPrivate;
class vtkColorTransferFunction;

/// \brief A vtkColorTransferFunction seen as a transfer function of colours:
/// its nodes are the control points (values are QColor), and every change
/// of the VTK function (a Modified event) emits changed().
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKColorTransferFunction : public ctkTransferFunction
{
  Q_OBJECT
  QVTK_OBJECT

public:
  explicit ctkVTKColorTransferFunction(QObject* parent = nullptr);
  ctkVTKColorTransferFunction(vtkColorTransferFunction* colorTransferFunction, QObject* parent = nullptr);
  ~ctkVTKColorTransferFunction() override;

  int count() const override;
  ctkControlPoint controlPoint(int index) const override;
  QVariant value(qreal pos) const override;
  void range(qreal& minRange, qreal& maxRange) const override;
  QVariant minValue() const override;
  QVariant maxValue() const override;
  bool isDiscrete() const override;
  bool isEditable() const override;
  int insertControlPoint(const ctkControlPoint& controlPoint) override;
  void setControlPointPos(int index, qreal pos) override;
  void setControlPointValue(int index, const QVariant& value) override;
  void removeControlPoint(qreal pos) override;

  /// The VTK function shown (held by a counted reference; may be null).
  void setColorTransferFunction(vtkColorTransferFunction* colorTransferFunction);
  vtkColorTransferFunction* colorTransferFunction() const;

protected:
  QScopedPointer<ctkVTKColorTransferFunctionPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkVTKColorTransferFunction)
  Q_DISABLE_COPY(ctkVTKColorTransferFunction)
};

#endif
