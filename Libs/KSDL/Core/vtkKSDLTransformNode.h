#ifndef vtkKSDLTransformNode_h
#define vtkKSDLTransformNode_h

#include "vtkKSDLDisplayableNode.h"

class vtkAbstractTransform;
class vtkGeneralTransform;
class vtkMatrix4x4;

/// \brief A transform from the node's own coordinates to its parent's.
///
/// Holds the transform to parent (a linear vtkTransform by default; any
/// vtkAbstractTransform may be set). Transforms chain through their own
/// parent transforms up to the world. Any change of the transform, or of a
/// parent's, raises TransformModifiedEvent.
///
/// Scene files keep linear transforms (the 4x4 matrix to parent); a
/// non-linear transform needs a storage node of its own. A change of the
/// transform to parent marks the node modified since read, so that its file
/// is written again when the data are saved.
class KSDLCORE_EXPORT vtkKSDLTransformNode : public vtkKSDLDisplayableNode
{
public:
  static vtkKSDLTransformNode* New();
  vtkTypeMacro(vtkKSDLTransformNode, vtkKSDLDisplayableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Transform"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLTransformNode);
  /// Any transform is written to and read from a transform file.
  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

  /// The transform to parent (never null).
  vtkAbstractTransform* GetTransformToParent();
  /// The inverse of the transform to parent.
  vtkAbstractTransform* GetTransformFromParent();
  /// Sets the transform to parent (observed; null sets identity).
  void SetAndObserveTransformToParent(vtkAbstractTransform* transform);
  void SetAndObserveTransformFromParent(vtkAbstractTransform* transform);

  virtual bool IsLinear();
  bool IsTransformToParentLinear() { return this->IsLinear(); }
  bool IsTransformToWorldLinear();
  /// Whether the transform to parent is a chain of two or more transforms
  /// (a general transform concatenating them, at any depth).
  virtual bool IsComposite();
  /// Splits a composite transform to parent into one node per component:
  /// this node keeps the component applied first, each further component
  /// goes into a new transform node of the scene (a linear node for a linear
  /// component), and the new nodes are chained between this node and its
  /// former parent, so that the transform to world is the same as before.
  /// Returns false (nothing changed) when the transform is not composite or
  /// the node is not in a scene.
  bool Split();

  /// Copies the matrix to parent into \a matrix. Returns 0 (identity copied)
  /// when the transform is not linear.
  int GetMatrixTransformToParent(vtkMatrix4x4* matrix);
  int GetMatrixTransformFromParent(vtkMatrix4x4* matrix);
  void SetMatrixTransformToParent(vtkMatrix4x4* matrix);
  void SetMatrixTransformFromParent(vtkMatrix4x4* matrix);
  /// The matrix to world through the chain; 0 when any link is non-linear.
  int GetMatrixTransformToWorld(vtkMatrix4x4* matrix);
  int GetMatrixTransformFromWorld(vtkMatrix4x4* matrix);
  /// Concatenation of the transforms to world (any kind).
  void GetTransformToWorld(vtkGeneralTransform* transform);
  void GetTransformFromWorld(vtkGeneralTransform* transform);
  /// Transform from the coordinates of \a fromNode to those of \a toNode
  /// (null means world).
  static void GetTransformBetweenNodes(vtkKSDLTransformNode* fromNode, vtkKSDLTransformNode* toNode,
    vtkGeneralTransform* transform);
  static bool GetMatrixTransformBetweenNodes(vtkKSDLTransformNode* fromNode, vtkKSDLTransformNode* toNode,
    vtkMatrix4x4* matrix);
  /// Whether \a transform, and every transform it is made of, holds only
  /// finite numbers: matrices, displacement grids and B-spline
  /// coefficients (with their scale and shift), landmarks. The chains of
  /// general transforms are walked (their points are not probed): a
  /// transform that holds NaN or an infinity moves points to NaN, and its
  /// inverse never converges.
  static bool HoldsOnlyFiniteNumbers(vtkAbstractTransform* transform);
  /// Inverts the transform to parent.
  void Inverse();
  /// Short text about the transform to parent (valid until the next call of
  /// this method; the text from parent is kept apart).
  const char* GetTransformToParentInfo();
  /// Short text about the transform from parent (valid until the next call).
  const char* GetTransformFromParentInfo();

  /// The transform to/from parent as a given VTK transform class (null when it is not one).
  template <typename T>
  T* GetTransformToParentAs()
  {
    return T::SafeDownCast(this->GetTransformToParent());
  }
  template <typename T>
  T* GetTransformFromParentAs()
  {
    return T::SafeDownCast(this->GetTransformFromParent());
  }

  vtkGetVector3Macro(CenterOfTransformation, double);
  vtkSetVector3Macro(CenterOfTransformation, double);

  bool CanApplyNonLinearTransforms() const override { return true; }
  /// Adds a transform display node (drawing off until asked for) when the
  /// node has none and is in a scene.
  void CreateDefaultDisplayNodes() override;
  void ApplyTransform(vtkAbstractTransform* transform) override;
  void ApplyTransformMatrix(vtkMatrix4x4* transformMatrix) override;
  void ProcessKSDLEvents(vtkObject* caller, unsigned long event, void* callData) override;

  /// Called when the transform to parent changed: raises the events. Code
  /// that changes the transform object itself (vtkTransform::Translate...)
  /// calls its Modified() (observed) or this.
  void TransformModified();

protected:
  vtkKSDLTransformNode();
  ~vtkKSDLTransformNode() override;

  static void TransformCallback(vtkObject* caller, unsigned long eid, void* clientData, void* callData);

  vtkSmartPointer<vtkAbstractTransform> TransformToParent;
  unsigned long TransformObserverTag = 0;
  double CenterOfTransformation[3] = { 0.0, 0.0, 0.0 };
  // One text per direction: a caller may hold both at once.
  std::string TransformToParentInfo;
  std::string TransformFromParentInfo;

private:
  vtkKSDLTransformNode(const vtkKSDLTransformNode&) = delete;
  void operator=(const vtkKSDLTransformNode&) = delete;
};

#endif
