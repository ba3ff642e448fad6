// The custom-markups example: the test-line node and its fixed values, the
// logic that registers the type with the markups logic (and refuses without
// a scene or a markups logic), the widget's representations in slice and 3D
// views (middle point, slicing plane, cut contour) and the options section.

#include <qKSDLMarkupsOptionsWidgetsFactory.h>
#include <QImage>
#include <qKSDLMarkupsTestLineWidget.h>
#include <vtkKSDLMarkupsTestLineNode.h>
#include <vtkTarnelTemplateKeyLogic.h>
#include <vtkTarnelTestLineRepresentation2D.h>
#include <vtkUnsignedCharArray.h>
#include <vtkPropCollection.h>
#include <vtkTarnelTestLineRepresentation3D.h>
#include <vtkTarnelTestLineWidget.h>

#include <vtkTarnelMarkupsLogic.h>

#include <ctkCollapsibleButton.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLMarkupsJsonStorageNode.h>
#include <vtkKSDLMarkupsDisplayNode.h>
#include <vtkKSDLMarkupsLineNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLViewNode.h>

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkCutter.h>
#include <vtkGlyphSource2D.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPolyData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>

#include <QApplication>
#include <QColor>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace
{
/// A subclass of the test line: it does not claim the test line's content copy.
class vtkKSDLMarkupsTestLineSubclassNode : public vtkKSDLMarkupsTestLineNode
{
public:
  static vtkKSDLMarkupsTestLineSubclassNode* New();
  vtkTypeMacro(vtkKSDLMarkupsTestLineSubclassNode, vtkKSDLMarkupsTestLineNode);
};
vtkStandardNewMacro(vtkKSDLMarkupsTestLineSubclassNode);

/// Collects the texts of the error events of an object.
struct ErrorRecorder
{
  std::string Text;
  vtkNew<vtkCallbackCommand> Command;
  explicit ErrorRecorder(vtkObject* object)
  {
    this->Command->SetClientData(this);
    this->Command->SetCallback([](vtkObject*, unsigned long, void* clientData, void* callData) {
      static_cast<ErrorRecorder*>(clientData)->Text += callData ? static_cast<const char*>(callData) : "";
    });
    object->AddObserver(vtkCommand::ErrorEvent, this->Command);
  }
};

/// A scene with an application logic; the markups logic and the example's
/// logic on it when asked.
struct Setup
{
  vtkNew<vtkKSDLScene> Scene;
  vtkNew<vtkKSDLApplicationLogic> AppLogic;
  vtkNew<vtkTarnelMarkupsLogic> Markups;
  vtkNew<vtkTarnelTemplateKeyLogic> Template;
  Setup(bool withMarkups)
  {
    this->AppLogic->SetKSDLScene(this->Scene);
    if (withMarkups)
    {
      this->Markups->SetKSDLApplicationLogic(this->AppLogic);
      this->Markups->SetKSDLScene(this->Scene);
    }
    this->Template->SetKSDLApplicationLogic(this->AppLogic);
  }
  ~Setup()
  {
    this->Template->SetKSDLScene(nullptr);
    this->Markups->SetKSDLScene(nullptr);
    this->Markups->SetKSDLApplicationLogic(nullptr);
  }
};

/// A widget of the type drawing \a node in a view of \a viewNode (400 x 400 pixels).
struct View
{
  vtkNew<vtkRenderWindow> Window;
  vtkNew<vtkRenderer> Renderer;
  vtkNew<vtkTarnelTestLineWidget> Widget;
  View(vtkKSDLMarkupsNode* node, vtkKSDLMarkupsDisplayNode* display, vtkKSDLAbstractViewNode* viewNode)
  {
    this->Window->SetOffScreenRendering(1);
    this->Window->SetSize(400, 400);
    this->Window->AddRenderer(this->Renderer);
    this->Widget->SetNodes(node, display);
    this->Widget->SetView(this->Renderer, viewNode);
    this->Window->Render();
    this->Widget->UpdateFromKSDL();
  }
  ~View() { this->Widget->SetView(nullptr, nullptr); }
  bool HasProp(vtkProp* prop) { return this->Renderer->GetViewProps()->IsItemPresent(prop) != 0; }
  vtkTarnelTestLineRepresentation2D* Representation2D()
  {
    return vtkTarnelTestLineRepresentation2D::SafeDownCast(this->Widget->GetRepresentation());
  }
  vtkTarnelTestLineRepresentation3D* Representation3D()
  {
    return vtkTarnelTestLineRepresentation3D::SafeDownCast(this->Widget->GetRepresentation());
  }
};

/// Whether \a representation lists \a actor among its actors.
bool listsActor(vtkProp* representation, vtkProp* actor)
{
  vtkNew<vtkPropCollection> actors;
  representation->GetActors(actors);
  return actors->IsItemPresent(actor) != 0;
}

/// Puts \a node with its display node \a display into \a scene.
void attach(vtkKSDLScene* scene, vtkKSDLMarkupsNode* node, vtkKSDLMarkupsDisplayNode* display)
{
  scene->AddNode(node);
  scene->AddNode(display);
  node->SetAndObserveDisplayNodeID(display->GetID());
}

/// An axial slice view of 400 x 400 pixels over 200 x 200 mm, through S = 0.
void setUpSlice(vtkKSDLSliceNode* slice)
{
  slice->SetLayoutName("Red");
  slice->SetOrientationToAxial();
  slice->SetDimensionsAndFieldOfView(400, 400, 1, 200.0, 200.0, 1.0);
  slice->UpdateMatrices();
}
} // namespace

