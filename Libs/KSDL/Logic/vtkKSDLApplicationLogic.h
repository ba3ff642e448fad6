#ifndef vtkKSDLApplicationLogic_h
#define vtkKSDLApplicationLogic_h

#include "KSDLLogicExport.h"
#include "vtkKSDLAbstractLogic.h"

#include <vtkKSDLEventIds.h>

#include <vtkCollection.h>
#include <vtkSmartPointer.h>

#include <map>
#include <string>

class vtkImageData;
class vtkKSDLColorLogic;
class vtkKSDLMessageCollection;
class vtkKSDLInteractionNode;
class vtkKSDLSelectionNode;
class vtkKSDLModelDisplayNode;
class vtkKSDLNode;
class vtkKSDLSliceLogic;
class vtkKSDLSliceNode;
class vtkKSDLViewLogic;
class vtkKSDLViewNode;

/// \brief Base of the application logic: module logics by name and the
/// requests that the GUI answers (render pause and resume, node editing).
///
/// Requests are raised as events of the logic (numbers in vtkKSDLEventIds.h):
/// RequestInvokeEvent carries an InvokeEventRequest record,
/// RequestModifiedEvent, RequestReadDataEvent and RequestWriteDataEvent a
/// ProcessingRequest record, PauseRenderEvent and ResumeRenderEvent none,
/// EditNodeEvent the node.
class KSDLLOGIC_EXPORT vtkKSDLApplicationLogic : public vtkKSDLAbstractLogic
{
public:
  static vtkKSDLApplicationLogic* New();
  vtkTypeMacro(vtkKSDLApplicationLogic, vtkKSDLAbstractLogic);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  enum RequestEvents
  {
    RequestInvokeEvent = vtkKSDL::ApplicationLogicRequestInvokeEvent,
    RequestModifiedEvent = vtkKSDL::ApplicationLogicRequestModifiedEvent,
    RequestReadDataEvent = vtkKSDL::ApplicationLogicRequestReadDataEvent,
    RequestWriteDataEvent = vtkKSDL::ApplicationLogicRequestWriteDataEvent,
    PauseRenderEvent = vtkKSDL::ApplicationLogicPauseRenderEvent,
    ResumeRenderEvent = vtkKSDL::ApplicationLogicResumeRenderEvent,
    EditNodeEvent = vtkKSDL::ApplicationLogicEditNodeEvent
  };

  /// Call data of RequestInvokeEvent: invoke \a EventID with \a CallData on
  /// \a Caller after \a Delay milliseconds, on the GUI thread.
  struct InvokeEventRequest
  {
    unsigned int Delay;
    vtkObject* Caller;
    unsigned long EventID;
    void* CallData;
  };

  /// Call data of the processing requests: answer after \a Delay milliseconds.
  struct ProcessingRequest
  {
    unsigned int Delay;
  };

  /// Registers \a logic under \a moduleName; null removes the entry. The
  /// logic is held weakly (its module owns it).
  void SetModuleLogic(const char* moduleName, vtkKSDLAbstractLogic* logic);
  /// Logic of that module, or null.
  vtkKSDLAbstractLogic* GetModuleLogic(const char* moduleName) const;
  /// Number of registered module logics that are still alive.
  int GetNumberOfModuleLogics() const;

  // ---- Saving the scene ----------------------------------------------------
  /// Keeps a copy of \a screenshot (null drops it) as the screenshot of the
  /// scene, for the views and dialogs that show what the scene looked like
  /// when it was saved.
  void SaveSceneScreenshot(vtkImageData* screenshot);
  /// The screenshot of the last save, or null.
  vtkImageData* GetSceneScreenshot() const;
  /// Saves the scene as a data bundle in \a directory: every storable node
  /// saved with the scene (given its default storage node when it has none)
  /// writes its data into the "Data" sub-folder and the scene file
  /// "<folder name>.ksdl" is written into the folder; from then on the scene
  /// lives there. \a screenshot, when given, becomes the scene's screenshot.
  /// On failure the scene keeps its previous location and the reasons are in
  /// \a userMessages. Returns true on success.
  bool SaveSceneToTarnelDataBundleDirectory(const char* directory, vtkImageData* screenshot = nullptr,
    vtkKSDLMessageCollection* userMessages = nullptr);

  /// Asks the GUI to pause or resume rendering (PauseRenderEvent, ResumeRenderEvent).
  virtual void PauseRender();
  virtual void ResumeRender();
  /// Asks the GUI to open \a node for editing (EditNodeEvent, call data the node).
  virtual void EditNode(vtkKSDLNode* node);

