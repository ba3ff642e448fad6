#ifndef ctkVTKAbstractView_p_h
#define ctkVTKAbstractView_p_h

#include "ctkVTKAbstractView.h"
#include "CTKVisualizationVTKWidgetsExport.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

class QTimer;
class vtkAxesActor;
class vtkGenericOpenGLRenderWindow;
class vtkTextActor;

/// Private part of the abstract view; views derive their own private parts
/// from it and extend init().
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKAbstractViewPrivate : public QObject
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(ctkVTKAbstractView);

protected:
  ctkVTKAbstractView* const q_ptr;

public:
  ctkVTKAbstractViewPrivate(ctkVTKAbstractView& object);
  ~ctkVTKAbstractViewPrivate() override;

  /// Builds the VTK widget, render window, annotation and timers. Derived
  /// private parts call it first from their own init().
  virtual void init();

  /// The renderers of the main layer (0) of the render window.
  QList<vtkRenderer*> mainRenderers() const;
  /// The first renderer of the main layer, or null.
  vtkRenderer* firstRenderer() const;

  /// Applies the background, depth peeling and frame-rate settings to the
  /// main renderers (after renderers are added or replaced).
  void updateRenderers();
  void updateBackground();
  void updateDepthPeeling();
  void updateFPSActor();
  void updateOrientationWidget();
  /// The orientation axes' widget, made on first use.
  vtkOrientationMarkerWidget* orientationWidget();
  /// The corner annotation, made on first use in the first main renderer.
  vtkCornerAnnotation* cornerAnnotation();

  bool canRender() const;
  bool hiddenInShownWindow() const;
  void onRenderEnd();

public Q_SLOTS:
  void onRequestTimeout();

public:
  ctkVTKOpenGLNativeWidget* VTKWidget = nullptr;
  vtkSmartPointer<vtkGenericOpenGLRenderWindow> RenderWindow;
  QTimer* RequestTimer = nullptr;
  QElapsedTimer LastRenderTime;
  bool RenderRequestedWhileBlocked = false;
  bool RenderEnabled = true;
  int PauseRenderCount = 0;
  double MaximumUpdateRate = 60.0;

  /// Made by cornerAnnotation() (null until then).
  vtkSmartPointer<vtkCornerAnnotation> CornerAnnotation;
  vtkSmartPointer<vtkOrientationMarkerWidget> OrientationWidget;
  vtkSmartPointer<vtkAxesActor> OrientationAxes;
  bool OrientationWidgetVisible = false;

  /// Made when the frame rate is first shown (null until then).
  vtkSmartPointer<vtkTextActor> FPSActor;
  vtkWeakPointer<vtkRenderer> FPSRenderer;
  bool FPSVisible = false;
  unsigned long RenderEndObserver = 0;

  QColor BackgroundColor = QColor(0, 0, 0);
  QColor BackgroundColor2 = QColor(0, 0, 0);
  bool GradientBackground = false;
  bool UseDepthPeeling = false;

  static int MultiSamples;
};

#endif
