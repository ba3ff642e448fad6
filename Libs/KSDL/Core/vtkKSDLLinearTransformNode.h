#ifndef vtkKSDLLinearTransformNode_h
#define vtkKSDLLinearTransformNode_h

#include "vtkKSDLTransformNode.h"

/// \brief A transform node whose transform to parent is a 4x4 matrix.
///
/// Non-linear transforms set on it are refused (the matrix stays as it was).
/// Like every transform node it is stored in a transform file, so a matrix
/// made in the application is written beside the scene and read back.
class KSDLCORE_EXPORT vtkKSDLLinearTransformNode : public vtkKSDLTransformNode
{
public:
  static vtkKSDLLinearTransformNode* New();
  vtkTypeMacro(vtkKSDLLinearTransformNode, vtkKSDLTransformNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "LinearTransform"; }

  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

  bool IsLinear() override { return true; }
  bool CanApplyNonLinearTransforms() const override { return false; }
  void ApplyTransform(vtkAbstractTransform* transform) override;

protected:
  vtkKSDLLinearTransformNode();
  ~vtkKSDLLinearTransformNode() override;

private:
  vtkKSDLLinearTransformNode(const vtkKSDLLinearTransformNode&) = delete;
  void operator=(const vtkKSDLLinearTransformNode&) = delete;
};

#endif
