// The simplest windowed VTK program a user would write: a QMainWindow whose
// central widget is one VTK render widget with a renderer, shown at the
// application's first-start size, and left
// as soon as the event loop runs (as the application does with
// --exit-after-startup). With a NIfTI file as its argument, it reads the
// volume and shows its middle axial slice in the view first.
#include <QVTKOpenGLNativeWidget.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkImageData.h>
#include <vtkImageSlice.h>
#include <vtkImageSliceMapper.h>
#include <vtkNIFTIImageReader.h>
#include <vtkNew.h>
#include <vtkRenderer.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QScreen>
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
  vtkNew<vtkNIFTIImageReader> reader;
  vtkNew<vtkImageSliceMapper> mapper;
  vtkNew<vtkImageSlice> slice;
  if (argc > 1)
  {
    reader->SetFileName(argv[1]);
    reader->Update();
    if (reader->GetErrorCode() != 0)
    {
      return 1;
    }
    int extent[6];
    reader->GetOutput()->GetExtent(extent);
    mapper->SetInputConnection(reader->GetOutputPort());
    mapper->SetOrientationToZ();
    mapper->SetSliceNumber((extent[4] + extent[5]) / 2);
    slice->SetMapper(mapper);
    renderer->AddViewProp(slice);
    renderer->ResetCamera();
  }
  window.setCentralWidget(view);
  // The size the application's window opens at on a fresh install: most of
  // the screen, centred. The software renderer's work grows with the pixels
  // drawn, so both windows cover the same area.
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  window.resize(qRound(available.width() * 0.9), qRound(available.height() * 0.9));
  window.move(available.center() - QPoint(window.width() / 2, window.height() / 2));
  window.show();
  QTimer::singleShot(0, &app, &QApplication::quit);
  return app.exec();
}
