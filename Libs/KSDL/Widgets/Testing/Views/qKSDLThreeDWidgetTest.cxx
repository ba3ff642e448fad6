// 3D viewer widgets drawn in a real window: a model shows in its color,
// rendering pauses and resumes; the controller bar's menus and buttons edit
// the view node (and linked views through the view logic) and show it, the
// view follows the node's settings, camera operations go through the camera
// node, and the settings the user sees (background, stereo, orientation
// marker, ruler, box, shadows) are drawn.

#include <qKSDLThreeDView.h>
#include <qKSDLThreeDViewControllerWidget.h>
#include <qKSDLThreeDWidget.h>

#include "qKSDLViewTestPopup.h"

#include <ctkSliderWidget.h>
#include <ctkVTKOpenGLNativeWidget.h>
#include <ctkVTKWidgetsUtils.h>

#include <vtkKSDLCameraNode.h>
#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLViewLogic.h>
#include <vtkKSDLViewNode.h>

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkCollection.h>
#include <vtkCubeSource.h>
#include <vtkIdList.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSSAOPass.h>
#include <vtkSmartPointer.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <cmath>
#include <functional>

namespace
{
/// A box model of the given size and center, unlit so its color is exact.
vtkKSDLModelNode* addBox(vtkKSDLScene* scene, const double size[3], const double center[3], const double color[3])
{
  // The mesh is copied out of the cube filter, and the display is linked to the model last. The
  // scene must already exist and outlive the returned pointer, because the two vtkNew handles drop
  // their references when this function ends.
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(size[0]);
  cube->SetYLength(size[1]);
  cube->SetZLength(size[2]);
  cube->SetCenter(center[0], center[1], center[2]);
  cube->Update();
  vtkNew<vtkPolyData> polyData;
  // The deep copy cuts the mesh loose from the cube source, so the model node holds plain data and
  // does not depend on a filter that is gone after the return.
  polyData->DeepCopy(cube->GetOutput());
  vtkNew<vtkKSDLModelNode> model;
  scene->AddNode(model);
  model->SetAndObservePolyData(polyData);
  vtkNew<vtkKSDLModelDisplayNode> display;
  // The link below is made by ID, so the display node has to join the scene before its ID is read.
  scene->AddNode(display);
  display->SetColor(color[0], color[1], color[2]);
  // With lighting off the surface keeps the exact color given, whatever its angle to the camera.
  // near() relies on this when it compares a pixel with the requested color;
  // ambientShadowsDarkenCorners() switches lighting back on for its own models.
  display->SetLighting(0);
  model->SetAndObserveDisplayNodeID(display->GetID());
  // This is a borrowed pointer: callers may use it while the scene holds the node and must not
  // delete it.
  return model;
}

/// A scene with two 3D views of one view group; the widget shows view "1".
struct Fixture
{
  // Members are destroyed in reverse order, so the widget goes first, then the node pointers, and
  // the scene last. Keep the scene at the top and the widget at the bottom, or the widget would be
  // torn down after the scene it shows.
  vtkNew<vtkKSDLScene> Scene;
  vtkSmartPointer<vtkKSDLViewNode> ViewNode;
  vtkSmartPointer<vtkKSDLViewNode> OtherViewNode;
  qKSDLThreeDWidget Widget;

  Fixture()
  {
    // This logic serves only to make the view node. It is detached from the scene straight
    // afterwards, so it takes no part in the tests; the smart pointer member holds the node from
    // then on.
    vtkNew<vtkKSDLViewLogic> maker;
    maker->SetKSDLScene(this->Scene);
    this->ViewNode = maker->AddViewNode("1");
    maker->SetKSDLScene(nullptr);
    // A second logic makes the second node, since each logic object here stands for one view. The
    // widget is not given this node, so it shows what reaches another view through linking alone.
    vtkNew<vtkKSDLViewLogic> otherMaker;
    otherMaker->SetKSDLScene(this->Scene);
    this->OtherViewNode = otherMaker->AddViewNode("2");
    otherMaker->SetKSDLScene(nullptr);
    // The scene goes in before the view node. As viewBindings() shows, a view that gets a scene
    // without its node drops that node, so the other order could leave the widget without one.
    this->Widget.setKSDLScene(this->Scene);
    this->Widget.setKSDLViewNode(this->ViewNode);
    // A fixed window size keeps the pixel margins of the drawing tests meaningful; a change here
    // means checking the counts such as 200, 30 and 100 used there.
    this->Widget.resize(300, 300);
    this->Widget.show();
    // A window that is not exposed in time gives a warning and no failure here; the test goes on,
    // and its own checks on frames and states decide.
    if (!QTest::qWaitForWindowExposed(&this->Widget))
    {
      qWarning("the viewer window was not exposed");
    }
    this->settle();
  }
  qKSDLThreeDViewControllerWidget* controller() { return this->Widget.threeDController(); }
  qKSDLThreeDView* view() { return this->Widget.threeDView(); }
  template <class T>
  T* find(const QString& name)
  {
    // The popup's buttons and menus do not exist at first: popupMadeWhenFirstNeeded() shows that a
    // plain findChild returns null for them then. Lookups therefore go through this helper, with T
    // given without the star, as in find<QToolButton>("OrthoButton").
    return popupChild<T*>(*this->controller(), name);
  }
  void settle()
  {
    // Handling one event can queue others or start a short timer, so a single pass is not enough.
    // Three rounds with a 10 ms wait give follow-up work about 30 ms to finish.
    for (int i = 0; i < 3; ++i)
    {
      QApplication::processEvents();
      QTest::qWait(10);
    }
  }
  QImage frame()
  {
    // Pending updates are handled first, then the forced render draws the resulting state, and the
    // grab reads that picture. Without this order the image could show the state before the last
    // edit.
    this->settle();
    this->view()->forceRender();
    return ctk::grabVTKWidget(this->view());
  }
  /// A flat black background and no decorations: only what a test shows.
  void plainView()
  {
    // The bracket groups the four edits below. EndModify gets the value StartModify returned, so
    // the two calls must stay paired.
    const int wasModifying = this->ViewNode->StartModify();
    this->ViewNode->SetBackgroundColor(0.0, 0.0, 0.0);
    // The background is made from two colors, so both have to be black to get a flat one. The
    // pixel counts of the drawing tests compare against plain black.
    this->ViewNode->SetBackgroundColor2(0.0, 0.0, 0.0);
    this->ViewNode->SetBoxVisible(0);
    this->ViewNode->SetAxisLabelsVisible(0);
    this->ViewNode->EndModify(wasModifying);
  }
};

// Compares an 8 bit pixel with a color given in the range 0 to 1, allowing two steps of rounding
// per channel. For example 0.6 becomes 0.6 x 255 + 0.5, cut to 153, so channel values from 151 to
// 155 pass.
bool near(const QColor& pixel, const double color[3])
{
  return std::abs(pixel.red() - int(color[0] * 255 + 0.5)) <= 2 &&
         std::abs(pixel.green() - int(color[1] * 255 + 0.5)) <= 2 &&
         std::abs(pixel.blue() - int(color[2] * 255 + 0.5)) <= 2;
}

/// Pixels of \a image, inside \a rect, that differ from \a background.
int countNotBackground(const QImage& image, const QRect& rect, const QColor& background)
{
  // The rectangle has to lie inside the image, since no pixel is clipped. QRect's bottom() and
  // right() name the last row and column inside it, hence the <= in both loops.
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y)
  {
    for (int x = rect.left(); x <= rect.right(); ++x)
    {
      const QColor pixel = image.pixelColor(x, y);
      // The three channel differences are added up before the comparison. On black, a pixel of 10
      // 10 10 sums to 30 and still counts as background, while 11 10 10 sums to 31 and is counted.
      if (std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green()) +
            std::abs(pixel.blue() - background.blue()) >
          30)
      {
        ++count;
      }
    }
  }
  return count;
}

QString rgb(const QColor& color)
{
  return QString("%1 %2 %3").arg(color.red()).arg(color.green()).arg(color.blue());
}

/// The node value a row of the settings table checks.
double nodeValue(vtkKSDLViewNode* node, const QString& field)
{
  // The table is built on each call because its getters capture the node that was passed in.
  // Flags, enum values and scales are all widened to double, so the test tables need a single
  // column type for what they expect.
  const QMap<QString, std::function<double()>> fields = {
    { "StereoType", [node]() { return double(node->GetStereoType()); } },
    { "OrientationMarkerType", [node]() { return double(node->GetOrientationMarkerType()); } },
    { "OrientationMarkerSize", [node]() { return double(node->GetOrientationMarkerSize()); } },
    { "RulerType", [node]() { return double(node->GetRulerType()); } },
    { "RulerColor", [node]() { return double(node->GetRulerColor()); } },
    { "BoxVisible", [node]() { return double(node->GetBoxVisible()); } },
    { "AxisLabelsVisible", [node]() { return double(node->GetAxisLabelsVisible()); } },
    { "UseDepthPeeling", [node]() { return double(node->GetUseDepthPeeling()); } },
    { "FPSVisible", [node]() { return double(node->GetFPSVisible()); } },
    { "ShadowsVisibility", [node]() { return double(node->GetShadowsVisibility()); } },
    { "Background", [node]() { return node->GetBackgroundColor()[1] * 1000 + node->GetBackgroundColor2()[1]; } },
    { "RenderMode", [node]() { return double(node->GetRenderMode()); } },
    { "AnimationMode", [node]() { return double(node->GetAnimationMode()); } },
    { "AmbientShadowsSizeScale", [node]() { return node->GetAmbientShadowsSizeScale(); } },
    { "AmbientShadowsVolumeOpacityThreshold", [node]() { return node->GetAmbientShadowsVolumeOpacityThreshold(); } },
    { "AmbientShadowsIntensityScale", [node]() { return node->GetAmbientShadowsIntensityScale(); } },
    { "AmbientShadowsIntensityShift", [node]() { return node->GetAmbientShadowsIntensityShift(); } },
  };
  // An unknown field falls back to a getter that gives -999, a value no row expects. A mistyped
  // name in a table therefore ends in a failed comparison instead of a call to an empty function.
  return fields.value(field, []() { return -999.0; })();
}

