/*
 * Keeps a markup of at most two points and one measurement, "length", which the constructor
 * registers and UpdateMeasurementsInternal refills from the world positions when the base class
 * asks.
 */
#include "vtkKSDLMarkupsLineNode.h"

#include "vtkKSDLMeasurement.h"

#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>

#include <cmath>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsLineNode);

//----------------------------------------------------------------------------
vtkKSDLMarkupsLineNode::vtkKSDLMarkupsLineNode()
{
  // Has to be in place before points arrive: with two in the list, InsertControlPoint returns -1.
  this->MaximumNumberOfControlPoints = 2;
  vtkNew<vtkKSDLMeasurement> length;
  length->SetName("length");
  length->SetUnits("mm");
  // Adding the measurement also computes it; with no points yet, its value is cleared.
  this->AddMeasurement(length);
}

//----------------------------------------------------------------------------
double vtkKSDLMarkupsLineNode::GetLineLengthWorld()
{
  double p0[3], p1[3];
  if (!this->GetDefinedPointWorld(0, p0) || !this->GetDefinedPointWorld(1, p1))
  {
    return 0.0;
  }
  return std::sqrt(vtkMath::Distance2BetweenPoints(p0, p1));
}

//----------------------------------------------------------------------------
void vtkKSDLMarkupsLineNode::UpdateMeasurementsInternal()
{
  double p0[3], p1[3];
  const bool defined = this->GetDefinedPointWorld(0, p0) && this->GetDefinedPointWorld(1, p1);
  this->SetMeasurementValue("length", defined, defined ? this->GetLineLengthWorld() : 0.0);
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsLineNode::~vtkKSDLMarkupsLineNode() = default;
