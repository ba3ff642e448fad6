#ifndef vtkImplicitPolyDataPointDistance_h
#define vtkImplicitPolyDataPointDistance_h

#include "vtkTarnelDynamicModelerModuleLogicExport.h"

#include <vtkImplicitFunction.h>
#include <vtkSmartPointer.h>

class vtkPointLocator;
class vtkPolyData;

/// \brief Implicit function: the squared distance from a point in space to
/// the nearest point of a polydata.
///
/// Only the points of the input count (its lines and polygons are not
/// looked at). Clipping a surface with this function at a small value cuts
/// it where it passes through the input's points. Without an input, or when
/// no nearest point is found, the function returns NoValue and the gradient
/// NoGradient.
class VTKTARNELDYNAMICMODELERMODULELOGIC_EXPORT vtkImplicitPolyDataPointDistance : public vtkImplicitFunction
{
public:
  static vtkImplicitPolyDataPointDistance* New();
  vtkTypeMacro(vtkImplicitPolyDataPointDistance, vtkImplicitFunction);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// The later of the function's own and its input's modification time.
  vtkMTimeType GetMTime() override;

  /// Sets the points to measure against and builds the search structure
  /// over them (with the current Tolerance). NoValue becomes the diagonal
  /// length of the input's bounding box. Setting the current input again
  /// does nothing.
  void SetInput(vtkPolyData* input);

  using vtkImplicitFunction::EvaluateFunction;
  /// Squared distance from \a x to the nearest input point.
  double EvaluateFunction(double x[3]) override;
  /// The vector from the nearest input point to \a x.
  void EvaluateGradient(double x[3], double g[3]) override;

  virtual void SetNoValue(double value);
  virtual double GetNoValue();

  virtual void SetNoGradient(double x, double y, double z);
  virtual void SetNoGradient(const double gradient[3]);
  virtual double* GetNoGradient() VTK_SIZEHINT(3);
  virtual void GetNoGradient(double& x, double& y, double& z);
  virtual void GetNoGradient(double gradient[3]);

  /// Tolerance given to the point locator when an input is set.
  virtual double GetTolerance();
  virtual void SetTolerance(double tolerance);

protected:
  vtkImplicitPolyDataPointDistance();
  ~vtkImplicitPolyDataPointDistance() override;

  double NoValue = 0.0;
  double NoGradient[3] = { 0.0, 0.0, 0.0 };
  double Tolerance = 1e-12;
  vtkSmartPointer<vtkPolyData> Input;
  vtkSmartPointer<vtkPointLocator> Locator;

private:
  vtkImplicitPolyDataPointDistance(const vtkImplicitPolyDataPointDistance&) = delete;
  void operator=(const vtkImplicitPolyDataPointDistance&) = delete;
};

#endif
