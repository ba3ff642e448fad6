#ifndef ctkVTKAbstractView_h
#define ctkVTKAbstractView_h

#include "CTKVisualizationVTKWidgetsExport.h"

#include <QColor>
#include <QScopedPointer>
#include <QWidget>

class ctkVTKAbstractViewPrivate;
class ctkVTKOpenGLNativeWidget;
class vtkCornerAnnotation;
class vtkInteractorObserver;
class vtkOrientationMarkerWidget;
class vtkRenderWindow;
class vtkRenderWindowInteractor;
class vtkRenderer;

/// Base of the VTK views: a widget holding VTK's Qt OpenGL widget, its render
/// window and interactor, with render scheduling (requests are collapsed and
/// limited to a maximum frame rate), counted pausing, a corner annotation, an
/// orientation marker, frames-per-second display, background colors and depth
/// peeling. Subclasses add the renderers.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKAbstractView : public QWidget
{
  Q_OBJECT
  Q_PROPERTY(QString cornerAnnotationText READ cornerAnnotationText WRITE setCornerAnnotationText)
  Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
  Q_PROPERTY(QColor backgroundColor2 READ backgroundColor2 WRITE setBackgroundColor2)
  Q_PROPERTY(bool gradientBackground READ gradientBackground WRITE setGradientBackground)
  Q_PROPERTY(bool renderEnabled READ renderEnabled WRITE setRenderEnabled)
  Q_PROPERTY(double maximumUpdateRate READ maximumUpdateRate WRITE setMaximumUpdateRate)
  Q_PROPERTY(bool FPSVisible READ isFPSVisible WRITE setFPSVisible)
  Q_PROPERTY(bool useDepthPeeling READ useDepthPeeling WRITE setUseDepthPeeling)
  Q_PROPERTY(bool orientationWidgetVisible READ orientationWidgetVisible WRITE setOrientationWidgetVisible)

public:
  typedef QWidget Superclass;
  explicit ctkVTKAbstractView(QWidget* parent = nullptr);
  ~ctkVTKAbstractView() override;

  /// The VTK Qt OpenGL widget that draws the render window.
  Q_INVOKABLE ctkVTKOpenGLNativeWidget* VTKWidget() const;
  Q_INVOKABLE vtkRenderWindow* renderWindow() const;
  Q_INVOKABLE vtkRenderWindowInteractor* interactor() const;
  /// The style installed on the interactor (null without interactor).
  Q_INVOKABLE vtkInteractorObserver* interactorStyle() const;

  /// The view's corner annotation (made when first asked for or given a
  /// text, in the first renderer of the main layer).
  vtkCornerAnnotation* cornerAnnotation() const;
  QString cornerAnnotationText() const;

  vtkOrientationMarkerWidget* orientationWidget() const;
  bool orientationWidgetVisible() const;

  QColor backgroundColor() const;
  QColor backgroundColor2() const;
  bool gradientBackground() const;

  /// While false, render requests are remembered but nothing renders; a
  /// request made meanwhile is served when rendering is enabled again.
  bool renderEnabled() const;

  /// Pauses rendering; pauses are counted: a view paused n times renders
  /// again after n resumes, the last of which draws at once what was asked
  /// for during the pause. Both return the pause count after the call.
  Q_INVOKABLE int pauseRender();
  Q_INVOKABLE int resumeRender();
  Q_INVOKABLE bool isRenderPaused() const;

  /// Frames per second at most for scheduled renders (default 60).
  double maximumUpdateRate() const;

  bool isFPSVisible() const;
  bool useDepthPeeling() const;

  /// Number of multisamples the render windows of views created from now on
  /// use (0: none, the default; -1: the render window's automatic choice).
  static void setMultiSamples(int number);
  static int multiSamples();

  /// 300 x 300: views have no natural size of their own.
  QSize sizeHint() const override;

public Q_SLOTS:
  /// Asks for a render. Requests made before the render happens are
  /// collapsed into one, and renders are spaced by 1/maximumUpdateRate.
  void scheduleRender();
  /// Renders now, unless rendering is disabled or paused (the request is then
  /// kept for later).
  void forceRender();

  void setRenderEnabled(bool enabled);
  void setMaximumUpdateRate(double fps);

  virtual void setInteractor(vtkRenderWindowInteractor* interactor);

  void setCornerAnnotationText(const QString& text);

  virtual void setBackgroundColor(const QColor& color);
  virtual void setBackgroundColor2(const QColor& color);
  virtual void setGradientBackground(bool enable);

  void setOrientationWidgetVisible(bool visible);
  void setFPSVisible(bool visible);
  void setUseDepthPeeling(bool use);

protected:
  ctkVTKAbstractView(ctkVTKAbstractViewPrivate* pimpl, QWidget* parent);
  /// A render requested while the view was hidden in a shown window is made
  /// when the view is shown.
  void showEvent(QShowEvent* event) override;
  QScopedPointer<ctkVTKAbstractViewPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkVTKAbstractView);
  Q_DISABLE_COPY(ctkVTKAbstractView);
};

#endif
