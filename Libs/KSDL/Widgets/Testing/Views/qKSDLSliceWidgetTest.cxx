// Slice viewer widgets drawn in a real window: the slice widget showing a
// volume of known voxels, its controller and vertical controller editing
// the nodes, and the application's start-up settings of OpenGL views.

#include <qKSDLAbstractViewWidget.h>
#include <qKSDLSliceControllerWidget.h>
#include <qKSDLSliceInformationWidget.h>
#include <ctkCoordinatesWidget.h>
#include <ctkDoubleSpinBox.h>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <qKSDLSliceVerticalControllerWidget.h>
#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLSliderWidget.h>
#include <qKSDLSliceWidget_p.h>
#include <qKSDLNodeComboBox.h>
#include <qKSDLWidget.h>

#include "qKSDLViewTestPopup.h"
#include "qKSDLSliceTestVolume.h"

#include <QVTKOpenGLNativeWidget.h>
#include <QRegularExpression>

#include <ctkDoubleSlider.h>
#include <ctkDoubleSpinBox.h>
#include <ctkSliderWidget.h>
#include <ctkVTKWidgetsUtils.h>

#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceLayerLogic.h>
#include <vtkAlgorithm.h>
#include <vtkAlgorithmOutput.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QSurfaceFormat>
#include <QTest>
#include <QToolButton>

#include <cmath>

// Lets the pointer types travel in a QVariant and be registered by name, which main() does before
// the tests run.
Q_DECLARE_METATYPE(vtkKSDLNode*)
Q_DECLARE_METATYPE(vtkKSDLScene*)

namespace
{
/// A shown slice widget on the "Red" slice node of a scene.
struct SliceWidgetSetup
{
  // Declared first so that it is destroyed last, after the widget that observes it.
  vtkNew<vtkKSDLScene> Scene;
  vtkSmartPointer<vtkKSDLSliceNode> SliceNode;
  qKSDLSliceWidget Widget;
  SliceWidgetSetup()
  {
    // This logic serves only to make the slice node with its defaults. It is taken off the scene
    // right after, so it does not go on working there beside the widget, and the node stays behind
    // in the scene.
    vtkNew<vtkKSDLSliceLogic> maker;
    maker->SetKSDLScene(this->Scene);
    this->SliceNode = maker->AddSliceNode("Red");
    maker->SetKSDLScene(nullptr);
    this->Widget.setKSDLScene(this->Scene);
    this->Widget.setKSDLSliceNode(this->SliceNode);
    this->Widget.resize(400, 360);
    this->Widget.show();
    // Only a warning, because a QVERIFY here would leave the constructor but not stop the test
    // that is building the setup.
    if (!QTest::qWaitForWindowExposed(&this->Widget))
    {
      qWarning("the viewer window was not exposed");
    }
    this->settle();
  }
  // Lets queued work finish. Three rounds of 10 ms make about 30 ms, longer than the 1/60 s (about
  // 17 ms) that can lie between two renders, so a delayed render falls within the wait. Call it
  // after a change that reaches its target through a queued connection.
  void settle()
  {
    // queued offsets and renders, spaced at most 1/60 s apart
    for (int i = 0; i < 3; ++i)
    {
      QApplication::processEvents();
      QTest::qWait(10);
    }
  }
  // Settles, renders at once and reads the middle of the grabbed picture. After
  // fitSliceToBackground() that point lies in the volume, at voxel 10 on both in-plane axes.
  QColor centrePixel()
  {
    this->settle();
    this->Widget.sliceView()->forceRender();
    const QImage image = ctk::grabVTKWidget(this->Widget.sliceView());
    return image.pixelColor(image.width() / 2, image.height() / 2);
  }
};
} // namespace

class qKSDLSliceWidgetTester : public QObject
{
  Q_OBJECT
private slots:
  void preInitializeApplication_data();
  // Runs the start-up settings once per value of the environment variable and reads the result
  // from Qt's default surface format. Both are global to the process, so they are put back at the
  // end.
  void preInitializeApplication();
  // Covers the null and empty cases of two small static helpers along with an ordinary one.
  void helpers();
  void sliceWidgetShowsVolume_data();
  // Takes the path of a user, from selector to composite node to rendered pixel, and compares the
  // centre with the known voxel.
  void sliceWidgetShowsVolume();
  // Checks how the display node's window and level map a voxel to gray, including the clamp at
  // white.
  void windowLevel();
  // Lays a cube of label 1 over the volume and compares the filled and the outlined drawing at the
  // centre and along a line to the right.
  void labelMapOutline();
  // The slice node is the hub: each slider writes the offset to it, and the node's change updates
  // both sliders. The test goes in from each of the three sides.
  void offsetSlidersMoveSlice();
  // Checks first that the slice node takes its size from the view, then that fitting keeps the
  // whole volume in sight without stretching it.
  void fitToBackground();
  void controllerOrientationSelector();
  void controllerLabelMapOpacity();
  void controllerForegroundOpacity();
  void controllerLabelOutline();
  void controllerForegroundSelector();
  void controllerCompositing();
  void controllerViewName();
  void controllerVisibleIn3D();
  void controllerSliceSpacing();
  void controllerFieldOfView();
  void controllerMarkersLinked();
  // One click has to link the composite nodes of the other views too, whatever view group they are
  // in.
  void linkButtonLinksEveryView();
  // A controller given only a node must find the scene through it, and its setters must refuse to
  // work before that.
  void controllerWithoutNodeIsDisabled();
  // Pauses are counted, so each pause needs its own resume. The second half checks what this means
  // for the picture.
  void renderPausedAndResumed();
  // A node of the wrong type clears the binding in the widget and its parts. It does not leave the
  // previous slice node in place.
  void wrongViewNodeType();
  // Only one offset slider bar shows at a time: the controller's own or the one of the vertical
  // controller.
  void sliderOrientation();
  void deviceSize_data();
  // Calls the size helper directly, so ratios that the test screen does not have can be checked as
  // well.
  void deviceSize();
  // Colour and label are stored in the slice node, so the widget and its controller must report
  // the same. A widget without a node gives fixed fallbacks and warns.
  void viewLabelAndColor();
  // Checks on the view inside a full slice widget that a batch stops rendering and that a foreign
  // scene unbinds the node.
  void sceneBatchPausesRendering();
  // Goes through the fields of the information widget one by one, each in at least one direction
  // between widget and node.
  void sliceInformationWidget();
};

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::preInitializeApplication_data()
{
  QTest::addColumn<QByteArray>("value");
  QTest::addColumn<int>("profile"); // -1: VTK's default
  QTest::addColumn<bool>("critical");
  // A null byte array means that the variable is removed, the empty one in the next row that it is
  // set to nothing. Both must end in the default.
  QTest::newRow("unset") << QByteArray() << -1 << false;
  QTest::newRow("empty") << QByteArray("") << -1 << false;
  QTest::newRow("default") << QByteArray("default") << -1 << false;
  QTest::newRow("DEFAULT") << QByteArray("DEFAULT") << -1 << false;
  // The mixed case is deliberate: the option is read without regard to case.
  QTest::newRow("Core") << QByteArray("Core") << int(QSurfaceFormat::CoreProfile) << false;
  QTest::newRow("NO") << QByteArray("NO") << int(QSurfaceFormat::NoProfile) << false;
  QTest::newRow("compatibility") << QByteArray("compatibility") << int(QSurfaceFormat::CompatibilityProfile) << false;
  // An unknown value is reported as critical and then treated like the default, so start-up goes
  // on.
  QTest::newRow("legacy") << QByteArray("legacy") << -1 << true;
}

