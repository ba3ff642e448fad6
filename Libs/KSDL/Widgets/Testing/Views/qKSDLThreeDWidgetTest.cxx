// 3D viewer widgets drawn in a real window: a model shows in its color, the
// controller bar edits the view node, rendering pauses and resumes.

#include <qKSDLThreeDView.h>
#include <qKSDLThreeDViewControllerWidget.h>
#include <qKSDLThreeDWidget.h>

#include <ctkVTKWidgetsUtils.h>

#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewLogic.h>
#include <vtkKSDLViewNode.h>

#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <QApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <cmath>

namespace
{
vtkKSDLModelNode* addCube(vtkKSDLScene* scene, const double color[3])
{
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(10.0);
  cube->SetYLength(10.0);
  cube->SetZLength(10.0);
  cube->Update();
  vtkNew<vtkPolyData> polyData;
  polyData->DeepCopy(cube->GetOutput());
  vtkNew<vtkKSDLModelNode> model;
  scene->AddNode(model);
  model->SetAndObservePolyData(polyData);
  vtkNew<vtkKSDLModelDisplayNode> display;
  scene->AddNode(display);
  display->SetColor(color[0], color[1], color[2]);
  display->SetLighting(0);
  model->SetAndObserveDisplayNodeID(display->GetID());
  return model;
}

struct ThreeDWidgetSetup
{
  vtkNew<vtkKSDLScene> Scene;
  vtkSmartPointer<vtkKSDLViewNode> ViewNode;
  qKSDLThreeDWidget Widget;
  ThreeDWidgetSetup()
  {
    vtkNew<vtkKSDLViewLogic> maker;
    maker->SetKSDLScene(this->Scene);
    this->ViewNode = maker->AddViewNode("1");
    maker->SetKSDLScene(nullptr);
    this->Widget.setKSDLScene(this->Scene);
    this->Widget.setKSDLViewNode(this->ViewNode);
    this->Widget.resize(320, 320);
    this->Widget.show();
    if (!QTest::qWaitForWindowExposed(&this->Widget))
    {
      qWarning("the viewer window was not exposed");
    }
    this->settle();
  }
  void settle()
  {
    // queued offsets and renders, spaced at most 1/60 s apart
    for (int i = 0; i < 3; ++i)
    {
      QApplication::processEvents();
      QTest::qWait(10);
    }
  }
  QImage frame()
  {
    this->settle();
    this->Widget.threeDView()->forceRender();
    return ctk::grabVTKWidget(this->Widget.threeDView());
  }
};

bool near(const QColor& pixel, const double color[3])
{
  return std::abs(pixel.red() - int(color[0] * 255 + 0.5)) <= 2 && std::abs(pixel.green() - int(color[1] * 255 + 0.5)) <= 2
    && std::abs(pixel.blue() - int(color[2] * 255 + 0.5)) <= 2;
}
}

class qKSDLThreeDWidgetTester : public QObject
{
  Q_OBJECT
private slots:
  void modelShowsInItsColor_data();
  void modelShowsInItsColor();
  void controllerActions_data();
  void controllerActions();
  void linkedViewsFollow();
  void renderPausedAndResumed();
  void wrongViewNodeType();
};

//-----------------------------------------------------------------------------
void qKSDLThreeDWidgetTester::modelShowsInItsColor_data()
{
  QTest::addColumn<double>("r");
  QTest::addColumn<double>("g");
  QTest::addColumn<double>("b");
  QTest::newRow("red") << 1.0 << 0.0 << 0.0;
  QTest::newRow("teal") << 0.0 << 0.6 << 0.6;
}

