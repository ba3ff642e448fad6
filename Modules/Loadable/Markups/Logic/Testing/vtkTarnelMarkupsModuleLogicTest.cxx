// Tests of the markups logic: registered types and their events, new nodes
// with display defaults and the active list, the module-logic registry,
// all-point operations, slice and camera jumps, markups, point list and
// annotation files, control points to and from tables.

#include "vtkTarnelMarkupsLogic.h"

#include <vtkTarnelMarkupsAngleWidget.h>
#include <vtkTarnelMarkupsCurveWidget.h>
#include <vtkTarnelMarkupsInteractionWidget.h>
#include <vtkTarnelLineWidget.h>
#include <vtkTarnelMarkupsPlaneWidget.h>
#include <vtkTarnelMarkupsPointListWidget.h>
#include <vtkTarnelMarkupsROIWidget.h>

#include <vtkKSDLMarkupsJsonStorageNode.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLCameraNode.h>
#include <vtkKSDLMarkupsAngleNode.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsFiducialNode.h>
#include <vtkKSDLMarkupsFiducialStorageNode.h>
#include <vtkKSDLMarkupsLineNode.h>
#include <vtkKSDLMarkupsPlaneDisplayNode.h>
#include <vtkKSDLMarkupsPlaneNode.h>
#include <vtkKSDLMarkupsROINode.h>
#include <vtkKSDLMeasurement.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLTableNode.h>
#include <vtkKSDLTransformNode.h>

#include <vtkCallbackCommand.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>
#include <vtkObjectFactory.h>
#include <vtkTable.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// The bytes a load asks of operator new (loadManyMarkupsInLinearTime): a
// load that copies or reads a file once per markup asks for a multiple of
// the file per markup.
#include "tarnelCountedAllocation.h"