  // ---- Slice and 3D view logics -------------------------------------------
  /// The logics of the slice views (vtkKSDLSliceLogic items; the views own
  /// them). The collection is kept, not copied.
  void SetSliceLogics(vtkCollection* sliceLogics);
  vtkCollection* GetSliceLogics() const { return this->SliceLogics; }
  /// Logic showing \a sliceNode, or null.
  vtkKSDLSliceLogic* GetSliceLogic(vtkKSDLSliceNode* sliceNode) const;
  vtkKSDLSliceLogic* GetSliceLogicByLayoutName(const char* layoutName) const;
  /// Logic whose slice plane model uses \a displayNode (3D views texture it).
  vtkKSDLSliceLogic* GetSliceLogicByModelDisplayNode(vtkKSDLModelDisplayNode* displayNode) const;
  /// The logics of the 3D views (vtkKSDLViewLogic items).
  void SetViewLogics(vtkCollection* viewLogics);
  vtkCollection* GetViewLogics() const { return this->ViewLogics; }
  vtkKSDLViewLogic* GetViewLogic(vtkKSDLViewNode* viewNode) const;

  /// The color logic the views use for their color tables (held by a
  /// counted reference; null until one is set).
  void SetColorLogic(vtkKSDLColorLogic* colorLogic);
  vtkKSDLColorLogic* GetColorLogic() const;

  /// Puts the selection node's active volume (background), secondary volume
  /// (foreground) and label volume into every slice view that accepts
  /// propagation; \a fit then fits to their volumes the views that show
  /// another background now (or, without background, another volume in a
  /// layer). A view whose background stays keeps its place and zoom.
  void PropagateVolumeSelection(int fit = 1);
  void PropagateBackgroundVolumeSelection(int fit = 1);
  void PropagateLabelVolumeSelection(int fit = 1);
  /// Shows the selection node's active table in every table view that
  /// accepts propagation.
  void PropagateTableSelection();
  /// Fits every slice view to its volumes (only views that accept volume
  /// propagation when \a onlyIfPropagateVolumeSelectionAllowed).
  void FitSliceToAll(bool onlyIfPropagateVolumeSelectionAllowed = false);

  /// Operations of the slice intersections in the views, all at once.
  enum IntersectingSlicesOperation
  {
    IntersectingSlicesVisibility = 0,
    IntersectingSlicesInteractive = 1,
    IntersectingSlicesTranslation = 2,
    IntersectingSlicesRotation = 3,
    IntersectingSlicesThickSlabInteractive = 4
  };
  /// Switches an operation on or off for every slice view (visibility also
  /// sets the composite nodes' slice intersection visibility); raises modified.
  void SetIntersectingSlicesEnabled(int operation, bool enabled);
  bool GetIntersectingSlicesEnabled(int operation) const;
  /// How every slice view draws the intersection lines (0 with a gap where
  /// they cross, 1 full lines); raises modified.
  void SetIntersectingSlicesIntersectionMode(int mode);
  int GetIntersectingSlicesIntersectionMode() const { return this->IntersectingSlicesIntersectionMode; }
  /// Width of the intersection lines of every slice view (0 fine, 1 medium,
  /// 2 thick); raises modified.
  void SetIntersectingSlicesLineThicknessMode(int mode);
  int GetIntersectingSlicesLineThicknessMode() const { return this->IntersectingSlicesLineThicknessMode; }

  /// The scene's singleton interaction node (the current mouse mode of the
  /// views) and selection node (active volumes, the class of nodes to
  /// place); null without a scene. Setting the scene gives it both when it
  /// has none.
  vtkKSDLInteractionNode* GetInteractionNode() const;
  vtkKSDLSelectionNode* GetSelectionNode() const;

protected:
  vtkKSDLApplicationLogic();
  ~vtkKSDLApplicationLogic() override;

  std::map<std::string, vtkWeakPointer<vtkKSDLAbstractLogic>> ModuleLogics;
  vtkSmartPointer<vtkCollection> SliceLogics;
  vtkSmartPointer<vtkCollection> ViewLogics;
  vtkSmartPointer<vtkKSDLColorLogic> ColorLogic;
  vtkSmartPointer<vtkImageData> SceneScreenshot;
  bool IntersectingSlices[5] = { false, false, true, true, false };
  int IntersectingSlicesIntersectionMode = 1;
  int IntersectingSlicesLineThicknessMode = 0;

  void SetKSDLSceneInternal(vtkKSDLScene* newScene) override;

  void PropagateVolumeSelection(int layers, int fit);

private:
  vtkKSDLApplicationLogic(const vtkKSDLApplicationLogic&) = delete;
  void operator=(const vtkKSDLApplicationLogic&) = delete;
};

#endif
