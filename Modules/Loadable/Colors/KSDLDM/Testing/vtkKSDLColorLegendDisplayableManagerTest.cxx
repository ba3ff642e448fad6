// Colour legends drawn in real views: the legend of a label map in a slice
// view shows the table's colours at its place (grabbed pixels) and nothing
// once hidden or limited to another view; orientation and position move it;
// colour names become its labels; a 3D view draws it too; the legend node is
// saved and read back with the scene; the colour logic finds and makes the
// legend of a node.

#include <vtkKSDLColorLegendDisplayableManager.h>
#include <vtkTarnelColorLogic.h>

#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLThreeDView.h>
#include <qKSDLThreeDWidget.h>

#include <ctkVTKWidgetsUtils.h>

#include <vtkKSDLColorLegendDisplayNode.h>
#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLLabelMapVolumeDisplayNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>
#include <vtkKSDLViewLogic.h>
#include <vtkKSDLViewNode.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkNew.h>
#include <vtkScalarBarActor.h>
#include <vtkScalarsToColors.h>
#include <vtkSmartPointer.h>
#include <vtkTextProperty.h>
#include <vtkVariant.h>

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QTest>

// Qt Test runs the private slots as tests, in the order declared here. The tests that need a scene
// build their own, so what they share is the registration done in initTestCase().
class vtkKSDLColorLegendDisplayableManagerTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void registeredByClassName();
  void legendOfLabelMapInSliceView();
  void legendShownOnceMade();
  void hiddenOrInAnotherView();
  void orientationAndPosition();
  void colorNamesAsLabels();
  // Not a test itself: Qt Test takes the rows from the slot with the "_data" suffix and runs
  // unsafeLabelFormats() once for each.
  void unsafeLabelFormats_data();
  void unsafeLabelFormats();
  void legendInThreeDView();
  void legendNodeSavedWithScene();
  void logicFindsAndMakesLegends();
};