/// A state of a 3D view node.
using ViewNodeState = std::function<bool(vtkKSDLViewNode*)>;
} // namespace

// Qt Test stores column values in QVariant, so the predicate type must be known to the meta type
// system. The macro has to stand outside any namespace and ahead of the first addColumn or QFETCH
// that uses the type.
Q_DECLARE_METATYPE(ViewNodeState)

class qKSDLThreeDWidgetTester : public QObject
{
  Q_OBJECT
private slots:
  // Qt Test pairs slots by name: the slot ending in _data fills the table, and the slot without
  // the ending runs once for each row. Renaming one of a pair means renaming the other.
  void modelShowsInItsColor_data();
  void modelShowsInItsColor();
  void controllerActions_data();
  void controllerActions();
  void spinAndRockExclusive();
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
  // Red checks channels at their limits, and teal checks a value in between, 0.6, which would show
  // a color that was scaled or gamma corrected on the way to the screen.
  QTest::newRow("red") << 1.0 << 0.0 << 0.0;
  QTest::newRow("teal") << 0.0 << 0.6 << 0.6;
}

void qKSDLThreeDWidgetTester::modelShowsInItsColor()
{
  QFETCH(double, r);
  QFETCH(double, g);
  QFETCH(double, b);
  // Each row builds its own scene, widget and window, so nothing carries over from one row to the
  // next.
  Fixture setup;
  const double color[3] = { r, g, b };
  const double black[3] = { 0.0, 0.0, 0.0 };
  setup.ViewNode->SetBackgroundColor(0.0, 0.0, 0.0);
  setup.ViewNode->SetBackgroundColor2(0.0, 0.0, 0.0);
  setup.ViewNode->SetBoxVisible(0);
  setup.ViewNode->SetAxisLabelsVisible(0);
  const double size[3] = { 10, 10, 10 };
  const double origin[3] = { 0, 0, 0 };
  addBox(setup.Scene, size, origin, color);
  // The camera is fitted after the box is in the scene. This puts the box under the centre pixel
  // and leaves the pixel near the corner on the background, which the checks below rely on.
  setup.Widget.threeDView()->resetCamera();
  QImage image = setup.frame();
  QColor centre = image.pixelColor(image.width() / 2, image.height() / 2);
  QVERIFY2(near(centre, color),
    qPrintable(QString("centre %1 %2 %3").arg(centre.red()).arg(centre.green()).arg(centre.blue())));
  QVERIFY(near(image.pixelColor(2, 2), black));
  // looking from another axis keeps the cube in view
  setup.Widget.threeDController()->lookFromAxis(ctkAxesWidget::Superior);
  // A new frame is needed, since the image is a copy and does not follow the camera. The box is a
  // cube around the origin and is unlit, so the centre must show the same color from above.
  image = setup.frame();
  centre = image.pixelColor(image.width() / 2, image.height() / 2);
  QVERIFY2(near(centre, color),
    qPrintable(QString("from above %1 %2 %3").arg(centre.red()).arg(centre.green()).arg(centre.blue())));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDWidgetTester::controllerActions_data()
{
  // The tool button, and the view node state it switches.
  QTest::addColumn<QString>("button");
  // The state is a predicate instead of a value, so one test body serves buttons that edit
  // different properties of the node, here the render mode and the animation mode.
  QTest::addColumn<ViewNodeState>("state");
  QTest::newRow("orthographic") << "OrthoButton" << ViewNodeState([](vtkKSDLViewNode* node) {
    return node->GetRenderMode() == vtkKSDLViewNode::Orthographic;
  });
  QTest::newRow("spin") << "SpinButton" << ViewNodeState([](vtkKSDLViewNode* node) {
    return node->GetAnimationMode() == vtkKSDLViewNode::Spin;
  });
  QTest::newRow("rock") << "RockButton" << ViewNodeState([](vtkKSDLViewNode* node) {
    return node->GetAnimationMode() == vtkKSDLViewNode::Rock;
  });
}

void qKSDLThreeDWidgetTester::controllerActions()
{
  QFETCH(QString, button);
  QFETCH(ViewNodeState, state);
  Fixture setup;
  qKSDLThreeDViewControllerWidget* controller = setup.Widget.threeDController();
  QVERIFY(controller->isEnabled());
  auto* tool = popupChild<QToolButton*>(*controller, button);
  QVERIFY(tool);
  QVERIFY(tool->isEnabled());
  // The starting state is read, not assumed, so the test holds whichever way a default is set. The
  // button must agree with the node before the first click, after it, and the second click must
  // bring the node back.
  const bool before = state(setup.ViewNode);
  QCOMPARE(tool->isChecked(), before);
  tool->click();
  QCOMPARE(state(setup.ViewNode), !before);
  QCOMPARE(tool->isChecked(), !before);
  tool->click();
  QCOMPARE(state(setup.ViewNode), before);
}

void qKSDLThreeDWidgetTester::spinAndRockExclusive()
{
  Fixture setup;
  qKSDLThreeDViewControllerWidget* controller = setup.Widget.threeDController();
  auto* spin = popupChild<QToolButton*>(*controller, "SpinButton");
  auto* rock = popupChild<QToolButton*>(*controller, "RockButton");
  QVERIFY(spin && rock);
  spin->click();
  QVERIFY(setup.Widget.threeDView()->spinEnabled());
  rock->click();
  // QCOMPARE wants both sides to be of one type, and the node's getter returns an int, hence the
  // cast of the enum value.
  QCOMPARE(setup.ViewNode->GetAnimationMode(), int(vtkKSDLViewNode::Rock));
  // The node holds a single animation mode, so choosing Rock replaces Spin. The spin button was
  // not clicked again; it is released because the bar follows the node.
  QVERIFY(!spin->isChecked());
  QVERIFY(setup.Widget.threeDView()->rockEnabled());
  QVERIFY(!setup.Widget.threeDView()->spinEnabled());
  // Clicking the button that is already on ends the animation instead of choosing it again.
  rock->click();
  QVERIFY(!setup.Widget.threeDView()->rockEnabled());
}

//-----------------------------------------------------------------------------
void qKSDLThreeDWidgetTester::linkedViewsFollow()
{
  Fixture setup;
  vtkNew<vtkKSDLViewLogic> other;
  other->SetKSDLScene(setup.Scene);
  vtkKSDLViewNode* second = other->AddViewNode("2");
  other->SetKSDLScene(nullptr);
  qKSDLThreeDViewControllerWidget* controller = setup.Widget.threeDController();
  // One click on this view's link button sets the flag on both nodes, which the next two checks
  // confirm.
  popupChild<QToolButton*>(*controller, "ViewLinkButton")->click();
  QCOMPARE(setup.ViewNode->GetLinkedControl(), 1);
  QCOMPARE(second->GetLinkedControl(), 1);
  // The edit is made through the controller's method and not through a button, so this checks that
  // the copy to the linked view does not depend on a click.
  controller->setOrthographicModeEnabled(true);
  QCOMPARE(second->GetRenderMode(), int(vtkKSDLViewNode::Orthographic));
  // unlinked: only this view
  popupChild<QToolButton*>(*controller, "ViewLinkButton")->click();
  // With the link off, the first view returns to perspective while the second keeps the
  // orthographic mode it received earlier.
  controller->setOrthographicModeEnabled(false);
  QCOMPARE(setup.ViewNode->GetRenderMode(), int(vtkKSDLViewNode::Perspective));
  QCOMPARE(second->GetRenderMode(), int(vtkKSDLViewNode::Orthographic));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDWidgetTester::renderPausedAndResumed()
{
  Fixture setup;
  ctkVTKAbstractView* view = setup.Widget.threeDView();
  setup.Widget.setRenderPaused(true);
  // Pauses nest: each one needs its own resume. After two pauses the first resume leaves the view
  // paused, and the second one lets it render again. Code that pauses must therefore resume the
  // same number of times.
  setup.Widget.setRenderPaused(true);
  setup.Widget.setRenderPaused(false);
  QVERIFY(view->isRenderPaused());
  setup.Widget.setRenderPaused(false);
  QVERIFY(!view->isRenderPaused());
  // A batch in the scene stops rendering through renderEnabled(), a state apart from the pause
  // checked above. Ending the batch must restore it without any call on the widget.
  setup.Scene->StartState(vtkKSDLScene::BatchProcessState);
  QVERIFY(!view->renderEnabled());
  setup.Scene->EndState(vtkKSDLScene::BatchProcessState);
  QVERIFY(view->renderEnabled());
}

//-----------------------------------------------------------------------------
void qKSDLThreeDWidgetTester::wrongViewNodeType()
{
  Fixture setup;
  vtkNew<vtkKSDLSliceNode> slice;
  // The slice node is a real node of the same scene, so its class alone can be the reason for the
  // refusal.
  setup.Scene->AddNode(slice);
  // Expected messages have to be registered before the call that gives them, and Qt Test fails the
  // test if one of them does not come. The refusal gives two warnings: one names the wrong type,
  // the other the failed setter.
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression("Invalid view node type.*vtkKSDLSliceNode.*Expected node type: vtkKSDLViewNode"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("setKSDLViewNode.* failed: view node is invalid"));
  setup.Widget.setKSDLAbstractViewNode(slice);
  // the refused node leaves the current one in place
  QCOMPARE(setup.Widget.ksdlViewNode(), setup.ViewNode.GetPointer());
  QCOMPARE(setup.Widget.ksdlAbstractViewNode(), setup.ViewNode.GetPointer());
  // The group of displayable managers keeps a node of its own, so it is checked apart from the
  // widget: a refused node must not reach it either.
  QCOMPARE(setup.Widget.threeDView()->displayableManagerGroup()->GetKSDLDisplayableNode(), setup.ViewNode.GetPointer());
  QVERIFY(popupChild<QToolButton*>(*setup.Widget.threeDController(), "OrthoButton")->isEnabled());
  // The general accessors must hand out the same objects as the typed ones. The casts give both
  // sides of each comparison one pointer type.
  QCOMPARE(setup.Widget.logic(), static_cast<vtkKSDLAbstractLogic*>(setup.Widget.viewLogic()));
  QCOMPARE(setup.Widget.viewWidget(), static_cast<QWidget*>(setup.Widget.threeDView()));

  // an empty 3D widget: the view is disabled until it has a node
  qKSDLThreeDWidget empty;
  QVERIFY(!empty.threeDView()->ksdlViewNode());
  QVERIFY(!popupChild<QToolButton*>(*empty.threeDController(), "OrthoButton")->isEnabled());
}

namespace
{
/// A plain 3D view showing a white box filling its middle, and the frame it
/// shows before a setting changes.
struct DrawnSettingSetup
{
  // The fixture is declared ahead of the frame because the constructor needs a finished window
  // before it can grab one.
  Fixture Setup;
  QImage Before;
  DrawnSettingSetup()
  {
    this->Setup.plainView();
    const double size[3] = { 40, 40, 40 };
    const double center[3] = { 0, 0, 0 };
    const double white[3] = { 1, 1, 1 };
    addBox(this->Setup.Scene, size, center, white);
    // The fit comes after the box is added, so the box covers the middle of the frame. Each
    // drawing test first checks that this pixel is pure white, which proves that rendering works
    // before any setting is changed.
    this->Setup.view()->resetCamera();
    this->Before = this->Setup.frame();
  }
  // The points and areas below come from the first frame. They fit later frames as well because
  // the tests do not resize the window.
  QPoint middle() const { return QPoint(this->Before.width() / 2, this->Before.height() / 2); }
  QRect all() const { return this->Before.rect(); }
  QRect lowerRight() const
  {
    // The last quarter in both directions, one pixel short of the edge. With a width of 300 it
    // starts at column 225 and is 74 wide, so its last column is 298, inside the image; the
    // subtraction leaves the same margin for sizes that do not divide by four.
    return QRect(this->Before.width() * 3 / 4, this->Before.height() * 3 / 4, this->Before.width() / 4 - 1,
      this->Before.height() / 4 - 1);
  }
  QRect bottom() const
  {
    // The lowest eighth of the frame over its full width. With a height of 240 it starts at row
    // 210 and is 29 high, so it ends at row 238.
    return QRect(0, this->Before.height() * 7 / 8, this->Before.width(), this->Before.height() / 8 - 1);
  }
};
} // namespace

// These tests follow an edit from the bar's controls to the view node, on to the linked node and
// the view, and in the last group to the pixels. Each test makes its own widgets, so what they
// share is the folder of user settings.
class qKSDLThreeDViewControllerTester : public QObject
{
  Q_OBJECT
private slots:
  // Qt Test knows this name and runs the slot once, ahead of all the tests of the class.
  void initTestCase();

  void popupMadeWhenFirstNeeded_data();
  void popupMadeWhenFirstNeeded();
  void menuActionsEditLinkedViews_data();
  void menuActionsEditLinkedViews();
  void shadowSlidersEditNode_data();
  void shadowSlidersEditNode();
  void unlinkedEditStaysInItsView();
  void barShowsViewNode();
  void rulerComesWithOrthographicProjection();
  void spinAndRockExcludeEachOther();
  void resetAmbientShadowsReadsSettings_data();
  void resetAmbientShadowsReadsSettings();
  void controlsWithoutViewNode();

  void viewBindings();
  void viewFollowsAnimationMode_data();
  void viewFollowsAnimationMode();
  void ambientShadowsPass();
  void rotateToViewAxis_data();
  void rotateToViewAxis();
  void resetFocalPointKeepsDecorations_data();
  void resetFocalPointKeepsDecorations();
  void cameraGesturesReachLinkedViews();
  void dropShowsItemsInThisView_data();
  void dropShowsItemsInThisView();

  void whiteBackgroundIsDrawn();
  void redBlueStereoIsDrawn();
  void cubeOrientationMarkerIsDrawn();
  void thinRulerIsDrawn();
  void boxIsDrawn();
  void ambientShadowsDarkenCorners();

private:
  // The folder is deleted together with this object, so it has to be a member and live as long as
  // the tests that read or write settings.
  QTemporaryDir SettingsDir;
};

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::initTestCase()
{
  // The user settings of this run live in a folder of its own.
  QVERIFY(this->SettingsDir.isValid());
  // A QSettings object made without arguments finds its store from these two names. Both
  // resetAmbientShadowsReadsSettings() and its cleanup make their objects that way.
  QCoreApplication::setOrganizationName("TarnelTests");
  QCoreApplication::setApplicationName("qKSDLThreeDViewTests");
  // The path set below applies to INI files, so the default format has to be INI too, or settings
  // objects made without arguments would go elsewhere. Both calls affect objects created later,
  // which is why they stand in the first slot to run.
  QSettings::setDefaultFormat(QSettings::IniFormat);
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, this->SettingsDir.path());
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::menuActionsEditLinkedViews_data()
{
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("field");
  QTest::addColumn<double>("expected");
  QTest::newRow("red/blue stereo") << "actionSwitchToRedBlueStereo"
                                   << "StereoType" << 1.0;
  QTest::newRow("interlaced stereo") << "actionSwitchToInterlacedStereo"
                                     << "StereoType" << 4.0;
  QTest::newRow("user defined 3 stereo") << "actionSwitchToUserDefinedStereo_3"
                                         << "StereoType" << 7.0;
  QTest::newRow("human marker") << "actionOrientationMarkerTypeHuman"
                                << "OrientationMarkerType" << 2.0;
  QTest::newRow("axes marker") << "actionOrientationMarkerTypeAxes"
                               << "OrientationMarkerType" << 3.0;
  QTest::newRow("large marker") << "actionOrientationMarkerSizeLarge"
                                << "OrientationMarkerSize" << 2.0;
  QTest::newRow("thick ruler") << "actionRulerTypeThick"
                               << "RulerType" << 2.0;
  QTest::newRow("yellow ruler") << "actionRulerColorYellow"
                                << "RulerColor" << 2.0;
  // The rows of the toggles expect the opposite of the starting state. The box, the axis labels
  // and depth peeling start on, so one trigger gives 0, while the frame rate and the shadows start
  // off and give 1.
  QTest::newRow("box hidden") << "actionSet3DAxisVisible"
                              << "BoxVisible" << 0.0;
  QTest::newRow("axis labels hidden") << "actionSet3DAxisLabelVisible"
                                      << "AxisLabelsVisible" << 0.0;
  QTest::newRow("no depth peeling") << "actionUseDepthPeeling"
                                    << "UseDepthPeeling" << 0.0;
  QTest::newRow("frame rate shown") << "actionSetFPSVisible"
                                    << "FPSVisible" << 1.0;
  QTest::newRow("shadows") << "actionShadowsVisibility"
                           << "ShadowsVisibility" << 1.0;
  // green of background color 1 x 1000 + green of background color 2
  QTest::newRow("black background") << "actionSetBlackBackground"
                                    << "Background" << 0.0;
  // Both colors turn white, so the green parts give 1.0 x 1000 + 1.0 = 1001. A change of just one
  // of the two colors would give a different number.
  QTest::newRow("white background") << "actionSetWhiteBackground"
                                    << "Background" << 1001.0;
  // The expected value is worked out from the node class's own default colors, so this row stays
  // right when those defaults change.
  QTest::newRow("light blue background") << "actionSetLightBlueBackground"
                                         << "Background"
                                         << vtkKSDLViewNode::defaultBackgroundColor()[1] * 1000 +
                                              vtkKSDLViewNode::defaultBackgroundColor2()[1];
}

void qKSDLThreeDViewControllerTester::menuActionsEditLinkedViews()
{
  QFETCH(QString, action);
  QFETCH(QString, field);
  QFETCH(double, expected);
  Fixture fixture;
  if (field == "Background")
  {
    // start from another background so that every choice changes it
    fixture.ViewNode->SetBackgroundColor(0.5, 0.5, 0.5);
    fixture.ViewNode->SetBackgroundColor2(0.5, 0.5, 0.5);
  }
  // Linking comes before the edit, since the copy into the other node is made for edits that
  // happen while the views are linked.
  fixture.find<QToolButton>("ViewLinkButton")->click();
  QCOMPARE(fixture.OtherViewNode->GetLinkedControl(), 1);
  auto* qaction = fixture.find<QAction>(action);
  QVERIFY(qaction);
  qaction->trigger();
  QCOMPARE(nodeValue(fixture.ViewNode, field), expected);
  // the view logic copies the bracketed edit into the linked view
  QCOMPARE(nodeValue(fixture.OtherViewNode, field), expected);
  // The edit is bracketed as an interaction. A value other than 0 here would mean that the bracket
  // was left open after the action had finished.
  QCOMPARE(fixture.ViewNode->GetInteracting(), 0);
  // the bar shows the new state (a choice of a group, or the toggle's state)
  QCOMPARE(qaction->isChecked(), qaction->actionGroup() ? true : expected != 0.0);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::shadowSlidersEditNode_data()
{
  QTest::addColumn<QString>("slider");
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("field");
  QTest::addColumn<double>("expected");
  QTest::newRow("size scale") << "ambienShadowsSizeScaleSlider" << -1.5 << "AmbientShadowsSizeScale" << -1.5;
  // This slider counts in percent and the node in fractions, so 50 becomes 0.5. The values of the
  // other three sliders reach the node unchanged.
  QTest::newRow("opacity 50 %") << "ambienShadowsVolumeOpacityThresholdSlider" << 50.0
                                << "AmbientShadowsVolumeOpacityThreshold" << 0.5;
  QTest::newRow("intensity scale") << "ambienShadowsIntensityScaleSlider" << 2.5 << "AmbientShadowsIntensityScale"
                                   << 2.5;
  QTest::newRow("intensity shift") << "ambienShadowsIntensityShiftSlider" << 0.3 << "AmbientShadowsIntensityShift"
                                   << 0.3;
}

void qKSDLThreeDViewControllerTester::shadowSlidersEditNode()
{
  QFETCH(QString, slider);
  QFETCH(double, value);
  QFETCH(QString, field);
  QFETCH(double, expected);
  Fixture fixture;
  // The link is set through the controller's method, so each slider edit must arrive in both
  // nodes.
  fixture.controller()->setViewLink(true);
  auto* widget = fixture.find<ctkSliderWidget>(slider);
  QVERIFY(widget);
  widget->setValue(value);
  QVERIFY(std::abs(nodeValue(fixture.ViewNode, field) - expected) < 1e-9);
  QVERIFY(std::abs(nodeValue(fixture.OtherViewNode, field) - expected) < 1e-9);
  // and the view applies it (size scale: radius 0.1 x 10^scale x 100)
  if (field == "AmbientShadowsSizeScale")
  {
    // For the row's scale of -1.5 this is 10 x 10^-1.5, a radius of about 0.316. The scale is an
    // exponent, so one step on the slider changes the radius tenfold.
    QVERIFY(std::abs(fixture.view()->ssaoPass()->GetRadius() - 10.0 * std::pow(10.0, value)) < 1e-9);
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::unlinkedEditStaysInItsView()
{
  Fixture fixture;
  // The rest of the test needs views that start out unlinked, so this is checked and not taken for
  // granted.
  QCOMPARE(fixture.ViewNode->GetLinkedControl(), 0);
  fixture.find<QToolButton>("OrthoButton")->click();
  QCOMPARE(fixture.ViewNode->GetRenderMode(), int(vtkKSDLViewNode::Orthographic));
  QCOMPARE(fixture.OtherViewNode->GetRenderMode(), int(vtkKSDLViewNode::Perspective));
  // the camera follows the projection
  QVERIFY(fixture.view()->renderer()->GetActiveCamera()->GetParallelProjection());
  // linking writes the flag into every 3D view node, of any view group
  fixture.OtherViewNode->SetViewGroup(3);
  fixture.find<QToolButton>("ViewLinkButton")->click();
  QCOMPARE(fixture.ViewNode->GetLinkedControl(), 1);
  QCOMPARE(fixture.OtherViewNode->GetLinkedControl(), 1);
  // another view group does not follow
  fixture.find<QAction>("actionSetFPSVisible")->trigger();
  // Both nodes carry the link flag at this point, yet the edit stays in the first view. To follow
  // an edit, a node needs the flag and the same view group.
  QCOMPARE(fixture.ViewNode->GetFPSVisible(), 1);
  QCOMPARE(fixture.OtherViewNode->GetFPSVisible(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::popupMadeWhenFirstNeeded_data()
{
  // The shared rows number the ways a user can reach the popup, from 0 up to PopupUserWays. Ways
  // that belong to this test are numbered from PopupUserWays on, and its body subtracts that
  // constant again to tell them apart.
  addPopupUserWays();
  QTest::newRow("shadows reset through the controller") << PopupUserWays + 0;
}

void qKSDLThreeDViewControllerTester::popupMadeWhenFirstNeeded()
{
  // The popup's buttons and menus are made when first needed, on every way
  // to them, and then show what the view node came to hold before; the bar
  // is there from the start.
  QFETCH(int, way);
  Fixture fixture;
  qKSDLThreeDViewControllerWidget& controller = *fixture.controller();
  // These values are set while the popup does not exist yet. It must read them from the node when
  // it is made, since there was no control that could have followed the changes.
  fixture.ViewNode->SetLayoutLabel("Big");
  fixture.ViewNode->SetRenderMode(vtkKSDLViewNode::Orthographic);
  fixture.ViewNode->SetStereoType(vtkKSDLViewNode::Anaglyph);
  // Stereo support is switched on before the action for it exists, so the controller has to
  // remember the setting. The check that the quad buffer entry is enabled proves this further
  // down.
  controller.setQuadBufferStereoSupportEnabled(true);
  // A plain findChild is used here, so the lookup itself cannot be a way to the popup that creates
  // what it looks for.
  QVERIFY(!controller.findChild<QToolButton*>("OrthoButton"));
  QVERIFY(!controller.findChild<QMenu*>("stereoTypesMenu"));
  QCOMPARE(controller.findChild<QLabel*>("ViewLabel")->text(), QString("Big"));
  auto* center = controller.findChild<QToolButton*>("CenterButton_Header");
  QVERIFY(center && center->defaultAction());
  QCOMPARE(center->defaultAction()->objectName(), QString("actionCenter"));

  // A way of this test's own, when not one of the user's.
  if (!reachPopup(controller, way))
  {
    switch (way - PopupUserWays)
    {
      case 0:
        // The value 2.5 differs from 1.0, the default when the settings hold no key, so the reset
        // has something to change. It also makes the popup on its way, which the lookups after the
        // switch depend on.
        fixture.ViewNode->SetAmbientShadowsIntensityScale(2.5);
        controller.resetAmbientShadows();
        QCOMPARE(fixture.ViewNode->GetAmbientShadowsIntensityScale(), 1.0);
        break;
    }
  }
  auto* ortho = controller.findChild<QToolButton*>("OrthoButton");
  QVERIFY(ortho);
  QVERIFY(ortho->isEnabled());
  QVERIFY(ortho->isChecked());
  QVERIFY(controller.findChild<QAction*>("actionSwitchToAnaglyphStereo")->isChecked());
  QVERIFY(controller.findChild<QAction*>("actionSwitchToQuadBufferStereo")->isEnabled());
  // the popup's center button shares the bar's action
  QCOMPARE(controller.findChildren<QAction*>("actionCenter").size(), 1);
  QCOMPARE(controller.findChild<QToolButton*>("CenterButton")->defaultAction(), center->defaultAction());
  // made once, and following the node from now on
  openPopup(controller);
  // Opening the popup again must not build a second set of controls, which would leave two buttons
  // of one name.
  QCOMPARE(controller.findChildren<QToolButton*>("OrthoButton").size(), 1);
  fixture.ViewNode->SetRenderMode(vtkKSDLViewNode::Perspective);
  QVERIFY(!ortho->isChecked());
  // an edit in the popup reaches the node
  ortho->click();
  QCOMPARE(fixture.ViewNode->GetRenderMode(), int(vtkKSDLViewNode::Orthographic));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::barShowsViewNode()
{
  Fixture fixture;
  // The node is edited directly from here on, so each check on the bar shows that the controller
  // observes the node and updates itself.
  vtkKSDLViewNode* node = fixture.ViewNode;
  node->SetLayoutLabel("Big");
  node->SetStereoType(vtkKSDLViewNode::Anaglyph);
  node->SetOrientationMarkerType(vtkKSDLAbstractViewNode::OrientationMarkerTypeCube);
  node->SetOrientationMarkerSize(vtkKSDLAbstractViewNode::OrientationMarkerSizeSmall);
  node->SetRulerType(vtkKSDLAbstractViewNode::RulerTypeThin);
  node->SetRulerColor(vtkKSDLAbstractViewNode::RulerColorBlack);
  node->SetAmbientShadowsVolumeOpacityThreshold(0.25);
  node->SetAmbientShadowsIntensityScale(1.75);
  node->SetShadowsVisibility(true);
  node->SetAxisLabel(1, "Rt");
  node->SetLinkedControl(1);
  node->SetBackgroundColor(0.0, 0.0, 0.0);
  QCOMPARE(fixture.controller()->viewLabel(), QString("Big"));
  QCOMPARE(fixture.controller()->viewLabel(), fixture.controller()->findChild<QLabel*>("ViewLabel")->text());
  QVERIFY(fixture.find<QAction>("actionSwitchToAnaglyphStereo")->isChecked());
  QVERIFY(!fixture.find<QAction>("actionNoStereo")->isChecked());
  QVERIFY(fixture.find<QAction>("actionOrientationMarkerTypeCube")->isChecked());
  QVERIFY(fixture.find<QAction>("actionOrientationMarkerSizeSmall")->isChecked());
  QVERIFY(fixture.find<QAction>("actionRulerTypeThin")->isChecked());
  QVERIFY(fixture.find<QAction>("actionRulerColorBlack")->isChecked());
  QVERIFY(fixture.find<QAction>("actionShadowsVisibility")->isChecked());
  // The reverse of the slider's conversion: the node's fraction 0.25 is shown as 25 percent.
  QCOMPARE(fixture.find<ctkSliderWidget>("ambienShadowsVolumeOpacityThresholdSlider")->value(), 25.0);
  QCOMPARE(fixture.find<ctkSliderWidget>("ambienShadowsIntensityScaleSlider")->value(), 1.75);
  QVERIFY(fixture.find<ctkSliderWidget>("ambienShadowsIntensityScaleSlider")->isEnabled());
  QVERIFY(fixture.find<QAction>("actionSetBlackBackground")->isChecked());
  QVERIFY(fixture.find<QToolButton>("ViewLinkButton")->isChecked());
  // Axis 1 of the node is label 0 of the axes widget. The node's order is L R P A I S and the
  // widget starts with the right side, so an index cannot be passed from one to the other
  // unchanged.
  QCOMPARE(fixture.find<ctkAxesWidget>("AxesWidget")->axesLabels().value(0), QString("Rt"));
  // showing the node writes nothing back into it
  QCOMPARE(node->GetRulerType(), int(vtkKSDLAbstractViewNode::RulerTypeThin));
  QCOMPARE(node->GetAmbientShadowsVolumeOpacityThreshold(), 0.25);
  // any background but black or white counts as light blue
  node->SetBackgroundColor(0.2, 0.9, 0.1);
  QVERIFY(fixture.find<QAction>("actionSetLightBlueBackground")->isChecked());
  // The second background color is the same here as at the check for black above, so the entry
  // that gets checked is decided by the first color.
  node->SetBackgroundColor(1.0, 1.0, 1.0);
  QVERIFY(fixture.find<QAction>("actionSetWhiteBackground")->isChecked());
  // one color: a flat background
  fixture.controller()->setBackgroundColor(QColor(255, 0, 0));
  QCOMPARE(node->GetBackgroundColor2()[0], 1.0);
  QCOMPARE(node->GetBackgroundColor2()[1], 0.0);
  // the box color has no control of its own
  fixture.controller()->setBoxColor(QColor(0, 255, 0));
  QCOMPARE(node->GetBoxColor()[0], 0.0);
  QCOMPARE(node->GetBoxColor()[1], 1.0);
  // The link was switched on above, so the other node takes the box color as well, although no
  // control in the bar edits it.
  QCOMPARE(fixture.OtherViewNode->GetBoxColor()[1], 1.0);
  // the view's window is not stereo capable
  QVERIFY(!fixture.find<QAction>("actionSwitchToQuadBufferStereo")->isEnabled());
  // The label is no text of the bar's own: setting it writes the layout label of the view node.
  fixture.controller()->setViewLabel("Other");
  QCOMPARE(QString(node->GetLayoutLabel()), QString("Other"));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::rulerComesWithOrthographicProjection()
{
  Fixture fixture;
  auto* rulerButton = fixture.find<QToolButton>("RulerButton");
  QVERIFY(!rulerButton->isEnabled());
  // Choosing a ruler also switches the projection, because one scale holds for the whole picture
  // just in a parallel projection. In perspective the length of a pixel depends on the depth.
  fixture.find<QAction>("actionRulerTypeThin")->trigger();
  QCOMPARE(fixture.ViewNode->GetRulerType(), int(vtkKSDLAbstractViewNode::RulerTypeThin));
  QCOMPARE(fixture.ViewNode->GetRenderMode(), int(vtkKSDLViewNode::Orthographic));
  QVERIFY(rulerButton->isEnabled());
  QVERIFY(fixture.find<QToolButton>("OrthoButton")->isChecked());
  // perspective again: the ruler type stays, the button is disabled
  fixture.find<QToolButton>("OrthoButton")->click();
  QCOMPARE(fixture.ViewNode->GetRenderMode(), int(vtkKSDLViewNode::Perspective));
  QCOMPARE(fixture.ViewNode->GetRulerType(), int(vtkKSDLAbstractViewNode::RulerTypeThin));
  QVERIFY(!rulerButton->isEnabled());
  // "No ruler" does not switch the projection
  fixture.find<QAction>("actionRulerTypeNone")->trigger();
  QCOMPARE(fixture.ViewNode->GetRulerType(), int(vtkKSDLAbstractViewNode::RulerTypeNone));
  QCOMPARE(fixture.ViewNode->GetRenderMode(), int(vtkKSDLViewNode::Perspective));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::spinAndRockExcludeEachOther()
{
  Fixture fixture;
  auto* spin = fixture.find<QToolButton>("SpinButton");
  auto* rock = fixture.find<QToolButton>("RockButton");
  spin->click();
  QCOMPARE(fixture.ViewNode->GetAnimationMode(), int(vtkKSDLViewNode::Spin));
  rock->click();
  QCOMPARE(fixture.ViewNode->GetAnimationMode(), int(vtkKSDLViewNode::Rock));
  QVERIFY(!spin->isChecked());
  QVERIFY(rock->isChecked());
  QVERIFY(fixture.view()->rockEnabled());
  QVERIFY(!fixture.view()->spinEnabled());
  rock->click();
  // The second click leads to Off and not back to Spin: the mode that was replaced is not
  // remembered.
  QCOMPARE(fixture.ViewNode->GetAnimationMode(), int(vtkKSDLViewNode::Off));
  QVERIFY(!rock->isChecked());
  QVERIFY(!fixture.view()->rockEnabled());
  // the refresh shows a mode set elsewhere
  fixture.ViewNode->SetAnimationMode(vtkKSDLViewNode::Spin);
  QVERIFY(spin->isChecked());
  QVERIFY(!rock->isChecked());
  // The mode set for the last checks is switched off again, so no animation is running when the
  // fixture is taken down.
  fixture.ViewNode->SetAnimationMode(vtkKSDLViewNode::Off);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::resetAmbientShadowsReadsSettings_data()
{
  QTest::addColumn<bool>("withKeys");
  QTest::addColumn<double>("sizeScale");
  QTest::addColumn<double>("opacityThreshold");
  QTest::addColumn<double>("intensityScale");
  QTest::addColumn<double>("intensityShift");
  // Without keys in the settings the expected values are the built-in defaults. The row below uses
  // values that differ from them in all four columns, so the two sources cannot be mixed up.
  QTest::newRow("no keys: defaults") << false << 0.0 << 0.0 << 1.0 << 0.0;
  QTest::newRow("application defaults") << true << 1.25 << 0.4 << 2.0 << 0.15;
}

void qKSDLThreeDViewControllerTester::resetAmbientShadowsReadsSettings()
{
  QFETCH(bool, withKeys);
  QFETCH(double, sizeScale);
  QFETCH(double, opacityThreshold);
  QFETCH(double, intensityScale);
  QFETCH(double, intensityShift);
  {
    // The block ends the life of the settings object, which writes its changes out before the
    // widget is made and the reset reads them.
    QSettings settings;
    // The whole group is removed first, so the row without keys does not see anything stored
    // earlier.
    settings.remove("Default3DView");
    if (withKeys)
    {
      settings.beginGroup("Default3DView");
      settings.setValue("AmbientShadowsSizeScale", sizeScale);
      settings.setValue("AmbientShadowsVolumeOpacityThreshold", opacityThreshold);
      settings.setValue("AmbientShadowsIntensityScale", intensityScale);
      settings.setValue("AmbientShadowsIntensityShift", intensityShift);
      settings.endGroup();
    }
  }
  Fixture fixture;
  vtkKSDLViewNode* node = fixture.ViewNode;
  // All four values differ from what either row expects, so a reset that skips one of them fails
  // the test.
  node->SetAmbientShadowsSizeScale(-2.0);
  node->SetAmbientShadowsVolumeOpacityThreshold(0.9);
  node->SetAmbientShadowsIntensityScale(0.5);
  node->SetAmbientShadowsIntensityShift(0.7);
  auto* reset = fixture.find<QAction>("actionResetAmbientShadows");
  QVERIFY(reset);
  QCOMPARE(reset->text(), QString("Reset settings to default"));
  reset->trigger();
  QVERIFY(std::abs(node->GetAmbientShadowsSizeScale() - sizeScale) < 1e-9);
  QVERIFY(std::abs(node->GetAmbientShadowsVolumeOpacityThreshold() - opacityThreshold) < 1e-9);
  QVERIFY(std::abs(node->GetAmbientShadowsIntensityScale() - intensityScale) < 1e-9);
  QVERIFY(std::abs(node->GetAmbientShadowsIntensityShift() - intensityShift) < 1e-9);
  // The keys are taken away again, so tests that run later get the built-in defaults.
  QSettings().remove("Default3DView");
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::controlsWithoutViewNode()
{
  // This controller has neither scene nor view node. The first half of the test needs that state,
  // so no fixture is used here.
  qKSDLThreeDViewControllerWidget controller;
  QCOMPARE(popupChild<QToolButton*>(controller, "CenterButton_Header")->text(), QString("Center"));
  QCOMPARE(popupChild<QToolButton*>(controller, "CenterButton_Header")->toolTip(), QString("Center view"));
  QCOMPARE(popupChild<QLabel*>(controller, "ViewLabel")->text(), QString("1"));
  for (const char* name :
    { "AxesWidget", "CenterButton", "OrthoButton", "VisibilityButton", "ZoomInButton", "ZoomOutButton", "ShadowsButton",
      "RockButton", "SpinButton", "MoreToolButton", "OrientationMarkerButton", "RulerButton" })
  {
    // The controls are of different classes, so they are looked up as plain widgets. The name is
    // passed on as the failure message to tell which of the twelve was wrong.
    QWidget* control = popupChild<QWidget*>(controller, name);
    QVERIFY2(control, name);
    QVERIFY2(!control->isEnabled(), name);
  }
  // The link button is the exception: it stays usable without a view node.
  QVERIFY(popupChild<QToolButton*>(controller, "ViewLinkButton")->isEnabled());
  QVERIFY(!popupChild<QAction*>(controller, "actionSwitchToQuadBufferStereo")->isEnabled());
  // the menus and their entries
  QCOMPARE(popupChild<QMenu*>(controller, "stereoTypesMenu")->actions().size(), 8);
  // The index pins the order of the entries as well as their number: interlaced stereo is the
  // fourth one.
  QCOMPARE(popupChild<QMenu*>(controller, "stereoTypesMenu")->actions().at(3)->objectName(),
    QString("actionSwitchToInterlacedStereo"));
  // A menu's list of actions also holds separators, submenus and embedded widgets, so an added
  // entry of any kind changes these counts.
  QCOMPARE(popupChild<QMenu*>(controller, "orientationMarkerMenu")->actions().size(), 8);
  QCOMPARE(popupChild<QMenu*>(controller, "rulerMenu")->actions().size(), 7);
  QCOMPARE(popupChild<QMenu*>(controller, "shadowsMenu")->actions().size(), 7);
  QCOMPARE(popupChild<QMenu*>(controller, "visibilityMenu")->actions().size(), 6);

  // edits without a node change nothing and report nothing; labels complain
  controller.setOrthographicModeEnabled(true);
  controller.zoomIn();
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression("qKSDLThreeDViewControllerWidget::setViewLabel.* failed: must set view node first"));
  controller.setViewLabel("x");
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression("qKSDLThreeDViewControllerWidget::viewLabel.* failed: must set view node first"));
  // Besides the message, a missing node gives an empty string, so callers get a usable value.
  QCOMPARE(controller.viewLabel(), QString());

  // a 3D view node without layout name
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewNode> nameless;
  scene->AddNode(nameless);
  controller.setKSDLScene(scene);
  QTest::ignoreMessage(QtCriticalMsg, "qKSDLThreeDViewControllerWidget::setKSDLViewNode failed: invalid layout name");
  // The missing layout name is reported, but the node is accepted all the same, as the enabled
  // button on the next line shows.
  controller.setKSDLViewNode(nameless);
  QVERIFY(popupChild<QToolButton*>(controller, "OrthoButton")->isEnabled());
  controller.setQuadBufferStereoSupportEnabled(true);
  QVERIFY(popupChild<QAction*>(controller, "actionSwitchToQuadBufferStereo")->isEnabled());
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::viewBindings()
{
  // without scene nothing renders; a scene in a batch keeps it so until the end
  qKSDLThreeDView view;
  QVERIFY(!view.renderEnabled());
  // A view that has never had a node counts as enabled. It is a different state from that of a
  // view that lost its node, which is disabled at the end of the scene checks below.
  QVERIFY(view.isEnabled());
  vtkNew<vtkKSDLScene> scene;
  // The batch starts before the view knows the scene, so the view cannot have seen it begin. It
  // has to ask the scene for its state when it gets it, or it would render in the middle of the
  // batch.
  scene->StartState(vtkKSDLScene::BatchProcessState);
  view.setKSDLScene(scene);
  QVERIFY(!view.renderEnabled());
  scene->EndState(vtkKSDLScene::BatchProcessState);
  QVERIFY(view.renderEnabled());

  // the eight managers of every 3D view, in their order
  vtkNew<vtkCollection> managers;
  // A null collection has to be tolerated; the next line makes the call whose result is used.
  view.getDisplayableManagers(nullptr);
  view.getDisplayableManagers(managers);
  QStringList names;
  for (int i = 0; i < managers->GetNumberOfItems(); ++i)
  {
    names << managers->GetItemAsObject(i)->GetClassName();
  }
  const QStringList expected = { "vtkKSDLCameraDisplayableManager", "vtkKSDLViewDisplayableManager",
    "vtkKSDLModelDisplayableManager", "vtkKSDLThreeDReformatDisplayableManager",
    "vtkKSDLThreeDSliceEdgeDisplayableManager", "vtkKSDLCrosshairDisplayableManager3D",
    "vtkKSDLOrientationMarkerDisplayableManager", "vtkKSDLRulerDisplayableManager" };
  for (const QString& name : expected)
  {
    QVERIFY2(names.contains(name), qPrintable(name));
  }
  // The list is checked for the presence of each name and for this one order, with the camera
  // manager ahead of the ruler manager.
  QVERIFY(names.indexOf("vtkKSDLCameraDisplayableManager") < names.indexOf("vtkKSDLRulerDisplayableManager"));
  QVERIFY(view.displayableManagerByClassName("vtkKSDLRulerDisplayableManager"));
  QVERIFY(!view.displayableManagerByClassName("vtkNoSuchManager"));

  // failures without camera node or view node
  QTest::ignoreMessage(QtCriticalMsg, "qKSDLThreeDView::rotateToViewAxis: can not retrieve camera node.");
  view.rotateToViewAxis(1u);
  QTest::ignoreMessage(QtCriticalMsg, "qKSDLThreeDView::rotateToViewAxis: no valid view node.");
  // The label overload stops at the missing view node, since the labels belong to that node. The
  // index overload above gets further and stops at the missing camera node, hence the two
  // different messages.
  view.rotateToViewAxis(std::string("R"));
  QTest::ignoreMessage(QtCriticalMsg, "qKSDLThreeDView::resetCamera: can not retrieve camera node.");
  view.resetCamera();

  // a view node disables the view without one, and the same node twice is
  // not shown again
  vtkNew<vtkKSDLViewLogic> maker;
  maker->SetKSDLScene(scene);
  vtkKSDLViewNode* node = maker->AddViewNode("1");
  view.setKSDLViewNode(node);
  QVERIFY(view.isEnabled());
  QVERIFY(view.cameraNode());
  // The increment is changed on the view alone. Were the same node applied again by the next call,
  // its own value would overwrite the 11.
  view.setSpinIncrement(11.0);
  view.setKSDLViewNode(node);
  QCOMPARE(view.spinIncrement(), 11.0);
  // a scene without the node clears it
  vtkNew<vtkKSDLScene> otherScene;
  view.setKSDLScene(otherScene);
  QVERIFY(!view.ksdlViewNode());
  QVERIFY(!view.isEnabled());

  // cursors on the view and its render widget
  view.setViewCursor(QCursor(Qt::CrossCursor));
  QCOMPARE(view.cursor().shape(), Qt::CrossCursor);
  QCOMPARE(view.VTKWidget()->cursor().shape(), Qt::CrossCursor);
  // Taking the cursor away leads back to the default one, an arrow at this point. The default can
  // be replaced too, as the last two lines show.
  view.unsetViewCursor();
  QCOMPARE(view.VTKWidget()->cursor().shape(), Qt::ArrowCursor);
  view.setDefaultViewCursor(QCursor(Qt::PointingHandCursor));
  QCOMPARE(view.VTKWidget()->defaultCursor().shape(), Qt::PointingHandCursor);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::viewFollowsAnimationMode_data()
{
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("spin");
  QTest::addColumn<bool>("rock");
  QTest::newRow("off") << int(vtkKSDLViewNode::Off) << false << false;
  QTest::newRow("spin") << int(vtkKSDLViewNode::Spin) << true << false;
  QTest::newRow("rock") << int(vtkKSDLViewNode::Rock) << false << true;
}

void qKSDLThreeDViewControllerTester::viewFollowsAnimationMode()
{
  QFETCH(int, mode);
  QFETCH(bool, spin);
  QFETCH(bool, rock);
  Fixture fixture;
  // The timing values are written to the node before the animation starts, and the checks below
  // read them from the view, so they must be passed on even in the row where nothing moves.
  fixture.ViewNode->SetAnimationMs(7);
  fixture.ViewNode->SetSpinDegrees(3.5);
  fixture.ViewNode->SetRockLength(40);
  fixture.controller()->setAnimationMode(mode);
  QCOMPARE(fixture.view()->spinEnabled(), spin);
  QCOMPARE(fixture.view()->rockEnabled(), rock);
  QCOMPARE(fixture.view()->animationIntervalMs(), 7);
  QCOMPARE(fixture.view()->spinIncrement(), 3.5);
  QCOMPARE(fixture.view()->rockLength(), 40);
  // depth peeling and the frame rate follow the node too
  fixture.ViewNode->SetUseDepthPeeling(mode == vtkKSDLViewNode::Spin);
  fixture.ViewNode->SetFPSVisible(mode == vtkKSDLViewNode::Rock);
  QCOMPARE(fixture.view()->useDepthPeeling(), mode == vtkKSDLViewNode::Spin);
  QCOMPARE(fixture.view()->isFPSVisible(), mode == vtkKSDLViewNode::Rock);
  if (mode != vtkKSDLViewNode::Off)
  {
    // the animation turns the camera on the view's timer
    const double before[3] = { fixture.view()->activeCamera()->GetPosition()[0],
      fixture.view()->activeCamera()->GetPosition()[1], fixture.view()->activeCamera()->GetPosition()[2] };
    // a loaded machine may run the first timer steps late: wait for the move
    // rather than for a fixed time
    const auto moved = [&]() {
      // GetPosition returns a pointer to the camera's own array, which changes as the camera
      // moves. The start is therefore kept as a copy of three numbers; two pointers would compare
      // equal at any time.
      const double* after = fixture.view()->activeCamera()->GetPosition();
      return std::abs(after[0] - before[0]) + std::abs(after[1] - before[1]) + std::abs(after[2] - before[2]) > 1e-6;
    };
    // The macro handles events while it waits, so the timer of the animation can fire. It returns
    // as soon as the camera has moved and gives up after five seconds.
    QTRY_VERIFY_WITH_TIMEOUT(moved(), 5000);
    fixture.controller()->setAnimationMode(vtkKSDLViewNode::Off);
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::ambientShadowsPass()
{
  Fixture fixture;
  qKSDLThreeDView* view = fixture.view();
  view->setAmbientShadowsSizeScale(1.0);
  // The scale is an exponent: 0.1 x 10^1 x 100 = 100. The bias checked next is a hundredth of the
  // radius at this setting.
  QVERIFY(std::abs(view->ssaoPass()->GetRadius() - 100.0) < 1e-9);
  QVERIFY(std::abs(view->ssaoPass()->GetBias() - 1.0) < 1e-9);
  QVERIFY(view->ssaoPass()->GetBlur());
  // The suffix makes the literal unsigned, the type of the pass's getter, as QCOMPARE needs.
  QCOMPARE(view->ssaoPass()->GetKernelSize(), 320u);
  QVERIFY(std::abs(view->ambientShadowsSizeScale() - 1.0) < 1e-9);
  // The setting is a Qt property as well, and reading it by name must give the same value as the
  // getter.
  QCOMPARE(view->property("ambientShadowsSizeScale").toDouble(), view->ambientShadowsSizeScale());
  view->setAmbientShadowsIntensityShift(0.2);
  QCOMPARE(view->ambientShadowsIntensityShift(), 0.2);
  // Changing the parameters must not switch the shadows on; that is left to the node's flag.
  QVERIFY(!view->shadowsVisibility());
  // the node turns the pass on and off; off leaves no pass at all
  fixture.ViewNode->SetShadowsVisibility(true);
  QVERIFY(view->shadowsVisibility());
  QCOMPARE(view->renderer()->GetPass(), static_cast<vtkRenderPass*>(view->ssaoPass()));
  fixture.ViewNode->SetShadowsVisibility(false);
  QVERIFY(!view->renderer()->GetPass());
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::rotateToViewAxis_data()
{
  QTest::addColumn<int>("axis");
  QTest::addColumn<int>("component");
  // The rows follow a pattern: the component is the axis number halved, and an even number means
  // the negative side. Axis 3 gives component 1 and the positive sign, axis 4 gives component 2
  // and the negative one.
  QTest::addColumn<double>("sign");
  // The camera goes to the side the axis's label names (L R P A I S), the
  // side the axes widget's label of the same name looks from.
  QTest::newRow("-X: from the left") << 0 << 0 << -1.0;
  QTest::newRow("+X: from the right") << 1 << 0 << 1.0;
  QTest::newRow("-Y: from behind") << 2 << 1 << -1.0;
  QTest::newRow("+Y: from the front") << 3 << 1 << 1.0;
  QTest::newRow("-Z: from below") << 4 << 2 << -1.0;
  QTest::newRow("+Z: from above") << 5 << 2 << 1.0;
}

void qKSDLThreeDViewControllerTester::rotateToViewAxis()
{
  QFETCH(int, axis);
  QFETCH(int, component);
  QFETCH(double, sign);
  Fixture fixture;
  vtkKSDLCameraNode* camera = fixture.view()->cameraNode();
  QVERIFY(camera);
  // The renderer draws with the very camera object of the camera node, so the positions read from
  // the node below are those of the picture.
  QCOMPARE(fixture.view()->renderer()->GetActiveCamera(), camera->GetCamera());
  fixture.view()->rotateToViewAxis(static_cast<unsigned int>(axis));
  double position[3], focal[3];
  camera->GetPosition(position);
  camera->GetFocalPoint(focal);
  // The camera stands on the wanted side when its offset from the focal point has the row's sign.
  // For axis 4 the Z offset is negative, and times -1.0 it becomes positive.
  QVERIFY((position[component] - focal[component]) * sign > 0.0);
  // by label: the axis with the same label, byte for byte
  fixture.view()->rotateToViewAxis(std::string("R"));
  camera->GetPosition(position);
  QVERIFY(position[0] - focal[0] > 0.0);
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("rotateToViewAxis: .*r.*is not a valid axis label."));
  // Labels are compared with case, so the small letter is refused with a warning.
  fixture.view()->rotateToViewAxis(std::string("r"));
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("rotateToViewAxis: .*6.* is not a valid axis id"));
  // The valid axis numbers are 0 to 5, so 6 is the first one out of range.
  fixture.view()->rotateToViewAxis(6u);
  double unchanged[3];
  camera->GetPosition(unchanged);
  // Both refused calls have to leave the camera where the label "R" put it.
  QCOMPARE(unchanged[0], position[0]);
  // the deprecated look-from keeps working
  QTest::ignoreMessage(QtWarningMsg,
    "This function is deprecated. Use lookFromAxis(const ctkAxesWidget::Axis& axis) instead.");
  fixture.view()->lookFromViewAxis(ctkAxesWidget::Superior);
  camera->GetPosition(position);
  camera->GetFocalPoint(focal);
  QVERIFY(position[2] > focal[2]);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::resetFocalPointKeepsDecorations_data()
{
  QTest::addColumn<int>("box");
  QTest::addColumn<int>("labels");
  QTest::addColumn<int>("crosshairMode");
  QTest::newRow("all shown") << 1 << 1 << int(vtkKSDLCrosshairNode::ShowBasic);
  QTest::newRow("all hidden") << 0 << 0 << int(vtkKSDLCrosshairNode::NoCrosshair);
  // The mixed row catches code that restores the box and the labels together from a single saved
  // value.
  QTest::newRow("labels only") << 0 << 1 << int(vtkKSDLCrosshairNode::ShowSmallIntersection);
}

void qKSDLThreeDViewControllerTester::resetFocalPointKeepsDecorations()
{
  QFETCH(int, box);
  QFETCH(int, labels);
  QFETCH(int, crosshairMode);
  Fixture fixture;
  vtkNew<vtkKSDLCrosshairNode> crosshair;
  // The crosshair node has to be in the scene, as the reset can reach it there alone; the test
  // hands it to nobody else.
  fixture.Scene->AddNode(crosshair);
  crosshair->SetCrosshairMode(crosshairMode);
  fixture.ViewNode->SetBoxVisible(box);
  fixture.ViewNode->SetAxisLabelsVisible(labels);
  const double size[3] = { 10, 10, 10 };
  // The model lies well away from the origin, so a camera centred on it cannot be mistaken for one
  // that was left in place or set to zero.
  const double center[3] = { 40, -20, 5 };
  const double color[3] = { 1, 1, 1 };
  addBox(fixture.Scene, size, center, color);
  int resetEvents = 0;
  vtkNew<vtkCallbackCommand> counter;
  // VTK takes a plain function pointer as callback, so the lambda may not capture anything. The
  // counter's address travels as client data instead, and the counter has to live as long as
  // events can arrive.
  counter->SetClientData(&resetEvents);
  counter->SetCallback([](vtkObject*, unsigned long, void* data, void*) { ++*static_cast<int*>(data); });
  fixture.ViewNode->AddObserver(vtkKSDLViewNode::ResetFocalPointRequestedEvent, counter);
  fixture.find<QAction>("actionCenter")->trigger();
  QCOMPARE(fixture.ViewNode->GetBoxVisible(), box);
  QCOMPARE(fixture.ViewNode->GetAxisLabelsVisible(), labels);
  QCOMPARE(crosshair->GetCrosshairMode(), crosshairMode);
  // One trigger must ask for exactly one reset; a second event would mean that the work is done
  // twice.
  QCOMPARE(resetEvents, 1);
  // centred on the model, not on the box
  double focal[3];
  fixture.view()->cameraNode()->GetFocalPoint(focal);
  QVERIFY(std::abs(focal[0] - 40) < 1e-6 && std::abs(focal[1] + 20) < 1e-6 && std::abs(focal[2] - 5) < 1e-6);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::cameraGesturesReachLinkedViews()
{
  Fixture fixture;
  // The second widget is not shown on screen. Its camera node still has to follow, so the copying
  // cannot depend on a visible window.
  qKSDLThreeDWidget other;
  other.setKSDLScene(fixture.Scene);
  other.setKSDLViewNode(fixture.OtherViewNode);
  vtkKSDLCameraNode* camera = fixture.view()->cameraNode();
  vtkKSDLCameraNode* otherCamera = other.threeDView()->cameraNode();
  // The two cameras must be different objects, or every comparison between them below would hold
  // by itself.
  QVERIFY(camera && otherCamera && camera != otherCamera);
  fixture.controller()->setViewLink(true);

  // zoom of the bar: the other camera takes the new position
  fixture.find<QToolButton>("ZoomInButton")->click();
  // The click is handled before it returns, so the other camera can be compared at once, without
  // waiting for events.
  QVERIFY(std::abs(camera->GetPosition()[1] - otherCamera->GetPosition()[1]) < 1e-9);
  const double zoomedY = camera->GetPosition()[1];

  // a wheel step in the view: the camera node announces the interaction,
  // the bar brackets it and the view logic copies the camera
  int announced = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&announced);
  counter->SetCallback([](vtkObject*, unsigned long, void* data, void*) { ++*static_cast<int*>(data); });
  camera->AddObserver(vtkKSDLCameraNode::CameraInteractionEvent, counter);
  vtkRenderWindowInteractor* interactor = fixture.view()->interactor();
  interactor->SetEventPosition(150, 150);
  // The event is sent to the interactor directly and handled within the call, so no real mouse is
  // needed. The position set before lies inside the window.
  interactor->InvokeEvent(vtkCommand::MouseWheelForwardEvent);
  // The number of announcements for one wheel step is left open; at least one is needed for the
  // bar to bracket the gesture.
  QVERIFY(announced >= 1);
  QVERIFY(camera->GetPosition()[1] != zoomedY);
  QVERIFY(std::abs(camera->GetPosition()[1] - otherCamera->GetPosition()[1]) < 1e-9);

  // a view going away takes only its own observations off its interactor
  {
    auto* view = new qKSDLThreeDView;
    // The smart pointer keeps the interactor alive after its view is deleted, so its observers can
    // still be asked for. Within this block the name "other" stands for the callback and hides the
    // widget declared above.
    vtkSmartPointer<vtkRenderWindowInteractor> kept = view->interactor();
    QVERIFY(kept);
    int foreign = 0;
    vtkNew<vtkCallbackCommand> other;
    other->SetClientData(&foreign);
    other->SetCallback([](vtkObject*, unsigned long, void* data, void*) { ++*static_cast<int*>(data); });
    kept->AddObserver(vtkCommand::MouseWheelForwardEvent, other);
    delete view;
    // A view that cleared all observers of the event, and not just its own, would remove this one
    // as well and fail here.
    QVERIFY(kept->HasObserver(vtkCommand::MouseWheelForwardEvent, other));
  }

  // a pitch step turns the camera, without brackets
  const double beforePitch[3] = { camera->GetPosition()[0], camera->GetPosition()[1], camera->GetPosition()[2] };
  fixture.controller()->pitchView();
  QVERIFY(std::abs(camera->GetPosition()[2] - beforePitch[2]) > 1e-6);

  // looking from an axis keeps the zoom
  const double distance = camera->GetCamera()->GetDistance();
  fixture.controller()->lookFromAxis(ctkAxesWidget::Right);
  QVERIFY(camera->GetPosition()[0] > camera->GetFocalPoint()[0]);
  // The allowed error grows with the distance, so the check is equally strict for near and far
  // cameras.
  QVERIFY(std::abs(camera->GetCamera()->GetDistance() - distance) < 1e-6 * distance);
  QVERIFY(std::abs(otherCamera->GetPosition()[0] - camera->GetPosition()[0]) < 1e-9);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::dropShowsItemsInThisView_data()
{
  QTest::addColumn<QStringList>("urls");
  QTest::addColumn<bool>("withHierarchy");
  QTest::addColumn<QString>("shown");
  // The file between the two items is skipped and the items keep the order of the payload, so the
  // result is "9 5" and not sorted.
  QTest::newRow("items and a file, in payload order") << QStringList{ "ksdl://scene/subjecthierarchy/item?id=9",
    "file:///tmp/a.nrrd", "ksdl://scene/subjecthierarchy/item?id=5" }
                                                      << true << "9 5";
  QTest::newRow("only files: refused") << QStringList{ "file:///tmp/a.nrrd" } << true << "";
  // An empty list makes the test put an item address into the data as plain text. It must be
  // refused, since items are accepted as URLs.
  QTest::newRow("no text payloads: refused") << QStringList{} << true << "";
  QTest::newRow("scene without subject hierarchy")
    << QStringList{ "ksdl://scene/subjecthierarchy/item?id=4" } << false << "";
}

void qKSDLThreeDViewControllerTester::dropShowsItemsInThisView()
{
  QFETCH(QStringList, urls);
  QFETCH(bool, withHierarchy);
  QFETCH(QString, shown);
  Fixture fixture;
  // The callback below fills this record. The IDs are kept as text, so the joined list can be
  // compared with the row's string in one step.
  struct Request
  {
    QStringList IDs;
    vtkObject* View = nullptr;
  } request;
  vtkNew<vtkCallbackCommand> recorder;
  recorder->SetClientData(&request);
  recorder->SetCallback([](vtkObject*, unsigned long, void* clientData, void* callData) {
    auto* self = static_cast<Request*>(clientData);
    // The event passes an array of two pointers, the list of item IDs and then the view node. The
    // casts depend on that order, so a change by the sender must be followed here.
    void** data = static_cast<void**>(callData);
    auto* ids = static_cast<vtkIdList*>(data[0]);
    for (vtkIdType i = 0; i < ids->GetNumberOfIds(); ++i)
    {
      // The IDs are copied out during the call, since the list belongs to the sender of the event.
      self->IDs << QString::number(ids->GetId(i));
    }
    self->View = static_cast<vtkObject*>(data[1]);
  });
  if (withHierarchy)
  {
    // This call gives the scene its subject hierarchy. The row without one skips it and expects
    // the drop to fail with a warning.
    vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::ResolveSubjectHierarchy(fixture.Scene);
    QVERIFY(shNode);
    shNode->AddObserver(vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemShowInViewRequestedEvent, recorder);
  }
  QMimeData mimeData;
  if (urls.isEmpty())
  {
    mimeData.setText("ksdl://scene/subjecthierarchy/item?id=4");
  }
  else
  {
    QList<QUrl> list;
    for (const QString& url : urls)
    {
      list << QUrl(url);
    }
    mimeData.setUrls(list);
  }
  const bool hasItems = urls.join(" ").contains("subjecthierarchy");
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
  // The event starts out as refused, so it can be accepted afterwards just by the view.
  enter.ignore();
  QApplication::sendEvent(fixture.view(), &enter);
  // Whether the drag is accepted depends on the payload alone. The row without subject hierarchy
  // is therefore accepted here and fails later, at the drop.
  QCOMPARE(enter.isAccepted(), hasItems);
  if (hasItems && !withHierarchy)
  {
    QTest::ignoreMessage(QtWarningMsg,
      "virtual void qKSDLThreeDView::dropEvent(QDropEvent *) failed: invalid subject hierarchy node");
  }
  // The drop is sent even where the drag was refused, so the drop handler has to sort out
  // unsuitable data by itself and request nothing.
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mimeData, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(fixture.view(), &drop);
  QCOMPARE(request.IDs.join(" "), shown);
  if (!shown.isEmpty())
  {
    // The request must name this view's node, so that the items are shown here and not in the
    // other view of the scene.
    QCOMPARE(request.View, static_cast<vtkObject*>(fixture.ViewNode));
  }
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::whiteBackgroundIsDrawn()
{
  // The white background fills the corners.
  DrawnSettingSetup drawn;
  Fixture& fixture = drawn.Setup;
  QCOMPARE(drawn.Before.pixelColor(drawn.middle()), QColor(255, 255, 255));
  fixture.find<QAction>("actionSetWhiteBackground")->trigger();
  const QImage image = fixture.frame();
  // Opposite corners are checked because the background runs between two colors; a change of just
  // one of them would show in one corner.
  QCOMPARE(image.pixelColor(2, 2), QColor(255, 255, 255));
  QCOMPARE(image.pixelColor(image.width() - 3, image.height() - 3), QColor(255, 255, 255));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::redBlueStereoIsDrawn()
{
  // Red/blue stereo leaves no green in the white box; switching it off restores it.
  DrawnSettingSetup drawn;
  Fixture& fixture = drawn.Setup;
  QCOMPARE(drawn.Before.pixelColor(drawn.middle()), QColor(255, 255, 255));
  fixture.find<QAction>("actionSwitchToRedBlueStereo")->trigger();
  // The window's stereo state follows the action at once, before the next frame is drawn.
  QVERIFY(fixture.view()->renderWindow()->GetStereoRender());
  const QImage image = fixture.frame();
  // left eye red, right eye blue: the white box has no green left
  const QColor pixel = image.pixelColor(drawn.middle());
  // The limits are wide, since a stereo mode may mix the channels: green has to be nearly gone,
  // while red and blue have to stay bright.
  QVERIFY2(pixel.green() < 40 && pixel.red() > 150 && pixel.blue() > 150, qPrintable(rgb(pixel)));
  fixture.find<QAction>("actionNoStereo")->trigger();
  QVERIFY(!fixture.view()->renderWindow()->GetStereoRender());
  QCOMPARE(fixture.frame().pixelColor(drawn.middle()), QColor(255, 255, 255));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::cubeOrientationMarkerIsDrawn()
{
  // The cube marker is drawn in the lower right corner.
  DrawnSettingSetup drawn;
  Fixture& fixture = drawn.Setup;
  QCOMPARE(drawn.Before.pixelColor(drawn.middle()), QColor(255, 255, 255));
  // The same corner is counted before the change, so parts of the box that reach into it do not
  // count as marker. The marker then has to add more than 200 pixels.
  const int without = countNotBackground(drawn.Before, drawn.lowerRight(), Qt::black);
  fixture.find<QAction>("actionOrientationMarkerTypeCube")->trigger();
  const QImage image = fixture.frame();
  QVERIFY2(countNotBackground(image, drawn.lowerRight(), Qt::black) > without + 200,
    qPrintable(QString("%1 -> %2").arg(without).arg(countNotBackground(image, drawn.lowerRight(), Qt::black))));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::thinRulerIsDrawn()
{
  // The thin ruler is drawn along the bottom.
  DrawnSettingSetup drawn;
  Fixture& fixture = drawn.Setup;
  QCOMPARE(drawn.Before.pixelColor(drawn.middle()), QColor(255, 255, 255));
  const int without = countNotBackground(drawn.Before, drawn.bottom(), Qt::black);
  // Choosing the ruler also switches the view to orthographic projection, which can change the
  // outline of the box. Counting in the bottom strip alone keeps this out of the result.
  fixture.find<QAction>("actionRulerTypeThin")->trigger();
  const QImage image = fixture.frame();
  QVERIFY2(countNotBackground(image, drawn.bottom(), Qt::black) > without + 30,
    qPrintable(QString("%1 -> %2").arg(without).arg(countNotBackground(image, drawn.bottom(), Qt::black))));
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::boxIsDrawn()
{
  // The 3D axis box is drawn around the scene.
  DrawnSettingSetup drawn;
  Fixture& fixture = drawn.Setup;
  QCOMPARE(drawn.Before.pixelColor(drawn.middle()), QColor(255, 255, 255));
  const int without = countNotBackground(drawn.Before, drawn.all(), Qt::black);
  // plainView() hid the box, so the toggle has to start unchecked, and a single trigger shows it.
  QVERIFY(!fixture.find<QAction>("actionSet3DAxisVisible")->isChecked());
  fixture.find<QAction>("actionSet3DAxisVisible")->trigger();
  QCOMPARE(fixture.ViewNode->GetBoxVisible(), 1);
  const QImage image = fixture.frame();
  // The lines of the box can fall anywhere in the frame, so the whole image is counted. The white
  // box is in both counts and cancels out.
  QVERIFY(countNotBackground(image, drawn.all(), Qt::black) > without + 100);
}

//-----------------------------------------------------------------------------
void qKSDLThreeDViewControllerTester::ambientShadowsDarkenCorners()
{
  Fixture fixture;
  fixture.plainView();
  // a lit box standing on a lit floor: the inner corner gets occluded
  const double floorSize[3] = { 120, 120, 4 };
  // The floor is 4 thick around Z = -2, so its top lies at Z = 0. The box is 30 high around Z = 15
  // and reaches from 0 to 30, so it stands exactly on the floor and the two meet in an inner
  // corner.
  const double floorCenter[3] = { 0, 0, -2 };
  const double boxSize[3] = { 30, 30, 30 };
  const double boxCenter[3] = { 0, 0, 15 };
  const double grey[3] = { 0.8, 0.8, 0.8 };
  for (vtkKSDLModelNode* model :
    { addBox(fixture.Scene, floorSize, floorCenter, grey), addBox(fixture.Scene, boxSize, boxCenter, grey) })
  {
    // addBox() makes unlit models for exact colors; this test needs shaded surfaces and turns the
    // lighting back on.
    vtkKSDLModelDisplayNode::SafeDownCast(model->GetDisplayNode())->SetLighting(1);
  }
  fixture.view()->resetCamera();
  // The camera first looks along Y and is then raised by 35 degrees, so both the top of the floor
  // and a side of the box are seen where they meet. The up vector is made perpendicular again
  // because raising the camera tilts the view against it.
  fixture.view()->rotateToViewAxis(2u);
  fixture.view()->cameraNode()->GetCamera()->Elevation(35.0);
  fixture.view()->cameraNode()->GetCamera()->OrthogonalizeViewUp();
  fixture.view()->resetCamera(false, true, true);
  // The first frame is taken after the last camera change. Both frames must show the same view, as
  // they are compared pixel by pixel.
  const QImage without = fixture.frame();
  fixture.find<QAction>("actionShadowsVisibility")->trigger();
  QVERIFY(fixture.view()->shadowsVisibility());
  // A scale of -0.5 gives a radius of 10 x 10^-0.5, about 3.2, which is small against the box of
  // 30, so the shadow gathers near the edges where surfaces meet.
  fixture.find<ctkSliderWidget>("ambienShadowsSizeScaleSlider")->setValue(-0.5);
  const QImage with = fixture.frame();
  QCOMPARE(with.size(), without.size());
  long darker = 0;
  long lighter = 0;
  for (int y = 0; y < with.height(); ++y)
  {
    for (int x = 0; x < with.width(); ++x)
    {
      const int difference = qGray(without.pixel(x, y)) - qGray(with.pixel(x, y));
      // Each comparison adds 0 or 1 to its counter. Differences of up to 8 grey levels are ignored
      // in both directions, so slight noise between the frames does not count.
      darker += difference > 8;
      lighter += difference < -8;
    }
  }
  // occlusion only darkens, and where surfaces meet it is seen
  QVERIFY2(darker > 200 && lighter < darker / 10, qPrintable(QString("darker %1 lighter %2").arg(darker).arg(lighter)));
}

// Runs both test classes one after the other with the same arguments. The caller has to have
// created the QApplication, since the widgets need one and none is made here.
int runThreeDWidgetTest(int argc, char** argv)
{
  qKSDLThreeDWidgetTester widgetTester;
  int result = QTest::qExec(&widgetTester, argc, argv);
  qKSDLThreeDViewControllerTester controllerTester;
  // The results are joined bit by bit, so the value is nonzero if either run failed. It is not a
  // number of failures: 1 and 1 give 1, and 1 and 2 give 3.
  result |= QTest::qExec(&controllerTester, argc, argv);
  return result;
}

#include "qKSDLThreeDWidgetTest.moc"
