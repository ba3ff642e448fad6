#ifndef qKSDLThreeDView_h
#define qKSDLThreeDView_h

#include "qKSDLWidgetsExport.h"

#include <ctkVTKRenderView.h>

#include <QCursor>

#include <string>

class qKSDLThreeDViewPrivate;
class vtkCollection;
class vtkKSDLAbstractDisplayableManager;
class vtkKSDLCameraNode;
class vtkKSDLDisplayableManagerGroup;
class vtkKSDLScene;
class vtkKSDLThreeDViewInteractorStyle;
class vtkKSDLViewNode;
class vtkSSAOPass;

/// \brief Render view of a 3D view: its renderer is filled by the 3D
/// displayable managers bound to a view node.
///
/// The view follows the node's animation, depth peeling, frame-rate and
/// ambient-shadow settings, moves the camera through the view's camera
/// node, and shows subject-hierarchy items dropped on it.
class QKSDLWIDGETS_EXPORT qKSDLThreeDView : public ctkVTKRenderView
{
  Q_OBJECT
  Q_PROPERTY(bool shadowsVisibility READ shadowsVisibility WRITE setShadowsVisibility)
  Q_PROPERTY(double ambientShadowsSizeScale READ ambientShadowsSizeScale WRITE setAmbientShadowsSizeScale)
  Q_PROPERTY(double ambientShadowsVolumeOpacityThreshold READ ambientShadowsVolumeOpacityThreshold WRITE
      setAmbientShadowsVolumeOpacityThreshold)
  Q_PROPERTY(
    double ambientShadowsIntensityScale READ ambientShadowsIntensityScale WRITE setAmbientShadowsIntensityScale)
  Q_PROPERTY(
    double ambientShadowsIntensityShift READ ambientShadowsIntensityShift WRITE setAmbientShadowsIntensityShift)
public:
  typedef ctkVTKRenderView Superclass;
  explicit qKSDLThreeDView(QWidget* parent = nullptr);
  ~qKSDLThreeDView() override;

  /// Adds the displayable manager of class \a displayableManager to the view.
  void addDisplayableManager(const QString& displayableManager);
  vtkKSDLDisplayableManagerGroup* displayableManagerGroup() const;

  bool shadowsVisibility() const;
  double ambientShadowsSizeScale() const;
  double ambientShadowsVolumeOpacityThreshold() const;
  double ambientShadowsIntensityScale() const;
  double ambientShadowsIntensityShift() const;

  /// Height in world units of what the camera shows at its focal point (10
  /// without camera): looking from an axis at this height keeps the zoom.
  double cameraViewHeight() const;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene);
  void setKSDLViewNode(vtkKSDLViewNode* newViewNode);
  /// Deprecated: CTK's lookFromAxis.
  void lookFromViewAxis(const ctkAxesWidget::Axis& axis);
  /// Centers the camera on the visible props; box, axis labels and crosshair
  /// do not count.
  void resetFocalPoint() override;

  void setShadowsVisibility(bool visibility);
  /// Logarithmic size of the features that get shadows: 10^scale x 100 mm.
  void setAmbientShadowsSizeScale(double scale);
  /// Volume opacity (0..1) above which volumes cast shadows.
  void setAmbientShadowsVolumeOpacityThreshold(double opacityThreshold);
  void setAmbientShadowsIntensityScale(double intensityScale);
  void setAmbientShadowsIntensityShift(double intensityShift);

public:
  /// Hands the interactor to the interactor observer too.
  void setInteractor(vtkRenderWindowInteractor* interactor) override;

  Q_INVOKABLE vtkKSDLThreeDViewInteractorStyle* interactorObserver() const;
  Q_INVOKABLE void getDisplayableManagers(vtkCollection* displayableManagers);
  Q_INVOKABLE vtkKSDLAbstractDisplayableManager* displayableManagerByClassName(const char* className);
  Q_INVOKABLE vtkKSDLViewNode* ksdlViewNode() const;
  /// Looks from axis 0..5 (-X, +X, -Y, +Y, -Z, +Z) through the camera node.
  Q_INVOKABLE void rotateToViewAxis(unsigned int axisId);
  /// Looks from the axis whose view-node label is \a axisLabel.
  Q_INVOKABLE void rotateToViewAxis(const std::string& axisLabel);
  Q_INVOKABLE void resetCamera(bool resetRotation = true, bool resetTranslation = true, bool resetDistance = true);
  /// The camera node of the view (from its camera displayable manager).
  Q_INVOKABLE vtkKSDLCameraNode* cameraNode();
  Q_INVOKABLE void setViewCursor(const QCursor& cursor);
  Q_INVOKABLE void unsetViewCursor();
  Q_INVOKABLE void setDefaultViewCursor(const QCursor& cursor);
  Q_INVOKABLE vtkSSAOPass* ssaoPass() const;

protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  Q_DECLARE_PRIVATE(qKSDLThreeDView);
  Q_DISABLE_COPY(qKSDLThreeDView);
};

#endif
