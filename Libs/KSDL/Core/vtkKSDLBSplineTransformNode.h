#ifndef vtkKSDLBSplineTransformNode_h
#define vtkKSDLBSplineTransformNode_h

#include "vtkKSDLTransformNode.h"

/// \brief A transform given by B-spline coefficients on a grid (the result
/// of deformable registration).
///
/// Like the other transforms, the node keeps the transform it is given (a
/// vtkBSplineTransform once a registration has filled it). Its data is kept in a transform file through a transform
/// storage node.
class KSDLCORE_EXPORT vtkKSDLBSplineTransformNode : public vtkKSDLTransformNode
{
public:
  static vtkKSDLBSplineTransformNode* New();
  vtkTypeMacro(vtkKSDLBSplineTransformNode, vtkKSDLTransformNode);
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "BSplineTransform"; }

  bool IsLinear() override { return false; }
  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

protected:
  vtkKSDLBSplineTransformNode();
  ~vtkKSDLBSplineTransformNode() override;

private:
  vtkKSDLBSplineTransformNode(const vtkKSDLBSplineTransformNode&) = delete;
  void operator=(const vtkKSDLBSplineTransformNode&) = delete;
};

#endif
