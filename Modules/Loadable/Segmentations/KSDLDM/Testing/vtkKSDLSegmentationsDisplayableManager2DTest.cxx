// Segmentations drawn in a real slice view: a box-shaped segment of known
// place and color in axial and sagittal views, fill and outline, visibility,
// opacity, edits followed, the slice controller's segmentation row, and the
// segments found at a position.

#include <vtkKSDLSegmentationsDisplayableManager2D.h>

#include <qKSDLSliceControllerWidget.h>
#include <qKSDLSliceView.h>
#include <qKSDLSliceWidget.h>
#include <qKSDLWidget.h>

#include <ctkVTKWidgetsUtils.h>

#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLGridTransformNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLTransformNode.h>

#include <vtkOrientedImageData.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>

#include <vtkActor2D.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkCubeSource.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkDataArray.h>
#include <vtkGridTransform.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>
#include <vtkPointData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>
#include <vtkTriangleFilter.h>

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QTest>

#include <array>
#include <limits>
#include <cmath>
#include <string>

// Put at global scope, outside the anonymous namespace below, because the macro specialises a Qt
// template. The matching run-time names are registered in main before the tests start.
Q_DECLARE_METATYPE(vtkKSDLNode*)
Q_DECLARE_METATYPE(vtkKSDLScene*)

namespace
{
// The one name by which the tests register, unregister and look up the manager; initTestCase
// registers it for the whole run.
const char* ManagerClass = "vtkKSDLSegmentationsDisplayableManager2D";

/// Box of voxels [lo, hi] (RAS millimetres, voxel centres) in a 41^3
/// labelmap of 1 mm voxels centred on the origin; \a label inside, 0 outside.
vtkSmartPointer<vtkOrientedImageData> boxLabelmap(const std::array<int, 6>& box, int label = 1,
  vtkOrientedImageData* into = nullptr)
{
  // With \a into given, its voxels outside the box keep their values. Tests use this to put a
  // second label beside the first (sharedLabelmapLayer) or to erase a box by writing label 0 over
  // it (editsFollowed).
  vtkSmartPointer<vtkOrientedImageData> labelmap = into;
  if (!labelmap)
  {
    labelmap = vtkSmartPointer<vtkOrientedImageData>::New();
    labelmap->SetExtent(0, 40, 0, 40, 0, 40);
    // Voxel index 0 lies at -20 mm, so a position in millimetres is its index minus 20: R -4 is
    // index 16. Box limits must stay within -20..20, as the loop below writes without a range
    // check.
    labelmap->SetOrigin(-20.0, -20.0, -20.0);
    labelmap->SetSpacing(1.0, 1.0, 1.0);
    labelmap->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    labelmap->FillScalars(0);
  }
  // Both limits are included: R -4..10 fills 15 voxels, not 14.
  for (int k = box[4]; k <= box[5]; ++k)
    for (int j = box[2]; j <= box[3]; ++j)
      for (int i = box[0]; i <= box[1]; ++i)
        *static_cast<unsigned char*>(labelmap->GetScalarPointer(i + 20, j + 20, k + 20)) =
          static_cast<unsigned char>(label);
  // Writing through the scalar pointer leaves the modification time as it was. Without this call a
  // change made in place to a labelmap already in a segmentation would go unnoticed.
  labelmap->Modified();
  return labelmap;
}

/// The box of the main segment: R -4..10, A -8..4, S -6..12.
const std::array<int, 6> Box = { -4, 10, -8, 4, -6, 12 };

/// A shown slice widget on the "Red" slice node of a scene, with the
/// segmentation manager in its view.
struct ViewSetup
{
  // Members are destroyed in reverse order, so the widget goes first, while the scene and the
  // slice node it shows still exist. Keep this order of declaration.
  vtkNew<vtkKSDLScene> Scene;
  vtkSmartPointer<vtkKSDLSliceNode> SliceNode;
  qKSDLSliceWidget Widget;
  ViewSetup(const char* orientation = "Axial")
  {
    // The logic serves just to make the slice node in the scene. It is detached again before it
    // goes out of scope, and the smart pointer keeps the node.
    vtkNew<vtkKSDLSliceLogic> maker;
    maker->SetKSDLScene(this->Scene);
    this->SliceNode = maker->AddSliceNode("Red");
    maker->SetKSDLScene(nullptr);
    this->SliceNode->SetOrientation(orientation);
    this->Widget.setKSDLScene(this->Scene);
    this->Widget.setKSDLSliceNode(this->SliceNode);
    this->Widget.resize(400, 360);
    this->Widget.show();
    // A window that is not exposed gives a warning and the test goes on; its pixel checks then
    // decide.
    if (!QTest::qWaitForWindowExposed(&this->Widget))
    {
      qWarning("the viewer window was not exposed");
    }
    // Lets the layout of the shown widget reach the slice node, whose dimensions are read next.
    this->settle();
    // 2 pixels per millimetre, centred on the origin
    const int* dims = this->SliceNode->GetDimensions();
    // The field of view is in millimetres and the dimensions in pixels, so halving gives the
    // scale: a view 400 pixels wide shows 200 mm. The pixel counts in the tests rest on this
    // scale. The third value, across the slice, is kept.
    this->SliceNode->SetFieldOfView(dims[0] / 2.0, dims[1] / 2.0, this->SliceNode->GetFieldOfView()[2]);
    this->SliceNode->SetSliceOffset(0.0);
    this->settle();
  }
  void settle()
  {
    // Handling an event can post further events or start a short timer, hence several rounds with
    // a wait between them. The wait is bounded and checks no condition.
    for (int i = 0; i < 3; ++i)
    {
      QApplication::processEvents();
      QTest::qWait(10);
    }
  }
  vtkKSDLSegmentationsDisplayableManager2D* manager()
  {
    // Null when the view has no such manager, which registeredAfterViewExists uses to tell that it
    // is missing.
    return vtkKSDLSegmentationsDisplayableManager2D::SafeDownCast(
      this->Widget.sliceView()->displayableManagerByClassName(ManagerClass));
  }
  QImage grab()
  {
    // Pending events are handled first, then a render is forced, so the image shows the state at
    // this call even if no render was asked for. Each call renders anew; keep the image when
    // several pixels of one state are compared.
    this->settle();
    this->Widget.sliceView()->forceRender();
    return ctk::grabVTKWidget(this->Widget.sliceView());
  }
  /// Pixel of the grabbed image where the RAS point is drawn.
  QPoint pixelOf(const QImage& image, double r, double a, double s)
  {
    // The slice node gives the matrix from view pixels to RAS; the opposite direction is needed
    // here.
    vtkNew<vtkMatrix4x4> rasToXY;
    vtkMatrix4x4::Invert(this->SliceNode->GetXYToRAS(), rasToXY);
    const double ras[4] = { r, a, s, 1.0 };
    double xy[4];
    rasToXY->MultiplyPoint(ras, xy);
    // View y counts from the bottom and image y from the top: in an image 300 pixels high, view y
    // 100 is image row 199. The third coordinate is dropped, so a point off the slice plane gives
    // the pixel it projects to.
    return QPoint(static_cast<int>(std::lround(xy[0])), image.height() - 1 - static_cast<int>(std::lround(xy[1])));
  }
  QColor colorAt(const QImage& image, double r, double a, double s)
  {
    return image.pixelColor(this->pixelOf(image, r, a, s));
  }
};

/// A segmentation with one segment "box" of \a color holding the box labelmap.
vtkKSDLSegmentationNode* addSegmentation(vtkKSDLScene* scene, const double color[3],
  const std::array<int, 6>& box = Box, const char* segmentID = "box")
{
  vtkNew<vtkKSDLSegmentationNode> node;
  node->SetName("segmentation");
  // The scene's reference keeps the node alive once the local one ends. The returned pointer is
  // therefore good until the node is removed or the scene is cleared or destroyed.
  scene->AddNode(node);
  // The node, its display node and its segment reach the scene in separate steps, so a manager
  // that listens sees several changes for one segmentation.
  node->CreateDefaultDisplayNodes();
  vtkNew<vtkSegment> segment;
  segment->SetName(segmentID);
  segment->SetColor(color[0], color[1], color[2]);
  // The voxels get the default label 1. A segment held under another label in its labelmap needs
  // SetLabelValue too, as in sharedLabelmapLayer.
  segment->AddRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName(), boxLabelmap(box));
  node->GetSegmentation()->AddSegment(segment, segmentID);
  auto* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode());
  // solid fill unless a test asks otherwise
  display->SetOpacity2DFill(1.0);
  return node;
}