namespace
{
// The same name registers the manager in the factories and finds it again in a view.
const char* ManagerClass = "vtkKSDLColorLegendDisplayableManager";

// Handles pending events in three rounds with a wait of 10 ms after each, so that work queued by
// one round can still run in the next.
void settle()
{
  for (int i = 0; i < 3; ++i)
  {
    QApplication::processEvents();
    QTest::qWait(10);
  }
}

/// A label map of zeros (drawn transparent) with a table of four saturated
/// colours: 0 black, 1 red, 2 green, 3 blue.
vtkKSDLLabelMapVolumeNode* addLabelMap(vtkKSDLScene* scene)
{
  // The vtkNew references end with this function. The scene holds its own, which keeps the
  // returned pointer valid while the node stays in the scene.
  vtkNew<vtkKSDLColorTableNode> table;
  table->SetName("Four");
  table->SetNumberOfColors(4);
  // Opacity 0 makes label 0 transparent. As the image holds nothing but zeros, the table's colours
  // can reach the screen only through a legend.
  table->SetColor(0, "background", 0.0, 0.0, 0.0, 0.0);
  table->SetColor(1, "red", 1.0, 0.0, 0.0, 1.0);
  table->SetColor(2, "green", 0.0, 1.0, 0.0, 1.0);
  table->SetColor(3, "blue", 0.0, 0.0, 1.0, 1.0);
  // A node gets its ID on joining the scene, so the table and the display node are added before
  // they are referred to by ID below.
  scene->AddNode(table);
  vtkNew<vtkImageData> image;
  image->SetDimensions(10, 10, 10);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  // AllocateScalars() does not initialise the memory, so the zeros have to be written.
  image->GetPointData()->GetScalars()->Fill(0);
  vtkNew<vtkKSDLLabelMapVolumeNode> volume;
  volume->SetName("labels");
  volume->SetAndObserveImageData(image);
  scene->AddNode(volume);
  vtkNew<vtkKSDLLabelMapVolumeDisplayNode> display;
  scene->AddNode(display);
  display->SetAndObserveColorNodeID(table->GetID());
  volume->SetAndObserveDisplayNodeID(display->GetID());
  return volume;
}

// Compares channel by channel. With the default tolerance of 40, pure red accepts red from 215 up
// and green and blue up to 40, so (230, 20, 10) matches while yellow (255, 255, 0) does not.
bool near(const QColor& color, int r, int g, int b, int tolerance = 40)
{
  return std::abs(color.red() - r) <= tolerance && std::abs(color.green() - g) <= tolerance &&
         std::abs(color.blue() - b) <= tolerance;
}

/// Pixels of about that colour inside \a area.
int countColor(const QImage& image, const QRect& area, int r, int g, int b)
{
  int count = 0;
  // Clipping keeps pixelColor() inside the image, so an area larger than the grab may be passed.
  // An area wholly outside gives an empty rectangle, the loops do not run and the count is 0.
  const QRect inside = area.intersected(image.rect());
  // bottom() and right() of a QRect are the last row and column inside it, hence the <=: a height
  // of 360 from 0 ends at 359.
  for (int y = inside.top(); y <= inside.bottom(); ++y)
  {
    for (int x = inside.left(); x <= inside.right(); ++x)
    {
      count += near(image.pixelColor(x, y), r, g, b) ? 1 : 0;
    }
  }
  return count;
}

// Together with rightHalf() this covers the image without overlap, also at odd widths: 401 columns
// split into 200 on the left and 201 on the right.
QRect leftHalf(const QImage& image)
{
  return QRect(0, 0, image.width() / 2, image.height());
}

QRect rightHalf(const QImage& image)
{
  return QRect(image.width() / 2, 0, image.width() - image.width() / 2, image.height());
}

// Image rows count downwards, so the bottom half starts at height / 2. With an odd height the
// extra row belongs to this half.
QRect bottomHalf(const QImage& image)
{
  return QRect(0, image.height() / 2, image.width(), image.height() - image.height() / 2);
}

/// A shown slice widget on the "Red" slice node showing the label map.
struct SliceSetup
{
  // Members are destroyed in reverse order, so the widget goes before the scene it shows. Volume
  // is a plain pointer kept alive by the scene.
  vtkNew<vtkKSDLScene> Scene;
  vtkSmartPointer<vtkKSDLSliceNode> SliceNode;
  vtkKSDLLabelMapVolumeNode* Volume = nullptr;
  qKSDLSliceWidget Widget;
  SliceSetup()
  {
    // A temporary logic is used just to create the slice node. It is detached from the scene
    // afterwards, while the node stays there for the widget.
    vtkNew<vtkKSDLSliceLogic> maker;
    maker->SetKSDLScene(this->Scene);
    this->SliceNode = maker->AddSliceNode("Red");
    maker->SetKSDLScene(nullptr);
    this->Volume = addLabelMap(this->Scene);
    this->Widget.setKSDLScene(this->Scene);
    this->Widget.setKSDLSliceNode(this->SliceNode);
    this->Widget.resize(400, 360);
    this->Widget.show();
    // A QVERIFY here would leave only the constructor and not the test that called it, so a window
    // that is not exposed gives just a warning.
    if (!QTest::qWaitForWindowExposed(&this->Widget))
    {
      qWarning("the viewer window was not exposed");
    }
    // The composite node comes from the widget's own slice logic, so the label map is put into the
    // layers of the view that is grabbed.
    this->Widget.sliceLogic()->GetSliceCompositeNode()->SetLabelVolumeID(this->Volume->GetID());
    settle();
  }
  // Null when the view has no manager of that class, which registeredByClassName() checks.
  vtkKSDLColorLegendDisplayableManager* manager()
  {
    return vtkKSDLColorLegendDisplayableManager::SafeDownCast(
      this->Widget.sliceView()->displayableManagerByClassName(ManagerClass));
  }
  QImage grab()
  {
    // Pending changes are handled first, then the view is drawn at once, so the grabbed pixels
    // reflect the nodes as they are now.
    settle();
    this->Widget.sliceView()->forceRender();
    return ctk::grabVTKWidget(this->Widget.sliceView());
  }
  // Makes the legend by the colour logic and then changes it, so the legend is modified after it
  // has been attached to its volume. legendShownOnceMade() covers the case without such changes.
  vtkKSDLColorLegendDisplayNode* addLegend()
  {
    vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(this->Volume);
    // Values, not names: one continuous bar of the four colours.
    legend->SetUseColorNamesForLabels(false);
    // A label map's legend starts with the format "%s", meant for names, so the numeric default is
    // put back along with the values.
    legend->SetLabelFormat(vtkKSDLColorLegendDisplayNode::GetDefaultLabelFormat());
    legend->SetVisibility(true);
    return legend;
  }
};
} // namespace

