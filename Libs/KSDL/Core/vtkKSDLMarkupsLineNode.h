#ifndef vtkKSDLMarkupsLineNode_h
#define vtkKSDLMarkupsLineNode_h

#include "vtkKSDLMarkupsNode.h"

/// \brief A line between two points.
class KSDLCORE_EXPORT vtkKSDLMarkupsLineNode : public vtkKSDLMarkupsNode
{
public:
  static vtkKSDLMarkupsLineNode* New();
  vtkTypeMacro(vtkKSDLMarkupsLineNode, vtkKSDLMarkupsNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MarkupsLine"; }
  const char* GetMarkupType() override { return "Line"; }
  std::string GetTypeDisplayName() override { return "Line"; }
  std::string GetDefaultNodeNamePrefix() override { return "L"; }

protected:
  vtkKSDLMarkupsLineNode();
  ~vtkKSDLMarkupsLineNode() override;

private:
  vtkKSDLMarkupsLineNode(const vtkKSDLMarkupsLineNode&) = delete;
  void operator=(const vtkKSDLMarkupsLineNode&) = delete;
};

#endif
