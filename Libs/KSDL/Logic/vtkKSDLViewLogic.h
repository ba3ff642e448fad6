#ifndef vtkKSDLViewLogic_h
#define vtkKSDLViewLogic_h

#include "KSDLLogicExport.h"
#include "vtkKSDLAbstractLogic.h"

#include <vtkKSDLCameraNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <string>

class vtkCallbackCommand;

/// \brief The logic of one 3D view: binds the view node and camera node of a
/// layout name (making them when missing) and brackets controller edits.
///
/// Between Start...Interaction(flags) and End...Interaction() the node is
/// marked interacting; with linked control the flagged view properties (and
/// the camera, for camera edits) go to the other 3D views of the view group.
/// The logic raises its modified event when one of its nodes changed.
class KSDLLOGIC_EXPORT vtkKSDLViewLogic : public vtkKSDLAbstractLogic
{
public:
  static vtkKSDLViewLogic* New();
  vtkTypeMacro(vtkKSDLViewLogic, vtkKSDLAbstractLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Layout name of the view ("1", "2", ...): finds (or makes) its nodes.
  void SetName(const char* name);
  const char* GetName() const { return this->Name.c_str(); }

  vtkKSDLViewNode* GetViewNode() const { return this->ViewNode; }
  vtkKSDLCameraNode* GetCameraNode() const { return this->CameraNode; }

  /// Makes (or finds) the view node and camera node of \a layoutName.
  vtkKSDLViewNode* AddViewNode(const char* layoutName);
  /// The camera node of the view named \a layoutName in \a scene, or null.
  static vtkKSDLCameraNode* GetCameraNode(vtkKSDLScene* scene, const char* layoutName);
  /// The 3D view node named \a layoutName in \a scene, or null.
  static vtkKSDLViewNode* GetViewNode(vtkKSDLScene* scene, const char* layoutName);

  /// The displayable-manager group that draws this logic's view, as the view
  /// factory hands it over (a vtkKSDLDisplayableManagerGroup); not held: it is
  /// forgotten when the view deletes it.
  void SetDisplayableManagerGroup(vtkObject* group) { this->DisplayableManagerGroup = group; }
  vtkObject* GetDisplayableManagerGroup() const { return this->DisplayableManagerGroup; }

  void StartViewNodeInteraction(unsigned int parameters);
  void EndViewNodeInteraction();
  void StartCameraNodeInteraction(unsigned int parameters);
  void EndCameraNodeInteraction();

protected:
  vtkKSDLViewLogic();
  ~vtkKSDLViewLogic() override;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLSceneEndImport() override;
  void OnKSDLSceneEndClose() override;

  void SetViewNode(vtkKSDLViewNode* node);
  void SetCameraNode(vtkKSDLCameraNode* node);
  void FindOrMakeNodes();
  void PropagateViewNodeEdits();
  void PropagateCameraNodeEdits();
  static void NodeCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  std::string Name;
  vtkWeakPointer<vtkKSDLViewNode> ViewNode;
  vtkWeakPointer<vtkObject> DisplayableManagerGroup;
  vtkWeakPointer<vtkKSDLCameraNode> CameraNode;
  vtkSmartPointer<vtkCallbackCommand> NodeCommand;
  bool Propagating = false;

private:
  vtkKSDLViewLogic(const vtkKSDLViewLogic&) = delete;
  void operator=(const vtkKSDLViewLogic&) = delete;
};

#endif
