// The layout manager in a real window: standard layouts rebuilt into the
// right views, maximized views, pausing of every view, and a volume shown
// in the slice views of the four-up layout.

#include <qKSDLLayoutManager.h>
#include <qKSDLLayoutWidget.h>
#include <qKSDLLayoutViewFactory.h>
#include <qKSDLSliceControllerWidget.h>
#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLThreeDView.h>
#include <qKSDLThreeDWidget.h>

#include <ctkVTKWidgetsUtils.h>

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLLayoutLogic.h>
#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkNew.h>

#include <QApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTest>
#include <QVTKOpenGLNativeWidget.h>

#include <algorithm>

namespace
{
/// Layout names of the views placed and shown in the viewport, sorted.
QStringList shownViews(qKSDLLayoutManager& manager)
{
  QStringList names;
  for (qKSDLLayoutViewFactory* factory : manager.ksdlViewFactories())
  {
    for (int i = 0; i < factory->viewCount(); ++i)
    {
      QWidget* widget = factory->viewWidget(i);
      vtkKSDLAbstractViewNode* node = factory->viewNode(widget);
      if (widget && node && !widget->isHidden() && node->IsViewVisibleInLayout())
      {
        names << QString::fromUtf8(node->GetLayoutName());
      }
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct LayoutSetup
{
  vtkNew<vtkKSDLScene> Scene;
  QWidget Viewport;
  qKSDLLayoutManager Manager{ &Viewport, nullptr };
  LayoutSetup()
  {
    this->Viewport.resize(600, 500);
    this->Viewport.show();
    if (!QTest::qWaitForWindowExposed(&this->Viewport))
    {
      qWarning("the viewport window was not exposed");
    }
    this->Manager.setKSDLScene(this->Scene);
    this->settle();
  }
  ~LayoutSetup() { this->Manager.setKSDLScene(nullptr); }
  void settle()
  {
    for (int i = 0; i < 3; ++i)
    {
      QApplication::processEvents();
      QTest::qWait(10);
    }
  }
};
}

class qKSDLLayoutManagerTester : public QObject
{
  Q_OBJECT
private slots:
  void layoutSwitching_data();
  void layoutSwitching();
  void unknownLayoutFallsBack();
  void maximizeAndRestore();
  void renderPausedAndResumed();
  void fourUpShowsVolume();
  void factoryFollowsViewNodes();
  void noViewportNoViews();
  void layoutWidget();
  void secondaryViewport();
  void disabledKeepsLayout();
};

void qKSDLLayoutManagerTester::layoutSwitching_data()
{
  QTest::addColumn<int>("layoutId");
  QTest::addColumn<QStringList>("views");
  QTest::newRow("one-up red") << int(vtkKSDLLayoutNode::LayoutOneUpRedSliceView) << QStringList{ "Red" };
  QTest::newRow("one-up yellow") << int(vtkKSDLLayoutNode::LayoutOneUpYellowSliceView) << QStringList{ "Yellow" };
  QTest::newRow("one-up 3D") << int(vtkKSDLLayoutNode::LayoutOneUp3DView) << QStringList{ "1" };
  QTest::newRow("four-up") << int(vtkKSDLLayoutNode::LayoutFourUpView) << QStringList{ "1", "Green", "Red", "Yellow" };
  QTest::newRow("dual 3D") << int(vtkKSDLLayoutNode::LayoutDual3DView)
                           << QStringList{ "1", "2", "Green", "Red", "Yellow" };
}

void qKSDLLayoutManagerTester::layoutSwitching()
{
  QFETCH(int, layoutId);
  QFETCH(QStringList, views);
  LayoutSetup setup;
  // start from another layout so that every row switches
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutConventionalView);
  QSignalSpy changed(&setup.Manager, SIGNAL(layoutChanged(int)));
  setup.Manager.setLayout(layoutId);
  setup.settle();
  QCOMPARE(setup.Manager.layout(), layoutId);
  QVERIFY(changed.count() >= 1);
  QCOMPARE(changed.last().at(0).toInt(), layoutId);
  QCOMPARE(shownViews(setup.Manager), views);
  // every shown view lies in the viewport
  for (QWidget* widget : setup.Manager.viewsInLayout())
  {
    QVERIFY(setup.Viewport.isAncestorOf(widget));
  }
  // switching back brings the earlier views back, reusing the same widgets
  QWidget* red = setup.Manager.sliceWidget("Red");
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutConventionalView);
  QCOMPARE(shownViews(setup.Manager), (QStringList{ "1", "Green", "Red", "Yellow" }));
  QCOMPARE(setup.Manager.sliceWidget("Red"), red);
}

void qKSDLLayoutManagerTester::unknownLayoutFallsBack()
{
  LayoutSetup setup;
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUpRedSliceView);
  setup.Manager.setLayout(12345);
  QCOMPARE(setup.Manager.layout(), int(vtkKSDLLayoutNode::LayoutConventionalView));
  QCOMPARE(shownViews(setup.Manager), (QStringList{ "1", "Green", "Red", "Yellow" }));