// Null if the node has no display node or one of another class. Most callers use the result
// unchecked, relying on addSegmentation or CreateDefaultDisplayNodes having made it.
vtkKSDLSegmentationDisplayNode* displayOf(vtkKSDLSegmentationNode* node)
{
  return vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode());
}

// Compares channel by channel, limit included: with the default tolerance (2, 253, 0) counts as
// pure green and (3, 255, 0) does not. Alpha is ignored.
bool near(const QColor& color, int r, int g, int b, int tolerance = 2)
{
  return std::abs(color.red() - r) <= tolerance && std::abs(color.green() - g) <= tolerance &&
         std::abs(color.blue() - b) <= tolerance;
}

QString describe(const QColor& c)
{
  return QString("(%1, %2, %3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

/// Number of pixels of \a color along the image row through \a at.
int countInRow(const QImage& image, int y, const QColor& color)
{
  // Counts over the full width of row \a y, whether the pixels touch or not, so an outline crossed
  // twice gives 2. Anything else of that colour in the row would be counted too.
  int count = 0;
  for (int x = 0; x < image.width(); ++x)
  {
    count += near(image.pixelColor(x, y), color.red(), color.green(), color.blue()) ? 1 : 0;
  }
  return count;
}

const double Green[3] = { 0.0, 1.0, 0.0 };
const double Blue[3] = { 0.0, 0.0, 1.0 };
} // namespace

// Qt Test runs the private slots in the order of their declaration, initTestCase first, and calls
// a slot once per row of its "_data" slot. The tests that draw build their own ViewSetup, but the
// manager's registration is shared by the whole process: registeredAfterViewExists takes it away
// and puts it back, and if it stops in between, the later tests have no manager.
class vtkKSDLSegmentationsDisplayableManager2DTester : public QObject
{
  Q_OBJECT
private slots:
  void initTestCase();
  void registeredByClassName();
  void registeredAfterViewExists();
  void segmentDrawnInPlace_data();
  void segmentDrawnInPlace();
  void outlineOnly();
  void hidden_data();
  void hidden();
  void opacityBlends_data();
  void opacityBlends();
  void editsFollowed();
  void closedSurfaceConverted();
  void sharedLabelmapLayer();
  void parentTransform_data();
  void parentTransform();
  void transformThatCannotBeTaken_data();
  void transformThatCannotBeTaken();
  void sliceControllerRow();
  void visibleSegmentsForPosition();
  void displayNodeOpacitiesSaved();
};

//-----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2DTester::initTestCase()
{
  // The factory is a singleton, so views made by later tests get the manager without registering
  // it again.
  QVERIFY(vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(ManagerClass));
}

//-----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2DTester::registeredByClassName()
{
  QVERIFY(vtkKSDLDisplayableManagerGroup::IsADisplayableManager(ManagerClass));
  QVERIFY(vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->IsDisplayableManagerRegistered(ManagerClass));
  ViewSetup setup;
  vtkKSDLSegmentationsDisplayableManager2D* manager = setup.manager();
  QVERIFY(manager);
  QCOMPARE(manager->GetNumberOfActors(), 0);
  vtkKSDLSegmentationNode* node = addSegmentation(setup.Scene, Green);
  // The manager waits for the next render to take in the new node; this lets the render it asked
  // for happen before the actors are counted.
  setup.settle();
  QCOMPARE(manager->GetNumberOfActors(), 1);
  vtkImageData* image = manager->GetImageByDisplayNodeID(node->GetDisplayNode()->GetID());
  QVERIFY(image);
  // one texel per view pixel
  int dims[3];
  image->GetDimensions(dims);
  QCOMPARE(dims[0], setup.SliceNode->GetDimensions()[0]);
  QCOMPARE(dims[1], setup.SliceNode->GetDimensions()[1]);
  QCOMPARE(image->GetNumberOfScalarComponents(), 4);
}

//-----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2DTester::registeredAfterViewExists()
{
  vtkKSDLSliceViewDisplayableManagerFactory* factory = vtkKSDLSliceViewDisplayableManagerFactory::GetInstance();
  // Must come before the ViewSetup, so that its view is made without the manager.
  QVERIFY(factory->UnRegisterDisplayableManager(ManagerClass));
  ViewSetup setup;
  // Added while no manager listens: the one created later cannot learn of this node from an added
  // event and has to read it from the scene.
  addSegmentation(setup.Scene, Green);
  QVERIFY(!setup.manager());
  QVERIFY(!near(setup.colorAt(setup.grab(), 3.0, -2.0, 0.0), 0, 255, 0));
  // registered while the view exists (the module's set-up may come later):
  // the view gets the manager and draws what is already in the scene
  QVERIFY(factory->RegisterDisplayableManager(ManagerClass));
  // Asked without settling first: registering must give the existing view its manager within the
  // call.
  QVERIFY(setup.manager());
  QVERIFY2(near(setup.colorAt(setup.grab(), 3.0, -2.0, 0.0), 0, 255, 0),
    qPrintable(describe(setup.colorAt(setup.grab(), 3.0, -2.0, 0.0))));
}

//-----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2DTester::segmentDrawnInPlace_data()
{
  QTest::addColumn<QString>("orientation");
  // inside: the box's centre in the plane; outside: mirrored across the plane's centre
  QTest::addColumn<QVector<double>>("inside");
  QTest::addColumn<QVector<double>>("outside");
  // The inside point is the middle of the box in the plane: R (-4 + 10) / 2 = 3, A (-8 + 4) / 2 =
  // -2. The outside point catches a picture with both axes flipped: the box would then cover R
  // -10..4 and A -4..8, which holds (-8, 6). The other rows are built the same way.
  QTest::newRow("axial") << "Axial" << QVector<double>{ 3.0, -2.0, 0.0 } << QVector<double>{ -8.0, 6.0, 0.0 };
  // The coordinate across the plane is 0 in each row, as ViewSetup puts the slice at offset 0.
  QTest::newRow("sagittal") << "Sagittal" << QVector<double>{ 0.0, -2.0, 3.0 } << QVector<double>{ 0.0, 7.0, -9.0 };
  QTest::newRow("coronal") << "Coronal" << QVector<double>{ 3.0, 0.0, 3.0 } << QVector<double>{ -8.0, 0.0, -9.0 };
}

void vtkKSDLSegmentationsDisplayableManager2DTester::segmentDrawnInPlace()
{
  QFETCH(QString, orientation);
  QFETCH(QVector<double>, inside);
  QFETCH(QVector<double>, outside);
  ViewSetup setup(qPrintable(orientation));
  // Taken before the segmentation exists, to know the colours that must stay unchanged outside the
  // box and to show that the inside was not green from the start.
  const QImage before = setup.grab();
  const QColor background = setup.colorAt(before, inside[0], inside[1], inside[2]);
  addSegmentation(setup.Scene, Green);
  const QImage image = setup.grab();
  QCOMPARE(image.width(), setup.SliceNode->GetDimensions()[0]);
  const QColor in = setup.colorAt(image, inside[0], inside[1], inside[2]);
  QVERIFY2(near(in, 0, 255, 0), qPrintable("inside " + describe(in)));
  const QColor out = setup.colorAt(image, outside[0], outside[1], outside[2]);
  // Compared exactly, without the tolerance of near(): outside the box not even a faint tint is
  // accepted.
  QVERIFY2(out == setup.colorAt(before, outside[0], outside[1], outside[2]), qPrintable("outside " + describe(out)));
  QVERIFY(!near(background, 0, 255, 0));

  // the region's extent on screen: 2 pixels per millimetre, the box's first
  // and last voxels included (R -4.5 .. 10.5 in axial and coronal, A -8.5 ..
  // 4.5 in sagittal)
  const bool sagittal = orientation == "Sagittal";
  // The image row runs along R in the axial and coronal views and along A in the sagittal one, so
  // the width to expect depends on the orientation.
  const QPoint centre = setup.pixelOf(image, inside[0], inside[1], inside[2]);
  const int count = countInRow(image, centre.y(), QColor(0, 255, 0));
  // The box is 15 voxels wide in R and 13 in A, which gives 30 and 26 pixels. The difference of 2
  // allowed below leaves one pixel of rounding at each end.
  const int expected = sagittal ? 2 * 13 : 2 * 15;
  QVERIFY2(std::abs(count - expected) <= 2,
    qPrintable(QString("%1 pixels across, expected %2").arg(count).arg(expected)));
  // just inside and just outside both ends
  const double lo = sagittal ? Box[2] : Box[0];
  const double hi = sagittal ? Box[3] : Box[1];
  // Moves along the horizontal axis of the view and keeps the other coordinates at the inside
  // point, so that just the two ends of the row are tested.
  auto point = [&](double along) {
    return sagittal ? setup.colorAt(image, 0.0, along, inside[2]) : setup.colorAt(image, along, inside[1], inside[2]);
  };
  // With lo = -4 the voxel's edge is at -4.5: -4.2 is still within it, and -5.0 is 0.5 mm, one
  // pixel, beyond. Drawing only from voxel centre to voxel centre would fail the first pair of
  // checks, a box one voxel too large the second.
  QVERIFY2(near(point(lo - 0.2), 0, 255, 0), qPrintable(describe(point(lo - 0.2))));
  QVERIFY2(near(point(hi + 0.2), 0, 255, 0), qPrintable(describe(point(hi + 0.2))));
  QVERIFY2(!near(point(lo - 1.0), 0, 255, 0), qPrintable(describe(point(lo - 1.0))));
  QVERIFY2(!near(point(hi + 1.0), 0, 255, 0), qPrintable(describe(point(hi + 1.0))));
}

//-----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2DTester::outlineOnly()
{
  ViewSetup setup;
  vtkKSDLSegmentationNode* node = addSegmentation(setup.Scene, Green);
  vtkKSDLSegmentationDisplayNode* display = displayOf(node);
  display->SetVisibility2DFill(false);
  display->SetVisibility2DOutline(true);
  const QImage image = setup.grab();
  const QColor centre = setup.colorAt(image, 3.0, -2.0, 0.0);
  QVERIFY2(!near(centre, 0, 255, 0), qPrintable("centre " + describe(centre)));
  // along the row through the centre: only the two border pixels
  const QPoint at = setup.pixelOf(image, 3.0, -2.0, 0.0);
  // One pixel at each side: the outline is one pixel thick and nothing between is filled.
  QCOMPARE(countInRow(image, at.y(), QColor(0, 255, 0)), 2);
  // R -4.3 is 0.2 mm inside the edge at -4.5, less than half a pixel, so it falls on the border
  // pixel. R 10.3 does the same at the other edge, 10.5.
  QVERIFY2(near(setup.colorAt(image, Box[0] - 0.3, -2.0, 0.0), 0, 255, 0),
    qPrintable(describe(setup.colorAt(image, Box[0] - 0.3, -2.0, 0.0))));
  QVERIFY2(near(setup.colorAt(image, Box[1] + 0.3, -2.0, 0.0), 0, 255, 0),
    qPrintable(describe(setup.colorAt(image, Box[1] + 0.3, -2.0, 0.0))));
  // fill and outline: the whole row again; neither: nothing
  display->SetVisibility2DFill(true);
  // 28 is the full width of 30 pixels less the one pixel of rounding allowed at each end.
  QVERIFY(countInRow(setup.grab(), at.y(), QColor(0, 255, 0)) >= 28);
  display->SetVisibility2DFill(false);
  display->SetVisibility2DOutline(false);
  QCOMPARE(countInRow(setup.grab(), at.y(), QColor(0, 255, 0)), 0);
  // With fill and outline both off the actor is kept but invisible, whereas a hidden display node
  // (below) has no actor. Callers of GetActorByDisplayNodeID must therefore expect null.
  QCOMPARE(setup.manager()->GetNumberOfActors(), 1);
  QVERIFY(!setup.manager()->GetActorByDisplayNodeID(display->GetID())->GetVisibility());
  display->SetVisibility2DFill(true);
  // Read straight after the change, without settle or grab: the getter must already answer for the
  // new state, although drawing waits for the next render.
  QVERIFY(setup.manager()->GetActorByDisplayNodeID(display->GetID())->GetVisibility());
  // hidden display node: no actor at all
  display->SetVisibility(0);
  QVERIFY(!setup.manager()->GetActorByDisplayNodeID(display->GetID()));
}

//-----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2DTester::hidden_data()
{
  // The strings are matched in hidden(), where a name not listed falls into the last branch, the
  // one for view IDs. A new row needs its own branch there.
  QTest::addColumn<QString>("how");
  QTest::newRow("display visibility 0") << "visibility";
  QTest::newRow("2D visibility 0") << "visibility2D";
  QTest::newRow("segment hidden") << "segment";
  QTest::newRow("all segments hidden") << "all segments";
  QTest::newRow("other view only") << "view";
}

void vtkKSDLSegmentationsDisplayableManager2DTester::hidden()
{
  QFETCH(QString, how);
  ViewSetup setup;
  vtkKSDLSegmentationNode* node = addSegmentation(setup.Scene, Green);
  vtkKSDLSegmentationDisplayNode* display = displayOf(node);
  // Shows first that the box is drawn; otherwise its absence later would prove nothing.
  QVERIFY(near(setup.colorAt(setup.grab(), 3.0, -2.0, 0.0), 0, 255, 0));
  if (how == "visibility")
  {
    display->SetVisibility(0);
  }
  else if (how == "visibility2D")
  {
    display->SetVisibility2D(0);
  }
  else if (how == "segment")
  {
    display->SetSegmentVisibility("box", false);
  }
  else if (how == "all segments")
  {
    display->SetAllSegmentsVisibility(false);
  }
  else
  {
    // A display node that lists view IDs is shown in those views alone. This test adds no yellow
    // slice node: the ID by itself is enough to shut out the red view.
    display->AddViewNodeID("vtkKSDLSliceNodeYellow");
    QVERIFY(!display->IsDisplayableInView(setup.SliceNode->GetID()));
  }
  const QImage image = setup.grab();
  const QPoint at = setup.pixelOf(image, 3.0, -2.0, 0.0);
  QCOMPARE(countInRow(image, at.y(), QColor(0, 255, 0)), 0);
  // shown again
  if (how == "view")
  {
    // The other view's ID stays in the list: it is enough that this view is in it too.
    display->AddViewNodeID(setup.SliceNode->GetID());
  }
  else
  {
    // Undoes whichever of the four changes was made; setting the ones that were not changed has no
    // effect.
    display->SetVisibility(1);
    display->SetVisibility2D(1);
    display->SetAllSegmentsVisibility(true);
  }
  QVERIFY(near(setup.colorAt(setup.grab(), 3.0, -2.0, 0.0), 0, 255, 0));
}

//-----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2DTester::opacityBlends_data()
{
  QTest::addColumn<double>("opacity");
  QTest::addColumn<double>("fillOpacity");
  // The first two rows have the same product, 0.5, reached once through each opacity, so leaving
  // either factor out fails one of them. "both" gives 0.8 * 0.25 = 0.2.
  QTest::newRow("half fill") << 1.0 << 0.5;
  QTest::newRow("half display") << 0.5 << 1.0;
  QTest::newRow("both") << 0.8 << 0.25;
  QTest::newRow("transparent") << 0.0 << 1.0;
}

void vtkKSDLSegmentationsDisplayableManager2DTester::opacityBlends()
{
  QFETCH(double, opacity);
  QFETCH(double, fillOpacity);
  ViewSetup setup;
  vtkKSDLSegmentationNode* node = addSegmentation(setup.Scene, Green);
  vtkKSDLSegmentationDisplayNode* display = displayOf(node);
  // The background is measured in the same scene with just the segment hidden, so whatever else
  // the view draws there is part of it.
  display->SetSegmentVisibility("box", false);
  const QColor background = setup.colorAt(setup.grab(), 3.0, -2.0, 0.0);
  display->SetSegmentVisibility("box", true);
  display->SetOpacity(opacity);
  display->SetOpacity2DFill(fillOpacity);
  const QColor blended = setup.colorAt(setup.grab(), 3.0, -2.0, 0.0);
  const double alpha = opacity * fillOpacity;
  // The usual blend of one colour over another: at alpha 0.2 over black, green is 255 * 0.2 = 51.
  // The point tested is the middle of the box, far from its border, so the outline's opacity has
  // no part in it.
  auto mix = [alpha](double segment, int under) {
    return static_cast<int>(std::lround(segment * 255.0 * alpha + under * (1.0 - alpha)));
  };
  QVERIFY2(near(blended, mix(0.0, background.red()), mix(1.0, background.green()), mix(0.0, background.blue()), 3),
    qPrintable(describe(blended) + " over " + describe(background)));
}

//-----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2DTester::editsFollowed()
{
  ViewSetup setup;
  vtkKSDLSegmentationNode* node = addSegmentation(setup.Scene, Green);
  vtkKSDLSegmentationsDisplayableManager2D* manager = setup.manager();
  // renders are asked for on every change
  int renders = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&renders);
  // Counts requests to render, not drawings: many requests may end in one drawing.
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  setup.Widget.sliceView()->displayableManagerGroup()->AddObserver(vtkCommand::UpdateEvent, counter);

  // segment modified: new color
  node->GetSegmentation()->GetSegment("box")->SetColor(1.0, 0.0, 0.0);
  // Checked before events are processed: the request has to be made within SetColor itself. One
  // change may raise several events, so the count is only required to be above 0.
  QVERIFY(renders > 0);
  QVERIFY2(near(setup.colorAt(setup.grab(), 3.0, -2.0, 0.0), 255, 0, 0),
    qPrintable(describe(setup.colorAt(setup.grab(), 3.0, -2.0, 0.0))));

  // segment added: a second box elsewhere, in blue
  vtkNew<vtkSegment> second;
  second->SetColor(Blue[0], Blue[1], Blue[2]);
  second->AddRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName(),
    boxLabelmap({ -15, -10, 8, 14, -2, 2 }));
  // Set back before a change so that earlier requests cannot satisfy its check.
  renders = 0;
  node->GetSegmentation()->AddSegment(second, "second");
  QVERIFY(renders > 0);
  QImage image = setup.grab();
  QVERIFY2(near(setup.colorAt(image, -12.0, 11.0, 0.0), 0, 0, 255),
    qPrintable(describe(setup.colorAt(image, -12.0, 11.0, 0.0))));
  QVERIFY(near(setup.colorAt(image, 3.0, -2.0, 0.0), 255, 0, 0));

  // labelmap voxels changed in place
  vtkOrientedImageData* labelmap =
    vtkOrientedImageData::SafeDownCast(node->GetSegmentation()->GetSegment("second")->GetRepresentation(
      vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()));
  // Label 0 over the same box erases it. No segment is added, removed or set here; the labelmap's
  // own Modified is what the manager has to follow.
  boxLabelmap({ -15, -10, 8, 14, -2, 2 }, 0, labelmap);
  image = setup.grab();
  QVERIFY2(!near(setup.colorAt(image, -12.0, 11.0, 0.0), 0, 0, 255),
    qPrintable(describe(setup.colorAt(image, -12.0, 11.0, 0.0))));
  boxLabelmap({ -15, -10, 8, 14, -2, 2 }, 1, labelmap);
  QVERIFY(near(setup.colorAt(setup.grab(), -12.0, 11.0, 0.0), 0, 0, 255));

  // segment removed
  node->GetSegmentation()->RemoveSegment("second");
  image = setup.grab();
  QVERIFY(!near(setup.colorAt(image, -12.0, 11.0, 0.0), 0, 0, 255));
  QVERIFY(near(setup.colorAt(image, 3.0, -2.0, 0.0), 255, 0, 0));

  // slice moved out of the box and back
  renders = 0;
  // S 20 is above the box, whose last voxel ends at 12.5.
  setup.SliceNode->SetSliceOffset(20.0);
  QVERIFY(renders > 0);
  QVERIFY(!near(setup.colorAt(setup.grab(), 3.0, -2.0, 20.0), 255, 0, 0));
  // S 11.8 lies in the top layer of voxels, which spans 11.5 to 12.5, so the box is still cut
  // there.
  setup.SliceNode->SetSliceOffset(11.8);
  QVERIFY(near(setup.colorAt(setup.grab(), 3.0, -2.0, 11.8), 255, 0, 0));
  setup.SliceNode->SetSliceOffset(0.0);

  // display node modified (through the segmentation node)
  renders = 0;
  displayOf(node)->SetOpacity(0.0);
  QVERIFY(renders > 0);
  QVERIFY(!near(setup.colorAt(setup.grab(), 3.0, -2.0, 0.0), 255, 0, 0));
  displayOf(node)->SetOpacity(1.0);
  QVERIFY(near(setup.colorAt(setup.grab(), 3.0, -2.0, 0.0), 255, 0, 0));

  // segmentation node removed: its actor goes
  QCOMPARE(manager->GetNumberOfActors(), 1);
  // The scene held the reference that kept the node alive, so the pointer must not be used after
  // this.
  setup.Scene->RemoveNode(node);
  setup.settle();
  QCOMPARE(manager->GetNumberOfActors(), 0);
  QVERIFY(!near(setup.colorAt(setup.grab(), 3.0, -2.0, 0.0), 255, 0, 0));

  // a segmentation added during a batch is drawn when the batch ends
  setup.Scene->StartState(vtkKSDLScene::BatchProcessState);
  addSegmentation(setup.Scene, Blue);
  // While the batch runs the change is noted but no render is asked for, so there is no actor yet.
  QCOMPARE(manager->GetNumberOfActors(), 0);
  setup.Scene->EndState(vtkKSDLScene::BatchProcessState);
  setup.settle();
  QCOMPARE(manager->GetNumberOfActors(), 1);
  // Blue rather than the earlier red, so that a picture left over from the removed segmentation
  // cannot pass.
  QVERIFY(near(setup.colorAt(setup.grab(), 3.0, -2.0, 0.0), 0, 0, 255));

  // scene closed: nothing left
  setup.Scene->Clear(0);
  setup.settle();
  // The same manager is asked as before: closing the scene empties it, but the view keeps it.
  QCOMPARE(manager->GetNumberOfActors(), 0);
}

