/*
 * Tests the toolkit's VTK views and function editors by building them on the screen, driving them
 * through their calls, and checking the state they report or the pixels they draw. Pixel checks
 * render first, then read the result either from the render window with windowImage or from the Qt
 * side with a widget grab. Render counts come from RenderCounter, which listens to the render
 * window, so they tell how often a request really led to drawing. Slots ending in _data supply
 * rows to the test of the same name. initTestCase has to run before the first view is made,
 * because it sets the surface format that the OpenGL widgets start from.
 */
#include <ctkColorPickerButton.h>
#include <ctkVTKChartView.h>
#include <ctkVTKOpenGLNativeWidget.h>
#include <ctkVTKRenderView.h>
#include <ctkVTKRenderView_p.h>
#include <ctkVTKScalarsToColorsView.h>
#include <ctkVTKScalarsToColorsWidget.h>
#include <ctkVTKSliceView.h>
#include <ctkVTKSliceView_p.h>
#include <ctkVTKThumbnailView.h>
#include <ctkVTKVolumePropertyWidget.h>
#include <ctkVTKWidgetsUtils.h>
#include <vtkLightBoxRendererManager.h>
#include <vtkQuickFitCornerAnnotation.h>

#include <QElapsedTimer>
#include <QDoubleSpinBox>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QSpinBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <malloc.h>

#include <algorithm>
#include <memory>

#include <vtkActor.h>
#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkChartXY.h>
#include <vtkCornerAnnotation.h>
#include <vtkTextActor.h>
#include <vtkColorTransferFunction.h>
#include <vtkControlPointsItem.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkOpenGLFramebufferObject.h>
#include <vtkOpenGLRenderWindow.h>
#include <vtkSmartPointer.h>
#include <vtkPiecewiseFunction.h>
#include <vtkScalarsToColorsItem.h>
#include <vtkDoubleArray.h>
#include <vtkGL2PSExporter.h>
#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPen.h>
#include <vtkPlotLine.h>
#include <vtkPointData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkOrientationMarkerWidget.h>
#include <vtkSphereSource.h>
#include <vtkTable.h>
#include <vtkTextProperty.h>
#include <vtkTrivialProducer.h>
#include <vtkVolumeProperty.h>
#include <vtkWindowToImageFilter.h>

// The entry point of the OpenGL loader VTK draws through (its header cannot
// come after Qt's OpenGL headers).
extern "C" PFNGLBLITFRAMEBUFFERPROC __glewBlitFramebuffer;
// Both names are function pointer variables that the loader fills when it is initialised, so the
// tests read them after a view has been shown. A test keeps the value from before a render and
// compares it afterwards.
extern "C" PFNGLDRAWRANGEELEMENTSPROC __glewDrawRangeElements;

namespace
{
/// Counts the renders of a render window.
struct RenderCounter
{
  // Neither takes a reference to the window nor extends its life: the destructor calls
  // RemoveObserver on it, so the window must outlive the counter. The tests get this right by
  // declaring the counter after the view, since locals are destroyed in reverse order.
  explicit RenderCounter(vtkRenderWindow* window)
    : Window(window)
  {
    vtkNew<vtkCallbackCommand> command;
    // The callback keeps this raw address, so a counter has to stay where it was built. A copy
    // would share Tag, and its destructor would take the observer away from the first one.
    command->SetClientData(this);
    // The lambda captures nothing, because SetCallback takes a plain function pointer. It reaches
    // the counter through the client data alone.
    command->SetCallback(
      [](vtkObject*, unsigned long, void* clientData, void*) { ++static_cast<RenderCounter*>(clientData)->Count; });
    // The window holds its own reference to the command, so the local vtkNew may go at the end of
    // the constructor. One render of a view may end more than one window render, so tests compare
    // with a measured count or with zero rather than assuming one.
    this->Tag = window->AddObserver(vtkCommand::EndEvent, command);
  }
  ~RenderCounter() { this->Window->RemoveObserver(this->Tag); }
  vtkRenderWindow* Window;
  unsigned long Tag = 0;
  int Count = 0;
};

// The sphere is centred on the origin with radius 10, and a test that moves the actor can work out
// its extent from that. References run from the actor to the mapper and through the pipeline
// connection to the source, so the returned pointer keeps the whole chain alive.
vtkSmartPointer<vtkActor> makeSphere(double red, double green, double blue)
{
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(10.);
  sphere->SetThetaResolution(32);
  sphere->SetPhiResolution(32);
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputConnection(sphere->GetOutputPort());
  auto actor = vtkSmartPointer<vtkActor>::New();
  actor->SetMapper(mapper);
  actor->GetProperty()->SetColor(red, green, blue);
  // Flat, unlit color so that pixels are exactly the actor color.
  actor->GetProperty()->SetAmbient(1.);
  actor->GetProperty()->SetDiffuse(0.);
  actor->GetProperty()->SetSpecular(0.);
  return actor;
}

/// The render window read back into an image (top row first).
QImage windowImage(vtkRenderWindow* window)
{
  // Reads what the last render left and draws nothing itself, so callers must render first. VTK
  // stores images bottom row first; after the conversion row 0 is the top, and a voxel at VTK
  // height y is found at row height - 1 - y.
  vtkNew<vtkWindowToImageFilter> filter;
  filter->SetInput(window);
  filter->SetInputBufferTypeToRGB();
  filter->ReadFrontBufferOff();
  // With rerendering on, the filter would render the window again before reading. That would raise
  // the render counts and hide whether the view had drawn by itself.
  filter->ShouldRerenderOff();
  filter->Update();
  return ctk::vtkImageDataToQImage(filter->GetOutput());
}

/// Shows a widget at the given size and lets its first paint happen.
bool showAndSettle(QWidget* widget, const QSize& size)
{
  // Failure comes back as a bool, and the caller wraps the call in QVERIFY: that macro leaves with
  // a plain return, which a function with a result cannot use.
  widget->resize(size);
  widget->show();
  if (!QTest::qWaitForWindowExposed(widget))
  {
    return false;
  }
  // qWait runs the event loop, so paints and renders queued by the showing are done before a test
  // starts counting or comparing.
  QTest::qWait(50);
  return true;
}

/// A table of two double columns "x" and "y" with the given rows.
vtkSmartPointer<vtkTable> makeTable(const QList<QPointF>& rows)
{
  auto table = vtkSmartPointer<vtkTable>::New();
  vtkNew<vtkDoubleArray> x;
  x->SetName("x");
  vtkNew<vtkDoubleArray> y;
  y->SetName("y");
  table->AddColumn(x);
  table->AddColumn(y);
  // The columns must already be in the table, since this call sizes the columns it finds there.
  // Before AddColumn it would have nothing to size, and the SetValue calls below would have no
  // rows to write to.
  table->SetNumberOfRows(rows.size());
  for (int row = 0; row < rows.size(); ++row)
  {
    table->SetValue(row, 0, rows[row].x());
    table->SetValue(row, 1, rows[row].y());
  }
  return table;
}

// The tolerance applies to each channel by itself and includes its limit; alpha is ignored. With
// the default 10, (245, 10, 0) counts as (255, 0, 0), but (244, 0, 0) does not.
bool isColor(const QColor& color, int red, int green, int blue, int tolerance = 10)
{
  return qAbs(color.red() - red) <= tolerance && qAbs(color.green() - green) <= tolerance &&
         qAbs(color.blue() - blue) <= tolerance;
}

/// How many props of the class are in the main (layer 0) renderers.
int mainLayerProps(vtkRenderWindow* window, const char* className)
{
  // Renderers above layer 0 are left out, because a slice view has an overlay renderer on layer 1
  // with a corner annotation of its own that would spoil the count. IsA matches subclasses too, so
  // a specialised annotation counts as a vtkCornerAnnotation.
  int count = 0;
  vtkRendererCollection* renderers = window->GetRenderers();
  for (int i = 0; i < renderers->GetNumberOfItems(); ++i)
  {
    vtkRenderer* renderer = vtkRenderer::SafeDownCast(renderers->GetItemAsObject(i));
    if (!renderer || renderer->GetLayer() != 0)
    {
      continue;
    }
    vtkPropCollection* props = renderer->GetViewProps();
    for (int j = 0; j < props->GetNumberOfItems(); ++j)
    {
      count += props->GetItemAsObject(j)->IsA(className) ? 1 : 0;
    }
  }
  return count;
}

/// How many pixels of the rectangle differ between two images.
int differingPixels(const QImage& first, const QImage& second, const QRect& rectangle)
{
  // The rectangle must lie inside both images, as pixel() needs valid coordinates. QRect's
  // bottom() and right() are the last row and column inside it, hence the <= in the loops; an
  // empty rectangle gives 0. Any difference counts, without tolerance, and that includes alpha.
  int count = 0;
  for (int y = rectangle.top(); y <= rectangle.bottom(); ++y)
  {
    for (int x = rectangle.left(); x <= rectangle.right(); ++x)
    {
      count += first.pixel(x, y) != second.pixel(x, y) ? 1 : 0;
    }
  }
  return count;
}

// Gives the failure messages the channels that were really read, so a failed colour check can be
// understood from the log.
QString describe(const QColor& color)
{
  return QString("(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue());
}
} // namespace

/// Views of the application derive their private parts from the toolkit's.
class DerivedRenderViewPrivate : public ctkVTKRenderViewPrivate
{
public:
  // Stores nothing but what the base needs: the view passed in is still under construction here,
  // so the real set-up waits for init().
  DerivedRenderViewPrivate(ctkVTKRenderView& object)
    : ctkVTKRenderViewPrivate(object)
  {
  }
  // The base init() must come first, because it sets up the renderer that is recorded next. The
  // visible flag is then written directly instead of through the view's setter, so
  // updateOrientationWidget() has to be called to bring the axes in line with it.
  void init() override
  {
    this->ctkVTKRenderViewPrivate::init();
    this->RendererAtInit = this->Renderer;
    this->OrientationWidgetVisible = false;
    this->updateOrientationWidget();
  }
  // Not owned. It is kept to show that the renderer an override sees during init() is the one the
  // finished view hands out.
  vtkRenderer* RendererAtInit = nullptr;
};

class DerivedRenderView : public ctkVTKRenderView
{
public:
  // The private part is created from *this before the base class has been constructed, so its
  // constructor may keep the reference but not use the view. init() runs from the body, when the
  // base is complete and the private part is installed.
  DerivedRenderView()
    : ctkVTKRenderView(new DerivedRenderViewPrivate(*this), nullptr)
  {
    Q_D(DerivedRenderView);
    d->init();
  }
  vtkRenderer* rendererAtInit() const
  {
    Q_D(const DerivedRenderView);
    return d->RendererAtInit;
  }
  // Gives this class a d_func() that casts the stored private pointer to DerivedRenderViewPrivate,
  // which Q_D above relies on. The cast is unchecked, so the constructor must hand over an object
  // of exactly that type or one derived from it.
  Q_DECLARE_PRIVATE(DerivedRenderView);
};

class DerivedSliceViewPrivate : public ctkVTKSliceViewPrivate
{
public:
  DerivedSliceViewPrivate(ctkVTKSliceView& object)
    : ctkVTKSliceViewPrivate(object)
  {
  }
  // The flag is changed after the base init(), so nothing in the base set-up can overwrite it. The
  // test then expects the finished view to report rendering as disabled.
  void init() override
  {
    this->ctkVTKSliceViewPrivate::init();
    this->RenderEnabled = false;
  }
};

class DerivedSliceView : public ctkVTKSliceView
{
public:
  // Follows the same two steps as the render view above: hand over the derived private part, then
  // call init() once the base exists.
  DerivedSliceView()
    : ctkVTKSliceView(new DerivedSliceViewPrivate(*this), nullptr)
  {
    Q_D(DerivedSliceView);
    d->init();
  }
  Q_DECLARE_PRIVATE(DerivedSliceView);
};

// Qt Test finds these slots through the meta-object and runs them in the order of declaration,
// with initTestCase first. The tests make their own views and share no members; what they do share
// is static state of the toolkit, such as the multisample count and the counters of the OpenGL
// widget.
class ctkVTKViewsTest : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void initTestCase();

  void renderViewShowsActor();
  void scheduleRenderCollapses();
  void pausedViewDoesNotRender();
  void disabledViewRendersWhenEnabled();
  void lookFromAxis_data();
  void lookFromAxis();
  void cameraSteps();
  void spinAnimates();
  void viewSettings();
  void textsMadeWhenUsed_data();
  void textsMadeWhenUsed();
  void hiddenViewRenders();
  void viewHiddenInAShownWindowWaits();
  void derivedPrivateParts();
  void orientationAxesOfRenderViews();
  void grabLayoutOfViews();

