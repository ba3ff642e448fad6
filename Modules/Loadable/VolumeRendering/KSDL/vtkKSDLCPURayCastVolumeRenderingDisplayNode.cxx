/*
 * Supplies the factory code and the defaulted constructor and destructor of the processor ray cast
 * node, which adds no state to its base class.
 */
#include "vtkKSDLCPURayCastVolumeRenderingDisplayNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLCPURayCastVolumeRenderingDisplayNode);

//----------------------------------------------------------------------------
vtkKSDLCPURayCastVolumeRenderingDisplayNode::vtkKSDLCPURayCastVolumeRenderingDisplayNode() = default;

//----------------------------------------------------------------------------
vtkKSDLCPURayCastVolumeRenderingDisplayNode::~vtkKSDLCPURayCastVolumeRenderingDisplayNode() = default;