//-----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2DTester::closedSurfaceConverted()
{
  ViewSetup setup;
  // a 10 mm cube around (5, 5, 0), held as a closed surface only
  vtkNew<vtkCubeSource> cube;
  // The cube spans R 0..10, A 0..10 and S -5..5, so the slice at S 0 cuts it through the middle.
  cube->SetCenter(5.0, 5.0, 0.0);
  cube->SetXLength(10.0);
  cube->SetYLength(10.0);
  cube->SetZLength(10.0);
  vtkNew<vtkTriangleFilter> triangles;
  // The cube source makes four-sided faces; the filter splits them into triangles.
  triangles->SetInputConnection(cube->GetOutputPort());
  triangles->Update();
  vtkNew<vtkPolyData> surface;
  // A copy of its own, independent of the filters that made it.
  surface->DeepCopy(triangles->GetOutput());
  vtkNew<vtkKSDLSegmentationNode> node;
  vtkSegmentation* segmentation = node->GetSegmentation();
  // Set before a segment is added, so that the surface counts as the source and the labelmap as
  // something derived from it.
  segmentation->SetSourceRepresentationName(vtkSegmentationConverter::GetClosedSurfaceRepresentationName());
  // 0.5 mm voxels around the cube
  vtkNew<vtkMatrix4x4> geometry;
  for (int a = 0; a < 3; ++a)
  {
    // Voxel 0 is at -10 mm and voxel 60 at -10 + 60 * 0.5 = 20 mm on each axis, which leaves room
    // around the cube on all sides.
    geometry->SetElement(a, a, 0.5);
    geometry->SetElement(a, 3, -10.0);
  }
  const int extent[6] = { 0, 60, 0, 60, 0, 60 };
  // No segment has a labelmap from which a voxel grid could be taken, so the grid is given here,
  // before the view asks for the conversion.
  segmentation->GetConverter()->SetConversionParameter(
    vtkSegmentationConverter::GetReferenceImageGeometryParameterName(),
    vtkSegmentationConverter::SerializeImageGeometry(geometry, extent));
  vtkNew<vtkSegment> segment;
  segment->SetColor(Green[0], Green[1], Green[2]);
  segment->AddRepresentation(vtkSegmentationConverter::GetClosedSurfaceRepresentationName(), surface);
  QVERIFY(segmentation->AddSegment(segment, "cube"));
  // No labelmap exists yet. The one found after the grab below must therefore have been made for
  // drawing.
  QVERIFY(!segmentation->ContainsRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()));
  // shown in the view: the labelmap is made from the surface
  setup.Scene->AddNode(node);
  node->CreateDefaultDisplayNodes();
  displayOf(node)->SetOpacity2DFill(1.0);
  const QImage image = setup.grab();
  QVERIFY(segmentation->ContainsRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName()));
  QVERIFY2(near(setup.colorAt(image, 5.0, 5.0, 0.0), 0, 255, 0),
    qPrintable(describe(setup.colorAt(image, 5.0, 5.0, 0.0))));
  // One millimetre inside two faces, near a corner of the cube; the next two points are 2 mm
  // outside a face.
  QVERIFY(near(setup.colorAt(image, 1.0, 9.0, 0.0), 0, 255, 0));
  QVERIFY(!near(setup.colorAt(image, -2.0, 5.0, 0.0), 0, 255, 0));
  QVERIFY(!near(setup.colorAt(image, 5.0, 12.0, 0.0), 0, 255, 0));
}

