// The layout manager in a real window: standard layouts rebuilt into the
// right views, maximized views, pausing of every view, a volume shown in
// the slice views and a model in the 3D view of the four-up layout, table
// and plot views, secondary viewports.

#include <qKSDLLayoutManager.h>
#include <qKSDLLayoutWidget.h>
#include <qKSDLLayoutPlotViewFactory.h>
#include <qKSDLLayoutViewFactory.h>
#include <qKSDLPlotWidget.h>
#include <qKSDLSliceControllerWidget.h>
#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLThreeDView.h>
#include <qKSDLTableView.h>
#include <qKSDLTableWidget.h>
#include <qKSDLThreeDViewControllerWidget.h>
#include <qKSDLThreeDWidget.h>

#include <ctkVTKWidgetsUtils.h>

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLLayoutLogic.h>
#include <vtkKSDLColorLogic.h>
#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLPlotViewNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTableNode.h>
#include <vtkKSDLTableViewNode.h>
#include <vtkKSDLViewLogic.h>
#include <vtkKSDLViewNode.h>

#include <vtkCollection.h>
#include <vtkCubeSource.h>
#include <vtkPolyData.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkRenderer.h>

#include <QApplication>
#include <QDebug>
#include <QDomDocument>
#include <QDockWidget>
#include <QFrame>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>
#include <QVTKOpenGLNativeWidget.h>

#include <algorithm>

// Puts a layout manager on a viewport widget, switches layouts through the manager or through the
// layout node of the scene, and compares the view widgets that result with the expected layout
// names. The manager follows the scene: view nodes that are added or removed make or drop widgets
// through a factory for their class, and the layout decides which of them are placed and shown.
// LayoutSetup holds a scene, a shown viewport and a manager; tests that need a layout node in the
// scene beforehand build these themselves. A manager is detached from its scene before either is
// destroyed.
Q_DECLARE_METATYPE(vtkKSDLTableViewNode*)
Q_DECLARE_METATYPE(vtkKSDLViewNode*)

namespace
{
/// Layout names of the views placed and shown in the viewport, sorted.
QStringList shownViews(qKSDLLayoutManager& manager)
{
  // The registered factories are asked for all their views, and the names are sorted so that the
  // result does not depend on the order of creation. A 3D view has a number as its name, so a
  // four-up layout gives 1, Green, Red, Yellow.
  QStringList names;
  for (qKSDLLayoutViewFactory* factory : manager.ksdlViewFactories())
  {
    for (int i = 0; i < factory->viewCount(); ++i)
    {
      QWidget* widget = factory->viewWidget(i);
      vtkKSDLAbstractViewNode* node = factory->viewNode(widget);
      // isHidden() is true only for a widget that is itself hidden, not for one whose window is
      // not shown, so the node is asked as well whether the layout has it visible.
      if (widget && node && !widget->isHidden() && node->IsViewVisibleInLayout())
      {
        names << QString::fromUtf8(node->GetLayoutName());
      }
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

/// Layout names of the views the layout has placed, sorted; each one is
/// shown inside the viewport, and no two of them cover each other.
QStringList placedViews(qKSDLLayoutManager& manager, QWidget& viewport)
{
  // Starts from what the manager says it has placed, where shownViews starts from the factories;
  // comparing both finds a view that is shown but not placed. A failed check logs a warning and
  // returns an empty list, which cannot equal an expected list of names.
  QStringList names;
  QList<QRect> areas;
  for (QWidget* widget : manager.viewsInLayout())
  {
    vtkKSDLAbstractViewNode* node = nullptr;
    for (qKSDLLayoutViewFactory* factory : manager.ksdlViewFactories())
    {
      // The first factory that knows the widget supplies the node; the others are then skipped.
      node = node ? node : factory->viewNode(widget);
    }
    if (!node || !widget->isVisible() || !viewport.isAncestorOf(widget))
    {
      qWarning() << "placed view" << widget << "is not a shown view of the viewport";
      return QStringList();
    }
    // The widgets may have different parents, so their rectangles are compared in the coordinates
    // of the viewport.
    const QRect area(widget->mapTo(&viewport, QPoint(0, 0)), widget->size());
    for (const QRect& other : areas)
    {
      // Views that merely touch do not intersect. With a height of 50, one view covers the rows 0
      // to 49 and the one below it starts at 50.
      if (area.intersects(other))
      {
        qWarning() << "placed view" << node->GetLayoutName() << area << "covers another view" << other;
        return QStringList();
      }
    }
    areas << area;
    names << QString::fromUtf8(node->GetLayoutName());
  }
  std::sort(names.begin(), names.end());
  return names;
}

/// Table views in two viewports: cheap views, so that many windows are quick.
QString viewportLayout(const QString& attributes)
{
  // The attributes go into the tag of the second viewport in place of %1, for example
  // dockable="false". The main viewport has none, so the tests vary just the second window.
  return QString(
    "<viewports>"
    "<viewport name=\"main\"><view class=\"vtkKSDLTableViewNode\" singletontag=\"TableView1\"/></viewport>"
    "<viewport name=\"second\" %1><view class=\"vtkKSDLTableViewNode\" singletontag=\"TableView2\"/></viewport>"
    "</viewports>")
    .arg(attributes);
}

// This id belongs to the description added in startWithTableLayout. The tests with further
// descriptions use 501, 502, 503 and 99, so the ids do not collide.
const int TableOnlyLayout = 504;

/// A scene whose layout node shows one table view from the start.
void startWithTableLayout(vtkKSDLScene* scene)
{
  // To be called before the scene is given to a manager, which then takes over this layout node
  // and its arrangement. The description is added before its id is selected, and both before the
  // node enters the scene, so the table layout is the first one shown and no slice or 3D view is
  // placed.
  vtkNew<vtkKSDLLayoutNode> layoutNode;
  layoutNode->AddLayoutDescription(TableOnlyLayout,
    "<layout type=\"horizontal\"><item><view class=\"vtkKSDLTableViewNode\" singletontag=\"TableView1\"/></item></layout>");
  layoutNode->SetViewArrangement(TableOnlyLayout);
  scene->AddNode(layoutNode);
}

/// Counts the resize events of the render widgets below a widget.
class ResizeCounter : public QObject
{
public:
  // The widget pointers serve as keys. A widget that got no resize event has no entry, and value()
  // then gives 0.
  QHash<QObject*, int> Resizes;
  bool eventFilter(QObject* object, QEvent* event) override
  {
    // Installed on the application, the filter sees the events of all widgets and picks the
    // resizes of render widgets. Returning false lets each event go on to its receiver; true would
    // swallow it and stop the widgets from being laid out.
    if (event->type() == QEvent::Resize && qobject_cast<QVTKOpenGLNativeWidget*>(object))
    {
      ++this->Resizes[object];
    }
    return false;
  }
};

// The order of the members matters: the manager uses the viewport and the scene, so it is declared
// last and destroyed first.
struct LayoutSetup
{
  vtkNew<vtkKSDLScene> Scene;
  QWidget Viewport;
  // The null parent keeps the viewport from owning the manager, which is a member here and must
  // not be deleted a second time.
  qKSDLLayoutManager Manager{ &Viewport, nullptr };
  LayoutSetup()
  {
    // The size is fixed because the maximizing test compares view widths with it. The window is
    // shown before the scene is set, so the views are created in a visible viewport.
    this->Viewport.resize(600, 500);
    this->Viewport.show();
    if (!QTest::qWaitForWindowExposed(&this->Viewport))
    {
      qWarning("the viewport window was not exposed");
    }
    this->Manager.setKSDLScene(this->Scene);
    this->settle();
  }
  // The body of the destructor runs before the members are destroyed, so the manager lets go of
  // the scene while viewport and scene still exist.
  ~LayoutSetup() { this->Manager.setKSDLScene(nullptr); }
  void settle()
  {
    // Handling one event may post others, such as layout requests and delayed renders, so three
    // rounds are run with a wait of 10 ms after each.
    for (int i = 0; i < 3; ++i)
    {
      QApplication::processEvents();
      QTest::qWait(10);
    }
  }
};
} // namespace

// A slot ending in _data fills the table for the slot of the same name, which QtTest then runs
// once per row. The last pair declared here is defined below main.
class qKSDLLayoutManagerTester : public QObject
{
  Q_OBJECT
private slots:
  void layoutSwitching_data();
  void layoutSwitching();
  void unknownLayoutFallsBack();
  void maximizeAndRestore();
  void renderPausedAndResumed();
  void fourUpShowsVolumeAndModel();
  void factoriesInOrder();
  void tableViewInLayout();
  void colorLogicRoundTrip_data();
  void colorLogicRoundTrip();
  void plotViewNodeRemoved();
  void activeViewSignals();
  void viewportWindows_data();
  void viewportWindows();
  void viewportWithoutMainWindow();
  void secondLayoutNodeIgnored();
  void untouchedLayoutId();
  void viewElementHooks();
  void logicCollectionsFollowViews();
  void factoryFollowsViewNodes();
  void noViewportNoViews();
  void layoutWidget();
  void secondaryViewport();
  void disabledKeepsLayout();
  void closedSceneViewsPlacedAgain_data();
  void closedSceneViewsPlacedAgain();
  void viewsSizedOnceWhenShown_data();
  void viewsSizedOnceWhenShown();
};

void qKSDLLayoutManagerTester::layoutSwitching_data()
{
  // The column names and types must be those fetched in the test. The expected names are written
  // in sorted order because shownViews sorts what it finds.
  QTest::addColumn<int>("layoutId");
  QTest::addColumn<QStringList>("views");
  QTest::newRow("one-up red") << int(vtkKSDLLayoutNode::LayoutOneUpRedSliceView) << QStringList{ "Red" };
  QTest::newRow("one-up yellow") << int(vtkKSDLLayoutNode::LayoutOneUpYellowSliceView) << QStringList{ "Yellow" };
  QTest::newRow("one-up 3D") << int(vtkKSDLLayoutNode::LayoutOneUp3DView) << QStringList{ "1" };
  QTest::newRow("four-up") << int(vtkKSDLLayoutNode::LayoutFourUpView) << QStringList{ "1", "Green", "Red", "Yellow" };
  QTest::newRow("dual 3D") << int(vtkKSDLLayoutNode::LayoutDual3DView)
                           << QStringList{ "1", "2", "Green", "Red", "Yellow" };
  QTest::newRow("four-up table") << int(vtkKSDLLayoutNode::LayoutFourUpTableView)
                                 << QStringList{ "1", "Red", "TableView1", "Yellow" };
  QTest::newRow("one-up plot") << int(vtkKSDLLayoutNode::LayoutOneUpPlotView) << QStringList{ "PlotView1" };
}

void qKSDLLayoutManagerTester::layoutSwitching()
{
  QFETCH(int, layoutId);
  QFETCH(QStringList, views);
  LayoutSetup setup;
  // start from another layout so that every row switches
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutConventionalView);
  // The spy is created after the first switch, so the signals it counts belong to the switch under
  // test.
  QSignalSpy changed(&setup.Manager, SIGNAL(layoutChanged(int)));
  setup.Manager.setLayout(layoutId);
  setup.settle();
  QCOMPARE(setup.Manager.layout(), layoutId);
  // The number of signals is left open, but at least one must come and the last must carry the new
  // id.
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
  // The conventional layout was shown first, so the red slice widget exists even for rows that do
  // not show it. The same pointer afterwards proves that a hidden view is kept and not made anew.
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutConventionalView);
  QCOMPARE(shownViews(setup.Manager), (QStringList{ "1", "Green", "Red", "Yellow" }));
  QCOMPARE(setup.Manager.sliceWidget("Red"), red);
}

void qKSDLLayoutManagerTester::unknownLayoutFallsBack()
{
  LayoutSetup setup;
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUpRedSliceView);
  // No description exists for this id, so the manager falls back to the conventional layout.
  // Starting from the red slice view makes the fallback visible as a change.
  setup.Manager.setLayout(12345);
  QCOMPARE(setup.Manager.layout(), int(vtkKSDLLayoutNode::LayoutConventionalView));
  QCOMPARE(shownViews(setup.Manager), (QStringList{ "1", "Green", "Red", "Yellow" }));