namespace
{
// Collects events fired by an observed object, in the order they arrive. Callback is static
// because vtkCallbackCommand takes a plain function pointer; the recorder reaches it as client
// data, so it has to exist as long as events can come.
struct EventRecorder
{
  std::vector<std::pair<unsigned long, std::string>> Events;
  static void Callback(vtkObject*, unsigned long event, void* clientData, void* callData)
  {
    auto* self = static_cast<EventRecorder*>(clientData);
    // The call data is read as a C string, so this recorder fits events that send text, such as
    // the type name that comes with MarkupUnregistered. An event with null call data is stored
    // with an empty text.
    self->Events.emplace_back(event, callData ? static_cast<const char*>(callData) : "");
  }
};

// A scene with an application logic and a markups logic connected to it. Members are destroyed in
// reverse order of declaration, so the markups logic is let go before the application logic and
// the scene it refers to; keep that order when adding members.
struct Setup
{
  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkKSDLApplicationLogic> AppLogic;
  vtkNew<vtkTarnelMarkupsLogic> Logic;
  Setup()
  {
    // The application logic has the scene before the markups logic is given either of them, so at
    // the time the markups logic is connected both of its partners are already joined.
    this->AppLogic->SetKSDLScene(this->Scene);
    this->Logic->SetKSDLApplicationLogic(this->AppLogic);
    this->Logic->SetKSDLScene(this->Scene);
  }
};

/// The logic of a module that adds markups types of its own.
class OtherModuleMarkupsLogic : public vtkTarnelMarkupsLogic
{
public:
  static OtherModuleMarkupsLogic* New();
  // The type macro gives the class its own class name while SafeDownCast to vtkTarnelMarkupsLogic
  // still succeeds. A registry that accepted any logic derived from the markups logic would take
  // this one for "Markups"; moduleLogicRegistry checks that it does not.
  vtkTypeMacro(OtherModuleMarkupsLogic, vtkTarnelMarkupsLogic);

protected:
  OtherModuleMarkupsLogic() = default;
  ~OtherModuleMarkupsLogic() override = default;
};
// Defines the New() declared in the class, which vtkNew calls. A VTK object is made through New()
// because it starts with one reference and is freed by releasing it, not by delete.
vtkStandardNewMacro(OtherModuleMarkupsLogic);

// Writes the bytes as they are (no text mode, so line ends are not converted) and replaces an
// existing file of that name. True means the file opened and the full length was accepted. The
// file closes when the function returns, so its content is on disk before a loader opens it.
bool writeText(const QString& path, const QByteArray& text)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}
} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot named with the
// suffix _data first to get the rows for the test of the same name. The tests make their own logic
// or Setup, so no scene content passes from one to the next; they share the temporary folder. As
// the class has Q_OBJECT and is defined in a source file, the .moc include at the end is needed to
// build it.
class vtkTarnelMarkupsModuleLogicTest : public QObject
{
  Q_OBJECT

private slots:
  void registeredTypes();
  void widgetPrototypes_data();
  void widgetPrototypes();
  void widgetPrototypeMadeWhenFirstAskedFor();
  void interactionWidgetRegisteredWithType();
  void moduleLogicRegistry();
  void newNodesAndActiveList();
  void placementValidWhileAMarkupsNodeIsActive();
  void displayDefaults();
  void allPointOperations();
  void jumpSlicesAndCameras();
  void loadMarkupsJson();
  void loadSeveralMarkups();
  void loadManyMarkupsInLinearTime();
  void loadMarkupsFailures_data();
  void loadMarkupsFailures();
  void loadPointListFile();
  void loadAnnotation_data();
  void loadAnnotation();
  void tableExportImport();
  void tableImportRefused_data();
  void tableImportRefused();

private:
  // One folder for the whole run, removed with the test object. Files written by one test are
  // still there in the next, so a new test needs file names of its own, and "absent.mrk.json" must
  // stay unwritten because loadMarkupsFailures relies on its absence.
  QTemporaryDir Folder;
  QString path(const QString& name) const { return QDir(this->Folder.path()).filePath(name); }
};

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleLogicTest::registeredTypes()
{
  vtkNew<vtkTarnelMarkupsLogic> logic;
  // The vectors are compared element by element, so this fixes the order of registration as well
  // as the set of types. The position matters further down: the first type, "Fiducial", is
  // expected as place node class 0 of the selection node.
  const std::vector<std::string> expected = { "Fiducial", "Line", "Angle", "Curve", "ClosedCurve", "Plane", "ROI" };
  QCOMPARE(logic->GetRegisteredMarkupsTypes(), expected);
  // Types are looked up by their short name, not by class name. An unknown name and a null name
  // both give null instead of an error.
  QVERIFY(vtkKSDLMarkupsLineNode::SafeDownCast(logic->GetNodeByMarkupsType("Line")));
  QVERIFY(!logic->GetNodeByMarkupsType("Ellipse"));
  QVERIFY(!logic->GetNodeByMarkupsType(nullptr));
  QVERIFY(logic->GetCreateMarkupsPushButton("Plane"));
  QVERIFY(!logic->GetCreateMarkupsPushButton("Ellipse"));
  QCOMPARE(logic->GetClassNameByMarkupsType("ROI"), std::string("vtkKSDLMarkupsROINode"));

  EventRecorder recorder;
  vtkNew<vtkCallbackCommand> callback;
  callback->SetCallback(&EventRecorder::Callback);
  callback->SetClientData(&recorder);
  logic->AddObserver(vtkTarnelMarkupsLogic::MarkupRegistered, callback);
  logic->AddObserver(vtkTarnelMarkupsLogic::MarkupUnregistered, callback);
  vtkNew<vtkKSDLMarkupsAngleNode> angle;
  // This angle node is a new object, not the prototype the logic registered for itself. That it
  // removes the type shows that entries are matched by markups type and not by pointer: 7 types
  // become 6.
  logic->UnregisterMarkupsNode(angle);
  QCOMPARE(int(logic->GetRegisteredMarkupsTypes().size()), 6);
  logic->RegisterMarkupsNode(angle, false);
  // A type registered again goes to the end of the list. "Angle" was third of seven before it was
  // removed and is now last.
  QCOMPARE(logic->GetRegisteredMarkupsTypes().back(), std::string("Angle"));
  QVERIFY(!logic->GetCreateMarkupsPushButton("Angle"));
  QCOMPARE(int(recorder.Events.size()), 2);
  // The events are compared with literal numbers, not with the enumerators, so renumbering the
  // enumeration fails here. The order follows the calls above: 1002 from unregistering, then 1001
  // from registering.
  QCOMPARE(recorder.Events[0].first, 1002ul);
  QCOMPARE(recorder.Events[0].second, std::string("Angle"));
  QCOMPARE(recorder.Events[1].first, 1001ul);
  // Unregistering an unknown type announces nothing.
  logic->UnregisterMarkupsNode(angle);
  logic->UnregisterMarkupsNode(angle);
  // Two events came from the first round. The first of the two calls above removes "Angle" and
  // adds a third; the second finds no such type and adds none.
  QCOMPARE(int(recorder.Events.size()), 3);

  // The registered classes are the selection node's place node classes.
  Setup setup;
  vtkKSDLSelectionNode* selection = setup.AppLogic->GetSelectionNode();
  QVERIFY(selection);
  // The seven registered types are entered in the selection node once the logic is connected to
  // the application logic and the scene. Unregistering a type later takes its class out again,
  // which leaves 6, so the list follows the registry and is not filled just once.
  QCOMPARE(selection->GetNumberOfPlaceNodeClassNamesInList(), 7);
  QCOMPARE(selection->GetPlaceNodeClassNameByIndex(0), std::string("vtkKSDLMarkupsFiducialNode"));
  setup.Logic->UnregisterMarkupsNode(angle);
  QCOMPARE(selection->GetNumberOfPlaceNodeClassNamesInList(), 6);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleLogicTest::widgetPrototypes_data()
{
  // The column names must match the variable names in the QFETCH lines of widgetPrototypes, and
  // the C++ types must match too; a mismatch shows up when the test runs, not when it is compiled.
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("widgetClass");
  QTest::newRow("point list") << "Fiducial"
                              << "vtkTarnelMarkupsPointListWidget";
  QTest::newRow("line") << "Line"
                        << "vtkTarnelLineWidget";
  QTest::newRow("angle") << "Angle"
                         << "vtkTarnelMarkupsAngleWidget";
  QTest::newRow("curve") << "Curve"
                         << "vtkTarnelMarkupsCurveWidget";
  // Open and closed curves share one widget class, so the class of a widget does not tell which
  // markups type it was made for.
  QTest::newRow("closed curve") << "ClosedCurve"
                                << "vtkTarnelMarkupsCurveWidget";
  QTest::newRow("plane") << "Plane"
                         << "vtkTarnelMarkupsPlaneWidget";
  QTest::newRow("ROI") << "ROI"
                       << "vtkTarnelMarkupsROIWidget";
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleLogicTest::widgetPrototypes()
{
  QFETCH(QString, type);
  QFETCH(QString, widgetClass);
  vtkNew<vtkTarnelMarkupsLogic> logic;
  const std::string name = type.toStdString();
  // Each built-in type draws with the widget of its kind; the prototype is
  // made once and handed out again, and the views' widgets are new
  // instances of its class.
  vtkTarnelMarkupsWidget* prototype = logic->GetWidgetByMarkupsType(name.c_str());
  QVERIFY(prototype);
  QCOMPARE(QString(prototype->GetClassName()), widgetClass);
  // The same pointer comes back on the second call, so the prototype stays with the logic and a
  // caller must not delete it.
  QCOMPARE(logic->GetWidgetByMarkupsType(name.c_str()), prototype);
  // NewInstance hands over an object with one reference that belongs to the caller. Take adopts
  // that reference without adding another, so the instance is freed at the end of the test; a
  // plain assignment to the smart pointer would leak it.
  vtkSmartPointer<vtkTarnelMarkupsWidget> instance =
    vtkSmartPointer<vtkTarnelMarkupsWidget>::Take(prototype->NewInstance());
  QVERIFY(instance && instance.GetPointer() != prototype);
  QCOMPARE(QString(instance->GetClassName()), widgetClass);

  // Registering the type again replaces it: with the widget given, or with
  // none (the type is then not drawn).
  vtkSmartPointer<vtkKSDLMarkupsNode> node = logic->GetNodeByMarkupsType(name.c_str());
  // The smart pointer keeps its own reference to the node, so the node stays valid while the entry
  // that held it is replaced below.
  QVERIFY(node);
  // A line widget serves as the replacement in every row, also for planes and ROIs: the logic
  // hands back the widget it was given without matching its class to the type. In the "Line" row
  // the class is the same as before, so it is the pointer that tells the two apart.
  vtkNew<vtkTarnelLineWidget> replacement;
  logic->RegisterMarkupsNode(node, replacement);
  // QCOMPARE needs both sides to have the same type, hence the cast to the base class pointer here
  // and in the tests below.
  QCOMPARE(logic->GetWidgetByMarkupsType(name.c_str()), static_cast<vtkTarnelMarkupsWidget*>(replacement));
  // The bool picks the overload without a widget; it says whether the type gets a create button.
  // Since registering replaces the whole entry, the widget registered a moment ago is gone as
  // well.
  logic->RegisterMarkupsNode(node, false);
  QVERIFY(!logic->GetWidgetByMarkupsType(name.c_str()));
  QVERIFY(!logic->GetWidgetByMarkupsType("Ellipse"));
  QVERIFY(!logic->GetWidgetByMarkupsType(nullptr));
}

//----------------------------------------------------------------------------
namespace
{
// A counter at file level, because the maker handed to the logic is a plain function without
// client data. It keeps its value between tests, so a test that uses it sets it to 0 first.
int WidgetsMade = 0;
// Makes a line widget and counts the call. The returned object carries the one reference from
// New(), which passes to whoever asked for the widget.
vtkTarnelMarkupsWidget* countedLineWidget()
{
  ++WidgetsMade;
  return vtkTarnelLineWidget::New();
}
} // namespace

void vtkTarnelMarkupsModuleLogicTest::widgetPrototypeMadeWhenFirstAskedFor()
{
  vtkNew<vtkTarnelMarkupsLogic> logic;
  // Stands in for the built-in "Line" prototype: the logic already has a type of that name, and
  // registering this node replaces that entry.
  vtkNew<vtkKSDLMarkupsLineNode> prototype;
  WidgetsMade = 0;
  // A type registered with the function that makes its widget is listed at
  // once, and its widget prototype made only when first asked for.
  logic->RegisterMarkupsNodeWithWidgetMaker(prototype, &countedLineWidget, false);
  // Registering must not call the maker. The count goes from 0 to 1 with the first request for the
  // widget and stays at 1 with the second, which returns the same pointer.
  QCOMPARE(WidgetsMade, 0);
  // The logic returns the very node it was given, not a copy, so later changes to that node show
  // in the registry.
  QCOMPARE(logic->GetNodeByMarkupsType("Line"), static_cast<vtkKSDLMarkupsNode*>(prototype));
  QVERIFY(!logic->GetCreateMarkupsPushButton("Line"));
  vtkTarnelMarkupsWidget* widget = logic->GetWidgetByMarkupsType("Line");
  QVERIFY(widget && widget->IsA("vtkTarnelLineWidget"));
  QCOMPARE(WidgetsMade, 1);
  QCOMPARE(logic->GetWidgetByMarkupsType("Line"), widget);
  QCOMPARE(WidgetsMade, 1);
  // Registered again with a widget: that one, and the function is not used.
  logic->RegisterMarkupsNodeWithWidgetMaker(prototype, &countedLineWidget);
  // An angle widget is given for the line type on purpose: it cannot be mistaken for what
  // countedLineWidget makes. The count still at 1 then shows that the maker stored one call
  // earlier was dropped without having been used.
  vtkNew<vtkTarnelMarkupsAngleWidget> given;
  logic->RegisterMarkupsNode(prototype, given);
  QCOMPARE(logic->GetWidgetByMarkupsType("Line"), static_cast<vtkTarnelMarkupsWidget*>(given));
  QCOMPARE(WidgetsMade, 1);
  // Without a function the type is listed and not drawn.
  logic->RegisterMarkupsNodeWithWidgetMaker(prototype, nullptr);
  // Asking for the widget of a type with a null maker gives null; the maker is not called blindly.
  // The node prototype stays available, so nodes of the type can still be made.
  QVERIFY(!logic->GetWidgetByMarkupsType("Line"));
  QVERIFY(logic->GetNodeByMarkupsType("Line"));
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleLogicTest::interactionWidgetRegisteredWithType()
{
  vtkNew<vtkTarnelMarkupsLogic> logic;
  // The built-in types have the default handles.
  for (const std::string& type : logic->GetRegisteredMarkupsTypes())
  {
    // Null means that no handles of its own are registered for the type, and a view then uses the
    // default ones. The type name is given as the message, so a failure tells which of the types
    // in the loop it was.
    QVERIFY2(!logic->GetInteractionWidgetByMarkupsType(type.c_str()), type.c_str());
  }
  // A type registered with its own handles keeps that prototype, next to its
  // widget and its create button.
  vtkNew<vtkKSDLMarkupsLineNode> prototype;
  vtkNew<vtkTarnelLineWidget> widget;
  vtkNew<vtkTarnelMarkupsInteractionWidget> handles;
  // The longest form of the call: node, widget, create button flag and handles. Each of the three
  // lookups below reads back one of them, and "Angle" is asked for to show that the handles do not
  // spread to another type.
  logic->RegisterMarkupsNode(prototype, widget, false, handles);
  QCOMPARE(logic->GetInteractionWidgetByMarkupsType("Line"), static_cast<vtkTarnelMarkupsInteractionWidget*>(handles));
  QCOMPARE(logic->GetWidgetByMarkupsType("Line"), static_cast<vtkTarnelMarkupsWidget*>(widget));
  QVERIFY(!logic->GetCreateMarkupsPushButton("Line"));
  QVERIFY(!logic->GetInteractionWidgetByMarkupsType("Angle"));
  // The views' handle widgets are new ones of the prototype's class.
  vtkSmartPointer<vtkTarnelMarkupsInteractionWidget> made =
    vtkSmartPointer<vtkTarnelMarkupsInteractionWidget>::Take(handles->CreateInstance());
  // CreateInstance gives a new object with a reference for the caller, adopted by Take as with
  // NewInstance. The pointers must differ because the prototype is shared, while a view needs a
  // widget it can change on its own.
  QVERIFY(made && made.GetPointer() != handles.GetPointer());
  QCOMPARE(QString(made->GetClassName()), QString("vtkTarnelMarkupsInteractionWidget"));
  // Registered again without handles (either shorter form): the default
  // handles again.
  logic->RegisterMarkupsNode(prototype, widget, true);
  QVERIFY(!logic->GetInteractionWidgetByMarkupsType("Line"));
  // The handles are registered once more so that the two-argument call that follows has something
  // to clear. Without this line the check after it would pass even if that form left old handles
  // in place.
  logic->RegisterMarkupsNode(prototype, widget, true, handles);
  logic->RegisterMarkupsNode(prototype, true);
  QVERIFY(!logic->GetInteractionWidgetByMarkupsType("Line"));
  QVERIFY(!logic->GetInteractionWidgetByMarkupsType("Ellipse"));
  QVERIFY(!logic->GetInteractionWidgetByMarkupsType(nullptr));
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleLogicTest::moduleLogicRegistry()
{
  // Declared outside the block so that it outlives both logics made inside. The lookup after the
  // block then shows that a destroyed logic leaves no stale pointer behind in the registry.
  vtkNew<vtkKSDLApplicationLogic> appLogic;
  {
    vtkNew<vtkTarnelMarkupsLogic> logic;
    logic->SetKSDLApplicationLogic(appLogic);
    QCOMPARE(appLogic->GetModuleLogic("Markups"), static_cast<vtkKSDLAbstractLogic*>(logic.GetPointer()));
    QVERIFY(vtkTarnelMarkupsLogic::SafeDownCast(appLogic->GetModuleLogic("Markups")));
    // A second logic does not take the place of the first.
    vtkNew<vtkTarnelMarkupsLogic> second;
    // The first logic to register keeps the name "Markups". At the end of the block the second is
    // destroyed before the first, in reverse order of declaration, and the name is free again once
    // both are gone.
    second->SetKSDLApplicationLogic(appLogic);
    QCOMPARE(appLogic->GetModuleLogic("Markups"), static_cast<vtkKSDLAbstractLogic*>(logic.GetPointer()));
  }
  // Gone with its logic.
  QVERIFY(!appLogic->GetModuleLogic("Markups"));
  // The logic of a module built on the markups logic is not taken for it.
  vtkNew<OtherModuleMarkupsLogic> other;
  // The name is free at this point, so a null result cannot come from another logic holding it; it
  // has to come from the registration itself leaving out a derived class.
  other->SetKSDLApplicationLogic(appLogic);
  QVERIFY(!appLogic->GetModuleLogic("Markups"));
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleLogicTest::newNodesAndActiveList()
{
  Setup setup;
  vtkKSDLSelectionNode* selection = setup.AppLogic->GetSelectionNode();
  // The markups logic finds the selection node through its application logic. With no list active
  // yet the active ID is an empty string, not null, so callers can compare it without a check.
  QCOMPARE(setup.Logic->GetSelectionNodeID(), std::string(selection->GetID()));
  QVERIFY(setup.Logic->GetActiveListID().empty());

  int activeChanges = 0;
  vtkNew<vtkCallbackCommand> callback;
  // A lambda without captures converts to the plain function pointer that SetCallback takes. The
  // counter therefore travels as client data, and it must stay in scope while the observer is
  // attached.
  callback->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  callback->SetClientData(&activeChanges);
  selection->AddObserver(19001, callback);

  vtkKSDLMarkupsNode* line = setup.Logic->AddNewMarkupsNode("vtkKSDLMarkupsLineNode");
  QVERIFY(vtkKSDLMarkupsLineNode::SafeDownCast(line));
  QVERIFY(line->GetScene() == setup.Scene.GetPointer());
  QCOMPARE(std::string(line->GetName()).substr(0, 1), std::string("L"));
  QVERIFY(line->GetMarkupsDisplayNode());
  // A new node becomes the active list at once, and its class becomes the active place class. The
  // two have to agree, since placementValidWhileAMarkupsNodeIsActive shows that placement is
  // refused when they differ.
  QCOMPARE(setup.Logic->GetActiveListID(), std::string(line->GetID()));
  QCOMPARE(std::string(selection->GetActivePlaceNodeClassName()), std::string("vtkKSDLMarkupsLineNode"));
  // Making one node active gives one event, although both the active node and the place class are
  // set on the way. Observers thus do not get an extra call with just one of the two updated.
  QCOMPARE(activeChanges, 1);

  vtkKSDLMarkupsNode* plane = setup.Logic->AddNewMarkupsNode("vtkKSDLMarkupsPlaneNode", "cut");
  QCOMPARE(std::string(plane->GetName()), std::string("cut"));
  // The display node is of the kind that belongs to the markups class: a plane gets a plane
  // display node, not the general one.
  QVERIFY(vtkKSDLMarkupsPlaneDisplayNode::SafeDownCast(plane->GetDisplayNode()));
  QCOMPARE(setup.Logic->GetActiveListID(), std::string(plane->GetID()));

  // This form returns the ID of the new list instead of the node. An empty ID would mean that no
  // node was made, so it is checked before the comparison.
  const std::string pointsID = setup.Logic->AddNewFiducialNode("targets");
  QVERIFY(!pointsID.empty());
  QCOMPARE(setup.Logic->GetActiveListID(), pointsID);

  // Refused: no markups class, no scene.
  QVERIFY(!setup.Logic->AddNewMarkupsNode("vtkKSDLTableNode"));
  QVERIFY(!setup.Logic->AddNewMarkupsNode("NoSuchClass"));
  // A logic that was not given a scene has nowhere to put a node and returns null. The two calls
  // before it fail for another reason: one class is a node but no markups node, the other does not
  // exist.
  vtkNew<vtkTarnelMarkupsLogic> sceneless;
  QVERIFY(!sceneless->AddNewMarkupsNode());
  QVERIFY(setup.Logic->AddNewDisplayNodeForMarkupsNode(nullptr).empty());

  // Another scene: the node is added there and the active list stays.
  vtkNew<vtkKSDLScene> other;
  vtkKSDLMarkupsNode* elsewhere = setup.Logic->AddNewMarkupsNode("vtkKSDLMarkupsCurveNode", "", other);
  QVERIFY(elsewhere && elsewhere->GetScene() == other.GetPointer());
  // The selection node belongs to the first scene and could not resolve the ID of a node in
  // another one, so a node added elsewhere must leave the active list alone.
  QCOMPARE(setup.Logic->GetActiveListID(), pointsID);

  // The active list clears; a non-markups active place node is no list.
  setup.Logic->SetActiveList(nullptr);
  QVERIFY(setup.Logic->GetActiveListID().empty());
  vtkNew<vtkKSDLTableNode> table;
  setup.Scene->AddNode(table);
  // Here the active ID is set and valid, but it leads to a table. GetActiveListID looks at the
  // kind of node behind the ID, so callers can rely on getting a markups node or an empty string.
  selection->SetActivePlaceNodeID(table->GetID());
  QVERIFY(setup.Logic->GetActiveListID().empty());
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleLogicTest::placementValidWhileAMarkupsNodeIsActive()
{
  // The mouse-mode tool bar offers "Place" while the selection node reports
  // placement as valid, whoever made the node active.
  Setup setup;
  vtkKSDLSelectionNode* selection = setup.AppLogic->GetSelectionNode();
  QVERIFY(selection);
  QVERIFY(!selection->GetActivePlaceNodePlacementValid());
  vtkKSDLMarkupsNode* points = setup.Logic->AddNewMarkupsNode();
  // Nobody sets the flag in this test. It has to follow from the active node and the active class,
  // and so has to change with either of them.
  QVERIFY(selection->GetActivePlaceNodePlacementValid());
  setup.Logic->SetActiveList(nullptr);
  QVERIFY(!selection->GetActivePlaceNodePlacementValid());
  // Set on the selection node directly, as a script or the markups tool
  // bar does.
  selection->SetReferenceActivePlaceNodeClassName("vtkKSDLMarkupsFiducialNode");
  selection->SetActivePlaceNodeID(points->GetID());
  QVERIFY(selection->GetActivePlaceNodePlacementValid());
  // A node that is no markups node, or not of the active class, takes no
  // points.
  vtkNew<vtkKSDLTableNode> table;
  setup.Scene->AddNode(table);
  selection->SetActivePlaceNodeID(table->GetID());
  QVERIFY(!selection->GetActivePlaceNodePlacementValid());
  selection->SetActivePlaceNodeID(points->GetID());
  // The active node stays the same and just the class changes, to lines and then back to point
  // lists. The flag must go off and on again, so it has to be worked out on a class change too,
  // not only on a new active node.
  selection->SetReferenceActivePlaceNodeClassName("vtkKSDLMarkupsLineNode");
  QVERIFY(!selection->GetActivePlaceNodePlacementValid());
  selection->SetReferenceActivePlaceNodeClassName("vtkKSDLMarkupsFiducialNode");
  QVERIFY(selection->GetActivePlaceNodePlacementValid());
  // The active node leaves the scene.
  setup.Scene->RemoveNode(points);
  QVERIFY(!selection->GetActivePlaceNodePlacementValid());
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleLogicTest::displayDefaults()
{
  Setup setup;
  vtkKSDLMarkupsDisplayNode* defaults = setup.Logic->GetDefaultMarkupsDisplayNode();
  QVERIFY(defaults);
  // The node that holds the defaults is kept outside the scene, so it is neither saved with it nor
  // removed when the scene is cleared.
  QVERIFY(!defaults->GetScene());
  vtkNew<vtkKSDLMarkupsDisplayNode> custom;
  custom->SetGlyphType(vtkKSDLMarkupsDisplayNode::Cross2D);
  custom->SetGlyphScale(9.0);
  custom->SetSelectedColor(0.1, 0.2, 0.3);
  custom->SetLineColorFadingHueOffset(0.75);
  setup.Logic->SetDisplayDefaultsFromNode(custom);
  // The pointer was fetched before the defaults were set and still shows the new glyph type: the
  // values are copied into the existing defaults node, which is not swapped for the one passed in.
  QCOMPARE(defaults->GetGlyphType(), int(vtkKSDLMarkupsDisplayNode::Cross2D));

  // New display nodes take the defaults, including those of planes.
  vtkKSDLMarkupsNode* points = setup.Logic->AddNewMarkupsNode();
  vtkKSDLMarkupsDisplayNode* display = points->GetMarkupsDisplayNode();
  QCOMPARE(display->GetGlyphType(), int(vtkKSDLMarkupsDisplayNode::Cross2D));
  QCOMPARE(display->GetGlyphScale(), 9.0);
  QCOMPARE(display->GetSelectedColor()[2], 0.3);
  QCOMPARE(display->GetLineColorFadingHueOffset(), 0.75);
  vtkKSDLMarkupsNode* plane = setup.Logic->AddNewMarkupsNode("vtkKSDLMarkupsPlaneNode");
  // The defaults node is a general display node, while a plane has a display node of a derived
  // class. The shared properties must carry over all the same.
  QCOMPARE(plane->GetMarkupsDisplayNode()->GetGlyphScale(), 9.0);

  // Resetting a node keeps its identity.
  display->SetGlyphScale(1.0);
  // Copied into a string, because GetID returns a pointer into the node. Comparing that pointer
  // with itself after the reset could not show a changed ID.
  const std::string id = display->GetID();
  setup.Logic->SetDisplayNodeToDefaults(display);
  // The scale was set to 1.0 above and is back to the default of 9.0, while the ID and the scene
  // are untouched. References to the display node from markups nodes therefore stay valid.
  QCOMPARE(display->GetGlyphScale(), 9.0);
  QCOMPARE(std::string(display->GetID()), id);
  QVERIFY(display->GetScene() == setup.Scene.GetPointer());
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleLogicTest::allPointOperations()
{
  Setup setup;
  vtkKSDLMarkupsNode* node = setup.Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode", "P");
  for (int i = 0; i < 3; ++i)
  {
    node->AddControlPoint(i, 0.0, 0.0);
  }
  // One locked point among three gives a mixed state, which is what tells a toggle from a plain
  // set further down.
  node->SetNthControlPointLocked(1, true);
  int modified = 0;
  vtkNew<vtkCallbackCommand> callback;
  callback->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  callback->SetClientData(&modified);
  node->AddObserver(vtkCommand::ModifiedEvent, callback);

  // Changing the points one at a time would count three modifications here. The whole list is
  // changed as one step, so observers redraw once however long the list is.
  setup.Logic->SetAllControlPointsVisibility(node, false);
  QCOMPARE(modified, 1); // one modification for the whole list
  for (int n = 0; n < 3; ++n)
  {
    QVERIFY(!node->GetNthControlPointVisibility(n));
  }
  setup.Logic->ToggleAllControlPointsVisibility(node);
  QVERIFY(node->GetNthControlPointVisibility(2));
  // The toggle flips the points one by one and does not bring them to a common state: the locks go
  // from off, on, off to on, off, on.
  setup.Logic->ToggleAllControlPointsLocked(node);
  QVERIFY(node->GetNthControlPointLocked(0));
  QVERIFY(!node->GetNthControlPointLocked(1));
  setup.Logic->SetAllControlPointsLocked(node, false);
  QVERIFY(!node->GetNthControlPointLocked(0));
  setup.Logic->SetAllControlPointsSelected(node, false);
  QVERIFY(!node->GetNthControlPointSelected(1));
  setup.Logic->ToggleAllControlPointsSelected(node);
  QVERIFY(node->GetNthControlPointSelected(1));

  node->SetNthControlPointLabel(0, "custom");
  node->SetControlPointLabelFormat("%N/%d");
  // Existing labels are overwritten, also one set by hand such as "custom". In "%N/%d" the node
  // name takes the place of %N and the point number, counted from 1, that of %d: point 0 of "P"
  // becomes "P/1" and point 2 "P/3".
  setup.Logic->RenameAllControlPointsFromCurrentFormat(node);
  QCOMPARE(node->GetNthControlPointLabel(0), std::string("P/1"));
  QCOMPARE(node->GetNthControlPointLabel(2), std::string("P/3"));
  // Null nodes are ignored.
  setup.Logic->SetAllControlPointsVisibility(nullptr, true);
  setup.Logic->RenameAllControlPointsFromCurrentFormat(nullptr);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleLogicTest::jumpSlicesAndCameras()
{
  Setup setup;
  vtkNew<vtkKSDLSliceNode> red;
  red->SetLayoutName("Red");
  red->SetOrientationToAxial();
  setup.Scene->AddNode(red);
  vtkNew<vtkKSDLSliceNode> green;
  green->SetLayoutName("Green");
  green->SetOrientationToCoronal();
  // The red slice is left in its default group. Putting green in group 1 lets a jump limited to
  // group 0 be told from one that reaches every group.
  green->SetViewGroup(1);
  setup.Scene->AddNode(green);
  vtkNew<vtkKSDLCameraNode> camera;
  camera->SetFocalPoint(0.0, 0.0, 0.0);
  camera->SetPosition(0.0, -100.0, 0.0);
  setup.Scene->AddNode(camera);

  vtkKSDLMarkupsNode* node = setup.Logic->AddNewMarkupsNode();
  node->AddControlPoint(10.0, 20.0, 30.0);
  // Point 1 exists but has no position. It gives the jump and the camera call a valid index that
  // they still must refuse.
  node->AddControlPointUndefined();
  // A parent transform moves the point in the world by (1, 2, 3).
  vtkNew<vtkKSDLTransformNode> shift;
  vtkNew<vtkMatrix4x4> matrix;
  matrix->SetElement(0, 3, 1.0);
  matrix->SetElement(1, 3, 2.0);
  matrix->SetElement(2, 3, 3.0);
  shift->SetMatrixTransformToParent(matrix);
  setup.Scene->AddNode(shift);
  // The transform is referred to by its ID, so it must be in the scene before this line. From here
  // on the point (10, 20, 30) lies at (11, 22, 33) in the world, the position that the jumps below
  // have to use.
  node->SetAndObserveTransformNodeID(shift->GetID());

  QVERIFY(setup.Logic->JumpSlicesToNthPointInMarkup(node->GetID(), 0, false, 0));
  // An axial slice moves along the third world axis, so its offset is 30 + 3 = 33; a coronal one
  // moves along the second, so it is 20 + 2 = 22 in the next call.
  QCOMPARE(red->GetSliceOffset(), 33.0);
  QCOMPARE(green->GetSliceOffset(), 0.0); // another view group
  // Without a view group argument the jump reaches slices of any group. The true asks for
  // centring, so the slice origin moves in its own plane as well and the first coordinate of red
  // becomes 10 + 1 = 11.
  QVERIFY(setup.Logic->JumpSlicesToNthPointInMarkup(node->GetID(), 0, true));
  QCOMPARE(green->GetSliceOffset(), 22.0);
  QCOMPARE(red->GetSliceToRAS()->GetElement(0, 3), 11.0);                // centred
  QVERIFY(!setup.Logic->JumpSlicesToNthPointInMarkup(node->GetID(), 1)); // no position
  QVERIFY(!setup.Logic->JumpSlicesToNthPointInMarkup(node->GetID(), 5));
  QVERIFY(!setup.Logic->JumpSlicesToNthPointInMarkup("vtkKSDLNoSuchNode1", 0));

  QVERIFY(setup.Logic->FocusCamerasOnNthPointInMarkup(node->GetID(), 0));
  QCOMPARE(camera->GetFocalPoint()[0], 11.0);
  QCOMPARE(camera->GetFocalPoint()[2], 33.0);
  double position[3];
  camera->GetPosition(position);
  // The focal point moves from the origin to (11, 22, 33) and the camera moves by the same amount,
  // so its second coordinate goes from -100 to -100 + 22 = -78.
  QCOMPARE(position[1], -78.0); // same direction and distance
  QVERIFY(!setup.Logic->FocusCamerasOnNthPointInMarkup(node->GetID(), 1));
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleLogicTest::loadMarkupsJson()
{
  // A line written through the storage node and loaded back as a new node.
  vtkNew<vtkKSDLMarkupsLineNode> line;
  // The points differ by (3, 4, 0), so the length measured after loading must be 5. The third
  // coordinate is the same in both, which keeps the sum exact.
  line->AddControlPoint(1.0, 2.0, 3.0, "tip");
  line->AddControlPoint(4.0, 6.0, 3.0, "tail");
  vtkNew<vtkKSDLMarkupsJsonStorageNode> writer;
  writer->SetFileName(this->path("ruler.mrk.json").toUtf8().constData());
  QVERIFY(writer->WriteData(line));

  Setup setup;
  vtkNew<vtkKSDLMessageCollection> messages;
  // The result is null on failure, and the collected messages then say why, so they serve as the
  // failure text in the next line. For a file with one markup the result is a single ID that can
  // be looked up directly.
  const char* ids = setup.Logic->LoadMarkups(this->path("ruler.mrk.json").toUtf8().constData(), nullptr, messages);
  QVERIFY2(ids, messages->GetAllMessagesAsString().c_str());
  vtkKSDLMarkupsLineNode* loaded = vtkKSDLMarkupsLineNode::SafeDownCast(setup.Scene->GetNodeByID(ids));
  QVERIFY(loaded);
  // The name comes from the file name without the folder and with the whole ending ".mrk.json"
  // removed, not just ".json".
  QCOMPARE(std::string(loaded->GetName()), std::string("ruler"));
  QCOMPARE(loaded->GetNumberOfControlPoints(), 2);
  QCOMPARE(loaded->GetNthControlPointLabel(0), std::string("tip"));
  QCOMPARE(loaded->GetMeasurement("length")->GetValue(), 5.0);
  QVERIFY(loaded->GetMarkupsDisplayNode());
  QVERIFY(vtkKSDLMarkupsJsonStorageNode::SafeDownCast(loaded->GetStorageNode()));

  // A chosen name is used as given.
  const char* named = setup.Logic->LoadMarkups(this->path("ruler.mrk.json").toUtf8().constData(), "measured");
  QVERIFY(named);
  QCOMPARE(std::string(setup.Scene->GetNodeByID(named)->GetName()), std::string("measured"));
}

//----------------------------------------------------------------------------
// A file of three markups loaded only the first: one node per markup, their
// IDs joined by commas.
void vtkTarnelMarkupsModuleLogicTest::loadSeveralMarkups()
{
  // Three markups of different types, where the last is given in LPS and the others in RAS. The
  // line runs from (0,0,0) to (3,4,0) and so has length 5.
  QVERIFY(writeText(this->path("three.mrk.json"),
    "{ \"markups\": [ { \"type\": \"Fiducial\", \"coordinateSystem\": \"RAS\", \"controlPoints\": "
    "[ {\"position\": [1,2,3], \"label\": \"seed\"} ] }, "
    "{ \"type\": \"Line\", \"coordinateSystem\": \"RAS\", \"controlPoints\": "
    "[ {\"position\": [0,0,0]}, {\"position\": [3,4,0]} ] }, "
    "{ \"type\": \"Angle\", \"coordinateSystem\": \"LPS\", \"controlPoints\": "
    "[ {\"position\": [1,0,0]}, {\"position\": [0,0,0]}, {\"position\": [0,1,0]} ] } ] }"));
  Setup setup;
  vtkNew<vtkKSDLMessageCollection> messages;
  const char* ids = setup.Logic->LoadMarkups(this->path("three.mrk.json").toUtf8().constData(), nullptr, messages);
  QVERIFY2(ids, messages->GetAllMessagesAsString().c_str());
  // The IDs come in the order of the markups in the file, which is why position 0 can be cast to a
  // point list, 1 to a line and 2 to an angle.
  const QStringList list = QString(ids).split(",");
  QCOMPARE(list.size(), 3);
  vtkKSDLMarkupsFiducialNode* points =
    vtkKSDLMarkupsFiducialNode::SafeDownCast(setup.Scene->GetNodeByID(list[0].toUtf8().constData()));
  vtkKSDLMarkupsLineNode* line =
    vtkKSDLMarkupsLineNode::SafeDownCast(setup.Scene->GetNodeByID(list[1].toUtf8().constData()));
  vtkKSDLMarkupsAngleNode* angle =
    vtkKSDLMarkupsAngleNode::SafeDownCast(setup.Scene->GetNodeByID(list[2].toUtf8().constData()));
  QVERIFY(points && line && angle);
  QCOMPARE(points->GetNthControlPointLabel(0), std::string("seed"));
  // Points without a label in the file are labelled after the file's name
  // by the label format ("%N-%d"), not with an empty name ("-1").
  QCOMPARE(line->GetNthControlPointLabel(0), std::string("three-1"));
  // The number is that of the point within its markup, so it starts from 1 again in each. The name
  // part is that of the file even here, where the angle node itself carries another, unique name.
  QCOMPARE(angle->GetNthControlPointLabel(2), std::string("three-3"));
  QCOMPARE(line->GetMeasurement("length")->GetValue(), 5.0);
  // The coordinate system is read per markup. The first point of the angle is (1, 0, 0) in LPS,
  // and changing the sign of the first two coordinates gives (-1, 0, 0) in RAS.
  QCOMPARE(angle->GetNthControlPointPositionVector(0), vtkVector3d(-1, 0, 0));
  // Names after the file, made unique; each node reads its own markup of it.
  QCOMPARE(std::string(points->GetName()), std::string("three"));
  QVERIFY(std::string(line->GetName()) != "three" && std::string(angle->GetName()) != std::string(line->GetName()));
  for (int k = 0; k < 3; ++k)
  {
    vtkKSDLMarkupsNode* node = vtkKSDLMarkupsNode::SafeDownCast(setup.Scene->GetNodeByID(list[k].toUtf8().constData()));
    vtkKSDLMarkupsJsonStorageNode* storage = vtkKSDLMarkupsJsonStorageNode::SafeDownCast(node->GetStorageNode());
    QVERIFY(storage);
    // The storage node remembers which markup of the file its node came from, counted from 0.
    // Without it, reading the node again from a shared file could not tell the three apart.
    QCOMPARE(storage->GetMarkupIndex(), k);
    QVERIFY(node->GetMarkupsDisplayNode());
  }
}

//----------------------------------------------------------------------------
// Each markup of a file was read from the file read again, and later each
// took a copy of the file's text: a file of N markups cost N times the file.
// What the load asks of the allocator grows with the markups (about eight
// times for eight times the markups); a copy of the file per markup made it
// grow with their square.
void vtkTarnelMarkupsModuleLogicTest::loadManyMarkupsInLinearTime()
{
  // Writes a file with the given number of one-point lists, loads it and returns the bytes that
  // the load asked of operator new. Any failure gives 0, which the check after the two calls turns
  // into a test failure instead of a misleading ratio.
  auto load = [this](int count) {
    QByteArray text = "{\"markups\": [";
    for (int i = 0; i < count; ++i)
    {
      text += (i ? "," : "") +
              QByteArray("{\"type\": \"Fiducial\", \"coordinateSystem\": \"RAS\", "
                         "\"controlPoints\": [{\"position\": [") +
              QByteArray::number(i) + ", 0, 0]}]}";
    }
    text += "]}";
    // The count is part of the name, so the two runs use separate files and the second does not
    // load what the first left behind.
    const QString name = this->path(QString("many%1.mrk.json").arg(count));
    if (!writeText(name, text))
    {
      return 0.0;
    }
    Setup setup;
    // The counter covers the whole program and just grows, so the cost of the load is the
    // difference of two readings. Setup is built before the first reading, which keeps its
    // allocations out. Memory taken directly with malloc is not counted.
    const unsigned long long before = tarnelCountedAllocation::Bytes;
    const char* ids = setup.Logic->LoadMarkups(name.toUtf8().constData());
    const double bytes = static_cast<double>(tarnelCountedAllocation::Bytes - before);
    // The number of IDs is checked too: a load that stopped early would ask for few bytes and
    // could otherwise pass as a cheap one.
    return ids && QString(ids).split(",").size() == count ? bytes : 0.0;
  };
  const double small = load(2000);
  const double large = load(16000);
  QVERIFY(small > 0.0 && large > 0.0);
  const double ratio = large / small;
  qInfo("2000 markups: %.1f MB asked for, 16000 markups: %.1f MB, ratio %.1f", small / 1e6, large / 1e6, ratio);
  // Eight times the markups give a ratio near 8 if the cost is linear and near 64 if it grows with
  // the square. The limit of 12 leaves room for sorting or growing containers (n log n gives about
  // 10) and is still far from 64. Bytes are used and not time, so a busy machine does not change
  // the result.
  QVERIFY2(ratio < 12.0, qPrintable(QString("ratio %1").arg(ratio)));
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleLogicTest::loadMarkupsFailures_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::newRow("not JSON") << "broken.mrk.json" << QByteArray("{ \"markups\": [");
  QTest::newRow("no markups") << "empty.mrk.json" << QByteArray("{ \"markups\": [] }");
  QTest::newRow("unknown type") << "ellipse.mrk.json"
                                << QByteArray("{ \"markups\": [ { \"type\": \"Ellipse\", \"controlPoints\": [] } ] }");
  // A line takes at most two points. The third makes the load fail as a whole; the list is not cut
  // to the first two.
  QTest::newRow("too many points for a line")
    << "long.mrk.json"
    << QByteArray("{ \"markups\": [ { \"type\": \"Line\", \"coordinateSystem\": \"RAS\", \"controlPoints\": ["
                  "{\"position\": [0,0,0]}, {\"position\": [1,0,0]}, {\"position\": [2,0,0]} ] } ] }");
  QTest::newRow("point without position")
    << "bad.mrk.json"
    << QByteArray("{ \"markups\": [ { \"type\": \"Fiducial\", \"controlPoints\": [ {\"label\": \"a\"} ] } ] }");
  // The position in the third markup has two numbers instead of three. The two markups before it
  // are readable, and the test still expects an unchanged scene: a file is loaded completely or
  // not at all, so the logic cannot leave the first nodes behind when a later one fails.
  QTest::newRow("third of three markups damaged")
    << "third.mrk.json"
    << QByteArray("{ \"markups\": [ { \"type\": \"Fiducial\", \"controlPoints\": [ {\"position\": [1,2,3]} ] }, "
                  "{ \"type\": \"Line\", \"controlPoints\": [] }, "
                  "{ \"type\": \"Curve\", \"controlPoints\": [ {\"position\": [1,2]} ] } ] }");
  // The text would make a valid point, but the ending is not one that LoadMarkups reads, so the
  // file is refused because of its name.
  QTest::newRow("other extension") << "points.txt" << QByteArray("1,2,3");
  QTest::newRow("missing file") << "" << QByteArray();
}

void vtkTarnelMarkupsModuleLogicTest::loadMarkupsFailures()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  // The row for the missing file brings no name, and the test then asks for one that is not
  // written anywhere. Writing is skipped for that row, so the folder stays without it.
  const QString file = this->path(fileName.isEmpty() ? "absent.mrk.json" : fileName);
  if (!fileName.isEmpty())
  {
    QVERIFY(writeText(file, content));
  }
  Setup setup;
  // The connected logics may already have put nodes such as the selection node into the scene, so
  // the count is compared with the state before the load and not with 0.
  const int nodesBefore = setup.Scene->GetNumberOfNodes();
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY(!setup.Logic->LoadMarkups(file.toUtf8().constData(), nullptr, messages));
  QCOMPARE(setup.Scene->GetNumberOfNodes(), nodesBefore);
  // A null result alone does not tell the user what went wrong. Every kind of failure in the table
  // has to leave at least one message for the caller.
  QVERIFY(messages->GetNumberOfMessages() > 0);
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleLogicTest::loadPointListFile()
{
  vtkNew<vtkKSDLMarkupsFiducialNode> points;
  points->AddControlPoint(1.0, 2.0, 3.0, "one");
  points->AddControlPoint(-4.0, 5.0, 6.0, "two");
  vtkNew<vtkKSDLMarkupsFiducialStorageNode> writer;
  writer->SetFileName(this->path("targets.fcsv").toUtf8().constData());
  QVERIFY(writer->WriteData(points));

  Setup setup;
  // The message collection is optional; this call goes without one. The ending ".fcsv" leads to
  // the point list reader, where the tests above went through the JSON reader.
  const char* id = setup.Logic->LoadMarkups(this->path("targets.fcsv").toUtf8().constData());
  QVERIFY(id);
  vtkKSDLMarkupsFiducialNode* loaded = vtkKSDLMarkupsFiducialNode::SafeDownCast(setup.Scene->GetNodeByID(id));
  QVERIFY(loaded);
  QCOMPARE(std::string(loaded->GetName()), std::string("targets"));
  QCOMPARE(loaded->GetNumberOfControlPoints(), 2);
  double p[3];
  loaded->GetNthControlPointPosition(1, p);
  // The negative coordinate shows a lost or doubled sign change if the file is kept in another
  // coordinate system than the node.
  QCOMPARE(p[0], -4.0);
  QCOMPARE(p[2], 6.0);

  // A file read whole whose last line has no line end loads with the
  // reader's warning, which reaches the caller.
  QFile file(this->path("targets.fcsv"));
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray content = file.readAll();
  file.close();
  // Makes sure that the byte cut off below is the line end. If the file ended in another
  // character, the cut would damage the last point and the test would check something else.
  QVERIFY(content.endsWith('\n'));
  QFile unended(this->path("unended.fcsv"));
  QVERIFY(unended.open(QIODevice::WriteOnly));
  QCOMPARE(unended.write(content.chopped(1)), qint64(content.size() - 1));
  // Closed explicitly, as the load below opens the same file while this object is still in scope;
  // data still in its buffer would be missing.
  unended.close();
  vtkNew<vtkKSDLMessageCollection> messages;
  const char* unendedID = setup.Logic->LoadMarkups(this->path("unended.fcsv").toUtf8().constData(), nullptr, messages);
  QVERIFY(unendedID);
  QCOMPARE(vtkKSDLMarkupsFiducialNode::SafeDownCast(setup.Scene->GetNodeByID(unendedID))->GetNumberOfControlPoints(),
    2);
  // Exactly one warning, and the node is loaded with both points: the missing line end is reported
  // but is not treated as an error.
  QCOMPARE(messages->GetNumberOfMessagesOfType(vtkCommand::WarningEvent), 1);
  QVERIFY2(QString::fromStdString(messages->GetAllMessagesAsString()).contains("it may be cut short"),
    messages->GetAllMessagesAsString().c_str());
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleLogicTest::loadAnnotation_data()
{
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("expectedClass");
  QTest::addColumn<int>("points");
  // Lines starting with # are skipped as points. A point line has the word "point", three
  // coordinates and then the selected and visible flags; the second point has selected 0, which
  // loadAnnotation checks.
  const QByteArray two = "# annotation\n# columns = x,y,z,sel,vis\npoint|1|2|3|1|1\npoint|4|6|3|0|1\n";
  QTest::newRow("point list") << two << 1 << "vtkKSDLMarkupsFiducialNode" << 2;
  QTest::newRow("ruler") << two << 2 << "vtkKSDLMarkupsLineNode" << 2;
  // The same two lines mean something else for kind 3: the first is the centre (1, 2, 3) and the
  // second the radius (4, 6, 3), so the node ends up with one control point and not two.
  QTest::newRow("roi") << two << 3 << "vtkKSDLMarkupsROINode" << 1;
  // The word in front and the flags may be left out, and commas with spaces work as separators as
  // well as bars.
  QTest::newRow("comma separated") << QByteArray("1, 2, 3\n") << 1 << "vtkKSDLMarkupsFiducialNode" << 1;
  QTest::newRow("no kind") << two << 0 << "" << 0;
  // A line cannot take the third point, so the whole file is refused, as in the JSON case. The
  // rows without an expected class are those in which no node may be made.
  QTest::newRow("ruler of three") << QByteArray("1|2|3\n4|5|6\n7|8|9\n") << 2 << "" << 0;
  QTest::newRow("not a number") << QByteArray("point|1|x|3\n") << 1 << "" << 0;
  QTest::newRow("only comments") << QByteArray("# nothing\n") << 1 << "" << 0;
}

void vtkTarnelMarkupsModuleLogicTest::loadAnnotation()
{
  QFETCH(QByteArray, content);
  QFETCH(int, kind);
  QFETCH(QString, expectedClass);
  QFETCH(int, points);
  // Each row writes the same file again. Opening it for writing empties it first, so nothing of a
  // longer content from an earlier row remains.
  const QString file = this->path("annotation.acsv");
  QVERIFY(writeText(file, content));
  Setup setup;
  const int nodesBefore = setup.Scene->GetNumberOfNodes();
  const char* id = setup.Logic->LoadAnnotation(file.toUtf8().constData(), "", kind);
  if (expectedClass.isEmpty())
  {
    QVERIFY(!id);
    QCOMPARE(setup.Scene->GetNumberOfNodes(), nodesBefore);
    return;
  }
  QVERIFY(id);
  vtkKSDLMarkupsNode* node = vtkKSDLMarkupsNode::SafeDownCast(setup.Scene->GetNodeByID(id));
  QVERIFY(node);
  QCOMPARE(QString(node->GetClassName()), expectedClass);
  QCOMPARE(node->GetNumberOfControlPoints(), points);
  QCOMPARE(std::string(node->GetName()), std::string("annotation"));
  QVERIFY(node->GetMarkupsDisplayNode());
  if (kind == 3)
  {
    double center[3], radius[3];
    vtkKSDLMarkupsROINode::SafeDownCast(node)->GetXYZ(center);
    vtkKSDLMarkupsROINode::SafeDownCast(node)->GetRadiusXYZ(radius);
    // The middle coordinate is used because it differs between the two lines, 2 in the first and 6
    // in the second, so swapping centre and radius would fail here.
    QCOMPARE(center[1], 2.0);
    QCOMPARE(radius[1], 6.0);
  }
  else if (points == 2)
  {
    // The flags read 1 for the first point and 0 for the second. The single point of the comma
    // separated row has no flags, so it is left out of this check.
    QVERIFY(!node->GetNthControlPointSelected(1));
    QVERIFY(node->GetNthControlPointSelected(0));
  }
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleLogicTest::tableExportImport()
{
  Setup setup;
  vtkKSDLMarkupsNode* node = setup.Logic->AddNewMarkupsNode("vtkKSDLMarkupsFiducialNode", "F");
  node->AddControlPoint(1.5, -2.0, 3.0, "first");
  node->AddControlPointUndefined("later");
  node->SetNthControlPointDescription(0, "tumour edge");
  node->SetNthControlPointLocked(0, true);
  vtkNew<vtkKSDLTableNode> table;
  setup.Scene->AddNode(table);

  QVERIFY(!vtkTarnelMarkupsLogic::ExportControlPointsToTable(nullptr, table));
  // The last argument picks the coordinate system of the export: 1 gives the columns l and p, 0
  // gives r further down. The point (1.5, -2) is written as l = -1.5 and p = 2, since both of
  // these axes change sign.
  QVERIFY(vtkTarnelMarkupsLogic::ExportControlPointsToTable(node, table, 1));
  QCOMPARE(table->GetNumberOfRows(), 2);
  QCOMPARE(table->GetColumnName(1), std::string("l"));
  QCOMPARE(table->GetCellText(0, table->GetColumnIndex("l")), std::string("-1.5"));
  QCOMPARE(table->GetCellText(0, table->GetColumnIndex("p")), std::string("2"));
  // A point without a position still gets its row, marked with 0 in "defined". Leaving it out
  // would lose its label and shift the rows of the points after it.
  QCOMPARE(table->GetCellText(1, table->GetColumnIndex("defined")), std::string("0"));
  QCOMPARE(table->GetCellText(0, table->GetColumnIndex("locked")), std::string("1"));

  vtkNew<vtkKSDLMarkupsFiducialNode> copy;
  setup.Scene->AddNode(copy);
  copy->AddControlPoint(9.0, 9.0, 9.0, "replaced");
  // The call does not name a coordinate system; it is taken from the column names. The l of -1.5
  // is turned back into 1.5. The points replace the content of the node, so the result is 2 points
  // and not 3 with the old "replaced".
  QVERIFY(vtkTarnelMarkupsLogic::ImportControlPointsFromTable(copy, table));
  QCOMPARE(copy->GetNumberOfControlPoints(), 2);
  double p[3];
  copy->GetNthControlPointPosition(0, p);
  QCOMPARE(p[0], 1.5);
  QCOMPARE(p[1], -2.0);
  QCOMPARE(copy->GetNthControlPointLabel(0), std::string("first"));
  QCOMPARE(copy->GetNthControlPointDescription(0), std::string("tumour edge"));
  QVERIFY(copy->GetNthControlPointLocked(0));
  QCOMPARE(copy->GetNthControlPointPositionStatus(1), int(vtkKSDLMarkupsNode::PositionUndefined));
  QCOMPARE(copy->GetNthControlPointLabel(1), std::string("later"));

  // RAS export, import of one row from the second.
  QVERIFY(vtkTarnelMarkupsLogic::ExportControlPointsToTable(node, table, 0));
  QCOMPARE(table->GetColumnName(1), std::string("r"));
  // The last two arguments are the first row, counted from 0, and the number of rows. Row 1 is the
  // undefined point "later", and it becomes the single point of the node.
  QVERIFY(vtkTarnelMarkupsLogic::ImportControlPointsFromTable(copy, table, 1, 1));
  QCOMPARE(copy->GetNumberOfControlPoints(), 1);
  QCOMPARE(copy->GetNthControlPointLabel(0), std::string("later"));
}

//----------------------------------------------------------------------------
void vtkTarnelMarkupsModuleLogicTest::tableImportRefused_data()
{
  QTest::addColumn<QStringList>("columns");
  QTest::addColumn<QStringList>("row");
  QTest::addColumn<int>("firstRow");
  QTest::addColumn<int>("rowCount");
  QTest::addColumn<bool>("line");
  // The columns x, y and z do not say which coordinate system they are in, so they are not
  // accepted as coordinates even though their values are numbers.
  QTest::newRow("no coordinate columns") << QStringList{ "label", "x", "y", "z" } << QStringList{ "a", "1", "2", "3" }
                                         << 0 << -1 << false;
  QTest::newRow("not a number") << QStringList{ "r", "a", "s" } << QStringList{ "1", "two", "3" } << 0 << -1 << false;
  // The test fills three rows, so asking for five from row 0 goes past the end. The call is
  // refused and does not quietly import the three that exist.
  QTest::newRow("rows outside") << QStringList{ "r", "a", "s" } << QStringList{ "1", "2", "3" } << 0 << 5 << false;
  QTest::newRow("negative first row") << QStringList{ "r", "a", "s" } << QStringList{ "1", "2", "3" } << -1 << 1
                                      << false;
  // The values and the range are fine here; with -1 the import takes the rows up to the end, which
  // is three, and a line takes two points at most.
  QTest::newRow("too many for a line") << QStringList{ "r", "a", "s" } << QStringList{ "1", "2", "3" } << 0 << -1
                                       << true;
}

void vtkTarnelMarkupsModuleLogicTest::tableImportRefused()
{
  QFETCH(QStringList, columns);
  QFETCH(QStringList, row);
  QFETCH(int, firstRow);
  QFETCH(int, rowCount);
  QFETCH(bool, line);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLTableNode> tableNode;
  scene->AddNode(tableNode);
  // The table is built from string columns so that it can hold a text such as "two" where a number
  // is expected.
  vtkNew<vtkTable> table;
  for (const QString& name : columns)
  {
    vtkNew<vtkStringArray> column;
    column->SetName(name.toUtf8().constData());
    // The same row is entered three times. Three rows are what makes "rows outside" and "too many
    // for a line" fail for the reason in their names.
    for (int r = 0; r < 3; ++r)
    {
      // The value is found by the position of the column name in the list, so a row needs as many
      // values as there are columns, and the names must differ.
      column->InsertNextValue(row[columns.indexOf(name)].toUtf8().constData());
    }
    table->AddColumn(column);
  }
  tableNode->SetAndObserveTable(table);
  vtkSmartPointer<vtkKSDLMarkupsNode> node;
  if (line)
  {
    node = vtkSmartPointer<vtkKSDLMarkupsLineNode>::New();
  }
  else
  {
    node = vtkSmartPointer<vtkKSDLMarkupsFiducialNode>::New();
  }
  // The point that must survive. The import has to check the columns, numbers, range and point
  // limit before it clears the node; clearing first would lose this point when a later check
  // fails.
  node->AddControlPoint(7.0, 8.0, 9.0, "kept");
  QVERIFY(!vtkTarnelMarkupsLogic::ImportControlPointsFromTable(node, tableNode, firstRow, rowCount));
  QCOMPARE(node->GetNumberOfControlPoints(), 1);
  QCOMPARE(node->GetNthControlPointLabel(0), std::string("kept"));
}

// Provides main() with a core application and no windows, so the test runs without a display. The
// widgets are made as prototypes here and are not drawn in a view.
QTEST_GUILESS_MAIN(vtkTarnelMarkupsModuleLogicTest)
#include "vtkTarnelMarkupsModuleLogicTest.moc"
