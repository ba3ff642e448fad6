#include "vtkKSDLMarkupsCurveNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsCurveNode);

//----------------------------------------------------------------------------
vtkKSDLMarkupsCurveNode::vtkKSDLMarkupsCurveNode() = default;

//----------------------------------------------------------------------------
vtkKSDLMarkupsCurveNode::~vtkKSDLMarkupsCurveNode() = default;
