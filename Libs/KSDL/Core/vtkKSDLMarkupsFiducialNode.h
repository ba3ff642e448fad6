/*
 * Specialises the general markups node only through the names and icons it returns; it adds no
 * data, so points live in the base class.
 */
#ifndef vtkKSDLMarkupsFiducialNode_h
#define vtkKSDLMarkupsFiducialNode_h

#include "vtkKSDLMarkupsNode.h"

/// \brief A list of points, as many as the user places.
class KSDLCORE_EXPORT vtkKSDLMarkupsFiducialNode : public vtkKSDLMarkupsNode
{
public:
  static vtkKSDLMarkupsFiducialNode* New();
  vtkTypeMacro(vtkKSDLMarkupsFiducialNode, vtkKSDLMarkupsNode);

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "MarkupsFiducial"; }
  const char* GetMarkupType() override { return "Fiducial"; }
  // Also ends up in messages: the storage node refuses surplus points with text like "12 points; a
  // Point List takes at most 10."
  std::string GetTypeDisplayName() override { return "Point List"; }
  std::string GetDefaultNodeNamePrefix() override { return "F"; }
  const char* GetIcon() override { return ":/Icons/MarkupsFiducial.png"; }
  const char* GetAddIcon() override { return ":/Icons/MarkupsFiducial.png"; }
  const char* GetPlaceAddIcon() override { return ":/Icons/MarkupsFiducialMouseModePlace.png"; }

protected:
  vtkKSDLMarkupsFiducialNode();
  ~vtkKSDLMarkupsFiducialNode() override;

private:
  // VTK objects are reference counted and shared by pointer, so copying is disabled.
  vtkKSDLMarkupsFiducialNode(const vtkKSDLMarkupsFiducialNode&) = delete;
  void operator=(const vtkKSDLMarkupsFiducialNode&) = delete;
};

#endif
