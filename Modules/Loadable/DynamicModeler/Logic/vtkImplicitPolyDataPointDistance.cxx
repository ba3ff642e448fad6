/*
 * Evaluates the squared distance to the nearest input point by a lookup in a point locator.
 * SetInput prepares the locator, and the value and the gradient each repeat the same lookup,
 * falling back to NoValue and NoGradient when there is nothing to find. The order of calls
 * matters: the tolerance is handed over within SetInput, so it is set before, and SetInput
 * overwrites NoValue, so a custom value is set after.
 */
#include "vtkImplicitPolyDataPointDistance.h"

#include <vtkObjectFactory.h>
#include <vtkPointLocator.h>
#include <vtkPolyData.h>

#include <algorithm>

vtkStandardNewMacro(vtkImplicitPolyDataPointDistance);

//----------------------------------------------------------------------------
vtkImplicitPolyDataPointDistance::vtkImplicitPolyDataPointDistance()
  : Locator(vtkSmartPointer<vtkPointLocator>::New())
{
}

//----------------------------------------------------------------------------
vtkImplicitPolyDataPointDistance::~vtkImplicitPolyDataPointDistance() = default;

//----------------------------------------------------------------------------
void vtkImplicitPolyDataPointDistance::SetInput(vtkPolyData* input)
{
  // Passing the current input again keeps the locator and a custom NoValue as they are.
  if (this->Input == input)
  {
    return;
  }
  this->Input = input;
  // With a null input the locator still holds its former data set, and NoValue keeps its last
  // value. The evaluations test Input first, so they return the fallbacks.
  if (!input)
  {
    return;
  }
  // A box of 3 by 4 by 0 gives a NoValue of 5. Each new input replaces whatever SetNoValue stored
  // earlier.
  this->NoValue = input->GetLength();
  this->Locator->SetDataSet(input);
  this->Locator->SetTolerance(this->Tolerance);
  // Sets the target average of points per bucket. It comes before BuildLocator(), which divides
  // the space by this number.
  this->Locator->SetNumberOfPointsPerBucket(10);
  this->Locator->AutomaticOn();
  // Evaluations never query the locator of an input without points.
  if (input->GetNumberOfPoints() > 0)
  {
    this->Locator->BuildLocator();
  }
}

//----------------------------------------------------------------------------
vtkMTimeType vtkImplicitPolyDataPointDistance::GetMTime()
{
  // Counting the input's time lets a filter that uses this function notice edited points: with own
  // time 100 and input time 250 the result is 250.
  vtkMTimeType time = this->Superclass::GetMTime();
  if (this->Input)
  {
    time = std::max(time, this->Input->GetMTime());
  }
  return time;
}

//----------------------------------------------------------------------------
double vtkImplicitPolyDataPointDistance::EvaluateFunction(double x[3])
{
  if (!this->Locator || !this->Input || this->Input->GetNumberOfPoints() == 0)
  {
    return this->NoValue;
  }
  // The locator answers with a point id, or with -1 when it finds none.
  const vtkIdType closest = this->Locator->FindClosestPoint(x);
  if (closest < 0)
  {
    return this->NoValue;
  }
  double p[3];
  this->Input->GetPoint(closest, p);
  // No root is taken, so thresholds have to be squared as well: a point 3 units away evaluates to
  // 9, and a cut at distance 0.5 needs the value 0.25.
  return (x[0] - p[0]) * (x[0] - p[0]) + (x[1] - p[1]) * (x[1] - p[1]) + (x[2] - p[2]) * (x[2] - p[2]);
}

//----------------------------------------------------------------------------
void vtkImplicitPolyDataPointDistance::EvaluateGradient(double x[3], double g[3])
{
  if (this->Locator && this->Input && this->Input->GetNumberOfPoints() > 0)
  {
    const vtkIdType closest = this->Locator->FindClosestPoint(x);
    if (closest >= 0)
    {
      double p[3];
      this->Input->GetPoint(closest, p);
      // The length of this vector is the plain distance. For x = (3, 4, 0) and a nearest point at
      // the origin it is (3, 4, 0), of length 5, where EvaluateFunction returns 25. On an input
      // point it is zero and gives no direction.
      g[0] = x[0] - p[0];
      g[1] = x[1] - p[1];
      g[2] = x[2] - p[2];
      return;
    }
  }
  g[0] = this->NoGradient[0];
  g[1] = this->NoGradient[1];
  g[2] = this->NoGradient[2];
}

//----------------------------------------------------------------------------
void vtkImplicitPolyDataPointDistance::SetNoValue(double value)
{
  if (this->NoValue != value)
  {
    this->NoValue = value;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
double vtkImplicitPolyDataPointDistance::GetNoValue()
{
  return this->NoValue;
}

//----------------------------------------------------------------------------
void vtkImplicitPolyDataPointDistance::SetNoGradient(double x, double y, double z)
{
  // One changed component is enough to store all three and mark the function as modified; equal
  // values leave its time alone.
  if (this->NoGradient[0] != x || this->NoGradient[1] != y || this->NoGradient[2] != z)
  {
    this->NoGradient[0] = x;
    this->NoGradient[1] = y;
    this->NoGradient[2] = z;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkImplicitPolyDataPointDistance::SetNoGradient(const double gradient[3])
{
  this->SetNoGradient(gradient[0], gradient[1], gradient[2]);
}

//----------------------------------------------------------------------------
double* vtkImplicitPolyDataPointDistance::GetNoGradient()
{
  // Hands out the member array itself, so the pointer lives as long as this object and shows later
  // changes.
  return this->NoGradient;
}

//----------------------------------------------------------------------------
void vtkImplicitPolyDataPointDistance::GetNoGradient(double& x, double& y, double& z)
{
  x = this->NoGradient[0];
  y = this->NoGradient[1];
  z = this->NoGradient[2];
}

//----------------------------------------------------------------------------
void vtkImplicitPolyDataPointDistance::GetNoGradient(double gradient[3])
{
  this->GetNoGradient(gradient[0], gradient[1], gradient[2]);
}

//----------------------------------------------------------------------------
double vtkImplicitPolyDataPointDistance::GetTolerance()
{
  return this->Tolerance;
}

//----------------------------------------------------------------------------
void vtkImplicitPolyDataPointDistance::SetTolerance(double tolerance)
{
  // The new value reaches the locator at the next SetInput call with a different input.
  if (this->Tolerance != tolerance)
  {
    this->Tolerance = tolerance;
    this->Modified();
  }
}

//----------------------------------------------------------------------------
void vtkImplicitPolyDataPointDistance::PrintSelf(ostream& os, vtkIndent indent)
{
  this->Superclass::PrintSelf(os, indent);
  os << indent << "NoValue: " << this->NoValue << "\n";
  os << indent << "NoGradient: (" << this->NoGradient[0] << ", " << this->NoGradient[1] << ", " << this->NoGradient[2]
     << ")\n";
  os << indent << "Tolerance: " << this->Tolerance << "\n";
  if (this->Input)
  {
    os << indent << "Input : " << this->Input << "\n";
  }
  else
  {
    os << indent << "Input : (none)\n";
  }
}
