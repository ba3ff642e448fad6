// Tests of the application layout manager, the singleton view factory and
// the two view tool bars (mouse modes, crosshair and slice intersections).
#include "qTarnelApplication.h"
#include "qTarnelLayoutManager.h"
#include "qTarnelLayoutManager_p.h"
#include "qTarnelMouseModeToolBar.h"
#include "qTarnelSingletonViewFactory.h"
#include "qTarnelViewersToolBar.h"

#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>

#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLInteractionNode.h>
#include <vtkKSDLLayoutNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLWindowLevelWidget.h>
#include <vtkTarnelApplicationLogic.h>

#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace
{
/// Reads the recorded folder of the manager's private part.
class LayoutManagerProbe : public qTarnelLayoutManager
{
public:
  explicit LayoutManagerProbe(QWidget* viewport)
    : qTarnelLayoutManager(viewport)
  {
  }
  QString scriptedDisplayableManagerDirectory() const
  {
    // d_ptr is not public, hence the derived class. The cast is not checked at run time: it holds
    // as long as the manager installs qTarnelLayoutManagerPrivate as its private part.
    return static_cast<qTarnelLayoutManagerPrivate*>(this->d_ptr.data())->ScriptedDisplayableManagerDirectory;
  }
};

/// Counts the calls of the slot bound to the widget's destruction.
class CountingSingletonViewFactory : public qTarnelSingletonViewFactory
{
public:
  int DestroyedCalls = 0;
  using qTarnelSingletonViewFactory::createViewFromXML;
  // The base handler still runs after the count, so the factory behaves as usual:
  // singletonFactoryWidget() relies on it to forget the deleted widget.
  void onWidgetDestroyed() override
  {
    ++this->DestroyedCalls;
    this->qTarnelSingletonViewFactory::onWidgetDestroyed();
  }
};

/// A scene with its application logic (which gives the scene its interaction
/// and selection nodes).
struct SceneAndLogic
{
  // Members are built before the constructor's body runs, so both exist here although they are
  // declared below. Logic is declared last and is therefore destroyed first, while the scene it
  // was given still exists.
  SceneAndLogic() { this->Logic->SetKSDLScene(this->Scene); }
  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkTarnelApplicationLogic> Logic;
  // The nodes are handed out as plain pointers without a reference of their own, so callers must
  // not use them after this struct is gone.
  vtkKSDLInteractionNode* interaction() const { return this->Logic->GetInteractionNode(); }
  vtkKSDLSelectionNode* selection() const { return this->Logic->GetSelectionNode(); }
};

/// Every action of a tool bar: its own, those of its menus and its children.
QList<QAction*> allActions(QWidget* toolBar)
{
  // The order matters to the lookups below, which return the first match: the bar's own actions
  // come first, then its children, then the entries of its menus. An action reachable in several
  // ways is listed once.
  QList<QAction*> actions = toolBar->actions();
  for (QAction* action : toolBar->findChildren<QAction*>())
  {
    if (!actions.contains(action))
    {
      actions << action;
    }
  }
  // A menu can show actions that are not children of the tool bar, so the search for children
  // alone could miss some entries.
  for (QMenu* menu : toolBar->findChildren<QMenu*>())
  {
    for (QAction* action : menu->actions())
    {
      if (!actions.contains(action))
      {
        actions << action;
      }
    }
  }
  return actions;
}

// Returns the first action of that object name in the order of allActions(), so the bar's own
// "ToolBarAction" is found before an entry of a menu. Null when there is none.
QAction* actionNamed(QWidget* toolBar, const QString& name)
{
  for (QAction* action : allActions(toolBar))
  {
    if (action->objectName() == name)
    {
      return action;
    }
  }
  return nullptr;
}

// The whole text has to match: "Select region" does not find "Select region - centered". As the
// visible text is the key, changing a label in a tool bar breaks the tests that use it.
QAction* actionWithText(QWidget* toolBar, const QString& text)
{
  for (QAction* action : allActions(toolBar))
  {
    if (action->text() == text)
    {
      return action;
    }
  }
  return nullptr;
}

/// The default action of the tool bar's tool button of that text
/// ("Crosshair", "Slice intersections").
QAction* buttonAction(QWidget* toolBar, const QString& text)
{
  for (QToolButton* button : toolBar->findChildren<QToolButton*>())
  {
    // A button of the right text is passed over when it has no default action or one that cannot
    // be checked, because the callers use the result as an on/off switch.
    if (button->text() == text && button->defaultAction() && button->defaultAction()->isCheckable())
    {
      return button->defaultAction();
    }
  }
  return nullptr;
}

vtkKSDLCrosshairNode* addCrosshair(vtkKSDLScene* scene, const char* tag, int mode)
{
  // The local reference ends with this function. The scene holds its own, so the returned pointer
  // stays valid while the node is in the scene.
  vtkNew<vtkKSDLCrosshairNode> node;
  // A null tag leaves the node without a singleton tag. Tag and mode are set before the node is
  // added, so observers of the scene meet it complete.
  if (tag)
  {
    node->SetSingletonTag(tag);
  }
  node->SetCrosshairMode(mode);
  return vtkKSDLCrosshairNode::SafeDownCast(scene->AddNode(node));
}
} // namespace

// The tests build their own scene, logic and tool bar, so they do not depend on each other's
// order. Two of them touch state of the whole application, the Python attribute and the layout
// manager, and set it back themselves.
class qTarnelViewToolBarsTest : public QObject
{
  Q_OBJECT
private slots:
  void layoutManagerSelectModule();
  void layoutManagerScriptedDisplayableManagerDirectory();
  void layoutManagerMetaObject();

  void singletonFactoryElementNames();
  void singletonFactoryWidget();
  void singletonFactoryReplacedWidget();
  void singletonFactoryInLayout();

