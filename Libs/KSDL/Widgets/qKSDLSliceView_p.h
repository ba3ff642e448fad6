#ifndef qKSDLSliceView_p_h
#define qKSDLSliceView_p_h

#include "qKSDLSliceView.h"

#include <ctkVTKObject.h>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QObject>

class vtkKSDLCrosshairDisplayableManager;

class qKSDLSliceViewPrivate : public QObject
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qKSDLSliceView);

protected:
  qKSDLSliceView* const q_ptr;

public:
  explicit qKSDLSliceViewPrivate(qKSDLSliceView& object);
  ~qKSDLSliceViewPrivate() override;

  void init();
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
