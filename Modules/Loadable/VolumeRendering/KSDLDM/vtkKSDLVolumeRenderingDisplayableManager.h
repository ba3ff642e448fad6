#ifndef vtkKSDLVolumeRenderingDisplayableManager_h
#define vtkKSDLVolumeRenderingDisplayableManager_h

#include "vtkTarnelVolumeRenderingModuleKSDLDisplayableManagerExport.h"

#include <vtkKSDLAbstractThreeDViewDisplayableManager.h>

class vtkKSDLVolumeRenderingDisplayNode;
class vtkPlaneCollection;
class vtkVolume;
class vtkVolumeMapper;

/// \brief Draws the volume renderings of the scene in a 3D view.
///
/// Each visible volume rendering display node shown in the view gets a
/// volume prop whose mapper matches the node's class: the fixed-point ray
/// cast mapper for CPU ray casting, the GPU ray cast mapper for GPU ray
/// casting, and one multi-volume (GPU) for all multi-volume display nodes
/// of the view. The prop uses the volume property of the node's volume
/// property node as it is (edits show at the next render), the volume's
/// voxel-to-world matrix, the ROI as six clipping planes while cropping is
/// enabled, and the clip node while clipping is on (as clipping planes when
/// the display node says fast clipping is available, otherwise on a copy of
/// the voxels where clipped voxels take the blank value, with a soft edge).
///
/// The view node gives the rendering techniques: the ray cast technique
/// (composite, maximum or minimum intensity), the quality (adaptive sample
/// distances that keep the expected frame rate, normal: half the smallest
/// voxel spacing, maximum: a tenth of it), GPU memory, surface smoothing
/// (jittered rays) and the release of graphics memory of hidden volumes.
class VTKTARNELVOLUMERENDERINGMODULEKSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLVolumeRenderingDisplayableManager
  : public vtkKSDLAbstractThreeDViewDisplayableManager
{
public:
  static vtkKSDLVolumeRenderingDisplayableManager* New();
  vtkTypeMacro(vtkKSDLVolumeRenderingDisplayableManager, vtkKSDLAbstractThreeDViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  void UpdateFromKSDL() override;

  /// The prop drawing \a displayNode in this view (for the multi-volume
  /// method, the node's volume inside the view's multi-volume); null when
  /// the node is not drawn here.
  vtkVolume* GetVolumeActor(vtkKSDLVolumeRenderingDisplayNode* displayNode) const;
  /// The mapper rendering \a displayNode here.
  vtkVolumeMapper* GetVolumeMapper(vtkKSDLVolumeRenderingDisplayNode* displayNode) const;
  /// Number of display nodes drawn in this view, visible or not.
  int GetNumberOfDisplayedVolumes() const;
  /// The sample distance (millimetres) the view's quality gives for
  /// \a displayNode: half the smallest voxel size, a tenth at maximum
  /// quality. The mappers get it in the units of their input's grid.
  double GetSampleDistance(vtkKSDLVolumeRenderingDisplayNode* displayNode) const;

  /// Whether this manager draws the display nodes of \a className.
  static bool IsMethodSupported(const char* className);

protected:
  vtkKSDLVolumeRenderingDisplayableManager();
  ~vtkKSDLVolumeRenderingDisplayableManager() override;

  void Create() override;
  void OnKSDLSceneNodeAdded(vtkKSDLNode* node) override;
  void OnKSDLSceneNodeRemoved(vtkKSDLNode* node) override;
  void OnKSDLSceneStartClose() override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;
  void ProcessKSDLNodesEvents(vtkObject* caller, unsigned long event, void* callData) override;

private:
  vtkKSDLVolumeRenderingDisplayableManager(const vtkKSDLVolumeRenderingDisplayableManager&) = delete;
  void operator=(const vtkKSDLVolumeRenderingDisplayableManager&) = delete;

  class vtkInternal;
  vtkInternal* Internal;
};

/// Makes sure the library is loaded and its manager registered by name.
VTKTARNELVOLUMERENDERINGMODULEKSDLDISPLAYABLEMANAGER_EXPORT void
vtkTarnelVolumeRenderingModuleKSDLDisplayableManager_AutoInit_Construct();

#endif
