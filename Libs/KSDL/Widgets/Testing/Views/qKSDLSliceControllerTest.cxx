// The slice controller's popup: the view option menus editing the slice
// nodes (alone or over linked views), the layer rows and compositing, the
// segmentation row, the bar row, and what the menus change in a drawn view.

#include <qKSDLNodeComboBox.h>
#include <qKSDLSegmentSelectorWidget.h>
#include <qKSDLSliceControllerWidget.h>
#include <qKSDLSliceView.h>
#include <qKSDLSliderWidget.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLWidget.h>

#include "qKSDLViewTestPopup.h"
#include "qKSDLSliceTestVolume.h"

#include <ctkCheckableComboBox.h>
#include <ctkDoubleSlider.h>
#include <ctkDoubleSpinBox.h>
#include <ctkDynamicSpacer.h>
#include <ctkSliderWidget.h>
#include <ctkVTKWidgetsUtils.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceDisplayNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLUnitNode.h>

#include <vtkCollection.h>
#include <vtkImageData.h>
#include <vtkMatrix3x3.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSegmentation.h>
#include <vtkSmartPointer.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QWidgetAction>

#include <cmath>
#include <functional>

// Drives a slice controller widget through a Qt Test program: tests trigger the popup's actions,
// buttons, sliders and selectors and read the effect from the scene's nodes, or edit the nodes and
// read the widgets. Many tests start from a fresh ControllerSetup, where one scene is shared by a
// controller on the Red view and a plain slice logic on the Yellow view, so linking shows up as a
// change, or none, in Yellow. Some test tables carry std::function steps, hence the metatype
// declarations ahead of the tester class. The last two tests show whole slice widgets, one of them
// comparing rendered pixels.
Q_DECLARE_METATYPE(vtkKSDLNode*)
Q_DECLARE_METATYPE(vtkKSDLScene*)

namespace
{
/// A controller on the "Red" view of a scene that also has a "Yellow" view.
struct ControllerSetup
{
  // Declared first, so it is released last: members are destroyed in reverse order, and the
  // controller and both node pointers go before the setup drops its hold on the scene.
  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkKSDLSliceLogic> YellowLogic;
  // Holds the controller's own logic and YellowLogic. The constructor fills it but does not hand
  // it to the controller; a test that needs the controller to know both logics calls
  // setSliceLogics() with it, or wraps it in an ApplicationLogicSetup.
  vtkNew<vtkCollection> Logics;
  vtkSmartPointer<vtkKSDLSliceNode> Red;
  vtkSmartPointer<vtkKSDLSliceNode> Yellow;
  qKSDLSliceControllerWidget Controller;
  ControllerSetup()
  {
    // Undo is on from the start so that tests can compare the number of undo levels before and
    // after an edit, as broadcastWhenLinked() and hideAndShowRestoreOpacity() do.
    this->Scene->SetUndoOn();
    // addLengthUnit() later looks this node up by its singleton ID and uses the result unchecked,
    // so the selection node has to be in the scene before any test asks for a unit.
    vtkNew<vtkKSDLSelectionNode> selection;
    this->Scene->AddNode(selection);
    // A throwaway logic used only to create the Red node. It lets go of the scene before the
    // controller takes the node, so that two logics do not work on the same view; the smart
    // pointer Red keeps its own hold on the node.
    vtkNew<vtkKSDLSliceLogic> maker;
    maker->SetKSDLScene(this->Scene);
    this->Red = maker->AddSliceNode("Red");
    maker->SetKSDLScene(nullptr);
    // Unlike maker, this logic stays attached for the whole test. It plays the second view: its
    // composite and display nodes are where the tests look for edits that linking passed on.
    this->YellowLogic->SetKSDLScene(this->Scene);
    this->Yellow = this->YellowLogic->AddSliceNode("Yellow");
    this->Controller.setKSDLScene(this->Scene);
    this->Controller.setKSDLSliceNode(this->Red);
    // The logic is asked of the controller only once the controller has both its scene and its
    // slice node.
    this->Logics->AddItem(this->Controller.sliceLogic());
    this->Logics->AddItem(this->YellowLogic);
  }
  // A destructor body runs before the members are destroyed, so the Yellow logic leaves the scene
  // while the scene, both slice nodes and the controller still exist.
  ~ControllerSetup() { this->YellowLogic->SetKSDLScene(nullptr); }
  vtkKSDLSliceCompositeNode* redComposite() { return this->Controller.ksdlSliceCompositeNode(); }
  vtkKSDLSliceCompositeNode* yellowComposite() { return this->YellowLogic->GetSliceCompositeNode(); }
  void link(bool on)
  {
    // The flag is written straight to both composite nodes instead of going through the link
    // button, so both views agree before an edit is made. The button's own path is covered by
    // linkButton().
    this->redComposite()->SetLinkedControl(on ? 1 : 0);
    this->yellowComposite()->SetLinkedControl(on ? 1 : 0);
  }
  template <typename T = QAction>
  T* find(const char* name)
  {
    // T defaults to QAction, so only other kinds of object need naming. Tests call this right
    // after construction, while popupMadeWhenFirstNeeded() uses plain findChild() because it has
    // to see that the popup's objects are still absent.
    T* object = popupChild<T*>(this->Controller, name);
    if (!object)
    {
      // A miss gives null, and many callers use the result directly, so this message is what names
      // the missing control in the test log.
      qWarning("no %s in the controller", name);
    }
    return object;
  }
  // Uses setChecked() rather than a click, so asking for the state the button already has changes
  // nothing and emits no toggle.
  void expand(bool on) { this->find<QToolButton>("MoreButton")->setChecked(on); }
  /// A "length" unit in centimetres (display coefficient \a coefficient).
  void addLengthUnit(double coefficient)
  {
    auto* selection = vtkKSDLSelectionNode::SafeDownCast(this->Scene->GetNodeByID("vtkKSDLSelectionNodeSingleton"));
    vtkNew<vtkKSDLUnitNode> unit;
    unit->SetQuantity("length");
    unit->SetSuffix("cm");
    unit->SetDisplayCoefficient(coefficient);
    // The unit joins the scene before its ID is passed on, because the selection node refers to
    // the unit by ID and not by pointer. The "cm" suffix is the text that thickSlab() and
    // offsetResolution() later expect in the spin boxes.
    this->Scene->AddNode(unit);
    selection->SetUnitNodeID("length", unit->GetID());
  }
};

/// The widget held by the first widget action of \a menu.
QWidget* menuWidget(QMenu* menu)
{
  // A null menu is replaced by an empty list, so the loop is skipped and the result is null. That
  // allows menuWidget(subMenu(menu, "Manual spacing")) to be written in one go and checked once at
  // the end.
  for (QAction* action : menu ? menu->actions() : QList<QAction*>())
  {
    // Separators and plain actions fail this cast and are passed over, so the widget need not be
    // the menu's first entry.
    if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
    {
      return widgetAction->defaultWidget();
    }
  }
  return nullptr;
}

/// The submenu of \a menu titled \a title.
QMenu* subMenu(QMenu* menu, const QString& title)
{
  // The title must match exactly and the first match wins. A null menu or an unknown title gives
  // null, which menuWidget() accepts.
  for (QAction* action : menu ? menu->actions() : QList<QAction*>())
  {
    if (action->menu() && action->menu()->title() == title)
    {
      return action->menu();
    }
  }
  return nullptr;
}

/// Triggers \a action; false when there is none.
bool trigger(QAction* action)
{
  // Reporting a missing action as false lets a table step return this result directly; the QVERIFY
  // around the step then fails instead of the program crashing on a null pointer.
  if (!action)
  {
    return false;
  }
  action->trigger();
  return true;
}

/// A step of a test on a controller setup; false when it could not be done.
using ControllerStep = std::function<bool(ControllerSetup&)>;
/// A value of a slice node.
using SliceNodeValue = std::function<QVariant(vtkKSDLSliceNode*)>;
/// A number of a slice node.
using SliceNodeNumber = std::function<double(vtkKSDLSliceNode*)>;
/// A controller slot taking a number.
using ControllerSetter = std::function<void(qKSDLSliceControllerWidget&, double)>;

bool sameIcon(const QIcon& icon, const char* file)
{
  // QIcon has no equality operator, so both icons are rendered at the same 16 by 16 size and their
  // pixels are compared. The size must be the same on both sides for the comparison to mean
  // anything.
  return icon.pixmap(16, 16).toImage() == QIcon(file).pixmap(16, 16).toImage();
}

/// A segmentation of \a count segments "s0", "s1", ... with a display node.
vtkKSDLSegmentationNode* addSegmentation(vtkKSDLScene* scene, int count, bool withDisplayNode = true)
{
  // The local vtkNew gives up its reference on return; the pointer handed back stays valid because
  // the scene holds the node after AddNode(). It is therefore good only as long as the scene keeps
  // the node.
  vtkNew<vtkKSDLSegmentationNode> node;
  scene->AddNode(node);
  for (int i = 0; i < count; ++i)
  {
    // A count of 2 gives the IDs "s0" and "s1" with the names "segment 0" and "segment 1". The
    // tests address segments by ID, not by name.
    node->GetSegmentation()->AddEmptySegment("s" + std::to_string(i), "segment " + std::to_string(i));
  }
  // Without a display node there is nowhere to store visibility and opacity;
  // segmentationDisplayControls() asks for such a node to see those controls disabled.
  if (withDisplayNode)
  {
    node->CreateDefaultDisplayNodes();
  }
  return node;
}

/// Installs an application logic that knows both views' logics on the
/// slice-view managers' factory for the lifetime of the object.
struct ApplicationLogicSetup
{
  vtkNew<vtkKSDLApplicationLogic> Logic;
  // Reads the scene and the logics from the setup, so it has to be created after the setup and
  // destroyed before it. Declaring it later in the same scope gives that order.
  explicit ApplicationLogicSetup(ControllerSetup& setup)
  {
    this->Logic->SetKSDLScene(setup.Scene);
    this->Logic->SetSliceLogics(setup.Logics);
    // The factory is one object for the whole process, so this setting reaches beyond the test
    // that makes it until the destructor clears it.
    vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->SetKSDLApplicationLogic(this->Logic);
  }
  ~ApplicationLogicSetup()
  {
    // Cleared while Logic is still alive, as members go after the destructor body. Otherwise the
    // factory would go on naming this logic in later tests, and thickSlab() begins by relying on
    // there being none.
    vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->SetKSDLApplicationLogic(nullptr);
  }
};
} // namespace

Q_DECLARE_METATYPE(ControllerStep)
Q_DECLARE_METATYPE(SliceNodeValue)
Q_DECLARE_METATYPE(SliceNodeNumber)
Q_DECLARE_METATYPE(ControllerSetter)

class qKSDLSliceControllerTester : public QObject
{
  Q_OBJECT
private slots:
  // Qt Test runs these slots in the order declared. A slot ending in _data is not a test of its
  // own: it fills the table for the slot with the same name, which then runs once per row.
  void popupMadeWhenFirstNeeded_data();
  void popupMadeWhenFirstNeeded();
  void actions_data();
  void actions();
  void menus_data();
  void menus();
  void bracketedEditsReachLinkedViews_data();
  void bracketedEditsReachLinkedViews();
  void labelOutlineActionFollows();
  void broadcastWhenLinked_data();
  void broadcastWhenLinked();
  void reformatWidget();
  void refreshFromSliceNode();
  void refreshWritesNothingBack();
  void sliceModel_data();
  void sliceModel();
  void spacingAndFieldOfView();
  void thickSlab();
  void lightboxDeprecated_data();
  void lightboxDeprecated();
  void layerRows();
  void hideAndShowRestoreOpacity();
  void compositingAndInterpolation();
  void compositeRefreshDeferredInBatch();
  void segmentationRowVisibility();
  void segmentationDisplayControls();
  void segmentationOutlineFillCycle();
  void segmentSelection();
  void segmentationDisplayNodeFile();
  void barRow();
  void offsetResolution_data();
  void offsetResolution();
  void collapsedAndExpanded();
  void orientationSelector();
  void linkButton();
  void bindingAndMessages();
  void menuSettingsDrawn();
  void removedCompositeNodeIsReplaced();
};

void qKSDLSliceControllerTester::popupMadeWhenFirstNeeded_data()
{
  // The shared helper adds its own rows first. The rows of this test are numbered from
  // PopupUserWays upwards, so the test can tell them apart by subtracting that constant, giving 0
  // and 1.
  addPopupUserWays();
  QTest::newRow("a layer opacity set through the controller") << PopupUserWays + 0;
  QTest::newRow("orientation asked of the controller") << PopupUserWays + 1;
}