  void mouseModeActions();
  void mouseModeWithoutScene();
  void mouseModeFollowsInteractionMode();
  void mouseModeWindowLevelModes();
  void mouseModeDefaultPlaceClass();
  void mouseModePlaceAction();
  void mouseModeBatchProcessing();
  void mouseModeMarkupsToolBar();
  void mouseModeCursor();
  void mouseModeWithoutLogic();

  void viewersCrosshairOffAndOn();
  void viewersCrosshairModeWithoutEntry();
  void viewersFollowsTheDefaultCrosshair();
  void viewersSliceIntersectionMenu();
  void viewersLineModes();
  void viewersCloseInBatch();
  void viewersWithoutLogic();
};

//-----------------------------------------------------------------------------
void qTarnelViewToolBarsTest::layoutManagerSelectModule()
{
  QWidget viewport;
  // The manager is not deleted here: its parent, the viewport, does that, which the next check
  // confirms.
  qTarnelLayoutManager* manager = new qTarnelLayoutManager(&viewport);
  QCOMPARE(manager->parent(), &viewport);
  QSignalSpy selected(manager, SIGNAL(selectModule(QString)));
  QSignalSpy layoutChanged(manager, SIGNAL(layoutChanged(int)));
  const int layout = manager->layout();
  manager->setCurrentModule("DataProbe");
  manager->setCurrentModule("");
  manager->setCurrentModule("NoSuchModule");
  // One signal per call, with the name passed on unchanged. The manager does not check it, so an
  // empty or unknown module name is the receiver's concern.
  QCOMPARE(selected.count(), 3);
  QCOMPARE(selected.at(0).at(0).toString(), QString("DataProbe"));
  QCOMPARE(selected.at(1).at(0).toString(), QString(""));
  QCOMPARE(selected.at(2).at(0).toString(), QString("NoSuchModule"));
  // The layout is not concerned.
  QCOMPARE(layoutChanged.count(), 0);
  QCOMPARE(manager->layout(), layout);
}

void qTarnelViewToolBarsTest::layoutManagerScriptedDisplayableManagerDirectory()
{
  QWidget viewport;
  LayoutManagerProbe manager(&viewport);
  QVERIFY(manager.scriptedDisplayableManagerDirectory().isEmpty());
  manager.setScriptedDisplayableManagerDirectory("/first");
  // The call by name works only while the method is known to the meta-object system, as a slot is.
  // It also shows that a later folder replaces the earlier one.
  QVERIFY(QMetaObject::invokeMethod(&manager, "setScriptedDisplayableManagerDirectory", Q_ARG(QString, "/second")));
  QCOMPARE(manager.scriptedDisplayableManagerDirectory(), QString("/second"));

  // The attribute is set before the second manager is built and holds while the folder is passed
  // in, so the setter has nothing to record.
  qTarnelCoreApplication::setAttribute(qTarnelCoreApplication::AA_PythonDisabled, true);
  LayoutManagerProbe withoutPython(&viewport);
  withoutPython.setScriptedDisplayableManagerDirectory("/anything");
  // Reset before the check, because a failing QVERIFY leaves the function at once and would leave
  // Python disabled for the tests that follow.
  qTarnelCoreApplication::setAttribute(qTarnelCoreApplication::AA_PythonDisabled, false);
  QVERIFY(withoutPython.scriptedDisplayableManagerDirectory().isEmpty());
}

void qTarnelViewToolBarsTest::layoutManagerMetaObject()
{
  const QMetaObject& meta = qTarnelLayoutManager::staticMetaObject;
  QCOMPARE(QString(meta.className()), QString("qTarnelLayoutManager"));
  // methodCount() includes inherited methods and methodOffset() is their number, so the difference
  // is what the class adds itself. A new signal, slot or invokable method changes it, and this
  // test has to follow.
  QCOMPARE(meta.methodCount() - meta.methodOffset(), 2);
  // moc lists signals before slots, so the signal comes first whatever the order in the class.
  // Signatures are stored in normalised form, where a const QString& parameter reads QString.
  QCOMPARE(meta.method(meta.methodOffset()).methodSignature(), QByteArray("selectModule(QString)"));
  QCOMPARE(meta.method(meta.methodOffset()).methodType(), QMetaMethod::Signal);
  QCOMPARE(meta.method(meta.methodOffset() + 1).methodSignature(),
    QByteArray("setScriptedDisplayableManagerDirectory(QString)"));
}

//-----------------------------------------------------------------------------
void qTarnelViewToolBarsTest::singletonFactoryElementNames()
{
  qTarnelSingletonViewFactory factory;
  QVERIFY(!factory.useCachedViews());
  // With no tag name set the list holds one empty string. It is not an empty list.
  QCOMPARE(factory.supportedElementNames(), QStringList() << QString());
  factory.setTagName("myWidget");
  QCOMPARE(factory.tagName(), QString("myWidget"));
  QCOMPARE(factory.supportedElementNames(), QStringList() << "myWidget");
  QDomDocument document;
  // A fresh document is enough here: the decision rests on the element's tag name, and the element
  // needs no place in a tree.
  QVERIFY(factory.isElementSupported(document.createElement("myWidget")));
  QVERIFY(!factory.isElementSupported(document.createElement("view")));
}

void qTarnelViewToolBarsTest::singletonFactoryWidget()
{
  CountingSingletonViewFactory factory;
  factory.setTagName("myWidget");
  QDomDocument document;
  // Without a widget: null views.
  QVERIFY(!factory.createViewFromXML(document.createElement("myWidget")));

  QWidget* widget = new QWidget;
  factory.setWidget(widget);
  // Setting the same widget again must not bind its destruction a second time. The count of 1
  // after the deletion below would be 2 otherwise.
  factory.setWidget(widget);
  QCOMPARE(factory.widget(), widget);
  // Waits, hidden, in the holder.
  QVERIFY(widget->parentWidget());
  QVERIFY(!widget->isVisible());
  // Any element gets the widget: choosing the factory is the caller's part.
  QCOMPARE(factory.createViewFromXML(document.createElement("otherElement")), widget);

  delete widget;
  QCOMPARE(factory.DestroyedCalls, 1);
  // The factory drops its pointer when the widget dies, so both the getter and a new request give
  // null and not a dangling pointer.
  QVERIFY(!factory.widget());
  QVERIFY(!factory.createViewFromXML(document.createElement("myWidget")));
}