  // without a scene there is no layout node
  qKSDLLayoutManager bare;
  QCOMPARE(bare.layout(), 14);
  bare.setLayout(3);
  QCOMPARE(bare.layout(), 14);
}

void qKSDLLayoutManagerTester::maximizeAndRestore()
{
  LayoutSetup setup;
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutFourUpView);
  qKSDLSliceWidget* yellow = setup.Manager.sliceWidget("Yellow");
  QVERIFY(yellow);
  setup.Manager.addMaximizedViewNode(yellow->ksdlSliceNode());
  setup.settle();
  QCOMPARE(shownViews(setup.Manager), QStringList{ "Yellow" });
  QCOMPARE(setup.Manager.layout(), int(vtkKSDLLayoutNode::LayoutFourUpView));
  // the maximized view fills the viewport
  QVERIFY(yellow->width() > setup.Viewport.width() * 9 / 10);

  setup.Manager.removeMaximizedViewNode(yellow->ksdlSliceNode());
  setup.settle();
  QCOMPARE(shownViews(setup.Manager), (QStringList{ "1", "Green", "Red", "Yellow" }));
  QVERIFY(yellow->width() < setup.Viewport.width() * 6 / 10);

  // switching layouts clears the maximized views
  setup.Manager.addMaximizedViewNode(yellow->ksdlSliceNode());
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutConventionalView);
  QCOMPARE(setup.Scene->GetFirstNodeByClass("vtkKSDLLayoutNode") ?
             vtkKSDLLayoutNode::SafeDownCast(setup.Scene->GetFirstNodeByClass("vtkKSDLLayoutNode"))->GetNumberOfMaximizedViewNodes() : -1,
    0);
  QCOMPARE(shownViews(setup.Manager), (QStringList{ "1", "Green", "Red", "Yellow" }));
}

void qKSDLLayoutManagerTester::renderPausedAndResumed()
{
  LayoutSetup setup;
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutFourUpView);
  qKSDLSliceWidget* red = setup.Manager.sliceWidget("Red");
  qKSDLThreeDWidget* threeD = setup.Manager.threeDWidget(0);
  QVERIFY(red && threeD);
  QVERIFY(!red->sliceView()->isRenderPaused());
  QVERIFY(!threeD->threeDView()->isRenderPaused());

  setup.Manager.pauseRender();
  setup.Manager.pauseRender();
  QCOMPARE(setup.Manager.allViewsPauseRenderCount(), 2);
  QVERIFY(red->sliceView()->isRenderPaused());
  QVERIFY(threeD->threeDView()->isRenderPaused());

  // a 3D view born during the pause is paused as many times
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutDual3DView);
  qKSDLThreeDWidget* second = setup.Manager.threeDWidget("2");
  QVERIFY(second);
  QVERIFY(second->threeDView()->isRenderPaused());

  setup.Manager.resumeRender();
  QVERIFY(red->sliceView()->isRenderPaused());
  QVERIFY(second->threeDView()->isRenderPaused());
  setup.Manager.resumeRender();
  QCOMPARE(setup.Manager.allViewsPauseRenderCount(), 0);
  QVERIFY(!red->sliceView()->isRenderPaused());
  QVERIFY(!threeD->threeDView()->isRenderPaused());
  QVERIFY(!second->threeDView()->isRenderPaused());

  // an unmatched resume warns and keeps the count at 0
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot resume rendering on all views, pause render count is already 0"));
  setup.Manager.resumeRender();
  QCOMPARE(setup.Manager.allViewsPauseRenderCount(), 0);
}

