/*
 * Creates B-spline transform nodes and names the storage node class that holds their data,
 * whatever file name is passed; the rest comes from the base transform node.
 */
#include "vtkKSDLBSplineTransformNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLBSplineTransformNode);

//----------------------------------------------------------------------------
vtkKSDLBSplineTransformNode::vtkKSDLBSplineTransformNode() = default;

//----------------------------------------------------------------------------
vtkKSDLBSplineTransformNode::~vtkKSDLBSplineTransformNode() = default;

//----------------------------------------------------------------------------
std::string vtkKSDLBSplineTransformNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  return "vtkKSDLTransformStorageNode";
}