class qTarnelTemplateKeyModuleTester : public QObject
{
  Q_OBJECT
private slots:
  void testLineNode();
  void subclassClaimsNoCopyContent();
  void namesAndSceneFile();
  void markupsFileRoundTrip();
  void registerNodes_data();
  void registerNodes();
  void representationOfTheView();
  void middlePointAndPlaneIn3D();
  void cutContourIn3D();
  void middlePointInSlice_data();
  void middlePointInSlice();
  void optionsWidget();
};

//-----------------------------------------------------------------------------
void qTarnelTemplateKeyModuleTester::testLineNode()
{
  vtkNew<vtkKSDLMarkupsTestLineNode> prototype;
  vtkSmartPointer<vtkKSDLNode> made = vtkSmartPointer<vtkKSDLNode>::Take(prototype->CreateNodeInstance());
  vtkKSDLMarkupsTestLineNode* node = vtkKSDLMarkupsTestLineNode::SafeDownCast(made);
  QVERIFY(node);
  QVERIFY(node->IsA("vtkKSDLMarkupsLineNode"));
  QCOMPARE(QString(node->GetNodeTagName()), QString("MarkupsTestLine"));
  QCOMPARE(QString(node->GetMarkupType()), QString("TestLine"));
  QCOMPARE(QString::fromStdString(node->GetTypeDisplayName()), QString("Test Line"));
  QCOMPARE(QString::fromStdString(node->GetDefaultNodeNamePrefix()), QString("TL"));
  // The type's icons are its own (the tool bar's place button shows the
  // place icon), not the markups framework's generic dot.
  const QImage generic(":/Icons/MarkupsGenericMouseModePlace.png");
  QVERIFY(!generic.isNull());
  for (const char* path : { node->GetIcon(), node->GetAddIcon(), node->GetPlaceAddIcon() })
  {
    const QImage icon(path);
    QVERIFY2(!icon.isNull(), path);
    QCOMPARE(icon.size(), QSize(24, 24));
    QVERIFY2(icon.convertToFormat(QImage::Format_ARGB32) != generic.convertToFormat(QImage::Format_ARGB32), path);
  }
  QVERIFY(!node->GetCutTarget());
  // A line: two points, the length measured.
  node->AddControlPoint(0.0, 0.0, 0.0);
  node->AddControlPoint(30.0, 40.0, 0.0);
  QCOMPARE(node->AddControlPoint(1.0, 1.0, 1.0), -1);
  QCOMPARE(node->GetLineLengthWorld(), 50.0);
  // The cut target is not kept alive.
  {
    vtkNew<vtkPolyData> target;
    node->SetCutTarget(target);
    QCOMPARE(node->GetCutTarget(), static_cast<vtkDataObject*>(target.GetPointer()));
  }
  QVERIFY(!node->GetCutTarget());
}

