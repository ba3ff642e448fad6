#ifndef ctkVTKOpenGLNativeWidget_h
#define ctkVTKOpenGLNativeWidget_h

#include "CTKVisualizationVTKWidgetsExport.h"

#include <QVTKOpenGLNativeWidget.h>

/// The VTK render widget of the views: VTK's Qt OpenGL widget over a generic
/// OpenGL render window that it creates. It adds a `resized` signal so
/// that views can follow the size of their drawing area, and copies the
/// view's picture into the widget without filtering when both are the same
/// size (the same pixels, without a drawing shader per view). Its
/// framebuffer has no alpha: the picture it shows is always opaque.
class CTKVISUALIZATIONVTKWIDGETS_EXPORT ctkVTKOpenGLNativeWidget : public QVTKOpenGLNativeWidget
{
  Q_OBJECT

public:
  explicit ctkVTKOpenGLNativeWidget(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());
  ~ctkVTKOpenGLNativeWidget() override;

Q_SIGNALS:
  /// The new size of the widget, in widget (not device) pixels.
  void resized(const QSize& size);

protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintGL() override;
};

#endif