  // without a scene there is no layout node
  qKSDLLayoutManager bare;
  // Without a layout node the manager reports 14, and setLayout has nothing to store the 3 in, so
  // the answer stays 14.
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
  // The button is found by its object name. Its tool tip switches between the two texts and so
  // tells which action the button offers.
  auto* maximizeButton = yellow->sliceController()->findChild<QToolButton*>("MaximizeViewButton");
  QVERIFY(maximizeButton);
  QCOMPARE(maximizeButton->toolTip(), QString("Maximize view"));
  setup.Manager.addMaximizedViewNode(yellow->ksdlSliceNode());
  setup.settle();
  // Maximizing hides the other three views but leaves the layout id alone, which is how the
  // manager can later restore the same arrangement.
  QCOMPARE(shownViews(setup.Manager), QStringList{ "Yellow" });
  QCOMPARE(maximizeButton->toolTip(), QString("Restore view layout"));
  QCOMPARE(setup.Manager.layout(), int(vtkKSDLLayoutNode::LayoutFourUpView));
  // the maximized view fills the viewport
  QVERIFY(yellow->width() > setup.Viewport.width() * 9 / 10);

  setup.Manager.removeMaximizedViewNode(yellow->ksdlSliceNode());
  setup.settle();
  QCOMPARE(shownViews(setup.Manager), (QStringList{ "1", "Green", "Red", "Yellow" }));
  // The layout has two columns, so a restored view takes about half of the viewport's 600 pixels
  // and must stay below 360. The maximized one had to exceed 540.
  QVERIFY(yellow->width() < setup.Viewport.width() * 6 / 10);

  // Every view of a layout of several views can be maximized, the first
  // placed included; a view alone in its layout cannot.
  for (const int id : { int(vtkKSDLLayoutNode::LayoutConventionalView), int(vtkKSDLLayoutNode::LayoutDual3DView),
         int(vtkKSDLLayoutNode::LayoutFourUpView) })
  {
    // The loop looks at the 3D view and at the red slice view of each layout; the failure message
    // names the layout id, since the line alone would not tell which round failed.
    setup.Manager.setLayout(id);
    setup.settle();
    qKSDLThreeDWidget* threeD = setup.Manager.threeDWidget(0);
    QVERIFY(threeD);
    auto* threeDButton = threeD->threeDController()->findChild<QToolButton*>("MaximizeViewButton");
    QVERIFY2(threeDButton && !threeDButton->isHidden(), qPrintable(QString("layout %1").arg(id)));
    auto* redButton =
      setup.Manager.sliceWidget("Red")->sliceController()->findChild<QToolButton*>("MaximizeViewButton");
    QVERIFY2(redButton && !redButton->isHidden(), qPrintable(QString("layout %1").arg(id)));
  }
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUpRedSliceView);
  setup.settle();
  // With a single view there is nothing to maximize, so the button is hidden.
  QVERIFY(
    setup.Manager.sliceWidget("Red")->sliceController()->findChild<QToolButton*>("MaximizeViewButton")->isHidden());
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutFourUpView);
  setup.settle();

  // switching layouts clears the maximized views
  setup.Manager.addMaximizedViewNode(yellow->ksdlSliceNode());
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutConventionalView);
  // The fallback of -1 makes a missing layout node fail the comparison with 0 instead of leading
  // to a call on a null pointer.
  QCOMPARE(setup.Scene->GetFirstNodeByClass("vtkKSDLLayoutNode")
             ? vtkKSDLLayoutNode::SafeDownCast(setup.Scene->GetFirstNodeByClass("vtkKSDLLayoutNode"))
                 ->GetNumberOfMaximizedViewNodes()
             : -1,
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

  // Pauses are counted and not merely switched on, so two of them need two resumes.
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

  // One of two pauses is lifted, so the views must still be paused. The second view is the telling
  // one: had it been paused just once at its creation, it would be running here.
  setup.Manager.resumeRender();
  QVERIFY(red->sliceView()->isRenderPaused());
  QVERIFY(second->threeDView()->isRenderPaused());
  setup.Manager.resumeRender();
  QCOMPARE(setup.Manager.allViewsPauseRenderCount(), 0);
  QVERIFY(!red->sliceView()->isRenderPaused());
  QVERIFY(!threeD->threeDView()->isRenderPaused());
  QVERIFY(!second->threeDView()->isRenderPaused());

  // an unmatched resume warns and keeps the count at 0
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("Cannot resume rendering on all views, pause render count is already 0"));
  // The surplus resume must not take the count to -1, as the next pause would then bring it to 0
  // and pause nothing.
  setup.Manager.resumeRender();
  QCOMPARE(setup.Manager.allViewsPauseRenderCount(), 0);
}