//-----------------------------------------------------------------------------
void qTarnelTemplateKeyModuleTester::subclassClaimsNoCopyContent()
{
  vtkNew<vtkKSDLMarkupsTestLineNode> node;
  QVERIFY(node->HasCopyContent());
  vtkNew<vtkKSDLMarkupsTestLineSubclassNode> subclass;
  QVERIFY(!subclass->HasCopyContent());
  // A copy carries the points and the cut target.
  vtkNew<vtkPolyData> target;
  node->SetCutTarget(target);
  node->AddControlPoint(1.0, 2.0, 3.0);
  vtkNew<vtkKSDLMarkupsTestLineNode> copy;
  copy->CopyContent(node);
  QCOMPARE(copy->GetNumberOfControlPoints(), 1);
  QCOMPARE(copy->GetCutTarget(), static_cast<vtkDataObject*>(target.GetPointer()));
}

//-----------------------------------------------------------------------------
void qTarnelTemplateKeyModuleTester::namesAndSceneFile()
{
  Setup setup(true);
  setup.Template->SetKSDLScene(setup.Scene);
  vtkKSDLMarkupsNode* first = setup.Markups->AddNewMarkupsNode("vtkKSDLMarkupsTestLineNode");
  vtkKSDLMarkupsNode* second = setup.Markups->AddNewMarkupsNode("vtkKSDLMarkupsTestLineNode");
  QVERIFY(first && second);
  QVERIFY(QString(first->GetName()).startsWith("TL"));
  QVERIFY(QString(second->GetName()).startsWith("TL"));
  QVERIFY(QString(first->GetName()) != QString(second->GetName()));
  QVERIFY(first->GetMarkupsDisplayNode());
  // The new list is the one placed next.
  QCOMPARE(QString(setup.AppLogic->GetSelectionNode()->GetActivePlaceNodeID()), QString(second->GetID()));
  first->AddControlPoint(0.0, 0.0, 0.0);
  first->AddControlPoint(10.0, 0.0, 0.0);
  std::string text;
  QVERIFY(setup.Scene->WriteToKSDL(text));
  QVERIFY2(text.find("<MarkupsTestLine") != std::string::npos, text.c_str());
  // The scene file reads back into test lines.
  Setup reader(true);
  reader.Template->SetKSDLScene(reader.Scene);
  reader.Scene->SetSceneXMLString(text);
  reader.Scene->SetLoadFromXMLString(1);
  QVERIFY(reader.Scene->Import());
  std::vector<vtkKSDLNode*> lines;
  reader.Scene->GetNodesByClass("vtkKSDLMarkupsTestLineNode", lines);
  QCOMPARE(int(lines.size()), 2);
}

//-----------------------------------------------------------------------------
void qTarnelTemplateKeyModuleTester::markupsFileRoundTrip()
{
  // A test line saved as a markups file reads back as a test line.
  Setup setup(true);
  setup.Template->SetKSDLScene(setup.Scene);
  vtkKSDLMarkupsNode* line = setup.Markups->AddNewMarkupsNode("vtkKSDLMarkupsTestLineNode", "measured");
  QVERIFY(line);
  line->AddControlPoint(1.0, 2.0, 3.0);
  line->AddControlPoint(31.0, 42.0, 3.0);
  QTemporaryDir dir;
  const std::string file = dir.filePath("line.mrk.json").toStdString();
  vtkNew<vtkKSDLMarkupsJsonStorageNode> storage;
  storage->SetFileName(file.c_str());
  QVERIFY(storage->WriteData(line));
  const char* ids = setup.Markups->LoadMarkups(file.c_str());
  QVERIFY(ids);
  vtkKSDLMarkupsTestLineNode* read = vtkKSDLMarkupsTestLineNode::SafeDownCast(setup.Scene->GetNodeByID(ids));
  QVERIFY2(read, ids);
  QVERIFY(read != line);
  QCOMPARE(read->GetNumberOfControlPoints(), 2);
  double p[3];
  read->GetNthControlPointPosition(1, p);
  QCOMPARE(p[0], 31.0);
  QCOMPARE(p[1], 42.0);
  QCOMPARE(read->GetLineLengthWorld(), 50.0);
}

