#ifndef ctkVTKOpenGLNativeWidget_h
#define ctkVTKOpenGLNativeWidget_h

#include "CTKVisualizationVTKWidgetsExport.h"

#include <QVTKOpenGLNativeWidget.h>

/// The VTK render widget of the views: VTK's Qt OpenGL widget over a generic
/// OpenGL render window that it creates. It adds a `resized` signal so
/// that views can follow the size of their drawing area, and copies the
/// view's picture into the widget without filtering when both are the same
/// size (the same pixels, without a drawing shader per view). Its
/// framebuffer has no alpha: the picture it shows is always opaque. Its
/// renders hand their draws to the driver in batches of IndicesPerBatch
/// indices (a software renderer otherwise holds every triangle of a frame at
/// once). Its render window holds no buffers to resolve a multisampled picture
/// into while it does not multisample.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKOpenGLNativeWidget : public QVTKOpenGLNativeWidget
{
  Q_OBJECT

public:
  explicit ctkVTKOpenGLNativeWidget(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
  ~ctkVTKOpenGLNativeWidget() override;

  /// The indices (three a triangle) the renders draw before they flush the
  /// driver.
  static constexpr long long IndicesPerBatch = 30000;

  /// How many batches the renders of all the widgets have handed on so far.
  static unsigned long long batchesHandedOn();

  /// How many times the widgets' render windows have let the buffers of
  /// their resolve framebuffer go (a window that does not multisample holds
  /// none once it has rendered).
  static unsigned long long resolveBuffersReleased();

Q_SIGNALS:
  /// The new size of the widget, in widget (not device) pixels.
  void resized(const QSize& size);

protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintGL() override;
};

#endif
