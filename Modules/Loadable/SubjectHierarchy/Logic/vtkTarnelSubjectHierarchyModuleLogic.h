#ifndef vtkTarnelSubjectHierarchyModuleLogic_h
#define vtkTarnelSubjectHierarchyModuleLogic_h

#include "vtkTarnelSubjectHierarchyModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

#include <string>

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

  /// Text added to the name of a copy made by CloneSubjectHierarchyItem.
  static const char* CLONED_NODE_NAME_POSTFIX;

  /// Copies an item next to it (under the same parent): with a data node,
  /// the node is copied with its display nodes and storage settings (the
  /// copy has no file yet, so that saving it never overwrites the
  /// original's); without, an item of the same level is made. The item's
  /// attributes are copied, its children are not. The copy is named \a name,
  /// or after the original with CLONED_NODE_NAME_POSTFIX (made unique) when
  /// null. Returns the new item, 0 on failure.
  static vtkIdType CloneSubjectHierarchyItem(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID,
    const char* name = nullptr);

  /// Whether a DICOM tag (keyword, without the attribute prefix) belongs to
  /// the patient: the patient module's attributes (PatientName, PatientID,
  /// PatientSex, PatientBirthDate, PatientComments, PatientAge, ...).
  static bool IsPatientTag(std::string tagName);
  /// Whether a DICOM tag belongs to the study: StudyInstanceUID, StudyID,
  /// StudyDescription, StudyDate, StudyTime, AccessionNumber, ...
  static bool IsStudyTag(std::string tagName);

protected:
  vtkTarnelSubjectHierarchyModuleLogic();
  ~vtkTarnelSubjectHierarchyModuleLogic() override;

private:
  vtkTarnelSubjectHierarchyModuleLogic(const vtkTarnelSubjectHierarchyModuleLogic&) = delete;
  void operator=(const vtkTarnelSubjectHierarchyModuleLogic&) = delete;
};

#endif
