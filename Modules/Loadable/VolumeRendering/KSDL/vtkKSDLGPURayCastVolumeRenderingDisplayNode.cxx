/*
 * Builds the graphics card ray cast node through the node macro; construction and destruction are
 * defaulted because the class has no fields of its own.
 */
#include "vtkKSDLGPURayCastVolumeRenderingDisplayNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLGPURayCastVolumeRenderingDisplayNode);

//----------------------------------------------------------------------------
vtkKSDLGPURayCastVolumeRenderingDisplayNode::vtkKSDLGPURayCastVolumeRenderingDisplayNode() = default;

//----------------------------------------------------------------------------
vtkKSDLGPURayCastVolumeRenderingDisplayNode::~vtkKSDLGPURayCastVolumeRenderingDisplayNode() = default;
