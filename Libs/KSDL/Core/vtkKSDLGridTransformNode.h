#ifndef vtkKSDLGridTransformNode_h
#define vtkKSDLGridTransformNode_h

#include "vtkKSDLTransformNode.h"

class vtkImageData;
class vtkMatrix4x4;
#include <vtkOrientedGridTransform.h>

/// \brief A transform given by a displacement field on an oriented grid.
///
/// The field is the transform from parent (the resampling direction of
/// registration results): a point p of the parent goes to p + u(p). The
/// transform to parent is its (iterative) inverse. Its data is kept in a
/// vector image file through a transform storage node.
class KSDLCORE_EXPORT vtkKSDLGridTransformNode : public vtkKSDLTransformNode
{
public:
  static vtkKSDLGridTransformNode* New();
  vtkTypeMacro(vtkKSDLGridTransformNode, vtkKSDLTransformNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "GridTransform"; }

  vtkKSDLCopyContentMacro(vtkKSDLGridTransformNode);

  bool IsLinear() override { return false; }
  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

  /// Sets the displacement field (3 components, RAS displacements) placed
  /// in RAS by \a gridToRAS (grid index to RAS, spacing included). The
  /// image's own origin and spacing are ignored. Returns false when the
  /// image is not a 3-component field or the matrix is singular.
  bool SetDisplacementField(vtkImageData* displacements, vtkMatrix4x4* gridToRAS);
  /// The field (3 components, origin and spacing of the grid in the
  /// rotated frame) and its grid-to-RAS matrix. False when the node has none.
  bool GetDisplacementField(vtkImageData* displacements, vtkMatrix4x4* gridToRAS);

  /// The grid-to-RAS matrix of the displacement grid of a grid transform of
  /// VTK's own class, which places its grid by the grid's origin and spacing
  /// only.
  static void GetPlainGridToRAS(vtkImageData* grid, vtkMatrix4x4* gridToRAS);
  /// The grid transform from parent (null when the node holds another kind).
  vtkOrientedGridTransform* GetGridTransformFromParent();

protected:
  vtkKSDLGridTransformNode();
  ~vtkKSDLGridTransformNode() override;

  vtkSmartPointer<vtkOrientedGridTransform> GridFromParent;
  vtkAbstractTransform* GridToParentSet = nullptr;

private:
  vtkKSDLGridTransformNode(const vtkKSDLGridTransformNode&) = delete;
  void operator=(const vtkKSDLGridTransformNode&) = delete;
};

#endif