void qTarnelViewToolBarsTest::singletonFactoryReplacedWidget()
{
  // A QPointer turns null when its object is deleted, which is how the test can tell after the
  // inner scope whether the factory took the widgets with it.
  QPointer<QWidget> first = new QWidget;
  QPointer<QWidget> second = new QWidget;
  {
    CountingSingletonViewFactory factory;
    factory.setWidget(first);
    // The first widget's parent is the factory's holder. It is kept here to see that the replaced
    // widget stays there, and to give the third widget the same parent.
    QWidget* holder = first->parentWidget();
    factory.setWidget(second);
    // The previous widget is neither deleted nor moved.
    QVERIFY(first);
    QCOMPARE(first->parentWidget(), holder);
    // Its destruction is no longer followed.
    QPointer<QWidget> third = new QWidget(holder);
    // This widget was a child of the holder but was never passed to setWidget. Its deletion is not
    // reported, so being in the holder is not enough to be followed.
    delete third;
    QCOMPARE(factory.DestroyedCalls, 0);
    QCOMPARE(factory.widget(), second.data());
  }
  // Both still waited in the holder: they go with the factory.
  QVERIFY(!first);
  QVERIFY(!second);
}

void qTarnelViewToolBarsTest::singletonFactoryInLayout()
{
  SceneAndLogic scene;
  QWidget viewport;
  viewport.setLayout(new QVBoxLayout);
  viewport.resize(200, 200);
  // The widget is made outside the inner scope and watched by a QPointer, because its fate after
  // the manager and the factory are gone is part of the test.
  QPointer<QWidget> widget = new QWidget;
  widget->setObjectName("MyPanel");
  {
    qTarnelLayoutManager manager(&viewport);
    manager.setKSDLScene(scene.Scene);
    // The manager is the factory's parent, so the factory is deleted with it at the end of the
    // inner scope.
    qTarnelSingletonViewFactory* factory = new qTarnelSingletonViewFactory(&manager);
    factory->setTagName("myPanel");
    // Tag and widget are set before the factory is registered, so it can already answer when the
    // layout asks for a "myPanel" element.
    factory->setWidget(widget);
    manager.registerViewFactory(factory);
    // The layout node is looked up after the manager received the scene. The description below can
    // be added only once this node exists.
    vtkKSDLLayoutNode* layoutNode =
      vtkKSDLLayoutNode::SafeDownCast(scene.Scene->GetFirstNodeByClass("vtkKSDLLayoutNode"));
    QVERIFY(layoutNode);
    QVERIFY(
      layoutNode->AddLayoutDescription(501, "<layout type=\"horizontal\"><item><myPanel></myPanel></item></layout>"));
    // The number 501 is the link between the description and the layout: the manager finds the XML
    // under it, meets the element myPanel and asks the factory with that tag name for a view.
    manager.setLayout(501);
    QCOMPARE(manager.layout(), 501);
    viewport.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewport));
    // The layout took the widget into the viewport.
    QVERIFY(widget->isVisible());
    QVERIFY(viewport.isAncestorOf(widget));
    // A second request while it is shown gets the same widget, with a report.
    QTest::ignoreMessage(QtCriticalMsg, "qTarnelSingletonViewFactory::createViewFromXML - Widget for view "
                                        "\"myPanel\" is already in use within the current layout!");
    QDomDocument document;
    // The expected message has to be announced before this call, and its text must match exactly.
    // Qt Test also reports a failure if an announced message never comes.
    QCOMPARE(factory->viewFromXML(document.createElement("myPanel")), widget.data());
    viewport.hide();
  }
  // A widget in a layout belongs to the viewport and outlives the factory.
  QVERIFY(widget);
  // The widget is now a child of the viewport and would be deleted with it. Deleting it earlier is
  // fine, as a child leaves its parent's list when it is destroyed.
  delete widget;
}

//-----------------------------------------------------------------------------
void qTarnelViewToolBarsTest::mouseModeActions()
{
  qTarnelMouseModeToolBar toolBar("Mouse Interaction");
  QCOMPARE(toolBar.defaultPlaceClassName(), QString("vtkKSDLMarkupsFiducialNode"));
  QList<QAction*> actions = toolBar.actions();
  // No logic or scene has been set: the actions exist as soon as the bar is constructed.
  QCOMPARE(actions.size(), 4);
  QCOMPARE(actions.at(0)->objectName(), QString("AdjustViewAction"));
  QCOMPARE(actions.at(1)->objectName(), QString("AdjustWindowLevelAction"));
  QCOMPARE(actions.at(2)->objectName(), QString("PlaceWidgetAction"));
  QCOMPARE(actions.at(3)->objectName(), QString("ToolBarAction"));
  QCOMPARE(actions.at(0)->text(), QString("View"));
  // The action's data is the interaction mode it stands for: 2 for View, 5 for Window/level and 1
  // for Place. The tests below find the same numbers in the interaction node after a trigger.
  QCOMPARE(actions.at(0)->data().toInt(), 2);
  QCOMPARE(actions.at(1)->text(), QString("Window/level"));
  QCOMPARE(actions.at(1)->data().toInt(), 5);
  QCOMPARE(actions.at(2)->data().toInt(), 1);
  // Place stays hidden until the selection node says that a placement is valid, as
  // mouseModePlaceAction() shows.
  QVERIFY(!actions.at(2)->isVisible());
  QVERIFY(!actions.at(0)->icon().isNull());
  QVERIFY(!actions.at(1)->icon().isNull());
  QVERIFY(!actions.at(3)->icon().isNull());
  QStringList modes;
  for (QAction* action : actions.at(1)->menu()->actions())
  {
    modes << action->text();
  }
  // The order of the entries agrees with the mode numbers used in mouseModeWindowLevelModes(),
  // where "Select region" is 1 and "Select region - centered" is 2.
  QCOMPARE(modes, QStringList() << "Adjust"
                                << "Select region"
                                << "Select region - centered");
  QMenu* placeMenu = toolBar.findChild<QMenu*>("PlaceWidgetMenu");
  QVERIFY(placeMenu);
  QCOMPARE(placeMenu->actions().size(), 2);
  QCOMPARE(placeMenu->actions().at(0)->objectName(), QString("ToolBarAction"));
  QCOMPARE(placeMenu->actions().at(1)->objectName(), QString("PlaceWidgetToolBarAction"));
  // The lookup returns the entry whose object name was asked for, and null when the menu has none,
  // as for the line node, whose class was never registered here.
  QCOMPARE(toolBar.actionFromPlaceNodeClassName("PlaceWidgetToolBarAction", placeMenu), placeMenu->actions().at(1));
  QVERIFY(!toolBar.actionFromPlaceNodeClassName("vtkKSDLMarkupsLineNode", placeMenu));
}