void qKSDLLayoutManagerTester::fourUpShowsVolumeAndModel()
{
  LayoutSetup setup;
  // the four-up id is one of the layout node's known layouts
  auto* layoutNode = vtkKSDLLayoutNode::SafeDownCast(setup.Scene->GetFirstNodeByClass("vtkKSDLLayoutNode"));
  QVERIFY(layoutNode);
  const int fourUp = vtkKSDLLayoutNode::LayoutFourUpView;
  // Makes sure that the layout has a description; otherwise setLayout would fall back to the
  // conventional one, which shows four views of the same names.
  QVERIFY(layoutNode->IsLayoutDescription(fourUp));
  setup.Manager.setLayout(fourUp);
  setup.settle();
  QCOMPARE(setup.Manager.layout(), fourUp);
  QCOMPARE(shownViews(setup.Manager), (QStringList{ "1", "Green", "Red", "Yellow" }));

  // 21^3 voxels of 1 mm around the origin, all of value 200
  vtkNew<vtkImageData> image;
  image->SetDimensions(21, 21, 21);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  std::fill_n(static_cast<unsigned char*>(image->GetScalarPointer()), 21 * 21 * 21, static_cast<unsigned char>(200));
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  setup.Scene->AddNode(volume);
  // Voxel centres run from -10 to 10 on each axis, so the middle voxel, index 10, lies at the
  // origin, where the slice views look after their reset.
  volume->SetOrigin(-10.0, -10.0, -10.0);
  volume->SetAndObserveImageData(image);
  volume->CreateDefaultDisplayNodes();
  auto* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  QVERIFY(display);
  // The automatic window and level is switched off first; left on, it could replace the values set
  // on the next line.
  display->SetAutoWindowLevel(0);
  // The window reaches from 127 - 127 = 0 to 127 + 127 = 254. The voxel value 200 is therefore
  // drawn as 200 / 254 * 255 = 200.8, which rounds to the grey value 201 expected below.
  display->SetWindowLevel(254.0, 127.0);

  // a red cube of 40 mm at the origin, unlit so that its pixels are its color
  vtkNew<vtkCubeSource> cube;
  // The cube reaches 20 mm from the origin on each side and so encloses the volume, which ends at
  // about 10 mm. If a slice view showed the model, it would do so around the same centre.
  cube->SetXLength(40.0);
  cube->SetYLength(40.0);
  cube->SetZLength(40.0);
  cube->Update();
  vtkNew<vtkPolyData> polyData;
  // The copy separates the model from the cube source, so the node does not depend on a pipeline
  // object local to this test.
  polyData->DeepCopy(cube->GetOutput());
  vtkNew<vtkKSDLModelNode> model;
  setup.Scene->AddNode(model);
  model->SetAndObservePolyData(polyData);
  vtkNew<vtkKSDLModelDisplayNode> modelDisplay;
  setup.Scene->AddNode(modelDisplay);
  modelDisplay->SetColor(1.0, 0.0, 0.0);
  modelDisplay->SetLighting(0);
  // only the 3D view shows the model
  qKSDLThreeDWidget* threeD = setup.Manager.threeDWidget("1");
  QVERIFY(threeD);
  // Naming one view node limits the display to that view. It is done before the model gets the
  // display node, so the slice views do not show the cube for a moment in between.
  modelDisplay->AddViewNodeID(threeD->ksdlViewNode()->GetID());
  model->SetAndObserveDisplayNodeID(modelDisplay->GetID());

  const QStringList names{ "Red", "Yellow", "Green" };
  for (const QString& name : names)
  {
    qKSDLSliceWidget* widget = setup.Manager.sliceWidget(name);
    QVERIFY2(widget, qPrintable(name));
    // Each slice view has its own composite node, so the volume is set as background in all three.
    widget->ksdlSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  }
  vtkKSDLViewNode* viewNode = threeD->ksdlViewNode();
  // Both colours of the background gradient are set to black, and box and labels are hidden below,
  // so that a corner pixel shows pure background.
  viewNode->SetBackgroundColor(0.0, 0.0, 0.0);
  viewNode->SetBackgroundColor2(0.0, 0.0, 0.0);
  viewNode->SetBoxVisible(0);
  viewNode->SetAxisLabelsVisible(0);
  // The views are reset after their content is in place, so that volume and cube are centred and
  // fill a good part of each view.
  setup.Manager.resetSliceViews();
  setup.Manager.resetThreeDViews();
  setup.settle();
  for (const QString& name : names)
  {
    qKSDLSliceWidget* widget = setup.Manager.sliceWidget(name);
    QVERIFY(widget->isVisible());
    // Rendering is otherwise delayed, so a frame is forced to make the grabbed image show the
    // current state.
    widget->sliceView()->forceRender();
    const QImage grabbed = ctk::grabVTKWidget(widget->sliceView());
    const QColor centre = grabbed.pixelColor(grabbed.width() / 2, grabbed.height() / 2);
    // The three channels must be equal, which means grey, and within 2 of the computed 201 to
    // allow for rounding in the renderer.
    QVERIFY2(std::abs(centre.red() - 201) <= 2 && centre.red() == centre.green() && centre.green() == centre.blue(),
      qPrintable(QString("%1 centre %2,%3,%4").arg(name).arg(centre.red()).arg(centre.green()).arg(centre.blue())));
  }

  QVERIFY(threeD->isVisible());
  threeD->threeDView()->forceRender();
  const QImage grabbed = ctk::grabVTKWidget(threeD->threeDView());
  QVERIFY(!grabbed.isNull());
  // the model projects onto the centre of the view: red there, background at the corner
  const QColor centre = grabbed.pixelColor(grabbed.width() / 2, grabbed.height() / 2);
  QVERIFY2(centre.red() > 240 && centre.green() < 15 && centre.blue() < 15,
    qPrintable(QString("3D centre %1,%2,%3").arg(centre.red()).arg(centre.green()).arg(centre.blue())));
  // The pixel is taken slightly inside the edge, where the cube does not reach after the camera
  // reset.
  const QColor corner = grabbed.pixelColor(2, 2);
  QVERIFY2(corner.red() < 15 && corner.green() < 15 && corner.blue() < 15,
    qPrintable(QString("3D corner %1,%2,%3").arg(corner.red()).arg(corner.green()).arg(corner.blue())));
  int modelPixels = 0;
  // Every fourth pixel in both directions is looked at, one in 16. More than 20 hits thus stand
  // for a red area of some 320 pixels and rule out a few stray ones.
  for (int y = 0; y < grabbed.height(); y += 4)
  {
    for (int x = 0; x < grabbed.width(); x += 4)
    {
      const QColor pixel = grabbed.pixelColor(x, y);
      modelPixels += (pixel.red() > 240 && pixel.green() < 15) ? 1 : 0;
    }
  }
  QVERIFY2(modelPixels > 20, qPrintable(QString("%1 model samples").arg(modelPixels)));
  // the slice views do not show the model (it is displayed in the 3D view only)
  qKSDLSliceWidget* red = setup.Manager.sliceWidget("Red");
  const QImage slice = ctk::grabVTKWidget(red->sliceView());
  const QColor sliceCentre = slice.pixelColor(slice.width() / 2, slice.height() / 2);
  // A grey pixel has equal red and green, while the unlit cube would give a high red and almost no
  // green.
  QVERIFY(sliceCentre.red() == sliceCentre.green());
}