void qKSDLSliceWidgetTester::preInitializeApplication()
{
  QFETCH(QByteArray, value);
  QFETCH(int, profile);
  QFETCH(bool, critical);
  // Saved because the rows change the default for the whole process, and the windows of later
  // tests would take their profile from it.
  const QSurfaceFormat saved = QSurfaceFormat::defaultFormat();
  // qputenv() with a null array would set an empty variable, so the unset case needs its own call.
  if (value.isNull())
  {
    qunsetenv("TARNEL_OPENGL_PROFILE");
  }
  else
  {
    qputenv("TARNEL_OPENGL_PROFILE", value);
  }
  if (critical)
  {
    QTest::ignoreMessage(QtCriticalMsg,
      "Invalid OpenGL profile option 'legacy' set in TARNEL_OPENGL_PROFILE. Valid options are: 'default', 'no', 'core', 'compatibility'.");
  }
  qKSDLWidget::preInitializeApplication();
  const QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  // The default is asked of VTK and not written down here, so the expectation follows the VTK in
  // use.
  const int expected = profile < 0 ? int(QVTKOpenGLNativeWidget::defaultFormat(false).profile()) : profile;
  QCOMPARE(int(format.profile()), expected);
  // No multisampling in any row, whatever the profile.
  QCOMPARE(format.samples(), 0);
  QVERIFY(QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling));
  QVERIFY(QCoreApplication::testAttribute(Qt::AA_UseHighDpiPixmaps));
  QVERIFY(QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
  qunsetenv("TARNEL_OPENGL_PROFILE");
  QSurfaceFormat::setDefaultFormat(saved);
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::helpers()
{
  QVERIFY(qKSDLWidget::safeQStringFromUtf8Ptr(nullptr).isNull());
  // The bytes c3 a9 are one letter in UTF-8, so these five bytes must become three characters.
  // Read as Latin-1 they would give five.
  QCOMPARE(qKSDLWidget::safeQStringFromUtf8Ptr("\xc3\xa9t\xc3\xa9"), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
  QVERIFY(qKSDLWidget::pixmapFromIcon(QIcon()).isNull());
  QPixmap small(16, 16);
  small.fill(Qt::red);
  QPixmap large(32, 32);
  large.fill(Qt::blue);
  QIcon icon;
  icon.addPixmap(small);
  icon.addPixmap(large);
  const QPixmap pixmap = qKSDLWidget::pixmapFromIcon(icon);
  // Of the two pictures the 16 x 16 one comes back. The colour check below tells it from a blue
  // one scaled down to that size.
  QCOMPARE(pixmap.size(), QSize(16, 16));
  QCOMPARE(pixmap.toImage().pixelColor(4, 4), QColor(Qt::red));
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::sliceWidgetShowsVolume_data()
{
  QTest::addColumn<QString>("orientation");
  QTest::addColumn<int>("expected");
  // offset 4 mm: k = 14 (axial), i = 14 (sagittal), j = 14 (coronal)
  QTest::newRow("axial") << "Axial" << voxelValue(10, 10, 14);
  // Voxel 10 lies at 0 mm on each axis with 1 mm between voxels, so an offset of 4 mm moves just
  // the index along the slice normal, 10 + 4 = 14, and the other two stay at 10.
  QTest::newRow("sagittal") << "Sagittal" << voxelValue(14, 10, 10);
  QTest::newRow("coronal") << "Coronal" << voxelValue(10, 14, 10);
}

void qKSDLSliceWidgetTester::sliceWidgetShowsVolume()
{
  QFETCH(QString, orientation);
  QFETCH(int, expected);
  SliceWidgetSetup setup;
  vtkKSDLScalarVolumeNode* volume = addVolume(setup.Scene);
  qKSDLSliceControllerWidget* controller = setup.Widget.sliceController();
  QVERIFY(controller->isEnabled());
  // pick the background in the controller's selector, as a user does
  popupChild<qKSDLNodeComboBox*>(*controller, "BackgroundComboBox")->setCurrentNode(volume);
  // No settling is needed here: the selector writes to the composite node at once.
  QCOMPARE(QString(setup.Widget.ksdlSliceCompositeNode()->GetBackgroundVolumeID()), QString(volume->GetID()));

  setup.Widget.setSliceOrientation(orientation);
  QCOMPARE(QString(setup.SliceNode->GetOrientation()), orientation);
  setup.Widget.fitSliceToBackground();
  // Set after the fit, so nothing the fit does to the slice position can change the offset that
  // the expected voxel is worked out from.
  setup.SliceNode->SetSliceOffset(4.0);
  const QColor pixel = setup.centrePixel();
  // One step of gray is allowed for rounding, but the three channels must be equal, so any tint
  // from another layer fails.
  QVERIFY2(std::abs(pixel.red() - expected) <= 1 && pixel.red() == pixel.green() && pixel.green() == pixel.blue(),
    qPrintable(QString("centre pixel %1,%2,%3, expected gray %4")
                 .arg(pixel.red())
                 .arg(pixel.green())
                 .arg(pixel.blue())
                 .arg(expected)));

  // without background the view is black again
  popupChild<qKSDLNodeComboBox*>(*controller, "BackgroundComboBox")->setCurrentNode(static_cast<vtkKSDLNode*>(nullptr));
  QCOMPARE(setup.centrePixel(), QColor(Qt::black));
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::windowLevel()
{
  SliceWidgetSetup setup;
  vtkKSDLScalarVolumeNode* volume = addVolume(setup.Scene);
  setup.Widget.ksdlSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  setup.Widget.fitSliceToBackground();
  setup.SliceNode->SetSliceOffset(0.0);
  // With the display settings the volume starts with, the gray equals the voxel value.
  QCOMPARE(setup.centrePixel().red(), voxelValue(10, 10, 10));
  // window 100 / level 50: gray = value * 255 / 100, clamped
  auto* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  display->SetWindowLevel(100.0, 50.0);
  // Adding 0.5 before the cut to int rounds to the nearest gray. A voxel of 40, for example, gives
  // 102.
  QVERIFY(std::abs(setup.centrePixel().red() - int(voxelValue(10, 10, 10) * 2.55 + 0.5)) <= 1);
  // Window 20 at level 10 spans 0 to 20, so a value at or above 20 is drawn fully white.
  display->SetWindowLevel(20.0, 10.0);
  QCOMPARE(setup.centrePixel().red(), 255);
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::labelMapOutline()
{
  SliceWidgetSetup setup;
  vtkKSDLScalarVolumeNode* volume = addVolume(setup.Scene);
  // label 1 in the central 11 x 11 x 11 voxels of the same grid
  vtkNew<vtkImageData> labels;
  // The size must match the volume, so that both grids cover each other voxel for voxel.
  labels->SetDimensions(21, 21, 21);
  labels->AllocateScalars(VTK_SHORT, 1);
  for (int k = 0; k < 21; ++k)
    for (int j = 0; j < 21; ++j)
      for (int i = 0; i < 21; ++i)
        *static_cast<short*>(labels->GetScalarPointer(i, j, k)) =
          (std::abs(i - 10) <= 5 && std::abs(j - 10) <= 5 && std::abs(k - 10) <= 5) ? 1 : 0;
  vtkNew<vtkKSDLLabelMapVolumeNode> labelMap;
  setup.Scene->AddNode(labelMap);
  vtkNew<vtkMatrix4x4> ijkToRAS;
  // The last column is the translation: voxel 10 lands at 0 mm, and the label's voxels 5 to 15
  // have their centres from -5 to 5 mm.
  for (int a = 0; a < 3; ++a)
  {
    ijkToRAS->SetElement(a, 3, -10.0);
  }
  labelMap->SetIJKToRASMatrix(ijkToRAS);
  labelMap->SetAndObserveImageData(labels);
  // Without display nodes the label map would have no colours to be drawn with.
  labelMap->CreateDefaultDisplayNodes();
  vtkKSDLSliceCompositeNode* composite = setup.Widget.ksdlSliceCompositeNode();
  composite->SetBackgroundVolumeID(volume->GetID());
  popupChild<qKSDLNodeComboBox*>(*setup.Widget.sliceController(), "LabelMapComboBox")->setCurrentNode(labelMap);
  QCOMPARE(QString(composite->GetLabelVolumeID()), QString(labelMap->GetID()));
  // Full opacity keeps the gray background from mixing into the label, so the filled colour can be
  // compared exactly further down.
  setup.Widget.sliceController()->setLabelMapOpacity(1.0);
  setup.Widget.fitSliceToBackground();
  setup.SliceNode->SetSliceOffset(0.0);
  const int gray = voxelValue(10, 10, 10);
  // filled: the centre shows the label's color, not the gray background
  QColor filled = setup.centrePixel();
  // Tests that the centre is not the background's gray. The label's actual colour is not fixed
  // here, so another colour table does not break the test.
  QVERIFY2(!(filled.red() == filled.green() && filled.green() == filled.blue() && std::abs(filled.red() - gray) <= 1),
    qPrintable(QString("filled centre %1 %2 %3").arg(filled.red()).arg(filled.green()).arg(filled.blue())));
  // outlined: the centre shows the background again, the label's border keeps the color
  setup.Widget.sliceController()->showLabelOutline(true);
  QColor outlined = setup.centrePixel();
  QVERIFY2(std::abs(outlined.red() - gray) <= 1 && outlined.red() == outlined.green() &&
             outlined.green() == outlined.blue(),
    qPrintable(QString("outlined centre %1 %2 %3").arg(outlined.red()).arg(outlined.green()).arg(outlined.blue())));
  setup.Widget.sliceView()->forceRender();
  const QImage image = ctk::grabVTKWidget(setup.Widget.sliceView());
  // walk right from the centre until the first pixel that is not gray: the outline
  bool border = false;
  // Only a pixel of exactly the filled colour ends the walk. The cube's edge is 5.5 mm from the
  // centre and the fitted view reaches at least 10.5 mm, so the outline lies before the image
  // border.
  for (int x = image.width() / 2; x < image.width() && !border; ++x)
  {
    const QColor pixel = image.pixelColor(x, image.height() / 2);
    border = pixel == filled;
  }
  QVERIFY(border);
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::offsetSlidersMoveSlice()
{
  SliceWidgetSetup setup;
  vtkKSDLScalarVolumeNode* volume = addVolume(setup.Scene);
  setup.Widget.ksdlSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  setup.Widget.fitSliceToBackground();
  setup.settle();
  ctkSliderWidget* slider = setup.Widget.sliceController()->sliceOffsetSlider();
  QVERIFY(slider->isEnabled());
  // The slider has to reach nearly all slices of the volume, whose outer voxel centres are at -10
  // and 10 mm.
  QVERIFY(slider->minimum() <= -9.9 && slider->maximum() >= 9.9);
  slider->setValue(3.0);
  setup.settle(); // queued connection
  // An offset of 3 mm shows slice k = 10 + 3 = 13, which the pixel check below confirms in the
  // picture.
  QCOMPARE(setup.SliceNode->GetSliceOffset(), 3.0);
  QCOMPARE(setup.centrePixel().red(), voxelValue(10, 10, 13));

  // the node's offset comes back into both sliders
  setup.SliceNode->SetSliceOffset(-2.0);
  setup.settle();
  QCOMPARE(slider->value(), -2.0);
  ctkSliderWidget* vertical = setup.Widget.sliceVerticalController()->sliceVerticalOffsetSlider();
  // Both sliders are read after the same settling, so neither may lag behind the node.
  QCOMPARE(vertical->value(), -2.0);
  vertical->setValue(5.0);
  setup.settle();
  // The value goes from the vertical slider to the node and from there to the controller's slider,
  // not from slider to slider.
  QCOMPARE(setup.SliceNode->GetSliceOffset(), 5.0);
  QCOMPARE(slider->value(), 5.0);
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::fitToBackground()
{
  SliceWidgetSetup setup;
  vtkKSDLScalarVolumeNode* volume = addVolume(setup.Scene);
  setup.Widget.ksdlSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  setup.settle();
  const int* dimensions = setup.SliceNode->GetDimensions();
  // Widget sizes are in logical pixels. On a screen with ratio 2 a 400 pixel wide view needs a
  // slice of 800.
  const QSize viewSize = setup.Widget.sliceView()->size() * setup.Widget.sliceView()->devicePixelRatioF();
  // the slice node is sized from the view (device pixels)
  QCOMPARE(dimensions[0], viewSize.width());
  QCOMPARE(dimensions[1], viewSize.height());
  setup.Widget.fitSliceToBackground();
  double fov[3];
  setup.SliceNode->GetFieldOfView(fov);
  // the 21 mm volume fills the view along one axis and fits along the other
  QVERIFY2(fov[0] >= 21.0 - 1e-6 && fov[1] >= 21.0 - 1e-6, qPrintable(QString("%1 %2").arg(fov[0]).arg(fov[1])));
  // One side must be exactly the volume's 21 mm. In a view of 400 x 300 pixels, for example, the
  // height is 21 mm and the width 28 mm.
  QVERIFY(std::abs(fov[0] - 21.0) < 1e-3 || std::abs(fov[1] - 21.0) < 1e-3);
  // Equal ratios mean square pixels, so the volume is not stretched. With the same numbers, 28 /
  // 21 equals 400 / 300.
  QCOMPARE(fov[0] / fov[1], double(dimensions[0]) / dimensions[1]);
  // a corner of the view is outside the volume, the centre inside
  setup.Widget.sliceView()->forceRender();
  const QImage image = ctk::grabVTKWidget(setup.Widget.sliceView());
  QVERIFY(image.pixelColor(image.width() / 2, image.height() / 2) != QColor(Qt::black));
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::controllerOrientationSelector()
{
  // The orientation selector edits the slice node and shows its edits.
  SliceWidgetSetup setup;
  addVolume(setup.Scene);
  qKSDLSliceControllerWidget* controller = setup.Widget.sliceController();
  auto* selector = popupChild<QComboBox*>(*controller, "SliceOrientationSelector");
  // A slice node made under the name "Red" starts out axial.
  QCOMPARE(selector->currentText(), QString("Axial"));
  QVERIFY(selector->findText("Coronal") >= 0);
  selector->setCurrentText("Coronal");
  QCOMPARE(QString(setup.SliceNode->GetOrientation()), QString("Coronal"));
  QCOMPARE(controller->sliceOrientation(), QString("Coronal"));
  // a node edit is shown without writing back
  setup.SliceNode->SetOrientation("Sagittal");
  QCOMPARE(selector->currentText(), QString("Sagittal"));
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::controllerLabelMapOpacity()
{
  // The label map opacity slider edits the composite node.
  SliceWidgetSetup setup;
  addVolume(setup.Scene);
  qKSDLSliceControllerWidget* controller = setup.Widget.sliceController();
  vtkKSDLSliceCompositeNode* composite = setup.Widget.ksdlSliceCompositeNode();
  QVERIFY(composite);
  popupChild<ctkSliderWidget*>(*controller, "LabelMapOpacitySlider")->setValue(0.3);
  // QCOMPARE on doubles allows a tiny relative difference, so rounding inside the slider does not
  // matter here.
  QCOMPARE(composite->GetLabelOpacity(), 0.3);
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::controllerForegroundOpacity()
{
  // The foreground opacity slider and the composite node follow each other.
  SliceWidgetSetup setup;
  addVolume(setup.Scene);
  qKSDLSliceControllerWidget* controller = setup.Widget.sliceController();
  vtkKSDLSliceCompositeNode* composite = setup.Widget.ksdlSliceCompositeNode();
  QVERIFY(composite);
  popupChild<ctkSliderWidget*>(*controller, "ForegroundOpacitySlider")->setValue(0.6);
  QCOMPARE(composite->GetForegroundOpacity(), 0.6);
  // Now the other way: the edit is made on the node, and the slider has to show it without any
  // settling.
  composite->SetForegroundOpacity(0.2);
  QCOMPARE(popupChild<ctkSliderWidget*>(*controller, "ForegroundOpacitySlider")->value(), 0.2);
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::controllerLabelOutline()
{
  // The label outline switch edits the slice node and shows its state.
  SliceWidgetSetup setup;
  addVolume(setup.Scene);
  qKSDLSliceControllerWidget* controller = setup.Widget.sliceController();
  controller->showLabelOutline(true);
  QCOMPARE(setup.SliceNode->GetUseLabelOutline(), 1);
  // The button must follow although it was not the one clicked, since the switch was made through
  // the slot.
  QVERIFY(popupChild<QToolButton*>(*controller, "LabelMapOutlineButton")->isChecked());
  controller->showLabelOutline(false);
  QCOMPARE(setup.SliceNode->GetUseLabelOutline(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::controllerForegroundSelector()
{
  // The foreground selector and the composite node follow each other.
  SliceWidgetSetup setup;
  vtkKSDLScalarVolumeNode* volume = addVolume(setup.Scene);
  qKSDLSliceControllerWidget* controller = setup.Widget.sliceController();
  vtkKSDLSliceCompositeNode* composite = setup.Widget.ksdlSliceCompositeNode();
  QVERIFY(composite);
  popupChild<qKSDLNodeComboBox*>(*controller, "ForegroundComboBox")->setCurrentNode(volume);
  QCOMPARE(QString(composite->GetForegroundVolumeID()), QString(volume->GetID()));
  // Clearing the ID in the node must also empty the selector, not leave the old volume shown.
  composite->SetForegroundVolumeID(nullptr);
  QVERIFY(!popupChild<qKSDLNodeComboBox*>(*controller, "ForegroundComboBox")->currentNode());
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::controllerCompositing()
{
  // The compositing slots edit the composite node.
  SliceWidgetSetup setup;
  addVolume(setup.Scene);
  qKSDLSliceControllerWidget* controller = setup.Widget.sliceController();
  vtkKSDLSliceCompositeNode* composite = setup.Widget.ksdlSliceCompositeNode();
  QVERIFY(composite);
  controller->setCompositingToAdd();
  QCOMPARE(composite->GetCompositing(), int(vtkKSDLSliceCompositeNode::Add));
  controller->setCompositingToReverseAlphaBlend();
  QCOMPARE(composite->GetCompositing(), int(vtkKSDLSliceCompositeNode::ReverseAlpha));
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::controllerViewName()
{
  // The view name and label, and compare views recognised by name.
  SliceWidgetSetup setup;
  addVolume(setup.Scene);
  qKSDLSliceControllerWidget* controller = setup.Widget.sliceController();
  QCOMPARE(setup.Widget.sliceViewName(), QString("Red"));
  controller->setSliceViewLabel("Q");
  QCOMPARE(QString(setup.SliceNode->GetLayoutLabel()), QString("Q"));
  QCOMPARE(controller->viewLabel()->text(), QString("Q"));
  QVERIFY(!controller->isCompareView());
  // The check is sensitive to case: "compare1" is an ordinary view, and only the capital C makes
  // it a compare view.
  controller->setSliceViewName("compare1");
  QVERIFY(!controller->isCompareView());
  controller->setSliceViewName("Compare1");
  QVERIFY(controller->isCompareView());
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::controllerVisibleIn3D()
{
  // The 3D visibility button and the slice edge switch edit the slice node.
  SliceWidgetSetup setup;
  addVolume(setup.Scene);
  qKSDLSliceControllerWidget* controller = setup.Widget.sliceController();
  auto* button = popupChild<QToolButton*>(*controller, "SliceVisibilityButton");
  // The slice starts hidden in 3D, so a single click turns it on.
  button->click();
  QCOMPARE(setup.SliceNode->GetSliceVisible(), 1);
  setup.SliceNode->SetSliceVisible(0);
  QVERIFY(!button->isChecked());
  controller->setSliceEdgeVisibility3D(true);
  QVERIFY(setup.SliceNode->GetSliceEdgeVisibility3D());
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::controllerSliceSpacing()
{
  // A slice spacing given to the controller prescribes it along the normal only.
  SliceWidgetSetup setup;
  addVolume(setup.Scene);
  qKSDLSliceControllerWidget* controller = setup.Widget.sliceController();
  // The middle value differs from the others so that a setter writing to all three would be
  // caught.
  setup.SliceNode->SetPrescribedSliceSpacing(1.0, 2.0, 1.0);
  // Switches the node to prescribed spacing and replaces only the third value: 1, 2, 1 becomes 1,
  // 2, 2.5.
  controller->setSliceSpacing(2.5);
  QCOMPARE(setup.SliceNode->GetSliceSpacingMode(), int(vtkKSDLSliceNode::PrescribedSliceSpacingMode));
  double spacing[3];
  setup.SliceNode->GetPrescribedSliceSpacing(spacing);
  QCOMPARE(spacing[1], 2.0);
  QCOMPARE(spacing[2], 2.5);
  // True stands for automatic spacing, and the node leaves the prescribed mode.
  controller->setSliceSpacingMode(true);
  QCOMPARE(setup.SliceNode->GetSliceSpacingMode(), int(vtkKSDLSliceNode::AutomaticSliceSpacingMode));
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::controllerFieldOfView()
{
  // A field of view given to the controller fits the smaller side.
  SliceWidgetSetup setup;
  vtkKSDLScalarVolumeNode* volume = addVolume(setup.Scene);
  qKSDLSliceControllerWidget* controller = setup.Widget.sliceController();
  vtkKSDLSliceCompositeNode* composite = setup.Widget.ksdlSliceCompositeNode();
  QVERIFY(composite);
  composite->SetBackgroundVolumeID(volume->GetID());
  controller->setSliceFOV(50.0);
  double fov[3];
  setup.SliceNode->GetFieldOfView(fov);
  // Which side is smaller depends on the window's shape, so the test takes the minimum instead of
  // naming width or height.
  QVERIFY2(std::abs(std::min(fov[0], fov[1]) - 50.0) < 0.01, qPrintable(QString("%1 %2").arg(fov[0]).arg(fov[1])));
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::controllerMarkersLinked()
{
  // Orientation markers are set on the view alone, rulers on linked views too.
  SliceWidgetSetup setup;
  addVolume(setup.Scene);
  qKSDLSliceControllerWidget* controller = setup.Widget.sliceController();
  vtkKSDLSliceCompositeNode* composite = setup.Widget.ksdlSliceCompositeNode();
  QVERIFY(composite);
  // A second slice node in the same scene, made the same way as the first, plays the part of the
  // other view.
  vtkNew<vtkKSDLSliceLogic> other;
  other->SetKSDLScene(setup.Scene);
  vtkKSDLSliceNode* yellow = other->AddSliceNode("Yellow");
  other->SetKSDLScene(nullptr);
  controller->setOrientationMarkerType(vtkKSDLAbstractViewNode::OrientationMarkerTypeAxes);
  QCOMPARE(setup.SliceNode->GetOrientationMarkerType(), int(vtkKSDLAbstractViewNode::OrientationMarkerTypeAxes));
  QCOMPARE(yellow->GetOrientationMarkerType(), int(vtkKSDLAbstractViewNode::OrientationMarkerTypeNone));
  // The link is set on this view's composite node, and that is enough for the ruler type to reach
  // the other slice node.
  composite->SetLinkedControl(1);
  controller->setRulerType(vtkKSDLAbstractViewNode::RulerTypeThick);
  QCOMPARE(setup.SliceNode->GetRulerType(), int(vtkKSDLAbstractViewNode::RulerTypeThick));
  QCOMPARE(yellow->GetRulerType(), int(vtkKSDLAbstractViewNode::RulerTypeThick));
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::linkButtonLinksEveryView()
{
  SliceWidgetSetup setup;
  vtkNew<vtkKSDLSliceLogic> other;
  // Unlike the short-lived logics elsewhere, this one stays on the scene until the end of the
  // test, because its own composite node is read after the click.
  other->SetKSDLScene(setup.Scene);
  other->AddSliceNode("Yellow");
  vtkKSDLSliceCompositeNode* otherComposite = other->GetSliceCompositeNode();
  QVERIFY(otherComposite && otherComposite != setup.Widget.ksdlSliceCompositeNode());
  // Puts the other view in a different group, which must not keep the link button from reaching
  // it.
  other->GetSliceNode()->SetViewGroup(3);
  auto* link = popupChild<QToolButton*>(*setup.Widget.sliceController(), "SliceLinkButton");
  link->click();
  QCOMPARE(setup.Widget.ksdlSliceCompositeNode()->GetLinkedControl(), 1);
  QCOMPARE(otherComposite->GetLinkedControl(), 1);
  QVERIFY(setup.Widget.sliceController()->isLinked());
  // the composite node wins over the button
  setup.Widget.ksdlSliceCompositeNode()->SetLinkedControl(0);
  QVERIFY(!link->isChecked());
  QVERIFY(!setup.Widget.sliceController()->isLinked());
  other->SetKSDLScene(nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::controllerWithoutNodeIsDisabled()
{
  vtkNew<vtkKSDLScene> scene;
  qKSDLSliceControllerWidget controller;
  // Nothing to edit yet, so the controls are off until a slice node is set.
  QVERIFY(!controller.isEnabled());
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("setSliceViewLabel.* failed: must set view node first"));
  controller.setSliceViewLabel("X");
  vtkNew<vtkKSDLSliceLogic> maker;
  maker->SetKSDLScene(scene);
  vtkKSDLSliceNode* node = maker->AddSliceNode("Green");
  maker->SetKSDLScene(nullptr);
  controller.setKSDLSliceNode(node);
  QVERIFY(controller.isEnabled());
  QCOMPARE(controller.ksdlSliceNode(), node);
  // Nobody gave the controller a scene: it took the one its node belongs to.
  QCOMPARE(controller.ksdlScene(), scene.GetPointer());
  QCOMPARE(controller.sliceOrientation(), QString("Coronal"));
  double color[3];
  node->GetLayoutColor(color);
  QCOMPARE(controller.sliceViewColor(), QColor::fromRgbF(color[0], color[1], color[2]));
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::renderPausedAndResumed()
{
  SliceWidgetSetup setup;
  ctkVTKAbstractView* view = setup.Widget.sliceView();
  QVERIFY(!view->isRenderPaused());
  // Two pauses and then one resume leave one pause open, so the view must still be paused at the
  // next check.
  setup.Widget.setRenderPaused(true);
  setup.Widget.setRenderPaused(true);
  setup.Widget.setRenderPaused(false);
  QVERIFY(view->isRenderPaused());
  setup.Widget.setRenderPaused(false);
  QVERIFY(!view->isRenderPaused());

  // a paused view keeps its old picture; resuming shows the change
  vtkKSDLScalarVolumeNode* volume = addVolume(setup.Scene);
  // Paused before the volume is set as background, so the last picture drawn is still the empty,
  // black view.
  setup.Widget.pauseRender();
  setup.Widget.ksdlSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  setup.Widget.fitSliceToBackground();
  setup.settle();
  // Grabs the view directly. centrePixel() would force a render and so defeat the point of looking
  // at the old picture.
  const QImage paused = ctk::grabVTKWidget(view);
  QCOMPARE(paused.pixelColor(paused.width() / 2, paused.height() / 2), QColor(Qt::black));
  setup.Widget.resumeRender();
  // The picture catches up with the changes made during the pause: the volume's centre at offset
  // 0.
  QCOMPARE(setup.centrePixel().red(), voxelValue(10, 10, 10));
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::wrongViewNodeType()
{
  SliceWidgetSetup setup;
  vtkNew<vtkKSDLViewNode> threeD;
  setup.Scene->AddNode(threeD);
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression(
      "setKSDLAbstractViewNode.*failed: Invalid view node type.*vtkKSDLViewNode.*Expected node type: vtkKSDLSliceNode"));
  setup.Widget.setKSDLAbstractViewNode(threeD);
  // The widget, the vertical controller and the view each keep their own binding, so each one is
  // checked for being cleared.
  QVERIFY(!setup.Widget.ksdlSliceNode());
  QVERIFY(!setup.Widget.sliceVerticalController()->ksdlSliceNode());
  QVERIFY(!setup.Widget.sliceView()->ksdlSliceNode());
  QVERIFY(!setup.Widget.sliceView()->isEnabled());
  QVERIFY(!setup.Widget.sliceView()->displayableManagerGroup()->GetKSDLDisplayableNode());
  // A valid node given afterwards binds and enables everything again, so the failed call leaves no
  // lasting state.
  setup.Widget.setKSDLAbstractViewNode(setup.SliceNode);
  QCOMPARE(setup.Widget.ksdlSliceNode(), setup.SliceNode.GetPointer());
  QVERIFY(setup.Widget.sliceView()->isEnabled());
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::sliderOrientation()
{
  SliceWidgetSetup setup;
  QCOMPARE(setup.Widget.sliceOffsetSliderOrientation(), Qt::Horizontal);
  // the bar of the controller's slider goes; its spin box stays
  ctkSliderWidget* slider = setup.Widget.sliceController()->sliceOffsetSlider();
  QWidget* bar = slider->slider();
  // isVisibleTo() asks whether the part would show inside the widget, so the answer does not
  // depend on the window itself being on screen.
  QVERIFY(bar->isVisibleTo(&setup.Widget));
  QVERIFY(!setup.Widget.sliceVerticalController()->isVisibleTo(&setup.Widget));
  setup.Widget.setSliceOffsetSliderOrientation(Qt::Vertical);
  QVERIFY(!bar->isVisibleTo(&setup.Widget));
  QVERIFY(slider->spinBox()->isVisibleTo(&setup.Widget));
  QVERIFY(setup.Widget.sliceVerticalController()->isVisibleTo(&setup.Widget));
  setup.Widget.setSliceOffsetSliderOrientation(Qt::Horizontal);
  QVERIFY(bar->isVisibleTo(&setup.Widget));
  QVERIFY(!setup.Widget.sliceVerticalController()->isVisibleTo(&setup.Widget));
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::deviceSize_data()
{
  QTest::addColumn<QSize>("size");
  QTest::addColumn<double>("ratio");
  QTest::addColumn<QSize>("expected");
  QTest::newRow("ratio 1") << QSize(300, 200) << 1.0 << QSize(300, 200);
  QTest::newRow("ratio 2") << QSize(300, 200) << 2.0 << QSize(600, 400);
  // 301 x 1.5 is 451.5 and 201 x 1.5 is 301.5. Both go up, to 452 and 302, where a plain cut to
  // int would lose a pixel.
  QTest::newRow("ratio 1.5, halves up") << QSize(301, 201) << 1.5 << QSize(452, 302);
}

void qKSDLSliceWidgetTester::deviceSize()
{
  QFETCH(QSize, size);
  QFETCH(double, ratio);
  QFETCH(QSize, expected);
  QCOMPARE(qKSDLSliceWidgetPrivate::deviceSize(size, ratio), expected);
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::viewLabelAndColor()
{
  SliceWidgetSetup setup;
  setup.SliceNode->SetLayoutColor(1.0, 0.5, 0.0);
  QCOMPARE(setup.Widget.sliceViewColor(), QColor::fromRgbF(1.0, 0.5, 0.0));
  // The layout colour has three components, so the alpha of 0.5 has nowhere to go and the colour
  // reads back fully opaque.
  setup.Widget.setSliceViewColor(QColor::fromRgbF(0.0, 0.0, 1.0, 0.5));
  double color[3];
  setup.SliceNode->GetLayoutColor(color);
  QCOMPARE(color[0], 0.0);
  QCOMPARE(color[2], 1.0);
  QCOMPARE(setup.Widget.sliceViewColor(), QColor::fromRgbF(0.0, 0.0, 1.0, 1.0));
  QCOMPARE(setup.Widget.sliceController()->sliceViewColor(), QColor::fromRgbF(0.0, 0.0, 1.0, 1.0));
  setup.Widget.setSliceViewLabel("R1");
  QCOMPARE(QString(setup.SliceNode->GetLayoutLabel()), QString("R1"));

  qKSDLSliceWidget empty;
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("viewColor.*failed: view node is invalid"));
  // Without a node the colour is a medium gray, and the label below is an empty string. Each call
  // gives its own warning, so each needs its own expectation.
  QCOMPARE(empty.sliceViewColor(), QColor(127, 127, 127));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("viewLabel.*failed: view node is invalid"));
  QCOMPARE(empty.sliceViewLabel(), QString(""));
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::sceneBatchPausesRendering()
{
  SliceWidgetSetup setup;
  qKSDLSliceView* view = setup.Widget.sliceView();
  QVERIFY(view->renderEnabled());
  setup.Scene->StartState(vtkKSDLScene::BatchProcessState);
  QVERIFY(!view->renderEnabled());
  setup.Scene->EndState(vtkKSDLScene::BatchProcessState);
  QVERIFY(view->renderEnabled());
  // another scene without the view's slice node unbinds it
  vtkNew<vtkKSDLScene> other;
  // Set on the view itself, not through the widget, so only the view's own check for the node is
  // exercised.
  view->setKSDLScene(other);
  QVERIFY(!view->ksdlSliceNode());
  QVERIFY(!view->isEnabled());
  view->setKSDLScene(nullptr);
  QVERIFY(!view->renderEnabled());
}

//-----------------------------------------------------------------------------
void qKSDLSliceWidgetTester::sliceInformationWidget()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLSliceLogic> maker;
  maker->SetKSDLScene(scene);
  vtkKSDLSliceNode* node = maker->AddSliceNode("Yellow");
  maker->SetKSDLScene(nullptr);
  // Mode and spacing are set before the widget sees the node, so the checks below show that it
  // reads the state it finds.
  node->SetSliceSpacingMode(vtkKSDLSliceNode::PrescribedSliceSpacingMode);
  node->SetPrescribedSliceSpacing(1.0, 1.0, 3.0);
  qKSDLSliceInformationWidget widget;
  QVERIFY(!widget.isEnabled());
  widget.setKSDLSliceNode(node);
  QVERIFY(widget.isEnabled());
  QCOMPARE(widget.findChild<QLineEdit*>("LayoutNameLineEdit")->text(), QString("Yellow"));
  auto* selector = widget.findChild<QComboBox*>("SliceOrientationSelector");
  // A slice node made under the name "Yellow" starts out sagittal.
  QCOMPARE(selector->currentText(), QString("Sagittal"));
  auto* manual = widget.findChild<QRadioButton*>("PrescribedSliceSpacingRadioButton");
  auto* spacing = widget.findChild<ctkDoubleSpinBox*>("PrescribedSpacingSpinBox");
  QVERIFY(manual->isChecked());
  // The spin box shows the third value, the spacing along the slice normal.
  QCOMPARE(spacing->value(), 3.0);
  QVERIFY(spacing->isEnabled());
  spacing->setValue(2.5);
  double prescribed[3];
  node->GetPrescribedSliceSpacing(prescribed);
  // The first value must survive an edit in the spin box: 1, 1, 3 becomes 1, 1, 2.5.
  QCOMPARE(prescribed[0], 1.0);
  QCOMPARE(prescribed[2], 2.5);
  widget.findChild<QRadioButton*>("AutomaticSliceSpacingRadioButton")->click();
  QCOMPARE(node->GetSliceSpacingMode(), int(vtkKSDLSliceNode::AutomaticSliceSpacingMode));
  // In automatic mode the prescribed value has no effect, so it cannot be edited.
  QVERIFY(!spacing->isEnabled());
  selector->setCurrentText("Axial");
  QCOMPARE(QString(node->GetOrientation()), QString("Axial"));
  widget.findChild<QSpinBox*>("ViewGroupSpinBox")->setValue(2);
  QCOMPARE(node->GetViewGroup(), 2);
  widget.findChild<QToolButton*>("SliceVisibilityToggle")->click();
  QCOMPARE(node->GetSliceVisible(), 1);
  node->SetDimensions(64, 32, 1);
  QCOMPARE(widget.findChild<ctkCoordinatesWidget*>("DimensionWidget")->coordinates()[0], 64.0);
  QTest::ignoreMessage(QtWarningMsg, "setSliceSpacingMode - Invalid spacingMode: 2");
  // 2 is neither of the known modes. The setter warns and leaves the node in the automatic mode
  // chosen above.
  widget.setSliceSpacingMode(2);
  QCOMPARE(node->GetSliceSpacingMode(), int(vtkKSDLSliceNode::AutomaticSliceSpacingMode));
  // a 3D view node or null leaves the slice node in place
  vtkNew<vtkKSDLViewNode> threeD;
  // The casts choose the overload that takes a general node. This widget keeps its slice node on a
  // wrong type, where the slice widget in wrongViewNodeType() drops it.
  widget.setKSDLSliceNode(static_cast<vtkKSDLNode*>(threeD.GetPointer()));
  widget.setKSDLSliceNode(static_cast<vtkKSDLNode*>(nullptr));
  QCOMPARE(widget.ksdlSliceNode(), node);
}

// Declared by hand so that main() can run it after the slice tests, under the same application
// object.
int runThreeDWidgetTest(int argc, char** argv);

//-----------------------------------------------------------------------------
int main(int argc, char** argv)
{
  // Must come before the QApplication: Qt reads the attributes for high DPI scaling and shared
  // OpenGL contexts when the application object is built.
  qKSDLWidget::preInitializeApplication();
  QApplication app(argc, argv);
  // The names must match the spelling used in signal signatures, because Qt looks up the argument
  // types of queued connections by name.
  qRegisterMetaType<vtkKSDLNode*>("vtkKSDLNode*");
  qRegisterMetaType<vtkKSDLScene*>("vtkKSDLScene*");
  qKSDLSliceWidgetTester tester;
  int result = QTest::qExec(&tester, argc, argv);
  // The bitwise or keeps the exit code nonzero if either run had a failure. It is not a count: 1
  // and 3 failures give 3.
  result |= runThreeDWidgetTest(argc, argv);
  return result;
}

#include "qKSDLSliceWidgetTest.moc"