void qKSDLSliceControllerTester::popupMadeWhenFirstNeeded()
{
  // The popup's rows and menus are made when first needed, on every way to
  // them, and then show what the nodes came to hold before.
  QFETCH(int, way);
  // Each row gets a new setup, because a popup made by one way would hide whether the next way
  // makes it too. The nodes are edited before the popup exists, so the values found later can only
  // come from the popup reading them as it is made.
  ControllerSetup setup;
  vtkKSDLScalarVolumeNode* volume = addVolume(setup.Scene);
  setup.redComposite()->SetForegroundVolumeID(volume->GetID());
  setup.redComposite()->SetLabelOpacity(0.25);
  setup.Red->SetOrientation("Coronal");
  setup.Red->SetSliceVisible(1);
  qKSDLSliceControllerWidget& controller = setup.Controller;
  // These three lookups must use findChild() on the controller and come before reachPopup(); they
  // stand for a selector, a combo box and an action that must not exist yet.
  QVERIFY(!controller.findChild<qKSDLNodeComboBox*>("ForegroundComboBox"));
  QVERIFY(!controller.findChild<QComboBox*>("SliceOrientationSelector"));
  QVERIFY(!controller.findChild<QAction*>("actionShow_in_3D"));
  // the bar is all there
  QVERIFY(controller.sliceOffsetSlider()->isEnabled());
  // The fit action belongs to the bar, so it has to exist before the popup does. Further down it
  // is counted again to make sure that making the popup did not add a second one.
  QVERIFY(controller.fitToWindowToolButton()->defaultAction());
  QCOMPARE(controller.fitToWindowToolButton()->defaultAction()->objectName(), QString("actionFit_to_window"));

  // A way of this test's own, when not one of the user's.
  if (!reachPopup(controller, way))
  {
    // reachPopup() returned false, so the way is one of this test's own two: the first row gives 0
    // and the second 1.
    switch (way - PopupUserWays)
    {
      case 0:
        // The setter has to do two things here: make the popup and still deliver the value to the
        // composite node.
        controller.setForegroundOpacity(0.5);
        QCOMPARE(setup.redComposite()->GetForegroundOpacity(), 0.5);
        break;
      // Merely reading the orientation is enough to make the popup, and the answer must already be
      // the node's "Coronal".
      case 1: QCOMPARE(controller.sliceOrientation(), QString("Coronal")); break;
    }
  }
  // Plain findChild() again, with no help in making the popup: the way taken above must have made
  // it already.
  auto* foreground = controller.findChild<qKSDLNodeComboBox*>("ForegroundComboBox");
  QVERIFY(foreground);
  QCOMPARE(foreground->currentNode(), static_cast<vtkKSDLNode*>(volume));
  QCOMPARE(controller.findChild<ctkSliderWidget*>("LabelMapOpacitySlider")->value(), 0.25);
  QCOMPARE(controller.findChild<QComboBox*>("SliceOrientationSelector")->currentText(), QString("Coronal"));
  QVERIFY(controller.findChild<QAction*>("actionShow_in_3D")->isChecked());
  // made once: a second way changes nothing
  openPopup(controller);
  // findChild() would return one match even if there were several, so the count is taken with
  // findChildren(). Rows made twice would show up here as 2.
  QCOMPARE(controller.findChildren<qKSDLNodeComboBox*>("ForegroundComboBox").size(), 1);
  QCOMPARE(controller.findChildren<QAction*>("actionFit_to_window").size(), 1);
  // and the rows follow the nodes from then on
  setup.Red->SetOrientation("Sagittal");
  QCOMPARE(controller.findChild<QComboBox*>("SliceOrientationSelector")->currentText(), QString("Sagittal"));
  setup.redComposite()->SetForegroundVolumeID(nullptr);
  // The combo box pointer from before is still used, so this also shows that the popup has kept
  // the same widget while the node changed.
  QVERIFY(!foreground->currentNode());
  // an edit in the popup reaches the node
  controller.findChild<QAction*>("actionShow_in_3D")->trigger();
  // The slice was made visible at the top of the test, so one trigger of this checkable action
  // takes the value from 1 to 0.
  QCOMPARE(setup.Red->GetSliceVisible(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::actions_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("toolTip");
  // False marks one-shot commands, such as fitting the view or stepping through the outline and
  // fill states; true marks actions that keep a state and mirror a node value.
  QTest::addColumn<bool>("checkable");
  QTest::newRow("fit")
    << "actionFit_to_window"
    << "Fit to window"
    << "Reset field of view. Adjusts the slice view's field of view to match the extent of lowest volume layer (background, then foreground, then label)."
    << false;
  QTest::newRow("3D") << "actionShow_in_3D"
                      << "Show in 3D"
                      << "Toggle slice visibility in 3D view" << true;
  QTest::newRow("edge") << "actionSliceEdgeVisibility3D"
                        << "Show slice edge"
                        << "Show slice edge in the 3D view" << true;
  // Texts are compared character by character, so the blank at the end of this tool tip is part of
  // what is expected.
  QTest::newRow("lock") << "actionLockNormalToCamera"
                        << "Lock Normal To Camera"
                        << "Lock reformat widget's normal to the camera one. " << true;
  QTest::newRow("rotate") << "actionRotate_to_volume_plane"
                          << "Rotate to volume plane"
                          << "Rotate to volume plane" << false;
  // The tool tip repeats the text here because QAction returns its text as the tool tip when none
  // has been set. Giving the action a tool tip of its own means changing this row.
  QTest::newRow("automatic") << "actionSliceSpacingModeAutomatic"
                             << "Automatic"
                             << "Automatic" << true;
  QTest::newRow("model volumes") << "actionSliceModelModeVolumes"
                                 << "FOV, Spacing match Volumes"
                                 << "FOV, Spacing match Volumes" << true;
  QTest::newRow("model volumes 2D") << "actionSliceModelModeVolumes_2D"
                                    << "FOV matches Volumes, Spacing matches 2D View"
                                    << "FOV matches Volumes, Spacing matches 2D View" << true;
  QTest::newRow("marker none") << "actionOrientationMarkerTypeNone"
                               << "No orientation marker"
                               << "Hide orientation marker" << true;
  QTest::newRow("marker medium") << "actionOrientationMarkerSizeMedium"
                                 << "Medium"
                                 << "Set orientation marker size to small to medium" << true;
  QTest::newRow("ruler thick") << "actionRulerTypeThick"
                               << "Thick"
                               << "Show thick ruler" << true;
  QTest::newRow("ruler yellow") << "actionRulerColorYellow"
                                << "Yellow ruler"
                                << "Yellow ruler" << true;
  QTest::newRow("slab") << "actionEnable_slab_reconstruction_widget"
                        << "Enable Thick Slab Reconstruction"
                        << "Enable Thick Slab Reconstruction" << true;
  QTest::newRow("slab max") << "actionSlabReconstructionMax"
                            << "Max"
                            << "Set slab reconstruction type to Max" << true;
  QTest::newRow("hot linked")
    << "actionHotLinked"
    << "Hot linked"
    << "Set linking behavior to hot linked controls. When on, Slice interactions affect other slices immediately. When off, Slice interactions affect other slices after the interaction completes."
    << true;
  QTest::newRow("clip") << "actionClipToBackground"
                        << "Clip to background"
                        << "Control if the layers blending would clip the rendering to the background volume" << true;
  QTest::newRow("segmentation visibility") << "actionSegmentationVisibility"
                                           << "Show Segmentation"
                                           << "Toggle segmentation visibility" << true;
  QTest::newRow("outline fill") << "actionSegmentationOutlineFill"
                                << "Toggle segmentation outline/fill"
                                << "Toggle between segmentation outline only, outline and fill, and fill only states"
                                << false;
  QTest::newRow("unplaced") << "actionAdjustDisplayLabel_map_volume"
                            << "Label map volume"
                            << "Label map volume" << true;
}

void qKSDLSliceControllerTester::actions()
{
  QFETCH(QString, name);
  QFETCH(QString, text);
  QFETCH(QString, toolTip);
  QFETCH(bool, checkable);
  // No scene and no slice node are set: names, texts and tool tips must be there from the popup's
  // making alone. Actions whose text changes with the node, like the reformat one, are tested
  // elsewhere.
  qKSDLSliceControllerWidget controller;
  auto* action = popupChild<QAction*>(controller, name);
  QVERIFY(action);
  QCOMPARE(action->text(), text);
  QCOMPARE(action->toolTip(), toolTip);
  QCOMPARE(action->isCheckable(), checkable);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::menus_data()
{
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("objectName");
  QTest::addColumn<QStringList>("entries"); // action texts, "-" separators, ">title" submenus, "[]" widget actions
  // Order counts as well as content, since the whole list is compared. Adding, moving or removing
  // a menu entry means editing the matching row here.
  QTest::newRow("slice model") << "SliceVisibilityButton"
                               << "Slice model mode"
                               << ""
                               << QStringList{ "FOV, Spacing match Volumes", "FOV, Spacing match 2D",
                                    "FOV matches 2D, Spacing matches Volumes",
                                    "FOV matches Volumes, Spacing matches 2D View", ">Manual FOV", ">Manual Dimensions",
                                    ">Manual Origin", "-", "Show slice edge" };
  QTest::newRow("reformat") << "ShowReformatWidgetToolButton"
                            << "Reformat"
                            << "reformatMenu" << QStringList{ "Lock Normal To Camera" };
  QTest::newRow("spacing") << "SliceSpacingButton"
                           << "Slice spacing mode"
                           << "TarnelSpacingMenu" << QStringList{ "Automatic", ">Manual spacing", ">Field of view" };
  QTest::newRow("marker") << "OrientationMarkerButton"
                          << "Orientation marker"
                          << "orientationMarkerMenu"
                          << QStringList{ "No orientation marker", "Cube", "Human", "Axes", "-", "Small", "Medium",
                               "Large" };
  QTest::newRow("ruler") << "RulerButton"
                         << "Ruler"
                         << "rulerMenu"
                         << QStringList{ "No ruler", "Thin", "Thick", "-", "White ruler", "Black ruler",
                              "Yellow ruler" };
  QTest::newRow("slab") << "EnableSlabReconstructionButton"
                        << "Thick slab reconstruction"
                        << "slabReconstructionMenu"
                        << QStringList{ "Enable Thick Slab Reconstruction", "Interactive", "-", ">Slab thickness", "-",
                             "Max", "Min", "Mean", "Sum" };
  QTest::newRow("compositing") << "SliceCompositeButton"
                               << "Compositing"
                               << "CompositingMenu"
                               << QStringList{ "Alpha blend", "Reverse alpha blend", "Add", "Subtract", "-",
                                    "Clip to background" };
  QTest::newRow("linked") << "SliceLinkButton"
                          << "Linked"
                          << "linkedMenu" << QStringList{ "Hot linked" };
  // This menu and the segmentation one hold a single embedded widget instead of actions, which the
  // test writes as "[]".
  QTest::newRow("label map") << "LabelMapVisibilityButton"
                             << "LabelMap"
                             << "" << QStringList{ "[]" };
  QTest::newRow("segmentation") << "SegmentationVisibilityButton"
                                << "Segmentation"
                                << "" << QStringList{ "[]" };
}

void qKSDLSliceControllerTester::menus()
{
  QFETCH(QString, button);
  QFETCH(QString, title);
  QFETCH(QString, objectName);
  QFETCH(QStringList, entries);
  qKSDLSliceControllerWidget controller;
  auto* toolButton = popupChild<QToolButton*>(controller, button);
  QVERIFY(toolButton);
  QMenu* menu = toolButton->menu();
  QVERIFY(menu);
  QCOMPARE(menu->title(), title);
  QCOMPARE(menu->objectName(), objectName);
  QStringList seen;
  for (QAction* action : menu->actions())
  {
    // The order of the checks matters: separators first, then submenus, then widget actions, and
    // only what is left is shown by its text. The slab menu, for instance, reads "-", ">Slab
    // thickness", "-" around its submenu.
    seen << (action->isSeparator()                  ? QString("-")
             : action->menu()                       ? ">" + action->menu()->title()
             : qobject_cast<QWidgetAction*>(action) ? QString("[]")
                                                    : action->text());
  }
  QCOMPARE(seen, entries);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::bracketedEditsReachLinkedViews_data()
{
  // Each row: what both views start with, the edit made through the
  // controller of the red view (false when its control is missing), the
  // slice node value it changes, that value after the edit and the yellow
  // view's value when the views are not linked.
  QTest::addColumn<ControllerStep>("prepare");
  QTest::addColumn<ControllerStep>("edit");
  QTest::addColumn<SliceNodeValue>("value");
  QTest::addColumn<QVariant>("edited");
  QTest::addColumn<QVariant>("unlinked");

  // For rows whose nodes already start in a useful state. It returns true because the test treats
  // a false from the prepare step as a failure.
  const ControllerStep nothing = [](ControllerSetup&) { return true; };
  QTest::newRow("show in 3D") << nothing << ControllerStep([](ControllerSetup& setup) {
    return trigger(setup.find("actionShow_in_3D"));
  }) << SliceNodeValue([](vtkKSDLSliceNode* node) { return QVariant(node->GetSliceVisible()); })
                              << QVariant(1) << QVariant(0);
  QTest::newRow("slice edge") << ControllerStep([](ControllerSetup& setup) {
    // Both views start with the edge on, so one trigger switches it off. Starting Yellow with it
    // off would make the linked and unlinked results look the same.
    setup.Red->SetSliceEdgeVisibility3D(true);
    setup.Yellow->SetSliceEdgeVisibility3D(true);
    return true;
  }) << ControllerStep([](ControllerSetup& setup) {
    return trigger(setup.find("actionSliceEdgeVisibility3D"));
  }) << SliceNodeValue([](vtkKSDLSliceNode* node) { return QVariant(node->GetSliceEdgeVisibility3D()); })
                              << QVariant(false) << QVariant(true);
  QTest::newRow("spacing") << nothing << ControllerStep([](ControllerSetup& setup) {
    // The spin box sits inside a widget action of a submenu, so it is reached by the button's
    // menu, the submenu's title and then the embedded widget. A missing submenu or a widget of
    // another type ends up as null here.
    auto* spinBox = qobject_cast<ctkDoubleSpinBox*>(
      menuWidget(subMenu(setup.find<QToolButton>("SliceSpacingButton")->menu(), "Manual spacing")));
    if (!spinBox)
    {
      return false;
    }
    spinBox->setValue(2.5);
    // The step succeeds only if entering a spacing has also moved Red to the prescribed mode. The
    // value compared afterwards is the third component, the spacing between slices.
    return setup.Red->GetSliceSpacingMode() == vtkKSDLSliceNode::PrescribedSliceSpacingMode;
  }) << SliceNodeValue([](vtkKSDLSliceNode* node) { return QVariant(node->GetPrescribedSliceSpacing()[2]); })
                           << QVariant(2.5) << QVariant(1.0);
  QTest::newRow("spacing mode") << ControllerStep([](ControllerSetup& setup) {
    // Both views start in the prescribed mode, so that choosing "Automatic" is a real change in
    // Red and Yellow's answer differs between the linked and the unlinked pass.
    setup.Red->SetSliceSpacingModeToPrescribed();
    setup.Yellow->SetSliceSpacingModeToPrescribed();
    return true;
  }) << ControllerStep([](ControllerSetup& setup) {
    return trigger(setup.find("actionSliceSpacingModeAutomatic"));
  }) << SliceNodeValue([](vtkKSDLSliceNode* node) { return QVariant(node->GetSliceSpacingMode()); })
                                << QVariant(int(vtkKSDLSliceNode::AutomaticSliceSpacingMode))
                                << QVariant(int(vtkKSDLSliceNode::PrescribedSliceSpacingMode));
  QTest::newRow("slab thickness") << ControllerStep([](ControllerSetup& setup) {
    // The thickness box is enabled only while slab reconstruction is on, and the edit step fails
    // on a disabled box. Yellow's slab stays off; with linking on, the thickness must reach it all
    // the same.
    setup.Red->SetSlabReconstructionEnabled(true);
    return true;
  }) << ControllerStep([](ControllerSetup& setup) {
    auto* spinBox = qobject_cast<ctkDoubleSpinBox*>(
      menuWidget(subMenu(setup.find<QToolButton>("EnableSlabReconstructionButton")->menu(), "Slab thickness")));
    if (!spinBox || !spinBox->isEnabled())
    {
      return false;
    }
    spinBox->setValue(7.0);
    return true;
  }) << SliceNodeValue([](vtkKSDLSliceNode* node) { return QVariant(node->GetSlabReconstructionThickness()); })
                                  << QVariant(7.0) << QVariant(1.0);
  QTest::newRow("label outline") << nothing << ControllerStep([](ControllerSetup& setup) {
    // Goes through the controller's slot rather than the menu action, so code that calls the slot
    // must get the same linking as a user does.
    setup.Controller.showLabelOutline(true);
    return true;
  }) << SliceNodeValue([](vtkKSDLSliceNode* node) { return QVariant(node->GetUseLabelOutline()); })
                                 << QVariant(1) << QVariant(0);
  QTest::newRow("orientation") << nothing << ControllerStep([](ControllerSetup& setup) {
    auto* selector = setup.find<QComboBox>("SliceOrientationSelector");
    if (!selector)
    {
      return false;
    }
    // On a combo box that is not editable, setCurrentText() picks the entry with that text, so the
    // orientation must already be listed for this to change anything.
    selector->setCurrentText("Coronal");
    return true;
  }) << SliceNodeValue([](vtkKSDLSliceNode* node) { return QVariant(QString(node->GetOrientation())); })
                               << QVariant(QString("Coronal")) << QVariant(QString("Axial"));
}

void qKSDLSliceControllerTester::bracketedEditsReachLinkedViews()
{
  QFETCH(ControllerStep, prepare);
  QFETCH(ControllerStep, edit);
  QFETCH(SliceNodeValue, value);
  QFETCH(QVariant, edited);
  QFETCH(QVariant, unlinked);
  // Both passes use a setup of their own; otherwise the edit of the unlinked pass would already be
  // in Red when the linked pass starts.
  for (bool linked : { false, true })
  {
    ControllerSetup setup;
    setup.link(linked);
    // Yellow's orientation is fixed so that the orientation row can expect "Axial" in the unlinked
    // pass, whatever orientation a new node of that name starts with.
    setup.Yellow->SetOrientation("Axial");
    QVERIFY(prepare(setup));
    QVERIFY(edit(setup));
    QCOMPARE(value(setup.Red), edited);
    // Example for the spacing row: Red ends at 2.5 in both passes, while Yellow ends at 2.5 when
    // linked and keeps 1.0 when not.
    QCOMPARE(value(setup.Yellow), linked ? edited : unlinked);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::labelOutlineActionFollows()
{
  ControllerSetup setup;
  // Fetched before the edit, so the action exists already and has to follow the change rather than
  // be made with the right state.
  QAction* outline = setup.find("actionLabelMapOutline");
  QVERIFY(outline);
  setup.Controller.showLabelOutline(true);
  QVERIFY(outline->isChecked());
  // The text names what the next click will do, so it says "Hide" once the outlines are shown.
  QCOMPARE(outline->text(), QString("Hide label volume outlines"));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::broadcastWhenLinked_data()
{
  QTest::addColumn<QString>("action");
  QTest::addColumn<bool>("broadcast");
  QTest::newRow("marker type") << "actionOrientationMarkerTypeCube" << true;
  QTest::newRow("marker size") << "actionOrientationMarkerSizeLarge" << true;
  QTest::newRow("ruler type") << "actionRulerTypeThin" << true;
  QTest::newRow("ruler color") << "actionRulerColorYellow" << true;
  QTest::newRow("slab type") << "actionSlabReconstructionMean" << true;
  QTest::newRow("reformat widget") << "actionShow_reformat_widget" << true;
  QTest::newRow("compositing") << "actionCompositingAdd" << true;
  QTest::newRow("clip to background") << "actionClipToBackground" << true;
  // The exception in the table: locking to the camera concerns one view and stays with it even
  // when the views are linked.
  QTest::newRow("lock to camera") << "actionLockNormalToCamera" << false;
}

void qKSDLSliceControllerTester::broadcastWhenLinked()
{
  QFETCH(QString, action);
  QFETCH(bool, broadcast);
  // Picks the property to read from a part of the action's name, so one test body serves the whole
  // table. The node or composite passed in decides which view is read.
  auto value = [&](ControllerSetup& setup, vtkKSDLSliceNode* node, vtkKSDLSliceCompositeNode* composite) -> int {
    if (action.contains("MarkerType"))
      return node->GetOrientationMarkerType();
    if (action.contains("MarkerSize"))
      return node->GetOrientationMarkerSize();
    if (action.contains("RulerType"))
      return node->GetRulerType();
    if (action.contains("RulerColor"))
      return node->GetRulerColor();
    if (action.contains("Slab"))
      return node->GetSlabReconstructionType();
    if (action.contains("reformat"))
      return node->GetWidgetVisible();
    if (action.contains("Compositing"))
      return composite->GetCompositing();
    // Turned into 0 or 1 so that it can be compared like the other values, which are all returned
    // as int.
    if (action.contains("Clip"))
      return composite->GetClipToBackgroundVolume() ? 1 : 0;
    Q_UNUSED(setup);
    // Reached by names that match none of the parts above, which in this table is only the lock
    // action. A new row with an unknown name would silently read this value, so it needs a branch
    // of its own.
    return node->GetWidgetNormalLockedToCamera();
  };
  for (bool linked : { false, true })
  {
    ControllerSetup setup;
    setup.link(linked);
    // Read from Yellow, while the value after the edit is read from Red. This works because both
    // views start with the same settings.
    const int before = value(setup, setup.Yellow, setup.yellowComposite());
    // Counted before find() is called, and that call may be what makes the popup. The final count
    // therefore also shows that making the popup saves no undo state.
    const int undoLevels = setup.Scene->GetNumberOfUndoLevels();
    setup.find(action.toUtf8().constData())->trigger();
    const int after = value(setup, setup.Red, setup.redComposite());
    // Each row must choose a value other than the one the nodes start with; if it did not, this
    // check would fail and the comparison of Yellow below would prove nothing.
    QVERIFY2(after != before, qPrintable(action));
    QCOMPARE(value(setup, setup.Yellow, setup.yellowComposite()), (linked && broadcast) ? after : before);
    // one undo state per user edit
    QCOMPARE(setup.Scene->GetNumberOfUndoLevels(), undoLevels + 1);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::reformatWidget()
{
  ControllerSetup setup;
  setup.link(true);
  // on: this view's slice becomes visible in 3D, through its bracket (the
  // linked view follows)
  setup.find("actionShow_reformat_widget")->trigger();
  // Four values from one trigger: the widget and the slice become visible in Red, and both changes
  // must arrive in Yellow because the link was set beforehand.
  QCOMPARE(setup.Red->GetWidgetVisible(), 1);
  QCOMPARE(setup.Yellow->GetWidgetVisible(), 1);
  QCOMPARE(setup.Red->GetSliceVisible(), 1);
  QCOMPARE(setup.Yellow->GetSliceVisible(), 1);
  QCOMPARE(setup.find("actionShow_reformat_widget")->text(), QString("Hide reformat widget"));
  // off: the 3D visibility stays
  setup.find("actionShow_reformat_widget")->trigger();
  QCOMPARE(setup.Red->GetWidgetVisible(), 0);
  // Showing the widget turned the slice on in 3D, but hiding it does not undo that, so the two
  // settings are not a plain pair.
  QCOMPARE(setup.Red->GetSliceVisible(), 1);
  QCOMPARE(setup.find("actionShow_reformat_widget")->text(), QString("Show reformat widget"));
  // locking to the camera stays with this view even when linked
  setup.Controller.lockReformatWidgetToCamera(true);
  QCOMPARE(setup.Red->GetWidgetNormalLockedToCamera(), 1);
  QCOMPARE(setup.Yellow->GetWidgetNormalLockedToCamera(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::refreshFromSliceNode()
{
  ControllerSetup setup;
  vtkKSDLSliceNode* node = setup.Red;
  // Collects the changes below so that observers hear of them together. The controller then has to
  // bring all of its controls up to date from one notification. The old modify state is kept and
  // handed back to EndModify() so that such blocks can be nested.
  const int wasModifying = node->StartModify();
  node->SetSliceVisible(1);
  node->SetWidgetVisible(1);
  node->SetWidgetNormalLockedToCamera(1);
  node->SetSliceEdgeVisibility3D(false);
  node->SetOrientationMarkerType(vtkKSDLAbstractViewNode::OrientationMarkerTypeHuman);
  node->SetOrientationMarkerSize(vtkKSDLAbstractViewNode::OrientationMarkerSizeSmall);
  node->SetRulerType(vtkKSDLAbstractViewNode::RulerTypeThick);
  node->SetRulerColor(vtkKSDLAbstractViewNode::RulerColorBlack);
  node->SetSlabReconstructionType(vtkKSDLSliceNode::SlabMin);
  node->SetSliceSpacingModeToPrescribed();
  node->SetPrescribedSliceSpacing(1.0, 1.0, 3.5);
  // Width and height differ on purpose: the field of view box shows the smaller one, so 80 is
  // expected below and 120 would mean the wrong one was taken.
  node->SetFieldOfView(120.0, 80.0, 1.0);
  node->SetSliceResolutionMode(vtkKSDLSliceNode::SliceFOVMatch2DViewSpacingMatchVolumes);
  node->SetUVWExtents(100.0, 90.0, 1.0);
  node->SetUVWDimensions(64, 32, 1);
  node->SetUVWOrigin(5.0, -6.0, 0.0);
  node->EndModify(wasModifying);

  QVERIFY(setup.find("actionShow_in_3D")->isChecked());
  QVERIFY(setup.find<QToolButton>("SliceVisibilityButton")->isChecked());
  QVERIFY(setup.find("actionShow_reformat_widget")->isChecked());
  QCOMPARE(setup.find("actionShow_reformat_widget")->text(), QString("Hide reformat widget"));
  QVERIFY(setup.find("actionLockNormalToCamera")->isChecked());
  QVERIFY(!setup.find("actionSliceEdgeVisibility3D")->isChecked());
  QCOMPARE(setup.find("actionLabelMapOutline")->text(), QString("Show label volume outlines"));
  QVERIFY(setup.find("actionOrientationMarkerTypeHuman")->isChecked());
  QVERIFY(setup.find("actionOrientationMarkerSizeSmall")->isChecked());
  QVERIFY(setup.find("actionRulerTypeThick")->isChecked());
  QVERIFY(setup.find("actionRulerColorBlack")->isChecked());
  // The type shows as checked although slab reconstruction is still off. Being checked and being
  // enabled are separate here; the end of this test covers the second.
  QVERIFY(setup.find("actionSlabReconstructionMin")->isChecked());
  QVERIFY(!setup.find("actionSliceSpacingModeAutomatic")->isChecked());
  QVERIFY(sameIcon(setup.find<QToolButton>("SliceSpacingButton")->icon(), ":/Icons/TarnelManualSliceSpacing.png"));
  QMenu* spacingMenu = setup.find<QToolButton>("SliceSpacingButton")->menu();
  QCOMPARE(qobject_cast<ctkDoubleSpinBox*>(menuWidget(subMenu(spacingMenu, "Manual spacing")))->value(), 3.5);
  QCOMPARE(qobject_cast<ctkDoubleSpinBox*>(menuWidget(subMenu(spacingMenu, "Field of view")))->value(), 80.0);
  QVERIFY(setup.find("actionSliceModelMode2D_Volumes")->isChecked());
  QVERIFY(!setup.find("actionSliceModelMode2D")->isChecked());
  QMenu* modelMenu = setup.find<QToolButton>("SliceVisibilityButton")->menu();
  // The boxes carry no names to search for, so they are told apart by order: findChildren() lists
  // children in the order they were added, here X before Y.
  const QList<QDoubleSpinBox*> fov = menuWidget(subMenu(modelMenu, "Manual FOV"))->findChildren<QDoubleSpinBox*>();
  const QList<QSpinBox*> dimensions = menuWidget(subMenu(modelMenu, "Manual Dimensions"))->findChildren<QSpinBox*>();
  const QList<QDoubleSpinBox*> origin =
    menuWidget(subMenu(modelMenu, "Manual Origin"))->findChildren<QDoubleSpinBox*>();
  // Two boxes only: the third component of the extents is not offered for editing. This check also
  // guards the indexes used next.
  QCOMPARE(fov.size(), 2);
  // The node values differ from one another (100, 90, 64, 32, 5 and -6), so a box wired to the
  // wrong axis or the wrong property is noticed.
  QCOMPARE(fov[0]->value(), 100.0);
  QCOMPARE(fov[1]->value(), 90.0);
  QCOMPARE(dimensions[0]->value(), 64);
  QCOMPARE(dimensions[1]->value(), 32);
  QCOMPARE(origin[0]->value(), 5.0);
  QCOMPARE(origin[1]->value(), -6.0);
  QCOMPARE(fov[0]->minimum(), 0.01);
  QCOMPARE(dimensions[1]->maximum(), 2000);
  QCOMPARE(origin[0]->minimum(), -1000.0);

  // custom mode: none of the four, automatic spacing icon back
  node->SetSliceResolutionMode(vtkKSDLSliceNode::SliceResolutionCustom);
  // This node edit has to bring the automatic icon back; the manual one was checked further up, so
  // the change can be seen.
  node->SetSliceSpacingModeToAutomatic();
  for (const char* name : { "actionSliceModelModeVolumes", "actionSliceModelMode2D", "actionSliceModelMode2D_Volumes",
         "actionSliceModelModeVolumes_2D" })
  {
    QVERIFY2(!setup.find(name)->isChecked(), name);
  }
  QVERIFY(sameIcon(setup.find<QToolButton>("SliceSpacingButton")->icon(), ":/Icons/TarnelAutomaticSliceSpacing.png"));
  // slab off: its interactive action, thickness and types are disabled
  QVERIFY(!setup.find("actionSlabReconstructionInteractive")->isEnabled());
  QVERIFY(!setup.find("actionSlabReconstructionMax")->isEnabled());
  // Only the node is edited, not the menu. The dependent actions must become enabled by following
  // the node.
  node->SetSlabReconstructionEnabled(true);
  QVERIFY(setup.find("actionEnable_slab_reconstruction_widget")->isChecked());
  QVERIFY(setup.find("actionSlabReconstructionInteractive")->isEnabled());
  QVERIFY(setup.find("actionSlabReconstructionMax")->isEnabled());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::refreshWritesNothingBack()
{
  // Linking is on because it makes an echo visible: if the controller answered these node edits
  // with edits of its own, they would be passed on to Yellow, whose values must stay at their
  // start.
  ControllerSetup setup;
  setup.link(true);
  // an edit of the Red node from outside the controller stays on Red
  setup.Red->SetSliceVisible(1);
  setup.Red->SetSliceSpacingModeToPrescribed();
  setup.Red->SetSlabReconstructionThickness(4.0);
  setup.Red->SetUseLabelOutline(1);
  setup.Red->SetUVWExtents(300.0, 256.0, 1.0);
  QCOMPARE(setup.Yellow->GetSliceVisible(), 0);
  QCOMPARE(setup.Yellow->GetSliceSpacingMode(), int(vtkKSDLSliceNode::AutomaticSliceSpacingMode));
  QCOMPARE(setup.Yellow->GetSlabReconstructionThickness(), 1.0);
  QCOMPARE(setup.Yellow->GetUseLabelOutline(), 0);
  // The controller's slice model setters move the node to the custom mode, as sliceModel() shows.
  // Finding the mode unchanged proves that the new extents did not come back through them.
  QCOMPARE(setup.Red->GetSliceResolutionMode(), int(vtkKSDLSliceNode::SliceResolutionMatch2DView));
  // hot linking is not switched on by showing it
  setup.yellowComposite()->SetHotLinkedControl(0);
  // Yellow is set to 0 first so that its value is known; Red's edit must then check the action
  // without the action passing the 1 on.
  setup.redComposite()->SetHotLinkedControl(1);
  QVERIFY(setup.find("actionHotLinked")->isChecked());
  QCOMPARE(setup.yellowComposite()->GetHotLinkedControl(), 0);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::sliceModel_data()
{
  // The controller slot, the value given, whether it changes the slice
  // model, and the slice node value it sets.
  QTest::addColumn<ControllerSetter>("set");
  // The test starts from extents and dimensions of 256 and an origin of 0, and the values are
  // chosen against these. 300 is a real change, while 256.005 is only 0.005 away and must be
  // ignored because the tolerance is 0.01.
  QTest::addColumn<double>("value");
  QTest::addColumn<bool>("changes");
  QTest::addColumn<SliceNodeNumber>("get");
  QTest::newRow("FOV X") << ControllerSetter(&qKSDLSliceControllerWidget::setSliceModelFOVX) << 300.0 << true
                         << SliceNodeNumber([](vtkKSDLSliceNode* node) { return node->GetUVWExtents()[0]; });
  QTest::newRow("FOV Y within 0.01") << ControllerSetter(&qKSDLSliceControllerWidget::setSliceModelFOVY) << 256.005
                                     << false << SliceNodeNumber([](vtkKSDLSliceNode* node) {
                                          return node->GetUVWExtents()[1];
                                        });
  QTest::newRow("origin Y") << ControllerSetter(&qKSDLSliceControllerWidget::setSliceModelOriginY) << -12.5 << true
                            << SliceNodeNumber([](vtkKSDLSliceNode* node) { return node->GetUVWOrigin()[1]; });
  // 0.009 away from the starting 0, just inside the tolerance of 0.01, so the origin has to stay
  // as it was.
  QTest::newRow("origin X within 0.01") << ControllerSetter(&qKSDLSliceControllerWidget::setSliceModelOriginX) << 0.009
                                        << false << SliceNodeNumber([](vtkKSDLSliceNode* node) {
                                             return node->GetUVWOrigin()[0];
                                           });
  // The dimension slots take an int, so they are wrapped in a lambda to fit the common setter
  // type, which passes a double. The table uses whole numbers, and the cast loses nothing.
  QTest::newRow("dimension X") << ControllerSetter([](qKSDLSliceControllerWidget& controller, double value) {
    controller.setSliceModelDimensionX(int(value));
  }) << 128.0 << true << SliceNodeNumber([](vtkKSDLSliceNode* node) { return double(node->GetUVWDimensions()[0]); });
  QTest::newRow("dimension Y same") << ControllerSetter([](qKSDLSliceControllerWidget& controller, double value) {
    controller.setSliceModelDimensionY(int(value));
  }) << 256.0 << false << SliceNodeNumber([](vtkKSDLSliceNode* node) { return double(node->GetUVWDimensions()[1]); });
}

void qKSDLSliceControllerTester::sliceModel()
{
  QFETCH(ControllerSetter, set);
  QFETCH(double, value);
  QFETCH(bool, changes);
  QFETCH(SliceNodeNumber, get);
  ControllerSetup setup;
  vtkKSDLSliceNode* node = setup.Red;
  // Neither the custom mode nor the 2D view mode, the two expected later, so both switches can be
  // seen.
  node->SetSliceResolutionMode(vtkKSDLSliceNode::SliceResolutionMatchVolumes);
  node->SetUVWExtents(256.0, 256.0, 1.0);
  node->SetUVWDimensions(256, 256, 1);
  node->SetUVWOrigin(0.0, 0.0, 0.0);
  // Needed for the rows that must change nothing: the value given differs slightly from the stored
  // one, and comparing with the stored one shows which of them the node holds.
  const double original = get(node);
  const vtkMTimeType before = node->GetMTime();
  set(setup.Controller, value);
  if (!changes)
  {
    // VTK modification times only grow, so an equal time shows that the node was not marked as
    // modified at all, not even by writing the same value again.
    QCOMPARE(node->GetMTime(), before);
    QCOMPARE(node->GetSliceResolutionMode(), int(vtkKSDLSliceNode::SliceResolutionMatchVolumes));
    QCOMPARE(get(node), original);
    return;
  }
  QCOMPARE(node->GetSliceResolutionMode(), int(vtkKSDLSliceNode::SliceResolutionCustom));
  // The entered value must arrive as given, and the mode must be custom by now, since the numbers
  // no longer follow from the volumes or the 2D view.
  QCOMPARE(get(node), value);
  // the mode actions
  setup.find("actionSliceModelMode2D")->trigger();
  // Choosing a mode action leads out of the custom mode again, and the check mark moves with it.
  QCOMPARE(node->GetSliceResolutionMode(), int(vtkKSDLSliceNode::SliceResolutionMatch2DView));
  QVERIFY(setup.find("actionSliceModelMode2D")->isChecked());
  QVERIFY(!setup.find("actionSliceModelModeVolumes")->isChecked());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::spacingAndFieldOfView()
{
  ControllerSetup setup;
  vtkKSDLScalarVolumeNode* volume = addVolume(setup.Scene);
  setup.redComposite()->SetBackgroundVolumeID(volume->GetID());
  setup.yellowComposite()->SetBackgroundVolumeID(volume->GetID());
  // automatic mode: the spacing switches it to prescribed, keeps X and Y
  setup.Red->SetPrescribedSliceSpacing(1.5, 2.0, 1.0);
  setup.Controller.setSliceSpacing(2.5);
  double spacing[3];
  setup.Red->GetPrescribedSliceSpacing(spacing);
  // X and Y keep the 1.5 and 2.0 written to the node before; the slot takes only the spacing
  // between slices and must not reset the other two.
  QCOMPARE(spacing[0], 1.5);
  QCOMPARE(spacing[1], 2.0);
  QCOMPARE(spacing[2], 2.5);
  QCOMPARE(setup.Red->GetSliceSpacingMode(), int(vtkKSDLSliceNode::PrescribedSliceSpacingMode));
  // the offset slider steps by the prescribed spacing
  QCOMPARE(setup.Controller.sliceOffsetSlider()->singleStep(), 2.5);
  setup.find("actionSliceSpacingModeAutomatic")->trigger();
  // With the mode back on automatic, the prescribed 2.5 is still stored but must no longer set the
  // step of the slider.
  QCOMPARE(setup.Controller.sliceOffsetSlider()->singleStep(), 1.0);

  // field of view through the spin box: this view's logic only unless linked
  setup.Controller.setSliceLogics(setup.Logics);
  // The box edits the smaller of the two in-plane sizes, so Yellow's smaller size is noted here
  // and compared after the unlinked edit.
  const double yellowFov = std::min(setup.Yellow->GetFieldOfView()[0], setup.Yellow->GetFieldOfView()[1]);
  QMenu* spacingMenu = setup.find<QToolButton>("SliceSpacingButton")->menu();
  auto* fovBox = qobject_cast<ctkDoubleSpinBox*>(menuWidget(subMenu(spacingMenu, "Field of view")));
  QCOMPARE(fovBox->minimum(), 0.01);
  QCOMPARE(fovBox->maximum(), 10000.0);
  fovBox->setValue(60.0);
  auto smaller = [](vtkKSDLSliceNode* node) { return std::min(node->GetFieldOfView()[0], node->GetFieldOfView()[1]); };
  // Compared with a margin of 0.01 instead of exactly, the same distance below which setSliceFOV()
  // ignores a new value.
  QVERIFY2(std::abs(smaller(setup.Red) - 60.0) < 0.01, qPrintable(QString::number(smaller(setup.Red))));
  QCOMPARE(smaller(setup.Yellow), yellowFov);
  setup.link(true);
  setup.Controller.setSliceFOV(40.0);
  QVERIFY(std::abs(smaller(setup.Red) - 40.0) < 0.01);
  // The controller reaches Yellow through the collection given to setSliceLogics(); with the link
  // on, one call sets both views.
  QVERIFY(std::abs(smaller(setup.Yellow) - 40.0) < 0.01);
  // within 0.01 of the current value: nothing
  const vtkMTimeType before = setup.Red->GetMTime();
  // Adds 0.005 to what the node holds now, not to the 40 asked for, so the difference is sure to
  // be below the 0.01 limit.
  setup.Controller.setSliceFOV(smaller(setup.Red) + 0.005);
  QCOMPARE(setup.Red->GetMTime(), before);

  // rotate to the volume plane, from an oblique slice, in a slice bracket
  vtkNew<vtkMatrix4x4> oblique;
  // A turn of 0.3 radians about the third axis. The slice keeps its normal but its in-plane axes
  // no longer run along the patient axes, so no orientation preset fits and the name becomes
  // "Reformat".
  oblique->SetElement(0, 0, std::cos(0.3));
  oblique->SetElement(0, 1, -std::sin(0.3));
  oblique->SetElement(1, 0, std::sin(0.3));
  oblique->SetElement(1, 1, std::cos(0.3));
  setup.Red->SetSliceToRAS(oblique);
  setup.Red->UpdateMatrices();
  QCOMPARE(QString(setup.Red->GetOrientation()), QString("Reformat"));
  setup.find("actionRotate_to_volume_plane")->trigger();
  for (int row = 0; row < 3; ++row)
  {
    for (int column = 0; column < 3; ++column)
    {
      // A matrix lined up with the axes holds only 0, 1 and -1. The absolute value is taken so
      // that a flipped axis is accepted, and the margin of 1e-9 allows for rounding.
      const double element = std::abs(setup.Red->GetSliceToRAS()->GetElement(row, column));
      QVERIFY2(element < 1e-9 || std::abs(element - 1.0) < 1e-9,
        qPrintable(QString("%1 %2: %3").arg(row).arg(column).arg(element)));
    }
  }
  // The loop would also accept a plane turned to face another axis. This last check demands that
  // the normal stays along the third axis, as it was before the rotation.
  QCOMPARE(std::abs(setup.Red->GetSliceToRAS()->GetElement(2, 2)), 1.0);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::thickSlab()
{
  ControllerSetup setup;
  // without an application logic nothing happens
  setup.find("actionEnable_slab_reconstruction_widget")->trigger();
  QVERIFY(!setup.Red->GetSlabReconstructionEnabled());
  // trigger() flips a checkable action by itself, so finding it unchecked means that the
  // controller has put it back to match the node.
  QVERIFY(!setup.find("actionEnable_slab_reconstruction_widget")->isChecked());

  // From here on the controller can find an application logic. Declared after the setup, it is
  // destroyed first and clears the factory while the views' logics still exist.
  ApplicationLogicSetup app(setup);
  vtkKSDLSliceDisplayNode* redDisplay = setup.Controller.sliceLogic()->GetSliceDisplayNode();
  vtkKSDLSliceDisplayNode* yellowDisplay = setup.YellowLogic->GetSliceDisplayNode();
  QVERIFY(redDisplay && yellowDisplay);
  setup.find("actionEnable_slab_reconstruction_widget")->trigger();
  QVERIFY(setup.Red->GetSlabReconstructionEnabled());
  // Linking is still off, so only Red's slab is switched on. The interactive flag checked next
  // comes on together with the slab, without a separate step by the user.
  QVERIFY(!setup.Yellow->GetSlabReconstructionEnabled());
  QVERIFY(redDisplay->GetIntersectingThickSlabInteractive());
  QVERIFY(setup.find("actionSlabReconstructionInteractive")->isChecked());
  // interactive: all views at once through the application logic
  setup.find("actionSlabReconstructionInteractive")->trigger();
  // The action was checked already, so the first trigger switches interaction off for all views
  // and the second switches it on again.
  QVERIFY(!app.Logic->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesThickSlabInteractive));
  setup.find("actionSlabReconstructionInteractive")->trigger();
  QVERIFY(app.Logic->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesThickSlabInteractive));
  // Yellow becomes interactive although the views are not linked: this setting goes through the
  // application logic and not through the link.
  QVERIFY(yellowDisplay->GetIntersectingThickSlabInteractive());
  // linked: every view's slab
  setup.find("actionEnable_slab_reconstruction_widget")->trigger();
  // Red's slab is switched off before linking so that turning it on again is a real change, one
  // that then has to reach Yellow too.
  QVERIFY(!setup.Red->GetSlabReconstructionEnabled());
  setup.link(true);
  setup.Controller.showSlabReconstructionWidget(true);
  QVERIFY(setup.Red->GetSlabReconstructionEnabled());
  QVERIFY(setup.Yellow->GetSlabReconstructionEnabled());
  // Max and Min follow the node's values 1 and 0
  setup.Controller.setSlabReconstructionType(1);
  // The slot takes the node's own numbers, 1 for maximum and 0 for minimum, and not the position
  // of the entry in the menu.
  QVERIFY(setup.find("actionSlabReconstructionMax")->isChecked());
  setup.Controller.setSlabReconstructionType(0);
  QVERIFY(setup.find("actionSlabReconstructionMin")->isChecked());
  QCOMPARE(setup.Yellow->GetSlabReconstructionType(), int(vtkKSDLSliceNode::SlabMin));

  // the thickness spin box shows the length unit's suffix
  auto* spinBox = qobject_cast<ctkDoubleSpinBox*>(
    menuWidget(subMenu(setup.find<QToolButton>("EnableSlabReconstructionButton")->menu(), "Slab thickness")));
  // The limits are read before a unit is added. The box already exists when the unit arrives, so
  // it has to pick up the new suffix while in use.
  QCOMPARE(spinBox->decimals(), 3);
  QCOMPARE(spinBox->minimum(), 1.0);
  setup.addLengthUnit(10.0);
  QCOMPARE(spinBox->suffix(), QString("cm"));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::lightboxDeprecated_data()
{
  QTest::addColumn<QString>("slot");
  // The row names are also the names of the slots, which the test calls by name. Each of these
  // takes no arguments.
  for (const char* name : { "setLightboxTo1x1", "setLightboxTo1x2", "setLightboxTo1x3", "setLightboxTo1x4",
         "setLightboxTo1x6", "setLightboxTo1x8", "setLightboxTo2x2", "setLightboxTo3x3", "setLightboxTo6x6" })
  {
    QTest::newRow(name) << name;
  }
  QTest::newRow("setLightbox") << "setLightbox";
}

void qKSDLSliceControllerTester::lightboxDeprecated()
{
  QFETCH(QString, slot);
  ControllerSetup setup;
  const vtkMTimeType before = setup.Red->GetMTime();
  // Has to be announced before the call. Qt Test also fails a test whose announced message never
  // comes, so this checks that the warning is given.
  QTest::ignoreMessage(QtWarningMsg, qPrintable("qKSDLSliceControllerWidget::" + slot + " is deprecated"));
  if (slot == "setLightbox")
  {
    setup.Controller.setLightbox(3, 3);
  }
  else
  {
    // invokeMethod() returns false when there is no slot of this name, so this also checks that
    // each old name can still be called through Qt's meta-object system.
    QVERIFY(QMetaObject::invokeMethod(&setup.Controller, slot.toUtf8().constData()));
  }
  // Besides warning, the calls must do nothing: the node is not even marked as modified, and its
  // grid keeps its single row.
  QCOMPARE(setup.Red->GetMTime(), before);
  QCOMPARE(setup.Red->GetLayoutGridRows(), 1);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::layerRows()
{
  ControllerSetup setup;
  vtkKSDLScalarVolumeNode* volume = addVolume(setup.Scene);
  // A second volume for the foreground, so that the two layers cannot be mistaken for each other
  // when IDs are compared.
  vtkKSDLScalarVolumeNode* other = addVolume(setup.Scene);
  setup.redComposite()->SetBackgroundVolumeID(volume->GetID());
  // only a background: foreground and label-map controls disabled
  QVERIFY(!setup.find("actionForegroundVisibility")->isEnabled());
  QVERIFY(!setup.find<ctkSliderWidget>("ForegroundOpacitySlider")->isEnabled());
  QVERIFY(!setup.find("actionLabelMapVisibility")->isEnabled());
  QVERIFY(!setup.find<ctkSliderWidget>("LabelMapOpacitySlider")->isEnabled());
  QVERIFY(setup.find("actionBackgroundInterpolation")->isEnabled());
  QVERIFY(!setup.find("actionForegroundInterpolation")->isEnabled());
  QVERIFY(setup.find<QLabel>("BackgroundIconLabel")->isEnabled());
  // a foreground enables its controls (the background's stay disabled)
  setup.find<qKSDLNodeComboBox>("ForegroundComboBox")->setCurrentNode(other);
  // Choosing in the combo box must write to the composite node; the controls checked below are
  // then enabled because that node names a foreground.
  QCOMPARE(QString(setup.redComposite()->GetForegroundVolumeID()), QString(other->GetID()));
  QVERIFY(setup.find("actionForegroundVisibility")->isEnabled());
  QVERIFY(setup.find<ctkSliderWidget>("ForegroundOpacitySlider")->isEnabled());
  QVERIFY(setup.find("actionForegroundInterpolation")->isEnabled());
  QVERIFY(!setup.find("actionBackgroundVisibility")->isEnabled());
  QVERIFY(!setup.find<ctkSliderWidget>("BackgroundOpacitySlider")->isEnabled());
  // "None" clears the foreground and disables its interpolation
  setup.find<qKSDLNodeComboBox>("ForegroundComboBox")->setCurrentNode(nullptr);
  // An empty choice has to clear the ID in the composite node, not leave the last volume behind.
  QVERIFY(!setup.redComposite()->GetForegroundVolumeID());
  QVERIFY(!setup.find("actionForegroundInterpolation")->isEnabled());
  // the interpolation action follows the display node
  auto* display = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  display->SetInterpolate(1);
  // This change is made on the volume's display node, not on the composite node, so the controller
  // must also be watching the display node of the volume shown.
  QVERIFY(setup.find("actionBackgroundInterpolation")->isChecked());
  display->SetInterpolate(0);
  QVERIFY(!setup.find("actionBackgroundInterpolation")->isChecked());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::hideAndShowRestoreOpacity()
{
  ControllerSetup setup;
  vtkKSDLScalarVolumeNode* volume = addVolume(setup.Scene);
  vtkNew<vtkKSDLLabelMapVolumeNode> labels;
  setup.Scene->AddNode(labels);
  vtkKSDLSliceCompositeNode* composite = setup.redComposite();
  composite->SetBackgroundVolumeID(volume->GetID());
  composite->SetLabelVolumeID(labels->GetID());
  // Makes sure that the popup exists before undo levels are counted, so the count that follows
  // covers only the opacity change.
  QVERIFY(setup.find("actionLabelMapVisibility")->isEnabled());
  // a composite refresh with another label opacity writes it once, with one undo state
  const int undoLevels = setup.Scene->GetNumberOfUndoLevels();
  composite->SetLabelOpacity(0.4);
  QCOMPARE(setup.find<ctkSliderWidget>("LabelMapOpacitySlider")->value(), 0.4);
  QCOMPARE(setup.Scene->GetNumberOfUndoLevels(), undoLevels + 1);
  // hidden at 0.4, shown again at 0.4
  setup.find("actionLabelMapVisibility")->trigger();
  // Hidden simply means an opacity of 0 in the node, so the earlier 0.4 has to be remembered by
  // the controller. The action is checked while the layer is hidden, not while it is shown.
  QCOMPARE(composite->GetLabelOpacity(), 0.0);
  QVERIFY(setup.find("actionLabelMapVisibility")->isChecked());
  setup.find("actionLabelMapVisibility")->trigger();
  QCOMPARE(composite->GetLabelOpacity(), 0.4);
  QVERIFY(!setup.find("actionLabelMapVisibility")->isChecked());
  // hidden at 0: shown again at the last non-zero opacity
  setup.Controller.setLabelMapOpacity(0.0);
  setup.Controller.setLabelMapHidden(true);
  setup.Controller.setLabelMapHidden(false);
  // The 0 set by hand must not replace the remembered opacity. If it did, showing the layer again
  // would leave it invisible.
  QCOMPARE(composite->GetLabelOpacity(), 0.4);

  // foreground: hidden keeps the value it had, shown restores it
  composite->SetForegroundVolumeID(volume->GetID());
  // Written to the node and not through the controller, so the controller has to take the value to
  // restore from the node when it hides the layer.
  composite->SetForegroundOpacity(0.7);
  setup.Controller.setForegroundHidden(true);
  QCOMPARE(composite->GetForegroundOpacity(), 0.0);
  QVERIFY(setup.find("actionForegroundVisibility")->isChecked());
  setup.Controller.setForegroundHidden(false);
  QCOMPARE(composite->GetForegroundOpacity(), 0.7);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::compositingAndInterpolation()
{
  ControllerSetup setup;
  // the node's mode checks its action (the node keeps modes within 0 to 3)
  const char* modes[] = { "actionCompositingAlpha_blend", "actionCompositingReverse_alpha_blend",
    "actionCompositingAdd", "actionCompositingSubtract" };
  // Each mode differs from the one before it, and 0 comes last, so that every check follows a real
  // change of the node. The number is also the index into the list of action names above.
  for (int mode : { 3, 1, 2, 0 })
  {
    setup.redComposite()->SetCompositing(mode);
    QVERIFY2(setup.find(modes[mode])->isChecked(), modes[mode]);
  }
  setup.redComposite()->SetClipToBackgroundVolume(false);
  QVERIFY(!setup.find("actionClipToBackground")->isChecked());

  // interpolation, linking off, with the collection of logics: this view only
  vtkKSDLScalarVolumeNode* red = addVolume(setup.Scene);
  vtkKSDLScalarVolumeNode* yellow = addVolume(setup.Scene);
  setup.redComposite()->SetForegroundVolumeID(red->GetID());
  setup.yellowComposite()->SetForegroundVolumeID(yellow->GetID());
  // With this collection the controller knows Yellow's logic too. Until the link is set it must
  // still leave Yellow's volume alone, which the next checks show.
  setup.Controller.setSliceLogics(setup.Logics);
  auto interpolate = [](vtkKSDLScalarVolumeNode* v) {
    return vtkKSDLScalarVolumeDisplayNode::SafeDownCast(v->GetVolumeDisplayNode())->GetInterpolate();
  };
  setup.find("actionForegroundInterpolation")->trigger();
  QCOMPARE(interpolate(red), 1);
  QCOMPARE(interpolate(yellow), 0);
  QVERIFY(setup.find("actionForegroundInterpolation")->isChecked());
  setup.link(true);
  // Red already interpolates, so it is switched off first; the second call is then a change for
  // both views and must reach Yellow.
  setup.Controller.setForegroundInterpolation(false);
  setup.Controller.setForegroundInterpolation(true);
  QCOMPARE(interpolate(yellow), 1);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::compositeRefreshDeferredInBatch()
{
  ControllerSetup setup;
  // While the scene is in a batch the controller must not follow the composite node. The two edits
  // below are held back, and the controls still show the old state even though the popup is first
  // asked for during the batch.
  setup.Scene->StartState(vtkKSDLScene::BatchProcessState);
  setup.redComposite()->SetCompositing(vtkKSDLSliceCompositeNode::Add);
  setup.redComposite()->SetLinkedControl(1);
  QVERIFY(!setup.find("actionCompositingAdd")->isChecked());
  QVERIFY(!setup.find<QToolButton>("SliceLinkButton")->isChecked());
  // No node is edited after this point, so the new state in the controls can come only from the
  // refresh made when the batch ends.
  setup.Scene->EndState(vtkKSDLScene::BatchProcessState);
  QVERIFY(setup.find("actionCompositingAdd")->isChecked());
  QVERIFY(setup.find<QToolButton>("SliceLinkButton")->isChecked());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::segmentationRowVisibility()
{
  ControllerSetup setup;
  setup.Controller.show();
  setup.expand(true);
  auto* selector = setup.find<qKSDLSegmentSelectorWidget>("SegmentSelectorWidget");
  // The checks use isVisibleTo(popup), which asks whether a widget would be seen if the popup were
  // open. The popup itself need not be on the screen.
  QWidget* popup = selector->parentWidget();
  const QList<QWidget*> row = { selector, setup.find<QLabel>("SegmentationIconLabel"),
    setup.find<QToolButton>("SegmentationVisibilityButton"), setup.find<ctkSliderWidget>("SegmentationOpacitySlider"),
    setup.find<QToolButton>("SegmentationOutlineButton") };
  for (QWidget* widget : row)
  {
    // The popup is expanded and yet the row is hidden: without a segmentation in the scene it has
    // nothing to act on.
    QVERIFY(!widget->isVisibleTo(popup));
  }
  vtkKSDLSegmentationNode* segmentation = addSegmentation(setup.Scene, 2);
  setup.Controller.updateSegmentationControlsVisibility();
  // Nobody has chosen a segmentation here; the selector must have taken the new one by itself.
  QCOMPARE(selector->currentNode(), segmentation);
  for (QWidget* widget : row)
  {
    QVERIFY(widget->isVisibleTo(popup));
  }
  // The icon label is shown with the row but stays disabled.
  QVERIFY(!setup.find<QLabel>("SegmentationIconLabel")->isEnabled());
  setup.expand(false);
  for (QWidget* widget : row)
  {
    // A segmentation alone is not enough: the row needs both a segmentation in the scene and the
    // expanded popup.
    QVERIFY(!widget->isVisibleTo(popup));
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::segmentationDisplayControls()
{
  ControllerSetup setup;
  auto* selector = setup.find<qKSDLSegmentSelectorWidget>("SegmentSelectorWidget");
  // without display node: visibility and opacity disabled
  vtkKSDLSegmentationNode* bare = addSegmentation(setup.Scene, 1, false);
  // The node has a segment but no display node, so there is no visibility or opacity to edit. The
  // outline action is nevertheless expected to stay enabled.
  selector->setCurrentNode(bare);
  QVERIFY(!setup.find("actionSegmentationVisibility")->isEnabled());
  QVERIFY(!setup.find<ctkSliderWidget>("SegmentationOpacitySlider")->isEnabled());
  QVERIFY(setup.find("actionSegmentationOutlineFill")->isEnabled());

  vtkKSDLSegmentationNode* segmentation = addSegmentation(setup.Scene, 2);
  auto* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentation->GetDisplayNode());
  QVERIFY(display);
  // Set before the node is selected, so the slider has to read it at selection and cannot rely on
  // a later event.
  display->SetOpacity(0.3);
  selector->setCurrentNode(segmentation);
  QVERIFY(setup.find("actionSegmentationVisibility")->isEnabled());
  QCOMPARE(setup.find<ctkSliderWidget>("SegmentationOpacitySlider")->value(), 0.3);
  // hiding through the action
  setup.find("actionSegmentationVisibility")->trigger();
  QCOMPARE(display->GetVisibility(), 0);
  // A checked button means hidden, as with the other layers.
  QVERIFY(setup.find<QToolButton>("SegmentationVisibilityButton")->isChecked());
  display->SetVisibility(1);
  QVERIFY(!setup.find<QToolButton>("SegmentationVisibilityButton")->isChecked());
  setup.find<ctkSliderWidget>("SegmentationOpacitySlider")->setValue(0.8);
  QCOMPARE(display->GetOpacity(), 0.8);

  // events of the previously selected node change nothing in the row
  vtkKSDLSegmentationNode* second = addSegmentation(setup.Scene, 1);
  auto* secondDisplay = vtkKSDLSegmentationDisplayNode::SafeDownCast(second->GetDisplayNode());
  selector->setCurrentNode(second);
  // The slider must jump from 0.8 to the new display node's 1.0, which makes a value left over
  // from the first segmentation easy to see.
  QCOMPARE(setup.find<ctkSliderWidget>("SegmentationOpacitySlider")->value(), 1.0);
  // The first display node is changed after the selection has moved on. If the controller still
  // observed it, the slider would go to 0.1 and the button would become checked.
  display->SetOpacity(0.1);
  display->SetVisibility(0);
  QCOMPARE(setup.find<ctkSliderWidget>("SegmentationOpacitySlider")->value(), 1.0);
  QVERIFY(!setup.find<QToolButton>("SegmentationVisibilityButton")->isChecked());
  setup.Controller.setSegmentationOpacity(0.5);
  // Edits must go to the newly selected node only; the first one keeps the 0.1 it was given.
  QCOMPARE(secondDisplay->GetOpacity(), 0.5);
  QCOMPARE(display->GetOpacity(), 0.1);
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::segmentationOutlineFillCycle()
{
  ControllerSetup setup;
  vtkKSDLSegmentationNode* segmentation = addSegmentation(setup.Scene, 1);
  auto* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentation->GetDisplayNode());
  setup.find<qKSDLSegmentSelectorWidget>("SegmentSelectorWidget")->setCurrentNode(segmentation);
  auto* button = setup.find<QToolButton>("SegmentationOutlineButton");
  QVERIFY(display->GetVisibility2DFill() && display->GetVisibility2DOutline());
  QVERIFY(sameIcon(button->icon(), ":/Icons/SlicesLabelOutlineAndFill.png"));
  struct State
  {
    bool outline, fill;
    const char* icon;
  };
  // The states expected after each trigger, starting from both on: outline only, then fill only,
  // then both again. Three triggers make a full round.
  const State cycle[] = { { true, false, ":/Icons/SlicesLabelOutline.png" },
    { false, true, ":/Icons/SlicesLabelFill.png" }, { true, true, ":/Icons/SlicesLabelOutlineAndFill.png" } };
  for (const State& state : cycle)
  {
    setup.find("actionSegmentationOutlineFill")->trigger();
    QCOMPARE(display->GetVisibility2DOutline(), state.outline);
    QCOMPARE(display->GetVisibility2DFill(), state.fill);
    QVERIFY2(sameIcon(button->icon(), state.icon), state.icon);
  }
  // neither: a warning, the icon stays; the next toggle gives outline and fill
  QTest::ignoreMessage(QtWarningMsg,
    QRegularExpression(QRegularExpression::escape(
      "void qKSDLSliceControllerWidgetPrivate::updateSegmentationOutlineFillButton(): Invalid segmentation outline/fill state: neither are on")));
  // The two flags are cleared in one modify block so that the controller sees them both off at
  // once. Cleared one by one, the first would pass through "fill only" and change the icon, which
  // is expected to stay as it was.
  const int wasModifying = display->StartModify();
  display->SetVisibility2DOutline(false);
  display->SetVisibility2DFill(false);
  display->EndModify(wasModifying);
  QVERIFY(sameIcon(button->icon(), ":/Icons/SlicesLabelOutlineAndFill.png"));
  // The state with neither is outside the normal round, so the toggle needs a defined way back
  // from it: both on, where the round also starts.
  setup.Controller.toggleSegmentationOutlineFill();
  QVERIFY(display->GetVisibility2DOutline() && display->GetVisibility2DFill());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::segmentSelection()
{
  ControllerSetup setup;
  vtkKSDLSegmentationNode* segmentation = addSegmentation(setup.Scene, 3);
  auto* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentation->GetDisplayNode());
  auto* selector = setup.find<qKSDLSegmentSelectorWidget>("SegmentSelectorWidget");
  selector->setCurrentNode(segmentation);
  QCOMPARE(selector->segmentIDs(), QStringList({ "s0", "s1", "s2" }));
  // All segments are listed as selected at first because the display node shows them all.
  QCOMPARE(selector->selectedSegmentIDs(), QStringList({ "s0", "s1", "s2" }));
  // the visible segments of the display node are ticked
  display->SetSegmentVisibility("s1", false);
  QCOMPARE(selector->selectedSegmentIDs(), QStringList({ "s0", "s2" }));
  // one selection change with two unticked segments hides only the first of
  // them in segmentation order; the selector then shows the other ticked again
  QSignalSpy spy(selector, SIGNAL(segmentSelectionChanged(QStringList)));
  // Sends the selector's signal directly, as a user's change would. Before it s0 and s2 are
  // visible and s1 is hidden; the list given holds only s1. Both s0 and s2 are thus missing from
  // it, and only s0, the first, is hidden. One change handles one segment, so s1 stays hidden and
  // s2 visible.
  QVERIFY(QMetaObject::invokeMethod(selector, "segmentSelectionChanged", Q_ARG(QStringList, QStringList({ "s1" }))));
  QVERIFY(!display->GetSegmentVisibility("s0"));
  QVERIFY(!display->GetSegmentVisibility("s1"));
  QVERIFY(display->GetSegmentVisibility("s2"));
  QCOMPARE(selector->selectedSegmentIDs(), QStringList({ "s2" }));
  QCOMPARE(spy.count(), 1); // only the user's change, none from the refresh
  // the next change ticks the segment that was left
  QVERIFY(
    QMetaObject::invokeMethod(selector, "segmentSelectionChanged", Q_ARG(QStringList, QStringList({ "s1", "s2" }))));
  // Compared with the visible segments, which are just s2, the list {s1, s2} has one difference,
  // and s1 is shown.
  QVERIFY(display->GetSegmentVisibility("s1"));
  QCOMPARE(selector->selectedSegmentIDs(), QStringList({ "s1", "s2" }));
  // a segment added later is listed and shown
  segmentation->GetSegmentation()->AddEmptySegment("s3", "segment 3");
  // The segment is added to the segmentation and not through the selector, which has to refresh
  // its list by itself and tick the new entry.
  QVERIFY(selector->segmentIDs().contains("s3"));
  QVERIFY(selector->selectedSegmentIDs().contains("s3"));

  // a selection change without segmentation node
  selector->setCurrentNode(nullptr);
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression(QRegularExpression::escape(
      "void qKSDLSliceControllerWidgetPrivate::onSegmentVisibilitySelectionChanged(QStringList): Invalid segmentation node")));
  QVERIFY(QMetaObject::invokeMethod(selector, "segmentSelectionChanged", Q_ARG(QStringList, QStringList())));
  // With no segmentation selected, the row falls back to the disabled state.
  QVERIFY(!setup.find("actionSegmentationVisibility")->isEnabled());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::segmentationDisplayNodeFile()
{
  // Uses a scene alone, without a controller: what is tested is that the display settings edited
  // by the segmentation row survive being written and read.
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSegmentationNode* segmentation = addSegmentation(scene, 2);
  auto* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentation->GetDisplayNode());
  // The settings are moved away from the values a new display node has in these tests, such as
  // fill on and every segment visible. A setting missing from the written text would then show up
  // after reading.
  display->SetVisibility2DFill(false);
  display->SetSegmentVisibility("s1", false);
  display->SetOpacity(0.25);
  display->SetClippingCapSurface(true);
  display->SetClippingCapOpacity(0.5);
  std::vector<std::string> visible;
  display->GetVisibleSegmentIDs(visible);
  QCOMPARE(visible, std::vector<std::string>({ "s0" }));

  std::string text;
  scene->WriteToKSDL(text);
  vtkNew<vtkKSDLScene> read;
  // The scene is read from a string in memory instead of a file, so the string has to be set and
  // this way of loading switched on before Connect() does the parsing.
  read->SetSceneXMLString(text);
  read->SetLoadFromXMLString(1);
  QCOMPARE(read->Connect(), 1);
  // The second scene holds nodes of its own, so the segmentation is searched for there by class.
  // Its display node is then reached through it, which also checks that the reference between the
  // two was restored.
  auto* segmentation2 = vtkKSDLSegmentationNode::SafeDownCast(read->GetFirstNodeByClass("vtkKSDLSegmentationNode"));
  QVERIFY(segmentation2);
  auto* display2 = vtkKSDLSegmentationDisplayNode::SafeDownCast(segmentation2->GetDisplayNode());
  QVERIFY(display2);
  QVERIFY(!display2->GetVisibility2DFill());
  // The outline was never touched; it must not be lost along with the fill that was switched off.
  QVERIFY(display2->GetVisibility2DOutline());
  QCOMPARE(display2->GetOpacity(), 0.25);
  QVERIFY(display2->GetClippingCapSurface());
  QCOMPARE(display2->GetClippingCapOpacity(), 0.5);
  QVERIFY(!display2->GetSegmentVisibility("s1"));
  QVERIFY(display2->GetSegmentVisibility("s0"));
  display2->GetVisibleSegmentIDs(visible);
  QCOMPARE(visible, std::vector<std::string>({ "s0" }));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::barRow()
{
  ControllerSetup setup;
  setup.Controller.show();
  QLayout* bar = setup.Controller.barLayout();
  // The bar is checked by position: the fit button is the third item, the slider is the last and
  // the spacer comes just before it. Inserting a widget into the bar moves these indexes.
  QCOMPARE(bar->itemAt(2)->widget(), static_cast<QWidget*>(setup.Controller.fitToWindowToolButton()));
  QCOMPARE(setup.Controller.fitToWindowToolButton()->defaultAction(), setup.find("actionFit_to_window"));
  QCOMPARE(bar->itemAt(bar->count() - 1)->widget(), static_cast<QWidget*>(setup.Controller.sliceOffsetSlider()));
  auto* spacer = setup.find<ctkDynamicSpacer>("BarSpacer");
  QVERIFY(spacer);
  QCOMPARE(bar->itemAt(bar->count() - 2)->widget(), static_cast<QWidget*>(spacer));
  ctkSliderWidget* slider = setup.Controller.sliceOffsetSlider();
  // Without tracking, a ctkSliderWidget reports its value when the handle is released instead of
  // at every step of a drag.
  QVERIFY(!slider->hasTracking());
  QVERIFY(slider->isEnabled());
  QCOMPARE(int(slider->spinBox()->decimalsOption()), 67);
  // direction labels from the slice normal
  QCOMPARE(slider->toolTip(), QString("I <-----> S"));
  // The prefix names the direction in which the offset grows, the right-hand end of the tool tip
  // above.
  QCOMPARE(slider->prefix(), QString("S: "));
  // hiding the bar keeps the spin box; the spacer takes the room
  QVERIFY(slider->slider()->isVisibleTo(&setup.Controller));
  // Only one of the two takes up the stretch of the bar at a time: the spacer is hidden while the
  // slider is shown, and the other way round after the next call.
  QVERIFY(!spacer->isVisibleTo(&setup.Controller));
  setup.Controller.setShowSliceOffsetSlider(false);
  QVERIFY(!slider->slider()->isVisibleTo(&setup.Controller));
  QVERIFY(slider->spinBox()->isVisibleTo(&setup.Controller));
  QVERIFY(spacer->isVisibleTo(&setup.Controller));
  QVERIFY(!setup.Controller.showSliceOffsetSlider());
  // fit to window brackets the slice node (linked views fit as well)
  vtkKSDLScalarVolumeNode* volume = addVolume(setup.Scene);
  setup.redComposite()->SetBackgroundVolumeID(volume->GetID());
  // Far larger than the test volume, so that fitting must shrink the view clearly; the check below
  // needs only a size under 100.
  setup.Red->SetFieldOfView(500.0, 500.0, 1.0);
  setup.find("actionFit_to_window")->trigger();
  QVERIFY(setup.Red->GetFieldOfView()[0] < 100.0);
  // a slice moved outside the volume shows its own offset, not the end of
  // the volume's range
  for (double outside : { 1000.0, -1000.0 })
  {
    // Both offsets lie far beyond the volume, one on each side. A slider limits a value to its
    // range, so the range has to give way for the true offset to be shown.
    setup.Controller.sliceLogic()->SetSliceOffset(outside);
    QCOMPARE(setup.Controller.sliceLogic()->GetSliceOffset(), outside);
    QCOMPARE(slider->value(), outside);
  }
  // without a volume there is no range, but the slider still shows where
  // the slice is (after Close Scene the slices are back at 0)
  setup.redComposite()->SetBackgroundVolumeID(nullptr);
  // 0 comes after 20 so that going back to 0 is a real change, and 2000 is beyond the offsets
  // tried above, so a range left from them would not be wide enough.
  for (double offset : { 20.0, 0.0, 2000.0 })
  {
    setup.Red->SetSliceOffset(offset);
    QCOMPARE(slider->value(), offset);
  }
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::offsetResolution_data()
{
  QTest::addColumn<double>("resolution");
  QTest::addColumn<double>("coefficient"); // 0: no length unit
  QTest::addColumn<double>("step");
  QTest::newRow("default") << 1.0 << 0.0 << 1.0;
  // A step of 0 would leave the slider unable to move, so a resolution of 0 is replaced by 1e-8.
  // With a unit coefficient of 10 this becomes 1e-7, and a resolution of 0.5 becomes a step of 5.
  QTest::newRow("zero") << 0.0 << 0.0 << 1e-8;
  QTest::newRow("zero, unit 10") << 0.0 << 10.0 << 1e-7;
  QTest::newRow("half, unit 10") << 0.5 << 10.0 << 5.0;
}

void qKSDLSliceControllerTester::offsetResolution()
{
  QFETCH(double, resolution);
  QFETCH(double, coefficient);
  QFETCH(double, step);
  ControllerSetup setup;
  // 0 in the table means that no unit is added, and the slider then works without scaling. The
  // unit has to be in place before the resolution is set below.
  if (coefficient > 0)
  {
    setup.addLengthUnit(coefficient);
  }
  setup.Controller.setSliceOffsetResolution(resolution);
  // The controller returns the resolution as it was given, before any replacement or scaling: 0
  // stays 0 here although the slider's step is 1e-8.
  QCOMPARE(setup.Controller.sliceOffsetResolution(), resolution);
  if (coefficient > 0)
  {
    // the offset slider follows the length unit
    QCOMPARE(setup.Controller.sliceOffsetSlider()->quantity(), QString("length"));
    QCOMPARE(setup.Controller.sliceOffsetSlider()->suffix(), QString("cm"));
  }
  // The margin is absolute for steps up to 1 and relative above. For the smallest step, 1e-8, a
  // margin of 1e-12 is still only one part in ten thousand.
  QVERIFY2(std::abs(setup.Controller.sliceOffsetSlider()->singleStep() - step) <= 1e-12 * std::max(1.0, step),
    qPrintable(QString::number(setup.Controller.sliceOffsetSlider()->singleStep())));
  QCOMPARE(setup.Controller.sliceOffsetSlider()->pageStep(), setup.Controller.sliceOffsetSlider()->singleStep());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::collapsedAndExpanded()
{
  ControllerSetup setup;
  setup.Controller.show();
  auto* more = setup.find<QToolButton>("MoreButton");
  QVERIFY(!more->isChecked());
  auto* background = setup.find<qKSDLNodeComboBox>("BackgroundComboBox");
  QWidget* frame = setup.find<QWidget>("SliceFrame");
  // The popup is reached as the parent of the frame. Visibility is asked relative to it below, so
  // it does not have to be open.
  QWidget* popup = frame->parentWidget();
  // collapsed: one row
  const QStringList shown = { "MoreButton", "SliceLinkButton", "SliceVisibilityButton", "SliceOrientationSelector",
    "BackgroundComboBox" };
  const QStringList hidden = { "ShowReformatWidgetToolButton", "SliceCompositeButton", "SliceSpacingButton",
    "SliceRotateToVolumePlaneButton", "OrientationMarkerButton", "RulerButton", "EnableSlabReconstructionButton",
    "SliceMoreOptionButton", "LabelMapComboBox", "LabelMapIconLabel", "ForegroundComboBox", "ForegroundOpacitySlider",
    "BackgroundIconLabel", "BackgroundInterpolationButton", "SegmentSelectorWidget" };
  for (const QString& name : shown)
  {
    QVERIFY2(setup.find<QWidget>(name.toUtf8().constData())->isVisibleTo(popup), qPrintable(name));
  }
  for (const QString& name : hidden)
  {
    QVERIFY2(!setup.find<QWidget>(name.toUtf8().constData())->isVisibleTo(popup), qPrintable(name));
  }
  // Collapsed, the background selector lives in the frame; expanded, it is moved into the popup's
  // own grid. Its parent and its place in the grid tell the two states apart.
  QCOMPARE(background->parentWidget(), frame);
  QVERIFY(!setup.find<ctkDynamicSpacer>("DynamicSpacer")->isActive());
  QVERIFY(!setup.find<ctkSliderWidget>("ForegroundOpacitySlider")->spinBox()->isVisibleTo(popup));
  // expanded: the background selector moves to row 4, column 4
  setup.expand(true);
  auto* grid = qobject_cast<QGridLayout*>(popup->layout());
  QVERIFY(grid);
  const int index = grid->indexOf(background);
  // indexOf() gives -1 for a widget that is not in this grid, so this shows that the selector was
  // moved and keeps the position lookup from using an invalid index.
  QVERIFY(index >= 0);
  int row, column, rowSpan, columnSpan;
  grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
  QCOMPARE(row, 4);
  QCOMPARE(column, 4);
  QVERIFY(setup.find<ctkDynamicSpacer>("DynamicSpacer")->isActive());
  for (const char* name : { "RulerButton", "LabelMapComboBox", "ForegroundComboBox", "BackgroundIconLabel" })
  {
    QVERIFY2(setup.find<QWidget>(name)->isVisibleTo(popup), name);
  }
  // This button stays hidden when expanded too, so it must not be added to the list of widgets
  // that expanding brings up.
  QVERIFY(!setup.find<QWidget>("SliceMoreOptionButton")->isVisibleTo(popup));
  // the foreground spin box sits in row 3, column 2
  QWidget* foregroundSpinBox = setup.find<ctkSliderWidget>("ForegroundOpacitySlider")->spinBox();
  QVERIFY(foregroundSpinBox->isVisibleTo(popup));
  // The spin box belongs to the opacity slider widget but is placed separately in the popup's
  // grid, so it is looked up there on its own.
  grid->getItemPosition(grid->indexOf(foregroundSpinBox), &row, &column, &rowSpan, &columnSpan);
  QCOMPARE(row, 3);
  QCOMPARE(column, 2);
  setup.Controller.setMoreButtonVisible(false);
  QVERIFY(!setup.Controller.isMoreButtonVisible());
  setup.Controller.setMoreButtonVisible(true);
  QVERIFY(setup.Controller.isMoreButtonVisible());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::orientationSelector()
{
  ControllerSetup setup;
  auto* selector = setup.find<QComboBox>("SliceOrientationSelector");
  QCOMPARE(selector->count(), 3);
  QCOMPARE(selector->currentText(), QString("Axial"));
  // Placed after the selector has been filled for the first time. It must stay empty while the
  // text goes from "Axial" to "Tilted" to "Reformat", because those changes come from the node and
  // not from the user.
  QSignalSpy spy(selector, SIGNAL(currentTextChanged(QString)));
  // a preset that is not a default one
  vtkNew<vtkMatrix3x3> tilted;
  // A turn of 0.5 radians about the third axis, which none of the three presets present so far
  // matches, so the node cannot report one of them instead of "Tilted".
  tilted->SetElement(0, 0, std::cos(0.5));
  tilted->SetElement(0, 1, -std::sin(0.5));
  tilted->SetElement(1, 0, std::sin(0.5));
  tilted->SetElement(1, 1, std::cos(0.5));
  setup.Red->AddSliceOrientationPreset("Tilted", tilted);
  setup.Red->SetOrientation("Tilted");
  QCOMPARE(selector->count(), 4);
  QCOMPARE(selector->currentText(), QString("Tilted"));
  // reformat adds itself last
  vtkNew<vtkMatrix4x4> oblique;
  // A turn of 0.2 radians about the first axis, which tilts the normal. It matches neither the
  // three default presets nor "Tilted", so the node falls back to "Reformat".
  oblique->SetElement(1, 1, std::cos(0.2));
  oblique->SetElement(1, 2, -std::sin(0.2));
  oblique->SetElement(2, 1, std::sin(0.2));
  oblique->SetElement(2, 2, std::cos(0.2));
  setup.Red->SetSliceToRAS(oblique);
  setup.Red->UpdateMatrices();
  QCOMPARE(selector->count(), 5);
  // Index 4 is the last of five: three default presets, then "Tilted", then "Reformat".
  QCOMPARE(selector->itemText(4), QString("Reformat"));
  QCOMPARE(selector->currentIndex(), 4);
  // refills never write back
  QCOMPARE(spy.count(), 0);
  // The refills must also leave the node alone. A refill that emitted its first entry as a choice
  // would have turned the slice back to a preset.
  QCOMPARE(QString(setup.Red->GetOrientation()), QString("Reformat"));
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::linkButton()
{
  ControllerSetup setup;
  auto* link = setup.find<QToolButton>("SliceLinkButton");
  QVERIFY(sameIcon(link->icon(), ":/Icons/LinkOff.png"));
  link->click();
  // Linking is itself passed on: Yellow's flag is set although the views were not linked before
  // the click.
  QCOMPARE(setup.yellowComposite()->GetLinkedControl(), 1);
  QVERIFY(link->isChecked());
  QVERIFY(sameIcon(link->icon(), ":/Icons/LinkOn.png"));
  setup.find("actionHotLinked")->trigger();
  QCOMPARE(setup.redComposite()->GetHotLinkedControl(), 1);
  QCOMPARE(setup.yellowComposite()->GetHotLinkedControl(), 1);
  // The button has three icons, for unlinked, linked and hot linked; the last applies while both
  // flags are on.
  QVERIFY(sameIcon(link->icon(), ":/Icons/HotLinkOn.png"));
  QCOMPARE(link->menu()->objectName(), QString("linkedMenu"));
  // the composite node wins over the button
  setup.redComposite()->SetLinkedControl(0);
  QVERIFY(!setup.Controller.isLinked());
  QVERIFY(!link->isChecked());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::bindingAndMessages()
{
  {
    // the same logic or scene again changes nothing
    ControllerSetup setup;
    // Created once the setup is complete, so that signals from building it are not counted.
    QSignalSpy renders(&setup.Controller, SIGNAL(renderRequested()));
    QSignalSpy scenes(&setup.Controller, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)));
    setup.Controller.setSliceLogic(setup.Controller.sliceLogic());
    setup.Controller.setKSDLScene(setup.Scene);
    QCOMPARE(renders.count(), 0);
    QCOMPARE(scenes.count(), 0);
    // another logic takes over; the controller follows it, not the old one
    vtkKSDLScalarVolumeNode* volume = addVolume(setup.Scene);
    setup.redComposite()->SetBackgroundVolumeID(volume->GetID());
    setup.yellowComposite()->SetBackgroundVolumeID(volume->GetID());
    // Held in a smart pointer so that the old logic outlives the switch; it has to be modified
    // afterwards to show that the controller no longer listens to it.
    vtkSmartPointer<vtkKSDLSliceLogic> old = setup.Controller.sliceLogic();
    setup.Controller.setSliceLogic(setup.YellowLogic);
    QCOMPARE(setup.Controller.ksdlSliceNode(), setup.Yellow.GetPointer());
    QCOMPARE(setup.Controller.ksdlSliceCompositeNode(), setup.yellowComposite());
    // The switch may itself ask for renders. Clearing here leaves only those caused by the two
    // Modified() calls that follow: none for the old logic and one for the new.
    renders.clear();
    old->Modified();
    QCOMPARE(renders.count(), 0);
    setup.YellowLogic->Modified();
    QCOMPARE(renders.count(), 1);
  }

  // A controller with no scene and no node. It must refuse or ignore each call below with a
  // message or silently, and it must not crash.
  qKSDLSliceControllerWidget controller;
  QVERIFY(!controller.isEnabled());
  QVERIFY(!controller.sliceOffsetSlider()->isEnabled());
  QCOMPARE(controller.sliceOffsetSlider()->unitAwareProperties(),
    qKSDLSliderWidget::UnitAwareProperties(
      qKSDLSliderWidget::Suffix | qKSDLSliderWidget::Precision | qKSDLSliderWidget::Scaling));
  // Each expected message is announced just before the call that prints it. The texts are matched
  // as a whole, so changing a message in the controller means changing it here.
  QTest::ignoreMessage(QtCriticalMsg, "qKSDLSliceControllerWidget::setSliceViewName failed: KSDLSliceNode is invalid");
  controller.setSliceViewName("Red");
  QTest::ignoreMessage(QtCriticalMsg,
    "void qKSDLSliceControllerWidget::setSliceViewLabel(const QString &) failed: must set view node first");
  controller.setSliceViewLabel("R");
  QTest::ignoreMessage(QtCriticalMsg,
    "QString qKSDLSliceControllerWidget::sliceViewLabel() const failed: must set view node first");
  QVERIFY(controller.sliceViewLabel().isEmpty());
  QButtonGroup exclusive;
  // An exclusive group would allow only one checked button at a time, which does not suit buttons
  // shared between several controllers, so the controller must reject it with a message.
  exclusive.setExclusive(true);
  QTest::ignoreMessage(QtCriticalMsg,
    "qKSDLSliceControllerWidget::setControllerButtonGroup - newButtonGroup shouldn't be exclusive - See QButtonGroup::setExclusive()");
  controller.setControllerButtonGroup(&exclusive);
  // without scene or nodes the edits do nothing
  controller.setOrientationMarkerType(2);
  controller.showReformatWidget(true);
  controller.toggleSegmentationOutlineFill();
  controller.updateSegmentationControlsVisibility();
  QVERIFY(!controller.ksdlSliceNode());
}

//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::menuSettingsDrawn()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLSliceLogic> maker;
  maker->SetKSDLScene(scene);
  vtkSmartPointer<vtkKSDLSliceNode> node = maker->AddSliceNode("Red");
  maker->SetKSDLScene(nullptr);
  vtkKSDLScalarVolumeNode* volume = addVolume(scene);
  qKSDLSliceWidget widget;
  widget.setKSDLScene(scene);
  widget.setKSDLSliceNode(node);
  widget.resize(400, 360);
  widget.show();
  // Waiting until the window is on the screen gives the view a drawing surface before any picture
  // is taken from it.
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  widget.ksdlSliceCompositeNode()->SetBackgroundVolumeID(volume->GetID());
  widget.fitSliceToBackground();
  // Places the slice through the middle of the test volume, so that the centre pixel of the view
  // shows voxel (10, 10, 10).
  node->SetSliceOffset(0.0);
  auto grab = [&]() {
    // Node changes can reach the view through queued events and short timers, so a few rounds of
    // event handling come first. The forced render then draws the settled state before the picture
    // is taken.
    for (int i = 0; i < 3; ++i)
    {
      QApplication::processEvents();
      QTest::qWait(10);
    }
    widget.sliceView()->forceRender();
    return ctk::grabVTKWidget(widget.sliceView());
  };
  qKSDLSliceControllerWidget* controller = widget.sliceController();
  QImage image = grab();
  const QPoint centre(image.width() / 2, image.height() / 2);
  QCOMPARE(image.pixelColor(centre).red(), voxelValue(10, 10, 10));

  // thick slab, maximum over 5 mm: the centre shows the brightest voxel of
  // the slab along the normal (k from 8 to 12)
  vtkNew<vtkCollection> logics;
  // One view is enough here, so the application logic is told only of this controller's logic.
  logics->AddItem(controller->sliceLogic());
  vtkNew<vtkKSDLApplicationLogic> app;
  app->SetKSDLScene(scene);
  app->SetSliceLogics(logics);
  // Needed by the slab action, which does nothing without an application logic. Set by hand here,
  // so it also has to be cleared by hand below, before app goes out of scope.
  vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->SetKSDLApplicationLogic(app);
  popupChild<QAction*>(*controller, "actionEnable_slab_reconstruction_widget")->trigger();
  popupChild<QAction*>(*controller, "actionSlabReconstructionMax")->trigger();
  controller->setSlabReconstructionThickness(5.0);
  image = grab();
  // The voxel values grow with k, so the maximum over k = 8 to 12 is found at 12 and the minimum,
  // checked next, at 8. Checking both ends shows that the slab is centred on the slice.
  QCOMPARE(image.pixelColor(centre).red(), voxelValue(10, 10, 12));
  popupChild<QAction*>(*controller, "actionSlabReconstructionMin")->trigger();
  image = grab();
  QCOMPARE(image.pixelColor(centre).red(), voxelValue(10, 10, 8));
  // The slab is switched off before the application logic is removed from the factory, because
  // without one the action would have no effect and the slab would stay on.
  popupChild<QAction*>(*controller, "actionEnable_slab_reconstruction_widget")->trigger();
  vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->SetKSDLApplicationLogic(nullptr);
  image = grab();
  // Back to the single voxel of the first picture, so the drawing tests that follow start from a
  // plain slice.
  QCOMPARE(image.pixelColor(centre).red(), voxelValue(10, 10, 10));

  // the ruler of the menu appears along the bottom: yellow pixels there
  auto countColored = [](const QImage& picture, const QRect& area, auto test) {
    // Both ends of the loops are included because QRect::bottom() and right() give the last row
    // and column inside the rectangle, not the one after it.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        count += test(picture.pixelColor(x, y)) ? 1 : 0;
    return count;
  };
  // The limits leave room for softened edges: strong red and green with little blue counts as
  // yellow, while white and grey pixels fail on the blue part.
  auto yellowish = [](const QColor& c) { return c.red() > 180 && c.green() > 180 && c.blue() < 80; };
  const QRect bottom(0, image.height() * 3 / 4, image.width(), image.height() / 4);
  // Without this count of zero, yellow pixels found later could not be put down to the ruler.
  QCOMPARE(countColored(image, bottom, yellowish), 0);
  // The colour is chosen while there is no ruler yet, so it has to be remembered and used when the
  // type is set.
  popupChild<QAction*>(*controller, "actionRulerColorYellow")->trigger();
  popupChild<QAction*>(*controller, "actionRulerTypeThick")->trigger();
  image = grab();
  QVERIFY2(countColored(image, bottom, yellowish) > 20, "no yellow ruler drawn");
  popupChild<QAction*>(*controller, "actionRulerTypeNone")->trigger();
  image = grab();
  QCOMPARE(countColored(image, bottom, yellowish), 0);

  // the orientation marker of the menu appears in a corner it leaves black otherwise
  node->SetFieldOfView(node->GetFieldOfView()[0] * 4, node->GetFieldOfView()[1] * 4, 1.0);
  // Four times the field of view shrinks the volume to a quarter of its size on the screen, which
  // leaves the corners of the picture black for the marker.
  node->UpdateMatrices();
  image = grab();
  // Slight noise counts as black: a pixel of (10, 10, 10) sums to 30 and does not count, one of
  // (11, 10, 10) sums to 31 and does.
  auto notBlack = [](const QColor& c) { return c.red() + c.green() + c.blue() > 30; };
  const QRect corner(image.width() * 3 / 4, image.height() * 3 / 4, image.width() / 4 - 1, image.height() / 4 - 1);
  // The corner must be empty before the marker is switched on, as with the ruler above.
  QCOMPARE(countColored(image, corner, notBlack), 0);
  popupChild<QAction*>(*controller, "actionOrientationMarkerTypeCube")->trigger();
  popupChild<QAction*>(*controller, "actionOrientationMarkerSizeLarge")->trigger();
  image = grab();
  QVERIFY2(countColored(image, corner, notBlack) > 50, "no orientation marker drawn");
}

//-----------------------------------------------------------------------------
//-----------------------------------------------------------------------------
void qKSDLSliceControllerTester::removedCompositeNodeIsReplaced()
{
  // A slice widget whose composite node leaves the scene gets a new one on the
  // next edit, while its view's managers still watched the old one.
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLSliceLogic> maker;
  maker->SetKSDLScene(scene);
  vtkSmartPointer<vtkKSDLSliceNode> node = maker->AddSliceNode("Red");
  maker->SetKSDLScene(nullptr);
  qKSDLSliceWidget widget;
  widget.setKSDLScene(scene);
  widget.setKSDLSliceNode(node);
  widget.resize(300, 300);
  widget.show();
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  // Not used again after the node is removed, since the scene may have held the last reference to
  // it. The replacement is asked of the controller afresh.
  vtkKSDLSliceCompositeNode* composite = widget.ksdlSliceCompositeNode();
  QVERIFY(composite);
  scene->RemoveNode(composite);
  // Removing the node does not have to bring a new one at once; this edit needs a composite node
  // to write to and so has to lead to one.
  widget.sliceController()->setForegroundOpacity(0.3);
  // Lets the view handle what the removal and the edit have queued. A manager still tied to the
  // old node would be called here.
  QApplication::processEvents();
  vtkKSDLSliceCompositeNode* replaced = widget.sliceController()->ksdlSliceCompositeNode();
  QVERIFY(replaced);
  // A composite node that the controller merely kept for itself would not do: the new one has to
  // be part of the scene, where others can find it.
  QVERIFY(scene->IsNodePresent(replaced));

  // The same with a controller and a view of their own.
  qKSDLSliceControllerWidget controller;
  // Here the controller and the view are separate objects joined only by the scene and the slice
  // node, not by a slice widget that holds them both. The first widget stays open on the same node
  // meanwhile.
  qKSDLSliceView view;
  controller.setKSDLScene(scene);
  controller.setKSDLSliceNode(node);
  view.setKSDLScene(scene);
  view.setKSDLSliceNode(node);
  view.resize(200, 200);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));
  // The composite node is asked of the controller at each step and never stored, because the
  // pointer changes when the node is replaced.
  scene->RemoveNode(controller.ksdlSliceCompositeNode());
  controller.setForegroundOpacity(0.3);
  QApplication::processEvents();
  QVERIFY(controller.ksdlSliceCompositeNode());
  QVERIFY(scene->IsNodePresent(controller.ksdlSliceCompositeNode()));
}

int main(int argc, char** argv)
{
  // Must come before the QApplication object is made, since some settings are read by Qt only
  // while that object is being built.
  qKSDLWidget::preInitializeApplication();
  QApplication app(argc, argv);
  // QSignalSpy stores signal arguments by their type name at run time, so the pointer types have
  // to be registered under these names before a test spies on a signal such as
  // ksdlSceneChanged(vtkKSDLScene*).
  qRegisterMetaType<vtkKSDLNode*>("vtkKSDLNode*");
  qRegisterMetaType<vtkKSDLScene*>("vtkKSDLScene*");
  qKSDLSliceControllerTester tester;
  // The command line is passed on, so a single test or a single row of a table can be run by name.
  // The return value is 0 only when nothing failed.
  return QTest::qExec(&tester, argc, argv);
}

#include "qKSDLSliceControllerTest.moc"