void qKSDLLayoutManagerTester::factoriesInOrder()
{
  // The factories belong to the manager itself, so neither a viewport nor a scene is needed to
  // list them.
  qKSDLLayoutManager manager;
  QStringList classes;
  for (qKSDLLayoutViewFactory* factory : manager.ksdlViewFactories())
  {
    classes << factory->viewClassName();
    // kept by the manager
    QCOMPARE(factory->parent(), static_cast<QObject*>(&manager));
    QCOMPARE(factory->layoutManager(), &manager);
  }
  // The order is part of what is checked: the lookup by class below is compared with position 2,
  // the table factory. An unknown class gives null.
  QCOMPARE(classes,
    (QStringList{ "vtkKSDLViewNode", "vtkKSDLSliceNode", "vtkKSDLTableViewNode", "vtkKSDLPlotViewNode" }));
  QCOMPARE(manager.ksdlViewFactory("vtkKSDLTableViewNode"), manager.ksdlViewFactories().at(2));
  QVERIFY(!manager.ksdlViewFactory("vtkKSDLNoSuchNode"));
  QCOMPARE(manager.tableViewCount(), 0);
  QVERIFY(!manager.tableWidget(0));
  // The count is also read as a Qt property, which goes through the meta-object and would be 0 too
  // if the name were unknown.
  QCOMPARE(manager.property("tableViewCount").toInt(), 0);
}

void qKSDLLayoutManagerTester::tableViewInLayout()
{
  LayoutSetup setup;
  vtkNew<vtkKSDLTableNode> table;
  setup.Scene->AddNode(table);
  table->AddColumn();
  table->AddEmptyRow();
  table->AddEmptyRow();

  setup.Manager.setLayout(vtkKSDLLayoutNode::Layout3DTableView);
  setup.settle();
  QCOMPARE(shownViews(setup.Manager), (QStringList{ "1", "TableView1" }));
  // The widget is made for the table view node that the layout asks for. Its object name joins the
  // class name and the singleton tag of that node.
  QCOMPARE(setup.Manager.tableViewCount(), 1);
  qKSDLTableWidget* tableWidget = setup.Manager.tableWidget(0);
  QVERIFY(tableWidget);
  QCOMPARE(tableWidget->objectName(), QString("qKSDLTableWidgetTableView1"));
  QVERIFY(setup.Viewport.isAncestorOf(tableWidget));
  vtkKSDLTableViewNode* tableViewNode = tableWidget->ksdlTableViewNode();
  QVERIFY(tableViewNode);
  QCOMPARE(QString(tableViewNode->GetSingletonTag()), QString("TableView1"));
  QCOMPARE(setup.Manager.viewWidget(tableViewNode), static_cast<QWidget*>(tableWidget));
  QCOMPARE(setup.Manager.activeKSDLTableViewNode(), tableViewNode);
  // not a VTK view: no renderer, no logic
  QVERIFY(!setup.Manager.activeTableRenderer());
  // The shared view interface is still there, but a table view answers null for the logic and
  // offers its Qt table as the view widget.
  QVERIFY(!tableWidget->logic());
  QCOMPARE(tableWidget->viewWidget(), static_cast<QWidget*>(tableWidget->tableView()));

  // the view shows the table the view node names
  tableViewNode->SetTableNodeID(table->GetID());
  QCOMPARE(tableWidget->tableView()->ksdlTableNode(), table.GetPointer());
  // The node was filled with two rows above. The count shows that the Qt model reads the table
  // that the view node refers to by ID.
  QCOMPARE(tableWidget->tableView()->model()->rowCount(), 2);

  // pausing all views leaves the table view as it is, and counts as for every view
  setup.Manager.pauseRender();
  // The pause counts for the manager as a whole. The 3D view stops rendering, while the table goes
  // on taking changes: the row added below raises its row count from 2 to 3 at once.
  QCOMPARE(setup.Manager.allViewsPauseRenderCount(), 1);
  QVERIFY(tableWidget->isVisible());
  QVERIFY(tableWidget->tableView()->updatesEnabled());
  table->AddEmptyRow();
  QCOMPARE(tableWidget->tableView()->model()->rowCount(), 3);
  QVERIFY(setup.Manager.threeDWidget(0)->threeDView()->isRenderPaused());
  setup.Manager.resumeRender();
  QCOMPARE(setup.Manager.allViewsPauseRenderCount(), 0);
  QVERIFY(!setup.Manager.threeDWidget(0)->threeDView()->isRenderPaused());

  // a table view made during a pause is unaffected too
  setup.Manager.pauseRender();
  vtkNew<vtkKSDLTableViewNode> second;
  // The tag is set before the node enters the scene, since the widget is made on arrival and takes
  // its object name from it.
  second->SetSingletonTag("TableView2");
  setup.Scene->AddNode(second);
  QCOMPARE(setup.Manager.tableViewCount(), 2);
  auto* secondWidget = qobject_cast<qKSDLTableWidget*>(setup.Manager.viewWidget(second.GetPointer()));
  QVERIFY(secondWidget);
  QCOMPARE(setup.Manager.tableWidget(1), secondWidget);
  QCOMPARE(secondWidget->objectName(), QString("qKSDLTableWidgetTableView2"));
  // The current layout does not mention this view, so its widget exists and can be looked up but
  // stays hidden.
  QVERIFY(secondWidget->isHidden());
  setup.Manager.resumeRender();
}

void qKSDLLayoutManagerTester::colorLogicRoundTrip_data()
{
  QTest::addColumn<bool>("withPlotViews");
  QTest::newRow("without plot views") << false;
  QTest::newRow("with plot views") << true;
}

void qKSDLLayoutManagerTester::colorLogicRoundTrip()
{
  QFETCH(bool, withPlotViews);
  // LayoutSetup cannot be used because its constructor sets the scene at once, and here the table
  // layout has to be in the scene before that. The member order is the same, so the manager is
  // destroyed first.
  struct
  {
    vtkNew<vtkKSDLScene> Scene;
    QWidget Viewport;
    qKSDLLayoutManager Manager{ &Viewport, nullptr };
  } setup;
  startWithTableLayout(setup.Scene);
  setup.Manager.setKSDLScene(setup.Scene);
  if (withPlotViews)
  {
    // The two rows set the colour logic with a plot view present and with none, since the logic
    // has to reach the factory in either case.
    setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUpPlotView);
    QCOMPARE(setup.Manager.plotViewCount(), 1);
  }
  else
  {
    QCOMPARE(setup.Manager.plotViewCount(), 0);
  }
  QVERIFY(!setup.Manager.ksdlColorLogic());
  vtkNew<vtkKSDLColorLogic> colorLogic;
  setup.Manager.setKSDLColorLogic(colorLogic);
  QCOMPARE(setup.Manager.ksdlColorLogic(), colorLogic.GetPointer());
  auto* plotFactory = qobject_cast<qKSDLLayoutPlotViewFactory*>(setup.Manager.ksdlViewFactory("vtkKSDLPlotViewNode"));
  QVERIFY(plotFactory);
  QCOMPARE(plotFactory->colorLogic(), colorLogic.GetPointer());
  // kept, not owned: the logic's only other reference is ours
  QCOMPARE(colorLogic->GetReferenceCount(), 1);
  // The manager holds a plain pointer without a reference, so it is cleared before the local logic
  // is destroyed.
  setup.Manager.setKSDLColorLogic(nullptr);
  QVERIFY(!setup.Manager.ksdlColorLogic());
  setup.Manager.setKSDLScene(nullptr);
}

