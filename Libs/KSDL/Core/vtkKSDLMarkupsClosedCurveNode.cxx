/*
 * Generates the node's factory through the macro and defaults the constructor and destructor; the
 * closed behaviour comes from the header's overrides.
 */
#include "vtkKSDLMarkupsClosedCurveNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLMarkupsClosedCurveNode);

//----------------------------------------------------------------------------
vtkKSDLMarkupsClosedCurveNode::vtkKSDLMarkupsClosedCurveNode() = default;

//----------------------------------------------------------------------------
vtkKSDLMarkupsClosedCurveNode::~vtkKSDLMarkupsClosedCurveNode() = default;