void qTarnelViewToolBarsTest::mouseModeWithoutScene()
{
  SceneAndLogic scene;
  qTarnelMouseModeToolBar toolBar;
  // The logic is set before the scene, because the bar gets its interaction node through the
  // logic.
  toolBar.setApplicationLogic(scene.Logic);
  toolBar.setKSDLScene(scene.Scene);
  QVERIFY(toolBar.isEnabled());
  QCOMPARE(toolBar.interactionNode(), scene.interaction());
  // Without a scene the bar also lets go of the interaction node, although the logic and its node
  // still exist.
  toolBar.setKSDLScene(nullptr);
  QVERIFY(!toolBar.isEnabled());
  QVERIFY(!toolBar.interactionNode());

  // A scene whose logic yields no interaction node leaves the bar disabled.
  vtkNew<vtkKSDLScene> bareScene;
  vtkNew<vtkTarnelApplicationLogic> otherLogic;
  qTarnelMouseModeToolBar other;
  // This logic is never connected to a scene, so it has no interaction node to offer, and having a
  // scene and a logic is not enough to enable the bar.
  other.setApplicationLogic(otherLogic);
  other.setKSDLScene(bareScene);
  QVERIFY(!other.isEnabled());
}

void qTarnelViewToolBarsTest::mouseModeFollowsInteractionMode()
{
  SceneAndLogic scene;
  qTarnelMouseModeToolBar toolBar;
  toolBar.setApplicationLogic(scene.Logic);
  toolBar.setKSDLScene(scene.Scene);
  QAction* view = actionNamed(&toolBar, "AdjustViewAction");
  QAction* windowLevel = actionNamed(&toolBar, "AdjustWindowLevelAction");
  // The node starts in mode 2, and the bar picks that up when it receives the scene, without
  // waiting for a change.
  QVERIFY(view->isChecked());
  scene.interaction()->SetCurrentInteractionMode(5);
  QVERIFY(windowLevel->isChecked());
  QVERIFY(!view->isChecked());
  // A mode that no action carries checks nothing.
  scene.interaction()->SetCurrentInteractionMode(42);
  QVERIFY(!view->isChecked());
  QVERIFY(!windowLevel->isChecked());
  QVERIFY(!actionNamed(&toolBar, "PlaceWidgetAction")->isChecked());
  // Choosing View writes the mode and leaves the selection node alone.
  const std::string placeClass = scene.selection()->GetActivePlaceNodeClassName();
  view->trigger();
  QCOMPARE(scene.interaction()->GetCurrentInteractionMode(), 2);
  windowLevel->trigger();
  QCOMPARE(scene.interaction()->GetCurrentInteractionMode(), 5);
  QCOMPARE(std::string(scene.selection()->GetActivePlaceNodeClassName()), placeClass);
  toolBar.switchToViewTransformMode();
  QCOMPARE(scene.interaction()->GetCurrentInteractionMode(), 2);
  // The two switch methods write the same modes as the actions do, 2 for View and 1 for Place, so
  // the node remains the one place where the mode is kept.
  toolBar.switchPlaceMode();
  QCOMPARE(scene.interaction()->GetCurrentInteractionMode(), 1);
  toolBar.setPersistence(true);
  QCOMPARE(scene.interaction()->GetPlaceModePersistence(), 1);
  toolBar.setPersistence(false);
  QCOMPARE(scene.interaction()->GetPlaceModePersistence(), 0);
}

void qTarnelViewToolBarsTest::mouseModeWindowLevelModes()
{
  SceneAndLogic scene;
  qTarnelMouseModeToolBar toolBar;
  toolBar.setApplicationLogic(scene.Logic);
  toolBar.setKSDLScene(scene.Scene);
  QAction* windowLevel = actionNamed(&toolBar, "AdjustWindowLevelAction");
  QAction* adjust = actionWithText(&toolBar, "Adjust");
  QAction* centered = actionWithText(&toolBar, "Select region - centered");
  // No attribute has been written yet, and a missing one counts as "Adjust".
  QVERIFY(adjust->isChecked());
  // Choosing an entry does two things: it stores the entry's text in the node's attribute and
  // switches from View, mode 2, to window/level, mode 5.
  centered->trigger();
  QCOMPARE(QString(scene.interaction()->GetAttribute("AdjustWindowLevelMode")),
    QString(vtkKSDLWindowLevelWidget::GetAdjustWindowLevelModeAsString(2)));
  QCOMPARE(scene.interaction()->GetCurrentInteractionMode(), 5);
  QVERIFY(windowLevel->isChecked());
  QVERIFY(centered->isChecked());
  // The attribute read back checks its entry; anything else is "Adjust".
  scene.interaction()->SetAttribute("AdjustWindowLevelMode",
    vtkKSDLWindowLevelWidget::GetAdjustWindowLevelModeAsString(1));
  QVERIFY(actionWithText(&toolBar, "Select region")->isChecked());
  scene.interaction()->SetAttribute("AdjustWindowLevelMode", "garbage");
  QVERIFY(adjust->isChecked());
  // The mode texts go there and back.
  for (int mode = 0; mode < 3; ++mode)
  {
    QCOMPARE(vtkKSDLWindowLevelWidget::GetAdjustWindowLevelModeFromString(
               vtkKSDLWindowLevelWidget::GetAdjustWindowLevelModeAsString(mode)),
      mode);
  }
  // For null and unknown text the conversion answers -1, which is no mode. Falling back to
  // "Adjust", as seen above, is therefore done by the tool bar.
  QCOMPARE(vtkKSDLWindowLevelWidget::GetAdjustWindowLevelModeFromString(nullptr), -1);
  QCOMPARE(vtkKSDLWindowLevelWidget::GetAdjustWindowLevelModeFromString("garbage"), -1);
}