void qKSDLLayoutManagerTester::plotViewNodeRemoved()
{
  LayoutSetup setup;
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUpPlotView);
  setup.settle();
  QCOMPARE(shownViews(setup.Manager), QStringList{ "PlotView1" });
  QCOMPARE(setup.Manager.plotViewCount(), 1);
  // A QPointer becomes null when its object is deleted, which lets the test tell a widget that is
  // merely out of the registry from one that is gone.
  QPointer<qKSDLPlotWidget> plotWidget = setup.Manager.plotWidget(0);
  QVERIFY(plotWidget);
  QCOMPARE(plotWidget->objectName(), QString("qKSDLPlotWidgetPlotView1"));
  vtkKSDLPlotViewNode* plotViewNode = plotWidget->ksdlPlotViewNode();
  QVERIFY(plotViewNode);
  QCOMPARE(setup.Manager.activeKSDLPlotViewNode(), plotViewNode);

  setup.Scene->RemoveNode(plotViewNode);
  // out of the registry at once, detached from the scene, deleted later
  QCOMPARE(setup.Manager.plotViewCount(), 0);
  QVERIFY(!setup.Manager.plotWidget(0));
  QVERIFY(!setup.Manager.activeKSDLPlotViewNode());
  QVERIFY(plotWidget);
  // The widget still exists at this point but must not point at the scene it was taken out of.
  QVERIFY(!plotWidget->ksdlScene());
  // The widget was marked for later deletion. Outside a running event loop such events are not
  // handled by themselves, so they are sent explicitly here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(!plotWidget);
}

void qKSDLLayoutManagerTester::activeViewSignals()
{
  vtkNew<vtkKSDLScene> scene;
  QWidget viewport;
  qKSDLLayoutManager manager(&viewport, nullptr);
  // The spies are created before the scene is set, because the first 3D view becomes active during
  // that call.
  QSignalSpy tableNodes(&manager, SIGNAL(activeKSDLTableViewNodeChanged(vtkKSDLTableViewNode*)));
  QSignalSpy tableRenderers(&manager, SIGNAL(activeTableRendererChanged(vtkRenderer*)));
  QSignalSpy threeDNodes(&manager, SIGNAL(activeKSDLThreeDViewNodeChanged(vtkKSDLViewNode*)));
  manager.setKSDLScene(scene);
  // the logic made the 3D view of the initial layout: it became active
  QVERIFY(threeDNodes.count() >= 1);
  QCOMPARE(qvariant_cast<vtkKSDLViewNode*>(threeDNodes.last().at(0)), manager.activeKSDLThreeDViewNode());

  vtkNew<vtkKSDLTableViewNode> tableView;
  tableView->SetSingletonTag("TableView7");
  scene->AddNode(tableView);
  // The scene had no table view, so the first one becomes active on arrival. The renderer signal
  // is sent along with it although a table view has no renderer.
  QCOMPARE(tableNodes.count(), 1);
  QCOMPARE(tableRenderers.count(), 1);
  QCOMPARE(qvariant_cast<vtkKSDLTableViewNode*>(tableNodes.at(0).at(0)), tableView.GetPointer());
  scene->RemoveNode(tableView);
  // Removing the active view sends one more signal, now with a null node.
  QCOMPARE(tableNodes.count(), 2);
  QVERIFY(!qvariant_cast<vtkKSDLTableViewNode*>(tableNodes.at(1).at(0)));
  manager.setKSDLScene(nullptr);
}

namespace
{
}

void qKSDLLayoutManagerTester::viewportWindows_data()
{
  // Each row gives attributes for the second viewport and what must come of them: dock widget or
  // plain window, dock area, floating or not, and a warning text that is empty when none is
  // expected.
  QTest::addColumn<QString>("attributes");
  QTest::addColumn<bool>("dock");
  QTest::addColumn<int>("area");
  QTest::addColumn<bool>("floating");
  QTest::addColumn<QString>("warning");
  QTest::newRow("dockable TRUE, default floating")
    << "dockable=\"TRUE\"" << true << int(Qt::NoDockWidgetArea) << true << QString();
  // Only the word true, in either case, makes the window dockable by this attribute; "yes" is
  // treated like "false".
  QTest::newRow("dockable false") << "dockable=\"false\"" << false << 0 << false << QString();
  QTest::newRow("dockable yes") << "dockable=\"yes\"" << false << 0 << false << QString();
  // A dock position alone is enough to get a dock widget, and its case does not matter.
  QTest::newRow("Left") << "dockPosition=\"Left\"" << true << int(Qt::LeftDockWidgetArea) << false << QString();
  QTest::newRow("bottom") << "dockPosition=\"bottom\"" << true << int(Qt::BottomDockWidgetArea) << false << QString();
  QTest::newRow("top-right corner") << "dockPosition=\"top-right\"" << true << int(Qt::RightDockWidgetArea) << false
                                    << QString();
  // An unknown position still gives a dock widget, but a floating one outside the dock areas,
  // together with a warning that quotes the word.
  QTest::newRow("middle") << "dockPosition=\"middle\"" << true << int(Qt::NoDockWidgetArea) << true
                          << QString("Unknown dockPosition in layout XML: \"middle\"");
}

void qKSDLLayoutManagerTester::viewportWindows()
{
  QFETCH(QString, attributes);
  QFETCH(bool, dock);
  QFETCH(int, area);
  QFETCH(bool, floating);
  QFETCH(QString, warning);
  QMainWindow mainWindow;
  mainWindow.setCentralWidget(new QWidget);
  mainWindow.resize(600, 500);
  mainWindow.show();
  QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
  // The corner is assigned to the right area, and the row "top-right corner" expects exactly that
  // area. The call must come before the layout is built.
  mainWindow.setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
  {
    vtkNew<vtkKSDLScene> scene;
    startWithTableLayout(scene);
    qKSDLLayoutManager manager(mainWindow.centralWidget(), nullptr);
    manager.setKSDLScene(scene);
    // Confirms that the manager took over the prepared layout node, so the second viewport cannot
    // exist before the switch below.
    QCOMPARE(manager.layout(), TableOnlyLayout);
    auto* layoutNode = vtkKSDLLayoutNode::SafeDownCast(scene->GetFirstNodeByClass("vtkKSDLLayoutNode"));
    QVERIFY(layoutNode);
    const int customId = 502;
    layoutNode->AddLayoutDescription(customId,
      viewportLayout(attributes + " label=\"Second screen\"").toUtf8().constData());
    // An expected message that never comes fails the test, so it is announced just for the row
    // that has one.
    if (!warning.isEmpty())
    {
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
    }
    manager.setLayout(customId);
    QWidget* second = manager.viewport("second");
    QVERIFY(second);
    // The viewport widget sits in a window of its own, either a dock widget or a plain one. The
    // window carries the viewport's name as object name and its label as title.
    QWidget* window = second->parentWidget();
    QVERIFY(window);
    QCOMPARE(window->objectName(), QString("second"));
    QCOMPARE(window->windowTitle(), QString("Second screen"));
    auto* dockWidget = qobject_cast<QDockWidget*>(window);
    QCOMPARE(dockWidget != nullptr, dock);
    if (dockWidget)
    {
      QCOMPARE(int(dockWidget->features()), 7);
      QVERIFY(qobject_cast<QFrame*>(second));
      QCOMPARE(qobject_cast<QFrame*>(second)->frameStyle(), 1);
      QCOMPARE(dockWidget->isFloating(), floating);
      QCOMPARE(int(mainWindow.dockWidgetArea(dockWidget)), area);
    }
    else
    {
      QCOMPARE(window->parentWidget(), static_cast<QWidget*>(&mainWindow));
      // Both bits of the mask must be set; other window flags are left open.
      QCOMPARE(int(window->windowFlags() & 0x8001), 0x8001);
    }
    // Index 0 is the table of the main viewport, which the first layout already made, so index 1
    // is the one created for the second viewport.
    QVERIFY(manager.tableWidget(1));
    QVERIFY(second->isAncestorOf(manager.tableWidget(1)));
    QVERIFY(window->isVisible());

    // a layout without it hides the window; the next use shows the same one
    manager.setLayout(TableOnlyLayout);
    QVERIFY(!window->isVisible());
    manager.setLayout(customId);
    // The pointer must not change, so a position or size that a user has given the window is not
    // lost by switching layouts.
    QCOMPARE(manager.viewport("second"), second);
    QVERIFY(window->isVisible());
    manager.setKSDLScene(nullptr);
  }
  // the main window's own windows stay with it
  QVERIFY(mainWindow.findChild<QWidget*>("second"));
}

