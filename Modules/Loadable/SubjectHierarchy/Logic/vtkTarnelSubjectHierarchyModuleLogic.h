#ifndef vtkTarnelSubjectHierarchyModuleLogic_h
#define vtkTarnelSubjectHierarchyModuleLogic_h

#include "vtkTarnelSubjectHierarchyModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

class vtkKSDLSubjectHierarchyNode;
class vtkKSDLTransformNode;

/// \brief Logic of the Subject Hierarchy module: operations on whole
/// branches of the subject hierarchy.
class VTKTARNELSUBJECTHIERARCHYMODULELOGIC_EXPORT vtkTarnelSubjectHierarchyModuleLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelSubjectHierarchyModuleLogic* New();
  vtkTypeMacro(vtkTarnelSubjectHierarchyModuleLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Puts every transformable data node of the branch of \a itemID (the item
  /// included) under \a transformNode (under no transform when null). With
  /// \a hardenExistingTransforms the transforms already applied to a node
  /// are first hardened into it; otherwise they are replaced. The transform
  /// node itself is never put under itself. False without a subject
  /// hierarchy node, for an unknown item, and when a node could not be
  /// hardened or placed (the other nodes are still handled).
  static bool TransformBranch(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID,
                              vtkKSDLTransformNode* transformNode, bool hardenExistingTransforms = true);

  /// Hardens the transforms applied to the transformable data nodes of the
  /// branch of \a itemID (the item included) into the nodes. Same failures
  /// as TransformBranch.
  static bool HardenTransformOnBranch(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID);

protected:
  vtkTarnelSubjectHierarchyModuleLogic();
  ~vtkTarnelSubjectHierarchyModuleLogic() override;

private:
  vtkTarnelSubjectHierarchyModuleLogic(const vtkTarnelSubjectHierarchyModuleLogic&) = delete;
  void operator=(const vtkTarnelSubjectHierarchyModuleLogic&) = delete;
};

#endif