//-----------------------------------------------------------------------------
void qTarnelTemplateKeyModuleTester::registerNodes_data()
{
  QTest::addColumn<bool>("withScene");
  QTest::addColumn<bool>("withMarkups");
  QTest::addColumn<QString>("error");
  QTest::newRow("registered") << true << true << QString();
  QTest::newRow("no scene") << false << true << "RegisterNodes failed: invalid scene";
  QTest::newRow("no markups logic") << true << false << "RegisterNodes failed: invalid markups module logic";
}

void qTarnelTemplateKeyModuleTester::registerNodes()
{
  QFETCH(bool, withScene);
  QFETCH(bool, withMarkups);
  QFETCH(QString, error);
  Setup setup(withMarkups);
  ErrorRecorder errors(setup.Template);
  int registered = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&registered);
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void* callData) {
    if (callData && std::string(static_cast<const char*>(callData)) == "TestLine")
    {
      ++*static_cast<int*>(clientData);
    }
  });
  setup.Markups->AddObserver(vtkTarnelMarkupsLogic::MarkupRegistered, counter);
  if (withScene)
  {
    // Giving the logic its scene runs the registration.
    setup.Template->SetKSDLScene(setup.Scene);
  }
  else
  {
    setup.Template->RegisterNodes();
  }
  const std::vector<std::string> types = setup.Markups->GetRegisteredMarkupsTypes();
  const bool listed = std::find(types.begin(), types.end(), "TestLine") != types.end();
  if (!error.isEmpty())
  {
    QVERIFY2(QString::fromStdString(errors.Text).contains(error), errors.Text.c_str());
    QVERIFY(!listed);
    QCOMPARE(registered, 0);
    QVERIFY(!setup.Scene->IsNodeClassRegistered("vtkKSDLMarkupsTestLineNode"));
    // The example's logic never stands in for the markups logic.
    QCOMPARE(setup.AppLogic->GetModuleLogic("Markups"),
      withMarkups ? static_cast<vtkKSDLAbstractLogic*>(setup.Markups.GetPointer()) : nullptr);
    return;
  }
  QVERIFY2(errors.Text.empty(), errors.Text.c_str());
  QVERIFY(listed);
  QCOMPARE(registered, 1);
  QVERIFY(setup.Markups->GetCreateMarkupsPushButton("TestLine"));
  // No handle widget of its own: the views use the default handles.
  QVERIFY(!setup.Markups->GetInteractionWidgetByMarkupsType("TestLine"));
  QCOMPARE(QString::fromStdString(setup.Markups->GetClassNameByMarkupsType("TestLine")),
    QString("vtkKSDLMarkupsTestLineNode"));
  vtkTarnelMarkupsWidget* widget = setup.Markups->GetWidgetByMarkupsType("TestLine");
  QVERIFY(widget && widget->IsA("vtkTarnelTestLineWidget"));
  QVERIFY(vtkKSDLMarkupsTestLineNode::SafeDownCast(setup.Markups->GetNodeByMarkupsType("TestLine")));
  QVERIFY(setup.Scene->IsNodeClassRegistered("vtkKSDLMarkupsTestLineNode"));
  // The selection node offers the class for placing.
  vtkKSDLSelectionNode* selection = setup.AppLogic->GetSelectionNode();
  QVERIFY(selection);
  bool placeable = false;
  for (int i = 0; i < selection->GetNumberOfPlaceNodeClassNamesInList(); ++i)
  {
    placeable = placeable || selection->GetPlaceNodeClassNameByIndex(i) == "vtkKSDLMarkupsTestLineNode";
  }
  QVERIFY(placeable);
}

