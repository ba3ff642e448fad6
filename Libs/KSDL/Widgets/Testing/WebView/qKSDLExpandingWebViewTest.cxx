// The expanding web view drawn under a real X display: the scene page is
// written at the end of each batch of the scene, a local HTML file is shown
// (grabbed pixels), and the scene hand-down signals.

#include <qKSDLExpandingWebView.h>
#include <qKSDLWidget.h>

#include <vtkKSDLScene.h>
#include <vtkNew.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>

// The scene pointer travels through QVariant when a QSignalSpy records it and when
// value<vtkKSDLScene*>() reads it back in destructionReleasesScene. The macro specializes a Qt
// template, so it has to stay at global scope, outside the namespace below.
Q_DECLARE_METATYPE(vtkKSDLScene*)

namespace
{
/// Waits for the page to be loaded and drawn, then grabs the view.
QImage loadedImage(qKSDLExpandingWebView& view, QSignalSpy& loaded)
{
  // A load that finished earlier is already in the spy; waiting regardless would sit out the full
  // 20 seconds for a second signal.
  if (loaded.isEmpty())
  {
    loaded.wait(20000);
  }
  QImage image;
  // The page is drawn some frames after it is loaded.
  for (int i = 0; i < 50; ++i)
  {
    QTest::qWait(100);
    image = view.grab().toImage();
    const QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
    // A white or not fully opaque centre counts as not drawn yet, so pages shown here need a
    // coloured centre. After 50 tries, at least 5 seconds, the last image is returned as it is and
    // the caller has to check it.
    if (centre != QColor(Qt::white) && centre.alpha() == 255)
    {
      break;
    }
  }
  return image;
}

/// True when most sampled pixels have the colour.
bool mostlyColored(const QImage& image, const QColor& color)
{
  int matching = 0;
  int total = 0;
  for (int y = 10; y < image.height() - 10; y += 8)
  {
    for (int x = 10; x < image.width() - 10; x += 8)
    {
      const QColor pixel = image.pixelColor(x, y);
      // Each channel may be off by up to 8, so slight colour differences in the rendering still
      // match.
      matching += std::abs(pixel.red() - color.red()) <= 8 && std::abs(pixel.green() - color.green()) <= 8 &&
                  std::abs(pixel.blue() - color.blue()) <= 8;
      ++total;
    }
  }
  // Nine tenths in whole numbers: a 200 x 150 image gives 23 x 17 = 391 samples, of which 352 must
  // match. An image of 20 pixels or less in either direction has no samples and yields false,
  // where 0 >= 0 alone would be true.
  return total > 0 && matching * 10 >= total * 9;
}
} // namespace

class qKSDLExpandingWebViewTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void sizeAndScene();
  void pageWrittenAtEndOfBatch();
  void showsLocalHtmlFile();
  void destructionReleasesScene();
};

//-----------------------------------------------------------------------------
void qKSDLExpandingWebViewTester::initTestCase()
{
  // Spies made with SIGNAL() look up the argument type by its name, so the name is registered
  // here, which QtTest runs before the other slots.
  qRegisterMetaType<vtkKSDLScene*>("vtkKSDLScene*");
}

//-----------------------------------------------------------------------------
void qKSDLExpandingWebViewTester::sizeAndScene()
{
  vtkNew<vtkKSDLScene> scene;
  qKSDLExpandingWebView view;
  QCOMPARE(view.sizeHint(), QSize(-1, -1));
  QCOMPARE(view.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  QCOMPARE(view.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
  QVERIFY(!view.ksdlScene());
  QCOMPARE(QString(htmlPreamble), QString("<!DOCTYPE html><html><head><title>Scene</title></head><body>"));
  QCOMPARE(QString(htmlPostscript), QString("</body></html>"));
  QSignalSpy sceneChanged(&view, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)));
  view.setKSDLScene(scene);
  view.setKSDLScene(scene);
  // Setting the same scene twice is announced once.
  QCOMPARE(sceneChanged.count(), 1);
  QCOMPARE(view.ksdlScene(), scene.GetPointer());
}