//-----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManagerTester::initTestCase()
{
  // Runs before the tests, and if it fails Qt Test runs none of them. Both factories need the
  // class name before a slice or 3D view is built, as the views below look the manager up by it.
  vtkTarnelColorsModuleKSDLDisplayableManager_AutoInit();
  QVERIFY(vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(ManagerClass));
  QVERIFY(vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(ManagerClass));
}

//-----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManagerTester::registeredByClassName()
{
  QVERIFY(vtkKSDLDisplayableManagerGroup::IsADisplayableManager(ManagerClass));
  SliceSetup setup;
  QVERIFY(setup.manager());
  // The manager is there from the start, but without a legend node it has nothing visible to
  // count.
  QCOMPARE(setup.manager()->GetNumberOfVisibleColorLegends(), 0);
}

//-----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManagerTester::legendOfLabelMapInSliceView()
{
  SliceSetup setup;
  // Without a legend the view shows none of the table's colours.
  QImage before = setup.grab();
  // This is the baseline: colour counted later in the same view must come from the legend.
  QCOMPARE(countColor(before, before.rect(), 255, 0, 0), 0);
  QCOMPARE(countColor(before, before.rect(), 0, 255, 0), 0);

  vtkKSDLColorLegendDisplayNode* legend = setup.addLegend();
  // Vertical, at the right edge, middle height (the defaults).
  QCOMPARE(legend->GetOrientation(), int(vtkKSDLColorLegendDisplayNode::Vertical));
  // The title was not set here; it is the volume's name from addLabelMap().
  QCOMPARE(QString::fromStdString(legend->GetTitleText()), QString("labels"));
  QImage image = setup.grab();
  QCOMPARE(setup.manager()->GetNumberOfVisibleColorLegends(), 1);
  vtkScalarBarActor* actor = setup.manager()->GetColorLegendActor(legend);
  QVERIFY(actor);
  QVERIFY(actor->GetVisibility());
  QCOMPARE(QString(actor->GetTitle()), QString("labels"));
  const int red = countColor(image, rightHalf(image), 255, 0, 0);
  const int green = countColor(image, rightHalf(image), 0, 255, 0);
  const int blue = countColor(image, rightHalf(image), 0, 0, 255);
  QVERIFY2(red > 20 && green > 20 && blue > 20,
    qPrintable(QString("red %1, green %2, blue %3").arg(red).arg(green).arg(blue)));
  // The counts on the right alone would also pass if the legend covered the whole view; none on
  // the left shows that it keeps to its side.
  QCOMPARE(countColor(image, leftHalf(image), 255, 0, 0), 0);

  // A change of the table is followed.
  vtkKSDLColorTableNode* table = vtkKSDLColorTableNode::SafeDownCast(setup.Volume->GetDisplayNode()->GetColorNode());
  // Entry 1 turns from red to yellow. Yellow has green 255, far beyond the tolerance of 40 around
  // pure red, so the red count has to fall to 0.
  table->SetColor(1, 1.0, 1.0, 0.0);
  image = setup.grab();
  QVERIFY(countColor(image, rightHalf(image), 255, 255, 0) > 20);
  QCOMPARE(countColor(image, rightHalf(image), 255, 0, 0), 0);
}