//-----------------------------------------------------------------------------
void qTarnelTemplateKeyModuleTester::representationOfTheView()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLMarkupsTestLineNode> node;
  vtkNew<vtkKSDLMarkupsDisplayNode> display;
  attach(scene, node, display);
  vtkNew<vtkKSDLSliceNode> slice;
  setUpSlice(slice);
  vtkNew<vtkKSDLViewNode> threeD;
  {
    // The widget's representation in a slice view is a prop of the view
    // through which the middle point draws; it knows the view and display
    // nodes, and the line widget's chain of classes.
    View view(node, display, slice);
    vtkTarnelTestLineRepresentation2D* rep = view.Representation2D();
    QVERIFY(rep);
    QVERIFY(rep->IsA("vtkTarnelLineRepresentation2D"));
    QVERIFY(rep->IsA("vtkTarnelMarkupsWidgetRepresentation2D"));
    QVERIFY(rep->IsA("vtkKSDLAbstractWidgetRepresentation"));
    QVERIFY(view.Widget->IsA("vtkTarnelLineWidget") && view.Widget->IsA("vtkKSDLAbstractWidget"));
    QCOMPARE(rep->GetViewNode(), static_cast<vtkKSDLAbstractViewNode*>(slice));
    QCOMPARE(rep->GetMarkupsDisplayNode(), static_cast<vtkKSDLMarkupsDisplayNode*>(display));
    QCOMPARE(rep->GetRenderer(), view.Renderer.GetPointer());
    QVERIFY(view.HasProp(rep));
    QVERIFY(!view.HasProp(rep->GetMiddlePointActor()));
    QVERIFY(listsActor(rep, rep->GetMiddlePointActor()));
  }
  {
    View view(node, display, threeD);
    vtkTarnelTestLineRepresentation3D* rep = view.Representation3D();
    QVERIFY(rep);
    QVERIFY(rep->IsA("vtkTarnelLineRepresentation3D"));
    QVERIFY(rep->IsA("vtkTarnelMarkupsWidgetRepresentation3D"));
    QVERIFY(view.HasProp(rep));
    QVERIFY(listsActor(rep, rep->GetMiddlePointActor()));
    // Without a cut target the contour is not listed.
    QVERIFY(!listsActor(rep, rep->GetContourActor()));
    // Leaving the view takes the representation along.
    view.Widget->SetView(nullptr, nullptr);
    QVERIFY(!view.HasProp(rep));
  }
  // Without a view node: the 3D representation.
  vtkNew<vtkTarnelTestLineWidget> widget;
  widget->CreateDefaultRepresentation(display, nullptr, nullptr);
  QVERIFY(vtkTarnelTestLineRepresentation3D::SafeDownCast(widget->GetRepresentation()));
  // The prototype's instances are test-line widgets.
  vtkSmartPointer<vtkTarnelTestLineWidget> instance =
    vtkSmartPointer<vtkTarnelTestLineWidget>::Take(widget->CreateInstance());
  QVERIFY(instance && instance->IsA("vtkTarnelTestLineWidget"));
}