//-----------------------------------------------------------------------------
void qKSDLExpandingWebViewTester::pageWrittenAtEndOfBatch()
{
  // The preamble is a global that each page is built from, so the default is kept here and put
  // back at the end of the test.
  const char* preamble = htmlPreamble;
  htmlPreamble = "<!DOCTYPE html><html><head><title>Scene</title></head>"
                 "<body style=\"margin:0;background:#ff0000\">";
  vtkNew<vtkKSDLScene> scene;
  qKSDLExpandingWebView view;
  view.resize(200, 150);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  // Without a scene nothing is written.
  QSignalSpy loaded(view.page(), SIGNAL(loadFinished(bool)));
  // The result is ignored on purpose: this only lets a load from the view's start-up pass, so that
  // later entries in the spy come from the steps under test.
  loaded.wait(5000);
  loaded.clear();
  view.updateWidgetFromKSDL();
  QVERIFY(!loaded.wait(1000));
  view.setKSDLScene(scene);
  // The start of a batch alone writes nothing; its end does.
  scene->StartState(vtkKSDLScene::BatchProcessState);
  QVERIFY(!loaded.wait(1000));
  scene->EndState(vtkKSDLScene::BatchProcessState);
  const QImage image = loadedImage(view, loaded);
  QVERIFY(!loaded.isEmpty());
  // The argument of loadFinished tells whether the load succeeded; the signal alone also comes for
  // a failed load.
  QVERIFY(loaded.first().first().toBool());
  QVERIFY2(mostlyColored(image, QColor(255, 0, 0)), "the scene page is not drawn");
  // A disabled view keeps its page.
  loaded.clear();
  view.setEnabled(false);
  view.updateWidgetFromKSDL();
  QVERIFY(!loaded.wait(1000));
  htmlPreamble = preamble;
}

//-----------------------------------------------------------------------------
void qKSDLExpandingWebViewTester::showsLocalHtmlFile()
{
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  const QString path = QDir(folder.path()).filePath("page.html");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // A blue block covers the left half of a green body, so the two sample points tell this page
  // from a blank or single-coloured one.
  file.write("<!DOCTYPE html><html><body style=\"margin:0;background:#00a000\">"
             "<div style=\"position:absolute;left:0;top:0;width:50%;height:100%;background:#0000ff\"></div>"
             "</body></html>");
  file.close();
  qKSDLExpandingWebView view;
  view.resize(240, 160);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  QSignalSpy loaded(view.page(), SIGNAL(loadFinished(bool)));
  loaded.wait(5000);
  loaded.clear();
  view.load(QUrl::fromLocalFile(path));
  QImage image;
  // Both halves drawn: blue on the left, green on the right.
  for (int attempt = 0; attempt < 50; ++attempt)
  {
    image = loadedImage(view, loaded);
    // loadedImage stops at the first coloured centre, which can come before the whole page is
    // drawn. The grab is therefore repeated until the point at three quarters, x = 180 of 240, is
    // green.
    if (image.pixelColor(image.width() * 3 / 4, image.height() / 2) == QColor(0, 160, 0))
    {
      break;
    }
  }
  QVERIFY(!loaded.isEmpty());
  QVERIFY(loaded.first().first().toBool());
  QCOMPARE(image.pixelColor(image.width() / 4, image.height() / 2), QColor(0, 0, 255));
  QCOMPARE(image.pixelColor(image.width() * 3 / 4, image.height() / 2), QColor(0, 160, 0));
}

//-----------------------------------------------------------------------------
void qKSDLExpandingWebViewTester::destructionReleasesScene()
{
  vtkNew<vtkKSDLScene> scene;
  QSignalSpy* spy = nullptr;
  {
    qKSDLExpandingWebView view;
    view.setKSDLScene(scene);
    // The spy is on the heap and outlives the view, so it can record what is emitted during
    // destruction. It is created after setKSDLScene, so the one signal counted is the change to a
    // null scene.
    spy = new QSignalSpy(&view, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)));
  }
  QCOMPARE(spy->count(), 1);
  QVERIFY(!spy->first().first().value<vtkKSDLScene*>());
  delete spy;
  // The scene's batches no longer reach a view.
  scene->StartState(vtkKSDLScene::BatchProcessState);
  // There is nothing to compare: the test passes if ending the batch does not call into the
  // destroyed view.
  scene->EndState(vtkKSDLScene::BatchProcessState);
}

//-----------------------------------------------------------------------------
int main(int argc, char** argv)
{
  qKSDLWidget::preInitializeApplication();
  QApplication app(argc, argv);
  qKSDLExpandingWebViewTester tester;
  return QTest::qExec(&tester, argc, argv);
}

#include "qKSDLExpandingWebViewTest.moc"