//-----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2DTester::sharedLabelmapLayer()
{
  ViewSetup setup;
  vtkKSDLSegmentationNode* node = addSegmentation(setup.Scene, Green);
  // a second segment of another label value in the same labelmap
  vtkSegmentation* segmentation = node->GetSegmentation();
  vtkDataObject* layer =
    segmentation->GetSegment("box")->GetRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName());
  // Writes into the labelmap the first segment already uses. A voxel holds a single label, so the
  // two boxes must not overlap: R -15..-10 here is clear of R -4..10.
  boxLabelmap({ -15, -10, 8, 14, -2, 2 }, 2, vtkOrientedImageData::SafeDownCast(layer));
  vtkNew<vtkSegment> second;
  second->SetColor(Blue[0], Blue[1], Blue[2]);
  // Without its own label value the second segment would show the voxels of the first.
  second->SetLabelValue(2);
  // The same image object is handed to both segments, which is what makes them one layer, checked
  // below.
  second->AddRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName(), layer);
  QVERIFY(segmentation->AddSegment(second, "second"));
  QCOMPARE(segmentation->GetNumberOfLayers(), 1);
  QImage image = setup.grab();
  QVERIFY2(near(setup.colorAt(image, 3.0, -2.0, 0.0), 0, 255, 0),
    qPrintable(describe(setup.colorAt(image, 3.0, -2.0, 0.0))));
  QVERIFY2(near(setup.colorAt(image, -12.0, 11.0, 0.0), 0, 0, 255),
    qPrintable(describe(setup.colorAt(image, -12.0, 11.0, 0.0))));
  // hiding one segment of the layer leaves the other
  displayOf(node)->SetSegmentVisibility("box", false);
  image = setup.grab();
  // Hiding has to work by label, not by layer, since both segments come from one image.
  QVERIFY(!near(setup.colorAt(image, 3.0, -2.0, 0.0), 0, 255, 0));
  QVERIFY(near(setup.colorAt(image, -12.0, 11.0, 0.0), 0, 0, 255));
}