//-----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManagerTester::legendShownOnceMade()
{
  // "Show color legend" makes the legend and changes nothing after: the
  // legend is attached to its volume only after it joined the scene, and
  // is drawn all the same.
  SliceSetup setup;
  // The logic is called directly here, since the setters in addLegend() would trigger an update of
  // their own and hide a legend that fails to appear by itself.
  vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(setup.Volume);
  QVERIFY(legend);
  QImage image = setup.grab();
  QCOMPARE(setup.manager()->GetNumberOfVisibleColorLegends(), 1);
  QVERIFY(setup.manager()->GetColorLegendActor(legend));
  const int red = countColor(image, rightHalf(image), 255, 0, 0);
  const int green = countColor(image, rightHalf(image), 0, 255, 0);
  QVERIFY2(red > 20 && green > 20, qPrintable(QString("red %1, green %2").arg(red).arg(green)));
}

//-----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManagerTester::hiddenOrInAnotherView()
{
  SliceSetup setup;
  vtkKSDLColorLegendDisplayNode* legend = setup.addLegend();
  // The fixed size is the one the widget was given; countColor() clips it to the view, which may
  // be smaller.
  QVERIFY(countColor(setup.grab(), QRect(0, 0, 400, 360), 0, 255, 0) > 0);
  legend->SetVisibility(false);
  QImage image = setup.grab();
  QCOMPARE(countColor(image, image.rect(), 0, 255, 0), 0);
  // The node is still in the scene here, so the count is of legends shown and not of legend nodes.
  QCOMPARE(setup.manager()->GetNumberOfVisibleColorLegends(), 0);
  legend->SetVisibility(true);
  // Limited to another view: not here.
  legend->AddViewNodeID("vtkKSDLSliceNodeYellow");
  // No slice node with that ID is in this scene; its entry in the list is enough to keep the
  // legend out of this view.
  image = setup.grab();
  QCOMPARE(countColor(image, image.rect(), 0, 255, 0), 0);
  // Limited to this view: here again.
  legend->AddViewNodeID(setup.SliceNode->GetID());
  // The list now holds both IDs, and one match is enough for the legend to show.
  image = setup.grab();
  QVERIFY(countColor(image, image.rect(), 0, 255, 0) > 20);
  // Its node removed: gone.
  setup.Scene->RemoveNode(legend);
  // The legend pointer is not used from here on, as the scene may have held the last reference to
  // it.
  image = setup.grab();
  QCOMPARE(countColor(image, image.rect(), 0, 255, 0), 0);
  QCOMPARE(setup.manager()->GetNumberOfVisibleColorLegends(), 0);
}

//-----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManagerTester::orientationAndPosition()
{
  SliceSetup setup;
  vtkKSDLColorLegendDisplayNode* legend = setup.addLegend();
  // Horizontal at the bottom left.
  legend->SetOrientationToHorizontal();
  // Position (0, 0) is the bottom left of the view, with y growing upwards, while image rows grow
  // downwards. The legend is therefore looked for in the bottom half of the image and must be
  // absent from the top.
  legend->SetPosition(0.0, 0.0);
  legend->SetSize(0.15, 0.6);
  QImage image = setup.grab();
  QVERIFY(countColor(image, bottomHalf(image), 0, 255, 0) > 20);
  QCOMPARE(countColor(image, QRect(0, 0, image.width(), image.height() / 2), 0, 255, 0), 0);
  QCOMPARE(setup.manager()->GetColorLegendActor(legend)->GetOrientation(), VTK_ORIENT_HORIZONTAL);
  // Vertical at the left edge.
  legend->SetOrientationToVertical();
  // Moves the legend up to middle height at the left edge, the mirror of its default place, so the
  // right half has to be empty now.
  legend->SetPosition(0.0, 0.5);
  image = setup.grab();
  QVERIFY(countColor(image, leftHalf(image), 0, 255, 0) > 20);
  QCOMPARE(countColor(image, rightHalf(image), 0, 255, 0), 0);
}