//-----------------------------------------------------------------------------
void qTarnelTemplateKeyModuleTester::middlePointAndPlaneIn3D()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLMarkupsTestLineNode> node;
  vtkNew<vtkKSDLMarkupsDisplayNode> display;
  attach(scene, node, display);
  display->SetUseGlyphScale(false);
  display->SetGlyphSize(4.0);
  vtkNew<vtkKSDLViewNode> viewNode;
  View view(node, display, viewNode);
  vtkTarnelTestLineRepresentation3D* rep = view.Representation3D();
  QVERIFY(rep);
  // One point: nothing yet, the sphere where its source puts it.
  node->AddControlPoint(0.0, 0.0, 0.0);
  view.Widget->UpdateFromKSDL();
  QVERIFY(!rep->GetMiddlePointActor()->GetVisibility());
  const double* before = rep->GetMiddlePointSource()->GetCenter();
  QCOMPARE(before[0], 0.0);
  node->AddControlPoint(10.0, 0.0, 0.0);
  view.Widget->UpdateFromKSDL();
  QVERIFY(rep->GetMiddlePointActor()->GetVisibility());
  const double* center = rep->GetMiddlePointSource()->GetCenter();
  QCOMPARE(center[0], 5.0);
  QCOMPARE(center[1], 0.0);
  QCOMPARE(center[2], 0.0);
  QCOMPARE(rep->GetMiddlePointSource()->GetRadius(), 2.0); // half the 4 mm glyph
  // Drawn through the representation's render passes: rendering the view
  // brings the sphere's surface up to date.
  QCOMPARE(rep->GetMiddlePointSource()->GetOutput()->GetNumberOfPoints(), vtkIdType(0));
  display->SetSelectedColor(0.0, 1.0, 0.0);
  display->SetPropertiesLabelVisibility(false);
  display->SetPointLabelsVisibility(false);
  view.Widget->UpdateFromKSDL();
  view.Renderer->ResetCamera();
  view.Window->Render();
  QVERIFY(rep->GetMiddlePointSource()->GetOutput()->GetNumberOfPoints() > 0);
  // Seen in the view: 1.5 mm beside the middle of the line the sphere shows
  // in the points' colour, where neither the line nor the control points
  // reach; 4 mm beside it, past the sphere, the background.
  auto pixelAt = [&view](double x, double y) {
    view.Renderer->SetWorldPoint(x, y, 0.0, 1.0);
    view.Renderer->WorldToDisplay();
    const double* d = view.Renderer->GetDisplayPoint();
    vtkNew<vtkUnsignedCharArray> pixel;
    const int px = static_cast<int>(d[0]);
    const int py = static_cast<int>(d[1]);
    view.Window->GetRGBACharPixelData(px, py, px, py, 0, pixel);
    const unsigned char* rgba = pixel->GetPointer(0);
    return QColor(rgba[0], rgba[1], rgba[2]);
  };
  const QColor onSphere = pixelAt(5.0, 1.5);
  QVERIFY2(onSphere.green() > 100 && onSphere.red() < 60 && onSphere.blue() < 60, qPrintable(onSphere.name()));
  const QColor pastSphere = pixelAt(5.0, 4.0);
  QVERIFY2(pastSphere.green() < 40, qPrintable(pastSphere.name()));
  const double* origin = rep->GetSlicingPlane()->GetOrigin();
  const double* normal = rep->GetSlicingPlane()->GetNormal();
  QCOMPARE(origin[0], 5.0);
  QCOMPARE(normal[0], 10.0);
  QCOMPARE(normal[1], 0.0);
  QCOMPARE(normal[2], 0.0);
  // The sphere follows a moved point; a removed point leaves it in place.
  const double moved[3] = { 0.0, 20.0, 0.0 };
  node->SetNthControlPointPositionWorld(1, moved);
  view.Widget->UpdateFromKSDL();
  QCOMPARE(rep->GetMiddlePointSource()->GetCenter()[1], 10.0);
  node->RemoveNthControlPoint(1);
  view.Widget->UpdateFromKSDL();
  QCOMPARE(rep->GetMiddlePointSource()->GetCenter()[1], 10.0);
  QVERIFY(!rep->GetMiddlePointActor()->GetVisibility());
  // A hidden markup shows no middle point.
  node->AddControlPoint(0.0, 20.0, 0.0);
  display->SetVisibility(false);
  view.Widget->UpdateFromKSDL();
  QVERIFY(!rep->GetMiddlePointActor()->GetVisibility());
}

