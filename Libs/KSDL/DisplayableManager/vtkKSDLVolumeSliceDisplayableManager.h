#ifndef vtkKSDLVolumeSliceDisplayableManager_h
#define vtkKSDLVolumeSliceDisplayableManager_h

#include "vtkKSDLAbstractSliceViewDisplayableManager.h"

class vtkImageActor;

/// Shows the slice logic's composited RGBA image (background, foreground
/// and label layers resliced on the slice plane) on an image actor in the
/// slice view, and keeps the view's camera mapping one XY unit to one pixel
/// (parallel projection centred on the view), so that XY pixel (i, j) of
/// the slice image is display pixel (i, j).
class KSDLDISPLAYABLEMANAGER_EXPORT vtkKSDLVolumeSliceDisplayableManager
  : public vtkKSDLAbstractSliceViewDisplayableManager
{
public:
  static vtkKSDLVolumeSliceDisplayableManager* New();
  vtkTypeMacro(vtkKSDLVolumeSliceDisplayableManager, vtkKSDLAbstractSliceViewDisplayableManager);
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkImageActor* GetImageActor() const;
  void UpdateFromKSDL() override;

  /// Point the renderer's camera so that one XY unit is one display pixel.
  static void SetupPixelCamera(vtkRenderer* renderer);

protected:
  vtkKSDLVolumeSliceDisplayableManager();
  ~vtkKSDLVolumeSliceDisplayableManager() override;

  void Create() override;
  void OnViewLogicChanged() override;
  void OnKSDLDisplayableNodeModifiedEvent(vtkObject* caller) override;

private:
  vtkKSDLVolumeSliceDisplayableManager(const vtkKSDLVolumeSliceDisplayableManager&) = delete;
  void operator=(const vtkKSDLVolumeSliceDisplayableManager&) = delete;

  static void RendererCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);
  static void LogicCallback(vtkObject* caller, unsigned long event, void* clientData, void* callData);

  class vtkInternal;
  vtkInternal* Internal;
};

#endif