//-----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManagerTester::colorNamesAsLabels()
{
  SliceSetup setup;
  vtkKSDLColorLegendDisplayNode* legend = setup.addLegend();
  legend->SetUseColorNamesForLabels(true);
  // The image is not needed: the grab handles the changes and draws, which brings the actor up to
  // date with the node.
  setup.grab();
  vtkScalarBarActor* actor = setup.manager()->GetColorLegendActor(legend);
  QVERIFY(actor->GetDrawAnnotations());
  vtkScalarsToColors* colors = actor->GetLookupTable();
  // With indexed lookup the table maps annotated values to colours one by one rather than over a
  // range, which is what lets each name stand beside its own colour.
  QVERIFY(colors->GetIndexedLookup());
  // The named entries, "background" included.
  QCOMPARE(int(colors->GetNumberOfAnnotatedValues()), 4);
  // The value 2 is looked up first to get its index, and the index then gives the name:
  // addLabelMap() named entry 2 "green".
  QCOMPARE(QString::fromStdString(colors->GetAnnotation(colors->GetAnnotatedValueIndex(vtkVariant(2)))),
    QString("green"));
  // Values again: the label format and count are used.
  legend->SetUseColorNamesForLabels(false);
  legend->SetNumberOfLabels(3);
  legend->SetLabelFormat("%.0f");
  // The actor fetched earlier is checked again after this, so the legend has to keep the same
  // actor when its settings change.
  setup.grab();
  QVERIFY(!actor->GetDrawAnnotations());
  QCOMPARE(actor->GetNumberOfLabels(), 3);
  QCOMPARE(QString(actor->GetLabelFormat()), QString("%.0f"));
  // The colour node's own lookup table keeps its range.
  vtkKSDLColorTableNode* table = vtkKSDLColorTableNode::SafeDownCast(setup.Volume->GetDisplayNode()->GetColorNode());
  // The actor works on a table of its own, so annotations and indexed lookup set for the legend do
  // not reach the table that colours the volume.
  QVERIFY(table->GetScalarsToColors() != actor->GetLookupTable());
}

//-----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManagerTester::unsafeLabelFormats_data()
{
  // "format" is what is written into the legend node and "used" what the actor must end up with. A
  // format that takes exactly one floating-point number passes unchanged; the others are replaced
  // by "%.1f".
  QTest::addColumn<QString>("format");
  QTest::addColumn<QString>("used");
  QTest::newRow("precision") << "%.3f"
                             << "%.3f";
  // Flags, a width of 8, an exponent form and trailing text are all allowed, since the format
  // still takes a single double.
  QTest::newRow("width, flags and text") << "%+08.2e mm"
                                         << "%+08.2e mm";
  // "%%" prints a percent sign and takes no argument, so it does not count as a second number.
  QTest::newRow("percent sign") << "%.0f %%"
                                << "%.0f %%";
  // "%s" expects a pointer to text, but a value label is printed from a double.
  QTest::newRow("a string") << "%s"
                            << "%.1f";
  QTest::newRow("a write") << "%n"
                           << "%.1f";
  // "%d" expects an int, so a double does not fit it although both are numbers.
  QTest::newRow("an integer") << "%d"
                              << "%.1f";
  // The second conversion would have no argument to print.
  QTest::newRow("two numbers") << "%f %f"
                               << "%.1f";
  QTest::newRow("no number") << "value"
                             << "%.1f";
  // The form is valid, but the width asks for a label of 999999 characters.
  QTest::newRow("a huge width") << "%999999f"
                                << "%.1f";
  // The conversion letter after the precision is absent, so there is nothing to print the number
  // with.
  QTest::newRow("cut short") << "%."
                             << "%.1f";
}