void qKSDLLayoutManagerTester::fourUpShowsVolume()
{
  LayoutSetup setup;
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutFourUpView);
  // 21^3 voxels of 1 mm around the origin, all of value 200
  vtkNew<vtkImageData> image;
  image->SetDimensions(21, 21, 21);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  std::fill_n(static_cast<unsigned char*>(image->GetScalarPointer()), 21 * 21 * 21, static_cast<unsigned char>(200));
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  setup.Scene->AddNode(volume);
  volume->SetOrigin(-10.0, -10.0, -10.0);
  volume->SetAndObserveImageData(image);
  volume->CreateDefaultDisplayNodes();
  auto* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  QVERIFY(display);
  display->SetAutoWindowLevel(0);
  display->SetWindowLevel(254.0, 127.0);

  const QStringList names{ "Red", "Yellow", "Green" };
  for (const QString& name : names)
  {
    qKSDLSliceWidget* widget = setup.Manager.sliceWidget(name);
    QVERIFY2(widget, qPrintable(name));
    widget->ksdlSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  }
  setup.Manager.resetSliceViews();
  setup.settle();
  for (const QString& name : names)
  {
    qKSDLSliceWidget* widget = setup.Manager.sliceWidget(name);
    QVERIFY(widget->isVisible());
    widget->sliceView()->forceRender();
    const QImage grabbed = ctk::grabVTKWidget(widget->sliceView());
    const QColor centre = grabbed.pixelColor(grabbed.width() / 2, grabbed.height() / 2);
    QVERIFY2(std::abs(centre.red() - 201) <= 2 && centre.red() == centre.green() && centre.green() == centre.blue(),
      qPrintable(QString("%1 centre %2,%3,%4").arg(name).arg(centre.red()).arg(centre.green()).arg(centre.blue())));
  }
}

void qKSDLLayoutManagerTester::factoryFollowsViewNodes()
{
  LayoutSetup setup;
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUp3DView);
  qKSDLLayoutViewFactory* factory = setup.Manager.ksdlViewFactory("vtkKSDLViewNode");
  QVERIFY(factory);
  const int before = factory->viewCount();
  vtkKSDLAbstractViewNode* active = factory->activeViewNode();
  QVERIFY(active);
  QSignalSpy activeChanged(factory, SIGNAL(activeViewNodeChanged(vtkKSDLAbstractViewNode*)));

  // a node added during a batch gets its widget at the end of the batch
  vtkNew<vtkKSDLViewNode> extra;
  extra->SetSingletonTag("Extra");
  extra->SetName("Extra");
  setup.Scene->StartState(vtkKSDLScene::BatchProcessState);
  setup.Scene->AddNode(extra);
  QCOMPARE(factory->viewCount(), before);
  setup.Scene->EndState(vtkKSDLScene::BatchProcessState);
  QCOMPARE(factory->viewCount(), before + 1);
  QVERIFY(factory->viewWidget(extra.GetPointer()));
  QCOMPARE(static_cast<QWidget*>(setup.Manager.threeDWidget("Extra")), factory->viewWidget(extra.GetPointer()));
  QCOMPARE(setup.Manager.viewWidget(extra.GetPointer()), factory->viewWidget(extra.GetPointer()));
  // not placed by the layout: hidden
  QVERIFY(factory->viewWidget(extra.GetPointer())->isHidden());
  // the second view does not change the active one
  QCOMPARE(factory->activeViewNode(), active);
  QCOMPARE(activeChanged.count(), 0);
  QVERIFY(setup.Manager.viewWidgets().contains(factory->viewWidget(extra.GetPointer())));

  // removing the active node clears it once
  setup.Scene->RemoveNode(active);
  QCOMPARE(factory->viewCount(), before);
  QCOMPARE(factory->activeViewNode(), static_cast<vtkKSDLAbstractViewNode*>(nullptr));
  QCOMPARE(activeChanged.count(), 1);
  setup.Scene->RemoveNode(extra);
  QCOMPARE(factory->viewCount(), before - 1);
  QVERIFY(!factory->viewWidget(-1));
  QVERIFY(!factory->viewWidget(factory->viewCount()));
}

void qKSDLLayoutManagerTester::noViewportNoViews()
{
  vtkNew<vtkKSDLScene> scene;
  qKSDLLayoutManager manager;
  manager.setKSDLScene(scene);
  QVERIFY(manager.sliceViewNames().isEmpty());
  QCOMPARE(manager.threeDViewCount(), 0);
  QCOMPARE(manager.ksdlSliceLogics()->GetNumberOfItems(), 0);
  manager.setKSDLScene(nullptr);
}

