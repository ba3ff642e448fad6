#ifndef qKSDLThreeDViewControllerWidget_h
#define qKSDLThreeDViewControllerWidget_h

#include "qKSDLViewControllerBar.h"

#include <ctkAxesWidget.h>
#include <ctkVTKObject.h>

#include <QColor>

class qKSDLThreeDView;
class qKSDLThreeDViewControllerWidgetPrivate;
class vtkKSDLViewLogic;
class vtkKSDLViewNode;

/// \brief Controller bar of a 3D view.
///
/// Its popup looks from an axis, links the 3D views of a view group and
/// edits the view node: projection, spin and rock, box and axis labels,
/// orientation marker, ruler, background, depth peeling, frame rate,
/// stereo and ambient shadows. Every node edit is bracketed by the view
/// logic's StartViewNodeInteraction / EndViewNodeInteraction and every
/// camera gesture by StartCameraNodeInteraction / EndCameraNodeInteraction,
/// so that linked views follow.
class QKSDLWIDGETS_EXPORT qKSDLThreeDViewControllerWidget : public qKSDLViewControllerBar
{
  Q_OBJECT
  QVTK_OBJECT
public:
  typedef qKSDLViewControllerBar Superclass;
  explicit qKSDLThreeDViewControllerWidget(QWidget* parent = nullptr);
  ~qKSDLThreeDViewControllerWidget() override;

  /// The logic that brackets the edits; the bar makes one of its own.
  void setViewLogic(vtkKSDLViewLogic* logic);
  vtkKSDLViewLogic* viewLogic() const;

  /// Enables or disables the quad-buffer stereo choice.
  void setQuadBufferStereoSupportEnabled(bool value);

  /// Layout label of the 3D view node.
  void setViewLabel(const QString& newViewLabel);
  QString viewLabel() const;

  void setKSDLViewNode(vtkKSDLAbstractViewNode* viewNode) override;

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene) override;
  void setThreeDView(qKSDLThreeDView* threeDView);
  void setViewLink(bool linked);
  void setOrthographicModeEnabled(bool enabled);
  void lookFromAxis(ctkAxesWidget::Axis axis);
  void pitchView();
  void rollView();
  void yawView();
  void zoomIn();
  void zoomOut();
  void spinView(bool enabled);
  void rockView(bool enabled);
  void setAnimationMode(int newAnimationMode);
  void resetFocalPoint();
  void set3DAxisVisible(bool visible);
  void set3DAxisLabelVisible(bool visible);
  void setUseDepthPeeling(bool use);
  void setFPSVisible(bool visible);
  void setLightBlueBackground();
  void setBlackBackground();
  void setWhiteBackground();
  /// Background gradient from \a color to \a color2; an invalid \a color2
  /// gives a flat background of \a color.
  void setBackgroundColor(const QColor& color, QColor color2 = QColor());
  void setBoxColor(const QColor& color);
  void setStereoType(int newStereoType);
  void setOrientationMarkerType(int type);
  void setOrientationMarkerSize(int size);
  /// A ruler needs orthographic projection: any ruler but none switches it on.
  void setRulerType(int type);
  void setRulerColor(int color);
  void setShadowsVisibility(bool visibility);
  void setAmbientShadowsSizeScale(double value);
  void setAmbientShadowsVolumeOpacityThresholdPercent(double opacityPercent);
  void setAmbientShadowsIntensityScale(double value);
  void setAmbientShadowsIntensityShift(double value);
  /// Sets the shadow sliders to the application's default 3D view settings.
  void resetAmbientShadows();

protected Q_SLOTS:
  void updateWidgetFromKSDLViewLogic();
  void updateWidgetFromKSDLView() override;
  void updateViewFromKSDLCamera();

public:
  Q_INVOKABLE vtkKSDLViewNode* ksdlThreeDViewNode() const;

private:
  Q_DECLARE_PRIVATE_D(bar_d_ptr, qKSDLThreeDViewControllerWidget);
  Q_DISABLE_COPY(qKSDLThreeDViewControllerWidget);
};

#endif
