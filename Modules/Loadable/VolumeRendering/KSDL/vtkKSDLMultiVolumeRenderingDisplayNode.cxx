/*
 * Builds the node for volumes that are ray cast together; it holds no list of those volumes, so
 * construction and destruction are defaulted.
 */
#include "vtkKSDLMultiVolumeRenderingDisplayNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLMultiVolumeRenderingDisplayNode);

//----------------------------------------------------------------------------
vtkKSDLMultiVolumeRenderingDisplayNode::vtkKSDLMultiVolumeRenderingDisplayNode() = default;

//----------------------------------------------------------------------------
vtkKSDLMultiVolumeRenderingDisplayNode::~vtkKSDLMultiVolumeRenderingDisplayNode() = default;
