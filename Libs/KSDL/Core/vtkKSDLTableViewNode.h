#ifndef vtkKSDLTableViewNode_h
#define vtkKSDLTableViewNode_h

#include "vtkKSDLAbstractViewNode.h"

class vtkKSDLTableNode;

/// \brief A table view of the layout: the table node it shows (reference of
/// role "table").
class KSDLCORE_EXPORT vtkKSDLTableViewNode : public vtkKSDLAbstractViewNode
{
public:
  static vtkKSDLTableViewNode* New();
  vtkTypeMacro(vtkKSDLTableViewNode, vtkKSDLAbstractViewNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "TableView"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLTableViewNode);

  static const char* GetTableNodeReferenceRole() { return "table"; }

  void SetTableNodeID(const char* tableNodeID);
  const char* GetTableNodeID();
  vtkKSDLTableNode* GetTableNode();

  /// Whether the view takes over the table selected in the application
  /// (the selection node's active table).
  vtkGetMacro(DoPropagateTableSelection, bool);
  vtkSetMacro(DoPropagateTableSelection, bool);
  vtkBooleanMacro(DoPropagateTableSelection, bool);

protected:
  vtkKSDLTableViewNode();
  ~vtkKSDLTableViewNode() override;

  bool DoPropagateTableSelection = true;

private:
  vtkKSDLTableViewNode(const vtkKSDLTableViewNode&) = delete;
  void operator=(const vtkKSDLTableViewNode&) = delete;
};

#endif
