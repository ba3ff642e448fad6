// The simplest windowed VTK program a user would write: a QMainWindow whose
// central widget is one VTK render widget with a renderer, shown, and left
// as soon as the event loop runs (as the application does with
// --exit-after-startup).
#include <QVTKOpenGLNativeWidget.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkRenderer.h>

#include <QApplication>
#include <QMainWindow>
#include <QSurfaceFormat>
#include <QTimer>

int main(int argc, char* argv[])
{
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  QApplication app(argc, argv);
  QMainWindow window;
  QVTKOpenGLNativeWidget* view = new QVTKOpenGLNativeWidget(&window);
  vtkNew<vtkGenericOpenGLRenderWindow> renderWindow;
  vtkNew<vtkRenderer> renderer;
  renderWindow->AddRenderer(renderer);
  view->setRenderWindow(renderWindow);
  window.setCentralWidget(view);
  window.resize(835, 570);
  window.show();
  QTimer::singleShot(0, &app, &QApplication::quit);
  return app.exec();
}
