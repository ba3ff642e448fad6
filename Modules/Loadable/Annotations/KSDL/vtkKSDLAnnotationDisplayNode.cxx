/*
 * Supplies the creation methods of the annotation display node through the node macro; all display
 * state stays in the base class.
 */
#include "vtkKSDLAnnotationDisplayNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLAnnotationDisplayNode);

//----------------------------------------------------------------------------
vtkKSDLAnnotationDisplayNode::vtkKSDLAnnotationDisplayNode() = default;

//----------------------------------------------------------------------------
vtkKSDLAnnotationDisplayNode::~vtkKSDLAnnotationDisplayNode() = default;