//-----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2DTester::parentTransform_data()
{
  QTest::addColumn<bool>("linear");
  QTest::newRow("linear shift") << true;
  QTest::newRow("displacement field") << false;
}

void vtkKSDLSegmentationsDisplayableManager2DTester::parentTransform()
{
  // Both transforms move the segmentation 30 mm to the left: a linear shift,
  // and a displacement field (from parent: p goes to p + u) of 30 mm to the
  // right everywhere, drawn through the transform point by point.
  QFETCH(bool, linear);
  ViewSetup setup;
  vtkKSDLSegmentationNode* node = addSegmentation(setup.Scene, Green);
  vtkNew<vtkKSDLLinearTransformNode> shifted;
  vtkNew<vtkKSDLGridTransformNode> displaced;
  vtkNew<vtkMatrix4x4> shift;
  if (linear)
  {
    // Added first, because the segmentation refers to its transform by ID and a node gets its ID
    // from the scene. The same holds for the other branch.
    setup.Scene->AddNode(shifted);
    shift->SetElement(0, 3, 30.0);
    shifted->SetMatrixTransformToParent(shift);
    node->SetAndObserveTransformNodeID(shifted->GetID());
  }
  else
  {
    setup.Scene->AddNode(displaced);
    vtkNew<vtkImageData> field;
    field->SetDimensions(21, 21, 5);
    field->AllocateScalars(VTK_DOUBLE, 3);
    // The field is read from the parent: the world point R 33 goes to 33 - 30 = 3, the middle of
    // the box, so the box appears around R 33. This is the same place the linear shift of +30
    // gives.
    const double u[3] = { -30.0, 0.0, 0.0 };
    for (vtkIdType i = 0; i < field->GetNumberOfPoints(); ++i)
    {
      // AllocateScalars leaves the memory unset, so each vector has to be written.
      field->GetPointData()->GetScalars()->SetTuple(i, u);
    }
    vtkNew<vtkMatrix4x4> gridToRAS;
    for (int a = 0; a < 3; ++a)
    {
      gridToRAS->SetElement(a, a, 10.0);
    }
    // With 10 mm between the grid points, 21 of them span -100..100 in R and A, and 5 span -20..20
    // in S. The points tested, R 3 and R 33, are well within.
    gridToRAS->SetElement(0, 3, -100.0);
    gridToRAS->SetElement(1, 3, -100.0);
    gridToRAS->SetElement(2, 3, -20.0);
    QVERIFY(displaced->SetDisplacementField(field, gridToRAS));
    node->SetAndObserveTransformNodeID(displaced->GetID());
  }
  QImage image = setup.grab();
  // The moved box covers R 25.5..40.5, so its old place must be empty.
  QVERIFY(!near(setup.colorAt(image, 3.0, -2.0, 0.0), 0, 255, 0));
  QVERIFY2(near(setup.colorAt(image, 33.0, -2.0, 0.0), 0, 255, 0),
    qPrintable(describe(setup.colorAt(image, 33.0, -2.0, 0.0))));
  vtkNew<vtkStringArray> ids;
  const double moved[3] = { 33.0, -2.0, 0.0 };
  // The position is given in world coordinates, so the query must go back through the transform
  // just as the drawing does. The old place is asked too, where a query that ignores the transform
  // would still find the box.
  setup.manager()->GetVisibleSegmentsForPosition(moved, node->GetDisplayNode(), ids);
  QCOMPARE(ids->GetNumberOfValues(), vtkIdType(1));
  const double before[3] = { 3.0, -2.0, 0.0 };
  setup.manager()->GetVisibleSegmentsForPosition(before, node->GetDisplayNode(), ids);
  QCOMPARE(ids->GetNumberOfValues(), vtkIdType(0));
  if (linear)
  {
    // the transform edited: followed
    shift->SetElement(0, 3, 0.0);
    shifted->SetMatrixTransformToParent(shift);
    image = setup.grab();
    QVERIFY(near(setup.colorAt(image, 3.0, -2.0, 0.0), 0, 255, 0));
  }
}

