#ifndef vtkKSDLAbstractTransformsDisplayableManager_h
#define vtkKSDLAbstractTransformsDisplayableManager_h

#include "vtkTarnelTransformsModuleKSDLDisplayableManagerExport.h"

#include <vtkKSDLAbstractDisplayableManager.h>

#include <vtkSmartPointer.h>

#include <utility>
#include <vector>

class vtkKSDLTransformDisplayNode;
class vtkKSDLTransformNode;
class vtkMapper;
class vtkPolyDataMapper2D;
class vtkPolyData;
class vtkProp;

/// \brief What the managers of transforms in views share.
///
/// They follow the scene's transforms: a transform (or a parent of it), a
/// transform display node or the scene that changes brings an update before
/// the next render (TransformModified() decides for an observed transform).
///
/// The managers that draw the transforms' visualisation (in slice views and
/// in 3D views) keep one drawing, a prop and the polygonal data it draws,
/// per transform display node shown in the view: visible, visible in this
/// kind of view (IsShownInViewKind()) and displayable in the view, drawn by
/// DrawDisplayNode() in UpdateFromKSDL(). A manager that draws none has no
/// drawings.
class VTKTARNELTRANSFORMSMODULEKSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLAbstractTransformsDisplayableManager
  : public vtkKSDLAbstractDisplayableManager
{
public:
  vtkTypeMacro(vtkKSDLAbstractTransformsDisplayableManager, vtkKSDLAbstractDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  /// Removes every drawing and draws each transform display node shown in
  /// the view again; the transforms are observed. A manager that draws
  /// otherwise replaces it.
  void UpdateFromKSDL() override;

  /// What the drawing of \a displayNodeID draws (null when that display
  /// node is not shown here).
  vtkPolyData* GetPolyDataByDisplayNodeID(const char* displayNodeID);
  int GetNumberOfActors();

protected:
  vtkKSDLAbstractTransformsDisplayableManager();
  ~vtkKSDLAbstractTransformsDisplayableManager() override;

  /// The prop drawing \a displayNodeID in this view, or null.
  vtkProp* GetPropByDisplayNodeID(const char* displayNodeID);
  /// Whether anything is drawn now (an update waiting for the next render
  /// is not brought about).
  bool HasDrawings() const;

  /// The display nodes of the scene's transforms, each with its transform,
  /// the transforms observed (their changes, their display's and their
  /// parents'). None without a renderer, a scene or a view node.
  std::vector<std::pair<vtkKSDLTransformNode*, vtkKSDLTransformDisplayNode*>> ObserveTransformDisplayNodes();
  /// An observed transform changed (not during this manager's own update).
  virtual void TransformModified() { this->RequestUpdateFromKSDLBeforeRender(); }

  /// Whether the display node is shown in this kind of view (its 2D or 3D
  /// visibility).
  virtual bool IsShownInViewKind(vtkKSDLTransformDisplayNode* display);
  /// Draws one display node: \a prop (not pickable, added to the renderer
  /// here) and what it draws; no prop, no drawing.
  virtual void DrawDisplayNode(vtkKSDLTransformDisplayNode* display, vtkSmartPointer<vtkProp>& prop,
    vtkSmartPointer<vtkPolyData>& drawn);
  /// Called before the display nodes are drawn in UpdateFromKSDL().
  virtual void PrepareDrawing() {}

  /// Colours the mapper's input by the displacement magnitude through the
  /// display node's colour map, grey where there is none (the non-warped
  /// grid).
  static void ColorByMagnitude(vtkMapper* mapper, vtkKSDLTransformDisplayNode* display);
  static void ColorByMagnitude(vtkPolyDataMapper2D* mapper, vtkKSDLTransformDisplayNode* display);

  void Create() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLSceneEndClose() override;
  /// The view node changed: a display node may be shown in other views.
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;

  /// Set during the manager's own update: the events of its changes are not
  /// taken for changes of the scene.
  bool UpdatingFromKSDL = false;

private:
  vtkKSDLAbstractTransformsDisplayableManager(const vtkKSDLAbstractTransformsDisplayableManager&) = delete;
  void operator=(const vtkKSDLAbstractTransformsDisplayableManager&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
