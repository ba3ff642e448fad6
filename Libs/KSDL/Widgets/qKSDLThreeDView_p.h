#ifndef qKSDLThreeDView_p_h
#define qKSDLThreeDView_p_h

#include "qKSDLThreeDView.h"

#include <ctkVTKObject.h>
#include <ctkVTKRenderView_p.h>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

class vtkRenderStepsPass;

class vtkCallbackCommand;
class vtkRenderWindowInteractor;

class qKSDLThreeDViewPrivate : public ctkVTKRenderViewPrivate
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qKSDLThreeDView);

public:
  typedef ctkVTKRenderViewPrivate Superclass;
  explicit qKSDLThreeDViewPrivate(qKSDLThreeDView& object);
  ~qKSDLThreeDViewPrivate() override;

  void init() override;
  void initDisplayableManagers();
  void setKSDLScene(vtkKSDLScene* scene);

  vtkSmartPointer<vtkKSDLDisplayableManagerGroup> DisplayableManagerGroup;
  vtkSmartPointer<vtkKSDLThreeDViewInteractorStyle> InteractorObserver;
  /// Tells the camera node of wheel, key and interaction events of the
  /// view's interactor; observed on that interactor only.
  vtkSmartPointer<vtkCallbackCommand> InteractionCallback;
  void observeInteractor(vtkRenderWindowInteractor* interactor);
  // Not owned; weak so that a deleted scene or node reads as none.
  vtkWeakPointer<vtkKSDLScene> KSDLScene;
  vtkWeakPointer<vtkKSDLViewNode> KSDLViewNode;
  vtkSmartPointer<vtkSSAOPass> ShadowsRenderPass;
  vtkSmartPointer<vtkRenderStepsPass> BasicRenderPass;
  // Shadow settings this version of VTK's ambient occlusion pass has no
  // parameter for: kept for the view's properties.
  double AmbientShadowsVolumeOpacityThreshold = 0.0;
  double AmbientShadowsIntensityScale = 1.0;
  double AmbientShadowsIntensityShift = 0.0;

public Q_SLOTS:
  void onSceneStartProcessing();
  void onSceneEndProcessing();
  void updateWidgetFromKSDL();
};

#endif