void qKSDLLayoutManagerTester::layoutWidget()
{
  qKSDLLayoutWidget widget;
  QVERIFY(widget.layoutManager());
  QCOMPARE(widget.layoutManager()->viewport(), static_cast<QWidget*>(&widget));
  QCOMPARE(widget.layout(), 14);
  widget.resize(500, 400);
  widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  vtkNew<vtkKSDLScene> scene;
  widget.setKSDLScene(scene);
  QCOMPARE(widget.ksdlScene(), scene.GetPointer());
  widget.setLayout(vtkKSDLLayoutNode::LayoutFourUpView);
  QCOMPARE(widget.layout(), int(vtkKSDLLayoutNode::LayoutFourUpView));
  QCOMPARE(shownViews(*widget.layoutManager()), (QStringList{ "1", "Green", "Red", "Yellow" }));
  for (QWidget* view : widget.layoutManager()->viewsInLayout())
  {
    QVERIFY(widget.isAncestorOf(view));
  }
  // the slice logics of the slice views are collected
  QCOMPARE(widget.layoutManager()->ksdlSliceLogics()->GetNumberOfItems(), widget.layoutManager()->sliceViewNames().size());
  widget.setKSDLScene(nullptr);
}

void qKSDLLayoutManagerTester::secondaryViewport()
{
  LayoutSetup setup;
  auto* layoutNode = vtkKSDLLayoutNode::SafeDownCast(setup.Scene->GetFirstNodeByClass("vtkKSDLLayoutNode"));
  QVERIFY(layoutNode);
  const int customId = 501;
  layoutNode->AddLayoutDescription(customId,
    "<viewports>"
    "<viewport name=\"main\"><view class=\"vtkKSDLSliceNode\" singletontag=\"Red\"/></viewport>"
    "<viewport name=\"second\" dockable=\"false\" label=\"Second screen\">"
    "<view class=\"vtkKSDLViewNode\" singletontag=\"1\"/></viewport>"
    "</viewports>");
  setup.Manager.setLayout(customId);
  setup.settle();
  QCOMPARE(setup.Manager.layout(), customId);
  QWidget* second = setup.Manager.viewport("second");
  QVERIFY(second);
  QVERIFY(second->window() != &setup.Viewport);
  QCOMPARE(second->window()->windowTitle(), QString("Second screen"));
  QVERIFY(second->window()->isVisible());
  QVERIFY(second->isAncestorOf(setup.Manager.threeDWidget("1")));
  QVERIFY(setup.Viewport.isAncestorOf(setup.Manager.sliceWidget("Red")));
  QCOMPARE(shownViews(setup.Manager), (QStringList{ "1", "Red" }));

  // a layout without the viewport hides its window; using it again shows the same one
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUpRedSliceView);
  QVERIFY(!second->window()->isVisible());
  setup.Manager.setLayout(customId);
  QCOMPARE(setup.Manager.viewport("second"), second);
  QVERIFY(second->window()->isVisible());
}

void qKSDLLayoutManagerTester::disabledKeepsLayout()
{
  LayoutSetup setup;
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUpRedSliceView);
  QSignalSpy changed(&setup.Manager, SIGNAL(layoutChanged(int)));
  setup.Manager.setEnabled(false);
  QVERIFY(!setup.Manager.isEnabled());
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUp3DView);
  // the node switched, the views did not
  QCOMPARE(setup.Manager.layout(), int(vtkKSDLLayoutNode::LayoutOneUp3DView));
  QCOMPARE(changed.count(), 0);
  QCOMPARE(shownViews(setup.Manager), QStringList{ "Red" });
  // re-enabling alone does not rebuild; the next change does
  setup.Manager.setEnabled(true);
  QCOMPARE(shownViews(setup.Manager), QStringList{ "Red" });
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUpGreenSliceView);
  QCOMPARE(shownViews(setup.Manager), QStringList{ "Green" });
  QCOMPARE(changed.count(), 1);
  // setting the current layout again does nothing
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUpGreenSliceView);
  QCOMPARE(changed.count(), 1);
}

int main(int argc, char** argv)
{
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  QApplication app(argc, argv);
  qKSDLLayoutManagerTester tester;
  return QTest::qExec(&tester, argc, argv);
}

#include "qKSDLLayoutManagerTest.moc"
