#ifndef vtkKSDLFolderDisplayNode_h
#define vtkKSDLFolderDisplayNode_h

#include "vtkKSDLDisplayNode.h"

class vtkKSDLDisplayableNode;
class vtkKSDLSubjectHierarchyNode;

/// \brief Display properties of a folder of the subject hierarchy: the
/// folder's visibility, colour and opacity.
///
/// The node is the data node of its folder item. With "apply display
/// properties on branch" on, the displayable nodes below the folder are drawn
/// with the folder's colour and their opacity multiplied by the folder's;
/// a hidden folder hides everything below it in any case.
///
/// Unlike other display nodes it is not hidden from editors: it stands for
/// its folder item, which the hierarchy views show.
///
/// Nodes attached to folder items by AddDisplayNodeForItem carry the
/// attribute "SubjectHierarchy.Folder", which keeps them from getting a
/// subject hierarchy item of their own when they enter the scene.
class KSDLCORE_EXPORT vtkKSDLFolderDisplayNode : public vtkKSDLDisplayNode
{
public:
  static vtkKSDLFolderDisplayNode* New();
  vtkTypeMacro(vtkKSDLFolderDisplayNode, vtkKSDLDisplayNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;
  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "FolderDisplay"; }

  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLFolderDisplayNode);

  /// "SubjectHierarchy.Folder": marks a display node attached to a folder item.
  static const char* GetFolderAttributeName() { return "SubjectHierarchy.Folder"; }

  /// Whether the displayable nodes below the folder take its colour and opacity.
  vtkGetMacro(ApplyDisplayPropertiesOnBranch, bool);
  vtkSetMacro(ApplyDisplayPropertiesOnBranch, bool);
  vtkBooleanMacro(ApplyDisplayPropertiesOnBranch, bool);

  /// The folder display node of \a itemID: the item's data node when it is
  /// one, else a new one, named after the item, marked with the folder
  /// attribute, added to the item's scene and made the item's data node.
  /// Null without a subject hierarchy node or scene, for an unknown item, and
  /// when the item has a data node of another kind.
  static vtkKSDLFolderDisplayNode* AddDisplayNodeForItem(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID);

  /// The nearest folder display node above the node's item (its parents,
  /// nearest first) that applies its display properties on its branch; null
  /// when there is none.
  static vtkKSDLFolderDisplayNode* GetOverridingHierarchyDisplayNode(vtkKSDLDisplayableNode* node);
  /// False when any folder above the node's item is hidden.
  static bool GetHierarchyVisibility(vtkKSDLDisplayableNode* node);
  /// The product of the opacities of the folders above the node's item that
  /// apply their display properties on their branch (1 without such folders).
  static double GetHierarchyOpacity(vtkKSDLDisplayableNode* node);

  /// Marks modified the display nodes of every displayable node below
  /// \a itemID, so that the views draw them again with the folders' state.
  static void ChildDisplayNodesModified(vtkKSDLSubjectHierarchyNode* shNode, vtkIdType itemID);

  /// A change of the folder's visibility, colour, opacity or branch flag
  /// reaches the views through the display nodes below it (at once, or at
  /// the end of a batch of changes).
  void Modified() override;
  int InvokePendingModifiedEvent() override;

protected:
  vtkKSDLFolderDisplayNode();
  ~vtkKSDLFolderDisplayNode() override;

  bool ApplyDisplayPropertiesOnBranch = false;
  void ModifyBranch();
  bool ModifyingBranch = false;

private:
  vtkKSDLFolderDisplayNode(const vtkKSDLFolderDisplayNode&) = delete;
  void operator=(const vtkKSDLFolderDisplayNode&) = delete;
};

#endif