//-----------------------------------------------------------------------------
void qTarnelTemplateKeyModuleTester::cutContourIn3D()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLMarkupsTestLineNode> node;
  vtkNew<vtkKSDLMarkupsDisplayNode> display;
  attach(scene, node, display);
  vtkNew<vtkKSDLViewNode> viewNode;
  node->AddControlPoint(-20.0, 0.0, 0.0);
  node->AddControlPoint(40.0, 0.0, 0.0);
  View view(node, display, viewNode);
  vtkTarnelTestLineRepresentation3D* rep = view.Representation3D();
  // Without a cut target no contour is drawn.
  QVERIFY(!rep->GetCutTarget());
  QVERIFY(!rep->GetContourActor()->GetVisibility());
  // A sphere of radius 15 cut by the plane x = 10: a circle of radius
  // sqrt(15^2 - 10^2) in that plane.
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(15.0);
  sphere->SetThetaResolution(64);
  sphere->SetPhiResolution(64);
  sphere->Update();
  node->SetCutTarget(sphere->GetOutput());
  view.Widget->UpdateFromKSDL();
  QCOMPARE(rep->GetCutTarget(), static_cast<vtkDataObject*>(sphere->GetOutput()));
  QVERIFY(rep->GetContourActor()->GetVisibility());
  QVERIFY(listsActor(rep, rep->GetContourActor()));
  // The view draws the contour through the representation.
  view.Window->Render();
  vtkPolyData* contour = rep->GetCutter()->GetOutput();
  QVERIFY(contour->GetNumberOfPoints() > 20);
  const double expected = std::sqrt(15.0 * 15.0 - 10.0 * 10.0);
  for (vtkIdType i = 0; i < contour->GetNumberOfPoints(); ++i)
  {
    double p[3];
    contour->GetPoint(i, p);
    QVERIFY(std::fabs(p[0] - 10.0) < 1e-6);
    QVERIFY2(std::fabs(std::hypot(p[1], p[2]) - expected) < 0.1, qPrintable(QString::number(std::hypot(p[1], p[2]))));
  }
  view.Window->Render();
}

//-----------------------------------------------------------------------------
void qTarnelTemplateKeyModuleTester::middlePointInSlice_data()
{
  QTest::addColumn<double>("heightA"); // S of each point (the slice is at S = 0)
  QTest::addColumn<double>("heightB");
  QTest::addColumn<int>("points");
  QTest::addColumn<bool>("shown");
  QTest::newRow("line in the slice") << 0.0 << 0.0 << 2 << true;
  QTest::newRow("line through the slice") << -2.0 << 2.0 << 2 << true;
  QTest::newRow("line off the slice") << 40.0 << 60.0 << 2 << false;
  QTest::newRow("one point") << 0.0 << 0.0 << 1 << false;
}

void qTarnelTemplateKeyModuleTester::middlePointInSlice()
{
  QFETCH(double, heightA);
  QFETCH(double, heightB);
  QFETCH(int, points);
  QFETCH(bool, shown);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLMarkupsTestLineNode> node;
  vtkNew<vtkKSDLMarkupsDisplayNode> display;
  attach(scene, node, display);
  vtkNew<vtkKSDLSliceNode> slice;
  setUpSlice(slice);
  node->AddControlPoint(-40.0, 10.0, heightA);
  if (points > 1)
  {
    node->AddControlPoint(20.0, 30.0, heightB);
  }
  View view(node, display, slice);
  vtkTarnelTestLineRepresentation2D* rep = view.Representation2D();
  QVERIFY(rep);
  QCOMPARE(bool(rep->GetMiddlePointActor()->GetVisibility()), shown);
  if (!shown)
  {
    return;
  }
  // Half-way between the points' pixels (the middle's RAS (-10, 20)).
  vtkNew<vtkMatrix4x4> rasToXY;
  vtkMatrix4x4::Invert(slice->GetXYToRAS(), rasToXY);
  const double middle[4] = { -10.0, 20.0, (heightA + heightB) * 0.5, 1.0 };
  double xy[4];
  rasToXY->MultiplyPoint(middle, xy);
  const double* center = rep->GetMiddlePointSource()->GetCenter();
  QVERIFY2(std::fabs(center[0] - (xy[0] + 0.5)) < 1e-6 && std::fabs(center[1] - (xy[1] + 0.5)) < 1e-6,
    qPrintable(QString("%1, %2 for %3, %4").arg(center[0]).arg(center[1]).arg(xy[0]).arg(xy[1])));
  // Drawn there, over the line, in the colour of the active control points.
  display->SetActiveColor(1.0, 0.0, 1.0);
  view.Widget->UpdateFromKSDL();
  view.Window->Render();
  vtkNew<vtkUnsignedCharArray> pixel;
  const int x = static_cast<int>(center[0]);
  const int y = static_cast<int>(center[1]);
  view.Window->GetRGBACharPixelData(x, y, x, y, 0, pixel);
  const unsigned char* rgba = pixel->GetPointer(0);
  QVERIFY2(rgba[0] > 200 && rgba[1] < 60 && rgba[2] > 200,
    qPrintable(QString("%1 %2 %3 at %4, %5").arg(rgba[0]).arg(rgba[1]).arg(rgba[2]).arg(x).arg(y)));
}