void qKSDLLayoutManagerTester::viewportWithoutMainWindow()
{
  // Declared outside the block so that it can be read after the manager is gone; it turns null
  // when the window is deleted.
  QPointer<QWidget> window;
  {
    vtkNew<vtkKSDLScene> scene;
    startWithTableLayout(scene);
    QWidget viewport;
    viewport.show();
    qKSDLLayoutManager manager(&viewport, nullptr);
    manager.setKSDLScene(scene);
    auto* layoutNode = vtkKSDLLayoutNode::SafeDownCast(scene->GetFirstNodeByClass("vtkKSDLLayoutNode"));
    layoutNode->AddLayoutDescription(503,
      viewportLayout("dockable=\"true\" dockPosition=\"left\"").toUtf8().constData());
    manager.setLayout(503);
    QWidget* second = manager.viewport("second");
    QVERIFY(second);
    window = second->parentWidget();
    QVERIFY(window);
    // no main window: a separate window of its own, whatever the attributes
    QVERIFY(!qobject_cast<QDockWidget*>(window.data()));
    QVERIFY(!window->parentWidget());
    QVERIFY(window->isWindow());
    // The icon is required only if the resource file that holds it is linked into the test.
    QVERIFY(!window->windowIcon().isNull() || QIcon(":/Icons/Medium/DesktopIcon.png").isNull());
    QVERIFY(window->isVisible());
    manager.setKSDLScene(nullptr);
  }
  // deleted with the layout manager
  QVERIFY(!window);
}

void qKSDLLayoutManagerTester::factoryFollowsViewNodes()
{
  LayoutSetup setup;
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUp3DView);
  qKSDLLayoutViewFactory* factory = setup.Manager.ksdlViewFactory("vtkKSDLViewNode");
  QVERIFY(factory);
  // The counts below are relative to this one, since the manager may already have made 3D views
  // for other layouts.
  const int before = factory->viewCount();
  vtkKSDLAbstractViewNode* active = factory->activeViewNode();
  QVERIFY(active);
  QSignalSpy activeChanged(factory, SIGNAL(activeViewNodeChanged(vtkKSDLAbstractViewNode*)));

  // a node added during a batch gets its widget at the end of the batch
  vtkNew<vtkKSDLViewNode> extra;
  extra->SetSingletonTag("Extra");
  extra->SetName("Extra");
  // The batch state must be entered before the node is added, or the widget would be made at once.
  setup.Scene->StartState(vtkKSDLScene::BatchProcessState);
  setup.Scene->AddNode(extra);
  QCOMPARE(factory->viewCount(), before);
  setup.Scene->EndState(vtkKSDLScene::BatchProcessState);
  QCOMPARE(factory->viewCount(), before + 1);
  QVERIFY(factory->viewWidget(extra.GetPointer()));
  // The same widget is reached by the layout name, by the node through the factory, and by the
  // node through the manager.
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
  // The extra view is still there, so the count is back at its start value: one added, one
  // removed.
  QCOMPARE(factory->viewCount(), before);
  // The remaining view does not take over; the active node stays null, and the change is signalled
  // once.
  QCOMPARE(factory->activeViewNode(), static_cast<vtkKSDLAbstractViewNode*>(nullptr));
  QCOMPARE(activeChanged.count(), 1);
  setup.Scene->RemoveNode(extra);
  QCOMPARE(factory->viewCount(), before - 1);
  // An index below 0 or one past the last view gives null, so callers may test the result instead
  // of the range.
  QVERIFY(!factory->viewWidget(-1));
  QVERIFY(!factory->viewWidget(factory->viewCount()));
}

void qKSDLLayoutManagerTester::noViewportNoViews()
{
  vtkNew<vtkKSDLScene> scene;
  qKSDLLayoutManager manager;
  // Views are created as children of the viewport, so without one the scene's view nodes get no
  // widgets and the collection of slice logics stays empty.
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
  // The layout widget serves as the viewport of its own manager, so views are placed directly
  // inside it.
  QCOMPARE(widget.layoutManager()->viewport(), static_cast<QWidget*>(&widget));
  // No scene is set yet, so the widget passes on the manager's answer of 14.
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
  QCOMPARE(widget.layoutManager()->ksdlSliceLogics()->GetNumberOfItems(),
    widget.layoutManager()->sliceViewNames().size());
  // The scene is declared after the widget and thus destroyed before it, so the widget has to let
  // go of it here.
  widget.setKSDLScene(nullptr);
}

void qKSDLLayoutManagerTester::secondaryViewport()
{
  LayoutSetup setup;
  auto* layoutNode = vtkKSDLLayoutNode::SafeDownCast(setup.Scene->GetFirstNodeByClass("vtkKSDLLayoutNode"));
  QVERIFY(layoutNode);
  const int customId = 501;
  // The description is added to a layout node that the manager already follows. That alone changes
  // nothing on screen; the switch to the id below does.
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
  // The second viewport must lie in another top-level window, while the red slice stays in the
  // main one.
  QVERIFY(second->window() != &setup.Viewport);
  QCOMPARE(second->window()->windowTitle(), QString("Second screen"));
  QVERIFY(second->window()->isVisible());
  QVERIFY(second->isAncestorOf(setup.Manager.threeDWidget("1")));
  QVERIFY(setup.Viewport.isAncestorOf(setup.Manager.sliceWidget("Red")));
  // shownViews asks the factories and not one window, so it lists the views of both viewports.
  QCOMPARE(shownViews(setup.Manager), (QStringList{ "1", "Red" }));

  // a layout without the viewport hides its window; using it again shows the same one
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUpRedSliceView);
  QVERIFY(!second->window()->isVisible());
  setup.Manager.setLayout(customId);
  QCOMPARE(setup.Manager.viewport("second"), second);
  // The window comes back visible without being created again, as the unchanged pointer above
  // shows.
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
  // The layout node has taken the new id, but a disabled manager neither rebuilds nor signals, so
  // the id and the shown views differ for the time being.
  QCOMPARE(changed.count(), 0);
  QCOMPARE(shownViews(setup.Manager), QStringList{ "Red" });
  // re-enabling alone does not rebuild; the next change does
  setup.Manager.setEnabled(true);
  QCOMPARE(shownViews(setup.Manager), QStringList{ "Red" });
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUpGreenSliceView);
  QCOMPARE(shownViews(setup.Manager), QStringList{ "Green" });
  // Of the two switches since the spy was created, just the one made while enabled is signalled.
  QCOMPARE(changed.count(), 1);
  // setting the current layout again does nothing
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUpGreenSliceView);
  QCOMPARE(changed.count(), 1);
}

void qKSDLLayoutManagerTester::closedSceneViewsPlacedAgain_data()
{
  // The rows cover layouts with and without a plot view, and one with a single view, as each kind
  // of view is taken out and placed again by its own factory.
  QTest::addColumn<int>("layoutId");
  QTest::addColumn<QStringList>("views");
  QTest::newRow("conventional plot") << int(vtkKSDLLayoutNode::LayoutConventionalPlotView)
                                     << QStringList{ "1", "Green", "PlotView1", "Red", "Yellow" };
  QTest::newRow("conventional") << int(vtkKSDLLayoutNode::LayoutConventionalView)
                                << QStringList{ "1", "Green", "Red", "Yellow" };
  QTest::newRow("four-up") << int(vtkKSDLLayoutNode::LayoutFourUpView) << QStringList{ "1", "Green", "Red", "Yellow" };
  QTest::newRow("one-up red") << int(vtkKSDLLayoutNode::LayoutOneUpRedSliceView) << QStringList{ "Red" };
}

