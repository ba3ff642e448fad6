// Tests of the Data Probe module: what the probe reads in each layer of a
// slice view, the probe widget following the cursor position that the
// slice views give the crosshair node, the slice view annotations, and the
// plug-in.

#include "qTarnelDataProbeInfoWidget.h"
#include "qTarnelDataProbeModule.h"
#include "qTarnelDataProbeSliceAnnotations.h"

#include "qTarnelGUITestApplication.h"

#include <qTarnelApplication.h>

#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLLabelMapVolumeDisplayNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLVectorVolumeNode.h>

#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>

#include <QLabel>
#include <QVBoxLayout>
#include <QPluginLoader>
#include <QtTest>

namespace
{
/// A 10x8x6 volume of \a type, voxel (i, j, k) = 100 i + 10 j + k (per
/// component c: plus 1000 c), spacing (2, 1, 3), origin (-10, 5, 20).
template <typename Volume>
Volume* addVolume(vtkKSDLScene* scene, const char* name, int type = VTK_SHORT, int components = 1)
{
  // AllocateScalars() leaves the voxels unset, so the loops below fill them all. The three sizes
  // are at most 10, so each index is a single digit and a value spells out its voxel: 735 can only
  // come from (7, 3, 5). A larger dimension would lose that. In an 8-bit volume just the values up
  // to 255 fit, so the tests read label voxels such as (2, 1, 3) = 213.
  vtkNew<vtkImageData> image;
  image->SetDimensions(10, 8, 6);
  image->AllocateScalars(type, components);
  for (int k = 0; k < 6; ++k)
    for (int j = 0; j < 8; ++j)
      for (int i = 0; i < 10; ++i)
        for (int c = 0; c < components; ++c)
        {
          // The half added to float volumes makes the fraction visible in the text: voxel (3, 2,
          // 1) holds 321.5 there and 321 in a whole-number volume.
          image->SetScalarComponentFromDouble(i, j, k, c,
            100 * i + 10 * j + k + 1000 * c + (type == VTK_FLOAT ? 0.5 : 0.0));
        }
  vtkNew<Volume> volume;
  volume->SetName(name);
  volume->SetAndObserveImageData(image);
  volume->SetSpacing(2.0, 1.0, 3.0);
  volume->SetOrigin(-10.0, 5.0, 20.0);
  // The scene's own node is returned, because the local vtkNew gives up its reference when the
  // function ends. The pointer is good for as long as the scene keeps the node.
  return Volume::SafeDownCast(scene->AddNode(volume));
}

/// The RAS position of voxel (i, j, k) of \a volume.
std::array<double, 3> rasOf(vtkKSDLVolumeNode* volume, double i, double j, double k)
{
  // This is the volume's own RAS. A parent transform is not applied, so a test that sets one has
  // to move the result itself. The indices may be fractions, which lets a test aim beside a voxel
  // centre.
  vtkNew<vtkMatrix4x4> ijkToRAS;
  volume->GetIJKToRASMatrix(ijkToRAS);
  const double ijk[4] = { i, j, k, 1.0 };
  double ras[4];
  ijkToRAS->MultiplyPoint(ijk, ras);
  return { ras[0], ras[1], ras[2] };
}

/// A slice view "Red" of \a scene with its composite node.
struct RedView
{
  explicit RedView(vtkKSDLScene* scene)
  {
    vtkNew<vtkKSDLSliceNode> slice;
    slice->SetLayoutName("Red");
    slice->SetName("Red");
    slice->SetOrientation("Axial");
    this->Slice = vtkKSDLSliceNode::SafeDownCast(scene->AddNode(slice));
    vtkNew<vtkKSDLSliceCompositeNode> composite;
    // The layout name must equal that of the slice node: the probe looks up the composite node by
    // it, and with another name it would give the view line alone.
    composite->SetLayoutName("Red");
    this->Composite = vtkKSDLSliceCompositeNode::SafeDownCast(scene->AddNode(composite));
  }
  vtkKSDLSliceNode* Slice = nullptr;
  vtkKSDLSliceCompositeNode* Composite = nullptr;
};
} // namespace

class qTarnelDataProbeModuleTester : public QObject
{
  Q_OBJECT

private slots:
  void rasText_data();
  void rasText();
  void probesEveryLayer();
  void probeOutsideAndTransformed();
  void vectorAndFloatValues();
  void widgetFollowsTheCursor();
  void widthKeepsWithLongTexts();
  void edgeLetters_data();
  void edgeLetters();
  void layersText();
  void moduleDescription();
  void pluginInstance();
};