void qTarnelViewToolBarsTest::mouseModeDefaultPlaceClass()
{
  SceneAndLogic scene;
  qTarnelMouseModeToolBar toolBar;
  toolBar.setApplicationLogic(scene.Logic);
  toolBar.setKSDLScene(scene.Scene);
  // QString turns a null pointer into an empty string, so this holds whether the node has no name
  // or an empty one.
  QVERIFY(QString(scene.selection()->GetActivePlaceNodeClassName()).isEmpty());
  // Triggering Place only sets the mode.
  actionNamed(&toolBar, "PlaceWidgetAction")->trigger();
  QCOMPARE(scene.interaction()->GetCurrentInteractionMode(), 1);
  QVERIFY(QString(scene.selection()->GetActivePlaceNodeClassName()).isEmpty());
  scene.interaction()->SetCurrentInteractionMode(2);
  // An action of place mode chosen through the bar's slot names the default
  // place class when the selection node names none.
  toolBar.setDefaultPlaceClassName("vtkKSDLMarkupsCurveNode");
  // This action is not part of the bar. It carries the place mode in its data, as the bar's
  // actions do, and is connected by hand to drive the slot directly.
  QAction placeMode(nullptr);
  placeMode.setCheckable(true);
  placeMode.setData(1);
  QObject::connect(&placeMode, SIGNAL(toggled(bool)), &toolBar, SLOT(interactionModeActionTriggered(bool)));
  placeMode.setChecked(true);
  QCOMPARE(scene.interaction()->GetCurrentInteractionMode(), 1);
  QCOMPARE(QString(scene.selection()->GetActivePlaceNodeClassName()), QString("vtkKSDLMarkupsCurveNode"));
  // A class already named stays.
  scene.interaction()->SetCurrentInteractionMode(2);
  scene.selection()->SetReferenceActivePlaceNodeClassName("vtkKSDLMarkupsLineNode");
  // toggled() is emitted only when the state changes, so the action has to be unchecked before
  // checking it can call the slot again.
  placeMode.setChecked(false);
  placeMode.setChecked(true);
  QCOMPARE(QString(scene.selection()->GetActivePlaceNodeClassName()), QString("vtkKSDLMarkupsLineNode"));
}

void qTarnelViewToolBarsTest::mouseModePlaceAction()
{
  SceneAndLogic scene;
  qTarnelMouseModeToolBar toolBar;
  toolBar.setApplicationLogic(scene.Logic);
  toolBar.setKSDLScene(scene.Scene);
  QAction* place = actionNamed(&toolBar, "PlaceWidgetAction");
  QAction* toolBarAction = actionNamed(&toolBar, "ToolBarAction");
  QVERIFY(!place->isVisible());
  QVERIFY(toolBarAction->isVisible());
  // The entry registered here supplies the action's icon and its text "Point List". The tool tip
  // comes from elsewhere, as its wording differs.
  scene.selection()->AddNewPlaceNodeClassNameToList("vtkKSDLMarkupsFiducialNode", ":/Icons/MarkupsDisplayToolBar.png",
    "Point List");
  scene.selection()->SetReferenceActivePlaceNodeClassName("vtkKSDLMarkupsFiducialNode");
  // No node of this ID is added to the scene. The bar shows Place nevertheless, so visibility does
  // not depend on the node itself being there.
  scene.selection()->SetActivePlaceNodeID("vtkKSDLMarkupsFiducialNode1");
  scene.selection()->SetActivePlaceNodePlacementValid(true);
  QVERIFY(place->isVisible());
  // Place and ToolBarAction take turns: one is hidden when the other is shown, depending on
  // whether a placement is valid.
  QVERIFY(!toolBarAction->isVisible());
  QCOMPARE(place->text(), QString("Point List"));
  QCOMPARE(place->toolTip(), QString("Place a control point"));
  QVERIFY(!place->icon().isNull());
  // A class that is not in the placeable list: shown, without text or icon.
  QTest::ignoreMessage(QtWarningMsg, "Failed to load icon from resource  \"\"");
  scene.selection()->SetReferenceActivePlaceNodeClassName("vtkKSDLMarkupsAngleNode");
  QVERIFY(place->isVisible());
  QVERIFY(place->text().isEmpty());
  // The sizes are checked and not isNull(), because an icon can be made from a file without an
  // image: it is then not null and still has nothing to draw.
  QVERIFY(place->icon().availableSizes().isEmpty());
  // The class name and the ID stay as they are, so this shows that the flag alone is enough to
  // hide the action.
  scene.selection()->SetActivePlaceNodePlacementValid(false);
  QVERIFY(!place->isVisible());
  QVERIFY(toolBarAction->isVisible());
}

