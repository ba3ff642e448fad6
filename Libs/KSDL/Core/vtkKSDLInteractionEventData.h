#ifndef vtkKSDLInteractionEventData_h
#define vtkKSDLInteractionEventData_h

#include "KSDLCoreExport.h"

#include <vtkObject.h>
#include <vtkWeakPointer.h>

class vtkKSDLAbstractViewNode;

/// \brief What a view knows about a user interaction when it asks for a
/// context menu: the view, the picked component of the displayed object
/// (its type and index, for objects made of several parts) and the picked
/// position in world (RAS) coordinates when one was found.
///
/// It is the call data of a display node's menu event and of the
/// application logic's request to show the view context menu.
class KSDLCORE_EXPORT vtkKSDLInteractionEventData : public vtkObject
{
public:
  static vtkKSDLInteractionEventData* New();
  vtkTypeMacro(vtkKSDLInteractionEventData, vtkObject);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Kind of the picked part of the displayed object (0 when none).
  vtkGetMacro(ComponentType, int);
  vtkSetMacro(ComponentType, int);
  /// Index of the picked part (-1 when none).
  vtkGetMacro(ComponentIndex, int);
  vtkSetMacro(ComponentIndex, int);

  /// The view node of the view that was clicked (null when unknown).
  vtkKSDLAbstractViewNode* GetViewNode() const;
  void SetViewNode(vtkKSDLAbstractViewNode* viewNode);

  /// The picked point in world coordinates; valid only when
  /// IsWorldPositionValid() is true.
  void SetWorldPosition(const double position[3], bool valid = true);
  void GetWorldPosition(double position[3]) const;
  const double* GetWorldPosition() const VTK_SIZEHINT(3) { return this->WorldPosition; }
  bool IsWorldPositionValid() const { return this->WorldPositionValid; }
  void SetWorldPositionInvalid() { this->WorldPositionValid = false; }

  /// Position of the click in display (pixel) coordinates.
  vtkGetVector2Macro(DisplayPosition, int);
  vtkSetVector2Macro(DisplayPosition, int);

protected:
  vtkKSDLInteractionEventData();
  ~vtkKSDLInteractionEventData() override;

  int ComponentType = 0;
  int ComponentIndex = -1;
  vtkWeakPointer<vtkKSDLAbstractViewNode> ViewNode;
  double WorldPosition[3] = { 0.0, 0.0, 0.0 };
  bool WorldPositionValid = false;
  int DisplayPosition[2] = { 0, 0 };

private:
  vtkKSDLInteractionEventData(const vtkKSDLInteractionEventData&) = delete;
  void operator=(const vtkKSDLInteractionEventData&) = delete;
};

#endif
