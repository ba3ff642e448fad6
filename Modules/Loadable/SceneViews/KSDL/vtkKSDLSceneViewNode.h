#ifndef vtkKSDLSceneViewNode_h
#define vtkKSDLSceneViewNode_h

#include "vtkTarnelSceneViewsModuleKSDLExport.h"

#include <vtkKSDLStorableNode.h>

#include <vtkSmartPointer.h>

#include <string>

class vtkImageData;
class vtkKSDLSequenceBrowserNode;

/// \brief A scene view: a named snapshot of chosen nodes of the scene, with
/// its description and a screenshot of the views when it was captured.
///
/// The node is the scene view as users see it (name, description, the kind
/// of view the screenshot shows and the screenshot itself); the captured
/// states of the nodes it restores are kept by a hidden sequence browser
/// node, referenced under the role "sceneViewBrowser". The screenshot is the
/// node's data: saved beside the scene as a PNG image by the
/// vtkKSDLSceneViewStorageNode.
class VTKTARNELSCENEVIEWSMODULEKSDL_EXPORT vtkKSDLSceneViewNode : public vtkKSDLStorableNode
{
public:
  static vtkKSDLSceneViewNode* New();
  vtkTypeMacro(vtkKSDLSceneViewNode, vtkKSDLStorableNode);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  VTK_NEWINSTANCE vtkKSDLNode* CreateNodeInstance() override;
  const char* GetNodeTagName() override { return "SceneView"; }
  void ReadXMLAttributes(const char** atts) override;
  void WriteXML(ostream& of, int indent) override;
  vtkKSDLCopyContentMacro(vtkKSDLSceneViewNode);

  /// What the screenshot shows.
  enum ScreenShotTypes
  {
    ThreeD = 0,
    Red = 1,
    Yellow = 2,
    Green = 3,
    FullLayout = 4
  };

  void SetSceneViewDescription(const std::string& description);
  std::string GetSceneViewDescription() const { return this->SceneViewDescription; }

  /// One of ScreenShotTypes; other values are ignored.
  void SetScreenShotType(int type);
  vtkGetMacro(ScreenShotType, int);

  /// The screenshot (null when none). Setting keeps a copy of \a image.
  void SetScreenShot(vtkImageData* image);
  vtkImageData* GetScreenShot();

  /// Position of the scene view in the list of scene views.
  vtkGetMacro(SceneViewOrder, int);
  vtkSetMacro(SceneViewOrder, int);

  static const char* GetSceneViewBrowserReferenceRole() { return "sceneViewBrowser"; }
  /// The browser node keeping the captured states (null when none).
  vtkKSDLSequenceBrowserNode* GetSceneViewBrowserNode();
  void SetAndObserveSceneViewBrowserNodeID(const char* browserNodeID);

  std::string GetDefaultStorageNodeClassName(const char* fileName = nullptr) override;

protected:
  vtkKSDLSceneViewNode();
  ~vtkKSDLSceneViewNode() override;

  std::string SceneViewDescription;
  int ScreenShotType = FullLayout;
  int SceneViewOrder = 0;
  vtkSmartPointer<vtkImageData> ScreenShot;

private:
  vtkKSDLSceneViewNode(const vtkKSDLSceneViewNode&) = delete;
  void operator=(const vtkKSDLSceneViewNode&) = delete;
};

#endif
