#ifndef vtkKSDLMarkupsCurveNode_h
#define vtkKSDLMarkupsCurveNode_h

#include "vtkKSDLMarkupsNode.h"

/// \brief An open curve through its control points.
class KSDLCORE_EXPORT vtkKSDLMarkupsCurveNode : public vtkKSDLMarkupsNode
{
public:
  static vtkKSDLMarkupsCurveNode* New();
  vtkTypeMacro(vtkKSDLMarkupsCurveNode, vtkKSDLMarkupsNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MarkupsCurve"; }
  const char* GetMarkupType() override { return "Curve"; }
  std::string GetTypeDisplayName() override { return "Open Curve"; }
  std::string GetDefaultNodeNamePrefix() override { return "OC"; }

protected:
  vtkKSDLMarkupsCurveNode();
  ~vtkKSDLMarkupsCurveNode() override;

private:
  vtkKSDLMarkupsCurveNode(const vtkKSDLMarkupsCurveNode&) = delete;
  void operator=(const vtkKSDLMarkupsCurveNode&) = delete;
};

#endif
