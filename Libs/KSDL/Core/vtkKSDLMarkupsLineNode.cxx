#include "vtkKSDLMarkupsLineNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsLineNode);

//----------------------------------------------------------------------------
vtkKSDLMarkupsLineNode::vtkKSDLMarkupsLineNode()
{
  this->MaximumNumberOfControlPoints = 2;
}

//----------------------------------------------------------------------------
vtkKSDLMarkupsLineNode::~vtkKSDLMarkupsLineNode() = default;