void qTarnelViewToolBarsTest::mouseModeBatchProcessing()
{
  SceneAndLogic scene;
  qTarnelMouseModeToolBar toolBar;
  toolBar.setApplicationLogic(scene.Logic);
  toolBar.setKSDLScene(scene.Scene);
  QVERIFY(toolBar.isEnabled());
  // During a batch the bar is disabled as a whole. At the end it is enabled again and must show
  // the same interaction node as before.
  scene.Scene->StartState(vtkKSDLScene::BatchProcessState);
  QVERIFY(!toolBar.isEnabled());
  scene.Scene->EndState(vtkKSDLScene::BatchProcessState);
  QVERIFY(toolBar.isEnabled());
  QCOMPARE(toolBar.interactionNode(), scene.interaction());
}

void qTarnelViewToolBarsTest::mouseModeMarkupsToolBar()
{
  qTarnelMouseModeToolBar toolBar;
  QTest::ignoreMessage(QtDebugMsg,
    "qTarnelMouseModeToolBar::toggleMarkupsToolBar: no main window is available, toolbar is not added");
  // No QMainWindow exists in this test yet, and the bar reports that with a debug message and does
  // nothing else.
  toolBar.toggleMarkupsToolBar();
  {
    // The bar under test is not placed in this window, so it has to find the window through the
    // application. The inner scope removes the window again at its end.
    QMainWindow window;
    QToolBar* markups = window.addToolBar("Markups");
    markups->setObjectName("MarkupsToolBar");
    window.show();
    // isVisible() is true only when the parents are shown too, so the window has to be shown
    // before the toggling can be observed.
    QVERIFY(markups->isVisible());
    actionNamed(&toolBar, "ToolBarAction")->trigger();
    QVERIFY(!markups->isVisible());
    // The entry of the place menu does the same as the bar's own action: two triggers in a row
    // hide the tool bar and show it again.
    actionNamed(&toolBar, "PlaceWidgetToolBarAction")->trigger();
    QVERIFY(markups->isVisible());
    // Without such a tool bar nothing happens.
    markups->setObjectName("SomethingElse");
    toolBar.toggleMarkupsToolBar();
    QVERIFY(markups->isVisible());
  }
}

void qTarnelViewToolBarsTest::mouseModeCursor()
{
  qTarnelApplication* app = qTarnelApplication::application();
  SceneAndLogic scene;
  QWidget viewport;
  viewport.setLayout(new QVBoxLayout);
  viewport.resize(400, 300);
  qTarnelLayoutManager manager(&viewport);
  // The tool bar is never given this manager: it reaches the slice views through the application's
  // layout manager, so it must be registered there.
  app->setLayoutManager(&manager);
  manager.setKSDLScene(scene.Scene);
  manager.setLayout(3);
  viewport.show();
  QVERIFY(QTest::qWaitForWindowExposed(&viewport));
  QCOMPARE(manager.sliceViewNames().size(), 3);
  // The yellow view follows an interaction node of its own.
  vtkNew<vtkKSDLInteractionNode> otherInteraction;
  // A singleton tag of its own keeps this node a second one beside the interaction node of the
  // logic.
  otherInteraction->SetSingletonTag("Other");
  scene.Scene->AddNode(otherInteraction);
  // The reference is made by ID, so the node has to be in the scene first: it receives its ID when
  // it is added.
  manager.sliceWidget("Yellow")->ksdlSliceNode()->SetNodeReferenceID(
    vtkKSDLAbstractViewNode::GetInteractionNodeReferenceRole(), otherInteraction->GetID());
  qKSDLSliceView* red = manager.sliceWidget("Red")->sliceView();
  qKSDLSliceView* yellow = manager.sliceWidget("Yellow")->sliceView();
  // The cross cursor serves as a marker. As long as it is still there, the bar has not touched
  // this view.
  yellow->setViewCursor(QCursor(Qt::CrossCursor));

  qTarnelMouseModeToolBar toolBar;
  toolBar.setApplicationLogic(scene.Logic);
  toolBar.setKSDLScene(scene.Scene);
  scene.interaction()->SetCurrentInteractionMode(5);
  // The window/level icon became the cursor of the views that follow the
  // bar's interaction node.
  QCOMPARE(red->cursor().shape(), Qt::BitmapCursor);
  QVERIFY(!red->cursor().pixmap().isNull());
  QCOMPARE(yellow->cursor().shape(), Qt::CrossCursor);
  // Mode 2 brings the arrow back to the red view, while the yellow one still has its marker.
  scene.interaction()->SetCurrentInteractionMode(2);
  QCOMPARE(red->cursor().shape(), Qt::ArrowCursor);
  QCOMPARE(yellow->cursor().shape(), Qt::CrossCursor);
  // A mode without an action leaves the cursor as it was.
  scene.interaction()->SetCurrentInteractionMode(5);
  scene.interaction()->SetCurrentInteractionMode(42);
  QCOMPARE(red->cursor().shape(), Qt::BitmapCursor);
  // The manager is a local object, so the application must let go of it before it is destroyed at
  // the end of this function.
  app->setLayoutManager(nullptr);
  viewport.hide();
}

void qTarnelViewToolBarsTest::mouseModeWithoutLogic()
{
  SceneAndLogic scene;
  qTarnelMouseModeToolBar toolBar;
  // The bar has a scene with an interaction node in it but no logic, and it does not search the
  // scene itself.
  toolBar.setKSDLScene(scene.Scene);
  QVERIFY(!toolBar.interactionNode());
  // An announced message is used up by one occurrence, so it is announced again before the second
  // call.
  QTest::ignoreMessage(QtWarningMsg, "Mouse Mode Tool Bar not set up with application logic");
  toolBar.switchPlaceMode();
  QTest::ignoreMessage(QtWarningMsg, "Mouse Mode Tool Bar not set up with application logic");
  toolBar.switchToViewTransformMode();
  QTest::ignoreMessage(QtWarningMsg, "setPersistence : no interaction node found to toggle.");
  toolBar.setPersistence(true);
  QTest::ignoreMessage(QtDebugMsg, "setAdjustWindowLevelMode: no interaction node");
  toolBar.setAdjustWindowLevelMode(1);
  // The scene's node is still in its initial mode 2: the calls above reported their problem and
  // changed nothing.
  QCOMPARE(scene.interaction()->GetCurrentInteractionMode(), 2);
}