//-----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManagerTester::unsafeLabelFormats()
{
  // QFETCH reads the current row by column name, and the setup is built anew for each row.
  QFETCH(QString, format);
  QFETCH(QString, used);
  SliceSetup setup;
  vtkKSDLColorLegendDisplayNode* legend = setup.addLegend();
  legend->SetLabelFormat(format.toStdString());
  // The view draws (a bad format does not reach the label printing) and
  // the node keeps what the user wrote.
  QImage image = setup.grab();
  QVERIFY(countColor(image, rightHalf(image), 0, 255, 0) > 20);
  // The replacement happens on the way to the actor: for "%d" the actor has "%.1f" while the node
  // still has "%d".
  QCOMPARE(QString(setup.manager()->GetColorLegendActor(legend)->GetLabelFormat()), used);
  QCOMPARE(QString::fromStdString(legend->GetLabelFormat()), format);
}

//-----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManagerTester::legendInThreeDView()
{
  // SliceSetup is tied to a slice widget, so the same steps are done here for a 3D view: a
  // temporary logic makes the view node, then the widget takes the scene and the node.
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLViewLogic> maker;
  maker->SetKSDLScene(scene);
  vtkSmartPointer<vtkKSDLViewNode> viewNode = maker->AddViewNode("1");
  maker->SetKSDLScene(nullptr);
  vtkKSDLLabelMapVolumeNode* volume = addLabelMap(scene);
  qKSDLThreeDWidget widget;
  widget.setKSDLScene(scene);
  widget.setKSDLViewNode(viewNode);
  widget.resize(300, 300);
  widget.show();
  // In the test itself QVERIFY can end the run, so an unexposed window is a failure here.
  QVERIFY(QTest::qWaitForWindowExposed(&widget));
  vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(volume);
  // Only the names are turned off. The format stays at "%s", which is replaced by "%.1f" for the
  // actor, as the row "a string" shows.
  legend->SetUseColorNamesForLabels(false);
  legend->SetVisibility(true);
  settle();
  widget.threeDView()->forceRender();
  QImage image = ctk::grabVTKWidget(widget.threeDView());
  auto* manager = vtkKSDLColorLegendDisplayableManager::SafeDownCast(
    widget.threeDView()->displayableManagerByClassName(ManagerClass));
  QVERIFY(manager);
  QCOMPARE(manager->GetNumberOfVisibleColorLegends(), 1);
  QVERIFY(countColor(image, rightHalf(image), 0, 255, 0) > 20);
}

