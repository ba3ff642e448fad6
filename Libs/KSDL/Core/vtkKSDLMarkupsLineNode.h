/*
 * Declares a markup of at most two points that reports the distance between them, taking the point
 * list, the limits and the measurement bookkeeping from its base class.
 */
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
  const char* GetIcon() override { return ":/Icons/MarkupsLine.png"; }
  const char* GetAddIcon() override { return ":/Icons/MarkupsLine.png"; }
  const char* GetPlaceAddIcon() override { return ":/Icons/MarkupsLineMouseModePlace.png"; }

  /// Distance between the two points in world coordinates; 0 until both are placed.
  double GetLineLengthWorld();

protected:
  // Reached through UpdateMeasurements of the base class, which blocks re-entry and waits for the
  // end of a modify block. A missing end point clears the value instead of storing 0.
  void UpdateMeasurementsInternal() override;

  vtkKSDLMarkupsLineNode();
  ~vtkKSDLMarkupsLineNode() override;

private:
  vtkKSDLMarkupsLineNode(const vtkKSDLMarkupsLineNode&) = delete;
  void operator=(const vtkKSDLMarkupsLineNode&) = delete;
};

#endif
