/*
 * Defines how the point list node is created; its defaulted constructor and destructor add nothing
 * to the base class's state.
 */
#include "vtkKSDLMarkupsFiducialNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsFiducialNode);

//----------------------------------------------------------------------------
vtkKSDLMarkupsFiducialNode::vtkKSDLMarkupsFiducialNode() = default;

//----------------------------------------------------------------------------
vtkKSDLMarkupsFiducialNode::~vtkKSDLMarkupsFiducialNode() = default;