void qKSDLThreeDWidgetTester::modelShowsInItsColor()
{
  QFETCH(double, r);
  QFETCH(double, g);
  QFETCH(double, b);
  ThreeDWidgetSetup setup;
  const double color[3] = { r, g, b };
  const double black[3] = { 0.0, 0.0, 0.0 };
  setup.ViewNode->SetBackgroundColor(0.0, 0.0, 0.0);
  setup.ViewNode->SetBackgroundColor2(0.0, 0.0, 0.0);
  setup.ViewNode->SetBoxVisible(0);
  setup.ViewNode->SetAxisLabelsVisible(0);
  addCube(setup.Scene, color);
  setup.Widget.threeDView()->resetCamera();
  QImage image = setup.frame();
  QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
  QVERIFY2(near(centre, color), qPrintable(QString("centre %1 %2 %3").arg(centre.red()).arg(centre.green()).arg(centre.blue())));
  QVERIFY(near(image.pixelColor(2, 2), black));
  // looking from another axis keeps the cube in view
  setup.Widget.threeDController()->lookFromAxis(ctkAxesWidget::Superior);
  image = setup.frame();
  centre = image.pixelColor(image.width() / 2, image.height() / 2);
  QVERIFY2(near(centre, color), qPrintable(QString("from above %1 %2 %3").arg(centre.red()).arg(centre.green()).arg(centre.blue())));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDWidgetTester::controllerActions_data()
{
  QTest::addColumn<QString>("button");
  QTest::newRow("orthographic") << "OrthoButton";
  QTest::newRow("spin") << "SpinButton";
  QTest::newRow("rock") << "RockButton";
  QTest::newRow("box") << "BoxButton";
  QTest::newRow("axis labels") << "AxisLabelButton";
}

void qKSDLThreeDWidgetTester::controllerActions()
{
  QFETCH(QString, button);
  ThreeDWidgetSetup setup;
  qKSDLThreeDViewControllerWidget* controller = setup.Widget.threeDController();
  QVERIFY(controller->isEnabled());
  auto* tool = controller->findChild<QToolButton*>(button);
  QVERIFY(tool);
  QVERIFY(tool->isEnabled());
  auto state = [&]() -> int {
    if (button == "OrthoButton")
      return setup.ViewNode->GetRenderMode() == vtkKSDLViewNode::Orthographic;
    if (button == "SpinButton")
      return setup.ViewNode->GetAnimationMode() == vtkKSDLViewNode::Spin;
    if (button == "RockButton")
      return setup.ViewNode->GetAnimationMode() == vtkKSDLViewNode::Rock;
    if (button == "BoxButton")
      return setup.ViewNode->GetBoxVisible();
    return setup.ViewNode->GetAxisLabelsVisible();
  };
  const int before = state();
  QCOMPARE(int(tool->isChecked()), before);
  tool->click();
  QCOMPARE(state(), before ? 0 : 1);
  QCOMPARE(int(tool->isChecked()), state());
  tool->click();
  QCOMPARE(state(), before);
  if (button == "SpinButton")
  {
    tool->click();
    QVERIFY(setup.Widget.threeDView()->spinEnabled());
    controller->findChild<QToolButton*>("RockButton")->click();
    QCOMPARE(setup.ViewNode->GetAnimationMode(), int(vtkKSDLViewNode::Rock));
    QVERIFY(!tool->isChecked());
    QVERIFY(setup.Widget.threeDView()->rockEnabled());
    QVERIFY(!setup.Widget.threeDView()->spinEnabled());
    controller->findChild<QToolButton*>("RockButton")->click();
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDWidgetTester::linkedViewsFollow()
{
  ThreeDWidgetSetup setup;
  vtkNew<vtkKSDLViewLogic> other;
  other->SetKSDLScene(setup.Scene);
  vtkKSDLViewNode* second = other->AddViewNode("2");
  other->SetKSDLScene(nullptr);
  qKSDLThreeDViewControllerWidget* controller = setup.Widget.threeDController();
  controller->findChild<QToolButton*>("ViewLinkButton")->click();
  QCOMPARE(setup.ViewNode->GetLinkedControl(), 1);
  QCOMPARE(second->GetLinkedControl(), 1);
  controller->setOrthographicModeEnabled(true);
  QCOMPARE(second->GetRenderMode(), int(vtkKSDLViewNode::Orthographic));
  // unlinked: only this view
  controller->findChild<QToolButton*>("ViewLinkButton")->click();
  controller->setOrthographicModeEnabled(false);
  QCOMPARE(setup.ViewNode->GetRenderMode(), int(vtkKSDLViewNode::Perspective));
  QCOMPARE(second->GetRenderMode(), int(vtkKSDLViewNode::Orthographic));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDWidgetTester::renderPausedAndResumed()
{
  ThreeDWidgetSetup setup;
  ctkVTKAbstractView* view = setup.Widget.threeDView();
  setup.Widget.setRenderPaused(true);
  setup.Widget.setRenderPaused(true);
  setup.Widget.setRenderPaused(false);
  QVERIFY(view->isRenderPaused());
  setup.Widget.setRenderPaused(false);
  QVERIFY(!view->isRenderPaused());
  setup.Scene->StartState(vtkKSDLScene::BatchProcessState);
  QVERIFY(!view->renderEnabled());
  setup.Scene->EndState(vtkKSDLScene::BatchProcessState);
  QVERIFY(view->renderEnabled());
}

//-----------------------------------------------------------------------------
void qKSDLThreeDWidgetTester::wrongViewNodeType()
{
  ThreeDWidgetSetup setup;
  vtkNew<vtkKSDLSliceNode> slice;
  setup.Scene->AddNode(slice);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Invalid view node type.*vtkKSDLSliceNode.*Expected node type: vtkKSDLViewNode"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("setKSDLViewNode.* failed: view node is invalid"));
  setup.Widget.setKSDLAbstractViewNode(slice);
  // the refused node leaves the current one in place
  QCOMPARE(setup.Widget.ksdlViewNode(), setup.ViewNode.GetPointer());
  QCOMPARE(setup.Widget.ksdlAbstractViewNode(), setup.ViewNode.GetPointer());
  QCOMPARE(setup.Widget.threeDView()->displayableManagerGroup()->GetKSDLDisplayableNode(), setup.ViewNode.GetPointer());
  QVERIFY(setup.Widget.threeDController()->findChild<QToolButton*>("OrthoButton")->isEnabled());
  QCOMPARE(setup.Widget.logic(), static_cast<vtkKSDLAbstractLogic*>(setup.Widget.viewLogic()));
  QCOMPARE(setup.Widget.viewWidget(), static_cast<QWidget*>(setup.Widget.threeDView()));

  // an empty 3D widget: the view is disabled until it has a node
  qKSDLThreeDWidget empty;
  QVERIFY(!empty.threeDView()->ksdlViewNode());
  QVERIFY(!empty.threeDController()->findChild<QToolButton*>("OrthoButton")->isEnabled());
}

int runThreeDWidgetTest(int argc, char** argv)
{
  qKSDLThreeDWidgetTester tester;
  return QTest::qExec(&tester, argc, argv);
}

#include "qKSDLThreeDWidgetTest.moc"
