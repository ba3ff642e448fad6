#ifndef vtkKSDLInteractionNode_h
#define vtkKSDLInteractionNode_h

#include "vtkKSDLNode.h"

/// \brief The mouse mode of the views (place, view transform, window/level...)
/// and requests to edit a node.
///
/// Singleton with tag "Singleton": ID "vtkKSDLInteractionNodeSingleton".
class KSDLCORE_EXPORT vtkKSDLInteractionNode : public vtkKSDLNode
{
public:
  static vtkKSDLInteractionNode* New();
  vtkTypeMacro(vtkKSDLInteractionNode, vtkKSDLNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "Interaction"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLInteractionNode);

  enum InteractionModes
  {
    Place = 1,
    ViewTransform = 2,
    Select = 4,
    AdjustWindowLevel = 5,
    User = 8
  };
  enum
  {
    InteractionModeChangedEvent = vtkKSDL::InteractionModeChangedEvent,
    InteractionModePersistenceChangedEvent = vtkKSDL::InteractionModePersistenceChangedEvent,
    EndPlacementEvent = vtkKSDL::InteractionEndPlacementEvent,
    EditNodeEvent = vtkKSDL::InteractionEditNodeEvent
  };

  vtkGetMacro(CurrentInteractionMode, int);
  /// Raises InteractionModeChangedEvent (and modified) when the mode changes.
  void SetCurrentInteractionMode(int mode);
  vtkGetMacro(LastInteractionMode, int);
  vtkGetMacro(PlaceModePersistence, int);
  /// Raises InteractionModePersistenceChangedEvent when it changes.
  void SetPlaceModePersistence(int persistence);
  void SwitchToSinglePlaceMode();
  void SwitchToViewTransformMode();
  /// Ends a placement (raises EndPlacementEvent); back to view transform
  /// unless placing is persistent.
  void EndPlacement();
  static const char* GetInteractionModeAsString(int mode);
  static int GetInteractionModeByString(const char* name);

  /// Asks the application to show \a node in its editor (EditNodeEvent, call data the node).
  void EditNode(vtkKSDLNode* node);

protected:
  vtkKSDLInteractionNode();
  ~vtkKSDLInteractionNode() override;

  int CurrentInteractionMode = ViewTransform;
  int LastInteractionMode = ViewTransform;
  int PlaceModePersistence = 0;

private:
  vtkKSDLInteractionNode(const vtkKSDLInteractionNode&) = delete;
  void operator=(const vtkKSDLInteractionNode&) = delete;
};

#endif
