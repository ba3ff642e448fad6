#ifndef vtkTarnelSceneViewsModuleLogic_h
#define vtkTarnelSceneViewsModuleLogic_h

#include "vtkTarnelSceneViewsModuleLogicExport.h"

#include <vtkTarnelModuleLogic.h>

#include <string>
#include <vector>

class vtkCollection;
class vtkImageData;
class vtkKSDLNode;
class vtkKSDLSceneViewNode;
class vtkKSDLSequenceBrowserNode;
class vtkKSDLSequenceNode;

/// \brief Logic of the Scene Views module: named snapshots of chosen nodes
/// of the scene (display settings, view layout, any other node), each with a
/// screenshot, captured, updated, restored and removed.
///
/// Each scene view is a vtkKSDLSceneViewNode (name, description, screenshot,
/// place in the list) and the hidden sequence browser node it references
/// (marked by the attribute "SceneViews.SceneView"): every captured node is
/// the proxy of one of the browser's one-item sequences, which holds the
/// node's captured state. Restoring copies each captured state back into its
/// node. Scene views are saved with the scene: the screenshots as PNG images,
/// the captured states as sequences.
///
/// SceneViewsModifiedEvent is raised whenever scene views are added,
/// removed or changed.
class VTKTARNELSCENEVIEWSMODULELOGIC_EXPORT vtkTarnelSceneViewsModuleLogic : public vtkTarnelModuleLogic
{
public:
  static vtkTarnelSceneViewsModuleLogic* New();
  vtkTypeMacro(vtkTarnelSceneViewsModuleLogic, vtkTarnelModuleLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum
  {
    SceneViewsModifiedEvent = 22001
  };

  /// Captures \a nodes (a collection of nodes of the scene; the default
  /// display and view nodes when null) as a new scene view. Returns its
  /// scene view node, null on failure.
  vtkKSDLSceneViewNode* CreateSceneView(vtkCollection* nodes, const std::string& name,
    const std::string& description = std::string(), int screenshotType = 4, vtkImageData* screenshot = nullptr);
  /// Captures the default nodes (display and view nodes).
  vtkKSDLSceneViewNode* CreateSceneView(const std::string& name, const std::string& description = std::string(),
    int screenshotType = 4, vtkImageData* screenshot = nullptr);

  int GetNumberOfSceneViews();
  vtkKSDLSceneViewNode* GetNthSceneViewNode(int index);
  /// The browser node keeping the captured states of scene view \a index.
  vtkKSDLSequenceBrowserNode* GetNthSceneViewSequenceBrowserNode(int index);
  /// Place of a scene view in the list, given its scene view node or its
  /// browser node; -1 for another node.
  int GetSceneViewIndex(vtkKSDLNode* node);
  std::string GetNthSceneViewName(int index);
  std::string GetNthSceneViewDescription(int index);
  /// Capture type of the screenshot (3D view 0, red 1, yellow 2, green 3,
  /// full layout 4); -1 for an index out of range.
  int GetNthSceneViewScreenshotType(int index);
  /// The screenshot (null when none or out of range).
  vtkImageData* GetNthSceneViewScreenshot(int index);
  /// The nodes the scene view restores.
  void GetNthSceneViewNodes(int index, vtkCollection* nodes);

  /// Captures \a nodes again into scene view \a index: the given nodes are
  /// captured (added when new); with \a updateExistingNodes the nodes it
  /// holds already are captured anew as well. False for a bad index.
  bool UpdateNthSceneView(int index, vtkCollection* nodes, bool updateExistingNodes = true);
  /// Changes name, description, capture type and screenshot (null keeps it).
  bool ModifyNthSceneView(int index, const std::string& name, const std::string& description, int screenshotType,
    vtkImageData* screenshot);
  /// Copies every captured state back into its node. False for a bad index
  /// or when a captured node is no longer in the scene (the others are
  /// restored).
  bool RestoreSceneView(int index);
  /// Restores the scene view whose scene view node or browser node has the
  /// identifier \a nodeID.
  bool RestoreSceneView(const std::string& nodeID);
  /// Removes the scene view and its sequences from the scene.
  bool RemoveSceneView(int index);
  /// Moves a scene view one place up or down in the list; false at the ends.
  bool MoveSceneViewUp(int index);
  bool MoveSceneViewDown(int index);
  /// The same for the scene view whose scene view node or browser node has
  /// the identifier \a nodeID; returns the identifier of its scene view node,
  /// empty when nothing moved (unknown identifier, already at that end).
  std::string MoveSceneViewUp(const std::string& nodeID);
  std::string MoveSceneViewDown(const std::string& nodeID);

  /// Gives each scene view saved in the earlier form (a marked browser node
  /// alone, with its screenshot in an extra sequence) a scene view node, so
  /// that it is listed, restored and saved like the others. Runs by itself
  /// after each scene import and when a scene is set. Returns how many were
  /// converted.
  int ConvertEarlierSceneViews();

  /// Whether \a node is a scene view node or the browser node of a scene view.
  static bool IsSceneViewNode(vtkKSDLNode* node);

  /// The nodes a new scene view captures by default: display nodes (every
  /// node of one of GetDisplayNodeClasses()) and view nodes, of those that
  /// are saved with the scene, the views only when they are in the layout
  /// (with their compositing and camera nodes).
  void GetDisplayNodes(vtkCollection* nodes);
  void GetViewNodes(vtkCollection* nodes);
  static std::vector<std::string> GetDisplayNodeClasses();
  static std::vector<std::string> GetViewNodeClasses();

protected:
  vtkTarnelSceneViewsModuleLogic();
  ~vtkTarnelSceneViewsModuleLogic() override;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLSceneEndImport() override;
  void OnKSDLSceneEndClose() override;

  void GetSceneViews(std::vector<vtkKSDLSceneViewNode*>& sceneViews);
  void GetNodesOfClasses(const std::vector<std::string>& classes, vtkCollection* nodes);
  bool CaptureNode(vtkKSDLSequenceBrowserNode* browser, vtkKSDLNode* node);
  void NotifyModified();

private:
  vtkTarnelSceneViewsModuleLogic(const vtkTarnelSceneViewsModuleLogic&) = delete;
  void operator=(const vtkTarnelSceneViewsModuleLogic&) = delete;
};

#endif