//-----------------------------------------------------------------------------
namespace
{
/// Counts the warnings VTK objects print, and keeps their text.
class CountingOutputWindow : public vtkOutputWindow
{
public:
  static CountingOutputWindow* New();
  vtkTypeMacro(CountingOutputWindow, vtkOutputWindow);
  // Does not call the base class, so the messages are kept here and not printed. Errors come
  // through this method as well and are counted like warnings.
  void DisplayText(const char* text) override
  {
    ++this->Count;
    // Adding a null pointer to a std::string is undefined, hence the test.
    this->Text += text ? text : "";
  }
  int Count = 0;
  std::string Text;
};
vtkStandardNewMacro(CountingOutputWindow);
} // namespace

void vtkKSDLSegmentationsDisplayableManager2DTester::transformThatCannotBeTaken_data()
{
  QTest::addColumn<double>("displacement");
  QTest::addColumn<QString>("reason");
  // The first row is a finite number, so a check for finite values lets it through and the refusal
  // has to come from the inversion. The other rows are to be refused for the values themselves.
  QTest::newRow("displacements of 1e30") << 1e30 << "cannot be inverted where the view shows it";
  QTest::newRow("NaN displacements") << std::numeric_limits<double>::quiet_NaN()
                                     << "holds a value that is not a finite number";
  QTest::newRow("infinite displacements")
    << std::numeric_limits<double>::infinity() << "holds a value that is not a finite number";
}

