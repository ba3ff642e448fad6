// The volume display editors on a loaded volume shown in a slice view: edits
// of the window/level and threshold editors change the drawn pixels.

#include "../Views/qKSDLSliceTestVolume.h"

#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLVolumeThresholdWidget.h>
#include <qKSDLWidget.h>
#include <qKSDLWindowLevelWidget.h>

#include <ctkVTKWidgetsUtils.h>

#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include <cmath>

namespace
{
struct SliceSetup
{
  vtkNew<vtkKSDLScene> Scene;
  vtkSmartPointer<vtkKSDLSliceNode> SliceNode;
  qKSDLSliceWidget Widget;
  vtkKSDLScalarVolumeNode* Volume = nullptr;
  SliceSetup()
  {
    vtkNew<vtkKSDLSliceLogic> maker;
    maker->SetKSDLScene(this->Scene);
    this->SliceNode = maker->AddSliceNode("Red");
    maker->SetKSDLScene(nullptr);
    this->Widget.setKSDLScene(this->Scene);
    this->Widget.setKSDLSliceNode(this->SliceNode);
    this->Widget.resize(400, 360);
    this->Widget.show();
    if (!QTest::qWaitForWindowExposed(&this->Widget))
    {
      qWarning("the viewer window was not exposed");
    }
    this->Volume = addVolume(this->Scene);
    this->Widget.ksdlSliceCompositeNode()->SetBackgroundVolumeID(this->Volume->GetID());
    this->Widget.fitSliceToBackground();
    this->SliceNode->SetSliceOffset(0.0);
  }
  QImage grab()
  {
    for (int i = 0; i < 3; ++i)
    {
      QApplication::processEvents();
      QTest::qWait(10);
    }
    this->Widget.sliceView()->forceRender();
    return ctk::grabVTKWidget(this->Widget.sliceView());
  }
  int centreGray()
  {
    const QImage image = this->grab();
    return image.pixelColor(image.width() / 2, image.height() / 2).red();
  }
};
} // namespace

class qKSDLVolumeDisplayRenderTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void windowLevelEditorChangesPixels();
  void thresholdEditorChangesPixels();
};

//-----------------------------------------------------------------------------
void qKSDLVolumeDisplayRenderTester::windowLevelEditorChangesPixels()
{
  SliceSetup setup;
  // Window 254 / level 127: the drawn gray is the voxel value.
  const int centreValue = voxelValue(10, 10, 10);
  QCOMPARE(setup.centreGray(), centreValue);
  const QImage before = setup.grab();

  qKSDLWindowLevelWidget editor;
  editor.setKSDLVolumeNode(setup.Volume);
  QVERIFY(editor.isEnabled());
  // Showing the volume in the editor changes nothing drawn.
  QCOMPARE(setup.grab(), before);

  // A narrower window through the editor: gray = (value - 10) * 255 / 100.
  editor.setWindowLevel(100., 60.);
  const int expected = static_cast<int>(std::lround((centreValue - 10) * 2.55));
  QVERIFY2(std::abs(setup.centreGray() - expected) <= 1, qPrintable(QString::number(setup.centreGray())));
  const QImage after = setup.grab();
  QVERIFY(after != before);
  // Pixels of voxels above the window are white, below it black.
  const QImage image = setup.grab();
  int white = 0;
  int black = 0;
  for (int y = 0; y < image.height(); y += 4)
  {
    for (int x = 0; x < image.width(); x += 4)
    {
      const int gray = image.pixelColor(x, y).red();
      white += gray == 255;
      black += gray == 0;
    }
  }
  QVERIFY(white > 0);
  QVERIFY(black > 0);

  // The minimum and maximum of the window through the editor.
  editor.setAutoWindowLevel(qKSDLWindowLevelWidget::ManualMinMax);
  editor.setMinMaxRangeValue(0., 254.);
  QCOMPARE(setup.centreGray(), centreValue);
}

//-----------------------------------------------------------------------------
void qKSDLVolumeDisplayRenderTester::thresholdEditorChangesPixels()
{
  SliceSetup setup;
  const int centreValue = voxelValue(10, 10, 10);
  QCOMPARE(setup.centreGray(), centreValue);
  qKSDLVolumeThresholdWidget editor;
  editor.setKSDLVolumeNode(setup.Volume);
  QVERIFY(editor.isOff());
  // A threshold above the centre voxel hides it (drawn black).
  editor.setThreshold(centreValue + 5, 200.);
  QCOMPARE(setup.centreGray(), 0);
  editor.setAutoThreshold(qKSDLVolumeThresholdWidget::Off);
  QCOMPARE(setup.centreGray(), centreValue);
}

//-----------------------------------------------------------------------------
int main(int argc, char** argv)
{
  qKSDLWidget::preInitializeApplication();
  QApplication app(argc, argv);
  qKSDLVolumeDisplayRenderTester tester;
  return QTest::qExec(&tester, argc, argv);
}

#include "qKSDLVolumeDisplayRenderTest.moc"