  void sliceViewShowsImage();
  void pictureCopiedIntoWidgetUnchanged_data();
  void pictureCopiedIntoWidgetUnchanged();
  void drawsHandedOnInBatches();
  void resolveBuffersOnlyWhenMultisampling();
  void widgetPictureOpaque_data();
  void widgetPictureOpaque();
  void lightBoxLayout();
  void sliceViewResizedSignal();
  void quickFitCornerAnnotationDrawsAsPlain_data();
  void quickFitCornerAnnotationDrawsAsPlain();

  void thumbnailFollowsRenderer();

  void chartViewPlotsAndBounds();
  void chartViewRendersAndExportsSVG();

  void scalarsToColorsView();
  void scalarsToColorsWidgetEditsPoints();

  void volumePropertyWidgetPoints();
  void volumePropertyWidgetThreshold();
};

//----------------------------------------------------------------------------
void ctkVTKViewsTest::initTestCase()
{
  // A QOpenGLWidget takes the default format when it is created, so a later call would not reach
  // views that already exist. VTK needs the context version and buffer sizes that this format asks
  // for.
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::renderViewShowsActor()
{
  ctkVTKRenderView view;
  view.resize(200, 200);
  // Without the axes, the scene is one red sphere on plain blue, so both probes have one possible
  // colour.
  view.setOrientationWidgetVisible(false);
  view.setBackgroundColor(QColor(0, 0, 255));
  view.renderer()->AddActor(makeSphere(1., 0., 0.));
  view.resetCamera();
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  view.forceRender();

  const QImage image = windowImage(view.renderWindow());
  QVERIFY(!image.isNull());
  const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
  QVERIFY2(isColor(centre, 255, 0, 0), qPrintable(describe(centre)));
  const QColor corner = image.pixelColor(2, 2);
  QVERIFY2(isColor(corner, 0, 0, 255), qPrintable(describe(corner)));

  // The widget grab carries the rendered content too.
  const QImage grabbed = ctk::grabVTKWidget(&view);
  // The grab is in device pixels while the widget size is in logical ones: a view of 200 x 200 on
  // a screen with ratio 2 gives an image of 400 x 400.
  QCOMPARE(grabbed.size(), view.size() * view.devicePixelRatioF());
  const QColor grabbedCentre = grabbed.pixelColor(grabbed.width() / 2, grabbed.height() / 2);
  QVERIFY2(isColor(grabbedCentre, 255, 0, 0), qPrintable(describe(grabbedCentre)));
  // The rectangle is in the widget's own coordinates. Its 20 x 20 corner lies clear of the sphere,
  // so the background must show.
  const QImage part = ctk::grabVTKWidget(&view, QRect(0, 0, 20, 20));
  QVERIFY2(isColor(part.pixelColor(5, 5), 0, 0, 255), qPrintable(describe(part.pixelColor(5, 5))));
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::scheduleRenderCollapses()
{
  ctkVTKRenderView view;
  view.resize(120, 120);
  view.renderer()->AddActor(makeSphere(1., 1., 1.));
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  // Renders caused by the showing have to be over before the counter is attached, or they would be
  // added to the cost measured below.
  QTest::qWait(50);

  // What one render costs in render window renders.
  RenderCounter counter(view.renderWindow());
  // forceRender() draws before it returns, so the count can be read at once. The number becomes
  // the unit for the rest of the test, which then holds however many window renders a view needs.
  view.forceRender();
  const int perRender = counter.Count;
  QVERIFY(perRender >= 1);
  QTest::qWait(50);

  counter.Count = 0;
  for (int i = 0; i < 50; ++i)
  {
    view.scheduleRender();
  }
  QCOMPARE(counter.Count, 0); // nothing happens before the event loop runs
  QTRY_VERIFY_WITH_TIMEOUT(counter.Count >= perRender, 1000);
  // Reaching the expected count is not enough, since more renders could follow. The extra 100 ms
  // gives stray ones time to arrive before the exact comparison.
  QTest::qWait(100);
  QCOMPARE(counter.Count, perRender);

  // The frame rate limit spaces the renders.
  view.setMaximumUpdateRate(10.);
  // Ten renders per second means 100 ms between two. The forced render starts a new interval, so
  // the request that follows has to wait for the rest of it: still nothing after 30 ms, then
  // exactly one render.
  view.forceRender();
  counter.Count = 0;
  view.scheduleRender();
  QTest::qWait(30);
  QCOMPARE(counter.Count, 0);
  QTRY_COMPARE_WITH_TIMEOUT(counter.Count, perRender, 1000);
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::pausedViewDoesNotRender()
{
  ctkVTKRenderView view;
  QVERIFY(showAndSettle(&view, QSize(100, 100)));
  RenderCounter counter(view.renderWindow());

  // Pauses nest, and both calls return the depth reached. A view paused twice needs two resumes
  // before it draws again.
  QCOMPARE(view.pauseRender(), 1);
  QCOMPARE(view.pauseRender(), 2);
  QVERIFY(view.isRenderPaused());
  view.scheduleRender();
  // Even a forced render is held back while the view is paused, which differs from a hidden view,
  // where it goes through.
  view.forceRender();
  QTest::qWait(100);
  QCOMPARE(counter.Count, 0);

  // One pause is still open, so this resume must not let the waiting request out.
  QCOMPARE(view.resumeRender(), 1);
  QTest::qWait(100);
  QCOMPARE(counter.Count, 0);

  // The depth reaches 0 and the waiting request is drawn inside this very call. The count is
  // checked below before the event loop gets a chance to run.
  QCOMPARE(view.resumeRender(), 0);
  QVERIFY(!view.isRenderPaused());
  // The request made while paused is served once, by the last resume itself.
  QVERIFY(counter.Count > 0);
  const int served = counter.Count;
  QTest::qWait(100);
  QCOMPARE(counter.Count, served);
  // A pause without requests renders nothing when it ends.
  view.pauseRender();
  view.resumeRender();
  QTest::qWait(50);
  QCOMPARE(counter.Count, served);

  // The expected message has to be announced before the call that prints it, and the test fails if
  // it never comes. An unpaired resume leaves the depth at 0 instead of going to -1, where the
  // next pause would have no effect.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not paused"));
  QCOMPARE(view.resumeRender(), 0);
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::disabledViewRendersWhenEnabled()
{
  ctkVTKRenderView view;
  QVERIFY(showAndSettle(&view, QSize(100, 100)));
  RenderCounter counter(view.renderWindow());

  view.setRenderEnabled(false);
  QVERIFY(!view.renderEnabled());
  QVERIFY(!view.property("renderEnabled").toBool());
  // Both kinds of request are refused while rendering is disabled, yet not forgotten: enabling the
  // view below must lead to a render without a new request.
  view.forceRender();
  view.scheduleRender();
  QTest::qWait(100);
  QCOMPARE(counter.Count, 0);

  view.setRenderEnabled(true);
  QTRY_VERIFY_WITH_TIMEOUT(counter.Count > 0, 1000);

  // Without a pending request, enabling renders nothing.
  view.setRenderEnabled(false);
  // The wait lets renders that were already on their way finish, so they are not charged to the
  // second enabling once the count is set to zero.
  QTest::qWait(50);
  counter.Count = 0;
  view.setRenderEnabled(true);
  QTest::qWait(100);
  QCOMPARE(counter.Count, 0);
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::lookFromAxis_data()
{
  // The axis travels as an int, which Qt Test can store without registering the enum, and is cast
  // back in the test. The coordinate is the index into x, y, z, and the sign tells on which side
  // of the focal point the camera must end up.
  QTest::addColumn<int>("axis");
  QTest::addColumn<int>("coordinate");
  QTest::addColumn<double>("sign");
  QTest::newRow("right") << int(ctkAxesWidget::Right) << 0 << 1.;
  QTest::newRow("left") << int(ctkAxesWidget::Left) << 0 << -1.;
  QTest::newRow("anterior") << int(ctkAxesWidget::Anterior) << 1 << 1.;
  QTest::newRow("posterior") << int(ctkAxesWidget::Posterior) << 1 << -1.;
  QTest::newRow("superior") << int(ctkAxesWidget::Superior) << 2 << 1.;
  QTest::newRow("inferior") << int(ctkAxesWidget::Inferior) << 2 << -1.;
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::lookFromAxis()
{
  QFETCH(int, axis);
  QFETCH(int, coordinate);
  QFETCH(double, sign);
  ctkVTKRenderView view;
  vtkCamera* camera = view.activeCamera();
  // The camera starts on a diagonal, off all three axes, and with a focal point away from the
  // origin. A result that ignored either one would show.
  camera->SetFocalPoint(1., 2., 3.);
  camera->SetPosition(11., 12., 13.);
  view.lookFromAxis(static_cast<ctkAxesWidget::Axis>(axis), 20.);

  double focal[3], position[3], up[3];
  camera->GetFocalPoint(focal);
  camera->GetPosition(position);
  camera->GetViewUp(up);
  QCOMPARE(focal[0], 1.);
  QCOMPARE(focal[1], 2.);
  QCOMPARE(focal[2], 3.);
  // A region 20 high fills the view: distance = 10 / tan(viewAngle / 2).
  const double distance = 10. / std::tan(vtkMath::RadiansFromDegrees(camera->GetViewAngle() / 2.));
  // With VTK's default view angle of 30 degrees the distance is 10 / tan(15°), about 37.32.
  // Looking from the right must then put the camera at x = 1 + 37.32 = 38.32 with y and z still 2
  // and 3; from the left x is -36.32.
  for (int i = 0; i < 3; ++i)
  {
    const double expected = focal[i] + (i == coordinate ? sign * distance : 0.);
    QVERIFY2(qAbs(position[i] - expected) < 1e-6, qPrintable(QString::number(position[i])));
    // The view up is orthogonal to the view direction.
    if (i == coordinate)
    {
      // The view direction runs along this one axis, so its dot product with the view up comes
      // down to this component, which must be zero.
      QVERIFY(qAbs(up[i]) < 1e-9);
    }
  }
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::cameraSteps()
{
  ctkVTKRenderView view;
  vtkCamera* camera = view.activeCamera();
  camera->SetFocalPoint(0., 0., 0.);
  camera->SetPosition(0., 0., 100.);
  camera->SetViewUp(0., 1., 0.);

  // Steps of 90 degrees land on the axes, so positions can be checked without trigonometry: (0, 0,
  // 100) goes to (100, 0, 0) and the opposite yaw brings it back.
  view.setPitchRollYawIncrement(90.);
  view.setYawDirection(ctkVTKRenderView::YawLeft);
  view.yaw();
  double position[3];
  camera->GetPosition(position);
  QVERIFY(qAbs(position[0] - 100.) < 1e-6); // azimuth +90 around view up
  QVERIFY(qAbs(position[2]) < 1e-6);
  view.setYawDirection(ctkVTKRenderView::YawRight);
  view.yaw();
  camera->GetPosition(position);
  QVERIFY(qAbs(position[2] - 100.) < 1e-6);

  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not a pitch direction"));
  // Pitch and yaw directions share one enum, so the compiler accepts this value and the setter has
  // to refuse it while running. The direction stays at its initial PitchUp.
  view.setPitchDirection(ctkVTKRenderView::YawLeft);
  QCOMPARE(view.pitchDirection(), ctkVTKRenderView::PitchUp);

  // Zoom in then out gets back to the same distance.
  view.setZoomFactor(0.25);
  // A factor of 0.25 divides the distance by 1.25 on the way in and multiplies by the same number
  // on the way out: 100 becomes 80, then 100 again. Adding and taking off a quarter would not
  // return to the start.
  const double before = camera->GetDistance();
  view.zoomIn();
  QVERIFY(qAbs(camera->GetDistance() - before / 1.25) < 1e-6);
  view.zoomOut();
  QVERIFY(qAbs(camera->GetDistance() - before) < 1e-6);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("setZoomFactor"));
  // A factor of 0 would make zooming do nothing, so it is refused with a warning and the earlier
  // value stays.
  view.setZoomFactor(0.);
  QCOMPARE(view.zoomFactor(), 0.25);

  // Reset of the focal point centres the visible props, keeping the offset.
  vtkSmartPointer<vtkActor> sphere = makeSphere(1., 1., 1.);
  // The sphere's centre is 50 to the side. The focal point must move to (50, 0, 0) and the camera
  // with it to (50, 0, 100), so the view direction and the distance stay as they were.
  sphere->SetPosition(50., 0., 0.);
  view.renderer()->AddActor(sphere);
  camera->SetFocalPoint(0., 0., 0.);
  camera->SetPosition(0., 0., 100.);
  view.resetFocalPoint();
  double focal[3];
  camera->GetFocalPoint(focal);
  camera->GetPosition(position);
  QVERIFY(qAbs(focal[0] - 50.) < 1e-3);
  QVERIFY(qAbs(position[0] - 50.) < 1e-3);
  QVERIFY(qAbs(position[2] - 100.) < 1e-3);
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::spinAnimates()
{
  ctkVTKRenderView view;
  vtkCamera* camera = view.activeCamera();
  camera->SetFocalPoint(0., 0., 0.);
  camera->SetPosition(0., 0., 100.);
  // The view is never shown: the animation moves the camera on a timer of its own, so no drawing
  // is needed. One yaw step of 1 degree at distance 100 shifts x by 100 * sin(1°), about 1.75,
  // which already passes the limit of 1 checked below.
  view.setAnimationIntervalMs(1);
  view.setSpinIncrement(1.);
  view.setSpinEnabled(true);
  QVERIFY(view.spinEnabled());
  QTRY_VERIFY_WITH_TIMEOUT(qAbs(camera->GetPosition()[0]) > 1., 2000);
  view.setSpinEnabled(false);
  // The exact comparison after 30 ms shows that the timer has really stopped, since thirty
  // intervals of 1 ms would have fitted in.
  const double stopped = camera->GetPosition()[0];
  QTest::qWait(30);
  QCOMPARE(camera->GetPosition()[0], stopped);

  // Rocking swings the camera back and forth.
  view.setRockLength(20);
  // Rocking is a state of its own: spinEnabled() stays false while the camera swings.
  view.setRockEnabled(true);
  QVERIFY(!view.spinEnabled());
  double minimum = 1e9, maximum = -1e9;
  QElapsedTimer timer;
  timer.start();
  // The swing has no fixed moment at which to look, so the position is sampled for 300 ms and its
  // extremes are kept. qWait also runs the event loop that the animation timer depends on.
  while (timer.elapsed() < 300)
  {
    QTest::qWait(2);
    minimum = std::min(minimum, camera->GetPosition()[0]);
    maximum = std::max(maximum, camera->GetPosition()[0]);
  }
  view.setRockEnabled(false);
  QVERIFY(maximum - minimum > 1.);
  // The camera has to stay within 15 units of where the spin stopped, on both sides. This tells a
  // swing from a camera that keeps turning one way.
  QVERIFY(maximum - stopped < 15. && stopped - minimum < 15.);
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::viewSettings()
{
  ctkVTKRenderView view;
  view.setBackgroundColor(QColor(255, 0, 0));
  view.setBackgroundColor2(QColor(0, 255, 0));
  view.setGradientBackground(true);
  // Qt colour channels of 0 to 255 become VTK's 0 to 1, so a full channel must give exactly 1.
  double* background = view.renderer()->GetBackground();
  QCOMPARE(background[0], 1.);
  QCOMPARE(view.renderer()->GetBackground2()[1], 1.);
  QVERIFY(view.renderer()->GetGradientBackground());

  view.setUseDepthPeeling(true);
  QVERIFY(view.renderer()->GetUseDepthPeeling());
  view.setFPSVisible(true);
  QVERIFY(view.isFPSVisible());

  view.setCornerAnnotationText("Patient A");
  QCOMPARE(view.cornerAnnotationText(), QString("Patient A"));
  QCOMPARE(view.property("cornerAnnotationText").toString(), QString("Patient A"));

  QVERIFY(view.interactor());
  QVERIFY(view.interactorStyle());
  QVERIFY(view.VTKWidget());
  QCOMPARE(view.VTKWidget()->renderWindow(), view.renderWindow());
  QCOMPARE(view.sizeHint(), QSize(300, 300));

  // The count is static and is read when a view is constructed, so it has to be set before the
  // view is made. The view created at the top of this test is not the one to check.
  ctkVTKAbstractView::setMultiSamples(4);
  ctkVTKRenderView multisampled;
  QCOMPARE(multisampled.renderWindow()->GetMultiSamples(), 4);
  // Automatic: the render window keeps its own default; lower counts are
  // automatic too.
  const int automatic = vtkSmartPointer<vtkGenericOpenGLRenderWindow>::New()->GetMultiSamples();
  // Anything below -1 is stored as -1, the value for automatic.
  ctkVTKAbstractView::setMultiSamples(-5);
  QCOMPARE(ctkVTKAbstractView::multiSamples(), -1);
  ctkVTKRenderView automaticView;
  QCOMPARE(automaticView.renderWindow()->GetMultiSamples(), automatic);
  // The setting outlives this test because it is static. Leaving it at 0 makes the views of later
  // tests single-sampled, which the test of the resolve buffers starts from.
  ctkVTKAbstractView::setMultiSamples(0);
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::hiddenViewRenders()
{
  // A view that was never shown has no OpenGL context yet: a render request
  // does nothing harmful, and the view draws once it is shown.
  ctkVTKRenderView view;
  view.setOrientationWidgetVisible(false);
  view.setBackgroundColor(QColor(0, 255, 0));
  // One forced and one scheduled request are made, then the event loop runs for 30 ms so that the
  // scheduled one falls due while there is still no context to draw with.
  view.forceRender();
  view.scheduleRender();
  QTest::qWait(30);
  QVERIFY(showAndSettle(&view, QSize(60, 60)));
  view.forceRender();
  const QImage image = windowImage(view.renderWindow());
  QVERIFY2(isColor(image.pixelColor(30, 30), 0, 255, 0), qPrintable(describe(image.pixelColor(30, 30))));
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::viewHiddenInAShownWindowWaits()
{
  // Two views in a shown window, one of them hidden (as a layout hides the
  // views it does not show): requests to the hidden one wait until it is
  // shown, the shown one draws at once; forced renders are always made.
  QWidget window;
  QHBoxLayout* layout = new QHBoxLayout(&window);
  ctkVTKRenderView* shown = new ctkVTKRenderView;
  ctkVTKRenderView* hidden = new ctkVTKRenderView;
  // Adding a view to the layout makes it a child of the window, which deletes it at the end. The
  // counters are declared later than the window, so they detach from the render windows before
  // that happens.
  layout->addWidget(shown);
  layout->addWidget(hidden);
  QVERIFY(showAndSettle(&window, QSize(200, 100)));
  hidden->hide();
  QTest::qWait(50);
  RenderCounter shownCounter(shown->renderWindow());
  RenderCounter hiddenCounter(hidden->renderWindow());

  hidden->scheduleRender();
  shown->scheduleRender();
  // The render of the shown view serves as a clock: once it has come, and 100 ms more have passed,
  // a request to the hidden view would have had its turn too.
  QTRY_VERIFY_WITH_TIMEOUT(shownCounter.Count > 0, 1000);
  QTest::qWait(100);
  QCOMPARE(hiddenCounter.Count, 0);

  // A render already on its way when the view is hidden waits as well.
  hidden->show();
  QTRY_VERIFY_WITH_TIMEOUT(hiddenCounter.Count > 0, 1000);
  // Five renders per second leaves 200 ms between two. The forced render starts the interval, so
  // the request made next is still waiting for its time when the view is hidden. The 400 ms wait
  // is twice that interval, long enough for a render that was not held back to show.
  hidden->setMaximumUpdateRate(5.);
  hidden->forceRender();
  hiddenCounter.Count = 0;
  hidden->scheduleRender();
  hidden->hide();
  QTest::qWait(400);
  QCOMPARE(hiddenCounter.Count, 0);

  // Shown again: the waiting request is made.
  hidden->show();
  QTRY_VERIFY_WITH_TIMEOUT(hiddenCounter.Count > 0, 1000);

  hidden->hide();
  hiddenCounter.Count = 0;
  // The count is read straight after the call, with no event loop in between, so the render must
  // have been made directly in spite of the view being hidden.
  hidden->forceRender();
  QVERIFY(hiddenCounter.Count > 0);
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::derivedPrivateParts()
{
  DerivedRenderView renderView;
  QVERIFY(renderView.renderer());
  // The renderer seen from within the overriding init() must be the final one. Were it replaced
  // later, a derived view that set it up there would lose its changes.
  QCOMPARE(renderView.rendererAtInit(), renderView.renderer());
  QVERIFY(!renderView.orientationWidgetVisible());
  QVERIFY(renderView.VTKWidget());

  DerivedSliceView sliceView;
  // The flag written by the derived init() must survive the rest of the construction, and the
  // light box that the base init() made has to be ready with its first renderer.
  QVERIFY(!sliceView.renderEnabled());
  QVERIFY(sliceView.lightBoxRendererManager()->IsInitialized());
  QVERIFY(sliceView.lightBoxRendererManager()->GetRenderer(0));
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::orientationAxesOfRenderViews()
{
  // A render view shows the axes in its lower left corner, in a renderer of
  // their own, from the start.
  ctkVTKRenderView view;
  QVERIFY(view.orientationWidgetVisible());
  QVERIFY(showAndSettle(&view, QSize(160, 120)));
  // One renderer holds the scene and the second holds the axes. Hiding the axes takes theirs out
  // of the window instead of leaving it there empty, so the count drops to 1.
  QCOMPARE(view.renderWindow()->GetRenderers()->GetNumberOfItems(), 2);
  QVERIFY(view.orientationWidget()->GetEnabled());
  QVERIFY(view.orientationWidget()->GetOrientationMarker());
  view.setOrientationWidgetVisible(false);
  QVERIFY(!view.orientationWidget()->GetEnabled());
  QCOMPARE(view.renderWindow()->GetRenderers()->GetNumberOfItems(), 1);
  view.setOrientationWidgetVisible(true);
  QCOMPARE(view.renderWindow()->GetRenderers()->GetNumberOfItems(), 2);

  // A view whose private part hides them gets no axes renderer; the axes
  // are made when shown.
  DerivedRenderView hidden;
  QVERIFY(showAndSettle(&hidden, QSize(160, 120)));
  QCOMPARE(hidden.renderWindow()->GetRenderers()->GetNumberOfItems(), 1);
  hidden.setOrientationWidgetVisible(true);
  QCOMPARE(hidden.renderWindow()->GetRenderers()->GetNumberOfItems(), 2);
  QVERIFY(hidden.orientationWidget()->GetEnabled());

  ctkVTKThumbnailView thumbnail;
  QVERIFY(!thumbnail.orientationWidgetVisible());
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::grabLayoutOfViews()
{
  // A layout of two views side by side, with a margin of plain widget.
  QWidget container;
  // A plain widget needs this flag to paint its palette's window colour. The white margin then
  // shows that the grab also carries what Qt paints around the views.
  container.setAutoFillBackground(true);
  QPalette palette = container.palette();
  palette.setColor(QPalette::Window, QColor(255, 255, 255));
  container.setPalette(palette);
  QHBoxLayout* layout = new QHBoxLayout(&container);
  // The container of 220 x 120 with a margin of 10 and no spacing leaves two views of 100 x 100
  // that meet at x = 110, without a gap between them.
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(0);
  ctkVTKRenderView* left = new ctkVTKRenderView;
  ctkVTKRenderView* right = new ctkVTKRenderView;
  for (ctkVTKRenderView* view : { left, right })
  {
    view->setOrientationWidgetVisible(false);
    layout->addWidget(view);
  }
  left->setBackgroundColor(QColor(255, 0, 0));
  right->setBackgroundColor(QColor(0, 255, 0));
  QVERIFY(showAndSettle(&container, QSize(220, 120)));
  left->forceRender();
  right->forceRender();

  const QImage image = ctk::grabVTKWidget(&container);
  const qreal ratio = container.devicePixelRatioF();
  QCOMPARE(image.size(), container.size() * ratio);
  // A view's centre is in its own coordinates. It is mapped to the container first and then scaled
  // to device pixels, as the grabbed image is in those.
  const QPoint leftCentre = left->mapTo(&container, left->rect().center()) * ratio;
  const QPoint rightCentre = right->mapTo(&container, right->rect().center()) * ratio;
  QVERIFY2(isColor(image.pixelColor(leftCentre), 255, 0, 0), qPrintable(describe(image.pixelColor(leftCentre))));
  QVERIFY2(isColor(image.pixelColor(rightCentre), 0, 255, 0), qPrintable(describe(image.pixelColor(rightCentre))));
  QVERIFY2(isColor(image.pixelColor(3, 3), 255, 255, 255), qPrintable(describe(image.pixelColor(3, 3))));

  // A rectangle across both views.
  const QRect across(left->mapTo(&container, QPoint(left->width() - 5, 20)), QSize(10, 10));
  // The rectangle covers 5 columns of the left view and 5 of the right one: x from 105 to 115 in
  // the container. Column 1 must therefore be red and the last but one green, which also shows
  // that the two pictures are placed in the right order and without a shift.
  const QImage part = ctk::grabVTKWidget(&container, across);
  QCOMPARE(part.size(), across.size() * ratio);
  QVERIFY(isColor(part.pixelColor(1, 5), 255, 0, 0));
  QVERIFY(isColor(part.pixelColor(part.width() - 2, 5), 0, 255, 0));
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::sliceViewShowsImage()
{
  // 40 x 30 image: left half red, right half green, one slice.
  vtkNew<vtkImageData> image;
  // The two halves differ in x and the image is smaller than the view in both directions, so one
  // row of probes can tell the picture's place and orientation from the background around it.
  image->SetDimensions(40, 30, 1);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
  for (int y = 0; y < 30; ++y)
  {
    for (int x = 0; x < 40; ++x)
    {
      unsigned char* pixel = static_cast<unsigned char*>(image->GetScalarPointer(x, y, 0));
      pixel[0] = x < 20 ? 255 : 0;
      pixel[1] = x < 20 ? 0 : 255;
      pixel[2] = 0;
    }
  }
  vtkNew<vtkTrivialProducer> producer;
  // The view takes a pipeline connection, not a data object. The trivial producer gives the
  // ready-made image an output port.
  producer->SetOutput(image);

  ctkVTKSliceView view;
  view.resize(120, 100);
  view.setBackgroundColor(QColor(0, 0, 255));
  view.setImageDataConnection(producer->GetOutputPort());
  QCOMPARE(view.imageDataConnection(), producer->GetOutputPort());
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  view.forceRender();

  const QImage shown = windowImage(view.renderWindow());
  // Row 0 is the top of the picture read back, so probes near the image's lower edge count up from
  // the last row.
  const int bottom = shown.height() - 1;
  // The image sits at the bottom-left corner, one pixel per voxel.
  QVERIFY2(isColor(shown.pixelColor(5, bottom - 5), 255, 0, 0), qPrintable(describe(shown.pixelColor(5, bottom - 5))));
  // At x = 30 the probe is in the green half, which starts at 20. The next two probes fall outside
  // the 40 x 30 image, one to the right at x = 80 and one 50 rows up.
  QVERIFY2(isColor(shown.pixelColor(30, bottom - 5), 0, 255, 0),
    qPrintable(describe(shown.pixelColor(30, bottom - 5))));
  QVERIFY2(isColor(shown.pixelColor(80, bottom - 5), 0, 0, 255),
    qPrintable(describe(shown.pixelColor(80, bottom - 5))));
  QVERIFY2(isColor(shown.pixelColor(5, bottom - 50), 0, 0, 255),
    qPrintable(describe(shown.pixelColor(5, bottom - 50))));

  // Window/level: window 255 level 255 maps 255 to mid gray (about 128).
  view.setColorWindow(255.);
  // The window then reaches from 255 - 127.5 to 255 + 127.5. Red at 255 sits in its middle and
  // gives about 128, while green at 0 lies below the window and is cut to 0, which is why green is
  // compared exactly.
  view.setColorLevel(255.);
  QCOMPARE(view.colorLevel(), 255.);
  view.forceRender();
  const QColor leveled = windowImage(view.renderWindow()).pixelColor(5, bottom - 5);
  QVERIFY2(qAbs(leveled.red() - 128) <= 3 && leveled.green() == 0, qPrintable(describe(leveled)));

  // Without an image only the background remains.
  view.setImageDataConnection(nullptr);
  // Taking the connection away must also take the old picture off the view, so the same pixel that
  // was red before now has to show the background.
  view.forceRender();
  QVERIFY(isColor(windowImage(view.renderWindow()).pixelColor(5, bottom - 5), 0, 0, 255));
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::pictureCopiedIntoWidgetUnchanged_data()
{
  QTest::addColumn<QSize>("size");
  // In the first row view and image have the same size. In the second the middle of the view falls
  // inside a pixel (97 / 2 = 48.5), so a shift by half a pixel in placing or copying the picture
  // would show.
  QTest::newRow("image fills the view") << QSize(64, 48);
  QTest::newRow("odd sizes, background around the image") << QSize(97, 71);
}

void ctkVTKViewsTest::pictureCopiedIntoWidgetUnchanged()
{
  QFETCH(QSize, size);
  // One voxel per pixel, neighbours of unlike colours: any filtering of the
  // copy into the widget would blend them.
  vtkNew<vtkImageData> image;
  image->SetDimensions(64, 48, 1);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
  // The fixed seed gives the same picture on every run, so a failure can be repeated.
  unsigned int seed = 12345u;
  for (int y = 0; y < 48; ++y)
  {
    for (int x = 0; x < 64; ++x)
    {
      unsigned char* pixel = static_cast<unsigned char*>(image->GetScalarPointer(x, y, 0));
      for (int c = 0; c < 3; ++c)
      {
        // The product wraps modulo 2 to the 32, which is well defined for unsigned values. The
        // colour is taken from the top 8 bits, because the low bits of such a generator repeat
        // after short periods.
        seed = seed * 1103515245u + 12345u;
        pixel[c] = static_cast<unsigned char>(seed >> 24);
      }
    }
  }
  vtkNew<vtkTrivialProducer> producer;
  producer->SetOutput(image);

  ctkVTKSliceView view;
  view.setBackgroundColor(QColor(0, 0, 255));
  view.setImageDataConnection(producer->GetOutputPort());
  QVERIFY(showAndSettle(&view, size));
  QOpenGLWidget* widget = view.findChild<QOpenGLWidget*>();
  QVERIFY(widget);

  // Kept before the forced render and the grab, both of which make the widget paint. The
  // comparison after them then covers the copying into the widget.
  const PFNGLBLITFRAMEBUFFERPROC loaderBlit = __glewBlitFramebuffer;
  QVERIFY(loaderBlit);
  view.forceRender();
  const QImage rendered = windowImage(view.renderWindow()).convertToFormat(QImage::Format_RGB888);
  // grabFramebuffer() paints the widget and reads its own framebuffer, while windowImage reads
  // VTK's. Both are brought to the same format without alpha, so a difference can come from the
  // copy alone.
  const QImage copied = widget->grabFramebuffer().convertToFormat(QImage::Format_RGB888);
  // The paints leave the loader's entry point as they found it.
  QVERIFY(__glewBlitFramebuffer == loaderBlit);

  // The sizes are checked first because the loop below uses the same coordinates for both images.
  QCOMPARE(copied.size(), rendered.size());
  QCOMPARE(rendered.size(), size * widget->devicePixelRatioF());
  int differing = 0;
  QString first;
  for (int y = 0; y < rendered.height(); ++y)
  {
    for (int x = 0; x < rendered.width(); ++x)
    {
      if (rendered.pixel(x, y) != copied.pixel(x, y))
      {
        // The post-increment is zero for the first mismatch and no other, so one position with its
        // two colours is reported while all mismatches are counted.
        if (differing++ == 0)
        {
          first = QString("(%1, %2): %3 against %4")
                    .arg(x)
                    .arg(y)
                    .arg(describe(rendered.pixelColor(x, y)), describe(copied.pixelColor(x, y)));
        }
      }
    }
  }
  QVERIFY2(differing == 0, qPrintable(QString("%1 pixels differ, first at %2").arg(differing).arg(first)));
  // The image is really there: the corner voxel's colour.
  const unsigned char* corner = static_cast<unsigned char*>(image->GetScalarPointer(0, 0, 0));
  // Two equal but empty pictures would pass the loop above. Voxel (0, 0, 0) is at the bottom left,
  // so it is looked up in the last row.
  const QColor shown = copied.pixelColor(0, copied.height() - 1);
  QVERIFY2(isColor(shown, corner[0], corner[1], corner[2], 2), qPrintable(describe(shown)));
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::drawsHandedOnInBatches()
{
  // Many small models, as a scene of many nodes shows them: 400 spheres of
  // 2,000 triangles each, none wider than a few pixels.
  ctkVTKRenderView view;
  view.setOrientationWidgetVisible(false);
  vtkNew<vtkSphereSource> sphere;
  // The models stand 1 apart and are 0.8 wide, so they do not touch.
  sphere->SetRadius(0.4);
  sphere->SetThetaResolution(40);
  sphere->SetPhiResolution(27);
  // The number of triangles is read from the output directly, which stays empty until the source
  // has run. With 40 steps around and 27 from pole to pole there are 2 * 40 * 25 = 2,000
  // triangles, hence 6,000 indices.
  sphere->Update();
  const long long indicesPerSphere = 3 * sphere->GetOutput()->GetNumberOfPolys();
  QCOMPARE(indicesPerSphere, 6000LL);
  // Both values are in bytes. The struct lives on the stack of this test, and the observers reach
  // it by address.
  struct Peak
  {
    size_t Start = 0;
    size_t Highest = 0;
  } peak;
  // The mapper sends StartEvent as its turn to draw begins, so a sample sees what the draws before
  // it in the same frame still hold. Measuring after the frame would miss memory that is given
  // back at its end.
  vtkNew<vtkCallbackCommand> drawStarts;
  drawStarts->SetClientData(&peak);
  drawStarts->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) {
    Peak* peak = static_cast<Peak*>(clientData);
    peak->Highest = std::max(peak->Highest, mallinfo2().uordblks);
  });
  const int count = 400;
  for (int i = 0; i < count; ++i)
  {
    vtkNew<vtkPolyDataMapper> mapper;
    mapper->SetInputConnection(sphere->GetOutputPort());
    mapper->AddObserver(vtkCommand::StartEvent, drawStarts);
    vtkNew<vtkActor> actor;
    actor->SetMapper(mapper);
    // Fills a square of 20 by 20, with the remainder as the column and the whole quotient as the
    // row: model 45 stands at (5, 2).
    actor->SetPosition(i % 20, i / 20, 0.);
    view.renderer()->AddActor(actor);
  }
  view.resetCamera();
  QVERIFY(showAndSettle(&view, QSize(300, 300)));
  view.forceRender();
  // The two renders before the measurement create the buffers, shaders and caches that a first
  // frame needs. Their memory stays for good and would otherwise be counted as held while drawing.
  view.forceRender();

  const PFNGLDRAWRANGEELEMENTSPROC loaderDraw = __glewDrawRangeElements;
  QVERIFY(loaderDraw);
  const unsigned long long before = ctkVTKOpenGLNativeWidget::batchesHandedOn();
  // Both values start at the heap's present size. Highest can only grow from there, so the
  // unsigned subtraction further down cannot fall below zero. The batch counter is static and sums
  // over all widgets, hence the difference from its earlier value.
  peak.Start = peak.Highest = mallinfo2().uordblks;
  view.forceRender();
  // The render hands its 2.4 million indices on in batches, and leaves the
  // loader's entry point as it found it.
  const long long batches = static_cast<long long>(ctkVTKOpenGLNativeWidget::batchesHandedOn() - before);
  // At least 400 * 6,000 / IndicesPerBatch batches are needed if none may hold more than that many
  // indices. More are allowed, because batches need not be full.
  QVERIFY2(batches >= count * indicesPerSphere / ctkVTKOpenGLNativeWidget::IndicesPerBatch,
    qPrintable(QString::number(batches)));
  QVERIFY(__glewDrawRangeElements == loaderDraw);
  // What the heap holds more while the models are drawn: a software renderer
  // that bins the frame's triangles before it draws them holds about 20 MiB
  // here; in batches, next to nothing. (The test runs the driver's
  // rasterizer on the drawing thread, so that what it holds does not depend
  // on how far its own threads have got on a loaded machine.)
  const double heldMiB = (peak.Highest - peak.Start) / 1048576.;
  qInfo("%lld batches, %.2f MiB more held while drawing", batches, heldMiB);
  QVERIFY2(heldMiB < 4., qPrintable(QString("%1 MiB").arg(heldMiB)));
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::resolveBuffersOnlyWhenMultisampling()
{
  // A red sphere on blue: read back from the window (through the buffers a
  // multisampled picture is resolved into) and from the widget.
  ctkVTKRenderView view;
  view.setOrientationWidgetVisible(false);
  view.setBackgroundColor(QColor(0, 0, 255));
  // The second colour and the gradient flag are set as well, so the corner is plain blue whatever
  // a view starts with.
  view.setBackgroundColor2(QColor(0, 0, 255));
  view.setGradientBackground(false);
  vtkNew<vtkSphereSource> sphere;
  vtkNew<vtkPolyDataMapper> mapper;
  mapper->SetInputConnection(sphere->GetOutputPort());
  vtkNew<vtkActor> actor;
  actor->SetMapper(mapper);
  actor->GetProperty()->SetColor(1., 0., 0.);
  actor->GetProperty()->SetAmbient(1.);
  actor->GetProperty()->SetDiffuse(0.);
  view.renderer()->AddActor(actor);
  view.resetCamera();
  auto* window = vtkOpenGLRenderWindow::SafeDownCast(view.renderWindow());
  QVERIFY(window);
  QOpenGLWidget* widget = view.findChild<QOpenGLWidget*>();
  QVERIFY(widget);
  // Renders once and then checks the same two points in the window's read-back and in the widget's
  // framebuffer. Both ways are needed: a buffer let go too early could spoil one of them and leave
  // the other right. The label tells in the log which stage went wrong.
  auto pictureRight = [&](const char* what) {
    view.forceRender();
    const QImage read = windowImage(window);
    const QImage shown = widget->grabFramebuffer();
    for (const QImage& image : { read, shown })
    {
      const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
      const QColor corner = image.pixelColor(2, 2);
      if (!isColor(centre, 255, 0, 0) || !isColor(corner, 0, 0, 255))
      {
        qWarning("%s: centre %s, corner %s", what, qPrintable(describe(centre)), qPrintable(describe(corner)));
        return false;
      }
    }
    return true;
  };

  // Taken before the view is shown, because the release being counted happens during its first
  // renders. The counter is static, so the test works with differences.
  const unsigned long long before = ctkVTKOpenGLNativeWidget::resolveBuffersReleased();
  QVERIFY(showAndSettle(&view, QSize(160, 120)));
  QVERIFY(pictureRight("single-sampled"));
  QVERIFY(pictureRight("single-sampled, again"));
  // Let go once, not at every render.
  QCOMPARE(ctkVTKOpenGLNativeWidget::resolveBuffersReleased() - before, 1ULL);

  window->SetMultiSamples(4);
  QVERIFY(pictureRight("multisampled"));
  // A driver may grant fewer samples than asked for. Without this check the multisampled stage
  // would pass while drawing single-sampled.
  QVERIFY2(window->GetRenderFramebuffer()->GetMultiSamples() > 1, "the driver gave no multisampled framebuffer");
  QVERIFY(pictureRight("multisampled, again"));
  // While multisampling is on, the buffers are needed to resolve the picture and must be kept, so
  // the count does not move.
  QCOMPARE(ctkVTKOpenGLNativeWidget::resolveBuffersReleased() - before, 1ULL);

  // Going back to single-sampled makes the buffers idle a second time, so the count rises by one
  // more, to 2, and stays there through the resize below.
  window->SetMultiSamples(0);
  QVERIFY(pictureRight("single-sampled after multisampling"));
  QCOMPARE(ctkVTKOpenGLNativeWidget::resolveBuffersReleased() - before, 2ULL);

  // A new size resizes the framebuffers: none comes back to resolve into.
  view.resize(200, 150);
  QTest::qWait(50);
  QVERIFY(pictureRight("resized"));
  QCOMPARE(window->GetRenderFramebuffer()->GetLastSize()[0], 200 * static_cast<int>(widget->devicePixelRatioF()));
  QCOMPARE(ctkVTKOpenGLNativeWidget::resolveBuffersReleased() - before, 2ULL);
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::textsMadeWhenUsed_data()
{
  // One body serves both kinds of view. The flag chooses which is built and whether the checks on
  // the light box are made.
  QTest::addColumn<bool>("sliceView");
  QTest::newRow("render view") << false;
  QTest::newRow("slice view") << true;
}

void ctkVTKViewsTest::textsMadeWhenUsed()
{
  QFETCH(bool, sliceView);
  std::unique_ptr<ctkVTKAbstractView> view;
  vtkLightBoxRendererManager* lightBox = nullptr;
  if (sliceView)
  {
    // The light box is reachable through the slice view's own type, so it is fetched before the
    // view goes into the pointer to the base class. The plain pointer to it is valid as long as
    // that view lives.
    auto* slice = new ctkVTKSliceView;
    lightBox = slice->lightBoxRendererManager();
    view.reset(slice);
  }
  else
  {
    view.reset(new ctkVTKRenderView);
    view->setOrientationWidgetVisible(false);
  }
  view->setBackgroundColor(QColor(0, 0, 80));
  QVERIFY(showAndSettle(view.get(), QSize(160, 120)));
  view->forceRender();
  vtkRenderWindow* window = view->renderWindow();

  // Nothing to show: no annotation and no frame rate text in the scene.
  QCOMPARE(mainLayerProps(window, "vtkCornerAnnotation"), 0);
  QCOMPARE(mainLayerProps(window, "vtkTextActor"), 0);
  // The picture without any text is the reference for the comparisons below, so the window must
  // keep its size until the end of the test.
  const QImage empty = windowImage(window);
  const QRect whole = empty.rect();

  // Asked for, they are made in the first renderer, and draw nothing while
  // their texts are empty.
  vtkCornerAnnotation* annotation = view->cornerAnnotation();
  QVERIFY(annotation);
  // A second request must return the annotation made by the first, not add another one to the
  // scene.
  QCOMPARE(view->cornerAnnotation(), annotation);
  int annotations = 1;
  if (lightBox)
  {
    QVERIFY(lightBox->GetCornerAnnotation(0));
    QVERIFY(lightBox->GetRenderer(0)->HasViewProp(lightBox->GetCornerAnnotation(0)));
    // A slice view has two annotations in its main layer: the view's own and the one that the
    // light box keeps for its first renderer. A render view has one.
    ++annotations;
  }
  QCOMPARE(mainLayerProps(window, "vtkCornerAnnotation"), annotations);
  QVERIFY(window->GetRenderers()->GetFirstRenderer()->HasViewProp(annotation));
  view->forceRender();
  QCOMPARE(differingPixels(windowImage(window), empty, whole), 0);

  // A text shows in the upper left corner.
  view->setCornerAnnotationText("Patient A");
  QCOMPARE(view->cornerAnnotationText(), QString("Patient A"));
  view->forceRender();
  const QImage annotated = windowImage(window);
  const QRect upperLeft(0, 0, whole.width() / 2, whole.height() / 2);
  QVERIFY(differingPixels(annotated, empty, upperLeft) > 20);
  // The upper left quarter ends at (79, 59) in a picture of 160 x 120, so this rectangle starts at
  // (80, 60) and covers the quarter diagonally opposite. A text in the upper left must leave it
  // untouched.
  QCOMPARE(differingPixels(annotated, empty, QRect(upperLeft.bottomRight() + QPoint(1, 1), whole.bottomRight())), 0);
  if (lightBox)
  {
    lightBox->SetCornerAnnotationText("Slice 1");
    QCOMPARE(QString(lightBox->GetCornerAnnotation(0)->GetText(vtkCornerAnnotation::UpperLeft)), QString("Slice 1"));
  }

  // The frame rate shows in the lower right corner once asked for.
  view->setFPSVisible(true);
  QCOMPARE(mainLayerProps(window, "vtkTextActor"), 1);
  view->forceRender();
  view->forceRender();
  const QImage withRate = windowImage(window);
  const QRect lowerRight(whole.width() / 2, whole.height() / 2, whole.width() / 2, whole.height() / 2);
  QVERIFY(differingPixels(withRate, empty, lowerRight) > 20);
  view->setFPSVisible(false);
  view->forceRender();
  // The comparison is limited to the lower right quarter, because the annotation text is still on
  // show in the upper left.
  QCOMPARE(differingPixels(windowImage(window), empty, lowerRight), 0);
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::widgetPictureOpaque_data()
{
  // The rows vary the two things that can leave alpha below 1 in the rendered picture: the
  // background itself and a translucent model over it.
  QTest::addColumn<double>("backgroundAlpha");
  QTest::addColumn<double>("sphereOpacity");
  QTest::newRow("opaque background") << 1. << 1.;
  QTest::newRow("transparent background") << 0. << 1.;
  QTest::newRow("translucent sphere on a transparent background") << 0. << 0.5;
}

void ctkVTKViewsTest::widgetPictureOpaque()
{
  QFETCH(double, backgroundAlpha);
  QFETCH(double, sphereOpacity);
  ctkVTKRenderView view;
  view.setOrientationWidgetVisible(false);
  view.setBackgroundColor(QColor(40, 80, 160));
  view.renderer()->SetBackgroundAlpha(backgroundAlpha);
  vtkSmartPointer<vtkActor> sphere = makeSphere(1., 0.5, 0.);
  sphere->GetProperty()->SetOpacity(sphereOpacity);
  view.renderer()->AddActor(sphere);
  view.resetCamera();
  QVERIFY(showAndSettle(&view, QSize(80, 60)));
  QOpenGLWidget* widget = view.findChild<QOpenGLWidget*>();
  QVERIFY(widget);
  view.forceRender();

  // The widget's framebuffer has no alpha: the window composes it as opaque
  // without a clear of its alpha after each copy of the picture.
  widget->makeCurrent();
  QOpenGLFunctions* functions = widget->context()->functions();
  // A QOpenGLWidget draws into a framebuffer object of its own, not into number 0, so that one has
  // to be bound for the queries. The context must be current throughout, hence the makeCurrent()
  // and doneCurrent() around this block.
  functions->glBindFramebuffer(GL_FRAMEBUFFER, widget->defaultFramebufferObject());
  // Starting from -1 keeps a query that wrote nothing from passing as the expected 0 bits. The red
  // size is asked for as well, to show that the attachment was really looked at.
  GLint alphaBits = -1;
  functions->glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
    GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
  GLint redBits = -1;
  functions->glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
    GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &redBits);
  widget->doneCurrent();
  QCOMPARE(alphaBits, 0);
  QCOMPARE(redBits, 8);

  // Whatever the alpha of the rendered picture, the widget shows its colours
  // opaque, pixel for pixel.
  const QImage rendered = windowImage(view.renderWindow()).convertToFormat(QImage::Format_RGB888);
  // Left in the format of the grab, so that its alpha can be examined below.
  const QImage shown = widget->grabFramebuffer();
  QCOMPARE(shown.size(), rendered.size());
  int translucent = 0;
  int differing = 0;
  for (int y = 0; y < shown.height(); ++y)
  {
    for (int x = 0; x < shown.width(); ++x)
    {
      const QRgb pixel = shown.pixel(x, y);
      translucent += qAlpha(pixel) != 255 ? 1 : 0;
      // The mask drops the top byte, which is alpha, and compares the colour alone. Alpha is
      // counted separately on the line before.
      differing += (pixel & 0xffffff) != (rendered.pixel(x, y) & 0xffffff) ? 1 : 0;
    }
  }
  QCOMPARE(translucent, 0);
  QCOMPARE(differing, 0);
  QVERIFY2(isColor(shown.pixelColor(1, 1), 40, 80, 160, 1), qPrintable(describe(shown.pixelColor(1, 1))));
  // At opacity 0.5 the front and back surfaces let 0.5 * 0.5 = 0.25 of the background through. Red
  // is then 0.75 * 255 + 0.25 * 40, about 201; green 0.75 * 127.5 + 0.25 * 80, about 116; blue
  // 0.25 * 160 = 40.
  const QColor centre = shown.pixelColor(shown.width() / 2, shown.height() / 2);
  // Half opaque, the sphere's front and back over the background: three
  // quarters of its colour.
  QVERIFY2(sphereOpacity < 1. ? isColor(centre, 201, 116, 40, 3) : isColor(centre, 255, 128, 0, 2),
    qPrintable(describe(centre)));
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::lightBoxLayout()
{
  // Two slices: slice 0 is white, slice 1 is gray.
  vtkNew<vtkImageData> image;
  image->SetDimensions(10, 10, 2);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  unsigned char* scalars = static_cast<unsigned char*>(image->GetScalarPointer());
  // With one byte per voxel and slices of 10 x 10, slice 0 takes bytes 0 to 99 and slice 1 bytes
  // 100 to 199.
  std::fill(scalars, scalars + 100, 255);
  std::fill(scalars + 100, scalars + 200, 100);
  vtkNew<vtkTrivialProducer> producer;
  producer->SetOutput(image);

  ctkVTKSliceView view;
  view.resize(200, 100);
  view.setBackgroundColor(QColor(0, 0, 0));
  view.setImageDataConnection(producer->GetOutputPort());
  view.setRenderWindowLayout(1, 3);
  vtkLightBoxRendererManager* manager = view.lightBoxRendererManager();
  QCOMPARE(manager->GetNumberOfRenderers(), 3);
  QCOMPARE(view.lightBoxRendererManagerColumnCount(), 3);
  // Ids run along the rows, so in a layout of 1 x 3 the cell (0, 2) is renderer 2. A row outside
  // the layout gives no renderer, as the next check shows.
  QVERIFY(manager->GetRenderer(0, 2) == manager->GetRenderer(2));
  QVERIFY(!manager->GetRenderer(1, 0));
  QCOMPARE(manager->GetRenderer(2)->GetBackground()[0], 0.);
  // New renderers get the view's background.
  view.setBackgroundColor(QColor(0, 0, 255));
  QCOMPARE(manager->GetRenderer(2)->GetBackground()[2], 1.);

  view.setHighlightedBoxColor(QColor(255, 0, 0));
  QCOMPARE(manager->GetHighlightedBoxColor()[0], 1.);
  // Cell (0, 1) is renderer 1. Its neighbour is checked too, so a highlight applied to the whole
  // layout would be noticed.
  manager->SetHighlighted(0, 1, true);
  QVERIFY(manager->GetHighlighted(0, 1));
  QVERIFY(!manager->GetHighlightedById(0));

  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  view.forceRender();
  const QImage shown = windowImage(view.renderWindow());
  const int width = shown.width();
  const int bottom = shown.height() - 1;
  // Whole division gives 66 for a width of 200, while the viewports meet near 66.7 and 133.3. The
  // probes at third + 5 and 2 * third + 5 are far enough in to lie in the right renderer, and the
  // first two still hit a slice of 10 x 10 pixels.
  const int third = width / 3;
  // Renderer 0: slice 0 (white); renderer 1: slice 1 (gray); renderer 2: no slice.
  QVERIFY2(isColor(shown.pixelColor(3, bottom - 3), 255, 255, 255),
    qPrintable(describe(shown.pixelColor(3, bottom - 3))));
  QVERIFY2(isColor(shown.pixelColor(third + 5, bottom - 5), 100, 100, 100),
    qPrintable(describe(shown.pixelColor(third + 5, bottom - 5))));
  QVERIFY2(isColor(shown.pixelColor(2 * third + 5, bottom - 5), 0, 0, 255),
    qPrintable(describe(shown.pixelColor(2 * third + 5, bottom - 5))));
  // The highlight box of renderer 1 is drawn on its border.
  bool redBorder = false;
  // Where the line falls to the pixel is left open: the top four rows over the width of renderer 1
  // are searched for one reddish pixel. The tolerance of 40 allows for smoothing of the line.
  for (int x = third; x < 2 * third && !redBorder; ++x)
  {
    for (int y = 0; y < 4 && !redBorder; ++y)
    {
      redBorder = isColor(shown.pixelColor(x, y), 255, 0, 0, 40);
    }
  }
  QVERIFY(redBorder);

  vtkNew<vtkLightBoxRendererManager> other;
  // This manager was never given a render window, so the checks below also show that a layout can
  // be refused in that state.
  QVERIFY(!other->IsInitialized());
  int errors = 0;
  vtkNew<vtkCallbackCommand> errorCounter;
  errorCounter->SetClientData(&errors);
  errorCounter->SetCallback(
    [](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  // With an observer on ErrorEvent, VTK's error macro calls it instead of printing to the output
  // window. The expected error can thus be counted without filling the log.
  other->AddObserver(vtkCommand::ErrorEvent, errorCounter);
  other->SetRenderWindowLayout(0, 2); // refused
  // One error, and the old layout of one column stays in force. Column 1 is then outside it, so
  // its id is -1.
  QCOMPARE(errors, 1);
  QCOMPARE(other->GetRenderWindowColumnCount(), 1);
  QCOMPARE(other->ComputeRendererId(0, 1), -1);
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::sliceViewResizedSignal()
{
  ctkVTKSliceView view;
  QSignalSpy spy(&view, SIGNAL(resized(QSize)));
  view.resize(150, 90);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QTRY_VERIFY(spy.count() > 0);
  // Other sizes may be reported while the window is being set up, so the last signal is the one
  // that matters.
  QCOMPARE(spy.last().at(0).toSize(), QSize(150, 90));
  view.resize(170, 80);
  QTRY_COMPARE(spy.last().at(0).toSize(), QSize(170, 80));
  QVERIFY(view.overlayRenderer());
  QVERIFY(view.overlayCornerAnnotation());
  // Layer 1 is drawn over the slices of layer 0.
  QCOMPARE(view.overlayRenderer()->GetLayer(), 1);
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::quickFitCornerAnnotationDrawsAsPlain_data()
{
  // Each row is a sequence of drawings: a window size, then the texts of
  // the left edge, the upper edge and the lower left corner. The quick fit
  // starts its fitting elsewhere than the plain annotation (from the line
  // height limit, then from its last fit): growing, shrinking, a longer
  // text, a text taken away, all texts empty and back.
  QTest::addColumn<QStringList>("steps");
  // The fields are divided by bars, and a step must have all four: a trailing bar stands for an
  // empty lower left text. The steps of a row are drawn in the same windows one after another, so
  // a later fit starts from what the earlier one left behind.
  QTest::newRow("letters in a slice view") << QStringList{ "493x370|R|S|" };
  QTest::newRow("a volume's name, then resized") << QStringList{ "493x370|R|S|B: KmeansTest_T1UCharRaw",
    "300x200|R|S|B: KmeansTest_T1UCharRaw", "800x700|R|S|B: KmeansTest_T1UCharRaw" };
  QTest::newRow("width bounds the font") << QStringList{
    "160x400|L|A|F: a rather long name of a foreground volume (0.50)\nB: background"
  };
  QTest::newRow("text changes") << QStringList{ "400x300|R|S|", "400x300|R|S|L: labels (1.00)\nF: second\nB: first",
    "400x300|R||", "400x300|||", "400x300|P|I|B: first" };
  QTest::newRow("tiny view, no text shown") << QStringList{ "40x30|R|S|B: first", "400x300|R|S|B: first" };
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::quickFitCornerAnnotationDrawsAsPlain()
{
  QFETCH(QStringList, steps);
  // The annotation is held by its base class, so the plain and the quick one go through exactly
  // the same calls.
  struct Window
  {
    vtkNew<vtkRenderWindow> window;
    vtkNew<vtkRenderer> renderer;
    vtkSmartPointer<vtkCornerAnnotation> annotation;
  };
  Window windows[2];
  // Index 0 is the reference and index 1 the one under test.
  windows[0].annotation = vtkSmartPointer<vtkCornerAnnotation>::New();
  windows[1].annotation = vtkSmartPointer<vtkQuickFitCornerAnnotation>::New();
  for (Window& window : windows)
  {
    window.window->SetOffScreenRendering(1);
    window.window->SetMultiSamples(0);
    window.window->AddRenderer(window.renderer);
    // Both get the same limits. Depending on the window, the line height (7 % of it), the width or
    // the maximum size of 14 decides the font, and the rows are chosen to meet different cases.
    window.annotation->SetMaximumLineHeight(0.07);
    window.annotation->GetTextProperty()->ShadowOn();
    window.annotation->SetMaximumFontSize(14);
    window.renderer->AddViewProp(window.annotation);
  }
  for (const QString& step : steps)
  {
    // split() keeps empty parts by default, so "400x300|||" still yields four fields, the last
    // three empty.
    const QStringList fields = step.split('|');
    QCOMPARE(fields.size(), 4);
    const QStringList size = fields[0].split('x');
    QImage images[2];
    for (int i = 0; i < 2; ++i)
    {
      Window& window = windows[i];
      window.window->SetSize(size[0].toInt(), size[1].toInt());
      // The UTF-8 bytes belong to a temporary that lives to the end of the statement. That is long
      // enough, as SetText takes a copy of the string.
      window.annotation->SetText(vtkCornerAnnotation::LeftEdge, fields[1].toUtf8().constData());
      window.annotation->SetText(vtkCornerAnnotation::UpperEdge, fields[2].toUtf8().constData());
      window.annotation->SetText(vtkCornerAnnotation::LowerLeft, fields[3].toUtf8().constData());
      window.window->Render();
      // A second drawing with nothing changed keeps the picture.
      window.window->Render();
      images[i] = windowImage(window.window);
    }
    QVERIFY(!images[0].isNull());
    // The comparison means something: texts show (but in a view too small
    // for any font).
    if (!(fields[1] + fields[2] + fields[3]).isEmpty() && size[1].toInt() >= 100)
    {
      // The renderers keep VTK's black background, so any pixel that is not black comes from a
      // text. Without this check, two windows that both drew nothing would count as equal.
      QImage blank(images[0].size(), images[0].format());
      blank.fill(Qt::black);
      QVERIFY2(differingPixels(images[0], blank, blank.rect()) > 0, qPrintable(step));
    }
    QCOMPARE(images[1].size(), images[0].size());
    // Exact equality, without tolerance: even one pixel of different smoothing means that another
    // font size or position was chosen.
    QVERIFY2(images[1] == images[0],
      qPrintable(
        QString("%1: %2 pixels differ").arg(step).arg(differingPixels(images[0], images[1], images[0].rect()))));
  }
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::thumbnailFollowsRenderer()
{
  ctkVTKRenderView main;
  vtkSmartPointer<vtkActor> sphere = makeSphere(1., 0., 0.);
  main.renderer()->AddActor(sphere);

  ctkVTKThumbnailView thumbnail;
  // The thumbnail shows the same actor objects as the main view, not copies, so HasViewProp can
  // look for the very pointer.
  thumbnail.setRendererToListen(main.renderer());
  QCOMPARE(thumbnail.rendererToListen(), main.renderer());
  QVERIFY(thumbnail.renderer()->HasViewProp(sphere));

  // A prop added to the listened renderer shows after that renderer renders.
  vtkSmartPointer<vtkActor> second = makeSphere(0., 1., 0.);
  second->SetPosition(100., 0., 0.);
  main.renderer()->AddActor(second);
  main.resize(80, 80);
  thumbnail.resize(80, 80);
  main.show();
  thumbnail.show();
  QVERIFY(QTest::qWaitForWindowExposed(&main));
  QVERIFY(QTest::qWaitForWindowExposed(&thumbnail));
  // The thumbnail picks up changes when the listened renderer renders, not when a prop is added to
  // it. The forced render is therefore needed before the check.
  main.forceRender();
  QVERIFY(thumbnail.renderer()->HasViewProp(second));
  double bounds[6];
  thumbnail.renderer()->ComputeVisiblePropBounds(bounds);
  // The second sphere is centred at x = 100 with radius 10. Its facets end slightly short of 110,
  // because no ring of points falls exactly on the equator, so 109 is asked for.
  QVERIFY(bounds[1] >= 109.);

  main.renderer()->RemoveActor(second);
  // A removal reaches the thumbnail the same way, at the next render of the main view.
  main.forceRender();
  QVERIFY(!thumbnail.renderer()->HasViewProp(second));

  thumbnail.setRendererToListen(nullptr);
  QVERIFY(!thumbnail.renderer()->HasViewProp(sphere));
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::chartViewPlotsAndBounds()
{
  ctkVTKChartView view;
  QVERIFY(view.chart());
  QVERIFY(view.scene());
  QCOMPARE(view.numberOfPlots(), 0);

  vtkSmartPointer<vtkTable> table = makeTable({ { 1., 3. }, { 2., -1. }, { 3., 4. }, { 4., 2. }, { 6., 0. } });
  vtkNew<vtkPlotLine> line;
  line->SetInputData(table, 0, 1);

  QSignalSpy added(&view, SIGNAL(plotAdded(vtkPlot*)));
  QSignalSpy boundsChanged(&view, SIGNAL(boundsChanged()));
  // Adding the same plot again or adding null must change nothing and send no signal, so after
  // three calls there is one plot and one signal of each kind.
  view.addPlot(line);
  view.addPlot(line); // already there
  view.addPlot(nullptr);
  QCOMPARE(view.numberOfPlots(), 1);
  QCOMPARE(added.count(), 1);
  QCOMPARE(boundsChanged.count(), 1);

  // Four pairs of minimum and maximum, in the order left, bottom, right, top. The table's y values
  // reach from -1 to 4 and its x values from 1 to 6.
  double bounds[8];
  view.chartBounds(bounds);
  // left (y) and bottom (x) axes carry the plot; right and top are empty.
  QCOMPARE(bounds[0], -1.);
  QCOMPARE(bounds[1], 4.);
  QCOMPARE(bounds[2], 1.);
  QCOMPARE(bounds[3], 6.);
  QCOMPARE(bounds[4], 0.);
  QCOMPARE(bounds[7], 0.);

  // A pair whose minimum is above its maximum, here 1 and 0, means that no bounds are set for that
  // axis. So only the left axis is overridden, with -10 to 10.
  double user[8] = { -10., 10., 1., 0., 1., 0., 1., 0. };
  view.setChartUserBounds(user);
  view.chartBounds(bounds);
  QCOMPARE(bounds[0], -10.);
  QCOMPARE(bounds[1], 10.);
  QCOMPARE(bounds[2], 1.); // bottom stays computed
  QCOMPARE(bounds[3], 6.);

  QSignalSpy extentChanged(&view, SIGNAL(extentChanged()));
  // Bounds describe the data or the user's choice, the extent is what the axes show. This call
  // copies the first to the second, so the extent takes over both the user's left range and the
  // computed bottom one.
  view.setAxesToChartBounds();
  double extent[8];
  view.chartExtent(extent);
  QCOMPARE(extent[0], -10.);
  QCOMPARE(extent[1], 10.);
  QCOMPARE(extent[2], 1.);
  QCOMPARE(extent[3], 6.);
  QVERIFY(extentChanged.count() > 0);

  view.setTitle("Intensity");
  QCOMPARE(view.title(), QString("Intensity"));

  QSignalSpy removed(&view, SIGNAL(plotRemoved(vtkPlot*)));
  view.removePlot(line);
  // Removing a plot that has already gone is harmless and sends no second signal.
  view.removePlot(line);
  QCOMPARE(view.numberOfPlots(), 0);
  QCOMPARE(removed.count(), 1);
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::chartViewRendersAndExportsSVG()
{
  ctkVTKChartView view;
  view.resize(300, 200);

  vtkSmartPointer<vtkTable> table = makeTable({ { 0., 0. }, { 1., 10. }, { 2., 0. }, { 3., 10. } });
  vtkNew<vtkPlotLine> line;
  line->SetInputData(table, 0, 1);
  line->SetColor(255, 0, 0, 255);
  line->SetWidth(4.);
  view.addPlot(line);
  view.setTitle("Known values");

  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  view.renderWindow()->Render();

  const QImage shown = ctk::grabVTKWidget(&view);
  int redPixels = 0;
  for (int j = 0; j < shown.height(); ++j)
  {
    for (int i = 0; i < shown.width(); ++i)
    {
      // The wide tolerance lets smoothed edges of the line count as red. The line is 4 pixels
      // wide, so well over 200 such pixels are expected.
      redPixels += isColor(shown.pixelColor(i, j), 255, 0, 0, 60) ? 1 : 0;
    }
  }
  QVERIFY2(redPixels > 200, qPrintable(QString::number(redPixels)));

  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString prefix = dir.filePath("chart");
  vtkNew<vtkGL2PSExporter> exporter;
  exporter->SetFileFormatToSVG();
  // The content is searched as plain text below, which a compressed file would not allow.
  exporter->CompressOff();
  exporter->SetRenderWindow(view.renderWindow());
  // The exporter adds the extension itself, so the prefix is given without it and the file is
  // opened as prefix plus ".svg".
  exporter->SetFilePrefix(prefix.toUtf8().constData());
  exporter->Update();

  QFile svg(prefix + ".svg");
  QVERIFY2(svg.open(QIODevice::ReadOnly), qPrintable(svg.fileName()));
  const QString content = QString::fromUtf8(svg.readAll());
  QVERIFY(content.contains("<svg"));
  QVERIFY(content.contains(">Known values</text>"));
  // The plot is one red polyline through the 4 points of the table, in
  // order: x grows, and the y values alternate between two levels (SVG y
  // grows downwards, so the 0 values lie below the 10 values).
  const QRegularExpression redLine("<polyline[^>]*stroke=\"#ff0000\"[^>]*points=\"([^\"]*)\"");
  QRegularExpressionMatchIterator lines = redLine.globalMatch(content);
  QVERIFY(lines.hasNext());
  const QStringList points = lines.next().captured(1).split(' ', Qt::SkipEmptyParts);
  // A second red polyline would mean that the plot was drawn twice or broken into pieces, so the
  // iterator has to be exhausted after the first match.
  QVERIFY(!lines.hasNext());
  QCOMPARE(points.size(), 4);
  QList<QPointF> coordinates;
  for (const QString& point : points)
  {
    const QStringList xy = point.split(',');
    QCOMPARE(xy.size(), 2);
    coordinates << QPointF(xy[0].toDouble(), xy[1].toDouble());
  }
  for (int i = 1; i < 4; ++i)
  {
    QVERIFY(coordinates[i].x() > coordinates[i - 1].x());
  }
  // Points 0 and 2 have the table value 0, points 1 and 3 the value 10. Equal values must lie on
  // the same level to within half a unit, and the two levels must be clearly apart.
  QVERIFY(qAbs(coordinates[0].y() - coordinates[2].y()) < 0.5);
  QVERIFY(qAbs(coordinates[1].y() - coordinates[3].y()) < 0.5);
  QVERIFY(coordinates[0].y() > coordinates[1].y() + 50.);
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::scalarsToColorsView()
{
  vtkNew<vtkColorTransferFunction> colors;
  // Both ends have the same red, so every value in between is red as well and the colour bar can
  // be checked by counting red pixels.
  colors->AddRGBPoint(0., 1., 0., 0.);
  colors->AddRGBPoint(100., 1., 0., 0.);

  ctkVTKScalarsToColorsView view;
  // Pairs for x and y. Points may lie practically anywhere along x, but their height is limited to
  // 0 to 1.
  double valid[4] = { -1e299, 1e299, 0., 1. };
  view.setValidBounds(valid);
  // A plot without function first, then the function given to the plots.
  QCOMPARE(view.addColorTransferFunction(nullptr, true).size(), 2);
  // An editable function is shown by two plots: one draws the function, the other its control
  // points. Both exist even before there is a function to show.
  QCOMPARE(view.numberOfPlots(), 2);
  QCOMPARE(view.functionPlots().size(), 1);
  QCOMPARE(view.controlPointsItems().size(), 1);
  QCOMPARE(view.controlPointsItems()[0]->GetValidBounds()[3], 1.);
  view.setColorTransferFunctionToPlots(colors, true);
  QCOMPARE(view.controlPointsItems()[0]->GetNumberOfPoints(), vtkIdType(2));
  QVERIFY(view.controlPointsItems()[0]->GetVisible());

  QSignalSpy changed(&view, SIGNAL(functionChanged()));
  // The point is added to the function itself, not through the view. The view has to notice by
  // watching the function.
  colors->AddRGBPoint(50., 1., 0., 0.);
  QVERIFY(changed.count() >= 1);
  QCOMPARE(view.controlPointsItems()[0]->GetNumberOfPoints(), vtkIdType(3));

  double bounds[8];
  view.chartBounds(bounds);
  QCOMPARE(bounds[2], 0.);
  QCOMPARE(bounds[3], 100.);
  // Entries 2 and 3 are the bottom axis, so the plots get the x range 1 to 50. In their own user
  // bounds x comes first, at entries 0 and 1.
  bounds[2] = 1.;
  bounds[3] = 50.;
  view.setPlotsUserBounds(bounds);
  QCOMPARE(view.functionPlots()[0]->GetUserBounds()[0], 1.);
  QCOMPARE(view.functionPlots()[0]->GetUserBounds()[1], 50.);
  QCOMPARE(view.controlPointsItems()[0]->GetUserBounds()[1], 50.);
  // The full range is put back, so that the bar fills the axis again for the pixel count below.
  bounds[2] = 0.;
  bounds[3] = 100.;
  view.setPlotsUserBounds(bounds);

  // The color bar renders in the function's color.
  view.resize(200, 100);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  view.setAxesToChartBounds();
  view.renderWindow()->Render();
  const QImage shown = ctk::grabVTKWidget(&view);
  int red = 0;
  for (int j = 0; j < shown.height(); ++j)
  {
    for (int i = 0; i < shown.width(); ++i)
    {
      red += isColor(shown.pixelColor(i, j), 255, 0, 0, 40) ? 1 : 0;
    }
  }
  QVERIFY2(red > shown.width() * shown.height() / 10, qPrintable(QString::number(red)));

  // Not editable: the control points are hidden.
  view.setColorTransferFunctionToPlots(colors, false);
  QVERIFY(!view.controlPointsItems()[0]->GetVisible());

  vtkNew<vtkPiecewiseFunction> opacity;
  opacity->AddPoint(0., 0.);
  opacity->AddPoint(100., 1.);
  // A function that is not editable comes without control points, so one plot is added instead of
  // two.
  QCOMPARE(view.addOpacityFunction(opacity, false).size(), 1);
  QCOMPARE(view.functionPlots().size(), 2);
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::scalarsToColorsWidgetEditsPoints()
{
  vtkNew<vtkColorTransferFunction> colors;
  colors->AddRGBPoint(0., 1., 0., 0.);
  colors->AddRGBPoint(50., 0., 1., 0.);
  colors->AddRGBPoint(100., 0., 0., 1.);

  ctkVTKScalarsToColorsWidget widget;
  QVERIFY(!widget.currentControlPointsItem());
  QCOMPARE(widget.currentPoint(), -1);
  // The function is added to the view inside the widget. The widget must notice the new control
  // points and make them current by itself.
  widget.view()->addColorTransferFunction(colors, true);
  QVERIFY(widget.currentControlPointsItem());
  QSpinBox* pointSpinBox = widget.findChild<QSpinBox*>("PointIdSpinBox");
  // Point ids start at 0, so three points give a maximum of 2.
  QCOMPARE(pointSpinBox->maximum(), 2);

  QSignalSpy pointChanged(&widget, SIGNAL(currentPointChanged(int)));
  widget.setCurrentPoint(1);
  QCOMPARE(widget.currentPoint(), 1);
  QCOMPARE(pointSpinBox->value(), 1);
  QVERIFY(pointChanged.count() >= 1);
  QCOMPARE(widget.findChild<ctkColorPickerButton*>("ColorPickerButton")->color(), QColor(0, 255, 0));
  QCOMPARE(widget.findChild<QDoubleSpinBox*>("XSpinBox")->value(), 50.);

  widget.setCurrentPointColor(QColor(255, 255, 255));
  // A colour node holds x, red, green, blue, midpoint and sharpness, in that order. Entries 1 and
  // 3 are therefore red and blue, and entry 0 is the position.
  double node[6];
  colors->GetNodeValue(1, node);
  QCOMPARE(node[1], 1.);
  QCOMPARE(node[3], 1.);

  widget.setCurrentPointX(70.);
  colors->GetNodeValue(1, node);
  QCOMPARE(node[0], 70.);
  QCOMPARE(widget.findChild<QDoubleSpinBox*>("XSpinBox")->value(), 70.);
  // Points stay ordered: a move onto or past a neighbour is refused.
  widget.setCurrentPointX(100.);
  // The neighbour is at 100, so the first attempt would land on it and the second would pass it.
  // Point 1 must still be at 70, and no point may have been swallowed by another.
  widget.setCurrentPointX(130.);
  colors->GetNodeValue(1, node);
  QCOMPARE(node[0], 70.);
  QCOMPARE(colors->GetSize(), 3);

  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no point 5"));
  widget.setCurrentPoint(5);
  QCOMPARE(widget.currentPoint(), 1);

  // A point changed elsewhere shows in the editor.
  colors->GetNodeValue(1, node);
  // Entry 2 is green. The point was white, so taking its green away leaves (255, 0, 255), which
  // the colour button must show although the change did not go through the widget.
  node[2] = 0.;
  colors->SetNodeValue(1, node);
  QCOMPARE(widget.findChild<ctkColorPickerButton*>("ColorPickerButton")->color(), QColor(255, 0, 255));

  widget.show();
  // isVisible() is false for any child of a window that is not shown, so the visibility checks
  // below mean something only after this.
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  widget.setVerticalSliderVisible(false);
  QVERIFY(!widget.isVerticalSliderVisible());
  QVERIFY(widget.isHorizontalSliderVisible());
  widget.setEditColors(false);
  QVERIFY(!pointSpinBox->isVisible());
  // Choosing another point refreshes the editor, and this must not bring the hidden colour button
  // back.
  widget.setCurrentPoint(0);
  QVERIFY(!widget.findChild<ctkColorPickerButton*>("ColorPickerButton")->isVisible());

  // The horizontal range chooses the visible part of the axis.
  widget.setXRange(20., 60.);
  double extent[8];
  widget.view()->chartExtent(extent);
  QCOMPARE(extent[2], 20.);
  QCOMPARE(extent[3], 60.);

  // Opacity functions edit their values.
  vtkNew<vtkPiecewiseFunction> opacity;
  opacity->AddPoint(0., 0.);
  opacity->AddPoint(100., 0.5);
  ctkVTKScalarsToColorsWidget opacityWidget;
  opacityWidget.view()->addOpacityFunction(opacity, true);
  opacityWidget.setCurrentPoint(1);
  // The value 2 is above the valid range and must be limited to 1, both in the function and in the
  // spin box.
  opacityWidget.setCurrentPointOpacity(2.);
  double value[4];
  opacity->GetNodeValue(1, value);
  QCOMPARE(value[1], 1.);
  QCOMPARE(opacityWidget.findChild<QDoubleSpinBox*>("OpacitySpinBox")->value(), 1.);
}

namespace
{
// There is one overload per function type because their nodes differ in length: GetNodeValue
// writes four numbers here and six for a colour function, and the array has to have room for all
// of them.
QList<double> xs(vtkPiecewiseFunction* function)
{
  QList<double> values;
  for (int i = 0; i < function->GetSize(); ++i)
  {
    double node[4];
    function->GetNodeValue(i, node);
    values << node[0];
  }
  return values;
}

QList<double> xs(vtkColorTransferFunction* function)
{
  QList<double> values;
  for (int i = 0; i < function->GetSize(); ++i)
  {
    double node[6];
    function->GetNodeValue(i, node);
    values << node[0];
  }
  return values;
}

// Lists of different length are never near, so a lost or extra point fails the check. Positions
// may differ by up to 0.001.
bool near(const QList<double>& actual, const QList<double>& expected)
{
  if (actual.size() != expected.size())
  {
    return false;
  }
  for (int i = 0; i < actual.size(); ++i)
  {
    if (qAbs(actual[i] - expected[i]) > 1e-3)
    {
      return false;
    }
  }
  return true;
}

QString describe(const QList<double>& values)
{
  QStringList texts;
  for (double value : values)
  {
    texts << QString::number(value);
  }
  return texts.join(", ");
}

/// A volume property with a color ramp over 0..100 and a 3-point opacity.
vtkSmartPointer<vtkVolumeProperty> makeVolumeProperty()
{
  // The property keeps its own references to both functions, so they outlive the local pointers.
  // Tests fetch them again from component 0.
  auto property = vtkSmartPointer<vtkVolumeProperty>::New();
  vtkNew<vtkColorTransferFunction> colors;
  colors->AddRGBPoint(0., 0., 0., 0.);
  colors->AddRGBPoint(100., 1., 1., 1.);
  vtkNew<vtkPiecewiseFunction> opacity;
  opacity->AddPoint(0., 0.);
  opacity->AddPoint(50., 0.5);
  opacity->AddPoint(100., 1.);
  property->SetColor(0, colors);
  property->SetScalarOpacity(0, opacity);
  return property;
}
} // namespace

//----------------------------------------------------------------------------
void ctkVTKViewsTest::volumePropertyWidgetPoints()
{
  vtkSmartPointer<vtkVolumeProperty> property = makeVolumeProperty();
  // Plain pointers into the property, which owns the functions. They stay valid because the test
  // changes these functions in place.
  vtkColorTransferFunction* colors = property->GetRGBTransferFunction(0);
  vtkPiecewiseFunction* opacity = property->GetScalarOpacity(0);

  ctkVTKVolumePropertyWidget widget;
  QVERIFY(!widget.isEnabled());
  widget.setVolumeProperty(property);
  QVERIFY(widget.isEnabled());
  QCOMPARE(widget.volumeProperty(), property.GetPointer());
  double bounds[4];
  widget.chartsBounds(bounds);
  QCOMPARE(bounds[0], 0.);
  QCOMPARE(bounds[1], 100.);

  // Every position grows by 10 in both functions: 0, 50, 100 become 10, 60, 110, and the two
  // colour points go along.
  widget.moveAllPoints(10.);
  QVERIFY2(near(xs(opacity), { 10., 60., 110. }), qPrintable(describe(xs(opacity))));
  QVERIFY2(near(xs(colors), { 10., 110. }), qPrintable(describe(xs(colors))));

  // End points stay; the inner point moves and its opacity rises.
  widget.moveAllPoints(5., 0.2, true);
  QVERIFY2(near(xs(opacity), { 10., 65., 110. }), qPrintable(describe(xs(opacity))));
  double node[4];
  opacity->GetNodeValue(1, node);
  // The opacity of the inner point goes from 0.5 to 0.7 with the shift of 0.2, while the end point
  // keeps its 1.
  QVERIFY(qAbs(node[1] - 0.7) < 1e-9);
  opacity->GetNodeValue(2, node);
  QCOMPARE(node[1], 1.);
  // A shift past an end point stops short of it: no point is lost.
  widget.moveAllPoints(500., 0., true);
  QCOMPARE(opacity->GetSize(), 3);
  // The inner point stands at 65 and would go to 565. It has to stop just short of the end at 110,
  // because two points at one position could merge into one.
  QVERIFY(xs(opacity)[1] < 110. && xs(opacity)[1] > 109.9);

  opacity->RemoveAllPoints();
  opacity->AddPoint(0., 0.);
  opacity->AddPoint(20., 0.5);
  opacity->AddPoint(100., 1.);
  colors->RemoveAllPoints();
  colors->AddRGBPoint(0., 0., 0., 0.);
  colors->AddRGBPoint(100., 1., 1., 1.);
  // Spread around the centre 50.
  widget.spreadAllPoints(1.);
  // A spread of 1 doubles the distances from the centre: 0 goes to 50 - 100 = -50, 20 to 50 - 60 =
  // -10, and 100 to 150.
  QVERIFY2(near(xs(opacity), { -50., -10., 150. }), qPrintable(describe(xs(opacity))));
  QVERIFY2(near(xs(colors), { -50., 150. }), qPrintable(describe(xs(colors))));
  widget.spreadAllPoints(-0.5, true);
  // A spread of -0.5 halves them. The inner point at -10 is 60 from the centre and goes to 50 - 30
  // = 20, while the ends stay where they are.
  QVERIFY2(near(xs(opacity), { -50., 20., 150. }), qPrintable(describe(xs(opacity))));
  // With the ends kept, inner points never reach them.
  widget.spreadAllPoints(10., true);
  QCOMPARE(opacity->GetSize(), 3);
  // The inner point would go to 50 - 30 * 11 = -280, far beyond the end at -50, so it has to stop
  // just inside.
  QVERIFY2(xs(opacity)[1] > -50. && xs(opacity)[1] < -49.99, qPrintable(describe(xs(opacity))));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("above -1"));
  // A spread of -1 would multiply all distances by 0 and put every point on the centre, so it is
  // refused with a warning.
  widget.spreadAllPoints(-1.);

  // The charts follow the property.
  ctkVTKScalarsToColorsWidget* opacityEditor = widget.findChild<ctkVTKScalarsToColorsWidget*>("ScalarOpacityWidget");
  QCOMPARE(opacityEditor->view()->controlPointsItems()[0]->GetNumberOfPoints(), vtkIdType(3));
  opacity->AddPoint(20., 0.1);
  // The new point at 20 is apart from the other three, as the inner one now stands next to -50.
  // The chart must count four without being told.
  QCOMPARE(opacityEditor->view()->controlPointsItems()[0]->GetNumberOfPoints(), vtkIdType(4));

  // Another component shows its own functions.
  vtkNew<vtkPiecewiseFunction> second;
  second->AddPoint(-5., 0.);
  second->AddPoint(5., 1.);
  // With independent components switched on, the second component has functions of its own.
  // Component 1 has two opacity points, a number that tells it from the first.
  property->SetIndependentComponents(1);
  property->SetScalarOpacity(1, second);
  widget.setCurrentComponent(1);
  QCOMPARE(widget.currentComponent(), 1);
  QCOMPARE(opacityEditor->view()->controlPointsItems()[0]->GetNumberOfPoints(), vtkIdType(2));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no component 7"));
  widget.setCurrentComponent(7);
  // A component that does not exist is refused and the current one stays.
  QCOMPARE(widget.currentComponent(), 1);
  widget.setCurrentComponent(0);

  // Setting the box from code runs through the same signal as a click, so the property must
  // follow.
  widget.findChild<QCheckBox*>("ShadeCheckBox")->setChecked(true);
  QCOMPARE(property->GetShade(0), 1);

  widget.resize(300, 500);
  widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  QSignalSpy extentChanged(&widget, SIGNAL(chartsExtentChanged()));
  widget.setChartsExtent(10., 20.);
  double extent[4];
  widget.chartsExtent(extent);
  QCOMPARE(extent[0], 10.);
  QCOMPARE(extent[1], 20.);
  QVERIFY(extentChanged.count() > 0);

  widget.setVolumeProperty(nullptr);
  // Without a property there is nothing to edit, so the widget goes back to the disabled state it
  // started in.
  QVERIFY(!widget.isEnabled());
}

//----------------------------------------------------------------------------
void ctkVTKViewsTest::volumePropertyWidgetThreshold()
{
  vtkSmartPointer<vtkVolumeProperty> property = makeVolumeProperty();
  vtkPiecewiseFunction* opacity = property->GetScalarOpacity(0);
  ctkVTKVolumePropertyWidget widget;
  widget.setVolumeProperty(property);
  ctkVTKScalarsToColorsWidget* opacityEditor = widget.findChild<ctkVTKScalarsToColorsWidget*>("ScalarOpacityWidget");
  QVERIFY(opacityEditor->view()->controlPointsItems()[0]->GetVisible());

  QSignalSpy thresholdChanged(&widget, SIGNAL(thresholdEnabledChanged(bool)));
  widget.setThresholdEnabled(true);
  QVERIFY(widget.isThresholdEnabled());
  QCOMPARE(thresholdChanged.count(), 1);
  QVERIFY(widget.findChild<QCheckBox*>("ThresholdCheckBox")->isChecked());
  // Threshold mode edits the opacity through the range, not the points.
  QVERIFY(!opacityEditor->view()->controlPointsItems()[0]->GetVisible());

  // The opacity is 0.8 over the closed range from 20 to 40, so both limits are checked along with
  // a value in the middle. Outside, at 10 and 60, it must be exactly 0.
  widget.setThreshold(20., 40., 0.8);
  QVERIFY(qAbs(opacity->GetValue(30.) - 0.8) < 1e-6);
  QVERIFY(qAbs(opacity->GetValue(20.) - 0.8) < 1e-6);
  QVERIFY(qAbs(opacity->GetValue(40.) - 0.8) < 1e-6);
  QCOMPARE(opacity->GetValue(10.), 0.);
  QCOMPARE(opacity->GetValue(60.), 0.);
  double range[2];
  // The function must still reach from 0 to 100 although the threshold covers just a part of that.
  opacity->GetRange(range);
  QCOMPARE(range[0], 0.);
  QCOMPARE(range[1], 100.);

  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("above maximum"));
  // A minimum of 50 above a maximum of 10 is refused with a warning. The last check of this test
  // shows that the function was left alone: its value at 30 is still 0.8.
  widget.setThreshold(50., 10.);

  widget.setThresholdEnabled(false);
  // Enabling and disabling have each sent one signal, and setting the threshold in between sent
  // none.
  QCOMPARE(thresholdChanged.count(), 2);
  QVERIFY(opacityEditor->view()->controlPointsItems()[0]->GetVisible());
  // Leaving the mode keeps the function as it was.
  QVERIFY(qAbs(opacity->GetValue(30.) - 0.8) < 1e-6);
}

// Generates main(), which creates the application object before the tests run; widgets cannot
// exist without it. The moc file is included below because the test class with its Q_OBJECT is
// declared in this source file and not in a header.
QTEST_MAIN(ctkVTKViewsTest)
#include "ctkVTKViewsTest.moc"
