/*
 * Makes a curve node that closes on itself by answering GetCurveClosed() with true, while the base
 * class keeps the work of generating points, measuring and resampling. The other overrides supply
 * the tag, type, labels and icon paths.
 */
#ifndef vtkKSDLMarkupsClosedCurveNode_h
#define vtkKSDLMarkupsClosedCurveNode_h

#include "vtkKSDLMarkupsCurveNode.h"

/// \brief A curve through its control points that returns to the first.
class KSDLCORE_EXPORT vtkKSDLMarkupsClosedCurveNode : public vtkKSDLMarkupsCurveNode
{
public:
  static vtkKSDLMarkupsClosedCurveNode* New();
  vtkTypeMacro(vtkKSDLMarkupsClosedCurveNode, vtkKSDLMarkupsCurveNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MarkupsClosedCurve"; }
  const char* GetMarkupType() override { return "ClosedCurve"; }
  std::string GetTypeDisplayName() override { return "Closed Curve"; }
  std::string GetDefaultNodeNamePrefix() override { return "CC"; }
  const char* GetIcon() override { return ":/Icons/MarkupsClosedCurve.png"; }
  const char* GetAddIcon() override { return ":/Icons/MarkupsClosedCurve.png"; }
  const char* GetPlaceAddIcon() override { return ":/Icons/MarkupsClosedCurveMouseModePlace.png"; }
  // GetCurvePointsWorld() of the base reads this flag, yet joins the ends only when more than two
  // control points are placed.
  bool GetCurveClosed() override { return true; }

protected:
  vtkKSDLMarkupsClosedCurveNode();
  ~vtkKSDLMarkupsClosedCurveNode() override;

private:
  vtkKSDLMarkupsClosedCurveNode(const vtkKSDLMarkupsClosedCurveNode&) = delete;
  void operator=(const vtkKSDLMarkupsClosedCurveNode&) = delete;
};

#endif