void vtkKSDLSegmentationsDisplayableManager2DTester::transformThatCannotBeTaken()
{
  // A segmentation under a displacement field given as its transform to
  // parent: drawing it needs the field's inverse at every pixel. With
  // displacements that are no finite number, or so large that the inverse
  // never converges, the segmentation is refused with one warning, however
  // often the view is drawn. Run in a child process of this program with a
  // time limit: an inverse tried (and warned about) at every pixel held the
  // view for minutes.
  QFETCH(double, displacement);
  QFETCH(QString, reason);
  // The variable tells the two roles apart: the parent starts the child and judges its output, and
  // the child, which finds the variable set, does the drawing below. Without it each child would
  // start another.
  if (qEnvironmentVariableIsEmpty("TARNEL_SEGMENTATION_VIEW_CHILD"))
  {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TARNEL_SEGMENTATION_VIEW_CHILD", "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Qt Test takes "function:tag" to run a single row. The tag may hold spaces, as it is passed
    // as one argument of the list.
    child.start(QCoreApplication::applicationFilePath(),
      { QString("%1:%2").arg(QTest::currentTestFunction(), QTest::currentDataTag()) });
    QVERIFY(child.waitForStarted());
    const bool finished = child.waitForFinished(60000);
    if (!finished)
    {
      // The child is ended and waited for, so that its output can be read and no process stays
      // behind when the check below fails.
      child.kill();
      child.waitForFinished();
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(finished, qPrintable("the view was still drawing after 60 s:\n" + output.right(2000)));
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output.right(4000)));
    // Exit code 0 alone would not show that this function ran. The text holds the class and
    // function names, so it must follow when either is renamed.
    QVERIFY2(output.contains("PASS   : vtkKSDLSegmentationsDisplayableManager2DTester::transformThatCannotBeTaken"),
      qPrintable(output.right(4000)));
    return;
  }

  ViewSetup setup;
  vtkKSDLSegmentationNode* node = addSegmentation(setup.Scene, Green);
  vtkNew<vtkImageData> field;
  field->SetDimensions(11, 11, 11);
  // 11 points 10 mm apart from -50 cover -50..50 on each axis, and so the whole box.
  field->SetOrigin(-50.0, -50.0, -50.0);
  field->SetSpacing(10.0, 10.0, 10.0);
  field->AllocateScalars(VTK_DOUBLE, 3);
  field->GetPointData()->GetScalars()->Fill(displacement);
  vtkNew<vtkGridTransform> grid;
  grid->SetDisplacementGridData(field);
  grid->SetInterpolationModeToLinear();
  vtkNew<vtkKSDLTransformNode> transform;
  setup.Scene->AddNode(transform);
  transform->SetAndObserveTransformToParent(grid);
  node->SetAndObserveTransformNodeID(transform->GetID());

  // SetInstance gives up its reference to the former window; this one keeps it alive until it is
  // put back.
  vtkSmartPointer<vtkOutputWindow> previous = vtkOutputWindow::GetInstance();
  vtkNew<CountingOutputWindow> messages;
  // Installed once the scene is built and before the first grab, so that what is counted comes
  // from drawing and from the query.
  vtkOutputWindow::SetInstance(messages);
  QImage image = setup.grab();
  // Drawn again (a change of slice): nothing more is said.
  setup.SliceNode->SetSliceOffset(1.0);
  image = setup.grab();
  setup.SliceNode->SetSliceOffset(0.0);
  image = setup.grab();
  vtkNew<vtkStringArray> ids;
  const double inside[3] = { 3.0, -2.0, 0.0 };
  // Asked while messages are still counted: the query meets the same transform and must add no
  // warning of its own.
  setup.manager()->GetVisibleSegmentsForPosition(inside, node->GetDisplayNode(), ids);
  // Put back before the first check, since a failing QVERIFY2 returns at once and would leave the
  // counting window in place for later tests.
  vtkOutputWindow::SetInstance(previous);

  const QString text = QString::fromStdString(messages->Text);
  // One message for three grabs, two changes of slice and one query.
  QVERIFY2(messages->Count == 1, qPrintable(QString("%1 messages: %2").arg(messages->Count).arg(text.left(2000))));
  QVERIFY2(text.contains("The segmentation \"segmentation\" is not drawn in the slice views") && text.contains(reason),
    qPrintable(text));
  // Nothing of the segmentation is drawn, and no segment is found there.
  QVERIFY(!near(setup.colorAt(image, 3.0, -2.0, 0.0), 0, 255, 0));
  QCOMPARE(ids->GetNumberOfValues(), vtkIdType(0));

  // Once the transform is sound again, the segmentation is drawn in place.
  transform->SetAndObserveTransformToParent(nullptr);
  image = setup.grab();
  QVERIFY2(near(setup.colorAt(image, 3.0, -2.0, 0.0), 0, 255, 0),
    qPrintable(describe(setup.colorAt(image, 3.0, -2.0, 0.0))));
}

//-----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2DTester::sliceControllerRow()
{
  ViewSetup setup;
  vtkKSDLSegmentationNode* node = addSegmentation(setup.Scene, Green);
  vtkKSDLSegmentationDisplayNode* display = displayOf(node);
  qKSDLSliceControllerWidget* controller = setup.Widget.sliceController();
  controller->updateSegmentationControlsVisibility();
  QImage image = setup.grab();
  const QPoint at = setup.pixelOf(image, 3.0, -2.0, 0.0);
  // Used below as the measure for the filled box, so that the later checks do not depend on how
  // its ends were rounded.
  const int filledCount = countInRow(image, at.y(), QColor(0, 255, 0));
  QVERIFY(filledCount >= 28);

  controller->setSegmentationHidden(true);
  // The controller works through the display node in the scene, not through the view itself.
  QCOMPARE(display->GetVisibility(), 0);
  QCOMPARE(countInRow(setup.grab(), at.y(), QColor(0, 255, 0)), 0);
  controller->setSegmentationHidden(false);
  QCOMPARE(countInRow(setup.grab(), at.y(), QColor(0, 255, 0)), filledCount);

  // fill and outline -> outline only -> fill only -> fill and outline
  QVERIFY(display->GetVisibility2DFill() && display->GetVisibility2DOutline());
  controller->toggleSegmentationOutlineFill();
  QVERIFY(!display->GetVisibility2DFill() && display->GetVisibility2DOutline());
  image = setup.grab();
  QCOMPARE(countInRow(image, at.y(), QColor(0, 255, 0)), 2);
  // The middle is no longer green, so the two pixels counted are those of the border.
  QVERIFY(!near(image.pixelColor(at), 0, 255, 0));
  controller->toggleSegmentationOutlineFill();
  QVERIFY(display->GetVisibility2DFill() && !display->GetVisibility2DOutline());
  QCOMPARE(countInRow(setup.grab(), at.y(), QColor(0, 255, 0)), filledCount);

  // the outline over a half-transparent fill stands out at the border
  display->SetOpacity2DFill(0.5);
  image = setup.grab();
  const QColor halfFill = image.pixelColor(at);
  // Half of 255 over the black background of the view is about 128.
  QVERIFY2(near(halfFill, 0, 128, 0, 3), qPrintable(describe(halfFill)));
  QCOMPARE(countInRow(image, at.y(), QColor(0, 255, 0)), 0);
  controller->toggleSegmentationOutlineFill();
  QVERIFY(display->GetVisibility2DFill() && display->GetVisibility2DOutline());
  image = setup.grab();
  // The outline keeps its own opacity of 1.0, so it stays pure green while the fill is halved;
  // lowering the fill's opacity must not dim it.
  QCOMPARE(countInRow(image, at.y(), QColor(0, 255, 0)), 2);
  QVERIFY(near(image.pixelColor(at), 0, 128, 0, 3));

  // the opacity slider's slot
  controller->setSegmentationOpacity(0.0);
  // The outline is at full opacity here, so a count of 0 shows that the slider acts on it as well
  // as on the fill.
  QCOMPARE(countInRow(setup.grab(), at.y(), QColor(0, 255, 0)), 0);
  QVERIFY(!near(setup.grab().pixelColor(at), 0, 128, 0, 3));
}