void qKSDLLayoutManagerTester::closedSceneViewsPlacedAgain()
{
  QFETCH(int, layoutId);
  QFETCH(QStringList, views);
  LayoutSetup setup;
  setup.Manager.setLayout(layoutId);
  setup.settle();
  // The state before the close is checked too, so that a later failure can be blamed on the close.
  QCOMPARE(placedViews(setup.Manager, setup.Viewport), views);

  // Closing takes the views out of the viewport; the layout shown after the
  // close has them placed again, also when its description is the one that
  // was shown before.
  QSignalSpy changed(&setup.Manager, SIGNAL(layoutChanged(int)));
  setup.Scene->Clear(false);
  setup.settle();
  // The id is the same before and after, yet a signal must come, because the layout has been built
  // anew.
  QVERIFY(changed.count() >= 1);
  QCOMPARE(changed.last().at(0).toInt(), setup.Manager.layout());
  const int layoutAfterClose = setup.Manager.layout();
  QCOMPARE(layoutAfterClose, layoutId);
  QCOMPARE(placedViews(setup.Manager, setup.Viewport), views);
  QCOMPARE(shownViews(setup.Manager), views);

  // The same after a scene saved in that layout is read back and closed.
  setup.Scene->SetLoadFromXMLString(1);
  // Commit and Import return 1 on success. No file is named in this test, and the scene is cleared
  // in between so that the layout can come back only from what was read.
  QCOMPARE(setup.Scene->Commit(), 1);
  setup.Scene->Clear(false);
  QCOMPARE(setup.Scene->Import(), 1);
  setup.settle();
  QCOMPARE(setup.Manager.layout(), layoutId);
  QCOMPARE(placedViews(setup.Manager, setup.Viewport), views);
  // A second close is made because the views now in place belong to nodes that came from the
  // imported scene.
  setup.Scene->Clear(false);
  setup.settle();
  QCOMPARE(placedViews(setup.Manager, setup.Viewport), views);
  QCOMPARE(shownViews(setup.Manager), views);

  // Any layout chosen afterwards shows all its views.
  const int other = layoutId == vtkKSDLLayoutNode::LayoutFourUpView ? int(vtkKSDLLayoutNode::LayoutConventionalView)
                                                                    : int(vtkKSDLLayoutNode::LayoutFourUpView);
  // The other layout is chosen to differ from the current one, as setting the same id would do
  // nothing. Both candidates show the same four views, so one expected list is enough.
  setup.Manager.setLayout(other);
  setup.settle();
  QCOMPARE(placedViews(setup.Manager, setup.Viewport), (QStringList{ "1", "Green", "Red", "Yellow" }));
  QCOMPARE(shownViews(setup.Manager), (QStringList{ "1", "Green", "Red", "Yellow" }));
  setup.Manager.setLayout(layoutId);
  setup.settle();
  QCOMPARE(placedViews(setup.Manager, setup.Viewport), views);

  // A manager that is disabled leaves its layout as it is when the scene closes.
  setup.Manager.setEnabled(false);
  const QList<QWidget*> placed = setup.Manager.viewsInLayout();
  setup.Scene->Clear(false);
  setup.settle();
  // Comparing the widget pointers shows more than comparing names would: the views have not been
  // replaced by new ones either.
  QCOMPARE(setup.Manager.viewsInLayout(), placed);
  setup.Manager.setEnabled(true);
}

void qKSDLLayoutManagerTester::secondLayoutNodeIgnored()
{
  LayoutSetup setup;
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUpRedSliceView);
  vtkNew<vtkKSDLLayoutNode> other;
  // not the singleton: a second layout node of its own
  other->SetSingletonTag("Other");
  // The node already asks for a 3D view when it arrives. If the manager followed it, the layout id
  // below would change.
  other->SetViewArrangement(vtkKSDLLayoutNode::LayoutOneUp3DView);
  setup.Scene->AddNode(other);
  QCOMPARE(setup.Manager.layout(), int(vtkKSDLLayoutNode::LayoutOneUpRedSliceView));
  other->SetViewArrangement(vtkKSDLLayoutNode::LayoutFourUpView);
  // The change was made on the second node after it had joined the scene, and the manager must not
  // listen to it either.
  QCOMPARE(shownViews(setup.Manager), QStringList{ "Red" });
  // removing a layout node that is not the one in charge warns and lets go of it
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The layout to be removed is not the same as the stored one"));
  setup.Scene->RemoveNode(other);
  // The manager is left without a layout node and so reports 14, although the first layout node
  // has not been removed from the scene.
  QCOMPARE(setup.Manager.layout(), 14);
}

void qKSDLLayoutManagerTester::untouchedLayoutId()
{
  LayoutSetup setup;
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutOneUpYellowSliceView);
  auto* layoutNode = vtkKSDLLayoutNode::SafeDownCast(setup.Scene->GetFirstNodeByClass("vtkKSDLLayoutNode"));
  QVERIFY(layoutNode);
  layoutNode->AddLayoutDescription(99,
    "<layout type=\"horizontal\"><item><view class=\"vtkKSDLViewNode\" singletontag=\"1\"/></item></layout>");
  // The spy is created after the description is added, so it records what happens when the node
  // itself is given this id.
  QSignalSpy changed(&setup.Manager, SIGNAL(layoutChanged(int)));
  layoutNode->SetViewArrangement(99);
  // Not even an explicit modified event on the node makes the manager act on this id: there is no
  // signal, and the yellow view stays.
  layoutNode->Modified();
  QCOMPARE(changed.count(), 0);
  QCOMPARE(shownViews(setup.Manager), QStringList{ "Yellow" });
}

namespace
{
/// A 3D view factory whose element hooks can be called directly.
class ElementFactory : public qKSDLLayoutViewFactory
{
public:
  // The class name decides which nodes and which XML elements the factory takes; a slice element
  // is therefore declined in the test below.
  QString viewClassName() const override { return "vtkKSDLViewNode"; }
  using qKSDLLayoutViewFactory::createViewFromXML;
  using qKSDLLayoutViewFactory::createViewsFromXML;
  // Counts the calls that create a view, so a test can tell a widget that was looked up from one
  // that was made again.
  int Made = 0;

protected:
  QWidget* createViewFromNode(vtkKSDLAbstractViewNode* node) override
  {
    ++this->Made;
    return node ? new QWidget(this->layoutManager()->viewport()) : nullptr;
  }
};

// setContent replaces what the document held before, so the test uses a separate document for each
// element. Text that cannot be parsed gives a null element.
QDomElement element(QDomDocument& document, const QString& xml)
{
  document.setContent(xml);
  return document.documentElement();
}
} // namespace

void qKSDLLayoutManagerTester::viewElementHooks()
{
  vtkNew<vtkKSDLScene> scene;
  QWidget viewport;
  qKSDLLayoutManager manager(&viewport, nullptr);
  auto* factory = new ElementFactory;
  // Registration comes before the scene is set, so the factory receives the scene together with
  // the manager's other factories.
  manager.registerViewFactory(factory);
  QCOMPARE(factory->layoutManager(), &manager);
  manager.setKSDLScene(scene);
  QCOMPARE(factory->ksdlScene(), scene.GetPointer());
  QDomDocument document;
  // one element, one view, the same widget every time; the property record's
  // "value" is the element text, not the attribute of that name
  const QDomElement single =
    element(document, "<view class=\"vtkKSDLViewNode\" singletontag=\"Hooks\">"
                      "<property name=\"viewlabel\" value=\"from attribute\" action=\"relayout\">H</property></view>");
  // looking the element up makes its node, whose arrival makes its widget
  QVERIFY(factory->isElementSupported(single));
  // The count is taken after the support check, because that call already made the widget. The two
  // calls below must then find it and leave the count unchanged.
  const int madeBefore = factory->Made;
  QWidget* first = factory->createViewFromXML(single);
  QVERIFY(first);
  QCOMPARE(factory->createViewFromXML(single), first);
  QCOMPARE(factory->Made, madeBefore);
  auto* node = vtkKSDLViewNode::SafeDownCast(factory->viewNode(first));
  QVERIFY(node);
  // The label is the text "H" between the property tags; "from attribute" would mean that the
  // value attribute had won.
  QCOMPARE(QString(node->GetLayoutLabel()), QString("H"));
  // an element of another kind is not claimed
  QDomDocument other;
  QVERIFY(!factory->isElementSupported(element(other, "<view class=\"vtkKSDLSliceNode\" singletontag=\"Red\"/>")));
  // several views: nodes without a widget give null entries, none is made
  vtkNew<vtkKSDLViewNode> bare;
  bare->SetSingletonTag("Bare");
  vtkNew<vtkKSDLLayoutNode> parent;
  parent->SetSingletonTag("Parent");
  // The parent must be in the scene before its ID can be read, and the bare node must refer to it
  // before being added. Otherwise the factory would make a widget for the bare node on arrival.
  scene->AddNode(parent);
  bare->SetAndObserveParentLayoutNodeID(parent->GetID());
  scene->AddNode(bare);
  QVERIFY(!factory->viewWidget(bare.GetPointer()));
  QDomDocument many;
  // An element without a singleton tag stands for several views and gives one entry per matching
  // node, the widget made above and null for the bare node among them.
  const QList<QWidget*> views = factory->createViewsFromXML(element(many, "<view class=\"vtkKSDLViewNode\"/>"));
  QVERIFY(views.contains(first));
  QVERIFY(views.contains(nullptr));
  QVERIFY(!factory->viewWidget(bare.GetPointer()));
  manager.setKSDLScene(nullptr);
  // Detaching the scene drops the factory's views, although the nodes are still in the scene.
  QCOMPARE(factory->viewCount(), 0);
}

