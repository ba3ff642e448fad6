/*
 * Supplies the creation methods of the annotation hierarchy node through the node macro; parent
 * and child handling stays in the base class.
 */
#include "vtkKSDLAnnotationHierarchyNode.h"

#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLAnnotationHierarchyNode);

//----------------------------------------------------------------------------
vtkKSDLAnnotationHierarchyNode::vtkKSDLAnnotationHierarchyNode() = default;

//----------------------------------------------------------------------------
vtkKSDLAnnotationHierarchyNode::~vtkKSDLAnnotationHierarchyNode() = default;