//-----------------------------------------------------------------------------
void qTarnelViewToolBarsTest::viewersCrosshairOffAndOn()
{
  SceneAndLogic scene;
  // Two nodes with different tags are needed here, because a choice in the bar has to reach all
  // crosshair nodes of the scene and not just the default one.
  vtkKSDLCrosshairNode* defaultNode = addCrosshair(scene.Scene, "default", 0);
  vtkKSDLCrosshairNode* otherNode = addCrosshair(scene.Scene, "other", 0);
  qTarnelViewersToolBar toolBar("Crosshair Selection");
  toolBar.setApplicationLogic(scene.Logic);
  toolBar.setKSDLScene(scene.Scene);
  QVERIFY(toolBar.isEnabled());
  QAction* toggle = buttonAction(&toolBar, "Crosshair");
  QVERIFY(toggle);
  QVERIFY(!toggle->isChecked());
  // Before any mode was chosen, switching on shows the basic crosshair.
  toggle->trigger();
  QCOMPARE(defaultNode->GetCrosshairMode(), 1);
  QCOMPARE(otherNode->GetCrosshairMode(), 1);
  actionWithText(&toolBar, "Small basic crosshair")->trigger();
  QCOMPARE(defaultNode->GetCrosshairMode(), 5);
  QCOMPARE(otherNode->GetCrosshairMode(), 5);
  // Switching off writes mode 0 to the nodes, while the bar remembers the mode last chosen. That
  // is why the next trigger brings back 5 and not the initial 1.
  toggle->trigger();
  QCOMPARE(defaultNode->GetCrosshairMode(), 0);
  QCOMPARE(otherNode->GetCrosshairMode(), 0);
  toggle->trigger();
  QCOMPARE(defaultNode->GetCrosshairMode(), 5);
  QCOMPARE(otherNode->GetCrosshairMode(), 5);
  actionWithText(&toolBar, "Thick crosshair")->trigger();
  QCOMPARE(otherNode->GetCrosshairThickness(), 3);
  actionWithText(&toolBar, "Jump slices - centered")->trigger();
  QCOMPARE(defaultNode->GetCrosshairBehavior(), 2);
  QCOMPARE(otherNode->GetCrosshairBehavior(), 2);
}

void qTarnelViewToolBarsTest::viewersCrosshairModeWithoutEntry()
{
  SceneAndLogic scene;
  // The node has its mode before the bar receives the scene, so the first check is about reading
  // the existing state and the second about following a change.
  vtkKSDLCrosshairNode* node = addCrosshair(scene.Scene, "default", 5);
  qTarnelViewersToolBar toolBar;
  toolBar.setApplicationLogic(scene.Logic);
  toolBar.setKSDLScene(scene.Scene);
  QVERIFY(actionWithText(&toolBar, "Small basic crosshair")->isChecked());
  node->SetCrosshairMode(3);
  // No entry for 3: the marks stay, the crosshair shows as on.
  QVERIFY(actionWithText(&toolBar, "Small basic crosshair")->isChecked());
  QVERIFY(buttonAction(&toolBar, "Crosshair")->isChecked());
}

void qTarnelViewToolBarsTest::viewersFollowsTheDefaultCrosshair()
{
  SceneAndLogic scene;
  vtkKSDLCrosshairNode* defaultNode = addCrosshair(scene.Scene, "default", 1);
  vtkKSDLCrosshairNode* lastNode = addCrosshair(scene.Scene, "other", 1);
  qTarnelViewersToolBar toolBar;
  toolBar.setApplicationLogic(scene.Logic);
  toolBar.setKSDLScene(scene.Scene);
  QAction* toggle = buttonAction(&toolBar, "Crosshair");
  QVERIFY(toggle->isChecked());
  // The node the bar shows is the default one, which is not the scene's last
  // crosshair node: its change reaches the bar, and the bar switches every
  // node off with it.
  defaultNode->SetCrosshairMode(0);
  QVERIFY(!toggle->isChecked());
  // Only the default node was changed by the test, so the 0 found here was written by the bar in
  // reaction to it.
  QCOMPARE(lastNode->GetCrosshairMode(), 0);
  defaultNode->SetCrosshairThickness(2);
  QVERIFY(actionWithText(&toolBar, "Medium crosshair")->isChecked());
}