void qKSDLLayoutManagerTester::logicCollectionsFollowViews()
{
  LayoutSetup setup;
  setup.Manager.setLayout(vtkKSDLLayoutNode::LayoutFourUpView);
  // Both collections are fetched once and read again after nodes come and go, so the manager has
  // to update them in place and not replace them.
  vtkCollection* sliceLogics = setup.Manager.ksdlSliceLogics();
  vtkCollection* viewLogics = setup.Manager.ksdlViewLogics();
  // There is one logic for each view widget, whether the layout shows that view or not.
  QCOMPARE(sliceLogics->GetNumberOfItems(), setup.Manager.sliceViewNames().size());
  QCOMPARE(viewLogics->GetNumberOfItems(), setup.Manager.threeDViewCount());
  // the active 3D view's renderer
  qKSDLThreeDWidget* threeD = setup.Manager.threeDWidget(0);
  QVERIFY(threeD);
  QCOMPARE(setup.Manager.activeKSDLThreeDViewNode(), threeD->ksdlViewNode());
  QCOMPARE(setup.Manager.activeThreeDRenderer(), threeD->threeDView()->renderer());
  // each logic knows the displayable managers of its view
  QCOMPARE(threeD->viewLogic()->GetDisplayableManagerGroup(),
    static_cast<vtkObject*>(threeD->threeDView()->displayableManagerGroup()));
  for (const QString& name : setup.Manager.sliceViewNames())
  {
    qKSDLSliceWidget* slice = setup.Manager.sliceWidget(name);
    QCOMPARE(slice->sliceLogic()->GetDisplayableManagerGroup(),
      static_cast<vtkObject*>(slice->sliceView()->displayableManagerGroup()));
  }
  // a removed slice node takes its logic out of the collection at once
  qKSDLSliceWidget* green = setup.Manager.sliceWidget("Green");
  QVERIFY(green);
  // The pointer is looked up in the collection while the widget still exists; after the removal
  // just the number of items is compared.
  vtkKSDLSliceLogic* greenLogic = green->sliceLogic();
  QVERIFY(sliceLogics->IsItemPresent(greenLogic));
  const int slices = sliceLogics->GetNumberOfItems();
  setup.Scene->RemoveNode(green->ksdlSliceNode());
  QCOMPARE(sliceLogics->GetNumberOfItems(), slices - 1);
  QVERIFY(!setup.Manager.sliceWidget("Green"));
  // one more 3D view, one more view logic; removed, one less
  vtkNew<vtkKSDLViewNode> extra;
  extra->SetSingletonTag("Extra");
  setup.Scene->AddNode(extra);
  // The layout made one 3D view and the extra node adds a second, even though no layout places it.
  QCOMPARE(viewLogics->GetNumberOfItems(), 2);
  setup.Scene->RemoveNode(extra);
  QCOMPARE(viewLogics->GetNumberOfItems(), 1);
}

int main(int argc, char** argv)
{
  // The surface format has to be the default before the application object exists, so that the
  // OpenGL contexts created later get what the VTK widget needs.
  QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
  QApplication app(argc, argv);
  // The view node and renderer pointers are arguments of signals that the spies record, and a spy
  // can store an argument only if its type is registered.
  qRegisterMetaType<vtkKSDLTableViewNode*>("vtkKSDLTableViewNode*");
  qRegisterMetaType<vtkKSDLViewNode*>("vtkKSDLViewNode*");
  qRegisterMetaType<vtkKSDLAbstractViewNode*>("vtkKSDLAbstractViewNode*");
  qRegisterMetaType<vtkRenderer*>("vtkRenderer*");
  qKSDLLayoutManagerTester tester;
  return QTest::qExec(&tester, argc, argv);
}

#include "qKSDLLayoutManagerTest.moc"

// Defined after main, which is no problem: the declarations in the class are enough for the
// generated code and for QtTest to find both slots.
void qKSDLLayoutManagerTester::viewsSizedOnceWhenShown_data()
{
  // The second column is the number of visible render widgets. A table view would not count, as it
  // has no OpenGL widget.
  QTest::addColumn<int>("layoutId");
  QTest::addColumn<int>("renderViews");
  QTest::newRow("four-up") << int(vtkKSDLLayoutNode::LayoutFourUpView) << 4;
  QTest::newRow("conventional") << int(vtkKSDLLayoutNode::LayoutConventionalView) << 4;
  QTest::newRow("three over three") << int(vtkKSDLLayoutNode::LayoutThreeOverThreeView) << 6;
  QTest::newRow("one-up red") << int(vtkKSDLLayoutNode::LayoutOneUpRedSliceView) << 1;
}

void qKSDLLayoutManagerTester::viewsSizedOnceWhenShown()
{
  // A viewport inside a shown window, as the main window's: the views a
  // layout shows are laid out together, so that each render widget gets
  // one size (and one frame buffer), its final one, when it is first shown.
  QFETCH(int, layoutId);
  QFETCH(int, renderViews);
  QWidget window;
  // The box layout gives the frame its size inside the shown window, so the views are made in a
  // viewport that is itself under the control of a layout.
  auto* box = new QVBoxLayout(&window);
  auto* viewport = new QFrame;
  box->addWidget(viewport);
  window.resize(800, 600);
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  vtkNew<vtkKSDLScene> scene;
  startWithTableLayout(scene);
  qKSDLLayoutManager manager(viewport, nullptr);
  manager.setKSDLScene(scene);
  // A table view is shown at first, so no render widget has been sized before the counting starts.
  QCOMPARE(manager.layout(), TableOnlyLayout);
  // the render widgets of the new layout may be made by the switch itself
  ResizeCounter counter;
  // The filter is installed just before the switch and watches the application, since widgets that
  // do not exist yet cannot be watched one by one.
  qApp->installEventFilter(&counter);
  manager.setLayout(layoutId);
  QCOMPARE(manager.layout(), layoutId);
  QVERIFY(viewport->isVisible());
  // The widgets are collected without handling pending events first, so the counts below are those
  // of the switch itself.
  const QList<QVTKOpenGLNativeWidget*> renderWidgets = viewport->findChildren<QVTKOpenGLNativeWidget*>();
  int shown = 0;
  for (QVTKOpenGLNativeWidget* widget : renderWidgets)
  {
    if (!widget->isVisible())
    {
      // A render widget that the layout does not show must not be resized, as that could cost a
      // frame buffer for nothing.
      QCOMPARE(counter.Resizes.value(widget), 0);
      continue;
    }
    ++shown;
    QVERIFY(viewport->isAncestorOf(widget));
    // A count of 0 would mean that the view was shown without getting a size, and 2 that it first
    // got an interim one.
    QCOMPARE(counter.Resizes.value(widget), 1);
    QVERIFY(widget->width() > 0 && widget->height() > 0);
  }
  QCOMPARE(shown, renderViews);
  // nothing else moves them once the window has handled what is pending
  for (int i = 0; i < 3; ++i)
  {
    // Delayed layout requests are handled here. Three rounds are run because one event can post
    // the next.
    QApplication::processEvents();
  }
  for (QVTKOpenGLNativeWidget* widget : renderWidgets)
  {
    // Visible widgets stay at their one resize; a hidden one may get at most one.
    QVERIFY(counter.Resizes.value(widget) <= 1);
  }
  // The filter goes before the scene is detached, so the clearing of the views does not pass
  // through the counter.
  qApp->removeEventFilter(&counter);
  manager.setKSDLScene(nullptr);
}