//-----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManagerTester::legendNodeSavedWithScene()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLLabelMapVolumeNode* volume = addLabelMap(scene);
  vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(volume);
  // Horizontal differs from the default Vertical, so an orientation lost in the file would show
  // after reading.
  legend->SetOrientationToHorizontal();
  legend->SetPosition(0.25, 0.75);
  legend->SetSize(0.1, 0.4);
  legend->SetTitleText("Tissue labels");
  legend->SetLabelFormat("%.2f");
  legend->SetMaxNumberOfColors(16);
  legend->SetNumberOfLabels(7);
  legend->GetTitleTextProperty()->SetFontSize(21);
  legend->GetLabelTextProperty()->SetColor(1.0, 0.5, 0.0);
  legend->GetLabelTextProperty()->SetItalic(true);
  std::string xml;
  // The scene is written into the string, so the test needs no file.
  QVERIFY(scene->WriteToKSDL(xml));

  vtkNew<vtkKSDLScene> read;
  // Import() reads from the string rather than a file with this flag on, so flag and string are
  // both set before it.
  read->SetLoadFromXMLString(1);
  read->SetSceneXMLString(xml);
  QVERIFY(read->Import());
  // The new scene was empty, so no ID is taken and the legend can be found under its old one.
  vtkKSDLColorLegendDisplayNode* copy = vtkKSDLColorLegendDisplayNode::SafeDownCast(read->GetNodeByID(legend->GetID()));
  QVERIFY(copy);
  QCOMPARE(copy->GetOrientation(), int(vtkKSDLColorLegendDisplayNode::Horizontal));
  QCOMPARE(copy->GetPosition()[1], 0.75);
  // QCOMPARE allows doubles a tiny relative difference, which suits a value such as 0.4 that has
  // been through text.
  QCOMPARE(copy->GetSize()[1], 0.4);
  QCOMPARE(QString::fromStdString(copy->GetTitleText()), QString("Tissue labels"));
  QCOMPARE(QString::fromStdString(copy->GetLabelFormat()), QString("%.2f"));
  QCOMPARE(copy->GetMaxNumberOfColors(), 16);
  QCOMPARE(copy->GetNumberOfLabels(), 7);
  // Not set above: it is the label map default, which must survive the reading as well.
  QVERIFY(copy->GetUseColorNamesForLabels());
  QCOMPARE(copy->GetTitleTextProperty()->GetFontSize(), 21);
  QCOMPARE(copy->GetLabelTextProperty()->GetColor()[1], 0.5);
  QVERIFY(copy->GetLabelTextProperty()->GetItalic());
  // It still belongs to its volume.
  QCOMPARE(vtkTarnelColorLogic::GetColorLegendDisplayNode(
             vtkKSDLDisplayableNode::SafeDownCast(read->GetNodeByID(volume->GetID()))),
    copy);
}

//-----------------------------------------------------------------------------
void vtkKSDLColorLegendDisplayableManagerTester::logicFindsAndMakesLegends()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLLabelMapVolumeNode* volume = addLabelMap(scene);
  // The cast picks the overload for displayable nodes. The volume already has its ordinary display
  // node, which must not be taken for a legend.
  QVERIFY(!vtkTarnelColorLogic::GetColorLegendDisplayNode(static_cast<vtkKSDLDisplayableNode*>(volume)));
  // Set before the legend is made, since the legend takes its view list from this display node at
  // that moment.
  volume->GetDisplayNode()->AddViewNodeID("vtkKSDLSliceNodeRed");
  vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(volume);
  QVERIFY(legend);
  QCOMPARE(legend->GetScene(), scene.GetPointer());
  QCOMPARE(legend->GetPrimaryDisplayNode(), volume->GetDisplayNode());
  // A label map's legend names its colours; it is shown where the volume is.
  QVERIFY(legend->GetUseColorNamesForLabels());
  // "%s" goes with names as labels, where text is printed in place of a number.
  QCOMPARE(QString::fromStdString(legend->GetLabelFormat()), QString("%s"));
  QCOMPARE(legend->GetNumberOfViewNodeIDs(), 1);
  QCOMPARE(QString(legend->GetNthViewNodeID(0)), QString("vtkKSDLSliceNodeRed"));
  // Made once; found from the node and from its display node.
  QCOMPARE(vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(volume), legend);
  // The display node overload leads to the same legend as the volume itself.
  QCOMPARE(vtkTarnelColorLogic::GetColorLegendDisplayNode(volume->GetDisplayNode()), legend);
  QCOMPARE(vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(volume->GetDisplayNode()), legend);
  // The two are the label map's display node and the legend; the repeated calls added no more.
  QCOMPARE(volume->GetNumberOfDisplayNodes(), 2);
  // A node outside a scene gets none.
  vtkNew<vtkKSDLLabelMapVolumeNode> outside;
  // Without a scene the legend could not be added and given an ID, so null is returned.
  QVERIFY(!vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(outside.GetPointer()));
  // Null is accepted and gives null. The cast is needed to choose between the overloads.
  QVERIFY(!vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(static_cast<vtkKSDLDisplayableNode*>(nullptr)));
}

// Creates the application object that the widgets need and runs the slots. The .moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(vtkKSDLColorLegendDisplayableManagerTester)
#include "vtkKSDLColorLegendDisplayableManagerTest.moc"
