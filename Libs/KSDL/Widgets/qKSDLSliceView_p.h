#ifndef qKSDLSliceView_p_h
#define qKSDLSliceView_p_h

#include "qKSDLSliceView.h"

#include <ctkVTKObject.h>
#include <ctkVTKSliceView_p.h>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QObject>

class vtkKSDLCrosshairDisplayableManager;

/// Private part of the slice view: CTK's slice-view private part with the
/// scene side (managers, interactor observer, scene and slice node).
class qKSDLSliceViewPrivate : public ctkVTKSliceViewPrivate
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qKSDLSliceView);

public:
  explicit qKSDLSliceViewPrivate(qKSDLSliceView& object);
  ~qKSDLSliceViewPrivate() override;

  /// CTK's slice-view set-up, then the scene side.
  void init() override;
  void initDisplayableManagers();
  void setKSDLScene(vtkKSDLScene* scene);
  vtkKSDLCrosshairDisplayableManager* crosshairManager() const;

  vtkSmartPointer<vtkKSDLDisplayableManagerGroup> DisplayableManagerGroup;
  vtkSmartPointer<vtkKSDLSliceViewInteractorStyle> InteractorObserver;
  vtkWeakPointer<vtkKSDLScene> KSDLScene;
  vtkWeakPointer<vtkKSDLSliceNode> KSDLSliceNode;

public Q_SLOTS:
  void onSceneStartProcessing();
  void onSceneEndProcessing();
};

#endif
