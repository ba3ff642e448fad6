/*
 * Restricts a transform node to matrices: a transform handed in is cast to vtkLinearTransform, and
 * its 4x4 matrix goes on to ApplyTransformMatrix().
 */
#include "vtkKSDLLinearTransformNode.h"

#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>

vtkKSDLNodeNewMacro(vtkKSDLLinearTransformNode);

//----------------------------------------------------------------------------
vtkKSDLLinearTransformNode::vtkKSDLLinearTransformNode() = default;

//----------------------------------------------------------------------------
vtkKSDLLinearTransformNode::~vtkKSDLLinearTransformNode() = default;

//----------------------------------------------------------------------------
std::string vtkKSDLLinearTransformNode::GetDefaultStorageNodeClassName(const char* /*fileName*/)
{
  return "vtkKSDLTransformStorageNode";
}

//----------------------------------------------------------------------------
void vtkKSDLLinearTransformNode::ApplyTransform(vtkAbstractTransform* transform)
{
  vtkLinearTransform* linear = vtkLinearTransform::SafeDownCast(transform);
  // The cast yields null for a null argument as well as for a non-linear transform, so both end in
  // this error and nothing is applied.
  if (!linear)
  {
    vtkErrorMacro("ApplyTransform failed: a linear transform node takes linear transforms only");
    return;
  }
  // GetMatrix() updates the transform first, so its pending changes are included.
  this->ApplyTransformMatrix(linear->GetMatrix());
}
