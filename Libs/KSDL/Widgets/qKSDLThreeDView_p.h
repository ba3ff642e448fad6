#ifndef qKSDLThreeDView_p_h
#define qKSDLThreeDView_p_h

#include "qKSDLThreeDView.h"

#include <ctkVTKObject.h>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QObject>

class qKSDLThreeDViewPrivate : public QObject
{
  Q_OBJECT
  QVTK_OBJECT
  Q_DECLARE_PUBLIC(qKSDLThreeDView);

protected:
  qKSDLThreeDView* const q_ptr;

public:
  explicit qKSDLThreeDViewPrivate(qKSDLThreeDView& object);
  ~qKSDLThreeDViewPrivate() override;

  void init();
  void setKSDLScene(vtkKSDLScene* scene);

  vtkSmartPointer<vtkKSDLDisplayableManagerGroup> DisplayableManagerGroup;
  vtkSmartPointer<vtkKSDLThreeDViewInteractorStyle> InteractorObserver;
  vtkWeakPointer<vtkKSDLScene> KSDLScene;
  vtkWeakPointer<vtkKSDLViewNode> KSDLViewNode;

public Q_SLOTS:
  void onSceneStartProcessing();
  void onSceneEndProcessing();
  void updateWidgetFromKSDL();
  void updateCameraNode();
};

#endif