//-----------------------------------------------------------------------------
void qTarnelTemplateKeyModuleTester::optionsWidget()
{
  qKSDLMarkupsTestLineWidget widget;
  QCOMPARE(widget.className(), QString("qKSDLMarkupsTestLineWidget"));
  QCOMPARE(widget.property("className").toString(), QString("qKSDLMarkupsTestLineWidget"));
  QCOMPARE(widget.windowTitle(), QString("Test Line Properties"));
  ctkCollapsibleButton* section = widget.findChild<ctkCollapsibleButton*>("lineTestCollapsibleButton");
  QVERIFY(section);
  QCOMPARE(section->text(), QString("Test Line Settings"));
  QVERIFY(section->collapsed());
  QVERIFY(section->isHidden());
  vtkNew<vtkKSDLMarkupsTestLineNode> testLine;
  vtkNew<vtkKSDLMarkupsLineNode> line;
  vtkNew<vtkKSDLMarkupsTestLineSubclassNode> subclass;
  QVERIFY(widget.canManageKSDLMarkupsNode(testLine));
  QVERIFY(!widget.canManageKSDLMarkupsNode(line));
  QVERIFY(!widget.canManageKSDLMarkupsNode(subclass));
  QVERIFY(!widget.canManageKSDLMarkupsNode(nullptr));
  // A test line shows the section; a plain line enables the widget but hides it.
  // Showing a test line (with its points) leaves it as it was.
  testLine->AddControlPoint(0.0, 0.0, 0.0);
  testLine->AddControlPoint(10.0, 5.0, 0.0);
  const vtkMTimeType lineTime = testLine->GetMTime();
  widget.setKSDLMarkupsNode(static_cast<vtkKSDLMarkupsNode*>(testLine));
  widget.updateWidgetFromKSDL();
  section->setCollapsed(false);
  QCOMPARE(testLine->GetMTime(), lineTime);
  QVERIFY(widget.isEnabled());
  QVERIFY(!section->isHidden());
  widget.setKSDLMarkupsNode(static_cast<vtkKSDLMarkupsNode*>(line));
  QVERIFY(widget.isEnabled());
  QVERIFY(section->isHidden());
  widget.setKSDLMarkupsNode(static_cast<vtkKSDLMarkupsNode*>(nullptr));
  QVERIFY(!widget.isEnabled());
  // The factory keeps one prototype of the class and makes instances of it.
  qKSDLMarkupsOptionsWidgetsFactory* factory = qKSDLMarkupsOptionsWidgetsFactory::instance();
  qKSDLMarkupsTestLineWidget* prototype = new qKSDLMarkupsTestLineWidget;
  QVERIFY(factory->registerOptionsWidget(prototype));
  QVERIFY(!factory->registerOptionsWidget(new qKSDLMarkupsTestLineWidget));
  std::unique_ptr<qKSDLMarkupsAbstractOptionsWidget> made(factory->createWidget("qKSDLMarkupsTestLineWidget"));
  QVERIFY(made && made->inherits("qKSDLMarkupsTestLineWidget"));
  QVERIFY(factory->unregisterOptionsWidget(prototype));
}

QTEST_MAIN(qTarnelTemplateKeyModuleTester)
#include "qTarnelTemplateKeyModuleTest.moc"