void qTarnelViewToolBarsTest::viewersSliceIntersectionMenu()
{
  SceneAndLogic scene;
  qTarnelViewersToolBar toolBar;
  toolBar.setApplicationLogic(scene.Logic);
  toolBar.setKSDLScene(scene.Scene);
  QMenu* menu = nullptr;
  // The menus are told apart by their titles, as the bar has several of them.
  for (QMenu* candidate : toolBar.findChildren<QMenu*>())
  {
    if (candidate->title() == "Slice intersections")
    {
      menu = candidate;
    }
  }
  QVERIFY(menu);
  // This first menu is a mere starting value that the loop replaces. The title check below makes
  // sure that the right one was found.
  QMenu* options = toolBar.findChild<QMenu*>();
  for (QMenu* candidate : toolBar.findChildren<QMenu*>())
  {
    if (candidate->title() == "Interaction options")
    {
      options = candidate;
    }
  }
  QCOMPARE(options->title(), QString("Interaction options"));
  QAction* interaction = actionWithText(&toolBar, "Interaction");
  QAction* visibility = buttonAction(&toolBar, "Slice intersections");
  QVERIFY(visibility);
  // The signal is emitted by hand so that the bar refreshes the menu's entries without a popup
  // opening, which would take over the input.
  emit menu->aboutToShow();
  // Interaction off: the line styles are disabled; intersections hidden:
  // the options are disabled and Interaction stays enabled.
  QVERIFY(!actionWithText(&toolBar, "Full lines")->isEnabled());
  QVERIFY(!actionWithText(&toolBar, "Thick lines")->isEnabled());
  QVERIFY(!options->isEnabled());
  QVERIFY(interaction->isEnabled());
  visibility->trigger();
  QVERIFY(scene.Logic->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesVisibility));
  interaction->trigger();
  QVERIFY(scene.Logic->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesInteractive));
  // Visibility and interaction were switched on since the last refresh, so the menu has to be told
  // again that it opens before the enabled states are checked.
  emit menu->aboutToShow();
  QVERIFY(actionWithText(&toolBar, "Full lines")->isEnabled());
  QVERIFY(actionWithText(&toolBar, "Skip line crossings")->isEnabled());
  QVERIFY(options->isEnabled());
  QVERIFY(actionWithText(&toolBar, "Translate")->isChecked());
  QVERIFY(actionWithText(&toolBar, "Rotate")->isChecked());
  // Translate and Rotate are on from the start, so triggering them switches them off, each with
  // its own flag in the logic.
  actionWithText(&toolBar, "Rotate")->trigger();
  QVERIFY(!scene.Logic->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesRotation));
  actionWithText(&toolBar, "Translate")->trigger();
  QVERIFY(!scene.Logic->GetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesTranslation));
  // The logic changed elsewhere: the menu opens with fresh marks.
  scene.Logic->SetIntersectingSlicesEnabled(vtkKSDLApplicationLogic::IntersectingSlicesRotation, true);
  emit menu->aboutToShow();
  QVERIFY(actionWithText(&toolBar, "Rotate")->isChecked());
}

void qTarnelViewToolBarsTest::viewersLineModes()
{
  SceneAndLogic scene;
  qTarnelViewersToolBar toolBar;
  toolBar.setApplicationLogic(scene.Logic);
  toolBar.setKSDLScene(scene.Scene);
  QVERIFY(actionWithText(&toolBar, "Full lines")->isChecked());
  QVERIFY(actionWithText(&toolBar, "Fine lines")->isChecked());
  // The number 1 stands for full lines and 0 for skipping the crossings, as the trigger below
  // shows.
  QCOMPARE(scene.Logic->GetIntersectingSlicesIntersectionMode(), 1);
  actionWithText(&toolBar, "Skip line crossings")->trigger();
  QCOMPARE(scene.Logic->GetIntersectingSlicesIntersectionMode(), 0);
  actionWithText(&toolBar, "Thick lines")->trigger();
  // These numbers are one lower than those of the crosshair: medium and thick lines are 1 and 2,
  // while a medium and a thick crosshair are 2 and 3.
  QCOMPARE(scene.Logic->GetIntersectingSlicesLineThicknessMode(), 2);
  actionWithText(&toolBar, "Medium lines")->trigger();
  QCOMPARE(scene.Logic->GetIntersectingSlicesLineThicknessMode(), 1);
}

void qTarnelViewToolBarsTest::viewersCloseInBatch()
{
  SceneAndLogic scene;
  qTarnelViewersToolBar toolBar;
  toolBar.setApplicationLogic(scene.Logic);
  QVERIFY(toolBar.isEnabled());
  // The scene is taken away and set again, so the bar starts the batch below enabled by a scene
  // set explicitly.
  toolBar.setKSDLScene(nullptr);
  toolBar.setKSDLScene(scene.Scene);
  QVERIFY(toolBar.isEnabled());
  scene.Scene->StartState(vtkKSDLScene::BatchProcessState);
  // The scene closes while the batch state is still active. This nesting is what leaves the bar
  // disabled after the batch has ended.
  scene.Scene->Clear(false);
  scene.Scene->EndState(vtkKSDLScene::BatchProcessState);
  // The end of the close came inside the batch: the bar waits for an import.
  QVERIFY(!toolBar.isEnabled());
  scene.Scene->StartState(vtkKSDLScene::ImportState);
  scene.Scene->EndState(vtkKSDLScene::ImportState);
  QVERIFY(toolBar.isEnabled());
  // The same call outside a batch: the bar is enabled again when the close is over, without any
  // import.
  scene.Scene->Clear(false);
  QVERIFY(toolBar.isEnabled());
  toolBar.setKSDLScene(nullptr);
  QVERIFY(!toolBar.isEnabled());
}

void qTarnelViewToolBarsTest::viewersWithoutLogic()
{
  SceneAndLogic scene;
  qTarnelViewersToolBar toolBar;
  toolBar.setKSDLScene(scene.Scene);
  // The message begins with the full signature of the method, so renaming the method or changing
  // its parameter means changing the text here as well.
  QTest::ignoreMessage(QtWarningMsg,
    "void qTarnelViewersToolBarPrivate::setIntersectingSlicesLineThicknessMode(int)  failed: application logic is "
    "invalid");
  actionWithText(&toolBar, "Thick lines")->trigger();
  QTest::ignoreMessage(QtWarningMsg,
    "void qTarnelViewersToolBarPrivate::setIntersectingSlicesVisibility(bool)  failed: application logic is invalid");
  buttonAction(&toolBar, "Slice intersections")->trigger();
  // The logic was never given to the bar, so its thickness is still the initial 0 and not the 2 of
  // "Thick lines".
  QCOMPARE(scene.Logic->GetIntersectingSlicesLineThicknessMode(), 0);
  // Without a scene the crosshair entries do nothing.
  qTarnelViewersToolBar sceneless;
  // Nothing is left to compare without a scene, so the test passes if the trigger simply returns.
  buttonAction(&sceneless, "Crosshair")->trigger();
}

// Gives access to a test class that is local to this source file. The caller owns the new object.
QObject* newViewToolBarsTest()
{
  return new qTarnelViewToolBarsTest;
}

#include "qTarnelViewToolBarsTest.moc"