//-----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2DTester::visibleSegmentsForPosition()
{
  ViewSetup setup;
  vtkKSDLSegmentationNode* node = addSegmentation(setup.Scene, Green);
  vtkKSDLSegmentationDisplayNode* display = displayOf(node);
  // a second segment overlapping the box's corner, in its own labelmap
  vtkNew<vtkSegment> second;
  // The second box covers R 8..15 and A 2..10, so it shares R 8..10 and A 2..4 with the first.
  // With a labelmap of its own it can overlap, which a shared one would not allow.
  second->SetColor(Blue[0], Blue[1], Blue[2]);
  second->AddRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName(),
    boxLabelmap({ 8, 15, 2, 10, -2, 2 }));
  QVERIFY(node->GetSegmentation()->AddSegment(second, "second"));
  setup.settle();
  vtkKSDLSegmentationsDisplayableManager2D* manager = setup.manager();
  QVERIFY(manager);

  vtkNew<vtkStringArray> ids;
  auto query = [&](double r, double a, double s, vtkKSDLDisplayNode* displayNode) {
    // The entry must be gone from the result; if the manager only appended, each comparison below
    // would fail.
    ids->InsertNextValue("left over"); // the array is emptied first
    const double ras[3] = { r, a, s };
    manager->GetVisibleSegmentsForPosition(ras, displayNode, ids);
    QStringList list;
    for (vtkIdType i = 0; i < ids->GetNumberOfValues(); ++i)
    {
      list << QString::fromStdString(ids->GetValue(i));
    }
    return list;
  };
  QCOMPARE(query(0.0, 0.0, 0.0, display), QStringList{ "box" });
  // The lists are compared in order: the segments are expected in the order they were added.
  QCOMPARE(query(9.0, 3.0, 1.0, display), QStringList({ "box", "second" }));
  QCOMPARE(query(14.0, 9.0, 0.0, display), QStringList{ "second" });
  // voxel edges: the box spans R -4.5 .. 10.5
  QCOMPARE(query(-4.4, 0.0, 0.0, display), QStringList{ "box" });
  // R -4.6 belongs to the voxel centred on -5, which is empty, while -4.4 above belongs to the one
  // on -4.
  QCOMPARE(query(-4.6, 0.0, 0.0, display), QStringList());
  // out of the labelmaps altogether
  QCOMPARE(query(100.0, 0.0, 0.0, display), QStringList());
  // the position need not lie in the slice plane
  QCOMPARE(query(0.0, 0.0, 11.0, display), QStringList{ "box" });

  display->SetSegmentVisibility("box", false);
  QCOMPARE(query(9.0, 3.0, 1.0, display), QStringList{ "second" });
  display->SetSegmentVisibility("box", true);
  display->SetVisibility(0);
  QCOMPARE(query(9.0, 3.0, 1.0, display), QStringList());
  display->SetVisibility(1);
  display->AddViewNodeID("vtkKSDLSliceNodeYellow");
  QCOMPARE(query(9.0, 3.0, 1.0, display), QStringList());
  // An empty list of view IDs means all views, so both segments are found again.
  display->RemoveAllViewNodeIDs();
  QCOMPARE(query(9.0, 3.0, 1.0, display), QStringList({ "box", "second" }));

  // not a segmentation display node, or none
  vtkNew<vtkKSDLModelDisplayNode> modelDisplay;
  setup.Scene->AddNode(modelDisplay);
  QCOMPARE(query(0.0, 0.0, 0.0, modelDisplay), QStringList());
  QCOMPARE(query(0.0, 0.0, 0.0, nullptr), QStringList());
  // no array: an error, no crash
  const double origin[3] = { 0.0, 0.0, 0.0 };
  // Keeps the expected error out of the test output. The switch holds for all of VTK, so it is
  // turned on again right after the call.
  vtkObject::GlobalWarningDisplayOff();
  manager->GetVisibleSegmentsForPosition(origin, display, nullptr);
  vtkObject::GlobalWarningDisplayOn();
}

//-----------------------------------------------------------------------------
void vtkKSDLSegmentationsDisplayableManager2DTester::displayNodeOpacitiesSaved()
{
  vtkNew<vtkKSDLSegmentationDisplayNode> fresh;
  // The default is 0.5, whereas addSegmentation sets 1.0; tests that need pure colours rely on the
  // latter.
  QCOMPARE(fresh->GetOpacity2DFill(), 0.5);
  QCOMPARE(fresh->GetOpacity2DOutline(), 1.0);
  fresh->SetOpacity2DFill(2.0);
  // Values are held to 0..1: 2.0 becomes 1.0 and, below, -1.0 becomes 0.0.
  QCOMPARE(fresh->GetOpacity2DFill(), 1.0);
  fresh->SetOpacity2DOutline(-1.0);
  QCOMPARE(fresh->GetOpacity2DOutline(), 0.0);

  vtkNew<vtkKSDLScene> scene;
  vtkKSDLSegmentationNode* node = addSegmentation(scene, Green);
  // Both values differ from the defaults of 0.5 and 1.0, so one that is not saved shows up. They
  // are also exact in binary, so they can be compared for equality after the way through text.
  displayOf(node)->SetOpacity2DFill(0.25);
  displayOf(node)->SetOpacity2DOutline(0.75);
  std::string text;
  scene->WriteToKSDL(text);
  QVERIFY(text.find("opacity2DFill=\"0.25\"") != std::string::npos);
  vtkNew<vtkKSDLScene> read;
  read->SetSceneXMLString(text);
  // Makes Connect parse the string set above instead of reading a file.
  read->SetLoadFromXMLString(1);
  QCOMPARE(read->Connect(), 1);
  auto* readNode = vtkKSDLSegmentationNode::SafeDownCast(read->GetFirstNodeByClass("vtkKSDLSegmentationNode"));
  QVERIFY(readNode && displayOf(readNode));
  QCOMPARE(displayOf(readNode)->GetOpacity2DFill(), 0.25);
  QCOMPARE(displayOf(readNode)->GetOpacity2DOutline(), 0.75);

  vtkNew<vtkKSDLSegmentationDisplayNode> copy;
  copy->CopyContent(displayOf(node), true);
  QCOMPARE(copy->GetOpacity2DFill(), 0.25);
  QCOMPARE(copy->GetOpacity2DOutline(), 0.75);
}

//-----------------------------------------------------------------------------
int main(int argc, char** argv)
{
  // Comes before the QApplication, as some Qt settings take effect only if made before it is
  // constructed.
  qKSDLWidget::preInitializeApplication();
  QApplication app(argc, argv);
  // Lets Qt find the pointer types by name at run time, which queued signals and QVariant need for
  // arguments of these types.
  qRegisterMetaType<vtkKSDLNode*>("vtkKSDLNode*");
  qRegisterMetaType<vtkKSDLScene*>("vtkKSDLScene*");
  vtkKSDLSegmentationsDisplayableManager2DTester tester;
  // The arguments select the row to run, and the result, the number of failed tests, becomes the
  // exit code. transformThatCannotBeTaken depends on both when it starts this program again.
  return QTest::qExec(&tester, argc, argv);
}

#include "vtkKSDLSegmentationsDisplayableManager2DTest.moc"
