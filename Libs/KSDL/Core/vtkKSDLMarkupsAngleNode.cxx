#include "vtkKSDLMarkupsAngleNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsAngleNode);

//----------------------------------------------------------------------------
vtkKSDLMarkupsAngleNode::vtkKSDLMarkupsAngleNode()
{
  this->MaximumNumberOfControlPoints = 3;
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsAngleNode::~vtkKSDLMarkupsAngleNode() = default;