//-----------------------------------------------------------------------------
void qTarnelDataProbeModuleTester::rasText_data()
{
  // The column names and types must match the QFETCH lines of rasText(), as they are only compared
  // at run time.
  QTest::addColumn<double>("r");
  QTest::addColumn<double>("a");
  QTest::addColumn<double>("s");
  QTest::addColumn<QString>("text");
  QTest::newRow("positive") << 12.34 << 5.0 << 0.0 << "R 12.3, A 5.0, S 0.0";
  // Halves round away from zero: -1.25 becomes -12.5 tenths, then -13, and is shown as "L 1.3".
  // For S, -7.06 becomes -71 tenths and so "I 7.1".
  QTest::newRow("negative") << -1.25 << -100.0 << -7.06 << "L 1.3, P 100.0, I 7.1";
  // -0.04 rounds to zero, and the letter is chosen after rounding, so it must read "R 0.0" and not
  // "L 0.0".
  QTest::newRow("almost zero") << -0.04 << 0.0 << -0.01 << "R 0.0, A 0.0, S 0.0";
}

void qTarnelDataProbeModuleTester::rasText()
{
  QFETCH(double, r);
  QFETCH(double, a);
  QFETCH(double, s);
  QFETCH(QString, text);
  const double ras[3] = { r, a, s };
  QCOMPARE(qTarnelDataProbeInfoWidget::rasText(ras), text);
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeModuleTester::probesEveryLayer()
{
  vtkNew<vtkKSDLScene> scene;
  RedView view(scene);
  auto* background = addVolume<vtkKSDLScalarVolumeNode>(scene, "T1");
  auto* labels = addVolume<vtkKSDLLabelMapVolumeNode>(scene, "atlas", VTK_UNSIGNED_CHAR);
  vtkNew<vtkKSDLColorTableNode> colorsPrototype;
  colorsPrototype->SetTypeToUser();
  // The table has to reach past label 213, since the probe asks for a name only when the label is
  // below the number of colours.
  colorsPrototype->SetNumberOfColors(256);
  auto* colors = vtkKSDLColorTableNode::SafeDownCast(scene->AddNode(colorsPrototype));
  colors->SetColor(213, "Left-Hippocampus", 0.9, 0.8, 0.1);
  vtkNew<vtkKSDLLabelMapVolumeDisplayNode> labelDisplay;
  // The nodes refer to one another by ID, so each is added to the scene before its ID is passed
  // on.
  scene->AddNode(labelDisplay);
  labelDisplay->SetAndObserveColorNodeID(colors->GetID());
  labels->SetAndObserveDisplayNodeID(labelDisplay->GetID());
  view.Composite->SetBackgroundVolumeID(background->GetID());
  view.Composite->SetLabelVolumeID(labels->GetID());

  // Voxel (2, 1, 3): 213 in both volumes; a point a little off its centre
  // is still that voxel.
  std::array<double, 3> ras = rasOf(background, 2.3, 0.8, 2.9);
  // Each index goes to the nearest whole number: 2.3 gives floor(2.8) = 2, 0.8 gives floor(1.3) =
  // 1 and 2.9 gives floor(3.4) = 3. The position computed from the background serves the label map
  // too, because addVolume() gives both the same geometry.
  QStringList lines = qTarnelDataProbeInfoWidget::probe(view.Slice, ras.data());
  // The view line, the label and the background; the foreground is not set yet and takes no line.
  QCOMPARE(lines.size(), 3);
  // The position in the middle is left out here, as its format is checked by rasText().
  QVERIFY2(lines[0].startsWith("Red  (") && lines[0].endsWith("Axial"), qPrintable(lines[0]));
  QCOMPARE(lines[1], QString("L  atlas  (2, 1, 3)  Left-Hippocampus (213)"));
  QCOMPARE(lines[2], QString("B  T1  (2, 1, 3)  213"));
  // A label without a name shows its value only.
  ras = rasOf(background, 1, 2, 4);
  lines = qTarnelDataProbeInfoWidget::probe(view.Slice, ras.data());
  QCOMPARE(lines[1], QString("L  atlas  (1, 2, 4)  124"));
  // The foreground too, between the two.
  auto* foreground = addVolume<vtkKSDLScalarVolumeNode>(scene, "T2", VTK_UNSIGNED_SHORT);
  view.Composite->SetForegroundVolumeID(foreground->GetID());
  lines = qTarnelDataProbeInfoWidget::probe(view.Slice, ras.data());
  // The foreground line goes in at index 2 and moves the background to 3. The order is fixed by
  // layer, not by the order in which the volumes were set.
  QCOMPARE(lines.size(), 4);
  QCOMPARE(lines[2], QString("F  T2  (1, 2, 4)  124"));
  QCOMPARE(lines[3], QString("B  T1  (1, 2, 4)  124"));
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeModuleTester::probeOutsideAndTransformed()
{
  vtkNew<vtkKSDLScene> scene;
  RedView view(scene);
  auto* volume = addVolume<vtkKSDLScalarVolumeNode>(scene, "T1");
  view.Composite->SetBackgroundVolumeID(volume->GetID());
  // Half a voxel beyond the last column is outside.
  std::array<double, 3> ras = rasOf(volume, 9.6, 0, 0);
  // Column 9 is the last one, and 9.6 rounds to floor(10.1) = 10.
  QStringList lines = qTarnelDataProbeInfoWidget::probe(view.Slice, ras.data());
  // The value column is empty here, and the expected text also checks that no blanks are left at
  // the end of the line.
  QCOMPARE(lines[1], QString("B  T1  (out of frame)"));
  ras = rasOf(volume, -0.6, 0, 0);
  int ijk[3];
  QString value;
  // -0.6 has to round down to -1. Cutting off the fraction instead would give 0 and accept a point
  // outside the volume.
  QVERIFY(!qTarnelDataProbeInfoWidget::probeVolume(volume, ras.data(), ijk, value));
  QVERIFY(value.isEmpty());

  // Under a transform that moves it 50 mm right, the voxel is found where
  // the volume is shown.
  vtkNew<vtkKSDLLinearTransformNode> transformPrototype;
  auto* transform = vtkKSDLLinearTransformNode::SafeDownCast(scene->AddNode(transformPrototype));
  vtkNew<vtkMatrix4x4> shift;
  // Element (0, 3) is the translation along R, in mm.
  shift->SetElement(0, 3, 50.0);
  transform->SetMatrixTransformToParent(shift);
  volume->SetAndObserveTransformNodeID(transform->GetID());
  ras = rasOf(volume, 4, 5, 1);
  // rasOf() knows nothing of the transform, so the shift is added by hand to get the world
  // position. The probe must undo it to arrive at (4, 5, 1) = 451.
  ras[0] += 50.0;
  QVERIFY(qTarnelDataProbeInfoWidget::probeVolume(volume, ras.data(), ijk, value));
  QCOMPARE(QVector<int>({ ijk[0], ijk[1], ijk[2] }), QVector<int>({ 4, 5, 1 }));
  QCOMPARE(value, QString("451"));

  // A view without composite node shows the view line only; no view, nothing.
  vtkNew<vtkKSDLSliceNode> lonely;
  lonely->SetLayoutName("Lonely");
  scene->AddNode(lonely);
  // The node has a layout name, but no composite node carries the same one, so there are no layers
  // to look up.
  QCOMPARE(qTarnelDataProbeInfoWidget::probe(lonely, ras.data()).size(), 1);
  QVERIFY(qTarnelDataProbeInfoWidget::probe(nullptr, ras.data()).isEmpty());
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeModuleTester::vectorAndFloatValues()
{
  vtkNew<vtkKSDLScene> scene;
  auto* vectors = addVolume<vtkKSDLVectorVolumeNode>(scene, "RGB", VTK_UNSIGNED_SHORT, 3);
  auto* floats = addVolume<vtkKSDLScalarVolumeNode>(scene, "map", VTK_FLOAT);
  int ijk[3];
  QString value;
  // One position serves both volumes, since their geometry is the same. No slice view is needed,
  // as probeVolume() works on the volume alone.
  std::array<double, 3> ras = rasOf(vectors, 3, 2, 1);
  QVERIFY(qTarnelDataProbeInfoWidget::probeVolume(vectors, ras.data(), ijk, value));
  // Several components are put in brackets, each 1000 above the one before.
  QCOMPARE(value, QString("(321, 1321, 2321)"));
  QVERIFY(qTarnelDataProbeInfoWidget::probeVolume(floats, ras.data(), ijk, value));
  QCOMPARE(value, QString("321.5"));
  // A volume without image data gives nothing.
  vtkNew<vtkKSDLScalarVolumeNode> empty;
  scene->AddNode(empty);
  // The probe returns before it computes an index, so ijk still holds the voxel of the call
  // before; it may be read only after a true result.
  QVERIFY(!qTarnelDataProbeInfoWidget::probeVolume(empty, ras.data(), ijk, value));
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeModuleTester::widgetFollowsTheCursor()
{
  vtkNew<vtkKSDLScene> scene;
  RedView view(scene);
  auto* volume = addVolume<vtkKSDLScalarVolumeNode>(scene, "T1");
  view.Composite->SetBackgroundVolumeID(volume->GetID());
  qTarnelDataProbeInfoWidget widget;
  widget.setKSDLScene(scene);
  QVERIFY(widget.lines().isEmpty());
  // The crosshair node may come after the scene.
  vtkNew<vtkKSDLCrosshairNode> crosshairPrototype;
  // The tag must be set before the node is added: the widget checks it while handling the scene's
  // node-added event and ignores a crosshair without it.
  crosshairPrototype->SetSingletonTag("default");
  auto* crosshair = vtkKSDLCrosshairNode::SafeDownCast(scene->AddNode(crosshairPrototype));
  std::array<double, 3> ras = rasOf(volume, 7, 3, 5);
  // The view comes before the position, because the position change triggers the update and the
  // view ID is read during it.
  crosshair->SetCursorViewNodeID(view.Slice->GetID());
  crosshair->SetCursorPositionRAS(ras.data());
  // The update runs inside the setter call, so no event processing is needed before the check.
  QCOMPARE(widget.lines().size(), 2);
  QCOMPARE(widget.lines()[1], QString("B  T1  (7, 3, 5)  735"));
  QVERIFY(widget.text().contains("735"));
  // Layers fill the rows from the top, so the background, being alone, is in row 0; column 3 is
  // the value. The widget's constructor assigns these object names.
  QLabel* value = widget.findChild<QLabel*>("Row0Column3");
  QVERIFY(value);
  QCOMPARE(value->text(), QString("735"));
  // The mouse left the views: nothing shown.
  crosshair->SetCursorPositionInvalid();
  QVERIFY(widget.lines().isEmpty());
  QVERIFY(widget.findChild<QLabel*>("ViewInfoLabel")->text().isEmpty());
  // Another scene: its own crosshair.
  vtkNew<vtkKSDLScene> other;
  // The new scene has no crosshair, so the widget must let go of the first one; moving that cursor
  // afterwards must not bring any text back.
  widget.setKSDLScene(other);
  crosshair->SetCursorPositionRAS(ras.data());
  QVERIFY(widget.lines().isEmpty());
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeModuleTester::widthKeepsWithLongTexts()
{
  // The probe sits in the module panel beside the views: a long volume name
  // or value under the mouse must not widen the panel, which would narrow
  // the views and move the image under the mouse.
  vtkNew<vtkKSDLScene> scene;
  RedView view(scene);
  // Five components make the value long as well: at (7, 3, 5) it reads "(735, 1735, 2735, 3735,
  // 4735)".
  auto* volume = addVolume<vtkKSDLVectorVolumeNode>(scene,
    "a volume with a very long name, as series descriptions often are, longer than the panel", VTK_SHORT, 5);
  view.Composite->SetBackgroundVolumeID(volume->GetID());
  vtkNew<vtkKSDLCrosshairNode> crosshairPrototype;
  crosshairPrototype->SetSingletonTag("default");
  auto* crosshair = vtkKSDLCrosshairNode::SafeDownCast(scene->AddNode(crosshairPrototype));
  QWidget panel;
  QVBoxLayout* layout = new QVBoxLayout(&panel);
  QLabel* title = new QLabel("Data Probe", &panel);
  layout->addWidget(title);
  // The panel owns the widget and its layout, so neither is deleted by hand.
  qTarnelDataProbeInfoWidget* widget = new qTarnelDataProbeInfoWidget(&panel);
  layout->addWidget(widget);
  widget->setKSDLScene(scene);
  panel.resize(200, 100);
  panel.show();
  // Until the window is exposed its layout may not have been applied, and the sizes below would
  // mean nothing.
  QVERIFY(QTest::qWaitForWindowExposed(&panel));
  // Both hints are taken while the widget is still empty, as the measure for the same hints with
  // the long texts.
  const int minimum = panel.minimumSizeHint().width();
  const int hint = panel.sizeHint().width();
  std::array<double, 3> ras = rasOf(volume, 7, 3, 5);
  crosshair->SetCursorViewNodeID(view.Slice->GetID());
  crosshair->SetCursorPositionRAS(ras.data());
  // A changed label text only posts a layout request. It has to be handled before the sizes are
  // compared, or a widened panel could go unnoticed.
  QApplication::processEvents();
  QCOMPARE(widget->lines().size(), 2);
  QVERIFY(widget->lines()[1].contains(volume->GetName()));
  QCOMPARE(panel.minimumSizeHint().width(), minimum);
  QCOMPARE(panel.sizeHint().width(), hint);
  QCOMPARE(panel.width(), 200);
  // The texts still fill the room the panel gives.
  panel.resize(900, 100);
  QApplication::processEvents();
  // Ignoring the size hint must not pin the widget to a small width: it still takes nearly all of
  // the 900 pixels.
  QVERIFY(widget->width() > 800);
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeModuleTester::edgeLetters_data()
{
  QTest::addColumn<QString>("orientation");
  QTest::addColumn<QStringList>("letters");
  // Left, right, top, bottom: patient right on the screen's left.
  QTest::newRow("axial") << "Axial" << QStringList({ "R", "L", "A", "P" });
  // In the two upright views the vertical axis runs from S to I, whereas the axial view has A at
  // the top.
  QTest::newRow("sagittal") << "Sagittal" << QStringList({ "A", "P", "S", "I" });
  QTest::newRow("coronal") << "Coronal" << QStringList({ "R", "L", "S", "I" });
}

void qTarnelDataProbeModuleTester::edgeLetters()
{
  QFETCH(QString, orientation);
  QFETCH(QStringList, letters);
  vtkNew<vtkKSDLSliceNode> slice;
  // The temporary byte array lives until the end of this statement, so the pointer is good for the
  // call only.
  slice->SetOrientation(orientation.toUtf8().constData());
  // The slice node is in no scene here: its orientation alone must be enough.
  QCOMPARE(qTarnelDataProbeSliceAnnotations::edgeLetters(slice), letters);
  QVERIFY(qTarnelDataProbeSliceAnnotations::edgeLetters(nullptr).isEmpty());
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeModuleTester::layersText()
{
  vtkNew<vtkKSDLScene> scene;
  RedView view(scene);
  // The composite node exists but names no volume, which gives an empty text and not bare layer
  // letters.
  QCOMPARE(qTarnelDataProbeSliceAnnotations::layersText(view.Slice), QString());
  auto* background = addVolume<vtkKSDLScalarVolumeNode>(scene, "T1");
  auto* labels = addVolume<vtkKSDLLabelMapVolumeNode>(scene, "atlas", VTK_UNSIGNED_CHAR);
  view.Composite->SetBackgroundVolumeID(background->GetID());
  QCOMPARE(qTarnelDataProbeSliceAnnotations::layersText(view.Slice), QString("B: T1"));
  view.Composite->SetLabelVolumeID(labels->GetID());
  view.Composite->SetLabelOpacity(0.5);
  // The label comes first although it was set last, and its opacity is shown with two decimals;
  // the background line has none.
  QCOMPARE(qTarnelDataProbeSliceAnnotations::layersText(view.Slice), QString("L: atlas (0.50)\nB: T1"));
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeModuleTester::moduleDescription()
{
  qTarnelDataProbeModule module;
  QCOMPARE(module.title(), QString("Data Probe"));
  QVERIFY(!module.helpText().isEmpty());
  QVERIFY(!module.acknowledgementText().isEmpty());
  QVERIFY(!module.icon().isNull());
  // The module has only been constructed here, and no info widget is expected at that stage.
  QVERIFY(!module.infoWidget());
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeModuleTester::pluginInstance()
{
  QPluginLoader loader(TARNEL_DATAPROBE_PLUGIN);
  QObject* instance = loader.instance();
  // instance() loads the library and returns null if that fails. The check comes before the first
  // use of the pointer and prints the loader's reason.
  QVERIFY2(instance, qPrintable(loader.errorString()));
  QVERIFY(qobject_cast<qTarnelLoadableModule*>(instance));
  QCOMPARE(QString(instance->metaObject()->className()), QString("qTarnelDataProbeModule"));
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // The result becomes the exit code of the process, by which a test runner tells success from
  // failure.
  return qTarnelRunGUITest<qTarnelDataProbeModuleTester>("TarnelDataProbeTest", argc, argv);
}

#include "qTarnelDataProbeModuleTest.moc"
