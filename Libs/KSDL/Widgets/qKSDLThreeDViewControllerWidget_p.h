#ifndef qKSDLThreeDViewControllerWidget_p_h
#define qKSDLThreeDViewControllerWidget_p_h

#include "qKSDLThreeDViewControllerWidget.h"
#include "qKSDLViewControllerBar_p.h"
#include "ui_qKSDLThreeDViewControllerWidget.h"

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QPointer>

class QActionGroup;
class QMenu;
class ctkButtonGroup;
class ctkSignalMapper;
class ctkSliderWidget;
class vtkKSDLCameraNode;

class QKSDLWIDGETS_EXPORT qKSDLThreeDViewControllerWidgetPrivate : public qKSDLViewControllerBarPrivate,
                                                                   public Ui_qKSDLThreeDViewControllerWidget
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qKSDLThreeDViewControllerWidget);

public:
  typedef qKSDLViewControllerBarPrivate Superclass;
  explicit qKSDLThreeDViewControllerWidgetPrivate(qKSDLThreeDViewControllerWidget& object);
  ~qKSDLThreeDViewControllerWidgetPrivate() override;

  void init() override;
  void setupPopupUi() override;
  void buildPopupUi() override;
  void setupShadowsMenu();

  /// Runs \a edit on the 3D view node inside one view-node interaction of
  /// the view logic (\a flag names the edited setting). Nothing without a
  /// 3D view node or a view logic.
  template <typename Edit>
  void editViewNode(unsigned int flag, Edit edit);
  /// Runs \a gesture inside one camera-node interaction of the view logic.
  template <typename Gesture>
  void moveCamera(unsigned int flag, Gesture gesture);

  /// Moves the observation of the camera's interaction event to \a camera.
  void observeCameraNode(vtkKSDLCameraNode* camera);
  /// Checks the action that \a mapper maps to \a value (signals blocked).
  static void checkMappedAction(ctkSignalMapper* mapper, QActionGroup* group, int value);
  /// Sets a slider without writing back into the node.
  static void setSliderValue(ctkSliderWidget* slider, double value);

  vtkWeakPointer<vtkKSDLCameraNode> CameraNode;
  QPointer<qKSDLThreeDView> ThreeDView;
  vtkSmartPointer<vtkKSDLViewLogic> ViewLogic;

  QMenu* VisibilityMenu = nullptr;
  QMenu* OrientationMarkerMenu = nullptr;
  QMenu* RulerMenu = nullptr;
  QMenu* MoreMenu = nullptr;
  QMenu* StereoTypesMenu = nullptr;
  QMenu* ShadowsMenu = nullptr;
  ctkSliderWidget* AmbientShadowsSizeScaleSlider = nullptr;
  ctkSliderWidget* AmbientShadowsVolumeOpacityThresholdPercentSlider = nullptr;
  ctkSliderWidget* AmbientShadowsIntensityScaleSlider = nullptr;
  ctkSliderWidget* AmbientShadowsIntensityShiftSlider = nullptr;

  ctkSignalMapper* StereoTypesMapper = nullptr;
  ctkSignalMapper* OrientationMarkerTypesMapper = nullptr;
  ctkSignalMapper* OrientationMarkerSizesMapper = nullptr;
  ctkSignalMapper* RulerTypesMapper = nullptr;
  ctkSignalMapper* RulerColorMapper = nullptr;
  QActionGroup* StereoTypesGroup = nullptr;
  QActionGroup* OrientationMarkerTypesGroup = nullptr;
  QActionGroup* OrientationMarkerSizesGroup = nullptr;
  QActionGroup* RulerTypesGroup = nullptr;
  QActionGroup* RulerColorGroup = nullptr;
  QActionGroup* BackgroundGroup = nullptr;
  ctkButtonGroup* AnimationButtonGroup = nullptr;

  QToolButton* CenterButtonHeader = nullptr;
  QAction* actionCenter = nullptr;
  /// Whether the view's window can show quad-buffer stereo (the popup's
  /// stereo menu offers it then).
  bool QuadBufferStereoSupported = false;
  /// True while setKSDLScene hands the scene to the view logic.
  bool SettingScene = false;
};

#endif
