#ifndef vtkKSDLMarkupsAngleNode_h
#define vtkKSDLMarkupsAngleNode_h

#include "vtkKSDLMarkupsNode.h"

/// \brief An angle: three points, the second at its vertex.
class KSDLCORE_EXPORT vtkKSDLMarkupsAngleNode : public vtkKSDLMarkupsNode
{
public:
  static vtkKSDLMarkupsAngleNode* New();
  vtkTypeMacro(vtkKSDLMarkupsAngleNode, vtkKSDLMarkupsNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MarkupsAngle"; }
  const char* GetMarkupType() override { return "Angle"; }
  std::string GetTypeDisplayName() override { return "Angle"; }
  std::string GetDefaultNodeNamePrefix() override { return "A"; }

protected:
  vtkKSDLMarkupsAngleNode();
  ~vtkKSDLMarkupsAngleNode() override;

private:
  vtkKSDLMarkupsAngleNode(const vtkKSDLMarkupsAngleNode&) = delete;
  void operator=(const vtkKSDLMarkupsAngleNode&) = delete;
};

#endif
